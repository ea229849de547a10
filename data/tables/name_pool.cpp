#include "data/tables/name_pool.h"

#include <algorithm>
#include <exception>

#include "data/import/dat_codec.h"

namespace vyr::data {

namespace {

struct BodyCursor {
  const std::vector<std::uint8_t>& bytes;
  std::uint64_t pos = 0;

  bool has(std::uint64_t n) const { return n <= bytes.size() && pos <= bytes.size() - n; }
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
    if (n > kMaxNamesPerList || !has(static_cast<std::uint64_t>(n) * kNameFieldBytes)) return false;
    out.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto* field = reinterpret_cast<const char*>(bytes.data() + pos);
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

bool NamePool::pick(std::uint32_t seed, bool female, std::string& first, std::string& last) const {
  first.clear();
  last.clear();
  if (groups.empty()) return false;
  const auto usable = static_cast<std::uint32_t>(std::min<std::size_t>(groups.size(), 8));
  const NameGroup& group = groups[(seed * 0x9E3779B1u) % usable];
  const auto& firsts = female && !group.female_first.empty() ? group.female_first : group.male_first;
  if (firsts.empty() || group.surnames.empty()) return false;
  first = firsts[((seed ^ 0x9E3779B9u) * 0x85EBCA77u) % static_cast<std::uint32_t>(firsts.size())];
  last = group.surnames[((seed + 0x85EBCA6Bu) * 0xC2B2AE3Du) % static_cast<std::uint32_t>(group.surnames.size())];
  return true;
}

std::string NamePool::full_name(std::uint32_t seed, bool female) const {
  std::string first, last;
  if (!pick(seed, female, first, last)) return {};
  return first + " " + last;
}

std::string NamePool::nickname(std::uint32_t seed) const {
  if (nicknames.empty()) return {};
  return nicknames[((seed ^ 0xC2B2AE35u) * 0x9E3779B1u) % static_cast<std::uint32_t>(nicknames.size())];
}

}  // namespace vyr::data
