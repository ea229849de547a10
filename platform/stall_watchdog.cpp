#include "platform/stall_watchdog.h"

#include <chrono>

namespace vyr::platform {

void StallWatchdog::beat() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 1000000;
  heartbeat_ms_.store(static_cast<std::uint64_t>(ms), std::memory_order_relaxed);
}

}  // namespace vyr::platform
