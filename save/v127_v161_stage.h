#pragma once
// What blocks "v127" to "v161" stage in the load context until the install:
// fall directions, person bytes, rail flicker, like bonuses, the sighting queue, crossings, overlays and position stamps.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage127To161 {
  bool read = false;
};

}  // namespace vyr::core
