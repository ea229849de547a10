// A gang's structure: its lieutenants and their teams, promotion and
// demotion, the pool, firing and the player's kills of his own men, team
// names, patrol areas, the gangs' colours, and the clean-ups when a man dies
// or leaves play.

#include <algorithm>
#include <cstdlib>

#include "core/economy/armoury.h"
#include "core/world/hold_state.h"
#include "core/world/team_count.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

bool living_person(const Entity& e) { return e.category == kCategoryPerson && e.alive != 0; }

}  // namespace

// Returns indices in ascending order. A negative limit means no cap, and a limit of 0 gives an
// empty list.
std::vector<std::uint64_t> World::gang_lieutenants(std::int32_t gang, std::int32_t limit) const {
  constexpr std::uint8_t kSubtypeLieutenant = 28;
  std::vector<std::uint64_t> out;
  if (gang < 0 || gang > 3) return out;
  // An imported game's own lieutenant lists keep their men out of the
  // count.
  std::vector<std::int32_t> imported_tags;
  if (image.gangs.ok) {
    const data::GangImage& gi = image.gangs.gangs[static_cast<std::size_t>(gang)];
    for (const data::PersonImage& p : gi.lieutenants) imported_tags.push_back(p.tag);
  }
  for (std::size_t i = 0; i < entities.entities.size(); ++i) {
    if (limit >= 0 && out.size() >= static_cast<std::size_t>(limit)) break;
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.gang != gang || e.subtype != kSubtypeLieutenant) continue;
    // A lieutenant shot this week keeps his place until the rollover.
    const bool dying = e.gone == 0 && (e.body_state == 13 || e.falling != 0 || e.dead_mark != 0);
    if (e.alive == 0 && !dying) continue;
    // Reserve lieutenants are not counted here, although hq_followers still moves them.
    if (e.entity_class == 15 || e.role == 28 || e.reserve_lieutenant != 0) continue;
    // Tag and class must both match, so someone of another class who shares an imported tag still
    // counts.
    if (e.entity_class == 6 + gang &&
        std::find(imported_tags.begin(), imported_tags.end(), static_cast<std::int32_t>(e.tag)) != imported_tags.end()) {
      continue;
    }
    out.push_back(i);
  }
  return out;
}

// Only the gang's first eight lieutenants by index qualify. A ninth is refused here, and so cannot
// be given members by hire_listed or assign_to_lieutenant.
bool World::is_gang_lieutenant(std::int32_t gang, std::uint64_t index) const {
  const std::vector<std::uint64_t> l = gang_lieutenants(gang, 8);
  return std::find(l.begin(), l.end(), index) != l.end();
}

void World::shift_member_morale(std::int32_t gang, std::int32_t delta) {
  for (Entity& e : entities.entities) {
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != gang || e.loyalty_exempt != 0) continue;
    if (!e.is_gang_kind()) continue;
    // The sum is taken as an int and clamped before it is narrowed: 250 + 10 stays at 255 and 5 -
    // 10 stops at 0, where a byte would wrap.
    e.loyalty_level = static_cast<std::uint8_t>(std::clamp(e.loyalty_level + delta, 0, 255));
  }
}

// Returns 0 on success, -1 when either person does not qualify and -2 when the team is full.
// Nothing changes on a refusal.
std::int32_t World::assign_to_lieutenant(std::uint64_t member, std::uint64_t lieutenant) {
  if (!is_player_member(member)) return -1;
  if (lieutenant >= entities.size() || lieutenant == member) return -1;
  const Entity& l = entities.entities[lieutenant];
  if (l.category != kCategoryPerson) return -1;
  Entity& m = entities.entities[member];
  if (l.gang != m.gang || !is_gang_lieutenant(l.gang, lieutenant)) return -1;
  // A count of 8 still lets one more in; 9 is refused.
  if (count_members_of_gang(entities, lieutenant) > 8) return -2;
  m.commander = entity_id(lieutenant);
  m.crew_slot = 0;
  return 0;
}

// Accepts only a living subtype 29 member of the player's gang. He leaves his own commander, as he
// now stands at the head of a team.
bool World::promote_member(std::uint64_t member) {
  if (!is_player_member(member) || entities.entities[member].subtype != 29) return false;
  Entity& m = entities.entities[member];
  entities.set_subtype(m, 28);
  m.role = 31;
  m.collected_cash = 0;
  m.team_name = team_name(m);
  m.commander = 0;
  const std::int32_t w = m.wage_for(100, m.gang);
  // Pay rises to the new rate only when that rate is more than 20 above what he expects. Expecting
  // 50, a rate of 80 pays 80, but a rate of 70 leaves him at 50. The wage is set to the expected
  // figure even without a rise.
  const std::int32_t pay = std::clamp(m.expected_wage + 20 < w ? w : static_cast<std::int32_t>(m.expected_wage), 0, 0xFFFF);
  m.wage = static_cast<std::uint16_t>(pay);
  m.expected_wage = m.wage;
  return true;
}

// Returns the wage after the demotion, or -1 if the person is not a subtype 28 member of the
// player's gang.
std::int32_t World::demote_lieutenant(std::uint64_t lieutenant) {
  if (!is_player_member(lieutenant) || entities.entities[lieutenant].subtype != 28) return -1;
  const std::int32_t g = entities.entities[lieutenant].gang;
  // The role decides which ties are undone, so this must run before the role is overwritten with
  // 29 below.
  if (entities.entities[lieutenant].role == 31) {
    release_lieutenant_team(g, lieutenant, false, false);
  } else {
    release_head_ties(lieutenant, false);
    release_crew_of(entity_id(lieutenant));
  }
  Entity& l = entities.entities[lieutenant];
  entities.set_subtype(l, 29);
  l.role = 29;
  l.collected_cash = 0;
  l.commander = 0;
  l.crew_slot = 0;
  l.reserve_lieutenant = 0;
  stand_down_member(lieutenant, 29);
  const std::uint32_t id = entity_id(lieutenant);
  if (g >= 0 && g <= 3) {
    std::vector<std::uint32_t>& list = demoted_ids[static_cast<std::size_t>(g)];
    // The list holds an id once, however often the man is promoted and demoted again.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  }
  // A patrol area belongs to a lieutenant, so it goes with the rank.
  patrol_areas.erase(id);
  return entities.entities[lieutenant].wage;
}

// The pool is simply a subtype 29 member with no commander; only that field changes here.
bool World::send_to_pool(std::uint64_t member) {
  if (!is_player_member(member) || entities.entities[member].subtype != 29) return false;
  entities.entities[member].commander = 0;
  return true;
}

// Unlike its neighbours, this takes a member of any gang, not just the player's, and does nothing
// for a person without a gang.
void World::fire_member(std::uint64_t member) {
  if (member >= entities.size()) return;
  const Entity& e = entities.entities[member];
  if (e.category == kCategoryPerson && e.gang >= 0) release_member(member, true);
}

bool World::kill_own_member(std::uint64_t member) {
  if (!is_player_member(member)) return false;
  Entity& e = entities.entities[member];
  // His orders, walk and journey are left to the loops, which skip the
  // dead.
  entities.set_alive(e, 0);
  // With gone set, gang_lieutenants does not treat him as dying, so a killed lieutenant loses his
  // place at once and not at the rollover.
  e.gone = 1;
  const std::uint32_t id = entity_id(member);
  release_crew_of(id);
  patrol_areas.erase(id);
  return true;
}

bool World::rename_team(std::uint64_t lieutenant, const std::string& text) {
  if (!is_player_member(lieutenant) || entities.entities[lieutenant].subtype != 28) return false;
  // Keeps at most the first 50 bytes; an empty text gives an empty team name.
  entities.entities[lieutenant].team_name = text.substr(0, 50);
  return true;
}

// Toggles the blocks of an inclusive rectangle and returns how many changed, so the same call
// repeated clears what it set. Corners outside the map are clipped, and a reversed rectangle
// changes nothing.
std::int32_t World::set_patrol_area(std::uint32_t lieutenant_id, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                    std::int32_t y1) {
  const CellMap* m = city_map();
  const Entity* l = entities.find(lieutenant_id);
  if (m == nullptr || l == nullptr || !living_person(*l) || l->subtype != 28 || l->gang < 0 || l->gang > 3) return 0;
  const auto w = static_cast<std::int32_t>(m->blocks_w);
  const auto h = static_cast<std::int32_t>(m->blocks_h);
  // Creates the lieutenant's entry if he has none, even when no block ends up flipped.
  std::vector<std::uint8_t>& mask = patrol_areas[lieutenant_id].blocks;
  mask.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  // Only areas of living lieutenants of the same gang block a claim; one left by a dead or demoted
  // man does not. The size test comes before the read because a stored mask may be shorter than
  // the map.
  const auto taken_by_other = [&](std::size_t block) {
    for (const auto& [id, area] : patrol_areas) {
      if (id == 0 || id == lieutenant_id || block >= area.blocks.size() || area.blocks[block] == 0) continue;
      const Entity* o = entities.find(id);
      if (o != nullptr && living_person(*o) && o->subtype == 28 && o->gang == l->gang) return true;
    }
    return false;
  };
  std::int32_t flipped = 0;
  for (std::int32_t by = std::max(y0, 0); by <= std::min(y1, h - 1); ++by) {
    for (std::int32_t bx = std::max(x0, 0); bx <= std::min(x1, w - 1); ++bx) {
      // Blocks are numbered row by row: on a map 10 blocks wide, column 3 of row 2 is block 23.
      const std::size_t block = static_cast<std::size_t>(by) * static_cast<std::size_t>(w) + static_cast<std::size_t>(bx);
      if (taken_by_other(block)) continue;
      const std::uint8_t* present = m->presence_at(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by));
      // The gang needs a presence on the block, both to add it and to take it out again.
      if (present == nullptr || present[l->gang] == 0) continue;
      mask[block] = mask[block] != 0 ? 0 : 1;
      ++flipped;
    }
  }
  return flipped;
}

// Gives each of the first four gangs its own slot in the low two bits of colour and keeps the
// higher bits. If the human is gang 1 and asks for slot 0, gangs 0, 2 and 3 get 1, 2 and 3. A slot
// outside 0 to 3 gives no preference, and gang g gets slot g.
void World::set_player_colour(std::int32_t slot) {
  std::int32_t h = -1;
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (gangs[g].human != 0) {
      h = static_cast<std::int32_t>(g);
      break;
    }
  }
  std::array<bool, 4> used{};
  const bool keep_human = slot >= 0 && slot <= 3 && h >= 0;
  if (keep_human) {
    // Only the low two bits are replaced: colour 6 with slot 1 becomes 5.
    gangs[static_cast<std::size_t>(h)].colour = (gangs[static_cast<std::size_t>(h)].colour & ~3) | slot;
    used[static_cast<std::size_t>(slot)] = true;
  }
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    if (keep_human && static_cast<std::int32_t>(g) == h) continue;
    // The search for a free slot ends within range, since at most three of the four are used when
    // any gang gets here.
    std::int32_t s = 0;
    while (used[static_cast<std::size_t>(s)]) ++s;
    used[static_cast<std::size_t>(s)] = true;
    gangs[g].colour = (gangs[g].colour & ~3) | s;
  }
}

// Charges a lost item once, first to the carrier's counts and otherwise to the gang's armoury.
// Gang bosses and subtypes other than 28, 29 and 31 keep what they carry.
void World::lose_carried_item(std::uint64_t index) {
  if (index >= entities.size()) return;
  Entity& e = entities.entities[index];
  if (e.subtype == 30) return;
  const std::uint32_t id = entity_id(index);
  if (e.gang >= 0 && e.gang <= 3 && boss_ids[e.gang] == id) return;
  const bool boss_like = e.subtype == 31 || (e.subtype == 28 && e.role == 31);
  if (!boss_like && e.subtype != 28 && e.subtype != 29) return;
  if (e.carried_item == 0) return;
  const std::int32_t carry = carry_index_of_item(e.carried_item);
  if (carry >= 0) {
    Entity* carrier = nullptr;
    // Subtype 31 and lieutenants of role 31 draw on their own counts, the rest on their
    // commander's.
    if (boss_like) {
      carrier = &e;
    } else if (e.commander != 0 && e.commander != id) {
      Entity* c = entities.find(e.commander);
      if (c != nullptr && c->category == kCategoryPerson) carrier = c;
    }
    if (carrier != nullptr && carrier->carried_counts[static_cast<std::size_t>(carry)] > 0) {
      carrier->carried_counts[static_cast<std::size_t>(carry)] -= 1;
      // Clearing the item here makes the armoury step below pass over it, so it is not charged
      // twice.
      e.carried_item = 0;
    }
  }
  if (e.carried_item != 0 && e.gang >= 0 && e.gang <= 3) {
    const std::int32_t slot = armoury_slot_of_item(e.carried_item);
    if (slot >= 0) {
      std::int32_t& stock = armoury[static_cast<std::size_t>(e.gang)][static_cast<std::size_t>(slot)];
      if (stock > 0) --stock;
    }
  }
  // The item is gone even when neither the counts nor the stock had one to give up.
  e.carried_item = 0;
}

// The record is marked empty but stays in the array, because erasing it would shift the index, and
// so the id, of everyone after it. His id is struck from custody, the prisoner list and all hire
// registers, and is noted once in removed_ids.
void World::remove_entity(std::uint64_t index) {
  if (index >= entities.size()) return;
  orders.clear_orders(index);
  movement.reset_walker(index);
  Entity& e = entities.entities[index];
  entities.set_category(e, kCategoryEmpty);
  entities.set_alive(e, 0);
  e.gang = -1;
  const std::uint32_t id = entity_id(index);
  const auto strike = [id](std::vector<std::uint32_t>& list) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  };
  std::erase_if(justice.custody, [id](const CustodyNote& note) { return note.person == id; });
  strike(justice.fbi_prisoners);
  for (std::vector<std::uint32_t>& reg : hire_registers) strike(reg);
  if (std::find(removed_ids.begin(), removed_ids.end(), id) == removed_ids.end()) removed_ids.push_back(id);
}

// Sets the officers down at the station when the state is 2 and at the target otherwise.
void World::disband_raid_squad(RaidSquad& squad) {
  const std::int32_t hx = squad.state == 2 ? squad.station_x : squad.target_x;
  const std::int32_t hy = squad.state == 2 ? squad.station_y : squad.target_y;
  for (std::size_t k = 0; k < squad.officers.size(); ++k) {
    const std::uint32_t id = squad.officers[k].officer_id;
    Entity* o = entities.find(id);
    if (o == nullptr || !living_person(*o)) continue;
    const std::uint64_t index = entity_index(id);
    // An officer escorting an arrest keeps his order and is not moved.
    if (const Order* now = orders.current_order(index); now != nullptr && now->kind == order_kind::kArrestEscort) {
      continue;
    }
    // The first officer is placed even if he is on foot; the others only if they are still in a
    // vehicle.
    if (k != 0 && o->in_vehicle == 0) continue;
    entities.set_in_vehicle(*o, 0);
    o->vehicle = 0;
    std::int32_t px = hx, py = hy;
    bool found = movement.cell_walkable(hx, hy);
    // Searches outward in square rings, up to four cells away, and stops at the first walkable
    // cell. If none is found, px and py still hold the starting cell.
    for (std::int32_t r = 1; r <= 4 && !found; ++r) {
      for (std::int32_t dy = -r; dy <= r && !found; ++dy) {
        for (std::int32_t dx = -r; dx <= r && !found; ++dx) {
          // Skips the inside of the square, which smaller rings have already tried: at radius 2 it
          // tests 16 of the 25 cells.
          if (std::abs(dx) != r && std::abs(dy) != r) continue;
          if (movement.cell_walkable(hx + dx, hy + dy)) {
            px = hx + dx;
            py = hy + dy;
            found = true;
          }
        }
      }
    }
    entities.set_place(*o, static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py), 48, 48);
    movement.ensure_walker(index);
  }
  squad.riding = 0;
}

// Scores like minus fear minus 76, plus 20 when the gang has no presence on the person's block. An
// inactive gang or a missing map counts as no presence, and a gang outside 0 to 3 scores 0.
std::uint8_t World::home_turf_bonus(const Entity& person, std::int32_t gang) const {
  if (gang < 0 || gang > 3) return 0;
  bool holds = false;
  const CellMap* m = city_map();
  if (static_cast<std::size_t>(gang) < gangs.size() && gangs[static_cast<std::size_t>(gang)].active != 0 &&
      m != nullptr) {
    // Blocks are five cells wide, so cell 23 lies in block 4.
    const std::uint8_t* present = m->presence_at(person.x / 5u, person.y / 5u);
    holds = present != nullptr && present[gang] > 0;
  }
  // Eight-bit arithmetic: the term wraps.
  const std::uint32_t v =
      static_cast<std::uint32_t>(person.like[static_cast<std::size_t>(gang)]) - person.fear[static_cast<std::size_t>(gang)] -
      76u + (holds ? 0u : 20u);
  // A negative score comes out as a high byte: like 60 and fear 10 give -26 with a presence,
  // returned as 230. take_from_register adds this byte to its base and cuts the sum to eight bits
  // again.
  return static_cast<std::uint8_t>(v);
}

}  // namespace vyr::core
