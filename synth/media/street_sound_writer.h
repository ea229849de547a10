#pragma once
// The street's sound files of a synthetic install: a sound bank whose
// records carry distances, loop flags and ambient beds, the volume curve
// "Data/Log.dat", the construction loops of "Sound/" and a short voice WAV
// for every bark, refusal and cry the cues can ask for.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth/tables/binary_writer.h"

namespace vyr::test {

// The seven parameter words of a bank record, in file order.
struct BankParams {
  std::int32_t volume = 4000;
  std::int32_t far = 1070;
  std::int32_t near = 535;
  std::int32_t doppler = 0;
  std::int32_t rarity_period = 0;
  std::int32_t instance_limit = 2;
  std::int32_t looping = 0;
  std::array<std::int32_t, 7> words() const {
    return {volume, far, near, doppler, rarity_period, instance_limit, looping};
  }
};

// An ambient-bed record's words: clip, volume range, pan range, delays;
// rate goes into word 3 (the bank's rate in the first record).
std::array<std::int32_t, 15> bed_words(std::int32_t clip, std::int32_t volume_min, std::int32_t volume_max,
                                       std::int32_t pan_min, std::int32_t pan_max, std::int32_t delay_min_ms,
                                       std::int32_t delay_range_ms, std::int32_t rate = 0);

// 80 one-shot records of `frames` samples each; the engines' and sirens'
// ids loop, the cars' with a Doppler factor; two ambient beds.
SoundSpec street_sound_bank(int frames = 441);
// The 10000 bytes of a volume curve file.
std::vector<std::uint8_t> log_dat_bytes(const std::vector<std::int16_t>& curve);
// Relative path -> bytes: Data/Log.dat (the default curve), the five
// construction raws and the voice WAVs.
std::map<std::string, std::vector<std::uint8_t>> street_sound_files();

}  // namespace vyr::test
