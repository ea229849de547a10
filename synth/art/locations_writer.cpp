/*
 * Builds a location graphics description and writes it as bytes, section after section in a fixed
 * order. Fixed-size arrays go out without a count, lists with one. With everything empty the
 * counts and fixed fields alone make up the 41 bytes of minimal(): 4 + 2 + 2 + 1 for the first
 * four sections, 12 for the ruin tables, 8 for special and 12 for the lists.
 */
#include "synth/art/locations_writer.h"

#include <algorithm>

namespace vyr::test::art {

LocationsFile::Layout LocationsFile::Layout::filled(std::int32_t strips, std::int32_t length) {
  Layout l{strips, length, {}};
  std::int32_t next = 1;
  for (std::int32_t k = 0; k < strips; ++k) {
    // Even strips are one tile shorter than odd ones: 3 strips of length 2 hold 1, 2 and 1 tiles,
    // numbered 1 | 2 3 | 4. A single strip of length 1 therefore holds none.
    const std::int32_t n = k % 2 == 0 ? std::max(0, length - 1) : length;
    for (std::int32_t i = 0; i < n; ++i) l.numbers.push_back(next++);
  }
  return l;
}

LocationsFile LocationsFile::sample() {
  LocationsFile f;
  f.group_starts = {0, 2, -1};
  Graphic g0;
  g0.layouts[0] = Layout::filled(3, 2);
  g0.layouts[0].numbers[1] = -5;
  g0.layouts[2] = Layout::filled(1, 1);
  g0.roof = 7;
  Graphic g1;
  g1.layouts[1] = Layout::filled(2, 64);
  g1.roof = 255;
  f.graphics = {g0, g1};
  f.locations.push_back(Location{{0, 1}, 1, {1, 2, 3, 4}, {9, 9, 9, 9, 9}});
  f.locations.push_back(Location{{}, -1, {0xFF, 0, 0xFF, 0}, {}});
  f.styles.push_back(Style{{0, 1}, {}, {-3}});
  f.ruin_rows = {1, 0, 2};
  f.special = {1, -2, 3, 0};
  f.lists = {std::vector<std::int16_t>{5, -6}, std::vector<std::int16_t>{7}, std::vector<std::int16_t>{8, 8, 8}};
  return f;
}

Bytes LocationsFile::bytes() const {
  ByteWriter w;
  w.u32(group_count.value_or(static_cast<std::uint32_t>(group_starts.size())));
  for (auto g : group_starts) w.i32(g);
  w.u16(static_cast<std::uint16_t>(graphics.size()));
  for (const Graphic& g : graphics) {
    // All four layouts are written even when unset; an empty one still takes 8 bytes for its two
    // sides.
    for (const Layout& l : g.layouts) {
      w.i32(l.strip_count);
      w.i32(l.strip_length);
      for (auto t : l.numbers) w.i32(t);
    }
    w.u8(g.roof);
  }
  w.u16(static_cast<std::uint16_t>(locations.size()));
  for (const Location& l : locations) {
    w.u8(static_cast<std::uint8_t>(l.style_ids.size()));
    for (auto s : l.style_ids) w.u8(s);
    w.i16(l.graphic);
    for (auto e : l.extra) w.u8(e);
    for (auto u : l.unread) w.u8(u);
  }
  w.u8(static_cast<std::uint8_t>(styles.size()));
  for (const Style& s : styles)
    for (const auto* list : {&s.floors, &s.extras, &s.roofs}) {
      w.u8(static_cast<std::uint8_t>(list->size()));
      for (auto v : *list) w.i16(v);
    }
  for (int t = 0; t < 3; ++t) {
    // The count covers the rows with values and the zero rows together. A row is 16 values of 2
    // bytes, hence the 32 bytes per zero row below.
    w.u32(ruin_row_count[t].value_or(ruin_rows[t] + static_cast<std::uint32_t>(ruin_values[t].size())));
    for (const auto& row : ruin_values[t])
      for (auto v : row) w.i16(v);
    w.fill(static_cast<std::size_t>(ruin_rows[t]) * 32);
  }
  for (auto s : special) w.i16(s);
  for (int l = 0; l < 3; ++l) {
    w.u32(list_count[l].value_or(static_cast<std::uint32_t>(lists[l].size())));
    for (auto v : lists[l]) w.i16(v);
  }
  return w.out;
}

}  // namespace vyr::test::art
