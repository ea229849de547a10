#pragma once
// The name lists the game data loads, and the name choices made from them.
// Every choice is a fixed function of a 32-bit seed, so a name can be
// recomputed at any time; the choices are defined here, in the header, so the
// simulation can name people and owners without the data library.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::data {

struct NameGroup {
  std::vector<std::string> male_first;
  std::vector<std::string> female_first;
  std::vector<std::string> surnames;
};

struct NamePool {
  std::vector<NameGroup> groups;  // 1 to 64
  std::vector<std::string> nicknames;
  bool ok = false;

  // Clears both strings, then fills them when a name can be chosen.
  bool pick(std::uint32_t seed, bool female, std::string& first, std::string& last) const {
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
  // "First Last", or empty when `pick` would fail.
  std::string full_name(std::uint32_t seed, bool female) const {
    std::string first, last;
    if (!pick(seed, female, first, last)) return {};
    return first + " " + last;
  }
  // A nickname, or empty when there is none.
  std::string nickname(std::uint32_t seed) const {
    if (nicknames.empty()) return {};
    return nicknames[((seed ^ 0xC2B2AE35u) * 0x9E3779B1u) % static_cast<std::uint32_t>(nicknames.size())];
  }
};

}  // namespace vyr::data
