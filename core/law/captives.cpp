// What a gang does with a man it holds: interrogation, assault, killing
// and release, and the cursor the captive card steps through his intel.
#include <algorithm>
#include <cstddef>

#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

// Carries out a holder's choices about a captive, from questioning to beating, killing or freeing
// him. The chosen action runs through kill_captive, whose assault branch wears down the man's
// nerve and then calls interrogate_captive; a captive who breaks passes the places and people on
// his record to the captors as bits in their masks. A record is questioned at most once, and death
// or release moves it out of the held state, after which kill_captive refuses it. The card's
// cursor runs over the same two lists taken as one.
bool World::interrogate_captive(Captive& record, std::int32_t captors) {
  if (record.interrogated != 0) return false;
  Entity* captive = entities.find(record.captive);
  // The fiercest of the captors' men does the asking.
  int c = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != captors || e.written_off()) continue;
    if (e.subtype != 28 && e.subtype != 29) continue;
    if (std::find(std::begin(boss_ids), std::end(boss_ids), entity_id(i)) != std::end(boss_ids)) continue;
    c = std::max<int>(c, e.stats[kSkillIntimidation]);
  }
  record.interrogated = 1;
  if (captive == nullptr) return false;
  const int own = captive->gang;
  // He stays silent on a tie. With equal dispositions and a nerve of 80, he holds against an
  // intimidation of 20 and breaks at 21.
  if (captive->nerve / 4 + captive->disposition(captors) >= c + captive->disposition(own)) return false;

  record.talked = 1;
  // Only gangs 0 to 3 have a bit in the masks, so other captors get the admission but no intel.
  if (captors < 0 || captors > 3) return true;
  const auto bit = static_cast<std::uint8_t>(1u << captors);
  int assets = 0, identities = 0;
  if (CellMap* m = city_map()) {
    for (const CaptiveAsset& a : record.assets) {
      Cell* cell = m->cell_at(a.x, a.y);
      if (cell == nullptr || cell->kind < 1 || cell->kind > 10 || (cell->known_mask & bit) != 0) continue;
      cell->known_mask = static_cast<std::uint8_t>(cell->known_mask | bit);
      ++assets;
    }
  }
  for (const std::uint32_t id : record.identities) {
    Entity* p = entities.find(id);
    if (p == nullptr || (p->known_by & bit) != 0) continue;
    p->known_by = static_cast<std::uint8_t>(p->known_by | bit);
    ++identities;
  }
  if (assets + identities > 0) {
    sim_log("knownness: g%d interrogated g%d captive - %d assets + %d identities revealed", captors, own, assets,
            identities);
  }
  return true;
}

bool World::kill_captive(std::size_t record, std::int32_t action, std::int32_t gang) {
  if (record >= orders.captives.size() || action < 0 || action > 4) return false;
  Captive& r = orders.captives[record];
  const Entity* holder = entities.find(r.holder);
  if (holder == nullptr || holder->gang != gang || r.state != Captive::kHeld) return false;
  Entity* captive = entities.find(r.captive);
  if (captive == nullptr) return false;
  r.prison_action = static_cast<std::uint8_t>(action);
  const std::uint64_t index = entity_index(r.captive);

  const auto release_hold = [&]() {
    entities.set_escort_id(*captive, 0);
    movement.set_hold(index, false);
  };
  const auto kill = [&]() {
    entities.set_alive(*captive, 0);
    captive->body_state = 13;
    captive->gone = 1;
    const std::int32_t d = captive->gang;
    if (d >= 0 && d <= 3) {
      for (Entity& e : entities.entities) {
        if (e.category != kCategoryPerson || e.alive == 0 || e.gang != d || e.written_off() || e.subtype == 31) continue;
        if (!e.is_gang_kind()) continue;
        e.add_like(gang, 64);
      }
      sim_log("captive: g%zu killed g%d's man (%u) - +64 toward g%zu over g%d's people (0x6D3E70)",
              static_cast<std::size_t>(gang), d, r.captive, static_cast<std::size_t>(gang), d);
    }
    ++week_stats.kills;
    ++week_stats.total_deaths;
    release_hold();
    captive->walk_excluded = 1;
    r.state = Captive::kDead;
  };

  switch (action) {
    case 1:
      if (r.talked != 0) r.questioned = 1;
      return true;
    case 2: {
      int fists = 0, wits = 0;
      for (const std::uint64_t i : gang_lieutenants(gang, 8)) {
        fists = std::max<int>(fists, entities.entities[i].stats[kSkillFists]);
        wits = std::max<int>(wits, entities.entities[i].intelligence());
      }
      // Nerve drops before the questioning below, so the beating itself makes him easier to break.
      captive->nerve = static_cast<std::uint8_t>(std::max(captive->nerve - fists, 0));
      // Starting from 0 with fists 40 and wits 32, a beating adds 128 / 32 + 8 = 12 and he is
      // questioned; a second brings 24, past the limit of 16, and kills him.
      r.pressure = (4 * fists - wits) / 32 + r.pressure + 8;
      if (r.pressure < 16) {
        interrogate_captive(r, gang);
      } else {
        kill();
      }
      return true;
    }
    case 3:
      kill();
      return true;
    case 4:
      captive->captive_flag = 0;
      release_hold();
      r.state = Captive::kReleased;
      return true;
    default:
      return true;
  }
}

bool World::step_captive_choice(std::size_t record, std::int32_t step) {
  if (record >= orders.captives.size()) return false;
  Captive& r = orders.captives[record];
  // An empty record counts as one entry, which keeps the unsigned subtraction from wrapping; 3
  // assets and 2 identities give a last index of 4.
  const auto last = static_cast<std::int32_t>(std::max<std::size_t>(r.assets.size() + r.identities.size(), 1) - 1);
  // The sum is taken in 64 bits so a large step can't overflow before it is clamped.
  r.intel_cursor = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{r.intel_cursor} + step, 0, last));
  return true;
}

}  // namespace vyr::core
