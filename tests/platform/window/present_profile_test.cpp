#include "platform/window/present_profile.h"

#include <gtest/gtest.h>

namespace vyr::platform {
namespace {

TEST(PresentProfile, OneLinePerFiveSecondsThenCountersRestart) {
  PresentProfile prof(true);
  constexpr std::int64_t kSecond = 1'000'000'000;
  // 300 presents spread over exactly five seconds: the 300th completes the window.
  std::string line;
  int printed = 0;
  for (int i = 0; i < 300; ++i) {
    prof.add_ui(0.002);
    prof.add_pack(0.001);
    line = prof.record_present(0.0005, 0.00025, 0.004, 800, 600, 1920, 1080, i * 5 * kSecond / 299);
    if (!line.empty()) ++printed;
  }
  ASSERT_EQ(printed, 1);
  EXPECT_EQ(line,
            "[pprof] 300 f | ui 2.00 ms | pack 1.00 | upload 0.50 | blit 0.25 | present 4.00 | tail 7.75 ms/f | "
            "tex 800x600 (1.8 MB/f) out 1920x1080\n");
  EXPECT_EQ(prof.frames(), 0);
  // The next window starts at the printing present: nothing before 5 s more.
  EXPECT_EQ(prof.record_present(0, 0, 0, 640, 480, 640, 480, 9 * kSecond), "");
  const std::string next = prof.record_present(0, 0, 0, 640, 480, 640, 480, 10 * kSecond);
  EXPECT_EQ(next.rfind("[pprof] 2 f | ui 0.00 ms", 0), 0u) << next;
  EXPECT_NE(next.find("tex 640x480 (1.2 MB/f) out 640x480"), std::string::npos) << next;
}

}  // namespace
}  // namespace vyr::platform
