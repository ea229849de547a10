#pragma once
// What the interface reads of the world, in the form its pages use.
#include <cstdint>

namespace vyr::game::ui {

class WorldFacts {
 public:
  // A gang's standing for its score: what it has now, the most it has had,
  // and its crime figure and kills.
  struct GangStats {
    std::int64_t blocks = 0;
    std::int64_t men = 0;
    std::int64_t wealth = 0;
    std::int64_t peak_blocks = 0;
    std::int64_t peak_men = 0;
    std::int64_t peak_wealth = 0;
    std::int64_t crime = 0;
    std::int32_t kills = 0;
  };
};

}  // namespace vyr::game::ui
