// The world's copy of every gang's stances as they stood at the last week's
// rollover: neutral in a game just built, taken once a week, and left alone
// by stance changes between rollovers.
#include <gtest/gtest.h>

#include <memory>

#include "core/world/world.h"
#include "tests/support/world/default_city.h"

namespace vyr::core {
namespace {

TEST(StanceCopy, NeutralInANewGameTakenAtTheRolloverOnly) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  World& w = *city.world;
  for (auto& row : w.gang_attitudes)
    for (const std::uint8_t v : row) EXPECT_EQ(v, 2);
  w.set_gang_stance(0, 1, 3);
  w.set_gang_stance(1, 0, 1);
  EXPECT_EQ(w.gang_attitudes[0][1], 2);  // not before the week ends
  w.roll_week();
  EXPECT_EQ(w.gang_attitudes[0][1], 3);
  EXPECT_EQ(w.gang_attitudes[1][0], 1);
  w.set_gang_stance(0, 1, 0);
  EXPECT_EQ(w.gang_attitudes[0][1], 3);
  // Rebuilding a game forgets the copy.
  w.finalize_load();
  for (auto& row : w.gang_attitudes)
    for (const std::uint8_t v : row) EXPECT_EQ(v, 2);
}

}  // namespace
}  // namespace vyr::core
