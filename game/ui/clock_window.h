#pragma once
// The game screen's clock: the time of the working week and the speed, a
// button each to slow the game down and to speed it up, and a handle to
// drag it by. Also the outline the application draws round its focus.
#include <cstdint>

#include "game/ui/screen.h"

namespace vyr::core {
class World;
}
namespace vyr::assets {
struct Sprite;
}
namespace vyr::platform {
struct InputFrame;
}
namespace vyr::present {
struct Framebuffer;
}

namespace vyr::game {
struct AppAssets;
class Commands;
}  // namespace vyr::game

namespace vyr::game::ui {

class UiCues;

class ClockWindow final : public Screen {
 public:
  // The clock's size in design pixels.
  static constexpr int kWidth = 67;
  static constexpr int kHeight = 88;
  // How far in from the right and bottom edges it first stands.
  static constexpr int kInset = 100;
  // CLOCK.spr frames.
  static constexpr int kDayFrame = 26;
  static constexpr int kHourFrame = 30;  // + the hour 1..12
  static constexpr int kSpeedFrame = 43;
  static constexpr int kFaceFrame = 48;
  static constexpr int kTopSpeedFaceFrame = 49;
  static constexpr std::size_t kClockFrames = 50;
  // ClockButtons.spr frames.
  static constexpr int kSlowerFrame = 0;
  static constexpr int kSlowerPressedFrame = 1;
  static constexpr int kSlowerAtLimitFrame = 2;
  static constexpr int kFasterFrame = 3;
  static constexpr int kFasterPressedFrame = 4;
  static constexpr int kFasterAtLimitFrame = 5;
  static constexpr int kHandleFrame = 9;
  static constexpr std::size_t kButtonFramesDrawn = 6;
  static constexpr std::size_t kButtonFramesPressed = 10;
  // Steps of a week: 5 days of 13 hours of 25 steps.
  static constexpr std::int64_t kWeekSteps = 1625;
  static constexpr int kStepsPerHour = 25;
  static constexpr int kHoursPerDay = 13;

  // Values of `pressed`.
  static constexpr int kNonePressed = 0;
  static constexpr int kSlowerPressed = 1;
  static constexpr int kFasterPressed = 2;

  ClockWindow(const core::World& world, const AppAssets& assets, Commands& commands, UiCues& cues)
      : world_(world), assets_(assets), commands_(commands), cues_(cues) {}

  void draw(const FrameContext& ctx) override;
  bool click(const FrameContext& ctx, float x, float y) override;
  // Every street frame: follows the pointer while dragging and lets go of a
  // pressed button once the left button is up.
  void drag_to(const platform::InputFrame& input, int frame_w, int frame_h);
  // Whether ClockButtons frame k, placed at the clock, has an opaque pixel
  // under the pointer.
  bool hit(int frame, float px, float py) const;
  // The week's progress in steps, 0 .. 1624.
  static int week_step(std::uint64_t ticks, std::uint64_t week_start, std::uint32_t week_length);

  float x = -1.0f;  // top-left in frame pixels; -1 until the first draw
  float y = -1.0f;
  // Set by the first draw. Not read from x: on a frame narrower than the
  // clock a placed clock stands at a negative x.
  bool placed = false;
  bool dragging = false;
  bool moved = false;  // the player has dragged it at least once
  int last_width = 0;
  int last_height = 0;
  int scale = 1;
  float drag_dx = 0.0f;
  float drag_dy = 0.0f;
  int pressed = kNonePressed;

 private:
  void place(int frame_w, int frame_h);
  void blit(present::Framebuffer& frame, const assets::Sprite& sprite) const;

  const core::World& world_;
  const AppAssets& assets_;
  Commands& commands_;
  UiCues& cues_;
};

// A rectangle the application keeps the focus on.
struct FocusRect {
  bool valid = false;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The colour the application outlines its focus in.
inline constexpr std::uint32_t kFocusOutlineColour = 0xff37afd4u;

// A 2-pixel frame just outside a valid rectangle.
void draw_focus_outline(present::Framebuffer& frame, const FocusRect& rect, std::uint32_t colour);

}  // namespace vyr::game::ui
