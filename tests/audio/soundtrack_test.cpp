/*
 * Drives a Soundtrack against an offline audio engine and checks which track it picks, what it
 * prints and what it stores. The playback cases go through Player, which fills the bank with short
 * clips and marks it done by hand, so no decoding is needed; step() then stands for one frame and
 * returns the line printed. The settings cases use real ini files in a temporary directory. The
 * last three cases exercise the decoder itself: run to completion, cancelled, and in a process too
 * short of address space to start a thread.
 */
#include <gtest/gtest.h>


#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/settings.h"
#include "audio/audio_engine.h"
#include "audio/soundtrack.h"
#include "synth/install/synth_install.h"
#include "tests/support/address_cap.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

// 80 samples at 8000 Hz last 10 ms at most, well under the 200 frames that step() mixes, so one
// drained step always reaches the end of the clip.
PcmClip short_clip() {
  PcmClip c;
  c.rate = 8000;
  c.samples.assign(80, 1000);
  return c;
}

// File number f sits in slot f - 1 and is announced as CD track f + 1: 1.mp3 is slot 0 and track
// 2. Files left out of the list keep an empty slot.
struct Player {
  AudioEngine engine;
  Soundtrack st;
  Player(std::initializer_list<int> files = {1, 2, 3, 4, 5, 6, 7}) {
    engine.open_offline(8000, 2);
    for (int f : files) st.bank->slots[static_cast<std::size_t>(f - 1)] = short_clip();
    st.bank->done = true;
  }
  // One frame of the soundtrack, then the music plays out dry.
  std::string step(std::uint8_t mode = 0, bool drain = true) {
    testing::internal::CaptureStdout();
    st.next_track(engine, mode);
    const std::string out = testing::internal::GetCapturedStdout();
    // Mixing past the end of the clip makes the engine report that the music has stopped, so the
    // next step has to choose again. Without it the clip is still playing on the next call.
    if (drain) {
      std::vector<std::int16_t> buf(2 * 200);
      engine.mix(buf.data(), 200);
    }
    return out;
  }
};

// With 1.mp3 alone in the bank, tracks 3, 4 and 5 have empty slots. Each still uses up one frame
// and becomes the current track, but prints nothing; after 5 the count wraps to 2.
TEST(Soundtrack, ContinuousPlaySkipsSilentTracksOnePerFrame) {
  Player p({1});
  std::vector<int> tracks;
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(p.step());
    tracks.push_back(p.st.current_track);
  }
  EXPECT_EQ(tracks, (std::vector<int>{2, 3, 4, 5, 2}));
  EXPECT_EQ(lines, (std::vector<std::string>{"[music] CD track 2 (1.mp3)\n", "", "", "", "[music] CD track 2 (1.mp3)\n"}));
}

// A refused frame must not advance the track either: after two of them the first one to play is
// still track 2.
TEST(Soundtrack, NothingBeforeTheBankIsDoneOrWhileMusicIsPaused) {
  Player p;
  p.st.bank->done = false;
  EXPECT_EQ(p.step(), "");
  p.st.bank->done = true;
  p.engine.set_music_paused(true);
  EXPECT_EQ(p.step(), "");
  p.engine.set_music_paused(false);
  EXPECT_EQ(p.step(), "[music] CD track 2 (1.mp3)\n");
}

TEST(Soundtrack, RandomPlayNeverRepeatsAndStaysOnTracksTwoToFive) {
  Player p;
  p.st.random_play = true;
  for (int i = 0; i < 300; ++i) {
    const int before = p.st.current_track;
    // The previous clip was not drained and is still playing, so this request, not the end of the
    // music, is what forces a new choice in every round.
    p.st.change_requested = true;
    p.step(0, false);
    EXPECT_NE(p.st.current_track, before);
    EXPECT_GE(p.st.current_track, 2);
    EXPECT_LE(p.st.current_track, 5);
  }
}

TEST(Soundtrack, AmbientTracksAlternateAndAModeSwitchChangesAtOnce) {
  Player p;
  p.st.game_ambient = true;
  std::vector<int> tracks;
  for (int i = 0; i < 4; ++i) {
    p.step(0);
    tracks.push_back(p.st.current_track);
  }
  EXPECT_EQ(tracks, (std::vector<int>{6, 7, 6, 7}));
  p.step(0, false);  // track 6, left playing
  ASSERT_TRUE(p.engine.music_playing());
  EXPECT_EQ(p.step(0, false), "");  // playing, same mode
  // Game ambience covers mode 0 here, so the switch to mode 1 interrupts track 6 and returns to
  // the ordinary tracks, starting at 2.
  EXPECT_EQ(p.step(1, false), "[music] CD track 2 (1.mp3)\n");
}

TEST(Soundtrack, WithoutContinuousPlayATrackThatEndsIsTheLast) {
  Player p;
  p.st.cont_play = false;
  EXPECT_EQ(p.step(), "[music] CD track 2 (1.mp3)\n");
  EXPECT_FALSE(p.engine.music_playing());
  // Two silent frames in a row show that the stop lasts. The explicit request below then moves on
  // to track 3 instead of replaying 2.
  EXPECT_EQ(p.step(), "");
  EXPECT_EQ(p.step(), "");
  p.st.change_requested = true;
  EXPECT_EQ(p.step(), "[music] CD track 3 (2.mp3)\n");
}

TEST(Soundtrack, SettingsFallBackToThePreviousKeyAndDefaultsAreWritten) {
  test::TempDir dir;
  {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Settings reads it.
    std::ofstream(dir.path() / "settings.ini") << "# a\n# b\nRandomPlay=1\nRepeatPlay=0\nGameAmbient=x\n";
    Settings s(dir.path() / "settings.ini");
    Soundtrack st;
    st.load_settings(s);
    EXPECT_TRUE(st.random_play);
    EXPECT_TRUE(st.cont_play);      // missing: RandomPlay's value
    EXPECT_FALSE(st.game_ambient);  // not a number: RepeatPlay's value
    // The 0 from RepeatPlay is handed down through the missing keys after it until it reaches the
    // track number.
    EXPECT_EQ(st.current_track, 0);
  }
  Settings fresh(dir.path() / "fresh.ini");
  Soundtrack st;
  st.load_settings(fresh);
  // Reading back with -1 as the fallback tells a default that was really written from a key that
  // is still absent.
  for (std::size_t i = 0; i < Soundtrack::kKeys.size(); ++i)
    EXPECT_EQ(fresh.get_int(Soundtrack::kKeys[i], -1), Soundtrack::kDefaults[i]) << Soundtrack::kKeys[i];
  EXPECT_TRUE(st.cont_play);
  EXPECT_EQ(st.current_track, 2);
  EXPECT_EQ(st.repeat_track, 0);
}

// The panel is both input and output: save_settings reads the player's choices from it, then
// rewrites the mode bytes and track buttons for display.
TEST(Soundtrack, SaveSettingsAppliesThePanelAndWritesItBack) {
  struct Case {
    std::string name;
    CdPanel in;
    std::int32_t current_before;
    bool interface_before;
    bool repeat_before;
    CdPanel shown;
    // Values in kKeys order, which differs from the panel's: the two ambient flags come before the
    // track.
    std::array<std::int32_t, 7> stored;
    bool change;
    std::int32_t current_after;
    std::int32_t repeat_track_after;
  };
  // Under continuous play a newly chosen track is stored as one less, because next_track advances
  // before it plays: choosing 4 leaves 3. Repeat play keeps the number itself, so choosing 5
  // leaves 5. Choosing the track that is already current requests no change, unless an ambient
  // setting differs. Button i lights for track i + 2, so track 7 lights none.
  const std::vector<Case> cases = {
      {"continuous play, track 4 chosen", {0, 1, 0, 4, 0, 0, {}}, 2, false, false,
       {0, 1, 0, 4, 0, 0, {0, 0, 1, 0}}, {0, 1, 0, 0, 0, 4, 2}, true, 3, 4},
      {"no mode chosen switches continuous play on", {0, 0, 0, 2, 0, 0, {}}, 2, false, false,
       {0, 1, 0, 2, 0, 0, {1, 0, 0, 0}}, {0, 1, 0, 0, 0, 2, 2}, false, 2, 2},
      {"repeat play takes the new track as the one to repeat", {0, 0, 1, 5, 0, 0, {}}, 3, false, false,
       {0, 0, 1, 5, 0, 0, {0, 0, 0, 1}}, {0, 0, 1, 0, 0, 5, 2}, true, 5, 5},
      {"both ambients show 2 in the mode bytes", {1, 0, 0, 7, 1, 1, {}}, 7, false, false,
       {2, 2, 2, 7, 1, 1, {0, 0, 0, 0}}, {1, 0, 0, 1, 1, 7, 2}, true, 7, 2},
      {"interface ambient switched off changes the music", {0, 1, 0, 3, 0, 0, {}}, 3, true, false,
       {0, 1, 0, 3, 0, 0, {0, 1, 0, 0}}, {0, 1, 0, 0, 0, 3, 2}, true, 3, 3},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    Settings s(dir.path() / "settings.ini");
    Soundtrack st;
    // The old state has to be in place first, since the change flag comes from comparing it with
    // the panel.
    st.current_track = c.current_before;
    st.interface_ambient = c.interface_before;
    st.repeat_play = c.repeat_before;
    CdPanel panel = c.in;
    st.save_settings(panel, s);
    EXPECT_EQ(panel.random, c.shown.random) << c.name;
    EXPECT_EQ(panel.continuous, c.shown.continuous) << c.name;
    EXPECT_EQ(panel.repeat, c.shown.repeat) << c.name;
    EXPECT_EQ(panel.game_ambient, c.shown.game_ambient) << c.name;
    EXPECT_EQ(panel.interface_ambient, c.shown.interface_ambient) << c.name;
    EXPECT_EQ(panel.track_buttons, c.shown.track_buttons) << c.name;
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_EQ(s.get_int(Soundtrack::kKeys[i], -1), c.stored[i]) << c.name << " " << Soundtrack::kKeys[i];
    EXPECT_EQ(st.change_requested, c.change) << c.name;
    EXPECT_EQ(st.current_track, c.current_after) << c.name;
    EXPECT_EQ(st.repeat_track, c.repeat_track_after) << c.name;
  }
  // The chosen track then plays next under continuous play.
  Player p;
  CdPanel panel{0, 1, 0, 4, 0, 0, {}};
  test::TempDir dir;
  Settings s(dir.path() / "settings.ini");
  p.st.save_settings(panel, s);
  EXPECT_EQ(p.step(), "[music] CD track 4 (3.mp3)\n");
}

TEST(Soundtrack, DecodesTheInstallsSevenFilesInTheBackground) {
  test::TempDir dir;
  test::write_synth_install(dir.path());
  AudioEngine engine;
  engine.open_offline(44100, 2);
  Soundtrack st;
  Settings s(dir.path() / "settings.ini");
  testing::internal::CaptureStdout();
  st.start_decode(dir.path(), true);
  st.load_settings(s);
  // Polls for up to 500 times 10 ms, about five seconds, so a stuck decoder fails the test instead
  // of hanging it.
  for (int i = 0; i < 500 && !st.bank->done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(st.bank->done);
  // Overrides the track that load_settings chose, so that the next one is known to be 3.
  st.current_track = 2;
  st.next_track(engine, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[music] decoding 7 soundtrack file(s) in background\n[music] CD track 3 (2.mp3)\n");
  for (const PcmClip& clip : st.bank->slots) EXPECT_FALSE(clip.empty());
  // Reads the file itself rather than asking Settings, which shows that the keys reached the disk.
  std::ifstream ini(dir.path() / "settings.ini");
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  for (const char* key : Soundtrack::kKeys) EXPECT_NE(text.find(std::string(key) + "="), std::string::npos) << key;
  st.join();
  EXPECT_FALSE(st.decoder.joinable());
}

TEST(Soundtrack, DisabledMissingAndCancelledDecoding) {
  test::TempDir dir;
  Soundtrack st;
  testing::internal::CaptureStdout();
  // Switched off, the call prints nothing; the single line expected below comes from the second
  // call, which finds an empty directory.
  st.start_decode(dir.path(), false);
  st.start_decode(dir.path(), true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[music] no Music\\*.mp3 found - soundtrack disabled\n");
  EXPECT_FALSE(st.decoder.joinable());

  // A cancelled decoder stops before its next file and never reports done.
  auto bank = std::make_shared<Soundtrack::Bank>();
  // Calling the decoder directly on this thread with the flag already raised makes the outcome
  // independent of timing.
  bank->cancel = true;
  decode_soundtrack(bank, {{0, (dir.path() / "1.mp3").string()}});
  EXPECT_FALSE(bank->done);

  // Joining mid-decode returns once the file in hand is finished.
  test::write_synth_install(dir.path());
  Soundtrack busy;
  testing::internal::CaptureStdout();
  busy.start_decode(dir.path(), true);
  busy.join();
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(busy.decoder.joinable());
  // Nothing here set the flag, so join() raised it before waiting.
  EXPECT_TRUE(busy.bank->cancel);
}

TEST(Soundtrack, ADecoderThatCannotStartLeavesTheRunWithoutMusic) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#endif
  test::TempDir dir;
  test::write_synth_install(dir.path());
  // Runs in a forked child so that the cap cannot starve the tests that follow. The exit code
  // carries the result: 3 if the cap could not be set, 1 if a thread started after all, 0 as
  // expected.
  const auto body = [&] {
    Soundtrack st;
    if (!test::cap_address_space(4u << 20)) return 3;  // room for small allocations, not a thread stack
    st.start_decode(dir.path(), true);
    // Output sent to a file or pipe is buffered, and a child that leaves without the normal exit
    // path would lose it.
    std::fflush(stdout);
    return st.decoder.joinable() ? 1 : 0;
  };
  const test::ProcessResult r = test::run_forked(body, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // A result of 0 from rfind with position 0 means the output starts with this text. The reason
  // inside the brackets comes from the system, so it is not compared.
  EXPECT_EQ(r.out.rfind("[music] decoder thread failed to start (", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(") - soundtrack disabled\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("decoding"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vyr::game
