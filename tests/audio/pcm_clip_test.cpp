/*
 * Checks the WAV and MP3 loaders on files built in memory or by the lame tool. The WAV cases start
 * from a well-formed mono file, change one thing each and state the samples expected, or none if
 * the file must be refused. A refused or missing file gives an empty clip with the default 22050
 * Hz and one channel, never a half-filled one. MP3 sound is judged by rate, length and pitch, as
 * lossy coding does not keep the samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/pcm_clip.h"
#include "synth/media/sound_writers.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

using test::SoundBytes;
using test::WavSpec;

WavSpec mono16(std::vector<std::int16_t> samples, std::uint32_t rate = 22050) {
  WavSpec w;
  w.rate = rate;
  w.data = test::pcm16_bytes(samples);
  return w;
}

TEST(LoadWav, FormsAndRefusals) {
  struct Case {
    std::string name;
    SoundBytes bytes;
    std::vector<std::int16_t> samples;  // empty: refused
    int rate = 22050;
    int channels = 1;
  };
  std::vector<Case> cases;
  cases.push_back({"16-bit mono", mono16({1, -2, 32767}).bytes(), {1, -2, 32767}});
  {
    WavSpec w;
    w.bits = 8;
    // 8-bit WAV samples are unsigned around 128, so each becomes (v - 128) x 256: 255 gives 127 x
    // 256 = 32512.
    w.data = {0, 128, 255};
    cases.push_back({"8-bit widens", w.bytes(), {-32768, 0, 32512}});
  }
  {
    // Interleaved samples: two frames, left 10 and -30, right 20 and -40.
    WavSpec w = mono16({10, 20, -30, -40}, 44100);
    w.channels = 2;
    cases.push_back({"16-bit stereo 44100", w.bytes(), {10, 20, -30, -40}, 44100, 2});
  }
  // The first rate is too low to be accepted, the second is high but still allowed.
  cases.push_back({"3999 Hz", mono16({5}, 3999).bytes(), {}});
  cases.push_back({"192000 Hz", mono16({5}, 192000).bytes(), {5}, 192000});
  {
    WavSpec w = mono16({5, 6});
    w.channels = 3;
    cases.push_back({"three channels", w.bytes(), {}});
  }
  {
    WavSpec w = mono16({7, 8});
    // Data that comes before its format cannot be read, so the loader must pass over it and use
    // the later chunk.
    w.data_before_fmt = true;
    cases.push_back({"data before fmt, a later data chunk", w.bytes(), {7, 8}});
    SoundBytes only_first = w.bytes();
    // RIFF header 12, data header 8, two samples 4, fmt header 8 and its body 16: 48 bytes, with
    // no data left after the format.
    only_first.resize(12 + 8 + 4 + 8 + 16);  // the early data and the fmt chunk only
    cases.push_back({"data before fmt only", only_first, {}});
  }
  {
    WavSpec w = mono16({9});
    // If the pad byte were not skipped, the next chunk header would be read one byte off and the
    // data never found.
    w.extra = {{"LIST", {1, 2, 3}}};  // odd size: a pad byte follows
    cases.push_back({"odd chunk and its pad byte", w.bytes(), {9}});
  }
  {
    WavSpec w = mono16({1, 2});
    w.data.push_back(0x55);  // odd trailing byte
    cases.push_back({"odd data byte dropped", w.bytes(), {1, 2}});
  }
  {
    WavSpec w = mono16({}, 44100);
    // A single byte makes no 16-bit sample, so the clip is empty and the 44100 from the header
    // must not show in it.
    w.data = {0x55};
    cases.push_back({"no whole sample keeps the defaults", w.bytes(), {}});
  }
  {
    WavSpec w = mono16({1, 2});
    // The size claims far more than the file holds, and adding it to an offset in 32 bits would
    // wrap; the file is refused, not cut to fit.
    w.data_size = 0xFFFFFFFFu;
    cases.push_back({"data size 0xFFFFFFFF", w.bytes(), {}});
  }
  {
    WavSpec w = mono16({1, 2});
    // The PCM format fields take 16 bytes.
    w.fmt_size = 14;
    cases.push_back({"short fmt", w.bytes(), {}});
  }
  {
    WavSpec w = mono16({1, 2});
    w.tag = 3;
    cases.push_back({"float data", w.bytes(), {}});
    // The tag goes back to PCM so that only the bit depth is left to refuse.
    w.tag = 1;
    w.bits = 24;
    cases.push_back({"24-bit data", w.bytes(), {}});
  }
  {
    SoundBytes b = mono16({1, 2}).bytes();
    // One byte less than the 12 + 8 + 16 + 8 = 44 that come before the first sample.
    b.resize(43);
    cases.push_back({"43 bytes", b, {}});
    b = mono16({1, 2}).bytes();
    // Byte 8 is the first letter of the WAVE mark.
    b[8] = 'X';
    cases.push_back({"not WAVE", b, {}});
  }
  for (const Case& c : cases) {
    const PcmClip clip = load_wav_bytes(c.bytes);
    EXPECT_EQ(clip.samples, c.samples) << c.name;
    // A refused case is held to the defaults, whatever rate it names.
    EXPECT_EQ(clip.rate, c.samples.empty() ? 22050 : c.rate) << c.name;
    EXPECT_EQ(clip.channels, c.samples.empty() ? 1 : c.channels) << c.name;
  }
  test::TempDir dir;
  EXPECT_EQ(load_wav(dir.write("a.wav", mono16({3, 4}).bytes()).string()).samples, (std::vector<std::int16_t>{3, 4}));
  EXPECT_TRUE(load_wav((dir.path() / "none.wav").string()).empty());
}

TEST(LoadMp3, LameTonesKeepRateChannelsLengthAndPitch) {
  if (!test::lame_available()) GTEST_SKIP() << "lame is not installed";
  test::TempDir dir;
  struct Case {
    int rate, channels;
    double hz;
    int frame_samples;  // one MP3 frame
  };
  for (const Case c : {Case{22050, 1, 441.0, 576}, Case{44100, 2, 882.0, 1152}}) {
    const auto path = dir.path() / ("tone" + std::to_string(c.rate) + ".mp3");
    ASSERT_TRUE(test::lame_tone_mp3(path, c.hz, c.rate, c.channels, 1.0));
    const PcmClip clip = load_mp3(path.string());
    EXPECT_EQ(clip.rate, c.rate);
    EXPECT_EQ(clip.channels, c.channels);
    // One second of tone has as many frames as the rate; the encoder works in whole MP3 frames, so
    // the length may be off by one of them.
    EXPECT_NEAR(static_cast<double>(clip.frames()), c.rate, c.frame_samples) << c.rate;
    for (int ch = 0; ch < c.channels; ++ch)
      EXPECT_NEAR(test::crossing_hz(clip.samples, c.channels, ch, c.rate), c.hz, c.hz * 0.01) << c.rate;

    // Half the file decodes to about half the sound; an empty file to nothing.
    std::vector<std::uint8_t> bytes = test::read_file_bytes(path);
    // The cut can fall inside an MP3 frame, hence the wide bounds of a quarter to three quarters.
    bytes.resize(bytes.size() / 2);
    const PcmClip half = load_mp3_bytes(bytes);
    EXPECT_GT(half.frames(), clip.frames() / 4);
    EXPECT_LT(half.frames(), clip.frames() * 3 / 4);
  }
  const PcmClip missing = load_mp3((dir.path() / "none.mp3").string());
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(missing.rate, 22050);
  EXPECT_EQ(missing.channels, 1);
  EXPECT_TRUE(load_mp3(dir.write("empty.mp3", std::vector<std::uint8_t>{}).string()).empty());
  // Zero bytes hold no MP3 frame header, so nothing decodes.
  EXPECT_TRUE(load_mp3_bytes(std::vector<std::uint8_t>(5000, 0)).empty());
}

TEST(LoadMp3, OwnSilentFramesDecodeToSilence) {
  const PcmClip clip = load_mp3_bytes(test::silent_mp3(10));
  EXPECT_EQ(clip.rate, 44100);
  EXPECT_EQ(clip.channels, 1);
  // Ten frames of 1152 samples, give or take one. This check also keeps the next one meaningful,
  // since all_of is true for an empty clip.
  EXPECT_NEAR(static_cast<double>(clip.frames()), 11520, 1152);
  EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace vyr::game
