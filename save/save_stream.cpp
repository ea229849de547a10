/*
 * Turns integers and floats into a little-endian byte stream and back by shifting bytes one at a
 * time, whatever the host's byte order. The writer appends to its vector; the reader moves a
 * cursor over memory it does not own, so those bytes must outlive it. A failed bounds check in the
 * reader sticks, which lets a caller read several fields and test ok() once. The checksum and the
 * thread's capture state serve the code that builds whole streams.
 */
#include "save/save_stream.h"

#include <cstring>

#include "core/world/order.h"

namespace vyr::core {

std::uint32_t save_format_version() { return kSaveFormatVersion; }

std::uint32_t fnv1a32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = kFnv32Basis;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= kFnv32Prime;
  }
  return h;
}

void SaveWriter::put_u16(std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void SaveWriter::put_u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void SaveWriter::put_u64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void SaveWriter::put_f32(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  put_u32(bits);
}

void SaveWriter::put_bytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
}

void SaveWriter::put_str8(std::string_view text) {
  // The limit counts bytes, not characters: a 300-byte text is stored as the length 255 and its
  // first 255 bytes.
  const std::size_t n = text.size() > 255 ? 255 : text.size();
  put_u8(static_cast<std::uint8_t>(n));
  put_bytes(text.data(), n);
}

void SaveWriter::put_str16(std::string_view text) {
  const std::size_t n = text.size() > 65535 ? 65535 : text.size();
  put_u16(static_cast<std::uint16_t>(n));
  put_bytes(text.data(), n);
}

bool SaveReader::take(std::size_t n) {
  // Compares with the bytes left instead of testing pos_ + n, which could wrap for a huge n; pos_
  // never exceeds size_, so the subtraction cannot.
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint8_t SaveReader::u8() {
  if (!take(1)) return 0;
  return data_[pos_++];
}

std::uint16_t SaveReader::u16() {
  if (!take(2)) return 0;
  const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t SaveReader::u32() {
  if (!take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

std::uint64_t SaveReader::u64() {
  if (!take(8)) return 0;
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 8;
  return v;
}

float SaveReader::f32() {
  const std::uint32_t bits = u32();
  float v = 0.0f;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void SaveReader::bytes(void* out, std::size_t size) {
  // A failed read still zeroes the whole output, so callers see no stale memory, and leaves the
  // cursor where it was.
  if (!take(size)) {
    if (size != 0) std::memset(out, 0, size);
    return;
  }
  if (size != 0) std::memcpy(out, data_ + pos_, size);
  pos_ += size;
}

std::string SaveReader::str8() {
  const std::size_t n = u8();
  // The length byte caps the text at 255 bytes, so sizing it first is safe.
  std::string text(n, '\0');
  bytes(text.data(), n);
  return text;
}

std::string SaveReader::str16() {
  const std::size_t n = u16();
  // The text is sized only once its bytes are known to be there.
  if (n > remaining()) {
    ok_ = false;
    return {};
  }
  std::string text(n, '\0');
  bytes(text.data(), n);
  return text;
}

SaveMarks& save_marks() {
  // Each thread has its own marks, so a capture on one thread does not affect a save running on
  // another.
  thread_local SaveMarks marks;
  return marks;
}

void mark_block(const SaveWriter& writer, std::string_view name) {
  SaveMarks& m = save_marks();
  if (m.marks != nullptr) m.marks->emplace_back(std::string(name), writer.size());
}

}  // namespace vyr::core
