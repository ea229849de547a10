// The cutscene player on SDL's dummy video driver, with input pushed into
// SDL's queue and the engine on its offline mixer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "audio/reel_player.h"
#include "platform/window/platform.h"
#include "synth/media/smk_writer.h"
#include "tests/support/address_cap.h"
#include "synth/process.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// frames of 20 ms, 8-bit audio on track 0 unless silent.
std::vector<std::uint8_t> short_reel(int frames, bool audio = true) {
  test::SmkSpec spec;
  spec.width = 32;
  spec.height = 16;
  // A positive rate field counts whole milliseconds, so 20 gives the 20 ms frames that the timing
  // test adds up.
  spec.rate_field = 20;
  if (audio) spec.track_words[0] = 8000u | test::kSmkTrackPresent;
  for (int f = 0; f < frames; ++f) {
    test::SmkFrameSpec frame;
    // The palette goes into frame 0 alone, and later frames keep using it.
    if (f == 0) frame.palette = test::smk_palette([](int i) { return static_cast<std::uint8_t>(i & 63); },
                                                  [](int) { return std::uint8_t{0}; },
                                                  [](int) { return std::uint8_t{63}; });
    frame.blocks = test::smk_index_blocks(32, 16);
    // 160 samples at 8000 Hz last 20 ms, exactly one frame, so sound and picture end together. The
    // value 0x90 lies 16 steps above the 8-bit rest level 0x80, so the track is a constant level
    // and not silence.
    if (audio) frame.audio[0] = std::vector<std::uint8_t>(160, static_cast<std::uint8_t>(0x90));
    spec.frames.push_back(frame);
  }
  return spec.bytes();
}

// Gives each test an open window, an offline engine and a fresh install directory holding both
// boot reels. Members are destroyed in reverse order, after TearDown has closed the platform.
class ReelPlayerDummy : public testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
    // set before platform.open, because SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::WindowSpec spec;
    spec.width = 320;
    spec.height = 200;
    ASSERT_TRUE(platform.open(spec));
    // Opening a window can queue events of its own. They are dropped here so that a reel meets
    // just the input that a test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.open_offline(22050, 2);
    dir.write(kPublisherReel, short_reel(5));
    dir.write(kIntroReel, short_reel(5));
  }
  void TearDown() override { platform.close(); }

  // SDL copies the event into its queue, so the local may go out of scope. A result of 1 means
  // queued. A failed ASSERT leaves this helper but not the calling test.
  static void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Runs fn with standard output captured.
  template <class F>
  std::string captured(F fn) {
    // Googletest allows one stdout capture at a time, so fn must not call captured itself. Results
    // leave fn through variables it captures by reference.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  static bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

  test::TempDir dir;
  platform::Platform platform;
  AudioEngine engine;
};

TEST_F(ReelPlayerDummy, BootSequencePlaysBothReelsAtTheirPace) {
  test::ScopedEnv timing("VYR_VIDEO_TIMING", "1");
  ReelPlayer player(dir.path(), platform, engine, true);
  bool result = false;
  const auto start = std::chrono::steady_clock::now();
  const std::string out = captured([&] { result = player.play_boot_sequence(); });
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(result);
  // Five frames of 20 ms each, twice: the schedule is a lower bound.
  EXPECT_GE(ms, 200.0);
  EXPECT_TRUE(has(out, "[video] prep vorne: open ")) << out;
  EXPECT_TRUE(has(out, "[video] play vorne 32x16: first frame presented +")) << out;
  EXPECT_TRUE(has(out, "[video] prefetch join intro: waited ")) << out;
  EXPECT_TRUE(has(out, "ms (5 frames)\n")) << out;
  EXPECT_TRUE(has(out, "[video] end intro: finished naturally after ")) << out;
  // The boundary line measures the time from the skipping input to the next reel's first frame, so
  // two reels that run to their end must not print it.
  EXPECT_FALSE(has(out, "boundary")) << out;
  EXPECT_EQ(engine.reel_stream, nullptr);
}

TEST_F(ReelPlayerDummy, SpaceSkipsToTheIntroAndQuitEndsTheSequence) {
  test::ScopedEnv timing("VYR_VIDEO_TIMING", "1");
  ReelPlayer player(dir.path(), platform, engine, true);
  // The key is queued before playback starts, so it is met at frame 0 of the first reel. That reel
  // uses it up, which is why the intro still finishes naturally.
  push_key(SDLK_SPACE);
  bool result = false;
  std::string out = captured([&] { result = player.play_boot_sequence(); });
  EXPECT_TRUE(result);
  EXPECT_TRUE(has(out, "[video] skip vorne at ")) << out;
  EXPECT_TRUE(has(out, "(frame 0, input)\n")) << out;
  EXPECT_TRUE(has(out, "[video] boundary vorne -> intro: input->first-frame ")) << out;
  EXPECT_TRUE(has(out, "[video] end intro: finished naturally")) << out;

  // The same player runs again with a quit waiting. The sequence returns false before either reel
  // has printed its play line.
  push_quit();
  out = captured([&] { result = player.play_boot_sequence(); });
  EXPECT_FALSE(result);
  EXPECT_FALSE(has(out, "play intro")) << out;
  EXPECT_FALSE(has(out, "play vorne")) << out;
}

TEST_F(ReelPlayerDummy, AutoskipAndFrameShots) {
  const fs::path shots = dir.path() / "shots";
  fs::create_directories(shots);
  {
    // A limit of 0 ms has already passed at the first frame, so both reels skip without input. The
    // inner scope puts the variable back before the second half, where just the key may skip.
    test::ScopedEnv skip("VYR_VIDEO_AUTOSKIP_MS", "0");
    test::ScopedEnv dir_env("VYR_VIDEO_SHOT_DIR", shots.string());
    ReelPlayer player(dir.path(), platform, engine, true);
    EXPECT_EQ(player.play(ReelPlayer::prepare(dir.path(), kPublisherReel)), kReelSkipped);
    EXPECT_EQ(player.play(ReelPlayer::prepare(dir.path(), kIntroReel)), kReelSkipped);
    // Skipped on the first frame, after decoding it and before presenting it.
    EXPECT_TRUE(fs::exists(shots / "vorne_at_skip.png"));
    EXPECT_TRUE(fs::exists(shots / "intro_at_skip.png"));
    EXPECT_FALSE(fs::exists(shots / "vorne_first.png"));
    EXPECT_FALSE(fs::exists(shots / "intro_first.png"));
  }
  // Pictures left from the first half would satisfy the check for vorne_at_skip.png and break the
  // one that intro_at_skip.png is absent.
  fs::remove_all(shots);
  fs::create_directories(shots);
  test::ScopedEnv dir_env("VYR_VIDEO_SHOT_DIR", shots.string());
  ReelPlayer player(dir.path(), platform, engine, true);
  // One Escape skips the first reel, so the intro presents its first frame and leaves no skip
  // picture.
  push_key(SDLK_ESCAPE);
  EXPECT_TRUE(player.play_boot_sequence());
  EXPECT_TRUE(fs::exists(shots / "vorne_at_skip.png"));
  EXPECT_TRUE(fs::exists(shots / "intro_first.png"));
  EXPECT_FALSE(fs::exists(shots / "intro_at_skip.png"));
}

TEST_F(ReelPlayerDummy, MissingDamagedCutAndSilentReels) {
  // 200 bytes of value 7 carry no Smacker signature, so opening fails and the reel counts as not
  // played.
  dir.write("Video/CUT/BAD.SMK", std::vector<std::uint8_t>(200, 7));
  // This reel is silent on purpose. With sound, the cut would already be met while the audio is
  // decoded ahead, and no frame would show. Without it, frames 0 to 3 play, frame 4 fails, and the
  // result is still kReelEnded.
  std::vector<std::uint8_t> cut = short_reel(5, false);
  cut.resize(cut.size() - 10);  // into the last frame
  dir.write("Video/CUT/CUT.SMK", cut);
  std::vector<std::uint8_t> cut_audio = short_reel(5);
  cut_audio.resize(cut_audio.size() - 300);
  dir.write("Video/CUT/CUTSOUND.SMK", cut_audio);
  dir.write("Video/CUT/QUIET.SMK", short_reel(3, false));
  ReelPlayer player(dir.path(), platform, engine, true);
  struct Case {
    const char* path;
    int result;
    const char* line;  // empty: nothing printed
  };
  // The last path is written in lower case but was stored as QUIET.SMK, so the lookup has to
  // ignore case.
  for (const Case c : {Case{"Video/CUT/NONE.SMK", kReelNone, ""},
                       Case{"Video/CUT/BAD.SMK", kReelNone, "[video] decode error: bad (open failed) - skipping reel\n"},
                       Case{"Video/CUT/CUT.SMK", kReelEnded, "[video] decode error: cut (frame 4) - skipping rest of reel\n"},
                       Case{"Video/CUT/CUTSOUND.SMK", kReelNone,
                            "[video] decode error: cutsound (audio predecode) - skipping reel\n"},
                       Case{"video/cut/quiet.smk", kReelEnded, ""}}) {
    int result = -1;
    const std::string out = captured([&] { result = player.play(ReelPlayer::prepare(dir.path(), c.path)); });
    // The output is compared whole, so an extra line fails the case as surely as a missing one.
    EXPECT_EQ(result, c.result) << c.path;
    EXPECT_EQ(out, c.line) << c.path;
  }
  const auto quiet = ReelPlayer::prepare(dir.path(), "Video/CUT/QUIET.SMK");
  EXPECT_TRUE(quiet->ok);
  EXPECT_TRUE(quiet->audio.empty());
  // A reel without a sound track still reports a rate, 22050, beside its empty sample list.
  EXPECT_EQ(quiet->audio.rate, 22050);
  EXPECT_EQ(quiet->key, "quiet");
  const auto loud = ReelPlayer::prepare(dir.path(), kIntroReel);
  EXPECT_EQ(loud->audio.samples.size(), 5u * 160u);
  EXPECT_EQ(loud->audio.rate, 8000);
}

TEST_F(ReelPlayerDummy, MusicPauseIsRestoredAndPlayFileReportsQuit) {
  PcmClip music;
  music.samples.assign(22050, 100);
  ReelPlayer player(dir.path(), platform, engine, true);
  // Both starting states are needed. A player that simply resumed the music after a reel would
  // pass with false and fail with true.
  for (const bool paused_before : {false, true}) {
    engine.play_music(music);
    engine.set_music_paused(paused_before);
    EXPECT_TRUE(player.play_file(kIntroReel));
    EXPECT_EQ(engine.music_paused, paused_before);
    // Paused music is unbound from the mixer, so the binding shows that the stream itself followed
    // the flag.
    EXPECT_EQ(engine.mixer()->is_bound(engine.music_stream), !paused_before);
  }
  int alt_enters = 0;
  player.on_alt_enter = [&] { ++alt_enters; };
  push_key(SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(player.play_file(kIntroReel));
  EXPECT_FALSE(player.quit_requested);
  EXPECT_EQ(alt_enters, 1);
  // Quit does not change the result of play_file, which stays true for a reel that was played.
  // Callers have to read quit_requested, since false means that no reel ran, as for the missing
  // file below.
  push_quit();
  EXPECT_TRUE(player.play_file(kIntroReel));
  EXPECT_TRUE(player.quit_requested);
  EXPECT_FALSE(player.play_file("Video/CUT/NONE.SMK"));

  // With the last constructor argument false, even a reel that exists is not played.
  ReelPlayer off(dir.path(), platform, engine, false);
  EXPECT_FALSE(off.play_file(kIntroReel));
}

TEST_F(ReelPlayerDummy, WithoutAThreadForTheIntroItIsPreparedInTurn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the cap leaves";
#endif
  // The body runs in a forked child, so the address cap does not reach the other tests. Exit code
  // 3 means the cap could not be set, and 1 that the sequence returned false.
  const auto body = [&] {
    ReelPlayer player(dir.path(), platform, engine, true);
    if (!test::cap_address_space(6u << 20)) return 3;  // room for small allocations, not a thread stack
    const bool played = player.play_boot_sequence();
    // Text still in the stdio buffer is pushed out by hand, so that the parent sees it however the
    // child exits.
    std::fflush(stdout);
    return played ? 0 : 1;
  };
  const test::ProcessResult r = test::run_forked(body, dir.path(), {{"VYR_VIDEO_TIMING", "1"}});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // rfind with position 0 can match at the very start alone, so the prefetch message has to be the
  // first thing printed.
  EXPECT_EQ(r.out.rfind("[video] intro prefetch could not start (", 0), 0u) << r.out;
  EXPECT_TRUE(has(r.out, "[video] end vorne: finished naturally")) << r.out;
  EXPECT_TRUE(has(r.out, "[video] end intro: finished naturally")) << r.out;
}

TEST(ReelKey, FileNameBeforeItsFirstDotInLowerCase) {
  // Both slash and backslash end a directory. In Win.Gang.SMK the name stops at the first dot,
  // which gives win and not win.gang.
  EXPECT_EQ(reel_key("Video/CUT/VORNE.SMK"), "vorne");
  EXPECT_EQ(reel_key("Video\\CUT\\Win.Gang.SMK"), "win");
  EXPECT_EQ(reel_key("PLAIN"), "plain");
}

}  // namespace
}  // namespace vyr::game
