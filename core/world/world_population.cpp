// The city's resident population and the hire pool of free hoods. Both are
// topped up to fixed targets, never grown without bound: residents per
// resident site, ten hoods in the pool.

#include <algorithm>
#include <functional>
#include <numeric>

#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Subtracted from the slot index, so tags wrap to the top of the range: index 5 with no synthetic
// entities gets 0xFFD00005.
constexpr std::uint32_t kCreatedTagBase = 0x300000u;

// One rule for a resident site: which cells it matches, which subtype lives there and how many
// free residents the site is filled up to. The first matching row is used, so {3, 67, 26, 5} keeps
// five residents of subtype 26 at a building with business row 67.
struct ResidentRow {
  std::uint8_t kind;  // 3 building, 8 site
  std::uint8_t key;   // business type, or site code
  std::uint8_t subtype;
  std::int32_t target;
};

constexpr ResidentRow kResidentRows[] = {
    {3, 0, 26, 1},  {3, 67, 26, 5}, {3, 70, 27, 1}, {3, 57, 29, 2},
    {3, 91, 29, 2}, {3, 124, 29, 5}, {8, 1, 27, 5}, {8, 2, 29, 5},
};

std::int32_t tuning_or(const std::vector<std::int32_t>& values, std::size_t index, std::int32_t fallback) {
  return index < values.size() ? values[index] : fallback;
}

// True when any of the four gang lists holds the id, which keeps that person out of the count of
// free residents.
bool on_register(const std::array<std::vector<std::uint32_t>, 4>& lists, std::uint32_t id) {
  for (const auto& list : lists) {
    if (std::find(list.begin(), list.end(), id) != list.end()) return true;
  }
  return false;
}

bool civilian_resident_subtype(std::uint8_t s) { return s == 26 || s == 27 || s == 29; }

}  // namespace

// Two cells with the same key belong to the same site, which is how residents standing anywhere on
// it are found. Without a map the key is -1.
std::int64_t World::site_key(std::uint32_t x, std::uint32_t y) const {
  const CellMap* m = city_map();
  return m != nullptr ? m->site_key(x, y) : -1;
}

// Turns the slots of removed entities into places for new persons. It has to run before
// add_created_person can reuse anything, as that method takes slots only from this list.
void World::free_removed_slots() {
  free_slots.clear();
  std::vector<std::uint8_t> gone(entities.size(), 0);
  for (const std::uint32_t id : removed_ids) {
    const Entity* e = entities.find(id);
    // An id listed twice is taken once, and an id whose slot is occupied again is passed over.
    if (e == nullptr || e->category != kCategoryEmpty || gone[entity_index(id)] != 0) continue;
    gone[entity_index(id)] = 1;
    free_slots.push_back(id);
  }
  if (free_slots.empty()) return;
  // References to the dropped ids are cleared before the slots are reused; otherwise an old
  // reference would come to mean the new person.
  remap_entity_ids(EntityRemap::dropping(std::move(gone)));
  // Sorted from high to low because slots are taken from the back: 40, 33, 12 hands out 12 first.
  std::sort(free_slots.begin(), free_slots.end(), std::greater<>());
}

// Puts the person into the lowest freed slot, or at the end when there is none, and returns the
// id. A reused slot leaves removed_ids, since it is occupied again.
std::uint32_t World::add_created_person(Entity person) {
  std::size_t index = entities.size();
  if (!free_slots.empty()) {
    index = entity_index(free_slots.back());
    free_slots.pop_back();
    std::erase(removed_ids, entity_id(index));
  }
  person.tag = static_cast<std::uint32_t>(index - entities.synthetic_count) - kCreatedTagBase;
  if (index == entities.size()) return entities.append(std::move(person));
  entities.replace(index, std::move(person));
  return entity_id(index);
}

void World::mint_civilian(std::uint8_t subtype, const CellPos& at, bool set_home) {
  Entity e;
  e.category = kCategoryPerson;
  e.subtype = subtype;
  e.entity_class = 254;
  e.gang = -1;
  e.x = static_cast<std::uint16_t>(at.x);
  e.y = static_cast<std::uint16_t>(at.y);
  e.sub_x = 48;
  e.sub_y = 48;
  e.motion = subtype == 29 ? 3 : 4;
  if (set_home) {
    // Homes stay 16-bit in memory.
    e.home_x = static_cast<std::uint16_t>(at.x);
    e.home_y = static_cast<std::uint16_t>(at.y);
  }
  // This draw comes before the look is rolled, so the order of the two decides what a given seed
  // produces.
  if (subtype == 22 && rng) e.stats[0] = static_cast<std::uint8_t>(rng->uniform(128) + 128);
  if (rng) e.roll_look(appearance, *rng);
  add_created_person(std::move(e));
}

// Fills the pool from the hood records, using each record once until hood_used is cleared by a new
// game. It returns the number created, which falls short of the gap when the records run out.
std::int32_t World::top_up_hoods() {
  CellMap* m = city_map();
  if (m == nullptr || !rng || hood_records == nullptr || hood_records->empty()) return 0;
  auto living = [&](std::uint32_t id) {
    const Entity* e = entities.find(id);
    return e != nullptr && e->category == kCategoryPerson && e->alive != 0;
  };
  // The dead leave both lists before the gap is measured, so their places are filled in this same
  // call.
  hood_pool.erase(std::remove_if(hood_pool.begin(), hood_pool.end(), [&](std::uint32_t id) { return !living(id); }),
                  hood_pool.end());
  hood_ids.erase(std::remove_if(hood_ids.begin(), hood_ids.end(), [&](std::uint32_t id) { return !living(id); }),
                 hood_ids.end());
  const std::int64_t wanted = static_cast<std::int64_t>(kHoodPoolSize) - static_cast<std::int64_t>(hood_pool.size());
  if (wanted <= 0) return 0;
  const std::size_t records = hood_records->size();
  const std::size_t usable = std::min(records, kHoodRecordsUsed);
  movement.map = m;
  pavement.bind(entities, *m, movement);
  std::int32_t created = 0;
  for (std::int64_t k = 0; k < wanted; ++k) {
    const std::uint32_t r = rng->next();
    std::size_t chosen = records;
    for (std::size_t i = 0; i < records; ++i) {
      // The search starts at a random record and goes round once: with 100 records and a draw of
      // 250 it tries 50 to 99, then 0 to 49. Records beyond the usable ones are stepped over, not
      // chosen.
      const std::size_t p = (r % records + i) % records;
      if (p < usable && hood_used[p] == 0) {
        chosen = p;
        break;
      }
    }
    if (chosen == records) continue;
    const HoodRow& rec = (*hood_records)[chosen];
    Entity e;
    e.category = kCategoryPerson;
    e.subtype = 29;
    e.entity_class = 254;
    e.gang = -1;
    e.role = 29;
    e.motion = 3;
    e.sub_x = 48;
    e.sub_y = 48;
    int hx = 0;
    int hy = 0;
    if (pavement.spawn_point(movement, *rng, 9, hx, hy)) {
      e.x = static_cast<std::uint16_t>(hx);
      e.y = static_cast<std::uint16_t>(hy);
      e.home_x = static_cast<std::uint16_t>(hx);
      e.home_y = static_cast<std::uint16_t>(hy);
      e.has_home = 1;
    }
    int sx = 0;
    int sy = 0;
    // Home and starting place are drawn separately. If no starting place is found, the hood stands
    // at the home cell set above.
    if (pavement.spawn_point_any(movement, *rng, sx, sy)) {
      e.x = static_cast<std::uint16_t>(sx);
      e.y = static_cast<std::uint16_t>(sy);
    }
    const AppearanceTables& t = appearance;
    if (!t.classes.empty() && !t.looks.empty() && !t.sprite_sets.empty()) {
      // This sex serves only the appearance roll; the record's own value replaces it below.
      e.sex = rng->next() % 10 == 0 ? 2 : 1;
      e.look_class = rec[kHoodLookClass];
      e.roll_appearance(t, *rng);
    }
    if (e.carried_item != 9 && e.carried_item != 10) {
      // The low two bits become 1, 2 or 3, and 0 for those carrying item 9 or 10.
      e.motion = static_cast<std::uint16_t>((e.motion & ~3u) | (rng->next() % 3 + 1));
    } else {
      e.motion = static_cast<std::uint16_t>(e.motion & ~3u);
    }
    e.sex = rec[kHoodSecondSex] != 0 ? 2 : 1;
    e.alertness = rec[kHoodAlertness];
    // Reorders the record's stats: the first comes from offset 9, the second from 7, the fifth
    // from 0.
    static constexpr std::size_t kStatFrom[10] = {9, 7, 2, 1, 0, 5, 3, 8, 6, 4};  // r10, r8, r3, ...
    for (std::size_t i = 0; i < 10; ++i) e.stats[i] = rec[kHoodStats + kStatFrom[i]];
    e.look_class = rec[kHoodLookClass];
    e.first_name_index = rec[kHoodNames];
    e.last_name_index = rec[kHoodNames + 1];
    e.nickname_index = rec[kHoodNames + 2];
    const std::uint8_t* f = &rec[kHoodLookBits];
    // Packs five bytes into 15 bits of 6, 2, 3, 1 and 3, lowest first: 5, 1, 2, 1, 3 give 5 + 64 +
    // 512 + 2048 + 12288 = 14917.
    e.look = (f[0] & 63u) + ((f[1] & 3u) << 6) + ((f[2] & 7u) << 8) + ((f[3] & 1u) << 11) + ((f[4] & 7u) << 12);
    const std::uint32_t id = add_created_person(std::move(e));
    hood_used[chosen] = 1;
    if (std::find(hood_pool.begin(), hood_pool.end(), id) == hood_pool.end()) {
      hood_pool.push_back(id);
      hood_ids.push_back(id);
    }
    sim_log("hood top-up: record %zu minted as idx1 %u at (%u,%u)", chosen, id, static_cast<unsigned>(e.x),
            static_cast<unsigned>(e.y));
    ++created;
  }
  return created;
}

// Frees slots, fills the hood pool, then visits every resident site: some residents leave, the
// free ones are counted, and the gap is filled by moving persons in or creating them. The result
// adds up those moved, removed and created at the sites; new hoods are not in it.
std::int32_t World::top_up_population(bool attach) {
  CellMap* m = city_map();
  if (m == nullptr || !rng) return 0;
  free_removed_slots();
  // A copy is needed because free_slots shrinks as persons are added, and the end of the method
  // must know which slots were on offer.
  const std::vector<std::uint32_t> freed = free_slots;
  top_up_hoods();
  // Taken after the hoods, so only persons appended for the sites lie at or beyond this index.
  const std::size_t first_new = entities.size();
  movement.map = m;
  pavement.bind(entities, *m, movement);
  // Values below 2 become 1, which gives a remainder of 0 and avoids a division by zero.
  auto spread = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 2 ? 1 : v); };
  const std::uint32_t spread_a = spread(tuning_or(tuning_values, 42, 256));
  const std::int32_t base_a = tuning_or(tuning_values, 43, 0);
  const std::uint32_t spread_b = spread(tuning_or(tuning_values, 16, 128));
  const std::int32_t base_b = tuning_or(tuning_values, 17, 0);
  std::int32_t moved = 0;
  std::int32_t removed = 0;
  std::int32_t created = 0;

  // Matches the cells whose rows above house subtype 29, so nobody is drawn away from one such
  // site to fill another.
  auto hood_site = [&](std::uint32_t x, std::uint32_t y) {
    const Cell* c = m->cell_at(x, y);
    if (c == nullptr) return false;
    if (c->kind == 3) return c->business_row == 57 || c->business_row == 91 || c->business_row == 124;
    return c->kind == 8 && c->sub_kind == 2;
  };

  const std::uint32_t w = m->width_cells();
  const std::uint32_t h = m->height_cells();
  for (std::uint32_t x = 0; x < w; ++x) {
    for (std::uint32_t y = 0; y < h; ++y) {
      const Cell* cell = m->cell_at(x, y);
      // Cells that point to an anchor are skipped, so a building of several cells is filled once.
      if (cell == nullptr || cell->has_anchor()) continue;
      const ResidentRow* row = nullptr;
      for (const ResidentRow& r : kResidentRows) {
        if (r.kind != cell->kind) continue;
        if (r.kind == 3 && cell->business_row == r.key) row = &r;
        if (r.kind == 8 && cell->sub_kind == r.key && is_site_anchor(*cell)) row = &r;
        if (row != nullptr) break;
      }
      if (row == nullptr) continue;

      std::array<std::uint8_t, 4> a{};
      std::array<std::int32_t, 4> b{};
      for (std::size_t g = 0; g < 4; ++g) {
        // An independent site passes on its own influence values without a draw. The others draw
        // two numbers for each gang, even if the site then proves unreachable or full, so moving
        // these draws would change everything rolled later.
        if (cell->independent != 0) {
          a[g] = cell->influence[g];
          b[g] = cell->influence[g];
        } else {
          a[g] = static_cast<std::uint8_t>(rng->next() % spread_a + static_cast<std::uint32_t>(base_a));
          b[g] = static_cast<std::int32_t>(rng->next() % spread_b) + base_b;
        }
      }
      if (!pavement.site_reachable(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), movement, rng.get())) {
        continue;
      }

      const std::int64_t key = site_key(x, y);
      entities.track_positions();
      std::vector<std::size_t> residents;
      for (std::size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities.entities[i];
        if (e.category != kCategoryPerson || e.alive == 0 || e.held != 0 || e.in_vehicle != 0) continue;
        if (site_key(e.x, e.y) != key) continue;
        residents.push_back(i);
      }
      auto stamp = [&](std::size_t i) {
        return i < entities.position_stamps.size() ? entities.position_stamps[i] : 0;
      };
      // Residents are handled by position stamp, lowest first, then by index. The order matters
      // because each draw below falls to the next person in line.
      std::stable_sort(residents.begin(), residents.end(),
                       [&](std::size_t l, std::size_t r) { return stamp(l) != stamp(r) ? stamp(l) < stamp(r) : l < r; });

      std::int32_t free_count = 0;
      for (std::size_t i : residents) {
        Entity& e = entities.entities[i];
        const std::uint32_t id = entity_id(i);
        if (e.gang == -1 && civilian_resident_subtype(e.subtype) && !on_register(gang_registers, id) &&
            std::find(street_pool.begin(), street_pool.end(), id) != street_pool.end()) {
          // A free resident from the street pool leaves with a chance of one in four, and the
          // place can be refilled below in the same call. Residents outside that pool use no draw.
          if ((rng->next() & 3) == 0) {
            remove_entity(i);
            ++removed;
            continue;
          }
        }
        if (e.alive != 0 && e.gang == -1 && civilian_resident_subtype(e.subtype) && !on_register(gang_registers, id)) {
          ++free_count;
        }
      }

      // Bounded: each pass fills one place.
      for (; free_count < row->target; ++free_count) {
        std::size_t taken = entities.size();
        for (std::uint32_t id : street_pool) {
          const Entity* e = entities.find(id);
          if (e == nullptr || e->category != kCategoryPerson || e->alive == 0 || e->subtype != row->subtype) continue;
          if (e->captive_flag != 0 || e->held != 0) continue;
          // For a building of subtype 29 the candidate must have a home on the map that is not
          // itself such a site. For every other row only a gang's member qualifies.
          if (row->kind == 3 && row->subtype == 29) {
            if (e->has_home == 0 || hood_site(e->home_x, e->home_y) || m->cell_at(e->home_x, e->home_y) == nullptr) continue;
          } else if (e->gang < 0) {
            continue;
          }
          taken = entity_index(id);
          break;
        }
        if (taken < entities.size()) {
          // A member leaves the gang before being moved in; the reference to the entity is taken
          // only after that call.
          if (entities.entities[taken].gang >= 0) release_member(taken, false);
          Entity& e = entities.entities[taken];
          e.gang = -1;
          entities.set_cell(e, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
          e.home_x = static_cast<std::uint16_t>(x);
          e.home_y = static_cast<std::uint16_t>(y);
          e.has_home = 1;
          movement.reset_walker(taken);
          ++moved;
          // The loop's own increment still runs, so a person moved in fills one place just as a
          // created one does.
          continue;
        }
        Entity e;
        e.category = kCategoryPerson;
        e.subtype = row->subtype;
        e.entity_class = 254;
        e.gang = -1;
        e.x = static_cast<std::uint16_t>(x);
        e.y = static_cast<std::uint16_t>(y);
        e.sub_x = 48;
        e.sub_y = 48;
        e.motion = row->subtype == 29 ? 3 : 4;
        e.roll_look(appearance, *rng);
        if (row->subtype == 29) {
          e.walker = 1;
          const AppearanceTables& t = appearance;
          if (!t.classes.empty() && !t.looks.empty() && !t.sprite_sets.empty()) {
            e.sex = rng->next() % 10 == 0 ? 2 : 1;
            e.roll_appearance(t, *rng);
          }
          if (char_generation != nullptr && !char_generation->rows.empty()) {
            const data::Archetype& cg = char_generation->rows[char_generation->pick(rng->next())];
            auto roll = [&](std::int32_t base, std::int32_t sp) {
              // Base plus a draw, held within a byte: base 200 with a draw of 80 is stored as 255.
              // The range is raised to at least 1.
              return static_cast<std::uint8_t>(std::clamp(
                  base + static_cast<std::int32_t>(rng->uniform(static_cast<std::uint32_t>(std::max(sp, 1)))), 0, 255));
            };
            e.alertness = roll(cg.base0, cg.range0);
            // Maps the archetype's order to the stat slots, so its first base and range fill
            // stats[5].
            static constexpr std::size_t kSlot[10] = {5, 6, 7, 3, 0, 8, 1, 2, 9, 4};
            for (std::size_t k = 0; k < 10; ++k) e.stats[kSlot[k]] = roll(cg.base[k], cg.range[k]);
            if (e.carried_item != 9 && e.carried_item != 10) {
              e.motion = static_cast<std::uint16_t>((e.motion & ~3u) | (rng->next() % 3 + 1));
            } else {
              e.motion = static_cast<std::uint16_t>(e.motion & ~3u);
            }
          }
        }
        for (std::size_t g = 0; g < 4; ++g) {
          // Spreads each person from 8 below to 7 above the site's value: 100 gives 92 to 107.
          e.like[g] = static_cast<std::uint8_t>(a[g] + (rng->next() & 15) - 8);
          e.set_fear(static_cast<std::int32_t>(g), b[g] + static_cast<std::int32_t>(rng->next() & 15) - 8);
        }
        e.home_x = static_cast<std::uint16_t>(x);
        e.home_y = static_cast<std::uint16_t>(y);
        e.has_home = 1;
        // Joining the street pool makes the newcomer subject to the one in four chance of leaving
        // on later calls.
        street_pool.push_back(add_created_person(std::move(e)));
        ++created;
      }
    }
  }
  // A new person in a freed slot walks and takes orders like one added at
  // the end.
  if (free_slots.size() < freed.size()) {
    orders.rebind(entities, true);
    for (const std::uint32_t id : freed) {
      if (entities.entities[entity_index(id)].category == kCategoryPerson) movement.ensure_walker(entity_index(id));
    }
  }
  // Persons added later go to the end until slots are freed again. Slots left over are still in
  // removed_ids, where the next call finds them.
  free_slots.clear();
  if (attach && created > 0) attach_new_persons(first_new);
  return moved + removed + created;
}

}  // namespace vyr::core
