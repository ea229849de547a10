/*
 * Runs single steps of the weekly economy on a very small city and checks where the money and the
 * state changes end up. A test writes cell, person and model fields directly, calls one step, and
 * reads the same records back. A payment can show in several places at once: the gang's cash, one
 * of its lanes, and the week's record in economy_week, so these are compared together.
 * EconomyWorld supplies the city and a business whose plain week earns 300 and costs 100, a net of
 * 200. The fire test also uses a separate scene with its own model.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/economy/weekly_economy.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/core/orders/fire_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::cell_in;

// One block, the small economy with a trading site row 0 (income 300,
// cost 100), four gangs.
struct EconomyWorld {
  World world;
  explicit EconomyWorld(std::uint32_t w = 1) {
    test::install_small_economy(world, w);
    model().site_rows[0].income_addend = 300;
    model().site_rows[0].running_cost = 100;
    // The tests call the steps one at a time, not through the whole phase, and read this list by
    // gang number, so it needs a zeroed entry for each of the four gangs beforehand.
    world.economy_week.gang_cash_flow.assign(4, 0);
  }
  CellMap& map() { return *world.city_map(); }
  EconomyModel& model() { return *world.economic_model; }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return cell_in(map(), x, y); }
  // A legal business of site row 0 at (x, y).
  Cell& business(std::uint32_t x, std::uint32_t y, std::uint8_t kind = 3) {
    Cell& c = cell(x, y);
    c.kind = kind;
    c.site_class = 4;
    c.business_row = 0;
    return c;
  }
  // Ids are the index plus one, which is why the tests look a person up at id - 1. The person is
  // made alive here whatever the argument says, so a dead one has to be marked dead after the
  // call.
  std::uint32_t add(Entity e) {
    e.alive = 1;
    world.entities.append(e);
    return entity_id(world.entities.size() - 1);
  }
};

TEST(BusinessWeek, WhoIsPaidAndWhatADeadManagerCosts) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool manager_alive;
    std::int64_t cash_change;
    std::int32_t held;
    bool manager_kept;
  };
  const Case cases[] = {
      {"live manager holds the net", 4, true, 0, 200, true},
      {"dead manager: the cost leaves the treasury, his post is cleared", 4, false, -100, 0, false},
      {"dead manager of a kind-3 building keeps his post", 3, false, -100, 0, true},
  };
  for (const Case& c : cases) {
    EconomyWorld w;
    Cell& shop = w.business(1, 1, c.kind);
    shop.owner_gang = 1;
    Entity m = test::person(1, 29);
    const std::uint32_t id = w.add(m);
    w.world.entities.entities[id - 1].alive = c.manager_alive ? 1 : 0;
    shop.manager_id = id;
    EXPECT_TRUE(w.world.run_business_week(shop, true)) << c.what;
    // With a live manager the net of 200 waits in his held cash and the treasury does not move.
    // With a dead one nothing is earned, but the cost of 100 is still due and comes straight from
    // the gang.
    EXPECT_EQ(w.world.gangs[1].cash, c.cash_change) << c.what;
    EXPECT_EQ(w.world.gangs[1].lanes.legal, c.cash_change) << c.what;
    EXPECT_EQ(w.world.economy_week.gang_cash_flow[1], c.cash_change) << c.what;
    EXPECT_EQ(w.world.entities.entities[id - 1].held_cash(), c.held) << c.what;
    EXPECT_EQ(shop.manager_id != 0, c.manager_kept) << c.what;
    EXPECT_EQ(shop.business_net, c.manager_alive ? 200 : -100) << c.what;
    EXPECT_EQ(w.world.economy_week.legal_income, c.manager_alive ? 300 : 0) << c.what;
    EXPECT_EQ(w.world.economy_week.legal_cost, 100) << c.what;
    EXPECT_EQ(shop.weeks_held, 1) << c.what;
  }
}

TEST(BusinessWeek, RecordFalseBooksNothing) {
  EconomyWorld w;
  Cell& shop = w.business(1, 1);
  shop.owner_gang = 2;
  w.world.run_business_week(shop, false);
  // The flag governs only the week's record. The shop has no manager, so its cost of 100 is still
  // taken from the gang's cash.
  EXPECT_EQ(w.world.gangs[2].cash, -100);
  EXPECT_EQ(w.world.economy_week.legal_count, 0);
  EXPECT_EQ(w.world.economy_week.legal_cost, 0);
  EXPECT_EQ(w.world.economy_week.gang_cash_flow[2], 0);
}

TEST(BusinessWeek, CivilianBusinessGoesBustAndStandingStaysInItsRange) {
  struct Case {
    std::int32_t reserve;
    std::uint8_t standing;
    std::int32_t income;
    std::uint8_t standing_after;
    std::uint16_t weeks_after;
    std::uint8_t closed_weeks_after;
  };
  const Case cases[] = {
      {50, 4, 0, 3, 0, 8},      // reserve 50 - 100 < 0: bust, standing - 1, the week not held
      {50, 0, 0, 0, 0, 8},      // standing stays at 0
      {0, 15, 300, 15, 1, 0},   // positive net: standing capped at 15
      {0, 14, 300, 15, 1, 0},
  };
  for (const Case& c : cases) {
    EconomyWorld w;
    w.model().site_rows[0].income_addend = c.income;
    Cell& shop = w.business(1, 1);
    shop.independent = 1;
    shop.reserve = c.reserve;
    shop.standing = c.standing;
    EXPECT_TRUE(w.world.run_business_week(shop, true));
    EXPECT_EQ(shop.standing, c.standing_after) << c.reserve << " " << int{c.standing};
    EXPECT_EQ(shop.weeks_held, c.weeks_after);
    EXPECT_EQ(shop.closed_weeks, c.closed_weeks_after);
    EXPECT_EQ(shop.closed, c.closed_weeks_after != 0 ? 1 : 0);
    if (c.closed_weeks_after != 0) {
      // The reserve would come to 50 - 100 = -50, but going bust wipes it to 0, so no debt is
      // carried into the shutdown.
      EXPECT_EQ(shop.reserve, 0);
      // The next week counts the shutdown down and reports it shut.
      EXPECT_FALSE(w.world.run_business_week(shop, true));
      EXPECT_EQ(shop.closed_weeks, 7);
    }
  }
}

TEST(PremisesWeek, GradeCapsAndInstalments) {
  EconomyWorld w;
  w.model().business_rows[3].income_addend = 500;
  Cell& c = w.cell(2, 2);
  c.kind = 2;
  ASSERT_TRUE(w.world.open_business(2, 2, 3, 1, 0));
  c.premises.grade = 16;
  c.premises.setup_state = 4;
  c.premises.instalments_left = 2;
  c.premises.instalment_due = 301;
  w.world.run_premises_week(c, true);
  // The division rounds down, so the first instalment is 150 and 151 stays due. Paying all that is
  // left in the last week brings the lane to exactly 301, with no odd dollar lost.
  EXPECT_EQ(c.premises.instalment_due, 151u);  // 301 / 2
  EXPECT_EQ(w.world.gangs[1].lanes.setup, 150);
  EXPECT_EQ(c.premises.grade, 16);
  w.world.run_premises_week(c, true);
  EXPECT_EQ(c.premises.instalment_due, 0u);  // the last week pays the remainder
  EXPECT_EQ(c.premises.setup_state, 0);
  // Bit 0x100 appears once the last instalment is paid and setup_state is back at 0.
  EXPECT_NE(c.flags & 0x100, 0);
  EXPECT_EQ(w.world.gangs[1].lanes.setup, 301);
  EXPECT_EQ(w.world.economy_week.premises_count, 2);
}

TEST(CharityUpkeep, TheOwnerPaysTheRowsCostAndTheWeekRecordsIt) {
  EconomyWorld w;
  w.model().site_rows[14].running_cost = 70;  // the charitable institution's row
  Cell& c = w.cell(2, 2);
  c.kind = 7;
  c.sub_kind = 1;
  c.owner_gang = 3;
  w.world.charge_charity_upkeep(c, true);
  EXPECT_EQ(w.world.gangs[3].cash, -70);
  EXPECT_EQ(w.world.economy_week.legal_cost, 70);
  EXPECT_EQ(w.world.economy_week.gang_cash_flow[3], -70);
  c.owner_gang = -1;  // nobody's charity costs nothing
  w.world.charge_charity_upkeep(c, true);
  EXPECT_EQ(w.world.economy_week.legal_cost, 70);
}

TEST(PremisesCrime, OfficeFilesNothingAndACellHoldsOneOpenCase) {
  EconomyWorld w;
  auto open_premises = [&](std::uint32_t x, int type) -> Cell& {
    Cell& c = w.cell(x, 2);
    c.kind = 2;
    // Opening leaves the premises in their set-up, so the lines below put them in the state that
    // the last instalment would: no set-up state, no instalments left and bit 0x100 set.
    EXPECT_TRUE(w.world.open_business(static_cast<int>(x), 2, type, 1, 0));
    // The set-up paid off.
    c.premises.setup_state = 0;
    c.premises.instalments_left = 0;
    c.flags |= 0x100;
    return c;
  };
  Cell& office = open_premises(1, 10);
  w.world.file_premises_crime(office);
  EXPECT_TRUE(w.world.justice.cases.empty());

  Cell& still = open_premises(3, 8);
  still.premises.claim_code = 77;
  // A known starting serial shows how many numbers are used up. The second filing must take none:
  // the first case gets 40, the one filed after the drop gets 41, and the next is 42.
  w.world.justice.next_case_serial = 40;
  w.world.file_premises_crime(still);
  w.world.file_premises_crime(still);
  ASSERT_EQ(w.world.justice.cases.size(), 1u);
  const CrimeCase& c = w.world.justice.cases[0];
  EXPECT_EQ(c.id, 40u);
  EXPECT_EQ(c.kind, 49);
  EXPECT_EQ(c.jurisdiction, 1);
  EXPECT_EQ(c.evidence, 77);
  EXPECT_EQ(c.weeks_left, 4);  // no crime table
  EXPECT_EQ(c.suspect_gang, 1);
  EXPECT_TRUE(c.suspects.empty());
  // A dropped case no longer counts as open, so the cell can be given a new one. The old case
  // stays in the list, which makes two.
  w.world.justice.cases[0].stage = case_status::kDropped;
  w.world.file_premises_crime(still);
  EXPECT_EQ(w.world.justice.cases.size(), 2u);
  EXPECT_EQ(w.world.justice.next_case_serial, 42);
}

TEST(Sales, OnlyALieutenantOrHoodOfTheOwnerSells) {
  struct Case {
    const char* what;
    std::uint8_t subtype;
    std::uint16_t role;
    std::int32_t gang;
    bool boss;
    bool sold;
  };
  const Case cases[] = {
      {"hood", 29, 29, 1, false, true},
      {"lieutenant", 28, 28, 1, false, true},
      {"boss", 29, 29, 1, true, false},
      {"hired lieutenant", 28, 31, 1, false, false},
      {"other member", 30, 30, 1, false, false},
      {"other gang", 29, 29, 2, false, false},
  };
  for (const Case& c : cases) {
    EconomyWorld w;
    Cell& shop = w.business(1, 1);
    shop.owner_gang = 1;
    shop.known_mask = 0x2;
    Entity m = test::person(c.gang, c.subtype);
    m.role = c.role;
    shop.manager_id = w.add(m);
    // The boss in this table has the subtype and role of a plain hood, so only his entry in
    // boss_ids can stop the sale.
    if (c.boss) w.world.boss_ids[1] = shop.manager_id;
    // The sale is asked for by this flag; execute_sales then decides by the manager whether it
    // goes through. A refused shop keeps its owner.
    shop.flags |= 0x200;
    w.world.execute_sales();
    EXPECT_EQ(w.world.sale_count, c.sold ? 1 : 0) << c.what;
    EXPECT_EQ(shop.owner_gang, c.sold ? -1 : 1) << c.what;
    if (c.sold) {
      EXPECT_EQ(shop.independent, 1);
      EXPECT_EQ(shop.manager_id, 0u);
      EXPECT_EQ(shop.known_mask, 0);
      EXPECT_EQ(shop.resentment[2], 128);
      EXPECT_EQ(w.world.gangs[1].lanes.sales, w.world.sale_sum);
    }
  }
}

TEST(Shutdowns, ClosingPremisesLowersTheRowSaturation) {
  // Both pairs fit a fall of 64 that stops at 32: 100 goes to 36, while 40 would go to -24 and is
  // held at 32.
  for (const auto& [before, after] : {std::pair{40, 32}, std::pair{100, 36}}) {
    EconomyWorld w;
    Cell& c = w.cell(2, 2);
    c.kind = 2;
    ASSERT_TRUE(w.world.open_business(2, 2, 5, 1, 0));
    w.model().business_rows[5].saturation = before;
    c.flags |= 0x80;
    w.world.execute_shutdowns();
    EXPECT_EQ(w.model().business_rows[5].saturation, after);
    EXPECT_EQ(c.has_premises, 0u);
    EXPECT_EQ(w.model().business_rows[5].counts[1], 0);
  }
}

TEST(ControlScore, WrapsInEightBits) {
  EconomyWorld w;
  Cell& c = w.cell(1, 1);
  c.influence[0] = 255;
  c.resentment[0] = 0;
  w.map().territory_threshold = 125;
  // The score is kept modulo 256, not capped at 255, so a very high influence can come out as a
  // middling number such as 144.
  EXPECT_EQ(w.map().gang_control(c, 0, 0, 0, true), 144);
}

// The fire's burnt bits, the business state, the closed flag and the
// week's fire-hit bits are four bytes: none moves another.
TEST(CellBytes, FireBitsAndTheBusinessStateStayApart) {
  test::FireScene s;
  Cell& shop = s.building(2, 2, 3);
  shop.site_class = 4;
  shop.owner_gang = 1;  // a fire destroys a civilian business outright
  shop.closed_weeks = 8;
  shop.closed = 1;
  shop.business_row = 0;
  EconomyModel model = test::small_economy();
  // The values object is built on a pointer to the model, and env points to both, so the two
  // locals must outlive the fire calls that use env.
  EconomyValues values{&model};
  auto env = s.env();
  env.economic_model = &model;
  env.model_holder = &values;
  s.fire.start_fire(env, 2, 2, 1, 0, &s.rng);
  ASSERT_EQ(shop.kind, 3);  // damaged, not razed
  EXPECT_EQ(shop.burnt_bits & 1, 1);
  EXPECT_EQ(shop.closed_weeks, 8);
  EXPECT_EQ(shop.closed, 1);

  // With the damage back at 0 the weekly pass clears the burnt bits. The shutdown weeks must come
  // through unchanged, since they are a business matter and not fire damage.
  shop.damage_level() = 0;
  s.fire.weekly_ruins(env, &s.rng);
  EXPECT_EQ(shop.burnt_bits, 0);
  EXPECT_EQ(shop.closed_weeks, 8);

  EconomyWorld w;
  Cell& bust = w.business(1, 1);
  bust.closed_weeks = 8;
  // The same shutdown week is run with no burnt bits and with bits 0 and 2 set. Both must count 8
  // down to 7, so burnt bits cannot leak into the counter.
  for (const std::uint8_t bits : {std::uint8_t{0}, std::uint8_t{5}}) {
    bust.closed_weeks = 8;
    bust.burnt_bits = bits;
    EXPECT_FALSE(w.world.run_business_week(bust, true));
    EXPECT_EQ(bust.closed_weeks, 7) << int{bits};
  }

  bust.closed = 1;
  w.map().mark_fire_hit(bust, 4);
  w.world.halted = 1;
  w.world.commit();
  EXPECT_EQ(bust.fire_hit_bits, 0);
  EXPECT_EQ(bust.closed, 1);
}

TEST(TransientFlags, LoadKeepsOnlyTheOpenAndBookingBits) {
  EconomyWorld w;
  Cell& c = w.business(1, 1);
  c.flags = 0xFFFF;
  Cell& street = w.cell(0, 0);
  street.flags = 0xFFFF;
  w.world.clear_transient_cell_flags();
  // 0x1C0 is 0x40, 0x80 and 0x100 together. The sale mark 0x200 is not among them, so it is
  // cleared, while the shutdown mark 0x80 survives.
  EXPECT_EQ(c.flags, 0x1C0);
  EXPECT_EQ(street.flags, 0xFFFF);  // kind 0 keeps its bits
}

TEST(EconomyPhase, ReplacesTheWeekAndStopsWithoutAModel) {
  EconomyWorld w;
  w.world.week = 6;
  w.world.economy_week.legal_count = 9;
  // Without the value tables the phase cannot price anything, but it must still start a new record
  // first. The old count of 9 goes, week 6 is entered, and the four cash-flow entries from the
  // fixture are gone too.
  w.world.value_tables.reset();
  w.world.run_weekly_economy();
  EXPECT_EQ(w.world.economy_week.week, 6);
  EXPECT_EQ(w.world.economy_week.legal_count, 0);
  EXPECT_TRUE(w.world.economy_week.gang_cash_flow.empty());
}

}  // namespace
}  // namespace vyr::core
