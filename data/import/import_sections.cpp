/*
 * Reads the small fixed or counted sections, each by its own function. Every reader tests the
 * payload's size before it touches a byte, and reports success through a flag in its result or in
 * the image. The counted sections are walked only to prove their layout, and just the count is
 * handed on.
 */
#include "data/import/import_sections.h"

#include <algorithm>

namespace vyr::data {
namespace {

// Does not check bounds: the caller must know that four bytes exist at this offset.
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

ScenarioHeader read_scenario_header(std::span<const std::uint8_t> b) {
  ScenarioHeader h;
  if (b.size() < 40) return h;
  h.read = true;
  h.byte_0 = b[0];
  h.value_4 = u32_at(b, 4);
  h.value_8 = static_cast<std::int32_t>(u32_at(b, 8));
  h.value_12 = u32_at(b, 12);
  h.byte_20 = b[20];
  h.byte_21 = b[21];
  h.value_24 = u32_at(b, 24);
  h.value_28 = u32_at(b, 28);
  h.value_32 = u32_at(b, 32);
  // A set marker makes has_text true even if the text cannot be read. The subtraction below cannot
  // wrap, as at least 45 bytes are known by then: a 60-byte payload allows a length of up to 15,
  // and a larger one leaves the text empty.
  if (b.size() > 40 && b[40] != 0) {
    h.has_text = true;
    if (b.size() >= 45) {
      const std::uint64_t length = u32_at(b, 41);
      if (length <= b.size() - 45) {
        h.text.assign(reinterpret_cast<const char*>(b.data() + 45), static_cast<std::size_t>(length));
        while (!h.text.empty() && (h.text.back() == '\0' || h.text.back() == '\r')) h.text.pop_back();
      }
    }
  }
  return h;
}

void read_block0(std::span<const std::uint8_t> b, OriginalImage& image) {
  // Cleared before the size test, so a refused payload leaves no values from an earlier read in
  // the image.
  image.block0 = {};
  image.block0_byte_a = 0;
  image.block0_byte_b = 0;
  image.block0_value = 0;
  image.block0_ok = b.size() == 326;
  if (!image.block0_ok) return;
  std::copy_n(b.begin(), 320, image.block0.begin());
  image.block0_byte_a = b[320];
  image.block0_byte_b = b[321];
  image.block0_value = u32_at(b, 322);
}

void read_block11(std::span<const std::uint8_t> b, OriginalImage& image) {
  image.block11 = {};
  image.block11_ok = b.size() == image.block11.size();
  if (image.block11_ok) std::copy_n(b.begin(), image.block11.size(), image.block11.begin());
}

CountedSection read_section20_count(std::span<const std::uint8_t> b) {
  CountedSection out;
  if (b.size() < 4) return out;
  const std::uint64_t n = u32_at(b, 0);
  // Records are 35 bytes, so a count of 2 needs exactly 74 bytes. The first byte of each must be 0
  // to 3.
  if (n > 100000 || b.size() != 4 + 35 * n) return out;
  for (std::uint64_t r = 0; r < n; ++r)
    if (b[static_cast<std::size_t>(4 + 35 * r)] > 3) return out;
  out.count = static_cast<std::uint32_t>(n);
  out.ok = true;
  return out;
}

CountedSection read_section21_count(std::span<const std::uint8_t> b) {
  CountedSection out;
  if (b.empty()) return out;
  const std::uint32_t n = b[0];
  std::uint64_t pos = 1;
  for (std::uint32_t r = 0; r < n; ++r) {
    if (b.size() - pos < 2) return out;
    // A record is two bytes plus 8 for each unit of its second byte: a second byte of 3 makes 26
    // bytes.
    pos += 2 + 8 * static_cast<std::uint64_t>(b[static_cast<std::size_t>(pos) + 1]);
    if (pos > b.size()) return out;
  }
  if (pos != b.size()) return out;
  out.count = n;
  out.ok = true;
  return out;
}

OriginalBlock23 read_block23(std::span<const std::uint8_t> b) {
  OriginalBlock23 out;
  if (b.size() != 27) return out;
  out.byte_a = b[0];
  out.byte_b = b[1];
  // A byte of 0x85 gives low7 = 5 and bit7 = 1.
  out.low7 = static_cast<std::uint8_t>(b[2] & 0x7F);
  out.bit7 = static_cast<std::uint8_t>(b[2] >> 7);
  std::copy_n(b.begin() + 3, 24, out.bytes.begin());
  out.ok = true;
  return out;
}

}  // namespace vyr::data
