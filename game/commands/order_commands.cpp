// The commands that give a unit an order or change what he is doing: booked
// into the gang's week plan while the world is halted for planning, made
// his current order during the working week.
#include <algorithm>

#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {
namespace {

// This code and the next go out with voice requests; neither is put into a CmdResult.
constexpr std::uint8_t kCodeMissingWeapon = 9;
constexpr std::uint8_t kCodeAcknowledge = 254;

// The alive field counts only for persons; an entity of another category passes even when it is 0.
bool is_dead_person(const core::Entity& e) { return e.category == core::kCategoryPerson && e.alive == 0; }

// The refusal of a blocked order carries the block cell and its detail.
CmdResult refusal(std::int32_t code, const core::Order* blocker) {
  // The text stays empty and the code carries the reason. Without a blocker, a blocked order still
  // reports its code but no cell.
  CmdResult r = CmdResult::failure({}, code);
  if (code == kCodeBlocked && blocker != nullptr) fill_block_report(r, *blocker);
  return r;
}

}  // namespace

std::int32_t Commands::apply_order_to_entity(std::uint32_t gang, std::uint32_t entity, const core::Order& order,
                                             core::Order* blocker) {
  // An index past the store is nobody: nothing is booked or ordered for it.
  if (!in_store(entity) || is_dead_person(world.entities.entities[entity])) return kCodeDead;
  // While the world is halted the order becomes a row of the week plan, and the unit's current
  // orders are left alone. The world then does the checking and receives the blocker directly.
  if (world.halted != 0) return world.set_row_order(gang, entity, order, blocker);
  world.check_row_armoury(gang, entity, order);
  // The time check works on a copy, since it may write its findings into the order it is given.
  // The order pushed below is the caller's, without those marks.
  core::Order examined = order;
  const std::int32_t code = world.order_time_for_row(gang, entity, examined);
  // The old orders are cleared only once the check has passed, so a refused order leaves the unit
  // doing what he did before.
  if (code == 0) {
    world.orders.clear_orders(entity);
    world.orders.push_order(entity, order);
    return 0;
  }
  if (code == kCodeBlocked && blocker != nullptr) *blocker = std::move(examined);
  return code;
}

CmdResult Commands::order_entity(const OrderArgs& args) {
  journal_order(args);
  core::Order blocker;
  const std::int32_t code = apply_order_to_entity(args.gang, args.entity, args.order, &blocker);
  return report(CmdId::kOrderEntity, code == 0 ? CmdResult::success() : refusal(code, &blocker));
}

CmdResult Commands::armed_order(const ArmedOrderArgs& args) {
  capture(args);
  // Every way out reports under this id, so the journal and the observer see the kind of order
  // given, whether it was accepted or not.
  const CmdId cmd = armed_order_cmd(args.order.kind);
  if (args.order.kind == core::order_kind::kKillPerson && in_store(args.entity)) {
    const std::uint64_t head = world.unit_head(args.entity);
    // The weapon is looked for on the unit's head, not on the man who was picked. An entity
    // outside the store skips this test and is refused further down as dead.
    if (!world.entities.entities[head].carries_weapon()) {
      if (human_gang(args.gang)) {
        world.push_voice_request({static_cast<std::uint32_t>(head), kCodeMissingWeapon});
      }
      return report(cmd, CmdResult::failure({}, 0));
    }
  }
  if (world.halted != 0) {
    // No blocker is passed, so a blocked order here returns its code without the block cell.
    const std::int32_t code = apply_order_to_entity(args.gang, args.entity, args.order, nullptr);
    return report(cmd, code == 0 ? CmdResult::success() : refusal(code, nullptr));
  }
  // The street's order replaces the unit's at once, without a time check.
  if (!in_store(args.entity) || is_dead_person(world.entities.entities[args.entity])) {
    return report(cmd, CmdResult::failure({}, kCodeDead));
  }
  world.orders.clear_orders(args.entity);
  world.orders.push_order(args.entity, args.order);
  return report(cmd, CmdResult::success());
}

void Commands::queue_ack_barks(std::int32_t gang, const std::vector<std::uint64_t>& selection, std::uint8_t kind) {
  if (world.halted != 0 || !human_gang(gang)) return;
  // Each head answers once however many of his men are selected: if units 4 and 5 both have head 4
  // and unit 9 is his own head, the selection 4, 5, 9 gives two heads, 4 and 9.
  std::vector<std::uint64_t> heads;
  for (const std::uint64_t unit : selection) {
    if (!in_store(unit)) continue;
    const std::uint64_t head = world.unit_head(unit);
    if (std::find(heads.begin(), heads.end(), head) == heads.end()) heads.push_back(head);
  }
  for (const std::uint64_t head : heads) {
    const core::Entity& e = world.entities.entities[head];
    // An unarmed head does not acknowledge a kill order, which matches armed_order refusing it for
    // him.
    if (kind == core::order_kind::kKillPerson && !e.carries_weapon()) continue;
    // A team head or boss picked alone in his car gives no bark.
    const auto picked = std::count(selection.begin(), selection.end(), head);
    // The count covers the head's own entry in the selection; it is 0 when he was reached only
    // through his men, and then he still barks.
    if (picked == 1 && (e.subtype == 28 || e.subtype == 31) && e.rides_vehicle()) continue;
    world.push_voice_request({static_cast<std::uint32_t>(head), kCodeAcknowledge});
  }
}

CmdResult Commands::stop_unit(const UnitArgs& args) {
  capture(args);
  // During planning the unit's booked rows must go as well, or the plan would still hold them
  // after the stop. In the working week the plan is not touched.
  if (world.halted != 0) drop_booked_orders(args.gang, args.entity);
  world.orders.clear_orders(args.entity);
  return report(CmdId::kStopUnit, CmdResult::success());
}

CmdResult Commands::skip_current_order(const UnitArgs& args) {
  capture(args);
  const bool ok = world.orders.skip_current_order(args.entity);
  return report(CmdId::kSkipCurrentOrder, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

CmdResult Commands::hold_position(const UnitArgs& args) {
  capture(args);
  // A unit already guarding gets the guard flag on that order; any other, including one with no
  // current order, is told to guard where he stands.
  const core::Order* current = world.orders.current_order(args.entity);
  const bool ok = current != nullptr && current->kind == core::order_kind::kGuardPosition
                      ? world.orders.mark_guard_flag(args.entity)
                      : world.orders.order_guard_here(args.entity);
  return report(CmdId::kHoldPosition, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

CmdResult Commands::guard_here(const UnitArgs& args) {
  capture(args);
  // The order of the tests matters: the range check protects the store lookup, and
  // order_guard_here comes last because it changes the unit's orders.
  const bool ok = in_store(args.entity) && world.entities.entities[args.entity].rides_vehicle() &&
                  world.orders.current_order(args.entity) != nullptr && world.orders.order_guard_here(args.entity);
  return report(CmdId::kGuardHere, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

CmdResult Commands::qa_order(const OrderArgs& args) {
  capture(args);
  // Replaces the orders with no check for death, time or weapon, and does so even while the world
  // is halted, bypassing the week plan.
  world.orders.clear_orders(args.entity);
  world.orders.push_order(args.entity, args.order);
  return report(CmdId::kQaOrder, CmdResult::success());
}

CmdResult Commands::set_person_flag(const UnitArgs& args) {
  capture(args);
  const bool ok = world.set_entity_flag(args.entity, true);
  return report(CmdId::kSetPersonFlag, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

CmdResult Commands::clear_person_flag(const UnitArgs& args) {
  capture(args);
  // The same world call as set_person_flag, with false to take the flag away.
  const bool ok = world.set_entity_flag(args.entity, false);
  return report(CmdId::kClearPersonFlag, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

}  // namespace vyr::game
