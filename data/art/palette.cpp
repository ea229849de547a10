#include "data/art/palette.h"

#include <string_view>

#include "data/art/bmp.h"
#include "data/art/text_cursor.h"

namespace vyr::assets {

Palette load_palette(std::span<const std::uint8_t> bytes) {
  TextCursor cur(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (int i = 0; i < 3; ++i) cur.skip_line();
  Palette p;
  bool complete = true;
  for (int i = 0; i < 256; ++i) {
    int rgb[3];
    for (int& v : rgb) {
      if (!cur.read_int(v)) {
        v = 0;
        complete = false;
      }
    }
    p.colours[i] = rgba(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                        static_cast<std::uint8_t>(rgb[2]), i == 0 ? 0 : 255);
  }
  // An empty, cut-short or garbled file would draw every picture black:
  // only a file with all 768 numbers is a palette.
  p.valid = complete;
  return p;
}

PaletteColours palette_from_bmp(const BmpImage& bmp, bool transparent_zero) {
  PaletteColours out = bmp.palette;
  if (transparent_zero) out[0] &= ~kAlphaMask;
  for (std::size_t i = 1; i < out.size(); ++i) out[i] |= kAlphaMask;
  return out;
}

}  // namespace vyr::assets
