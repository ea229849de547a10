/*
 * Builds the street's sound bank and loose sound files out of short sine tones. The bank is
 * returned as a spec, while the loose files are returned as finished bytes by path. Those paths
 * come from the game's own cue functions, so the set of files follows the codes and names the game
 * uses.
 */
#include "synth/media/street_sound_writer.h"

#include "audio/cue_tables.h"
#include "audio/sound_cues.h"
#include "audio/volume_curve.h"
#include "synth/media/sound_writers.h"

namespace vyr::test {

// The word order differs from the parameter order: rate lands between the volume and pan pairs.
// Words 8 to 14 stay zero.
std::array<std::int32_t, 15> bed_words(std::int32_t clip, std::int32_t volume_min, std::int32_t volume_max,
                                       std::int32_t pan_min, std::int32_t pan_max, std::int32_t delay_min_ms,
                                       std::int32_t delay_range_ms, std::int32_t rate) {
  std::array<std::int32_t, 15> w{};
  w[0] = clip;
  w[1] = volume_min;
  w[2] = volume_max;
  w[3] = rate;
  w[4] = pan_min;
  w[5] = pan_max;
  w[6] = delay_min_ms;
  w[7] = delay_range_ms;
  return w;
}

SoundSpec street_sound_bank(int frames) {
  SoundSpec s;
  s.clips.resize(80);
  // Pitch rises 10 Hz per id, from 220 Hz to 1010 Hz at id 79, so a record can be told by its
  // tone.
  for (std::size_t id = 0; id < s.clips.size(); ++id) {
    BankParams p;
    switch (id) {
      case 0: case 3: case 6: case 14: case 42: case 60: case 69: p.looping = 1; break;
      case 2: case 5: p.looping = 1; p.doppler = 8; break;
      default: break;
    }
    s.clips[id].params = p.words();
    s.clips[id].samples = tone(220.0 + 10.0 * static_cast<double>(id), 22050, 1, frames, 8000.0);
  }
  // The second bed leaves out the rate, so its word 3 is 0.
  s.beds = {bed_words(7, 3500, 4500, -800, 800, 2000, 3000, 22050), bed_words(8, 3000, 3000, 0, 0, 500, 0)};
  return s;
}

std::vector<std::uint8_t> log_dat_bytes(const std::vector<std::int16_t>& curve) {
  return pcm16_bytes(curve);
}

std::map<std::string, std::vector<std::uint8_t>> street_sound_files() {
  std::map<std::string, std::vector<std::uint8_t>> f;
  f["Data/Log.dat"] = log_dat_bytes(game::volume_curve_default());
  for (int i = 0; i < game::kConstructionLoopCount; ++i)
    f[game::raw_clip_path(i)] = pcm16_bytes(tone(90.0 + 15.0 * i, 22050, 1, 2205, 6000.0));
  // One WAV of 1102 samples, about 50 ms, serves as every voice file.
  WavSpec wav;
  wav.data = pcm16_bytes(tone(330.0, 22050, 1, 1102, 8000.0));
  const SoundBytes voice = wav.bytes();
  for (const bool female : {false, true}) {
    for (int code = game::kFirstBarkCode; code <= game::kLastBarkCode; ++code) f[game::voice_path(code, female)] = voice;
    // Codes without a refusal clip yield an empty path and are skipped, which keeps an empty key
    // out of the map.
    for (int code = -12; code <= -1; ++code)
      if (const std::string path = game::refusal_path(code, female); !path.empty()) f[path] = voice;
    f[game::death_sample(female)] = voice;
    f[game::scream_sample(female, false)] = voice;
    f[game::scream_sample(female, true)] = voice;
  }
  return f;
}

}  // namespace vyr::test
