// Control of the ground: the gangs' control scores of a cell, the outlines
// of the blocks each gang holds, and the weekly pull of the control of
// independent businesses toward each gang's score.

#include <algorithm>

#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

// A holding gang may sit on the cell or on the premises inside it, so the premises' owner is
// looked up when the cell has none. Premises types above 14 are ignored here.
bool Cell::is_independent_business() const {
  std::int32_t holder = owner_gang;
  if (holder < 0 && has_premises != 0 && premises.type <= 14) holder = premises.owner_gang;
  return holder < 0 && independent != 0;
}

// The const_cast drops a const that was added just for the forwarding call, since both the map and
// the cell passed in are non-const.
Cell* CellMap::anchor_of(Cell& cell) {
  return const_cast<Cell*>(static_cast<const CellMap*>(this)->anchor_of(cell));
}

// A cell that is its own anchor comes back without a lookup. For the rest the result is whatever
// cell_at gives for the stored coordinates, and callers test it for null.
const Cell* CellMap::anchor_of(const Cell& cell) const {
  if (cell.is_own_anchor()) return &cell;
  return cell_at(cell.anchor_x, cell.anchor_y);
}

// Returns influence minus resentment plus the threshold, cut to eight bits. With influence 200,
// resentment 10, threshold 125 and presence, the sum 315 comes back as 59.
std::uint8_t CellMap::gang_control(const Cell& cell, std::int32_t gang, std::uint32_t bx, std::uint32_t by,
                                   bool active) const {
  if (gang < 0 || gang > 3) return 0;
  const auto g = static_cast<std::size_t>(gang);
  const std::uint8_t* p = presence_at(bx, by);
  // An inactive gang counts as absent even where its presence entry is set, so it takes the 20
  // points below.
  const bool presence = active && p != nullptr && p[g] != 0;
  // Eight-bit arithmetic: the score wraps, it does not saturate.
  std::uint32_t v = static_cast<std::uint32_t>(cell.influence[g]) - cell.resentment[g] + territory_threshold;
  if (!presence) v += 20;
  return static_cast<std::uint8_t>(v);
}

bool CellMap::gang_holds_block(std::int64_t bx, std::int64_t by, std::int32_t gang, std::int32_t viewer) const {
  // Coordinates are signed so that the outline pass can ask for neighbours at -1. They must be
  // rejected here, before the casts to unsigned below.
  if (bx < 0 || by < 0 || bx >= blocks_w || by >= blocks_h || viewer < 0 || viewer > 3) return false;
  for (std::int64_t x = bx * kBlockCells + 1; x <= bx * kBlockCells + 3; ++x) {
    for (std::int64_t y = by * kBlockCells + 1; y <= by * kBlockCells + 3; ++y) {
      const Cell* c = cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      // Cells the viewer does not know are passed over, so the answer is holding as that viewer
      // sees it.
      if (c == nullptr || (c->known_mask & (1u << viewer)) == 0) continue;
      if (c->owner_gang == gang || (gang >= 0 && c->protector_gang == gang)) return true;
    }
  }
  return false;
}

// Each grid byte describes one block, row by row. The low four bits are open edges (1 north, 2
// south, 4 west, 8 east), the high four are inner corners. A lone held block gets 0x0F. One with
// just north and west held gets 0x0A, or 0x1A when the north-west diagonal is empty. Zero covers
// both a block not held and one wholly enclosed.
void CellMap::rebuild_territory_outlines(CellMap& map, std::int32_t viewer) {
  const std::int64_t w = map.blocks_w;
  const std::int64_t h = map.blocks_h;
  for (std::int32_t g = 0; g < 4; ++g) {
    std::vector<std::uint8_t>& grid = map.territory_outline[static_cast<std::size_t>(g)];
    grid.assign(static_cast<std::size_t>(w * h), 0);
    auto present = [&](std::int64_t bx, std::int64_t by) {
      if (bx < 0 || by < 0 || bx >= w || by >= h) return false;
      const std::uint8_t* p = map.presence_at(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by));
      return p != nullptr && p[g] != 0;
    };
    // Neighbours off the map fail the bounds test in both calls, so a block at the map's rim gets
    // an edge there.
    auto held = [&](std::int64_t bx, std::int64_t by) {
      return present(bx, by) && map.gang_holds_block(bx, by, g, viewer);
    };
    // Looser than the test for sides: presence or a known holding is enough to suppress a corner.
    auto diagonal = [&](std::int64_t bx, std::int64_t by) {
      return present(bx, by) || map.gang_holds_block(bx, by, g, viewer);
    };
    for (std::int64_t by = 0; by < h; ++by) {
      for (std::int64_t bx = 0; bx < w; ++bx) {
        if (!held(bx, by)) continue;
        const bool west = held(bx - 1, by);
        const bool east = held(bx + 1, by);
        const bool north = held(bx, by - 1);
        const bool south = held(bx, by + 1);
        std::uint8_t v = 0x0F;
        if (west) v &= ~0x4;
        if (east) v &= ~0x8;
        if (north) v &= ~0x1;
        if (south) v &= ~0x2;
        // A corner is considered just where both adjoining sides are held, since otherwise an edge
        // already runs past it.
        if (north && west && !diagonal(bx - 1, by - 1)) v |= 0x10;
        if (south && west && !diagonal(bx - 1, by + 1)) v |= 0x20;
        if (north && east && !diagonal(bx + 1, by - 1)) v |= 0x40;
        if (south && east && !diagonal(bx + 1, by + 1)) v |= 0x80;
        grid[static_cast<std::size_t>(by * w + bx)] = v;
      }
    }
  }
}

std::uint8_t World::gang_control_of_cell(const Cell& cell, std::int32_t gang, std::uint32_t bx,
                                         std::uint32_t by) const {
  const CellMap* m = city_map();
  if (m == nullptr || gang < 0 || gang > 3) return 0;
  const bool active = static_cast<std::size_t>(gang) < gangs.size() && gangs[static_cast<std::size_t>(gang)].active != 0;
  return m->gang_control(cell, gang, bx, by, active);
}

// gang_control reads this threshold from the map, so it has to be set before scores are computed.
void World::apply_control_base() {
  if (CellMap* m = city_map()) {
    m->territory_threshold = tuning_values.size() > 63 ? static_cast<std::uint8_t>(tuning_values[63]) : 125;
  }
}

void World::recompute_territory() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  apply_control_base();
  for (Cell& c : m->cells) {
    if (!business_use_code(c) || c.has_anchor() || !c.is_independent_business()) continue;
    for (std::int32_t g = 0; g < 4; ++g) {
      const std::int32_t target = gang_control_of_cell(c, g, c.x / kBlockCells, c.y / kBlockCells);
      std::uint8_t& v = c.control[static_cast<std::size_t>(g)];
      // A quarter of the gap is added, rounded toward zero: 100 with target 145 becomes 111, while
      // 143 stays put because a gap under 4 gives no step.
      v = static_cast<std::uint8_t>(std::clamp(v + (target - v) / 4, 0, 255));
    }
  }
}

}  // namespace vyr::core
