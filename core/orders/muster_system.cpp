/*
 * Gathers men of a gang at one point, then sends them out in crews on the orders planned for them.
 * A gather picks the point, gives each accepted person a walk order and stores a record. The tick
 * follows the walks, puts arrivals under one crew head and, once nobody is walking or time runs
 * out, prunes the plan. Pruning drops orders that lack men, pushes the others to their carriers
 * and attaches followers who share the leader's order. The muster state on a person marks the
 * stage: 2 walking, 3 arrived, 1 plan carried out, 0 released.
 */
#include "core/orders/muster_system.h"

#include "core/world/entity_remap.h"

#include <algorithm>
#include <cstdlib>

#include "core/law/crime_type.h"
#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/rng.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

bool alive_free(const Entity& e) { return e.category == kCategoryPerson && e.alive != 0 && !in_custody(e); }
bool contains(const std::vector<std::uint32_t>& list, std::uint32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// Order slots are found by entity index, which is the id less one, so id 0 has to be ruled out
// before the call.
bool has_current(OrderSystem& orders, std::uint32_t id) {
  const OrderSlot* slot = orders.slot_of(id - 1);
  return slot != nullptr && slot->current.has_value();
}

// Rings 1 to `radius` around (x, y), each in rows dy -r..r and within a row
// dx -r..r: the first cell the test accepts.
template <class Test>
bool ring_cell(std::int32_t x, std::int32_t y, std::int32_t radius, Test&& test, std::int32_t& out_x,
               std::int32_t& out_y) {
  for (std::int32_t r = 1; r <= radius; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        // Skips the inside of the square, which smaller rings have already tested. With r = 2, the
        // offset dx 1, dy -1 is passed over because its larger distance is 1.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (test(x + dx, y + dy)) {
          out_x = x + dx;
          out_y = y + dy;
          return true;
        }
      }
    }
  }
  // On failure the outputs keep the caller's values; gather relies on this to fall back to the
  // starting cell.
  return false;
}

// Role and subtype change together because arrive treats subtype 28 with role 31 as a boss. With
// the crew leader cleared, the person answers to nobody.
void make_lieutenant(EntityStore& entities, Entity& e) {
  entities.set_subtype(e, 28);
  e.role = 28;
  e.crew_leader_id = 0;
}

}  // namespace

// Id 0 is refused so that an empty entry of 0 in the table cannot match a missing person.
bool MusterSystem::is_boss(std::int32_t gang, std::uint32_t id) const {
  return gang >= 0 && gang < 4 && id != 0 && boss_ids[gang] == id;
}

// Serials restart at 1 because gather returns 0 for failure. The boss ids and the pointers stored
// by the tick are left as they are.
void MusterSystem::reset() {
  musters.clear();
  next_serial = 1;
  promotions = 0;
  demotions = 0;
  relinks = 0;
  dispatched = 0;
}

// The crew head, both lists of men and the planned rows are compared with one another by id, so
// they must all be renumbered in the same pass.
void MusterSystem::remap_ids(const EntityRemap& r) {
  for (MusterRecord& m : musters) {
    r.id(m.crew_head);
    r.ids(m.walking);
    r.ids(m.arrived);
    for (PlannedRow& row : m.rows) r.id(row.row);
  }
}

// Returns the serial of the new muster, or 0 when no starting person is found or nobody can be
// enlisted. A failed call still uses up a serial.
std::int32_t MusterSystem::gather(std::int32_t gang, std::uint32_t crew_head, const std::vector<std::uint32_t>& men,
                                  std::vector<PlannedRow> rows, EntityStore& entities, OrderSystem& orders,
                                  MovementSystem& movement, IRng* rng) {
  MusterRecord m;
  m.serial = next_serial++;
  m.gang = gang;
  const Entity* start = crew_head != 0 ? entities.find(crew_head) : nullptr;
  if (start == nullptr && !men.empty() && men.front() != 0) start = entities.find(men.front());
  if (start == nullptr) return 0;
  std::int32_t px = start->x;
  std::int32_t py = start->y;
  if (!movement.walkable_off_road(px, py)) {
    std::int32_t ox = px, oy = py;
    auto off_road = [&](int x, int y) { return movement.walkable_off_road(x, y); };
    auto walkable = [&](int x, int y) { return movement.cell_walkable(x, y); };
    // The second search, for any walkable cell, runs only when no off-road cell lies within four
    // rings and the starting cell cannot be walked on either. If it fails too, the point stays at
    // the start.
    if (!ring_cell(px, py, 4, off_road, ox, oy) && !movement.cell_walkable(px, py)) {
      ring_cell(px, py, 4, walkable, ox, oy);
    }
    px = ox;
    py = oy;
  }
  m.point_x = static_cast<std::uint16_t>(std::max(px, 0));
  m.point_y = static_cast<std::uint16_t>(std::max(py, 0));
  m.rows = std::move(rows);
  for (const PlannedRow& r : m.rows) m.most_men = std::max(m.most_men, r.order.men);
  // A crew head who is listed again among the men is refused the second time by the duplicate test
  // in enlist.
  if (crew_head != 0) enlist(m, crew_head, entities, orders, movement, rng);
  for (std::uint32_t id : men) enlist(m, id, entities, orders, movement, rng);
  if (m.walking.empty()) return 0;
  // A head who was refused must not lead; with 0 here, the first person to arrive takes over in
  // arrive.
  m.crew_head = contains(m.walking, crew_head) ? crew_head : 0;
  const std::int32_t serial = m.serial;
  musters.push_back(std::move(m));
  return serial;
}

// All the tests come before the first change, so a person who is refused keeps his orders and
// state.
void MusterSystem::enlist(MusterRecord& m, std::uint32_t id, EntityStore& entities, OrderSystem& orders,
                          MovementSystem& movement, IRng* rng) {
  Entity* e = id != 0 ? entities.find(id) : nullptr;
  if (e == nullptr || e->category != kCategoryPerson || e->alive == 0 || in_custody(*e) || e->in_vehicle != 0) return;
  if (e->subtype == 26 || e->subtype == 27 || e->subtype == 30 || is_boss(e->gang, id)) return;
  if (e->subtype != 28 && e->subtype != 29 && e->subtype != 31 && e->entity_class != 255) return;
  if (contains(m.walking, id)) return;
  entities.set_muster_state(*e, 2);
  m.walking.push_back(id);
  orders.clear_orders(id - 1);
  Order go;
  go.kind = order_kind::kGoTo;
  go.flags = kOrderInterruption | kOrderNoRetaliation;
  // A draw modulo 3, less 1, gives an offset of -1 to 1: with point 40 and a remainder of 2 the
  // target is 41. Without a generator the 1 cancels out and the point itself is used. Each of
  // these cells is less than two away from the point, which the tick accepts as arrival.
  const std::int32_t dx = rng != nullptr ? static_cast<std::int32_t>(rng->next() % 3) : 1;
  const std::int32_t dy = rng != nullptr ? static_cast<std::int32_t>(rng->next() % 3) : 1;
  const std::int32_t tx = m.point_x + dx - 1;
  const std::int32_t ty = m.point_y + dy - 1;
  // The sign test must precede the narrowing to 16 bits, where -1 would become 65535.
  const bool use = tx >= 0 && ty >= 0 && movement.walkable_off_road(tx, ty);
  go.target_x = static_cast<std::uint16_t>(use ? tx : m.point_x);
  go.target_y = static_cast<std::uint16_t>(use ? ty : m.point_y);
  orders.push_order(id - 1, go);
}

void MusterSystem::tick(EntityStore& entities, OrderSystem& orders, MovementSystem& movement,
                        std::vector<GangRecord>& gang_records, const CellMap* city_map, std::uint32_t week_length,
                        std::int32_t multiplier) {
  // Stored for prune, which looks up the gang through this pointer to mark refused kinds and to
  // tell computer gangs apart.
  gangs = &gang_records;
  map = city_map;
  // The store's far bytes say who is on a crew's order: the other records
  // stay unread.
  for (std::size_t i = entities.next_mustered(0); i < entities.size(); i = entities.next_mustered(i + 1)) {
    Entity& e = entities.entities[i];
    if (e.alive == 0 || in_custody(e) || !has_current(orders, entity_id(i))) entities.set_muster_state(e, 0);
  }
  const std::int32_t limit = std::max<std::int32_t>(60, static_cast<std::int32_t>(week_length / 4));
  for (MusterRecord& m : musters) {
    if (m.finished != 0) continue;
    const std::int32_t old = m.age;
    m.age += 2 * multiplier;
    // Works on a muster only when its age plus twice its serial crosses a multiple of 32, which
    // spreads musters over different ticks. At multiplier 1, serial 1 is handled at ages 30 and
    // 62, serial 2 at 28 and 60. The time limit is therefore noticed only on such a tick.
    if ((m.age + 2 * m.serial) / 32 == (old + 2 * m.serial) / 32) continue;
    std::vector<std::uint32_t> still;
    const std::vector<std::uint32_t> walking = m.walking;
    for (std::uint32_t id : walking) {
      Entity* e = id != 0 ? entities.find(id) : nullptr;
      if (e == nullptr) continue;
      if (e->alive == 0 || in_custody(*e)) {
        // When the head is lost, the first arrived person still alive and free inherits the crew
        // and the others are linked to him. If there is none, the head stays 0 until someone
        // arrives.
        if (id == m.crew_head) {
          m.crew_head = 0;
          for (std::uint32_t a : m.arrived) {
            Entity* n = entities.find(a);
            if (n == nullptr || n->alive == 0 || in_custody(*n)) continue;
            if (n->subtype != 28 && n->subtype != 31) {
              make_lieutenant(entities, *n);
              ++promotions;
            }
            m.crew_head = a;
            for (std::uint32_t other : m.arrived) {
              if (other == a) continue;
              if (Entity* o = entities.find(other)) {
                o->crew_leader_id = a;
                ++relinks;
              }
            }
            break;
          }
        }
        continue;
      }
      const std::int32_t d = std::max(std::abs(static_cast<std::int32_t>(e->x) - m.point_x),
                                      std::abs(static_cast<std::int32_t>(e->y) - m.point_y));
      // Someone whose walk order has ended short of the point also counts as arrived once the age
      // passes 32, so a failed walk does not hold up the crew until the limit.
      if (d < 2 || (!has_current(orders, id) && m.age > 32)) {
        arrive(m, id, entities, orders, movement);
      } else {
        still.push_back(id);
      }
    }
    m.walking = still;
    if (m.walking.empty() || m.age > limit) {
      if (m.crew_head != 0 || !m.arrived.empty() || !m.walking.empty()) {
        prune(m, entities, orders);
      } else {
        m.finished = 1;
      }
      // This must follow prune, which still counts the people on the way as manpower.
      for (std::uint32_t id : m.walking) {
        if (Entity* e = entities.find(id)) entities.set_muster_state(*e, 0);
      }
      m.walking.clear();
    }
  }
  // Finished records go only after the loop, since erasing inside it would invalidate the
  // reference and the iteration.
  std::erase_if(musters, [](const MusterRecord& m) { return m.finished != 0; });
}

void MusterSystem::arrive(MusterRecord& m, std::uint32_t id, EntityStore& entities, OrderSystem& orders,
                          MovementSystem& movement) {
  Entity* e = id != 0 ? entities.find(id) : nullptr;
  if (e == nullptr || e->subtype == 30 || is_boss(e->gang, id)) return;
  const bool counts_as_boss = e->subtype == 31 || (e->subtype == 28 && e->role == 31);
  entities.set_muster_state(*e, 3);
  orders.clear_orders(id - 1);
  // A person who ends up on a road is moved to the nearest off-road cell within two rings; if
  // there is none, he stays where he stands.
  if (!movement.walkable_off_road(e->x, e->y)) {
    std::int32_t ox = 0, oy = 0;
    if (ring_cell(e->x, e->y, 2, [&](int x, int y) { return movement.walkable_off_road(x, y); }, ox, oy)) {
      entities.set_place(*e, static_cast<std::uint16_t>(ox), static_cast<std::uint16_t>(oy), 48, 48);
    }
  }
  if (m.crew_head != 0) {
    const Entity* h = entities.find(m.crew_head);
    if (h == nullptr || h->alive == 0 || in_custody(*h)) m.crew_head = 0;
  }
  if (m.crew_head != 0 && m.crew_head != id) {
    Entity& head = *entities.find(m.crew_head);
    // A boss-like arrival takes the crew from the present head: those already arrived are linked
    // to him and the old head drops to subtype 29.
    if (counts_as_boss) {
      for (std::uint32_t a : m.arrived) {
        if (Entity* o = entities.find(a)) {
          o->crew_leader_id = id;
          ++relinks;
        }
      }
      entities.set_subtype(head, 29);
      head.role = 29;
      head.crew_leader_id = id;
      ++demotions;
      m.crew_head = id;
    } else if (e->subtype == 28) {
      entities.set_subtype(*e, 29);
      e->role = 29;
      e->crew_leader_id = m.crew_head;
      ++demotions;
      // A demoted lieutenant may have people of his own anywhere in the store, not just in this
      // muster, so the whole store is searched and they pass to the crew head.
      for (Entity& o : entities.entities) {
        if (&o != e && o.crew_leader_id == id) {
          o.crew_leader_id = m.crew_head;
          ++relinks;
        }
      }
    } else {
      e->crew_leader_id = m.crew_head;
    }
    m.arrived.push_back(id);
    return;
  }
  if (m.crew_head == id) {
    m.arrived.push_back(id);
    return;
  }
  if (e->subtype != 28 && e->subtype != 31) {
    make_lieutenant(entities, *e);
    ++promotions;
  }
  m.crew_head = id;
  m.arrived.push_back(id);
}

void MusterSystem::prune(MusterRecord& m, EntityStore& entities, OrderSystem& orders) {
  std::int32_t manpower = static_cast<std::int32_t>(m.arrived.size());
  for (std::uint32_t id : m.walking) {
    const Entity* e = id != 0 ? entities.find(id) : nullptr;
    if (e != nullptr && alive_free(*e)) ++manpower;
  }
  const bool gang_known = gangs != nullptr && m.gang >= 0 && static_cast<std::size_t>(m.gang) < gangs->size();
  std::vector<PlannedRow> kept;
  // A row with men opens a group and the rows with 0 men after it belong to that group, sharing
  // its fate. Starting as dropped discards such rows when no group precedes them.
  bool dropped = true;
  for (PlannedRow& row : m.rows) {
    const std::int32_t men = row.order.men;
    if (men > 0) {
      std::int32_t required = men;
      if (crime_types != nullptr && row.order.kind < crime_types->size() &&
          (*crime_types)[row.order.kind].values[1] >= 1) {
        // The crime type's own minimum replaces the planned number. With 3 people, a row planned
        // for 5 and a minimum of 2, the row is kept and cut to 3 men; with a minimum of 4 it is
        // cancelled.
        required = (*crime_types)[row.order.kind].values[1];
      }
      if (manpower < required) {
        // The mask holds one bit per order kind, so kinds from 32 up are not recorded; shifting
        // that far would be undefined.
        if (gang_known && row.order.kind < 32) (*gangs)[static_cast<std::size_t>(m.gang)].refused_kinds |= 1u << row.order.kind;
        if (week_tally != nullptr) ++week_tally->crew_drops;
        sim_log("muster prune: gang %d '%s' manpower %d > capacity %d (order cancelled, failure mask set)", m.gang,
                order_kind_name(row.order.kind), required, manpower);
        dropped = true;
        continue;
      }
      if (manpower < men) row.order.men = static_cast<std::uint8_t>(manpower);
      dropped = false;
      kept.push_back(row);
    } else if (!dropped) {
      kept.push_back(row);
    }
  }
  const bool computer = gang_known && (*gangs)[static_cast<std::size_t>(m.gang)].human == 0;

  struct Leader {
    std::uint32_t id = 0;
    std::int32_t men = 0;
    std::vector<std::uint32_t> named;
  };
  std::vector<Leader> leaders;
  std::vector<std::uint32_t> all_named;
  Leader* current = nullptr;
  for (const PlannedRow& row : kept) {
    if (row.order.men > 0) {
      // Cleared before the carrier is tested, so that the named rows of an unusable carrier are
      // not credited to the previous leader. It is also set again after each insertion, because a
      // growing vector moves its elements.
      current = nullptr;
      std::uint32_t carrier = contains(m.arrived, row.row) ? row.row : (m.crew_head != 0 ? m.crew_head : row.row);
      Entity* c = carrier != 0 ? entities.find(carrier) : nullptr;
      if (c == nullptr || c->alive == 0 || in_custody(*c) || c->in_vehicle != 0) continue;
      Order copy = row.order;
      copy.flags |= kOrderResumable;
      orders.push_order(carrier - 1, copy);
      ++dispatched;
      if (computer && carrier != m.crew_head && c->subtype == 29) make_lieutenant(entities, *c);
      auto it = std::find_if(leaders.begin(), leaders.end(), [&](const Leader& l) { return l.id == carrier; });
      if (it == leaders.end()) {
        leaders.push_back(Leader{carrier, row.order.men, {}});
        it = leaders.end() - 1;
      } else {
        // One carrier may hold several orders, and his crew is sized for the largest: orders for 3
        // and 5 men give 5.
        it->men = std::max<std::int32_t>(it->men, row.order.men);
      }
      current = &*it;
    } else if (current != nullptr && row.row != 0 && row.row != current->id && !contains(current->named, row.row)) {
      current->named.push_back(row.row);
      if (!contains(all_named, row.row)) all_named.push_back(row.row);
    }
  }
  auto is_leader = [&](std::uint32_t id) {
    return std::any_of(leaders.begin(), leaders.end(), [&](const Leader& l) { return l.id == id; });
  };
  std::vector<std::uint32_t> taken;
  for (const Leader& l : leaders) {
    if (l.men < 2) continue;
    std::vector<std::uint32_t> chosen;
    // The leader is one of the men himself, so an order for 5 leaves room for 4 followers.
    const std::size_t cap = static_cast<std::size_t>(l.men - 1);
    auto free_man = [&](std::uint32_t id) {
      const Entity* e = id != 0 ? entities.find(id) : nullptr;
      return e != nullptr && id != l.id && e->category == kCategoryPerson && e->alive != 0 && !in_custody(*e) &&
             e->in_vehicle == 0 && e->subtype != 31 && e->leader_id == 0 && e->followers.empty() &&
             !contains(taken, id);
    };
    if (l.named.empty()) {
      // With nobody named, the crew fills up in order of arrival from idle people who neither lead
      // nor are named for another crew.
      for (std::uint32_t id : m.arrived) {
        if (chosen.size() >= cap) break;
        if (contains(all_named, id) || is_leader(id) || !free_man(id) || has_current(orders, id)) continue;
        chosen.push_back(id);
      }
    } else {
      for (std::uint32_t id : l.named) {
        if (chosen.size() >= cap) break;
        if (!contains(m.arrived, id) || !free_man(id)) continue;
        chosen.push_back(id);
      }
    }
    // Remembered across leaders so that nobody is chosen for two crews.
    taken.insert(taken.end(), chosen.begin(), chosen.end());
    if (!chosen.empty()) orders.attach_followers(l.id - 1, chosen, entities);
  }
  for (std::uint32_t id : m.arrived) {
    if (Entity* e = entities.find(id)) entities.set_muster_state(*e, 1);
  }
  m.finished = 1;
}

// Ids that fail the tests are skipped without notice, and the order is shared with the team even
// if none was added. The leader's order should already be pushed, as prune does.
void OrderSystem::attach_followers(std::uint64_t leader, const std::vector<std::uint32_t>& ids, EntityStore& store) {
  if (leader >= store.size()) return;
  OrderSlot* own = slot_of(leader);
  if (own == nullptr) return;
  const std::uint32_t leader_id = entity_id(leader);
  for (std::uint32_t id : ids) {
    Entity* e = id != 0 ? store.find(id) : nullptr;
    // Since joining sets the leader id, a repeated id in the list is turned away here the second
    // time.
    if (e == nullptr || id == leader_id || e->category != kCategoryPerson || e->alive == 0 || in_custody(*e) ||
        e->in_vehicle != 0 || e->leader_id != 0 || !e->followers.empty() || slot_of(id - 1) == nullptr) {
      continue;
    }
    Entity& head = store.entities[leader];
    if (!contains(head.followers, id)) store.add_follower(head, id);
    store.set_leader_id(*e, leader_id);
    e->crew_leader_id = leader_id;
  }
  Entity& head = store.entities[leader];
  head.followers_gathered = 0;
  own->shared_serial = own->serial;
  share_order_with_team(leader, store);
}

}  // namespace vyr::core
