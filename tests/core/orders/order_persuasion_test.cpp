/*
 * Carries out bribes, recruiting, hiring on a site and intimidation, then checks the cash,
 * opinions, registers, case files and site marks they leave. The bribe and recruit orders are
 * pushed after bind() and run until the slot's serial changes, with the target one cell away to
 * keep the walk short. Hiring and the search for an officer are called directly, because they
 * answer at once. The cases mostly sit on either side of a limit, so a shift of one in a rule
 * shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/law/justice_system.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

// Takes an entity index and stores the id, which is the index plus one. The target cell stays at
// 0xFFFF, so the person alone says where to go; for a bribe, an amount of 0 means the target's own
// fee.
Order aimed_at(std::uint8_t kind, std::size_t target, std::int32_t amount = 0) {
  Order o = OrderWorld::order(kind);
  o.target_entity = static_cast<std::uint32_t>(target + 1);
  o.amount = amount;
  return o;
}

TEST(Persuasion, ABribeChargesItsAmountOrTheTargetsFee) {
  for (const std::int32_t amount : {0, 500}) {
    OrderWorld w;
    const std::size_t briber = w.add(0, 29, 5, 6);
    const std::size_t target = w.add(-1, 24, 5, 7);
    w.at(briber).alertness = 200;
    w.bind();
    w.world.gangs[0].cash = 10000;
    // Taken before the order runs, because the bribe changes the target's like, fear and
    // bribed_by, and the expected price should not depend on what it leaves behind.
    const std::int32_t fee = w.at(target).professional_fee(static_cast<std::uint32_t>(target + 1), 0, &w.world.justice,
                                                            w.world.orders.env.tuning, w.world.entities);
    ASSERT_GT(fee, 0);
    w.orders().push_order(briber, aimed_at(k::kBribePerson, target, amount));
    w.run(briber);
    const std::int64_t price = amount == 0 ? fee : amount;
    EXPECT_EQ(w.world.gangs[0].cash, 10000 - price) << amount;
    EXPECT_EQ(w.world.gangs[0].bribes_total, price) << amount;
    EXPECT_EQ(w.at(target).bribed_by, 1) << amount;
    // Both opinions start at 128. In whole numbers like drops to 128 * 80 / 100 = 102 and fear
    // rises to 128 * 110 / 100 = 140, whichever price was paid.
    EXPECT_EQ(w.at(target).like[0], 128 * 80 / 100) << amount;
    EXPECT_EQ(w.at(target).fear[0], 128 * 110 / 100) << amount;
  }
}

TEST(Persuasion, BribingAWitnessTakesHimOffTheBribersCasesOnly) {
  OrderWorld w;
  const std::size_t briber = w.add(0, 29, 5, 6);
  const std::size_t witness = w.add(-1, 16, 5, 7);
  w.at(briber).alertness = 200;
  w.bind();
  const auto id = static_cast<std::uint32_t>(witness + 1);
  CrimeCase ours, theirs;
  ours.id = 1;
  ours.suspect_gang = 0;
  // The second id, 99, belongs to nobody in this world. It shows that the bribed witness alone is
  // taken out and the list is not simply emptied.
  ours.witnesses = {id, 99};
  theirs.id = 2;
  theirs.suspect_gang = 1;
  theirs.witnesses = {id};
  // The cases are copied in, so the results have to be read from justice.cases and not from ours
  // and theirs.
  w.world.justice.cases = {ours, theirs};
  w.orders().push_order(briber, aimed_at(k::kBribePerson, witness, 100));
  w.run(briber);
  EXPECT_EQ(w.world.justice.cases[0].witnesses, std::vector<std::uint32_t>{99});
  EXPECT_EQ(w.world.justice.cases[1].witnesses, std::vector<std::uint32_t>{id});
  // Unlike the subtype 24 target above, this witness keeps like and fear at 128, yet the bribe is
  // still recorded.
  EXPECT_EQ(w.at(witness).like[0], 128);
  EXPECT_EQ(w.at(witness).fear[0], 128);
  EXPECT_EQ(w.at(witness).bribed_by, 1);
}

TEST(Persuasion, ARecruitTargetAtTheThresholdRefuses) {
  // Threshold: Intelligence / 2 + 128 = 128 for a recruiter of Intelligence 0.
  for (const int like : {127, 128}) {
    OrderWorld w;
    const std::size_t recruiter = w.add(0, 29, 5, 6);
    const std::size_t target = w.add(-1, 29, 5, 7);
    // alertness is the Intelligence of the threshold. With the 200 used elsewhere the limit would
    // be 200 / 2 + 128 = 228, and both values of like would pass.
    w.at(recruiter).alertness = 0;
    w.at(target).like[0] = static_cast<std::uint8_t>(like);
    w.bind();
    w.orders().push_order(recruiter, aimed_at(k::kRecruit, target));
    w.run(recruiter);
    const bool listed = like < 128;
    EXPECT_EQ(w.world.hire_registers[0].size(), listed ? 1u : 0u) << like;
    EXPECT_EQ(w.at(target).listed, listed ? 1 : 0) << like;
    // A refusal shows as code 0 in the last entry of event_history; a listed target must not leave
    // that code last.
    EXPECT_EQ(!w.orders().event_history.empty() && w.orders().event_history.back().code == 0, !listed) << like;
  }
}

// Seven free hoods stand in one building.
struct HireSite {
  // The members are built before this body runs, so w can be filled here. Zero stats and alertness
  // give the hoods a skill of 0, which keeps the skill limit out of play and leaves the cap of
  // five and the budget to decide.
  HireSite() {
    recruiter = w.add(0, 29, 5, 6);
    w.at(recruiter).alertness = 200;
    for (int i = 0; i < 7; ++i) {
      const std::size_t h = w.add(-1, 29, 6, 6);
      w.at(h).stats.fill(0);
      w.at(h).alertness = 0;
      hoods.push_back(h);
    }
    w.bind();
  }
  int gang_members() const {
    return static_cast<int>(std::count_if(hoods.begin(), hoods.end(),
                                          [&](std::size_t h) { return w.world.entities.entities[h].gang == 0; }));
  }
  OrderWorld w;
  std::size_t recruiter = 0;
  std::vector<std::size_t> hoods;
};

TEST(Persuasion, TheSiteHireTakesAtMostFiveAndNeverSpendsPastTheWageBudget) {
  {
    HireSite s;
    // With a register the men are put on the list and do not join, so the gang gains no members.
    // With nullptr they are hired at once and the wage budget is charged.
    EXPECT_EQ(s.w.orders().hire_at_site(s.w.at(s.recruiter), 6, 6, s.w.world.entities, &s.w.world.hire_registers[0]),
              5);
    EXPECT_EQ(s.w.world.hire_registers[0].size(), 5u);
    EXPECT_EQ(s.gang_members(), 0);
  }
  {
    // Hired on the spot: a budget of 1 pays for one man and stops at 0.
    HireSite s;
    s.w.world.gangs[0].wage_budget = 1;
    EXPECT_EQ(s.w.orders().hire_at_site(s.w.at(s.recruiter), 6, 6, s.w.world.entities, nullptr), 1);
    EXPECT_EQ(s.w.world.gangs[0].wage_budget, 0);
    EXPECT_EQ(s.gang_members(), 1);
    const auto it = std::find_if(s.hoods.begin(), s.hoods.end(),
                                 [&](std::size_t h) { return s.w.world.entities.entities[h].gang == 0; });
    ASSERT_NE(it, s.hoods.end());
    const Entity& hired = s.w.at(*it);
    // His wage is more than the budget of 1, so the 0 left above is a floor and not a plain
    // subtraction. Once it is reached, the other six hoods are passed over.
    EXPECT_GT(hired.wage, 1);
    EXPECT_EQ(hired.wage, hired.last_wage);
    EXPECT_EQ(hired.joining_byte, 100);
  }
  {
    // A hood elsewhere is not taken.
    HireSite s;
    EXPECT_EQ(s.w.orders().hire_at_site(s.w.at(s.recruiter), 16, 16, s.w.world.entities, nullptr), 0);
  }
}

TEST(Persuasion, TheSiteHireWeighsAHoodAgainstTheGangsFreeLivingMembersOnly) {
  // The hood's skill is 420 / 11 = 38: past 36 + the gang's size while the
  // recruiter is its only member, within it once one more member counts.
  struct Case {
    const char* name;
    std::int32_t gang;
    std::uint8_t subtype;
    std::uint8_t alive, in_prison, entity_class;
    int hired;
  };
  // Alone, the recruiter gives a limit of 36 + 1 = 37, below the hood's 38, so nobody is taken. A
  // counted member raises it to 38, which is enough. The remaining rows add someone who does not
  // count and stay at 37.
  const Case cases[] = {
      {"no other member", -2, 29, 1, 0, 0, 0},
      {"a living member", 0, 29, 1, 0, 0, 1},
      {"a dead member", 0, 29, 0, 0, 0, 0},
      {"a member in prison", 0, 29, 1, 1, 0, 0},
      {"a class-15 lieutenant", 0, 28, 1, 0, 15, 0},
      {"a rival's member", 1, 29, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t recruiter = w.add(0, 29, 5, 6);
    w.at(recruiter).alertness = 200;
    const std::size_t hood = w.add(-1, 29, 6, 6);
    w.at(hood).stats.fill(42);
    w.at(hood).alertness = 0;
    if (c.gang != -2) {
      // He stands at (9, 9), outside the site, so he can affect the limit without being a
      // candidate himself.
      const std::size_t other = w.add(c.gang, c.subtype, 9, 9);
      w.world.entities.set_alive(w.at(other), c.alive);
      w.at(other).in_prison = c.in_prison;
      w.at(other).entity_class = c.entity_class;
    }
    w.bind();
    EXPECT_EQ(w.orders().hire_at_site(w.at(recruiter), 6, 6, w.world.entities, &w.world.hire_registers[0]), c.hired)
        << c.name;
  }
}

TEST(Persuasion, AGuardedSiteRefusesTheIntimidatorAndIsMarked) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 8);
  const std::size_t guard = w.add(1, 29, 6, 6);  // a rival hood in the site
  w.bind();
  w.at(a).known_by = 2;
  w.at(guard).known_by = 1;
  w.world.gangs[0].stance[1] = 2;
  w.orders().push_order(a, OrderWorld::order(k::kIntimidate, 6, 6));
  Cell& site = *w.world.map->cell_at(6, 6);
  // Ends as soon as the mark appears, so the flags are read right after the refusal and before a
  // later attempt could change them.
  for (int t = 0; t < 3000 && w.slot(a).current && (site.flags & kSiteRefused) == 0; ++t) {
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
  }
  EXPECT_NE(site.flags & kSiteRefused, 0);
  EXPECT_EQ(site.flags & kSiteIntimidated, 0);
}

TEST(Persuasion, AnIntimidatedSiteIsMarkedAndStaysInTheArea) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 5);
  w.bind();
  w.world.map->cell_at(6, 6)->independent = 1;  // a public business
  Order o = OrderWorld::order(k::kIntimidate, 6, 6);
  // Done by hand because the order starts at phase 3, past the search. Without an area, the check
  // of payload below would have nothing to look at.
  w.orders().ensure_target_area(o);
  o.set_phase(3);
  w.orders().push_order(a, o);
  // Refers to the slot's own order, which run_intimidate changes; o is just the template it was
  // pushed from.
  Order& cur = *w.orders().current_order(a);
  w.slot(a).wait_counter = 0;
  // False means that the order goes on: it is back at phase 0 with its anchor cleared to 0xFFFF,
  // ready to search for another site.
  EXPECT_FALSE(
      w.orders().run_intimidate(w.slot(a), w.at(a), cur, w.world.movement, w.world.entities, *w.world.rng));
  EXPECT_EQ(cur.phase(), 0);
  EXPECT_EQ(cur.anchor_x, 0xFFFF);
  // The attempt's own mark keeps the next search off the site, not the area.
  EXPECT_TRUE(cur.payload.test(6, 6));
  // Either mark will do, since the attempt may end in both ways.
  EXPECT_NE(w.world.map->cell_at(6, 6)->flags & (kSiteOwnRacket | kSiteIntimidated), 0);
  EXPECT_FALSE(w.orders().is_target_cell(w.at(a), cur, 6, 6, nullptr, nullptr));
}

TEST(Persuasion, TheNearestOfficerIsFoundNineCellsAwayButNotTen) {
  for (const int d : {9, 10}) {
    TestCity city(4, 4);
    city.streets(0, 0, 19, 19);
    OrderWorld w(city);
    const std::size_t employer = w.add(0, 29, 2, 2);
    // The officer is d cells off on both axes: (11, 11) is still in range of (2, 2), while (12,
    // 12) is not.
    const std::size_t officer = w.add(-1, 17, static_cast<std::uint16_t>(2 + d), static_cast<std::uint16_t>(2 + d));
    w.bind();
    std::uint32_t id = 0;
    const bool found = w.orders().nearest_officer(w.at(employer), employer, w.world.entities, id);
    EXPECT_EQ(found, d == 9) << d;
    if (found) {
      EXPECT_EQ(id, officer + 1);
    }
  }
}

}  // namespace
}  // namespace vyr::core
