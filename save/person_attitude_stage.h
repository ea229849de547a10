#pragma once
// What blocks "v34" to "v39" stage in the load context until the install:
// person attitudes, payrolls, business-type figures and the front page.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct PersonAttitudeStage {
  bool read = false;
};

}  // namespace vyr::core
