// Avenue blocks are laid from fixed patterns without looking at their
// neighbours; this pass rewrites the pavement pieces on both sides of every
// avenue so that kerbs and corners join, marks the street-corner cells and
// collects the road vertices. It draws nothing.
#include <algorithm>

#include "citygen/city_builder.h"

namespace vyr::core {


namespace {

// Corner pieces come in two sets, 4..7 and 12..15. The switches below treat each piece and its
// partner 8 higher alike, such as 4 and 12.
bool corner_shape(int s) { return (s >= 4 && s <= 7) || (s >= 12 && s <= 15); }

}  // namespace

// Replaces the whole look of the cell: any layers it had give way to this single piece at level 0,
// and shape and location are set to the same number.
void CityBuilder::set_cell_piece(Cell& cell, int piece, int flags) {
  cell.shape = static_cast<std::uint8_t>(piece);
  cell.layers.assign(1, static_cast<std::uint16_t>(piece));
  cell.layer_levels.assign(1, 0);
  cell.location = static_cast<std::uint16_t>(piece);
  cell.road_flags = static_cast<std::uint8_t>(flags);
}

void CityBuilder::set_cell_piece(Cell& cell, int piece) {
  // Pieces up to 19 get flags 3 and piece 20 gets 1, the same values the explicit calls below
  // pass. Higher pieces keep the flags the cell already has.
  const int flags = piece <= 19 ? 3 : piece == 20 ? 1 : cell.road_flags;
  set_cell_piece(cell, piece, flags);
}

// Must run after the blocks beside the avenues are built, because it works from the shapes found
// there. The column pass comes before the row pass, which reads pieces the first one has written,
// and the corner marks and vertices are taken from the final shapes.
void CityBuilder::stitch_avenues() {
  // North-south avenues: the pavement columns either side of each avenue.
  for (const int a : city.avenue_columns) {
    // Both neighbouring columns have to be on the map; an avenue that was not placed and holds a
    // negative column is skipped too.
    if (a < 1 || a > width - 2) continue;
    for (int y = 0; y < height; ++y) {
      const int kind = block_at(a, y).kind;
      auto A = [&](int cx, int cy) -> Cell& { return cell_of(a, y, cx, cy); };
      if (kind == 35 || kind == 36) {
        for (int k = 0; k < 5; ++k) {
          Cell& l = cell_of(a - 1, y, 4, k);
          // Only cells of kind 0 are rewritten, so anything else standing by the avenue is left
          // alone.
          if (l.kind != 0) continue;
          switch (l.shape) {
            // The edge moves from the neighbour into the avenue block: the outer cell turns into
            // 20 and the avenue's own border cell takes the edge. For a corner, shape 4 outside
            // becomes 11 and the avenue cell gets 12.
            case 0: case 8: set_cell_piece(l, 20, 1); set_cell_piece(A(0, k), 8, 3); break;
            case 4: case 12: set_cell_piece(l, 11, 3); set_cell_piece(A(0, k), 12, 3); break;
            case 7: case 15: set_cell_piece(l, 10, 3); set_cell_piece(A(0, k), 15, 3); break;
            default: break;
          }
        }
        for (int k = 0; k < 5; ++k) {
          Cell& r = cell_of(a + 1, y, 0, k);
          if (r.kind != 0) continue;
          switch (r.shape) {
            case 1: case 9: set_cell_piece(r, 20, 1); set_cell_piece(A(4, k), 9, 3); break;
            case 5: case 13: set_cell_piece(r, 11, 3); set_cell_piece(A(4, k), 13, 3); break;
            case 6: case 14: set_cell_piece(r, 10, 3); set_cell_piece(A(4, k), 14, 3); break;
            default: break;
          }
        }
      } else if (kind == 37) {
        // A road bridge: its kerbs meet the river banks either side.
        for (int k = 1; k <= 3; ++k) set_cell_piece(A(0, k), 8, 3);
        Cell& l0 = cell_of(a - 1, y, 4, 0);
        Cell& l4 = cell_of(a - 1, y, 4, 4);
        // The block west of the bridge decides its two western corners. A straight river block
        // gives corners at both ends. Kinds 23 and 24 are laid where a bend leaves its column
        // eastward, and give a corner at one end and a plain edge at the other.
        switch (block_at(a - 1, y).kind) {
          case 20: case 40: set_cell_piece(A(0, 0), 12, 3); set_cell_piece(A(0, 4), 15, 3); break;
          case 23:
            if (l0.kind == 0) set_cell_piece(l0, 20);
            set_cell_piece(A(0, 0), 8);
            if (l4.kind == 0) set_cell_piece(l4, 10);
            set_cell_piece(A(0, 4), 15);
            break;
          case 24:
            if (l0.kind == 0) set_cell_piece(l0, 11);
            set_cell_piece(A(0, 0), 12);
            if (l4.kind == 0) set_cell_piece(l4, 20);
            set_cell_piece(A(0, 4), 8);
            break;
          default: break;
        }
        for (int k = 1; k <= 3; ++k) set_cell_piece(A(4, k), 9, 3);
        Cell& r0 = cell_of(a + 1, y, 0, 0);
        Cell& r4 = cell_of(a + 1, y, 0, 4);
        // East of the bridge stand the kinds where a bend begins, 21 and 22, as lay_river puts
        // them on the row where the river enters the column.
        switch (block_at(a + 1, y).kind) {
          case 20: case 40: set_cell_piece(A(4, 0), 13, 3); set_cell_piece(A(4, 4), 14, 3); break;
          case 21:
            if (r0.kind == 0) set_cell_piece(r0, 11, 3);
            set_cell_piece(A(4, 0), 13, 3);
            if (r4.kind == 0) set_cell_piece(r4, 20, 1);
            set_cell_piece(A(4, 4), 9, 3);
            break;
          case 22:
            if (r0.kind == 0) set_cell_piece(r0, 20, 1);
            set_cell_piece(A(4, 0), 9, 3);
            if (r4.kind == 0) set_cell_piece(r4, 10, 3);
            set_cell_piece(A(4, 4), 14, 3);
            break;
          default: break;
        }
      }
    }
  }

  // East-west avenues: the pavement rows above and below.
  for (const int a : city.avenue_rows) {
    if (a < 1 || a > height - 2) continue;
    for (int x = 0; x < width; ++x) {
      const int kind = block_at(x, a).kind;
      if (kind != 34 && kind != 36 && kind != 41) continue;
      for (int j = 0; j < 5; ++j) {
        Cell& u = cell_of(x, a - 1, j, 4);
        if (u.kind != 0) continue;
        // Above a junction this neighbour is itself part of a north-south avenue, and its corner
        // pieces may come from the column pass. A 15 found there becomes 8, and the junction cell
        // below it takes 15.
        Cell& top = cell_of(x, a, j, 0);
        switch (u.shape) {
          case 2: case 10: set_cell_piece(u, 20, 1); set_cell_piece(top, 10, 3); break;
          // The neighbour is already 20, possibly from the column pass, so only the avenue's side
          // needs its edge piece.
          case 20: set_cell_piece(top, 10, 3); break;
          case 6: case 14: set_cell_piece(u, 9, 3); set_cell_piece(top, 14, 3); break;
          case 7: case 15: set_cell_piece(u, 8, 3); set_cell_piece(top, 15, 3); break;
          default: break;
        }
      }
      // The lower side mirrors the upper one: 3 and 11 are the edges here, and 4, 5, 12 and 13 the
      // corners.
      for (int j = 0; j < 5; ++j) {
        Cell& d = cell_of(x, a + 1, j, 0);
        if (d.kind != 0) continue;
        Cell& bottom = cell_of(x, a, j, 4);
        switch (d.shape) {
          case 3: case 11: set_cell_piece(d, 20, 1); set_cell_piece(bottom, 11, 3); break;
          case 20: set_cell_piece(bottom, 11, 3); break;
          case 4: case 12: set_cell_piece(d, 8, 3); set_cell_piece(bottom, 12, 3); break;
          case 5: case 13: set_cell_piece(d, 9, 3); set_cell_piece(bottom, 13, 3); break;
          default: break;
        }
      }
    }
  }

  // Street-corner areas.
  const int map_w = width * 5;
  const int map_h = height * 5;
  auto avenue_column = [&](int bx) {
    return std::find(city.avenue_columns.begin(), city.avenue_columns.end(), bx) != city.avenue_columns.end();
  };
  auto avenue_row = [&](int by) {
    return std::find(city.avenue_rows.begin(), city.avenue_rows.end(), by) != city.avenue_rows.end();
  };
  auto cell_at = [&](int m, int l) -> Cell& { return cell_of(m / 5, l / 5, m % 5, l % 5); };
  auto mark = [&](int m, int l) {
    // The areas below may reach past the border; cells off the map are dropped here, so the
    // callers need not clip.
    if (m >= 0 && l >= 0 && m < map_w && l < map_h) cell_at(m, l).corner_mark = 1;
  };
  for (int l = 0; l < map_h; ++l)
    for (int m = 0; m < map_w; ++m) {
      const Cell& c = cell_at(m, l);
      // A cell that is already marked starts no area of its own. The scan order therefore matters:
      // the first corner met, from the top left, sets where the area lies.
      if (c.kind != 0 || c.corner_mark != 0 || !corner_shape(c.shape)) continue;
      const int bx = m / 5;
      const int by = l / 5;
      const bool on_column = avenue_column(bx);
      const bool on_row = avenue_row(by);
      if (on_column && on_row) {
        // At a crossing of two avenues the area is 5 by 5 cells, counted right and down from the
        // first corner found.
        for (int y = l; y <= l + 4; ++y)
          for (int x = m; x <= m + 4; ++x) mark(x, y);
      } else if (on_column) {
        // Along a north-south avenue the area spans the block's full width and two rows, this one
        // and the next. In the first and last row of the map it is one row high.
        const bool edge = l == 0 || l == map_h - 1;
        for (int x = bx * 5; x < bx * 5 + 5; ++x) {
          mark(x, l);
          if (!edge) mark(x, l + 1);
        }
      } else if (on_row) {
        const bool edge = m == 0 || m == map_w - 1;
        for (int y = by * 5; y < by * 5 + 5; ++y) {
          mark(m, y);
          if (!edge) mark(m + 1, y);
        }
      } else {
        const bool x_edge = m == 0 || m == map_w - 1;
        const bool y_edge = l == 0 || l == map_h - 1;
        // An ordinary corner marks 2 by 2 cells across the block boundary. Cell column 4 of a
        // block pairs with column 0 of the next, and column 0 pairs with column 4 of the block
        // before. On the map border the pair shrinks to one.
        const int x0 = m % 5 != 4 ? m - 1 : m;
        const int y0 = l % 5 != 4 ? l - 1 : l;
        const int xs[2] = {x_edge ? m : x0, x_edge ? m : x0 + 1};
        const int ys[2] = {y_edge ? l : y0, y_edge ? l : y0 + 1};
        for (const int y : ys)
          for (const int x : xs) mark(x, y);
      }
    }

  // Road vertices: the block-grid corners that street corners touch.
  const std::uint32_t stride = width <= 40 ? 41u : static_cast<std::uint32_t>(width + 1);
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1), 0);
  city.road_vertices.clear();
  for (int l = 0; l < map_h; ++l)
    for (int m = 0; m < map_w; ++m) {
      const Cell& c = cell_at(m, l);
      if (c.kind != 0 || (c.road_flags & 16) != 0 || !corner_shape(c.shape)) continue;
      // Cell column 0 belongs to the line at the west of its block, the others to the line at the
      // east, so columns 4 and 5 both give vertex column 1. The cell at m = 14, l = 5 gives vx = 3
      // and vy = 1, which is vertex 3 + 41 = 44 on a 40-wide map.
      const int vx = m / 5 + (m % 5 != 0 ? 1 : 0);
      const int vy = l / 5 + (l % 5 != 0 ? 1 : 0);
      if (vx > width || vy > height) continue;
      std::uint8_t& flag = seen[static_cast<std::size_t>(vy) * static_cast<std::size_t>(width + 1) + static_cast<std::size_t>(vx)];
      // Up to four blocks meet at a vertex and several of their corner cells can lead to it; it is
      // stored once.
      if (flag != 0) continue;
      flag = 1;
      city.road_vertices.push_back(static_cast<std::uint32_t>(vx) + static_cast<std::uint32_t>(vy) * stride);
    }
  // The scan goes by cell rows, and five of them can feed one vertex row, so the numbers do not
  // come out in order.
  std::sort(city.road_vertices.begin(), city.road_vertices.end());
}

}  // namespace vyr::core
