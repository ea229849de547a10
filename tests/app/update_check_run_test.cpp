// The release check in a whole run: a staged release, the banner under the
// menu's title and a click on it, without any network.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/assets/app_assets.h"
#include "game/ui/menu/update_prompt.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process on a synthetic install and judges the release check by
// what it prints. The banner's place is worked out here from the same install's assets, then
// written as a click into a script the game plays back. The environment stages release v9.9, so
// the check has an answer without a network, and the dummy drivers stand in for a display and a
// sound device.
TEST(UpdateCheckRun, StagedReleaseBannerClickedAfterTheFade) {
  test::TempDir dir;
  const fs::path game = dir.path() / "game";
  const fs::path work = dir.path() / "work";
  test::write_synth_install(game);
  fs::create_directories(work / "tmp");
  std::ofstream(work / "settings.ini") << "UpdateCheck=1\n";

  // Banner line 1 where the run's 1024 x 720 window puts it.
  AppAssets assets;
  ASSERT_TRUE(assets.load(game));
  const ui::WidgetRect line = ui::banner_line_rect(assets, 1024, 720, 1, "Marrowdale 9.9 is available -");
  // The script lies in the directory the child is started in, so its bare name is enough on the
  // command line.
  std::ofstream(work / "s.txt") << "wait 60\nclick " << line.x + line.w / 2 << " " << line.y + line.h / 2
                                << "\nwait 2\nquit\n";

  const test::ProcessResult r =
      test::run_process(VYR_MARROWDALE_EXE,
                        {"--game-root", game.string(), "--frames", "120", "--fixed-dt", "1/60", "--qa-script", "s.txt"},
                        work,
                        {{"SDL_VIDEODRIVER", "dummy"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"TMPDIR", (work / "tmp").string()},
                         {"XDG_DATA_HOME", (dir.path() / "data").string()},
                         {"VYR_UPDATE_CHECK_STAGE", "v9.9"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::size_t staged = r.out.find("[update] staged: canned latest release v9.9, no network\n");
  const std::size_t latest = r.out.find("[update] latest release v9.9 (running 1.3) - newer\n");
  const std::size_t opened =
      r.out.find("[update] staged: would open https://github.com/pellwin/Marrowdale/releases/tag/v9.9\n");
  // These must stop the test: npos is the largest size_t, so a missing later line would still pass
  // the order checks below.
  ASSERT_NE(staged, std::string::npos) << r.out;
  ASSERT_NE(latest, std::string::npos) << r.out;
  ASSERT_NE(opened, std::string::npos) << r.out;
  EXPECT_LT(staged, latest);
  EXPECT_LT(latest, opened);
  EXPECT_EQ(r.out.find("[update] asking"), std::string::npos);  // consent was given already
}

}  // namespace
}  // namespace vyr::game
