// Blocks "v40" to "v44": followers and order targets, cell flags and the
// week they belong to, the gangs' planning bytes, obituaries, the look and
// the threat fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"

namespace vyr::core {
namespace {

using test::kBlockTestName;

const std::vector<std::string> kBlocks = {"v40", "v41", "v42", "v43", "v44"};

TEST(FollowerLookBlocks, TwinLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::expect_twin_loads_blocks(source, twin, kBlocks);
  if (testing::Test::HasFatalFailure()) return;

  // The leader links are rebuilt from the lists, the high flag byte is not
  // restored, and the targets reach the staged orders.
  EXPECT_EQ(twin.entities.entities[0].followers, (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(twin.entities.entities[1].leader_id, 1u);
  EXPECT_EQ(twin.entities.entities[2].leader_id, 1u);
  EXPECT_EQ(twin.entities.entities[3].leader_id, 0u);
  EXPECT_EQ(twin.map->cells[3].flags, 0x0004);
  EXPECT_EQ(twin.map->cells[9].flags, 0x0121) << "the high byte comes back with \"v86\"";
  EXPECT_EQ(twin.plan_lists[0].back().order.payload, source.plan_lists[0].back().order.payload);
  EXPECT_EQ(twin.muster.musters.at(0).rows.back().order.payload, source.muster.musters[0].rows.back().order.payload);
  ASSERT_NE(twin.orders.slot_of(1), nullptr);
  EXPECT_EQ(twin.orders.slot_of(1)->queue.back().payload, source.orders.slot_of(1)->queue.back().payload);
  EXPECT_EQ(twin.obituaries, source.obituaries);
  EXPECT_EQ(twin.entities.entities[2].threat_id, 1u);
  EXPECT_TRUE(twin.entities.next_threatened(0) <= 2);
}

TEST(FollowerLookBlocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v40", [](World& w) { w.entities.entities[3].followers = {1}; }},
      {"v40", [](World& w) { w.plan_lists[0].back().order.payload.bytes[1] = 0x01; }},
      {"v40", [](World& w) { w.map->cells[20].flags = 0x02; }},
      {"v41", [](World& w) { w.gangs[2].specialist_search = 2; }},
      {"v42", [](World& w) { w.obituaries.push_back("x"); }},
      {"v43", [](World& w) { w.entities.entities[3].watch_count = 1; }},
      {"v44", [](World& w) { w.entities.entities[3].walker = 1; }},
  });
}

// An order target whose bytes are empty is never written, whatever its
// dimensions: the loaded order keeps the base blocks' empty target.
TEST(FollowerLookBlocks, EmptyTargetIsNotWritten) {
  World source;
  test::fill_save_world(source);
  const auto span = test::save_block_span(source, kBlockTestName, kSaveFormatVersion, "v40");
  source.plan_lists[0].back().order.payload.bytes.clear();
  const auto shorter = test::save_block_span(source, kBlockTestName, kSaveFormatVersion, "v40");
  EXPECT_EQ((span.second - span.first) - (shorter.second - shorter.first), 8u + 8u + 2u);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, test::block_test_stream(source)));
  EXPECT_EQ(twin.plan_lists[0].back().order.payload.width, 0);
  EXPECT_TRUE(twin.plan_lists[0].back().order.payload.bytes.empty());
}

TEST(FollowerLookBlocks, OlderStreamsResetWhatTheyLack) {
  World source;
  test::fill_save_world(source);
  const auto gang_byte = [](std::size_t g) {
    return [g](const World& w) -> std::int64_t { return w.gangs[g].specialist_search; };
  };
  // Blocks a stream lacks reset their fields for every version (fresh 0).
  const std::vector<test::VersionProbe> probes = {
      {"followers", 40, [](const World& w) -> std::int64_t { return w.entities.entities[0].followers.size(); }, 0, 1},
      {"leader", 40, [](const World& w) -> std::int64_t { return w.entities.entities[1].leader_id; }, 0, 1},
      {"cell flags", 40, [](const World& w) -> std::int64_t { return w.map->cells[3].flags; }, 0, 1},
      // The high byte is "v86"'s.
      {"cell high byte", 86, [](const World& w) -> std::int64_t { return w.map->cells[9].flags >> 8; }, 0, 1},
      {"plan target", 40,
       [](const World& w) -> std::int64_t { return w.plan_lists.at(0).back().order.payload.bytes.size(); }, 0, 1},
      {"planning byte", 41, gang_byte(2), 0, 1},
      {"obituaries", 42, [](const World& w) -> std::int64_t { return w.obituaries.size(); }, 0, 1},
      {"look", 43, [](const World& w) -> std::int64_t { return w.entities.entities[1].seen_timer[3]; }, 0, 1},
      {"watch", 43, [](const World& w) -> std::int64_t { return w.entities.entities[1].watch_list[3]; }, 0, 1},
      {"threat", 44, [](const World& w) -> std::int64_t { return w.entities.entities[2].threat_id; }, 0, 1},
      {"threat state", 44, [](const World& w) -> std::int64_t { return w.entities.entities[2].falling; }, 0, 1},
  };
  test::expect_versions(source, {13, 39, 40, 41, 42, 43, 44, 117, 118}, probes);
}

// A pre-118 stream whose saved week is not the header's clears the passing
// marks of building cells; 118 on, and a matching week, keep them.
TEST(FollowerLookBlocks, StaleWeekClearsTransientFlagsBefore118) {
  World source;
  test::fill_save_world(source);
  Cell& cell = source.map->cells[9];
  source.map->set_kind(cell, 3);
  cell.flags = 0x61;
  std::size_t marked = 0;
  for (const Cell& c : source.map->cells) marked += (c.flags & 0xff) != 0 ? 1 : 0;
  struct Case {
    std::uint32_t version;
    bool stale;
    std::uint16_t flags;
  };
  // A stream before "v86" derives the open mark (0x100) of the building.
  const Case cases[] = {{117, true, 0x40}, {117, false, 0x61}, {118, true, 0x61}, {50, true, 0x140}};
  for (const Case& k : cases) {
    std::vector<std::uint8_t> s = test::block_test_stream(source, k.version);
    // The week stands before the cell list of five bytes a cell.
    const std::size_t end = test::save_block_span(source, kBlockTestName, k.version, "v40").second;
    if (k.stale) test::patch_save_u32(s, end - marked * 5 - 4 - 4, source.week + 1);
    World twin;
    test::fill_save_world(twin, 1);
    twin.map->set_kind(twin.map->cells[9], 3);  // the map is the rebuilt one's
    ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, s)) << k.version;
    EXPECT_EQ(twin.map->cells[9].flags, k.flags) << k.version << " stale " << k.stale;
  }
}

// Out-of-range recently spotted ids load as 0; out-of-range threat ids and
// follower ids refuse.
TEST(FollowerLookBlocks, RefusalsAndDroppedValues) {
  World source;
  test::fill_save_world(source);
  const std::uint32_t live = static_cast<std::uint32_t>(source.entities.entities.size());
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  const std::size_t v40 = test::block_test_start(source, "v40");
  const std::size_t v42 = test::block_test_start(source, "v42");
  const std::size_t v43 = test::block_test_start(source, "v43");
  const std::size_t v44 = test::block_test_start(source, "v44");
  // v40: count, index, flag, length, ids; v43: count, index, state, 4 bytes,
  // ids; v44: count, index, active, 3 bytes, threat.
  test::expect_patched_loads(good, {
      {"follower length above the live count", v40 + 9, live + 1, false, false},
      {"follower id 0", v40 + 13, 0, false, false},
      {"follower id past the store", v40 + 13, live + 1, false, false},
      {"follower id at the store's end", v40 + 13, live, false, true},
      {"follower list count above the live count", v40, live + 1, false, false},
      {"obituary count 4097", v42, 4097, false, false},
      {"threat id past the store", v44 + 12, live + 1, false, false},
      {"threat id at the store's end", v44 + 12, live, false, true},
      {"spotted id past the store", v43 + 13 + 12, live + 1, false, true},
  });

  // A target of 3 x 3 must carry 2 bytes: 1 and 3 refuse.
  const std::size_t plan = v40 + 4 + (4 + 1 + 4 + 8);
  for (const std::uint32_t bytes : {1u, 3u}) {
    test::expect_patched_load(good, plan + 4 + 8 + 4, bytes, false, false, "3 x 3 target of " + std::to_string(bytes));
  }

  std::vector<std::uint8_t> s = good;
  test::patch_save_u32(s, v43 + 13 + 12, live + 1);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, s));
  EXPECT_EQ(twin.entities.entities[1].watch_list[3], 0u);
  EXPECT_EQ(twin.entities.entities[1].watch_list[1], 3u);
}

std::size_t targets_held(const World& w) {
  std::size_t n = 0;
  for (const auto& rows : w.plan_lists) {
    for (const PlannedRow& r : rows) n += r.order.payload.bytes.empty() ? 0 : 1;
  }
  for (const OrderSlot& slot : w.orders.slots) {
    if (slot.current) n += slot.current->payload.bytes.empty() ? 0 : 1;
    for (const Order& o : slot.queue) n += o.payload.bytes.empty() ? 0 : 1;
  }
  for (const MusterRecord& m : w.muster.musters) {
    for (const PlannedRow& r : m.rows) n += r.order.payload.bytes.empty() ? 0 : 1;
  }
  return n;
}

// Targets whose place the load does not hold are read and dropped.
TEST(FollowerLookBlocks, TargetsWithoutAPlaceAreDropped) {
  World source;
  test::fill_save_world(source);
  const std::size_t v40 = test::block_test_start(source, "v40");
  const std::vector<std::uint8_t> good = test::block_test_stream(source);
  // The plan target (entity, row) follows the follower list; the first slot
  // target's entity follows the plan target.
  const std::size_t plan = v40 + 4 + (4 + 1 + 4 + 8) + 4;
  const std::size_t plan_bytes = 8 + 8 + source.plan_lists[0].back().order.payload.bytes.size();
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"plan list past the lists", plan, 99},
      {"row past the plan", plan + 4, 99},
      {"slot of no entity", plan + plan_bytes + 4, 99},
  };
  for (const Case& k : cases) {
    std::vector<std::uint8_t> s = good;
    test::patch_save_u32(s, k.at, k.value);
    World twin;
    test::fill_save_world(twin, 1);
    ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, s)) << k.what;
    EXPECT_EQ(targets_held(twin), targets_held(source) - 1) << k.what;
    EXPECT_EQ(twin.entities.entities[0].followers.size(), 2u) << k.what;
  }
}

}  // namespace
}  // namespace vyr::core
