#pragma once
// What blocks "v68" to "v79" stage in the load context until the install:
// roles, team names, nicknames, second cells and reporters.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage68To79 {
  bool read = false;
};

}  // namespace vyr::core
