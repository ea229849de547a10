// What a computer gang's street work is built from: the two point pickers
// that move a target onto a nearby usable cell, and the tours that take one
// man round many places within half a week.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/law/raid_squads.h"
#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/world/ring_search.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::uint16_t kTourFlags = 128;
// Added per place when no crime-type table prices the visits.
constexpr std::int32_t kUnpricedVisitTicks = 166;
constexpr std::int32_t kTourBudgetTicks = 11000;
constexpr int kDrawsPerRadius = 50;
constexpr int kRadiusStep = 5;
constexpr int kUnownedTries = 1000;

bool block_tour_kind(int kind) { return kind == 7 || kind == 12 || kind == 14; }
bool cell_tour_kind(int kind) { return kind == 15 || kind == 18 || kind == 19; }

std::int32_t marked_count(const BitGrid& grid) {
  std::int32_t n = 0;
  for (std::uint8_t b : grid.bytes) n += std::popcount(b);
  return n;
}

// The tour's time from the start, with the flat price of each place when
// the world has no crime-type table.
std::int32_t tour_time(const Order& order, std::int32_t x, std::int32_t y, const OrderTimeEnv& env) {
  std::int64_t t = order_time_cost(order, x, y, false, env);
  if (env.crime_types == nullptr) t += static_cast<std::int64_t>(kUnpricedVisitTicks) * marked_count(order.payload);
  return static_cast<std::int32_t>(std::min<std::int64_t>(t, INT32_MAX));
}

std::uint32_t pack_cell(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu);
}

}  // namespace

void World::ai_rival_map(std::size_t gang, std::size_t rival) {
  if (gang >= 4 || rival >= 4) return;
  RivalMap& rm = rival_map(gang, rival);
  rm.premises.clear();
  rm.owned_sites.clear();
  rm.known_men.clear();
  rm.protected_sites.clear();
  if (!map.has_value()) {
    rm.width = 0;
    rm.blocks.clear();
    return;
  }
  const CellMap& m = *map;
  const auto bw = static_cast<std::int32_t>(m.blocks_w);
  const auto bh = static_cast<std::int32_t>(m.blocks_h);
  rm.width = bw;
  rm.blocks.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
  const auto b = static_cast<std::int32_t>(rival);
  const std::uint8_t known_bit = static_cast<std::uint8_t>(1u << gang);
  std::vector<std::uint8_t> seen(rm.blocks.size(), 0);
  for (std::int32_t by = 0; by < bh; ++by) {
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      std::uint8_t& mark = seen[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)];
      for (std::int32_t oy = 1; oy <= 3; ++oy) {
        for (std::int32_t ox = 1; ox <= 3; ++ox) {
          const std::int32_t x = bx * 5 + ox;
          const std::int32_t y = by * 5 + oy;
          const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (c == nullptr || c->kind == 0 || c->kind > 10) continue;
          const Cell* judged = c->has_anchor() ? anchor_cell(m, c) : c;
          if (judged == nullptr) judged = c;
          if ((judged->known_mask & known_bit) == 0) continue;
          const bool own_anchor = judged == c;
          const bool site = judged->kind == 3 || judged->kind == 9;
          if (judged->has_premises != 0 && judged->premises.owner_gang == b) {
            mark = 1;
            if (own_anchor) rm.premises.push_back(pack_cell(x, y));
          } else if (judged->owner_gang == b) {
            mark = 1;
            if (own_anchor && site) rm.owned_sites.push_back(pack_cell(x, y));
          } else if (judged->protector_gang == rival) {
            mark = 1;
            if (own_anchor && site) rm.protected_sites.push_back(pack_cell(x, y));
          }
        }
      }
    }
  }
  // Every block marked before widening marks its eight neighbours.
  for (std::int32_t by = 0; by < bh; ++by) {
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      if (seen[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] == 0) continue;
      for (std::int32_t ny = std::max(0, by - 1); ny <= std::min(bh - 1, by + 1); ++ny) {
        for (std::int32_t nx = std::max(0, bx - 1); nx <= std::min(bw - 1, bx + 1); ++nx) {
          rm.blocks[static_cast<std::size_t>(ny) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(nx)] = 1;
        }
      }
    }
  }
  if (rival >= gangs.size() || gangs[rival].active == 0) return;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != b) continue;
    if (gang == rival || (e.known_by & known_bit) != 0) rm.known_men.push_back(static_cast<std::uint32_t>(i));
  }
}

bool World::ai_walkable_cell_near(std::int32_t& x, std::int32_t& y, std::int32_t radius) {
  if (!map.has_value() || rng == nullptr) return false;
  const CellMap& m = *map;
  const std::int32_t w = static_cast<std::int32_t>(m.width_cells());
  const std::int32_t h = static_cast<std::int32_t>(m.height_cells());
  if (w <= 0 || h <= 0) return false;
  // The draws grow wider until a radius covers the whole map; fifty misses
  // there mean the map has no cell to give.
  const std::int32_t cover = std::max(w, h);
  std::int32_t r = std::max<std::int32_t>(radius, 1);
  for (int draws = 0;; ++draws) {
    if (draws == kDrawsPerRadius) {
      if (r >= cover) return false;
      r += kRadiusStep;
      draws = 0;
    }
    const auto span = static_cast<std::uint32_t>(2 * r);
    const std::int32_t cx = std::clamp<std::int32_t>(x + static_cast<std::int32_t>(rng->next() % span) - r, 0, w - 1);
    const std::int32_t cy = std::clamp<std::int32_t>(y + static_cast<std::int32_t>(rng->next() % span) - r, 0, h - 1);
    const Cell* c = m.cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    if (c == nullptr || c->kind < 1 || c->kind > 10) continue;
    const Cell* site = anchor_cell(m, c);
    if (site == nullptr) site = c;
    if (site->damage_class() != 0 || site->is_sealed()) continue;
    if (!pavement.has_anchor(cx, cy, movement)) continue;
    if (c->is_building_part() && c->has_anchor()) {
      x = c->anchor_x;
      y = c->anchor_y;
    } else {
      x = cx;
      y = cy;
    }
    return true;
  }
}

void World::ai_unowned_cell_near(std::int32_t& x, std::int32_t& y) {
  if (!map.has_value()) return;
  for (int i = 1; i <= kUnownedTries; ++i) {
    std::int32_t px = x;
    std::int32_t py = y;
    if (!ai_walkable_cell_near(px, py, i / 5 + 1)) continue;
    const Cell* c = map->cell_at(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
    if (c == nullptr) continue;
    const Cell* site = anchor_cell(*map, c);
    if (site == nullptr) site = c;
    if (site->owner_gang >= 0) continue;
    if (holds_raidable_premises(*site) && site->premises.owner_gang >= 0 && site->premises.owner_gang <= 3) continue;
    x = px;
    y = py;
    return;
  }
}

Order World::ai_tour_order(BitGrid& cells, std::int32_t x, std::int32_t y, int kind) {
  Order order;
  order.kind = static_cast<std::uint8_t>(kind);
  order.flags = kTourFlags;
  OrderTimeEnv env;
  group_time_env(env, false);
  order.payload.reset(static_cast<std::uint32_t>(env.cells_w()), static_cast<std::uint32_t>(env.cells_h()));
  std::int32_t from_x = x;
  std::int32_t from_y = y;
  bool first = true;
  for (;;) {
    std::int32_t fx = -1;
    std::int32_t fy = -1;
    const bool found = ring_search_cells(from_x, from_y, cells.width, cells.height, [&](std::int32_t px, std::int32_t py) {
      if (!cells.test(px, py)) return false;
      fx = px;
      fy = py;
      return true;
    });
    if (!found || !order.payload.inside(fx, fy)) break;
    order.payload.set(fx, fy);
    if (tour_time(order, x, y, env) > kHalfWeekTicks) {
      order.payload.clear(fx, fy);
      break;
    }
    cells.clear(fx, fy);
    if (first) {
      order.target_x = static_cast<std::uint16_t>(fx);
      order.target_y = static_cast<std::uint16_t>(fy);
      first = false;
    }
    from_x = fx;
    from_y = fy;
  }
  return order;
}

std::int32_t World::tour_capacity(int kind) const {
  const bool blocks = block_tour_kind(kind);
  if (!blocks && !cell_tour_kind(kind)) return 1;
  OrderTimeEnv env;
  group_time_env(env, false);
  Order order;
  order.kind = static_cast<std::uint8_t>(kind);
  order.flags = kTourFlags;
  const std::int32_t w = blocks ? env.blocks_w() : env.cells_w();
  const std::int32_t h = blocks ? env.blocks_h() : env.cells_h();
  order.payload.reset(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  for (std::int32_t py = 0; py < h; ++py) {
    for (std::int32_t px = 0; px < w; ++px) order.payload.set(px, py);
  }
  const std::int64_t places = static_cast<std::int64_t>(w) * h;
  std::int64_t c = order_time_cost(order, env.cells_w() / 2, env.cells_h() / 2, false, env);
  if (!blocks && env.crime_types == nullptr) c += static_cast<std::int64_t>(kUnpricedVisitTicks) * places;
  if (c <= 0) return 1;
  return static_cast<std::int32_t>(places * kTourBudgetTicks / c);
}

}  // namespace vyr::core
