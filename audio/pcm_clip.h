#pragma once
// A clip of signed 16-bit samples, and the loader of headerless raw sample
// files (the interface click sounds).
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::game {

struct PcmClip {
  std::vector<std::int16_t> samples;  // interleaved when channels > 1
  int sample_rate = 22050;
  int channels = 1;
};

// The whole file as little-endian signed 16-bit mono samples at 22050 Hz (an
// odd trailing byte is dropped); a file that cannot be read gives an empty
// clip with the same rate and one channel.
PcmClip load_raw_pcm(const std::string& path);

// Every byte of the file; empty when it cannot be opened (or is empty).
std::vector<std::uint8_t> read_file_bytes(const std::string& path);

}  // namespace vyr::game
