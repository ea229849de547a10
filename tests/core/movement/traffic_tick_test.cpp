// The traffic tick: stopping for cars and persons, unsticking, leaving the
// map, turn lanes and lane drift; the services walkers read; the weekly
// profile lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/movement/traffic_system.h"
#include "core/world/world.h"
#include "tests/core/movement/walker_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/road_city.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::TrafficSystem;

// One eastbound lane along row 7 of a 15 x 15 map; (0, 7) is an entry.
TestCity east_road() {
  TestCity city(3, 3);
  city.streets(0, 7, 14, 7, 3, 3);
  return city;
}

void tick_with(RoadWorld& w, core::IRng& rng, std::int32_t mult = 1) { w.traffic.tick(w.store, &rng, mult); }

TEST(TrafficTick, ACarStopsBehindTheCarInItsNextCell) {
  RoadWorld w(east_road());
  const std::size_t a = w.add_car(3, 7, 94, 24);
  const std::size_t b = w.add_car(4, 7, 10, 24);
  w.build();
  w.tick(2);
  EXPECT_EQ(w.at(a).x, 3);
  EXPECT_EQ(w.at(a).sub_x, 95) << "up to the cell edge";
  EXPECT_EQ(w.car_of(a)->blocked, 2) << "blocked counts the multiplier";
  EXPECT_EQ(w.at(b).sub_x, 16);
  EXPECT_EQ(w.car_of(b)->blocked, 0);
  w.store.set_x(w.at(b), 9);  // another system moves b away: its turn of the tick resyncs it
  w.tick(1);
  EXPECT_EQ(w.traffic.occupant_at(9, 7), static_cast<std::int32_t>(b + 1));
  EXPECT_EQ(w.traffic.occupant_at(4, 7), 0);
  EXPECT_EQ(w.car_of(a)->blocked, 3);
  w.tick(1);
  EXPECT_EQ(w.at(a).x, 4);
  EXPECT_EQ(w.traffic.occupant_at(4, 7), static_cast<std::int32_t>(a + 1));
  EXPECT_EQ(w.traffic.occupant_at(3, 7), 0);
  EXPECT_EQ(w.car_of(a)->blocked, 0);
}

int blocked_debug_body() {
  RoadWorld w(east_road());
  w.add_car(3, 7, 94, 24);
  w.add_car(4, 7, 10, 24);
  w.build();
  w.tick(2);
  return 0;
}
const FreshChild kBlockedDebug("traffic_blocked_debug", blocked_debug_body);

TEST(TrafficTick, TheDebugLineShowsABlockedCarNearTheCentre) {
  TempDir dir;
  const ProcessResult r = run_fresh("traffic_blocked_debug", dir.path(), {{"VYR_TRAFFIC_DEBUG", "3,7,0"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("[traffic] id=C0000000 cell=(3,7) shape=3 sub=(95,24) dir=(1,0) pend=(1,0) face=4 BLOCKED\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("id=C0000001"), std::string::npos) << "outside the radius";
}

TEST(TrafficTick, AfterSixtyFiveBlockedTicksACarRepicksStraightFirst) {
  struct Case {
    std::uint32_t draw;
    std::int32_t pend_dx, pend_dy;
    std::uint8_t turn_lane;
  };
  // Low three bits 0: the right turn (south) comes first; it waits for the
  // turn lane at sub-x 72.
  const Case cases[] = {{9, 1, 0, 0}, {0, 0, 1, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    TestCity city(3, 3);
    city.street(7, 7, 54, 3).street(8, 7, 3, 3).street(7, 8, 0, 3).street(7, 6, 1, 3);
    RoadWorld w(city);
    const std::size_t i = w.add_car(7, 7);
    w.build();
    TrafficSystem::Car& car = *w.car_of(i);
    car.dir_dx = car.pend_dx = 1;
    car.dir_dy = car.pend_dy = 0;
    car.blocked = 65;
    car.route = {core::make_route_step(9, 9, 1, 0)};
    w.store.set_sub_x(w.at(i), 30);
    core::ScriptedRng rng({c.draw});
    tick_with(w, rng);
    EXPECT_TRUE(car.route.empty());
    EXPECT_EQ(car.blocked, 0);
    EXPECT_EQ(car.dir_dx, 1);
    EXPECT_EQ(car.pend_dx, c.pend_dx);
    EXPECT_EQ(car.pend_dy, c.pend_dy);
    EXPECT_EQ(car.turn_lane, c.turn_lane);
    EXPECT_EQ(w.at(i).sub_x, 33);
  }
}

TEST(TrafficTick, ACarLeavingTheMapComesBackAtAFreeEntry) {
  for (const bool entry_taken : {false, true}) {
    SCOPED_TRACE(entry_taken);
    RoadWorld w(east_road());
    const std::size_t i = w.add_car(14, 7, 94, 24);
    if (entry_taken) w.add_car(0, 7, 48, 24);
    w.build();
    w.tick();
    if (!entry_taken) {
      EXPECT_EQ(w.at(i).x, 0);
      EXPECT_EQ(w.at(i).sub_x, 48);
      EXPECT_EQ(w.at(i).sub_y, 24);
      EXPECT_EQ(w.traffic.occupant_at(0, 7), static_cast<std::int32_t>(i + 1));
      EXPECT_EQ(w.traffic.occupant_at(14, 7), 0);
      EXPECT_EQ(w.car_of(i)->blocked, 0);
    } else {
      // Eight refused draws and no way on from the last cell: a route block.
      EXPECT_EQ(w.at(i).x, 14);
      EXPECT_EQ(w.at(i).sub_x, 95);
      EXPECT_EQ(w.car_of(i)->blocked, 1);
    }
  }
}

TEST(TrafficTick, JunctionTurnLanesOnAnAvenueColumn) {
  TestCity city(3, 3);
  city.street(7, 12, 38, 1).street(5, 7, 54, 3).street(9, 7, 54, 3).street(7, 7, 54, 3).street(6, 2, 0, 3);
  RoadWorld w(city);
  w.build();
  struct Case {
    std::int32_t x, y, dx, dy;
    std::uint32_t draw;
    std::uint8_t lane;
  };
  const Case cases[] = {
      {5, 7, 0, 1, 0, 72}, {5, 7, 0, -1, 0, 48}, {9, 7, 0, -1, 0, 24}, {9, 7, 0, 1, 0, 48},
      {7, 7, 0, 1, 1, 24}, {7, 7, 0, 1, 2, 72},  {5, 7, 1, 0, 0, 24},  {5, 7, -1, 0, 0, 72},  // not an avenue row
      {6, 2, 0, 1, 1, 72},                                                                 // not a junction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.dx << "," << c.dy);
    core::ScriptedRng rng({c.draw});
    EXPECT_EQ(w.traffic.junction_lane(c.x, c.y, c.dx, c.dy, rng), c.lane);
  }
}

TEST(TrafficTick, CarsWaitForPersonsOnlyWhenToldTo) {
  for (const std::uint8_t stop : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(stop));
    RoadWorld w(east_road());
    const std::size_t i = w.add_car(5, 7, 40, 24);
    w.add_person(5, 7, 62, 30);
    w.build();
    w.traffic.stop_for_pedestrians = stop;
    w.tick();
    EXPECT_EQ(w.at(i).sub_x, stop != 0 ? 40 : 43);
    EXPECT_EQ(w.car_of(i)->blocked, stop != 0 ? 1 : 0);
    EXPECT_EQ(w.traffic.person_index_built(), stop != 0);
  }
}

TEST(TrafficTick, APersonBlocksOnlyInsideTheCarsFootprint) {
  RoadWorld w(east_road());
  w.add_person(5, 7, 48, 24);
  w.build();
  w.traffic.index_pedestrians(w.store);
  struct Case {
    std::int32_t x, y, dx;
    bool hit;
  };
  const Case cases[] = {{5 * 96 + 25, 7 * 96 + 24, 1, true},  {5 * 96 + 24, 7 * 96 + 24, 1, false},
                        {5 * 96 + 71, 7 * 96 + 37, 1, true},  {5 * 96 + 48, 7 * 96 + 38, 1, false},
                        {5 * 96 + 48, 7 * 96 + 1, 0, true},   {5 * 96 + 62, 7 * 96 + 24, 0, false},
                        {6 * 96 + 95, 7 * 96 + 24, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(w.traffic.person_blocks(c.x, c.y, c.dx), c.hit);
  }
}

// A car that stops for a person keeps the place of the first one the scan
// of the index finds (rows, then cells, then the highest store index on a
// cell): the driving system reads it. Persons indexed on a cell whose
// sub-position lies past its edge count by the cell they are indexed on.
TEST(TrafficTick, ACarStoppedByPersonsKeepsTheFirstTheIndexScanFinds) {
  struct Person {
    std::uint16_t x, y;
    std::uint8_t sub_x, sub_y;
  };
  struct Case {
    const char* what;
    std::vector<Person> persons;
    std::int32_t hit_x, hit_y;  // the kept place
    std::uint8_t stopped_at;    // the car's sub_x after the tick
  };
  const Case cases[] = {
      {"the higher index on a cell", {{5, 7, 60, 30}, {5, 7, 55, 20}}, 5 * 96 + 55, 7 * 96 + 20, 40},
      {"the row above first", {{5, 7, 60, 30}, {5, 6, 50, 110}}, 5 * 96 + 50, 6 * 96 + 110, 40},
      {"the cell to the west first", {{5, 7, 60, 30}, {4, 7, 120, 24}}, 4 * 96 + 120, 7 * 96 + 24, 40},
      {"met after two steps", {{5, 7, 66, 24}, {6, 9, 10, 10}}, 5 * 96 + 66, 7 * 96 + 24, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadWorld w(east_road());
    const std::size_t car = w.add_car(5, 7, 40, 24);
    for (const Person& p : c.persons) w.add_person(p.x, p.y, p.sub_x, p.sub_y);
    w.build();
    w.tick();
    EXPECT_EQ(w.at(car).sub_x, c.stopped_at);
    EXPECT_EQ(w.car_of(car)->blocked, 1);
    EXPECT_EQ(w.traffic.last_person_hit.x, c.hit_x);
    EXPECT_EQ(w.traffic.last_person_hit.y, c.hit_y);
  }
}

// A person on the far edge of the next cell blocks up to the footprint's
// last sub-unit and no further, along the heading and across it.
TEST(TrafficTick, PersonsOnTheEdgesOfTheNextCellsBlockUpToTheFootprintsEdge) {
  RoadWorld w(east_road());
  w.add_person(6, 7, 0, 24);
  w.add_person(4, 7, 95, 24);
  w.add_person(5, 9, 48, 0);
  w.build();
  w.traffic.index_pedestrians(w.store);
  struct Case {
    std::int32_t x, y, dx;
    bool hit;
  };
  const Case cases[] = {
      {5 * 96 + 73, 7 * 96 + 24, 1, true},  {5 * 96 + 72, 7 * 96 + 24, 1, false},  // the east cell's edge
      {5 * 96 + 22, 7 * 96 + 24, 1, true},  {5 * 96 + 23, 7 * 96 + 24, 1, false},  // the west cell's edge
      {5 * 96 + 48, 8 * 96 + 73, 0, true},  {5 * 96 + 48, 8 * 96 + 72, 0, false},  // along, southwards
      {5 * 96 + 48, 8 * 96 + 83, 1, true},  {5 * 96 + 48, 8 * 96 + 82, 1, false},  // across
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dx " << c.dx);
    EXPECT_EQ(w.traffic.person_blocks(c.x, c.y, c.dx), c.hit);
  }
}

// The position tracking takes the cells the person index read where the
// record's state did not change since; a noted move, a changed state and a
// record past the index's pass are read again, and a move nobody noted is
// caught by the drift check.
TEST(TrafficTick, TheTrackingTakesTheIndexsCellsAndCatchesAMoveNobodyNoted) {
  RoadWorld w(east_road());
  const std::size_t a = w.add_person(5, 7);
  const std::size_t b = w.add_person(2, 3);
  const std::size_t c = w.add_person(9, 9);
  w.build();
  ASSERT_EQ(w.store.hot_drift(), "");  // arms the check
  w.traffic.index_pedestrians(w.store);
  w.store.set_x(w.at(b), 3);
  w.store.note_place_written(b);
  w.store.set_in_vehicle(w.at(c), 1);
  const std::size_t d = w.add_person(11, 12);
  w.store.track_positions();
  EXPECT_EQ(w.store.hot_drift(), "");
  const auto cell = [](std::int32_t x, std::int32_t y) { return y << 16 | x; };
  EXPECT_EQ(w.store.position_keys[a], cell(5, 7));
  EXPECT_EQ(w.store.position_keys[b], cell(3, 3));
  EXPECT_EQ(w.store.position_keys[c], -2);
  EXPECT_EQ(w.store.position_keys[d], cell(11, 12));
  const std::int32_t stamp = w.store.position_stamps[a];

  // Tracked again without a new index: the records are read.
  w.store.set_y(w.at(a), 8);
  w.store.track_positions();
  EXPECT_EQ(w.store.position_keys[a], cell(5, 8));
  EXPECT_GT(w.store.position_stamps[a], stamp);
  EXPECT_EQ(w.store.hot_drift(), "");

  w.traffic.index_pedestrians(w.store);
  w.at(a).x = 6;  // bypasses the note
  w.store.track_positions();
  const std::string drift = w.store.hot_drift();
  EXPECT_NE(drift.find("position drift at person 0 (id 1): the index read cell (5, 8), the record says (6, 8)"),
            std::string::npos)
      << drift;
}

// The counts of cells with persons around each cell, kept as persons move,
// fall and a freed slot is taken again, answer as a look at the cells
// themselves would, at the map's edges and corners too.
TEST(TrafficTick, PersonsAroundACarFollowTheIndexAtTheMapsEdges) {
  RoadWorld w(east_road());
  const std::int32_t W = 15, H = 15;
  const std::size_t a = w.add_person(0, 0);
  const std::size_t b = w.add_person(14, 14);
  w.add_person(7, 0);
  w.add_person(0, 9);
  w.build();
  auto floor_cell = [](std::int32_t v) { return v >= 0 ? v / 96 : -((-v + 95) / 96); };
  auto expect_agree = [&](const char* when) {
    SCOPED_TRACE(when);
    w.traffic.index_pedestrians(w.store);
    int hits = 0;
    for (std::int32_t x = -100; x < W * 96 + 100; x += 37) {
      for (std::int32_t y = -100; y < H * 96 + 100; y += 37) {
        for (const std::int32_t reach : {2, 10, 40}) {
          const std::int32_t i0 = std::max(floor_cell(x - reach) - 1, 0), i1 = std::min(floor_cell(x + reach) + 1, W - 1);
          const std::int32_t j0 = std::max(floor_cell(y - reach) - 1, 0), j1 = std::min(floor_cell(y + reach) + 1, H - 1);
          bool want = false;
          for (const core::Entity& e : w.store.entities) {
            const bool free = e.category == core::kCategoryPerson && e.alive != 0 && e.held == 0 && e.in_vehicle == 0;
            want = want || (free && e.x >= i0 && e.x <= i1 && e.y >= j0 && e.y <= j1);
          }
          hits += want ? 1 : 0;
          ASSERT_EQ(w.traffic.persons_around(x, y, reach), want) << x << "," << y << " reach " << reach;
        }
      }
    }
    EXPECT_GT(hits, 0);
  };
  expect_agree("first index");
  w.store.set_x(w.at(a), 1);
  w.store.set_alive(w.at(b), 0);
  expect_agree("one moved, one fallen");
  core::Entity again = w.at(b);
  again.alive = 1;
  again.x = 13;
  again.y = 2;
  w.store.replace(b, again);
  expect_agree("the slot taken again");
}

// The check of the person index and the near-car bits agrees with them
// while a car drives past persons and the claims are rebuilt behind it,
// and finds a chain or a near flag written by hand.
TEST(TrafficTick, TheIndexDriftCheckCatchesAChainOrANearFlagWrittenByHand) {
  struct Case {
    const char* what;
    void (*write)(TrafficSystem&);
    const char* found;
  };
  const Case cases[] = {
      {"a person dropped from his chain", [](TrafficSystem& t) { t.person_heads[t.at(9, 3)] = -1; },
       "person area count of cell 38 is 1, its cells with chains 0"},
      {"a person moved to another chain",
       [](TrafficSystem& t) {
         t.person_next[static_cast<std::size_t>(t.person_heads[t.at(9, 3)])] = -1;
         std::swap(t.person_heads[t.at(9, 3)], t.person_heads[t.at(6, 7)]);
       },
       "chain of cell 54 holds person"},
      {"a place written by hand",
       [](TrafficSystem& t) { ++t.person_positions[static_cast<std::size_t>(t.person_heads[t.at(9, 3)])].x; },
       "person 2 is indexed at cell 54, place (913, 336), not as last read"},
      {"a near flag set by hand", [](TrafficSystem& t) { t.car_near_flags[t.at(12, 12)] = 1; },
       "near-car bits of cell (11, 11) differ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadWorld w(east_road());
    w.add_car(2, 7, 40, 24);
    w.add_person(6, 7, 62, 10);
    w.add_person(9, 3);
    w.build();
    for (int tick = 0; tick < 40; ++tick) {
      w.tick();
      w.traffic.rebuild_claims(w.store);
      ASSERT_EQ(w.traffic.index_drift(), "") << "tick " << tick;
    }
    c.write(w.traffic);
    EXPECT_NE(w.traffic.index_drift().find(c.found), std::string::npos) << w.traffic.index_drift();
  }
}

// A person stepping about inside his cell, over the bytes where a
// sub-position passes the cell's edge (96) and where it reaches the top bit
// (128), or keeping his place under a new role: the index keeps his place
// and the count of places past an edge as a fresh index would, and a car in
// the next cell stops for him exactly while he reaches into it.
TEST(TrafficTick, APersonMovingInsideHisCellKeepsTheCountOfPlacesPastTheEdge) {
  RoadWorld w(east_road());
  const std::size_t p = w.add_person(4, 7);
  w.build();
  struct Step {
    std::uint8_t sub_x, sub_y;
    std::uint16_t role;
  };
  const Step steps[] = {{95, 48, 0}, {96, 48, 0},  {120, 24, 0}, {127, 200, 0}, {128, 30, 0}, {128, 30, 29},
                        {0, 95, 29}, {0, 96, 29},  {255, 255, 0}, {10, 10, 0},  {140, 24, 0}, {140, 24, 31},
                        {60, 24, 31}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << int{s.sub_x} << "," << int{s.sub_y} << " role " << s.role);
    w.store.set_sub(w.at(p), s.sub_x, s.sub_y);
    w.at(p).role = s.role;
    w.traffic.index_pedestrians(w.store);
    ASSERT_EQ(w.traffic.index_drift(), "");
    EXPECT_EQ(w.traffic.person_positions[p].x, 4 * 96 + s.sub_x);
    EXPECT_EQ(w.traffic.person_positions[p].y, 7 * 96 + s.sub_y);
    // The footprint of a car at sub-unit 24 of cell 5, heading east: 23 along, 13 across.
    const bool reaches = s.sub_x >= 97 && s.sub_x <= 143 && s.sub_y >= 11 && s.sub_y <= 37;
    EXPECT_EQ(w.traffic.person_blocks(5 * 96 + 24, 7 * 96 + 24, 1), reaches);
  }
}

TEST(TrafficTick, ADriftingCarReachesItsLaneWhileItDrives) {
  RoadWorld w(east_road());
  const std::size_t i = w.add_car(5, 7, 40, 24);
  w.build();
  w.store.set_sub_y(w.at(i), 30);
  w.tick(2);  // speed 3 x 2: six units
  EXPECT_EQ(w.at(i).sub_y, 24);
  EXPECT_EQ(w.at(i).sub_x, 46);
}

TEST(TrafficTick, ThroughAGridCityEveryCarHoldsItsOwnCellAndOneSeedGivesOneRun) {
  auto run = [](std::vector<std::uint32_t>& trace) {
    RoadWorld w(road_grid(8, 8));
    w.map = w.city.map();
    core::DefaultRng seed(5);
    EXPECT_EQ(w.traffic.populate(w.store, w.map, seed), 12u);
    for (std::uint16_t k = 0; k < 30; ++k) w.add_person(static_cast<std::uint16_t>(k % 8 * 5 + 1), k, 24, 48);
    w.traffic.rebuild(w.store, w.map);
    std::uint64_t changes = 0;
    for (int t = 0; t < 600; ++t) {
      core::DefaultRng& rng = seed;
      w.traffic.tick(w.store, &rng, 1 + t % 2);
      w.traffic.rebuild_claims(w.store);
      std::size_t held = 0;
      for (const TrafficSystem::Car& car : w.traffic.cars) {
        const core::Entity& e = w.at(car.entity);
        if (!car.moving()) continue;
        ++held;
        EXPECT_EQ(w.traffic.occupant_at(e.x, e.y), static_cast<std::int32_t>(car.entity + 1)) << "tick " << t;
        EXPECT_NE(w.traffic.lanes_at(e.x, e.y), 0) << "tick " << t;
        changes += (e.x != car.x || e.y != car.y) ? 1 : 0;
      }
      EXPECT_EQ(static_cast<std::size_t>(std::count_if(w.traffic.occupancy.begin(), w.traffic.occupancy.end(),
                                                       [](std::int32_t o) { return o != 0; })),
                held);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(changes, 0u) << "car cell and entity cell agree";
    for (const core::Entity& e : w.store.entities) {
      trace.push_back(static_cast<std::uint32_t>(e.x) << 16 | e.y);
      trace.push_back(static_cast<std::uint32_t>(e.sub_x) << 16 | e.sub_y);
    }
    EXPECT_GT(w.traffic.plans_made, 0);
  };
  std::vector<std::uint32_t> first, second;
  run(first);
  run(second);
  EXPECT_EQ(first, second);
}

// A car with nobody near takes its steps inside a cell together; with the
// counters on it asks about persons on every step and takes them one by
// one. Both ways drive every car through the same places, tick by tick,
// across cells, turns and lane drifts, whatever the tick's multiplier.
TEST(TrafficTick, StepsTakenTogetherEndWhereSingleStepsEnd) {
  auto run = [](bool single_steps, std::vector<std::uint32_t>& trace) {
    RoadWorld w(road_grid(6, 6));
    w.map = w.city.map();
    core::DefaultRng seed(11);
    w.traffic.populate(w.store, w.map, seed);
    for (std::uint16_t k = 0; k < 12; ++k) w.add_person(static_cast<std::uint16_t>(k % 6 * 5), k * 2, 40, 48);
    w.traffic.rebuild(w.store, w.map);
    w.traffic.counting = single_steps;
    // Off the lane line on the across axis, so that the first steps drift.
    for (std::size_t c = 0; c < w.traffic.cars.size(); c += 2) {
      core::Entity& e = w.at(w.traffic.cars[c].entity);
      (w.traffic.cars[c].dir_dx != 0 ? e.sub_y : e.sub_x) = 40;
    }
    for (int t = 0; t < 400; ++t) {
      w.traffic.tick(w.store, &seed, 1 + t % 4);
      w.traffic.rebuild_claims(w.store);
      for (const TrafficSystem::Car& car : w.traffic.cars) {
        const core::Entity& e = w.at(car.entity);
        trace.push_back(static_cast<std::uint32_t>(e.x) << 16 | e.y);
        trace.push_back(static_cast<std::uint32_t>(e.sub_x) << 16 | e.sub_y << 8 | e.facing);
      }
    }
    trace.push_back(static_cast<std::uint32_t>(w.traffic.plans_made));
  };
  std::vector<std::uint32_t> together, single;
  run(false, together);
  run(true, single);
  ASSERT_EQ(together.size(), single.size());
  for (std::size_t i = 0; i < together.size(); ++i) ASSERT_EQ(together[i], single[i]) << "entry " << i;
}

// Persons walking in the lanes stop cars: a car with nobody within reach
// asks nothing, and the asks of another test the persons gathered near it
// at its first ask; with the counters on, every ask walks the index's
// chains. Both ways stop the same cars at the same sub-units and keep the
// same first person, tick by tick, with persons in, beside and just past
// the footprints, whatever the multiplier.
TEST(TrafficTick, PersonsGatheredNearACarStopItWhereTheChainsWould) {
  int stops = 0;
  auto run = [&stops](bool chains, std::vector<std::int32_t>& trace) {
    RoadWorld w(road_grid(6, 6));
    w.map = w.city.map();
    core::DefaultRng seed(23);
    w.traffic.populate(w.store, w.map, seed);
    // On the roads' lanes (24 and 72) and just off them, on rows and columns.
    std::vector<std::size_t> persons;
    for (std::uint16_t k = 0; k < 40; ++k) {
      const auto road = static_cast<std::uint16_t>(k % 6 * 5);
      const auto along = static_cast<std::uint16_t>(1 + (k * 7) % 28);
      const auto lane = static_cast<std::uint8_t>(k % 4 == 0 ? 24 : k % 4 == 1 ? 72 : k % 4 == 2 ? 11 : 86);
      persons.push_back(k % 2 == 0 ? w.add_person(road, along, lane, static_cast<std::uint8_t>(k * 13 % 96))
                                   : w.add_person(along, road, static_cast<std::uint8_t>(k * 13 % 96), lane));
    }
    w.traffic.rebuild(w.store, w.map);
    w.traffic.counting = chains;
    for (int t = 0; t < 300; ++t) {
      // Each person steps a few sub-units along his road and back, some
      // across a cell's edge.
      for (std::size_t n = 0; n < persons.size(); ++n) {
        core::Entity& p = w.at(persons[n]);
        std::uint8_t& sub = n % 2 == 0 ? p.sub_y : p.sub_x;
        std::uint16_t& cell = n % 2 == 0 ? p.y : p.x;
        const int step = (t / 20 + static_cast<int>(n)) % 2 == 0 ? 5 : -5;
        int next = sub + step;
        if (next > 95 && cell < 28) { next -= 96; ++cell; }
        if (next < 0 && cell > 1) { next += 96; --cell; }
        sub = static_cast<std::uint8_t>(std::clamp(next, 0, 95));
      }
      w.traffic.last_person_hit = {-1, -1};
      w.traffic.tick(w.store, &seed, 1 + t % 4);
      w.traffic.rebuild_claims(w.store);
      for (const TrafficSystem::Car& car : w.traffic.cars) {
        const core::Entity& e = w.at(car.entity);
        trace.insert(trace.end(), {e.x * 96 + e.sub_x, e.y * 96 + e.sub_y, car.blocked});
      }
      trace.insert(trace.end(), {w.traffic.last_person_hit.x, w.traffic.last_person_hit.y});
      if (!chains && w.traffic.last_person_hit.x >= 0) ++stops;
    }
  };
  std::vector<std::int32_t> gathered, chains;
  run(false, gathered);
  run(true, chains);
  ASSERT_EQ(gathered.size(), chains.size());
  for (std::size_t i = 0; i < gathered.size(); ++i) ASSERT_EQ(gathered[i], chains[i]) << "entry " << i;
  EXPECT_GT(stops, 50) << "the persons stop cars";
}

// A car that stays on its lane inside its cell for the tick looks once at
// the persons within a footprint's reach of its way, where the counted run
// asks on every step. One person at and just past that reach, ahead of and
// behind the car, on and beside its lane, on the car's cell and on the next
// ones, on each heading, from a place on the lane line and one off it, and
// with a person past his cell's edge elsewhere on the map (the asks then go
// to the index's counts): both ways end every tick with the car on the same
// place, blocked as long, and the same person kept.
TEST(TrafficTick, ACarsOneStepInsideItsCellStopsForThePersonsTheSingleStepsStopFor) {
  struct Road {
    const char* what;
    std::uint8_t shape;
    std::int32_t dx, dy, lane;
  };
  const Road roads[] = {{"east", 3, 1, 0, 24}, {"west", 2, -1, 0, 72}, {"south", 0, 0, 1, 72}, {"north", 1, 0, -1, 24}};
  const std::int32_t alongs[] = {-27, -26, -24, -23, -22, 22, 23, 24, 25, 26, 27};
  const std::int32_t acrosses[] = {-17, -14, -13, 0, 13, 14, 16};
  int stopped = 0, driven = 0;
  for (const Road& road : roads) {
    for (const std::int32_t start : {40, 70}) {
      for (const std::int32_t drift : {0, 3}) {
        for (const bool overhang : {false, true}) {
          for (const std::int32_t da : alongs) {
            for (const std::int32_t dc : acrosses) {
              SCOPED_TRACE(testing::Message() << road.what << " from " << start << " drift " << drift << " overhang "
                                              << overhang << " person " << da << "," << dc);
              const bool horizontal = road.dy == 0;
              const std::int32_t sign = horizontal ? road.dx : road.dy;
              // The car on cell 7 of the road, heading away from its start.
              const std::int32_t along = sign > 0 ? start : 95 - start;
              const std::int32_t across = road.lane + drift;
              const std::int32_t car_a = 7 * 96 + along, car_c = 7 * 96 + across;
              const std::int32_t person_a = car_a + sign * da, person_c = car_c + dc;
              auto run = [&](bool single_steps) {
                TestCity city(3, 3);
                if (horizontal) {
                  city.streets(0, 7, 14, 7, road.shape, 3);
                } else {
                  city.streets(7, 0, 7, 14, road.shape, 3);
                }
                RoadWorld w(city);
                const auto cell = [](std::int32_t v) { return static_cast<std::uint16_t>(v / 96); };
                const auto sub = [](std::int32_t v) { return static_cast<std::uint8_t>(v % 96); };
                const std::size_t car = horizontal ? w.add_car(7, 7, sub(car_a), sub(car_c))
                                                   : w.add_car(7, 7, sub(car_c), sub(car_a));
                if (horizontal) {
                  w.add_person(cell(person_a), cell(person_c), sub(person_a), sub(person_c));
                } else {
                  w.add_person(cell(person_c), cell(person_a), sub(person_c), sub(person_a));
                }
                if (overhang) w.add_person(1, 1, 100, 48);
                w.build();
                w.traffic.counting = single_steps;
                std::vector<std::int32_t> trace;
                for (int t = 0; t < 3; ++t) {
                  w.traffic.last_person_hit = {-1, -1};
                  w.tick();
                  const core::Entity& e = w.at(car);
                  trace.insert(trace.end(), {e.x, e.y, e.sub_x, e.sub_y, e.facing, w.car_of(car)->blocked,
                                             w.traffic.last_person_hit.x, w.traffic.last_person_hit.y});
                }
                return trace;
              };
              const std::vector<std::int32_t> together = run(false);
              ASSERT_EQ(together, run(true));
              (together[5] != 0 ? stopped : driven) += 1;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(stopped, 100) << "persons in reach stop the car";
  EXPECT_GT(driven, 100) << "persons out of reach let it drive";
}

TEST(TrafficWalkers, AWalkerAtTheKerbWaitsWhileACarClaimsTheLaneAhead) {
  WalkerWorld w(TestCity(1, 1));
  // Shape 0: pavement in the west half, the southbound lane in the east half.
  w.city.streets(0, 0, 4, 0, 0, 3);
  const std::size_t p = w.add_person(1, 0);
  core::Entity car;
  car.category = core::kCategoryVehicle;
  car.subtype = 12;
  car.entity_class = 253;
  car.x = 2;
  car.y = 0;
  car.sub_x = 72;
  car.sub_y = 20;
  w.store.append(car);
  w.bind();
  TrafficSystem traffic;
  traffic.rebuild(w.store, w.map);
  w.movement.traffic = &traffic;
  const core::MovementSystem::Walker& walker = *w.movement.walker_of(p);
  const core::WalkPosition from{1, 0, 40, 20}, to{1, 0, 50, 20};
  std::int32_t cx = 0, cy = 0;

  traffic.rebuild_claims(w.store);
  EXPECT_EQ(traffic.claim_at(2, 0), 12) << "the east half it drives in";
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 1);

  traffic.cars[0].parked = 1;
  traffic.rebuild_claims(w.store);
  EXPECT_EQ(traffic.claim_at(2, 0), 0);
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 0);

  // A blocked car stops claiming after 16 ticks but still stands there.
  traffic.cars[0].parked = 0;
  traffic.cars[0].blocked = 17;
  traffic.rebuild_claims(w.store);
  EXPECT_EQ(traffic.claim_at(2, 0), 0);
  EXPECT_TRUE(traffic.car_at(2 * 96 + 72, 30, cx, cy));
}

// The claim rebuild and the trips' list of standing vehicles mark the
// traffic's own moving cars to pass them over among the store's vehicles; a
// mark left behind would hide the record once the traffic no longer owns it.
TEST(TrafficWalkers, ARecordTheTrafficGaveUpIsListedAmongTheOtherVehicles) {
  const struct {
    const char* name;
    bool stays_vehicle;  // false: the record is no vehicle of the store's row while marked
  } cases[] = {{"a vehicle the scan passes", true}, {"a record the scan never passes", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoadWorld w(east_road());
    const std::size_t a = w.add_car(5, 7, 48, 24);
    const std::size_t driver = w.add_person(0, 0);
    w.store.set_in_vehicle(w.at(driver), 1);
    w.build();
    ASSERT_NE(w.car_of(a), nullptr);
    if (!c.stays_vehicle) w.store.set_category(w.at(a), core::kCategoryPerson);
    w.traffic.rebuild_claims(w.store);
    std::int32_t cx = 0, cy = 0;
    ASSERT_TRUE(w.traffic.car_at(5 * 96 + 48, 7 * 96 + 24, cx, cy)) << "the traffic's own car";
    const std::uint32_t cell = 7u << 16 | 5u;
    std::vector<std::uint32_t> standing;
    w.traffic.standing_vehicle_cells(w.store, standing);
    ASSERT_EQ(std::count(standing.begin(), standing.end(), cell), 0) << "a moving car of the traffic";

    // The traffic lets go of the record, which becomes a driven street car.
    w.traffic.cars.clear();
    core::Entity& e = w.at(a);
    w.store.set_category(e, core::kCategoryVehicle);
    w.store.set_subtype(e, 13);
    w.store.set_occupant(e, core::entity_id(driver));
    e.facing = 4;
    w.traffic.rebuild_claims(w.store);
    EXPECT_TRUE(w.traffic.car_at(5 * 96 + 48, 7 * 96 + 24, cx, cy));
    standing.clear();
    w.traffic.standing_vehicle_cells(w.store, standing);
    EXPECT_EQ(std::count(standing.begin(), standing.end(), cell), 1) << "a vehicle standing in the street";
    EXPECT_EQ(w.traffic.claim_at(5, 7), 5) << "the half of its cell its lane runs in";
  }
}

// A car of the traffic whose record is also a street car with a driver is
// placed once, as the traffic's; once the traffic lets go of it, it is
// placed as a driven street car: no mark of the rebuilds before hides it.
TEST(TrafficWalkers, ATrafficCarWithADriverOnRecordIsPlacedOnce) {
  RoadWorld w(east_road());
  const std::size_t a = w.add_car(5, 7, 48, 24);
  w.add_car(9, 7, 48, 24);
  const std::size_t driver = w.add_person(0, 0);
  w.store.set_in_vehicle(w.at(driver), 1);
  w.build();
  ASSERT_EQ(w.traffic.cars.size(), 2u);
  core::Entity& e = w.at(a);
  w.store.set_subtype(e, 13);
  w.store.set_occupant(e, core::entity_id(driver));
  e.facing = 4;
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    w.traffic.rebuild_claims(w.store);
    EXPECT_EQ(w.traffic.car_positions.size(), 2u) << "rebuild " << rebuild;
  }
  w.traffic.cars.clear();
  w.traffic.rebuild_claims(w.store);
  ASSERT_EQ(w.traffic.car_positions.size(), 1u);
  EXPECT_EQ(w.traffic.car_positions[0].x, 5 * 96 + 48);
}

// The claim rebuild writes its lists over the last rebuild's: a rebuild
// with more cars than the one before grows them, one with fewer must leave
// nothing of the longer one behind. Each rebuild of a run answers as one
// rebuild of a fresh traffic does, at the map's edge and inside it.
TEST(TrafficWalkers, AClaimRebuildAnswersAsAFreshOneWhateverTheRebuildsBefore) {
  auto city = [](RoadWorld& w) {
    // Road rows 0 (the map's edge), 4, 5 and 24 of a 30 x 30 grid city, at
    // sub-positions whose near boxes reach into the neighbour cells.
    const std::uint16_t rows[] = {0, 4, 5, 24};
    const std::uint8_t subs[][2] = {{48, 24}, {10, 72}, {90, 20}, {30, 80}};
    int k = 0;
    for (const std::uint16_t y : rows) {
      for (std::uint16_t x = 0; x < 30; x += 2, ++k) w.add_car(x, y, subs[k % 4][0], subs[k % 4][1]);
    }
    w.build();
  };
  // Which cars drive in each rebuild (the rest stand parked): all, a few,
  // all again, none, every other one.
  const std::function<bool(std::size_t)> rounds[] = {
      [](std::size_t) { return true; },       [](std::size_t i) { return i % 9 == 0; },
      [](std::size_t) { return true; },       [](std::size_t) { return false; },
      [](std::size_t i) { return i % 2 == 0; }};
  RoadWorld run(road_grid(6, 6));
  city(run);
  ASSERT_GT(run.traffic.cars.size(), 50u);
  const std::vector<TrafficSystem::Car> start = run.traffic.cars;
  auto drive = [&](RoadWorld& w, const std::function<bool(std::size_t)>& moving) {
    for (std::size_t i = 0; i < w.traffic.cars.size(); ++i) {
      w.traffic.cars[i].parked = moving(i) ? start[i].parked : std::uint8_t{1};
    }
    w.traffic.rebuild_claims(w.store);
  };
  for (std::size_t r = 0; r < std::size(rounds); ++r) {
    SCOPED_TRACE(testing::Message() << "rebuild " << r);
    RoadWorld fresh(road_grid(6, 6));
    city(fresh);
    drive(run, rounds[r]);
    drive(fresh, rounds[r]);
    const TrafficSystem& a = run.traffic;
    const TrafficSystem& b = fresh.traffic;
    EXPECT_EQ(a.index_drift(), "");
    if (r == 0) {
      ASSERT_GT(a.car_positions.size(), 40u) << "cars driving";
    }
    ASSERT_EQ(a.car_positions.size(), b.car_positions.size());
    for (std::size_t n = 0; n < a.car_positions.size(); ++n) {
      EXPECT_EQ(a.car_positions[n].x, b.car_positions[n].x);
      EXPECT_EQ(a.car_positions[n].y, b.car_positions[n].y);
    }
    for (std::int32_t cy = 0; cy < 30; ++cy) {
      for (std::int32_t cx = 0; cx < 30; ++cx) {
        ASSERT_EQ(a.claim_at(cx, cy), b.claim_at(cx, cy)) << "cell " << cx << ", " << cy;
        for (const std::int32_t sx : {4, 48, 92}) {
          for (const std::int32_t sy : {4, 48, 92}) {
            const std::int32_t x = cx * 96 + sx, y = cy * 96 + sy;
            std::int32_t ax = -1, ay = -1, adx = 0, bx = -1, by = -1, bdx = 0;
            ASSERT_EQ(a.car_at(x, y, ax, ay), b.car_at(x, y, bx, by)) << "at " << x << ", " << y;
            ASSERT_EQ(std::make_pair(ax, ay), std::make_pair(bx, by));
            ASSERT_EQ(a.car_near(x, y, 20, ax, ay, adx), b.car_near(x, y, 20, bx, by, bdx)) << x << ", " << y;
            ASSERT_EQ(std::make_tuple(ax, ay, adx), std::make_tuple(bx, by, bdx));
          }
        }
      }
    }
  }
}

TEST(TrafficCars, TheIdRemapMovesTheCarsAndTheCellsTheyHold) {
  core::World w;
  w.map = road_grid(3, 3).map();
  w.has_map = 1;
  w.reanchor_systems();
  core::Entity person;
  person.category = core::kCategoryPerson;
  w.entities.append(person);
  core::Entity car;
  car.category = core::kCategoryVehicle;
  car.subtype = 12;
  car.x = 4;
  car.y = 7;
  w.entities.append(car);
  car.x = 5;
  w.entities.append(car);
  w.traffic.rebuild(w.entities, *w.city_map());
  ASSERT_EQ(w.traffic.cars.size(), 2u);
  w.remap_entity_ids(2, 3);
  EXPECT_EQ(w.traffic.cars[0].entity, 1u) << "below the insertion point";
  EXPECT_EQ(w.traffic.cars[1].entity, 5u);
  EXPECT_EQ(w.traffic.occupant_at(4, 7), 2);
  EXPECT_EQ(w.traffic.occupant_at(5, 7), 6);
}

int profile_week_body() {
  core::World w;
  w.gangs.resize(2);
  for (core::GangRecord& g : w.gangs) {
    g.active = 1;
    g.cash = 100000;
  }
  w.gangs[0].human = 1;
  w.city_hall.hall_gang = -1;
  w.map = road_grid(8, 8).map();
  w.has_map = 1;
  w.reanchor_systems();
  w.traffic.populate(w.entities, *w.city_map(), *w.rng);
  w.traffic.rebuild(w.entities, *w.city_map());
  for (int t = 0; t < 50; ++t) {
    w.traffic.tick(w.entities, w.rng.get(), 1);
    w.traffic.rebuild_claims(w.entities);
  }
  w.roll_week();
  const TrafficSystem::Perf& p = w.traffic.perf;
  std::printf("after ticks %llu units %llu sweeps %llu plans %d\n", static_cast<unsigned long long>(p.ticks),
              static_cast<unsigned long long>(p.movement_units), static_cast<unsigned long long>(p.claim_rebuilds),
              w.traffic.plans_made);
  return 0;
}
const FreshChild kProfileWeek("traffic_profile_week", profile_week_body);

TEST(TrafficProfile, TheRolloverPrintsTheWeeksLinesAndStartsAgain) {
  TempDir dir;
  const ProcessResult r = run_fresh("traffic_profile_week", dir.path(), {{"VYR_TPERF", "1"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::size_t first = r.out.find("[tperf] wk ");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ticks 50 | ms/tick cars ", first), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" state | cars 12 drv 12 q 0 maxage 0 | peds-on-road 0 avg 0 | persons 0/0"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("| sweep calls 50 marks "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("after ticks 0 units 0 sweeps 0 plans 0\n"), std::string::npos) << r.out;
  EXPECT_LT(first, r.out.find("after ticks")) << "printed by the rollover";

  // Without the switch nothing is counted or printed.
  const ProcessResult quiet = run_fresh("traffic_profile_week", dir.path(), {{"VYR_TPERF", std::nullopt}});
  ASSERT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.out.find("[tperf]"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
