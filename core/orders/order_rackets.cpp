// Rackets and exports: putting independent businesses under protection,
// touring the protected ones for the weekly money, and carrying a
// business's goods to the gang's depot as cases.

#include <algorithm>
#include <cstdlib>

#include "core/economy/economy_model.h"
#include "core/economy/value_formulas.h"
#include "core/law/justice_system.h"
#include "core/law/police.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Runs the protection tour, the extortion of businesses and the export of goods as state machines,
// where the order's phase picks the step and a true result ends the order. The slot carries what
// must last between ticks: wait_counter for delays, route_failed as a stage inside a phase, and
// export_cargo as either cases or a visit mask. Collecting and extorting return to phase 0 after
// each stop to look for the next target, while an export runs once from source to depot.
// take_protection moves the money for both rackets.
constexpr std::uint32_t kBlockDone = 0x80000000u;
constexpr int kCaseUnits = 100;
// Cargo counts are stored in single bytes, so a larger number of cases would wrap.
constexpr int kMaxCases = 255;

bool business_use(const Cell& c) {
  return business_use_code(c);
}

// Packs the four cargo bytes into 32 bits, lowest byte first. Bits 0 to 24 stand for the 25 cells
// of a block and bit 31 is kBlockDone; cell 12 sets 0x1000, which is 0x10 in the second byte.
std::uint32_t visit_mask(const OrderSlot& slot) {
  std::uint32_t m = 0;
  for (int i = 0; i < 4; ++i) m |= static_cast<std::uint32_t>(slot.export_cargo[i]) << (8 * i);
  return m;
}
void set_visit_mask(OrderSlot& slot, std::uint32_t m) {
  for (int i = 0; i < 4; ++i) slot.export_cargo[i] = static_cast<std::uint8_t>(m >> (8 * i));
}

// Stops at zero: a counter of 5 with a multiplier of 8 becomes 0 instead of wrapping to a long
// wait.
void count_down(OrderSlot& slot, std::int32_t multiplier) {
  slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - multiplier));
}

// Half the sub-unit distance from the person to the centre of (x, y).
std::uint16_t step_up_ticks(const Entity& person, int x, int y) {
  // A cell is 96 units wide with its centre at 48. From the centre of (10,10) to (11,10) the
  // distance is 96, which gives 48 ticks.
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(person.x) * 96 + person.sub_x - (x * 96 + 48));
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(person.y) * 96 + person.sub_y - (y * 96 + 48));
  return static_cast<std::uint16_t>(std::min<std::int64_t>((dx + dy) / 2, 0xFFFF));
}

// Maps influence minus resentment to 0..255 with 128 as the even point: 100 against 60 gives (40 +
// 256) / 2 = 148. A gang outside 0..3 counts as even.
int disposition_of(const Cell& c, int h) {
  if (h < 0 || h > 3) return 128;
  return (c.influence[static_cast<std::size_t>(h)] - c.resentment[static_cast<std::size_t>(h)] + 256) / 2;
}

// Each gang owns four bits, so gang 2 clears 0xF00 and leaves the others alone.
void clear_warning(Cell& cell, int g) {
  cell.gang_nibbles = static_cast<std::uint16_t>(cell.gang_nibbles & ~(0xFu << (4 * g)));
}

}  // namespace

// Sets the gang's four bits to 1 only when they are zero, so a value already there is not
// overwritten. Gangs that are not human get no warning.
void mark_warning(const std::vector<GangRecord>* gangs, Cell& cell, int g) {
  if (gangs == nullptr || g < 0 || g > 3 || static_cast<std::size_t>(g) >= gangs->size()) return;
  if ((*gangs)[static_cast<std::size_t>(g)].human == 0) return;
  if (((cell.gang_nibbles >> (4 * g)) & 0xF) == 0) cell.gang_nibbles = static_cast<std::uint16_t>(cell.gang_nibbles | (1u << (4 * g)));
}

// Takes the weekly fee from the business and adds it to the collector's cash. If the reserve
// cannot cover the fee, nothing is taken, the fee is added to the arrears up to 0xFFFF, and -1 is
// returned; a fee of 0 still counts as paid.
std::int64_t OrderSystem::take_protection(Cell& b, Entity& collector) {
  const std::int64_t due = b.protection_fee;
  if (b.reserve < due) {
    b.arrears = static_cast<std::uint16_t>(std::min<std::int64_t>(b.arrears + due, 0xFFFF));
    return -1;
  }
  std::int64_t taken = due;
  b.reserve -= static_cast<std::int32_t>(due);
  // Arrears are paid in full or not at all. With a fee of 50, a reserve of 120 and arrears of 60,
  // 70 is left after the fee and 110 is taken in total; with arrears of 80 only the 50 is taken.
  if (b.arrears != 0 && b.reserve >= b.arrears) {
    taken += b.arrears;
    b.reserve -= b.arrears;
    b.arrears = 0;
  }
  collector.carried_cash = static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(collector.carried_cash)) + taken);
  return taken;
}

// Returns cell i of the target's block if the collector can still collect there, otherwise null.
Cell* OrderSystem::protected_cell(const Entity& collector, const Order& order, std::uint32_t mask, int i) {
  if (env.map == nullptr || (mask & (1u << i)) != 0) return nullptr;
  const int column = i / 5, row = i % 5;
  // Only the inner 3 by 3 cells qualify. Index 12 is column 2, row 2, and for target x 13 the
  // block starts at 13 / 5 * 5 = 10, giving cell x 12.
  if (column < 1 || column > 3 || row < 1 || row > 3) return nullptr;
  Cell* c = env.map->cell_at(order.target_x / 5 * 5 + column, order.target_y / 5 * 5 + row);
  if (c == nullptr || !business_use(*c) || (c->flags & kSiteCollected) != 0 || c->has_anchor()) return nullptr;
  if (c->kind != 3 && c->kind != 9) return nullptr;
  if (c->protector_gang != collector.gang || c->owner_gang == collector.gang) return nullptr;
  return c;
}

// False comes only from an attempt at an unguarded business whose reserve could not cover the fee.
// The caller uses it to mark the report as refused.
bool OrderSystem::collect_from(Cell& b, Entity& collector, std::uint64_t index, const Order& order,
                               EntityStore& store, IRng& rng) {
  const int g = collector.gang;
  const SiteCode code = site_code(b, store);
  const bool human = gang_is_human(g);
  // Payment is tried only while influence exceeds resentment by less than 104; from there on the
  // business falls through to the refusal below.
  if (code.code == 15 && b.influence[static_cast<std::size_t>(g)] - b.resentment[static_cast<std::size_t>(g)] < 104) {
    mark_owner_known(mark_site_known(*env.map, b.x, b.y, static_cast<std::uint32_t>(g)), g);
    if (site_unguarded(collector, order, b.x, b.y, store)) {
      const std::int64_t taken = take_protection(b, collector);
      if (env.counters != nullptr) {
        if (taken < 0) {
          ++env.counters->refusals;
        } else {
          ++env.counters->collect_serves;
          env.counters->take += taken;
        }
      }
      if (taken >= 0) {
        if (human) clear_warning(b, g);
        b.flags |= kSiteCollected;
        return true;
      }
      mark_warning(env.gangs, b, g);
      b.flags |= kSitePaymentRefused;
      // Where the gang's control is above 200, the visit may be reported as a crime, and the
      // gang's bit records that a report was made.
      if (b.control[static_cast<std::size_t>(g)] > 200 && env.justice != nullptr &&
          env.justice->report_crime(order.kind, store, index, 0, b.x, b.y, env.map, &rng) != 0) {
        b.reported_mask = static_cast<std::uint8_t>(b.reported_mask | (1u << g));
      }
      return false;
    }
  }
  // Reached without any attempt to take money. Who answers for the site decides the effect: the
  // business's influence, the manager's liking or the other gang's hostility changes.
  b.flags |= kSitePaymentRefused;
  mark_warning(env.gangs, b, g);
  if (code.code == 15) {
    b.influence[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(std::min(255, b.influence[static_cast<std::size_t>(g)] + 16));
  } else if (code.code == 28) {
    if (Entity* manager = store.find(b.manager_id); manager != nullptr && manager->gang != g) manager->add_like(g, 16);
  } else if (code.code == 30 && env.gangs != nullptr) {
    raise_hostility_raw(*env.gangs, code.gang, g, 16, "collector refused");
  }
  return true;
}

// Phase 0 picks a block and a place to stand, phase 1 walks there, phase 2 waits and settles
// resistance, and phase 3 collects from the whole block before returning to 0. The tour ends when
// phase 0 finds nothing more to collect.
bool OrderSystem::run_collect_protection(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                         EntityStore& store, IRng& rng) {
  const int g = person.gang;
  if (env.map == nullptr || g < 0 || g > 3 || !order.has_target_cell()) return true;
  const std::uint64_t index = slot.entity;
  std::uint32_t mask = visit_mask(slot);
  std::uint8_t& stage = slot.route_failed;
  const auto first_protected = [&] {
    for (int i = 0; i < 25; ++i) {
      if (protected_cell(person, order, mask, i) != nullptr) return i;
    }
    return -1;
  };
  switch (order.phase()) {
    case 0: {
      // Phase 3 leaves the time for stepping back in wait_counter together with kBlockDone. That
      // wait is carried into the next phase 1; without the mark the counter is leftover and is
      // dropped.
      const std::uint16_t kept = (mask & kBlockDone) != 0 ? slot.wait_counter : 0;
      mask &= kBlockDone;
      set_visit_mask(slot, mask);
      slot.wait_counter = 0;
      stage = 0;
      ensure_target_area(order);
      int x = 0, y = 0;
      if (!order.payload.any() || !nearest_target_cell(person, order, x, y, &movement, &rng)) {
        set_visit_mask(slot, 0);
        return true;
      }
      order.target_x = static_cast<std::uint16_t>(x);
      order.target_y = static_cast<std::uint16_t>(y);
      // Tested before walking, with the per-cell bits already cleared, so the collector does not
      // set out for a block with nothing to collect.
      if (first_protected() < 0) {
        set_visit_mask(slot, 0);
        return true;
      }
      int px = x, py = y, sx = 48, sy = 48;
      const Cell* t = env.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      PavementAnchor anchor;
      if (t != nullptr && t->kind >= 1 && t->kind <= 13 && env.pavement != nullptr &&
          env.pavement->pavement_anchor(x, y, g, movement, rng, anchor)) {
        px = anchor.x;
        py = anchor.y;
        sx = anchor.sub_x;
        sy = anchor.sub_y;
      } else if (!movement.cell_walkable(x, y)) {
        int wx = 0, wy = 0;
        if (find_walkable_ring(movement, x, y, wx, wy, nullptr)) {
          px = wx;
          py = wy;
        }
      }
      // Only the goal is stored here. Phase 1 starts the walk, after any kept wait has run out.
      slot.walk_goal_x = static_cast<std::uint16_t>(px);
      slot.walk_goal_y = static_cast<std::uint16_t>(py);
      order.target_sub_x = static_cast<std::uint8_t>(sx);
      order.target_sub_y = static_cast<std::uint8_t>(sy);
      slot.walking = 0;
      stage = 0;
      slot.wait_counter = kept;
      order.set_phase(1);
      return false;
    }
    case 1:
      if (slot.wait_counter != 0) {
        count_down(slot, tick_multiplier);
        return false;
      }
      if (stage == 0) {
        stage = 1;
        if (slot.walk_goal_x != person.x || slot.walk_goal_y != person.y) {
          movement.ensure_walker(index);
          if (movement.walk_to(index, slot.walk_goal_x, slot.walk_goal_y)) {
            movement.set_goal_subcell(index, static_cast<std::int8_t>(order.target_sub_x),
                                      static_cast<std::int8_t>(order.target_sub_y));
            slot.walking = 1;
          }
        }
        return false;
      }
      if (slot.walking != 0) {
        if (!movement.walk_finished(index)) return false;
        // A walk that stops short sends the order back to phase 0 to choose again instead of
        // collecting from afar.
        if (!movement.walk_arrived(index)) {
          slot.walking = 0;
          order.set_phase(0);
          return false;
        }
      }
      slot.walking = 0;
      movement.cancel_walk(index);
      // Asked again on arrival, since the answer may have changed during the walk.
      if (env.pavement != nullptr && !env.pavement->site_accepts(order.target_x, order.target_y, g, movement, rng)) {
        stage = 0;
        slot.wait_counter = 0;
        order.set_phase(0);
        return false;
      }
      if ((order.flags & kOrderGuardOnArrival) != 0) {
        insert_guard_post(slot, person, true);
        return false;
      }
      slot.wait_counter = step_up_ticks(person, order.target_x, order.target_y);
      order.set_phase(2);
      return false;
    case 2: {
      if (slot.wait_counter != 0) {
        count_down(slot, tick_multiplier);
        if (slot.wait_counter != 0) return false;
      }
      Entity stand_in = site_stand_in(order.target_x, order.target_y);
      // A true result ends the whole tour, not just this block.
      if (resolve_strike(slot, person, order, stand_in, store, rng)) return true;
      stage = 0;
      order.set_phase(3);
      return false;
    }
    case 3:
      // The money changes hands in a single tick at stage 0. Stage 1 only lets the time of the act
      // pass, so waiting cannot collect twice.
      if (stage == 0) {
        bool any = false, refused = false;
        int fx = 0, fy = 0;
        for (int i = 0; i < 25; ++i) {
          Cell* b = protected_cell(person, order, mask, i);
          if (b == nullptr) continue;
          // The report covers the whole block but carries the position of the first business
          // visited.
          if (!any) {
            fx = b->x;
            fy = b->y;
          }
          any = true;
          if (!collect_from(*b, person, index, order, store, rng)) refused = true;
          mask |= 1u << i;
        }
        set_visit_mask(slot, mask);
        if (any && collection_reports.size() < kMaxCollectionReports) {
          collection_reports.push_back({static_cast<std::uint32_t>(index), order.kind,
                                        static_cast<std::uint8_t>(refused ? 1 : 0), static_cast<std::uint16_t>(fx),
                                        static_cast<std::uint16_t>(fy)});
        }
        stage = 1;
        slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(7, 166), 0, 0xFFFF));
      }
      count_down(slot, tick_multiplier);
      if (slot.wait_counter == 0) {
        // Drops the per-cell bits, which belong to this block only. Businesses that paid stay
        // excluded through their kSiteCollected flag.
        set_visit_mask(slot, kBlockDone);
        stage = 0;
        slot.wait_counter = step_up_ticks(person, order.target_x, order.target_y);
        order.set_phase(0);
      }
      return false;
    default:
      set_visit_mask(slot, 0);
      stage = 0;
      return true;
  }
}

// Checks that a gathered team has stayed together. A follower three or more cells away on either
// axis makes it gather again; the dead, those in custody and those in vehicles are not counted.
bool OrderSystem::regroup_team(OrderSlot& slot, Entity& person, const Order& order, MovementSystem& movement,
                               EntityStore& store) {
  if (order.men <= 1 || person.followers_gathered == 0 || person.followers.empty()) return false;
  for (const std::uint32_t id : person.followers) {
    const Entity* f = store.find(id);
    if (f == nullptr || f->alive == 0 || in_custody(*f) || f->in_vehicle != 0) continue;
    if (std::max(std::abs(f->x - person.x), std::abs(f->y - person.y)) >= 3) {
      // Clearing this makes team_wait hold the leader until the followers stand again. The order
      // is shared here directly because the serial has not changed, so team_wait would not do it.
      person.followers_gathered = 0;
      share_order_with_team(slot.entity, store);
      movement.cancel_walk(slot.entity);
      slot.walking = 0;
      return true;
    }
  }
  return false;
}

void OrderSystem::mark_target_flags(const Order& order, std::uint16_t bits) {
  if (env.map == nullptr || !order.has_target_cell()) return;
  Cell* c = env.map->cell_at(order.target_x, order.target_y);
  // The flags go on the anchor cell, so targets on different cells of one building mark the same
  // place.
  Cell* a = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
  if (a != nullptr && a->kind >= 1 && a->kind <= 10) a->flags |= bits;
}

// Decides a single attempt and applies its result. False covers both a target that does not
// qualify and a business that refuses; on true the gang holds the racket, even if no money could
// be taken yet.
bool OrderSystem::extort_attempt(std::uint64_t index, EntityStore& store, const Order& order, IRng& rng) {
  if (env.map == nullptr || index >= store.size() || !order.has_target_cell()) return false;
  Entity& e = store.entities[index];
  const int g = e.gang;
  if (g < 0 || g > 3) return false;
  CellMap& map = *env.map;
  Cell* c = map.cell_at(order.target_x, order.target_y);
  Cell* b = c != nullptr ? anchor_cell(map, c) : nullptr;
  if (b == nullptr || !business_use(*b) || site_code(*b, store).code == 0) return false;
  if (b->protector_gang == g || b->owner_gang >= 0) return false;
  const int toward_g = disposition_of(*b, g);
  if (b->protector_gang <= 3) {
    const int r = b->protector_gang;
    // Weighs the gang against the present protector. With 10 blocks for the rival, 20 for the
    // gang, and dispositions of 95 and 90, 10 + 90 + 20 = 120 reaches 95 + 20 = 115 and the
    // business refuses; with 30 blocks it is 120 against 125 and the attempt goes on.
    if (static_cast<std::int64_t>(count_gang_blocks(map, static_cast<std::uint32_t>(r))) + toward_g + 20 >=
        disposition_of(*b, r) + static_cast<std::int64_t>(count_gang_blocks(map, static_cast<std::uint32_t>(g)))) {
      mark_warning(env.gangs, *b, g);
      return false;
    }
  }
  // The person's stats[1] raises the limit: at 20 a business with an even disposition of 128
  // refuses, at 21 it does not.
  if (toward_g >= e.stats[1] + 108) {
    mark_warning(env.gangs, *b, g);
    if (b->control[static_cast<std::size_t>(g)] > 200 && env.justice != nullptr &&
        env.justice->report_crime(18, store, index, 0, b->x, b->y, env.map, &rng) != 0) {
      b->reported_mask = static_cast<std::uint8_t>(b->reported_mask | (1u << g));
    }
    return false;
  }
  if (gang_is_human(g)) clear_warning(*b, g);
  record_racket(*b, g, "extorted");
  const std::uint8_t* standing = map.standing_at(b->x / 5, b->y / 5);
  // The fee follows the gang's standing in this block; the business's own protection level is used
  // only when the map has no standing there. It is set before take_protection, which charges it.
  const std::int64_t level = standing != nullptr ? standing[g] : b->protection_level;
  b->protection_fee = protection_fee(env.economic_model, b->business_row, level);
  const std::int64_t taken = take_protection(*b, e);
  if (taken > 0 && env.counters != nullptr) env.counters->shakedowns += taken;
  // Together the two changes lower the disposition by 16, from 128 to 112 for instance, unless one
  // of them hits its limit.
  b->influence[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(std::max(0, b->influence[static_cast<std::size_t>(g)] - 16));
  b->resentment[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(std::min(255, b->resentment[static_cast<std::size_t>(g)] + 16));
  return true;
}

// Works through the target area one business at a time: choose, walk, step up, attempt, then back
// to phase 0. When no target is left, phase 4 sets kOrderAtSite, and the test below ends the order
// with true.
bool OrderSystem::run_extort_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                      EntityStore& store, IRng& rng) {
  const int g = person.gang;
  if ((order.flags & kOrderAtSite) != 0 || env.map == nullptr || g < 0 || g > 3) return true;
  const std::uint64_t index = slot.entity;
  ensure_target_area(order);
  std::uint8_t& stage = slot.route_failed;
  // Marks the target and returns to phase 0, so one refusal costs the order that target and not
  // the rest of the area.
  const auto refused = [&] {
    note_event(index, order.kind, 0, order.target_x, order.target_y);
    mark_target_flags(order, kSiteOwnRacket);
    order.set_phase(0);
    return false;
  };
  switch (order.phase()) {
    case 0: {
      if (regroup_team(slot, person, order, movement, store)) return false;
      int x = 0, y = 0;
      if (nearest_target_cell(person, order, x, y, &movement, &rng)) {
        order.target_x = static_cast<std::uint16_t>(x);
        order.target_y = static_cast<std::uint16_t>(y);
        slot.walking = 0;
        order.set_phase(1);
        return false;
      }
      order.set_phase(4);
      return false;
    }
    case 4:
      // Done: the mark ends the order on the next tick.
      order.flags |= kOrderAtSite;
      return false;
    case 1: {
      if (!walk_step(slot, person, order.target_x, order.target_y, movement, store, false)) return false;
      // Checked again after the walk, because followers may have fallen behind on the way.
      if (regroup_team(slot, person, order, movement, store)) return false;
      mark_site_and_owner_known(person, order.target_x, order.target_y);
      if (env.pavement != nullptr && !env.pavement->site_accepts(order.target_x, order.target_y, g, movement, rng)) {
        return refused();
      }
      if (!site_unguarded(person, order, order.target_x, order.target_y, store)) return refused();
      if ((order.flags & kOrderGuardOnArrival) != 0) {
        insert_guard_post(slot, person, true);
        return false;
      }
      if (env.intruder_watch != nullptr) {
        const Cell* c = env.map->cell_at(order.target_x, order.target_y);
        const Cell* a = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
        if (a != nullptr && a->kind >= 1 && a->kind <= 11 && business_use(*a)) {
          // Records the visitor under the anchor's index, y times the map width plus x, so the
          // watch knows who is at the site and for what.
          CellWatch& r = env.intruder_watch->ensure_record(
              static_cast<std::size_t>(a->y) * env.map->width_cells() + a->x);
          r.visitor = entity_id(index);
          r.visit_kind = CellWatch::kVisitExtortion;
        }
      }
      slot.wait_counter = step_up_ticks(person, order.target_x, order.target_y);
      stage = 0;
      order.set_phase(2);
      return false;
    }
    case 2: {
      count_down(slot, tick_multiplier);
      if (slot.wait_counter != 0) return false;
      // Set before resolve_strike, so if the order goes on it is already in phase 3, and the
      // fallthrough makes the attempt in this same tick.
      order.set_phase(3);
      Entity stand_in = site_stand_in(order.target_x, order.target_y);
      if (resolve_strike(slot, person, order, stand_in, store, rng)) return true;
      stage = 0;
      [[fallthrough]];
    }
    case 3:
      // The stage allows one attempt per visit; the ticks that follow only run down the time of
      // the act.
      if (stage == 0) {
        stage = 1;
        if (!extort_attempt(index, store, order, rng)) {
          mark_target_flags(order, kSiteOwnRacket);
          note_event(index, order.kind, 0, order.target_x, order.target_y);
        }
        slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(18, 166), 0, 0xFFFF));
      }
      count_down(slot, tick_multiplier);
      if (slot.wait_counter == 0) {
        stage = 0;
        order.set_phase(0);
      }
      return false;
    default:
      return true;
  }
}

// Walks to the source, loads whole cases, carries them to the depot and adds them to the stock for
// sale. A failure also ends the order with true and differs only in the event it posts.
bool OrderSystem::run_export_goods(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                   EntityStore& store) {
  const int g = person.gang;
  const std::uint64_t index = slot.entity;
  const auto fail = [&] {
    note_event(index, order.kind, 0);
    return true;
  };
  if (env.map == nullptr || env.gangs == nullptr || g < 0 || g > 3 ||
      static_cast<std::size_t>(g) >= env.gangs->size() || !order.has_target_cell()) {
    return fail();
  }
  GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
  int depot_x = -1, depot_y = -1;
  if (gang.depot_x != 0xFFFF && gang.depot_y != 0xFFFF) {
    depot_x = gang.depot_x;
    depot_y = gang.depot_y;
  } else if (gang.hq_x >= 0) {
    depot_x = gang.hq_x;
    depot_y = gang.hq_y;
  }
  // The source is asked for only while loading: once the cases are on
  // their way, a source that changed hands does not lose them.
  Cell* source = nullptr;
  std::uint16_t* stock[3] = {};
  // Looks the source up again on each tick of phases 0 and 1, so a source lost during the walk
  // fails the order before loading. Rented-out premises and a whole building keep their stock in
  // different fields, and the pointers hide that from the loading code.
  const auto find_source = [&] {
    Cell* c = env.map->cell_at(order.target_x, order.target_y);
    source = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
    if (source == nullptr) return false;
    if (source->has_premises != 0 && source->premises.owner_gang == g) {
      stock[0] = &source->premises.stock_main;
      stock[1] = &source->premises.stock_extra;
      stock[2] = &source->premises.stock_press;
      return true;
    }
    if ((source->kind == 6 || business_use(*source)) && source->owner_gang == g) {
      for (int k = 0; k < 3; ++k) stock[k] = &source->goods[static_cast<std::size_t>(k)];
      return true;
    }
    return false;
  };
  if (order.phase() < 2 && !find_source()) return fail();
  const auto unload = [&](std::array<std::int32_t, 3>& into) {
    for (int k = 0; k < 3; ++k) into[static_cast<std::size_t>(k)] += slot.export_cargo[k] * kCaseUnits;
    slot.export_cargo[0] = slot.export_cargo[1] = slot.export_cargo[2] = 0;
  };
  switch (order.phase()) {
    case 0: {
      // At least one kind of goods must fill a whole case of 100 units, otherwise the walk is not
      // worth starting.
      const bool stocked = *stock[0] > 99 || *stock[1] > 99 || *stock[2] > 99;
      if (depot_x < 0 || !stocked) return fail();
      if (!walk_step(slot, person, order.target_x, order.target_y, movement, store, false)) return false;
      // walk_step also returns true when the walk failed, so the position decides whether loading
      // may begin.
      if (!near_or_arrived(movement, index, person, order.target_x, order.target_y, 1)) return fail();
      order.set_phase(1);
      return false;
    }
    case 1: {
      bool loaded = false;
      for (int k = 0; k < 3; ++k) {
        // Only full cases leave: 250 units load 2 cases and 50 stay. With 30000 units there would
        // be 300 cases, so 255 are taken and 4500 units remain.
        int cases = *stock[k] / kCaseUnits;
        if (cases > kMaxCases) {
          *stock[k] = static_cast<std::uint16_t>(*stock[k] - kMaxCases * kCaseUnits);
          cases = kMaxCases;
        } else {
          *stock[k] = static_cast<std::uint16_t>(*stock[k] % kCaseUnits);
        }
        slot.export_cargo[k] = static_cast<std::uint8_t>(cases);
        loaded = loaded || cases != 0;
      }
      if (!loaded) return fail();
      sim_log("export: g%d loaded %d/%d/%d cases at (%u,%u)", g, slot.export_cargo[0], slot.export_cargo[1],
              slot.export_cargo[2], source->x, source->y);
      order.set_phase(2);
      return false;
    }
    case 2:
      if (depot_x < 0) {
        // Cases already loaded are not lost when the trip fails; they go to the depot stock
        // instead of the stock for sale.
        unload(gang.depot_stocks);
        return fail();
      }
      if (!walk_step(slot, person, depot_x, depot_y, movement, store, false)) return false;
      if (!near_or_arrived(movement, index, person, depot_x, depot_y, 1)) {
        unload(gang.depot_stocks);
        return fail();
      }
      order.set_phase(3);
      return false;
    case 3: {
      // Copied first because unload zeroes the cargo, and the log line still needs the counts.
      const int a = slot.export_cargo[0], b = slot.export_cargo[1], d = slot.export_cargo[2];
      unload(gang.export_stocks);
      sim_log("export: g%d unloaded %d/%d/%d cases at the depot (%u,%u) \xE2\x80\x94 for sale at the export ratio", g,
              a, b, d, depot_x, depot_y);
      return true;
    }
    default:
      return fail();
  }
}

}  // namespace vyr::core
