#pragma once
// Crimes, cases and trials.

#include <cstdint>
#include <vector>

namespace vyr::core {

struct EntityStore;
struct GangLanes;
struct GangRecord;

struct CrimeCase {
  std::uint32_t id = 0;
  std::uint8_t kind = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t jurisdiction = 0;       // 0 police, 1 F.B.I.
  std::int32_t evidence = 0;
  std::vector<std::uint32_t> suspects;  // ids, at most 10
  std::int32_t suspect_gang = 15;
  std::vector<std::uint32_t> witnesses;  // ids
  std::int32_t stage = 0;               // how far the case has come; lower is less advanced
  std::int32_t weeks_left = 0;          // weeks before the case moves on
  std::uint32_t officer_id = 0;         // id: the officer assigned to the case, 0 none
};

// Stages a case passes through.
inline constexpr std::int32_t kCaseFiled = 1;
inline constexpr std::int32_t kCaseDropped = 3;

// A post of the justice system: a cell with its sub-position.
struct JusticePost {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
};

class CellMap;
class IRng;

class JusticeSystem {
 public:
  static constexpr std::size_t kMaxSuspects = 10;

  // Files a crime of an order's kind with its suspects and witnesses;
  // returns the case serial, 0 when nothing was filed. Filing belongs to
  // the justice issue: until it lands nothing is filed.
  std::uint32_t file_crime(int kind, EntityStore& entities, std::uint64_t culprit, std::uint32_t witness, int x,
                           int y, const CellMap* map, IRng* rng);
  // file_crime, and a filed case is weighed up and marked reported.
  std::uint32_t report_crime(int kind, EntityStore& entities, std::uint64_t culprit, std::uint32_t witness, int x,
                             int y, const CellMap* map, IRng* rng);
  void add_suspect(std::uint32_t serial, std::uint32_t person, int gang);
  void note_custody(std::uint32_t person, std::uint32_t serial);
  // The least advanced case of the jurisdiction naming the person as a
  // suspect; 0 when none.
  std::uint32_t police_case_of(std::uint32_t person) const { return case_of(person, 0); }
  std::uint32_t fbi_case_of(std::uint32_t person) const { return case_of(person, 1); }
  CrimeCase* find_case(std::uint32_t serial);
  std::uint32_t case_of(std::uint32_t person, std::uint8_t jurisdiction) const;
  // Who goes free with a member who leaves his gang under arrest: the
  // other arrested suspects of his cases, of the given gang (15: any).
  std::vector<std::uint32_t> release_held(std::uint32_t person, std::int32_t gang, const EntityStore& entities) const;
  std::vector<std::uint32_t> custody;  // ids
  std::vector<std::uint32_t> fbi_prisoners;  // ids taken by team arrests
  static constexpr std::uint8_t kChiefFallen = 1;
  static constexpr std::uint8_t kFbiHeadFallen = 2;

  void set_next_case_serial(std::int32_t serial) { next_case_serial = serial; }
  // The serial of a new case; the counter moves on.
  std::int32_t take_case_serial() { return next_case_serial++; }
  void clear();

  std::vector<CrimeCase> cases;
  const void* crime_tables = nullptr;
  const std::vector<std::int32_t>* tuning = nullptr;
  std::int64_t next_value = 1;
  JusticePost posts[2];
  std::uint8_t fbi_zeal = 156;
  std::int32_t next_case_serial = 0;
  std::uint32_t boss_ids[4] = {};
  // Bit 0: the police chief fell; bit 1: the F.B.I. head fell.
  std::uint8_t chief_fallen = 0;
  std::int32_t tax_suspicion[4] = {};    // per gang
  std::int32_t justice_counter[4] = {};  // per gang, weekly

  void weekly_tax_suspicion(std::vector<GangRecord>& gangs, const std::vector<GangLanes>& gang_lanes,
                            EntityStore& entities, std::int32_t opponents);
};

}  // namespace vyr::core
