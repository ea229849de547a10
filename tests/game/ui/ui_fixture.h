#pragma once
// A small font for the page and overlay tests: letters are 4 x 6 solid
// blocks of their own colour, so a drawn text is found by its pixels.
#include <cstdint>

#include "data/art/colour.h"
#include "data/art/sprite.h"
#include "present/font.h"

namespace vyr::test::ui {

inline constexpr int kGlyphW = 4;
inline constexpr int kGlyphH = 6;

inline present::Font block_font() {
  assets::SpriteBank b(128);
  for (int c = 33; c < 127; ++c) {
    assets::Sprite& s = b[static_cast<std::size_t>(c)];
    s.w = kGlyphW;
    s.h = kGlyphH;
    s.pixels.assign(kGlyphW * kGlyphH, assets::rgba(static_cast<std::uint8_t>(c), 1, 1, 255));
  }
  return present::Font::from_bank(std::move(b));
}

}  // namespace vyr::test::ui
