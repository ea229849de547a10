/*
 * Decodes a sound bank held in memory: a 52-byte header, 36-byte clip entries, 60-byte beds, and
 * samples found through offsets from the start of the file. Counts, tables and clip ranges are
 * checked first, so the copying loops can index the bytes directly. A failed check returns a
 * default-built bank.
 */
#include "data/tables/sound_bank.h"

#include "data/tables/binary_file.h"

namespace vyr::assets {

namespace {

// Checks no bounds; the caller must know that four bytes exist at `at`.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::uint64_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::int32_t i32_at(const std::vector<std::uint8_t>& b, std::uint64_t at) {
  return static_cast<std::int32_t>(u32_at(b, at));
}

}  // namespace

SoundBank parse_sound_bank(const std::vector<std::uint8_t>& bytes) {
  const std::uint64_t size = bytes.size();
  if (size < 52) return {};
  const std::uint64_t c = u32_at(bytes, 32);
  const std::uint64_t a = u32_at(bytes, 48);
  if (c < 1 || c > kMaxSoundClips || a > kMaxAmbientBeds) return {};
  // Worked out in 64 bits, so sums of 32-bit file values cannot wrap. Two clips put the beds at
  // 124.
  const std::uint64_t beds_at = 52 + 36 * c;
  if (size < beds_at + 60 * a) return {};
  SoundBank bank;
  if (a >= 1 && size >= 68 + 36 * c) {
    // This lies 12 bytes into the first bed, so it is also that bed's words[3]. A rate out of
    // range leaves the bank's default in place.
    const std::int32_t rate = i32_at(bytes, 64 + 36 * c);
    if (rate >= 8000 && rate <= 48000) bank.sample_rate = rate;
  }
  // Every clip is checked before any sample is copied.
  std::uint64_t total = 0;
  for (std::uint64_t i = 0; i < c; ++i) {
    const std::uint64_t offset = u32_at(bytes, 52 + 36 * i);
    const std::uint64_t length = u32_at(bytes, 56 + 36 * i);
    total += length;
    // The running total also limits clips that share bytes: two clips over the same 600 bytes of a
    // 1000-byte file are refused, so the copies cannot outgrow the file.
    if (offset + length > size || total > size) return {};
  }
  bank.clips.resize(c);
  for (std::uint64_t i = 0; i < c; ++i) {
    SoundClip& clip = bank.clips[i];
    const std::uint64_t entry = 52 + 36 * i;
    const std::uint64_t offset = u32_at(bytes, entry);
    const std::uint64_t length = u32_at(bytes, entry + 4);
    const auto word = [&](int p) { return i32_at(bytes, entry + 8 + 4 * static_cast<std::uint64_t>(p)); };
    clip.volume = word(0);
    clip.far = word(1);
    clip.near = word(2);
    clip.doppler = word(3);
    clip.rarity_period = static_cast<std::uint32_t>(word(4));
    clip.instance_limit = static_cast<std::uint8_t>(word(5));
    clip.looping = static_cast<std::uint8_t>(word(6));
    // length counts bytes and samples take two, so 5 bytes give 2 samples and the odd byte is left
    // out.
    if (length > 1) {
      clip.samples.resize(length / 2);
      for (std::uint64_t s = 0; s < length / 2; ++s) {
        const std::uint64_t at = offset + 2 * s;
        clip.samples[s] = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
      }
    }
  }
  bank.beds.resize(a);
  for (std::uint64_t j = 0; j < a; ++j) {
    for (int w = 0; w < 15; ++w) bank.beds[j].words[w] = i32_at(bytes, beds_at + 60 * j + 4 * w);
  }
  bank.ok = true;
  return bank;
}

SoundBank load_sound_bank(const std::string& path) {
  const auto bytes = data::read_whole_file(path);
  // An unreadable file and an empty one give the same default bank.
  if (!bytes || bytes->empty()) return {};
  return parse_sound_bank(*bytes);
}

}  // namespace vyr::assets
