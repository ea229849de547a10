// The end of every pass: the fade, the player's and the timed screenshot.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/app_config.h"
#include "app/present_frame.h"
#include "app/screen_switch.h"
#include "core/world/world.h"
#include "platform/input/input_frame.h"
#include "platform/window/platform.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "tests/support/fifo.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> png_of(const present::Framebuffer& frame) {
  std::ostringstream out;
  EXPECT_TRUE(present::encode_png(out, frame.width, frame.height,
                                  reinterpret_cast<const std::uint8_t*>(frame.pixels.data())));
  const std::string s = out.str();
  return {s.begin(), s.end()};
}

std::uint32_t rgba(int r, int g, int b) {
  return 0xff000000u | static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r);
}

// One pass's context over a closed platform (presenting does nothing) and a
// private temporary folder.
struct Pass {
  test::TempDir tmp;
  test::ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};
  ScreenSwitch gate;
  present::Framebuffer frame{4, 3};
  platform::Platform platform;
  int mode = kModeGame;
  double shot_clock = 0.0;
  bool shot_taken = false;
  AppConfig config;
  platform::InputFrame input;
  core::World world;
  PresentContext ctx;
  Pass() {
    frame.clear(rgba(200, 100, 50));
    ctx = {&gate, &frame, &platform, &mode, &shot_clock, &shot_taken, 0.0, &config, &input, &world};
  }
  fs::path shot() const { return tmp.path() / kShotFileName; }
  std::string present(bool menu_frame, double dt = 0.0) {
    ctx.dt = dt;
    testing::internal::CaptureStdout();
    present_frame(ctx, menu_frame);
    return testing::internal::GetCapturedStdout();
  }
};

TEST(PresentFrame, TheShotIsTheFadedFrame) {
  Pass p;
  EXPECT_EQ(shot_path(), p.shot());
  p.gate.fade.start_fade_out(10);
  p.gate.fade.advance(2.0 / 60.0);  // level 20
  p.input.f12 = true;
  p.mode = kModeMenu;
  EXPECT_EQ(p.present(true), "[app] screenshot -> " + p.shot().string() + "\n");
  present::Framebuffer expected{4, 3};
  expected.clear(rgba(180, 80, 30));
  EXPECT_EQ(p.frame.pixels, expected.pixels);
  EXPECT_EQ(test::read_file_bytes(p.shot()), png_of(expected));
  struct stat st {};
  ASSERT_EQ(::stat(p.shot().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // In the game the line tells the session's game time and the week.
  p.mode = kModeGame;
  p.world.week = 3;
  p.shot_clock = 41.6;
  EXPECT_EQ(p.present(false), "[app] screenshot -> " + p.shot().string() + " (t=42s week 3)\n");
}

TEST(PresentFrame, OneTimedShotASessionOfGameTime) {
  Pass p;
  p.config.shot_after = 1;
  // Menu passes, and game passes while the mode is the menu, do not count.
  p.mode = kModeMenu;
  EXPECT_EQ(p.present(true, 5.0), "");
  EXPECT_EQ(p.present(false, 5.0), "");
  EXPECT_EQ(p.shot_clock, 0.0);
  p.mode = kModeGame;
  EXPECT_EQ(p.present(false, 0.5), "");
  EXPECT_FALSE(fs::exists(p.shot()));
  EXPECT_EQ(p.present(false, 0.5), "[app] screenshot -> " + p.shot().string() + " (t=1s week 0)\n");
  EXPECT_TRUE(p.shot_taken);
  EXPECT_EQ(p.present(false, 0.5), "");
  // A new session clears the clock and the flag.
  p.shot_clock = 0.0;
  p.shot_taken = false;
  EXPECT_EQ(p.present(false, 0.9), "");
  EXPECT_NE(p.present(false, 0.2), "");
  // Without --shot-after only F12 writes.
  p.config.shot_after = 0;
  p.shot_taken = false;
  EXPECT_EQ(p.present(false, 10.0), "");
}

TEST(PresentFrame, NoLinkFollowedNoForeignFileWritten) {
  Pass p;
  test::TempDir elsewhere;
  const fs::path target = elsewhere.write("precious.txt", "keep me");
  fs::create_symlink(target, p.shot());
  p.input.f12 = true;
  EXPECT_EQ(p.present(false), "");  // a failed write prints nothing
  EXPECT_EQ(test::read_file_bytes(target), std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

  // Nor is a hard link to a file of ours elsewhere overwritten.
  fs::remove(p.shot());
  fs::create_hard_link(target, p.shot());
  EXPECT_EQ(p.present(false), "");
  EXPECT_EQ(test::read_file_bytes(target), std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

  // A dangling link is not followed to create its target either.
  fs::remove(p.shot());
  fs::create_symlink(elsewhere.path() / "made.png", p.shot());
  EXPECT_EQ(p.present(false), "");
  EXPECT_FALSE(fs::exists(elsewhere.path() / "made.png"));

  // A pipe under the name neither blocks the frame nor takes the shot; a
  // timed shot that failed still counts as taken.
  fs::remove(p.shot());
  ASSERT_TRUE(test::make_fifo(p.shot()));
  p.input.f12 = false;
  p.config.shot_after = 1;
  std::string out = "unset";
  EXPECT_TRUE(test::returns_without_a_writer(p.shot(), [&] { out = p.present(false, 1.0); }));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(p.shot_taken);
}

}  // namespace
}  // namespace vyr::game
