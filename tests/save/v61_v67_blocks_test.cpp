// Blocks "v61" to "v67": stood-down flags, flee requests, the win rule, the
// digest baseline and the block byte layer, the police chief, the hire
// registers, the free pool and removed entities, the hiring flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/business_stage.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

using test::kBlockTestName;

// The list goes to the twin test alone. It has no v65 entry, although the version test below still
// loads a stream of version 65.
const std::vector<std::string> kBlocks = {"v61", "v62", "v63", "v64", "v66", "v67"};

TEST(V61V67Blocks, TwinLoadsEveryBlockBack) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::expect_twin_loads_blocks(source, twin, kBlocks);
  // A fatal assertion inside the helper returns from the helper alone, so the test has to stop
  // itself here. Without this the checks below would go on to read twin.map and entity 2 after a
  // failed load.
  if (testing::Test::HasFatalFailure()) return;

  // The flee requests survive the order system's rebind, the digest keeps
  // the saved baseline over the one the load started, and the chief's
  // reported mask starts clear.
  EXPECT_EQ(twin.orders.flee_requests, source.orders.flee_requests);
  // Fixed numbers pin the loaded values here; a comparison with the source would also pass if both
  // worlds held the same wrong number.
  EXPECT_EQ(twin.news_digest.hall_gang, 2);
  EXPECT_EQ(twin.news_digest.mayor, 3u);
  EXPECT_EQ(twin.news_digest.race_bits, source.news_digest.race_bits);
  EXPECT_EQ(twin.setup.wealth_target, -1);
  EXPECT_EQ(twin.setup.rule_word, source.setup.rule_word);
  EXPECT_EQ(twin.map->block_site_count, source.map->block_site_count);
  EXPECT_EQ(twin.city_values.chief.bytes(), source.city_values.chief.bytes());
  EXPECT_EQ(twin.hire_registers, source.hire_registers);
  EXPECT_EQ(twin.pool_ids, source.pool_ids);
  EXPECT_EQ(twin.entities.entities[2].image_flag_b, 1);
}

// Each row makes one edit to a filled world and names the block that has to change while the
// others stay as they were. v62 has four rows because it gathers fields of the order system, the
// setup, the news digest and the map.
TEST(V61V67Blocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"v61", [](World& w) { w.entities.entities[4].job_done = 1; }},
      {"v62", [](World& w) { w.orders.flee_requests.clear(); }},
      {"v62", [](World& w) { w.setup.rule_word = 1; }},
      {"v62", [](World& w) { w.news_digest.mayor = 1; }},
      {"v62", [](World& w) { w.map->block_site_count[0] = 0; }},
      {"v63", [](World& w) { w.city_values.chief.fear[3] = 0; }},
      {"v64", [](World& w) { w.hire_registers[1] = {5}; }},
      {"v66", [](World& w) { w.pool_ids.clear(); }},
      {"v67", [](World& w) { w.entities.entities[3].image_flag_a = 1; }},
  });
}

// A stream older than a block keeps the live values where the block says
// so; registers and the chief's reported mask are set whatever the version.
TEST(V61V67Blocks, OlderStreams) {
  World source;
  test::fill_save_world(source);
  // The explicit return type makes the lambda hand out a reference; with a deduced type each call
  // would copy the Entity.
  const auto& e = [](const World& w, std::size_t i) -> const Entity& { return w.entities.entities[i]; };
  // Each probe gives the version its field first appears in. The trailing 0, 1 on two rows says
  // that older streams reset the field to 0 instead of leaving the live value, so a version 63
  // load ends with an empty register.
  test::expect_versions(
      source, {60, 61, 62, 63, 64, 65, 66, 67},
      {
          {"stood down", 61, [&](const World& w) { return e(w, 3).job_done; }},
          {"week limit", 62, [](const World& w) { return w.setup.final_value; }},
          {"block layer", 62, [](const World& w) { return w.map->block_site_count[1]; }},
          {"chief like", 63, [](const World& w) { return w.city_values.chief.like[2]; }},
          {"register", 64, [](const World& w) { return static_cast<std::int64_t>(w.hire_registers[2].size()); }, 0, 1},
          {"second hiring flag", 67, [&](const World& w) { return e(w, 2).image_flag_b; }, 0, 1},
      },
      nullptr, [&](std::uint32_t version, const World& twin, const SaveView&) {
        EXPECT_EQ(twin.city_values.chief.reported_by, 0) << version;
        // The pool rebuilt from the store holds none of its unpooled classes.
        EXPECT_EQ(twin.pool_ids, version >= 66 ? source.pool_ids : std::vector<std::uint32_t>{}) << version;
        // Week 3: the first hiring flag is whether a gang pays him.
        if (version < 67) {
          EXPECT_EQ(e(twin, 0).image_flag_a, 1) << version;
          EXPECT_EQ(e(twin, 3).image_flag_a, 0) << version;
        }
        // The mark is set when the baseline came out of the stream, which needs version 62 or
        // later; a version 61 load leaves it at 0.
        EXPECT_EQ(twin.news_digest.restored, version >= 62 ? 1 : 0) << version;
      });
}

TEST(V61V67Blocks, EmptyStoodDownListClearsEveryFlag) {
  World source;
  test::fill_save_world(source);
  // With every flag at 0 the saved v61 list has a count of 0 and no indexes. The load must
  // therefore clear flags itself and not just set the listed ones.
  for (Entity& p : source.entities.entities) p.job_done = 0;
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, test::block_test_stream(source)));
  for (const Entity& p : twin.entities.entities) EXPECT_EQ(p.job_done, 0);
}

// A removed id takes its entity out of the order system again on the load.
TEST(V61V67Blocks, RemovedIdsAreRemovedAgain) {
  World source;
  test::fill_save_world(source);
  World twin;
  test::fill_save_world(twin, 1);
  // Taken before the append, so it is the index the extra person gets. Both worlds get the same
  // extra, and the source alone removes it, so the removal can reach the twin through the stream
  // only.
  const std::size_t index = source.entities.size();
  for (World* w : {&source, &twin}) {
    Entity extra;
    extra.category = kCategoryPerson;
    extra.subtype = 29;
    extra.alive = 1;
    w->entities.append(extra);
  }
  source.remove_entity(index);
  ASSERT_TRUE(load_world_bytes(twin, kBlockTestName, test::block_test_stream(source)));
  // Removed ids count from one while the index counts from zero: index 5 would be listed as id 6.
  EXPECT_EQ(twin.removed_ids, std::vector<std::uint32_t>{static_cast<std::uint32_t>(index + 1)});
  const Entity& removed = twin.entities.entities[index];
  EXPECT_EQ(removed.category, source.entities.entities[index].category);
  EXPECT_EQ(removed.alive, 0);
  EXPECT_EQ(removed.gang, -1);
  const OrderSlot* slot = twin.orders.slot_of(index);
  // Both outcomes mean that no order is left: the slot may be gone, or it may remain without a
  // current order.
  EXPECT_TRUE(slot == nullptr || !slot->current);
}

TEST(V61V67Blocks, RefusedCountsAndValues) {
  World world;
  test::fill_save_world(world);
  const std::vector<std::uint8_t> good = test::block_test_stream(world);
  const auto live = static_cast<std::uint32_t>(world.entities.size());
  const std::size_t v62 = test::block_test_start(world, "v62");
  const std::size_t fillers = saved_register_count(world);
  // Steps over a four-byte head, one byte per filler, the four-byte flee count and eight bytes per
  // request. With 3 fillers and 2 requests that is 4 + 3 + 4 + 16 = 27 bytes past the start of
  // v62.
  const std::size_t rule = v62 + 4 + fillers + 4 + 8 * world.orders.flee_requests.size();
  const std::size_t v63 = test::block_test_start(world, "v63");
  const std::size_t v64 = test::block_test_start(world, "v64");
  const std::size_t v66 = test::block_test_start(world, "v66");
  const std::size_t v61 = test::block_test_start(world, "v61");
  const std::uint32_t blocks = world.map->blocks_w * world.map->blocks_h;
  // The first flag of a row picks a one-byte patch over a four-byte one, the second says whether
  // the load must succeed. Indexes count from zero and ids from one, so with 5 live entities a
  // stood-down index of 5 is refused while a pool id of 5 loads. The City Hall gang may also be
  // -1, and the block count must equal width times height exactly.
  std::vector<test::BlockPatch> patches = {
      {"stood-down count above the live count", v61, live + 1, false, false},
      {"stood-down index at the live count", v61 + 4, live, false, false},
      {"flee count above the live count", v62 + 4 + fillers, live + 1, false, false},
      {"flee victim at the live count", v62 + 8 + fillers, live, false, false},
      {"rule 3", rule, 3, true, true},
      {"rule 4", rule, 4, true, false},
      {"City Hall gang -1", rule + 21, 0xFFFFFFFFu, false, true},
      {"City Hall gang 4", rule + 21, 4, false, false},
      {"candidate bits 15", rule + 26, 15, true, true},
      {"candidate bits 16", rule + 26, 16, true, false},
      {"mayor at the live count", rule + 27, live, false, true},
      {"mayor above the live count", rule + 27, live + 1, false, false},
      {"block count one short", rule + 31, blocks - 1, false, false},
      {"block count one over", rule + 31, blocks + 1, false, false},
      {"chief bribed-by 16", v63 + 12, 16, true, false},
      {"register count above the live count", v64, live + 1, false, false},
      {"register id 0", v64 + 4, 0, false, false},
      {"register id above the live count", v64 + 4, live + 1, false, false},
      {"pool id at the live count", v66 + 4, live, false, true},
      {"pool id above the live count", v66 + 4, live + 1, false, false},
  };
  // With no fillers, v62 + 4 is already the flee count, and these one-byte patches would hit that
  // instead.
  if (fillers > 0) {
    patches.push_back({"filler 0x20", v62 + 4, 0x20, true, true});
    patches.push_back({"filler 0x28", v62 + 4, 0x28, true, false});
    patches.push_back({"filler 0x80", v62 + 4, 0x80, true, false});
  }
  test::expect_patched_loads(good, patches);
}

}  // namespace
}  // namespace vyr::core
