// A walker's diagonal step inside his cell, with and without traffic bound.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/movement/traffic_system.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::MovementSystem;
using core::ScriptedRng;

// Only the x axis stops short at a diagonal step's stop; the y axis may run
// past it, and once both have reached it he stands on it on both. A step
// that stays in its halves and one that crosses a half end alike.
TEST(WalkerSteps, ADiagonalStepInsideTheCellEndsOnItsStopOnBothAxes) {
  struct Case {
    std::int32_t dx, dy;
    std::uint8_t from_x, from_y;
    std::int32_t stop;
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;  // the place after each call until the step ends
  } cases[] = {
      {1, 1, 50, 52, 70, {{56, 58}, {62, 64}, {68, 70}, {70, 70}}},
      {1, 1, 50, 60, 70, {{56, 66}, {62, 72}, {68, 78}, {70, 70}}},
      {-1, 1, 90, 50, 70, {{84, 56}, {78, 62}, {72, 68}, {70, 70}}},
      {1, -1, 50, 90, 70, {{56, 84}, {62, 78}, {68, 72}, {70, 70}}},
      {-1, -1, 40, 44, 20, {{34, 38}, {28, 32}, {22, 26}, {20, 20}}},
      {1, 1, 40, 44, 60, {{46, 50}, {52, 56}, {58, 62}, {60, 60}}},
  };
  for (const bool with_traffic : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "traffic " << with_traffic << " from " << int{c.from_x} << ","
                                      << int{c.from_y} << " step " << c.dx << "," << c.dy);
      WalkerWorld w(TestCity(1, 1));
      w.city.streets(0, 0, 4, 0);
      const std::size_t p = w.add_person(2, 0);
      w.bind();
      core::TrafficSystem traffic;
      if (with_traffic) {
        traffic.map = &w.map;
        traffic.rebuild_lanes();
        w.movement.traffic = &traffic;
      }
      w.store.set_place(w.at(p), 2, 0, c.from_x, c.from_y);
      w.movement.walk_to(p, 4, 0);
      MovementSystem::Walker& walker = *w.movement.walker_of(p);
      walker.mode = 1;
      walker.step_dx = c.dx;
      walker.step_dy = c.dy;
      walker.step_x = 2;
      walker.step_y = 0;
      walker.step_stop = static_cast<std::uint8_t>(c.stop + 1);
      // A pace of six a call, never changed by the generator.
      ScriptedRng g(std::vector<std::uint32_t>(1000, 1));
      for (const auto& [want_x, want_y] : c.seen) {
        EXPECT_EQ(walker.mode, 1);
        w.movement.tick(w.store, &g, 3);
        EXPECT_EQ(w.at(p).sub_x, want_x);
        EXPECT_EQ(w.at(p).sub_y, want_y);
        EXPECT_EQ(w.at(p).x, 2);
        EXPECT_EQ(w.at(p).y, 0);
        EXPECT_EQ(w.store.places[p], core::EntityStore::place_word(w.at(p)));
      }
      EXPECT_EQ(walker.mode, 0);
    }
  }
}

}  // namespace
}  // namespace vyr::test
