/*
 * Cuts a decoded byte vector into typed sections and finds sections by type. split_sections walks
 * the headers front to back and copies each payload, so its result does not refer to the input.
 * The two finders return pointers into the vector they are given, valid only while that vector
 * stays unchanged.
 */
#include "data/import/dat_sections.h"

namespace vyr::data {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::uint32_t split_sections(const std::vector<std::uint8_t>& decoded, std::vector<DatSection>& sections) {
  sections.clear();
  const std::uint64_t size = decoded.size();
  if (size < 4) return 0;
  const std::uint32_t count = le32(decoded.data());
  std::uint64_t pos = 4;
  // Each section needs at least its 9 header bytes, so the loop is bounded by
  // the data as well as by the declared count.
  for (std::uint32_t i = 0; i < count; ++i) {
    // pos never exceeds size here, so the unsigned subtraction cannot wrap.
    if (size - pos < 9) break;
    DatSection section;
    section.type = decoded[pos];
    section.tag = le32(decoded.data() + pos + 1);
    const std::uint64_t length = le32(decoded.data() + pos + 5);
    pos += 9;
    const std::uint64_t available = size - pos;
    // A declared length of 100 with 40 bytes left gives a 40-byte payload, kept as the final
    // section; after it no further header position is known.
    const bool truncated = length > available;
    const std::uint64_t take = truncated ? available : length;
    section.payload.assign(decoded.begin() + static_cast<std::ptrdiff_t>(pos),
                           decoded.begin() + static_cast<std::ptrdiff_t>(pos + take));
    sections.push_back(std::move(section));
    if (truncated) break;
    pos += take;
  }
  return count;
}

const DatSection* find_first_section(const std::vector<DatSection>& sections, std::uint8_t type) {
  for (const auto& s : sections)
    if (s.type == type) return &s;
  return nullptr;
}

const DatSection* find_last_section(const std::vector<DatSection>& sections, std::uint8_t type) {
  for (auto it = sections.rbegin(); it != sections.rend(); ++it)
    if (it->type == type) return &*it;
  return nullptr;
}

}  // namespace vyr::data
