// The rollover's own steps, one world per behaviour.

#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// Two active gangs at war, the player's gang 0 solvent, nobody in City
// Hall: a week ends without an outcome.
void ongoing(World& w) {
  w.gangs.resize(2);
  for (GangRecord& g : w.gangs) {
    g.active = 1;
    g.cash = 100000;
  }
  w.gangs[0].human = 1;
  w.city_hall.hall_gang = -1;
}

TEST(RollWeek, TaxesArePaidWholeOrNotAtAll) {
  World w;
  ongoing(w);
  w.economy_week.gang_cash_flow = {0, 0};
  w.gangs[0].cash = 1000;
  w.city_hall.tax_due[0] = 1000;
  w.gangs[1].cash = 999;
  w.city_hall.tax_due[1] = 1000;
  w.roll_week();
  EXPECT_EQ(w.gangs[0].cash, 0);
  EXPECT_EQ(w.city_hall.tax_due[0], 0);
  EXPECT_EQ(w.city_hall.tax_paid[0], 1000);
  EXPECT_TRUE(w.economy_week.gang_cash_flow.empty());  // no map: the week records no cash flow
  EXPECT_EQ(w.gangs[1].cash, 999);
  EXPECT_EQ(w.city_hall.tax_due[1], 1000);
  EXPECT_EQ(w.city_hall.tax_paid[1], 0);

  // An accountant of the gang who evades tax keeps the money home.
  World e;
  ongoing(e);
  Entity accountant = test::person(1, 12);
  accountant.evades_tax = 1;
  e.gangs[1].accountant_id = e.entities.append(accountant);
  e.city_hall.tax_due[1] = 500;
  e.roll_week();
  EXPECT_EQ(e.gangs[1].cash, 100000);
  EXPECT_EQ(e.city_hall.tax_due[1], 500);
}

TEST(RollWeek, HeatDecaysUnlessTheBossIsDeadOrInPrison) {
  struct Case {
    std::int16_t heat;
    std::int16_t after;
  };
  for (const Case& c : {Case{15, 14}, Case{9, 9}, Case{200, 180}, Case{-3, 0}}) {
    World w;
    ongoing(w);
    w.gangs[1].heat = c.heat;
    w.boss_ids[1] = w.entities.append(test::person(1, 31));
    w.roll_week();
    EXPECT_EQ(w.gangs[1].heat, c.after) << c.heat;
  }
  World w;
  ongoing(w);
  w.gangs[0].heat = 100;
  w.gangs[1].heat = 100;
  w.boss_ids[0] = w.entities.append(test::dead_body(0, 0));
  Entity jailed = test::person(1, 31);
  jailed.in_prison = 1;
  w.boss_ids[1] = w.entities.append(jailed);
  w.roll_week();
  EXPECT_EQ(w.gangs[0].heat, 100);
  EXPECT_EQ(w.gangs[1].heat, 100);
}

TEST(RollWeek, GoingStraightCountsWhileTheFlagStands) {
  World w;
  ongoing(w);
  w.city_hall.go_straight[0] = 1;
  w.go_straight_count = 0;
  w.roll_week();
  w.roll_week();
  EXPECT_EQ(w.go_straight_count, 2);
  w.roll_week();
  EXPECT_EQ(w.go_straight_count, 3);
  EXPECT_EQ(w.outcome, 4);  // three weeks straight win the game
  w.city_hall.go_straight[0] = 0;
  w.roll_week();
  EXPECT_EQ(w.go_straight_count, 0);
}

TEST(RollWeek, OutcomeLatchesAndATutorialEndsInWeekOne) {
  World t;
  ongoing(t);
  t.tutorial = 1;
  t.city_hall.hall_gang = 1;  // would be a defeat
  t.roll_week();
  EXPECT_EQ(t.outcome, 1);

  World w;
  ongoing(w);
  w.halt_at_week_end = 1;
  w.gangs[0].cash = 0;
  EXPECT_FALSE(w.roll_week());  // bankrupt: no halt once the game is over
  EXPECT_EQ(w.outcome, 9);
  w.gangs[0].cash = 100000;
  w.city_hall.hall_gang = 0;
  w.roll_week();
  EXPECT_EQ(w.outcome, 9);  // never recomputed
}

TEST(RollWeek, EndsInTheHaltOrTheComputerGangsWeek) {
  World h;
  ongoing(h);
  int saves = 0;
  h.autosave_hook = [&saves] { ++saves; };
  h.halt_at_week_end = 1;
  h.clock.set_speed(3);
  EXPECT_TRUE(h.roll_week());
  EXPECT_EQ(h.halted, 1);
  EXPECT_EQ(h.clock.speed, 0);
  EXPECT_EQ(h.plan_lists.size(), 2u);
  EXPECT_EQ(saves, 0);

  World r;
  ongoing(r);
  r.autosave_hook = [&saves] { ++saves; };
  test::install_map(r, test::blank_map(1, 1));
  r.map->cells[0].fire_hit_bits = 2;
  r.orders.sightings.resize(2);
  EXPECT_FALSE(r.roll_week());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(r.map->cells[0].fire_hit_bits, 0);  // the week's marks are cleared
  EXPECT_TRUE(r.orders.sightings.empty());

  World bare;  // no hook installed
  ongoing(bare);
  EXPECT_FALSE(bare.roll_week());
}

TEST(RollWeek, WeekBookkeepingLedgersPeaksAndTallies) {
  World w;
  ongoing(w);
  test::install_map(w, test::blank_map(2, 2));
  w.week = 4;
  w.week_start = 96000;
  w.tick_parity = 1;
  w.boss_ids[1] = 3;
  w.succession_notes.push_back({SuccessionNote::kBroke, 3, "gone"});
  w.gangs[0].lanes.legal = 700;
  w.gangs[0].lanes.illegal = 50;
  w.gangs[1].lanes.legal = 9;
  w.peaks[0] = {5, 0, 0, 100, 77};
  w.map->block_presence[0][0] = 1;
  w.map->block_presence[3][0] = 9;
  w.entities.append(test::person(0, 29));
  w.entities.append(test::person(1, 29));  // men of its own: the succession gate leaves gang 1 be
  w.week_stats.total_deaths = 12;
  w.week_stats.total_convictions = 4;
  w.week_stats.kills = 3;
  w.week_stats.take = 400;
  w.week_stats.deaths.push_back({1, 2});
  w.orders.week_events.resize(3);
  w.search_grids[2].reset(4, 4);
  w.search_grids[2].set(1, 1);
  w.gangs[1].stance = {4, 3, 2, 1};

  w.roll_week();
  EXPECT_EQ(w.week, 5u);
  EXPECT_EQ(w.week_start, 120000u);
  EXPECT_EQ(w.tick_parity, 0);
  EXPECT_EQ(w.week_start_bosses[1], 3u);
  EXPECT_TRUE(w.succession_notes.empty());
  // The payroll copies the lanes of every gang; the peaks read that copy.
  ASSERT_EQ(w.economy_week.gang_lanes.size(), 2u);
  EXPECT_EQ(w.economy_week.gang_lanes[0].legal, 700);
  EXPECT_EQ(w.peaks[0], (std::array<std::int32_t, 5>{5, 1, 99850, 750, 77}));  // the levy took 150
  EXPECT_EQ(w.peaks[1][2], 99999);  // a levy of 1 on a net of 9
  EXPECT_EQ(w.week_stats.total_deaths, 12u);
  EXPECT_EQ(w.week_stats.total_convictions, 4u);
  EXPECT_EQ(w.week_stats.kills, 0u);
  EXPECT_EQ(w.week_stats.take, 0);
  EXPECT_TRUE(w.week_stats.deaths.empty());
  EXPECT_EQ(w.orders.previous_week_events.size(), 3u);
  EXPECT_TRUE(w.orders.week_events.empty());
  EXPECT_EQ(w.search_grids[2].width, 4);
  EXPECT_FALSE(w.search_grids[2].test(1, 1));
  EXPECT_EQ(w.gang_attitudes[1][0], 4);
  EXPECT_EQ(w.gang_attitudes[1][3], 1);
  ASSERT_EQ(w.week_history.size(), 1u);
  EXPECT_EQ(w.week_history[0].week, 5u);
  EXPECT_EQ(w.week_history[0].blocks[0], 2);
}

TEST(RollWeek, CellStateWordsAndUpkeep) {
  World w;
  ongoing(w);
  test::install_map(w, test::blank_map(1, 1));
  w.economy_week.gang_cash_flow = {0, 0};
  w.economic_model = std::make_unique<EconomyModel>();
  w.economic_model->land_table = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 250}};
  struct Case {
    std::uint8_t kind;
    std::uint16_t word;
    std::uint32_t premises;
    std::uint16_t after;
  };
  // Bit 6 becomes the inverse of bit 8 on free cells, bit 10 goes, then
  // only bits 6 to 8 stay.
  const Case cases[] = {
      {1, 0xFFFF, 0, 0x180}, {1, 0xFEFF, 0, 0x0C0}, {10, 0x0000, 0, 0x040},
      // A shutdown booked on a cell that cannot be razed is dropped.
      {4, 0xFEFF, 1, 0x040}, {11, 0xFFFF, 0, 0xFFFF},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    Cell& c = w.map->cells[k];
    c.kind = cases[k].kind;
    c.flags = cases[k].word;
    c.has_premises = cases[k].premises;
  }
  // Upkeep on owned, unmanaged cells of kind 1 or 10 by their level row.
  auto owned = [&w](std::size_t k, std::uint8_t kind, std::int8_t owner, std::uint8_t level, std::uint32_t manager) {
    Cell& c = w.map->cells[k];
    c.kind = kind;
    c.owner_gang = owner;
    c.standing = level;
    c.manager_id = manager;
  };
  owned(10, 1, 1, 0x10, 0);   // 250
  owned(11, 10, 1, 0x1F, 0);  // 250
  owned(12, 1, 1, 0x00, 0);   // row 0 charges nothing
  owned(13, 1, 1, 0x10, 5);   // managed
  owned(14, 3, 1, 0x10, 0);   // not a lot
  owned(15, 1, 1, 0x20, 0);   // no such row
  w.map->cells[16] = w.map->cells[10];
  w.map->cells[16].anchor_x = 0;  // part of a building
  w.map->cells[16].anchor_y = 0;
  w.entities.append(test::person(1, 29));  // men of its own: the succession gate leaves gang 1 be
  // The week ends at the planning halt: the AI week, which clears the money
  // sums once the computer gangs have read them, waits for the commit.
  w.halt_at_week_end = 1;
  w.roll_week();
  for (std::size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(w.map->cells[k].flags, cases[k].after) << k;
  EXPECT_EQ(w.gangs[1].cash, 100000 - 500);
  EXPECT_TRUE(w.economy_week.gang_cash_flow.empty());  // no economy model: nothing recorded
  EXPECT_EQ(w.gangs[1].lanes.legal, -500);
}

TEST(RollWeek, BodyTallyScalesToTheBusiestBlock) {
  World w;
  ongoing(w);
  test::install_map(w, test::blank_map(2, 2));
  w.map->block_bodies.resize(2);
  w.map->block_bodies[0] = {4, 9, 0};
  w.map->block_bodies[1] = {3, 9, 0};
  w.roll_week();
  ASSERT_EQ(w.map->block_bodies.size(), 4u);
  EXPECT_EQ(w.map->block_bodies[0].scaled, 255);
  EXPECT_EQ(w.map->block_bodies[1].scaled, 191);  // 3 x 255 / 4
  EXPECT_EQ(w.map->block_bodies[2].scaled, 0);
}

TEST(RollWeek, PoolAgesAndTheHumanGangStandsDown) {
  World w;
  ongoing(w);
  auto add = [&w](std::int32_t gang, std::uint8_t subtype, std::uint8_t age) {
    Entity p = test::person(gang, subtype);
    p.pool_age = age;
    return w.entities.append(p);
  };
  const std::uint32_t a = add(-1, 26, 10);
  const std::uint32_t b = add(-1, 28, 10);
  const std::uint32_t c = add(-1, 29, 254);
  const std::uint32_t d = add(-1, 27, 10);
  w.hood_pool = {a, b, c, 0, 99};
  w.pool_ids = {d, c};
  const std::uint32_t mine = add(0, 29, 0);
  // Not a member: the reset, which ends every member's orders, leaves him.
  const std::uint32_t theirs = add(1, 12, 0);
  w.orders.rebind(w.entities, false);
  Order order;
  w.orders.push_order(mine - 1, order);
  w.orders.push_order(theirs - 1, order);
  w.roll_week();
  EXPECT_EQ(w.entities.entities[a - 1].pool_age, 12);
  EXPECT_EQ(w.entities.entities[b - 1].pool_age, 10);
  EXPECT_EQ(w.entities.entities[c - 1].pool_age, 255);
  EXPECT_EQ(w.entities.entities[d - 1].pool_age, 11);
  EXPECT_EQ(w.orders.current_order(mine - 1), nullptr);
  EXPECT_NE(w.orders.current_order(theirs - 1), nullptr);
}

}  // namespace
}  // namespace vyr::core
