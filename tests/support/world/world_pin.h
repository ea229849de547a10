#pragma once
// The hash a pin test compares a run's end against: the saved state and
// both generators' states, so that a change of results or of draw order
// shows even where the saved state happens to come out the same.
#include <cstdint>

#include "core/world/fnv.h"
#include "core/world/state_hash.h"
#include "core/world/world.h"

namespace vyr::test {

inline std::uint64_t world_pin_hash(const core::World& w) {
  std::uint64_t h = core::state_fingerprint(w), state = 0;
  if (w.rng->get_state(&state)) h = (h ^ state) * core::kFnvPrime;
  if (w.movement.rng.get_state(&state)) h = (h ^ state) * core::kFnvPrime;
  return h;
}

}  // namespace vyr::test
