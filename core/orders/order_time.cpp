/*
 * Prices orders in ticks and tests whether a group's orders fit into half a week. order_time_cost
 * prices a single order from a starting cell; order_time_plan checks money, weapons, bombs and
 * men, then hands the remaining orders to OrderScheduler, which lays them out on a grid of men by
 * time slots. Negative results are failure codes, and callers tell them from a load by the sign
 * alone. trim_order_area and grow_order_area change an order's marked area and rerun the plan or
 * the cost to see what still fits. Areas come as block grids or cell grids, with 5 by 5 cells to a
 * block.
 */
#include "core/orders/order_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "core/law/crime_type.h"
#include "core/world/cell_map.h"
#include "core/world/det_sort.h"
#include "core/world/entity.h"

namespace vyr::core {

namespace {

constexpr std::int32_t kDefaultBlocksW = 40;
constexpr std::int32_t kDefaultBlocksH = 32;

std::int32_t manhattan(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// A car overrides flag 0x10, which only halves the cost on foot from 48 to 24 per cell.
std::int32_t cell_cost(const Order& order, bool has_car) {
  if (has_car) return 16;
  return (order.flags & 0x10) != 0 ? 24 : 48;
}

// Each block step costs 120 with a car and 240 on foot, so dx = 2, dy = -1 gives 360 or 720. Flag
// 0x10 plays no part here, unlike in cell_cost.
std::int32_t block_travel(std::int32_t dx, std::int32_t dy, bool has_car) {
  const std::int32_t div = has_car ? 4 : 2;
  return std::abs(dx) * 480 / div + std::abs(dy) * 480 / div;
}

// The width alone tells the two grid types apart, so a grid built for another map size would be
// taken for a block grid.
bool is_cell_grid(const BitGrid& grid, const OrderTimeEnv& env) { return grid.width == env.cells_w(); }

// The area as a block grid: a cell grid gives each block holding a marked cell.
BitGrid area_blocks(const BitGrid& area, const OrderTimeEnv& env) {
  if (!is_cell_grid(area, env)) return area;
  BitGrid blocks;
  blocks.reset(static_cast<std::uint32_t>(env.blocks_w()), static_cast<std::uint32_t>(env.blocks_h()));
  // Cells of the same block set the same bit, so a block appears once however many of its cells
  // are marked: (7, 3) and (9, 4) both give block (1, 0).
  area.for_each_set([&](std::int32_t x, std::int32_t y) { blocks.set(x / 5, y / 5); });
  return blocks;
}

// Bits run row by row with the highest bit of each byte first: in a grid 10 wide, (3, 1) is bit
// 13, which is mask 0x04 in byte 1. Positions outside the grid are ignored, and the size test
// covers a byte vector shorter than the dimensions suggest.
void clear_bit(BitGrid& grid, std::int64_t x, std::int64_t y) {
  if (!grid.inside(x, y)) return;
  const std::size_t i = static_cast<std::size_t>(y) * grid.width + static_cast<std::size_t>(x);
  if (i / 8 < grid.bytes.size()) grid.bytes[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
}


std::int32_t marked_count(const BitGrid& grid) {
  std::int32_t n = 0;
  grid.for_each_set([&](std::int32_t, std::int32_t) { ++n; });
  return n;
}

// Null covers an unset target, a missing entity list and a failed lookup alike; callers then fall
// back on the target cell or the marked area.
const Entity* target_person(const Order& order, const OrderTimeEnv& env) {
  if (order.target_entity == 0 || env.entities == nullptr) return nullptr;
  return env.entities->find(order.target_entity);
}

// Looks at the eight cells around the block's centre cell, so the result lies between 0 and 8. The
// outer cells of the 5 by 5 block are not looked at.
std::int32_t building_cells_around_centre(const OrderTimeEnv& env, std::int32_t bx, std::int32_t by) {
  if (env.map == nullptr) return 0;
  std::int32_t n = 0;
  for (std::int32_t r = 1; r <= 3; ++r) {
    for (std::int32_t c = 1; c <= 3; ++c) {
      if (r == 2 && c == 2) continue;
      const std::int32_t x = bx * 5 + c;
      const std::int32_t y = by * 5 + r;
      const Cell* cell = env.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (cell == nullptr || cell->kind < 1 || cell->kind > 11) continue;
      // Cells sharing an anchor add at most one to the count, and only if the anchor itself is
      // among the eight.
      if (cell->has_anchor() && (cell->anchor_x != x || cell->anchor_y != y)) continue;
      ++n;
    }
  }
  return n;
}

// Tours the marked blocks from the block of (x, y); visit(bx, by) gives what
// each visited block adds.
template <class Visit>
std::int32_t block_tour(BitGrid blocks, std::int32_t x, std::int32_t y, bool has_car, Visit&& visit) {
  // The grid is taken by value because the tour erases blocks as it goes. On foot from block (0,
  // 0) with (1, 0) and (1, 2) marked and 600 per visit, the total is 240 + 600 + 480 + 600 = 1920.
  std::int32_t cx = x / 5;
  std::int32_t cy = y / 5;
  std::int64_t total = 0;
  // Counting the marked blocks first spares the last search, which would
  // sweep every ring out to the map's edges to find nothing.
  std::int64_t left = marked_count(blocks);
  for (; left > 0; --left) {
    std::int32_t nx = 0, ny = 0;
    if (!next_tour_block(blocks, cx, cy, nx, ny)) break;
    // next_tour_block tests its starting block first, so a visited block left marked would be
    // returned again at no distance.
    clear_bit(blocks, nx, ny);
    total += block_travel(nx - cx, ny - cy, has_car);
    total += visit(nx, ny);
    cx = nx;
    cy = ny;
  }
  // The sum is kept in 64 bits and capped here, so a huge tour stays a large positive cost and
  // cannot wrap into a negative failure code.
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, 0x7FFFFFFF));
}

// Kind 18's tour: each block holding marked cells adds (per + 260) per cell
// + 200; an empty area tours the target cell alone.
std::int32_t marked_cell_tour(const Order& order, std::int32_t x, std::int32_t y, bool has_car,
                              const OrderTimeEnv& env, std::int32_t per_cell) {
  // The cells are brought into one form first, so that the visit below can count them per block.
  // With neither an area nor a target cell the grid stays empty and the cost is 0.
  BitGrid cells;
  if (order.payload.any() && is_cell_grid(order.payload, env)) {
    cells = order.payload;
  } else if (order.payload.any()) {
    // A block area: each block counts as one marked cell at its centre.
    cells.reset(static_cast<std::uint32_t>(env.cells_w()), static_cast<std::uint32_t>(env.cells_h()));
    order.payload.for_each_set([&](std::int32_t bx, std::int32_t by) { cells.set(bx * 5 + 2, by * 5 + 2); });
  } else {
    cells.reset(static_cast<std::uint32_t>(env.cells_w()), static_cast<std::uint32_t>(env.cells_h()));
    if (order.has_target_cell()) cells.set(order.target_x, order.target_y);
  }
  const BitGrid blocks = area_blocks(cells, env);
  return block_tour(blocks, x, y, has_car, [&](std::int32_t bx, std::int32_t by) -> std::int64_t {
    std::int64_t count = 0;
    for (std::int32_t r = 0; r < 5; ++r) {
      for (std::int32_t c = 0; c < 5; ++c) count += cells.test(bx * 5 + c, by * 5 + r) ? 1 : 0;
    }
    // per_cell already holds the base duration plus the 260 or 240 that the caller added. With
    // per_cell = 300, a block with 3 marked cells adds 1100.
    return per_cell * count + 200;
  });
}

// Without a target cell there is no travel and the base stands alone. A target 3 cells across and
// 4 down adds 7 * 48 = 336 on foot without flag 0x10.
std::int32_t target_cell_cost(const Order& order, std::int32_t x, std::int32_t y, bool has_car, std::int32_t b) {
  if (!order.has_target_cell()) return b;
  return b + manhattan(x, y, order.target_x, order.target_y) * cell_cost(order, has_car);
}

// The centroid of the marked cells, rounded down; false without any.
bool centroid(const BitGrid& grid, std::int32_t& out_x, std::int32_t& out_y) {
  std::int64_t sx = 0, sy = 0, n = 0;
  grid.for_each_set([&](std::int32_t x, std::int32_t y) {
    sx += x;
    sy += y;
    ++n;
  });
  if (n == 0) return false;
  out_x = static_cast<std::int32_t>(sx / n);
  out_y = static_cast<std::int32_t>(sy / n);
  return true;
}

}  // namespace

std::int32_t OrderTimeEnv::blocks_w() const {
  return map != nullptr ? static_cast<std::int32_t>(map->blocks_w) : kDefaultBlocksW;
}
std::int32_t OrderTimeEnv::blocks_h() const {
  return map != nullptr ? static_cast<std::int32_t>(map->blocks_h) : kDefaultBlocksH;
}

// An unknown kind or a missing table gives 0 rather than a failure, so such an order is priced by
// its travel and fixed amounts alone.
std::int32_t OrderTimeEnv::base_duration(int kind) const {
  if (crime_types == nullptr || kind < 0 || static_cast<std::size_t>(kind) >= crime_types->size()) return 0;
  return (*crime_types)[static_cast<std::size_t>(kind)].values[0];
}

// A cell is 96 units wide and the result is the straight-line distance rounded down, whereas
// travel costs use the sum of both axes. Points 3 cells across and 4 down from each other are 480
// apart.
std::int32_t point_distance(const TargetPoint& a, const TargetPoint& b) {
  const double dx = (static_cast<double>(a.x) * 96 + a.sub_x) - (static_cast<double>(b.x) * 96 + b.sub_x);
  const double dy = (static_cast<double>(a.y) * 96 + a.sub_y) - (static_cast<double>(b.y) * 96 + b.sub_y);
  return static_cast<std::int32_t>(std::floor(std::sqrt(dx * dx + dy * dy)));
}

// Searches square rings outward, and the order of the tests decides between blocks on the same
// ring. A diagonal block on ring 1 therefore wins over a straight one on ring 2, though both are
// two block steps away. Changing the order of tests changes tours and their costs.
bool next_tour_block(const BitGrid& blocks, std::int32_t x, std::int32_t y, std::int32_t& out_x,
                     std::int32_t& out_y) {
  auto hit = [&](std::int32_t tx, std::int32_t ty) {
    if (!blocks.test(tx, ty)) return false;
    out_x = tx;
    out_y = ty;
    return true;
  };
  if (hit(x, y)) return true;
  const std::int32_t w = blocks.width;
  const std::int32_t h = blocks.height;
  for (std::int32_t r = 1;; ++r) {
    // Gives up only once all four sides of the ring lie beyond the grid; from (0, 0) in a 40 by 32
    // grid that is at r = 40. Until then positions outside the grid are tested too, so test must
    // answer false for them.
    if (x - r < 0 && x + r > w - 1 && y + r > h - 1 && y - r < 0) return false;
    if (hit(x, y + r) || hit(x, y - r) || hit(x + r, y)) return true;
    for (std::int32_t j = 1; j < r; ++j) {
      // The shifted y - j + 1 brings the straight left block (x - r, y) into the first round,
      // since the line above tests only three directions.
      if (hit(x - r, y - j + 1) || hit(x + j, y + r) || hit(x + j, y - r) || hit(x - j, y + r) ||
          hit(x - j, y - r) || hit(x + r, y + j) || hit(x + r, y - j) || hit(x - r, y + j)) {
        return true;
      }
    }
    // The one block of the left column the rounds above leave out: (x - 1, y)
    // on the first ring, (x - r, y - r + 1) on the later ones.
    if (hit(x - r, y - r + 1)) return true;
    if (hit(x + r, y + r) || hit(x + r, y - r) || hit(x - r, y + r) || hit(x - r, y - r)) return true;
  }
}

// The result is in ticks from the cell (x, y), or -1 when a kind 0 target is too far away.
std::int32_t order_time_cost(const Order& order, std::int32_t x, std::int32_t y, bool has_car,
                             const OrderTimeEnv& env) {
  const std::int32_t b = env.base_duration(order.kind);
  const std::int32_t cc = cell_cost(order, has_car);
  switch (order.kind) {
    case 0: {
      if (!order.has_target_cell()) return kHalfWeekTicks;
      const std::int64_t t = static_cast<std::int64_t>(manhattan(x, y, order.target_x, order.target_y)) * cc;
      // The order takes up the whole half week however near the target is. order_time_plan relies
      // on this exact value to set the men aside instead of scheduling them.
      return t <= kHalfWeekTicks ? kHalfWeekTicks : -1;
    }
    case 7:
      return block_tour(area_blocks(order.payload, env), x, y, has_car,
                        [&](std::int32_t, std::int32_t) -> std::int64_t { return b + 400; });
    case 12:
      return block_tour(area_blocks(order.payload, env), x, y, has_car, [&](std::int32_t bx, std::int32_t by) {
        // The base is paid per counted cell, so a block with all eight costs 8 * (b + 200) + 200,
        // while one with none still costs 200 plus the way there.
        return static_cast<std::int64_t>(b + 200) * building_cells_around_centre(env, bx, by) + 200;
      });
    case 18:
      return marked_cell_tour(order, x, y, has_car, env, b + 260);
    case 15:
    case 19: {
      // A person found comes first, then a tagged target, and the marked area is used only when
      // both are missing.
      if (const Entity* p = target_person(order, env)) return b + manhattan(x, y, p->x, p->y) * cc;
      if (order.target_tag != 0) return target_cell_cost(order, x, y, has_car, b);
      return marked_cell_tour(order, x, y, has_car, env, b + 240);
    }
    case 17: {
      if (const Entity* p = target_person(order, env)) return b + manhattan(x, y, p->x, p->y) * cc;
      return target_cell_cost(order, x, y, has_car, b);
    }
    case 8:
    case 10:
    case 21:
    case 25:
    case 27:
    case 28:
    case 31:
      return target_cell_cost(order, x, y, has_car, b);
    // The remaining kinds cost their base duration without any travel.
    default:
      return b;
  }
}

// Moves the point to the first walkable cell found in growing rings, starting with the point's own
// cell. The sub-cell position is kept, and on false the point is unchanged.
bool snap_to_walkable(TargetPoint& point, const OrderTimeEnv& env) {
  if (!env.walkable) return false;
  const std::int32_t x = point.x;
  const std::int32_t y = point.y;
  const std::int32_t w = env.cells_w();
  const std::int32_t h = env.cells_h();
  auto hit = [&](std::int32_t tx, std::int32_t ty) {
    if (!env.walkable(tx, ty)) return false;
    point.x = tx;
    point.y = ty;
    return true;
  };
  for (std::int32_t r = 0;; ++r) {
    if (x - r < 0 && x + r > w - 1 && y + r > h - 1 && y - r < 0) return false;
    // Rings reach past the map's edges before the search ends, so env.walkable is also asked about
    // cells outside the map.
    if (hit(x, y + r) || hit(x, y - r) || hit(x + r, y) || hit(x - r, y)) return true;
    for (std::int32_t j = 1; j < r; ++j) {
      if (hit(x + j, y + r) || hit(x + j, y - r) || hit(x - j, y + r) || hit(x - j, y - r) || hit(x + r, y + j) ||
          hit(x + r, y - j) || hit(x - r, y + j) || hit(x - r, y - j)) {
        return true;
      }
    }
    if (hit(x + r, y + r) || hit(x + r, y - r) || hit(x - r, y + r) || hit(x - r, y - r)) return true;
  }
}

// An x of -1 means that the order has no place; callers then use a distance of 0 and leave the men
// where they are.
TargetPoint order_target_point(const Order& order, const OrderTimeEnv& env) {
  TargetPoint p;
  const int k = order.kind;
  const Entity* person = target_person(order, env);
  auto snapped = [&](bool found, std::int32_t x, std::int32_t y) {
    TargetPoint t;
    if (!found) return t;
    t.x = x;
    t.y = y;
    // The result is ignored on purpose of keeping a point: if no walkable cell turns up, the
    // centroid itself is used.
    snap_to_walkable(t, env);
    return t;
  };
  if (k == 7 || k == 12 || k == 14 || k == 23) {
    std::int32_t bx = 0, by = 0;
    const bool found = centroid(area_blocks(order.payload, env), bx, by);
    // The block centroid becomes the centre cell of that block, so block 3 gives cell 17.
    return snapped(found, bx * 5 + 2, by * 5 + 2);
  }
  if (k == 18 || ((k == 15 || k == 19) && person == nullptr)) {
    BitGrid cells;
    if (order.payload.any() && is_cell_grid(order.payload, env)) {
      cells = order.payload;
    } else {
      cells.reset(static_cast<std::uint32_t>(env.cells_w()), static_cast<std::uint32_t>(env.cells_h()));
      if (order.has_target_cell()) cells.set(order.target_x, order.target_y);
    }
    std::int32_t cx = 0, cy = 0;
    const bool found = centroid(cells, cx, cy);
    return snapped(found, cx, cy);
  }
  if ((k == 15 || k == 19 || k == 20 || k == 24 || k == 26) && person != nullptr) {
    return TargetPoint{person->x, person->y, person->sub_x, person->sub_y};
  }
  // Kinds 20, 24 and 26 get here only when their person was not found; like the other kinds
  // listed, they have no place.
  if (k == 20 || k == 24 || k == 26 || k == 3 || k == 4 || k == 5 || k == 10 || k == 11 || k == 22 || k == 29 ||
      k == 30 || k > 31) {
    return p;
  }
  // 0xFFFF marks an unset coordinate and is turned into the -1 that callers test for.
  p.x = order.target_x == 0xFFFF ? -1 : order.target_x;
  p.y = order.target_y == 0xFFFF ? -1 : order.target_y;
  p.sub_x = order.target_sub_x;
  p.sub_y = order.target_sub_y;
  return p;
}

std::int32_t order_target_distance(const Order& order, std::int32_t x, std::int32_t y, const OrderTimeEnv& env) {
  const TargetPoint t = order_target_point(order, env);
  if (t.x == -1) return 0;
  // Sub-position 48 is the middle of a 96-unit cell, so the distance runs from the centre of (x,
  // y).
  return point_distance(TargetPoint{x, y, 48, 48}, t);
}

OrderScheduler::OrderScheduler(OrderTimeGroup& g, const OrderTimeEnv& e, std::int32_t free_men,
                               std::vector<Placement>* list)
    : group(g), env(e), n(free_men), placements(list) {
  current = TargetPoint{g.head_x, g.head_y, g.head_sub_x, g.head_sub_y};
  // One row per free man and one column per time slot; a null cell is free time. A negative count
  // gives no rows.
  grid.assign(static_cast<std::size_t>(std::max(n, 0)), std::vector<const PlanEntry*>(kSlotCount, nullptr));
  positions.assign(static_cast<std::size_t>(std::max(n, 0)), TargetPoint{});
  // The grid stores pointers into placed_, so it must never reallocate while the schedule is in
  // use. Each order is kept there at most once, which makes the number of orders enough room.
  placed_.reserve(g.orders.size());
}

std::int32_t OrderScheduler::occupied() const {
  std::int32_t c = 0;
  for (const auto& row : grid) {
    for (const PlanEntry* e : row) c += e != nullptr ? 1 : 0;
  }
  return c;
}

// Takes the farthest from the target among the first c men, the earlier one on a tie. The c >= n
// test comes first, which keeps the index in range and also covers an empty positions list.
TargetPoint OrderScheduler::start_point(const PlanEntry& entry) const {
  const std::int32_t c = entry.order->men;
  if (entry.target.x == -1 || c >= n) return current;
  if (c == 0) return positions[0];
  std::size_t best = 0;
  std::int32_t best_d = -1;
  for (std::int32_t j = 0; j < c; ++j) {
    const std::int32_t d = point_distance(positions[static_cast<std::size_t>(j)], entry.target);
    if (d > best_d) {
      best_d = d;
      best = static_cast<std::size_t>(j);
    }
  }
  return positions[best];
}

// Fills the grid slot by slot and, within a slot, man by man. Returns 0 when the bucket is used
// up, -1 when an order cannot be fitted and -2 when orders remain after the last slot. Cells
// filled by earlier buckets stay taken.
std::int32_t OrderScheduler::place_bucket(std::vector<PlanEntry>& bucket) {
  det_sort(bucket, [](const PlanEntry& p, const PlanEntry& e) { return e.index > p.index ? 1 : (e.index < p.index ? -1 : 0); },
           env.rng);
  for (std::int32_t t = 0; t < kSlotCount && !bucket.empty(); ++t) {
    for (std::int32_t m = 0; m < n && !bucket.empty(); ++m) {
      if (grid[static_cast<std::size_t>(m)][static_cast<std::size_t>(t)] != nullptr) continue;
      const std::int32_t k = n - m;
      remaining = k;
      for (std::int32_t j = 0; j < k; ++j) {
        TargetPoint pos = current;
        // From slot 2 on, a man starts from the target of his order in the slot before; with no
        // such order or place, and in slots 0 and 1, he starts from current.
        if (t >= 2) {
          const PlanEntry* prev = grid[static_cast<std::size_t>(m + j)][static_cast<std::size_t>(t - 1)];
          if (prev != nullptr && prev->target.x != -1) pos = prev->target;
        }
        positions[static_cast<std::size_t>(j)] = pos;
      }
      for (PlanEntry& e : bucket) {
        // current is a member and keeps the last entry's start after the loop, so the bucket's
        // order also affects the costs worked out for later cells.
        current = start_point(e);
        e.distance = e.target.x == -1 ? 0 : point_distance(current, e.target);
        // Lengths are whole slots and at least one for any cost from 0 up; a cost of exactly
        // kSlotTicks takes 2.
        e.length = order_time_cost(*e.order, current.x, current.y, group.has_car, env) / kSlotTicks + 1;
      }
      det_sort(
          bucket,
          [k](const PlanEntry& p, const PlanEntry& e) {
            // Sorts first by whether the order fits into the k rows left, then by men, length and
            // distance. Distance compares the opposite way round from men and length.
            const bool pf = p.order->men <= k;
            const bool ef = e.order->men <= k;
            if (pf != ef) return ef ? 1 : -1;
            if (e.order->men != p.order->men) return e.order->men > p.order->men ? 1 : -1;
            if (e.length != p.length) return e.length > p.length ? 1 : -1;
            if (e.distance != p.distance) return e.distance < p.distance ? 1 : -1;
            return 0;
          },
          env.rng);
      bool placed = false;
      bool passed_over = false;
      for (std::size_t i = 0; i < bucket.size() && !placed; ++i) {
        const PlanEntry& e = bucket[i];
        const std::int32_t men = e.order->men;
        if (men > n - m) {
          // Needing more men than there are rows from m on is no final failure, as row 0 of a
          // later slot offers more. At row 0 it is, since no row offers more than n men.
          if (m > 0) passed_over = true;
          continue;
        }
        if (t + e.length > kSlotCount) return -1;
        placed_.push_back(e);
        // Points to the copy in placed_, because the bucket's own entries move when it is sorted
        // or erased from.
        const PlanEntry* stored = &placed_.back();
        // Only cell (m, t) is known to be free, so the old contents of the whole rectangle are
        // kept, in the same walking order, for the undo below.
        std::vector<const PlanEntry*> saved;
        for (std::int32_t a = m; a < m + men; ++a) {
          for (std::int32_t s = t; s < t + e.length; ++s) {
            auto& cell = grid[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)];
            saved.push_back(cell);
            cell = stored;
          }
        }
        // Looks ahead: each other order must still have a free starting cell with enough rows
        // below it and slots after it. Only the starting cell is tested for being free, and each
        // order is tested by itself, so this is a quick filter and no proof that all will fit.
        bool others_fit = true;
        for (std::size_t o = 0; o < bucket.size() && others_fit; ++o) {
          if (o == i) continue;
          const PlanEntry& other = bucket[o];
          bool room = false;
          for (std::int32_t a = 0; a < n && !room; ++a) {
            for (std::int32_t s = 0; s < kSlotCount && !room; ++s) {
              if (grid[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] != nullptr) continue;
              room = a + other.order->men <= n && (other.length < 1 || s + other.length <= kSlotCount);
            }
          }
          others_fit = room;
        }
        if (!others_fit) {
          std::size_t q = 0;
          for (std::int32_t a = m; a < m + men; ++a) {
            for (std::int32_t s = t; s < t + e.length; ++s) {
              grid[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] = saved[q++];
            }
          }
          // Comes after the grid is restored, so that no cell still points to the entry being
          // dropped.
          placed_.pop_back();
          continue;
        }
        if (placements != nullptr && static_cast<std::size_t>(e.index) < placements->size()) {
          (*placements)[static_cast<std::size_t>(e.index)] = Placement{m, t};
        }
        // Worked out before the erase, because e refers to the bucket element that the erase
        // removes.
        const std::int32_t last = m + men - 1;
        bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
        placed = true;
        // Skips the rows just filled: two men placed at m = 1 give last = 2, and the loop goes on
        // with row 3.
        m = std::max(m, last);
      }
      if (!placed && !passed_over) return -1;
    }
  }
  return bucket.empty() ? 0 : -2;
}

// Returns the group's load on the scale of kHalfWeekTicks, or a negative code: -1 time, -2 men, -4
// a person who is no member, -6 bombs, -7 money, -12 weapons. The first failure met ends the plan.
// Orders that never enter the grid keep the placement (-1, -1).
std::int32_t order_time_plan(OrderTimeGroup& g, const OrderTimeEnv& env, std::vector<Placement>* placements) {
  if (placements != nullptr) placements->assign(g.orders.size(), Placement{-1, -1});
  std::int32_t bombs_used = 0;
  // Each exit after this point goes through finish, so g.bombs_used is updated on failures too.
  auto finish = [&](std::int32_t result) {
    g.bombs_used = bombs_used;
    return result;
  };
  std::vector<PlanEntry> entries;
  entries.reserve(g.orders.size());
  for (std::size_t i = 0; i < g.orders.size(); ++i) {
    if (g.orders[i] == nullptr) continue;
    PlanEntry e;
    e.order = g.orders[i];
    // The index is the position in g.orders, counted over null entries, so that it still matches
    // order_persons and placements.
    e.index = static_cast<std::int32_t>(i);
    e.target = order_target_point(*e.order, env);
    entries.push_back(e);
  }
  det_sort(entries, [](const PlanEntry& p, const PlanEntry& e) { return e.index > p.index ? 1 : (e.index < p.index ? -1 : 0); },
           env.rng);

  std::int64_t committed = g.committed_money;
  std::int32_t whole_men = 0;
  std::vector<std::uint32_t> member_order;  // members in order of first appearance
  std::map<std::uint32_t, std::vector<PlanEntry>> member_lists;
  std::vector<PlanEntry> buckets[4];
  for (const PlanEntry& e : entries) {
    const Order& o = *e.order;
    if (o.men == 0) return finish(-2);
    if (o.kind == 6 || o.kind == 8 || o.kind == 9 || o.kind == 17) {
      // Amounts add up on top of the money already committed, whereas the weapons test below
      // compares each order by itself.
      committed += o.amount;
      if (committed > g.cash) return finish(-7);
    }
    if ((o.kind == 23 || o.kind == 26) && !g.computer && g.weapons < o.men) return finish(-12);
    if (o.kind == 25) {
      if (bombs_used + 1 > g.bombs_held) return finish(-6);
      ++bombs_used;
    }
    // Kind 5 takes neither men nor time, but has passed the checks above.
    if (o.kind == 5) continue;
    const std::uint32_t person =
        static_cast<std::size_t>(e.index) < g.order_persons.size() ? g.order_persons[static_cast<std::size_t>(e.index)] : 0;
    // Orders tied to a person are kept out of the grid; that person's time is summed up separately
    // below.
    if (person != 0) {
      if (member_lists.find(person) == member_lists.end()) member_order.push_back(person);
      member_lists[person].push_back(e);
      continue;
    }
    const std::int32_t cost = order_time_cost(o, g.head_x, g.head_y, g.has_car, env);
    if (cost < 0) return finish(cost);
    if (cost > kHalfWeekTicks) return finish(-1);
    // These men are busy for the whole half week, so they are taken off the free men instead of
    // filling grid rows.
    if (cost == kHalfWeekTicks) {
      whole_men += o.men;
      continue;
    }
    // Orders with flag 0x4 go into buckets 0 and 1, which are placed first; flag 0x100 puts an
    // order into the later one of its pair. Flags 0x104 give bucket 1, and no flags give bucket 2.
    const int bucket = 2 * ((o.flags & 0x4) == 0 ? 1 : 0) + ((o.flags & 0x100) != 0 ? 1 : 0);
    buckets[bucket].push_back(e);
  }

  std::int32_t members_men = 0;
  for (const auto& [member, list] : member_lists) {  // ascending ids
    if (std::find(g.members.begin(), g.members.end(), member) == g.members.end()) return finish(-4);
    std::int32_t men = 0;
    // One person's orders run one after another, so they need the largest number of men among
    // them, not the sum.
    for (const PlanEntry& e : list) men = std::max<std::int32_t>(men, e.order->men);
    members_men += men;
  }
  // Runs after all persons have been checked, so -4 is reported before any time failure. Each
  // order is priced from the head's position, not from the order before it.
  for (const auto& [member, list] : member_lists) {
    std::int64_t sum = 0;
    for (const PlanEntry& e : list) {
      const std::int32_t cost = order_time_cost(*e.order, g.head_x, g.head_y, g.has_car, env);
      if (cost < 0) return finish(cost);
      sum += cost;
    }
    if (sum > kHalfWeekTicks) return finish(-1);
  }

  // The + 1 counts one man beyond member_count, as the load below does too. With 5 members, 1 man
  // on personal orders and 2 busy throughout, 3 rows remain. Zero rows are fine as long as the
  // buckets are empty.
  const std::int32_t n = g.member_count - members_men - whole_men + 1;
  if (n < 0) return finish(-2);
  OrderScheduler schedule(g, env, n, placements);
  for (auto& bucket : buckets) {
    const std::int32_t r = schedule.place_bucket(bucket);
    if (r < 0) return finish(r);
  }
  const std::int64_t w = static_cast<std::int64_t>(members_men + whole_men) * kSlotCount + schedule.occupied();
  // The share of used man-slots scaled to kHalfWeekTicks: a group with half of its slots taken
  // gets half of that value. The product is formed in 64 bits before dividing.
  const std::int64_t load = w * kHalfWeekTicks / (static_cast<std::int64_t>(g.member_count + 1) * kSlotCount);
  return finish(static_cast<std::int32_t>(load));
}

// Takes marks away one at a time from the side of the bounding box farthest from (x, y), until k
// are left.
void trim_grid_to_nearest(BitGrid& grid, std::int32_t k, std::int32_t x, std::int32_t y) {
  if (k <= 0) {
    std::fill(grid.bytes.begin(), grid.bytes.end(), 0);
    return;
  }
  const std::int32_t w = grid.width;
  const std::int32_t h = grid.height;
  std::int32_t count = marked_count(grid);
  std::int32_t idle = 0;
  // A pass without a removal moves one side of the box inward, so the bound is ample and serves to
  // end the loop in any case.
  const std::int32_t idle_bound = 4 * (w + h);
  bool box_valid = false;
  std::int32_t top = 0, bottom = 0, left = 0, right = 0;
  while (count > k && idle < idle_bound) {
    if (!box_valid) {
      top = h;
      bottom = -1;
      left = w;
      right = -1;
      for (std::int32_t r = 0; r < h; ++r) {
        for (std::int32_t c = 0; c < w; ++c) {
          if (!grid.test(c, r)) continue;
          top = std::min(top, r);
          bottom = std::max(bottom, r);
          left = std::min(left, c);
          right = std::max(right, c);
        }
      }
      // The box is measured once; afterwards it shrinks only when a side's line turns out empty,
      // which saves scanning the grid after each removal.
      box_valid = true;
    }
    if (top > bottom || left > right) break;
    const std::int32_t dt = std::abs(y - top);
    const std::int32_t db = std::abs(bottom - y);
    const std::int32_t dl = std::abs(x - left);
    const std::int32_t dr = std::abs(right - x);
    int choice = 0;  // 0 top, 1 bottom, 2 left, 3 right
    std::int32_t best = dt;
    // Left must beat both top and bottom, and right must beat the side chosen so far, so ties go
    // to the vertical sides. Distances of 3 top, 5 bottom, 4 left and 5 right choose the bottom.
    if (dl > std::max(dt, db)) {
      choice = 2;
      best = dl;
    } else if (db > dt) {
      choice = 1;
      best = db;
    }
    if (dr > best) choice = 3;
    bool removed = false;
    if (choice <= 1) {
      const std::int32_t r = choice == 0 ? top : bottom;
      for (std::int32_t c = left; c <= right && !removed; ++c) {
        if (grid.test(c, r)) {
          clear_bit(grid, c, r);
          removed = true;
        }
      }
      if (!removed) {
        if (choice == 0) ++top; else --bottom;
      }
    } else {
      const std::int32_t c = choice == 2 ? left : right;
      for (std::int32_t r = top; r <= bottom && !removed; ++r) {
        if (grid.test(c, r)) {
          clear_bit(grid, c, r);
          removed = true;
        }
      }
      if (!removed) {
        if (choice == 2) ++left; else --right;
      }
    }
    if (removed) {
      --count;
      idle = 0;
    } else {
      ++idle;
    }
  }
}

// Returns -10 with the area cut down once the plan works, -2 if no size works and -1 for kinds
// without a trimmable area. The order must be one of g.orders, because each attempt judges the
// plan of the whole group.
std::int32_t trim_order_area(OrderTimeGroup& g, Order& order, const OrderTimeEnv& env) {
  const int k = order.kind;
  if (k != 7 && k != 12 && k != 15 && k != 18 && k != 19) return -1;
  BitGrid original = order.payload;
  const bool cell_area = order.payload.any() && is_cell_grid(order.payload, env);
  if (!order.payload.any()) {
    original.reset(static_cast<std::uint32_t>(env.blocks_w()), static_cast<std::uint32_t>(env.blocks_h()));
    // An order without an area is treated as if the block of its target cell were marked.
    if (order.has_target_cell()) original.set(order.target_x / 5, order.target_y / 5);
  }
  const BitGrid blocks = area_blocks(original, env);
  const std::int32_t total = marked_count(blocks);
  const std::int32_t hx = g.head_x / 5;
  const std::int32_t hy = g.head_y / 5;
  // Each attempt starts again from the full block set, so sizes can be tried in any order. It
  // leaves the tried area in the order, even when the plan fails.
  auto attempt = [&](std::int32_t count) {
    BitGrid kept = blocks;
    trim_grid_to_nearest(kept, count, hx, hy);
    if (cell_area) {
      BitGrid cells = original;
      for (std::int32_t y = 0; y < cells.height; ++y) {
        for (std::int32_t x = 0; x < cells.width; ++x) {
          // A cell area keeps its exact cells inside the blocks that remain, instead of being
          // widened to whole blocks.
          if (cells.test(x, y) && !kept.test(x / 5, y / 5)) clear_bit(cells, x, y);
        }
      }
      order.payload = std::move(cells);
    } else {
      order.payload = std::move(kept);
    }
    return order_time_plan(g, env, nullptr) >= 0;
  };
  auto restore = [&]() {
    order.payload = original;
    return -2;
  };
  if (total <= 1) return attempt(1) ? -10 : restore();
  // hi is the largest count found to work and lo the smallest that failed, with the full area
  // taken as failing. With 8 blocks of which 3 fit, mid goes 4, 2, 3 and stops as it equals hi.
  std::int32_t hi = 0;
  std::int32_t lo = total;
  std::int32_t mid = total / 2;
  for (std::int32_t guard = 0; guard < 64 && mid != hi && mid != lo; ++guard) {
    if (attempt(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
    mid = (lo + hi) / 2;
  }
  if (mid == 0) return attempt(1) ? -10 : restore();
  // Tries mid again because the last attempt of the search may have been a failing one: if only 2
  // of 8 fit, the order still holds 3 blocks here. Going down also copes with a smaller area
  // failing where a larger one worked.
  for (std::int32_t c = mid; c >= 1; --c) {
    if (attempt(c)) return -10;
  }
  return restore();
}

// Adds the nearest candidate blocks one by one until the order would take more than half a week.
// Added blocks are removed from candidates, while the one that went over the limit stays there for
// the caller.
void grow_order_area(Order& order, BitGrid& candidates, std::int32_t x, std::int32_t y, const OrderTimeEnv& env) {
  const bool cell_area = order.payload.any() && is_cell_grid(order.payload, env);
  if (order.payload.empty()) {
    order.payload.reset(static_cast<std::uint32_t>(env.blocks_w()), static_cast<std::uint32_t>(env.blocks_h()));
  }
  // In a cell area a block stands for its 25 cells, in a block area for a single bit.
  auto mark = [&](std::int32_t bx, std::int32_t by, bool on) {
    for (std::int32_t r = 0; r < (cell_area ? 5 : 1); ++r) {
      for (std::int32_t c = 0; c < (cell_area ? 5 : 1); ++c) {
        const std::int32_t tx = cell_area ? bx * 5 + c : bx;
        const std::int32_t ty = cell_area ? by * 5 + r : by;
        if (on) {
          order.payload.set(tx, ty);
        } else {
          clear_bit(order.payload, tx, ty);
        }
      }
    }
  };
  std::int32_t cx = x / 5;
  std::int32_t cy = y / 5;
  const std::int64_t bound = static_cast<std::int64_t>(candidates.width) * candidates.height;
  for (std::int64_t step = 0; step < bound && candidates.any(); ++step) {
    std::int32_t bx = 0, by = 0;
    if (!next_tour_block(candidates, cx, cy, bx, by)) break;
    const bool was_marked = cell_area ? order.payload.test(bx * 5, by * 5) : order.payload.test(bx, by);
    mark(bx, by, true);
    // The whole tour is priced anew from (x, y), and always on foot. Blocks marked before the call
    // are not unmarked when the limit is passed.
    if (order_time_cost(order, x, y, false, env) > kHalfWeekTicks) {
      if (!was_marked) mark(bx, by, false);
      break;
    }
    clear_bit(candidates, bx, by);
    cx = bx;
    cy = by;
  }
  std::int32_t mx = 0, my = 0;
  if (centroid(area_blocks(order.payload, env), mx, my)) {
    // Moves the target to the centre of the area's middle block, so block centroid (3, 4) gives
    // cell (17, 22). This also happens when no block was added, provided the area has marks.
    order.target_x = static_cast<std::uint16_t>(5 * mx + 2);
    order.target_y = static_cast<std::uint16_t>(5 * my + 2);
  }
}

}  // namespace vyr::core
