// The car screens the walker loop takes from the traffic once a tick.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/movement/traffic_system.h"
#include "tests/support/world/road_city.h"

namespace vyr::test {
namespace {

// A screen answers every ask as the traffic itself does, on the grid and off
// it, whether or not its one-bit answer applies: with no car listed, with
// near flags that cover the grid, and with flags left from a smaller grid
// (the cells past them are answered from the flags' own size).
TEST(CarScreen, AnswersAsTheTrafficInEveryState) {
  struct Case {
    const char* name;
    bool cars;
    std::int32_t grow;  // cells added to the grid's sides after the flags were built
    bool one_bit;       // whether the screen's one-bit answer applies
  };
  const Case cases[] = {
      {"no car listed", false, 0, false},
      {"flags cover the grid", true, 0, true},
      {"flags of a smaller grid", true, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadWorld w(road_grid(3, 3));
    w.build();
    core::TrafficSystem& t = w.traffic;
    ASSERT_TRUE(t.car_positions.empty());
    if (c.cars) {
      // On a street, at a corner, against the east edge and just off the map.
      t.add_car_position(5 * 96 + 48, 40, 1, 0);
      t.add_car_position(140, 150, 0, 1);
      t.add_car_position(t.W * 96 - 10, 300, 0, 1);
      t.add_car_position(-30, 400, 1, 0);
    }
    t.W += c.grow;
    t.H += c.grow;
    const core::CarScreen s = t.car_screen();
    EXPECT_EQ(s.w != 0 && s.h != 0, c.one_bit);
    int at_hits = 0, near_hits = 0;
    for (std::int32_t y = -150; y < (t.H + 1) * 96; y += 11) {
      for (std::int32_t x = -150; x < (t.W + 1) * 96; x += 13) {
        std::int32_t cx = -1, cy = -1, cdx = -9;
        const bool at = t.car_at(x, y, cx, cy);
        at_hits += at ? 1 : 0;
        ASSERT_EQ(t.car_at(s, x, y, cx, cy), at) << x << "," << y;
        const bool near = t.car_near(x, y, 4, cx, cy, cdx);
        near_hits += near ? 1 : 0;
        ASSERT_EQ(t.car_near(s, x, y, 4, cx, cy, cdx), near) << x << "," << y;
        if (x >= 0 && y >= 0) {
          // The same place as cell and sub-position, as the walkers ask.
          ASSERT_EQ(t.car_at(s, x / 96, x % 96, y / 96, y % 96, cx, cy), at) << x << "," << y;
          ASSERT_EQ(t.car_near(s, x / 96, x % 96, y / 96, y % 96, 4, cx, cy, cdx), near) << x << "," << y;
        }
      }
    }
    if (c.cars) {
      // Asks that find a car, not only screened-out ones.
      EXPECT_GT(at_hits, 5);
      EXPECT_GT(near_hits, 5);
    }
  }
}

}  // namespace
}  // namespace vyr::test
