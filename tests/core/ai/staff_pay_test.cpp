// A computer gang's weekly staff pay and the trim of its police payroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/ai/staff_pay.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

constexpr std::size_t kGang = 1;

struct PayWorld : test::OrderWorld {
  PayWorld() : OrderWorld(test::TestCity::grid(4, 4), 4) { world.gangs[kGang].lanes.budget = 1000; }
  std::size_t member(std::uint8_t subtype, std::uint16_t wage = 50, std::uint16_t demand = 50) {
    const std::size_t i = add(static_cast<std::int32_t>(kGang), subtype, 2, 2);
    at(i).wage = wage;
    at(i).expected_wage = demand;
    return i;
  }
  std::int64_t& budget() { return world.gangs[kGang].lanes.budget; }
  const std::vector<std::uint32_t>& aside() const { return world.pay_set_aside_ids[kGang]; }
  bool set_aside(std::size_t i) const {
    return std::find(aside().begin(), aside().end(), entity_id(i)) != aside().end();
  }
  // The man runs a business of the gang, the way a Run business order
  // makes him its manager.
  void manage(std::size_t i, std::uint16_t x, std::uint16_t y) {
    Cell& shop = *world.map->cell_at(x, y);
    shop.kind = 3;
    shop.site_class = 4;
    set_cell_gang(*world.map, shop, static_cast<std::int32_t>(kGang));
    world.orders.run_business(i, world.entities, OrderWorld::order(order_kind::kRunBusiness, x, y));
    ASSERT_EQ(shop.manager_id, entity_id(i));
  }
};

// A demand above the wage by exactly the budget is not met; one below is,
// and a demand under the wage hands money back.
TEST(StaffPay, WageDemandsAreMetBelowTheBudget) {
  struct Case {
    std::uint16_t wage, demand;
    std::uint16_t wage_after;
    std::int64_t budget_after;
  };
  for (const Case c : {Case{50, 1050, 50, 1000}, Case{50, 1049, 1049, 1}, Case{80, 30, 30, 1050}}) {
    PayWorld w;
    const std::size_t man = w.member(29, c.wage, c.demand);
    w.bind();
    w.world.ai_staff_pay(kGang);
    EXPECT_EQ(w.at(man).wage, c.wage_after) << c.wage << " -> " << c.demand;
    EXPECT_EQ(w.budget(), c.budget_after) << c.wage << " -> " << c.demand;
  }
}

// Aggression 2 puts the threshold at 200; a manager is paid but never set
// aside, and a lieutenant's crew is reached through him.
TEST(StaffPay, DiscontentPastTheThresholdSetsMenAside) {
  PayWorld w;
  w.world.gangs[kGang].ai_profile.aggression = 2;
  const std::size_t calm = w.member(29);
  const std::size_t restless = w.member(29);
  const std::size_t manager = w.member(29, 50, 60);
  const std::size_t lieutenant = w.member(28);
  const std::size_t crewman = w.member(29, 50, 70);
  w.at(crewman).commander = entity_id(lieutenant);
  w.at(calm).discontent = 200;
  w.at(restless).discontent = 201;
  w.at(manager).discontent = 255;
  w.at(crewman).discontent = 240;
  w.bind();
  w.manage(manager, 7, 7);
  w.world.ai_staff_pay(kGang);
  EXPECT_FALSE(w.set_aside(calm));
  EXPECT_TRUE(w.set_aside(restless));
  EXPECT_FALSE(w.set_aside(manager));
  EXPECT_EQ(w.at(manager).wage, 60);
  EXPECT_TRUE(w.set_aside(crewman));
  EXPECT_EQ(w.at(crewman).wage, 70);
  EXPECT_EQ(w.aside().size(), 2u) << "each man once";
}

// A held lawyer is let go and his slot emptied without his demand being
// paid; a free accountant is paid his.
TEST(StaffPay, AHeldSpecialistIsLetGo) {
  PayWorld w;
  const std::size_t lawyer = w.member(27, 100, 300);
  const std::size_t accountant = w.member(26, 100, 150);
  w.at(lawyer).held = 1;
  w.world.gangs[kGang].lawyer_id = entity_id(lawyer);
  w.world.gangs[kGang].accountant_id = entity_id(accountant);
  w.bind();
  ASSERT_TRUE(in_custody(w.at(lawyer)));
  w.world.ai_staff_pay(kGang);
  EXPECT_EQ(w.world.gangs[kGang].lawyer_id, 0u);
  EXPECT_NE(w.at(lawyer).gang, static_cast<std::int32_t>(kGang));
  EXPECT_EQ(w.at(accountant).wage, 150);
  EXPECT_EQ(w.budget(), 950);
}

// Parked men with a skill mean of 31 are executed, one of 32 is kept; each
// execution costs the others 10 morale and frightens the free men.
TEST(StaffPay, ParkedMenBelowTheMeanAreExecuted) {
  PayWorld w;
  std::vector<std::size_t> doomed;
  for (int k = 0; k < 2; ++k) {
    const std::size_t man = w.member(29);
    w.at(man).alertness = 31 * 4;  // a quarter of Intelligence counts once among eleven
    w.at(man).stats.fill(31);
    w.at(man).parked = 1;
    doomed.push_back(man);
  }
  const std::size_t kept = w.member(29);
  w.at(kept).alertness = 32 * 4;
  w.at(kept).stats.fill(32);
  w.at(kept).parked = 1;
  const std::size_t follower = w.member(29);
  w.at(follower).commander = entity_id(doomed[0]);
  const std::size_t lieutenant = w.member(28);
  for (std::size_t i : {kept, follower, lieutenant}) w.at(i).loyalty_level = 15;
  w.bind();
  const std::uint8_t fear_before = w.at(follower).fear[kGang];
  w.world.ai_staff_pay(kGang);
  for (std::size_t man : doomed) {
    EXPECT_EQ(w.at(man).alive, 0) << man;
    EXPECT_EQ(w.at(man).wage, 0) << man;
    EXPECT_EQ(w.at(man).parked, 0) << man;
    EXPECT_EQ(w.at(man).gang, -1) << man;
  }
  EXPECT_EQ(w.at(kept).alive, 1);
  EXPECT_EQ(w.at(kept).parked, 1);
  EXPECT_EQ(w.at(kept).loyalty_level, 0) << "15 - 10 - 10, not below 0";
  EXPECT_EQ(w.at(follower).commander, 0u);
  EXPECT_EQ(w.at(follower).fear[kGang], fear_before + 32) << "16 per execution once free";
  EXPECT_EQ(w.at(lieutenant).fear[kGang], fear_before) << "lieutenants are not frightened";
}

// The payroll keeps an officer who likes the gang 129 while its patrolling
// officers average 140, drops him at an average of 120, and drops anyone
// standing where the gang has no presence.
TEST(PayrollTrim, OfficersOfNoUseAreDropped) {
  struct Case {
    std::uint8_t reference;
    bool kept;
  };
  for (const Case c : {Case{140, true}, Case{120, false}}) {
    PayWorld w;
    Cell& base = *w.world.map->cell_at(2, 2);
    base.kind = 3;
    set_cell_gang(*w.world.map, base, static_cast<std::int32_t>(kGang));
    const std::size_t lawyer = w.member(27);
    w.world.gangs[kGang].lawyer_id = entity_id(lawyer);
    const std::size_t patrol = w.add(-1, 12, 1, 1);
    const std::size_t payee = w.add(-1, 12, 3, 1);
    const std::size_t stray = w.add(-1, 12, 12, 12);
    w.bind();
    w.world.post_of[patrol].duty = PostDuty::patrol;
    w.world.orders.replace_orders(patrol, PayWorld::order(order_kind::kPatrol, 1, 1));
    ASSERT_EQ(w.world.patrol_order_target(patrol), static_cast<std::int64_t>(patrol));
    for (std::size_t p : {payee, stray}) ASSERT_TRUE(w.at(lawyer).add_to_payroll(p, w.world.entities.entities));
    w.at(patrol).like[kGang] = c.reference;
    w.at(payee).like[kGang] = 129;
    w.world.ai_trim_payroll(kGang);
    const std::vector<PayrollEntry>& list = w.at(lawyer).payroll;
    ASSERT_EQ(list.size(), c.kept ? 1u : 0u) << int(c.reference);
    if (c.kept) {
      EXPECT_EQ(list[0].payee, entity_id(payee));
    }
    EXPECT_EQ(w.world.city_hall.payroll_count[kGang], static_cast<std::int32_t>(list.size()));
  }
}

}  // namespace
}  // namespace vyr::core
