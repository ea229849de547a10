/*
 * Settles a person's name by trying sources in turn: the strings on the entity, the names file by
 * index, then a choice seeded from the tag. The two lookups share the first steps but end
 * differently: person_first_name goes on to the built-in lists, while person_name_parts reports
 * failure. No state is kept, so equal inputs give equal names.
 */
#include "core/world/person_names.h"

#include <array>

namespace vyr::core {

namespace {

// Both the order and the length of these lists feed the modulo choice, so adding or moving an
// entry renames people who fall back to them.
constexpr std::array<std::string_view, 20> kFallbackFirst = {
    "Tony",  "Frank",   "Vito",   "Salvatore", "Jimmy", "Mickey", "Eddie", "Louie",   "Rocco", "Angelo",
    "Carmine", "Paulie", "Sean", "Otto",      "Bruno", "Nathan", "Felix", "Maurice", "Gus",   "Sidney"};
constexpr std::array<std::string_view, 18> kFallbackLast = {
    "Moretti", "Capella", "Falcone", "Riley",  "Delgado", "Kowalski", "Marino",   "Bernstein", "Costa",
    "Gallagher", "Romano", "Weiss",  "Lombardi", "Novak", "Greco",    "Donnelly", "Vitale",    "Kaminski"};

// One non-empty half is enough: a person with only a surname counts as named and gets no drawn
// first name.
bool has_own_name(const Entity& p) { return !p.first_name.empty() || !p.last_name.empty(); }

// The names file's set and the first-name list for the person's sex, when
// his indices may be looked up there.
const data::NameGroup* indexed_group(const data::NamePool* names, const Entity& p) {
  if (names == nullptr) return nullptr;
  // All three at 0 reads as no indices set, and the seeded pick takes over. With look_class 0,
  // first 0 and surname 1 the lookup goes ahead.
  if (p.look_class == 0 && p.first_name_index == 0 && p.last_name_index == 0) return nullptr;
  if (p.look_class >= names->groups.size()) return nullptr;
  return &names->groups[p.look_class];
}

// Unlike NamePool::pick, this does not turn to the male list when the female one is empty; the
// callers' range checks then fail and they go on to the seeded pick.
const std::vector<std::string>& firsts_for(const data::NameGroup& g, const Entity& p) {
  return p.sex == 2 ? g.female_first : g.male_first;
}

}  // namespace

NameViews random_person_name_views(std::uint32_t seed) {
  // The product wraps at 32 bits before the modulo. Seed 0 gives Tony Moretti; seed 1 gives Sidney
  // Capella (indices 19 and 1).
  return {kFallbackFirst[(seed * 0x85EBCA77u) % kFallbackFirst.size()],
          kFallbackLast[(seed * 0xC2B2AE3Du) % kFallbackLast.size()]};
}

void random_person_name(std::uint32_t seed, std::string& first, std::string& last) {
  const NameViews names = random_person_name_views(seed);
  first.assign(names.first);
  last.assign(names.last);
}

std::string person_first_name(const data::NamePool* names, const Entity& p) {
  if (has_own_name(p)) return p.first_name;
  if (const data::NameGroup* g = indexed_group(names, p)) {
    const auto& list = firsts_for(*g, p);
    if (p.first_name_index < list.size() && !list[p.first_name_index].empty()) return list[p.first_name_index];
  }
  const std::uint32_t seed = person_name_seed(p.tag);
  std::string first, last;
  if (names != nullptr) {
    if (names->pick(seed, p.sex == 2, first, last) && !first.empty()) return first;
    // Helps a woman whose drawn entry is an empty string: the group depends on the seed alone, so
    // the male list of the same group is tried.
    if (names->pick(seed, false, first, last) && !first.empty()) return first;
  }
  random_person_name(seed, first, last);
  return first;
}

bool person_name_parts(const data::NamePool* names, const Entity& p, PersonNames& out) {
  out = PersonNames{};
  if (has_own_name(p)) {
    out.first = p.first_name;
    out.nick = p.nickname;
    out.last = p.last_name;
    return true;
  }
  if (names == nullptr) return false;
  if (const data::NameGroup* g = indexed_group(names, p)) {
    const auto& list = firsts_for(*g, p);
    // Both indices must be in range, so an indexed half is not joined to a seeded one.
    if (p.first_name_index < list.size() && p.last_name_index < g->surnames.size() &&
        !list[p.first_name_index].empty()) {
      out.first = list[p.first_name_index];
      out.last = g->surnames[p.last_name_index];
      // A nickname index out of range only leaves the nickname empty; the name still counts as
      // found.
      if (p.nickname_index < names->nicknames.size()) out.nick = names->nicknames[p.nickname_index];
      return true;
    }
  }
  const std::uint32_t seed = person_name_seed(p.tag);
  if (!names->pick(seed, p.sex == 2, out.first, out.last) || out.first.empty()) {
    // The pick may have set a surname beside an empty first name; the reset makes a false result
    // come with three empty strings.
    out = PersonNames{};
    return false;
  }
  out.nick = names->nickname(seed);
  return true;
}

std::string team_name_of(const std::string& first_name) {
  if (first_name.empty()) return {};
  // Only a lowercase s drops the second s. The empty check above must come first, since back() on
  // an empty string is undefined.
  return first_name + (first_name.back() == 's' ? "' team" : "'s team");
}

}  // namespace vyr::core
