// The update pass leaves out only the steps that would change nothing: a
// walking go-to, or a stand, is still stepped on the tick that something
// asks for a step.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vyr::core
