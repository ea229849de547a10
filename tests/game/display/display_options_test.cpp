/*
 * Checks how the window's size and mode are picked from the settings, limited to the desktop,
 * labelled for the options and written back. The first tests drive the plain functions with tables
 * of cases. The DisplayOptionsDummy tests then open a real window and pass the same
 * DisplayOptions, Platform and Settings through setup, the apply calls and the per-frame size
 * check. DisplayOptions carries the state between those calls: desktop size, resolution list,
 * fullscreen flag and the timer of a dragged size. The last tests repeat the calls on a window
 * that was never opened, where nothing may be printed or stored.
 */
#include "game/display/display_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/settings.h"
#include "platform/window/platform.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

using platform::DisplaySize;
using Sizes = std::vector<DisplaySize>;

TEST(DisplayOptions, WindowRequestFromSettings) {
  struct Case {
    const char* width;   // nullptr: not stored
    const char* height;  // nullptr: not stored
    bool size_given;
    int w, h;
  };
  // A width of 640, 800 or 1024 without a usable height gets 480, 600 or 768; a height of "0" or
  // "tall" counts as none. 1152 has no such partner, so it changes nothing. A size given on the
  // command line beats a stored 1920 by 1080.
  const Case cases[] = {
      {"800", nullptr, false, 800, 600},   {"640", nullptr, false, 640, 480},
      {"1024", "0", false, 1024, 768},     {"1152", nullptr, false, 1280, 720},
      {"600", nullptr, false, 1280, 720},  {"1920", "1080", false, 1920, 1080},
      {"1920", "1080", true, 1280, 720},   {"1600", "400", false, 1280, 720},
      {"wide", "900", false, 1280, 720},   {nullptr, nullptr, false, 1280, 720},
      {"800", "tall", false, 800, 600},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.width ? c.width : "-") << " / " << (c.height ? c.height : "-"));
    Settings settings(dir.path() / "settings.ini");
    if (c.width) settings.set("DEFAULT_SCREENRES", c.width);
    if (c.height) settings.set("DEFAULT_SCREENRESH", c.height);
    // The size goes in and comes out through the same two variables. An expected 1280 by 720
    // therefore means that the settings were passed over.
    int w = 1280;
    int h = 720;
    window_size_from_settings(settings, c.size_given, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(DisplayOptions, UsableResolutionsFromDesktopAndModes) {
  struct Case {
    const char* name;
    DisplaySize desktop;
    Sizes modes;
    Sizes expected;
  };
  const Sizes all_presets = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1366, 768},
                             {1600, 900},  {1920, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160}};
  // The result follows the order of the presets and not that of the modes: 1920, 1280, 800 comes
  // out as 800, 1280, 1920. The desktop's own size is offered even when no mode names it, while a
  // mode such as 1000 by 700 that is no preset is dropped. A desktop of 600 by 400 leaves an empty
  // list, which callers must expect.
  const Case cases[] = {
      {"full HD", {1920, 1080}, {{1920, 1080}, {1280, 720}, {800, 600}}, {{800, 600}, {1280, 720}, {1920, 1080}}},
      {"1366 desktop drops larger presets",
       {1366, 768},
       all_presets,
       {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1366, 768}}},
      {"desktop alone counts, modes outside the presets do not",
       {1920, 1080},
       {{1000, 700}},
       {{1920, 1080}}},
      {"odd desktop is appended", {1500, 900}, {{800, 600}}, {{800, 600}, {1500, 900}}},
      {"unknown desktop keeps every listed preset", {0, 0}, {{3840, 2160}, {640, 480}}, {{640, 480}, {3840, 2160}}},
      {"tiny desktop", {600, 400}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(usable_resolutions(c.desktop, c.modes), c.expected);
  }
  // Until a display has been asked, the options offer every preset.
  EXPECT_EQ(DisplayOptions{}.resolutions, all_presets);
}

TEST(DisplayOptions, LabelsAndClamping) {
  DisplayOptions o;
  o.desktop_width = 1920;
  o.desktop_height = 1080;
  o.resolutions = {{800, 600}, {1280, 720}, {1920, 1080}};
  EXPECT_EQ(resolution_labels(o, 1920, 1080), "1920x1080 (Desktop)");
  EXPECT_EQ(resolution_labels(o, 800, 600), "800x600");
  EXPECT_EQ(resolution_labels(o, 1500, 900), "1500x900 (Custom)");
  o.fullscreen = true;
  // Desktop size, listed size and custom size in turn: in fullscreen the one suffix replaces
  // whichever the window would have had.
  for (const auto& [w, h] : Sizes{{1920, 1080}, {800, 600}, {1500, 900}}) {
    EXPECT_EQ(resolution_labels(o, w, h), std::to_string(w) + "x" + std::to_string(h) + " (Fullscreen)");
  }

  struct Clamp {
    int w, h;
    DisplaySize desktop, expected;
  };
  // Width and height are limited separately, so the shape isn't kept: 1000 by 2000 on a 1920 by
  // 1080 desktop becomes 1000 by 1080. The lower limit is 640 by 480, and a desktop of 0 by 0 sets
  // no upper limit.
  const Clamp clamps[] = {
      {3840, 2160, {1920, 1080}, {1920, 1080}},
      {320, 200, {1920, 1080}, {640, 480}},
      {3840, 2160, {0, 0}, {3840, 2160}},
      {1000, 2000, {1920, 1080}, {1000, 1080}},
  };
  for (const Clamp& c : clamps) EXPECT_EQ(clamp_window_size(c.w, c.h, c.desktop), c.expected);
}

TEST(DisplayOptions, SizeSettlesOnceAfterMoreThanOneSecond) {
  struct Frame {
    int w, h;
    double dt;
    bool due;
  };
  // The time of the frame that first shows a size isn't counted. For 1500 by 900 the sum runs 0,
  // 0.5, 1.0, 1.01, and for 1400 by 900 it runs 0, 0.6, 1.2; the size is due once the sum is above
  // 1.
  const Frame frames[] = {
      {1500, 900, 0.5, false},  // a new size starts the timer
      {1500, 900, 0.5, false},  // 0.5 s
      {1500, 900, 0.5, false},  // exactly 1 s is not enough
      {1500, 900, 0.01, true},  // just over one second
      {1500, 900, 5.0, false},  // never again while it stays
      {1400, 900, 0.5, false},  // a drag restarts the timer
      {1400, 900, 0.6, false},
      {1400, 900, 0.6, true},
  };
  // One object for the whole run, since the last size and the time it has held live in it.
  DisplayOptions o;
  int i = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(testing::Message() << "frame " << i++);
    EXPECT_EQ(size_settled(o, f.w, f.h, f.dt), f.due);
  }
}

// The operations against an open window on SDL's dummy driver, whose one
// display is smaller than the window first asked for.
class DisplayOptionsDummy : public testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::WindowSpec spec;
    spec.width = 2600;
    spec.height = 1700;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // window that didn't open.
    ASSERT_TRUE(window.open(spec));
  }
  void TearDown() override { window.close(); }

  // The order of these members matters: settings takes its path from dir while being constructed.
  // Destruction runs the other way, so the folder goes last.
  test::TempDir dir;
  Settings settings{dir.path() / "settings.ini"};
  platform::Platform window;
  DisplayOptions options;
};

TEST_F(DisplayOptionsDummy, SetupShrinksAnOversizedWindowAndLogsTheModes) {
  const DisplaySize desktop = window.desktop_mode();
  // Conditions for the rest of the test: a desktop under 640 would be raised to the minimum, and
  // one of 2600 or more would give setup nothing to shrink.
  ASSERT_GE(desktop.w, 640);
  ASSERT_LT(desktop.w, 2600);
  testing::internal::CaptureStdout();
  setup_display(options, window, settings, false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(options.desktop_width, desktop.w);
  EXPECT_EQ(options.resolutions, usable_resolutions(desktop, window.display_modes()));
  std::string modes;
  // Rebuilds the list as it is logged, with one space between sizes and none in front, as in
  // "640x480 800x600".
  for (const DisplaySize& s : options.resolutions) {
    modes += (modes.empty() ? "" : " ") + std::to_string(s.w) + "x" + std::to_string(s.h);
  }
  const std::string size = std::to_string(desktop.w) + "x" + std::to_string(desktop.h);
  EXPECT_EQ(out, "[options] display " + size + ", modes: " + modes + "\n[options] resolution " + size +
                     " -> applied " + size + "\n");
  EXPECT_EQ(window.output_width(), desktop.w);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRES", 0), desktop.w);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRESH", 0), desktop.h);
  // Stored in the file at once.
  Settings reread(dir.path() / "settings.ini");
  EXPECT_EQ(reread.get_int("DEFAULT_SCREENRESH", 0), desktop.h);
}

TEST_F(DisplayOptionsDummy, SizeFromTheCommandLineIsLeftAlone) {
  testing::internal::CaptureStdout();
  // The last argument says that the size came from the command line. Setup still lists the
  // display's modes but applies and stores no resolution.
  setup_display(options, window, settings, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("[options] display ", 0), 0u);
  EXPECT_EQ(out.find("resolution"), std::string::npos);
  EXPECT_EQ(window.output_width(), 2600);
  EXPECT_EQ(settings.find("DEFAULT_SCREENRES"), nullptr);
  // The first call starts the timer and the second adds 2 s, which would be enough to store the
  // size if it hadn't come from the command line.
  remember_window_size(options, window, settings, true, 1500, 900, 2.0);
  remember_window_size(options, window, settings, true, 1500, 900, 2.0);
  EXPECT_EQ(settings.find("DEFAULT_SCREENRES"), nullptr);
}

TEST_F(DisplayOptionsDummy, ApplyResolutionRaisesAndCapsTheSize) {
  // Fills in the desktop size from which the expected text is built below.
  list_resolutions(options, window);
  const DisplaySize desktop{options.desktop_width, options.desktop_height};
  testing::internal::CaptureStdout();
  // The log names the size after limiting and not the one asked for: 320 by 200 is reported as
  // 640x480, and 3840 by 2160 as the desktop.
  apply_resolution(options, window, settings, 320, 200);
  apply_resolution(options, window, settings, 3840, 2160);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string d = std::to_string(desktop.w) + "x" + std::to_string(desktop.h);
  EXPECT_EQ(out, "[options] resolution 640x480 -> applied 640x480\n[options] resolution " + d + " -> applied " + d +
                     "\n");
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRES", 0), desktop.w);
}

TEST_F(DisplayOptionsDummy, WindowModeIsReadBackStoredAndLogged) {
  list_resolutions(options, window);
  testing::internal::CaptureStdout();
  apply_window_mode(options, window, settings, true);
  std::string out = testing::internal::GetCapturedStdout();
  // The dummy driver honours borderless fullscreen.
  ASSERT_TRUE(options.fullscreen);
  EXPECT_TRUE(window.is_fullscreen());
  // The default of -1 is neither mode's value, so a key that was never written can't pass for a
  // stored mode.
  EXPECT_EQ(settings.get_int("DEFAULT_WINDOWMODE", -1), 1);
  const std::string size = std::to_string(window.output_width()) + "x" + std::to_string(window.output_height());
  EXPECT_EQ(out, "[options] window mode -> borderless fullscreen (" + size + ")\n");
  testing::internal::CaptureStdout();
  apply_resolution(options, window, settings, 800, 600);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[options] resolution 800x600 ignored (fullscreen)\n");
  // Held for 2 s and not from the command line, the size would be stored for a window. In
  // fullscreen it must not be, or it would replace the stored windowed size.
  remember_window_size(options, window, settings, false, 1500, 900, 2.0);
  remember_window_size(options, window, settings, false, 1500, 900, 2.0);
  EXPECT_EQ(settings.find("DEFAULT_SCREENRES"), nullptr);
  testing::internal::CaptureStdout();
  apply_window_mode(options, window, settings, false);
  out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(options.fullscreen);
  EXPECT_EQ(settings.get_int("DEFAULT_WINDOWMODE", -1), 0);
  EXPECT_EQ(out.rfind("[options] window mode -> windowed (", 0), 0u) << out;
}

TEST_F(DisplayOptionsDummy, StoredFullscreenModeIsRestoredAtSetup) {
  // Has to be stored before setup, which reads the mode and switches the window by itself.
  settings.set("DEFAULT_WINDOWMODE", "1");
  testing::internal::CaptureStdout();
  setup_display(options, window, settings, false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(window.is_fullscreen());
  EXPECT_NE(out.find("[options] window mode -> borderless fullscreen ("), std::string::npos) << out;
  EXPECT_EQ(settings.get_int("DEFAULT_WINDOWMODE", -1), 1);
}

TEST_F(DisplayOptionsDummy, DraggedSizeIsStoredOnceWhenItHolds) {
  settings.set_int("DEFAULT_SCREENRES", 1280);
  settings.set_int("DEFAULT_SCREENRESH", 720);
  // The first frame of a size starts the timer; four more make exactly one second.
  for (int i = 0; i < 5; ++i) remember_window_size(options, window, settings, false, 1500, 900, 0.25);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRES", 0), 1280);
  // The sixth call brings the sum to 1.25 s, past the limit, and the size is written. Steps of
  // 0.25 add up exactly in binary, so the sum before it was 1 and not slightly more.
  remember_window_size(options, window, settings, false, 1500, 900, 0.25);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRES", 0), 1500);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRESH", 0), 900);
  // Written once: a later change of the store is not overwritten while the size holds.
  settings.set_int("DEFAULT_SCREENRES", 1);
  for (int i = 0; i < 30; ++i) remember_window_size(options, window, settings, false, 1500, 900, 0.1);
  EXPECT_EQ(settings.get_int("DEFAULT_SCREENRES", 0), 1);
  // A minimised window (0 x 0) neither stores nor restarts the timer.
  remember_window_size(options, window, settings, false, 0, 0, 5.0);
  // The remembered width is still the dragged one, so a restored window of the same size isn't
  // taken for a new one.
  EXPECT_EQ(options.last_width, 1500);
  // Label of the dragged size.
  list_resolutions(options, window);
  EXPECT_EQ(resolution_labels(options, 1500, 900), "1500x900 (Custom)");
}

TEST(DisplayOptionsHeadless, NothingHappensWithoutADisplay) {
  test::TempDir dir;
  Settings settings(dir.path() / "settings.ini");
  platform::Platform closed;
  DisplayOptions options;
  // A list unlike the default presets, so that filling it again without a display would show.
  options.resolutions = {{800, 600}};
  testing::internal::CaptureStdout();
  setup_display(options, closed, settings, false);
  list_resolutions(options, closed);
  apply_resolution(options, closed, settings, 800, 600);
  apply_window_mode(options, closed, settings, true);
  // With a window open, five frames of 1 s would be more than enough to store the size.
  for (int i = 0; i < 5; ++i) remember_window_size(options, closed, settings, false, 1500, 900, 1.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(settings.entries.empty());
  EXPECT_EQ(options.resolutions, (Sizes{{800, 600}}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.ini"));
}

TEST(DisplayOptionsHeadless, ProductName) { EXPECT_STREQ(product_name(), "Marrowdale"); }

}  // namespace
}  // namespace vyr::game
