// What a computer gang's street work is built from: the two point pickers
// that move a target onto a nearby usable cell, and the tours that take one
// man round many places within half a week.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <cstdint>
#include <optional>

#include "core/ai/executor_base.h"
#include "core/law/raid_squads.h"
#include "core/law/crime_type.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/ai/gang_task.h"
#include "core/ai/task_executor.h"
#include "core/world/cell_ops.h"
#include "core/world/ring_search.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Added per place when no crime-type table prices the visits.
constexpr std::int32_t kUnpricedVisitTicks = 166;
// Budget that tour_capacity divides by the cost of a visit. The tours ai_tour_order builds are
// held to kHalfWeekTicks instead.
constexpr std::int32_t kTourBudgetTicks = 11000;
constexpr int kDrawsPerRadius = 50;
constexpr int kRadiusStep = 5;
constexpr int kUnownedTries = 1000;

// Kinds whose payload holds one bit per block. The kinds in cell_tour_kind hold one bit per cell,
// and tour_capacity sizes its trial grid by this split.
bool block_tour_kind(int kind) { return kind == 7 || kind == 12 || kind == 14; }
bool cell_tour_kind(int kind) { return kind == 15 || kind == 18 || kind == 19; }

// Counts the set bits, so it gives the number of marked places. A grid of 20 bytes is read as two
// whole words and then four single bytes.
std::int32_t marked_count(const BitGrid& grid) {
  // Eight bytes to a count: the grids are map-sized and counted per tour.
  std::int32_t n = 0;
  const std::size_t size = grid.bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    // The copy avoids reading a 64-bit word through a byte pointer that may not be aligned for it.
    // Byte order doesn't matter to a bit count.
    std::memcpy(&word, grid.bytes.data() + i, 8);
    n += std::popcount(word);
  }
  for (; i < size; ++i) n += std::popcount(grid.bytes[i]);
  return n;
}

// The tour's time from the start, with the flat price of each place when
// the world has no crime-type table.
std::int32_t tour_time(const Order& order, std::int32_t x, std::int32_t y, const OrderTimeEnv& env) {
  // Summed in 64 bits and capped at INT32_MAX on return, so a huge tour compares as too long
  // instead of wrapping to a small or negative time.
  std::int64_t t = order_time_cost(order, x, y, false, env);
  if (env.crime_types == nullptr) t += static_cast<std::int64_t>(kUnpricedVisitTicks) * marked_count(order.payload);
  return static_cast<std::int32_t>(std::min<std::int64_t>(t, INT32_MAX));
}

constexpr int kMaxTours = 10;

// Gangs outside 0 to 3 and blocks past the end of the table count as having no presence. Both
// tests must come before the lookup they guard.
bool presence_in_block(const CellMap& m, std::int32_t bx, std::int32_t by, std::size_t gang) {
  const std::size_t b = static_cast<std::size_t>(by) * m.blocks_w + static_cast<std::size_t>(bx);
  return gang < 4 && b < m.block_presence.size() && m.block_presence[b][gang] != 0;
}

// Row in the high 16 bits, column in the low 16: cell (3, 2) becomes 2 * 65536 + 3 = 131075. Both
// coordinates must fit in 16 bits to be read back.
std::uint32_t pack_cell(std::int32_t x, std::int32_t y) {
  return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu);
}

}  // namespace

// Rebuilds what one gang knows of a rival: the blocks where it has seen the rival's holdings,
// widened by one block, plus lists of places and men. ai_extort_territory and ai_explore read the
// block marks, so they see the state as of the last call here. Without a map everything is left
// empty.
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
  // One bit per gang: gang 2 tests bit value 4 in known_mask and known_by.
  const std::uint8_t known_bit = static_cast<std::uint8_t>(1u << gang);
  std::vector<std::uint8_t> seen(rm.blocks.size(), 0);
  for (std::int32_t by = 0; by < bh; ++by) {
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      std::uint8_t& mark = seen[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)];
      // Cells are visited by block, five cells to a side, taking only offsets 1 to 3 on each axis.
      // Block (2, 0) gives columns 11 to 13 and rows 1 to 3.
      for (std::int32_t oy = 1; oy <= 3; ++oy) {
        for (std::int32_t ox = 1; ox <= 3; ++ox) {
          const std::int32_t x = bx * 5 + ox;
          const std::int32_t y = by * 5 + oy;
          const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (c == nullptr || c->kind == 0 || c->kind > 10) continue;
          // A part of a larger building is judged by its anchor cell, which carries the knowledge
          // and ownership for the whole. If the anchor can't be found, the cell stands for itself.
          const Cell* judged = c->has_anchor() ? anchor_cell(m, c) : c;
          if (judged == nullptr) judged = c;
          if ((judged->known_mask & known_bit) == 0) continue;
          // Every known part marks its block, but only the anchor cell goes on a list. A building
          // of several cells is thus listed once, while it can mark more than one block.
          const bool own_anchor = judged == c;
          const bool site = ai_is_building_kind(*judged);
          // The first match wins: premises run by the rival, then ownership of the cell, then
          // protection. A place that is both owned and protected is therefore listed only as
          // owned.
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
      // Widening reads the untouched first marks and writes to the other grid. Done in one grid, a
      // fresh mark would be widened again further on in the scan. A lone mark at block (2, 2) ends
      // as the square from (1, 1) to (3, 3), and marks on the map's edge are clipped.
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
    // A gang asked about itself lists all its living men. For a rival, only the men this gang
    // knows are listed.
    if (gang == rival || (e.known_by & known_bit) != 0) rm.known_men.push_back(static_cast<std::uint32_t>(i));
  }
}

// Moves a point onto a random usable cell near it: a kind from 1 to 10, on a site neither damaged
// nor sealed, with a pavement anchor. The point changes only on success, so callers may ignore the
// result and keep their own coordinates.
bool World::ai_walkable_cell_near(std::int32_t& x, std::int32_t& y, std::int32_t radius) {
  if (!map.has_value() || rng == nullptr) return false;
  const CellMap& m = *map;
  const std::int32_t w = static_cast<std::int32_t>(m.width_cells());
  const std::int32_t h = static_cast<std::int32_t>(m.height_cells());
  if (w <= 0 || h <= 0) return false;
  // The draws grow wider until a radius covers the whole map; fifty misses
  // there mean the map has no cell to give.
  const std::int32_t cover = std::max(w, h);
  // A radius below 1 would make the span zero and the remainder undefined. From radius 1 on a map
  // 100 cells wide and high, the search goes 1, 6, 11 up to 101, so it gives up after 21 radii of
  // 50 draws, 1050 in all.
  std::int32_t r = std::max<std::int32_t>(radius, 1);
  for (int draws = 0;; ++draws) {
    if (draws == kDrawsPerRadius) {
      if (r >= cover) return false;
      r += kRadiusStep;
      draws = 0;
    }
    const auto span = static_cast<std::uint32_t>(2 * r);
    // Offsets run from -r to r - 1, and a draw beyond the map is pulled back to its edge. The
    // column is drawn before the row; swapping them would change the outcome for the same random
    // sequence.
    const std::int32_t cx = std::clamp<std::int32_t>(x + static_cast<std::int32_t>(rng->next() % span) - r, 0, w - 1);
    const std::int32_t cy = std::clamp<std::int32_t>(y + static_cast<std::int32_t>(rng->next() % span) - r, 0, h - 1);
    const Cell* c = m.cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    if (c == nullptr || c->kind < 1 || c->kind > 10) continue;
    const Cell* site = anchor_cell(m, c);
    if (site == nullptr) site = c;
    if (site->damage_class() != 0 || site->is_sealed()) continue;
    if (!pavement.has_anchor(cx, cy, movement)) continue;
    // A hit on part of a building yields the building's anchor, so the returned cell can lie
    // outside the radius drawn.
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

// Looks for a usable cell that no gang owns and whose raidable premises, if it has them, aren't
// run by gangs 0 to 3. If all tries fail the point stays as it was, so the caller can't tell
// failure from success by a return value.
void World::ai_unowned_cell_near(std::int32_t& x, std::int32_t& y) {
  if (!map.has_value()) return;
  for (int i = 1; i <= kUnownedTries; ++i) {
    std::int32_t px = x;
    std::int32_t py = y;
    // Each try starts again from the original point with a slowly growing radius: tries 1 to 4 use
    // 1, tries 5 to 9 use 2, and try 1000 uses 201.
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

// Builds one tour greedily: from the start it takes the nearest marked cell, then the nearest to
// that one, until the next no longer fits in half a week. Cells taken are cleared from the
// caller's grid, so repeated calls split the grid into separate tours. An empty payload means
// nothing was left or the next place didn't fit even alone.
Order World::ai_tour_order(BitGrid& cells, std::int32_t x, std::int32_t y, int kind) {
  Order order;
  order.kind = static_cast<std::uint8_t>(kind);
  order.flags = kAiTemplateFlags;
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
    // The payload is sized from the time environment and the search from the caller's grid, so a
    // cell beyond the payload ends the tour before it is set.
    if (!found || !order.payload.inside(fx, fy)) break;
    order.payload.set(fx, fy);
    // The cell is set on trial and the whole tour is priced again from the original start. A place
    // that breaks the limit is taken back out but stays in the caller's grid for a later tour.
    if (tour_time(order, x, y, env) > kHalfWeekTicks) {
      order.payload.clear(fx, fy);
      break;
    }
    cells.clear(fx, fy);
    // The nearest place to the start becomes the order's target; later ones live only in the
    // payload.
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

// Estimates how many places one tour can hold by pricing a visit to the entire map from its centre
// and scaling down to the budget. If 100 places cost 22000 ticks, the answer is 100 * 11000 /
// 22000 = 50. Kinds that aren't tours, and a cost of zero or less, give 1.
std::int32_t World::tour_capacity(int kind) const {
  const bool blocks = block_tour_kind(kind);
  if (!blocks && !cell_tour_kind(kind)) return 1;
  OrderTimeEnv env;
  group_time_env(env, false);
  Order order;
  order.kind = static_cast<std::uint8_t>(kind);
  order.flags = kAiTemplateFlags;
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

// Sends extortion tours through the blocks marked on the rival's map, so ai_rival_map must have
// filled it for this pair first. The cells are gathered once and then used up by up to ten tours.
void World::ai_extort_territory(std::size_t gang, std::size_t rival, int task_kind, AiPlanSink& sink) {
  if (gang >= 4 || rival >= 4 || !map.has_value() || gang >= gangs.size()) return;
  const CellMap& m = *map;
  const RivalMap& rm = rival_map(gang, rival);
  BitGrid cells;
  cells.reset(m.width_cells(), m.height_cells());
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(m.height_cells()); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(m.width_cells()); ++x) {
      const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr || !business_use_code(*c) || c->is_building_part()) continue;
      if (!rm.block_marked(x / 5, y / 5)) continue;
      // Places this gang already protects and places owned by any gang are left out. Those under
      // another gang's protection stay in as targets.
      if (c->protector_gang == gang || c->owner_gang >= 0) continue;
      if (c->has_premises != 0 && c->premises.owner_gang >= 0) continue;
      cells.set(x, y);
    }
  }
  const GangRecord& g = gangs[gang];
  int pushed = 0;
  for (int i = 0; i < kMaxTours; ++i) {
    // An unset headquarters coordinate is negative and is read as 0, which starts the tour at the
    // map's edge.
    Order tour = ai_tour_order(cells, std::max(0, g.hq_x), std::max(0, g.hq_y), order_kind::kExtortBusiness);
    if (!tour.payload.any()) break;
    if (!ai_push_lone_item(sink, tour)) break;
    ++pushed;
  }
  sim_log("extort territory: g%zu wk %u task %d at g%zu orders %d", gang, week, task_kind, rival, pushed);
}

// Finds the businesses under the gang's protection whose feeling is above its tolerance, returns
// their number, and answers with orders that depend on aggression. With a null sink it only
// counts, though it still clears nibbles on the map.
std::int32_t World::ai_keepers(std::size_t gang, AiPlanSink* sink) {
  if (gang >= 4 || gang >= gangs.size() || !map.has_value()) return 0;
  CellMap& m = *map;
  const GangRecord& g = gangs[gang];
  const std::int32_t tolerance = 140 + 3 * g.ai_profile.power_step;
  const std::int32_t w = static_cast<std::int32_t>(m.width_cells());
  const std::int32_t h = static_cast<std::int32_t>(m.height_cells());
  BitGrid marked;
  marked.reset(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  // The picks clear round each chosen cell; the byte grid is the map's size.
  std::vector<std::uint8_t> picks(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  std::int32_t over = 0;
  for (std::int32_t by = 0; by < static_cast<std::int32_t>(m.blocks_h); ++by) {
    for (std::int32_t bx = 0; bx < static_cast<std::int32_t>(m.blocks_w); ++bx) {
      if (!presence_in_block(m, bx, by, gang)) continue;
      for (std::int32_t oy = 1; oy <= 3; ++oy) {
        for (std::int32_t ox = 1; ox <= 3; ++ox) {
          const std::int32_t x = bx * 5 + ox;
          const std::int32_t y = by * 5 + oy;
          Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (c == nullptr || c->kind < 1 || c->kind > 11 || c->is_building_part()) continue;
          if (!c->is_independent_business() || c->protector_gang != gang) continue;
          // Puts influence minus resentment on a scale of 0 to 255 with balance at 128. Influence
          // 100 and resentment 40 give (60 + 256) / 2 = 158; with a power step of 5 the tolerance
          // is 155, so that place counts as over.
          const std::int32_t v =
              std::clamp((c->influence[gang] - c->resentment[gang] + 256) / 2, 0, 255);
          if (v > tolerance) {
            ++over;
            marked.set(x, y);
            picks[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 1;
          } else {
            // Clears only this gang's four bits and leaves the other gangs' alone: for gang 2 the
            // mask removed is 0x0F00.
            c->gang_nibbles = static_cast<std::uint16_t>(c->gang_nibbles & ~(0xFu << (4 * gang)));
          }
        }
      }
    }
  }
  const int band = g.ai_profile.aggression;
  // Aggression 0 sends intimidation tours, 1 torches and 2 bombs; anything higher only reports the
  // count. The strikes draw at random, so they need the generator, while the tours do not.
  if (over == 0 || sink == nullptr || band > 2 || (band > 0 && rng == nullptr)) {
    sim_log("keepers: g%zu wk %u over tolerance %d (band %u)", gang, week, over, static_cast<unsigned>(band));
    return over;
  }
  if (band == 0) {
    int pushed = 0;
    for (int i = 0; i < kMaxTours; ++i) {
      Order tour = ai_tour_order(marked, std::max(0, g.hq_x), std::max(0, g.hq_y), order_kind::kIntimidate);
      if (!tour.payload.any() || !ai_push_lone_item(*sink, tour)) break;
      ++pushed;
    }
    sim_log("keepers: g%zu wk %u over tolerance %d, intimidate orders %d", gang, week, over, pushed);
    return over;
  }
  int chosen = 0;
  int pushed = 0;
  for (;;) {
    // Marks counted column by column: x outer, y inner.
    std::int32_t marks = 0;
    for (std::uint8_t b : picks) marks += b;
    if (marks == 0) break;
    // Draws the index of one remaining mark, which the scan below finds again in column order. The
    // zero check above keeps the remainder defined.
    const auto k = static_cast<std::int32_t>(rng->next() % static_cast<std::uint32_t>(marks));
    std::int32_t px = -1, py = -1;
    for (std::int32_t x = 0, seen = 0; x < w && px < 0; ++x) {
      for (std::int32_t y = 0; y < h; ++y) {
        if (picks[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] == 0) continue;
        if (seen++ == k) {
          px = x;
          py = y;
          break;
        }
      }
    }
    // Clears the pick and everything within five cells, so strikes are spread out and each pass
    // removes at least one mark, which ends the loop. A pick at (20, 30) clears columns 15 to 25
    // and rows 25 to 35.
    for (std::int32_t y = std::max(0, py - 5); y <= std::min(h - 1, py + 5); ++y) {
      for (std::int32_t x = std::max(0, px - 5); x <= std::min(w - 1, px + 5); ++x) {
        picks[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 0;
      }
    }
    ++chosen;
    // Runs after the clearing, which must be centred on the business itself and not on the cell
    // the strike moves to. If no unowned cell turns up, the strike falls on the business.
    ai_unowned_cell_near(px, py);
    // A full sink doesn't stop the loop: the remaining picks are still drawn and counted in
    // chosen, but not in pushed.
    if (!sink->has_room()) continue;
    Order strike;
    strike.kind = band == 1 ? order_kind::kTorchBusiness : order_kind::kBombBusiness;
    strike.flags = kAiTemplateFlags;
    strike.target_x = static_cast<std::uint16_t>(px);
    strike.target_y = static_cast<std::uint16_t>(py);
    ai_push_plan_item(*sink, strike);
    ++pushed;
  }
  sim_log("keepers: g%zu wk %u over tolerance %d, band %d orders %d (planted %d)", gang, week, over, band, chosen,
          pushed);
  return over;
}

// Picks unexplored blocks around a rival, or around the gang's own headquarters when target is 15,
// and turns them into exploring tours. True means at least one block was selected, even if the
// sink had no room for a tour.
bool World::ai_explore(std::size_t gang, std::size_t target, AiPlanSink& sink) {
  if (gang >= 4 || gang >= gangs.size() || !map.has_value() || rng == nullptr) return false;
  if (target >= 4 && target != 15) return false;
  const CellMap& m = *map;
  const auto bw = static_cast<std::int32_t>(m.blocks_w);
  const auto bh = static_cast<std::int32_t>(m.blocks_h);
  const std::int32_t w = bw * 5;
  const std::int32_t h = bh * 5;
  if (bw <= 0 || bh <= 0) return false;
  const std::vector<CrimeType>* table = orders.crime_types;
  const std::int32_t minutes = table != nullptr && table->size() > 12 ? (*table)[12].values[0] : 166;
  // Sets the number of blocks from the price of a visit. At the fallback 166 a block costs 8 * 166
  // + 1900 = 3228, so a tour holds 11000 / 3228 = 3 and the budget is 27 blocks. The inner floor
  // keeps the divisor positive, the outer one grants at least one block.
  const std::int32_t per_tour = std::max<std::int32_t>(1, 11000 / std::max<std::int32_t>(1, 8 * minutes + 1900));
  std::int32_t budget = 9 * per_tour;

  const GangRecord& g = gangs[gang];
  std::int32_t start_bx = 0, start_by = 0;
  bool from_marks = false;
  if (target < 4) {
    const RivalMap& rm = rival_map(gang, target);
    std::int64_t sx = 0, sy = 0, n = 0;
    for (std::int32_t by = 0; by < bh; ++by) {
      for (std::int32_t bx = 0; bx < bw; ++bx) {
        if (!rm.block_marked(bx, by)) continue;
        sx += bx;
        sy += by;
        ++n;
      }
    }
    if (n > 0) {
      // The start is the average of the marked blocks, rounded down: (2, 3), (4, 3) and (6, 6)
      // give (4, 4). It need not be a marked block itself.
      start_bx = static_cast<std::int32_t>(sx / n);
      start_by = static_cast<std::int32_t>(sy / n);
      from_marks = true;
    }
  }
  if (!from_marks) {
    const GangRecord* centre = target == 15 ? &g : (target < gangs.size() ? &gangs[target] : nullptr);
    if (centre == nullptr) return false;
    // With no marks to go by, the start is the headquarters shifted by -50 to 49 cells on each
    // axis.
    std::int32_t x = std::max(0, centre->hq_x) + static_cast<std::int32_t>(rng->next() % 100) - 50;
    std::int32_t y = std::max(0, centre->hq_y) + static_cast<std::int32_t>(rng->next() % 100) - 50;
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    std::int32_t intelligence = 128;
    const std::uint32_t boss = boss_ids[gang];
    // Boss ids count from 1, with 0 for none, hence the minus one. Without a boss the middle value
    // 128 stands.
    if (boss != 0 && boss <= entities.size()) intelligence = entities.entities[boss - 1].intelligence();
    // A cleverer boss searches closer: intelligence 128 gives 128 / 6 + 50 = 71 cells, and 256
    // would give 50. If no cell is found, the clamped point is used.
    ai_walkable_cell_near(x, y, (256 - intelligence) / 6 + 50);
    start_bx = x / 5;
    start_by = y / 5;
  }

  // Kept per gang between calls, so a block chosen once isn't chosen again. A change in the map's
  // block size wipes this memory.
  BitGrid& explored = search_grids[gang];
  if (explored.width != bw || explored.height != bh) explored.reset(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh));
  const std::uint8_t known_bit = static_cast<std::uint8_t>(1u << gang);
  const auto has_unknown_place = [&](std::int32_t bx, std::int32_t by) {
    for (std::int32_t oy = 0; oy <= 3; ++oy) {
      for (std::int32_t ox = 1; ox <= 3; ++ox) {
        const Cell* c = m.cell_at(static_cast<std::uint32_t>(bx * 5 + ox), static_cast<std::uint32_t>(by * 5 + oy));
        if (c != nullptr && c->kind >= 1 && c->kind <= 10 && !c->is_building_part() && (c->known_mask & known_bit) == 0) {
          return true;
        }
      }
    }
    return false;
  };
  BitGrid selection;
  selection.reset(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh));
  bool selected = false;
  // The search runs over blocks, not cells, spreading from the start. Returning true ends it once
  // the budget is spent; blocks already explored or with nothing unknown cost no budget.
  ring_search_cells(start_bx, start_by, bw, bh, [&](std::int32_t bx, std::int32_t by) {
    if (budget <= 0) return true;
    if (bx < 1 || by < 0 || bx >= bw || by >= bh || explored.test(bx, by) || !has_unknown_place(bx, by)) return false;
    selection.set(bx, by);
    explored.set(bx, by);
    selected = true;
    --budget;
    return budget <= 0;
  });

  OrderTimeEnv env;
  group_time_env(env, false);
  // Tours are timed from the headquarters, or from the middle cell of the starting block when
  // there is none. The column alone decides which applies, so both coordinates come from the same
  // place.
  const std::int32_t from_x = g.hq_x >= 0 ? g.hq_x : start_bx * 5 + 2;
  const std::int32_t from_y = g.hq_x >= 0 ? std::max(0, g.hq_y) : start_by * 5 + 2;
  for (int i = 0; i < kMaxTours && selection.any(); ++i) {
    Order tour;
    tour.kind = order_kind::kExplore;
    tour.flags = kAiTemplateFlags;
    tour.payload.reset(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh));
    grow_order_area(tour, selection, from_x, from_y, env);
    if (!tour.payload.any()) break;
    if (sink.has_room()) ai_push_plan_item(sink, tour);
  }
  return selected;
}

// Chooses a reachable cell of kind 7 near the gang's presence but where that presence is thinnest.
// Nothing is returned when no cell qualifies.
std::optional<CellPos> World::ai_hideout_cell(std::size_t gang) {
  if (gang >= 4 || !map.has_value() || rng == nullptr) return std::nullopt;
  const CellMap& m = *map;
  const auto bw = static_cast<std::int32_t>(m.blocks_w);
  const auto bh = static_cast<std::int32_t>(m.blocks_h);
  std::optional<CellPos> best;
  std::int32_t best_count = INT32_MAX;
  for (std::int32_t by = 0; by < bh; ++by) {
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      for (std::int32_t oy = 1; oy <= 3; ++oy) {
        for (std::int32_t ox = 1; ox <= 3; ++ox) {
          const std::int32_t x = bx * 5 + ox;
          const std::int32_t y = by * 5 + oy;
          const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (c == nullptr || c->kind != 7) continue;
          PavementAnchor anchor;
          if (!pavement.nearest_anchor(x, y, movement, *rng, anchor)) continue;
          std::int64_t level_sum = 0;
          std::int32_t blocks = 0;
          std::int32_t own = 0;
          // The window reaches five blocks each way and is clipped at the map's edge, so its size
          // varies: 121 blocks inland, 36 round a corner block on a large map.
          for (std::int32_t ny = std::max(0, by - 5); ny <= std::min(bh - 1, by + 5); ++ny) {
            for (std::int32_t nx = std::max(0, bx - 5); nx <= std::min(bw - 1, bx + 5); ++nx) {
              const Cell* first = m.cell_at(static_cast<std::uint32_t>(nx * 5), static_cast<std::uint32_t>(ny * 5));
              level_sum += first != nullptr ? first->level : 0;
              ++blocks;
              own += presence_in_block(m, nx, ny, gang) ? 1 : 0;
            }
          }
          // The average level of the window, read from the first cell of each block, must stay
          // below 192. Comparing the sum with 192 times the blocks avoids a rounded division: for
          // 36 blocks the sum must be under 6912. A window without any presence is refused.
          if (own == 0 || level_sum >= 192 * static_cast<std::int64_t>(blocks)) continue;
          // Strictly fewer, so on a tie the cell met first in the scan is kept.
          if (own < best_count) {
            best_count = own;
            best = CellPos{x, y};
          }
        }
      }
    }
  }
  return best;
}

}  // namespace vyr::core
