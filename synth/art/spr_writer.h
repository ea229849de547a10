#pragma once
// Writer of sprite bank files: frames in order, each frame's pixel run laid
// out after the header table unless the frame names an offset of its own
// (which may point into another frame's run, or outside the file).
#include <cstdint>
#include <optional>
#include <vector>

#include "synth/art/byte_writer.h"

namespace vyr::test::art {

struct SprFrame {
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  // Written after the header table when offset is not given; its length need
  // not be w x h (a short run makes a damaged file).
  Bytes pixels;
  std::optional<std::uint32_t> offset;

  // A w x h frame whose pixel k is index (k % 251) + 1 (never 0).
  static SprFrame patterned(std::uint16_t w, std::uint16_t h, std::int16_t x = 0, std::int16_t y = 0);
  // A w x h frame sharing the run at the given offset.
  static SprFrame shared(std::uint16_t w, std::uint16_t h, std::uint32_t offset);
};

struct SprFile {
  std::vector<SprFrame> frames;
  std::optional<std::uint32_t> frame_count;  // written instead of frames.size()

  std::size_t header_end() const { return 4 + 16 * frames.size(); }
  Bytes bytes() const;
};

}  // namespace vyr::test::art
