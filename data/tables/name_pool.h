#pragma once
// The name lists of "Data\\Names\\Names.dat": groups of male first names,
// female first names and surnames, and one list of nicknames. Every choice is
// a fixed function of a 32-bit seed, so a person's name can be recomputed
// from the person at any time.
#include <cstdint>
#include <string>
#include <vector>

#include "core/world/name_pool.h"
#include "data/tables/data_ids.h"

namespace vyr::data {

inline constexpr std::uint32_t kMaxNameGroups = 64;
inline constexpr std::uint32_t kMaxNamesPerList = 100000;
inline constexpr std::size_t kNameFieldBytes = 32;

// The raw file: a compressed container around the name lists.
NamePool load_names(const std::vector<std::uint8_t>& raw);
// The decoded body.
NamePool parse_names(const std::vector<std::uint8_t>& body);

}  // namespace vyr::data
