#pragma once
// What blocks "v109" to "v125" stage in the load context until the install:
// vehicle holders, police rides, the F.B.I. head, changed cells, owners and bribes.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage109To125 {
  bool read = false;
};

}  // namespace vyr::core
