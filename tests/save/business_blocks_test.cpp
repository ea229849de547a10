/*
 * Tests the save blocks that carry businesses, the economy model, the weekly history and the
 * premises. A source world is turned into bytes and loaded into a twin that was filled separately,
 * after which the fields are compared one by one. Other tests write the stream in older versions,
 * change one field to see which block moves, or patch single values at computed offsets to find
 * where loading refuses. Those offsets hold only for the world made by fill_save_world, so a
 * change to that fixture or to a block's layout must be followed here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

constexpr const char* kName = test::kBlockTestName;

std::vector<std::uint8_t> stream_of(const World& world, std::uint32_t version = kSaveFormatVersion) {
  return test::block_test_stream(world, version);
}

TEST(BusinessBlocks, RoundTripIntoARebuiltTwin) {
  World source;
  // Source and twin are filled with different arguments, so that equal fields after the load speak
  // for the stream and not for the fixture.
  test::fill_save_world(source, 0);
  source.map->cells[60].has_premises = 1;  // premises the twin's cell lacks
  source.map->cells[60].premises.type = 9;
  World twin;
  test::fill_save_world(twin, 1);
  twin.map->cells[18].has_premises = 1;  // premises the source's cell lacks
  ASSERT_TRUE(load_world_bytes(twin, kName, stream_of(source)));
  const CellMap& a = *source.map;
  const CellMap& b = *twin.map;

  for (const std::size_t i : test::kFilledBusinessCells) {
    // Adds the cell's index to the message of a failed check, which would otherwise name only the
    // field.
    SCOPED_TRACE(i);
    const Cell& s = a.cells[i];
    const Cell& t = b.cells[i];
    EXPECT_EQ(t.reserve, s.reserve);
    EXPECT_EQ(t.business_net, s.business_net);
    EXPECT_EQ(t.standing, s.standing);
    EXPECT_EQ(t.closed_weeks, s.closed_weeks);
    EXPECT_EQ(t.protector_gang, s.protector_gang);
    EXPECT_EQ(t.protection_level, s.protection_level);
    EXPECT_EQ(t.site_base, s.site_base);
    EXPECT_EQ(t.owner_gang, s.owner_gang);
    EXPECT_EQ(t.manager_id, s.manager_id);
    EXPECT_EQ(t.weeks_held, s.weeks_held);
    EXPECT_EQ(t.goods, s.goods);
    EXPECT_EQ(t.works_weeks, s.works_weeks);
    EXPECT_EQ(t.works_kind, s.works_kind);
    EXPECT_EQ(t.works_instalments, s.works_instalments);
    EXPECT_EQ(t.works_counted, s.works_counted);
    EXPECT_EQ(t.works_due, s.works_due);
    // "churn"
    EXPECT_EQ(t.sub_kind, s.sub_kind);
    EXPECT_EQ(t.business_row, s.business_row);
  }
  EXPECT_EQ(b.cells[7].reserve, 56) << "a part of a building is no business of its own";
  EXPECT_EQ(b.changed_cells, a.changed_cells);
  // The lot lost its business with the change that made it one.
  const Cell& lot = b.cells[test::kFilledLotCell];
  EXPECT_EQ(lot.reserve, 0);
  EXPECT_EQ(lot.owner_gang, 2) << "block v25 carries the owner of a cell outside biz";
  EXPECT_EQ(lot.site_base, 0u);
  EXPECT_EQ(lot.protection_fee, 0);
  // Influence falls back to 128 for each of the four gangs, not to 0 as the reserve and the fee
  // do.
  EXPECT_EQ(lot.influence, (GangBytes{128, 128, 128, 128}));

  // "econ"
  for (std::size_t r = 0; r < 3; ++r) {
    const EconomyModel::SiteRow& s = source.economic_model->site_rows[r];
    const EconomyModel::SiteRow& t = twin.economic_model->site_rows[r];
    EXPECT_EQ(t.demand, s.demand);
    EXPECT_EQ(t.saturation, s.saturation);
    EXPECT_EQ(t.trend, s.trend);
    EXPECT_EQ(t.last_move, s.last_move);
  }
  for (std::size_t r = 0; r < 2; ++r) {
    EXPECT_EQ(twin.economic_model->business_rows[r].saturation, source.economic_model->business_rows[r].saturation);
  }

  // "pool_hist"
  ASSERT_EQ(twin.week_history.size(), source.week_history.size());
  for (std::size_t w = 0; w < source.week_history.size(); ++w) {
    EXPECT_EQ(twin.week_history[w].week, source.week_history[w].week);
    EXPECT_EQ(twin.week_history[w].economy_a, source.week_history[w].economy_a);
    EXPECT_EQ(twin.week_history[w].economy_b, source.week_history[w].economy_b);
    EXPECT_EQ(twin.week_history[w].cash, source.week_history[w].cash);
  }
  EXPECT_EQ(twin.stance_matrix, source.stance_matrix);
  for (std::size_t k = 0; k < 10; ++k) {
    // Figures 6..9 travel in "v22".
    EXPECT_EQ(twin.armoury[1][k], source.armoury[1][k]) << k;
  }

  // "premises": the links come from block "v31".
  for (std::size_t n = 0; n < 2; ++n) {
    const std::size_t i = test::kFilledBusinessCells[n];
    const Premises& s = a.cells[i].premises;
    const Premises& t = b.cells[i].premises;
    SCOPED_TRACE(i);
    EXPECT_EQ(b.cells[i].has_premises, 1u);
    EXPECT_EQ(t.type, s.type);
    EXPECT_EQ(t.pct, s.pct);
    EXPECT_EQ(t.grade, s.grade);
    EXPECT_EQ(t.setup_state, s.setup_state);
    EXPECT_EQ(t.instalments_left, s.instalments_left);
    EXPECT_EQ(t.spare, s.spare);
    EXPECT_EQ(t.net, s.net);
    EXPECT_EQ(t.net_shown, s.net_shown);
    EXPECT_EQ(t.revenue, s.revenue);
    EXPECT_EQ(t.cost, s.cost);
    EXPECT_EQ(t.stock_main, s.stock_main);
    EXPECT_EQ(t.stock_extra, s.stock_extra);
    EXPECT_EQ(t.stock_press, s.stock_press);
    EXPECT_EQ(t.instalment_due, s.instalment_due);
    EXPECT_EQ(t.owner_gang, s.owner_gang);
    EXPECT_EQ(t.link_x, s.link_x);
  }
  // The saved premises replace the twin's instead of being merged with them: cell 18 loses the one
  // only the twin had, and cell 60 gains the one only the source had.
  EXPECT_EQ(b.cells[18].has_premises, 0u);
  EXPECT_EQ(b.cells[60].has_premises, 1u);
  EXPECT_EQ(b.cells[60].premises.type, 9);
  EXPECT_EQ(b.cells[60].premises.link_x, 0xFFFF) << "a new premises has no link yet";
}

// The number in a probe is the first version that carries the field. Where no further value is
// given, an older stream must leave the loading world's own figure in place. The premises byte is
// the exception and goes to 0 when a stream has the premises but not yet that byte.
TEST(BusinessBlocks, OlderStreamsKeepWhatTheyLack) {
  const auto cell = [](const World& w, std::size_t i) -> const Cell& { return w.map->cells[i]; };
  const std::vector<test::VersionProbe> probes = {
      {"biz cash", 1, [&](const World& w) { return cell(w, 6).reserve; }},
      {"biz owner", 3, [&](const World& w) { return cell(w, 6).owner_gang; }},
      {"biz outstanding", 7, [&](const World& w) { return cell(w, 6).works_due; }},
      {"econ", 1, [](const World& w) { return w.economic_model->site_rows[0].demand; }},
      {"history", 2, [](const World& w) { return w.week_history[0].economy_a; }},
      {"stances", 2, [](const World& w) { return w.stance_matrix[1]; }},
      {"figures", 2, [](const World& w) { return w.armoury[0][0]; }},
      {"premises", 3, [&](const World& w) { return cell(w, 6).premises.stock_press; }},
      {"premises byte 6", 7, [&](const World& w) { return cell(w, 6).premises.spare; }, 0, 3},
      {"churn", 3, [&](const World& w) { return cell(w, 6).sub_kind; }},
      {"churn cut", 3, [&](const World& w) { return static_cast<std::int64_t>(cell(w, 12).layers.size()); }},
  };
  World source;
  test::fill_save_world(source, 0);
  source.map->cells[12].layers.resize(2);  // the churn block cuts the twin's layers to it
  // The versions stand on both sides of the steps that matter: 2 and 3 for owner, premises and
  // churn, 6 and 7 for the outstanding works and the premises byte. The later ones show that the
  // fields are still carried.
  test::expect_versions(source, {2, 3, 6, 7, 8, 11, 12, 13}, probes);
}

// Adding 1 is a change whatever value the fixture put there. The edits touch different cells and
// rows, not just the first record of a block.
TEST(BusinessBlocks, OneChangedFieldMovesOnlyItsBlock) {
  test::expect_only_block_moves({
      {"biz", [](World& w) { w.map->cells[12].works_due += 1; }},
      {"econ", [](World& w) { w.economic_model->site_rows[1].trend += 1; }},
      {"pool_hist", [](World& w) { w.week_history[1].cash[2] += 1; }},
      {"premises", [](World& w) { w.map->cells[12].premises.stock_press += 1; }},
      // (a changed cell's sub-kind is also its building variant of "v121")
      {"churn", [](World& w) { w.map->cells[7].business_row += 1; }},
  });
}

// Limits are tested in two ways. Values that would make a broken stream are patched into good
// bytes; sizes that a world can really have are built in the world and then saved.
TEST(BusinessBlocks, CapsAndCheckedValues) {
  World source;
  test::fill_save_world(source);
  const std::vector<std::uint8_t> good = stream_of(source);
  const std::size_t biz = test::block_test_start(source, "biz");
  const std::size_t econ = test::block_test_start(source, "econ");
  const std::size_t pool = test::block_test_start(source, "pool_hist");
  const std::size_t premises = test::block_test_start(source, "premises");
  const std::size_t churn = test::block_test_start(source, "churn");
  // Offsets in the filled world: two register placeholders of 15 bytes, two
  // history records of 56.
  const std::size_t history = pool + 4 + 2 * 15;
  const std::size_t series = history + 4 + 20;
  const std::size_t matrix = history + 4 + 2 * 56;
  const std::size_t figures = matrix + 4 + 16;
  // The filled world has 100 cells and 6 entities. Cell index 99 therefore loads and 100 does not,
  // while manager 6 loads and 7 does not, since entity ids start at 1. The last flag tells whether
  // the load must succeed; owners are one byte wide and are patched as such.
  const std::vector<test::BlockPatch> patches = {
      {"biz count past the stream", biz, 0xFFFFFFFFu, false, false},
      {"biz cell index = cell count", biz + 4, 100, false, false},
      {"biz last cell", biz + 4, 99, false, true},
      {"biz owner 4", biz + 22, 4, true, false},
      {"biz owner 3", biz + 22, 3, true, true},
      {"biz manager past the store", biz + 23, 7, false, false},
      {"biz manager, the last entity", biz + 23, 6, false, true},
      {"econ rows", econ, 4, false, false},
      {"econ second rows", econ + 4 + 30, 3, false, false},
      {"register 1001", pool, 1001, false, false},
      {"history series 65", series, 65, false, false},
      {"matrix size", matrix, 15, false, false},
      {"figure count", figures, 23, false, false},
      {"premises count past the cells", premises, 101, false, false},
      {"premises cell index", premises + 4, 100, false, false},
      {"premises owner 4", premises + 31, 4, true, false},
      {"premises owner none", premises + 31, 255, true, true},
      {"churn count past the cells", churn, 101, false, false},
      {"churn cell index", churn + 4, 100, false, false},
  };
  test::expect_patched_loads(good, patches);
  // A patched value that loads lands in its field.
  std::vector<std::uint8_t> s = good;
  // Byte 23 belongs to the first business record, that of cell 6, so the new manager has to appear
  // in that cell and nowhere else needs looking at.
  test::patch_save_u32(s, biz + 23, 6);
  World twin;
  test::fill_save_world(twin, 1);
  ASSERT_TRUE(load_world_bytes(twin, kName, s));
  EXPECT_EQ(twin.map->cells[6].manager_id, 6u);

  // Caps the world itself reaches: the register, the history, a series, a
  // premises record on every cell.
  struct Filled {
    const char* what;
    std::function<void(World&)> fill;
    bool accepted;
  };
  const Filled filled[] = {
      {"register 1000", [](World& w) { w.register_persons.resize(1000); }, true},
      {"history 100000", [](World& w) { w.week_history.resize(100000); }, true},
      {"history 100001", [](World& w) { w.week_history.resize(100001); }, false},
      {"series 64", [](World& w) { w.week_history[0].cash.assign(64, 5); }, true},
      {"premises everywhere", [](World& w) { for (Cell& c : w.map->cells) c.has_premises = 1; }, true},
  };
  for (const Filled& f : filled) {
    // Each case starts from a newly filled world, so one enlarged list does not carry over into
    // the next case.
    World big;
    test::fill_save_world(big);
    f.fill(big);
    test::expect_load(big, f.accepted, f.what);
  }
}

}  // namespace
}  // namespace vyr::core
