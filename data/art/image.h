#pragma once
// Decoded pictures with a 16-bit anchor: tiles, BMP pictures and the pictures
// of the furniture, people and fire banks. Pixels are colour words (see
// colour.h), row by row from the top, each row left to right.
#include <cstdint>
#include <vector>

namespace vyr::assets {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> pixels;  // w x h
  std::int16_t x = 0;                 // anchor as the file gives it
  std::int16_t y = 0;
};

// The tiles of one tile file; tile n of the file is element n.
using TileSet = std::vector<Image>;

}  // namespace vyr::assets
