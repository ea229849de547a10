#pragma once
// Visits the positions of a grid in square rings of growing Chebyshev radius
// around a start, asking a predicate at each; the predicate rejects
// positions outside the area itself and returns true to stop. Because the
// visiting order is fixed, choices made from it are reproducible.
#include <cstdint>
#include <climits>

namespace vyr::core {

// Returns true when the predicate stopped the search, false once every ring
// up to the first one whose square covers the whole area was visited.
template <class Predicate>
bool ring_search_cells(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Predicate&& pred) {
  if (pred(x, y)) return true;
  // The ring loop ends at the latest when r passes every side; with 64-bit
  // arithmetic no coordinate of the area's range can overflow.
  const std::int64_t lx = x, ly = y, lw = w, lh = h;
  for (std::int64_t r = 1;; ++r) {
    if (lx - r < 0 && lx + r >= lw && ly - r < 0 && ly + r >= lh) return false;
    const auto at = [&](std::int64_t px, std::int64_t py) {
      // A position beyond the 32-bit range lies outside any area; it is not
      // handed over wrapped, where it could look like an inside one.
      if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return false;
      return static_cast<bool>(pred(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)));
    };
    if (at(lx, ly + r) || at(lx, ly - r) || at(lx + r, ly) || at(lx - r, ly)) return true;
    for (std::int64_t j = 1; j < r; ++j) {
      if (at(lx + j, ly + r) || at(lx + j, ly - r) || at(lx - j, ly + r) || at(lx - j, ly - r) ||
          at(lx + r, ly + j) || at(lx + r, ly - j) || at(lx - r, ly + j) || at(lx - r, ly - j)) {
        return true;
      }
    }
    if (at(lx + r, ly + r) || at(lx + r, ly - r) || at(lx - r, ly + r) || at(lx - r, ly - r)) return true;
  }
}

}  // namespace vyr::core
