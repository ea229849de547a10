// Attacks on businesses: bombing, torching, raiding and smashing up, each
// either from inside the building (on its block's centre cell) or thrown
// from outside.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/fire_list.h"
#include "core/orders/incident.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Runs the orders against a business as state machines that are called again and again and return
// true once the order is over. The order's phase picks the step, while OrderSlot carries the
// counters and the walking flag between calls, so a phase has to leave the counters as the next
// one expects them. The person is first brought near through approach_site, then acts on the
// centre cell or throws from where he stands. Bombing and torching go through attack_succeeds,
// whose answer leads to business_hit and report_attack or to attack_failed; raiding and smashing
// up have no such test.
constexpr std::size_t kBombSlot = 5;
constexpr std::uint8_t kThrowAction = 11;
constexpr std::uint8_t kThrowFallbackSet = 81;
constexpr std::uint16_t kRaidedFlag = 0x20;
constexpr std::uint8_t kThrowEvent = 18;

// A diagonal step counts as one cell: from (2,2) to (4,3) the answer is max(2,1) = 2, and a limit
// of 1 covers the cell itself and its eight neighbours.
int chebyshev(int x1, int y1, int x2, int y2) { return std::max(std::abs(x1 - x2), std::abs(y1 - y2)); }

// A master cell of a business: Raid and Smash up go for nothing else.
bool is_business_cell(const Cell& c) { return !c.has_anchor() && business_use_code(c); }

// Subtype 30 is a boss outright; anybody else has to be listed under his own gang. The range check
// comes before the lookup because gang is the index, and a null table leaves just the subtype
// test.
bool boss_of_gang(const Entity& p, std::uint32_t id, const std::uint32_t* boss_ids) {
  if (p.subtype == 30) return true;
  return boss_ids != nullptr && p.gang >= 0 && p.gang <= 3 && boss_ids[p.gang] == id;
}

// Ring scan: rings a to b around (x, y), row by row.
template <class Fn>
bool ring_scan(int x, int y, int a, int b, Fn&& fn) {
  // Stops at the first cell for which fn returns true, so nearer rings win, and within a ring the
  // smallest y, then the smallest x. The coordinates can be negative, and fn has to refuse those
  // itself.
  for (int r = a; r <= b; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Keeps the edge of the square alone: with r = 2, (1,-2) passes while (1,1) is skipped as
        // part of ring 1.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (fn(x + dx, y + dy)) return true;
      }
    }
  }
  return false;
}

}  // namespace

// Answers with the building's master cell, so callers read manager, control and flags from one
// place whichever of its cells was targeted. Kinds other than 3 and 9 give null. The sign test
// must precede the casts, since -1 would become a huge unsigned number.
Cell* business_cell_at(CellMap& map, int x, int y) {
  if (x < 0 || y < 0) return nullptr;
  Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || (c->kind != 3 && c->kind != 9)) return nullptr;
  return c->has_anchor() ? map.cell_at(c->anchor_x, c->anchor_y) : c;
}

// Works on the whole block around (x, y): dividing and multiplying by kBlockCells rounds down to
// the block's first corner. Positions for which the map has no cell are skipped.
void lower_block_quality(CellMap& map, int x, int y, int amount) {
  if (x < 0 || y < 0) return;
  const std::uint32_t bx = static_cast<std::uint32_t>(x) / kBlockCells * kBlockCells;
  const std::uint32_t by = static_cast<std::uint32_t>(y) / kBlockCells * kBlockCells;
  for (std::uint32_t dy = 0; dy < kBlockCells; ++dy) {
    for (std::uint32_t dx = 0; dx < kBlockCells; ++dx) {
      // Clamped before the cast to eight bits: level 10 less 16 gives 0, where a bare cast of -6
      // would store 250.
      if (Cell* c = map.cell_at(bx + dx, by + dy)) c->level = static_cast<std::uint8_t>(std::max(0, c->level - amount));
    }
  }
}

// Aims at the middle of the target cell. A cell measures 96 sub-units with its centre at 48, so a
// person at sub_x 20 with a target one cell east gets dx = 96 - 20 + 48 = 124.
void face_target_cell(const MovementSystem& movement, Entity& attacker, const Order& order) {
  const int dx = (order.target_x - attacker.x) * 96 - attacker.sub_x + 48;
  const int dy = (order.target_y - attacker.y) * 96 - attacker.sub_y + 48;
  int facings = 8, frames = 0;
  action_timing(movement, attacker, facings, frames);
  if (facings != 16) facings = 8;
  std::uint8_t facing = 0, opposite = 0;
  facing_from_vector(dx, dy, facings, facing, opposite);
  attacker.facing = facing;
}

// Compares skill with the strongest single defender on the target cell; defenders do not add up
// and no dice are thrown here. A tie goes to the attacker. A failure can also file a crime report,
// so call it once per attempt.
bool OrderSystem::attack_succeeds(std::uint64_t index, const Entity& attacker, const Order& order, bool bomb,
                                  EntityStore& store, IRng& rng) {
  if (env.map == nullptr) return false;
  const Cell* target = env.map->cell_at(order.target_x, order.target_y);
  if (target == nullptr) return false;
  const int skill = attacker.stats[bomb ? kSkillExplosives : kSkillArson];
  int defence = 0;
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& p = store.entities[i];
    if (!usable(p)) continue;
    if (p.x != order.target_x || p.y != order.target_y) continue;
    int d = 0;
    // These subtypes defend with the low byte of ability_bytes, quartered against a bomb: 120
    // stays 120 against arson but counts as 30 against explosives.
    if (p.subtype >= 17 && p.subtype <= 20) {
      d = static_cast<int>(p.ability_bytes & 0xFFu);
      if (bomb) d /= 4;
    } else if ((p.subtype == 28 || p.subtype == 29 || p.subtype == 31) && p.gang != attacker.gang &&
               !boss_of_gang(p, entity_id(i), env.boss_ids)) {
      d = p.stats[kSkillStealth];
    }
    defence = std::max(defence, d);
  }
  if (skill >= defence) return true;
  // From here on the attack has failed, and what remains is whether the site reports it. The gang
  // number indexes control and loyalty and is the shift for the mask, so it must lie in 0 to 3.
  const int g = attacker.gang;
  if (g < 0 || g > 3 || env.justice == nullptr) return false;
  Cell* building = business_cell_at(*env.map, order.target_x, order.target_y);
  if (building == nullptr) return false;
  const SiteCode code = site_code(*building, store);
  if (code.code == 15 && building->control[static_cast<std::size_t>(g)] >= 201) {
    if (env.justice->report_crime(order.kind, store, index, 0, building->x, building->y, env.map, &rng) != 0) {
      building->reported_mask = static_cast<std::uint8_t>(building->reported_mask | (1u << g));
    }
  } else if (code.code == 28) {
    // With code 28 the manager decides: his loyalty entry is tested, the crime is placed at his
    // own position rather than the building's, and the gang's bit is set on him.
    Entity* manager = store.find(building->manager_id);
    if (manager != nullptr && manager->loyalty[static_cast<std::size_t>(g)] >= 201 &&
        env.justice->report_crime(order.kind, store, index, building->manager_id, manager->x, manager->y, env.map,
                                  &rng) != 0) {
      manager->reported_by = static_cast<std::uint8_t>(manager->reported_by | (1u << g));
    }
  }
  return false;
}

namespace {

IncidentParty party_at(const OrderEnv& env, const Order& order, const EntityStore& store) {
  if (env.map == nullptr) return {};
  const Cell* building = business_cell_at(*env.map, order.target_x, order.target_y);
  if (building == nullptr) return {};
  return incident_party(building, site_code(*building, store), store, env);
}

}  // namespace

// A failed attempt still counts as an incident, at 50 against the 200 or 400 of a success in
// business_hit.
void OrderSystem::attack_failed(std::uint64_t index, const Entity& attacker, const Order& order, EntityStore& store) {
  ImpactEnv impact = impact_env_from(env);
  IncidentImpact::apply(impact, attacker.gang, 50, party_at(env, order, store), (order.flags & kOrderBlockCentre) != 0);
  if (attacker.gang != 15 && (order.flags & (0x20 | 0x80)) != 0) note_event(index, order.kind, 0, -1, -1);
}

void OrderSystem::report_attack(std::uint64_t index, const Order& order, EntityStore& store, IRng& rng) {
  if (env.justice == nullptr || env.map == nullptr) return;
  const Cell* target = env.map->cell_at(order.target_x, order.target_y);
  if (target != nullptr && target->kind == 2) return;
  std::uint32_t witness = 0;
  if (const Cell* building = business_cell_at(*env.map, order.target_x, order.target_y);
      building != nullptr && site_code(*building, store).code == 28) {
    witness = building->manager_id;
  }
  env.justice->file_crime(order.kind, store, index, witness, order.target_x, order.target_y, env.map, &rng);
}

// Books a successful attack. The quality loss of 16 is applied here for a torching alone, while a
// bomb weighs more in hostility (100 against 66) and in the incident (400 against 200). Sites with
// codes other than 28 and 30 raise no hostility.
void OrderSystem::business_hit(const Entity& attacker, const Order& order, EntityStore& store, bool bombed) {
  if (env.map == nullptr) return;
  if (!bombed) lower_block_quality(*env.map, order.target_x, order.target_y, 16);
  const Cell* building = business_cell_at(*env.map, order.target_x, order.target_y);
  if (building != nullptr && env.gangs != nullptr) {
    const SiteCode code = site_code(*building, store);
    if (code.code == 28 || code.code == 30) {
      raise_hostility(*env.gangs, code.gang, attacker.gang, bombed ? 100 : 66,
                      bombed ? "gang business bombed" : "gang business torched");
    }
  }
  ImpactEnv impact = impact_env_from(env);
  IncidentImpact::apply(impact, attacker.gang, bombed ? 400 : 200, party_at(env, order, store),
                        (order.flags & kOrderBlockCentre) != 0);
}

void OrderSystem::business_bombed(const Entity& attacker, const Order& order, EntityStore& store) {
  business_hit(attacker, order, store, true);
}

void OrderSystem::business_torched(const Entity& attacker, const Order& order, EntityStore& store) {
  business_hit(attacker, order, store, false);
}

// Finds the person whose stock the bomb comes from: himself for subtype 31 or a 28 with role 31,
// otherwise his commander, and the root of the chain of command if that gives no id. plant_inside
// calls this after a success, whereas the thrown form calls it whether the attack succeeds or not.
void OrderSystem::use_bomb(const Entity& attacker, std::uint64_t index, EntityStore& store) {
  const std::uint32_t id = entity_id(index);
  std::uint32_t holder = 0;
  if (boss_of_gang(attacker, id, env.boss_ids)) {
    holder = attacker.commander;
  } else if (attacker.subtype == 31 || (attacker.subtype == 28 && attacker.role == 31)) {
    holder = id;
  } else {
    holder = attacker.commander;
  }
  if (holder == 0) holder = command_chain_root(store, id);
  Entity* h = store.find(holder);
  if (h == nullptr) return;
  std::int32_t& held = h->carried_counts[kBombSlot];
  const bool armoury_has = env.armoury != nullptr && attacker.gang >= 0 && attacker.gang <= 3 &&
                           env.armoury[attacker.gang][kBombSlot] > 0;
  if (held > 0 || armoury_has) --held;
}

namespace {

std::uint8_t throw_sprite(const MovementSystem& movement, const Entity& e) {
  return movement.actions.loaded() ? movement.actions.lookup(e.character_kind, kThrowAction) : kThrowFallbackSet;
}

}  // namespace

// Prepares the animation that play_throw advances. step_counter must go back to 0, or a count of 8
// or more left in the slot would make play_throw miss the moment of release.
void OrderSystem::begin_throw(OrderSlot& slot, Entity& attacker, const Order& order, MovementSystem& movement) {
  const int s = attacker.subtype;
  if ((s == 28 || s == 29 || s == 31) && !boss_of_gang(attacker, entity_id(slot.entity), env.boss_ids) &&
      attacker.character_kind == attacker.carried_item) {
    attacker.character_kind = 0;  // the thing leaves his hand
  }
  attacker.body_state = kThrowAction;
  attacker.sprite_action = throw_sprite(movement, attacker);
  face_target_cell(movement, attacker, order);
  attacker.frame = 0;
  slot.step_counter = 0;
}

bool OrderSystem::play_throw(OrderSlot& slot, Entity& attacker, const Order& order, int variant, bool success,
                             MovementSystem& movement) {
  attacker.body_state = kThrowAction;
  attacker.sprite_action = throw_sprite(movement, attacker);
  int facings = 8, frames = 0;
  action_timing(movement, attacker, facings, frames);
  const int before = slot.step_counter;
  slot.step_counter = static_cast<std::uint16_t>(std::min(before + tick_multiplier, 0xFFFF));
  attacker.frame = static_cast<std::uint8_t>(std::min<int>(slot.step_counter, 255));
  // Tests the crossing of step 8 rather than equality, because tick_multiplier can jump over it:
  // at 3 ticks a call the counter goes from 6 to 9, and the release still happens exactly once.
  if (before < 8 && slot.step_counter >= 8) {
    const int dx = (order.target_x - attacker.x) * 96 + 48 - attacker.sub_x;
    const int dy = (order.target_y - attacker.y) * 96 + 48 - attacker.sub_y;
    // Thrown at the building in front of him, or dropped at his feet.
    if ((std::abs(dx) > 30 || std::abs(dy) > 30) && env.fire != nullptr) {
      spawn_tracer(*env.fire, variant, attacker.x, attacker.y, attacker.sub_x, attacker.sub_y, order.target_x,
                   order.target_y, 48, 48, entity_id(slot.entity), success);
    }
    if (attacker.subtype >= 28 && attacker.subtype <= 31) push_sim_event(kThrowEvent, attacker, slot.entity, 0);
  }
  if (slot.step_counter < frames) return false;
  // Holds the last picture: with 12 frames the counter has reached at least 12, but the highest
  // frame is 11. A frame count of 0 ends on frame 0.
  attacker.frame = static_cast<std::uint8_t>(std::max(frames - 1, 0));
  return true;
}

namespace {

void count_down(OrderSlot& slot, int ticks) {
  slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - ticks));
}

// The walk is cancelled before the position is overwritten, so that it cannot carry him off again.
// x and y are assigned directly, which is why refresh_place follows once both hold their new
// values.
void step_inside(OrderSlot& slot, Entity& person, const Order& order, MovementSystem& movement) {
  movement.cancel_walk(slot.entity);
  slot.walking = 0;
  person.x = order.target_x;
  person.y = order.target_y;
  if (movement.entities != nullptr) movement.entities->refresh_place(person);
}

// Starts the walk out of the building to the first walkable cell two or
// three cells from it; false when none starts.
bool leave_building(OrderSlot& slot, const Order& order, MovementSystem& movement) {
  return ring_scan(order.target_x, order.target_y, 2, 3, [&](int x, int y) {
    if (x < 0 || y < 0 || !movement.cell_walkable(x, y)) return false;
    movement.ensure_walker(slot.entity);
    // A refused walk lets the scan go on to the next cell instead of ending the attempt.
    if (!movement.walk_to(slot.entity, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y))) return false;
    slot.walking = 1;
    return true;
  });
}

}  // namespace

// Does the deed from the centre cell, for bomb and torch alike. route_failed serves as a stage
// flag: 0 means the attack is still to be made, 1 that it is done and the pause of 32 is running,
// so it cannot happen twice. Callers must enter with 0. A true result means the attack failed and
// the order ends; after a success the phase moves on to 2, the way out.
bool OrderSystem::plant_inside(OrderSlot& slot, Entity& person, Order& order, EntityStore& store, IRng& rng,
                               bool bomb) {
  const std::uint64_t index = slot.entity;
  if (slot.route_failed == 0) {
    if (!attack_succeeds(index, person, order, bomb, store, rng)) {
      attack_failed(index, person, order, store);
      return true;
    }
    if (bomb) use_bomb(person, index, store);
    if (env.fire != nullptr) spawn_cell_effect(*env.fire, bomb ? 3 : 0, order.target_x, order.target_y, entity_id(index), &rng);
    if (bomb) {
      business_bombed(person, order, store);
    } else {
      business_torched(person, order, store);
    }
    report_attack(index, order, store, rng);
    slot.wait_counter = 32;
    slot.route_failed = 1;
    return false;
  }
  count_down(slot, tick_multiplier);
  if (slot.wait_counter == 0) {
    slot.route_failed = 0;
    order.set_phase(2);
  }
  return false;
}

// From inside, the phases run 0, 3, 2, 4: approach, plant, get out, wait. Thrown, they run 0, 2,
// then 5 for a success or 6 for a failure, then 4. Phase 2 therefore does two different jobs,
// depending on the kOrderBlockCentre flag.
bool OrderSystem::run_bomb_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                    EntityStore& store, IRng& rng) {
  if (env.map == nullptr || !order.has_target_cell()) return true;
  const std::uint64_t index = slot.entity;
  const bool block = (order.flags & kOrderBlockCentre) != 0;
  const int tx = order.target_x, ty = order.target_y;
  const int distance = chebyshev(person.x, person.y, tx, ty);
  switch (order.phase()) {
    case 0: {
      if (order.anchor_x == Order::kAnchorUnknown && slot.walking == 0) slot.wait_counter = 0;
      slot.route_failed = 0;
      const int r = approach_site(slot, person, order, movement, store, rng, block ? 1 : 2);
      if (r == 0) return false;
      if (block) {
        if (r == -1) {
          note_event(index, order.kind, 0);
          return true;
        }
        if (r == -2 && distance > 1 && !approach_cell(slot, person, tx, ty, movement, 1)) return false;
        step_inside(slot, person, order, movement);
        order.set_phase(3);
        return false;
      }
      if (r == -2 && distance > 3 && !approach_cell(slot, person, tx, ty, movement, 2)) return false;
      movement.cancel_walk(index);
      slot.walking = 0;
      face_target_cell(movement, person, order);
      slot.wait_counter = 32;
      order.set_phase(2);
      return false;
    }
    case 2:
      if (!block) {
        count_down(slot, tick_multiplier);
        if (slot.wait_counter != 0) return false;
        // The outcome is settled and booked before the throw is shown; phases 5 and 6 play the
        // animation that matches it.
        const bool ok = attack_succeeds(index, person, order, true, store, rng);
        use_bomb(person, index, store);
        if (ok) {
          business_bombed(person, order, store);
          report_attack(index, order, store, rng);
        } else {
          attack_failed(index, person, order, store);
        }
        begin_throw(slot, person, order, movement);
        order.set_phase(ok ? 5 : 6);
        return false;
      }
      // Getting out of the building before the bomb goes off.
      if (movement.cell_walkable(person.x, person.y) && distance > 1) {
        movement.cancel_walk(index);
        slot.walking = 0;
        slot.wait_counter = 166;
        order.set_phase(4);
        return false;
      }
      if (slot.walking != 0 && !movement.walk_finished(index)) return false;
      if (!movement.cell_walkable(person.x, person.y)) {
        // He stands on a cell that is not walkable, so he is first put in the middle of the
        // nearest walkable one in ring 1 or 2, and the walk out starts from there.
        ring_scan(person.x, person.y, 1, 2, [&](int x, int y) {
          if (x < 0 || y < 0 || !movement.cell_walkable(x, y)) return false;
          store.set_place(person, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 48, 48);
          return true;
        });
      }
      // A started walk keeps the phase at 2, and later calls come back through the tests above.
      // Without one the code below moves on to phase 4, so the order cannot hang here.
      if (leave_building(slot, order, movement)) return false;
      if (person.x == tx && person.y == ty) {
        // Pushed out of the door: east, or west at the map's east edge.
        if (env.map->cell_at(static_cast<std::uint32_t>(tx) + 1, static_cast<std::uint32_t>(ty)) != nullptr) {
          store.set_x(person, static_cast<std::uint16_t>(tx + 1));
        } else if (tx > 0) {
          store.set_x(person, static_cast<std::uint16_t>(tx - 1));
        }
      }
      slot.wait_counter = 166;
      order.set_phase(4);
      return false;
    case 3:
      return plant_inside(slot, person, order, store, rng, true);
    case 5:
    case 6:
      if (play_throw(slot, person, order, 3, order.phase() == 5, movement)) {
        slot.wait_counter = 0;
        order.set_phase(4);
      }
      return false;
    case 4:
      // The thrown form has nothing left to wait for. The planted bomb keeps the order busy for
      // the 166 ticks set in phase 2, which is 42 calls at 4 ticks each.
      if (!block) return true;
      count_down(slot, tick_multiplier);
      return slot.wait_counter == 0;
    default:
      return true;
  }
}

// The phases differ from the bomb order: inside they run 0, 3, 2 and thrown 0, 4. Phase 4 uses
// route_failed as its own step: 0 attacks, 1 and 3 play a successful or a failed throw, 2
// finishes. It must therefore be 0 on entry, or the attack itself would be skipped.
bool OrderSystem::run_torch_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                     EntityStore& store, IRng& rng) {
  if (env.map == nullptr || !order.has_target_cell()) return true;
  const std::uint64_t index = slot.entity;
  const bool block = (order.flags & kOrderBlockCentre) != 0;
  const int tx = order.target_x, ty = order.target_y;
  const int distance = chebyshev(person.x, person.y, tx, ty);
  switch (order.phase()) {
    case 0: {
      const int r = approach_site(slot, person, order, movement, store, rng, block ? 1 : 2);
      if (r == 0) return false;
      if (block) {
        if (r == -1) {
          note_event(index, order.kind, 0);
          return true;
        }
        if (r == -2 && distance > 1) {
          approach_cell(slot, person, tx, ty, movement, 1);
          return false;
        }
        slot.wait_counter = 0;
        slot.route_failed = 0;
        step_inside(slot, person, order, movement);
        order.set_phase(3);
        return false;
      }
      if (r == -2 && distance > 3) {
        approach_cell(slot, person, tx, ty, movement, 2);
        return false;
      }
      movement.cancel_walk(index);
      slot.walking = 0;
      face_target_cell(movement, person, order);
      slot.wait_counter = 32;
      slot.route_failed = 0;
      order.set_phase(4);
      return false;
    }
    case 3:
      if (!block) return true;
      return plant_inside(slot, person, order, store, rng, false);
    case 2:
      if (!block) return true;
      if (movement.cell_walkable(person.x, person.y) && distance > 1) return true;
      // If no walk out can be started, the order ends with him where he stands. A walk that
      // finished too close to the building leads to another try.
      if (slot.walking == 0 || movement.walk_finished(index)) return !leave_building(slot, order, movement);
      return false;
    case 4:
      if (block) return true;
      count_down(slot, tick_multiplier);
      if (slot.wait_counter != 0) return false;
      switch (slot.route_failed) {
        case 0: {
          const bool ok = attack_succeeds(index, person, order, false, store, rng);
          if (ok) {
            business_torched(person, order, store);
            report_attack(index, order, store, rng);
          } else {
            attack_failed(index, person, order, store);
          }
          begin_throw(slot, person, order, movement);
          slot.route_failed = ok ? 1 : 3;
          return false;
        }
        case 1:
        case 3:
          if (play_throw(slot, person, order, 0, slot.route_failed == 1, movement)) slot.route_failed = 2;
          return false;
        default:
          slot.route_failed = 0;
          return true;
      }
    default:
      return true;
  }
}

// Serves two orders: kRaidBusiness takes the cash in the same call in which the approach is done,
// and any other kind smashes the place up. The target is resolved and checked again on each call,
// so a business that disappears midway ends the order with an event. Smashing from inside also
// finishes in one call, while the thrown form passes through phases 5, 6 and 7.
bool OrderSystem::run_raid_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                    EntityStore& store, IRng& rng) {
  if (env.map == nullptr) return true;
  const std::uint64_t index = slot.entity;
  Cell* building = nullptr;
  if (order.has_target_cell()) {
    building = env.map->cell_at(order.target_x, order.target_y);
    if (building != nullptr && building->has_anchor()) building = env.map->cell_at(building->anchor_x, building->anchor_y);
  }
  if (building == nullptr || !is_business_cell(*building)) {
    note_event(index, order.kind, 0);
    return true;
  }
  const bool raid = order.kind == order_kind::kRaidBusiness;
  const bool block = (order.flags & kOrderBlockCentre) != 0;
  const int tx = order.target_x, ty = order.target_y;
  if (order.phase() == 0) {
    const int r = approach_site(slot, person, order, movement, store, rng, raid ? 0 : block ? 1 : 2);
    if (r == 0) return false;
    if (r == -1) {
      note_event(index, order.kind, 0);
      return true;
    }
    if (r == -2 && chebyshev(person.x, person.y, tx, ty) > 1) {
      approach_cell(slot, person, tx, ty, movement, 1);
      return false;
    }
  }
  const bool block_flag = (order.flags & kOrderBlockCentre) != 0;
  const auto smash = [&]() {
    const SiteCode code = site_code(*building, store);
    building->reserve /= 2;
    lower_block_quality(*env.map, tx, ty, 8);
    if ((code.code == 28 || code.code == 30) && env.gangs != nullptr) {
      raise_hostility(*env.gangs, code.gang, person.gang, 33, "gang business smashed");
    }
    ImpactEnv impact = impact_env_from(env);
    IncidentImpact::apply(impact, person.gang, 100, incident_party(building, code, store, env), block_flag);
  };
  const auto file = [&]() {
    if (env.justice != nullptr) {
      env.justice->file_crime(order.kind, store, index, 0, building->x, building->y, env.map, &rng);
    }
    return true;
  };

  if (raid) {
    const SiteCode code = site_code(*building, store);
    // Row 150 yields no cash and gets no raided flag, but the loss of quality, the hostility and
    // the crime below still apply.
    if (building->business_row != 150) {
      const std::int64_t g = std::max<std::int64_t>(building->business_net, 0);
      // Half of the net plus a share by skill: from a net of 1000, skill 0 takes 500 and skill 63
      // takes 500 + 63000 / 126 = 1000. A loss counts as 0, and the product is formed in 64 bits.
      const std::int64_t take = g / 2 + g * person.stats[kSkillBusiness] / 126;
      person.carried_cash = static_cast<std::uint32_t>(person.carried_cash + take);
      building->flags = static_cast<std::uint16_t>(building->flags | kRaidedFlag);
    }
    lower_block_quality(*env.map, tx, ty, 16);
    if (env.gangs != nullptr) {
      if (code.code == 28) raise_hostility(*env.gangs, code.gang, person.gang, 12, "front raided");
      if (code.code == 30) raise_hostility_raw(*env.gangs, code.gang, person.gang, 16, "gang premises raided");
    }
    return file();
  }

  if (block) {
    if (env.fire != nullptr) {
      // A fresh context: the incident's parts, the economy and the tally,
      // but no requests, walkers or dead list.
      ImpactEnv ctx = impact_env_from(env);
      // Cleared on the local copy; smash() below builds its own ImpactEnv from env, which keeps
      // its pointers.
      ctx.pavement = nullptr;
      ctx.event_queue = nullptr;
      env.fire->start_fire(ctx, tx, ty, 3, entity_id(index), &rng);
      spawn_cell_effect(*env.fire, 1, tx, ty, entity_id(index), &rng);
    }
    smash();
    return file();
  }

  switch (order.phase()) {
    case 0:
      movement.cancel_walk(index);
      slot.walking = 0;
      face_target_cell(movement, person, order);
      slot.wait_counter = 32;
      slot.step_counter = 0;
      order.set_phase(5);
      return false;
    case 5:
      count_down(slot, tick_multiplier);
      if (slot.wait_counter == 0) {
        begin_throw(slot, person, order, movement);
        order.set_phase(6);
      }
      return false;
    case 6:
      if (play_throw(slot, person, order, 1, true, movement)) order.set_phase(7);
      return false;
    default:
      // Phase 7: the reserve, the hostility and the crime wait until the throw has played out,
      // whereas the thrown bomb and torch book theirs before it.
      smash();
      return file();
  }
}

}  // namespace vyr::core
