/*
 * Moves one cursor over a byte payload it does not own. A read compares the wanted length with
 * size - position before it touches data, so position never passes size and the subtraction cannot
 * wrap. A read that does not fit leaves position alone and clears ok, which nothing here sets
 * again, so a decoder may test it late.
 */
#include "data/import/save_reader.h"

#include <cstring>

namespace vyr::data {

namespace {

template <typename T>
T read_le(OriginalSaveReader& r) {
  if (sizeof(T) > r.size - r.position) {
    r.ok = false;
    return 0;
  }
  // Assembled low byte first whatever the host's order: 0x34 0x12 gives 0x1234.
  std::uint32_t v = 0;
  for (unsigned i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint32_t>(r.data[r.position + i]) << (8 * i);
  r.position += sizeof(T);
  return static_cast<T>(v);
}

}  // namespace

std::uint8_t OriginalSaveReader::read_u8() { return read_le<std::uint8_t>(*this); }
std::int16_t OriginalSaveReader::read_i16() { return static_cast<std::int16_t>(read_le<std::uint16_t>(*this)); }
std::uint16_t OriginalSaveReader::read_u16() { return read_le<std::uint16_t>(*this); }
std::int32_t OriginalSaveReader::read_i32() { return static_cast<std::int32_t>(read_le<std::uint32_t>(*this)); }
std::uint32_t OriginalSaveReader::read_u32() { return read_le<std::uint32_t>(*this); }

void OriginalSaveReader::skip(std::uint64_t count) {
  if (!fits(count)) {
    ok = false;
    return;
  }
  position += count;
}

std::string OriginalSaveReader::read_text(std::uint64_t length) {
  if (!fits(length)) {
    ok = false;
    return {};
  }
  const auto* begin = reinterpret_cast<const char*>(data + position);
  const void* zero = length ? std::memchr(begin, 0, static_cast<std::size_t>(length)) : nullptr;
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin)
                             : static_cast<std::size_t>(length);
  // Moves past the whole field, not just the text: a zero at index 3 of 8 bytes gives 3 characters
  // but advances 8.
  position += length;
  return std::string(begin, n);
}

bool OriginalSaveReader::read_bytes(std::uint64_t count, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!fits(count)) {
    ok = false;
    return false;
  }
  out.assign(data + position, data + position + count);
  position += count;
  return true;
}

std::uint32_t OriginalSaveReader::read_count(std::uint32_t cap) {
  const std::uint32_t n = read_u32();
  if (n > cap) {
    ok = false;
    return 0;
  }
  return n;
}

}  // namespace vyr::data
