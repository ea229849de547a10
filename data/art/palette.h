#pragma once
// The game palette: 256 colours read from the text file "graphics\game.pal"
// (three header lines, then red, green and blue numbers per entry). Index 0
// is transparent whatever the file says.
#include <cstdint>
#include <span>

#include "data/art/colour.h"

namespace vyr::assets {

struct BmpImage;

struct Palette {
  PaletteColours colours{};
  bool valid = false;
};

// Numbers that are missing or cannot be read count as 0 in the colours, and
// the palette is then not valid: only a file with all 256 entries of three
// numbers is. Each colour takes the low 8 bits of its numbers.
Palette load_palette(std::span<const std::uint8_t> bytes);

// A BMP picture's colour table as a palette for decoding other art: entry 0
// gets alpha 0 when transparent_zero is set, entries 1 to 255 alpha 255.
PaletteColours palette_from_bmp(const BmpImage& bmp, bool transparent_zero);

}  // namespace vyr::assets
