// The computer gangs' smaller weekly steps: selling off losing assets, the
// mayoral race, guards, protection and extortion tours, protection bands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/economy/economy_model.h"
#include "core/orders/order_system.h"
#include "core/world/cell_ops.h"
#include "core/world/rng.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

using namespace order_kind;

// Four active gangs on a grid city (the sixteen inner cells of every block
// are buildings with doors), the walkers' systems bound to it.
struct StepsWorld {
  World w;
  AiTurn turn;
  StepsWorld(std::uint32_t bw, std::uint32_t bh, std::size_t gang) {
    test::install_map(w, test::TestCity::grid(bw, bh).map());
    w.gangs.resize(4);
    for (GangRecord& g : w.gangs) g.active = 1;
    w.rng = std::make_unique<DefaultRng>(7);
    w.economic_model = std::make_unique<EconomyModel>();
    w.reanchor_systems();
    w.movement.bind_entities(w.entities);
    w.pavement.bind(w.entities, *w.map, w.movement);
    turn.gang = gang;
    turn.can_act = true;
    turn.sink.fill_rota({10, 11, 12, 13});
  }
  Cell& cell(int x, int y) { return *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }
  // A legal business building run by the gang.
  Cell& business(int x, int y, std::int32_t gang, std::int16_t profit = 0) {
    Cell& c = cell(x, y);
    c.site_class = 4;
    set_cell_gang(*w.map, c, gang);
    c.business_net = profit;
    return c;
  }
  // Premises of the gang: the week's takings, cost and profit.
  Cell& premises(int x, int y, std::int8_t gang, std::uint16_t revenue, std::uint16_t cost, std::int16_t net) {
    Cell& c = cell(x, y);
    c.site_class = 4;
    c.has_premises = 1;
    c.premises.type = 3;
    c.premises.owner_gang = gang;
    c.premises.revenue = revenue;
    c.premises.cost = cost;
    c.premises.net = net;
    return c;
  }
  int count(std::uint8_t kind, std::uint8_t men) const {
    int n = 0;
    for (const PlannedRow& r : turn.sink.plan) n += r.order.kind == kind && r.order.men == men ? 1 : 0;
    return n;
  }
};

TEST(AssetDumping, ShortCashSellsLosingPremisesOrTheWorstOne) {
  struct Case {
    std::int64_t cash, net;
    bool loser;       // a premises whose takings fall short of 110% of its cost
    bool sold_worst;  // the earning premises with the lowest profit goes
    bool sold_loser;
  };
  for (const Case c : {Case{400, 0, false, true, false},      // nearly broke: the worst goes anyway
                       Case{1500, 0, false, false, false},    // short, but nothing loses
                       Case{1500, 0, true, false, true},      // only the loser goes
                       Case{1500, 600, true, false, false}}) {  // the week's net covers it
    StepsWorld s(4, 4, 1);
    s.w.gangs[1].cash = c.cash;
    s.w.economy_week.gang_lanes.resize(4);
    s.w.economy_week.gang_lanes[1].legal = c.net;
    Cell& good = s.premises(6, 6, 1, 200, 100, 5);
    Cell& worst = s.premises(7, 6, 1, 200, 100, 2);
    Cell& loser = s.premises(8, 6, 1, 100, 100, 1);
    if (!c.loser) loser.premises.owner_gang = 2;
    Cell& unlisted = s.premises(6, 7, 1, 200, 100, -9);  // not a legal business building
    unlisted.site_class = 0;
    const bool sold = ai_dump_assets(s.w, 1);
    const std::string what = "cash " + std::to_string(c.cash) + " loser " + std::to_string(c.loser);
    EXPECT_EQ(worst.has_premises == 0, c.sold_worst) << what;
    EXPECT_EQ(loser.has_premises == 0, c.sold_loser) << what;
    EXPECT_EQ(good.has_premises, 1u) << what;
    EXPECT_EQ(unlisted.has_premises, 1u) << what;
    EXPECT_EQ(sold, c.sold_worst || c.sold_loser) << what;
    // Without a site row a premises fetches 200.
    EXPECT_EQ(s.w.gangs[1].cash, c.cash + (sold ? 200 : 0)) << what;
  }
}

TEST(AssetDumping, LosingBusinessesAreLetGoExceptInTheHqBlock) {
  StepsWorld s(4, 4, 1);
  GangRecord& g = s.w.gangs[1];
  g.cash = 300;
  g.hq_x = 7;
  g.hq_y = 7;
  Cell& home = s.business(8, 6, 1, -40);  // same block as the headquarters
  Cell& far = s.business(12, 6, 1, -40);
  far.reserve = 75;
  Cell& earning = s.business(13, 6, 1, 10);
  Cell& cheap = s.business(12, 11, 1, -1);  // no takings: the base price
  const std::uint8_t before = s.w.map->presence_at(2, 1)[1];
  ASSERT_GT(before, 0);
  ASSERT_TRUE(ai_dump_assets(s.w, 1));
  EXPECT_EQ(home.owner_gang, 1);
  EXPECT_EQ(earning.owner_gang, 1);
  EXPECT_EQ(far.owner_gang, -1);
  EXPECT_EQ(far.protector_gang, 255);
  EXPECT_EQ(far.business_net, 0);
  EXPECT_EQ(far.protection_fee, 0);
  EXPECT_EQ(cheap.owner_gang, -1);
  // The gang's presence in the far block drops with it.
  EXPECT_LT(s.w.map->presence_at(2, 1)[1], before);
  EXPECT_EQ(g.cash, 300 + 575 + 500);
  EXPECT_EQ(g.lanes.sales, 575 + 500);
}

// A race of the incumbent, a second official and the gangs that enter,
// gang 1 present in every block of a 20 x 20 city whose block minimum is 4:
// enough blocks to lead the polls.
struct Race {
  StepsWorld s{20, 20, 1};
  std::int64_t cost = 0;
  Race(std::uint8_t week, bool lawyer) {
    World& w = s.w;
    w.tuning_values.assign(122, 0);
    w.tuning_values[120] = 4;
    w.tuning_values[121] = 4;
    for (auto& p : w.map->block_presence) p[1] = 1;
    w.city_hall.race_week = week;
    w.city_hall.race_on = 1;
    w.city_hall.incumbent_runs = 1;
    w.city_hall.principal2 = 9999;
    w.gangs[1].cash = 100000;
    w.gangs[1].lanes.budget = 3000;
    w.gangs[1].name = "J. Doe";
    if (lawyer) {
      Entity e = test::person(1, 27, 2, 2);
      w.entities.append(e);
      w.gangs[1].lawyer_id = static_cast<std::uint32_t>(w.entities.size());
    }
    cost = gang_presence_value(*w.map, 1) / 4;
  }
};

TEST(MayoralRace, AnEntrantPaysTheWeeklyCostTwiceThatWeek) {
  Race r(2, true);
  ASSERT_GT(r.cost, 0);
  std::int32_t slot = 0;
  bool lawyer = true;
  ai_consider_mayoral_race(r.s.w, 1, slot, lawyer);
  ASSERT_EQ(r.s.w.city_hall.in_race[1], 1);
  EXPECT_EQ(race_slot_of_gang(r.s.w.city_hall, 1), 3);
  EXPECT_FALSE(lawyer);
  EXPECT_EQ(r.s.w.gangs[1].lanes.budget, 3000 - 2 * r.cost);
  // A week on, a candidate pays once.
  ai_consider_mayoral_race(r.s.w, 1, slot, lawyer);
  EXPECT_EQ(r.s.w.gangs[1].lanes.budget, 3000 - 3 * r.cost);
  // The race over, the flag goes.
  r.s.w.city_hall.race_week = 0;
  ai_consider_mayoral_race(r.s.w, 1, slot, lawyer);
  EXPECT_EQ(r.s.w.city_hall.in_race[1], 0);
  EXPECT_EQ(slot, -1);
}

TEST(MayoralRace, NoEntryWithoutALawyerTooLateTooPoorOrTooFewVotes) {
  struct Case {
    std::uint8_t week;
    bool lawyer;
    std::int64_t cash;
    bool wants_lawyer;
  };
  for (const Case c : {Case{2, false, 100000, true}, Case{4, true, 100000, false}, Case{2, true, 10, false},
                       Case{2, false, 10, false}}) {
    Race r(c.week, c.lawyer);
    r.s.w.gangs[1].cash = c.cash;
    std::int32_t slot = 0;
    bool lawyer = false;
    ai_consider_mayoral_race(r.s.w, 1, slot, lawyer);
    const std::string what = "week " + std::to_string(c.week) + " cash " + std::to_string(c.cash);
    EXPECT_EQ(lawyer, c.wants_lawyer) << what;
    EXPECT_EQ(r.s.w.city_hall.in_race[1], 0) << what;
    EXPECT_EQ(race_slot_of_gang(r.s.w.city_hall, 1), 0) << what;
    EXPECT_EQ(r.s.w.gangs[1].lanes.budget, 3000) << what;
  }
  // Too few votes behind it: the gang tries and withdraws at once.
  Race weak(2, true);
  std::vector<GangBytes>& presence = weak.s.w.map->block_presence;
  for (std::size_t b = 8; b < presence.size(); ++b) presence[b][1] = 0;
  std::int32_t slot = 0;
  bool lawyer = false;
  ai_consider_mayoral_race(weak.s.w, 1, slot, lawyer);
  EXPECT_EQ(weak.s.w.city_hall.in_race[1], 0);
  EXPECT_EQ(race_slot_of_gang(weak.s.w.city_hall, 1), 0);
  EXPECT_EQ(weak.s.w.gangs[1].lanes.budget, 3000);
}

TEST(Guards, TheHqAlertSetsTheGuardsAndThePatrolCoversTheHqBlock) {
  StepsWorld s(4, 4, 3);
  GangRecord& g = s.w.gangs[3];
  g.hq_x = 6;
  g.hq_y = 6;
  Cell& hq = s.cell(6, 6);
  hq.fire_marks() = static_cast<std::uint8_t>(2u << 6);  // gang 3 at alert 2
  ASSERT_EQ(hq.gang_alert(3), 2);
  ai_book_guards(s.w, s.turn);
  const std::vector<PlannedRow>& plan = s.turn.sink.plan;
  ASSERT_GE(plan.size(), 7u);
  EXPECT_EQ(plan[0].order.kind, kGoTo);
  EXPECT_EQ(plan[0].order.men, 3);
  EXPECT_EQ(s.count(kGuardLocation, 4), 5);
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(plan[i].order.kind, kGuardLocation);
    EXPECT_EQ(plan[i].order.target_x, 6);
  }
  // Four rows to a man: the fifth guard goes to the next one.
  EXPECT_EQ(plan[3].row, plan[0].row);
  EXPECT_NE(plan[4].row, plan[0].row);
  const Order& patrol = plan[6].order;
  EXPECT_EQ(patrol.kind, kPatrol);
  EXPECT_EQ(patrol.men, 2);
  EXPECT_TRUE(patrol.payload.test(1, 1));
  EXPECT_FALSE(patrol.payload.test(0, 0));
}

TEST(Guards, OnAWideMapThePatrolGridAndTheBusinessGuardsReachTheLastColumn) {
  StepsWorld s(12, 10, 1);
  GangRecord& g = s.w.gangs[1];
  g.hq_x = 57;
  g.hq_y = 47;
  Cell& calm = s.business(58, 6, 1);
  Cell& alarmed = s.business(23, 11, 1);
  alarmed.raise_gang_alert(1);
  ai_book_guards(s.w, s.turn);
  const std::vector<PlannedRow>& plan = s.turn.sink.plan;
  const Order* patrol = nullptr;
  std::vector<const Order*> guards;
  for (const PlannedRow& r : plan) {
    if (r.order.kind == kPatrol) patrol = &r.order;
    if (r.order.kind == kGuardLocation && r.order.men != 4) guards.push_back(&r.order);
  }
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->payload.width, 12);
  EXPECT_EQ(patrol->payload.height, 10);
  EXPECT_TRUE(patrol->payload.test(11, 9));
  // The most alarmed business is guarded first, by alert + 1 men.
  ASSERT_EQ(guards.size(), 2u);
  EXPECT_EQ(guards[0]->target_x, alarmed.x);
  EXPECT_EQ(guards[0]->men, 2);
  EXPECT_EQ(guards[1]->target_x, calm.x);
  EXPECT_EQ(guards[1]->men, 1);
  // Each guard is followed by his walk to the door.
  EXPECT_EQ(s.count(kGoTo, 2), 1);
  EXPECT_EQ(s.count(kGoTo, 1), 2);  // the headquarters' and the calm business's
}

TEST(ProtectionBands, TheMeanStandingOfABlocksProtectedPlacesSetsItsBand) {
  struct Case {
    int mean;
    std::uint8_t band;
  };
  for (const Case c : {Case{171, 1}, Case{170, 2}, Case{120, 2}, Case{119, 3}}) {
    StepsWorld s(4, 4, 1);
    Cell& shop = s.cell(6, 6);
    set_building_gang(*s.w.map, shop, 1);
    shop.independent = 1;
    shop.resentment[1] = 128;
    shop.influence[1] = static_cast<std::uint8_t>(2 * c.mean - 128);
    // In another block a protected cell nobody uses sets no band.
    Cell& idle = s.cell(11, 11);
    set_building_gang(*s.w.map, idle, 1);
    ai_set_protection_bands(s.w, s.turn);
    EXPECT_EQ(s.w.map->standing_at(1, 1)[1], c.band) << c.mean;
    EXPECT_EQ(shop.protection_level, c.band) << c.mean;
    // No site row: a base fee of 20, half of it per band.
    EXPECT_EQ(shop.protection_fee, c.band * 10) << c.mean;
    EXPECT_EQ(s.w.map->standing_at(2, 2)[1], 2) << c.mean;
  }
}

TEST(Tours, ProtectionToursCoverTheGangsBlocksOneManEach) {
  StepsWorld s(4, 4, 1);
  s.w.gangs[1].hq_x = 6;
  s.w.gangs[1].hq_y = 6;
  for (const auto& [bx, by] : {std::pair{1u, 1u}, std::pair{2u, 1u}, std::pair{3u, 3u}}) {
    s.w.map->presence_at(bx, by)[1] = 1;
  }
  ai_book_protection_tours(s.w, s.turn);
  const std::vector<PlannedRow>& plan = s.turn.sink.plan;
  ASSERT_FALSE(plan.empty());
  BitGrid covered;
  covered.reset(4, 4);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].order.kind, kCollectProtection);
    EXPECT_EQ(plan[i].row, 11 + i);
    for (std::uint32_t by = 0; by < 4; ++by) {
      for (std::uint32_t bx = 0; bx < 4; ++bx) {
        if (plan[i].order.payload.test(bx, by)) covered.set(bx, by);
      }
    }
  }
  BitGrid held;
  held.reset(4, 4);
  held.set(1, 1);
  held.set(2, 1);
  held.set(3, 3);
  EXPECT_EQ(covered, held);
}

TEST(Tours, TheExtortionBatchToursFreeBusinessesNearTheHq) {
  StepsWorld s(4, 4, 1);
  s.w.gangs[1].hq_x = 6;
  s.w.gangs[1].hq_y = 6;
  // Every building is free but one the gang runs and one it protects.
  s.business(7, 6, 2);
  set_building_gang(*s.w.map, s.cell(8, 6), 1);
  const int booked = ai_book_extortion_batch(s.w, s.turn);
  ASSERT_GT(booked, 0);
  ASSERT_EQ(s.turn.sink.plan.size(), static_cast<std::size_t>(booked));
  bool any = false;
  for (const PlannedRow& r : s.turn.sink.plan) {
    EXPECT_EQ(r.order.kind, kExtortBusiness);
    EXPECT_EQ(r.order.flags, 128);
    EXPECT_FALSE(r.order.payload.test(7, 6));
    EXPECT_FALSE(r.order.payload.test(8, 6));
    any = any || r.order.payload.test(6, 6);
  }
  EXPECT_TRUE(any);  // the nearest free building, the headquarters' own
}

TEST(MemberCount, LivingMenInPlayLessReserveLieutenants) {
  World w;
  w.gangs.resize(2);
  auto add = [&](std::int32_t gang, std::uint8_t subtype, auto&& change) {
    Entity e = test::person(gang, subtype, 1, 1);
    change(e);
    w.entities.append(e);
  };
  add(1, 29, [](Entity&) {});
  add(1, 28, [](Entity&) {});
  add(1, 31, [](Entity&) {});
  add(1, 29, [](Entity& e) { e.alive = 0; });
  add(1, 29, [](Entity& e) { e.gone = 1; });
  add(1, 28, [](Entity& e) { e.entity_class = 15; });
  add(0, 29, [](Entity&) {});
  EXPECT_EQ(w.gang_member_count(1), 3);
  EXPECT_EQ(w.gang_member_count(0), 1);
  EXPECT_EQ(w.gang_member_count(3), 0);
}

// The steps draw their chances from the world's generators only: the same
// city plans the same week.
TEST(GrowthSteps, TheDefaultCityPlansTheSameWeekTwice) {
  test::DefaultCity a = test::make_default_city(60);
  test::DefaultCity b = test::make_default_city(60);
  a.world->run_ai_week();
  b.world->run_ai_week();
  EXPECT_EQ(state_fingerprint(*a.world), state_fingerprint(*b.world));
}

TEST(AiTable, FitTableEntriesWithOneForAMissingTableAndZeroOutside) {
  World w;
  EXPECT_EQ(ai_table_value(w, 3, 4), 1);
  const std::vector<std::vector<std::int32_t>> table{{0, 7}, {5}};
  w.business_suspicion = &table;
  struct Case {
    std::int32_t row, column, value;
  };
  for (const Case c : {Case{0, 1, 7}, Case{1, 0, 5}, Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{-1, 0, 0},
                       Case{0, -1, 0}}) {
    EXPECT_EQ(ai_table_value(w, c.row, c.column), c.value) << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace vyr::core
