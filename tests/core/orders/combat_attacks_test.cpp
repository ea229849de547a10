/*
 * Drives the order system's kill, shoot, assault and ambush handlers, and the informant's tip, on
 * small hand-built worlds. A test places its persons, binds the world and, where the handler reads
 * combat tables, installs them before it acts. Then it either pushes an order and lets world
 * updates run it, or calls one handler directly with its own order and random source. The outcome
 * is read from the return value (true means the order is over), the order's phase, the person's
 * slot and his pose. The log wording is checked through a child process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/scripted_rng.h"
#include "synth/temp_dir.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

// Correctly sized tables filled with zeros. Being present is enough for a kill order to run, since
// it ends at once while they are empty, and a zero hit chance makes every blow miss, which the
// assault test relies on.
CombatTables some_tables() {
  CombatTables t;
  t.hit.assign(7, std::vector<std::int32_t>(20, 0));
  t.damage.assign(7, std::vector<std::int32_t>(160, 0));
  return t;
}

// The target is given as an index into the world and stored as an entity id; the two are not
// interchangeable.
Order kill_order(std::size_t target, std::uint8_t kind = k::kKillPerson) {
  Order o = OrderWorld::order(kind);
  o.target_entity = entity_id(target);
  return o;
}

TEST(KillPerson, AnUnarmedKillerTurnsToAssault) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), t = w.add(1, 29, 3, 0);
  w.bind();
  w.orders().combat_tables = some_tables();
  w.orders().push_order(a, kill_order(t));
  w.update();
  ASSERT_TRUE(w.slot(a).current);
  EXPECT_EQ(w.slot(a).current->kind, k::kAssault);
  // The order is swapped in place during the first update, and the assault starts from its own
  // phase 0 instead of inheriting a kill phase.
  EXPECT_EQ(w.slot(a).current->phase(), 0);
  // The assault handler runs it from now on: he walks up to the target.
  w.update();
  EXPECT_EQ(w.slot(a).current->kind, k::kAssault);
  EXPECT_NE(w.slot(a).walking, 0);

  // Armed, he draws instead.
  OrderWorld v;
  const std::size_t b = v.add(0, 29, 0, 0), u = v.add(1, 29, 3, 0);
  // The carried item is the only difference from the first world, so it alone decides between
  // drawing and assaulting.
  v.at(b).carried_item = 1;
  v.bind();
  v.orders().combat_tables = some_tables();
  v.orders().push_order(b, kill_order(u));
  v.update();
  EXPECT_EQ(v.slot(b).current->kind, k::kKillPerson);
  EXPECT_EQ(v.slot(b).current->phase(), 3);
  EXPECT_EQ(v.at(b).body_state, 6);
}

TEST(KillPerson, WithoutTablesOrTargetTheOrderEnds) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), t = w.add(1, 29, 3, 0);
  w.bind();
  OrderSystem& o = w.orders();
  Order order = kill_order(t);
  ScriptedRng rng;
  EXPECT_TRUE(o.run_kill_person(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng));
  // Ending for lack of tables leaves the phase untouched, so the same order can be run again
  // further down.
  EXPECT_EQ(order.phase(), 0);
  o.combat_tables = some_tables();
  Order lost = OrderWorld::order(k::kKillPerson);
  // Nobody in this world carries tag 999, so the lookup fails: the order moves to phase 4 and the
  // slot is marked as having lost its target.
  lost.target_tag = 999;
  EXPECT_TRUE(o.run_kill_person(w.slot(a), w.at(a), lost, w.world.movement, w.world.entities, rng));
  EXPECT_EQ(lost.phase(), 4);
  EXPECT_EQ(w.slot(a).target_lost, 1);
  w.world.entities.set_burning(w.at(t), 1);
  // This target is found but burning. The order still ends, yet the lost mark from the previous
  // call is cleared, which tells the two endings apart.
  EXPECT_TRUE(o.run_kill_person(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng));
  EXPECT_EQ(w.slot(a).target_lost, 0);
  ASSERT_FALSE(o.tick_events.empty());
  EXPECT_EQ(o.tick_events.back().code, 0);
}

// The decision over a target inside a building: search for him, or go in.
TEST(KillPerson, WhoIsSearchedForInsideABuilding) {
  struct Case {
    const char* what;
    std::int32_t target_gang;
    std::uint8_t target_subtype;
    std::uint8_t attacker_subtype;
    std::uint16_t attacker_x, attacker_y;
    bool spotted;
    // 5 is the search, 6 the walk in from the target's own cell, 2 going straight in.
    int phase;  // after the first tick
    bool manages_his_hideout = false;
  };
  const Case cases[] = {
      {"a hood elsewhere is searched for", 1, 29, 29, 0, 0, false, 5},
      {"in the attacker's own cell he walks in", 1, 29, 29, 3, 3, false, 6},
      {"a boss is never searched for", 1, 30, 29, 0, 0, false, 2},
      {"a spotted target is not searched for", 1, 29, 29, 0, 0, true, 2},
      {"police go straight in", 1, 29, 18, 0, 0, false, 2},
      {"a civilian is not searched for", -1, 12, 29, 0, 0, false, 2},
      {"a lieutenant elsewhere is searched for", 1, 28, 29, 0, 0, false, 5},
      {"a lieutenant managing his hideout is not", 1, 28, 29, 0, 0, false, 2, true},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t a = w.add(c.attacker_subtype == 18 ? -1 : 0, c.attacker_subtype, c.attacker_x, c.attacker_y);
    const std::size_t t = w.add(c.target_gang, c.target_subtype, 3, 3);
    w.at(a).carried_item = 1;
    // Index 0 matches the attacker's gang, so it is his side that has seen the target.
    if (c.spotted) w.world.entities.set_seen_timer(w.at(t), 0, 5);
    if (c.manages_his_hideout) w.world.map->cell_at(3, 3)->manager_id = entity_id(t);
    w.bind();
    w.orders().combat_tables = some_tables();
    Order order = kill_order(t);
    // Starting in phase 1 lets a single call reach the decision.
    order.set_phase(1);
    ScriptedRng rng;
    w.orders().run_kill_person(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng);
    EXPECT_EQ(order.phase(), c.phase) << c.what;
  }
}

int kill_lines_body() {
  // The order of the two starts matters: from (0,0) he searches, from (3,3), the target's cell, he
  // walks in, and the test expects the log lines in that sequence.
  for (const std::uint16_t x : {std::uint16_t{0}, std::uint16_t{3}}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, x, x), t = w.add(1, 29, 3, 3);
    w.at(a).carried_item = 1;
    w.bind();
    w.orders().combat_tables = some_tables();
    Order order = kill_order(t);
    order.set_phase(1);
    ScriptedRng rng;
    w.orders().run_kill_person(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng);
  }
  return 0;
}
// The name must match the one passed to child_sim_log below, which picks the body to run.
const test::FreshChild kKillLines("kill_lines", &kill_lines_body);

TEST(KillPerson, SearchAndWalkInLines) {
  const std::string log = test::child_sim_log("kill_lines");
  const std::size_t search = log.find("[sim] kill: g0 #0 searches for tag-29 #2 (0x5DF4C0 phase 1)\n");
  const std::size_t walk_in = log.find("[sim] kill: g0 #0 walks in from #2's own cell (3,3) (0x5DF4C0 L123-L135)\n");
  ASSERT_NE(search, std::string::npos) << log;
  ASSERT_NE(walk_in, std::string::npos) << log;
  EXPECT_LT(search, walk_in);
  // The find returns the first "walks in" of the whole log. Had the searcher logged one, it would
  // lie before the start of the walk-in line.
  EXPECT_GT(log.find("walks in"), walk_in);  // the searcher logs no walk-in
}

TEST(KillSearch, AWalkShortOfAPlainBuildingEndsAPoliceHuntAGangHuntMarksTheBuilding) {
  for (const bool police : {true, false}) {
    OrderWorld w;
    const std::size_t a = w.add(police ? -1 : 0, police ? 18 : 29, 0, 0), t = w.add(1, 29, 12, 12);
    w.bind();
    w.orders().combat_tables = some_tables();
    OrderSlot& slot = w.slot(a);
    // These steps stage a walk that has already finished, so the search step can be called without
    // ticking the movement.
    w.world.movement.ensure_walker(a);
    w.world.movement.walk_to(a, 0, 1);
    MovementSystem::Walker* walker = w.world.movement.walker_of(a);
    w.world.movement.set_finished(*walker, true);
    walker->arrived = police ? 0 : 1;
    slot.walking = 1;
    slot.walk_goal_x = 2;  // a plain building
    slot.walk_goal_y = 2;
    Order order = kill_order(t);
    order.set_phase(5);
    ScriptedRng rng;
    const bool over =
        w.orders().kill_search_step(slot, w.at(a), order, w.at(t), w.world.movement, w.world.entities, rng);
    if (police) {
      EXPECT_TRUE(over);
      EXPECT_EQ(order.phase(), 4);
    } else {
      EXPECT_FALSE(over);
      EXPECT_EQ(order.phase(), 5);
      // The hunter belongs to gang 0, and bit 0 of the building's mask is the one set.
      EXPECT_NE(w.world.map->cell_at(2, 2)->known_mask & 1, 0);
      EXPECT_EQ(slot.wait_counter, 80);  // lingers at the next point
    }
  }
}

TEST(InformantTip, ScoresAboveSixteenGiveALeadAboveFortySevenThePlace) {
  struct Case {
    std::uint8_t skill;
    int tip;
  };
  // With the target's reserve at zero the skill alone decides, so the cases sit on both sides of
  // each limit: 16 gives nothing, 17 and 47 a lead, 48 the place.
  for (const Case c : {Case{16, 0}, Case{17, 1}, Case{47, 1}, Case{48, 2}}) {
    OrderWorld w;
    w.world.map->cell_at(2, 2)->business_row = 57;
    const std::size_t s = w.add(0, 29, 1, 2), t = w.add(1, 29, 2, 2), i = w.add(-1, 29, 2, 2);
    (void)i;
    w.at(s).stats[1] = c.skill;
    w.at(t).stats[0] = 0;  // no reserve
    w.bind();
    EXPECT_EQ(w.orders().informant_tip(w.at(s), 2, 2, w.at(t), w.world.entities), c.tip) << int(c.skill);
    EXPECT_EQ(w.orders().informant_tip(w.at(s), 3, 2, w.at(t), w.world.entities), 0);  // not an informant
  }
}

TEST(ShootTarget, EndsAtOnceOutOfRangeOrSight) {
  TestCity city(2, 1);
  city.streets(0, 0, 9, 0);
  OrderWorld w(city);
  // Both targets stand on the same street row; at 8 cells the order ends, at 7 he takes aim.
  const std::size_t s = w.add(0, 29, 0, 0), far = w.add(1, 29, 8, 0), near = w.add(1, 29, 7, 0);
  w.bind();
  w.orders().combat_tables = some_tables();
  ScriptedRng rng;
  Order at_far = kill_order(far, k::kShootTarget);
  EXPECT_TRUE(w.orders().run_shoot_target(w.slot(s), w.at(s), at_far, w.world.movement, w.world.entities, rng));
  EXPECT_EQ(w.at(s).body_state, 2);
  Order at_near = kill_order(near, k::kShootTarget);
  EXPECT_FALSE(w.orders().run_shoot_target(w.slot(s), w.at(s), at_near, w.world.movement, w.world.entities, rng));
  EXPECT_EQ(w.at(s).body_state, 6);
}

TEST(AssaultPlain, BlowsEveryTenTicksUntilOneLands) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0), t = w.add(1, 29, 1, 0);
  w.bind();
  OrderSystem& o = w.orders();
  Order order = kill_order(t, k::kAssault);
  ScriptedRng rng;
  // Without a hit table the first blow lands.
  EXPECT_TRUE(o.run_assault_plain(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng));
  EXPECT_EQ(w.world.gangs[1].hostility[0], 0x80 + 16);
  // With a table that never hits, blows keep coming every ten ticks.
  o.combat_tables = some_tables();
  // Clears the wait left by the blow that landed, so the next call strikes at once.
  w.slot(a).cooldown = 0;
  int calls = 0;
  for (; calls < 25; ++calls) {
    EXPECT_FALSE(o.run_assault_plain(w.slot(a), w.at(a), order, w.world.movement, w.world.entities, rng));
  }
  // In 25 calls the blows fall on calls 0, 10 and 20. The count also covers the earlier blow,
  // which drew nothing without a hit table.
  EXPECT_EQ(rng.draws(), 3u * 2u);  // three blows of two draws (a hood's Stealth is his evasion)
}

TEST(Ambush, WithoutAMarkedBlockItEndsWithOneItTravels) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  w.bind();
  ScriptedRng rng;
  Order none = OrderWorld::order(k::kAmbush);
  EXPECT_TRUE(w.orders().run_ambush(w.slot(a), w.at(a), none, w.world.movement, w.world.entities, rng));
  EXPECT_NE(none.flags & 1, 0);
  Order marked = OrderWorld::order(k::kAmbush, 10, 10);
  SeededCountingRng seeded(7);
  EXPECT_FALSE(w.orders().run_ambush(w.slot(a), w.at(a), marked, w.world.movement, w.world.entities, seeded));
  EXPECT_EQ(marked.phase(), 1);
  EXPECT_NE(w.slot(a).walking, 0);
  // Blocks are five cells wide, so 10 to 14 all divide to 2; the handler may replace the marked
  // corner with any of them.
  EXPECT_EQ(marked.target_x / 5, 2);  // a cell of the marked block
  EXPECT_EQ(marked.target_y / 5, 2);
}

}  // namespace
}  // namespace vyr::core
