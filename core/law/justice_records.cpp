// The register's records and the small lookups and edits the order, raid,
// police, bribe and book code call.
#include <algorithm>
#include <cstdlib>

#include "core/law/justice_system.h"
#include "core/world/entity.h"
#include "core/world/sim_log.h"

namespace vyr::core {

// Linear search of the suspect list; the witnesses and the victim are not looked at.
bool CrimeCase::names(std::uint32_t person) const {
  return std::find(suspects.begin(), suspects.end(), person) != suspects.end();
}

bool justice_debug_enabled() {
  // The environment is read on the first call only, so setting the variable later changes nothing,
  // while the simulation log's own switch is asked on every call.
  static const bool on = std::getenv("VYR_JUS_DEBUG") != nullptr;
  return on && sim_log_enabled();
}

// With target 50, a candidate of rank 40 and disposition 65 costs 10 + 15 = 25. The result is a
// position in candidates, not a person index.
std::size_t pick_matched_officer(const std::vector<std::uint64_t>& candidates, std::size_t start, int gang,
                                 int target, const EntityStore& entities) {
  // The list size doubles as "none yet", so the 0 in best_cost is never compared. It is also the
  // result when every index is skipped as lying past the store.
  std::size_t best = candidates.size();
  int best_cost = 0;
  for (std::size_t k = start; k < candidates.size(); ++k) {
    if (candidates[k] >= entities.size()) continue;
    const Entity& e = entities.entities[candidates[k]];
    const int cost = std::abs(target - e.rank_byte()) + std::abs(e.disposition(gang) - target);
    // Strictly less: on equal costs the earlier candidate stays.
    if (best == candidates.size() || cost < best_cost) {
      best = k;
      best_cost = cost;
    }
  }
  return best;
}

std::int32_t JusticeSystem::constant(std::size_t entry, std::int32_t fallback) const {
  return tuning != nullptr && entry < tuning->size() ? (*tuning)[entry] : fallback;
}

// Counting starts at 1, which leaves 0 free to mean "no case" in the lookups.
std::uint32_t JusticeSystem::take_serial() {
  const auto serial = static_cast<std::uint32_t>(next_case_serial);
  ++next_case_serial;
  return serial;
}

// A kind outside the table, or no table at all, gives a default CrimeType rather than an error.
CrimeType JusticeSystem::crime_type(int kind) const {
  if (crime_tables == nullptr || kind < 0 || static_cast<std::size_t>(kind) >= crime_tables->size()) return {};
  return (*crime_tables)[static_cast<std::size_t>(kind)];
}

std::int32_t JusticeSystem::court_window(int kind) const {
  if (crime_tables == nullptr) return 4;
  // The mask can give 0, where case_weeks would give 4 for a window below 1.
  return crime_type(kind).window() & 0xFF;
}

std::int32_t JusticeSystem::case_weeks(int kind) const {
  const std::int32_t w = crime_type(kind).window();
  return w < 1 ? 4 : w;
}

// Shares the const search. The pointer leads into cases, so it must not be kept across an
// insertion or removal there.
CrimeCase* JusticeSystem::find_case(std::uint32_t serial) {
  return const_cast<CrimeCase*>(static_cast<const JusticeSystem*>(this)->find_case(serial));
}

const CrimeCase* JusticeSystem::find_case(std::uint32_t serial) const {
  if (serial == 0) return nullptr;
  for (const CrimeCase& c : cases) {
    if (c.id == serial) return &c;
  }
  return nullptr;
}

DocketEntry* JusticeSystem::docket_entry(std::uint32_t serial) {
  for (DocketEntry& d : docket) {
    if (d.case_serial == serial) return &d;
  }
  return nullptr;
}

// Stages compare as plain numbers: a person named in cases of stage 4 and stage 2 gets the stage 2
// one, and a tie goes to the case listed first.
std::uint32_t JusticeSystem::case_of(std::uint32_t person, std::uint8_t jurisdiction) const {
  const CrimeCase* best = nullptr;
  for (const CrimeCase& c : cases) {
    if (c.jurisdiction != jurisdiction || !c.names(person)) continue;
    if (best == nullptr || c.stage < best->stage) best = &c;
  }
  return best != nullptr ? best->id : 0;
}

const CustodyNote* JusticeSystem::custody_note(std::uint32_t person) const {
  for (const CustodyNote& n : custody) {
    if (n.person == person) return &n;
  }
  return nullptr;
}

// The police case goes before the F.B.I. one. The lookup also writes: a person without a custody
// note gets one for the case found, while an existing note stays, even if it names another case.
std::uint32_t JusticeSystem::case_for_person(std::uint32_t person) {
  std::uint32_t serial = police_case_of(person);
  if (serial == 0) serial = fbi_case_of(person);
  if (serial != 0 && custody_note(person) == nullptr) custody.push_back({person, serial});
  return serial;
}

void JusticeSystem::note_custody(std::uint32_t person, std::uint32_t serial) {
  if (serial == 0 || custody_note(person) != nullptr) return;
  custody.push_back({person, serial});
}

void JusticeSystem::add_suspect(std::uint32_t serial, std::uint32_t person, int gang) {
  CrimeCase* c = find_case(serial);
  // A full list leaves the case as it was, its gang included.
  if (c == nullptr || c->suspects.size() >= kMaxSuspects) return;
  c->suspects.push_back(person);
  c->suspect_gang = gang;
}

std::int32_t JusticeSystem::open_crimes_of(int gang) const {
  std::int32_t n = 0;
  for (const CrimeCase& c : cases) {
    // Dropped, removed and tried cases do not count as open.
    const bool open = c.stage == case_status::kFiled || c.stage == case_status::kInvestigating ||
                      c.stage == case_status::kSolved || c.stage == case_status::kInCourt;
    n += open && c.suspect_gang == gang ? 1 : 0;
  }
  return n;
}

bool JusticeSystem::start_investigation(std::uint32_t serial, std::int32_t strength) {
  CrimeCase* c = find_case(serial);
  // Only a filed case can start, so a second call returns false and keeps the first strength.
  if (c == nullptr || c->stage != case_status::kFiled) return false;
  c->stage = case_status::kInvestigating;
  // 300 becomes 255 and a negative value 0, so -1 stays reserved for cases not investigated.
  c->strength = std::clamp(strength, 0, 255);
  c->investigation_length = case_weeks(c->kind);
  return true;
}

// A mark of 1 reaches 8 after seven calls and returns to 0 on the eighth; a 0 stays 0.
void JusticeSystem::age_report_marks() {
  for (CrimeCase& c : cases) {
    if (c.report_mark >= 1 && c.report_mark <= 7) {
      ++c.report_mark;
    } else if (c.report_mark == 8) {
      c.report_mark = 0;
    }
  }
}

// Recounts the court cases for each living person of the kind; equal loads go to the lowest index,
// and 0 means nobody fits.
std::uint32_t JusticeSystem::least_loaded_official(std::uint8_t kind, const EntityStore& entities) const {
  std::uint32_t best = 0;
  int best_load = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.subtype != kind || e.alive == 0) continue;
    const std::uint32_t id = entity_id(i);
    int load = 0;
    for (const CrimeCase& c : cases) {
      if (c.stage == case_status::kInCourt && (c.judge == id || c.attorney == id)) ++load;
    }
    if (best == 0 || load < best_load) {
      best = id;
      best_load = load;
    }
  }
  return best;
}

bool JusticeSystem::on_fbi_custody(std::uint32_t person) const {
  return std::find(fbi_prisoners.begin(), fbi_prisoners.end(), person) != fbi_prisoners.end();
}

// Copies the verdict and serial, so the event does not depend on the docket entry staying.
void JusticeSystem::note_verdict(const DocketEntry& entry) {
  JusticeEvent event;
  event.kind = JusticeEvent::kVerdict;
  event.verdict = entry.verdict;
  event.case_serial = entry.case_serial;
  week_events.push_back(event);
}

// Empties the register but leaves the table pointers, map, boss_ids, batch and posts as they are.
void JusticeSystem::clear() {
  cases.clear();
  docket.clear();
  arrest_requests.clear();
  custody.clear();
  fbi_prisoners.clear();
  week_arrests.clear();
  week_events.clear();
  // Serials can start over because the lists that refer to them were emptied above.
  next_case_serial = 1;
  filed_this_week = 0;
  witnessed_this_week = 0;
  std::fill(std::begin(justice_counter), std::end(justice_counter), 0);
  std::fill(std::begin(pending_charges), std::end(pending_charges), PendingCharge{});
  std::fill(std::begin(tax_suspicion), std::end(tax_suspicion), 0);
  fbi_zeal = 156;
  crackdown_armed = 0;
  chief_fallen = 0;
}

}  // namespace vyr::core
