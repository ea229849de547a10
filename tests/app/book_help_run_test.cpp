// A scripted run: the book opened with Tab, the help pad armed, and the Gang
// tab named, which opens its help topic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/ui/page_draw.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// The window point of a design point of the book at the run's window size.
std::string at(int x, int y) {
  const ui::PageSpace space = ui::book_scale(1024, 720);
  const ui::WidgetRect r = space.map_rect(x, y, 1, 1);
  return std::to_string(r.x) + " " + std::to_string(r.y);
}

TEST(BookHelpRun, TheGangTabNamedInHelpMode) {
  test::TempDir dir;
  const fs::path game = dir.path() / "game";
  test::write_synth_install(game);
  const fs::path work = dir.path() / "work";
  fs::create_directories(work / "tmp");
  {
    std::ofstream script(work / "s.txt");
    // The first frames fade the street in and hold the input.
    script << "wait 300\nkey tab\nwait 2\nclick " << at(620, 15) << "\nwait 1\nclick " << at(70, 18) << "\nwait 2\nquit\n";
  }
  const test::ProcessResult r = test::run_process(
      VYR_MARROWDALE_EXE,
      {"--game-root", game.string(), "--new-game", "--seed", "1", "--fixed-dt", "1/60", "--frames", "900",
       "--qa-script", "s.txt"},
      work,
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"TMPDIR", (work / "tmp").string()},
       {"XDG_DATA_HOME", (dir.path() / "data").string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\n[help] topic 99 opened\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vyr::game
