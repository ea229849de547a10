/*
 * Tests the screen fade as a small state machine and as a pixel operation. A fade-out runs to
 * black and stays there until a fade-in starts, which may first hold black for some frames and
 * then ends in the off state. Calls to advance move it on, level gives the current strength, and
 * apply changes RGBA bytes in place accordingly.
 */
#include "present/fade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vyr::present {
namespace {

constexpr double kTick = 1.0 / 60.0;

TEST(ScreenFade, StepsUntilCompleteFollowTheStepSize) {
  struct Case {
    int step;
    int frames;
  };
  // ceil(255 / step) frames of 1/60 s; a step below 1 counts as 1.
  const Case cases[] = {{5, 51}, {7, 37}, {255, 1}, {300, 1}, {1, 255}, {0, 255}, {-4, 255}, {100, 3}};
  // For step 7, 255 / 7 is about 36.4, so the 37th frame completes the fade; for step 100 it is
  // the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ScreenFade out;
    out.start_fade_out(c.step);
    int n = 0;
    // The limit of 1000 ends the loop if a fade never finishes, so the test fails instead of
    // hanging.
    while (out.state == ScreenFade::kFadingOut && n < 1000) {
      out.advance(kTick);
      ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(out.state, ScreenFade::kBlack);

    ScreenFade in;
    in.start_fade_in(c.step, 0);
    EXPECT_EQ(in.state, ScreenFade::kFadingIn);
    n = 0;
    while (in.state == ScreenFade::kFadingIn && n < 1000) {
      in.advance(kTick);
      ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(in.state, ScreenFade::kOff);
    EXPECT_EQ(in.step, 0);
    EXPECT_EQ(in.elapsed, 0.0);
  }
}

TEST(ScreenFade, BlackStaysAndHoldCountsFramesNotTime) {
  ScreenFade f;
  f.start_fade_out(255);
  f.advance(-1.0);  // negative time counts as none
  EXPECT_EQ(f.state, ScreenFade::kFadingOut);
  f.advance(kTick);
  EXPECT_EQ(f.state, ScreenFade::kBlack);
  f.advance(10.0);
  EXPECT_EQ(f.state, ScreenFade::kBlack);  // until a fade-in starts

  // A hold of 2 is used up by two advance calls, even though the first passes 5 seconds and the
  // second none.
  f.start_fade_in(7, 2);
  EXPECT_EQ(f.state, ScreenFade::kBlackHold);
  f.advance(5.0);
  EXPECT_EQ(f.state, ScreenFade::kBlackHold);
  f.advance(0.0);
  EXPECT_EQ(f.state, ScreenFade::kFadingIn);
  EXPECT_EQ(f.elapsed, 0.0);  // the long frames of the hold do not count
  EXPECT_EQ(f.hold, 0);
  f.advance(kTick);
  EXPECT_EQ(f.level(), 7);
}

// Takes the pixels by value, so the caller's array stays unchanged for the next check. apply
// expects a count of pixels, four bytes each.
std::vector<std::uint8_t> faded(const ScreenFade& f, std::vector<std::uint8_t> px) {
  f.apply(px.data(), px.size() / 4);
  return px;
}

TEST(ScreenFade, OutSubtractsInCapsBlackZeroesAlphaUntouched) {
  const std::vector<std::uint8_t> px = {200, 100, 50, 77, 10, 90, 255, 0};
  ScreenFade f;
  EXPECT_EQ(faded(f, px), px);  // off

  f.start_fade_out(5);
  EXPECT_EQ(faded(f, px), px);  // nothing yet at elapsed 0
  // Sixteen ticks at step 5 give level 80: 200 becomes 120, while 50 and 10 stop at 0 instead of
  // wrapping.
  for (int i = 0; i < 16; ++i) f.advance(kTick);
  ASSERT_EQ(f.level(), 80);
  EXPECT_EQ(faded(f, px), (std::vector<std::uint8_t>{120, 20, 0, 77, 0, 10, 175, 0}));

  // Replaces the unfinished fade-out and starts again from level 0, hence all black. At level 80
  // each colour is capped at 80: 200 becomes 80, and 50 stays.
  f.start_fade_in(5, 0);
  EXPECT_EQ(faded(f, px), (std::vector<std::uint8_t>{0, 0, 0, 77, 0, 0, 0, 0}));
  for (int i = 0; i < 16; ++i) f.advance(kTick);
  EXPECT_EQ(faded(f, px), (std::vector<std::uint8_t>{80, 80, 50, 77, 10, 80, 80, 0}));

  f.start_fade_in(5, 1);
  EXPECT_EQ(faded(f, px), (std::vector<std::uint8_t>{0, 0, 0, 77, 0, 0, 0, 0}));
  f.state = ScreenFade::kBlack;
  EXPECT_EQ(faded(f, px), (std::vector<std::uint8_t>{0, 0, 0, 77, 0, 0, 0, 0}));
  f.apply(nullptr, 5);  // no pixels: nothing to do
}

}  // namespace
}  // namespace vyr::present
