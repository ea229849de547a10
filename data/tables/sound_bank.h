#pragma once
// "Sound/Sound.dat": a directory of clips of signed 16-bit mono samples, each
// with seven parameter words, followed by a table of ambient-bed records.
// Every count and offset is checked against the file's size; a file that does
// not add up gives an empty bank that is not ok.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::assets {

struct SoundClip {
  std::array<std::int32_t, 7> params{};
  std::vector<std::int16_t> samples;
};

struct AmbientBed {
  std::array<std::int32_t, 15> words{};
};

struct SoundBank {
  std::vector<SoundClip> clips;  // a clip's number is its index
  std::vector<AmbientBed> beds;
  std::int32_t sample_rate = 22050;
  bool ok = false;
};

inline constexpr std::uint32_t kMaxSoundClips = 4096;
inline constexpr std::uint32_t kMaxAmbientBeds = 4096;

SoundBank load_sound_bank(const std::string& path);
SoundBank parse_sound_bank(const std::vector<std::uint8_t>& bytes);

}  // namespace vyr::assets
