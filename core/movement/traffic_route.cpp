#include "core/movement/traffic_route.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "core/movement/city_divide.h"
#include "core/movement/pavement_system.h"
#include "core/movement/road_rules.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/map_row_source.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

using road_rules::lane_sub;
using road_rules::one_way_shape;

std::int32_t sign(std::int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A set of shapes (all below 64) as one word.
constexpr std::uint64_t shape_set(std::initializer_list<std::uint8_t> set) {
  std::uint64_t bits = 0;
  for (std::uint8_t s : set) bits |= std::uint64_t{1} << s;
  return bits;
}

// The shapes that decide a clear run, by heading: 0 south, 1 north, 2 east, 3 west.
struct RunShapes {
  std::uint64_t yes;
  std::uint64_t no;
  std::uint64_t pass;
  std::uint8_t special;
};
constexpr RunShapes kRunShapes[4] = {
    {shape_set({0, 4, 7, 8, 12, 15}), shape_set({2, 10, 19}), shape_set({37, 54}), 16},
    {shape_set({1, 5, 6, 9, 13, 14}), shape_set({3, 11, 17}), shape_set({37, 54}), 18},
    {shape_set({3, 4, 5, 11, 12, 13}), shape_set({0, 8, 16}), shape_set({38, 54, 55}), 17},
    {shape_set({2, 6, 7, 10, 14, 15}), shape_set({1, 9, 18}), shape_set({38, 54, 55}), 19},
};

// The same sets as a byte per shape and heading: what the shape tells a
// run, read once per cell it steps.
enum RunShape : std::uint8_t { kRunOther = 0, kRunYes, kRunNo, kRunPass, kRunSpecial };
constexpr std::array<std::array<std::uint8_t, 256>, 4> kRunShapeCodes = [] {
  std::array<std::array<std::uint8_t, 256>, 4> codes{};
  for (std::size_t h = 0; h < 4; ++h) {
    for (std::size_t s = 0; s < 64; ++s) {
      const std::uint64_t bit = std::uint64_t{1} << s;
      if ((kRunShapes[h].yes & bit) != 0) codes[h][s] = kRunYes;
      else if ((kRunShapes[h].no & bit) != 0) codes[h][s] = kRunNo;
      else if ((kRunShapes[h].pass & bit) != 0) codes[h][s] = kRunPass;
      else if (s == kRunShapes[h].special) codes[h][s] = kRunSpecial;
    }
  }
  return codes;
}();

[[gnu::always_inline]] inline const Cell* map_cell(const CellMap& map, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0) return nullptr;
  return map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

}  // namespace

std::int32_t TrafficRoute::width() const { return static_cast<std::int32_t>(map->width_cells()); }
std::int32_t TrafficRoute::height() const { return static_cast<std::int32_t>(map->height_cells()); }

// Inline: the follower and the clear-run test ask it on every cell they step.
[[gnu::always_inline]] inline const Cell* TrafficRoute::cell(std::int32_t x, std::int32_t y) const {
  return map_cell(*map, x, y);
}

namespace {

// Whether one of the four avenue blocks from `first` of the map's values is
// `block` (never negative); an unset value is -1 and matches none.
[[gnu::always_inline]] inline bool avenue_block(const std::array<std::int32_t, 8>& values, std::size_t first,
                                                std::int32_t block) {
  return values[first] == block || values[first + 1] == block || values[first + 2] == block ||
         values[first + 3] == block;
}

}  // namespace

bool TrafficRoute::on_avenue_column(std::int32_t x) const { return x >= 0 && avenue_block(map->map_values, 0, x / 5); }

bool TrafficRoute::on_avenue_row(std::int32_t y) const { return y >= 0 && avenue_block(map->map_values, 4, y / 5); }

bool TrafficRoute::near_divide(const RoadPoint& p) const {
  if (p.x < 0) return false;
  const std::size_t column = static_cast<std::size_t>(p.x / 5);
  if (column >= divide->has_band.size() || divide->has_band[column] == 0) return false;
  const std::int32_t r = divide->first_row[column], s = divide->height[column];
  std::int32_t lo = std::min(r, r + s) * 5, hi = std::max(r, r + s) * 5 + 4;
  if (on_avenue_row(lo - 1)) --lo;
  if (on_avenue_row(hi + 1)) ++hi;
  return p.y >= lo && p.y <= hi;
}

namespace {

// A cell's visit word: the pass's stamp above kVisitStampShift, then what
// the pass learnt of the cell (whether it was read, and whether the search
// steps on it: bits 4 and 5), then two bits of count per axis. Stamps only
// grow until they run out, when the storage is cleared and they start again
// at 1, so a word under an older stamp is below the current pass's base.
constexpr unsigned kVisitStampShift = 6;
constexpr std::uint16_t kLastVisitStamp = 0xFFFF >> kVisitStampShift;
// Runs along both axes, and back along a road, step on some cells again:
// the cell's answer is kept in its word after the first reading, and the
// cell is not read again in the pass.
constexpr std::uint16_t kVisitCellRead = 16;
constexpr std::uint16_t kVisitCellOpen = 32;

// The count's lowest bit for an axis, and its high bit: a count of 2 (the
// most it reaches) is the high bit alone.
std::uint16_t visit_one(bool horizontal) { return horizontal ? 1 : 4; }
std::uint16_t visit_full(bool horizontal) { return horizontal ? 2 : 8; }

// The shapes the search steps on: the streets up to 55, but for 20 and 41.
// A byte per shape: the search asks it on every cell it reads.
constexpr std::array<std::uint8_t, 256> kSearchShapes = [] {
  std::array<std::uint8_t, 256> open{};
  for (int s = 0; s <= 55; ++s) open[static_cast<std::size_t>(s)] = s != 20 && s != 41 ? 1 : 0;
  return open;
}();

// What the planners read of a cell, in one byte: bit 7 open to cars (bit 1
// of the road flags), bit 6 a street cell (kind 0), bits 0..5 its shape,
// where 63 stands for every shape from 63 on (no set of theirs holds a shape
// past 55, nor does a turn corner or a lane); 0 where no cell is stored. A
// cell that is neither has no use of its shape to them, and reads as none.
constexpr std::uint8_t kRoadOpen = 0x80;
constexpr std::uint8_t kRoadStreet = 0x40;
constexpr std::uint8_t kRoadShape = 0x3F;

std::uint8_t road_byte(const Cell* c) {
  if (c == nullptr) return 0;
  return static_cast<std::uint8_t>(((c->road_flags & 2) != 0 ? kRoadOpen : 0) | (c->kind == 0 ? kRoadStreet : 0) |
                                   std::min<std::uint8_t>(c->shape, kRoadShape));
}

// Whether the search steps on a cell of this road byte.
[[gnu::always_inline]] inline bool search_open(std::uint8_t road) {
  return (road & kRoadStreet) != 0 && kSearchShapes[road & kRoadShape] != 0;
}

// The road bytes of a map, row by row as its index lies, kept from plan to
// plan: the searches and the follower read a cell's byte where they would
// otherwise read its index entry and then its record, both far apart. The
// row follows the map by its log of cell writes (every write of a kind,
// shape or road flags is logged), and is made afresh for another map, a
// new epoch of the log, or cells or an index moved or resized. A logged
// cell is found at its own place; an index that holds some cell away from
// its place (or at two places) leaves the row unkeyed, and an unkeyed row
// is made afresh whenever anything was logged since it was made. One row a
// thread, as the visit words are.
struct RoadRow {
  MapRowSource source;
  bool keyed = false;  // every cell the index holds stands at its own place
  std::vector<std::uint8_t> bytes;
};

thread_local RoadRow road_row;

// The row of the map, brought up to date.
const std::uint8_t* road_bytes(const CellMap& m) {
  RoadRow& r = road_row;
  if (r.source.current(m)) return r.bytes.data();
  const CellLookup lookup(m);
  if (!r.source.can_follow(m) || !r.keyed) {
    const std::uint32_t w = m.width_cells(), h = m.height_cells();
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    r.bytes.resize(n);
    for (std::size_t slot = 0; slot < n; ++slot) r.bytes[slot] = road_byte(lookup.at_slot(slot));
    r.keyed = MapRowSource::cells_at_own_places(m);
    r.source.took_cells(m);
  } else {
    // A logged cell is found where its own place puts it.
    r.source.for_each_logged(m, [&](std::size_t slot, std::uint32_t, const Cell&) {
      r.bytes[slot] = road_byte(lookup.at_slot(slot));
    });
  }
  r.source.took_log(m);
  return r.bytes.data();
}

// The turn a run takes at a cell, by its place in its block (k) and whether
// the block is an avenue's: the sign of the new heading across the run, 0
// none. A run along a column turns east (+1) or west (-1), one along a row
// south (+1) or north (-1).
constexpr std::int8_t kColumnTurns[2][5] = {{1, 0, 0, 0, -1}, {-1, -1, 0, 1, 1}};
constexpr std::int8_t kRowTurns[2][5] = {{-1, 0, 0, 0, 1}, {1, 1, 0, -1, -1}};

// The visit words of the searches of one thread, kept between searches so
// that a pass needs no clearing, and the last stamp handed out.
struct VisitStorage {
  std::vector<std::uint16_t> words;
  std::uint16_t stamp = 0;

  // Room for `cells` words and a stamp no word in it carries yet.
  std::uint16_t* start_pass(std::size_t cells, std::uint16_t& stamp_out) {
    if (words.size() < cells) words.resize(cells, 0);
    if (stamp == kLastVisitStamp) {
      std::fill(words.begin(), words.end(), std::uint16_t{0});
      stamp = 0;
    }
    stamp_out = ++stamp;
    return words.data();
  }
};

thread_local VisitStorage visit_storage;

}  // namespace

// The index of a cell's visit word; the cell lies in the box.
[[gnu::always_inline]] inline std::size_t TrafficRoute::visit_cell(std::int32_t x, std::int32_t y) const {
  const std::size_t row = static_cast<std::size_t>(box_x1_ - box_x0_);
  return static_cast<std::size_t>(y - box_y0_) * row + static_cast<std::size_t>(x - box_x0_);
}

// Outside the box (only the start can be, when it lies off the map) there is
// nothing to count.
[[gnu::always_inline]] inline void TrafficRoute::mark_visited(std::int32_t x, std::int32_t y, bool horizontal) {
  if (x < box_x0_ || y < box_y0_ || x >= box_x1_ || y >= box_y1_) return;
  std::uint16_t& v = visits_[visit_cell(x, y)];
  const std::uint16_t base = static_cast<std::uint16_t>(visit_stamp_ << kVisitStampShift);
  if (v < base) v = base;
  if ((v & visit_full(horizontal)) == 0) v = static_cast<std::uint16_t>(v + visit_one(horizontal));
}

// Inline: the search asks it on every cell it steps.
[[gnu::always_inline]] inline bool TrafficRoute::reached(RoadPoint& p, const RoadPoint& goal) const {
  if (p.x == goal.x && p.y == goal.y) {
    p = goal;
    return true;
  }
  if (std::abs(p.x - goal.x) + std::abs(p.y - goal.y) != 1) return false;
  if (on_avenue_column(p.x) || on_avenue_row(p.y) || on_avenue_column(goal.x) || on_avenue_row(goal.y)) return false;
  const Cell* a = cell(p.x, p.y);
  const Cell* b = cell(goal.x, goal.y);
  if (a == nullptr || b == nullptr || a->kind != 0 || b->kind != 0) return false;
  auto lane = [](std::uint8_t s) { return s <= 3 ? s : (s >= 8 && s <= 11 ? s - 8 : 255); };
  const int la = lane(a->shape), lb = lane(b->shape);
  return (la == 0 && lb == 1) || (la == 1 && lb == 0) || (la == 2 && lb == 3) || (la == 3 && lb == 2);
}

namespace {

// run_clear on the map's road bytes (`road`, `w` columns, `hgt` rows): the
// follower asks it on every cell it steps, with the row read once.
[[gnu::always_inline]] inline bool clear_run(const std::uint8_t* road, std::int32_t w, std::int32_t hgt,
                                             const RoadPoint& from, const RoadPoint& to, std::int32_t dx,
                                             std::int32_t dy) {
  // One step along a row or a column.
  if (std::abs(dx) + std::abs(dy) != 1) return false;
  const int h = dy > 0 ? 0 : (dy < 0 ? 1 : (dx > 0 ? 2 : 3));
  const std::array<std::uint8_t, 256>& code_of = kRunShapeCodes[static_cast<std::size_t>(h)];
  bool answer = false;
  bool on_pass = false;
  std::int32_t x = from.x, y = from.y;
  // The cells' bytes, as cell() finds the cells. The run's index in the map
  // moves by a fixed step, over the cells from `from` to the map's side
  // (none when `from` lies off the map).
  std::int32_t on_map = 0;
  if (x >= 0 && y >= 0 && x < w && y < hgt) on_map = dx > 0 ? w - x : (dx < 0 ? x + 1 : (dy > 0 ? hgt - y : y + 1));
  const std::int64_t step = static_cast<std::int64_t>(dy) * w + dx;
  std::int64_t slot = static_cast<std::int64_t>(y) * w + x;
  for (bool first = true;; first = false, x += dx, y += dy, slot += step) {
    if (on_map-- == 0) break;
    const std::uint8_t r = road[static_cast<std::size_t>(slot)];
    if ((r & (kRoadOpen | kRoadStreet)) != (kRoadOpen | kRoadStreet)) break;
    const std::uint8_t code = code_of[r & kRoadShape];
    if (code == kRunPass) {
      on_pass = true;
      if (x == to.x && y == to.y) {
        answer = true;
        break;
      }
      continue;
    }
    on_pass = false;
    if (first) {
      if (code == kRunYes || code == kRunNo) continue;
      break;
    }
    if (code == kRunYes) {
      answer = true;
      break;
    }
    if (code == kRunNo) break;
    if (code == kRunSpecial) {
      if (h == 0 || h == 1) answer = from.y == to.y && from.x < to.x;
      else if (h == 2) answer = to.x == from.x && to.y < from.y;
      else answer = to.x == from.x && from.y < to.y;
    }
    break;
  }
  if (answer && on_pass) {
    if (h == 2 && y % 5 < 2) return false;
    if (h == 3 && y % 5 > 2) return false;
    if (h == 0 && x % 5 > 2) return false;
    if (h == 1 && x % 5 < 2) return false;
  }
  return answer;
}

}  // namespace

bool TrafficRoute::run_clear(const RoadPoint& from, const RoadPoint& to, std::int32_t dx, std::int32_t dy) const {
  return clear_run(road_bytes(*map), width(), height(), from, to, dx, dy);
}

bool TrafficRoute::pick_crossing(const RoadPoint& from, const RoadPoint& to, RoadPoint& x_point) const {
  const std::int32_t b = from.x / 5;
  const std::int32_t blocks_w = static_cast<std::int32_t>(map->blocks_w);
  auto avenue = [&](std::int32_t c) { return c >= 0 && on_avenue_column(c * 5); };
  std::int32_t c = -1;
  if (avenue(b)) {
    c = b;
  } else {
    std::int32_t west = -1, east = -1;
    for (std::int32_t k = b - 1; k >= 0 && west < 0; --k) {
      if (avenue(k)) west = k;
    }
    for (std::int32_t k = b + 1; k < blocks_w && east < 0; ++k) {
      if (avenue(k)) east = k;
    }
    const std::int32_t tb = to.x / 5;
    if (west >= 0 && east >= 0) {
      c = std::abs(tb - east) + std::abs(b - east) < std::abs(tb - west) + std::abs(b - west) ? east : west;
    } else {
      c = west >= 0 ? west : east;
    }
  }
  if (c < 0) return false;
  const std::int32_t r = static_cast<std::size_t>(c) < divide->first_row.size()
                             ? divide->first_row[static_cast<std::size_t>(c)]
                             : static_cast<std::int32_t>(map->blocks_h);
  x_point = RoadPoint{};
  x_point.y = r * 5 + 2;
  const int sf = divide->side_of(from.x, from.y), st = divide->side_of(to.x, to.y);
  if (from.x / 5 == c && ((sf == -1 && from.x % 5 < 2) || (sf == 1 && from.x % 5 > 2))) {
    x_point.x = from.x;
  } else if (to.x / 5 == c && ((st == -1 && to.x % 5 > 2) || (st == 1 && to.x % 5 < 2))) {
    x_point.x = to.x;
  } else {
    x_point.x = sf == 1 ? c * 5 + 3 : c * 5 + 1;
  }
  return true;
}

bool TrafficRoute::search(const RoadPoint& from, const RoadPoint& goal, std::int32_t& dx, std::int32_t& dy,
                          std::vector<Waypoint>& out) {
  if (dx == 0 && dy == 0) return false;
  passes = 0;
  found = 0;
  expansions = 0;
  const std::int32_t w = width(), h = height();
  std::int32_t x0 = std::min(from.x, goal.x) - kBoxMargin, x1 = std::max(from.x, goal.x) + kBoxMargin;
  std::int32_t y0 = std::min(from.y, goal.y) - kBoxMargin, y1 = std::max(from.y, goal.y) + kBoxMargin;
  const int sa = divide->side_of(from.x, from.y), sb = divide->side_of(goal.x, goal.y);
  if (sa == 1 || sb == 1) y1 = std::max(y1, divide->layout_b + 5);
  if (sa == -1 || sb == -1) y0 = std::min(y0, divide->layout_a - 5);

  // The search steps only on cells of the box that lie on the map, and the
  // start lies inside the box: the visit counts cover that rectangle alone.
  box_x0_ = std::max(x0, 0);
  box_y0_ = std::max(y0, 0);
  box_x1_ = std::max(std::min(x1, w), box_x0_);
  box_y1_ = std::max(std::min(y1, h), box_y0_);
  const std::size_t box_cells =
      static_cast<std::size_t>(box_x1_ - box_x0_) * static_cast<std::size_t>(box_y1_ - box_y0_);
  // The map's rows and the box's, read once: the loop below writes through
  // pointers the compiler cannot tell from them.
  const std::int64_t map_w = w;
  const std::int64_t visit_w = box_x1_ - box_x0_;
  const std::int32_t bx0 = box_x0_, by0 = box_y0_, bx1 = box_x1_, by1 = box_y1_;
  const std::uint8_t* const road = road_bytes(*map);
  // The avenue blocks, asked on every cell the search turns at; a cell's
  // block is never negative, so an unset value never matches.
  const std::array<std::int32_t, 8> avenue = map->map_values;
  auto avenue_column = [&](std::int32_t b) { return avenue_block(avenue, 0, b); };
  auto avenue_row = [&](std::int32_t b) { return avenue_block(avenue, 4, b); };
  // The same for the blocks of the box, which a run enters every fifth
  // cell: a byte per block column, then per block row.
  thread_local std::vector<std::uint8_t> box_avenues;
  const std::int32_t first_column = box_x0_ / 5, first_row = box_y0_ / 5;
  const std::int32_t columns = box_x1_ > box_x0_ ? (box_x1_ - 1) / 5 - first_column + 1 : 0;
  const std::int32_t rows = box_y1_ > box_y0_ ? (box_y1_ - 1) / 5 - first_row + 1 : 0;
  box_avenues.resize(static_cast<std::size_t>(columns + rows));
  for (std::int32_t b = 0; b < columns; ++b) box_avenues[static_cast<std::size_t>(b)] = avenue_column(first_column + b);
  for (std::int32_t b = 0; b < rows; ++b) box_avenues[static_cast<std::size_t>(columns + b)] = avenue_row(first_row + b);
  const std::uint8_t* const column_avenues = box_avenues.data();
  const std::uint8_t* const row_avenues = column_avenues + columns;

  // The route to the goal, from the node whose run reached it at p.
  auto arrive = [&](const Node& node, std::size_t n, const RoadPoint& p) {
    std::vector<Waypoint> back;
    auto add = [&](std::int32_t wx, std::int32_t wy, std::int8_t wdx, std::int8_t wdy) {
      Waypoint wp;
      wp.x = wx;
      wp.y = wy;
      wp.sub_x = p.sub_x;
      wp.sub_y = p.sub_y;
      wp.spare[0] = p.spare[0];
      wp.spare[1] = p.spare[1];
      wp.dx = wdx;
      wp.dy = wdy;
      back.push_back(wp);
    };
    add(p.x, p.y, node.dx, node.dy);
    std::int32_t child = static_cast<std::int32_t>(n);
    for (std::int32_t a = node.parent; a >= 0; child = a, a = queue[static_cast<std::size_t>(a)].parent) {
      const Node& anc = queue[static_cast<std::size_t>(a)];
      if (anc.dx != back.back().dx || anc.dy != back.back().dy) {
        add(queue[static_cast<std::size_t>(child)].x, queue[static_cast<std::size_t>(child)].y, anc.dx, anc.dy);
      }
    }
    out.insert(out.end(), back.rbegin(), back.rend());
    dx = node.dx;
    dy = node.dy;
    found = 1;
  };

  // Most searches push some hundreds of nodes: room for them at once spares
  // the queue its doublings.
  queue.reserve(std::min<std::size_t>(kMaxQueue, 1024));
  for (int pass = 0; pass < 2; ++pass) {
    ++passes;
    queue.clear();
    visits_ = visit_storage.start_pass(box_cells, visit_stamp_);
    std::uint16_t* const visits = visits_;
    const std::uint16_t base = static_cast<std::uint16_t>(visit_stamp_ << kVisitStampShift);
    auto push = [&](std::int32_t x, std::int32_t y, std::int32_t parent, std::int32_t ndx,
                    std::int32_t ndy) __attribute__((always_inline)) {
      if (queue.size() >= kMaxQueue) return false;
      queue.push_back({x, y, parent, static_cast<std::int8_t>(ndx), static_cast<std::int8_t>(ndy)});
      mark_visited(x, y, ndx != 0);
      return true;
    };
    push(from.x, from.y, -1, dx, dy);
    if (dy < 0 && from.sub_y == 72) push(from.x, from.y, 0, 1, 0);
    if (dy > 0 && from.sub_y == 24) push(from.x, from.y, 0, -1, 0);
    if (dx < 0 && from.sub_x == 72) push(from.x, from.y, 0, 0, -1);
    if (dx > 0 && from.sub_x == 24) push(from.x, from.y, 0, 0, 1);

    for (std::size_t n = 0; n < queue.size(); ++n) {
      ++expansions;
      const Node node = queue[n];
      const bool horizontal = node.dx != 0;
      const std::uint16_t one = visit_one(horizontal), full = visit_full(horizontal);
      std::int32_t x = node.x, y = node.y;
      const std::int32_t run_step = horizontal ? node.dx : node.dy;
      const bool unit = (node.dx == 0 || node.dy == 0) && (run_step == 1 || run_step == -1);
      // A run moves its place in its block by one cell a step, so the loop
      // neither multiplies nor divides per cell.
      std::int32_t along = horizontal ? x : y;
      std::int32_t block = along >= 0 ? along / 5 : -((4 - along) / 5);
      std::int32_t k = along - block * 5;
      bool on_avenue = horizontal ? avenue_column(block) : avenue_row(block);
      // A run along a row or a column two or more cells off the goal's never
      // reaches it: reached() needs the goal's cell or one beside it.
      const bool off_goal_line = node.dy == 0   ? std::abs(y - goal.y) > 1
                                 : node.dx == 0 ? std::abs(x - goal.x) > 1
                                                : false;
      // Only the first cell of a run turns one way alone, save for the
      // second pass's start.
      const bool exempt_start = pass == 1 && n == 0;

      // A run along a row or a column: it leaves the box after a number of
      // cells known at its start, and its map index and visit word move by
      // a fixed step. The axis, the way along it and whether the run can
      // reach the goal are constants of the loop. Ends 0 when the run does,
      // 1 at the goal, 2 on a full queue.
      auto walk = [&](auto along_row, auto forward, auto on_goal_line) __attribute__((always_inline)) {
        constexpr bool kRow = decltype(along_row)::value;
        constexpr std::int32_t kStep = decltype(forward)::value ? 1 : -1;
        const std::int32_t across = kRow ? y : x;
        const std::int32_t lo = kRow ? bx0 : by0, hi = kRow ? bx1 : by1;
        const bool in_band = kRow ? (across >= by0 && across < by1) : (across >= bx0 && across < bx1);
        std::int32_t steps = 0;
        if (in_band) steps = kStep > 0 ? (along + 1 >= lo ? hi - 1 - along : 0) : (along - 1 < hi ? along - lo : 0);
        if (steps <= 0) return 0;
        const std::int64_t cell_step = kRow ? kStep : kStep * map_w;
        const std::int64_t visit_step = kRow ? kStep : kStep * visit_w;
        // The run's first cell, and its last.
        const std::int32_t first_along = along + kStep, last_along = along + steps * kStep;
        std::int64_t slot = static_cast<std::int64_t>(y) * map_w + x + cell_step;
        std::uint16_t* word = visits + (static_cast<std::int64_t>(y - by0) * visit_w + (x - bx0) + visit_step);
        constexpr std::uint16_t kOne = kRow ? 1 : 4, kFull = kRow ? 2 : 8;
        constexpr std::uint16_t kTurnOne = kRow ? 4 : 1, kTurnFull = kRow ? 8 : 2;
        const std::int8_t(&table)[2][5] = kRow ? kRowTurns : kColumnTurns;
        // The turns of the block the run is in.
        const std::int8_t* turns = table[on_avenue ? 1 : 0];
        // The one turn the first cell takes, unless exempt.
        constexpr std::int32_t kFirstTurn = kRow ? kStep : -kStep;
        for (along = first_along;; along += kStep, slot += cell_step, word += visit_step) {
          k += kStep;
          if (k == (kStep > 0 ? 5 : -1)) {
            k = kStep > 0 ? 0 : 4;
            block += kStep;
            // The cell lies in the box, and so does its block.
            turns = table[kRow ? column_avenues[block - first_column] : row_avenues[block - first_row]];
          }
          if constexpr (decltype(on_goal_line)::value) {
            RoadPoint p;
            p.x = kRow ? along : across;
            p.y = kRow ? across : along;
            p.sub_x = goal.sub_x;
            p.sub_y = goal.sub_y;
            if (reached(p, goal)) {
              arrive(node, n, p);
              return 1;
            }
          }
          std::uint16_t v = *word;
          if (v < base) v = base;
          if ((v & kFull) != 0) break;
          v = static_cast<std::uint16_t>(v + kOne);
          if ((v & kVisitCellRead) == 0) {
            // The cell's byte, as cell() finds the cell: the box lies on the map.
            const bool open = search_open(road[static_cast<std::size_t>(slot)]);
            v = static_cast<std::uint16_t>(v | kVisitCellRead | (open ? kVisitCellOpen : 0));
          }
          if ((v & kVisitCellOpen) == 0) {
            *word = v;
            break;
          }
          const std::int32_t turn = turns[k];
          if (turn != 0 && (along != first_along || exempt_start || turn == kFirstTurn)) {
            if (queue.size() >= kMaxQueue) return 2;
            queue.push_back({kRow ? along : across, kRow ? across : along, static_cast<std::int32_t>(n),
                             static_cast<std::int8_t>(kRow ? 0 : turn), static_cast<std::int8_t>(kRow ? turn : 0)});
            // The new run's count on its own axis, in the same word.
            if ((v & kTurnFull) == 0) v = static_cast<std::uint16_t>(v + kTurnOne);
          }
          *word = v;
          if (along == last_along) break;
        }
        return 0;
      };
      if (unit) {
        using Yes = std::true_type;
        using No = std::false_type;
        int end = 0;
        if (off_goal_line) {
          end = horizontal ? (run_step > 0 ? walk(Yes{}, Yes{}, No{}) : walk(Yes{}, No{}, No{}))
                           : (run_step > 0 ? walk(No{}, Yes{}, No{}) : walk(No{}, No{}, No{}));
        } else {
          end = horizontal ? (run_step > 0 ? walk(Yes{}, Yes{}, Yes{}) : walk(Yes{}, No{}, Yes{}))
                           : (run_step > 0 ? walk(No{}, Yes{}, Yes{}) : walk(No{}, No{}, Yes{}));
        }
        if (end == 1) return true;
        if (end == 2) return false;
        continue;
      }

      // Any other step (only a start heading can be one): the box and the
      // place in the block are found again at every cell.
      for (bool first = true;; first = false) {
        x += node.dx;
        y += node.dy;
        if (x < bx0 || x >= bx1 || y < by0 || y >= by1) break;
        along = horizontal ? x : y;
        block = along / 5;
        k = along % 5;
        on_avenue = horizontal ? avenue_column(block) : avenue_row(block);
        RoadPoint p;
        p.x = x;
        p.y = y;
        p.sub_x = goal.sub_x;
        p.sub_y = goal.sub_y;
        if (!off_goal_line && reached(p, goal)) {
          arrive(node, n, p);
          return true;
        }
        std::uint16_t& seen = visits[visit_cell(x, y)];
        if (seen < base) seen = base;
        if ((seen & full) != 0) break;
        seen = static_cast<std::uint16_t>(seen + one);
        if (!search_open(road[static_cast<std::size_t>(static_cast<std::int64_t>(y) * map_w + x)])) break;
        const bool exempt = !first || exempt_start;
        const auto self = static_cast<std::int32_t>(n);
        bool ok = true;
        if (!horizontal) {
          const bool north = node.dy < 0, south = node.dy > 0;
          if (on_avenue) {
            if (k >= 3 && (exempt || north)) ok = push(x, y, self, 1, 0);
            else if (k <= 1 && (exempt || south)) ok = push(x, y, self, -1, 0);
          } else {
            if (k == 0 && (exempt || north)) ok = push(x, y, self, 1, 0);
            else if (k == 4 && (exempt || south)) ok = push(x, y, self, -1, 0);
          }
        } else {
          const bool east = node.dx > 0, west = node.dx < 0;
          if (on_avenue) {
            if (k <= 1 && (exempt || east)) ok = push(x, y, self, 0, 1);
            else if (k >= 3 && (exempt || west)) ok = push(x, y, self, 0, -1);
          } else {
            if (k == 0 && (exempt || west)) ok = push(x, y, self, 0, -1);
            else if (k == 4 && (exempt || east)) ok = push(x, y, self, 0, 1);
          }
        }
        if (!ok) return false;
      }
    }
  }
  return false;
}

// After a turn the leg's start is its cell and heading (the wishes follow
// from them and the goal) and the heading of the last waypoint, which the
// next turn is compared with. When such a start comes again, everything
// between the two repeats alike until the cap: the rounds that fit whole
// are added at once, their waypoints copied, and the rest is walked.
void TrafficRoute::skip_repeated_rounds(std::int32_t hx, std::int32_t hy, std::int32_t lx, std::int32_t ly,
                                        std::int32_t& total, std::vector<Waypoint>& out, LegStarts& starts) {
  if (starts.skipped) return;
  const LegStart now{lx, ly, static_cast<std::int8_t>(hx), static_cast<std::int8_t>(hy), out.back().dx, out.back().dy,
                     total, out.size()};
  for (std::size_t i = 0; i < starts.count; ++i) {
    const LegStart& was = starts.at[i];
    if (was.x != now.x || was.y != now.y || was.hx != now.hx || was.hy != now.hy || was.back_dx != now.back_dx ||
        was.back_dy != now.back_dy) {
      continue;
    }
    const std::int32_t period = now.total - was.total;
    const std::int32_t whole = (kMaxFollowCells - now.total) / period;
    const std::size_t first = was.waypoints, last = now.waypoints;
    out.reserve(out.size() + static_cast<std::size_t>(whole) * (last - first));
    for (std::int32_t k = 0; k < whole; ++k) {
      for (std::size_t j = first; j < last; ++j) out.push_back(out[j]);
    }
    total += whole * period;
    // Less than a round is left: nothing more to skip.
    starts.skipped = true;
    return;
  }
  if (starts.count < starts.at.size()) starts.at[starts.count++] = now;
}

bool TrafficRoute::follow_roads(const RoadPoint& from, RoadPoint& to, std::uint8_t tag, std::int32_t dx,
                                std::int32_t dy, std::vector<Waypoint>& out) {
  follower_steps = 0;
  follower_result = 0;
  const int side_from = divide->side_of(from.x, from.y);
  const bool band_rule = side_from != 0 && divide->side_of(to.x, to.y) != 0;
  const std::int32_t gx = sign(to.x - from.x), gy = sign(to.y - from.y);
  const bool start_on_avenue = near_divide(from) && on_avenue_column(from.x);
  const std::int32_t avenue_dy = from.x % 5 > 1 ? -1 : 1;
  const std::int32_t w = width(), h = height();
  const std::uint8_t* const road = road_bytes(*map);
  auto clear = [&](std::int32_t hx, std::int32_t hy) { return clear_run(road, w, h, from, to, hx, hy); };

  std::int32_t hx = 0, hy = 0, tx = 0, ty = 0;
  if (dx != 0 || dy != 0 || (!out.empty() && out.back().tag == 0)) {
    if (dx != 0) {
      hx = dx; ty = gy;
    } else if (dy != 0) {
      hy = dy; tx = gx;
    } else if (gx == 0) {
      hy = gy;
    } else if (start_on_avenue) {
      hy = avenue_dy; tx = gx;
    } else if (out.back().dx != 0) {
      hx = out.back().dx; ty = gy;
    } else {
      hy = out.back().dy; tx = gx;
    }
  } else if (gx == 0 && gy == 0) {
    return true;
  } else if (gx == 0) {
    if (clear(0, gy)) {
      hy = gy;
    } else if (clear(0, -gy)) {
      hy = -gy;
    } else {
      hx = clear(1, 0) ? 1 : -1;
      ty = side_from;
    }
  } else if (start_on_avenue) {
    hy = avenue_dy; ty = gy;
  } else if (clear(gx, 0)) {
    hx = gx; ty = gy;
  } else if (gy == 0) {
    if (clear(-gx, 0)) {
      hx = -gx; ty = side_from;
    } else {
      hy = clear(0, 1) ? 1 : -1; tx = gx;
    }
  } else if (clear(0, gy)) {
    hy = gy; tx = gx;
  } else if (clear(-gx, 0)) {
    hx = -gx; ty = side_from;
  } else {
    hy = -gy; tx = gx;
  }

  std::int32_t total = 0;
  std::int32_t lx = from.x, ly = from.y;
  std::int32_t leg_start_count = start_on_avenue ? 0 : 1;
  int reversals = 0;
  LegStarts starts;
  auto append_turn = [&](std::uint8_t wtag, std::int32_t x, std::int32_t y, std::uint8_t sx, std::uint8_t sy) {
    if (!out.empty() && out.back().x == x && out.back().y == y && out.back().dx == hx && out.back().dy == hy) return;
    Waypoint wp;
    wp.tag = wtag;
    wp.x = x;
    wp.y = y;
    wp.sub_x = sx;
    wp.sub_y = sy;
    wp.dx = static_cast<std::int8_t>(hx);
    wp.dy = static_cast<std::int8_t>(hy);
    out.push_back(wp);
  };
  for (;;) {
    std::int32_t px = lx, py = ly;
    std::int32_t c = leg_start_count;
    bool pending = false;
    std::int32_t cand_x = 0, cand_y = 0;
    bool turn = false, blocked = false;
    std::int32_t turn_x = 0, turn_y = 0;
    for (;;) {
      if (total >= kMaxFollowCells) {
        follower_steps = total;
        return false;
      }
      ++total;
      RoadPoint p;
      p.x = px;
      p.y = py;
      p.sub_x = from.sub_x;
      p.sub_y = from.sub_y;
      const bool goal_cell = px == to.x && py == to.y;
      if (reached(p, to)) {
        to.x = p.x;
        to.y = p.y;
        if (!goal_cell) {
          to.sub_x = from.sub_x;
          to.sub_y = from.sub_y;
        }
        append_turn(tag, to.x, to.y, to.sub_x, to.sub_y);
        follower_steps = total;
        follower_result = 1;
        return true;
      }
      if (px < 0 || py < 0 || px >= w || py >= h || (band_rule && divide->side_of(px, py) == 0)) {
        blocked = true;
        break;
      }
      // The first two cells of a leg go on whatever the run beside them:
      // its test is left unasked there.
      if (c < 2 || !clear_run(road, w, h, p, to, tx, ty)) {
        // The cell lies on the map here.
        const std::uint8_t cl = road[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
        if ((cl & (kRoadOpen | kRoadStreet)) != (kRoadOpen | kRoadStreet)) {
          blocked = true;
          break;
        }
        std::uint8_t corner = 0;
        if (hy < 0) corner = tx > 0 ? 18 : 19;
        else if (hy > 0) corner = tx > 0 ? 17 : 16;
        else if (hx < 0) corner = ty > 0 ? 16 : 19;
        else corner = ty > 0 ? 17 : 18;
        if ((cl & kRoadShape) == corner) {
          blocked = true;
          break;
        }
      } else {
        const bool level = hx != 0 ? px == to.x : py == to.y;
        if (!(pending && px - hx == cand_x && py - hy == cand_y && !level)) {
          const bool had = pending;
          const std::int32_t prev_x = cand_x, prev_y = cand_y;
          pending = true;
          cand_x = px;
          cand_y = py;
          const std::int32_t ahead = hx != 0 ? sign(to.x - px) : sign(to.y - py);
          const std::int32_t heading = hx != 0 ? hx : hy;
          if (ahead != 0 && ahead != heading) {
            turn = true;
            turn_x = had ? prev_x : px;
            turn_y = had ? prev_y : py;
            break;
          }
        }
      }
      px += hx;
      py += hy;
      ++c;
    }
    if (blocked && pending) {
      turn = true;
      turn_x = cand_x;
      turn_y = cand_y;
    }
    if (turn) {
      append_turn(0, turn_x, turn_y, from.sub_x, from.sub_y);
      lx = turn_x;
      ly = turn_y;
      hx = tx;
      hy = ty;
      if (hy != 0) {
        tx = sign(to.x - lx);
        ty = 0;
      } else {
        tx = 0;
        ty = sign(to.y - ly);
      }
      reversals = (tx != 0 || ty != 0) ? 1 : 0;
      leg_start_count = 0;
      if (skip_repeated_legs) skip_repeated_rounds(hx, hy, lx, ly, total, out, starts);
      continue;
    }
    // Blocked without a candidate: walk the leg again wishing another way.
    const std::int32_t was_tx = tx, was_ty = ty;
    if (tx == 0 && ty == 0) {
      if (hy < 0) tx = 1;
      else if (hy > 0) tx = -1;
      else ty = divide->side_of(px, py);
    } else if (reversals < 2) {
      tx = -tx;
      ty = -ty;
      ++reversals;
    }
    if (skip_repeated_legs && tx == was_tx && ty == was_ty) {
      // No other way to wish for: the leg starts as it did, so every walk
      // of it again ends blocked where this one did, adding no waypoint,
      // until the cap. Answer as the last of those walks would.
      follower_steps = kMaxFollowCells;
      return false;
    }
  }
}

bool TrafficRoute::expand(const RoadPoint& from, RoadPoint& to, std::uint8_t tag, std::int32_t dx, std::int32_t dy,
                          std::vector<Waypoint>& out) {
  if (from.x == to.x && from.y == to.y && from.sub_x == to.sub_x && from.sub_y == to.sub_y) {
    mode = 1;
    return true;
  }
  const int sf = divide->side_of(from.x, from.y), st = divide->side_of(to.x, to.y);
  if (sf != 0 && st != 0 && sf != st) {
    if (!pick_crossing(from, to, crossing)) {
      mode = 3;
      return false;
    }
    mode = 2;
    RoadPoint x_point = crossing;
    search(from, x_point, dx, dy, out);
    search(x_point, to, dx, dy, out);
  } else {
    const std::int32_t b = divide->layout_a, e = divide->layout_b;
    if ((b - 5 < to.y && to.y < e + 5) || (b - 5 < from.y && from.y < e + 5)) {
      mode = 4;
      search(from, to, dx, dy, out);
    } else {
      mode = 5;
      follow_roads(from, to, tag, dx, dy, out);
    }
  }
  if (!out.empty()) {
    Waypoint& last = out.back();
    const Cell* c = cell(last.x, last.y);
    const std::uint8_t shape = c != nullptr ? c->shape : 255;
    if (!lane_sub(shape, last.sub_x, last.sub_y) && shape != 54) {
      if (last.dx != 0) last.sub_x = last.dx < 1 ? 72 : 24;
      else last.sub_y = last.dy < 1 ? 72 : 24;
    }
    to.x = last.x;
    to.y = last.y;
    to.sub_x = last.sub_x;
    to.sub_y = last.sub_y;
  }
  return true;
}

void TrafficRoute::straight_path(std::int32_t x, std::int32_t y, const std::vector<Waypoint>& waypoints,
                                 std::vector<std::uint32_t>& cells) {
  auto put = [&] { cells.push_back(static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint16_t>(x)); };
  cells.clear();
  put();
  for (const Waypoint& wp : waypoints) {
    auto walk_x = [&] {
      while (x != wp.x) {
        x += wp.x > x ? 1 : -1;
        put();
      }
    };
    auto walk_y = [&] {
      while (y != wp.y) {
        y += wp.y > y ? 1 : -1;
        put();
      }
    };
    if (wp.dy == 0 || wp.dx != 0) {
      walk_x();
      walk_y();
    } else {
      walk_y();
      walk_x();
    }
  }
}

void TrafficRoute::pick_kerb_spot(const CellMap& map, RoadPoint& kerb, IRng& rng) {
  kerb.sub_x = (rng.next() & 1) != 0 ? 24 : 72;
  kerb.sub_y = (rng.next() & 1) != 0 ? 24 : 72;
  const std::int32_t w = static_cast<std::int32_t>(map.width_cells()), h = static_cast<std::int32_t>(map.height_cells());
  const Cell* k = map_cell(map, kerb.x, kerb.y);
  if (k != nullptr && k->kind == 0 && k->shape == 20) {
    static constexpr std::int32_t kDx[4] = {1, 0, -1, 0};
    static constexpr std::int32_t kDy[4] = {0, 1, 0, -1};
    std::uint32_t s = rng.next() & 3;
    const std::uint32_t t = rng.next();
    for (int i = 0; i < 4; ++i) {
      const std::int32_t nx = kerb.x + kDx[s], ny = kerb.y + kDy[s];
      const Cell* n = (nx >= 5 && ny >= 5 && nx <= w - 6 && ny <= h - 6) ? map_cell(map, nx, ny) : nullptr;
      if (n != nullptr && n->kind == 0 && (n->road_flags & 2) != 0 && one_way_shape(n->shape)) {
        kerb.x = nx;
        kerb.y = ny;
        break;
      }
      s = (t & 1) != 0 ? (s + 1) & 3 : (s + 3) & 3;
    }
  }
  const Cell* c = map_cell(map, kerb.x, kerb.y);
  if (c != nullptr) lane_sub(c->shape, kerb.sub_x, kerb.sub_y);
}

void TrafficRoute::road_direction(const Cell* c, std::int32_t facing, RoadPoint& point, std::int32_t& dx,
                                  std::int32_t& dy) {
  dx = dy = 0;
  switch (c != nullptr ? c->shape : 255) {
    case 0: case 8: dy = 1; point.sub_x = 72; return;
    case 1: case 9: dy = -1; point.sub_x = 24; return;
    case 2: case 10: dx = -1; point.sub_y = 72; return;
    case 3: case 11: dx = 1; point.sub_y = 24; return;
    default: break;
  }
  auto snap = [](std::uint8_t& v) { v = v < 48 ? 24 : 72; };
  switch (facing) {
    case 0: dy = -1; snap(point.sub_x); break;
    case 4: dx = 1; snap(point.sub_y); break;
    case 8: dy = 1; snap(point.sub_x); break;
    case 12: dx = -1; snap(point.sub_y); break;
    default: snap(point.sub_x); snap(point.sub_y); break;
  }
}

void TrafficRoute::turn_direction(std::int32_t facing, const Cell* c, IRng& rng, std::int32_t& dx, std::int32_t& dy) {
  dx = dy = 0;
  switch (facing) {
    case 0: dy = -1; return;
    case 4: dx = 1; return;
    case 8: dy = 1; return;
    case 12: dx = -1; return;
    default: break;
  }
  switch (c != nullptr ? c->shape : 255) {
    case 0: case 8: dy = 1; return;
    case 1: case 9: dy = -1; return;
    case 2: case 10: dx = 1; return;
    case 3: case 11: dx = -1; return;
    default: break;
  }
  const bool x_axis = (rng.next() & 1) != 0;
  const std::int32_t s = (rng.next() & 1) != 0 ? 1 : -1;
  (x_axis ? dx : dy) = s;
}

bool TrafficRoute::snap_to_road(const CellMap& map, RoadPoint& point, IRng& rng) {
  std::int32_t x = point.x, y = point.y;
  const Cell* c = map_cell(map, x, y);
  if (c == nullptr || c->kind < 1 || c->kind > 10) return false;
  if (x % 5 == 2 && y % 5 == 2 && !road_rules::centre_redirect(map, x, y, c)) return false;
  const std::array<std::uint8_t, 4> doors = road_rules::door_sides(c->location);
  std::uint32_t side = rng.next() & 3;
  for (int k = 0; k < 4; ++k, side = (side + 1) & 3) {
    if (doors[side] == PavementSystem::kNoDoor) continue;
    const std::int32_t nx = x + road_rules::kSideDx[side], ny = y + road_rules::kSideDy[side];
    const Cell* n = map_cell(map, nx, ny);
    if (n == nullptr || n->kind != 0 || (n->road_flags & 2) == 0 || !(n->shape <= 32 || n->shape == 41)) continue;
    road_rules::beside_door(static_cast<int>(side), nx, ny, rng.next() % 12, doors[side], point);
    return true;
  }
  return false;
}

namespace road_rules {

bool centre_redirect(const CellMap& map, std::int32_t& x, std::int32_t& y, const Cell*& c) {
  const Cell* s = site_cell(map, c);
  if (s == nullptr) return false;
  if (s->kind == 2) {
    if (c->has_premises == 0 || c->premises.link_x == 0xFFFF) return false;
    x = c->premises.link_x;
    y = c->premises.link_y;
  } else {
    x -= 1;
  }
  c = map_cell(map, x, y);
  return c != nullptr;
}

std::array<std::uint8_t, 4> door_sides(std::uint32_t graphic_id) { return graphic_door_sides(graphic_id); }

void beside_door(int side, std::int32_t road_x, std::int32_t road_y, std::uint32_t r, std::uint8_t door,
                 RoadPoint& point) {
  // A road west or north of the building: the point lies by its far edge.
  const std::uint8_t across = static_cast<std::uint8_t>(side == 0 || side == 2 ? 92 - r : 4 + r);
  point.x = road_x;
  point.y = road_y;
  if (side == 0 || side == 3) {
    point.sub_x = across;
    point.sub_y = door;
  } else {
    point.sub_y = across;
    point.sub_x = door;
  }
}

}  // namespace road_rules

std::string road_row_drift(const CellMap& m) {
  const RoadRow& r = road_row;
  // A row made for another map, or one the next plan makes afresh, stands
  // for nothing now.
  if (!r.source.can_follow(m)) return {};
  // Nor does an unkeyed row with changes logged since it was made: it is
  // made afresh before it is read.
  if (!r.keyed && !r.source.current(m)) return {};
  const std::size_t n = static_cast<std::size_t>(r.source.w) * static_cast<std::size_t>(r.source.h);
  if (r.bytes.size() != n) return "road row sized for another map";
  // Cells logged since the row last took the log may differ: the next plan
  // takes them.
  std::vector<std::uint8_t> pending(n, 0);
  r.source.for_each_logged(m, [&](std::size_t slot, std::uint32_t, const Cell&) { pending[slot] = 1; });
  const CellLookup lookup(m);
  for (std::size_t slot = 0; slot < n; ++slot) {
    if (pending[slot] != 0) continue;
    const std::uint8_t now = road_byte(lookup.at_slot(slot));
    if (r.bytes[slot] == now) continue;
    char line[192];
    std::snprintf(line, sizeof line,
                  "road row drift at cell (%zu, %zu): kept 0x%02x, the map gives 0x%02x (a cell writer did not log "
                  "its change)",
                  slot % r.source.w, slot / r.source.w, static_cast<unsigned>(r.bytes[slot]), static_cast<unsigned>(now));
    return line;
  }
  return {};
}

}  // namespace vyr::core
