#pragma once
// The default city after a whole week of play, its leaders unknown (what
// every load gives them), for the save round trips and benchmarks.
#include <memory>

#include "core/world/world.h"

namespace vyr::test {

inline constexpr const char* kWeekCityName = "Default City";

// The default city run for one week (24,000 ticks).
std::unique_ptr<core::World> make_week_city();

}  // namespace vyr::test
