// Blocks "v56" to "v60": the round trip into a twin, what older streams
// leave or rebuild, the isolation of each block in the state hash, and the
// refusals of damaged streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_stream.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"

namespace vyr::core {
namespace {

using test::block_test_start;
using test::block_test_stream;
using test::BlockPatch;
using test::expect_patched_loads;
using test::expect_refused_load;
using test::kBlockTestName;

const std::vector<std::string> kBlocks = {"v56", "v57", "v58", "v59", "v60"};

// The walker the fixture gives its bytes (a load adds walkers of its own).
const MovementSystem::Walker& walker_of_3(const World& world) {
  for (const MovementSystem::Walker& w : world.movement.walkers) {
    if (w.entity == 3) return w;
  }
  static const MovementSystem::Walker kNone;
  return kNone;
}

TEST(TaskSightingBlocks, TwinLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::fill_save_world(twin, 1);
  const auto expected = test::save_block_hashes(source);
  const auto before = test::save_block_hashes(twin);
  for (const std::string& b : kBlocks) EXPECT_NE(before.at(b), expected.at(b)) << b << " has nothing to carry";

  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source)));
  const auto after = test::save_block_hashes(twin);
  for (const std::string& b : kBlocks) EXPECT_EQ(after.at(b), expected.at(b)) << b;

  // What byte-equal blocks could hide: signed values, the seat rows past the
  // count, the tree's shape, the sighting halves joined in order.
  const Entity& van = twin.entities.entities[4];
  EXPECT_EQ(van.seat_count, 3);
  EXPECT_EQ(van.seat_first[3], 255);
  EXPECT_EQ(van.seat_second[7], 0);
  EXPECT_EQ(twin.entities.entities[2].owning_gang, 0);
  EXPECT_EQ(twin.entities.entities[0].owning_gang, -1);
  ASSERT_NE(twin.task_roots[3].root, nullptr);
  ASSERT_EQ(twin.task_roots[3].root->children.size(), 2u);
  EXPECT_EQ(twin.task_roots[3].root->children[0]->children.size(), 1u);
  EXPECT_EQ(twin.task_roots[0].root, nullptr);
  EXPECT_EQ(twin.task_roots[1].root->param, -1);
  ASSERT_EQ(twin.orders.sightings.size(), 2u);
  EXPECT_EQ(twin.orders.sightings[0].subject, 2u);
  EXPECT_EQ(twin.orders.sightings[0].kind, 4);
  EXPECT_EQ(twin.orders.sightings[0].b, -1);
  EXPECT_TRUE(twin.orders.sightings[1].hidden());
  EXPECT_EQ(twin.orders.sightings[1].kind, 9);
  EXPECT_EQ(twin.orders.sightings[1].d, -1);
  EXPECT_EQ(twin.orders.captives.front().pressure, -1);
  ASSERT_EQ(twin.orders.bouts.records.size(), 2u);
  EXPECT_EQ(twin.orders.bouts.records[0].push_x, -1);
  EXPECT_EQ(twin.orders.bouts.records[0].last_frame_key, -1);
  EXPECT_EQ(walker_of_3(twin).lane_x, -5);
  std::uint64_t state = 0;
  ASSERT_TRUE(twin.movement.rng.get_state(&state));
  EXPECT_EQ(state, 0x89ABCDEFu);
  EXPECT_EQ(twin.justice.next_case_serial, 40);
  EXPECT_EQ(twin.incident_stations.units[1].state, 2);
  EXPECT_EQ(twin.incident_stations.stations[0].queue.size(), 2u);
  EXPECT_EQ(twin.entities.entities[3].joining_byte, 255);
}

TEST(TaskSightingBlocks, EachFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v56", [](World& w) { w.driving.journeys.front().door = 77; }},
      {"v56", [](World& w) { w.entities.entities[4].seat_second[2] = 99; }},
      {"v56", [](World& w) { w.gangs[2].goods.shipments.back().dest_y = 4; }},
      {"v56", [](World& w) { w.task_roots[3].root->children[1]->param = 5; }},
      {"v56", [](World& w) { w.movement.walker_of(0)->cell_shape = 4; }},
      {"v57", [](World& w) { w.movement.walker_of(0)->lane_y = 2; }},
      {"v58", [](World& w) { w.entities.entities[3].owning_gang = 2; }},
      {"v58", [](World& w) { w.orders.sightings[0].y = 6; }},
      {"v58", [](World& w) { w.orders.captives.front().assets.push_back({0, 0}); }},
      {"v59", [](World& w) { w.orders.sightings[0].c = 8; }},
      {"v59", [](World& w) { w.name_cursors[1].spare = 9; }},
      {"v59", [](World& w) { w.incident_stations.stations[1].queue.push_back({5, 5}); }},
      {"v59", [](World& w) { w.movement.rng.set_state(12); }},
      {"v60", [](World& w) { w.orders.bouts.records[1].ticks = 1; }},
      {"v60", [](World& w) { w.entities.entities[0].duty = 3; }},
  });
}

// Streams older than each block: the twin keeps what the block would carry,
// or gets the defaults and fix-ups the reader gives every version.
TEST(TaskSightingBlocks, OlderStreams) {
  World source;
  test::fill_save_world(source);
  // A case numbered past the counter, and joining weeks for the counters.
  source.justice.cases.front().id = 60;
  source.week = 5;
  // The weeks of joining, on both sides (their own block carries them).
  const auto joined = [](World& w) {
    w.entities.entities[0].hired_week = 3;  // weeks 3, 4, 5
    w.entities.entities[1].hired_week = 9;  // not yet joined: 0
    w.entities.entities[2].hired_week = 0;  // unset: every week
    w.entities.entities[3].hired_week = 0;
  };
  joined(source);
  World untouched;
  test::fill_save_world(untouched, 1);
  const auto serial = [](const World& w) { return w.justice.next_case_serial; };
  struct Row {
    std::uint32_t version;
    bool seats;        // "v56" read
    bool lanes;        // "v57" read
    bool marks;        // "v58" read: else defaults and no sightings
    bool counters;     // "v59" read: else the next case comes from the cases
    bool bouts;        // "v60" read: else no bouts and no duty
  };
  const std::vector<Row> rows = {
      {55, false, false, false, false, false}, {56, true, false, false, false, false},
      {57, true, true, false, false, false},   {58, true, true, true, false, false},
      {59, true, true, true, true, false},     {60, true, true, true, true, true},
      {70, true, true, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    World twin;
  test::fill_save_world(twin, 1);
    joined(twin);
    ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source, row.version)));
    const World& seats_from = row.seats ? source : untouched;
    EXPECT_EQ(twin.entities.entities[4].seat_first, seats_from.entities.entities[4].seat_first);
    EXPECT_EQ(twin.task_roots[2].next_serial, seats_from.task_roots[2].next_serial);
    EXPECT_EQ(twin.gangs[1].goods.shipments.front().load, seats_from.gangs[1].goods.shipments.front().load);
    // The walkers and captives are the base blocks' records, made anew: an
    // older stream leaves these bytes at their defaults.
    EXPECT_EQ(walker_of_3(twin).cell_shape, row.seats ? 3 : 255);
    EXPECT_EQ(walker_of_3(twin).lane_x, row.lanes ? -5 : -1);
    EXPECT_EQ(walker_of_3(twin).step_stop, row.lanes ? 1 : 0);

    EXPECT_EQ(twin.entities.entities[1].marking_gang, row.marks ? 1 : 0);
    EXPECT_EQ(twin.entities.entities[2].owning_gang, row.marks ? 0 : -1);
    EXPECT_EQ(twin.orders.sightings.size(), row.marks ? 2u : 0u);
    EXPECT_EQ(twin.orders.captives.front().intel_cursor, row.marks ? 2 : 0);
    EXPECT_EQ(twin.orders.captives.front().assets.size(), row.marks ? 1u : 0u);
    EXPECT_EQ(twin.driving.journeys.front().door, row.seats ? 2 : 255);

    if (row.counters) {
      EXPECT_EQ(serial(twin), serial(source));
      EXPECT_EQ(twin.name_cursors[0].group, source.name_cursors[0].group);
    } else {
      EXPECT_EQ(serial(twin), 61) << "the next case lies past case 60";
      EXPECT_EQ(twin.name_cursors[0].group, untouched.name_cursors[0].group);
    }
    // The weekly counters: saved from 59, raised by the weeks joined before 69.
    const std::uint8_t saved0 = row.counters ? 100 : 0;
    const int added = row.version < 69 ? 1 : 0;
    EXPECT_EQ(twin.entities.entities[0].joining_byte, saved0 + 3 * added);
    EXPECT_EQ(twin.entities.entities[1].joining_byte, 0);
    EXPECT_EQ(twin.entities.entities[2].joining_byte, 5 * added);
    EXPECT_EQ(twin.entities.entities[3].joining_byte, row.counters ? 255 : 5 * added) << "capped at 255";

    EXPECT_EQ(twin.orders.bouts.records.size(), row.bouts ? 2u : 0u);
    EXPECT_EQ(twin.entities.entities[2].duty, row.bouts ? 1 : 0);
  }
}

// Offsets of fields inside the stream of the filled world, by the layout
// the writers give: "v56" opens with one door byte per journey, then the
// seat list (count, then index, count, flag, pairs).
TEST(TaskSightingBlocks, RefusesDamagedStreams) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = block_test_stream(source);
  const std::size_t v56 = block_test_start(source, "v56");
  const std::size_t seats = v56 + source.driving.journeys.size();
  const std::size_t van_count = seats + 4 + 4;
  const std::size_t other_count = van_count + 2 + 3 * 2 + 4;
  const std::size_t gang0 = other_count + 2;
  // "v56" closes with the walker markers: a count and one (walker, byte).
  const std::size_t markers = test::save_block_span(source, kBlockTestName, kSaveFormatVersion, "v56").second - 4 - 5;
  const std::size_t lanes = block_test_start(source, "v57");
  const auto walkers = static_cast<std::uint32_t>(source.movement.walkers.size());

  const std::size_t v58 = block_test_start(source, "v58");
  const std::size_t marks = v58;  // count, then (index, mark, second, owner) x 2
  const std::size_t sightings = marks + 4 + 2 * 7;
  const std::size_t sighting0 = sightings + 4;
  const std::size_t captives = sighting0 + 2 * 12;

  const std::size_t v59 = block_test_start(source, "v59");
  const std::size_t acts = v59 + 2 * 8;
  const std::size_t counters = acts + 4 + 4 * source.orders.gang_acts.size();
  const std::size_t units = counters + 4 + 2 * 5 + 4 + 4 + 8;
  const std::size_t sighting_tails = units + 4 + 15;
  const std::size_t stations = sighting_tails + 4 + 2 * 14;

  const std::size_t v60 = block_test_start(source, "v60");
  const std::size_t bouts = v60 + 1;

  expect_patched_loads(good, {
      {"seat count 9", van_count, 9, true, false},
      {"seat list count past the store", seats, 7, false, false},
      {"shipment count past the cap", gang0, 100001, false, false},
      {"shipment count past the bytes", gang0, 100000, false, false},
      {"seat count 255: no pairs follow", other_count, 255, true, true},
      {"walker markers past the walkers", markers, walkers + 1, false, false},
      {"walker marker index past the walkers", markers + 4, walkers, false, false},
      {"walker groups past the walkers", lanes, walkers + 1, false, false},
      {"walker group index past the walkers", lanes + 4, walkers, false, false},
      {"mark 5", marks + 4 + 4, 5, true, false},
      {"second mark 5", marks + 4 + 5, 5, true, false},
      {"owner 4", marks + 4 + 6, 4, true, false},
      {"owner -2", marks + 4 + 6, 0xFE, true, false},
      {"owner -1", marks + 4 + 6, 0xFF, true, true},
      {"sightings past the cap", sightings, 4097, false, false},
      {"sighting subject past the store", sighting0, 7, false, false},
      {"sighting cell off the map", sighting0 + 8, 10, true, false},
      {"captive count differs", captives, 2, false, false},
      {"prison action 3", captives + 4, 3, true, false},
      {"prison action 2", captives + 4, 2, true, true},
      {"act count past the cap", acts, 4097, false, false},
      {"act values fewer than the acts", acts, 1, false, false},
      {"units past the records", units, 3, false, false},
      {"unit index past the records", units + 4, 2, false, false},
      {"sighting tails differ", sighting_tails, 1, false, false},
      {"station count differs", stations, 3, false, false},
      {"station queue 65", stations + 4 + 1, 65, false, false},
      {"bouts past the store", bouts, 7, false, false},
      {"bout entity past the store", bouts + 4, 6, false, false},
      {"bouts out of order", bouts + 4 + 26, 1, false, false},
  });

  // The table-less vehicle comes back without seats.
  std::vector<std::uint8_t> s = good;
  test::patch_save_byte(s, other_count, 255);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, s));
  EXPECT_EQ(twin.entities.entities[5].seat_count, Entity::kNoSeats);
  EXPECT_EQ(twin.entities.entities[5].seat_flag, 1);
}

TEST(TaskSightingBlocks, ASecondMarkAloneIsKept) {
  World source;
  test::fill_save_world(source);
  source.entities.entities[3].second_mark = 2;
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source)));
  EXPECT_EQ(twin.entities.entities[3].second_mark, 2);
  EXPECT_EQ(twin.entities.entities[3].owning_gang, -1);
}

// Refusals no patch of the filled stream reaches: the seat count 255 with
// no pairs, a tree the node reader rejects, equal bout indices, a queue of
// 64 cells, a hidden sighting.
TEST(TaskSightingBlocks, EdgeRecords) {
  struct Case {
    const char* what;
    void (*change)(World&);
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"a vehicle with no table but a flag writes no pairs",
       [](World& w) {
         w.entities.entities[4].seat_count = Entity::kNoSeats;
         w.entities.entities[4].seat_flag = 1;
       },
       true},
      {"a tree too deep for the node reader",
       [](World& w) {
         restart_gang_tasks(w.task_roots[0]);
         GangTask* node = w.task_roots[0].root.get();
         for (int d = 0; d < 70; ++d) {
           node->children.push_back(make_gang_task(w.task_roots[0], 1));
           node = node->children.back().get();
         }
       },
       false},
      {"bout indices 5, 5",
       [](World& w) {
         w.orders.bouts.records[0].person = 5;
         w.orders.bouts.records[1].person = 5;
       },
       false},
      {"bout indices 4, 5",
       [](World& w) {
         w.orders.bouts.records[0].person = 4;
         w.orders.bouts.records[1].person = 5;
       },
       true},
      {"a queue of 64 cells", [](World& w) { w.incident_stations.stations[0].queue.assign(64, {1, 1}); }, true},
      {"a queue of 65 cells", [](World& w) { w.incident_stations.stations[0].queue.assign(65, {1, 1}); }, false},
      {"a revealed cell off the map", [](World& w) { w.orders.captives.front().assets.push_back({10, 0}); }, false},
      {"a station scene off the map", [](World& w) { w.incident_stations.units[1].scene_y = 10; }, false},
  };
  for (const Case& c : cases) {
    World source;
  test::fill_save_world(source);
    c.change(source);
    if (!c.accepted) {
      expect_refused_load(block_test_stream(source), c.what);
      continue;
    }
    World twin;
  test::fill_save_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, block_test_stream(source))) << c.what;
    const auto loaded = test::save_block_hashes(twin);
    const auto saved = test::save_block_hashes(source);
    for (const std::string& b : kBlocks) EXPECT_EQ(loaded.at(b), saved.at(b)) << c.what << ": " << b;
  }
}

}  // namespace
}  // namespace vyr::core
