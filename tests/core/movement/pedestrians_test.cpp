// Ambient pedestrians: registration, strolls and rests, buildings that stop
// taking walkers, pedestrians under orders, the weekly top-up and return.
#include <gtest/gtest.h>

#include "core/orders/order_system.h"
#include "core/world/order.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/road_city.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::WalkerWorld;

// Hands out a few fixed values, then a real generator's.
class PrefixRng final : public IRng {
 public:
  PrefixRng(std::vector<std::uint32_t> first, std::uint32_t seed) : first_(std::move(first)), rest_(seed) {}
  // With first_ = {1} the first call returns 1 and moves k_ to 1; from then on k_ equals the size,
  // so later draws come from rest_ and the sequence cannot run out.
  std::uint32_t next() override { return k_ < first_.size() ? first_[k_++] : rest_.next(); }
  // Reseeding is ignored and the state calls report false, so the prefix cannot be rewound or
  // skipped through this interface.
  void seed(std::uint32_t) override {}
  bool get_state(std::uint64_t*) const override { return false; }
  bool set_state(std::uint64_t) override { return false; }

 private:
  std::vector<std::uint32_t> first_;
  std::size_t k_ = 0;
  DefaultRng rest_;
};

WalkerWorld pedestrian_world(bool divide = false) {
  test::TestCity city = test::road_grid(4, 6);
  if (divide) {
    // The band takes block row 2 in each of the four block columns, so it reaches from edge to
    // edge and leaves no column where the two sides join.
    for (int bx = 0; bx < 4; ++bx) city.block_kind(bx, 2, 20);  // band over cell rows 11..13
  }
  return WalkerWorld(std::move(city));
}

// Returns the store index, which is not always the index of his record in pavement.walkers. Call
// it before bind(): the first rest is worked out from the tag at registration.
std::size_t add_pedestrian(WalkerWorld& w, std::uint16_t x, std::uint16_t y, std::uint32_t tag) {
  const std::size_t i = w.add_person(x, y, -1, 16);
  w.at(i).tag = tag;
  return i;
}

// Rests the record out and walks until the stroll finishes.
void stroll(WalkerWorld& w, PavementSystem::AmbientWalker& a) {
  // The tick below takes 2 off the timer, so a rest of 1 runs out in that single call and the walk
  // starts at once. A failed ASSERT here returns from this helper only; the calling test goes on.
  a.timer = 1;
  w.pavement.tick_walkers(w.store, w.movement, nullptr, &w.rng, 2);
  ASSERT_EQ(a.state, 1);
  ASSERT_LT(w.walk_until_done(a.entity), 5000);
}

TEST(Pedestrians, RegistrationHoldsTheWalkerAndStartsATagRest) {
  WalkerWorld w = pedestrian_world();
  add_pedestrian(w, 0, 2, 7);
  w.add_person(0, 3);  // a civilian: no record
  add_pedestrian(w, 0, 4, 100);
  w.bind();
  ASSERT_EQ(w.pavement.walkers.size(), 2u);
  EXPECT_EQ(w.pavement.walkers[0].timer, 427);
  EXPECT_EQ(w.pavement.walkers[1].timer, 100);
  // The civilian holds store index 1 without a record, so the second record points at entity 2.
  // Code that uses a record's index as a store index would reach the wrong person.
  EXPECT_EQ(w.pavement.walkers[1].entity, 2u);
  EXPECT_EQ(w.pavement.walkers[0].x, 0);
  EXPECT_EQ(w.pavement.walkers[0].y, 2);
  EXPECT_EQ(w.movement.walker_status(0).held, 1);
}

TEST(Pedestrians, ArrivalAtADoorTakesHimInForARest) {
  WalkerWorld w = pedestrian_world();
  const std::size_t p = add_pedestrian(w, 0, 2, 1);
  w.bind();
  PavementSystem::AmbientWalker& a = w.pavement.walkers[0];
  stroll(w, a);
  ASSERT_TRUE(w.movement.walk_arrived(p));
  const std::uint16_t dx = a.x, dy = a.y;
  EXPECT_NE(w.map.cell_at(dx, dy)->kind, 0) << "a building";
  // One in eight only rests where he stands; 1 is not such a draw. Then the
  // side draw, and the rest of (100 & 127) + (20 & 31) + 80.
  ScriptedRng g({1, 0, 100, 20});
  w.pavement.tick_walkers(w.store, w.movement, nullptr, &g, 2);
  EXPECT_EQ(a.state, 0);
  EXPECT_EQ(a.timer, 200);
  EXPECT_EQ(w.at(p).x, dx);
  EXPECT_EQ(w.at(p).y, dy);
  EXPECT_EQ(w.at(p).sub_x, 48);
  // The rest's bounds: 80 + 0 .. 80 + 127 + 31.
  for (const auto& [draws, timer] : {std::pair{std::vector<std::uint32_t>{1, 0, 0, 0}, 80},
                                     {std::vector<std::uint32_t>{1, 0, 0xFFFF, 0xFFFF}, 238}}) {
    // Sending him to the cell he already stands on and setting state back to 1 gives the tick
    // another finished walk at the same door, without a new stroll to a destination that is not
    // known beforehand.
    a.state = 1;
    w.movement.walk_to(p, w.at(p).x, w.at(p).y);
    w.walk_until_done(p);
    ScriptedRng h(draws);
    w.pavement.tick_walkers(w.store, w.movement, nullptr, &h, 2);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.timer, timer);
  }
}

TEST(Pedestrians, ASealedDestinationSendsHimElsewhere) {
  WalkerWorld w = pedestrian_world();
  const std::size_t p = add_pedestrian(w, 0, 2, 1);
  w.bind();
  PavementSystem::AmbientWalker& a = w.pavement.walkers[0];
  stroll(w, a);
  // Copied before the tick, because choosing a new destination overwrites a.x and a.y in the
  // record that a refers to.
  const std::uint16_t dx = a.x, dy = a.y;
  w.map.cell_at(dx, dy)->flags |= 0x80;
  // The leading 1 avoids the one-in-eight draw that would let him rest where he stands. The search
  // for another door may take several draws, so a real generator supplies the others.
  PrefixRng g({1}, 8);
  w.pavement.tick_walkers(w.store, w.movement, nullptr, &g, 2);
  EXPECT_EQ(a.state, 1);
  EXPECT_TRUE(a.x != dx || a.y != dy);
  EXPECT_TRUE(w.movement.walking(p));
  EXPECT_EQ(w.map.cell_at(a.x, a.y)->flags & 0x80, 0);
}

TEST(Pedestrians, ARecruitedPedestrianIsLeftToHisOrdersThenRestsAgain) {
  WalkerWorld w = pedestrian_world();
  const std::size_t p = add_pedestrian(w, 0, 2, 1);
  w.bind();
  PavementSystem::AmbientWalker& a = w.pavement.walkers[0];
  a.timer = 1;
  w.pavement.tick_walkers(w.store, w.movement, nullptr, &w.rng, 2);
  ASSERT_EQ(a.state, 1);
  ASSERT_TRUE(w.movement.walking(p));
  OrderSystem orders;
  orders.rebind(w.store, false);
  orders.push_order(p, Order{});
  ASSERT_NE(orders.current_order(p), nullptr);
  // The first tick that sees the order sets released and cancels the stroll. The mark then keeps
  // later ticks from cancelling again, which is why the walk begun below survives five of them.
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_EQ(a.released, 1);
  EXPECT_FALSE(w.movement.walking(p)) << "his stroll to the door is cancelled";
  // A walk his order gives is left alone.
  ASSERT_TRUE(w.movement.walk_to(p, 0, 20));
  for (int k = 0; k < 5; ++k) w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_TRUE(w.movement.walking(p));
  orders.clear_orders(p);
  ASSERT_EQ(orders.current_order(p), nullptr);
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_EQ(a.released, 0);
  EXPECT_EQ(a.state, 0);
  // The new rest is 16 to 47, and the tick that sets it also counts its own 2 off, so 14 to 45 is
  // left.
  EXPECT_GE(a.timer, 16 - 2);
  EXPECT_LE(a.timer, 47 - 2);
}

TEST(Pedestrians, AnIdleMarkHidesNoOrderGivenSince) {
  WalkerWorld w = pedestrian_world();
  const std::size_t p = add_pedestrian(w, 0, 2, 1);
  const std::size_t q = add_pedestrian(w, 0, 4, 2);
  w.bind();
  OrderSystem orders;
  orders.rebind(w.store, false);
  // The marks the order pass leaves on slots it found without an order: his
  // slot is marked, the other man's is not.
  const auto mark_idle = [&](std::size_t person) {
    // One bit for each slot, 64 to a word, rounded up: 2 slots give (2 + 63) / 64 = 1 word. Slot 1
    // is then bit 1 of word 0.
    orders.idle_slots.assign((orders.slots.size() + 63) / 64, 0);
    // The address and the size tie the marks to the slot array they were made for; the last part
    // of this test changes the size to break that tie.
    orders.idle_slots_of = orders.slots.data();
    orders.idle_slots_for = orders.slots.size();
    const auto s = static_cast<std::size_t>(orders.slot_index[person]);
    orders.idle_slots[s / 64] |= std::uint64_t{1} << (s % 64);
  };
  mark_idle(p);
  orders.push_order(q, Order{});
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_EQ(w.pavement.walkers[0].released, 0);
  EXPECT_EQ(w.pavement.walkers[1].released, 1) << "an unmarked slot's order counts";
  // An order given after the pass unmarks the slot: it counts at once.
  orders.push_order(p, Order{});
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_EQ(w.pavement.walkers[0].released, 1);
  // A row of marks made for other slots counts for nothing.
  orders.clear_orders(p);
  // With his order gone, this tick takes released back to 0, so the 1 expected at the end can only
  // come from the order pushed next.
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  ASSERT_EQ(w.pavement.walkers[0].released, 0);
  orders.push_order(p, Order{});
  // Every bit says idle, and this is set after the push so that the push cannot clear his bit. If
  // the tick believed these marks it would miss his order and leave released at 0.
  orders.idle_slots.assign(1, ~std::uint64_t{0});
  orders.idle_slots_of = orders.slots.data();
  orders.idle_slots_for = orders.slots.size() + 1;
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  EXPECT_EQ(w.pavement.walkers[0].released, 1);
}

// Enough walkers that the turns run both with and without a walker ahead.
TEST(Pedestrians, TheReleaseMarkCountsOnlyUnderAnOrderSystemAndNoSlotIsNoOrder) {
  WalkerWorld w = pedestrian_world();
  std::vector<std::size_t> people;
  for (std::uint16_t k = 0; k < 12; ++k) {
    people.push_back(add_pedestrian(w, 0, static_cast<std::uint16_t>(2 + k % 3), k + 1));
  }
  w.bind();
  ASSERT_EQ(w.pavement.walkers.size(), 12u);
  // Equal timers replace the differing tag rests, so one number shows who was counted down: 100,
  // then 98 after the first tick and 96 after the second.
  for (auto& a : w.pavement.walkers) a.timer = 100;
  for (std::size_t k : {0u, 11u}) w.pavement.walkers[k].released = 1;
  w.pavement.tick_walkers(w.store, w.movement, nullptr, &w.rng, 2);
  for (const auto& a : w.pavement.walkers) {
    EXPECT_EQ(a.timer, 98) << "without an order system every walker rests on";
    EXPECT_EQ(a.state, 0);
  }
  EXPECT_EQ(w.pavement.walkers[0].released, 1);
  EXPECT_EQ(w.pavement.walkers[11].released, 1);

  OrderSystem orders;
  orders.rebind(w.store, false);
  // Men 1 and 10 have orders, but man 10's row names no slot.
  orders.push_order(people[1], Order{});
  orders.push_order(people[10], Order{});
  // His order still exists, but nothing leads from his row to it. He is treated as a man without
  // orders and rests on to 96, while man 1 stays at 98.
  orders.slot_index[people[10]] = -1;
  w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
  for (std::size_t k = 0; k < 12; ++k) {
    const auto& a = w.pavement.walkers[k];
    SCOPED_TRACE(k);
    if (k == 0 || k == 11) {
      // Released without an order: a short rest, counted down at once.
      EXPECT_EQ(a.released, 0);
      EXPECT_GE(a.timer, 16 - 2);
      EXPECT_LE(a.timer, 47 - 2);
    } else if (k == 1) {
      EXPECT_EQ(a.released, 1);
      EXPECT_EQ(a.timer, 98) << "a man under orders is not counted down";
    } else {
      EXPECT_EQ(a.released, 0);
      EXPECT_EQ(a.timer, 96);
    }
  }
}

TEST(Pedestrians, WithoutDestinationsNoOneMovesOrIsMade) {
  test::TestCity city(2, 2);
  // Two blocks a side are 10 x 10 cells, and streets over 0..9 both ways cover them all. No
  // building is left to serve as a destination.
  city.streets(0, 0, 9, 9);
  WalkerWorld w(std::move(city));
  const std::size_t p = add_pedestrian(w, 1, 1, 0);
  w.bind();
  ASSERT_TRUE(w.pavement.destination_cells.empty());
  for (int k = 0; k < 10; ++k) w.pavement.tick_walkers(w.store, w.movement, nullptr, &w.rng, 100);
  EXPECT_FALSE(w.movement.walking(p));
  EXPECT_EQ(w.pavement.top_up_pedestrians(w.store, w.movement, &w.rng, 100), 0);
  EXPECT_EQ(w.pavement.return_walkers_home(w.store, w.movement, w.rng), 0);
  EXPECT_EQ(w.store.size(), 1u);
}

TEST(Pedestrians, TopUpMakesPedestriansOnDestinationsUpToTheTarget) {
  WalkerWorld w = pedestrian_world();
  add_pedestrian(w, 0, 2, 1);
  w.bind();
  EXPECT_EQ(w.pavement.top_up_pedestrians(w.store, w.movement, &w.rng, 1), 0);
  // The last argument is the total wanted, not the number to add: one pedestrian exists, so a
  // target of 5 makes 4. A target of 500 is 495 short and meets the limit of 64, which gives 5 +
  // 64 = 69.
  EXPECT_EQ(w.pavement.top_up_pedestrians(w.store, w.movement, &w.rng, 5), 4);
  EXPECT_EQ(w.pavement.top_up_pedestrians(w.store, w.movement, &w.rng, 500), 64) << "64 a call at most";
  ASSERT_EQ(w.store.size(), 69u);
  ASSERT_EQ(w.pavement.walkers.size(), 69u);
  const Entity& e = w.store.entities[1];
  EXPECT_EQ(e.subtype, 16);
  EXPECT_EQ(e.entity_class, 254);
  // Unsigned arithmetic wraps here: the tag is 0xFFE00001, far above the small tags the tests hand
  // out.
  EXPECT_EQ(e.tag, 1u - 0x200000u);
  EXPECT_EQ(e.motion % 4, 0);
  // The row goes in the high 16 bits and the column in the low 16, the form destination_cells
  // uses: cell (2, 17) is 17 * 65536 + 2 = 1114114.
  const std::uint32_t packed = static_cast<std::uint32_t>(e.y) << 16 | e.x;
  EXPECT_NE(std::find(w.pavement.destination_cells.begin(), w.pavement.destination_cells.end(), packed),
            w.pavement.destination_cells.end());
  EXPECT_GE(w.pavement.walkers[1].timer, 16);
  EXPECT_LE(w.pavement.walkers[1].timer, 47);
  EXPECT_EQ(w.movement.walker_status(1).held, 1);
}

TEST(Pedestrians, ADrawAcrossTheDivideIsRefusedUnlessTheThresholdIndexIsOne) {
  for (std::uint32_t index : {1u, 3u}) {
    WalkerWorld w = pedestrian_world(true);
    w.bind();
    // These two checks make sure that start and target lie on opposite sides; without that, a
    // refusal below would say nothing about the divide.
    ASSERT_EQ(w.pavement.divide.side_of(0, 2), -1);
    ASSERT_EQ(w.pavement.divide.side_of(2, 17), 1);
    // The index draw, then the cell (2, 17) below the band.
    ScriptedRng g({index, 2, 17});
    int x = -1, y = -1;
    const bool ok = w.pavement.pick_destination(0, 2, w.movement, g, x, y, false);
    if (index == 1) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(x, 2);
      EXPECT_EQ(y, 17);
    } else {
      EXPECT_FALSE(ok) << "only refused draws follow";
    }
  }
}

TEST(Pedestrians, IdleCivilsStrollAndTheWeeklyReturnPlacesEveryone) {
  WalkerWorld w = pedestrian_world();
  const std::size_t civ = w.add_person(0, 2);
  const std::size_t ped = add_pedestrian(w, 0, 3, 1);
  w.bind();
  EXPECT_TRUE(w.pavement.idle_check(w.at(civ), civ, w.movement, w.rng));
  EXPECT_TRUE(w.movement.walking(civ));
  EXPECT_EQ(w.movement.walker_status(civ).held, 1);
  // Set after bind() and still used by return_home below, which reads the home from the entity
  // when it is called.
  w.at(ped).home_x = 1;
  w.at(ped).home_y = 1;
  // The world holds two persons but the count is 1: the civilian has no ambient record, so only
  // the pedestrian is placed.
  EXPECT_EQ(w.pavement.return_walkers_home(w.store, w.movement, w.rng), 1);
  const PavementSystem::AmbientWalker& a = w.pavement.walkers[0];
  EXPECT_EQ(a.state, 0);
  EXPECT_EQ(a.timer, 0);
  EXPECT_EQ(w.at(ped).x, a.x);
  EXPECT_EQ(w.at(ped).y, a.y);
  EXPECT_NE(w.map.cell_at(a.x, a.y)->kind, 0);
  EXPECT_TRUE(w.pavement.return_home(w.at(ped), ped, w.movement, w.rng));
  EXPECT_EQ(w.at(ped).x, 1);
  EXPECT_EQ(w.at(ped).y, 1);
  EXPECT_EQ(w.at(ped).facing, 0);
  // A home that no longer takes walkers and no kind-9 site to move to.
  w.map.cell_at(1, 1)->flags |= 0x400;
  EXPECT_FALSE(w.pavement.return_home(w.at(ped), ped, w.movement, w.rng));
}

TEST(Pedestrians, ANewHomePastColumn255IsKeptWhole) {
  WalkerWorld w(test::TestCity(60, 1));
  // 60 blocks make 300 columns, so x = 296 is on the map but does not fit in a byte: cut to 8 bits
  // it would become 296 - 256 = 40. The city has to be laid out before bind().
  w.city.streets(295, 0, 299, 0).building(296, 1, 9, 0);
  const std::size_t ped = add_pedestrian(w, 296, 0, 5);
  w.bind();
  // The old home (0, 0) takes no walkers: the only kind-9 site becomes home.
  ASSERT_TRUE(w.pavement.return_home(w.at(ped), ped, w.movement, w.rng));
  EXPECT_EQ(w.at(ped).home_x, 296);
  EXPECT_EQ(w.at(ped).home_y, 1);
  EXPECT_EQ(w.at(ped).x, 296);
}

}  // namespace
}  // namespace vyr::core
