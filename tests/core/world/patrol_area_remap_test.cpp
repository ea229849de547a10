/*
 * Checks that renumbering or dropping entities carries along the patrol areas, which are keyed by
 * entity id.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/world/entity_remap.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

TEST(PatrolAreaRemap, TheLieutenantKeysShiftAndADroppedOnesAreaGoes) {
  World w;
  w.patrol_areas[2].blocks = {1, 0};
  w.patrol_areas[5].blocks = {0, 1};
  // Key 2 lies below the insertion point and stays, while key 5 becomes 5 + 3 = 8.
  w.remap_entity_ids(2, 3);  // three entities come in before id 3
  ASSERT_EQ(w.patrol_areas.size(), 2u);
  ASSERT_NE(w.find_patrol_area(2), nullptr);
  EXPECT_EQ(w.find_patrol_area(2)->blocks, (std::vector<std::uint8_t>{1, 0}));
  ASSERT_NE(w.find_patrol_area(8), nullptr);
  EXPECT_EQ(w.find_patrol_area(8)->blocks, (std::vector<std::uint8_t>{0, 1}));
  // Flags are indexed by id - 1, so ten entries cover ids 1 to 10.
  std::vector<std::uint8_t> gone(10, 0);
  gone[7] = 1;  // id 8
  w.remap_entity_ids(EntityRemap::dropping(gone));
  EXPECT_EQ(w.patrol_areas.size(), 1u);
  EXPECT_NE(w.find_patrol_area(2), nullptr);
}

}  // namespace
}  // namespace vyr::core
