/*
 * Turns a name file into a pool in two steps: load_names decodes the container, and parse_names
 * reads the body through a cursor. The body holds a group count, three lists per group and one
 * closing nickname list. Lists are built in locals and moved into the pool once the whole body has
 * checked out, so an early return carries no partial names.
 */
#include "data/tables/name_pool.h"

#include <algorithm>
#include <exception>

#include "data/import/dat_codec.h"

namespace vyr::data {

namespace {

struct BodyCursor {
  const std::vector<std::uint8_t>& bytes;
  std::uint64_t pos = 0;

  // Testing n first keeps the subtraction from going below zero, and no sum of pos and n can wrap.
  bool has(std::uint64_t n) const { return n <= bytes.size() && pos <= bytes.size() - n; }
  // Reads little-endian without a bounds check; call has(4) first.
  std::uint32_t u32() {
    const std::uint8_t* p = bytes.data() + pos;
    pos += 4;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  // A u32 count, then that many 32-byte zero-padded names.
  bool list(std::vector<std::string>& out) {
    if (!has(4)) return false;
    const std::uint32_t n = u32();
    // Checked before reserve, so a count the body cannot hold asks for no memory; 3 names need 96
    // bytes.
    if (n > kMaxNamesPerList || !has(static_cast<std::uint64_t>(n) * kNameFieldBytes)) return false;
    out.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto* field = reinterpret_cast<const char*>(bytes.data() + pos);
      // A name filling all 32 bytes has no zero; find then returns the field's end and the whole
      // field is kept.
      const auto* zero = std::find(field, field + kNameFieldBytes, '\0');
      out.emplace_back(field, zero);
      pos += kNameFieldBytes;
    }
    return true;
  }
};

}  // namespace

NamePool parse_names(const std::vector<std::uint8_t>& body) {
  NamePool pool;
  BodyCursor in{body};
  if (!in.has(4)) return pool;
  const std::uint32_t g = in.u32();
  if (g < 1 || g > kMaxNameGroups) return pool;
  std::vector<NameGroup> groups(g);
  for (auto& group : groups) {
    if (!in.list(group.male_first) || !in.list(group.female_first) || !in.list(group.surnames)) return pool;
  }
  std::vector<std::string> nicknames;
  // Bytes left after the nicknames also reject the body.
  if (!in.list(nicknames) || in.pos != body.size()) return pool;
  pool.groups = std::move(groups);
  pool.nicknames = std::move(nicknames);
  pool.ok = true;
  return pool;
}

NamePool load_names(const std::vector<std::uint8_t>& raw) {
  if (raw.empty()) return {};
  try {
    return parse_names(dat_decode(raw));
  } catch (const std::exception&) {
    return {};  // a container the decoder refuses is an unusable file
  }
}

}  // namespace vyr::data
