/*
 * Runs the orders against a business (25 bombs, 28 torches, 21 raids, 27 smashes up) one step at a
 * time, without ticking the world. Each test places its people, calls bind, and only then uses the
 * order system or a slot; phase and wait counter are set by hand to enter an order midway. An
 * attack is rolled against whoever stands on the target, leaves a record in world.fire and raises
 * the owner's hostility. The attackers are of gang 0 and the owner is gang 1, so hostility[0] of
 * gang 1 is the value to watch.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/orders/fire_list.h"
#include "core/orders/order_system.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;

// Indices into an entity's stats. The attacker rolls with Explosives or Arson, a hood defends with
// Stealth.
constexpr std::size_t kStealth = 0, kBusiness = 3, kArson = 5, kExplosives = 8;

// A business building of gang `owner` (held without a manager) on the
// block's centre cell (6, 6) of the grid city.
Cell& shop(OrderWorld& w, std::int8_t owner, std::uint16_t x = 6, std::uint16_t y = 6) {
  Cell& c = *w.world.map->cell_at(x, y);
  c.kind = 3;
  c.site_class = 4;
  // No anchor means the cell is its own master; the other cells of a larger building hold the
  // master's coordinates here, as the raid test sets up.
  c.anchor_x = 0xFFFF;
  c.anchor_y = 0xFFFF;
  c.owner_gang = owner;
  c.business_row = 3;
  return c;
}

TEST(BusinessAttacks, TheRollAgainstTheBestDefenderOnTheCell) {
  struct Case {
    bool bomb;
    std::uint8_t defender;  // 0 none, 17 police, 29 rival hood
    int defence;
    bool succeeds;
  };
  // The attacker has 50 and wins a tie, so a hood stops him at 51 but not at 50. Against a bomb a
  // policeman counts with a quarter of his ability: 203 gives 50 and fails to stop it, 204 gives
  // 51 and does. Against arson his Stealth counts, as a quarter of 51 would not be enough.
  for (const Case c : {Case{true, 0, 0, true}, Case{false, 29, 51, false}, Case{false, 29, 50, true},
                       Case{true, 17, 203, true}, Case{true, 17, 204, false}, Case{false, 17, 51, false}}) {
    OrderWorld w;
    shop(w, 1);
    const std::size_t a = w.add(0, 29, 6, 5);
    w.at(a).stats[kExplosives] = 50;
    w.at(a).stats[kArson] = 50;
    if (c.defender != 0) {
      const std::size_t d = w.add(1, c.defender, 6, 6);
      // Both values are set alike, so each row shows which of them the roll reads.
      w.at(d).stats[kStealth] = static_cast<std::uint8_t>(c.defence);
      w.at(d).ability_bytes = static_cast<std::uint32_t>(c.defence);
    }
    w.bind();
    const Order o = OrderWorld::order(c.bomb ? 25 : 28, 6, 6);
    EXPECT_EQ(w.orders().attack_succeeds(a, w.at(a), o, c.bomb, w.world.entities, *w.world.rng), c.succeeds)
        << c.bomb << " " << int{c.defender} << " " << c.defence;
  }
}

TEST(BusinessAttacks, ABombComesOutOfTheCrewHeadsStock) {
  for (const int armoury : {0, 3}) {
    OrderWorld w;
    const std::size_t head = w.add(0, 28, 1, 1), hood = w.add(0, 29, 1, 1);
    w.at(hood).commander = entity_id(head);
    w.world.armoury[0][5] = armoury;
    w.bind();
    w.orders().use_bomb(w.at(hood), hood, w.world.entities);
    // The head starts with none, so the bomb takes his count to -1 while the gang's armoury has
    // stock. With an empty armoury nothing is drawn and the count stays 0.
    EXPECT_EQ(w.at(head).carried_counts[5], armoury > 0 ? -1 : 0) << armoury;
  }
}

TEST(BusinessAttacks, TorchingAndBombingRaiseTheOwnersHostility) {
  struct Case {
    bool bomb;
    std::uint8_t before;
    std::uint8_t after;
  };
  // The raise, then the incident's own step: x 1.2 for a torching (x 1.4
  // for a bombing), never below 106.
  for (const Case c : {Case{false, 30, 127}, Case{true, 200, 255}, Case{false, 150, 255}, Case{false, 10, 127}}) {
    // From 10 and from 30 the floor decides: 106 x 1.2 = 127.2, kept as 127. The other two rows
    // reach the byte's ceiling of 255 and must stop there instead of wrapping round.
    OrderWorld w;
    Cell& target = shop(w, 1);
    const std::uint8_t quality = target.level;
    const std::size_t a = w.add(0, 29, 6, 5);
    w.bind();
    w.world.gangs[1].hostility[0] = c.before;
    const Order o = OrderWorld::order(c.bomb ? 25 : 28, 6, 6);
    if (c.bomb) {
      w.orders().business_bombed(w.at(a), o, w.world.entities);
    } else {
      w.orders().business_torched(w.at(a), o, w.world.entities);
    }
    EXPECT_EQ(w.world.gangs[1].hostility[0], c.after) << c.bomb << " " << int{c.before};
    // Fire costs 16 points of level, never going below 0, and the cell at (5, 5) loses them as
    // well as the target. A bombing leaves both as they were.
    EXPECT_EQ(target.level, c.bomb ? quality : std::max(0, quality - 16));
    EXPECT_EQ(w.world.map->cell_at(5, 5)->level, c.bomb ? quality : std::max(0, quality - 16));
  }
}

TEST(BusinessAttacks, ARaidTakesAShareOfLastWeeksResultAtTheMasterCell) {
  struct Case {
    std::int16_t result;
    std::uint32_t cash;
  };
  // With a Business skill of 63 a result of 1000 yields 500 + 1000 x 63 / 126 = 1000. A loss
  // yields nothing, and the raid must not turn it into a huge unsigned sum.
  for (const Case c : {Case{-500, 0}, Case{1000, 500 + 1000 * 63 / 126}}) {
    OrderWorld w;
    Cell& master = shop(w, -1);
    master.independent = 1;
    master.business_net = c.result;
    // The raid is aimed at this second cell of the building, which has no result of its own set;
    // the money has to be found through its anchor.
    Cell& part = *w.world.map->cell_at(7, 6);
    part.kind = 3;
    part.anchor_x = 6;
    part.anchor_y = 6;
    const std::size_t a = w.add(0, 29, 7, 6);
    w.at(a).stats[kBusiness] = 63;
    w.bind();
    Order o = OrderWorld::order(21, 7, 6);
    o.set_phase(1);  // past the approach
    OrderSlot& s = w.slot(a);
    EXPECT_TRUE(w.orders().run_raid_business(s, w.at(a), o, w.world.movement, w.world.entities, *w.world.rng));
    EXPECT_EQ(w.at(a).carried_cash, c.cash) << c.result;
    // The master is marked even when the raid brought in nothing.
    EXPECT_NE(master.flags & 0x20, 0);
  }
}

TEST(BusinessAttacks, AStuckBomberIsPushedOutOfTheDoor) {
  struct Case {
    std::uint16_t x;
    std::uint16_t pushed_to;
  };
  // The push is one cell sideways and its direction depends on the column: 4 goes up to 5, 9 goes
  // down to 8.
  for (const Case c : {Case{4, 5}, Case{9, 8}}) {
    OrderWorld w;
    test::install_map(w.world, test::blank_map(2, 1));  // no walkable cell anywhere
    const std::size_t a = w.add(0, 29, c.x, 2);
    w.bind();
    Order o = OrderWorld::order(25, c.x, 2);
    o.flags |= kOrderBlockCentre;
    o.set_phase(2);
    OrderSlot& s = w.slot(a);
    EXPECT_FALSE(w.orders().run_bomb_business(s, w.at(a), o, w.world.movement, w.world.entities, *w.world.rng));
    EXPECT_EQ(w.at(a).x, c.pushed_to) << c.x;
    // The same call goes on from phase 2 to phase 4 and sets the wait, so having no walkable cell
    // does not hold the order up. It returns false because the bombing itself is still to come.
    EXPECT_EQ(o.phase(), 4);
    EXPECT_EQ(s.wait_counter, 166);
  }
}

TEST(BusinessAttacks, AThrowAtArmsLengthSendsNothingYetTheBombingCounts) {
  struct Case {
    std::uint16_t from_y;
    bool tracer;
  };
  // From (6, 6) he stands on the target and no record is made; from (6, 4) the throw has to travel
  // and leaves one.
  for (const Case c : {Case{6, false}, Case{4, true}}) {
    OrderWorld w;
    shop(w, 1);
    const std::size_t a = w.add(0, 29, 6, c.from_y);
    w.at(a).stats[kExplosives] = 100;
    w.bind();
    w.world.gangs[1].hostility[0] = 120;
    Order o = OrderWorld::order(25, 6, 6);
    o.set_phase(2);
    OrderSlot& s = w.slot(a);
    s.wait_counter = 1;
    bool done = false;
    // The limit turns an order that never finishes into a failed test instead of a hang.
    for (int t = 0; t < 200 && !done; ++t) {
      done = w.orders().run_bomb_business(s, w.at(a), o, w.world.movement, w.world.entities, *w.world.rng);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(w.world.fire.records.size(), c.tracer ? 1u : 0u) << c.from_y;
    // 220 x 1.4 = 308 is held at 255. Both distances must give it, which shows that the bombing
    // counts without a record too.
    EXPECT_EQ(w.world.gangs[1].hostility[0], 255) << c.from_y << ": 220, then x 1.4 for the bombing";
    if (c.tracer) {
      EXPECT_EQ(w.world.fire.records[0].kind, 3);
      EXPECT_EQ(w.world.fire.records[0].armed, 1);
      // Records name the culprit by entity id, not by the index that add returns.
      EXPECT_EQ(w.world.fire.records[0].perpetrator, static_cast<std::int32_t>(entity_id(a)));
    }
  }
}


TEST(BusinessAttacks, ATorchLeavesAFireBombInsideOrThrowsAFlameArmedOnlyOnSuccess) {
  struct Case {
    bool block;
    bool guarded;  // a rival hood of better Stealth stands on the target
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    OrderWorld w;
    shop(w, 1);
    const std::size_t a = w.add(0, 29, 6, c.block ? 6 : 4);
    w.at(a).stats[kArson] = 50;
    // Stealth 51 against Arson 50 is just enough to make the roll fail.
    if (c.guarded) w.at(w.add(1, 29, 6, 6)).stats[kStealth] = 51;
    w.bind();
    Order o = OrderWorld::order(28, 6, 6);
    if (c.block) o.flags |= kOrderBlockCentre;
    // Phase 3 is the work inside the building, phase 4 the throw from outside.
    o.set_phase(c.block ? 3 : 4);
    OrderSlot& s = w.slot(a);
    s.wait_counter = c.block ? 0 : 1;
    s.route_failed = 0;
    const auto step = [&]() {
      return w.orders().run_torch_business(s, w.at(a), o, w.world.movement, w.world.entities, *w.world.rng);
    };
    if (c.block) {
      EXPECT_EQ(step(), c.guarded) << c.guarded;  // a failed roll inside ends the order at once
      ASSERT_EQ(w.world.fire.records.size(), c.guarded ? 0u : 1u);
      if (c.guarded) continue;
      const EffectRecord& r = w.world.fire.records[0];
      EXPECT_EQ(r.kind, 0);
      EXPECT_EQ(r.sprite_set, 10);
      EXPECT_FALSE(r.moving());
      EXPECT_EQ(r.perpetrator, static_cast<std::int32_t>(entity_id(a)));
      // The first call laid the fire bomb, the next 31 wait in phase 3 and the 33rd moves on.
      for (int t = 0; t < 31; ++t) EXPECT_FALSE(step());
      EXPECT_EQ(o.phase(), 3);
      EXPECT_FALSE(step());
      EXPECT_EQ(o.phase(), 2);  // out of the building next
      continue;
    }
    bool done = false;
    for (int t = 0; t < 200 && !done; ++t) done = step();
    EXPECT_TRUE(done) << c.guarded;
    // Unlike the work inside, a throw leaves its record whether or not the roll succeeded; only
    // the armed mark differs.
    ASSERT_EQ(w.world.fire.records.size(), 1u) << c.guarded;
    const EffectRecord& r = w.world.fire.records[0];
    EXPECT_EQ(r.kind, 0);
    EXPECT_TRUE(r.moving());
    EXPECT_EQ(r.armed, c.guarded ? 0 : 1);  // a failed throw lands harmless on the building
  }
}

TEST(BusinessAttacks, SmashingUpInsideHalvesTheTillAndLeavesASmash) {
  OrderWorld w;
  Cell& target = shop(w, 1);
  // An odd negative till shows the rounding: half of -301 is cut towards zero to -150, where a
  // shift would give -151.
  target.reserve = -301;
  const std::size_t a = w.add(0, 29, 6, 6);
  w.bind();
  w.world.gangs[1].hostility[0] = 150;
  Order o = OrderWorld::order(27, 6, 6);
  o.flags |= kOrderBlockCentre;
  o.set_phase(1);  // arrived
  OrderSlot& s = w.slot(a);
  EXPECT_TRUE(w.orders().run_raid_business(s, w.at(a), o, w.world.movement, w.world.entities, *w.world.rng));
  EXPECT_EQ(target.reserve, -150);
  EXPECT_EQ(w.world.gangs[1].hostility[0], 201);  // 183, then x 1.1 for the smash
  // A smash is counted with the fires started, although its record is of kind 1 and not 0.
  EXPECT_EQ(w.world.fire.fires_started, 1u);
  ASSERT_EQ(w.world.fire.records.size(), 1u);
  EXPECT_EQ(w.world.fire.records[0].kind, 1);
  EXPECT_EQ(w.world.fire.records[0].sprite_set, 0);
}

}  // namespace
}  // namespace vyr::core
