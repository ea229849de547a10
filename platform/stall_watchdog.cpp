/*
 * Watches the main loop from a second thread, which polls the time of the last beat. When that
 * time grows too old, the thread waits for the next beat, then raises a flag for take_stalled and
 * writes the length to stderr. The owner and the thread share one Impl, created on first need,
 * through its atomics; stop joins the thread before freeing it.
 */
#include "platform/stall_watchdog.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vyr::platform {

namespace {

struct CursorFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
  std::int32_t hotspot_x = 0;
  std::int32_t hotspot_y = 0;
};

}  // namespace

// The thread touches only the atomics. running and frames belong to the owner's methods and need
// no lock.
struct StallWatchdog::Impl {
  std::atomic<std::uint64_t> heartbeat_ms{0};
  std::atomic<std::uint8_t> stop_requested{0};
  std::atomic<std::uint8_t> stalled{0};
  std::thread thread;
  std::uint8_t running = 0;
  std::vector<CursorFrame> frames;

  void run(const WatchdogClock& clock);
};

WatchdogClock steady_watchdog_clock() {
  WatchdogClock c;
  c.now_ms = [] {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint64_t>(ns.count() / 1000000);
  };
  c.sleep_ms = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return c;
}

StallWatchdog::StallWatchdog() : StallWatchdog(steady_watchdog_clock()) {}
StallWatchdog::StallWatchdog(WatchdogClock clock) : clock_(std::move(clock)) {}
StallWatchdog::~StallWatchdog() { stop(); }

StallWatchdog::Impl& StallWatchdog::impl() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

void StallWatchdog::add_cursor_frame(std::int32_t width, std::int32_t height, const std::uint8_t* rgba,
                                     std::int32_t hotspot_x, std::int32_t hotspot_y) {
  if (rgba == nullptr || width < 1 || height < 1) return;
  Impl& d = impl();
  // The frame list is fixed once the thread runs.
  if (d.running != 0) return;
  CursorFrame f;
  f.width = width;
  f.height = height;
  // Four bytes per pixel; the casts come first so that the product is not computed in 32 bits.
  f.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  f.hotspot_x = hotspot_x;
  f.hotspot_y = hotspot_y;
  d.frames.push_back(std::move(f));
}

// The watchdog starts whether or not it has frames: it cannot show them,
// and the stall report is worth having either way.
void StallWatchdog::start() {
  Impl& d = impl();
  if (d.running != 0) return;
  // Stamped before the thread exists, so time spent before start is not taken for a stall.
  d.heartbeat_ms.store(clock_.now_ms(), std::memory_order_relaxed);
  d.running = 1;
  // The thread borrows both Impl and clock_, so it must be joined before either goes away.
  d.thread = std::thread([&d, this] { d.run(clock_); });
}

void StallWatchdog::beat() {
  if (impl_) impl_->heartbeat_ms.store(clock_.now_ms(), std::memory_order_relaxed);
}

// The exchange reads and clears in one step; stalls flagged since the last call merge into one.
bool StallWatchdog::take_stalled() { return impl_ && impl_->stalled.exchange(0) != 0; }

void StallWatchdog::stop() {
  if (!impl_) return;
  if (impl_->running != 0) {
    impl_->stop_requested.store(1);
    if (impl_->thread.joinable()) impl_->thread.join();
  }
  // Frames, flag and heartbeat go too, so a later start begins with a fresh Impl whose stop
  // request is clear.
  impl_.reset();
}

bool StallWatchdog::running() const { return impl_ && impl_->running != 0; }
std::size_t StallWatchdog::frame_count() const { return impl_ ? impl_->frames.size() : 0; }
std::uint64_t StallWatchdog::heartbeat_ms() const {
  return impl_ ? impl_->heartbeat_ms.load(std::memory_order_relaxed) : 0;
}

void StallWatchdog::Impl::run(const WatchdogClock& clock) {
  for (;;) {
    clock.sleep_ms(kIdlePollMs);
    // Seen only after a sleep, so stop may wait out a poll interval.
    if (stop_requested.load() != 0) return;
    const std::uint64_t hb = heartbeat_ms.load(std::memory_order_relaxed);
    // A heartbeat of 0 means no time to measure from.
    if (hb == 0 || clock.now_ms() - hb <= kStallMs) continue;
    // No frame can be shown from this thread (see the header); the stall
    // is still waited out, flagged and told.
    while (stop_requested.load() == 0 && heartbeat_ms.load(std::memory_order_relaxed) == hb) {
      clock.sleep_ms(kStalledPollMs);
    }
    // Reached once the heartbeat moves or a stop is requested, so the flag and the report come
    // after the wait, not at its start.
    stalled.store(1);
    std::fprintf(stderr, "[watchdog] main-loop stall %llu ms (watch cursor %s)\n",
                 static_cast<unsigned long long>(clock.now_ms() - hb), "unavailable");
    std::fflush(stderr);
  }
}

}  // namespace vyr::platform
