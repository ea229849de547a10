/*
 * Fills the city's list of persons: gang leaders and crews, police, point-of-interest markers,
 * civilians and the managers of gang buildings. One Population object carries the generators and
 * tables through the steps, and each finished entity is copied into the list, its index giving the
 * id that commanders and managed buildings store. So an entity must be complete before it is
 * appended, and the list must not be reordered. Gang members' names and looks come from a
 * generator seeded here, while crew attributes and civilians use the builder's detail generator,
 * which makes the order of the steps part of the result.
 */
#include <algorithm>
#include <cstdlib>

#include "citygen/new_world_steps.h"
#include "core/law/police_force.h"
#include "data/tables/constants.h"
#include "core/world/person_names.h"
#include "core/world/weighted_table.h"

namespace vyr::core {

namespace {

// Table rows for a crew's first seven hoods; a row the table lacks, and hoods after the seventh,
// go to a weighted pick.
constexpr std::array<std::size_t, 7> kHoodArchetypes = {10, 9, 6, 9, 7, 16, 5};
constexpr std::array<std::array<std::uint8_t, 3>, 7> kHoodTriples = {
    {{40, 16, 24}, {16, 40, 24}, {32, 24, 16}, {16, 40, 24}, {24, 16, 40}, {40, 24, 32}, {16, 24, 40}}};
// These lists run from skill 1 to skill 10, not in record order: the last entry, 40, goes through
// set_skills to position 4.
constexpr std::array<std::uint8_t, 10> kLieutenantSkills = {8, 20, 20, 4, 35, 12, 20, 32, 32, 40};
constexpr std::array<std::uint8_t, 10> kSecondSkills = {12, 32, 32, 4, 12, 12, 40, 20, 20, 12};
constexpr std::array<std::uint8_t, 10> kManagerSkills = {4, 8, 0, 40, 20, 8, 16, 4, 8, 40};

// Markers take fixed tags from here and leave next_tag alone: 16281 to 16284 for the first loop of
// markers(), 16285 to 16288 for the second.
constexpr std::uint32_t kFirstMarkerTag = 16281;

bool master_building(const Cell& c) {
  return (c.kind == 3 || c.kind == 5 || c.kind == 9) && c.anchor_x == 0xFFFF && c.anchor_y == 0xFFFF;
}

bool tables_usable(const AppearanceTables* t) {
  return t != nullptr && !t->classes.empty() && !t->looks.empty() && !t->sprite_sets.empty();
}

struct Population {
  NewWorld& w;
  PersonRolls rolls;
  Msvc1998Rng& detail;
  std::vector<Entity>& persons;

  explicit Population(NewWorld& world, NameSlots& slots)
      : w(world), detail(world.builder.detail_rng), persons(world.city().persons) {
    const CityParams& p = w.params;
    // Seed 0 counts as 1. police() starts from the same product with another addend, which gives
    // it a stream of its own.
    const std::uint32_t s = p.seed != 0 ? p.seed : 1u;
    rolls.person_rng = Msvc1998Rng(s * 1103515245u + 0x4E414D45u);
    rolls.detail_rng = &detail;
    rolls.slots = &slots;
    rolls.appearance = !p.before_v105 && tables_usable(p.appearance_tables);
    rolls.params = &p;
    rolls.tables = p.appearance_tables;
    rolls.constants = w.constants;
    rolls.char_generation = w.char_generation;
  }

  std::int32_t constant(std::size_t position, std::int32_t fallback) const { return w.constant(position, fallback); }
  const GangRecord& gang(int t) const { return w.city().gangs[static_cast<std::size_t>(t)]; }
  bool has_hq(int t) const { return gang(t).hq_x >= 0 && gang(t).hq_y >= 0; }

  Entity new_person(std::uint8_t subtype, std::uint8_t entity_class, std::int32_t g, std::int64_t x, std::int64_t y) {
    Entity e;
    e.tag = w.next_tag++;
    e.category = kCategoryPerson;
    e.subtype = subtype;
    e.entity_class = entity_class;
    e.gang = g;
    e.x = static_cast<std::uint16_t>(x);
    e.y = static_cast<std::uint16_t>(y);
    e.sub_x = 48;
    e.sub_y = 48;
    e.motion = 3;
    return e;
  }

  // A gang person at the headquarters (the map's centre without one) with
  // his home there.
  Entity gang_person(std::uint8_t subtype, int t) {
    const GangRecord& g = gang(t);
    const std::int64_t x = has_hq(t) ? g.hq_x : w.city().map.width_cells() / 2;
    const std::int64_t y = has_hq(t) ? g.hq_y : w.city().map.height_cells() / 2;
    Entity e = new_person(subtype, static_cast<std::uint8_t>(t + 6), t, x, y);
    if (has_hq(t)) {
      e.home_x = static_cast<std::uint16_t>(g.hq_x);
      e.home_y = static_cast<std::uint16_t>(g.hq_y);
      e.has_home = 1;
    }
    return e;
  }

  // Stores a copy, so later changes to e do not reach the list. The id comes from the new last
  // index.
  std::uint32_t append(const Entity& e) {
    persons.push_back(e);
    return entity_id(persons.size() - 1);
  }

  // Call it once the skills are set, as the callers do, since the wage is worked out from the
  // entity as it stands. A negative wage counts as 0.
  void pay(Entity& e) {
    const auto wage = static_cast<std::uint16_t>(std::max(e.role_wage(), 0));
    e.wage = wage;
    e.expected_wage = wage;
  }

  // Runs after roll_like_fear, which would otherwise overwrite the 128s. The range test keeps
  // constant 6 within the four-entry arrays; other values change nothing.
  void neutral_toward_constant_6(Entity& e) {
    const std::int32_t c6 = constant(6, 1);
    if (!w.params.before_v80 && c6 >= 0 && c6 <= 3) {
      e.like[static_cast<std::size_t>(c6)] = 128;
      e.fear[static_cast<std::size_t>(c6)] = 128;
    }
  }

  std::int64_t standing_divisor() const { return std::max<std::int64_t>(std::llabs(constant(88, 192)), 1); }

  void bosses() {
    const CityParams& p = w.params;
    // With before_v80 there are no bosses; crew() then gives the lieutenant subtype 31 and sets
    // the gang's name itself.
    if (p.before_v80) return;
    for (int l = 0; l < w.gang_count; ++l) {
      Entity e = gang_person(31, l);
      e.role = 30;
      new_world_create_person(rolls, e, false, true, -1, 1);
      const std::int64_t c88 = std::max(constant(88, 192), 1);
      // The defaults give 64 plus 0 to 191, so 64 to 255.
      e.loyalty_level = static_cast<std::uint8_t>(constant(89, 64) + static_cast<std::int64_t>(rolls.person_rng.next()) % c88);
      e.alertness = static_cast<std::uint8_t>(rolls.person_rng.next() & 255u);
      // The boss of gang 0 can be given by the parameters. This comes after the full roll, so the
      // draws are the same with or without a chosen name and the other persons do not change.
      if (l == 0 && !p.before_v88 && (!p.boss_first_name.empty() || !p.boss_last_name.empty())) {
        // Only the low 15 bits are replaced; the higher bits keep what the appearance roll left.
        if (!p.before_v91) e.look = (e.look & ~0x7FFFu) | (static_cast<std::uint32_t>(p.boss_look) & 0x7FFFu);
        e.sex = p.boss_female != 0 ? 2 : 1;
        if (p.boss_name_group >= 0 && p.boss_name_group <= 255) e.look_class = static_cast<std::uint8_t>(p.boss_name_group);
        e.first_name_index = 0;
        e.last_name_index = 0;
        e.nickname_index = 0;
        e.first_name = p.boss_first_name;
        e.nickname = p.boss_nickname;
        e.last_name = p.boss_last_name;
      }
      append(e);
      GangRecord& g = w.city().gangs[static_cast<std::size_t>(l)];
      if (l == 0 && !p.leader_name.empty()) {
        g.name = p.leader_name;
      } else {
        PersonNames names;
        if (person_name_parts(w.names, e, names) && !names.first.empty()) {
          // A boss called Tony Moretti gives the gang name "T. Moretti".
          g.name = names.first.substr(0, 1) + ". " + names.last;
        } else {
          g.name.clear();
        }
      }
    }
  }

  // The draws an archetype lieutenant or second makes before his standing.
  std::uint8_t leader_standing(bool use_archetypes) {
    if (use_archetypes) {
      detail.next();
      detail.next();
      std::array<std::uint8_t, 11> discarded{};
      // The row count is past the last row and so forces a weighted pick. The values are dropped;
      // only the draws count.
      roll_archetype_stats(rolls, discarded, w.char_generation->rows.size());
    }
    return static_cast<std::uint8_t>((detail.next() & 127u) + 64);
  }

  void crew(int t, bool use_archetypes) {
    const CityParams& p = w.params;
    std::string discarded;
    pick_boss_name(discarded, w.names, detail, false);

    // The lieutenant.
    const std::uint8_t lt_standing = leader_standing(use_archetypes);
    Entity lt = gang_person(p.before_v80 ? 31 : 28, t);
    lt.loyalty_level = lt_standing;
    lt.pool_age = 100;
    new_world_create_person(rolls, lt, true, false, 10, 2);
    roll_like_fear(rolls, lt);
    neutral_toward_constant_6(lt);
    lt.alertness = 160;
    lt.role = 31;
    set_skills(lt, kLieutenantSkills);
    lt.team_name = team_name_of(person_first_name(w.names, lt));
    if (!p.before_v80) pay(lt);
    if (!p.before_v88) lt.known_by = 15;
    if (p.before_v80) {
      w.city().gangs[static_cast<std::size_t>(t)].name =
          t == 0 && !p.leader_name.empty() ? p.leader_name : lt.team_name;
    }
    // Kept for the second, whose commander field refers to the lieutenant, so the lieutenant has
    // to be appended first.
    const std::uint32_t lt_id = append(lt);

    // His second.
    const std::uint8_t second_standing = leader_standing(use_archetypes);
    Entity second = gang_person(p.before_v80 ? 28 : 29, t);
    second.loyalty_level = second_standing;
    second.pool_age = 100;
    second.alertness = 112;
    second.role = 29;
    if (!p.before_v80) second.commander = lt_id;
    set_skills(second, kSecondSkills);
    second.in_crew = 1;
    new_world_create_person(rolls, second, true, false, constant(69, 100), 2);
    roll_like_fear(rolls, second);
    if (!p.before_v80) {
      neutral_toward_constant_6(second);
      pay(second);
    }
    if (!p.before_v88) second.known_by = 15;
    append(second);

    // Boss, lieutenant and second count toward the crew: size 6 gives k = 0, 1, 2, three hoods,
    // and sizes 2 and 3 give none.
    for (int k = 0; k + 4 <= w.crew_size; ++k) hood(t, k, use_archetypes);
  }

  // Attributes come from one of three sources: the archetype roll, a separate roll on the same
  // table when use_archetypes is off, or built-in triples and random values without a table. Each
  // takes its draws in its own order, so merging the branches would change the cities a seed
  // gives.
  void hood(int t, int k, bool use_archetypes) {
    const CityParams& p = w.params;
    const bool table = w.char_generation != nullptr && !w.char_generation->rows.empty();
    const std::size_t rows = table ? w.char_generation->rows.size() : 0;
    // An index equal to rows tells the later code to pick a row by weight.
    const std::size_t archetype =
        k <= 6 && kHoodArchetypes[static_cast<std::size_t>(k)] < rows ? kHoodArchetypes[static_cast<std::size_t>(k)]
                                                                       : rows;
    std::array<std::uint8_t, 11> attributes{};
    bool have_standing = false;
    std::uint8_t standing = 0;
    std::array<std::uint8_t, 10> legacy{};
    std::uint8_t legacy_alertness = 0;
    std::array<std::uint8_t, 3> triple{};  // skills 5, 7 and 8
    if (use_archetypes) {
      const std::int64_t a = constant(89, 64) + static_cast<std::int64_t>(detail.next()) % standing_divisor();
      // The sum can be negative only when constant 89 is; the standing is then drawn again further
      // down.
      have_standing = a >= 0;
      standing = static_cast<std::uint8_t>(a);
      detail.next();
      roll_archetype_stats(rolls, attributes, archetype);
    } else if (table) {
      std::size_t index = archetype;
      if (index >= rows) index = w.char_generation->pick(detail.next());
      const data::Archetype& row = w.char_generation->rows[index];
      legacy_alertness = roll_stat(rolls, row.base0, row.range0);
      // Pairs of skill and table attribute, rolled in the record's skill order. The first pair
      // rolls skill 5 from base[9] and range[9] into legacy[4].
      static constexpr std::array<std::array<int, 2>, 10> kOrder = {
          {{5, 10}, {7, 8}, {8, 3}, {4, 2}, {10, 1}, {1, 6}, {2, 4}, {3, 9}, {6, 7}, {9, 5}}};
      for (const auto& [skill, attribute] : kOrder) {
        legacy[static_cast<std::size_t>(skill - 1)] =
            roll_stat(rolls, row.base[static_cast<std::size_t>(attribute - 1)],
                      row.range[static_cast<std::size_t>(attribute - 1)]);
      }
      triple = {legacy[4], legacy[6], legacy[7]};
    } else if (k <= 6) {
      triple = kHoodTriples[static_cast<std::size_t>(k)];
    } else {
      for (std::uint8_t& v : triple) v = static_cast<std::uint8_t>(detail.next() % 40);
    }

    Entity e = gang_person(29, t);
    // Without a table these three are the only skills set; with one, set_skills below writes the
    // same values again among all ten.
    if (!use_archetypes) {
      e.stats[skill_slot(5)] = triple[0];
      e.stats[skill_slot(7)] = triple[1];
      e.stats[skill_slot(8)] = triple[2];
    }
    if (!have_standing) {
      standing = static_cast<std::uint8_t>(constant(89, 64) +
                                           static_cast<std::int64_t>(detail.next()) % standing_divisor());
    }
    e.loyalty_level = standing;
    e.pool_age = 100;
    e.in_crew = 1;
    new_world_create_person(rolls, e, false, false, constant(69, 100), 2);
    roll_like_fear(rolls, e);
    if (use_archetypes) {
      e.alertness = attributes[0];
      std::array<std::uint8_t, 10> skills{};
      std::copy(attributes.begin() + 1, attributes.end(), skills.begin());
      set_skills(e, skills);
    } else if (table) {
      e.alertness = legacy_alertness;
      set_skills(e, legacy);
    }
    if (!p.before_v80) pay(e);
    if (!p.before_v88) e.known_by = 15;
    append(e);
  }

  void police() {
    const GeneratedCity& city = w.city();
    const PointOfInterest* precinct = nullptr;
    // The loop has no break, so the last point of kind 44 counts; without one the city gets no
    // police.
    for (const PointOfInterest& poi : city.pois)
      if (poi.kind == 44) precinct = &poi;
    if (precinct == nullptr) return;
    const std::int64_t bx = precinct->x;
    const std::int64_t by = precinct->y;
    std::int32_t count = std::clamp(constant(8, 400), 0, kMaxPoliceConstant);
    const bool legacy = w.params.before_v108;
    // 400 becomes 200; a constant of 30 would give 15 and is raised to 24.
    if (legacy) count = std::max(count / 2, 24);
    const std::uint32_t s = w.params.seed != 0 ? w.params.seed : 1u;
    Msvc1998Rng police_rng(s * 1103515245u + 0x504F4C43u);
    const int level = std::clamp(w.params.opponents_ai, 0, 3);
    for (std::int32_t i = 0; i < count; ++i) {
      const bool special = legacy && i < 2;
      Entity e = new_person(special ? 18 : 17, 15, -1, 5 * bx + 2, 5 * by + 1);
      e.motion = 1620;
      e.unit_code = 16;
      roll_officer_stats(e, level, w.constants != nullptr ? &w.constants->values : nullptr, special, detail, police_rng);
      append(e);
    }
  }

  void markers() {
    GeneratedCity& city = w.city();
    static constexpr std::array<int, 4> kKinds = {42, 51, 44, 54};
    for (std::size_t m = 0; m < kKinds.size(); ++m) {
      const auto it = std::find_if(city.pois.begin(), city.pois.end(),
                                   [&](const PointOfInterest& poi) { return poi.kind == kKinds[m]; });
      if (it == city.pois.end()) continue;
      Entity e;
      // The tag follows the position in kKinds, so a kind missing from the city leaves a gap and
      // does not shift the others.
      e.tag = kFirstMarkerTag + static_cast<std::uint32_t>(m);
      e.category = 0;
      e.subtype = 24;
      e.entity_class = 5;
      e.x = static_cast<std::uint16_t>(5 * it->x + 2);
      e.y = static_cast<std::uint16_t>(5 * it->y + 1);
      e.role = static_cast<std::uint16_t>(156 + CityBuilder::kind_index(kKinds[m]));
      append(e);
    }
    std::uint32_t i = 0;
    for (const PointOfInterest& poi : city.pois) {
      if (i >= 4) break;
      if (poi.kind < 68 || poi.kind > 70) continue;
      Entity e;
      e.tag = kFirstMarkerTag + 4 + i;
      e.category = 3;
      e.subtype = 24;
      e.entity_class = 5;
      e.x = static_cast<std::uint16_t>(5 * poi.x + 1);
      e.y = static_cast<std::uint16_t>(5 * poi.y + 2);
      e.sub_x = 48;
      e.sub_y = 48;
      append(e);
      // The building under the marker becomes independent. The flag is set on the master cell, so
      // an anchored cell is followed to its anchor first.
      if (Cell* c = city.map.cell_at(e.x, e.y)) {
        if (c->has_anchor()) {
          if (Cell* a = city.map.cell_at(c->anchor_x, c->anchor_y)) c = a;
        }
        c->independent = 1;
      }
      ++i;
    }
  }

  void civilians() {
    GeneratedCity& city = w.city();
    const CellMap& map = city.map;
    std::int64_t counted = 0;
    for (std::size_t b = 0; b < map.block_count(); ++b) {
      const std::int32_t k = map.block_kind_at(b);
      if ((k >= 1 && k <= 18) || k == 39 || (k >= 42 && k <= 57)) ++counted;
    }
    const std::int32_t c0 = std::min(constant(0, 2000), kMaxCivilianConstant);
    // One person for every five counted blocks, at most 150, plus whatever constant 0 has above
    // 150: 400 blocks and the default 2000 give 80 + 1850 = 1930.
    const std::int64_t n = std::min<std::int64_t>(counted / 5, 150) + std::max<std::int64_t>(c0 - 150, 0);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> spots;
    for (const Cell& c : map.cells)
      if (c.kind >= 1 && c.kind <= 11 && c.site_class != 1) spots.emplace_back(c.x, c.y);
    city.civilian_count = static_cast<std::int32_t>(n);
    if (spots.empty()) return;
    const bool looks = tables_usable(w.params.appearance_tables);
    persons.reserve(persons.size() + static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      const auto& spot = spots[detail.next() % spots.size()];
      Entity e = new_person(16, 15, -1, spot.first, spot.second);
      bool rolled = false;
      if (looks) {
        e.sex = detail.next() % 10 == 0 ? 2 : 1;
        rolled = roll_person_appearance(e, *w.params.appearance_tables, detail);
      }
      if (!rolled) e.motion = static_cast<std::uint16_t>((detail.next() % 400) * 4);
      append(e);
    }
  }

  void managers() {
    CellMap& map = w.city().map;
    const CityParams& p = w.params;
    for (int t = 0; t < w.gang_count; ++t) {
      if (!has_hq(t)) continue;
      // The first master cell in map order that the gang owns; a gang without one gets no manager.
      Cell* site = nullptr;
      for (Cell& c : map.cells) {
        if (master_building(c) && c.owner_gang == t) {
          site = &c;
          break;
        }
      }
      if (site == nullptr) continue;
      Entity e = new_person(28, 15, t, site->x, site->y);
      if (rolls.appearance) {
        e.sex = 1;
        roll_person_appearance(e, *rolls.tables, rolls.person_rng);
      }
      set_skills(e, kManagerSkills);
      e.loyalty_level = 128;
      if (!p.before_v80) {
        e.pool_age = 100;
        pay(e);
      } else {
        e.stationary = 1;
      }
      // Only the own gang's bit: gang 2 gives 4, while crew members carry 15, the bits of all four
      // gangs.
      if (!p.before_v88) e.known_by = static_cast<std::uint8_t>(1u << t);
      e.home_x = site->x;
      e.home_y = site->y;
      e.has_home = 1;
      // site points into the map, not into persons, so growth of the list in append leaves it
      // valid.
      site->manager_id = append(e);
    }
  }
};

}  // namespace

void populate_persons(NewWorld& w) {
  // Declared before pop, which keeps a pointer to it. One set of slots serves all gangs, so a name
  // pair given in one gang is not given in another until a grid fills.
  NameSlots slots(w.names);
  Population pop(w, slots);
  const CityParams& p = w.params;
  pop.bosses();
  // The tests on char_generation are what let leader_standing and hood read the table without
  // checking it themselves.
  const bool use_archetypes = !p.before_v80 && !p.before_v139 && w.char_generation != nullptr &&
                              !w.char_generation->rows.empty();
  for (int t = 0; t < w.gang_count; ++t) pop.crew(t, use_archetypes);
  pop.police();
  w.city().police_diligence = static_cast<std::uint8_t>(128 + w.builder.detail_rng.next() % 80);
  pop.markers();
  pop.civilians();
  pop.managers();
}

}  // namespace vyr::core
