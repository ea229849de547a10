// The computer gangs' weekly phase: the week-start chores and the steps of
// each computer gang's thinking.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ai/ai_week.h"
#include "core/world/cell_ops.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/lines.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

// Gang 0 the player's, gangs 1..3 the computer's.
struct WeekWorld : test::OrderWorld {
  // Gang 0 alone is marked human here, so the tests can give gang 0 and a computer gang the same
  // setup and see which of the two a weekly step touches.
  WeekWorld() : OrderWorld(test::TestCity::grid(4, 4), 4) {
    world.gangs[0].human = 1;
    world.rng = std::make_unique<SeededCountingRng>();
  }
  // Returns the man's id, which is one more than his index among the entities; that is why the
  // order calls below pass id - 1. A commander of 0 means he serves under nobody.
  std::uint32_t man(std::int32_t gang, std::uint8_t subtype, std::uint32_t commander = 0) {
    const std::size_t i = add(gang, subtype, 2, 2);
    at(i).commander = commander;
    return entity_id(i);
  }
  // The lookup is dereferenced unchecked, so the id must belong to an entity already added to this
  // world.
  Entity& of(std::uint32_t id) { return *world.entities.find(id); }
  // The man takes over a business of his gang, the way an order to run it
  // makes him its manager.
  void manage(std::uint32_t id, std::uint16_t x, std::uint16_t y) {
    // The cell's kind, class and owner are set before the order runs. A failed ASSERT here leaves
    // only this helper, not the calling test, which would carry on without its manager.
    Cell& shop = *world.map->cell_at(x, y);
    shop.kind = 3;
    shop.site_class = 4;
    set_cell_gang(*world.map, shop, of(id).gang);
    world.orders.run_business(id - 1, world.entities, OrderWorld::order(order_kind::kRunBusiness, x, y));
    ASSERT_EQ(shop.manager_id, id);
  }
};

TEST(AiWeekStart, ComputerGangsTakeTheirBossesNames) {
  struct Case {
    const char* first;
    const char* last;
    const char* name;
  };
  // The name is the first initial, a dot, a space and the last name. An empty first name leaves
  // the gang's name empty rather than keeping "Old". The third boss would give 25 characters and
  // is cut to 19.
  for (const Case& c : std::vector<Case>{{"Vito", "Lombardi", "V. Lombardi"},
                                         {"", "Lombardi", ""},
                                         {"Carmine", "Abercrombie-Fitzgerald", "C. Abercrombie-Fitz"}}) {
    SCOPED_TRACE(c.name);
    WeekWorld w;
    // The player's gang and a computer gang get identical bosses, so only the human flag can
    // explain why one name changes and the other stays.
    for (std::size_t g : {0u, 1u}) {
      w.world.gangs[g].name = "Old";
      const std::uint32_t boss = w.man(static_cast<std::int32_t>(g), 31);
      w.of(boss).first_name = c.first;
      w.of(boss).last_name = c.last;
      w.world.boss_ids[g] = boss;
    }
    w.world.gangs[2].name = "Bossless";
    w.world.refresh_ai_boss_names();
    EXPECT_EQ(w.world.gangs[0].name, "Old") << "the player names his own gang";
    EXPECT_EQ(w.world.gangs[1].name, c.name);
    EXPECT_EQ(w.world.gangs[2].name, "Bossless") << "no boss to look up";
  }
}

TEST(AiWeekStart, FinishedCaptivesLeaveTheListInOrder) {
  WeekWorld w;
  // The captives are numbered 1 to 4 from the list's size as they are added. The held ones, 1 and
  // 3, must survive in that order, while the released 2 and the dead 4 go.
  for (std::uint8_t state : {Captive::kHeld, Captive::kReleased, Captive::kHeld, Captive::kDead}) {
    Captive c;
    c.captive = static_cast<std::uint32_t>(w.world.orders.captives.size() + 1);
    c.state = state;
    w.world.orders.captives.push_back(c);
  }
  w.world.drop_released_captives();
  ASSERT_EQ(w.world.orders.captives.size(), 2u);
  EXPECT_EQ(w.world.orders.captives[0].captive, 1u);
  EXPECT_EQ(w.world.orders.captives[1].captive, 3u);
}

TEST(AiWeekStart, ThePlayersChosenStancesComeIntoForceBothWays) {
  // The player's counter and income are cleared in both runs; stances and relations move only when
  // there is a map.
  for (bool with_map : {true, false}) {
    SCOPED_TRACE(with_map);
    WeekWorld w;
    w.world.stance_matrix.assign(16, 0);
    w.world.gangs[0].stance_start = {2, 0, 4, 9};  // a damaged 9 counts as war
    // Had this row been read, gang 1's relations with gangs 2 and 3 would come out as 2 instead of
    // 0.
    w.world.gangs[1].stance_start = {0, 2, 0, 0};  // a computer gang's choice is its own affair
    w.world.justice.justice_counter[0] = 5;
    w.world.justice.justice_counter[1] = 5;
    w.world.gangs[0].weekly_income = {7, 8};
    w.world.gangs[1].weekly_income = {7, 8};
    if (!with_map) w.world.has_map = 0;
    w.world.apply_player_stances();
    EXPECT_EQ(w.world.justice.justice_counter[0], 0);
    EXPECT_EQ(w.world.justice.justice_counter[1], 5);
    EXPECT_EQ(w.world.gangs[0].weekly_income, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(w.world.gangs[1].weekly_income, (std::array<std::int32_t, 2>{7, 8}));
    if (!with_map) {
      EXPECT_EQ(w.world.gangs[0].stance, (std::array<std::uint8_t, 4>{2, 2, 2, 2}));
      EXPECT_EQ(w.world.stance_matrix, std::vector<std::int8_t>(16, 0));
      continue;
    }
    // The 9 is held to 4. The expected weights follow 5 x stance + 2, so stances 2, 0 and 4 give
    // 12, 2 and 22.
    EXPECT_EQ(w.world.gangs[0].stance, (std::array<std::uint8_t, 4>{2, 0, 4, 4}));
    EXPECT_EQ(w.world.gangs[0].stance_weight, (std::array<std::uint8_t, 4>{12, 2, 22, 22}));
    EXPECT_EQ(w.world.gangs[1].stance, (std::array<std::uint8_t, 4>{2, 2, 2, 2}));
    // Four rows of four, one per gang. Each relation is 2 - stance, so stance 0 gives 2 and stance
    // 4 gives -2, and the player's value is written in his own row and mirrored in the other
    // gang's.
    const std::vector<std::int8_t> relations{0, 2, -2, -2,  //
                                             2, 0, 0,  0,   //
                                             -2, 0, 0, 0,   //
                                             -2, 0, 0, 0};
    EXPECT_EQ(w.world.stance_matrix, relations);
  }
}

TEST(AiWeekStart, DemotedLieutenantsWhoStayedGainLike) {
  WeekWorld w;
  // The three differ only in what became of them: one still serves, one is held, one has no gang
  // (-1). Only the first gains, and his start of 240 makes the gain run into the top of the byte.
  const std::uint32_t stayed = w.man(0, 29), jailed = w.man(0, 29), left = w.man(0, 29);
  w.of(jailed).held = 1;
  w.of(left).gang = -1;
  w.of(stayed).like[0] = 240;
  w.bind();
  w.world.demoted_ids[0] = {stayed, jailed, left};
  w.world.apply_player_stances();
  EXPECT_EQ(w.of(stayed).like[0], 255) << "clamped";
  EXPECT_EQ(w.of(jailed).like[0], 128);
  EXPECT_EQ(w.of(left).like[0], 128);
  // The list is emptied even of the men who gained nothing, so a demotion is not counted again
  // next week.
  EXPECT_TRUE(w.world.demoted_ids[0].empty());
}

TEST(AiWeekStart, TheMoneySumsAreClearedButNotTheBudget) {
  WeekWorld w;
  w.bind();
  for (GangRecord& g : w.world.gangs) {
    // The values are filled in by position and budget is the tenth, so a lane added or moved ahead
    // of it would shift the 500 to another field.
    g.lanes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 500};
  }
  // The whole week runs here, not just the clearing step, so the later steps must leave the sums
  // at zero and the budget alone too.
  w.world.run_ai_week();
  for (const GangRecord& g : w.world.gangs) {
    const GangLanes& l = g.lanes;
    EXPECT_EQ(std::vector<std::int64_t>({l.legal, l.illegal, l.sales, l.wages, l.buys, l.prot, l.setup, l.levy_due,
                                         l.levy}),
              std::vector<std::int64_t>(9, 0));
    EXPECT_EQ(l.budget, 500);
  }
}

TEST(AiThink, PowerDriftTowardTheMuchWeakerAndTheMuchStronger) {
  struct Case {
    std::int64_t own, other;
    std::uint8_t power_step, aggression;
    std::int32_t rise;
  };
  // Against a weaker gang the limits are 3k and 2k times its power, with k = 1 at power step 0 and
  // k = 3 at step 10. The base rise of 20 or 10 is then multiplied by 1 + aggression, with
  // aggression held to 2: 20 becomes 40 at 1 and 60 at 7. All comparisons are strict, so 0 against
  // 0 gives nothing.
  const std::vector<Case> cases{
      {100, 100, 0, 0, 0},   // equals
      {100, 10, 0, 0, 20},   // 3 x 10 < 100: the big rise
      {100, 40, 0, 0, 10},   // 2 x 40 < 100 <= 3 x 40: the small one
      {100, 50, 0, 0, 0},    // 2 x 50 >= 100
      {100, 10, 0, 1, 40},   // aggression 1 doubles the rises
      {100, 10, 0, 7, 60},   // above 2 counts as 2
      {100, 10, 10, 0, 20},  // power step 10: k = 3, 9 x 10 < 100
      {100, 12, 10, 0, 10},  // 6 x 12 < 100 <= 9 x 12
      {10, 100, 0, 0, 20},   // 100 / 3 > 10: the big rise toward the strong
      {40, 100, 0, 0, 10},   // 100 / 3 <= 40 < 100 / 2
      {60, 100, 0, 0, 0},    // 100 / 2 <= 60
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The casts matter: a std::uint8_t streamed as it is would print as a character, not a number.
    SCOPED_TRACE(testing::Message() << c.own << " vs " << c.other << " step " << int(c.power_step) << " aggression "
                                    << int(c.aggression));
    GangRecord g;
    g.ai_profile.power_step = c.power_step;
    g.ai_profile.aggression = c.aggression;
    EXPECT_EQ(ai_power_drift(c.own, c.other, g), c.rise);
  }
}

TEST(AiThink, DriftMovesOnlyComputerGangsAndHoldsTheRange) {
  WeekWorld w;
  w.bind();
  // Gang 1 at 100 faces gangs 0 and 2 at 10, a big rise of 20 toward each: 250 is held to 255 and
  // 128 becomes 148. Gang 2 would rise toward gang 3 as well, 10 against 100, but a gang out of
  // play is no target, so that entry stays 128.
  w.world.power_shares = {10, 100, 10, 100};
  w.world.gangs[3].active = 0;
  w.world.gangs[1].hostility = {250, 128, 128, 128};
  w.world.gangs[2].hostility = {128, 100, 128, 128};  // below the floor: a rise still ends in range
  w.world.ai_hostility_drift();
  EXPECT_EQ(w.world.gangs[1].hostility, (std::array<std::uint8_t, 4>{255, 128, 148, 128}));
  EXPECT_EQ(w.world.gangs[2].hostility, (std::array<std::uint8_t, 4>{128, 120, 128, 128}));
  EXPECT_EQ(w.world.gangs[0].hostility, (std::array<std::uint8_t, 4>{128, 128, 128, 128})) << "human";
  EXPECT_EQ(w.world.gangs[3].hostility, (std::array<std::uint8_t, 4>{128, 128, 128, 128})) << "out of play";
}

TEST(AiThink, LieutenantsWithoutACellAreDemotedAndTheirMenLetGo) {
  WeekWorld w;
  // Subtype 28 is the lieutenant's rank and 29 the hood's. To keep his post a man needs both the
  // role 28 and a cell to manage: idle lacks the cell, head lacks the role, and only keeper has
  // both.
  const std::uint32_t idle = w.man(1, 28), keeper = w.man(1, 28), head = w.man(1, 28), uncounted = w.man(1, 28);
  const std::uint32_t released = w.man(1, 29, idle), plain = w.man(1, 29, idle), kept_man = w.man(1, 29, keeper);
  w.of(idle).role = 28;
  w.of(idle).collected_cash = 90;
  w.of(keeper).role = 28;
  w.of(head).role = 31;  // heading a crew, though he manages a cell
  w.of(uncounted).role = 31;
  // Class 15 shields only the rank: the role still falls to 29 and the collected cash is still
  // wiped, as for the idle man.
  w.of(uncounted).entity_class = 15;
  w.of(uncounted).collected_cash = 90;
  w.of(released).reserve_lieutenant = 1;
  w.bind();
  w.manage(keeper, 5, 6);
  w.manage(head, 6, 6);
  w.world.ai_demote_idle_lieutenants(1);

  EXPECT_EQ(w.of(idle).subtype, 29);
  EXPECT_EQ(w.of(idle).role, 29);
  EXPECT_EQ(w.of(idle).collected_cash, 0u);
  EXPECT_EQ(w.of(head).subtype, 29);
  EXPECT_EQ(w.of(keeper).subtype, 28);
  EXPECT_EQ(w.of(uncounted).subtype, 28) << "class 15 keeps his rank";
  EXPECT_EQ(w.of(uncounted).role, 29);
  EXPECT_EQ(w.of(uncounted).collected_cash, 0u);

  // Both men lose their demoted commander, but only the one marked as a reserve lieutenant is
  // parked, and his mark is used up in the process.
  EXPECT_EQ(w.of(released).commander, 0u);
  EXPECT_EQ(w.of(released).reserve_lieutenant, 0);
  EXPECT_EQ(w.of(released).parked, 1);
  EXPECT_EQ(w.of(plain).commander, 0u);
  EXPECT_EQ(w.of(plain).parked, 0);
  EXPECT_EQ(w.of(kept_man).commander, keeper);
}

TEST(AiThink, GearComesBackFromTheMen) {
  WeekWorld w;
  const std::uint32_t lieutenant = w.man(1, 28), hood = w.man(1, 29), other = w.man(2, 28);
  for (std::size_t g : {1u, 2u}) w.world.gangs[g].hq_x = w.world.gangs[g].hq_y = 6;
  w.bind();
  ASSERT_GE(w.world.add_gang_vehicle(1, 0, lieutenant), 0);
  ASSERT_GE(w.world.add_gang_vehicle(1, 0, hood), 0);
  ASSERT_GE(w.world.add_gang_vehicle(2, 0, other), 0);
  // Counted after the cars are handed out, so the step's own effect shows as exactly one car more.
  const std::int32_t pooled = w.world.gangs[1].pool_vehicles;
  w.of(hood).carried_counts[0] = 3;
  w.of(lieutenant).carried_counts[5] = 2;
  // The armoury need not start empty, so the counts are compared as differences. The index into
  // carried_counts is also the armoury slot.
  const std::int32_t slot0 = w.world.armoury_count(1, 0), slot5 = w.world.armoury_count(1, 5);
  // The returned car must get a stamp one above every stamp in use, which makes it the latest in
  // the pool; the maximum therefore has to be taken before the step runs.
  std::uint32_t highest = 0;
  for (const Entity& e : w.world.entities.entities) highest = std::max(highest, e.hold_stamp);

  w.world.ai_gear_back(1);

  EXPECT_EQ(w.world.gangs[1].pool_vehicles, pooled + 1) << "only the lieutenant's car";
  EXPECT_EQ(w.world.vehicles_held_by(lieutenant, 0), 0);
  EXPECT_EQ(w.world.vehicles_held_by(hood, 0), 1);
  EXPECT_EQ(w.world.vehicles_held_by(other, 0), 1);
  const std::vector<std::uint64_t> pool = w.world.gang_vehicles(1, 0);
  ASSERT_EQ(pool.size(), 1u);
  // The pool lists positions in the entity array, not ids, so no 1 is subtracted here.
  EXPECT_EQ(w.world.entities.entities[pool[0]].hold_stamp, highest + 1);
  EXPECT_EQ(w.of(hood).carried_counts[0], 0);
  EXPECT_EQ(w.of(lieutenant).carried_counts[5], 0);
  EXPECT_EQ(w.world.armoury_count(1, 0), slot0 + 3);
  EXPECT_EQ(w.world.armoury_count(1, 5), slot5 + 2);
}

TEST(AiThink, IdleHoodsDropTheirOrders) {
  WeekWorld w;
  const std::uint32_t idle = w.man(1, 29), parked = w.man(1, 29), manager = w.man(1, 29), accountant = w.man(1, 29),
                      orderless = w.man(1, 29);
  w.of(parked).parked = 1;
  w.world.gangs[1].accountant_id = accountant;
  w.bind();
  w.manage(manager, 5, 6);
  // Two orders each: the first becomes the current one and the second waits in the queue. This
  // lets the test see that an idle hood loses both, while the exempt men keep one current and one
  // queued.
  for (std::uint32_t id : {idle, parked, manager, accountant}) {
    w.world.orders.push_order(id - 1, test::OrderWorld::order(order_kind::kRunBusiness, 6, 6));
    w.world.orders.push_order(id - 1, test::OrderWorld::order(order_kind::kRunBusiness, 6, 6));
  }
  w.world.ai_stop_idle_hoods(1);
  EXPECT_EQ(w.world.orders.current_order(idle - 1), nullptr);
  EXPECT_TRUE(w.world.orders.slot_of(idle - 1)->queue.empty());
  for (std::uint32_t id : {parked, manager, accountant}) {
    SCOPED_TRACE(id);
    EXPECT_NE(w.world.orders.current_order(id - 1), nullptr);
    EXPECT_EQ(w.world.orders.slot_of(id - 1)->queue.size(), 1u);
  }
  EXPECT_EQ(w.world.orders.current_order(orderless - 1), nullptr);
}

TEST(AiThink, EachRecordedWeekCountsOnceMoreAndAges) {
  WeekWorld w;
  GangRecord& g = w.world.gangs[1];
  g.hostility = {250, 128, 110, 128};
  // Rows are weeks, newest first, and columns are the gangs. Column 2 goes 110, 107, then 105 held
  // up to 106, where the later falls leave it. Column 1 is the gang's own and is skipped, so its
  // 40 and 7 change nothing.
  g.hostility_history = {{{10, 40, -3, 1}, {-20, 7, -2, 0}, {0, 0, -1, 0}, {5, -1, -9, 0}}};
  w.world.ai_age_hostility_history(1);
  // Held to the range after each row: 250 +10 -> 255, -20 -> 235, +5 -> 240.
  EXPECT_EQ(g.hostility, (std::array<std::uint8_t, 4>{240, 128, 106, 129}));
  using Row = std::array<std::int8_t, 4>;
  // Each row moves down one place, an empty row opens the new week and the oldest row drops out.
  EXPECT_EQ(g.hostility_history, (std::array<Row, 4>{Row{}, Row{10, 40, -3, 1}, Row{-20, 7, -2, 0}, Row{0, 0, -1, 0}}));
}

TEST(AiThink, MenTakenFromTheStreetWhoNeverJoinedGoBackToThePool) {
  WeekWorld w;
  const std::uint32_t loose = w.man(-1, 29), joined = w.man(2, 29), dead = w.man(-1, 29);
  w.of(dead).alive = 0;
  w.bind();
  // Being in any gang counts as having joined: the second man is in gang 2, though gang 1 took
  // him, and he is not sent back. The dead man is dropped, and the list ends empty.
  w.world.street_taken_ids[1] = {loose, joined, dead};
  w.world.ai_return_street_men(1);
  EXPECT_EQ(w.world.street_pool, std::vector<std::uint32_t>{loose});
  EXPECT_TRUE(w.world.street_taken_ids[1].empty());
}

int think_lines_body() {
  WeekWorld w;
  // Gang 3 is removed, so the fourth power share goes unused and no lines about it appear in the
  // log.
  w.world.gangs.resize(3);
  w.world.week = 7;
  w.world.power_shares = {100, 10, 100, 0};
  w.world.gangs[1].hostility[0] = 250;
  w.world.gangs[2].cash = 1234;
  w.world.gangs[2].lanes.budget = 600;
  const std::uint32_t man = w.man(2, 29);
  w.bind();
  w.manage(man, 5, 6);
  // The drift and the gangs' turns without the week's assessment, whose
  // own moves of the hostility would hide the drift's.
  w.world.ai_hostility_drift();
  for (std::size_t g : {1u, 2u}) w.world.ai_think_gang(g);
  return 0;
}
// The name ties this body to the test that asks for its log, so the two strings must change
// together.
const test::FreshChild kThinkLines("think_lines", &think_lines_body);

TEST(AiThink, TheThinkingLogsTheDriftAndEachGangsPlanEntry) {
  std::string lines;
  for (const std::string& line : test::lines_of(test::child_sim_log("think_lines"))) {
    // Only lines that begin with one of the two prefixes are kept, in log order, so other logging
    // can change freely. Gangs 0 and 2 are equal at 100, hence no line for g2 toward g0.
    if (line.rfind("[sim] hostility:", 0) == 0 || line.rfind("[sim] plan entry:", 0) == 0) lines += line + "\n";
  }
  EXPECT_EQ(lines,
            "[sim] hostility: g1 +20 toward g0 (power extreme 10 vs 100) -> 255\n"
            "[sim] hostility: g1 +20 toward g2 (power extreme 10 vs 100) -> 148\n"
            "[sim] hostility: g2 +20 toward g1 (power extreme 100 vs 10) -> 148\n"
            "[sim] plan entry: g1 wk 7 cash 0 budget 0 blocks 0\n"
            "[sim] plan entry: g2 wk 7 cash 1234 budget 600 blocks 1\n");
}

// Gang 1 has no men, gang 2 has men but has gone straight, gang 3 has men;
// of two men the lieutenant quota takes one, the other is left to plan with.
int acting_body() {
  WeekWorld w;
  w.man(2, 29);
  w.man(2, 29);
  w.man(3, 29);
  w.man(3, 29);
  w.world.city_hall.go_straight[2] = 1;
  w.bind();
  for (std::size_t g : {1u, 2u, 3u}) {
    w.world.ai_think_gang(g);
    std::fprintf(stdout, "g%zu tree %d\n", g, w.world.task_roots[g].has_tree() ? 1 : 0);
  }
  // Output to a pipe is held in a buffer, so it is pushed out before the body returns, however the
  // child then ends.
  std::fflush(stdout);
  return 0;
}
const test::FreshChild kActing("ai_acting", &acting_body);

TEST(AiThink, OnlyAGangWithMenThatHasNotGoneStraightBindsItsPlan) {
  test::TempDir dir;
  // The tree lines come from the child's standard output, while the binding lines are looked for
  // on its error stream, with debug logging on and no log file named.
  const test::ProcessResult r =
      test::run_fresh("ai_acting", dir.path(), {{"VYR_SIM_DEBUG", "1"}, {"VYR_SIM_LOG_FILE", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("g1 tree 1\ng2 tree 1\ng3 tree 1\n"), std::string::npos) << "every gang walks its tree";
  EXPECT_EQ(r.err.find("ai bind: g1 "), std::string::npos);
  EXPECT_EQ(r.err.find("ai bind: g2 "), std::string::npos);
  // This match also gives the two absences above their meaning, since it shows that binding lines
  // are being logged at all. The trailing space keeps "avail 1" from matching 10 or more.
  EXPECT_NE(r.err.find("ai bind: g3 avail 1 "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vyr::core
