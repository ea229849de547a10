// Scripted runs through the book's chrome: the book opened with Tab, then
// its index tabs and the pages behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/commands/cmd_id.h"
#include "game/ui/page_draw.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"
#include "tests/support/commands/vyrl_reader.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// The run's window.
constexpr int kWindowW = 1024;
constexpr int kWindowH = 720;

// "click x y" on a point of the book given for both arts.
std::string click(int x6, int y6, int x8, int y8) {
  const ui::PageSpace space = ui::book_scale(kWindowW, kWindowH);
  const ui::PagePoint p{static_cast<std::int16_t>(x6), static_cast<std::int16_t>(y6), static_cast<std::int16_t>(x8),
                        static_cast<std::int16_t>(y8)};
  return "click " + std::to_string(ui::point_x(space, p)) + " " + std::to_string(ui::point_y(space, p)) + "\n";
}
// The same for a 640 x 480 design point, 1.25 times at the large art.
std::string click(int x, int y) { return click(x, y, x * 5 / 4, y * 5 / 4); }

class BookChromeRun : public testing::Test {
 protected:
  BookChromeRun() {
    test::write_synth_install(game());
    fs::create_directories(work() / "tmp");
  }
  fs::path game() const { return dir_.path() / "game"; }
  fs::path work() const { return dir_.path() / "work"; }
  // A new city of seed 1 at a fixed step, played straight into the game and
  // driven by the script after the street has faded in (the fade holds the
  // input).
  test::ProcessResult run(const std::string& script) {
    std::ofstream(work() / "s.txt") << "wait 300\nkey tab\nwait 2\n" << script;
    return test::run_process(VYR_MARROWDALE_EXE,
                             {"--game-root", game().string(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt",
                              "1/60", "--frames", "900", "--qa-script", "s.txt"},
                             work(),
                             {{"SDL_VIDEODRIVER", "dummy"},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"TMPDIR", (work() / "tmp").string()},
                              {"XDG_DATA_HOME", (dir_.path() / "data").string()},
                              {"VYR_CMD_LOG", "j.vyrl"}});
  }

 private:
  test::TempDir dir_;
};

TEST_F(BookChromeRun, TheGangTabNamedInHelpMode) {
  const test::ProcessResult r = run(click(620, 15) + "wait 1\n" + click(70, 18) + "wait 2\nquit\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\n[help] topic 99 opened\n"), std::string::npos) << r.out;
}

TEST_F(BookChromeRun, ARivalsStanceSetOnTheDiplomacyPage) {
  // The Diplomacy tab, the second gang tab down the edge, its fifth chip.
  const test::ProcessResult r =
      run(click(280, 18) + "wait 1\n" + click(32, 125, 33, 150) + "wait 1\n" + click(234, 219, 292, 271) +
          "wait 2\nquit\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::optional<test::VyrlFile> log = test::read_vyrl(test::read_file_bytes(work() / "j.vyrl"));
  ASSERT_TRUE(log.has_value()) << r.out;
  const auto stance = std::find_if(log->records.begin(), log->records.end(), [](const test::VyrlRecord& rec) {
    return rec.cmd == static_cast<std::uint16_t>(CmdId::kSetStance);
  });
  EXPECT_NE(stance, log->records.end()) << r.out;
}

TEST_F(BookChromeRun, TheLawyerPageWithItsOrders) {
  const test::ProcessResult r = run(click(212, 18) + "wait 1\n" + click(250, 58) + "wait 2\nshot lawyer.png\nquit\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("[qa] shot -> lawyer.png\n"), std::string::npos) << r.out;
  EXPECT_GT(fs::file_size(work() / "lawyer.png"), 0u);
}

}  // namespace
}  // namespace vyr::game
