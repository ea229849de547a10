/*
 * Banks frame time in the accumulator: ticks_due counts the whole steps it holds without removing
 * them, and each call to advance then spends one step and adds its ticks.
 */
#include "core/world/sim_clock.h"

namespace vyr::core {

std::int32_t sim_speed_multiplier(std::int32_t speed) {
  switch (speed) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    case 4: return 10;
    default: return 1;
  }
}

SimClock::SimClock(double rate) : step(rate > 0.0 ? 1.0 / rate : 0.03) {}

std::int32_t SimClock::ticks_due(double dt) {
  // The negated test also turns away a NaN dt, which would otherwise stay in the accumulator.
  if (paused || !(dt > 0.0)) return 0;
  accumulator += dt;
  if (accumulator < step) return 0;
  constexpr std::int32_t kMaxSteps = 8;
  std::int32_t n = 0;
  double left = accumulator;
  while (n < kMaxSteps && left >= step) {
    left -= step;
    ++n;
  }
  // With a 0.03 step, a banked 1.0 s is cut to 0.24.
  if (n == kMaxSteps) accumulator = kMaxSteps * step;
  return n;
}

void SimClock::advance() {
  accumulator -= step;
  if (accumulator < 0.0) accumulator = 0.0;
  ticks += static_cast<std::uint64_t>(sim_speed_multiplier(speed));
}

void SimClock::set_speed(std::int32_t s) { speed = s < 0 ? 0 : (s > 4 ? 4 : s); }

}  // namespace vyr::core
