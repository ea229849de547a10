// Filing a crime with its suspects and witnesses, and splitting a released
// member out of his cases.
#include <algorithm>
#include <cstdlib>

#include "core/law/justice_log.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// The gang value the register keeps: 0..3, else 15.
std::int32_t gang_value(std::int32_t gang) { return gang >= 0 && gang <= 3 ? gang : 15; }

// Whether a civilian with this tag comes forward against a member of gang g.
bool hash_witness(std::uint32_t tag, std::uint32_t g, std::int32_t i, std::int32_t c, std::int32_t b, std::int32_t a,
                  std::int32_t w) {
  // No random draw is made, so a civilian gives the same answer for the same gang while the
  // constants stand. With the fallback constants he comes forward when the first remainder (0 to
  // 129) beats the second (0 to 99) by more than 24: 90 against 50 does, 70 against 50 doesn't.
  std::uint32_t l = (tag ^ (g * 0x9E3779B9u)) * 0x9E3779B1u;
  l ^= l >> 16;
  std::uint32_t k = (g * 0xC2B2AE35u) ^ (tag * 0x85EBCA6Bu);
  k ^= k >> 13;
  const std::int64_t lhs = static_cast<std::int64_t>(l % static_cast<std::uint32_t>(std::max(c, 1))) + i;
  const std::int64_t rhs = static_cast<std::int64_t>(k % static_cast<std::uint32_t>(std::max(a, 1))) + b;
  return lhs - rhs > w;
}

// Crime kinds never filed when the victim is a lieutenant.
bool spares_lieutenants(int kind) { return kind == 18 || kind == 19 || kind == 24 || kind == 27; }
bool violent_kind(int kind) { return kind == 21 || (kind >= 23 && kind <= 28); }

}  // namespace

// Returns the new case's serial, or 0 when nothing is filed: an unknown culprit, a man who is his
// own victim, a leader's own follower in the same gang, or a spared lieutenant. These refusals
// come before any counter, notoriety or serial is touched.
std::uint32_t JusticeSystem::file_crime(int kind, EntityStore& entities, std::uint64_t culprit, std::uint32_t victim,
                                        std::uint16_t x, std::uint16_t y, const CellMap* city, IRng* rng) {
  if (culprit >= entities.size()) return 0;
  const std::uint32_t pid = entity_id(culprit);
  Entity& p = entities.entities[culprit];
  Entity* v = entities.find(victim);
  if (victim == pid) return 0;
  if (v != nullptr && v->category == kCategoryPerson) {
    if (v->leader_id == pid && v->gang == p.gang) return 0;
    if (spares_lieutenants(kind) && v->subtype == 28) return 0;
  } else {
    // A victim who isn't a person is treated as none: the crime is still filed, with victim 0.
    v = nullptr;
  }
  const bool in_gang = p.gang >= 0 && p.gang <= 3;
  if (violent_kind(kind) && p.category == kCategoryPerson && in_gang && p.subtype != 31 && !p.written_off()) {
    ++justice_counter[p.gang];
  }

  CrimeCase c;
  c.id = take_serial();
  c.kind = static_cast<std::uint8_t>(kind);
  c.stage = case_status::kFiled;
  c.jurisdiction = 0;
  const std::int32_t value = crime_type(kind).value();
  c.evidence = value;
  c.weeks_left = case_weeks(kind);
  c.suspect_gang = gang_value(p.gang);
  c.x = x;
  c.y = y;
  c.freshness = 2;
  c.victim = v != nullptr ? victim : 0;

  // One pass over the store: his followers of his own gang (who share his
  // notoriety and assault counts) and the civilians near the scene who come
  // forward, each in store order.
  const Cell* scene = city != nullptr ? city->cell_at(x, y) : nullptr;
  // Distance is the larger of the two axis gaps, so this is a square: 3 cells each way around a
  // scene of a kind other than 0 and 12, 5 otherwise or without a map.
  const int radius = scene != nullptr && scene->kind != 0 && scene->kind != 12 ? 3 : 5;
  const std::int32_t hi = constant(39, 20), hc = constant(38, 130), hb = constant(13, -20), ha = constant(12, 100),
                     hw = constant(127, 64);
  std::vector<std::size_t> followers;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& e = entities.entities[i];
    if (!live_person(&e)) continue;
    if (i != culprit && e.leader_id == pid && e.gang == p.gang) followers.push_back(i);
    // The cap of six ends the witness search only; followers are gathered above it, to the end of
    // the store.
    if (e.subtype != 16 || c.witnesses.size() >= 6) continue;
    if (std::max(std::abs(e.x - static_cast<int>(x)), std::abs(e.y - static_cast<int>(y))) > radius) continue;
    // A culprit outside gangs 0 to 3 skips the hash, so civilians come forward on nearness alone.
    if (in_gang && !hash_witness(e.tag, static_cast<std::uint32_t>(p.gang), hi, hc, hb, ha, hw)) continue;
    c.witnesses.push_back(entity_id(i));
  }
  if (kind == crime_kind::kKilling && v != nullptr && v->subtype >= 17 && v->subtype <= 20) {
    c.police_victim = 1;
    p.add_police_assaults(2);
    for (const std::size_t i : followers) entities.entities[i].add_police_assaults(2);
  }
  if (value >= 60) {
    std::int32_t t = value;
    const bool leader = v != nullptr && (v->subtype == 30 || (v->gang >= 0 && v->gang <= 3 && boss_ids[v->gang] == victim));
    if (v != nullptr && !leader) {
      // For a crime worth 80, a victim of subtype 28 adds 8 notoriety and one of subtype 17 adds
      // 40, while a leader, anyone else or no victim adds the full 80.
      if (v->subtype == 28 || v->subtype == 29 || v->subtype == 31) t = value / 10;
      if (v->subtype == 17 || v->subtype == 18) t = value / 2;
    }
    const auto raise = [t](Entity& e) { e.notoriety = static_cast<std::uint16_t>(e.notoriety + t); };
    raise(p);
    for (const std::size_t i : followers) raise(entities.entities[i]);
  }

  c.suspects.push_back(pid);
  // The culprit stays first. Followers beyond the cap are left off the case, though they have
  // already taken any notoriety.
  for (const std::size_t i : followers) {
    if (c.suspects.size() >= kMaxSuspects) break;
    c.suspects.push_back(entity_id(i));
  }

  // The quarters compound: 60 with two witnesses goes to 75, then 93. Dropping a witness takes off
  // a fifth, which for evidence of 0 or more exactly undoes one such step, 93 to 75 to 60.
  for (std::size_t k = 0; k < c.witnesses.size(); ++k) c.evidence += c.evidence / 4;
  const auto drop_witness = [&] {
    const auto n = static_cast<std::uint32_t>(c.witnesses.size());
    // Without a generator the first witness goes.
    const std::uint32_t k = rng != nullptr ? rng->uniform(n) : 0;
    c.witnesses.erase(c.witnesses.begin() + k);
    c.evidence -= c.evidence / 5;
  };
  // Six witnesses against a stealth of 32 lose 6 * 32 / 64 = 3; a stealth of 64 or more clears
  // them all.
  const std::size_t thinned = c.witnesses.size() * p.stats[kSkillStealth] / 64;
  for (std::size_t k = 0; k < thinned && !c.witnesses.empty(); ++k) drop_witness();
  while (c.witnesses.size() > 4) drop_witness();

  ++filed_this_week;
  if (!c.witnesses.empty()) ++witnessed_this_week;
  VYR_JUS_LOG("jus: filed #%u kind %d at (%u,%u) witnesses %zu suspect tag-%u g%d", c.id, kind,
              static_cast<unsigned>(x), static_cast<unsigned>(y), c.witnesses.size(), static_cast<unsigned>(p.subtype),
              p.gang);
  const std::uint32_t serial = c.id;
  cases.push_back(std::move(c));
  return serial;
}

std::uint32_t JusticeSystem::report_crime(int kind, EntityStore& entities, std::uint64_t culprit,
                                          std::uint32_t victim, std::uint16_t x, std::uint16_t y, const CellMap* city,
                                          IRng* rng) {
  const std::uint32_t serial = file_crime(kind, entities, culprit, victim, x, y, city, rng);
  if (CrimeCase* c = find_case(serial)) {
    // Added after the witness steps, so the 5 isn't scaled by them.
    c->evidence += 5;
    c->report_mark = 1;
  }
  return serial;
}

// Looks through jurisdiction 0 before 1 and takes him off the first case that names him; later
// mentions stay. A case not yet in court gives up a separate guilty case holding him alone, while
// one in court is itself closed as guilty. The result lists the suspects with a gang on whichever
// case was closed.
std::vector<std::uint32_t> JusticeSystem::release_held(std::uint32_t person, std::int32_t gang,
                                                       EntityStore& entities) {
  // Fixed before the walk, so the split case appended below isn't visited.
  const std::size_t count = cases.size();
  cases.reserve(count + 1);  // the split copy must not move the case being walked
  bool met = false;
  std::uint32_t touched = 0;
  for (std::uint8_t j = 0; j < 2; ++j) {
    for (std::size_t k = 0; k < count; ++k) {
      if (cases[k].jurisdiction != j) continue;
      std::vector<std::uint32_t>& suspects = cases[k].suspects;
      for (std::size_t s = 0; s < suspects.size();) {
        const std::uint32_t id = suspects[s];
        if (id == person && !met) {
          met = true;
          // The erase moves the next suspect into slot s, so the index must not advance.
          suspects.erase(suspects.begin() + static_cast<std::ptrdiff_t>(s));
          CrimeCase& c = cases[k];
          if (c.stage >= case_status::kFiled && c.stage <= case_status::kSolved) {
            CrimeCase split;
            split.id = take_serial();
            split.kind = c.kind;
            split.jurisdiction = c.jurisdiction;
            split.evidence = c.evidence;
            split.weeks_left = c.weeks_left;
            split.x = c.x;
            split.y = c.y;
            split.police_victim = c.police_victim;
            split.freshness = c.freshness;
            split.victim = c.victim;
            split.suspects = {person};
            split.stage = case_status::kTrialOver;
            split.suspect_gang = gang;
            DocketEntry d;
            d.state = DocketEntry::kClosing;
            d.countdown = 1;
            d.police_case = c.police() ? 1 : 0;
            d.verdict = DocketEntry::kGuilty;
            d.case_serial = split.id;
            touched = split.id;
            VYR_JUS_LOG("jus: SIM-26 held idx1=%u released, crime #%u split", person, split.id);
            cases.push_back(std::move(split));
            docket.push_back(d);
            note_verdict(d);
          } else if (c.stage == case_status::kInCourt) {
            if (DocketEntry* d = docket_entry(c.id)) {
              d->state = DocketEntry::kClosing;
              d->countdown = 1;
              d->verdict = DocketEntry::kGuilty;
              note_verdict(*d);
            }
            c.stage = case_status::kTrialOver;
            touched = c.id;
          }
          continue;
        }
        // Gangless suspects read as 15 here, so they match only when the caller passes 15 as the
        // gang.
        if (Entity* e = entities.find(id); e != nullptr && gang_value(e->gang) == gang) e->wanted = 1;
        ++s;
      }
    }
  }
  std::vector<std::uint32_t> out;
  if (const CrimeCase* c = find_case(touched)) {
    for (const std::uint32_t id : c->suspects) {
      if (const Entity* e = entities.find(id); e != nullptr && e->gang >= 0) out.push_back(id);
    }
  }
  return out;
}

}  // namespace vyr::core
