#include "tests/support/world/tick_drift.h"

namespace vyr::test {

std::string tick_drift(const core::World& world) {
  std::string drift = world.movement.walk_grid_drift();
  if (drift.empty()) drift = world.entities.hot_drift();
  if (drift.empty()) drift = world.intruder_watch.marks_drift();
  if (drift.empty()) drift = world.look_index.occupancy_drift();
  if (drift.empty()) drift = world.orders.idle_slot_drift();
  if (drift.empty()) drift = world.traffic.index_drift();
  if (drift.empty()) drift = world.traffic.person_read_drift(world.entities);
  if (drift.empty()) drift = world.orders.cell_kind_drift();
  if (drift.empty()) drift = world.movement.walker_row_drift();
  return drift;
}

}  // namespace vyr::test
