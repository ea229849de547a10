#pragma once
// One picture of the furniture, people and fire banks: six int16 (width,
// height, x and y offset, anchor width and height), four unread bytes and
// width x height palette indices, row by row from the top.
#include <cstdint>

#include "data/art/byte_cursor.h"
#include "data/art/colour.h"
#include "data/art/image.h"

namespace vyr::assets {

inline constexpr std::int16_t kBankPictureMaxSide = 4096;

struct BankPicture {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t x_offset = 0;
  std::int16_t y_offset = 0;
  std::int16_t anchor_width = 0;
  std::int16_t anchor_height = 0;
  Image image;  // width x height, anchor 0, 0
};

// Reads one picture; false when the header is short, a side lies outside
// 0..4096 or the pixels are not all there. `colours` is the bank's lookup
// (see index_zero_transparent): index 0 transparent, every other opaque.
bool read_bank_picture(ByteCursor& c, const PaletteColours& colours, BankPicture& out);

}  // namespace vyr::assets
