#include <gtest/gtest.h>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

TEST(BusinessDigest, RecordsGroupsAndTables) {
  data::EconomicModel m;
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
  for (int i = 0; i < 21; ++i) row.numbers[static_cast<std::size_t>(i)] = 100 + i;
  m.illegal_rows = {row};
  m.illegal_profit.rows = {{1, 2}, {3, 4, 5}};

  const BusinessDigest d = CityBuilder::build_digest(m);
  ASSERT_EQ(d.types.size(), 6u);
  const BusinessRecord& r = d.types[0];
  EXPECT_EQ(r.gp, 1);
  EXPECT_EQ(r.lv_min, 10);
  EXPECT_EQ(r.lv_max, 20);
  EXPECT_EQ(r.time, 2);
  EXPECT_EQ(r.pr, 5);
  EXPECT_EQ(r.ct, 3);
  EXPECT_EQ(r.bref, 4);
  EXPECT_EQ(r.cfeit, 6);
  EXPECT_EQ(r.cc, 300);
  EXPECT_EQ(r.cc_min, 7);
  EXPECT_EQ(r.cc_max, 700);
  EXPECT_EQ(r.ft_max, 900);
  EXPECT_EQ(r.set_up, 8);
  EXPECT_EQ(r.placed, 0);
  EXPECT_EQ(d.types[4].group, 8);
  EXPECT_EQ(d.scale, 100);
  EXPECT_EQ(d.counts, (std::array<std::int32_t, 8>{2, 2, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(d.starts, (std::array<std::int32_t, 8>{0, 2, 4, 4, 5, 5, 5, 5}));
  EXPECT_EQ(d.running_costs, (IntRows{{1, 2, 3}, {4, 0, 0}, {5, 6, 7}}));
  EXPECT_EQ(d.illegal_profit, (IntRows{{1, 2}, {3, 4}}));
  EXPECT_TRUE(d.income_groups.empty());
  EXPECT_EQ(d.market_shares, (std::vector<std::int32_t>{40, 60, 80}));
  EXPECT_EQ(d.land_value_reductions, 10 | 20 << 8 | 44 << 16 | 4 << 24);
  EXPECT_EQ(d.robbery_reduction, 5);
  ASSERT_EQ(d.illegal_types.size(), 1u);
  const auto& v = d.illegal_types[0].values;
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], 100 + i);
  EXPECT_EQ(v[13], 114);
  EXPECT_EQ(v[14], 115);
  for (int i = 15; i <= 18; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], 0);
  ASSERT_EQ(v.size(), 26u);
  EXPECT_EQ(v[19], 113);  // number 13 after the four zeros
  EXPECT_EQ(v[20], 0);
  for (int i = 16; i <= 20; ++i) EXPECT_EQ(v[static_cast<std::size_t>(21 + i - 16)], 100 + i);
}

TEST(BusinessDigest, EmptyModelAndCounting) {
  const BusinessDigest d = CityBuilder::build_digest(data::EconomicModel{});
  EXPECT_TRUE(d.types.empty());
  EXPECT_EQ(d.counts, (std::array<std::int32_t, 8>{}));
  EXPECT_EQ(d.starts, (std::array<std::int32_t, 8>{}));

  data::EconomicModel m;
  m.business_types = test::types_of(2, {.cc = 128});
  BusinessDigest c = CityBuilder::build_digest(m);
  EXPECT_FALSE(c.full(0));
  c.count_placement(0);
  EXPECT_FALSE(c.full(0));  // 64 + 64 = 128 still fits
  c.count_placement(0);
  EXPECT_TRUE(c.full(0));
  c.count_placement(2);
  c.count_placement(-1);
  EXPECT_EQ(c.types[0].placed, 128);
  EXPECT_EQ(c.types[1].placed, 0);
}

}  // namespace
}  // namespace vyr::core
