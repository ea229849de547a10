/*
 * Checks that movement steps, order anchor points, names, entity flags and cell data survive a
 * save and a load, and what a load does when an older stream lacks them. The source world is
 * filled one way and the twin another, so kept, cleared, derived and loaded values can be told
 * apart. Where a value is derived from the buildings, the same buildings are set up in both maps
 * by hand before the load, because the map does not come from the stream. The last tests patch
 * single values to find where a load starts to refuse and what it quietly drops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/movement/walk_step.h"
#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

// Fills the twin with the second variant before loading, so leftovers of its own would show. A
// failed load is reported without ending the calling test, which goes on to read the twin.
void load_twin(World& twin, const World& source, std::uint32_t version = kSaveFormatVersion) {
  test::fill_save_world(twin, 1);
  EXPECT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, version))) << version;
}

TEST(V81V92Blocks, RoundTripIntoARebuiltTwin) {
  World source;
  test::fill_save_world(source, 0);
  World twin;
  test::expect_twin_loads_blocks(source, twin, {"v81", "v82", "v83", "v84", "v86", "v88", "v89", "v92"});

  for (std::size_t i = 0; i < source.entities.size(); ++i) {
    const Entity& a = source.entities.entities[i];
    const Entity& b = twin.entities.entities[i];
    EXPECT_EQ(b.scatter, a.scatter) << i;
    EXPECT_EQ(b.parked, a.parked) << i;
    EXPECT_EQ(b.first_name, a.first_name) << i;
    EXPECT_EQ(b.nickname, a.nickname) << i;
    EXPECT_EQ(b.last_name, a.last_name) << i;
  }
  EXPECT_EQ(twin.entities.entities[1].nickname, "Knuckles");
  // at() throws if the walker or slot is missing, where plain indexing would read past the end.
  const MovementSystem::Walker& walker = twin.movement.walkers.at(0);
  EXPECT_EQ(walker.fine_steps, source.movement.walkers[0].fine_steps) << "a small value of 0xFF comes back as 0xFF";
  EXPECT_EQ(walker.fine_index, 1);
  // A negative value here shows that the sign survives the stream.
  EXPECT_EQ(walker.fine_sub_x, -1);
  EXPECT_EQ(walker.fine_sub_y, 5);
  const Order& current = *twin.orders.slots.at(0).current;
  EXPECT_EQ(current.anchor_x, 3);
  EXPECT_EQ(current.anchor_sub_x, 10);
  EXPECT_EQ(current.anchor_sub_y, 90);
  for (std::size_t i = 0; i < source.map->cells.size(); ++i) {
    EXPECT_EQ(twin.map->cells[i].flags, source.map->cells[i].flags) << i;
    EXPECT_EQ(twin.map->cells[i].raised, source.map->cells[i].raised) << i;
    EXPECT_EQ(twin.map->cells[i].takings, source.map->cells[i].takings) << i;
  }
}

// Each row changes one field and names the block that must be the only one to move. The step row
// flips a bit with xor, so the step differs whatever it held before.
TEST(V81V92Blocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v81", [](World& w) { w.entities.entities[4].scatter = 1; }},
      {"v82", [](World& w) { w.movement.walkers[0].fine_steps[1] ^= 1ull << 56; }},
      {"v82", [](World& w) { w.movement.walkers[0].fine_sub_x = 0; }},
      {"v83", [](World& w) { w.orders.slots[0].current->anchor_sub_y = 3; }},
      {"v84", [](World& w) { w.entities.entities[0].parked = 1; }},
      {"v86", [](World& w) { w.map->cells[40].flags |= 0x400; }},
      {"v88", [](World& w) { w.entities.entities[2].nickname = "Lefty"; }},
      {"v89", [](World& w) { w.map->cells[50].raised = 0; }},
      {"v92", [](World& w) { w.map->cells[50].takings = 9; }},
  });
}

TEST(V81V92Blocks, StepListsKeepTheirFirst255StepsAndOlderPacking) {
  World source;
  test::fill_save_world(source, 0);
  MovementSystem::Walker& walker = source.movement.walkers.at(0);
  walker.fine_steps.clear();
  // 300 steps, more than the block keeps. The varying arguments make a lost or shifted step
  // visible: step 2 carries a small value of 2 % 3 - 1 = 1 and flag 0, step 3 carries -1 and flag
  // 1.
  for (int n = 0; n < 300; ++n) walker.fine_steps.push_back(make_fine_step(n % 96, 7, 1, 0, 1, n % 3 - 1, 2, n % 2));

  World twin;
  load_twin(twin, source);
  const std::vector<std::uint64_t> first(walker.fine_steps.begin(), walker.fine_steps.begin() + 255);
  EXPECT_EQ(twin.movement.walkers[0].fine_steps, first);

  // Before version 87 only the first flag is packed: the small values and
  // the second flag are those of a fresh step.
  for (const std::uint32_t version : {82u, 86u}) {
    World older;
    load_twin(older, source, version);
    const std::vector<std::uint64_t>& steps = older.movement.walkers[0].fine_steps;
    ASSERT_EQ(steps.size(), 255u) << version;
    for (std::size_t n = 0; n < steps.size(); ++n) {
      // Leaving out the last three arguments gives the values of a fresh step. Source step 3 was
      // made with -1, 2 and 1 there, and none of them may come back.
      EXPECT_EQ(steps[n], make_fine_step(static_cast<int>(n % 96), 7, 1, 0, 1)) << version << " step " << n;
    }
  }
}

TEST(V81V92Blocks, OlderStreamsClearOrDeriveWhatTheyLack) {
  World source;
  test::fill_save_world(source, 0);
  // The stored names belong to gang 0 and id 1, which is the entity at index 0.
  source.stored_boss_names[0] = {"Vince", "The Knife", "Marrel"};
  source.stored_boss_ids[0] = 1;
  // The derived open mark and raised flag of buildings, made alike in the
  // source and in every twin (the map is the city's, not the stream's).
  const auto make_buildings = [](World& w) {
    CellMap& map = *w.map;
    Cell& open_lot = map.cells[60];
    // Cells 60 to 63 cover the cases of the open mark one by one: a lot, a business building in
    // state 4, another kind of building in that same state, and premises whose setup is not
    // finished.
    map.set_kind(open_lot, 1);
    Cell& busy = map.cells[61];
    map.set_kind(busy, 5);
    busy.site_class = 5;
    busy.state_code = 4;
    busy.owner_gang = 2;
    Cell& shut = map.cells[62];
    map.set_kind(shut, 9);
    shut.state_code = 4;
    Cell& setting_up = map.cells[63];
    map.set_kind(setting_up, 3);
    setting_up.has_premises = 1;
    setting_up.premises.setup_state = 4;
    setting_up.premises.type = 15;
  };
  make_buildings(source);

  // Each flag says whether a stream of that version carries the field. Where it is false the load
  // has to clear or derive the value.
  struct Row {
    std::uint32_t version;
    bool scatter, parked, names, high_flags, raised;
  };
  // Each version after 80 adds at least one field: 84 has the scatter and parked flags, 87 the
  // high cell flags, 88 the names and 89 the raised flags.
  for (const Row& row : std::vector<Row>{{80, false, false, false, false, false},
                                         {84, true, true, false, false, false},
                                         {87, true, true, false, true, false},
                                         {88, true, true, true, true, false},
                                         {89, true, true, true, true, true}}) {
    World twin;
    test::fill_save_world(twin, 1);
    // The twin gets the same stored names as the source, so the boss can be given them back even
    // by a stream without a names block.
    twin.stored_boss_names[0] = source.stored_boss_names[0];
    twin.stored_boss_ids[0] = 1;
    make_buildings(twin);
    // The takings are copied before the load, as the twin's own values are needed for comparison
    // afterwards.
    const std::vector<std::uint16_t> twin_takings = [&] {
      std::vector<std::uint16_t> t;
      for (const Cell& cell : twin.map->cells) t.push_back(cell.takings);
      return t;
    }();
    ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, row.version))) << row.version;
    const std::string at = "version " + std::to_string(row.version);
    const auto& list = twin.entities.entities;
    EXPECT_EQ(list[2].scatter, row.scatter ? 1 : 0) << at;
    EXPECT_EQ(list[1].scatter, 0) << at << ": the twin's flag is cleared";
    EXPECT_EQ(list[3].parked, row.parked ? 1 : 0) << at;
    EXPECT_EQ(list[2].parked, 0) << at;
    EXPECT_EQ(list[1].first_name, row.names ? "Sal0" : "") << at;
    // The boss gets his stored names back whatever the version.
    EXPECT_EQ(list[0].first_name, "Vince") << at;
    // From 88 on his nickname ends up empty although his first name is still the stored one;
    // before that both come from the stored names.
    EXPECT_EQ(list[0].nickname, row.names ? "" : "The Knife") << at;
    const Cell* cells = twin.map->cells.data();
    if (row.high_flags) {
      // With the bits in the stream nothing is derived: cell 60 is a lot, which an older load
      // would mark open, yet it reads 0 here.
      EXPECT_EQ(cells[12].flags & 0xFF00, 0x100) << at;
      EXPECT_EQ(cells[60].flags & 0xFF00, 0) << at;
    } else {
      EXPECT_EQ(cells[60].flags & 0x100, 0x100) << at << ": a lot in state 0 is open";
      EXPECT_EQ(cells[61].flags & 0x100, 0x100) << at << ": a business building in state 4 is open";
      EXPECT_EQ(cells[62].flags & 0x100, 0) << at << ": another building in state 4 is not";
      EXPECT_EQ(cells[63].flags & 0x100, 0) << at << ": premises still being set up";
      EXPECT_EQ(cells[0].flags & 0x100, 0) << at << ": a street";
    }
    if (row.raised) {
      EXPECT_EQ(cells[5].raised, 0) << at;
      EXPECT_EQ(cells[6].raised, 1) << at;
    } else {
      EXPECT_EQ(cells[60].raised, 1) << at;
      // This cell has an owner, which does not raise a building, so the 1 can only be the flag the
      // twin had before. Deriving sets flags and takes none away.
      EXPECT_EQ(cells[61].raised, 1) << at << ": the twin's flag is kept";
      EXPECT_EQ(cells[6].raised, 0) << at << ": the twin's lowered street stays lowered";
    }
    // The rows end at 89, so each twin is expected to keep the takings copied above.
    EXPECT_EQ(cells[7].takings, row.version >= 92 ? 0xFFFF : twin_takings[7]) << at;
  }
}

TEST(V81V92Blocks, OlderRaisedFlagsComeFromTheBuildings) {
  World source;
  test::fill_save_world(source, 0);
  World twin;
  test::fill_save_world(twin, 1);
  // Deriving keeps flags that are already set, so the twin starts with none; otherwise a row that
  // expects 0 could fail on a leftover.
  for (Cell& cell : twin.map->cells) cell.raised = 0;
  struct Row {
    const char* what;
    std::size_t cell;
    std::function<void(CellMap&, Cell&)> make;
    std::uint8_t raised;
  };
  // A lot is raised even with an owner. A building of kind 8 is raised while it has no manager,
  // owner or protection and its premises are absent or of type 15. A cell that is part of another
  // building, or an alley, is not.
  const std::vector<Row> rows = {
      {"a lot", 70, [](CellMap& map, Cell& c) { map.set_kind(c, 1); c.owner_gang = 1; }, 1},
      {"a free building", 71, [](CellMap& map, Cell& c) { map.set_kind(c, 8); }, 1},
      {"a managed building", 72, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.manager_id = 3; }, 0},
      {"an owned building", 73, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.owner_gang = 0; }, 0},
      {"a protected building", 74, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.independent = 1; }, 0},
      {"a building with premises", 75, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.has_premises = 1; c.premises.type = 14; }, 0},
      {"empty premises", 76, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.has_premises = 1; c.premises.type = 15; }, 1},
      {"a building's part", 77, [](CellMap& map, Cell& c) { map.set_kind(c, 8); c.anchor_x = 1; c.anchor_y = 1; }, 0},
      {"an alley", 78, [](CellMap& map, Cell& c) { map.set_kind(c, 12); }, 0},
  };
  for (const Row& r : rows) {
    r.make(*source.map, source.map->cells[r.cell]);
    r.make(*twin.map, twin.map->cells[r.cell]);
  }
  // Version 88 is the last one without the raised list, so the flags must come from the buildings.
  ASSERT_TRUE(load_world_bytes(twin, kName, test::block_test_stream(source, 88)));
  for (const Row& r : rows) EXPECT_EQ(twin.map->cells[r.cell].raised, r.raised) << r.what;

  // Version 89 with an empty list lowers every cell.
  for (Cell& cell : source.map->cells) cell.raised = 0;
  World lowered;
  load_twin(lowered, source, 89);
  for (const Cell& cell : lowered.map->cells) EXPECT_EQ(cell.raised, 0);
}

TEST(V81V92Blocks, RefusedCountsAndValues) {
  World source;
  test::fill_save_world(source, 0);
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const auto walkers = static_cast<std::uint32_t>(source.movement.walkers.size());
  const auto live = static_cast<std::uint32_t>(source.entities.size());
  const std::size_t v81 = test::block_test_start(source, "v81");
  const std::size_t v82 = test::block_test_start(source, "v82");
  const std::size_t v83 = test::block_test_start(source, "v83");
  const std::size_t v86 = test::block_test_start(source, "v86");
  const std::size_t v88 = test::block_test_start(source, "v88");
  const std::size_t v92 = test::block_test_start(source, "v92");
  // Offsets follow the record layout: a count, a four-byte index at +4, then the value at +8. A
  // walker's step index may equal its step count, so 2 loads with two steps and 3 does not. Extra
  // points are treated more gently than other records: one that names a missing order or queue
  // place is dropped and the load succeeds, while an entity or cell index out of range refuses the
  // stream.
  const std::vector<test::BlockPatch> patches = {
      {"scatter flags past the store", v81, live + 1, false, false},
      {"scatter index = entity count", v81 + 4, live, false, false},
      {"scatter index, the last entity", v81 + 4, live - 1, false, true},
      {"walkers past the walker list", v82, walkers + 1, false, false},
      {"walker index = walker count", v82 + 4, walkers, false, false},
      {"walker index, the last walker", v82 + 4, walkers - 1, false, true},
      {"step index above the step count", v82 + 8, 3, true, false},
      {"step index = step count", v82 + 8, 2, true, true},
      {"extra points past the stream", v83, 0xFFFFFFFFu, false, false},
      {"an extra point of a missing order is dropped", v83 + 4, 9999, false, true},
      {"an extra point past the queue is dropped", v83 + 8, 50, false, true},
      {"high flags 8", v86 + 8, 8, true, false},
      {"high flags 7", v86 + 8, 7, true, true},
      {"cell index past the map", v86 + 4, static_cast<std::uint32_t>(source.map->cells.size()), false, false},
      {"names past the store", v88, live + 1, false, false},
      {"name index = entity count", v88 + 4, live, false, false},
      {"takings past the cells", v92, static_cast<std::uint32_t>(source.map->cells.size()) + 1, false, false},
  };
  test::expect_patched_loads(good, patches);

  // 7 sets bits 8 to 10 and keeps the low byte.
  std::vector<std::uint8_t> seven = good;
  // The block stores bits 8 to 10 shifted down to the bottom of a byte, so 7 comes back as 0x700.
  // A cell with flags 0x105 would end as 0x705.
  test::patch_save_byte(seven, v86 + 8, 7);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, seven));
  // Reads the two low bytes of the cell index, which is enough for maps of up to 65536 cells.
  const std::uint32_t cell = static_cast<std::uint32_t>(good[v86 + 4]) | (static_cast<std::uint32_t>(good[v86 + 5]) << 8);
  EXPECT_EQ(twin.map->cells[cell].flags, (source.map->cells[cell].flags & 0xFF) | 0x700);

  // A dropped extra point leaves the loaded order without one.
  std::vector<std::uint8_t> missing = good;
  test::patch_save_u32(missing, v83 + 4, 9999);
  World dropped;
  test::fill_save_world(dropped, 1);
  ASSERT_TRUE(load_world_bytes(dropped, kName, missing));
  // 0xFFFF is the unset anchor, so the point did not land on this order by mistake.
  EXPECT_EQ(dropped.orders.slots.at(0).current->anchor_x, 0xFFFF);
}

TEST(V81V92Blocks, LongNamesKeepTheirFirst255Characters) {
  World source;
  test::fill_save_world(source, 0);
  // An overlong name is shortened and the load still succeeds; the source itself keeps all 300
  // characters.
  source.entities.entities[2].last_name = std::string(300, 'x');
  World twin;
  load_twin(twin, source);
  EXPECT_EQ(twin.entities.entities[2].last_name, std::string(255, 'x'));
}

}  // namespace
}  // namespace vyr::core
