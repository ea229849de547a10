// The small shared operations of the order handlers: site codes and
// incidents, what persons learn of sites, events, notices and reports,
// weapons, sight and searches, and the bookkeeping that orders leave behind
// (hostility, gang acts, sightings, premises marks).

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <immintrin.h>
#include <type_traits>

#include "core/law/justice_system.h"
#include "core/movement/movement_system.h"
#include "core/news/news.h"
#include "core/orders/fire_list.h"
#include "core/orders/incident.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
bool building_kind(const Cell* c) { return c != nullptr && c->kind >= 1 && c->kind <= 10; }
bool is_gun(int item) { return item == 1 || item == 2 || item == 3 || item == 9 || item == 10; }

int holding_gang(const Cell& cell) {
  if (cell.owner_gang >= 0) return cell.owner_gang;
  if (cell.has_premises != 0 && cell.premises.type <= 14) return cell.premises.owner_gang;
  return -1;
}

// The 4-bit pressure count of gang g on a cell.
int pressure_of(const Cell& c, int g) { return (c.pressure >> (4 * g)) & 0xF; }
void set_pressure(Cell& c, int g, int v) {
  c.pressure = static_cast<std::uint16_t>((c.pressure & ~(0xF << (4 * g))) | ((v & 0xF) << (4 * g)));
}
void raise_pressure(Cell& c, int g) {
  const int v = pressure_of(c, g);
  if (v <= 3) set_pressure(c, g, v + 1);
}

}  // namespace

// --------------------------------------------------------------- sites

SiteCode site_code(const Cell& cell, const EntityStore& store) {
  const int holder = holding_gang(cell);
  if (holder < 0) return cell.independent != 0 ? SiteCode{15, -1} : SiteCode{0, -1};
  if (const Entity* owner = store.find(cell.manager_id); owner != nullptr && owner->alive != 0 && owner->gang >= 0) {
    return {28, owner->gang};
  }
  return {30, holder};
}

IncidentParty incident_party(const Cell* cell, SiteCode code, const EntityStore& store, const OrderEnv& env) {
  IncidentParty party;
  if (cell == nullptr || code.code == 0) return party;
  party.code = code.code;
  party.gang = code.gang;
  party.x = cell->x;
  party.y = cell->y;
  if (code.code == 15) party.cell = cell;
  if (code.code == 28) {
    if (const Entity* owner = store.find(cell->manager_id)) {
      party.x = owner->x;
      party.y = owner->y;
    }
  }
  if (code.code == 30) {
    const Entity* boss = env.boss_ids != nullptr && code.gang >= 0 && code.gang <= 3
                             ? store.find(env.boss_ids[code.gang])
                             : nullptr;
    if (boss != nullptr && boss->category == kCategoryPerson) {
      party.x = boss->x;
      party.y = boss->y;
    } else {
      party.x = -1;
      party.y = -1;
      if (env.gangs != nullptr && code.gang >= 0 && static_cast<std::size_t>(code.gang) < env.gangs->size()) {
        party.x = (*env.gangs)[static_cast<std::size_t>(code.gang)].hq_x;
        party.y = (*env.gangs)[static_cast<std::size_t>(code.gang)].hq_y;
      }
    }
  }
  return party;
}

ImpactEnv impact_env_from(const OrderEnv& env) {
  ImpactEnv impact;
  impact.map = env.map;
  impact.entities = env.entities;
  impact.economic_model = env.economic_model;
  impact.model_holder = env.value_tables;
  impact.justice = env.justice;
  impact.gangs = env.gangs;
  impact.officials = env.politics;
  impact.chief = env.chief;
  impact.fbi = env.fbi;
  impact.stations = env.stations;
  impact.incident_stations = env.incident_stations;
  impact.city_hall = env.city_hall;
  impact.counters = env.counters;
  impact.pavement = env.pavement;
  impact.parity = true;  // an order's context never waits for the slow tick
  return impact;
}

void OrderSystem::apply_person_incident(int gang, int magnitude, const Entity& victim, const Order& order) {
  if (env.entities == nullptr) return;
  IncidentParty party;
  party.code = victim.subtype;
  party.gang = victim.gang;
  party.x = victim.x;
  party.y = victim.y;
  const std::size_t index = static_cast<std::size_t>(&victim - env.entities->entities.data());
  party.person_id = index < env.entities->size() ? static_cast<std::int32_t>(entity_id(index)) : 0;
  const bool recorded_boss = victim.gang >= 0 && victim.gang <= 3 && env.boss_ids != nullptr &&
                             static_cast<std::int32_t>(env.boss_ids[victim.gang]) == party.person_id;
  if (victim.subtype == 30 || recorded_boss) {
    party.code = 30;
    party.person_id = 0;
  }
  ImpactEnv impact = impact_env_from(env);
  IncidentImpact::apply(impact, gang, magnitude, party, (order.flags & kOrderBlockCentre) != 0);
}

void OrderSystem::mark_owner_known(const Cell* cell, int g) {
  if (env.entities == nullptr || cell == nullptr || g < 0 || g > 3) return;
  Entity* owner = env.entities->find(cell->manager_id);
  if (owner != nullptr && owner->category == kCategoryPerson && owner->gang != g) {
    owner->known_by = static_cast<std::uint8_t>(owner->known_by | (1u << g));
  }
}

void OrderSystem::mark_site_and_owner_known(const Entity& person, int x, int y) {
  if (env.map == nullptr || person.gang < 0 || person.gang > 3 || x < 0 || y < 0) return;
  const Cell* site = mark_site_known(*env.map, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                     static_cast<std::uint32_t>(person.gang));
  mark_owner_known(site, person.gang);
}

void OrderSystem::push_sim_event(std::uint8_t kind, const Entity& person, std::uint64_t index, std::uint8_t value) {
  if (sim_events.size() >= kMaxSimEvents) return;
  SimEvent ev;
  ev.kind = kind;
  ev.person_byte = person.character_kind;
  ev.value = value;
  ev.gang = static_cast<std::uint8_t>(person.gang);
  ev.person_id = entity_id(index);
  ev.x = person.x;
  ev.y = person.y;
  ev.sub_x = person.sub_x;
  ev.sub_y = person.sub_y;
  sim_events.push_back(ev);
}

bool OrderSystem::gang_is_human(int g) const {
  return env.gangs != nullptr && g >= 0 && static_cast<std::size_t>(g) < env.gangs->size() &&
         (*env.gangs)[static_cast<std::size_t>(g)].human != 0;
}

void OrderSystem::report_to_player(std::uint64_t index, const Entity& person, std::uint8_t code, std::uint8_t value) {
  if (!gang_is_human(person.gang) || player_reports.size() >= kMaxReports) return;
  player_reports.push_back({static_cast<std::uint32_t>(index), code, value, 0, 0, 0});
}

WeaponProfile OrderSystem::weapon_profile(const Entity& person) const {
  WeaponProfile p;
  int skill = 0;
  if (!is_police(person)) {
    if (is_gun(person.carried_item)) {
      p.weapon = person.carried_item;
    } else {
      p.weapon = 9;
      const int g = person.gang;
      if (env.armoury != nullptr && g >= 0 && g <= 3) {
        const ArmouryRow& row = env.armoury[g];
        if (row[2] >= 1) {
          p.weapon = 3;
        } else if (row[1] >= 1) {
          p.weapon = 2;
        } else if (row[6] >= 1) {
          p.weapon = 1;
        } else if (row[7] >= 1) {
          p.weapon = 10;
        }
      }
    }
    skill = person.stats[2];
  } else {
    const int weapon = static_cast<int>((person.ability_bytes >> 24) & 0xFF);
    p.weapon = is_gun(weapon) ? weapon : 9;
    skill = static_cast<int>((person.ability_bytes >> 8) & 0xFF);
  }
  p.skill_step = skill / 8 + 1;
  switch (p.weapon) {
    case 1: p.reach = 4; break;
    case 2: p.reach = 2; break;
    case 3: p.reach = 4; break;
    case 10: p.reach = 3; break;
    default: p.reach = 1; break;
  }
  return p;
}

bool OrderSystem::has_line_of_sight(const Entity& a, const Entity& b) const {
  if (env.map == nullptr) return true;
  return line_of_sight(*env.map, a.x, a.y, a.sub_x, a.sub_y, b.x, b.y, b.sub_x, b.sub_y);
}

void sort_by_recent_move(EntityStore& store, std::vector<std::uint64_t>& indices) {
  const std::size_t n = store.entities.size();
  if (store.position_keys.size() < n) store.position_keys.resize(n, -1);
  if (store.position_stamps.size() < n) store.position_stamps.resize(n, 0);
  // The state row tells persons, the dead, the held and the riders apart,
  // and the place row gives a person on his feet his cell: no record is
  // read. The place row first, as its take of the rows may size the state
  // row anew.
  const std::uint64_t* const places = store.place_row();
  const std::uint8_t* const hot = store.hot_row();
  constexpr std::uint8_t kTested = EntityStore::kHotAlive | EntityStore::kHotHeld | EntityStore::kHotInVehicle;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t h = hot[i];
    if ((h & EntityStore::kHotPerson) == 0) continue;
    std::int32_t key = -2;
    if ((h & kTested) == EntityStore::kHotAlive) {
      // The word's low half is the cell as y << 16 | x.
      key = static_cast<std::int32_t>(static_cast<std::uint32_t>(places[i]));
    }
    if (key != store.position_keys[i]) {
      store.position_keys[i] = key;
      store.position_stamps[i] = static_cast<std::int32_t>(++store.change_counter);
    }
  }
  const auto stamp = [&](std::uint64_t i) { return i < n ? store.position_stamps[i] : 0; };
  // Latest stamp first, then the higher index: a total order, so sorting one
  // key per index (the stamp's order in the high half, the index in the low)
  // gives the same list without reading the stamps at every comparison.
  const bool keyed = std::all_of(indices.begin(), indices.end(), [](std::uint64_t i) { return i <= 0xFFFFFFFFu; });
  if (!keyed) {
    std::sort(indices.begin(), indices.end(), [&](std::uint64_t a, std::uint64_t b) {
      if (stamp(a) != stamp(b)) return stamp(a) > stamp(b);
      return a > b;
    });
    return;
  }
  for (std::uint64_t& i : indices) {
    const std::uint32_t order = static_cast<std::uint32_t>(stamp(i)) ^ 0x80000000u;  // signed order, unsigned bits
    i = static_cast<std::uint64_t>(order) << 32 | i;
  }
  std::sort(indices.begin(), indices.end(), std::greater<>());
  for (std::uint64_t& i : indices) i &= 0xFFFFFFFFu;
}

bool OrderSystem::ring_search(int x, int y, int w, int h, RingSearchState& state) const {
  const CellMap* map = state.map;
  // The visited grid covers the map (not a fixed 200 x 160).
  const std::uint32_t gw = map != nullptr ? map->width_cells() : 0, gh = map != nullptr ? map->height_cells() : 0;
  if (state.visited.width != gw || state.visited.height != gh) state.visited.reset(gw, gh);
  const auto test = [&](std::int64_t cx, std::int64_t cy) {
    if (state.visited.test(cx, cy)) return false;
    if (map == nullptr || cx < 0 || cy < 0) return false;
    const Cell* c = map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    const Cell* a = c != nullptr ? anchor_cell(*map, c) : nullptr;
    if (a == nullptr || a->kind != 3 || (a->business_row != 57 && a->business_row != 91)) return false;
    state.visited.set(cx, cy);
    state.out_x = static_cast<int>(cx);
    state.out_y = static_cast<int>(cy);
    return true;
  };
  const std::int64_t X = x, Y = y;
  for (std::int64_t i = 1;; ++i) {
    if (test(X - i + 1, Y - i + 1)) return true;
    if (X - i < 0 && X + i >= w && Y + i >= h && Y - i < 0) return false;
    if (test(X, Y + i) || test(X, Y - i) || test(X + i, Y)) return true;
    for (std::int64_t j = 1; j <= i; ++j) {
      if (test(X - i, Y - j + 1)) return true;
      if (j == i) break;
      if (test(X + j, Y + i) || test(X + j, Y - i) || test(X - j, Y + i) || test(X - j, Y - i) ||
          test(X + i, Y + j) || test(X + i, Y - j) || test(X - i, Y + j)) {
        return true;
      }
    }
    if (test(X + i, Y + i) || test(X + i, Y - i) || test(X - i, Y + i)) return true;
  }
}

bool OrderSystem::search_street_cell(int x, int y, const MovementSystem& movement) const {
  if (env.map == nullptr || x < 0 || y < 0) return false;
  const Cell* c = env.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c != nullptr && c->kind == 0 && (c->road_flags & 1) != 0 && c->shape != 54 && c->shape < 94 &&
         movement.pavement_quadrants[c->shape] != 0;
}

// ------------------------------------------------- hostility and acts

void OrderSystem::raise_hostility(std::vector<GangRecord>& gangs, int a, int b, int amount, const char* reason) {
  if (a < 0 || a > 3 || b < 0 || b > 3 || a == b || amount < 1) return;
  if (static_cast<std::size_t>(std::max(a, b)) >= gangs.size() || gangs[a].active == 0 || gangs[b].active == 0) return;
  std::uint8_t& h = gangs[a].hostility[b];
  h = static_cast<std::uint8_t>(std::min(255, std::max(106, h + amount)));
  sim_log("hostility: g%d +%d toward g%d (%s) -> %u", a, amount, b, reason != nullptr ? reason : "event", h);
}

void OrderSystem::raise_hostility_raw(std::vector<GangRecord>& gangs, int a, int b, int delta, const char* reason) {
  if (a < 0 || a > 3 || b < 0 || b > 3 || a == b) return;
  if (static_cast<std::size_t>(std::max(a, b)) >= gangs.size() || gangs[a].active == 0 || gangs[b].active == 0) return;
  std::uint8_t& h = gangs[a].hostility[b];
  h = static_cast<std::uint8_t>(std::clamp(h + delta, 0, 255));
  sim_log("hostility: g%d raw %+d toward g%d (%s) -> %u", a, delta, b, reason != nullptr ? reason : "event", h);
}

namespace {

// The first place from `from` on of the key among the first `count`, or
// `count`: four keys a compare, as most searches find none.
std::size_t next_key(const std::uint32_t* keys, std::size_t count, std::size_t from, std::uint32_t key) {
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(key));
  std::size_t i = from;
  for (; i + 4 <= count; i += 4) {
    const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + i));
    const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(got, wanted)));
    if (hits != 0) return i + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
  for (; i < count; ++i) {
    if (keys[i] == key) return i;
  }
  return count;
}

}  // namespace

void OrderSystem::record_gang_act(std::uint64_t index, const Entity& actor, std::uint8_t kind, int x, int y,
                                  std::uint8_t outcome, const std::vector<std::uint32_t>& persons,
                                  std::int32_t value) {
  const int g = actor.gang;
  if (g < 0 || g > 3) return;
  const bool place = x >= 0 && x != 0xFFFF && y >= 0 && y != 0xFFFF;
  if (env.map != nullptr) {
    CellMap& map = *env.map;
    if (kind == order_kind::kExtortBusiness && env.entities != nullptr) {
      for (std::uint32_t id : persons) {
        const Entity* p = env.entities->find(id);
        if (p == nullptr || (p->subtype == 28 && p->role != 31 && p->gang != g) || p->has_home == 0) continue;
        Cell* c = map.cell_at(p->home_x, p->home_y);
        if (!building_kind(c)) continue;
        if (Cell* a = anchor_cell(map, c)) c = a;
        raise_pressure(*c, g);
      }
    } else if ((kind == order_kind::kRaidBusiness || kind == order_kind::kBombBusiness ||
                kind == order_kind::kSmashUp || kind == order_kind::kTorchBusiness) &&
               place) {
      Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      Cell* a = c != nullptr ? anchor_cell(map, c) : nullptr;
      if (outcome == 1 && building_kind(c)) {
        set_pressure(a != nullptr ? *a : *c, g, 0);
      } else if ((outcome == 0 || outcome == 3 || outcome == 4) && (building_kind(c) || building_kind(a))) {
        // The field is read in place (not shifted down), so a second raid
        // already saturates it: 0, 1, 3, 3.
        const int m = std::min(3, (c->raid_marks & (3 << (2 * g))) + 1);
        c->raid_marks = static_cast<std::uint8_t>(c->raid_marks | (m << (2 * g)));
      }
    }
  }
  const std::uint32_t id = entity_id(index);
  const auto px = static_cast<std::uint16_t>(place ? x : 0xFFFF), py = static_cast<std::uint16_t>(place ? y : 0xFFFF);
  // The records are never cleared within a week and each search would read
  // a line of every one: the kept keys are read instead, and a record only
  // where its key is this act's (its actor then tells).
  const std::size_t count = gang_acts.size();
  const auto key_of = [](const GangAct& act) { return gang_act_key(act.kind, act.x, act.y); };
  if (gang_act_keys_of != gang_acts.data() || gang_act_keys.size() != count ||
      (count != 0 && gang_act_keys.back() != key_of(gang_acts.back()))) {
    gang_act_keys.resize(count);
    for (std::size_t i = 0; i < count; ++i) gang_act_keys[i] = key_of(gang_acts[i]);
    gang_act_keys_of = gang_acts.data();
  }
  const std::uint32_t key = gang_act_key(kind, px, py);
  const std::uint32_t* const keys = gang_act_keys.data();
  for (std::size_t i = next_key(keys, count, 0, key); i < count; i = next_key(keys, count, i + 1, key)) {
    GangAct& act = gang_acts[i];
    if (act.actor != id || act.kind != kind || act.x != px || act.y != py) continue;
    if (outcome == act.outcome || act.outcome == 1) {
      act.outcome = outcome;
    } else if (act.outcome == 0) {
      act.outcome = outcome == 1 ? 0 : outcome;
    }
    for (std::uint32_t p : persons) {
      if (std::find(act.persons.begin(), act.persons.end(), p) == act.persons.end()) act.persons.push_back(p);
    }
    return;
  }
  if (count >= kMaxGangActs) return;
  gang_acts.push_back({id, static_cast<std::uint8_t>(g), kind, outcome, px, py, persons, value});
  gang_act_keys.push_back(key);
  gang_act_keys_of = gang_acts.data();
}

std::string OrderSystem::gang_act_drift() const {
  // Keys taken for another vector or length are taken again before they
  // are read.
  if (gang_act_keys_of != gang_acts.data() || gang_act_keys.size() != gang_acts.size()) return "";
  for (std::size_t i = 0; i < gang_acts.size(); ++i) {
    const GangAct& act = gang_acts[i];
    const std::uint32_t own = gang_act_key(act.kind, act.x, act.y);
    if (gang_act_keys[i] == own) continue;
    return "gang act " + std::to_string(i) + " (actor " + std::to_string(act.actor) + ", kind " +
           std::to_string(act.kind) + " at (" + std::to_string(act.x) + ", " + std::to_string(act.y) +
           ")): kept key " + std::to_string(gang_act_keys[i]) + ", the record gives " + std::to_string(own) +
           " (its kind or place written past record_gang_act)";
  }
  return "";
}

void OrderSystem::add_seen_record(std::uint32_t subject, std::int32_t spotter, std::int16_t col, std::int16_t row) {
  Sighting s;
  s.subject = subject;
  s.spotter = static_cast<std::uint32_t>(spotter);
  s.x = static_cast<std::uint16_t>(col);
  s.y = static_cast<std::uint16_t>(row);
  add_seen_record(s);
}

void OrderSystem::add_seen_record(const Sighting& record) {
  if (sightings.size() >= kMaxSightings) return;
  sightings.push_back(record);
}

void OrderSystem::queue_sighting(const Entity& person, std::uint32_t id, bool hide) {
  if (id == 0 || (person.gang < 0 && !hide) || sightings.size() >= kMaxSightings) return;
  Sighting s;
  s.subject = id;
  s.x = person.x;
  s.y = person.y;
  if (hide && env.map != nullptr) {
    const Cell* c = env.map->cell_at(person.x, person.y);
    if (building_kind(c)) {
      int human = -1;
      if (env.gangs != nullptr) {
        for (std::size_t g = 0; g < env.gangs->size() && g < 4; ++g) {
          if ((*env.gangs)[g].human != 0) {
            human = static_cast<int>(g);
            break;
          }
        }
      }
      if (human < 0 || (c->known_mask & (1u << human)) == 0) {
        s.x = Sighting::kHiddenCell;
        s.y = Sighting::kHiddenCell;
      }
    }
  }
  sightings.push_back(s);
}

void OrderSystem::note_event(std::uint64_t index, std::uint8_t kind, std::int32_t code, int x, int y) {
  const TickEvent ev{static_cast<std::uint32_t>(index), kind, code, static_cast<std::uint16_t>(x),
                     static_cast<std::uint16_t>(y)};
  if (tick_events.size() < kMaxTickEvents) tick_events.push_back(ev);
  if (event_history.size() < kMaxEventHistory) event_history.push_back(ev);
}

void OrderSystem::queue_bribe_event(std::uint64_t index, bool accepted, std::uint32_t official, std::uint8_t detail) {
  if (env.entities == nullptr || index >= env.entities->size()) return;
  if (!gang_is_human(env.entities->entities[index].gang) || bribe_events.size() >= kMaxEventHistory) return;
  bribe_events.push_back({static_cast<std::uint32_t>(index), 13, static_cast<std::uint8_t>(accepted ? 1 : 2), official,
                          detail});
}

void OrderSystem::post_notice(std::int32_t kind, std::int32_t person_id, std::uint8_t value) {
  if (env.inbox == nullptr) return;
  TelegramEvent n;
  n.kind = static_cast<std::uint8_t>(kind);
  n.entity = static_cast<std::uint32_t>(person_id);
  n.order_kind = value;
  env.inbox->push(n);
}

std::int64_t bribe_price(const std::uint8_t disposition[8], int g, const std::vector<std::int32_t>* tuning) {
  const std::int64_t base = tuning != nullptr && tuning->size() > 118 ? (*tuning)[118] : 10000;
  const std::int64_t span = tuning != nullptr && tuning->size() > 119 ? (*tuning)[119] : 10000;
  const std::int64_t d = (disposition[g & 3] - disposition[4 + (g & 3)] + 256) / 2;
  return span * d / 255 + base;
}

namespace {

// x % d by two multiplications, exact for every 32-bit x and d >= 1: the
// draws below reduce millions of values a run by the grid's sides, and a
// division costs several times as much.
struct FastMod {
  std::uint64_t m = 0;
  std::uint32_t d = 1;
  explicit FastMod(std::uint32_t divisor) : m(~std::uint64_t{0} / divisor + 1), d(divisor) {}
  // The remainder is the high word of low(x) * d, and so grows with low(x):
  // a range of remainders is a range of low parts, tested without the
  // second multiplication.
  std::uint64_t low(std::uint32_t x) const { return m * x; }
  std::uint32_t of_low(std::uint64_t l) const {
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(l) * d) >> 64);
  }
  std::uint32_t of(std::uint32_t x) const { return of_low(low(x)); }
  // The least low part whose remainder is at least k (k <= d): 2^64 for d.
  unsigned __int128 first_low(std::uint32_t k) const {
    return ((static_cast<unsigned __int128>(k) << 64) + d - 1) / d;
  }
};

// The low parts of the remainders lo..hi (lo <= hi < d): l is one of them
// when its offset l - from is at most last, in 64-bit arithmetic. A draw
// is tested by its offset alone, and its low part made again only when it
// passes, so that a failed test costs no copy of it.
struct LowRange {
  std::uint64_t from = 0;
  std::uint64_t last = 0;
  LowRange(const FastMod& mod, std::uint32_t lo, std::uint32_t hi)
      : from(static_cast<std::uint64_t>(mod.first_low(lo))),
        last(static_cast<std::uint64_t>(mod.first_low(hi + 1) - mod.first_low(lo) - 1)) {}
  std::uint64_t offset(std::uint64_t l) const {
    std::uint64_t o = l - from;
    // Opaque to the compiler, which would otherwise keep l beside o for
    // low_of and pay a copy on every test.
    asm("" : "+r"(o));
    return o;
  }
  bool has_offset(std::uint64_t o) const { return o <= last; }
  std::uint64_t low_of(std::uint64_t o) const { return o + from; }
};

// Tries drawn plainly before the marked blocks' bounds are taken: a dense
// grid is done by then, and a sparse one spends most of its tries outside
// the bounds, where the row need not be reduced or the grid read.
constexpr int kTriesBeforeBounds = 64;

// The step is linear in the state's bits, so a fixed number of steps is a
// fixed 64 by 64 bit matrix: applied here a nibble of the state at a time,
// from tables of the sums of its columns.
struct StateJump {
  std::uint64_t sums[16][16] = {};
  explicit StateJump(int steps) {
    std::uint64_t column[64];
    for (int b = 0; b < 64; ++b) {
      std::uint64_t x = std::uint64_t{1} << b;
      for (int i = 0; i < steps; ++i) x = DefaultRng::step(x);
      column[b] = x;
    }
    for (int n = 0; n < 16; ++n) {
      for (unsigned v = 0; v < 16; ++v) {
        for (int b = 0; b < 4; ++b) {
          if ((v >> b) & 1) sums[n][v] ^= column[4 * n + b];
        }
      }
    }
  }
  std::uint64_t operator()(std::uint64_t x) const {
    std::uint64_t a = 0, b = 0;
#pragma GCC unroll 8
    for (int n = 0; n < 16; n += 2) {
      a ^= sums[n][(x >> (4 * n)) & 15];
      b ^= sums[n + 1][(x >> (4 * n + 4)) & 15];
    }
    return a ^ b;
  }
};

// A try of the bounded draws takes two draws: the block's column, then its
// row. A run of tries is split into four streams of equal length, stepped
// side by side; the long runs take most of the tries, the short ones the
// rest.
constexpr int kLongRun = 256, kShortRun = 64;
constexpr int kLanes = 4;

struct RunJump {
  int tries;  // per stream
  const StateJump& jump;
};

const RunJump& long_run() {
  static const StateJump jump(2 * kLongRun / kLanes);
  static const RunJump run{kLongRun / kLanes, jump};
  return run;
}
const RunJump& short_run() {
  static const StateJump jump(2 * kShortRun / kLanes);
  static const RunJump run{kShortRun / kLanes, jump};
  return run;
}

// The generator's step on the four words of a vector.
__attribute__((target("avx2"), always_inline)) inline __m256i wide_step(__m256i v) {
  v = _mm256_xor_si256(v, _mm256_srli_epi64(v, DefaultRng::kShiftRight1));
  v = _mm256_xor_si256(v, _mm256_slli_epi64(v, DefaultRng::kShiftLeft));
  return _mm256_xor_si256(v, _mm256_srli_epi64(v, DefaultRng::kShiftRight2));
}

// A mark for each of the four states whose draw reduced falls outside the
// bounds. The draw, the high half of the low 64 bits of the product by the
// multiplier (mul_lo, mul_hi), is made of 32 by 32 bit products in the
// words' low halves (their high halves are not looked at); so is its low
// part by the reduction's factor (m_lo, m_hi). The offsets from `from` are
// compared with `last` as signed words, their sign bits flipped.
__attribute__((target("avx2"), always_inline)) inline int wide_outside(__m256i drawn, __m256i mul_lo, __m256i mul_hi,
                                                                       __m256i m_lo, __m256i m_hi, __m256i from,
                                                                       __m256i last) {
  const __m256i sign = _mm256_set1_epi64x(static_cast<long long>(std::uint64_t{1} << 63));
  const __m256i low = _mm256_mul_epu32(drawn, mul_lo);
  const __m256i draw = _mm256_add_epi32(
      _mm256_srli_epi64(low, 32),
      _mm256_add_epi32(_mm256_mul_epu32(_mm256_srli_epi64(drawn, 32), mul_lo), _mm256_mul_epu32(drawn, mul_hi)));
  const __m256i reduced =
      _mm256_add_epi64(_mm256_mul_epu32(draw, m_lo), _mm256_slli_epi64(_mm256_mul_epu32(draw, m_hi), 32));
  const __m256i offset = _mm256_xor_si256(_mm256_sub_epi64(reduced, from), sign);
  return _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(offset, last)));
}

// From the generator's state on, the number of tries (of a run of
// kLanes * run.tries) before the first whose column and row both lie
// inside the bounds; the generator is left at that try, or past the run
// when none does. Tries outside the bounds take their two draws and
// nothing else, so the stream a run's length on starts at a known state:
// the four streams are independent chains of steps, taken side by side in
// the four words of a vector, where the plain loop is a single chain, each
// step waiting on the one before.
__attribute__((target("avx2"))) int next_bounded_try(DefaultRng& rng, const RunJump& run, const FastMod& mod_w,
                                                     const FastMod& mod_h, const LowRange& in_x,
                                                     const LowRange& in_y) {
  std::uint64_t start[kLanes];
  start[0] = rng.state();
  for (int lane = 1; lane < kLanes; ++lane) start[lane] = run.jump(start[lane - 1]);
  constexpr std::uint64_t kMul = DefaultRng::kDrawMultiplier;
  const __m256i mul_lo = _mm256_set1_epi64x(static_cast<long long>(kMul & 0xFFFFFFFFu));
  const __m256i mul_hi = _mm256_set1_epi64x(static_cast<long long>(kMul >> 32));
  const __m256i w_lo = _mm256_set1_epi64x(static_cast<long long>(mod_w.m & 0xFFFFFFFFu));
  const __m256i w_hi = _mm256_set1_epi64x(static_cast<long long>(mod_w.m >> 32));
  const __m256i h_lo = _mm256_set1_epi64x(static_cast<long long>(mod_h.m & 0xFFFFFFFFu));
  const __m256i h_hi = _mm256_set1_epi64x(static_cast<long long>(mod_h.m >> 32));
  const __m256i from_x = _mm256_set1_epi64x(static_cast<long long>(in_x.from));
  const __m256i last_x = _mm256_set1_epi64x(static_cast<long long>(in_x.last ^ (std::uint64_t{1} << 63)));
  const __m256i from_y = _mm256_set1_epi64x(static_cast<long long>(in_y.from));
  const __m256i last_y = _mm256_set1_epi64x(static_cast<long long>(in_y.last ^ (std::uint64_t{1} << 63)));
  __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start));
  int found_lane = kLanes, found_try = 0;
  std::uint64_t found_state = 0;
  for (int i = 0; i < run.tries; ++i) {
    const __m256i a = wide_step(s);
    const __m256i b = wide_step(a);
    // Both draws are tested in the vector: a try with its column inside
    // is common where the bounds are wide, one with its row inside too is
    // rare, and only it leaves the loop's path.
    const int inside = ~(wide_outside(a, mul_lo, mul_hi, w_lo, w_hi, from_x, last_x) |
                         wide_outside(b, mul_lo, mul_hi, h_lo, h_hi, from_y, last_y)) &
                       0xF;
    if (inside != 0) [[unlikely]] {
      const int lane = __builtin_ctz(static_cast<unsigned>(inside));
      if (lane < found_lane) {
        alignas(32) std::uint64_t before[kLanes];
        _mm256_store_si256(reinterpret_cast<__m256i*>(before), s);
        found_lane = lane;
        found_try = i;
        found_state = before[lane];
        // The first stream's find is the first of the run.
        if (lane == 0) break;
      }
    }
    s = b;
  }
  if (found_lane < kLanes) {
    rng.set_state(found_state);
    return found_lane * run.tries + found_try;
  }
  alignas(32) std::uint64_t end[kLanes];
  _mm256_store_si256(reinterpret_cast<__m256i*>(end), s);
  rng.set_state(end[kLanes - 1]);
  return kLanes * run.tries;
}

// Whether the vector form of the bounded draws can be run here.
bool wide_draws() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

// The draws of random_marked_cell on a generator of known type: the calls
// are direct and the block test needs no bounds, the draws being reduced
// modulo the grid's sides.
template <class G>
bool marked_cell_draws(const BitGrid& blocks, const MovementSystem& movement, G& rng, int& out_x, int& out_y) {
  const std::uint32_t w = blocks.width, h = blocks.height;
  const FastMod mod_w(w), mod_h(h);
  // Bytes that hold every bit of the grid need no check per draw.
  const bool whole = blocks.bytes.size() * 8 >= static_cast<std::size_t>(w) * h;
  const std::uint8_t* const bits = blocks.bytes.data();
  const auto marked = [&](std::uint32_t bx, std::uint32_t by) {
    const std::size_t i = static_cast<std::size_t>(by) * w + bx;
    return whole ? (bits[i / 8] & (0x80u >> (i % 8))) != 0 : blocks.test(bx, by);
  };
  const auto cell_in = [&](std::uint32_t bx, std::uint32_t by) {
    for (int u = 0; u < 64; ++u) {
      const int x = static_cast<int>(bx * 5 + rng.next() % 5);
      const int y = static_cast<int>(by * 5 + rng.next() % 5);
      if (movement.cell_walkable(x, y)) {
        out_x = x;
        out_y = y;
        return true;
      }
    }
    return false;
  };
  int t = 0;
  for (; t < kTriesBeforeBounds; ++t) {
    const std::uint32_t bx = mod_w.of(rng.next());
    const std::uint32_t by = mod_h.of(rng.next());
    if (marked(bx, by) && cell_in(bx, by)) return true;
  }
  // A block outside the marked blocks' bounds fails its test: its row is
  // still drawn, but neither reduced nor looked up.
  std::uint32_t lo_x = w, hi_x = 0, lo_y = h, hi_y = 0;
  blocks.for_each_set([&](std::int32_t bx, std::int32_t by) {
    lo_x = std::min(lo_x, static_cast<std::uint32_t>(bx));
    hi_x = std::max(hi_x, static_cast<std::uint32_t>(bx));
    lo_y = std::min(lo_y, static_cast<std::uint32_t>(by));
    hi_y = std::max(hi_y, static_cast<std::uint32_t>(by));
  });
  if (lo_x > hi_x) {
    // Nothing inside the grid is marked: every try fails.
    for (; t < 8192; ++t) {
      rng.next();
      rng.next();
    }
    return false;
  }
  const LowRange in_x(mod_w, lo_x, hi_x), in_y(mod_h, lo_y, hi_y);
  // One try; true when it found the cell.
  const auto bounded_try = [&]() __attribute__((always_inline)) {
    const std::uint64_t ox = in_x.offset(mod_w.low(rng.next()));
    if (!in_x.has_offset(ox)) [[likely]] {
      rng.next();
      return false;
    }
    const std::uint64_t oy = in_y.offset(mod_h.low(rng.next()));
    if (!in_y.has_offset(oy)) return false;
    const std::uint32_t bx = mod_w.of_low(in_x.low_of(ox)), by = mod_h.of_low(in_y.low_of(oy));
    return marked(bx, by) && cell_in(bx, by);
  };
  if constexpr (std::is_same_v<G, DefaultRng>) {
    if (wide_draws()) {
      // The tries whose block lies inside the bounds are found four
      // streams at a time (see next_bounded_try); each is then taken as
      // below, as are the tries that bring the count left to a whole
      // number of runs.
      while (t < 8192) {
        const int left = 8192 - t;
        if (left % kShortRun != 0) {
          if (bounded_try()) return true;
          ++t;
          continue;
        }
        const RunJump& run = left >= kLongRun ? long_run() : short_run();
        const int skipped = next_bounded_try(rng, run, mod_w, mod_h, in_x, in_y);
        t += skipped;
        if (skipped == kLanes * run.tries) continue;
        if (bounded_try()) return true;
        ++t;
      }
      return false;
    }
  }
  // Two tries a turn, so that most tries cost no test of the count.
  static_assert((8192 - kTriesBeforeBounds) % 2 == 0);
  for (; t < 8192; t += 2) {
    if (bounded_try() || bounded_try()) return true;
  }
  return false;
}

}  // namespace

bool random_marked_cell(const BitGrid& blocks, const MovementSystem& movement, IRng& rng, int& out_x, int& out_y) {
  if (!blocks.any() || blocks.width == 0 || blocks.height == 0) return false;
  if (auto* d = dynamic_cast<DefaultRng*>(&rng)) {
    // A copy whose state stays in a register through the draws.
    DefaultRng local = *d;
    const bool found = marked_cell_draws(blocks, movement, local, out_x, out_y);
    *d = local;
    return found;
  }
  return marked_cell_draws(blocks, movement, rng, out_x, out_y);
}

bool OrderSystem::resolve_intimidation(OrderSlot& slot, Entity& intimidator, const Order& order, int target_code,
                                       std::uint32_t target_id, Cell* target_cell, EntityStore& store, IRng* rng_main) {
  const int g = intimidator.gang;
  Entity* target = store.find(target_id);
  int disposition = 128;
  if (target_cell == nullptr && target != nullptr) {
    disposition = target->disposition(g);
  } else if (target_cell != nullptr && g >= 0 && g <= 3) {
    disposition = (target_cell->influence[g] - target_cell->resentment[g] + 256) / 2;
  }
  int pressure = intimidator.stats[1];
  for (std::uint32_t id : intimidator.followers) {
    if (const Entity* f = store.find(id); f != nullptr && f->alive != 0) pressure += f->stats[1];
  }
  const bool human = gang_is_human(g);
  if (disposition >= pressure + 120) {
    if (g >= 0 && g <= 3) {
      const int loyalty = target_cell != nullptr ? target_cell->loyalty[g] : target != nullptr ? target->loyalty[g] : 0;
      if (loyalty > 200 && env.justice != nullptr) {
        const int x = target_cell != nullptr ? target_cell->x : target != nullptr ? target->x : -1;
        const int y = target_cell != nullptr ? target_cell->y : target != nullptr ? target->y : -1;
        if (env.justice->report_crime(order.kind, store, slot.entity, target_cell != nullptr ? 0 : target_id, x, y,
                                      env.map, rng_main) != 0) {
          if (target_cell != nullptr) {
            target_cell->reported_mask = static_cast<std::uint8_t>(target_cell->reported_mask | (1u << g));
          } else if (target != nullptr) {
            target->reported_by = static_cast<std::uint8_t>(target->reported_by | (1u << g));
          }
        }
      }
    }
    note_event(slot.entity, order.kind, 0, -1, -1);
    if (target_code == 15 && building_kind(target_cell)) {
      target_cell->flags |= 0x4;
      if (human) set_pressure(*target_cell, g, 2);
    }
    return false;
  }
  switch (target_code) {
    case 15: {
      if (g < 0 || g > 3 || target_cell == nullptr) return false;
      const bool protected_by_other = target_cell->protector_gang <= 3 && target_cell->protector_gang != g;
      if (protected_by_other) {
        target_cell->flags |= 0x4;
        if (human) set_pressure(*target_cell, g, 2);
        return true;
      }
      target_cell->flags |= 0x10;
      target_cell->influence[g] = static_cast<std::uint8_t>(std::max(0, target_cell->influence[g] - 32));
      target_cell->resentment[g] = static_cast<std::uint8_t>(std::min(255, target_cell->resentment[g] + 32));
      if (target_cell->protector_gang > 3) record_racket(*target_cell, g, "intimidated");
      set_pressure(*target_cell, g, 0);
      return true;
    }
    case 16: {
      if (env.justice == nullptr || target_id == 0) return true;
      bool witness = false;
      for (const CrimeCase& c : env.justice->cases) {
        if (std::find(c.witnesses.begin(), c.witnesses.end(), target_id) != c.witnesses.end()) witness = true;
      }
      if (!witness) {
        if (target != nullptr) target->add_fear(g, 10);
        return true;
      }
      const std::uint32_t culprit = entity_id(slot.entity);
      std::uint32_t serial = env.justice->police_case_of(culprit);
      if (serial == 0) serial = env.justice->fbi_case_of(culprit);
      if (CrimeCase* c = env.justice->find_case(serial)) {
        auto it = std::find(c->witnesses.begin(), c->witnesses.end(), target_id);
        if (it != c->witnesses.end()) {
          c->witnesses.erase(it);
          c->evidence -= c->evidence / 5;
        }
      }
      return true;
    }
    case 24:
    case 25:
    case 35:
      if (target != nullptr) target->add_fear(g, 10);
      return true;
    default:
      if (target != nullptr && target->has_home != 0 && env.map != nullptr) {
        Cell* c = anchor_cell(*env.map, env.map->cell_at(target->home_x, target->home_y));
        if (building_kind(c)) c->flags |= 0x4;
      }
      note_event(slot.entity, order.kind, 0, -1, -1);
      return false;
  }
}

void OrderSystem::settle_extortion_week(std::uint64_t index, const Order& order) {
  if (order.kind != order_kind::kExtortBusiness || !order.payload.any() || (order.flags & 0x8000) != 0) return;
  if (env.map == nullptr || env.entities == nullptr || index >= env.entities->size()) return;
  const int g = env.entities->entities[index].gang;
  if (g < 0 || g > 3) return;
  CellMap& map = *env.map;
  EntityStore& store = *env.entities;
  std::vector<std::uint32_t> managers;
  std::vector<Cell*> cells;
  const BitGrid& grid = order.payload;
  for (std::uint32_t y = 0; y < grid.height; ++y) {
    for (std::uint32_t x = 0; x < grid.width; ++x) {
      if (!grid.test(x, y)) continue;
      Cell* c = anchor_cell(map, map.cell_at(x, y));
      if (c == nullptr || (c->kind != 3 && c->kind != 9)) continue;
      const Entity* m = store.find(c->manager_id);
      if (m != nullptr && m->category == kCategoryPerson) {
        const bool own_man = m->subtype >= 26 && m->subtype <= 31 && m->gang == g;
        if (!own_man && std::find(managers.begin(), managers.end(), c->manager_id) == managers.end()) {
          managers.push_back(c->manager_id);
        }
      } else if (c->owner_gang < 0 && c->has_premises != 0 && c->protector_gang != g &&
                 std::find(cells.begin(), cells.end(), c) == cells.end()) {
        cells.push_back(c);
      }
    }
  }
  for (std::uint32_t id : managers) {
    const Entity* m = store.find(id);
    if (m == nullptr || (m->subtype == 28 && m->role != 31 && m->gang != g) || m->has_home == 0) continue;
    Cell* c = map.cell_at(m->home_x, m->home_y);
    if (!building_kind(c)) continue;
    if (Cell* a = anchor_cell(map, c)) c = a;
    raise_pressure(*c, g);
  }
  for (Cell* c : cells) {
    if (building_kind(c)) raise_pressure(*c, g);
  }
}


}  // namespace vyr::core
