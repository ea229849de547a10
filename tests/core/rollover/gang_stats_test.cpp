#include <gtest/gtest.h>

#include <string>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

WeekRecord scored(std::vector<std::int32_t> members) {
  WeekRecord r;
  r.cash.assign(members.size(), 0);
  r.members = std::move(members);
  return r;
}

TEST(PowerRatings, SharesAreRepairedToAHundred) {
  struct Case {
    std::vector<std::int32_t> members;
    std::vector<std::int64_t> power;
  };
  const Case cases[] = {
      {{1, 1, 1}, {34, 33, 33}},
      {{1, 2}, {34, 66}},
      {{1, 1, 1, 1}, {25, 25, 25, 25}},
      {{0, 0}, {25, 25}},          // nothing to share: every slot gets 25
      {{3, 3, 3, 3, 9}, {25, 25, 25, 25, 0}},  // a fifth gang is not rated
  };
  for (const Case& c : cases) {
    WeekRecord r = scored(c.members);
    compute_power_ratings(r);
    EXPECT_EQ(r.power, c.power);
  }
  // Worth counts by the thousand up to a cap of 20,000 and blocks by three.
  WeekRecord r = scored({0, 0});
  r.worth = {19999999, 25000000};
  r.blocks = {3, 0};
  compute_power_ratings(r);
  // scores 20000 and 20000
  EXPECT_EQ(r.power, (std::vector<std::int64_t>{50, 50}));
}

void two_gangs(World& w) {
  w.gangs.resize(2);
  for (GangRecord& g : w.gangs) g.active = 1;
}

TEST(GangTotals, CashIsCappedAndPrisonersAndHirelingsLeftOut) {
  World w;
  two_gangs(w);
  w.gangs[0].cash = 25000000;  // scores 20000, not 25000
  w.gangs[1].cash = 19999999;  // scores 19999
  Entity man = test::person(1, 29);
  w.entities.append(man);
  Entity prisoner = man;
  prisoner.in_prison = 1;
  w.entities.append(prisoner);
  Entity hireling = test::person(1, 28);
  hireling.entity_class = 15;
  w.entities.append(hireling);
  w.refresh_gang_totals();
  // 20000 against 20000 (19999 + one free man).
  EXPECT_EQ(w.power_shares, (std::array<std::int32_t, 4>{50, 50, 0, 0}));
  w.gangs[1].active = 0;
  w.refresh_gang_totals();
  EXPECT_EQ(w.power_shares, (std::array<std::int32_t, 4>{100, 0, 0, 0}));
}

TEST(WeekHistory, CapDropsTheOldestHalfAndEliminatedGangsFallToZero) {
  World w;
  two_gangs(w);
  w.gangs[1].cash = 3000;
  w.gangs[1].heat = 40;
  w.entities.append(test::person(1, 29));
  w.week_history.resize(512);
  for (std::size_t k = 0; k < w.week_history.size(); ++k) {
    w.week_history[k].week = static_cast<std::uint32_t>(k);
    w.week_history[k].cash = {0, 0};
    w.week_history[k].worth = {0, 7000};
    w.week_history[k].heat = {0, 9};
    w.week_history[k].power = k % 2 == 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{0, 100};
  }
  w.week = 600;
  w.record_week_history();
  ASSERT_EQ(w.week_history.size(), 257u);
  EXPECT_EQ(w.week_history.front().week, 256u);
  const WeekRecord& last = w.week_history.back();
  EXPECT_EQ(last.week, 600u);
  EXPECT_EQ(last.cash, (std::vector<std::int64_t>{0, 3000}));
  EXPECT_EQ(last.worth, (std::vector<std::int64_t>{0, 3000}));
  EXPECT_EQ(last.members, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(last.heat, (std::vector<std::int32_t>{0, 40}));
  EXPECT_EQ(last.power, (std::vector<std::int64_t>{0, 100}));  // scores 0 and 3 + 1

  // Gang 1 is eliminated: its figures go to 0 in the newest eight rated
  // records (unrated ones are skipped over, not counted), cash stays.
  w.gangs[1].active = 0;
  w.week = 601;
  w.record_week_history();
  const std::size_t n = w.week_history.size();
  int rated = 0;
  for (std::size_t k = n; k-- > 0 && rated < 9;) {
    const WeekRecord& r = w.week_history[k];
    if (r.power.empty()) continue;
    ++rated;
    SCOPED_TRACE("week " + std::to_string(r.week));
    if (rated <= 8) {
      EXPECT_EQ(r.worth[1], 0);
      EXPECT_EQ(r.heat[1], 0);
      EXPECT_EQ(r.power, (std::vector<std::int64_t>{25, 25}));  // nothing to share
    } else {
      EXPECT_EQ(r.worth[1], 7000);
      EXPECT_EQ(r.heat[1], 9);
    }
  }
  EXPECT_EQ(w.week_history[n - 2].cash[1], 3000);
}

TEST(WeekHistory, LoyaltyAveragesTheQualifyingMen) {
  World w;
  two_gangs(w);
  auto add = [&w](std::uint8_t subtype, std::uint8_t cls, std::uint8_t loyalty) -> Entity& {
    Entity p = test::person(0, subtype);
    p.entity_class = cls;
    p.loyalty_level = loyalty;
    return w.entities.entities[w.entities.append(p) - 1];
  };
  add(29, 0, 200);
  add(12, 255, 100);              // a gang man by class
  add(26, 255, 0);                // hood by subtype: not counted
  add(30, 0, 0).loyalty_exempt = 1;
  Entity& boss = add(31, 0, 0);   // the boss is not asked
  boss.reserve_lieutenant = 1;
  Entity& sent = add(29, 0, 0);   // away on his commander's errand
  sent.walk_excluded = 1;
  sent.commander = static_cast<std::uint32_t>(&boss - w.entities.entities.data()) + 1;
  w.record_week_history();
  EXPECT_EQ(w.week_history.back().loyalty[0], 150 * 100 / 256);
  EXPECT_EQ(w.week_history.back().loyalty[1], 0);
}

TEST(GangWorth, CashArmouryCarriedItemsAndCars) {
  World w;
  two_gangs(w);
  EXPECT_EQ(w.gang_worth(5), 0);
  w.gangs[0].cash = 1000;
  w.armoury[0] = {3, 5, 1, 0, 0, 2, 4, 1, 0, 9};  // slots 8 and 9 are not sold
  // 3x100 + 5x750 + 1x2000 + 2x500 + 4x750 + 1x3000, halved
  const std::int64_t armoury = (300 + 3750 + 2000 + 1000 + 3000 + 3000) / 2;
  EXPECT_EQ(w.gang_worth(0), 1000 + armoury);

  Entity lieutenant = test::person(0, 28);
  lieutenant.carried_counts = {1, 1, 1, 1, 1, 1};
  const std::uint32_t lt = w.entities.append(lieutenant);
  const std::int64_t carried = (3000 + 100 + 750 + 750 + 2000 + 500) / 2;
  EXPECT_EQ(w.gang_worth(0), 1000 + armoury + carried);

  const std::uint32_t accountant = w.entities.append(test::person(0, 12));
  w.gangs[0].accountant_id = accountant;
  auto car = [&w](std::uint8_t subtype, std::uint16_t state, std::uint32_t holder, std::uint32_t stamp) {
    Entity v = test::vehicle(subtype);
    v.gang = 0;
    v.role = state;
    v.holder = holder;
    v.hold_stamp = stamp;
    w.entities.append(v);
  };
  car(12, 0, 0, 0);             // unheld: 1500
  car(13, 1, lt, 0);            // a lieutenant's: 2500
  car(13, 0, accountant, 4);    // the accountant's newest: 1500
  car(13, 0, accountant, 2);    // his older one: nothing
  car(13, 2, 0, 0);             // not a valued kind
  car(12, 0, 0xFFFFFFFFu, 0);   // no holder: nothing
  car(12, 0, 999, 0);           // past the store: nothing
  EXPECT_EQ(w.gang_worth(0), 1000 + armoury + carried + 1500 + 2500 + 1500);
}

TEST(RiskLevel, SuspicionAndHeat) {
  struct Case {
    std::int32_t suspicion;
    std::int16_t heat;
    std::int32_t level;
  };
  const Case cases[] = {{0, 120, 2},  {61, 40, 0}, {61, 50, 4},  {10, 50, 1}, {0, 99, 1},
                        {-5, 100, 2}, {30, 150, 3}, {45, 150, 3}, {61, 150, 4}, {0, 200, 4}};
  World w;
  two_gangs(w);
  for (const Case& c : cases) {
    w.justice.tax_suspicion[1] = c.suspicion;
    w.gangs[1].heat = c.heat;
    EXPECT_EQ(w.risk_level(1), c.level) << c.suspicion << " / " << c.heat;
  }
  EXPECT_EQ(w.risk_level(4), 0);
}

TEST(RiskyMoney, OnlyIllegalIncomeFarAboveTheLegal) {
  World w;
  two_gangs(w);
  w.gangs[0].human = 1;
  w.set_opponents(1);
  GangLanes& lanes = w.gangs[0].lanes;
  lanes.legal = 1000;  // d = 10 x 1000 / 10 = 1000
  w.justice.tax_suspicion[0] = 5;
  struct Case {
    std::int64_t illegal;
    std::int64_t expected;
  };
  // No accountant: f = 1, so (illegal / d - 10) x d.
  for (const Case& c : {Case{10999, 0}, Case{11000, 1000}, Case{25500, 15000}, Case{-1, 0}}) {
    lanes.illegal = c.illegal;
    EXPECT_EQ(w.risky_money(0), c.expected) << c.illegal;
  }
  // A sharp accountant (alertness 150: f = 100) raises the margin to 21.88.
  Entity accountant = test::person(0, 12);
  accountant.alertness = 150;
  w.gangs[0].accountant_id = w.entities.append(accountant);
  lanes.illegal = 25500;
  // (25 - 21.88) x 1000 in double precision falls just short of 3120.
  EXPECT_EQ(w.risky_money(0), 3119);
  w.justice.tax_suspicion[0] = 0;
  EXPECT_EQ(w.risky_money(0), 0);
  // Opponents setting 2: c = 8 for the player (d = 800), 14 for a computer gang.
  w.justice.tax_suspicion[0] = 5;
  w.gangs[0].accountant_id = 0;
  w.set_opponents(2);
  EXPECT_EQ(w.risky_money(0), (25500 / 800 - 10) * 800);
  w.gangs[0].human = 0;
  EXPECT_EQ(w.risky_money(0), (25500 / 1400 - 10) * 1400);
}

TEST(PersonDecay, WeeklyStateByteAndPasses) {
  struct Case {
    std::uint8_t state;
    std::uint8_t after;
  };
  for (const Case& c : {Case{226, 1}, Case{224, 0}, Case{100, 132}, Case{0xC5, 0xE5}}) {
    World w;
    Entity p = test::person(-1, 26);  // a gangless hood: one pass by default
    p.police_assaults = c.state;
    p.arrest_on_sight = 7;
    p.weekly_value = 9;
    p.weekly_byte = 3;
    p.scatter = 1;
    p.notoriety = 105;
    w.entities.append(p);
    w.weekly_person_decay();
    const Entity& e = w.entities.entities[0];
    EXPECT_EQ(e.police_assaults, c.after) << int{c.state};
    EXPECT_EQ(e.arrest_on_sight, 0);
    EXPECT_EQ(e.weekly_value, 0u);
    EXPECT_EQ(e.weekly_byte, 0);
    EXPECT_EQ(e.scatter, 0);
    EXPECT_EQ(e.notoriety, 95);
  }
  World w;
  Entity member = test::person(0, 29);
  member.notoriety = 100;
  w.entities.append(member);  // gang man: no pass unless listed
  w.entities.append(member);  // listed for three passes
  Entity prisoner = test::person(-1, 26);
  prisoner.in_prison = 1;
  prisoner.notoriety = 100;
  w.entities.append(prisoner);  // in prison: untouched
  w.decay_list = {0, 3, 2};
  w.weekly_person_decay();
  EXPECT_EQ(w.entities.entities[0].notoriety, 100);
  EXPECT_EQ(w.entities.entities[1].notoriety, 73);  // 100, 90, 81, 73
  EXPECT_EQ(w.entities.entities[2].notoriety, 100);
  EXPECT_TRUE(w.decay_list.empty());
}

TEST(WeeklyPopulation, CourtSeatsFilledOnKindEightCells) {
  World w;
  test::install_map(w, test::blank_map(2, 1));
  w.map->cells[7].kind = 8;
  w.map->cells[30].kind = 8;
  w.tuning_values = {0, 2, 3};
  w.entities.append(test::person(-1, 21));  // one judge already sits
  Entity dead_attorney = test::person(-1, 22);
  dead_attorney.alive = 0;
  w.entities.append(dead_attorney);
  w.entities.synthetic_count = 1;
  w.week = 1;  // past the first week the patrol units only count their losses
  w.run_weekly_population();
  ASSERT_EQ(w.entities.size(), 6u);
  int judges = 0;
  for (std::size_t i = 2; i < 6; ++i) {
    const Entity& p = w.entities.entities[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.tag, static_cast<std::uint32_t>(i - 1) - 0x300000u);
    EXPECT_EQ(p.entity_class, 254);
    EXPECT_EQ(p.gang, -1);
    EXPECT_EQ(p.motion, 4);
    EXPECT_EQ(p.sub_x, 48);
    const Cell* on = w.map->cell_at(p.x, p.y);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->kind, 8);
    if (p.subtype == 21) {
      ++judges;
      EXPECT_EQ(p.stats[0], 128);
    } else {
      EXPECT_EQ(p.subtype, 22);
      EXPECT_GE(p.stats[0], 128);
    }
  }
  EXPECT_EQ(judges, 1);
  // Each new person has an order slot.
  EXPECT_NE(w.orders.slot_of(5), nullptr);

  // Without a map nothing happens.
  World bare;
  bare.run_weekly_population();
  EXPECT_EQ(bare.entities.size(), 0u);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

// Premises count by their land level; a cell whose shown owner differs from
// its cached one (shut or destroyed) is left out.
TEST(GangWorth, PremisesByTheirLandLevel) {
  World w;
  two_gangs(w);
  test::install_map(w, test::blank_map(1, 1));
  w.economic_model = std::make_unique<EconomyModel>();
  w.economic_model->land_table.assign(16, {1000});
  CellMap& m = *w.city_map();
  auto own = [&](std::size_t i, std::uint8_t kind, std::uint8_t level, std::uint8_t vacant) -> Cell& {
    Cell& c = m.cells[i];
    c.kind = kind;
    c.owner_gang = 0;
    c.level = level;
    c.standing = 200;  // not the level
    c.vacant = vacant;
    c.owner_cache = 0;
    c.owner_shown = 0;
    return c;
  };
  own(0, 6, 0, 0);             // warehouse 4000
  own(1, 7, 255, 1);           // used soup kitchen 1125
  own(2, 3, 40, 0).works_kind = 3;  // destroyed: the ground, 1200
  own(3, 6, 0, 0).owner_shown = 255;  // shut: not counted
  EXPECT_EQ(w.gang_worth(0), 4000 + 1125 + 1200);
}

}  // namespace
}  // namespace vyr::core
