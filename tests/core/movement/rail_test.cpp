// The train's runs and stops, the trams' shuttles and queues, the flicker
// bits and the rebuild from the entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/movement/rail_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

// A map of 4 x 20 blocks (20 x 100 cells) with the rail on column 2 and,
// when asked, the station in block row `station`.
CellMap rail_map(int station = -1) {
  test::TestCity city(4, 20);
  for (int y = 0; y < 100; ++y) city.cell(2, y).rail_marker = 1;
  if (station >= 0) {
    Cell& s = city.cell(3, station * 5 + 2);
    s.kind = 8;
    s.sub_kind = 10;
  }
  return city.map();
}

Entity rail_vehicle(std::uint8_t subtype, std::uint16_t x, std::uint16_t y, std::uint8_t sub_x = 48,
                    std::uint8_t sub_y = 48) {
  Entity e;
  e.category = kCategoryVehicle;
  e.subtype = subtype;
  e.entity_class = 251;
  e.x = x;
  e.y = y;
  e.sub_x = sub_x;
  e.sub_y = sub_y;
  e.motion = subtype == 9 ? 15 : 6;
  return e;
}

struct Train {
  explicit Train(int station = -1) : map(rail_map(station)) {
    store.append(rail_vehicle(9, 2, 0, 48, 0));
    rail.spawn_train(store, map, false, nullptr);
    rail.rebuild(store, map, {});
  }
  Entity& engine() { return store.entities[0]; }
  CellMap map;
  EntityStore store;
  RailSystem rail;
};

TEST(RailTrain, StopTargetsFollowTheStationRowTheWagonsAndAJitter) {
  Train t(4);
  ASSERT_EQ(t.rail.rail_found, 1);
  EXPECT_EQ(t.rail.rail_column, 2);
  EXPECT_EQ(t.rail.station_row, 4);
  t.rail.visible_wagons = 3;
  const std::uint32_t before = t.rail.train_generator;
  t.rail.set_stop_targets(true);
  const auto r = static_cast<std::int32_t>((RailSystem::step(before) >> 16) & 0x1F);
  EXPECT_EQ(t.rail.stop_point, 1854);
  EXPECT_EQ(t.rail.brake_point, 1238 - r);
  t.rail.set_stop_targets(false);
  const auto r2 = static_cast<std::int32_t>((RailSystem::step(RailSystem::step(before)) >> 16) & 0x1F);
  EXPECT_EQ(t.rail.stop_point, 1920 - 198 + 744);
  EXPECT_EQ(t.rail.brake_point, 1920 - 198 + r2 + 1360);
  EXPECT_EQ(RailSystem::step2(before), RailSystem::step(RailSystem::step(before)));
}

TEST(RailTrain, SpeedChangesEverySixtyStepsFourToStopThenDwellAndCreep) {
  Train t;
  t.rail.stopped = 0;
  t.rail.brake_point = -1;  // brakes at once
  t.rail.speed_timer = 60;
  std::vector<int> changes;
  std::int16_t speed = t.rail.speed;
  for (int step = 1; step <= 400 && t.rail.state != 0; ++step) {
    t.rail.move_train(t.store);
    if (t.rail.speed != speed) changes.push_back(step);
    speed = t.rail.speed;
  }
  EXPECT_EQ(changes, (std::vector<int>{60, 120, 180, 240})) << "the timer is set on the first step";
  EXPECT_EQ(t.rail.state, 0);
  EXPECT_EQ(t.rail.stopped, 1);
  EXPECT_EQ(t.rail.dwell, 99);
  // Short of its stop a standing train creeps at 2.
  Train c;
  c.rail.stop_point = 5000;
  c.rail.state = 0;
  c.rail.speed = 0;
  c.rail.dwell = 50;
  c.rail.move_train(c.store);
  EXPECT_EQ(c.rail.state, 4);
  EXPECT_EQ(c.rail.speed, 2);
  const std::int32_t b = c.engine().y * 96 + c.engine().sub_y;
  EXPECT_EQ(b, 2);
}

TEST(RailTrain, RunsRestartFromEitherEndOnceTheTrainHasLeftTheMap) {
  Train t;
  t.rail.restart_train(t.store, false);
  EXPECT_EQ(t.engine().y, 99);
  EXPECT_EQ(t.engine().sub_y, 94);
  EXPECT_EQ(t.engine().facing, 5);
  EXPECT_EQ(t.engine().x, 2);
  EXPECT_EQ(t.rail.direction, -1);
  t.rail.restart_train(t.store, true);
  EXPECT_EQ(t.engine().y, 0);
  EXPECT_EQ(t.engine().sub_y, 0);
  EXPECT_EQ(t.engine().facing, 0);
  const std::uint32_t runs = t.rail.runs;
  // Without a station the train runs end to end at speed 8 and starts again.
  for (int k = 0; k < 2000 && t.rail.runs == runs; ++k) t.rail.tick(t.store, t.map, 1);
  EXPECT_EQ(t.rail.runs, runs + 1);
  EXPECT_EQ(t.rail.stopped, 1);
  EXPECT_EQ(t.rail.speed, 8);
}

TEST(RailTrain, WagonsFollowAtTheirSpacingAndHideBeyondTheVisibleCount) {
  Train t;
  ASSERT_EQ(t.rail.wagons.size(), 4u);
  t.rail.visible_wagons = 2;
  t.engine().y = 10;
  t.engine().sub_y = 0;
  t.rail.move_train(t.store);
  const std::int32_t b = 10 * 96 + 8;
  for (std::size_t i = 0; i < 4; ++i) {
    const Entity& w = t.store.entities[t.rail.wagons[i]];
    if (i < 2) {
      const std::int32_t o = b - 132 * static_cast<std::int32_t>(i) - 132;
      EXPECT_EQ(w.y, o / 96) << i;
      EXPECT_EQ(w.sub_y, o % 96) << i;
    } else {
      EXPECT_EQ(w.y, 0xFFFF) << i;
    }
    EXPECT_EQ(w.x, 2);
  }
}

TEST(RailTrain, FlickerHoldBitDelaysOneStep) {
  RailSystem rail;
  std::uint8_t f = 0x81;
  const std::uint32_t g = rail.flicker_generator;
  EXPECT_EQ(rail.flicker(f), 1);
  EXPECT_EQ(f, 0x01);
  EXPECT_EQ(rail.flicker_generator, g) << "no draw while held";
  rail.flicker(f);
  const std::uint32_t s1 = RailSystem::step(g), s2 = RailSystem::step(s1);
  EXPECT_EQ(f >> 7, (s1 >> 16) & 1);
  EXPECT_EQ(f & 1, ((s2 >> 16) & 7) == 0 ? 1 : 0);
  EXPECT_EQ(rail.flicker_generator, s2);
}

TEST(RailTrain, RebuildKeepsTheSameEnginesStateAndReseedsANewOne) {
  Train t(4);
  const std::uint32_t seed = t.map.map_seed ^ RailSystem::kSeedMix;
  EXPECT_EQ(t.rail.train_generator, RailSystem::step2(seed));
  EXPECT_EQ(t.rail.visible_wagons, RailSystem::draw_of(RailSystem::step(seed)) % 3 + 2);
  t.rail.state = 3;
  t.rail.speed = 4;
  t.rail.dwell = 7;
  t.rail.rebuild(t.store, t.map, {});
  EXPECT_EQ(t.rail.state, 3);
  EXPECT_EQ(t.rail.speed, 4);
  EXPECT_EQ(t.rail.dwell, 7);
  // Another engine: a fresh run from the map seed.
  t.map.map_seed = 77;
  t.engine().subtype = 10;
  t.store.append(rail_vehicle(9, 2, 5));
  t.rail.imported_engine_flicker = 0xFF;
  t.rail.rebuild(t.store, t.map, {});
  EXPECT_EQ(t.rail.engine, static_cast<std::int32_t>(t.store.size()));
  EXPECT_EQ(t.rail.state, 2);
  EXPECT_EQ(t.rail.speed, 8);
  EXPECT_EQ(t.rail.runs, 0u);
  EXPECT_EQ(t.rail.engine_flicker, 0x81);
  EXPECT_EQ(t.rail.train_generator, RailSystem::step2(77u ^ RailSystem::kSeedMix));
  EXPECT_EQ(t.store.entities.back().next_door, 1) << "the flicker bit is written";
}

// A 10 x 10-block map (50 x 50 cells) with a tram column at x = 7 and a
// tram row at y = 12.
CellMap tram_map() {
  test::TestCity city(10, 10);
  for (int y = 0; y < 50; ++y) city.street(7, y, 38, 3);
  for (int x = 0; x < 50; ++x) city.street(x, 12, x == 7 ? 38 : 37, 3);
  for (int x = 0; x < 10; ++x) city.street(x, 30, 37, 3);  // too short for a line
  return city.map();
}

TEST(RailTrams, AvenueLinesAreLongTrackRowsAndColumns) {
  const CellMap map = tram_map();
  std::vector<std::int32_t> rows, columns;
  map.avenue_lines(rows, columns);
  EXPECT_EQ(rows, std::vector<std::int32_t>{12});
  EXPECT_EQ(columns, std::vector<std::int32_t>{7});
}

TEST(RailTrams, ATramTurnsBackAtTheColumnsEndIntoTheOtherLane) {
  const CellMap map = tram_map();
  EntityStore s;
  s.append(rail_vehicle(8, 7, 49, 24, 80));
  RailSystem rail;
  rail.rebuild(s, map, {});
  ASSERT_EQ(rail.trams.size(), 1u);
  RailSystem::Tram& t = rail.trams[0];
  EXPECT_EQ(t.vertical, 1);
  EXPECT_EQ(t.direction, 1);
  EXPECT_EQ(t.code, 2);
  EXPECT_EQ(t.lane, 24);
  const std::int32_t serial = t.serial;
  int steps = 0;
  while (t.direction == 1 && steps < 100) {
    rail.tick(s, map, 1);
    ++steps;
  }
  EXPECT_EQ(steps, 22);  // 49 * 96 + 80 to 4848: 21 steps of three and one of one
  EXPECT_EQ(s.entities[0].y, 50);
  EXPECT_EQ(s.entities[0].sub_y, 48);
  EXPECT_EQ(s.entities[0].sub_x, 72);
  EXPECT_EQ(t.lane, 72);
  EXPECT_EQ(t.code, 0);
  EXPECT_EQ(s.entities[0].rail_direction, 0);
  EXPECT_GT(t.serial, serial);
  rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[0].sub_y, 45) << "heading north";
}

// A step along a cell leaves the record's direction byte unwritten: the
// byte shows the code from a rebuild, a turn and a renumbering on, and a
// byte or code written past the steps is named by the drift check.
TEST(RailTrams, TheRecordShowsTheCodeARebuildATurnOrARenumberingGaveIt) {
  const CellMap map = tram_map();
  EntityStore s;
  s.append(rail_vehicle(8, 7, 49, 24, 80));  // southbound, 22 steps from its turn
  RailSystem rail;
  rail.rebuild(s, map, {});
  RailSystem::Tram& t = rail.trams[0];
  EXPECT_EQ(s.entities[0].rail_direction, t.code);
  rail.tick(s, map, 1);
  EXPECT_EQ(rail.direction_drift(s), "");

  s.entities[0].rail_direction = 3;
  EXPECT_NE(rail.direction_drift(s).find("tram 0 (entity 0) shows direction 3, its code is 2"), std::string::npos)
      << rail.direction_drift(s);
  rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[0].rail_direction, 3) << "a step along the cell does not write the byte";

  rail.renumber_trams();  // the code from the lane again: shown before the next steps
  rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[0].rail_direction, 2);
  EXPECT_EQ(rail.direction_drift(s), "");
  while (t.code == 2) rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[0].rail_direction, 0) << "the turn shows the new code";
  EXPECT_EQ(rail.direction_drift(s), "");
}

TEST(RailTrams, TheMultiplierStepsTheRailThatManyTimes) {
  const CellMap map = tram_map();
  for (const auto& [mult, moved] : {std::pair{10, 30}, {1, 3}, {0, 3}}) {
    EntityStore s;
    s.append(rail_vehicle(8, 20, 12, 10, 80));  // the eastbound lane of the row
    RailSystem rail;
    rail.rebuild(s, map, {});
    ASSERT_EQ(rail.trams[0].direction, 1);
    rail.tick(s, map, mult);
    EXPECT_EQ(s.entities[0].x * 96 + s.entities[0].sub_x, 20 * 96 + 10 + moved) << mult;
    EXPECT_EQ(s.entities[0].sub_y, 72);
  }
}

TEST(RailTrams, AStepAcrossACellEdgeEitherWayLandsOnTheNeighbouringCell) {
  const CellMap map = tram_map();
  struct Case {
    bool vertical;
    std::uint16_t along;      // the cell along the line
    std::uint8_t sub;         // the sub-position along the line
    std::uint8_t lane_sub;    // the sub-position across it, which picks the lane
    std::uint16_t want_along;
    std::uint8_t want_sub;
  };
  const Case cases[] = {
      {false, 20, 50, 24, 20, 47},     // westbound, inside the cell
      {false, 20, 93, 80, 21, 0},      // eastbound onto the next cell's first sub
      {false, 20, 1, 24, 19, 94},      // westbound over an edge
      {false, 0, 2, 24, 0xFFFF, 95},   // westbound off the line's first cell
      {false, 49, 94, 80, 50, 1},      // eastbound off its last cell
      {true, 20, 95, 24, 21, 2},       // southbound over an edge
      {true, 20, 0, 72, 19, 93},       // northbound over an edge
  };
  for (const Case& c : cases) {
    EntityStore s;
    if (c.vertical) {
      s.append(rail_vehicle(8, 7, c.along, c.lane_sub, c.sub));
    } else {
      s.append(rail_vehicle(8, c.along, 12, c.sub, c.lane_sub));
    }
    RailSystem rail;
    rail.rebuild(s, map, {});
    ASSERT_EQ(rail.trams.size(), 1u);
    rail.tick(s, map, 1);
    const Entity& e = s.entities[0];
    SCOPED_TRACE(testing::Message() << (c.vertical ? "column" : "row") << " cell " << c.along << " sub " << int{c.sub});
    EXPECT_EQ(c.vertical ? e.y : e.x, c.want_along);
    EXPECT_EQ(c.vertical ? e.sub_y : e.sub_x, c.want_sub);
    EXPECT_EQ(c.vertical ? e.sub_x : e.sub_y, c.lane_sub < 49 ? 24 : 72);
  }
}

TEST(RailTrams, AnEnteringTramWaitsUntilTheOneAheadIsFarEnoughIn) {
  const CellMap map = tram_map();
  EntityStore s;
  s.append(rail_vehicle(8, 7, 10, 24, 48));
  s.append(rail_vehicle(8, 7, 0xFFFF, 24, 48));  // just outside the north end
  RailSystem rail;
  rail.rebuild(s, map, {});
  ASSERT_EQ(rail.trams.size(), 2u);
  // The second tram found no line from outside the map until located.
  rail.trams[1].on_line = 1;
  rail.trams[1].vertical = 1;
  rail.trams[1].line = rail.trams[0].line;
  rail.trams[1].line_coord = 7;
  rail.trams[1].line_length = 50;
  rail.trams[1].lane = 24;
  rail.trams[1].direction = 1;
  rail.trams[1].code = 2;
  ASSERT_LT(rail.trams[0].serial, rail.trams[1].serial);
  rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[1].y, 0xFFFF) << "the tram ahead is 10 cells in";
  s.entities[0].y = 32;
  rail.tick(s, map, 1);
  EXPECT_EQ(s.entities[1].y, 0xFFFF) << "one step is less than a cell";
  EXPECT_EQ(s.entities[1].sub_y, 51);
}

// The train's line down column 3 (its markers) and tram tracks down
// column 7 and along row 12.
CellMap rail_line_city() {
  test::TestCity city(10, 10);
  for (int y = 0; y < 50; ++y) {
    city.street(7, y, 38, 3);
    city.cell(3, y).rail_marker = 1;
  }
  for (int x = 0; x < 50; ++x) city.street(x, 12, x == 7 ? 38 : 37, 3);
  return city.map();
}

TEST(RailSpawn, ANewCityGetsATrainAndEightTramsALine) {
  const CellMap map = rail_line_city();
  EntityStore s;
  RailSystem rail;
  EXPECT_EQ(rail.spawn_train(s, map, false, nullptr), 0u) << "nothing for a loaded world without engine";
  EXPECT_EQ(rail.spawn_train(s, map, true, nullptr), 5u + 16u);
  EXPECT_EQ(s.entities[0].subtype, 9);
  EXPECT_EQ(s.entities[0].x, 3);
  EXPECT_EQ(s.entities[0].motion, 15);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(s.entities[k].subtype, 10);
    EXPECT_EQ(s.entities[k].y, 0xFFFF);
  }
  EXPECT_EQ(s.entities[5].x, 5);  // 10 / 2
  EXPECT_EQ(s.entities[5].y, 12);
  EXPECT_EQ(s.entities[5].sub_y, 72);
  EXPECT_EQ(s.entities[9].sub_y, 24);
  EXPECT_EQ(s.entities[13].x, 7);
  EXPECT_EQ(s.entities[13].y, 5);
  EXPECT_EQ(s.entities[13].facing, 1);
  // An imported engine gets its wagons behind it from the descriptors.
  EntityStore t;
  t.append(rail_vehicle(9, 3, 3, 48, 0));
  const std::vector<RailSystem::WagonSpec> specs = {{20, 2, 1}};
  EXPECT_EQ(rail.spawn_train(t, map, false, &specs), 4u);
  EXPECT_EQ(t.entities[1].motion, 20);
  EXPECT_EQ(t.entities[1].frame, 2);
  EXPECT_EQ(t.entities[1].rail_still, 1);
  EXPECT_EQ(t.entities[1].y * 96 + t.entities[1].sub_y, 3 * 96 - 132);
  EXPECT_EQ(t.entities[2].motion, 6);
  EXPECT_EQ(t.entities[3].y, 0xFFFF);
}

// The rail writes its cars' words of the store's row of places and their
// change marks itself: every step of every tram (along a cell, over a cell's
// edge, the wait and the turn at a line's end) and of the train must leave
// the row as the records say, with a mark on every car that moved.
TEST(RailRows, EveryStepKeepsThePlaceRowAndMarksTheCarsThatMoved) {
  const CellMap map = rail_line_city();
  EntityStore s;
  RailSystem rail;
  ASSERT_EQ(rail.spawn_train(s, map, true, nullptr), 5u + 16u);
  rail.rebuild(s, map, {});
  ASSERT_EQ(s.hot_drift(), "");
  std::vector<std::int8_t> first_direction;
  for (const RailSystem::Tram& t : rail.trams) first_direction.push_back(t.direction);
  bool turned = false;
  for (int tick = 0; tick < 700; ++tick) {
    std::vector<std::uint64_t> before = s.places;
    std::fill(s.changed.begin(), s.changed.end(), 0);
    rail.tick(s, map, tick % 7 == 0 ? 3 : 1);
    ASSERT_EQ(s.hot_drift(), "") << "tick " << tick;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s.places[i] == before[i]) continue;
      ASSERT_NE((s.changed[i >> 6] >> (i & 63)) & 1, 0u) << "tick " << tick << ": car " << i << " moved unmarked";
    }
    for (std::size_t k = 0; k < rail.trams.size(); ++k) turned = turned || rail.trams[k].direction != first_direction[k];
  }
  EXPECT_TRUE(turned) << "some tram reached a line's end";
}

}  // namespace
}  // namespace vyr::core
