// A generated city meets its first rollover reset: every gang's
// headquarters stands on its premises and no boss dies of the check.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/citygen/install_tables.h"

namespace vyr::game {
namespace {

TEST(NewGameRollover, TheHeadquartersCheckKeepsEveryGangsCommand) {
  test::InstallTables tables;
  tables.load_quietly();
  core::World world;
  ASSERT_TRUE(tables.install_seed(world, 1));
  std::vector<std::pair<std::int32_t, std::int32_t>> hqs;
  for (const core::GangRecord& g : world.gangs) hqs.emplace_back(g.hq_x, g.hq_y);
  world.rollover_reset();
  for (std::size_t g = 0; g < world.gangs.size() && g < 4; ++g) {
    if (world.gangs[g].active == 0) continue;
    EXPECT_EQ(std::make_pair(world.gangs[g].hq_x, world.gangs[g].hq_y), hqs[g]) << g;
    const core::Entity* boss = world.entities.find(world.boss_ids[g]);
    ASSERT_NE(boss, nullptr) << g;
    EXPECT_EQ(boss->alive, 1) << g;
  }
}

}  // namespace
}  // namespace vyr::game
