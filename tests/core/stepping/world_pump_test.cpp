/*
 * Drives the world's clock from outside and checks how many steps, ticks and week rollovers
 * result. A pump turns frame time into steps, or at top speed spends a wall-clock budget, and each
 * step moves the clock by the speed's multiplier. When the clock reaches the end of a week the
 * pump rolls it, and the rollover may halt the world for planning, which stays in force until a
 * commit. The remaining tests cover stepping that bypasses the clock and the weekly tax payment.
 */
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// A wall clock that moves on by a fixed amount at every read.
struct FakeWallClock {
  double t = 0.0;
  double per_read = 0.0;
  // The returned function holds a pointer to this clock, so the clock has to outlive the budget
  // and stay where it is. The time is moved on before it is returned: the first read already gives
  // per_read.
  PumpBudget budget(double seconds) {
    return PumpBudget{[this] { return t += per_read; }, seconds};
  }
};

struct PumpCase {
  const char* name;
  int speed;
  double dt;
  bool paused;
  bool with_budget;   // a budget with a clock function
  bool budget_clock;  // the budget's clock function is set
  double per_read;    // fake wall time per read
  std::uint32_t week_length;
  std::uint32_t steps;
  std::uint64_t ticks;
};

TEST(WorldPump, StepsAndTicksTable) {
  // A step is 0.03 s, so 0.1 s makes 3 steps and 0.07 s makes 2. Ticks are steps times the speed's
  // multiplier: 3 steps at speed 1 give 6, 2 at speed 4 give 20. A budget of 10 s at 0.5 s per
  // read allows 20 steps. The 4096 case needs both a frozen wall clock and a week length of 0,
  // otherwise time or the week change would stop it first.
  const PumpCase cases[] = {
      {"speed0 three steps", 0, 0.1, false, false, false, 0, 24000, 3, 3},
      {"speed1", 1, 0.1, false, false, false, 0, 24000, 3, 6},
      {"speed3 capped at eight", 3, 0.5, false, false, false, 0, 24000, 8, 64},
      {"speed4 without budget", 4, 0.07, false, false, false, 0, 24000, 2, 20},
      {"budget ignored below speed 4", 3, 0.07, false, true, true, 0.5, 24000, 2, 16},
      {"budget ignored without clock", 4, 0.07, false, true, false, 0.5, 24000, 2, 20},
      {"budget ignored while paused", 4, 0.5, true, true, true, 0.5, 24000, 0, 0},
      {"budget spends its wall time", 4, 0.0, false, true, true, 0.5, 24000, 20, 200},
      {"budget capped at 4096 steps", 4, 0.0, false, true, true, 0.0, 0, 4096, 40960},
      {"budget stops when the week changes", 4, 0.0, false, true, true, 0.0, 24000, 2400, 24000},
  };
  for (const PumpCase& c : cases) {
    World world;
    world.week_length = c.week_length;
    world.clock.set_speed(c.speed);
    world.clock.paused = c.paused ? 1 : 0;
    FakeWallClock wall{0.0, c.per_read};
    PumpBudget budget = wall.budget(10.0);
    if (!c.budget_clock) budget.now = nullptr;
    const std::uint32_t steps = world.pump(c.dt, c.with_budget ? &budget : nullptr);
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(world.clock.ticks, c.ticks) << c.name;
    // The profile counts steps, not clock ticks, so the multiplier does not show in it.
    EXPECT_EQ(world.tick_profile.ticks, c.steps) << c.name;
  }
}

TEST(WorldPump, BudgetModeClearsTheAccumulator) {
  World world;
  world.clock.set_speed(4);
  world.clock.accumulator = 0.2;
  FakeWallClock wall{0.0, 1.0};
  PumpBudget budget = wall.budget(2.0);
  // The 0.5 s of frame time and the 0.2 s carried over would make many more steps; only the 2 s
  // budget decides. The carried time is dropped so that it cannot fire later as a burst.
  EXPECT_EQ(world.pump(0.5, &budget), 2u);
  EXPECT_EQ(world.clock.accumulator, 0.0);
}

TEST(WorldPump, HaltedWorldRunsNothing) {
  World world;
  world.clock.set_speed(2);
  world.halted = 1;
  world.clock.accumulator = 0.02;
  // Frame time must not pile up during a halt, or leaving it would release all the waiting steps
  // at once.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(world.pump(0.5, nullptr), 0u);
  EXPECT_EQ(world.clock.ticks, 0u);
  EXPECT_DOUBLE_EQ(world.clock.accumulator, 0.02);
  EXPECT_EQ(world.tick_profile.ticks, 0u);
  EXPECT_EQ(world.first_pump, 0);
}

TEST(WorldPump, RolloverThatHaltsEndsThePumpAndDropsTime) {
  World world;
  world.halt_at_week_end = 1;
  world.clock.set_speed(3);  // 8 ticks a step
  world.clock.ticks = 23990;
  EXPECT_EQ(world.pump(0.5, nullptr), 2u);  // 23998, then 24006 rolls the week and halts
  EXPECT_EQ(world.halted, 1);
  EXPECT_EQ(world.week, 1u);
  EXPECT_EQ(world.week_start, 24000u);
  EXPECT_EQ(world.clock.speed, 0);
  // Eight steps were due and two ran. The time for the other six is thrown away instead of being
  // kept for after the halt.
  EXPECT_EQ(world.clock.accumulator, 0.0);
  EXPECT_EQ(world.clock.ticks, 24006u);
  EXPECT_EQ(world.pump(0.5, nullptr), 0u);
}

TEST(WorldPump, RolloverWithoutHaltGoesOn) {
  World world;
  int saves = 0;
  world.autosave_hook = [&saves] { ++saves; };
  world.clock.set_speed(3);
  world.clock.ticks = 23990;
  world.tick_parity = 1;
  // Same start as in the halting case, but all eight steps run: the week turns over in the middle
  // of the pump without costing any.
  EXPECT_EQ(world.pump(0.5, nullptr), 8u);
  EXPECT_EQ(world.week, 1u);
  EXPECT_EQ(world.halted, 0);
  EXPECT_EQ(saves, 1);
  // The parity was reset at the rollover after the second tick; six ticks
  // have toggled it since.
  EXPECT_EQ(world.tick_parity, 0);

  // An outcome stops the halt option from halting.
  World done;
  done.halt_at_week_end = 1;
  done.outcome = 3;
  // Exactly one week length after week start 0, so the rollover is due even though no time passes
  // and no step runs.
  done.clock.ticks = 24000;
  done.pump(0.0, nullptr);
  EXPECT_EQ(done.week, 1u);
  EXPECT_EQ(done.halted, 0);
}

TEST(WorldPump, CatchUpRolloverRunsWhilePaused) {
  World world;
  world.clock.paused = 1;
  world.clock.ticks = 50000;  // two weeks behind
  EXPECT_EQ(world.pump(0.5, nullptr), 0u);
  // One pump rolls both overdue weeks, and the week start moves by whole weeks to 48000, leaving
  // 2000 ticks of the current week already gone.
  EXPECT_EQ(world.week, 2u);
  EXPECT_EQ(world.week_start, 48000u);
  EXPECT_EQ(world.first_pump, 1);

  World no_weeks;
  // A length of 0 turns weeks off. Without that rule the next week would be due at every check.
  no_weeks.week_length = 0;
  no_weeks.clock.ticks = 50000;
  no_weeks.pump(0.5, nullptr);
  EXPECT_EQ(no_weeks.week, 0u);

  // A week start beyond the clock (a damaged save) rolls nothing.
  World ahead;
  // With unsigned counters, clock minus week start would wrap to a huge number and look like many
  // overdue weeks.
  ahead.week_start = 100000;
  ahead.clock.ticks = 10;
  EXPECT_EQ(ahead.pump(0.1, nullptr), 3u);
  EXPECT_EQ(ahead.week, 0u);
}

TEST(WorldPump, ReanchorsEvenWhenNoStepIsDue) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  EXPECT_EQ(world.pump(0.0, nullptr), 0u);
  EXPECT_EQ(world.movement.map, world.city_map());
  EXPECT_EQ(world.orders.bound, &world.orders);
}

TEST(WorldHalt, HaltEntersPlanningOnce) {
  World world;
  world.gangs.resize(3);
  world.clock.set_speed(3);
  world.halt();
  EXPECT_EQ(world.halted, 1);
  EXPECT_EQ(world.clock.speed, 0);
  EXPECT_EQ(world.plan_lists.size(), 3u);
  // The speed is raised by hand so that a second halt doing its work again would show by setting
  // it back to 0.
  world.clock.set_speed(2);
  world.halt();  // already halted: nothing
  EXPECT_EQ(world.clock.speed, 2);
}

TEST(WorldHalt, CommitLeavesPlanning) {
  World world;
  world.commit();  // not halted: nothing
  EXPECT_EQ(world.first_pump, 0);

  test::install_map(world, test::blank_map(1, 1));
  // A fire mark and a report row are planted as leftovers of the old week; the commit has to clear
  // both.
  world.city_map()->cells[3].fire_hit_bits = 2;
  world.orders.report_rows.push_back({.person_id = 7});
  world.halt();
  world.clock.set_speed(2);
  world.commit();
  EXPECT_EQ(world.halted, 0);
  EXPECT_EQ(world.first_pump, 1);
  EXPECT_EQ(world.clock.speed, 2);  // commit does not change the speed
  EXPECT_EQ(world.city_map()->cells[3].fire_hit_bits, 0);
  EXPECT_TRUE(world.orders.report_rows.empty());
  EXPECT_EQ(world.orders.bound, &world.orders);

  // A world loaded with its week planned only musters at commit.
  World loaded;
  loaded.planned_week = 1;
  loaded.halt();
  loaded.commit();
  EXPECT_EQ(loaded.planned_week, 0);
  // The shorter path leaves first_pump at 0, whereas the full commit above sets it to 1.
  EXPECT_EQ(loaded.first_pump, 0);
  EXPECT_EQ(loaded.halted, 0);
}

TEST(WorldStepping, RunTicksLeavesTheClockAlone) {
  World world;
  // One tick short of the week's end: if these ticks moved the clock, the week would roll over at
  // once.
  world.clock.ticks = 23999;
  world.run_ticks(100);
  EXPECT_EQ(world.tick_profile.ticks, 100u);
  EXPECT_EQ(world.clock.ticks, 23999u);
  EXPECT_EQ(world.week, 0u);
  EXPECT_EQ(world.week_start, 0u);
  // Parity flips with every tick, so 100 ticks bring it back to 0 and one more makes it 1.
  EXPECT_EQ(world.tick_parity, 0);
  world.run_ticks(1);
  EXPECT_EQ(world.tick_parity, 1);
}

TEST(WorldStepping, PayTaxDue) {
  struct Case {
    std::int64_t cash, due;
    std::int64_t cash_after, due_after, paid_after;
  };
  // Unlike the rollover's levy, this call accepts part payment: 999 against a due of 1000 leaves 1
  // owing. Cash below zero pays nothing and is not pushed further down.
  const Case cases[] = {
      {999, 1000, 0, 1, 999},
      {5000, 1000, 4000, 0, 1000},
      {-50, 1000, -50, 1000, 0},
      {100, 0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    World world;
    world.week = 4;
    world.gangs.resize(2);
    world.gangs[1].cash = c.cash;
    world.city_hall.tax_due[1] = c.due;
    // True means the call was accepted for this week, not that money moved; the rows with no due
    // or negative cash return it as well.
    EXPECT_TRUE(world.pay_tax_due(1));
    EXPECT_EQ(world.gangs[1].cash, c.cash_after);
    EXPECT_EQ(world.city_hall.tax_due[1], c.due_after);
    EXPECT_EQ(world.city_hall.tax_paid[1], c.paid_after);
    // The week is stored plus one, so week 4 is recorded as 5, and that record makes the second
    // call refuse.
    EXPECT_EQ(world.city_hall.tax_week[1], 5u);
    EXPECT_FALSE(world.pay_tax_due(1));  // once a week
  }
  World world;
  world.gangs.resize(4);
  // The limit is the current number of gangs: index 4 is refused with four gangs, and index 2 once
  // only two are left.
  EXPECT_FALSE(world.pay_tax_due(4));
  world.gangs.resize(2);
  EXPECT_FALSE(world.pay_tax_due(2));
}

}  // namespace
}  // namespace vyr::core
