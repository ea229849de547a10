// The city's ambient pedestrians: strolls from building to building, rests
// inside, the weekly top-up and the weekly return home.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/orders/order_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kSubtypePedestrian = 16;
constexpr std::uint8_t kClassPavement = 254;
constexpr std::int32_t kRetryTicks = 64;
constexpr std::int32_t kSideSteps[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};

std::int32_t short_rest(IRng& rng) { return static_cast<std::int32_t>(rng.next() & 31) + 16; }

// A person on his feet in the street, from the store's row of state bytes.
bool present(const std::uint8_t* hot, std::size_t people, std::uint32_t index) {
  return index < people && EntityStore::free_person(hot[index]);
}
bool present(const EntityStore& entities, std::uint32_t index) {
  return present(entities.hot_row(), entities.size(), index);
}

// A walker's state and release bytes, read as one pair.
std::uint16_t state_pair(const PavementSystem::AmbientWalker& w) {
  static_assert(offsetof(PavementSystem::AmbientWalker, released) == offsetof(PavementSystem::AmbientWalker, state) + 1);
  std::uint16_t pair = 0;
  std::memcpy(&pair, reinterpret_cast<const unsigned char*>(&w) + offsetof(PavementSystem::AmbientWalker, state),
              sizeof pair);
  return pair;
}

// What the short turns of the walker loop read: the store's state row, the
// order pass's idle marks by person, the walks' flag bytes, and how far
// each may be read.
struct ShortTurnRows {
  const std::uint8_t* hot = nullptr;
  const std::uint64_t* idle_persons = nullptr;
  const std::int32_t* walker_row = nullptr;
  const std::uint8_t* walk_bits = nullptr;
  std::size_t below_rows = 0;    // persons below this have a byte, an idle mark and a walk entry
  std::size_t walker_count = 0;  // walks below this have a flag byte
  std::int32_t m = 0;
};

// Where the short turns stopped and what the walker there needs.
struct ShortTurnEnd {
  enum Next : std::uint8_t { kFullTurn, kDue, kRelease };
  PavementSystem::AmbientWalker* at;
  Next next;
};

// The release byte within the pair of state bytes a turn reads at once.
constexpr std::uint16_t kReleaseByte = std::endian::native == std::endian::little ? 0xFF00 : 0x00FF;
// A pair that reads as this is a walker on a stroll and not released.
constexpr std::uint16_t kStrolling = std::endian::native == std::endian::little ? 0x0001 : 0x0100;

// The turns from `w` up to `stop` that only count down a rest or find a
// walk unfinished, for men whose slot the order pass marked idle (read from
// its marks by person: the man's slot is not looked up); the first man who
// needs more is handed back (stop when none does). It calls nothing, so
// every row and bound stays in a register.
[[gnu::noinline]] ShortTurnEnd short_turns(const ShortTurnRows& rows, PavementSystem::AmbientWalker* w,
                                           PavementSystem::AmbientWalker* const stop) {
  const std::uint8_t* const hot = rows.hot;
  const std::uint64_t* const idle_persons = rows.idle_persons;
  const std::int32_t* const walker_row = rows.walker_row;
  const std::uint8_t* const walk_bits = rows.walk_bits;
  const std::size_t below_rows = rows.below_rows;
  const std::size_t walker_count = rows.walker_count;
  const std::int32_t m = rows.m;
  for (; w != stop; ++w) {
    const std::uint32_t person = w->entity;
    if (person >= below_rows) [[unlikely]] return {w, ShortTurnEnd::kFullTurn};
    if (!EntityStore::free_person(hot[person])) continue;
    if (((idle_persons[person / 64] >> (person % 64)) & 1) == 0) [[unlikely]] return {w, ShortTurnEnd::kFullTurn};
    const std::uint16_t pair = state_pair(*w);
    if (pair == 0) {
      // Resting.
      if ((w->timer -= m) > 0) [[likely]] continue;
      return {w, ShortTurnEnd::kDue};
    }
    if (pair == kStrolling) {
      // As MovementSystem::walk_finished reads it; no walk (-1) turns
      // into an index past every walk.
      const auto at = static_cast<std::size_t>(static_cast<std::uint32_t>(walker_row[person]));
      if (at < walker_count && (walk_bits[at] & MovementSystem::kRowFinished) == 0) [[likely]] continue;
      return {w, ShortTurnEnd::kDue};
    }
    // Released, or in no state a turn acts on.
    if ((pair & kReleaseByte) == 0) [[likely]] continue;
    return {w, ShortTurnEnd::kRelease};
  }
  return {stop, ShortTurnEnd::kFullTurn};
}

void stand_at(Entity& e, std::int32_t x, std::int32_t y) {
  e.x = static_cast<std::uint16_t>(x);
  e.y = static_cast<std::uint16_t>(y);
  e.sub_x = 48;
  e.sub_y = 48;
}

}  // namespace

bool PavementSystem::send_out(Entity& e, std::uint64_t index, AmbientWalker* record, MovementSystem& movement,
                              IRng& rng) {
  const std::int32_t from_x = record != nullptr ? record->x : e.x;
  const std::int32_t from_y = record != nullptr ? record->y : e.y;
  int dx = 0, dy = 0;
  if (!pick_destination(from_x, from_y, movement, rng, dx, dy, false)) return false;
  const bool hurry = (rng.next() & 0x3F) == 0;
  PavementAnchor goal;
  if (!nearest_anchor(dx, dy, movement, rng, goal)) return false;

  PavementAnchor start{e.x, e.y, e.sub_x, e.sub_y};
  if (!movement.cell_walkable(e.x, e.y) && !nearest_anchor(e.x, e.y, movement, rng, start)) {
    bool found = false;
    for (std::int32_t r = 1; r <= 2 && !found; ++r) {
      for (std::int32_t sy = -r; sy <= r && !found; ++sy) {
        for (std::int32_t sx = -r; sx <= r && !found; ++sx) {
          if (std::abs(sx) != r && std::abs(sy) != r) continue;
          if (!movement.cell_walkable(e.x + sx, e.y + sy)) continue;
          start = PavementAnchor{e.x + sx, e.y + sy, 48, 48};
          found = true;
        }
      }
    }
    if (!found) return false;
  }
  if (record == nullptr) {
    movement.ensure_walker(index);
    movement.set_hold(index, true);
  }
  e.x = static_cast<std::uint16_t>(start.x);
  e.y = static_cast<std::uint16_t>(start.y);
  e.sub_x = static_cast<std::uint8_t>(start.sub_x);
  e.sub_y = static_cast<std::uint8_t>(start.sub_y);
  if (movement.entities != nullptr) movement.entities->refresh_place(e);
  const bool walking = movement.walk_to(index, static_cast<std::uint16_t>(goal.x), static_cast<std::uint16_t>(goal.y));
  if (!walking && record == nullptr) return false;
  movement.set_goal_subcell(index, static_cast<std::int8_t>(goal.sub_x), static_cast<std::int8_t>(goal.sub_y));
  movement.set_hurry(index, hurry ? 1 : 0);
  if (record != nullptr) {
    record->x = static_cast<std::uint16_t>(dx);
    record->y = static_cast<std::uint16_t>(dy);
    record->state = 1;
  }
  return true;
}

bool PavementSystem::idle_check(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng) {
  if (map == nullptr || destination_cells.empty()) return false;
  return send_out(person, index, nullptr, movement, rng);
}

void PavementSystem::tick_walkers(EntityStore& entities, MovementSystem& movement, OrderSystem* orders, IRng* rng,
                                  std::int32_t m) {
  if (map == nullptr || destination_cells.empty() || rng == nullptr) return;
  IRng& g = *rng;
  // Nothing in the loop adds persons or order slots, so the rows and sizes
  // of the store and of the orders are taken once (their contents are read
  // afresh). The walker records may move when a walk is started or ended:
  // their rows are taken again after every turn that acts.
  const std::uint8_t* hot = entities.hot_row();
  const std::size_t people = entities.size();
  Entity* const persons = entities.entities.data();
  AmbientWalker* const rows = walkers.data();
  const std::size_t count = walkers.size();
  const std::int32_t* slot_of = nullptr;
  std::size_t slot_rows = 0;
  const OrderSlot* slots = nullptr;
  std::size_t slot_count = 0;
  // A slot the order pass marked idle has no order: most walkers' slots are,
  // and their lines stay unread. The marks count only while they were made
  // for the slots as they are now; so do their copies by person.
  const std::uint64_t* idle = nullptr;
  std::size_t idle_words = 0;
  const std::uint64_t* idle_persons = nullptr;
  std::size_t person_marks = 0;
  if (orders != nullptr) {
    slot_of = orders->slot_index.data();
    slot_rows = orders->slot_index.size();
    slots = orders->slots.data();
    slot_count = orders->slots.size();
    if (orders->idle_slots_of == slots && orders->idle_slots_for == slot_count) {
      idle = orders->idle_slots.data();
      idle_words = orders->idle_slots.size();
      idle_persons = orders->idle_persons.data();
      person_marks = orders->idle_persons.size() * 64;
    }
  }
  // Past this slot no mark counts.
  const std::size_t marked_below = std::min(slot_count, idle_words * 64);
  const std::uint16_t release_mask = orders != nullptr ? kReleaseByte : 0;
  // The bytes of the pair that count.
  const std::uint16_t pair_mask = static_cast<std::uint16_t>(~kReleaseByte | release_mask);
  // The rest of a turn that does more than count down or wait: `due` when
  // the plain test found a resting walker's time up (his count already
  // taken) or a walk finished. It reads the walker records through the
  // movement system itself: the loop's own copies of their rows stay in
  // registers and are taken again after it.
  const auto act = [this, &entities, persons, &movement, &g, orders, m](AmbientWalker& w, bool ordered,
                                                              bool due) __attribute__((noinline)) {
    if (due && w.state == 0) {
      if (!send_out(persons[w.entity], w.entity, &w, movement, g)) w.timer = kRetryTicks;
      return;
    }
    if (ordered) {
      if (w.released != 0) return;
      w.released = 1;
      const MovementSystem::WalkerStatus st = movement.walker_status(w.entity);
      if (w.state == 1 && st.exists != 0 && (st.active != 0 || st.finished != 0)) {
        std::int32_t rx = w.x, ry = w.y;
        if (resolve_destination(rx, ry, movement)) {
          for (const auto& s : kSideSteps) {
            if (st.goal_x == rx + s[0] && st.goal_y == ry + s[1]) {
              // Still heading for the stroll's door: the order walks him now.
              movement.cancel_walk(w.entity);
              movement.end_idle_step(persons[w.entity], w.entity, g);
              break;
            }
          }
        }
      }
      return;
    }
    Entity& e = persons[w.entity];
    if (orders != nullptr && w.released != 0) {
      w.released = 0;
      w.state = 0;
      w.x = e.x;
      w.y = e.y;
      w.timer = short_rest(g);
    }
    if (w.state == 0) {
      w.timer -= m;
      if (w.timer > 0) return;
      if (!send_out(e, w.entity, &w, movement, g)) w.timer = kRetryTicks;
      return;
    }
    if (w.state != 1) return;
    if (!movement.walk_finished(w.entity)) return;
    const bool arrived = movement.walk_arrived(w.entity);
    movement.cancel_walk(w.entity);
    if ((g.next() & 7) == 0) {
      w.x = e.x;
      w.y = e.y;
      w.timer = short_rest(g);
      w.state = 0;
    } else if (site_reachable(w.x, w.y, movement, &g)) {
      if (arrived) {
        stand_at(e, w.x, w.y);
        entities.refresh_place(e);
        movement.set_standing_pose(e, false, true);
      } else {
        w.x = e.x;
        w.y = e.y;
      }
      const auto a = static_cast<std::int32_t>(g.next() & 127);
      const auto b = static_cast<std::int32_t>(g.next() & 31);
      w.timer = a + b + 80;
      w.state = 0;
    } else {
      // The building no longer takes walkers: off somewhere else.
      w.x = e.x;
      w.y = e.y;
      if (!send_out(e, w.entity, &w, movement, g)) {
        w.timer = kRetryTicks;
        w.state = 0;
      }
    }
  };
  // Any walker's turn, every row's bound tested: for the men the short
  // turn below does not cover. True when it acted (the walker records may
  // have moved).
  const auto full_turn = [hot, people, slot_of, slot_rows, slots, slot_count, idle, marked_below, pair_mask,
                          release_mask, m, &movement, &act](AmbientWalker& w) __attribute__((noinline)) -> bool {
    const std::uint32_t person = w.entity;
    if (!present(hot, people, person)) return false;
    // The current order, as OrderSystem::current_order reads it. No slot
    // (-1) turns into an index past every slot.
    bool ordered = false;
    if (person < slot_rows) {
      const auto u = static_cast<std::size_t>(static_cast<std::uint32_t>(slot_of[person]));
      if (u < marked_below) {
        ordered = ((idle[u / 64] >> (u % 64)) & 1) == 0 && slots[u].current.has_value();
      } else {
        ordered = u < slot_count && slots[u].current.has_value();
      }
    }
    if (ordered) {
      act(w, true, false);
      return true;
    }
    // Without an order system the release byte does not count.
    const std::uint16_t pair = state_pair(w) & pair_mask;
    if (pair == 0) {
      // Resting.
      if ((w.timer -= m) > 0) return false;
    } else if (pair == kStrolling) {
      // As MovementSystem::walk_finished reads it.
      if (!movement.walk_finished(person)) return false;
    } else {
      // Released, or in no state a turn acts on.
      if ((pair & release_mask) == 0) return false;
      act(w, false, false);
      return true;
    }
    act(w, false, true);
    return true;
  };
  // The short turn covers a man below every row's end whose slot the order
  // pass marked idle, which is nearly every walker on most ticks; any other
  // takes the full turn. Under an order system the whole pair of state
  // bytes counts.
  ShortTurnRows short_rows;
  short_rows.hot = hot;
  short_rows.idle_persons = idle_persons;
  short_rows.m = m;
  // The walks' kept flag bytes, where a walk's finished mark is read
  // without its record; a walk past the row takes the full turn, which
  // reads the record.
  const auto take_walker_rows = [&] {
    short_rows.below_rows = std::min({people, person_marks, movement.walker_index.size()});
    short_rows.walker_row = movement.walker_index.data();
    short_rows.walker_count = std::min(movement.walkers.size(), movement.walker_bits.size());
    short_rows.walk_bits = movement.walker_bits.data();
  };
  AmbientWalker* const stop = rows + count;
  if (idle == nullptr) {
    // No marks to trust: every man takes the full turn.
    for (AmbientWalker* w = rows; w != stop; ++w) full_turn(*w);
    return;
  }
  take_walker_rows();
  // The short turns run in a call of their own that calls nothing, so the
  // rows it reads stay in registers; a turn that needs more ends it, is
  // finished here and the short turns resume after him.
  for (AmbientWalker* from = rows; from != stop;) {
    const ShortTurnEnd end = short_turns(short_rows, from, stop);
    AmbientWalker* const w = end.at;
    if (w == stop) [[likely]] return;
    if (end.next == ShortTurnEnd::kFullTurn) {
      if (full_turn(*w)) take_walker_rows();
    } else {
      act(*w, false, end.next == ShortTurnEnd::kDue);
      take_walker_rows();
    }
    from = w + 1;
  }
}

std::int32_t PavementSystem::top_up_pedestrians(EntityStore& entities, MovementSystem& movement, IRng* rng,
                                                std::int32_t target) {
  if (map == nullptr || destination_cells.empty() || rng == nullptr) return 0;
  IRng& g = *rng;
  std::int32_t n = 0;
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryPerson && e.subtype == kSubtypePedestrian && e.alive != 0) ++n;
  }
  if (n >= target) return 0;
  const bool tables_full = appearance != nullptr && !appearance->classes.empty() && !appearance->looks.empty() &&
                           !appearance->sprite_sets.empty();
  std::int32_t made = 0;
  for (int attempt = 0; attempt < 64 && n + made < target; ++attempt) {
    const std::uint32_t cell = destination_cells[g.next() % destination_cells.size()];
    Entity p;
    p.tag = static_cast<std::uint32_t>(entities.size() - entities.synthetic_count) - 0x200000u;
    p.category = kCategoryPerson;
    p.subtype = kSubtypePedestrian;
    p.entity_class = kClassPavement;
    p.gang = -1;
    stand_at(p, static_cast<std::int32_t>(cell & 0xFFFF), static_cast<std::int32_t>(cell >> 16));
    if (appearance != nullptr) p.roll_look(*appearance, g);
    bool rolled = false;
    if (tables_full) {
      p.sex = g.next() % 10 == 0 ? 2 : 1;
      rolled = p.roll_appearance(*appearance, g);
    }
    if (!rolled) p.motion = static_cast<std::uint16_t>((g.next() % 400) * 4);
    const std::uint32_t id = entities.append(p);
    AmbientWalker w;
    w.entity = id - 1;
    w.timer = short_rest(g);
    w.x = p.x;
    w.y = p.y;
    walkers.push_back(w);
    movement.ensure_walker(w.entity);
    movement.set_hold(w.entity, true);
    ++made;
  }
  return made;
}

bool PavementSystem::place_at_home(Entity& e, std::uint64_t index, MovementSystem& movement, IRng& rng) {
  std::int32_t hx = e.home_x, hy = e.home_y;
  if (!site_reachable(hx, hy, movement, &rng)) {
    int x = 0, y = 0;
    if (!spawn_point(movement, rng, 9, x, y)) return false;
    hx = x;
    hy = y;
    e.home_x = static_cast<std::uint16_t>(x);
    e.home_y = static_cast<std::uint16_t>(y);
  }
  movement.cancel_walk(index);
  stand_at(e, hx, hy);
  if (movement.entities != nullptr) movement.entities->refresh_place(e);
  movement.end_idle_step(e, index, rng);
  movement.set_standing_pose(e, true, true);
  return true;
}

std::int32_t PavementSystem::return_walkers_home(EntityStore& entities, MovementSystem& movement, IRng& rng) {
  if (map == nullptr || destination_cells.empty()) return 0;
  for (const AmbientWalker& w : walkers) {
    if (w.released != 0 || !present(entities, w.entity)) continue;
    place_at_home(entities.entities[w.entity], w.entity, movement, rng);
  }
  std::int32_t placed = 0;
  for (AmbientWalker& w : walkers) {
    if (w.released != 0 || !present(entities, w.entity)) continue;
    int x = 0, y = 0;
    if (!spawn_point_any(movement, rng, x, y)) continue;
    Entity& e = entities.entities[w.entity];
    movement.cancel_walk(w.entity);
    stand_at(e, x, y);
    entities.refresh_place(e);
    movement.end_idle_step(e, w.entity, rng);
    w.state = 0;
    w.timer = 0;
    w.x = static_cast<std::uint16_t>(x);
    w.y = static_cast<std::uint16_t>(y);
    ++placed;
  }
  return placed;
}

bool PavementSystem::return_home(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng) {
  return place_at_home(person, index, movement, rng);
}

}  // namespace vyr::core
