/*
 * Follows crime scenes through the incident stations: enqueue picks a station and puts the scene
 * in its queue, dispatch sends a reporter to it, and step_unit tells when his action reaches its
 * event frame. The weekly reset closes a station whose building is gone and retires its reporter.
 * The tests also pin the limits, such as the queue length, the bounds of the coverage bitmap and
 * the number of redraws for a spot.
 */
#include <gtest/gtest.h>

#include "core/law/police.h"
#include "core/world/world.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

IncidentStations::Station station_at(std::int32_t x, std::int32_t y) {
  IncidentStations::Station s;
  s.x = x;
  s.y = y;
  return s;
}

TEST(IncidentStations, ScenesGoToTheCoveringStationElseTheNearestWithoutCoverage) {
  IncidentStations st;
  IncidentStations::Station covering = station_at(0, 0);
  covering.coverage_width = 4;
  covering.coverage_height = 2;
  // Bits run from the highest down, row by row, so 0x40 is the second bit. A block is four cells
  // wide, which puts cell (5, 0) in block (1, 0).
  covering.coverage = {0x40};  // block (1, 0) only
  st.stations = {station_at(40, 40), covering, station_at(12, 12)};

  EXPECT_FALSE(st.enqueue(22, 5, 0));
  EXPECT_FALSE(st.enqueue(29, 5, 0));
  EXPECT_TRUE(st.enqueue(23, 5, 0));   // block (1, 0): covered
  EXPECT_TRUE(st.enqueue(28, 30, 30));  // nearest uncovering station: (40, 40)
  // Of the two stations without coverage, (12, 12) is nearer to (3, 7) than (40, 40) is.
  EXPECT_TRUE(st.enqueue(26, 3, 7));   // block (0, 1): its bit is clear
  EXPECT_EQ(st.stations[1].queue.size(), 1u);
  EXPECT_EQ(st.stations[0].queue.size(), 1u);
  EXPECT_EQ(st.stations[2].queue.size(), 1u);

  st.stations[0].closed = 1;
  st.stations[2].closed = 1;
  EXPECT_FALSE(st.enqueue(24, 30, 30)) << "every open station has coverage that misses it";
}

TEST(IncidentStations, ACoverageBitmapIsReadWithinItsSizeAndBytes) {
  IncidentStations::Station s;
  // The size claims far more blocks than the single byte holds. Block (3, 999999) has a bit index
  // near 10^12, too large for 32 bits, and must read as not covered.
  s.coverage_width = 1000000;
  s.coverage_height = 1000000;
  s.coverage = {0xFF};
  EXPECT_TRUE(s.covers_block(7, 0));
  EXPECT_FALSE(s.covers_block(8, 0));
  EXPECT_FALSE(s.covers_block(3, 999999));
  EXPECT_FALSE(s.covers_block(1000000, 0));
}

TEST(IncidentStations, ASixtyFifthSceneIsRefused) {
  IncidentStations st;
  st.stations = {station_at(0, 0)};
  // Nothing takes scenes out in between, so the queue fills to its limit of 64.
  for (int k = 0; k < 64; ++k) ASSERT_TRUE(st.enqueue(25, 1, 1)) << k;
  EXPECT_FALSE(st.enqueue(25, 1, 1));
  EXPECT_EQ(st.stations[0].queue.size(), 64u);
}

TEST(IncidentStations, AStuckGeneratorEndsTheSpotRedraw) {
  ScriptedRng stuck;  // zeros: every draw gives the spot 8
  // A draw equal to the 8 passed in is thrown away. After 64 such draws the function gives up and
  // returns 40, which keeps it from looping forever.
  EXPECT_EQ(draw_station_spot(stuck, 8, 24), 40);
  EXPECT_EQ(stuck.draws(), 64u);
  ScriptedRng fine({0, 0, 2});  // 8, 8, then 40
  EXPECT_EQ(draw_station_spot(fine, 8, 56), 40);
  EXPECT_EQ(fine.draws(), 3u);
}

struct StationWorld {
  World w;
  // The reference points into this object's own world, so a copy of the struct would still refer
  // to the original's stations.
  IncidentStations& st = w.incident_stations;
  StationWorld() {
    CellMap map = test::blank_map(4, 4);
    for (Cell& c : map.cells) c.road_flags = 1;  // pavement everywhere
    test::install_map(w, std::move(map));
    Entity reporter = test::person(-1, 25, 3, 3);
    reporter.entity_class = IncidentStations::kReporterClass;
    // The reporter has to be the first entity, as reporter() reads index 0. He is appended before
    // the systems are reanchored and the new persons attached from index 0.
    w.entities.append(reporter);
    w.reanchor_systems();
    w.attach_new_persons(0);
    st.stations = {station_at(3, 3)};
    st.units.push_back({});
  }
  Entity& reporter() { return w.entities.entities[0]; }
  bool step(int ticks) { return st.step_unit(st.units[0], w.entities, w.movement, w.pavement, ticks); }
};

TEST(IncidentStations, TheEventFrameIsFrameSevenOfActionSeven) {
  // Each frame gets a fresh world, so no step carries over into the next.
  for (const std::uint8_t frame : {0, 6, 7}) {
    StationWorld t;
    IncidentStations::Unit& u = t.st.units[0];
    u.state = 2;
    u.acts = 4;
    t.reporter().body_state = 7;
    t.reporter().frame = frame;
    EXPECT_EQ(t.step(1), frame == 7) << int(frame);
    EXPECT_EQ(t.reporter().character_kind, 6);
  }
  StationWorld t;
  IncidentStations::Unit& u = t.st.units[0];
  u.state = 2;
  u.acts = 4;
  t.reporter().body_state = 5;
  t.reporter().frame = 7;
  EXPECT_FALSE(t.step(1)) << "the same frame of the looking action raises nothing";
}

TEST(IncidentStations, ReportersAreSentOnlyOnEvery128thTick) {
  StationWorld t;
  // Starting at 1, the counter goes through 1 to 127 in the loop without sending anyone. The 128th
  // call meets a count of 128 and sends the reporter.
  t.st.tick_counter = 1;
  t.st.stations[0].queue.push_back({8, 8});
  for (int k = 1; k < 128; ++k) t.st.dispatch(t.w.entities, t.w.movement, t.w.pavement);
  EXPECT_EQ(t.st.units[0].state, 0);
  t.st.dispatch(t.w.entities, t.w.movement, t.w.pavement);
  EXPECT_EQ(t.st.units[0].state, 1);
  EXPECT_EQ(t.st.units[0].scene_x, 8);
  // The scene leaves the queue when it is handed out, so no second reporter would be sent to it.
  EXPECT_TRUE(t.st.stations[0].queue.empty());
}

TEST(IncidentStations, AClosedStationsReporterNeverComesBack) {
  StationWorld t;
  t.st.stations[0].home_x = 2;  // a street cell: no station building stands there
  t.st.stations[0].home_y = 2;
  t.st.stations[0].queue.push_back({1, 1});
  t.st.weekly_reset(t.w.entities, t.w.movement, t.w.city_map());
  EXPECT_EQ(t.st.stations[0].closed, 1);
  EXPECT_TRUE(t.st.stations[0].queue.empty());
  EXPECT_EQ(t.reporter().alive, 0);
  EXPECT_EQ(t.reporter().held, 1);
  // A second reset must not revive him; alive 0 and held 1 outlast the week.
  t.st.weekly_reset(t.w.entities, t.w.movement, t.w.city_map());
  EXPECT_EQ(t.reporter().alive, 0);
  // The closed station is the only one, so there is nowhere to put the scene.
  EXPECT_FALSE(t.st.enqueue(25, 1, 1));

  t.st.tick_counter = 9;
  t.st.next_case_id = 4;
  t.st.clear();
  EXPECT_EQ(t.st.tick_counter, 0u);
  EXPECT_EQ(t.st.next_case_id, 0u);
  EXPECT_TRUE(t.st.stations.empty());
}

}  // namespace
}  // namespace vyr::core
