#pragma once
// What blocks "v61" to "v67" stage in the load context until the install:
// stood-down flags, flee requests, the win rule, the digest baseline, the chief, hire registers and pools.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage61To67 {
  bool read = false;
};

}  // namespace vyr::core
