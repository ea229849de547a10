#include "tests/support/world/tick_drift.h"

namespace vyr::test {

std::string tick_drift(const core::World& world) {
  std::string drift = world.movement.walk_grid_drift();
  if (drift.empty()) drift = world.entities.hot_drift();
  if (drift.empty()) drift = world.intruder_watch.marks_drift();
  return drift;
}

}  // namespace vyr::test
