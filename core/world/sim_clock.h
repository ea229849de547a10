#pragma once
// The world's fixed-step clock: frame time in, whole simulation steps out.

#include <cstdint>
#include <functional>

namespace vyr::core {

// Game ticks that one simulation step advances at a speed setting
// (0..4 give 1, 2, 4, 8, 10; anything else 1).
std::int32_t sim_speed_multiplier(std::int32_t speed);

class SimClock {
 public:
  // rate in steps per second; a rate of 0 or less gives the 0.03 s step.
  explicit SimClock(double rate);

  // Whole steps now due after dt seconds of real time, 0..8. Surplus time
  // beyond eight steps is dropped so a stalled frame never snowballs.
  std::int32_t ticks_due(double dt);
  // Spends one step: takes it from the accumulator and counts the ticks.
  void advance();
  void set_speed(std::int32_t s);

  double step = 0.03;
  double accumulator = 0.0;
  std::uint64_t ticks = 0;
  std::int32_t speed = 0;
  std::uint8_t paused = 0;
};

// Wall-clock budget for one pump at the top speed.
struct PumpBudget {
  std::function<double()> now;  // monotonic seconds; may be empty
  double budget = 0.0;          // seconds one pump may spend
};

}  // namespace vyr::core
