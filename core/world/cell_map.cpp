/*
 * Builds and moves the map's cell and block layers and answers questions about places on it. Cells
 * sit in one vector, and cell_index turns a grid position into an index there, so the two must
 * change together. The block layers run in parallel, one entry per block in row order, and some
 * are sized only on first use. Building lookups go through a cell's anchor, so that all parts of a
 * building lead to one cell. The lane search and the defender count read the map without changing
 * it.
 */
#include "core/world/cell_map.h"

#include <algorithm>
#include <atomic>

#include "core/world/entity.h"

namespace vyr::core {

// Takes over both vectors. Every block layer gets block_count() entries, so one block number fits
// them all.
CellMap::CellMap(std::uint32_t w, std::uint32_t h, std::vector<Cell> cell_vector, std::vector<std::int32_t> kinds) {
  blocks_w = w;
  blocks_h = h;
  cells = std::move(cell_vector);
  const std::size_t n = block_count();
  block_presence.assign(n, GangBytes{0, 0, 0, 0});
  block_standing.assign(n, GangBytes{2, 2, 2, 2});
  block_kind = std::move(kinds);
  // A list that is too short is filled up with unassigned blocks, and one that is too long is cut.
  block_kind.resize(n, kUnassignedBlockKind);
  note_block_kind_change();
  block_site_count.assign(n, 0);
  block_level_floor.assign(n, 0);
  presence_shade.assign(n, 0);
  attitude_shade.assign(n, 0);
  // Widened to 64 bits before multiplying, so a large map cannot overflow the product.
  const std::uint64_t width = static_cast<std::uint64_t>(w) * kBlockCells;
  const std::uint64_t height = static_cast<std::uint64_t>(h) * kBlockCells;
  // -1 marks a position without a cell. If two cells claim the same position, the later one in the
  // vector takes the index.
  cell_index.assign(static_cast<std::size_t>(width * height), -1);
  for (Cell& c : cells) {
    if (c.kind == 1) c.vacant = 1;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    // A cell is indexed only at its own place in the grid: a column past
    // the map's width would otherwise land on the next row.
    if (c.x >= width || c.y >= height) continue;
    cell_index[static_cast<std::size_t>(c.y * width + c.x)] = static_cast<std::int64_t>(i);
  }
}

// Written out member by member, so a new field has to be added here by hand or it is lost on
// assignment.
CellMap& CellMap::operator=(CellMap&& other) noexcept {
  if (this == &other) return *this;
  territory_threshold = other.territory_threshold;
  valid = other.valid;
  blocks_w = other.blocks_w;
  blocks_h = other.blocks_h;
  cells = std::move(other.cells);
  cell_index = std::move(other.cell_index);
  block_presence = std::move(other.block_presence);
  block_standing = std::move(other.block_standing);
  block_kind = std::move(other.block_kind);
  // Both maps' block kinds changed.
  block_kind_stamp = std::move(other.block_kind_stamp);
  block_site_count = std::move(other.block_site_count);
  block_level_floor = std::move(other.block_level_floor);
  presence_shade = std::move(other.presence_shade);
  attitude_shade = std::move(other.attitude_shade);
  block_bodies = std::move(other.block_bodies);
  block_fire_counts = std::move(other.block_fire_counts);
  changed_cells = std::move(other.changed_cells);
  map_seed = other.map_seed;
  map_value_b = other.map_value_b;
  map_value_c = other.map_value_c;
  map_values = other.map_values;
  river_band_top = other.river_band_top;
  river_band_bottom = other.river_band_bottom;
  for (std::size_t g = 0; g < territory_outline.size(); ++g) territory_outline[g] = std::move(other.territory_outline[g]);
  block_status = std::move(other.block_status);
  block_values = std::move(other.block_values);
  column_street_names = std::move(other.column_street_names);
  row_street_names = std::move(other.row_street_names);
  section0_bytes = other.section0_bytes;
  // The walk log is not taken from the other map; instead everything is noted as changed, since
  // the cells under it have all been replaced.
  walk_log.note_all();
  return *this;
}

// One counter for the whole process, so two stamps never match by chance, even across maps.
// Relaxed order is enough because only uniqueness matters. Counting starts at 1, leaving 0 unused.
std::uint64_t BlockKindStamp::fresh() noexcept {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t WalkChangeLog::fresh_epoch() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// Serves const and mutable layers alike. The null results are cast to Ptr because every return
// must deduce the same type.
template <class Layer>
auto* layer_at(Layer& layer, std::uint32_t bx, std::uint32_t by, std::uint32_t w, std::uint32_t h) {
  using Ptr = decltype(layer.data()->data());
  // Column and row are tested separately: in a map 10 blocks wide, column 10 of row 2 would
  // otherwise give index 30, the first block of row 3.
  if (bx >= w || by >= h) return static_cast<Ptr>(nullptr);
  const std::size_t i = static_cast<std::size_t>(by) * w + bx;
  if (i >= layer.size()) return static_cast<Ptr>(nullptr);
  return layer[i].data();
}

}  // namespace

std::uint8_t* CellMap::presence_at(std::uint32_t bx, std::uint32_t by) {
  return layer_at(block_presence, bx, by, blocks_w, blocks_h);
}
const std::uint8_t* CellMap::presence_at(std::uint32_t bx, std::uint32_t by) const {
  return layer_at(block_presence, bx, by, blocks_w, blocks_h);
}
std::uint8_t* CellMap::standing_at(std::uint32_t bx, std::uint32_t by) {
  return layer_at(block_standing, bx, by, blocks_w, blocks_h);
}
const std::uint8_t* CellMap::standing_at(std::uint32_t bx, std::uint32_t by) const {
  return layer_at(block_standing, bx, by, blocks_w, blocks_h);
}

// Sizes the layer on first use or after the block count changed. That resize can move the entries,
// so a pointer from an earlier call may then be stale.
BlockBodies* CellMap::bodies_at(std::size_t block) {
  const std::size_t n = block_count();
  if (block_bodies.size() != n) block_bodies.resize(n);
  return block < n ? &block_bodies[block] : nullptr;
}

// Keeps each index once, in order of first change. The search is linear, so the cost grows with
// the length of the list.
void CellMap::mark_cell_changed(std::int32_t index) {
  if (std::find(changed_cells.begin(), changed_cells.end(), index) != changed_cells.end()) return;
  changed_cells.push_back(index);
}

void CellMap::mark_fire_hit(Cell& cell, std::uint8_t bits) {
  cell.fire_hit_bits = static_cast<std::uint8_t>(cell.fire_hit_bits | bits);
  if (block_fire_counts.size() < block_count()) block_fire_counts.resize(block_count(), {0, 0});
  const std::size_t block = static_cast<std::size_t>(cell.y / kBlockCells) * blocks_w + cell.x / kBlockCells;
  if (block >= block_fire_counts.size()) return;
  // Counts calls, not cells: hitting an already marked cell adds one again. A call that leaves the
  // cell without bits sets the block's count back to 0.
  std::uint16_t& hits = block_fire_counts[block][0];
  hits = cell.fire_hit_bits != 0 ? static_cast<std::uint16_t>(hits + 1) : std::uint16_t{0};
}

// Asks whether this cell is part of master's building. Identity is tested by address, so both must
// be cells of the map itself, not copies.
bool Cell::same_building(const Cell& master) const {
  const bool is_master = this == &master;
  const bool linked = anchor_x == master.x && anchor_y == master.y;
  switch (kind) {
    case 1:
    case 2:
      return is_master;
    case 3:
    case 9:
      return is_master || (master.kind == kind && linked);
    // Only the kind is compared here, not the place, so the caller has to limit which cells it
    // asks about.
    case 6:
    case 8:
      return master.kind == kind;
    case 7:
      if (master.kind != 7) return false;
      if (sub_kind == 1 || sub_kind == 2) return true;
      return sub_kind == 0 && is_master;
    default:
      return false;
  }
}

void BitGrid::reset(std::uint32_t w, std::uint32_t h) {
  // Narrowed first, so that the byte count follows the stored size. A grid of 10 by 3 has 30 bits
  // and takes 4 bytes.
  width = static_cast<std::uint16_t>(w);
  height = static_cast<std::uint16_t>(h);
  const std::size_t bits = static_cast<std::size_t>(width) * height;
  bytes.assign((bits + 7) / 8, 0);
}

ByteGrid::ByteGrid(std::int32_t w, std::int32_t h) : width(w), height(h) {
  // A zero or negative size leaves bytes empty while width and height keep the given values.
  if (w > 0 && h > 0) bytes.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
}

std::uint32_t Cell::count_defenders(const std::vector<Entity>* entities,
                                    const std::array<std::vector<std::uint32_t>, 4>* registers) const {
  if (entities == nullptr) return 0;
  // 15 stands for no gang. The protector comes before the owner, so a protected cell counts the
  // protector's men even when another gang owns it.
  std::uint32_t side = 15;
  if (protector_gang <= 3) {
    side = protector_gang;
  } else if (owner_gang >= 0 && owner_gang <= 3) {
    side = static_cast<std::uint32_t>(owner_gang);
  }
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < entities->size(); ++i) {
    const Entity& e = (*entities)[i];
    if (e.category != kCategoryPerson || e.x != x || e.y != y || e.held != 0 || e.in_vehicle != 0) continue;
    if (e.subtype >= 17 && e.subtype <= 20) {
      // Subtypes 17 to 20 count only where no gang holds the cell.
      if (side == 15) ++count;
    } else if (e.subtype >= 28 && e.subtype <= 31) {
      std::uint32_t own = 15;
      if (e.gang >= 0 && e.gang <= 3) {
        // Without a gang of his own, a man belongs to the first register that lists him. If none
        // does, he stays at 15 and counts only on a cell without a side.
        own = static_cast<std::uint32_t>(e.gang);
      } else if (registers != nullptr) {
        const std::uint32_t id = entity_id(i);
        for (std::uint32_t g = 0; g < 4; ++g) {
          const auto& list = (*registers)[g];
          if (std::find(list.begin(), list.end(), id) != list.end()) {
            own = g;
            break;
          }
        }
      }
      if (own == side) ++count;
    }
  }
  return std::min<std::uint32_t>(count, 15);
}

// The nearest lane cell a car can stop in, by a square spiral from (x, y)
// that starts toward (dx, dy) and turns clockwise; the cell across its lane
// must be a street too.
bool CellMap::nearest_lane_cell(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                                const std::vector<std::uint32_t>& blocked, std::int32_t& out_x, std::int32_t& out_y,
                                std::int32_t& last_x, std::int32_t& last_y) const {
  return nearest_lane_cell_if(x, y, dx, dy, [&](int px, int py) {
    // The row goes in the high 16 bits and the column in the low 16, and the blocked list must be
    // packed the same way: (5, 7) becomes 7 * 65536 + 5 = 458757.
    const std::uint32_t packed = static_cast<std::uint32_t>(static_cast<std::uint16_t>(py)) << 16 | static_cast<std::uint16_t>(px);
    return std::find(blocked.begin(), blocked.end(), packed) != blocked.end();
  }, out_x, out_y,
                              last_x, last_y);
}

bool CellMap::nearest_lane_cell_if(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
                                   const std::function<bool(int, int)>& blocked, std::int32_t& out_x,
                                   std::int32_t& out_y, std::int32_t& last_x, std::int32_t& last_y) const {
  if (!blocked) return false;
  const std::int32_t w = static_cast<std::int32_t>(width_cells()), h = static_cast<std::int32_t>(height_cells());
  auto street = [&](std::int32_t px, std::int32_t py) -> const Cell* {
    if (px < 0 || py < 0) return nullptr;
    const Cell* c = cell_at(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
    return c != nullptr && c->kind == 0 ? c : nullptr;
  };
  std::int32_t run = 1, done_in_run = 0, turns = 0;
  // The step comes before the test, so the starting cell itself is never offered. 10000 steps
  // cover a square of about 100 by 100 cells. last_x and last_y follow each step, while out_x and
  // out_y are written only on success.
  for (std::int32_t step = 0; step < 10000; ++step) {
    x += dx;
    y += dy;
    last_x = x;
    last_y = y;
    // Runs have lengths 1, 1, 2, 2, 3, 3 and so on. Starting toward (1, 0), the offsets are (1,
    // 0), (1, 1), (0, 1), (-1, 1). The direction must be a unit step, as (0, 0) would never leave
    // the start.
    if (++done_in_run == run) {
      done_in_run = 0;
      const std::int32_t t = dx;
      dx = -dy;
      dy = t;
      if (++turns % 2 == 0) ++run;
    }
    // Cells within five of the edge are passed over, but the spiral walks on and may come back
    // inside.
    if (x < 5 || y < 5 || x >= w - 5 || y >= h - 5) continue;
    const Cell* c = street(x, y);
    if (c == nullptr || blocked(x, y)) continue;
    std::int32_t ax = 0, ay = 0;
    // The shape tells on which side the other half of the lane lies. Any other shape is no
    // stopping place, and its continue moves on to the next step of the spiral.
    switch (c->shape) {
      case 0: case 8: ax = 1; break;
      case 1: case 9: ax = -1; break;
      case 2: case 10: ay = 1; break;
      case 3: case 11: ay = -1; break;
      default: continue;
    }
    if (street(x + ax, y + ay) == nullptr || blocked(x + ax, y + ay)) continue;
    out_x = x;
    out_y = y;
    return true;
  }
  return false;
}

// Gives all cells of one site the same number, or -1 if there is no cell or its anchor cannot be
// found.
std::int64_t CellMap::site_key(std::uint32_t x, std::uint32_t y) const {
  const Cell* c = cell_at(x, y);
  if (c == nullptr) return -1;
  if (c->has_anchor()) {
    c = anchor_of(*c);
    if (c == nullptr) return -1;
  }
  if (c->kind == 8) {
    // Kind 8 is keyed by block and sub_kind. Bit 32 ends up at bit 40, above any key made from
    // 16-bit coordinates, so the two forms cannot meet: block 3 with sub_kind 2 gives 2^40 + 770.
    const std::int64_t block = static_cast<std::int64_t>(index_of(*c) / kCellsPerBlock) | (std::int64_t{1} << 32);
    return (block << 8) + c->sub_kind;
  }
  return static_cast<std::int64_t>(c->x) + static_cast<std::int64_t>(c->y) * 65536;
}

}  // namespace vyr::core

namespace vyr::game {

// Falls back to the cell itself when it has no anchor or the anchor lies off the map, so the
// result is null only for a null cell.
const core::Cell* building_anchor(const core::CellMap& map, const core::Cell* cell) {
  if (cell == nullptr || cell->anchor_x == 0xFFFF || cell->anchor_y == 0xFFFF) return cell;
  const core::Cell* anchor = map.cell_at(cell->anchor_x, cell->anchor_y);
  return anchor != nullptr ? anchor : cell;
}

core::Cell* building_anchor(core::CellMap& map, core::Cell* cell) {
  // Casting const away is sound because both the map and the cell came in as mutable.
  return const_cast<core::Cell*>(building_anchor(static_cast<const core::CellMap&>(map), cell));
}

}  // namespace vyr::game
