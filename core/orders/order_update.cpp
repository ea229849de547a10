// The per-tick pass of the order system: captives and holds, one step of
// every person's current order, the reports on changed orders, and the
// retaliation of attacked persons.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/movement/movement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }
bool is_gang_member(const Entity& e) { return e.subtype >= 26 && e.subtype <= 31; }
int cell_distance(int x0, int y0, int x1, int y1) { return std::max(std::abs(x0 - x1), std::abs(y0 - y1)); }

// The walkers' index and row of marks, as taken once for a run of tests
// that add no walker (only a step does): the vectors' bounds are then loaded
// once, not for every person.
struct WalkRows {
  WalkRows() = default;
  explicit WalkRows(const MovementSystem& movement)
      : index(movement.walker_index.data()),
        indexed(movement.walker_index.size()),
        bits(movement.walker_bits.data()),
        marked(movement.walker_bits.size()) {}
  const std::int32_t* index = nullptr;
  std::size_t indexed = 0;
  const std::uint8_t* bits = nullptr;
  std::size_t marked = 0;
};

// Whether the person's walk has ended (or he has no walker), from the
// walkers' row of marks, which holds a byte for every walker: the walker's
// record, on a line of its own at a scattered address, is asked only when
// the row has no byte for him.
[[gnu::always_inline]] inline bool walk_ended(const MovementSystem& movement, const WalkRows& rows,
                                              std::uint64_t index) {
  if (index < rows.indexed) {
    const auto at = static_cast<std::size_t>(rows.index[index]);
    if (at < rows.marked) [[likely]] {
      return (rows.bits[at] & MovementSystem::kRowFinished) != 0;
    }
  }
  return movement.walk_finished(index);
}

// walk_ended on the rows as they are when it is asked, for a single test.
auto walk_ended_now(const MovementSystem& movement) {
  return [&movement](std::uint64_t index) { return walk_ended(movement, WalkRows(movement), index); };
}

// A go-to whose man is on his way takes no step: the walk branch would only
// ask whether his goal (the target's pavement anchor, else the target cell)
// can still be walked to and whether the walk has ended. A target cell that
// can be walked to answers the first without the anchor, which lies on the
// slot's next line; the walk's end is asked first, from the walkers' row.
// Taken into the pass and the step: a call of its own costs more than its
// tests.
// The walk's end is told by ended(index), on rows the caller holds or takes.
template <class Ended>
[[gnu::always_inline]] inline bool go_to_on_way(const OrderSlot& slot, const Order& order, const MovementSystem& movement,
                                                Ended&& ended) {
  return slot.walking != 0 && order.has_target_cell() && !ended(slot.entity) &&
         (movement.cell_walkable(order.target_x, order.target_y) || order.anchor_x < Order::kNoAnchor);
}

// A targetless patrol whose man is still on his way to the cell he drew
// takes no step: it would only ask whether the walk has ended.
template <class Ended>
[[gnu::always_inline]] inline bool patrol_on_way(const OrderSlot& slot, const Order& order, Ended&& ended) {
  return order.target_entity == 0 && order.amount == 0 && slot.walking != 0 && !ended(slot.entity);
}

// The kinds whose step most often changes nothing, as one mask of kinds.
constexpr std::uint64_t kMayBeQuiet = std::uint64_t{1} << order_kind::kGoTo | std::uint64_t{1} << order_kind::kPatrol |
                                      std::uint64_t{1} << order_kind::kStand;
bool may_be_quiet(std::uint8_t kind) { return kind < 64 && ((kMayBeQuiet >> kind) & 1) != 0; }

// Whether a man is of no police kind, from the store's row of kinds where
// it tells: a street rank is none and a street officer is one; any other
// kind is read from his record. The row is brought up to date with the
// state bytes, which the caller has asked for.
bool is_no_officer(const EntityStore& store, const std::uint8_t* kinds, std::size_t index) {
  const std::uint8_t k = kinds[index];
  if ((k & EntityStore::kKindWatched) != 0) return true;
  if ((k & EntityStore::kKindOfficer) != 0) return false;
  return !is_police(store.entities[index]);
}

// Whether the step of a slot with an order of a may_be_quiet kind, nothing
// to report and no frozen walker would change nothing, asked on an active
// tick with the person's state and far bytes: he burns, or, on his feet,
// leading and following nobody and not arrived short, he is in a bout or
// walks on (a go-to or a patrol) or stands (anyone but an officer). The
// tests are the step's own and like them read nothing but the slot, the
// rows, the bouts and the walk. False is always safe: the step is then
// taken and makes the same tests itself (a man in a bout who leads or
// follows is left to it).
//
// The rows, the walkers' marks and whether any bout runs are taken by the
// caller for a run of tests between steps, which alone change them.
struct QuietRows {
  const std::uint8_t* far = nullptr;
  const std::uint8_t* kinds = nullptr;
  WalkRows walk;
  bool bouts = false;
};

bool quiet_step(const OrderSlot& slot, std::uint8_t bits, const QuietRows& rows, const BoutTable& bouts,
                const EntityStore& store, const MovementSystem& movement) {
  if ((bits & EntityStore::kHotBurning) != 0) return true;
  if ((bits & EntityStore::kHotAlive) == 0) return false;
  if ((rows.far[slot.entity] & (EntityStore::kFarLed | EntityStore::kFarFollowed)) != 0 || slot.arrived_short != 0) {
    return false;
  }
  if (rows.bouts && bouts.has_bout(slot.entity)) return true;
  const Order& order = *slot.current;
  const auto ended = [&](std::uint64_t index) { return walk_ended(movement, rows.walk, index); };
  switch (order.kind) {
    case order_kind::kGoTo:
      return go_to_on_way(slot, order, movement, ended);
    case order_kind::kPatrol:
      return patrol_on_way(slot, order, ended);
    case order_kind::kStand:
      return is_no_officer(store, rows.kinds, slot.entity);
    default:
      return false;
  }
}

// What the update pass reads of the slots between two steps (only a step
// changes it): the slots, the row of idle marks, the serials last reported
// and the number of persons.
struct PassRows {
  const OrderSlot* base = nullptr;
  std::size_t count = 0;
  std::uint64_t* idle = nullptr;
  std::size_t words = 0;
  std::uint64_t* idle_persons = nullptr;
  std::size_t person_words = 0;
  const std::int32_t* heard = nullptr;
  std::size_t heard_count = 0;
  std::size_t persons = 0;
};

// The unmarked slots of the pass from a slot on, a word of the row at a time
// (w, the word's first slot and its unmarked bits from the slot at hand on):
// past a slot that took no step the next one is its next bit, as the only
// mark that may have changed is the slot's own. Past the row (a step may add
// slots) every slot is unmarked, so the pass visits each. The row's bounds
// are held as copies, which a mark written to the row cannot alias.
struct OpenSlots {
  std::uint64_t* const idle;
  const std::size_t words;
  std::uint64_t* const idle_persons;
  const std::size_t person_words;
  const std::size_t count;
  const std::size_t heard_count;
  std::size_t w = 0;
  std::size_t first = 0;
  std::uint64_t open = 0;

  OpenSlots(const PassRows& r, std::size_t from)
      : idle(r.idle),
        words(r.words),
        idle_persons(r.idle_persons),
        person_words(r.person_words),
        count(r.count), heard_count(r.heard_count), w(from / 64), first(w * 64) {
    open = word_open() & (~std::uint64_t{0} << (from % 64));
  }
  std::uint64_t word_open() const { return w < words ? ~idle[w] : ~std::uint64_t{0}; }
  std::size_t at_bit() const { return first + static_cast<unsigned>(__builtin_ctzll(open)); }
  // The first unmarked slot left, or a place past the slots.
  std::size_t current() {
    if (open != 0) [[likely]] return at_bit();
    return next_word();
  }
  std::size_t next_word() {
    // The row's words with every slot marked are passed a load each.
    while (++w < words) {
      if (idle[w] != ~std::uint64_t{0}) {
        first = w * 64;
        open = ~idle[w];
        return at_bit();
      }
    }
    first = w * 64;
    if (first >= count) return first;
    open = ~std::uint64_t{0};
    return first;
  }
  std::size_t next() {
    open &= open - 1;
    // Most slots with work share their word with the next one.
    if (open != 0) [[likely]] return at_bit();
    return next_word();
  }
  // Marks slot s, at hand and found idle (no order, its serial reported,
  // no frozen walker), where the row and the reported serials reach it,
  // and its person where the row by person reaches him.
  void mark_idle(std::size_t s, std::uint32_t person) const {
    if (w < words && s < heard_count) {
      idle[w] |= std::uint64_t{1} << (s % 64);
      if (person / 64 < person_words) idle_persons[person / 64] |= std::uint64_t{1} << (person % 64);
    }
  }
};

// The first slot from `from` on that the pass steps, or a place past the
// slots: a slot is passed over with nothing to report, no frozen walker and
// an order that `passes` lets by; one without an order is marked idle.
template <class Passes>
[[gnu::always_inline]] inline std::size_t next_step(const PassRows& rows, std::size_t from, Passes&& passes) {
  OpenSlots slots(rows, from);
  const OrderSlot* const base = rows.base;
  const std::int32_t* const heard = rows.heard;
  const std::size_t count = rows.count, persons = rows.persons;
  std::size_t s = slots.current();
  for (; s < count; s = slots.next()) {
    const OrderSlot& slot = base[s];
    if (heard[s] != slot.serial || slot.frozen != 0) break;
    if (!slot.current) {
      slots.mark_idle(s, slot.entity);
      continue;
    }
    if (slot.entity >= persons || !passes(slot)) break;
  }
  return s;
}

// On a slow tick, an order whose man is on his feet (or burning).
[[gnu::always_inline]] inline std::size_t next_slow_step(const PassRows& rows, const std::uint8_t* states,
                                                         std::size_t from) {
  return next_step(rows, from, [states](const OrderSlot& slot) __attribute__((always_inline)) {
    return (states[slot.entity] & (EntityStore::kHotAlive | EntityStore::kHotBurning)) != 0;
  });
}

// On an active tick, an order of a may_be_quiet kind whose quiet_step
// holds. The rows of the quiet steps are taken where a test first needs
// them.
[[gnu::always_inline]] inline std::size_t next_active_step(const PassRows& rows, const std::uint8_t* states,
                                                           const BoutTable& bouts, const EntityStore& store,
                                                           const MovementSystem& movement, std::size_t from) {
  QuietRows quiet;
  return next_step(rows, from, [&](const OrderSlot& slot) __attribute__((always_inline)) {
    if (!may_be_quiet(slot.current->kind)) return false;
    if (quiet.far == nullptr) {
      // The far and kind bytes are made with the state bytes.
      quiet = QuietRows{store.far_bits.data(), store.kind_bits.data(), WalkRows(movement), !bouts.empty()};
    }
    return quiet_step(slot, states[slot.entity], quiet, bouts, store, movement);
  });
}

}  // namespace

void OrderSystem::update(MovementSystem& movement, EntityStore& store, IRng* rng_main, std::int32_t multiplier) {
  tick_multiplier = multiplier < 1 ? 1 : multiplier;
  handler_cache_built = 0;
  if (active_tick != 0) tick_gunfire_bursts();
  update_bouts(store, movement, rng_main);
  if (combat_step_mirror != 0) update_all_bouts(movement, rng_main != nullptr ? *rng_main : rng);
  tick_events.clear();

  // Kidnap records whose kidnapper gave up let their victims go.
  for (std::size_t i = 0; i < captives.size();) {
    Captive& r = captives[i];
    if (r.at_base != 0) {
      ++i;
      continue;
    }
    const Entity* kidnapper = store.find(r.holder);
    const Entity* victim = store.find(r.captive);
    bool stays = kidnapper != nullptr && usable(*kidnapper) && victim != nullptr && victim->alive != 0;
    if (stays && r.keep == 0) {
      const OrderSlot* slot = slot_of(r.holder - 1);
      bool pursues = slot != nullptr && slot->current && slot->current->kind == order_kind::kKidnap;
      if (!pursues && slot != nullptr) {
        for (const Order& o : slot->queue) {
          if (o.kind == order_kind::kKidnap && (o.target_entity == r.captive || o.target_entity == 0)) {
            pursues = true;
            break;
          }
        }
      }
      stays = pursues;
    }
    if (stays) {
      ++i;
      continue;
    }
    if (Entity* v = store.find(r.captive)) {
      v->captive_flag = 0;
      store.set_escort_id(*v, 0);
      movement.set_hold(r.captive - 1, false);
    }
    captives.erase(captives.begin() + static_cast<std::ptrdiff_t>(i));
  }

  release_holds(store, movement);

  if (announced.size() < slots.size()) announced.resize(slots.size(), 0);
  if (idle_slots_of != slots.data() || idle_slots_for != slots.size()) {
    idle_slots.assign((slots.size() + 63) / 64, 0);
    idle_persons.assign((slot_index.size() + 63) / 64, 0);
    idle_slots_of = slots.data();
    idle_slots_for = slots.size();
  }
  // A slot without an order, a change to report or a frozen walker has
  // nothing to do: it is marked so, and stays passed over unread until a
  // writer takes it. The row is read as the pass goes, so a slot that an
  // earlier step gave work is still stepped this tick.
  //
  // Only a step can add persons, slots or orders, move the rows or change
  // the marks of other slots: the runs of slots between steps are passed
  // (by next_slow_step or next_active_step, by the kind of tick) on rows
  // read again after each step, the store's row of state bytes among them
  // (made anew if it must be).
  //
  // A step that would change nothing is not taken: on a slow tick that of
  // a man on his feet (or burning), on an active one that of a quiet_step.
  const auto rows_now = [&] {
    return PassRows{slots.data(),      slots.size(),     idle_slots.data(),    idle_slots.size(),
                    idle_persons.data(), idle_persons.size(), announced.data(), announced.size(),
                    store.entities.size()};
  };
  for (std::size_t s = 0;; ++s) {
    const PassRows rows = rows_now();
    const std::uint8_t* const states = store.hot_row();
    s = active_tick == 0 ? next_slow_step(rows, states, s) : next_active_step(rows, states, bouts, store, movement, s);
    if (s >= rows.count) break;
    step_slot(s, movement, store, rng_main);
    // Most slots the pass reaches keep their order: only one without can
    // be idle.
    if (!slots[s].current) mark_if_idle(s);
  }

  run_retaliation(store);
}

void OrderSystem::forget_idle_slots() {
  idle_slots.clear();
  idle_persons.clear();
  idle_slots_of = nullptr;
  idle_slots_for = 0;
  // The standing marks moved with their slots: none is left to the list.
  // Only this pass's flights set the marks: those it set last are cleared.
  for (std::uint32_t s : standing_marked) {
    if (s < slots.size()) slots[s].standing_mark = 0;
  }
  standing_marked.clear();
  standing_marked.clear();
}

void OrderSystem::remap_idle_persons() {
  idle_persons.assign((slot_index.size() + 63) / 64, 0);
  // A row made for other slots marks nothing: it is made anew, with the
  // marks by person, before it is read.
  if (idle_slots_of != slots.data() || idle_slots_for != slots.size()) return;
  for (std::size_t i = 0; i < idle_slots.size(); ++i) {
    for (std::uint64_t bits = idle_slots[i]; bits != 0; bits &= bits - 1) {
      const std::size_t s = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      if (s < slots.size()) mark_idle_person(slots[s].entity);
    }
  }
}

std::string OrderSystem::idle_slot_drift() const {
  // A row made for other slots is made anew before it is read.
  if (idle_slots_of != slots.data() || idle_slots_for != slots.size()) return "";
  for (std::size_t s = 0; s < slots.size() && s / 64 < idle_slots.size(); ++s) {
    if (((idle_slots[s / 64] >> (s % 64)) & 1) == 0) continue;
    const OrderSlot& slot = slots[s];
    const char* field = slot.current                                            ? "current"
                        : slot.frozen != 0                                      ? "frozen"
                        : s >= announced.size() || announced[s] != slot.serial ? "serial"
                                                                                : nullptr;
    if (field != nullptr) {
      return "order slot " + std::to_string(s) + " (person " + std::to_string(slot.entity + 1) + "): " + field +
             " written past slot_of while the slot was marked idle";
    }
  }
  // A person's mark stands for his slot's: he has a slot, it is marked and
  // it is his.
  for (std::size_t i = 0; i < idle_persons.size(); ++i) {
    for (std::uint64_t bits = idle_persons[i]; bits != 0; bits &= bits - 1) {
      const std::size_t p = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      const std::size_t s = p < slot_index.size() ? static_cast<std::size_t>(static_cast<std::uint32_t>(slot_index[p]))
                                                  : slots.size();
      const char* field = s >= slots.size()                                        ? "no slot"
                          : s / 64 >= idle_slots.size() ||
                                  ((idle_slots[s / 64] >> (s % 64)) & 1) == 0 ? "slot not marked idle"
                          : slots[s].entity != p                                   ? "slot of another person"
                                                                                   : nullptr;
      if (field != nullptr) {
        return "person " + std::to_string(p + 1) + " marked idle by person: " + field +
               " (the slots or the persons were changed past slot_of)";
      }
    }
  }
  return "";
}

void OrderSystem::release_holds(EntityStore& store, MovementSystem& movement) {
  // Only those led away and not in custody: the store's row of state bytes
  // finds them without reading the records.
  const std::uint8_t* const flags = store.hot_row();
  const std::size_t count = store.entities.size();
  for (std::size_t i = store.next_marked(EntityStore::kHotEscorted, 0); i < count;
       i = store.next_marked(EntityStore::kHotEscorted, i + 1)) {
    if ((flags[i] & EntityStore::kHotHeld) != 0) continue;
    Entity& e = store.entities[i];
    const std::uint32_t id = entity_id(i);
    bool stays = false;
    for (const Captive& r : captives) {
      if (r.captive == id) {
        stays = true;
        break;
      }
    }
    if (!stays) {
      const Entity* h = store.find(e.escort_id);
      const OrderSlot* hs = h != nullptr ? slot_of(e.escort_id - 1) : nullptr;
      if (h != nullptr && usable(*h) && hs != nullptr && hs->current &&
          hs->current->kind == order_kind::kArrestEscort && hs->escort_stage == 1) {
        const Order& o = *hs->current;
        if (o.target_entity == id) {
          stays = true;
        } else if ((o.flags & 0x40) != 0 && o.target_entity != id) {
          const Entity* t = store.find(o.target_entity);
          stays = t != nullptr && t->category == kCategoryPerson && (t->subtype == 28 || t->subtype == 31) &&
                  std::find(t->followers.begin(), t->followers.end(), id) != t->followers.end();
        }
      }
    }
    if (stays) continue;
    e.captive_flag = 0;
    store.set_escort_id(e, 0);
    movement.set_hold(i, false);
  }
}

void OrderSystem::step_slot(std::size_t s, MovementSystem& movement, EntityStore& store, IRng* rng_main) {
  stepping_ = s;
  OrderSlot& slot = slots[s];
  const bool valid = slot.entity < store.entities.size();
  // Alive and burning from the store's row of state bytes, and whether he
  // follows a leader from its far bytes: the record's lines that hold them
  // are not otherwise read for most steps. The far bytes are made with the
  // state bytes, so one ask brings both rows up to date.
  std::uint8_t bits = 0, far = 0;
  if (valid) {
    bits = store.hot_row()[slot.entity];
    far = store.far_bits[slot.entity];
  }
  if (announced[s] != slot.serial) {
    if (valid && (bits & EntityStore::kHotAlive) != 0 && slot.current &&
        (slot.current->flags & kOrderInterruption) == 0) {
      post_notice(10, static_cast<std::int32_t>(slot.entity + 1), slot.current->kind);
    }
    announced[s] = slot.serial;
  }
  if (slot.frozen != 0 && (!slot.current || (slot.current->kind != order_kind::kKillPerson &&
                                             slot.current->kind != order_kind::kShootTarget))) {
    movement.set_frozen(slot.entity, false);
    slot.frozen = 0;
  }
  if (!slot.current) return;
  if (!valid) {
    slot.current.reset();
    slot.queue.clear();
    ++slot.serial;
    return;
  }
  Entity& person = store.entities[slot.entity];
  if ((bits & EntityStore::kHotBurning) != 0) return;
  if ((bits & EntityStore::kHotAlive) == 0) {
    if ((slot.current->flags & kOrderInterruption) == 0) {
      record_gang_act(slot.entity, person, slot.current->kind, slot.current->target_x, slot.current->target_y, 4,
                      {slot.current->target_entity}, 0);
    }
    for (const Order& o : slot.queue) {
      if (o.kind == order_kind::kReturnToBase || (o.flags & kOrderInterruption) != 0) continue;
      record_gang_act(slot.entity, person, o.kind, o.target_x, o.target_y, 4, {o.target_entity}, 0);
    }
    slot.current.reset();
    slot.queue.clear();
    ++slot.serial;
    slot.walking = 0;
    slot.escort_stage = 0;
    store.clear_followers(person);
    person.followers_gathered = 0;
    announced[s] = slot.serial;
    return;
  }
  if (active_tick == 0) return;
  if (bouts.has_bout(slot.entity)) return;
  if ((far & EntityStore::kFarLed) != 0) {
    if (follower_step(slot, person, movement, store)) return;
    if (!slots[s].current) return;
  }
  // The far byte read above still tells whether he leads men, unless the
  // follower's step ran: it writes a leader's list, his own were he led by
  // himself.
  const std::uint8_t far_now = (far & EntityStore::kFarLed) != 0 ? store.far_row()[slot.entity] : far;
  if ((far_now & EntityStore::kFarFollowed) != 0 && team_wait(slot, person, *slot.current, movement, store)) return;
  if (!slot.current) return;

  const std::int32_t serial_before = slot.serial;
  // Most slots queue nothing behind their order: an empty queue is told
  // from two of its pointers, its size from six.
  const std::size_t queue_before = slot.queue.empty() ? 0 : slot.queue.size();
  const Order& now = *slot.current;
  const OrderSnapshot before{now.kind, now.flags, now.target_x, now.target_y, now.target_entity, now.amount};
  const std::size_t events_before = tick_events.size();

  if (slot.arrived_short != 0) {
    slot.arrived_short = 0;
    if (slot.serial == slot.arrived_short_serial) {
      if (before.kind != order_kind::kTailPerson) note_event(slot.entity, before.kind, 0);
      movement.cancel_walk(slot.entity);
      slot.walking = 0;
      advance_order(slot);
      return;
    }
  }

  if (dispatch(slot, person, *slot.current, movement, store, rng_main)) {
    slot.walking = 0;
    advance_order(slot);
  }
  // Most steps leave the order as it was, with nothing to report.
  if (slot.current && slot.serial == serial_before && announced[s] == slot.serial) return;
  report_step(slot, store.entities[slot.entity], movement, store, serial_before, queue_before, before,
              events_before);
}

bool OrderSystem::later_handler(OrderSlot& slot, const Order& order) {
  note_event(slot.entity, order.kind, 0);
  return true;
}

// Taken into the step, its only caller: a call of its own cost a frame and
// the setup of six arguments on every step.
[[gnu::always_inline]] inline bool OrderSystem::dispatch(OrderSlot& slot, Entity& person, Order& order,
                                                         MovementSystem& movement, EntityStore& store,
                                                         IRng* rng_main) {
  using namespace order_kind;
  IRng& g = rng_main != nullptr ? *rng_main : rng;
  switch (order.kind) {
    case kGoTo:
      if (go_to_on_way(slot, order, movement, walk_ended_now(movement))) return false;
      return walk_branch(slot, person, order, movement, store, rng_main);
    case kRunBusiness:
    case kDeliverMoney:
    case kSetUpBusiness:
    case kWorkAtBusiness:
    case kReturnToBase:
      return walk_branch(slot, person, order, movement, store, rng_main);
    case kBuyPremises:
      if (order.phase() < 4) return walk_branch(slot, person, order, movement, store, rng_main);
      // The timed wait at the site: a closed shell or a lot frees its buyer
      // after the wait and is bought at the rollover; other purchases wait
      // there for it.
      if ((order.flags & kOrderAtSite) != 0) return false;
      if (slot.wait_counter == 0) {
        book_rollover(slot.entity, store, order);
        return true;
      }
      slot.wait_counter = static_cast<std::uint16_t>(std::max(0, slot.wait_counter - tick_multiplier));
      return false;
    case kGuardLocation:
    case kGuardPosition:
      // A police post names its leader and never ends by itself.
      if (order.kind == kGuardPosition && is_police(person) && order.target_entity != 0) {
        if (rng_main == nullptr) return false;
        run_guard(slot, person, order, movement, store, *rng_main);
        return false;
      }
      return run_guard_location(slot, person, order, movement, rng_main);
    case kCollectProtection:
      return rng_main == nullptr || run_collect_protection(slot, person, order, movement, store, *rng_main);
    case kExplore:
      return rng_main == nullptr || run_explore(slot, person, order, movement, store, *rng_main);
    case kRecruit:
      return rng_main == nullptr || run_recruit(slot, person, order, movement, store, *rng_main);
    case kBribePerson:
      return rng_main == nullptr || run_bribe_person(slot, person, order, movement, store, *rng_main);
    case kExtortBusiness:
      return rng_main == nullptr || run_extort_business(slot, person, order, movement, store, *rng_main);
    case kIntimidate:
      return rng_main == nullptr || run_intimidate(slot, person, order, movement, store, *rng_main);
    case kExportGoods:
      return run_export_goods(slot, person, order, movement, store);
    case kBribeOfficial:
      return run_bribe_official(slot, person, order, movement, store);
    case kShootTarget:
    case kKillPerson:
      return run_weapon_order(slot, person, order, movement, store, g);
    case kStand:
      if (is_police(person)) {
        movement.ensure_walker(slot.entity);
        movement.set_hold(slot.entity, true);
      }
      return false;
    case kAdjustProtection:
      ensure_target_area(order);
      set_protection_level(person, order);
      return true;
    case 10:
    case 11:
    case kMeeting:
    case 33:
    case 34:
    case 35:
    case kEvadeTax:
      return true;
    case kPatrol:
      if (patrol_on_way(slot, order, walk_ended_now(movement))) return false;
      return run_patrol(slot, person, order, movement, store, rng_main);
    case kAssault: {
      // The victim's incident follows its end.
      const bool done = table_assault_ready() ? run_assault(slot, person, order, movement, store, g)
                                              : run_assault_plain(slot, person, order, movement, store, g);
      if (done) victim_incident(person, order, store);
      return done;
    }
    case kAmbush:
      return run_ambush(slot, person, order, movement, store, g);
    case kKidnap:
      return run_kidnap(slot, person, order, movement, store, g);
    case kArrestEscort:
      return run_arrest_escort(slot, person, order, movement, store, g);
    case kTailPerson:
      return run_tail(slot, person, order, movement, store);
    case kAudit:
      return run_audit(slot, person, order);
    case kEmployPolice:
      if (!order.payload.empty()) {
        if (rng_main != nullptr && run_employ_police_area(slot, person, order, movement, store, *rng_main)) {
          return false;
        }
        note_event(slot.entity, order.kind, 0);
        return true;
      }
      return run_employ_police(slot, person, order, movement, store);
    case kGoStraight:
    case kResumeCrime:
      if (env.city_hall != nullptr && person.gang >= 0 && person.gang <= 3) {
        env.city_hall->go_straight[person.gang] = order.kind == kGoStraight ? 1 : 0;
      }
      return true;
    case kRunForOffice:
      return run_for_office(slot, person, order);
    case kWithdrawCampaign:
      withdraw_campaign(person);
      return true;
    case kBombBusiness:
      return run_bomb_business(slot, person, order, movement, store, g);
    case kTorchBusiness:
      return run_torch_business(slot, person, order, movement, store, g);
    case kRaidBusiness:
    case kSmashUp:
      return run_raid_business(slot, person, order, movement, store, g);
    default:
      // The kinds still without a handler: theirs come with the issues of
      // their subsystems.
      return later_handler(slot, order);
  }
}

void OrderSystem::report_step(OrderSlot& slot, Entity& person, MovementSystem& movement, EntityStore& store,
                              std::int32_t serial_before, std::size_t queue_before, const OrderSnapshot& before,
                              std::size_t events_before) {
  const std::size_t s = stepping_;
  if (!slot.current && usable(person) && person.gang >= 0 && person.gang <= 3 &&
      (person.subtype == 28 || person.subtype == 29 || person.subtype == 31) && !held_unless_by_squad(person) &&
      movement.cell_walkable(person.x, person.y) && !movement.walkable_off_road(person.x, person.y)) {
    move_off_road(person, slot.entity, movement);
  }
  if (slot.serial != serial_before && slot.queue.size() == queue_before + 1 && slot.current &&
      slot.current->kind == order_kind::kShootTarget && (slot.current->flags & kOrderInterruption) != 0) {
    announced[s] = slot.serial;
  }
  if (announced[s] == slot.serial) return;
  if (person.alive != 0 && (before.flags & kOrderInterruption) == 0) {
    bool failed = false, eventful = false;
    for (std::size_t i = events_before; i < tick_events.size(); ++i) {
      if (tick_events[i].entity != slot.entity) continue;
      if (tick_events[i].code == 0) {
        failed = true;
      } else {
        eventful = true;
      }
    }
    const auto id = static_cast<std::int32_t>(slot.entity + 1);
    if (failed) {
      post_notice(8, id, before.kind);
    } else if (!eventful && slot.target_lost == 0) {
      post_notice(11, id, before.kind);
    }
    if (outcomes.size() < kMaxOutcomes) {
      outcomes.push_back({slot.entity, before.kind, static_cast<std::int16_t>(before.target_x),
                          static_cast<std::int16_t>(before.target_y), static_cast<std::int32_t>(before.target_entity),
                          before.amount});
    }
    if (failed || !eventful) {
      const std::uint8_t code = failed ? (is_held(person) ? 7 : 2) : 1;
      // Most orders end this way: the one-name list is kept between calls
      // so that reporting one costs no allocation of its own.
      thread_local std::vector<std::uint32_t> named;
      named.assign(1, before.target_entity);
      record_gang_act(slot.entity, person, before.kind, before.target_x, before.target_y, code, named, 0);
    }
  }
  if (before.kind == order_kind::kCollectProtection || before.kind == order_kind::kExtortBusiness ||
      before.kind == order_kind::kRaidBusiness) {
    pass_cash_up(person, slot.entity, before.kind, store);
  }
  person.job_done = 1;
  for (std::uint32_t id : person.followers) {
    if (Entity* f = store.find(id)) f->job_done = 1;
  }
  if (slot.current && (slot.current->flags & kOrderInterruption) == 0) {
    post_notice(10, static_cast<std::int32_t>(slot.entity + 1), slot.current->kind);
  }
  announced[s] = slot.serial;
}

void OrderSystem::pass_cash_up(Entity& person, std::uint64_t index, std::uint8_t kind, EntityStore& store) {
  const std::uint32_t start = entity_id(index);
  std::uint32_t at = start;
  for (int link = 0; link <= 8; ++link) {
    Entity* e = store.find(at);
    if (e == nullptr || e->subtype == 31) return;
    if (e->subtype == 28 && e->role == 31) {
      const std::uint32_t moved = person.carried_cash;
      e->collected_cash += moved;
      person.carried_cash = 0;
      // The gang's weekly takings are credited with the cash moved.
      if (env.gangs != nullptr && e->gang >= 0 && static_cast<std::size_t>(e->gang) < env.gangs->size()) {
        GangRecord& g = (*env.gangs)[static_cast<std::size_t>(e->gang)];
        if (kind == order_kind::kRaidBusiness) {
          g.raid_takings += static_cast<std::int32_t>(moved);
        } else {
          g.protection_takings += static_cast<std::int32_t>(moved);
        }
      }
      return;
    }
    at = e->commander;
    if (at == 0 || at == start) return;
  }
}

void OrderSystem::move_off_road(Entity& person, std::uint64_t index, MovementSystem& movement) {
  const int kx = person.sub_x < 48 ? 8 : 88;
  const int ky = person.sub_y < 48 ? 8 : 88;
  const int kx2 = kx == 8 ? 88 : 8;
  const int ky2 = ky == 8 ? 88 : 8;
  if (person.sub_x == kx && person.sub_y == ky && movement.off_carriageway(person.x, person.y, kx, ky)) return;
  const int spots[4][2] = {{kx, ky}, {kx, ky2}, {kx2, ky}, {kx2, ky2}};
  for (const auto& spot : spots) {
    if (movement.off_carriageway(person.x, person.y, spot[0], spot[1])) {
      movement.cancel_walk(index);
      person.sub_x = static_cast<std::uint8_t>(spot[0]);
      person.sub_y = static_cast<std::uint8_t>(spot[1]);
      if (movement.entities != nullptr) movement.entities->refresh_place(person);
      return;
    }
  }
  for (int r = 1; r <= 2; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const int x = person.x + dx, y = person.y + dy;
        if (movement.cell_walkable(x, y) && movement.walkable_off_road(x, y)) {
          movement.cancel_walk(index);
          person.x = static_cast<std::uint16_t>(x);
          person.y = static_cast<std::uint16_t>(y);
          person.sub_x = 48;
          person.sub_y = 48;
          if (movement.entities != nullptr) movement.entities->refresh_place(person);
          return;
        }
      }
    }
  }
}

void OrderSystem::run_retaliation(EntityStore& store) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  pairs.swap(retaliation_pairs);
  for (const auto& [o, v] : pairs) {
    if (o >= store.size() || v >= store.size()) continue;
    const Entity& offender = store.entities[o];
    const Entity& victim = store.entities[v];
    if (!usable(offender) || held_unless_by_squad(offender)) continue;
    for (std::size_t r = 0; r < store.entities.size(); ++r) {
      if (r == o) continue;
      const Entity& R = store.entities[r];
      if (!usable(R) || held_unless_by_squad(R)) continue;
      if (R.gang >= 0 && R.gang == offender.gang) continue;
      if (r != v) {
        if (cell_distance(R.x, R.y, victim.x, victim.y) > 8) continue;
        if (is_police(victim)) {
          if (!is_police(R)) continue;
        } else if (victim.gang < 0 || R.gang != victim.gang) {
          continue;
        }
      }
      if (is_police(R)) {
        if (is_police(offender)) continue;
      } else if (!is_gang_member(R) && R.entity_class != 255) {
        continue;
      }
      OrderSlot* slot = slot_of(r);
      if (slot == nullptr) continue;
      if (slot->current) {
        const std::uint8_t k = slot->current->kind;
        if (k == order_kind::kShootTarget || k == order_kind::kKillPerson || k == order_kind::kArrestEscort ||
            (slot->current->flags & kOrderNoRetaliation) != 0) {
          continue;
        }
      }
      if (!has_line_of_sight(R, offender)) continue;
      order_shoot(r, offender.tag, entity_id(o));
    }
  }
}

void OrderSystem::update_bouts(EntityStore& store, MovementSystem& movement, IRng* rng) {
  for (MissMark& m : miss_marks) m.lifetime = static_cast<std::int16_t>(m.lifetime - tick_multiplier);
  miss_marks.erase(std::remove_if(miss_marks.begin(), miss_marks.end(), [](const MissMark& m) { return m.lifetime <= 0; }),
                   miss_marks.end());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> requests;
  requests.swap(flee_requests);
  for (const auto& [person, threat] : requests) order_flee(person, threat, store, movement);
  combat_step_mirror = active_tick;
  if (combat_step_mirror == 0) return;
  // Only this pass's flights set the marks: those it set last are cleared.
  for (std::uint32_t s : standing_marked) {
    if (s < slots.size()) slots[s].standing_mark = 0;
  }
  standing_marked.clear();
  const int step = std::max(tick_multiplier, 1);
  fall_actions = &movement.actions;
  std::vector<EntityStore::FinishedFall> fallen;
  store.advance_falls(step, fallen, movement, env.map);
  for (const EntityStore::FinishedFall& f : fallen) record_death_without_killer(store, f.index, f.quiet);
  fall_actions = &movement.actions;
  std::vector<std::uint64_t> burnt;
  store.advance_burning(env.map, step, burnt, movement);
  for (std::uint64_t i : burnt) kill_person(i, store, rng, 0, 0, nullptr, nullptr, false);
  // Few flee at a time: the store's row of threats finds them without a
  // look at each record, read as the pass goes so a threat set on a later
  // person is still seen.
  for (std::size_t i = store.next_threatened(0); i < store.entities.size(); i = store.next_threatened(i + 1)) {
    Entity& e = store.entities[i];
    if (e.threat_id == 0) continue;
    OrderSlot* slot = slot_of(i);
    const bool flight = slot != nullptr && slot->current && slot->current->kind == order_kind::kGoTo &&
                        (slot->current->flags & kOrderInterruption) != 0;
    const Entity* threat = store.find(e.threat_id);
    const bool far = threat == nullptr || std::abs((threat->x * 96 + threat->sub_x) - (e.x * 96 + e.sub_x)) > 960 ||
                     std::abs((threat->y * 96 + threat->sub_y) - (e.y * 96 + e.sub_y)) > 960;
    if (e.alive != 0 && flight && !far) continue;
    if (flight) {
      movement.cancel_walk(i);
      if (rng != nullptr) movement.end_idle_step(e, i, *rng);
      slot->walking = 0;
      advance_order(*slot);
      if (slot->current && slot->current->kind == order_kind::kStand) {
        slot->standing_mark = 1;
        standing_marked.push_back(static_cast<std::uint32_t>(slot - slots.data()));
      }
    }
    store.set_threat_id(e, 0);
  }
}

void OrderSystem::tick_gunfire_bursts() {
  for (GunfireBurst& b : bursts) {
    if (b.done != 0) continue;
    const int a = b.age;
    auto event = [&](std::uint8_t kind) {
      if (sim_events.size() >= kMaxSimEvents) return;
      SimEvent ev;
      ev.kind = kind;
      ev.gang = 255;
      ev.x = b.x;
      ev.y = b.y;
      ev.sub_x = b.sub_x;
      ev.sub_y = b.sub_y;
      sim_events.push_back(ev);
    };
    if (b.stage == 0) {
      if (a % 8 == 0) event(3);
      if (b.stage_length < a) {
        b.stage = 1;
        b.stage_length = 8;
        b.age = 1;
      } else {
        ++b.age;
      }
    } else {
      if (a % 8 == 0) {
        rng.next();
        event((rng.state() >> 16) & 1 ? 4 : 5);
        if (--b.shots_left < 1) b.done = 1;
      }
      if (b.stage_length < a) {
        b.stage = 0;
        b.age = 0;
        rng.next();
        b.stage_length = 8 + 8 * static_cast<std::int32_t>((rng.state() >> 16) % 4);
      }
      ++b.age;
    }
  }
  bursts.erase(std::remove_if(bursts.begin(), bursts.end(), [](const GunfireBurst& b) { return b.done != 0; }),
               bursts.end());
}


bool OrderSystem::kill_person(std::uint64_t index, EntityStore& store, IRng* rng, int blow_dx, int blow_dy,
                              std::int64_t* successor, bool* raised, bool direction_given) {
  if (successor != nullptr) *successor = -1;
  if (raised != nullptr) *raised = false;
  if (index >= store.size()) return false;
  Entity& e = store.entities[index];
  if (e.category != kCategoryPerson || (e.alive == 0 && e.burning == 0) || in_custody(e)) return false;
  const std::uint32_t id = entity_id(index);
  if (e.gang >= 0) deaths.push_back({id, e.x, e.y});
  if (env.counters != nullptr && e.entity_class != 0xFD) {
    ++env.counters->total_deaths;
    ++env.counters->kills;
  }
  const bool recorded_boss = e.gang >= 0 && e.gang <= 3 && env.boss_ids != nullptr && env.boss_ids[e.gang] == id;
  auto dead_without_body = [&]() {
    store.set_alive(e, 0);
    store.set_burning(e, 0);
    store.set_falling(e, 0);
    e.dead_mark = 1;
    e.body_state = 13;
  };
  IRng& g = rng != nullptr ? *rng : this->rng;
  auto fall = [&]() {
    e.fall_dead(env.map, blow_dx, blow_dy, g, direction_given, fall_actions);
    store.refresh_hot(e);
  };
  auto hand_over = [&]() {
    const std::int64_t s = hand_over_order(index, store, raised);
    if (successor != nullptr) *successor = s;
  };
  if (e.subtype == 30 || recorded_boss) {
    if (env.counters != nullptr && e.burning == 0) env.counters->add_dead_once(id, 2);
    if (e.gang >= 0) post_notice(1, static_cast<std::int32_t>(id), 0);
    dead_without_body();
    return true;
  }
  if (e.subtype == 28 && e.role != 31) {
    hand_over();
    if (env.lose_carried_item) env.lose_carried_item(index);
    fall();
    return true;
  }
  if (e.subtype == 31 || (e.subtype == 28 && e.role == 31)) {
    hand_over();
    if (env.queue_clone) env.queue_clone(index);
    dead_without_body();
    if (e.gang >= 0) post_notice(1, static_cast<std::int32_t>(id), 0);
    if (env.lose_carried_item) env.lose_carried_item(index);
    return true;
  }
  if (e.subtype == 29 && env.lose_carried_item) env.lose_carried_item(index);
  fall();
  return true;
}

}  // namespace vyr::core
