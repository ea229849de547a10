// Presentation on a real X display (run under xvfb-run): the pixels that
// reach the window are read back to check the letterbox and the filters, and
// cursors are built and swapped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/window/platform.h"

namespace vyr::platform {
namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu;    // bytes R, G, B, A = FF 00 00 FF
constexpr std::uint32_t kGreen = 0xFF00FF00u;  // bytes 00 FF 00 FF
constexpr std::uint32_t kBlack = 0xFF000000u;

bool have_display() { return std::getenv("DISPLAY") != nullptr; }

// One connection to the display for the whole suite: the Platforms opened
// and closed in turn share SDL's video subsystem, and the X server is not
// left without clients (it resets when the last one goes).
class Presentation : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!have_display()) return;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer keeps the presented image in the window surface,
    // so it can be read back after presenting.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    video_up_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  static void TearDownTestSuite() {
    if (video_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_up_ = false;
  }
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(video_up_) << SDL_GetError();
  }
  static bool open_on_x(Platform& p, int w, int h) {
    WindowSpec spec;
    spec.width = w;
    spec.height = h;
    spec.resizable = false;
    return p.open(spec);
  }

  static inline bool video_up_ = false;
};

// A frame whose left half is red and right half green.
std::vector<std::uint32_t> halves(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = x < w / 2 ? kRed : kGreen;
  return px;
}

// Columns alternating red and green: any filtering mixes them.
std::vector<std::uint32_t> stripes(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = x % 2 == 0 ? kRed : kGreen;
  return px;
}

std::vector<std::uint32_t> read_back(Platform& p, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<size_t>(w) * h);
  EXPECT_EQ(SDL_RenderReadPixels(p.renderer_handle(), nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), w * 4), 0)
      << SDL_GetError();
  for (auto& v : out) v |= 0xFF000000u;  // the window surface may carry no alpha
  return out;
}

TEST_F(Presentation, LetterboxedPixelsReadBack_Xvfb) {
  struct Case {
    int ow, oh, filter;
    bool filtered;  // striped columns come out mixed
  };
  // 100 x 100 frame: scale 3 (whole, nearest whatever the filter) and scale
  // 1.5 (nearest, sharp and linear differ).
  const Case cases[] = {
      {400, 300, kFilterLinear, false}, {250, 150, kFilterNearest, false},
      {250, 150, kFilterLinear, true},  {250, 150, kFilterSharp, true},
  };
  const std::vector<std::uint32_t> frame = halves(100, 100);
  const std::vector<std::uint32_t> striped = stripes(100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ow << "x" << c.oh << " filter " << c.filter);
    Platform p;
    ASSERT_TRUE(open_on_x(p, c.ow, c.oh));
    p.filter_mode = c.filter;
    const int ow = p.output_width();
    const int oh = p.output_height();
    ASSERT_EQ(ow, c.ow);
    ASSERT_EQ(oh, c.oh);
    p.present(100, 100, frame.data());
    p.present(100, 100, frame.data());
    const std::vector<std::uint32_t> shown = read_back(p, ow, oh);
    const Letterbox box = letterbox_for(100, 100, ow, oh);
    const int left = static_cast<int>(box.x);
    const int right = static_cast<int>(box.x + box.w);
    const int middle = static_cast<int>(box.x + box.w / 2);
    const int row = oh / 2;
    auto at = [&](int x) { return shown[static_cast<size_t>(row) * ow + x]; };
    // Black bars on both sides, red and green inside.
    EXPECT_EQ(at(0), kBlack);
    EXPECT_EQ(at(left - 1), kBlack);
    EXPECT_EQ(at(left + 1), kRed);
    EXPECT_EQ(at(middle - 3), kRed);
    EXPECT_EQ(at(middle + 3), kGreen);
    EXPECT_EQ(at(right - 2), kGreen);
    EXPECT_EQ(at(right), kBlack);
    EXPECT_EQ(at(ow - 1), kBlack);

    p.present(100, 100, striped.data());
    const std::vector<std::uint32_t> lines = read_back(p, ow, oh);
    int mixed = 0;
    for (int x = left + 1; x < right - 1; ++x) {
      const std::uint32_t v = lines[static_cast<size_t>(row) * ow + x];
      if (v != kRed && v != kGreen) ++mixed;
    }
    if (c.filtered) {
      EXPECT_GT(mixed, 0);
    } else {
      EXPECT_EQ(mixed, 0);
    }
    p.close();
  }
}

TEST_F(Presentation, CursorsAreBuiltSelectedAndReplaced_Xvfb) {
  Platform p;
  ASSERT_TRUE(open_on_x(p, 320, 240));
  std::vector<std::uint32_t> arrow(16 * 16, kRed);
  std::vector<std::uint32_t> hand(16 * 16, kGreen);
  SDL_Cursor* system = SDL_GetCursor();
  p.add_cursor(3, 16, 16, arrow.data(), 1, 1);
  p.add_cursor(7, 16, 16, hand.data(), 8, 8);
  ASSERT_EQ(p.cursor_count(), 2u);
  EXPECT_EQ(SDL_GetCursor(), system);  // adding does not select

  p.set_cursor(3);
  EXPECT_EQ(p.current_cursor(), 3);
  SDL_Cursor* first = SDL_GetCursor();
  EXPECT_NE(first, system);
  p.set_cursor(42);  // unknown: the old cursor stays
  EXPECT_EQ(p.current_cursor(), 3);
  EXPECT_EQ(SDL_GetCursor(), first);

  // Re-adding the current id puts the new image on screen at once.
  p.add_cursor(3, 16, 16, hand.data(), 0, 0);
  EXPECT_EQ(p.cursor_count(), 2u);
  SDL_Cursor* replaced = SDL_GetCursor();
  EXPECT_NE(replaced, first);
  EXPECT_NE(replaced, system);

  p.set_cursor(-1);
  EXPECT_EQ(p.current_cursor(), -1);
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  p.set_cursor(7);
  SDL_Cursor* seven = SDL_GetCursor();
  SDL_SetCursor(SDL_GetDefaultCursor());  // as the stall watchdog does behind our back
  p.reapply_cursor();
  EXPECT_EQ(SDL_GetCursor(), seven);
  p.close();
}

}  // namespace
}  // namespace vyr::platform
