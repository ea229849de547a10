#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/orders/combat_geometry.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;

TEST(CombatGeometry, CompassComponentsAndAngles) {
  struct Comp { std::uint8_t a; int dx, dy; };
  for (const Comp& c : {Comp{0, 0, -96}, Comp{64, 96, 0}, Comp{128, 0, 96}, Comp{192, -96, 0}, Comp{32, 67, -67}}) {
    EXPECT_EQ(compass_dx(c.a, 96), c.dx) << int(c.a);
    EXPECT_EQ(compass_dy(c.a, 96), c.dy) << int(c.a);
  }
  EXPECT_EQ(compass_dx(64, -96), -96);  // negative lengths shift toward negative infinity
  struct Ang { int dx, dy; std::uint8_t a; };
  for (const Ang& c : {Ang{0, 0, 0}, Ang{5, -5, 32}, Ang{-3, 0, 192}, Ang{10, -1, 59}, Ang{-10, 3, 181},
                       Ang{0, 7, 128}, Ang{4, 4, 96}, Ang{-2, -2, 224}}) {
    EXPECT_EQ(fixed_angle(c.dx, c.dy), c.a) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(kSineTable[32], 46341);
  EXPECT_EQ(kSineTable[64], 65536);
}

TEST(CombatGeometry, DistanceInWholeCells) {
  EXPECT_EQ(cell_distance(0, 0, 48, 48, 3, 4, 48, 48), 5);
  EXPECT_EQ(cell_distance(0, 0, 0, 0, 0, 0, 95, 95), 1);  // 134 sub-units
  EXPECT_EQ(cell_distance(2, 0, 0, 0, 1, 0, 1, 0), 0);    // 95 sub-units
}

TEST(CombatGeometry, SightUsesEachEndsOwnSubPosition) {
  const CellMap m = TestCity::grid(2, 2).map();
  // Across the corner of (0, 0): the diagonal meets it only for these
  // sub-positions; otherwise it runs through the building at (1, 1).
  EXPECT_TRUE(line_of_sight(m, 1, 0, 0, 95, 0, 1, 95, 0));
  EXPECT_FALSE(line_of_sight(m, 1, 0, 95, 95, 0, 1, 95, 95));
  EXPECT_FALSE(line_of_sight(m, 1, 1, 48, 48, 0, 0, 48, 48));  // from a building cell
}

TEST(CombatGeometry, SightIsBlockedByOneBuildingCellAnywhereAlongALongLine) {
  // Long straight and shallow lines cross many cells per step of the minor
  // axis; a single building cell on the way, in either direction along
  // either axis, must still stop the sight.
  test::TestCity city(4, 4);
  city.building(9, 3).building(3, 12);
  const CellMap m = city.map();
  struct Line { int x1, y1, sx1, sy1, x2, y2, sx2, sy2; bool sight; };
  for (const Line& l : {Line{2, 3, 48, 48, 15, 3, 48, 48, false}, Line{15, 3, 48, 48, 2, 3, 48, 48, false},
                        Line{2, 3, 48, 48, 8, 3, 95, 48, true}, Line{10, 3, 0, 48, 19, 3, 95, 48, true},
                        Line{3, 2, 48, 48, 3, 18, 48, 48, false}, Line{3, 18, 48, 48, 3, 2, 48, 48, false},
                        Line{3, 0, 48, 48, 3, 11, 48, 95, true}, Line{0, 5, 0, 48, 19, 5, 95, 48, true},
                        Line{2, 2, 48, 0, 16, 4, 48, 95, false}, Line{2, 6, 48, 0, 16, 8, 48, 95, true},
                        Line{8, 3, 95, 48, 10, 3, 0, 48, false}}) {
    EXPECT_EQ(line_of_sight(m, l.x1, l.y1, l.sx1, l.sy1, l.x2, l.y2, l.sx2, l.sy2), l.sight)
        << l.x1 << "," << l.y1 << " -> " << l.x2 << "," << l.y2;
  }
}

TEST(CombatGeometry, WeaponRowsAndRolls) {
  CombatTables t;
  t.hit.assign(7, std::vector<std::int32_t>(12, 10));
  t.damage.assign(7, std::vector<std::int32_t>(96, 3));
  for (int kind : {6, 7, 8, 0, 12}) {
    ScriptedRng rng;
    EXPECT_FALSE(shot_roll(t, 1000, 1, kind, 1, rng)) << kind;
    EXPECT_EQ(weapon_row(kind), -1);
  }
  // threshold = (80 + r1 % 40) * 10 * 1 / (max(divisor, 1) * 100) = 8 here,
  // and a divisor of 0 counts as 1.
  for (int divisor : {0, 1}) {
    ScriptedRng hit({40, 6}), miss({40, 7});
    EXPECT_TRUE(hit_roll(t, 1, divisor, 0, 0, hit));
    EXPECT_FALSE(hit_roll(t, 1, divisor, 0, 0, miss));
  }
  t.hit[4][0] = 0;
  ScriptedRng blow({0, 0});
  EXPECT_FALSE(hit_roll(t, 1000, 1, 0, 0, blow));  // kind 0 reads row 4
  // Draw counts: a miss two, a kill test three (damage 3 kills, 2 does not).
  ScriptedRng missed({0, 99});
  EXPECT_FALSE(shot_roll(t, 1, 1, 1, 2, missed));
  EXPECT_EQ(missed.draws(), 2u);
  ScriptedRng killed({0, 0, 5});
  EXPECT_TRUE(shot_roll(t, 1000, 1, 1, 2, killed));
  EXPECT_EQ(killed.draws(), 3u);
  t.damage[weapon_row(1)][2 * 8 + 5] = 2;
  ScriptedRng wounded({0, 0, 5});
  EXPECT_FALSE(shot_roll(t, 1000, 1, 1, 2, wounded));
  EXPECT_EQ(weapon_row(11), 6);
  EXPECT_EQ(weapon_row(3), 1);
}

TEST(CombatGeometry, MissMarkClampsAroundTheTarget) {
  Entity target;
  target.x = 7;
  target.y = 9;
  target.sub_x = 10;
  target.sub_y = 90;
  ScriptedRng rng({5, 3, 47});
  const MissMark m = miss_mark(target, rng);
  EXPECT_EQ(rng.draws(), 3u);
  EXPECT_EQ(m.x, 7);
  EXPECT_EQ(m.y, 9);
  EXPECT_EQ(m.variant, 2);
  EXPECT_EQ(m.sub_x, 0);   // 10 - 24 + 3 clamped
  EXPECT_EQ(m.sub_y, 95);  // 90 - 24 + 47 clamped
  EXPECT_EQ(m.lifetime, 32);
}

TEST(CombatGeometry, FarCheck) {
  Entity a, b;
  a.x = 10;
  b.x = 0;
  b.sub_x = 0;
  a.sub_x = 0;
  EXPECT_FALSE(a.beyond_ten_cells(b));  // exactly 960
  a.sub_x = 1;
  EXPECT_TRUE(a.beyond_ten_cells(b));
}

TEST(CombatBody, FallTurnsIntoTheDeadPoseAndFinishes) {
  OrderWorld w(TestCity::grid(2, 2));
  const std::size_t p = w.add(0, 29, 0, 2);
  w.bind();
  Entity& e = w.at(p);
  e.threat_id = 5;
  ScriptedRng rng({1, 0, 3});  // no turn, unused draw, fall 26
  ASSERT_TRUE(e.fall_dead(&*w.world.map, 1, 0, rng, false, nullptr));
  EXPECT_EQ(rng.draws(), 3u);
  EXPECT_EQ(e.alive, 0);
  EXPECT_EQ(e.threat_id, 0u);
  EXPECT_EQ(e.falling, 1);
  EXPECT_EQ(e.fall_dx, 1);
  EXPECT_EQ(e.fall_dy, 0);
  EXPECT_EQ(e.body_state, 26);
  EXPECT_EQ(e.facing, 5);
  EXPECT_FALSE(e.fall_dead(&*w.world.map, 1, 0, rng, false, nullptr));  // already dead
  w.world.entities.refresh_hot(e);  // as the callers in the tick do

  // Without animation entries a fall shows 10 frames and the dead pose 9.
  std::vector<EntityStore::FinishedFall> out;
  int ticks_to_pose = 0, ticks_to_end = 0;
  for (int t = 1; t <= 40 && e.falling != 0; ++t) {
    w.world.entities.advance_falls(1, out, w.world.movement, &*w.world.map);
    if (ticks_to_pose == 0 && e.body_state == 13) ticks_to_pose = t;
    if (e.falling == 0) ticks_to_end = t;
  }
  EXPECT_EQ(ticks_to_pose, 9);
  EXPECT_EQ(ticks_to_end, 17);
  EXPECT_EQ(e.facing, 4);  // fall 26 lies on an even facing
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].index, p);
  EXPECT_FALSE(out[0].quiet);
}

TEST(CombatBody, KerbTurnsAFall) {
  TestCity city = TestCity::grid(2, 2);
  city.street(0, 2, 0);  // kerb on the -x side
  OrderWorld w(city);
  const std::size_t p = w.add(0, 29, 0, 2);
  w.bind();
  ScriptedRng rng({1, 1, 0, 0});  // push -x, no turn, kerb draw odd, unused, pick
  ASSERT_TRUE(w.at(p).fall_dead(&*w.world.map, -1, 0, rng, false, nullptr));
  EXPECT_EQ(w.at(p).fall_dx, 1);
  EXPECT_EQ(rng.draws(), 4u);
}

TEST(CombatBody, CatchingFireAndTheBurningRun) {
  OrderWorld w(TestCity::grid(2, 2));
  const std::size_t p = w.add(0, 29, 0, 2);  // column 0 is street, (1, 2) a building
  w.bind();
  Entity& e = w.at(p);
  FireContext ctx{&*w.world.map, &w.world.movement, &w.world.pavement, false};
  ScriptedRng rng({2, 1, 0, 0});  // direction (+1, 0), timer 0, unused
  ASSERT_TRUE(e.set_on_fire(ctx, rng));
  EXPECT_EQ(rng.draws(), 4u);
  EXPECT_EQ(e.alive, 0);
  EXPECT_EQ(e.burning, 1);
  EXPECT_EQ(e.burn_timer, 0);
  EXPECT_EQ(e.character_kind, 12);
  EXPECT_EQ(e.sprite_action, 14);
  EXPECT_FALSE(e.set_on_fire(ctx, rng));  // no longer alive
  w.world.entities.refresh_hot(e);  // as the fire's caller does
  // Running east by 4 sub-units a tick: the building next door stops him.
  std::vector<std::uint64_t> out;
  int ticks = 0;
  while (out.empty() && ticks < 40) {
    w.world.entities.advance_burning(&*w.world.map, 1, out, w.world.movement);
    ++ticks;
  }
  EXPECT_EQ(ticks, 12);  // 48 + 12 * 4 = 96 crosses into (1, 2)
  EXPECT_EQ(e.x, 0);
  // A timer at 100 ends the run.
  e.x = 0;
  e.sub_x = 10;
  e.burn_dx = 0;
  e.burn_dy = 1;
  e.burn_timer = 99;
  out.clear();
  w.world.entities.advance_burning(&*w.world.map, 1, out, w.world.movement);  // 100
  EXPECT_TRUE(out.empty());
  w.world.entities.advance_burning(&*w.world.map, 1, out, w.world.movement);
  EXPECT_EQ(out.size(), 1u);
}

TEST(CombatBody, AnInstantFireDeathIsRecorded) {
  OrderWorld w(TestCity::grid(2, 2));
  const std::size_t p = w.add(0, 29, 0, 2);
  w.bind();
  FireContext ctx{&*w.world.map, &w.world.movement, &w.world.pavement, true};
  ScriptedRng rng;
  bool instant = false;
  ASSERT_TRUE(w.at(p).set_on_fire(ctx, rng, &instant));
  EXPECT_TRUE(instant);
  EXPECT_EQ(rng.draws(), 0u);
  const std::size_t before = w.orders().deaths.size();
  EXPECT_TRUE(w.orders().kill_person(p, w.world.entities, &rng, 0, 0, nullptr, nullptr, false));
  EXPECT_EQ(w.orders().deaths.size(), before + 1);
  // Without the out flag he lies dead at once.
  const std::size_t q = w.add(0, 29, 0, 3);
  w.bind();
  ASSERT_TRUE(w.at(q).set_on_fire(ctx, rng));
  EXPECT_EQ(w.at(q).burning, 0);
  EXPECT_EQ(w.at(q).body_state, 13);
}

}  // namespace
}  // namespace vyr::core
