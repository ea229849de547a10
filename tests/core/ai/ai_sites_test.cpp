// The computer gangs' site queries: what rivals know, the majority of their
// ground, land sales, arms money, and the exposure and moves of their
// headquarters and hideaway.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/world/cell_ops.h"
#include "core/world/det_sort.h"
#include "core/world/ring_search.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Four computer gangs on a 4 x 4 block map; gang 1 is the one thinking.
struct SiteWorld : test::OrderWorld {
  AiTurn turn;
  explicit SiteWorld(std::vector<std::uint32_t> draws = {}, test::TestCity city = test::TestCity::grid(4, 4))
      : OrderWorld(std::move(city), 4) {
    world.rng = std::make_unique<ScriptedRng>(std::move(draws));
    turn.gang = 1;
  }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return *world.map->cell_at(x, y); }
  GangRecord& gang() { return world.gangs[1]; }
  std::size_t draws() const { return static_cast<const ScriptedRng&>(*world.rng).draws(); }
  // A type-10 premises of gang 1 on a building cell.
  Cell& premises(std::uint32_t x, std::uint32_t y, std::uint8_t type = 10) {
    Cell& c = cell(x, y);
    c.kind = 3;
    c.has_premises = 1;
    c.premises.type = type;
    c.premises.owner_gang = 1;
    return c;
  }
};

TEST(AiSites, ArmsMoneyPaysForTheMissingArmsOrAsksForTheRest) {
  struct Case {
    int men;
    std::array<std::int32_t, 10> slots;
    std::int64_t budget;
    std::int64_t asked, paid, budget_after;
    std::int32_t slot6_after;
  };
  const Case cases[] = {
      // 12 men, 10 arms: two men short, 200 within the budget.
      {12, {4, 2, 2, 0, 0, 0, 1, 1, 0, 0}, 1000, 0, 200, 800, 1},
      // Beyond it the budget's whole hundreds go and the full bill is asked
      // for; no stock is added for what was paid.
      {12, {4, 2, 2, 0, 0, 0, 1, 1, 0, 0}, 150, 200, 100, 50, 1},
      // Enough arms but most of them of slot 0: two items of slot 6 at 1500.
      {2, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2000, 0, 1500, 500, 2},
      // ... unless the price is not below the budget.
      {2, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1500, 0, 0, 1500, 0},
      // Slot 6 at a quarter of the rest, slot 2 short: 4000.
      {2, {9, 3, 0, 0, 0, 0, 1, 0, 0, 0}, 5000, 0, 4000, 1000, 3},
      // Slots 6 and 2 well stocked, slot 7 short: 6000.
      {2, {9, 0, 2, 0, 0, 0, 1, 0, 0, 0}, 7000, 0, 6000, 1000, 3},
      // Slot 0 not above a third: nothing bought.
      {2, {3, 3, 3, 0, 0, 0, 0, 0, 0, 0}, 9000, 0, 0, 9000, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.men << " men, budget " << k.budget);
    SiteWorld s;
    for (int i = 0; i < k.men; ++i) s.add(1, 12, 2, 2);
    // Neither a jailed man nor a rival's counts.
    s.world.entities.entities[s.add(1, 12, 2, 2)].in_prison = 1;
    s.add(2, 12, 2, 2);
    s.world.armoury[1] = k.slots;
    s.gang().cash = 10000;
    s.gang().lanes.budget = k.budget;
    EXPECT_EQ(s.world.ai_arms_budget(1), k.asked);
    EXPECT_EQ(s.gang().cash, 10000 - k.paid);
    EXPECT_EQ(s.gang().lanes.budget, k.budget_after);
    EXPECT_EQ(s.world.armoury[1][6], k.slot6_after);
  }
  SiteWorld s;
  EXPECT_EQ(s.world.ai_arms_budget(4), 0);
}

TEST(AiSites, LandSaleTakesTheCheapestLotAndKeepsAHostedOne) {
  SiteWorld s;
  s.world.economic_model = std::make_unique<EconomyModel>();
  for (std::int32_t r = 0; r < 16; ++r) s.world.economic_model->land_table.push_back({1000 * (r + 1)});
  const auto lot = [&](std::uint32_t x, std::uint32_t y, std::uint8_t level, std::int32_t g) -> Cell& {
    Cell& c = s.cell(x, y);
    c.kind = 1;
    c.level = level;
    set_cell_gang(*s.world.map, c, g);
    return c;
  };
  lot(1, 1, 90, 1);
  Cell& first_cheap = lot(6, 2, 40, 1);
  Cell& second_cheap = lot(6, 7, 40, 1);
  lot(0, 3, 10, 2);  // a rival's, cheaper still
  s.gang().cash = 100;
  ASSERT_TRUE(s.world.ai_sell_land(1));
  const std::int64_t price = quality_row_value(s.world.economic_model.get(), 40);
  ASSERT_GT(price, 0);
  EXPECT_EQ(s.gang().cash, 100 + price);
  EXPECT_EQ(s.gang().lanes.sales, price);
  EXPECT_NE(first_cheap.owner_gang, 1);
  EXPECT_EQ(second_cheap.owner_gang, 1);

  second_cheap.manager_id = static_cast<std::uint32_t>(s.add(1, 12, 6, 7) + 1);
  ASSERT_TRUE(s.world.ai_sell_land(1));
  EXPECT_EQ(second_cheap.owner_gang, 1);
  EXPECT_EQ(s.gang().cash, 100 + price);

  SiteWorld none;
  EXPECT_FALSE(none.world.ai_sell_land(1));
  EXPECT_FALSE(none.world.ai_sell_land(4));
}

TEST(AiSites, MajorityCountsTheGangsBusinessesAmongBareBuildings) {
  SiteWorld s;
  // Gang 1's block (1, 1): four bare buildings among lots in its inner cells.
  const std::uint32_t ox = 5, oy = 5;
  for (std::uint32_t k = 0; k < 9; ++k) s.cell(ox + 1 + k % 3, oy + 1 + k / 3).kind = 1;
  std::vector<Cell*> shops;
  for (std::uint32_t k = 0; k < 4; ++k) {
    Cell& c = s.cell(ox + 1 + k % 3, oy + 1 + k / 3);
    c.kind = 3;
    shops.push_back(&c);
  }
  set_cell_gang(*s.world.map, *shops[0], 1);
  shops[0]->part_kind = 3;
  EXPECT_FALSE(s.world.ai_holds_territory_majority(1));
  shops[1]->part_kind = 3;
  set_cell_gang(*s.world.map, *shops[1], 1);
  EXPECT_FALSE(s.world.ai_holds_territory_majority(1)) << "two of four is not more than half";
  shops[2]->part_kind = 3;
  set_cell_gang(*s.world.map, *shops[2], 1);
  EXPECT_TRUE(s.world.ai_holds_territory_majority(1));
  // A premises cell is not counted among the buildings.
  shops[3]->has_premises = 1;
  EXPECT_TRUE(s.world.ai_holds_territory_majority(1));
  EXPECT_FALSE(s.world.ai_holds_territory_majority(2));
  EXPECT_FALSE(s.world.ai_holds_territory_majority(4));
}

TEST(AiSites, ExposureByMarkDamageOrOneDrawInTwentyWhenKnown) {
  struct Case {
    std::uint16_t flags;
    std::uint8_t damage;
    std::uint8_t known;
    std::uint32_t draw;
    bool exposed;
    std::size_t draws;
  };
  const Case cases[] = {
      {0x20, 0, 0, 0, true, 0}, {0, 2, 0, 0, true, 0},   {0, 0, 0b0001, 40, true, 1},
      {0, 0, 0b1000, 41, false, 1}, {0, 0, 0b0010, 40, false, 0}, {0, 0, 0, 40, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << k.flags << " known " << int{k.known});
    SiteWorld s({k.draw});
    Cell& hq = s.premises(7, 7);
    hq.flags = k.flags;
    hq.damage_level() = k.damage;
    hq.known_mask = k.known;
    const bool known = s.world.cell_known_to_others(1, hq);
    EXPECT_EQ(known, (k.known & ~0b0010) != 0);
    EXPECT_EQ(ai_site_exposed(s.world, s.turn, hq, known), k.exposed);
    EXPECT_EQ(s.draws(), k.draws);
  }
}

TEST(AiSites, HideawayMovesOnlyWhileTheHqIsUnknownToRivals) {
  SiteWorld s;
  Cell& hq = s.premises(2, 2, 3);
  s.gang().hq_x = 2;
  s.gang().hq_y = 2;
  s.premises(7, 2, 4);                       // not type 10
  s.premises(8, 2).damage_level() = 1;      // damaged
  s.premises(9, 2).flags = 0x20;            // marked
  s.premises(12, 2).premises.owner_gang = 2;  // a rival's
  Cell& safe = s.premises(12, 7);
  hq.known_mask = 0b0100;
  EXPECT_FALSE(ai_move_hideaway(s.world, s.turn, 1));
  hq.known_mask = 0b0010;
  ASSERT_TRUE(ai_move_hideaway(s.world, s.turn, 1));
  EXPECT_EQ(s.gang().home_x, safe.x);
  EXPECT_EQ(s.gang().home_y, safe.y);
  EXPECT_EQ(s.gang().hq_x, 2);
  ASSERT_TRUE(ai_move_hideaway(s.world, s.turn, 0));
  EXPECT_EQ(s.gang().hq_x, safe.x);
  EXPECT_EQ(s.gang().hq_y, safe.y);

  s.gang().hq_x = -1;
  EXPECT_FALSE(ai_move_hideaway(s.world, s.turn, 1)) << "no headquarters cell";
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(AiSites, MovingTheHqTakesALivingBossAlongButLeavesADeadOne) {
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    SiteWorld s;
    const std::size_t boss = s.add(1, 12, 2, 2);
    s.world.entities.entities[boss].alive = alive ? 1 : 0;
    s.world.boss_ids[1] = static_cast<std::uint32_t>(boss + 1);
    s.bind();
    s.world.move_hq(1, 12, 7);
    EXPECT_EQ(s.gang().hq_x, 12);
    EXPECT_EQ(s.gang().hq_y, 7);
    const Entity& e = s.world.entities.entities[boss];
    EXPECT_EQ(e.x, alive ? 12 : 2);
    EXPECT_EQ(e.y, alive ? 7 : 2);
  }
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(AiSites, UnknownBlockSearchSkipsTheFirstColumnAndStopsOnItsQuota) {
  SiteWorld s;
  // Every grid block has unknown buildings; blocks (2, 0) and (2, 1) are
  // fully known to gang 1, and block (0, 0) would count if column 0 did.
  for (std::uint32_t by = 0; by < 2; ++by) {
    for (std::uint32_t x = 10; x < 15; ++x) {
      for (std::uint32_t y = by * 5; y < by * 5 + 5; ++y) s.cell(x, y).known_mask = 0b0010;
    }
  }
  BitGrid marks, explored;
  marks.reset(4, 4);
  explored.reset(4, 4);
  AiUnknownBlockSearch search{s.world, 1, marks, explored, 2};
  EXPECT_FALSE(search(0, 0));
  EXPECT_FALSE(marks.test(0, 0));
  EXPECT_FALSE(search(2, 0));
  EXPECT_FALSE(search(4, 0)) << "off the map";
  EXPECT_EQ(search.quota, 2);
  EXPECT_FALSE(search(1, 0));
  EXPECT_TRUE(marks.test(1, 0));
  EXPECT_TRUE(explored.test(1, 0));
  EXPECT_FALSE(search(1, 0)) << "a marked block is passed over";
  EXPECT_EQ(search.quota, 1);
  EXPECT_FALSE(search(3, 3));
  EXPECT_EQ(search.quota, 0);
  EXPECT_TRUE(search(1, 2));
  EXPECT_FALSE(search(0, 2)) << "column 0 is never looked at, even to stop";

  // A ring search from the first column counts only blocks beyond it.
  BitGrid m2, e2;
  m2.reset(4, 4);
  e2.reset(4, 4);
  AiUnknownBlockSearch ring{s.world, 1, m2, e2, 100};
  ring_search_cells(0, 0, 4, 4, ring);
  for (std::int32_t row = 0; row < 4; ++row) EXPECT_FALSE(m2.test(0, row));
  EXPECT_EQ(ring.quota, 100 - 10);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(AiSites, ExtortionSearchCountsFreeBuildingsTheGangDoesNotProtect) {
  SiteWorld s;
  s.bind();
  set_cell_gang(*s.world.map, s.cell(2, 1), 2);  // run by a rival
  s.cell(3, 1).protector_gang = 1;               // already protected by the gang
  s.cell(4, 1).protector_gang = 2;               // a rival's protection is no bar
  s.premises(1, 2).premises.owner_gang = 3;      // owned premises
  BitGrid marks, booked;
  marks.reset(20, 20);
  booked.reset(20, 20);
  marks.set(1, 3);  // already marked
  AiExtortionSearch search{s.world, 1, marks, booked, 2};
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}, {4, 1}}) {
    EXPECT_FALSE(search(x, y)) << x << "," << y;
  }
  EXPECT_EQ(search.count, 2);
  std::vector<std::pair<int, int>> counted;
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 4; ++y) {
      if (booked.test(x, y)) counted.emplace_back(x, y);
    }
  }
  EXPECT_EQ(counted, (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}}));
  EXPECT_TRUE(marks.test(4, 1));
  EXPECT_TRUE(search(4, 3)) << "the quota is reached";
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(AiSites, SiteBookingsGoToTheNextManAndCarryTheSetUp) {
  SiteWorld s;
  s.turn.sink.fill_rota({10, 11, 12});
  const std::uint64_t first = s.turn.sink.slot;
  ai_book_buy_premises(s.turn, 7, 3);
  ai_book_set_up_business(s.turn, 8, 4, 2, 10, 9, 4);
  ai_book_set_up_business(s.turn, 6, 2, 3, 5, -1, -1);
  ASSERT_EQ(s.turn.sink.plan.size(), 3u);
  struct Want {
    std::uint8_t kind, setup_class, type;
    std::uint16_t x, link_x, link_y;
  };
  const Want want[] = {{6, 3, 0, 7, 0xFFFF, 0xFFFF}, {9, 2, 10, 8, 9, 4}, {9, 3, 5, 6, 0xFFFF, 0xFFFF}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Order& o = s.turn.sink.plan[i].order;
    EXPECT_EQ(o.kind, want[i].kind);
    EXPECT_EQ(o.target_x, want[i].x);
    EXPECT_EQ(o.men, 1);
    if (o.kind == 9) {
      EXPECT_EQ(o.setup_class, want[i].setup_class);
      EXPECT_EQ(o.setup_type, want[i].type);
      EXPECT_EQ(o.setup_byte, want[i].link_x);
      EXPECT_EQ(o.setup_word, want[i].link_y);
    }
  }
  // Each booking takes the next man of the rota.
  EXPECT_NE(s.turn.sink.plan[0].row, s.turn.sink.plan[1].row);
  EXPECT_NE(s.turn.sink.plan[1].row, s.turn.sink.plan[2].row);
  EXPECT_GT(s.turn.sink.slot, first);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(AiSites, BlockSiteClassOnlyRisesAndNamesTheCellThatRaisedIt) {
  SiteWorld s;
  s.bind();
  ScriptedRng draws;
  // Block (1, 1): its inner buildings, nobody's business; walkers reach those on its pavement edges.
  std::uint32_t at = 0;
  EXPECT_EQ(s.world.ai_classify_block_site(1, 1, 1, 0, draws, at), 1);
  EXPECT_EQ(at, 6u | 6u << 16) << "class 1 stays with the first cell";
  // A later building for sale beats it; a rival's fitting business does not.
  set_cell_gang(*s.world.map, s.cell(7, 6), 2);
  s.cell(7, 6).part_kind = 3;
  s.cell(8, 6).vacant = 1;
  EXPECT_EQ(s.world.ai_classify_block_site(1, 1, 1, 0, draws, at), 2);
  EXPECT_EQ(at, 8u | 6u << 16);
  // The gang's own fitting business: class 4 wherever it lies.
  set_cell_gang(*s.world.map, s.cell(6, 7), 1);
  s.cell(6, 7).part_kind = 3;
  EXPECT_EQ(s.world.ai_classify_block_site(1, 1, 1, 0, draws, at), 4);
  EXPECT_EQ(at, 6u | 7u << 16);
  // With a fit table whose row has nothing at the column, only the sale
  // flag still counts.
  const std::vector<std::vector<std::int32_t>> fit(200, std::vector<std::int32_t>(4, 0));
  s.world.business_suspicion = &fit;
  EXPECT_EQ(s.world.ai_classify_block_site(1, 1, 1, 2, draws, at), 2);
  EXPECT_EQ(s.world.ai_classify_block_site(4, 1, 1, 2, draws, at), 0);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

// Site rows 0..150 open at every level, row 150 holding the vacant-lot
// base price, and business rows 0..types-1 (the business values of kind 2).
std::unique_ptr<EconomyModel> buying_model(std::size_t types, std::int32_t lot_price = 0,
                                           std::size_t site_rows = 151) {
  auto model = std::make_unique<EconomyModel>();
  model->business_rows.resize(types);
  for (EconomyModel::BusinessRow& r : model->business_rows) r.highest_level = 255;
  model->site_rows.resize(site_rows);
  for (EconomyModel::SiteRow& r : model->site_rows) r.highest_level = 255;
  if (site_rows > 150) model->site_rows[150].base_value = lot_price;
  return model;
}

// The site rows carry no yield, cost, preference or gang flags: the order
// is type 139, then fit entries, and two types it cannot part compare 1
// both ways, whatever the gang's restraint.
TEST(BusinessTypeOrder, TypeThenFit) {
  struct Case {
    const char* what;
    std::int32_t a, b;
    bool a_fits, b_fits, fit_table;
    int want;
  };
  const Case cases[] = {
      {"139 first as pivot", 139, 5, false, true, true, -1},
      {"139 first as element", 5, 139, true, false, true, 1},
      {"139 with itself never equal", 139, 139, true, true, true, 1},
      {"the pivot's fit entries first", 3, 4, true, false, true, -1},
      {"the element's fit entries first", 3, 4, false, true, true, 1},
      {"without a fit table the fit is not asked", 3, 4, true, false, false, 1},
      {"equal types never equal", 3, 4, true, true, true, 1},
      {"equal types never equal, swapped", 4, 3, true, true, true, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SiteWorld s;
    s.world.economic_model = buying_model(10);
    s.gang().restraint = 10;
    std::vector<std::vector<std::int32_t>> fit(151, std::vector<std::int32_t>(16, 0));
    for (auto& row : fit) row[15] = 1;  // beyond the 15 read
    fit[static_cast<std::size_t>(k.a)][14] = k.a_fits ? 3 : 0;
    fit[static_cast<std::size_t>(k.b)][14] = k.b_fits ? 3 : 0;
    if (k.fit_table) s.world.business_suspicion = &fit;
    EXPECT_EQ(compare_business_types(s.world, 1, k.a, k.b), k.want);
  }
  SiteWorld s;
  EXPECT_EQ(compare_business_types(s.world, 1, 3, 4), 0) << "no model";
  s.world.economic_model = buying_model(10);
  EXPECT_EQ(compare_business_types(s.world, 4, 3, 4), 0) << "no such gang";
  EXPECT_EQ(compare_business_types(s.world, 1, -1, 4), 0);
  EXPECT_EQ(compare_business_types(s.world, 1, 3, 151), 0) << "beyond the site rows";
  EXPECT_EQ(compare_business_types(s.world, 1, 139, 20), -1) << "the business rows do not bound it";
}

TEST(BusinessTypeOrder, DeterministicSortEndsAndRepeatsForOneGeneratorState) {
  SiteWorld s;
  s.world.economic_model = buying_model(24);
  const auto sorted = [&](std::uint32_t seed, std::size_t& draws) {
    DefaultRng inner(seed);
    CountingRng counted(inner);
    std::vector<std::int32_t> types;
    for (std::int32_t t = 0; t < 24; ++t) types.push_back(t);
    types.push_back(139);
    det_sort(types, [&](std::int32_t pivot, std::int32_t e) { return compare_business_types(s.world, 1, pivot, e); },
             &counted);
    draws = counted.draws();
    return types;
  };
  // No two types compare equal, yet the sort ends with every type once, and
  // one seed gives one order.
  std::size_t draws_a = 0, draws_b = 0;
  const std::vector<std::int32_t> a = sorted(7, draws_a);
  EXPECT_EQ(a, sorted(7, draws_b));
  EXPECT_EQ(draws_a, draws_b);
  std::vector<std::int32_t> once = a;
  std::sort(once.begin(), once.end());
  for (std::int32_t t = 0; t < 24; ++t) EXPECT_EQ(once[static_cast<std::size_t>(t)], t);
  EXPECT_EQ(once.back(), 139);
  EXPECT_EQ(a.front(), 139);
  // With a fit table, the even types (with entries) come before the odd.
  std::vector<std::vector<std::int32_t>> fit(151, std::vector<std::int32_t>(15, 0));
  for (std::size_t t = 0; t < 24; t += 2) fit[t][t % 15] = 1;
  s.world.business_suspicion = &fit;
  const std::vector<std::int32_t> by_fit = sorted(3, draws_a);
  EXPECT_EQ(by_fit.front(), 139);
  for (std::size_t i = 1; i < by_fit.size(); ++i) EXPECT_EQ(by_fit[i] % 2, i <= 12 ? 0 : 1) << i;
}

TEST(BusinessTypePick, FirstAffordableAtTheLevelElseTheLast) {
  SiteWorld s;
  ScriptedRng draws;
  s.world.economic_model = buying_model(5);
  // At column 2 only types 139, 5 and 7 fit; type 4 fits column 1 alone.
  std::vector<std::vector<std::int32_t>> fit(151, std::vector<std::int32_t>(3, 0));
  fit[139][2] = fit[5][2] = fit[7][2] = 1;
  fit[4][1] = 1;
  auto& rows = s.world.economic_model->site_rows;
  rows[139].setup_cost = 3000;
  rows[5].setup_cost = 600;
  rows[7].setup_cost = 1500;
  rows[4].setup_cost = 0;
  s.world.business_suspicion = &fit;
  Cell& site = s.cell(6, 6);
  site.level = 80;  // prices x 20 / 15: 4000, 800, 2000
  s.gang().lanes.budget = 4000;
  EXPECT_EQ(s.world.ai_pick_business_type(1, 2, site, draws), 139) << "139 comes first";
  s.gang().lanes.budget = 1999;
  EXPECT_EQ(s.world.ai_pick_business_type(1, 2, site, draws), 5) << "the one affordable";
  s.gang().lanes.budget = 799;
  const std::int32_t last = s.world.ai_pick_business_type(1, 2, site, draws);
  EXPECT_TRUE(last == 5 || last == 7) << "none affordable: the last, never 139 that comes first; got " << last;
  EXPECT_EQ(s.gang().lanes.budget, 799) << "choosing spends nothing";
  EXPECT_EQ(s.world.ai_pick_business_type(1, 1, site, draws), 4) << "type 4 alone fits column 1";
  EXPECT_EQ(s.world.ai_pick_business_type(1, 0, site, draws), 150) << "no fit entry at the column";
  EXPECT_EQ(s.world.ai_pick_business_type(4, 2, site, draws), 150);
  // A type without a site row is no candidate.
  s.world.economic_model = buying_model(5, 0, 100);
  s.world.economic_model->site_rows[5].setup_cost = 600;
  s.gang().lanes.budget = 100000;
  const std::int32_t pick = s.world.ai_pick_business_type(1, 2, site, draws);
  EXPECT_TRUE(pick == 5 || pick == 7) << pick;
  s.world.economic_model.reset();
  EXPECT_EQ(s.world.ai_pick_business_type(1, 2, site, draws), 150);
}

// Gang 1 on block (1, 1) of the 4 x 4 grid: the centre cell (7, 7) becomes a
// vacant lot nobody runs, and (6, 6), by the pavement, the block's site.
struct BuyingWorld : SiteWorld {
  BuyingWorld() {
    bind();
    world.economic_model = buying_model(10, 3000);
    Cell& centre = cell(7, 7);
    centre.kind = 1;
    centre.vacant = 1;
    centre.level = 0;
    site().level = 0;  // lot prices at level 0: the base price
    turn.sink.fill_rota({10, 11, 12});
  }
  Cell& site() { return cell(6, 6); }
  // The one order booked, or none.
  const Order* booked() const { return turn.sink.plan.size() == 1 ? &turn.sink.plan[0].order : nullptr; }
  // Types worth 3750 at level 0 as a business (types 2 and 8: 3000).
  void priced_types() {
    for (EconomyModel::BusinessRow& r : world.economic_model->business_rows) r.income_addend = 1000;
  }
  void business_of(Cell& c, std::int32_t g) {
    set_cell_gang(*world.map, c, g);
    c.part_kind = 3;
  }
};

TEST(SiteBuying, ANeighbourBusinessBuysTheCentreLotForNothing) {
  BuyingWorld b;
  b.priced_types();
  b.business_of(b.site(), 1);
  b.gang().lanes.budget = 2500;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), 1);
  const Order* o = b.booked();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, 6);
  EXPECT_EQ(o->target_x, 7);
  EXPECT_EQ(o->target_y, 7);
  EXPECT_EQ(b.gang().lanes.budget, 2500);
}

TEST(SiteBuying, OwnBlockSetsUpOnTheCentreLinkedToTheSite) {
  BuyingWorld b;
  b.business_of(b.site(), 1);
  set_cell_gang(*b.world.map, b.cell(7, 7), 1);
  b.priced_types();
  // The business is priced at its type's value; the dearest is asked for.
  b.gang().lanes.budget = 2500;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), -3750);
  EXPECT_TRUE(b.turn.sink.plan.empty());
  b.gang().lanes.budget = 3750;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), 2);
  const Order* o = b.booked();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, 9);
  EXPECT_EQ(o->target_x, 7);
  EXPECT_EQ(o->setup_class, 2);
  EXPECT_LE(o->setup_type, 9);
  EXPECT_NE(o->setup_type, 1) << "type 1 is never bought";
  EXPECT_EQ(o->setup_byte, 6);
  EXPECT_EQ(o->setup_word, 6);
  EXPECT_EQ(b.gang().lanes.budget, 3750 - type_value(*b.world.economic_model, 2, o->setup_type, 0, 0));
}

TEST(SiteBuying, LevelBoundsSkipACheapBlock) {
  BuyingWorld b;
  b.business_of(b.site(), 1);
  b.cell(7, 7).level = 59;
  for (EconomyModel::SiteRow& r : b.world.economic_model->site_rows) r.lowest_level = 60;
  b.gang().lanes.budget = 2500;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), 0);
  EXPECT_TRUE(b.turn.sink.plan.empty());
  b.cell(7, 7).level = 60;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), 1);
}

TEST(SiteBuying, TooDearAnswersThePriceUntilTheBudgetCoversIt) {
  BuyingWorld b;
  // A rival's business for sale is a class-2 site at the lot price; gang 1
  // is present next door.
  b.business_of(b.site(), 2);
  b.site().vacant = 1;
  b.business_of(b.cell(11, 6), 1);
  b.gang().lanes.budget = 2500;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), -3000);
  EXPECT_TRUE(b.turn.sink.plan.empty());
  b.gang().lanes.budget = 3000;
  EXPECT_EQ(ai_buy_site(b.world, b.turn), 1);
  ASSERT_NE(b.booked(), nullptr);
  EXPECT_EQ(b.booked()->kind, 6);
  EXPECT_EQ(b.booked()->target_x, 6);
  EXPECT_EQ(b.gang().lanes.budget, 0);
  // No room left in the rota, no model, or a gang gone straight: nothing.
  BuyingWorld none;
  none.business_of(none.site(), 1);
  none.world.city_hall.go_straight[1] = 1;
  EXPECT_EQ(ai_buy_site(none.world, none.turn), 0);
  none.world.city_hall.go_straight[1] = 0;
  none.turn.sink.slot = none.turn.sink.rota.size();
  EXPECT_EQ(ai_buy_site(none.world, none.turn), 0);
}

TEST(SiteSweep, CentresNearTheHqAndOfficesNarrowOrWide) {
  SiteWorld s({}, test::TestCity::grid(10, 22));
  s.gang().hq_x = 2;
  s.gang().hq_y = 2;  // block (0, 0)
  const auto held_premises = [&](std::uint32_t bx, std::uint32_t by) -> Cell& {
    Cell& c = s.cell(bx * 5 + 2, by * 5 + 2);
    set_cell_gang(*s.world.map, c, 1);
    c.part_kind = 3;
    c.has_premises = 1;
    c.premises.owner_gang = 1;
    return c;
  };
  const auto packed = [](std::uint32_t bx, std::uint32_t by) { return bx | by << 16; };
  held_premises(3, 20);  // 3 columns and 20 rows away: near
  held_premises(9, 20);  // 9 and 20: not near
  Cell& bare = s.cell(6 * 5 + 2, 2 * 5 + 2);
  set_cell_gang(*s.world.map, bare, 1);
  bare.part_kind = 3;  // a business without premises: not a narrow centre
  EXPECT_EQ(s.world.ai_sweep_centres(1, false), (std::vector<std::uint32_t>{packed(3, 20)}));
  // An office of the gang is an anchor too.
  s.premises(9 * 5 + 1, 14 * 5 + 1);
  EXPECT_EQ(s.world.ai_sweep_centres(1, false), (std::vector<std::uint32_t>{packed(3, 20), packed(9, 20)}));
  // Wide: lots for sale round the gang's ground, never in the first column.
  for (const auto& [bx, by] : {std::pair{4u, 21u}, std::pair{1u, 19u}, std::pair{0u, 20u}}) {
    Cell& lot = s.cell(bx * 5 + 2, by * 5 + 2);
    lot.kind = 1;
    lot.vacant = 1;
  }
  set_cell_gang(*s.world.map, s.cell(1 * 5 + 1, 20 * 5 + 1), 1);
  EXPECT_EQ(s.world.ai_sweep_centres(1, true), (std::vector<std::uint32_t>{packed(1, 19), packed(4, 21)}));
  EXPECT_TRUE(s.world.ai_sweep_centres(4, true).empty());
}

TEST(SiteSweep, SetsUpAnOfficeOnItsOwnCentreOrBuysALotForSale) {
  // Sweep 0: block (1, 1)'s centre holds the gang's premises and (6, 6) its
  // business; the office is set up on the centre, linked to the site.
  BuyingWorld b;
  b.world.economic_model = buying_model(11, 3000);
  Cell& centre = b.cell(7, 7);
  centre.kind = 3;
  b.business_of(centre, 1);
  centre.has_premises = 1;
  centre.premises.owner_gang = 1;
  b.business_of(b.site(), 1);
  b.gang().hq_x = 7;
  b.gang().hq_y = 7;
  b.gang().lanes.budget = 100;
  GangTask node;
  node.param = 4;
  AiSweepRecord record;
  ai_sweep_sites(b.world, b.turn, node, record);
  EXPECT_EQ(node.param, 10);
  EXPECT_EQ(record.result, 2);
  EXPECT_TRUE(node.expanded);
  const Order* o = b.booked();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, 9);
  EXPECT_EQ(o->setup_class, 2);
  EXPECT_EQ(o->setup_type, 10);
  EXPECT_EQ(o->target_x, 7);
  EXPECT_EQ(o->setup_byte, 6);
  EXPECT_EQ(o->setup_word, 6);

  // Sweep 1: the centre is a lot for sale; its price is the lot's.
  BuyingWorld w;
  w.world.economic_model = buying_model(11, 3000);
  w.business_of(w.site(), 1);
  w.gang().hq_x = 7;
  w.gang().hq_y = 7;
  w.gang().lanes.budget = 2500;
  node.expanded = true;
  ai_sweep_sites(w.world, w.turn, node, record);
  EXPECT_EQ(record.result, 0);
  EXPECT_TRUE(record.needs_cash);
  EXPECT_EQ(record.price, 3000);
  EXPECT_TRUE(w.turn.sink.plan.empty());
  w.gang().lanes.budget = 3000;
  ai_sweep_sites(w.world, w.turn, node, record);
  EXPECT_EQ(record.result, 1);
  EXPECT_FALSE(record.needs_cash);
  EXPECT_FALSE(node.expanded);
  ASSERT_NE(w.booked(), nullptr);
  EXPECT_EQ(w.booked()->kind, 6);
  EXPECT_EQ(w.booked()->target_x, 7);
  EXPECT_EQ(w.gang().lanes.budget, 0);
}

}  // namespace
}  // namespace vyr::core
