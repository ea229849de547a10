// Walks from start to goal: arrival, giving up, and what callers see.
#include <gtest/gtest.h>

#include "tests/core/movement/walker_fixture.h"

namespace vyr::test {
namespace {

// A 2 x 2-block city: a pavement ring along row 0 and column 0 of every
// block, buildings inside.
WalkerWorld two_by_two() { return WalkerWorld(TestCity::grid(2, 2)); }

TEST(Walks, AWalkAlongThePavementArrivesOnTheGoal) {
  WalkerWorld w = two_by_two();
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  ASSERT_TRUE(w.movement.walk_to(p, 5, 9));
  EXPECT_TRUE(w.movement.walking(p));
  EXPECT_FALSE(w.movement.walk_finished(p));
  const int ticks = w.walk_until_done(p);
  EXPECT_LT(ticks, 5000);
  EXPECT_TRUE(w.movement.walk_finished(p));
  EXPECT_TRUE(w.movement.walk_arrived(p));
  EXPECT_EQ(w.at(p).x, 5);
  EXPECT_EQ(w.at(p).y, 9);
  EXPECT_FALSE(w.movement.walking(p));
}

TEST(Walks, AGoalSealedByWallsGivesUp) {
  WalkerWorld w = two_by_two();
  // A pavement cell inside a block, walled on all four edges.
  w.city.street(7, 7);
  w.city.wall(7, 7, 5, 48).wall(7, 7, 90, 48).wall(7, 7, 48, 5).wall(7, 7, 48, 90);
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  ASSERT_TRUE(w.movement.walk_to(p, 7, 7));
  w.walk_until_done(p);
  EXPECT_TRUE(w.movement.walk_finished(p));
  EXPECT_FALSE(w.movement.walk_arrived(p));
  EXPECT_NE(w.at(p).x * 1000 + w.at(p).y, 7 * 1000 + 7);
}

TEST(Walks, WithoutAWalkerAWalkIsFinishedButNeverArrived) {
  WalkerWorld w = two_by_two();
  const std::size_t p = w.add_person(7, 7);  // inside a building: no walker
  w.bind();
  EXPECT_FALSE(w.movement.walk_to(p, 0, 0));
  EXPECT_TRUE(w.movement.walk_finished(p));
  EXPECT_FALSE(w.movement.walk_arrived(p));
  EXPECT_TRUE(w.movement.walk_finished(1234));
  EXPECT_EQ(w.movement.walker_status(p).exists, 0);
  EXPECT_EQ(w.movement.walker_status(p).cell_shape, 255);
}

TEST(Walks, RestartingAWalkClearsTheLastOutcomeAndTheGoalSubPosition) {
  WalkerWorld w = two_by_two();
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  w.movement.walk_to(p, 0, 5);
  w.walk_until_done(p);
  ASSERT_TRUE(w.movement.walk_arrived(p));
  w.movement.set_hurry(p, 1);
  w.movement.set_goal_subcell(p, 10, 10);
  w.movement.walk_to(p, 5, 0);
  const auto* walker = w.movement.walker_of(p);
  EXPECT_EQ(walker->finished, 0);
  EXPECT_EQ(walker->arrived, 0);
  EXPECT_EQ(walker->hurry, 0);
  EXPECT_EQ(walker->goal_sub_x, -1);
  w.movement.cancel_walk(p);
  EXPECT_FALSE(w.movement.walking(p));
  EXPECT_FALSE(w.movement.walk_finished(p));
}

}  // namespace
}  // namespace vyr::test
