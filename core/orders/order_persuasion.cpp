// The orders that win persons over: Recruit, Bribe person, Intimidate,
// Employ police (its area form) and Bribe official.

#include <algorithm>
#include <cstdlib>

#include "core/law/justice_system.h"
#include "core/law/police.h"
#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/incident.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

// Marks the anchor fields as empty. The site form of run_intimidate reads it as the sign that a
// new target may be searched for.
constexpr std::uint16_t kNotChosen = 0xFFFF;
constexpr int kHireLimit = 5;
// Rings around the employer's own cell: 9 of them make a square of 19 by 19 cells.
constexpr int kOfficerRings = 9;
// Bounds on the random search for a street cell, so that an area with no fitting cell ends the
// search instead of looping for ever.
constexpr std::uint32_t kBlockDraws = 8192;
constexpr int kCellDraws = 64;

int chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }

void reset_travel_point(Order& order) {
  order.anchor_x = kNotChosen;
  order.anchor_y = kNotChosen;
}

// Expects a pointer to the first of four lists, one for each gang. Without lists nobody counts as
// listed.
bool in_any_list(const std::vector<std::uint32_t>* lists, std::uint32_t id) {
  if (lists == nullptr) return false;
  for (int g = 0; g < 4; ++g) {
    if (std::find(lists[g].begin(), lists[g].end(), id) != lists[g].end()) return true;
  }
  return false;
}

// A missing or short table gives the fallback, so callers needn't check its size.
std::int32_t tuning_value(const std::vector<std::int32_t>* tuning, std::size_t i, std::int32_t fallback) {
  return tuning != nullptr && tuning->size() > i ? (*tuning)[i] : fallback;
}

}  // namespace

// The caller must have checked that env.gangs is set and g lies inside it, as both callers here
// do. The wage is fixed from the recruit's role at this moment and entered as the last wage too.
void OrderSystem::join_gang(Entity& recruit, int g) {
  recruit.gang = g;
  recruit.hired_week = (env.week != nullptr ? *env.week : 0) + 1;
  recruit.joining_byte = 100;
  const auto wage = static_cast<std::uint16_t>(std::clamp<std::int32_t>(recruit.role_wage(), 0, 0xFFFF));
  recruit.wage = wage;
  recruit.last_wage = wage;
  // The wage budget is spent down to 0, never past it.
  GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
  // A budget of 30 against a wage of 50 ends at 0; unsigned subtraction would wrap to a huge
  // budget and let hiring go on.
  gang.wage_budget = static_cast<std::uint16_t>(std::max(0, gang.wage_budget - static_cast<int>(wage)));
}

// Returns how many were taken, 0 also when the site or gang doesn't fit. With a list the ids are
// only noted on it, and neither gang nor wage changes; without one each person joins at once.
int OrderSystem::hire_at_site(const Entity& recruiter, int x, int y, EntityStore& store,
                              std::vector<std::uint32_t>* list) {
  const int g = recruiter.gang;
  if (env.map == nullptr || env.gangs == nullptr || g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) {
    return 0;
  }
  const CellMap& map = *env.map;
  const Cell* site = x >= 0 && y >= 0 ? map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
                                      : nullptr;
  if (site == nullptr || site->kind < 1 || site->kind > 10) return 0;
  // Cells of one site share a key, so a person counts as present on whichever cell of it he
  // stands.
  const std::int64_t key = map.site_key(site->x, site->y);
  // The gang's size and the unattached persons standing on the site, in one
  // pass over the records: a member of a gang is never a candidate. Hiring
  // one changes no other's standing here, so they are picked out before the
  // sort, which then orders only them (its order is total: the same as in a
  // sort of all).
  // Both count only living persons, and a candidate is usable, none of
  // which needs his record read: the store's state row tells them, and the
  // tests of the record then read its first line before any other.
  int size = 0;
  std::vector<std::uint64_t> candidates;
  const std::uint8_t* const hot = store.hot_row();
  constexpr std::uint8_t kLiving = EntityStore::kHotPerson | EntityStore::kHotAlive;
  for (std::size_t i = 0; i < store.size(); ++i) {
    const std::uint8_t h = hot[i];
    if ((h & kLiving) != kLiving) continue;
    const Entity& c = store.entities[i];
    if (c.gang >= 0) {
      // The size is counted across the whole map, not just at the site; prisoners and one class of
      // subtype 28 are left out.
      if (c.gang == g && (c.subtype != 28 || c.entity_class != 15) && c.in_prison == 0) ++size;
      continue;
    }
    // In custody or in a vehicle: not usable.
    if ((h & (EntityStore::kHotHeld | EntityStore::kHotInVehicle)) != 0) continue;
    if ((c.subtype != 26 && c.subtype != 27 && c.subtype != 29) || is_held(c)) continue;
    const Cell* at = map.cell_at(c.x, c.y);
    if (at != nullptr && map.site_key(at->x, at->y) == key) candidates.push_back(i);
  }
  const std::int32_t t1 = tuning_value(env.tuning, 0, 40), t2 = tuning_value(env.tuning, 1, 36),
                     t3 = tuning_value(env.tuning, 2, 45);
  // An alertness of 100 gives 178. The more alert the recruiter, the higher the like value he can
  // still work with.
  const int threshold = recruiter.alertness / 2 + 128;
  // The order decides who is taken, as the loop can stop at five persons or at an empty budget
  // before it reaches the end.
  sort_by_recent_move(store, candidates);
  int taken = 0;
  for (const std::uint64_t i : candidates) {
    if (taken >= kHireLimit) break;
    Entity& c = store.entities[i];
    const std::uint32_t id = entity_id(i);
    // Covers the lists of all four gangs, so nobody is noted twice or claimed by two of them.
    if (in_any_list(env.hire_lists, id)) continue;
    // A value equal to the threshold still passes here, while run_recruit turns it down for a
    // named target. Gangs above 3 have no entry in the table and count as 0.
    if ((g <= 3 ? c.like[static_cast<std::size_t>(g)] : 0) > threshold) continue;
    const int skill = c.skill_average();
    // A quarter of the alertness is the floor; only subtype 29 can raise it by his best single
    // stat, as the other candidates are 26 and 27.
    int top = c.alertness / 4;
    if (c.subtype != 26 && c.subtype != 27) {
      for (const std::uint8_t s : c.stats) top = std::max<int>(top, s);
    }
    // With an alertness of 100 and the fallback of 40 the bound is 140 / 4 = 35, so a best value
    // of 36 is passed over.
    if (c.subtype == 29 && (recruiter.alertness + t1) / 4 < top) continue;
    // Larger gangs can draw better men: at a size of 10 the fallbacks allow an average of 46 and a
    // best value of 55. The size is not raised during the loop, so each candidate is measured
    // against the same figure.
    if (skill > size + t2 || top > size + t3) continue;
    // Tested anew for each person, because join_gang has just lowered the budget. A listing costs
    // nothing yet and isn't stopped by it.
    if (list == nullptr && (*env.gangs)[static_cast<std::size_t>(g)].wage_budget < 1) break;
    if (env.hood_pool != nullptr) std::erase(*env.hood_pool, id);
    if (list != nullptr) {
      list->push_back(id);
      sim_log("recruit: g%d listed tag-%u at (%u,%u)", g, c.subtype, c.x, c.y);
    } else {
      join_gang(c, g);
      sim_log("recruit: g%d hired tag-%u at (%u,%u) wage %u", g, c.subtype, c.x, c.y, c.wage);
    }
    ++taken;
  }
  return taken;
}

// Has three forms, tried in turn: a named person, an area worked cell by cell (only with hire
// lists), and a single site. True means that the order is over, whether or not anyone was won.
bool OrderSystem::run_recruit(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng& rng) {
  const int g = person.gang;
  if (env.gangs == nullptr || g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) {
    note_event(slot.entity, order.kind, 0);
    return true;
  }
  const int threshold = person.alertness / 2 + 128;
  // Left null for a gang above 3 or without lists, and that is what makes the recruits join at
  // once further down.
  std::vector<std::uint32_t>* list = g <= 3 && env.hire_lists != nullptr ? &env.hire_lists[g] : nullptr;

  if (order.target_entity != 0 || order.target_tag != 0) {
    const std::uint32_t id = find_target(store, order);
    Entity* t = store.find(id);
    // Checked on each call, since the target can be lost, arrested or taken into the gang while
    // the recruiter is still walking.
    if (t == nullptr || !usable(*t) || is_held(*t) || t->gang == g) {
      note_event(slot.entity, order.kind, 0);
      return true;
    }
    if (!approach_target(slot, person, *t, movement, 1, true)) return false;
    // Loyalty weighs only for a member of some gang who isn't exempt. A level of 90 and a like of
    // 90 make 180, which beats the threshold of 178 that goes with an alertness of 100.
    const int loyalty = t->gang < 0 || t->loyalty_exempt != 0 ? 0 : t->loyalty_level;
    const int resistance = loyalty + (g <= 3 ? t->like[static_cast<std::size_t>(g)] : 0);
    if (resistance >= threshold) {
      note_event(slot.entity, order.kind, 0);
      return true;
    }
    queue_sighting(*t, id, true);
    t->listed_prior = 0;
    t->listed = 1;
    if (list != nullptr) {
      if (!in_any_list(env.hire_lists, id)) {
        list->push_back(id);
        sim_log("recruit: g%d listed tag-%u at (%u,%u)", g, t->subtype, t->x, t->y);
      }
    } else {
      // The mark set above is taken back, since he joins now and waits on no list.
      t->listed = 0;
      join_gang(*t, g);
      sim_log("recruit: g%d poached tag-%u at (%u,%u) wage %u", g, t->subtype, t->x, t->y, t->wage);
    }
    return true;
  }

  // While a cell of the area is worked its own bit is still set: it answers
  // for the scan of the whole map-sized grid on every step of the walk and
  // the wait.
  if (list != nullptr && (order.payload.test(order.target_x, order.target_y) || order.payload.any())) {
    // Finishes one cell: its bit is cleared so that the search won't pick it again, and phase 0
    // looks for the next. It returns false so that the cases can return its result directly.
    const auto drop_cell = [&] {
      order.payload.clear(order.target_x, order.target_y);
      reset_travel_point(order);
      slot.walking = 0;
      order.set_phase(0);
      return false;
    };
    switch (order.phase()) {
      case 0: {
        int x = 0, y = 0;
        if (!nearest_target_cell(person, order, x, y, &movement, &rng)) {
          order.set_phase(4);
          return true;
        }
        order.target_x = static_cast<std::uint16_t>(x);
        order.target_y = static_cast<std::uint16_t>(y);
        reset_travel_point(order);
        slot.walking = 0;
        order.set_phase(1);
        return false;
      }
      case 1: {
        // The approach may put another order into the slot. A changed serial shows that, and the
        // phase must then be left alone.
        const std::int32_t serial = slot.serial;
        const int r = approach_site(slot, person, order, movement, store, rng, 0);
        if (slot.serial != serial) return false;  // a guard post went in front
        if (r == 0) return false;
        if (r < 0) return drop_cell();
        const Cell* c = env.map->cell_at(order.target_x, order.target_y);
        const Cell* a = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
        if (a == nullptr || a->kind < 1 || a->kind > 10) return drop_cell();
        const SiteCode code = site_code(*a, store);
        if ((code.code == 28 || code.code == 30) && code.gang != g) return drop_cell();
        // The phase stays at 1, so this order makes its approach again after the guard post.
        if ((order.flags & kOrderGuardOnArrival) != 0) {
          insert_guard_post(slot, person, false);
          return false;
        }
        Entity stand_in = site_stand_in(order.target_x, order.target_y);
        // The strike comes before any hiring: if it settles the order or the recruiter dies of it,
        // nobody is listed.
        if (resolve_strike(slot, person, order, stand_in, store, rng) || person.alive == 0) return true;
        hire_at_site(person, order.target_x, order.target_y, store, list);
        // The wait is served even if nobody was found, because the count from hire_at_site isn't
        // used in this form.
        slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(15, 166), 0, 0xFFFF));
        order.set_phase(3);
        return false;
      }
      case 3:
        if (slot.wait_counter != 0) {
          slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
          return false;
        }
        // The cell is dropped only after the wait. Until then its set bit keeps the calls in the
        // area form.
        return drop_cell();
      default:
        return true;
    }
  }

  const int x = order.target_x != 0xFFFF ? order.target_x : slot.home_x;
  const int y = order.target_y != 0xFFFF ? order.target_y : slot.home_y;
  if (order.phase() == 0) {
    if (!walk_step(slot, person, x, y, movement, store, false)) return false;
    // The walk can end short of the site; more than one cell away counts as a failure.
    if (!near_or_arrived(movement, slot.entity, person, x, y, 1)) {
      note_event(slot.entity, order.kind, 0);
      return true;
    }
    order.set_phase(1);
    return false;
  }
  if (hire_at_site(person, x, y, store, list) == 0) note_event(slot.entity, order.kind, 0);
  return true;
}

// Phases 0 to 2 approach the target, phase 3 makes the offer once, and phase 4 means it has been
// made. The target is looked up on each call, so losing him on the way ends the order.
bool OrderSystem::run_bribe_person(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                   EntityStore& store, IRng& rng) {
  const int g = person.gang;
  const std::uint32_t id = find_target(store, order);
  Entity* t = store.find(id);
  if (t == nullptr || !usable(*t)) {
    note_event(slot.entity, order.kind, 0);
    return true;
  }
  const int phase = order.phase();
  if (phase < 3) {
    if (approach_target(slot, person, *t, movement, 1, false)) {
      order.set_phase(3);
    } else if (phase == 0) {
      order.set_phase(1);
    }
    return false;
  }
  if (phase > 3) return true;
  // Set before the outcome is known, so a further call returns at the check above and the price
  // can't be paid twice.
  order.set_phase(4);
  // With an alertness of 100 and a second stat of 20, a disposition of 119 accepts and 120
  // refuses.
  if (t->disposition(g) >= person.alertness + person.stats[1]) {
    // Only a refusing target with a loyalty above 200 to the briber's gang goes on to report it,
    // and his bit is set only if report_crime returned something other than 0.
    if (g >= 0 && g <= 3 && t->loyalty[static_cast<std::size_t>(g)] > 200 && env.justice != nullptr &&
        env.justice->report_crime(order.kind, store, slot.entity, id, t->x, t->y, env.map, &rng) != 0) {
      t->reported_by = static_cast<std::uint8_t>(t->reported_by | (1u << g));
    }
    note_event(slot.entity, order.kind, 0);
    return true;
  }
  if (env.gangs != nullptr && g >= 0 && static_cast<std::size_t>(g) < env.gangs->size()) {
    // An amount in the order of 1 or more is the price; otherwise the target's own fee is asked.
    // Refusals have returned by now, so only an accepted bribe costs money.
    const std::int64_t price =
        order.amount >= 1 ? order.amount : t->professional_fee(id, g, env.justice, env.tuning, store);
    GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
    gang.cash -= price;
    gang.bribes_total += price;
  }
  if (g < 0 || g > 3) return true;
  t->bribed_by = static_cast<std::uint8_t>(t->bribed_by | (1u << g));
  bool witness = false;
  if (t->subtype == 16 && env.justice != nullptr) {
    for (const CrimeCase& c : env.justice->cases) {
      if (std::find(c.witnesses.begin(), c.witnesses.end(), id) != c.witnesses.end()) witness = true;
    }
  }
  const int s = t->subtype;
  // For these subtypes like drops to 80 percent and fear rises by a tenth, held at 255: a like of
  // 100 becomes 80, a fear of 240 becomes 255. A man of subtype 16 who is a witness is left out,
  // as his bribe works on the cases instead.
  if (s == 15 || s == 24 || s == 25 || s == 35 || (s == 16 && !witness)) {
    const auto k = static_cast<std::size_t>(g);
    t->like[k] = static_cast<std::uint8_t>(t->like[k] * 80 / 100);
    t->fear[k] = static_cast<std::uint8_t>(std::min(255, t->fear[k] * 110 / 100));
  }
  // His name goes only from cases against the briber's own gang; he remains a witness in those
  // against others. The justice pointer is set here, since witness can't be true without it.
  if (witness) {
    for (CrimeCase& c : env.justice->cases) {
      if (c.suspect_gang == g) std::erase(c.witnesses, id);
    }
  }
  return true;
}

// With a named target the order ends after one attempt. Otherwise it goes from site to site, phase
// 0 choosing and approaching, phase 3 acting, until a search finds no more.
bool OrderSystem::run_intimidate(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                 EntityStore& store, IRng& rng) {
  const int phase = order.phase();
  // Handled before the target is looked up, so the closing wait runs out even if he has since
  // gone.
  if (phase == 4) {
    slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
    return slot.wait_counter == 0;
  }
  if (order.target_entity != 0 || order.target_tag != 0) {
    const std::uint32_t id = find_target(store, order);
    Entity* t = store.find(id);
    if (t == nullptr || !usable(*t)) {
      note_event(slot.entity, order.kind, 0);
      return true;
    }
    switch (phase) {
      case 0:
        if (!site_unguarded(person, order, t->x, t->y, store)) return true;
        // Someone within one cell is dealt with on the next call, without an approach.
        order.set_phase(chebyshev(person.x, person.y, t->x, t->y) < 2 ? 3 : 1);
        return false;
      case 1:
      case 2:
        if (approach_target(slot, person, *t, movement, 1, false)) {
          // Walkers are addressed by index, which is the id less one. The target is stopped and
          // held so that he is still there when phase 3 runs.
          movement.cancel_walk(id - 1);
          movement.hold_walker(id - 1);
          order.set_phase(3);
        }
        return false;
      case 3: {
        // The hold is lifted before the attempt is resolved, so each way out of this phase leaves
        // the target free to walk.
        movement.set_hold(id - 1, false);
        order.set_phase(4);
        if (!resolve_intimidation(slot, person, order, t->subtype, id, nullptr, store, &rng)) return true;
        slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(19, 0), 0, 0xFFFF));
        return slot.wait_counter == 0;
      }
      default:
        return true;
    }
  }

  if (env.map == nullptr) return true;
  if (phase == 0) {
    // A new target is chosen only when no travel point is set and no walk is on; otherwise each
    // call of a long approach would pick another site.
    if (order.anchor_x == kNotChosen && slot.walking == 0) {
      ensure_target_area(order);
      int x = 0, y = 0;
      if (!nearest_target_cell(person, order, x, y, &movement, &rng)) return true;
      order.target_x = static_cast<std::uint16_t>(x);
      order.target_y = static_cast<std::uint16_t>(y);
      order.target_sub_x = 48;
      order.target_sub_y = 48;
    }
    const std::int32_t serial = slot.serial;
    const int r = approach_site(slot, person, order, movement, store, rng, 1);
    // As in run_recruit, a changed serial means that the slot now holds something else, and the
    // order is left as it is.
    if (slot.serial != serial || r == 0) return false;
    if (r == -1) {
      note_event(slot.entity, order.kind, 0);
      // The building he stands in is marked; standing outside it (at its
      // pavement), the target's, or the next search would pick it again.
      Cell* here = env.map->cell_at(person.x, person.y);
      Cell* a = here != nullptr ? anchor_cell(*env.map, here) : nullptr;
      if (a == nullptr || a->kind < 1 || a->kind > 11) {
        here = env.map->cell_at(order.target_x, order.target_y);
        a = here != nullptr ? anchor_cell(*env.map, here) : nullptr;
      }
      if (a != nullptr && a->kind >= 1 && a->kind <= 11) a->flags |= kSiteRefused;
      reset_travel_point(order);
      return false;
    }
    // The approach works on a person, so a bare entity holding just the target's coordinates is
    // passed in. Within two cells the result is taken as an arrival.
    if (r == -2 && chebyshev(person.x, person.y, order.target_x, order.target_y) > 2) {
      Entity spot;
      spot.x = order.target_x;
      spot.y = order.target_y;
      approach_target(slot, person, spot, movement, 2, false);
      return false;
    }
    movement.cancel_walk(slot.entity);
    slot.walking = 0;
    if (r == 1) {
      // Only a result of 1 puts him on the target cell itself; the others leave him where he
      // stopped.
      store.set_cell(person, order.target_x, order.target_y);
    }
    reset_travel_point(order);
    slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(19, 0), 0, 0xFFFF));
    order.set_phase(3);
    return false;
  }
  if (phase != 3) return true;
  if (slot.wait_counter != 0) {
    slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
    return false;
  }
  Cell* c = env.map->cell_at(order.target_x, order.target_y);
  Cell* a = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
  bool attempted = false, success = false, next_site = false;
  if (a != nullptr && a->kind >= 1 && a->kind <= 10) {
    // Read after the wait, so the attempt falls on whoever holds the site by then.
    const SiteCode code = site_code(*a, store);
    if (code.code == 15) {
      attempted = true;
      success = resolve_intimidation(slot, person, order, 15, 0, a, store, &rng);
    } else if (code.code == 28) {
      attempted = true;
      success = resolve_intimidation(slot, person, order, 28, a->manager_id, a, store, &rng);
    } else if (code.code == 30) {
      note_event(slot.entity, order.kind, 0);
    } else {
      next_site = true;
    }
  } else {
    next_site = true;
  }
  // The player is told of a failed attempt and of a site with code 30, but not of one that was
  // merely passed over, nor when the order is itself an interruption.
  if (!next_site && (!attempted || !success) && person.gang >= 0 && person.gang <= 3 &&
      (order.flags & kOrderInterruption) == 0) {
    post_notice(8, static_cast<std::int32_t>(slot.entity + 1), order.kind);
  }
  order.set_phase(0);
  reset_travel_point(order);
  return false;
}

// Searches outward in square rings, so nearest means the smallest ring, and within a ring the
// fixed order of the scan decides. out_id is written only when true is returned.
bool OrderSystem::nearest_officer(const Entity& employer, std::uint64_t employer_index, const EntityStore& store,
                                  std::uint32_t& out_id) const {
  if (env.map == nullptr) return false;
  const int g = employer.gang;
  // Negative coordinates are refused before the cast to unsigned, as the rings run over the map's
  // edge when the employer stands near it.
  const auto street = [&](int x, int y) {
    const Cell* c = x >= 0 && y >= 0 ? env.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
                                     : nullptr;
    return c != nullptr && c->kind == 0;
  };
  const auto officer_at = [&](int x, int y) {
    if (!street(x, y)) return false;
    for (std::size_t i = 0; i < store.size(); ++i) {
      const Entity& e = store.entities[i];
      if (e.x != x || e.y != y || (e.subtype != 17 && e.subtype != 18) || !usable(e) || is_held(e)) continue;
      if (i == employer_index) continue;
      // An officer already on the gang's payroll is passed over and the search goes on to the
      // next.
      if (g >= 0 && g <= 3 && (e.payroll_bits & (1u << g)) != 0) continue;
      if (!has_line_of_sight(employer, e)) continue;
      out_id = entity_id(i);
      return true;  // the first such person on the cell counts
    }
    return false;
  };
  const int x = employer.x, y = employer.y;
  if (officer_at(x, y)) return true;
  for (int i = 1; i <= kOfficerRings; ++i) {
    // The two side columns take the corners, and the rows below leave them out, so no cell is
    // tried twice: ring 1 has 6 cells here and 2 there.
    for (int k = -i; k <= i; ++k) {
      if (officer_at(x - i, y + k) || officer_at(x + i, y + k)) return true;
    }
    for (int l = 1 - i; l <= i - 1; ++l) {
      if (officer_at(x + l, y - i) || officer_at(x + l, y + i)) return true;
    }
  }
  return false;
}

// The result differs from the other orders here: true also while walking or waiting, and false
// only when the map, gang or area won't do or no street cell was drawn. Phase 0 wanders through
// the area on the lookout; phase 1 goes up to the officer found and puts him on the payroll.
bool OrderSystem::run_employ_police_area(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                         EntityStore& store, IRng& rng) {
  const int g = person.gang;
  const std::uint64_t index = slot.entity;
  if (env.map == nullptr || g < 0 || g > 3) return false;
  if (order.phase() == 0) {
    // The lookout is kept during the walk, on each call, and not just at its end.
    if (slot.walking != 0 && !movement.walk_finished(index)) {
      std::uint32_t id = 0;
      if (!nearest_officer(person, index, store, id)) return true;
      Entity& officer = store.entities[id - 1];
      // A like of 150 less a fear of 30 makes 120, so an employer with an alertness of 100 is
      // turned down. The walk then simply goes on.
      if (person.alertness < officer.like[static_cast<std::size_t>(g)] - officer.fear[static_cast<std::size_t>(g)]) {
        officer.add_like(g, 16);
        report_to_player(index, person, 13, 66);
        if (officer.loyalty[static_cast<std::size_t>(g)] > 200 && env.justice != nullptr) {
          env.justice->report_crime(17, store, index, id, officer.x, officer.y, env.map, &rng);
          officer.reported_by = static_cast<std::uint8_t>(officer.reported_by | (1u << g));
        }
        return true;
      }
      order.target_tag = officer.tag;
      order.target_entity = id;
      order.set_phase(1);
      report_to_player(index, person, 13, 0);
      movement.cancel_walk(index);
      slot.walking = 0;
      // Marks the approach as still to be made. Phase 1 tests it before the wait counter, so the
      // wait of 160 to 319 begins to run only when he has reached the officer.
      slot.step_counter = 1;
      slot.wait_counter = static_cast<std::uint16_t>(rng.next() % 160 + 160);
      movement.end_idle_step(person, index, rng);
      return true;
    }
    slot.step_counter = 0;
    slot.walking = 0;
    const BitGrid& area = order.payload;
    if (area.width == 0 || area.height == 0) return false;
    for (std::uint32_t draw = 0; draw < kBlockDraws; ++draw) {
      // The area grid is in blocks of 5 by 5 cells: block 3 with a draw of 2 gives cell 17. Draws
      // that hit a block outside the area are simply repeated.
      const int bx = static_cast<int>(rng.next() % area.width);
      const int by = static_cast<int>(rng.next() % area.height);
      if (!area.test(bx, by)) continue;
      for (int t = 0; t < kCellDraws; ++t) {
        const int cx = bx * 5 + static_cast<int>(rng.next() % 5);
        const int cy = by * 5 + static_cast<int>(rng.next() % 5);
        const Cell* c = env.map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
        if (c == nullptr || c->kind != 0 || c->shape > 54 || (c->road_flags & 1) == 0) continue;
        movement.ensure_walker(index);
        // If the walk is refused, walking stays 0 and the next call draws another cell.
        if (movement.walk_to(index, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy))) slot.walking = 1;
        return true;
      }
    }
    return false;
  }
  const std::uint32_t id = find_target(store, order);
  Entity* officer = store.find(id);
  // The officer may be lost before he is hired. The counters are cleared with the phase, so
  // nothing of the old wait is left for the next one.
  if (officer == nullptr || !usable(*officer)) {
    order.set_phase(0);
    slot.step_counter = 0;
    slot.wait_counter = 0;
    slot.walking = 0;
    return true;
  }
  if (slot.step_counter != 0) {
    if (!approach_target(slot, person, *officer, movement, 1, false)) return true;
    slot.step_counter = 0;
  }
  if (slot.wait_counter != 0) {
    slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
    return true;
  }
  person.add_to_payroll(id - 1, store.entities);
  if (env.city_hall != nullptr && g >= 0 && g <= 3) {
    // The city hall keeps its own copy of the count, which has to be renewed whenever the payroll
    // grows.
    env.city_hall->payroll_count[g] = static_cast<std::int32_t>(person.payroll.size());
  }
  order.set_phase(0);
  report_to_player(index, person, 49, 0);
  slot.walking = 0;
  return true;
}

// Phase 0 sets him on his way, phase 1 waits for the arrival and makes the offer, and phase 2
// waits out an accepted one. True means that the order is over.
bool OrderSystem::run_bribe_official(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                     EntityStore& store) {
  const int c = order.setup_class;
  const bool official = c == 17 || c == 18 || c == 21 || c == 22 || c == 32 || c == 33;
  if (!official || person.gang < 0 || person.gang > 3 || !env.resolve_bribe) return true;
  const std::uint64_t index = slot.entity;
  // Shared by the two phases that can reach the official. Only an answer of 1 keeps the order
  // alive, for the closing wait; 2 is noted as a failure, and anything else ends it silently.
  const auto offer = [&] {
    const int answer = env.resolve_bribe(index, order);
    if (answer == 2) note_event(index, order.kind, 0);
    if (answer != 1) return true;
    order.set_phase(2);
    slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(41, 12000), 0, 0xFFFF));
    return false;
  };
  switch (order.phase()) {
    case 0:
      // Set before the journey is asked for, so that it is requested only once.
      order.set_phase(1);
      slot.walking = 0;
      if (order.has_target_cell()) {
        // Driving is tried first and walking only if no journey comes about. If neither does, or
        // the order has no target cell, the offer is made from where he stands.
        if (env.driving != nullptr &&
            env.driving->request_journey(store, index, order.target_x, order.target_y, movement, false)) {
          return false;
        }
        movement.ensure_walker(index);
        if (movement.walk_to(index, order.target_x, order.target_y)) {
          slot.walking = 1;
          return false;
        }
      }
      return offer();
    case 1:
      if (slot.walking != 0) {
        if (!movement.walk_finished(index)) return false;
        slot.walking = 0;
      }
      if (env.driving != nullptr && env.driving->has_journey(index)) return false;
      return offer();
    default:
      // The counter is lowered and tested in the same call, so the order ends on the call that
      // brings it to 0.
      slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
      return slot.wait_counter == 0;
  }
}

}  // namespace vyr::core
