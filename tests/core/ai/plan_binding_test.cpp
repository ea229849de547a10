/*
 * Checks how a computer gang's planned orders are turned into teams, first step by step and then
 * as a whole. Orders are grouped by task serial, each group is sized by the crews and skills of
 * its orders, and men are scored and dealt out to the groups. A small world then serves for
 * filling the plan and for finding the free men. The binding tests pass plan rows and tags of
 * equal index to ai_bind_plan, usually with a scripted planner whose return code decides whether
 * an order is kept, dropped or tried again with a bomb or car.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ai/plan_binding.h"
#include "core/law/crime_type.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

constexpr std::size_t kGang = 1;

PlanItemInfo info(std::uint8_t kind, std::uint8_t crew, std::int32_t serial, std::int32_t weight = 0,
                  std::int32_t crime_value = 0) {
  PlanItemInfo i;
  i.kind = kind;
  i.crew = crew;
  i.serial = serial;
  i.weight = weight;
  i.crime_value = crime_value;
  return i;
}

std::vector<std::size_t> sizes(const std::vector<PlanGroup>& groups) {
  std::vector<std::size_t> out;
  for (const PlanGroup& g : groups) out.push_back(g.items.size());
  return out;
}

TEST(PlanGrouping, ATaskFillsAGroupToCrewTenThenOpensAnotherAfterIt) {
  // Five crew-3 items of one task: the fourth still joins at crew 9.
  std::vector<PlanItemInfo> infos(5, info(18, 3, 7, 50, 2));
  const std::vector<PlanGroup> groups = group_plan_items(infos);
  // The running crew goes 3, 6, 9, 12. At 9 it is still below ten, so the fourth item joins; at 12
  // the group is full and the fifth item has to open another.
  ASSERT_EQ(sizes(groups), (std::vector<std::size_t>{4, 1}));  // sorted by start
  EXPECT_EQ(groups[0].crew, 12);
  EXPECT_EQ(groups[0].start, 2);  // the weight only enters through a joining item: min(2, 52)
  EXPECT_EQ(groups[1].start, 4 + 2);  // one full group of the key skipped
  EXPECT_EQ(groups[1].items, (std::vector<std::size_t>{4}));

  // A Bomb business order counts the crew of the extortion before it.
  const std::vector<PlanGroup> bomb = group_plan_items({info(18, 3, 4), info(25, 1, 4), info(25, 1, 5)});
  // The bomb of key 4 adds the extortion's 3 instead of its own 1, giving 3 + 3 = 6. The bomb of
  // key 5 opens its group with the same carried 3.
  ASSERT_EQ(bomb.size(), 2u);
  for (const PlanGroup& g : bomb) EXPECT_EQ(g.crew, g.key == 4 ? 6 : 3) << g.key;  // the running crew carries on
}

TEST(PlanGrouping, SizeUpSumsListedKindsRaisesForOthersAndCapsAtTen) {
  struct Case {
    std::vector<PlanItemInfo> items;
    std::int32_t want, big;
    std::uint16_t skills;
  };
  // The order of items matters. Kind 18 adds its crew, while kind 25 only raises the total to its
  // own: 3 then 1 stays max(3, 1) = 3, but 2 then 3 becomes 2 + 3 = 5. Two crews of 6 would make
  // 12 and are cut to 10. The field big is the largest single crew, not a sum, and skills is the
  // union of the masks of the kinds.
  const std::vector<Case> cases = {
      {{info(1, 2, 1)}, 2, 2, kMaskFirearms},
      {{info(18, 3, 1), info(25, 1, 1)}, 3, 3, kMaskIntimidation | kMaskExplosives},
      {{info(25, 2, 1), info(18, 3, 1)}, 5, 3, kMaskIntimidation | kMaskExplosives},
      {{info(14, 6, 1), info(23, 6, 1)}, 10, 6, kMaskArson | kMaskStealth | kMaskFirearms},
      {{info(24, 4, 1), info(3, 1, 1)}, 4, 4, kMaskFists | kMaskStealth | kMaskIntimidation | kMaskKnives},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    PlanGroup g;
    // A group holds positions in the info list, not the items themselves, so it must be sized
    // against the same list it was built from.
    for (std::size_t i = 0; i < cases[c].items.size(); ++i) g.items.push_back(i);
    g.size_up(cases[c].items);
    EXPECT_EQ(g.want, cases[c].want);
    EXPECT_EQ(g.big, cases[c].big);
    EXPECT_EQ(g.skills, cases[c].skills);
  }
}

ManSkills man(std::uint64_t index, std::uint8_t intelligence, std::uint8_t firearms = 0, std::uint8_t organization = 0) {
  ManSkills m;
  m.man = index;
  m.skills[0] = intelligence;
  m.skills[8] = firearms;
  m.skills[10] = organization;
  return m;
}

TEST(PlanMen, BestCandidateScoresTheMaskAndTheHeadsOrganization) {
  struct Case {
    const char* what;
    std::vector<ManSkills> men;
    std::uint16_t mask;
    bool first;
    std::int64_t best;
  };
  // The result is a position in the list, not the man's number: man 9 wins at position 0. Under
  // the Firearms mask a score is the whole-number mean of intelligence and firearms, so 60 and 0
  // give 30 and lose to 40 and 40, while 90 and 0 give 45 and beat 0 and 80. For a team head, 50
  // with organization 20 beats 60 with none.
  const std::vector<Case> cases = {
      {"none to pick", {}, 0, false, -1},
      {"equal scores: the earlier man", {man(9, 50), man(3, 50)}, 0, false, 0},
      {"the selected skill is averaged in", {man(1, 60, 0), man(2, 40, 40)}, kMaskFirearms, false, 1},
      {"intelligence always counts", {man(1, 90, 0), man(2, 0, 80)}, kMaskFirearms, false, 0},
      {"whole numbers: 61/2 ties 60/2", {man(1, 30, 31), man(2, 60, 0)}, kMaskFirearms, false, 0},
      {"a team head's organization counts", {man(1, 60), man(2, 50, 0, 20)}, 0, true, 1},
      {"only for a team head", {man(1, 60), man(2, 50, 0, 20)}, 0, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(best_candidate(c.men, c.mask, c.first), c.best) << c.what;
}

PlanGroup wanting(std::int32_t want, std::int32_t big, std::uint16_t skills = 0) {
  PlanGroup g;
  g.want = want;
  g.big = big;
  g.skills = skills;
  return g;
}

// With equal skills the earlier man wins each pick, so the numbers in a group's members show the
// order in which they were dealt.
std::vector<ManSkills> equal_men(std::size_t n) {
  std::vector<ManSkills> men;
  for (std::size_t i = 0; i < n; ++i) men.push_back(man(i, 50));
  return men;
}

TEST(PlanMen, RoundsWidenOverTheGroupsThatStillWant) {
  // No group passes the first pass (big 0); a group with want 0 is not
  // counted in a round.
  std::vector<PlanGroup> groups = {wanting(3, 0), wanting(0, 0), wanting(3, 0), wanting(3, 0)};
  std::vector<ManSkills> men = equal_men(6);
  // Each round reaches one more of the wanting groups: man 0 goes to the first, men 1 and 2 to the
  // first two, men 3, 4 and 5 to all three. The early groups therefore fill up sooner when men are
  // short.
  distribute_men(groups, men);
  EXPECT_TRUE(men.empty());
  EXPECT_EQ(groups[0].members, (std::vector<std::uint64_t>{0, 1, 3}));  // rounds 1, 2, 3
  EXPECT_EQ(groups[1].members, (std::vector<std::uint64_t>{}));
  EXPECT_EQ(groups[2].members, (std::vector<std::uint64_t>{2, 4}));      // rounds 2, 3
  EXPECT_EQ(groups[3].members, (std::vector<std::uint64_t>{5}));         // round 3
}

TEST(PlanMen, LargestOrderFirstThenTheRestGoRoundRegardlessOfWant) {
  // A Guard location of crew 2 takes its two best Firearms men first; the
  // men left over go round both groups.
  std::vector<PlanGroup> groups = {wanting(1, 1), wanting(2, 2, kMaskFirearms)};
  std::vector<ManSkills> men = {man(0, 50, 10), man(1, 50, 90), man(2, 50, 80), man(3, 50, 20), man(4, 50, 0),
                                man(5, 50, 0)};
  // The second group goes first because its largest order needs two, and takes men 1 and 2 with
  // firearms 90 and 80. The first group then takes man 0, the earliest of equals for a group
  // without a mask. Men 3, 4 and 5 alternate between the groups although both wants are already
  // met.
  distribute_men(groups, men);
  EXPECT_TRUE(men.empty());
  EXPECT_EQ(groups[0].members, (std::vector<std::uint64_t>{0, 3, 5}));
  EXPECT_EQ(groups[1].members, (std::vector<std::uint64_t>{1, 2, 4}));

  // A group whose largest order needs two still receives the only man there is; nobody is held
  // back for want of a full crew.
  std::vector<PlanGroup> one = {wanting(2, 2, kMaskFirearms)};
  std::vector<ManSkills> last = equal_men(1);
  distribute_men(one, last);
  EXPECT_EQ(one[0].members.size(), 1u);
}

TEST(PlanSink, BulkItemsFillFourRowsAManLoneItemsTakeAManEach) {
  test::OrderWorld w;
  AiPlanSink sink;
  sink.fill_rota({4, 7});
  const Order o = test::OrderWorld::order(14);
  // Four rows fill slot 0 with man 4 and the fifth opens slot 1 with man 7. A row stores the man's
  // index plus one, hence 5 and 8.
  for (int k = 0; k < 5; ++k) w.world.ai_push_plan_item(sink, o);
  ASSERT_EQ(sink.plan.size(), 5u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sink.plan[static_cast<std::size_t>(k)].row, 5u);
  EXPECT_EQ(sink.plan[4].row, 8u);
  EXPECT_EQ(sink.slot, 1u);
  // The slot's man already has a row: the lone item goes to the next.
  EXPECT_TRUE(w.world.ai_push_lone_item(sink, o));
  EXPECT_EQ(sink.plan.back().row, 5u);  // rota entry 2 is man 4 again
  EXPECT_EQ(sink.slot, 3u);
  EXPECT_TRUE(w.world.ai_push_lone_item(sink, o));  // an empty slot is used as it is
  EXPECT_EQ(sink.slot, 4u);

  // The last slot already has a row, so a lone item would have to move on and there is nowhere to
  // go. It reports false, and the bulk push after it leaves the plan as it was.
  sink.slot = AiPlanSink::kRotaSize - 1;
  sink.slot_counts[sink.slot] = 1;
  EXPECT_FALSE(w.world.ai_push_lone_item(sink, o));
  const std::size_t rows = sink.plan.size();
  w.world.ai_push_plan_item(sink, o);
  EXPECT_EQ(sink.plan.size(), rows);

  // Without men the rota has nobody to give a row to, so the item is refused and no row without an
  // owner appears.
  AiPlanSink empty;
  empty.fill_rota({});
  EXPECT_FALSE(w.world.ai_push_lone_item(empty, o));
  EXPECT_TRUE(empty.plan.empty());
}

TEST(PlanMen, AvailableMenAreTheGangsFreeRankedMen) {
  struct Case {
    const char* what;
    std::uint8_t subtype;
    std::uint8_t entity_class;
    bool available;
    // Applied once the man is in the world; null where subtype and class alone decide the case.
    void (*change)(Entity&) = nullptr;
  };
  const std::vector<Case> cases = {
      {"a hood", 29, 0, true},
      {"a lieutenant", 28, 0, true},
      {"an unclassed man", 16, 255, true},
      {"an unclassed accountant", 26, 255, false},
      {"a classed civilian", 16, 0, false},
      {"a lieutenant of class 15", 28, 15, false},
      {"a parked hood", 29, 0, false, [](Entity& e) { e.parked = 1; }},
      {"a dead hood", 29, 0, false, [](Entity& e) { e.alive = 0; }},
      {"a hood in custody", 29, 0, false, [](Entity& e) { e.held = 1; }},
      {"a hood being led away", 29, 0, false, [](Entity& e) { e.captive_flag = 1; }},
      {"another gang's hood", 29, 0, false, [](Entity& e) { e.gang = 0; }},
  };
  // A new world for each case holds just this one man, so the size of the result is a plain yes or
  // no.
  for (const Case& c : cases) {
    test::OrderWorld w;
    const std::size_t i = w.add(static_cast<std::int32_t>(kGang), c.subtype, 2, 2);
    w.at(i).entity_class = c.entity_class;
    if (c.change != nullptr) c.change(w.at(i));
    EXPECT_EQ(w.world.ai_available_men(kGang).size(), c.available ? 1u : 0u) << c.what;
  }
  // The recorded boss and a business's manager are not free either.
  test::OrderWorld w;
  const std::size_t boss = w.add(static_cast<std::int32_t>(kGang), 31, 2, 2);
  const std::size_t manager = w.add(static_cast<std::int32_t>(kGang), 29, 2, 2);
  const std::size_t hood = w.add(static_cast<std::int32_t>(kGang), 29, 2, 2);
  w.world.boss_ids[kGang] = entity_id(boss);
  w.world.map->cell_at(3, 3)->manager_id = entity_id(manager);
  // The answer lists entity indexes, whereas the boss and manager records above hold ids made by
  // entity_id. Mixing the two would point at the wrong man.
  EXPECT_EQ(w.world.ai_available_men(kGang), (std::vector<std::uint64_t>{hood}));
}

// A computer gang with men at its headquarters and a planner whose answers
// the test scripts.
struct BindWorld : test::OrderWorld {
  // Entity indexes, as ai_bind_plan expects them; rows and car holders need entity_id of these.
  std::vector<std::uint64_t> men;
  std::vector<PlannedRow> plan;
  std::vector<PlanTag> tags;
  std::vector<CrewPlan> teams;
  bool more = false;
  int calls = 0;

  explicit BindWorld(std::size_t man_count) {
    GangRecord& g = world.gangs[kGang];
    g.hq_x = 2;
    g.hq_y = 2;
    g.cash = 100000;
    for (std::size_t k = 0; k < man_count; ++k) men.push_back(add(static_cast<std::int32_t>(kGang), 29, 2, 2));
  }
  GangRecord& gang() { return world.gangs[kGang]; }
  // Needs at least one man, since the row starts out under the first of them. The bind may hand it
  // to another man. Row and tag are pushed together to keep the two lists in step.
  void item(std::uint8_t kind, std::int32_t serial = 1, std::uint8_t crew = 1) {
    PlannedRow r;
    r.row = entity_id(men.front());
    r.order = test::OrderWorld::order(kind, 5, 5);
    r.order.men = crew;
    plan.push_back(r);
    tags.push_back(PlanTag{serial, 0});
  }
  void bind(const GroupTimePlanner& planner) {
    // The wrapper counts planner calls, which is how the tests tell a retry after a loan from an
    // order dropped at once.
    world.ai_bind_plan(teams, kGang, men, plan, tags, more, [&](OrderTimeGroup& g, const OrderTimeEnv& env,
                                                                 std::vector<Placement>* placements) {
      ++calls;
      return planner(g, env, placements);
    });
  }
  // Only adds the vehicle. The gang's pool_vehicles is a separate count that a test sets itself,
  // so a car can exist without being free to lend.
  std::size_t add_car() {
    Entity car;
    car.category = kCategoryVehicle;
    car.subtype = 12;
    car.gang = static_cast<std::int32_t>(kGang);
    car.hold_stamp = 7;
    world.entities.append(car);
    return world.entities.size() - 1;
  }
};

std::int32_t bombs_in(const OrderTimeGroup& g) {
  std::int32_t n = 0;
  for (const Order* o : g.orders) n += o->kind == 25 ? 1 : 0;
  return n;
}

TEST(PlanBinding, BombsAreIssuedPerShortfallAndTheArmouryGetsFiveOnce) {
  BindWorld w(2);
  for (int k = 0; k < 3; ++k) w.item(25);
  w.world.armoury[kGang][5] = 1;
  // The answer -6 reports a missing bomb. The planner gives it only while the orders so far use
  // more bombs than the team holds, so each of the three orders can be met by issuing one more.
  w.bind([](OrderTimeGroup& g, const OrderTimeEnv&, std::vector<Placement>*) {
    g.bombs_used = bombs_in(g);
    return g.bombs_used > g.bombs_held ? -6 : 0;
  });
  const Entity& head = w.world.entities.entities[w.teams.at(0).members.front()];
  EXPECT_EQ(head.carried_counts[5], 3);
  EXPECT_EQ(head.bombs_booked, 3u);
  // The stock ends at 1 + 5 = 6 with three bombs on the team's head: the top-up of five comes once
  // for the whole bind, not once per bomb.
  EXPECT_EQ(w.world.armoury[kGang][5], 1 + 5);
  EXPECT_EQ(w.plan.size(), 3u);
  EXPECT_FALSE(w.more);
}

TEST(PlanBinding, EndlessAnswersEndAtTheirBounds) {
  // A planner that always wants another bomb: one bomb per Bomb business
  // order, then the items drop.
  BindWorld bombs(1);
  bombs.item(25);
  bombs.item(14);
  bombs.bind([](OrderTimeGroup&, const OrderTimeEnv&, std::vector<Placement>*) { return -6; });
  // The bomb order is asked twice, before and after its one bomb is issued. The kind 14 order is
  // asked once, as it entitles the team to no bomb.
  EXPECT_EQ(bombs.calls, 3);
  EXPECT_EQ(bombs.world.entities.entities[bombs.men[0]].carried_counts[5], 1);
  EXPECT_TRUE(bombs.plan.empty());
  EXPECT_TRUE(bombs.teams.empty());
  // Refused kinds are kept as one bit per order kind.
  EXPECT_EQ(bombs.gang().refused_kinds, (1u << 25) | (1u << 14));

  // A planner that always wants a car: four lends a team, then the item
  // drops as refused.
  BindWorld cars(1);
  cars.item(14);
  cars.gang().pool_vehicles = 9;
  for (int k = 0; k < 9; ++k) cars.add_car();
  cars.bind([](OrderTimeGroup&, const OrderTimeEnv&, std::vector<Placement>*) { return -3; });
  // The answer -3 asks for a car. Four loans give four retries after the first call, so five calls
  // in all, and the pool falls from 9 to 5.
  EXPECT_EQ(cars.calls, 5);
  EXPECT_EQ(cars.gang().pool_vehicles, 5);
  EXPECT_EQ(cars.world.gang_vehicles(static_cast<std::int32_t>(kGang), entity_id(cars.men[0])).size(), 4u);
  EXPECT_EQ(cars.gang().refused_kinds, 1u << 14);
  EXPECT_EQ(cars.gang().wants_car, 0);
}

TEST(PlanBinding, ACarIsLentWhenTheWeekIsShortAndOnlyWantedWithoutOne) {
  for (const bool spare : {true, false}) {
    SCOPED_TRACE(spare);
    BindWorld w(1);
    w.item(14);
    const std::size_t car = w.add_car();
    w.gang().pool_vehicles = spare ? 1 : 0;
    std::vector<bool> car_flags;
    // The answer -2 means that the week is too short. Recording has_car at each call shows whether
    // the order was tried again with a car.
    w.bind([&](OrderTimeGroup& g, const OrderTimeEnv&, std::vector<Placement>*) {
      car_flags.push_back(g.has_car);
      return g.has_car ? 0 : -2;
    });
    EXPECT_TRUE(w.more);  // -2 always asks for men
    const Entity& c = w.world.entities.entities[car];
    // Running out of time is a shortage, not a refusal, so the kind's bit stays clear even when
    // the order is dropped.
    EXPECT_EQ(w.gang().refused_kinds, 0u);
    if (spare) {
      EXPECT_EQ(car_flags, (std::vector<bool>{false, true}));
      EXPECT_EQ(c.holder, entity_id(w.men[0]));
      EXPECT_EQ(c.hold_stamp, 8u);
      EXPECT_EQ(w.gang().pool_vehicles, 0);
      EXPECT_EQ(w.plan.size(), 1u);
      EXPECT_EQ(w.gang().wants_car, 0);
    } else {
      EXPECT_EQ(car_flags, (std::vector<bool>{false}));
      EXPECT_EQ(c.holder, 0u);
      EXPECT_EQ(w.gang().wants_car, 1);
      EXPECT_TRUE(w.plan.empty());
      EXPECT_TRUE(w.teams.empty());
    }
  }
}

TEST(PlanBinding, RowsGoToTheScheduledMenInStartOrderAndTeamsFollowTheGroups) {
  BindWorld w(4);
  std::vector<CrimeType> table(44);
  table[18].values[8] = 5;  // extortion is served after the serial-3 group
  // The world keeps a pointer to the table, so the table must stay alive until the bind is done.
  w.world.crime_tables = &table;
  w.item(12, 3);
  w.item(12, 3);
  w.item(12, 3);
  w.item(18, 9);
  w.item(18, 9);
  // The first accepted order of the big group runs late, the second early;
  // the third has no schedule entry and goes to the last free man.
  w.bind([](OrderTimeGroup& g, const OrderTimeEnv&, std::vector<Placement>* placements) {
    // A placement is a member's position in the team and a start slot. The first order goes to
    // member 1 at 10 and the second to member 0 at 2, so sorting by start must swap them. The -1
    // pair below marks an order without a schedule entry.
    const std::vector<Placement> slots = {{1, 10}, {0, 2}};
    placements->assign(g.orders.size(), Placement{-1, -1});
    for (std::size_t k = 0; k < g.orders.size() && k < slots.size(); ++k) (*placements)[k] = slots[k];
    return 0;
  });
  ASSERT_EQ(w.teams.size(), 2u);
  const CrewPlan& first = w.teams[0];
  ASSERT_EQ(first.rows.size(), 3u);
  // The unscheduled row starts at 0 and comes first; then slot 2, slot 10.
  EXPECT_EQ(first.rows[0].row, entity_id(first.members.back()));
  EXPECT_EQ(first.rows[1].row, entity_id(first.members[0]));
  EXPECT_EQ(first.rows[2].row, entity_id(first.members[1]));
  EXPECT_EQ(w.plan.size(), 5u);
  // The plan is rewritten in team order, so its first row is that of the first team and no longer
  // the first item pushed.
  EXPECT_EQ(w.plan[0].row, first.rows[0].row);
  std::size_t men = 0;
  for (const CrewPlan& t : w.teams) men += t.members.size();
  EXPECT_EQ(men, 4u);
}

TEST(PlanBinding, AGroupWithoutMenDropsAndAsksForMen) {
  BindWorld w(1);
  w.item(14, 1);
  w.item(14, 2);
  // Two serials make two groups for one man. The planner would accept anything, so the single call
  // shows that the group left empty is dropped before it is asked.
  w.bind([](OrderTimeGroup&, const OrderTimeEnv&, std::vector<Placement>*) { return 0; });
  EXPECT_TRUE(w.more);
  EXPECT_EQ(w.teams.size(), 1u);
  EXPECT_EQ(w.plan.size(), 1u);
  EXPECT_EQ(w.calls, 1);
}

TEST(PlanBinding, TheGamesPlannerKeepsWhatTheTeamCanManCrewForCrew) {
  // The real half-week planner: a Guard location of crew 2 fits a team of
  // two; of crew 3 it does not, and asks for men.
  for (const std::uint8_t crew : {std::uint8_t{2}, std::uint8_t{3}}) {
    SCOPED_TRACE(int(crew));
    BindWorld w(2);
    w.item(1, 1, crew);
    // Without a planner argument the bind uses its own. The two men are fixed, so only the order's
    // crew decides the outcome.
    w.world.ai_bind_plan(w.teams, kGang, w.men, w.plan, w.tags, w.more);
    EXPECT_EQ(w.plan.size(), crew == 2 ? 1u : 0u);
    EXPECT_EQ(w.more, crew == 3);
    if (crew == 2) {
      ASSERT_EQ(w.teams.size(), 1u);
      EXPECT_EQ(w.teams[0].members.size(), 2u);
    }
  }
}

int bind_lines_body() {
  BindWorld w(1);
  w.item(14, 7);
  w.item(1, 7);
  w.item(12, 7);
  w.item(20, 7);
  // The order being tried is the last in the group, so each kind gets its own answer. Three are
  // turned down for different reasons and only kind 12 stays, which gives the log's 1 of 4.
  w.bind([](OrderTimeGroup& g, const OrderTimeEnv&, std::vector<Placement>*) {
    switch (g.orders.back()->kind) {
      case 14: return -2;
      case 1: return -7;
      case 20: return -1;
      default: return 0;
    }
  });
  return 0;
}
// The name has to match the one given to child_sim_log below, which fetches the log of this body's
// run in a process of its own.
const test::FreshChild kBindLines("bind_lines", &bind_lines_body);

TEST(PlanBinding, LogsTheGroupsTheDropsAndWhatEachTeamKept) {
  const std::string log = test::child_sim_log("bind_lines");
  // The drop lines start after the kind's name, so they match whichever order was dropped for that
  // reason. Crew 4 is the sum of four crews of 1, and size 1 is the only man available.
  for (const char* line : {
           "[sim] ai bind: g1 avail 1 groups 1\n",
           "[sim] ai bind:   key 7 start 0 crew 4 want 3 big 1 -> size 1 [1x1 1x12 1x14 1x20 ]\n",
           " at (5,5) target 0 crew 1: refused by the group time\n",
           " at (5,5) target 0 crew 1: every man-row of the team full\n",
           "[sim] ai bind:   key 7 team 1 kept 1 of 4\n",
       }) {
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  }
  // This line is matched with its kind, tying the missing room to the order answered with -2; the
  // name is looked up so that the test does not depend on its wording.
  const std::string patrol = std::string("[sim] plan drop: g1 ") + order_kind_name(14) +
                             " at (5,5) target 0 crew 1: no room in the team's week\n";
  EXPECT_NE(log.find(patrol), std::string::npos) << log;
}

}  // namespace
}  // namespace vyr::core
