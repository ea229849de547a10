/*
 * Moves cells between gangs and keeps the presence bytes of their blocks in step. An owner change
 * in set_cell_gang normally makes the gang the protector too, through set_building_gang; each of
 * the two roles counts once in the block's presence. The counting functions read those bytes back
 * as held blocks or land value. At the start of a game hand_out_starting_buildings spirals out
 * from each gang's headquarters and claims buildings through a shared ClaimContext, until the
 * gang's limit is reached or the map is used up.
 */
#include "core/world/cell_ops.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vyr::core {

namespace {

// The presence bytes of the cell's block, or null when the block lies
// outside the map (the count update is then skipped).
std::uint8_t* block_presence_of(CellMap& map, const Cell& cell) {
  return map.presence_at(cell.x / kBlockCells, cell.y / kBlockCells);
}

// Stops at 0: a wrap to 255 would make the block count as held in count_gang_blocks.
void presence_down(CellMap& map, const Cell& cell, std::uint32_t g) {
  if (std::uint8_t* p = block_presence_of(map, cell); p != nullptr && p[g] > 0) --p[g];
}

void presence_up(CellMap& map, const Cell& cell, std::uint32_t g) {
  if (std::uint8_t* p = block_presence_of(map, cell); p != nullptr && p[g] < 255) ++p[g];
}

// A block off the map answers 2, the neutral standing.
std::uint8_t block_standing_for(const CellMap& map, const Cell& cell, std::uint32_t g) {
  const std::uint8_t* s = map.standing_at(cell.x / kBlockCells, cell.y / kBlockCells);
  return s != nullptr ? s[g] : 2;
}

// The centre cell of the cell's block with its anchor followed; null when
// either lookup fails.
const Cell* block_centre(const CellMap& map, const Cell& cell) {
  // Rounds down to the block's first cell, then adds 2: column 13 gives 13 / 5 * 5 + 2 = 12.
  const std::uint32_t cx = cell.x / kBlockCells * kBlockCells + 2;
  const std::uint32_t cy = cell.y / kBlockCells * kBlockCells + 2;
  const Cell* centre = map.cell_at(cx, cy);
  if (centre == nullptr) return nullptr;
  if (centre->has_anchor()) centre = map.cell_at(centre->anchor_x, centre->anchor_y);
  return centre;
}

// Looser than has_anchor: one coordinate is enough here, where has_anchor needs both.
bool any_anchor(const Cell& c) { return c.anchor_x != 0xFFFF || c.anchor_y != 0xFFFF; }

}  // namespace

// Setting the same gang again still wipes the racket bits and the other gangs' knowledge of the
// site; setting none on an unowned cell does nothing. A gang taking a cell that nobody owns or
// protects raises its block presence by 2, once as owner and once as protector.
void set_cell_gang(CellMap& map, Cell& cell, std::int32_t g) {
  const std::int32_t old = cell.owner_gang;
  if (g == old && g < 0) return;
  cell.gang_nibbles = 0;
  cell.owner_aux = 0;
  cell.known_mask = 0;
  if (g == old) {
    if (g <= 3) cell.known_mask = static_cast<std::uint8_t>(1u << g);
  } else {
    // No owner, -1, becomes 255 here and so fails the test for gangs 0..3.
    const auto old_byte = static_cast<std::uint8_t>(old);
    if (old_byte <= 3) presence_down(map, cell, old_byte);
    cell.owner_gang = static_cast<std::int8_t>(g);
    // Giving a cell up ends here, so its protector and the protector's presence count stay as they
    // were.
    if (g < 0) return;
    if (g <= 3) {
      presence_up(map, cell, static_cast<std::uint32_t>(g));
      cell.known_mask = static_cast<std::uint8_t>(cell.known_mask | (1u << g));
    }
  }
  if (const Cell* centre = block_centre(map, cell); centre != nullptr && centre->kind >= 1 && centre->kind <= 10) {
    mark_site_known(map, centre->x, centre->y, static_cast<std::uint32_t>(g));
  }
  // An unprotected cell holds 255, which reads as -1 and so differs from any gang. When the gang
  // protects the cell already, the call is skipped and its protection level stays.
  if (g <= 3 && g != static_cast<std::int8_t>(cell.protector_gang)) {
    set_building_gang(map, cell, g);
    cell.protection_level = block_standing_for(map, cell, static_cast<std::uint32_t>(g));
  }
  cell.state_code = 0;
  cell.vacant = cell.kind == 1 ? 1 : 0;
}

// The old protector's presence goes down before the new one's goes up, so naming the same gang
// again leaves a positive count unchanged. Any g outside 0..3 leaves the building unprotected. The
// protection level is left to the caller.
void set_building_gang(CellMap& map, Cell& cell, std::int32_t g) {
  const std::uint8_t old = cell.protector_gang;
  if (old <= 3) {
    cell.known_mask = static_cast<std::uint8_t>(cell.known_mask & ~(1u << old));
    presence_down(map, cell, old);
  }
  cell.known_mask = 0;
  if (g < 0 || g > 3) {
    cell.protector_gang = 255;
    return;
  }
  cell.protector_gang = static_cast<std::uint8_t>(g);
  // Clears the new protector's own four racket bits; for gang 2 the mask is 0xF00.
  cell.gang_nibbles = static_cast<std::uint16_t>(cell.gang_nibbles & ~(0xFu << (4 * g)));
  cell.known_mask = static_cast<std::uint8_t>(1u << g);
  presence_up(map, cell, static_cast<std::uint32_t>(g));
}

// Returns the cell that got the mark, which is the anchor when the given cell names one. Null
// means nothing was marked: a bad gang, a cell or anchor off the map, or a kind of 0 or from 12
// up. A negative gang cast by the callers wraps to a large number and is refused here.
Cell* mark_site_known(CellMap& map, std::uint32_t column, std::uint32_t row, std::uint32_t g) {
  if (g > 3) return nullptr;
  Cell* cell = map.cell_at(column, row);
  if (cell == nullptr) return nullptr;
  if (cell->has_anchor()) {
    cell = map.cell_at(cell->anchor_x, cell->anchor_y);
    if (cell == nullptr) return nullptr;
  }
  if (cell->kind == 0 || cell->kind >= 12) return nullptr;
  cell->known_mask = static_cast<std::uint8_t>(cell->known_mask | (1u << g));
  return cell;
}

void mark_block_site_known(CellMap& map, const Cell& cell, std::int32_t g) {
  const Cell* centre = block_centre(map, cell);
  if (centre != nullptr && centre->kind >= 1 && centre->kind <= 10) {
    mark_site_known(map, centre->x, centre->y, static_cast<std::uint32_t>(g));
  }
}

std::uint32_t count_gang_blocks(const CellMap& map, std::uint32_t g) {
  if (g > 3) return 0;
  std::uint32_t n = 0;
  for (const GangBytes& p : map.block_presence) {
    if (p[g] != 0) ++n;
  }
  return n;
}

std::int64_t gang_presence_value(const CellMap& map, std::uint64_t g) {
  if (g > 3 || map.blocks_h == 0) return 0;
  std::int64_t sum = 0;
  for (std::uint32_t by = 0; by < map.blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
      const std::uint8_t* p = map.presence_at(bx, by);
      if (p == nullptr || p[g] == 0) continue;
      // Relies on cells being stored block by block: with 12 blocks to a row, block (2, 1) starts
      // at (12 + 2) * 25 = 350. A held block adds its land value once, however high the presence.
      const std::size_t first = (static_cast<std::size_t>(by) * map.blocks_w + bx) * kCellsPerBlock;
      if (first < map.cells.size()) sum += map.cells[first].level;
    }
  }
  return sum;
}

// Gives -1 for anything but a kind-7 cell, else its sub_kind when set. Without one, 1 means the
// cell belongs to a multi-cell building and 0 that it stands alone.
std::int32_t building_anchor_state(const CellMap& map, std::int32_t column, std::int32_t row) {
  const Cell* cell = map.cell_at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
  if (cell == nullptr || cell->kind != 7) return -1;
  if (cell->sub_kind != 255) return cell->sub_kind;
  if (any_anchor(*cell)) return 1;
  static constexpr std::int32_t kDx[4] = {1, -1, 0, 0};
  static constexpr std::int32_t kDy[4] = {0, 0, 1, -1};
  // A main cell names no anchor itself, so it is recognised by a direct neighbour that points back
  // to it. Neighbours beyond the edge wrap to large coordinates and come back null.
  for (int k = 0; k < 4; ++k) {
    const Cell* n = map.cell_at(static_cast<std::uint32_t>(column + kDx[k]), static_cast<std::uint32_t>(row + kDy[k]));
    if (n != nullptr && n->anchor_x == static_cast<std::uint32_t>(column) &&
        n->anchor_y == static_cast<std::uint32_t>(row)) {
      return 1;
    }
  }
  return 0;
}

// The result tells the spiral whether to go on: false means the limit was reached before this
// cell, true covers both a claim and a cell passed over. Cells naming an anchor are skipped, so a
// building is claimed through its main cell.
bool claim_territory_cell(ClaimContext& c, std::int64_t x, std::int64_t y) {
  if (c.claimed >= c.limit) return false;
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return true;
  Cell* cell = c.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr || (cell->kind != 3 && cell->kind != 9) || any_anchor(*cell)) return true;
  const std::size_t index = static_cast<std::size_t>(cell - c.map->cells.data());
  if (c.reserved != nullptr && index < c.reserved->size() && (*c.reserved)[index] != 0) return true;
  bool later = false;
  // A site linked to the headquarters of a gang still to come is left for it, yet uses up one of
  // this gang's claims.
  for (std::size_t g = static_cast<std::size_t>(std::max(c.gang + 1, 0)); g < kMaxGangs; ++g)
    later = later || (c.hq_sites[g] != nullptr && c.hq_sites[g] == cell);
  if (later) {
    ++c.claimed;
    return true;
  }
  // Buildings held already are passed over without counting.
  if (static_cast<std::int8_t>(cell->protector_gang) >= 0) return true;
  set_building_gang(*c.map, *cell, c.gang);
  const std::uint8_t s = block_standing_for(*c.map, *cell, static_cast<std::uint32_t>(c.gang));
  cell->protection_level = s != 0 ? s : 2;
  ++c.total;
  ++c.claimed;
  return true;
}

void claim_territory_around(std::int64_t a, std::int64_t b, std::int64_t w, std::int64_t h, ClaimContext& c) {
  c.width = w;
  c.height = h;
  const auto step = [&](std::int64_t px, std::int64_t py) { return claim_territory_cell(c, px, py); };
  if (!step(a, b)) return;
  // A start off the map still reaches the buildings its rings cross. Rings
  // that miss the map, and the stretches of a ring beside it, test nothing
  // and are passed over, so the walk costs what the map's extent allows
  // however far away the start lies. The order of the tests is that of the
  // plain spiral: (a, b + i), (a, b - i), (a + i, b), (a - i, b), then for
  // each j the eight positions ending with (a - i, b - j), then the corners.
  const std::int64_t dx = a >= w ? a - (w - 1) : 0;
  // The larger distance is the first ring to touch the map: with 60 rows and b = 63, dy is 4 and
  // row 59 is reached.
  const std::int64_t dy = b < 0 ? -b : (b >= h ? b - (h - 1) : 0);
  for (std::int64_t i = std::max<std::int64_t>(1, std::max(dx, dy));; ++i) {
    if (c.claimed >= c.limit) break;
    // Once the ring lies outside on all four sides, no larger one can touch the map. This ends the
    // walk when the limit is never met.
    if (a - i < 0 && a + i >= w && b + i >= h && b - i < 0) break;
    if (!step(a, b + i) || !step(a, b - i) || !step(a + i, b)) break;
    // The values of j at which one of the ring's eight positions for j
    // lies on the map.
    std::array<std::pair<std::int64_t, std::int64_t>, 5> spans{};
    std::size_t span_count = 0;
    const auto add_span = [&](bool any, std::int64_t lo, std::int64_t hi) {
      lo = std::max<std::int64_t>(lo, 1);
      hi = std::min(hi, i);
      if (any && lo <= hi) spans[span_count++] = {lo, hi};
    };
    const bool left_column = a - i >= 0 && a - i < w;
    const bool right_column = a + i < w;
    const bool rows = (b + i >= 0 && b + i < h) || (b - i >= 0 && b - i < h);
    add_span(left_column, b - h + 2, b + 1);              // (a - i, b - j + 1)
    add_span(rows, -a, w - 1 - a);                        // (a + j, b +- i)
    add_span(rows, a - w + 1, a);                         // (a - j, b +- i)
    add_span(left_column || right_column, -b, h - 1 - b); // (a +- i, b + j)
    add_span(right_column, b - h + 1, b);                 // (a + i, b - j)
    // Sorted by their start, the spans let j rise steadily, which keeps the spiral's order.
    for (std::size_t k = 1; k < span_count; ++k) {
      for (std::size_t q = k; q > 0 && spans[q] < spans[q - 1]; --q) std::swap(spans[q], spans[q - 1]);
    }
    bool stopped = false;
    std::int64_t next = 1;
    for (std::size_t k = 0; k < span_count && !stopped; ++k) {
      for (std::int64_t j = std::max(next, spans[k].first); j <= spans[k].second && !stopped; ++j) {
        // This is the last of the eight positions for j - 1; at j = 1 it is (a - i, b).
        if (!step(a - i, b - j + 1)) {
          stopped = true;
          break;
        }
        // At j = i the other positions would be the corners, which are tested after the loop.
        if (j < i) {
          stopped = !step(a + j, b + i) || !step(a + j, b - i) || !step(a - j, b + i) || !step(a - j, b - i) ||
                    !step(a + i, b + j) || !step(a + i, b - j) || !step(a - i, b + j);
        }
      }
      // Overlapping spans must not repeat a j, or a later gang's site would be counted twice.
      // After 1..4, a span 3..7 resumes at 5.
      next = std::max(next, spans[k].second + 1);
    }
    if (stopped) break;
    if (!step(a + i, b + i) || !step(a + i, b - i) || !step(a - i, b + i) || !step(a - i, b - i)) break;
  }
}

// An entry stays null unless the premises at the gang's headquarters belong to that gang and are
// linked to a cell on the map.
std::array<const Cell*, kMaxGangs> headquarters_sites(const CellMap& map, const std::vector<GangRecord>& gangs) {
  std::array<const Cell*, kMaxGangs> sites{};
  const std::size_t gang_count = std::min(gangs.size(), kMaxGangs);
  for (std::size_t i = 0; i < gang_count; ++i) {
    const GangRecord& g = gangs[i];
    if (g.hq_x < 0 || g.hq_y < 0) continue;
    const Cell* hq = map.cell_at(static_cast<std::uint32_t>(g.hq_x), static_cast<std::uint32_t>(g.hq_y));
    if (hq != nullptr && hq->has_premises != 0 && hq->premises.owner_gang == static_cast<std::int64_t>(i) && hq->premises.link_x != 0xFFFF) {
      sites[i] = map.cell_at(hq->premises.link_x, hq->premises.link_y);
    }
  }
  return sites;
}

// A setting of 6 lets each gang claim up to 5 buildings, 80 is cut to 50 and gives 49, and 1 or
// less gives none. Gangs choose in index order. The result is the number handed out to all of them
// together.
std::int32_t hand_out_starting_buildings(CellMap& map, const std::vector<GangRecord>& gangs,
                                         std::int32_t starting_territory) {
  const std::int32_t n = std::clamp(starting_territory, 1, 50);
  if (n < 2) return 0;

  std::vector<std::uint8_t> reserved(map.cells.size(), 0);
  for (std::int32_t i : map.changed_cells) {
    if (i >= 0 && static_cast<std::size_t>(i) < reserved.size()) reserved[static_cast<std::size_t>(i)] = 1;
  }

  ClaimContext c;
  c.limit = n - 1;
  c.map = &map;
  c.reserved = &reserved;
  c.hq_sites = headquarters_sites(map, gangs);
  const std::size_t gang_count = std::min(gangs.size(), kMaxGangs);
  for (std::size_t m = 0; m < gang_count; ++m) {
    if (gangs[m].hq_x < 0) continue;
    c.gang = static_cast<std::int32_t>(m);
    // The claim count restarts for each gang, while c.total runs on.
    c.claimed = 0;
    claim_territory_around(gangs[m].hq_x, gangs[m].hq_y, map.width_cells(), map.height_cells(), c);
  }
  return c.total;
}

}  // namespace vyr::core
