// Streams older than "v22" carry no weekly stance copy: a loaded game starts
// it from the loaded stances, whatever the world held before.
#include <gtest/gtest.h>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/block_tests.h"
#include "tests/support/save/save_fixtures.h"

namespace vyr::core {
namespace {

TEST(StanceCopyOnLoad, IsTakenFromTheLoadedStances) {
  World source;
  test::fill_save_world(source, 0);
  ASSERT_GE(source.gangs.size(), 2u);
  source.gangs[0].stance = {0, 4, 3, 1};
  source.gangs[1].stance = {1, 0, 2, 4};
  World twin;
  test::fill_save_world(twin, 1);
  for (auto& row : twin.gang_attitudes) std::fill(std::begin(row), std::end(row), std::uint8_t{9});
  ASSERT_TRUE(load_world_bytes(twin, test::kBlockTestName, test::block_test_stream(source, 21)));
  for (std::size_t g = 0; g < 2; ++g)
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(twin.gang_attitudes[g][k], source.gangs[g].stance[k]) << g << k;
}

}  // namespace
}  // namespace vyr::core
