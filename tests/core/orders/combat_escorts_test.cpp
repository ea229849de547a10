/*
 * Drives kidnap and arrest-escort orders step by step in small worlds. Apart from one kidnap that
 * is pushed and run to its end, the tests set the order's phase or the slot's escort stage by hand
 * and call the order system's method directly, so the effect of a single call on slot, order and
 * victim can be read at once. A true result means the order is over. People are added before bind,
 * and slots are used after it. The log lines of a banked arrest are checked through a child
 * process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

Order aimed(std::uint8_t kind, std::size_t target) {
  Order o = OrderWorld::order(kind);
  o.target_entity = entity_id(target);
  return o;
}

// A hit entry of 0 gives a threshold of 0, which not even a draw of 0 gets under, so no blow or
// shot lands although the tables are filled.
void enable_table_combat(OrderSystem& o) {
  o.combat_tables.hit.assign(7, std::vector<std::int32_t>(20, 0));
  o.combat_tables.damage.assign(7, std::vector<std::int32_t>(160, 0));
  o.character_types_loaded = 1;
  o.bout_transitions.assign(64, {BoutTransition{0, 4, 0, 0}});
}

TEST(Kidnap, AVictimInTheCaptorsOwnCellIsSeizedAtOnceANeighbourAfterTheWait) {
  for (const bool own_cell : {true, false}) {
    OrderWorld w;
    const std::size_t c = w.add(0, 29, 2, 2), v = w.add(-1, 12, own_cell ? 2 : 3, 2);
    w.bind();
    Order order = aimed(k::kKidnap, v);
    order.set_phase(1);
    ScriptedRng rng;
    int calls = 0;
    // The cap of 400 keeps a stalled phase from hanging the test; the expected counts then fail
    // instead.
    while (order.phase() == 1 && calls < 400) {
      ++calls;
      EXPECT_FALSE(w.orders().run_kidnap(w.slot(c), w.at(c), order, w.world.movement, w.world.entities, rng));
    }
    if (own_cell) {
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(order.phase(), 3);
      EXPECT_NE(w.at(v).captive_flag, 0);
      EXPECT_EQ(w.at(v).escort_id, entity_id(c));
      ASSERT_EQ(w.orders().captives.size(), 1u);
      EXPECT_EQ(w.orders().captives[0].captive, entity_id(v));
    } else {
      EXPECT_EQ(calls, 162);  // the wait is set, served, then he steps in
      // The wait ends in a step, not a seizure: he now stands in the victim's cell, the order is
      // back in phase 0 and the victim is still free, so taking him needs further calls.
      EXPECT_EQ(order.phase(), 0);
      EXPECT_EQ(w.at(c).x, 3);
      EXPECT_EQ(w.at(v).captive_flag, 0);
    }
  }
}

// Both passes share the same surroundings, a leader and three more men of gang 1, and vary only
// the victim's subtype. Unlike the neighbour of gang -1 in the test above, this victim is settled
// by a single call from the next cell.
TEST(Kidnap, ABossIsSeizedWithoutAStruggleAGuardedHoodIsLeftAlone) {
  for (const std::uint8_t subtype : {std::uint8_t{30}, std::uint8_t{29}}) {
    OrderWorld w;
    const std::size_t c = w.add(0, 29, 0, 0), v = w.add(1, 29, 1, 0), head = w.add(1, 28, 0, 5);
    w.at(v).subtype = subtype;
    w.at(v).crew_leader_id = entity_id(head);
    for (int i = 0; i < 3; ++i) {
      const std::size_t m = w.add(1, 29, 0, 10);
      w.at(m).crew_leader_id = entity_id(head);
    }
    w.bind();
    enable_table_combat(w.orders());
    Order order = aimed(k::kKidnap, v);
    order.set_phase(1);
    ScriptedRng rng;
    const bool over = w.orders().run_kidnap(w.slot(c), w.at(c), order, w.world.movement, w.world.entities, rng);
    if (subtype == 30) {
      EXPECT_FALSE(over);
      EXPECT_EQ(order.phase(), 3);
      EXPECT_NE(w.at(v).captive_flag, 0);
    } else {
      EXPECT_TRUE(over);  // the odds are against him: abandoned
      EXPECT_EQ(order.phase(), 7);
      EXPECT_EQ(w.at(v).captive_flag, 0);
      EXPECT_GT(w.world.gangs[1].hostility[0], 0x80);  // the victim's gang resents it all the same
    }
  }
}

TEST(Kidnap, WithoutADestinationTheCaptiveIsLedHomeAndDeliveredThere) {
  OrderWorld w;
  const std::size_t c = w.add(0, 29, 0, 0), v = w.add(-1, 12, 0, 0), other = w.add(-1, 12, 5, 0);
  w.bind();
  w.slot(c).home_x = 10;
  w.slot(c).home_y = 0;
  Order order = aimed(k::kKidnap, v);
  w.orders().push_order(c, order);
  // This decoy for the same captor goes in before the run, so it sits ahead of the record the
  // seizure appends; a search by holder alone would stop here and mark the wrong captive as
  // delivered.
  w.orders().captives.emplace_back();
  w.orders().captives.back().holder = entity_id(c);
  w.orders().captives.back().captive = entity_id(other);
  w.run(c);
  EXPECT_FALSE(w.slot(c).current);
  EXPECT_EQ(w.at(c).x, 10);
  EXPECT_EQ(w.at(v).x, 10);
  EXPECT_NE(w.at(v).captive_flag, 0);
  ASSERT_EQ(w.orders().captives.size(), 2u);
  // Only the matching record is done; the other record of the captor stays
  // pending.
  EXPECT_EQ(w.orders().captives[0].at_base, 0);
  EXPECT_EQ(w.orders().captives[1].captive, entity_id(v));
  EXPECT_EQ(w.orders().captives[1].at_base, 1);
}

TEST(ArrestEscort, TheArresteeWalksBesideTheOfficer) {
  for (const std::uint8_t sub_x : {std::uint8_t{40}, std::uint8_t{41}}) {
    OrderWorld w;
    const std::size_t o = w.add(-1, 18, 0, 0), a = w.add(0, 29, 0, 1);
    w.at(o).sub_x = sub_x;
    w.bind();
    Order order = aimed(k::kArrestEscort, a);
    ScriptedRng rng;
    w.orders().run_arrest_escort(w.slot(o), w.at(o), order, w.world.movement, w.world.entities, rng);
    EXPECT_EQ(w.slot(o).escort_stage, 1);  // seized from the next cell
    EXPECT_EQ(w.at(a).escort_id, entity_id(o));
    w.orders().run_arrest_escort(w.slot(o), w.at(o), order, w.world.movement, w.world.entities, rng);
    // He is set 24 sub-units to one side of the officer, in a cell that runs from 0 to 95: from 40
    // he goes up to 64, from 41 down to 17. He also moves into the officer's cell, hence y = 0.
    EXPECT_EQ(w.at(a).sub_x, sub_x == 40 ? 64 : 17);
    EXPECT_EQ(w.at(a).y, 0);
  }
}

// Returns 1 on any mismatch and 0 otherwise. The failed walks go first, which fixes the order of
// the two log lines compared below.
int escort_lines_body() {
  for (const bool arrive : {false, true}) {
    OrderWorld w;
    const std::size_t o = w.add(-1, 18, 0, 0), a = w.add(0, 29, 0, 0);
    w.bind();
    w.slot(o).home_x = 10;
    w.slot(o).home_y = 0;
    w.slot(o).escort_stage = 1;
    w.at(a).captive_flag = 1;
    w.world.entities.set_escort_id(w.at(a), entity_id(o));
    Order order = aimed(k::kArrestEscort, a);
    ScriptedRng rng;
    int walks = 0;
    bool over = false;
    while (!over && walks < 20) {
      // Nothing ticks movement here, so each round fakes the end of a walk: the walker has to
      // exist before walker_of is dereferenced, and finished with arrived 0 stands for a walk that
      // fell short.
      w.world.movement.ensure_walker(o);
      w.world.movement.walk_to(o, 10, 0);
      MovementSystem::Walker* walker = w.world.movement.walker_of(o);
      w.world.movement.set_finished(*walker, true);
      walker->arrived = arrive ? 1 : 0;
      w.slot(o).walking = 1;
      ++walks;
      over = w.orders().run_arrest_escort(w.slot(o), w.at(o), order, w.world.movement, w.world.entities, rng);
    }
    if (walks != (arrive ? 1 : 8) || w.at(a).held == 0 || w.at(a).escort_id != 0 || w.world.week_stats.arrests != 1 ||
        w.world.inbox.notices.empty() || w.world.inbox.notices.back().kind != 6) {
      return 1;
    }
  }
  return 0;
}
const test::FreshChild kEscortLines("escort_lines", &escort_lines_body);

TEST(ArrestEscort, EightFailedWalksBankTheArrestOnTheSpotAnArrivalAtTheStation) {
  EXPECT_EQ(test::child_sim_log("escort_lines"),
            "[sim] arrest: tag-29 of gang 0 in custody (on the spot)\n"
            "[sim] arrest: tag-29 of gang 0 banked at the station\n");
}

TEST(ArrestEscort, ATeamArrestTakesTheCrewToTheFbi) {
  OrderWorld w;
  const std::size_t o = w.add(-1, 19, 0, 0), l = w.add(0, 28, 0, 0), m = w.add(0, 29, 0, 1);
  w.at(l).followers = {entity_id(m)};
  w.bind();
  Order order = aimed(k::kArrestEscort, l);
  order.flags = 0x40;
  w.slot(o).escort_stage = 1;
  EXPECT_TRUE(w.orders().bank_arrest(w.slot(o), order, w.at(l), w.world.movement, w.world.entities, true));
  // The comparison is exact, so followers must be booked before their leader. The follower is
  // jailed from the next cell without a seizure of his own, and only the leader enters the week's
  // arrests.
  EXPECT_EQ(w.world.justice.fbi_prisoners, (std::vector<std::uint32_t>{entity_id(m), entity_id(l)}));
  EXPECT_NE(w.at(m).held, 0);
  EXPECT_NE(w.at(m).captive_flag, 0);
  EXPECT_NE(w.at(l).held, 0);
  EXPECT_EQ(w.slot(o).escort_stage, 0);
  EXPECT_EQ(w.world.justice.week_arrests, (std::vector<WeekArrest>{{entity_id(l), 0}}));  // no F.B.I. case
}

TEST(ArrestEscort, AGoneOrJailedArresteeEndsTheOrder) {
  OrderWorld w;
  const std::size_t o = w.add(-1, 18, 0, 0), a = w.add(0, 29, 0, 3);
  w.bind();
  ScriptedRng rng;
  Order none = OrderWorld::order(k::kArrestEscort);
  EXPECT_TRUE(w.orders().run_arrest_escort(w.slot(o), w.at(o), none, w.world.movement, w.world.entities, rng));
  Order order = aimed(k::kArrestEscort, a);
  EXPECT_FALSE(w.orders().run_arrest_escort(w.slot(o), w.at(o), order, w.world.movement, w.world.entities, rng));
  EXPECT_NE(w.slot(o).walking, 0);  // on his way to the arrestee
  // The jailing comes while the officer is already under way, so the arrestee's state has to be
  // checked on later calls too, not just when the order starts.
  w.at(a).held = 1;
  EXPECT_TRUE(w.orders().run_arrest_escort(w.slot(o), w.at(o), order, w.world.movement, w.world.entities, rng));
}

}  // namespace
}  // namespace vyr::core
