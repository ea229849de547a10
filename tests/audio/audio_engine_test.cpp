/*
 * Drives AudioEngine without a sound device and compares the exact samples it mixes. Each table
 * case gets a fresh offline engine with both volumes at 0.5, runs its steps, and then has one more
 * frame mixed and compared with the pair it expects. Clips hold a constant level, so a mixed frame
 * is a plain sum that shows which sounds are playing and at what gain. A separate test covers an
 * engine before opening and after closing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/audio_engine.h"

namespace vyr::game {
namespace {

// Clips and engine share this rate, so nothing is resampled and the expected values are exact.
constexpr int kRate = 8000;

PcmClip constant(std::int16_t v, int frames, int channels = 1, int rate = kRate) {
  PcmClip c;
  c.rate = rate;
  c.channels = channels;
  c.samples.assign(static_cast<std::size_t>(frames) * channels, v);
  return c;
}

// Advances playback by the given frames; the buffer holds two samples a frame because the engines
// here are opened with two channels.
std::vector<std::int16_t> mixed(AudioEngine& e, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  e.mix(out.data(), frames);
  return out;
}

// Left and right of the next mixed frame.
std::pair<int, int> next_frame(AudioEngine& e) {
  // This uses up a frame of every playing sound, so short clips must be long enough for each check
  // plus the final one.
  const auto f = mixed(e, 1);
  return {f[0], f[1]};
}

TEST(AudioEngine, OneShotsVoicesAndStreamsOnTheOfflineMixer) {
  struct Case {
    std::string name;
    std::function<void(AudioEngine&)> act;  // sets up and checks results
    std::pair<int, int> heard;              // the next frame mixed after act
  };
  const std::vector<Case> cases = {
      {"ninth one-shot replaces slot 0 and the old handle no longer stops it",
       [](AudioEngine& e) {
         std::vector<int> handles;
         // Each slot gets its own level, so the final sum shows exactly which slots still sound.
         for (int i = 0; i < 8; ++i) handles.push_back(e.play(constant(static_cast<std::int16_t>(100 * (i + 1)), 100), 1.0f, 0));
         // A handle is the slot in the low byte with the slot's generation above it, starting at
         // 1: slot 3 gives 3 + 256 = 259.
         for (int i = 0; i < 8; ++i) EXPECT_EQ(handles[i], i | 1 << 8);
         const int ninth = e.play(constant(2000, 100), 1.0f, 0);
         EXPECT_EQ(ninth, 0 | 2 << 8);
         // This handle carries generation 1 while slot 0 is now at 2. Matching on the slot alone
         // would cut the new sound at 2000.
         e.stop(handles[0]);
       },
       {(200 + 300 + 400 + 500 + 600 + 700 + 800 + 2000) / 2, (200 + 300 + 400 + 500 + 600 + 700 + 800 + 2000) / 2}},
      {"generation wraps to 1, never 0",
       [](AudioEngine& e) {
         // The largest generation that fits in the 24 bits above the slot byte; the next one must
         // be 1, which gives handle 256.
         e.slot_generation[0] = 0xFFFFFF;
         EXPECT_EQ(e.play(constant(400, 10), 1.0f, 0), 1 << 8);
       },
       {200, 200}},
      {"stop ignores -1 and slot bytes 8..255, then stops its own sound",
       [](AudioEngine& e) {
         const int h = e.play(constant(400, 10), 1.0f, 0);
         const int other = e.play(constant(600, 10), 1.0f, 2);
         e.stop(-1);
         // These keep the right generation but name slots 8 and 255, past the eight that exist, so
         // both sounds go on: (400 + 600) x 0.5 = 500.
         e.stop(h + 8);
         e.stop((h & ~0xFF) | 0xFF);
         EXPECT_EQ(next_frame(e), std::make_pair(500, 500));
         e.stop(h);
         e.stop_category(2);
         (void)other;
       },
       {0, 0}},
      {"panned mono with gains 1 and 0 plays left only; both at 0 plays nothing",
       [](AudioEngine& e) {
         EXPECT_EQ(e.play_panned(constant(1000, 10), 0.0f, -1.0f), -1);
         // A gain of 1.5 is clamped to 1: 1000 x 0.5 = 500, not 750.
         EXPECT_GE(e.play_panned(constant(1000, 10), 1.5f, 0.0f), 0);
       },
       {500, 0}},
      {"a stereo voice is refused and a voice below 7 Hz is never fed",
       [](AudioEngine& e) {
         EXPECT_EQ(e.start_voice(constant(1000, 10, 2), 1.0f, 1.0f), -1);
         // At 6 Hz the voice still takes slot 0, but pumping must leave its stream empty.
         const int v = e.start_voice(constant(1000, 10, 1, 6), 1.0f, 1.0f);
         ASSERT_EQ(v, 0);
         e.pump_voices();
         EXPECT_EQ(e.mixer()->queued_bytes(e.voices[0].stream), 0);
       },
       {0, 0}},
      {"voice ratio clamps to 0.5..2 and gains apply per chunk",
       [](AudioEngine& e) {
         const int v = e.start_voice(constant(1000, 50), 1.0f, 0.5f);
         // The ratio 5 is cut to 2 and 0.1 is raised to 0.5. The level is constant, so the speed
         // does not change the samples heard.
         e.set_voice(v, 1.0f, 0.5f, 5.0f);
         EXPECT_FLOAT_EQ(e.mixer()->frequency_ratio(e.voices[v].stream), 2.0f);
         e.set_voice(v, 1.0f, 0.5f, 0.1f);
         EXPECT_FLOAT_EQ(e.mixer()->frequency_ratio(e.voices[v].stream), 0.5f);
         // Neither 9 nor -1 names a voice started here; both calls must leave voice v sounding at
         // 500 and 250.
         e.set_voice(9, 1.0f, 1.0f, 1.0f);
         e.stop_voice(-1);
       },
       {500, 250}},
      {"sound off silences effects, bark, speech and reel audio but not music",
       [](AudioEngine& e) {
         e.sound_enabled = false;
         EXPECT_EQ(e.play(constant(1000, 10), 1.0f, 0), -1);
         EXPECT_EQ(e.start_voice(constant(1000, 10), 1.0f, 1.0f), -1);
         e.play_bark(constant(1000, 10));
         e.play_speech(constant(1000, 10));
         e.play_reel_audio(constant(1000, 10));
         EXPECT_FALSE(e.speech_playing());
         e.play_music(constant(1000, 10));
         // Only the music is left in the mix: 1000 x 0.5 = 500.
         EXPECT_TRUE(e.music_playing());
       },
       {500, 500}},
      {"empty music keeps the music; an empty bark stops the bark",
       [](AudioEngine& e) {
         e.play_music(constant(1000, 10));
         // An empty clip is no request to stop here, unlike for the bark below, where it drops the
         // stream.
         e.play_music(PcmClip{});
         e.play_bark(constant(3000, 10));
         e.play_bark(PcmClip{});
         EXPECT_EQ(e.bark_stream, nullptr);
       },
       {500, 500}},
      {"muted and paused music: gain 0, then unbound until resumed where it stopped",
       [](AudioEngine& e) {
         // Three frames are just enough: one passes while muted, one is heard after resuming, one
         // is left for the final check. If the pause used up a frame, that last check would hear
         // silence.
         e.play_music(constant(1000, 3));
         e.set_music_muted(true);
         EXPECT_EQ(next_frame(e), std::make_pair(0, 0));
         e.set_music_muted(false);
         e.set_music_paused(true);
         EXPECT_EQ(next_frame(e), std::make_pair(0, 0));
         EXPECT_TRUE(e.music_playing());
         e.set_music_paused(false);
         EXPECT_EQ(next_frame(e), std::make_pair(500, 500));
         // The volume is clamped to 1 and reaches the music already playing, so the last frame is
         // the full 1000.
         e.set_music_volume(7.0f);
         EXPECT_FLOAT_EQ(e.music_volume, 1.0f);
       },
       {1000, 1000}},
      {"a new effects volume leaves one-shots as they are and reaches voices at their next chunk",
       [](AudioEngine& e) {
         // A full second, so the one-shot is still sounding after the voice's queue has been
         // played out.
         e.play(constant(1000, 8000), 1.0f, 0);
         const int v = e.start_voice(constant(2000, 100), 1.0f, 1.0f);
         EXPECT_EQ(next_frame(e), std::make_pair(500 + 1000, 500 + 1000));
         e.set_sfx_volume(0.25f);
         // Play out what the voice had queued (a third of a second and more),
         // then feed it again.
         const std::int64_t queued_frames = e.mixer()->queued_bytes(e.voices[v].stream) / 4;
         mixed(e, static_cast<int>(queued_frames));
         // The new chunk takes the new volume, 2000 x 0.25 = 500, while the one-shot keeps 1000 x
         // 0.5 = 500.
         e.pump_voices();
       },
       {500 + 500, 500 + 500}},
  };
  for (const Case& c : cases) {
    AudioEngine e;
    e.open_offline(kRate, 2);
    e.set_sfx_volume(0.5f);
    e.set_music_volume(0.5f);
    c.act(e);
    EXPECT_EQ(next_frame(e), c.heard) << c.name;
  }
}

TEST(AudioEngine, ClosedEngineDoesNothing) {
  AudioEngine e;
  EXPECT_EQ(e.play(constant(1000, 10), 1.0f, 0), -1);
  EXPECT_EQ(e.play_panned(constant(1000, 10), 1.0f, 1.0f), -1);
  EXPECT_EQ(e.start_voice(constant(1000, 10), 1.0f, 1.0f), -1);
  e.play_music(constant(1000, 10));
  EXPECT_FALSE(e.music_playing());
  // The same engine can be opened after calls made while it was closed; the music refused above
  // has to be given again.
  e.open_offline(kRate, 2);
  e.play_music(constant(1000, 10));
  e.close();
  EXPECT_FALSE(e.music_playing());
  EXPECT_EQ(e.music_stream, nullptr);
}

}  // namespace
}  // namespace vyr::game
