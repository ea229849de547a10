/*
 * Draws the world window's button strip and turns pointer positions into button ids, captions,
 * help texts and callbacks. strip_hit maps a pixel to an id, and clicking, hovering and drawing
 * rest on that id, so hit areas and drawing positions must change together. click either serves
 * the help texts or hands the id to the callbacks, and it sets clicked, which hides the caption.
 * track_hover stores the pointer and dwell time that draw reads, so it has to run first for
 * highlight and caption to follow the pointer. The free functions at the end work out filter bits
 * and whether a button has nobody to act on.
 */
#include "game/ui/world_strip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/world/world.h"
#include "data/art/colour.h"
#include "game/assets/app_assets.h"
#include "game/ui/window_frame.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {
namespace {

// Shown when a topic has no entry, so a click in help mode still opens a panel.
constexpr const char* kNoHelp = "Sorry, No help available on this topic.";

// Cursor answers.
constexpr int kCursorControl = 8;
constexpr int kCursorInactive = 9;

// Built-in text measures.
constexpr int kBuiltinHelpStep = 9;
// These measure the caption when no font is loaded. They are not multiplied by the interface
// scale: ten characters give a text 60 wide and, with the padding, a box of 72 by 18 at any scale.
constexpr int kBuiltinCaptionCharW = 6;
constexpr int kBuiltinCaptionH = 10;
constexpr int kBuiltinCaptionScale = 2;

// Caption colours (palette entries) and the title's.
constexpr int kCaptionFillEntry = 253;
constexpr int kCaptionAlpha = 245;
constexpr int kCaptionOutlineEntry = 213;
constexpr int kCaptionTextEntry = 134;
constexpr int kTitleEntry = 255;

constexpr std::uint32_t kHelpFirstLine = assets::rgba(120, 30, 20, 255);
constexpr std::uint32_t kHelpOtherLines = assets::rgba(40, 28, 12, 255);

bool is_strip_button(int id) { return id >= WorldStripWindow::kPause && id <= WorldStripWindow::kToggleView; }
bool is_group_button(int id) { return id >= WorldStripWindow::kGroupFirst && id <= WorldStripWindow::kGroupLast; }

// Null unless the bank is loaded and holds at least the given number of frames, so a caller may
// index any frame below that number without a further check.
const assets::SpriteBank* icons_with(const AppAssets& assets, std::size_t frames) {
  return assets.window_icons && assets.window_icons->size() >= frames ? &*assets.window_icons : nullptr;
}

// Draws one frame enlarged s times. A frame number outside the bank or an empty sprite draws
// nothing, so numbers from callbacks and from id arithmetic need no check beforehand.
void icon(present::Framebuffer& fb, const assets::SpriteBank& bank, int frame, int x, int y, int s) {
  if (frame < 0 || static_cast<std::size_t>(frame) >= bank.size()) return;
  const assets::Sprite& sp = bank[static_cast<std::size_t>(frame)];
  if (sp.w <= 0 || sp.h <= 0) return;
  fb.blit_stretched(sp, x, y, sp.w * s, sp.h * s);
}

// A pointer coordinate as a whole pixel; NaN and far values land outside.
long long whole(float v) {
  // Large enough to lie outside any frame, yet small enough that the cast to long long is defined
  // and later subtractions cannot overflow. Floor, not truncation, matters at the edge: -0.5
  // becomes -1 and is rejected, where truncation would give pixel 0.
  constexpr double kFar = 1e12;
  if (!(v == v)) return static_cast<long long>(-kFar);
  return static_cast<long long>(std::clamp(std::floor(static_cast<double>(v)), -kFar, kFar));
}

// An entry of a text table counted from 0; empty when missing.
std::string_view entry_of(const std::vector<std::string>& table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

// help_mode may be null, which leaves the help button without effect. Otherwise the flag belongs
// to the caller and must outlive the window, which both reads and writes it.
WorldStripWindow::WorldStripWindow(const AppAssets& assets, WorldStripCallbacks callbacks, bool* help_mode)
    : assets_(assets), callbacks_(std::move(callbacks)), help_mode_(help_mode) {}

// Returns 0 when no button is under the pointer. The group buttons are anchored to the right edge
// and tested first, so they win where the two ranges overlap. At scale 2 in a frame 1280 wide the
// other buttons span x 8 to 1264, and x 8 gives kPause.
int WorldStripWindow::strip_hit(int s, int frame_w, float px, float py) {
  if (s < 1) return 0;
  const long long x = whole(px);
  const long long row = whole(py);
  if (x < 0 || row < 0 || x >= frame_w) return 0;
  if (row < kStripTop * s || row > kStripBottom * s) return 0;
  const long long group_left = static_cast<long long>(frame_w) - kGroupLeftInset * s;
  const long long group_right = static_cast<long long>(frame_w) - kGroupRightInset * s;
  if (x >= group_left && x < group_right) {
    return kGroupFirst + static_cast<int>((x - group_left) / (kButtonWidth * s));
  }
  // The row exactly at kStripTop * s counts for the group buttons only. The quotient is not held
  // to the last button here; is_strip_button and the default case of run_action drop other ids.
  if (row > kStripTop * s && x >= 4LL * s && x <= static_cast<long long>(frame_w) - 8LL * s) {
    return kPause + static_cast<int>((x - 4LL * s) / (kButtonWidth * s));
  }
  return 0;
}

// Group ids are returned as they are, and everything else is left to the general window test,
// whose region codes hover and click compare against.
int WorldStripWindow::hit(int s, int frame_w, int frame_h, float px, float py) {
  if (s < 1) return 0;
  const int id = strip_hit(s, frame_w, px, py);
  if (id >= kGroupFirst) return id;
  return hit_test_window(s, 0, 0, frame_w / s - 8, frame_h / s - 25, kStripHeight, kStripWidth, px, py);
}

// Index into the help table, with 0 standing for a click beside the buttons. The -1 for ids
// without a topic makes entry_of return an empty text, which click replaces by kNoHelp.
int WorldStripWindow::help_topic(int id) {
  if (id == 0) return kOffButtonTopic;
  if (is_group_button(id)) return 83 + (id - kGroupFirst);
  if (id == kRotate || id == kToggleView) return id - 62;
  if (id >= kPause && id <= kCloseWatches && id != kNoHelpButton) return id - kPause;
  return -1;
}

// Index into the tooltip table; -1 yields an empty text and so no caption.
int WorldStripWindow::caption_entry(int id) { return is_strip_button(id) ? id - 62 : -1; }

void WorldStripWindow::run_action(int id) {
  // Calling an empty std::function throws, so a callback that was not set is skipped.
  const auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (id) {
    case kPause: call(callbacks_.on_pause); break;
    // Help has no callback: it flips the shared flag, and the next click is then taken by the help
    // branch of click.
    case kHelp:
      if (help_mode_ != nullptr) *help_mode_ = !*help_mode_;
      break;
    case kCityPlan: call(callbacks_.on_city_plan); break;
    case kRooftop: call(callbacks_.on_rooftop); break;
    case kHome: call(callbacks_.on_home); break;
    case kTagged: call(callbacks_.on_tagged); break;
    case kCloseWatches: call(callbacks_.on_close_watches); break;
    case kRotate: call(callbacks_.on_rotate); break;
    case kToggleView: call(callbacks_.on_toggle_view); break;
    default: break;
  }
}

// True means the click is used up, false lets it go on to what lies beneath. The order of the
// branches matters: an open help text takes the next click wherever it lands, and help mode comes
// before any action, so a button clicked in that mode is explained and not run.
bool WorldStripWindow::click(const FrameContext& ctx, float x, float y) {
  if (!visible || ctx.frame == nullptr) return false;
  const int s = std::max(1, ctx.ui_scale);
  const int w = ctx.frame->width;
  const int id = strip_hit(s, w, x, y);
  const int region = hit(s, w, ctx.frame->height, x, y);
  const bool street = region == kHitOutside || region == kHitClient;
  // A passive window still covers what is under its frame and buttons, but runs nothing and
  // changes no state.
  if (passive) return id != 0 || !street;
  if (!help_text.empty()) {
    help_text.clear();
    return true;
  }
  // The write through help_mode_ relies on help_on() being true only when that pointer is set.
  // Help mode lasts for one click, even one that finds no topic.
  if (help_on()) {
    *help_mode_ = false;
    const std::string_view text = entry_of(assets_.help_topics, help_topic(id));
    help_text = text.empty() ? std::string(kNoHelp) : std::string(text);
    return true;
  }
  if (id == 0) {
    if (street) return false;
    if (region == kHitClose) {
      clicked = true;
      if (callbacks_.on_close) callbacks_.on_close();
    }
    return true;
  }
  clicked = true;
  if (is_group_button(id)) {
    if (callbacks_.on_group) callbacks_.on_group(id);
  } else {
    run_action(id);
  }
  return true;
}

int WorldStripWindow::hover(const FrameContext& ctx, float x, float y) {
  if (!visible || ctx.frame == nullptr) return -1;
  const int s = std::max(1, ctx.ui_scale);
  const int region = hit(s, ctx.frame->width, ctx.frame->height, x, y);
  if (region == kHitClient) return -1;
  if (region == kHitClose || is_group_button(region) || (region >= kHitStripButton && region < kHitClose)) {
    return kCursorControl;
  }
  return kCursorInactive;
}

// Time builds up only while the pointer stays on one button. The call that enters a button sets
// dwell to 0 and ignores its dt, so three calls of 0.1 on a new button leave 0.2. Changing
// buttons, or leaving them, also clears clicked, so a caption dismissed by a click stays away
// until then.
void WorldStripWindow::track_hover(float x, float y, bool allowed, int s, int frame_w, double dt) {
  pointer_x = x;
  pointer_y = y;
  hover_allowed = allowed;
  const int id = !visible || help_on() ? 0 : strip_hit(s, frame_w, x, y);
  const int caption = is_strip_button(id) ? id : 0;
  if (caption != caption_id) {
    caption_id = caption;
    dwell = 0.0;
    clicked = false;
  } else if (caption != 0) {
    dwell += dt;
  }
}

void WorldStripWindow::draw_button_overlay(present::Framebuffer& fb, int s, int id) const {
  if (!is_strip_button(id) || id == kNoHelpButton) return;
  const assets::SpriteBank* bank = icons_with(assets_, kMinIconFrames);
  if (bank == nullptr) return;
  // The same 4 pixel margin and kButtonWidth spacing as in strip_hit, so the highlight covers the
  // area that reacts.
  icon(fb, *bank, id - kOverlayFrameOffset, (kButtonWidth * (id - kPause) + 4) * s, kStripTop * s, s);
}

void WorldStripWindow::draw_unavailable_mark(present::Framebuffer& fb, int s, int id) const {
  const assets::SpriteBank* bank = icons_with(assets_, kUnavailableFrame + 1);
  if (bank == nullptr) return;
  icon(fb, *bank, kUnavailableFrame, (kButtonWidth * (id - kPause) + 4) * s, kStripTop * s, s);
}

int WorldStripWindow::help_line_step(int s) const {
  const present::Font* font = loaded_text_font(assets_);
  // A loaded font is drawn at its own size whatever the scale, so its step is not multiplied by s;
  // the built-in text is.
  return font != nullptr ? font->line_height + 2 : kBuiltinHelpStep * s;
}

// Breaks the text into the lines that fit the panel, and drops what would pass kHelpBottom. Runs
// of spaces shrink to one and blank lines vanish: "one", an empty line and "two" give two lines. A
// word wider than the limit stands alone, unbroken.
std::vector<std::string> WorldStripWindow::help_lines(std::string_view text, int s) const {
  s = std::max(1, s);
  const present::Font* font = loaded_text_font(assets_);
  const auto width = [&](std::string_view t) {
    return font != nullptr ? font->width(t, 1) : present::text_width(t, s);
  };
  const long long limit = static_cast<long long>(kHelpLineWidth) * s;
  const int step = help_line_step(s);
  const long long bottom = static_cast<long long>(kHelpBottom) * s;
  long long y = static_cast<long long>(kHelpY + 10) * s;
  std::vector<std::string> lines;
  const auto fits = [&] { return y + step <= bottom; };
  const auto emit = [&](std::string line) {
    if (!fits()) return false;
    lines.push_back(std::move(line));
    y += step;
    return true;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = text.substr(start, end - start);
    std::string line;
    std::size_t i = 0;
    while (i < raw.size()) {
      while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
      std::size_t j = i;
      while (j < raw.size() && !std::isspace(static_cast<unsigned char>(raw[j]))) ++j;
      if (j == i) break;
      const std::string_view word = raw.substr(i, j - i);
      i = j;
      if (line.empty()) {
        line.assign(word);
        continue;
      }
      std::string joined = line + ' ' + std::string(word);
      if (width(joined) > limit) {
        // The move leaves line in an unspecified state, so it is assigned afresh before further
        // use.
        if (!emit(std::move(line))) return lines;
        line.assign(word);
      } else {
        line = std::move(joined);
      }
    }
    if (!line.empty() && !emit(std::move(line))) return lines;
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

void WorldStripWindow::draw_help_panel(present::Framebuffer& fb, int s) const {
  fb.blend_rect(kHelpX * s, kHelpY * s, kHelpW * s, kHelpH * s, kHelpFill, kHelpAlpha);
  fb.frame_rect(kHelpX * s, kHelpY * s, kHelpW * s, kHelpH * s, std::max(2 * s, 1), kHelpOutline);
  const present::Font* font = loaded_text_font(assets_);
  // Must be the step help_lines counted with, or the rows would no longer end at the panel's
  // bottom.
  const int step = help_line_step(s);
  int y = (kHelpY + 10) * s;
  bool first = true;
  for (const std::string& line : help_lines(help_text, s)) {
    const std::uint32_t colour = first ? kHelpFirstLine : kHelpOtherLines;
    if (font != nullptr) {
      font->draw(fb, kHelpTextX * s, y, line, colour, 1);
    } else {
      fb.draw_text(kHelpTextX * s, y, s, colour, line);
    }
    first = false;
    y += step;
  }
}

void WorldStripWindow::draw_caption(present::Framebuffer& fb, int s) const {
  if (!is_strip_button(caption_id) || dwell < kCaptionDwell || clicked || !assets_.palette.valid) return;
  const std::string_view text = entry_of(assets_.tooltips, caption_entry(caption_id));
  if (text.empty()) return;
  const present::Font* font = assets_.tooltip_font && assets_.tooltip_font->valid ? &*assets_.tooltip_font
                                                                                 : loaded_text_font(assets_);
  const int text_w = font != nullptr ? font->width(text, 1) : kBuiltinCaptionCharW * static_cast<int>(text.size());
  const int line_h = font != nullptr ? font->line_height : kBuiltinCaptionH;
  const int box_w = text_w + 12;
  const int box_h = line_h + 8;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // box 700 wide in a frame of 640 gives a bound of 0 and starts at the left edge.
  const int x = std::clamp((kButtonWidth * (caption_id - kPause) + 4) * s, 0, std::max(0, fb.width - box_w));
  const int y = std::clamp(kCaptionTop * s, 0, std::max(0, fb.height - box_h));
  fb.blend_rect(x, y, box_w, box_h, palette_entry(assets_, kCaptionFillEntry), kCaptionAlpha);
  fb.frame_rect(x, y, box_w, box_h, 1, palette_entry(assets_, kCaptionOutlineEntry));
  const std::uint32_t ink = palette_entry(assets_, kCaptionTextEntry);
  if (font != nullptr) {
    font->draw(fb, x + 6, y + 4, text, ink, 1);
  } else {
    fb.draw_text(x + 6, y + 4, kBuiltinCaptionScale, ink, text);
  }
}

// Later steps paint over earlier ones: strip background, highlights, the unavailable mark, group
// buttons, help panel, caption. Without enough icon frames nothing is drawn, not even the window
// frame.
void WorldStripWindow::draw(const FrameContext& ctx) {
  if (!visible || ctx.frame == nullptr) return;
  const assets::SpriteBank* bank = icons_with(assets_, kMinIconFrames);
  if (bank == nullptr) return;
  present::Framebuffer& fb = *ctx.frame;
  const int s = std::max(1, ctx.ui_scale);
  const int w = fb.width;
  tile_window_frame(fb, assets_, s, 0, 0, w / s - 8, fb.height / s - 25);
  if (assets_.palette.valid) {
    draw_window_title(fb, assets_, s, 0, 0, w / s - 8, title, palette_entry(assets_, kTitleEntry));
  }
  icon(fb, *bank, kLeftPieceFrame, 4 * s, kStripTop * s, s);
  // Indexed without a check, so kMinIconFrames must stay above both kFillerFrame and
  // kLeftPieceFrame.
  const assets::Sprite& filler = (*bank)[kFillerFrame];
  const int end_x = (w / s - 4) * s;
  // A filler of width 0 would never advance x, and the loop would not end.
  if (filler.w > 0) {
    for (int x = ((*bank)[kLeftPieceFrame].w + 4) * s; x < end_x; x += filler.w * s) {
      tile_sprite_strip(fb, filler, x, kStripTop * s, s, end_x);
    }
  }
  const bool help = help_on();
  if (hover_allowed && !help) draw_button_overlay(fb, s, strip_hit(s, w, pointer_x, pointer_y));
  const auto lit = [&](int id) { return callbacks_.is_lit && callbacks_.is_lit(id); };
  if (lit(kRotate)) draw_button_overlay(fb, s, kRotate);
  if (help) draw_button_overlay(fb, s, kHelp);
  if (lit(kToggleView)) draw_button_overlay(fb, s, kToggleView);
  if (lit(kPause)) draw_button_overlay(fb, s, kPause);
  if (callbacks_.is_unavailable && callbacks_.is_unavailable(kTagged)) draw_unavailable_mark(fb, s, kTagged);
  if (callbacks_.group_frame && bank->size() >= kMinGroupFrames) {
    const int left = w - kGroupLeftInset * s;
    icon(fb, *bank, kGroupBackFrame, left, kStripTop * s, s);
    for (int i = 0; i < 4; ++i) icon(fb, *bank, callbacks_.group_frame(i), left + kButtonWidth * s * i, kStripTop * s, s);
    icon(fb, *bank, callbacks_.group_frame(4), w - 40 * s, kStripTop * s, s);
  }
  if (!help_text.empty()) draw_help_panel(fb, s);
  draw_caption(fb, s);
}

// Ids 108 to 117 map to a filter bit, with 0 for the last; other ids give -1. Callers must sort
// out -1 before toggle_bits, where it would flip every bit of the word.
int strip_filter_bit(int id) {
  static constexpr int kBits[] = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40, 0};
  constexpr int kFirst = 108;
  constexpr int kCount = static_cast<int>(sizeof(kBits) / sizeof(kBits[0]));
  return id >= kFirst && id < kFirst + kCount ? kBits[id - kFirst] : -1;
}

// A bit of 0 clears all nine filter bits and keeps the rest: 0x80B becomes 0x003. Any other bit is
// flipped, so 0x808 with 0x8 becomes 0x800.
int toggle_bits(int word, int bit) {
  constexpr int kFilterMask = 0xff8;
  return bit != 0 ? word ^ bit : word & ~kFilterMask;
}

// An invalid gang or any other button answers false, which reads as available. kToggleView needs a
// lieutenant; for kTagged an accountant or a lawyer will do as well, an id of 0 counting as none.
bool strip_button_unavailable(const core::World& world, int gang, int id) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= world.gangs.size()) return false;
  if (id != WorldStripWindow::kToggleView && id != WorldStripWindow::kTagged) return false;
  const bool no_lieutenant = world.gang_lieutenants(gang, 1).empty();
  if (id == WorldStripWindow::kToggleView) return no_lieutenant;
  const core::GangRecord& g = world.gangs[static_cast<std::size_t>(gang)];
  return no_lieutenant && g.accountant_id == 0 && g.lawyer_id == 0;
}

}  // namespace vyr::game::ui
