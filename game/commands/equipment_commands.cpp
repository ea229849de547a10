// Weapons and cars between the gang and its men: give, take, buy and sell
// an item, put a man into a car, take him out, buy and sell a car, and the
// QA script's purchase into the armoury. The world does the work; each
// command only turns its answer into a result.
#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {
namespace {

// The equipment command ids are the world's operation numbers.
constexpr std::int32_t op_of(CmdId cmd) { return static_cast<std::int32_t>(cmd); }

// Purchases and sales pass the price; the others pass 0 whatever it holds.
constexpr bool priced(CmdId cmd) {
  return cmd == CmdId::kBuyItem || cmd == CmdId::kSellItem || cmd == CmdId::kBuyVehicle || cmd == CmdId::kSellVehicle;
}
// A refused purchase is worded as money, whatever the world's reason.
constexpr bool purchase(CmdId cmd) { return cmd == CmdId::kBuyItem || cmd == CmdId::kBuyVehicle; }

}  // namespace

CmdResult Commands::equip(CmdId cmd, const EquipArgs& args) {
  capture(args);
  // Index + 1 is the member's id; the all-ones index wraps to id 0, nobody.
  const std::uint32_t id = args.member + 1;
  const bool ok = world.equip_member(op_of(cmd), id, static_cast<std::int32_t>(args.kind), priced(cmd) ? args.price : 0);
  if (ok) return report(cmd, CmdResult::success());
  return report(cmd, purchase(cmd) ? CmdResult::failure("Not enough money.", kCodeCannotPay) : CmdResult::failure({}, 0));
}

CmdResult Commands::give_item(const EquipArgs& args) { return equip(CmdId::kGiveItem, args); }
CmdResult Commands::take_item(const EquipArgs& args) { return equip(CmdId::kTakeItem, args); }
CmdResult Commands::buy_item(const EquipArgs& args) { return equip(CmdId::kBuyItem, args); }
CmdResult Commands::sell_item(const EquipArgs& args) { return equip(CmdId::kSellItem, args); }
CmdResult Commands::assign_vehicle(const EquipArgs& args) { return equip(CmdId::kAssignVehicle, args); }
CmdResult Commands::unassign_vehicle(const EquipArgs& args) { return equip(CmdId::kUnassignVehicle, args); }
CmdResult Commands::buy_vehicle(const EquipArgs& args) { return equip(CmdId::kBuyVehicle, args); }
CmdResult Commands::sell_vehicle(const EquipArgs& args) { return equip(CmdId::kSellVehicle, args); }

CmdResult Commands::qa_buy_item(const ArmouryBuyArgs& args) {
  capture(args);
  const bool ok = world.buy_armoury_item(static_cast<std::int32_t>(args.gang), static_cast<std::int32_t>(args.item));
  return report(CmdId::kQaBuyItem, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

}  // namespace vyr::game
