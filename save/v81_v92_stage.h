#pragma once
// What blocks "v81" to "v92" stage in the load context until the install:
// scatter flags, fine walker steps, parked flags and names.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage81To92 {
  bool read = false;
};

}  // namespace vyr::core
