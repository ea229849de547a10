#pragma once
// How far a person is out of play, read from his three hold bytes. The
// bytes' names do not match the words the rules use, so every reader asks
// these predicates instead:
//
//   Entity::held          in custody: arrested and taken in, or out of play;
//   Entity::captive_flag  held: kidnapped or arrested and being led away by
//                         someone (his escort_id);
//   Entity::raid_hold     squad-held: set together with captive_flag when a
//                         police squad holds him; such a man still moves and
//                         counts as free wherever the rules say so.
//
// The writers (arrest, kidnap, escort release) set the bytes themselves.
#include "core/world/entity.h"

namespace vyr::core {

// Off the street for good: in custody.
inline bool in_custody(const Entity& e) { return e.held != 0; }

// Being led away by someone, whether by a squad or not.
inline bool is_held(const Entity& e) { return e.captive_flag != 0; }

// Held, and not by a police squad that lets him move.
inline bool held_unless_by_squad(const Entity& e) { return e.captive_flag != 0 && e.raid_hold == 0; }

// Taken by the police or in custody: out of reach of his gang's business.
inline bool arrested_or_held(const Entity& e) { return is_held(e) || in_custody(e); }

// Under arrest or convicted: either of his two custody marks.
inline bool jailed(const Entity& e) { return in_custody(e) || e.convicted(); }

// A person who can act at all: alive, not in custody, not in a vehicle.
inline bool usable(const Entity& e) {
  return e.category == kCategoryPerson && e.alive != 0 && !in_custody(e) && e.in_vehicle == 0;
}

}  // namespace vyr::core
