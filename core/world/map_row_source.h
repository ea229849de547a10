#pragma once

#include <cstddef>
#include <cstdint>

#include "core/world/cell_map.h"

namespace vyr::core {

// What a row kept from a map's cells (one entry a place, read where the
// cell's index entry and record would be) was taken from: the map, its cell
// vector and index, its size in places, and how far its walk log had got.
// Each such row is taken whole once and then follows the log; it is taken
// whole again for another map, a moved or resized cell vector or index, or
// a log that can no longer say what changed.
struct MapRowSource {
  const CellMap* map = nullptr;
  const Cell* cells = nullptr;
  std::size_t cell_count = 0;
  const std::int64_t* index = nullptr;
  std::size_t index_size = 0;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  std::uint64_t epoch = 0;
  std::uint64_t seen = 0;   // the log's end last taken
  std::uint64_t stamp = 0;  // the log's stamp then

  // Taken from this map's present cells and index, at its present size.
  bool same_cells(const CellMap& m) const {
    return map == &m && cells == m.cells.data() && cell_count == m.cells.size() && index == m.cell_index.data() &&
           index_size == m.cell_index.size() && w == m.width_cells() && h == m.height_cells();
  }
  // Nothing logged since the take, on the same cells: the common answer,
  // one compare of the stamp first.
  bool current(const CellMap& m) const { return stamp == m.walk_log.stamp() && same_cells(m); }
  // The log still lists every change since the take, so the row can be
  // brought up to date from the logged cells alone.
  bool can_follow(const CellMap& m) const {
    return same_cells(m) && epoch == m.walk_log.epoch() && seen >= m.walk_log.base();
  }

  // Whether every cell the map's index holds stands at its own place (none
  // away from it, so none at two places): only then does a logged cell,
  // placed by its own position, land where the index shows it. Places past
  // a short index hold no cell.
  static bool cells_at_own_places(const CellMap& m) {
    const std::size_t w = m.width_cells(), h = m.height_cells();
    const CellLookup lookup(m);
    for (std::size_t slot = 0; slot < w * h; ++slot) {
      const Cell* c = lookup.at_slot(slot);
      if (c != nullptr && (c->x >= w || c->y >= h || static_cast<std::size_t>(c->y) * w + c->x != slot)) return false;
    }
    return true;
  }

  // After a whole take: the cells and index it was taken from.
  void took_cells(const CellMap& m) {
    map = &m;
    cells = m.cells.data();
    cell_count = m.cells.size();
    index = m.cell_index.data();
    index_size = m.cell_index.size();
    w = m.width_cells();
    h = m.height_cells();
  }
  // After any take, whole or from the log: how far the log had got.
  void took_log(const CellMap& m) {
    epoch = m.walk_log.epoch();
    seen = m.walk_log.end();
    stamp = m.walk_log.stamp();
  }

  // f(place, cell index, cell) for each cell logged since the take, in the
  // log's order, at the place its own position gives (cells off the grid,
  // and entries past the cell vector, are passed over). A cell logged twice
  // comes twice; whether the index holds it at that place is the caller's
  // to ask.
  template <class F>
  void for_each_logged(const CellMap& m, F&& f) const {
    const WalkChangeLog& log = m.walk_log;
    for (std::uint64_t seq = seen; seq < log.end(); ++seq) {
      const std::uint32_t k = log.at(seq);
      if (k >= m.cells.size()) continue;
      const Cell& c = m.cells[k];
      if (c.x >= w || c.y >= h) continue;
      f(static_cast<std::size_t>(c.y) * w + c.x, k, c);
    }
  }
};

}  // namespace vyr::core
