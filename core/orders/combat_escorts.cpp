// Taking a person away: a gang's Kidnap, which seizes, leads and holds a
// captive, and the police Arrest escort, which walks an arrestee to the
// station and books him into custody.

#include <algorithm>
#include <cstdlib>

#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Runs two multi-call procedures in which one person leads another, with progress kept in the
// order and its slot between calls. A kidnap goes through phases 0, 1, 3 and 2 and ends in 6 or 7;
// an arrest uses escort_stage 0 to reach the arrestee and 1 to lead him, then closes in
// bank_arrest. Both run methods return false to be called again and true when the order is over.
// seize and release change captive flag, escort link and walker hold together, and these must
// agree.
bool gun_item(int k) { return k == 1 || k == 2 || k == 3 || k == 9 || k == 10; }
bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
// Diagonal steps count as one, so (2,3) and (5,4) are 3 apart, and a result of 1 or less means
// touching or sharing a cell.
int chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }

// The walk is cancelled and the idle step ended before the hold goes on, so no movement is left
// running under it.
void seize(EntityStore& store, Entity& victim, std::uint64_t vi, std::uint32_t holder, MovementSystem& movement,
           IRng& rng) {
  victim.captive_flag = 1;
  store.set_escort_id(victim, holder);
  movement.cancel_walk(vi);
  movement.end_idle_step(victim, vi, rng);
  movement.hold_walker(vi);
}

// Undoes seize, but not the held mark that bank_arrest sets for custody.
void release(EntityStore& store, Entity& victim, std::uint64_t vi, MovementSystem& movement) {
  victim.captive_flag = 0;
  store.set_escort_id(victim, 0);
  movement.set_hold(vi, false);
}

}  // namespace

// Drives one kidnap by the phase stored in the order. Phase 0 approaches, 1 overcomes and seizes,
// 3 leads the victim away and 2 stores him at the destination.
bool OrderSystem::run_kidnap(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                             EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  const std::uint32_t captor_id = entity_id(index);
  const std::uint32_t vid = find_target(store, order);
  Entity* victim = store.find(vid);
  // When vid is 0 this wraps to a huge index. It is used only after the null check on victim has
  // passed.
  const std::uint64_t vi = vid - 1;
  const auto end = [&](int phase) {
    order.set_phase(static_cast<unsigned>(phase));
    // Hostility rises by 16 on failed attempts as well as on successful ones, unless the victim no
    // longer exists or has no gang.
    if (env.gangs != nullptr && victim != nullptr && victim->gang >= 0) {
      raise_hostility(*env.gangs, victim->gang, person.gang, 16, "member kidnapped");
    }
    return true;
  };
  const auto drop_pending = [&]() {
    // Removes only captives still on the way. Those already marked at_base by earlier kidnaps of
    // the same holder stay in the list.
    captives.erase(std::remove_if(captives.begin(), captives.end(),
                                 [&](const Captive& r) { return r.holder == captor_id && r.at_base == 0; }),
                  captives.end());
  };
  const auto abandon = [&]() {
    note_event(index, order.kind, 0);
    slot.route_failed = 0;
    return end(7);
  };
  // For a victim no longer in this captor's hands. He is not released here, because his hold may
  // now belong to someone else.
  const auto lost = [&]() {
    drop_pending();
    movement.cancel_walk(index);
    slot.walking = 0;
    return end(6);
  };
  // For a victim still held when the way ahead fails: he goes free and his pending record goes
  // with him.
  const auto let_go = [&]() {
    release(store, *victim, vi, movement);
    drop_pending();
    return end(6);
  };
  if (victim == nullptr) {
    drop_pending();
    note_event(index, order.kind, 0);
    return end(7);
  }
  if (victim->alive == 0 || in_custody(*victim) || victim->in_vehicle != 0) {
    release(store, *victim, vi, movement);
    drop_pending();
    note_event(index, order.kind, 0);
    return end(7);
  }
  // Both parts are needed, since a victim can be held by a different captor.
  const bool holds_him = is_held(*victim) && victim->escort_id == captor_id;
  switch (order.phase()) {
    case 0:
      if (approach_target(slot, person, *victim, movement, 1, true)) order.set_phase(1);
      return false;
    case 1: {
      // When the victim stands where nobody can walk, the captor can get no nearer than the
      // closest walkable ring. With ring 3 a distance of 3 is close enough, while 4 sends him back
      // to phase 0.
      int ring = 0;
      if (!movement.cell_walkable(victim->x, victim->y)) {
        int gx = 0, gy = 0;
        if (!find_walkable_ring(movement, victim->x, victim->y, gx, gy, &ring)) ring = 0;
      }
      if (chebyshev(person.x, person.y, victim->x, victim->y) > std::max(1, ring)) {
        order.set_phase(0);
        return false;
      }
      if (!movement.cell_walkable(victim->x, victim->y) && (victim->x != person.x || victim->y != person.y)) {
        // He waits outside, then steps in after him.
        if (slot.wait_counter != 0) {
          // Counts down by the tick multiplier, at least 1 per call, and stops at 0. With a
          // multiplier of 4, the 160 takes 40 calls.
          slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - std::max(tick_multiplier, 1)));
          return false;
        }
        // walking serves here as a mark that the wait has begun. The first visit sets it, and once
        // the counter is back at 0 the second visit goes in.
        if (slot.walking == 0) {
          slot.wait_counter = 160;
          slot.walking = 1;
          return false;
        }
        slot.walking = 0;
        movement.cancel_walk(index);
        // He is put straight onto the victim's cell. Phase 0 then runs again, and on the next
        // visit to phase 1 the equal positions skip this block.
        person.x = victim->x;
        person.y = victim->y;
        order.set_phase(0);
        return false;
      }
      const bool resists = !counts_as_boss(*victim, vid) &&
                           (victim->subtype == 28 || victim->subtype == 29 || victim->subtype == 31) &&
                           table_assault_ready();
      if (resists) {
        // One bout at a time: while the victim is fighting, the kidnap waits for the outcome.
        if (bouts.find(vi) != nullptr) return false;
        if (!bout_odds(index, vi, store)) return abandon();
        bool knows = false;
        if (victim->gang >= 0 && victim->gang <= 3) {
          const std::uint8_t bit = static_cast<std::uint8_t>(1u << victim->gang);
          // Each of the gangs 0 to 3 has one bit in known_by, so gang 2 tests bit value 4. Being
          // known through a single follower is enough to give the captor away.
          knows = (person.known_by & bit) != 0;
          for (std::uint32_t id : person.followers) {
            if (const Entity* f = store.find(id); f != nullptr && (f->known_by & bit) != 0) knows = true;
          }
        }
        // An unrecognised captor, or one the victim does not like the odds against, meets no
        // resistance and goes on to seize him.
        if (knows && bout_odds(vi, index, store)) {
          // route_failed counts rounds of resistance here. Seven are fought and the eighth ends
          // the attempt; a seizure sets it back to 0.
          if (++slot.route_failed >= 8) return abandon();
          // An unarmed victim fights hand to hand, and both sides enter the bout. An armed one
          // shoots, and a captor with nothing to shoot back with gives up, though the victim's
          // shooting order stands.
          if (!gun_item(victim->carried_item)) {
            post_notice(2, static_cast<std::int32_t>(captor_id), 0);
            post_notice(2, static_cast<std::int32_t>(vid), 0);
            join_or_start_bout(vi, index, victim->facing, movement, rng, store);
            join_or_start_bout(index, vi, person.facing, movement, rng, store);
            return false;
          }
          order_shoot(vi, person.tag, captor_id);
          if (is_police(person) || gun_item(person.carried_item)) {
            order_shoot(index, victim->tag, vid);
            return false;
          }
          return abandon();
        }
      }
      // The counter is cleared so that rounds of resistance are not carried over.
      slot.route_failed = 0;
      seize(store, *victim, vi, captor_id, movement, rng);
      Captive record;
      record.holder = captor_id;
      record.captive = vid;
      // The record is pending until phase 2 marks it at_base. Until then drop_pending can take it
      // out again.
      captives.push_back(std::move(record));
      if (victim->subtype == 26 || victim->subtype == 27) {
        // A driver led away must not keep his vehicle assigned, or it would stay tied to him.
        for (Entity& v : store.entities) {
          if (v.category == kCategoryVehicle && v.assigned_member == vid) v.assigned_member = kNoVehicleHolder;
        }
      }
      post_notice(3, static_cast<std::int32_t>(vid), 0);
      if (env.justice != nullptr) {
        // The crime is filed at the seizure and at the victim's cell, so it stands even if the
        // captive is lost on the way.
        env.justice->file_crime(order.kind, store, index, vid, victim->x, victim->y, env.map, &rng);
      }
      order.set_phase(3);
      slot.walking = 0;
      return false;
    }
    case 3: {
      if (!holds_him) return lost();
      order.flags |= 0x10;
      // The victim has no walk of his own and is copied onto the captor's cell on each call.
      victim->x = person.x;
      victim->y = person.y;
      // 0xFFFF means no target was given on that axis, and the captor's home is used for it.
      const int dx = order.target_x == 0xFFFF ? slot.home_x : order.target_x;
      const int dy = order.target_y == 0xFFFF ? slot.home_y : order.target_y;
      if (slot.walking != 0) {
        if (!movement.walk_finished(index)) return false;
        slot.walking = 0;
        if (movement.walk_arrived(index)) {
          order.set_phase(2);
          return false;
        }
        return let_go();
      }
      // After stepping in for the victim, the captor may stand on a cell no walk can start from.
      // He is moved to the nearest walkable one first.
      if (!movement.cell_walkable(person.x, person.y) && !movement.site_enterable(person.x, person.y)) {
        int gx = 0, gy = 0;
        if (find_walkable_ring(movement, person.x, person.y, gx, gy, nullptr)) {
          store.set_place(person, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy), 48, 48);
        }
      }
      movement.ensure_walker(index);
      int gx = 0, gy = 0;
      if (!walkable_cell_near(movement, person.x, person.y, dx, dy, gx, gy)) return let_go();
      if (movement.site_enterable(dx, dy) && !movement.cell_walkable(dx, dy)) {
        gx = dx;
        gy = dy;
      }
      if (!movement.walk_to(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) {
        order.set_phase(2);
      } else {
        slot.walking = 1;
      }
      return false;
    }
    case 2:
      if (!holds_him) return lost();
      victim->x = person.x;
      victim->y = person.y;
      for (Captive& r : captives) {
        if (r.holder != captor_id || r.captive != vid) continue;
        // Set before the order ends, so that drop_pending spares this captive if the same holder
        // later loses another.
        r.at_base = 1;
        kidnap_pick(r, store);
      }
      return end(6);
    default:
      return let_go();
  }
}

// Returning true from stage 0 drops the arrest without custody. Once the arrestee is seized, a
// failed way ends in bank_arrest instead, so he is booked where he stands.
bool OrderSystem::run_arrest_escort(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                    EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  const std::uint32_t officer_id = entity_id(index);
  Entity* arrestee = store.find(order.target_entity);
  if (arrestee == nullptr || arrestee->alive == 0 || in_custody(*arrestee)) {
    slot.escort_stage = 0;
    return true;
  }
  const std::uint64_t ai = order.target_entity - 1;
  if (slot.escort_stage == 0) {
    if (chebyshev(person.x, person.y, arrestee->x, arrestee->y) <= 1) {
      seize(store, *arrestee, ai, officer_id, movement, rng);
      slot.escort_stage = 1;
      slot.route_failed = 0;
      slot.walking = 0;
      movement.cancel_walk(index);
      return false;
    }
    // Measures how far the arrestee has moved from where the last walk was aimed; with no earlier
    // walk the large value forces a new one. Aimed at (10,10), an arrestee now at (11,10) keeps
    // the walk and one at (12,10) causes a new route.
    const int d = slot.walk_goal_x == 0xFFFF ? 0x7FFF
                                             : chebyshev(arrestee->x, arrestee->y, slot.walk_goal_x, slot.walk_goal_y);
    if (slot.walking != 0) {
      const bool finished = movement.walk_finished(index);
      // The walk ended short although the arrestee hardly moved, so trying the same route again
      // would not help.
      if (d < 2 && finished && !movement.walk_arrived(index)) return true;
      if (d <= 1 && !finished) return false;
    }
    int gx = arrestee->x, gy = arrestee->y;
    if (!movement.cell_walkable(gx, gy) && !movement.site_enterable(gx, gy) &&
        !find_walkable_ring(movement, arrestee->x, arrestee->y, gx, gy, nullptr)) {
      return true;
    }
    movement.ensure_walker(index);
    if (!movement.walk_to(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) return true;
    slot.walking = 1;
    // Stores the arrestee's own cell, not the walkable cell chosen near him. Otherwise that offset
    // would look like movement on the next call.
    slot.walk_goal_x = arrestee->x;
    slot.walk_goal_y = arrestee->y;
    return false;
  }
  // Led beside the officer.
  arrestee->x = person.x;
  arrestee->y = person.y;
  // Keeps the pair 24 apart within the cell without leaving its range: 40 becomes 64 and 48
  // becomes 24. The switch at 41 also keeps the subtraction from going below zero.
  store.set_sub_x(*arrestee, static_cast<std::uint8_t>(person.sub_x < 41 ? person.sub_x + 24 : person.sub_x - 24));
  arrestee->sub_y = person.sub_y;
  if (slot.walking != 0) {
    if (!movement.walk_finished(index)) return false;
    if (movement.walk_arrived(index)) {
      // Crew that escort_held_crew set walking behind this officer must come to a stop first,
      // because banking takes in the whole crew at once.
      if ((order.flags & 0x40) != 0 && (arrestee->subtype == 28 || arrestee->subtype == 31)) {
        for (std::uint32_t id : arrestee->followers) {
          const Entity* m = store.find(id);
          if (m != nullptr && m->alive != 0 && !in_custody(*m) && m->escort_id == officer_id && movement.walking(id - 1)) {
            return false;
          }
        }
      }
      return bank_arrest(slot, order, *arrestee, movement, store, true);
    }
    slot.walking = 0;
    // Seven failed walks are tried again, and the eighth books the arrestee on the spot.
    const bool retry = slot.route_failed < 7;
    ++slot.route_failed;
    if (retry) return false;
    return bank_arrest(slot, order, *arrestee, movement, store, false);
  }
  movement.ensure_walker(index);
  int gx = 0, gy = 0;
  if (!walkable_cell_near(movement, person.x, person.y, slot.home_x, slot.home_y, gx, gy)) {
    return bank_arrest(slot, order, *arrestee, movement, store, false);
  }
  if (movement.site_enterable(slot.home_x, slot.home_y) && !movement.cell_walkable(slot.home_x, slot.home_y)) {
    gx = slot.home_x;
    gy = slot.home_y;
  }
  if (!movement.walk_to(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) {
    return bank_arrest(slot, order, *arrestee, movement, store, false);
  }
  slot.walking = 1;
  return false;
}

// Books the arrestee and, for orders flagged 0x40, his crew. banked changes only the log text, and
// the result is always true so callers can return it as the end of the order.
bool OrderSystem::bank_arrest(OrderSlot& slot, Order& order, Entity& arrestee, MovementSystem& movement,
                              EntityStore& store, bool banked) {
  const std::uint32_t aid = order.target_entity;
  store.set_held(arrestee, 1);
  store.set_escort_id(arrestee, 0);
  movement.set_hold(aid - 1, false);
  const auto add_once = [](std::vector<std::uint32_t>& list, std::uint32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  };
  std::uint32_t arrest_case = 0;
  if ((order.flags & 0x40) != 0 && env.justice != nullptr) {
    if (arrestee.subtype == 28 || arrestee.subtype == 31) {
      for (std::uint32_t id : arrestee.followers) {
        Entity* m = store.find(id);
        // Members are taken in whether or not this officer escorts them; the dead and those in
        // vehicles are left out.
        if (m == nullptr || m->category != kCategoryPerson || m->alive == 0 || m->in_vehicle != 0) continue;
        add_once(env.justice->fbi_prisoners, id);
        // Tested before the held mark goes on below, so only newly taken members have their walk
        // and hold cleared.
        if (!in_custody(*m)) {
          movement.cancel_walk(id - 1);
          movement.set_hold(id - 1, false);
        }
        m->captive_flag = 1;
        store.set_held(*m, 1);
        store.set_escort_id(*m, 0);
      }
    }
    add_once(env.justice->fbi_prisoners, aid);
    arrest_case = env.justice->fbi_case_of(aid);
    env.justice->note_custody(aid, arrest_case);
  } else if (env.justice != nullptr) {
    arrest_case = env.justice->police_case_of(aid);
    env.justice->note_custody(aid, arrest_case);
  }
  // The slot is cleared of escort progress, otherwise the officer's next arrest would begin in the
  // leading stage.
  slot.escort_stage = 0;
  slot.route_failed = 0;
  slot.walking = 0;
  if (env.counters != nullptr) {
    ++env.counters->arrests;
    ++env.counters->total_arrests;
    // Weekly arrests are recorded only when counters exist too. The case is 0 when no justice
    // system is present.
    if (env.justice != nullptr) env.justice->week_arrests.push_back({aid, arrest_case});
    if (banked) {
      sim_log("arrest: tag-%u of gang %d banked at the station", static_cast<unsigned>(arrestee.subtype), arrestee.gang);
    } else {
      sim_log("arrest: tag-%u of gang %d in custody (on the spot)", static_cast<unsigned>(arrestee.subtype),
              arrestee.gang);
    }
  }
  post_notice(6, static_cast<std::int32_t>(aid), 0);
  return true;
}

}  // namespace vyr::core
