// The update pass leaves out only the steps that would change nothing: a
// walking go-to, or a stand, is still stepped on the tick that something
// asks for a step.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/movement/movement_system.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
namespace k = order_kind;

TEST(OrderUpdate, AGoToOnItsWayIsSteppedOnceItArrivedShort) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 0, 0);
  const std::size_t b = w.add(0, 29, 2, 0);
  w.bind();
  for (std::size_t i : {a, b}) w.orders().push_order(i, OrderWorld::order(k::kGoTo, 6, 7));
  w.update();  // both set off
  ASSERT_EQ(w.slot(a).walking, 1);
  ASSERT_FALSE(w.world.movement.walk_finished(a));
  const std::int32_t serial = w.slot(a).serial;

  w.update();  // on their way: nothing changes
  EXPECT_EQ(w.slot(a).serial, serial);
  EXPECT_EQ(w.slot(a).walking, 1);

  // Told he arrived short of his goal, the man ends the go-to on the next
  // step though his walk goes on; the other walks on.
  w.slot(b).arrived_short = 1;
  w.slot(b).arrived_short_serial = w.slot(b).serial;
  w.update();
  EXPECT_FALSE(w.slot(b).current);
  EXPECT_EQ(w.slot(b).walking, 0);
  ASSERT_TRUE(w.slot(a).current);
  EXPECT_EQ(w.slot(a).serial, serial);
  EXPECT_EQ(w.slot(a).walking, 1);
}

TEST(OrderUpdate, AStandingOfficerIsHeldOnEveryActiveTick) {
  OrderWorld w;
  const std::size_t officer = w.add(-1, 17, 2, 2);
  const std::size_t hood = w.add(0, 29, 4, 4);
  w.bind();
  for (std::size_t i : {officer, hood}) w.orders().push_order(i, OrderWorld::order(k::kStand));
  w.update();
  ASSERT_NE(w.world.movement.walker_of(officer), nullptr);
  EXPECT_EQ(w.world.movement.walker_of(officer)->held, 1);

  // Let go between the ticks, he is held again by the next active step;
  // the hood's stand changes nothing.
  w.world.movement.set_hold(officer, false);
  w.update(false);
  EXPECT_EQ(w.world.movement.walker_of(officer)->held, 0);
  w.update();
  EXPECT_EQ(w.world.movement.walker_of(officer)->held, 1);
  EXPECT_EQ(w.slot(hood).serial, 1);
  const MovementSystem::Walker* walker = w.world.movement.walker_of(hood);
  EXPECT_TRUE(walker == nullptr || walker->held == 0);
}

// Every police kind is held on its stand, those the store's row of kinds
// marks as street officers and those it does not; no other kind is, those
// the row marks as street ranks or not.
TEST(OrderUpdate, OnlyPoliceKindsAreHeldOnTheirStand) {
  struct Case {
    std::uint8_t subtype;
    bool held;
  };
  const Case cases[] = {{17, true}, {18, true}, {19, true}, {20, true}, {16, false}, {21, false}, {26, false}, {31, false}};
  OrderWorld w;
  std::vector<std::size_t> people;
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    people.push_back(w.add(cases[c].held ? -1 : 0, cases[c].subtype, static_cast<std::uint16_t>(2 * c), 2));
  }
  w.bind();
  for (std::size_t i : people) w.orders().push_order(i, OrderWorld::order(k::kStand));
  w.update();
  for (std::size_t i : people) w.world.movement.set_hold(i, false);
  w.update(false);
  w.update();
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    const MovementSystem::Walker* walker = w.world.movement.walker_of(people[c]);
    EXPECT_EQ(walker != nullptr && walker->held != 0, cases[c].held) << "kind " << int{cases[c].subtype};
  }
}

// The slot's order holder keeps the optional's meaning through copies,
// moves, swaps and resets in every pairing of held and empty, the order's
// target area (the part that owns memory) included.
TEST(OrderUpdate, TheSlotsOrderHolderKeepsAndDropsOrdersLikeAnOptional) {
  const auto with_area = [](std::uint8_t kind, std::uint16_t x) {
    Order o = OrderWorld::order(kind, x, 3);
    o.payload.reset(16, 16);
    o.payload.set(x % 16, 3);
    return o;
  };
  const auto holds = [](const SlotOrder& h, std::uint8_t kind, std::uint16_t x) {
    return h.has_value() && h->kind == kind && h->target_x == x && h->payload.test(x % 16, 3) &&
           h->payload.bytes.size() == 32;
  };
  for (const bool left : {false, true}) {
    for (const bool right : {false, true}) {
      SCOPED_TRACE(testing::Message() << "left " << left << ", right " << right);
      SlotOrder a, b;
      if (left) a = with_area(k::kPatrol, 5);
      if (right) b.emplace(with_area(k::kKidnap, 9));

      a.swap(b);
      EXPECT_EQ(a.has_value(), right);
      EXPECT_EQ(b.has_value(), left);
      EXPECT_TRUE(!right || holds(a, k::kKidnap, 9));
      EXPECT_TRUE(!left || holds(b, k::kPatrol, 5));

      SlotOrder copy(b);
      copy = a;  // over a held or an empty one
      EXPECT_EQ(copy.has_value(), right);
      EXPECT_TRUE(!right || (holds(copy, k::kKidnap, 9) && holds(a, k::kKidnap, 9)));

      SlotOrder moved(std::move(copy));
      b = std::move(moved);
      EXPECT_EQ(b.has_value(), right);
      EXPECT_TRUE(!right || holds(b, k::kKidnap, 9));

      b.reset();
      EXPECT_FALSE(b);
      b = std::nullopt;
      EXPECT_FALSE(b.has_value());
      EXPECT_THROW((void)b.value(), std::bad_optional_access);
    }
  }
}

}  // namespace
}  // namespace vyr::core
