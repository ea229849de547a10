/*
 * Builds the table of locations and building styles and uses it to set up map cells. A table comes
 * from the bytes of a file through a bounded cursor, or is inferred from the cells of a map; both
 * ways fill the same lists. The cell methods then look up a location by index, draw one of its
 * styles, and lay out a ground layer, middle storeys and a roof with a level for each layer.
 * Randomness comes from the caller's generator, so the number and order of draws are part of the
 * result. Style ids are checked when used, not when read, and a refused call can leave a cell
 * partly updated.
 */
#include "core/world/location_table.h"

#include <algorithm>
#include <map>

#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// These caps refuse absurd counts before anything is resized or multiplied, so a damaged count
// cannot ask for huge memory.
constexpr std::uint32_t kMaxGroups = 4096;
constexpr std::int32_t kMaxLayoutSide = 64;
constexpr std::uint32_t kMaxTableRows = 0x100000;
constexpr std::uint16_t kNone16 = 0xFFFF;

// Bounded little-endian cursor: a read past the end yields 0, leaves the
// position and clears ok. Sizes are 64-bit so no request wraps.
struct Cursor {
  const std::uint8_t* data;
  std::uint64_t size;
  std::uint64_t pos = 0;
  bool ok = true;

  // Compares with the bytes left instead of adding to pos, which could wrap. pos never passes
  // size, so the subtraction cannot go below zero.
  bool has(std::uint64_t n) const { return n <= size - pos; }
  // Takes 1 to 4 bytes, lowest first: 0x34 0x12 gives 0x1234. A failed read does not block later
  // ones: with one byte left, u16 fails but a following u8 succeeds. ok stays false from then on,
  // so callers may read several values and test it once.
  std::uint32_t take(int bytes) {
    if (!has(static_cast<std::uint64_t>(bytes))) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(data[pos + i]) << (8 * i);
    pos += static_cast<std::uint64_t>(bytes);
    return v;
  }
  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
  std::uint32_t u32() { return take(4); }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  bool skip(std::uint64_t n) {
    if (!has(n)) {
      ok = false;
      return false;
    }
    pos += n;
    return true;
  }
};

// n i16 values, reserved only once the bytes are known to exist.
bool read_i16s(Cursor& c, std::uint64_t n, std::vector<std::int16_t>& out) {
  // Clears ok as well as returning false, which lets the parser chain several lists and check once
  // after the last.
  if (!c.ok || !c.has(n * 2)) {
    c.ok = false;
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  for (auto& v : out) v = c.i16();
  return true;
}

// Each row is 16 values of 2 bytes, hence 32. A refused count returns false without clearing ok,
// so the caller must test the result. Zero rows is valid.
bool read_ruin_rows(Cursor& c, std::vector<LocationTable::RuinRow>& out) {
  const std::uint32_t rows = c.u32();
  if (!c.ok || rows > kMaxTableRows || !c.has(static_cast<std::uint64_t>(rows) * 32)) return false;
  out.resize(rows);
  for (auto& row : out)
    for (auto& v : row) v = c.i16();
  return true;
}

// Appends v unless it is already listed.
template <typename T>
void add_distinct(std::vector<T>& list, T v) {
  if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

// The sorted distinct cut-away ids with a copy of the smallest in front, so
// that random picks (which skip the first entry) can still draw it.
std::vector<std::int16_t> cut_list(std::vector<std::uint16_t> values) {
  // Ids 7 and 5 become 5, 5, 7. Repeats are not removed here; the caller gathers the ids with
  // add_distinct. Ids above 32767 turn negative in the signed list and regain their value when
  // cast back for a cell.
  std::sort(values.begin(), values.end());
  std::vector<std::int16_t> out;
  if (values.empty()) return out;
  out.reserve(values.size() + 1);
  out.push_back(static_cast<std::int16_t>(values.front()));
  for (auto v : values) out.push_back(static_cast<std::int16_t>(v));
  return out;
}

// n must not be zero, so callers rule out empty lists first. One number is drawn even when n is 1.
std::uint32_t draw_index(IRng& rng, std::size_t n) { return rng.next() % static_cast<std::uint32_t>(n); }

}  // namespace

// The default starts matter to a derived table, which overwrites only one of them; a parsed table
// replaces them all.
LocationTable::LocationTable() : group_starts(kDefaultGroupStarts.begin(), kDefaultGroupStarts.end()) {}

std::optional<LocationTable> LocationTable::parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  Cursor c{bytes.data(), bytes.size()};
  LocationTable t;

  const std::uint32_t groups = c.u32();
  // The size test comes before the resize. Zero groups is accepted, and lookups then count from
  // location 0.
  if (groups > kMaxGroups || !c.has(static_cast<std::uint64_t>(groups) * 4)) return std::nullopt;
  t.group_starts.resize(groups);
  for (auto& g : t.group_starts) g = c.i32();

  // The graphics section belongs to the street view; only its size matters.
  const std::uint16_t graphic_count = c.u16();
  // Stops at the first failed read, so a cut-off file does not run through the remaining count;
  // the test after the loop refuses it.
  for (unsigned g = 0; g < graphic_count && c.ok; ++g) {
    for (int layout = 0; layout < 4; ++layout) {
      const std::int64_t count = c.i32();
      const std::int64_t length = c.i32();
      if (!c.ok || count < 0 || count > kMaxLayoutSide || length < 0 || length > kMaxLayoutSide)
        return std::nullopt;
      // Every second row, starting with the first, is one number short: 3 rows of length 4 hold 12
      // - 2 = 10 numbers, or 40 bytes. With length 0 the formula goes negative, so it is held at
      // zero.
      const std::int64_t numbers = std::max<std::int64_t>(0, count * length - (count + 1) / 2);
      if (!c.skip(static_cast<std::uint64_t>(numbers) * 4)) return std::nullopt;
    }
    c.u8();  // roof number
  }
  if (!c.ok) return std::nullopt;

  const std::uint16_t location_count = c.u16();
  for (unsigned l = 0; l < location_count; ++l) {
    Location loc;
    const std::uint8_t n = c.u8();
    if (!c.has(n)) return std::nullopt;
    loc.style_ids.resize(n);
    // The styles come later in the file, so these ids cannot be checked yet; the pickers test them
    // against the style list on use.
    for (auto& s : loc.style_ids) s = c.u8();
    loc.graphic = c.u16();
    if (!c.ok || !c.skip(9)) return std::nullopt;
    t.locations.push_back(std::move(loc));
  }

  const std::uint8_t style_count = c.u8();
  for (unsigned s = 0; s < style_count; ++s) {
    Style style;
    // The three lists lie in this order, each led by a one-byte count. After a failure the later
    // calls return at once.
    read_i16s(c, c.u8(), style.floors);
    read_i16s(c, c.u8(), style.extras);
    read_i16s(c, c.u8(), style.roofs);
    if (!c.ok) return std::nullopt;
    t.styles.push_back(std::move(style));
  }
  if (!c.ok) return std::nullopt;

  // The short-circuit order is the file order, so these calls cannot be swapped.
  if (!read_ruin_rows(c, t.ruin_ground) || !read_ruin_rows(c, t.ruin_upper) || !read_ruin_rows(c, t.ruin_extra))
    return std::nullopt;

  if (!c.skip(4 * 2)) return std::nullopt;  // the four special graphic ids

  // The first list is kept as the upper cut-aways, the second as the ground ones; the third is
  // only stepped over so that the end check below holds.
  for (int list = 0; list < 3; ++list) {
    const std::uint32_t count = c.u32();
    if (!c.ok || count > kMaxTableRows) return std::nullopt;
    if (list == 0) {
      if (!read_i16s(c, count, t.cut_upper)) return std::nullopt;
    } else if (list == 1) {
      if (!read_i16s(c, count, t.cut_ground)) return std::nullopt;
    } else if (!c.skip(static_cast<std::uint64_t>(count) * 2)) {
      return std::nullopt;
    }
  }
  // Bytes left over are refused too: the file must end exactly where its counts say.
  if (!c.ok || c.pos != c.size) return std::nullopt;

  if (!t.cut_upper.empty()) t.default_cut_upper = t.cut_upper.front();
  return t;
}

// One pass over the cells gathers cut-away ids, pictures per location and votes for a group start;
// the lists are built from these afterwards.
LocationTable LocationTable::derive_from_map(const CellMap& map) {
  LocationTable t;
  t.ruin_ground = {ruin_row_from(489)};
  t.ruin_upper = {ruin_row_from(505)};
  t.ruin_extra = {ruin_row_from(521)};

  std::vector<std::uint16_t> uppers;
  std::vector<std::uint16_t> grounds;
  // Floors and roofs seen per location id, in first-seen order.
  std::map<std::uint16_t, std::pair<std::vector<std::int16_t>, std::vector<std::int16_t>>> seen;
  std::int64_t largest = -1;

  // Offsets d = location - business type of the buildings, counted in
  // first-seen order so that a tie keeps the first.
  std::vector<std::pair<std::int64_t, std::uint64_t>> offsets;

  for (const Cell& cell : map.cells) {
    if (cell.cut_upper != kNone16) add_distinct(uppers, cell.cut_upper);
    if (cell.cut_ground != kNone16) add_distinct(grounds, cell.cut_ground);

    // A cell without a location goes by its ground layer's id. With neither it is passed over,
    // though its cut-away ids were already counted above.
    std::uint16_t id = cell.location;
    if (id == kNone16) {
      if (cell.layers.empty() || cell.layers.front() == kNone16) continue;
      id = cell.layers.front();
    }
    largest = std::max<std::int64_t>(largest, id);

    // Layer 0 is the ground, the last is the roof and those between are floors, so fewer than
    // three layers show no storeys.
    if (cell.layers.size() >= 3) {
      auto& [floors, roofs] = seen[id];
      for (std::size_t i = 1; i + 1 < cell.layers.size(); ++i)
        if (cell.layers[i] != kNone16) add_distinct(floors, static_cast<std::int16_t>(cell.layers[i]));
      if (cell.layers.back() != kNone16) add_distinct(roofs, static_cast<std::int16_t>(cell.layers.back()));
    }

    if (business_use_code(cell) && (cell.business_row != 0x80 || cell.kind == 3) &&
        cell.anchor_x == kNone16 && cell.anchor_y == kNone16) {
      // A cell at location 100 with business row 5 votes for a start of 95.
      const std::int64_t d = static_cast<std::int64_t>(id) - cell.business_row;
      if (d >= 0) {
        auto it = std::find_if(offsets.begin(), offsets.end(), [d](const auto& e) { return e.first == d; });
        if (it == offsets.end()) {
          offsets.emplace_back(d, 1);
        } else {
          ++it->second;
        }
      }
    }
  }

  t.cut_upper = cut_list(std::move(uppers));
  t.cut_ground = cut_list(std::move(grounds));

  // A map with no ids still gets one location. Since 0xFFFF is never taken as an id, the count is
  // at most 65535 and each index fits 16 bits.
  const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(largest, 0)) + 1;
  t.locations.resize(count);
  for (std::size_t e = 0; e < count; ++e) {
    t.locations[e].graphic = static_cast<std::uint16_t>(e);
    auto it = seen.find(static_cast<std::uint16_t>(e));
    if (it == seen.end()) continue;
    auto& [floors, roofs] = it->second;
    // A style id is one byte, so at most 256 styles can be named. Locations beyond that, or
    // lacking floors or roofs, stay without a style and are drawn as bare ground.
    if (floors.empty() || roofs.empty() || t.styles.size() >= 256) continue;
    t.styles.push_back(Style{std::move(floors), {}, std::move(roofs)});
    t.locations[e].style_ids = {static_cast<std::uint8_t>(t.styles.size() - 1)};
  }

  // The strict comparison keeps the first of equal counts. Without any votes group 3 keeps its
  // default start.
  const std::pair<std::int64_t, std::uint64_t>* best = nullptr;
  for (const auto& e : offsets)
    if (best == nullptr || e.second > best->second) best = &e;
  if (best != nullptr) t.group_starts[3] = static_cast<std::int32_t>(best->first);
  return t;
}

std::int16_t LocationTable::pick_after_first(const std::vector<std::int16_t>& list, std::int16_t fallback,
                                             IRng& rng) {
  if (list.empty()) return fallback;
  if (list.size() == 1) return list.front();
  // With three entries and a draw of 7, 7 % 2 = 1 selects index 2. Lists of none or one use no
  // draw.
  return list[1 + draw_index(rng, list.size() - 1)];
}

std::int16_t LocationTable::pick_any(const std::vector<std::int16_t>& list, std::int16_t fallback, IRng& rng) {
  if (list.empty()) return fallback;
  return list[draw_index(rng, list.size())];
}

LocationTable::RuinRow LocationTable::ruin_row_from(std::int16_t base) {
  RuinRow row{};
  for (std::size_t m = 0; m < row.size(); ++m) row[m] = static_cast<std::int16_t>(base + static_cast<int>(m));
  return row;
}

// The draws run in a fixed order: mode, upper cut, ground cut, style, then pictures. Reordering
// them changes what the same random sequence builds.
bool LocationTable::pick_variant(Cell& cell, int group, int offset, int floors, int mode,
                                 const Cell* template_cell, IRng& rng) const {
  if (locations.empty()) return false;
  if (mode == 2) mode = static_cast<int>(rng.next() & 1u);

  // An unknown group is not refused: the offset then counts from location 0.
  const std::int64_t base =
      group >= 0 && static_cast<std::size_t>(group) < group_starts.size() ? group_starts[group] : 0;
  const std::int64_t index = base + offset;
  if (index < 0 || static_cast<std::uint64_t>(index) >= locations.size()) return false;
  const Location& loc = locations[static_cast<std::size_t>(index)];

  cell.location = static_cast<std::uint16_t>(index);
  cell.cut_upper = static_cast<std::uint16_t>(
      pick_after_first(cut_upper, static_cast<std::int16_t>(cell.cut_upper), rng));
  cell.cut_ground = static_cast<std::uint16_t>(
      pick_after_first(cut_ground, static_cast<std::int16_t>(cell.cut_ground), rng));
  cell.layer_mask = 0;

  const std::uint16_t ground = loc.graphic;
  // A location without styles is ground only; the requested storeys and mode are ignored and the
  // call still succeeds.
  if (loc.style_ids.empty()) {
    cell.layers = {ground};
    cell.layer_levels = {0};
    return true;
  }

  const std::uint8_t style_id = loc.style_ids[draw_index(rng, loc.style_ids.size())];
  // A refusal from here on leaves the new location, cut-aways and cleared mask in the cell, but
  // its old layers.
  if (style_id >= styles.size()) return false;
  const Style& style = styles[style_id];
  if (style.floors.empty() || style.roofs.empty()) return false;

  const std::size_t n = static_cast<std::size_t>(std::max(floors, 0));
  const auto g16 = static_cast<std::int16_t>(ground);
  const bool with_extra = mode != 0 && !style.extras.empty();
  const std::size_t layer_count = n + (with_extra ? 3 : 2);

  std::vector<std::uint16_t> layers(layer_count, ground);
  std::vector<std::uint8_t> levels(layer_count, 0);
  // Storeys stand two levels apart. Two floors without an extra give levels 0, 2, 4, 6; with one,
  // the extra takes 6 and the roof 7.
  for (std::size_t i = 1; i <= n; ++i) levels[i] = static_cast<std::uint8_t>(2 * i);
  levels[n + 1] = static_cast<std::uint8_t>(2 * n + 2);
  if (with_extra) levels[n + 2] = static_cast<std::uint8_t>(2 * n + 3);

  // A template with too few layers for the ground, n storeys and a roof is ignored, and the
  // pictures are drawn afresh.
  const bool usable_template = template_cell != nullptr && template_cell->layers.size() >= n + 2;
  if (!usable_template) {
    for (std::size_t i = 1; i <= n; ++i)
      layers[i] = static_cast<std::uint16_t>(style.floors[draw_index(rng, style.floors.size())]);
    if (with_extra) {
      layers[n + 1] = static_cast<std::uint16_t>(pick_any(style.extras, g16, rng));
      // With an extra layer the roof may come from another of the location's styles. If that style
      // is out of range or has no roofs, the first style supplies it.
      const std::uint8_t second = loc.style_ids[draw_index(rng, loc.style_ids.size())];
      const bool second_roofs = second < styles.size() && !styles[second].roofs.empty();
      const auto& roofs = second_roofs ? styles[second].roofs : style.roofs;
      layers[n + 2] = static_cast<std::uint16_t>(pick_any(roofs, g16, rng));
    } else {
      layers[n + 1] = static_cast<std::uint16_t>(pick_any(style.roofs, g16, rng));
    }
  } else {
    const auto& from = template_cell->layers;
    for (std::size_t i = 1; i <= n; ++i) layers[i] = from[i];
    if (!with_extra) {
      // Taking the last layer finds the template's roof even when an extra layer lies below it.
      layers[n + 1] = from.back();
    } else if (from.size() == n + 3) {
      // A template of exactly n + 3 layers has its own extra, so both top layers are copied.
      // Otherwise an extra is drawn and only the roof is shared.
      layers[n + 1] = from[n + 1];
      layers[n + 2] = from[n + 2];
    } else {
      layers[n + 1] = static_cast<std::uint16_t>(pick_any(style.extras, g16, rng));
      layers[n + 2] = from.back();
    }
  }
  cell.layers = std::move(layers);
  cell.layer_levels = std::move(levels);
  return true;
}

// Redraws the pictures while keeping the number of layers. The mask is cleared even when the call
// is refused, and the cut-aways and ground may already be renewed when it returns false.
bool Cell::repick_building_tiles(int state, const LocationTable& table, IRng& rng) {
  layer_mask = 0;
  if (state != 3 || table.locations.empty() || layers.empty()) return false;
  layer_levels.resize(layers.size(), 0);

  cut_upper = static_cast<std::uint16_t>(
      LocationTable::pick_after_first(table.cut_upper, static_cast<std::int16_t>(cut_upper), rng));
  cut_ground = static_cast<std::uint16_t>(
      LocationTable::pick_after_first(table.cut_ground, static_cast<std::int16_t>(cut_ground), rng));

  // A missing or out-of-range location falls back to the ground layer's id, read before that layer
  // is overwritten below.
  const std::uint16_t id = location != kNone16 && location < table.locations.size() ? location : layers.front();
  if (id >= table.locations.size()) return false;
  const LocationTable::Location& loc = table.locations[id];
  location = id;
  layers.front() = loc.graphic;
  layer_levels.front() = 0;

  const std::size_t count = layers.size();
  // Only cells with one to three layers between ground and roof are redrawn; others keep their
  // upper layers.
  if (count < 3 || count > 5 || loc.style_ids.empty()) return false;
  const std::uint8_t style_id = loc.style_ids[draw_index(rng, loc.style_ids.size())];
  if (style_id >= table.styles.size()) return false;
  const LocationTable::Style& style = table.styles[style_id];
  if (style.floors.empty() || style.roofs.empty()) return false;

  for (std::size_t i = 1; i + 1 < count; ++i) {
    layers[i] = static_cast<std::uint16_t>(style.floors[draw_index(rng, style.floors.size())]);
    layer_levels[i] = static_cast<std::uint8_t>(2 * i);
  }
  layers.back() =
      static_cast<std::uint16_t>(LocationTable::pick_any(style.roofs, static_cast<std::int16_t>(layers.back()), rng));
  // Matches the floors' spacing: with 4 layers the floors are at 2 and 4 and the roof at 6.
  layer_levels.back() = static_cast<std::uint8_t>(2 * count - 2);
  return true;
}

// Bit i stands for layer i. Without all_layers only the ground bit is set, even if the cell has no
// layers; otherwise 3 layers give binary 111, or 7. The mask is one byte, so layers past the
// eighth get no bit.
void Cell::reset_layer_mask(bool all_layers) {
  if (!all_layers) {
    layer_mask = 1;
    return;
  }
  const std::size_t n = std::min<std::size_t>(layers.size(), 8);
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < n; ++i) mask |= 1u << i;
  layer_mask = static_cast<std::uint8_t>(mask);
}

}  // namespace vyr::core
