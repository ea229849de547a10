#include "audio/pcm_clip.h"

#include <cstdio>

namespace vyr::game {

std::vector<std::uint8_t> read_file_bytes(const std::string& path) {
  // Plain reads: a folder or a read error gives an empty list, never an
  // exception.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return {};
  return bytes;
}

PcmClip load_raw_pcm(const std::string& path) {
  PcmClip clip;
  const std::vector<std::uint8_t> bytes = read_file_bytes(path);
  clip.samples.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i]) |
                                                static_cast<std::uint16_t>(bytes[2 * i + 1]) << 8);
  return clip;
}

}  // namespace vyr::game
