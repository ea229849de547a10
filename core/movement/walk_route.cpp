/*
 * Plans a walk between two points of the cell map and turns it into step words. plan moves the
 * ends onto pavement where needed, route splits the walk where its ends lie on opposite sides of
 * the divide, cross_band steps clear of the band, and segment searches the streets. The waypoints
 * are stored from the destination back to the start, so later parts of the walk are appended first
 * and encode reads the list in reverse. The random draws depend only on the seed and two counters
 * that plan resets, so the order of the calls that draw is part of the result.
 */
#include "core/movement/walk_route.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "core/movement/band_column.h"
#include "core/movement/city_divide.h"
#include "core/movement/movement_system.h"
#include "core/world/cell_map.h"
#include "core/world/fnv.h"
#include "core/world/ring_search.h"

namespace vyr::core {
namespace {

// Separate salts keep the two kinds of draw independent: a pick and a coin with the same counter
// value hash differently.
constexpr std::uint32_t kPickSalt = 0x14;
constexpr std::uint32_t kCoinSalt = 6;

constexpr std::int32_t sign(std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A shape code past the table counts as having no pavement, which also keeps the table read in
// range.
std::uint8_t quadrants_of(const Cell& c) {
  const std::uint8_t s = c.shape;
  return s < kShapeCodes ? kPavementQuadrants[s] : 0;
}

// The route hash in two parts: the seed and salt, the same for every draw
// of a kind, and the counter.
constexpr std::uint32_t hash_prefix(std::uint32_t seed, std::uint32_t salt) {
  return ((((seed ^ kFnv32WordBasis) * kFnv32WordPrime) ^ salt) * kFnv32WordPrime);
}
constexpr std::uint32_t hash_finish(std::uint32_t prefix, std::uint32_t k) { return (prefix ^ k) * kFnv32WordPrime; }

}  // namespace

WalkRoute::WalkRoute(const CellMap& m, const CityDivide& d, std::uint32_t s) : map(m), divide(d), seed(s) {}

// Inline: the cell tests ask them on every cell a run steps.
[[gnu::always_inline]] inline std::int32_t WalkRoute::width_cells() const {
  return static_cast<std::int32_t>(map.width_cells());
}
[[gnu::always_inline]] inline std::int32_t WalkRoute::height_cells() const {
  return static_cast<std::int32_t>(map.height_cells());
}

// Packs what the route tests ask of a cell: the pavement quadrants in the high four bits, the
// flags below them. A cell of non-zero kind gives 0, so testing any bit also tests the kind. The
// flag tests here must stay in step with the branches that read the Cell itself, or the two ways
// of planning would part.
std::uint8_t WalkRoute::route_byte_of(const Cell& c) {
  if (c.kind != 0) return 0;
  std::uint8_t b = static_cast<std::uint8_t>(quadrants_of(c) << 4);
  if (c.shape <= 54) b |= kLowShapeByte;
  if (c.shape <= 54 && (c.road_flags & 3) != 0) b |= kRunByte;
  if ((c.road_flags & 1) != 0) b |= kStreetByte;
  return b;
}

// Inline: the segment walk asks it several times on every cell it steps.
[[gnu::always_inline]] inline const Cell* WalkRoute::cell(std::int32_t x, std::int32_t y) const {
  // Negative coordinates must go before the casts, which would turn them into huge unsigned
  // values.
  if (x < 0 || y < 0) return nullptr;
  return map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// The kept byte of a cell, 0 off the map; only when cell_bytes is set.
[[gnu::always_inline]] inline std::uint8_t WalkRoute::byte_at(std::int32_t x, std::int32_t y) const {
  const std::int32_t w = width_cells();
  if (x < 0 || y < 0 || x >= w || y >= height_cells()) return 0;
  return cell_bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

// The pavement quadrants of a cell known to be of kind 0.
[[gnu::always_inline]] inline std::uint8_t WalkRoute::quadrants_at(std::int32_t x, std::int32_t y) const {
  if (cell_bytes != nullptr) return static_cast<std::uint8_t>(byte_at(x, y) >> 4);
  const Cell* c = cell(x, y);
  return c != nullptr ? quadrants_of(*c) : 0;
}

[[gnu::always_inline]] inline std::uint32_t WalkRoute::hash(std::uint32_t salt, std::uint32_t k) const {
  return hash_finish(hash_prefix(seed, salt), k);
}

[[gnu::always_inline]] inline std::uint32_t WalkRoute::next_pick() {
  // Gives 0 to 11, so a base of 18 lands in 18 to 29 and a base of 66 in 66 to 77. Each call uses
  // up one counter value.
  return (hash(kPickSalt, pick_counter++) >> 13) % 12;
}
std::uint32_t WalkRoute::pick() { return next_pick(); }
std::uint32_t WalkRoute::coin() { return (hash(kCoinSalt, coin_counter++) >> 13) & 1; }

bool WalkRoute::on_pavement(const Point& p) const {
  // A cell is 96 sub-units wide and high; a sub-position outside 0 to 95 is never on pavement.
  if (p.sub_x < 0 || p.sub_x > 95 || p.sub_y < 0 || p.sub_y > 95) return false;
  if (cell_bytes != nullptr) return ((byte_at(p.x, p.y) >> 4) & quadrant_bit(p.sub_x, p.sub_y)) != 0;
  const Cell* c = cell(p.x, p.y);
  if (c == nullptr || c->kind != 0) return false;
  return (quadrants_of(*c) & quadrant_bit(p.sub_x, p.sub_y)) != 0;
}

bool WalkRoute::pavement_cell(std::int32_t x, std::int32_t y) const {
  if (cell_bytes != nullptr) {
    // Shape 54 and the codes past the table have no quadrants.
    const std::uint8_t b = byte_at(x, y);
    return (b & kStreetByte) != 0 && (b >> 4) != 0;
  }
  const Cell* c = cell(x, y);
  if (c == nullptr || c->kind != 0 || (c->road_flags & 1) == 0) return false;
  return c->shape != 54 && quadrants_of(*c) != 0;
}

[[gnu::always_inline]] inline bool WalkRoute::runs(std::int32_t x, std::int32_t y) const {
  if (cell_bytes != nullptr) return (byte_at(x, y) & kRunByte) != 0;
  const Cell* c = cell(x, y);
  // Either of the two low road flags will do here, while pavement_cell insists on the lowest one.
  // A run may therefore pass cells that no end point is snapped to.
  return c != nullptr && c->kind == 0 && c->shape <= 54 && (c->road_flags & 3) != 0;
}

bool WalkRoute::run_cell(std::int32_t x, std::int32_t y) const { return runs(x, y); }

bool WalkRoute::site_cell(std::int32_t x, std::int32_t y) const {
  // Reads the cell even when bytes are kept, because route_byte_of gives 0 for every non-zero kind
  // and cannot tell 1 to 11 from the rest.
  const Cell* c = cell(x, y);
  return c != nullptr && c->kind >= 1 && c->kind <= 11;
}

std::int32_t WalkRoute::block_kind(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_cells() || y >= height_cells()) return kUnassignedBlockKind;
  // Blocks are 5 by 5 cells, stored row by row: cell (12, 7) lies in block column 2 of row 1.
  const std::size_t block = static_cast<std::size_t>(y / 5) * map.blocks_w + static_cast<std::size_t>(x / 5);
  return map.block_kind_at(block);
}

// Moves a point within its cell onto a paved quadrant, drawing two picks, x before y. A point
// already on pavement, or in a cell that is not a street of kind 0, stays as it is and draws
// nothing.
void WalkRoute::kerb_point(Point& p) {
  const Cell* c = cell(p.x, p.y);
  if (c == nullptr || c->kind != 0 || (c->road_flags & 1) == 0 || on_pavement(p)) return;
  const std::uint8_t q = quadrants_of(*c);
  // With no paved quadrant to aim for, the point goes near the middle, 42 to 53 on both axes.
  if (q == 0) {
    p.sub_x = 42 + static_cast<std::int32_t>(pick());
    p.sub_y = 42 + static_cast<std::int32_t>(pick());
    return;
  }
  // North-west, south-west, north-east, south-east: the lowest bit first.
  const std::uint8_t first = static_cast<std::uint8_t>(q & (~q + 1));
  const bool west = first == 1 || first == 2;
  const bool north = first == 1 || first == 4;
  p.sub_x = (west ? 18 : 66) + static_cast<std::int32_t>(pick());
  p.sub_y = (north ? 18 : 66) + static_cast<std::int32_t>(pick());
}

// Moves the point to the first pavement cell the ring search accepts. If there is none, the point
// is left unchanged and the caller is not told.
void WalkRoute::nearest_pavement(Point& p) {
  std::int32_t fx = 0, fy = 0;
  const bool found = ring_search_cells(p.x, p.y, width_cells(), height_cells(), [&](std::int32_t x, std::int32_t y) {
    if (!pavement_cell(x, y)) return false;
    fx = x;
    fy = y;
    return true;
  });
  if (!found) return;
  p = Point{fx, fy, 48, 48};
  kerb_point(p);
}

// Steps cell by cell from the neighbour of p until it meets pavement, diagonally when both dx and
// dy are set. At the edge of the map it falls back to the nearest pavement.
void WalkRoute::walk_along(Point& p, std::int32_t dx, std::int32_t dy) {
  // A zero step would test the same cell for ever.
  if (dx != 0 || dy != 0) {
    std::int32_t x = p.x + dx, y = p.y + dy;
    while (x >= 0 && y >= 0 && x < width_cells() && y < height_cells()) {
      if (pavement_cell(x, y)) {
        p = Point{x, y, 48, 48};
        kerb_point(p);
        return;
      }
      x += dx;
      y += dy;
    }
  }
  nearest_pavement(p);
}

// Moves p onto pavement, leaning towards t where the shape of the cell allows it. The direction is
// taken in sub-units, so it is known even inside one cell: x 10 with sub 90 against x 11 with sub
// 5 gives 96 + 5 - 90 = 11, hence c = 1, east. f is 1 to the south and -1 to the north.
void WalkRoute::snap(Point& p, const Point& t) {
  const std::int32_t c = sign(static_cast<std::int64_t>(t.x - p.x) * 96 + t.sub_x - p.sub_x);
  const std::int32_t f = sign(static_cast<std::int64_t>(t.y - p.y) * 96 + t.sub_y - p.sub_y);
  const Cell* cl = cell(p.x, p.y);
  if (cl == nullptr || cl->kind != 0) {
    nearest_pavement(p);
    return;
  }
  const std::uint8_t s = cl->shape;
  // Each group of shapes names the directions in which p may leave its cell. If t lies in none of
  // them, the point stays in the cell and goes to its kerb. Where two directions fit, the one
  // along x wins.
  switch (s) {
    case 0: case 8: case 36:
      if (c == 1) walk_along(p, 1, 0); else kerb_point(p);
      return;
    case 4: case 12:
      if (c == 1) walk_along(p, 1, 0); else if (f == -1) walk_along(p, 0, -1); else kerb_point(p);
      return;
    case 3: case 11: case 35:
      if (f == -1) walk_along(p, 0, -1); else kerb_point(p);
      return;
    case 1: case 9: case 33:
      if (c == -1) walk_along(p, -1, 0); else kerb_point(p);
      return;
    case 16: case 17: case 18: case 19: case 20:
      kerb_point(p);
      return;
    case 2: case 10: case 34:
      if (f == 1) walk_along(p, 0, 1); else kerb_point(p);
      return;
    case 5: case 13:
      if (c == -1) walk_along(p, -1, 0); else if (f == -1) walk_along(p, 0, -1); else kerb_point(p);
      return;
    case 6: case 14:
      if (c == -1) walk_along(p, -1, 0); else if (f == 1) walk_along(p, 0, 1); else kerb_point(p);
      return;
    case 7: case 15:
      if (c == 1) walk_along(p, 1, 0); else if (f == 1) walk_along(p, 0, 1); else kerb_point(p);
      return;
    default:
      break;
  }
  if ((s >= 37 && s <= 39) || (s >= 42 && s <= 54)) {
    // A target level with p has sign 0; taking 1 instead gives walk_along a direction to step in.
    const std::int32_t c1 = c != 0 ? c : 1;
    const std::int32_t f1 = f != 0 ? f : 1;
    switch (block_kind(p.x, p.y)) {
      case 34: case 41: walk_along(p, 0, f1); return;
      case 35: case 37: walk_along(p, c1, 0); return;
      case 36: walk_along(p, c1, f1); return;
      default: break;
    }
  }
  nearest_pavement(p);
}

// Appends to `out` in place: the planner adds its legs straight to its
// waypoints, with no vector of the leg's own.
void WalkRoute::leg_into(const Point& from, const Point& to, std::uint8_t mark, std::vector<Waypoint>& out) const {
  const std::int64_t cx = static_cast<std::int64_t>(to.x - from.x) * 96 + to.sub_x - from.sub_x;
  const std::int64_t cy = static_cast<std::int64_t>(to.y - from.y) * 96 + to.sub_y - from.sub_y;
  // y_first speaks of the walk, not of the order of the list. By default the shorter axis is
  // walked first; for a site cell as destination it is the longer one.
  bool y_first = std::llabs(cx) >= std::llabs(cy);
  if (site_cell(to.x, to.y)) {
    y_first = std::llabs(cx) < std::llabs(cy);
  } else {
    const bool fp = on_pavement(from), tp = on_pavement(to);
    // When only one end is on pavement, the kind of the start block picks the axis: in kinds 34
    // and 41 the walk goes along y first if it ends on pavement, and in 35 and 37 if it starts
    // there.
    if (fp != tp) {
      const std::int32_t k = block_kind(from.x, from.y);
      if (k == 34 || k == 41) y_first = tp;
      else if (k == 35 || k == 37) y_first = !tp;
    }
  }
  auto wp = [&](std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy) {
    Waypoint w;
    w.x = x;
    w.y = y;
    w.sub_x = sx;
    w.sub_y = sy;
    w.dx = dx;
    w.dy = dy;
    w.mark = mark;
    out.push_back(w);
  };
  if (y_first) {
    if (cx != 0) wp(to.x, to.y, to.sub_x, to.sub_y, sign(cx), 0);
    if (cy != 0) wp(from.x, to.y, from.sub_x, to.sub_y, 0, sign(cy));
  } else {
    if (cy != 0) wp(to.x, to.y, to.sub_x, to.sub_y, 0, sign(cy));
    if (cx != 0) wp(to.x, from.y, to.sub_x, from.sub_y, sign(cx), 0);
  }
}

std::vector<WalkRoute::Waypoint> WalkRoute::add_leg(const Point& from, const Point& to, std::uint8_t mark) const {
  std::vector<Waypoint> out;
  leg_into(from, to, mark, out);
  return out;
}

void WalkRoute::append_leg(const Point& from, const Point& to, std::uint8_t mark) {
  leg_into(from, to, mark, waypoints);
}

// Fills waypoints with the whole walk. On false the list may hold part of a route, so use it only
// after true.
bool WalkRoute::plan(Point from, Point to) {
  waypoints.clear();
  // Most routes have a dozen waypoints: one allocation in place of the
  // doublings.
  waypoints.reserve(16);
  // Resetting both counters makes the draws of a plan independent of any plan made before it.
  coin_counter = 0;
  pick_counter = 0;
  if (from.x == to.x && from.y == to.y) {
    append_leg(from, to, 0);
    return true;
  }
  const bool fs = site_cell(from.x, from.y);
  const bool ts = site_cell(to.x, to.y);
  Point q = from, r = to;
  bool snapped = false;
  // Site cells are left alone: the walk starts or ends at the given point inside them.
  if (!fs && !on_pavement(from)) {
    snap(q, to);
    snapped = true;
  }
  if (!ts && !on_pavement(to)) {
    snap(r, from);
    snapped = true;
  }
  const std::int64_t cx = static_cast<std::int64_t>(to.x - from.x) * 96 + to.sub_x - from.sub_x;
  const std::int64_t cy = static_cast<std::int64_t>(to.y - from.y) * 96 + to.sub_y - from.sub_y;
  // Short cut for nearby ends, 479 being one sub-unit short of five cells. If every cell of the
  // rectangle between them is of kind 0 with a shape up to 54, the walk goes straight between the
  // given points and the snapped ones are dropped. Road flags are not asked for.
  if (!fs && !ts && snapped && std::llabs(cx) <= 479 && std::llabs(cy) <= 479) {
    bool street = true;
    for (std::int32_t y = std::min(from.y, to.y); street && y <= std::max(from.y, to.y); ++y) {
      for (std::int32_t x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x) {
        const Cell* c = cell(x, y);
        if (c == nullptr || c->kind != 0 || c->shape > 54) {
          street = false;
          break;
        }
      }
    }
    if (street) {
      append_leg(from, to, 0);
      return true;
    }
  }
  // The last stretch goes in first and the first stretch last, to match the backward order of the
  // list. Mark 1 sets these connecting legs apart from the legs of the route proper.
  if (!(r == to)) append_leg(r, to, 1);
  if (!route(q, r, 0)) return false;
  if (!(q == from)) append_leg(from, q, 1);
  return true;
}

// Ends on opposite sides are joined through a crossing, and each half is planned by a further
// call. The depth is checked only when another split is needed, so a deep call can still finish on
// one side.
bool WalkRoute::route(Point a, Point b, int depth) {
  if (a.x == b.x && a.y == b.y) {
    append_leg(a, b, 1);
    return true;
  }
  const int sa = divide.side_of(a.x, a.y);
  const int sb = divide.side_of(b.x, b.y);
  if (sa == 0 || sb == 0 || sa == sb) return cross_band(a, b);
  if (depth > kMaxDepth) return false;
  std::int32_t cx = 0, cy = 0;
  if (!find_crossing(a.x, b.x, cx, cy)) return false;
  Point q{cx, cy, 48, 48};
  kerb_point(q);
  // The half next to the destination must be planned first, since its waypoints come first in the
  // list.
  if (!route(q, b, depth + 1)) return false;
  return route(a, q, depth + 1);
}

// Looks for a block column without a band whose divide row is a block of kind 37. It starts at the
// column of x0 and goes towards x1 to the end of the map, then tries the other way.
bool WalkRoute::find_crossing(std::int32_t x0, std::int32_t x1, std::int32_t& x, std::int32_t& y) const {
  const std::int32_t d = x1 >= x0 ? 1 : -1;
  const std::int32_t e = x0 / 5;
  const std::int32_t columns = static_cast<std::int32_t>(std::min<std::size_t>(map.blocks_w, divide.has_band.size()));
  const std::int32_t rows = static_cast<std::int32_t>(map.blocks_h);
  auto qualifies = [&](std::int32_t col) {
    if (divide.has_band[static_cast<std::size_t>(col)] != 0) return false;
    const std::int32_t g = divide.first_row[static_cast<std::size_t>(col)];
    if (g < 0 || g >= rows) return false;
    return map.block_kind_at(static_cast<std::size_t>(g) * map.blocks_w + static_cast<std::size_t>(col)) == 37;
  };
  for (const std::int32_t step : {d, -d}) {
    for (std::int32_t col = e; col >= 0 && col < columns; col += step) {
      if (!qualifies(col)) continue;
      const std::int32_t g = divide.first_row[static_cast<std::size_t>(col)];
      // Takes the edge of the block nearer to x0 and its middle row. With x0 = 12 the search
      // starts at column 2; a crossing in column 4 gives x = 20, one in column 1 gives x = 9.
      x = col >= e ? col * 5 : col * 5 + 4;
      y = g * 5 + 2;
      return true;
    }
  }
  return false;
}

// Joins two points that need no crossing. If a lies within the rows the divide covers between the
// two columns, the walk is first led out to a street beyond them and goes on to b from there.
bool WalkRoute::cross_band(Point a, Point b) {
  // lo starts past the last block row: no column names a row beyond it.
  std::int32_t lo = static_cast<std::int32_t>(map.blocks_h), hi = 0;
  const std::int32_t c0 = std::min(a.x, b.x) / 5, c1 = std::max(a.x, b.x) / 5;
  for (std::int32_t col = std::max(c0, 0); col <= c1; ++col) {
    if (static_cast<std::size_t>(col) >= divide.has_band.size()) break;
    const std::int32_t r = divide.first_row[static_cast<std::size_t>(col)];
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    if (divide.has_band[static_cast<std::size_t>(col)] != 0) {
      const std::int32_t end = r + divide.height[static_cast<std::size_t>(col)];
      lo = std::min(lo, end);
      hi = std::max(hi, end);
    }
  }
  // lo and hi are block rows, compared here as cells: lo = 4 and hi = 5 cover a.y from 20 to 30,
  // both included.
  if (lo * 5 <= a.y && a.y <= (hi + 1) * 5) {
    // The side to step out to is that of a, or that of b when a is on the band itself, or 1 when
    // both are.
    int s = divide.side_of(a.x, a.y);
    if (s == 0) s = divide.side_of(b.x, b.y);
    if (s == 0) s = 1;
    const std::int32_t dir = sign(b.x - a.x);
    const std::int32_t start = s == 1 ? (hi + 1) * 5 : lo * 5;
    bool found = false;
    for (int tries = 0; tries < kMaxBandColumns && !found; ++tries) {
      const std::int32_t v = a.x + tries * dir;
      if (v < 0 || v >= width_cells()) return false;
      // With both ends in one column there is no direction to try further columns in, so only that
      // column is searched.
      if (dir == 0 && tries > 0) return false;
      // Starts one block beyond the covered rows and moves away from them: for rows 4 to 5, side 1
      // tries 35, 36 and so on, the other side 15, 14 and so on.
      for (std::int32_t u = start + 5 * s; u >= 0 && u < height_cells(); u += s) {
        bool street = false;
        if (cell_bytes != nullptr) {
          street = (byte_at(v, u) & (kStreetByte | kLowShapeByte)) == (kStreetByte | kLowShapeByte);
        } else {
          const Cell* c = cell(v, u);
          street = c != nullptr && c->kind == 0 && c->shape <= 54 && (c->road_flags & 1) != 0;
        }
        if (street) {
          Point q{v, u, 48, 48};
          kerb_point(q);
          // The part from q to b is appended first; b then becomes q, so the final call joins a to
          // q.
          if (!segment(q, b)) return false;
          b = q;
          found = true;
          break;
        }
      }
    }
    if (!found) return false;
  }
  return segment(a, b);
}

// Searches backwards from b to a in straight runs, turning by a right angle between them. (sx, sy)
// is the direction the walker travels on the run, so the search moves against it; (px, py) points
// along the other axis, from a towards the run. w is the waypoint at the far end of the run and is
// appended only once the run has found its turn or reached a.
bool WalkRoute::segment(const Point& a, const Point& b) {
  const int side_a = divide.side_of(a.x, a.y);
  const int side_b = divide.side_of(b.x, b.y);
  const bool on_band = side_a == 0 || side_b == 0;
  std::int32_t l = sign(b.x - a.x), m = sign(b.y - a.y);
  auto street_open = [&](std::int32_t x, std::int32_t y) {
    if (cell_bytes != nullptr) return (byte_at(x, y) & kStreetByte) != 0;
    const Cell* c = cell(x, y);
    return c != nullptr && c->kind == 0 && (c->road_flags & 1) != 0;
  };
  Waypoint w;
  w.x = b.x;
  w.y = b.y;
  w.sub_x = b.sub_x;
  w.sub_y = b.sub_y;
  std::int32_t sx = 0, sy = 0, px = 0, py = 0;
  // An end on the band is entered along y, from the side a is on.
  if (side_b == 0 && side_a != 0) {
    sx = 0;
    sy = -side_a;
    px = l;
    py = 0;
  } else if (l != 0) {
    // The run ends along x only if the cell just before b on that line is a street; otherwise it
    // is tried along y.
    if (street_open(b.x - l, b.y)) {
      sx = l; sy = 0; px = 0; py = m;
    } else {
      sx = 0; sy = m != 0 ? m : 1; px = l; py = 0;
    }
  } else {
    if (street_open(b.x, b.y - m)) {
      sx = 0; sy = m; px = 0; py = 0;
    } else {
      sx = 1; sy = 0; px = 0; py = m;
    }
  }
  w.dx = sx;
  w.dy = sy;

  struct Candidate {
    bool set = false;
    std::int32_t x = 0, y = 0, sub_x = 0, sub_y = 0;
  };
  // A run's cell tests read locals: the kept bytes and the map's size, the
  // end cell, the sub-positions carried along and the pick counter, so the
  // loop keeps them in registers in place of going back to the record.
  const std::uint8_t* const bytes = cell_bytes;
  const std::uint32_t bw = static_cast<std::uint32_t>(width_cells());
  const std::uint32_t bh = static_cast<std::uint32_t>(height_cells());
  const std::uint32_t pick_hash = hash_prefix(seed, kPickSalt);
  const std::int32_t ax = a.x, ay = a.y;
  BandColumn band;
  // Counts over all runs of this segment, so a search that keeps turning or being blocked still
  // ends.
  std::uint32_t steps = 0;
  Candidate turn;
  // Walks the run back from w along one axis: u is the coordinate that moves
  // (x on a run along x), f the one that stays. Gives 0 on reaching a, 1
  // blocked with nowhere to turn, 2 to turn at `turn`, -1 out of steps.
  auto scan = [&](auto along_x, auto kept_bytes) -> int {
    constexpr bool X = decltype(along_x)::value;
    constexpr bool K = decltype(kept_bytes)::value;
    const std::int32_t d = X ? sx : sy;
    const std::int32_t f = X ? w.y : w.x;
    const std::int32_t of = X ? f - py : f - px;
    const std::int32_t pu = X ? px : py;
    const std::int32_t u_end = X ? ax : ay;
    // Only a run on the same line as a can reach it.
    const bool end_line = f == (X ? ay : ax);
    const std::uint32_t u_limit = X ? bw : bh, f_limit = X ? bh : bw;
    // As unsigned, a negative coordinate becomes larger than the limit, so one comparison checks
    // both edges.
    const bool f_in = static_cast<std::uint32_t>(f) < f_limit;
    const bool of_in = static_cast<std::uint32_t>(of) < f_limit;
    const std::int32_t wsx = w.sub_x, wsy = w.sub_y;
    // Picks the quadrant that tells which half of a turn cell is paved on the walker's side of the
    // street. On a run along x at sub_y 70 it is the south-west bit: if that is paved the turn
    // lies at 18 to 29, otherwise at 66 to 77.
    const std::uint8_t side_bit = X ? (wsy < 48 ? 1 : 2) : (wsx < 48 ? 1 : 4);
    std::int32_t u = X ? w.x : w.y;
    // With kept bytes, i is the index of (u, f) and the offset cell lies
    // `o_delta` past it; both move by `stride` a step. They are only read
    // once u and f are known to lie on the map.
    const std::int64_t wide = static_cast<std::int64_t>(bw);
    const std::int64_t stride = X ? d : d * wide;
    // On a map 100 cells wide, a run along x with py = 1 has its offset cell one row up, at -100.
    const std::int64_t o_delta = X ? (of - f) * wide - pu : (of - f) - pu * wide;
    std::int64_t i = X ? static_cast<std::int64_t>(f) * wide + u : static_cast<std::int64_t>(u) * wide + f;
    auto cell_runs = [&](std::int32_t uu, std::int32_t ff) {
      const std::int32_t cx = X ? uu : ff, cy = X ? ff : uu;
      return cx >= 0 && cy >= 0 && runs(cx, cy);
    };
    std::uint32_t pc = pick_counter;
    // The latest two candidates: where along the run, and the pick counter
    // each drew. At most one of them is ever taken, so its sub-position (the
    // draw and the cell's quadrants, both fixed by the two) is worked out
    // only then.
    bool c_set = false, p_set = false;
    std::int32_t c_u = 0, p_u = 0;
    std::uint32_t c_pc = 0, p_pc = 0;
    auto sub_of = [&](std::int32_t tu, std::uint32_t tpc) {
      const std::uint8_t q =
          K ? static_cast<std::uint8_t>(
                  bytes[static_cast<std::size_t>(X ? static_cast<std::int64_t>(f) * wide + tu
                                                   : static_cast<std::int64_t>(tu) * wide + f)] >>
                  4)
            : quadrants_at(X ? tu : f, X ? f : tu);
      return ((q & side_bit) != 0 ? 18 : 66) + static_cast<std::int32_t>((hash_finish(pick_hash, tpc) >> 13) % 12);
    };
    auto take = [&](std::int32_t tu, std::int32_t tsub) {
      turn.set = true;
      turn.x = X ? tu : f;
      turn.y = X ? f : tu;
      turn.sub_x = X ? tsub : wsx;
      turn.sub_y = X ? wsy : tsub;
    };
    int result = 0;
    for (;;) {
      if (++steps > kMaxSegmentSteps) {
        result = -1;
        break;
      }
      u -= d;
      i -= stride;
      // Comes before the test for an open cell, so a may lie in a cell that no run can pass, such
      // as a site.
      if (end_line && u == u_end) break;
      const bool open = K ? f_in && static_cast<std::uint32_t>(u) < u_limit &&
                                (bytes[static_cast<std::size_t>(i)] & kRunByte) != 0
                          : cell_runs(u, f);
      if (!open) {
        // Blocked: turn at the latest candidate, or change direction in place.
        result = 1;
        if (c_set) {
          take(c_u, sub_of(c_u, c_pc));
          result = 2;
        }
        break;
      }
      // Unless an end lies on the band, a run may cross band cells but not turn on them.
      if (!on_band && band.on_band(divide, X ? u : f, X ? f : u)) continue;
      const bool offset_open = K ? of_in && static_cast<std::uint32_t>(u - pu) < u_limit &&
                                       (bytes[static_cast<std::size_t>(i + o_delta)] & kRunByte) != 0
                                 : cell_runs(u - pu, of);
      // A cell is a turn candidate only if its neighbour on the side towards a can be walked.
      if (!offset_open) continue;
      p_set = c_set;
      p_u = c_u;
      p_pc = c_pc;
      c_set = true;
      c_u = u;
      // Each candidate uses up a counter value whether or not it is taken, so working out
      // positions late does not change any draw.
      c_pc = pc++;
      // The offset along the run.
      const std::int32_t s = sign(u - u_end);
      // s equals d while the run has not yet come level with a, and 0 when it is level; both go
      // on. Past a, it turns at the candidate before this one, if any: travelling east with a.x =
      // 10 and candidates at 12 and then 9, it turns at 12.
      if (s == 0 || s == d) continue;
      if (p_set) take(p_u, sub_of(p_u, p_pc));
      else take(c_u, sub_of(c_u, c_pc));
      result = 2;
      break;
    }
    // The next run and kerb_point draw from the member, so the local counter must be written back
    // however the run ends.
    pick_counter = pc;
    return result;
  };
  for (;;) {
    if (waypoints.size() > kMaxWaypoints) return false;
    if (++steps > kMaxSegmentSteps) return false;
    const bool x_run = sx != 0;
    const int found = bytes != nullptr
                          ? (x_run ? scan(std::true_type{}, std::true_type{}) : scan(std::false_type{}, std::true_type{}))
                          : (x_run ? scan(std::true_type{}, std::false_type{}) : scan(std::false_type{}, std::false_type{}));
    if (found < 0) return false;
    const bool finish = found == 0;
    const Candidate* turn_at = found == 2 ? &turn : nullptr;
    if (finish) break;
    if (turn_at != nullptr) {
      const Candidate t = *turn_at;
      waypoints.push_back(w);
      w = Waypoint{};
      w.x = t.x;
      w.y = t.y;
      w.sub_x = t.sub_x;
      w.sub_y = t.sub_y;
      // The directions are taken afresh from the turn cell. If it is already level with a on the
      // new axis, a coin decides which way to go.
      l = sign(w.x - a.x);
      m = sign(w.y - a.y);
      if (x_run) {
        sx = 0;
        sy = m != 0 ? m : (coin() != 0 ? 1 : -1);
        px = l;
        py = 0;
      } else {
        sx = l != 0 ? l : (coin() != 0 ? 1 : -1);
        sy = 0;
        px = 0;
        py = m;
      }
    } else {
      // Blocked with nowhere to turn: w stays where it is and is not appended, and the search
      // leaves it along the other axis, on a side chosen by coin.
      const std::uint32_t bit = coin();
      if (x_run) {
        const std::int32_t base = py != 0 ? py : 1;
        sx = 0;
        sy = bit == 0 ? base : -base;
        px = l;
        py = 0;
      } else {
        const std::int32_t base = px != 0 ? px : 1;
        sx = bit == 0 ? base : -base;
        sy = 0;
        px = 0;
        py = m;
      }
    }
    w.dx = sx;
    w.dy = sy;
  }
  waypoints.push_back(w);
  // This leg ends at w again and so repeats it. encode writes no word for a waypoint the walker
  // already stands on.
  append_leg(a, Point{w.x, w.y, w.sub_x, w.sub_y}, 0);
  return true;
}

// Replays the waypoints from the start, writing a word for each cell entered and for each move
// within a cell. from should be the start that was planned, since the first steps are counted from
// it.
std::vector<WalkStep> WalkRoute::encode(Point from) const {
  std::vector<WalkStep> words;
  // At most one word per cell stepped and two per waypoint.
  std::size_t bound = 0;
  {
    std::int32_t bx = from.x, by = from.y;
    for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it) {
      bound += static_cast<std::size_t>(std::abs(it->x - bx)) + static_cast<std::size_t>(std::abs(it->y - by)) + 2;
      bx = it->x;
      by = it->y;
    }
  }
  // Writes the words through `out`; `capped` stops at the word limit, which
  // a walk of at most kMaxEncodedWords words can never reach.
  auto write = [&](auto capped, auto& out) {
    constexpr bool kCapped = decltype(capped)::value;
    auto full = [&] { return kCapped && out.size() > kMaxEncodedWords; };
    std::int32_t v = from.x, t = from.y, sw = from.sub_x, su = from.sub_y;
    for (auto it = waypoints.rbegin(); it != waypoints.rend(); ++it) {
      if (full()) break;
      const Waypoint& p = *it;
      const bool along_x = p.dx != 0;
      if (along_x) {
        // Before walking along one axis, the walker must stand on the right line across it; this
        // word moves it there inside the current cell.
        if (su != p.sub_y) out.push(make_walk_step(v, t, p.sub_y, true));
      } else if (sw != p.sub_x) {
        out.push(make_walk_step(v, t, p.sub_x, false));
      }
      // Taken after the sideways word, so that a larger size below means at least one cell was
      // entered.
      const std::size_t n = out.size();
      auto walk_x = [&] {
        while (v != p.x && !full()) {
          v += v < p.x ? 1 : -1;
          out.push(make_walk_step(v, t));
        }
      };
      auto walk_y = [&] {
        while (t != p.y && !full()) {
          t += t < p.y ? 1 : -1;
          out.push(make_walk_step(v, t));
        }
      };
      if (along_x) {
        walk_x();
        walk_y();
      } else {
        walk_y();
        walk_x();
      }
      const std::int32_t stop = along_x ? p.sub_x : p.sub_y;
      // The last cell entered carries the stop position in its own word. If no cell was entered, a
      // separate word is written, and only when the position changes.
      if (out.size() > n) {
        out.back() = with_walk_stop(out.back(), stop, !along_x);
      } else if ((along_x ? sw : su) != stop) {
        out.push(make_walk_step(v, t, stop, !along_x));
      }
      sw = p.sub_x;
      su = p.sub_y;
    }
  };
  if (bound <= kMaxEncodedWords) {
    // Room for every word at once: written in place, then cut to length.
    struct Fill {
      WalkStep* first;
      WalkStep* end;
      // Writes without a check: the buffer must already hold bound words, and bound must cover
      // every word written.
      void push(WalkStep s) { *end++ = s; }
      std::size_t size() const { return static_cast<std::size_t>(end - first); }
      WalkStep& back() { return end[-1]; }
    };
    words.resize(bound);
    Fill out{words.data(), words.data()};
    write(std::false_type{}, out);
    words.resize(out.size());
    return words;
  }
  struct Append {
    std::vector<WalkStep>& words;
    void push(WalkStep s) { words.push_back(s); }
    std::size_t size() const { return words.size(); }
    WalkStep& back() { return words.back(); }
  };
  // The two spare words cover the overshoot: with the list exactly at the limit, a waypoint can
  // still add a sideways word and a stop word before the next check ends the loop.
  words.reserve(std::min(bound, kMaxEncodedWords + 2));
  Append out{words};
  write(std::true_type{}, out);
  return words;
}

}  // namespace vyr::core
