// The cursors made from the cursor bank.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cursor_setup.h"
#include "platform/stall_watchdog.h"
#include "platform/window/platform.h"

namespace vyr::game {
namespace {

TEST(CursorSetup, DoublesEachPixelAndKeepsTheHotSpotInside) {
  assets::Sprite frame;
  frame.w = 2;
  frame.h = 1;
  frame.pixels = {0x11223344u, 0x55667788u};
  // The hot spot is the frame's offset negated, doubled and held inside the 4 x 2 picture. An x of
  // -1 gives 2, -3 gives 6 and is cut to 3, and 4 gives -8 and is raised to 0.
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

// From 8 to 36 there are 29 numbers; the four skipped ones leave 25. The twelve watch cursors are
// 25 to 36.
TEST(CursorSetup, TwentyFiveIdsTwelveOfThemWatchFrames) {
  const std::vector<int>& ids = cursor_bank_ids();
  EXPECT_EQ(ids.size(), 25u);
  for (const int skipped : {16, 17, 18, 20}) EXPECT_EQ(std::count(ids.begin(), ids.end(), skipped), 0) << skipped;
  EXPECT_EQ(ids.front(), 8);
  EXPECT_EQ(ids.back(), 36);
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= kFirstWatchCursor; }), 12);
}

TEST(CursorSetup, TheWatchImagesOfTheBankBecomeTheWatchdogsFrames) {
  assets::Sprite one;
  one.w = 1;
  one.h = 1;
  one.pixels = {0xff00ff00u};
  const struct {
    std::size_t frames;
    int empty;  // a frame of the bank without pixels, -1 none
    int watch_frames;
  } cases[] = {{37, -1, 12}, {37, 30, 11}, {37, 24, 12}, {30, -1, 5}, {20, -1, 0}};
  // A bank of 30 frames ends at index 29, so only 25 to 29 can serve as watch frames, which makes
  // 5. An empty frame 30 costs one of the twelve, while an empty frame 24 lies before them and
  // costs none.
  for (const auto& c : cases) {
    assets::SpriteBank bank(c.frames, one);
    if (c.empty >= 0) bank[static_cast<std::size_t>(c.empty)] = assets::Sprite{};
    platform::Platform platform;  // no window: its own cursors are refused quietly
    platform::StallWatchdog watchdog;
    EXPECT_EQ(install_cursors(platform, watchdog, bank), c.watch_frames) << c.frames << " " << c.empty;
    EXPECT_EQ(watchdog.frame_count(), static_cast<std::size_t>(c.watch_frames));
  }
}

}  // namespace
}  // namespace vyr::game
