#include "tests/support/world/tick_drift.h"

namespace vyr::test {

std::string tick_drift(const core::World& world) {
  return world.movement.walk_grid_drift();
}

}  // namespace vyr::test
