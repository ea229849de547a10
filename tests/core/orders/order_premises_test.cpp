/*
 * Checks how premises are classified, priced, bought, set up and protected, and how a money
 * delivery changes the city. Most tests shape a few map cells, bind one or two people and call the
 * handler directly, skipping the walk. Orders that wait for the rollover go in through the slot or
 * through rollover_bookings and are settled by set_up_businesses_at_rollover. Where the business
 * interface matters, a recording double takes its place: it logs the call and changes nothing, so
 * cash and ownership show what the order system does on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/law/police.h"
#include "core/world/cell_ops.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

// Records each call and answers with a set result.
struct RecordingOps final : IBusinessOps {
  // The arguments are packed into one line, such as "setup 6,6 t4 g0 $300 7/9 #0", so a single
  // comparison covers the chosen call and the order of its arguments.
  bool set_up_business(int x, int y, int type, int gang, std::int32_t cost, int link_x, int link_y,
                       std::uint64_t manager) override {
    calls.push_back("setup " + std::to_string(x) + "," + std::to_string(y) + " t" + std::to_string(type) + " g" +
                    std::to_string(gang) + " $" + std::to_string(cost) + " " + std::to_string(link_x) + "/" +
                    std::to_string(link_y) + " #" + std::to_string(manager));
    return answer;
  }
  bool place_business(int x, int y, int row, int gang, std::int32_t money) override {
    calls.push_back("place " + std::to_string(x) + "," + std::to_string(y) + " t" + std::to_string(row) + " g" +
                    std::to_string(gang) + " $" + std::to_string(money));
    return answer;
  }
  bool construct_building(int kind, int x, int y, int variant, int gang, std::int32_t money) override {
    calls.push_back("build " + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y) + " t" +
                    std::to_string(variant) + " g" + std::to_string(gang) + " $" + std::to_string(money));
    return answer;
  }
  bool buy_vacant_lot(int x, int y, int gang) override {
    calls.push_back("lot " + std::to_string(x) + "," + std::to_string(y) + " g" + std::to_string(gang));
    return answer;
  }
  std::vector<std::string> calls;
  // Shared by the four calls; set to false, it plays a business side that turns the order down.
  bool answer = true;
};

TEST(Premises, PurchaseKinds) {
  OrderWorld w;
  CellMap& m = *w.world.map;
  // An owner outweighs the kind: kind 3 held by gang 1 gives 0. The vacant mark also matters, as
  // kind 1 gives 5 with it and 6 without. 6 is the answer for a cell with nothing to buy.
  struct Case {
    std::uint8_t kind;
    std::int8_t owner;
    std::uint8_t for_sale;
    int expected;
  } cases[] = {
      {0, -1, 0, 6}, {12, -1, 0, 6}, {3, 1, 0, 0}, {1, -1, 1, 5}, {3, -1, 1, 4}, {9, -1, 0, 1},
      {6, -1, 0, 2}, {7, -1, 0, 3},  {1, -1, 0, 6}, {8, -1, 0, 6},
  };
  for (const Case& c : cases) {
    Cell& cell = *m.cell_at(6, 6);
    cell.kind = c.kind;
    cell.owner_gang = c.owner;
    cell.vacant = c.for_sale;
    EXPECT_EQ(site_purchase_kind(&m, 6, 6), c.expected) << int(c.kind);
  }
  // A part is judged by its anchor; a kind-7 part of a larger building is inert.
  m.cell_at(6, 6)->kind = 9;
  m.cell_at(6, 7)->anchor_x = 6;
  m.cell_at(6, 7)->anchor_y = 6;
  // (6, 7) gives 1, the result for the kind 9 at its anchor (6, 6).
  EXPECT_EQ(site_purchase_kind(&m, 6, 7), 1);
  m.cell_at(7, 7)->kind = 7;
  m.cell_at(8, 7)->kind = 7;
  m.cell_at(8, 7)->anchor_x = 7;
  m.cell_at(8, 7)->anchor_y = 7;
  // A lone kind 7 gave 3 above. Now (8, 7) is anchored to (7, 7), which makes it part of a larger
  // building, and the answer turns to 6.
  EXPECT_EQ(site_purchase_kind(&m, 7, 7), 6);
  EXPECT_EQ(site_purchase_kind(nullptr, 7, 7), 6);
}

TEST(Premises, PricesAndFailures) {
  // An amount of 0 asks for the list price, 500 for kind 3, and a positive amount replaces it.
  // With the interruption flag 0 is taken literally and the purchase is free. A negative amount is
  // refused even then, and so is 50000 against a cash of 10000.
  struct Case {
    std::uint8_t kind;
    std::uint8_t for_sale;
    std::int32_t amount;
    bool interruption;
    std::int64_t price;  // -1: refused, cash unchanged
  } cases[] = {
      {3, 0, 0, false, 500},   {3, 1, 0, false, 500}, {6, 0, 0, false, 1700}, {7, 0, 0, false, 120},
      {1, 1, 0, false, 48},    {3, 0, 70, false, 70}, {3, 0, 0, true, 0},     {3, 0, -5, true, -1},
      {3, 0, 50000, false, -1},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    Cell& cell = *w.world.map->cell_at(6, 6);
    cell.kind = c.kind;
    cell.vacant = c.for_sale;
    const std::size_t a = w.add(1, 29, 0, 0);
    w.bind();
    RecordingOps ops;
    w.orders().env.business = &ops;
    w.world.gangs[1].cash = 10000;
    Order o = OrderWorld::order(k::kBuyPremises, 6, 6);
    o.amount = c.amount;
    if (c.interruption) o.flags = kOrderInterruption;
    w.orders().buy_premises(a, w.world.entities, o);
    const std::int64_t paid = 10000 - w.world.gangs[1].cash;
    EXPECT_EQ(paid, c.price < 0 ? 0 : c.price) << int(c.kind) << " $" << c.amount;
    EXPECT_EQ(w.world.gangs[1].purchases_total, paid);
    // A refusal leaves one event and touches neither cash nor purchases_total; a purchase that
    // goes through leaves no event.
    EXPECT_EQ(w.orders().tick_events.size(), c.price < 0 ? 1u : 0u) << int(c.kind) << " $" << c.amount;
    if (c.price < 0) continue;
    // The 500 is charged here, but ownership is left to the business interface. The double does
    // nothing with the call, so the owner stays -1.
    if (c.kind == 3 && c.for_sale != 0) {
      EXPECT_EQ(ops.calls, std::vector<std::string>{"lot 6,6 g1"});  // the shell goes through the World
      EXPECT_EQ(cell.owner_gang, -1);
    } else {
      EXPECT_EQ(cell.owner_gang, 1);
      EXPECT_NE(cell.known_mask & 2, 0);
      // Kind 1 gets an owner gang but no manager, and gives the buyer no home. The other kinds
      // store the buyer's id, index 0 plus 1.
      EXPECT_EQ(cell.manager_id, c.kind == 1 ? 0u : 1u);
      EXPECT_EQ(w.at(a).has_home, c.kind == 1 ? 0 : 1);
    }
  }
}

TEST(Premises, BuyingOrRunningABusinessPastColumn255KeepsTheWholeHomeCell) {
  for (const std::uint8_t kind : {k::kBuyPremises, k::kRunBusiness}) {
    SCOPED_TRACE(int(kind));
    // 62 blocks of five cells give 310 columns, enough to hold column 300. Kept in one byte, that
    // column would come back as 300 - 256 = 44.
    OrderWorld w(test::TestCity::grid(62, 2));
    Cell& shop = *w.world.map->cell_at(300, 6);
    shop.kind = 3;
    shop.site_class = 4;
    const std::size_t a = w.add(1, 29, 300, 4);
    w.bind();
    w.world.gangs[1].cash = 10000;
    Order o = OrderWorld::order(kind, 300, 6);
    if (kind == k::kBuyPremises) {
      o.amount = 70;
      w.orders().buy_premises(a, w.world.entities, o);
    } else {
      // Running a business buys nothing, so the shop has to belong to gang 1 beforehand.
      set_cell_gang(*w.world.map, shop, 1);
      w.orders().run_business(a, w.world.entities, o);
    }
    EXPECT_EQ(shop.manager_id, 1u);
    EXPECT_EQ(w.at(a).has_home, 1);
    EXPECT_EQ(w.at(a).home_x, 300);
    EXPECT_EQ(w.at(a).home_y, 6);
  }
}

TEST(Premises, RolloverBookingsBuyInTheNameOfTheChainRoot) {
  OrderWorld w;
  Cell& lot = *w.world.map->cell_at(6, 6);
  lot.kind = 1;
  lot.vacant = 1;
  Cell& shop = *w.world.map->cell_at(7, 6);
  shop.kind = 9;
  // Ids are the index plus one: the boss is 1 and the hood is 2, with the boss as his commander.
  const std::size_t boss = w.add(0, 31, 0, 0), hood = w.add(0, 29, 0, 0);
  w.at(hood).commander = static_cast<std::uint32_t>(boss + 1);
  w.bind();
  w.world.gangs[0].cash = 10000;
  for (std::uint16_t x : {6, 7}) {
    Order o = OrderWorld::order(k::kBuyPremises, x, 6);
    o.set_phase(4);
    // 2 is the hood's id. The chain above him ends at the boss, so booker_id becomes 1 while the
    // hood stays on record as the one who carried the order.
    w.orders().rollover_bookings.push_back({static_cast<std::int32_t>(command_chain_root(w.world.entities, 2)), 2, o});
  }
  EXPECT_EQ(w.orders().rollover_bookings[0].booker_id, 1);
  w.orders().set_up_businesses_at_rollover(w.world.entities);
  EXPECT_TRUE(w.orders().rollover_bookings.empty());
  EXPECT_EQ(lot.owner_gang, 0);
  EXPECT_EQ(lot.manager_id, 0u);  // a lot records no owner person
  EXPECT_EQ(shop.manager_id, 1u);  // a business records the booker
  EXPECT_EQ(w.at(boss).has_home, 1);
  // The booker gets the home, not the hood who was sent.
  EXPECT_EQ(w.at(hood).has_home, 0);
  EXPECT_TRUE(w.orders().week_events.empty());  // the paper reports no kind-9 purchase
}

TEST(Premises, SetUpClassesGoToTheirSlots) {
  struct Case {
    std::uint8_t setup_class;
    bool answer;
    const char* call;  // none for a class that counts as refused
  } cases[] = {
      {2, true, "setup 6,6 t4 g0 $300 7/9 #0"},
      {3, true, "place 6,6 t4 g0 $300"},
      {6, true, "build 6 6,6 t4 g0 $300"},
      {7, false, "build 7 6,6 t4 g0 $300"},
      {5, true, nullptr},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    w.world.map->cell_at(6, 6)->kind = 1;
    const std::size_t a = w.add(0, 28, 0, 0);
    w.bind();
    RecordingOps ops;
    ops.answer = c.answer;
    w.orders().env.business = &ops;
    w.world.gangs[0].cash = 300;
    Order o = OrderWorld::order(k::kSetUpBusiness, 6, 6);
    o.setup_class = c.setup_class;
    o.setup_type = 4;
    o.setup_byte = 7;
    o.setup_word = 9;
    o.amount = 300;
    // Phase 2 together with the at-site flag puts the order past its walk, so one update leaves it
    // waiting in the slot. The man himself stands at (0, 0).
    o.set_phase(2);
    o.flags |= kOrderAtSite;
    w.orders().push_order(a, o);
    w.update();
    EXPECT_TRUE(w.slot(a).current);  // it waits for the rollover
    w.orders().set_up_businesses_at_rollover(w.world.entities);
    // The rollover empties the slot whether the setup was taken or refused; a refusal differs by
    // its one event.
    EXPECT_FALSE(w.slot(a).current) << int(c.setup_class);
    // Class 5 reaches none of the calls although the double would have answered true, so it is
    // refused before the interface is asked.
    EXPECT_EQ(ops.calls.empty(), c.call == nullptr) << int(c.setup_class);
    if (c.call != nullptr) {
      ASSERT_EQ(ops.calls.size(), 1u);
      EXPECT_EQ(ops.calls[0], c.call);
    }
    const bool took = c.call != nullptr && c.answer;
    EXPECT_EQ(w.orders().tick_events.size(), took ? 0u : 1u) << int(c.setup_class);
    EXPECT_EQ(w.world.gangs[0].cash, 300);  // the World spends what it decides
  }
  // Short of the amount at the rollover: nothing is called.
  OrderWorld w;
  const std::size_t a = w.add(0, 28, 0, 0);
  w.bind();
  RecordingOps ops;
  w.orders().env.business = &ops;
  Order o = OrderWorld::order(k::kSetUpBusiness, 6, 6);
  // The gang starts with no cash, so an amount of 1 is already too much. The order is dropped with
  // one event before the interface is reached.
  o.amount = 1;
  o.set_phase(2);
  o.flags |= kOrderAtSite;
  w.orders().push_order(a, o);
  w.orders().set_up_businesses_at_rollover(w.world.entities);
  EXPECT_TRUE(ops.calls.empty());
  EXPECT_EQ(w.orders().tick_events.size(), 1u);
  EXPECT_FALSE(w.slot(a).current);
}

TEST(Premises, DeliveryAtLevelZeroCostsTwentyFiveHundredAndSoftensTheCity) {
  OrderWorld w(test::TestCity::grid(12, 12));
  const std::size_t a = w.add(0, 28, 0, 0);
  w.bind();
  CellMap& m = *w.world.map;
  // Level 0 brings the lowest price, 2500, and gives a known start for the rise to 16 checked
  // below.
  for (Cell& c : m.cells) c.level = 0;
  Cell& pub = *m.cell_at(31, 31);  // block (6, 6), an inner cell
  pub.independent = 1;
  pub.influence[0] = 20;
  w.world.stations.push_back({});
  w.world.stations[0].attitude[0] = 101;
  w.world.city_values.chief.like[0] = 200;
  Order o = OrderWorld::order(k::kDeliverMoney, 30, 30);
  o.set_phase(3);
  w.orders().deliver_money(a, w.world.entities, o);
  // The gang starts at 0 and the charge is taken all the same, so its cash goes below zero.
  EXPECT_EQ(w.world.gangs[0].cash, -2500);
  EXPECT_EQ(w.world.gangs[0].deliveries_total, 2500);
  EXPECT_EQ(w.world.city_values.chief.like[0], 190);
  EXPECT_EQ(w.world.stations[0].attitude[0], 90);
  EXPECT_EQ(pub.influence[0], 0);
  // The target (30, 30) lies in block 30 / 5 = 6. Blocks 1 and 11 are five away and rise to 16;
  // block 0 is six away and keeps its level, even though its y is in range.
  EXPECT_EQ(m.cell_at(5, 5)->level, 16);     // block (1, 1): within five blocks
  EXPECT_EQ(m.cell_at(59, 59)->level, 16);   // block (11, 11)
  EXPECT_EQ(m.cell_at(4, 59)->level, 0);     // block (0, 11): six blocks away in x
  // A level below 0 costs the same as level 0. 255 falls in step 15, which gives 15 * 1250 + 2500
  // = 21250.
  EXPECT_EQ(quality_price(-1), 2500);
  EXPECT_EQ(quality_price(255), 15 * 1250 + 2500);
}

TEST(Premises, ProtectionLevelsAndRackets) {
  OrderWorld w;
  CellMap& m = *w.world.map;
  Cell& shop = *m.cell_at(6, 6);
  shop.kind = 3;
  shop.protector_gang = 1;
  shop.independent = 1;
  shop.business_row = 5;
  shop.protection_level = 0;
  Cell& other = *m.cell_at(8, 8);
  other.protector_gang = 0;
  other.protection_level = 0;
  const std::size_t a = w.add(1, 28, 0, 0);
  w.bind();
  Order o = OrderWorld::order(k::kAdjustProtection, 6, 6);
  o.amount = 9;  // out of range: 2
  w.orders().push_order(a, o);
  // One update finishes the order although the man is far from (6, 6), so this kind needs no walk.
  w.update();
  EXPECT_FALSE(w.slot(a).current);
  // The level is kept per block and gang: cell (6, 6) is in block (1, 1), and index 1 is the gang.
  // The shops that gang protects there take it over; (8, 8) shares the block but answers to gang
  // 0, so it keeps its 0.
  EXPECT_EQ(m.standing_at(1, 1)[1], 2);
  EXPECT_EQ(shop.protection_level, 2);
  EXPECT_EQ(shop.protection_fee, 2 * 20 * 50 / 100);  // no model row: 20
  EXPECT_EQ(other.protection_level, 0);                 // not ours

  Cell& free = *m.cell_at(12, 12);
  free.kind = 3;
  // Set before the racket is recorded, because the new protection_level is taken from the gang's
  // standing in the block: (12, 12) is in block (2, 2), so it becomes 3.
  m.standing_at(2, 2)[3] = 3;
  w.orders().record_racket(free, 3, "extorted");
  EXPECT_EQ(free.protector_gang, 3);
  EXPECT_EQ(free.protection_level, 3);
  EXPECT_EQ(w.world.week_stats.rackets, 1u);
  EXPECT_EQ(m.presence_at(2, 2)[3], 1);
}

}  // namespace
}  // namespace vyr::core
