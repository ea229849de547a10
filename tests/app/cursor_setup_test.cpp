// The cursors made from the cursor bank.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cursor_setup.h"

namespace vyr::game {
namespace {

TEST(CursorSetup, DoublesEachPixelAndKeepsTheHotSpotInside) {
  assets::Sprite frame;
  frame.w = 2;
  frame.h = 1;
  frame.pixels = {0x11223344u, 0x55667788u};
  const struct {
    int x, y, hot_x, hot_y;
  } cases[] = {{-1, 0, 2, 0}, {-3, -1, 3, 1}, {4, -9, 0, 1}};
  for (const auto& c : cases) {
    frame.x = c.x;
    frame.y = c.y;
    const DoubledCursor d = double_cursor(frame);
    ASSERT_EQ(d.width, 4);
    ASSERT_EQ(d.height, 2);
    const std::vector<std::uint32_t> want = {0x11223344u, 0x11223344u, 0x55667788u, 0x55667788u,
                                             0x11223344u, 0x11223344u, 0x55667788u, 0x55667788u};
    EXPECT_EQ(d.pixels, want);
    EXPECT_EQ(d.hot_x, c.hot_x) << c.x;
    EXPECT_EQ(d.hot_y, c.hot_y) << c.y;
  }
}

TEST(CursorSetup, TwentyFiveIdsTwelveOfThemWatchFrames) {
  const std::vector<int>& ids = cursor_bank_ids();
  EXPECT_EQ(ids.size(), 25u);
  for (const int skipped : {16, 17, 18, 20}) EXPECT_EQ(std::count(ids.begin(), ids.end(), skipped), 0) << skipped;
  EXPECT_EQ(ids.front(), 8);
  EXPECT_EQ(ids.back(), 36);
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= kFirstWatchCursor; }), 12);
}

}  // namespace
}  // namespace vyr::game
