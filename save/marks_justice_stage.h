#pragma once
// What blocks "v53" to "v55" stage in the load context until the install:
// map marks, fire lists, news stories and justice lines.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct MarksJusticeStage {
  bool read = false;
};

}  // namespace vyr::core
