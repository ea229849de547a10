// Taking people on: the player's hire list, the hire of one listed person,
// the common step from a hire register into a gang, the names the rest of
// the program shows, and the members who move with a gang's headquarters.

#include <algorithm>

#include "core/economy/armoury.h"
#include "core/world/hold_state.h"
#include "core/world/person_names.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Looks at no more than the first four records and takes the lowest match, so the result is 0 to
// 3, or -1 when none of them is human. Callers must test for -1 before they use it as an index.
std::int32_t first_human_gang(const std::vector<GangRecord>& gangs) {
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (gangs[g].human != 0) return static_cast<std::int32_t>(g);
  }
  return -1;
}

std::int32_t tuning_or(const std::vector<std::int32_t>& values, std::size_t k, std::int32_t fallback) {
  return values.size() > k ? values[k] : fallback;
}

}  // namespace

// Tries the sources in order: the stored boss name, the person's own name parts, a name made from
// his tag, then the gang's name. False means that first holds a gang name and not a person's. With
// no person and no valid gang it returns true with all three strings empty.
bool World::member_name_parts(std::int32_t gang, std::uint32_t person_id, std::string& first, std::string& second,
                              std::string& surname) const {
  first.clear();
  second.clear();
  surname.clear();
  const Entity* p = entities.find(person_id);
  // The stored boss name applies only while the person's own first and last names are both empty,
  // so a name on the record wins over it.
  if (gang >= 0 && gang < 4 && p != nullptr && person_id == stored_boss_ids[gang] && p->first_name.empty() &&
      p->last_name.empty()) {
    const BossNames& b = stored_boss_names[static_cast<std::size_t>(gang)];
    if (!b.first_name.empty() || !b.last_name.empty()) {
      first = b.first_name;
      second = b.nickname;
      surname = b.last_name;
      return true;
    }
  }
  if (p != nullptr) {
    PersonNames names;
    if (person_name_parts(names_data, *p, names)) {
      first = names.first;
      surname = names.last;
      second = names.nick.empty() ? names.first : names.nick;
      return true;
    }
    // Both name sources get the same seed, taken from the tag. The random name steps in when there
    // is no name data, when the pick fails, or when it yields an empty first name.
    const std::uint32_t seed = person_name_seed(p->tag);
    if (names_data == nullptr || !names_data->pick(seed, false, first, surname) || first.empty()) {
      random_person_name(seed, first, surname);
    }
    second = first;
    return true;
  }
  if (gang >= 0 && static_cast<std::size_t>(gang) < gangs.size()) {
    first = gangs[static_cast<std::size_t>(gang)].name;
    return false;
  }
  return true;
}

// Reads the cursor without moving it, so repeated calls give the same name until the cursor or the
// name data changes. On false the two output strings are left as they were.
bool World::draw_random_name(bool female, std::string& first, std::string& surname) const {
  if (names_data == nullptr || names_data->groups.empty()) return false;
  const NameCursor& r = name_cursors[female ? 1 : 0];
  // The remainder keeps any cursor value inside its list: a value of 7 with 5 groups picks group
  // 2.
  const data::NameGroup& set = names_data->groups[r.group % names_data->groups.size()];
  // The female argument chooses the cursor, but the cursor's own use_female flag chooses the list.
  // A group with no female first names falls back to the male ones.
  const std::vector<std::string>& list =
      r.use_female != 0 && !set.female_first.empty() ? set.female_first : set.male_first;
  if (list.empty() || set.surnames.empty()) return false;
  first = list[r.first % list.size()];
  surname = set.surnames[r.last % set.surnames.size()];
  return true;
}

bool World::is_player_member(std::uint64_t index) const {
  const std::int32_t h = first_human_gang(gangs);
  if (h < 0 || index >= entities.size()) return false;
  const Entity& e = entities.entities[index];
  return e.alive != 0 && e.category == kCategoryPerson && e.gang == h;
}

// Keeps the register's order and returns entity indices, not ids. Someone employed by another gang
// stays on the list; the dead, the held, the imprisoned and the player's own members are passed
// over.
std::vector<std::uint64_t> World::listed_for_hire() const {
  std::vector<std::uint64_t> out;
  const std::int32_t h = first_human_gang(gangs);
  if (h < 0) return out;
  for (const std::uint32_t id : hire_registers[static_cast<std::size_t>(h)]) {
    const Entity* e = entities.find(id);
    if (e == nullptr || e->category != kCategoryPerson || e->alive == 0) continue;
    if (is_held(*e) || in_custody(*e) || e->in_prison != 0 || e->gang == h) continue;
    out.push_back(entity_index(id));
  }
  return out;
}

// Common step that makes a person a member of the gang. It does not strike him from the register;
// hire_listed does that first. Subtype and role must already be final here, because the loyalty
// base and the handling of a carried item depend on them.
void World::take_from_register(std::uint64_t index, std::int32_t gang) {
  if (index >= entities.size() || gang < 0 || static_cast<std::size_t>(gang) >= gangs.size()) return;
  Entity& e = entities.entities[index];
  const GangRecord& record = gangs[static_cast<std::size_t>(gang)];
  if (e.gang >= 0 && e.gang != gang && e.captive == 0) {
    sim_log("hire register: #%zu still employed by g%d at the register of g%zu (retail releases nobody here)",
            static_cast<std::size_t>(index), e.gang, static_cast<std::size_t>(gang));
  }
  if (e.subtype == 26) {
    e.walk_block.fill(0);
    e.evasion_slot = 0;
  }
  e.gang = gang;
  e.captive = 0;
  e.hired_week = week + 1;
  // A gang without a headquarters has negative coordinates; the person then stays where he is and
  // his home is left unchanged.
  if (record.hq_x >= 0 && record.hq_y >= 0) {
    // The home keeps the whole headquarters cell; stored files keep its low
    // byte.
    entities.set_place(e, static_cast<std::uint16_t>(record.hq_x), static_cast<std::uint16_t>(record.hq_y), 48, 48);
    e.home_x = static_cast<std::uint16_t>(record.hq_x);
    e.home_y = static_cast<std::uint16_t>(record.hq_y);
    e.has_home = 1;
  }
  e.pool_age = 100;
  // Clamped before the cast to 16 bits, which would otherwise wrap: 65536 would be stored as 0.
  const std::int32_t w = std::max(e.role_wage(), 0);
  e.wage = static_cast<std::uint16_t>(std::min(w, 0xFFFF));
  e.expected_wage = e.wage;
  // One bit for each of the first four gangs: gang 2 sets the value 4 and leaves the other bits
  // alone.
  if (gang < 4) e.known_by = static_cast<std::uint8_t>(e.known_by | (1u << gang));
  if (e.subtype >= 26 && e.subtype <= 29) {
    const std::int32_t hood_base = tuning_or(tuning_values, 69, 180);
    std::int32_t base = hood_base;
    if (e.subtype == 26 || e.subtype == 27) base = tuning_or(tuning_values, 67, 100);
    if (e.subtype == 28) base = e.role == 31 ? 10 : 50;
    // Loyalty towards each of the four gangs is the base's distance from hood_base plus the turf
    // bonus, kept to eight bits. For subtype 28 with role 31 and the fallback 180, 10 - 180 + 200
    // gives 30, while a bonus of 100 gives -70, stored as 186. Subtype 29 gets the bare bonus.
    for (int h = 0; h < 4; ++h) {
      e.loyalty[static_cast<std::size_t>(h)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(base - hood_base + home_turf_bonus(e, h)) & 0xFF);
    }
  }
  // The item goes into the gang's armoury before the field is cleared. One without an armoury
  // slot, or a gang numbered 4 or above, adds nothing to stock, yet the person still gives the
  // item up.
  if ((e.subtype == 28 || e.subtype == 29 || e.subtype == 31) && e.carried_item != 0) {
    const int slot = armoury_slot_of_item(e.carried_item);
    if (slot >= 0 && gang < 4) armoury[static_cast<std::size_t>(gang)][static_cast<std::size_t>(slot)] += 1;
    e.carried_item = 0;
  }
  // Old orders and the old walk go first, and the walker is ensured before wander uses it. Without
  // a random source he is not set wandering.
  orders.clear_orders(index);
  movement.bind_map(city_map());
  movement.cancel_walk(index);
  movement.ensure_walker(index);
  if (rng) movement.wander(e, index, *rng);
}

// Role 15 puts the person under the given lieutenant, 16 makes him a lieutenant and 26 leaves him
// without a commander. Subtypes 26 and 27 fill a post in the gang record whatever the role. All
// refusals come before the first change, so a false result leaves the register and the person
// untouched.
bool World::hire_listed(std::uint64_t index, std::int32_t role, std::uint64_t lieutenant) {
  const std::int32_t g = first_human_gang(gangs);
  if (g < 0) return false;
  const std::vector<std::uint64_t> listed = listed_for_hire();
  if (std::find(listed.begin(), listed.end(), index) == listed.end()) return false;
  Entity& e = entities.entities[index];
  const bool specialist = e.subtype == 26 || e.subtype == 27;
  if (!specialist && role == 15 && (lieutenant >= entities.size() || !is_gang_lieutenant(g, lieutenant))) return false;
  std::vector<std::uint32_t>& reg = hire_registers[static_cast<std::size_t>(g)];
  // Strikes every entry with this id, so a duplicate cannot keep him listed.
  reg.erase(std::remove(reg.begin(), reg.end(), entity_id(index)), reg.end());
  GangRecord& record = gangs[static_cast<std::size_t>(g)];
  if (specialist) {
    // A reference into the gang record, so the assignment further down fills the post itself.
    std::uint32_t& post = e.subtype == 26 ? record.accountant_id : record.lawyer_id;
    if (is_gang_member(g, post) && entities.find(post)->category == kCategoryPerson) {
      release_member(entity_index(post), true);
    }
    take_from_register(index, g);
    // Written after the previous holder's release, so the new id is what remains in the post.
    post = entity_id(index);
    sim_log("hire: listed tag-%u #%zu takes the %s slot", e.tag, static_cast<std::size_t>(index),
            e.subtype == 26 ? "accountant" : "lawyer");
    return true;
  }
  if (role == 16) {
    // Subtype and role change before take_from_register so that it picks the loyalty base of 10
    // meant for role 31.
    entities.set_subtype(e, 28);
    e.role = 31;
    e.collected_cash = 0;
    e.team_name = team_name(e);
    e.commander = 0;
    take_from_register(index, g);
  } else {
    take_from_register(index, g);
    if (role == 15) {
      // Set after the common step. Clearing the crew fields makes him a direct member of the team
      // and not part of a crew.
      e.commander = entity_id(lieutenant);
      e.in_crew = 0;
      e.crew_slot = 0;
    } else if (role == 26) {
      e.commander = 0;
      e.crew_slot = 0;
    }
  }
  sim_log("hire: listed tag-%u #%zu by cmd %d wage %u", e.tag, static_cast<std::size_t>(index), role,
          static_cast<unsigned>(e.wage));
  return true;
}

std::int32_t World::hire_all_listed() {
  std::int32_t hired = 0;
  // The loop runs over a copy, so hire_listed may shrink the register meanwhile. A duplicate entry
  // fails on its second turn and is not counted.
  for (const std::uint64_t i : listed_for_hire()) {
    const std::uint8_t s = entities.entities[i].subtype;
    // Each specialist hire replaces the holder of the post, so hiring them in bulk would release
    // one after another.
    if (s == 26 || s == 27) continue;
    hired += hire_listed(i, 26, 0) ? 1 : 0;
  }
  return hired;
}

// Builds an ordered list without repeats: accountant and lawyer, unattached subtype 29 members,
// parked members, then each lieutenant of role 31 followed by his team. The boss is left out.
std::vector<std::uint64_t> World::hq_followers(std::int32_t gang) const {
  std::vector<std::uint64_t> out;
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size()) return out;
  const GangRecord& record = gangs[static_cast<std::size_t>(gang)];
  const std::uint32_t boss = boss_ids[gang];
  const std::vector<std::uint8_t> managers = premises_manager_mask(city_map(), entities.size());
  std::vector<std::uint8_t> taken(entities.size(), 0);
  std::vector<std::int32_t> imported_tags;
  if (image.gangs.ok) {
    const data::GangImage& gi = image.gangs.gangs[static_cast<std::size_t>(gang)];
    // Only the first first_list_count imported lieutenants are barred here, capped at the list's
    // size; gang_lieutenants bars the whole list.
    const std::size_t n = std::min<std::size_t>(gi.first_list_count, gi.lieutenants.size());
    for (std::size_t i = 0; i < n; ++i) imported_tags.push_back(gi.lieutenants[i].tag);
  }
  // Shared test for all passes after the two specialists. It reads taken, so a person added by an
  // earlier pass is refused by the later ones.
  const auto eligible = [&](std::size_t i) {
    const Entity& e = entities.entities[i];
    if (taken[i] != 0 || e.category != kCategoryPerson || e.alive == 0 || e.gang != gang) return false;
    const std::uint32_t id = entity_id(i);
    if (id == boss || id == record.accountant_id || id == record.lawyer_id) return false;
    if (e.subtype < 26 || e.subtype > 31 || e.subtype == 30) return false;
    if ((e.subtype == 28 || e.subtype == 31) && e.entity_class == 15) return false;
    if (e.captive != 0 || managers[i] != 0) return false;
    // The tag alone does not bar a person; his class must also be 6 plus the gang, which is 8 for
    // gang 2.
    if (e.entity_class == 6 + gang &&
        std::find(imported_tags.begin(), imported_tags.end(), static_cast<std::int32_t>(e.tag)) != imported_tags.end()) {
      return false;
    }
    return true;
  };
  const auto add = [&](std::size_t i) {
    taken[i] = 1;
    out.push_back(i);
  };
  // The specialists are checked by hand because eligible refuses them. Ids are one above the
  // index, hence id - 1, and 0 means an empty post. The taken test covers one person holding both
  // posts.
  for (const std::uint32_t id : {record.accountant_id, record.lawyer_id}) {
    if (id == 0 || id == boss || id > entities.size() || taken[id - 1] != 0) continue;
    const Entity& e = entities.entities[id - 1];
    if (e.category == kCategoryPerson && e.alive != 0 && e.gang == gang) add(id - 1);
  }
  const std::size_t n = entities.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entity& e = entities.entities[i];
    if (e.subtype == 29 && e.commander == 0 && e.parked == 0 && e.in_crew == 0 && eligible(i)) add(i);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (entities.entities[i].parked != 0 && eligible(i)) add(i);
  }
  // Ordinary lieutenants come with their teams first, reserve ones in the second round.
  for (std::uint8_t reserve = 0; reserve <= 1; ++reserve) {
    for (std::size_t l = 0; l < n; ++l) {
      const Entity& lt = entities.entities[l];
      if (lt.subtype != 28 || lt.role != 31 || lt.reserve_lieutenant != reserve || lt.parked != 0 || !eligible(l)) {
        continue;
      }
      add(l);
      const std::uint32_t d = entity_id(l);
      // Direct members first: no crew, or a crew slot that names the lieutenant himself. Subtype
      // 28 waits for the later passes.
      for (std::size_t i = 0; i < n; ++i) {
        const Entity& e = entities.entities[i];
        if (e.commander == d && e.subtype != 28 && e.in_crew == 0 && (e.crew_slot == 0 || e.crew_slot == d) &&
            eligible(i)) {
          add(i);
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        const Entity& e = entities.entities[i];
        if (e.commander == d && e.in_crew != 0 && eligible(i)) add(i);
      }
      // Crew heads are of subtype 28 with a role other than 31. Each is followed by the people
      // whose crew slot names him and whose commander is still the lieutenant.
      for (std::size_t h = 0; h < n; ++h) {
        const Entity& head = entities.entities[h];
        if (head.subtype != 28 || head.role == 31 || head.commander != d || !eligible(h)) continue;
        add(h);
        const std::uint32_t head_id = entity_id(h);
        for (std::size_t i = 0; i < n; ++i) {
          const Entity& e = entities.entities[i];
          if (e.crew_slot == head_id && e.commander == d && eligible(i)) add(i);
        }
      }
    }
  }
  return out;
}

}  // namespace vyr::core
