// The look tick and what crews do about what they see: the hoods' watch,
// their lieutenants' reactions (flee, kill, tail, fight) and the measures
// those weigh.
#include <utility>
#include <vector>

#include "core/law/look_rules.h"
#include "core/world/sim_log.h"

namespace vyr::core {

using namespace look;

namespace {

// How ready a man is to act, from what he is doing: 0 fighting, 1
// resting, 2 free, 3 chasing.
int target_readiness(int state) { return state == 3 ? 0 : state == 5 ? 1 : 2; }

// The 8-bit balance the crews weigh before they act: a side far weaker
// than its enemy wraps to a large value and passes.
std::uint8_t wrapped(int v) { return static_cast<std::uint8_t>(v); }

// The persons the predicate counts around p: inside a building (cell kind
// 1..10) those on his own cell; elsewhere those on the street cells within
// r cells of him in both directions who can see him. 0 without a map.
template <typename Counts>
int count_around(World& w, std::uint64_t p, int r, Counts counts) {
  const CellMap* m = w.city_map();
  if (m == nullptr) return 0;
  const Entity& e = w.entities.entities[p];
  const Cell* here = m->cell_at(e.x, e.y);
  int count = 0;
  if (here != nullptr && here->kind >= 1 && here->kind <= 10) {
    for_each_on_cell(w, e.x, e.y, [&](std::uint64_t i) { count += counts(i) ? 1 : 0; });
    return count;
  }
  for_each_near(w, e.x, e.y, r, [&](std::uint64_t i, int cx, int cy) {
    const Cell* c = m->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    if (c != nullptr && c->kind == 0 && counts(i) && w.can_see(i, p)) ++count;
  });
  return count;
}

// The id of the nearest watched man the hood takes for an enemy, 0 none.
std::uint32_t nearest_enemy(World& w, std::uint64_t k) {
  return nearest_watched(w, w.entities.entities[k], [&](std::uint64_t o) { return w.is_enemy(k, o); });
}

Order system_order(std::uint8_t kind, std::uint16_t flags, const Entity& target, std::uint32_t target_id) {
  Order o;
  o.kind = kind;
  o.flags = flags;
  o.target_tag = target.tag;
  o.target_entity = target_id;
  o.source = Order::kSystemSource;
  return o;
}

}  // namespace

void World::look_tick() {
  std::vector<Entity>& list = entities.entities;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> fallen;  // (lieutenant, dead hood)
  look_pass(fallen);
  for (const auto& [leader, dead] : fallen) look_boss_react(leader, dead, 0, 21);

  // Only the crew men the pass found can pass the test below: nothing the
  // look does makes a person a crew man of a gang.
  // Whether he is a person, alive, in custody or riding comes from the
  // store's row, so his record is read on its first line, his look
  // counter's and his order's only. The row is brought to the store's size
  // once; the reactions of the men before him add no one and write these
  // states through the row's setters. The records, the row and the walker
  // and slot tables are held in locals, taken again after each step that
  // does more than read and count (a look round, a check, a reaction).
  constexpr std::uint8_t kPersonAlive = EntityStore::kHotPerson | EntityStore::kHotAlive;
  entities.hot_row();
  Entity* records = list.data();
  const std::uint8_t* states = entities.hot.data();
  LookRows rows(*this);
  const auto retake = [&] {
    records = list.data();
    states = entities.hot.data();
    rows = LookRows(*this);
  };
  ScanFinds finds;
  for (const std::uint32_t k : look_index.crew_men) {
    Entity& e = records[k];
    const std::uint8_t state = states[k];
    if ((state & (kPersonAlive | EntityStore::kHotHeld)) != kPersonAlive || !gang_index(e.gang) ||
        !is_crew_kind(e.subtype) || keeper_or_recorded_boss(*this, e, k)) {
      continue;
    }
    const std::uint32_t q = look_phase(e.tag);
    if (e.subtype != 29) {
      // A lieutenant or boss counts the tick whatever he does, and looks
      // round on every 12th of his phase while on his feet and tailing
      // someone: his order is read on those ticks only.
      if (((q + e.look_counter) & 0xFF) % 12 == 0 && (state & EntityStore::kHotInVehicle) == 0 &&
          order_is(order_of(rows, k), order_kind::kTailPerson)) {
        look_around(k, true, 0, 0);
        retake();
      }
      ++e.look_counter;
      continue;
    }
    // A hood who rides only counts the tick: his order is not read.
    if ((state & EntityStore::kHotInVehicle) != 0) {
      ++e.look_counter;
      continue;
    }
    const Order* o = order_of(rows, k);
    if (order_is(o, order_kind::kShootTarget) || (order_is(o, order_kind::kKillPerson) && !rows.walkers.walking(k))) {
      ++e.look_counter;
    } else if (order_is(o, order_kind::kTailPerson)) {
      if (((q + e.look_counter) & 0xFF) % 12 == 0) {
        look_around(k, true, 0, 0);
        retake();
      }
      ++e.look_counter;
    } else {
      int dx = 0, dy = 0;
      std::uint32_t d = 0;
      if (wander_direction(rows, k, dx, dy)) {
        if (((q + e.look_counter + 16) & 31) == 0) {
          look_around(k, false, dx, dy);
          retake();
        }
        if (((q + e.look_counter) & 63) == 0) {
          d = hood_look_check(k);
          retake();
        }
      } else {
        ++e.look_counter;
        if (((q + e.look_counter) & 63) == 0) {
          // The check's own scan is full too (he stands) and follows this
          // one at once from the same cell: it finds whom this one found.
          look_around_finding(*this, k, finds);
          look_around_again(*this, k, finds);
          d = nearest_enemy(*this, k);
          retake();
        } else if (((q + e.look_counter) & 31) == 0) {
          look_around(k, true, 0, 0);
          retake();
        }
      }
      ++e.look_counter;
      if (d != 0 && valid_id(*this, e.leader_id)) {
        look_boss_react(e.leader_id - 1, d - 1, d, 0);
        retake();
      }
    }
  }
}

std::uint32_t World::hood_look_check(std::uint64_t k) {
  const Order* o = order_of(*this, k);
  int dx = 0, dy = 0;
  const bool busy = order_is(o, order_kind::kShootTarget) || order_is(o, order_kind::kKillPerson) ||
                    order_is(o, order_kind::kTailPerson);
  if (busy || !wander_direction(*this, k, dx, dy)) {
    look_around(k, true, 0, 0);
  } else {
    look_around(k, false, dx, dy);
  }
  return nearest_enemy(*this, k);
}

bool World::is_enemy(std::uint64_t p, std::uint64_t o) {
  const Entity& w = entities.entities[p];
  const Entity& s = entities.entities[o];
  if (attack_target_gang(o) == gang_or_none(w)) return true;
  if (!is_gang_person_kind(s.subtype) || !gang_index(s.gang) || !gang_index(w.gang) ||
      static_cast<std::size_t>(w.gang) >= gangs.size()) {
    return false;
  }
  const int v = w.disposition(s.gang) - w.loyalty_level / 8 + 16;
  switch (gangs[static_cast<std::size_t>(w.gang)].stance[static_cast<std::size_t>(s.gang)]) {
    case 2: {
      const CellMap* m = city_map();
      const std::uint8_t* presence = m != nullptr ? m->presence_at(s.x / 5u, s.y / 5u) : nullptr;
      const bool held_block = presence != nullptr && presence[w.gang] > 0;
      return v > (held_block ? 50 : 200);
    }
    case 3:
      return v > 50;
    case 4:
      return true;
    default:
      return false;
  }
}

void World::look_boss_react(std::uint64_t l, std::uint64_t t, std::uint32_t, int event) {
  if (l >= entities.size() || t >= entities.size()) return;
  const Entity& lead = entities.entities[l];
  const Order* o = order_of(*this, l);
  if (lead.alive == 0 || !is_senior_kind(lead.subtype) || recorded_boss(*this, l) || l == t || lead.in_vehicle != 0 ||
      order_is(o, order_kind::kReturnToBase) || fleeing(o)) {
    return;
  }
  if (event == 21) {
    look_around(l, true, 0, 0);
    const std::uint32_t f = hood_look_check(l);
    if (f == 0) return;
    ++look_counters.reactions;
    const Entity& picked = entities.entities[f - 1];
    if (is_officer_kind(picked.subtype)) {
      ++look_counters.police_picks;
      sim_log("look: boss id %u event 21 police pick id %u -> consider attack on dead id %u", lead.tag, picked.tag,
              entities.entities[t].tag);
    }
    react_to_pick(l, f - 1, t);
    return;
  }
  ++look_counters.reactions;
  if (order_is(o, order_kind::kGuardLocation) || order_is(o, order_kind::kGuardPosition) || is_held(lead)) return;
  const int r = attack_target_gang(t);
  if (r != -1 && r != lead.gang) {
    if (entities.entities[t].gang == lead.gang) {
      react_to_pick(l, t, t);
      return;
    }
    if (can_see(l, t)) post_telegram(*this, 2, entity_id(l), 0, entities.entities[t]);
  }
  react_to_pick(l, t, t);
}

void World::react_to_pick(std::uint64_t l, std::uint64_t p, std::uint64_t o) {
  const Entity& e = entities.entities[p];
  if (e.subtype == 28 && e.role == 31) {
    consider_attack(l, p);
  } else if (is_officer_kind(e.subtype)) {
    police_encounter(l, o);
  } else if (is_senior_kind(e.subtype) && !keeper_or_recorded_boss(*this, p)) {
    consider_attack(l, p);
  } else if (e.subtype == 29 && valid_id(*this, e.leader_id)) {
    consider_attack(l, e.leader_id - 1);
  }
}

void World::police_encounter(std::uint64_t l, std::uint64_t o) {
  if (!can_see(l, o)) return;
  const int gang = entities.entities[l].gang;
  if (crew_armed(l) && count_police_near(l) < (gang_strength_near(l, gang) / 4) * 5) {
    if (!order_is(order_of(*this, l), order_kind::kKillPerson)) kill_order(l, o);
    return;
  }
  flee_with_crew(l, o);
}

void World::consider_attack(std::uint64_t l, std::uint64_t t) {
  const Entity& lead = entities.entities[l];
  const Entity& target = entities.entities[t];
  const int a = attack_target_gang(t);
  if (a != lead.gang && police_would_see(l, lead.x, lead.y, lead.sub_x, lead.sub_y)) return;

  std::uint32_t chased = 0;
  int ready_l = 2;
  if (const Order* o = order_of(*this, l); o == nullptr) {
    ready_l = 2;
  } else if (o->kind == order_kind::kKillPerson) {
    ready_l = 0;
  } else {
    const int state = person_state(l, &chased);
    ready_l = state == 3 ? 0 : state == 5 ? 1 : state == 6 ? 3 : 2;
  }
  const int ready_t = target_readiness(person_state(t));

  if (gang_or_none(target) == gang_or_none(lead)) {
    if (ready_l != 0) assign_attack(l, hood_look_check(l));
    return;
  }
  if ((ready_t == 0 && (ready_l == 0 || ready_l == 2)) || (ready_l == 3 && ready_t == 0 && chased != entity_id(t))) {
    join_fight(l, t);
  } else if (ready_l == 0 && ready_t == 1) {
    tail_target(l, t);
  } else if (ready_l == 2 && ready_t == 2) {
    if (!gang_index(lead.gang) || !gang_index(target.gang)) return;
    const std::uint8_t stance = gangs[static_cast<std::size_t>(lead.gang)].stance[static_cast<std::size_t>(target.gang)];
    if (stance < 2) return;
    const std::uint8_t odds = wrapped(attack_confidence(l, target.gang) + gang_strength_near(l, lead.gang) -
                                      gang_strength_near(l, target.gang) + 1);
    if (odds >= 3 && crew_armed(l)) kill_order(l, t);
  }
}

void World::join_fight(std::uint64_t l, std::uint64_t t) {
  const Entity& lead = entities.entities[l];
  const Entity& target = entities.entities[t];
  if (gang_index(lead.gang) && gang_index(attack_target_gang(t))) {
    post_telegram(*this, 2, entity_id(l), 0, target);
    ++look_counters.alarms;
  }
  const int their = gang_or_none(target);
  const std::uint8_t odds =
      wrapped(attack_confidence(l, their) + gang_strength_near(l, lead.gang) - gang_strength_near(l, their) + 1);
  if (odds >= 4 && crew_armed(l)) assign_attack(l, entity_id(t));
}

void World::tail_target(std::uint64_t l, std::uint64_t t) {
  const Entity& lead = entities.entities[l];
  const Entity& target = entities.entities[t];
  int crew = 0;
  for_each_crew_member(*this, t, [&](std::uint64_t m) { crew += entities.entities[m].alive != 0 ? 1 : 0; });
  const std::uint8_t odds = wrapped(attack_confidence(l, gang_or_none(target)) + gang_strength_near(l, lead.gang) - crew);
  if (odds <= 2) return;
  orders.replace_orders(l, system_order(order_kind::kTailPerson, 0, target, entity_id(t)));
  ++look_counters.orders_given;
}

void World::kill_order(std::uint64_t l, std::uint64_t t) {
  const Entity& target = entities.entities[t];
  Order kill = system_order(order_kind::kKillPerson, 2, target, entity_id(t));
  kill.target_x = target.x;
  kill.target_y = target.y;
  kill.target_sub_x = target.sub_x;
  kill.target_sub_y = target.sub_y;
  orders.replace_orders(l, kill);
  ++look_counters.orders_given;
  sim_log("look: id %u kill order on id %u (tag %u) at %u,%u", entities.entities[l].tag, target.tag,
          static_cast<unsigned>(target.subtype), static_cast<unsigned>(target.x), static_cast<unsigned>(target.y));
}

void World::flee_with_crew(std::uint64_t l, std::uint64_t threat) {
  if (fleeing(order_of(*this, l))) return;
  const Entity& lead = entities.entities[l];
  int fx = lead.x, fy = lead.y;
  if (lead.in_vehicle == 0) orders.flee_point(lead, entities.entities[threat], fx, fy);
  Order go;
  go.kind = order_kind::kGoTo;
  go.flags = 0x110;
  go.target_x = static_cast<std::uint16_t>(fx);
  go.target_y = static_cast<std::uint16_t>(fy);
  go.source = Order::kSystemSource;
  orders.replace_orders(l, go);
  if (lead.in_vehicle != 0) return;
  if (orders.order_flee(l, threat, entities, movement)) ++look_counters.orders_given;
  for_each_crew_member(*this, l, [&](std::uint64_t m) {
    if (entities.entities[m].alive != 0 && orders.order_flee(m, threat, entities, movement)) {
      ++look_counters.orders_given;
    }
  });
  sim_log("look: id %u flees id %u with his crew", lead.tag, entities.entities[threat].tag);
}

bool World::crew_armed(std::uint64_t p) {
  const Entity& e = entities.entities[p];
  if (e.carries_weapon()) return true;
  if (keeper_or_recorded_boss(*this, p) || !is_senior_kind(e.subtype)) return false;
  int men = 1, armed = 0;
  for_each_crew_member(*this, p, [&](std::uint64_t m) {
    const Entity& c = entities.entities[m];
    if (c.alive == 0) return;
    ++men;
    if (c.carries_weapon()) ++armed;
  });
  return armed > men / 2;
}

int World::gang_strength_near(std::uint64_t p, int g) {
  if (!gang_index(g)) return 0;
  return count_around(*this, p, 10, [&](std::uint64_t i) {
    const Entity& c = entities.entities[i];
    return c.gang == g && is_crew_kind(c.subtype) && c.alive != 0 && c.in_vehicle == 0 &&
           !keeper_or_recorded_boss(*this, i);
  });
}

int World::count_police_near(std::uint64_t l) {
  const int gang = entities.entities[l].gang;
  return count_around(*this, l, 5, [&](std::uint64_t i) {
    const Entity& c = entities.entities[i];
    if (c.alive == 0 || !is_officer_kind(c.subtype)) return false;
    if ((c.subtype == 17 || c.subtype == 19) && !in_raid_squad(i)) return false;
    return !(c.subtype <= 18 && paid_by_gang_with_lawyer(*this, c, gang));
  });
}

int World::attack_confidence(std::uint64_t p, int g) {
  const Entity& e = entities.entities[p];
  int c = 0;
  if (const Order* o = order_of(*this, p)) {
    const bool careful = (o->flags & 2) != 0;
    if (o->kind == order_kind::kGoTo || o->kind == order_kind::kPatrol) {
      c = careful ? 1 : 2;
    } else {
      c = careful ? 0 : 1;
    }
  }
  if (gang_index(g) && e.like[static_cast<std::size_t>(g)] - e.fear[static_cast<std::size_t>(g)] >= 2) ++c;
  std::uint8_t v = static_cast<std::uint8_t>(c);
  if (e.alertness >= 33) --v;
  return v > 3 ? 3 : v;
}

}  // namespace vyr::core
