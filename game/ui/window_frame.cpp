/*
 * Draws a window's frame from sprite pieces or, without them, from plain rectangles, and works out
 * which region of the window a pointer is in. Drawing and hit testing share the layout numbers but
 * no state, so a changed offset has to be changed on both sides. The drawing functions raise s to
 * at least 1 on entry, and the hit tests do the same to their own copy.
 */
#include "game/ui/window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "game/assets/app_assets.h"

namespace vyr::game::ui {
namespace {

// Frames of the frame bank.
constexpr std::size_t kMinFrameSprites = 19;
constexpr std::size_t kTitleLeft = 17;
constexpr std::size_t kTitleRight = 1;
constexpr std::size_t kTitleMiddle = 2;
constexpr std::size_t kBorderLeft = 3;
constexpr std::size_t kBorderRight = 4;
constexpr std::size_t kCornerBottomLeft = 5;
constexpr std::size_t kCornerBottomRight = 6;
constexpr std::size_t kBorderBottom = 7;
// An index into window_icons, not into the frame bank, so kMinFrameSprites does not cover it;
// draw_frame_ornament checks that bank's size itself.
constexpr std::size_t kMirrorMarker = 79;
// Stands in for the width of the left title piece when the bank lacks it, which starts the title's
// centring span at 68 - 41 = 27 design pixels.
constexpr int kDefaultTitleLeftWidth = 68;

// Demanding 19 sprites up front lets the callers index pieces up to kTitleLeft (17) without
// further checks.
const assets::SpriteBank* frame_bank(const AppAssets& assets) {
  return assets.sprites && assets.sprites->size() >= kMinFrameSprites ? &*assets.sprites : nullptr;
}

void piece(present::Framebuffer& fb, const assets::Sprite& sprite, int x, int y, int s) {
  if (sprite.w <= 0) return;
  fb.blit_stretched(sprite, x, y, sprite.w * s, sprite.h * s);
}

// A pointer coordinate as a whole frame pixel; a value beyond any frame
// (or not a number) lands far outside every window.
long long whole_pixel(float v) {
  // Converting a double outside the range of long long is undefined, so the value is clamped
  // first.
  constexpr double kFar = 1e12;
  // Only NaN differs from itself. std::clamp would pass it through unchanged, so it needs its own
  // exit before the cast.
  if (!(v == v)) return static_cast<long long>(-kFar);
  // Floor, not truncation: -0.5 becomes -1 and so stays left of a window at 0.
  return static_cast<long long>(std::clamp(std::floor(static_cast<double>(v)), -kFar, kFar));
}

}  // namespace

const present::Font* loaded_text_font(const AppAssets& assets) {
  return assets.text_font && assets.text_font->valid ? &*assets.text_font : nullptr;
}

std::uint32_t palette_entry(const AppAssets& assets, int index) {
  return assets.palette.colours[static_cast<std::size_t>(std::clamp(index, 0, 255))] | assets::kAlphaMask;
}

std::uint32_t palette_or(const AppAssets& assets, int index, std::uint32_t stand_in) {
  return assets.palette.valid ? palette_entry(assets, index) : stand_in;
}

// The cut falls on whole sprite columns. With x = 100, end_x = 150 and s = 2, 25 columns fit, so a
// 32-wide sprite is cut to 25 and drawn 50 pixels wide.
void tile_sprite_strip(present::Framebuffer& fb, const assets::Sprite& sprite, int x, int y, int s, int end_x) {
  s = std::max(s, 1);
  const long long available = (static_cast<long long>(end_x) - x) / s;
  const int c = static_cast<int>(std::min<long long>(available, sprite.w));
  if (c <= 0 || sprite.h <= 0) return;
  // A pixel buffer shorter than w * h would make the row copies below read past its end.
  if (sprite.pixels.size() < static_cast<std::size_t>(sprite.w) * static_cast<std::size_t>(sprite.h)) return;
  if (c == sprite.w) {
    fb.blit_stretched(sprite, x, y, c * s, sprite.h * s);
    return;
  }
  // The view passed below carries a width but no row stride, so the shortened rows must be packed
  // together. The buffer has to live until the blit returns.
  std::vector<std::uint32_t> cut(static_cast<std::size_t>(c) * static_cast<std::size_t>(sprite.h));
  for (int r = 0; r < sprite.h; ++r) {
    const auto* row = sprite.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(sprite.w);
    std::copy_n(row, c, cut.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(c));
  }
  fb.blit_stretched_raw(present::PixelView{c, sprite.h, cut.data()}, x, y, c * s, sprite.h * s);
}

void tile_window_frame(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w, int h) {
  s = std::max(s, 1);
  const assets::SpriteBank* bank = frame_bank(assets);
  if (bank == nullptr) {
    fb.frame_rect(x, y, (w + 8) * s, (h + 25) * s, 2, kFrameFallbackOutline);
    return;
  }
  const assets::SpriteBank& f = *bank;
  piece(fb, f[kTitleLeft], x, y, s);
  piece(fb, f[kTitleRight], x + s * (w - 28), y, s);
  piece(fb, f[kCornerBottomLeft], x, y + s * (h - 11), s);
  piece(fb, f[kCornerBottomRight], x + s * (w - 28), y + s * (h - 11), s);

  // Drawn after the corners: when h is not a multiple of 32 the last
  // segment covers the top of the bottom corners.
  const int segments = h > 32 ? (h + 31) / 32 - 1 : 0;
  // With h = 96 there are two segments, at 21 and 53, and the next step, 85, is where the corners
  // start. With h = 100 a third starts at 85, four rows above the corners at 89.
  for (int i = 0; i < segments; ++i) {
    piece(fb, f[kBorderLeft], x, y + s * (32 * i + kTitleBarHeight), s);
    piece(fb, f[kBorderRight], x + s * (w + 4), y + s * (32 * i + kTitleBarHeight), s);
  }

  // The right-hand pieces start here, so the tiled strips stop here. With s = 1 and w = 200 it is
  // x + 172: the title tiles start at 68, 100, 132 and 164, and the last is cut to 8 columns.
  const int end = x + s * (w - 28);
  if (f[kTitleMiddle].w > 0)
    for (int k = 2; x + s * (32 * k + 4) < end; ++k) tile_sprite_strip(fb, f[kTitleMiddle], x + s * (32 * k + 4), y, s, end);
  if (f[kBorderBottom].w > 0)
    for (int k = 1; x + s * (32 * k + 4) < end; ++k)
      tile_sprite_strip(fb, f[kBorderBottom], x + s * (32 * k + 4), y + s * (h + 21), s, end);
}

void draw_window_frame(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w, int h,
                       std::string_view title) {
  s = std::max(s, 1);
  if (frame_bank(assets) == nullptr) {
    fb.blend_rect(x, y, (w + 8) * s, (h + 25) * s, kFrameFallbackBody, kFrameFallbackAlpha);
    fb.frame_rect(x, y, (w + 8) * s, (h + 25) * s, 2, kFrameFallbackOutline);
    return;
  }
  // The fill comes before the pieces because the bottom corners start at h - 11, inside the client
  // area; filling later would paint over them.
  fb.fill_rect(x + kBorderWidth * s, y + kTitleBarHeight * s, w * s, h * s, kFrameClientFill);
  tile_window_frame(fb, assets, s, x, y, w, h);
  const present::Font* font = loaded_text_font(assets);
  if (font == nullptr || title.empty()) return;
  // Scaling before halving keeps half design pixels: a line height of 12 at s = 2 gives 9 + 4 = 13
  // pixels.
  font->draw(fb, x + 28 * s, y + ((kTitleBarHeight - font->line_height) * s) / 2 + 2 * s, title, kFrameTitleColour, s);
}

void draw_window_title(present::Framebuffer& fb, const AppAssets& assets, int s, int x, int y, int w,
                       std::string_view title, std::uint32_t colour) {
  s = std::max(s, 1);
  const present::Font* font = loaded_text_font(assets);
  if (font == nullptr || title.empty()) return;
  const int left = assets.sprites && assets.sprites->size() > kTitleLeft ? (*assets.sprites)[kTitleLeft].w
                                                                         : kDefaultTitleLeftWidth;
  const int a = x + s * (left - 41);
  const int b = x + s * (w + 4);
  const int t = font->width(title, s);
  // With s = 1, w = 200, a 68-wide left piece and a 77-pixel title, the span runs from 27 to 204
  // and the title starts at 77, leaving 50 pixels on both sides. A title wider than the span
  // sticks out at both ends.
  font->draw(fb, a + ((b - a - t) >> 1), y + ((kTitleBarHeight - font->line_height) * s) / 2 + 2 * s, title, colour,
             s);
}

void draw_frame_ornament(present::Framebuffer& fb, const AppAssets& assets, int s, int view_x, int view_y,
                         int view_width) {
  s = std::max(s, 1);
  if (!assets.window_icons || assets.window_icons->size() <= kMirrorMarker) return;
  const assets::Sprite& marker = (*assets.window_icons)[kMirrorMarker];
  if (marker.w <= 0 || marker.h <= 0) return;
  // The marker is placed from the view's right edge by its own x offset: with x = 0, w = 20 and s
  // = 2 it starts 60 pixels left of that edge and ends 20 before it.
  fb.blit_stretched(marker, view_x + view_width + s * (marker.x - marker.w - 10), view_y + s * (marker.y + 5),
                    marker.w * s, marker.h * s);
}

int hit_test_window(int s, int x, int y, int w, int h, int strip_h, int strip_w, float px, float py) {
  // Wide arithmetic keeps the scaled sizes from overflowing int.
  const long long k = std::max(s, 1);
  const long long p = whole_pixel(px);
  const long long q = whole_pixel(py);
  const long long left_x = x;
  const long long top_y = y;
  // The far edges count as inside here: with s = 1, x = 0 and w = 200, column 208 still hits and
  // 209 does not.
  if (p < left_x || p > left_x + k * (w + 8) || q < top_y || q > top_y + k * (h + 25)) return kHitOutside;

  const bool left = p < left_x + 4 * k;
  const bool top = q < top_y + 4 * k;
  // The right and bottom grab bands reach 4 design pixels into the client, while the left one
  // covers just the border.
  const bool right = p > left_x + k * w;
  const bool bottom = q > top_y + k * (h + 17);
  // Corners are tested before edges, since a corner point satisfies both edge conditions.
  if (left && top) return kHitTopLeft;
  if (left && bottom) return kHitBottomLeft;
  if (right && top) return kHitTopRight;
  if (right && bottom) return kHitBottomRight;
  if (left) return kHitLeft;
  if (right) return kHitRight;
  if (top) return kHitTop;
  if (bottom) return kHitBottom;

  // Not negative here, because the left band has already returned; the button index below relies
  // on that.
  const long long dx = p - left_x - 4 * k;
  if (strip_h > 0) {
    if (q > top_y + k * (strip_h + kTitleBarHeight)) return kHitClient;
    // With s = 1, dx = 50 gives 50 / 24 = 2, so button 102. The strip width is what bounds the
    // index.
    if (q > top_y + kTitleBarHeight * k)
      return dx > k * strip_w ? kHitStripRest : kHitStripButton + static_cast<int>(dx / (kStripButtonWidth * k));
  } else if (q >= top_y + kTitleBarHeight * k) {
    return kHitClient;
  }
  return dx < 25 * k ? kHitClose : kHitTitle;
}

int title_bar_hit(int s, int x, int y, float px, float py) {
  const float k = static_cast<float>(std::max(s, 1));
  // Written as a negated comparison so that NaN also returns 0.
  if (!(py >= static_cast<float>(y)) || py >= static_cast<float>(y) + kTitleBarHeight * k) return 0;
  const float dx = px - static_cast<float>(x) - 4 * k;
  if (!(dx >= 0)) return 0;
  return dx < 25 * k ? kHitClose : kHitTitle;
}

}  // namespace vyr::game::ui
