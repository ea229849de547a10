// The weekly justice run: investigations, releases and the review of every
// case, in the order the run gives them.
#include <algorithm>

#include "core/law/justice_log.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Kinds the review leaves alone but for an unstarted investigation.
bool unreviewed_kind(int kind) {
  return kind == 1 || kind == 2 || kind == 30 || kind == 38 || kind == 39 || kind == 40 || kind == 42 ||
         kind == 43 || kind > 60;
}

// Led away or in custody.
bool taken(const Entity& e) { return is_held(e) || in_custody(e); }

}  // namespace

// Clears the driver from vehicles assigned to this entity. The value 0xFFFFFFFF marks a vehicle
// with no driver, so code that looks for a free vehicle must test for that and not for 0.
void drop_drivers(EntityStore& entities, std::uint32_t driver) {
  for (Entity& v : entities.entities) {
    if (v.category == kCategoryVehicle && v.assigned_member == driver) v.assigned_member = 0xFFFFFFFFu;
  }
}

// Moves a case to solved and restarts its countdown, which from here on measures the weeks left to
// arrest someone instead of the weeks left to investigate. In a killing whose victim has subtype
// 17 to 20, each suspect still found gains 4 police assaults; review_jurisdiction takes 1 back
// when a killing with a police victim is removed.
void JusticeSystem::solved(CrimeCase& c, EntityStore& entities) {
  c.stage = case_status::kSolved;
  const Entity* v = entities.find(c.victim);
  if (c.kind == crime_kind::kKilling && v != nullptr && v->subtype >= 17 && v->subtype <= 20) {
    for (const std::uint32_t id : c.suspects) {
      if (Entity* s = entities.find(id)) s->add_police_assaults(4);
    }
  }
  c.weeks_left = court_window(c.kind);
}

// Enters a case that skips investigation and starts out solved, with one suspect. The returned
// reference points into cases, so it goes stale once another case is added, and callers must not
// hold references to other cases across this call.
CrimeCase& JusticeSystem::add_solved_case(int kind, std::uint8_t jurisdiction, std::int32_t value, std::int32_t gang,
                                          std::int32_t x, std::int32_t y, std::uint32_t suspect) {
  CrimeCase c;
  c.id = take_serial();
  c.kind = static_cast<std::uint8_t>(kind);
  c.stage = case_status::kSolved;
  c.jurisdiction = jurisdiction;
  c.evidence = value;
  c.weeks_left = court_window(kind);
  // Gangs outside 0 to 3 are stored as 15, meaning no gang; a gang of -1 becomes 15, while 3 stays
  // 3.
  c.suspect_gang = gang >= 0 && gang <= 3 ? gang : 15;
  c.x = static_cast<std::uint16_t>(x);
  c.y = static_cast<std::uint16_t>(y);
  c.suspects = {suspect};
  c.freshness = 2;
  cases.push_back(std::move(c));
  return cases.back();
}

// Runs the week's steps in an order that matters. Squads go first so that a case they solve can
// reach court in the same week's review, and releases come before the review of jurisdiction 0 so
// that a books case opened there is reviewed at once. The totals are counted last and so describe
// the state after the trials.
JusticeWeekReport JusticeSystem::run_week(EntityStore& entities, const std::vector<GangRecord>& gangs, IRng& rng) {
  JusticeWeekReport r;
  r.filed = filed_this_week;
  r.witnessed = witnessed_this_week;
  // The counters are copied into the report before being cleared, so the next week starts counting
  // from zero.
  filed_this_week = 0;
  witnessed_this_week = 0;
  run_squads(entities, r, rng);
  release_prisoners(entities, gangs, r);
  review_jurisdiction(0, entities, r, rng);
  run_fbi_detail(entities, r, rng);
  review_fbi_prisoners(entities, gangs, r);
  review_jurisdiction(1, entities, r, rng);
  charge_bosses(entities, gangs, r, rng);
  hold_trials(entities, gangs, r, rng);
  for (const CrimeCase& c : cases) {
    r.filed_open += c.stage == case_status::kFiled ? 1 : 0;
    r.investigating += c.stage == case_status::kInvestigating ? 1 : 0;
    r.solved += c.stage == case_status::kSolved ? 1 : 0;
    r.in_court += c.stage == case_status::kInCourt ? 1 : 0;
  }
  r.docket_size = static_cast<std::int32_t>(docket.size());
  for (const Entity& e : entities.entities) {
    if (!live_person(&e)) continue;
    r.custody += in_custody(e) ? 1 : 0;
    r.judges += e.subtype == 21 ? 1 : 0;
    r.attorneys += e.subtype == 22 ? 1 : 0;
  }
  return r;
}

void JusticeSystem::run_squads(EntityStore& entities, JusticeWeekReport& r, IRng& rng) {
  for (CrimeCase& c : cases) {
    if (!c.police() || c.stage != case_status::kInvestigating || c.strength < 0) continue;
    const Entity* first = c.suspects.empty() ? nullptr : entities.find(c.suspects.front());
    // The first suspect's gang stands for the whole case. With no such gang, like and fear both
    // count as 0, so a strength of 4 or more is enough on its own to lose a witness.
    const int g = first != nullptr && first->gang >= 0 && first->gang <= 3 ? first->gang : 15;
    const int s = c.strength & 0xFF;
    for (std::size_t k = 0; k < c.witnesses.size(); ++k) {
      const Entity* w = entities.find(c.witnesses[k]);
      if (w == nullptr) continue;
      const int like = g < 4 ? w->like[g] : 0, fear = g < 4 ? w->fear[g] : 0;
      if (like - fear + s / 4 > 0) {
        c.witnesses.erase(c.witnesses.begin() + static_cast<std::ptrdiff_t>(k));
        // Losing a witness costs most of the evidence: 300 first falls by a fifth to 240, and 20
        // percent of that leaves 48.
        c.evidence = (c.evidence - c.evidence / 5) * 20 / 100;
      }
    }
    // A case needs at least one witness to be solved, and no roll is made without one, which keeps
    // the random sequence dependent on the witness list. With evidence 200 and strength 60, the
    // roll must exceed 40.
    if (!c.witnesses.empty() && c.evidence + static_cast<std::int32_t>(rng.uniform(50)) + s > 300) {
      VYR_JUS_LOG("jus: crime #%u solved by its squad", c.id);
      solved(c, entities);
      ++r.solved_by_squads;
    } else if ((c.weeks_left & 0xFF) == 0) {
      VYR_JUS_LOG("jus: crime #%u dropped, no more time for investigation", c.id);
      c.stage = case_status::kDropped;
      // One week left means the next review of this case's jurisdiction counts it down to 0 and
      // the one after that removes it.
      c.weeks_left = 1;
      c.strength = -1;
      ++r.dropped;
    }
  }
}

void JusticeSystem::release_prisoners(EntityStore& entities, const std::vector<GangRecord>& gangs,
                                      JusticeWeekReport& r) {
  // Gives the gang's headquarters cell, or returns false and leaves x and y as they were. Both
  // callers rely on that: send_home then skips the move, and the books case keeps the prisoner's
  // own cell.
  const auto headquarters = [&](const Entity& p, std::int32_t& x, std::int32_t& y) {
    if (p.gang < 0 || static_cast<std::size_t>(p.gang) >= gangs.size()) return false;
    const GangRecord& g = gangs[static_cast<std::size_t>(p.gang)];
    if (g.hq_x < 0 || g.hq_y < 0) return false;
    x = g.hq_x;
    y = g.hq_y;
    return true;
  };
  const auto send_home = [&](Entity& p) {
    p.captive_flag = 0;
    entities.set_held(p, 0);
    entities.set_escort_id(p, 0);
    std::int32_t x = 0, y = 0;
    if (headquarters(p, x, y)) {
      entities.set_cell(p, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
    ++r.released;
  };
  for (std::size_t i = 0; i < entities.size(); ++i) {
    Entity& p = entities.entities[i];
    const std::uint32_t id = entity_id(i);
    // Convicts and prisoners in FBI custody are passed over, so this step neither frees them nor
    // opens a case against them.
    if (!live_person(&p) || !in_custody(p) || p.convicted() || on_fbi_custody(id)) continue;
    // This happens before the release is decided, so vehicles lose a subtype 26 or 27 driver even
    // if that prisoner stays in custody.
    if (p.subtype == 26 || p.subtype == 27) drop_drivers(entities, id);
    if (p.wanted == 0) {
      VYR_JUS_LOG("jus: prisoner idx1=%u tag-%u released (not wanted)", id, static_cast<unsigned>(p.subtype));
      send_home(p);
    } else if (p.subtype == 26) {
      // A wanted prisoner of subtype 26 is not released here. Ledger figures above zero become a
      // books case instead, worth the kind's value once per figure, so 3 figures give three times
      // that value.
      const int n = p.ledger_figures_above_zero();
      if (n > 0) {
        std::int32_t x = p.x, y = p.y;
        headquarters(p, x, y);
        add_solved_case(crime_kind::kBooks, 0, n * crime_type(crime_kind::kBooks).value(), p.gang, x, y, id);
        ++r.books_cases;
      }
    } else if (police_case_of(id) == 0) {
      VYR_JUS_LOG("jus: prisoner idx1=%u tag-%u released (no naming crime)", id, static_cast<unsigned>(p.subtype));
      // Without a police case against the prisoner, the wanted mark has nothing behind it and is
      // cleared along with the release.
      p.wanted = 0;
      send_home(p);
    }
  }
}

// Reviews one jurisdiction: merges duplicates, ages dropped cases, reviews the rest, then erases
// what was removed. Removal is only marked along the way and done at the end, so indexes and
// references into cases stay valid throughout.
void JusticeSystem::review_jurisdiction(std::uint8_t j, EntityStore& entities, JusticeWeekReport& r, IRng& rng) {
  for (std::size_t a = 0; a < cases.size(); ++a) {
    if (cases[a].jurisdiction != j || cases[a].stage != case_status::kFiled) continue;
    for (std::size_t b = a + 1; b < cases.size(); ++b) {
      CrimeCase& c = cases[b];
      if (c.jurisdiction != j || c.stage != case_status::kFiled) continue;
      // Only filed cases are compared, and the suspects must match in the same order. The earliest
      // case survives; of three alike, the second and third are removed.
      if (c.kind == cases[a].kind && c.x == cases[a].x && c.y == cases[a].y && c.suspects == cases[a].suspects) {
        c.stage = case_status::kRemoved;
        // Clearing the police victim keeps a removed duplicate out of the assault deduction
        // further down.
        c.police_victim = 0;
      }
    }
  }
  for (CrimeCase& c : cases) {
    if (c.jurisdiction != j || c.stage == case_status::kRemoved) continue;
    if (c.stage == case_status::kDropped) {
      if (c.weeks_left > 0) {
        --c.weeks_left;
      } else {
        c.stage = case_status::kRemoved;
        for (const std::uint32_t id : c.suspects) {
          if (Entity* s = entities.find(id)) {
            s->wanted = 0;
            s->captive_flag = 0;
            s->raid_hold = 0;
          }
        }
      }
      continue;
    }
    // A case entered with freshness 2 reaches 0 after two reviews and stays there.
    if (c.freshness > 0) --c.freshness;
    review_crimes(c, entities, r, rng);
  }
  // This must run before the erase, since it reads the removed cases. The count is tested first so
  // that it does not go below zero.
  if (j == 0) {
    for (const CrimeCase& c : cases) {
      if (c.jurisdiction != 0 || c.stage != case_status::kRemoved || c.kind != crime_kind::kKilling ||
          c.police_victim == 0) {
        continue;
      }
      for (const std::uint32_t id : c.suspects) {
        if (Entity* s = entities.find(id); s != nullptr && s->police_assault_count() > 0) s->add_police_assaults(-1);
      }
    }
  }
  std::erase_if(cases, [j](const CrimeCase& c) { return c.jurisdiction == j && c.stage == case_status::kRemoved; });
}

// Drops a case that had been solved and lets its suspects gain notoriety, half the evidence each,
// so 240 adds 120. The first suspect decides for all: if dead, outside gangs 0 to 3, written off,
// of subtype 30 or a boss, nobody gains any.
void JusticeSystem::drop_case(CrimeCase& c, EntityStore& entities, JusticeWeekReport& r) {
  c.stage = case_status::kDropped;
  c.weeks_left = 1;
  ++r.dropped;
  const std::uint32_t first_id = c.suspects.empty() ? 0 : c.suspects.front();
  const Entity* first = entities.find(first_id);
  if (!live_person(first) || first->gang < 0 || first->gang > 3 || first->written_off() || first->subtype == 30 ||
      boss_ids[first->gang] == first_id) {
    return;
  }
  for (const std::uint32_t id : c.suspects) {
    if (Entity* s = entities.find(id)) s->notoriety = static_cast<std::uint16_t>(s->notoriety + c.evidence / 2);
  }
}

// Fills the judge's and attorney's seats and returns false if either cannot be filled, leaving the
// caller to drop the case. With replace_dead false only an empty seat, id 0, is filled; with true,
// an official who has died is replaced too.
bool JusticeSystem::seat_officials(CrimeCase& c, const EntityStore& entities, bool replace_dead) {
  const auto missing = [&](std::uint32_t id) {
    if (!replace_dead) return id == 0;
    return !live_person(entities.find(id));
  };
  if (missing(c.judge)) {
    c.judge = least_loaded_official(21, entities);
    if (c.judge == 0) {
      VYR_JUS_LOG("jus: crime #%u dropped, no judges available", c.id);
      return false;
    }
  }
  if (missing(c.attorney)) {
    c.attorney = least_loaded_official(22, entities);
    if (c.attorney == 0) {
      VYR_JUS_LOG("jus: crime #%u dropped, no attorneys available", c.id);
      return false;
    }
  }
  return true;
}

// Tops the jury up to kJurySize from living people of subtype 16 who are not in custody. Jurors
// already chosen keep their seats, and anyone sitting on another solved or in-court case is passed
// over. The jury may end up short, so the caller must check its size.
void JusticeSystem::select_jury(CrimeCase& c, const EntityStore& entities, IRng& rng) const {
  std::vector<std::uint32_t> pool;
  // Indexed by entity id, with 0 meaning nobody, hence one slot more than there are entities.
  std::vector<std::uint8_t> seated(entities.size() + 1, 0);
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (live_person(&e) && e.subtype == 16 && !in_custody(e)) pool.push_back(entity_id(i));
  }
  for (const CrimeCase& o : cases) {
    if (&o == &c || (o.stage != case_status::kSolved && o.stage != case_status::kInCourt)) continue;
    for (const std::uint32_t id : o.jury) {
      if (id < seated.size()) seated[id] = 1;
    }
  }
  for (const std::uint32_t id : c.jury) {
    if (id < seated.size()) seated[id] = 1;
  }
  const auto n = static_cast<std::uint32_t>(pool.size());
  while (c.jury.size() < kJurySize) {
    // A random start followed by one lap round the pool: with 5 people and a start of 3, the order
    // is 3, 4, 0, 1, 2. A lap that finds nobody free ends the search.
    const std::uint32_t start = rng.uniform(n);
    bool found = false;
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t id = pool[(start + k) % n];
      if (seated[id] != 0) continue;
      seated[id] = 1;
      c.jury.push_back(id);
      found = true;
      break;
    }
    if (!found) break;
  }
}

void JusticeSystem::review_crimes(CrimeCase& c, EntityStore& entities, JusticeWeekReport& r, IRng& rng) {
  // Dead or vanished suspects go first, so the lookups of suspects below can rely on finding an
  // entity.
  std::erase_if(c.suspects, [&](std::uint32_t id) { return !live_person(entities.find(id)); });
  if (unreviewed_kind(c.kind)) {
    if (c.stage == case_status::kInvestigating && c.strength < 0) c.stage = case_status::kFiled;
    return;
  }
  if (c.victim != 0 && c.stage != case_status::kDropped && c.names(c.victim)) {
    VYR_JUS_LOG("jus: crime #%u dropped, its victim is a suspect", c.id);
    c.stage = case_status::kDropped;
    c.weeks_left = 1;
    ++r.dropped;
  }
  if (c.suspects.empty() && c.stage != case_status::kDropped && c.stage != case_status::kTrialOver) {
    VYR_JUS_LOG("jus: crime #%u dropped, no perps", c.id);
    c.stage = case_status::kDropped;
    // Returning here skips the countdown at the end, which would turn this 0 into 255 and keep the
    // case around.
    c.weeks_left = 0;
    ++r.dropped;
    return;
  }
  switch (c.stage) {
    case case_status::kInvestigating:
      if (c.strength < 0) c.stage = case_status::kFiled;
      break;
    case case_status::kDropped:
      c.weeks_left = 1;
      break;
    case case_status::kSolved: {
      if ((c.weeks_left & 0xFF) == 0) {
        VYR_JUS_LOG("jus: crime #%u dropped, couldn't arrest anyone", c.id);
        drop_case(c, entities, r);
        break;
      }
      // The jury is chosen before anyone is arrested, so a solved case ties up its jurors while it
      // waits.
      select_jury(c, entities, rng);
      if (c.jury.size() < kJurySize) {
        VYR_JUS_LOG("jus: crime #%u dropped, jury short (%zu/12)", c.id, c.jury.size());
        drop_case(c, entities, r);
        break;
      }
      int held = 0;
      for (const std::uint32_t id : c.suspects) {
        Entity* s = entities.find(id);
        // Marked wanted even when already held, because release_prisoners frees a prisoner whose
        // wanted mark is 0.
        s->wanted = 1;
        held += taken(*s) ? 1 : 0;
      }
      // One suspect held is enough to take the case, with all its suspects, to court. With none
      // held the case stays solved and loses a week of its window.
      if (held == 0) {
        VYR_JUS_LOG("jus: crime #%u solved, nobody held (window %d)", c.id, c.weeks_left);
        break;
      }
      VYR_JUS_LOG("jus: crime #%u gone to court (arrested %d)", c.id, held);
      c.stage = case_status::kInCourt;
      if (!seat_officials(c, entities, false)) drop_case(c, entities, r);
      c.weeks_left = court_window(c.kind);
      if (c.stage == case_status::kInCourt) ++r.to_court;
      break;
    }
    case case_status::kInCourt:
      // A case sent to court must be on the docket by its next review, or it is dropped here.
      if (docket_entry(c.id) != nullptr) {
        if (!seat_officials(c, entities, true)) drop_case(c, entities, r);
      } else {
        VYR_JUS_LOG("jus: crime #%u dropped, gone to court but isn't there", c.id);
        c.stage = case_status::kDropped;
        c.weeks_left = 1;
        ++r.dropped;
      }
      break;
    default:
      break;
  }
  // Counts in a single byte, so 1 becomes 0 and 0 wraps to 255. A case dropped with 1 week
  // therefore leaves at 0 and is removed at the next review.
  c.weeks_left = (c.weeks_left - 1) & 0xFF;
}

}  // namespace vyr::core
