#pragma once
// The small sections of a 1998 scenario or save that the import reads
// itself: the scenario header (25), the section-0 block, the section-11
// block, the counted records of sections 20 and 21 and the section-23
// block. Each keeps its own validity; none throws.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vyr::data {

// Section 25: values kept in file order (bytes widened), then three values
// the import leaves at their defaults, then the optional text.
struct ScenarioHeader {
  std::int32_t byte_0 = 0;
  std::uint32_t value_4 = 0;
  std::int64_t value_8 = 0;
  std::uint32_t value_12 = 0;
  std::int32_t byte_20 = 0;
  std::int32_t byte_21 = 0;
  std::uint32_t value_24 = 0;
  std::uint32_t value_28 = 0;
  std::uint32_t value_32 = 0;
  std::int32_t value_a = -1;
  std::uint8_t byte_b = 0;
  std::int64_t value_c = -1;
  bool has_text = false;
  std::string text;
  bool read = false;  // the section was long enough to be read
};

struct Block0 {
  std::array<std::uint8_t, 320> block{};
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  std::uint32_t value = 0;
  bool ok = false;
};

struct Block23 {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  std::uint8_t c_low = 0;   // c and 0x7F
  std::uint8_t c_high = 0;  // c >> 7
  std::array<std::uint8_t, 24> bytes{};
  bool ok = false;
};

struct CountedSection {
  std::uint32_t count = 0;
  bool ok = false;
};

ScenarioHeader read_scenario_header(std::span<const std::uint8_t> payload);
Block0 read_block0(std::span<const std::uint8_t> payload);
// Section 11, copied whole when it is exactly 376 bytes; empty otherwise.
std::vector<std::uint8_t> read_block11(std::span<const std::uint8_t> payload, bool& ok);
CountedSection read_section20_count(std::span<const std::uint8_t> payload);
CountedSection read_section21_count(std::span<const std::uint8_t> payload);
Block23 read_block23(std::span<const std::uint8_t> payload);

}  // namespace vyr::data
