/*
 * Checks how input events and device readings are gathered into one InputFrame. translate_event
 * adds events one by one, apply_device_sample then adds held keys, the pointer and the gamepad,
 * and map_to_frame turns window pixels into frame pixels. The sample step reads pad presses that
 * the events have queued, and the mapping has to come after the steps whose positions and pans it
 * scales. The two clearing methods reset a frame to different depths.
 */
#include "platform/input/input_translate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vyr::platform {
namespace {

using Codes = std::vector<std::uint8_t>;

// Fields not set here keep their defaults, so cases differ only in the key and the flags passed.
InputEvent key(KeySym sym, bool ctrl = false, bool alt = false, bool repeat = false) {
  InputEvent e;
  e.kind = EventKind::kKeyDown;
  e.key = sym;
  e.ctrl = ctrl;
  e.alt = alt;
  e.repeat = repeat;
  return e;
}

// Keys with a flag of their own add no code, while Ctrl+Q does both: code 15 and the escape flag.
// Alt+Enter raises alt_enter in place of enter, so one press cannot trigger both.
TEST(InputTranslate, KeyDownFlagsAndCodes) {
  struct Case {
    const char* name;
    InputEvent event;
    Codes keys;
    bool escape, space, f12, backspace, enter, alt_enter;
  };
  // Auto-repeat depends on the key: a held Enter or Left keeps reporting, while a repeated
  // Alt+Enter or F9 is dropped.
  const Case cases[] = {
      {"escape", key(KeySym::kEscape), {}, true, false, false, false, false, false},
      {"space", key(KeySym::kSpace), {}, false, true, false, false, false, false},
      {"f12", key(KeySym::kF12), {}, false, false, true, false, false, false},
      {"backspace", key(KeySym::kBackspace), {}, false, false, false, true, false, false},
      {"enter", key(KeySym::kEnter), {}, false, false, false, false, true, false},
      {"enter on repeat", key(KeySym::kEnter, false, false, true), {}, false, false, false, false, true, false},
      {"keypad enter", key(KeySym::kKeypadEnter), {}, false, false, false, false, true, false},
      {"alt enter", key(KeySym::kEnter, false, true), {}, false, false, false, false, false, true},
      {"alt enter on repeat", key(KeySym::kEnter, false, true, true), {}, false, false, false, false, false, false},
      {"ctrl s", key(KeySym::kLetterS, true), {14}, false, false, false, false, false, false},
      {"ctrl l", key(KeySym::kLetterL, true), {13}, false, false, false, false, false, false},
      {"ctrl q", key(KeySym::kLetterQ, true), {15}, true, false, false, false, false, false},
      {"plain q", key(KeySym::kLetterQ), {}, false, false, false, false, false, false},
      {"f9", key(KeySym::kF9), {22}, false, false, false, false, false, false},
      {"f9 on repeat", key(KeySym::kF9, false, false, true), {}, false, false, false, false, false, false},
      {"left on repeat", key(KeySym::kLeft, false, false, true), {0}, false, false, false, false, false, false},
      {"f5", key(KeySym::kF5), {12}, false, false, false, false, false, false},
      {"keypad 5", key(KeySym::kKeypad5), {8}, false, false, false, false, false, false},
      {"delete", key(KeySym::kDelete), {21}, false, false, false, false, false, false},
      {"other", key(KeySym::kOther, true), {}, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // translate_event adds to the frame, so each case needs an empty one.
    InputFrame f;
    translate_event(f, c.event);
    EXPECT_EQ(f.keys, c.keys);
    EXPECT_EQ(f.escape, c.escape);
    EXPECT_EQ(f.space, c.space);
    EXPECT_EQ(f.f12, c.f12);
    EXPECT_EQ(f.backspace, c.backspace);
    EXPECT_EQ(f.enter, c.enter);
    EXPECT_EQ(f.alt_enter, c.alt_enter);
  }
}

// One frame takes all the presses, which checks the order as well as the codes. Codes 13 to 15 are
// not in the table because they need Ctrl.
TEST(InputTranslate, EveryTableKeyAppendsItsCodeInEventOrder) {
  const std::pair<KeySym, std::uint8_t> table[] = {
      {KeySym::kLeft, 0},    {KeySym::kRight, 1},  {KeySym::kHome, 2},    {KeySym::kEnd, 3},
      {KeySym::kF1, 4},      {KeySym::kF2, 5},     {KeySym::kF3, 6},      {KeySym::kF4, 7},
      {KeySym::kKeypad5, 8}, {KeySym::kF6, 9},     {KeySym::kF7, 10},     {KeySym::kF8, 11},
      {KeySym::kF5, 12},     {KeySym::kInsert, 16}, {KeySym::kPageUp, 17}, {KeySym::kPageDown, 18},
      {KeySym::kUp, 19},     {KeySym::kDown, 20},  {KeySym::kDelete, 21}, {KeySym::kF9, 22},
  };
  InputFrame f;
  Codes expected;
  for (const auto& [sym, code] : table) {
    translate_event(f, key(sym));
    expected.push_back(code);
  }
  EXPECT_EQ(f.keys, expected);
}

TEST(InputTranslate, WheelMotionButtonsTextAndPadButtons) {
  InputFrame f;
  InputEvent wheel;
  wheel.kind = EventKind::kWheel;
  wheel.wheel_y = 1.0f;
  translate_event(f, wheel);
  translate_event(f, wheel);
  // Wheel steps multiply: 1.1 * 1.1 = 1.21. A step back divides by 1.1, so equal steps in and out
  // cancel.
  EXPECT_NEAR(f.zoom, 1.21f, 1e-5);
  InputFrame down;
  wheel.wheel_y = -1.0f;
  translate_event(down, wheel);
  EXPECT_NEAR(down.zoom, 1.0f / 1.1f, 1e-6);

  InputEvent motion;
  motion.kind = EventKind::kMotion;
  motion.rel_x = 10;
  motion.rel_y = -4;
  translate_event(f, motion);  // no right button: no pan
  EXPECT_EQ(f.pan_x, 0.0f);
  motion.right_button_held = true;
  translate_event(f, motion);
  // The pan runs against the motion: a drag of (10, -4) pans by (-10, 4).
  EXPECT_EQ(f.pan_x, -10.0f);
  EXPECT_EQ(f.pan_y, 4.0f);

  InputEvent button;
  button.kind = EventKind::kButtonDown;
  button.button = 2;  // middle: ignored
  button.x = 5;
  translate_event(f, button);
  EXPECT_FALSE(f.left_click || f.right_click);
  // An ignored button must not move the click point either, although its event carried x = 5.
  EXPECT_EQ(f.click_x, 0.0f);
  button.button = 1;
  button.x = 30;
  button.y = 40;
  translate_event(f, button);
  button.button = 3;
  button.x = 70;
  button.y = 80;
  translate_event(f, button);
  // Both flags survive, but they share one click point, so the left click at (30, 40) loses its
  // position to the right click.
  EXPECT_TRUE(f.left_click && f.right_click);
  EXPECT_EQ(f.click_x, 70.0f);  // the last click of the frame
  EXPECT_EQ(f.click_y, 80.0f);

  InputEvent text;
  text.kind = EventKind::kText;
  text.text = "a";
  translate_event(f, text);
  // One letter in two UTF-8 bytes; both must be appended together.
  text.text = "\xc3\xa9";
  translate_event(f, text);
  EXPECT_EQ(f.text, "a\xc3\xa9");

  InputEvent pad;
  pad.kind = EventKind::kPadButtonDown;
  pad.pad_code = 3;
  translate_event(f, pad);
  pad.pad_code = -1;  // guide
  translate_event(f, pad);
  pad.kind = EventKind::kPadButtonUp;
  pad.pad_code = 1;
  translate_event(f, pad);
  // The negative code is dropped, since as an unsigned byte it would read 255. The button-up event
  // adds nothing either.
  EXPECT_EQ(f.pad_buttons, Codes{3});
}

TEST(InputTranslate, WindowPointsMapThroughTheInverseLetterbox) {
  // fw and fh are the frame size, ow and oh the output size, wx and wy the window point, fx and fy
  // the expected frame point.
  struct Case {
    int fw, fh, ow, oh;
    float wx, wy, fx, fy;
  };
  // For 800x600 in 1920x1080 the scale is min(2.4, 1.8) = 1.8, so the picture is 1440 wide with a
  // bar of 240 on each side. Window x = 100 gives (100 - 240) / 1.8 = -77.78: points in a bar are
  // not clamped. Where either size is zero there is no scale to divide by, and the point passes
  // through unchanged.
  const Case cases[] = {
      {800, 600, 1600, 1200, 400, 300, 200, 150},
      {800, 600, 1920, 1080, 100, 500, -77.78f, 277.78f},  // in the left bar
      {800, 600, 1920, 1080, 240, 0, 0, 0},
      {800, 600, 800, 600, 123, 45, 123, 45},  // same size
      {0, 0, 1920, 1080, 123, 45, 123, 45},    // no frame yet
      {800, 600, 0, 0, 123, 45, 123, 45},      // minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " in " << c.ow << "x" << c.oh);
    InputFrame f;
    // Pointer and click point start equal, so both must go through the same mapping.
    f.mouse_x = f.click_x = c.wx;
    f.mouse_y = f.click_y = c.wy;
    map_to_frame(f, c.fw, c.fh, c.ow, c.oh);
    EXPECT_NEAR(f.mouse_x, c.fx, 0.01);
    EXPECT_NEAR(f.mouse_y, c.fy, 0.01);
    EXPECT_NEAR(f.click_x, c.fx, 0.01);
    EXPECT_NEAR(f.click_y, c.fy, 0.01);
  }
}

TEST(InputTranslate, PanIsScaledIntoFramePixels) {
  // A right-button drag of 10 window pixels at scale 2 pans 5 frame pixels.
  InputFrame drag;
  InputEvent motion;
  motion.kind = EventKind::kMotion;
  motion.rel_x = 10;
  motion.right_button_held = true;
  translate_event(drag, motion);
  map_to_frame(drag, 800, 600, 1600, 1200);
  EXPECT_FLOAT_EQ(drag.pan_x, -5.0f);

  // Held arrows pan 24 window pixels a frame: 12 frame pixels at scale 2.
  InputFrame arrows;
  DeviceSample s;
  s.right_arrow = true;
  s.up_arrow = true;
  apply_device_sample(arrows, s);
  map_to_frame(arrows, 800, 600, 1600, 1200);
  // The right arrow pans toward positive x, the opposite sign to a drag to the right; up is
  // negative because y grows downward.
  EXPECT_FLOAT_EQ(arrows.pan_x, 12.0f);
  EXPECT_FLOAT_EQ(arrows.pan_y, -12.0f);
}

TEST(InputTranslate, PointerButtonsAndCtrlComeFromTheDeviceState) {
  InputFrame f;
  DeviceSample s;
  s.mouse_x = 17;
  s.mouse_y = 23;
  s.right_button = true;
  s.ctrl = true;
  // The result tells whether the stick moved the pointer, not whether the sample was used.
  EXPECT_FALSE(apply_device_sample(f, s));
  EXPECT_EQ(f.mouse_x, 17.0f);
  EXPECT_EQ(f.mouse_y, 23.0f);
  EXPECT_FALSE(f.left_held);
  EXPECT_TRUE(f.right_held);
  EXPECT_TRUE(f.ctrl);
  // Gamepad readings are ignored without a pad.
  s.left_x = 32767;
  s.south_held = true;
  EXPECT_FALSE(apply_device_sample(f, s));
  EXPECT_FALSE(f.left_held);
}

TEST(InputTranslate, StickDeadZoneAndPointerMove) {
  // 6000 / 32767 = 0.183 counts as rest, while 7000 / 32767 = 0.2136 is passed on as it is,
  // without being stretched from the edge of the dead zone.
  EXPECT_EQ(pad_axis(6000), 0.0f);   // 0.183: dead
  EXPECT_EQ(pad_axis(-6000), 0.0f);
  EXPECT_NEAR(pad_axis(7000), 0.2136f, 1e-4);
  // The negative end of the axis is one step longer, so the result may fall slightly below -1.
  EXPECT_NEAR(pad_axis(-32768), -1.00003f, 1e-4);

  DeviceSample s;
  s.has_pad = true;
  s.output_w = 800;
  s.output_h = 600;
  s.mouse_x = 100;
  s.mouse_y = 100;
  s.left_x = 7000;
  InputFrame f;
  EXPECT_TRUE(apply_device_sample(f, s));
  // 0.2136 times 14 window pixels is 2.99.
  EXPECT_NEAR(f.mouse_x - 100.0f, 2.99f, 0.01);
  EXPECT_EQ(f.mouse_y, 100.0f);

  // The pointer stays inside the output.
  s.mouse_x = 795;
  s.mouse_y = 2;
  s.left_x = 32767;
  s.left_y = -32767;
  InputFrame edge;
  EXPECT_TRUE(apply_device_sample(edge, s));
  // 795 + 14 would be 809, but 799 is the last column of an output 800 wide; likewise 2 - 14 stops
  // at 0.
  EXPECT_EQ(edge.mouse_x, 799.0f);
  EXPECT_EQ(edge.mouse_y, 0.0f);

  s.left_x = s.left_y = 6000;
  InputFrame still;
  EXPECT_FALSE(apply_device_sample(still, s));
}

TEST(InputTranslate, PadPanZoomDpadAndClicks) {
  DeviceSample s;
  s.has_pad = true;
  s.output_w = 800;
  s.output_h = 600;
  s.mouse_x = 40;
  s.mouse_y = 50;
  s.right_x = 32767;
  s.right_y = -32767;
  s.right_trigger = 32767;
  s.dpad_right = true;
  s.dpad_up = true;
  s.south_held = true;
  InputFrame f;
  // Queued presses become clicks in apply_device_sample, which places them at the sampled pointer,
  // here (40, 50).
  f.pad_buttons = {2, 1, 0};  // west, east, south pressed this frame
  apply_device_sample(f, s);
  EXPECT_FLOAT_EQ(f.pan_x, 24.0f);
  EXPECT_FLOAT_EQ(f.pan_y, -24.0f);
  // A fully pulled right trigger multiplies the zoom by 1 + 0.03; the left one divides, so a half
  // pull below gives about 1 / 1.015.
  EXPECT_NEAR(f.zoom, 1.03f, 1e-6);
  EXPECT_EQ(f.dpad_x, 1);
  EXPECT_EQ(f.dpad_y, -1);
  EXPECT_TRUE(f.right_click);
  EXPECT_TRUE(f.left_click);
  EXPECT_EQ(f.click_x, 40.0f);
  EXPECT_EQ(f.click_y, 50.0f);
  EXPECT_TRUE(f.left_held);

  DeviceSample left;
  left.has_pad = true;
  left.left_trigger = 16384;
  InputFrame g;
  apply_device_sample(g, left);
  EXPECT_NEAR(g.zoom, 1.0f / (1.0f + 0.03f * (16384.0f / 32767.0f)), 1e-6);
  EXPECT_FALSE(g.left_click || g.right_click || g.left_held);
}

// clear_events drops what happened once and keeps held buttons, the pointer and enter. clear drops
// those too. A third group outlives both, so whoever reads those fields has to reset them.
TEST(InputFrame, ClearDropsInputAndKeepsTheDocumentedFields) {
  InputFrame f;
  f.quit = f.minimised = f.ctrl = f.f12 = f.backspace = f.alt_enter = true;
  f.escape = f.space = f.tab = f.enter = f.left_click = f.right_click = f.left_held = f.right_held = true;
  f.keys = {1, 2};
  f.pad_buttons = {3};
  f.text = "x";
  f.pan_x = f.pan_y = 3;
  f.zoom = 2;
  f.click_x = 11;
  f.click_y = 12;
  f.mouse_x = 5;
  f.mouse_y = 6;
  f.dpad_x = 1;
  f.dpad_y = -1;

  // A copy, so that both clears start from the same filled frame.
  InputFrame events = f;
  events.clear_events();
  EXPECT_FALSE(events.escape || events.space || events.tab || events.left_click || events.right_click);
  EXPECT_TRUE(events.keys.empty() && events.pad_buttons.empty() && events.text.empty());
  EXPECT_EQ(events.pan_x, 0.0f);
  EXPECT_EQ(events.zoom, 1.0f);
  EXPECT_TRUE(events.enter && events.left_held && events.right_held);
  EXPECT_EQ(events.mouse_x, 5.0f);

  f.clear();
  EXPECT_FALSE(f.enter || f.left_held || f.right_held || f.escape || f.left_click);
  // -1 lies outside the frame, whereas 0 would be a real pixel.
  EXPECT_EQ(f.mouse_x, -1.0f);
  EXPECT_EQ(f.mouse_y, -1.0f);
  EXPECT_EQ(f.pan_y, 0.0f);
  // Zoom is a factor, so its neutral value is 1; from 0 no wheel step could bring it back.
  EXPECT_EQ(f.zoom, 1.0f);
  EXPECT_TRUE(f.keys.empty());
  // Kept by both clears.
  for (const InputFrame* g : {&f, &events}) {
    EXPECT_TRUE(g->quit && g->minimised && g->ctrl && g->f12 && g->backspace && g->alt_enter);
    EXPECT_EQ(g->click_x, 11.0f);
    EXPECT_EQ(g->click_y, 12.0f);
    EXPECT_EQ(g->dpad_x, 1);
    EXPECT_EQ(g->dpad_y, -1);
  }
}

}  // namespace
}  // namespace vyr::platform
