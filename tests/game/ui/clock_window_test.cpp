// The clock: which frames show the week's time and the speed, the speed
// buttons (issued even at a limit), the drag handle, and where the clock
// stands as the frame changes size.
#include "game/ui/clock_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "data/art/colour.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {
namespace {

// Drives a clock window through draws, clicks and drags on a frame buffer, with art whose frames
// can be told apart by colour. A draw also places the clock, and a click before that is refused,
// so most tests draw first. A click on a button issues a speed command, one on the handle starts a
// drag, and drag_to moves the clock or, with the mouse button up, ends the press or the drag.
// Results are read back from the pixels, the logged commands and cues, and the clock's own
// position and flags. The closing test checks the focus outline by itself.
constexpr std::uint32_t kBackdrop = 0xff000000u;

// The frame number fills one channel and the second channel (200 here, 100 for buttons) separates
// the banks, so clock frame 5 and button frame 5 differ. Numbers must stay below 256 to remain
// distinct.
std::uint32_t clock_colour(int k) { return assets::rgba(std::uint8_t(k), 200, 1, 255); }
std::uint32_t button_colour(int k) { return assets::rgba(std::uint8_t(k), 100, 2, 255); }

assets::Sprite solid(int w, int h, int ax, int ay, std::uint32_t colour) {
  assets::Sprite s;
  s.w = w;
  s.h = h;
  s.x = ax;
  s.y = ay;
  s.pixels.assign(std::size_t(w * h), colour);
  return s;
}

// Keeps the cues in the order they were asked for, so a test can check both which cue came and
// that it came once.
class CueLog final : public UiCues {
 public:
  void play_cue(int cue) override { cues.push_back(cue); }
  std::vector<int> cues;
};

// Every CLOCK frame k is one pixel at (k, 0) of the clock, every button
// frame j one pixel at (j, 1), so a drawn frame is found where it lands.
// The buttons' hit areas are separate 4 x 4 squares: slower at (0, 10),
// faster at (10, 10), and the drag handle 8 x 4 at (20, 10) with its left
// column transparent.
struct ClockFixture {
  core::World world;
  AppAssets assets;
  Commands commands{world, nullptr};
  CueLog cues;
  std::vector<CmdId> issued;
  // Stays below the members it is built from: members are initialised in declaration order, not in
  // the order they are used.
  ClockWindow clock{world, assets, commands, cues};
  present::Framebuffer frame{1280, 720};
  FrameContext ctx;

  ClockFixture() {
    assets.clock.emplace();
    for (int k = 0; k < 50; ++k) assets.clock->push_back(solid(1, 1, k, 0, clock_colour(k)));
    assets.clock_buttons.emplace();
    for (int j = 0; j < 10; ++j) assets.clock_buttons->push_back(solid(1, 1, j, 1, button_colour(j)));
    (*assets.clock_buttons)[0] = solid(4, 4, 0, 10, button_colour(0));
    (*assets.clock_buttons)[3] = solid(4, 4, 10, 10, button_colour(3));
    assets::Sprite handle = solid(8, 4, 20, 10, button_colour(9));
    // Clears pixels 0, 8, 16 and 24, the first of each row. That includes the handle's top-left
    // pixel, the one draw() samples, so frame 9 is missing from the button sets even when the
    // handle is shown.
    for (int r = 0; r < 4; ++r) handle.pixels[std::size_t(r * 8)] = 0;
    (*assets.clock_buttons)[9] = handle;
    // Logs the command whatever its result says, which lets a test see a command that changed
    // nothing. The callback holds this, so a fixture must not be copied or moved.
    commands.on_result = [this](CmdId cmd, const CmdResult&) { issued.push_back(cmd); };
    ctx.frame = &frame;
    ctx.ui_scale = 1;
    // With a week of 1625 ticks, one tick is one week step, so a case can give its step directly.
    // The start is not 0, so a draw that forgot to subtract it would show the wrong step.
    world.week_length = 1625;
    world.week_start = 1000;
  }
  // Draws one frame; answers the CLOCK frames and the button frames shown.
  std::pair<std::set<int>, std::set<int>> draw() {
    // Wipes the previous draw; otherwise frames left over from it would be counted as shown.
    frame.clear(kBackdrop);
    clock.draw(ctx);
    std::set<int> clock_frames;
    std::set<int> button_frames;
    for (int k = 0; k < 50; ++k)
      if (at_anchor((*assets.clock)[std::size_t(k)]) == clock_colour(k)) clock_frames.insert(k);
    for (int j = 0; j < 10; ++j)
      if (at_anchor((*assets.clock_buttons)[std::size_t(j)]) == button_colour(j)) button_frames.insert(j);
    return {clock_frames, button_frames};
  }
  // The pixel where a frame's top-left lands.
  std::uint32_t at_anchor(const assets::Sprite& sprite) const {
    // Design offsets grow with the scale while the clock's corner is already in frame pixels. The
    // corner is only meaningful once a draw has placed the clock.
    const int s = ctx.ui_scale;
    return pixel(int(clock.x) + sprite.x * s, int(clock.y) + sprite.y * s);
  }
  std::uint32_t pixel(int x, int y) const {
    // Outside the frame the answer is 0, which matches no art colour because those are all opaque.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
    return frame.pixels[std::size_t(y) * std::size_t(frame.width) + std::size_t(x)];
  }
  platform::InputFrame pointer(float x, float y, bool held) const {
    platform::InputFrame in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left_held = held;
    return in;
  }
};

TEST(ClockWindow, ShowsTheWeeksStepAndTheSpeed) {
  struct Case {
    std::string name;
    std::uint64_t into_week;
    std::int32_t speed;
    std::set<int> clock_frames;
    std::set<int> button_frames;
  };
  // The expected frames follow from the step: 26 + step / 325, then 30 + h for h = step % 325 / 25
  // when h is not 0, then 1 + step % 25. Step 350 gives 27, 31 and 1; step 1624 gives 30, 42 and
  // 25. The speed adds frame 43 + speed. At speed 4 face 49 replaces 48 and the 1 + step % 25
  // frame is left out; button 5 then replaces 3, as button 2 replaces 0 at speed 0.
  const std::vector<Case> cases = {
      {"start of the week: no hour frame", 0, 1, {48, 1, 26, 44}, {0, 3}},
      {"last step of the week", 1624, 2, {48, 25, 30, 42, 45}, {0, 3}},
      {"past the end holds the last step", 5000, 3, {48, 25, 30, 42, 46}, {0, 3}},
      {"top speed: its face, no minute hand", 0, 4, {49, 26, 47}, {0, 5}},
      {"speed 0 dims the slower button", 350, 0, {48, 1, 27, 31, 43}, {2, 3}},
  };
  for (const Case& c : cases) {
    ClockFixture f;
    f.world.clock.ticks = f.world.week_start + c.into_week;
    f.world.clock.speed = c.speed;
    const auto [clock_frames, button_frames] = f.draw();
    EXPECT_EQ(clock_frames, c.clock_frames) << c.name;
    EXPECT_EQ(button_frames, c.button_frames) << c.name;
  }
}

TEST(ClockWindow, WeekStepCoversTheWeekIn1625Steps) {
  EXPECT_EQ(ClockWindow::week_step(0, 0, 0), 0) << "a week without length";
  EXPECT_EQ(ClockWindow::week_step(5, 10, 100), 0) << "before the week's start";
  // The very end would be step 1625 and is held at 1624, the last one. Halfway is 812.5, which
  // rounds down to 812.
  EXPECT_EQ(ClockWindow::week_step(24000, 0, 24000), 1624);
  EXPECT_EQ(ClockWindow::week_step(12000, 0, 24000), 812);
  // Multiplying this elapsed time by 1625 would wrap in 64 bits, so it has to be bounded before it
  // is scaled.
  EXPECT_EQ(ClockWindow::week_step(~std::uint64_t{0}, 0, 0xFFFFFFFFu), 1624) << "no overflow";
}

TEST(ClockWindow, SpeedButtonsIssueTheSpeedEvenAtALimit) {
  struct Case {
    std::string name;
    std::int32_t speed;
    float px, py;  // design pixels from the clock's corner
    std::int32_t new_speed;
    int pressed;
  };
  // The points include corners of the 4 x 4 hit squares: (3, 13) is the last pixel of the slower
  // button, (10, 10) the first and (13, 13) the last of the faster one.
  const std::vector<Case> cases = {
      {"slower", 2, 1, 11, 1, 1},
      {"slower at speed 0", 0, 3, 13, 0, 1},
      {"faster", 2, 10, 10, 3, 2},
      {"faster at speed 4", 4, 13, 13, 4, 2},
  };
  for (const Case& c : cases) {
    // Scale 2 shows that the hit test maps frame pixels back to design pixels.
    for (int s : {1, 2}) {
      ClockFixture f;
      f.ctx.ui_scale = s;
      f.world.clock.speed = c.speed;
      f.draw();
      ASSERT_TRUE(f.clock.click(f.ctx, f.clock.x + c.px * float(s), f.clock.y + c.py * float(s))) << c.name;
      EXPECT_EQ(f.issued, std::vector<CmdId>{CmdId::kSetSpeed}) << c.name;
      EXPECT_EQ(f.world.clock.speed, c.new_speed) << c.name;
      EXPECT_EQ(f.clock.pressed, c.pressed) << c.name;
      EXPECT_EQ(f.cues.cues, std::vector<int>{0}) << c.name;
      // The pressed look, until the button is let go.
      const auto [clock_frames, buttons] = f.draw();
      EXPECT_TRUE(buttons.count(c.pressed == 1 ? 1 : 4)) << c.name;
      // Letting go clears the press wherever the pointer is; (0, 0) is far from the button.
      f.clock.drag_to(f.pointer(0, 0, false), 1280, 720);
      EXPECT_EQ(f.clock.pressed, 0) << c.name;
    }
  }
}

TEST(ClockWindow, PressesMissOffTheArtAndBeforeTheClockIsPlaced) {
  ClockFixture f;
  // This is where the slower button's top-left pixel will be after the first draw (1180, 620 +
  // 10), so the click fails for want of placement and not because it misses.
  EXPECT_FALSE(f.clock.click(f.ctx, 1180.f, 630.f)) << "not placed yet";
  f.draw();
  const float x = f.clock.x;
  const float y = f.clock.y;
  EXPECT_FALSE(f.clock.click(f.ctx, x + 4.f, y + 10.f)) << "just right of the slower button";
  EXPECT_FALSE(f.clock.click(f.ctx, x + 20.5f, y + 11.f)) << "the handle's transparent column";
  EXPECT_FALSE(f.clock.click(f.ctx, x + 40.f, y + 40.f)) << "the face itself takes nothing";
  EXPECT_TRUE(f.issued.empty());
  // The slower button's own frame is still there and the point lies on it, so the refusal comes
  // from the bank's length alone.
  f.assets.clock_buttons->resize(9);
  EXPECT_FALSE(f.clock.click(f.ctx, x + 1.f, y + 11.f)) << "a bank without the handle's frame takes no press";
  EXPECT_TRUE(f.issued.empty());
  EXPECT_TRUE(f.cues.cues.empty());
}

TEST(ClockWindow, StandsInTheCornerUntilDraggedThenKeepsItsPlace) {
  ClockFixture f;
  f.draw();
  // The corner position is 100 pixels in from the right and bottom edges: 1280 - 100 and 720 -
  // 100.
  EXPECT_EQ(f.clock.x, 1180.f);
  EXPECT_EQ(f.clock.y, 620.f);
  f.frame.resize(1024, 768);
  f.draw();
  EXPECT_EQ(f.clock.x, 924.f) << "not moved yet: back to the corner";
  EXPECT_EQ(f.clock.y, 668.f);

  // Grab the handle 3 px into it and drag far past the bottom-right.
  ASSERT_TRUE(f.clock.click(f.ctx, 924.f + 23.f, 668.f + 11.f));
  EXPECT_TRUE(f.clock.dragging);
  // The grab point (23, 11) stays under the pointer, so the clock does not jump when the drag
  // starts.
  f.clock.drag_to(f.pointer(300.f, 200.f, true), 1024, 768);
  EXPECT_EQ(f.clock.x, 300.f - 23.f);
  EXPECT_EQ(f.clock.y, 200.f - 11.f);
  // Clamping uses the clock's 67 x 88 size, not the 100-pixel corner margin, so a drag can go
  // nearer the edge than the starting place.
  f.clock.drag_to(f.pointer(5000.f, 5000.f, true), 1024, 768);
  EXPECT_EQ(f.clock.x, 1024.f - 67.f);
  EXPECT_EQ(f.clock.y, 768.f - 88.f);
  f.clock.drag_to(f.pointer(-50.f, -50.f, true), 1024, 768);
  EXPECT_EQ(f.clock.x, 0.f);
  EXPECT_EQ(f.clock.y, 0.f);
  f.clock.drag_to(f.pointer(600.f, 500.f, true), 1024, 768);
  // The release ends the drag without moving the clock to the pointer, so x is still 577 from the
  // move before.
  f.clock.drag_to(f.pointer(9.f, 9.f, false), 1024, 768);
  EXPECT_FALSE(f.clock.dragging);
  f.clock.drag_to(f.pointer(9.f, 9.f, true), 1024, 768);
  EXPECT_EQ(f.clock.x, 600.f - 23.f) << "a released drag no longer follows";

  // A smaller frame clamps the dragged clock instead of sending it back.
  f.frame.resize(400, 300);
  f.draw();
  EXPECT_EQ(f.clock.x, 400.f - 67.f);
  EXPECT_EQ(f.clock.y, 300.f - 88.f);
  f.frame.resize(1280, 720);
  // The clamped place has replaced the dragged one: x stays 333 and returns neither to 577 nor to
  // the corner.
  f.draw();
  EXPECT_EQ(f.clock.x, 400.f - 67.f) << "a larger one keeps it";
}

TEST(ClockWindow, AFrameNarrowerThanTheClockPinsItByTheUpperBound) {
  ClockFixture f;
  f.ctx.ui_scale = 2;
  f.draw();
  ASSERT_TRUE(f.clock.click(f.ctx, f.clock.x + 21.f * 2, f.clock.y + 11.f * 2));
  // 100 x 150 at scale 2: the clock is 134 x 176, so both upper bounds
  // (-34 and -26) lie below 0 and win.
  f.clock.drag_to(f.pointer(50.f, 50.f, true), 100, 150);
  EXPECT_EQ(f.clock.x, -34.f);
  EXPECT_EQ(f.clock.y, -26.f);
  f.frame.resize(100, 150);
  f.draw();
  EXPECT_EQ(f.clock.x, -34.f) << "placement clamps the same way";
  EXPECT_EQ(f.clock.y, -26.f);
  EXPECT_TRUE(f.clock.click(f.ctx, -34.f + 21.f * 2, -26.f + 11.f * 2)) << "a clock left of the edge is still placed";
}

TEST(ClockWindow, DrawsNothingWithShortBanks) {
  for (int which = 0; which < 2; ++which) {
    ClockFixture f;
    if (which == 0) f.assets.clock->resize(49);
    if (which == 1) f.assets.clock_buttons->resize(5);
    const auto [clock_frames, buttons] = f.draw();
    EXPECT_TRUE(clock_frames.empty()) << which;
    EXPECT_TRUE(buttons.empty()) << which;
    // An unplaced clock also refuses clicks, so nothing invisible can be pressed.
    EXPECT_FALSE(f.clock.placed) << "not placed either";
  }
}

TEST(FocusOutline, FramesTwoPixelsOutsideAValidRectangle) {
  present::Framebuffer frame(20, 20);
  frame.clear(kBackdrop);
  draw_focus_outline(frame, FocusRect{false, 5, 5, 4, 4}, kFocusOutlineColour);
  // ASSERT stops at the first wrong pixel instead of reporting up to 400 of them.
  for (std::uint32_t p : frame.pixels) ASSERT_EQ(p, kBackdrop) << "an invalid rectangle draws nothing";
  draw_focus_outline(frame, FocusRect{true, 5, 5, 4, 4}, kFocusOutlineColour);
  const auto at = [&](int x, int y) { return frame.pixels[std::size_t(y * 20 + x)]; };
  // The rectangle covers 5 to 8, so the outline fills 3 and 4 before it and 9 and 10 after it; 2
  // and 11 are the first pixels beyond.
  EXPECT_EQ(at(3, 3), kFocusOutlineColour);
  EXPECT_EQ(at(4, 4), kFocusOutlineColour);
  EXPECT_EQ(at(5, 5), kBackdrop) << "the rectangle itself stays clear";
  EXPECT_EQ(at(10, 10), kFocusOutlineColour);
  EXPECT_EQ(at(11, 11), kBackdrop);
  EXPECT_EQ(at(2, 2), kBackdrop);
}

}  // namespace
}  // namespace vyr::game::ui
