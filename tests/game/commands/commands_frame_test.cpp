/*
 * Checks the frame that surrounds a command: it is journalled with the clock's tick, its handler
 * runs, and its id and result go to the observer, whether or not it succeeded. CommandWorld
 * supplies the journal and an observer that fills seen, so tests issue calls and then compare
 * those two lists. A table ties handlers to their command ids and argument alternatives, which the
 * command log also stores. The message operations at the end act on the inbox directly and leave
 * no record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/commands/commands_fixture.h"

namespace vyr::game {
namespace {

using test::CommandWorld;

// Moves the clock between an accepted and a refused command, so the two records must carry
// different ticks and show that refusal does not suppress journalling.
TEST(CommandFrame, EveryCommandIsJournalledAtItsTickAndReported) {
  CommandWorld w;
  w.world.clock.ticks = 77;
  w.commands.stop_unit({0, static_cast<std::uint32_t>(w.man)});
  w.world.clock.ticks = 78;
  // Refused (he has no order to skip), and journalled all the same.
  const CmdResult refused = w.commands.skip_current_order({0, static_cast<std::uint32_t>(w.hood)});
  EXPECT_FALSE(refused.ok);

  // Asserted before indexing, since the reads below would otherwise go past the end if a command
  // had not been journalled.
  ASSERT_EQ(w.journal.records.size(), 2u);
  const JournalRecord& first = w.journal.records[0];
  EXPECT_EQ(first.time, 77u);
  EXPECT_EQ(first.cmd, CmdId::kStopUnit);
  // Checked first because std::get throws if the variant holds another alternative.
  ASSERT_EQ(first.args.index(), 3u);
  // The arguments carry the man's index as the caller gave it, not his entity id.
  EXPECT_EQ(std::get<UnitArgs>(first.args).entity, w.man);
  EXPECT_EQ(w.journal.records[1].time, 78u);
  EXPECT_EQ(w.journal.records[1].cmd, CmdId::kSkipCurrentOrder);

  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[1].first, CmdId::kSkipCurrentOrder);
  // The observer receives the refusal itself, not just the fact that a command was tried.
  EXPECT_FALSE(w.seen[1].second.ok);
  // The record being handled is back to nothing after each report.
  EXPECT_EQ(w.journal.current.time, 0u);
  // Together with tick 0 this is the idle state: no command, and alternative 0, the one that
  // commands without arguments such as commit use.
  EXPECT_EQ(w.journal.current.cmd, CmdId::kNone);
  EXPECT_EQ(w.journal.current.args.index(), 0u);
}

TEST(CommandFrame, WithoutAJournalTheObserverStillSeesEveryCommand) {
  CommandWorld w;
  // The journal is optional. Once detached, the fixture's journal must stay empty while the report
  // still goes out, so the observer cannot depend on journalling.
  w.commands.journal = nullptr;
  w.journal.records.clear();
  EXPECT_TRUE(w.commands.stop_unit({0, static_cast<std::uint32_t>(w.man)}).ok);
  EXPECT_TRUE(w.journal.records.empty());
  ASSERT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(w.seen[0].first, CmdId::kStopUnit);
}

// The decision is a free function of command id and result, so no world is needed here.
TEST(CommandFrame, TheApplicationReselectsOnlyAfterSuccessesOfPlayerCommands) {
  struct Case {
    CmdId cmd;
    bool ok;
    bool reselects;
  };
  // Success is necessary but not enough: a refused stop does not reselect, and neither do
  // successful speed, pause, unpause or QA commands. Commit and halt do, although they name no
  // unit.
  const Case cases[] = {
      {CmdId::kStopUnit, true, true},   {CmdId::kStopUnit, false, false}, {CmdId::kBookOrder, true, true},
      {CmdId::kArmedKill, true, true},  {CmdId::kSetSpeed, true, false},  {CmdId::kPause, true, false},
      {CmdId::kUnpause, true, false},   {CmdId::kQaOrder, true, false},   {CmdId::kQaBuyItem, true, false},
      {CmdId::kQaCommand, true, false}, {CmdId::kCommit, true, true},     {CmdId::kHalt, true, true},
  };
  for (const Case& c : cases) {
    CmdResult r;
    r.ok = c.ok;
    EXPECT_EQ(reselects_after(c.cmd, r), c.reselects) << std::hex << static_cast<int>(c.cmd) << " ok " << c.ok;
  }
}

// Table-driven check that a handler uses the right id and argument type. A new command handler
// belongs in this table with the index of its alternative.
TEST(CommandFrame, EachHandlerJournalsItsAlternativeAndReportsItsId) {
  using Call = std::function<CmdResult(Commands&)>;
  struct Case {
    Call call;
    CmdId cmd;
    std::size_t alternative;
  };
  // The arguments only need to be well-formed, as many name nobody or nothing useful and success
  // is not checked. Several commands share an alternative, for instance the eight item and vehicle
  // commands with 25, so the id is what tells them apart.
  const Case cases[] = {
      {[](Commands& c) { return c.commit({}); }, CmdId::kCommit, 0},
      {[](Commands& c) { return c.halt({}); }, CmdId::kHalt, 0},
      {[](Commands& c) { return c.set_speed({1}); }, CmdId::kSetSpeed, 26},
      {[](Commands& c) { return c.set_paused({true}); }, CmdId::kPause, 27},
      {[](Commands& c) { return c.set_week_end_halt({false}); }, CmdId::kSetWeekEndHalt, 34},
      {[](Commands& c) { return c.set_economy({80}); }, CmdId::kSetEconomy, 30},
      {[](Commands& c) { return c.set_opponents({2}); }, CmdId::kSetOpponents, 30},
      {[](Commands& c) { return c.set_player_colour({1}); }, CmdId::kSetPlayerColour, 28},
      {[](Commands& c) { return c.set_player_name({"Mick"}); }, CmdId::kSetPlayerName, 31},
      {[](Commands& c) { return c.set_treasury({0, 5}); }, CmdId::kSetTreasury, 35},
      {[](Commands& c) { return c.hof_record({3}); }, CmdId::kHofRecord, 33},
      {[](Commands& c) { return c.toggle_option_flag({1}); }, CmdId::kToggleOptionFlag, 29},
      {[](Commands& c) { return c.qa_command({1, 1}); }, CmdId::kQaCommand, 22},
      {[](Commands& c) { return c.give_item({0, 0, 0}); }, CmdId::kGiveItem, 25},
      {[](Commands& c) { return c.take_item({0, 0, 0}); }, CmdId::kTakeItem, 25},
      {[](Commands& c) { return c.buy_item({0, 0, 0}); }, CmdId::kBuyItem, 25},
      {[](Commands& c) { return c.sell_item({0, 0, 0}); }, CmdId::kSellItem, 25},
      {[](Commands& c) { return c.assign_vehicle({0, 0, 0}); }, CmdId::kAssignVehicle, 25},
      {[](Commands& c) { return c.unassign_vehicle({0, 0, 0}); }, CmdId::kUnassignVehicle, 25},
      {[](Commands& c) { return c.buy_vehicle({0, 0, 0}); }, CmdId::kBuyVehicle, 25},
      {[](Commands& c) { return c.sell_vehicle({0, 0, 0}); }, CmdId::kSellVehicle, 25},
      {[](Commands& c) { return c.qa_buy_item({0, 0}); }, CmdId::kQaBuyItem, 24},
      {[](Commands& c) { return c.hire_as_member({0, 0}); }, CmdId::kHireAsMember, 12},
      {[](Commands& c) { return c.hire_as_lieutenant({0}); }, CmdId::kHireAsLieutenant, 10},
      {[](Commands& c) { return c.hire_to_pool({0}); }, CmdId::kHireToPool, 10},
      {[](Commands& c) { return c.hire_all_listed({}); }, CmdId::kHireAllListed, 0},
      {[](Commands& c) { return c.demote_lieutenant({0}); }, CmdId::kDemoteLieutenant, 9},
      {[](Commands& c) { return c.send_to_pool({0}); }, CmdId::kSendToPool, 9},
      {[](Commands& c) { return c.assign_to_lieutenant({0, 0}); }, CmdId::kAssignToLieutenant, 8},
      {[](Commands& c) { return c.fire_member({99}); }, CmdId::kFireMember, 13},
      {[](Commands& c) { return c.kill_member({99}); }, CmdId::kKillMember, 14},
      {[](Commands& c) { return c.set_member_wage({99, 1}); }, CmdId::kSetMemberWage, 5},
      {[](Commands& c) { return c.rename_team({0, "x"}); }, CmdId::kRenameTeam, 32},
      {[](Commands& c) { return c.set_patrol_area({1, 0, 0, 0, 0}); }, CmdId::kSetPatrolArea, 11},
      {[](Commands& c) { return c.pay_tax({0}); }, CmdId::kPayTax, 15},
      {[](Commands& c) { return c.bribe({0, 0, 0}); }, CmdId::kBribe, 16},
      {[](Commands& c) { return c.pay_snitch({0, 1}); }, CmdId::kPaySnitch, 18},
      {[](Commands& c) { return c.go_straight({0}); }, CmdId::kGoStraight, 15},
      {[](Commands& c) { return c.resume_crime({0}); }, CmdId::kResumeCrime, 15},
      {[](Commands& c) { return c.enter_election({0}); }, CmdId::kEnterElection, 15},
      {[](Commands& c) { return c.withdraw_campaign({0}); }, CmdId::kWithdrawCampaign, 15},
      {[](Commands& c) { return c.set_accountant_flag({0, true}); }, CmdId::kSetAccountantFlag, 17},
      {[](Commands& c) { return c.set_stance({0, 1, 1}); }, CmdId::kSetStance, 21},
      {[](Commands& c) { return c.kill_captive({0, 1, 0}); }, CmdId::kKillCaptive, 19},
      {[](Commands& c) { return c.page_captive_intel({0, 1}); }, CmdId::kPageCaptiveIntel, 20},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps the journal and seen at exactly one entry, and stops one
    // command's effects from reaching the next.
    CommandWorld w;
    w.world.clock.ticks = 41;
    // The result is dropped on purpose: refused or not, the command must be recorded.
    c.call(w.commands);
    // Exactly one record also means that a handler may not carry out its work by issuing another
    // journalled command.
    ASSERT_EQ(w.journal.records.size(), 1u) << std::hex << static_cast<int>(c.cmd);
    EXPECT_EQ(w.journal.records[0].cmd, c.cmd);
    // This index is the alternative byte in the command log, so reordering the variant's types
    // would change the file format and fail here.
    EXPECT_EQ(w.journal.records[0].args.index(), c.alternative) << std::hex << static_cast<int>(c.cmd);
    EXPECT_EQ(w.journal.records[0].time, 41u);
    // One report per call, under the same id as the record.
    ASSERT_EQ(w.seen.size(), 1u);
    EXPECT_EQ(w.seen[0].first, c.cmd);
  }
}

// Builds a telegram with the fields the deletion test tells apart: id is the key, while serial may
// hold the same number without matching.
core::Telegram telegram(std::int32_t id, const char* line, std::int32_t serial = 0) {
  core::Telegram t;
  t.id = id;
  t.serial = serial;
  t.message = line;
  return t;
}

TEST(CommandFrame, MessagesAreDeletedByIdFromTheFirstListThatHoldsThemAndTakenOnce) {
  CommandWorld w;
  // "a" carries the thread number 9 it inherited: only the id is the key.
  for (const core::Telegram& t : {telegram(4, "a", 9), telegram(9, "b"), telegram(5, "c")})
    w.world.inbox.telegram_lists[1].push_back(t);
  // A second telegram with id 9, in a later list, to show that deletion stops at the first match.
  w.world.inbox.telegram_lists[2].push_back(telegram(9, "d"));
  // Takes "b" out of list 1. There "a" survives although its serial is 9, and "d" survives in list
  // 2 although its id is 9.
  w.commands.delete_message(9);
  ASSERT_EQ(w.world.inbox.telegram_lists[1].size(), 2u);
  EXPECT_EQ(w.world.inbox.telegram_lists[1][0].message, "a");
  EXPECT_EQ(w.world.inbox.telegram_lists[1][1].message, "c");
  ASSERT_EQ(w.world.inbox.telegram_lists[2].size(), 1u);
  w.commands.delete_message(123);  // nobody's
  // Two left in list 1 and one in list 2: an unknown id removes nothing.
  EXPECT_EQ(w.world.inbox.telegram_lists[1].size() + w.world.inbox.telegram_lists[2].size(), 3u);
  EXPECT_TRUE(w.journal.records.empty());  // direct operations are not commands

  // Two separate queues: ids of withdrawn messages, and whole telegrams waiting to be shown.
  w.world.inbox.withdrawn = {3, 8};
  w.world.inbox.pending = {telegram(1, "new")};
  // Taking hands the ids over in order and empties the queue, so the second call returns nothing.
  EXPECT_EQ(w.commands.take_messages(), (std::vector<std::uint32_t>{3, 8}));
  EXPECT_TRUE(w.commands.take_messages().empty());
  // Still one telegram after two calls of take_messages, so that call leaves the pending texts
  // alone; they are emptied by their own take.
  ASSERT_EQ(w.commands.take_message_texts().size(), 1u);
  EXPECT_TRUE(w.commands.take_message_texts().empty());
}

}  // namespace
}  // namespace vyr::game
