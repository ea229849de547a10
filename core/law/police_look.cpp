// The police look: officers on the street watch wanted men, shoot at those
// marked for arrest on sight, challenge suspects and hunt those who refuse;
// and whether a policeman would see a deed at a given spot.
#include <cmath>

#include "core/law/look_rules.h"
#include "core/orders/combat_geometry.h"
#include "core/world/sim_log.h"

namespace vyr::core {

using namespace look;

namespace {

// Challenges reach this far, in sub-units (96 to a cell).
constexpr double kChallengeReach = 192.0;

// A target the police treat as a gang man: kinds 26..29 and 31, not his
// gang's recorded boss.
bool police_gang_man(const World& w, std::uint64_t t) {
  const std::uint8_t k = w.entities.entities[t].subtype;
  return ((k >= 26 && k <= 29) || k == 31) && !recorded_boss(w, t);
}

Order police_order(std::uint8_t kind, const Entity& target, std::uint32_t target_id, bool with_cell) {
  Order o;
  o.kind = kind;
  o.flags = 0x80;
  o.target_tag = target.tag;
  o.target_entity = target_id;
  if (with_cell) {
    o.target_x = target.x;
    o.target_y = target.y;
  }
  o.source = Order::kSystemSource;
  return o;
}

}  // namespace

void World::police_look_tick() {
  if (look_index.next.size() != entities.size()) index_persons_by_cell();
  // The rows of state and kind bytes, the records, and the walker and slot
  // tables are taken again after each step that does more than read records
  // and write a counter (a scan, a pick and what follows).
  const std::uint8_t* states = entities.hot_row();
  const std::uint8_t* kinds = entities.kind_row();
  Entity* records = entities.entities.data();
  LookRows rows(*this);
  const auto retake = [&] {
    states = entities.hot_row();
    kinds = entities.kind_row();
    records = entities.entities.data();
    rows = LookRows(*this);
  };
  auto look_at = [&](std::size_t i) __attribute__((always_inline)) {
    // Whether he is a street officer on his feet comes from the store's rows
    // of state and kind bytes: the officers in cars, in custody or dead, and
    // those of other kinds, are passed over without a read of their records.
    if (!EntityStore::free_person(states[i]) || (kinds[i] & EntityStore::kKindOfficer) == 0) return;
    int dx = 0, dy = 0;
    const bool walking = wander_direction(rows, i, dx, dy);
    Entity& e = records[i];
    if (!walking) {
      // Only a man who stands has his order read, and most stand without
      // one: his record is read only once he has.
      const Order* o = order_of(rows, i);
      if (o == nullptr) return;
      const std::uint32_t q = look_phase(e.tag);
      const std::uint8_t c = e.look_counter;
      e.look_counter = static_cast<std::uint8_t>(c + 1);
      const bool shooting = o->kind == order_kind::kShootTarget || o->kind == order_kind::kKillPerson;
      if (!shooting && ((q + c + 1) & 31) == 0) {
        police_prune_watch(i);
        police_scan(e.x, e.y, true, 0, 0, i);
        retake();
      }
      return;
    }
    const std::uint32_t q = look_phase(e.tag);
    const std::uint8_t c = e.look_counter;
    if (((q + c) & 31) == 16) {
      police_prune_watch(i);
      police_scan(e.x, e.y, false, dx, dy, i);
      retake();
    }
    if (((q + c) & 63) == 0) {
      if (const std::uint32_t t = police_pick(i); t != 0) {
        ++look_counters.police_picks;
        const std::uint64_t ti = t - 1;
        const bool marked = police_gang_man(*this, ti) && entities.entities[ti].arrest_on_sight != 0;
        if (marked) {
          shoot_on_sight(i, ti);
        } else if (e.subtype == 17) {
          const std::int64_t f = patrol_order_target(i);
          if (f != -1) {
            ++look_counters.police_picks;
            const auto fi = static_cast<std::uint64_t>(f);
            const Entity& target = entities.entities[ti];
            if (!order_is(order_of(*this, fi), order_kind::kArrestEscort) && !arrested_or_held(target)) {
              challenge_suspect(fi, ti);
            }
          }
        }
      }
      retake();
    }
    e.look_counter = static_cast<std::uint8_t>(c + 1);
  };
  // The look tick's pass has just read every record's kind: its list of
  // candidates spares a second pass over the store. Records past the
  // listed ones (appended since) and a tick without that pass are read.
  PersonCellIndex& ix = look_index;
  const bool listed = ix.officers_listed && ix.officers_tick == clock.ticks;
  ix.officers_listed = false;
  const std::size_t upto = listed ? std::min(ix.officers_upto, entities.size()) : 0;
  if (listed) {
    // Nothing an officer's look does writes the list.
    const std::uint32_t* const first = ix.officers.data();
    const std::uint32_t* const last = first + ix.officers.size();
    for (const std::uint32_t* k = first; k != last && *k < upto; ++k) look_at(*k);
  }
  for (std::size_t i = upto; i < entities.size(); ++i) look_at(i);
}

void World::police_scan(int x, int y, bool full, int dx, int dy, std::uint64_t officer) {
  for_each_scanned(*this, x, y, full, dx, dy, [&](std::uint64_t p) {
    const Entity& s = entities.entities[p];
    if (s.in_vehicle == 0 && is_gang_person_kind(s.subtype)) police_notice(officer, p);
  });
}

void World::police_notice(std::uint64_t officer, std::uint64_t p) {
  Entity& o = entities.entities[officer];
  const Entity& s = entities.entities[p];
  const std::uint32_t id = entity_id(p);
  const int r = attack_target_gang(p);
  const auto append = [&] {
    o.watch_append(id);
    ++look_counters.police_notices;
  };
  if (o.subtype == 19) {
    if (s.alive == 0 || (arrested_or_held(s) && r == -1)) return;
    if (!watches(o, id) && can_see(officer, p)) append();
    return;
  }
  if (r != -1) {
    append();
    return;
  }
  if (gang_index(s.gang) && (o.payroll_bits & (1u << s.gang)) != 0) return;
  if ((s.wanted == 0 && s.arrest_on_sight == 0) || arrested_or_held(s) || s.alive == 0 || watches(o, id)) return;
  if (can_see(officer, p)) append();
}

void World::police_prune_watch(std::uint64_t officer) {
  Entity& o = entities.entities[officer];
  const bool with_map = city_map() != nullptr;
  prune_watch(*this, o, [&](std::uint64_t p) {
    const Entity& s = entities.entities[p];
    return s.alive != 0 && !arrested_or_held(s) && within(o, s, kScanRadius) && (!with_map || can_see(officer, p));
  });
}

std::uint32_t World::police_pick(std::uint64_t officer) {
  police_prune_watch(officer);
  const Entity& o = entities.entities[officer];
  int dx = 0, dy = 0;
  if (wander_direction(*this, officer, dx, dy)) {
    police_scan(o.x, o.y, false, dx, dy, officer);
  } else {
    police_scan(o.x, o.y, true, 0, 0, officer);
  }
  return nearest_watched(*this, o, [](std::uint64_t) { return true; });
}

void World::shoot_on_sight(std::uint64_t s, std::uint64_t t) {
  if (attack_target_gang(s) != -1) return;
  orders.clear_orders(s);
  orders.push_order(s, police_order(order_kind::kKillPerson, entities.entities[t], entity_id(t), true));
  note_officer_away(s);
  ++look_counters.orders_given;
  sim_log("police-look: tag-%u %zu shoots arrest-on-sight %zu (0x516770)",
          static_cast<unsigned>(entities.entities[s].subtype), static_cast<std::size_t>(s), static_cast<std::size_t>(t));
}

std::int64_t World::patrol_order_target(std::uint64_t officer) {
  const Order* o = order_of(*this, officer);
  if (!order_is(o, order_kind::kPatrol)) return -1;
  if (o->target_entity == 0) return static_cast<std::int64_t>(officer);
  const Entity* named = entities.find(o->target_entity);
  if (named == nullptr || named->alive == 0 || in_custody(*named)) return -1;
  return static_cast<std::int64_t>(o->target_entity - 1);
}

bool World::challenge_suspect(std::uint64_t f, std::uint64_t t) {
  Entity& lead = entities.entities[f];
  const Entity& suspect = entities.entities[t];
  const double ddx = (static_cast<double>(lead.x) * 96 + lead.sub_x) - (static_cast<double>(suspect.x) * 96 + suspect.sub_x);
  const double ddy = (static_cast<double>(lead.y) * 96 + lead.sub_y) - (static_cast<double>(suspect.y) * 96 + suspect.sub_y);
  const auto reach = static_cast<std::int64_t>(std::sqrt(ddx * ddx + ddy * ddy));
  const Order* o = order_of(*this, f);
  if (reach > static_cast<std::int64_t>(kChallengeReach) || (o != nullptr && o->kind != order_kind::kPatrol) ||
      lead.in_vehicle != 0 || keeper_or_recorded_boss(*this, t)) {
    return false;
  }
  bool challengeable = false;
  if (is_gang_person_kind(suspect.subtype)) {
    if (arrested_or_held(suspect) || !gang_index(suspect.gang) || !lead.loyal_to_gang(suspect)) {
      challengeable = true;
    } else {
      return false;
    }
  }
  push_voice_request({static_cast<std::uint32_t>(f), 10});
  if (!challengeable || arrested_or_held(suspect)) return false;
  ++look_counters.challenges;

  std::uint64_t a = t;
  if (suspect.subtype == 29) {
    const Entity* head = entities.find(suspect.leader_id);
    if (head != nullptr && head->alive != 0) {
      a = suspect.leader_id - 1;
    } else {
      promote_lone_hood(t);
    }
  }
  const std::uint32_t lead_id = entity_id(f);
  std::int32_t officers = 0;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& c = entities.entities[i];
    if ((c.subtype != 17 && c.subtype != 19) || c.alive == 0 || in_custody(c)) continue;
    const Order* co = order_of(*this, i);
    if (i == f || (order_is(co, order_kind::kPatrol) && co->target_entity == lead_id)) ++officers;
  }
  if (submit_or_resist(a, officers, lead_id, false)) {
    orders.clear_orders(f);
    orders.push_order(f, police_order(order_kind::kArrestEscort, entities.entities[a], entity_id(a), false));
    note_officer_away(f);
    if (is_senior_kind(entities.entities[a].subtype)) submit_with_crew(a, f);
    ++look_counters.orders_given;
    sim_log("police-look: squad %zu takes %zu (challenged %zu, 0x7496F0)", static_cast<std::size_t>(f),
            static_cast<std::size_t>(a), static_cast<std::size_t>(t));
    return true;
  }
  const Entity& refuser = entities.entities[t];
  if (refuser.alive == 0 || arrested_or_held(refuser)) return false;
  orders.clear_orders(f);
  orders.push_order(f, police_order(order_kind::kKillPerson, refuser, entity_id(t), true));
  note_officer_away(f);
  ++look_counters.orders_given;
  sim_log("police-look: squad %zu hunts %zu (refused, 0x7496F0)", static_cast<std::size_t>(f), static_cast<std::size_t>(t));
  return true;
}

void World::promote_lone_hood(std::uint64_t person) {
  if (person < entities.size()) remake_head(entities, person);
}

bool World::police_would_see(std::uint64_t p, int x, int y, int sx, int sy) {
  const CellMap* m = city_map();
  if (m == nullptr || p >= entities.size()) return false;
  const Entity& e = entities.entities[p];
  const Order* o = order_of(*this, p);
  if (o != nullptr && (o->flags & 2) != 0) return false;

  // The officers he is already dealing with do not count.
  const RaidSquad* dealt_squad = nullptr;
  std::uint32_t dealt_officer = 0;
  if (o != nullptr && valid_id(*this, o->target_entity)) {
    const std::uint8_t k = entities.entities[o->target_entity - 1].subtype;
    if (k == 17 || k == 19) dealt_squad = squad_of(*this, o->target_entity);
    if (k == 18 || k == 20) dealt_officer = o->target_entity;
  }
  const auto excluded = [&](std::uint32_t id) {
    if (id == dealt_officer) return true;
    if (dealt_squad == nullptr) return false;
    for (const RaidOfficer& r : dealt_squad->officers) {
      if (r.officer_id == id) return true;
    }
    return false;
  };
  const Cell* at = x >= 0 && y >= 0 ? m->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) : nullptr;
  const bool inside = at != nullptr && at->kind >= 1 && at->kind <= 10;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const Entity& c = entities.entities[i];
    if (c.category != kCategoryPerson || !is_officer_kind(c.subtype) || c.alive == 0 || c.in_vehicle != 0) continue;
    if (excluded(entity_id(i)) || (c.subtype <= 18 && paid_by_gang_with_lawyer(*this, c, e.gang))) continue;
    if (inside) {
      if (c.x == x && c.y == y) return true;
      continue;
    }
    if (std::abs(static_cast<int>(c.x) - x) > 10 || std::abs(static_cast<int>(c.y) - y) > 10) continue;
    const Cell* on = m->cell_at(c.x, c.y);
    if (on != nullptr && on->kind == 0 && line_of_sight(*m, c.x, c.y, c.sub_x, c.sub_y, x, y, sx, sy)) return true;
  }
  return false;
}

bool World::look_check(std::uint64_t entity, int x, int y, int sub_x, int sub_y) {
  return police_would_see(entity, x, y, sub_x, sub_y);
}

}  // namespace vyr::core
