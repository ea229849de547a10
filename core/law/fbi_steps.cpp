// The F.B.I.'s weekly steps inside the justice run, and the tax suspicion
// that books charges against the gangs.
#include <algorithm>
#include <cmath>

#include "core/law/justice_log.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
// Moves F.B.I. cases along and feeds them with new charges. weekly_tax_suspicion turns last week's
// ledgers into tax_suspicion, heat and pending charges; charge_bosses turns a pending charge into
// a solved case, opens filed cases and marks people wanted; run_fbi_detail solves or drops the
// open ones; review_fbi_prisoners keeps or frees those held. fbi_front_bar serves both case tests:
// it gives the manager's resistance and the gang's tax suspicion, or returns false with both
// outputs untouched when the cell has no suitable premises or live manager.
bool JusticeSystem::fbi_front_bar(const CrimeCase& c, const EntityStore& entities, std::int32_t& bar,
                                  std::int32_t& rise) const {
  const Cell* cell = map != nullptr ? map->cell_at(c.x, c.y) : nullptr;
  if (cell == nullptr || cell->has_premises == 0 || cell->premises.type > 14) return false;
  const Entity* manager = entities.find(cell->manager_id);
  if (!live_person(manager) || manager->subtype != 28) return false;
  bar = manager->stats[kSkillBusiness] + manager->stats[kSkillOrganization] + 180;
  rise = manager->gang >= 0 && manager->gang <= 3 ? tax_suspicion[manager->gang] : 0;
  return true;
}

void JusticeSystem::run_fbi_detail(EntityStore& entities, JusticeWeekReport& r, IRng& rng) {
  for (CrimeCase& c : cases) {
    if (c.police() || c.stage != case_status::kInvestigating || c.strength < 0) continue;
    const std::int32_t s = c.strength & 0xFF;
    std::int32_t bar = 0, score = 0;
    bool tested = true;
    if (c.kind > crime_kind::kLastOrderKind) {
      std::int32_t rise = 0;
      tested = fbi_front_bar(c, entities, bar, rise);
      score = s + rise;
    } else {
      // Order kinds need a total above 255: with strength 128 and evidence 100, a draw of 27 makes
      // exactly 255 and fails, while 28 solves the case.
      score = s + static_cast<std::int32_t>(rng.uniform(32));
      bar = 255;
    }
    if (tested && bar < score + c.evidence) {
      VYR_JUS_LOG("jus: F.B.I. crime #%u solved by its detail", c.id);
      solved(c, entities);
      ++r.solved_by_detail;
    } else if ((c.weeks_left & 0xFF) == 0) {
      VYR_JUS_LOG("jus: F.B.I. crime #%u dropped, investigation out of time", c.id);
      // Only a case that failed this week's test is checked for time, so one in its last week can
      // still be solved. A front that could not be tested also ends here once the low byte of its
      // weeks is zero.
      c.stage = case_status::kDropped;
      c.weeks_left = 1;
      c.strength = -1;
      ++r.dropped;
    }
  }
}

void JusticeSystem::review_fbi_prisoners(EntityStore& entities, const std::vector<GangRecord>& gangs,
                                         JusticeWeekReport& r) {
  const JusticePost& post = posts[1];
  const auto place_at_post = [&](Entity& p) {
    if (p.alive == 0 || post.x < 0 || post.y < 0) return false;
    entities.set_place(p, static_cast<std::uint16_t>(post.x), static_cast<std::uint16_t>(post.y), post.sub_x, post.sub_y);
    return true;
  };
  const auto hq_of = [&](const Entity& p) -> const GangRecord* {
    if (p.gang < 0 || static_cast<std::size_t>(p.gang) >= gangs.size()) return nullptr;
    const GangRecord& g = gangs[static_cast<std::size_t>(p.gang)];
    return g.hq_x >= 0 && g.hq_y >= 0 ? &g : nullptr;
  };
  // Clears every mark of custody set on the person here, then moves the living to their
  // headquarters. The dead and those whose gang has no headquarters are still freed and counted,
  // but stay where they are and are not listed in released_home.
  const auto release_home = [&](Entity& p, std::uint32_t id) {
    p.captive_flag = 0;
    entities.set_held(p, 0);
    p.raid_hold = 0;
    p.captor_id = 0;
    entities.set_escort_id(p, 0);
    const GangRecord* g = p.alive != 0 ? hq_of(p) : nullptr;
    if (g != nullptr) {
      entities.set_cell(p, static_cast<std::uint16_t>(g->hq_x), static_cast<std::uint16_t>(g->hq_y));
      r.released_home.push_back(id);
    }
    ++r.released;
    VYR_JUS_LOG("jus: fbi prisoner idx1=%u released%s", id, " home");
  };
  std::vector<std::uint32_t> kept;
  for (const std::uint32_t id : fbi_prisoners) {
    Entity* p = entities.find(id);
    // An id that no longer names a person falls off the list, because only ids pushed to kept
    // survive the review.
    if (p == nullptr || p->category != kCategoryPerson) continue;
    r.fbi_prisoners_seen.push_back(id);
    if (p->subtype == 26 || p->subtype == 27) drop_drivers(entities, id);
    if (p->subtype == 26) {
      if (p->wanted == 0) {
        release_home(*p, id);
        continue;
      }
      const int n = p->ledger_figures_above_zero();
      // Evidence grows with the number of figures above zero: three figures at a table value of 20
      // give 60. With none, the prisoner is still kept, but no case is added.
      if (n > 0) {
        const GangRecord* g = hq_of(*p);
        add_solved_case(crime_kind::kBooks, 1, n * crime_type(crime_kind::kBooks).value(), p->gang,
                        g != nullptr ? g->hq_x : p->home_x, g != nullptr ? g->hq_y : p->home_y, id);
        ++r.books_cases;
        entities.set_held(*p, 1);
        place_at_post(*p);
      }
      kept.push_back(id);
      continue;
    }
    if (p->wanted != 0 && fbi_case_of(id) != 0) {
      kept.push_back(id);
      VYR_JUS_LOG("jus: fbi prisoner idx1=%u held (named on the F.B.I. docket)", id);
      // Leaders are named either by subtype or by boss_ids. They are moved to the post with the
      // held flag cleared, and reported in leaders_kept only if the move worked; others are moved
      // there held.
      const bool leader = p->subtype == 30 || (p->gang >= 0 && p->gang <= 3 && boss_ids[p->gang] == id);
      if (leader) {
        entities.set_held(*p, 0);
        if (place_at_post(*p)) r.leaders_kept.push_back(id);
      } else {
        entities.set_held(*p, 1);
        p->raid_hold = 0;
        place_at_post(*p);
      }
      continue;
    }
    p->wanted = 0;
    release_home(*p, id);
  }
  fbi_prisoners = std::move(kept);
}

void JusticeSystem::charge_bosses(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& r,
                                  IRng& rng) {
  const CrimeType books = crime_type(crime_kind::kBooks);
  for (std::size_t g = 0; g < 4 && g < gangs.size(); ++g) {
    const auto gang = static_cast<std::int32_t>(g);
    // entities.size() stands for "no boss found". Such a gang is skipped whole, so its pending
    // charge waits for a later week and its accountant is not tested.
    std::size_t boss = entities.size();
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const Entity& e = entities.entities[i];
      if (live_person(&e) && e.subtype == 31 && e.gang == gang && !is_held(e) && !in_custody(e)) {
        boss = i;
        break;
      }
    }
    if (boss == entities.size()) continue;
    PendingCharge& charge = pending_charges[g];
    // A kind whose sentence is 0 or less never leaves the pending slot here, whatever its value.
    if (charge.value > 0 && crime_type(charge.kind).sentence() > 0) {
      Entity& b = entities.entities[boss];
      const GangRecord& rec = gangs[g];
      add_solved_case(charge.kind, 1, charge.value, gang, rec.hq_x < 0 ? b.x : rec.hq_x, rec.hq_y < 0 ? b.y : rec.hq_y,
                      entity_id(boss));
      b.wanted = 1;
      charge = {};
      ++r.boss_charges;
    }
    Entity* accountant = entities.find(gangs[g].accountant_id);
    if (live_person(accountant) && accountant->gang == gang && accountant->wanted == 0) {
      const std::int64_t n = accountant->ledger_figures_above_zero();
      // Alertness 100 sets the bar at 200. With zeal 150, two figures at a table value of 20 reach
      // 190 and pass unnoticed; three reach 210 and make the accountant wanted.
      if (n * books.value() + fbi_zeal > accountant->alertness / 2 + 150) {
        accountant->wanted = 1;
        ++r.newly_wanted;
      }
    }
  }

  for (CrimeCase& c : cases) {
    if (c.police()) continue;
    if (c.stage == case_status::kFiled && c.strength < 0) {
      bool start = false;
      if (c.kind <= crime_kind::kLastOrderKind) {
        start = static_cast<std::int32_t>(rng.uniform(32)) + fbi_zeal + c.evidence > 255;
      } else {
        std::int32_t bar = 0, rise = 0;
        // The front test comes first because bar and rise mean nothing when it returns false.
        start = fbi_front_bar(c, entities, bar, rise) && bar < fbi_zeal + c.evidence + rise;
      }
      if (start) {
        c.stage = case_status::kInvestigating;
        // A strength of 0 or more is what lets run_fbi_detail take the case up, and 128 is half
        // way to the 255 that order kinds must pass.
        c.strength = 128;
        c.investigation_length = case_weeks(c.kind);
      }
    }
    if (c.stage == case_status::kSolved || c.stage == case_status::kInCourt) {
      for (const std::uint32_t id : c.suspects) {
        if (Entity* s = entities.find(id)) s->wanted = 1;
      }
    }
  }

  // The walk over the gangs starts at a random one, so no gang is always first to draw: a start of
  // 3 gives 3, 0, 1, 2.
  const std::uint32_t first = rng.uniform(4);
  for (std::uint32_t k = 0; k < 4; ++k) {
    const auto gang = static_cast<std::int32_t>((first + k) % 4);
    for (std::size_t i = 0; i < entities.size(); ++i) {
      Entity& e = entities.entities[i];
      if (!live_person(&e) || e.gang != gang || e.written_off()) continue;
      if (!((e.subtype >= 26 && e.subtype <= 29) || e.entity_class == 255)) continue;
      if (e.subtype == 30 || boss_ids[gang] == entity_id(i)) continue;
      // More than 10 assaults settles it without a draw. Otherwise notoriety must beat 200 plus a
      // draw of 0 to 63, so 200 is never enough and 232 succeeds for draws 0 to 31, half the time.
      // newly_wanted counts only flags that were not already set.
      if (e.police_assault_count() > 10) {
        r.newly_wanted += e.arrest_on_sight == 0 ? 1 : 0;
        e.arrest_on_sight = 1;
      } else if (static_cast<std::int32_t>(rng.uniform(64)) + 200 < e.notoriety) {
        r.newly_wanted += e.wanted == 0 ? 1 : 0;
        e.wanted = 1;
      }
    }
  }
}

std::int32_t JusticeSystem::weekly_tax_suspicion(std::vector<GangRecord>& gangs,
                                                 const std::vector<GangLanes>& last_week_ledgers,
                                                 EntityStore& entities, std::int32_t opponents) {
  const std::int32_t v = crime_type(crime_kind::kTaxCharge).value();
  for (std::size_t i = 0; i < 4 && i < gangs.size(); ++i) {
    GangRecord& gang = gangs[i];
    if (gang.active == 0) continue;
    // d is the tenths of legal income weighed against the illegal: 16 lets a human gang hide more
    // behind the same business, 8 less.
    std::int64_t d = 10;
    if (gang.human != 0) {
      d = opponents == 0 ? 16 : opponents == 2 ? 8 : 10;
    } else if (opponents == 2) {
      d = 14;
    }
    const std::int64_t legal = i < last_week_ledgers.size() ? last_week_ledgers[i].legal : 0;
    const std::int64_t illegal = i < last_week_ledgers.size() ? last_week_ledgers[i].illegal : 0;
    // A negative illegal figure clears the week's suspicion but leaves heat and any pending charge
    // as they were.
    if (illegal < 0) {
      tax_suspicion[i] = 0;
      continue;
    }
    std::int64_t q = 1;
    const Entity* accountant = entities.find(gang.accountant_id);
    if (live_person(accountant) && accountant->gang == static_cast<std::int32_t>(i)) {
      q = gang.human != 0 ? 2 * accountant->alertness / 3 : accountant->alertness;
      q = std::max<std::int64_t>(q, 1);
    }
    // The floor of 100 avoids division by zero when there is no legal income. With d 10, legal
    // 1000 and illegal 30000 the ratio is 30.
    const std::int64_t ratio = illegal / std::max<std::int64_t>(100, d * legal / 10);
    // A sharper accountant raises the ratio that goes unnoticed: q 100 allows 21.88, so a ratio of
    // 30 gives 2 * 8.12, cut to 16. Anything below the allowance clamps to 0.
    const double raw = std::trunc(2.0 * (static_cast<double>(ratio) - (0.12 * static_cast<double>(q) + 9.88)));
    const auto rise = static_cast<std::int32_t>(std::clamp(raw, 0.0, 255.0));
    gang.heat = static_cast<std::int16_t>(std::min(255, gang.heat + rise));
    // Heat only builds up in this method: 190 plus a rise of 16 makes 206 and books the charge. A
    // pending charge of equal or greater value is not overwritten.
    if (gang.heat > 200 && pending_charges[i].value < v) pending_charges[i] = {crime_kind::kTaxCharge, v};
    tax_suspicion[i] = rise;
  }
  return 8;
}

}  // namespace vyr::core
