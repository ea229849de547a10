#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A row of one bit a place kept from a map's cells: set where a test of the
// cell (`bit`, bool(const Cell&)) holds. Laid out either as one run of
// places (bit p of the run for place p) or, `by_rows`, in rows of
// (w + 63) / 64 words as a grid's occupied bits lie. It is taken whole once
// and then follows the walk log, so what the test reads must be what every
// cell writer notes there. Empty (not keyed) while the map's index holds a
// cell away from its own place: its logged changes could not find it, and
// the reader then asks each cell.
struct MapBitRow {
  std::vector<std::uint64_t> bits;
  MapRowSource source;
  bool keyed = false;  // every indexed cell stands at its own place
  bool by_rows = false;

  // A row laid out in rows of words.
  static MapBitRow in_rows() {
    MapBitRow row;
    row.by_rows = true;
    return row;
  }

  // The word of the place at (x, y) on a map w wide, and its bit there.
  std::size_t word_of(std::size_t x, std::size_t y, std::size_t w) const {
    return by_rows ? y * ((w + 63) / 64) + x / 64 : (y * w + x) / 64;
  }
  std::uint64_t bit_of(std::size_t x, std::size_t y, std::size_t w) const {
    return std::uint64_t{1} << ((by_rows ? x : y * w + x) % 64);
  }
  // The bits, or null while not keyed. Current while the source is
  // (nothing logged since the take, on the same cells).
  const std::uint64_t* read() const { return keyed ? bits.data() : nullptr; }

  // The row as the map's cells give it, in this row's layout: false when a
  // cell the index holds stands elsewhere.
  template <class Bit>
  bool build(const CellMap& m, std::vector<std::uint64_t>& out, Bit&& bit) const {
    const std::size_t w = m.width_cells(), h = m.height_cells();
    out.assign(by_rows ? (w + 63) / 64 * h : (w * h + 63) / 64, 0);
    if (w * h == 0 || !MapRowSource::cells_at_own_places(m)) return false;
    const CellLookup lookup(m);
    for (std::size_t y = 0; y < h; ++y) {
      for (std::size_t x = 0; x < w; ++x) {
        const Cell* c = lookup.at_slot(y * w + x);
        if (c != nullptr && bit(*c)) out[word_of(x, y, w)] |= bit_of(x, y, w);
      }
    }
    return true;
  }
  // Brings the row up to date: from the logged cells alone where it can
  // follow the log, else whole. Returns the bits, or null while not keyed.
  template <class Bit>
  const std::uint64_t* take(const CellMap& m, Bit&& bit) {
    if (keyed && source.can_follow(m)) {
      const std::size_t w = source.w;
      source.for_each_logged(m, [&](std::size_t p, std::uint32_t k, const Cell& c) {
        if (m.cell_index[p] != static_cast<std::int64_t>(k)) return;
        std::uint64_t& word = bits[word_of(p % w, p / w, w)];
        const std::uint64_t b = bit_of(p % w, p / w, w);
        word = bit(c) ? word | b : word & ~b;
      });
    } else {
      keyed = build(m, bits, bit);
      source.took_cells(m);
    }
    source.took_log(m);
    return read();
  }
  // The bits as the map's cells give them now: as they are while nothing
  // was logged since the last take (the common answer), else taken first.
  template <class Bit>
  const std::uint64_t* current(const CellMap& m, Bit&& bit) {
    if (source.current(m)) [[likely]] return read();
    return take(m, bit);
  }

  // "" while the row's bits are what the map's cells give, the cells logged
  // since its last take excepted (it takes them before its next read), and
  // for a row that cannot follow the log (it is taken whole before it is
  // read); else where they differ, in words of the row's `name`, of its
  // bit (`set` / `clear`) and of what the test reads (`reads`). Checked
  // after every tick in the test build.
  template <class Bit>
  std::string drift(const CellMap& m, Bit&& bit, std::string_view name, std::string_view set, std::string_view clear,
                    std::string_view reads) const {
    if (!source.can_follow(m)) return "";
    std::vector<std::uint64_t> fresh;
    if (build(m, fresh, bit) != keyed) {
      return std::string(name) + " drift: kept as " + (keyed ? "" : "not ") +
             "keyed by place, the map's index gives the other";
    }
    if (!keyed) return "";
    const std::size_t w = source.w;
    source.for_each_logged(m, [&](std::size_t p, std::uint32_t, const Cell&) {
      const std::size_t i = word_of(p % w, p / w, w);
      const std::uint64_t b = bit_of(p % w, p / w, w);
      fresh[i] = (fresh[i] & ~b) | (bits[i] & b);
    });
    if (fresh.size() != bits.size()) return std::string(name) + " drift: sized for another map";
    const std::size_t row_words = (w + 63) / 64;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const std::uint64_t differ = fresh[i] ^ bits[i];
      if (differ == 0) continue;
      const auto at = static_cast<std::size_t>(std::countr_zero(differ));
      const std::size_t x = by_rows ? i % row_words * 64 + at : (i * 64 + at) % w;
      const std::size_t y = by_rows ? i / row_words : (i * 64 + at) / w;
      const bool kept = (bits[i] >> at & 1) != 0;
      return std::string(name) + " drift at cell (" + std::to_string(x) + ", " + std::to_string(y) + "): kept " +
             std::string(kept ? set : clear) + ", the cell gives " + std::string(kept ? clear : set) + " (a writer of " +
             std::string(reads) + " did not note the change)";
    }
    return "";
  }
};

}  // namespace vyr::core
