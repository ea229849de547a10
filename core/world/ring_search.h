#pragma once
// Visits the positions of a grid in square rings of growing Chebyshev radius
// around a start, asking a predicate at each; the predicate rejects
// positions outside the area itself and returns true to stop. Because the
// visiting order is fixed, choices made from it are reproducible.
//
// Rings that lie wholly outside the area, and the stretches of a ring that
// cannot reach it, are skipped: a start far off the map costs no more than
// the rings that cross it, and the positions inside are visited in the same
// order as by a full sweep.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace vyr::core {

namespace ring_search_detail {

// The offsets j >= 1 for which start + j or start - j falls in [0, size):
// one interval, empty when lo > hi.
struct Span {
  std::int64_t lo;
  std::int64_t hi;
};

inline Span offsets_into(std::int64_t start, std::int64_t size) {
  if (start >= size) return {start - size + 1, start};
  if (start < 0) return {-start, size - 1 - start};
  return {1, std::max(start, size - 1 - start)};
}

inline bool inside(std::int64_t v, std::int64_t size) { return v >= 0 && v < size; }

}  // namespace ring_search_detail

// Returns true when the predicate stopped the search, false once every ring
// up to the first one whose square covers the whole area was visited.
template <class Predicate>
bool ring_search_cells(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Predicate&& pred) {
  namespace d = ring_search_detail;
  if (pred(x, y)) return true;
  if (w <= 0 || h <= 0) return false;
  // 64-bit arithmetic: no coordinate of the area's range can overflow.
  const std::int64_t lx = x, ly = y, lw = w, lh = h;
  const auto at = [&](std::int64_t px, std::int64_t py) {
    // A position beyond the 32-bit range lies outside any area; it is not
    // handed over wrapped, where it could look like an inside one.
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return false;
    return static_cast<bool>(pred(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)));
  };

  // The first ring that touches the area, and the first whose square lies
  // beyond it on every side (nothing from there on can be inside).
  const std::int64_t gap_x = lx < 0 ? -lx : (lx >= lw ? lx - lw + 1 : 0);
  const std::int64_t gap_y = ly < 0 ? -ly : (ly >= lh ? ly - lh + 1 : 0);
  const std::int64_t first = std::max<std::int64_t>(1, std::max(gap_x, gap_y));
  const std::int64_t end = std::max({lx + 1, lw - lx, ly + 1, lh - ly});
  const d::Span along_x = d::offsets_into(lx, lw);
  const d::Span along_y = d::offsets_into(ly, lh);

  for (std::int64_t r = first; r < end; ++r) {
    if (at(lx, ly + r) || at(lx, ly - r) || at(lx + r, ly) || at(lx - r, ly)) return true;
    // The top and bottom sides reach the area only at offsets that put
    // x +- j inside, the left and right sides only where y +- j is.
    const bool rows = d::inside(ly + r, lh) || d::inside(ly - r, lh);
    const bool cols = d::inside(lx + r, lw) || d::inside(lx - r, lw);
    d::Span spans[2] = {{1, 0}, {1, 0}};
    int count = 0;
    if (rows) spans[count++] = {std::max<std::int64_t>(1, along_x.lo), std::min(r - 1, along_x.hi)};
    if (cols) spans[count++] = {std::max<std::int64_t>(1, along_y.lo), std::min(r - 1, along_y.hi)};
    if (count == 2) {
      if (spans[1].lo < spans[0].lo) std::swap(spans[0], spans[1]);
      if (spans[1].lo <= spans[0].hi + 1) {
        spans[0].hi = std::max(spans[0].hi, spans[1].hi);
        count = 1;
      }
    }
    for (int s = 0; s < count; ++s) {
      for (std::int64_t j = spans[s].lo; j <= spans[s].hi; ++j) {
        if (at(lx + j, ly + r) || at(lx + j, ly - r) || at(lx - j, ly + r) || at(lx - j, ly - r) ||
            at(lx + r, ly + j) || at(lx + r, ly - j) || at(lx - r, ly + j) || at(lx - r, ly - j)) {
          return true;
        }
      }
    }
    if (at(lx + r, ly + r) || at(lx + r, ly - r) || at(lx - r, ly + r) || at(lx - r, ly - r)) return true;
  }
  return false;
}

}  // namespace vyr::core
