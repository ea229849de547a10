/*
 * Checks how the economic model is turned into the digest that the city builder and the economy
 * code share. The first tests follow input columns to their digest fields and check the group
 * tables, the fixed table widths and the counting of placements. The last one passes a digest to
 * the market drift and the development pass, which change its rows in place.
 */
#include <gtest/gtest.h>

#include "core/economy/premises_builder.h"
#include "core/economy/value_formulas.h"
#include "tests/citygen/citygen_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

TEST(BusinessDigest, RecordsGroupsAndTables) {
  data::EconomicModel m;
  // The columns get mostly distinct values, so a field filled from the wrong column shows up as a
  // wrong number.
  data::BusinessType t = test::business_type({.group = 0, .lv_min = 10, .lv_max = 20, .cc = 300, .size = 1,
                                              .ft_max = 900, .pr = 5, .cc_max = 700});
  t.gp = 1;
  t.time = 2;
  t.ct = 3;
  t.bref = 4;
  t.cfeit = 6;
  t.cc_min = 7;
  t.set_up = 8;
  t.np = 99;  // not carried
  m.business_types = {t, t, t, t, t, t};
  m.business_types[2].group = 1;
  m.business_types[3].group = 1;
  m.business_types[4].group = 8;  // in the list, in no group
  m.business_types[5].group = 3;
  m.running_costs.rows = {{1, 2, 3}, {4}, {5, 6, 7, 8}};
  m.market_share = {40, 60, 80};
  m.land_value_reductions = {10, 20, 44, 4, 5};
  data::EconomicRow row;
  // Each number is 100 plus its column, so the values expected further down name the column they
  // come from.
  for (int i = 0; i < 21; ++i) row.numbers[static_cast<std::size_t>(i)] = 100 + i;
  m.illegal_rows = {row};
  m.illegal_profit.rows = {{1, 2}, {3, 4, 5}};

  const BusinessDigest d = CityBuilder::build_digest(m);
  ASSERT_EQ(d.site_rows.size(), 6u);
  const EconomyModel::SiteRow& r = d.site_rows[0];
  EXPECT_EQ(r.income_column, 1);
  EXPECT_EQ(r.lowest_level, 10);
  EXPECT_EQ(r.highest_level, 20);
  EXPECT_EQ(r.works_weeks, 2);
  EXPECT_EQ(r.base_value, 5);
  EXPECT_EQ(r.cost_column, 3);
  EXPECT_EQ(r.reference, 4);
  EXPECT_EQ(r.counterfeit, 6);
  EXPECT_EQ(r.demand, 300);
  EXPECT_EQ(r.band_low, 7);
  EXPECT_EQ(r.band_high, 700);
  EXPECT_EQ(r.capacity_base, 900);
  EXPECT_EQ(r.setup_cost, 8);
  EXPECT_EQ(r.shape, 1);
  EXPECT_EQ(r.saturation, 0);
  EXPECT_EQ(r.trend, 0);
  EXPECT_EQ(d.site_rows[4].market_group, 8);
  EXPECT_EQ(d.economy_percent, 100);
  EXPECT_EQ(d.counts, (std::array<std::int32_t, 8>{2, 2, 0, 1, 0, 0, 0, 0}));
  // Each start is the sum of the counts before it: group 3 starts at 2 + 2 + 0 = 4. An empty group
  // repeats the start of the next, and the type of group 8 enters neither table.
  EXPECT_EQ(d.starts, (std::array<std::int32_t, 8>{0, 2, 4, 4, 5, 5, 5, 5}));
  // The row numbers follow the groups; a group without rows has none.
  EXPECT_EQ(d.first_single_row, 0);
  EXPECT_EQ(d.single_row_count, 2);
  EXPECT_EQ(d.first_whole_row, 2);
  // One past the last row of group 1: it starts at row 2 and has two rows.
  EXPECT_EQ(d.end_whole_rows, 4);
  EXPECT_EQ(d.no_row(), 4);
  EXPECT_EQ(d.block9_row, -1);
  EXPECT_EQ(d.outside_row, 4);
  EXPECT_EQ(d.warehouse_row, -1);
  // Rows are brought to three columns: a short one is filled with zeros and a long one loses its
  // fourth value. The illegal profit rows are cut to two in the same way.
  EXPECT_EQ(d.cost_table, (IntRows{{1, 2, 3}, {4, 0, 0}, {5, 6, 7}}));
  EXPECT_EQ(d.illegal_profit, (IntRows{{1, 2}, {3, 4}}));
  EXPECT_TRUE(d.income_table.empty());
  EXPECT_EQ(d.market_shares, (std::vector<std::int32_t>{40, 60, 80}));
  // The first four reductions are packed into one integer, the first in the lowest byte; the fifth
  // is kept apart as the robbery reduction.
  EXPECT_EQ(d.land_value_reductions, 10 | 20 << 8 | 44 << 16 | 4 << 24);
  EXPECT_EQ(d.robbery_reduction, 5);
  // The illegal rows are the business rows.
  ASSERT_EQ(d.business_rows.size(), 1u);
  const EconomyModel::BusinessRow& b = d.business_rows[0];
  EXPECT_EQ(b.income_column, 100);
  EXPECT_EQ(b.share_column, 101);
  EXPECT_EQ(b.lowest_level, 102);
  EXPECT_EQ(b.highest_level, 103);
  EXPECT_EQ(b.setup_weeks, 104);
  EXPECT_EQ(b.running_cost, 105);
  EXPECT_EQ(b.income_addend, 106);
  EXPECT_EQ(b.cost_column, 107);
  EXPECT_EQ(b.production_cap, 108);
  // Column 113 is missing from this run because it has a field of its own, so the last two figures
  // come from columns 14 and 15.
  EXPECT_EQ(b.figures, (std::array<std::int32_t, 6>{109, 110, 111, 112, 114, 115}));
  EXPECT_EQ(b.figure_13, 113);
  EXPECT_EQ(b.saturation, 0);
  EXPECT_EQ(b.counts, (std::array<std::uint16_t, 4>{}));
  EXPECT_EQ(b.tail, (std::array<std::int32_t, 5>{116, 117, 118, 119, 120}));
}

TEST(BusinessDigest, EmptyModelAndCounting) {
  const BusinessDigest d = CityBuilder::build_digest(data::EconomicModel{});
  EXPECT_TRUE(d.site_rows.empty());
  EXPECT_EQ(d.counts, (std::array<std::int32_t, 8>{}));
  EXPECT_EQ(d.starts, (std::array<std::int32_t, 8>{}));

  data::EconomicModel m;
  m.business_types = test::types_of(2, {.cc = 128});
  BusinessDigest c = CityBuilder::build_digest(m);
  EXPECT_FALSE(c.full(0));
  c.count_placement(0);
  EXPECT_FALSE(c.full(0));  // 64 + 64 = 128 still fits
  c.count_placement(0);
  // A third placement would need 128 + 64 = 192, above the demand of 128.
  EXPECT_TRUE(c.full(0));
  // There are two rows, so 2 and -1 lie outside on either side and must leave both counts
  // unchanged.
  c.count_placement(2);
  c.count_placement(-1);
  EXPECT_EQ(c.site_rows[0].saturation, 128);
  EXPECT_EQ(c.site_rows[1].saturation, 0);
}


// The digest is the model the city is developed on: the market drift and
// the development pass run on it directly.
TEST(BusinessDigest, DriftsAndDevelopsAsTheEconomyModel) {
  data::EconomicModel m;
  m.business_types = test::types_of(4, {.group = 0, .lv_min = 0, .lv_max = 255, .cc = 5000, .size = 1,
                                        .ft_max = 200, .pr = 7, .cc_max = 100});
  BusinessDigest d = CityBuilder::build_digest(m);
  ScriptedRng drift;
  drift_market_prices(d, drift);
  // One draw for each of the four types.
  EXPECT_EQ(drift.draws(), 4u);
  // In whole numbers the step is (50 + 99) / 100 = 1.
  EXPECT_EQ(d.site_rows[0].demand, 5000 + 1);  // step ((0 + 100) / 2 + 99) / 100

  CellMap map = test::blank_map(1, 1, {16});
  Cell& lot = *map.cell_at(1, 1);
  // Marks the cell as a free lot; the development pass turns it into kind 3 when it places a
  // business.
  lot.kind = 1;
  ScriptedRng rng;
  const PremisesBuilder::BlockReport r = PremisesBuilder(map, d, rng, nullptr).analyse_blocks(nullptr);
  EXPECT_EQ(r.placed, 1);
  EXPECT_EQ(lot.kind, 3);
  EXPECT_EQ(lot.site_base, 7u);
  EXPECT_EQ(lot.reserve, 20);  // (0 + 10) x 200 / 100
  EXPECT_EQ(d.site_rows[0].saturation, 64);
}

}  // namespace
}  // namespace vyr::core
