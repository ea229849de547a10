#pragma once
// What blocks "v45" to "v51" stage in the load context until the install:
// gang acts, walker hurry, intruders, car lanes, most wanted and patrols.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct ActsPatrolStage {
  bool read = false;
};

}  // namespace vyr::core
