/*
 * Builds a ranking of at most six persons by scanning each listed gang's posts, lieutenants and
 * crews and then the hire pool, offering every candidate to one shared insert step. That step
 * alone applies the notoriety floor, the custody test, the duplicate check and the ordering, so
 * the scan may offer a person more than once. Scan order matters only between equals, where
 * whoever was offered first ranks higher. Publishing the result is a separate step that writes to
 * the entities.
 */
#include "core/law/most_wanted.h"

#include <algorithm>

#include "core/world/entity.h"
#include "core/world/hold_state.h"

namespace vyr::core {

namespace {

// Reads the low sixteen bits as signed, so a stored 0xFFFF counts as -1 and falls below the floor.
int notoriety_of(const Entity& e) { return static_cast<std::int16_t>(e.notoriety); }

// A person of the gang the ranking counts as one of its men: not written
// off, not the boss class, and one of the gang's kinds or made for it.
bool is_member(const Entity& e, int gang) {
  if (e.category != kCategoryPerson || e.gang != gang || e.written_off() || e.subtype == 31) return false;
  // Subtype 31 was already turned away above, so the range admits 26 to 30; class 255 admits a
  // person of another subtype.
  return (e.subtype >= 26 && e.subtype <= 31) || e.entity_class == 255;
}

// A null table, or one too short to cover the index, means the person manages nothing.
bool manages_cell(const std::vector<std::uint8_t>* managers, std::size_t i) {
  return managers != nullptr && i < managers->size() && (*managers)[i] != 0;
}

bool full_lieutenant(const Entity& e, int gang) {
  return is_member(e, gang) && e.subtype == 28 && e.role == 31 && !e.convicted() && e.entity_class != 15;
}

// A head under the lieutenant who leads men of his own and manages nothing.
bool sub_lieutenant(const std::vector<Entity>& store, std::size_t i, int gang, std::uint32_t lieutenant,
                    const std::vector<std::uint8_t>* managers) {
  const Entity& e = store[i];
  return is_member(e, gang) && e.subtype == 28 && e.role != 31 && e.commander == lieutenant && !e.convicted() &&
         e.entity_class != 15 && !manages_cell(managers, i);
}

}  // namespace

bool MostWantedList::contains(std::uint32_t id) const {
  return id != 0 && std::find(ids.begin(), ids.begin() + count, id) != ids.begin() + count;
}

void MostWantedList::insert(std::uint32_t id, const std::vector<Entity>& store) {
  // Ids are one-based: id n lives at store[n - 1], so an id equal to the store's size is still
  // valid.
  if (id == 0 || id > store.size() || contains(id)) return;
  const Entity& p = store[id - 1];
  const int n = notoriety_of(p);
  if (n < kLeastNotoriety || arrested_or_held(p)) return;
  if (count == kSlots && notoriety_of(store[ids[kSlots - 1] - 1]) >= n) return;
  // Passing equals keeps the earlier man ahead: with 40, 30, 20 listed, a new 30 lands at index 2.
  std::uint32_t at = 0;
  while (at < count && notoriety_of(store[ids[at] - 1]) >= n) ++at;
  // A full list starts the shift at index 5, overwriting the last man; with four listed it starts
  // at 4, the first free slot.
  const std::uint32_t last = std::min(count, kSlots - 1);
  for (std::uint32_t k = last; k > at; --k) ids[k] = ids[k - 1];
  ids[at] = id;
  if (count < kSlots) ++count;
}

void MostWantedList::publish(EntityStore& entities) const {
  for (std::uint32_t k = 0; k < count; ++k) {
    Entity* e = entities.find(ids[k]);
    if (e == nullptr) continue;
    // Gang 2 gives own = 4 and adds 0x0B; bits already set in known_by stay set.
    const std::uint8_t own = e->gang >= 0 && e->gang <= 3 ? static_cast<std::uint8_t>(1u << e->gang) : 0;
    e->known_by = static_cast<std::uint8_t>(e->known_by | (0x0F & ~own));
  }
}

std::vector<std::uint32_t> MostWantedList::alive_members(const MostWantedList& list, const EntityStore& entities) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t k = 0; k < list.count && k < kSlots; ++k) {
    const Entity* e = entities.find(list.ids[k]);
    if (e != nullptr && e->alive != 0) out.push_back(list.ids[k]);
  }
  return out;
}

MostWantedList most_wanted_lists(const std::vector<Entity>& store, const std::array<GangPosts, 4>& gangs,
                                 const std::vector<std::uint8_t>* managers,
                                 const std::vector<std::uint32_t>* hire_pool) {
  MostWantedList list;
  for (int g = 0; g < 4; ++g) {
    const GangPosts& posts = gangs[static_cast<std::size_t>(g)];
    if (posts.listed == 0) continue;
    list.insert(posts.accountant_id, store);
    list.insert(posts.lawyer_id, store);
    list.insert(posts.boss_id, store);
    for (std::size_t l = 0; l < store.size(); ++l) {
      if (!full_lieutenant(store[l], g)) continue;
      const std::uint32_t lieutenant = entity_id(l);
      list.insert(lieutenant, store);
      for (std::size_t k = 0; k < store.size(); ++k) {
        const Entity& man = store[k];
        if (k == l || !is_member(man, g) || man.alive == 0 || man.convicted() || man.subtype == 28) continue;
        if (man.commander != lieutenant) continue;
        const std::uint32_t leader = man.leader_id;
        // This must accept the same leaders as the sub-lieutenant pass below, or a man skipped
        // here would not be offered there.
        if (leader != 0 && leader <= store.size() && store[leader - 1].alive != 0 &&
            sub_lieutenant(store, leader - 1, g, lieutenant, managers)) {
          continue;  // counted under his sub-lieutenant below
        }
        list.insert(entity_id(k), store);
      }
      for (std::size_t s = 0; s < store.size(); ++s) {
        if (store[s].alive == 0 || !sub_lieutenant(store, s, g, lieutenant, managers)) continue;
        const std::uint32_t head = entity_id(s);
        list.insert(head, store);
        for (std::size_t k = 0; k < store.size(); ++k) {
          const Entity& man = store[k];
          // Men are matched by leader alone here; their own commander is not compared with the
          // lieutenant.
          if (k == s || !is_member(man, g) || man.alive == 0 || man.leader_id != head || man.convicted()) continue;
          if (man.subtype == 28 && man.entity_class == 15) continue;
          list.insert(entity_id(k), store);
        }
      }
    }
  }
  if (hire_pool != nullptr) {
    for (const std::uint32_t id : *hire_pool) {
      if (id == 0 || id > store.size()) continue;
      const Entity& e = store[id - 1];
      if (e.category == kCategoryPerson && e.alive != 0 && !e.convicted()) list.insert(id, store);
    }
  }
  return list;
}

}  // namespace vyr::core
