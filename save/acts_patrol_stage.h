#pragma once
// What blocks "v45" to "v51" stage in the load context until the install:
// gang acts, walker hurry, intruders, car lanes, most wanted and patrols.
#include <array>
#include <cstdint>
#include <vector>

#include "core/law/intruders.h"
#include "core/law/most_wanted.h"
#include "core/law/police.h"
#include "core/orders/order_system.h"

namespace vyr::core {

struct ActsPatrolStage {
  // "v45": installed after every other install.
  std::vector<GangAct> acts;

  // "v46": walker indices.
  std::vector<std::uint32_t> hurried;
  std::vector<std::uint32_t> crossing;

  // "v47"
  struct WatchRecord {
    std::uint32_t cell = 0;
    CellWatch watch;
  };
  struct PersonByte {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
  };
  bool watch_read = false;
  std::uint64_t watch_ticks = 0;
  std::vector<WatchRecord> watch_records;
  std::vector<PersonByte> last_cells;
  std::vector<PersonByte> territory;
  std::array<std::array<std::uint32_t, 2>, 4> intruder_counts{};

  // "v48": car index and lane value.
  std::vector<PersonByte> lanes;

  // "v50"
  bool wanted_read = false;
  MostWantedList most_wanted;

  // "v51"
  bool patrol_read = false;
  std::vector<PersonByte> crew_slots;
  std::array<std::array<std::uint32_t, 2>, 4> weekly_income{};
  std::array<std::array<std::uint32_t, 4>, 4> trend_codes{};
  std::uint32_t respawn_counter = 0;
  std::uint32_t missing = 0;
  std::vector<PatrolSystem::Unit> units;
};

}  // namespace vyr::core
