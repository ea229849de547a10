// How a computer gang grows: the weekly hiring from its list, the
// lieutenants it makes, the tours of its recruit wave and the search for an
// accountant or a lawyer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/ai/recruiting.h"
#include "core/world/cell_ops.h"
#include "core/world/ring_search.h"
#include "core/world/state_hash.h"
#include "synth/temp_dir.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

constexpr std::size_t kGang = 1;
constexpr std::uint16_t kHqX = 6;
constexpr std::uint16_t kHqY = 6;

// Four gangs on a 4 x 4 block grid; gang 1, the one hiring, has its
// headquarters at (6, 6) and a boss.
struct RecruitWorld : test::OrderWorld {
  RecruitWorld() : OrderWorld(test::TestCity::grid(4, 4), 4) {
    gang().hq_x = kHqX;
    gang().hq_y = kHqY;
    gang().lanes.budget = 1000;
    boss = member(31);
    world.boss_ids[kGang] = entity_id(boss);
    // The recruiting and the specialists' locations get doors like the
    // plain buildings, so that walkers are taken there.
    for (std::uint16_t location : {57, 67, 70, 91, 124}) {
      if (world.pavement.door_sides.size() <= location) world.pavement.door_sides.resize(location + 1u);
      world.pavement.door_sides[location] = world.pavement.door_sides[0];
    }
  }
  GangRecord& gang() { return world.gangs[kGang]; }
  std::vector<std::uint32_t>& list() { return world.hire_registers[kGang]; }
  std::size_t member(std::uint8_t subtype, std::int32_t g = static_cast<std::int32_t>(kGang)) {
    return add(g, subtype, 2, 2);
  }
  // A free person on the gang's list.
  std::size_t listed(std::uint8_t subtype, std::int32_t g = -1) {
    const std::size_t i = add(g, subtype, 12, 12);
    list().push_back(entity_id(i));
    return i;
  }
  std::uint32_t id(std::size_t i) const { return entity_id(i); }
  Cell& cell(std::uint32_t x, std::uint32_t y) { return *world.map->cell_at(x, y); }
  std::size_t boss = 0;
};

void unfit_for_anything(Entity& e) { e.stats.fill(10); }

TEST(RecruitFitness, EachKindAsksItsSkillsAndNobodyDullIsFit) {
  struct Case {
    const char* what;
    std::uint8_t intelligence;
    std::vector<std::size_t> low_skills;  // set to 19, the rest 128
    std::uint32_t kinds;
    bool fit;
  };
  const auto bit = [](std::uint8_t kind) { return 1u << kind; };
  const Case cases[] = {
      {"no kind asked", 128, {}, 0, false},
      {"a kind without needs", 128, {kSkillArson, kSkillKnives}, bit(order_kind::kRecruit), true},
      {"dull, even for a kind without needs", 31, {}, bit(order_kind::kRecruit), false},
      {"just bright enough", 32, {}, bit(order_kind::kTorchBusiness), true},
      {"guarding asks knives", 128, {kSkillKnives}, bit(order_kind::kGuardLocation), false},
      {"guarding is not asked firearms", 128, {kSkillFirearms}, bit(order_kind::kGuardLocation), true},
      {"buying asks organization and business", 128, {kSkillBusiness}, bit(order_kind::kBuyPremises), false},
      {"an ambush asks arson too", 128, {kSkillArson}, bit(order_kind::kAmbush), false},
      {"an assault asks four skills", 128, {kSkillStealth}, bit(order_kind::kAssault), false},
      {"an assault with all four", 128, {kSkillArson, kSkillExplosives}, bit(order_kind::kAssault), true},
      {"a kill asks firearms", 128, {kSkillFirearms}, bit(order_kind::kKillPerson), false},
      {"one of two kinds is enough", 128, {kSkillExplosives},
       bit(order_kind::kBombBusiness) | bit(order_kind::kExtortBusiness), true},
      {"neither of two kinds", 128, {kSkillExplosives, kSkillArson},
       bit(order_kind::kBombBusiness) | bit(order_kind::kTorchBusiness), false},
  };
  for (const Case& c : cases) {
    Entity e;
    e.alertness = c.intelligence;
    for (const std::size_t s : c.low_skills) e.stats[s] = 19;
    EXPECT_EQ(e.can_do_kinds(c.kinds), c.fit) << c.what;
  }
}

TEST(AiRecruit, TheListIsCleanedThenCutByTheAiLevel) {
  for (const auto& [level, kept] : std::vector<std::pair<int, std::size_t>>{{0, 3}, {1, 5}, {2, 5}}) {
    SCOPED_TRACE(level);
    RecruitWorld w;
    w.world.set_opponents(level);
    // Seven civilians nobody hires, with the ones the cleaning drops among
    // them: a dead man, a jailed man, one in custody and one of the gang.
    std::vector<std::uint32_t> free_men;
    for (int k = 0; k < 7; ++k) {
      free_men.push_back(w.id(w.listed(16)));
      if (k == 1) w.at(w.listed(16)).alive = 0;
      if (k == 3) w.at(w.listed(16)).in_prison = 1;
      if (k == 4) w.at(w.listed(16)).held = 1;
      if (k == 5) w.listed(16, static_cast<std::int32_t>(kGang));
    }
    w.bind();
    w.world.ai_recruit(kGang);
    const std::vector<std::uint32_t> first(free_men.begin(), free_men.begin() + static_cast<std::ptrdiff_t>(kept));
    EXPECT_EQ(w.list(), first);
    // The cut go back to the street, from the end of the list.
    std::vector<std::uint32_t> cut(free_men.begin() + static_cast<std::ptrdiff_t>(kept), free_men.end());
    std::reverse(cut.begin(), cut.end());
    EXPECT_EQ(w.world.street_pool, cut);
  }
}

// Boss plus `hoods` men; the list: a hood fit for the refused Torch
// business, two who are not, and a civilian whom the cut to three
// quarters takes off at once.
TEST(AiRecruit, AFitHoodJoinsABigGangOthersOnlyASmallOne) {
  struct Case {
    int hoods;
    std::vector<int> hired;  // positions on the list
  };
  for (const Case& c : {Case{4, {0}}, Case{2, {0, 1}}, Case{1, {0, 1, 2}}}) {
    SCOPED_TRACE(c.hoods);
    RecruitWorld w;
    w.world.set_opponents(1);
    for (int k = 0; k < c.hoods; ++k) w.member(29);
    // Specialists in their slots count off the men too.
    const std::size_t lawyer = w.member(27);
    w.gang().lawyer_id = w.id(lawyer);
    std::vector<std::size_t> listed = {w.listed(29), w.listed(29), w.listed(29), w.listed(16)};
    w.at(listed[0]).stats[kSkillArson] = 20;
    w.at(listed[0]).last_wage = 70;
    w.at(listed[1]).stats[kSkillArson] = 19;
    w.at(listed[1]).last_wage = 40;
    unfit_for_anything(w.at(listed[2]));
    w.gang().refused_kinds = 1u << order_kind::kTorchBusiness;
    w.bind();
    w.world.ai_recruit(kGang);
    std::int64_t charged = 0;
    std::vector<std::uint32_t> left;
    for (int k = 0; k < 3; ++k) {
      const Entity& e = w.at(listed[static_cast<std::size_t>(k)]);
      const bool hired = std::find(c.hired.begin(), c.hired.end(), k) != c.hired.end();
      EXPECT_EQ(e.gang, hired ? static_cast<std::int32_t>(kGang) : -1) << k;
      if (hired) {
        EXPECT_EQ(e.x, kHqX) << k;
        charged += k == 0 ? 70 : k == 1 ? 40 : 0;
      } else {
        left.push_back(w.id(listed[static_cast<std::size_t>(k)]));
      }
    }
    EXPECT_EQ(w.list(), left);
    EXPECT_EQ(w.world.street_pool, std::vector<std::uint32_t>{w.id(listed[3])});
    EXPECT_EQ(w.gang().lanes.budget, 1000 - charged);
    EXPECT_EQ(w.gang().refused_kinds, 0u);
  }
}

// Thirty-one men (a boss and thirty hoods; 41 where the restraint asks it): a fit hood stays listed while the
// wages already reach the income and the gang is not short of takings.
TEST(AiRecruit, ABigGangHiresOnlyWhatItsIncomeOrItsCashAllows) {
  struct Case {
    const char* what;
    std::uint8_t restraint;
    std::int64_t legal, illegal, cash, sales;
    bool hired;
    int hoods = 30;
  };
  const Case cases[] = {
      {"no income", 0, 0, 0, 0, 0, false},
      {"income beyond the wages", 0, 1'000'000, 0, 0, 0, true},
      {"the second income figure counts too", 0, 0, 1'000'000, 0, 0, true},
      {"short of takings: sales below cash / 22", 0, 0, 0, 22'000, 999, true},
      {"takings at cash / 22", 0, 0, 0, 22'000, 1000, false},
      {"restraint 4 raises the size to 32", 4, 0, 0, 0, 0, true},
      {"restraint 22 is never short", 22, 0, 0, 1'000'000, 0, false, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecruitWorld w;
    for (int k = 0; k < c.hoods; ++k) w.member(29);
    const std::size_t hood = w.listed(29);
    w.gang().refused_kinds = 1u << order_kind::kTorchBusiness;
    w.gang().restraint = c.restraint;
    w.gang().lanes.legal = c.legal;
    w.gang().lanes.illegal = c.illegal;
    w.gang().cash = c.cash;
    w.gang().lanes.sales = c.sales;
    w.bind();
    w.world.ai_recruit(kGang);
    EXPECT_EQ(w.at(hood).gang, c.hired ? static_cast<std::int32_t>(kGang) : -1);
  }
}

TEST(AiRecruit, AFullGangHiresNobody) {
  for (const auto& [level, hired] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}}) {
    SCOPED_TRACE(level);
    RecruitWorld w;
    w.world.set_opponents(level);
    for (int k = 0; k < 60; ++k) w.member(29);
    // A reserve lieutenant is not counted; a jailed man neither.
    w.at(w.member(28)).entity_class = 15;
    w.at(w.member(29)).in_prison = 1;
    const std::size_t hood = w.listed(29);
    w.gang().refused_kinds = 1u << order_kind::kTorchBusiness;
    w.gang().lanes.legal = 1'000'000;
    w.bind();
    w.world.ai_recruit(kGang);
    EXPECT_EQ(w.at(hood).gang, hired ? static_cast<std::int32_t>(kGang) : -1);
    EXPECT_EQ(w.gang().refused_kinds, 0u);
  }
}

TEST(AiRecruit, ARivalsHoodIsLuredAwayAndARivalsOfficerOnlyLetGo) {
  RecruitWorld w;
  w.world.set_opponents(1);
  const std::size_t hood = w.listed(29, 2);
  const std::size_t lieutenant = w.listed(28, 2);
  const std::size_t civilian = w.listed(16);
  w.listed(16);  // cut
  w.at(hood).wage = 90;
  const std::size_t commander = w.member(28, 2);
  w.at(hood).commander = w.id(commander);
  w.bind();
  w.world.ai_recruit(kGang);
  EXPECT_EQ(w.at(hood).gang, static_cast<std::int32_t>(kGang));
  EXPECT_EQ(w.at(hood).commander, 0u);
  EXPECT_EQ(w.at(hood).last_wage, 90);  // remembered by the release
  // He is charged at the wage his new gang pays him.
  EXPECT_EQ(w.gang().lanes.budget, 1000 - w.at(hood).wage);
  EXPECT_EQ(w.at(lieutenant).gang, -1);
  EXPECT_EQ(w.list(), (std::vector<std::uint32_t>{w.id(lieutenant), w.id(civilian)}));
}

TEST(AiLieutenantQuota, ThirtyPercentOfTheMenBetweenOneAndThree) {
  struct Case {
    int men;
    std::size_t promoted;
  };
  for (const Case c : {Case{10, 3}, Case{4, 1}, Case{2, 1}, Case{7, 2}}) {
    SCOPED_TRACE(c.men);
    RecruitWorld w;
    std::vector<std::uint64_t> men;
    for (int k = 0; k < c.men; ++k) {
      men.push_back(w.member(29));
      w.at(men.back()).alertness = static_cast<std::uint8_t>(100 + (k * 37) % 11);
    }
    // Two equally bright men at the top: the earlier is taken first.
    w.at(men[1]).alertness = 200;
    w.at(men.back()).alertness = 200;
    w.at(men[1]).commander = w.id(w.boss);
    w.gang().refused_kinds = 0xFF;
    w.bind();
    std::vector<std::uint64_t> pool = men;
    std::vector<std::uint64_t> lieutenants;
    w.world.ai_lieutenant_quota(kGang, pool, lieutenants);
    ASSERT_EQ(lieutenants.size(), c.promoted);
    EXPECT_EQ(lieutenants[0], men[1]);
    if (c.promoted > 1) {
      EXPECT_EQ(lieutenants[1], men.back());
    }
    EXPECT_EQ(pool.size() + lieutenants.size(), men.size());
    for (const std::uint64_t l : lieutenants) {
      EXPECT_EQ(std::find(pool.begin(), pool.end(), l), pool.end());
      const Entity& e = w.at(l);
      EXPECT_EQ(e.subtype, 28);
      EXPECT_EQ(e.role, 31);
      EXPECT_EQ(e.commander, 0u);
      EXPECT_EQ(e.reserve_lieutenant, 1);
    }
    EXPECT_EQ(w.gang().refused_kinds, 0u);
  }
}

TEST(AiLieutenantQuota, WithoutMenTheFirstListedHoodIsTakenAndPromoted) {
  RecruitWorld w;
  const std::size_t civilian = w.listed(16);
  const std::size_t dead = w.listed(29);
  w.at(dead).alive = 0;
  const std::size_t first = w.listed(29, 2);  // a rival's man is let go first
  const std::size_t second = w.listed(29);
  w.list().push_back(w.id(first));
  w.bind();
  std::vector<std::uint64_t> men;
  std::vector<std::uint64_t> lieutenants;
  w.world.ai_lieutenant_quota(kGang, men, lieutenants);
  ASSERT_EQ(lieutenants, std::vector<std::uint64_t>{first});
  const Entity& e = w.at(first);
  EXPECT_EQ(e.gang, static_cast<std::int32_t>(kGang));
  EXPECT_EQ(e.subtype, 28);
  EXPECT_EQ(e.role, 31);
  EXPECT_EQ(e.reserve_lieutenant, 1);
  EXPECT_GT(e.wage, 0);
  EXPECT_EQ(w.gang().lanes.budget, 1000 - e.wage);
  EXPECT_EQ(w.list(), (std::vector<std::uint32_t>{w.id(civilian), w.id(dead), w.id(second)}));

  // Nobody to take: no lieutenant.
  RecruitWorld empty;
  empty.listed(16);
  empty.bind();
  empty.world.ai_lieutenant_quota(kGang, men, lieutenants);
  EXPECT_TRUE(lieutenants.empty());
}

// Each lieutenant gets a week of 10; a tour's amount stands for its time,
// and the schedule puts later tours earlier in the week.
TEST(AiRecruitWave, TheToursAreSharedInTurnAndEachTeamRunsByItsStarts) {
  RecruitWorld w;
  const std::size_t first = w.member(28);
  const std::size_t second = w.member(28);
  w.bind();
  std::vector<PlannedRow> tours;
  for (const std::int32_t time : {4, 5, 3, 1, 6, 9}) {
    Order o = test::OrderWorld::order(order_kind::kRecruit, static_cast<std::uint16_t>(time), 1);
    o.amount = time;
    tours.push_back(PlannedRow{0, o});
  }
  std::vector<std::vector<std::int32_t>> asked;
  const GroupTimePlanner planner = [&](OrderTimeGroup& group, const OrderTimeEnv&, std::vector<Placement>* out) {
    EXPECT_EQ(group.member_count, 0);
    EXPECT_EQ(group.head_x, kHqX);
    std::int32_t sum = 0;
    std::vector<std::int32_t> times;
    for (const Order* o : group.orders) {
      sum += o->amount;
      times.push_back(o->amount);
    }
    asked.push_back(times);
    if (sum > 10) return -1;
    out->clear();
    for (std::size_t k = 0; k < group.orders.size(); ++k) out->push_back({0, static_cast<std::int32_t>(9 - k)});
    return 0;
  };
  std::vector<CrewPlan> teams;
  ai_share_recruit_tours(w.world, kGang, {first, second}, tours, teams, planner);
  const auto times = [](const CrewPlan& t) {
    std::vector<std::int32_t> out;
    for (const PlannedRow& r : t.rows) out.push_back(r.order.amount);
    return out;
  };
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0].members, std::vector<std::uint64_t>{first});
  // 4 and 5 fit, 3 does not, 1 does; in the week's order.
  EXPECT_EQ(times(teams[0]), (std::vector<std::int32_t>{1, 5, 4}));
  EXPECT_EQ(teams[1].members, std::vector<std::uint64_t>{second});
  EXPECT_EQ(times(teams[1]), (std::vector<std::int32_t>{6, 3}));
  for (const CrewPlan& t : teams) {
    for (const PlannedRow& r : t.rows) EXPECT_EQ(r.row, entity_id(t.members[0]));
  }
  ASSERT_EQ(tours.size(), 1u);
  EXPECT_EQ(tours[0].order.amount, 9);
  EXPECT_EQ(asked[2], (std::vector<std::int32_t>{4, 5, 3}));  // the first asks with what he took
}

TEST(AiRecruitWave, NoWaveForAGangAtItsSize) {
  RecruitWorld w;
  for (int k = 0; k < 3; ++k) w.cell(11 + k, 11).location = 57;
  const std::size_t lieutenant = w.member(28);
  w.bind();
  std::vector<CrewPlan> teams;
  w.world.ai_recruit_wave(kGang, 60, {lieutenant}, teams);
  EXPECT_TRUE(teams.empty());
  w.world.ai_recruit_wave(kGang, 59, {lieutenant}, teams);
  ASSERT_EQ(teams.size(), 1u);
  ASSERT_FALSE(teams[0].rows.empty());
  EXPECT_EQ(teams[0].rows[0].order.kind, order_kind::kRecruit);
  EXPECT_EQ(teams[0].rows[0].row, entity_id(lieutenant));
}

TEST(AiRecruitSites, TheFreeStandingRecruitingPlacesNearestTheHeadquarters) {
  RecruitWorld w;
  // Recruiting locations at growing distances from (6, 6), on cells beside
  // the pavement; a part of a larger building, a sealed one and another
  // location are left alone.
  w.cell(7, 6).location = 57;
  w.cell(6, 8).location = 91;
  w.cell(12, 11).location = 124;
  w.cell(16, 16).location = 57;
  w.cell(13, 6).location = 57;
  make_building_part(w.cell(13, 6), 12, 6);
  w.cell(8, 6).location = 57;
  w.cell(8, 6).flags = 0x400;
  w.cell(11, 6).location = 58;
  w.bind();

  BitGrid marks;
  marks.reset(20, 20);
  AiRecruitSiteSearch search{w.world, kGang, marks, 2};
  EXPECT_TRUE(ring_search_cells(kHqX, kHqY, 20, 20, search));
  EXPECT_EQ(search.count, 2);
  EXPECT_TRUE(marks.test(7, 6));
  EXPECT_TRUE(marks.test(6, 8));
  EXPECT_FALSE(marks.test(12, 11));

  std::vector<Order> tours;
  std::int32_t count = 0;
  w.world.ai_recruit_sites(kGang, tours, count);
  EXPECT_EQ(count, 4);
  std::set<std::pair<int, int>> visited;
  for (const Order& t : tours) {
    EXPECT_EQ(t.kind, order_kind::kRecruit);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (t.payload.test(x, y)) visited.insert({x, y});
      }
    }
  }
  EXPECT_EQ(visited, (std::set<std::pair<int, int>>{{7, 6}, {6, 8}, {12, 11}, {16, 16}}));
}

TEST(AiHireSpecialist, ALawyerTooDearGivesHisOfferAnAccountantIsTakenAtAnyPrice) {
  RecruitWorld w;
  const std::size_t lawyer = w.listed(27);
  const std::size_t accountant = w.listed(26, 2);
  w.world.gangs[2].accountant_id = w.id(accountant);
  w.bind();
  std::int32_t wage = 0;
  EXPECT_EQ(w.world.ai_hire_specialist(kGang, 27, wage), -1);
  EXPECT_EQ(wage, w.at(lawyer).wage_for(100, static_cast<std::int32_t>(kGang)));
  EXPECT_GT(wage, 0);
  EXPECT_EQ(w.at(lawyer).gang, -1);

  EXPECT_EQ(w.world.ai_hire_specialist(kGang, 26, wage), 2);
  EXPECT_EQ(w.at(accountant).gang, static_cast<std::int32_t>(kGang));
  EXPECT_EQ(w.gang().accountant_id, w.id(accountant));
  EXPECT_EQ(w.world.gangs[2].accountant_id, 0u);  // let go by his old gang first
  EXPECT_EQ(w.gang().lanes.budget, 1000 - w.at(accountant).wage);
  EXPECT_EQ(w.list(), std::vector<std::uint32_t>{w.id(lawyer)});
  // The slot is filled: nothing more to do.
  EXPECT_EQ(w.world.ai_hire_specialist(kGang, 26, wage), 0);

  // Income above the wages, or cash twenty times the takings, pays him.
  for (const bool by_income : {true, false}) {
    RecruitWorld r;
    const std::size_t l = r.listed(27);
    r.at(r.listed(27)).held = 1;
    std::rotate(r.list().begin(), r.list().begin() + 1, r.list().end());  // the one in custody first
    if (by_income) r.gang().lanes.illegal = 1'000'000;
    if (!by_income) r.gang().cash = 20'000;
    r.gang().lanes.sales = 999;
    r.bind();
    EXPECT_EQ(r.world.ai_hire_specialist(kGang, 27, wage), 2) << by_income;
    EXPECT_EQ(r.gang().lawyer_id, r.id(l)) << by_income;
  }
  RecruitWorld none;
  none.listed(29);
  none.bind();
  EXPECT_EQ(none.world.ai_hire_specialist(kGang, 27, wage), 0);
  EXPECT_EQ(wage, 0);
}

TEST(AiSpecialistSites, OneSearchAWeekForEachSpecialist) {
  RecruitWorld w;
  // Every plain building of the grid has location 0, an accountant's
  // place; walkers are taken at five of each block's nine inner cells, the
  // ones beside the pavement. A part, a sealed one and a lawyer's location
  // are not marked.
  make_building_part(w.cell(1, 2), 1, 1);
  w.cell(2, 1).flags = 0x400;
  w.cell(11, 11).location = 70;
  w.bind();
  std::vector<Order> tours;
  std::int32_t count = 0;
  EXPECT_EQ(w.world.ai_mark_specialist_sites(kGang, 26, tours, count), 1);
  EXPECT_EQ(count, 16 * 5 - 3);
  ASSERT_FALSE(tours.empty());
  EXPECT_LE(tours.size(), 10u);
  for (const Order& t : tours) {
    EXPECT_EQ(t.kind, order_kind::kRecruit);
    EXPECT_FALSE(t.payload.test(1, 2));
    EXPECT_FALSE(t.payload.test(2, 1));
    EXPECT_FALSE(t.payload.test(11, 11));
  }
  EXPECT_EQ(w.world.ai_mark_specialist_sites(kGang, 26, tours, count), 3);
  EXPECT_TRUE(tours.empty());
  EXPECT_EQ(count, 0);

  // The lawyer's search is his own: his one place gets a tour, and the
  // next search that week finds it done.
  EXPECT_EQ(w.world.ai_mark_specialist_sites(kGang, 27, tours, count), 1);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(tours.size(), 1u);
  EXPECT_TRUE(tours[0].payload.test(11, 11));
  EXPECT_EQ(w.world.ai_mark_specialist_sites(kGang, 27, tours, count), 3);

  RecruitWorld bare;
  bare.bind();
  bare.world.gangs[kGang].specialist_search = 0;
  EXPECT_EQ(bare.world.ai_mark_specialist_sites(kGang, 27, tours, count), 0);
  EXPECT_EQ(bare.world.gangs[kGang].specialist_search, 1);
}

// The default city's ten weeks with the simulation log on; the fingerprint
// goes to standard output.
int ten_weeks_body() {
  test::DefaultCity city = test::make_default_city();
  World& w = *city.world;
  w.halt_at_week_end = 0;
  // Money to pay the men, so that every gang lasts the ten weeks.
  for (GangRecord& g : w.gangs) g.cash = 200'000;
  for (int k = 0; k < 10; ++k) w.roll_week();
  std::printf("fingerprint %016llx\n", static_cast<unsigned long long>(state_fingerprint(w)));
  std::fflush(stdout);
  return 0;
}
const test::FreshChild kTenWeeks("recruiting_ten_weeks", ten_weeks_body);

TEST(AiRecruitCity, EveryComputerGangSetsItsQuotaEachWeekAndTwoRunsAgree) {
  std::string fingerprints[2];
  for (std::string& fingerprint : fingerprints) {
    test::TempDir dir;
    const test::ProcessResult r =
        test::run_fresh("recruiting_ten_weeks", dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
    ASSERT_EQ(r.exit_code, 0) << r.err.substr(0, 2000);
    const std::size_t at = r.out.find("fingerprint ");
    ASSERT_NE(at, std::string::npos) << r.out;
    fingerprint = r.out.substr(at, 28);
    // Each plan entry of a gang is followed by its quota line.
    std::map<std::string, std::set<std::string>> weeks_with_quota;
    std::set<std::string> computer_gangs;
    std::string gang, week;
    const std::regex entry("^\\[sim\\] plan entry: (g\\d) wk (\\d+) ");
    const std::regex quota("^\\[sim\\] ai quota: (g\\d) \\d+ lieutenants of \\d+ in the pool$");
    for (const std::string& line : test::lines_of(r.err)) {
      std::smatch m;
      if (std::regex_search(line, m, entry)) {
        gang = m[1];
        week = m[2];
        computer_gangs.insert(gang);
      } else if (std::regex_search(line, m, quota)) {
        EXPECT_EQ(m[1].str(), gang) << line;
        weeks_with_quota[m[1]].insert(week);
      }
    }
    EXPECT_EQ(computer_gangs.size(), 3u);
    for (const std::string& g : computer_gangs) EXPECT_EQ(weeks_with_quota[g].size(), 10u) << g;
  }
  EXPECT_EQ(fingerprints[0], fingerprints[1]);
}

}  // namespace
}  // namespace vyr::core
