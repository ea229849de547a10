#pragma once
// The name lists of "Data\\Names\\Names.dat": groups of male first names,
// female first names and surnames, and one list of nicknames. Every choice is
// a fixed function of a 32-bit seed, so a person's name can be recomputed
// from the person at any time.
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/data_ids.h"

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
  bool pick(std::uint32_t seed, bool female, std::string& first, std::string& last) const;
  // "First Last", or empty when `pick` would fail.
  std::string full_name(std::uint32_t seed, bool female) const;
  // A nickname, or empty when there is none.
  std::string nickname(std::uint32_t seed) const;
};

inline constexpr std::uint32_t kMaxNameGroups = 64;
inline constexpr std::uint32_t kMaxNamesPerList = 100000;
inline constexpr std::size_t kNameFieldBytes = 32;

// The raw file: a compressed container around the name lists.
NamePool load_names(const std::vector<std::uint8_t>& raw);
// The decoded body.
NamePool parse_names(const std::vector<std::uint8_t>& body);

}  // namespace vyr::data
