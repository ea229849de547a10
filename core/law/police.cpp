#include "core/law/police.h"

#include <algorithm>


namespace vyr::core {

int race_slot_of_gang(const CityHall& hall, int gang) {
  for (int i = 0; i < 4; ++i) {
    if (hall.candidates[i] >= 0 && hall.candidates[i] == gang) return i + 3;
  }
  return 0;
}

void CityHall::leave_race(std::int32_t gang) {
  std::int8_t kept[4] = {-1, -1, -1, -1};
  std::size_t n = 0;
  for (const std::int8_t c : candidates) {
    if (c >= 0 && c != gang) kept[n++] = c;
  }
  std::copy(std::begin(kept), std::end(kept), std::begin(candidates));
}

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

IntruderRecord& IntruderWatch::ensure_record(std::size_t index) {
  if (records.size() <= index) records.resize(index + 1);
  return records[index];
}

}  // namespace vyr::core
