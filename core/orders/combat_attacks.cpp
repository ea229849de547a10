// Orders aimed at one person: Kill person with its hunt for a hidden
// target and the informants' tips, Shoot target, the two forms of Assault
// person, and Ambush.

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

namespace vyr::core {
namespace {

// Runs the orders aimed at a person, and the ambush, one phase step per call, returning true when
// the order is over. Attacks look their target up afresh on each call and stop when he can no
// longer be attacked. run_kill_person divides on whether the target's cell is walkable: there it
// shoots through shoot_step, elsewhere it closes in for an indoor strike, with kill_search_step in
// between when a gang does not know where he is. An unarmed killer has his order turned into an
// assault. OrderSlot keeps walk goals and counters between calls.
bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
bool is_gang_member(const Entity& e) { return e.subtype >= 26 && e.subtype <= 31; }
bool gun_item(int k) { return k == 1 || k == 2 || k == 3 || k == 9 || k == 10; }
bool armed(const Entity& e) { return is_police(e) || gun_item(e.carried_item); }
int chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }
constexpr std::size_t kStealth = 0, kIntimidation = 1;

}  // namespace

// Starts no walk of its own: the order ends once the target is gone, dead, in custody, more than 7
// cells off or out of sight. Distance is tested first, which spares the sight check for far
// targets.
bool OrderSystem::run_shoot_target(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                   EntityStore& store, IRng& rng) {
  if (combat_tables.hit.empty() || combat_tables.damage.empty()) return true;
  const std::uint32_t tid = find_target(store, order);
  Entity* target = store.find(tid);
  if (target == nullptr || target->alive == 0 || in_custody(*target)) return true;
  const int distance = cell_distance(person.x, person.y, person.sub_x, person.sub_y, target->x, target->y,
                                     target->sub_x, target->sub_y);
  if (distance > 7 || !has_line_of_sight(person, *target)) return true;
  const int r = shoot_step(slot, person, *target, tid, movement, store, rng);
  if (r == 2) return true;
  if (r == 1 && person.body_state != 2) {
    person.body_state = 2;
    person.frame_timer = 0;
    if (movement.actions.loaded()) person.sprite_action = movement.actions.lookup(person.character_kind, 2);
  }
  return false;
}

// Phase 0 sets the order up, 1 decides whether an indoor target's place is known, 2 closes in, 3
// follows a shoot_step result of 0, 5 searches, 6 resolves an indoor strike and 4 marks the end.
// Phases 5 and 6 are handled ahead of the shooting branch; from 1, 2 and 3 a target who steps onto
// a walkable cell is shot at.
bool OrderSystem::run_kill_person(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                  EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  const bool gang_attacker = !is_police(person) && person.gang >= 0;
  const std::uint32_t tid = find_target(store, order);
  Entity* found = store.find(tid);
  if (found == nullptr) {
    slot.target_lost = 1;
    order.set_phase(4);
    return true;
  }
  slot.target_lost = 0;
  Entity& target = *found;
  int phase = order.phase();
  // Comes before the tests for dead, burning or in custody, so a strike already made is resolved
  // whatever it did to the target.
  if (phase == 6) return resolve_indoor_strike(slot, person, order, target, tid, store, rng);
  const bool tables = !combat_tables.hit.empty() && !combat_tables.damage.empty();
  // True means armed and moved on to phase 1. False means the order has been rewritten as an
  // assault at phase 0, and the caller must leave without running the rest of the kill logic on
  // it.
  const auto set_up = [&]() {
    if (!armed(person)) {
      order.kind = order_kind::kAssault;
      order.set_phase(0);
      slot.wait_counter = 0;
      return false;
    }
    slot.wait_counter = 0;
    order.set_phase(1);
    return true;
  };
  if (target.alive == 0 && target.burning == 0) {
    if (phase == 0 && tables) {
      set_up();
      return false;
    }
    order.set_phase(4);
    return true;
  }
  if (target.burning != 0 || in_custody(target)) {
    note_event(index, order.kind, 0);
    order.set_phase(4);
    return true;
  }
  if (!tables) return true;
  if (phase == 0) {
    if (!set_up()) return false;
    phase = 1;
  }
  if (phase == 5) return kill_search_step(slot, person, order, target, movement, store, rng);

  if (movement.cell_walkable(target.x, target.y)) {
    const WeaponProfile profile = weapon_profile(person);
    const int distance = cell_distance(person.x, person.y, person.sub_x, person.sub_y, target.x, target.y,
                                       target.sub_x, target.sub_y);
    // Sight only matters within reach; the walk over the cells is the dear part.
    const bool sight = distance <= profile.reach && has_line_of_sight(person, target);
    const int r = shoot_step(slot, person, target, tid, movement, store, rng);
    if (r == 2) {
      apply_person_incident(person.gang, 200, target, order);
      order.set_phase(4);
      return true;
    }
    if (r == 0) {
      order.set_phase(3);
      slot.walking = 0;
      return false;
    }
    // In reach and in view, but with no result of 0 or 2: he stops and holds his place for the
    // next call instead of walking closer.
    if (sight) {
      movement.cancel_walk(index);
      slot.walking = 0;
      return false;
    }
    if (phase == 3) order.set_phase(2);
    // Keeps the present walk while the target is within one cell of its goal: goal (10,10) still
    // serves a target at (11,11), but (12,10) gives d = 2 and a new route. 0xFFFF marks no goal
    // and yields a distance that fails the test.
    const int d = slot.walk_goal_x == 0xFFFF ? 0x7FFF : chebyshev(target.x, target.y, slot.walk_goal_x, slot.walk_goal_y);
    if (slot.walking != 0 && d < 2) {
      const bool finished = movement.walk_finished(index);
      if (!finished) return false;
      if (!gang_attacker && !movement.walk_arrived(index)) {
        slot.walking = 0;
        note_event(index, order.kind, 0);
        order.set_phase(4);
        return true;
      }
    }
    movement.ensure_walker(index);
    // Without a route a gang attacker tries again on the next call, while for others the order
    // ends.
    if (!movement.walk_to(index, target.x, target.y)) return !gang_attacker;
    movement.set_hurry(index, 1);
    slot.walking = 1;
    slot.walk_goal_x = target.x;
    slot.walk_goal_y = target.y;
    return false;
  }

  if (phase == 1) {
    // True spares the search. What is left for phase 5 is a gang attacker whose gang has no
    // running seen_timer for the target, with the target a gang member who is no boss, and either
    // in a gang or of subtype 29.
    const int g = person.gang;
    bool straight = (g >= 0 && g <= 3 && target.seen_timer[static_cast<std::size_t>(g)] != 0) || !gang_attacker ||
                    !is_gang_member(target) || counts_as_boss(target, tid) ||
                    (target.gang < 0 && target.subtype != 29);
    // A lieutenant at premises he manages is known to be there.
    if (!straight && target.subtype == 28 && env.map != nullptr) {
      const Cell* there = anchor_cell(*env.map, env.map->cell_at(target.x, target.y));
      straight = there != nullptr && there->manager_id == tid;
    }
    if (!straight) {
      if (target.x != person.x || target.y != person.y) {
        sim_log("kill: g%d #%zu searches for tag-%u #%u (0x5DF4C0 phase 1)", person.gang,
                static_cast<std::size_t>(index), static_cast<unsigned>(target.subtype), static_cast<unsigned>(tid));
        order.set_phase(5);
        movement.cancel_walk(index);
        slot.walking = 0;
        // kill_search_step reads these values as no pause running and no point chosen; an old walk
        // goal would pass for a search point already reached.
        slot.wait_counter = 0;
        slot.walk_goal_x = 0xFFFF;
        slot.walk_goal_y = 0xFFFF;
        return false;
      }
      sim_log("kill: g%d #%zu walks in from #%u's own cell (%u,%u) (0x5DF4C0 L123-L135)", person.gang,
              static_cast<std::size_t>(index), static_cast<unsigned>(tid), static_cast<unsigned>(target.x),
              static_cast<unsigned>(target.y));
    }
    order.set_phase(2);
  }
  if (approach_target(slot, person, target, movement, 2, gang_attacker)) {
    order.set_phase(6);
    return resolve_strike(slot, person, order, target, store, rng);
  }
  if (gang_attacker) return false;
  if (slot.walking == 0 || movement.walk_finished(index)) {
    // Counts calls without a walk under way, not ticks, and gives up once the count passes 600.
    // Gang attackers have returned above and meet no such limit.
    ++slot.wait_counter;
    if (slot.wait_counter > 600) {
      note_event(index, order.kind, 0);
      order.set_phase(4);
      return true;
    }
  }
  return false;
}

namespace {

bool informant_building(const CellMap* map, int x, int y) {
  if (map == nullptr || x < 0 || y < 0) return false;
  const Cell* c = anchor_cell(*map, map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
  return c != nullptr && c->kind == 3 && (c->business_row == 57 || c->business_row == 91);
}

// Two positions lie in the same building when the pointers returned for them are equal, as both
// lead to one master cell; the tip and the search compare them that way.
const Cell* building_of(const CellMap* map, int x, int y) {
  if (map == nullptr) return nullptr;
  return anchor_cell(*map, map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
}

}  // namespace

// Returns 2 for a full tip, 1 for a hint and 0 for nothing. The people who count are gangless, of
// subtype 29, and in the building where the target is, not the one where the searcher asks. A
// score above 47 settles it at 2 if the target is exposed; otherwise a score above 16 leaves a 1
// and the loop goes on.
int OrderSystem::informant_tip(const Entity& searcher, int x, int y, const Entity& target,
                               const EntityStore& store) const {
  if (!informant_building(env.map, x, y)) return 0;
  int skill = searcher.stats[kIntimidation];
  for (std::uint32_t id : searcher.followers) {
    if (const Entity* f = store.find(id)) skill = std::max<int>(skill, f->stats[kIntimidation]);
  }
  // The boss_ids test compares addresses, so target has to be a reference into this same store,
  // not a copy.
  const bool boss = target.subtype == 30 ||
                    (target.gang >= 0 && target.gang <= 3 && env.boss_ids != nullptr &&
                     store.find(env.boss_ids[target.gang]) == &target);
  int rank = target.subtype;
  if (boss) {
    rank = 30;
  } else if (target.subtype == 28 && target.role == 31) {
    rank = 31;
  }
  int g = -1, reserve = 0;
  if (is_gang_member(target)) {
    g = target.gang >= 0 && target.gang <= 3 ? target.gang : -1;
    // Stealth 60 takes 15 points off each score. A boss gets no such deduction, but he is not
    // exposed either, so the most anyone gives away about him is a 1.
    if (rank == 28 || rank == 29 || rank == 31) reserve = target.stats[kStealth] / 4;
  }
  const Cell* building = building_of(env.map, target.x, target.y);
  const bool shielded = building != nullptr && building->business_row == 10 && (building->flags & 0x100) != 0 &&
                        building->kind != 4;
  const bool exposed = rank != 30 && !shielded;
  if (building == nullptr) return 0;
  const int own = searcher.gang >= 0 && searcher.gang <= 3 ? searcher.gang : -1;
  int result = 0;
  for (const Entity& p : store.entities) {
    if (!usable(p) || p.subtype != 29 ||
        p.gang >= 0) {
      continue;
    }
    if (building_of(env.map, p.x, p.y) != building) continue;
    const int a = g >= 0 ? p.disposition(g) : 128;
    const int b = own >= 0 ? p.disposition(own) : 128;
    // Dispositions of 200 and 120 give 80 / 8 = 10; with skill 50 and reserve 12 the score is 48,
    // just enough for a 2.
    const int score = (a - b) / 8 + skill - reserve;
    if (score > 47 && exposed) return 2;
    if (score > 16) result = 1;
  }
  return result;
}

// One step of the hunt: walk to a point, pause, ask there if it is an informant building, choose
// the next point. found() hands the order back to phase 2, where run_kill_person closes in. The
// seen_timer test comes first, so a sighting by the gang ends the hunt even in mid-walk.
bool OrderSystem::kill_search_step(OrderSlot& slot, Entity& person, Order& order, Entity& target,
                                   MovementSystem& movement, EntityStore& store, IRng&) {
  const std::uint64_t index = slot.entity;
  const bool gang_attacker = !is_police(person) && person.gang >= 0;
  const auto found = [&]() {
    order.set_phase(2);
    movement.cancel_walk(index);
    slot.walking = 0;
    slot.wait_counter = 0;
    return false;
  };
  // Near a cell: within the ring at which a walkable cell lies next to it.
  const auto arrived_near = [&](int x, int y) {
    int r = 0;
    if (!movement.cell_walkable(x, y)) {
      int gx = 0, gy = 0;
      if (!find_walkable_ring(movement, x, y, gx, gy, &r)) return false;
    }
    return chebyshev(person.x, person.y, x, y) <= r;
  };
  const int g = person.gang;
  if (g >= 0 && g <= 3 && target.seen_timer[static_cast<std::size_t>(g)] != 0) return found();
  const bool walking_now = slot.walking != 0 && movement.walking(index);
  const bool has_point = slot.walk_goal_x != 0xFFFF && slot.walk_goal_y != 0xFFFF;
  const int px = slot.walk_goal_x, py = slot.walk_goal_y;
  const Cell* hideout = building_of(env.map, target.x, target.y);
  if (hideout != nullptr && hideout->kind >= 1 && hideout->kind <= 11) {
    if (target.x == person.x && target.y == person.y) return found();
    if (!walking_now && has_point && building_of(env.map, px, py) == hideout && arrived_near(target.x, target.y)) {
      return found();
    }
  }
  if (walking_now) return false;
  if (slot.walking != 0 && has_point) {
    const bool finished = movement.walk_finished(index);
    if (!gang_attacker && finished && !movement.walk_arrived(index) && !informant_building(env.map, px, py)) {
      note_event(index, order.kind, 0);
      order.set_phase(4);
      return true;
    }
    if (finished && movement.walk_arrived(index)) mark_site_and_owner_known(person, px, py);
  }
  slot.walking = 0;
  if (slot.wait_counter != 0) {
    slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - std::max(tick_multiplier, 1)));
    return false;
  }
  int nx = person.x, ny = person.y;
  if (has_point && informant_building(env.map, px, py) && arrived_near(px, py)) {
    const int tip = informant_tip(person, px, py, target, store);
    if (tip == 2) return found();
    // The target is passed on for a tip of 1 and withheld for 0, so a searcher who learnt nothing
    // gets a point chosen without it. If a hint leads anywhere but another informant building, the
    // hunt is over.
    kill_search_point(person, px, py, 48, 48, tip == 1 ? &target : nullptr, order, movement, nx, ny);
    if (tip == 1 && !informant_building(env.map, nx, ny)) return found();
  } else {
    kill_search_point(person, person.x, person.y, person.sub_x, person.sub_y, &target, order, movement, nx, ny);
  }
  // Not used up while he walks, as the walking test above returns first, so it works as a pause at
  // the point: 20 calls at 4 ticks each.
  slot.wait_counter = 80;
  // Stores the chosen point, not the walkable cell gx, gy beside it, because later calls look the
  // goal up on the map to see which building it belongs to.
  slot.walk_goal_x = static_cast<std::uint16_t>(nx);
  slot.walk_goal_y = static_cast<std::uint16_t>(ny);
  int gx = nx, gy = ny;
  if (!movement.cell_walkable(nx, ny) && !find_walkable_ring(movement, nx, ny, gx, gy, nullptr)) return false;
  movement.ensure_walker(index);
  if (movement.walk_to(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) {
    slot.walking = 1;
    movement.set_hurry(index, 1);
  }
  return false;
}

Entity* OrderSystem::assault_target(std::uint64_t index, const Order& order, EntityStore& store, std::uint32_t& tid) {
  tid = find_target(store, order);
  Entity* target = store.find(tid);
  if (target == nullptr || target->alive == 0 || in_custody(*target) || target->in_vehicle != 0) {
    note_event(index, order.kind, 0);
    return nullptr;
  }
  return target;
}

// Phase 0 closes in, 1 tries to start the bout, and 2 passes on to 5, which settles the matter.
// Ids here are entity indices plus one, hence tid - 1 wherever an index is wanted.
bool OrderSystem::run_assault(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  std::uint32_t tid = 0;
  Entity* target = assault_target(index, order, store, tid);
  if (target == nullptr) return true;
  const int phase = order.phase();
  if (phase == 0) {
    person.job_done = 0;
    for (std::uint32_t id : person.followers) {
      if (Entity* f = store.find(id)) f->job_done = 0;
    }
    if (approach_target(slot, person, *target, movement, 1, true)) order.set_phase(1);
    return false;
  }
  if (phase == 1) {
    const Cell* c = env.map != nullptr ? env.map->cell_at(target->x, target->y) : nullptr;
    const bool outside = env.map == nullptr || (c != nullptr && (c->kind == 0 || c->kind >= 12));
    if (target->category != kCategoryPerson || target->subtype < 16 || !outside ||
        !bout_odds(index, tid - 1, store)) {
      note_event(index, order.kind, 0);
      return true;
    }
    const int answer = assault_fight(index, tid - 1, movement, rng);
    // Any answer but 1 sends him back to close in again; 2 also orders a shot if he carries a
    // weapon.
    if (answer != 1) {
      order.set_phase(0);
      if (answer == 2 && combat_weapon_class(person) != 0 && person.carried_item != 0) {
        order_shoot(index, target->tag, tid);
      }
      return false;
    }
    slot.route_failed = 0;
    post_notice(2, static_cast<std::int32_t>(index + 1), 0);
    post_notice(2, static_cast<std::int32_t>(tid), 0);
    join_or_start_bout(index, tid - 1, person.facing, movement, rng, store);
    order.set_phase(2);
    return false;
  }
  if (phase == 2) {
    order.set_phase(5);
    return false;
  }
  settle_assault(index, person, order, *target, tid, store, rng);
  return true;
}

// Books the assault for both forms. The crime number is fixed rather than taken from order.kind,
// so both file the same crime, with the target as witness and his position as the place.
void OrderSystem::settle_assault(std::uint64_t index, const Entity& person, const Order& order, const Entity& target,
                                 std::uint32_t tid, EntityStore& store, IRng& rng) {
  apply_person_incident(person.gang, 100, target, order);
  if (env.gangs != nullptr && target.gang >= 0 && (is_gang_member(target) || target.entity_class == 255)) {
    raise_hostility(*env.gangs, target.gang, person.gang, 16, "member assaulted");
  }
  if (env.justice != nullptr) {
    env.justice->file_crime(24, store, index, tid, target.x, target.y, env.map, &rng);
  }
}

// Strikes without a bout. The approach is asked for first on each call, so a target who walks off
// is followed before the next blow. cooldown spaces the blows: at 4 ticks a call it runs 10, 6, 2,
// 0, and the call after that strikes again. With an empty hit table the first blow lands without a
// roll.
bool OrderSystem::run_assault_plain(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                    EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  std::uint32_t tid = 0;
  Entity* target = assault_target(index, order, store, tid);
  if (target == nullptr) return true;
  if (!approach_target(slot, person, *target, movement, 1, true)) return false;
  if (slot.cooldown == 0) {
    post_notice(2, static_cast<std::int32_t>(index + 1), 0);
    post_notice(2, static_cast<std::int32_t>(tid), 0);
  }
  if (slot.cooldown != 0) {
    slot.cooldown = static_cast<std::uint8_t>(std::max(0, slot.cooldown - std::max(tick_multiplier, 1)));
    return false;
  }
  slot.cooldown = 10;
  if (!combat_tables.hit.empty()) {
    int g = 0;
    if (counts_as_boss(*target, tid)) {
      g = static_cast<int>(rng.next() & 3);
    } else if (target->subtype == 17 || target->subtype == 19) {
      g = static_cast<int>(target->ability_bytes & 0xFF) / 32;
    } else if (target->subtype == 28 || target->subtype == 29 || target->subtype == 31) {
      g = target->stats[kStealth] / 8;
    } else {
      g = static_cast<int>(rng.next() & 3);
    }
    // Both grades are raised by one: intimidation 64 gives 9, and stealth 40 on the other side
    // gives 6. After a miss the cooldown already stands at 10, so he tries again when it has run
    // down.
    if (!hit_roll(combat_tables, person.stats[kIntimidation] / 8 + 1, g + 1, 0, 0, rng)) return false;
  }
  push_sim_event(3, person, index, 0);
  if (person.subtype >= 28 && person.subtype <= 31) push_sim_event(17, person, index, 0);
  settle_assault(index, person, order, *target, tid, store, rng);
  return true;
}

// Phase 0 waits for the team and draws a marked cell; phase 1 travels there, then posts a guard or
// returns to 0 for another cell. A failed route is treated like an arrival. Flag 0x1 marks the
// order finished, also when no target area could be made.
bool OrderSystem::run_ambush(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                             EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  if (!order.payload.any()) ensure_target_area(order);
  if (!order.payload.any()) order.flags |= 0x1;
  if ((order.flags & 0x1) != 0) return true;
  const auto travel = [&]() {
    const int r = travel_to(slot, order.target_x, order.target_y, movement, store);
    if (r == 1) slot.walking = 1;
    if (r == 2) slot.route_failed = 1;
  };
  const int phase = order.phase();
  if (phase == 0) {
    if (!team_gathered(person, store)) return false;
    int x = 0, y = 0;
    if (!random_marked_cell(order.payload, movement, rng, x, y)) return false;
    order.target_x = static_cast<std::uint16_t>(x);
    order.target_y = static_cast<std::uint16_t>(y);
    order.set_phase(1);
    slot.route_failed = 0;
    travel();
    return false;
  }
  if (phase == 1) {
    if (slot.walking != 0) {
      if (!movement.walk_finished(index)) return false;
      slot.walking = 0;
    } else if (slot.route_failed == 0) {
      travel();
      return false;
    }
    slot.route_failed = 0;
    if ((order.flags & kOrderNoRetaliation) != 0) {
      // Cleared before the ambush is queued, so that its next turn does not post the guard again.
      order.flags &= static_cast<std::uint16_t>(~kOrderNoRetaliation);
      const bool quiet = (order.flags & kOrderInterruption) != 0;
      Order guard;
      guard.kind = order_kind::kGuardPosition;
      guard.flags = kOrderInterruption;
      guard.target_x = person.x;
      guard.target_y = person.y;
      const std::uint8_t kind = order.kind;
      // The ambush goes to the head of the queue and the guard order takes its place. kind and
      // quiet are read beforehand because order may be the very object moved from here.
      slot.queue.push_front(std::move(*slot.current));
      slot.current = std::move(guard);
      ++slot.serial;
      slot.walking = 0;
      if (!quiet) post_notice(9, static_cast<std::int32_t>(index + 1), kind);
      return false;
    }
    order.set_phase(0);
    return false;
  }
  order.flags |= 0x1;
  return true;
}

}  // namespace vyr::core
