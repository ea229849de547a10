#include "audio/pcm_clip.h"

#include "platform/file_read.h"

#include <cstdio>

namespace vyr::game {

std::vector<std::uint8_t> read_file_bytes(const std::string& path) {
  // A folder or a read error gives an empty list, never an exception.
  return platform::read_whole_file(path).value_or(std::vector<std::uint8_t>{});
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
