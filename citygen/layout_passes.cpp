// The skeleton passes of the layout: a river across the map from west to
// east, a railway from north to south with its station, four north-south and
// four east-west avenues, and the ring of edge blocks along the border. All
// block-level chance here comes from the layout generator; the block builders
// draw from the detail generator.
#include <algorithm>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

// Bound of the searches that would otherwise repeat until they succeed.
constexpr int kUnboundedSearchLimit = 0x100000;
// Bounds of the rail-column and avenue searches on maps other than 40 x 32.
constexpr int kRailColumnTries = 4097;
constexpr int kAvenueTries = 64;

std::uint8_t u8(int v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// Works eastward column by column with i as the current row. For each column river_rows holds the
// row where the river enters, river_offsets how far it moves north or south there, and river_turns
// whether it bends. The rail and avenue searches read river_turns, so this pass must come before
// them.
void CityBuilder::lay_river(bool river) {
  const int h = height;
  // Row h, one past the map, stands for a column without river.
  river_rows.assign(static_cast<std::size_t>(width), h);
  river_turns.assign(static_cast<std::size_t>(width), 0);
  river_offsets.assign(static_cast<std::size_t>(width), 0);
  if (!river) {
    city.river_top = h;
    city.river_bottom = h + 4;
    return;
  }
  const int g = h / 2;
  int i = g + static_cast<int>(layout_rng.next() & 3u);
  int top = h;
  int bottom = 0;
  int j = 0;
  int run = 0;
  auto at = [](auto& v, int col) -> auto& { return v[static_cast<std::size_t>(col)]; };

  // Every round either lays a piece or draws a refused turn; a turn is
  // refused only for some of the eight turn draws, so the bound is never met
  // in practice.
  const long limit = 64L * width + 64;
  long rounds = 0;
  while (j < width) {
    if (++rounds > limit) {
      search_exhausted = true;
      break;
    }
    const int len = 5 + static_cast<int>(layout_rng.next() & 3u);
    // Every round adds at least 5 to run, so straight blocks are laid only at the start and after
    // run is reset. A refused turn leaves run at 5 or more, and the next round goes directly to a
    // new turn draw at the same column.
    if (run < 5) {
      top = std::min(top, i);
      bottom = std::max(bottom, i);
      for (int n = 0; n < len - 1 && j < width; ++n) {
        build_kind_layout(j, i, 20);
        at(river_rows, j) = i;
        at(river_turns, j) = 0;
        at(river_offsets, j) = 0;
        ++j;
      }
    }
    // Close to the east border turns are ruled out; with run back at 0 the following rounds lay
    // straight blocks until the map ends.
    if (j >= width - 2) {
      run = 0;
      continue;
    }
    const int m = static_cast<int>(layout_rng.next() & 7u);
    run += len;
    at(river_rows, j) = i;
    at(river_offsets, j) = 0;
    if (m <= 2) {
      // With the matching test on the southward side this keeps i within g - 1..g + 4, which is
      // rows 15..20 at height 32.
      if (i <= g - 1) continue;
      build_kind_layout(j, i, 22);
      at(river_offsets, j) = -1;
      at(river_turns, j) = 1;
      i -= 1;
      // A draw of 0 asks for a second step north, taken only if there is still room. From i = 18
      // with g = 16 the column gets 22 on row 18, 19 on row 17 and 24 on row 16, with offset -2.
      if (m == 0 && i >= g) {
        build_kind_layout(j, i, 19);
        at(river_offsets, j) = -2;
        i -= 1;
      }
      build_kind_layout(j, i, 24);
      run = 0;
    } else if (m <= 4) {
      build_kind_layout(j, i, 20);
      at(river_turns, j) = 0;
    } else {
      if (i >= g + 4) continue;
      build_kind_layout(j, i, 21);
      at(river_offsets, j) = 1;
      at(river_turns, j) = 1;
      i += 1;
      if (m == 7 && i < g + 4) {
        build_kind_layout(j, i, 19);
        at(river_offsets, j) = 2;
        i += 1;
      }
      build_kind_layout(j, i, 23);
      run = 0;
    }
    const int t = i + at(river_offsets, j);
    top = std::min(top, t);
    bottom = std::max(bottom, t);
    ++j;
  }
  city.river_top = top;
  city.river_bottom = bottom;
}

void CityBuilder::lay_rail(bool rail) {
  // A rail column equal to width means no railway; no avenue column can match it.
  city.rail_column = width;
  if (!rail) return;
  const bool default_size = width == 40 && height == 32;
  const int tries = default_size ? kUnboundedSearchLimit : kRailColumnTries;
  int c = 0;
  bool found = false;
  for (int n = 0; n < tries; ++n) {
    const std::uint32_t r1 = layout_rng.next();
    const std::uint32_t r2 = layout_rng.next();
    // At width 40 this gives columns 30..35 or 4..9.
    c = ((r1 & 1u) ? 10 : -16) + width / 2 + static_cast<int>(r2 % 6);
    if (!default_size) {
      // Narrow maps can push the column off either side. At width 20 the western choice is -6..-1
      // and becomes 1, the eastern one is 20..25 and becomes 18.
      if (c < 0) c = 1;
      if (c >= width) c = width - 2;
    }
    city.rail_column = c;
    // A column where the river bends is refused, so the line crosses a straight stretch.
    if (river_turns[static_cast<std::size_t>(c)] == 0) {
      found = true;
      break;
    }
  }
  // On other sizes the last column stands; the default size has always had
  // a straight column to run along, so running out there is a failure.
  if (!found && default_size) {
    search_exhausted = true;
    return;
  }

  // Looks for a free row for the station, 5..26 at height 32. If all tries miss, station_row is
  // left alone.
  for (int n = 0; n < 2 * height; ++n) {
    const int g = 5 + static_cast<int>(layout_rng.next() % static_cast<std::uint32_t>(height - 10));
    if (g < height && block_at(c, g).kind == kUnassignedBlockKind) {
      build_block_38(c, g);
      land_value_grid[block_index(c, g)] = block_at(c, g).land_value;
      district_grid[block_index(c, g)] = kGridTaken;
      city.station_row = g;
      break;
    }
  }

  // The station must be placed first, since its row is skipped here. Other rows are built without
  // a look at their kind, river rows included.
  for (int y = 0; y < height; ++y) {
    if (y == city.station_row) continue;
    const int v = 62 + static_cast<int>(layout_rng.next() % 9);
    block_at(c, y).land_value = u8(v);
    build_rail_block(c, y);
    land_value_grid[block_index(c, y)] = u8(v);
    district_grid[block_index(c, y)] = kGridTaken;
  }
}

void CityBuilder::lay_avenues() {
  const bool default_size = width == 40 && height == 32;
  const int tries = default_size ? kUnboundedSearchLimit : kAvenueTries;

  for (int k = 0; k < 4; ++k) {
    bool found = false;
    for (int n = 0; n < tries && !found; ++n) {
      std::uint32_t r = layout_rng.next();
      int c = 0;
      if (width == 40) {
        const int low = static_cast<int>(r & 3u);
        // At width 40 the four ranges are 4..7, 11..14, 26..29 and 35..38, so no two avenues can
        // share a column.
        c = k == 0 ? (low | 4) : k == 1 ? 14 - low : k == 2 ? 26 + low : width - 2 - low;
      } else {
        // Other widths use up a second draw per try and drop the first. At width 64 q is 8 and the
        // ranges are 8..11, 21..24, 40..43 and 59..62.
        r = layout_rng.next();
        const int low = static_cast<int>(r & 3u);
        const int q = width / 8;
        c = k == 0 ? q + low : k == 1 ? 3 * q - low : k == 2 ? 5 * q + low : width - 2 - low;
      }
      // Both neighbouring columns must exist, because stitch_avenues rewrites cells on either
      // side. The railway needs its own test: at width 40 it can fall on 4..7 or 35.
      if (c >= 1 && c <= width - 2 && river_turns[static_cast<std::size_t>(c)] == 0 && c != city.rail_column) {
        city.avenue_columns[static_cast<std::size_t>(k)] = c;
        found = true;
      }
    }
    if (!found && default_size) {
      search_exhausted = true;
      return;
    }
  }

  for (int k = 0; k < 4; ++k) {
    bool found = false;
    for (int n = 0; n < tries && !found; ++n) {
      std::uint32_t r = layout_rng.next();
      int a = 0;
      if (height == 32) {
        const int m = static_cast<int>(r % 3);
        // At height 32 the rows are 3..5, 10..12, 21..23 and 26..28. The middle two stay clear of
        // the river's rows 15..20.
        a = k == 0 ? 3 + m : k == 1 ? 12 - m : k == 2 ? 21 + m : height - 6 + m;
      } else {
        r = layout_rng.next();
        const int m = static_cast<int>(r % 3);
        const int q = height / 8;
        a = k == 0 ? q - 1 + m : k == 1 ? 3 * q - m : k == 2 ? 5 * q + 1 + m : height - 6 + m;
      }
      // The railway may be crossed anywhere but at the station block.
      const bool on_station = city.has_rail != 0 && city.station_row >= 0 && a == city.station_row;
      if (a >= 1 && a <= height - 2 && !on_station) {
        city.avenue_rows[static_cast<std::size_t>(k)] = a;
        found = true;
      }
    }
    if (!found && default_size) {
      search_exhausted = true;
      return;
    }
  }

  auto mark = [&](int bx, int by) {
    land_value_grid[block_index(bx, by)] = block_at(bx, by).land_value;
    district_grid[block_index(bx, by)] = kGridTaken;
  };
  // Columns go before rows: the row loop recognises a crossing by the kind 35 left here and turns
  // it into a junction.
  for (const int c : city.avenue_columns) {
    if (c < 0) continue;
    for (int y = 0; y < height; ++y) {
      const int kind = block_at(c, y).kind;
      if (kind == kUnassignedBlockKind)
        build_north_south_road(c, y, 35);
      else if (is_river_kind(kind))
        build_road_bridge(c, y);
      else
        continue;
      mark(c, y);
    }
  }
  for (const int a : city.avenue_rows) {
    if (a < 0) continue;
    for (int x = 0; x < width; ++x) {
      const int kind = block_at(x, a).kind;
      if (kind == 35) {
        build_junction(x, a);
      } else if (kind == 39) {
        // A railway block becomes a level crossing. The rail markers go on the middle cell column
        // after the road is built, so that they are set on the finished cells.
        block_at(x, a).kind = 41;
        build_east_west_road(x, a, 41);
        for (int cy = 0; cy < 5; ++cy) cell_of(x, a, 2, cy).rail_marker = 1;
      } else if (kind == kUnassignedBlockKind) {
        build_east_west_road(x, a, 34);
      } else {
        continue;
      }
      mark(x, a);
    }
  }
}

void CityBuilder::build_border() {
  auto edge = [&](int bx, int by) {
    // A block that is taken or off the map returns before the draw, so the order of the edge calls
    // decides which block gets which value.
    if (!inside(bx, by) || block_at(bx, by).kind != kUnassignedBlockKind) return;
    const int v = 67 + static_cast<int>(layout_rng.next() % 13);
    block_at(bx, by).land_value = u8(v);
    build_block_variant(bx, by, 0);
    land_value_grid[block_index(bx, by)] = u8(v);
    district_grid[block_index(bx, by)] = kGridTaken;
  };
  for (int x = 0; x < width; ++x) {
    edge(x, 0);
    edge(x, height - 1);
  }
  for (int y = 1; y <= height - 2; ++y) {
    edge(0, y);
    edge(width - 1, y);
  }
  // Adds blocks 1..2 by 1..2 at each corner, which with the ring makes every corner 3 by 3.
  for (int n = 0; n <= 1; ++n)
    for (int j = 1; j <= 2; ++j) {
      edge(j, n + 1);
      edge(width - 1 - j, n + 1);
      edge(width - 1 - j, height - 2 - n);
      edge(j, height - 2 - n);
    }
  // Catches what was built without a grid entry, such as the river, so that fill_remaining_blocks
  // leaves it alone.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i].kind != kUnassignedBlockKind) district_grid[i] = kGridTaken;
}

}  // namespace vyr::core
