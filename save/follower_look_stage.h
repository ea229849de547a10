#pragma once
// What blocks "v40" to "v44" stage in the load context until the install:
// followers, order targets, cell flags, obituaries and the look.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/bit_grid.h"

namespace vyr::core {

struct FollowerLookStage {
  // "v40"
  struct FollowerList {
    std::uint32_t index = 0;
    std::uint8_t gathered = 0;
    std::vector<std::uint32_t> followers;  // entity ids
  };
  // A target addressed by two positions (entity or record, then row or
  // queue position); installed only where both exist.
  struct Target {
    std::uint32_t owner = 0;
    std::uint32_t position = 0;
    BitGrid grid;
  };
  struct CellFlags {
    std::uint32_t cell = 0;
    std::uint8_t flags = 0;
  };
  bool followers_read = false;
  std::vector<FollowerList> follower_lists;
  std::vector<Target> plan_targets;
  std::vector<Target> slot_targets;
  std::vector<Target> muster_targets;
  std::uint32_t week = 0;
  std::vector<CellFlags> cell_flags;

  // "v41"
  bool planning_read = false;
  std::array<std::uint8_t, 4> planning{};

  // "v42"
  std::vector<std::string> obituaries;

  // "v43"
  struct Look {
    std::uint32_t index = 0;
    std::uint8_t look_counter = 0;
    std::array<std::uint8_t, 4> seen_timer{};
    std::array<std::uint32_t, 4> watch_list{};
    std::uint8_t watch_count = 0;
  };
  std::vector<Look> looks;

  // "v44"
  struct Threat {
    std::uint32_t index = 0;
    std::uint8_t walker = 0;
    std::array<std::uint8_t, 3> state{};
    std::uint32_t threat_id = 0;
  };
  std::vector<Threat> threats;
};

}  // namespace vyr::core
