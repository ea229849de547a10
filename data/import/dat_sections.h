#pragma once
// The decoded container of a 1998 scenario, tutorial or save: a u32 section
// count, then sections of {u8 type, u32 tag, u32 length, payload}.
#include <cstdint>
#include <vector>

namespace vyr::data {

struct DatSection {
  std::uint8_t type = 0;
  std::uint32_t tag = 0;  // carried along, read by nobody
  std::vector<std::uint8_t> payload;
};

// Clears sections and fills it in file order; returns the declared count,
// which may exceed the number of sections found. Never fails: short or
// truncated data gives fewer sections.
std::uint32_t split_sections(const std::vector<std::uint8_t>& decoded, std::vector<DatSection>& sections);

// The first (or last) section of a type, or null.
const DatSection* find_first_section(const std::vector<DatSection>& sections, std::uint8_t type);
const DatSection* find_last_section(const std::vector<DatSection>& sections, std::uint8_t type);

}  // namespace vyr::data
