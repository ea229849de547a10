// The pedestrians' turns: a walker whose order slot the order pass marked
// idle takes a shorter turn than one whose slot must be read, and both must
// come to the same thing.
#include <gtest/gtest.h>

#include "core/orders/order_system.h"
#include "core/world/order.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/road_city.h"

namespace vyr::core {
namespace {

using test::WalkerWorld;

// Pedestrians in every state a turn tells apart, with an order system whose
// slots the test marks idle (or not) before each tick.
struct StreetCrowd {
  static constexpr std::uint16_t kPedestrians = 24;

  StreetCrowd() : w(test::road_grid(4, 6)) {
    for (std::uint16_t k = 0; k < kPedestrians; ++k) {
      const std::size_t i = w.add_person(static_cast<std::uint16_t>(k % 4 * 5), static_cast<std::uint16_t>(2 + k), -1, 16);
      w.at(i).tag = k + 1u;
      // A civilian between some of them: persons without a walker record.
      if (k % 5 == 2) w.add_person(static_cast<std::uint16_t>(k % 4 * 5), static_cast<std::uint16_t>(3 + k));
    }
    w.bind();
    orders.rebind(w.store, false);
    auto& rows = w.pavement.walkers;
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].timer = static_cast<std::int32_t>(1 + (k * 7) % 30);
    rows[3].released = 1;  // released, with no order any more
    rows[5].state = 2;     // a state no turn acts on
    rows[9].released = 1;
    rows[9].state = 2;
    // Dead, and in a car: no turn for either.
    w.store.set_alive(w.at(rows[6].entity), 0);
    w.store.set_in_vehicle(w.at(rows[13].entity), 1);
    // The last man has no row in the slot index, the one before him no walker
    // row either.
    orders.slot_index.resize(rows.back().entity);
    w.movement.walker_index.resize(rows[rows.size() - 2].entity);
  }

  std::uint32_t person(std::size_t k) const { return w.pavement.walkers[k].entity; }

  // One tick: the marks the order pass leaves on the slots without an
  // order (or none), the walkers' turns and the walks.
  void tick(bool marks) {
    orders.idle_slots.assign((orders.slots.size() + 63) / 64, 0);
    for (std::size_t s = 0; s < orders.slots.size(); ++s) {
      if (!orders.slots[s].current) orders.idle_slots[s / 64] |= std::uint64_t{1} << (s % 64);
    }
    orders.idle_slots_of = marks ? orders.slots.data() : nullptr;
    orders.idle_slots_for = orders.slots.size();
    w.pavement.tick_walkers(w.store, w.movement, &orders, &w.rng, 2);
    w.movement.tick(w.store, &w.rng, 1);
  }

  WalkerWorld w;
  OrderSystem orders;
};

// Every field of every walker, his walk and his place, and where the
// generator has got to.
void expect_same(StreetCrowd& a, StreetCrowd& b, int tick) {
  SCOPED_TRACE(tick);
  ASSERT_EQ(a.w.pavement.walkers.size(), b.w.pavement.walkers.size());
  for (std::size_t k = 0; k < a.w.pavement.walkers.size(); ++k) {
    const auto &p = a.w.pavement.walkers[k], &q = b.w.pavement.walkers[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(p.entity, q.entity);
    EXPECT_EQ(p.state, q.state);
    EXPECT_EQ(p.released, q.released);
    EXPECT_EQ(p.timer, q.timer);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    const Entity &e = a.w.at(p.entity), &f = b.w.at(q.entity);
    EXPECT_EQ(e.x, f.x);
    EXPECT_EQ(e.y, f.y);
    EXPECT_EQ(e.sub_x, f.sub_x);
    EXPECT_EQ(e.sub_y, f.sub_y);
  }
  EXPECT_TRUE(a.w.movement.walkers == b.w.movement.walkers);
  EXPECT_EQ(a.w.rng.next(), b.w.rng.next());
}

TEST(PavementWalkers, TurnsUnderIdleMarksMatchTurnsThatReadEverySlot) {
  StreetCrowd marked, unmarked;
  int strolls = 0, rests = 0, releases = 0;
  for (int t = 0; t < 400; ++t) {
    // Orders come and go: a stroller taken from his walk, a man at rest,
    // then both let go again.
    for (StreetCrowd* c : {&marked, &unmarked}) {
      if (t == 40) c->orders.push_order(c->person(1), Order{});
      if (t == 45) c->orders.push_order(c->person(2), Order{});
      if (t == 120) c->orders.clear_orders(c->person(1));
      if (t == 200) c->orders.clear_orders(c->person(2));
    }
    for (const auto& a : marked.w.pavement.walkers) releases += a.released;
    marked.tick(true);
    unmarked.tick(false);
    for (const auto& a : marked.w.pavement.walkers) {
      strolls += a.state == 1 ? 1 : 0;
      rests += a.state == 0 ? 1 : 0;
    }
    expect_same(marked, unmarked, t);
    if (HasFailure()) return;
  }
  // The run saw walks and rests end and releases undone, not only counts.
  EXPECT_GT(strolls, 0);
  EXPECT_GT(rests, 0);
  EXPECT_GT(releases, 0);
  EXPECT_EQ(marked.w.pavement.walkers[3].released, 0);
  EXPECT_EQ(marked.w.pavement.walkers[9].released, 0) << "a release is undone whatever the state";
  EXPECT_EQ(marked.w.pavement.walkers[6].timer, 13) << "a dead man's rest is not counted down";
}

}  // namespace
}  // namespace vyr::core
