// Parks, the filling of every block no pass has taken, and the civic cells.
// Park positions, land values and fill values come from the layout
// generator; trees and civic cells from the detail generator.
#include <algorithm>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

constexpr int kParkAttempts = 1000;

// Keeps the divisor of a remainder at 1 or more: on a map too small for the park, the offset
// becomes 0 instead of a division by zero.
std::uint32_t modulus(int m) { return static_cast<std::uint32_t>(m <= 1 ? 1 : m); }

}  // namespace

// Quadrants 0 and 1 lie in the north and are held above river_top; 2 and 3 lie in the south and
// are held below river_bottom. With river_top 16 and ch 2, y may be 12 at most: the park ends on
// row 13, and rows 14 and 15 stay between.
bool CityBuilder::park_clear_of_river(int q, int y, int ch) const {
  if (city.has_river == 0) return true;
  if (q < 2) return y + ch < city.river_top - 1;
  return y > city.river_bottom + 1;
}

void CityBuilder::lay_park(int x, int y, int cw, int ch) {
  for (int k = 0; k < cw; ++k)
    for (int l = 0; l < ch; ++l) {
      // Edge bits: 1 north, 2 west, 4 south, 8 east. In a park two wide and one high the left
      // block gets 1 + 2 + 4 = 7 and the right one 1 + 4 + 8 = 13; the middle of a 3 by 3 park
      // gets 0.
      const int mask = (l == 0 ? 1 : 0) + (k == 0 ? 2 : 0) + (l == ch - 1 ? 4 : 0) + (k == cw - 1 ? 8 : 0);
      // Drawn before the bounds test, so a park costs cw * ch layout draws wherever it lies.
      const std::uint32_t r = layout_rng.next();
      if (!inside(x + k, y + l)) continue;
      block_at(x + k, y + l).land_value = static_cast<std::uint8_t>(67 + (r & 7u));
      build_park_block(x + k, y + l, park_kind_for_edges(mask), mask);
    }
}

// Tries to lay a two-block park, lying or standing, in quadrant q. The last position tried is
// returned even when nothing was laid, and place_corner_sites carries on from it, so the result is
// no proof of a park.
std::pair<int, int> CityBuilder::place_quadrant_park(int q) {
  const int x0 = (q == 1 || q == 3) ? width / 2 + 1 : 0;
  const int y0 = (q == 2 || q == 3) ? height / 2 + 1 : 0;
  auto free_block = [&](int x, int y) { return inside(x, y) && block_at(x, y).kind == kUnassignedBlockKind; };
  int x = 0;
  int y = 0;
  int cw = 1;
  int ch = 1;
  bool accepted = false;
  for (int n = 0; n < kParkAttempts && !accepted; ++n) {
    const std::uint32_t r1 = layout_rng.next();
    const std::uint32_t r2 = layout_rng.next();
    const std::uint32_t r3 = layout_rng.next();
    const bool wide = (r1 & 1u) != 0;
    cw = wide ? 2 : 1;
    ch = wide ? 1 : 2;
    x = x0 + static_cast<int>(r2 % modulus(width / 2 - cw - 1));
    // The bit of r1 that chose the shape also lengthens the range for a lying park: at height 32
    // the offset is 0..13 when wide and 0..12 when tall.
    y = y0 + static_cast<int>(r3 % modulus(static_cast<int>(r1 & 1u) + height / 2 - 3));
    const bool both_free = wide ? free_block(x, y) && free_block(x + 1, y) : free_block(x, y) && free_block(x, y + 1);
    accepted = both_free && park_clear_of_river(q, y, ch);
  }
  if (accepted) lay_park(x, y, cw, ch);
  return {x, y};
}

void CityBuilder::lay_parks() {
  for (int q = 0; q < 4; ++q) {
    const int x0 = (q == 1 || q == 3) ? width / 2 + 1 : 0;
    const int y0 = (q == 2 || q == 3) ? height / 2 + 1 : 0;
    int x = 0;
    int y = 0;
    int cw = 0;
    int ch = 0;
    bool accepted = false;
    for (int n = 0; n < kParkAttempts && !accepted; ++n) {
      const std::uint32_t r1 = layout_rng.next();
      const std::uint32_t r2 = layout_rng.next();
      const std::uint32_t r3 = layout_rng.next();
      const std::uint32_t r4 = layout_rng.next();
      cw = 2 + static_cast<int>(r1 % 3);
      ch = 2 + static_cast<int>(r2 & 1u);
      x = x0 + static_cast<int>(r3 % modulus(width / 2 - cw - 1));
      y = y0 + static_cast<int>(r4 % modulus(height / 2 - ch - 1));
      bool all_free = true;
      for (int l = 0; l < ch && all_free; ++l)
        for (int k = 0; k < cw && all_free; ++k)
          all_free = inside(x + k, y + l) && block_at(x + k, y + l).kind == kUnassignedBlockKind;
      accepted = all_free && park_clear_of_river(q, y, ch);
    }
    // A quadrant where no try fitted stays without a park and takes nothing from the detail
    // generator.
    if (!accepted) continue;
    lay_park(x, y, cw, ch);

    for (int k = 0; k < cw; ++k)
      for (int l = 0; l < ch; ++l) {
        // Both sides must be at least 3 for a block to count as inner. A park two rows high has
        // none and keeps the thinner 35..49 percent throughout, against 50..74 percent inside.
        const bool inner = k > 0 && k < cw - 1 && l > 0 && l < ch - 1;
        const std::uint32_t r = detail_rng.next();
        const int chance = inner ? 50 + static_cast<int>(r % 25) : 35 + static_cast<int>(r % 15);
        for (int m = 1; m <= 3; ++m)
          for (int cx = 1; cx <= 3; ++cx) {
            // A miss costs one detail draw and a tree four, so a change to the chance shifts all
            // detail draws that follow.
            if (static_cast<int>(detail_rng.next() % 100) >= chance) continue;
            Prop tree;
            tree.sprite = (detail_rng.next() & 1u) ? 30 : 4;
            tree.kind = 1;
            tree.sub_x = static_cast<std::uint8_t>(16 + (detail_rng.next() & 63u));
            tree.sub_y = static_cast<std::uint8_t>(16 + (detail_rng.next() & 63u));
            cell_of(x + k, y + l, cx, m).props.push_back(tree);
          }
      }
  }
}

void CityBuilder::fill_remaining_blocks() {
  for (int by = 0; by < height; ++by)
    for (int bx = 0; bx < width; ++bx) {
      if (district_grid[block_index(bx, by)] != kGridFree) continue;
      int sum = 0;
      int count = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if ((dx == 0 && dy == 0) || !inside(bx + dx, by + dy)) continue;
          // One draw for each neighbour on the map, whatever its kind: 24 for a block well inside,
          // 8 for one in a map corner.
          const std::uint32_t r = layout_rng.next();
          const int kind = block_at(bx + dx, by + dy).kind;
          if (kind == 11)
            sum += 38 + static_cast<int>(r % 5);
          else if (is_river_kind(kind))
            sum += 76 + static_cast<int>(r % 9);
          else
            sum += 57 + static_cast<int>(r % 7);
          ++count;
        }
      if (count == 0) continue;
      const int a = sum / count;
      Block& b = block_at(bx, by);
      // The builder sees a land value of at most 66, and the full mean is stored once it is done:
      // a mean of 70 is built as 66 and kept as 70.
      b.land_value = static_cast<std::uint8_t>(std::min(a, 66));
      // A block that has a kind but is still free in the grid is not rebuilt; it only takes the
      // new land value.
      if (b.kind == kUnassignedBlockKind) build_block_variant(bx, by, 2);
      b.land_value = static_cast<std::uint8_t>(a);
    }
}

void CityBuilder::place_civic_cells() {
  const int n = digest.counts[0];
  std::vector<std::size_t> centres;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::size_t first = b * kCellsPerBlock;
    bool has_shop = false;
    for (std::size_t i = first; i < first + kCellsPerBlock && !has_shop; ++i) {
      const Cell& c = cells[i];
      has_shop = c.kind == 3 && !c.has_anchor() && c.business_row < n;
    }
    if (!has_shop) continue;
    for (std::size_t i = first; i < first + kCellsPerBlock; ++i)
      if (cells[i].site_class == 2) centres.push_back(i);
  }
  // Returns before the draw below, so a map without candidates leaves the detail generator where
  // it was.
  if (centres.empty()) return;
  const int k = 2 + static_cast<int>(detail_rng.next() & 3u);
  // Spreads the picks over the list: 23 candidates with k = 4 give step 5 and picks 0, 5, 10 and
  // 15. With fewer candidates than k the step is 1 and each one is taken once.
  const std::size_t step = std::max<std::size_t>(1, centres.size() / static_cast<std::size_t>(k));
  std::size_t p = 0;
  for (int j = 0; j < k && p < centres.size(); ++j, p += step) {
    Cell& c = cells[centres[p]];
    reset_cell(c);
    c.kind = 7;
    c.part_kind = 7;
    c.sub_kind = 0;
    c.site_class = 6;
    place_location(c, 7, 0, 1, 0);
    digest.count_placement(153);
  }
}

}  // namespace vyr::core
