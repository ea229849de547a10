// The fade gate: what runs when, and what input gets through while a fade
// is under way.
#include <gtest/gtest.h>

#include <string>

#include "app/screen_switch.h"
#include "platform/input/input_frame.h"

namespace vyr::game {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using present::ScreenFade;

// Frames until the gate reports black, at most limit.
int frames_to_black(ScreenSwitch& gate, int limit = 1000) {
  for (int n = 1; n <= limit; ++n) {
    if (gate.advance(kFrame)) return n;
  }
  return -1;
}

TEST(ScreenSwitch, SecondQueueRunsAtOnceFirstRunsAtBlack) {
  ScreenSwitch gate;
  std::string order;
  gate.queue(kFadeStepStart, [&] { order += "first "; });
  gate.queue(kFadeStepReturn, [&] { order += "second "; });
  EXPECT_EQ(order, "second ");
  EXPECT_EQ(gate.fade.state, ScreenFade::kFadingOut);
  EXPECT_EQ(gate.fade.step, kFadeStepStart);  // the second did not touch the fade
  // Step 10: black after (10 + 254) / 10 = 26 steps of 1/60 s.
  EXPECT_EQ(frames_to_black(gate), 26);
  EXPECT_EQ(order, "second first ");
  EXPECT_FALSE(gate.pending);
  // Black with nothing pending stays black until the fade-in starts.
  EXPECT_TRUE(gate.advance(kFrame));
  EXPECT_EQ(order, "second first ");
}

TEST(ScreenSwitch, StepsBelowOneFadeAtOne) {
  for (const int step : {0, -3}) {
    ScreenSwitch gate;
    gate.queue(step, nullptr);
    EXPECT_EQ(gate.fade.step, 1) << step;
    EXPECT_EQ(frames_to_black(gate), 255) << step;
  }
}

TEST(ScreenSwitch, FadeInByMode) {
  // The game holds two black frames, then fades in at step 7 (37 steps).
  ScreenSwitch gate;
  gate.start_fade_in(kModeGame);
  EXPECT_EQ(gate.fade.state, ScreenFade::kBlackHold);
  gate.advance(kFrame);
  EXPECT_EQ(gate.fade.state, ScreenFade::kBlackHold);
  gate.advance(kFrame);
  EXPECT_EQ(gate.fade.state, ScreenFade::kFadingIn);
  EXPECT_EQ(gate.fade.step, 7);
  int frames = 0;
  while (gate.fading() && frames < 1000) {
    gate.advance(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 37);

  // The menu fades in at once at step 5.
  gate.start_fade_in(kModeMenu);
  EXPECT_EQ(gate.fade.state, ScreenFade::kFadingIn);
  EXPECT_EQ(gate.fade.step, 5);
  EXPECT_EQ(gate.fade.hold, 0);
}

TEST(ScreenSwitch, InputDuringAFade) {
  ScreenSwitch gate;
  gate.queue(kFadeStepStart, nullptr);

  platform::InputFrame in;
  in.quit = true;
  in.minimised = true;
  in.f12 = true;
  in.left_held = true;
  in.right_held = true;
  in.mouse_x = 12.5f;
  in.mouse_y = 30.0f;
  in.escape = in.space = in.tab = in.backspace = in.enter = true;
  in.right_click = true;
  in.left_click = true;
  in.click_x = 100.0f;
  in.click_y = 200.0f;
  in.pan_x = 24.0f;
  in.pan_y = -24.0f;
  in.zoom = 1.1f;
  in.text = "a";
  in.keys = {0, 22};
  in.pad_buttons = {8};
  in.dpad_x = 1;
  in.dpad_y = -1;
  gate.hold_input(in);
  EXPECT_TRUE(in.quit && in.minimised && in.f12 && in.left_held && in.right_held);
  EXPECT_EQ(in.mouse_x, 12.5f);
  EXPECT_EQ(in.mouse_y, 30.0f);
  EXPECT_FALSE(in.escape || in.space || in.tab || in.backspace || in.enter || in.left_click || in.right_click);
  EXPECT_EQ(in.pan_x, 0.0f);
  EXPECT_EQ(in.pan_y, 0.0f);
  EXPECT_EQ(in.zoom, 1.0f);
  EXPECT_TRUE(in.text.empty() && in.keys.empty() && in.pad_buttons.empty());
  EXPECT_EQ(in.dpad_x, 0);
  EXPECT_EQ(in.dpad_y, 0);

  // A second click during the same fade is lost.
  platform::InputFrame second;
  second.left_click = true;
  second.click_x = 5.0f;
  second.click_y = 6.0f;
  gate.hold_input(second);
  EXPECT_FALSE(second.left_click);

  // After the fade the first click arrives once, at its own position.
  gate.fade = {};
  platform::InputFrame after;
  gate.hold_input(after);
  EXPECT_TRUE(after.left_click);
  EXPECT_EQ(after.click_x, 100.0f);
  EXPECT_EQ(after.click_y, 200.0f);
  platform::InputFrame later;
  gate.hold_input(later);
  EXPECT_FALSE(later.left_click);
}

}  // namespace
}  // namespace vyr::game
