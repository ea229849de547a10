// The computer gangs' strikes on a rival, the first block's raid targets
// and the bribe of a priest.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/gang_task.h"
#include "core/orders/order_system.h"
#include "core/world/cell_ops.h"
#include "core/world/rng.h"
#include "core/world/world.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

using namespace order_kind;

std::uint32_t packed(int x, int y) { return static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x); }

TEST(StrikeMode, StanceAndDrawPickTheModeAfterTheDiscardedDraws) {
  struct Case {
    int task;
    int stance;
    std::vector<std::uint32_t> draws;
    int mode;
    std::size_t used;
  };
  const std::vector<Case> cases = {
      {56, 1, {}, 3, 0},        {55, 1, {}, 4, 0},        {57, 0, {}, 4, 0},        {56, 5, {}, 3, 0},
      {56, 2, {11}, 1, 1},      {56, 2, {2}, 2, 1},       {56, 2, {9}, 3, 1},       {55, 2, {0}, 1, 1},
      {57, 2, {12}, 2, 1},      {55, 2, {5}, 3, 1},       {57, 2, {6}, 4, 1},       {56, 3, {9, 0}, 1, 2},
      {55, 4, {9, 9, 16}, 4, 3}, {56, 4, {0, 0, 3}, 2, 3},
  };
  for (const Case& c : cases) {
    ScriptedRng rng(c.draws);
    EXPECT_EQ(ai_strike_mode(c.task, c.stance, rng), c.mode) << c.task << " at " << c.stance;
    EXPECT_EQ(rng.draws(), c.used) << c.task << " at " << c.stance;
  }
}

// Gang 0 against gang 2 on a 12 x 10 block map. In block (2, 1), all known
// to gang 0: gang 2's premises at (11, 6) linked to its building at
// (12, 6), a place it protects at (13, 7), a free legal business at
// (11, 7) and a free building at (13, 8).
struct Strikes {
  World w;
  AiPlanSink sink;
  Strikes(int stance, std::vector<std::uint32_t> draws = {}) {
    test::install_map(w, test::blank_map(12, 10));
    w.gangs.resize(4);
    for (GangRecord& g : w.gangs) g.active = 1;
    w.gangs[0].stance[2] = static_cast<std::uint8_t>(stance);
    w.gangs[0].ai_profile.aggression = 1;
    w.rng = std::make_unique<ScriptedRng>(std::move(draws));
    Cell& prem = at(11, 6);
    w.map->set_kind(prem, 9);
    prem.has_premises = 1;
    prem.premises.type = 3;
    prem.premises.owner_gang = 2;
    prem.premises.link_x = 12;
    prem.premises.link_y = 6;
    Cell& own = at(12, 6);
    w.map->set_kind(own, 3);
    set_cell_gang(*w.map, own, 2);
    Cell& guarded = at(13, 7);
    w.map->set_kind(guarded, 3);
    guarded.protector_gang = 2;
    Cell& legal = at(11, 7);
    w.map->set_kind(legal, 3);
    legal.site_class = 4;
    w.map->set_kind(at(13, 8), 3);
    for (Cell* c : {&prem, &own, &guarded, &legal}) c->known_mask = 1;
    w.ai_rival_map(0, 2);
    sink.fill_rota({10, 11, 12});
  }
  Cell& at(int x, int y) { return *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }
  std::vector<int> kinds() const {
    std::vector<int> k;
    for (const PlannedRow& r : sink.plan) k.push_back(r.order.kind);
    return k;
  }
};

TEST(Strikes, AtStanceOneTheAttackExtortsAndThePremisesStrikesSweepFreeBuildings) {
  Strikes attack(1);
  EXPECT_TRUE(attack.w.ai_attack_rival(0, 2, attack.sink));
  ASSERT_FALSE(attack.sink.plan.empty());
  for (const PlannedRow& r : attack.sink.plan) {
    EXPECT_EQ(r.order.kind, kExtortBusiness);
    EXPECT_TRUE(r.order.payload.test(11, 7));
  }
  // The bombing sweep (Bomb for the premises, Torch for the buildings) at
  // the buildings of the listed cells' block no gang owns, each once.
  for (const auto& [task, kind] : {std::pair{55, kBombBusiness}, std::pair{57, kTorchBusiness}}) {
    Strikes s(1);
    s.w.ai_strike_premises(0, 2, task, s.sink);
    std::vector<int> targets;
    for (const PlannedRow& r : s.sink.plan) {
      EXPECT_EQ(r.order.kind, kind) << task;
      EXPECT_EQ(r.order.flags, 132);
      targets.push_back(r.order.target_x * 100 + r.order.target_y);
    }
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<int>{1107, 1307, 1308})) << task;
  }
}

TEST(Strikes, AtStanceFourAFirstRaidIsFollowedByFiresInTheRivalsBlocks) {
  // Draws: two discarded, 0 (mode 1); the raid's pick, then the block picks.
  Strikes s(4, {5, 5, 0});
  EXPECT_TRUE(s.w.ai_attack_rival(0, 2, s.sink));
  ASSERT_EQ(s.kinds(), (std::vector<int>{kRaidBusiness, kTorchBusiness}));
  EXPECT_EQ(s.sink.plan[0].order.target_x * 100 + s.sink.plan[0].order.target_y, 1307);
  // The first marked block, counted column by column, is (1, 0); one pick
  // clears the rest. No walkable cell on the bare map: the point stays.
  EXPECT_EQ(s.sink.plan[1].order.target_x * 100 + s.sink.plan[1].order.target_y, 500);
  for (const PlannedRow& r : s.sink.plan) EXPECT_EQ(r.order.flags, 128);

  for (const auto& [aggression, kind] : {std::pair{0, kSmashUp}, std::pair{2, kBombBusiness}}) {
    Strikes a(4, {5, 5, 0});
    a.w.gangs[0].ai_profile.aggression = static_cast<std::uint8_t>(aggression);
    a.w.ai_attack_rival(0, 2, a.sink);
    EXPECT_EQ(a.kinds(), (std::vector<int>{kRaidBusiness, kind})) << aggression;
  }
}

TEST(Strikes, PremisesStrikesStopAtTheirCapsAndAFullRotaPushesNothing) {
  struct Case {
    int stance;
    std::vector<std::uint32_t> draws;
    int kind;
    std::size_t pushed;
  };
  // Thirty of the rival's buildings: the Torch pass of a second mode 0 and
  // the raids of mode 3 stop once the count passes 26.
  for (const Case& c : {Case{4, {0, 0, 0}, kTorchBusiness, 27}, Case{2, {4}, kRaidBusiness, 27}}) {
    for (const bool full : {false, true}) {
      Strikes s(c.stance, c.draws);
      RivalMap& rm = s.w.rival_map(0, 2);
      rm.owned_sites.clear();
      for (int i = 0; i < 30; ++i) rm.owned_sites.push_back(packed(i, 20));
      if (full) s.sink.fill_rota({});
      s.w.ai_strike_premises(0, 2, 57, s.sink);
      EXPECT_EQ(s.sink.plan.size(), full ? 0u : c.pushed) << c.stance;
      for (const PlannedRow& r : s.sink.plan) EXPECT_EQ(r.order.kind, c.kind);
    }
  }
}

TEST(Strikes, KillingsAimAtTheManagerOrTheOwnersBossAtHisHome) {
  Strikes s(2, {0});  // mode 1 for the premises
  Entity manager = test::person(2, 29);
  manager.home_x = 30;
  manager.home_y = 31;
  manager.tag = 77;
  s.w.entities.append(manager);
  Entity boss = test::person(2, 30);
  boss.home_x = 40;
  boss.home_y = 41;
  s.w.entities.append(boss);
  s.w.boss_ids[2] = 2;
  s.at(11, 6).manager_id = 1;
  s.w.ai_strike_premises(0, 2, 55, s.sink);
  // The premises' manager, then the linked building's owner's boss.
  ASSERT_EQ(s.kinds(), (std::vector<int>{kKillPerson, kKillPerson}));
  EXPECT_EQ(s.sink.plan[0].order.target_entity, 1u);
  EXPECT_EQ(s.sink.plan[0].order.target_tag, 77u);
  EXPECT_EQ(s.sink.plan[0].order.target_x * 100 + s.sink.plan[0].order.target_y, 3031);
  EXPECT_EQ(s.sink.plan[1].order.target_entity, 2u);
  EXPECT_EQ(s.sink.plan[1].order.target_x * 100 + s.sink.plan[1].order.target_y, 4041);
}

TEST(Strikes, TheBossHitEndsForAnAbsentBossAndWaitsUntilTheHeadquartersAreKnown) {
  struct Case {
    const char* what;
    int stance;
    bool hiding;
    bool known;
    bool room;
    int result;
  };
  for (const Case& c : {Case{"hiding", 4, true, true, true, 2}, Case{"calm", 2, false, true, true, 0},
                        Case{"unknown hq", 3, false, false, true, 0}, Case{"full rota", 3, false, true, false, 0},
                        Case{"hit", 3, false, true, true, 1}}) {
    Strikes s(c.stance);
    Entity boss = test::person(2, 30, 9, 9);
    boss.captive_flag = c.hiding ? 1 : 0;
    s.w.entities.append(boss);
    s.w.boss_ids[2] = 1;
    s.w.gangs[2].hq_x = 20;
    s.w.gangs[2].hq_y = 21;
    Cell& hq = s.at(20, 21);
    s.w.map->set_kind(hq, 2);
    hq.known_mask = c.known ? 1 : 0;
    if (!c.room) s.sink.fill_rota({});
    EXPECT_EQ(s.w.ai_hit_rival_boss(0, 2, s.sink), c.result) << c.what;
    if (c.result != 1) {
      EXPECT_TRUE(s.sink.plan.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(s.sink.plan.size(), 1u);
    const Order& o = s.sink.plan[0].order;
    EXPECT_EQ(o.kind, kKillPerson);
    EXPECT_EQ(o.target_entity, 1u);
    EXPECT_EQ(o.men, 4);
    EXPECT_EQ(o.radius, 4);
    EXPECT_EQ(o.target_x * 100 + o.target_y, 2021);
  }
  Strikes none(4);
  EXPECT_EQ(none.w.ai_hit_rival_boss(0, 2, none.sink), 2);
}

TEST(Strikes, PatrolsGroupMarkedBlocksAndExploringTakesTenEntries) {
  Strikes s(2);
  BitGrid blocks;
  blocks.reset(12, 10);
  for (int i = 0; i < 10; ++i) blocks.set(i / 4, i % 4 + 3);
  s.w.ai_patrol_orders(blocks, 8, s.sink);
  ASSERT_EQ(s.sink.plan.size(), 2u);
  const Order& first = s.sink.plan[0].order;
  EXPECT_EQ(first.kind, kPatrol);
  EXPECT_EQ(first.men, 2);
  EXPECT_EQ(first.target_x * 100 + first.target_y, 217);  // block (0, 3)'s centre
  EXPECT_EQ(first.payload.width * 100 + first.payload.height, 1210);
  int held = 0;
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 10; ++y) held += first.payload.test(x, y) ? 1 : 0;
  }
  EXPECT_EQ(held, 8);
  EXPECT_TRUE(s.sink.plan[1].order.payload.test(2, 3) && s.sink.plan[1].order.payload.test(2, 4));
  // Each patrol goes to a man of its own.
  EXPECT_NE(s.sink.plan[0].row, s.sink.plan[1].row);

  Strikes e(2);
  std::vector<std::uint32_t> cells;
  for (int i = 0; i < 12; ++i) cells.push_back(packed(i * 5 + 1, 7));
  e.w.ai_explore_blocks(cells, e.sink);
  ASSERT_EQ(e.sink.plan.size(), 10u);
  EXPECT_EQ(e.sink.plan[9].order.kind, kExplore);
  EXPECT_TRUE(e.sink.plan[9].order.payload.test(9, 1));
}

TEST(Strikes, TheLeadersPressureFollowsTheGoalAndTheRace) {
  // A worth goal the rival is close to: an odd draw bombs its premises and
  // its buildings; a rival in the race with a draw of 2 the same.
  Strikes worth(3, {1});
  worth.w.setup.game_type = 2;
  worth.w.setup.wealth_target = 1000;
  worth.w.gangs[2].cash = 900;
  EXPECT_TRUE(worth.w.ai_press_leader(0, 2, worth.sink));
  EXPECT_EQ(worth.kinds(), (std::vector<int>{kBombBusiness, kBombBusiness}));
  Strikes race(3, {2});
  race.w.city_hall.in_race[2] = 1;
  EXPECT_TRUE(race.w.ai_press_leader(0, 2, race.sink));
  EXPECT_EQ(race.kinds(), (std::vector<int>{kBombBusiness, kBombBusiness}));
  // Nothing to press: no goal, no race, a computer rival.
  Strikes quiet(3, {1});
  EXPECT_FALSE(quiet.w.ai_press_leader(0, 2, quiet.sink));
  EXPECT_TRUE(quiet.sink.plan.empty());
}

TEST(Strikes, AStanceFourGangThatKnowsRivalPremisesBindsStrikesIntoItsWeek) {
  Strikes s(4, {5, 5, 0});
  for (int i = 0; i < 3; ++i) s.w.entities.append(test::person(0, 29, 1, 1));
  const std::vector<std::uint64_t> men = {0, 1, 2};
  s.sink.fill_rota(men);
  s.w.ai_strike_premises(0, 2, 55, s.sink);
  s.w.ai_attack_rival(0, 2, s.sink);
  ASSERT_FALSE(s.sink.plan.empty());
  std::vector<CrewPlan> teams;
  std::vector<PlanTag> tags(s.sink.plan.size());
  bool more = false;
  s.w.ai_bind_plan(teams, 0, men, s.sink.plan, tags, more);
  int strikes = 0;
  for (const PlannedRow& r : s.sink.plan) {
    const int k = r.order.kind;
    strikes += k == kRaidBusiness || k == kTorchBusiness || k == kBombBusiness || k == kKillPerson ? 1 : 0;
  }
  EXPECT_GT(strikes, 0);
}

// Gang 0's territory is every block but the first row; priests stand at
// their homes, the bottom-right one beyond 200 x 160 cells.
struct Priests {
  World w;
  AiPlanSink sink;
  Priests() {
    test::install_map(w, test::blank_map(50, 40));
    w.gangs.resize(4);
    for (GangRecord& g : w.gangs) g.active = 1;
    for (std::size_t b = 50; b < w.map->block_presence.size(); ++b) w.map->block_presence[b][0] = 1;
    sink.fill_rota({5});
  }
  std::uint32_t priest(std::uint8_t like, int x, int y) {
    Entity e;
    e.category = 0;
    e.subtype = 24;
    e.like[0] = like;
    e.fear[0] = 128;
    e.home_x = static_cast<std::uint16_t>(x);
    e.home_y = static_cast<std::uint16_t>(y);
    e.has_home = 1;
    w.entities.append(e);
    return static_cast<std::uint32_t>(w.entities.size());
  }
};

TEST(PriestBribes, OnlyAFriendlyEnoughPriestNearTheTurfIsBoughtWithinTheBudget) {
  struct Case {
    std::uint8_t like;
    std::uint8_t aggression;
    std::int64_t budget;
    int result;
  };
  // like 200, fear 128: (200 - 128 + 256) / 2 = 164; 164 x 2000 / 255 +
  // 2000 = 3286. The bar is 161 + 32 x aggression.
  for (const Case& c : {Case{200, 1, 10000, 1}, Case{200, 1, 3286, 2}, Case{192, 1, 10000, 0},
                        Case{193, 1, 10000, 1}, Case{200, 2, 10000, 0}, Case{160, 0, 10000, 0}}) {
    Priests p;
    p.w.gangs[0].ai_profile.aggression = c.aggression;
    p.w.gangs[0].lanes.budget = c.budget;
    const std::uint32_t id = p.priest(c.like, 100, 100);
    std::int64_t price = 0;
    EXPECT_EQ(p.w.ai_assets_bribe(0, p.sink, price), c.result) << int{c.like} << "/" << int{c.aggression};
    const std::int64_t cost = (((c.like - 128 + 256) / 2) % 256) * 2000 / 255 + 2000;
    if (c.result == 1) {
      EXPECT_EQ(p.w.gangs[0].lanes.budget, c.budget - cost);
      ASSERT_EQ(p.sink.plan.size(), 1u);
      const Order& o = p.sink.plan[0].order;
      EXPECT_EQ(o.kind, kBribePerson);
      EXPECT_EQ(o.target_entity, id);
      EXPECT_EQ(o.amount, cost);
      EXPECT_EQ(o.target_x * 1000 + o.target_y, 100100);
    } else {
      EXPECT_EQ(p.w.gangs[0].lanes.budget, c.budget);
      EXPECT_TRUE(p.sink.plan.empty());
      EXPECT_EQ(price, c.result == 2 ? cost : 0);
    }
  }
}

TEST(PriestBribes, TheTurfIsCountedOverTheWholeMapAndTheBestPriestWins) {
  // Far corner of a 250 x 200 map, and a full rota: paid, nothing pushed.
  Priests corner;
  corner.w.gangs[0].lanes.budget = 10000;
  corner.priest(220, 240, 190);
  corner.sink.fill_rota({});
  std::int64_t price = 0;
  EXPECT_EQ(corner.w.ai_assets_bribe(0, corner.sink, price), 1);
  EXPECT_LT(corner.w.gangs[0].lanes.budget, 10000);
  EXPECT_TRUE(corner.sink.plan.empty());

  // A priest over the first row (no turf there) loses to one inside it;
  // on a tie the first wins.
  Priests two;
  two.w.gangs[0].lanes.budget = 10000;
  two.priest(250, 100, 0);
  const std::uint32_t inside = two.priest(200, 100, 100);
  two.priest(250, 120, 100);
  EXPECT_EQ(two.w.ai_assets_bribe(0, two.sink, price), 1);
  ASSERT_EQ(two.sink.plan.size(), 1u);
  EXPECT_EQ(two.sink.plan[0].order.target_entity, inside);
}

// Gang 0 on a grid city; block (0, 0)'s inner cells are doored buildings.
struct FirstBlock {
  World w;
  FirstBlock() {
    test::install_map(w, test::TestCity::grid(2, 2).map());
    w.rng = std::make_unique<DefaultRng>(7);
    w.reanchor_systems();
    w.movement.bind_entities(w.entities);
    w.pavement.bind(w.entities, *w.map, w.movement);
    w.gangs.resize(4);
    for (GangRecord& g : w.gangs) g.active = 1;
  }
};

TEST(FirstBlockTargets, TheChiefsFavouritesAndThePresentGangsDecide) {
  FirstBlock open;
  const std::vector<std::uint32_t> all = open.w.ai_first_block_targets(0);
  ASSERT_FALSE(all.empty());
  for (std::uint32_t p : all) {
    EXPECT_GE(p & 0xFFFF, 1u);
    EXPECT_LE(p & 0xFFFF, 3u);
    EXPECT_GE(p >> 16, 1u);
    EXPECT_LE(p >> 16, 3u);
  }
  struct Case {
    const char* what;
    void (*setup)(World&);
  };
  const Case empties[] = {
      {"own presence", [](World& w) { w.map->block_presence[0][0] = 1; }},
      {"a calm rival there", [](World& w) { w.map->block_presence[0][1] = 1; }},
      {"the chief's favourite there",
       [](World& w) {
         w.map->block_presence[0][1] = 1;
         w.gangs[0].stance[1] = 4;
         w.city_values.chief.like[1] = 255;
       }},
      {"one gang above 127 alone",
       [](World& w) {
         for (int k = 0; k < 4; ++k) w.city_values.chief.fear[k] = 60;
         w.city_values.chief.like[2] = 255;
         w.city_values.chief.fear[2] = 0;
       }},
  };
  for (const Case& c : empties) {
    FirstBlock f;
    c.setup(f.w);
    EXPECT_TRUE(f.w.ai_first_block_targets(0).empty()) << c.what;
  }
  // A hostile rival present that the chief does not favour leaves the list.
  FirstBlock war;
  war.w.map->block_presence[0][1] = 1;
  war.w.gangs[0].stance[1] = 3;
  war.w.city_values.chief.fear[1] = 200;
  EXPECT_EQ(war.w.ai_first_block_targets(0), all);
  // Four officers on a cell nobody guards strike it off.
  FirstBlock guarded;
  const std::uint32_t first = all.front();
  for (int i = 0; i < 4; ++i) {
    guarded.w.entities.append(test::person(-1, 17, static_cast<std::uint16_t>(first & 0xFFFF),
                                           static_cast<std::uint16_t>(first >> 16)));
  }
  const std::vector<std::uint32_t> less = guarded.w.ai_first_block_targets(0);
  EXPECT_EQ(less.size() + 1, all.size());
  EXPECT_TRUE(std::find(less.begin(), less.end(), first) == less.end());
  // On a cell gang 1 protects its men count, a gangless one by its
  // register; another gang's men and officers do not.
  for (const bool listed : {false, true}) {
    FirstBlock held;
    const std::uint32_t last = all.back();
    const auto lx = static_cast<std::uint16_t>(last & 0xFFFF), ly = static_cast<std::uint16_t>(last >> 16);
    held.w.map->cell_at(lx, ly)->protector_gang = 1;
    for (int i = 0; i < 2; ++i) held.w.entities.append(test::person(1, 29, lx, ly));
    held.w.entities.append(test::person(2, 29, lx, ly));
    held.w.entities.append(test::person(-1, 17, lx, ly));
    held.w.entities.append(test::person(-1, 28, lx, ly));
    held.w.entities.append(test::person(-1, 29, lx, ly));
    if (listed) held.w.gang_registers[1] = {5, 6};
    EXPECT_EQ(held.w.ai_first_block_targets(0).size() + (listed ? 1 : 0), all.size()) << listed;
  }
}

TEST(Strikes, TheSameSeedGivesTheSameDrawsAndRows) {
  const auto run = [] {
    Strikes s(4);
    s.w.rng = std::make_unique<DefaultRng>(11);
    s.w.ai_attack_rival(0, 2, s.sink);
    s.w.ai_strike_premises(0, 2, 55, s.sink);
    s.w.ai_strike_premises(0, 2, 57, s.sink);
    std::vector<std::uint64_t> out;
    for (const PlannedRow& r : s.sink.plan) {
      out.push_back(static_cast<std::uint64_t>(r.row) << 40 | static_cast<std::uint64_t>(r.order.kind) << 32 |
                    static_cast<std::uint64_t>(r.order.target_x) << 16 | r.order.target_y);
    }
    out.push_back(s.w.rng->next());
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace vyr::core
