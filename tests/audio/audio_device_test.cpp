// The engine on real SDL drivers, each in a fresh process: SDL keeps its
// audio driver choice for the life of a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio/audio_engine.h"
#include "synth/media/sound_writers.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

// Runs in the child process and reports through its exit code: 0 only if the engine stayed closed
// and play gave no handle.
int open_and_report() {
  AudioEngine e;
  e.open();
  PcmClip c;
  // The clip has samples, so the -1 cannot be put down to an empty sound.
  c.samples.assign(100, 1000);
  return (!e.opened && e.play(c, 1.0f, 0) == -1) ? 0 : 1;
}

TEST(AudioDevice, FailedStartsPrintTheirLineAndStaySilent) {
  test::TempDir dir;
  struct Case {
    test::EnvChanges env;
    const char* line;
  };
  // The two cases fail at different steps: an unknown driver stops SDL's audio init, while the
  // disk driver starts but cannot create its file in a folder that does not exist.
  const std::vector<Case> cases = {
      {{{"SDL_AUDIODRIVER", "nosuch"}}, "[audio] SDL audio init failed: "},
      {{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", (dir.path() / "missing" / "out.raw").string()}},
       "[audio] open device failed: "},
  };
  for (const Case& c : cases) {
    const test::ProcessResult r = test::run_forked(open_and_report, dir.path(), c.env);
    EXPECT_EQ(r.exit_code, 0) << c.line;
    // Only the start of the output is compared, as SDL's own error text follows the prefix.
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(AudioDevice, DiskDriverHearsAPannedToneOverTheMusic) {
  test::TempDir dir;
  const auto out = dir.path() / "out.raw";
  // The exit code tells which step failed in the child: 2 for opening the device, 3 for starting
  // the tone.
  const auto body = [] {
    AudioEngine e;
    e.open();
    if (!e.opened) return 2;
    e.set_sfx_volume(0.5f);
    e.set_music_volume(0.5f);
    PcmClip tone;
    tone.samples = test::tone(441.0, 22050, 1, 22050, 8000.0);
    PcmClip dc;
    dc.rate = 44100;
    // A constant level instead of a melody: it shifts the tone's peaks by a fixed amount. At one
    // second long it outlasts the sleep below.
    dc.samples.assign(44100, 1000);
    e.play_music(dc);
    if (e.play_panned(tone, 0.25f, 1.0f) < 0) return 3;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    e.close();
    return 0;
  };
  const test::ProcessResult r =
      test::run_forked(body, dir.path(), {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", out.string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::uint8_t> raw = test::read_file_bytes(out);
  // Half of what the 500 ms sleep could produce at 44100 Hz, which leaves room for a slow start.
  ASSERT_GT(raw.size(), 44100u);  // a quarter of a second of 16-bit stereo
  int lo[2] = {0, 0}, hi[2] = {0, 0};
  for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
    for (int c = 0; c < 2; ++c) {
      // Each frame is four bytes, left then right, low byte first; the loop bound leaves out an
      // incomplete last frame.
      const auto s = static_cast<std::int16_t>(raw[i + 2 * c] | raw[i + 2 * c + 1] << 8);
      lo[c] = std::min<int>(lo[c], s);
      hi[c] = std::max<int>(hi[c], s);
    }
  // Music 1000 x 0.5 on both sides; the tone 8000 x 0.5 x 0.25 left, x 1 right.
  EXPECT_NEAR(hi[0], 500 + 1000, 40);
  EXPECT_NEAR(lo[0], 500 - 1000, 40);
  EXPECT_NEAR(hi[1], 500 + 4000, 80);
  EXPECT_NEAR(lo[1], 500 - 4000, 80);
}

}  // namespace
}  // namespace vyr::game
