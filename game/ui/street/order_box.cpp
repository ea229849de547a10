/*
 * Places the order column, hit-tests it, draws it and turns a clicked row into an armed order, a
 * stop or a cancel. OrderBox holds just the geometry, with x doubling as the open flag, while
 * StreetScreen keeps the highlight, hover and saved state around it. open_order_box and
 * draw_order_box store the scale, and the click and hover tests read that stored value.
 * track_order_box sets the highlight and hover time that draw_order_box paints from.
 * sync_order_box takes the box down when a plan view opens and puts it back afterwards.
 */
#include "game/ui/street/order_box.h"

#include <algorithm>
#include <cstdio>

#include "app/frame_context.h"
#include "game/assets/app_assets.h"
#include "game/ui/armed_mode.h"
#include "game/ui/street/street_screen.h"
#include "game/ui/ui_cues.h"
#include "game/ui/window_frame.h"
#include "platform/input/input_frame.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {
namespace {

constexpr std::size_t kBackgroundFrame = 4;
constexpr std::size_t kFirstHighlightFrame = 38;
constexpr int kRowCount = 6;
constexpr int kRowPitch = 22;
constexpr int kBuiltInTextScale = 2;

// Null covers missing art, an index past the end and an empty sprite, so callers need a single
// test before they draw.
const assets::Sprite* icon_frame(const AppAssets* assets, std::size_t i) {
  if (assets == nullptr || !assets->window_icons || i >= assets->window_icons->size()) return nullptr;
  const assets::Sprite& s = (*assets->window_icons)[i];
  return s.w > 0 && s.h > 0 ? &s : nullptr;
}

// Edges count as touching, which is why clamp_to leaves one extra pixel when it moves the box
// beside the clock.
bool touches(const OrderBox& b, const OrderBox::ClockRect& c) {
  return b.x + b.w >= c.x && c.x + c.w >= b.x && c.y + c.h >= b.y && b.y + b.h >= c.y;
}

}  // namespace

void OrderBox::fit_to_sprite(const AppAssets* assets, int scale) {
  if (assets != nullptr && assets->window_icons && assets->window_icons->size() > kBackgroundFrame) {
    const assets::Sprite& s = (*assets->window_icons)[kBackgroundFrame];
    w = scale * s.w;
    h = scale * s.h;
  } else {
    w = h = 0;
  }
}

void OrderBox::clamp_to(int px, int py, Bounds b, ClockRect clock, int frame_width) {
  x = px;
  y = py;
  auto clamp = [&] {
    x = std::max(x, b.left);
    y = std::max(y, b.top);
    if (x + w > b.right) x = b.right - w;
    if (y + h > b.bottom) y = b.bottom - h;
  };
  // The first clamp settles where the box would really land, since the clock test must use that
  // place and not the raw pointer.
  clamp();
  // The box goes to the clock's inner side. In a frame 640 wide, a clock at x 100 with width 80
  // puts it at 181; a clock at 500 puts a box 30 wide at 469. The clamp after it gives the bounds
  // the last word.
  if (touches(*this, clock)) x = clock.x < frame_width / 2 ? clock.x + clock.w + 1 : clock.x - w - 1;
  clamp();
}

void OrderBox::open_at(const FrameContext& ctx, const AppAssets* assets, ClockRect clock, float px, float py) {
  const int s = std::max(1, ctx.ui_scale);
  // The size must be known first, because clamp_to works from w and h.
  fit_to_sprite(assets, s);
  const int fw = ctx.frame->width;
  const int fh = ctx.frame->height;
  clamp_to(static_cast<int>(px), static_cast<int>(py), {4 * s, 45 * s, fw - 4 * s, fh - 4 * s}, clock, fw);
}

int OrderBox::hit_row(float px, float py, int s) const {
  if (!is_open()) return 0;
  const int ix = static_cast<int>(px);
  const int iy = static_cast<int>(py);
  if (ix < x + 4 * s || ix > x + 26 * s || iy < y + 4 * s) return 0;
  for (int i = 0; i < kRowCount; ++i) {
    // The rows are tested top down, so the first lower edge past the point decides. At scale 1
    // with y = 100, 104 to 125 is row 413 and 126 to 147 is row 414; from 236 on nothing is hit.
    if (iy < y + (kRowPitch * i + 26) * s) return kOrderRowKill + i;
  }
  return 0;
}

void OrderBox::draw_backdrop(present::Framebuffer& fb, const AppAssets* assets, int s, int highlight) const {
  if (!is_open()) return;
  if (const assets::Sprite* bg = icon_frame(assets, kBackgroundFrame))
    fb.blit_stretched(*bg, x + s * bg->x, y + s * bg->y, s * bg->w, s * bg->h);
  // Rows 0 to 4 have a highlight frame, 38 to 42; the cancel row has none.
  if (highlight < 0 || highlight > 4) return;
  if (const assets::Sprite* hl = icon_frame(assets, kFirstHighlightFrame + static_cast<std::size_t>(highlight)))
    fb.blit_stretched(*hl, x + s * (hl->x + 4), y + s * (kRowPitch * highlight + hl->y + 4), s * hl->w, s * hl->h);
}

void OrderBox::draw(present::Framebuffer& fb, const AppAssets* assets, int s, int id) const {
  // The id range is checked before the subtraction below, which would wrap for a small id. Ids 413
  // to 418 give caption indexes 49 to 54.
  if (!is_open() || id < kOrderRowKill || id > kOrderRowCancel || assets == nullptr || !assets->palette.valid) return;
  const std::size_t index = static_cast<std::size_t>(id - kOrderRowTooltipBase);
  if (index >= assets->tooltips.size() || assets->tooltips[index].empty()) return;
  const std::string& text = assets->tooltips[index];
  const present::Font* font =
      assets->tooltip_font && assets->tooltip_font->valid ? &*assets->tooltip_font : loaded_text_font(*assets);
  // Without a font the text is drawn in the built-in one at scale 2, and
  // the chip is measured to fit it.
  const int tw = font != nullptr ? font->width(text, 1) : present::text_width(text, kBuiltInTextScale);
  const int th = font != nullptr ? font->line_height : 8 * kBuiltInTextScale;
  // The chip sits right of the box, level with its row. The outer max wins, so a chip too large
  // for the frame keeps its left and top edges visible.
  const int cx = std::max(0, std::min(x + 34 * s, fb.width - tw - 12));
  const int cy = std::max(0, std::min(y + s * (kRowPitch * (id - kOrderRowKill) + 4), fb.height - th - 8));
  fb.blend_rect(cx, cy, tw + 12, th + 8, palette_entry(*assets, 253), 245);
  fb.frame_rect(cx, cy, tw + 12, th + 8, 1, palette_entry(*assets, 213));
  if (font != nullptr)
    font->draw(fb, cx + 6, cy + 4, text, palette_entry(*assets, 134), 1);
  else
    fb.draw_text(cx + 6, cy + 4, kBuiltInTextScale, palette_entry(*assets, 134), text);
}

void StreetScreen::open_order_box(const FrameContext& ctx, float x, float y) {
  ui_scale = std::max(1, ctx.ui_scale);
  const OrderBox::ClockRect clock = clock_rect ? clock_rect() : OrderBox::ClockRect{};
  order_box.open_at(ctx, assets, clock, x, y);
}

bool StreetScreen::click_order_box(const platform::InputFrame& input, ArmedOrder& armed, Commands& commands,
                                   UiCues& cues) {
  if (plan_view_open() || !order_box.is_open()) return false;
  const int id = order_box.hit_row(input.mouse_x, input.mouse_y, ui_scale);
  // At the fast speeds a click on a row is swallowed.
  if (fast_forward) return id != 0;
  if (id == 0) return false;
  // A negative time holds the tooltip back after a click: track_order_box adds nothing to it until
  // the pointer changes rows and resets it to 0.
  box_hover_time = -1.0;
  if (id == kOrderRowCancel) {
    cues.play_cue(0);
    armed.state = ArmedOrder::kNone;
    order_box.close();
    live_units.clear();
    marked.clear();
    std::printf("[orderbox] cancel\n");
    return true;
  }
  if (id == kOrderRowStop) {
    issue_stop(armed, commands, cues);
    return true;
  }
  cues.play_cue(0);
  armed.state = ArmedOrder::kArmed;
  // Ids 413 to 416 become modes 0 to 3, which also index kArmedModes; cancel and stop have
  // returned by now.
  armed.mode = id - kOrderRowKill;
  std::printf("[orderbox] mode %d (%s) armed\n", armed.mode, kArmedModes[static_cast<std::size_t>(armed.mode)].name);
  return true;
}

void StreetScreen::track_order_box(const platform::InputFrame& input, const ArmedOrder& armed, double dt) {
  if (!order_box.is_open())
    box_highlight = -1;
  else if (!input.left_held && !fast_forward)
    box_highlight = armed.state == ArmedOrder::kArmed ? armed.mode : -1;
  // The highlight above holds still while the button is down or at the fast speeds, but hover is
  // tracked in either case. A closed box yields 0.
  const int a = plan_view_open() ? 0 : order_box.hit_row(input.mouse_x, input.mouse_y, ui_scale);
  if (a != box_hover_id) {
    box_hover_id = a;
    box_hover_time = 0.0;
  } else if (a != 0 && box_hover_time >= 0.0) {
    box_hover_time += dt;
  }
}

void StreetScreen::sync_order_box(const FrameContext& ctx, const platform::InputFrame& input, ArmedOrder& armed) {
  const bool clear = !plan_view_open();
  // Everything below runs once per change between street and plan view, not every frame.
  if (clear == street_clear) return;
  street_clear = clear;
  if (!clear) {
    // Without a selection the older saved values stay, and the way back returns early if there is
    // still none.
    if (!live_selection().empty()) {
      saved_box_x = order_box.x;
      saved_box_y = order_box.y;
      saved_mode = armed.state == ArmedOrder::kArmed ? armed.mode : -1;
    }
    box_highlight = -1;
    order_box.close();
    // Only an armed order is dropped; a rotation in progress keeps its state.
    if (armed.state == ArmedOrder::kArmed) armed.state = ArmedOrder::kNone;
    clear_captions();
    band_active = band_moved = false;
    team_cycle.fill(0);
    return;
  }
  if (live_selection().empty()) return;
  // Opening sets the scale and size; the position it picks is overwritten next. A saved x of -1
  // leaves the box closed, as it was.
  open_order_box(ctx, input.mouse_x, input.mouse_y);
  // Back where it was, without a new clamp.
  order_box.x = saved_box_x;
  order_box.y = saved_box_y;
  if (saved_mode >= 0 && saved_mode <= 3) {
    armed.state = ArmedOrder::kArmed;
    armed.mode = saved_mode;
  } else if (armed.state == ArmedOrder::kArmed && armed.mode >= 0) {
    armed.state = ArmedOrder::kNone;
  }
}

void StreetScreen::draw_order_box(const FrameContext& ctx) {
  ui_scale = std::max(1, ctx.ui_scale);
  if (!order_box.is_open()) return;
  const int keep_x = order_box.x;
  // Measured again on each draw, so the size follows a changed scale or art.
  order_box.fit_to_sprite(assets, ui_scale);
  order_box.x = keep_x;
  order_box.draw_backdrop(*ctx.frame, assets, ui_scale, box_highlight);
  if (box_hover_id != 0 && box_hover_time >= kOrderBoxTooltipDelay)
    order_box.draw(*ctx.frame, assets, ui_scale, box_hover_id);
}

}  // namespace vyr::game::ui
