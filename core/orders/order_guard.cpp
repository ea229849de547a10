// Guarding and exploring: a man holding a guard cell, the police post with
// its squad, and the scout who watches the businesses of an area.

#include <algorithm>
#include <cstdlib>

#include "core/movement/movement_system.h"
#include "core/movement/patrol_path.h"
#include "core/movement/pavement_system.h"
#include "core/movement/walk_step.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

// Loaded into the leader's wait counter when his post is found empty. The counter loses
// tick_multiplier on each call, so at a multiplier of 4 the wait lasts 3000 calls.
constexpr std::uint16_t kPostWait = 12000;
constexpr std::uint16_t kBusinessOpen = 0x100;
constexpr int kStealth = 0;

int chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }

// The subtraction is made in int and held at 0 before the cast back to 16 bits: a counter of 3
// with a multiplier of 5 gives 0, where unsigned arithmetic would wrap to 65534 and start a long
// wait.
void count_down(OrderSlot& slot, std::int32_t multiplier) {
  slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - multiplier));
}

// The leader's id goes into target_entity because squad_members finds the squad by it; a man
// standing by without it would drop out of his leader's squad.
Order stand_order(std::uint32_t leader_id) {
  Order stand;
  stand.kind = order_kind::kStand;
  stand.flags = kOrderInterruption;
  stand.target_entity = leader_id;
  stand.source = Order::kSystemSource;
  return stand;
}

// A business building: kind 2 or 4 with its business open.
bool open_business(const Cell* c) { return c != nullptr && (c->kind == 2 || c->kind == 4) && (c->flags & kBusinessOpen) != 0; }

// The legs of a fine path inside one cell: each step's end point and
// direction; a patrol flag marks a corner.
std::vector<PathLeg> legs_of(const std::vector<std::uint64_t>& steps) {
  std::vector<PathLeg> legs;
  for (const std::uint64_t s : steps) {
    PathLeg l;
    l.x = static_cast<std::uint8_t>(fine_byte(s, 0));
    l.y = static_cast<std::uint8_t>(fine_byte(s, 1));
    l.dx = fine_byte(s, 2);
    l.dy = fine_byte(s, 3);
    l.corner = static_cast<std::uint8_t>(fine_byte(s, 4));
    legs.push_back(l);
  }
  return legs;
}

// Either coordinate at 0xFFFF means that no door is linked, so both must be set before link_x and
// link_y are used as a destination.
bool has_door(const Cell& c) { return c.premises.link_x != 0xFFFF && c.premises.link_y != 0xFFFF; }

}  // namespace

// Returns true when the order is over, either because it is flagged as at its site or because the
// cell can't be reached. A man on his post gets false on each call, so the order stays with him
// and the site is marked as known again.
bool OrderSystem::run_guard_location(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                     IRng* rng) {
  const std::uint64_t index = slot.entity;
  if ((order.flags & kOrderAtSite) != 0) {
    if (slot.walking != 0) {
      movement.cancel_walk(index);
      if (rng != nullptr) movement.end_idle_step(person, index, *rng);
    }
    return true;
  }
  // Each axis falls back to the slot's home by itself when the order leaves it at 0xFFFF.
  const int gx = order.target_x != 0xFFFF ? order.target_x : slot.home_x;
  const int gy = order.target_y != 0xFFFF ? order.target_y : slot.home_y;
  int wx = gx, wy = gy;
  bool walk_cell = true;
  if (!movement.cell_walkable(gx, gy)) walk_cell = find_walkable_ring(movement, gx, gy, wx, wy, nullptr);
  // When the cell itself can't be walked on, the man is sent to the ring cell found near it, and
  // the reach grows to match. For a goal of (10,10) and a ring cell of (12,11) the allowance is 2;
  // with a fixed 1 he would arrive there and still count as short of his post.
  const int allowance = walk_cell ? std::max(1, chebyshev(gx, gy, wx, wy)) : 1;
  if (chebyshev(person.x, person.y, gx, gy) <= allowance) {
    slot.walking = 0;
    if (env.map != nullptr && person.gang >= 0 && person.gang <= 3 && gx >= 0 && gy >= 0) {
      const Cell* site = mark_site_known(*env.map, static_cast<std::uint32_t>(gx), static_cast<std::uint32_t>(gy),
                                         static_cast<std::uint32_t>(person.gang));
      mark_owner_known(site, person.gang);
    }
    return false;
  }
  // Reach was tested first, so a walk that has finished by this point ended too far from the post,
  // and the order is given up with an event.
  if (slot.walking != 0) {
    if (!movement.walk_finished(index)) return false;
    slot.walking = 0;
    note_event(index, order.kind, 0);
    return true;
  }
  if (!walk_cell || !begin_walk(slot, movement, wx, wy, wx, wy)) {
    note_event(index, order.kind, 0);
    return true;
  }
  return false;
}

// A squad is not stored anywhere: it is worked out from the slots on each call, as the men whose
// current order is to guard or to stand with this leader's id as target. Replacing a man's current
// order is therefore enough to take him out of the squad or put him in.
void OrderSystem::squad_members(std::uint64_t leader, const EntityStore& store, std::vector<std::uint64_t>& out) const {
  out.clear();
  const std::uint32_t leader_id = entity_id(leader);
  for (const OrderSlot& s : slots) {
    // The leader's own order also names him as target, so he is left out by index. The size test
    // must come before the entity is read further down.
    if (s.entity == leader || s.entity >= store.size() || !s.current) continue;
    const Order& o = *s.current;
    if ((o.kind != order_kind::kGuardPosition && o.kind != order_kind::kStand) || o.target_entity != leader_id) continue;
    const Entity& e = store.entities[s.entity];
    if (e.category != kCategoryPerson || e.alive == 0 || in_custody(e) || e.subtype < 17 || e.subtype > 20) {
      continue;
    }
    out.push_back(s.entity);
  }
}

// True for a leader without any members as well, since the loop then finds nobody to object; a
// lone guard is not held up waiting for a squad.
bool OrderSystem::squad_standing(std::uint64_t leader, const EntityStore& store) {
  std::vector<std::uint64_t> members;
  squad_members(leader, store, members);
  for (const std::uint64_t m : members) {
    const Order* o = current_order(m);
    if (o != nullptr && o->kind != order_kind::kStand) return false;
  }
  return true;
}

// Replaces the current order of each squad member. With walking set he gets a copy of the leader's
// order, whose target_entity is still the leader and whose phase is already 1, which is what sends
// him down the follower's branch of run_guard. Without it he gets a stand order.
void OrderSystem::dispatch_squad(std::uint64_t leader, const Order& leader_order, bool walking,
                                 MovementSystem& movement, EntityStore& store, IRng& rng) {
  std::vector<std::uint64_t> members;
  squad_members(leader, store, members);
  const int px = leader_order.target_x, py = leader_order.target_y;
  const std::uint32_t leader_id = entity_id(leader);
  // Taken once before the loop. It later decides whether a member whose walk is cancelled also has
  // his idle step ended.
  const bool leader_walking = movement.walking(leader);
  // The leader's path inside the post cell, when he walks one there.
  std::vector<PathLeg> leader_legs;
  // Only a leader who already stands in the post cell has fine steps that the squad can copy. If
  // he comes from another cell the legs stay empty, and his men are given spots near the post
  // instead.
  if (walking && store.entities[leader].x == px && store.entities[leader].y == py) {
    if (const MovementSystem::Walker* w = movement.walker_of(leader)) leader_legs = legs_of(w->fine_steps);
  }
  for (const std::uint64_t m : members) {
    OrderSlot* ms = slot_of(m);
    if (ms == nullptr) continue;
    const Entity& member = store.entities[m];
    Order next;
    std::vector<std::uint64_t> path;
    if (walking && !leader_legs.empty() && member.x == px && member.y == py) {
      // His way to the first point of the leader's path, then the leader's
      // path, moved sideways so that the squad does not walk in single file.
      std::vector<PathLeg> legs =
          legs_of(movement.find_path(px, py, member.sub_x, member.sub_y, leader_legs[0].x, leader_legs[0].y));
      // The way to the leader's first point is followed by the leader's own legs, which begin with
      // that same point; spread_path drops the second one where the two still coincide.
      legs.insert(legs.end(), leader_legs.begin(), leader_legs.end());
      legs = spread_path(legs, member.sub_x, member.sub_y, rng, movement, px, py);
      for (const PathLeg& l : legs) {
        path.push_back(make_fine_step(l.x, l.y, l.dx, l.dy, l.corner));
      }
    }
    // The order's goal must be the end of the shifted path, not the leader's own spot, or the
    // order and the steps would disagree about where the man stops. A path that came out empty
    // falls through to the next branch.
    if (!path.empty()) {
      next = leader_order;
      next.target_sub_x = static_cast<std::uint8_t>(fine_byte(path.back(), 0));
      next.target_sub_y = static_cast<std::uint8_t>(fine_byte(path.back(), 1));
    } else if (walking) {
      next = leader_order;
      // His spot near the post: the row first, then the column, each nudged
      // until it lies on the post cell's pavement.
      const bool in_post = member.x == px && member.y == py;
      // A man already in the cell has the row tested at his own column, one from outside at the
      // leader's. The column is then tested against the row just chosen, so the second test is
      // made on the very pair that is stored.
      const int test_x = in_post ? member.sub_x : leader_order.target_sub_x;
      const int row = nudge_sub(leader_order.target_sub_y, rng,
                                [&](int y) { return movement.on_pavement(px, py, test_x, y); });
      const int column = nudge_sub(leader_order.target_sub_x, rng,
                                   [&](int x) { return movement.on_pavement(px, py, x, row); });
      next.target_sub_x = static_cast<std::uint8_t>(column);
      next.target_sub_y = static_cast<std::uint8_t>(row);
    } else {
      // A man who already stands still keeps his order, queue and serial untouched; renewing the
      // order would clear his queue for nothing.
      if (ms->current && ms->current->kind == order_kind::kStand && !movement.walking(m)) continue;
      next = stand_order(leader_id);
    }
    if (movement.walking(m)) {
      movement.cancel_walk(m);
      if (!leader_walking) movement.end_idle_step(store.entities[m], m, rng);
    }
    return_export_cargo(*ms);
    ms->current.reset();
    ms->queue.clear();
    // The serial goes up once for the order taken away and once for the new one. Code that kept
    // the old serial across a call can tell from the difference that the slot's order was changed
    // under it.
    ++ms->serial;
    ms->reset_progress();
    ms->stood_by = 0;
    ms->current = std::move(next);
    ++ms->serial;
    // Only a man with a prepared path is set walking here. One who merely got a nudged spot keeps
    // walking at 0 and starts by himself, when run_guard finds his copy of the order in phase 1.
    if (!path.empty()) {
      movement.ensure_walker(m);
      if (movement.walk_to(m, static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py))) {
        movement.set_goal_subcell(m, static_cast<std::int8_t>(ms->current->target_sub_x),
                                  static_cast<std::int8_t>(ms->current->target_sub_y));
        // The path is handed over only after walk_to has accepted the cell and the goal inside it
        // is set; walking is raised last, so a refused walk is not waited for.
        movement.set_path(m, path);
        ms->walking = 1;
      }
    }
  }
}

// Serves two roles, told apart by target_entity. A follower walks to his spot once and then falls
// back to a stand order. The leader, who names himself, goes round: phase 0 waits until the squad
// stands, phase 1 walks, and the at-site flag leads to the check whether the post is manned, which
// either starts the round again or begins a long wait.
void OrderSystem::run_guard(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                            EntityStore& store, IRng& rng) {
  const std::uint64_t index = slot.entity;
  movement.ensure_walker(index);
  movement.set_hold(index, true);
  // Copied out because the follower's branch replaces the slot's current order and needs the id
  // afterwards.
  const std::uint32_t leader_id = order.target_entity;
  if (leader_id != entity_id(index)) {
    // Only a follower in phase 1 has a walk to make. He leaves this block by returning while under
    // way; a finished or refused walk falls through to the stand order below.
    if (order.phase() == 1 && (order.flags & kOrderAtSite) == 0) {
      if (slot.walking == 0) {
        if (movement.walk_to(index, order.target_x, order.target_y)) {
          movement.set_goal_subcell(index, static_cast<std::int8_t>(order.target_sub_x),
                                    static_cast<std::int8_t>(order.target_sub_y));
          slot.walking = 1;
          return;
        }
      } else if (!movement.walk_finished(index)) {
        return;
      }
    }
    if (slot.walking != 0) movement.cancel_walk(index);
    slot.walking = 0;
    // The order being interrupted has to be requeued before the next line overwrites it.
    requeue_resumable(slot);
    slot.current = stand_order(leader_id);
    ++slot.serial;
    return;
  }

  // The wait holds back everything the leader does, the manned check included. The call that
  // brings the counter to 0 still returns, so work resumes on the next one.
  if (slot.wait_counter != 0) {
    count_down(slot, tick_multiplier);
    return;
  }
  const int px = order.target_x, py = order.target_y;
  if ((order.flags & kOrderAtSite) != 0) {
    std::vector<std::uint64_t> members;
    squad_members(index, store, members);
    // One man anywhere in the post cell is enough, be it the leader or a member; the spot inside
    // the cell doesn't count.
    bool manned = person.x == px && person.y == py;
    for (const std::uint64_t m : members) {
      if (store.entities[m].x == px && store.entities[m].y == py) manned = true;
    }
    if (!manned) {
      movement.cancel_walk(index);
      slot.walking = 0;
      // The at-site flag stays set during the wait, so when the counter has run out the post is
      // checked again before anything else happens.
      slot.wait_counter = kPostWait;
      dispatch_squad(index, order, false, movement, store, rng);
    } else {
      order.flags = static_cast<std::uint16_t>(order.flags & ~kOrderAtSite);
      order.set_phase(0);
    }
    return;
  }
  if (order.phase() == 1) {
    if (!movement.walking(index)) {
      slot.walking = 0;
      // The flag waits for the whole squad: as long as one member still has a guard order, phase 1
      // is looked at again on the next call.
      if (squad_standing(index, store)) order.flags |= kOrderAtSite;
    }
    return;
  }
  // No new walk begins while a member is still on his way from the last one, since dispatch_squad
  // would replace his order in the middle of it.
  if (!squad_standing(index, store)) {
    if (slot.walking != 0) movement.cancel_walk(index);
    slot.walking = 0;
    return;
  }
  // Must be set before dispatch_squad copies the order; a follower whose copy still said phase 0
  // would go straight to standing without taking his spot.
  order.set_phase(1);
  slot.walking = 0;
  if (person.x == px && person.y == py && person.sub_x == order.target_sub_x && person.sub_y == order.target_sub_y) {
    dispatch_squad(index, order, false, movement, store, rng);
    return;
  }
  if (movement.walk_to(index, static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py))) {
    movement.set_goal_subcell(index, static_cast<std::int8_t>(order.target_sub_x),
                              static_cast<std::int8_t>(order.target_sub_y));
    if (person.x == px && person.y == py) {
      movement.set_path(index, movement.find_path(px, py, person.sub_x, person.sub_y, order.target_sub_x,
                                                  order.target_sub_y));
    } else {
      // From afar the leader takes the planned fine path to the post: the
      // post as the one point of a patrol.
      PatrolPoint post;
      // Patrol points are counted in sub-units across the map, 96 to a cell: cell 10 with a
      // sub-position of 48 gives 1008.
      post.x = px * 96 + order.target_sub_x;
      post.y = py * 96 + order.target_sub_y;
      post.routed = 1;
      std::vector<std::uint64_t> path;
      // If no plan comes back, the walk begun by walk_to goes on with the route it has.
      if (movement.plan_walk_path(index, person.x, person.y, person.sub_x, person.sub_y, {post}, rng, path)) {
        movement.set_path(index, path);
      }
    }
    slot.walking = 1;
  }
  // A refused walk leaves walking at 0, so the men are told to stand rather than sent ahead
  // without their leader.
  dispatch_squad(index, order, slot.walking != 0, movement, store, rng);
}

// Works in three passes: the end of each leg that isn't fixed is nudged across its direction,
// repeats and straight runs are merged, and right angles are cut to diagonals. Directions are
// worked out anew from the moved points, so the steps stay joined from the start position onwards.
std::vector<PathLeg> spread_path(const std::vector<PathLeg>& path, int start_sub_x, int start_sub_y, IRng& rng,
                                 const MovementSystem& movement, int post_x, int post_y) {
  std::vector<PathLeg> out;
  int cur_x = start_sub_x, cur_y = start_sub_y;
  for (const PathLeg& leg : path) {
    PathLeg moved = leg;
    if (leg.fixed == 0) {
      // Sideways, across the leg's direction.
      const bool shift_y = leg.dx != 0;
      const int base = shift_y ? leg.y : leg.x;
      const int v = nudge_sub(base, rng, [&](int c) {
        return shift_y ? movement.on_pavement(post_x, post_y, leg.x, c) : movement.on_pavement(post_x, post_y, c, leg.y);
      });
      if (shift_y) {
        moved.y = v;
      } else {
        moved.x = v;
      }
      // The sign of the way from the last end point. A level leg from (10,48) whose end is nudged
      // to (60,50) now has direction (1,1).
      moved.dx = static_cast<std::int8_t>((moved.x > cur_x) - (moved.x < cur_x));
      moved.dy = static_cast<std::int8_t>((moved.y > cur_y) - (moved.y < cur_y));
    }
    cur_x = moved.x;
    cur_y = moved.y;
    out.push_back(moved);
  }
  // A nudge can put a leg's end on the point before it; such a leg has no direction and would be
  // an empty step.
  std::erase_if(out, [](const PathLeg& l) { return l.dx == 0 && l.dy == 0; });
  // Repeats go, and runs in one direction merge into their last leg.
  for (std::size_t i = 1; i < out.size();) {
    const PathLeg& a = out[i - 1];
    const PathLeg& b = out[i];
    const bool repeat = a.x == b.x && a.y == b.y;
    const bool run = a.dx == b.dx && a.dy == b.dy && a.corner == 0 && b.corner == 0;
    if (repeat || run) {
      // The earlier leg goes, because the later one holds the end of the run: ends at x 20 and x
      // 35 in one direction leave just 35. The index stays, so the survivor is compared with its
      // next neighbour.
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i - 1));
      continue;
    }
    ++i;
  }
  for (std::size_t j = 1; j < out.size(); ++j) {
    PathLeg& a = out[j - 1];
    PathLeg& b = out[j];
    if (a.corner != 0 || b.corner != 0) continue;
    const bool right_angle = (a.dx != 0 && a.dy == 0 && b.dx == 0 && b.dy != 0) ||
                             (a.dy != 0 && a.dx == 0 && b.dy == 0 && b.dx != 0);
    if (!right_angle) continue;
    // A leg stores only its end, so its start is the end of the leg before it, or the start
    // position for the first one.
    const int before_x = j == 1 ? start_sub_x : out[j - 2].x;
    const int before_y = j == 1 ? start_sub_y : out[j - 2].y;
    const int in = std::abs(a.x - before_x) + std::abs(a.y - before_y);
    const int away = std::abs(b.x - a.x) + std::abs(b.y - a.y);
    // The cut takes 8 units from either side, so 9 are needed to leave at least one. Going from
    // (10,40) to (40,40) and on to (40,70), the first leg now ends at (32,40), the diagonal at
    // (40,48), and the last leg still at (40,70).
    if (in >= 9 && away >= 9) {
      PathLeg corner = b;
      corner.x = a.x + 8 * b.dx;
      corner.y = a.y + 8 * b.dy;
      corner.dx = static_cast<std::int8_t>(a.dx + b.dx);
      corner.dy = static_cast<std::int8_t>(a.dy + b.dy);
      corner.corner = 1;
      // The first leg is shortened before the insert, which may move the vector's elements and
      // leave a and b dangling.
      a.x -= 8 * a.dx;
      a.y -= 8 * a.dy;
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(j), corner);
      // With the loop's own step this passes over the new diagonal and goes on with the pair that
      // starts at the second leg.
      ++j;
    } else if (in < 9 && away >= 9) {
      // The short side folds into its neighbour, which turns the corner.
      b.corner = 1;
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(j - 1));
      // Undone by the loop's own step, so the same position is looked at again with its new
      // neighbours. The corner mark keeps the folded leg from being cut a second time.
      --j;
    } else if (away < 9 && in >= 9) {
      a.corner = 1;
      a.x = b.x;
      a.y = b.y;
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
      --j;
    }
  }
  return out;
}

// Does two things: the site the scout stands on becomes known to his gang, along with a manager
// there from another gang, and then the business he was sent to watch is tried against his
// stealth.
void OrderSystem::watch_step(OrderSlot& slot, const Entity& scout, const Order& order, EntityStore& store) {
  if (env.map == nullptr || scout.gang < 0 || scout.gang > 3) return;
  CellMap& map = *env.map;
  const int g = scout.gang;
  if (const Cell* here = mark_site_known(map, scout.x, scout.y, static_cast<std::uint32_t>(g))) {
    const Cell* a = anchor_cell(map, here);
    if (a == nullptr) a = here;
    if (Entity* manager = store.find(a->manager_id);
        manager != nullptr && manager->category == kCategoryPerson && manager->gang >= 0 && manager->gang != g) {
      manager->known_by = static_cast<std::uint8_t>(manager->known_by | (1u << g));
    }
  }
  if (!order.has_target_cell()) return;
  // The middle cell of the 5 by 5 block that holds the target: a target of 13 gives 13 / 5 * 5 + 2
  // = 12.
  Cell* centre = map.cell_at(order.target_x / 5 * 5 + 2, order.target_y / 5 * 5 + 2);
  if (centre != nullptr) centre = anchor_cell(map, centre);
  // The building counts only if the order's target is its own door, which is where run_explore
  // pointed the order when it found the business.
  if (!open_business(centre) || centre->premises.link_x != order.target_x || centre->premises.link_y != order.target_y) {
    return;
  }
  // A stealth of 30 against a grade of 30 makes 60 and fails; one point more succeeds. A failure
  // sets the owner's bit, which run_explore hands to its later searches; an owner byte with its
  // top bit set adds no bit.
  if (scout.stats[kStealth] + centre->premises.grade < 61) {
    const auto owner = static_cast<std::uint8_t>(centre->premises.owner_gang);
    if ((owner & 0x80) == 0) slot.export_cargo[0] = static_cast<std::uint8_t>(slot.export_cargo[0] | (1u << (owner & 3)));
  } else {
    centre->known_mask = static_cast<std::uint8_t>(centre->known_mask | (1u << g));
  }
}

// Goes round through search, walk and watch, and returns true when a search finds nothing more or
// the order can't be worked at all. Phase 3 leads back to phase 1, so one order covers site after
// site.
bool OrderSystem::run_explore(OrderSlot& slot, Entity& scout, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng& rng) {
  if (env.map == nullptr || scout.gang < 0 || scout.gang > 3 || !order.has_target_cell()) return true;
  CellMap& map = *env.map;
  ensure_target_area(order);
  // The slot's first cargo byte serves as the mask of owners to pass over, and watch_step writes
  // to the same byte. It has to be zeroed at the start and when the order runs out, or its bits
  // would be left in the slot as cargo.
  std::uint8_t& skip = slot.export_cargo[0];
  switch (order.phase()) {
    case 0:
      skip = 0;
      slot.wait_counter = 0;
      slot.walking = 0;
      order.set_phase(1);
      return false;
    case 1: {
      // The search and the walk need a usable starting cell, so a scout standing on neither a
      // walkable nor an enterable one is first moved to a walkable cell nearby, at its middle.
      if (!movement.cell_walkable(scout.x, scout.y) && !movement.site_enterable(scout.x, scout.y)) {
        int x = 0, y = 0;
        if (!find_walkable_ring(movement, scout.x, scout.y, x, y, nullptr)) {
          note_event(slot.entity, order.kind, 0);
          return true;
        }
        movement.cancel_walk(slot.entity);
        store.set_place(scout, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 48, 48);
      }
      // A member read during the search, set for this one call and cleared straight after it, so
      // that searches for other orders don't inherit the scout's mask.
      explore_mask = skip;
      int x = 0, y = 0;
      const bool found = nearest_target_cell(scout, order, x, y, &movement, &rng);
      explore_mask = 0;
      if (!found) {
        skip = 0;
        return true;
      }
      const Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      const Cell* a = c != nullptr ? anchor_cell(map, c) : nullptr;
      // The building found, kept for a refusal at a door outside it.
      order.anchor_x = static_cast<std::uint16_t>(x);
      order.anchor_y = static_cast<std::uint16_t>(y);
      // The walk goes to the door of an open business; any other building, or one without a door,
      // is approached at the cell the search found.
      if (open_business(a) && has_door(*a)) {
        x = a->premises.link_x;
        y = a->premises.link_y;
      }
      order.target_x = static_cast<std::uint16_t>(x);
      order.target_y = static_cast<std::uint16_t>(y);
      slot.walking = 0;
      order.set_phase(2);
      return false;
    }
    case 2: {
      if (!walk_step(slot, scout, order.target_x, order.target_y, movement, store, false)) return false;
      // Without a pavement system the site counts as accepting him, and only the guard check can
      // then turn him away.
      const bool accepted = env.pavement == nullptr ||
                            env.pavement->site_accepts(order.target_x, order.target_y, scout.gang, movement, rng);
      if (!accepted || !site_unguarded(scout, order, order.target_x, order.target_y, store)) {
        // The building he stands in is marked; standing outside (at a door),
        // the building the search found, so that the next search moves on.
        Cell* at = map.cell_at(scout.x, scout.y);
        Cell* a = at != nullptr ? anchor_cell(map, at) : nullptr;
        if (a == nullptr || a->kind < 1 || a->kind > 11) {
          at = map.cell_at(order.anchor_x, order.anchor_y);
          a = at != nullptr ? anchor_cell(map, at) : nullptr;
        }
        if (a != nullptr && a->kind >= 1 && a->kind <= 11) a->flags |= kSiteRefused;
        order.set_phase(1);
        return false;
      }
      mark_site_and_owner_known(scout, order.target_x, order.target_y);
      // Clamped before the cast, so that a long or negative duration can't wrap round in the
      // 16-bit counter.
      slot.wait_counter = static_cast<std::uint16_t>(std::clamp(act_duration(12, 120), 0, 0xFFFF));
      order.set_phase(3);
      return false;
    }
    case 3:
      if (slot.wait_counter != 0) {
        count_down(slot, tick_multiplier);
        return false;
      }
      watch_step(slot, scout, order, store);
      sim_log("knownness: scout g%d watch-step at %u,%u (stealth %u)", scout.gang, scout.x, scout.y,
              scout.stats[kStealth]);
      order.set_phase(1);
      return false;
    default:
      skip = 0;
      return true;
  }
}

}  // namespace vyr::core
