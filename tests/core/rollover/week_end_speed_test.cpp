// Ticks the default city through its first week, rolls it, and times the
// ticks on either side of the rollover; run by hand (under a profiler).
// It also counts the sites an ambient walker may head for: when none is
// left open, every destination pick draws its full budget of cells and
// then scans the map, which is where the slow ticks go.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "tests/support/world/default_city.h"

namespace vyr::core {
namespace {

int open_sites(const World& w) {
  int n = 0;
  for (const Cell& c : w.city_map()->cells) {
    if (c.is_building_part() && c.has_anchor()) continue;  // parts answer through their anchor
    n += c.kind >= 2 && c.kind <= 11 && !c.is_closed() && !c.is_sealed() && c.state_code == 0 ? 1 : 0;
  }
  return n;
}

double time_ticks(World& w, int n) {
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < n; ++t) {
    w.clock.advance();
    w.run_sim_tick(1);
    w.register_bodies(false);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(WeekEndSpeed, DISABLED_TicksAfterTheRolloverCostWhatTheyDidBefore) {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  w.reanchor_systems();
  w.register_bodies(true);
  const double week = time_ticks(w, 24000);
  const int open_before = open_sites(w);
  w.roll_week();
  const int open_after = open_sites(w);
  w.tick_profile = {};
  const double after = time_ticks(w, 200);
  const TickProfile& p = w.tick_profile;
  std::printf("week %.3f s; open sites %d -> %d; 200 ticks after %.3f s (civ %.3f ord %.3f mov %.3f trf %.3f)\n", week,
              open_before, open_after, after, p.civ, p.ord, p.mov, p.trf);
  EXPECT_GT(open_after, 0);
  EXPECT_LT(after, 200.0 * week / 24000.0 * 10.0);
}

}  // namespace
}  // namespace vyr::core
