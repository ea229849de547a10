// The commands on the game as a whole: clock, planning halt, set-up,
// treasury, Hall-of-Fame stamp, option flags and the QA works step.
#include <gtest/gtest.h>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/core/economy/roster_fixture.h"
#include "tests/game/commands/world_commands_fixture.h"

namespace vyr::game {
namespace {

using SetupWorld = test::WithCommands<vyr::test::RosterWorld>;

TEST(SetupCommands, SpeedIsClampedAndPauseReportsByItsArgument) {
  SetupWorld t;
  const struct {
    std::int32_t asked;
    std::int32_t kept;
  } speeds[] = {{7, 4}, {-3, 0}, {2, 2}};
  // Asking for 7 keeps 4 and asking for -3 keeps 0, while 2 passes through. A clamped request
  // still succeeds, so a caller can't tell from the result that its number was changed.
  for (const auto& s : speeds) {
    const CmdResult r = t.commands.set_speed({s.asked});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(t.w.clock.speed, s.kept) << s.asked;
    EXPECT_EQ(t.last_cmd(), CmdId::kSetSpeed);
    EXPECT_FALSE(reselects_after(t.last_cmd(), r)) << "the clock is no order of the selected unit";
  }
  EXPECT_TRUE(t.commands.set_paused({true}).ok);
  EXPECT_EQ(t.w.clock.paused, 1);
  EXPECT_EQ(t.last_cmd(), CmdId::kPause);
  EXPECT_TRUE(t.commands.set_paused({false}).ok);
  EXPECT_EQ(t.w.clock.paused, 0);
  EXPECT_EQ(t.last_cmd(), CmdId::kUnpause);
  // Three speed commands and two pause commands make five records. Index 4 is therefore the
  // unpause, and its arguments must hold the value asked for.
  ASSERT_EQ(t.journal.records.size(), 5u);
  EXPECT_EQ(t.journal.records[4].cmd, CmdId::kUnpause);
  EXPECT_FALSE(std::get<PauseArgs>(t.journal.records[4].args).paused);
}

TEST(SetupCommands, HaltAndCommitOnlyChangeTheOtherPhase) {
  SetupWorld t;
  // Set on the clock itself, so that no command stands behind the speed 3 that a commit outside
  // the halt must leave alone.
  t.w.clock.set_speed(3);
  EXPECT_TRUE(t.commands.commit({}).ok) << "not halted: nothing to leave";
  EXPECT_EQ(t.w.halted, 0);
  EXPECT_EQ(t.w.clock.speed, 3);
  EXPECT_TRUE(t.commands.halt({}).ok);
  EXPECT_EQ(t.w.halted, 1);
  EXPECT_EQ(t.w.clock.speed, 0);
  EXPECT_EQ(t.w.plan_lists.size(), t.w.gangs.size());
  // The first halt set the speed to 0. Starting the clock again makes a repeated halt visible:
  // were it to run in full, the 2 would fall back to 0.
  t.w.clock.set_speed(2);
  EXPECT_TRUE(t.commands.halt({}).ok);
  EXPECT_EQ(t.w.clock.speed, 2) << "a second halt changes nothing";
  EXPECT_TRUE(t.commands.commit({}).ok);
  EXPECT_EQ(t.w.halted, 0);
  EXPECT_EQ(t.last_cmd(), CmdId::kCommit);
}

TEST(SetupCommands, SetUpValuesTreasuryNameAndStamp) {
  SetupWorld t;
  t.commands.set_economy({120});
  EXPECT_EQ(t.w.economy_percent, 120);
  t.commands.set_opponents({7});
  EXPECT_EQ(t.w.setup.opponents(), 3) << "clamped by the world";
  t.commands.set_week_end_halt({true});
  EXPECT_EQ(t.w.halt_at_week_end, 1);
  t.commands.hof_record({0x1235});
  EXPECT_EQ(t.w.hof_stamp, 0x1235);

  // The treasury of a gang past the records changes nothing, and succeeds.
  EXPECT_TRUE(t.commands.set_treasury({4, 50000}).ok);
  for (const core::GangRecord& g : t.w.gangs) EXPECT_EQ(g.cash, 100000);
  EXPECT_TRUE(t.commands.set_treasury({1, 50000}).ok);
  EXPECT_EQ(t.w.gangs[1].cash, 50000);
  EXPECT_EQ(std::get<TreasuryArgs>(t.journal.records.back().args).cash, 50000);

  // The name goes to the first human gang; without one nothing changes.
  t.w.gangs[0].human = 0;
  // Two human gangs, neither in slot 0, separate "the first human gang" from "gang 0" and from
  // "every human gang".
  t.w.gangs[2].human = 1;
  t.w.gangs[3].human = 1;
  t.commands.set_player_name({"Doyle"});
  EXPECT_EQ(t.w.gangs[2].name, "Doyle");
  EXPECT_NE(t.w.gangs[3].name, "Doyle");
  t.w.gangs[2].human = 0;
  t.w.gangs[3].human = 0;
  const std::string before = t.w.gangs[0].name;
  EXPECT_TRUE(t.commands.set_player_name({"Nobody"}).ok);
  EXPECT_EQ(t.w.gangs[0].name, before);

  EXPECT_EQ(t.last_cmd(), CmdId::kSetPlayerName);
  // Economy, opponents, week-end halt and stamp are four commands, the treasury and the name two
  // each. The observer hears of the ones that changed nothing as well.
  EXPECT_EQ(t.seen.size(), 8u);
}

TEST(SetupCommands, OptionFlagsFlipAndRefuseAFlagPastFive) {
  SetupWorld t;
  const CmdResult six = t.commands.toggle_option_flag({6});
  EXPECT_FALSE(six.ok);
  EXPECT_TRUE(six.message.empty());
  EXPECT_EQ(six.value, 0);
  const std::uint8_t was = t.w.inbox.mute[2];
  EXPECT_TRUE(t.commands.toggle_option_flag({2}).ok);
  EXPECT_NE(t.w.inbox.mute[2], was);
  EXPECT_TRUE(t.commands.toggle_option_flag({2}).ok);
  EXPECT_EQ(t.w.inbox.mute[2], was);
  // One refused toggle and two accepted ones.
  EXPECT_EQ(t.journal.records.size(), 3u) << "the refusal is journalled too";
}

TEST(SetupCommands, TheWorksStepGoesToTheBuildingsAnchor) {
  SetupWorld t;
  core::CellMap& map = *t.w.city_map();
  core::Cell& part = *map.cell_at(7, 8);
  // Cell (7, 8) becomes a part whose anchor is (6, 8). Naming the part must put the works on the
  // anchor.
  core::make_building_part(part, 6, 8);
  const CmdResult r = t.commands.qa_command({7, 8});
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(reselects_after(t.last_cmd(), r));
  const core::Cell& anchor = *map.cell_at(6, 8);
  EXPECT_EQ(anchor.works_weeks, 3);
  EXPECT_EQ(anchor.works_kind, 4);
  EXPECT_EQ(anchor.layer_mask, 1);
  EXPECT_EQ(part.works_weeks, 0) << "the named part is left alone";

  // A plain cell takes the works itself.
  EXPECT_TRUE(t.commands.qa_command({2, 2}).ok);
  EXPECT_EQ(map.cell_at(2, 2)->works_kind, 4);

  // No cell: off the map, an anchor off the map, or no map at all.
  core::make_building_part(*map.cell_at(9, 9), 0x7000, 9);
  for (const CellArgs where : {CellArgs{30, 2}, CellArgs{2, 0xFFFFFFFFu}, CellArgs{9, 9}}) {
    const CmdResult no = t.commands.qa_command(where);
    EXPECT_FALSE(no.ok) << where.x << "," << where.y;
    EXPECT_EQ(no.value, 0);
  }
  // The same cell was accepted above, so the refusal can come from nothing but the cleared map
  // flag.
  t.w.has_map = 0;
  EXPECT_FALSE(t.commands.qa_command({2, 2}).ok);
  EXPECT_EQ(t.last_cmd(), CmdId::kQaCommand);
}

}  // namespace
}  // namespace vyr::game
