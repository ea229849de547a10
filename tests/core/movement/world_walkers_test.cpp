// The World hands its new persons to the walkers, and walks run in its tick.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::test {
namespace {

TEST(WorldWalkers, NewPersonsGetAWalkerAndWalkInTheWorldsTicks) {
  core::World world;
  install_map(world, TestCity::grid(2, 2).map());
  world.entities.append(person(-1, 12, 0, 0));
  world.reanchor_systems();
  world.movement.bind_entities(world.entities);
  world.entities.append(person(-1, 12, 0, 5));
  world.attach_new_persons(1);
  ASSERT_NE(world.movement.walker_of(1), nullptr);
  ASSERT_TRUE(world.movement.walk_to(1, 5, 0));
  for (int t = 0; t < 2000 && !world.movement.walk_finished(1); ++t) world.run_sim_tick(1);
  EXPECT_TRUE(world.movement.walk_arrived(1));
  EXPECT_EQ(world.entities.entities[1].x, 5);
  EXPECT_EQ(world.entities.entities[1].y, 0);
}

}  // namespace
}  // namespace vyr::test
