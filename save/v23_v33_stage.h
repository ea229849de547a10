#pragma once
// What blocks "v23" to "v33" stage in the load context until the install:
// site states, trams and trains, story 0, gang heat and the race slots.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage23To33 {
  bool read = false;
};

}  // namespace vyr::core
