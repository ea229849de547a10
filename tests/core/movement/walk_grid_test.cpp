// The walk grid: walls on cell edges, regions and the breadth-first search.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/movement/walk_route.h"
#include "tests/core/movement/walker_fixture.h"

namespace vyr::test {
namespace {

using core::make_walk_step;

// One pavement row y = 2 across a single block, a prop in cell (2, 2).
struct WallCase {
  std::int32_t sub_x, sub_y;
  std::uint16_t id;
  std::int32_t dx, dy;  // the edge asked for, from (2, 2)
  std::uint8_t halves;
  bool west_joined;  // (1, 2) and (2, 2) in one region
};

TEST(WalkGrid, WallPropsCloseTheHalvesOfTheEdgeTheyStandOn) {
  const WallCase cases[] = {
      {5, 20, 5, -1, 0, 1, true},     // a post on the west edge's northern half
      {5, 48, 5, -1, 0, 3, false},    // in the middle: the whole west edge
      {5, 70, 28, -1, 0, 2, true},    // southern half, another wall id
      {90, 48, 37, 1, 0, 3, true},    // the east edge, seen from this cell
      {48, 5, 5, 0, -1, 3, true},     // the north edge
      {70, 90, 5, 0, 1, 2, true},     // the south edge's eastern half
      {12, 12, 5, -1, 0, 1, true},    // a corner post closes a half of two edges
      {5, 48, 7, -1, 0, 0, true},     // not a wall prop
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "prop " << c.id << " at " << c.sub_x << "," << c.sub_y);
    WalkerWorld w(TestCity(1, 1));
    w.city.streets(0, 2, 4, 2).wall(2, 2, c.sub_x, c.sub_y, c.id);
    w.bind();
    w.movement.rebuild_walk_grid();
    EXPECT_EQ(w.movement.wall_between(2, 2, c.dx, c.dy), c.halves);
    // The neighbour sees the same edge from its side.
    EXPECT_EQ(w.movement.wall_between(2 + c.dx, 2 + c.dy, -c.dx, -c.dy), c.halves);
    EXPECT_EQ(w.movement.region_of(1, 2) == w.movement.region_of(2, 2), c.west_joined);
  }
  WalkerWorld corner(TestCity(1, 1));
  corner.city.streets(0, 2, 4, 2).wall(2, 2, 12, 12);
  corner.bind();
  corner.movement.rebuild_walk_grid();
  EXPECT_EQ(corner.movement.wall_between(2, 2, 0, -1), 1);
}

TEST(WalkGrid, CellsBehindFullWallsAreOtherRegionsAndTheSearchGivesUpAtOnce) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 2, 4, 2).wall(2, 2, 5, 48);
  w.bind();
  w.movement.rebuild_walk_grid();
  EXPECT_EQ(w.movement.region_of(0, 2), 1);
  EXPECT_EQ(w.movement.region_of(1, 2), 1);
  EXPECT_EQ(w.movement.region_of(2, 2), 2);
  EXPECT_EQ(w.movement.region_of(0, 0), 0);
  EXPECT_FALSE(w.movement.connected(0, 2, 4, 2));
  const std::uint32_t stamps = w.movement.stamp_counter;
  EXPECT_TRUE(w.movement.cell_search(0, 2, 4, 2).empty());
  EXPECT_EQ(w.movement.stamp_counter, stamps);  // no search ran
  EXPECT_EQ(w.movement.cell_search(4, 2, 2, 2).size(), 2u);
}

TEST(WalkGrid, TheSearchGoesAroundAClosedWallAndListsTheFirstStepLast) {
  // A 2 x 2 square of pavement; the edge between (0,0) and (1,0) is walled.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 1, 1).wall(1, 0, 5, 48);
  w.bind();
  w.movement.rebuild_walk_grid();
  EXPECT_TRUE(w.movement.connected(0, 0, 1, 0));
  const std::vector<core::WalkStep> path = w.movement.cell_search(0, 0, 1, 0);
  const std::vector<core::WalkStep> expected = {make_walk_step(1, 0), make_walk_step(1, 1), make_walk_step(0, 1)};
  EXPECT_EQ(path, expected);
}

// A full wall on each side of a centre cell in turn: the region labels cut
// the arm behind it off a plus of pavement, and on a square the search goes
// round the wall both ways, in three steps in place of one.
TEST(WalkGrid, AFullWallOnAnySideCutsTheLabelsAndTurnsTheSearchBothWays) {
  struct Side {
    std::int32_t sub_x, sub_y;  // the wall prop in the centre cell (2, 2)
    std::int32_t dx, dy;        // the neighbour behind it
  } sides[] = {{5, 48, -1, 0}, {90, 48, 1, 0}, {48, 5, 0, -1}, {48, 90, 0, 1}};
  for (const Side& c : sides) {
    SCOPED_TRACE(testing::Message() << "side " << c.dx << "," << c.dy);
    const std::int32_t nx = 2 + c.dx, ny = 2 + c.dy;
    WalkerWorld plus(TestCity(1, 1));
    plus.city.streets(2, 1, 2, 3).streets(1, 2, 3, 2).wall(2, 2, c.sub_x, c.sub_y);
    plus.bind();
    plus.movement.rebuild_walk_grid();
    for (const auto& [ax, ay] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) {
      EXPECT_EQ(plus.movement.region_of(ax, ay) == plus.movement.region_of(2, 2), ax != nx || ay != ny)
          << ax << "," << ay;
    }
    WalkerWorld square(TestCity(1, 1));
    square.city.streets(1, 1, 3, 3).wall(2, 2, c.sub_x, c.sub_y);
    square.bind();
    square.movement.rebuild_walk_grid();
    EXPECT_EQ(square.movement.cell_search(2, 2, nx, ny).size(), 3u);
    EXPECT_EQ(square.movement.cell_search(nx, ny, 2, 2).size(), 3u);
  }
}

TEST(WalkGrid, TheStampCounterWrapsOnceAndSearchingGoesOn) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  w.bind();
  w.movement.rebuild_walk_grid();
  ASSERT_EQ(w.movement.cell_search(0, 0, 4, 0).size(), 4u);
  EXPECT_EQ(w.movement.stamp_counter, 1u);
  EXPECT_EQ(w.movement.cell_search(0, 0, 3, 0).size(), 3u);
  EXPECT_EQ(w.movement.stamp_counter, 2u);
  // Left over from old searches: every cell carries the stamp 1.
  std::fill(w.movement.search_stamps.begin(), w.movement.search_stamps.end(), 1u);
  w.movement.stamp_counter = 0xFFFFFFFFu;
  EXPECT_EQ(w.movement.cell_search(0, 0, 4, 0).size(), 4u);
  EXPECT_EQ(w.movement.stamp_counter, 1u);
}

TEST(WalkGrid, ARebuildFollowsTheMapAtOnceAndAllocatesNothingOnceWarm) {
  WalkerWorld w(TestCity::grid(2, 2));
  w.bind();
  w.movement.rebuild_walk_grid();
  const std::uint8_t* first = w.movement.walk_grid.data();
  ASSERT_TRUE(w.movement.grid_walkable(0, 3));
  const std::int32_t before = w.movement.region_of(0, 3);
  w.map.cell_at(0, 3)->kind = 1;  // the pavement cell is built over
  w.movement.rebuild_walk_grid();
  EXPECT_FALSE(w.movement.grid_walkable(0, 3));
  EXPECT_EQ(w.movement.region_of(0, 3), 0);
  w.map.cell_at(0, 3)->kind = 0;
  w.movement.rebuild_walk_grid();
  w.movement.rebuild_walk_grid();
  EXPECT_EQ(w.movement.region_of(0, 3), before);
  EXPECT_EQ(w.movement.walk_grid.data(), first);  // rewritten in place
}

TEST(WalkGrid, BetweenRebuildsTheTickReadsTheMapItself) {
  // A walker on a pavement row; a wall and a building appear after the
  // grid was built.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t p = w.add_person(0, 0, 1);
  w.bind();
  w.movement.tick(w.store, &w.rng, 1);
  ASSERT_EQ(w.movement.grid_built, 1);
  w.map.set_kind(*w.map.cell_at(3, 0), 1);
  core::CellProp post;
  post.sprite = 5;
  post.sub_x = 5;
  post.sub_y = 48;
  w.map.add_prop(*w.map.cell_at(2, 0), post);
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_FALSE(w.movement.cell_walkable(3, 0));
  EXPECT_EQ(w.movement.wall_between(1, 0, 1, 0), 3);
  EXPECT_FALSE(w.movement.connected(0, 0, 2, 0));
  EXPECT_EQ(w.movement.grid_stale, 0);  // the regions asked for a rebuild
  EXPECT_EQ(w.movement.region_of(3, 0), 0);
  w.movement.walk_to(p, 4, 0);
  w.walk_until_done(p);
  EXPECT_FALSE(w.movement.walk_arrived(p));
}

TEST(WalkGrid, ARoutePlannedAcrossAClosedWallIsRefusedAndTheCellSearchTakesOver) {
  // A pavement row with a full wall across it, and a detour one row down.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).streets(0, 1, 4, 1).wall(2, 0, 5, 48);
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  w.movement.walk_to(p, 4, 0);
  const auto& walker = *w.movement.walker_of(p);
  w.movement.rebuild_walk_grid();
  EXPECT_TRUE(w.movement.plan_route(w.at(p), walker, 1).empty());
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(walker.plan_stage, 2);
  w.walk_until_done(p);
  EXPECT_TRUE(w.movement.walk_arrived(p));
}

// A grid city with every kind of street byte the route planner tells
// apart: lanes open to cars only, pavements of one quadrant, shape 54 and
// shapes without quadrants, and closed cells.
TestCity mixed_streets() {
  TestCity city = TestCity::grid(4, 3);
  city.streets(1, 5, 4, 5, 33, 2).streets(5, 6, 5, 9, 0, 3).street(10, 3, 54, 1).street(10, 7, 7, 1);
  city.street(15, 2, 94, 2).closed(5, 12).closed(12, 10).street(0, 11, 3, 1).street(19, 0, 20, 1);
  return city;
}

TEST(WalkGrid, RoutesReadFromTheGridsBytesAreTheRoutesReadFromTheCells) {
  WalkerWorld w(mixed_streets());
  w.bind();
  w.movement.rebuild_walk_grid();
  const core::WalkRoute::Point points[] = {{0, 0, 48, 48},  {19, 14, 20, 70}, {3, 5, 48, 48},  {5, 8, 10, 80},
                                           {10, 3, 48, 48}, {15, 2, 60, 30},  {0, 11, 48, 48}, {12, 10, 48, 48},
                                           {7, 6, 48, 48},  {19, 0, 48, 48},  {10, 12, 90, 5}};
  int planned = 0;
  for (const auto& from : points) {
    for (const auto& to : points) {
      for (const std::uint32_t seed : {1u, 77u}) {
        core::WalkRoute cells(w.map, w.movement.divide, seed), bytes(w.map, w.movement.divide, seed);
        bytes.cell_bytes = w.movement.walk_grid.data();
        const bool ok = cells.plan(from, to);
        ASSERT_EQ(bytes.plan(from, to), ok) << from.x << "," << from.y << " to " << to.x << "," << to.y;
        EXPECT_EQ(bytes.waypoints, cells.waypoints) << from.x << "," << from.y << " to " << to.x << "," << to.y;
        EXPECT_EQ(bytes.coin_counter, cells.coin_counter);
        EXPECT_EQ(bytes.pick_counter, cells.pick_counter);
        planned += ok ? 1 : 0;
      }
    }
  }
  EXPECT_GT(planned, 100);
}

TEST(WalkGrid, APlannerDoesNotReadTheGridPastAChangeItHasNotTaken) {
  WalkerWorld w(TestCity::grid(4, 2));
  w.bind();
  w.movement.rebuild_walk_grid();
  std::vector<core::PatrolPoint> before, after;
  ASSERT_TRUE(w.movement.search_path(3, 0, 0, 48, 20, 15, 0, 48, 20, 1, before));
  // The straight run along row 0 is cut; the change is logged, not taken.
  w.map.set_kind(*w.map.cell_at(7, 0), 3);
  const bool ok = w.movement.search_path(3, 0, 0, 48, 20, 15, 0, 48, 20, 1, after);
  core::WalkRoute live(w.map, w.movement.divide, w.movement.route_seed(3, 1));
  ASSERT_EQ(live.plan({0, 0, 48, 20}, {15, 0, 48, 20}), ok);
  ASSERT_TRUE(ok) << "the route goes round the block";
  ASSERT_EQ(after.size(), live.waypoints.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    const core::WalkRoute::Waypoint& p = live.waypoints[live.waypoints.size() - 1 - i];
    EXPECT_EQ(after[i].x, p.x * 96 + p.sub_x) << i;
    EXPECT_EQ(after[i].y, p.y * 96 + p.sub_y) << i;
  }
  EXPECT_NE(after.size(), before.size()) << "the cut run should change the route";
}

}  // namespace
}  // namespace vyr::test
