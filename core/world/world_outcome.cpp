// Whether the game has ended, and how: six victories and eight defeats of
// the human gang, judged once a week by the rollover.

#include <cstdint>

#include "core/world/world.h"

namespace vyr::core {
namespace {

// A worth at or above this no longer counts as itself in the score of game type 3.
constexpr std::int64_t kScoreCap = 20000000;

// Gangs whose holding of City Hall defeats the human gang, by its index.
// Rows 2 and 3 are the game's own and stay as they are: 0, 1, 2 and 1, 2, 3.
constexpr std::int32_t kRivalRows[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 2}, {1, 2, 3}};

bool living(const Entity* e) { return e != nullptr && e->category == kCategoryPerson && e->alive != 0; }

}  // namespace

// Returns 0 while the game goes on, 2 to 7 for a victory and 8 to 15 for a defeat. The first test
// that holds decides, so a victory outranks a defeat reached in the same week.
std::uint8_t World::check_outcome() {
  const std::size_t n = gangs.size();
  if (n == 0) return 0;
  // The first human gang is judged; with none marked human, gang 0 is.
  std::size_t g = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (gangs[k].human != 0) {
      g = k;
      break;
    }
  }

  std::vector<std::int64_t> worth(n);
  std::vector<std::int32_t> members(n);
  std::vector<std::int32_t> blocks(n);
  const CellMap* m = city_map();
  for (std::size_t k = 0; k < n; ++k) {
    worth[k] = gang_worth(k);
    const auto gang = static_cast<std::int32_t>(k);
    std::int32_t count = 0;
    for (const Entity& e : entities.entities) count += e.category == kCategoryPerson && e.alive != 0 && e.gang == gang;
    const Entity* accountant = entities.find(gangs[k].accountant_id);
    // The loop above has already counted a living accountant or lawyer of this gang, so each is
    // taken off again: twelve living persons including both give ten members.
    if (living(accountant) && accountant->gang == gang) --count;
    const Entity* lawyer = entities.find(gangs[k].lawyer_id);
    if (living(lawyer) && lawyer->gang == gang) --count;
    members[k] = count;
    // Presence is kept for four gangs only. Later gangs, and every gang when there is no map, stay
    // at zero blocks.
    if (m != nullptr && k <= 3) {
      for (const GangBytes& p : m->block_presence) blocks[k] += p[k] > 0 ? 1 : 0;
    }
  }

  std::int32_t rivals = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == g || gangs[i].active == 0) continue;
    // A gang counts as a friend only when the stance is 0 in both directions; one side at odds is
    // enough to make it a rival.
    const bool hostile = i >= 4 || g >= 4 || gangs[i].stance[g] != 0 || gangs[g].stance[i] != 0;
    rivals += hostile ? 1 : 0;
  }
  // This comes before every defeat, so a human gang without rivals wins even if its boss is dead
  // or its cash is gone.
  if (rivals == 0) return 2;

  const std::int32_t type = setup.game_type;
  const std::int32_t hall = city_hall.hall_gang;
  bool deadline = false;
  bool outpowered = false;
  switch (type) {
    case 0:
      if (hall >= 0 && static_cast<std::size_t>(hall) == g) return 3;
      if (go_straight_count > 2) return 4;
      break;
    case 1:
      if (setup.short_game_territory > 0 && blocks[g] >= setup.short_game_territory) return 6;
      break;
    case 2:
      if (setup.wealth_target > 0 && worth[g] >= setup.wealth_target) return 5;
      break;
    case 3: {
      const std::int32_t power_week = setup.final_value;
      // The scores are compared in that one week only; in any other week the game falls through to
      // the defeats.
      if (power_week <= 0 || static_cast<std::uint32_t>(power_week) != week) break;
      // The score is taken in 32 bits and wraps as it always has.
      std::vector<std::int32_t> score(n);
      for (std::size_t k = 0; k < n; ++k) {
        auto s = static_cast<std::int32_t>(static_cast<std::uint32_t>(worth[k]));
        if (s >= kScoreCap) {
          // Three blocks and four members score 3 * 4 * 20000000 = 240000000. The product is
          // unsigned because signed overflow would be undefined.
          const std::uint32_t product = static_cast<std::uint32_t>(blocks[k]) *
                                        static_cast<std::uint32_t>(members[k]) * static_cast<std::uint32_t>(kScoreCap);
          s = static_cast<std::int32_t>(product);
        }
        score[k] = s;
      }
      bool top = true;
      for (std::size_t k = 0; k < n; ++k) {
        if (k == g) continue;
        // A tie costs the human gang the victory without marking it as outpowered, so a drawn
        // deadline gives neither 7 nor 15.
        if (score[k] >= score[g]) top = false;
        if (score[k] > score[g]) outpowered = true;
      }
      if (top) return 7;
      deadline = true;
      break;
    }
    default:
      break;
  }

  const Entity* boss = entities.find(human_boss_id);
  if (boss != nullptr && boss->category == kCategoryPerson && boss->alive == 0) return 8;
  // Week 0 is exempt, so a gang cannot be ruined before its first week has passed.
  if (gangs[g].cash < 1 && week != 0) return 9;
  if (boss_convicted[0] != 0 || boss_convicted[1] != 0) {
    // Either conviction leads to an even draw between 10 and 11. The generator is advanced only
    // here, and without one the result is 11.
    const std::uint32_t r = rng ? rng->next() : 0;
    return (r & 1u) != 0 ? 10 : 11;
  }
  if (type != 0) {
    if (type == 1 && setup.short_game_territory > 0) {
      for (std::size_t k = 0; k < n; ++k) {
        if (k != g && blocks[k] >= setup.short_game_territory) return 14;
      }
    }
    if (deadline && outpowered) return 15;
    if (type == 2 && setup.wealth_target > 0) {
      for (std::size_t k = 0; k < n; ++k) {
        if (k != g && worth[k] >= setup.wealth_target) return 13;
      }
    }
    // City Hall below matters only to game type 0.
    return 0;
  }
  if (hall < 0 || static_cast<std::size_t>(hall) == g) return 0;
  if (hall >= 4 || g >= 4) return 12;
  for (const std::int32_t rival : kRivalRows[g]) {
    if (rival == hall) return 12;
  }
  return 0;
}

}  // namespace vyr::core
