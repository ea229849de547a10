// The shared pieces of the attacks: the draw, aim and fire cycle of a
// shooter, the weapon-action setter, travel on foot or by car, and the
// weapon kind a person fights with.

#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/entity.h"

namespace vyr::core {
namespace {

// Moves a shooter through body states 6, 8 and 7 (draw, aim, fire), one call of shoot_step at a
// time, with start_weapon_action making the entry from any other state. A change of state picks
// the sprite by character_kind, asks action_timing for the new action's facings and then brings
// the facing into range, so those steps must keep that order. The order slot carries the freeze,
// the walking mark and the cooldown between calls, while the person carries the frame timer and
// facing. travel_to moves a person by car if a journey is accepted and on foot otherwise.
bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
// These two subtypes keep their character_kind when a weapon comes out; subtypes 19 and 20 count
// as police too but do take the weapon's kind.
bool keeps_own_set(const Entity& e) { return e.subtype == 17 || e.subtype == 18; }
bool gun_kind(int k) { return k == 1 || k == 2 || k == 3 || k == 9 || k == 10; }

// Draw, fire, aim and put-away sprites of the weapon sets, used without an
// action table.
struct WeaponSprites {
  int kind;
  std::uint8_t draw, fire, aim, put_away;
};
constexpr WeaponSprites kWeaponSprites[] = {
    {1, 57, 60, 64, 62}, {2, 57, 59, 64, 62}, {3, 56, 58, 63, 61}, {9, 67, 68, 65, 69}, {10, 70, 71, 66, 72},
};

}  // namespace

// A loaded action table decides alone. Otherwise kind 3 in state 7 gives 58, while a kind or state
// without an entry returns current, so the sprite stays as it was.
std::uint8_t weapon_sprite_action(const ActionLookups& actions, int character_kind, int state, std::uint8_t current) {
  if (actions.loaded()) return actions.lookup(character_kind, state);
  for (const WeaponSprites& w : kWeaponSprites) {
    if (w.kind != character_kind) continue;
    switch (state) {
      case 6: return w.draw;
      case 7: return w.fire;
      case 8: return w.aim;
      case 10: return w.put_away;
      default: return current;
    }
  }
  return current;
}

// Bouts can only end in a knock-down through the move transitions; without
// them the assault fights by its plain hit rolls.
bool OrderSystem::table_assault_ready() const {
  return table_assault != 0 && !combat_tables.hit.empty() && !combat_tables.damage.empty() &&
         character_types_loaded != 0 && !bout_transitions.empty();
}

int OrderSystem::combat_weapon_class(const Entity& person) const {
  if (is_police(person)) {
    // The police weapon sits in the top byte: 0x03000000 gives kind 3, and a byte that is no gun
    // kind, such as 5, falls back to 9.
    const int weapon = static_cast<int>((person.ability_bytes >> 24) & 0xFF);
    return gun_kind(weapon) ? weapon : 9;
  }
  if (person.subtype >= 26 && person.subtype <= 31) return 9;
  return person.entity_class == 255 ? 9 : 0;
}

// Returns 0 when a journey carries the person, 1 when walk_to accepts the cell and 2 when it does
// not.
int OrderSystem::travel_to(OrderSlot& slot, int x, int y, MovementSystem& movement, EntityStore& store) {
  const std::uint64_t index = slot.entity;
  const auto cx = static_cast<std::uint16_t>(x), cy = static_cast<std::uint16_t>(y);
  if (env.driving != nullptr) {
    // A journey that is under way, or already bound for this cell, rides on;
    // one not yet boarded is dropped and the person sent afresh.
    if (env.driving->has_journey(index) && !env.driving->recall_journey(index, cx, cy, store, movement)) return 0;
    if (env.driving->request_journey(store, index, cx, cy, movement, false)) return 0;
  }
  movement.ensure_walker(index);
  return movement.walk_to(index, cx, cy) ? 1 : 2;
}

std::uint8_t OrderSystem::start_weapon_action(OrderSlot& slot, Entity& person, int action_kind, int code, int weapon,
                                              MovementSystem& movement) {
  person.frame_timer = 0;
  if (action_kind == 4 && code == 2) {
    person.facing = static_cast<std::uint8_t>((person.facing * 2) % 16);
    person.body_state = 8;
  } else {
    // These actions go from sixteen directions back to eight, so facing 11 becomes 5; the branch
    // above does the reverse and turns 5 into 10.
    if ((action_kind == 2 && code == 5) || (action_kind == 3 && (code == 4 || code == 5))) {
      person.facing = static_cast<std::uint8_t>((person.facing / 2) % 8);
    }
    switch (code) {
      case 1: person.body_state = 6; break;
      case 2: person.body_state = 8; break;
      case 3: person.body_state = 7; break;
      case 4:
        person.body_state = 1;
        slot.cooldown = 10;
        break;
      case 5: person.body_state = 10; break;
      default: break;
    }
  }
  // Must come before the sprite lookup, which reads character_kind. Code 4, the return to state 1,
  // leaves the kind alone.
  if (code >= 1 && code <= 5 && code != 4 && !keeps_own_set(person)) {
    person.character_kind = static_cast<std::uint8_t>(weapon);
  }
  person.sprite_action = weapon_sprite_action(movement.actions, person.character_kind, person.body_state,
                                              person.sprite_action);
  int facings = 0, frames = 0;
  action_timing(movement, person, facings, frames);
  if (person.facing >= facings) person.facing = static_cast<std::uint8_t>((person.facing / 2) % 8);
  return person.facing;
}

// Returns 0 while the cycle is running, 1 when no shot is in progress and 2 when resolve_gunfire
// reports true. On 2 the freeze is still in place, so the caller has to deal with it.
int OrderSystem::shoot_step(OrderSlot& slot, Entity& shooter, Entity& target, std::uint32_t target_id,
                            MovementSystem& movement, EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  const WeaponProfile profile = weapon_profile(shooter);
  const int distance = cell_distance(shooter.x, shooter.y, shooter.sub_x, shooter.sub_y, target.x, target.y,
                                     target.sub_x, target.sub_y);
  // Consulted just for starting a new cycle; a draw, aim or shot already begun carries on without
  // it.
  const bool may_fire = distance <= 7 && has_line_of_sight(shooter, target);
  const int step = std::max(tick_multiplier, 1);
  const auto freeze = [&]() {
    if (!(slot.frozen != 0 && movement.is_frozen(index))) movement.set_frozen(index, true);
    slot.frozen = 1;
  };
  const auto unfreeze = [&]() {
    movement.set_frozen(index, false);
    slot.frozen = 0;
  };
  // The sprite of an animation state, with the facing brought into the new
  // action's range.
  const auto show = [&](int state) {
    shooter.body_state = static_cast<std::uint8_t>(state);
    if (!keeps_own_set(shooter)) shooter.character_kind = static_cast<std::uint8_t>(profile.weapon);
    shooter.sprite_action = weapon_sprite_action(movement.actions, shooter.character_kind, state, shooter.sprite_action);
    int facings = 0, frames = 0;
    action_timing(movement, shooter, facings, frames);
    if (shooter.facing >= facings) shooter.facing = static_cast<std::uint8_t>((shooter.facing / 2) % 8);
  };
  int facings = 0, frames = 0;
  action_timing(movement, shooter, facings, frames);

  switch (shooter.body_state) {
    case 6:
      freeze();
      // Capped at 255 because the timer is a byte and would otherwise wrap and restart the draw.
      shooter.frame_timer = static_cast<std::uint8_t>(std::min(255, shooter.frame_timer + step));
      if (shooter.frame_timer >= frames) {
        shooter.frame_timer = 0;
        shooter.facing = static_cast<std::uint8_t>((shooter.facing * 2) % 16);
        show(8);
      }
      return 0;
    case 8: {
      freeze();
      const int dirs = facings == 8 ? 8 : 16;
      std::uint8_t wanted = 0, opposite = 0;
      // Offsets are in sub-cell units, 96 to a cell: two cells across with sub_x 10 against 40
      // gives 192 - 30 = 162.
      facing_from_vector((target.x - shooter.x) * 96 + (target.sub_x - shooter.sub_x),
                         (target.y - shooter.y) * 96 + (target.sub_y - shooter.sub_y), dirs, wanted, opposite);
      if (shooter.facing == wanted) {
        shooter.frame_timer = 0;
        show(7);
      } else {
        // Turns one direction per call by the shorter way, whatever the tick multiplier. With 16
        // directions, facing 14 and wanted 1, diff is 3, so the facing goes to 15; an exact half
        // turn goes upward.
        const int diff = ((wanted - shooter.facing) % dirs + dirs) % dirs;
        const int turn = diff > dirs / 2 ? -1 : 1;
        shooter.facing = static_cast<std::uint8_t>(((shooter.facing + turn) % dirs + dirs) % dirs);
      }
      return 0;
    }
    case 7: {
      freeze();
      // The shot is resolved on the call that uses up the frames: with 8 frames and a step of 3
      // the timer reads 3, then 6, and the third call fires.
      if (shooter.frame_timer + step < frames) {
        shooter.frame_timer = static_cast<std::uint8_t>(shooter.frame_timer + step);
        return 0;
      }
      shooter.frame_timer = 0;
      if (resolve_gunfire(slot, shooter, target, profile, target_id, store, rng)) return 2;
      if (distance > profile.reach) {
        shooter.body_state = 1;
        shooter.facing = static_cast<std::uint8_t>((shooter.facing / 2) % 8);
        slot.cooldown = 10;
        if (movement.actions.loaded()) shooter.sprite_action = movement.actions.lookup(shooter.character_kind, 1);
        action_timing(movement, shooter, facings, frames);
        if (shooter.facing >= facings) shooter.facing = static_cast<std::uint8_t>((shooter.facing / 2) % 8);
        unfreeze();
        return 1;
      }
      show(8);
      return 0;
    }
    default:
      break;
  }
  if (slot.frozen != 0) unfreeze();
  if (!may_fire) {
    // Clearing the cooldown lets the draw start at once when the target is next in range and in
    // sight.
    slot.cooldown = 0;
    return 1;
  }
  if (slot.cooldown != 0) {
    slot.cooldown = static_cast<std::uint8_t>(std::max(0, slot.cooldown - step));
    if (slot.cooldown > 0) return 1;
  }
  movement.cancel_walk(index);
  slot.walking = 0;
  movement.set_frozen(index, true);
  slot.frozen = 1;
  if (is_police(shooter)) {
    start_weapon_action(slot, shooter, 4, 2, profile.weapon, movement);
  } else {
    // Kinds 0 and 7 have no gun out and must draw; a shooter already showing another kind goes
    // straight to aiming, as police do.
    const int code = shooter.character_kind == 0 || shooter.character_kind == 7 ? 1 : 2;
    start_weapon_action(slot, shooter, 4, code, profile.weapon, movement);
  }
  return 0;
}

}  // namespace vyr::core
