// The Platform on SDL's dummy video driver: open, present and close, and SDL
// events pushed into the queue arriving as InputFrame fields.
#include "platform/window/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/stall_watchdog.h"

namespace vyr::platform {
namespace {

// Opens a fresh 1600x1200 window for each test and closes it afterwards. The push helpers feed
// SDL's own queue, so a test drives the same poll_input path as real input.
class PlatformDummy : public testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    WindowSpec spec;
    spec.width = 1600;
    spec.height = 1200;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a window that
    // failed to open.
    ASSERT_TRUE(platform.open(spec));
    // Opening the window can queue events of its own; they are dropped so that the first poll sees
    // only what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { platform.close(); }

  // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it.
  // The assertion leaves only this helper, not the calling test.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
  }

  Platform platform;
};

TEST(PlatformClosed, EveryOperationIsHarmlessWithoutAWindow) {
  Platform p;
  EXPECT_FALSE(p.is_open());
  EXPECT_TRUE(p.no_display());
  const std::uint32_t px[4] = {};
  p.present(2, 2, px);
  p.add_cursor(1, 2, 2, px, 0, 0);
  p.set_cursor(1);
  p.show_cursor(false);
  EXPECT_EQ(p.cursor_count(), 0u);
  EXPECT_EQ(p.current_cursor(), -1);
  // Without a window the hide request above is not recorded, in contrast to the open case in
  // UnknownCursorIdsChangeNothing.
  EXPECT_TRUE(p.cursor_shown());
  EXPECT_FALSE(p.set_fullscreen(true));
  EXPECT_FALSE(p.is_fullscreen());
  EXPECT_EQ(p.output_width(), 0);
  EXPECT_EQ(p.desktop_mode(), (DisplaySize{0, 0}));
  EXPECT_TRUE(p.display_modes().empty());
  InputFrame f;
  StallWatchdog dog;
  const std::uint8_t pixel[4] = {0, 0, 0, 255};
  // The frame matters: a beat on a watchdog with neither a frame nor a running thread stores
  // nothing, and the heartbeat would stay 0.
  dog.add_cursor_frame(1, 1, pixel, 0, 0);  // a watchdog that exists, not started
  p.watchdog = &dog;
  EXPECT_FALSE(p.poll_input(f));
  EXPECT_NE(dog.heartbeat_ms(), 0u);  // the poll beats even without a window
  p.close();
}

TEST_F(PlatformDummy, OpensPresentsAndCloses) {
  EXPECT_TRUE(platform.is_open());
  EXPECT_FALSE(platform.no_display());
  EXPECT_EQ(platform.output_width(), 1600);
  EXPECT_EQ(platform.output_height(), 1200);
  for (const int filter : {kFilterNearest, kFilterSharp, kFilterLinear}) {
    // In the 1600x1200 window the 800x600 frames scale by 2, 700x500 by about 2.29 (1600 / 700,
    // the smaller ratio) and 1600x1200 by 1. The repeated 800x600 presents an unchanged size. The
    // pictures are not compared here.
    platform.filter_mode = filter;
    // Same size, whole scale, fractional scale and a changed frame size.
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{800, 600}, std::pair{700, 500}, std::pair{1600, 1200}}) {
      std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h, 0xFF336699u);
      platform.present(w, h, pixels.data());
    }
  }
  platform.present(4, 4, nullptr);  // no pixels: nothing drawn
  platform.close();
  EXPECT_FALSE(platform.is_open());
  EXPECT_EQ(platform.output_width(), 0);
}

TEST_F(PlatformDummy, DesktopModesAndWindowOperations) {
  const DisplaySize desktop = platform.desktop_mode();
  EXPECT_GT(desktop.w, 0);
  EXPECT_GT(desktop.h, 0);
  const auto modes = platform.display_modes();
  ASSERT_FALSE(modes.empty());
  for (size_t i = 1; i < modes.size(); ++i) {
    // Widened before multiplying so that large modes can't overflow int. Equal areas are allowed,
    // hence the less-or-equal.
    EXPECT_LE(static_cast<long long>(modes[i - 1].w) * modes[i - 1].h,
              static_cast<long long>(modes[i].w) * modes[i].h);
  }
  platform.centre_window(900, 700);
  EXPECT_EQ(platform.output_width(), 900);
  EXPECT_EQ(platform.output_height(), 700);
  platform.centre_window(0, 700);  // ignored
  EXPECT_EQ(platform.output_width(), 900);
  platform.set_min_size(640, 480);
  platform.set_vsync(false);

  StallWatchdog dog;
  const std::uint8_t pixel[4] = {0, 0, 0, 255};
  dog.add_cursor_frame(1, 1, pixel, 0, 0);
  platform.watchdog = &dog;
  // The window is not fullscreen at this point, yet the request must still beat.
  platform.set_fullscreen(false);
  EXPECT_NE(dog.heartbeat_ms(), 0u);  // a mode switch beats
  EXPECT_FALSE(platform.is_fullscreen());
}

TEST_F(PlatformDummy, QuitStopsThePollAndLeavesLaterEventsQueued) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  // Queued behind the quit event; it must survive the first poll and come out of the second as key
  // 4.
  push_key(SDLK_F1);
  InputFrame f;
  f.keys = {9};  // stale input from an earlier frame
  EXPECT_FALSE(platform.poll_input(f));
  EXPECT_TRUE(f.quit);
  EXPECT_TRUE(f.keys.empty());
  InputFrame next;
  EXPECT_TRUE(platform.poll_input(next));
  EXPECT_FALSE(next.quit);
  EXPECT_EQ(next.keys, std::vector<std::uint8_t>{4});
}

TEST_F(PlatformDummy, PushedEventsBecomeFrameFields) {
  // The frame size sets the conversion from window to frame coordinates: 1600 / 800 gives 2, so
  // window distances and positions are halved in the results below.
  platform.frame_width = 800;  // shown at scale 2 in the 1600 x 1200 window
  platform.frame_height = 600;

  SDL_Event minimised{};
  minimised.type = SDL_WINDOWEVENT;
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  push(minimised);
  // Of the key events, Ctrl+S, Ctrl+Q and Page Down end up in keys, in the order pushed. Escape
  // and both Enter forms set flags of their own instead, and the auto-repeated F9 adds nothing.
  push_key(SDLK_s, KMOD_LCTRL);
  push_key(SDLK_q, KMOD_RCTRL);
  push_key(SDLK_RETURN, KMOD_LALT);
  push_key(SDLK_RETURN, KMOD_LALT, 1);
  push_key(SDLK_KP_ENTER);
  push_key(SDLK_F9, KMOD_NONE, 1);
  push_key(SDLK_PAGEDOWN);
  push_key(SDLK_ESCAPE);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Two wheel notches multiply the zoom by 1.1 each, giving 1.21.
  wheel.wheel.y = 2;
  wheel.wheel.preciseY = 2.0f;
  push(wheel);
  SDL_Event drag{};
  drag.type = SDL_MOUSEMOTION;
  // Motion with the right button held pans against the drag: 10 right and 6 up in the window
  // become -5 and 3 in frame units.
  drag.motion.state = SDL_BUTTON_RMASK;
  drag.motion.xrel = 10;
  drag.motion.yrel = -6;
  push(drag);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = 400;
  click.button.y = 300;
  push(click);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "k7", sizeof text.text.text);
  push(text);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  push(pad);
  // The guide button must leave no entry, so pad_buttons holds just Y as 3 and A as 0, in the
  // order pushed.
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;
  push(pad);
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  push(pad);

  InputFrame f;
  ASSERT_TRUE(platform.poll_input(f));
  EXPECT_TRUE(f.minimised);
  EXPECT_EQ(f.keys, (std::vector<std::uint8_t>{14, 15, 18}));
  EXPECT_TRUE(f.escape);
  EXPECT_TRUE(f.alt_enter);
  EXPECT_TRUE(f.enter);  // the keypad Enter without Alt
  EXPECT_NEAR(f.zoom, 1.21f, 1e-5);
  EXPECT_FLOAT_EQ(f.pan_x, -5.0f);
  EXPECT_FLOAT_EQ(f.pan_y, 3.0f);
  EXPECT_TRUE(f.left_click);
  EXPECT_FLOAT_EQ(f.click_x, 200.0f);
  EXPECT_FLOAT_EQ(f.click_y, 150.0f);
  EXPECT_EQ(f.text, "k7");
  EXPECT_EQ(f.pad_buttons, (std::vector<std::uint8_t>{3, 0}));
  EXPECT_TRUE(platform.south_button_held());

  // The event still carries button A, so this releases the button that the last push pressed.
  pad.type = SDL_CONTROLLERBUTTONUP;
  push(pad);
  InputFrame g;
  ASSERT_TRUE(platform.poll_input(g));
  EXPECT_FALSE(platform.south_button_held());
  EXPECT_TRUE(g.pad_buttons.empty());
  // These fields last for one poll and start again at their defaults; zoom is a factor, so its
  // neutral value is 1.
  EXPECT_FALSE(g.minimised || g.left_click || g.alt_enter);
  EXPECT_EQ(g.zoom, 1.0f);
}

TEST_F(PlatformDummy, VirtualGamepadComesGoesAndDrivesThePointer) {
  platform.frame_width = 1600;  // frame and output the same: window pixels stay as they are
  platform.frame_height = 1200;
  // The dummy window never has keyboard focus; SDL drops pad input of
  // unfocused windows unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  InputFrame f;
  // This poll handles the device-added event and opens the pad. It has to come before the lookup
  // below, because SDL_JoystickFromInstanceID finds only opened joysticks.
  ASSERT_TRUE(platform.poll_input(f));
  ASSERT_EQ(platform.gamepad_count(), 1u);
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);

  // Gives the pointer a known start, from which the stick then moves it by 2.99 pixels in one
  // poll.
  SDL_WarpMouseInWindow(platform.window_handle(), 100, 100);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 7000);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  // Values set on a virtual joystick take effect at the next update, so this must run before the
  // poll.
  SDL_JoystickUpdate();
  ASSERT_TRUE(platform.poll_input(f));
  EXPECT_NEAR(f.mouse_x, 102.99f, 0.01);
  EXPECT_FLOAT_EQ(f.mouse_y, 100.0f);
  EXPECT_NEAR(f.zoom, 1.03f, 1e-6);
  EXPECT_EQ(f.dpad_x, -1);
  EXPECT_EQ(f.pad_buttons, (std::vector<std::uint8_t>{0, 10}));
  EXPECT_TRUE(f.left_click);
  // The south button clicks where the stick has moved the pointer to, not at the starting 100.
  EXPECT_NEAR(f.click_x, 102.99f, 0.01);
  EXPECT_TRUE(f.left_held);
  EXPECT_TRUE(platform.south_button_held());

  // Held, not pressed again: no new click, still held.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickUpdate();
  ASSERT_TRUE(platform.poll_input(f));
  EXPECT_FALSE(f.left_click);
  EXPECT_TRUE(f.left_held);
  EXPECT_FLOAT_EQ(f.mouse_x, 103.0f);  // the system pointer was warped to the whole pixel

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  // Unplugging while the button is down must also release it, since no button-up was sent by the
  // test. left_held is checked one poll later.
  ASSERT_TRUE(platform.poll_input(f));
  EXPECT_EQ(platform.gamepad_count(), 0u);
  EXPECT_FALSE(platform.south_button_held());
  ASSERT_TRUE(platform.poll_input(f));
  EXPECT_FALSE(f.left_held);
}

TEST_F(PlatformDummy, UnknownCursorIdsChangeNothing) {
  // The dummy driver cannot build cursors: the list stays empty and the
  // default cursor stays current.
  const std::uint32_t px[4] = {0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu};
  platform.add_cursor(4, 2, 2, px, 0, 0);
  // A zero width is refused as well, whatever the driver can do.
  platform.add_cursor(5, 0, 2, px, 0, 0);
  platform.set_cursor(4);
  EXPECT_EQ(platform.current_cursor(), -1);
  platform.show_cursor(false);
  EXPECT_FALSE(platform.cursor_shown());
  platform.show_cursor(true);
  EXPECT_TRUE(platform.cursor_shown());
}

}  // namespace
}  // namespace vyr::platform
