/*
 * Splits a command log into records without decoding their payloads. read_vyrl walks one Cursor
 * through header and records, and payload_length tells it how far each payload reaches, from the
 * size table or from a string count inside the payload. A read that would pass the end gives
 * nothing for the whole file.
 */
#include "tests/support/commands/vyrl_reader.h"

#include <array>
#include <cstring>

namespace vyr::test {
namespace {

// Payload bytes of the alternatives with a fixed size; -1 an Order record
// after 8 bytes, -2 a u32-counted string, -3 a u32 then such a string.
constexpr std::array<int, 37> kPayloadSizes{0,  -1, -1, 8,  8, 8, 8, 8, 8,  4,  4, 20, 8,  4, 4, 4, 9, 5, 8,
                                            12, 8,  12, 8,  12, 8, 16, 4, 1, 4, 4, 4, -2, -3, 4, 1, 12, 9};
constexpr std::size_t kOrderHead = 31;  // the Order record's bytes before its payload
constexpr std::size_t kOrderTail = 2;

// Reads little-endian numbers from bytes it only refers to, so the vector must outlive it. number,
// peek and take do not check the range; callers ask has() first.
class Cursor {
 public:
  explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // Subtracts instead of adding n to the position, so a huge n cannot wrap around and pass.
  bool has(std::size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
  std::uint64_t number(std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += width;
    return v;
  }
  std::uint64_t peek(std::size_t offset, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t{bytes_[pos_ + offset + i]} << (8 * i);
    return v;
  }
  void take(std::size_t n, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
  }
  bool at_end() const { return pos_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// The payload's length from the bytes at the cursor, or nothing.
std::optional<std::size_t> payload_length(const Cursor& c, std::uint8_t alternative) {
  const int size = kPayloadSizes[alternative];
  if (size >= 0) return static_cast<std::size_t>(size);
  std::size_t counted_at = 0;
  std::size_t extra = 4;
  if (size == -1) {
    // The string count is the last four bytes of the order's head, at 8 + 31 - 4 = 35. A string of
    // 10 bytes gives 35 + 6 + 10 = 51.
    counted_at = 8 + kOrderHead - 4;
    extra = 4 + kOrderTail;
  } else if (size == -3) {
    counted_at = 4;
  }
  if (!c.has(counted_at + 4)) return std::nullopt;
  return counted_at + extra + static_cast<std::size_t>(c.peek(counted_at, 4));
}

}  // namespace

std::optional<VyrlFile> read_vyrl(const std::vector<std::uint8_t>& bytes) {
  Cursor c(bytes);
  // The 24 bytes are magic, version, fingerprint and record count; the size check must precede
  // memcmp.
  if (!c.has(24) || std::memcmp(bytes.data(), "VYRL", 4) != 0) return std::nullopt;
  c.number(4);
  VyrlFile file;
  file.version = static_cast<std::uint32_t>(c.number(4));
  file.start_fingerprint = c.number(8);
  const std::uint64_t count = c.number(8);
  // A count too large for the file ends at the first record that does not fit, as nothing is
  // reserved from it.
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!c.has(11)) return std::nullopt;
    VyrlRecord r;
    r.time = c.number(8);
    r.cmd = static_cast<std::uint16_t>(c.number(2));
    r.alternative = static_cast<std::uint8_t>(c.number(1));
    // Must come before payload_length, which indexes the table unchecked.
    if (r.alternative >= kPayloadSizes.size()) return std::nullopt;
    const std::optional<std::size_t> length = payload_length(c, r.alternative);
    if (!length || !c.has(*length)) return std::nullopt;
    c.take(*length, r.payload);
    file.records.push_back(std::move(r));
  }
  if (!c.at_end()) return std::nullopt;
  return file;
}

}  // namespace vyr::test
