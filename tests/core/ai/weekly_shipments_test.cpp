// The weekly goods shipments: producers to outlets by carrier, the second
// kind and business supplies at once, what is left to the warehouses.
#include <gtest/gtest.h>

#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kStill = 8;
constexpr std::uint8_t kPress = 2;
constexpr std::uint8_t kOutlet = 12;

// Gang 0's holders on a 20 x 5 cell strip: outlets sell the first kind
// (10 units of room per capacity), warehouses hold 10 x 10 units, and a
// legal business takes the second kind (capacity 2, that is 200).
struct Shipping {
  World w;
  std::uint32_t next_x = 0;
  Shipping() {
    test::install_small_economy(w, 4);
    EconomyModel::BusinessRow& outlet = w.economic_model->business_rows[kOutlet];
    outlet.figures = {1, 1, 0, 0, 1, 0};
    w.economic_model->site_rows[12].capacity = 10;
    w.economic_model->site_rows[0].capacity = 2;
    w.economic_model->site_rows[0].counterfeit = 1;
  }
  Cell& next() {
    Cell& c = *w.map->cell_at(next_x++, 1);
    c.set_kept_running(true);
    c.manager_id = 1;
    return c;
  }
  Cell& premises(std::uint8_t type) {
    Cell& c = next();
    w.map->set_kind(c, 9);
    c.has_premises = 1;
    c.premises.type = type;
    c.premises.owner_gang = 0;
    return c;
  }
  // An outlet with the given room in units.
  Cell& outlet(int room) {
    Cell& c = premises(kOutlet);
    c.premises.stock_main = static_cast<std::uint16_t>((10 - room) * 100);
    return c;
  }
  Cell& warehouse() {
    Cell& c = next();
    w.map->set_kind(c, 6);
    set_cell_gang(*w.map, c, 0);
    return c;
  }
  Cell& business() {
    Cell& c = next();
    w.map->set_kind(c, 3);
    c.site_class = 4;
    c.business_row = 0;
    set_cell_gang(*w.map, c, 0);
    return c;
  }
  // (destination x, goods kind, units) of every carrier load booked.
  std::vector<std::vector<int>> loads() const {
    std::vector<std::vector<int>> out;
    for (const Shipment& s : w.gangs[0].goods.shipments) out.push_back({s.dest_x, s.goods_kind, s.load});
    return out;
  }
};

TEST(WeeklyShipments, AShortSupplyIsSharedByRoomWithTheRemainderToTheFirstOutlets) {
  Shipping s;
  Cell& still = s.premises(kStill);
  still.premises.stock_main = 450;  // 4.5 units: five counted, four whole
  Cell& wh = s.warehouse();
  wh.goods[0] = 100;
  const Cell& a = s.outlet(4);
  const Cell& b = s.outlet(4);
  const Cell& c = s.outlet(4);
  s.w.plan_weekly_shipments();
  // 2, 2, 1: the still's four whole units first, the warehouse's one last.
  EXPECT_EQ(s.loads(), (std::vector<std::vector<int>>{{a.x, 0, 2}, {b.x, 0, 2}, {c.x, 0, 1}}));
  EXPECT_EQ(still.premises.stock_main, 50);
  EXPECT_EQ(wh.goods[0], 0);
}

TEST(WeeklyShipments, NoWholeUnitOrNoSupplyShipsNothing) {
  // Outlets with room and a still holding less than one unit, or nothing:
  // no share is worked out of an empty supply.
  for (const std::uint16_t stock : {std::uint16_t{0}, std::uint16_t{99}}) {
    Shipping s;
    Cell& still = s.premises(kStill);
    still.premises.stock_main = stock;
    s.outlet(4);
    s.outlet(3);
    s.w.plan_weekly_shipments();
    EXPECT_TRUE(s.loads().empty()) << stock;
    EXPECT_EQ(still.premises.stock_main, stock);
  }
}

TEST(WeeklyShipments, LeftoversGoToWarehousesWithinTheirRoomOrStayAtTheProducers) {
  Shipping s;
  Cell& still = s.premises(kStill);
  still.premises.stock_main = 1500;
  Cell& press = s.premises(kPress);
  press.premises.stock_press = 700;
  s.outlet(2);
  Cell& full = s.warehouse();
  full.goods[0] = 10000;  // no room for the first kind
  full.goods[2] = 1000;   // nor for the second
  Cell& roomy = s.warehouse();
  roomy.goods[2] = 800;   // room for 2 units of the second kind
  s.w.plan_weekly_shipments();
  // The outlet's 2 units, then 13 to the warehouse with room; the second
  // kind: 2 units of counterfeit, kind 2.
  EXPECT_EQ(s.loads(), (std::vector<std::vector<int>>{{2, 0, 2}, {roomy.x, 0, 13}, {roomy.x, 2, 2}}));
  EXPECT_EQ(still.premises.stock_main, 0);
  EXPECT_EQ(press.premises.stock_press, 500);

  Shipping lone;
  Cell& lone_still = lone.premises(kStill);
  lone_still.premises.stock_main = 1500;
  lone.outlet(2);
  lone.w.plan_weekly_shipments();
  EXPECT_EQ(lone.loads(), (std::vector<std::vector<int>>{{1, 0, 2}}));
  EXPECT_EQ(lone_still.premises.stock_main, 1300);
}

TEST(WeeklyShipments, TheSecondKindFillsOpenBusinessesAtOnceAndPassesClosedOnes) {
  Shipping s;
  Cell& press = s.premises(kPress);
  press.premises.stock_press = 300;
  Cell& open = s.business();
  open.goods[2] = 50;
  Cell& closed = s.business();
  closed.closed_weeks = 2;
  Cell& idle = s.business();
  idle.set_kept_running(false);
  s.w.plan_weekly_shipments();
  EXPECT_EQ(open.goods[2], 200);
  EXPECT_EQ(closed.goods[2], 0);
  EXPECT_EQ(idle.goods[2], 0);
  EXPECT_EQ(press.premises.stock_press, 150);
  // Nothing of it travels by carrier, and another gang's holders are left alone.
  EXPECT_TRUE(s.loads().empty());
  EXPECT_TRUE(s.w.gangs[1].goods.shipments.empty());
}

TEST(WeeklyShipments, TheSameCityShipsTheSameListsAndAnInactiveGangNothing) {
  const auto run = [](bool active) {
    Shipping s;
    s.w.gangs[0].active = active ? 1 : 0;
    s.premises(kStill).premises.stock_main = 2300;
    s.outlet(5);
    s.outlet(7);
    s.warehouse();
    s.w.plan_weekly_shipments();
    return s.loads();
  };
  EXPECT_EQ(run(true), run(true));
  EXPECT_FALSE(run(true).empty());
  EXPECT_TRUE(run(false).empty());
}

}  // namespace
}  // namespace vyr::core
