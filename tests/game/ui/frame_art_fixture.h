#pragma once
// Solid-colour stand-ins for the window art: every frame of the frame bank
// and of the button bank is one flat colour of its own, so a drawn piece is
// found by its pixels.
#include <cstddef>
#include <cstdint>

#include "app/frame_context.h"
#include "data/art/colour.h"
#include "data/art/sprite.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::test::ui {

inline constexpr std::uint32_t kBackground = 0xff102030u;

inline std::uint32_t at(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

inline assets::Sprite solid_sprite(int w, int h, std::uint32_t colour) {
  assets::Sprite s;
  s.w = w;
  s.h = h;
  s.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
  return s;
}

// The colour of frame k of the frame bank.
inline std::uint32_t frame_colour(int k) {
  return 0xff000000u | static_cast<std::uint32_t>(40 + 9 * k) << 16 | 0x5000u | static_cast<std::uint32_t>(200 - 7 * k);
}

// 19 frames with the sizes of the real pieces: title left 68 x 21, title
// right 36 x 21, title middle 32 x 21, borders 4 x 32, bottom corners
// 36 x 36, bottom piece 32 x 4; the rest 1 x 1.
inline assets::SpriteBank frame_sprites() {
  assets::SpriteBank bank;
  for (int k = 0; k < 19; ++k) {
    int w = 1;
    int h = 1;
    switch (k) {
      case 17: w = 68; h = 21; break;
      case 1: w = 36; h = 21; break;
      case 2: w = 32; h = 21; break;
      case 3:
      case 4: w = 4; h = 32; break;
      case 5:
      case 6: w = 36; h = 36; break;
      case 7: w = 32; h = 4; break;
      default: break;
    }
    bank.push_back(solid_sprite(w, h, frame_colour(k)));
  }
  return bank;
}

// A font of solid glyphs glyph_w x glyph_h (digits digit_w wide), so its
// line height is glyph_h and a drawn text is found by its pixels.
inline present::Font sized_font(int glyph_w, int glyph_h, int digit_w) {
  assets::SpriteBank b(128);
  for (int c = 33; c < 127; ++c) {
    const int w = c >= '0' && c <= '9' ? digit_w : glyph_w;
    b[static_cast<std::size_t>(c)] = solid_sprite(w, glyph_h, assets::rgba(static_cast<std::uint8_t>(c), 1, 1, 255));
  }
  return present::Font::from_bank(std::move(b));
}

inline game::FrameContext context(present::Framebuffer& fb, int scale) {
  game::FrameContext ctx;
  ctx.frame = &fb;
  ctx.ui_scale = scale;
  return ctx;
}

inline int count_pixels(const present::Framebuffer& fb, std::uint32_t colour) {
  int n = 0;
  for (const std::uint32_t p : fb.pixels) n += p == colour ? 1 : 0;
  return n;
}

}  // namespace vyr::test::ui
