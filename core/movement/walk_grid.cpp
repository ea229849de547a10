/*
 * Keeps a per-cell copy of what walking needs from the map and answers wall, region and path
 * questions from it. The rows are built whole or patched by replaying the map's log of changed
 * cells, and regions are flooded anew when walkability or walls have moved. Point queries can fall
 * back to the live map when the rows cannot catch up. Cell searches read the rows where they can,
 * while other routes come from WalkRoute, and a walker's route is then checked for walls. Rows,
 * sizes and log position have to change together.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/movement/movement_system.h"
#include "core/movement/walk_route.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::core {
namespace {

constexpr std::int32_t sign(std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Neighbours in the order both searches visit them: west, north, south, east.
constexpr std::int32_t kNeighbourDx[4] = {-1, 0, 0, 1};
// The index k also picks the case in wall_towards, so the two must change together. The order
// settles ties between equally short paths, since the first cell to reach a neighbour becomes its
// parent.
constexpr std::int32_t kNeighbourDy[4] = {0, -1, 1, 0};

bool closes_edge(std::uint16_t id) { return id == 5 || id == 28 || id == 37; }

// Bit 0: whether a person may stand on the cell, open ground (a pavement, a
// lane open to cars or a shape with pavement quadrants) of kind 0. The other
// bits are what the walk route planner reads of the cell, kept here so the
// planner reads one byte per cell it steps in place of the cell.
constexpr std::uint8_t kWalkBit = 1;

// The bound test keeps shape inside the quadrant table. The planner's bits are ORed on top of the
// walk bit, so route_byte_of has to leave bit 0 clear.
std::uint8_t walk_byte_of(const Cell& c, const std::uint8_t* quadrants) {
  const std::uint8_t shape = c.shape;
  const bool open = (c.road_flags & 3) != 0 || (shape < kShapeCodes && quadrants[shape] != 0);
  return static_cast<std::uint8_t>((open && c.kind == 0 ? kWalkBit : 0) | WalkRoute::route_byte_of(c));
}

std::uint16_t ground_of(const Cell& c) {
  return c.kind == 0 ? c.shape : MovementSystem::kOtherGround;
}

// The halves of a cell's edges that its wall props close.
std::uint8_t edge_bits_of(const std::vector<CellProp>& props) {
  // Two bits per edge: 0 and 1 west, 2 and 3 north, 4 and 5 east, 6 and 7 south. A prop at the
  // middle, 48, closes both halves, one before it the lower bit, one past it the higher. So (5,
  // 48) gives 0x03 and (90, 60) gives 0x20. The axes are tested apart, so a prop at (5, 5) marks
  // west and north, 0x05.
  std::uint8_t bits = 0;
  for (const CellProp& p : props) {
    if (!closes_edge(p.sprite)) continue;
    // Read as signed, so a byte of 0xFC is -4 and falls on the west or north edge, not on the far
    // one.
    const std::int32_t px = static_cast<std::int8_t>(p.sub_x), py = static_cast<std::int8_t>(p.sub_y);
    if (px <= 12) bits |= py == 48 ? 0x03 : (py > 48 ? 0x02 : 0x01);
    else if (px >= 84) bits |= py == 48 ? 0x30 : (py > 48 ? 0x20 : 0x10);
    if (py <= 12) bits |= px == 48 ? 0x0C : (px > 48 ? 0x08 : 0x04);
    else if (py >= 84) bits |= px == 48 ? 0xC0 : (px > 48 ? 0x80 : 0x40);
  }
  return bits;
}

// The closed halves between a cell and its neighbour k (in the searches'
// order), from the two cells' edge bits: wall_between's answer for a step of
// kNeighbourDx[k], kNeighbourDy[k].
constexpr std::uint32_t wall_towards(int k, std::uint32_t a, std::uint32_t b) {
  // Both cells can close halves of the shared edge, and 3 means it is shut. Going west with a =
  // 0x01 and b = 0x20 gives 1 | 2 = 3, so props on two cells can shut it together. The shifts by 6
  // have no mask, so a and b must fit a byte.
  switch (k) {
    case 0: return (a | b >> 4) & 3;            // west
    case 1: return (b >> 6) | ((a >> 2) & 3);   // north
    case 2: return (a >> 6) | ((b >> 2) & 3);   // south
    default: return (b | a >> 4) & 3;           // east
  }
}

}  // namespace

// Reads the stored cells afresh and leaves rows, divide, labels and log position in step with the
// map. Without a map it just marks the grid as not built.
void MovementSystem::rebuild_walk_grid() {
  if (map == nullptr) {
    grid_built = 0;
    return;
  }
  const std::int32_t w = static_cast<std::int32_t>(map->width_cells());
  const std::int32_t h = static_cast<std::int32_t>(map->height_cells());
  divide.rebuild(*map);
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  const std::vector<Cell>& cells = map->cells;
  // The grid is rewritten in place while the map keeps the cell vector it
  // was built from; cells that no stored cell covers then stay 0.
  const bool in_place = grid_built != 0 && grid_w == w && grid_h == h && walk_grid.size() == n &&
                        edge_bits.size() == n && ground_shapes.size() == n && region_labels.size() == n &&
                        built_cells_ == cells.data() &&
                        built_cell_count_ == cells.size();
  // Rewriting in place keeps the old values to compare with, which lets an unchanged map skip the
  // relabelling. Another size or cell vector starts from empty rows.
  if (!in_place) {
    walk_grid.assign(n, 0);
    edge_bits.assign(n, 0);
    ground_shapes.assign(n, kNoCell);
  }
  std::uint8_t* grid = walk_grid.data();
  std::uint8_t* edges = edge_bits.data();
  std::uint16_t* grounds = ground_shapes.data();
  const std::uint8_t* quadrants = pavement_quadrants.data();
  const std::size_t uw = static_cast<std::size_t>(w);
  std::uint32_t changes = 0;
  const Cell* c = cells.data();
  const Cell* const end = c + cells.size();
  for (; c != end; ++c) {
    __builtin_prefetch(c + 8);
    __builtin_prefetch(reinterpret_cast<const char*>(c + 8) + 64);
    // A cell outside the map's size has no place in the rows, and its index would land on another
    // cell or past the end.
    if (c->x >= w || c->y >= h) continue;
    const std::size_t i = static_cast<std::size_t>(c->y) * uw + c->x;
    const std::uint8_t walk = walk_byte_of(*c, quadrants);
    const std::uint8_t edge = c->props.empty() ? 0 : edge_bits_of(c->props);
    // Has to be worked out before the writes below. The planner's bits do not count: from 0x05 to
    // 0x0D the XOR is 0x08, which the mask drops, so no relabelling follows.
    changes |= static_cast<std::uint32_t>((grid[i] ^ walk) & kWalkBit) | static_cast<std::uint32_t>(edges[i] ^ edge);
    grid[i] = walk;
    edges[i] = edge;
    grounds[i] = ground_of(*c);
  }
  built_cells_ = cells.data();
  built_cell_count_ = cells.size();
  built_cells_end_ = std::to_address(cells.end());
  // The cells were read live, so what has been logged up to here is already in the rows. The next
  // replay starts from this end.
  seen_walk_epoch_ = map->walk_log.epoch();
  seen_walk_change_ = map->walk_log.end();
  seen_walk_stamp_ = map->walk_log.stamp();
  grid_w = w;
  grid_h = h;
  // Cleared before label_regions, which otherwise would not read the edge row directly. The sizes
  // above are needed there too.
  grid_stale = 0;
  // labels_dirty_ stands for changes that take_walk_changes has already written into the rows,
  // which the comparison above can no longer see.
  if (!in_place || changes != 0 || labels_dirty_ != 0) label_regions();
  labels_dirty_ = 0;
  grid_built = 1;
}

// The log names cells by their index in the vector, so its entries fit the rows only while epoch,
// storage and count are the same.
bool MovementSystem::grid_follows_map() const {
  return map->walk_log.epoch() == seen_walk_epoch_ && built_cells_ == map->cells.data() &&
         built_cell_count_ == map->cells.size();
}

const std::uint8_t* MovementSystem::route_bytes() const {
  // Only while the grid matches the map cell for cell: built from its
  // present cells, of its size, and nothing logged since the last take.
  // Logged changes are not taken here (that would move what the grid's
  // other readers see): the planner then reads the cells.
  if (map == nullptr || grid_built == 0) return nullptr;
  const std::int32_t w = static_cast<std::int32_t>(map->width_cells());
  const std::int32_t h = static_cast<std::int32_t>(map->height_cells());
  if (grid_w != w || grid_h != h || walk_grid.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    return nullptr;
  }
  if (!grid_follows_map() || seen_walk_change_ != map->walk_log.end()) return nullptr;
  // Points into walk_grid, so it lasts until a rebuild assigns that row anew.
  return walk_grid.data();
}

// Patches the rows from the logged cells. False means that patching is impossible and the rows
// must not be used as they are. Though const, it updates the rows, and it leaves the labels for
// later through labels_dirty_.
bool MovementSystem::take_walk_changes() const {
  // The common answer first, in few loads: nothing logged since the last
  // take, on the cells the grid was built from. The look and the searches
  // ask this hundreds of times a tick.
  const WalkChangeLog& log = map->walk_log;
  const std::uint64_t end = log.end();
  if (seen_walk_change_ == end && log.epoch() == seen_walk_epoch_ && built_cells_ == map->cells.data() &&
      built_cell_count_ == map->cells.size()) [[likely]] {
    return true;
  }
  // The rest stays out of line, so the common answer above costs no saved
  // registers.
  auto take_logged = [&]() __attribute__((noinline)) -> bool {
    if (!grid_follows_map()) return false;
    if (seen_walk_change_ == end) return true;
    // Entries below base are gone. With 100 seen and base at 120, entries 100 to 119 cannot be
    // replayed, so patching would miss changes.
    if (seen_walk_change_ < log.base()) return false;
    const std::vector<Cell>& cells = map->cells;
    const std::uint8_t* quadrants = pavement_quadrants.data();
    for (std::uint64_t seq = seen_walk_change_; seq < end; ++seq) {
      const std::uint32_t k = log.at(seq);
      if (k >= cells.size()) continue;
      // The cell is read as it stands now, not as it was when logged, so a cell logged several
      // times gives the same result each time.
      const Cell& c = cells[k];
      if (c.x >= grid_w || c.y >= grid_h) continue;
      const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w) + c.x;
      const std::uint8_t walk = walk_byte_of(c, quadrants);
      const std::uint8_t edge = c.props.empty() ? 0 : edge_bits_of(c.props);
      ground_shapes[i] = ground_of(c);
      // The planner's bits alone leave the regions as they are.
      const bool moved = ((walk_grid[i] ^ walk) & kWalkBit) != 0 || edge_bits[i] != edge;
      walk_grid[i] = walk;
      edge_bits[i] = edge;
      // Nothing is flooded here, so region_of goes on giving the old labels until settle_grid or
      // rebuild_walk_grid runs.
      if (moved) labels_dirty_ = 1;
    }
    seen_walk_change_ = end;
    seen_walk_stamp_ = log.stamp();
    return true;
  };
  return take_logged();
}

// Brings rows, divide and labels up to date, by patching where possible and by a rebuild
// otherwise. It reads the map's size at once, so a map must be set.
void MovementSystem::settle_grid() {
  const bool same_size = grid_built != 0 && grid_w == static_cast<std::int32_t>(map->width_cells()) &&
                         grid_h == static_cast<std::int32_t>(map->height_cells()) &&
                         region_labels.size() == walk_grid.size();
  // The size test comes first because take_walk_changes works out its indices from grid_w.
  if (!same_size || !take_walk_changes()) {
    rebuild_walk_grid();
    return;
  }
  divide.rebuild(*map);
  // Cleared before the labelling, so that label_regions reads the walls from the edge row.
  grid_stale = 0;
  if (labels_dirty_ != 0) label_regions();
  labels_dirty_ = 0;
}

void MovementSystem::refresh_grid() {
  if (grid_built == 0) rebuild_walk_grid();
  else if (grid_stale != 0) settle_grid();
}

// Compares the rows with what the map gives and describes the first cell that differs, changing
// nothing. An empty string means no difference or nothing to compare: no map, no grid, another
// size or another cell vector.
std::string MovementSystem::walk_grid_drift() const {
  if (map == nullptr || grid_built == 0) return {};
  const std::int32_t w = static_cast<std::int32_t>(map->width_cells());
  const std::int32_t h = static_cast<std::int32_t>(map->height_cells());
  if (w != grid_w || h != grid_h) return {};
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (walk_grid.size() != n || edge_bits.size() != n || ground_shapes.size() != n) {
    return "the walk grid has the wrong size";
  }
  // Cells whose change is logged but not taken yet may differ: the grid
  // takes them at its next read or search.
  std::vector<std::uint8_t> pending(n, 0);
  const WalkChangeLog& log = map->walk_log;
  if (!grid_follows_map()) return {};
  // Starts at base if older entries have already left the log, since they can no longer be looked
  // up.
  for (std::uint64_t seq = std::max(seen_walk_change_, log.base()); seq < log.end(); ++seq) {
    const std::uint32_t k = log.at(seq);
    if (k >= map->cells.size()) continue;
    const Cell& c = map->cells[k];
    if (c.x < w && c.y < h) pending[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + c.x] = 1;
  }
  for (const Cell& c : map->cells) {
    if (c.x >= w || c.y >= h) continue;
    const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + c.x;
    if (pending[i] != 0) continue;
    const std::uint8_t walk = walk_byte_of(c, pavement_quadrants.data());
    const std::uint8_t edge = c.props.empty() ? 0 : edge_bits_of(c.props);
    const std::uint16_t ground = ground_of(c);
    if (walk_grid[i] == walk && edge_bits[i] == edge && ground_shapes[i] == ground) continue;
    char line[160];
    const std::uint8_t kept_walk = walk_grid[i] & kWalkBit, walk_bit = walk & kWalkBit;
    // The messages go from the narrow case to the general one: the planner's bits alone, then the
    // ground alone, and last the walk bit or the walls.
    if (kept_walk == walk_bit && edge_bits[i] == edge && walk_grid[i] != walk) {
      std::snprintf(line, sizeof line,
                    "walk grid drift at cell (%u, %u): route byte kept 0x%02x, the map gives 0x%02x (a cell writer "
                    "did not note its change)",
                    static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), static_cast<unsigned>(walk_grid[i]),
                    static_cast<unsigned>(walk));
      return line;
    }
    if (walk_grid[i] == walk && edge_bits[i] == edge) {
      std::snprintf(line, sizeof line,
                    "walk grid drift at cell (%u, %u): ground kept %u, the map gives %u (a cell writer did not note "
                    "its change)",
                    static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), static_cast<unsigned>(ground_shapes[i]),
                    static_cast<unsigned>(ground));
      return line;
    }
    std::snprintf(line, sizeof line,
                  "walk grid drift at cell (%u, %u): %s kept %u, the map gives %u (a cell writer did not note "
                  "its change)",
                  static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), kept_walk != walk_bit ? "walk byte" : "walls",
                  static_cast<unsigned>(kept_walk != walk_bit ? kept_walk : edge_bits[i]),
                  static_cast<unsigned>(kept_walk != walk_bit ? walk_bit : edge));
    return line;
  }
  return {};
}

// The live counterpart of the walk bit in walk_byte_of. The two rules have to agree, because
// grid_walkable answers from one or the other.
bool MovementSystem::map_walkable(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || c->kind != 0) return false;
  return (c->road_flags & 3) != 0 || shape_quadrants(*c) != 0;
}

// A place without a cell gives kNoCell, the same value the ground row is filled with before the
// cells are read.
std::uint16_t MovementSystem::map_ground_shape(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0) return kNoCell;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c == nullptr ? kNoCell : ground_of(*c);
}

// Bounded by the grid's size, not the map's, so wall_between finds no walls outside the same
// rectangle whichever source it reads.
std::uint8_t MovementSystem::map_edge_bits(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0 || x >= grid_w || y >= grid_h) return 0;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c == nullptr || c->props.empty() ? 0 : edge_bits_of(c->props);
}

// Floods from each walkable cell that has no label yet, so two cells share a label when steps over
// edges that are not shut join them. Labels start at 1, and 0 stays on cells that cannot be walked
// on. The queue is the one cell_search uses, so this must not run in the middle of a search.
void MovementSystem::label_regions() {
  const std::size_t n = walk_grid.size();
  region_labels.assign(n, 0);
  search_queue.clear();
  std::int32_t next_label = 0;
  const std::int32_t w = grid_w, h = grid_h;
  // A settled grid answers the walls from its own edge bits, which then
  // need no ask per step.
  const bool edges_read = grid_stale == 0 && edge_bits.size() == n;
  for (std::size_t start = 0; start < n; ++start) {
    if ((walk_grid[start] & kWalkBit) == 0 || region_labels[start] != 0) continue;
    const std::int32_t label = ++next_label;
    region_labels[start] = label;
    search_queue.clear();
    search_queue.push_back(static_cast<std::uint32_t>(start));
    // The queue grows while it is read, so it is walked by index; an iterator would break when the
    // vector moves its storage. With w = 100, entry 305 is the cell (5, 3).
    for (std::size_t head = 0; head < search_queue.size(); ++head) {
      const std::uint32_t i = search_queue[head];
      const std::int32_t x = static_cast<std::int32_t>(i % static_cast<std::uint32_t>(w));
      const std::int32_t y = static_cast<std::int32_t>(i / static_cast<std::uint32_t>(w));
      for (int k = 0; k < 4; ++k) {
        const std::int32_t nx = x + kNeighbourDx[k], ny = y + kNeighbourDy[k];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
        if ((walk_grid[j] & kWalkBit) == 0 || region_labels[j] != 0) continue;
        const bool closed = edges_read ? wall_towards(k, edge_bits[i], edge_bits[j]) == 3
                                       : wall_between(x, y, kNeighbourDx[k], kNeighbourDy[k]) == 3;
        // A value of 1 or 2 leaves half of the edge open, and the region carries on through it.
        if (closed) continue;
        // Labelled on entering the queue, not on leaving it, so a cell is queued once.
        region_labels[j] = label;
        search_queue.push_back(static_cast<std::uint32_t>(j));
      }
    }
  }
  search_queue.clear();
}

bool MovementSystem::grid_walkable(std::int32_t x, std::int32_t y) const {
  // The grid's byte while nothing is pending for it, in few loads and no
  // saved registers (the orders and the walkers ask this hundreds of times a
  // tick); taking logged changes stays out of line.
  const bool current = grid_stale == 0 || (map->walk_log.stamp() == seen_walk_stamp_ &&
                                           map->cells.data() == built_cells_ &&
                                           std::to_address(map->cells.end()) == built_cells_end_);
  if (current) [[likely]] {
    if (x < 0 || y < 0 || x >= grid_w || y >= grid_h) return false;
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(x);
    return i < walk_grid.size() && (walk_grid[i] & kWalkBit) != 0;
  }
  auto after_changes = [this](std::int32_t cx, std::int32_t cy) __attribute__((noinline)) -> bool {
    // When the grid cannot be brought up to date the live map answers, still clipped to the grid's
    // size, so places outside it give false either way.
    if (!grid_current()) {
      return cx >= 0 && cy >= 0 && cx < grid_w && cy < grid_h && map_walkable(cx, cy);
    }
    if (cx < 0 || cy < 0 || cx >= grid_w || cy >= grid_h) return false;
    const std::size_t i =
        static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(cx);
    return i < walk_grid.size() && (walk_grid[i] & kWalkBit) != 0;
  };
  return after_changes(x, y);
}

// 0 stands for a place off the grid as well as for a cell that cannot be walked on. Logged changes
// are not taken here, so the labels are those of the last flood.
std::int32_t MovementSystem::region_of(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= grid_w || y >= grid_h) return 0;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(x);
  return i < region_labels.size() ? region_labels[i] : 0;
}

// Gives the closed halves of the edge as two bits, 3 for a shut one. The step should be one cell
// along one axis: dx is tested first, so with both set dy has no say in which edges are read.
std::uint8_t MovementSystem::wall_between(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) const {
  // The two cells' edges from the grid while nothing is pending for it, in
  // few loads and no saved registers (the steps, the searches and the region
  // labels ask this tens of thousands of times); the map's own props are
  // read out of line.
  const bool current = grid_stale == 0 || (map->walk_log.stamp() == seen_walk_stamp_ &&
                                           map->cells.data() == built_cells_ &&
                                           std::to_address(map->cells.end()) == built_cells_end_);
  std::uint32_t a = 0, b = 0;
  if (current) [[likely]] {
    auto bits = [&](std::int32_t cx, std::int32_t cy) -> std::uint32_t {
      if (cx < 0 || cy < 0 || cx >= grid_w || cy >= grid_h) return 0;
      const std::size_t i =
          static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(cx);
      return i < edge_bits.size() ? edge_bits[i] : 0;
    };
    a = bits(x, y);
    b = bits(x + dx, y + dy);
  } else {
    auto after_changes = [this](std::int32_t cx, std::int32_t cy, std::int32_t ex, std::int32_t ey)
                             __attribute__((noinline)) -> std::uint32_t {
      // Asked once for the pair, so both cells' walls come from the same source.
      const bool live = !grid_current();
      auto bits = [&](std::int32_t px, std::int32_t py) -> std::uint32_t {
        if (live) return map_edge_bits(px, py);
        if (px < 0 || py < 0 || px >= grid_w || py >= grid_h) return 0;
        const std::size_t i =
            static_cast<std::size_t>(py) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(px);
        return i < edge_bits.size() ? edge_bits[i] : 0;
      };
      const std::uint32_t ea = bits(cx, cy);
      // Both bytes travel back in one value, the second cell's in bits 8 to 15: 0x03 and 0x20 give
      // 0x2003.
      return ea | (bits(ex, ey) << 8);
    };
    const std::uint32_t both = after_changes(x, y, x + dx, y + dy);
    a = both & 0xFF;
    b = both >> 8;
  }
  if (dx > 0) return static_cast<std::uint8_t>((b | a >> 4) & 3);
  if (dx < 0) return static_cast<std::uint8_t>((a | b >> 4) & 3);
  if (dy > 0) return static_cast<std::uint8_t>((a >> 6) | ((b >> 2) & 3));
  if (dy < 0) return static_cast<std::uint8_t>((b >> 6) | ((a >> 2) & 3));
  return 0;
}

// A breadth-first search, so the path has the fewest cell steps. It runs from the goal back to the
// cell after the start, which puts the next step at the end. It is empty when the two cells are
// the same or no way exists.
std::vector<WalkStep> MovementSystem::cell_search(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                  std::int32_t y1) {
  std::vector<WalkStep> out;
  if (map == nullptr || (x0 == x1 && y0 == y1)) return out;
  // Settled before the checks below, since the region test needs labels that match the present
  // walls.
  if (grid_stale != 0) settle_grid();
  if (!cell_walkable(x1, y1)) return out;
  // Different regions mean there is no way, which spares flooding the whole start region to find
  // out. A start that cannot be walked on has label 0, which proves nothing, so the search then
  // runs.
  if (grid_built != 0 && grid_walkable(x0, y0) && region_of(x0, y0) != region_of(x1, y1)) return out;
  const std::int32_t w = static_cast<std::int32_t>(map->width_cells());
  const std::int32_t h = static_cast<std::int32_t>(map->height_cells());
  if (x0 < 0 || y0 < 0 || x0 >= w || y0 >= h || x1 >= w || y1 >= h) return out;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (search_stamps.size() == n) {
    // A cell counts as visited when its stamp equals this search's number, so the row needs no
    // clearing between searches. After the wrap to 0 old stamps could match again, hence the one
    // full clear.
    if (++stamp_counter == 0) {
      std::fill(search_stamps.begin(), search_stamps.end(), 0u);
      stamp_counter = 1;
    }
  } else {
    search_stamps.assign(n, 0);
    search_parents.assign(n, 0);
    stamp_counter = 1;
  }
  const std::uint32_t stamp = stamp_counter;
  const std::uint32_t s = static_cast<std::uint32_t>(y0) * static_cast<std::uint32_t>(w) + static_cast<std::uint32_t>(x0);
  const std::uint32_t t = static_cast<std::uint32_t>(y1) * static_cast<std::uint32_t>(w) + static_cast<std::uint32_t>(x1);
  search_queue.clear();
  search_stamps[s] = stamp;
  search_parents[s] = s;
  search_queue.push_back(s);
  const bool walls = grid_built != 0;
  // Nothing changes the map during the search: a current grid of the map's
  // size answers cell_walkable and wall_between from its rows for every cell.
  const bool rows = walls && grid_current() && grid_w == w && grid_h == h && walk_grid.size() == n &&
                    edge_bits.size() == n;
  auto search = [&](auto from_rows) {
    // Fixed at compile time, so the loop exists in two forms and the one on rows makes no wall or
    // walkability call per neighbour.
    constexpr bool kRows = decltype(from_rows)::value;
    const std::uint8_t* const grid = walk_grid.data();
    const std::uint8_t* const edges = edge_bits.data();
    for (std::size_t head = 0; head < search_queue.size(); ++head) {
      const std::uint32_t i = search_queue[head];
      if (i == t) break;
      const std::int32_t x = static_cast<std::int32_t>(i % static_cast<std::uint32_t>(w));
      const std::int32_t y = static_cast<std::int32_t>(i / static_cast<std::uint32_t>(w));
      for (int k = 0; k < 4; ++k) {
        const std::int32_t nx = x + kNeighbourDx[k], ny = y + kNeighbourDy[k];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const std::uint32_t j =
            static_cast<std::uint32_t>(ny) * static_cast<std::uint32_t>(w) + static_cast<std::uint32_t>(nx);
        if (search_stamps[j] == stamp) continue;
        if (kRows ? (grid[j] & kWalkBit) == 0 : !cell_walkable(nx, ny)) {
          // Stamped without a parent, so that the other cells around it do not test it again.
          search_stamps[j] = stamp;
          continue;
        }
        if (kRows ? wall_towards(k, edges[i], edges[j]) == 3
                  : walls && wall_between(x, y, kNeighbourDx[k], kNeighbourDy[k]) == 3) {
          // Left unstamped, because the wall shuts off this side alone and the cell may still be
          // reached from another.
          continue;
        }
        search_stamps[j] = stamp;
        search_parents[j] = i;
        search_queue.push_back(j);
      }
    }
  };
  if (rows) search(std::true_type{});
  else search(std::false_type{});
  search_queue.clear();
  // The goal passed cell_walkable above, so a stamp on it means that it was reached and has a
  // parent from this search.
  if (search_stamps[t] != stamp) return out;
  for (std::uint32_t i = t; i != s; i = search_parents[i]) {
    out.push_back(make_walk_step(static_cast<std::int32_t>(i % static_cast<std::uint32_t>(w)),
                                 static_cast<std::int32_t>(i / static_cast<std::uint32_t>(w))));
    // A path cannot hold more than n cells, so a longer chain would mean parents that run in a
    // circle.
    if (out.size() > n) return {};
  }
  return out;
}

// Lets WalkRoute plan, then follows its words and gives up the whole route if one enters a cell
// that cannot be walked on or crosses a shut edge. The steps come back last first, and an empty
// list means no route.
std::vector<WalkStep> MovementSystem::plan_route(const Entity& e, const Walker& w, std::uint32_t seed) {
  std::vector<WalkStep> out;
  if (map == nullptr) return out;
  const std::int32_t sx = e.x, sy = e.y, gx = w.goal_x, gy = w.goal_y;
  if ((sx == gx && sy == gy) || !cell_walkable(sx, sy) || !cell_walkable(gx, gy)) return out;
  if (grid_built == 0) rebuild_walk_grid();
  WalkRoute route(*map, divide, seed);
  // Taken after the grid has been built. With null the planner reads the map's cells itself.
  route.cell_bytes = route_bytes();
  const WalkRoute::Point from{sx, sy, e.sub_x, e.sub_y};
  // If either part of the goal's place inside the cell is negative, both are replaced by 48, the
  // middle of a cell 96 wide.
  const bool sub = w.goal_sub_x >= 0 && w.goal_sub_y >= 0;
  const WalkRoute::Point to{gx, gy, sub ? w.goal_sub_x : 48, sub ? w.goal_sub_y : 48};
  if (!route.plan(from, to)) return out;
  std::vector<WalkStep> words = route.encode(from);
  std::int32_t px = sx, py = sy;
  if (grid_built != 0 && grid_current() && walk_grid.size() == edge_bits.size()) {
    // The same checks as cell_walkable and wall_between on a current grid,
    // read straight from its rows: a route has some seventy words.
    // The grid's size is read once into locals: off the grid gives n.
    const std::uint32_t gw = static_cast<std::uint32_t>(grid_w), gh = static_cast<std::uint32_t>(grid_h);
    const std::uint8_t* grid = walk_grid.data();
    const std::uint8_t* edges = edge_bits.data();
    const std::size_t n = walk_grid.size();
    auto at = [&](std::int32_t x, std::int32_t y) -> std::size_t {
      // The cast turns a negative coordinate into a huge one, so one comparison per axis covers
      // both ends.
      if (static_cast<std::uint32_t>(x) >= gw || static_cast<std::uint32_t>(y) >= gh) return n;
      return static_cast<std::size_t>(y) * gw + static_cast<std::size_t>(x);
    };
    // The cell stepped from is the one stepped to last: its index and walls
    // carry over.
    std::size_t i = at(px, py);
    std::uint32_t a = i < n ? edges[i] : 0;
    for (const WalkStep v : words) {
      const std::int32_t x = walk_step_x(v), y = walk_step_y(v);
      // Words that stay in the same cell cross no edge and need no check.
      if (x == px && y == py) continue;
      const std::size_t j = at(x, y);
      if (j >= n || (grid[j] & kWalkBit) == 0) return out;
      const std::uint32_t b = edges[j];
      const std::int32_t dx = x - px, dy = y - py;
      std::uint32_t wall = 0;
      if (dx > 0) wall = (b | a >> 4) & 3;
      else if (dx < 0) wall = (a | b >> 4) & 3;
      else if (dy > 0) wall = (a >> 6) | ((b >> 2) & 3);
      else wall = (b >> 6) | ((a >> 2) & 3);
      if (wall == 3) return out;
      px = x;
      py = y;
      a = b;
    }
  } else {
    for (const WalkStep v : words) {
      const std::int32_t x = walk_step_x(v), y = walk_step_y(v);
      if (x == px && y == py) continue;
      if (!cell_walkable(x, y)) return out;
      if (grid_built != 0 && wall_between(px, py, x - px, y - py) == 3) return out;
      px = x;
      py = y;
    }
  }
  // A route that ends short of the goal is refused as well, even if its steps passed.
  if (words.empty() || walk_step_x(words.back()) != gx || walk_step_y(words.back()) != gy) return out;
  std::reverse(words.begin(), words.end());
  return words;
}

// Finds the way inside cell x, y from a, b to c, d. Without a map it makes one corner, taking the
// axis with the smaller difference first and y on a tie: from (10, 10) to (20, 40) the list holds
// (20, 10), then (20, 40). An axis without a difference adds no step.
std::vector<std::uint64_t> MovementSystem::find_path(std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t b,
                                                     std::int32_t c, std::int32_t d) {
  std::vector<std::uint64_t> out;
  if (map == nullptr) {
    const std::int32_t ex = c - a, ey = d - b;
    if (std::abs(ex) < std::abs(ey)) {
      if (a != c) out.push_back(make_fine_step(c, b, sign(ex), 0));
      if (b != d) out.push_back(make_fine_step(c, d, 0, sign(ey)));
    } else {
      if (b != d) out.push_back(make_fine_step(a, d, 0, sign(ey)));
      if (a != c) out.push_back(make_fine_step(c, d, sign(ex), 0));
    }
    return out;
  }
  if (grid_built == 0) rebuild_walk_grid();
  const WalkRoute route(*map, divide, 0);
  const std::vector<WalkRoute::Waypoint> leg = route.add_leg({x, y, a, b}, {x, y, c, d}, 0);
  for (auto it = leg.rbegin(); it != leg.rend(); ++it) out.push_back(make_fine_step(it->sub_x, it->sub_y, it->dx, it->dy));
  return out;
}

bool MovementSystem::search_path(std::uint64_t index, std::int32_t x0, std::int32_t y0, std::int32_t sub_x0,
                                 std::int32_t sub_y0, std::int32_t x1, std::int32_t y1, std::int32_t sub_x1,
                                 std::int32_t sub_y1, std::uint8_t salt, std::vector<PatrolPoint>& out) {
  // Emptied before the checks, so a failed search leaves no points from an earlier one behind.
  out.clear();
  if (map == nullptr) return false;
  if (grid_built == 0) rebuild_walk_grid();
  WalkRoute route(*map, divide, route_seed(index, salt));
  route.cell_bytes = route_bytes();
  if (!route.plan({x0, y0, sub_x0, sub_y0}, {x1, y1, sub_x1, sub_y1})) return false;
  for (auto it = route.waypoints.rbegin(); it != route.waypoints.rend(); ++it) {
    PatrolPoint p;
    // Cell and place inside it become one coordinate at 96 units a cell: cell 3 with 48 inside
    // gives 336.
    p.x = it->x * 96 + it->sub_x;
    p.y = it->y * 96 + it->sub_y;
    p.dx = it->dx;
    p.dy = it->dy;
    p.routed = it->mark;
    out.push_back(p);
  }
  return !out.empty();
}

}  // namespace vyr::core
