/*
 * Feeds AudioMixer known samples and checks what comes out, with no device involved. One test
 * resamples a tone at three speed ratios and measures its length and pitch; the other keeps source
 * and output at one rate, so sums, gains and clipping can be compared sample for sample. Data is
 * queued on a stream with put_data and is used up by mix only while the stream is bound.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"
#include "synth/media/sound_writers.h"

namespace vyr::platform {
namespace {

// Mixes until every bound stream has run dry; the frames produced.
std::vector<std::int16_t> drain(AudioMixer& m, AudioStream* s) {
  std::vector<std::int16_t> out;
  std::vector<std::int16_t> block(1024 * static_cast<std::size_t>(m.out_channels()));
  // The loop watches s alone, and the round limit ends it if the stream never empties.
  for (int round = 0; round < 10000 && m.available_bytes(s) > 0; ++round) {
    m.mix(block.data(), 1024);
    out.insert(out.end(), block.begin(), block.end());
  }
  // Trim the silent tail of the last block.
  std::size_t frames = out.size() / static_cast<std::size_t>(m.out_channels());
  while (frames > 0 && out[(frames - 1) * m.out_channels()] == 0) --frames;
  // The trim looks at the first channel only and also drops a real zero at the tone's end, so
  // callers compare lengths with a tolerance.
  out.resize(frames * static_cast<std::size_t>(m.out_channels()));
  return out;
}

TEST(AudioMixer, ResamplingKeepsLengthAndPitchAndTheRatioScalesBoth) {
  struct Case {
    float ratio;
    double frames;  // output frames expected
    double hz;      // pitch expected
  };
  for (const Case c : {Case{1.0f, 44100, 441}, Case{2.0f, 22050, 882}, Case{0.5f, 88200, 220.5}}) {
    AudioMixer m(44100, 2);
    AudioStream* s = m.create_stream(22050, 1);
    ASSERT_TRUE(m.bind_stream(s));
    const std::vector<std::int16_t> clip = test::tone(441.0, 22050, 1, 22050);
    m.put_data(s, clip.data(), clip.size());
    // Set after the data is queued, so the ratio must act on samples already waiting. At 2 the
    // 22050 source frames last 22050 output frames instead of 44100, and the tone rises from 441
    // to 882 Hz.
    m.set_frequency_ratio(s, c.ratio);
    const std::vector<std::int16_t> out = drain(m, s);
    const double frames = static_cast<double>(out.size()) / 2;
    EXPECT_NEAR(frames, c.frames, c.frames * 0.002) << c.ratio;
    EXPECT_NEAR(test::crossing_hz(out, 2, 0, 44100), c.hz, c.hz * 0.01) << c.ratio;
    // The mono source must reach the right side at the same pitch as the left.
    EXPECT_NEAR(test::crossing_hz(out, 2, 1, 44100), c.hz, c.hz * 0.01) << c.ratio;
    EXPECT_EQ(m.queued_bytes(s), 0);
  }
}

TEST(AudioMixer, SameRateIsExactAndStreamsSumWithGainsAndClip) {
  AudioMixer m(8000, 2);
  AudioStream* mono = m.create_stream(8000, 1);
  AudioStream* stereo = m.create_stream(8000, 2);
  AudioStream* unbound = m.create_stream(8000, 1);
  ASSERT_TRUE(m.bind_stream(mono));
  ASSERT_TRUE(m.bind_stream(stereo));
  EXPECT_FALSE(m.bind_stream(stereo));  // already bound
  const std::vector<std::int16_t> a = {1000, -1000, 30000, -30000, 7};
  const std::vector<std::int16_t> b = {10, 20, 30, 40, 5000, -5000, -32768, 32767};
  const std::vector<std::int16_t> c = {1234, 1234, 1234};
  m.put_data(mono, a.data(), a.size());
  m.put_data(stereo, b.data(), b.size());
  m.put_data(unbound, c.data(), c.size());
  m.set_gain(mono, 0.5f);
  std::vector<std::int16_t> out(12);
  // Six frames are more than either stream holds, five and four, so the rest must come out as
  // zeros. In the fourth frame -15000 - 32768 clips to -32768 on the left, while 32767 - 15000 =
  // 17767 fits; in the fifth 7 x 0.5 rounds to 4.
  m.mix(out.data(), 6);
  // mono x 0.5 on both sides plus the stereo stream; a sum past the range
  // clips, never wraps; the unbound stream is not heard.
  EXPECT_EQ(out, (std::vector<std::int16_t>{510, 520, -470, -460, 20000, 10000, -32768, 17767, 4, 4, 0, 0}));
  EXPECT_EQ(m.queued_bytes(mono), 0);
  // Three samples of two bytes, untouched by the mix.
  EXPECT_EQ(m.queued_bytes(unbound), 6);

  AudioStream* loud = m.create_stream(8000, 1);
  m.bind_stream(loud);
  const std::vector<std::int16_t> l = {30000, -30000};
  m.put_data(mono, l.data(), l.size());
  m.set_gain(mono, 1.0f);
  m.put_data(loud, l.data(), l.size());
  m.mix(out.data(), 2);
  // 30000 + 30000 goes past the range; index 2 is the left side of the second frame, where the sum
  // is negative.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[2], -32768);

  // Clearing and unbinding silence a stream; a destroyed one is gone.
  m.put_data(loud, l.data(), l.size());
  m.clear(loud);
  m.unbind_stream(stereo);
  m.put_data(stereo, b.data(), b.size());
  // The mono stream ran dry in the mix before, the loud one was cleared and the stereo one is
  // unbound, so nothing is left to hear.
  m.mix(out.data(), 2);
  EXPECT_EQ(out[0], 0);
  // Unbinding stops the playing but keeps what is queued.
  EXPECT_GT(m.queued_bytes(stereo), 0);
  const std::size_t before = m.stream_count();
  m.destroy_stream(loud);
  EXPECT_EQ(m.stream_count(), before - 1);
}

}  // namespace
}  // namespace vyr::platform
