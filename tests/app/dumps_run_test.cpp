// The picture dumps as a run of the program: a new city over the synthetic
// install, headless, one picture written and the run's line printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder with a fresh install, and the program's temporary and data folders
// lie inside it, so no settings carry over between tests. The constructor may call game() and
// work() because dir_ is initialised before the constructor's body runs.
class DumpsRun : public testing::Test {
 protected:
  DumpsRun() {
    test::write_synth_install(game());
    fs::create_directories(work() / "tmp");
  }
  fs::path game() const { return dir_.path() / "game"; }
  fs::path work() const { return dir_.path() / "work"; }
  // Puts the caller's options after those for a new city of seed 1 and runs in work(), which is
  // why pictures and scripts can be named without a path.
  test::ProcessResult run(std::vector<std::string> args) {
    std::vector<std::string> all{"--game-root", game().string(), "--new-game", "--seed", "1"};
    all.insert(all.end(), args.begin(), args.end());
    return test::run_process(VYR_MARROWDALE_EXE, all, work(),
                             {{"SDL_VIDEODRIVER", "dummy"},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"TMPDIR", (work() / "tmp").string()},
                              {"XDG_DATA_HOME", (dir_.path() / "data").string()}});
  }

 private:
  test::TempDir dir_;
};

TEST_F(DumpsRun, EachDumpWritesItsPictureAndSaysSo) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    const char* line;
  };
  // The runs share one work folder, so each case has its own file name; a picture left by an
  // earlier case cannot pass for a later one. Without a size option the picture is 1280 x 720, and
  // the planning case shows that a given size reaches the printed line.
  const std::vector<Case> cases = {
      {{"--dump-frame", "f.png"}, "f.png", "[app] dumped frame to f.png (1280x720)\n"},
      {{"--dump-clipboard", "c.png", "--menu-page", "planning", "--width", "1920", "--height", "1080"},
       "c.png",
       "[app] dumped clipboard to c.png (1920x1080)\n"},
      {{"--dump-clipboard", "g.png", "--menu-page", "clipb_gang"}, "g.png", "[app] dumped clipboard to g.png (1280x720)\n"},
      {{"--dump-menu", "m.png", "--menu-page", "1"}, "m.png", "[app] dumped menu to m.png (1280x720)\n"},
  };
  for (const Case& c : cases) {
    const test::ProcessResult r = run(c.args);
    EXPECT_EQ(r.exit_code, 0) << c.file << "\n" << r.err;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(work() / c.file)) << c.file;
  }
}

TEST_F(DumpsRun, TheMenuWinsOverTheClipboardAndAnUnwritablePictureFailsSilently) {
  const test::ProcessResult both = run({"--dump-menu", "m.png", "--dump-clipboard", "c.png"});
  EXPECT_EQ(both.exit_code, 0) << both.err;
  EXPECT_TRUE(fs::exists(work() / "m.png"));
  EXPECT_FALSE(fs::exists(work() / "c.png"));
  // The printed line is checked as well as the file, so the clipboard dump is shown to be passed
  // over and not merely to have written nothing.
  EXPECT_EQ(both.out.find("dumped clipboard"), std::string::npos) << both.out;

  // The folder does not exist, so the write fails: the run must end with code 1 and must not claim
  // a dump on its output.
  for (const char* option : {"--dump-menu", "--dump-clipboard"}) {
    const test::ProcessResult r = run({option, "no/such/folder/x.png"});
    EXPECT_EQ(r.exit_code, 1) << option;
    EXPECT_EQ(r.out.find("[app] dumped"), std::string::npos) << r.out;
  }
}

// The map page's cell-to-screen answer is what the scripted map click
// aims at once the book shows the map.
TEST_F(DumpsRun, TheScriptedMapClickAimsAtTheBooksMap) {
  // Tab opens the book and F7 turns to its map before the click. The waits give the fade and each
  // key time to take effect.
  std::ofstream(work() / "s.txt") << "wait 300\nkey tab\nwait 5\nkey f7\nwait 5\nclickmap 10 10\nwait 5\nquit\n";
  const test::ProcessResult r =
      run({"--autoplay", "--fixed-dt", "1/60", "--frames", "600", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("[qa] clickmap: book map not up"), std::string::npos) << r.out;
  // The target depends on the layout, so any pair of whole numbers will do, negative ones
  // included. The leading newline ties the match to the start of a line.
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\n\[qa\] clickmap 10,10 -> -?\d+,-?\d+\n)"))) << r.out;
}

}  // namespace
}  // namespace vyr::game
