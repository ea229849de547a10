/*
 * Decodes integers and byte runs from a ByteCursor, with each function testing the bounds before
 * it moves the position. The fixed-width readers share read_le, so a short read behaves the same
 * at every width.
 */
#include "data/art/byte_cursor.h"

namespace vyr::assets {
namespace {

std::uint32_t read_le(ByteCursor& c, unsigned n) {
  if (!c.has(n)) {
    c.ok = false;
    return 0;
  }
  std::uint32_t v = 0;
  // The first byte is the lowest: 34 12 (hex) gives 0x1234.
  for (unsigned i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(c.data[c.position + i]) << (8 * i);
  c.position += n;
  return v;
}

}  // namespace

std::uint8_t read_u8(ByteCursor& c) { return static_cast<std::uint8_t>(read_le(c, 1)); }
std::uint16_t read_u16(ByteCursor& c) { return static_cast<std::uint16_t>(read_le(c, 2)); }
std::uint32_t read_u32(ByteCursor& c) { return read_le(c, 4); }
// The cast keeps the 16 bits, so FF FF reads as -1.
std::int16_t read_i16(ByteCursor& c) { return static_cast<std::int16_t>(read_le(c, 2)); }
std::int32_t read_i32(ByteCursor& c) { return static_cast<std::int32_t>(read_le(c, 4)); }

std::span<const std::uint8_t> take_bytes(ByteCursor& c, std::uint64_t n) {
  if (!c.has(n)) {
    c.ok = false;
    return {};
  }
  // A view into the cursor's own data, valid only as long as those bytes are.
  std::span<const std::uint8_t> out(c.data + c.position, static_cast<std::size_t>(n));
  c.position += static_cast<std::size_t>(n);
  return out;
}

bool skip_bytes(ByteCursor& c, std::uint64_t n) {
  if (!c.has(n)) {
    c.ok = false;
    return false;
  }
  c.position += static_cast<std::size_t>(n);
  return true;
}

}  // namespace vyr::assets
