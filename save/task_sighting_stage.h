#pragma once
// What blocks "v56" to "v60" stage in the load context until the install:
// seats, task roots, sightings, captives, stations and bouts.
#include <cstdint>
#include <vector>

namespace vyr::core {

struct TaskSightingStage {
  bool read = false;
};

}  // namespace vyr::core
