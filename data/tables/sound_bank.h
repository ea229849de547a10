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

// A clip's seven parameter words, in file order.
struct SoundClip {
  std::int32_t volume = 0;          // a volume-curve index
  std::int32_t far = 0;             // pixels: farther away it is not heard
  std::int32_t near = 0;            // pixels: nearer it plays at full volume
  std::int32_t doppler = 0;         // Doppler factor of its loop, 0 none
  std::uint32_t rarity_period = 0;  // 0 always, else only on a multiple of the rarity roll
  std::uint8_t instance_limit = 0;  // more running instances than this start no other
  std::uint8_t looping = 0;         // 0: plays once, even on a loop's turn
  std::vector<std::int16_t> samples;
};

// An ambient-bed record: fifteen words. Word 3 of the first record holds the
// bank's sample rate; the bed itself reads words 0 to 2 and 4 to 7.
struct AmbientBed {
  std::array<std::int32_t, 15> words{};

  std::uint16_t clip_id() const { return static_cast<std::uint16_t>(words[0]); }
  std::int32_t volume_min() const { return words[1]; }
  std::int32_t volume_max() const { return words[2]; }
  std::int32_t pan_min() const { return words[4]; }
  std::int32_t pan_max() const { return words[5]; }
  std::int32_t delay_min_ms() const { return words[6]; }
  std::int32_t delay_range_ms() const { return words[7]; }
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
