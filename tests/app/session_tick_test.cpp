// The per-frame driver of a running game.
#include <gtest/gtest.h>

#include "app/session_tick.h"
#include "audio/audio_engine.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/msg_reader.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"

namespace vyr::game {
namespace {

struct SilentCues final : ui::UiCues {
  void play_cue(int) override {}
};

struct Fixture {
  core::World world;
  Commands commands{world, nullptr};
  AppRefs refs;
  ui::UiState ui;
  SilentCues cues;
  ui::MsgReader reader{refs, cues};
  std::string name = "New City #1";
  SessionTick tick{refs, nullptr, ui, reader, name, false, nullptr, nullptr};
  Fixture() {
    refs.world = &world;
    refs.world2 = &world;
    refs.commands = &commands;
    world.halt_at_week_end = 0;
    world.clock.paused = 0;
  }
};

TEST(SessionTick, AnOutcomeStopsTheStepping) {
  Fixture f;
  f.world.week = 3;
  f.world.outcome = 2;
  double spent = 0.25;
  EXPECT_EQ(f.tick.step(100.0, spent, true), 3u);
  EXPECT_EQ(spent, 0.25);
  EXPECT_EQ(f.world.clock.ticks, 0u);
}

TEST(SessionTick, StepsAndReturnsTheWeekBefore) {
  Fixture f;
  f.world.clock.set_speed(0);
  double spent = 0.0;
  // 0.1 s at one tick a step of 0.03 s.
  EXPECT_EQ(f.tick.step(0.1, spent, false), 0u);
  EXPECT_EQ(f.world.clock.ticks, 3u);
  EXPECT_GT(spent, 0.0);  // the pump's wall time is counted

  // Crossing the week's end: the result is still the old week.
  f.world.clock.ticks = f.world.week_start + f.world.week_length - 1;
  EXPECT_EQ(f.tick.step(0.03, spent, false), 0u);
  EXPECT_EQ(f.world.week, 1u);
}

TEST(SessionTick, TheBudgetOnlyWhenBudgeted) {
  // At the top speed a budgeted frame runs steps of 10 ticks until its wall
  // time is spent or the week ends; without the budget the frame time alone
  // decides: one step for 0.03 s.
  Fixture plain;
  plain.world.clock.set_speed(4);
  double spent = 0.0;
  plain.tick.step(0.03, spent, false);
  EXPECT_EQ(plain.world.clock.ticks, 10u);

  Fixture budgeted;
  budgeted.world.clock.set_speed(4);
  spent = 0.0;
  budgeted.tick.step(0.03, spent, true);
  EXPECT_GT(budgeted.world.clock.ticks, 10u);
  EXPECT_GT(spent, 0.0);
}

core::Telegram telegram(std::uint32_t id, std::uint8_t kind, const char* line) {
  core::Telegram t;
  t.kind = kind;
  t.sender = "Lt. Vance";
  t.location = "Dock Street";
  t.message = line;
  t.x = 12;
  t.y = -1;
  t.serial = 77;  // a thread number: never what the reader keys on
  t.id = id;
  return t;
}

TEST(SessionTick, MessageTextPostsThePendingTelegramsAndDropsTheWithdrawn) {
  Fixture f;
  f.world.clock.set_speed(2);
  f.world.inbox.pending = {telegram(5, 0, "I'm under attack!"), telegram(6, 8, "Order failed"),
                           telegram(7, 3, "Raid")};
  f.world.inbox.withdrawn = {6, 0, 99};  // 0 and 99: no such entry
  f.reader.post(9, "own", "own", -1, 0, true, 0);  // the reader's own, world id 0
  f.tick.message_text();
  ASSERT_EQ(f.reader.entries.size(), 3u);
  const ui::MsgReader::Entry& first = f.reader.entries[1];
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(first.text, "I'm under attack!");
  EXPECT_EQ(first.body, "From: Lt. Vance\nLocation: Dock Street\nMessage: I'm under attack!");
  EXPECT_EQ(first.column, 12);
  EXPECT_EQ(first.row, -1);
  EXPECT_EQ(first.world_id, 5);
  EXPECT_EQ(f.reader.entries[2].world_id, 7);
  EXPECT_EQ(f.reader.entries[0].world_id, 0);  // withdrawing 0 does not touch it
  EXPECT_TRUE(f.world.inbox.pending.empty());
  EXPECT_TRUE(f.world.inbox.withdrawn.empty());
  EXPECT_EQ(f.world.clock.speed, 0);  // the alert slowed the game

  // Posted and withdrawn in one step: nothing is left of it.
  f.world.inbox.pending = {telegram(8, 1, "Shots fired")};
  f.world.inbox.withdrawn = {8};
  f.tick.message_text();
  EXPECT_EQ(f.reader.entries.size(), 3u);
  EXPECT_TRUE(f.reader.unread[0]);  // it did arrive before it went
}

TEST(SessionTick, AReplacedAlarmInAFullGroupLosesNoOtherTelegram) {
  Fixture f;
  f.world.clock.set_speed(2);
  // Ten attack alarms held by the world and the reader alike.
  for (std::uint32_t id = 1; id <= 10; ++id) {
    f.world.inbox.telegram_lists[0].push_back(telegram(id, 0, "I'm under attack!"));
    f.world.inbox.pending.push_back(telegram(id, 0, "I'm under attack!"));
  }
  f.tick.message_text();
  ASSERT_EQ(f.reader.entries.size(), 10u);
  // Alarm 4 is replaced by 11: the world's group stays at ten.
  auto& held = f.world.inbox.telegram_lists[0];
  held.erase(held.begin() + 3);
  held.push_back(telegram(11, 0, "I'm under attack!"));
  f.world.inbox.pending = {telegram(11, 0, "I'm under attack!")};
  f.world.inbox.withdrawn = {4};
  f.tick.message_text();
  EXPECT_EQ(f.reader.entries.size(), 10u);
  EXPECT_EQ(held.size(), 10u) << "the reader must not delete a telegram the world still holds";
  EXPECT_EQ(held.front().id, 1);
}

}  // namespace
}  // namespace vyr::game
