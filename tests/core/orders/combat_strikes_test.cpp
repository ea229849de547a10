#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/orders/combat_geometry.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;

CombatTables sure_tables() {
  CombatTables t;
  t.hit.assign(7, std::vector<std::int32_t>(20, 1000));
  t.damage.assign(7, std::vector<std::int32_t>(160, 3));
  return t;
}

TEST(Gunfire, APedestrianShotAtFleesEvenOnAMiss) {
  OrderWorld w;
  const std::size_t s = w.add(0, 29, 0, 0), p = w.add(-1, 16, 3, 0);
  w.bind();
  OrderSystem& o = w.orders();  // empty tables: every shot misses
  ScriptedRng rng;
  EXPECT_FALSE(o.resolve_gunfire(w.slot(s), w.at(s), w.at(p), o.weapon_profile(w.at(s)), entity_id(p),
                                 w.world.entities, rng));
  EXPECT_EQ(rng.draws(), 6u);  // evasion, two for the hit, three for the miss mark
  ASSERT_EQ(o.flee_requests.size(), 1u);
  EXPECT_EQ(o.flee_requests[0].first, p);
  EXPECT_EQ(o.flee_requests[0].second, s);
  ASSERT_EQ(o.retaliation_pairs.size(), 1u);
  EXPECT_EQ(o.retaliation_pairs[0].first, s);
  EXPECT_EQ(o.shot_records.size(), 1u);
  EXPECT_EQ(o.miss_marks.size(), 1u);
  EXPECT_NE(w.at(p).alive, 0);
}

TEST(Gunfire, KillsAndHostility) {
  struct Case {
    std::int32_t target_gang;
    std::uint8_t subtype;
    std::uint8_t own_before;
    int own_after;      // the target gang's own slot, -1 unchanged
    int toward_after;   // the target gang toward gang 0, -1 unchanged
  };
  for (const Case& c : {Case{0, 28, 10, 106, -1}, Case{0, 28, 200, 233, -1}, Case{1, 29, 0x80, -1, 161},
                        Case{1, 30, 0x80, -1, -1}}) {
    OrderWorld w;
    const std::size_t s = w.add(0, 29, 0, 0), t = w.add(c.target_gang, c.subtype, 2, 0);
    w.bind();
    OrderSystem& o = w.orders();
    o.combat_tables = sure_tables();
    GangRecord& tg = w.world.gangs[static_cast<std::size_t>(c.target_gang)];
    tg.hostility[static_cast<std::size_t>(c.target_gang)] = c.own_before;
    const std::uint8_t toward = w.world.gangs[1].hostility[0];
    ScriptedRng rng;
    EXPECT_TRUE(o.resolve_gunfire(w.slot(s), w.at(s), w.at(t), o.weapon_profile(w.at(s)), entity_id(t),
                                  w.world.entities, rng));
    EXPECT_EQ(w.at(t).alive, 0);
    EXPECT_EQ(tg.hostility[static_cast<std::size_t>(c.target_gang)],
              c.own_after < 0 ? c.own_before : c.own_after);
    EXPECT_EQ(w.world.gangs[1].hostility[0], c.toward_after < 0 ? toward : c.toward_after);
    EXPECT_TRUE(o.miss_marks.empty());
  }
  // A hit without a target id kills nobody and still counts.
  OrderWorld w;
  const std::size_t s = w.add(0, 29, 0, 0), t = w.add(1, 29, 2, 0);
  w.bind();
  w.orders().combat_tables = sure_tables();
  ScriptedRng rng;
  EXPECT_TRUE(w.orders().resolve_gunfire(w.slot(s), w.at(s), w.at(t), w.orders().weapon_profile(w.at(s)), 0,
                                         w.world.entities, rng));
  EXPECT_NE(w.at(t).alive, 0);
  EXPECT_TRUE(w.orders().retaliation_pairs.empty());
}

struct StrikeWorld {
  explicit StrikeWorld(bool indoors) : w(city(indoors)) {}
  static TestCity city(bool indoors) {
    TestCity c = TestCity::grid(2, 2);
    if (indoors) c.building(1, 1, 2);
    return c;
  }
  OrderWorld w;
};

TEST(Strike, NoDefenderMeansNoDuelAndNoBurst) {
  OrderWorld w;
  const std::size_t s = w.add(0, 28, 0, 0), t = w.add(-1, 16, 1, 1);
  w.add(0, 29, 1, 1);  // his own gang does not defend
  w.bind();
  Order order = OrderWorld::order(20, 1, 1);
  ScriptedRng rng;
  EXPECT_FALSE(w.orders().resolve_strike(w.slot(s), w.at(s), order, w.at(t), w.world.entities, rng));
  EXPECT_EQ(rng.draws(), 0u);
  EXPECT_TRUE(w.orders().bursts.empty());
}

TEST(Strike, DefenceBonusFollowsTheSiteAndTheTeamsStealth) {
  // atk 100, def 100; E = base + 32 - 40: indoors 107 (t = 207), outdoors 97
  // (t = 197). The draw decides who falls.
  struct Case { bool indoors; std::uint32_t draw; bool striker_falls; };
  for (const Case& c : {Case{true, 206, true}, Case{true, 207, false}, Case{false, 206, false}}) {
    StrikeWorld sw(c.indoors);
    OrderWorld& w = sw.w;
    const std::size_t s = w.add(0, 28, 1, 1), d = w.add(1, 29, 1, 1), m = w.add(0, 29, 0, 0);
    w.bind();
    w.at(s).stats[0] = 20;
    w.at(m).stats[0] = 40;  // the team's best Stealth counts
    w.at(s).followers = {entity_id(m)};
    w.at(s).stats[2] = 100;
    w.at(m).stats[2] = 255;
    w.at(d).stats[2] = 100;
    Order order = OrderWorld::order(20, 1, 1);
    ScriptedRng rng({c.draw});
    const bool dead = w.orders().resolve_strike(w.slot(s), w.at(s), order, w.at(d), w.world.entities, rng);
    EXPECT_EQ(dead, c.striker_falls) << c.indoors << " " << c.draw;
    EXPECT_EQ(w.at(s).alive == 0, c.striker_falls);
    EXPECT_EQ(w.at(d).alive, 0);  // the member (Firearms 255) wins the second duel
    ASSERT_EQ(w.orders().bursts.size(), 1u);
    // The striker fell: the member fights on against the defender.
    EXPECT_EQ(w.orders().bursts[0].shots_left, c.striker_falls ? 2 : 1);
    EXPECT_EQ(order.phase(), c.striker_falls ? 4 : 0);
  }
}

TEST(Strike, AFallenStrikersSuccessorGoesToTheBackAndHoldsTheOrder) {
  OrderWorld w;
  const std::size_t s = w.add(0, 28, 0, 1), m1 = w.add(0, 29, 0, 2), m2 = w.add(0, 29, 0, 3), d = w.add(1, 29, 0, 1);
  w.bind();
  w.at(s).followers = {entity_id(m1), entity_id(m2)};
  for (std::size_t p : {s, m1, m2, d}) {
    w.at(p).stats[0] = 0;
    w.at(p).stats[2] = 100;
  }
  w.orders().push_order(s, OrderWorld::order(20, 0, 1));
  Order& order = *w.slot(s).current;
  // t = 100 + 100 * 137 / 100: a draw of 200 fells the attacker; each fall
  // takes five draws.
  ScriptedRng rng({200, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(w.orders().resolve_strike(w.slot(s), w.at(s), order, w.at(d), w.world.entities, rng));
  EXPECT_EQ(rng.draws(), 18u);  // three duels, three falls
  // The striker fell first, then the second member (the successor had gone
  // to the back), then the successor cut the defender down.
  EXPECT_EQ(w.at(m2).alive, 0);
  EXPECT_NE(w.at(m1).alive, 0);
  EXPECT_EQ(w.at(d).alive, 0);
  ASSERT_TRUE(w.slot(m1).current);
  EXPECT_EQ(w.slot(m1).current->kind, 20);
  EXPECT_EQ(order.phase(), 4);
}

TEST(Strike, PoliceDefendOnlyAgainstAssaults) {
  for (std::uint8_t kind = 0; kind < 44; ++kind) {
    OrderWorld w;
    const std::size_t s = w.add(0, 28, 0, 1), cop = w.add(-1, 17, 0, 1);
    w.bind();
    Order order = OrderWorld::order(kind, 0, 1);
    ScriptedRng rng({0});
    w.orders().resolve_strike(w.slot(s), w.at(s), order, w.at(cop), w.world.entities, rng);
    const bool assault = kind == 20 || kind == 21 || (kind >= 24 && kind <= 28);
    EXPECT_EQ(w.orders().bursts.size(), assault ? 1u : 0u) << int(kind);
  }
}

TEST(Strike, IndoorStrikeKillsWithoutAFight) {
  OrderWorld w;
  const std::size_t s = w.add(0, 28, 0, 1), t = w.add(1, 29, 1, 1);
  w.bind();
  Order order = OrderWorld::order(3, 1, 1);
  ScriptedRng rng;
  EXPECT_TRUE(w.orders().resolve_indoor_strike(w.slot(s), w.at(s), order, w.at(t), entity_id(t), w.world.entities,
                                               rng));
  EXPECT_EQ(w.at(t).alive, 0);
  EXPECT_EQ(order.phase(), 4);
  ASSERT_FALSE(w.orders().sim_events.empty());
  EXPECT_EQ(w.orders().sim_events.back().kind, 6);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(KillSearch, NearTargetsAreApproachedFarOnesSearchedFor) {
  TestCity city = TestCity::grid(4, 4);
  city.cell(3, 3).business_row = 57;  // a building where a killer asks for tips
  OrderWorld w(city);
  const std::size_t s = w.add(0, 28, 0, 0), near = w.add(1, 29, 1, 14), far = w.add(1, 29, 1, 15),
                    boss = w.add(1, 30, 2, 2);
  w.bind();
  w.at(s).alertness = 0;  // no step toward a far target
  const OrderSystem& o = w.orders();
  const MovementSystem& mv = w.world.movement;
  Order order = OrderWorld::order(3);
  const Entity& S = w.at(s);
  int x = -1, y = -1;
  o.kill_search_point(S, S.x, S.y, S.sub_x, S.sub_y, &w.at(near), order, mv, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 14);
  EXPECT_FALSE(order.payload.any());
  o.kill_search_point(S, S.x, S.y, S.sub_x, S.sub_y, &w.at(far), order, mv, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
  EXPECT_TRUE(order.payload.test(3, 3));
  // The only building is marked: the grid is cleared and it is taken again.
  o.kill_search_point(S, S.x, S.y, S.sub_x, S.sub_y, &w.at(boss), order, mv, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
  // Without buildings to search the searcher's own cell stays.
  w.world.map->cell_at(3, 3)->business_row = 128;
  o.kill_search_point(S, S.x, S.y, S.sub_x, S.sub_y, nullptr, order, mv, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace vyr::core
