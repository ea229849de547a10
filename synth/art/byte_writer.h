#pragma once
// Little-endian byte building for the art writers, and the damaged variants
// every writer's bytes can be turned into.
#include <cstdint>
#include <cstring>
#include <vector>

namespace vyr::test::art {

using Bytes = std::vector<std::uint8_t>;

struct ByteWriter {
  Bytes out;

  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  void u32(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void raw(const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
  void fill(std::size_t n, std::uint8_t v = 0) { out.insert(out.end(), n, v); }
  std::size_t size() const { return out.size(); }
};

// The file cut one byte short (empty stays empty).
inline Bytes one_byte_short(Bytes b) {
  if (!b.empty()) b.pop_back();
  return b;
}
// The file with one byte appended.
inline Bytes one_byte_more(Bytes b, std::uint8_t v = 0) {
  b.push_back(v);
  return b;
}
// The first n bytes of the file.
inline Bytes truncated(Bytes b, std::size_t n) {
  if (n < b.size()) b.resize(n);
  return b;
}
// Overwrites a little-endian field in place (the file must hold it).
inline Bytes patch_u32(Bytes b, std::size_t at, std::uint32_t v) {
  for (int s = 0; s < 4; ++s) b.at(at + s) = static_cast<std::uint8_t>(v >> (8 * s));
  return b;
}
inline Bytes patch_u16(Bytes b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<std::uint8_t>(v);
  b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
  return b;
}

}  // namespace vyr::test::art
