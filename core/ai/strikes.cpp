// The computer gangs' strikes on their rivals: raids, fires, bombs,
// killings, patrols and exploring tours drawn from the gang's rival map,
// the first block's raid targets and the bribe of a priest.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/ai/ai_planners.h"
#include "core/ai/gang_task.h"
#include "core/ai/task_executor.h"
#include "core/law/raid_squads.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_ops.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::uint16_t kBombingSweepFlags = 132;
// This cap and the next are compared with "greater than" before each listed place, so work goes on
// at exactly the cap and stops one above it.
constexpr std::int32_t kStrikeCap = 26;
constexpr std::int32_t kKillCap = 17;
constexpr int kRandomStrikes = 27;
constexpr std::size_t kExploreEntries = 10;
constexpr int kBossCrew = 4;

// A packed cell holds x in the low 16 bits and y in the high 16. The same packing serves for block
// coordinates in places, so callers must know which of the two they hold.
std::int32_t cell_x(std::uint32_t packed) { return static_cast<std::int32_t>(packed & 0xFFFFu); }
std::int32_t cell_y(std::uint32_t packed) { return static_cast<std::int32_t>(packed >> 16); }
std::uint32_t pack(std::int32_t x, std::int32_t y) {
  // The mask keeps the upper bits of x out of the y half. For example, (7, 3) packs to 3 * 65536 +
  // 7 = 196615.
  return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu);
}

// The common base of the orders built here: kind, template flags and target cell. Callers add the
// victim, men, payload or other flags where their order needs them.
Order strike_at_cell(std::uint8_t kind, std::int32_t x, std::int32_t y) {
  Order o;
  o.kind = kind;
  o.flags = kAiTemplateFlags;
  o.target_x = static_cast<std::uint16_t>(x);
  o.target_y = static_cast<std::uint16_t>(y);
  return o;
}

bool has_presence(const CellMap& m, std::int32_t bx, std::int32_t by, std::size_t gang) {
  if (gang >= 4 || bx < 0 || by < 0 || bx >= static_cast<std::int32_t>(m.blocks_w)) return false;
  // The row is bounded through the array size instead of the block height, so a block row past the
  // end yields false.
  const std::size_t b = static_cast<std::size_t>(by) * m.blocks_w + static_cast<std::size_t>(bx);
  return b < m.block_presence.size() && m.block_presence[b][gang] != 0;
}

// The cell a strike at a listed place aims at: its building's anchor when
// it has one.
std::uint32_t anchored(const CellMap& m, std::uint32_t packed) {
  // Falls back to the given cell when it is off the map, has no anchor or is its own anchor, so
  // the result can always be used as a target.
  const Cell* c = m.cell_at(static_cast<std::uint32_t>(cell_x(packed)), static_cast<std::uint32_t>(cell_y(packed)));
  if (c == nullptr) return packed;
  const Cell* a = anchor_cell(m, c);
  if (a == nullptr || a == c) return packed;
  return pack(a->x, a->y);
}

// The premises' linked building cell when it is a building (kind 3).
const Cell* linked_building(const CellMap& m, const Cell& c) {
  // A link coordinate of 0xFFFF means there is no link.
  if (c.has_premises == 0 || c.premises.link_x == 0xFFFF || c.premises.link_y == 0xFFFF) return nullptr;
  const Cell* l = m.cell_at(c.premises.link_x, c.premises.link_y);
  return l != nullptr && l->kind == 3 ? l : nullptr;
}

}  // namespace

// Picks the mode of a strike from 1 up to 3 for task 56, or up to 4 for other tasks. Stances
// outside 2 to 4 take the highest mode without touching the generator.
int ai_strike_mode(int task_kind, int stance, IRng& generator) {
  if (stance < 2 || stance > 4) return task_kind == 56 ? 3 : 4;
  // Stance 3 throws away one draw and stance 4 two. Dropping these would shift every later result
  // from the same generator.
  for (int i = 0; i < stance - 2; ++i) (void)generator.next();
  const std::uint32_t v = generator.next() % 10;
  // For task 56 the modes 1, 2 and 3 come up 2, 3 and 5 times in ten.
  if (task_kind == 56) return v <= 1 ? 1 : v <= 4 ? 2 : 3;
  // For other tasks the modes 1 to 4 come up 1, 2, 3 and 4 times in ten.
  return v == 0 ? 1 : v <= 2 ? 2 : v <= 5 ? 3 : 4;
}

// Runs one mode, or at stance 4 a second pass with the mode one lower. The first pass yields at
// least 1, so mode 0 is reached only as the follow-up to the raids of mode 1.
bool World::ai_attack_rival(std::size_t gang, std::size_t rival, AiPlanSink& sink) {
  if (gang >= 4 || rival >= 4 || gang >= gangs.size() || !map.has_value() || rng == nullptr) return false;
  const int stance = gangs[gang].stance[rival];
  const int passes = stance == 4 ? 2 : 1;
  int mode = 0;
  bool ran = false;
  for (int pass = 0; pass < passes; ++pass) {
    mode = pass == 0 ? ai_strike_mode(56, stance, *rng) : mode - 1;
    const RivalMap& rm = rival_map(gang, rival);
    switch (mode) {
      case 0: {
        const int aggression = gangs[gang].ai_profile.aggression_band();
        const std::uint8_t kind = aggression == 0   ? order_kind::kSmashUp
                                  : aggression == 1 ? order_kind::kTorchBusiness
                                                    : order_kind::kBombBusiness;
        // Works on a copy, because marks are erased as targets are chosen and the rival map must
        // stay whole.
        std::vector<std::uint8_t> marks = rm.blocks;
        const std::int32_t bw = rm.width;
        const std::int32_t bh = bw > 0 ? static_cast<std::int32_t>(marks.size()) / bw : 0;
        auto at = [&](std::int32_t x, std::int32_t y) -> std::uint8_t& {
          return marks[static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(x)];
        };
        for (;;) {
          std::int32_t count = 0;
          for (std::uint8_t b : marks) count += b != 0 ? 1 : 0;
          if (count == 0) break;
          // Draws the k-th marked block, which the scan below finds by counting marks column by
          // column. With 5 marks and k of 2, the third mark met is taken.
          const auto k = static_cast<std::int32_t>(rng->next() % static_cast<std::uint32_t>(count));
          std::int32_t px = -1, py = -1;
          for (std::int32_t x = 0, seen = 0; x < bw && px < 0; ++x) {
            for (std::int32_t y = 0; y < bh; ++y) {
              if (at(x, y) == 0) continue;
              if (seen++ == k) {
                px = x;
                py = y;
                break;
              }
            }
          }
          // Clears the 11 by 11 blocks round the pick, cut at the map's edge. Targets thus lie at
          // least 6 blocks apart in x or y, and since the pick itself is cleared the loop must
          // end.
          for (std::int32_t y = std::max(0, py - 5); y <= std::min(bh - 1, py + 5); ++y) {
            for (std::int32_t x = std::max(0, px - 5); x <= std::min(bw - 1, px + 5); ++x) at(x, y) = 0;
          }
          std::int32_t cx = px * 5;
          std::int32_t cy = py * 5;
          ai_unowned_cell_near(cx, cy);
          ai_push_plan_item(sink, strike_at_cell(kind, cx, cy));
        }
        break;
      }
      case 1: {
        // Drawing from a copy and erasing each pick means no list entry is raided twice. The loop
        // ends after 27 raids or when the list is empty.
        std::vector<std::uint32_t> sites = rm.protected_sites;
        for (int i = 0; i < kRandomStrikes && !sites.empty(); ++i) {
          const std::size_t k = rng->next() % sites.size();
          const std::uint32_t site = sites[k];
          sites.erase(sites.begin() + static_cast<std::ptrdiff_t>(k));
          ai_push_plan_item(sink, strike_at_cell(order_kind::kRaidBusiness, cell_x(site), cell_y(site)));
        }
        ran = true;
        break;
      }
      case 2:
        ai_patrol_rival_blocks(gang, rival, sink);
        ran = true;
        break;
      case 3:
        ai_extort_territory(gang, rival, 56, sink);
        ran = true;
        break;
      default: break;
    }
  }
  return ran;
}

// The target of a killing at a place: its manager when alive, else the
// boss of the gang that owns it when he is alive; 0 none.
static std::uint32_t place_target(const World& w, const Cell& c) {
  // The cell's own owner comes before the premises' owner, which counts only for premises types up
  // to 14. An owner outside 0 to 3 gives no target.
  if (c.manager_id != 0 && w.is_live_person(c.manager_id)) return c.manager_id;
  std::int32_t owner = c.owner_gang;
  if (owner < 0 && c.has_premises != 0 && c.premises.type <= 14) owner = c.premises.owner_gang;
  if (owner < 0 || owner > 3) return 0;
  const std::uint32_t boss = w.boss_ids[owner];
  return boss != 0 && w.is_live_person(boss) ? boss : 0;
}

// Task 55 strikes the rival's premises and task 57 its owned sites; other kinds do nothing. Modes:
// 0 torches, 1 kills, 2 explores, 3 raids, 4 hits unowned cells in the same blocks. Stance 4 adds
// a second pass one mode lower, so 4 is followed by 3, and 0 occurs only after 1.
void World::ai_strike_premises(std::size_t gang, std::size_t rival, int task_kind, AiPlanSink& sink) {
  if (gang >= 4 || rival >= 4 || gang >= gangs.size() || !map.has_value() || rng == nullptr) return;
  if (task_kind != 55 && task_kind != 57) return;
  const CellMap& m = *map;
  const RivalMap& rm = rival_map(gang, rival);
  const std::vector<std::uint32_t> cells = task_kind == 55 ? rm.premises : rm.owned_sites;
  const int stance = gangs[gang].stance[rival];
  const int passes = stance == 4 ? 2 : 1;
  // One strike of the kind at every listed cell (its building's anchor when
  // asked) and, for the premises, at their linked building.
  const auto strike_listed = [&](std::uint8_t kind, bool at_anchor, std::int32_t& count) {
    for (std::uint32_t p : cells) {
      // Tested once per listed place, while a place with a linked building adds two strikes. Task
      // 55 can therefore go from 26 to 28 before it stops.
      if (count > kStrikeCap) break;
      const std::uint32_t a = at_anchor ? anchored(m, p) : p;
      const Cell* c = m.cell_at(static_cast<std::uint32_t>(cell_x(a)), static_cast<std::uint32_t>(cell_y(a)));
      if (c == nullptr) continue;
      ai_push_plan_item(sink, strike_at_cell(kind, cell_x(a), cell_y(a)));
      ++count;
      if (task_kind != 55) continue;
      if (const Cell* l = linked_building(m, *c)) {
        ai_push_plan_item(sink, strike_at_cell(kind, l->x, l->y));
        ++count;
      }
    }
  };
  int mode = 0;
  for (int pass = 0; pass < passes; ++pass) {
    mode = pass == 0 ? ai_strike_mode(task_kind, stance, *rng) : mode - 1;
    std::int32_t count = 0;
    switch (mode) {
      case 0:
        strike_listed(order_kind::kTorchBusiness, false, count);
        break;
      case 1: {
        // The order is aimed at the victim's home cell, with his id and tag naming him. Only
        // places that yield a living target add to the count.
        auto kill = [&](const Cell& at) {
          const std::uint32_t id = place_target(*this, at);
          if (id == 0) return;
          const Entity& e = entities.entities[id - 1];
          Order o = strike_at_cell(order_kind::kKillPerson, e.home_x, e.home_y);
          o.target_entity = id;
          o.target_tag = e.tag;
          ai_push_plan_item(sink, o);
          ++count;
        };
        for (std::uint32_t p : cells) {
          if (count > kKillCap) break;
          const std::uint32_t a = anchored(m, p);
          const Cell* c = m.cell_at(static_cast<std::uint32_t>(cell_x(a)), static_cast<std::uint32_t>(cell_y(a)));
          if (c == nullptr) continue;
          kill(*c);
          if (task_kind == 55) {
            if (const Cell* l = linked_building(m, *c)) kill(*l);
          }
        }
        break;
      }
      case 2: {
        std::vector<std::uint32_t> firsts;
        std::vector<std::uint32_t> blocks;
        for (std::uint32_t p : cells) {
          // Keeps the first listed cell of each block. Cells (12, 7) and (14, 9) both fall in
          // block (2, 1), so only the first is passed on to be explored.
          const std::uint32_t b = pack(cell_x(p) / 5, cell_y(p) / 5);
          if (std::find(blocks.begin(), blocks.end(), b) != blocks.end()) continue;
          blocks.push_back(b);
          firsts.push_back(p);
        }
        ai_explore_blocks(firsts, sink);
        break;
      }
      case 3:
        strike_listed(order_kind::kRaidBusiness, true, count);
        break;
      case 4: {
        const std::int32_t bw = static_cast<std::int32_t>(m.blocks_w);
        const std::int32_t bh = static_cast<std::int32_t>(m.blocks_h);
        // One mark per block, so a block with several listed cells offers its candidates once.
        std::vector<std::uint8_t> marked(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
        for (std::uint32_t p : cells) {
          const std::int32_t bx = cell_x(p) / 5, by = cell_y(p) / 5;
          if (bx < bw && by < bh) marked[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] = 1;
        }
        std::vector<std::uint32_t> candidates;
        for (std::int32_t bx = 0; bx < bw; ++bx) {
          for (std::int32_t by = 0; by < bh; ++by) {
            if (marked[static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx)] == 0) continue;
            // Offsets 1 to 3 cover the inner nine cells of a block and leave out its rim: block
            // (2, 1) offers x 11 to 13 and y 6 to 8.
            for (std::int32_t ox = 1; ox <= 3; ++ox) {
              for (std::int32_t oy = 1; oy <= 3; ++oy) {
                const std::int32_t x = bx * 5 + ox, y = by * 5 + oy;
                const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                if (c == nullptr || (c->kind != 3 && c->kind != 9) || c->is_building_part()) continue;
                // Both the cell and its premises must be without an owning gang, so this mode hits
                // the neighbourhood and leaves the rival's own places to the other modes.
                if (c->owner_gang >= 0) continue;
                if (c->has_premises != 0 && c->premises.owner_gang >= 0) continue;
                candidates.push_back(pack(x, y));
              }
            }
          }
        }
        const std::uint8_t kind = task_kind == 55 ? order_kind::kBombBusiness : order_kind::kTorchBusiness;
        for (int i = 0; i < kRandomStrikes && !candidates.empty(); ++i) {
          const std::size_t k = rng->next() % candidates.size();
          const std::uint32_t p = candidates[k];
          candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
          Order o = strike_at_cell(kind, cell_x(p), cell_y(p));
          // Replaces the template flags set by strike_at_cell; it does not add to them.
          o.flags = kBombingSweepFlags;
          ai_push_plan_item(sink, o);
        }
        break;
      }
      default: break;
    }
  }
}

// Issues two sets of patrols: the rival's marked blocks, then the first block's targets. Those
// targets have x and y from 1 to 3, so they all fall in block (0, 0) and the second set is at most
// one order.
void World::ai_patrol_rival(std::size_t gang, std::size_t rival, AiPlanSink& sink) {
  if (!map.has_value()) return;
  ai_patrol_rival_blocks(gang, rival, sink);
  BitGrid blocks;
  blocks.reset(static_cast<std::uint32_t>(map->blocks_w), static_cast<std::uint32_t>(map->blocks_h));
  for (std::uint32_t p : ai_first_block_targets(gang)) blocks.set(cell_x(p) / 5, cell_y(p) / 5);
  ai_patrol_orders(blocks, 10, sink);
}

void World::ai_patrol_rival_blocks(std::size_t gang, std::size_t rival, AiPlanSink& sink) {
  if (gang >= 4 || rival >= 4 || !map.has_value()) return;
  const RivalMap& rm = rival_map(gang, rival);
  BitGrid blocks;
  blocks.reset(static_cast<std::uint32_t>(map->blocks_w), static_cast<std::uint32_t>(map->blocks_h));
  for (std::int32_t by = 0; by < static_cast<std::int32_t>(map->blocks_h); ++by) {
    for (std::int32_t bx = 0; bx < static_cast<std::int32_t>(map->blocks_w); ++bx) {
      if (rm.block_marked(bx, by)) blocks.set(bx, by);
    }
  }
  ai_patrol_orders(blocks, 8, sink);
}

// Packs the set blocks into patrol orders of at most per_order blocks, going down each column
// before the next. Twenty blocks at 8 per order make orders of 8, 8 and 4.
void World::ai_patrol_orders(const BitGrid& blocks, std::int32_t per_order, AiPlanSink& sink) {
  if (!map.has_value() || per_order <= 0) return;
  const auto bw = static_cast<std::uint32_t>(map->blocks_w);
  const auto bh = static_cast<std::uint32_t>(map->blocks_h);
  Order open;
  bool is_open = false;
  std::int32_t held = 0;
  for (std::uint32_t x = 0; x < blocks.width; ++x) {
    for (std::uint32_t y = 0; y < blocks.height; ++y) {
      if (!blocks.test(x, y)) continue;
      if (!is_open) {
        // The order's target is the centre cell of the first block put into it, so block (3, 2)
        // gives cell (17, 12). The payload carries the full set of blocks.
        open = strike_at_cell(order_kind::kPatrol, static_cast<std::int32_t>(x * 5 + 2), static_cast<std::int32_t>(y * 5 + 2));
        open.men = 2;
        open.payload.reset(bw, bh);
        is_open = true;
        held = 0;
      }
      open.payload.set(x, y);
      if (++held >= per_order) {
        is_open = false;
        // A refused order ends the whole job, and the remaining blocks get no patrol.
        if (!ai_push_lone_item(sink, open)) return;
      }
    }
  }
  // Sends the last, partly filled order; a count that divides evenly leaves none open.
  if (is_open) ai_push_lone_item(sink, open);
}

// Gives each cell an order of its own whose payload holds just that cell's block. It takes the
// first ten at most, so the order of the list decides which ones are explored.
void World::ai_explore_blocks(const std::vector<std::uint32_t>& cells, AiPlanSink& sink) {
  if (!map.has_value()) return;
  for (std::size_t i = 0; i < cells.size() && i < kExploreEntries && sink.has_room(); ++i) {
    Order o = strike_at_cell(order_kind::kExplore, cell_x(cells[i]), cell_y(cells[i]));
    o.payload.reset(static_cast<std::uint32_t>(map->blocks_w), static_cast<std::uint32_t>(map->blocks_h));
    o.payload.set(cell_x(cells[i]) / 5, cell_y(cells[i]) / 5);
    ai_push_plan_item(sink, o);
  }
}

// Returns 2 when there is no boss to hit (bad index, none, dead or held), 0 when he exists but the
// strike cannot be ordered now, and 1 once the order is handed to the sink. The tests for 2 come
// first, so a missing boss is reported even when the sink is full.
std::int32_t World::ai_hit_rival_boss(std::size_t gang, std::size_t rival, AiPlanSink& sink) {
  if (rival >= 4 || gang >= gangs.size() || rival >= gangs.size()) return 2;
  const std::uint32_t boss = boss_ids[rival];
  if (boss == 0 || !is_live_person(boss)) return 2;
  const Entity& b = entities.entities[boss - 1];
  if (arrested_or_held(b)) return 2;
  if (!sink.has_room() || gangs[gang].stance[rival] <= 2 || !map.has_value()) return 0;
  const GangRecord& r = gangs[rival];
  if (r.hq_x < 0 || r.hq_y < 0) return 0;
  const Cell* hq = map->cell_at(static_cast<std::uint32_t>(r.hq_x), static_cast<std::uint32_t>(r.hq_y));
  if (hq == nullptr || hq->kind != 2) return 0;
  const Cell* anchor = anchor_cell(*map, hq);
  if (anchor == nullptr) anchor = hq;
  // Each gang has one bit in the mask, so gang 2 tests the value 4. Without its bit on the
  // headquarters' anchor the strike is put off.
  if ((anchor->known_mask & (1u << gang)) == 0) return 0;
  // Aimed at the headquarters cell, not at where the boss stands; his id and tag name the victim.
  Order o = strike_at_cell(order_kind::kKillPerson, r.hq_x, r.hq_y);
  o.target_entity = boss;
  o.target_tag = b.tag;
  o.men = kBossCrew;
  o.radius = kBossCrew;
  ai_push_plan_item(sink, o);
  return 1;
}

// Three separate triggers: nearness to the game's goal, a place in the race, and a human rival
// once go_straight_count is at least 1. They do not exclude each other, so one call can add orders
// from all three. The result tells whether a trigger fired, not whether an order was accepted.
bool World::ai_press_leader(std::size_t gang, std::size_t rival, AiPlanSink& sink) {
  if (gang >= 4 || rival >= 4 || gang >= gangs.size() || rival >= gangs.size() || !map.has_value() || rng == nullptr)
    return false;
  const RivalMap& rm = rival_map(gang, rival);
  // Covers premises first and owned sites after, with no cap of its own, so a sink that fills up
  // loses the owned sites first.
  auto strike_all = [&](std::uint8_t kind) {
    for (std::uint32_t p : rm.premises) ai_push_plan_item(sink, strike_at_cell(kind, cell_x(p), cell_y(p)));
    for (std::uint32_t p : rm.owned_sites) ai_push_plan_item(sink, strike_at_cell(kind, cell_x(p), cell_y(p)));
  };
  const int stance = gangs[gang].stance[rival];
  bool result = false;
  if (setup.game_type == 1) {
    const std::int64_t presence = count_gang_blocks(*map, static_cast<std::uint32_t>(rival));
    // Starts above four fifths of the territory goal: with a goal of 50 blocks the rival must hold
    // at least 41. Stances other than 2, 3 and 4 do nothing here.
    if (presence > static_cast<std::int64_t>(setup.short_game_territory) * 80 / 100) {
      if (stance == 2) {
        ai_extort_territory(gang, rival, 59, sink);
        result = true;
      } else if (stance == 3 || stance == 4) {
        if (rng->next() % 2 == 0) {
          ai_extort_territory(gang, rival, 59, sink);
        } else {
          strike_all(order_kind::kTorchBusiness);
        }
        result = true;
      }
    }
  } else if (setup.game_type == 2) {
    // The same four-fifths mark for wealth: with a target of 100000 the rival's worth must exceed
    // 80000. The stance plays no part in this branch.
    if (gang_worth(rival) > setup.wealth_target * 80 / 100) {
      if (rng->next() % 2 == 1) {
        strike_all(order_kind::kBombBusiness);
      } else {
        ai_patrol_rival_blocks(gang, rival, sink);
      }
      result = true;
    }
  }
  if (city_hall.in_race[rival] != 0) {
    const std::uint32_t v = rng->next() % 3;
    if (v == 0) {
      // One chance in three each for extortion, the lawyer and bombs. A rival without a lawyer
      // turns the lawyer's share into bombs.
      ai_extort_territory(gang, rival, 59, sink);
    } else if (v == 1 && gangs[rival].lawyer_id != 0 && gangs[rival].lawyer_id <= entities.size()) {
      if (sink.has_room()) {
        const std::uint32_t id = gangs[rival].lawyer_id;
        const Entity& lawyer = entities.entities[id - 1];
        Order o = strike_at_cell(order_kind::kKillPerson, lawyer.x, lawyer.y);
        o.target_entity = id;
        o.target_tag = lawyer.tag;
        ai_push_plan_item(sink, o);
      }
    } else {
      strike_all(order_kind::kBombBusiness);
    }
    result = true;
  }
  if (gangs[rival].human != 0 && go_straight_count >= 1) {
    const std::uint32_t v = rng->next() % 3;
    if (v == 0) {
      ai_patrol_rival_blocks(gang, rival, sink);
    } else if (v == 1) {
      strike_all(order_kind::kBombBusiness);
    } else {
      std::vector<std::uint32_t> centres;
      for (std::int32_t bx = 0; bx < rm.width; ++bx) {
        // The map stores only its width, so the height comes from the size of the block array.
        const std::int32_t bh = rm.width > 0 ? static_cast<std::int32_t>(rm.blocks.size()) / rm.width : 0;
        for (std::int32_t by = 0; by < bh; ++by) {
          // The target is the block's centre cell. Columns are walked from the left and
          // ai_explore_blocks takes ten at most, so the leftmost marked blocks win.
          if (rm.block_marked(bx, by)) centres.push_back(pack(bx * 5 + 2, by * 5 + 2));
        }
      }
      ai_explore_blocks(centres, sink);
    }
    return true;
  }
  return result;
}

// Lists the cells of block (0, 0) worth raiding. An empty list is the answer whenever a condition
// fails: the gang already has presence there, a gang there is not an enemy, the chief favours a
// gang there, or nobody is there and the chief's favour is too low.
std::vector<std::uint32_t> World::ai_first_block_targets(std::size_t gang) {
  std::vector<std::uint32_t> list;
  if (!map.has_value() || gang >= 4 || gang >= gangs.size() || rng == nullptr) return list;
  const CellMap& m = *map;
  const GangRecord& me = gangs[gang];
  if (has_presence(m, 0, 0, gang)) return list;
  const auto hostile = [&](std::size_t k) { return me.stance[k] == 3 || me.stance[k] == 4; };
  bool anyone = false;
  for (std::size_t k = 0; k < 4; ++k) {
    if (k == gang || !has_presence(m, 0, 0, k)) continue;
    anyone = true;
    // A gang of aggression band 2 ignores its stance here; for the others a single non-hostile
    // gang in the block calls it off.
    if (me.ai_profile.aggression_band() != 2 && !hostile(k)) return list;
  }
  // The chief's two warmest gangs; the flat 127 stands as an entry of its
  // own, so a gang must beat it to take a place.
  std::array<int, 5> f{127, 0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) f[static_cast<std::size_t>(k) + 1] = city_values.chief.disposition(k);
  // Remembers the position as well as the value, so that a second entry with the same value can
  // still count as the runner-up below. Dispositions 90, 140, 60 and 150 give a top of 150 and a
  // second of 140.
  const auto top_at = static_cast<std::size_t>(std::max_element(f.begin(), f.end()) - f.begin());
  const int top = f[top_at];
  int second = -1;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i != top_at) second = std::max(second, f[i]);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    if (k == gang || !has_presence(m, 0, 0, k)) continue;
    // Compares values, not positions, so a gang that ties with either place is covered too. The
    // shift by one skips the flat entry.
    if (f[k + 1] == top || f[k + 1] == second) return list;
  }
  // In a block without other gangs, two dispositions must lie above 127, since the flat entry can
  // fill neither place then.
  if (!anyone && !(top > 127 && second > 127)) return list;
  for (std::int32_t y = 1; y <= 3; ++y) {
    for (std::int32_t x = 1; x <= 3; ++x) {
      const Cell* c = m.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr || c->kind != 3 || c->is_building_part()) continue;
      // An unowned building passes; an owned one passes only if its owner is another gang with a
      // hostile stance. This still matters for band 2, which got past the stance test above.
      if (c->owner_gang >= 0 && (c->owner_gang > 3 || static_cast<std::size_t>(c->owner_gang) == gang ||
                                 !hostile(static_cast<std::size_t>(c->owner_gang))))
        continue;
      // Officers guard a cell no gang holds, the guard gang's men one it does.
      const std::uint32_t standing = c->count_defenders(&entities.entities, &gang_registers);
      if (standing > 3) continue;
      // Asked last because it is handed the random generator; moving it ahead of the other tests
      // could change later draws.
      if (pavement.site_accepts(x, y, static_cast<int>(gang), movement, *rng)) list.push_back(pack(x, y));
    }
  }
  return list;
}

// Picks the priest with the most of the gang's turf round his home and tries to pay him. Returns 0
// when none qualifies, 1 when the budget was charged, and 2 when he costs too much. Only in that
// last case is price written.
std::int32_t World::ai_assets_bribe(std::size_t gang, AiPlanSink& sink, std::int64_t& price) {
  if (!map.has_value() || gang > 3 || gang >= gangs.size()) return 0;
  const CellMap& m = *map;
  GangRecord& g = gangs[gang];
  // The cells of the map's own size; the territory is counted by block.
  const std::int32_t w = static_cast<std::int32_t>(m.width_cells());
  const std::int32_t h = static_cast<std::int32_t>(m.height_cells());
  // Counts the cells within d of a point, cut at the map's edge, that lie in blocks where the gang
  // has presence. With d of 25 the square is 51 by 51, so the score is at most 2601.
  const auto turf = [&](std::int32_t x, std::int32_t y, std::int32_t d) {
    const std::int32_t x0 = std::max(0, x - d), x1 = std::min(w - 1, x + d);
    const std::int32_t y0 = std::max(0, y - d), y1 = std::min(h - 1, y + d);
    std::int32_t score = 0;
    if (x0 > x1 || y0 > y1) return score;
    for (std::int32_t by = y0 / 5; by <= y1 / 5; ++by) {
      for (std::int32_t bx = x0 / 5; bx <= x1 / 5; ++bx) {
        if (!has_presence(m, bx, by, gang)) continue;
        // Width of the overlap between the block and the square. If the square starts at x 7,
        // block 1 (cells 5 to 9) adds 9 - 7 + 1 = 3 columns.
        const std::int32_t cw = std::min(x1, bx * 5 + 4) - std::max(x0, bx * 5) + 1;
        const std::int32_t ch = std::min(y1, by * 5 + 4) - std::max(y0, by * 5) + 1;
        score += cw * ch;
      }
    }
    return score;
  };
  // The like needed rises with aggression: 161 for band 0, 193 for band 1 and 225 for band 2.
  const int threshold = 161 + 32 * g.ai_profile.aggression_band();
  std::int32_t best_score = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != 0 || e.subtype != 24 || e.alive == 0) continue;
    if (e.like[gang] < threshold) continue;
    const std::int32_t score = turf(e.home_x, e.home_y, 25);
    // The strict test keeps the first of equal scores and rules out a priest with no turf round
    // him, since the best starts at 0.
    if (score > best_score) {
      best_score = score;
      // Stored as position plus one, which is the id the order needs and leaves 0 free to mean
      // none.
      best = i + 1;
    }
  }
  if (best == 0) return 0;
  const Entity& priest = entities.entities[best - 1];
  const std::int64_t base = constant_entry(114, 2000);
  const std::int64_t scale = constant_entry(115, 2000);
  // Adding 256 before halving keeps the figure from going negative when fear exceeds like. A like
  // of 200 and a fear of 50 give 203; with base and scale both 2000 the cost is 203 * 2000 / 255 +
  // 2000 = 3592.
  const std::int64_t attitude = ((priest.like[gang] - priest.fear[gang] + 256) / 2) % 256;
  const std::int64_t cost = attitude * scale / 255 + base;
  std::int64_t& budget = g.lanes.budget;
  // The cost must be below the budget; a cost equal to it counts as too dear and returns 2.
  if (cost < budget) {
    budget -= cost;
    sim_log("assets bribe: g%zu wk %u priest #%zu (hostility %u, turf %d) for %lld", gang, week, best - 1,
            static_cast<unsigned>(priest.like[gang]), best_score, static_cast<long long>(cost));
    if (sink.has_room()) {
      Order o = strike_at_cell(order_kind::kBribePerson, priest.home_x, priest.home_y);
      o.target_entity = static_cast<std::uint32_t>(best);
      o.target_tag = priest.tag;
      // The order's amount is 32 bits wide, so a larger cost is capped instead of wrapping.
      o.amount = static_cast<std::int32_t>(std::min<std::int64_t>(cost, INT32_MAX));
      ai_push_plan_item(sink, o);
    }
    return 1;
  }
  price = cost;
  sim_log("assets bribe: g%zu wk %u priest #%zu at %lld, the budget %lld", gang, week, best - 1,
          static_cast<long long>(cost), static_cast<long long>(budget));
  return 2;
}

}  // namespace vyr::core
