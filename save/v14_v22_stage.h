#pragma once
// What blocks "v14" to "v22" stage in the load context until the install:
// the justice counts, the week's figures, journey timers and instalments, the clock's speed, knownness, raid squads, the race and stances.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage14To22 {
  bool read = false;
};

}  // namespace vyr::core
