// Fights on the street: pairing crews off, the odds of taking a side on,
// and the per-tick exchange of two fighters (closing in, opener, wind-up,
// blow, reaction, knock-back, knock-down).

#include <algorithm>
#include <cstdlib>

#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"

namespace vyr::core {
namespace {

// Indexes into Entity::stats. choose_opener divides these stats by 8, so a value of 40 weighs 5
// there before the 1 added to it.
constexpr std::size_t kStealth = 0, kFists = 6, kKnives = 9;
// Sub-units per cell side. Positions and distances in the fights are in sub-units: cell 3 with sub
// 10 is 3 * 96 + 10 = 298.
constexpr int kSub = 96;

bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
bool gang_fighter(const Entity& e) { return e.subtype >= 28 && e.subtype <= 31; }
bool pedestrian(const Entity& e) { return e.subtype == 16; }  // the ambient street walkers
// Items 9 and 10 count as guns here and are also the two that let choose_opener pick a finishing
// move.
bool gun_item(int k) { return k == 1 || k == 2 || k == 3 || k == 9 || k == 10; }
int sign(int v) { return (v > 0) - (v < 0); }
int pos_x(const Entity& e) { return e.x * kSub + e.sub_x; }
int pos_y(const Entity& e) { return e.y * kSub + e.sub_y; }

// Tested for both fighters on each update, so a person who catches fire or is seized in mid-fight
// drops out on the next tick.
bool can_fight(const Entity& e) {
  return usable(e) && !held_unless_by_squad(e) && e.burning == 0;
}

// The crew of a head: alive persons whose crew leader he is, in store order.
std::vector<std::uint64_t> crew_of(std::uint32_t head, const EntityStore& store) {
  // The result holds store indexes, not ids; an id is the index plus 1, which is why callers
  // subtract 1 from a head's id. Head 0 stands for no leader and has to return early, or persons
  // whose crew_leader_id is 0 would all match as one crew.
  std::vector<std::uint64_t> crew;
  if (head == 0) return crew;
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& m = store.entities[i];
    if (m.category == kCategoryPerson && m.alive != 0 && m.crew_leader_id == head && entity_id(i) != head) {
      crew.push_back(i);
    }
  }
  return crew;
}

// The head himself is not counted, so callers who want the strength of a whole side add 1.
int crew_size(std::uint32_t head, const EntityStore& store) { return static_cast<int>(crew_of(head, store).size()); }

// Frame count of the person's current animation at his facing; 9 without
// animation entries.
int anim_frames(const MovementSystem& movement, const Entity& e) {
  // The facing is taken modulo the set size, so a set with fewer entries than facings still yields
  // a valid entry. An entry that gives 0 frames counts as 12, so the result is never 0 and can be
  // used as a divisor.
  if (e.sprite_action < movement.animation_sets.size()) {
    const AnimationSet& set = movement.animation_sets[e.sprite_action];
    if (!set.empty()) {
      const AnimationEntry& entry = set[e.facing % set.size()];
      return entry.frames == 0 ? 12 : entry.frames;
    }
  }
  return 9;
}

// The sprite is looked up by character_kind, so a change of kind must come before this call to be
// seen. The frame is left as it was; callers who start a new animation set it to 0 themselves.
void show(Entity& e, std::uint8_t animation, const MovementSystem& movement) {
  e.body_state = animation;
  if (movement.actions.loaded()) e.sprite_action = movement.actions.lookup(e.character_kind, animation);
}

void stand(Entity& e, const MovementSystem& movement) {
  show(e, 2, movement);
  e.frame = 0;
}

// Stops at the last frame and does not loop: with 9 frames, frame 7 and step 4 give min(8, 11) =
// 8. Walking animations wrap with a modulo at their own call sites instead.
void advance_frame(Entity& e, int step, const MovementSystem& movement) {
  const int last = anim_frames(movement, e) - 1;
  e.frame = static_cast<std::uint8_t>(std::min(last, e.frame + step));
}

bool at_last_frame(const Entity& e, const MovementSystem& movement) { return e.frame + 1 >= anim_frames(movement, e); }

// Adds sub-unit deltas with carry into cells; positions never go below 0.
// A step that changes cell needs the new cell walkable when the old one is.
bool step_if_walkable(Entity& e, int dx, int dy, const MovementSystem& movement) {
  // On refusal nothing has changed, so a caller may try another direction from the same spot.
  // Example: cell 2, sub 94, dx 4 makes 290, which is cell 3, sub 2. Someone already standing on
  // an unwalkable cell may move on, which keeps him from being stuck there.
  const int x = std::max(0, pos_x(e) + dx), y = std::max(0, pos_y(e) + dy);
  const auto cx = static_cast<std::uint16_t>(x / kSub), cy = static_cast<std::uint16_t>(y / kSub);
  if ((cx != e.x || cy != e.y) && movement.cell_walkable(e.x, e.y) && !movement.cell_walkable(cx, cy)) return false;
  e.x = cx;
  e.y = cy;
  e.sub_x = static_cast<std::uint8_t>(x % kSub);
  e.sub_y = static_cast<std::uint8_t>(y % kSub);
  // The store is told of the new position after all four fields are set, so it never sees a
  // half-made move.
  if (movement.entities != nullptr) movement.entities->refresh_place(e);
  return true;
}

// Faces a point in sub-units: an axis below half of the other counts as 0.
void face_towards(Entity& e, BoutRecord* rec, int tx, int ty) {
  // Example: dx 100, dy 40 drops dy, since 40 is below 50, and gives a straight facing; dx 100, dy
  // 60 stays diagonal. At most one axis is dropped, because once dx is 0 the second test compares
  // against 0.
  int dx = tx - pos_x(e), dy = ty - pos_y(e);
  if (std::abs(dx) < std::abs(dy) / 2) dx = 0;
  if (std::abs(dy) < std::abs(dx) / 2) dy = 0;
  e.facing = facing_from_delta(sign(dx), sign(dy));
  // The record keeps the opposite direction, which anim_transition swaps in when a fighter comes
  // out of pose 23.
  if (rec != nullptr) rec->saved_facing = facing_away_from_delta(sign(dx), sign(dy));
}

// Unit step for each facing. Odd facings run along one axis and even ones are diagonal; the parity
// tests on facings further down rest on this.
constexpr int kDirX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kDirY[8] = {1, 0, -1, -1, -1, 0, 1, 1};

// Eighth turns from b to a, brought into 0..7 even for a negative difference: 1 against 7 is -6,
// which becomes 2.
int facing_gap(int a, int b) { return ((a - b) % 8 + 8) % 8; }
// True when two facings differ by at least a quarter turn either way. Gaps 0, 1 and 7 mean both
// look roughly the same way; two men face to face have gap 4 and pass.
bool side_gap(int e) { return e >= 2 && e <= 6; }

}  // namespace

// Order matters. The tests on sets 1 to 6, 9 and 10 answer for every animation of that set, so the
// last two lines on animations 12 and 14 are reached only by the remaining sets, such as 0 and 11.
bool is_sound_frame(int set, int animation, int frame) {
  if ((set == 0 || set == 11) && (animation == 15 || animation == 16)) return frame == 4;
  if (set == 4 || set == 5) return frame == 4;
  if (set == 1 || set == 2) return frame == 5;
  if (set == 3 || set == 9) return frame == 1;
  if (set == 6) return frame == 7;
  if (set == 10) return frame == 0 || frame == 3;
  if (animation == 12) return frame == 4;
  if (animation == 14) return frame == 8;
  return false;
}

// Picks the move number for a fighting set and a level l of 0 to 3, which choose_opener derives
// from the opponent's stance. The coin is drawn before finishing is looked at, so in sets 0 and 11
// the number of draws does not depend on finishing. Unknown sets and levels give move 0 without a
// draw.
int opening_move(int set, int l, bool finishing, IRng& rng) {
  switch (set) {
    case 0:
      switch (l) {
        case 0: return static_cast<int>(rng.next() & 1) + 1;
        case 1: return 5;
        case 2: return (rng.next() & 1) != 0 && finishing ? 12 : 9;
        case 3: return (rng.next() & 1) != 0 && finishing ? 15 : 14;
        default: return 0;
      }
    case 4:
    case 5:
      switch (l) {
        case 0: return (rng.next() & 1) != 0 ? 3 : 0;
        case 1: return 6;
        // Draws 0 and 1 settle the move at once. Draw 2 is the one that can finish; without
        // finishing it costs a second draw to choose between 10 and 8.
        case 2: {
          const std::uint32_t d = rng.next() % 3;
          if (d == 0) return 8;
          if (d == 1) return 10;
          if (finishing) return 12;
          return (rng.next() & 1) == 0 ? 10 : 8;
        }
        case 3: {
          const std::uint32_t d = rng.next() % 3;
          if (d == 0) return 13;
          if (d == 1) {
            if (finishing) return 15;
            return (rng.next() & 1) == 0 ? 14 : 13;
          }
          return 14;
        }
        default: return 0;
      }
    case 11:
      switch (l) {
        case 0: return 4;
        case 1: return 7;
        case 2: return (rng.next() & 1) != 0 && finishing ? 12 : 11;
        case 3: return (rng.next() & 1) != 0 && finishing ? 15 : 14;
        default: return 0;
      }
    default:
      return 0;
  }
}

// The counterpart of start_bout: gives back the look saved there and lets the person move again.
// The saved set has to be read before erase, which ends the record's life. With no record the
// entity is left untouched and the result is false.
bool BoutTable::remove(std::uint64_t person, Entity* entity, MovementSystem& movement) {
  BoutRecord* r = find(person);
  if (r == nullptr) return false;
  if (entity != nullptr) entity->character_kind = r->saved_set;
  movement.set_frozen(person, false);
  return erase(person);
}

// Besides subtype 30, a gang's listed boss counts whatever his subtype is. The gang range is
// tested first because it indexes boss_ids.
bool OrderSystem::counts_as_boss(const Entity& e, std::uint32_t id) const {
  return e.subtype == 30 || (e.gang >= 0 && e.gang <= 3 && env.boss_ids != nullptr && env.boss_ids[e.gang] == id);
}

// Returns the id of whoever speaks for this person in a group fight, or 0 for subtypes without a
// team. A 31 leads himself only if his chain of commanders leads back to him: id 5 under 7, with 7
// under 5, gives 5. Otherwise his crew leader is the answer.
std::uint32_t OrderSystem::bout_team_head(std::uint64_t index, const EntityStore& store) const {
  if (index >= store.size()) return 0;
  const Entity& e = store.entities[index];
  const std::uint32_t id = entity_id(index);
  if (e.subtype == 28) return id;
  if (e.subtype == 29) return e.crew_leader_id;
  if (e.subtype != 31) return 0;
  std::uint32_t at = e.commander;
  // The limit of 8 steps ends the climb when the commanders form a ring he is not part of.
  for (int step = 0; step < 8 && at != 0; ++step) {
    if (at == id) return id;
    const Entity* c = store.find(at);
    if (c == nullptr || c->alive == 0 || (c->subtype != 28 && c->subtype != 31 && c->subtype != 30)) break;
    at = c->commander;
  }
  return e.crew_leader_id;
}

namespace {

// A gun in the head's own hands is enough; otherwise more than half of his crew, rounded up, must
// be armed. With 4 members the bar is (4 + 1) / 2 = 2, so 3 are needed. Members who lead crews of
// their own are judged the same way until depth runs out, when only the carried item counts.
bool crew_armed(const Entity& head, std::uint32_t head_id, const EntityStore& store, bool boss, int depth) {
  if (boss) return false;
  if (gun_item(head.carried_item)) return true;
  if (head.subtype != 28 && head.subtype != 31) return false;
  if (depth <= 0) return false;
  const std::vector<std::uint64_t> crew = crew_of(head_id, store);
  int count = 0;
  for (std::uint64_t m : crew) {
    if (crew_armed(store.entities[m], entity_id(m), store, false, depth - 1)) ++count;
  }
  return count > (static_cast<int>(crew.size()) + 1) / 2;
}

}  // namespace

// Compares head counts, leaders included, and tells whether the attacker should take the target
// on. Bosses and targets outside gangs and police are always accepted, as are indexes out of
// range.
bool OrderSystem::bout_odds(std::uint64_t attacker, std::uint64_t target, const EntityStore& store) {
  if (attacker >= store.size() || target >= store.size()) return true;
  const Entity& a = store.entities[attacker];
  const Entity& t = store.entities[target];
  const int own = crew_size(entity_id(attacker), store) + 1;
  if (counts_as_boss(t, entity_id(target))) return true;
  int e = 0;
  if (t.subtype == 28 || t.subtype == 31) {
    e = crew_size(entity_id(target), store) + 1;
  } else if (t.subtype == 29) {
    const std::uint32_t head = bout_team_head(target, store);
    // A crew member brings his whole team into the count, not just himself. If his head cannot be
    // found he stands alone and counts 1.
    e = store.find(head) != nullptr ? crew_size(head, store) + 1 : 1;
  } else if (is_police(t)) {
    e = 1;
  } else {
    return true;
  }
  // An order with flag 0x2 accepts worse odds. Against 6 enemies an armed crew needs 3 people (3 *
  // 2 >= 6), an unarmed one 4 (4 * 3 >= 12), and without the flag it takes 6.
  const OrderSlot* slot = const_cast<OrderSystem*>(this)->slot_of(attacker);
  if (slot != nullptr && slot->current && (slot->current->flags & 0x2) != 0) {
    if (crew_armed(a, entity_id(attacker), store, counts_as_boss(a, entity_id(attacker)), 2)) return own * 2 >= e;
    return own * 3 >= e * 2;
  }
  return own >= e;
}

// Opens one side of a bout in state 7, closing in. A person who already has a record is left
// alone, which lets pair_off call this for both sides without disturbing a running fight. Opponent
// 0 is allowed: he then waits until bout_update finds him an enemy.
void OrderSystem::start_bout(std::uint64_t index, std::uint32_t opponent, std::uint8_t facing,
                             MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store == nullptr || index >= store->size() || bouts.find(index) != nullptr) return;
  Entity& e = store->entities[index];
  BoutRecord r;
  r.person = static_cast<std::int32_t>(index);
  r.opponent = opponent;
  r.state = 7;
  // The stored facing sits in bits 3 to 7 of the flags, next to the outcome flags. It has room for
  // 0..31, which is why readers mask it with 7 or check its range.
  r.flags = static_cast<std::uint32_t>(facing & 0x1F) << 3;
  r.set_hits(15);
  // Must be taken before the kind is changed below, since BoutTable::remove puts this value back
  // when the bout ends.
  r.saved_set = e.character_kind;
  // An old walk is cancelled and the slot's walking mark cleared before the freeze, so that from
  // here on the fight alone moves him.
  movement.cancel_walk(index);
  if (OrderSlot* slot = slot_of(index)) slot->walking = 0;
  movement.set_frozen(index, true);
  BoutRecord& rec = bouts.put(r);
  // The drawn value is not used, but the draw moves the random stream on. Dropping it would shift
  // every later roll.
  rng.next();
  const bool boss = counts_as_boss(e, entity_id(index));
  // This shows only on a fighter without an opponent, because with one each branch below sets the
  // kind afresh.
  if (gang_fighter(e) && !boss && e.character_kind == e.carried_item) e.character_kind = 0;
  const Entity* o = store->find(opponent);
  if (o != nullptr) {
    if (is_police(e)) {
      e.character_kind = static_cast<std::uint8_t>((e.ability_bytes >> 24) & 0xFF);
    } else if ((e.subtype == 28 || e.subtype == 29 || e.subtype == 31) && !boss && e.bare_hands == 0) {
      // Equal skills go to set 11: fists 20 and knives 20 pass the test. Otherwise a coin toss,
      // costing one more draw, chooses between sets 4 and 5.
      if (e.stats[kFists] <= e.stats[kKnives] || e.knife_mode == 2) {
        e.character_kind = 11;
      } else {
        e.character_kind = (rng.next() & 1) == 0 ? 5 : 4;
      }
    } else {
      e.character_kind = 0;
    }
    show(e, 1, movement);
  } else {
    show(e, 2, movement);
  }
  e.frame = 0;
  if (o != nullptr) face_towards(e, &rec, pos_x(*o), pos_y(*o));
}

// The quiet way out: it draws no random number, and a person who had no bout keeps his pose.
// stop_bout, in contrast, draws and resets the pose in either case.
void OrderSystem::end_bout(std::uint64_t index, MovementSystem& movement) {
  EntityStore* store = env.entities;
  Entity* e = store != nullptr && index < store->size() ? &store->entities[index] : nullptr;
  if (!bouts.remove(index, e, movement)) return;
  if (e != nullptr) stand(*e, movement);
}

// Puts a person on the ground for a while by giving him a record in state 9, which bout_update
// counts down. fall_kind 1 or 2 chooses the fall, and 0 lets the current pose decide. It is set to
// 3 on the way, so a second call while it still holds 3 does nothing.
void OrderSystem::knock_down(std::uint64_t index, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store == nullptr || index >= store->size()) return;
  Entity& e = store->entities[index];
  int kind = e.fall_kind;
  if (kind == 0) {
    const int a = e.body_state;
    if (a == 17 || a == 20 || a == 21) {
      kind = 1;
    } else if (a == 18 || a == 19 || a == 22 || a == 23 || a == 28) {
      kind = 2;
    }
  }
  if (kind != 1 && kind != 2) return;
  show(e, kind == 1 ? 20 : 19, movement);
  e.frame = 0;
  e.fall_kind = 3;
  const BoutRecord* old = bouts.find(index);
  BoutRecord r;
  r.person = static_cast<std::int32_t>(index);
  r.state = 9;
  r.entry = 1;
  r.set_hits(15);
  // During a bout the current kind may be the fighting look, so the look from before the fight is
  // carried over from the old record. It has to be read before put stores the new one.
  r.saved_set = old != nullptr ? old->saved_set : e.character_kind;
  const std::uint32_t d = rng.next();
  // Setting the upper bit gives a minimum: kind 1 lies 32 to 63 ticks beyond the animation, kind 2
  // 64 to 127. With 9 frames and d & 31 equal to 5, the timer is 9 + 37 = 46. The sum is capped at
  // 255 to fit its byte.
  const int extra = kind == 1 ? static_cast<int>((d & 31) | 32) : static_cast<int>((d & 63) | 64);
  r.timer = static_cast<std::uint8_t>(std::min(255, anim_frames(movement, e) + extra));
  rng.next();
  bouts.put(r);
  movement.set_frozen(index, true);
}

// Ends the bout of someone who can still fight and is not down yet, and turns his stance into the
// kind of fall.
void OrderSystem::knock_out(std::uint64_t index, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store == nullptr || index >= store->size()) return;
  Entity& e = store->entities[index];
  const BoutRecord* r = bouts.find(index);
  if (!can_fight(e) || r == nullptr || r->state == 9) return;
  // The stance lives in the record, so it is copied out before remove erases it. Remove also
  // restores character_kind, and knock_down then saves that restored kind in the new record.
  e.fall_kind = static_cast<std::uint8_t>(r->stance());
  bouts.remove(index, &e, movement);
  knock_down(index, movement, rng);
  rng.next();
  stand(e, movement);
}

void OrderSystem::stop_bout(std::uint64_t index, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  Entity* e = store != nullptr && index < store->size() ? &store->entities[index] : nullptr;
  bouts.remove(index, e, movement);
  rng.next();
  if (e != nullptr) stand(*e, movement);
}

// Like stop_bout, but the stance outlives the record in fall_kind, where a later knock_down looks
// first.
void OrderSystem::leave_bout(std::uint64_t index, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store != nullptr && index < store->size()) {
    if (const BoutRecord* r = bouts.find(index)) store->entities[index].fall_kind = static_cast<std::uint8_t>(r->stance());
  }
  stop_bout(index, movement, rng);
}

// Makes a head and his crew hurry. At depth 2 the crews of members who lead their own are
// included. Such a member is handled twice, once here and once as head of the inner call, which is
// harmless because each change sets a fixed value.
void OrderSystem::hurry_crew(std::uint64_t head, int depth, MovementSystem& movement, EntityStore& store) {
  std::vector<std::uint64_t> persons{head};
  for (std::uint64_t m : crew_of(entity_id(head), store)) persons.push_back(m);
  for (std::uint64_t p : persons) {
    Entity& e = store.entities[p];
    if (OrderSlot* slot = slot_of(p); slot != nullptr && slot->current) {
      slot->current->flags |= 0x10;
      // Clearing the counter cuts short a wait that this order is in during phase 5.
      if (slot->current->kind == order_kind::kKillPerson && slot->current->phase() == 5) slot->wait_counter = 0;
    }
    if (movement.walking(p)) movement.set_hurry(p, 1);
    if (e.body_state == 0) show(e, 1, movement);
    if (p != head && depth > 1 && (e.subtype == 28 || e.subtype == 31)) hurry_crew(p, depth - 1, movement, store);
  }
}

namespace {

// Whether anyone of a head's crew, to depth 2, has a current order of a kind
// or an active bout.
template <class Test>
bool crew_any(std::uint32_t head, const EntityStore& store, int depth, Test test) {
  // The head himself is not tested, so a caller who cares about him has to ask separately. The
  // test gets store indexes, and the search stops at the first match.
  for (std::uint64_t m : crew_of(head, store)) {
    if (test(m)) return true;
    const Entity& e = store.entities[m];
    if (depth > 1 && (e.subtype == 28 || e.subtype == 31) && crew_any(entity_id(m), store, depth - 1, test)) return true;
  }
  return false;
}

}  // namespace

// Decides how an attack goes on and reports it: 0 means not yet, the crew is still closing up; 1
// means hand to hand; 2 means shooting. The choice is made for the whole crew by its head, so that
// members do not each start a different kind of fight.
int OrderSystem::assault_fight(std::uint64_t attacker, std::uint64_t target, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store == nullptr || attacker >= store->size() || target >= store->size()) return 0;
  Entity& a = store->entities[attacker];
  const Entity& t = store->entities[target];
  const std::uint32_t tid = entity_id(target);
  const auto fight_alone = [&]() {
    if (!bouts.is_active(attacker)) pair_off(attacker, tid, a.facing, movement, rng);
    return 1;
  };
  // An ordinary crew member leaves the decision to his head; others decide for themselves. If the
  // head is not found, he fights alone.
  std::uint64_t decider = attacker;
  if (a.subtype == 29 && !counts_as_boss(a, entity_id(attacker))) {
    const std::uint32_t head = bout_team_head(attacker, *store);
    if (store->find(head) == nullptr) return fight_alone();
    decider = head - 1;
  }
  Entity& d = store->entities[decider];
  const std::uint32_t did = entity_id(decider);
  // Bosses and anyone who is not a gang fighter have no crew decision to make. It is the attacker
  // who fights then, not the decider.
  if (!(gang_fighter(d) && d.subtype != 30 && !counts_as_boss(d, did))) return fight_alone();
  const auto shooting = [&](std::uint64_t p) {
    const OrderSlot* s = slot_of(p);
    return s != nullptr && s->current && s->current->kind == order_kind::kShootTarget;
  };
  // Once anyone on the side is shooting, the rest join in with guns. This is asked before the bout
  // test, so shooting wins when both are going on.
  if (shooting(decider) || crew_any(did, *store, 2, shooting)) {
    order_shoot(decider, t.tag, tid);
    return 2;
  }
  if (crew_any(did, *store, 2, [&](std::uint64_t p) { return bouts.is_active(p); })) return 1;
  // A bonus for the margin below. A decider without an order starts at 0; with one he gets 0 to 2,
  // less if the order has flag 0x2, more for kinds 0 and 14. Disposition and alertness each shift
  // it by one.
  int m = 0;
  if (const OrderSlot* s = slot_of(decider); s != nullptr && s->current) {
    const bool plain = s->current->kind == 0 || s->current->kind == 14;
    if ((s->current->flags & 0x2) != 0) {
      m = plain ? 1 : 0;
    } else {
      m = plain ? 2 : 1;
    }
  }
  if (d.disposition(t.gang) > 128) ++m;
  if (d.alertness > 32) --m;
  m = std::min<int>(static_cast<std::uint8_t>(m), 3);
  // Example: bonus 1, crews of 3 and 2 give margin 2. That is under 3, so unless the target is
  // within one cell on both axes the crew is hurried along and the attack waits. A margin of 3
  // starts the fight from any distance.
  const auto margin = static_cast<std::uint8_t>(m + crew_size(did, *store) - crew_size(tid, *store));
  if (margin < 3 && (std::abs(t.x - d.x) > 1 || std::abs(t.y - d.y) > 1)) {
    hurry_crew(decider, 2, movement, *store);
    return 0;
  }
  // Used when either side has no gang in 0..3, so that the stance table is not read out of range.
  int stance = 2;
  if (env.gangs != nullptr && d.gang >= 0 && d.gang <= 3 && t.gang >= 0 && t.gang <= 3 &&
      static_cast<std::size_t>(d.gang) < env.gangs->size()) {
    stance = (*env.gangs)[static_cast<std::size_t>(d.gang)].stance[static_cast<std::size_t>(t.gang)];
  }
  // Guns need an armed crew and either a stance of 3 or more or an alertness below 16; everything
  // else is settled by hand.
  if (!crew_armed(d, did, *store, false, 2) || (stance < 3 && d.alertness >= 16)) {
    engage_crews(decider, tid, movement, rng);
    return 1;
  }
  order_shoot(decider, t.tag, tid);
  return 2;
}

// Pairs a whole crew off against the target and his crew. Each fighter in turn, the attacker
// first, takes the nearest enemy not yet taken. When the enemies run out, the others start without
// an opponent and wait for one to come free.
void OrderSystem::engage_crews(std::uint64_t attacker, std::uint32_t target_id, MovementSystem& movement, IRng& rng) {
  EntityStore* store = env.entities;
  if (store == nullptr || attacker >= store->size() || store->find(target_id) == nullptr) return;
  std::vector<std::uint64_t> side{target_id - 1};
  for (std::uint64_t m : crew_of(target_id, *store)) {
    if (can_fight(store->entities[m])) side.push_back(m);
  }
  const std::uint8_t facing = store->entities[attacker].facing;
  const auto pair = [&](std::uint64_t fighter) {
    // start_bout ignores anyone who still has a record, so an inactive one has to go first.
    bouts.remove(fighter, &store->entities[fighter], movement);
    std::uint32_t opponent = 0;
    if (!side.empty()) {
      const Entity& f = store->entities[fighter];
      std::size_t best = 0;
      std::int64_t best_d = -1;
      for (std::size_t k = 0; k < side.size(); ++k) {
        const Entity& o = store->entities[side[k]];
        const std::int64_t dx = pos_x(o) - pos_x(f), dy = pos_y(o) - pos_y(f);
        // Squares are summed in 64 bits, since a distance in sub-units across a large map could
        // overflow an int. On equal distances the enemy listed first wins.
        const std::int64_t dd = dx * dx + dy * dy;
        if (best_d < 0 || dd < best_d) {
          best_d = dd;
          best = k;
        }
      }
      const std::uint64_t o = side[best];
      // The enemy is struck off even if he turns out to be busy with someone else. The fighter
      // then gets opponent 0 and no second choice.
      side.erase(side.begin() + static_cast<std::ptrdiff_t>(best));
      const BoutRecord* orec = bouts.find(o);
      const bool busy = bouts.is_active(o) && orec->opponent != 0 && orec->opponent != entity_id(fighter);
      opponent = busy ? 0 : entity_id(o);
    }
    pair_off(fighter, opponent, facing, movement, rng);
  };
  if (!bouts.is_active(attacker)) pair(attacker);
  for (std::uint64_t m : crew_of(entity_id(attacker), *store)) {
    if (can_fight(store->entities[m]) && !bouts.is_active(m)) pair(m);
  }
}

// If the target's head is already fighting, the attacker goes for the head, and only his own side
// is opened so that the head's running bout stays as it is. Otherwise the two are paired off in
// the usual way.
void OrderSystem::join_or_start_bout(std::uint64_t attacker, std::uint64_t target, std::uint8_t facing,
                                     MovementSystem& movement, IRng& rng, EntityStore& store) {
  const std::uint32_t head = bout_team_head(target, store);
  if (head != 0 && head != entity_id(target) && store.find(head) != nullptr && bouts.in_bout(head - 1)) {
    start_bout(attacker, head, facing, movement, rng);
    return;
  }
  if (!bouts.in_bout(attacker)) pair_off(attacker, entity_id(target), facing, movement, rng);
}

void OrderSystem::pair_off(std::uint64_t fighter, std::uint32_t opponent, std::uint8_t facing, MovementSystem& movement,
                           IRng& rng) {
  start_bout(fighter, opponent, facing, movement, rng);
  // A bout has two sides: the opponent is drawn in unless he fights already.
  if (opponent != 0) start_bout(opponent - 1, entity_id(fighter), facing, movement, rng);
}

// Finds someone for a crew member who stands idle in a group fight. It goes from the enemy his own
// side is fighting to that enemy's team head, and returns the first of that team, head before
// crew, who has an active bout but no opponent. 0 means nobody is free.
std::uint32_t OrderSystem::free_enemy_for(std::uint32_t head, const EntityStore& store) const {
  if (store.find(head) == nullptr) return 0;
  // The enemy fighting the head, or the first of his crew who fights.
  std::uint32_t enemy = 0;
  if (const BoutRecord* r = bouts.find(head - 1); r != nullptr && r->opponent != 0) enemy = r->opponent;
  if (enemy == 0) {
    for (std::uint64_t m : crew_of(head, store)) {
      const BoutRecord* r = bouts.find(m);
      if (r != nullptr && r->opponent != 0) {
        enemy = r->opponent;
        break;
      }
    }
  }
  if (enemy == 0 || store.find(enemy) == nullptr) return 0;
  const std::uint32_t enemy_head = bout_team_head(enemy - 1, store);
  const Entity* eh = store.find(enemy_head);
  if (eh == nullptr || !can_fight(*eh) || !bouts.is_active(enemy_head - 1)) return 0;
  // The record is there because is_active has just confirmed it for the same person.
  if (bouts.find(enemy_head - 1)->opponent == 0) return enemy_head;
  for (std::uint64_t m : crew_of(enemy_head, store)) {
    const BoutRecord* r = bouts.find(m);
    if (bouts.is_active(m) && r->opponent == 0) return entity_id(m);
  }
  return 0;
}

void OrderSystem::update_all_bouts(MovementSystem& movement, IRng& rng) {
  if (bouts.empty() || env.entities == nullptr) return;
  // The persons are copied first because an update may add or drop records, which would upset a
  // loop over the records themselves. A person whose first record is made during this pass gets
  // his first update on the next one.
  bouts.scratch.clear();
  for (const BoutRecord& r : bouts.records) bouts.scratch.push_back(static_cast<std::uint64_t>(r.person));
  // A person whose record an earlier update dropped is passed over there.
  // Until a record is added or dropped, the k-th person's is the k-th.
  for (std::size_t k = 0; k < bouts.scratch.size(); ++k) bout_update(bouts.scratch[k], movement, rng, k);
}

// Sets up one attack. It returns false when the fighter only shifts sideways this time; otherwise
// it fills in the hit roll, move, animation, timer and flags that the wind-up and the defender's
// reaction work from.
bool OrderSystem::choose_opener(Entity& f, Entity& o, BoutRecord& own, BoutRecord& theirs, IRng& rng,
                                bool opponent_boss, MovementSystem& movement) {
  (void)opponent_boss;
  f.facing = static_cast<std::uint8_t>(own.stored_facing() & 7);
  // Odd facings are straight, and blows are struck from those unless the opponent is staggered. A
  // diagonal 4 turns to 5 or 3; with 5, index 5 / 2 = 2 gives a push of (5, 0), which bout_update
  // travels in two ticks, 4 and then 1.
  if ((f.facing & 1) == 0 && theirs.stance() != BoutRecord::kStaggered) {
    const std::uint32_t d = rng.next();
    face_towards(f, &own, pos_x(o), pos_y(o));
    const int turned = (f.facing + ((d & 1) != 0 ? 1 : 7)) & 7;
    // He keeps the straight facing he stepped to, so the next opener strikes.
    own.set_stored_facing(turned);
    static constexpr int kSideX[4] = {-5, 0, 5, 0}, kSideY[4] = {0, -5, 0, 5};
    own.push_x = static_cast<std::int16_t>(kSideX[turned / 2]);
    own.push_y = static_cast<std::int16_t>(kSideY[turned / 2]);
    // Overrides the state 1 that the caller has just set, so that he tries for an opener again
    // once the push is used up.
    own.state = 0;
    return false;
  }
  // The blow roll.
  const int set = f.character_kind;
  // Skill with the current set: fists 40 give 40 / 8 + 1 = 6. Sets without a matching stat stay at
  // 1.
  int factor = 1;
  if (set == 0 || set == 4 || set == 5) {
    factor = f.stats[kFists] / 8 + 1;
  } else if (set == 11) {
    factor = f.stats[kKnives] / 8 + 1;
  }
  // Bosses and ordinary people get a random 0 to 3, which costs a draw. For subtypes 17 and 19 it
  // comes from one byte, so it lies in 0..7, and for gang fighters from their stat, both without a
  // draw.
  int evasion = 0;
  if (counts_as_boss(o, static_cast<std::uint32_t>(theirs.person + 1))) {
    evasion = static_cast<int>(rng.next() & 3);
  } else if (o.subtype == 17 || o.subtype == 19) {
    evasion = static_cast<int>(o.ability_bytes & 0xFF) / 32;
  } else if (o.subtype == 28 || o.subtype == 29 || o.subtype == 31) {
    evasion = o.stats[kStealth] / 8;
  } else {
    evasion = static_cast<int>(rng.next() & 3);
  }
  const int column = cell_distance(f.x, f.y, f.sub_x, f.sub_y, o.x, o.y, o.sub_x, o.sub_y);
  const bool roll = hit_roll(combat_tables, factor, evasion + 1, set, column, rng);
  own.flags = roll ? own.flags | BoutRecord::kRollHit : own.flags & ~BoutRecord::kRollHit;
  // A neutral opponent's stored facing may be out of date, so it is refreshed before the side test
  // compares with it.
  if (theirs.stance() == BoutRecord::kNeutral) theirs.set_stored_facing(o.facing & 7);
  own.flags &= ~BoutRecord::kSideHit;
  if (side_gap(facing_gap(own.stored_facing(), theirs.stored_facing()))) {
    own.flags |= BoutRecord::kSideHit;
  } else {
    // The stored facings gave no side hit, so he turns to where the opponent really is and tests
    // again. A staggered opponent is aimed at some way along his stored facing: with facing 1 and
    // pose 22 the point lies 27 sub-units to the left. These reaches match the distances in
    // bout_knock_back.
    int tx = pos_x(o), ty = pos_y(o);
    if (theirs.stance() == BoutRecord::kStaggered) {
      const int sf = theirs.stored_facing() & 7;
      const int reach = o.body_state == 23 ? 19 : (o.body_state == 22 || o.body_state == 28) ? 27 : 0;
      tx += kDirX[sf] * reach;
      ty += kDirY[sf] * reach;
    }
    face_towards(f, &own, tx, ty);
    if (side_gap(facing_gap(f.facing, theirs.stored_facing()))) own.flags |= BoutRecord::kSideHit;
    own.set_stored_facing(f.facing);
  }
  // The worse the opponent's stance, the higher the level: neutral gives 0 or 1, guarded 1 or 2,
  // staggered 3 without a draw.
  int l = 0;
  switch (theirs.stance()) {
    case BoutRecord::kNeutral: l = static_cast<int>(rng.next() & 1); break;
    case BoutRecord::kGuarded: l = static_cast<int>(rng.next() & 1) + 1; break;
    case BoutRecord::kStaggered: l = 3; break;
    default: l = 0; break;
  }
  // A finishing move needs item 9 or 10, an opponent with one hit left and a roll that succeeded.
  const bool finishing = (f.carried_item == 9 || f.carried_item == 10) && theirs.hits() == 1 && roll;
  const int move = opening_move(set, l, finishing, rng);
  own.move = static_cast<std::uint8_t>(move);
  static constexpr std::uint8_t kMoveAnimation[16] = {7, 11, 15, 8, 15, 16, 9, 16, 7, 16, 9, 16, 14, 7, 12, 14};
  show(f, kMoveAnimation[move & 15], movement);
  // Move 14 from a diagonal is turned one step back, which makes the facing straight: 4 becomes 3.
  if (move == 14 && (f.facing & 1) == 0) f.facing = static_cast<std::uint8_t>((f.facing + 7) & 7);
  if (!bout_transitions.empty()) {
    int selector = 0;
    if (roll) {
      selector = 3;
      own.flags &= ~BoutRecord::kSideHit;
    } else if ((own.flags & BoutRecord::kSideHit) != 0) {
      selector = 2;
    }
    // Each move has four rows. Move 5 with a successful roll reads row 5 * 4 + 3 = 23. A hit
    // clears the side flag, so here it counts only for a failed roll. If the row is missing or
    // empty, nothing is drawn and timer and entry keep their old values.
    const std::size_t row = static_cast<std::size_t>(move) * 4 + static_cast<std::size_t>(selector);
    if (row < bout_transitions.size() && !bout_transitions[row].empty()) {
      const auto& entries = bout_transitions[row];
      const std::size_t pick = rng.next() % entries.size();
      own.entry = static_cast<std::uint8_t>(pick);
      own.timer = entries[pick].timer;
      own.flags = (entries[pick].connect & 1) != 0 ? own.flags | BoutRecord::kConnects : own.flags & ~BoutRecord::kConnects;
    }
  }
  return true;
}

// Works out the defender's reaction when the wind-up ends: own is his record, already holding the
// attacker's move and roll, and attacker is the striker's. The table gives the next move, which
// fixes his pose, stance and facing and whether the attacker has to shift afterwards.
void OrderSystem::anim_transition(Entity& d, BoutRecord& own, BoutRecord& attacker, IRng& rng,
                                  MovementSystem& movement) {
  if (d.body_state == 23) own.entry = 0;
  attacker.flags &= ~BoutRecord::kKnockedBack;
  const int e = facing_gap(own.stored_facing(), attacker.stored_facing());
  own.flags = side_gap(e) ? own.flags | BoutRecord::kSideHit : own.flags & ~BoutRecord::kSideHit;
  const bool rolled = (own.flags & BoutRecord::kRollHit) != 0;
  int next = own.move;
  // Unlike in choose_opener, side and roll add up here: a roll alone reads row 1 of the move, side
  // alone row 2, both row 3.
  const std::size_t row = static_cast<std::size_t>(own.move) * 4 + (side_gap(e) ? 2 : 0) + (rolled ? 1 : 0);
  if (row < bout_transitions.size() && !bout_transitions[row].empty()) {
    const auto& entries = bout_transitions[row];
    const std::size_t pick = rng.next() % entries.size();
    const BoutTransition& t = entries[pick];
    own.entry = static_cast<std::uint8_t>(pick);
    // With max_hits 4 a draw of 6 costs 6 % 4 + 1 = 3 hits, taking 15 down to 12. The draw is made
    // even if the roll failed, but then nothing is taken off.
    const int h = t.max_hits != 0 ? static_cast<int>(rng.next() % t.max_hits) + 1 : 0;
    if (rolled) own.set_hits(std::max(0, own.hits() - h));
    next = t.next_move;
  }
  own.move = static_cast<std::uint8_t>(next);
  // Both values must be read here, because the switch changes the stance and show changes the
  // pose.
  const bool was_staggered = own.stance() == BoutRecord::kStaggered;
  const bool from_23 = d.body_state == 23;
  const auto turn_from_hit = [&]() {
    if (e >= 3 && e <= 5 && (own.flags & BoutRecord::kSideHit) != 0) {
      // Turns all three facings by the same amount so that the gap to the attacker ends up at 6: a
      // gap of 4 adds 2, a gap of 3 adds 3. The gap e from before the turn is used throughout.
      d.facing = static_cast<std::uint8_t>(((d.facing - e + 6) % 8 + 8) % 8);
      own.saved_facing = static_cast<std::uint8_t>(((own.saved_facing - e + 6) % 8 + 8) % 8);
      own.set_stored_facing(((own.stored_facing() - e + 6) % 8 + 8) % 8);
    }
  };
  // Marks the attacker, not the defender. The flag is set when the defender becomes staggered or
  // comes out of it, and the attacker acts on it once his blow has played out.
  const auto knock_back_attacker = [&]() { attacker.flags |= BoutRecord::kKnockedBack; };
  const auto swap_saved = [&]() {
    if (!from_23) return;
    std::swap(d.facing, own.saved_facing);
    own.set_stored_facing(d.facing & 7);
  };
  std::uint8_t animation = d.body_state;
  bool keep = false;
  switch (next) {
    case 0: animation = 2; own.set_stance(BoutRecord::kNeutral); break;
    case 1: animation = (own.stored_facing() & 1) != 0 ? 32 : 27; own.set_stance(BoutRecord::kNeutral); break;
    case 2: animation = 33; own.set_stance(BoutRecord::kGuarded); break;
    case 3: animation = 17; turn_from_hit(); own.set_stance(BoutRecord::kGuarded); break;
    case 4:
      animation = 28;
      turn_from_hit();
      own.set_stance(BoutRecord::kStaggered);
      if (!was_staggered) knock_back_attacker();
      break;
    case 5:
      animation = 23;
      own.set_stance(BoutRecord::kStaggered);
      if (!was_staggered) knock_back_attacker();
      // Roughly the opposite direction, forced onto a diagonal: facing 5 gives 1 & 6 = 0, facing 0
      // gives 4.
      own.set_stored_facing(((d.facing - 4) & 6));
      break;
    case 6:
      if (from_23) {
        keep = true;
      } else {
        animation = 22;
        own.set_stance(BoutRecord::kStaggered);
        if (!was_staggered) knock_back_attacker();
      }
      break;
    case 7: break;  // pose, stance and frame stay; the timer follows the pose
    case 8: animation = 21; own.set_stance(BoutRecord::kGuarded); break;
    case 9:
      animation = 18;
      own.set_stance(BoutRecord::kStaggered);
      if (!was_staggered) knock_back_attacker();
      break;
    case 10: animation = 20; own.set_stance(BoutRecord::kNeutral); break;
    case 11:
      swap_saved();
      animation = 48;
      own.set_stance(BoutRecord::kGuarded);
      if (was_staggered) knock_back_attacker();
      break;
    case 12:
      swap_saved();
      animation = 19;
      own.set_stance(BoutRecord::kNeutral);
      if (was_staggered) knock_back_attacker();
      break;
    default: keep = true; break;
  }
  if (keep) return;
  show(d, animation, movement);
  // The reaction lasts as long as its animation. The caller copies this timer to the attacker, so
  // that he waits for the reaction to end.
  own.timer = static_cast<std::uint8_t>(std::min(255, anim_frames(movement, d)));
  if (next != 7) d.frame = 0;
}

// Gives the attacker a new position for his next opener by setting a push, which bout_update then
// travels. Against an upright opponent it is a step of 10 along a facing one eighth off his own;
// against a staggered one he follows the direction in that opponent's record.
void OrderSystem::bout_knock_back(Entity&, BoutRecord& own, const BoutRecord& theirs, IRng& rng) {
  if (theirs.stance() == BoutRecord::kNeutral || theirs.stance() == BoutRecord::kGuarded) {
    const std::uint32_t d = rng.next();
    const int sf = (own.stored_facing() + ((d & 1) != 0 ? 1 : 7)) & 7;
    own.set_stored_facing(sf);
    static constexpr int kX[4] = {-10, 0, 10, 0}, kY[4] = {0, -10, 0, 10};
    own.push_x = static_cast<std::int16_t>(kX[sf / 2]);
    own.push_y = static_cast<std::int16_t>(kY[sf / 2]);
    rng.next();
  } else {
    const int sf = theirs.stored_facing();
    // Diagonals use 19 on both axes, about as long as 27 along one. A push of 27 takes 7 ticks at
    // 4 per tick.
    static constexpr int kX[8] = {-19, -27, -19, 0, 19, 27, 19, 0}, kY[8] = {19, 0, -19, -27, -19, 0, 19, 27};
    // A stored facing can be as high as 31, so the range is checked before it indexes the tables.
    // Beyond 7 there is no push, but the random stream still moves on.
    if (sf <= 7) {
      own.push_x = static_cast<std::int16_t>(kX[sf]);
      own.push_y = static_cast<std::int16_t>(kY[sf]);
      rng.next();
      if ((sf & 1) != 0) rng.next();
    } else {
      rng.next();
      rng.next();
    }
  }
  own.state = 0;
}

// One tick of one fighter. State 7 closes in, 0 chooses the opener, 1 winds up, 2 plays the blow
// out, 4 and 5 are the defender's reaction and the pause after it, 3 and 6 wait for the other man,
// and 9 lies on the ground. Partners change each other's records here: the attacker's steps put
// the defender into 3, 4 and back to 0, so a state must not be changed without looking at the
// partner's.
void OrderSystem::bout_update(unsigned long long index, MovementSystem& movement, IRng& rng, std::size_t record_at) {
  // The record is looked up once; it stays in place until the table gains or
  // loses a record, and every path that does so returns right after.
  BoutRecord* rec = bouts.find(index, record_at);
  if (rec == nullptr) return;
  EntityStore* store = env.entities;
  if (store == nullptr || index >= store->size()) {
    bouts.erase(index);
    return;
  }
  Entity& e = store->entities[index];
  const int step = std::max(tick_multiplier, 1);
  const std::uint32_t my_id = entity_id(index);
  // Comes before the state 9 test, so a man on the ground who can no longer fight loses his record
  // too.
  if (!can_fight(e)) {
    bouts.remove(index, &e, movement);
    return;
  }
  movement.set_frozen(index, true);
  if (rec->state == 9) {
    advance_frame(e, step, movement);
    // The strict comparison keeps the timer from going below 0 in its unsigned byte when the step
    // is larger than what is left.
    if (rec->timer > step) {
      rec->timer = static_cast<std::uint8_t>(rec->timer - step);
    } else {
      bouts.remove(index, &e, movement);
      stand(e, movement);
    }
    return;
  }
  // A push takes up the whole tick, at most 4 sub-units per axis whatever the step. A blocked cell
  // cancels the rest of it, so nobody keeps pushing against a wall.
  if (rec->pushing()) {
    const int mx = std::clamp<int>(rec->push_x, -4, 4), my = std::clamp<int>(rec->push_y, -4, 4);
    if (step_if_walkable(e, mx, my, movement)) {
      rec->push_x = static_cast<std::int16_t>(rec->push_x - mx);
      rec->push_y = static_cast<std::int16_t>(rec->push_y - my);
      if (!rec->pushing()) {
        stand(e, movement);
      } else {
        show(e, 0, movement);
        e.frame = static_cast<std::uint8_t>((e.frame + step) % anim_frames(movement, e));
      }
    } else {
      rec->push_x = rec->push_y = 0;
      stand(e, movement);
    }
    return;
  }
  // Only ticks that get this far count; time spent on the ground or being pushed does not. The
  // limit ends bouts in which the two never reach each other.
  if (++rec->ticks >= 2048) {
    stop_bout(index, movement, rng);
    ++bouts_timed_out;
    return;
  }
  // Pose and frame in one number: pose 12, frame 4 is 12 * 256 + 4 = 3076. A frame that stays up
  // for several ticks thus raises its event once.
  const auto key = static_cast<std::int16_t>(e.body_state * 256 + e.frame);
  if (is_sound_frame(e.character_kind, e.body_state, e.frame) && key != rec->last_frame_key) {
    rec->last_frame_key = key;
    if (gang_fighter(e)) {
      int kind = 0;
      if (e.body_state == 12) kind = 20;
      if (e.body_state == 14) kind = 21;
      if (e.body_state == 15 || e.body_state == 16) kind = 17;
      if (kind != 0) push_sim_event(static_cast<std::uint8_t>(kind), e, index, 0);
    }
  }
  if (rec->opponent == 0 && rec->state == 7) {
    if (gang_fighter(e) && e.subtype != 30 && !counts_as_boss(e, my_id) && e.gang >= 0) {
      const std::uint32_t head = bout_team_head(index, *store);
      const std::uint32_t enemy = free_enemy_for(head, *store);
      if (enemy != 0) {
        rec->opponent = enemy;
        show(e, 1, movement);
        // No enemy is free. He keeps waiting as long as his head is still fighting and gives up as
        // soon as the head is not.
        e.frame = 0;
      } else if (store->find(head) == nullptr || !bouts.is_active(head - 1)) {
        stop_bout(index, movement, rng);
        return;
      }
    } else if (pedestrian(e)) {
      // The old record is removed first so that he gets his own look back before he falls.
      // knock_down may decline to make a new record, and in that case he simply stands.
      bouts.remove(index, &e, movement);
      rng.next();
      knock_down(index, movement, rng);
      if (bouts.find(index) == nullptr) stand(e, movement);
      return;
    } else if (is_police(e)) {
      stop_bout(index, movement, rng);
      return;
    }
  }
  Entity* o = nullptr;
  BoutRecord* orec = nullptr;
  if (rec->opponent == 0) {
    rec->state = 7;
  } else {
    o = store->find(rec->opponent);
    if (o == nullptr) {
      stop_bout(index, movement, rng);
      return;
    }
    if (!can_fight(*o)) {
      // A copy with the fire put out shows whether burning is the only thing wrong. If so, the
      // bout stays open without an opponent and another may be found; any other reason ends it.
      Entity unburnt = *o;
      unburnt.burning = 0;
      if (o->burning != 0 && can_fight(unburnt)) {
        rec->state = 7;
        rec->opponent = 0;
      } else {
        stop_bout(index, movement, rng);
      }
      return;
    }
    // An opponent still travelling his knock-back stays in the fight; only
    // one who is down, out of his bout or busy with somebody else is let go.
    orec = bouts.find(rec->opponent - 1);
    if (orec == nullptr || orec->state == 9 || (orec->opponent != 0 && orec->opponent != my_id)) {
      rec->state = 7;
      rec->opponent = 0;
      return;
    }
  }
  // Opponent 0 was forced into state 7 above, so o and orec are valid in all the other cases.
  // State 9 has already returned.
  switch (rec->state) {
    case 7: {
      if (o == nullptr) {
        advance_frame(e, step, movement);
        break;
      }
      e.frame = static_cast<std::uint8_t>((e.frame + step) % anim_frames(movement, e));
      const int dx = pos_x(*o) - pos_x(e), dy = pos_y(*o) - pos_y(e);
      // Contact is 10 sub-units or less on both axes. Whoever is updated first sets up both
      // records: he gets the opener and his opponent waits in 6. A pedestrian gives the opener
      // away and takes state 6 himself.
      if (std::abs(dx) <= 10 && std::abs(dy) <= 10) {
        face_towards(e, rec, pos_x(*o), pos_y(*o));
        face_towards(*o, orec, pos_x(e), pos_y(e));
        show(e, 1, movement);
        show(*o, 1, movement);
        const bool walker = pedestrian(e);
        rec->state = walker ? 6 : 0;
        orec->state = walker ? 0 : 6;
        orec->set_stored_facing(e.facing & 7);
        rec->set_hits(15);
        e.frame = 0;
        break;
      }
      const std::uint8_t a = fixed_angle(dx, dy);
      int sx = compass_dx(a, 4), sy = compass_dy(a, 4);
      if (sx > std::abs(dx) || sy > std::abs(dy)) {
        sx = sx > 0 ? std::abs(dx) - 10 : 10 - std::abs(dx);
        sy = sy > 0 ? std::abs(dy) - 10 : 10 - std::abs(dy);
      }
      if (!step_if_walkable(e, sx, sy, movement)) {
        // When the direct step is blocked, he slides along the obstacle: first along the longer
        // axis, and if that fails along the other. This works because a refused step leaves the
        // position unchanged.
        const bool x_first = std::abs(dx) >= std::abs(dy);
        const int first = x_first ? sx : sy, second = x_first ? sy : sx;
        const bool moved = first != 0 && (x_first ? step_if_walkable(e, first, 0, movement)
                                                  : step_if_walkable(e, 0, first, movement));
        if (!moved && second != 0) {
          if (x_first) {
            step_if_walkable(e, 0, second, movement);
          } else {
            step_if_walkable(e, second, 0, movement);
          }
        }
      }
      break;
    }
    case 0: {
      // Set before choose_opener, which puts it back to 0 when it only shifts the fighter
      // sideways.
      rec->state = 1;
      if (!choose_opener(e, *o, *rec, *orec, rng, counts_as_boss(*o, rec->opponent), movement)) {
        show(e, 1, movement);
        e.frame = 0;
      }
      if (orec->state != 9 && !orec->pushing()) {
        orec->state = 3;
        // This also draws in an opponent who had nobody yet. Move, timer, entry and outcome flags
        // go into his record because anim_transition reads them from there; his stance, hits and
        // stored facing are his own and are not overwritten.
        orec->opponent = my_id;
        orec->move = rec->move;
        orec->timer = rec->timer;
        orec->entry = rec->entry;
        constexpr std::uint32_t kCopied =
            BoutRecord::kSideHit | BoutRecord::kCarried | BoutRecord::kConnects | BoutRecord::kRollHit;
        orec->flags = (orec->flags & ~kCopied) | (rec->flags & kCopied);
        o->frame = 0;
      }
      break;
    }
    case 1:
      if (rec->timer > step) {
        rec->timer = static_cast<std::uint8_t>(rec->timer - step);
        advance_frame(e, step, movement);
      } else {
        // The wind-up is over. The defender's reaction is worked out at this moment, and the
        // attacker takes over its timer so that both finish together.
        rec->state = 2;
        orec->state = 4;
        anim_transition(*o, *orec, *rec, rng, movement);
        rec->timer = orec->timer;
      }
      break;
    case 2: {
      advance_frame(e, step, movement);
      rec->timer = static_cast<std::uint8_t>(std::max(0, rec->timer - step));
      // Both conditions are needed: a short blow animation holds its last frame until the
      // defender's reaction has run out.
      if (!at_last_frame(e, movement) || rec->timer != 0) break;
      // Taken now because the calls below drop records, after which rec must not be read any more.
      const std::uint64_t oi = rec->opponent - 1;
      const auto knock_back_or_open = [&]() {
        // A blow that landed keeps the initiative: the attacker goes back to state 0 and opens
        // again, after a shift if the flag asks for one.
        rec->state = 0;
        if ((rec->flags & BoutRecord::kKnockedBack) != 0) {
          rec->flags &= ~BoutRecord::kKnockedBack;
          bout_knock_back(e, *rec, *orec, rng);
        }
      };
      if ((rec->flags & BoutRecord::kConnects) != 0) {
        if (rec->hits() == 0) {
          knock_out(oi, movement, rng);
          knock_down(oi, movement, rng);
          leave_bout(index, movement, rng);
          return;
        }
        knock_back_or_open();
      } else if ((o->subtype == 15 || o->subtype == 16) && (rec->flags & BoutRecord::kRollHit) == 0) {
        // Subtypes 15 and 16 leave the fight after a blow that failed its roll. The flight is only
        // noted here as a pair, the one who flees and the one he flees from.
        knock_out(oi, movement, rng);
        flee_requests.emplace_back(oi, index);
        leave_bout(index, movement, rng);
        return;
      } else if ((rec->flags & BoutRecord::kRollHit) != 0) {
        knock_back_or_open();
      } else {
        // A failed roll hands the initiative over: this fighter waits in 3, and the defender
        // chooses the next opener.
        rec->state = 3;
        if (!orec->pushing()) orec->state = 0;
      }
      e.frame = 0;
      break;
    }
    // Nothing to do on his own; the opponent's update moves him on.
    case 3:
    case 6:
      break;
    case 4:
      advance_frame(e, step, movement);
      if (at_last_frame(e, movement)) {
        rec->state = 5;
        // Neutral and guarded fighters turn back to their stored facing and hold the last frame of
        // pose 2 or 45. A staggered one stays in the pose the blow left him in.
        if (rec->stance() == BoutRecord::kNeutral || rec->stance() == BoutRecord::kGuarded) {
          e.facing = static_cast<std::uint8_t>(rec->stored_facing() & 7);
          show(e, rec->stance() == BoutRecord::kNeutral ? 2 : 45, movement);
          e.frame = static_cast<std::uint8_t>(anim_frames(movement, e) - 1);
        }
      }
      break;
    case 5:
      // Looked at only after the reaction has been shown in full. With hits left he stays in this
      // state until his opponent's update gives him the next one.
      if (rec->hits() == 0) {
        knock_out(rec->opponent - 1, movement, rng);
        leave_bout(index, movement, rng);
        return;
      }
      break;
    case 8:
      e.frame = 0;
      rec->state = 1;
      break;
    default:
      break;
  }
}

}  // namespace vyr::core
