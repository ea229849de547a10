#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
using test::open_city;

TEST(ShootStep, TurnsTheShorterWayInSixteenFacings) {
  OrderWorld w(open_city());
  const std::size_t s = w.add(0, 29, 2, 2);
  const std::size_t t = w.add(1, 29, 2, 2);
  w.bind();
  // Find a spot the shooter must face as 12 of 16.
  bool found = false;
  for (int y = 0; y < 10 && !found; ++y) {
    for (int x = 0; x < 10 && !found; ++x) {
      std::uint8_t f = 0, o = 0;
      facing_from_vector((x - 2) * 96, (y - 2) * 96, 16, f, o);
      if (f == 12 && std::max(std::abs(x - 2), std::abs(y - 2)) <= 5) {
        w.at(t).x = static_cast<std::uint16_t>(x);
        w.at(t).y = static_cast<std::uint16_t>(y);
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  Entity& shooter = w.at(s);
  shooter.body_state = 8;
  shooter.sprite_action = 63;  // an aiming set of sixteen facings
  shooter.facing = 1;
  ScriptedRng rng;
  std::vector<int> facings;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.orders().shoot_step(w.slot(s), shooter, w.at(t), entity_id(t), w.world.movement, w.world.entities, rng),
              0);
    facings.push_back(shooter.facing);
  }
  EXPECT_EQ(facings, (std::vector<int>{0, 15, 14, 13, 12}));
  EXPECT_EQ(shooter.body_state, 8);
  w.orders().shoot_step(w.slot(s), shooter, w.at(t), entity_id(t), w.world.movement, w.world.entities, rng);
  EXPECT_EQ(shooter.body_state, 7);  // on target: firing
  EXPECT_EQ(rng.draws(), 0u);
  EXPECT_NE(w.slot(s).frozen, 0);
  EXPECT_TRUE(w.world.movement.is_frozen(s));
}

TEST(ShootStep, DrawsWithTheBuiltInSpritesAndStandsDownOutOfRange) {
  OrderWorld w(open_city());
  const std::size_t s = w.add(0, 29, 2, 2);
  const std::size_t t = w.add(1, 29, 5, 2);  // three cells: beyond a pistol-less reach of 1
  w.bind();
  OrderSystem& o = w.orders();
  Entity& shooter = w.at(s);
  ScriptedRng rng;
  auto step = [&]() { return o.shoot_step(w.slot(s), shooter, w.at(t), entity_id(t), w.world.movement, w.world.entities, rng); };

  // Standing with a free hand: the draw starts.
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(shooter.body_state, 6);
  EXPECT_EQ(shooter.character_kind, 9);
  EXPECT_EQ(shooter.sprite_action, 67);
  // The draw of set 9 lasts two frames, then he aims.
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(shooter.body_state, 6);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(shooter.body_state, 8);
  EXPECT_EQ(shooter.sprite_action, 65);

  // The shot goes off (the empty tables miss) and the target is out of reach.
  shooter.body_state = 7;
  shooter.sprite_action = 68;
  shooter.frame_timer = 15;
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(shooter.body_state, 1);
  EXPECT_EQ(w.slot(s).cooldown, 10);
  EXPECT_EQ(w.slot(s).frozen, 0);
  EXPECT_FALSE(w.world.movement.is_frozen(s));
  EXPECT_EQ(o.shot_records.size(), 1u);
  // Ten ticks of cooldown before the next draw.
  int waited = 0;
  while (step() == 1 && waited < 20) ++waited;
  EXPECT_EQ(waited, 9);
  EXPECT_EQ(shooter.body_state, 8);  // the gun is out already: straight to aiming
}

TEST(ShootStep, CannotFireOutOfSightOrBeyondSevenCells) {
  TestCity city(2, 2);
  city.streets(0, 0, 9, 0).streets(0, 2, 9, 2).street(0, 1);
  for (int x = 1; x <= 8; ++x) city.building(x, 1);
  OrderWorld w(city);
  const std::size_t s = w.add(0, 29, 0, 0);
  const std::size_t far = w.add(1, 29, 8, 0);
  const std::size_t hidden = w.add(1, 29, 4, 2);
  w.bind();
  ScriptedRng rng;
  for (std::size_t t : {far, hidden}) {
    w.slot(s).cooldown = 5;
    EXPECT_EQ(w.orders().shoot_step(w.slot(s), w.at(s), w.at(t), entity_id(t), w.world.movement, w.world.entities, rng),
              1);
    EXPECT_EQ(w.slot(s).cooldown, 0);  // the cooldown is dropped
    EXPECT_EQ(w.at(s).body_state, 2);
  }
}

TEST(WeaponAction, SetsTheStateFacingAndSet) {
  struct Case {
    std::uint8_t subtype;
    int kind, code, weapon;
    std::uint8_t facing;
    int state, facing_after, set_after, cooldown;
  };
  const Case cases[] = {
      {29, 4, 2, 9, 5, 8, 10, 9, 0},   // aim at once: sixteen facings
      {29, 4, 1, 1, 5, 6, 5, 1, 0},    // draw
      {29, 4, 3, 2, 3, 7, 3, 2, 0},    // fire
      {29, 4, 4, 3, 12, 1, 6, 0, 10},  // stand down keeps the set
      {29, 3, 5, 3, 12, 10, 6, 3, 0},  // put away, halved first
      {17, 4, 1, 2, 5, 6, 5, 0, 0},    // a police officer keeps his set
      {29, 4, 9, 3, 5, 2, 5, 0, 0},    // an unknown code changes nothing
  };
  for (const Case& c : cases) {
    OrderWorld w(open_city());
    const std::size_t p = w.add(0, c.subtype, 2, 2);
    w.bind();
    Entity& e = w.at(p);
    e.facing = c.facing;
    e.character_kind = 0;
    const std::uint8_t f = w.orders().start_weapon_action(w.slot(p), e, c.kind, c.code, c.weapon, w.world.movement);
    EXPECT_EQ(e.body_state, c.state) << c.code;
    EXPECT_EQ(f, c.facing_after) << c.code;
    EXPECT_EQ(e.facing, c.facing_after) << c.code;
    EXPECT_EQ(e.character_kind, c.set_after) << c.code;
    EXPECT_EQ(w.slot(p).cooldown, c.cooldown) << c.code;
  }
}

TEST(CombatWeapon, ClassAndTravel) {
  OrderWorld w(open_city());
  const std::size_t cop = w.add(-1, 18, 0, 0), fbi = w.add(-1, 19, 0, 0), hood = w.add(0, 29, 1, 1),
                    hired = w.add(-1, 16, 2, 2), walker = w.add(-1, 16, 3, 3);
  w.at(cop).ability_bytes = 2u << 24;
  w.at(fbi).ability_bytes = 5u << 24;
  w.at(hired).entity_class = 255;
  w.bind();
  OrderSystem& o = w.orders();
  EXPECT_EQ(o.combat_weapon_class(w.at(cop)), 2);
  EXPECT_EQ(o.combat_weapon_class(w.at(fbi)), 9);
  EXPECT_EQ(o.combat_weapon_class(w.at(hood)), 9);
  EXPECT_EQ(o.combat_weapon_class(w.at(hired)), 9);
  EXPECT_EQ(o.combat_weapon_class(w.at(walker)), 0);

  EXPECT_EQ(o.travel_to(w.slot(walker), 8, 8, w.world.movement, w.world.entities), 1);
  EXPECT_FALSE(w.world.movement.walk_finished(walker));

  // A journey under way carries him on; one not yet boarded is dropped
  // for the new cell and he walks.
  DrivingSystem::Journey riding;
  riding.person = entity_id(hired);
  riding.dest_x = riding.dest_y = 5;
  riding.stage = 2;
  w.world.driving.journeys.push_back(riding);
  EXPECT_EQ(o.travel_to(w.slot(hired), 8, 8, w.world.movement, w.world.entities), 0);
  EXPECT_EQ(w.world.driving.journeys.size(), 1u);
  w.world.driving.journeys.front().stage = 0;
  EXPECT_EQ(o.travel_to(w.slot(hired), 8, 8, w.world.movement, w.world.entities), 1);
  EXPECT_TRUE(w.world.driving.journeys.empty());
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

// The walk step treats a journey like travel does: one under way carries the
// person on and the step waits; one not yet boarded is dropped for the new
// goal and he sets off on foot.
TEST(OrderWalkStep, RidesOnOnlyWhenTheJourneyCannotBeRecalled) {
  OrderWorld w(open_city());
  const std::size_t p = w.add(0, 29, 2, 2);
  w.bind();
  OrderSystem& o = w.orders();
  DrivingSystem::Journey riding;
  riding.person = entity_id(p);
  riding.dest_x = riding.dest_y = 5;
  riding.stage = 2;
  w.world.driving.journeys.push_back(riding);
  EXPECT_FALSE(o.walk_step(w.slot(p), w.at(p), 8, 8, w.world.movement, w.world.entities, false));
  EXPECT_EQ(w.world.driving.journeys.size(), 1u);
  EXPECT_EQ(w.slot(p).walking, 0);

  w.world.driving.journeys.front().stage = 0;
  EXPECT_FALSE(o.walk_step(w.slot(p), w.at(p), 8, 8, w.world.movement, w.world.entities, false));
  EXPECT_TRUE(w.world.driving.journeys.empty());
  EXPECT_NE(w.slot(p).walking, 0);
}

}  // namespace
}  // namespace vyr::core
