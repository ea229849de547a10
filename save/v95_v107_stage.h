#pragma once
// What blocks "v95" to "v107" stage in the load context until the install:
// crew heads, reserve lieutenants, raid holds and source tags.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage95To107 {
  bool read = false;
};

}  // namespace vyr::core
