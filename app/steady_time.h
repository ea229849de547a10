#pragma once
// The monotonic clock as the run reads it: nanosecond counts and seconds.
#include <chrono>
#include <cstdint>

namespace vyr::game {

inline std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline double steady_seconds() { return static_cast<double>(steady_ns()) / 1e9; }

}  // namespace vyr::game
