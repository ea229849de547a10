/*
 * Rolls who a person is: name pair, sex, looks, loyalty, fear and skills. The name pairs come from
 * one NameSlots shared through PersonRolls, so a pair handed to one person is marked taken for the
 * next. Identity and feelings draw from person_rng, archetype attributes and single stats from
 * detail_rng. Draws whose results are dropped still advance a generator, and removing or
 * reordering one changes everybody rolled after it.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "citygen/new_world.h"
#include "core/world/name_pool.h"
#include "core/world/weighted_table.h"
#include "data/tables/constants.h"

namespace vyr::core {

namespace {

// Drawn uniformly over 29 entries, so repeats act as weights: group 2 comes up 3 times in 29,
// group 1 only once.
constexpr std::array<std::uint8_t, 29> kNameGroupTable = {0, 0, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 2,
                                                          2, 2, 7, 7, 6, 6, 5, 5, 4, 4, 4, 3, 3, 1};

// The record keeps skills 1..10 in the order 5, 7, 8, 4, 10, 1, 2, 3, 6, 9.
constexpr std::array<std::size_t, 11> kSkillSlot = {0, 5, 6, 7, 3, 0, 8, 1, 2, 9, 4};

std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// r mod n for a divisor that counts as 1 when it is 0 or below.
std::int64_t mod_at_least_1(std::uint32_t r, std::int64_t n) { return static_cast<std::int64_t>(r) % std::max<std::int64_t>(n, 1); }

}  // namespace

std::int32_t game_constant(const data::GameConstants* constants, std::size_t position, std::int32_t fallback) {
  return constants != nullptr ? constants->get(position, fallback) : fallback;
}

// A k outside 1..10 is pulled to the nearer end. Skill 5 lies at position 0 and skill 1 at
// position 5.
std::size_t skill_slot(int k) { return kSkillSlot[static_cast<std::size_t>(std::clamp(k, 1, 10))]; }

void set_skills(Entity& e, const std::array<std::uint8_t, 10>& skills) {
  for (int k = 1; k <= 10; ++k) e.stats[skill_slot(k)] = skills[static_cast<std::size_t>(k - 1)];
}

// The pool is borrowed and its group count is fixed here, so it must outlive the slots and must
// not gain groups.
NameSlots::NameSlots(const data::NamePool* pool) : pool_(pool) {
  if (pool == nullptr) return;
  male_.resize(pool->groups.size());
  female_.resize(pool->groups.size());
}

bool NameSlots::pick_free_slot(std::uint8_t group, bool female, IRng& rng, std::uint8_t& first, std::uint8_t& last) {
  if (pool_ == nullptr || group >= pool_->groups.size()) return false;
  const data::NameGroup& g = pool_->groups[group];
  const std::uint64_t e = (female ? g.female_first : g.male_first).size();
  const std::uint64_t f = g.surnames.size();
  if (e == 0 || f == 0) return false;
  std::set<std::uint64_t>& grid = (female ? female_ : male_)[group];
  std::uint64_t h = rng.next() % e;
  std::uint64_t l = rng.next() % f;
  std::uint64_t steps = 0;
  // A pair is keyed as surname x first-name count + first name. A taken pair moves on to the next
  // first name, then the next surname: with 10 first names, key 29 (surname 2, name 9) is followed
  // by key 30 (surname 3, name 0).
  while (grid.count(l * e + h) != 0) {
    ++steps;
    if (++h == e) {
      h = 0;
      if (++l == f) l = 0;
    }
    // More than e x f steps mean that every pair has been given. Emptying the grid lets pairs
    // repeat; without it the loop would never end.
    if (steps > e * f) grid.clear();
  }
  grid.insert(l * e + h);
  first = static_cast<std::uint8_t>(h);
  last = static_cast<std::uint8_t>(l);
  return true;
}

void pick_boss_name(std::string& out, const data::NamePool* pool, IRng& rng, bool female, std::string* surname) {
  if (pool != nullptr && !pool->groups.empty()) {
    const std::size_t usable = std::min<std::size_t>(pool->groups.size(), 8);
    const data::NameGroup& g = pool->groups[rng.next() % usable];
    const auto& firsts = female && !g.female_first.empty() ? g.female_first : g.male_first;
    if (!firsts.empty() && !g.surnames.empty()) {
      const std::string& first = firsts[rng.next() % firsts.size()];
      const std::string& last = g.surnames[rng.next() % g.surnames.size()];
      out = first + " " + last;
      if (surname != nullptr) *surname = last;
      return;
    }
  }
  out = "Tony Moretti";
  if (surname != nullptr) *surname = "Moretti";
}

bool roll_person_appearance(Entity& e, const AppearanceTables& tables, IRng& rng) {
  // The world's roll writes nothing before its last test has passed.
  return e.roll_appearance(tables, rng);
}

void new_world_create_person(PersonRolls& rolls, Entity& e, bool force_male, bool roll_fear, int loyalty_base,
                             int appearance_passes) {
  Msvc1998Rng& rng = rolls.person_rng;
  const CityParams& p = *rolls.params;
  const std::uint32_t g = rng.next();
  const std::uint8_t group = kNameGroupTable[rng.next() % kNameGroupTable.size()];
  std::uint8_t first = 0, last = 0;
  // A group outside the pool or without names for this sex ends the roll here, with nothing of the
  // person written.
  if (!rolls.slots->pick_free_slot(group, g % 2 == 0, rng, first, last)) return;
  const bool female = rng.next() % 10 == 0;
  const auto roll_looks = [&] {
    e.look_class = group;
    e.sex = female ? 2 : 1;
    roll_person_appearance(e, *rolls.tables, rng);
  };
  if (rolls.appearance && appearance_passes > 0) roll_looks();
  if (loyalty_base >= 0 && !p.before_v91) {
    const std::int64_t c40 = std::max(rolls.constant(40, 256), 1);
    const std::int64_t c41 = rolls.constant(41, 0);
    const std::int64_t c14 = std::max(rolls.constant(14, 128), 1);
    const std::int64_t c15 = rolls.constant(15, 0);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int64_t a = c41 + static_cast<std::int64_t>(rng.next()) % c40;
      const std::int64_t b = clamp_byte(c15 + static_cast<std::int64_t>(rng.next()) % c14);
      // With base 100, b = 50 and a = 30 give 100 - 50 + 20 + 30 = 100. The byte cast keeps the
      // sum modulo 256.
      e.loyalty[k] = static_cast<std::uint8_t>(loyalty_base - b + 20 + a);
    }
  }
  if (roll_fear && !p.before_v88) {
    const std::int64_t c14 = std::max(rolls.constant(14, 128), 1);
    const std::int64_t c15 = rolls.constant(15, 0);
    for (std::size_t k = 0; k < 4; ++k) {
      // The dropped draw keeps the cost at two draws for each gang, the same as in the loyalty
      // loop.
      rng.next();
      e.fear[k] = clamp_byte(c15 + static_cast<std::int64_t>(rng.next()) % c14);
      e.loyalty[k] = 0;
    }
  }
  // This pair, for the sex rolled above, replaces the first one, which stays marked in its grid.
  // When no pair can be had, first and last keep their earlier values.
  rolls.slots->pick_free_slot(group, female, rng, first, last);
  std::uint8_t nickname = 255;
  if (rolls.slots->pool() != nullptr && !rolls.slots->pool()->nicknames.empty())
    nickname = static_cast<std::uint8_t>(rng.next() % rolls.slots->pool()->nicknames.size());
  if (rolls.appearance && appearance_passes > 1) {
    roll_looks();
    // Carried items 9 and 10 clear the two low bits of motion without a draw; other items set them
    // to 1..3 with one draw, so the stream's position depends on the looks rolled.
    if (e.carried_item == 9 || e.carried_item == 10) {
      e.motion = static_cast<std::uint16_t>(e.motion & ~3u);
    } else {
      e.motion = static_cast<std::uint16_t>((e.motion & ~3u) | (rng.next() % 3 + 1));
    }
  }
  bool is_female = female;
  if (force_male) {
    rolls.slots->pick_free_slot(group, false, rng, first, last);
    is_female = false;
  }
  e.first_name_index = first;
  e.last_name_index = last;
  e.look_class = group;
  e.sex = is_female ? 2 : 1;
  e.nickname_index = nickname;
}

void roll_like_fear(PersonRolls& rolls, Entity& e) {
  if (rolls.params->before_v80) return;
  const std::int64_t c42 = std::max(rolls.constant(42, 256), 1);
  const std::int64_t c43 = rolls.constant(43, 0);
  const std::int64_t c16 = std::max(rolls.constant(16, 128), 1);
  const std::int64_t c17 = rolls.constant(17, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    e.like[k] = static_cast<std::uint8_t>(c43 + static_cast<std::int64_t>(rolls.person_rng.next()) % c42);
    e.fear[k] = clamp_byte(c17 + static_cast<std::int64_t>(rolls.person_rng.next()) % c16);
  }
}

void roll_archetype_stats(PersonRolls& rolls, std::array<std::uint8_t, 11>& out, std::size_t index) {
  const data::WeightedTable& table = *rolls.char_generation;
  IRng& rng = *rolls.detail_rng;
  // Passing the row count asks for a weighted pick, at the cost of one extra draw. If the pick
  // finds no row, out keeps the caller's values.
  if (index >= table.rows.size()) index = table.pick(rng.next());
  if (index >= table.rows.size()) return;
  const data::Archetype& a = table.rows[index];
  // With base 40 and range 10 a draw of 27 gives 47. A range of 0 gives the base itself but still
  // takes its draw.
  out[0] = static_cast<std::uint8_t>(a.base0 + mod_at_least_1(rng.next(), a.range0));
  for (std::size_t k = 1; k <= 10; ++k)
    out[k] = static_cast<std::uint8_t>(a.base[k - 1] + mod_at_least_1(rng.next(), a.range[k - 1]));
}

std::uint8_t roll_stat(PersonRolls& rolls, std::int32_t base, std::int32_t range) {
  return clamp_byte(base + mod_at_least_1(rolls.detail_rng->next(), range));
}

// For ability_bytes 0x03201040 the four readers give 0x40, 0x10, 0x20 and 0x03.
std::uint8_t police_rank_roll(const Entity& e) { return static_cast<std::uint8_t>(e.ability_bytes); }
std::uint8_t police_a(const Entity& e) { return static_cast<std::uint8_t>(e.ability_bytes >> 8); }
std::uint8_t police_b(const Entity& e) { return static_cast<std::uint8_t>(e.ability_bytes >> 16); }
std::uint8_t police_rank(const Entity& e) { return static_cast<std::uint8_t>(e.ability_bytes >> 24); }

}  // namespace vyr::core
