// Shots, strikes at sites and strikes on persons inside buildings.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "core/law/justice_system.h"
#include "core/orders/combat_geometry.h"
#include "core/orders/incident.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {

namespace {

// kStealth and kFirearms index Entity::stats. Officers' counterparts are bytes 2 and 1 of
// ability_bytes, read through officer_byte.
constexpr int kStealth = 0;
constexpr int kFirearms = 2;
constexpr int kCrimeShooting = 26;

// Byte 0 is the lowest: for 0x201008, n = 1 gives 0x10, which is 16.
int officer_byte(const Entity& e, int n) { return static_cast<int>((e.ability_bytes >> (8 * n)) & 0xFFu); }
bool is_officer(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }

bool is_boss(const Entity& e, std::uint32_t id, const OrderEnv& env) {
  // The gang is range-checked before it indexes boss_ids, and id 0 is refused so that an empty
  // boss slot does not match a target without an id.
  return e.subtype == 30 ||
         (e.gang >= 0 && e.gang <= 3 && env.boss_ids != nullptr && env.boss_ids[e.gang] == id && id != 0);
}

// The cell a person stands on, or its building's anchor.
const Cell* place_of(const CellMap* map, int x, int y) {
  if (map == nullptr || x < 0 || y < 0) return nullptr;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  // Going to the anchor gives persons in different cells of one building the same pointer, which
  // resolve_strike compares to tell who is present.
  return c != nullptr ? anchor_cell(*map, c) : nullptr;
}

void order_state(const Order* o, int& kind, int& phase, unsigned& flags) {
  kind = o != nullptr ? o->kind : -1;
  phase = o != nullptr ? o->phase() : -1;
  flags = o != nullptr ? o->flags : 0u;
}

}  // namespace

bool OrderSystem::resolve_gunfire(OrderSlot& slot, Entity& shooter, Entity& target, const WeaponProfile& weapon,
                                  std::uint32_t target_id, EntityStore& store, IRng& rng) {
  // Ids are store indices plus one, hence the target_id - 1 below. With id 0 the shot is still
  // rolled and can succeed, but nobody is recorded for retaliation, told to flee or killed.
  const std::uint64_t shooter_index = slot.entity;
  if (target_id != 0) {
    if (retaliation_pairs.size() < kMaxRetaliationPairs) retaliation_pairs.emplace_back(shooter_index, target_id - 1);
    post_notice(0, static_cast<std::int32_t>(target_id), 0);
  }
  const Order* held = slot.current ? &*slot.current : nullptr;
  int kind = 0, phase = 0;
  unsigned flags = 0;
  order_state(held, kind, phase, flags);
  if (sim_log_enabled() && shooter.gang >= 0 && target.gang >= 0 && shooter.gang != target.gang) {
    sim_log("shot: g%d tag-%u (%u) at g%d tag-%u (%u) at (%u,%u), order %d phase %d flags 0x%x", shooter.gang,
            shooter.subtype, entity_id(shooter_index), target.gang, target.subtype, target_id, target.x, target.y,
            kind, phase, flags);
  }
  if (shot_records.size() < kMaxShotRecords) {
    shot_records.push_back({static_cast<std::uint32_t>(shooter_index), target_id,
                            static_cast<std::uint8_t>(weapon.weapon), shooter.x, shooter.y, shooter.sub_x,
                            shooter.sub_y});
  }
  const int range = cell_distance(shooter.x, shooter.y, shooter.sub_x, shooter.sub_y, target.x, target.y,
                                  target.sub_x, target.sub_y);
  // Evasion plus one becomes the divisor of the roll: a stealth of 24 gives 3, so the threshold is
  // divided by 4. Bosses and ordinary persons draw 0 to 3 instead, which uses up a random number,
  // so the branch taken also shifts the later draws.
  int evasion = 0;
  if (is_boss(target, target_id, env)) evasion = static_cast<int>(rng.next() & 3u);
  else if (target.subtype == 17 || target.subtype == 19) evasion = officer_byte(target, 2) / 8;
  else if (target.subtype == 28 || target.subtype == 29 || target.subtype == 31) evasion = target.stats[kStealth] / 8;
  else evasion = static_cast<int>(rng.next() & 3u);
  // This must be read before kill_person changes the target; it decides whether the death may
  // raise hostility.
  const bool counted = target.alive != 0 && target.burning == 0 && !in_custody(target);
  // The request is made before the roll, so this subtype flees from a miss as well.
  if (target.subtype == 16 && target.alive != 0 && target_id != 0) {
    flee_requests.emplace_back(target_id - 1, shooter_index);
  }
  // Range is the table column, so a distance past the end of the row reads 0 and cannot hit.
  if (!shot_roll(combat_tables, weapon.skill_step, evasion + 1, weapon.weapon, range, rng)) {
    // When the list is full the mark is still computed and dropped, so its three draws are used
    // either way.
    if (miss_marks.size() < kMaxMissMarks) miss_marks.push_back(miss_mark(target, rng));
    else (void)miss_mark(target, rng);
    return false;
  }
  if (env.counters != nullptr) {
    sim_log("kill: g%d tag-%u shot g%d tag-%u at (%u,%u); shooter %u order %d phase %d flags 0x%x target %u, victim %u",
            shooter.gang, shooter.subtype, target.gang, target.subtype, target.x, target.y, entity_id(shooter_index),
            kind, phase, flags, held != nullptr ? held->target_entity : 0u, target_id);
  }
  const int tg = target.gang, sg = shooter.gang;
  if (env.gangs != nullptr && counted && tg >= 0 && tg <= 3 &&
      (target.subtype == 26 || target.subtype == 27 || target.subtype == 28 || target.subtype == 29 ||
       target.subtype == 31)) {
    std::vector<GangRecord>& gangs = *env.gangs;
    if (sg != tg) {
      raise_hostility(gangs, tg, sg, 33, "gunfire kill");
    } else if (static_cast<std::size_t>(tg) < gangs.size() && gangs[tg].active != 0) {
      std::uint8_t& h = gangs[tg].hostility[tg];
      // A killing within the gang lifts its own slot by 33 to at least 106 and at most 255: 20
      // becomes 106, 90 becomes 123 and 240 becomes 255.
      h = static_cast<std::uint8_t>(std::min(255, std::max(106, h + 33)));
      sim_log("hostility: g%d +33 on its own slot (gunfire kill) -> %u", tg, h);
    }
  }
  if (target_id != 0) kill_person(target_id - 1, store, &rng, 0, 0, nullptr, nullptr, false);
  if (env.justice != nullptr) {
    env.justice->file_crime(kCrimeShooting, store, shooter_index, target_id, target.x, target.y, env.map, &rng);
  }
  return true;
}

// Settles a strike as a chain of duels between the striker's party and whoever defends the place.
// It returns true with the order in phase 4 when the striker is dead afterwards. Otherwise it
// returns false and leaves the phase alone, also when nobody defended. The target itself is not
// harmed here unless he is among the defenders.
bool OrderSystem::resolve_strike(OrderSlot& slot, Entity& striker, Order& order, Entity& target, EntityStore& store,
                                 IRng& rng) {
  const std::uint64_t striker_index = slot.entity;
  const CellMap* map = env.map;
  const Cell* site = place_of(map, target.x, target.y);
  const int site_x = site != nullptr ? site->x : target.x, site_y = site != nullptr ? site->y : target.y;
  // Kind 2 counts as indoors by itself; other kinds need premises, and kind 4 is left out even
  // with them.
  const bool indoors = site != nullptr && (site->kind == 2 || (site->has_premises != 0 && site->kind != 4));
  // E is the percentage applied to a defender's skill in the duels, so a larger value favours the
  // defence.
  int E = indoors ? (site->site_class == 10 ? 125 : 115) : 105;

  // The striker comes first and so fights first. Followers join if they are living persons at
  // liberty; the search in the list keeps a follower named twice from fighting twice.
  std::vector<std::uint64_t> attackers{striker_index};
  int stealth = striker.stats[kStealth];
  for (std::uint32_t id : striker.followers) {
    if (id == 0 || id > store.size() || id - 1 == striker_index) continue;
    const Entity& m = store.entities[id - 1];
    if (m.category != kCategoryPerson || m.alive == 0 || in_custody(m) || is_held(m)) continue;
    if (std::find(attackers.begin(), attackers.end(), id - 1) != attackers.end()) continue;
    attackers.push_back(id - 1);
    stealth = std::max<int>(stealth, m.stats[kStealth]);
  }
  // The best stealth in the party counts, not the sum: indoors at 115 with a best value of 20, E
  // becomes 127.
  E = E + 32 - stealth;

  const Cell* second = nullptr;
  // A link_x of 0xFFFF means there is no linked place. A link that leads back to the same anchor
  // is dropped, as it adds nobody.
  if (indoors && site->premises.link_x != 0xFFFF) {
    second = place_of(map, site->premises.link_x, site->premises.link_y);
    if (second == site) second = nullptr;
  }
  // In these order kinds officers join the defence and the other candidates fight without the
  // disposition test. In other kinds officers stay out.
  const bool assault = order.kind == 20 || order.kind == 21 || (order.kind >= 24 && order.kind <= 28);
  const int sg = striker.gang;
  int disposition = 128;
  // Equal influence and resentment give the neutral 128. Influence 200 with resentment 40 gives
  // (160 + 256) / 2 = 208, which passes a bar of 200 but not one of 240.
  if (site != nullptr && sg >= 0 && sg <= 3) disposition = (site->influence[sg] - site->resentment[sg] + 256) / 2;

  std::vector<std::uint64_t> defenders;
  // Whether one could take part at all is read from his record's first
  // line (kind, class and gang) before anything else: most of the city
  // could not, the lines of his state and hold marks are read for the rest
  // alone, and finding his building, the dear part, after that. The tests
  // change nothing, so their order changes no answer.
  for (std::size_t i = 0; i < store.size(); ++i) {
    const Entity& d = store.entities[i];
    const bool officer = is_officer(d);
    // The conditional covers the whole rest of the expression: an officer is skipped unless this
    // is an assault, while others are skipped for the wrong subtype and class or for sharing the
    // striker's gang.
    if (officer ? !assault
                : (!(d.subtype == 28 || d.subtype == 29 || d.subtype == 31) && d.entity_class != 255) ||
                      (d.gang == sg && sg >= 0)) {
      continue;
    }
    if (!usable(d) || held_unless_by_squad(d)) continue;
    if (std::find(attackers.begin(), attackers.end(), i) != attackers.end()) continue;
    const Cell* at = place_of(map, d.x, d.y);
    // With a site the anchors are compared, so any cell of the building counts; without one the
    // person must stand on the target's very cell.
    const bool here = site != nullptr ? at == site : (d.x == target.x && d.y == target.y);
    if (!here && !(second != nullptr && at == second)) continue;
    if (officer) {
      defenders.push_back(i);
      continue;
    }
    // A boss does not take part in the defence, even in an assault.
    if (is_boss(d, entity_id(i), env)) continue;
    bool defends = assault;
    if (!defends) {
      const int dg = d.gang;
      if (dg >= 0 && dg <= 3 && env.gangs != nullptr && static_cast<std::size_t>(dg) < env.gangs->size()) {
        // A gang member does not defend against a striker whose gang is outside 0 to 3, because no
        // stance exists to read.
        if (sg >= 0 && sg <= 3) {
          int bar = 0;
          switch ((*env.gangs)[dg].stance[sg]) {
            case 0: bar = 240; break;
            case 1: bar = 200; break;
            case 2: {
              // Stance 2 behaves like 1 unless the defender's gang has a presence in the striker's
              // block, which lowers the bar to that of stance 3.
              bar = 200;
              const std::uint8_t* p = map != nullptr ? map->presence_at(striker.x / kBlockCells, striker.y / kBlockCells)
                                                     : nullptr;
              if (p != nullptr && p[dg] != 0) bar = 50;
              break;
            }
            case 3: bar = 50; break;
            default: bar = 0; break;
          }
          defends = disposition > bar;
        }
      } else {
        defends = d.subtype != 29 && disposition > 200;
      }
    }
    if (defends) defenders.push_back(i);
  }
  if (!defenders.empty()) {
    std::vector<std::uint64_t> scratch;
    sort_by_recent_move(store, scratch);  // refreshes the position stamps
    // The lowest stamp fights first. Equal stamps fall back to the store index, so the order of
    // duels, and with it the use of random numbers, is reproducible.
    std::stable_sort(defenders.begin(), defenders.end(), [&](std::uint64_t a, std::uint64_t b) {
      const std::int32_t sa = store.position_stamps[a], sb = store.position_stamps[b];
      return sa != sb ? sa < sb : a < b;
    });
  }

  // Follows the order from the striker to the successor reported at his death, and on to the next
  // if that one falls too.
  std::uint64_t holder = striker_index;
  int duels = 0;
  const bool logging = env.counters != nullptr;
  // Every duel removes one person, so the loop is bounded by both lists.
  while (!attackers.empty() && !defenders.empty()) {
    ++duels;
    const std::uint64_t ai = attackers.front(), di = defenders.front();
    Entity& A = store.entities[ai];
    Entity& D = store.entities[di];
    const int atk = A.stats[kFirearms];
    const int def = is_officer(D) ? officer_byte(D, 1) : D.stats[kFirearms];
    // The attacker wins with a chance of atk in t. With atk 40, def 50 and E 127, the defence
    // weighs 63 and t is 103, so he wins 40 times in 103. The lower bound of 1 keeps the modulo
    // valid when both skills are 0, and the defender then wins.
    const int t = std::max(1, atk + def * E / 100);
    const int r = static_cast<int>(rng.next() % static_cast<std::uint32_t>(t));
    std::int64_t successor = -1;
    bool raised = false;
    if (r < atk) {
      // The winner stays at the front of his list and meets the next opponent at once, with no
      // rest or loss of skill.
      defenders.erase(defenders.begin());
      if (logging) {
        sim_log("kill: g%d tag-%u (%u) cut down defender g%d tag-%u (%u) at (%u,%u); atk %d def %d E %d, src %u", sg,
                A.subtype, entity_id(ai), D.gang, D.subtype, entity_id(di), site_x, site_y, atk, def, E,
                A.entity_class);
      }
      kill_person(di, store, &rng, 0, 0, &successor, &raised, false);
      if (successor >= 0) {
        const auto it = std::find(defenders.begin(), defenders.end(), static_cast<std::uint64_t>(successor));
        // A successor already among the defenders goes to the back of the queue; one who is not
        // there is not added, so the list cannot grow.
        if (it != defenders.end()) {
          defenders.erase(it);
          defenders.push_back(static_cast<std::uint64_t>(successor));
        }
      }
    } else {
      attackers.erase(attackers.begin());
      if (logging) {
        sim_log("kill: g%d tag-%u (%u) ambushed entering (%u,%u) \xE2\x80\x94 defender g%d tag-%u (%u); atk %d def %d E "
                "%d, src %u",
                sg, A.subtype, entity_id(ai), site_x, site_y, D.gang, D.subtype, entity_id(di), atk, def, E,
                A.entity_class);
      }
      kill_person(ai, store, &rng, 0, 0, &successor, &raised, false);
      if (successor >= 0) {
        // Just the current holder's death passes the order on; a successor to another fallen
        // attacker does not change it.
        if (ai == holder) holder = static_cast<std::uint64_t>(successor);
        {
          const auto it = std::find(attackers.begin(), attackers.end(), static_cast<std::uint64_t>(successor));
          if (it != attackers.end()) {
            attackers.erase(it);
            attackers.push_back(static_cast<std::uint64_t>(successor));
          }
        }
      }
    }
  }
  if (duels > 0 && bursts.size() < kMaxBursts) {
    GunfireBurst b;
    // One shot is shown for each duel fought.
    b.shots_left = duels;
    // The stage length comes from the order system's own generator.
    this->rng.next();
    // Two bits of the generator's state give a length of 8, 16, 24 or 32. The explicit this->
    // matters, since the parameter rng hides the member, and the member advances only when a burst
    // is recorded.
    b.stage_length = static_cast<std::int32_t>((this->rng.state() >> 16) & 3u) * 8 + 8;
    b.x = target.x;
    b.y = target.y;
    b.sub_x = target.sub_x;
    b.sub_y = target.sub_y;
    bursts.push_back(b);
  }
  if (striker.alive != 0) return false;
  if (holder != striker_index) {
    sim_log("kill: g%d (%u) holds the order of fallen (%u) at the strike phase (0x665A90 -> 0x496FF0 / 0x4C7700 -> "
            "0x4C8450)",
            sg, entity_id(holder), entity_id(striker_index));
  }
  order.set_phase(4);
  return true;
}

bool OrderSystem::resolve_indoor_strike(OrderSlot& slot, Entity& striker, Order& order, Entity& target,
                                        std::uint32_t target_id, EntityStore& store, IRng& rng) {
  const std::uint64_t striker_index = slot.entity;
  push_sim_event(6, striker, striker_index, 1);
  // There is no roll here: the target dies if he can still be killed. Burning is tested too,
  // because set_on_fire has already cleared alive. The crime, the incident and phase 4 follow even
  // when he was dead or in custody.
  if ((target.alive != 0 || target.burning != 0) && !in_custody(target)) {
    if (env.counters != nullptr) {
      const Cell* at = place_of(env.map, target.x, target.y);
      sim_log("kill: g%d tag-%u (%u) struck%s g%d tag-%u (%u) inside (%u,%u)", striker.gang, striker.subtype,
              entity_id(striker_index), target.burning != 0 ? " burning" : "", target.gang, target.subtype, target_id,
              at != nullptr ? at->x : target.x, at != nullptr ? at->y : target.y);
    }
    if (target_id != 0) kill_person(target_id - 1, store, &rng, 0, 0, nullptr, nullptr, false);
  }
  if (env.justice != nullptr) {
    env.justice->file_crime(kCrimeShooting, store, striker_index, target_id, target.x, target.y, env.map, &rng);
  }
  apply_person_incident(striker.gang, 200, target, order);
  order.set_phase(4);
  return true;
}

// Picks the cell where a searcher looks next. A near, approachable target gives his own place; a
// far one gives a point part of the way toward him, from which the ring search goes on. Without a
// target the ring search starts at the given cell.
void OrderSystem::kill_search_point(const Entity& searcher, int x, int y, int sx, int sy, const Entity* target,
                                    Order& order, const MovementSystem& movement, int& out_x, int& out_y) const {
  out_x = x;
  out_y = y;
  const CellMap* map = env.map;
  const int mw = map != nullptr ? static_cast<int>(map->width_cells()) : 0;
  const int mh = map != nullptr ? static_cast<int>(map->height_cells()) : 0;
  // The nearest street cell by square rings within the map; stays put
  // when there is none.
  const auto snap = [&](int& cx, int& cy) {
    // The longer map side is enough radius to reach every cell from a start inside the map.
    // Without a map the limit is 0 and the bounds test rejects the one candidate.
    const int limit = std::max(mw, mh);
    for (int r = 0; r <= limit; ++r) {
      for (int yy = cy - r; yy <= cy + r; ++yy) {
        for (int xx = cx - r; xx <= cx + r; ++xx) {
          // Keeps to the outline of the square, since the inner cells were tried at smaller radii.
          // Among equals the topmost, then leftmost cell wins. The loops are bounded by cx and cy,
          // so these may be written just before returning.
          if (std::max(std::abs(xx - cx), std::abs(yy - cy)) != r) continue;
          if (xx < 0 || yy < 0 || xx >= mw || yy >= mh) continue;
          if (search_street_cell(xx, yy, movement)) {
            cx = xx;
            cy = yy;
            return;
          }
        }
      }
    }
  };
  if (target != nullptr) {
    const double dx = static_cast<double>(target->x - x) * 96 + (target->sub_x - sx);
    const double dy = static_cast<double>(target->y - y) * 96 + (target->sub_y - sy);
    const int dist = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    const int cells = dist / 96;
    const Cell* at = place_of(map, target->x, target->y);
    const bool approachable =
        target->subtype != 30 && !(at != nullptr && at->has_premises != 0 && at->site_class == 10 && at->kind != 4);
    // These returns skip the ring search and leave the visited cells in the order untouched. A
    // target in a cell of kind 1 to 11 keeps his exact cell instead of being moved to a street.
    if (cells < 15 && approachable) {
      out_x = target->x;
      out_y = target->y;
      if (at != nullptr && at->kind >= 1 && at->kind <= 11) return;
      snap(out_x, out_y);
      return;
    }
    // Whole cells are computed first: alertness 128 at 20 cells gives 2560 / 256 = 10 cells, or
    // 960 sub-units. Alertness 10 gives 0, so the point stays with the searcher. The distance caps
    // the step so that it does not overshoot.
    const int step = std::min(searcher.alertness * cells / 256 * 96, dist);
    const std::uint8_t a = fixed_angle(static_cast<int>(dx), static_cast<int>(dy));
    // Rounds down, not toward zero: 50 becomes 0 but -50 becomes -1, so the point leans slightly
    // toward lower coordinates.
    const auto floor96 = [](int v) { return v >= 0 ? v / 96 : -((-v + 95) / 96); };
    out_x += floor96(compass_dx(a, step));
    out_y += floor96(compass_dy(a, step));
    snap(out_x, out_y);
  }
  if (map == nullptr) return;
  RingSearchState state;
  state.map = map;
  // The visited cells are moved out of the order for the search and moved back at the end, so they
  // last from call to call. An early return between the two would lose them.
  state.visited = std::move(order.payload);
  for (int pass = 0; pass < 2; ++pass) {
    if (ring_search(out_x, out_y, mw, mh, state)) {
      out_x = state.out_x;
      out_y = state.out_y;
      break;
    }
    // Clearing the marks is worth a second pass if there were any. If that fails too, the point
    // found above stands.
    if (!state.visited.any()) break;
    state.visited.reset(static_cast<std::uint32_t>(mw), static_cast<std::uint32_t>(mh));
  }
  order.payload = std::move(state.visited);
}

}  // namespace vyr::core
