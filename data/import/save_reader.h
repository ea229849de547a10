#pragma once
// The bounded little-endian reader that every section decoder of the 1998
// format reads through. No read throws: a read or skip that does not fit
// clears ok for good, and the decoder that owns the reader then drops its
// whole result.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::data {

struct OriginalSaveReader {
  const std::uint8_t* data = nullptr;  // the section payload, not owned
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  bool ok = true;
  std::uint8_t dialect = 0;  // 0 scenario dialect, 1 save dialect

  OriginalSaveReader() = default;
  OriginalSaveReader(const std::uint8_t* bytes, std::uint64_t length, std::uint8_t dialect_)
      : data(bytes), size(length), dialect(dialect_) {}
  OriginalSaveReader(const std::vector<std::uint8_t>& payload, std::uint8_t dialect_)
      : data(payload.data()), size(payload.size()), dialect(dialect_) {}

  std::uint8_t read_u8();
  std::int16_t read_i16();
  std::uint16_t read_u16();
  std::int32_t read_i32();
  std::uint32_t read_u32();
  void skip(std::uint64_t count);
  // A fixed text field: the bytes before the first zero (all of them when
  // there is none); too few bytes left reads as empty and clears ok.
  std::string read_text(std::uint64_t length);
  // Copies count bytes into out when they fit (out is left empty otherwise).
  bool read_bytes(std::uint64_t count, std::vector<std::uint8_t>& out);
  // A u32 list count checked against its cap; a count over the cap clears ok
  // and reads as 0.
  std::uint32_t read_count(std::uint32_t cap);
  void fail() { ok = false; }
  bool fits(std::uint64_t count) const { return count <= size - position; }
  std::uint64_t remaining() const { return size - position; }
  bool finished() const { return ok && position == size; }
};

// Caps of the lists of the 1998 format.
inline constexpr std::uint32_t kListCap = 100000;
inline constexpr std::uint32_t kLongListCap = 1000000;
// Nested lists and trees fail at this depth.
inline constexpr int kNestingLimit = 65;

}  // namespace vyr::data
