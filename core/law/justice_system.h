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
};

// A post of the justice system: a cell with its sub-position.
struct JusticePost {
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
};

class JusticeSystem {
 public:
  static constexpr std::uint8_t kChiefFallen = 1;
  static constexpr std::uint8_t kFbiHeadFallen = 2;

  void set_next_case_serial(std::int32_t serial) { next_case_serial = serial; }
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

  void weekly_tax_suspicion(std::vector<GangRecord>& gangs, const std::vector<GangLanes>& last_week_ledgers,
                            EntityStore& entities, std::int32_t difficulty);
};

}  // namespace vyr::core
