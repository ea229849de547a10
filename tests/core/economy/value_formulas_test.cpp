#include "core/economy/value_formulas.h"

#include <gtest/gtest.h>

#include "core/world/rng.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Income 100 x (row + 1) and cost 10 x (row + 1) in column 0 of every row.
EconomyModel priced_economy() {
  EconomyModel m = test::small_economy();
  m.income_table.clear();
  m.cost_table.clear();
  m.land_table.clear();
  for (int q = 0; q < 16; ++q) {
    m.income_table.push_back({100 * (q + 1)});
    m.cost_table.push_back({10 * (q + 1)});
    m.land_table.push_back({1000 + q});
  }
  return m;
}

TEST(ValueFormulas, GroundWarehouseAndSoupKitchenValues) {
  struct Case {
    std::int32_t level;
    std::int32_t price;
  };
  for (const Case c : {Case{-5, 2500}, Case{0, 2500}, Case{16, 3750}, Case{255, 21250}, Case{1000, 21250}}) {
    EXPECT_EQ(quality_price(c.level), c.price) << c.level;
  }
  EXPECT_EQ(warehouse_value(0, false), 4000);
  EXPECT_EQ(warehouse_value(0, true), 3000);
  EXPECT_EQ(warehouse_value(255, false), 6000);
  EXPECT_EQ(soup_kitchen_value(0, false), 1000);
  EXPECT_EQ(soup_kitchen_value(255, true), 1125);

  const EconomyModel m = priced_economy();
  EXPECT_EQ(quality_row_value(&m, 40), 1002 * 6 / 5);
  EXPECT_EQ(quality_row_value(nullptr, 40), 0);
  EconomyModel bare;
  EXPECT_EQ(quality_row_value(&bare, 40), 0);
}

TEST(ValueFormulas, TypeValues) {
  EconomyModel m = priced_economy();
  m.business_rows[0].lowest_level = 0;
  m.business_rows[0].highest_level = 63;  // mid level 31, mid row 1
  m.business_rows[0].running_cost = 10;
  m.business_rows[3] = m.business_rows[0];
  m.site_rows[3].lowest_level = 0;
  m.site_rows[3].highest_level = 63;
  m.site_rows[3].running_cost = 999;  // a business type number: the business row's cost counts
  m.site_rows[15] = m.site_rows[3];
  m.site_rows[15].running_cost = 5;   // no business row 15: its own cost counts
  struct Case {
    std::int32_t kind, row, level, floor, value;
  };
  const Case cases[] = {
      {2, 8, 0, 99999, 3000},   // the still and the press ignore the floor
      {2, 2, 255, 99999, 4000},
      {2, 0, 32, 0, 705},       // (3 x (4 x (200 - 30) + 300 - 40)) >> 2
      {2, 0, 32, 1000, 1000},
      {2, 20, 32, 0, -1},
      {3, 3, 32, 0, 1350},      // v = 2 x 170 + 260; (9 v) >> 2
      {9, 0, 32, 0, 1845},      // the block-9 row: v = 2 x 175 + 265; 3 v
      {3, 16, 32, 0, -1},
      {6, 0, 0, 99999, 3000},
      {7, 1, 0, 0, 500},        // (0 + 15) x 500 / 15
      {7, 3, 0, 0, -1},         // past the soup-kitchen rows
      {7, -14, 0, 0, -1},
      {5, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(type_value(m, c.kind, c.row, c.level, c.floor), c.value) << c.kind << " " << c.row;
  }
}

TEST(ValueFormulas, PremisesIncomeAndCost) {
  EconomyModel m = priced_economy();
  m.income_table = {{40}};
  m.cost_table = {{20}};
  m.business_rows[0].running_cost = 10;
  PremisesInputs in;
  in.level = 0;

  // The Speakeasy sells from its stock.
  in.type = 12;
  in.stock = 5;
  std::int32_t left = -1;
  EXPECT_EQ(premises_income(m, in, &left), 5);
  EXPECT_EQ(left, 0);
  in.stock = 100;
  EXPECT_EQ(premises_income(m, in, &left), 40);
  EXPECT_EQ(left, 60);
  in.stock = -1;
  in.setting_up = 1;
  EXPECT_EQ(premises_income(m, in, &left), 0);
  in.setting_up = 0;
  in.no_manager = 1;
  EXPECT_EQ(premises_income(m, in, nullptr), 0);
  in.no_manager = 0;

  // The manager's bonus counts except for the press, the still and the office.
  in.manager_bonus = 7;
  for (std::int32_t type : {2, 8, 10}) {
    in.type = type;
    EXPECT_EQ(premises_income(m, in, nullptr), 40) << type;
  }
  in.type = 0;
  EXPECT_EQ(premises_income(m, in, nullptr), 47);
  in.manager_bonus = 0;

  // Market share by the saturation step; past the table the last row.
  m.share_table = {{50}, {25}};
  m.business_rows[0].saturation = 64;
  EXPECT_EQ(premises_income(m, in, nullptr), 10);
  in.saturation_override = 0;
  EXPECT_EQ(premises_income(m, in, nullptr), 20);
  in.saturation_override = 6400;
  EXPECT_EQ(premises_income(m, in, nullptr), 10);
  m.share_table.clear();
  in.saturation_override = -1;

  // Sums are kept in 16 bits: 40000 wraps.
  m.income_table = {{40000}};
  EXPECT_EQ(premises_income(m, in, nullptr), 40000 - 65536);

  EXPECT_EQ(premises_cost(m, in), 30);
  in.setting_up = 1;
  EXPECT_EQ(premises_cost(m, in), 20);
  in.setting_up = 0;
  m.scale_table = {100, 200, 300};
  in.owner_gang = 1;
  m.site_rows[0].scale_step[1] = 2;
  EXPECT_EQ(premises_cost(m, in), 60);
  m.site_rows[0].scale_step[1] = 9;  // past the table: its last entry
  EXPECT_EQ(premises_cost(m, in), 90);
  in.type = -1;
  EXPECT_EQ(premises_cost(m, in), 0);

  in.type = 0;
  in.owner_gang = -1;
  m.income_table = {{40}};
  const PremisesFigures f = premises_figures(m, in);
  EXPECT_EQ(f.income, 40);
  EXPECT_EQ(f.cost, 30);
  EXPECT_EQ(f.profit, 10);
}

TEST(ValueFormulas, TypeLevelPercentReadsTheShareTableByLevelOver64) {
  EconomyModel m = test::small_economy();
  m.share_table = {{90, 80}, {70, 60}, {50, 40}, {30, 20}};
  m.business_rows[2].share_column = 1;
  m.business_rows[2].saturation = 130;  // row 2 of its own
  m.business_rows[3].share_column = 2;  // past the row
  m.business_rows[4].share_column = -1;
  struct Case {
    const char* what;
    std::int32_t type, level, want;
  };
  for (const Case c : {Case{"a negative type", -1, 0, 100}, Case{"no business row", 15, 0, 100},
                       Case{"level 0", 2, 0, 80}, Case{"level 63 still row 0", 2, 63, 80},
                       Case{"level 200: row 3", 2, 200, 20}, Case{"past the last row: capped", 2, 5000, 20},
                       Case{"level -1: its own saturation", 2, -1, 40}, Case{"column 0", 0, 64, 70},
                       Case{"a column outside the row", 3, 0, 100}, Case{"a negative column", 4, 0, 100}}) {
    EXPECT_EQ(type_level_percent(m, c.type, c.level), c.want) << c.what;
  }
  m.share_table.clear();
  EXPECT_EQ(type_level_percent(m, 2, 0), 100) << "no level tables";
}

TEST(ValueFormulas, SiteIncomeCostAndWorth) {
  EconomyModel m = priced_economy();
  m.income_table = {{40}};
  m.cost_table = {{20}};
  EconomyModel::SiteRow& r = m.site_rows[0];
  r.demand = 50;
  r.running_cost = 10;
  SiteInputs in;
  in.site_row = 0;
  // A saturation of 0 or below divides as 1.
  for (std::int32_t sat : {0, 1, -5}) {
    r.saturation = sat;
    EXPECT_EQ(site_income(m, in, nullptr, nullptr, false), 2000) << sat;
  }
  r.saturation = 1;
  in.stock_b = 10;
  in.stock_a = 1000;
  std::int32_t a = 0, b = 0;
  EXPECT_EQ(site_income(m, in, &a, &b, false), 2800);  // 2000 + 10 x 10, then + 2 x 350
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 650);
  in.first_flag = 1;
  EXPECT_EQ(site_income(m, in, &a, &b, false), 0);
  EXPECT_EQ(site_income(m, in, &a, &b, true), 2000);  // kept stock: nothing sold
  EXPECT_EQ(a, 1000);
  EXPECT_EQ(site_cost(m, in), 20);  // no running cost under the first flag
  in.first_flag = 0;
  EXPECT_EQ(site_cost(m, in), 30);
  m.scale_table = {100, 150};
  in.gang = 2;
  r.scale_step[2] = 0;  // at least step 1
  EXPECT_EQ(site_cost(m, in), 30);
  r.scale_step[2] = 5;  // held to the table
  EXPECT_EQ(site_cost(m, in), 45);

  in.site_row = 99;
  EXPECT_EQ(site_income(m, in, nullptr, nullptr, false), 0);
  EXPECT_EQ(site_cost(m, in), 0);
  EXPECT_EQ(site_worth(m, in, 100), 0);

  // Worth: six weeks of the mid-level profit and three of the given one,
  // or the land's worth by the building's size when that is more.
  in = SiteInputs{};
  in.site_row = 0;
  m.scale_table.clear();
  r.lowest_level = 0;
  r.highest_level = 31;  // mid row 0
  r.shape = 3;
  m.land_table = {{100}};
  EXPECT_EQ(site_worth(m, in, 10), 6 * (2000 - 30) + 30);
  r.demand = 0;
  EXPECT_EQ(site_worth(m, in, 0), (100 * 6 / 5) * 3);
  const SiteFigures fig = site_figures(m, in);
  EXPECT_EQ(fig.income, 0);
  EXPECT_EQ(fig.cost, 30);
  EXPECT_EQ(fig.profit, -30);
  EXPECT_EQ(fig.value, 360);
}

TEST(PriceDrift, OneDrawPerRowOfTheMarketGroups) {
  EconomyModel m;
  m.site_rows.resize(9);
  for (int g = 0; g < 9; ++g) m.site_rows[static_cast<std::size_t>(g)].market_group = g;
  DefaultRng inner(7);
  CountingRng rng(inner);
  drift_market_prices(m, rng);
  EXPECT_EQ(rng.draws(), 4u);
  for (int g : {2, 3, 5, 6, 8}) EXPECT_EQ(m.site_rows[static_cast<std::size_t>(g)].last_move, 0) << g;
}

TEST(PriceDrift, TrendMovesDemandAndWraps) {
  EconomyModel m;
  m.site_rows.resize(1);
  EconomyModel::SiteRow& r = m.site_rows[0];
  r.band_low = 100;
  r.band_high = 300;  // step (200 + 99) / 100 = 2
  r.trend = 200;
  DefaultRng rng(3);
  for (int i = 0; i < 20; ++i) {
    const std::int32_t before = r.demand;
    drift_market_prices(m, rng);
    EXPECT_EQ(r.demand, before + 2) << i;  // a trend of 200 reads as a negative move
    EXPECT_LT(r.last_move, 0);
  }
  EXPECT_EQ(r.trend, 180);

  // A zero move changes nothing; trend 0 drawn down wraps to 255.
  r.trend = 50;
  r.demand = 0;
  ScriptedRng zero({0});
  drift_market_prices(m, zero);
  EXPECT_EQ(r.demand, 0);
  EXPECT_EQ(r.trend, 50);
  r.trend = 0;
  ScriptedRng low({0});
  drift_market_prices(m, low);
  EXPECT_EQ(r.demand, 2);
  EXPECT_EQ(r.trend, 255);
  EXPECT_EQ(r.last_move, -50);
  // A high draw lowers the demand; it is not held to the band.
  r.trend = 0;
  r.demand = -1000;
  ScriptedRng high({100});
  drift_market_prices(m, high);
  EXPECT_EQ(r.demand, -1002);
  EXPECT_EQ(r.trend, 1);
}

}  // namespace
}  // namespace vyr::core
