/*
 * Lays out, draws and answers the pointer for the planning plaque, the week-end window and the
 * tooltip chip. For the first two, layout rebuilds the clickable widgets from the same rectangle
 * helpers that draw uses, so the picture and the hit areas agree; hover and click then test the
 * widgets of the last layout, which therefore has to run first. Visibility is checked at draw,
 * hover and click time, not in layout. Button presses leave through a callback on the plaque and a
 * flag on the week-end window, and the chip merely paints the state it is given.
 */
#include "game/ui/plaque_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/ui_state.h"
#include "game/ui/window_frame.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {
namespace {

constexpr std::string_view kBeginLabel = "[ BEGIN THE WORKING WEEK ]";
constexpr std::uint32_t kPlaqueFill = 0xff101c22u;
constexpr std::uint32_t kPlaqueAccent = 0xff37afd4u;
constexpr std::uint32_t kButtonFill = 0xff26323cu;
constexpr std::uint32_t kButtonText = 0xffc8e1ebu;
constexpr std::uint32_t kWeekEndText = 0xff0a0a0au;
constexpr std::uint32_t kWeekEndHint = 0xff41505au;
constexpr int kBuiltInScale = 2;
// Height the plaque's figures assume without the text font.
constexpr int kBuiltInHeight = 16;

// The week-end window: a 240 x 78 client in a 248 x 103 frame.
constexpr int kWeekEndClientW = 240;
constexpr int kWeekEndClientH = 78;
constexpr int kWeekEndOuterW = kWeekEndClientW + 8;
constexpr int kWeekEndOuterH = kWeekEndClientH + 25;

// The plaque's texts as measured in its font.
struct PlaqueText {
  const present::Font* font = nullptr;
  std::string title;
  int title_w = 0;
  int label_w = 0;
  // Replaced by the font's line height when a font is loaded; the plaque's vertical positions all
  // derive from it.
  int height = kBuiltInHeight;

  int width(std::string_view text) const {
    return font != nullptr ? font->width(text, 1) : present::text_width(text, kBuiltInScale);
  }
  // Four pixels below the button's top edge, which plaque_button puts at height + 67.
  int label_y() const { return height + 71; }
  void draw(present::Framebuffer& fb, int x, int y, std::string_view text, std::uint32_t colour) const {
    if (font != nullptr)
      font->draw(fb, x, y, text, colour, 1);
    else
      fb.draw_text(x, y, kBuiltInScale, colour, text);
  }
};

PlaqueText plaque_text(const core::World& world, const AppAssets& assets) {
  PlaqueText t;
  t.font = loaded_text_font(assets);
  char title[48];
  // The world counts weeks from 0, so week 0 is shown as WEEK 1.
  std::snprintf(title, sizeof title, "WEEK %u - PLANNING", world.week + 1u);
  t.title = title;
  // Must follow the font lookup, as must the widths below, because width() measures with whichever
  // font was chosen.
  if (t.font != nullptr) t.height = t.font->line_height;
  t.title_w = t.width(t.title);
  t.label_w = t.width(kBeginLabel);
  return t;
}

WidgetRect plaque_button(const PlaqueText& t, int frame_width) {
  // Leaves 6 pixels on either side of the label and 10 more than the text height. With the
  // built-in height of 16 the button covers rows 83 to 108.
  return {(frame_width - t.label_w) / 2 - 6, t.height + 67, t.label_w + 12, t.height + 10};
}

bool inside(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

// A scale of 0 or less counts as 1, so the window's rectangles never collapse.
int scale_of(const FrameContext& ctx) { return std::max(ctx.ui_scale, 1); }

}  // namespace

// Keeps addresses, not copies: visible() sees the current values on each call, and all four
// objects must outlive the plaque.
PlanningPlaque::PlanningPlaque(const core::World& world, const AppAssets& assets, const UiState& ui,
                               const bool& week_end_shown)
    : world_(&world), assets_(&assets), ui_(&ui), week_end_shown_(&week_end_shown) {}

bool PlanningPlaque::visible() const { return world_->halted != 0 && !ui_->book_open && !*week_end_shown_; }

WidgetRect PlanningPlaque::button_rect(int frame_width) const {
  return plaque_button(plaque_text(*world_, *assets_), frame_width);
}

void PlanningPlaque::layout(const FrameContext& ctx) {
  widgets_.clear();
  widgets_.add(kPlaqueButtonId, button_rect(ctx.frame->width), [this] {
    // The callback is looked up at the click, so it may be assigned or replaced after the layout;
    // an empty one is skipped.
    if (on_begin_week) on_begin_week();
  });
}

void PlanningPlaque::draw(const FrameContext& ctx) {
  if (!visible()) return;
  present::Framebuffer& fb = *ctx.frame;
  const PlaqueText t = plaque_text(*world_, *assets_);
  const int label_y = t.label_y();
  const int plaque_w = std::max(t.title_w, t.label_w) + 24;
  const int plaque_x = (fb.width - plaque_w) / 2;
  // Ends the plaque 10 pixels below the button for any text height: at height 16 label_y is 87 and
  // plaque_h is 62, so the plaque ends at 119 and the button at 109.
  const int plaque_h = 2 * label_y - 112;
  fb.blend_rect(plaque_x, 57, plaque_w, plaque_h, kPlaqueFill, 225);
  fb.frame_rect(plaque_x, 57, plaque_w, plaque_h, 2, kPlaqueAccent);
  t.draw(fb, (fb.width - t.title_w) / 2, 63, t.title, kPlaqueAccent);

  const WidgetRect b = plaque_button(t, fb.width);
  fb.blend_rect(b.x, b.y, b.w, b.h, kButtonFill, 230);
  fb.frame_rect(b.x, b.y, b.w, b.h, 1, kPlaqueAccent);
  t.draw(fb, (fb.width - t.label_w) / 2, label_y, kBeginLabel, kButtonText);
}

int PlanningPlaque::hover(const FrameContext& /*ctx*/, float x, float y) {
  if (!visible()) return -1;
  // Only the button counts. Over the plaque's own background this gives -1, and click returns
  // false there.
  return widgets_.hit(x, y) != nullptr ? 8 : -1;
}

bool PlanningPlaque::click(const FrameContext& /*ctx*/, float x, float y) {
  if (!visible()) return false;
  Widget* w = widgets_.hit(x, y);
  if (w == nullptr) return false;
  if (w->on_click) w->on_click();
  return true;
}

WeekEndWindow::WeekEndWindow(const AppAssets& assets) : assets_(&assets) {}

WidgetRect WeekEndWindow::window_rect(const FrameContext& ctx) const {
  const int s = scale_of(ctx);
  // Centred, then raised by 60 frame pixels that do not grow with the scale. A 1280 x 720 frame at
  // scale 1 puts the window at 516, 248.
  return {(ctx.frame->width - kWeekEndOuterW * s) / 2, (ctx.frame->height - kWeekEndOuterH * s) / 2 - 60,
          kWeekEndOuterW * s, kWeekEndOuterH * s};
}

WidgetRect WeekEndWindow::ok_rect(const FrameContext& ctx) const {
  const int s = scale_of(ctx);
  const WidgetRect win = window_rect(ctx);
  // The 92 centres the button: (248 - 64) / 2. Its offsets count from the outer frame, not from
  // the client area.
  return {win.x + 92 * s, win.y + 75 * s, 64 * s, 16 * s};
}

void WeekEndWindow::layout(const FrameContext& ctx) {
  widgets_.clear();
  // The press only sets the flag; the window stays shown until its owner clears shown.
  widgets_.add(kWeekEndOkId, ok_rect(ctx), [this] { ok_pressed = true; });
}

void WeekEndWindow::draw(const FrameContext& ctx) {
  if (!shown) return;
  present::Framebuffer& fb = *ctx.frame;
  const int s = scale_of(ctx);
  const WidgetRect win = window_rect(ctx);
  draw_window_frame(fb, *assets_, s, win.x, win.y, kWeekEndClientW, kWeekEndClientH, "Week Ended");
  const present::Font* font = loaded_text_font(*assets_);
  // The frame is already drawn, but everything below needs the font and its line height.
  if (font == nullptr) return;
  char line[48];
  std::snprintf(line, sizeof line, "Week %u has ended.", week);
  // Half of the 248-pixel outer width, scaled.
  const int centre = win.x + 124 * s;
  font->draw_centred(fb, centre, win.y + 31 * s, line, kWeekEndText, s);

  const WidgetRect b = ok_rect(ctx);
  fb.blend_rect(b.x, b.y, b.w, b.h, kButtonFill, 230);
  fb.frame_rect(b.x, b.y, b.w, b.h, 2, kPlaqueAccent);
  const double fh = font->line_height;
  // Adding 0.5 rounds to the nearest pixel: a line height of 9 gives 14, which in a 32-pixel
  // button leaves 9 above. The caption's factor of 1.5 does not follow the interface scale.
  const int ok_h = static_cast<int>(1.5 * fh + 0.5);
  font->draw_scaled_centred(fb, b.x + b.w / 2, b.y + (b.h - ok_h) / 2, "OK", kButtonText, 1.5f);
  // Stacked upwards from the button, so its rounded height and a gap of 2 design pixels are taken
  // off the button's top.
  font->draw_scaled_centred(fb, centre, b.y - 2 * s - static_cast<int>(fh + 0.5), "RETURN reads the paper",
                            kWeekEndHint, 1.0f);
}

int WeekEndWindow::hover(const FrameContext& ctx, float x, float y) {
  if (!shown || !inside(window_rect(ctx), x, y)) return -1;
  // The button is tested before the title bar, and both only once the point is known to lie inside
  // the window.
  if (widgets_.hit(x, y) != nullptr) return 8;
  const WidgetRect win = window_rect(ctx);
  switch (title_bar_hit(scale_of(ctx), win.x, win.y, x, y)) {
    case kHitTitle: return 9;
    case kHitClose: return 8;
    default: return 10;  // the body: the layers below choose the cursor
  }
}

bool WeekEndWindow::click(const FrameContext& ctx, float x, float y) {
  if (!shown) return false;
  if (Widget* w = widgets_.hit(x, y); w != nullptr) {
    if (w->on_click) w->on_click();
    return true;
  }
  // Anywhere else inside the window the click is swallowed.
  return inside(window_rect(ctx), x, y);
}

TooltipChip::TooltipChip(const AppAssets& assets) : assets_(&assets) {}

void TooltipChip::draw(const FrameContext& ctx) {
  if (!state.shown) return;
  present::Framebuffer& fb = *ctx.frame;
  const AppAssets& a = *assets_;
  // The rectangle is used as given, in frame pixels: nothing is measured here, so w and h must
  // already allow for the text and its insets of 6 and 4.
  fb.blend_rect(state.x, state.y, state.w, state.h, palette_entry(a, 253), 245);
  fb.frame_rect(state.x, state.y, state.w, state.h, 1, palette_entry(a, 213));
  // Falls back in steps: the tooltip font if present and valid, then the text font, then the
  // built-in letters at scale 2.
  const present::Font* font = a.tooltip_font && a.tooltip_font->valid ? &*a.tooltip_font : loaded_text_font(a);
  if (font != nullptr)
    font->draw(fb, state.x + 6, state.y + 4, state.text, palette_entry(a, 134), 1);
  else
    fb.draw_text(state.x + 6, state.y + 4, kBuiltInScale, palette_entry(a, 134), state.text);
}

}  // namespace vyr::game::ui
