// The city's notable buildings around the skeleton: the civic centre between
// the middle avenues with its civic buildings and central businesses, the
// landmarks, civic buildings, monument parks and businesses by the outer
// avenue crossings, and the plaza and inner businesses. All chance here comes
// from the layout generator.
#include <cstdlib>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

constexpr int kSiteAttempts = 0x100000;
// Redraws for a side of the centre rectangle that differs from the last one;
// two low bits of the generator never stay fixed for long.
constexpr int kSideRedraws = 4096;

// Keeps the low byte, so a negative value wraps: -111 becomes 145.
std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

// Distance in blocks along rows and columns. The callers refuse anything under 3: a block two away
// in a straight line or one away diagonally is too close, while two across and one down is
// accepted.
int manhattan(int ax, int ay, int bx, int by) { return std::abs(ax - bx) + std::abs(ay - by); }

// 1..4 or -1..-4 from three bits, never 0.
int offset_of_three_bits(std::uint32_t r) {
  // Draws 0..3 become -4..-1 and 4..7 become 1..4. Leaving out 0 keeps a site off the very column
  // and row of the avenues it is measured from.
  const int v = static_cast<int>(r & 7u);
  return v <= 3 ? v - 4 : v - 3;
}

// 1..8 or -1..-8 from four bits, never 0.
int offset_of_four_bits(std::uint32_t r) {
  // The same mapping with twice the reach: 0 gives -8, 7 gives -1, 8 gives 1 and 15 gives 8.
  const int v = static_cast<int>(r & 15u);
  return v <= 7 ? v - 8 : v - 7;
}

}  // namespace

// Needs the middle avenues from lay_avenues. It leaves the six business positions in central_x and
// central_y, which place_inner_sites reads to keep its distance.
void CityBuilder::place_centre() {
  const int c1 = city.avenue_columns[1];
  const int c2 = city.avenue_columns[2];
  const int a1 = city.avenue_rows[1];
  const int a2 = city.avenue_rows[2];
  auto free_block = [&](int x, int y) { return inside(x, y) && block_at(x, y).kind == kUnassignedBlockKind; };

  int x = (c1 + c2) / 2;
  int y = (a1 + a2) / 2;
  for (int n = 0; n < kSiteAttempts; ++n) {
    const std::uint32_t r1 = layout_rng.next();
    const std::uint32_t r2 = layout_rng.next();
    // Each try is measured from the same midpoint, since x and y change only on success; the
    // search stays within a 5 by 5 area. If nothing there is free, the midpoint itself is used
    // below.
    const int tx = x + static_cast<int>(r1 % 5) - 2;
    const int ty = y + static_cast<int>(r2 % 5) - 2;
    if (free_block(tx, ty)) {
      x = tx;
      y = ty;
      break;
    }
  }
  city.centre_x = x;
  city.centre_y = y;
  take_block(x, y, 50, u8(195 + static_cast<int>(layout_rng.next() % 11)));
  city.pois.push_back({50, x, y});

  int civic_x[6] = {};
  int civic_y[6] = {};
  int civic_count = 0;
  for (int l = 0; l < 6; ++l) {
    for (int n = 0; n < kSiteAttempts; ++n) {
      const std::uint32_t r1 = layout_rng.next();
      const std::uint32_t r2 = layout_rng.next();
      // The six buildings take the quadrants in turn: northwest, northeast, southwest, southeast,
      // then northwest and northeast again. Offsets of 2..5 both ways keep them out of the
      // centre's own row and column and the ones beside it.
      const int q = l & 3;
      const int dx = (q == 1 || q == 3) ? 2 + static_cast<int>(r1 & 3u) : -2 - static_cast<int>(r1 & 3u);
      const int dy = (q == 2 || q == 3) ? 2 + static_cast<int>(r2 & 3u) : -2 - static_cast<int>(r2 & 3u);
      const int bx = x + dx;
      const int by = y + dy;
      if (!free_block(bx, by)) continue;
      bool spaced = true;
      // Only civic buildings are compared with each other here. One that finds no spot is left
      // out, and civic_count counts just those placed.
      for (int e = 0; e < civic_count; ++e)
        if (manhattan(bx, by, civic_x[e], civic_y[e]) < 3) spaced = false;
      if (!spaced) continue;
      civic_x[civic_count] = bx;
      civic_y[civic_count] = by;
      ++civic_count;
      take_block(bx, by, 49, u8(195 + static_cast<int>(layout_rng.next() % 11)));
      city.pois.push_back({49, bx, by});
      break;
    }
  }

  // Six businesses on the inner edge of the rectangle between the middle
  // avenues, never two in a row on one side.
  const int rows = std::max(1, a2 - a1 - 1);
  const int cols = std::max(1, c2 - c1 - 1);
  constexpr int kKinds[6] = {42, 51, 54, 44, 43, 46};
  int stored_x[6] = {};
  int stored_y[6] = {};
  int last = -1;
  int count = 0;
  for (int rep = 0; rep < kSiteAttempts && count < 6; ++rep) {
    int side = -1;
    for (int d = 0; d < kSideRedraws; ++d) {
      const int s = static_cast<int>(layout_rng.next() & 3u);
      // last starts at -1, so the first business may take any of the four sides.
      if (s != last) {
        side = s;
        break;
      }
    }
    if (side < 0) {
      search_exhausted = true;
      return;
    }
    int px = 0;
    int py = 0;
    // Stops at the first free block. If all tries fail, the last position goes on, and take_block
    // reports through its result whether it was built.
    for (int t = 0; t < 24 - count; ++t) {
      const std::uint32_t r = layout_rng.next();
      switch (side) {
        case 0: px = c1 + 1; py = a1 + 1 + static_cast<int>(r % static_cast<std::uint32_t>(rows)); break;
        case 1: px = c1 + 1 + static_cast<int>(r % static_cast<std::uint32_t>(cols)); py = a1 + 1; break;
        case 2: px = c2 - 1; py = a1 + 1 + static_cast<int>(r % static_cast<std::uint32_t>(rows)); break;
        default: px = c1 + 1 + static_cast<int>(r % static_cast<std::uint32_t>(cols)); py = a2 - 1; break;
      }
      if (free_block(px, py)) break;
    }
    // Set even when the position is then refused as too close, so the next round has to change
    // sides as well.
    last = side;
    bool close = false;
    for (int e = 0; e < count; ++e)
      if (manhattan(px, py, stored_x[e] / 5, stored_y[e] / 5) < 3) close = true;
    // count stays as it is, so the same kind is tried again on another side.
    if (count > 0 && close) continue;
    const bool built = take_block(px, py, kKinds[count], u8(66 + static_cast<int>(layout_rng.next() % 9)));
    // A built site is kept in map cells: block column 13 becomes 13 * 5 + 2 = 67, and 67 / 5 gives
    // 13 back in the distance tests.
    stored_x[count] = built ? px * 5 + 2 : px;
    stored_y[count] = built ? py * 5 + 1 : py;
    ++count;
  }
  for (int e = 0; e < 6; ++e) {
    central_x[static_cast<std::size_t>(e)] = stored_x[e];
    central_y[static_cast<std::size_t>(e)] = stored_y[e];
    city.central_sites[static_cast<std::size_t>(e)] = {stored_x[e], stored_y[e]};
  }
}

void CityBuilder::place_corner_sites() {
  const auto& ac = city.avenue_columns;
  const auto& ar = city.avenue_rows;
  // The outer avenue crossings, clockwise from the northwest.
  const int corner_x[4] = {ac[0], ac[3], ac[3], ac[0]};
  const int corner_y[4] = {ar[0], ar[0], ar[3], ar[3]};
  auto free_block = [&](int x, int y) { return inside(x, y) && block_at(x, y).kind == kUnassignedBlockKind; };
  auto value_70_80 = [&] { return u8(70 + static_cast<int>(layout_rng.next() % 11)); };

  for (int c = 0; c < 4; ++c) {
    for (int n = 0; n < kSiteAttempts; ++n) {
      const std::uint32_t r1 = layout_rng.next();
      const std::uint32_t r2 = layout_rng.next();
      // Both offsets are 1 or -1, so only the four blocks diagonal to the crossing are tried;
      // those straight beside it belong to the avenues.
      const int x = corner_x[c] + ((r1 & 1u) ? 1 : -1);
      const int y = corner_y[c] + ((r2 & 1u) ? 1 : -1);
      if (!free_block(x, y)) continue;
      // The byte of r % 11 - 111: 145..155.
      take_block(x, y, 16, u8(static_cast<int>(layout_rng.next() % 11) - 111));
      city.pois.push_back({16, x, y});
      break;
    }
  }

  // All four corners get their kind 4 before the first kind 7 is placed. Changing the nesting
  // would change both the draws and the blocks still free.
  for (const int kind : {4, 7})
    for (int c = 0; c < 4; ++c) {
      for (int n = 0; n < kSiteAttempts; ++n) {
        const int x = corner_x[c] + offset_of_three_bits(layout_rng.next());
        const int y = corner_y[c] + offset_of_three_bits(layout_rng.next());
        if (!free_block(x, y)) continue;
        take_block(x, y, kind, value_70_80());
        city.pois.push_back({kind, x, y});
        break;
      }
    }

  auto is_park = [](int kind) { return (kind >= 25 && kind <= 33) || (kind >= 62 && kind <= 67); };
  // When no park was laid the monument spot is the last one tried, which may
  // be an avenue, the railway or a building: the monument and its traffic-free
  // ground go only on a park or a free block. Elsewhere it is built and
  // thrown away, so that the detail draws after it stay those of the city
  // the seed gives.
  auto monument_spot = [&](int x, int y) {
    return inside(x, y) && (is_park(block_at(x, y).kind) || block_at(x, y).kind == kUnassignedBlockKind);
  };
  auto monument = [&](int x, int y, int kind) {
    if (monument_spot(x, y))
      build_block(x, y, kind);
    else
      build_discarded(x, y, [&] { build_block(x, y, kind); });
  };
  auto mark = [&](int x, int y) {
    // The value is drawn before the bounds test, so the number of layout draws does not depend on
    // where the spot lies.
    const std::uint8_t v = value_70_80();
    if (!inside(x, y)) return;
    block_at(x, y).land_value = v;
    land_value_grid[block_index(x, y)] = v;
    district_grid[block_index(x, y)] = kGridTaken;
  };
  // Monument grounds carry no traffic.
  auto clear_flags = [&](int bx, int by, int x0, int x1, int y0, int y1) {
    if (!inside(bx, by)) return;
    const int kind = block_at(bx, by).kind;
    // Clears only parks, unassigned blocks and the monument kinds 68..70. A failed park search can
    // end on an avenue or building, whose road flags must stay.
    if (!is_park(kind) && kind != kUnassignedBlockKind && (kind < 68 || kind > 70)) return;
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        Cell& cell = cell_of(bx, by, cx, cy);
        if (cell.kind == 0) cell.road_flags = 0;
      }
  };
  for (int q = 0; q < 4; ++q) {
    const auto [x, y] = place_quadrant_park(q);
    // The kind of the block to the east tells a lying park from a standing one. A failed search
    // normally ends in the other branch, which treats the spot as standing.
    if (inside(x + 1, y) && is_park(block_at(x + 1, y).kind)) {
      mark(x, y);
      mark(x + 1, y);
      monument(x + 1, y, 70);
      // The two calls together clear an area 8 cells wide and 3 high across the shared block edge,
      // leaving a rim one cell wide. The standing case does the same with 3 by 8.
      clear_flags(x, y, 1, 4, 1, 3);
      clear_flags(x + 1, y, 0, 3, 1, 3);
    } else {
      mark(x, y);
      mark(x, y + 1);
      // Only the standing form takes this extra layout draw: 68 goes on the lower block, 69 on the
      // upper one.
      if ((layout_rng.next() & 1u) == 1u)
        monument(x, y + 1, 68);
      else
        monument(x, y, 69);
      clear_flags(x, y, 1, 3, 1, 4);
      clear_flags(x, y + 1, 1, 3, 0, 3);
    }
  }

  for (int c = 0; c < 4; ++c) {
    for (int n = 0; n < kSiteAttempts; ++n) {
      // Comes last and so uses what the other corner sites left free, within 8 blocks of each
      // crossing. Unlike them it is not added to the points of interest.
      const int x = corner_x[c] + offset_of_four_bits(layout_rng.next());
      const int y = corner_y[c] + offset_of_four_bits(layout_rng.next());
      if (!free_block(x, y)) continue;
      take_block(x, y, 57, value_70_80());
      break;
    }
  }
}

void CityBuilder::place_inner_sites() {
  const auto& ac = city.avenue_columns;
  const auto& ar = city.avenue_rows;
  auto free_block = [&](int x, int y) { return inside(x, y) && block_at(x, y).kind == kUnassignedBlockKind; };
  auto value_70_80 = [&] { return u8(70 + static_cast<int>(layout_rng.next() % 11)); };
  auto modulus = [](int m) { return static_cast<std::uint32_t>(m < 1 ? 1 : m); };

  // The + 1 includes both outer avenues in the range; their own blocks are not free and are turned
  // down by the test below.
  const std::uint32_t w1 = modulus(ac[3] - ac[0] + 1);
  const std::uint32_t h1 = modulus(ar[3] - ar[0] + 1);
  for (int n = 0; n < kSiteAttempts; ++n) {
    const std::uint32_t r1 = layout_rng.next();
    const std::uint32_t r2 = layout_rng.next();
    const int x = ac[0] + static_cast<int>(r1 % w1);
    const int y = ar[0] + static_cast<int>(r2 % h1);
    if (!free_block(x, y)) continue;
    take_block(x, y, 56, value_70_80());
    break;
  }

  const int c1 = ac[1];
  const int c2 = ac[2];
  const int a1 = ar[1];
  const int a2 = ar[2];
  const std::uint32_t wc = modulus(c2 - c1 + 1);
  const std::uint32_t hc = modulus(a2 - a1 + 1);
  int placed_x[4] = {};
  int placed_y[4] = {};
  int placed = 0;
  // Each kind is placed at most once, so placed stays within the four entries of placed_x and
  // placed_y.
  for (const int kind : {45, 48, 52, 47}) {
    int fx = 0;
    int fy = 0;
    bool found = false;
    for (int n = 0; n < kSiteAttempts && !found; ++n) {
      const std::uint32_t r1 = layout_rng.next();
      const std::uint32_t r2 = layout_rng.next();
      const int x = c1 + static_cast<int>(r1 % wc);
      const int y = a1 + static_cast<int>(r2 % hc);
      if (!free_block(x, y)) continue;
      bool spaced = true;
      // Keeps at least 3 blocks from the central businesses, whose positions are in cells and are
      // divided by 5 to give blocks.
      for (int e = 0; e < 6; ++e)
        if (manhattan(x, y, central_x[static_cast<std::size_t>(e)] / 5, central_y[static_cast<std::size_t>(e)] / 5) < 3)
          spaced = false;
      for (int e = 0; e < placed; ++e)
        if (manhattan(x, y, placed_x[e], placed_y[e]) < 3) spaced = false;
      if (spaced) {
        fx = x;
        fy = y;
        found = true;
      }
    }
    // When the random search fails, the first free block between the middle avenues is taken, row
    // by row. Spacing no longer counts here, and no draws are made.
    for (int y = a1; y <= a2 && !found; ++y)
      for (int x = c1; x <= c2 && !found; ++x)
        if (free_block(x, y)) {
          fx = x;
          fy = y;
          found = true;
        }
    // With nothing free at all the kind is left out, and no land value is drawn for it.
    if (!found) continue;
    take_block(fx, fy, kind, value_70_80());
    placed_x[placed] = fx;
    placed_y[placed] = fy;
    ++placed;
  }
}

}  // namespace vyr::core
