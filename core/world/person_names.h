#pragma once
// The names of persons: their own stored names, names drawn from the names
// file by their indices or by a seed taken from their tag, and a fixed
// fallback of 20 first names and 18 surnames when no names file is present.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/world/entity.h"
#include "core/world/name_pool.h"

namespace vyr::core {

struct PersonNames {
  std::string first;
  std::string nick;
  std::string last;
};

// The seed of a person's drawn names.
constexpr std::uint32_t person_name_seed(std::uint32_t tag) { return 12345u - tag * 0x61C8864Fu; }

struct NameViews {
  std::string_view first;
  std::string_view last;
};

// First name and surname from the fixed fallback lists.
void random_person_name(std::uint32_t seed, std::string& first, std::string& last);
// The same as views of the lists' own texts.
NameViews random_person_name_views(std::uint32_t seed);

// The person's first name: his own, else the names file's entry his indices
// name, else one drawn with his seed (from the names file, then from the
// fallback lists). Never fails; may be empty only when his own is.
std::string person_first_name(const data::NamePool* names, const Entity& person);

// First name, nickname and surname: his own three, else those his indices
// name in the names file, else a seeded pick from it. False without a names
// file or when no first name comes out (no fallback lists here).
bool person_name_parts(const data::NamePool* names, const Entity& person, PersonNames& out);

// A lieutenant's team name from his first name: "Cass' team", "Vito's team";
// empty for an empty name.
std::string team_name_of(const std::string& first_name);

}  // namespace vyr::core
