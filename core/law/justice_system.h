#pragma once
// The city's crime register: the cases the police and the F.B.I. file, the
// court docket, who is held for which case, the F.B.I.'s own prisoners,
// each gang's pending charge and the week's counters.

#include <cstdint>
#include <string>
#include <vector>

#include "core/law/crime_type.h"

namespace vyr::core {

struct Entity;
struct EntityStore;
struct GangLanes;
struct GangRecord;
class CellMap;
class IRng;

// Case statuses.
namespace case_status {
inline constexpr std::uint8_t kFiled = 1;
inline constexpr std::uint8_t kInvestigating = 2;
inline constexpr std::uint8_t kDropped = 3;
inline constexpr std::uint8_t kSolved = 4;
inline constexpr std::uint8_t kInCourt = 5;
inline constexpr std::uint8_t kRemoved = 6;
inline constexpr std::uint8_t kTrialOver = 7;
}  // namespace case_status

// Crime kinds the justice code itself files or treats apart.
namespace crime_kind {
inline constexpr int kTaxCharge = 18;
inline constexpr int kKilling = 26;
inline constexpr int kBooks = 37;
inline constexpr int kBribery = 41;
inline constexpr int kLastOrderKind = 43;  // above it: the F.B.I.'s front cases
}  // namespace crime_kind

struct CrimeCase {
  std::uint32_t id = 0;                  // serial; 0 is never used
  std::uint8_t kind = 0;
  std::uint8_t stage = 0;                // status, case_status
  std::uint8_t jurisdiction = 0;         // 0 police, 1 F.B.I.
  std::int32_t evidence = 0;             // the case's value
  std::int32_t weeks_left = 0;
  std::int32_t suspect_gang = 15;        // gang of the first suspect, 15 none
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::vector<std::uint32_t> suspects;   // ids, at most 10; the first is the perpetrator
  std::vector<std::uint32_t> witnesses;  // ids
  std::uint32_t list_value = 0;          // the value stored after the two id lists; meaning unknown
  std::uint8_t police_victim = 0;        // a killing whose victim was police or F.B.I.
  std::int32_t strength = -1;            // investigation strength 0..255, -1 not investigated
  std::int32_t investigation_length = 0;  // weeks
  std::uint32_t investigator = 0;        // id
  std::uint32_t judge = 0;               // id
  std::uint32_t attorney = 0;            // id
  std::vector<std::uint32_t> jury;       // ids
  std::uint8_t freshness = 0;
  std::uint8_t news_flag = 0;
  std::uint32_t person_word = 0;
  std::uint32_t victim = 0;              // id
  std::uint8_t report_mark = 0;          // 1..8 while the newspaper reports it

  bool names(std::uint32_t person) const;
  bool police() const { return jurisdiction == 0; }
};

struct DocketEntry {
  static constexpr std::uint8_t kAwaiting = 0;
  static constexpr std::uint8_t kOnTrial = 1;
  static constexpr std::uint8_t kPostponed = 2;
  static constexpr std::uint8_t kClosing = 3;
  static constexpr std::uint8_t kGone = 255;
  static constexpr std::uint8_t kAcquitted = 1;
  static constexpr std::uint8_t kGuilty = 2;
  static constexpr std::uint8_t kVoid = 3;

  std::uint8_t state = kAwaiting;
  std::uint8_t countdown = 0;
  std::uint8_t police_case = 0;
  std::uint8_t verdict = 0;
  std::uint32_t case_serial = 0;
  std::uint8_t defended = 0;  // a computer gang defends its man in this case

  // Closing without a verdict.
  void close_void() {
    state = kClosing;
    countdown = 1;
    verdict = kVoid;
  }
};

struct CustodyNote {
  std::uint32_t person = 0;  // id
  std::uint32_t case_serial = 0;
  std::uint8_t flag = 0;  // the record's flag byte, kept by saves (0 or 1)
  bool operator==(const CustodyNote&) const = default;
};

struct PendingCharge {
  std::uint8_t kind = 0;
  std::int32_t value = 0;  // 0 none
};

struct ArrestRequest {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint32_t person = 0;  // id
};

// An arrest of the week, read by the newspaper's court list.
struct WeekArrest {
  std::uint32_t person = 0;  // id
  std::uint32_t case_serial = 0;
  bool operator==(const WeekArrest&) const = default;
};

// A justice event of the week, read by the newspaper's court list.
struct JusticeEvent {
  static constexpr std::uint8_t kVerdict = 3;  // verdict: DocketEntry's kAcquitted, kGuilty, kVoid
  std::uint8_t kind = 0;
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  std::uint8_t verdict = 0;
  std::uint32_t case_serial = 0;
  std::uint32_t value = 0;
  bool operator==(const JusticeEvent&) const = default;
};

// A post of the justice system: a cell with its sub-position.
struct JusticePost {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
};

struct JusticeWeekReport {
  std::int32_t dropped = 0;
  std::int32_t postponed = 0;
  std::int32_t to_court = 0;
  std::int32_t convicted = 0;
  std::int32_t acquitted = 0;
  std::int32_t released = 0;
  std::int32_t removed = 0;
  std::int32_t informer_charges = 0;
  std::int32_t boss_charges = 0;
  std::int32_t books_cases = 0;
  std::int32_t newly_wanted = 0;
  std::int32_t solved_by_squads = 0;
  std::int32_t solved_by_detail = 0;
  std::uint8_t leader_convicted = 0;
  std::int32_t filed = 0;
  std::int32_t witnessed = 0;
  std::int32_t filed_open = 0;      // P: cases filed at the end
  std::int32_t investigating = 0;   // I
  std::int32_t solved = 0;          // S
  std::int32_t in_court = 0;        // C
  std::int32_t docket_size = 0;
  std::int32_t custody = 0;
  std::int32_t judges = 0;
  std::int32_t attorneys = 0;
  std::vector<std::uint32_t> fbi_prisoners_seen;
  std::vector<std::uint32_t> released_home;
  std::vector<std::uint32_t> leaders_kept;
  std::vector<std::uint32_t> convicts;
  std::vector<std::uint32_t> taken_out;
};

// Lowest cost |target - rank| + |disposition toward gang - target| over the
// 0-based person indices of candidates from start on; the position of the
// first best, or the list size when start is past the end.
std::size_t pick_matched_officer(const std::vector<std::uint64_t>& candidates, std::size_t start, int gang,
                                 int target, const EntityStore& entities);

// VYR_JUS_DEBUG is present (read once) and the simulation log is on: the
// "jus:" lines are written.
bool justice_debug_enabled();

class JusticeSystem {
 public:
  static constexpr std::size_t kMaxSuspects = 10;
  static constexpr std::size_t kJurySize = 12;
  static constexpr std::uint8_t kChiefFallen = 1;
  static constexpr std::uint8_t kFbiHeadFallen = 2;

  // The serial of a new case; the counter moves on.
  std::uint32_t take_serial();
  // --- records and lookups
  CrimeType crime_type(int kind) const;
  // The low byte of the kind's window; 0 past the table, 4 without one.
  std::int32_t court_window(int kind) const;
  // The window as a fresh case or investigation takes it: below 1 is 4.
  std::int32_t case_weeks(int kind) const;
  std::uint32_t police_case_of(std::uint32_t person) const { return case_of(person, 0); }
  std::uint32_t fbi_case_of(std::uint32_t person) const { return case_of(person, 1); }
  // The least advanced case of the jurisdiction naming the person; 0 none.
  std::uint32_t case_of(std::uint32_t person, std::uint8_t jurisdiction) const;
  std::uint32_t case_for_person(std::uint32_t person);
  CrimeCase* find_case(std::uint32_t serial);
  const CrimeCase* find_case(std::uint32_t serial) const;
  DocketEntry* docket_entry(std::uint32_t serial);
  void note_custody(std::uint32_t person, std::uint32_t serial);
  const CustodyNote* custody_note(std::uint32_t person) const;
  void add_suspect(std::uint32_t serial, std::uint32_t person, int gang);
  std::int32_t open_crimes_of(int gang) const;
  bool start_investigation(std::uint32_t serial, std::int32_t strength);
  void age_report_marks();
  // Lists the entry's verdict among the week's justice events.
  void note_verdict(const DocketEntry& entry);
  std::uint32_t least_loaded_official(std::uint8_t kind, const EntityStore& entities) const;
  bool on_fbi_custody(std::uint32_t person) const;
  void clear();

  // --- filing and releasing
  std::uint32_t file_crime(int kind, EntityStore& entities, std::uint64_t culprit, std::uint32_t victim,
                           std::uint16_t x, std::uint16_t y, const CellMap* city, IRng* rng);
  std::uint32_t report_crime(int kind, EntityStore& entities, std::uint64_t culprit, std::uint32_t victim,
                             std::uint16_t x, std::uint16_t y, const CellMap* city, IRng* rng);
  std::vector<std::uint32_t> release_held(std::uint32_t person, std::int32_t gang, EntityStore& entities);

  // --- the weekly run
  JusticeWeekReport run_week(EntityStore& entities, const std::vector<GangRecord>& gangs, IRng& rng);
  void run_squads(EntityStore& entities, JusticeWeekReport& report, IRng& rng);
  void release_prisoners(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& report);
  void review_jurisdiction(std::uint8_t jurisdiction, EntityStore& entities, JusticeWeekReport& report, IRng& rng);
  void review_crimes(CrimeCase& c, EntityStore& entities, JusticeWeekReport& report, IRng& rng);
  void drop_case(CrimeCase& c, EntityStore& entities, JusticeWeekReport& report);
  void run_fbi_detail(EntityStore& entities, JusticeWeekReport& report, IRng& rng);
  void review_fbi_prisoners(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& report);
  void charge_bosses(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& report,
                     IRng& rng);
  void hold_trials(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& report, IRng& rng);
  std::uint8_t roll_verdict(const DocketEntry& entry, CrimeCase& c, const EntityStore& entities,
                            const std::vector<GangRecord>* gangs, IRng& rng);
  bool press_held_suspects(const CrimeCase& c, EntityStore& entities) const;
  std::int32_t weekly_tax_suspicion(std::vector<GangRecord>& gangs, const std::vector<GangLanes>& last_week_ledgers,
                                    EntityStore& entities, std::int32_t opponents);

  const std::vector<CrimeType>* crime_tables = nullptr;  // may be null
  const std::vector<std::int32_t>* tuning = nullptr;     // the constants table, may be null
  const CellMap* map = nullptr;                          // set by each weekly run
  std::uint32_t boss_ids[4] = {};
  std::uint8_t batch = 0;
  std::vector<CrimeCase> cases;
  std::vector<DocketEntry> docket;
  std::vector<CustodyNote> custody;
  std::vector<std::uint32_t> fbi_prisoners;  // ids held by the F.B.I.
  // Reported persons the police are to arrest; nothing files them yet, the
  // police force's tick answers and empties the list.
  std::vector<ArrestRequest> arrest_requests;
  std::int32_t next_case_serial = 1;
  std::int32_t filed_this_week = 0;
  std::int32_t witnessed_this_week = 0;
  std::int32_t justice_counter[4] = {};  // per gang, this week's violent crimes
  JusticePost posts[2];                  // the police's and the F.B.I.'s holding places
  // Bit 0: the police chief fell; bit 1: the F.B.I. head fell.
  std::uint8_t chief_fallen = 0;
  PendingCharge pending_charges[4];
  std::int32_t tax_suspicion[4] = {};  // per gang, last week's rise of its heat
  std::uint8_t fbi_zeal = 156;
  std::uint8_t crackdown_armed = 0;
  // The week's arrests, emptied when the newspaper has read them.
  std::vector<WeekArrest> week_arrests;
  // The week's justice events, emptied at the start of the weekly run.
  std::vector<JusticeEvent> week_events;

 private:
  std::int32_t constant(std::size_t entry, std::int32_t fallback) const;
  // A solved case's suspects and the court's officials, filed directly.
  CrimeCase& add_solved_case(int kind, std::uint8_t jurisdiction, std::int32_t value, std::int32_t gang,
                             std::int32_t x, std::int32_t y, std::uint32_t suspect);
  // A judge (21) or attorney (22) for the case; false with the drop line.
  bool seat_officials(CrimeCase& c, const EntityStore& entities, bool replace_dead);
  void solved(CrimeCase& c, EntityStore& entities);
  bool fbi_front_bar(const CrimeCase& c, const EntityStore& entities, std::int32_t& bar, std::int32_t& rise) const;
  void select_jury(CrimeCase& c, const EntityStore& entities, IRng& rng) const;
};

}  // namespace vyr::core
