#pragma once
// What blocks "v14" to "v22" stage in the load context until the install:
// the justice counts, the week's figures, journey timers and instalments, the clock's speed, knownness, raid squads, the race and stances.
#include <array>
#include <cstdint>
#include <vector>

#include "core/law/police.h"

namespace vyr::core {

struct Stage14To22 {
  bool read = false;

  // "v14"
  struct GangPairs {
    std::array<std::array<std::int8_t, 4>, 4> hostility_history{};
    std::array<std::int64_t, 4> threat{};
  };
  std::vector<GangPairs> gang_pairs;
  std::vector<std::uint32_t> skimmed;
  std::int32_t filed_this_week = 0;
  std::int32_t witnessed_this_week = 0;
  std::int64_t defections_total = 0;
  std::uint32_t defections = 0;

  // "v15"
  struct GangPlay {
    std::uint8_t active = 0;
    std::uint16_t elimination_week = 0;
  };
  std::vector<GangPlay> gang_play;

  // "v16"
  std::uint32_t collect_serves = 0;
  std::uint32_t refusals = 0;
  std::int64_t take = 0;
  std::int64_t shakedowns = 0;

  // "v17": the instalments of cells that "biz" does not carry.
  struct Instalment {
    std::uint32_t cell = 0;
    std::uint8_t works_weeks = 0;
    std::uint8_t works_kind = 0;
    std::uint8_t works_instalments = 0;
    std::uint8_t works_counted = 0;
    std::uint32_t works_due = 0;
  };
  std::vector<Instalment> instalments;

  // "v18" and "v20": (cell index or entity index, known bits).
  std::vector<std::pair<std::uint32_t, std::uint8_t>> known_cells;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> known_persons;

  // "v19"
  std::uint8_t speed = 0;

  // "v20"
  std::uint32_t raid_serial = 1;
  std::uint64_t raid_ticks = 0;
  std::vector<RaidSquad> squads;

  // "v22"
  std::array<std::array<std::uint8_t, 4>, 2> race_bytes{};
  std::uint8_t race_on = 0;
  std::uint8_t race_second_flag = 0;
  std::uint32_t mayor = 0;
  std::uint32_t principal1 = 0;
  std::uint32_t principal2 = 0;
  std::array<std::array<std::int32_t, 4>, 3> gang_polls{};
  std::vector<std::array<std::int32_t, 4>> gang_figures;  // slots 6..9
  std::uint8_t attitudes[4][4] = {};
};

}  // namespace vyr::core
