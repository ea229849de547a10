// The kinds the order loop runs itself: the walking orders with their
// shared walk branch, Stand, Patrol, Tail person, the weapon put-away around
// the shooting orders, and the administrative orders.

#include <algorithm>
#include <cstdlib>

#include "core/economy/value_formulas.h"
#include "core/law/police.h"
#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"

namespace vyr::core {
namespace {

// Tries per square size in the home site search of walk_branch. With 76 sizes (25 to 400 in steps
// of 5) this allows at most 3800 candidate cells.
constexpr int kHomeSearchTries = 50;

bool is_officer(const Entity& e) { return e.subtype == 17 || e.subtype == 18; }
// The larger of the two axis distances, so a diagonal step counts as one: (0,0) to (3,4) gives 4.
int cell_distance(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }
bool is_site(const Cell* c) { return c != nullptr && c->kind >= 1 && c->kind <= 11; }
// Folds gang values outside 0 to 3 into the single value 15 before they reach the pavement system.
int gang_or_none(const Entity& e) { return e.gang >= 0 && e.gang <= 3 ? e.gang : 15; }

}  // namespace

// Loaded animation data wins. The fixed table below serves when there is no set for the action, or
// when the entry for this facing has no frames. Both outputs are written on every path, and ticks
// is at least 1.
void action_timing(const MovementSystem& movement, const Entity& e, int& frames, int& ticks) {
  if (e.sprite_action < movement.animation_sets.size()) {
    const AnimationSet& set = movement.animation_sets[e.sprite_action];
    const std::size_t facing = set.empty() ? 0 : e.facing % set.size();
    if (!set.empty() && set[facing].frames != 0) {
      const AnimationEntry& entry = set[facing];
      frames = entry.frames;
      // A frame beyond the stride list reads stride 0 instead. An empty list gives 0 ticks, which
      // the next step raises to 1 so that a frame takes some time.
      const std::size_t f = e.frame < entry.strides.size() ? e.frame : 0;
      ticks = f < entry.strides.size() ? static_cast<std::uint8_t>(entry.strides[f]) : 0;
      if (ticks == 0) ticks = 1;
      return;
    }
  }
  switch (e.sprite_action) {
    case 56: case 57: case 61: case 62: frames = 8; ticks = 10; return;
    case 58: frames = 16; ticks = 2; return;
    case 59: case 60: frames = 16; ticks = 8; return;
    case 63: case 64: case 65: case 66: frames = 16; ticks = 1; return;
    case 67: case 69: case 70: case 72: frames = 8; ticks = 2; return;
    case 68: frames = 16; ticks = 7; return;
    case 71: frames = 16; ticks = 6; return;
    case 81: frames = 8; ticks = 13; return;
    default: frames = 8; ticks = 8; return;
  }
}

static std::uint8_t holster_action(int weapon) {
  switch (weapon) {
    case 1: case 2: return 62;
    case 3: return 61;
    case 9: return 69;
    case 10: return 72;
    default: return 69;
  }
}


// Returns true, the value for a finished order, so callers can end the order with a single return
// of this call.
bool OrderSystem::report_order_failure(OrderSlot& slot, const Entity& person, const Order& order, int x, int y,
                                       const char* reason) {
  sim_log("orders: g%d '%s' FAILED short of (%u,%u) - %s", person.gang < 0 ? -1 : person.gang,
          order_kind_name(order.kind), static_cast<unsigned>(x & 0xFFFF), static_cast<unsigned>(y & 0xFFFF), reason);
  note_event(slot.entity, order.kind, 0, 0xFFFF, 0xFFFF);
  return true;
}

void OrderSystem::book_rollover(std::uint64_t index, const EntityStore& store, const Order& order) {
  const std::uint32_t id = entity_id(index);
  // A root of 0 means no chain was found, and the booking then goes under the person's own id.
  const std::uint32_t root = command_chain_root(store, id);
  rollover_bookings.push_back({static_cast<std::int32_t>(root != 0 ? root : id), static_cast<std::int32_t>(id), order});
}

// Returns false while the order still runs and true once it is over, whether it succeeded or
// failed. One call starts a journey or a walk, later calls poll it through slot.walking, and the
// call that sees the arrival applies the effect of the order kind.
bool OrderSystem::walk_branch(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng* rng_main) {
  using namespace order_kind;
  const std::uint64_t index = slot.entity;
  // These two kinds stay open after arrival. Without this early exit the code below would start a
  // new walk to the site they already stand at.
  if ((order.kind == kRunBusiness || order.kind == kSetUpBusiness) && order.phase() == 2 &&
      (order.flags & kOrderAtSite) != 0) {
    return false;
  }
  int tx = order.target_x, ty = order.target_y;
  if (order.kind == kReturnToBase) {
    // Phase 1 means a site was already picked and stored in the order's target. In other phases
    // the walk goes home.
    if (order.phase() != 1) {
      tx = slot.home_x;
      ty = slot.home_y;
    }
    // Only a scattering person of subtypes 26 to 28 looks for another site. A missing home, map,
    // pavement system or random source skips the search, and the walk goes to the home cell.
    if (order.phase() == 0 && person.gang >= 0 && person.subtype >= 26 && person.subtype <= 28 &&
        person.scatter != 0 && slot.home_x != 0xFFFF && env.map != nullptr && env.pavement != nullptr &&
        rng_main != nullptr) {
      // A site near home, searched in widening squares. The map's own size
      // bounds the search.
      const int w = static_cast<int>(env.map->width_cells()), h = static_cast<int>(env.map->height_cells());
      bool found = false;
      for (int r = 25; r <= 400 && !found; r += 5) {
        for (int t = 0; t < kHomeSearchTries && !found; ++t) {
          // The offset runs from -r to r - 1: with r = 25 the remainder is 0 to 49, giving -25 to
          // 24. Clamping then pulls cells beyond the map onto its edge.
          const int dx = static_cast<int>(rng_main->next() % static_cast<std::uint32_t>(2 * r)) - r;
          const int dy = static_cast<int>(rng_main->next() % static_cast<std::uint32_t>(2 * r)) - r;
          const int x = std::clamp(slot.home_x + dx, 0, w - 1);
          const int y = std::clamp(slot.home_y + dy, 0, h - 1);
          const Cell* c = env.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
          if (!is_site(c) || !env.pavement->site_reachable(x, y, movement, rng_main)) continue;
          const Cell* a = anchor_cell(*env.map, c);
          if (a == nullptr) a = c;
          // The choice is kept in the order and marked with phase 1, so the next call walks on to
          // the same site and does not draw a new one.
          order.target_x = a->x;
          order.target_y = a->y;
          order.target_sub_x = 48;
          order.target_sub_y = 48;
          order.set_phase(1);
          tx = a->x;
          ty = a->y;
          found = true;
        }
      }
    }
    person.carried_item = 0;
  }
  // A return to base with no home stored ends here quietly, with no failure event.
  if (tx == 0xFFFF) return true;

  // gx, gy is the cell to walk to and may move to an anchor or a nearby cell. tx, ty stays on the
  // ordered target, which failure reports and site marking need.
  int gx = tx, gy = ty;
  bool anchored = false;
  if (order.kind == kGoTo) {
    // The anchor is looked for once, before the walk starts: the cheap
    // tests go first, and the target's cell is read only then.
    const auto site_target = [&]() {
      return env.map != nullptr &&
             is_site(env.map->cell_at(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty)));
    };
    // The result is stored either way, as coordinates or as kNoAnchor, so kAnchorUnknown is left
    // behind after one lookup. The site test stands last because it reads the map.
    if (order.anchor_x == Order::kAnchorUnknown && slot.walking == 0 && env.pavement != nullptr &&
        rng_main != nullptr && (env.driving == nullptr || !env.driving->has_journey(index)) && site_target()) {
      PavementAnchor anchor;
      if (env.pavement->pavement_anchor(tx, ty, gang_or_none(person), movement, *rng_main, anchor)) {
        order.anchor_x = static_cast<std::uint16_t>(anchor.x);
        order.anchor_y = static_cast<std::uint16_t>(anchor.y);
        order.anchor_sub_x = static_cast<std::uint8_t>(anchor.sub_x);
        order.anchor_sub_y = static_cast<std::uint8_t>(anchor.sub_y);
      } else {
        order.anchor_x = Order::kNoAnchor;
        order.anchor_y = Order::kNoAnchor;
      }
    }
    // Real coordinates must lie below kNoAnchor; the marker values fail this test and leave the
    // target cell as the goal.
    if (order.anchor_x < Order::kNoAnchor) {
      gx = order.anchor_x;
      gy = order.anchor_y;
      anchored = true;
    }
  }
  // An anchor is taken as it is. Otherwise a blocked target is swapped for a walkable cell found
  // around it, and the order fails if there is none.
  if (!anchored && !movement.cell_walkable(gx, gy) && !find_walkable_ring(movement, tx, ty, gx, gy, nullptr)) {
    return report_order_failure(slot, person, order, tx, ty, "no pavement anchor");
  }

  // Driving is settled before a walk starts. The order waits while a current journey cannot yet be
  // recalled, or when a new one is accepted; if neither holds, the person goes on foot.
  if (slot.walking == 0 && env.driving != nullptr) {
    if (env.driving->has_journey(index) && !env.driving->recall_journey(index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy), *env.entities, movement)) return false;
    if (env.driving->request_journey(*env.entities, index, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy), movement, false)) return false;
  }

  if (slot.walking != 0) {
    if (!movement.walk_finished(index)) return false;
    // Cleared before the arrival test, so a walk that finished without arriving does not leave the
    // slot marked as walking.
    slot.walking = 0;
    if (!movement.walk_arrived(index)) return report_order_failure(slot, person, order, tx, ty, "walk gave up");
    // For these four kinds the site is checked on arrival too, since it may have changed during
    // the walk. A refusal fails the order before any effect is applied.
    const bool site_kind = order.kind == kRunBusiness || order.kind == kBuyPremises ||
                           order.kind == kDeliverMoney || order.kind == kSetUpBusiness;
    if (site_kind && env.pavement != nullptr && rng_main != nullptr &&
        !env.pavement->site_accepts(order.target_x, order.target_y, gang_or_none(person), movement, *rng_main)) {
      return report_order_failure(slot, person, order, tx, ty, "0x609F40 refused the site");
    }
    if (person.gang >= 0 && person.gang <= 3 && env.map != nullptr) {
      const Cell* site = mark_site_known(*env.map, static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty),
                                         static_cast<std::uint32_t>(person.gang));
      mark_owner_known(site, person.gang);
    }
    switch (order.kind) {
      case kRunBusiness:
        report_to_player(index, person, 22, 0);
        // Phase 2 together with kOrderAtSite is the pair the test at the top of this method looks
        // for, so both must be set.
        order.set_phase(2);
        order.flags |= kOrderAtSite;
        return false;
      case kSetUpBusiness: {
        const Cell* c = env.map != nullptr ? env.map->cell_at(order.target_x, order.target_y) : nullptr;
        const Cell* a = c != nullptr ? anchor_cell(*env.map, c) : nullptr;
        // The kind is read from the anchor cell rather than the target cell, so a target on
        // another cell of the same site is judged alike.
        if (a != nullptr && a->kind == 1) {
          report_to_player(index, person, 23, 0);
          order.set_phase(2);
          order.flags |= kOrderAtSite;
          return false;
        }
        return report_order_failure(slot, person, order, tx, ty, "not a Lot");
      }
      case kDeliverMoney: {
        // An amount below 1 means none was given, and the price for the cell's level is used. A
        // missing cell counts as level 0.
        if (order.amount < 1) {
          const Cell* c = env.map != nullptr ? env.map->cell_at(order.target_x, order.target_y) : nullptr;
          order.amount = quality_price(c != nullptr ? c->level : 0);
        }
        week_events.push_back({12, 0, 0, static_cast<std::uint8_t>(person.gang), order.amount, 0});
        order.set_phase(3);
        order.flags |= kOrderAtSite;
        // Booked after the phase and flag are set, so that book_rollover receives the order in its
        // delivered state.
        book_rollover(index, store, order);
        return true;
      }
      case kBuyPremises: {
        const int k = site_purchase_kind(env.map, order.target_x, order.target_y);
        // Without a map, or with purchase kind 0, the purchase is made at once and the order ends.
        // Other kinds stay open in phase 4: kinds 4 and 5 get a wait counter of 500, the rest are
        // flagged as at the site.
        if (env.map == nullptr || k == 0) {
          buy_premises(index, store, order);
          return true;
        }
        order.set_phase(4);
        if (k == 4 || k == 5) {
          slot.wait_counter = 500;
        } else {
          order.flags |= kOrderAtSite;
        }
        return false;
      }
      default:
        return true;
    }
  }

  bool ok = true;
  // Runs before the walk is set up, because a person may be standing on a cell that cannot be
  // walked. If no usable cell is found, the order fails.
  place_on_walkable(person, index, movement, ok);
  if (!ok) return report_order_failure(slot, person, order, tx, ty, "sealed start building");
  movement.ensure_walker(index);
  // A blocked target that can be entered as a site becomes the goal itself, replacing the nearby
  // cell found earlier.
  if (!anchored && !movement.cell_walkable(tx, ty) && movement.site_enterable(tx, ty)) {
    gx = tx;
    gy = ty;
  }
  if (!begin_walk(slot, movement, gx, gy, gx, gy)) return report_order_failure(slot, person, order, tx, ty, "no route");
  // The exact spot within the anchor cell is set after begin_walk has succeeded, since it refines
  // the goal of that walk.
  if (anchored) {
    movement.set_goal_subcell(index, static_cast<std::int8_t>(order.anchor_sub_x),
                              static_cast<std::int8_t>(order.anchor_sub_y));
  }
  return false;
}

// Three modes, tried in order: hold the position, follow another person's walks, or stroll between
// random cells. The first two return false for as long as they apply. A dead, missing or captive
// person to follow drops the order into strolling.
bool OrderSystem::run_patrol(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                             EntityStore& store, IRng* rng_main) {
  const std::uint64_t index = slot.entity;
  const auto start_walk = [&](int x, int y) { return begin_walk(slot, movement, x, y, x, y); };
  if (order.amount != 0 && order.target_entity == 0) {
    movement.ensure_walker(index);
    return false;
  }
  if (order.target_entity != 0) {
    const Entity* t = store.find(order.target_entity);
    if (t != nullptr && t->category == kCategoryPerson && t->alive != 0 && !in_custody(*t)) {
      movement.ensure_walker(index);
      // Entity ids are one higher than store indexes, and walkers go by index, hence the minus
      // one.
      const MovementSystem::WalkerStatus st = movement.walker_status(order.target_entity - 1);
      if (st.exists != 0 && st.active != 0 && st.finished == 0) {
        const MovementSystem::WalkerStatus own = movement.walker_status(index);
        // Comparing goals keeps a walk that already leads to the same place. Without it the walk
        // would be started afresh on each call.
        const bool same = own.exists != 0 && own.active != 0 && own.finished == 0 && own.goal_x == st.goal_x &&
                          own.goal_y == st.goal_y;
        if (!same) start_walk(st.goal_x, st.goal_y);
      } else if (slot.walking != 0 && movement.walk_finished(index)) {
        slot.walking = 0;
      }
      return false;
    }
  }
  if (slot.walking != 0) {
    if (!movement.walk_finished(index)) return false;
    slot.walking = 0;
  }
  movement.ensure_walker(index);
  if (rng_main == nullptr) return false;
  const std::shared_ptr<Entity::PatrolArea>& area = person.patrol_area;
  // An area with no bit set counts as no area, so the order's own marked cells get their turn.
  const bool has_area =
      area != nullptr && std::any_of(area->bits.begin(), area->bits.end(), [](std::uint8_t b) { return b != 0; });
  bool started = false;
  if (has_area) {
    const std::uint32_t w = area->width > 0 ? static_cast<std::uint32_t>(area->width) : 1u;
    const std::uint32_t h = area->height > 0 ? static_cast<std::uint32_t>(area->height) : 1u;
    for (int t = 0; t < 16 && !started; ++t) {
      const std::uint32_t bx = rng_main->next() % w;
      const std::uint32_t by = rng_main->next() % h;
      // One bit stands for a block of 5 by 5 cells, highest bit first. With w = 20, block (3,2) is
      // bit 43: byte 5, mask 0x10, covering x 15 to 19 and y 10 to 14. Bits past the end of the
      // data count as unmarked.
      const std::size_t bit = static_cast<std::size_t>(by) * w + bx;
      if (bit / 8 >= area->bits.size() || (area->bits[bit / 8] & (0x80u >> (bit % 8))) == 0) continue;
      const int x = static_cast<int>(bx * 5 + rng_main->next() % 5);
      const int y = static_cast<int>(by * 5 + rng_main->next() % 5);
      if (movement.cell_walkable(x, y)) started = start_walk(x, y);
    }
  }
  if (!started) {
    // Wandering around home is the fallback when the area yields no walk in 16 tries, or when
    // neither area nor order has marks. If the order has marked cells but none could be used,
    // there is no wandering.
    bool wander = has_area;
    if (!has_area) {
      ensure_target_area(order);
      int x = 0, y = 0;
      if (order.payload.any()) {
        if (random_marked_cell(order.payload, movement, *rng_main, x, y)) started = start_walk(x, y);
      } else {
        wander = true;
      }
    }
    if (!started && wander && slot.home_x != 0xFFFF) {
      // Radius 0 stands for 4. The draw includes both ends: with d = 4 the remainder is 0 to 8,
      // giving -4 to 4.
      const int d = order.radius == 0 ? 4 : order.radius;
      for (int t = 0; t < 8; ++t) {
        const int x = slot.home_x + static_cast<int>(rng_main->next() % static_cast<std::uint32_t>(2 * d + 1)) - d;
        const int y = slot.home_y + static_cast<int>(rng_main->next() % static_cast<std::uint32_t>(2 * d + 1)) - d;
        if (movement.cell_walkable(x, y)) {
          started = start_walk(x, y);
          break;
        }
      }
    }
  }
  // The patrol ends only if no walk began and the person stands on a blocked cell. On walkable
  // ground a failed attempt is simply tried again at the next call.
  return !started && slot.walking == 0 && !movement.cell_walkable(person.x, person.y);
}

// The stored id is tried first and the tag second, where the first match in store order wins.
// Returns 0 for nobody. The person may be dead or captive, so callers check that themselves.
std::uint32_t OrderSystem::find_target(const EntityStore& store, const Order& order) const {
  if (const Entity* t = store.find(order.target_entity); t != nullptr && t->category == kCategoryPerson) {
    return order.target_entity;
  }
  if (order.target_tag == 0) return 0;
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& e = store.entities[i];
    if (e.category == kCategoryPerson && e.tag == order.target_tag) return entity_id(i);
  }
  return 0;
}

bool OrderSystem::run_tail(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                           EntityStore& store) {
  const Entity* t = store.find(find_target(store, order));
  if (t == nullptr || t->alive == 0 || in_custody(*t) || t->in_vehicle != 0) return true;
  // Walking starts beyond 4 cells but aims for 3, and the gap keeps the tail from starting and
  // stopping at one border. From (10,10), a target at (15,12) is 5 away and is approached; at
  // (14,12) it is 4 away and the walk is cancelled.
  if (cell_distance(person.x, person.y, t->x, t->y) > 4) {
    approach_target(slot, person, *t, movement, 3, true);
  } else if (slot.walking != 0) {
    movement.cancel_walk(slot.entity);
    slot.walking = 0;
  }
  return false;
}

// Applies when the order ends with the victim still alive, except in phase 31.
void OrderSystem::victim_incident(const Entity& person, const Order& order, EntityStore& store) {
  const Entity* victim = store.find(find_target(store, order));
  if (victim != nullptr && victim->alive != 0 && order.phase() != 31) {
    apply_person_incident(person.gang, 50, *victim, order);
  }
}

// A finished shooting order is held open until the weapon is put away. The call that finishes it
// starts the put-away and returns false; later calls see body state 10 and go to finish_holster
// instead of the shooting code.
bool OrderSystem::run_weapon_order(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                   EntityStore& store, IRng& rng) {
  bool over = false;
  if (person.body_state == 10) {
    if (!finish_holster(slot, person, movement)) return false;
    // No pending mark means this put-away did not follow a finished order, so the order carries on
    // afterwards.
    if (slot.holster_pending == 0) return false;
    slot.holster_pending = 0;
    over = true;
  } else {
    const bool done = order.kind == order_kind::kKillPerson ? run_kill_person(slot, person, order, movement, store, rng)
                                                            : run_shoot_target(slot, person, order, movement, store, rng);
    if (!done) return false;
    // When begin_holster has nothing to put away it returns false, and the order ends in this same
    // call.
    if (begin_holster(slot, person, movement)) return false;
    over = true;
  }
  if (over && order.kind == order_kind::kKillPerson) victim_incident(person, order, store);
  return over;
}

bool OrderSystem::begin_holster(OrderSlot& slot, Entity& person, MovementSystem& movement) {
  if (person.alive == 0 || (person.body_state != 6 && person.body_state != 7 && person.body_state != 8)) {
    return false;
  }
  const WeaponProfile profile = weapon_profile(person);
  person.frame_timer = 0;
  // Halving maps the longer sequence onto frames 0 to 7, so frame 13 becomes 6.
  if (person.body_state == 7 || person.body_state == 8) person.frame = static_cast<std::uint8_t>((person.frame / 2) & 7);
  person.body_state = 10;
  // Must come before the action lookup, which is keyed by character_kind. Officers keep the kind
  // they have.
  if (!is_officer(person)) person.character_kind = static_cast<std::uint8_t>(profile.weapon);
  person.sprite_action = movement.actions.loaded() ? movement.actions.lookup(person.character_kind, 10)
                                                   : holster_action(profile.weapon);
  int frames = 0, ticks = 0;
  // Reads the timing of the new action, so sprite_action has to be set by now. A frame past its
  // end is brought back by the same halving.
  action_timing(movement, person, frames, ticks);
  if (person.frame >= frames) person.frame = static_cast<std::uint8_t>((person.frame / 2) & 7);
  if (slot.frozen == 0) movement.set_frozen(slot.entity, true);
  slot.frozen = 1;
  slot.holster_pending = 1;
  return true;
}

// Returns false while the put-away is still running and true once the person is back in body state
// 2 and free to move. Officers skip the timer and finish on the first call.
bool OrderSystem::finish_holster(OrderSlot& slot, Entity& person, MovementSystem& movement) {
  slot.frozen = 1;
  movement.set_frozen(slot.entity, true);
  if (is_officer(person)) {
    person.character_kind = static_cast<std::uint8_t>(weapon_profile(person).weapon);
  } else {
    // Capped at 255 because the timer is one byte: 250 plus 10 would otherwise wrap to 4 and
    // prolong the wait. For an action of 10 ticks and a multiplier of 4, the timer reads 4, 8, 12
    // and the third call finishes.
    person.frame_timer = static_cast<std::uint8_t>(std::min(255, person.frame_timer + tick_multiplier));
    int frames = 0, ticks = 0;
    action_timing(movement, person, frames, ticks);
    if (person.frame_timer < ticks) return false;
    person.character_kind = 0;
  }
  person.body_state = 2;
  person.frame_timer = 0;
  if (movement.actions.loaded()) person.sprite_action = movement.actions.lookup(person.character_kind, 2);
  movement.set_frozen(slot.entity, false);
  slot.frozen = 0;
  return true;
}

// Settles in a single call and returns true on every path. Without a city hall, gang records or a
// valid gang, nothing is paid.
bool OrderSystem::run_audit(OrderSlot& slot, Entity& person, const Order& order) {
  if (env.city_hall == nullptr || env.gangs == nullptr || person.gang < 0 || person.gang > 3 ||
      static_cast<std::size_t>(person.gang) >= env.gangs->size()) {
    return true;
  }
  CityHall& hall = *env.city_hall;
  GangRecord& g = (*env.gangs)[static_cast<std::size_t>(person.gang)];
  // Pays what is due or what cash allows, and nothing if either is negative. With 500 due and 300
  // in cash, 300 is paid, 200 stays due and the event with -7 is noted.
  const std::int64_t pay = std::max<std::int64_t>(0, std::min(hall.tax_due[person.gang], g.cash));
  g.cash -= pay;
  hall.tax_due[person.gang] -= pay;
  hall.tax_paid[person.gang] += pay;
  if (hall.tax_due[person.gang] > 0) note_event(slot.entity, order.kind, -7);
  return true;
}

bool OrderSystem::run_employ_police(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                                    EntityStore& store) {
  const std::uint32_t id = find_target(store, order);
  const Entity* t = store.find(id);
  // Checked on each call, so the order also ends if the officer dies, is taken into custody or
  // gets into a vehicle during the approach.
  if (t == nullptr || t->alive == 0 || in_custody(*t) || t->in_vehicle != 0 || !is_officer(*t)) {
    note_event(slot.entity, order.kind, 0);
    return true;
  }
  if (!approach_target(slot, person, *t, movement, 1, false)) {
    if (order.phase() == 0) order.set_phase(1);
    return false;
  }
  Entity& payer = store.entities[slot.entity];
  // The payroll takes a store index, not an entity id, hence the minus one.
  if (!payer.add_to_payroll(id - 1, store.entities)) note_event(slot.entity, order.kind, 0);
  if (env.city_hall != nullptr && payer.gang >= 0 && payer.gang <= 3) {
    // Copied from the payroll's real size rather than counted up, so it stays right when the
    // officer could not be added.
    env.city_hall->payroll_count[payer.gang] = static_cast<std::int32_t>(payer.payroll.size());
  }
  return true;
}

bool OrderSystem::run_for_office(OrderSlot& slot, Entity& person, const Order& order) {
  if (env.city_hall == nullptr || env.gangs == nullptr || person.gang < 0 || person.gang > 3 ||
      static_cast<std::size_t>(person.gang) >= env.gangs->size()) {
    return true;
  }
  CityHall& hall = *env.city_hall;
  const int g = person.gang;
  const std::vector<std::int32_t>* tuning = env.tuning;
  // Entries 120 and 121 are checked separately, so a table that stops after entry 120 still uses
  // the default divisor of 4. A divisor below 1 is raised to 1.
  const std::int32_t min_blocks = tuning != nullptr && tuning->size() > 120 ? (*tuning)[120] : 100;
  std::int32_t divisor = tuning != nullptr && tuning->size() > 121 ? (*tuning)[121] : 4;
  if (divisor < 1) divisor = 1;
  const std::int32_t entry =
      hall.race_entry_check(env.map, g, (*env.gangs)[static_cast<std::size_t>(g)].cash, min_blocks, divisor);
  if (entry < 0) {
    // Of the negative results only -7 is passed on in the event; the others are noted as 0.
    note_event(slot.entity, order.kind, entry == -7 ? -7 : 0);
    return true;
  }
  // A gang already in the race ends the order without being entered a second time.
  if (race_slot_of_gang(hall, g) != 0) return true;
  hall.in_race[g] = 1;
  add_race_gang(hall, g);
  return true;
}

void OrderSystem::withdraw_campaign(const Entity& person) {
  if (env.city_hall == nullptr || person.gang < 0 || person.gang > 3) return;
  CityHall& hall = *env.city_hall;
  // The slots decide whether the gang is running. The flag and the slot are then cleared together,
  // mirroring run_for_office, which sets both.
  if (std::find(std::begin(hall.race_slots), std::end(hall.race_slots), person.gang) == std::end(hall.race_slots)) {
    return;
  }
  hall.in_race[person.gang] = 0;
  remove_race_gang(hall, person.gang);
}

}  // namespace vyr::core
