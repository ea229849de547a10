/*
 * Runs the order system's money-making jobs, namely exporting goods, collecting protection,
 * extorting and hiring, in small hand-built worlds and checks the stock, cash and flags they
 * leave. Cells and persons are set up first, then the world is bound, and only then are gang
 * depots set and orders given. Some tests push an order and step it to its end, others call a
 * single step directly. The last test plays a scripted sequence in a child process and compares
 * the log it writes, line for line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/world/entity.h"
#include "core/world/gang.h"
#include "tests/core/orders/order_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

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
  // Stock leaves in cases of 100 and the remainder stays: 250 units give 2 cases and leave 50,
  // while 99 give none and stay whole. 30000 would make 300 cases, but the count stops at 255, so
  // 25500 units go and 4500 remain.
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
    // With less than one case the order still ends, leaving an event of code 0 as the last in the
    // history. Otherwise the units are counted in the export stocks, the depot's own stock stays
    // at zero and the carrier ends up empty-handed.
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
  // The reference points into w's map, so it must not outlive w. Callers set the fee, arrears and
  // reserve through it.
  Cell& b = *w.world.map->cell_at(6, 6);
  b.site_class = 4;
  b.independent = 1;
  b.protector_gang = 0;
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
  // Fee and arrears are both 100. A reserve of 150 covers the fee, and the 50 left cannot cover
  // the arrears, which stay at 100. A reserve of 250 covers both, so the collector carries 200. A
  // reserve of 50 cannot meet the fee: nothing is taken and the missed fee raises the arrears to
  // 200.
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
  // The call returns true here although the refused flag is set, so for a gang's own business the
  // result does not mean that money was paid. With an independent business, as in the test above,
  // it does match payment.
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
  // Exactly one fee of 40 has left the reserve, so the tour does not charge the same business
  // twice.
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
    b.independent = 1;
    b.reserve = 1000;
    w.at(a).stats[1] = 100;
    w.bind();
    // The level is read from the block's entry at (1, 1), not from the business cell's own
    // coordinates (6, 6).
    w.world.map->standing_at(1, 1)[0] = level;
    const Order o = OrderWorld::order(k::kExtortBusiness, 6, 6);
    EXPECT_TRUE(w.orders().extort_attempt(a, w.world.entities, o, *w.world.rng)) << int(level);
    EXPECT_EQ(b.protector_gang, 0);
    // Level 2 gives 20 * 2 / 2 = 20, which becomes the fee and is also carried away at once as the
    // first payment. Level 0 gives a fee of 0, yet the attempt succeeds and the business still
    // comes under protection.
    EXPECT_EQ(b.protection_fee, 20 * level / 2) << int(level);
    EXPECT_EQ(w.at(a).carried_cash, 20u * level / 2) << int(level);
    // Both values start at 128 and move by 16 in opposite directions, also when the fee is 0.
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
  // The ending takes three updates: the first sets phase 4 with the at-site flag still clear, the
  // second sets that flag, and the third removes the order. The assertions on current come first
  // because reading through an emptied order would be undefined.
  w.update();  // no cell left: the finished phase
  ASSERT_TRUE(w.slot(a).current);
  EXPECT_EQ(w.slot(a).current->phase(), 4);
  EXPECT_EQ(w.slot(a).current->flags & kOrderAtSite, 0);
  w.update();  // the finished mark
  ASSERT_TRUE(w.slot(a).current);
  EXPECT_NE(w.slot(a).current->flags & kOrderAtSite, 0);
  w.update();
  EXPECT_FALSE(w.slot(a).current);
}

// The lines of hiring, poaching, a watch, an export and an extortion.
int site_order_lines_body() {
  // The order of the calls below is the order of the expected log lines, so moving, adding or
  // dropping a step changes the text compared in the test.
  OrderWorld w;
  const std::size_t recruiter = w.add(0, 29, 5, 6);
  w.at(recruiter).alertness = 200;
  w.at(recruiter).stats[1] = 100;
  std::vector<std::size_t> hoods;
  // Two stand on the business cell (6, 6) and the third at (5, 7), out of the way of the hires at
  // (6, 6) and left for the poaching order.
  for (const std::uint16_t y : {6, 6, 7}) {
    const std::size_t h = w.add(-1, 29, y == 7 ? 5 : 6, y);
    w.at(h).alertness = 0;
    w.at(h).stats.fill(0);
    hoods.push_back(h);
  }
  Cell& premises = *w.world.map->cell_at(8, 8);
  premises.has_premises = 1;
  premises.premises.owner_gang = 0;
  premises.premises.stock_main = 250;
  Cell& business = *w.world.map->cell_at(6, 6);
  business.site_class = 4;
  business.independent = 1;
  w.bind();
  w.world.gangs[0].wage_budget = 1000;
  w.world.gangs[0].depot_x = 10;
  w.world.gangs[0].depot_y = 8;
  w.at(hoods[1]).x = 11;  // one stays away from the first hire
  // Given a hire register, the hire is logged as listed. The second call passes null and is logged
  // as hired, with the wage.
  w.orders().hire_at_site(w.at(recruiter), 6, 6, w.world.entities, &w.world.hire_registers[0]);
  w.at(hoods[1]).x = 6;
  w.orders().hire_at_site(w.at(recruiter), 6, 6, w.world.entities, nullptr);
  w.orders().env.hire_lists = nullptr;
  Order poach = OrderWorld::order(k::kRecruit);
  // Orders name a person by id, which is the store index plus one.
  poach.target_entity = static_cast<std::uint32_t>(hoods[2] + 1);
  w.orders().push_order(recruiter, poach);
  w.run(recruiter);

  Order watch = OrderWorld::order(k::kExplore, 5, 6);
  // Starting at phase 3 goes straight to the watch, so a single update yields its log line. The
  // order is then cleared so that the export pushed later does not queue behind it.
  watch.set_phase(3);
  w.orders().push_order(recruiter, watch);
  w.update();
  w.orders().clear_orders(recruiter);

  w.orders().extort_attempt(recruiter, w.world.entities, OrderWorld::order(k::kExtortBusiness, 6, 6), *w.world.rng);

  w.at(recruiter).x = 8;
  w.at(recruiter).y = 7;
  w.orders().push_order(recruiter, OrderWorld::order(k::kExportGoods, 8, 8));
  w.run(recruiter);
  return 0;
}
// The name must equal the one given to run_fresh, which picks the body to run by it.
const test::FreshChild kSiteOrderLines("site_order_lines", &site_order_lines_body);

TEST(SiteOrderLines, HiresWatchesExportsAndRackets) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const test::ProcessResult r =
      test::run_fresh("site_order_lines", dir.path(), {{"VYR_SIM_LOG_FILE", file.string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The whole log is compared, so one extra line also fails the test. The three escaped bytes are
  // a UTF-8 dash, and the space after them ends the last hex escape, which would otherwise take in
  // any hex digits that followed.
  EXPECT_EQ(text.str(),
            "[sim] recruit: g0 listed tag-29 at (6,6)\n"
            "[sim] recruit: g0 hired tag-29 at (6,6) wage 50\n"
            "[sim] recruit: g0 poached tag-29 at (5,7) wage 50\n"
            "[sim] knownness: scout g0 watch-step at 5,6 (stealth 128)\n"
            "[sim] racket: g0 extorted business at (6,6)\n"
            "[sim] export: g0 loaded 2/0/0 cases at (8,8)\n"
            "[sim] export: g0 unloaded 2/0/0 cases at the depot (10,8) \xE2\x80\x94 for sale at the export ratio\n");
}

}  // namespace
}  // namespace vyr::core
