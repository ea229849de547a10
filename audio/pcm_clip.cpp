#include "audio/pcm_clip.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/file_read.h"

namespace vyr::game {
namespace {

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> read_file_bytes(const std::string& path) {
  // A folder or a read error gives an empty list, never an exception.
  return platform::read_whole_file(path).value_or(std::vector<std::uint8_t>{});
}

PcmClip load_raw_pcm(const std::string& path) {
  PcmClip clip;
  const std::vector<std::uint8_t> bytes = read_file_bytes(path);
  clip.samples.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = static_cast<std::int16_t>(le16(&bytes[2 * i]));
  return clip;
}

PcmClip load_wav(const std::string& path) { return load_wav_bytes(read_file_bytes(path)); }

PcmClip load_wav_bytes(const std::uint8_t* data, std::size_t size) {
  PcmClip clip;
  if (data == nullptr || size < 44 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return clip;
  bool have_format = false;
  std::uint16_t tag = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  // Offsets in 64 bits: a declared size near 4 GiB must not wrap the walk.
  std::uint64_t pos = 12;
  const std::uint64_t end = size;
  while (end - pos >= 8) {
    const std::uint8_t* head = data + pos;
    const std::uint64_t chunk = le32(head + 4);
    const std::uint64_t body = pos + 8;
    if (chunk > end - body) break;
    const std::uint8_t* p = data + body;
    if (std::memcmp(head, "fmt ", 4) == 0 && chunk >= 16) {
      tag = le16(p);
      channels = le16(p + 2);
      rate = le32(p + 4);
      bits = le16(p + 14);
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0 && have_format && tag == 1 && (bits == 8 || bits == 16)) {
      if (channels < 1 || channels > 2 || rate < 4000 || rate > 192000) return PcmClip{};
      if (bits == 16) {
        clip.samples.resize(static_cast<std::size_t>(chunk / 2));
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
          clip.samples[i] = static_cast<std::int16_t>(le16(p + 2 * i));
      } else {
        clip.samples.resize(static_cast<std::size_t>(chunk));
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
          clip.samples[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
      }
      // An empty clip always reports the defaults, also after a "data"
      // chunk without a whole sample.
      if (clip.samples.empty()) return PcmClip{};
      clip.channels = channels;
      clip.rate = static_cast<int>(rate);
      return clip;
    }
    pos = body + chunk + (chunk & 1);
    if (pos > end) break;
  }
  return clip;
}

PcmClip load_mp3(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_file_bytes(path);
  return load_mp3_bytes(bytes.data(), bytes.size());
}

PcmClip load_mp3_bytes(const std::uint8_t* data, std::size_t size) {
  PcmClip clip;
  if (data == nullptr || size == 0) return clip;
  static std::once_flag library_ready;
  std::call_once(library_ready, [] { mpg123_init(); });
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (mh == nullptr) return clip;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Whatever the file holds, the output is signed 16-bit.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (std::size_t i = 0; i < rate_count; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  std::vector<std::int16_t> out;
  long rate = 0;
  int channels = 0;
  bool ok = mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, data, size) == MPG123_OK;
  std::vector<unsigned char> block(1 << 16);
  // Each read either delivers audio or consumes input, so the input size
  // bounds the loop; the cap only guards against a decoder that does neither.
  const std::uint64_t cap = 64 + static_cast<std::uint64_t>(size) * 4;
  for (std::uint64_t round = 0; ok && round < cap; ++round) {
    std::size_t done = 0;
    const int r = mpg123_read(mh, block.data(), block.size(), &done);
    if (r == MPG123_NEW_FORMAT) {
      long new_rate = 0;
      int new_channels = 0, encoding = 0;
      mpg123_getformat(mh, &new_rate, &new_channels, &encoding);
      // A stream that changes its format midway ends where it changed.
      if (channels != 0 && (new_rate != rate || new_channels != channels)) break;
      rate = new_rate;
      channels = new_channels;
    }
    if (done > 0 && channels > 0) {
      const std::size_t n = done / 2;
      const std::size_t at = out.size();
      out.resize(at + n);
      std::memcpy(out.data() + at, block.data(), n * 2);
    }
    if (r == MPG123_OK || r == MPG123_NEW_FORMAT) continue;
    break;  // MPG123_NEED_MORE (all input spent), MPG123_DONE or an error
  }
  mpg123_delete(mh);
  if (channels < 1 || channels > 2 || rate <= 0) return clip;
  out.resize(out.size() - out.size() % static_cast<std::size_t>(channels));
  if (out.empty()) return clip;
  clip.samples = std::move(out);
  clip.rate = static_cast<int>(rate);
  clip.channels = channels;
  return clip;
}

}  // namespace vyr::game
