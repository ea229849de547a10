#pragma once
// A grid of bits, one per cell or block, most significant bit first: bit i
// (i = row * width + column) is mask 128 >> (i % 8) of byte i / 8. Setting a
// bit outside the grid does nothing.
#include <cstdint>
#include <cstring>
#include <vector>

namespace vyr::core {

struct BitGrid {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> bytes;

  void reset(std::uint32_t w, std::uint32_t h);
  bool inside(std::int64_t column, std::int64_t row) const {
    return column >= 0 && row >= 0 && column < width && row < height;
  }
  void set(std::int64_t column, std::int64_t row);
  void clear(std::int64_t column, std::int64_t row);
  bool test(std::int64_t column, std::int64_t row) const;
  bool empty() const { return bytes.empty(); }
  // Asked every tick by area orders over map-sized grids: eight bytes a step.
  bool any() const {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + i, 8);
      if (word != 0) return true;
    }
    for (; i < n; ++i) {
      if (bytes[i] != 0) return true;
    }
    return false;
  }
  bool operator==(const BitGrid&) const = default;
};

}  // namespace vyr::core
