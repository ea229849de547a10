// Leaving play: who takes over a fallen head's order and team, deaths no
// killer claimed, arrestees delivered, held crews led away, flights, and
// the slots of new persons.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Moves orders, teams and prisoners between persons when one drops out, keeping order slots,
// entity links and walkers in step. Ids are one-based and indexes zero-based, so id - 1 addresses
// store.entities, and id 0 means nobody. sync_with_entities creates the slots that the other
// methods look up with slot_of. The custody methods collect a head's crew through crew_of first,
// then clear orders, stop walkers and set the custody marks. A person listed in env.boss_ids ranks
// as 30 whatever his subtype, and for that rank hand_over_order passes on neither order nor team.
int effective_role(const Entity& e, std::uint32_t id, const OrderEnv& env) {
  if (e.subtype == 30 || (e.gang >= 0 && e.gang <= 3 && env.boss_ids != nullptr && env.boss_ids[e.gang] == id)) {
    return 30;
  }
  if (e.role == 31) return 31;
  return e.subtype;
}

// Someone held or in custody cannot lead, so hand_over_order passes over him when it looks for a
// successor. Null is accepted and gives false.
bool free_person(const Entity* e) {
  return e != nullptr && e->category == kCategoryPerson && e->alive != 0 && !is_held(*e) && !in_custody(*e);
}

}  // namespace

// Empties a slot for a new start. Cargo is returned first, while the current order is still in
// place. The serial goes up rather than back to zero, so a serial remembered from the old order no
// longer matches.
void OrderSystem::reset_slot(OrderSlot& slot) {
  return_export_cargo(slot);
  slot.current.reset();
  slot.queue.clear();
  ++slot.serial;
  slot.reset_progress();
  slot.stood_by = 0;
  slot.arrived_short = 0;
  slot.target_lost = 0;
}

// Returns the successor's index, or -1 when nobody takes over. raised becomes true only when a
// subtype 29 was promoted to 28. Cell management is cleared before the search for a successor, so
// it ends even when the result is -1.
std::int64_t OrderSystem::hand_over_order(std::uint64_t index, EntityStore& store, bool* raised) {
  if (raised != nullptr) *raised = false;
  if (index >= store.size()) return -1;
  Entity& fallen = store.entities[index];
  const std::uint32_t fallen_id = entity_id(index);
  const int role = effective_role(fallen, fallen_id, env);
  if (env.map != nullptr && fallen.gang >= 0 && (role == 28 || fallen.subtype == 29)) {
    CellMap& map = *env.map;
    for (Cell& c : map.cells) {
      if (c.manager_id != fallen_id) continue;
      c.manager_id = 0;
      // Premises can have another owner than the cell they stand on. A match on either one is
      // enough for the cell to be set to the fallen's gang.
      const int owner = c.has_premises != 0 ? c.premises.owner_gang : c.owner_gang;
      if (c.kind >= 1 && c.kind <= 11 && (c.owner_gang == fallen.gang || owner == fallen.gang)) {
        set_cell_gang(map, c, fallen.gang);
      }
    }
  }
  // Ranks other than 28 and 31 stop here, and their followers stay linked as they were.
  if (role != 28 && role != 31) return -1;
  std::int64_t found = -1;
  // The first free follower in list order wins; no rank or strength is compared. With followers 7,
  // 9 and 12, where 7 is held, id 9 is chosen and found becomes 8.
  for (std::uint32_t id : fallen.followers) {
    if (id == 0 || id > store.size() || id == fallen_id) continue;
    if (!free_person(&store.entities[id - 1])) continue;
    found = id - 1;
    break;
  }
  if (found < 0) return -1;
  const auto si = static_cast<std::uint64_t>(found);
  Entity& succ = store.entities[si];
  const std::uint32_t succ_id = entity_id(si);
  OrderSlot* ss = slot_of(si);
  if (succ.subtype == 29) {
    store.set_subtype(succ, 28);
    succ.role = 28;
    succ.crew_leader_id = 0;
    if (raised != nullptr) *raised = true;
    // The promoted man's own order is dropped here, before the choice of the carried order below,
    // so it cannot survive as a fallback.
    if (ss != nullptr) reset_slot(*ss);
  }
  if (ss != nullptr) {
    OrderSlot* fs = slot_of(index);
    std::optional<Order> carried;
    std::vector<Order> queued;
    // The fallen's current order comes first. A successor who was not promoted keeps his own
    // current order only when the fallen had none. Both are copied out because the reset below
    // wipes the successor's slot, along with his own queue.
    if (fs != nullptr && fs->current) carried = *fs->current;
    else if (ss->current) carried = *ss->current;
    if (fs != nullptr) queued.assign(fs->queue.begin(), fs->queue.end());
    reset_slot(*ss);
    if (carried) {
      ss->current = std::move(*carried);
      ++ss->serial;
    }
    // The first queued order moves up when nothing was carried. If the fallen had no current order
    // but A and B queued, a promoted successor gets A as current and B in his queue.
    for (Order& o : queued) {
      if (!ss->current) {
        ss->current = std::move(o);
        ++ss->serial;
      } else {
        ss->queue.push_back(std::move(o));
      }
    }
  }
  // The list is taken off the fallen before relinking, so the loop works on its own copy while
  // follower lists change.
  const std::vector<std::uint32_t> team = store.take_followers(fallen);
  fallen.followers_gathered = 0;
  for (std::uint32_t id : team) {
    if (id == 0 || id > store.size() || id == succ_id || id == fallen_id) continue;
    Entity& m = store.entities[id - 1];
    store.set_leader_id(m, succ_id);
    m.crew_leader_id = succ_id;
    // Someone may already follow the successor, and a second entry would count him twice in the
    // team.
    if (std::find(succ.followers.begin(), succ.followers.end(), id) == succ.followers.end()) {
      store.add_follower(succ, id);
    }
  }
  // Only a plain 28 gets a commander here; a 31 or a boss is left alone. The test against succ_id
  // keeps him from becoming his own commander.
  if (succ.subtype == 28 && succ.role != 31 && effective_role(succ, succ_id, env) != 30) {
    if (role == 31) succ.commander = fallen_id;
    else if (fallen.commander != 0 && fallen.commander != succ_id) succ.commander = fallen.commander;
  }
  // As a follower the successor still had a leader link, which a head must not keep.
  store.set_leader_id(succ, 0);
  succ.followers_gathered = 1;
  // Copied last, because the serial moved several times above and an earlier copy would already be
  // out of date.
  if (ss != nullptr) ss->shared_serial = ss->serial;
  if (env.counters != nullptr) {
    sim_log("kill: g%d tag-%u (%u) takes the order and team of fallen (%u) (%zu men; 0x496FF0 / 0x4C7700 -> 0x4C8450)",
            succ.gang, succ.subtype, succ_id, fallen_id, succ.followers.size());
  }
  return found;
}

// Subtypes 17 to 20 leave no trace here. For gang members of subtype 26 to 31 and for bosses the
// notice goes out even when quiet is set; quiet holds back only the count and the log line.
void OrderSystem::record_death_without_killer(EntityStore& store, std::uint64_t index, bool quiet) {
  if (index >= store.size()) return;
  const Entity& e = store.entities[index];
  if (e.subtype >= 17 && e.subtype <= 20) return;
  const std::uint32_t id = entity_id(index);
  const bool boss = e.gang >= 0 && e.gang <= 3 && env.boss_ids != nullptr && env.boss_ids[e.gang] == id;
  if (e.gang >= 0 && ((e.subtype >= 26 && e.subtype <= 31) || boss)) post_notice(1, static_cast<std::int32_t>(id), 0);
  if (quiet || env.counters == nullptr) return;
  env.counters->add_dead_once(id, 2);
  sim_log("kill: g%d tag-%u (%u) died at (%u,%u), no killer (0x5D2740 case 4 -> 0x43AB60(this, 2))", e.gang,
          e.subtype, id, e.x, e.y);
}

// Picks a point 11 cells straight or diagonally away from the threat, using only the sign of the
// distance on each axis. A fleer at (50,60) with the threat at (53,60) gets (39,60). At x = 5 the
// sum would be -6 and is clamped to 0.
void OrderSystem::flee_point(const Entity& fleer, const Entity& threat, int& out_x, int& out_y) const {
  int sx = (fleer.x > threat.x) - (fleer.x < threat.x), sy = (fleer.y > threat.y) - (fleer.y < threat.y);
  // On a shared cell there is no direction, and without this the flight would end where it began.
  // East is used instead.
  if (sx == 0 && sy == 0) sx = 1;
  const int w = env.map != nullptr ? static_cast<int>(env.map->width_cells()) : 200;
  const int h = env.map != nullptr ? static_cast<int>(env.map->height_cells()) : 160;
  out_x = std::clamp(fleer.x + 11 * sx, 0, std::max(w - 1, 0));
  out_y = std::clamp(fleer.y + 11 * sy, 0, std::max(h - 1, 0));
}

// Puts a flight in front of whatever the person was doing. A person who already has a threat_id is
// refused, so repeated alarms do not stack flights, and so is anyone standing on a cell of kind 1
// to 11.
bool OrderSystem::order_flee(std::uint64_t index, std::uint64_t threat, EntityStore& store, MovementSystem& movement) {
  if (index >= store.size() || threat >= store.size() || index == threat) return false;
  Entity& e = store.entities[index];
  if (!usable(e) || e.threat_id != 0) {
    return false;
  }
  if (env.map != nullptr) {
    const Cell* c = env.map->cell_at(e.x, e.y);
    if (c != nullptr && c->kind >= 1 && c->kind <= 11) return false;
  }
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return false;
  int fx = 0, fy = 0;
  flee_point(e, store.entities[threat], fx, fy);
  Order flight;
  flight.kind = order_kind::kGoTo;
  flight.flags = 0x180;
  flight.target_x = static_cast<std::uint16_t>(fx);
  flight.target_y = static_cast<std::uint16_t>(fy);
  flight.target_sub_x = 48;
  flight.target_sub_y = 48;
  flight.source = 16;
  if (slot->current) {
    // The interrupted order goes to the head of the queue, to be next after the flight. The mask
    // clears bits 10 to 14 and keeps the rest, so flags 0x0C40 become 0x0040.
    slot->current->flags &= 0x83FF;
    slot->queue.push_front(std::move(*slot->current));
  }
  slot->current = std::move(flight);
  ++slot->serial;
  slot->walking = 0;
  // The old walk still leads to the old goal. It is cancelled and walking is zeroed so that the
  // flight starts its own.
  movement.cancel_walk(index);
  store.set_threat_id(e, entity_id(threat));
  return true;
}

// Adds slots for entities beyond the known count and leaves existing ones untouched, so repeated
// calls are cheap. The new slots can move the slots array in memory, so no pointer or reference to
// a slot may be kept across this call.
void OrderSystem::sync_with_entities(const EntityStore& store) {
  const std::size_t n = store.entities.size();
  if (n <= slot_index.size()) return;
  const std::size_t first = slot_index.size();
  // Entities that are not persons keep -1, meaning no slot. announced runs parallel to slots and
  // must grow with it.
  slot_index.resize(n, -1);
  announced.resize(slots.size(), 0);
  for (std::size_t i = first; i < n; ++i) {
    const Entity& e = store.entities[i];
    if (e.category != kCategoryPerson) continue;
    OrderSlot slot;
    slot.entity = static_cast<std::uint32_t>(i);
    // Home is where the person stands when his slot is made. Escorts later use it as the
    // destination of their walks.
    slot.home_x = e.x;
    slot.home_y = e.y;
    slot_index[i] = static_cast<std::int32_t>(slots.size());
    slots.push_back(std::move(slot));
    announced.push_back(0);
  }
}

namespace {

// The alive persons of a head's follower list who are not in a vehicle.
std::vector<std::uint64_t> crew_of(const Entity& head, const EntityStore& store) {
  std::vector<std::uint64_t> crew;
  for (std::uint32_t id : head.followers) {
    const Entity* m = store.find(id);
    if (m != nullptr && m->category == kCategoryPerson && m->alive != 0 && m->in_vehicle == 0) crew.push_back(id - 1);
  }
  return crew;
}

}  // namespace

// Completes arrest escorts flagged 0x40 at once, without waiting for the walk. Escorts whose
// officer is dead, or whose arrestee is dead or already in custody, are passed over and keep their
// order.
void OrderSystem::deliver_arrestee(MovementSystem& movement, EntityStore& store) {
  for (OrderSlot& slot : slots) {
    if (!slot.current || slot.current->kind != order_kind::kArrestEscort || (slot.current->flags & 0x40) == 0) continue;
    if (slot.entity >= store.size() || store.entities[slot.entity].alive == 0) continue;
    Entity* arrestee = store.find(slot.current->target_entity);
    if (arrestee == nullptr || arrestee->alive == 0 || in_custody(*arrestee)) continue;
    const std::uint64_t ai = slot.current->target_entity - 1;
    // A team arrest's case serial travels in the order's amount.
    const std::uint32_t serial = static_cast<std::uint32_t>(std::max(slot.current->amount, 0));
    std::vector<std::uint64_t> crew;
    // Collected before the followers are unlinked below, so the crew is taken in as it stood at
    // delivery.
    if (arrestee->subtype == 28 || arrestee->subtype == 31) crew = crew_of(*arrestee, store);
    if (OrderSlot* as = slot_of(ai)) reset_slot(*as);
    if (this == bound) unlink_followers(ai, store);
    movement.cancel_walk(ai);
    const auto take_in = [&](std::uint64_t i, std::uint32_t with_case, bool release_always) {
      Entity& p = store.entities[i];
      const std::uint32_t id = entity_id(i);
      if (env.justice != nullptr) {
        auto& list = env.justice->fbi_prisoners;
        if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
        // Suspects are added only under the serial the order carried. With amount 5, everyone
        // taken in joins case 5. With amount 0, a case found through police_case_of is noted for
        // custody but gets no new suspect.
        if (with_case == serial && serial != 0) env.justice->add_suspect(serial, id, p.gang >= 0 ? p.gang : 15);
        env.justice->note_custody(id, with_case);
      }
      // Must be tested before the held mark is set just below. Crew already in custody keep their
      // walker state; the arrestee himself is freed from his hold regardless.
      if (!in_custody(p) || release_always) {
        movement.cancel_walk(i);
        movement.set_hold(i, false);
      }
      store.set_held(p, 1);
      p.captive_flag = 1;
      store.set_escort_id(p, 0);
      // The station is the officer's home cell, so the prisoner appears there without walking.
      store.set_place(p, slot.home_x, slot.home_y, 48, 48);
    };
    for (std::uint64_t m : crew) {
      std::uint32_t c = serial;
      if (c == 0 && env.justice != nullptr) c = env.justice->police_case_of(entity_id(m));
      // A crew member with no case of his own stays out of custody when the order carries none.
      if (c == 0) continue;
      take_in(m, c, false);
    }
    if (arrestee->subtype == 26 || arrestee->subtype == 27) {
      for (Entity& v : store.entities) {
        if (v.category == kCategoryVehicle && v.assigned_member == entity_id(ai)) v.assigned_member = kNoVehicleHolder;
      }
    }
    std::uint32_t own = serial;
    if (own == 0 && env.justice != nullptr) own = env.justice->police_case_of(entity_id(ai));
    // Without any case the arrestee is neither booked nor counted, and no notice goes out, but the
    // officer's order still ends below.
    if (own != 0) {
      take_in(ai, own, true);
      if (env.counters != nullptr) {
        ++env.counters->arrests;
        ++env.counters->total_arrests;
        if (env.justice != nullptr) env.justice->week_arrests.push_back({entity_id(ai), own});
        sim_log("arrest: tag-%u of gang %d delivered to the station at the F.B.I. weekly (0x580360)", arrestee->subtype,
                arrestee->gang);
      }
      post_notice(6, static_cast<std::int32_t>(entity_id(ai)), 0);
    }
    advance_order(slot);
    slot.walking = 0;
    slot.escort_stage = 0;
    slot.wait_counter = 0;
    movement.cancel_walk(slot.entity);
  }
}

// Makes the held crew of a head walk to the officer and returns how many were taken, including
// those who found no way to walk. Members in custody, with an escort or with a captor belong to
// someone else and are left out.
int OrderSystem::escort_held_crew(std::uint64_t officer, std::uint32_t head_id, MovementSystem& movement,
                                  EntityStore& store, IRng& rng) {
  const Entity* head = store.find(head_id);
  if (officer >= store.size() || head == nullptr || head->category != kCategoryPerson ||
      (head->subtype != 28 && head->subtype != 31)) {
    return 0;
  }
  const Entity& cop = store.entities[officer];
  int taken = 0;
  for (std::uint64_t i : crew_of(*head, store)) {
    Entity& m = store.entities[i];
    if (in_custody(m) || !is_held(m) || m.escort_id != 0 || m.captor_id != 0) continue;
    if (OrderSlot* s = slot_of(i)) reset_slot(*s);
    movement.cancel_walk(i);
    movement.hold_walker(i);
    // run_arrest_escort reads this link to wait for crew members who are still walking.
    store.set_escort_id(m, entity_id(officer));
    movement.ensure_walker(i);
    int gx = 0, gy = 0;
    bool walking = false;
    if (walkable_cell_near(movement, m.x, m.y, cop.x, cop.y, gx, gy)) {
      // A cell that can be entered but not crossed is never a walkable result, so it is aimed at
      // directly instead of at a neighbour.
      if (movement.site_enterable(cop.x, cop.y) && !movement.cell_walkable(cop.x, cop.y)) {
        gx = cop.x;
        gy = cop.y;
      }
      walking = movement.walk_to(i, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy));
    }
    if (!walking) movement.end_idle_step(m, i, rng);
    ++taken;
  }
  return taken;
}

}  // namespace vyr::core
