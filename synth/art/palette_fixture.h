#pragma once
// A recognisable palette for the readers' tests: index i is (i, 255 - i,
// i * 7 mod 256) with alpha 255, except index 0, which is transparent like
// the game palette's.
#include "data/art/colour.h"

namespace vyr::test::art {

inline assets::PaletteColours test_palette(bool opaque_zero = false) {
  assets::PaletteColours p;
  for (int i = 0; i < 256; ++i)
    p[i] = assets::rgba(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 7), 255);
  if (!opaque_zero) p[0] &= ~assets::kAlphaMask;
  return p;
}

}  // namespace vyr::test::art
