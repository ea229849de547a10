/*
 * Runs the world's own drift checks one after another and hands back the first non-empty report,
 * leaving the later checks unrun. The world is only read through a const reference. Checks of the
 * city divides come last, since they compare against the map itself.
 */
#include "tests/support/world/tick_drift.h"

#include <utility>

namespace vyr::test {

std::string tick_drift(const core::World& world) {
  std::string drift = world.movement.walk_grid_drift();
  if (drift.empty()) drift = world.entities.hot_drift();
  if (drift.empty()) drift = world.intruder_watch.marks_drift();
  if (drift.empty()) drift = world.intruder_watch.premises_row_drift(world.city_map());
  if (drift.empty()) drift = world.look_index.occupancy_drift();
  if (drift.empty()) drift = world.look_index.link_drift();
  if (drift.empty()) drift = world.look_index.street_drift(world.city_map());
  if (drift.empty()) drift = world.orders.idle_slot_drift();
  if (drift.empty()) drift = world.orders.gang_act_drift();
  if (drift.empty()) drift = world.traffic.index_drift();
  if (drift.empty()) drift = world.traffic.claims_drift();
  if (drift.empty()) drift = world.traffic.person_read_drift(world.entities);
  if (drift.empty()) drift = world.orders.cell_kind_drift();
  if (drift.empty()) drift = world.movement.walker_row_drift();
  if (drift.empty()) drift = world.pavement.draw_row_drift();
  if (drift.empty()) drift = world.rail.direction_drift(world.entities);
  // Without a map the divides are skipped, because the loop dereferences the pointer; the checks
  // above receive it as it is, null included.
  if (const core::CellMap* map = world.city_map(); map != nullptr) {
    const std::pair<const char*, const core::CityDivide*> divides[] = {{"walkers", &world.movement.divide},
                                                                       {"traffic", &world.traffic.divide},
                                                                       {"driving", &world.driving.divide},
                                                                       {"pavement", &world.pavement.divide}};
    for (const auto& [owner, divide] : divides) {
      // Keeps an earlier report from being overwritten, whether it came from the chain above or
      // from a previous divide.
      if (!drift.empty()) break;
      const std::string d = divide->drift(*map);
      // All four divides share one type, so the owner's name goes in front to tell them apart: a
      // report d from the second entry becomes "traffic " followed by d.
      if (!d.empty()) drift = std::string(owner) + " " + d;
    }
  }
  return drift;
}

}  // namespace vyr::test
