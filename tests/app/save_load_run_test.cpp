// A scripted run through the book's save/load overlay: F8 opens it, the
// player saves under a name, then loads that save back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// The run's command line passes no window size, so these figures have to match the size the
// program opens with, or the scripted clicks land beside the controls.
constexpr int kWindowW = 1024;
constexpr int kWindowH = 720;

// "click x y" a few design pixels into a control placed at a layout point.
std::string click(const ui::LayoutPointPair& p, int dx = 4, int dy = 4) {
  // The same offset goes on both of the point's coordinate pairs, since point_x and point_y work
  // from the pair and the page space together.
  const ui::PageSpace space = ui::book_scale(kWindowW, kWindowH);
  const ui::PagePoint at{static_cast<std::int16_t>(p.x6 + dx), static_cast<std::int16_t>(p.y6 + dy),
                         static_cast<std::int16_t>(p.x8 + dx), static_cast<std::int16_t>(p.y8 + dy)};
  return "click " + std::to_string(ui::point_x(space, at)) + " " + std::to_string(ui::point_y(space, at)) + "\n";
}
// A 640 x 480 design point, 1.25 times at the large art.
std::string click_design(int x, int y) {
  const ui::PageSpace space = ui::book_scale(kWindowW, kWindowH);
  return "click " + std::to_string(space.screen_x(x)) + " " + std::to_string(space.screen_y(y)) + "\n";
}

TEST(SaveLoadRun, SavesUnderANameAndLoadsItBack) {
  test::TempDir dir;
  const fs::path game = dir.path() / "game";
  const fs::path work = dir.path() / "work";
  test::write_synth_install(game);
  fs::create_directories(work / "tmp");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program starts and reads the script. The same slot is clicked twice: under the save tag,
  // where the name is typed, and then under the load tag.
  std::ofstream(work / "s.txt") << "wait 300\nkey tab\nwait 2\nkey f8\nwait 2\n"
                                << click(ui::kBSaveTag[0]) << "wait 2\n"
                                << click(ui::kBSaveSlot0[0]) << "wait 2\ntype Boss\nwait 2\n"
                                << click(ui::kBOptAccept[0]) << "wait 2\n"
                                << click(ui::kBLoadTag[0]) << "wait 2\n"
                                << click(ui::kBSaveSlot0[0]) << "wait 2\n"
                                << click(ui::kBOptAccept[0]) << "wait 2\n"
                                << click_design(215, 264) << "wait 2\nquit\n";
  // The script name is relative because the process runs in work. SDL's dummy drivers do without a
  // display or a sound device, and the two folder variables point into the temporary folder.
  const test::ProcessResult r =
      test::run_process(VYR_MARROWDALE_EXE,
                        {"--game-root", game.string(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt",
                         "1/60", "--qa-script", "s.txt"},
                        work,
                        {{"SDL_VIDEODRIVER", "dummy"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"TMPDIR", (work / "tmp").string()},
                         {"XDG_DATA_HOME", (dir.path() / "data").string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The file name carries the typed name, so it shows that the text reached the save and that
  // saves go below the working folder.
  EXPECT_TRUE(fs::is_regular_file(work / "saves" / "Boss.01")) << r.out;
}

}  // namespace
}  // namespace vyr::game
