#pragma once
// What blocks "v40" to "v44" stage in the load context until the install:
// followers, order targets, cell flags, obituaries and the look.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct FollowerLookStage {
  bool read = false;
};

}  // namespace vyr::core
