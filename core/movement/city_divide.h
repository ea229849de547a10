#pragma once
// A small per-column index of the band that splits the city, derived from
// the map's block kinds; the systems that route across the city rebuild it
// when they bind to a map.

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::core {

class CellMap;

class CityDivide {
 public:
  CityDivide() = default;
  explicit CityDivide(const CellMap& map);
  // Rebuilds from the map in place, keeping the storage; a map, block-kind
  // stamp, size and river band it was last built from keep it as it is.
  void rebuild(const CellMap& map);
  // Empty while the index is what a rebuild from the map gives, or when it
  // does not claim to be (built from another map or from block kinds since
  // changed through their stamp, which the next rebuild takes); else the
  // first column that differs. A write of the block kinds that bypasses the
  // stamp shows here.
  std::string drift(const CellMap& map) const;

  // -1 or +1 for the side of the band a cell lies on, 0 on the band. Kept
  // inline: both route planners ask it on every cell they step through.
  int side_of(int x, int y) const;

  std::vector<std::uint8_t> has_band;   // per block column
  std::vector<std::int32_t> first_row;  // per block column
  std::vector<std::int32_t> height;     // per block column
  std::int32_t layout_a = 0;
  std::int32_t layout_b = 0;

 private:
  // Whether the index was last built from this map, its block kinds as
  // they are and the river band as it is (the tick asks for a rebuild
  // twice a tick). The map is only compared, never read through.
  bool built_from(const CellMap& map) const;
  void build(const CellMap& map);

  // What the index was last built from.
  const CellMap* built_map_ = nullptr;
  std::uint64_t built_stamp_ = 0;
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
