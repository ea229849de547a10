#pragma once
// Bounded little-endian cursor over the bytes of a binary art file. A read
// that would pass the end yields 0, leaves the position where it was and
// clears ok; reading goes on with zeros and the reader tests ok at its
// checkpoints. Positions and lengths are 64-bit, so no request wraps.
#include <cstdint>
#include <span>

namespace vyr::assets {

struct ByteCursor {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  bool ok = true;

  ByteCursor() = default;
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : data(bytes.data()), size(bytes.size()) {}

  std::uint64_t remaining() const { return size - position; }
  bool has(std::uint64_t n) const { return n <= remaining(); }
};

std::uint8_t read_u8(ByteCursor& c);
std::uint16_t read_u16(ByteCursor& c);
std::uint32_t read_u32(ByteCursor& c);
std::int16_t read_i16(ByteCursor& c);
std::int32_t read_i32(ByteCursor& c);
// The next n bytes, or nothing with ok cleared when fewer remain.
std::span<const std::uint8_t> take_bytes(ByteCursor& c, std::uint64_t n);
// Steps over n bytes; false with ok cleared, and no move, when fewer remain.
bool skip_bytes(ByteCursor& c, std::uint64_t n);

}  // namespace vyr::assets
