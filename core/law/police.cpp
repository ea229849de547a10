#include "core/law/justice_system.h"
#include "core/law/police.h"

namespace vyr::core {

void JusticeSystem::clear() { cases.clear(); }

// Patrols, stations and the intruder watch come with the police subsystem.
void PatrolSystem::tick(EntityStore&, MovementSystem&, PavementSystem&, OrderSystem&, IRng*, std::int32_t) {}

void IncidentStations::enqueue(std::uint8_t, std::uint16_t, std::uint16_t) {}
void IncidentStations::prune_units(EntityStore&) {}
void IncidentStations::dispatch(EntityStore&, MovementSystem&, PavementSystem&) {}
bool IncidentStations::step_unit(Unit&, EntityStore&, MovementSystem&, PavementSystem&, std::int32_t) {
  return false;
}
void IncidentStations::clear() {
  stations.clear();
  units.clear();
}

void IntruderWatch::reset_week() {}

}  // namespace vyr::core
