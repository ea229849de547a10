#pragma once
// Small valid Smacker reels: header, frame table, the four block trees,
// palette chunks, audio chunks (8- and 16-bit PCM, packed 8-bit) and frames
// of 4 x 4 blocks. Every code tree is a balanced tree over the distinct
// values the frames use; a one-value tree costs no bits per code.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vyr::test {

using SmkBytes = std::vector<std::uint8_t>;

// Flags of a track word (rate in bits 0..23).
inline constexpr std::uint32_t kSmkTrackPacked = 0x80000000u;
inline constexpr std::uint32_t kSmkTrackPresent = 0x40000000u;
inline constexpr std::uint32_t kSmkTrack16Bit = 0x20000000u;
inline constexpr std::uint32_t kSmkTrackStereo = 0x10000000u;

struct SmkBlock {
  enum Kind : std::uint8_t { kMono = 0, kFull = 1, kSkip = 2, kFill = 3 };
  Kind kind = kSkip;
  std::uint8_t colour = 0;               // fill
  std::uint8_t lo = 0, hi = 0;           // mono: the two colours
  std::uint16_t map = 0;                 // mono: bit 4 y + x set = hi
  std::array<std::uint8_t, 16> pixels{};  // full: row by row

  static SmkBlock fill(std::uint8_t c) { SmkBlock b; b.kind = kFill; b.colour = c; return b; }
  static SmkBlock mono(std::uint8_t lo, std::uint8_t hi, std::uint16_t map) {
    SmkBlock b; b.kind = kMono; b.lo = lo; b.hi = hi; b.map = map; return b;
  }
  static SmkBlock full(const std::array<std::uint8_t, 16>& px) { SmkBlock b; b.kind = kFull; b.pixels = px; return b; }
};

struct SmkFrameSpec {
  // 256 entries of three 6-bit components (0..63); none keeps the palette.
  std::optional<std::array<std::uint8_t, 768>> palette;
  // Width / 4 x height / 4 blocks in row order; missing blocks are skipped.
  std::vector<SmkBlock> blocks;
  // Chunk payloads per track (see the helpers below).
  std::array<std::optional<SmkBytes>, 7> audio;
  bool keyframe = false;
};

struct SmkSpec {
  std::uint32_t width = 16;
  std::uint32_t height = 16;
  std::int32_t rate_field = 100;  // > 0 ms a frame, < 0 units of 10 us
  std::uint32_t flags = 0;
  std::array<std::uint32_t, 7> track_words{};
  std::array<bool, 4> trees_present{true, true, true, true};  // mono map, mono colours, full, type
  std::vector<SmkFrameSpec> frames;

  SmkBytes bytes() const;
};

// Audio chunk payloads.
SmkBytes smk_pcm8(const std::vector<std::uint8_t>& samples);
SmkBytes smk_pcm16(const std::vector<std::int16_t>& samples);
// Packed 8-bit audio whose one-leaf trees give each channel a constant step:
// channel c starts at start[c] and adds step[c] (mod 256) every sample, a
// sawtooth. frames samples per channel.
SmkBytes smk_packed8_sawtooth(std::uint32_t frames, bool stereo, std::array<std::uint8_t, 2> start,
                              std::array<std::uint8_t, 2> step);
// A packed chunk that claims `claimed` unpacked bytes (mono 8-bit).
SmkBytes smk_packed8_claim(std::uint32_t claimed, std::uint8_t start, std::uint8_t step);

// The 8-bit component a 6-bit palette component decodes to.
std::uint8_t smk_widen6(std::uint8_t v);
// A palette of 6-bit components from a function of the index.
std::array<std::uint8_t, 768> smk_palette(std::uint8_t (*r)(int), std::uint8_t (*g)(int), std::uint8_t (*b)(int));
// Blocks filling a w x h frame, block i with colour i mod 256.
std::vector<SmkBlock> smk_index_blocks(std::uint32_t width, std::uint32_t height);

// Offsets of the header fields that damaged variants patch.
inline constexpr std::size_t kSmkFramesAt = 12;
inline constexpr std::size_t kSmkRateAt = 16;
inline constexpr std::size_t kSmkTreesSizeAt = 52;
inline constexpr std::size_t kSmkTrack0At = 72;

}  // namespace vyr::test
