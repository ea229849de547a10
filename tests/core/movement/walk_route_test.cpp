// Walk routes: kerb picks from hashes of the seed, legs, and the divide.
#include <gtest/gtest.h>

#include "core/movement/band_column.h"
#include "core/movement/city_divide.h"
#include "core/movement/walk_route.h"
#include "tests/support/world/test_city.h"

namespace vyr::test {
namespace {

using core::CityDivide;
using core::WalkRoute;
using Point = WalkRoute::Point;

struct Planner {
  explicit Planner(const TestCity& city) : map(city.map()), divide(map) {}
  WalkRoute route(std::uint32_t seed) const { return WalkRoute(map, divide, seed); }
  core::CellMap map;
  CityDivide divide;
};

// 3 x 3 blocks with the pavement ring of TestCity::grid.
TEST(WalkRoutes, OneSeedGivesOneRouteAnotherOnlyOtherKerbPicks) {
  const Planner p(TestCity::grid(3, 3));
  const Point from{0, 1, 48, 48}, to{10, 13, 48, 48};
  WalkRoute a = p.route(7), b = p.route(7), c = p.route(8);
  ASSERT_TRUE(a.plan(from, to));
  ASSERT_TRUE(b.plan(from, to));
  ASSERT_TRUE(c.plan(from, to));
  EXPECT_EQ(a.waypoints, b.waypoints);
  EXPECT_EQ(a.encode(from), b.encode(from));
  EXPECT_NE(a.waypoints, c.waypoints);
  ASSERT_EQ(a.waypoints.size(), c.waypoints.size());
  for (std::size_t i = 0; i < a.waypoints.size(); ++i) {
    SCOPED_TRACE(i);
    const WalkRoute::Waypoint &u = a.waypoints[i], &v = c.waypoints[i];
    EXPECT_EQ(u.x, v.x);
    EXPECT_EQ(u.y, v.y);
    EXPECT_EQ(u.dx, v.dx);
    EXPECT_EQ(u.dy, v.dy);
    // Sub-positions differ at most within one kerb band of twelve.
    EXPECT_LT(std::abs(u.sub_x - v.sub_x), 12);
    EXPECT_LT(std::abs(u.sub_y - v.sub_y), 12);
  }
  // The encoded walk ends on the goal cell, one cell at a time.
  const std::vector<core::WalkStep> words = a.encode(from);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(core::walk_step_x(words.back()), 10);
  EXPECT_EQ(core::walk_step_y(words.back()), 13);
  std::int32_t x = from.x, y = from.y;
  for (const core::WalkStep s : words) {
    EXPECT_LE(std::abs(core::walk_step_x(s) - x) + std::abs(core::walk_step_y(s) - y), 1);
    x = core::walk_step_x(s);
    y = core::walk_step_y(s);
  }
}

TEST(WalkRoutes, TwoPointsInOneCellGiveOneLShapedLegWithoutChance) {
  const Planner p(TestCity::grid(1, 1));
  WalkRoute r = p.route(3);
  ASSERT_TRUE(r.plan({3, 0, 10, 20}, {3, 0, 80, 60}));
  // The shorter axis (y) first: the corner is walked to first, so it is last.
  ASSERT_EQ(r.waypoints.size(), 2u);
  EXPECT_EQ(r.waypoints[1].sub_x, 10);
  EXPECT_EQ(r.waypoints[1].sub_y, 60);
  EXPECT_EQ(r.waypoints[1].dy, 1);
  EXPECT_EQ(r.waypoints[0].sub_x, 80);
  EXPECT_EQ(r.waypoints[0].dx, 1);
  EXPECT_EQ(r.pick_counter + r.coin_counter, 0u);
  const std::vector<core::WalkStep> words = r.encode({3, 0, 10, 20});
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(core::walk_step_stop(words[0]), 60);
  EXPECT_TRUE(core::walk_step_axis_y(words[0]));
  EXPECT_EQ(core::walk_step_stop(words[1]), 80);
  EXPECT_FALSE(core::walk_step_axis_y(words[1]));
}

TEST(WalkRoutes, KerbPointsKeepToThePavementQuadrants) {
  TestCity city(1, 1);
  city.street(0, 0, 33, 1).street(1, 0, 0, 1).street(2, 0, 1, 3);
  const Planner p(city);
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    WalkRoute r = p.route(seed);
    Point none{0, 0, 90, 90};  // shape 33: no pavement quadrant
    r.kerb_point(none);
    EXPECT_GE(none.sub_x, 42);
    EXPECT_LE(none.sub_x, 53);
    EXPECT_GE(none.sub_y, 42);
    EXPECT_LE(none.sub_y, 53);
    Point west{1, 0, 90, 90};  // shape 0: the western quadrants
    r.kerb_point(west);
    EXPECT_TRUE(west.sub_x >= 18 && west.sub_x <= 29) << west.sub_x;
    EXPECT_TRUE(west.sub_y >= 18 && west.sub_y <= 29) << west.sub_y;
    Point east{2, 0, 10, 10};  // shape 1: the eastern quadrants
    r.kerb_point(east);
    EXPECT_TRUE(east.sub_x >= 66 && east.sub_x <= 77) << east.sub_x;
    Point kept{1, 0, 20, 70};  // already on the pavement
    r.kerb_point(kept);
    EXPECT_EQ(kept, (Point{1, 0, 20, 70}));
  }
}

// Four block columns and six rows; a band from block row 1 to row 2 in
// columns 0, 1 and 3 (kinds 21 and 23), a crossing block of kind 37 in
// column 2.
TestCity divided_city() {
  TestCity city = TestCity::grid(4, 6);
  for (std::int32_t bx : {0, 1, 3}) {
    city.block_kind(bx, 1, 21).block_kind(bx, 2, 23);
    for (std::int32_t y = 5; y < 15; ++y)
      for (std::int32_t x = bx * 5; x < bx * 5 + 5; ++x) city.closed(x, y);
  }
  city.block_kind(2, 1, 37);
  return city;
}

TEST(WalkRoutes, SidesOfTheDivide) {
  const TestCity city = divided_city();
  const core::CellMap map = city.map();
  const CityDivide d(map);
  struct Case {
    std::int32_t x, y;
    int side;
  } cases[] = {
      {10, 5, -1}, {10, 6, 0}, {10, 8, 0}, {10, 9, 1},  // no band: rows 6..8 are 0
      {3, 5, -1},  {3, 13, 0}, {3, 14, 1},              // band of one block row
      {0, 8, 1},   {4, 8, -1}, {2, 8, 0},               // inside the band by column
      {-1, 8, 0},  {20, 8, 0},                          // outside the columns
  };
  for (const Case& c : cases) EXPECT_EQ(d.side_of(c.x, c.y), c.side) << c.x << "," << c.y;
}

TEST(WalkRoutes, ARouteAcrossTheDividePassesTheCrossingCell) {
  const Planner p(divided_city());
  std::int32_t cx = 0, cy = 0;
  WalkRoute r = p.route(5);
  ASSERT_TRUE(r.find_crossing(2, 17, cx, cy));
  EXPECT_EQ(cx, 10);  // the crossing block's west column, east of the start
  EXPECT_EQ(cy, 7);
  ASSERT_TRUE(r.find_crossing(17, 2, cx, cy));
  EXPECT_EQ(cx, 14);  // its east column, west of the start
  ASSERT_TRUE(r.plan({0, 0, 48, 48}, {15, 27, 48, 48}));
  bool through = false;
  for (const auto& w : r.waypoints) through = through || (w.x == 10 && w.y == 7);
  EXPECT_TRUE(through);
}

// Encoding stops one word past the limit however long the walk, and a walk
// that ends below it is written whole; either way the last word written
// carries the stop.
TEST(WalkRoutes, EncodingIsCutOneWordPastTheLimit) {
  const Planner p(TestCity::grid(1, 1));
  WalkRoute r = p.route(1);
  const Point from{0, 0, 48, 48};
  struct Case {
    std::int32_t x, y;
    std::size_t words;
    std::int32_t last_y;  // of the last word, which carries the stop
  } cases[] = {
      {60000, 50000, WalkRoute::kMaxEncodedWords + 1, 40001},  // cut on the way along y
      {40000, 30000, 70000, 30000},                            // whole: along x, then y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    WalkRoute::Waypoint last, turn;
    last.x = c.x;
    last.y = c.y;
    last.dy = 1;
    last.sub_x = 48;
    last.sub_y = 30;
    turn.x = c.x;
    turn.dx = 1;
    turn.sub_x = 48;
    turn.sub_y = 48;
    r.waypoints = {last, turn};
    const std::vector<core::WalkStep> words = r.encode(from);
    ASSERT_EQ(words.size(), c.words);
    EXPECT_EQ(words[0], core::make_walk_step(1, 0));
    EXPECT_EQ(words[30000], core::make_walk_step(30001, 0));
    EXPECT_EQ(words.back(), core::make_walk_step(c.x, c.last_y, 30, true));
  }
}

// The run's band test keeps one column's rows: it must give side_of's answer
// whichever way the cells come, across column changes both ways, in every
// kind of column (a band running down, one whose closing row lies above its
// opening, one without a closing row, a fallback row, none) and past the
// last column.
TEST(WalkRoutes, TheBandTestByColumnIsTheDividesSide) {
  TestCity city = TestCity::grid(5, 6);
  city.block_kind(0, 1, 21).block_kind(0, 3, 23);  // down two block rows
  city.block_kind(1, 4, 22).block_kind(1, 1, 24);  // the closing row above
  city.block_kind(2, 2, 21);                       // no closing row
  city.block_kind(3, 3, 40);                       // a fallback row only
  const core::CellMap map = city.map();
  const CityDivide d(map);
  ASSERT_LT(d.height[1], 0);
  const std::int32_t w = 5 * 5 + 6, h = 6 * 5;
  auto check = [&](core::BandColumn& band, std::int32_t x, std::int32_t y) {
    EXPECT_EQ(band.on_band(d, x, y), d.side_of(x, y) == 0) << x << "," << y;
  };
  core::BandColumn by_rows, by_columns, backwards;
  for (std::int32_t y = -2; y < h + 2; ++y)
    for (std::int32_t x = 0; x < w; ++x) check(by_rows, x, y);
  for (std::int32_t x = 0; x < w; ++x)
    for (std::int32_t y = -2; y < h + 2; ++y) check(by_columns, x, y);
  for (std::int32_t y = h + 1; y >= -2; --y)
    for (std::int32_t x = w - 1; x >= 0; --x) check(backwards, x, y);
}

}  // namespace
}  // namespace vyr::test
