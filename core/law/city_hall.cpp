// City Hall: the election calendar, the officials who stand for mayor and
// election day.

#include <algorithm>

#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Runs the race for City Hall as a state machine advanced once per weekly pass. A mayor's death or
// the end of his term opens a race between two principals, later passes replace dead ones and
// refresh the polls, and at race week 6 the leading candidate takes the hall; the next pass clears
// the race away. Candidates 1 and 2 are the principals, and 3 upward are gangs in the race slots.
// Officials put up are remembered by id, so later races bring in new ones. A sitting mayor also
// pulls the chief and the other officials toward his own likes.
constexpr std::uint8_t kSubtypeOfficial = 21;
constexpr std::uint8_t kClassOfficial = 254;
constexpr std::uint32_t kOfficialTagBase = 0x300000u;

// Clamping in 64 bits before narrowing keeps 260 at 255 rather than letting it wrap to 4.
std::uint8_t clamp_u8(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// The drift toward the mayor's like, a tenth of the gap truncated toward 0.
int drift_toward(int target, int value) { return (target - value) / 10; }

bool used(const CityHall& hall, std::uint32_t id) {
  return std::find(hall.used_officials.begin(), hall.used_officials.end(), id) != hall.used_officials.end();
}

}  // namespace

// The fallback serves only an index past the table's end; a stored 0 is returned as it is.
std::int32_t World::constant_entry(std::size_t entry, std::int32_t fallback) const {
  return entry < tuning_values.size() ? tuning_values[entry] : fallback;
}

CellPos World::city_hall_cell() const { return landmarks[0].x >= 0 ? landmarks[0] : office_c; }

bool World::is_live_official(std::uint32_t id) const {
  const Entity* e = entities.find(id);
  return e != nullptr && e->alive != 0 && e->category == kCategoryPerson && e->subtype == kSubtypeOfficial;
}

// Takes the first live official not yet put up and marks him, so a second call can't return the
// same man. Gives 0 when none is left and, unlike pick_principal, never creates one.
std::uint32_t World::free_official() {
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const std::uint32_t id = entity_id(i);
    if (!is_live_official(id) || used(city_hall, id)) continue;
    city_hall.used_officials.push_back(id);
    return id;
  }
  return 0;
}

// With unused officials A, B and C in store order, the first call takes C, the last one. The next
// call walks past A and B, meets C already marked, and spawns a newcomer instead.
std::uint32_t World::pick_principal() {
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const std::uint32_t id = entity_id(i);
    if (!is_live_official(id)) continue;
    // The officials a city brings stand in its first race only.
    if (used(city_hall, id)) return spawn_official(true);
    last = id;
  }
  if (last == 0) return spawn_official(true);
  city_hall.used_officials.push_back(last);
  return last;
}

std::uint32_t World::spawn_official(bool mark_used) {
  const CellPos at = city_hall_cell();
  if (city_map() == nullptr || !rng || at.x < 0 || at.y < 0) return 0;
  Entity e;
  // Unsigned arithmetic wraps here, so small store sizes give tags near the top of the 32-bit
  // range: 480 becomes 4291822048.
  e.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count) - kOfficialTagBase;
  e.category = kCategoryPerson;
  e.subtype = kSubtypeOfficial;
  e.entity_class = kClassOfficial;
  e.gang = -1;
  e.x = static_cast<std::uint16_t>(at.x);
  e.y = static_cast<std::uint16_t>(at.y);
  e.home_x = e.x;
  e.home_y = e.y;
  e.sub_x = 48;
  e.sub_y = 48;
  e.motion = 4;
  IRng& draw = *rng;
  e.roll_look(appearance, draw);
  const std::int32_t like_span = std::max(constant_entry(54, 128), 1);
  const std::int32_t like_base = constant_entry(55, 128);
  const std::int32_t fear_span = std::max(constant_entry(28, 128), 1);
  const std::int32_t fear_base = constant_entry(29, 0);
  const std::int32_t loyalty_base = constant_entry(81, 250);
  for (int g = 0; g < 4; ++g) {
    e.like[g] = clamp_u8(like_base + static_cast<std::int64_t>(draw.uniform(static_cast<std::uint32_t>(like_span))));
    e.fear[g] = clamp_u8(fear_base + static_cast<std::int64_t>(draw.uniform(static_cast<std::uint32_t>(fear_span))));
    // A like of 20 and a fear of 100 give 20 + 250 - 100 = 170 at the default base.
    e.loyalty[g] = clamp_u8(static_cast<std::int64_t>(e.like[g]) + loyalty_base - e.fear[g]);
  }
  // Taken before the append, so it is the new man's own index.
  const std::size_t index = entities.size();
  const std::uint32_t id = entities.append(std::move(e));
  attach_new_persons(index);
  if (mark_used) city_hall.used_officials.push_back(id);
  return id;
}

void World::begin_election_race(bool mayor_died) {
  CityHall& h = city_hall;
  h.race_week = 0;
  h.hold_count = 0;
  h.incumbent_runs = 0;
  h.principal1 = 0;
  h.principal2 = 0;
  h.polls = {};
  h.race_slots = {-1, -1, -1, -1};
  // A sitting mayor may have no id; he still runs, with principal1 at 0, which is why other checks
  // for an empty first place also test incumbent_runs.
  if (h.mayor_sits != 0 && (h.mayor == 0 || is_live_official(h.mayor))) {
    h.incumbent_runs = 1;
    h.principal1 = h.mayor;
  } else {
    h.principal1 = pick_principal();
  }
  h.principal2 = pick_principal();
  h.race_week = 1;
  // The next time the weekly pass reaches the race it spends this hold instead of advancing the
  // week. After a death that is the same pass, so election day falls five passes later; at the end
  // of a term it falls six passes later.
  h.hold_count = 1;
  h.race_on = 1;
  h.race_reason = mayor_died ? 1 : 0;
  std::fill(std::begin(h.race_reserve), std::end(h.race_reserve), 0);
  sim_log("politics: election race begins week %u (%s) \u2014 principals %s#%u/#%u", week,
          mayor_died ? "mayor died" : "end of term", h.incumbent_runs != 0 ? "mayor-org " : "", h.principal1,
          h.principal2);
  update_campaign();
}

void World::refresh_race() {
  CityHall& h = city_hall;
  if (h.incumbent_runs != 0) {
    if (h.mayor_sits == 0) {
      h.incumbent_runs = 0;
      h.principal1 = 0;
    }
  } else if (h.principal1 != 0 && !is_live_official(h.principal1)) {
    h.principal1 = 0;
  }
  if (h.principal2 != 0 && !is_live_official(h.principal2)) h.principal2 = 0;
  // Walks a copy, since remove_race_gang is handed the hall whose slots are being read.
  const std::array<std::int8_t, 4> slots = h.race_slots;
  for (const std::int8_t g : slots) {
    if (g < 0) continue;
    if (g > 3 || static_cast<std::size_t>(g) >= gangs.size() || gangs[static_cast<std::size_t>(g)].active == 0) {
      remove_race_gang(h, g);
    }
  }
  if (h.principal1 == 0 && h.incumbent_runs == 0) h.principal1 = free_official();
  if (h.principal2 == 0) h.principal2 = free_official();
}

namespace {

// The first candidate with the strictly greatest poll above 0; 0 none.
int leading_candidate(const CityHall& h, int* best) {
  const int n = std::min(count_election_candidates(h), 6);
  int leader = 0;
  std::int32_t top = 0;
  for (int c = 1; c <= n; ++c) {
    // Ties go to the lower number: polls of 30, 45 and 45 elect candidate 2.
    if (h.polls[static_cast<std::size_t>(c - 1)] > top) {
      top = h.polls[static_cast<std::size_t>(c - 1)];
      leader = c;
    }
  }
  if (best != nullptr) *best = top;
  return leader;
}

}  // namespace

int World::poll_leader(int* best) {
  update_campaign();
  return leading_candidate(city_hall, best);
}

void World::hold_election_day() {
  CityHall& h = city_hall;
  int tally = 0;
  const int leader = leading_candidate(h, &tally);
  // With no poll above 0, nothing changes hands.
  if (leader == 0) return;
  int human = -1;
  for (std::size_t i = 0; i < gangs.size(); ++i) {
    if (gangs[i].human != 0) {
      human = static_cast<int>(i);
      break;
    }
  }
  if (leader >= 3) {
    const int g = h.race_slots[static_cast<std::size_t>(leader - 3)];
    if (g < 0) return;
    const int before = h.hall_gang;
    h.hall_gang = g;
    if (human >= 0 && human <= 3 && h.in_race[human] != 0 && g != human && g != before) hall_lost_to_rival = 1;
    const std::string name = static_cast<std::size_t>(g) < gangs.size() ? gangs[static_cast<std::size_t>(g)].name : "";
    sim_log("politics: election day week %u \u2014 gang %d '%s' takes City Hall (tally %d%%)", week, g, name.c_str(),
            tally);
    return;
  }
  if (leader == 1 && h.incumbent_runs != 0) {
    sim_log("politics: election day week %u \u2014 the incumbent mayor holds City Hall (tally %d%%)", week, tally);
    return;
  }
  const std::uint32_t winner = leader == 1 ? h.principal1 : h.principal2;
  if (winner == 0) return;
  h.mayor_sits = 1;
  h.mayor = winner;
  // Counting goes on in the same weekly pass, so a new mayor ends election day at 5 and the next
  // race opens 17 passes later, when the count reaches 22.
  h.term_weeks = 4;
  if (const Entity* e = entities.find(winner)) {
    h.mayor_like = e->like;
    h.mayor_fear = e->fear;
    h.mayor_loyalty = e->loyalty;
    mayor_contact.bribed_by = e->bribed_by;
  }
  sim_log("politics: election day week %u \u2014 official #%u takes City Hall (tally %d%%)", week, winner, tally);
}

void World::run_weekly_politics() {
  CityHall& h = city_hall;
  if (h.mayor_sits != 0 && h.mayor != 0 && !is_live_official(h.mayor)) {
    h.mayor_sits = 0;
    h.mayor = 0;
    if (h.race_week == 0) {
      begin_election_race(true);
    } else {
      refresh_race();
      update_campaign();
    }
  }
  if (h.race_week != 0) {
    refresh_race();
    update_campaign();
    if (h.hold_count != 0) {
      h.hold_count = 0;
    } else {
      ++h.race_week;
    }
    if (h.race_week == 6) {
      update_campaign();
      hold_election_day();
      h.race_on = 0;
    } else if (h.race_week > 6) {
      h.race_week = 0;
      h.hold_count = 0;
      h.incumbent_runs = 0;
      h.race_on = 0;
      h.race_reason = 0;
      h.race_slots = {-1, -1, -1, -1};
      h.polls = {};
      h.principal1 = 0;
      h.principal2 = 0;
    } else {
      if (h.principal1 == 0 && h.incumbent_runs == 0) h.principal1 = free_official();
      if (h.principal2 == 0) h.principal2 = free_official();
    }
  }
  if (h.mayor_sits != 0) {
    if (++h.term_weeks > 21) {
      h.term_weeks = 0;
      begin_election_race(false);
    }
    for (int g = 0; g < 4; ++g) {
      std::uint8_t& chief_like = city_values.chief.like[g];
      // The tenth is truncated, so a chief at 150 under a mayor at 200 moves to 155, while one at
      // 191 stays put.
      chief_like = clamp_u8(chief_like + drift_toward(h.mayor_like[g], chief_like));
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const std::uint32_t id = entity_id(i);
      if (id == h.mayor || !is_live_official(id)) continue;
      Entity& e = entities.entities[i];
      for (int g = 0; g < 4; ++g) e.add_like(g, drift_toward(h.mayor_like[g], e.like[g]));
    }
  }
}

}  // namespace vyr::core
