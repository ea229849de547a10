// Blocks "v45" to "v51": gang acts, the walkers' flags, the intruder watch,
// car lanes, the most-wanted list, assignment words, weekly incomes, income
// trends and the patrol units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"

namespace vyr::core {
namespace {

using test::kBlockTestName;

const std::vector<std::string> kBlocks = {"v45", "v46", "v47", "v48", "v50", "v51"};

// After the helper has loaded the blocks into the twin, single fields are checked by hand, above
// all those holding -1 or all bits set, where a wrong width or sign on reading would show.
TEST(ActsPatrolBlocks, TwinLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::expect_twin_loads_blocks(source, twin, kBlocks);
  // A fatal failure inside the helper ends only the helper, so the test has to stop itself before
  // it indexes into lists that may not have been loaded.
  if (testing::Test::HasFatalFailure()) return;

  // Signed values come back signed; the act's value is not this block's.
  ASSERT_EQ(twin.orders.gang_acts.size(), 2u);
  EXPECT_EQ(twin.orders.gang_acts[0].persons, source.orders.gang_acts[0].persons);
  // This coordinate is expected as the unsigned 0xFFFF, while the patrol point's x further down
  // must read as -1.
  EXPECT_EQ(twin.orders.gang_acts[0].y, 0xFFFF);
  EXPECT_EQ(twin.orders.gang_acts[0].value, -5);
  EXPECT_EQ(twin.intruder_watch.ticks, source.intruder_watch.ticks);
  // The per-person table grows only to its last set entry.
  EXPECT_EQ(twin.intruder_watch.last_cell,
            (std::vector<std::uint32_t>{IntruderWatch::kUnknownCell, source.intruder_watch.last_cell[1]}));
  EXPECT_EQ(twin.gangs[1].intruders_noticed, -1);
  EXPECT_EQ(twin.gangs[2].weekly_income[0], -1);
  EXPECT_EQ(twin.patrol.respawn_counter, -1);
  ASSERT_EQ(twin.patrol.units.size(), 1u);
  EXPECT_EQ(twin.patrol.units[0].pause, -1);
  EXPECT_EQ(twin.patrol.units[0].points[3].x, -1);
  EXPECT_EQ(twin.most_wanted, source.most_wanted);
  // Gang 0 is a real owner here and must not be confused with 255, the figure that streams without
  // this field leave behind.
  EXPECT_EQ(twin.entities.entities[2].territory_gang, 0);
}

TEST(ActsPatrolBlocks, OneChangedFieldMovesOnlyItsBlock) {
  // An edit may alter the bytes of the block named beside it and no other. Block v47 is listed
  // twice because it holds both the watch records and the territory of the entities. The trend
  // edit writes 57 if the code was 56 and 56 otherwise, so it is a change whatever the filled
  // world holds.
  test::expect_only_block_moves({
      {"v45", [](World& w) { w.orders.gang_acts[1].persons.push_back(4); }},
      {"v46", [](World& w) { w.movement.walkers[0].crossing = 0; }},
      {"v47", [](World& w) { w.intruder_watch.ensure_record(9).visitor = 2; }},
      {"v47", [](World& w) { w.entities.entities[3].territory_gang = 2; }},
      {"v48", [](World& w) { w.traffic.cars[0].turn_lane = 72; }},
      {"v50", [](World& w) { w.most_wanted.ids[4] = 2; }},
      {"v51", [](World& w) { w.income_trends[3].subs[0].code = 56 + (w.income_trends[3].subs[0].code == 56); }},
      {"v51", [](World& w) { w.patrol.units[0].points[1].sub_y = 0; }},
  });
}

// The number after a probe's name is the first version that carries the field; the value after the
// getter is what an older stream must leave there. Most fall to 0, but the territory falls to 255
// and the trend code to 56.
TEST(ActsPatrolBlocks, OlderStreamsResetWhatTheyLack) {
  World source;
  test::fill_save_world(source);
  const std::vector<test::VersionProbe> probes = {
      {"acts", 45, [](const World& w) -> std::int64_t { return w.orders.gang_acts.size(); }, 0, 1},
      {"hurry", 46, [](const World& w) -> std::int64_t { return w.movement.walkers.at(0).hurry; }, 0, 1},
      {"crossing", 46, [](const World& w) -> std::int64_t { return w.movement.walkers.at(0).crossing; }, 0, 1},
      {"watch ticks", 47, [](const World& w) -> std::int64_t { return w.intruder_watch.ticks; }, 0, 1},
      {"watch records", 47, [](const World& w) -> std::int64_t { return w.intruder_watch.records.size(); }, 0, 1},
      {"territory", 47, [](const World& w) -> std::int64_t { return w.entities.entities[0].territory_gang; }, 255, 1},
      {"intruders noticed", 47, [](const World& w) -> std::int64_t { return w.gangs[1].intruders_noticed; }, 0, 1},
      {"lane", 48, [](const World& w) -> std::int64_t { return w.traffic.cars.at(0).turn_lane; }, 0, 1},
      {"most wanted", 50, [](const World& w) -> std::int64_t { return w.most_wanted.ids[5]; }, 0, 1},
      {"assignment", 51, [](const World& w) -> std::int64_t { return w.entities.entities[1].crew_slot; }, 0, 1},
      {"weekly income", 51, [](const World& w) -> std::int64_t { return w.gangs[3].weekly_income[1]; }, 0, 1},
      {"trend", 51, [](const World& w) -> std::int64_t { return w.income_trends[0].subs[0].code; }, 56, 1},
      // An older stream leaves the patrol system as it was.
      {"patrol counter", 51, [](const World& w) -> std::int64_t { return w.patrol.respawn_counter; }},
  };
  // The list has versions from before all these blocks and then every step from 45 to 51. A
  // version 47 stream, for example, must bring the watch but reset the car's lane, which came with
  // 48.
  test::expect_versions(source, {13, 44, 45, 46, 47, 48, 49, 50, 51}, probes);

  // Version 49 added nothing: its blocks are those of 48.
  const auto v48 = test::save_block_spans(source, kBlockTestName, 48);
  const auto v49 = test::save_block_spans(source, kBlockTestName, 49);
  EXPECT_EQ(v48.size(), v49.size());
  EXPECT_EQ(v49.count("v50"), 0u);
  // Equal numbers of blocks would not reveal a block that had grown, so the total length is
  // compared too.
  EXPECT_EQ(test::block_test_stream(source, 48).size(), test::block_test_stream(source, 49).size());
}

// Overwrites one value at a time in a good stream and checks whether the load is refused. Where a
// limit is tested, the nearest value that must still load often stands beside the refused one,
// such as a most-wanted count of 6 beside 7.
TEST(ActsPatrolBlocks, RefusedValues) {
  World source;
  test::fill_save_world(source);
  // The limits come from the filled world itself. As an index the size is already one too far; as
  // a count it takes size + 1 to be refused.
  const std::uint32_t live = static_cast<std::uint32_t>(source.entities.entities.size());
  const std::uint32_t cells = static_cast<std::uint32_t>(source.map->cell_count());
  const std::uint32_t walkers = static_cast<std::uint32_t>(source.movement.walkers.size());
  const std::uint32_t cars = static_cast<std::uint32_t>(source.traffic.cars.size());
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  // Block offsets are measured on the same source that produced the good stream, so they hold for
  // it; another world could place the blocks elsewhere.
  const auto at = [&](const char* block) { return test::block_test_start(source, block); };
  const std::size_t v45 = at("v45"), v46 = at("v46"), v47 = at("v47"), v48 = at("v48"), v50 = at("v50"),
                    v51 = at("v51");
  // v51: one assignment record, four gang pairs, sixteen trend codes, two
  // counters, the unit count, then the unit.
  const std::size_t trends = v51 + 4 + 8 + 32;
  const std::size_t unit = trends + 64 + 8 + 4;
  // The last flag of a row says whether the load must succeed. The offset trends + 60 hits the
  // sixteenth and last code, so the check has to cover the whole list and not just its first
  // entry.
  test::expect_patched_loads(good, {
      {"act count 4097", v45, 4097, false, false},
      {"walker index past the walkers", v46 + 4, walkers, false, false},
      {"gait count above the walkers", v46, walkers + 1, false, false},
      {"watch record count above the cells", v47 + 8, cells + 1, false, false},
      {"watch record cell past the map", v47 + 12, cells, false, false},
      {"car index past the cars", v48 + 4, cars, false, false},
      {"car lane 36", v48 + 8, 36, true, false},
      {"car lane 72", v48 + 8, 72, true, true},
      {"most-wanted count 7", v50, 7, false, false},
      {"most-wanted count 6", v50, 6, false, true},
      {"trend code 53", trends, 53, false, false},
      {"trend code 58", trends + 60, 58, false, false},
      {"trend code 57", trends, 57, false, true},
      {"unit count above the live count", unit - 4, live + 1, false, false},
      {"unit of a person not on patrol", unit, 2, false, false},
      {"unit past the store", unit, live, false, false},
      {"unit state 3", unit + 4, 3, true, false},
      {"unit state 2", unit + 4, 2, true, true},
  });
}

// The involved persons of one act: 4096 load, 4097 refuse.
TEST(ActsPatrolBlocks, InvolvedPersonsUpToTheirCap) {
  World source;
  test::fill_save_world(source);
  source.orders.gang_acts[0].persons.assign(4096, 1);
  World twin;
  // The twin is filled with another argument than the source and has its own acts, so the 4096
  // persons found afterwards must come from the stream.
  test::fill_save_world(twin, 1);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, good));
  EXPECT_EQ(twin.orders.gang_acts[0].persons.size(), 4096u);
  // The person count of the first act lies 15 bytes into the block. Only this count is raised to
  // 4097; the ids behind it stay as they are.
  const std::size_t involved = test::block_test_start(source, "v45") + 4 + 4 + 3 + 4;
  test::expect_patched_load(good, involved, 4097, false, false, "4097 involved persons");
}

}  // namespace
}  // namespace vyr::core
