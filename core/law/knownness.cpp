// Two weekly steps: how each gang rates its rivals' takings against their
// income, and what the gangs learn in a week (their prisoners weighing on
// them, and the venues the newspaper names).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

constexpr std::uint32_t kTrendFalling = 54;
constexpr std::uint32_t kTrendSteady = 55;
constexpr std::uint32_t kTrendDefault = 56;
constexpr std::uint32_t kTrendLosing = 57;

// Checks the range as well as the flag, so callers can pass an entity's raw gang number and index
// gangs once this returns true.
bool active_gang(const std::vector<GangRecord>& gangs, int g) {
  return g >= 0 && g <= 3 && static_cast<std::size_t>(g) < gangs.size() && gangs[static_cast<std::size_t>(g)].active != 0;
}

// The week's takings of gang j's premises: the premises records it owns,
// and the takings of the buildings it owns that hold none of its premises.
std::int64_t premises_takings(const CellMap* map, int j) {
  if (map == nullptr) return 0;
  std::int64_t s = 0;
  for (const Cell& c : map->cells) {
    if (c.has_anchor()) continue;
    // A cell counts once at most: the premises' net if the gang owns the premises, otherwise the
    // building's net if it owns a building of kind 3 or 9.
    if (c.has_premises != 0 && c.premises.owner_gang == j) {
      s += c.premises.net;
    } else if ((c.kind == 3 || c.kind == 9) && c.owner_gang == j) {
      s += c.business_net;
    }
  }
  return s;
}

// Compares takings with the two income figures, treating a negative second as 0. With first 50 and
// second 70, takings of 70 are steady and 60 falling. With first 100 and second 70, only first
// matters: 100 is steady and 90 gives the default code. Losing needs a negative first, no positive
// second and negative takings; with first at 0, takings of -5 still give the default.
std::uint32_t trend_code(std::int64_t takings, std::int64_t first, std::int64_t second) {
  const std::int64_t a = std::max<std::int64_t>(second, 0);
  if (a > 0) {
    if (first < a) return takings >= a ? kTrendSteady : kTrendFalling;
    return first > takings ? kTrendDefault : kTrendSteady;
  }
  if (first >= 0) return first > takings ? kTrendDefault : kTrendSteady;
  return takings < 0 ? kTrendLosing : kTrendSteady;
}

bool gang_man(const Entity& e) { return e.subtype == 28 || e.subtype == 29 || e.subtype == 31; }

// Marks every block within 5 blocks of (bx, by).
void mark_around(std::vector<std::uint8_t>& mask, const CellMap& map, int bx, int by) {
  const int w = static_cast<int>(map.blocks_w), h = static_cast<int>(map.blocks_h);
  for (int y = std::max(by - 5, 0); y <= std::min(by + 5, h - 1); ++y) {
    for (int x = std::max(bx - 5, 0); x <= std::min(bx + 5, w - 1); ++x) mask[static_cast<std::size_t>(y * w + x)] = 1;
  }
}

}  // namespace

void World::update_income_trends(const IncomeSnapshot& snapshot) {
  for (int i = 0; i < 4; ++i) {
    if (!active_gang(gangs, i)) continue;
    // Gangs must be taken in ascending order for the choice of figures below: gang 2 reads gangs 0
    // and 1 from their records and gang 3 from the snapshot. A gang's entry for itself is left
    // untouched, and an inactive rival gets the default code.
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      std::uint32_t code = kTrendDefault;
      if (active_gang(gangs, j)) {
        const auto gj = static_cast<std::size_t>(j);
        // A rival rated earlier in the pass stands by its record, a later
        // one by the snapshot taken before the rollover's reset.
        const std::int64_t first = j < i ? gangs[gj].weekly_income[0] : snapshot.legal[gj];
        const std::int64_t second = j < i ? gangs[gj].weekly_income[1] : snapshot.illegal[gj];
        code = trend_code(premises_takings(city_map(), j), first, second);
      }
      income_trends[static_cast<std::size_t>(i)].subs[static_cast<std::size_t>(j)].code = code;
    }
  }
}

// Handles captives first, then the newspaper. Without a city map nothing runs, the captive steps
// included.
void World::run_weekly_knownness() {
  CellMap* m = city_map();
  if (m == nullptr) return;

  // Captors who left their gangs let their captives go.
  for (Captive& r : orders.captives) {
    if (r.state != Captive::kHeld) continue;
    const Entity* holder = entities.find(r.holder);
    // Only a living holder outside gangs 0 to 3 lets go here; a missing or dead holder leaves the
    // record as it is.
    if (holder == nullptr || holder->alive == 0 || (holder->gang >= 0 && holder->gang <= 3)) continue;
    if (Entity* c = entities.find(r.captive)) {
      c->captive_flag = 0;
      entities.set_escort_id(*c, 0);
      movement.set_hold(entity_index(r.captive), false);
    }
    // The record is marked released even when the captive can no longer be found.
    r.state = Captive::kReleased;
  }

  // Prisoners weigh on their gangs.
  const bool human_boss_convicted = boss_convicted[0] != 0 || boss_convicted[1] != 0;
  for (int i = 0; i < 4 && static_cast<std::size_t>(i) < gangs.size(); ++i) {
    const GangRecord& gang = gangs[static_cast<std::size_t>(i)];
    const Entity* boss = entities.find(boss_ids[i]);
    // The first two conviction flags apply to every gang played by a human, whichever flag is set.
    // A boss who is neither convicted nor alive in an active gang makes both values false, and
    // that gang's captives are then skipped.
    const bool prison = (gang.human != 0 && human_boss_convicted) || (boss != nullptr && boss->convicted());
    const bool free = gang.active != 0 && boss != nullptr && boss->alive != 0 && (gang.human == 0 || !human_boss_convicted);
    // The index advances only when a record is kept, because erasing moves the next record into
    // the same place.
    for (std::size_t k = 0; k < orders.captives.size();) {
      Captive& r = orders.captives[k];
      const Entity* holder = entities.find(r.holder);
      Entity* captive = entities.find(r.captive);
      if (holder == nullptr || holder->gang != i) {
        ++k;
        continue;
      }
      if (r.state != Captive::kDead && (captive == nullptr || captive->alive == 0)) {
        orders.captives.erase(orders.captives.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      ++k;
      if ((r.state == Captive::kHeld && holder->alive == 0) || r.at_base == 0 || captive == nullptr) continue;
      const int f = captive->gang;
      const bool ranked = captive->subtype == 26 || captive->subtype == 27 || captive->subtype == 28 ||
                          captive->subtype == 31;
      const bool own_boss = f >= 0 && f <= 3 && boss_ids[f] == r.captive;
      // Captive bosses and unranked captives see none of the weekly changes below, not even the
      // count of weeks held.
      if (!ranked || own_boss || !(prison || free)) continue;
      if (r.pressure > 0) --r.pressure;
      captive->loyalty_level = static_cast<std::uint8_t>(std::min(captive->loyalty_level + 8, 255));
      // Hostility grows only in the first four weeks counted, while weeks_held is 0 to 3. Loyalty
      // has no such limit and rises by 8 a week up to 255.
      if (r.weeks_held < 4 && r.state != Captive::kDead && f >= 0 && f <= 3) {
        if (f == i) {
          std::uint8_t& h = gangs[static_cast<std::size_t>(f)].hostility[static_cast<std::size_t>(i)];
          // For a captive of the holder's own gang the entry is the gang's hostility towards
          // itself, raised by 16 with a floor of 106: 80 becomes 106 and 200 becomes 216.
          h = static_cast<std::uint8_t>(std::max(std::min(h + 16, 255), 106));
        } else if (active_gang(gangs, f) && active_gang(gangs, i)) {
          std::uint8_t& h = gangs[static_cast<std::size_t>(f)].hostility[static_cast<std::size_t>(i)];
          // Below 90 hostility jumps straight to 106, up to 239 it rises by 16, and above that it
          // stops at 255. So 60 gives 106, 100 gives 116 and 240 gives 255.
          h = static_cast<std::uint8_t>(h < 90 ? 106 : h <= 239 ? h + 16 : 255);
          sim_log("hostility: g%d +%d toward g%d (%s) -> %u", f, 16, i, "member held prisoner", static_cast<unsigned>(h));
        }
      }
      // Reset and counted before the interrogation, which therefore starts from a cleared mark and
      // the new number of weeks. If the prison condition holds there is no interrogation, even
      // when the boss also counts as free.
      r.interrogated = 0;
      ++r.weeks_held;
      if (!prison) interrogate_captive(r, i);
    }
  }

  // The newspaper names each gang the venues that lie away from its rivals.
  std::vector<std::uint8_t> mask(m->block_count());
  const std::uint32_t width = m->width_cells(), height = m->height_cells();
  for (int j = 0; j < 4; ++j) {
    if (!active_gang(gangs, j)) continue;
    // The mask is shared between the gangs' turns, so it has to be cleared or one gang's rivals
    // would hide venues from the next.
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});
    for (const Entity& e : entities.entities) {
      if (!usable(e) || !gang_man(e) || e.gang < 0 || e.gang > 3 || e.gang == j) continue;
      // Clipping alone would not be enough: a man just beyond the edge would still mark the blocks
      // inside it.
      if (e.x >= width || e.y >= height) continue;
      mark_around(mask, *m, e.x / kBlockCells, e.y / kBlockCells);
    }
    const auto rival = [&](int g) { return g >= 0 && g <= 3 && g != j; };
    for (const Cell& c : m->cells) {
      // A rival in any one of the three owner fields is enough to mark the surroundings.
      if (rival(premises_owner(c)) || rival(c.owner_gang) ||
          (c.has_premises != 0 && rival(c.premises.owner_gang))) {
        mark_around(mask, *m, c.x / kBlockCells, c.y / kBlockCells);
      }
    }
    // Each gang has one bit in known_mask, so gang 2 uses the value 4.
    const auto bit = static_cast<std::uint8_t>(1u << j);
    int named = 0, suppressed = 0, first_x = -1, first_y = -1;
    for (Cell& c : m->cells) {
      if (c.has_anchor() || c.kind < 1 || c.kind > 10 || !c.is_occupied()) continue;
      // This test precedes the known check, so the suppressed count includes venues the gang
      // already knows. Their bit is not cleared, so a venue once known stays known when rivals
      // move in.
      if (mask[static_cast<std::size_t>((c.y / kBlockCells) * m->blocks_w + c.x / kBlockCells)] != 0) {
        ++suppressed;
        continue;
      }
      if ((c.known_mask & bit) != 0) continue;
      // Only newly named venues are counted, and the first one's cell is kept for the log; it
      // stays at -1,-1 if all were suppressed.
      if (named++ == 0) {
        first_x = c.x;
        first_y = c.y;
      }
      c.known_mask = static_cast<std::uint8_t>(c.known_mask | bit);
    }
    if (named + suppressed > 0) {
      sim_log("knownness: paper g%zu named %d venue(s), %d suppressed (first %d,%d)", static_cast<std::size_t>(j),
              named, suppressed, first_x, first_y);
    }
  }
}

}  // namespace vyr::core
