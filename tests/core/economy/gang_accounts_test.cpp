/*
 * Checks how a gang's money and goods are settled: takings handed in, wages, levy, campaign costs,
 * warehouse bills, and goods shared, sold or delivered. Most tests fill a small Books object, run
 * remit_payroll through its remit method once, then read the gang's lanes, its cash and the people
 * it touched. The lanes are the shared ledger: income booked there forms the base of the levy, and
 * the sums paid out are recorded beside it. The warehouse and goods tests call their functions
 * directly, so they do not depend on the payroll run.
 */
#include <gtest/gtest.h>

#include "core/economy/weekly_economy.h"
#include "core/law/police.h"
#include "core/world/entity.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

// Two active gangs, a one-block map and the people the tests add.
struct Books {
  // The braces make two default gangs here, because 2 is no gang record; in flow below, the same
  // form lists two zeros.
  std::vector<GangRecord> gangs{2};
  EntityStore store;
  CellMap map = test::blank_map(1, 1);
  CityHall hall;
  std::vector<std::int32_t> flow{0, 0};
  std::vector<GangLanes> copies;
  Books() {
    for (GangRecord& g : gangs) g.active = 1;
  }
  // Puts a living person in the store and returns his id, not his index. It forces alive to 1, so
  // a test that wants a dead man must clear the flag afterwards.
  std::uint32_t add(Entity e) {
    e.alive = 1;
    store.append(e);
    return entity_id(store.size() - 1);
  }
  // The id must be one that add returned, since the result of find is dereferenced unchecked.
  Entity& at(std::uint32_t id) { return *store.find(id); }
  void remit(std::int32_t opponents = 1) {
    remit_payroll(gangs, store, &map, &hall, &flow, &copies, opponents, 4);
  }
};

// Three men at 100 make a total of 300. Payment is by steps, not by what the cash would cover: 299
// pays half, 150, and 149 cannot reach that half and pays nothing. Short pay raises like while it
// lowers loyalty_level.
TEST(Payroll, WagesInFullOrHalfWithTheMensGrumbling) {
  struct Case {
    std::int64_t cash;
    std::uint8_t pay_level;
    std::int64_t paid;
    std::uint8_t like_after;
    std::uint8_t content_after;
  };
  const Case cases[] = {
      {300, 2, 300, 128, 100},  // exactly the total
      {299, 1, 150, 136, 84},   // one short: half, like + 8, contentment - 16
      {149, 0, 0, 160, 52},     // below half: nothing, like + 32, contentment - 48
  };
  for (const Case& c : cases) {
    Books b;
    b.gangs[0].cash = c.cash;
    Entity man = test::person(0, 29);
    man.wage = 100;
    man.loyalty_level = 100;
    std::uint32_t ids[3];
    for (std::uint32_t& id : ids) id = b.add(man);
    b.remit();
    EXPECT_EQ(b.gangs[0].lanes.pay_level, c.pay_level) << c.cash;
    EXPECT_EQ(b.gangs[0].lanes.wages, c.paid) << c.cash;
    EXPECT_EQ(b.flow[0], -c.paid) << c.cash;
    for (const std::uint32_t id : ids) {
      EXPECT_EQ(b.at(id).like[0], c.like_after) << c.cash;
      EXPECT_EQ(b.at(id).loyalty_level, c.content_after) << c.cash;
    }
    // The run also leaves one copy of the lanes per gang, taken with the pay level already in it.
    ASSERT_EQ(b.copies.size(), 2u);
    EXPECT_EQ(b.copies[0].pay_level, c.pay_level);
  }
}

// Integer division drops the remainder, 999 / 5 = 199, and a loss owes nothing. The gang has no
// people, so no wages enter the sum. For 999 the cash left is 9801 and the budget 9801 x 4 / 5 =
// 7840.
TEST(Payroll, LevyIsAFifthOfAPositiveNet) {
  struct Case {
    std::int64_t legal;
    std::int64_t due;
  };
  for (const Case c : {Case{999, 199}, Case{-50, 0}, Case{5, 1}}) {
    Books b;
    b.gangs[1].cash = 10000;
    // Writing the lane sets the base of the levy without adding cash, which is why the cash falls
    // by the levy alone.
    b.gangs[1].lanes.legal = c.legal;
    b.remit();
    EXPECT_EQ(b.gangs[1].lanes.levy_due, c.due) << c.legal;
    EXPECT_EQ(b.gangs[1].lanes.levy, c.due);
    EXPECT_EQ(b.hall.tax_paid[1], c.due);
    EXPECT_EQ(b.gangs[1].cash, 10000 - c.due);
    // The budget: four fifths of what is left with opponents.
    EXPECT_EQ(b.gangs[1].lanes.budget, (10000 - c.due) * 4 / 5);
  }
}

// With alertness 128 the accountant hides half of the 200 due. A computer gang ignores evades_tax,
// a human gang needs it, and an arrest stops the evasion in either case.
TEST(Payroll, TheAccountantHidesPartOfTheLevy) {
  struct Case {
    const char* what;
    std::uint8_t human;
    std::uint8_t evades;
    bool arrested;
    std::int64_t hidden;
  };
  const Case cases[] = {
      {"computer gang always", 0, 0, false, 100},
      {"human gang without the flag", 1, 0, false, 0},
      {"human gang with the flag", 1, 1, false, 100},
      {"arrested accountant", 0, 1, true, 0},
  };
  for (const Case& c : cases) {
    Books b;
    b.gangs[0].human = c.human;
    b.gangs[0].cash = 100000;
    b.gangs[0].lanes.sales = 1000;  // levy due 200
    Entity acc = test::person(0, 26);
    acc.alertness = 128;
    acc.evades_tax = c.evades;
    acc.held = c.arrested ? 1 : 0;
    b.gangs[0].accountant_id = b.add(acc);
    b.remit();
    EXPECT_EQ(b.gangs[0].lanes.hidden, c.hidden) << c.what;
    EXPECT_EQ(b.gangs[0].lanes.levy, 200 - c.hidden) << c.what;
    const Entity& a = b.at(b.gangs[0].accountant_id);
    // The ledger slot moves on and the figure is written even when nothing was hidden, so a 0 is
    // recorded too.
    EXPECT_EQ(a.evasion_slot, 1) << c.what;
    EXPECT_EQ(a.ledger_figure(1), c.hidden) << c.what;
  }
}

// The owner's hidden sum moves the code by one step: 0 lowers it, 1 to 1999 holds it, and 2000
// raises it. Lowering a code of 0 wraps the byte to 255.
TEST(Payroll, HiddenMoneyStepsThePremisesClaimCodes) {
  struct Case {
    std::int64_t hidden;
    std::uint8_t before;
    std::uint8_t after;
  };
  const Case cases[] = {{0, 0, 255}, {0, 9, 8}, {1, 9, 9}, {1999, 9, 9}, {2000, 9, 10}};
  for (const Case& c : cases) {
    Books b;
    b.gangs[0].lanes.hidden = c.hidden;
    Cell& cell = *b.map.cell_at(2, 2);
    cell.has_premises = 1;
    cell.premises.type = 3;
    cell.premises.owner_gang = 0;
    cell.premises.claim_code = c.before;
    Cell& other = *b.map.cell_at(1, 1);
    other.has_premises = 1;
    other.premises.type = 3;
    other.premises.owner_gang = 1;
    other.premises.claim_code = 50;
    // A hidden sum of 1 keeps gang 1's code at 50; with 0 it would step down. Each premises
    // follows its own owner's figure.
    b.gangs[1].lanes.hidden = 1;
    b.remit();
    EXPECT_EQ(cell.premises.claim_code, c.after) << c.hidden;
    EXPECT_EQ(other.premises.claim_code, 50);
  }
}

// Values above 106 lose 4 in a run, 120 to 116 and 110 to 106. Below it the pull is not symmetric:
// 100 is lifted straight to 106 while 90 stays where it is.
TEST(Payroll, HostilityEasesTowardNeutral) {
  Books b;
  b.gangs[0].hostility = {100, 120, 90, 110};
  b.remit();
  EXPECT_EQ(b.gangs[0].hostility, (std::array<std::uint8_t, 4>{106, 116, 90, 106}));
}

// The cost is 50, so cash of 50 just pays it and 49 does not. A gang that cannot pay keeps its
// cash, loses its in_race mark and leaves the slots, which close up from 0, 1, 3 to 0, 3, -1.
TEST(Payroll, CampaignCostsOrTheRaceIsLeft) {
  for (const std::int64_t cash : {std::int64_t{50}, std::int64_t{49}}) {
    Books b;
    b.gangs[1].cash = cash;
    b.hall.in_race[1] = 1;
    b.hall.race_slots[0] = 0;
    b.hall.race_slots[1] = 1;
    b.hall.race_slots[2] = 3;
    // Indexed by block, then gang: gang 1 is present in block 0, whose cell level sets the cost.
    b.map.block_presence[0][1] = 2;
    b.map.cells[0].level = 200;  // 200 / 4 = 50
    b.remit();
    if (cash == 50) {
      EXPECT_EQ(b.gangs[1].cash, 0);
      EXPECT_EQ(b.gangs[1].lanes.prot, 50);
      EXPECT_EQ(b.hall.race_reserve[1], 50);
    } else {
      EXPECT_EQ(b.hall.in_race[1], 0);
      EXPECT_EQ(b.gangs[1].cash, 49);
      EXPECT_EQ(b.hall.race_slots[1], 3);  // the others close up
      EXPECT_EQ(b.hall.race_slots[2], -1);
    }
  }
}

TEST(Payroll, ManagersRemitAndUnpostedMenDropTheirTakings) {
  Books b;
  Cell& shop = *b.map.cell_at(1, 1);
  shop.kind = 3;
  Entity manager = test::person(0, 29);
  manager.set_held_cash(400);
  manager.works_here = 1;
  manager.workplace_x = 1;
  manager.workplace_y = 1;
  manager.wage = 50;
  manager.expected_wage = 10;
  shop.manager_id = b.add(manager);
  Entity loose = test::person(0, 29);
  loose.set_held_cash(70);
  const std::uint32_t loose_id = b.add(loose);
  Entity dead = test::person(0, 28);
  dead.set_held_cash(30);
  const std::uint32_t dead_id = b.add(dead);
  // Cleared only now because add marks everyone alive.
  b.at(dead_id).alive = 0;
  b.gangs[0].cash = 1000;
  b.remit();
  EXPECT_EQ(b.gangs[0].lanes.legal, 400);  // a kind-3 post pays into the legal lane
  EXPECT_EQ(b.at(shop.manager_id).held_cash(), 0);
  EXPECT_EQ(b.at(loose_id).held_cash(), 0);
  EXPECT_EQ(b.at(dead_id).held_cash(), 0);
  // The 70 taken off is the levy, (400 - 50) / 5, and not the loose man's 70, which is wiped
  // without being booked to the gang.
  EXPECT_EQ(b.gangs[0].cash, 1000 + 400 - 50 - 70);  // wages 50, levy a fifth of 350
}

// A wage of 10 against an expected 20 and a like well above fear make him keep a share. With
// disposition 160 he keeps 160 of the 256 held and hands in 96. The kind 2 post books this as
// illegal, where the kind 3 post of the test above counted as legal.
TEST(RemitTakings, AnUnderpaidManagerWhoLikesTheGangSkims) {
  Books b;
  Cell& shop = *b.map.cell_at(1, 1);
  shop.kind = 2;
  Entity m = test::person(0, 29);
  m.works_here = 1;
  m.workplace_x = 1;
  m.workplace_y = 1;
  m.wage = 10;
  m.expected_wage = 20;
  m.like[0] = 200;
  m.fear[0] = 135;  // like - fear = 65: he skims; disposition 160
  m.set_held_cash(256);
  const std::uint32_t id = b.add(m);
  shop.manager_id = id;
  EXPECT_EQ(b.at(id).remit_takings(id, b.gangs[0], &b.map), 256 - 160);
  EXPECT_EQ(b.at(id).skimmed, 160u);
  EXPECT_EQ(b.gangs[0].lanes.illegal, 96);
  // Not the manager of his post: nothing is handed in.
  Entity other = m;
  const std::uint32_t other_id = b.add(other);
  EXPECT_EQ(b.at(other_id).remit_takings(other_id, b.gangs[0], &b.map), 0);
  EXPECT_EQ(b.at(other_id).held_cash(), 256);
}

TEST(Warehouse, NetWrapsInSixteenBitsAndWorksPayIntegerInstalments) {
  Books b;
  EconomyModel model = test::small_economy();
  // values points at model, so the running cost changed on the next line is seen by
  // settle_warehouse.
  EconomyValues values{&model};
  model.site_rows[12].running_cost = 40000;  // -40000 wraps to 25536
  Cell& yard = *b.map.cell_at(2, 2);
  yard.kind = 6;
  yard.owner_gang = 1;
  yard.works_weeks = 2;
  yard.works_kind = 4;
  // Two weeks are left, so the first call pays 301 / 2 = 150 and leaves 151. The last call pays
  // all of that, and no remainder is lost to the division.
  yard.works_due = 301;
  yard.goods = {100, 0, 5};
  settle_warehouse(yard, b.gangs, b.store, &values, &b.flow);
  EXPECT_EQ(b.gangs[1].lanes.legal, 25536);
  EXPECT_EQ(b.gangs[1].lanes.setup, 150);
  EXPECT_EQ(b.gangs[1].goods.received[0], 100);
  EXPECT_EQ(b.gangs[1].goods.received[2], 5);
  EXPECT_EQ(yard.works_due, 151u);
  settle_warehouse(yard, b.gangs, b.store, &values, &b.flow);
  EXPECT_EQ(b.gangs[1].lanes.setup, 301);  // the last week pays the remainder
  EXPECT_EQ(yard.works_weeks, 0);
  EXPECT_NE(yard.flags & 0x100, 0);
  EXPECT_EQ(b.gangs[1].goods.received[0], 100);  // goods are booked once
}

// Goods move in units of 100. The 1050 available make 10 units for the 15 wanted, so each taker
// gets 5 x 10 / 15 = 3, and the one unit left goes to the first, giving 400, 300 and 300. The odd
// 50 stays on hand.
TEST(Goods, ShortSupplyIsSharedByProportionThenOneAtATime) {
  GangGoods goods;
  goods.on_hand[1] = 800;
  goods.returned[1] = 250;
  std::array<std::uint16_t, 3> stocks{};
  std::vector<GoodsDemand> demands{{&stocks[0], 5}, {&stocks[1], 5}, {&stocks[2], 5}};
  distribute_goods(goods, 1, demands);
  EXPECT_EQ(stocks, (std::array<std::uint16_t, 3>{400, 300, 300}));
  EXPECT_EQ(goods.returned[1], 0);  // taken from the returned goods first
  EXPECT_EQ(goods.on_hand[1], 50);
}

// Whole hundreds are sold at a rate set by the full amount: 700 sells 7 at 90, while 701 sells the
// same 7 at 85 and earns less. The surplus is cleared in any case, so 99 is gone for nothing.
TEST(Goods, SurplusSellsByTheAmountOffered) {
  struct Case {
    std::int32_t surplus;
    std::int64_t price;
  };
  for (const Case c : {Case{700, 630}, Case{701, 595}, Case{99, 0}}) {
    std::vector<GangRecord> gangs(1);
    gangs[0].active = 1;
    gangs[0].goods.surplus[0] = c.surplus;
    std::vector<std::int32_t> flow{0};
    run_goods_depot(gangs, nullptr, nullptr, &flow);
    EXPECT_EQ(gangs[0].lanes.sales, c.price) << c.surplus;
    EXPECT_EQ(gangs[0].cash, c.price);
    EXPECT_EQ(flow[0], c.price);
    EXPECT_EQ(gangs[0].goods.surplus[0], 0);
  }
}

TEST(Goods, ShipmentsDeliverOrComeBack) {
  Books b;
  EconomyModel model = test::small_economy();
  model.site_rows[0].stolen = 1;  // takes category 1 only
  Cell& shop = *b.map.cell_at(1, 1);
  shop.kind = 3;
  shop.site_class = 4;
  shop.business_row = 0;
  shop.owner_gang = 0;
  shop.manager_id = b.add(test::person(0, 29));
  Cell& yard = *b.map.cell_at(3, 3);
  yard.kind = 6;
  yard.owner_gang = 0;
  auto ship = [](std::uint8_t kind, std::uint8_t tag, std::uint8_t load, std::uint16_t x, std::uint16_t y) {
    Shipment s;
    s.goods_kind = kind;
    s.tag = tag;
    s.load = load;
    s.dest_x = x;
    s.dest_y = y;
    return s;
  };
  GangRecord& g = b.gangs[0];
  // A load counts as 100 goods. The last shipment goes to (4, 4), which is neither the shop nor
  // the yard, so its 6 loads come back as 600 returned.
  g.goods.shipments = {ship(1, 0, 2, 1, 1), ship(0, 0, 3, 1, 1), ship(2, 0, 1, 3, 3), ship(5, 1, 4, 0, 0),
                       ship(1, 0, 6, 4, 4)};
  g.deliver_shipments(0, &b.map, &model);
  EXPECT_EQ(shop.goods[1], 200);
  EXPECT_EQ(shop.goods[0], 0);       // a category the row does not take is lost
  EXPECT_EQ(yard.goods[2], 100);
  EXPECT_EQ(g.goods.surplus[0], 400);  // tagged goods go to be sold; kind 5 counts as 0
  EXPECT_EQ(g.goods.returned[1], 600);
  EXPECT_EQ(g.goods.delivered, 600);
  EXPECT_TRUE(g.goods.shipments.empty());
}

}  // namespace
}  // namespace vyr::core
