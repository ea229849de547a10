// The police force: the officers' rolls, the officials' set-up and
// replacement, the weekly drift of dispositions, the priests' pull on
// unowned premises, the dispatch of the nearest policeman to each reported
// person and the officers' return to their posts.

#include "core/law/police_force.h"

#include <algorithm>
#include <cstdlib>

#include "core/world/hold_state.h"
#include "core/world/name_pool.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Falls back when the table is absent or too short to hold the entry, so officers can be rolled
// before any constants are loaded.
std::int32_t constant_of(const std::vector<std::int32_t>* table, std::size_t entry, std::int32_t fallback) {
  return table != nullptr && entry < table->size() ? (*table)[entry] : fallback;
}

std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }
// Keeps the low eight bits instead of stopping at the ends: 260 becomes 4 and -10 becomes 246,
// where clamp_byte would give 255 and 0.
std::uint8_t wrap_byte(std::int64_t v) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu); }

// The street view stops drawing a body that is cleared away.
void clear_body(Entity& e) {
  e.dead_mark = 1;
  if (e.body_state == 13) e.body_state = 2;
}

// The larger of the two axis distances, so a diagonal step counts the same as a straight one: an
// offset of (3, 4) is 4.
std::int64_t chebyshev(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return std::max(std::llabs(x0 - x1), std::llabs(y0 - y1));
}

}  // namespace

// Narrower than is_officer, which also takes subtypes 19 and 20. The pull towards the chief and
// the arrest dispatch use this test, so those two subtypes are left out of both.
bool is_policeman(const Entity& e) { return e.category == kCategoryPerson && (e.subtype == 17 || e.subtype == 18); }
bool is_officer(const Entity& e) { return e.category == kCategoryPerson && e.subtype >= 17 && e.subtype <= 20; }

Order police_order(std::uint8_t kind, std::uint16_t flags) {
  Order o;
  o.kind = kind;
  o.flags = flags;
  o.men = 1;
  o.radius = kind == order_kind::kPatrol ? 6 : 4;
  o.source = Order::kSystemSource;
  return o;
}

// Takes three draws from own, for rank and the two abilities, then eight from rows, like before
// fear for each gang. Adding or reordering a draw changes the results of all later ones for the
// same seed.
void roll_officer_stats(Entity& officer, int opponents, const std::vector<std::int32_t>* constants, bool kind18,
                        IRng& own, IRng& rows) {
  const std::uint32_t r = own.next();
  // Both abilities run from 5 to 40 by default, 5 to 30 when opponents is 0, and 15 to 55 when it
  // is 2. The span of the rank roll shifts with it.
  std::uint32_t rank = 0, base = 5, range = 36;
  if (opponents == 0) {
    rank = r % 192;
    range = 26;
  } else if (opponents == 2) {
    rank = r & 255u;
    base = 15;
    range = 41;
  } else {
    rank = r % 220;
  }
  // The wider the rank roll, the likelier kind 1 becomes: 33 of 192 ranks reach 159 at setting 0,
  // 61 of 220 by default, and 97 of 256 at setting 2.
  const std::uint8_t kind = rank >= 159 ? 1 : (rank >= 63 ? 2 : 9);
  const std::uint32_t ability1 = base + own.next() % range;
  const std::uint32_t ability2 = base + own.next() % range;
  // Packed from the low byte up: rank, first ability, second ability, kind. Rank 160 with
  // abilities 10 and 20 and kind 1 gives 0x01140AA0.
  officer.ability_bytes =
      (rank & 0xFFu) | (ability1 & 0xFFu) << 8 | (ability2 & 0xFFu) << 16 | static_cast<std::uint32_t>(kind) << 24;
  officer.character_kind = kind;

  // The result is used as a divisor, so a negative entry loses its sign and a zero entry becomes
  // 1. A spread of 1 leaves the bare base value.
  const auto spread = [&](std::size_t entry, std::int32_t fallback) {
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(constant_of(constants, entry, fallback)));
    return v == 0 ? std::int64_t{1} : v;
  };
  const std::int64_t like_spread = spread(44, 256);
  const std::int64_t fear_spread = spread(18, 128);
  const std::int64_t like_base = constant_of(constants, 45, 0);
  const std::int64_t fear_base = constant_of(constants, 19, 0);
  const std::int64_t loyalty_base = kind18 ? 250 : constant_of(constants, 71, 200);
  for (std::size_t g = 0; g < 4; ++g) {
    const std::uint8_t like = wrap_byte(like_base + static_cast<std::int64_t>(rows.next()) % like_spread);
    const std::uint8_t fear = clamp_byte(fear_base + static_cast<std::int64_t>(rows.next()) % fear_spread);
    officer.like[g] = like;
    officer.fear[g] = fear;
    // Loyalty is kept modulo 256, not capped: like 100, fear 40 and base 200 add up to 260 and are
    // stored as 4.
    officer.loyalty[g] = wrap_byte(like - fear + loyalty_base);
  }
}

void roll_officer_stats(Entity& officer, int opponents, const std::vector<std::int32_t>* constants, bool kind18,
                        World& world) {
  // One generator plays both parts here, so the three officer draws and the eight gang draws come
  // from a single stream in that order. Without a generator the officer is left untouched.
  if (world.rng) roll_officer_stats(officer, opponents, constants, kind18, *world.rng, *world.rng);
}

// Uses rng without testing it, so callers must check it first. The spread is raised to at least 1
// to give uniform a valid bound.
std::int64_t World::office_centre(std::size_t base_entry, std::int32_t base, std::size_t spread_entry) {
  const auto spread = static_cast<std::uint32_t>(std::max(constant_entry(spread_entry, 128), 1));
  return constant_entry(base_entry, base) + static_cast<std::int64_t>(rng->uniform(spread));
}

void World::set_up_officials() {
  // Set before the early return, so the officials count as set up even when there is no business
  // table and nothing is rolled or deployed.
  officials_set_up = 1;
  if (business_table == nullptr) return;
  // An imported game carries no officials block of the mayor's rows here,
  // so they are rolled like a generated city's.
  if (rng) {
    IRng& r = *rng;
    const std::int64_t like_centre = office_centre(57, 128, 56);
    const std::int64_t fear_centre = office_centre(31, 0, 30);
    const std::int32_t loyalty_base = constant_entry(83, 250);
    for (std::size_t g = 0; g < 4; ++g) {
      // Each gang's like lands between 32 below and 31 above the shared centre, then is held to a
      // byte: a centre of 128 gives 96 to 159.
      std::int64_t like = clamp_byte(like_centre + (r.next() & 63) - 32);
      city_hall.mayor_fear[g] = clamp_byte(fear_centre + (r.next() & 63) - 32);
      // Loyalty is taken from the like as rolled, before the shift for human gangs below. A human
      // gang rolled at 128 with opponents at 0 stores a like of 64, but its loyalty still rests on
      // 128.
      city_hall.mayor_loyalty[g] = wrap_byte(like - city_hall.mayor_fear[g] + loyalty_base);
      if (g < gangs.size() && gangs[g].human != 0) {
        if (setup.opponents() == 0) like = std::max<std::int64_t>(like - 64, 0);
        if (setup.opponents() == 2) like = std::min<std::int64_t>(like + 64, 255);
      }
      city_hall.mayor_like[g] = static_cast<std::uint8_t>(like);
    }
  }
  // Confined to new games because the pull is cumulative: repeating it on officers who were
  // already pulled would move them closer to the chief again.
  if (new_game != 0) pull_officers_to_chief();
  if (!precincts.empty()) {
    deploying_in_setup = 1;
    deploy_police();
    deploying_in_setup = 0;
  }
}

void World::pull_officers_to_chief() {
  const OfficialDisposition& chief = city_values.chief;
  for (Entity& e : entities.entities) {
    if (!is_policeman(e) || e.alive == 0) continue;
    // Three parts the officer's own like and one part the chief's, rounded down: 100 under a chief
    // at 200 becomes 125. A weighted mean of two bytes always fits in a byte.
    for (std::size_t g = 0; g < 4; ++g) e.like[g] = static_cast<std::uint8_t>((3 * e.like[g] + chief.like[g]) / 4);
  }
}

// Zero replaces the police chief, any other value the F.B.I. head. Without a generator nothing
// changes and no event is posted.
void World::replace_chief(int which) {
  if (!rng) return;
  IRng& r = *rng;
  // Drawn first in both cases. It picks the F.B.I. head's name and travels in the event's amount,
  // and the cleared top bit keeps that signed amount from going negative.
  const std::uint32_t s = r.next() & 0x7FFFFFFFu;
  const bool fbi = which != 0;
  if (!fbi) {
    OfficialDisposition& chief = city_values.chief;
    const std::int64_t like_centre = office_centre(47, 128, 46);
    const std::int64_t fear_centre = office_centre(21, 0, 20);
    const std::int32_t loyalty_base = constant_entry(73, 250);
    for (std::size_t g = 0; g < 4; ++g) {
      chief.like[g] = clamp_byte(like_centre + (r.next() & 63) - 32);
      chief.fear[g] = clamp_byte(fear_centre + (r.next() & 63) - 32);
      chief.loyalty[g] = wrap_byte(chief.like[g] - chief.fear[g] + loyalty_base);
    }
    chief.bribed_by = 0;
  } else {
    OfficialDisposition& head = city_values.fbi;
    justice.fbi_zeal = static_cast<std::uint8_t>(128 + r.uniform(80));
    // A new F.B.I. head wipes the heat of all gangs; a new police chief leaves it alone.
    for (GangRecord& gang : gangs) gang.heat = 0;
    // These two draws are shared by the four gangs and move them together, so before clamping the
    // gangs differ from one another by at most 63 in like and in fear.
    const std::int64_t l = r.uniform(128);
    const std::int64_t m = r.uniform(128);
    const std::int32_t loyalty_base = constant_entry(77, 250);
    for (std::size_t g = 0; g < 4; ++g) {
      head.like[g] = clamp_byte(static_cast<std::int64_t>(r.next() & 63) + 96 + l);
      head.fear[g] = clamp_byte(static_cast<std::int64_t>(r.next() & 63) - 32 + m);
      head.loyalty[g] = wrap_byte(head.like[g] - head.fear[g] + loyalty_base);
    }
    head.bribed_by = 0;
    // Cleared first so that missing name data or an empty list leaves zeros and not the
    // predecessor's name.
    head.name_group = head.first_name = head.surname = head.name_spare = 0;
    if (names_data != nullptr && !names_data->groups.empty()) {
      // One number picks all three parts by using different shifts. With s = 0x050302, 4 groups
      // and 50 names in each list, the group is 2, the first name 1283 % 50 = 33 and the surname
      // 5.
      const std::size_t group = s % names_data->groups.size();
      const data::NameGroup& names = names_data->groups[group];
      head.name_group = static_cast<std::uint16_t>(group);
      if (!names.male_first.empty()) head.first_name = static_cast<std::uint16_t>((s >> 8) % names.male_first.size());
      if (!names.surnames.empty()) head.surname = static_cast<std::uint16_t>((s >> 16) % names.surnames.size());
    }
  }
  BusinessEvent event;
  event.kind = fbi ? 11 : 10;
  event.amount = static_cast<std::int32_t>(s);
  orders.week_events.push_back(event);
  sim_log("chief: %s replaced", fbi ? "F.B.I. head" : "police chief");
}

// Works out the loyalty a person is heading for towards one gang, without storing it. A result of
// -1 means that the gang number or the kind of person has no such value.
int World::official_disposition(const Entity& person, std::uint32_t id, int gang) const {
  if (gang < 0 || gang > 3) return -1;
  const auto g = static_cast<std::size_t>(gang);
  int kind = person.subtype;
  const bool boss = person.gang >= 0 && person.gang <= 3 && boss_ids[person.gang] == id;
  // Kind 30 has no case in the switch below, so a gang's boss gets -1 whatever his own subtype is.
  if (kind == 30 || boss) {
    kind = 30;
  } else if (kind == 28 && person.role == 31) {
    kind = 31;
  }
  const int l_f = person.like[g] - person.fear[g];
  const auto wrap = [](std::int64_t v) { return static_cast<int>(static_cast<std::uint64_t>(v) & 0xFFu); };
  switch (kind) {
    case 16:
    case 36:
      return home_turf_bonus(person, gang);
    case 17: return wrap(l_f + constant_entry(71, 200));
    case 18: return wrap(l_f + 250);
    case 19:
    case 20: return wrap(l_f + constant_entry(75, 250));
    case 24:
    case 26:
    case 27:
    case 28:
    case 29:
    case 31: {
      // The 20 points are lost only where an active gang has presence in the person's current
      // block; with no map or no block data they stay. For kind 28 with like 100 and fear 60 the
      // result is 110, or 90 with presence.
      int d = 20;
      const CellMap* m = city_map();
      if (m != nullptr && g < gangs.size() && gangs[g].active != 0) {
        const std::uint8_t* present = m->presence_at(person.x / kBlockCells, person.y / kBlockCells);
        if (present != nullptr && present[g] > 0) d = 0;
      }
      switch (kind) {
        case 24: return wrap(l_f + d + constant_entry(87, 200));
        case 26:
        case 27: return wrap(l_f + d + constant_entry(67, 100));
        case 28: return wrap(l_f + d + 50);
        case 29: return wrap(l_f + d + constant_entry(69, 100));
        default: return wrap(l_f + d + 10);
      }
    }
    default: return -1;
  }
}

void World::drift_disposition(Entity& person, std::uint32_t id) {
  for (int g = 0; g < 4; ++g) {
    const int v = official_disposition(person, id, g);
    // Leaves at the first -1, so a person whose kind has no disposition keeps his loyalty
    // unchanged.
    if (v < 0) return;
    std::uint8_t& loyalty = person.loyalty[static_cast<std::size_t>(g)];
    // Closes a quarter of the gap, rounded towards zero: loyalty 200 with a goal of 100 becomes
    // 175. A gap of 3 or less no longer moves.
    loyalty = clamp_byte(loyalty + (v - loyalty) / 4);
  }
}

void World::weekly_force_upkeep() {
  const bool street = city_map() != nullptr;
  std::vector<Entity>& all = entities.entities;
  for (Entity& e : all) {
    if (e.category == kCategoryPerson && e.alive == 0) clear_body(e);
  }
  const auto priest = [](const Entity& e) { return e.category == 0 && e.subtype == 24 && e.alive != 0; };
  // Handles subtypes 16, 36 and 24, for which the later loop leaves passes at zero, so nobody
  // drifts in both loops.
  for (std::size_t i = 0; i < all.size(); ++i) {
    Entity& e = all[i];
    const bool townsman =
        e.category == kCategoryPerson && e.alive != 0 && !in_custody(e) && (e.subtype == 16 || e.subtype == 36);
    if (townsman || priest(e)) drift_disposition(e, entity_id(i));
  }
  if (street && rng) {
    patrol.weekly_reset(entities, movement, pavement, gangs, city_map(), *rng);
    incident_stations.weekly_reset(entities, movement, city_map());
    pavement.return_walkers_home(entities, movement, *rng);
  }
  const auto listed = [](const std::vector<std::uint32_t>& list, std::uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    Entity& e = all[i];
    if (e.category != kCategoryPerson || e.alive == 0 || in_custody(e)) continue;
    const std::uint32_t id = entity_id(i);
    int passes = 0;
    if (e.subtype >= 17 && e.subtype <= 19) {
      passes = 1;
    } else if (e.subtype == 20) {
      // Two passes close nearly half the gap in a week: 200 towards 100 goes to 175 and then 157.
      passes = 2;
    } else if (((e.subtype >= 26 && e.subtype <= 29) || e.subtype == 31) && (e.gang < 0 || e.gang > 3)) {
      const bool in_pool = listed(hood_pool, id);
      const bool hired = listed(hood_ids, id);
      // Subtypes 28 and 31 drift only while on one of the two lists. Subtypes 26, 27 and 29 get
      // one pass even when unlisted, and two when in the pool but not hired.
      if ((e.subtype == 28 || e.subtype == 31) && !in_pool && !hired) continue;
      passes = in_pool && !hired ? 2 : 1;
    }
    for (int p = 0; p < passes; ++p) drift_disposition(e, id);
  }
  if (street) {
    for (const Entity& e : all) {
      if (priest(e)) priest_pull(e);
    }
  }
}

void World::priest_pull(const Entity& priest) {
  CellMap* m = city_map();
  if (m == nullptr) return;
  // The reach is a square of 50 cells each way around the priest's home, not his present position,
  // cut off at the map's edges. Where two priests' squares overlap, a cell is pulled once by each.
  const std::int64_t x0 = std::max<std::int64_t>(priest.home_x - 50, 0);
  const std::int64_t y0 = std::max<std::int64_t>(priest.home_y - 50, 0);
  const std::int64_t x1 = std::min<std::int64_t>(priest.home_x + 50, static_cast<std::int64_t>(m->width_cells()) - 1);
  const std::int64_t y1 = std::min<std::int64_t>(priest.home_y + 50, static_cast<std::int64_t>(m->height_cells()) - 1);
  for (std::int64_t y = y0; y <= y1; ++y) {
    for (std::int64_t x = x0; x <= x1; ++x) {
      Cell* c = m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr || c->kind < 1 || c->kind > 10 || c->is_building_part() || c->owner_gang >= 0) continue;
      if (c->has_premises != 0 && c->premises.type <= 14 && c->premises.owner_gang >= 0) continue;
      if (c->independent == 0) continue;
      for (std::size_t g = 0; g < 4; ++g) {
        // Moves a tenth of the way to the priest's like, rounded towards zero: influence 50 under
        // a like of 200 becomes 65, and a gap below 10 changes nothing.
        c->influence[g] = clamp_byte(c->influence[g] + (priest.like[g] - c->influence[g]) / 10);
      }
    }
  }
}

// Keeps an officer from being listed twice, so that return_officers_to_posts does not handle him
// twice in one call.
void World::note_officer_away(std::uint64_t index) {
  const auto i = static_cast<std::uint32_t>(index);
  if (std::find(officers_away.begin(), officers_away.end(), i) == officers_away.end()) officers_away.push_back(i);
}

bool World::in_raid_squad(std::uint64_t index) const { return raids.contains(index); }

void World::release_patrol_area(std::uint64_t index) {
  if (index < entities.size()) entities.entities[index].patrol_area.reset();
}

// Puts the officer on the spot at once, ending any walk and holding him there. The index is used
// unchecked, so the caller must have tested it.
void World::stand_at(std::uint64_t index, std::uint16_t x, std::uint16_t y, std::uint8_t sub_x, std::uint8_t sub_y) {
  Entity& e = entities.entities[index];
  entities.set_place(e, x, y, sub_x, sub_y);
  movement.ensure_walker(index);
  movement.set_standing_pose(e, false, false);
  movement.cancel_walk(index);
  movement.set_hold(index, true);
}

// Goes through the away list and rebuilds it from those still busy or still walking back. Officers
// who are dead, without a post or settled again drop off. With snap set, free officers bound for a
// precinct are placed there directly.
void World::return_officers_to_posts(bool snap) {
  std::vector<std::uint32_t> kept;
  for (const std::uint32_t index : officers_away) {
    if (index >= entities.size()) continue;
    Entity& e = entities.entities[index];
    if (e.category != kCategoryPerson || e.alive == 0) continue;
    // A man with something still to do stays listed and is looked at again on the next call. This
    // also covers the walk back ordered below, which counts as a current order until it ends.
    if (in_raid_squad(index) || e.in_vehicle != 0 || driving.has_journey(index) || orders.current_order(index)) {
      kept.push_back(index);
      continue;
    }
    const auto it = post_of.find(index);
    if (it == post_of.end()) continue;
    PolicePostRecord& post = it->second;
    // A roving patrolman needs no walk to a precinct: a fresh patrol order sends him out and he
    // leaves the list.
    if (post.duty == PostDuty::patrol && post.rover != 0) {
      orders.push_order(index, police_order(kPatrolOrder, 0x0280));
      continue;
    }
    if (post.duty != PostDuty::at_precinct) {
      post.duty = PostDuty::at_precinct;
      release_patrol_area(index);
    }
    if (post.precinct < 0 || static_cast<std::size_t>(post.precinct) >= precincts.size()) continue;
    const Precinct& p = precincts[static_cast<std::size_t>(post.precinct)];
    // Within two cells counts as arrived: an offset of (2, 1) goes straight to stand_at, while (3,
    // 0) gets a walk order and keeps him listed until a later call finds him close enough.
    if (!snap && chebyshev(e.x, e.y, p.x, p.y) > 2) {
      Order go = police_order(0, 0x0080);
      go.target_x = p.x;
      go.target_y = p.y;
      orders.push_order(index, go);
      kept.push_back(index);
      continue;
    }
    stand_at(index, p.x, p.y, 48, 48);
  }
  officers_away.swap(kept);
}

// Sends officers back first, even when there are no requests. All requests are dropped at the end,
// including those no policeman could take.
void World::dispatch_arrests() {
  if (!officers_away.empty()) return_officers_to_posts(false);
  if (justice.arrest_requests.empty()) return;
  std::vector<Entity>& all = entities.entities;
  for (const ArrestRequest& request : justice.arrest_requests) {
    const Entity* target = entities.find(request.person);
    if (target == nullptr || target->alive == 0 || in_custody(*target) || target->in_vehicle != 0 || is_held(*target)) {
      continue;
    }
    // The comparison below is strict, so 13 means a reach of 12 cells, and among equally near
    // policemen the lowest index wins. Distance is measured to the reported place, not to where
    // the target is now.
    std::int64_t best_d = 13;
    std::uint64_t best = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Entity& p = all[i];
      if (!is_policeman(p) || p.alive == 0 || in_custody(p) || p.in_vehicle != 0) continue;
      const std::int64_t d = chebyshev(p.x, p.y, request.x, request.y);
      if (d >= best_d) continue;
      // Passing over a man already on an arrest matters because the chosen one has his orders
      // cleared below, which would wipe out that earlier arrest.
      if (const Order* o = orders.current_order(i); o != nullptr && o->kind == order_kind::kArrestEscort) continue;
      if (in_raid_squad(i) || p.loyal_to_gang(*target)) continue;
      best_d = d;
      best = i;
    }
    if (best == all.size()) continue;
    Order arrest = police_order(order_kind::kArrestEscort, 0x0080);
    arrest.target_tag = target->tag;
    arrest.target_entity = request.person;
    orders.clear_orders(best);
    orders.push_order(best, arrest);
    // Without this entry return_officers_to_posts would not know of him, and he would not be sent
    // back once the arrest is over.
    note_officer_away(best);
  }
  justice.arrest_requests.clear();
}

}  // namespace vyr::core
