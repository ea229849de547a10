#pragma once
// The main loop's heartbeat for the stall watchdog. The platform layer beats
// on every input poll and after every fullscreen switch.
#include <atomic>
#include <cstdint>

namespace vyr::platform {

class StallWatchdog {
 public:
  // Stores the current steady-clock time in milliseconds as the heartbeat.
  void beat();
  std::uint64_t heartbeat_ms() const { return heartbeat_ms_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> heartbeat_ms_{0};
};

}  // namespace vyr::platform
