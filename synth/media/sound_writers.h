#pragma once
// Sound files for the clip loaders and the soundtrack: RIFF/WAVE files (and
// their damaged variants), headerless 16-bit PCM, tones, silent MP3 frames
// of our own and tone MP3s encoded by Debian's `lame` when it is installed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vyr::test {

using SoundBytes = std::vector<std::uint8_t>;

struct WavSpec {
  std::uint16_t tag = 1;  // 1 = integer PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  SoundBytes data;
  std::uint32_t fmt_size = 16;              // below 16: a short "fmt " chunk
  std::optional<std::uint32_t> data_size;   // the declared size, when it lies
  bool data_before_fmt = false;             // a "data" chunk ahead of "fmt " (the real one follows)
  std::vector<std::pair<std::string, SoundBytes>> extra;  // chunks ahead of "fmt "

  SoundBytes bytes() const;
};

SoundBytes pcm16_bytes(const std::vector<std::int16_t>& samples);
// A sine of the given frequency, frames per channel, both channels alike.
std::vector<std::int16_t> tone(double hz, int rate, int channels, int frames, double amplitude = 12000.0);
// The strongest frequency of one channel, from zero crossings (Hz).
double crossing_hz(const std::vector<std::int16_t>& samples, int channels, int channel, int rate);

// MPEG-1 layer III frames of silence (mono, 44.1 kHz, 1152 samples each).
SoundBytes silent_mp3(int frames);
bool lame_available();
// Encodes a tone with lame into path; false when lame is missing or fails.
bool lame_tone_mp3(const std::filesystem::path& path, double hz, int rate, int channels, double seconds);
// The same as bytes, encoded in a temporary folder; nothing when lame fails.
std::optional<SoundBytes> lame_tone_mp3_bytes(double hz, int rate, int channels, double seconds);

}  // namespace vyr::test
