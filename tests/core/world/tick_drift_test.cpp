// The copies the tick keeps (the walk grid, the store's row of person
// state) stay what a full rebuild from the records gives, over the benchmarks' cities, a week end and a save and
// load; and a writer that bypasses the change signal is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "save/save_stream.h"
#include "save/save_world.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/bench_cities.h"
#include "tests/support/world/ordered_city.h"
#include "tests/support/world/road_city.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/tick_drift.h"

namespace vyr::test {
namespace {

template <class City, class Tick>
void tick_checked(City& city, const core::World& w, int ticks, int every, Tick&& tick, const char* what) {
  for (int t = 1; t <= ticks; ++t) {
    tick(city);
    if (t % every != 0 && t != ticks) continue;
    const std::string drift = tick_drift(w);
    ASSERT_EQ(drift, "") << what << ", after tick " << t;
  }
}

// The road bytes the car planners keep on the ticking thread join the
// tick's checks: a street closed to cars by hand after the ticks have
// planned on it is reported by the traffic's checks, and once logged the
// next tick's plans take it.
TEST(TickDrift, AStreetClosedToCarsByHandIsCaughtInThePlannersRoadRow) {
  OrderedCity city;
  core::World& w = *city.world;
  for (int t = 0; t < 100; ++t) city.tick();
  ASSERT_EQ(tick_drift(w), "");
  core::CellMap& map = *w.city_map();
  const auto open = std::find_if(map.cells.begin(), map.cells.end(),
                                 [](const core::Cell& c) { return c.kind == 0 && (c.road_flags & 2) != 0; });
  ASSERT_NE(open, map.cells.end());
  open->road_flags = static_cast<std::uint8_t>(open->road_flags & ~2);
  const std::string drift = w.traffic.index_drift();
  EXPECT_NE(drift.find("road row drift at cell (" + std::to_string(open->x) + ", " + std::to_string(open->y) + ")"),
            std::string::npos)
      << drift;
  EXPECT_NE(tick_drift(w), "");
  map.note_walk_change(*open);
  for (int t = 0; t < 20; ++t) city.tick();
  EXPECT_EQ(tick_drift(w), "");
}

TEST(TickDrift, TheBenchmarkCitiesKeepTheirCopies) {
  {
    SiteOrderCity city;
    tick_checked(city, *city.world, 400, 1, [](SiteOrderCity& c) { c.tick(); }, "site orders");
  }
  FightingCity f;
  tick_checked(f, *f.city.world, 400, 1, [](FightingCity& c) {
    c.top_up();
    c.city.world->run_sim_tick(1);
  }, "bouts and shooters");
}

TEST(TickDrift, AWeekEndAndASaveAndLoadKeepTheCopies) {
  OrderedCity city;
  core::World& w = *city.world;
  // A drift stays until a full rebuild, so a check every few ticks still
  // catches a writer that bypasses the signal; around the week end every
  // tick is checked.
  tick_checked(city, w, 24000, 250, [](OrderedCity& c) { c.tick(); }, "the week");
  w.roll_week();
  ASSERT_EQ(tick_drift(w), "") << "at the week end";
  tick_checked(city, w, 100, 1, [](OrderedCity& c) { c.tick(); }, "after the week end");

  const std::vector<std::uint8_t> stream = core::build_save_stream(w, "Scene1", nullptr, core::kSaveFormatVersion);
  ASSERT_TRUE(core::load_world_bytes(w, "Scene1", stream));
  tick_checked(city, w, 100, 1, [](OrderedCity& c) { c.tick(); }, "after the load");
}

TEST(TickDrift, AWriterThatBypassesTheSignalIsCaughtAndANotedOneIsFollowed) {
  // A pavement row on a one-block map: the change at the map's last column
  // goes through the signal, the one beside it does not.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  w.add_person(0, 0);
  w.bind();
  w.movement.tick(w.store, &w.rng, 1);
  ASSERT_EQ(w.movement.walk_grid_drift(), "");

  w.map.set_kind(*w.map.cell_at(4, 0), 1);
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_FALSE(w.movement.cell_walkable(4, 0));
  EXPECT_EQ(w.movement.walk_grid_drift(), "");

  // Another pavement shape leaves the cell walkable: only the ground a step
  // reads changes.
  core::Cell& kerb = *w.map.cell_at(3, 0);
  ASSERT_TRUE(w.movement.cell_walkable(3, 0));
  kerb.shape = kerb.shape == 41 ? 20 : 41;
  w.movement.tick(w.store, &w.rng, 1);
  const std::string ground = w.movement.walk_grid_drift();
  EXPECT_NE(ground.find("cell (3, 0): ground kept"), std::string::npos) << ground;
  w.map.note_walk_change(kerb);
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(w.movement.walk_grid_drift(), "");

  w.map.cell_at(2, 0)->kind = 1;
  w.movement.tick(w.store, &w.rng, 1);
  const std::string drift = w.movement.walk_grid_drift();
  EXPECT_NE(drift.find("cell (2, 0): walk byte kept 1, the map gives 0"), std::string::npos) << drift;

  core::CellProp wall;
  wall.sprite = 28;
  wall.sub_x = 90;
  wall.sub_y = 48;
  w.map.cell_at(1, 0)->props.push_back(wall);
  w.map.note_walk_change(*w.map.cell_at(2, 0));
  w.movement.tick(w.store, &w.rng, 1);
  const std::string walls = w.movement.walk_grid_drift();
  EXPECT_NE(walls.find("cell (1, 0): walls"), std::string::npos) << walls;
}

TEST(TickDrift, TheDestinationDrawRowFollowsNotedWritesAndCatchesAHandWrite) {
  // On a grid city the buildings may take walkers and the pavement may not.
  WalkerWorld w(TestCity::grid(2, 2));
  w.bind();
  const auto bit = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint64_t* row = w.pavement.draw_row();
    const std::size_t p = static_cast<std::size_t>(y) * w.map.width_cells() + x;
    return row == nullptr ? -1 : static_cast<int>(row[p / 64] >> (p % 64) & 1);
  };
  EXPECT_EQ(bit(1, 1), 1);
  EXPECT_EQ(bit(0, 3), 0);
  EXPECT_EQ(bit(6, 5), 0);
  EXPECT_EQ(w.pavement.draw_row_drift(), "");

  // A pavement cell made a part of a building, its kind kept: a noted
  // change is taken, an unnoted one is reported.
  core::make_building_part(*w.map.cell_at(0, 3), 1, 3);
  w.map.note_walk_change(*w.map.cell_at(0, 3));
  EXPECT_EQ(w.pavement.draw_row_drift(), "");
  EXPECT_EQ(bit(0, 3), 1);
  core::make_building_part(*w.map.cell_at(0, 4), 1, 4);
  const std::string drift = w.pavement.draw_row_drift();
  EXPECT_NE(drift.find("destination draw row drift at cell (0, 4): kept 0, the cell gives 1"), std::string::npos)
      << drift;
  w.map.note_walk_change(*w.map.cell_at(0, 4));
  EXPECT_EQ(bit(0, 4), 1);
  // A building turned into a lot by its kind is followed through the log.
  w.map.set_kind(*w.map.cell_at(1, 1), 1);
  EXPECT_EQ(bit(1, 1), 0);
  EXPECT_EQ(w.pavement.draw_row_drift(), "");

  // An index that holds a cell away from its own place gives no row (its
  // logged changes could not find it): the draws read the cells.
  std::swap(w.map.cell_index[11], w.map.cell_index[12]);
  w.map.walk_log.note_all();
  EXPECT_EQ(w.pavement.draw_row(), nullptr);
  EXPECT_EQ(w.pavement.draw_row_drift(), "");
}

// The look's street row, laid out as the index's occupied bits (two words
// a row on a map 70 cells wide), follows kind writes noted in the walk log
// and reports one made by hand; an index that holds a cell away from its
// own place, or a grid of another size, gives no row.
TEST(TickDrift, TheLookStreetRowFollowsNotedKindWritesAndCatchesAHandWrite) {
  core::CellMap map = TestCity::grid(14, 2).map();  // 70 x 10 cells
  core::PersonCellIndex ix;
  ix.reset_cells(map.width_cells(), map.height_cells());
  ASSERT_EQ(ix.row_words, 2u);
  const auto bit = [&](std::uint32_t x, std::uint32_t y) {
    const std::uint64_t* row = ix.street_row(map);
    return row == nullptr ? -1 : static_cast<int>(row[y * ix.row_words + x / 64] >> (x % 64) & 1);
  };
  EXPECT_EQ(bit(0, 3), 1);
  EXPECT_EQ(bit(65, 3), 1);
  EXPECT_EQ(bit(66, 4), 0);
  EXPECT_EQ(bit(1, 1), 0);
  EXPECT_EQ(ix.street_drift(&map), "");

  // Through the log: a street cell built over and a building cleared.
  map.set_kind(*map.cell_at(65, 3), 3);
  map.set_kind(*map.cell_at(66, 4), 0);
  EXPECT_EQ(ix.street_drift(&map), "");  // logged, taken at the next ask
  EXPECT_EQ(bit(65, 3), 0);
  EXPECT_EQ(bit(66, 4), 1);
  EXPECT_EQ(ix.street_drift(&map), "");

  // A kind written by hand is caught until it is noted.
  map.cell_at(67, 6)->kind = 0;
  const std::string drift = ix.street_drift(&map);
  EXPECT_NE(drift.find("look street row drift at cell (67, 6): kept not street"), std::string::npos) << drift;
  map.note_walk_change(*map.cell_at(67, 6));
  EXPECT_EQ(bit(67, 6), 1);
  EXPECT_EQ(ix.street_drift(&map), "");

  // No row for a grid of another size, nor for an index that holds a cell
  // at two places.
  core::PersonCellIndex other;
  other.reset_cells(map.width_cells() - 1, map.height_cells());
  EXPECT_EQ(other.street_row(map), nullptr);
  map.cell_index[0] = map.cell_index[1];
  map.walk_log.note_all();
  EXPECT_EQ(ix.street_row(map), nullptr);
  EXPECT_EQ(ix.street_drift(&map), "");
}

TEST(TickDrift, AHandWriteOfWhatOnlyTheRoutePlannerReadsIsCaught) {
  // A car lane instead of a pavement leaves the cell walkable and its region
  // as it was; only the planner's street bit moves.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  w.bind();
  w.movement.tick(w.store, &w.rng, 1);
  ASSERT_EQ(w.movement.walk_grid_drift(), "");
  core::Cell& lane = *w.map.cell_at(2, 0);
  lane.road_flags = 2;
  EXPECT_TRUE(w.movement.cell_walkable(2, 0));
  const std::string drift = w.movement.walk_grid_drift();
  EXPECT_NE(drift.find("cell (2, 0): route byte kept"), std::string::npos) << drift;
  w.map.note_walk_change(lane);
  EXPECT_TRUE(w.movement.cell_walkable(2, 0));
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(w.movement.walk_grid_drift(), "");
}

TEST(TickDrift, BetweenTicksTheGridSeesANotedChangeAtOnceAndNoHandWrite) {
  WalkerWorld w(TestCity(1, 1));
  // No walker, so no search settles the grid the second tick leaves stale
  // (the first builds it).
  w.city.streets(0, 0, 4, 0);
  w.bind();
  w.movement.tick(w.store, &w.rng, 1);
  w.movement.tick(w.store, &w.rng, 1);
  ASSERT_TRUE(w.movement.cell_walkable(4, 0));

  // Read again in the same tick: the noted change at once, with no rebuild.
  w.map.set_kind(*w.map.cell_at(4, 0), 1);
  EXPECT_FALSE(w.movement.cell_walkable(4, 0));
  EXPECT_EQ(w.movement.walk_grid_drift(), "");

  // A hand write is not seen, and the drift check names it.
  w.map.cell_at(2, 0)->kind = 1;
  EXPECT_TRUE(w.movement.cell_walkable(2, 0));
  const std::string drift = w.movement.walk_grid_drift();
  EXPECT_NE(drift.find("cell (2, 0): walk byte kept 1, the map gives 0"), std::string::npos) << drift;

  // Cells put in wholesale keep the log's stamp, yet the grid does not
  // trust itself over them: it reads the new cells.
  std::vector<core::Cell> copy = w.map.cells;
  copy[w.map.index_of(*w.map.cell_at(1, 0))].kind = 1;
  w.map.cells = std::move(copy);
  EXPECT_FALSE(w.movement.cell_walkable(1, 0));
  EXPECT_FALSE(w.movement.cell_walkable(2, 0));
  EXPECT_TRUE(w.movement.cell_walkable(0, 0));
}

TEST(TickDrift, NoTwoStatesOfTheWalkLogsShareAStamp) {
  core::WalkChangeLog a;
  std::vector<std::uint64_t> seen{a.stamp()};
  core::WalkChangeLog b(a);
  seen.push_back(b.stamp());
  a.note(3);
  seen.push_back(a.stamp());
  b.note(3);
  seen.push_back(b.stamp());
  a.note_all();
  seen.push_back(a.stamp());
  b = a;
  seen.push_back(b.stamp());
  // A long run of notes rolls over into a new epoch rather than into the
  // next epoch's stamps.
  for (int i = 0; i < 5000; ++i) a.note(1);
  seen.push_back(a.stamp());
  std::vector<std::uint64_t> sorted = seen;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_NE(a.epoch(), b.epoch());
}

TEST(TickDrift, ADivideFollowsTheBlockKindStampAndCatchesAHandWrite) {
  // Three block columns, four rows: a band in column 1 from row 1, closed
  // in row 3.
  core::CellMap map = blank_map(3, 4, {1, 1, 1, 1, 21, 1, 1, 1, 1, 1, 23, 1});
  core::CityDivide divide(map);
  ASSERT_EQ(divide.has_band, (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_EQ(divide.drift(map), "");

  // A noted write: the kept index no longer claims to follow the kinds, and
  // the next rebuild takes them.
  map.block_kind[0] = 22;
  map.note_block_kind_change();
  EXPECT_EQ(divide.drift(map), "");
  divide.rebuild(map);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_EQ(divide.first_row[0], 0);

  // A hand write: the rebuild keeps the index, and the check names the
  // column until the write is noted.
  map.block_kind[2 * 3 + 2] = 21;
  divide.rebuild(map);
  EXPECT_EQ(divide.has_band[2], 0);
  const std::string drift = divide.drift(map);
  EXPECT_NE(drift.find("divide column 2: kept band 0, row 4, height 0; the block kinds give band 1, row 2, height 0"),
            std::string::npos)
      << drift;
  map.note_block_kind_change();
  divide.rebuild(map);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{1, 1, 1}));
  EXPECT_EQ(divide.drift(map), "");

  // A copy, a move and an assignment take new stamps on both sides: a map
  // moved from has lost its kinds, and the index built from it before does
  // not keep them.
  core::CellMap copy = map;
  divide.rebuild(copy);
  core::CellMap moved = std::move(copy);
  divide.rebuild(copy);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{0, 0, 0}));
  divide.rebuild(moved);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{1, 1, 1}));
  moved = blank_map(3, 4, std::vector<std::int32_t>(12, 1));
  divide.rebuild(moved);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{0, 0, 0}));
  divide.rebuild(map);
  map = std::move(moved);
  divide.rebuild(map);
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(divide.drift(map), "");
}

TEST(TickDrift, AHandWriteOfTheBlockKindsIsCaughtAfterTheTick) {
  OrderedCity city;
  core::World& w = *city.world;
  city.tick();
  ASSERT_EQ(tick_drift(w), "");
  // Block column 0's first block starts a band: the column's band moves to
  // row 0, or the column gains one.
  core::CellMap& map = *w.city_map();
  ASSERT_NE(map.block_kind[0], 21);
  ASSERT_NE(map.block_kind[0], 22);
  map.block_kind[0] = 22;
  city.tick();
  // The divides that still claim to follow the kinds (the walkers' one
  // is rebuilt each tick, the traffic's with its lanes) keep the old band.
  const std::string drift = tick_drift(w);
  EXPECT_NE(drift.find(" divide column 0: kept "), std::string::npos) << drift;
  map.note_block_kind_change();
  w.traffic.rebuild_lanes();
  city.tick();
  EXPECT_EQ(tick_drift(w), "");
  EXPECT_EQ(w.movement.divide.first_row[0], 0);
  EXPECT_EQ(w.traffic.divide.first_row[0], 0);
}

TEST(TickDrift, TheStoreRowOfPersonStateFollowsItsSettersAndCatchesAHandWrite) {
  core::EntityStore store;
  core::Entity p;
  p.category = core::kCategoryPerson;
  for (int i = 0; i < 3; ++i) store.append(p);
  ASSERT_TRUE(core::EntityStore::free_person(store.hot_row()[1]));

  // The setters, a removed person's slot taken by a driver, and records
  // pushed by hand (read again whole at the next scan).
  store.set_alive(store.entities[0], 0);
  store.set_category(store.entities[1], core::kCategoryEmpty);
  core::Entity driver = p;
  driver.in_vehicle = 1;
  store.replace(1, driver);
  store.entities.push_back(p);
  store.set_escort_id(store.entities[2], 1);
  store.set_burning(store.entities[2], 1);
  store.set_falling(store.entities[2], 1);
  store.set_falling(store.entities[2], 0);
  const std::uint8_t* row = store.hot_row();
  EXPECT_FALSE(core::EntityStore::free_person(row[0]));
  EXPECT_EQ(row[1], core::EntityStore::kHotPerson | core::EntityStore::kHotAlive | core::EntityStore::kHotInVehicle);
  EXPECT_TRUE(core::EntityStore::free_person(row[3]));
  EXPECT_EQ(row[2], core::EntityStore::kHotPerson | core::EntityStore::kHotAlive | core::EntityStore::kHotEscorted |
                        core::EntityStore::kHotBurning);
  EXPECT_EQ(store.hot_drift(), "");

  store.entities[2].held = 1;
  EXPECT_NE(store.hot_drift().find("person 2 (id 3): held kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_held(store.entities[2], 1);
  store.entities[3].escort_id = 2;
  EXPECT_NE(store.hot_drift().find("person 3 (id 4): escort_id kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_escort_id(store.entities[3], 2);

  // The threats' row: found past a run of eight clear bytes, cleared by its
  // setter, read again whole with the state bytes, and a hand write caught.
  for (int i = 0; i < 10; ++i) store.append(p);
  store.set_threat_id(store.entities[11], 3);
  EXPECT_EQ(store.next_threatened(0), 11u);
  EXPECT_EQ(store.next_threatened(12), store.size());
  core::Entity fleeing = p;
  fleeing.threat_id = 1;
  store.entities.push_back(fleeing);
  EXPECT_EQ(store.next_threatened(12), store.size() - 1);
  store.set_threat_id(store.entities[11], 0);
  EXPECT_EQ(store.next_threatened(0), store.size() - 1);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[4].threat_id = 9;
  EXPECT_NE(store.hot_drift().find("person 4 (id 5): threat_id kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_threat_id(store.entities[4], 9);

  // A running sighting timer, set and run out through the setter, and one
  // written by hand.
  store.set_seen_timer(store.entities[5], 3, 2);
  EXPECT_EQ(store.far_row()[5], core::EntityStore::kFarSeen);
  store.set_seen_timer(store.entities[5], 3, 0);
  EXPECT_EQ(store.far_row()[5], 0);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[6].seen_timer[2] = 4;
  EXPECT_NE(store.hot_drift().find("person 6 (id 7): seen_timer kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_seen_timer(store.entities[6], 2, 4);

  // The men on a crew's order: state 1 alone is marked, found past clear
  // bytes and left by a later state; a hand write either way is caught.
  store.set_muster_state(store.entities[10], 2);
  store.set_muster_state(store.entities[12], 1);
  EXPECT_EQ(store.next_mustered(0), 12u);
  EXPECT_EQ(store.next_mustered(13), store.size());
  store.set_muster_state(store.entities[12], 3);
  EXPECT_EQ(store.next_mustered(0), store.size());
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[7].muster_state = 1;
  EXPECT_NE(store.hot_drift().find("person 7 (id 8): muster_state kept as clear, the record says set"),
            std::string::npos)
      << store.hot_drift();
  store.set_muster_state(store.entities[7], 1);
  store.entities[7].muster_state = 0;
  EXPECT_NE(store.hot_drift().find("person 7 (id 8): muster_state kept as set, the record says clear"),
            std::string::npos)
      << store.hot_drift();
  store.set_muster_state(store.entities[7], 0);

  // A follower's leader: marked by its setter whatever the id, cleared by
  // it, and a hand write either way caught by name.
  store.set_leader_id(store.entities[9], 0xFFFFFFFFu);
  EXPECT_EQ(store.far_row()[9], core::EntityStore::kFarLed);
  store.set_leader_id(store.entities[9], 0);
  EXPECT_EQ(store.far_row()[9], 0);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[8].leader_id = 2;
  EXPECT_NE(store.hot_drift().find("person 8 (id 9): leader_id kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_leader_id(store.entities[8], 2);
  store.entities[8].leader_id = 0;
  EXPECT_NE(store.hot_drift().find("person 8 (id 9): leader_id kept as set, the record says clear"), std::string::npos)
      << store.hot_drift();
  store.set_leader_id(store.entities[8], 0);

  // A leader's men: marked while the list's setters leave anyone in it,
  // cleared when the last goes, and a hand write either way caught by name.
  store.add_follower(store.entities[9], 3);
  store.add_follower(store.entities[9], 5);
  store.add_follower(store.entities[9], 3);
  store.remove_follower(store.entities[9], 3);
  EXPECT_EQ(store.entities[9].followers, std::vector<std::uint32_t>{5});
  EXPECT_TRUE((store.far_row()[9] & core::EntityStore::kFarFollowed) != 0);
  EXPECT_EQ(store.take_followers(store.entities[9]), std::vector<std::uint32_t>{5});
  EXPECT_TRUE(store.entities[9].followers.empty());
  EXPECT_FALSE((store.far_row()[9] & core::EntityStore::kFarFollowed) != 0);
  store.set_followers(store.entities[9], {4, 6});
  EXPECT_EQ(store.far_row()[9], core::EntityStore::kFarFollowed);
  store.clear_followers(store.entities[9]);
  store.add_follower(store.entities[10], 2);
  store.remove_follower(store.entities[10], 2);
  EXPECT_FALSE((store.far_row()[9] & core::EntityStore::kFarFollowed) != 0);
  EXPECT_FALSE((store.far_row()[10] & core::EntityStore::kFarFollowed) != 0);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[8].followers = {2};
  EXPECT_NE(store.hot_drift().find("person 8 (id 9): followers kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_followers(store.entities[8], {2});
  store.entities[8].followers.clear();
  EXPECT_NE(store.hot_drift().find("person 8 (id 9): followers kept as set, the record says clear"), std::string::npos)
      << store.hot_drift();
  store.clear_followers(store.entities[8]);

  // The street ranks' row: kinds 28, 29 and 31 marked and no other, found
  // past clear bytes, left by a change of kind, read again whole after a
  // push by hand, and a hand write either way caught.
  const std::pair<int, bool> kinds[] = {{28, true}, {29, true}, {31, true}, {30, false}, {27, false}};
  for (const auto& [kind, marked] : kinds) {
    store.set_subtype(store.entities[9], static_cast<std::uint8_t>(kind));
    EXPECT_EQ(store.next_street_rank(0), marked ? 9u : store.size()) << kind;
  }
  store.set_subtype(store.entities[12], 29);
  EXPECT_EQ(store.next_street_rank(0), 12u);
  EXPECT_EQ(store.next_street_rank(13), store.size());
  core::Entity hood = p;
  hood.subtype = 31;
  store.entities.push_back(hood);
  EXPECT_EQ(store.next_street_rank(13), store.size() - 1);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[8].subtype = 28;
  EXPECT_NE(store.hot_drift().find("person 8 (id 9): subtype kept as another kind, the record says a street rank"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[8], 28);
  store.entities[12].subtype = 30;
  EXPECT_NE(store.hot_drift().find("person 12 (id 13): subtype kept as a street rank, the record says another kind"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[12], 30);

  // The street officers' kinds: 17 and 19 marked and no neighbour, past
  // clear bytes and a street rank, and a hand write either way caught by
  // the kind it hides.
  const auto next_officer = [&store](std::size_t from) {
    return core::EntityStore::next_in_row(store.kind_row(), store.size(), core::EntityStore::kKindOfficer, from);
  };
  const std::pair<int, bool> officer_kinds[] = {{17, true}, {19, true}, {16, false}, {18, false}, {20, false}};
  for (const auto& [kind, marked] : officer_kinds) {
    store.set_subtype(store.entities[11], static_cast<std::uint8_t>(kind));
    EXPECT_EQ(next_officer(0), marked ? 11u : store.size()) << kind;
  }
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[10].subtype = 19;
  EXPECT_NE(store.hot_drift().find("person 10 (id 11): subtype kept as another kind, the record says a street officer"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[10], 17);
  EXPECT_EQ(next_officer(0), 10u);
  store.entities[10].subtype = 18;
  EXPECT_NE(store.hot_drift().find("person 10 (id 11): subtype kept as a street officer, the record says another kind"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[10], 18);

  // The kinds the look's person lists hold, 16 and up: marked from 16 on
  // and not below, and a hand write across the line either way caught.
  const std::pair<int, bool> listed_kinds[] = {{15, false}, {16, true}, {0, false}, {255, true}, {12, false}};
  for (const auto& [kind, marked] : listed_kinds) {
    store.set_subtype(store.entities[0], static_cast<std::uint8_t>(kind));
    EXPECT_EQ((store.kind_row()[0] & core::EntityStore::kKindListed) != 0, marked) << kind;
  }
  store.set_subtype(store.entities[0], 15);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[0].subtype = 16;
  EXPECT_NE(store.hot_drift().find("person 0 (id 1): subtype kept as another kind, the record says a kind from 16 up"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[0], 16);
  store.entities[0].subtype = 15;
  EXPECT_NE(store.hot_drift().find("person 0 (id 1): subtype kept as a kind from 16 up, the record says another kind"),
            std::string::npos)
      << store.hot_drift();
  store.set_subtype(store.entities[0], 0);

  // The street cars with a driver: a vehicle of kind 13 with an occupant
  // and nothing else (a person's occupant field, another kind of vehicle,
  // an empty car), kept through the occupant, kind and category setters and
  // read again whole after a push by hand; a hand write of the driver
  // either way is caught.
  const std::size_t first_car = store.size();
  core::Entity car;
  car.category = core::kCategoryVehicle;
  car.subtype = 13;
  for (int i = 0; i < 12; ++i) store.append(car);
  store.set_occupant(store.entities[2], 1);  // a person
  EXPECT_EQ(store.next_driven_car(0), store.size());
  const std::size_t driven = first_car + 10;
  store.set_occupant(store.entities[driven], 2);
  EXPECT_EQ(store.next_driven_car(0), driven);
  EXPECT_EQ(store.next_driven_car(driven + 1), store.size());
  store.set_subtype(store.entities[driven], 12);
  EXPECT_EQ(store.next_driven_car(0), store.size());
  store.set_subtype(store.entities[driven], 13);
  store.set_category(store.entities[driven], core::kCategoryEmpty);
  EXPECT_EQ(store.next_driven_car(0), store.size());
  store.set_category(store.entities[driven], core::kCategoryVehicle);
  EXPECT_EQ(store.next_driven_car(0), driven);
  store.set_occupant(store.entities[driven], 0);
  EXPECT_EQ(store.next_driven_car(0), store.size());
  core::Entity taken = car;
  taken.occupant = 3;
  store.entities.push_back(taken);
  EXPECT_EQ(store.next_driven_car(0), store.size() - 1);
  EXPECT_EQ(store.hot_drift(), "");
  const std::size_t hand = first_car + 3;
  const std::string where = "person " + std::to_string(hand) + " (id " + std::to_string(hand + 1) + "): ";
  store.entities[hand].occupant = 1;
  EXPECT_NE(store.hot_drift().find(where + "occupant kept as clear, the record says set"), std::string::npos)
      << store.hot_drift();
  store.set_occupant(store.entities[hand], 1);
  EXPECT_EQ(store.hot_drift(), "");
  store.entities[hand].occupant = 0;
  EXPECT_NE(store.hot_drift().find(where + "occupant kept as set, the record says clear"), std::string::npos)
      << store.hot_drift();
}

TEST(TickDrift, TheStoreRowOfPlacesFollowsItsSettersAndCatchesAHandWrite) {
  core::EntityStore store;
  core::Entity p;
  p.category = core::kCategoryPerson;
  p.x = 7;
  p.y = 9;
  p.sub_x = 40;
  p.sub_y = 50;
  p.role = 31;  // not part of the place
  for (int i = 0; i < 4; ++i) store.append(p);
  const auto word = [](int x, int y, int sx, int sy) {
    return std::uint64_t(x) | std::uint64_t(y) << 16 | std::uint64_t(sx) << 48 | std::uint64_t(sy) << 56;
  };
  EXPECT_EQ(store.place_row()[3], word(7, 9, 40, 50));

  // Each setter, a slot taken again whole, and the highest cell and
  // sub-position values, which must not spill into a neighbouring field.
  store.set_place(store.entities[0], 65535, 65535, 255, 255);
  store.set_cell(store.entities[1], 3, 4);
  store.set_sub(store.entities[2], 95, 0);
  store.set_x(store.entities[3], 11);
  store.set_y(store.entities[3], 12);
  store.set_sub_x(store.entities[3], 13);
  store.set_sub_y(store.entities[3], 14);
  core::Entity moved = p;
  moved.x = 1;
  moved.sub_y = 2;
  store.replace(1, moved);
  const std::uint64_t* row = store.place_row();
  EXPECT_EQ(row[0], word(65535, 65535, 255, 255));
  EXPECT_EQ(row[1], word(1, 9, 40, 2));
  EXPECT_EQ(row[2], word(7, 9, 95, 0));
  EXPECT_EQ(row[3], word(11, 12, 13, 14));
  EXPECT_EQ(core::EntityStore::place_x(row[0]), 65535);
  EXPECT_EQ(core::EntityStore::place_sub_y(row[3]), 14);
  EXPECT_EQ(store.hot_drift(), "");

  // A record pushed by hand and then moved by hand is read whole at the
  // next scan; a setter on a copy outside the store leaves the row alone.
  store.entities.push_back(p);
  store.entities[4].y = 20;
  core::Entity copy = store.entities[2];
  store.set_cell(copy, 0, 0);
  EXPECT_EQ(store.place_row()[4], word(7, 20, 40, 50));
  EXPECT_EQ(store.place_row()[2], word(7, 9, 95, 0));
  EXPECT_EQ(store.hot_drift(), "");

  // A hand write of any one of the four fields is caught.
  const std::pair<void (*)(core::Entity&), const char*> writes[] = {
      {[](core::Entity& e) { e.x = 8; }, "cell (8, 20) sub (40, 50)"},
      {[](core::Entity& e) { e.y = 8; }, "cell (7, 8) sub (40, 50)"},
      {[](core::Entity& e) { e.sub_x = 8; }, "cell (7, 20) sub (8, 50)"},
      {[](core::Entity& e) { e.sub_y = 8; }, "cell (7, 20) sub (40, 8)"},
  };
  for (const auto& [write, says] : writes) {
    write(store.entities[4]);
    const std::string drift = store.hot_drift();
    EXPECT_NE(drift.find(std::string("person 4 (id 5): kept as cell (7, 20) sub (40, 50), the record says ") + says),
              std::string::npos)
        << drift;
    store.replace(4, p);
    store.set_y(store.entities[4], 20);
    EXPECT_EQ(store.hot_drift(), "");
  }

  store.clear();
  store.append(p);
  EXPECT_EQ(store.place_row()[0], word(7, 9, 40, 50));
}

// The claims the traffic keeps from rebuild to rebuild are those a rebuild
// from nothing makes, tick after tick of cars changing cells, turning and
// waiting, a car leaving the traffic to be driven and its driver getting
// out; a hand write of the claim grid, or of a road grid under a claim, is
// caught, and a rebuild of the lanes starts the claims afresh.
TEST(TickDrift, TheKeptCarClaimsAreThoseOfAFreshRebuildAndCatchAHandWrite) {
  RoadWorld w(road_grid(3, 3));
  for (const std::uint16_t y : {0, 4, 5, 9, 10, 14}) {
    for (std::uint16_t x = 0; x < 15; x += 3) w.add_car(x, y);
  }
  for (const std::uint16_t x : {0, 4, 9, 14}) w.add_car(x, 7, 30, 48);
  const std::size_t driver = w.add_person(1, 1);
  w.build();
  ASSERT_GT(w.traffic.cars.size(), 25u);
  const std::size_t handed = w.traffic.cars.back().entity;
  int changes = 0;
  std::vector<std::uint8_t> before;
  for (int t = 1; t <= 300; ++t) {
    SCOPED_TRACE(testing::Message() << "tick " << t);
    if (t == 100) {
      // The traffic lets go of its last car, which a driver takes over.
      ASSERT_EQ(w.traffic.cars.back().entity, handed);
      w.traffic.cars.pop_back();
      core::Entity& e = w.at(handed);
      w.store.set_subtype(e, 13);
      w.store.set_in_vehicle(w.at(driver), 1);
      w.store.set_occupant(e, core::entity_id(driver));
    }
    if (t == 200) w.store.set_in_vehicle(w.at(driver), 0);
    w.tick();
    w.traffic.rebuild_claims(w.store);
    ASSERT_EQ(w.traffic.claims_drift(), "");
    core::TrafficSystem fresh = w.traffic;
    fresh.rebuild_lanes();
    fresh.rebuild_claims(w.store);
    ASSERT_EQ(fresh.claims, w.traffic.claims);
    if (t == 150) {
      const core::Entity& e = w.at(handed);
      ASSERT_NE(w.traffic.claim_at(e.x, e.y), 0) << "the driven car's claim";
    }
    changes += before != w.traffic.claims ? 1 : 0;
    before = w.traffic.claims;
  }
  EXPECT_GT(changes, 30) << "claims that moved with the cars";

  std::vector<std::uint8_t>& claims = w.traffic.claims;
  const auto claimed = static_cast<std::size_t>(
      std::find_if(claims.begin(), claims.end(), [](std::uint8_t b) { return b != 0; }) - claims.begin());
  ASSERT_LT(claimed, claims.size());
  claims[claimed] ^= 1;
  const std::string bits = w.traffic.claims_drift();
  EXPECT_NE(bits.find("claim bits of cell"), std::string::npos) << bits;
  claims[claimed] ^= 1;
  ASSERT_EQ(w.traffic.claims_drift(), "");

  // Cars claim the cells ahead of them only on road: a road grid written
  // under the claims no longer gives the counts kept.
  std::vector<std::uint8_t> shapes = w.traffic.shape_grid;
  for (std::size_t c = 0; c < claims.size(); ++c) {
    if (claims[c] != 0) w.traffic.shape_grid[c] = 0;
  }
  const std::string counts = w.traffic.claims_drift();
  EXPECT_NE(counts.find("claim counts of cell"), std::string::npos) << counts;
  w.traffic.rebuild_lanes();
  EXPECT_EQ(w.traffic.shape_grid, shapes);
  w.traffic.rebuild_claims(w.store);
  EXPECT_EQ(w.traffic.claims_drift(), "");
}

// The near counts, near bits and cell chains the traffic keeps for its car
// positions from rebuild to rebuild answer as those made from nothing, tick
// after tick of cars changing cells and boxes, leaving at the map's edge and
// coming back, and the list shifting as a car stops and shrinking and
// growing as one leaves the traffic and comes back; positions off the grid
// and a crowd past a count's range are counted too, and a count or a
// position written by hand is caught.
TEST(TickDrift, TheKeptCarPositionEntriesAnswerAsAFreshCountAndCatchAHandWrite) {
  RoadWorld w(road_grid(3, 3));
  for (const std::uint16_t y : {0, 4, 5, 9, 10, 14}) {
    for (std::uint16_t x = 0; x < 15; x += 3) w.add_car(x, y);
  }
  w.build();
  core::TrafficSystem& t = w.traffic;
  ASSERT_GT(t.cars.size(), 25u);
  const core::TrafficSystem::Car last = t.cars.back();
  const auto answers = [](const core::TrafficSystem& a, const core::TrafficSystem& b) {
    for (std::int32_t y = -40; y < 15 * 96 + 40; y += 11) {
      for (std::int32_t x = -40; x < 15 * 96 + 40; x += 11) {
        std::int32_t ax = -1, ay = -1, adx = -9, bx = -1, by = -1, bdx = -9;
        if (a.car_at(x, y, ax, ay) != b.car_at(x, y, bx, by) || ax != bx || ay != by) return false;
        if (a.car_near(x, y, 30, ax, ay, adx) != b.car_near(x, y, 30, bx, by, bdx) || ax != bx || ay != by ||
            adx != bdx) {
          return false;
        }
      }
    }
    return true;
  };
  int moved = 0;
  std::vector<std::uint8_t> before;
  for (int tick = 1; tick <= 240; ++tick) {
    SCOPED_TRACE(testing::Message() << "tick " << tick);
    if (tick == 60) t.cars[2].parked = 1;  // every later position moves up the list
    if (tick == 90) t.cars[2].parked = 0;
    if (tick == 120) t.cars.pop_back();
    if (tick == 180) t.cars.push_back(last);
    w.tick();
    t.rebuild_claims(w.store);
    ASSERT_EQ(t.index_drift(), "");
    core::TrafficSystem fresh = t;
    fresh.car_near_flags.clear();  // nothing kept: made from nothing
    fresh.rebuild_claims(w.store);
    ASSERT_EQ(fresh.car_near_flags, t.car_near_flags);
    if (tick % 8 == 0) {
      ASSERT_TRUE(answers(t, fresh));
    }
    moved += before != t.car_near_flags ? 1 : 0;
    before = t.car_near_flags;
  }
  EXPECT_GT(moved, 40) << "near counts that moved with the cars";

  // Off the grid and crowded past 255 on one cell; the rebuild after drops
  // them all again.
  core::TrafficSystem extra = t;
  extra.add_car_position(-30, 400, 1, 0);
  extra.add_car_position(15 * 96 + 50, 300, 0, 1);
  for (int k = 0; k < 300; ++k) extra.add_car_position(7 * 96 + 10, 7 * 96 + 80, 1, 0);
  EXPECT_EQ(extra.index_drift(), "");
  EXPECT_EQ(extra.car_near_flags[extra.at(6, 7)], 255);
  std::int32_t cx = 0, cy = 0;
  EXPECT_TRUE(extra.car_at(-40, 400, cx, cy));
  EXPECT_EQ(cx, -30);
  extra.rebuild_claims(w.store);
  EXPECT_EQ(extra.index_drift(), "");
  EXPECT_EQ(extra.car_near_flags, t.car_near_flags);
  EXPECT_TRUE(answers(extra, t));

  const std::size_t flagged = static_cast<std::size_t>(
      std::find_if(t.car_near_flags.begin(), t.car_near_flags.end(), [](std::uint8_t k) { return k != 0; }) -
      t.car_near_flags.begin());
  ASSERT_LT(flagged, t.car_near_flags.size());
  const std::pair<void (*)(core::TrafficSystem&, std::size_t), const char*> writes[] = {
      {[](core::TrafficSystem& s, std::size_t) { s.car_positions[0].x += 96; }, "car position 0 at"},
      {[](core::TrafficSystem& s, std::size_t c) { ++s.car_near_flags[c]; }, "near count of cell"},
  };
  for (const auto& [write, found] : writes) {
    core::TrafficSystem bypassed = t;
    write(bypassed, flagged);
    const std::string drift = bypassed.index_drift();
    EXPECT_NE(drift.find(found), std::string::npos) << drift;
  }
}

// A 15 x 15 map with one road along row 7.
TestCity one_road() {
  TestCity city(3, 3);
  city.streets(0, 7, 14, 7, 3, 3);
  return city;
}

// The person index reads again only the records the store marked as
// written since its last pass; a writer of the store's rows that does not
// mark leaves the index on the old reading, and the drift check names it.
TEST(TickDrift, ThePersonIndexFollowsMarkedRowWritesAndCatchesAnUnmarkedOne) {
  const std::pair<void (*)(core::EntityStore&, std::size_t), const char*> writes[] = {
      {[](core::EntityStore& s, std::size_t i) {
         s.entities[i].x = 6;
         s.places[i] = core::EntityStore::place_word(s.entities[i]);
       },
       "the place row"},
      {[](core::EntityStore& s, std::size_t i) {
         s.entities[i].held = 1;
         s.hot[i] = core::EntityStore::hot_byte(s.entities[i]);
       },
       "the state byte"},
  };
  for (const auto& [write, what] : writes) {
    SCOPED_TRACE(what);
    RoadWorld w(one_road());
    const std::size_t a = w.add_person(5, 7);
    const std::size_t b = w.add_person(2, 3);
    const std::size_t c = w.add_person(9, 9);
    w.build();
    w.traffic.index_pedestrians(w.store);
    ASSERT_EQ(w.traffic.person_read_drift(w.store), "");

    // Every kind of marked writer is followed at the next pass.
    w.store.set_sub(w.at(b), 60, 30);
    w.at(c).sub_x = 20;  // as the walkers move: the record, then the row by index
    w.store.put_place(c, core::EntityStore::place_word(w.at(c)));
    w.store.set_held(w.at(b), 1);
    w.store.set_held(w.at(b), 0);
    w.store.set_cell(w.at(b), 4, 4);
    EXPECT_EQ(w.traffic.person_read_drift(w.store), "") << "a marked entity is read at the next pass";
    w.traffic.index_pedestrians(w.store);
    EXPECT_EQ(w.traffic.person_cell[b], 4 * 15 + 4);
    EXPECT_EQ(w.traffic.person_positions[b].x, 4 * 96 + 60);
    EXPECT_EQ(w.traffic.person_positions[c].x, 9 * 96 + 20);
    EXPECT_EQ(w.traffic.person_read_drift(w.store), "");

    // The records and the rows agree, so only the missing mark is at fault.
    write(w.store, a);
    ASSERT_EQ(w.store.hot_drift(), "");
    const std::string drift = w.traffic.person_read_drift(w.store);
    EXPECT_NE(drift.find("person index reading drift at entity 0 (id 1)"), std::string::npos) << drift;
    w.traffic.index_pedestrians(w.store);
    EXPECT_EQ(w.traffic.person_cell[a], 7 * 15 + 5) << "the unmarked write is not read";
    w.store.mark_changed(a);
    w.traffic.index_pedestrians(w.store);
    EXPECT_EQ(w.traffic.person_read_drift(w.store), "");
    EXPECT_EQ(w.traffic.index_drift(), "");
  }
}

// The marks stay right as the store grows past a word of them, a record is
// removed and its slot taken again, records are pushed by hand, the store
// shrinks and an older copy of it is put back: after each, the index holds
// what a reading of every record gives, and the tracking takes its cells.
TEST(TickDrift, ThePersonIndexsMarksFollowTheStoresSizeAndSlots) {
  RoadWorld w(one_road());
  for (int i = 0; i < 70; ++i) w.add_person(static_cast<std::uint16_t>(i % 15), static_cast<std::uint16_t>(i / 15));
  w.build();
  ASSERT_EQ(w.store.hot_drift(), "");  // arms the tracking's check of the index's cells
  const auto expect_whole = [&](const char* when) {
    SCOPED_TRACE(when);
    w.traffic.index_pedestrians(w.store);
    w.store.track_positions();
    EXPECT_EQ(w.store.hot_drift(), "");
    EXPECT_EQ(w.traffic.index_drift(), "");
    EXPECT_EQ(w.traffic.person_read_drift(w.store), "");
    std::size_t indexed = 0;
    for (std::size_t k = 0; k < w.store.entities.size(); ++k) {
      const core::Entity& e = w.store.entities[k];
      const bool free = e.category == core::kCategoryPerson && e.alive != 0 && e.held == 0 && e.in_vehicle == 0;
      const std::int32_t cell = free && e.x < 15 && e.y < 15 ? e.y * 15 + e.x : -1;
      EXPECT_EQ(w.traffic.person_cell[k], cell) << "entity " << k;
      indexed += cell >= 0 ? 1 : 0;
    }
    EXPECT_EQ(w.traffic.indexed_person_count(), indexed);
  };
  expect_whole("the first pass");

  for (int i = 0; i < 60; ++i) w.add_person(static_cast<std::uint16_t>(14 - i % 15), 10);
  w.store.set_cell(w.at(129), 3, 14);
  expect_whole("grown into a third word");

  w.store.set_category(w.at(64), core::kCategoryEmpty);
  w.store.set_cell(w.at(65), 20, 1);  // off the grid
  expect_whole("a record removed");
  core::Entity again = w.at(0);
  again.x = 12;
  again.y = 13;
  w.store.replace(64, again);
  expect_whole("its slot taken again");

  const core::EntityStore saved = w.store;
  core::Entity by_hand = w.at(1);
  by_hand.x = 2;
  w.store.entities.push_back(by_hand);
  w.store.set_cell(w.at(3), 9, 9);
  expect_whole("a record pushed by hand");

  w.store.entities.pop_back();
  w.store.entities.pop_back();
  expect_whole("a smaller store");

  w.store = saved;
  expect_whole("an older copy put back");
}

// The walkers mark every word of the store before a pass, which then reads
// eight records at a time: a run of eight with no person in it (cars, or
// records removed since) hands each to the tracking as -1, and one that
// was a person at the last reading leaves the index.
TEST(TickDrift, ARunOfEightWithNoPersonLetsGoOfThoseWhoWere) {
  RoadWorld w(one_road());
  for (std::size_t i = 0; i < 64; ++i) {
    const auto x = static_cast<std::uint16_t>(i % 15), y = static_cast<std::uint16_t>(i / 15);
    if (i >= 8 && i < 16) {
      w.add_car(x, y);
    } else {
      w.add_person(x, y);
    }
  }
  w.build();
  ASSERT_EQ(w.store.hot_drift(), "");
  w.traffic.index_pedestrians(w.store);
  w.store.track_positions();
  ASSERT_EQ(w.traffic.indexed_person_count(), 56u);

  // Removed after the pass: the tracking hands them on as off their feet.
  for (std::size_t k = 24; k < 32; ++k) w.store.set_category(w.at(k), core::kCategoryEmpty);
  w.store.track_positions();
  std::fill(w.store.changed.begin(), w.store.changed.end(), ~std::uint64_t{0});
  w.traffic.index_pedestrians(w.store);
  w.store.track_positions();
  for (std::size_t k = 0; k < 64; ++k) {
    const bool person = k < 8 || (k >= 16 && k < 24) || k >= 32;
    EXPECT_EQ(w.traffic.person_cell[k], person ? static_cast<std::int32_t>((k / 15) * 15 + k % 15) : -1)
        << "entity " << k;
  }
  EXPECT_EQ(w.traffic.indexed_person_count(), 48u);
  EXPECT_EQ(w.traffic.index_drift(), "");
  EXPECT_EQ(w.traffic.person_read_drift(w.store), "");
  EXPECT_EQ(w.store.hot_drift(), "");
}

// A move inside a cell writes the place in sub-units from the reading:
// cells far enough out that x and y have a high byte, and sub-positions at
// and past the cell's edge up to the byte's top (where one added to the
// next can carry) each give cell * 96 + sub, and the count of places past
// an edge follows them, whether the pass reads a person by his own mark or
// in a run of marked words as after the walkers. A person set down on the
// cell whose low half is all ones, off the grid, is no move inside his
// last cell (the index's "no reading" has that low half too).
TEST(TickDrift, ThePersonIndexsPlacesFollowMovesInFarCellsAndPastTheirEdges) {
  TestCity city(60, 60);  // 300 x 300 cells
  city.streets(0, 7, 299, 7, 3, 3);
  RoadWorld w(std::move(city));
  constexpr std::size_t kPersons = 20;  // one run of sixteen and a tail
  const auto cell_of = [](std::size_t i) {
    return std::pair(static_cast<std::uint16_t>(256 + i), static_cast<std::uint16_t>(299 - i));
  };
  for (std::size_t i = 0; i < kPersons; ++i) w.add_person(cell_of(i).first, cell_of(i).second);
  const std::size_t lost = w.add_person(3, 3);
  w.build();
  w.traffic.index_pedestrians(w.store);
  ASSERT_EQ(w.traffic.index_drift(), "");

  // Each step takes every person to the next pair: onto and off each edge
  // alone, both, and from one to the other. With an odd count of pairs,
  // each move is read once by a person's own mark and once in a run.
  const std::pair<std::uint8_t, std::uint8_t> subs[] = {
      {95, 95},   {96, 0},   {48, 48},  {0, 96},   {95, 95}, {127, 128},
      {224, 10}, {255, 255}, {10, 230}, {200, 95}, {48, 48}};
  constexpr std::size_t kSubs = std::size(subs);
  for (std::size_t step = 0; step < 2 * kSubs; ++step) {
    SCOPED_TRACE(step);
    for (std::size_t i = 0; i < kPersons; ++i) {
      const auto [sx, sy] = subs[(step + i) % kSubs];
      w.store.set_sub(w.at(i), sx, sy);
    }
    if (step % 2 == 0) std::fill(w.store.changed.begin(), w.store.changed.end(), ~std::uint64_t{0});
    w.traffic.index_pedestrians(w.store);
    for (std::size_t i = 0; i < kPersons; ++i) {
      const auto [x, y] = cell_of(i);
      const auto [sx, sy] = subs[(step + i) % kSubs];
      EXPECT_EQ(w.traffic.person_cell[i], y * 300 + x) << "person " << i;
      EXPECT_EQ(w.traffic.person_positions[i].x, x * 96 + sx) << "person " << i;
      EXPECT_EQ(w.traffic.person_positions[i].y, y * 96 + sy) << "person " << i;
    }
    EXPECT_EQ(w.traffic.index_drift(), "");
    EXPECT_EQ(w.traffic.person_read_drift(w.store), "");
  }

  w.store.set_held(w.at(lost), 1);
  w.traffic.index_pedestrians(w.store);
  w.store.set_held(w.at(lost), 0);
  w.store.set_cell(w.at(lost), 0xFFFF, 0xFFFF);
  w.traffic.index_pedestrians(w.store);
  EXPECT_EQ(w.traffic.person_cell[lost], -1);
  EXPECT_EQ(w.traffic.index_drift(), "");
  EXPECT_EQ(w.traffic.person_read_drift(w.store), "");
}

}  // namespace
}  // namespace vyr::test
