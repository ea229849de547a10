// Giving orders to persons and taking them away: the slots, the queue
// operations, followers, and the walks toward a person or a cell.

#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

// Keeps one slot per person, with a current order and a queue behind it, and changes both so that
// an interrupting order takes the front while the displaced one waits at the head of the queue.
// Each change of the current order raises the slot's serial, and team_wait compares that with
// shared_serial to hand a leader's new order to the followers once. Followers then alternate
// between the shared order and Stand while they walk after the leader. The walk helpers record
// progress in walking and the walk goal. Export cargo lives in the slot too, so
// return_export_cargo has to run before reset_progress wipes it.
constexpr const char* kKindNames[44] = {
    "Go to",          "Guard location",   "Run business",      "Shoot target",    "Stand",
    "Adjust protection", "Buy premises",  "Collect protection", "Deliver money",  "Set up business",
    nullptr,          nullptr,            "Explore",           "Work at business", "Patrol",
    "Recruit",        "Return to base",   "Bribe person",      "Extort business", "Intimidate person",
    "Kidnap",         "Raid business",    "Meeting",           "Ambush",          "Assault person",
    "Bomb business",  "Kill person",      "Smash up business", "Torch business",  "Tail person",
    "Guard position", "Export goods",     "Arrest escort",     nullptr,           nullptr,
    nullptr,          "Audit",            "Evade tax",         "Employ police",   "Go straight",
    "Run for office", "Bribe official",   "Withdraw campaign", "Resume crime"};

// Counts a diagonal step as one cell: from (3,4) to (5,5) the distance is max(2,1) = 2. A distance
// of 1 or less therefore covers the cell itself and its eight neighbours.
int cell_distance(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }


}  // namespace

// The result is never null: kinds outside 0..43 and the null gaps in the table, such as 10 and 33,
// both give "Unknown". The limit 44 has to stay equal to the table's size.
const char* order_kind_name(int kind) {
  if (kind < 0 || kind >= 44 || kKindNames[kind] == nullptr) return "Unknown";
  return kKindNames[kind];
}

// Clears what has been done towards the current order but leaves the order, the queue, the serial
// and stood_by alone. It wipes export_cargo, so cases that should go back to the depot must be
// returned first.
void OrderSlot::reset_progress() {
  walking = 0;
  // 0xFFFF means no goal. The approach functions test the x value for it before they measure any
  // distance to the goal.
  walk_goal_x = 0xFFFF;
  walk_goal_y = 0xFFFF;
  holster_pending = 0;
  escort_stage = 0;
  wait_counter = 0;
  step_counter = 0;
  std::fill(std::begin(export_cargo), std::end(export_cargo), std::uint8_t{0});
  // The racket orders use this same field as their stage within a phase, so zeroing it also
  // restarts that stage.
  route_failed = 0;
}

OrderSystem::OrderSystem() : rng(kOwnSeed) {}

// Rebuilds the slots for a store. With keep_orders, a person gets the old slot found under the
// same entity index, so the new store must keep its indices. Without it, captives, events,
// bookings and the other per-run lists are emptied as well.
void OrderSystem::rebind(const EntityStore& store, bool keep_orders) {
  std::vector<OrderSlot> old;
  std::vector<std::int32_t> old_index;
  if (keep_orders) {
    old.swap(slots);
    old_index.swap(slot_index);
  } else {
    captives.clear();
    tick_events.clear();
    retaliation_pairs.clear();
    gang_acts.clear();
    deaths.clear();
    rollover_bookings.clear();
    bursts.clear();
    sim_events.clear();
    flee_requests.clear();
    combat_step_mirror = 0;
  }
  slots.clear();
  // One entry per entity, with -1 for those that are not persons; a person's entry is the position
  // of the slot in the slots vector.
  slot_index.assign(store.entities.size(), -1);
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& e = store.entities[i];
    if (e.category != kCategoryPerson) continue;
    slot_index[i] = static_cast<std::int32_t>(slots.size());
    if (keep_orders && i < old_index.size() && old_index[i] >= 0 &&
        static_cast<std::size_t>(old_index[i]) < old.size()) {
      OrderSlot slot = std::move(old[static_cast<std::size_t>(old_index[i])]);
      // The kept order goes on, but its walk is marked as not running, so the next walking step
      // issues it again.
      slot.walking = 0;
      slots.push_back(std::move(slot));
    } else {
      OrderSlot slot;
      slot.entity = static_cast<std::uint32_t>(i);
      slot.home_x = e.x;
      slot.home_y = e.y;
      slots.push_back(std::move(slot));
    }
  }
  announced.resize(slots.size());
  for (std::size_t s = 0; s < slots.size(); ++s) {
    // Both marks are set level with the serial. For shared_serial this means that team_wait does
    // not see a kept order as new and hand it to the team again.
    announced[s] = slots[s].serial;
    slots[s].shared_serial = slots[s].serial;
  }
  forget_idle_slots();
}

// Builds a one-mark area from the order's target cell when the order has no area of its own. Some
// kinds use a grid of blocks and others a grid of cells, so the kind decides both the grid's size
// and whether the target is divided by kBlockCells.
void OrderSystem::ensure_target_area(Order& order) const {
  if (!order.payload.empty() || order.target_x == 0xFFFF || env.map == nullptr) return;
  const CellMap& map = *env.map;
  switch (order.kind) {
    case order_kind::kAdjustProtection:
    case order_kind::kCollectProtection:
    case order_kind::kExplore:
    case order_kind::kPatrol:
    case order_kind::kAmbush:
    case order_kind::kEmployPolice:
      order.payload.reset(map.blocks_w, map.blocks_h);
      order.payload.set(order.target_x / kBlockCells, order.target_y / kBlockCells);
      return;
    case order_kind::kRecruit:
    case order_kind::kIntimidate:
      // Naming a person as the target makes an area pointless, so these two kinds get one only
      // when both the tag and the entity are zero.
      if (order.target_tag != 0 || order.target_entity != 0) return;
      [[fallthrough]];
    case order_kind::kExtortBusiness:
      order.payload.reset(map.width_cells(), map.height_cells());
      order.payload.set(order.target_x, order.target_y);
      return;
    default:
      return;
  }
}

// An order given to an idle person becomes current at once and raises the serial. Otherwise it
// goes to the back of the queue and the serial stays, because the current order has not changed.
void OrderSystem::push_order(std::uint64_t index, const Order& order) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  Order copy = order;
  if ((copy.kind == order_kind::kBombBusiness || copy.kind == order_kind::kSmashUp ||
       copy.kind == order_kind::kTorchBusiness) &&
      copy.target_x != 0xFFFF && copy.target_x % 5 == 2 && copy.target_y % 5 == 2) {
    copy.flags |= kOrderBlockCentre;
  }
  ensure_target_area(copy);
  if (slot->current) {
    const bool interruption = (copy.flags & kOrderInterruption) != 0;
    // Read before the move below, since copy must not be relied on once it has been moved into the
    // queue.
    const std::uint8_t kind = copy.kind;
    slot->queue.push_back(std::move(copy));
    if (!interruption) post_notice(9, static_cast<std::int32_t>(index + 1), kind);
  } else {
    slot->current = std::move(copy);
    ++slot->serial;
  }
}

// Raises the serial even when the queue was empty and the person becomes idle. Progress is not
// reset here; callers that need a fresh start call reset_progress themselves.
void OrderSystem::advance_order(OrderSlot& slot) {
  if (!slot.queue.empty()) {
    slot.current = std::move(slot.queue.front());
    slot.queue.pop_front();
  } else {
    slot.current.reset();
  }
  ++slot.serial;
}

void OrderSystem::clear_orders(std::uint64_t index) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  // Must come first: it finds the export order through current or the queue, and both are emptied
  // next.
  return_export_cargo(*slot);
  slot->current.reset();
  slot->queue.clear();
  ++slot->serial;
  slot->reset_progress();
  slot->stood_by = 0;
  // A person stripped of orders also leaves the team, whether as follower or as leader.
  if (bound != nullptr && env.entities != nullptr) unlink_followers(index, *env.entities);
}

// Drops the current order and starts the next one. It refuses with false for a person who is dead,
// held or in custody, for one without an order, and for Return to base, which cannot be skipped
// this way.
bool OrderSystem::skip_current_order(std::uint64_t index) {
  if (bound == nullptr || env.entities == nullptr || index >= env.entities->size()) return false;
  const Entity& e = env.entities->entities[index];
  if (e.category != kCategoryPerson || e.alive == 0 || is_held(e) || in_custody(e)) return false;
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr || !slot->current || slot->current->kind == order_kind::kReturnToBase) return false;
  return_export_cargo(*slot);
  advance_order(*slot);
  slot->reset_progress();
  return true;
}

// Moves a resumable order from current to the head of the queue, usually wound back to phase 0 so
// that it starts over. An order without the flag stays in current, where replace_orders then
// overwrites it.
void OrderSystem::requeue_resumable(OrderSlot& slot) {
  if (!slot.current || (slot.current->flags & kOrderResumable) == 0) return;
  Order copy = *slot.current;
  switch (copy.kind) {
    case order_kind::kGuardLocation:
      copy.flags |= kOrderAtSite;
      copy.set_phase(0);
      break;
    case 10:
    case 11:
    case order_kind::kMeeting:
      break;
    case order_kind::kKidnap:
      // From phase 6 on, a kidnapping keeps its phase and resumes where it stopped; earlier phases
      // start again.
      if (copy.phase() < 6) copy.set_phase(0);
      break;
    case order_kind::kBombBusiness:
      // The phase from which progress is kept depends on the block-centre flag. An order in phase
      // 3 goes back to 0 with the flag, since 3 < 4, but stays at 3 without it, since 3 is not
      // below 2.
      if (copy.phase() < ((copy.flags & kOrderBlockCentre) != 0 ? 4 : 2)) copy.set_phase(0);
      break;
    default:
      copy.set_phase(0);
  }
  slot.queue.push_front(std::move(copy));
  slot.current.reset();
  ++slot.serial;
}

// The new order takes over at once while the rest of the queue stays. Cargo is returned before
// requeue_resumable, while the export order still shows its progress in its flags.
void OrderSystem::replace_orders(std::uint64_t index, const Order& order) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  return_export_cargo(*slot);
  requeue_resumable(*slot);
  slot->current = order;
  ++slot->serial;
  slot->reset_progress();
}

// Unlike advance_order, this leaves the person without a current order even when others are
// queued.
void OrderSystem::reset_progress(std::uint64_t index) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  slot->current.reset();
  ++slot->serial;
  slot->reset_progress();
}

// Forgets the walk in the slot only. The order stays, and the movement system is not told to stop.
void OrderSystem::clear_slot_target(std::uint64_t index) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  slot->walking = 0;
  slot->walk_goal_x = 0xFFFF;
  slot->walk_goal_y = 0xFFFF;
}

// Ends the current order only if it is an interruption, letting the queued one come forward.
// Progress is reset in either case, so an ordinary order stays current but starts its walk afresh.
void OrderSystem::drop_interruption(OrderSlot& slot) {
  if (slot.current && (slot.current->flags & kOrderInterruption) != 0) {
    return_export_cargo(slot);
    advance_order(slot);
  }
  slot.reset_progress();
}

// Puts cases a person was carrying back into the gang's depot stock. It does nothing unless an
// export order is found, because the Collect protection order keeps its visit mask in the same
// export_cargo bytes and those must not be read as goods.
void OrderSystem::return_export_cargo(OrderSlot& slot) {
  if (!slot.has_cargo() || bound == nullptr || env.entities == nullptr || env.gangs == nullptr) return;
  const Order* exporting = nullptr;
  if (slot.current && slot.current->kind == order_kind::kExportGoods) {
    exporting = &*slot.current;
  } else {
    // An interruption such as Shoot target pushes the export order into the queue while the cases
    // stay in the slot, so the queue has to be searched as well.
    for (const Order& o : slot.queue) {
      if (o.kind == order_kind::kExportGoods) {
        exporting = &o;
        break;
      }
    }
  }
  if (exporting == nullptr || (exporting->flags & 0x7800) == 0) return;
  if (slot.entity >= env.entities->size()) return;
  const int g = env.entities->entities[slot.entity].gang;
  if (g < 0 || static_cast<std::size_t>(g) >= env.gangs->size()) return;
  GangRecord& gang = (*env.gangs)[static_cast<std::size_t>(g)];
  // One case is 100 units, the same size used for loading: 3 cases add 300 to the stock.
  for (int k = 0; k < 3; ++k) gang.depot_stocks[k] += 100 * slot.export_cargo[k];
  sim_log("export: g%d order dropped on the road - %u/%u/%u cases back to the depot", g, slot.export_cargo[0],
          slot.export_cargo[1], slot.export_cargo[2]);
  // Cleared after crediting, so a second call finds nothing left to add.
  std::fill(std::begin(slot.export_cargo), std::end(slot.export_cargo), std::uint8_t{0});
}

// Puts a Shoot target order in front of what the person was doing. Progress is not reset, so cargo
// on the road stays in the slot until the displaced order resumes.
void OrderSystem::order_shoot(std::uint64_t index, std::uint32_t target_tag, std::uint32_t target_id) {
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return;
  // An interruption that is itself interrupted is dropped, not resumed: a
  // stale Shoot target would otherwise come back against an old target.
  if (slot->current) {
    if ((slot->current->flags & kOrderInterruption) != 0) {
      slot->current.reset();
    } else {
      slot->queue.push_front(std::move(*slot->current));
    }
  }
  Order shoot;
  shoot.kind = order_kind::kShootTarget;
  shoot.flags = kOrderInterruption;
  shoot.target_tag = target_tag;
  shoot.target_entity = target_id;
  slot->current = std::move(shoot);
  ++slot->serial;
}

// Climbs the commander links from id and returns the last living person met with subtype 28 or 31,
// or 0 if there is none. If id reports to a 28 who reports to a 31, the 31 is returned; if that 31
// is dead, the climb stops and the 28 is the answer.
std::uint32_t command_chain_root(const EntityStore& store, std::uint32_t id) {
  std::uint32_t answer = 0;
  std::uint32_t at = id;
  // The limit of eight persons ends the climb even if the links form a loop that does not pass
  // through id.
  for (int seen = 0; seen < 8; ++seen) {
    const Entity* e = store.find(at);
    if (e == nullptr || e->category != kCategoryPerson || e->alive == 0) break;
    if (e->subtype == 28 || e->subtype == 31) answer = at;
    at = e->commander;
    if (at == 0 || at == id) break;
  }
  return answer;
}

std::vector<std::uint32_t> live_followers(const EntityStore& store, const Entity& person) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t id : person.followers) {
    const Entity* f = store.find(id);
    if (f != nullptr && f->category == kCategoryPerson && f->alive != 0 && f->in_vehicle == 0) out.push_back(id);
  }
  return out;
}

// Chooses which persons and sites of the captive's gang the holder's gang learns about, by how
// much the captive knows. Both lists are emptied first, so an early return means nothing is
// learned.
void OrderSystem::kidnap_pick(Captive& record, const EntityStore& store) {
  record.identities.clear();
  record.assets.clear();
  const Entity* kidnapper = store.find(record.holder);
  const Entity* victim = store.find(record.captive);
  if (kidnapper == nullptr || victim == nullptr) return;
  const int g = kidnapper->gang;
  const int v = victim->gang;
  // Gangs 0 to 3 are accepted, which keeps both the boss lookup and the one-bit-per-gang masks in
  // range.
  if (g < 0 || g > 3 || v < 0 || v > 3 || v == g) return;
  if (victim->subtype != 26 && victim->subtype != 27 && victim->subtype != 28 && victim->subtype != 31) return;
  if (env.boss_ids != nullptr && env.boss_ids[v] == record.captive) return;
  const std::uint32_t e = (victim->tag * 16777619u) ^ (kidnapper->tag * 0x9E3779B1u);
  const std::uint32_t w = (env.week != nullptr ? *env.week : 0u) + 617u;
  // A local generator seeded from both tags and the week gives the same picks for the same inputs
  // and leaves the system's own rng untouched. Equal halves would XOR to 0, so the seed is then 1.
  Msvc1998Rng pick(e == w ? 1u : (e ^ w));
  const int k = victim->knowledge;
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << g);
  std::vector<std::uint32_t> persons;
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& p = store.entities[i];
    if (p.category == kCategoryPerson && p.alive != 0 && p.gang == v && (p.known_by & bit) == 0) {
      persons.push_back(entity_id(i));
    }
  }
  if (k >= 8) {
    // Each full 8 points of knowledge gives one identity and each full 16 one site: 20 gives 20 /
    // 8 = 2 persons and 20 / 16 = 1 site, while 10 gives one person and no site.
    for (int n = 0; n < k / 8 && !persons.empty(); ++n) {
      const std::uint32_t at = pick.uniform(static_cast<std::uint32_t>(persons.size()));
      record.identities.push_back(persons[at]);
      // Picked entries are erased, so none is drawn twice. The persons are drawn before the sites
      // from the same generator, so swapping the two loops would change the results.
      persons.erase(persons.begin() + at);
    }
  }
  if (env.map == nullptr || k <= 15) return;
  std::vector<CaptiveAsset> sites;
  for (const Cell& c : env.map->cells) {
    if (c.kind < 1 || c.kind > 10 || c.has_anchor()) continue;
    const bool business = c.has_premises != 0 && c.premises.owner_gang == v;
    if (c.owner_gang != v && c.protector_gang != v && !business) continue;
    if ((c.known_mask & bit) != 0) continue;
    sites.push_back({c.x, c.y});
  }
  for (int n = 0; n < k / 16 && !sites.empty(); ++n) {
    const std::uint32_t at = pick.uniform(static_cast<std::uint32_t>(sites.size()));
    record.assets.push_back(sites[at]);
    sites.erase(sites.begin() + at);
  }
}

// Interrupts the person to guard the cell they stand on, with the displaced order next in the
// queue. Only the walking mark is cleared, so other progress survives the interruption.
bool OrderSystem::order_guard_here(std::uint64_t index) {
  if (bound == nullptr || env.entities == nullptr || index >= env.entities->size()) return false;
  const Entity& e = env.entities->entities[index];
  if (e.category != kCategoryPerson || e.alive == 0 || is_held(e) || in_custody(e)) return false;
  OrderSlot* slot = slot_of(index);
  if (slot == nullptr) return false;
  // Without this test, repeated calls would stack one guard order on top of another.
  if (slot->current && slot->current->kind == order_kind::kGuardPosition) return false;
  // Taken before the order is moved into the queue, because the notice below reports the kind that
  // was displaced.
  const std::uint8_t previous = slot->current ? slot->current->kind : 0;
  if (slot->current) slot->queue.push_front(std::move(*slot->current));
  Order guard;
  guard.kind = order_kind::kGuardPosition;
  guard.flags = kOrderInterruption;
  guard.target_x = e.x;
  guard.target_y = e.y;
  slot->current = std::move(guard);
  ++slot->serial;
  slot->walking = 0;
  if (e.subtype < 17 || e.subtype > 20) post_notice(9, static_cast<std::int32_t>(index + 1), previous);
  return true;
}

bool OrderSystem::mark_guard_flag(std::uint64_t index) {
  if (bound != this || env.entities == nullptr || index >= env.entities->size()) return false;
  const Entity& e = env.entities->entities[index];
  if (e.category != kCategoryPerson || e.alive == 0 || is_held(e) || in_custody(e)) return false;
  Order* o = current_order(index);
  if (o == nullptr || o->kind != order_kind::kGuardPosition) return false;
  o->flags |= kOrderAtSite;
  return true;
}

// ------------------------------------------------------------ followers

void OrderSystem::share_order_with_team(std::uint64_t leader, EntityStore& store) {
  OrderSlot* own = slot_of(leader);
  if (own == nullptr || !own->current || leader >= store.size()) return;
  Order copy = *own->current;
  copy.set_phase(0);
  copy.flags |= kOrderInterruption | kOrderNoRetaliation;
  const std::vector<std::uint32_t> ids = store.entities[leader].followers;
  for (std::uint32_t id : ids) {
    if (store.find(id) == nullptr) continue;
    OrderSlot* slot = slot_of(id - 1);
    if (slot == nullptr) continue;
    // An interruption already running is ended first, so it is not queued beneath the new one. The
    // order that comes forward, or an ordinary one already there, is pushed back to the queue's
    // head to resume later.
    if (slot->current && (slot->current->flags & kOrderInterruption) != 0) {
      return_export_cargo(*slot);
      advance_order(*slot);
    }
    slot->reset_progress();
    if (slot->current) slot->queue.push_front(std::move(*slot->current));
    slot->current = copy;
    ++slot->serial;
  }
}

// Cuts the person's team ties in both directions: from their own leader, and from those who follow
// them. Released followers lose a running interruption and go on with their own queue.
void OrderSystem::unlink_followers(std::uint64_t index, EntityStore& store) {
  if (index >= store.size()) return;
  Entity& e = store.entities[index];
  const std::uint32_t id = entity_id(index);
  if (e.leader_id != 0) {
    if (Entity* leader = store.find(e.leader_id)) {
      store.remove_follower(*leader, id);
    }
    store.set_leader_id(e, 0);
  }
  if (e.followers.empty()) return;
  const std::vector<std::uint32_t> list = store.take_followers(store.entities[index]);
  store.entities[index].followers_gathered = 0;
  for (std::uint32_t f : list) {
    Entity* follower = store.find(f);
    // A listed follower whose leader_id names someone else is no longer this person's, so their
    // link and orders are left alone.
    if (follower == nullptr || follower->leader_id != id) continue;
    store.set_leader_id(*follower, 0);
    OrderSlot* slot = slot_of(f - 1);
    if (slot != nullptr && slot->current && (slot->current->flags & kOrderInterruption) != 0) {
      return_export_cargo(*slot);
      advance_order(*slot);
      slot->reset_progress();
    }
  }
}

// Followers who are missing from the store, have no slot or have no current order do not hold the
// team up; any current order other than Stand does.
bool OrderSystem::team_gathered(const Entity& leader, const EntityStore& store) {
  for (std::uint32_t id : leader.followers) {
    if (store.find(id) == nullptr) continue;
    const OrderSlot* slot = slot_of(id - 1);
    if (slot != nullptr && slot->current && slot->current->kind != order_kind::kStand) return false;
  }
  return true;
}

// Returns true while the leader has to hold still for the team. It first prunes the follower list,
// then hands out a new order once, and finally checks whether the followers have gathered.
bool OrderSystem::team_wait(OrderSlot& slot, Entity& leader, Order& order, MovementSystem& movement,
                            EntityStore& store) {
  const std::uint32_t leader_id = entity_id(slot.entity);
  std::vector<std::uint32_t> kept;
  for (std::uint32_t id : leader.followers) {
    Entity* f = store.find(id);
    if (f == nullptr || f->leader_id != leader_id) continue;
    if (f->alive != 0 && !in_custody(*f)) {
      kept.push_back(id);
    } else {
      store.set_leader_id(*f, 0);
    }
  }
  store.set_followers(leader, std::move(kept));
  if (leader.followers.empty()) {
    leader.followers_gathered = 0;
    return false;
  }
  // The serials differ when the current order has changed since the last sharing. Storing the
  // serial here keeps the same order from being shared again on the next call.
  if (slot.serial != slot.shared_serial) {
    slot.shared_serial = slot.serial;
    if (order.men > 1) {
      leader.followers_gathered = 0;
      share_order_with_team(slot.entity, store);
    } else {
      const bool human = leader.gang >= 0 && env.gangs != nullptr &&
                         static_cast<std::size_t>(leader.gang) < env.gangs->size() &&
                         (*env.gangs)[static_cast<std::size_t>(leader.gang)].human != 0;
      // An ordinary order for one person in a human gang breaks up the team: the followers are
      // unlinked, stopped and sent back to their own orders.
      if ((order.flags & kOrderInterruption) == 0 && human) {
        const std::vector<std::uint32_t> list = store.take_followers(store.entities[slot.entity]);
        store.entities[slot.entity].followers_gathered = 0;
        for (std::uint32_t id : list) {
          Entity* f = store.find(id);
          if (f == nullptr || f->leader_id != leader_id) continue;
          store.set_leader_id(*f, 0);
          movement.cancel_walk(id - 1);
          if (OrderSlot* fs = slot_of(id - 1)) drop_interruption(*fs);
        }
        return false;
      }
    }
  }
  Entity& l = store.entities[slot.entity];
  if (l.followers_gathered != 0 || order.men <= 1) return false;
  if (team_gathered(l, store)) {
    l.followers_gathered = 1;
    return false;
  }
  // The leader stops too, since walking on would keep moving the cell the followers are heading
  // for.
  if (slot.walking != 0) movement.cancel_walk(slot.entity);
  slot.walking = 0;
  return true;
}

// Parks a follower on Stand with the own order next in the queue. An interruption is ended rather
// than queued, and stood_by makes follower_step leave the person in place until another kind of
// order arrives.
void OrderSystem::stand_by(OrderSlot& slot, MovementSystem* movement) {
  if (movement != nullptr) movement->cancel_walk(slot.entity);
  slot.walking = 0;
  if (slot.current && (slot.current->flags & kOrderInterruption) != 0) {
    return_export_cargo(slot);
    advance_order(slot);
  }
  slot.reset_progress();
  if (slot.current) slot.queue.push_front(std::move(*slot.current));
  Order stand;
  stand.kind = order_kind::kStand;
  stand.flags = kOrderInterruption | kOrderNoRetaliation;
  slot.current = std::move(stand);
  ++slot.serial;
  slot.stood_by = 1;
}

// Moves one follower for a tick. False leaves the follower to the current order, as when that is
// neither Stand nor the leader's kind; true means the step was dealt with here.
bool OrderSystem::follower_step(OrderSlot& slot, Entity& follower, MovementSystem& movement, EntityStore& store) {
  const std::uint32_t id = entity_id(slot.entity);
  Entity* leader = store.find(follower.leader_id);
  const bool leader_ok =
      leader != nullptr && (leader->alive != 0 || leader->burning != 0) && !in_custody(*leader);
  const bool in_list = leader != nullptr && std::find(leader->followers.begin(), leader->followers.end(), id) !=
                                                leader->followers.end();
  const bool following = slot.current && (slot.current->flags & kOrderInterruption) != 0;
  // Returns whether an interruption was running when the link was cut, so a follower on an
  // ordinary order is not treated as handled.
  auto unlink = [&]() {
    store.set_leader_id(follower, 0);
    if (following) {
      movement.cancel_walk(slot.entity);
      drop_interruption(slot);
    }
    return following;
  };
  auto leave = [&]() {
    if (leader != nullptr && in_list) {
      store.remove_follower(*leader, id);
    }
    return unlink();
  };
  if (!leader_ok) return leave();
  if (!in_list) return unlink();
  const OrderSlot* ls = slot_of(follower.leader_id - 1);
  if (ls == nullptr || !ls->current || !following) return leave();
  const std::uint8_t own = slot.current->kind;
  if (own != order_kind::kStand && own != ls->current->kind) return false;
  if (follower.in_vehicle != 0) return true;
  if (slot.stood_by != 0) {
    if (own == order_kind::kStand) return true;
    slot.stood_by = 0;
  }
  // The goal must also lie within one cell of the given place, because the leader may have moved
  // since the walk was set.
  const auto finished_near = [&](int gx, int gy) {
    return slot.walking != 0 && movement.walk_finished(slot.entity) && movement.walk_arrived(slot.entity) &&
           slot.walk_goal_x != 0xFFFF && cell_distance(slot.walk_goal_x, slot.walk_goal_y, gx, gy) <= 1;
  };
  // While the team gathers, followers walk up to the leader and then stand, which is what
  // team_gathered waits for.
  if (leader->followers_gathered == 0) {
    if (own == order_kind::kStand) return true;
    if (finished_near(leader->x, leader->y)) {
      stand_by(slot, &movement);
      return true;
    }
    if (!approach_cell(slot, follower, leader->x, leader->y, movement, 1)) return true;
    drop_interruption(slot);
    if (slot.current) slot.queue.push_front(std::move(*slot.current));
    Order stand;
    stand.kind = order_kind::kStand;
    stand.flags = kOrderInterruption | kOrderNoRetaliation;
    slot.current = std::move(stand);
    // stood_by stays 0 on this path, so once the leader marks the team as gathered this Stand no
    // longer holds the follower, who sets off after the leader.
    ++slot.serial;
    return true;
  }
  int gx = leader->x, gy = leader->y;
  // A leader in a vehicle is not chased; the follower walks to the target cell of the leader's
  // order instead, when it has one.
  if ((leader->alive == 0 || in_custody(*leader) || leader->in_vehicle != 0) && ls->current->has_target_cell()) {
    gx = ls->current->target_x;
    gy = ls->current->target_y;
  }
  if (finished_near(leader->x, leader->y)) {
    stand_by(slot, &movement);
    return true;
  }
  approach_cell(slot, follower, gx, gy, movement, 1);
  return true;
}

// ---------------------------------------------------------------- walks

bool OrderSystem::find_walkable_ring(const MovementSystem& movement, int x, int y, int& out_x, int& out_y,
                                     int* radius) const {
  // Tries the 8 cells at distance 1, then the 16 at distance 2, row by row. Around (10,10) the
  // first candidate is (9,9), then (10,9). On failure the outputs stay as they were.
  for (int r = 1; r <= 2; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (movement.cell_walkable(x + dx, y + dy)) {
          out_x = x + dx;
          out_y = y + dy;
          if (radius != nullptr) *radius = r;
          return true;
        }
      }
    }
  }
  return false;
}

bool walkable_cell_near(MovementSystem& movement, int from_x, int from_y, int x, int y, int& out_x, int& out_y) {
  if (movement.cell_walkable(x, y)) {
    out_x = x;
    out_y = y;
    return true;
  }
  bool any = false;
  int first_x = 0, first_y = 0;
  for (int r = 1; r <= 2; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r || !movement.cell_walkable(x + dx, y + dy)) continue;
        // A walkable cell connected to the start wins even if an unconnected one came earlier in
        // the scan. The first unconnected cell is kept only as a fallback, so true does not
        // promise a route.
        if (movement.connected(from_x, from_y, x + dx, y + dy)) {
          out_x = x + dx;
          out_y = y + dy;
          return true;
        }
        if (!any) {
          any = true;
          first_x = x + dx;
          first_y = y + dy;
        }
      }
    }
  }
  if (any) {
    out_x = first_x;
    out_y = first_y;
  }
  return any;
}

// Returns true once the person is close enough to the target, and otherwise keeps a walk going
// that follows the target as it moves.
bool OrderSystem::approach_target(OrderSlot& slot, Entity& person, const Entity& target, MovementSystem& movement,
                                  int reach, bool keep_walking) {
  const int tx = target.x, ty = target.y;
  const int f = cell_distance(person.x, person.y, tx, ty);
  int e = 0, gx = tx, gy = ty;
  if (!movement.cell_walkable(tx, ty)) {
    if (!find_walkable_ring(movement, tx, ty, gx, gy, &e)) e = -1;
  }
  // A target on a blocked cell can only be approached to its ring, so the ring's radius widens the
  // reach. With reach 1 and a ring at radius 2, a person 2 cells away has arrived.
  if (std::max(reach, e) >= f) {
    movement.cancel_walk(slot.entity);
    slot.walking = 0;
    mark_site_and_owner_known(person, tx, ty);
    return true;
  }
  // Measures how far the target has moved from the cell the walk was aimed at. Less than 2 keeps
  // the walk; 0x7FFF stands for no goal and forces a new one.
  const int h = slot.walk_goal_x == 0xFFFF ? 0x7FFF : cell_distance(tx, ty, slot.walk_goal_x, slot.walk_goal_y);
  if (keep_walking) {
    if (slot.walking != 0 && !movement.walk_finished(slot.entity) && h < 2) return false;
  } else {
    // A walk that ended without arriving is reported through arrived_short together with the
    // serial, which ties the failure to this particular order.
    if (slot.walking != 0 && h < 2 && movement.walk_finished(slot.entity) && !movement.walk_arrived(slot.entity)) {
      slot.walking = 0;
      slot.arrived_short_serial = slot.serial;
      slot.arrived_short = 1;
      return false;
    }
    if (slot.walking != 0 && !movement.walk_finished(slot.entity) && h < 2) return false;
  }
  if (e == -1) return false;
  begin_walk(slot, movement, gx, gy, tx, ty);
  return false;
}

// The cell walked to and the goal remembered may differ: for a blocked target the walk leads to
// the ring, while later checks compare against the target itself. If walk_to refuses, the slot is
// left unchanged.
bool OrderSystem::begin_walk(OrderSlot& slot, MovementSystem& movement, int to_x, int to_y, int goal_x, int goal_y) {
  movement.ensure_walker(slot.entity);
  if (!movement.walk_to(slot.entity, static_cast<std::uint16_t>(to_x), static_cast<std::uint16_t>(to_y))) return false;
  slot.walking = 1;
  slot.walk_goal_x = static_cast<std::uint16_t>(goal_x);
  slot.walk_goal_y = static_cast<std::uint16_t>(goal_y);
  return true;
}

bool OrderSystem::approach_cell(OrderSlot& slot, Entity& person, int x, int y, MovementSystem& movement, int reach) {
  int gx = x, gy = y;
  bool walkable = movement.cell_walkable(x, y);
  if (!walkable) {
    walkable = find_walkable_ring(movement, x, y, gx, gy, nullptr);
    if (walkable) reach = std::max(reach, cell_distance(gx, gy, x, y));
  }
  if (reach >= cell_distance(person.x, person.y, x, y)) {
    if (slot.walking != 0) movement.cancel_walk(slot.entity);
    slot.walking = 0;
    return true;
  }
  if (slot.walking != 0 && !movement.walk_finished(slot.entity) && slot.walk_goal_x != 0xFFFF &&
      cell_distance(slot.walk_goal_x, slot.walk_goal_y, x, y) <= 1) {
    return false;
  }
  // With no walkable cell within two steps no walk is started, and the answer stays false.
  if (walkable) begin_walk(slot, movement, gx, gy, x, y);
  return false;
}

// Moves a person off a cell that is neither walkable nor enterable, to the middle of a nearby
// walkable one. A cell is 96 sub-units wide, so 48 is its centre. ok turns false when no such cell
// is found.
void OrderSystem::place_on_walkable(Entity& person, std::uint64_t index, MovementSystem& movement, bool& ok) const {
  ok = true;
  if (movement.cell_walkable(person.x, person.y) || movement.site_enterable(person.x, person.y)) return;
  int x = 0, y = 0;
  if (!find_walkable_ring(movement, person.x, person.y, x, y, nullptr)) {
    ok = false;
    return;
  }
  movement.cancel_walk(index);
  person.x = static_cast<std::uint16_t>(x);
  person.y = static_cast<std::uint16_t>(y);
  person.sub_x = 48;
  person.sub_y = 48;
  if (movement.entities != nullptr) movement.entities->refresh_place(person);
}

// True means the walk is over, not that it succeeded: it is also returned when no cell can be
// reached or the walk fails to start. Callers that need to know check the position afterwards, as
// run_export_goods does.
bool OrderSystem::walk_step(OrderSlot& slot, Entity& person, int x, int y, MovementSystem& movement,
                            EntityStore& store, bool journey) {
  (void)store;
  const std::uint64_t index = slot.entity;
  if (cell_distance(person.x, person.y, x, y) <= 1) {
    movement.cancel_walk(index);
    slot.walking = 0;
    mark_site_and_owner_known(person, x, y);
    return true;
  }
  int gx = x, gy = y;
  if (!movement.cell_walkable(x, y) && !find_walkable_ring(movement, x, y, gx, gy, nullptr)) return true;
  if (slot.walking == 0) {
    // With a driving system, a journey is tried before walking. While the person is left to one,
    // the step returns false and walking stays 0, so the next call asks again.
    if (env.driving != nullptr) {
      if (env.driving->has_journey(index) && !env.driving->recall_journey(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy), *env.entities, movement)) return false;
      if (env.driving->request_journey(*env.entities, index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy), movement, journey)) return false;
    }
    bool ok = true;
    place_on_walkable(person, index, movement, ok);
    if (!ok) return true;
    movement.ensure_walker(index);
    // An enterable site is entered directly instead of stopping on its ring.
    if (!movement.cell_walkable(x, y) && movement.site_enterable(x, y)) {
      gx = x;
      gy = y;
    }
    return !begin_walk(slot, movement, gx, gy, gx, gy);
  }
  if (!movement.walk_finished(index)) return false;
  slot.walking = 0;
  if (movement.walk_arrived(index)) mark_site_and_owner_known(person, gx, gy);
  return true;
}

}  // namespace vyr::core
