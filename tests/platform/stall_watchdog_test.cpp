// The stall watchdog on a scripted clock: the thread's sleeps advance the
// time, and the scripted main loop beats at every sleep except during its
// stall.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/stall_watchdog.h"

namespace vyr::platform {
namespace {

constexpr std::uint64_t kStart = 1000;

// The main loop beats at every watchdog sleep until `last_beat`, is silent
// for `stall` ms after it and then beats again.
struct ScriptedLoop {
  std::atomic<std::uint64_t> now{kStart};
  std::uint64_t last_beat = 0;
  std::uint64_t stall = 0;
  StallWatchdog* watchdog = nullptr;

  WatchdogClock clock() {
    WatchdogClock c;
    c.now_ms = [this] { return now.load(); };
    c.sleep_ms = [this](std::uint32_t ms) {
      const std::uint64_t t = now += ms;
      if (t <= last_beat || t >= last_beat + stall) watchdog->beat();
    };
    return c;
  }
};

struct Case {
  const char* name;
  std::uint64_t last_beat;
  std::uint64_t stall;
  int frames;
  bool reported;
};

TEST(StallWatchdog, ReportsOnlyStallsPastHalfASecond) {
  const Case cases[] = {
      {"450 ms", 1400, 450, 12, false},
      {"450 ms, no frames", 1400, 450, 0, false},
      {"700 ms", 1400, 700, 12, true},
      {"700 ms, no frames", 1400, 700, 0, true},
      {"blocked right after start", kStart, 700, 12, true},
  };
  const std::uint8_t pixel[4] = {1, 2, 3, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLoop loop;
    loop.last_beat = c.last_beat;
    loop.stall = c.stall;
    StallWatchdog watchdog(loop.clock());
    loop.watchdog = &watchdog;
    for (int i = 0; i < c.frames; ++i) watchdog.add_cursor_frame(1, 1, pixel, 0, 0);
    EXPECT_EQ(watchdog.frame_count(), static_cast<std::size_t>(c.frames));
    testing::internal::CaptureStderr();
    watchdog.start();
    while (loop.now.load() < c.last_beat + c.stall + 1000) std::this_thread::yield();
    const bool stalled = watchdog.take_stalled();
    watchdog.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stalled, c.reported);
    if (!c.reported) {
      EXPECT_EQ(err, "");
      continue;
    }
    unsigned long long ms = 0;
    char what[32] = {};
    ASSERT_EQ(std::sscanf(err.c_str(), "[watchdog] main-loop stall %llu ms (watch cursor %31[a-z])\n", &ms, what), 2)
        << err;
    EXPECT_GE(ms, c.stall);
    EXPECT_LT(ms, c.stall + 100);
    EXPECT_STREQ(what, "unavailable");
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

TEST(StallWatchdog, FlagIsTakenOnceAndNothingLivesBeforeUse) {
  ScriptedLoop loop;
  loop.last_beat = 1400;
  loop.stall = 800;
  StallWatchdog watchdog(loop.clock());
  loop.watchdog = &watchdog;
  // Before anything exists a beat stores nothing and no stall is taken.
  watchdog.beat();
  EXPECT_EQ(watchdog.heartbeat_ms(), 0u);
  EXPECT_FALSE(watchdog.take_stalled());
  const std::uint8_t pixel[4] = {0, 0, 0, 255};
  watchdog.add_cursor_frame(0, 1, pixel, 0, 0);
  watchdog.add_cursor_frame(1, 1, nullptr, 0, 0);
  EXPECT_EQ(watchdog.frame_count(), 0u);
  testing::internal::CaptureStderr();
  watchdog.start();
  EXPECT_TRUE(watchdog.running());
  watchdog.add_cursor_frame(1, 1, pixel, 0, 0);  // refused once running
  EXPECT_EQ(watchdog.frame_count(), 0u);
  while (loop.now.load() < 3500) std::this_thread::yield();
  EXPECT_TRUE(watchdog.take_stalled());
  EXPECT_FALSE(watchdog.take_stalled());
  watchdog.stop();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(watchdog.running());
  EXPECT_FALSE(watchdog.take_stalled());
}

}  // namespace
}  // namespace vyr::platform
