#pragma once
// Decoded pictures with a 32-bit anchor: every frame of a sprite bank and
// every composed portrait. Pixels are colour words (see colour.h), row by row
// from the top. The anchor is not applied by the stretched blit; page
// drawing may offset a frame by it.
#include <cstdint>
#include <vector>

namespace vyr::assets {

struct Sprite {
  int w = 0;
  int h = 0;
  int x = 0;  // anchor; a bank frame's int16 value, sign-extended
  int y = 0;
  std::vector<std::uint32_t> pixels;  // w x h
};

// The frames of one sprite bank; frame i of the file is element i.
using SpriteBank = std::vector<Sprite>;

}  // namespace vyr::assets
