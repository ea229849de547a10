// Police precincts with their cars and posts, premises that fall to the
// nearest headquarters, known sites, and the officials' per-gang values,
// rolled from generators seeded by the gangs' headquarters so that the same
// gangs in the same places always meet the same officials.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/law/police_force.h"
#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// A tuning table that is too short, or empty, gives the fallback, so callers need no length check.
// An entry that exists is returned as it is, even when zero or negative.
std::int32_t tuning_at(const std::vector<std::int32_t>& values, std::size_t index, std::int32_t fallback) {
  return index < values.size() ? values[index] : fallback;
}

// Unsigned arithmetic lets negative or large coordinates wrap in a defined way. Headquarters at x
// 2, y 3 give 3 * 31 + 2 * 131 + 7 = 362.
std::uint32_t gang_term(const GangRecord& gang) {
  return static_cast<std::uint32_t>(gang.hq_y) * 31u + static_cast<std::uint32_t>(gang.hq_x) * 131u + 7u;
}

}  // namespace

// Groups officers by the cell they stand on. The two vectors run in parallel, one entry for each
// distinct cell, in the order the store first shows an officer there. That order carries on into
// the precinct list, where the first entry receives the fleet cars.
std::vector<Precinct> officer_cells(const EntityStore& store) {
  std::vector<std::int32_t> counts;
  std::vector<std::uint64_t> cells;
  for (const Entity& e : store.entities) {
    if (!is_officer(e)) continue;
    // Both coordinates are packed into one key: x 5, y 2 becomes 2 * 65536 + 5 = 131077, and the
    // loop at the end unpacks it again.
    const std::uint64_t key = (static_cast<std::uint64_t>(e.y) << 16) | e.x;
    const auto it = std::find(cells.begin(), cells.end(), key);
    if (it == cells.end()) {
      cells.push_back(key);
      counts.push_back(1);
    } else {
      ++counts[static_cast<std::size_t>(it - cells.begin())];
    }
  }
  std::vector<Precinct> out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out.push_back({static_cast<std::uint16_t>(cells[i] & 0xFFFF), static_cast<std::uint16_t>(cells[i] >> 16),
                   counts[i]});
  }
  return out;
}

namespace {

// Cells holding more than three officers, in the store order of their first
// officer, with the number counted.
std::vector<Precinct> count_precincts(const EntityStore& store) {
  std::vector<Precinct> out = officer_cells(store);
  std::erase_if(out, [](const Precinct& p) { return p.officers <= 3; });
  return out;
}

// Fills in what all precinct cars share. Position within the cell and facing are left at their
// defaults, and the caller sets them for a car parked in a street.
Entity make_precinct_car(std::uint32_t tag, std::uint16_t x, std::uint16_t y) {
  Entity car;
  car.tag = tag;
  car.category = kCategoryVehicle;
  car.subtype = 13;
  car.entity_class = 252;
  car.gang = -1;
  car.role = 0;
  car.motion = 17;
  car.x = x;
  car.y = y;
  return car;
}

}  // namespace

// Each gang's term is weighted by its place plus k, so the order of the gangs matters as well as
// their headquarters. A single gang with term 362 adds 362 for k 1 and 1086 for k 3. A result of
// zero is replaced by 1, so the seed is never zero.
std::uint32_t gang_seed(const std::vector<GangRecord>& gangs, std::uint32_t tag, std::uint32_t k) {
  std::uint32_t h = tag;
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < gangs.size(); ++i) sum += (static_cast<std::uint32_t>(i) + k) * gang_term(gangs[i]);
  h ^= sum;
  return h == 0 ? 1u : h;
}

std::uint32_t snitch_seed(const std::vector<GangRecord>& gangs, std::uint32_t slot) {
  std::uint32_t h = slot * 977u;
  if (slot < gangs.size()) h ^= gang_term(gangs[slot]);
  // Equality with the tag is the one case where the exclusive or would give zero, and 1 is
  // returned for it. A slot without a gang is seeded from its number alone.
  return h == kSnitchTag ? 1u : (h ^ kSnitchTag);
}

// Yields one entry for each block that holds a station, going through the blocks row by row. The
// entry is the first free building in the block's inner three by three cells, whatever its
// business, or -1, -1 when there is none, so a station block is never dropped from the list.
std::vector<StationCell> find_station_cells(const CellMap& map) {
  std::vector<StationCell> out;
  auto free_building = [](const Cell* c) {
    return c != nullptr && c->kind == 3 && c->anchor_x == 0xFFFF && c->anchor_y == 0xFFFF;
  };
  for (std::uint32_t by = 0; by < map.blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < map.blocks_w; ++bx) {
      bool station = false;
      for (std::uint32_t i = 0; i < kCellsPerBlock && !station; ++i) {
        const Cell* c = map.cell_at(bx * kBlockCells + i % kBlockCells, by * kBlockCells + i / kBlockCells);
        station = free_building(c) && c->business_row == 139;
      }
      if (!station) continue;
      StationCell found{-1, -1};
      // The break leaves only the column loop; the test on found.x then stops the rows. Cell 0 of
      // each row and column is skipped because the search begins at 1.
      for (std::uint32_t r = 1; r <= 3 && found.x < 0; ++r) {
        for (std::uint32_t col = 1; col <= 3; ++col) {
          const std::uint32_t x = bx * kBlockCells + col;
          const std::uint32_t y = by * kBlockCells + r;
          if (free_building(map.cell_at(x, y))) {
            found = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            break;
          }
        }
      }
      out.push_back(found);
    }
  }
  return out;
}

// Parks one car near each precinct, then adds the fleet at the first precinct. It counts the
// precincts afresh from the store, so the officers must already be there, and it does not need
// post_precinct_guards to have run.
void World::spawn_precinct_cars() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  const std::vector<Precinct> found = count_precincts(entities);
  const std::int64_t w = m->width_cells();
  const std::int64_t h = m->height_cells();
  std::vector<std::uint8_t> has_vehicle(static_cast<std::size_t>(w * h), 0);
  for (const Entity& e : entities.entities) {
    // Vehicles outside the map are left out, as their index would fall beyond the grid or in
    // another row.
    if (e.category == kCategoryVehicle && e.x < w && e.y < h) has_vehicle[static_cast<std::size_t>(e.y * w + e.x)] = 1;
  }
  struct Heading {
    std::uint8_t sub_x, sub_y, facing;
  };
  // Indexed by the low two bits of the cell's shape code, so codes 1 and 9 both take the second
  // row.
  static constexpr Heading kHeadings[4] = {{52, 48, 8}, {44, 48, 0}, {48, 52, 12}, {48, 44, 4}};
  for (const Precinct& p : found) {
    bool placed = false;
    for (std::int64_t r = 1; r <= kPrecinctCarRings && !placed; ++r) {
      for (std::int64_t dy = -r; dy <= r && !placed; ++dy) {
        for (std::int64_t dx = -r; dx <= r && !placed; ++dx) {
          // Only the rim of the square is tried, because the smaller rings have covered the
          // inside. Ring 1 begins at x - 1, y - 1 and runs row by row, so the first fitting cell
          // of the nearest ring wins.
          if (std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) != r) continue;
          const std::int64_t x = p.x + dx;
          const std::int64_t y = p.y + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          if (has_vehicle[static_cast<std::size_t>(y * w + x)] != 0) continue;
          const Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (c == nullptr || c->kind != 0) continue;
          const std::uint8_t code = c->shape & 0x7F;
          if (!(code <= 3 || (code >= 8 && code <= 11))) continue;
          const Heading& hd = kHeadings[code & 3];
          // The store grows by one with each car, so every car of this loop gets a different tag.
          // The subtraction wraps in unsigned arithmetic, and the fleet below counts from another
          // base.
          Entity car = make_precinct_car(static_cast<std::uint32_t>(entities.size()) - 0x3400000u,
                                         static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
          car.sub_x = hd.sub_x;
          car.sub_y = hd.sub_y;
          car.facing = hd.facing;
          entities.append(car);
          // Marked at once so that a neighbouring precinct cannot choose the same cell.
          has_vehicle[static_cast<std::size_t>(y * w + x)] = 1;
          placed = true;
        }
      }
    }
  }
  // The fleet loop reads found.front(), which needs at least one precinct.
  if (found.empty()) return;
  for (int i = 0; i < kPoliceFleetCars; ++i) {
    entities.append(
        make_precinct_car(static_cast<std::uint32_t>(entities.size()) - 0x4400000u, found.front().x, found.front().y));
  }
  guard_post_cells();
}

// Officers of subtype 17 standing on a precinct cell fill its patrol quota in store order and the
// remainder stay in: with a quota of 3 and five such officers, three patrol and two remain. All
// other officers become rovers on patrol.
void World::post_precinct_guards() {
  precincts = count_precincts(entities);
  post_of.clear();
  police_watch.clear();
  // Without a generator the precinct list is still renewed, but nobody is given a post.
  if (rng == nullptr) return;
  std::vector<std::int32_t> quota;
  quota.reserve(precincts.size());
  // All quotas are drawn before any officer is looked at, one draw for each precinct, and none is
  // below 2.
  for (std::size_t i = 0; i < precincts.size(); ++i) quota.push_back(static_cast<std::int32_t>(rng->uniform(5)) + 2);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!is_officer(e)) continue;
    // With no precincts this is -1. The officer then fails the on_it test and becomes a rover with
    // -1 recorded.
    const std::int32_t p = nearest_precinct(e.x, e.y);
    const bool on_it = p >= 0 && precincts[static_cast<std::size_t>(p)].x == e.x &&
                       precincts[static_cast<std::size_t>(p)].y == e.y;
    PolicePostRecord post;
    post.precinct = static_cast<std::int16_t>(p);
    if (e.subtype == 17 && on_it) {
      post.duty = quota[static_cast<std::size_t>(p)] > 0 ? PostDuty::patrol : PostDuty::at_precinct;
      if (post.duty != PostDuty::at_precinct) --quota[static_cast<std::size_t>(p)];
      post.rover = 0;
    } else {
      post.duty = PostDuty::patrol;
      post.rover = 1;
    }
    post_of[i] = post;
    if (post.duty != PostDuty::at_precinct) {
      // Only officers on patrol receive an order; those kept at the precinct get a post record
      // alone.
      Order order;
      order.kind = kPatrolOrder;
      orders.push_order(i, order);
    }
  }
}

// Premises without an owner go to the gang whose headquarters is nearest, if it is within three
// cells counted by the larger of the two offsets. From headquarters at 10, 10 the premises at 13,
// 8 are claimed and those at 14, 10 are not.
void World::claim_premises_near_hq() {
  CellMap* m = city_map();
  if (m == nullptr) return;
  for (Cell& cell : m->cells) {
    if (cell.has_premises == 0 || cell.premises.type == 15) continue;
    if (cell.premises.owner_gang < 0) {
      std::int32_t best = -1;
      std::int64_t best_d = 0;
      for (std::size_t g = 0; g < gangs.size(); ++g) {
        if (gangs[g].hq_x < 0) continue;
        const std::int64_t dx = std::abs(static_cast<std::int64_t>(gangs[g].hq_x) - cell.x);
        const std::int64_t dy = std::abs(static_cast<std::int64_t>(gangs[g].hq_y) - cell.y);
        const std::int64_t d = std::max(dx, dy);
        // On equal distance the gang with the lower index keeps the claim.
        if (best < 0 || d < best_d) {
          best = static_cast<std::int32_t>(g);
          best_d = d;
        }
      }
      if (best >= 0 && best_d <= 3) cell.premises.owner_gang = static_cast<std::int8_t>(best);
    }
    // From here on, premises that already had an owner are handled too, so their linked business
    // is passed on in the same way.
    if (cell.premises.owner_gang < 0) continue;
    if (cell.premises.link_x == 0xFFFF || cell.premises.link_y == 0xFFFF) continue;
    Cell* linked = m->cell_at(cell.premises.link_x, cell.premises.link_y);
    // A link may point at a cell that belongs to a larger site; the owner is kept on the anchor
    // cell, so that one is looked up.
    if (linked != nullptr && linked->has_anchor()) linked = m->cell_at(linked->anchor_x, linked->anchor_y);
    if (linked == nullptr) continue;
    // A business that already has an owner is left alone.
    if (business_use_code(*linked) && linked->owner_gang < 0) {
      linked->owner_gang = cell.premises.owner_gang;
    }
  }
}

// Each of the first four gangs has one bit in the mask. Knowledge that came with the image is
// kept, and nothing is derived here in that case.
void World::mark_known_sites() {
  CellMap* m = city_map();
  if (m == nullptr || image.extras.knowledge_present) return;
  for (Cell& cell : m->cells) {
    if (cell.kind == 6 || cell.kind == 7 || cell.kind == 8) {
      // 15 sets all four bits, so these kinds of cell are known to every gang.
      cell.known_mask = 15;
      continue;
    }
    if (cell.has_anchor()) continue;
    if (cell.protector_gang <= 3) cell.known_mask |= static_cast<std::uint8_t>(1u << cell.protector_gang);
    if (cell.owner_gang >= 0 && cell.owner_gang <= 3) {
      cell.known_mask |= static_cast<std::uint8_t>(1u << cell.owner_gang);
      mark_block_site_known(*m, cell, cell.owner_gang);
    }
    if (cell.has_premises != 0 && cell.premises.owner_gang >= 0 && cell.premises.owner_gang <= 3) {
      cell.known_mask |= static_cast<std::uint8_t>(1u << cell.premises.owner_gang);
      mark_block_site_known(*m, cell, cell.premises.owner_gang);
    }
  }
  // A second pass, so that the managers are given masks the first pass has finished with.
  for (const Cell& cell : m->cells) {
    if (cell.has_anchor() || cell.known_mask == 0) continue;
    Entity* manager = entities.find(cell.manager_id);
    if (manager == nullptr || manager->category != kCategoryPerson) continue;
    std::uint8_t mask = cell.known_mask & 15;
    // A manager's own gang is taken out: mask 7 with a manager of gang 1 leaves 5, gangs 0 and 2.
    // The bits are added to what known_by already holds.
    if (manager->gang >= 0 && manager->gang <= 3) mask &= static_cast<std::uint8_t>(~(1u << manager->gang));
    manager->known_by |= mask;
  }
}

// A loaded world without stored cursors keeps the cleared ones. In a new game the draws follow a
// fixed order, group, first, last for each cursor, and changing it would change the names the same
// city gives.
void World::roll_name_cursors() {
  name_cursors = {};
  if (new_game != 0) {
    Msvc1998Rng gen(gang_seed(gangs, kOfficialsTag, 1));
    for (NameCursor& cursor : name_cursors) {
      cursor.group = static_cast<std::uint16_t>(gen.uniform(6) + 8);
      cursor.first = static_cast<std::uint16_t>(gen.uniform(256));
      cursor.last = static_cast<std::uint16_t>(gen.uniform(256));
    }
  } else if (image.extras.name_cursors_present) {
    for (std::size_t i = 0; i < 2; ++i) {
      const data::NameCursorImage& c = image.extras.name_cursors[i];
      name_cursors[i] = {c.group, c.first, c.last, c.flag, c.spare};
    }
  }
}

namespace {

void store_official(OfficialDisposition& office, std::size_t g, std::int32_t base, std::int32_t x, std::int32_t y) {
  office.like[g] = static_cast<std::uint8_t>(std::clamp(x, 0, 255));
  office.fear[g] = static_cast<std::uint8_t>(std::clamp(y, 0, 255));
  // Loyalty is worked out from the values before clamping and keeps the low eight bits: base 250,
  // x 200 and y 100 give 350, stored as 94.
  office.loyalty[g] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(base + x - y) & 0xFF);
}

}  // namespace

// Stored bytes are used only for a loaded world that has them; otherwise all four slots are
// rolled. Slots without a gang are rolled as rivals, which keeps two draws for each slot whatever
// the number of gangs.
void World::roll_police_chief() {
  if (new_game == 0 && image.extras.chief_present) {
    city_values.chief.set_bytes(image.extras.chief_bytes);
    return;
  }
  Msvc1998Rng gen(gang_seed(gangs, kChiefTag, 3));
  const std::int32_t level = setup.values[2];
  const std::int32_t base = tuning_at(tuning_values, 73, 250);
  for (std::size_t g = 0; g < 4; ++g) {
    const bool human = g < gangs.size() && gangs[g].human != 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (human && level == 0) {
      x = static_cast<std::int32_t>(gen.uniform(128));
      y = static_cast<std::int32_t>(gen.uniform(128)) + 64;
    } else if (human && level == 1) {
      x = static_cast<std::int32_t>(gen.uniform(64)) + 128;
      y = static_cast<std::int32_t>(gen.uniform(64)) + 64;
    } else if (human && level == 2) {
      // Adding 256 before taking off 60 keeps the value positive: a draw of 10 gives 206.
      x = static_cast<std::int32_t>((gen.uniform(64) + 256 - 60) % 256);
      y = static_cast<std::int32_t>(gen.uniform(64));
    } else {
      x = static_cast<std::int32_t>(gen.uniform(128)) + 128;
      y = static_cast<std::int32_t>(gen.uniform(128));
    }
    store_official(city_values.chief, g, base, x, y);
  }
}

// Human and rival gangs are rolled alike here. Entry 24 is both the floor and the spread of y, and
// the spreads are held to at least 1 so that a zero entry is never passed as a range.
void World::roll_fbi_head() {
  if (new_game == 0 && image.extras.fbi_present) {
    city_values.fbi.set_bytes(image.extras.fbi_bytes);
    return;
  }
  Msvc1998Rng gen(gang_seed(gangs, kFbiTag, 5));
  const std::int32_t t24 = tuning_at(tuning_values, 24, 128);
  const std::int32_t t50 = tuning_at(tuning_values, 50, 128);
  const std::int32_t t51 = tuning_at(tuning_values, 51, 128);
  const std::int32_t base = tuning_at(tuning_values, 77, 250);
  for (std::size_t g = 0; g < 4; ++g) {
    const std::int32_t x = t51 + static_cast<std::int32_t>(gen.uniform(static_cast<std::uint32_t>(std::max(t50, 1))));
    const std::int32_t y = t24 + static_cast<std::int32_t>(gen.uniform(static_cast<std::uint32_t>(std::max(t24, 1))));
    store_official(city_values.fbi, g, base, x, y);
  }
}

void World::roll_snitch_terms() {
  const std::int32_t spread1 = std::max(tuning_at(tuning_values, 38, 130), 1);
  const std::int32_t base1 = tuning_at(tuning_values, 39, 20);
  const std::int32_t spread2 = std::max(tuning_at(tuning_values, 12, 100), 1);
  const std::int32_t base2 = tuning_at(tuning_values, 13, -20);
  for (std::uint32_t g = 0; g < 4; ++g) {
    // Each slot has a generator of its own, so moving one gang's headquarters changes that gang's
    // terms only, unlike the officials, whose seed takes in all gangs.
    Msvc1998Rng gen(snitch_seed(gangs, g));
    SnitchTerms& t = snitch_terms[g];
    t.a = static_cast<std::uint8_t>(gen.uniform(3) + 1);
    t.b = static_cast<std::int16_t>(base1 + static_cast<std::int32_t>(gen.uniform(static_cast<std::uint32_t>(spread1))));
    t.c = static_cast<std::int16_t>(base2 + static_cast<std::int32_t>(gen.uniform(static_cast<std::uint32_t>(spread2))));
  }
}

// Distance is the larger of the two offsets, ties go to the earlier precinct, and an empty list
// gives -1. It reads the stored precincts, so post_precinct_guards has to fill them before it
// asks.
std::int32_t World::nearest_precinct(std::int32_t x, std::int32_t y) const {
  std::int32_t best = -1;
  std::int64_t best_d = 0;
  for (std::size_t i = 0; i < precincts.size(); ++i) {
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(precincts[i].x) - x);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(precincts[i].y) - y);
    const std::int64_t d = std::max(dx, dy);
    if (best < 0 || d < best_d) {
      best = static_cast<std::int32_t>(i);
      best_d = d;
    }
  }
  return best;
}

}  // namespace vyr::core
