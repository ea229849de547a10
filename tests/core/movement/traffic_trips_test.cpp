// Trips and road routes: targets, kerbs, destinations, the route builder's
// modes and the road-point functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/movement/driving_system.h"
#include "core/movement/traffic_route.h"
#include "core/movement/traffic_system.h"
#include "tests/support/world/road_city.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::RoadPoint;
using core::TrafficRoute;
using core::TrafficSystem;

RoadPoint point(std::int32_t x, std::int32_t y, std::uint8_t sx = 48, std::uint8_t sy = 48) {
  RoadPoint p;
  p.x = x;
  p.y = y;
  p.sub_x = sx;
  p.sub_y = sy;
  return p;
}

// A search from a car's place on the road to `to`, started on the road's
// own heading: its result, passes, expansions and start heading, then
// every waypoint, in one list; the waypoints themselves where asked for.
std::vector<std::int64_t> search_answer(RoadWorld& w, const RoadPoint& from, const RoadPoint& to,
                                        std::vector<TrafficRoute::Waypoint>* waypoints = nullptr) {
  RoadPoint start = from;
  std::int32_t dx = 0, dy = 0;
  TrafficRoute::road_direction(w.map.cell_at(static_cast<std::uint32_t>(from.x), static_cast<std::uint32_t>(from.y)),
                               0, start, dx, dy);
  TrafficRoute route(w.map, w.traffic.divide);
  std::vector<TrafficRoute::Waypoint> out;
  std::vector<std::int64_t> got{route.search(start, to, dx, dy, out), route.passes,
                                static_cast<std::int64_t>(route.expansions), dx, dy};
  for (const TrafficRoute::Waypoint& p : out) got.insert(got.end(), {p.x, p.y, p.sub_x, p.sub_y, p.dx, p.dy});
  if (waypoints != nullptr) *waypoints = std::move(out);
  return got;
}

// A divide band in block row 3 of every column (kinds 21, closed by 23 in
// row 4): side -1 above y 16, +1 below y 23.
TestCity banded(std::uint32_t w, std::uint32_t h) {
  TestCity city(w, h);
  for (std::uint32_t bx = 0; bx < w; ++bx) {
    city.block_kind(static_cast<std::int32_t>(bx), 3, 21);
    city.block_kind(static_cast<std::int32_t>(bx), 4, 23);
  }
  return city;
}

TEST(TrafficTrips, PlansLeadAlongRoadsToAnotherCell) {
  RoadWorld w(road_grid(10, 10));
  const std::size_t i = w.add_car(24, 12);
  w.build();
  TrafficSystem::Car& car = *w.car_of(i);
  int planned = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    core::DefaultRng rng(seed);
    car.route.clear();
    if (!w.traffic.plan_trip(car, car.x, car.y, car.dir_dx, car.dir_dy, rng)) continue;
    ++planned;
    // The destination or, arriving on the opposite lane, the cell beside it.
    EXPECT_FALSE(car.dest_x == car.x && car.dest_y == car.y);
    EXPECT_TRUE(core::road_cell(w.map.cell_at(static_cast<std::uint16_t>(car.dest_x), static_cast<std::uint16_t>(car.dest_y))));
    EXPECT_FALSE(car.route.empty());
    for (const std::uint64_t s : car.route) {
      const std::int32_t nx = core::route_step_x(s) + core::route_step_dx(s);
      const std::int32_t ny = core::route_step_y(s) + core::route_step_dy(s);
      EXPECT_TRUE(core::road_cell(w.map.cell_at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny))));
    }
  }
  EXPECT_GT(planned, 30);
  EXPECT_EQ(w.traffic.plans_made, planned);
  std::vector<std::uint32_t> dests;
  w.traffic.route_destinations(dests);
  ASSERT_EQ(dests.size(), car.route.empty() ? 0u : 1u);
  if (!dests.empty()) {
    EXPECT_EQ(dests[0], static_cast<std::uint32_t>(car.dest_y) << 16 | static_cast<std::uint32_t>(car.dest_x));
  }
}

TEST(TrafficTrips, TheRoadFollowerStaysOnRoadsAndEndsAtTheGoal) {
  RoadWorld w(road_grid(10, 10));
  w.build();
  struct Case {
    RoadPoint from, to;
    std::int32_t dx, dy;
  };
  const Case cases[] = {{point(24, 12), point(41, 35), 0, 1},
                        {point(40, 33), point(9, 8), 0, -1},
                        {point(12, 20), point(33, 44), 1, 0},
                        {point(30, 44), point(6, 29), -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    TrafficRoute route(w.map, w.traffic.divide);
    RoadPoint to = c.to;
    std::vector<TrafficRoute::Waypoint> out;
    ASSERT_TRUE(route.expand(c.from, to, 7, c.dx, c.dy, out));
    EXPECT_EQ(route.mode, 5);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().tag, 7) << "the caller's tag on the last waypoint";
    EXPECT_LE(std::abs(to.x - c.to.x) + std::abs(to.y - c.to.y), 1) << "at the goal or beside it";
    std::vector<std::uint32_t> cells;
    TrafficRoute::straight_path(c.from.x, c.from.y, out, cells);
    EXPECT_EQ(cells.back(), static_cast<std::uint32_t>(to.y) << 16 | static_cast<std::uint32_t>(to.x));
    for (const std::uint32_t p : cells) {
      const core::Cell* cell = w.map.cell_at(p & 0xFFFF, p >> 16);
      EXPECT_TRUE(cell != nullptr && cell->kind == 0 && (cell->road_flags & 2) != 0) << (p & 0xFFFF) << "," << (p >> 16);
    }
  }
}

TEST(TrafficTrips, TheFollowerAnswersAsItsFullWalkWhenALegCanOnlyRepeat) {
  // Streets cut by buildings: legs that end blocked with no turn left.
  TestCity city = road_grid(8, 8);
  for (const auto& [x, y] : {std::pair{12, 4}, std::pair{4, 17}, std::pair{22, 9}, std::pair{27, 24}, std::pair{9, 32},
                             std::pair{30, 12}, std::pair{35, 37}, std::pair{17, 29}}) {
    city.building(x, y);
  }
  RoadWorld w(city);
  w.build();
  std::vector<RoadPoint> ends;
  for (std::int32_t y = 0; y < 40; y += 3) {
    for (std::int32_t x = 0; x < 40; ++x) {
      const core::Cell* c = w.map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (core::road_cell(c) && (x + y) % 4 == 0) ends.push_back(point(x, y, 24 + 48 * (x & 1), 24 + 48 * (y & 1)));
    }
  }
  const std::int32_t headings[][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  int capped = 0, circled = 0, arrived = 0;
  for (std::size_t i = 0; i < ends.size(); i += 2) {
    for (std::size_t j = 1; j < ends.size(); j += 5) {
      for (const auto& hd : headings) {
        RoadPoint to_quick = ends[j], to_full = ends[j];
        TrafficRoute quick(w.map, w.traffic.divide), full(w.map, w.traffic.divide);
        full.skip_repeated_legs = false;
        // Every other start comes after a tag-0 waypoint, which the follower may keep heading along.
        std::vector<TrafficRoute::Waypoint> out_quick(i / 2 % 2), out_full(i / 2 % 2);
        const bool a = quick.follow_roads(ends[i], to_quick, 5, hd[0], hd[1], out_quick);
        const bool b = full.follow_roads(ends[i], to_full, 5, hd[0], hd[1], out_full);
        SCOPED_TRACE(testing::Message() << ends[i].x << "," << ends[i].y << " -> " << ends[j].x << "," << ends[j].y
                                        << " heading " << hd[0] << "," << hd[1]);
        ASSERT_EQ(a, b);
        ASSERT_EQ(quick.follower_steps, full.follower_steps);
        ASSERT_EQ(quick.follower_result, full.follower_result);
        ASSERT_EQ(out_quick.size(), out_full.size());
        for (std::size_t k = 0; k < out_full.size(); ++k) {
          const TrafficRoute::Waypoint &p = out_quick[k], &q = out_full[k];
          ASSERT_TRUE(p.tag == q.tag && p.x == q.x && p.y == q.y && p.sub_x == q.sub_x && p.sub_y == q.sub_y &&
                      p.dx == q.dx && p.dy == q.dy)
              << "waypoint " << k;
        }
        ASSERT_TRUE(to_quick.x == to_full.x && to_quick.y == to_full.y && to_quick.sub_x == to_full.sub_x &&
                    to_quick.sub_y == to_full.sub_y);
        capped += full.follower_steps == TrafficRoute::kMaxFollowCells;
        circled += full.follower_steps == TrafficRoute::kMaxFollowCells && out_full.size() > 8;
        arrived += b;
      }
    }
  }
  EXPECT_GT(capped, 20) << "the fixture must run legs up to the cap";
  EXPECT_GT(circled, 5) << "and walks that go round in circles, turning, up to it";
  EXPECT_GT(arrived, 20);
}

TEST(TrafficTrips, ADestinationInTheCarsColumnIsNeverAccepted) {
  // Buildings down x = 6 with their kerbs on the northbound lane x = 5; the
  // car stands on that lane too, so every lane cell found lies in its column.
  TestCity city(6, 6);
  city.streets(5, 0, 5, 29, 1, 3);
  for (std::int32_t y = 13; y <= 24; ++y) {
    city.building(6, y);
    city.cell(6, y).level = 255;
  }
  RoadWorld w(city);
  const std::size_t i = w.add_car(5, 3);
  w.build();
  TrafficSystem::Car& car = *w.car_of(i);
  car.dest_x = 1;
  car.dest_y = 2;
  core::DefaultRng rng(8);
  EXPECT_FALSE(w.traffic.plan_trip(car, car.x, car.y, 0, -1, rng));
  EXPECT_TRUE(car.route.empty());
  EXPECT_EQ(car.dest_x, 1);
  EXPECT_EQ(car.dest_y, 2);
  EXPECT_EQ(w.traffic.plans_made, 0);
}

TEST(TrafficTrips, TargetThresholdsDecideWhenTheDrawingStops) {
  struct Case {
    std::uint8_t level;
    std::uint32_t early;  // the draw that may end the loop at the first target
    std::size_t draws;
  };
  // r = 2: threshold 140. At level 100 a hundred targets are drawn; at 200 a
  // low draw stops at the first, a high one goes on.
  const Case cases[] = {{100, 0, 1 + 100 * 4}, {200, 0, 1 + 4 + 1}, {200, 250, 1 + 4 + 1 + 99 * 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.level) << " " << c.early);
    RoadWorld w(road_grid(4, 4));
    w.city.cell(6, 6).level = c.level;
    w.build();
    std::vector<std::uint32_t> draws = {2};
    // Target (6, 6): x and y draws of 1, kerb side 0 (west), offset 0.
    for (int k = 0; k < (c.level == 100 ? 100 : 1); ++k) draws.insert(draws.end(), {1, 1, 0, 0});
    if (c.level != 100) draws.push_back(c.early);
    core::ScriptedRng rng(draws);
    std::int32_t tx = 0, ty = 0;
    ASSERT_TRUE(w.traffic.pick_trip_target(-1, -1, rng, tx, ty));
    EXPECT_EQ(tx, 6);
    EXPECT_EQ(ty, 6);
    EXPECT_EQ(rng.draws(), c.draws);
  }
}

TEST(TrafficTrips, TargetsThatCanNeverBeTakenEndThePlanInsteadOfHanging) {
  // Only a building within 10 cells of the car.
  {
    RoadWorld w(TestCity(8, 8));
    w.city.building(22, 22).street(21, 22, 1, 3);
    const std::size_t i = w.add_car(21, 20);
    w.city.street(21, 20, 1, 3);
    w.build();
    core::DefaultRng inner(3);
    core::CountingRng rng(inner);
    std::int32_t tx = 0, ty = 0;
    EXPECT_FALSE(w.traffic.pick_trip_target(20, 20, rng, tx, ty));
    EXPECT_LT(rng.draws(), 1000000u);
    TrafficSystem::Car& car = *w.car_of(i);
    EXPECT_FALSE(w.traffic.plan_trip(car, car.x, car.y, 0, -1, rng));
    EXPECT_TRUE(car.route.empty());
  }
  // Only a building across the divide, and r = 0 does not allow crossing:
  // the one-off check applies the side rule and fails at once.
  {
    RoadWorld w(banded(8, 8));
    w.city.building(32, 32).street(31, 32, 1, 3);
    w.build();
    ASSERT_EQ(w.traffic.divide.side_of(30, 5), -1);
    ASSERT_EQ(w.traffic.divide.side_of(32, 32), 1);
    core::ScriptedRng zeros;
    std::int32_t tx = 0, ty = 0;
    EXPECT_FALSE(w.traffic.pick_trip_target(30, 5, zeros, tx, ty));
    EXPECT_EQ(zeros.draws(), 1u + 2u * 65536u);
  }
}

TEST(TrafficTrips, FeasibilityLooksForAnyDestinationThatCouldBeAccepted) {
  RoadWorld w(road_grid(6, 6));
  w.build();
  EXPECT_TRUE(w.traffic.trip_target_feasible(12, 12, 4, 0, [](int, int) { return false; }));
  EXPECT_FALSE(w.traffic.trip_target_feasible(12, 12, 4, 0, [](int, int) { return true; }));
  EXPECT_FALSE(w.traffic.trip_target_feasible(12, 12, 4, 0, {}));
}

TEST(TrafficTrips, NearestLaneCellSpiralsToAFreeLaneWithAStreetAcross) {
  RoadWorld w(road_grid(6, 6));
  w.build();
  std::int32_t x = 0, y = 0, lx = 0, ly = 0;
  // From the building (11, 11) heading east: (12, 11) is a building, then
  // the spiral turns south to (12, 12), west to (11, 12), (10, 12)...
  ASSERT_TRUE(w.map.nearest_lane_cell(11, 11, 1, 0, {}, x, y, lx, ly));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 12);
  EXPECT_EQ(lx, x);
  EXPECT_EQ(ly, y);
  // With (10, 12) blocked the spiral goes on.
  ASSERT_TRUE(w.map.nearest_lane_cell(11, 11, 1, 0, {10u | 12u << 16}, x, y, lx, ly));
  EXPECT_FALSE(x == 10 && y == 12);
  // Inside the margin nothing qualifies.
  RoadWorld small(road_grid(2, 2));
  small.build();
  EXPECT_FALSE(small.map.nearest_lane_cell(4, 4, 1, 0, {}, x, y, lx, ly));
  EXPECT_FALSE(w.map.nearest_lane_cell_if(11, 11, 1, 0, {}, x, y, lx, ly));
}

// A hold probe that answers a fixed list of held ids (an id names the
// entity one below it).
class FixedHolds final : public core::ICarHoldProbe {
 public:
  int holder_of(int) const override { return -1; }
  void held_car_cells(std::vector<std::uint32_t>&) const override {}
  void held_car_ids(std::vector<std::uint32_t>& out) const override { out.insert(out.end(), ids.begin(), ids.end()); }
  std::vector<std::uint32_t> ids;
};

// The standing list leaves out the held cars and the traffic's moving ones
// for one call only: a car let go of, or a list asked of a larger store
// between two, is listed again.
TEST(TrafficTrips, StandingVehiclesLeaveOutOnlyTheCarsHeldOrMovingAtTheCall) {
  RoadWorld w(road_grid(10, 10));
  const std::size_t held = w.add_car(24, 12);
  const std::size_t moving = w.add_car(12, 24);
  const std::size_t parked = w.add_car(30, 12);
  w.build();
  FixedHolds holds;
  w.traffic.hold_probe = &holds;
  auto listed = [&](RoadWorld& world, std::size_t i) {
    std::vector<std::uint32_t> standing;
    world.traffic.standing_vehicle_cells(world.store, standing);
    const core::Entity& e = world.at(i);
    const std::uint32_t cell = static_cast<std::uint32_t>(e.y) << 16 | e.x;
    return std::count(standing.begin(), standing.end(), cell) == 1;
  };
  for (TrafficSystem::Car& car : w.traffic.cars) car.parked = car.entity == moving ? 0 : 1;
  ASSERT_TRUE(w.car_of(moving)->moving());
  holds.ids = {static_cast<std::uint32_t>(held + 1)};
  EXPECT_FALSE(listed(w, held)) << "held";
  EXPECT_FALSE(listed(w, moving)) << "moving";
  EXPECT_TRUE(listed(w, parked)) << "parked";

  // A larger store in between, none of its cars held or moving.
  RoadWorld big(road_grid(10, 10));
  for (std::uint16_t x = 5; x < 45; x += 5) big.add_car(x, 12);
  const std::size_t last = big.add_car(12, 24);
  big.build();
  for (TrafficSystem::Car& car : big.traffic.cars) car.parked = 1;
  EXPECT_TRUE(listed(big, held)) << "another store's car at the held index";
  EXPECT_TRUE(listed(big, last));

  holds.ids.clear();
  w.car_of(moving)->parked = 1;
  EXPECT_TRUE(listed(w, held)) << "let go";
  EXPECT_TRUE(listed(w, moving)) << "parked since";
}

TEST(TrafficRoutes, KerbSpotsMoveOffAJunctionOntoAOneWayNeighbour) {
  struct Case {
    bool east_lane, north_lane;
    std::vector<std::uint32_t> draws;
    std::int32_t x, y;
    std::uint8_t sub_x, sub_y;
  };
  const Case cases[] = {
      {true, false, {1, 0, 0, 0}, 8, 7, 24, 24},    // east first
      {false, true, {1, 0, 0, 0}, 7, 6, 24, 24},    // t even: east, then north
      {false, false, {1, 0, 0, 0}, 7, 7, 24, 72},   // no neighbour: the drawn spot stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TestCity city(3, 3);
    city.street(7, 7, 20, 3);
    if (c.east_lane) city.street(8, 7, 3, 3);
    if (c.north_lane) city.street(7, 6, 11, 3);
    const core::CellMap map = city.map();
    core::ScriptedRng rng(c.draws);
    RoadPoint kerb = point(7, 7);
    TrafficRoute::pick_kerb_spot(map, kerb, rng);
    EXPECT_EQ(kerb.x, c.x);
    EXPECT_EQ(kerb.y, c.y);
    EXPECT_EQ(kerb.sub_x, c.sub_x);
    EXPECT_EQ(kerb.sub_y, c.sub_y);
  }
}

TEST(TrafficRoutes, TurnAndRoadDirections) {
  TestCity city(1, 1);
  city.street(1, 1, 10, 3).street(2, 1, 11, 3).street(3, 1, 0, 3);
  const core::CellMap map = city.map();
  struct Turn {
    std::int32_t facing;
    const core::Cell* cell;
    std::vector<std::uint32_t> draws;
    std::int32_t dx, dy;
  };
  const Turn turns[] = {{2, map.cell_at(1, 1), {}, 1, 0},  {2, map.cell_at(2, 1), {}, -1, 0},
                        {2, nullptr, {1, 0}, -1, 0},      {2, nullptr, {0, 1}, 0, 1},
                        {8, nullptr, {}, 0, 1},           {12, map.cell_at(1, 1), {}, -1, 0}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.facing);
    core::ScriptedRng rng(t.draws);
    std::int32_t dx = 9, dy = 9;
    TrafficRoute::turn_direction(t.facing, t.cell, rng, dx, dy);
    EXPECT_EQ(dx, t.dx);
    EXPECT_EQ(dy, t.dy);
    EXPECT_EQ(rng.draws(), t.draws.size());
  }

  RoadPoint p = point(3, 1, 30, 30);
  std::int32_t dx = 0, dy = 0;
  TrafficRoute::road_direction(map.cell_at(3, 1), 4, p, dx, dy);
  EXPECT_EQ(dy, 1);
  EXPECT_EQ(p.sub_x, 72);
  p = point(0, 0, 30, 30);
  TrafficRoute::road_direction(nullptr, 4, p, dx, dy);
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(p.sub_y, 24);
  EXPECT_EQ(p.sub_x, 30);
  p = point(0, 0, 30, 60);
  TrafficRoute::road_direction(nullptr, 3, p, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(p.sub_x, 24);
  EXPECT_EQ(p.sub_y, 72);
}

TEST(TrafficRoutes, CrossingsLieOnAnAvenueInTheBandsFirstRow) {
  struct Case {
    std::vector<std::int32_t> avenues;
    RoadPoint from, to;
    bool found;
    std::int32_t x;
  };
  const Case cases[] = {
      {{2}, point(7, 5), point(30, 35), true, 11},      // from the north: the southbound side
      {{2}, point(30, 35), point(7, 5), true, 13},      // from the south: the northbound side
      {{2}, point(10, 5), point(30, 35), true, 10},     // already on the leaving lane
      {{2}, point(7, 5), point(10, 35), true, 10},      // the goal in the column, on its arriving lane
      {{2}, point(7, 5), point(13, 35), true, 11},      // on the other lane
      {{1, 5}, point(17, 5), point(33, 35), true, 26},  // the east avenue is the shorter detour
      {{}, point(7, 5), point(30, 35), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x);
    RoadWorld w(banded(8, 8));
    w.build();
    for (std::size_t k = 0; k < c.avenues.size(); ++k) w.map.map_values[k] = c.avenues[k];
    TrafficRoute route(w.map, w.traffic.divide);
    RoadPoint x;
    EXPECT_EQ(route.pick_crossing(c.from, c.to, x), c.found);
    if (!c.found) {
      RoadPoint to = c.to;
      std::vector<TrafficRoute::Waypoint> out;
      EXPECT_FALSE(route.expand(c.from, to, 0, 0, 1, out));
      EXPECT_EQ(route.mode, 3);
      continue;
    }
    EXPECT_EQ(x.x, c.x);
    EXPECT_EQ(x.y, 17);
  }
}

TEST(TrafficRoutes, ASearchArrivesBesideTheGoalOnTheOppositeLane) {
  TestCity city(4, 4);
  city.streets(9, 0, 9, 19, 0, 3).streets(10, 0, 10, 19, 1, 3);
  RoadWorld w(city);
  w.build();
  TrafficRoute route(w.map, w.traffic.divide);
  RoadPoint to = point(10, 12, 24, 72);
  std::vector<TrafficRoute::Waypoint> out;
  ASSERT_TRUE(route.expand(point(9, 2, 72, 30), to, 0, 0, 1, out));
  EXPECT_EQ(route.mode, 4);
  EXPECT_EQ(route.found, 1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x, 9);
  EXPECT_EQ(out[0].y, 12);
  EXPECT_EQ(out[0].dy, 1);
  EXPECT_EQ(to.x, 9) << "the goal moves to the arrival";
  EXPECT_EQ(to.sub_x, 72);
  EXPECT_EQ(to.sub_y, 24);

  // The same point: nothing to do.
  std::vector<TrafficRoute::Waypoint> none;
  RoadPoint same = point(9, 2, 72, 30);
  EXPECT_TRUE(route.expand(point(9, 2, 72, 30), same, 0, 0, 1, none));
  EXPECT_EQ(route.mode, 1);
  EXPECT_TRUE(none.empty());
}

// Routes between many lane cells of a banded grid with an avenue column and
// row, the search box clipped by every map edge: every waypoint and every
// count of every mode goes into one hash, so a faster search or follower
// that changes one route or tie-break moves it.
TEST(TrafficRoutes, RoutesAcrossABandedGridStayAsPinned) {
  TestCity city = road_grid(10, 10);
  for (std::int32_t bx = 0; bx < 10; ++bx) {
    if (bx == 6) continue;  // no band here: the divide falls back to row 0
    city.block_kind(bx, 4, 21);
    city.block_kind(bx, 5, 23);
  }
  RoadWorld w(city);
  w.build();
  w.map.map_values[0] = 3;
  w.map.map_values[4] = 7;
  w.map.river_band_top = 20;
  w.map.river_band_bottom = 29;
  w.traffic.rebuild(w.store, w.map);
  std::vector<RoadPoint> lanes;
  for (std::int32_t y = 0; y < 50; ++y) {
    for (std::int32_t x = 0; x < 50; ++x) {
      const core::Cell* c = w.map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c->kind == 0 && c->shape <= 3) lanes.push_back(point(x, y, c->shape == 0 ? 72 : 24, c->shape == 3 ? 24 : 72));
    }
  }
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
  std::uint32_t state = 7;
  auto draw = [&] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % lanes.size();
  };
  std::int32_t modes[6] = {};
  for (int k = 0; k < 300; ++k) {
    const RoadPoint from = lanes[draw()];
    RoadPoint to = lanes[draw()];
    std::int32_t dx = 0, dy = 0;
    RoadPoint start = from;
    TrafficRoute::road_direction(w.map.cell_at(static_cast<std::uint32_t>(from.x), static_cast<std::uint32_t>(from.y)),
                                 0, start, dx, dy);
    TrafficRoute route(w.map, w.traffic.divide);
    std::vector<TrafficRoute::Waypoint> out;
    const RoadPoint goal = to;
    mix(route.expand(start, to, 1, dx, dy, out));
    ++modes[route.mode];
    std::int32_t sdx = dx, sdy = dy;
    TrafficRoute direct(w.map, w.traffic.divide);
    mix(direct.search(start, goal, sdx, sdy, out));
    for (const std::int64_t v : {std::int64_t{route.mode}, std::int64_t{route.found}, std::int64_t{route.passes},
                                 static_cast<std::int64_t>(route.expansions), std::int64_t{route.follower_steps},
                                 std::int64_t{to.x}, std::int64_t{to.y}, std::int64_t{to.sub_x}, std::int64_t{to.sub_y},
                                 std::int64_t{direct.found}, std::int64_t{direct.passes},
                                 static_cast<std::int64_t>(direct.expansions), std::int64_t{sdx}, std::int64_t{sdy}}) {
      mix(v);
    }
    for (const TrafficRoute::Waypoint& p : out) {
      for (const std::int64_t v : {std::int64_t{p.tag}, std::int64_t{p.x}, std::int64_t{p.y}, std::int64_t{p.sub_x},
                                   std::int64_t{p.sub_y}, std::int64_t{p.dx}, std::int64_t{p.dy}}) {
        mix(v);
      }
    }
  }
  // Every mode that routes is taken often enough to count.
  EXPECT_GT(modes[2], 20);
  EXPECT_GT(modes[4], 20);
  EXPECT_GT(modes[5], 20);
  EXPECT_EQ(h, 0xf7d4414bcea49be5u) << std::hex << h;
}

TEST(TrafficRoutes, StraightPathsWalkTheArrivalAxisLast) {
  TrafficRoute::Waypoint vertical;
  vertical.x = 2;
  vertical.y = 3;
  vertical.dy = 1;
  TrafficRoute::Waypoint horizontal = vertical;
  horizontal.dx = 1;
  horizontal.dy = 0;
  auto cell = [](std::uint32_t x, std::uint32_t y) { return y << 16 | x; };
  std::vector<std::uint32_t> cells;
  TrafficRoute::straight_path(0, 0, {vertical}, cells);
  EXPECT_EQ(cells, (std::vector<std::uint32_t>{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(1, 3), cell(2, 3)}));
  TrafficRoute::straight_path(0, 0, {horizontal}, cells);
  EXPECT_EQ(cells, (std::vector<std::uint32_t>{cell(0, 0), cell(1, 0), cell(2, 0), cell(2, 1), cell(2, 2), cell(2, 3)}));
}

// The searches of one thread share their visit counts, told apart by a
// stamp per pass that runs out after about a thousand passes and starts
// again over the words the last ones left. Searches over a whole map and
// over a corner of it, taken in turn well past that, keep their first
// answers.
TEST(TrafficRoutes, SearchesTakenInTurnKeepTheirAnswersPastTheVisitStampsRunningOut) {
  TestCity city = road_grid(10, 10);
  for (std::int32_t bx = 0; bx < 10; ++bx) city.block_kind(bx, 4, 21).block_kind(bx, 5, 23);
  RoadWorld w(city);
  w.build();
  std::vector<RoadPoint> lanes;
  for (std::int32_t y = 0; y < 50; ++y) {
    for (std::int32_t x = 0; x < 50; ++x) {
      const core::Cell* c = w.map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c->kind == 0 && c->shape <= 3) lanes.push_back(point(x, y, c->shape == 0 ? 72 : 24, c->shape == 3 ? 24 : 72));
    }
  }
  auto answer = [&](const RoadPoint& from, const RoadPoint& to) { return search_answer(w, from, to); };
  // A route found across the map, and one found within a few cells.
  std::pair<RoadPoint, RoadPoint> ends[2];
  bool have[2] = {false, false};
  for (std::size_t i = 0; i < lanes.size() && !(have[0] && have[1]); i += 3) {
    for (std::size_t j = lanes.size(); j-- > 0;) {
      const std::int32_t apart = std::abs(lanes[i].x - lanes[j].x) + std::abs(lanes[i].y - lanes[j].y);
      const int which = apart > 30 ? 0 : (apart < 10 ? 1 : -1);
      if (which < 0 || have[which]) continue;
      const std::vector<std::int64_t> a = answer(lanes[i], lanes[j]);
      if (a[0] != 1 || a[2] < 3) continue;
      ends[which] = {lanes[i], lanes[j]};
      have[which] = true;
    }
  }
  ASSERT_TRUE(have[0] && have[1]);
  const std::vector<std::int64_t> first[] = {answer(ends[0].first, ends[0].second),
                                             answer(ends[1].first, ends[1].second)};
  for (int k = 0; k < 2100; ++k) {
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(answer(ends[c].first, ends[c].second), first[c]) << "search " << c << ", round " << k;
    }
  }
}

// A pass keeps what it learnt of each cell it read in the cell's visit word.
// A road closed between two searches of one thread, on the way the first
// one found: the second goes round it, as a search on a thread that never
// searched before does.
TEST(TrafficRoutes, ACellClosedBetweenSearchesIsNotSteppedOnAgain) {
  RoadWorld w(road_grid(10, 10));
  w.build();
  const RoadPoint from = point(2, 5, 24, 24), goal = point(42, 35, 24, 24);
  auto answer = [&](std::vector<std::uint32_t>& path) {
    std::vector<TrafficRoute::Waypoint> out;
    std::vector<std::int64_t> got = search_answer(w, from, goal, &out);
    TrafficRoute::straight_path(from.x, from.y, out, path);
    return got;
  };
  std::vector<std::uint32_t> path;
  const std::vector<std::int64_t> open = answer(path);
  ASSERT_EQ(open[0], 1);
  ASSERT_GT(path.size(), 20u);
  const std::uint32_t closed = path[path.size() / 2];
  core::Cell* c = w.map.cell_at(closed & 0xFFFF, closed >> 16);
  ASSERT_EQ(c->kind, 0);
  w.map.set_kind(*c, 3);

  std::vector<std::uint32_t> again;
  const std::vector<std::int64_t> here = answer(again);
  std::vector<std::int64_t> fresh;
  std::vector<std::uint32_t> fresh_path;
  std::thread([&] { fresh = answer(fresh_path); }).join();
  EXPECT_EQ(here, fresh);
  EXPECT_NE(here, open);
  EXPECT_EQ(std::find(again.begin(), again.end(), closed), again.end()) << "the route runs over the closed cell";
}

// The planners read a cell's road byte (kind, road flags, shape) from a row
// kept from plan to plan on a thread. A cell written and logged between two
// plans changes the next plan as it changes one on a thread that kept
// nothing, also where the index holds a cell away from its own place; a
// write left unlogged is reported until it is logged.
TEST(TrafficRoutes, TheKeptRoadBytesFollowLoggedCellWritesAndCatchAnUnloggedOne) {
  // A search and a follower's walk, both over the map as it is, in one list.
  const auto answer = [](RoadWorld& w, std::vector<std::uint32_t>* search_path,
                         std::vector<std::uint32_t>* follow_path) {
    std::vector<TrafficRoute::Waypoint> out;
    const RoadPoint from = point(2, 5, 24, 24);
    std::vector<std::int64_t> got = search_answer(w, from, point(42, 35, 24, 24), &out);
    if (search_path != nullptr) TrafficRoute::straight_path(from.x, from.y, out, *search_path);
    TrafficRoute route(w.map, w.traffic.divide);
    RoadPoint to = point(41, 35);
    std::vector<TrafficRoute::Waypoint> walk;
    got.push_back(route.expand(point(24, 12), to, 7, 0, 1, walk));
    got.insert(got.end(), {route.mode, route.follower_steps, to.x, to.y});
    for (const TrafficRoute::Waypoint& p : walk) got.insert(got.end(), {p.x, p.y, p.dx, p.dy});
    if (follow_path != nullptr) TrafficRoute::straight_path(24, 12, walk, *follow_path);
    return got;
  };
  // The answers after a write, with the row checked, and those of a
  // planning thread that makes its row afresh, which must agree.
  const auto answer_as_afresh = [&](RoadWorld& w) {
    const std::vector<std::int64_t> here = answer(w, nullptr, nullptr);
    EXPECT_EQ(core::road_row_drift(w.map), "");
    std::vector<std::int64_t> fresh;
    std::thread([&] { fresh = answer(w, nullptr, nullptr); }).join();
    EXPECT_EQ(here, fresh);
    return here;
  };
  struct Case {
    const char* what;
    bool on_follower;  // the cell written lies on the follower's way, else on the search's
    void (*write)(core::CellMap&, core::Cell&);
  };
  const Case cases[] = {
      {"kind", false, [](core::CellMap& m, core::Cell& c) { m.set_kind(c, 3); }},
      {"shape", false,
       [](core::CellMap& m, core::Cell& c) {
         c.shape = 41;
         m.note_walk_change(c);
       }},
      {"road flags", true,
       [](core::CellMap& m, core::Cell& c) {
         c.road_flags = static_cast<std::uint8_t>(c.road_flags & ~2);
         m.note_walk_change(c);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RoadWorld w(road_grid(10, 10));
    w.build();
    std::vector<std::uint32_t> search_path, follow_path;
    const std::vector<std::int64_t> open = answer(w, &search_path, &follow_path);
    ASSERT_EQ(open[0], 1);
    const std::vector<std::uint32_t>& path = k.on_follower ? follow_path : search_path;
    ASSERT_GT(path.size(), 20u);
    const std::uint32_t written = path[path.size() / 2];
    core::Cell* c = w.map.cell_at(written & 0xFFFF, written >> 16);
    ASSERT_EQ(c->kind, 0);
    k.write(w.map, *c);
    EXPECT_NE(answer_as_afresh(w), open);
  }

  RoadWorld w(road_grid(10, 10));
  w.build();
  std::vector<std::uint32_t> path;
  ASSERT_EQ(answer(w, &path, nullptr)[0], 1);
  core::Cell* c = w.map.cell_at(path[path.size() / 2] & 0xFFFF, path[path.size() / 2] >> 16);
  c->road_flags = static_cast<std::uint8_t>(c->road_flags ^ 2);
  const std::string drift = core::road_row_drift(w.map);
  EXPECT_NE(drift.find("road row drift at cell (" + std::to_string(c->x) + ", " + std::to_string(c->y) + ")"),
            std::string::npos)
      << drift;
  w.map.note_walk_change(*c);
  EXPECT_EQ(core::road_row_drift(w.map), "");
  answer(w, nullptr, nullptr);
  EXPECT_EQ(core::road_row_drift(w.map), "");

  // Two cells of the search's way at each other's places in the index: a
  // logged write of the one the index shows on the way is found where the
  // index shows it, not at the place the cell names.
  RoadWorld u(road_grid(10, 10));
  u.build();
  path.clear();
  ASSERT_EQ(answer(u, &path, nullptr)[0], 1);
  const std::size_t wc = u.map.width_cells();
  const auto slot_of = [&](std::uint32_t p) { return (p >> 16) * wc + (p & 0xFFFF); };
  const std::size_t a = slot_of(path[path.size() / 2]), b = slot_of(path[path.size() / 2 + 1]);
  std::swap(u.map.cell_index[a], u.map.cell_index[b]);
  u.map.walk_log.note_all();
  const std::vector<std::int64_t> swapped = answer(u, nullptr, nullptr);
  u.map.set_kind(u.map.cells[static_cast<std::size_t>(u.map.cell_index[a])], 3);
  EXPECT_NE(answer_as_afresh(u), swapped);
}

}  // namespace
}  // namespace vyr::test
