#pragma once
// A grid of bits, one per cell or block, most significant bit first: bit i
// (i = row * width + column) is mask 128 >> (i % 8) of byte i / 8. Setting a
// bit outside the grid does nothing.
#include <algorithm>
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
  // Inline: the tours and area scans test map-sized grids bit by bit.
  void set(std::int64_t column, std::int64_t row) {
    if (!inside(column, row)) return;
    const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
    if (i / 8 < bytes.size()) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (0x80u >> (i % 8)));
  }
  void clear(std::int64_t column, std::int64_t row) {
    if (!inside(column, row)) return;
    const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
    if (i / 8 < bytes.size()) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] & ~(0x80u >> (i % 8)));
  }
  bool test(std::int64_t column, std::int64_t row) const {
    if (!inside(column, row)) return false;
    const std::size_t i = static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
    return i / 8 < bytes.size() && (bytes[i / 8] & (0x80u >> (i % 8))) != 0;
  }
  // Calls visit(column, row) for every set bit inside the grid, row by row,
  // skipping empty runs eight bytes at a time: the same bits in the same
  // order as testing every cell.
  template <class Visit>
  void for_each_set(Visit&& visit) const {
    const std::size_t bits = static_cast<std::size_t>(width) * height;
    const std::size_t n = std::min(bytes.size(), (bits + 7) / 8);
    std::size_t b = 0;
    while (b < n) {
      if (b + 8 <= n) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + b, 8);
        if (word == 0) {
          b += 8;
          continue;
        }
      }
      const std::uint8_t v = bytes[b];
      if (v != 0) {
        for (std::size_t k = 0; k < 8; ++k) {
          if ((v & (0x80u >> k)) == 0) continue;
          const std::size_t i = b * 8 + k;
          if (i >= bits) break;
          visit(static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width));
        }
      }
      ++b;
    }
  }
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
