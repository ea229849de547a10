// The names of persons as the newspaper and the telegrams write them.
#include <string>

#include "core/news/news_text.h"
#include "core/world/person_names.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// First `Nick' Last.
std::string nickname_style(const std::string& first, const std::string& nick, const std::string& last) {
  return first + " `" + nick + "' " + last;
}

// First Last, or First alone.
std::string plain_style(const std::string& first, const std::string& last) {
  return last.empty() ? first : first + " " + last;
}

// Matches this week's starting bosses as well as the current ones, so a boss replaced during the
// week still counts as one. Id 0 is turned away first because an empty boss slot also holds 0 and
// would match it.
std::int32_t boss_gang_of(const World& world, std::uint32_t id) {
  if (id == 0) return -1;
  for (std::int32_t g = 0; g < 4; ++g) {
    if (world.boss_ids[g] == id || world.week_start_bosses[g] == id) return g;
  }
  return -1;
}

std::int32_t first_human_gang(const World& world) {
  for (std::size_t g = 0; g < world.gangs.size() && g < 4; ++g) {
    if (world.gangs[g].human != 0) return static_cast<std::int32_t>(g);
  }
  return -1;
}

}  // namespace

bool World::is_gang_boss(std::uint32_t id) const { return boss_gang_of(*this, id) >= 0; }

namespace {

// The person's names for the paper, written over out.
void news_names_to(const World& world, const Entity& person, PersonNames& out) {
  // Filled in place rather than through a copy of the three names; a
  // refusal leaves them empty, a name without a first one does not.
  const bool named = person_name_parts(world.names_data, person, out);
  if (named && !out.first.empty()) {
    // Callers that print the nickname always get one: a person without his own has the first name
    // repeated there.
    if (out.nick.empty()) out.nick = out.first;
    return;
  }
  // Clears a surname or nickname that came without a first name, so the parts of two different
  // names can't mix.
  if (named) out = PersonNames{};
  // The seed comes from the person's tag, so an unnamed person is given the same name at each call
  // as long as the tag and the names data stay the same.
  const std::uint32_t seed = person_name_seed(person.tag);
  if (world.names_data == nullptr || !world.names_data->pick(seed, false, out.first, out.last) || out.first.empty())
    random_person_name(seed, out.first, out.last);
  out.nick = out.first;
}

}  // namespace

// An unknown id gives three empty parts, not a made-up name.
PersonNames World::news_name_parts(std::uint32_t id) const {
  PersonNames out;
  const Entity* person = entities.find(id);
  if (person == nullptr) return out;
  news_names_to(*this, *person, out);
  return out;
}

// Drops the nickname. Without names data scratch is left untouched; with it, a second call using
// the same scratch overwrites the names behind the first call's views.
NameViews news_name_views(const World& world, const Entity& person, PersonNames& scratch) {
  if (world.names_data == nullptr) {
    // Without a names file only his own first name or the fallback lists
    // name him: a record with a surname alone takes the lists' two names.
    if (!person.first_name.empty()) return {person.first_name, person.last_name};
    return random_person_name_views(person_name_seed(person.tag));
  }
  news_names_to(world, person, scratch);
  return {scratch.first, scratch.last};
}

std::string World::news_person_name(std::uint32_t id) const {
  const Entity* person = entities.find(id);
  if (person == nullptr) return {};
  const std::int32_t boss_of = boss_gang_of(*this, id);
  // Bosses are tested before rank because their parts come from the gang's member names and not
  // from news_name_parts.
  if (boss_of >= 0) {
    PersonNames parts;
    member_name_parts(boss_of, id, parts.first, parts.nick, parts.last);
    return nickname_style(parts.first, parts.nick, parts.last);
  }
  const PersonNames parts = news_name_parts(id);
  if (person->is_street_rank()) return nickname_style(parts.first, parts.nick, parts.last);
  return plain_style(parts.first, parts.last);
}

// Differs from news_person_name only in who gets the nickname among those who aren't bosses: here
// the subtype decides, there is_street_rank does.
std::string World::news_case_name(std::uint32_t id) const {
  const Entity* person = entities.find(id);
  if (person == nullptr) return {};
  if (is_gang_boss(id)) return news_person_name(id);
  const PersonNames parts = news_name_parts(id);
  // These are the subtypes that person_kind_name words as accountant, lawyer, gangster or gang
  // leader.
  if (person->subtype >= 26 && person->subtype <= 31) return nickname_style(parts.first, parts.nick, parts.last);
  return plain_style(parts.first, parts.last);
}

// The gang's own name stands in only when no boss is recorded. A recorded boss who can't be found
// gives an empty text. The two range checks differ because there are four boss slots, while the
// gang list has its own length.
std::string World::gang_boss_name(std::int32_t gang) const {
  if (gang >= 0 && gang < 4 && boss_ids[gang] != 0) return news_person_name(boss_ids[gang]);
  if (gang >= 0 && static_cast<std::size_t>(gang) < gangs.size()) return gangs[static_cast<std::size_t>(gang)].name;
  return {};
}

std::string World::member_full_name(std::int32_t gang, std::uint32_t id) const {
  PersonNames parts;
  member_name_parts(gang, id, parts.first, parts.nick, parts.last);
  return to_upper_latin1(nickname_style(parts.first, parts.nick, parts.last));
}

// Takes a position in the entity list, not an id to look up. It never invents a name: without
// names data or a first name the result is empty. The nickname replaces the first name inside the
// quotes when there is one, as in "Ace" Rocca.
std::string World::quoted_person_name(std::uint64_t index) const {
  if (index >= entities.size() || names_data == nullptr) return {};
  PersonNames parts;
  if (!person_name_parts(names_data, entities.entities[static_cast<std::size_t>(index)], parts) || parts.first.empty())
    return {};
  std::string out = "\"" + (parts.nick.empty() ? parts.first : parts.nick) + "\"";
  if (!parts.last.empty()) out += " " + parts.last;
  return out;
}

// Different parts of the seed choose the group, the first name and the surname, so the three vary
// separately. With 2 groups and 10 names in each list, seed 197121 takes group 1, first name 770 %
// 10 = 0 and surname 3 % 10 = 3.
std::string World::seeded_full_name(std::uint32_t seed) const {
  if (names_data == nullptr || names_data->groups.empty()) return "Mr Smith";
  const data::NameGroup& group = names_data->groups[seed % names_data->groups.size()];
  // Both lists must hold something before the remainders below, which would otherwise divide by
  // zero. Another group isn't tried.
  if (group.male_first.empty() || group.surnames.empty()) return "Mr Smith";
  return group.male_first[(seed / 256) % group.male_first.size()] + " " +
         group.surnames[(seed / 65536) % group.surnames.size()];
}

std::string World::person_kind_name(std::uint32_t id) const {
  const Entity* person = entities.find(id);
  if (person == nullptr) return {};
  // Comes before the subtype switch, so someone who was boss at the start of the week keeps this
  // wording whatever his subtype is now.
  if (is_gang_boss(id)) return "Gang leader";
  const std::int32_t human = first_human_gang(*this);
  // Decides whether the player learns a gang member's trade or sees just "Man" or "Woman". With no
  // human gang nobody is known. Subtype 30 and the public offices are worded without this test.
  const bool known = human >= 0 && person->visible_to_gang(human);
  const bool female = person->sex == 2;
  const char* plain = female ? "Woman" : "Man";
  switch (person->subtype) {
    case 17: case 18: return "Policeman";
    case 19: case 20: return "FBI agent";
    case 21: return "Judge";
    case 22: return "Attorney";
    case 23: return female ? "Business woman" : "Business man";
    case 24: return "Priest";
    case 25: return "Reporter";
    case 26: return known ? "Accountant" : plain;
    case 27: return known ? "Lawyer" : plain;
    case 28: case 29: case 31: return known ? "Gangster" : plain;
    case 30: return "Gang leader";
    case 32: return "Mayor";
    case 33: return "Police chief";
    case 34: return "FBI director";
    case 35: return "Editor";
    case 36: return "Informant";
    default: return plain;
  }
}

}  // namespace vyr::core
