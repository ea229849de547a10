// The weekly trial step over the docket, and the verdict.
#include <algorithm>

#include "core/law/justice_log.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// Case kinds in which a convict may give the police a further charge against his gang; hold_trials
// asks this only after a guilty verdict.
bool informer_kind(int kind) { return kind == 37 || kind == 41 || (kind >= 44 && kind <= 58); }

const char* verdict_name(std::uint8_t v) {
  return v == DocketEntry::kGuilty ? "GUILTY" : v == DocketEntry::kAcquitted ? "acquitted" : "void";
}

}  // namespace

// One weak suspect in custody is enough to give away the rest. With t = 0 and strength 40 the bar
// is 5, so nerve 39 (39 / 8 = 4) talks and nerve 40 does not. Returns true only if somebody is
// still at large, which makes hold_trials postpone the case.
bool JusticeSystem::press_held_suspects(const CrimeCase& c, EntityStore& entities) const {
  const std::int32_t t = constant(122, 0);
  const std::int32_t k = c.strength < 0 ? 16 : c.strength / 8;
  bool talks = false;
  for (const std::uint32_t id : c.suspects) {
    const Entity* s = entities.find(id);
    if (live_person(s) && (is_held(*s) || in_custody(*s)) && s->nerve / 8 < t + k) talks = true;
  }
  if (!talks) return false;
  bool at_large = false;
  for (const std::uint32_t id : c.suspects) {
    Entity* s = entities.find(id);
    if (s == nullptr || is_held(*s) || in_custody(*s)) continue;
    at_large = true;
    if (s->alive != 0) s->wanted = 1;
  }
  return at_large;
}

// Void when the case cannot be tried: no suspects, no jury, dropped, or no live judge or attorney
// to be found. The first suspect's gang stands for all of them. May write new officials into the
// case.
std::uint8_t JusticeSystem::roll_verdict(const DocketEntry&, CrimeCase& c, const EntityStore& entities,
                                         const std::vector<GangRecord>* gangs, IRng& rng) {
  if (c.suspects.empty() || c.stage == case_status::kDropped || c.jury.empty()) return DocketEntry::kVoid;
  const Entity* first = entities.find(c.suspects.front());
  if (first == nullptr) return DocketEntry::kVoid;
  const int g = first->gang;
  const bool in_gang = g >= 0 && g <= 3;
  std::int64_t sum = 0;
  for (const std::uint32_t id : c.jury) {
    if (const Entity* j = entities.find(id); j != nullptr && in_gang) sum += j->like[g];
  }
  const auto size = static_cast<std::int64_t>(c.jury.size());
  // Rounds up for sums of zero or more: 100 over 12 jurors gives 111 / 12 = 9. Jurors who cannot
  // be found add nothing but still count in the size; the empty-jury test above prevents a
  // division by zero.
  const std::int64_t avg = (sum + size - 1) / size;
  // An empty seat goes to the official of the kind who sits in that seat on
  // the fewest cases in court; the lowest id wins a tie.
  const auto seat = [&](std::uint32_t CrimeCase::*slot, std::uint8_t kind) {
    if (live_person(entities.find(c.*slot))) return true;
    std::uint32_t best = 0;
    int best_load = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const Entity& e = entities.entities[i];
      if (!live_person(&e) || e.subtype != kind) continue;
      int load = 0;
      for (const CrimeCase& o : cases) load += o.stage == case_status::kInCourt && o.*slot == entity_id(i) ? 1 : 0;
      // The strict comparison keeps the earlier, lower id on equal loads; best == 0 means no
      // candidate yet.
      if (best == 0 || load < best_load) {
        best = entity_id(i);
        best_load = load;
      }
    }
    c.*slot = best;
    return best != 0;
  };
  if (!seat(&CrimeCase::judge, 21) || !seat(&CrimeCase::attorney, 22)) return DocketEntry::kVoid;
  const Entity& attorney = *entities.find(c.attorney);
  // Weight of the prosecution. Like 50, evidence 120, jury average 30 and attorney's skill 40 give
  // 50 + 240 + 60 + 40 = 390.
  const std::int64_t e = (in_gang ? attorney.like[g] : 0) + 2 * static_cast<std::int64_t>(c.evidence) + 2 * avg +
                         attorney.stats[kSkillStealth];
  std::int64_t w = -1;
  if (in_gang && gangs != nullptr && static_cast<std::size_t>(g) < gangs->size()) {
    const Entity* lawyer = entities.find((*gangs)[static_cast<std::size_t>(g)].lawyer_id);
    if (live_person(lawyer)) w = lawyer->alertness;
  }
  // Drawn only when no live lawyer was found, so the number of random draws depends on the
  // defence. Moving or adding a draw changes the results that follow from the same generator.
  if (w < 0) w = 80 + rng.uniform(40);
  const std::int64_t l = constant(124, 1), m = constant(125, 1);
  const std::int64_t r = rng.uniform(66);
  // With both factors at 1, w = 100 and r = 30, the defence reaches 30 + 255 + 50 = 335, and a
  // weight of 390 convicts. A tie acquits.
  return m * (r + 255 + w / 2) < l * e ? DocketEntry::kGuilty : DocketEntry::kAcquitted;
}

// Moves each entry at most one state per call. A new entry waits four calls, is tried over four
// more, and closes two calls after the verdict; custody of all suspects shortens the wait, a
// postponement lengthens it. Finished entries are only marked kGone inside the loop and erased
// after it, so the references into the docket stay valid.
void JusticeSystem::hold_trials(EntityStore& entities, const std::vector<GangRecord>& gangs, JusticeWeekReport& r,
                                IRng& rng) {
  const auto leader = [&](const Entity& p, std::uint32_t id) {
    return p.subtype == 30 || (p.gang >= 0 && p.gang <= 3 && boss_ids[p.gang] == id);
  };
  const std::int32_t u = constant(123, 100);
  for (std::size_t n = 0; n < docket.size(); ++n) {
    DocketEntry& d = docket[n];
    if (d.state == DocketEntry::kGone) continue;
    CrimeCase* c = find_case(d.case_serial);
    if (c == nullptr) {
      // Its case has left the register: voided once, then gone.
      if (d.state == DocketEntry::kClosing && d.verdict == DocketEntry::kVoid) {
        d.state = DocketEntry::kGone;
      } else {
        d.close_void();
      }
      continue;
    }
    bool held = false;
    for (const std::uint32_t id : c->suspects) {
      const Entity* s = entities.find(id);
      if (live_person(s) && is_held(*s)) held = true;
    }
    // A trial needs a live suspect in custody at every step. Closing entries are exempt, because
    // their verdict already stands and the sentence must still be carried out.
    if (!(!c->suspects.empty() && held && c->stage != case_status::kDropped) && d.state != DocketEntry::kClosing) {
      VYR_JUS_LOG("jus: case #%u voided (%s)", c->id, held ? "crime dropped" : "nobody in custody");
      d.close_void();
      note_verdict(d);
      c->stage = case_status::kTrialOver;
      continue;
    }
    switch (d.state) {
      case DocketEntry::kAwaiting: {
        bool all_held = true;
        for (const std::uint32_t id : c->suspects) {
          const Entity* s = entities.find(id);
          // A suspect who no longer exists does not hold up the trial.
          if (s != nullptr && !is_held(*s)) all_held = false;
        }
        const std::uint8_t was = d.countdown;
        --d.countdown;
        // The old value is tested, so a countdown of 4 runs out on the fourth call.
        if (was == 1 || all_held) {
          VYR_JUS_LOG("jus: case #%u to TRIAL (all arrested %d)", c->id, all_held ? 1 : 0);
          d.state = DocketEntry::kOnTrial;
          d.countdown = 4;
        } else if (press_held_suspects(*c, entities)) {
          d.state = DocketEntry::kPostponed;
          d.countdown = 4;
          ++r.postponed;
        }
        break;
      }
      case DocketEntry::kPostponed:
        if (d.countdown-- == 1) {
          // Goes straight to trial, not back to waiting, so the suspects are not pressed a second
          // time.
          d.state = DocketEntry::kOnTrial;
          d.countdown = 4;
        }
        break;
      case DocketEntry::kOnTrial: {
        if (d.countdown-- != 1) break;
        d.state = DocketEntry::kClosing;
        d.countdown = 1;
        // Set before the verdict is rolled, so this case no longer counts as in court when the
        // officials' loads are compared.
        c->stage = case_status::kTrialOver;
        d.verdict = roll_verdict(d, *c, entities, &gangs, rng);
        note_verdict(d);
        VYR_JUS_LOG("jus: case #%u VERDICT %s (value %d)", c->id, verdict_name(d.verdict), c->evidence);
        if (d.verdict == DocketEntry::kAcquitted) {
          for (const std::uint32_t id : c->suspects) {
            if (Entity* s = entities.find(id)) {
              s->wanted = 0;
              s->captive_flag = 0;
            }
          }
          ++r.acquitted;
        } else if (d.verdict == DocketEntry::kGuilty) {
          const bool talks_kind = informer_kind(c->kind);
          const Entity* attorney = entities.find(c->attorney);
          for (const std::uint32_t id : c->suspects) {
            Entity* p = entities.find(id);
            if (!live_person(p)) continue;
            // Leaders are handled apart: a human gang's leader is only reported, another goes to
            // prison, and neither enters the convict list or the count.
            if (leader(*p, id)) {
              const bool human = p->gang >= 0 && static_cast<std::size_t>(p->gang) < gangs.size() &&
                                 gangs[static_cast<std::size_t>(p->gang)].human != 0;
              if (human) {
                r.leader_convicted = 1;
              } else {
                p->in_prison = 1;
              }
              continue;
            }
            if (p->gang < 0 || p->gang > 3 || p->written_off()) continue;
            PendingCharge& charge = pending_charges[p->gang];
            // With u = 100 and an attorney's skill of 130, nerve 20 talks and nerve 30 does not.
            // Each gang keeps one pending charge, replaced only by one with higher evidence.
            if (talks_kind && attorney != nullptr && u + p->nerve < attorney->stats[kSkillStealth] &&
                charge.value < c->evidence) {
              charge = {c->kind, c->evidence};
              ++r.informer_charges;
            }
            if (is_held(*p) || in_custody(*p)) entities.set_held(*p, 1);
            p->captive_flag = 0;
            p->in_prison = 1;
            r.convicts.push_back(id);
            ++r.convicted;
          }
        }
        break;
      }
      case DocketEntry::kClosing:
        if (d.countdown > 0) {
          --d.countdown;
          c->stage = case_status::kTrialOver;
          break;
        }
        c->stage = case_status::kRemoved;
        for (const std::uint32_t id : c->suspects) {
          Entity* p = entities.find(id);
          if (!live_person(p) || !p->convicted() || leader(*p, id)) continue;
          // Custody has to be read before the fields below are cleared. Leaders were skipped
          // above, so a conviction never removes them here.
          if (!in_custody(*p)) r.taken_out.push_back(id);
          entities.set_alive(*p, 0);
          p->wanted = 0;
          p->captive_flag = 0;
          entities.set_held(*p, 0);
          p->in_prison = 0;
          ++r.removed;
        }
        d.state = DocketEntry::kGone;
        break;
      default:
        break;
    }
  }
  std::erase_if(docket, [](const DocketEntry& d) { return d.state == DocketEntry::kGone; });
  for (CrimeCase& c : cases) {
    // Looked up afresh for each case, since the push_back below may move the docket's storage.
    // Running after the loop gives a new entry its full four calls.
    DocketEntry* d = docket_entry(c.id);
    if (c.stage == case_status::kInCourt && d == nullptr) {
      DocketEntry e;
      e.countdown = 4;
      e.police_case = c.police() ? 1 : 0;
      e.case_serial = c.id;
      docket.push_back(e);
    } else if (c.stage == case_status::kDropped && d != nullptr && d->state != DocketEntry::kClosing) {
      d->close_void();
      note_verdict(*d);
      c.stage = case_status::kTrialOver;
    }
  }
}

}  // namespace vyr::core
