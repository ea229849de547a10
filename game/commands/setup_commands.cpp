// The commands on the game as a whole: the planning halt and the working
// week, the clock's speed and pause, the halt at the week's end, a new
// game's set-up, the treasury, the Hall-of-Fame stamp, the option flags
// and the QA script's works step. Only the option flags and the works step
// can refuse.
#include "core/world/world.h"
#include "game/commands/commands.h"

namespace vyr::game {
namespace {

constexpr std::uint8_t kQaWorksWeeks = 3;
constexpr std::uint8_t kQaWorksKind = 4;

}  // namespace

CmdResult Commands::commit(const NoArgs& args) {
  capture(args);
  world.commit();
  return report(CmdId::kCommit, CmdResult::success());
}

CmdResult Commands::halt(const NoArgs& args) {
  capture(args);
  world.halt();
  return report(CmdId::kHalt, CmdResult::success());
}

CmdResult Commands::set_speed(const SpeedArgs& args) {
  capture(args);
  world.clock.set_speed(args.speed);
  return report(CmdId::kSetSpeed, CmdResult::success());
}

CmdResult Commands::set_paused(const PauseArgs& args) {
  capture(args);
  world.clock.paused = args.paused ? 1 : 0;
  return report(args.paused ? CmdId::kPause : CmdId::kUnpause, CmdResult::success());
}

CmdResult Commands::set_week_end_halt(const WeekEndHaltArgs& args) {
  capture(args);
  world.halt_at_week_end = args.on ? 1 : 0;
  return report(CmdId::kSetWeekEndHalt, CmdResult::success());
}

CmdResult Commands::set_economy(const SetupValueArgs& args) {
  capture(args);
  world.set_economy_percent(args.value);
  return report(CmdId::kSetEconomy, CmdResult::success());
}

CmdResult Commands::set_opponents(const SetupValueArgs& args) {
  capture(args);
  world.set_opponents(args.value);
  return report(CmdId::kSetOpponents, CmdResult::success());
}

CmdResult Commands::set_player_colour(const ColourArgs& args) {
  capture(args);
  world.set_player_colour(static_cast<std::int32_t>(args.colour_slot));
  return report(CmdId::kSetPlayerColour, CmdResult::success());
}

CmdResult Commands::set_player_name(const NameArgs& args) {
  capture(args);
  for (core::GangRecord& gang : world.gangs) {
    if (gang.human == 0) continue;
    if (&gang.name != &args.name) gang.name = args.name;
    break;
  }
  return report(CmdId::kSetPlayerName, CmdResult::success());
}

CmdResult Commands::set_treasury(const TreasuryArgs& args) {
  capture(args);
  world.set_gang_cash(args.gang, args.cash);
  return report(CmdId::kSetTreasury, CmdResult::success());
}

CmdResult Commands::hof_record(const HofStampArgs& args) {
  capture(args);
  world.hof_stamp = args.stamp;
  return report(CmdId::kHofRecord, CmdResult::success());
}

CmdResult Commands::toggle_option_flag(const OptionFlagArgs& args) {
  capture(args);
  const bool ok = world.toggle_option_flag(args.flag_number);
  return report(CmdId::kToggleOptionFlag, ok ? CmdResult::success() : CmdResult::failure({}, 0));
}

CmdResult Commands::qa_command(const CellArgs& args) {
  capture(args);
  core::CellMap* map = world.city_map();
  core::Cell* cell = map != nullptr ? map->cell_at(args.x, args.y) : nullptr;
  // Works go on the building's anchor, not on the part that was named.
  if (cell != nullptr) cell = map->anchor_of(*cell);
  if (cell == nullptr) return report(CmdId::kQaCommand, CmdResult::failure({}, 0));
  cell->works_weeks = kQaWorksWeeks;
  cell->works_kind = kQaWorksKind;
  cell->reset_layer_mask(false);
  return report(CmdId::kQaCommand, CmdResult::success());
}

}  // namespace vyr::game
