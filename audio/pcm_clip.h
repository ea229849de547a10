#pragma once
// A clip of signed 16-bit samples and the loaders that make one from a
// file: RIFF/WAVE, headerless 16-bit PCM and MP3. No loader throws or logs:
// anything that cannot be read or is not in a supported form gives an empty
// clip, which keeps the defaults of 22050 Hz mono; the caller reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::game {

struct PcmClip {
  std::vector<std::int16_t> samples;  // interleaved (left, right) when channels is 2
  int rate = 22050;
  int channels = 1;

  bool empty() const { return samples.empty(); }
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Every byte of the file; empty when it cannot be opened (or is empty).
std::vector<std::uint8_t> read_file_bytes(const std::string& path);

// The whole file as little-endian signed 16-bit mono samples at 22050 Hz (an
// odd trailing byte is dropped).
PcmClip load_raw_pcm(const std::string& path);

// Integer PCM of 8 or 16 bits, 1 or 2 channels, 4000..192000 Hz. 8-bit
// samples widen to (byte - 128) x 256.
PcmClip load_wav(const std::string& path);
PcmClip load_wav_bytes(const std::uint8_t* data, std::size_t size);
inline PcmClip load_wav_bytes(const std::vector<std::uint8_t>& bytes) {
  return load_wav_bytes(bytes.data(), bytes.size());
}

// Every frame the decoder finds, as interleaved 16-bit samples at the file's
// rate and channel count.
PcmClip load_mp3(const std::string& path);
PcmClip load_mp3_bytes(const std::uint8_t* data, std::size_t size);
inline PcmClip load_mp3_bytes(const std::vector<std::uint8_t>& bytes) {
  return load_mp3_bytes(bytes.data(), bytes.size());
}

}  // namespace vyr::game
