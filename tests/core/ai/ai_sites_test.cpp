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
#include "core/world/ring_search.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Four computer gangs on a 4 x 4 block map; gang 1 is the one thinking.
struct SiteWorld : test::OrderWorld {
  AiTurn turn;
  explicit SiteWorld(std::vector<std::uint32_t> draws = {}) : OrderWorld(test::TestCity::grid(4, 4), 4) {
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
