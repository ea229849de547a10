#include <gtest/gtest.h>

#include "tests/game/commands/commands_fixture.h"

namespace vyr::game {
namespace {

using test::CommandWorld;

TEST(CommandFrame, EveryCommandIsJournalledAtItsTickAndReported) {
  CommandWorld w;
  w.world.clock.ticks = 77;
  w.commands.stop_unit({0, static_cast<std::uint32_t>(w.man)});
  w.world.clock.ticks = 78;
  // Refused (he has no order to skip), and journalled all the same.
  const CmdResult refused = w.commands.skip_current_order({0, static_cast<std::uint32_t>(w.hood)});
  EXPECT_FALSE(refused.ok);

  ASSERT_EQ(w.journal.records.size(), 2u);
  const JournalRecord& first = w.journal.records[0];
  EXPECT_EQ(first.time, 77u);
  EXPECT_EQ(first.cmd, CmdId::kStopUnit);
  ASSERT_EQ(first.args.index(), 3u);
  EXPECT_EQ(std::get<UnitArgs>(first.args).entity, w.man);
  EXPECT_EQ(w.journal.records[1].time, 78u);
  EXPECT_EQ(w.journal.records[1].cmd, CmdId::kSkipCurrentOrder);

  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[1].first, CmdId::kSkipCurrentOrder);
  EXPECT_FALSE(w.seen[1].second.ok);
  // The record being handled is back to nothing after each report.
  EXPECT_EQ(w.journal.current.time, 0u);
  EXPECT_EQ(w.journal.current.cmd, CmdId::kNone);
  EXPECT_EQ(w.journal.current.args.index(), 0u);
}

TEST(CommandFrame, WithoutAJournalTheObserverStillSeesEveryCommand) {
  CommandWorld w;
  w.commands.journal = nullptr;
  w.journal.records.clear();
  EXPECT_TRUE(w.commands.stop_unit({0, static_cast<std::uint32_t>(w.man)}).ok);
  EXPECT_TRUE(w.journal.records.empty());
  ASSERT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(w.seen[0].first, CmdId::kStopUnit);
}

TEST(CommandFrame, TheApplicationReselectsOnlyAfterSuccessesOfPlayerCommands) {
  struct Case {
    CmdId cmd;
    bool ok;
    bool reselects;
  };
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

core::Telegram telegram(std::uint32_t serial, const char* line) {
  core::Telegram t;
  t.serial = serial;
  t.message = line;
  return t;
}

TEST(CommandFrame, MessagesAreDeletedFromTheFirstListThatHoldsThemAndTakenOnce) {
  CommandWorld w;
  w.world.telegram_lists[1] = {telegram(4, "a"), telegram(9, "b"), telegram(5, "c")};
  w.world.telegram_lists[2] = {telegram(9, "d")};
  w.commands.delete_message(9);
  ASSERT_EQ(w.world.telegram_lists[1].size(), 2u);
  EXPECT_EQ(w.world.telegram_lists[1][0].message, "a");
  EXPECT_EQ(w.world.telegram_lists[1][1].message, "c");
  ASSERT_EQ(w.world.telegram_lists[2].size(), 1u);
  w.commands.delete_message(123);  // nobody's
  EXPECT_EQ(w.world.telegram_lists[1].size() + w.world.telegram_lists[2].size(), 3u);
  EXPECT_TRUE(w.journal.records.empty());  // direct operations are not commands

  w.world.inbox.withdrawn = {3, 8};
  w.world.inbox.pending = {telegram(1, "new")};
  EXPECT_EQ(w.commands.take_messages(), (std::vector<std::uint32_t>{3, 8}));
  EXPECT_TRUE(w.commands.take_messages().empty());
  ASSERT_EQ(w.commands.take_message_texts().size(), 1u);
  EXPECT_TRUE(w.commands.take_message_texts().empty());
}

}  // namespace
}  // namespace vyr::game
