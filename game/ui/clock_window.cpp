/*
 * Draws the game clock as a stack of sprite layers and handles its speed buttons and drag handle.
 * Drawing sets the scale and position that hit testing and dragging then use, so a click is
 * refused until the clock has been placed. A click either sends a speed command or starts a drag,
 * and the drag update moves the window while the button is held and ends the press when it is
 * released.
 */
#include "game/ui/clock_window.h"

#include <algorithm>
#include <cmath>

#include "core/world/sim_clock.h"
#include "core/world/world.h"
#include "data/art/colour.h"
#include "data/art/sprite.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {

namespace {

constexpr std::int32_t kTopSpeed = 4;
constexpr std::int32_t kTopSpeedMultiplier = 10;

// Within lo .. hi; when hi is below lo, hi wins (a frame narrower than the
// clock pins it to the left or top edge's far side, not past it).
float clamp_upper_wins(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

const assets::Sprite* frame_at(const std::optional<assets::SpriteBank>& bank, int k) {
  if (!bank || k < 0 || std::size_t(k) >= bank->size()) return nullptr;
  return &(*bank)[std::size_t(k)];
}

}  // namespace

// Maps the time into the week onto steps 0 to kWeekSteps - 1. Ticks before the week's start count
// as 0, and a zero length returns early to avoid dividing by zero. At or past the week's end the
// quotient would be kWeekSteps itself, so the last step is held instead.
int ClockWindow::week_step(std::uint64_t ticks, std::uint64_t week_start, std::uint32_t week_length) {
  if (week_length == 0) return 0;
  const std::uint64_t into = ticks > week_start ? ticks - week_start : 0;
  const std::uint64_t done = std::min<std::uint64_t>(week_length, into);
  return int(std::min<std::uint64_t>(done * kWeekSteps / week_length, kWeekSteps - 1));
}

void ClockWindow::place(int frame_w, int frame_h) {
  // Nothing is recomputed while the frame size stays the same, so a dragged position survives from
  // one draw to the next.
  if (frame_w == last_width && frame_h == last_height) return;
  const float s = float(scale);
  // Until the player has dragged the clock, each resize puts it back at its inset from the right
  // and bottom edges. After a drag it keeps its place and is only pulled back inside the frame.
  if (!placed || !moved) {
    x = float(frame_w) - kInset * s;
    y = float(frame_h) - kInset * s;
  } else {
    x = clamp_upper_wins(x, 0.0f, float(frame_w) - kWidth * s);
    y = clamp_upper_wins(y, 0.0f, float(frame_h) - kHeight * s);
  }
  last_width = frame_w;
  last_height = frame_h;
  placed = true;
}

void ClockWindow::blit(present::Framebuffer& frame, const assets::Sprite& sprite) const {
  if (sprite.w <= 0) return;
  // The window position is floored before the sprite offsets are added, so all layers land on the
  // same whole pixel and cannot drift apart.
  frame.blit_stretched(sprite, int(std::floor(x)) + scale * sprite.x, int(std::floor(y)) + scale * sprite.y,
                       sprite.w * scale, sprite.h * scale);
}

void ClockWindow::draw(const FrameContext& ctx) {
  if (ctx.frame == nullptr || !assets_.clock || assets_.clock->size() < kClockFrames || !assets_.clock_buttons ||
      assets_.clock_buttons->size() < kButtonFramesDrawn) {
    return;
  }
  // The scale must be set before placing, which multiplies the inset and size by it.
  scale = std::max(1, ctx.ui_scale);
  present::Framebuffer& frame = *ctx.frame;
  place(frame.width, frame.height);

  const int a = week_step(world_.clock.ticks, world_.week_start, world_.week_length);
  const std::int32_t v = std::clamp(world_.clock.speed, 0, kTopSpeed);
  const bool top = core::sim_speed_multiplier(v) >= kTopSpeedMultiplier;

  const assets::SpriteBank& clock = *assets_.clock;
  blit(frame, clock[top ? kTopSpeedFaceFrame : kFaceFrame]);
  // At top speed the special face replaces both the normal face and this layer, while the day,
  // hour and speed layers are still drawn.
  if (!top) blit(frame, clock[std::size_t(a % kStepsPerHour + 1)]);
  // The day index stops at 4, so any later steps reuse the fifth day frame.
  blit(frame, clock[std::size_t(kDayFrame + std::min(a / (kStepsPerHour * kHoursPerDay), 4))]);
  const int hour = (a / kStepsPerHour) % kHoursPerDay;
  // Hour 0 has no layer of its own; the others use the frame kHourFrame + hour.
  if (hour != 0) blit(frame, clock[std::size_t(kHourFrame + hour)]);
  blit(frame, clock[std::size_t(kSpeedFrame + v)]);

  const assets::SpriteBank& buttons = *assets_.clock_buttons;
  // The pressed look wins over the limit look, so a press at speed 0 still shows.
  const int slower = pressed == kSlowerPressed ? kSlowerPressedFrame : v == 0 ? kSlowerAtLimitFrame : kSlowerFrame;
  const int faster =
      pressed == kFasterPressed ? kFasterPressedFrame : v == kTopSpeed ? kFasterAtLimitFrame : kFasterFrame;
  blit(frame, buttons[std::size_t(slower)]);
  blit(frame, buttons[std::size_t(faster)]);
}

bool ClockWindow::hit(int k, float px, float py) const {
  const assets::Sprite* sprite = frame_at(assets_.clock_buttons, k);
  if (sprite == nullptr || sprite->w <= 0 || sprite->h <= 0) return false;
  const float s = float(scale);
  // This undoes the scaling and offsets of blit. At scale 2, a point 11 pixels right of the
  // sprite's left edge falls in sprite column 5. Flooring sends a point just outside the left or
  // top edge to -1, where truncation would give 0 and count as a hit.
  const double i = std::floor((px - (s * float(sprite->x) + x)) / s);
  const double j = std::floor((py - (s * float(sprite->y) + y)) / s);
  if (i < 0 || j < 0 || i >= sprite->w || j >= sprite->h) return false;
  const std::size_t at = std::size_t(j) * std::size_t(sprite->w) + std::size_t(i);
  // Transparent pixels do not count, so clicks pass through the gaps in a sprite's shape.
  return at < sprite->pixels.size() && assets::alpha_of(sprite->pixels[at]) != 0;
}

bool ClockWindow::click(const FrameContext&, float px, float py) {
  if (!assets_.clock_buttons || assets_.clock_buttons->size() < kButtonFramesPressed || !placed) return false;
  const std::int32_t speed = world_.clock.speed;
  // At a limit the command still goes out, so the journal holds every press.
  if (hit(kSlowerFrame, px, py)) {
    commands_.set_speed(SpeedArgs{std::max(speed - 1, 0)});
    pressed = kSlowerPressed;
    cues_.play_cue(0);
    return true;
  }
  if (hit(kFasterFrame, px, py)) {
    commands_.set_speed(SpeedArgs{std::min(speed + 1, kTopSpeed)});
    pressed = kFasterPressed;
    cues_.play_cue(0);
    return true;
  }
  // The handle is tested last, so a button wins wherever the two overlap.
  if (hit(kHandleFrame, px, py)) {
    dragging = true;
    // Keeping the grab offset stops the window from jumping its corner to the mouse when the drag
    // begins.
    drag_dx = px - x;
    drag_dy = py - y;
    return true;
  }
  return false;
}

void ClockWindow::drag_to(const platform::InputFrame& input, int frame_w, int frame_h) {
  if (dragging) {
    if (input.left_held) {
      // From now on a resize no longer returns the clock to its corner.
      moved = true;
      const float s = float(scale);
      x = clamp_upper_wins(input.mouse_x - drag_dx, 0.0f, float(frame_w) - kWidth * s);
      y = clamp_upper_wins(input.mouse_y - drag_dy, 0.0f, float(frame_h) - kHeight * s);
    } else {
      dragging = false;
    }
  }
  // This runs whether or not a drag was under way, because a button press does not set dragging.
  if (!input.left_held) pressed = kNonePressed;
}

void draw_focus_outline(present::Framebuffer& frame, const FocusRect& rect, std::uint32_t colour) {
  if (!rect.valid) return;
  // The outline sits outside the rectangle: one 20 wide at x = 10 gets a frame 24 wide at x = 8.
  frame.frame_rect(rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4, 2, colour);
}

}  // namespace vyr::game::ui
