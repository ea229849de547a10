#include "core/law/justice_system.h"
#include "core/law/police.h"

#include <algorithm>

#include "core/world/entity.h"
#include "core/world/hold_state.h"

namespace vyr::core {

std::uint32_t JusticeSystem::file_crime(int, EntityStore&, std::uint64_t, std::uint32_t, int, int, const CellMap*,
                                        IRng*) {
  return 0;
}

std::uint32_t JusticeSystem::report_crime(int kind, EntityStore& entities, std::uint64_t culprit,
                                          std::uint32_t witness, int x, int y, const CellMap* map, IRng* rng) {
  return file_crime(kind, entities, culprit, witness, x, y, map, rng);
}

CrimeCase* JusticeSystem::find_case(std::uint32_t serial) {
  if (serial == 0) return nullptr;
  for (CrimeCase& c : cases) {
    if (c.id == serial) return &c;
  }
  return nullptr;
}

void JusticeSystem::add_suspect(std::uint32_t serial, std::uint32_t person, int gang) {
  CrimeCase* c = find_case(serial);
  if (c == nullptr || person == 0) return;
  if (std::find(c->suspects.begin(), c->suspects.end(), person) == c->suspects.end() &&
      c->suspects.size() < kMaxSuspects) {
    c->suspects.push_back(person);
  }
  c->suspect_gang = gang;
}

void JusticeSystem::note_custody(std::uint32_t person, std::uint32_t serial) {
  if (person == 0 || find_case(serial) == nullptr) return;
  if (std::find(custody.begin(), custody.end(), person) == custody.end()) custody.push_back(person);
}

std::uint32_t JusticeSystem::case_of(std::uint32_t person, std::uint8_t jurisdiction) const {
  const CrimeCase* best = nullptr;
  for (const CrimeCase& c : cases) {
    if (c.jurisdiction != jurisdiction) continue;
    if (std::find(c.suspects.begin(), c.suspects.end(), person) == c.suspects.end()) continue;
    if (best == nullptr || c.stage < best->stage) best = &c;
  }
  return best != nullptr ? best->id : 0;
}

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

void JusticeSystem::clear() {
  cases.clear();
  custody.clear();
  fbi_prisoners.clear();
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

namespace vyr::core {

std::vector<std::uint32_t> JusticeSystem::release_held(std::uint32_t person, std::int32_t gang,
                                                       const EntityStore& entities) const {
  std::vector<std::uint32_t> out;
  for (const CrimeCase& c : cases) {
    if (std::find(c.suspects.begin(), c.suspects.end(), person) == c.suspects.end()) continue;
    for (const std::uint32_t id : c.suspects) {
      if (id == person || std::find(out.begin(), out.end(), id) != out.end()) continue;
      const Entity* e = entities.find(id);
      if (e == nullptr || e->category != kCategoryPerson || !is_held(*e)) continue;
      if (gang != 15 && e->gang != gang) continue;
      out.push_back(id);
    }
  }
  return out;
}

}  // namespace vyr::core
