#pragma once
// A background thread that notices when the main loop has not reported
// (beaten) for more than 500 ms, and afterwards says so on standard error
// and leaves a flag that makes the main loop put its own cursor back. The
// platform layer beats on every input poll and after every fullscreen
// switch.
//
// The window's cursor can only be changed from the thread that owns the
// window here, so the watch-cursor frames are kept but never shown from the
// watchdog thread: every stall is reported with the cursor "unavailable".
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vyr::platform {

// The watchdog's time: the monotonic clock in whole milliseconds and a
// sleep. Tests script both.
struct WatchdogClock {
  std::function<std::uint64_t()> now_ms;
  std::function<void(std::uint32_t ms)> sleep_ms;
};
WatchdogClock steady_watchdog_clock();

class StallWatchdog {
 public:
  static constexpr std::uint64_t kStallMs = 500;
  static constexpr std::uint32_t kIdlePollMs = 100;
  static constexpr std::uint32_t kStalledPollMs = 50;
  static constexpr std::uint64_t kFrameMs = 200;

  StallWatchdog();
  explicit StallWatchdog(WatchdogClock clock);
  ~StallWatchdog();
  StallWatchdog(const StallWatchdog&) = delete;
  StallWatchdog& operator=(const StallWatchdog&) = delete;

  // One frame of the watch-cursor animation, width x height RGBA pixels;
  // ignored for no pixels, a side below 1 or once running.
  void add_cursor_frame(std::int32_t width, std::int32_t height, const std::uint8_t* rgba, std::int32_t hotspot_x,
                        std::int32_t hotspot_y);
  // Starts the thread (once); a thread that cannot start throws
  // std::system_error.
  void start();
  // Stores the current time as the heartbeat; nothing before the first
  // add_cursor_frame or start.
  void beat();
  // Whether a stall has ended since the last call.
  bool take_stalled();
  // Ends and joins the thread and drops everything; no restart.
  void stop();

  bool running() const;
  std::size_t frame_count() const;
  std::uint64_t heartbeat_ms() const;

 private:
  struct Impl;
  Impl& impl();
  WatchdogClock clock_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vyr::platform
