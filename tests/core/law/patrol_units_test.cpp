/*
 * Checks how the patrol system builds circuits from gang headquarters, keeps its number of units
 * up and moves them along. A shared fixture lays out a small world, and its helper runs one weekly
 * upkeep pass and passes back how many units that pass made. The tests either feed a scripted draw
 * to the waypoint step, run upkeep over successive weeks, or set a unit's state by hand and tick
 * it.
 */
#include <gtest/gtest.h>

#include "core/law/police.h"
#include "core/world/world.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

struct PatrolWorld {
  World w;
  PatrolWorld() {
    test::install_map(w, test::blank_map(6, 6));
    w.gangs = {test::gang_at(2, 2, 1), test::gang_at(12, 2), test::gang_at(22, 2)};
    // With gang 2 out of play, only the link cells at x 3 and 13 can become waypoints.
    w.gangs[2].active = 0;
    // Each headquarters holds premises linked to the building beside it.
    for (std::size_t g = 0; g < w.gangs.size(); ++g) {
      Cell& hq = *w.city_map()->cell_at(static_cast<std::uint32_t>(w.gangs[g].hq_x), 2);
      hq.has_premises = 1;
      hq.premises.link_x = static_cast<std::uint16_t>(hq.x + 1);
      hq.premises.link_y = 3;
    }
    w.reanchor_systems();
  }
  int keep(std::uint32_t week) { return w.patrol.keep_units(w.entities, w.gangs, w.city_map(), w.rng.get(), week); }
};

TEST(PatrolUnits, WaypointsFollowTheDrawnPermutation) {
  PatrolWorld t;
  // Entry 5 of the permutations is (0, 3, 2, 1); entry 29 repeats it.
  for (const std::uint32_t draw : {5u, 29u}) {
    ScriptedRng rng({draw});
    PatrolSystem::Unit u;
    t.w.patrol.fill_waypoints(u, t.w.gangs, t.w.city_map(), rng);
    EXPECT_EQ(u.points[0].x, 3);   // gang 0's link cell
    // The permutation swaps 1 and 3, so gang 1 fills the last point, and the point left for gang 3
    // stays at -1, the mark of an unset waypoint.
    EXPECT_EQ(u.points[3].x, 13);  // gang 1's
    EXPECT_EQ(u.points[2].x, -1);  // gang 2 is out of play
    EXPECT_EQ(u.points[1].x, -1);  // there is no gang 3
    EXPECT_EQ(u.points[0].sub_x, 48);
  }
}

TEST(PatrolUnits, SpawnedUnitsTakeTheLowestFreeSlots) {
  PatrolWorld t;
  EXPECT_EQ(t.keep(0), 3);
  // A second pass in the same week adds nobody, since all three units still live.
  EXPECT_EQ(t.keep(0), 0);
  ASSERT_EQ(t.w.patrol.units.size(), 3u);
  for (std::uint32_t s = 0; s < 3; ++s) {
    const PatrolSystem::Unit& u = t.w.patrol.units[s];
    const Entity& p = t.w.entities.entities[u.entity];
    EXPECT_EQ(u.slot, s);
    EXPECT_GE(u.spare_a, 1);
    EXPECT_LE(u.spare_a, 3);
    EXPECT_EQ(p.subtype, 36);
    EXPECT_EQ(p.entity_class, 254);
    EXPECT_EQ(p.gang, -1);
    EXPECT_EQ(p.like[2], 64);
    EXPECT_EQ(p.home_x, p.x);
    EXPECT_TRUE(p.x == 3 || p.x == 13) << "on the first set waypoint";
  }
  EXPECT_EQ(t.w.entities.entities[t.w.patrol.units[1].entity].fear[1], 96);
}

TEST(PatrolUnits, TwoUnitsLostInAWeekReturnTwoAndFourWeeksLater) {
  PatrolWorld t;
  t.keep(0);
  for (std::size_t k : {0u, 2u}) t.w.entities.set_alive(t.w.entities.entities[t.w.patrol.units[k].entity], 0);
  std::vector<int> made;
  // Index 0 holds week 1, so the ones at indexes 2 and 4 are weeks 3 and 5. Replacements go to the
  // end of the list as units 3 and 4, while the dead units keep their entries.
  for (std::uint32_t week = 1; week <= 7; ++week) made.push_back(t.keep(week));
  // Week 1 counts the loss; the first returns two weeks later, the second
  // two weeks after that.
  EXPECT_EQ(made, (std::vector<int>{0, 0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(t.w.patrol.live_units(t.w.entities), 3);
  EXPECT_EQ(t.w.patrol.units[3].slot, 0u) << "the lowest slot no live unit holds";
  EXPECT_EQ(t.w.patrol.units[4].slot, 2u);
}

TEST(PatrolUnits, AUnitWithAnOrderKeepsOffItsCircuit) {
  PatrolWorld t;
  t.keep(0);
  t.w.attach_new_persons(0);
  PatrolSystem::Unit& u = t.w.patrol.units[0];
  u.state = 2;
  u.pause = 5;
  Order stand;
  t.w.orders.push_order(u.entity, stand);
  t.w.patrol.tick(t.w.entities, t.w.movement, t.w.pavement, t.w.orders, t.w.rng.get(), 4);
  // The order freezes the pause as well as the walking.
  EXPECT_EQ(u.pause, 5);
  t.w.orders.clear_orders(u.entity);
  t.w.patrol.tick(t.w.entities, t.w.movement, t.w.pavement, t.w.orders, t.w.rng.get(), 4);
  // With the order cleared, the tick's 4 comes off the pause: 5 - 4 = 1, so he still waits. The
  // next 4 uses up the rest.
  EXPECT_EQ(u.pause, 1);
  EXPECT_EQ(u.state, 2);
  const std::uint16_t cursor = u.cursor;
  t.w.patrol.tick(t.w.entities, t.w.movement, t.w.pavement, t.w.orders, t.w.rng.get(), 4);
  EXPECT_NE(u.cursor, cursor) << "the pause over, he moves on to the next set waypoint";
  // Unset points are passed over when the cursor advances.
  EXPECT_GE(u.points[u.cursor].x, 0);
}

}  // namespace
}  // namespace vyr::core
