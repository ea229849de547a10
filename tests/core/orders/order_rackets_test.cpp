#include <gtest/gtest.h>

#include <vector>

#include "core/world/entity.h"
#include "core/world/gang.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

// Gang 0's premises at (6, 6) with the given stock; the depot at (10, 6); the
// exporter stands next to the premises.
TEST(ExportGoods, CasesAreWholeHundredsAndAtMost255) {
  struct Case {
    std::uint16_t units;
    int cases;
    std::uint16_t left;
  };
  for (const Case c : {Case{99, 0, 99}, Case{250, 2, 50}, Case{30000, 255, 4500}}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 5, 6);
    Cell& source = *w.world.map->cell_at(6, 6);
    source.has_premises = 1;
    source.premises.owner_gang = 0;
    source.premises.stock_main = c.units;
    w.bind();
    w.world.gangs[0].depot_x = 10;
    w.world.gangs[0].depot_y = 6;
    w.orders().push_order(a, OrderWorld::order(k::kExportGoods, 6, 6));
    w.run(a);
    EXPECT_FALSE(w.slot(a).current) << c.units;
    EXPECT_EQ(source.premises.stock_main, c.left) << c.units;
    EXPECT_EQ(w.world.gangs[0].export_stocks[0], c.cases * 100) << c.units;
    if (c.cases == 0) {
      EXPECT_EQ(w.orders().event_history.back().code, 0);
    } else {
      EXPECT_EQ(w.world.gangs[0].depot_stocks[0], 0);
      EXPECT_FALSE(w.slot(a).has_cargo());
    }
  }
}

// An independent business at (6, 6) protected by gang 0.
Cell& protected_business(OrderWorld& w) {
  Cell& b = *w.world.map->cell_at(6, 6);
  b.site_class = 4;
  b.business_flag = 1;
  b.holder_gang = 0;
  return b;
}

TEST(CollectProtection, APaymentTakesTheProtectionAndTheArrearsOnlyWhenCovered) {
  struct Case {
    std::int32_t reserve;
    bool paid;
    std::int32_t reserve_after;
    std::uint16_t arrears_after;
    std::uint32_t cash;
  };
  for (const Case c : {Case{150, true, 50, 100, 100}, Case{250, true, 50, 0, 200}, Case{50, false, 50, 200, 0}}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 5, 6);
    Cell& b = protected_business(w);
    b.protection_fee = 100;
    b.arrears = 100;
    b.reserve = c.reserve;
    w.bind();
    const Order o = OrderWorld::order(k::kCollectProtection, 6, 6);
    EXPECT_EQ(w.orders().collect_from(b, w.at(a), a, o, w.world.entities, *w.world.rng), c.paid) << c.reserve;
    EXPECT_EQ(b.reserve, c.reserve_after) << c.reserve;
    EXPECT_EQ(b.arrears, c.arrears_after) << c.reserve;
    EXPECT_EQ(w.at(a).carried_cash, c.cash) << c.reserve;
    EXPECT_EQ((b.flags & kSiteCollected) != 0, c.paid) << c.reserve;
    EXPECT_EQ((b.flags & kSitePaymentRefused) != 0, !c.paid) << c.reserve;
    EXPECT_EQ(w.world.week_stats.collect_serves, c.paid ? 1u : 0u);
  }
}

TEST(CollectProtection, AGangBusinessThatRefusesRaisesItsGangsHostility) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 6);
  Cell& b = *w.world.map->cell_at(6, 6);
  b.site_class = 4;
  b.owner_gang = 1;
  w.bind();
  const std::uint8_t before = w.world.gangs[1].hostility[0];
  EXPECT_TRUE(w.orders().collect_from(b, w.at(a), a, OrderWorld::order(k::kCollectProtection, 6, 6),
                                      w.world.entities, *w.world.rng));
  EXPECT_EQ(w.world.gangs[1].hostility[0], before + 16);
  EXPECT_NE(b.flags & kSitePaymentRefused, 0);
}

TEST(CollectProtection, ACollectorToursTheBlockAndReportsTheVisit) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 6);
  Cell& b = protected_business(w);
  b.protection_fee = 40;
  b.reserve = 1000;
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kCollectProtection, 6, 6));
  w.run(a, 6000);
  EXPECT_FALSE(w.slot(a).current);
  EXPECT_EQ(b.reserve, 960);
  EXPECT_NE(b.flags & kSiteCollected, 0);
  ASSERT_EQ(w.orders().collection_reports.size(), 1u);
  EXPECT_EQ(w.orders().collection_reports[0].x, 6);
  EXPECT_EQ(w.orders().collection_reports[0].refused, 0);
}

TEST(ExtortBusiness, TheWeeklyAmountFollowsTheBlocksProtectionLevel) {
  for (const std::uint8_t level : {0, 2}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 5, 6);
    Cell& b = *w.world.map->cell_at(6, 6);
    b.site_class = 4;
    b.business_flag = 1;
    b.reserve = 1000;
    w.at(a).stats[1] = 100;
    w.bind();
    w.world.map->standing_at(1, 1)[0] = level;
    const Order o = OrderWorld::order(k::kExtortBusiness, 6, 6);
    EXPECT_TRUE(w.orders().extort_attempt(a, w.world.entities, o, *w.world.rng)) << int(level);
    EXPECT_EQ(b.holder_gang, 0);
    EXPECT_EQ(b.protection_fee, 20 * level / 2) << int(level);
    EXPECT_EQ(w.at(a).carried_cash, 20u * level / 2) << int(level);
    EXPECT_EQ(b.influence[0], 128 - 16);
    EXPECT_EQ(b.resentment[0], 128 + 16);
    // Once under protection it cannot be extorted again.
    EXPECT_FALSE(w.orders().extort_attempt(a, w.world.entities, o, *w.world.rng));
  }
}

TEST(ExtortBusiness, AnExhaustedAreaEndsOneTickLater) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 6);
  w.bind();
  w.orders().push_order(a, OrderWorld::order(k::kExtortBusiness, 5, 5));  // a street: nothing to extort
  w.update();
  ASSERT_TRUE(w.slot(a).current);
  EXPECT_NE(w.slot(a).current->flags & kOrderAtSite, 0);
  w.update();
  EXPECT_FALSE(w.slot(a).current);
}

}  // namespace
}  // namespace vyr::core
