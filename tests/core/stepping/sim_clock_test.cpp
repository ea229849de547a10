#include <gtest/gtest.h>

#include "core/world/sim_clock.h"

namespace vyr::core {
namespace {

constexpr double kRate = 100.0 / 3.0;

TEST(SimClock, StepFromRate) {
  EXPECT_NEAR(SimClock(kRate).step, 0.03, 1e-15);
  EXPECT_DOUBLE_EQ(SimClock(0.0).step, 0.03);
  EXPECT_DOUBLE_EQ(SimClock(-5.0).step, 0.03);
  EXPECT_DOUBLE_EQ(SimClock(50.0).step, 0.02);
}

struct DueCase {
  double start;   // accumulator before the call
  double dt;
  bool paused;
  int due;
  double after;   // accumulator after the call
};

TEST(SimClock, TicksDueTable) {
  const DueCase cases[] = {
      {0.0, 0.5, false, 8, 0.24},     // surplus beyond eight steps dropped
      {0.0, 0.1, false, 3, 0.1},      // counting does not reduce the accumulator
      {0.0, 0.02, false, 0, 0.02},    // less than a step
      {0.02, 0.02, false, 1, 0.04},   // carries across frames
      {0.05, 0.0, false, 0, 0.05},    // no time
      {0.05, -1.0, false, 0, 0.05},   // negative time changes nothing
      {0.05, 0.5, true, 0, 0.05},     // paused changes nothing
      {0.0, 10.0, false, 8, 0.24},    // a long stall
  };
  for (const DueCase& c : cases) {
    SimClock clock(kRate);
    clock.accumulator = c.start;
    clock.paused = c.paused ? 1 : 0;
    EXPECT_EQ(clock.ticks_due(c.dt), c.due) << "dt " << c.dt << " start " << c.start;
    EXPECT_NEAR(clock.accumulator, c.after, 1e-12) << "dt " << c.dt << " start " << c.start;
  }
}

TEST(SimClock, AdvanceSpendsStepsAndCountsTicks) {
  SimClock clock(kRate);
  ASSERT_EQ(clock.ticks_due(0.5), 8);
  for (int i = 0; i < 8; ++i) clock.advance();
  EXPECT_NEAR(clock.accumulator, 0.0, 1e-12);
  EXPECT_EQ(clock.ticks, 8u);
  clock.advance();  // floored at 0
  EXPECT_EQ(clock.accumulator, 0.0);

  SimClock carry(kRate);
  ASSERT_EQ(carry.ticks_due(0.1), 3);
  for (int i = 0; i < 3; ++i) carry.advance();
  EXPECT_NEAR(carry.accumulator, 0.01, 1e-9);
  EXPECT_EQ(carry.ticks_due(0.02), 1);  // the carried 0.01 makes the next step due
}

TEST(SimClock, SpeedClampAndMultiplier) {
  const std::pair<int, int> speeds[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {9, 4}};
  for (auto [in, out] : speeds) {
    SimClock clock(kRate);
    clock.set_speed(in);
    EXPECT_EQ(clock.speed, out) << in;
  }
  const std::pair<int, int> multipliers[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 10}, {5, 1}, {7, 1}, {-1, 1}};
  for (auto [speed, m] : multipliers) EXPECT_EQ(sim_speed_multiplier(speed), m) << speed;

  SimClock clock(kRate);
  clock.speed = 7;  // stored by other means
  clock.advance();
  EXPECT_EQ(clock.ticks, 1u);
  clock.speed = 4;
  clock.advance();
  EXPECT_EQ(clock.ticks, 11u);
}

}  // namespace
}  // namespace vyr::core
