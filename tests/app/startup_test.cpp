// The start-up of the built program, run in temporary working folders.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/game_root.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "present/framebuffer.h"
#include "app/single_instance.h"
#include "platform/named_mutex.h"
#include "tests/support/commands/vyrl_reader.h"
#include "synth/install/synth_art.h"
#include "synth/install/synth_install.h"
#include "tests/support/platform/wine_registry.h"
#include "synth/process.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

const char* const kAnotherInstance =
    "[app] WARNING: another instance is running from this folder - the save slots and settings.ini are "
    "last-writer-wins (R2-08)\n";

// Without a game folder every run stops at the asset load, which tells its
// three unread core files, "[app] missing art" and the fatal reason on
// standard error; the start-up steps before it are what these tests look at.
std::string without_core_art_lines(const std::string& err) {
  std::string out;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(start, end - start);
    const bool core_art = line.rfind("[app] graphics\\game.pal could not be read", 0) == 0 ||
                          line.rfind("[app] graphics\\Map Graphics\\locations.", 0) == 0 ||
                          line == "[app] missing art\n" || line.rfind("[app] fatal: ", 0) == 0;
    if (!core_art) out += line;
    start = end;
  }
  return out;
}

std::string read_text(const fs::path& p) {
  const auto bytes = test::read_file_bytes(p);
  return std::string(bytes.begin(), bytes.end());
}

TEST(MutexName, HashOfTheFolderInUpperCase) {
  const std::string a = single_instance_mutex_name("/home/Player/Games");
  EXPECT_EQ(a, single_instance_mutex_name("/HOME/player/games"));
  EXPECT_NE(a, single_instance_mutex_name("/home/player/games2"));
  EXPECT_EQ(a, "Local\\vyr_recode_15fb6ce9a29987f9");
  // Bytes outside 'a'..'z' are taken as they are.
  EXPECT_NE(single_instance_mutex_name("/x/\xC3\xA9"), single_instance_mutex_name("/X/\xC3\x89"));
  EXPECT_EQ(single_instance_mutex_name(std::nullopt), "Local\\vyr_recode_14650fb0739d0383");
  EXPECT_EQ(single_instance_mutex_name(""), "Local\\vyr_recode_14650fb0739d0383");
}

// Runs the program in its own folder with a hermetic environment: no Wine
// prefix, a private runtime folder for the instance lock, no log stage.
class Startup : public testing::Test {
 protected:
  Startup() {
    fs::create_directories(work());
    fs::create_directories(runtime());
  }
  fs::path work() const { return dir_.path() / "work"; }
  fs::path runtime() const { return dir_.path() / "run"; }
  test::ProcessResult run(const std::vector<std::string>& args, test::EnvChanges env = {},
                          const fs::path& exe = VYR_MARROWDALE_EXE) {
    env.insert(env.begin(), {{"WINEPREFIX", (dir_.path() / "no-prefix").string()},
                             {"XDG_RUNTIME_DIR", runtime().string()},
                             {"XDG_DATA_HOME", (dir_.path() / "data").string()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"VYR_RUN_LOG_STAGE", std::nullopt}});
    return test::run_process(exe, args, work(), env);
  }
  // Runs the program under a small shell that sends it SIGTERM once marker
  // exists (or after 60 s).
  test::ProcessResult run_until(const fs::path& marker, const std::vector<std::string>& args,
                                test::EnvChanges env = {}) {
    std::vector<std::string> sh = {"-c",
                                   "\"$@\" & pid=$!; n=0; marker=$0; "
                                   "while [ ! -e \"$marker\" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; "
                                   "kill -TERM $pid; wait $pid",
                                   marker.string(), VYR_MARROWDALE_EXE};
    sh.insert(sh.end(), args.begin(), args.end());
    return run(sh, std::move(env), "/bin/sh");
  }
  test::TempDir dir_;
};

TEST_F(Startup, OptionMessagesOnTheirStreams) {
  const struct {
    std::vector<std::string> args;
    std::string out, err;
  } cases[] = {
      {{"--fixed-dt", "2"}, "", "[app] --fixed-dt '2' ignored (want seconds in (0,1] or N/D, e.g. 1/60)\n"},
      {{"--fixed-dt", "1/60"}, "[app] --fixed-dt: QA fixed-step clock, 0.016666667 s per frame\n", ""},
      {{"--ai", "Aggressive"}, "", "[app] --ai 'Aggressive' ignored (want passive|normal|aggressive)\n"},
  };
  for (const auto& c : cases) {
    const auto r = run(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[0];  // nothing can start without the assets
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(without_core_art_lines(r.err), c.err);
    EXPECT_NE(r.err.find("[app] missing art\n"), std::string::npos);
  }
}

TEST_F(Startup, RunLogHeaderAndRotation) {
  // A dump-style run opens the log only on request.
  auto r = run({"--frames", "1"});
  EXPECT_FALSE(fs::exists(work() / "log.txt"));
  r = run({"--frames", "1", "--fixed-dt", "1/60"}, {{"VYR_RUN_LOG_STAGE", "1"}});
  EXPECT_EQ(r.exit_code, 1);
  // The option line was printed before the log opened; it goes to the console only.
  EXPECT_EQ(r.out, "[app] --fixed-dt: QA fixed-step clock, 0.016666667 s per frame\n");
  EXPECT_EQ(without_core_art_lines(read_text(work() / "log.txt")), "[log] Marrowdale V1.3 log.txt\n");
  EXPECT_FALSE(fs::exists(work() / "log.old.txt"));
  std::ofstream(work() / "log.txt") << "first run\n";
  r = run({}, {});  // an interactive run opens it by itself
  EXPECT_EQ(read_text(work() / "log.old.txt"), "first run\n");
  EXPECT_EQ(without_core_art_lines(read_text(work() / "log.txt")), "[log] Marrowdale V1.3 log.txt\n");
}

TEST_F(Startup, SecondInstanceWarnsAndLeavesTheLogAlone) {
  std::ofstream(work() / "log.txt") << "first instance's log\n";
  const auto canonical = fs::canonical(work());
  test::ScopedEnv env("XDG_RUNTIME_DIR", runtime().string());
  platform::NamedMutex first(single_instance_mutex_name(canonical.string()));
  ASSERT_TRUE(first.valid());
  ASSERT_FALSE(first.already_existed());
  const auto r = run({});
  EXPECT_EQ(r.out, kAnotherInstance);
  EXPECT_EQ(without_core_art_lines(r.err), "");
  EXPECT_EQ(read_text(work() / "log.txt"), "first instance's log\n");
  EXPECT_FALSE(fs::exists(work() / "log.old.txt"));
}

TEST_F(Startup, InstalledCopyWorksInThePerUserFolder) {
  // A copy of the program with "installed.ini" beside it.
  const fs::path bin = dir_.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(VYR_MARROWDALE_EXE, bin / "marrowdale");
  std::ofstream(bin / "installed.ini") << "# installed copy\n";
  std::ofstream(dir_.path() / "old-settings") << "A=1\n";
  fs::create_directories(dir_.path() / "data" / "Dunmere");
  fs::rename(dir_.path() / "old-settings", dir_.path() / "data" / "Dunmere" / "settings.ini");

  auto r = run({}, {}, bin / "marrowdale");
  const fs::path user = dir_.path() / "data" / "Marrowdale";
  EXPECT_EQ(without_core_art_lines(r.err), "");
  EXPECT_EQ(read_text(user / "settings.ini"), "A=1\n");  // the older folder was taken over
  EXPECT_FALSE(fs::exists(dir_.path() / "data" / "Dunmere"));
  EXPECT_EQ(without_core_art_lines(read_text(user / "log.txt")), "[log] Marrowdale V1.3 log.txt\n");
  EXPECT_FALSE(fs::exists(work() / "log.txt"));

  // A per-user folder that cannot be made: warn and stay in the start folder.
  std::ofstream(dir_.path() / "blocked") << "a file";
  r = run({}, {{"XDG_DATA_HOME", (dir_.path() / "blocked").string()}}, bin / "marrowdale");
  EXPECT_EQ(without_core_art_lines(r.err),
            "[app] WARNING: could not use the per-user data folder; saves and settings stay in the current "
            "directory\n");
  EXPECT_EQ(without_core_art_lines(read_text(work() / "log.txt")), "[log] Marrowdale V1.3 log.txt\n");
}

TEST_F(Startup, InstallMakesAnInstalledCopy) {
  const fs::path prefix = dir_.path() / "prefix";
  const auto install =
      test::run_process(VYR_CMAKE_COMMAND, {"--install", VYR_BUILD_DIR, "--prefix", prefix.string()}, work());
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  const fs::path bin = prefix / "bin";
  EXPECT_TRUE(fs::is_regular_file(bin / "marrowdale"));
  // The marker opens with two comment lines, which the game skips.
  const std::string ini = read_text(bin / "installed.ini");
  const auto second_line = ini.find('\n') + 1;
  EXPECT_TRUE(ini.rfind("# ", 0) == 0 && ini.compare(second_line, 2, "# ") == 0) << ini;
  EXPECT_TRUE(read_installed_ini(bin).present);

  // The installed tool writes a game folder; the installed game, started
  // elsewhere, works in the per-user folder.
  const fs::path game = dir_.path() / "game";
  const auto written = test::run_process(bin / "marrowdale-synth-install", {game.string()}, work());
  ASSERT_EQ(written.exit_code, 0) << written.err;
  const auto r = run({"--game-root", game.string(), "--dump-help", "0"}, {{"VYR_RUN_LOG_STAGE", "1"}},
                     bin / "marrowdale");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string log = read_text(dir_.path() / "data" / "Marrowdale" / "log.txt");
  EXPECT_EQ(log.rfind("[log] Marrowdale V1.3 log.txt\n", 0), 0u) << log;
  EXPECT_FALSE(fs::exists(work() / "log.txt"));
}

TEST_F(Startup, TheAssetLoadIsTheRunsFirstStep) {
  const std::string missing = (dir_.path() / "no-game").string();
  auto r = run({"--game-root", missing, "--frames", "1"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "[app] graphics\\game.pal could not be read: graphics\\game.pal not found; graphics\\game.txt not found\n"
            "[app] graphics\\Map Graphics\\locations.tyl could not be read: graphics\\Map Graphics\\locations.tyl not "
            "found; graphics\\Map Graphics\\locations.txt not found\n"
            "[app] graphics\\Map Graphics\\locations.dat could not be read: graphics\\Map Graphics\\locations.dat not "
            "found; graphics\\Map Graphics\\locations.txt not found\n"
            "[app] missing art\n"
            "[app] fatal: The original game's art could not be loaded (Graphics\\game.pal and the locations.tyl / "
            "locations.dat tile set).\n"
            "[app] fatal: Game folder: " +
                missing +
                "\n"
                "[app] fatal: Marrowdale plays from an installed copy of Ostrevane: Kellenrow. Check that install, or "
                "start the game with --game-root <folder>.\n");

  // On a synthetic install the run gets past the load: the help dump serves
  // its topic right after it and ends the run with 0.
  const fs::path game = dir_.path() / "game";
  test::write_synth_install(game);
  r = run({"--game-root", game.string(), "--dump-help", "1"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("[app] Heads.dat: 1 heads, 2 categories\n"), std::string::npos);
  const std::string topic = "[help] topic 1:\nThe map page.\n";
  ASSERT_GE(r.out.size(), topic.size());
  EXPECT_EQ(r.out.substr(r.out.size() - topic.size()), topic);
  r = run({"--game-root", game.string(), "--dump-help", "7"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("[help] topic 7: Sorry, No help available on this topic.\n"), std::string::npos);
}

// Whole runs over one synthetic install, written once for the suite.
class RunProcess : public Startup {
 protected:
  static void SetUpTestSuite() {
    install_ = new test::TempDir;
    test::write_synth_install(install_->path() / "full");
    test::SynthInstallOptions minimal;
    minimal.minimal = true;
    test::write_synth_install(install_->path() / "minimal", minimal);
  }
  static void TearDownTestSuite() {
    delete install_;
    install_ = nullptr;
  }
  static std::string full() { return (install_->path() / "full").string(); }
  static std::string minimal() { return (install_->path() / "minimal").string(); }
  // The run's shots go to its own temporary folder.
  fs::path tmp() const { return dir_.path() / "tmp"; }
  test::ProcessResult run_game(std::vector<std::string> args) {
    fs::create_directories(tmp());
    return run(args, {{"TMPDIR", tmp().string()}});
  }
  static test::TempDir* install_;
};
test::TempDir* RunProcess::install_ = nullptr;

bool has_line(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0 || text.find("\n" + prefix) != std::string::npos;
}

// The width and height of a PNG file (its header, big-endian); 0 x 0 when
// there is none.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& path) {
  if (!fs::exists(path)) return {0, 0};
  const auto png = test::read_file_bytes(path);
  if (png.size() < 24) return {0, 0};
  auto be32 = [&](std::size_t i) {
    return std::uint32_t{png[i]} << 24 | std::uint32_t{png[i + 1]} << 16 | std::uint32_t{png[i + 2]} << 8 | png[i + 3];
  };
  return {be32(16), be32(20)};
}

TEST_F(RunProcess, EarlyEndsPrintNoExitLine) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
    const char* err_line;  // a line standard error must hold, or null
  } cases[] = {
      // No install: the asset load fails (no box without a display).
      {{"--game-root", (dir_.path() / "none").string(), "--new-game"}, 1, "[app] missing art"},
      // The help dump comes before the world: no city is generated.
      {{"--game-root", full(), "--new-game", "--dump-help", "3"}, 0, nullptr},
      // A city that cannot be generated (no Data folder) is fatal.
      {{"--game-root", minimal(), "--new-game", "--frames", "3"}, 1,
       "[app] fatal: The starting city could not be generated.\n"},
      // A generator dump that cannot be written ends the run after the boot.
      {{"--game-root", full(), "--new-game", "--frames", "3", "--dump-citygen", "/nonexistent-folder/cg.txt"}, 1,
       "[citygen] block map write failed -> /nonexistent-folder/cg.txt: "},
      // Picture dumps end the run before any window, written or not.
      {{"--game-root", full(), "--new-game", "--dump-frame", "/nonexistent-folder/frame.png"}, 1,
       "[app] dump-frame write failed\n"},
  };
  for (const auto& c : cases) {
    const auto r = run_game(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.back() << r.err;
    EXPECT_EQ(r.out.find("[app] exited after"), std::string::npos) << c.args.back();
    // None of them reaches the window, whose set-up tells the display.
    EXPECT_FALSE(has_line(r.out, "[options] display")) << c.args.back() << r.out;
    if (c.err_line) {
      EXPECT_TRUE(has_line(r.err, c.err_line)) << r.err;
    }
  }
  const auto help = run_game({"--game-root", full(), "--new-game", "--dump-help", "3"});
  EXPECT_EQ(help.out.find("[citygen]"), std::string::npos);
  EXPECT_TRUE(has_line(help.out, "[help] topic 3: Sorry, No help available on this topic."));
  const auto failed = run_game({"--game-root", minimal(), "--new-game", "--frames", "3"});
  EXPECT_TRUE(has_line(failed.out + failed.err, "[app] new-game: no Data dir")) << failed.out << failed.err;
  // Headless, the fatal reason names the folder tried and how to name another.
  EXPECT_TRUE(has_line(failed.err, "[app] fatal: Game folder: " + minimal() + "\n")) << failed.err;
  EXPECT_TRUE(has_line(failed.err, "[app] fatal: Check that install, or start the game with --game-root <folder>.\n"))
      << failed.err;
  EXPECT_FALSE(fs::exists(work() / "frame.png"));

  // A window that cannot be opened is fatal after the boot.
  const auto no_window = run({"--game-root", full(), "--new-game", "--frames", "1"},
                             {{"SDL_VIDEODRIVER", "no-such-driver"}, {"TMPDIR", tmp().string()}});
  EXPECT_EQ(no_window.exit_code, 1);
  EXPECT_TRUE(has_line(no_window.out, "[app] New City #")) << no_window.out;
  EXPECT_TRUE(has_line(no_window.err, "[app] window failed\n")) << no_window.err;
  EXPECT_EQ(no_window.out.find("[app] exited after"), std::string::npos);
}

TEST_F(RunProcess, FrameLimitEndsWithTheExitLine) {
  // In the menu the world stays paused: three passes and no tick.
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--frames", "3", "--fixed-dt", "1/60"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[app] exited after 3 frame(s); sim week 0, 0 ticks\n")) << r.out;
  EXPECT_EQ(r.out.find("[menu] PLAY"), std::string::npos);

  // Autoplay starts in the game, unpaused, at the speed option held to 4.
  const auto fast = run_game(
      {"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--speed", "9", "--frames", "3", "--fixed-dt", "1/60"});
  EXPECT_EQ(fast.exit_code, 0) << fast.err;
  EXPECT_TRUE(has_line(fast.out, "[menu] PLAY -> New City #1 (autoplay, speed level 4)\n")) << fast.out;
  EXPECT_FALSE(has_line(fast.out, "[app] exited after 3 frame(s); sim week 0, 0 ticks\n")) << fast.out;
}

TEST_F(RunProcess, TheSoundCuesSpeakOnlyWithTheirSwitch) {
  fs::create_directories(tmp());
  const std::vector<std::string> args = {"--game-root", full(), "--new-game", "--seed", "1", "--autoplay",
                                         "--frames", "600", "--fixed-dt", "1/60"};
  const auto on = run(args, {{"TMPDIR", tmp().string()}, {"VYR_SND_DEBUG", "1"}});
  ASSERT_EQ(on.exit_code, 0) << on.err;
  EXPECT_TRUE(has_line(on.out, "[app] Log.dat pan curve loaded\n")) << on.out;
  EXPECT_TRUE(has_line(on.out, "[snd] loop+ ")) << on.out;
  EXPECT_TRUE(has_line(on.out, "[snd] ambient bed ")) << on.out;
  EXPECT_EQ(on.err.find("[sound] missing"), std::string::npos) << on.err;

  test::SynthInstallOptions no_curve;
  no_curve.omit = {"Data/Log.dat"};
  const fs::path game = dir_.path() / "no-curve";
  test::write_synth_install(game, no_curve);
  const auto off = run_game({"--game-root", game.string(), "--new-game", "--seed", "1", "--autoplay", "--frames", "60",
                             "--fixed-dt", "1/60"});
  ASSERT_EQ(off.exit_code, 0) << off.err;
  EXPECT_TRUE(has_line(off.out, "[app] Log.dat pan curve absent - synthetic fallback\n")) << off.out;
  EXPECT_EQ(off.out.find("[snd]"), std::string::npos);
}

TEST_F(RunProcess, TheCommandLogIsWrittenAtTheEndOrWarnedAbout) {
  fs::create_directories(tmp());
  const fs::path log = tmp() / "out.vyrl";
  const std::vector<std::string> args{"--game-root", full(), "--new-game", "--seed", "1", "--frames", "3",
                                      "--fixed-dt", "1/60"};
  const auto r = run(args, {{"TMPDIR", tmp().string()}, {"VYR_CMD_LOG", log.string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[cmdlog] 1 command(s) -> " + log.string() + "\n")) << r.out;
  const std::optional<test::VyrlFile> file = test::read_vyrl(test::read_file_bytes(log));
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->start_fingerprint, 0u);  // the generated city's, taken at the game reset
  // The commands of start-up come before the reset and are dropped with
  // it; the reset itself stamps the new game for the Hall of Fame.
  ASSERT_EQ(file->records.size(), 1u);
  const test::VyrlRecord& stamp = file->records[0];
  EXPECT_EQ(stamp.cmd, 0x1014);
  EXPECT_EQ(stamp.alternative, 33);
  EXPECT_EQ(stamp.time, 0u);
  ASSERT_EQ(stamp.payload.size(), 4u);
  EXPECT_EQ(stamp.payload[0] & 1, 1) << "a stamp is never 0";

  const fs::path nowhere = tmp() / "missing" / "out.vyrl";
  const auto warned = run(args, {{"TMPDIR", tmp().string()}, {"VYR_CMD_LOG", nowhere.string()}});
  EXPECT_EQ(warned.exit_code, 0) << warned.err;
  EXPECT_EQ(warned.out.find("[cmdlog]"), std::string::npos) << warned.out;
  EXPECT_TRUE(has_line(warned.err, "[app] WARNING: command log not written to " + nowhere.string() + " ("))
      << warned.err;
}

TEST_F(RunProcess, HeadlessAutoplayTakesItsTimedShot) {
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--shot-after", "1",
                           "--frames", "90", "--fixed-dt", "1/60", "--width", "800", "--height", "600"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const fs::path shot = tmp() / "ostrevane_shot.png";
  EXPECT_TRUE(has_line(r.out, "[menu] PLAY -> New City #1 (autoplay, speed level 0)\n")) << r.out;
  // The soundtrack decodes on the opened (dummy) device.
  EXPECT_TRUE(has_line(r.out, "[music] decoding 7 soundtrack file(s) in background\n")) << r.out;
  EXPECT_TRUE(has_line(r.out, "[app] screenshot -> " + shot.string() + " (t=1s week 0)\n")) << r.out;
  const auto at = r.out.find("[app] exited after 90 frame(s); sim week 0, ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const long long ticks = std::atoll(r.out.c_str() + at + std::string("[app] exited after 90 frame(s); sim week 0, ").size());
  // 1.5 s of game time at one tick per 0.03 s step.
  EXPECT_GE(ticks, 49);
  EXPECT_LE(ticks, 50);
  // The picture is the frame: 800 x 600.
  EXPECT_EQ(png_size(shot), std::make_pair(800u, 600u));
}

// The RGBA pixel at (x, y) of a PNG file, read by a decoder we did not
// write; all 0 when the file cannot be read or the point lies outside.
std::array<std::uint8_t, 4> png_pixel(const fs::path& path, std::uint32_t x, std::uint32_t y) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!read || x >= image.width || y >= image.height) return {};
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {px[at], px[at + 1], px[at + 2], px[at + 3]};
}

// The start-up with a layout file that is not there, and the game screen's
// clock in the timed shot: at scale 1 it sits 100 pixels in from the right
// and bottom edges of the 1024 x 720 frame.
TEST_F(RunProcess, LayoutRefusalAndTheClockInTheShot) {
  fs::create_directories(tmp());
  const auto r = run({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--shot-after", "1",
                      "--frames", "90", "--fixed-dt", "1/60"},
                     {{"TMPDIR", tmp().string()}, {"VYR_LAYOUT", "/nonexistent"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string refused = "[layout] /nonexistent: 0 table(s) applied, 1 refused\n[layout]   cannot open /nonexistent\n";
  const auto layout_at = r.out.find(refused);
  EXPECT_NE(layout_at, std::string::npos) << r.out;
  // After the command layer's curve line, before the game boots.
  EXPECT_LT(r.out.find("[app] Log.dat pan curve loaded\n"), layout_at);
  EXPECT_GT(r.out.find("[menu] PLAY -> "), layout_at);
  const fs::path shot = tmp() / "ostrevane_shot.png";
  EXPECT_TRUE(has_line(r.out, "[app] screenshot -> " + shot.string() + " (t=1s week 0)\n")) << r.out;
  EXPECT_TRUE(has_line(r.out, "[app] exited after 90 frame(s); sim week 0, ")) << r.out;
  ASSERT_EQ(png_size(shot), std::make_pair(1024u, 720u));

  const auto colour = [](std::uint8_t index) {
    const auto c = test::synth_art::palette()[index];
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                       static_cast<std::uint8_t>(c[2]), 255};
  };
  // The synthetic clock face is 67 x 88 pixels of palette entry 249 inside
  // a bevel, light (252) on the left, dark (253) on the right and bottom;
  // its left side below the buttons is plain face.
  const std::uint32_t x = 924;
  const std::uint32_t y = 620;
  EXPECT_EQ(png_pixel(shot, x + 5, y + 40), colour(249));
  EXPECT_EQ(png_pixel(shot, x, y + 40), colour(252));
  EXPECT_NE(png_pixel(shot, x - 1, y + 40), colour(252));
  EXPECT_EQ(png_pixel(shot, x + 66, y + 40), colour(253));
  EXPECT_EQ(png_pixel(shot, x + 5, y + 87), colour(253));
  EXPECT_NE(png_pixel(shot, x + 5, y + 88), colour(253));
}

// The whole picture of a PNG file as frame pixels, by a decoder we did not
// write; an empty frame when it cannot be read.
present::Framebuffer png_frame(const fs::path& path) {
  present::Framebuffer fb;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return fb;
  image.format = PNG_FORMAT_RGBA;
  fb.resize(static_cast<int>(image.width), static_cast<int>(image.height));
  if (png_image_finish_read(&image, nullptr, fb.pixels.data(), 0, nullptr) == 0) fb.resize(0, 0);
  png_image_free(&image);
  return fb;
}

// Where the picture stands in the frame with every pixel alike, searched
// in the rectangle [x0, x1) x [y0, y1) of top-left corners; -1, -1 none.
std::pair<int, int> find_picture(const present::Framebuffer& fb, const present::Framebuffer& pic, int x0, int y0,
                                 int x1, int y1) {
  for (int y = y0; y < y1 && y + pic.height <= fb.height; ++y) {
    for (int x = x0; x < x1 && x + pic.width <= fb.width; ++x) {
      bool same = true;
      for (int r = 0; r < pic.height && same; ++r)
        same = std::equal(pic.pixels.begin() + r * pic.width, pic.pixels.begin() + (r + 1) * pic.width,
                          fb.pixels.begin() + (y + r) * fb.width + x);
      if (same) return {x, y};
    }
  }
  return {-1, -1};
}

// A scripted double click on one of the player's men opens his watch
// window at design (4, 47) with its caption line and street view; the
// message reader stands at (724, 70), its counter reading "0 / 0".
TEST_F(RunProcess, AScriptedDoubleClickOpensAWatchWindow) {
  {
    std::ofstream script(work() / "s.txt");
    script << "wait 60\nclickent own\nwait 1\nclickent own\nkey f5\nshot w.png\n";
  }
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt", "1/60",
                           "--frames", "900", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto clicked = r.out.find("[qa] clickent own -> entity ");
  ASSERT_NE(clicked, std::string::npos) << r.out;
  const std::size_t entity = std::strtoull(r.out.c_str() + clicked + 28, nullptr, 10);
  const std::string lines[] = {"[qa] script s.txt: 6 steps\n",
                               "[qa] clickent own -> entity " + std::to_string(entity) + " at ",
                               "[qa] clickent own -> entity " + std::to_string(entity) + " at ",
                               "[watch] window opened for entity " + std::to_string(entity) + " (1 open)\n",
                               "[qa] key f5\n",
                               "[qa] shot -> w.png\n",
                               "[qa] script done\n"};
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = r.out.find("\n" + line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << "\n" << r.out;
    at = found + 1;
  }
  const fs::path shot = work() / "w.png";
  ASSERT_EQ(png_size(shot), std::make_pair(1024u, 720u));
  const auto colour = [](std::uint8_t index) {
    const auto c = test::synth_art::palette()[index];
    return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                                       static_cast<std::uint8_t>(c[2]), 255};
  };
  // The caption line's fill at the client's left, below the strip.
  EXPECT_EQ(png_pixel(shot, 8, 92), colour(251));
  EXPECT_EQ(png_pixel(shot, 8 + 123, 92), colour(251));
  EXPECT_NE(png_pixel(shot, 8 + 124, 92), colour(251));
  // The street view fills the client below it: neither the frame's client
  // fill nor only the view's cleared colour.
  int drawn = 0;
  for (std::uint32_t y = 150; y < 320; y += 4) {
    for (std::uint32_t x = 8; x < 132; x += 4) {
      const auto p = png_pixel(shot, x, y);
      EXPECT_NE(p, (std::array<std::uint8_t, 4>{0xfb, 0xf4, 0xe0, 255})) << x << "," << y;
      if (p != std::array<std::uint8_t, 4>{0x0c, 0x0a, 0x08, 255}) ++drawn;
    }
  }
  EXPECT_GT(drawn, 100);

  // The counter as the install's text font writes it, in palette entry 3
  // on entry 102, centred in its 96-pixel box 100 pixels into the reader.
  game::AppAssets assets;
  ASSERT_TRUE(assets.load(full()));
  ASSERT_TRUE(assets.text_font && assets.text_font->valid);
  const present::Font& font = *assets.text_font;
  const auto pixel_of = [](std::uint8_t index) {
    const auto c = test::synth_art::palette()[index];
    return 0xff000000u | static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 |
           static_cast<std::uint32_t>(c[0]);
  };
  const int text_w = font.width_scaled("0 / 0", 1.0f);
  present::Framebuffer counter(text_w, font.line_height);
  counter.clear(pixel_of(102));
  font.draw_scaled(counter, 0, 0, "0 / 0", pixel_of(3), 1.0f);
  const present::Framebuffer picture = png_frame(shot);
  const int counter_x = 724 + 4 + 96 + (96 - text_w) / 2;
  EXPECT_EQ(find_picture(picture, counter, counter_x, 70, counter_x + 1, 400).first, counter_x);
  EXPECT_EQ(find_picture(picture, counter, 600, 0, 1024 - text_w, 720).first, counter_x);
}

TEST_F(RunProcess, PictureDumpsWithoutAWindow) {
  test::SynthInstallOptions headless;
  headless.omit = {"Graphics/Menu/Heads.dat"};
  const fs::path no_heads = dir_.path() / "no-heads";
  test::write_synth_install(no_heads, headless);
  const struct {
    const char* name;
    std::string root;
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> out_lines;
    const char* err_line;
    const char* picture;
    std::uint32_t w, h;
  } cases[] = {
      {"frame after ticks", full(), {"--dump-frame", "f.png", "--sim-ticks", "2400"}, 0,
       {"[app] ran 2400 sim ticks before dump\n", "[app] dumped frame to f.png (1280x720)\n"}, nullptr, "f.png", 1280,
       720},
      {"frame size", full(), {"--dump-frame", "big.png", "--width", "1920", "--height", "1080"}, 0,
       {"[app] dumped frame to big.png (1920x1080)\n"}, nullptr, "big.png", 1920, 1080},
      {"portraits", full(), {"--dump-portraits", "p.png", "--dump-frame", "pf.png"}, 0,
       {"[app] dumped 1 portraits to p.png\n"}, nullptr, "p.png", 528, 66},
      {"portraits not written", full(), {"--dump-portraits", "no/such/p.png", "--dump-frame", "pf.png"}, 1, {},
       nullptr, nullptr, 0, 0},
      {"menu before frame", full(), {"--dump-menu", "m.png", "--dump-frame", "mf.png"}, 0,
       {"[app] dumped menu to m.png (1280x720)\n"}, nullptr, "m.png", 1280, 720},
      {"missing folder", full(), {"--dump-frame", "no/such/f.png"}, 1, {}, "[app] dump-frame write failed\n", nullptr, 0,
       0},
      {"width 0", full(), {"--dump-frame", "w0.png", "--width", "0"}, 1, {}, "[app] dump-frame write failed\n", nullptr,
       0, 0},
      {"width -5", full(), {"--dump-frame", "w5.png", "--width", "-5"}, 1, {}, "[app] dump-frame write failed\n",
       nullptr, 0, 0},
      {"width 100000", full(), {"--dump-frame", "wh.png", "--width", "100000"}, 1, {},
       "[app] dump-frame write failed\n", nullptr, 0, 0},
      {"zoom 1", full(), {"--dump-frame", "z1.png"}, 0, {}, nullptr, "z1.png", 1280, 720},
      {"zoom nan", full(), {"--dump-frame", "znan.png", "--zoom", "nan"}, 0, {}, nullptr, "znan.png", 1280, 720},
      {"no head banks", no_heads.string(), {"--dump-portraits", "np.png", "--dump-frame", "nf.png"}, 0,
       {"[app] dumped frame to nf.png (1280x720)\n"}, nullptr, "nf.png", 1280, 720},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--game-root", c.root, "--new-game", "--seed", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run_game(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    for (const std::string& line : c.out_lines) EXPECT_TRUE(has_line(r.out, line)) << r.out;
    if (c.err_line != nullptr) {
      EXPECT_TRUE(has_line(r.err, c.err_line)) << r.err;
    }
    EXPECT_FALSE(has_line(r.out, "[options] display")) << r.out;
    if (c.picture != nullptr) {
      EXPECT_EQ(png_size(work() / c.picture), std::make_pair(c.w, c.h));
    }
    for (const std::string& a : c.args) {
      if (c.exit_code == 1 && a.ends_with(".png")) {
        EXPECT_FALSE(fs::exists(work() / a)) << a;
      }
    }
  }
  // Only the first dump given runs; a zoom that is no number draws at zoom 1.
  EXPECT_FALSE(fs::exists(work() / "pf.png"));
  EXPECT_FALSE(fs::exists(work() / "mf.png"));
  EXPECT_FALSE(fs::exists(work() / "np.png"));
  EXPECT_EQ(test::read_file_bytes(work() / "znan.png"), test::read_file_bytes(work() / "z1.png"));
}

TEST_F(RunProcess, TwoClicksOnAKnownBusinessOpenItsPopup) {
  std::ofstream(work() / "s.txt") << "wait 60\nclickbiz known\nclickbiz known\nshot p.png\n";
  const auto r = run({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt", "1/60",
                      "--frames", "900", "--qa-script", "s.txt"},
                     {{"SDL_VIDEODRIVER", "dummy"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  unsigned c = 0, row = 0, mask = 0;
  const std::size_t first = r.out.find("[qa] clickbiz known -> cell ");
  ASSERT_NE(first, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + first, "[qa] clickbiz known -> cell %u,%u (mask %u)", &c, &row, &mask), 3);
  const std::string cell = std::to_string(c) + "," + std::to_string(row);
  const std::string click = "[qa] clickbiz known -> cell " + cell + " (mask " + std::to_string(mask) + ")\n";
  const std::size_t second = r.out.find(click, first + 1);
  ASSERT_NE(second, std::string::npos) << r.out;
  const std::size_t inspect = r.out.find("[qa] inspect " + cell + " -> master ", second);
  ASSERT_NE(inspect, std::string::npos) << r.out;
  unsigned mx = 0, my = 0, type = 0, imask = 0;
  EXPECT_EQ(std::sscanf(r.out.c_str() + inspect, "[qa] inspect %*u,%*u -> master %u,%u type %u mask %u", &mx, &my,
                        &type, &imask),
            4);
  const std::size_t shot = r.out.find("[qa] shot -> p.png\n", inspect);
  ASSERT_NE(shot, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[qa] script done\n", shot), std::string::npos) << r.out;
  EXPECT_GT(png_size(work() / "p.png").first, 0u);
}

TEST_F(RunProcess, AQaScriptPlaysTheGameToItsEnd) {
  std::ofstream(work() / "s.txt") << "wait 2\ncamunit\nclickent own\nkey f4\nclickbiz known\nsimorder extort -1 -1\n"
                                     "simworks -1 -1\nstall 1000\nkey f9\nwaitweek 1\nshot week1.png\n";
  fs::create_directories(tmp());
  const auto r = run({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--speed", "4", "--fixed-dt",
                      "1", "--qa-script", "s.txt"},
                     {{"TMPDIR", tmp().string()}, {"VYR_CMD_LOG", "j.vyrl"}, {"VYR_MANUAL_STAGE", std::nullopt}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // One line per step, in the script's order (wait and shot have none of
  // their own; the shot's comes from the present).
  const std::vector<std::string> steps = {
      "[qa] script s.txt: 11 steps\n", "[qa] camunit -> unit ", "[qa] clickent own -> entity ", "[qa] key f4\n",
      "[qa] clickbiz known -> cell ", "[qa] simorder extort ",   "[qa] simworks ",              "[qa] stall 1000 ms\n",
      "[qa] key f9\n",                "[qa] waitweek 1 reached\n", "[qa] shot -> week1.png\n", "[qa] script done\n"};
  std::size_t at = 0;
  for (const std::string& line : steps) {
    const std::size_t found = r.out.find("\n" + line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << "\n" << r.out;
    at = found + 1;
  }
  EXPECT_FALSE(has_line(r.out, "[qa] simworks: no cell")) << r.out;
  EXPECT_GT(png_size(work() / "week1.png").first, 0u) << "the frame as presented";
  // The stall is seen by the watchdog, F9 is staged. A loaded machine may
  // stall the loop on its own before the script does: the script's stall is
  // the first report of at least its length.
  unsigned long long stall = 0;
  std::size_t w = std::string::npos;
  for (std::size_t at_stall = r.err.find("[watchdog] main-loop stall "); at_stall != std::string::npos;
       at_stall = r.err.find("[watchdog] main-loop stall ", at_stall + 1)) {
    unsigned long long ms = 0;
    if (std::sscanf(r.err.c_str() + at_stall, "[watchdog] main-loop stall %llu ms", &ms) == 1 && ms >= 1000) {
      stall = ms;
      w = at_stall;
      break;
    }
  }
  ASSERT_NE(w, std::string::npos) << "no stall report of 1000 ms or more\n" << r.err;
  EXPECT_TRUE(has_line(r.err.substr(w), "[watchdog] main-loop stall " + std::to_string(stall) +
                                            " ms (watch cursor unavailable)\n"));
  const std::string url = "file://" + (fs::path(full()) / "Manual.pdf").lexically_normal().string();
  EXPECT_TRUE(has_line(r.err, "[manual] F9: would open " + url +
                                  " (guarded: tests, QA scripts, dumps and autoplay never open it)\n"))
      << r.err;
  const std::optional<test::VyrlFile> log = test::read_vyrl(test::read_file_bytes(work() / "j.vyrl"));
  ASSERT_TRUE(log.has_value());
  std::vector<std::uint16_t> cmds;
  for (const test::VyrlRecord& rec : log->records) cmds.push_back(rec.cmd);
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), 0x10F0), cmds.end());
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), 0x10F2), cmds.end());
}

TEST_F(RunProcess, TheBookKeyOpensTheBookInAQaRun) {
  // The key waits out the new game's fade-in, which holds all input.
  std::ofstream(work() / "s.txt") << "wait 60\nkey tab\nwait 5\nshot book.png\n";
  std::ofstream(work() / "t.txt") << "wait 60\nwait 5\nshot street.png\n";
  fs::create_directories(tmp());
  for (const char* script : {"s.txt", "t.txt"}) {
    const auto r = run({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt", "1/60",
                        "--qa-script", script},
                       {{"TMPDIR", tmp().string()}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "[qa] script done\n")) << r.out;
  }
  const auto book = png_size(work() / "book.png");
  const auto street = png_size(work() / "street.png");
  ASSERT_GT(book.first, 0u);
  ASSERT_EQ(book, street);
  // The open book covers the street: its backdrop fills the frame's corner.
  EXPECT_NE(png_pixel(work() / "book.png", 4, 4), png_pixel(work() / "street.png", 4, 4));
}

// Insert in the running game opens the City Plan, and the frame shows it:
// the plan's dark backdrop in the side margin where the street had its
// picture, and the map drawn beside it.
TEST_F(RunProcess, ThePlanKeyShowsTheCityPlanInTheGame) {
  std::ofstream(work() / "s.txt") << "wait 60\nshot street.png\nkey insert\nwait 5\nshot plan.png\n";
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt", "1/60",
                           "--frames", "120", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(has_line(r.out, "[qa] script done\n")) << r.out;
  const std::array<std::uint8_t, 4> backdrop = {0x0a, 0x0c, 0x12, 0xff};
  const fs::path plan = work() / "plan.png";
  const fs::path street = work() / "street.png";
  ASSERT_EQ(png_size(plan), png_size(street));
  EXPECT_NE(png_pixel(street, 1, 300), backdrop);
  EXPECT_EQ(png_pixel(plan, 1, 300), backdrop);
  EXPECT_NE(png_pixel(plan, 12, 300), backdrop) << "the map from 4 pixels in";
  EXPECT_NE(png_pixel(plan, 12, 300), png_pixel(street, 12, 300));
}

TEST_F(RunProcess, RegistryValuesImportedOnceIntoANewSettingsFile) {
  const fs::path prefix = dir_.path() / "prefix";
  test::WineHiveWriter(true)
      .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
      .dword("DEFAULT_MONEY", 30000)
      .string("DEFAULT_FIRSTNAME", "Mabel")
      .write_into(prefix);
  const std::vector<std::string> args = {"--game-root", full(), "--new-game", "--frames", "1"};
  const test::EnvChanges env = {{"WINEPREFIX", prefix.string()}, {"TMPDIR", dir_.path().string()}};
  auto r = run(args, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[settings] imported 2 original registry values\n")) << r.out;
  EXPECT_NE(read_text(work() / "settings.ini").find("DEFAULT_MONEY=30000\n"), std::string::npos);
  // A settings file that exists, even an empty one, is never imported into.
  r = run(args, env);
  EXPECT_EQ(r.out.find("[settings]"), std::string::npos);
  std::ofstream(work() / "settings.ini", std::ios::trunc).close();
  r = run(args, env);
  EXPECT_EQ(r.out.find("[settings]"), std::string::npos);
  EXPECT_EQ(read_text(work() / "settings.ini").find("DEFAULT_MONEY"), std::string::npos);
}

// Runs without a frame limit are ended as a closed window ends them: SDL
// turns the SIGTERM of run_until into a quit.
TEST_F(RunProcess, BootReelsPlayInAnInteractiveRunAndAQuitEndsIt) {
  const fs::path shots = dir_.path() / "reel-shots";
  fs::create_directories(shots);
  fs::create_directories(tmp());
  const test::EnvChanges env = {{"VYR_VIDEO_SHOT_DIR", shots.string()}, {"TMPDIR", tmp().string()}};
  // Closed during the first reel: the second never plays, no pass is made
  // and the run still ends with its exit line and 0.
  auto r = run_until(shots / "vorne_first.png", {"--game-root", full(), "--new-game", "--seed", "1"}, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[app] exited after 0 frame(s); sim week 0, 0 ticks\n")) << r.out;
  EXPECT_FALSE(fs::exists(shots / "intro_first.png"));

  // With autoplay no reel plays: the run goes straight into the game.
  fs::remove(shots / "vorne_first.png");
  r = run_until(tmp() / "ostrevane_shot.png",
                {"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--shot-after", "1"}, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[menu] PLAY -> New City #1 (autoplay, speed level 0)\n")) << r.out;
  EXPECT_TRUE(has_line(r.out, "[app] exited after ")) << r.out;
  EXPECT_FALSE(fs::exists(shots / "vorne_first.png"));
}

// The game starts in the menu; New Game, then Start Game once the page has
// faded in, starts a random city. The dummy display caps the window at
// 1024 x 720: the menu's 800 x 600 art sits at (112, 60).
TEST_F(RunProcess, TheMenuStartsANewCityByItsButtons) {
  {
    std::ofstream script(work() / "s.txt");
    script << "wait 60\nclick 512 183\nwait 120\nclick 272 625\n";
  }
  const auto r =
      run_game({"--game-root", full(), "--frames", "600", "--fixed-dt", "1/60", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "[menu] PLAY -> new:random\n")) << r.out;
  EXPECT_EQ(r.out.find("[menu] RESUME"), std::string::npos) << "the player sees the menu first";
  EXPECT_TRUE(has_line(r.out, "[app] exited after 600 frame(s); sim week 0, ")) << r.out;
}

TEST_F(RunProcess, AStreetClickSelectsAndF4SendsTheUnit) {
  std::ofstream(work() / "s.txt") << "wait 60\nclickent own\nshot sel.png\nkey f4\nclickcell 60 40\nwait 300\n"
                                     "shot go.png\n";
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--fixed-dt", "1/60",
                           "--frames", "900", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> steps = {"[qa] clickent own -> entity ",     "[qa] shot -> sel.png\n",
                                          "[qa] key f4\n",                    "[armed] mode 3 (MOVE TO) armed\n",
                                          "[qa] clickcell 60,40\n",           "[armed] MOVE TO -> entity ",
                                          "[qa] shot -> go.png\n",            "[qa] script done\n"};
  std::size_t at = 0;
  for (const std::string& line : steps) {
    const std::size_t found = r.out.find("\n" + line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << "\n" << r.out;
    at = found + 1;
  }
  // The unit the click picked is the one the order goes to.
  const std::size_t picked = r.out.find("[qa] clickent own -> entity ") + 28;
  const std::string unit = r.out.substr(picked, r.out.find(' ', picked) - picked);
  EXPECT_NE(r.out.find("[armed] MOVE TO -> entity " + unit + " target 0 dest 60,40\n"), std::string::npos) << r.out;
}

// The accounts spread in a played game: three weeks in, the book opened,
// the accountant spread and its first action (the ledger), then the
// graphs. The book has no index tabs yet, so the tabs' spread changes come
// from their keys, F2 (the accountant spread) and F6 (the graphs).
TEST_F(RunProcess, AQaRunOpensTheLedgerAndTheGraphsFromTheAccountantPage) {
  // The frame the run presents, and the first action slot on it.
  constexpr int kW = 1024, kH = 720;
  const ui::PageSpace space = ui::book_scale(kW, kH);
  const ui::PagePoint first =
      ui::book::pp(260, ui::kRepItemY6[0], ui::kBCatCol[0].x8 + ui::kCatItemX8[0], ui::kRepItemY8[0]);
  const ui::WidgetRect slot = ui::book::box_at(space, first, 34.0f, 34.0f, 42.5f, 42.5f);
  const int cx = slot.x + slot.w / 2, cy = slot.y + slot.h / 2;
  std::ofstream(work() / "s.txt") << "waitweek 3\nkey tab\nwait 5\nkey f2\nwait 5\nclick " << cx << " " << cy
                                  << "\nwait 5\nshot ledger.png\nkey f6\nwait 5\nshot graphs.png\nquit\n";
  const auto r = run_game({"--game-root", full(), "--new-game", "--seed", "1", "--autoplay", "--speed", "4",
                           "--fixed-dt", "1", "--qa-script", "s.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> steps = {"[qa] waitweek 3 reached\n", "[qa] key tab\n", "[qa] key f2\n",
                                          "[qa] click " + std::to_string(cx) + "," + std::to_string(cy) + "\n",
                                          "[qa] shot -> ledger.png\n", "[qa] key f6\n", "[qa] shot -> graphs.png\n",
                                          "[qa] quit\n"};
  std::size_t at = 0;
  for (const std::string& line : steps) {
    const std::size_t found = r.out.find("\n" + line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << "\n" << r.out;
    at = found + 1;
  }
  const auto ledger = png_size(work() / "ledger.png");
  ASSERT_EQ(ledger, std::make_pair(static_cast<std::uint32_t>(kW), static_cast<std::uint32_t>(kH)));
  ASSERT_EQ(png_size(work() / "graphs.png"), ledger);
  // The click started the first action: its slot is drawn running, where
  // the graphs spread shows the bare page.
  const auto sx = static_cast<std::uint32_t>(cx), sy = static_cast<std::uint32_t>(cy);
  EXPECT_NE(png_pixel(work() / "ledger.png", sx, sy), png_pixel(work() / "graphs.png", sx, sy));
}

}  // namespace
}  // namespace vyr::game
