#pragma once
// A small per-column index of the band that splits the city, derived from
// the map's block kinds; the systems that route across the city rebuild it
// when they bind to a map.

#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;

class CityDivide {
 public:
  CityDivide() = default;
  explicit CityDivide(const CellMap& map);
  // Rebuilds from the map in place, keeping the storage.
  void rebuild(const CellMap& map);

  // -1 or +1 for the side of the band a cell lies on, 0 on the band. Kept
  // inline: both route planners ask it on every cell they step through.
  int side_of(int x, int y) const;

  std::vector<std::uint8_t> has_band;   // per block column
  std::vector<std::int32_t> first_row;  // per block column
  std::vector<std::int32_t> height;     // per block column
  std::int32_t layout_a = 0;
  std::int32_t layout_b = 0;

 private:
  // What the index was last built from: a rebuild from the same block kinds
  // and river band keeps it (the tick asks for one twice a tick).
  std::vector<std::int32_t> built_kinds_;
  std::uint32_t built_w_ = 0;
  std::uint32_t built_h_ = 0;
  std::uint8_t built_ = 0;
};

inline int CityDivide::side_of(int x, int y) const {
  if (x < 0) return 0;
  const std::size_t column = static_cast<std::size_t>(x / 5);
  if (column >= has_band.size()) return 0;
  const int m = x - 5 * (x / 5);
  const std::int64_t r = first_row[column];
  const std::int64_t s = height[column];
  const std::int64_t yy = y;
  if (has_band[column] == 0) {
    if (yy < 5 * r + 1) return -1;
    if (yy > 5 * r + 3) return 1;
    return 0;
  }
  if (s >= 0) {
    if (yy < 5 * r + 1) return -1;
    if (yy > 5 * (r + s) + 3) return 1;
    return m == 0 ? 1 : (m == 4 ? -1 : 0);
  }
  if (yy < 5 * (r + s) + 1) return -1;
  if (yy > 5 * r + 3) return 1;
  return m == 0 ? -1 : (m == 4 ? 1 : 0);
}

}  // namespace vyr::core
