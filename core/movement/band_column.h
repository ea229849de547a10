#pragma once
// Whether a cell lies on the band that splits the city, asked cell after
// cell along a run: a run crosses a block column in five cells or walks down
// one, so the column's band rows are looked up once per column, not per cell.

#include <cstddef>
#include <cstdint>

#include "core/movement/city_divide.h"

namespace vyr::core {

// The same answer as side_of(x, y) == 0 for any x >= 0.
struct BandColumn {
  std::int64_t column = -1;
  std::int64_t lo = 0, hi = 0;  // the band's rows in the column, inclusive
  bool edges_off = false;       // the column's first and last cell lie off it

  bool on_band(const CityDivide& d, std::int32_t x, std::int32_t y) {
    const std::int32_t c = x / 5;
    if (c != column) load(d, c);
    if (y < lo || y > hi) return false;
    if (!edges_off) return true;
    const std::int32_t m = x - 5 * c;
    return m != 0 && m != 4;
  }

  void load(const CityDivide& d, std::int32_t c) {
    column = c;
    const std::size_t k = static_cast<std::size_t>(c);
    if (k >= d.has_band.size()) {
      lo = INT64_MIN;
      hi = INT64_MAX;
      edges_off = false;
      return;
    }
    const std::int64_t r = d.first_row[k], s = d.height[k];
    edges_off = d.has_band[k] != 0;
    if (!edges_off || s >= 0) {
      lo = 5 * r + 1;
      hi = 5 * (edges_off ? r + s : r) + 3;
    } else {
      lo = 5 * (r + s) + 1;
      hi = 5 * r + 3;
    }
  }
};

}  // namespace vyr::core
