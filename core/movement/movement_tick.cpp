#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::core {

// Every field the walker loop reads for a walker that is not planning lies
// on the record's first line.
static_assert(offsetof(MovementSystem::Walker, anim_clock) + sizeof(std::int32_t) <= 64);
// The walker loop tests frozen, week_rest and blocked at once, in the four
// bytes from frozen on (held, between them, is left out).
static_assert(offsetof(MovementSystem::Walker, week_rest) == offsetof(MovementSystem::Walker, frozen) + 1 &&
              offsetof(MovementSystem::Walker, held) == offsetof(MovementSystem::Walker, frozen) + 2 &&
              offsetof(MovementSystem::Walker, blocked) == offsetof(MovementSystem::Walker, frozen) + 3 &&
              std::endian::native == std::endian::little);
// wanted_state reads hurry and crossing as one pair of bytes.
static_assert(offsetof(MovementSystem::Walker, crossing) == offsetof(MovementSystem::Walker, hurry) + 1);
// plain_ground reads cell_shape, step_stop, fine_sub_x and fine_sub_y as
// one word.
static_assert(offsetof(MovementSystem::Walker, step_stop) == offsetof(MovementSystem::Walker, cell_shape) + 1 &&
              offsetof(MovementSystem::Walker, fine_sub_x) == offsetof(MovementSystem::Walker, cell_shape) + 2 &&
              offsetof(MovementSystem::Walker, fine_sub_y) == offsetof(MovementSystem::Walker, cell_shape) + 3);

namespace {

// frozen, week_rest and blocked in the four bytes from a walker's frozen
// mark.
constexpr std::uint32_t kRareMarks = 0xFF00FFFFu;

// No fine target on either axis (both below 0) and the ground of his cell
// read (its shape not 255), from the four bytes from a walker's cell shape
// read at once: flipped by kPlainFlip, the three tested bytes (step_stop
// between them left out) read 0 but for a shape other than 255, so that
// one subtraction and compare take the three tests and their branches
// (the loads of three bytes, each tested on its own, ran at every step).
constexpr std::uint32_t kPlainFlip = 0x808000FFu;
constexpr bool plain_bytes(std::uint32_t bytes) { return (((bytes ^ kPlainFlip) & kPlainFlip) - 1u) < 0xFFu; }
[[gnu::always_inline]] inline bool plain_ground(const MovementSystem::Walker& w) {
  std::uint32_t bytes;
  std::memcpy(&bytes, &w.cell_shape, sizeof bytes);
  return plain_bytes(bytes);
}
// The word test against the three byte tests, over the bytes at the edges
// of each test (and step_stop's byte, which it passes over).
constexpr bool plain_bytes_agree() {
  constexpr std::uint8_t kEdges[] = {0, 1, 47, 127, 128, 200, 254, 255};
  for (const std::uint8_t shape : kEdges) {
    for (const std::uint8_t stop : {std::uint8_t{0}, std::uint8_t{49}, std::uint8_t{128}, std::uint8_t{255}}) {
      for (const std::uint8_t fx : kEdges) {
        for (const std::uint8_t fy : kEdges) {
          const bool want = static_cast<std::int8_t>(fx) < 0 && static_cast<std::int8_t>(fy) < 0 && shape != 255;
          const std::uint32_t bytes = std::uint32_t{shape} | std::uint32_t{stop} << 8 | std::uint32_t{fx} << 16 |
                                      std::uint32_t{fy} << 24;
          if (plain_bytes(bytes) != want) return false;
        }
      }
    }
  }
  return true;
}
static_assert(plain_bytes_agree());

constexpr std::uint8_t kWalk = 0;
constexpr std::uint8_t kHurry = 1;
constexpr std::uint8_t kStanding = 2;
constexpr std::uint8_t kFleeing = 3;

constexpr std::int32_t sign(std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
constexpr std::int32_t clamp_sub(std::int32_t v) { return std::clamp(v, 4, 91); }

constexpr std::int32_t kIdleDx[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr std::int32_t kIdleDy[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

void normalise(std::int32_t& cell, std::int32_t& sub) {
  while (sub < 0) {
    --cell;
    sub += 96;
  }
  while (sub > 95) {
    ++cell;
    sub -= 96;
  }
}

bool has_moving_fine_step(const std::vector<std::uint64_t>& steps) {
  return std::any_of(steps.begin(), steps.end(), fine_step_moves_cell);
}

// c % 12: the quotient by the multiply and shift that divide by 12 exactly
// for every 32-bit c.
constexpr std::uint32_t remainder_of_12(std::uint32_t c) {
  return c - static_cast<std::uint32_t>((std::uint64_t{c} * 0xAAAAAAABu) >> 35) * 12u;
}
static_assert(remainder_of_12(0) == 0 && remainder_of_12(11) == 11 && remainder_of_12(12) == 0 &&
              remainder_of_12(0xFFFFFFFFu) == 0xFFFFFFFFu % 12u && remainder_of_12(0x7FFFFFFFu) == 0x7FFFFFFFu % 12u);

bool is_police(const Entity& e) { return e.subtype >= 17 && e.subtype <= 20; }

std::int32_t chebyshev(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

}  // namespace

[[gnu::always_inline]] inline std::uint8_t MovementSystem::wanted_state(bool threatened, const Walker& w) {
  if (w.active != 0) {
    if (threatened) return kFleeing;
    // His hurry and crossing marks as one pair of bytes, tested at once:
    // one load and compare at every step, where the two marks' tests were
    // two loads and a branch between them.
    std::uint16_t marks;
    std::memcpy(&marks, &w.hurry, sizeof marks);
    return marks != 0 ? kHurry : kWalk;
  }
  return w.crossing != 0 ? kHurry : kWalk;
}

[[gnu::always_inline]] inline std::uint8_t MovementSystem::wanted_state(const Entity& e, const Walker& w) const {
  return wanted_state(e.threat_id != 0, w);
}

void MovementSystem::start_step(Entity& e, Walker& w, std::int32_t dx, std::int32_t dy) {
  w.mode = 1;
  w.step_dx = dx;
  w.step_dy = dy;
  w.step_x = static_cast<std::uint16_t>(e.x + dx);
  w.step_y = static_cast<std::uint16_t>(e.y + dy);
  // Whether he flees, from the store's far row where he lies in the store
  // the system is bound to (as every walker of the tick does): the record's
  // threat lies on a line of its own, far from the fields a step reads, that
  // nothing else at a step's start fetches, so that the walker loop waited
  // on memory for it at each of them.
  const std::size_t i = entities != nullptr ? entities->index_of_record(e) : 0;
  const bool threatened = entities != nullptr && i < entities->entities.size()
                              ? (entities->far_row()[i] & EntityStore::kFarThreat) != 0
                              : e.threat_id != 0;
  const std::uint8_t a = wanted_state(threatened, w);
  const std::uint8_t f = facing_from_delta(dx, dy);
  const bool changed = e.body_state != a || e.facing != f;
  e.body_state = a;
  if (actions.loaded()) e.sprite_action = actions.lookup(e.character_kind, a);
  e.facing = f;
  if (changed) {
    e.frame = 0;
    w.anim_clock = 0;
  }
}

void MovementSystem::tick(EntityStore& store, IRng* given, std::int32_t n) {
  if (map == nullptr || n <= 0 || given == nullptr) return;
  // The grid is due for a rebuild from this tick's map; it is built at once
  // for a new map, else on the first search that needs its regions.
  if (grid_built != 0 && grid_w == static_cast<std::int32_t>(map->width_cells()) &&
      grid_h == static_cast<std::int32_t>(map->height_cells())) {
    divide.rebuild(*map);
    grid_stale = 1;
  } else {
    rebuild_walk_grid();
  }
  if (traffic != nullptr) traffic->rebuild_claims(store);
  // Records added past the row (not through ensure_walker) are taken in.
  if (walker_bits.size() != walkers.size()) sync_walker_rows();
  auto* d = dynamic_cast<DefaultRng*>(given);
  if (traffic != nullptr) {
    if (d != nullptr) tick_walkers<DefaultRng, true>(store, *d, n);
    else tick_walkers<IRng, true>(store, *given, n);
  } else {
    if (d != nullptr) tick_walkers<DefaultRng, false>(store, *d, n);
    else tick_walkers<IRng, false>(store, *given, n);
  }
}

template <class G, bool kTraffic>
void MovementSystem::tick_walkers(EntityStore& store, G& g, std::int32_t n) {
  Entity* const entities_begin = store.entities.data();
  const std::size_t entity_count = store.entities.size();
  Walker* const walkers_begin = walkers.data();
  const std::size_t walker_count = walkers.size();
  const std::uint8_t* const flags = store.hot_row();
  // Whether each flees, from the store's row: the record's line with the
  // threat is read only where a step starts.
  const std::uint8_t* const far_states = store.far_row();
  // Nothing in the loop moves a car: the screens are read once.
  const CarScreen cars = traffic != nullptr ? traffic->car_screen() : CarScreen{};
  constexpr std::uint8_t kStill = EntityStore::kHotHeld | EntityStore::kHotInVehicle;
  // No walker's move loads the animation sets: they are read once here.
  const AnimationSet* const sets = animation_sets.data();
  const std::size_t set_count = animation_sets.size();
  // A walker's word of the store's place row is written once, by his
  // index, after his move (or a car's dodge), instead of by the move from
  // the record's address: nothing in the loop reads the row. A move returns
  // the word from the values it holds, so the record's four fields are not
  // read back just after they were written. As refresh_place, only
  // for the store the system is bound to and a row sized to it (nothing in
  // the loop adds a record).
  std::uint64_t* const place_row =
      entities == &store && store.places.size() == entity_count ? store.places.data() : nullptr;
  // Most walkers the loop reaches move: their words of the row are marked
  // for the traffic's person index all at once, which then reads the whole
  // row in runs, instead of one mark per walker.
  if (place_row != nullptr) std::fill(store.changed.begin(), store.changed.end(), ~std::uint64_t{0});
  // Nearly every walker goes on past the tests below to read his mode and
  // timer, so the tests read the record's first line, which that needs.
  Walker* const walkers_end = walkers_begin + walker_count;
  // The records lie far apart in the store, and a record's first line,
  // which holds all the loop reads of it, is fetched a few walkers ahead:
  // the walkers are visited in order, so the loop would otherwise wait on
  // each record in turn. A prefetch never faults, so the entity of a
  // walker past the store (passed over below) is not tested: it fetches a
  // line nobody reads, its address taken as a number, not a pointer. The
  // distance is in walkers, so it follows how long a walker takes: with
  // the one-axis step free of its mispredicted branches, ten walkers ahead
  // was too near for the line to arrive in time.
  constexpr std::size_t kAhead = 18;
  const std::uintptr_t records = reinterpret_cast<std::uintptr_t>(entities_begin);
  Walker* const fetch_end = walker_count > kAhead ? walkers_end - kAhead : walkers_begin;
  for (Walker* at = walkers_begin; at != walkers_end; ++at) {
    Walker& w = *at;
    const std::uint32_t entity = w.entity;
    if (at < fetch_end) {
      __builtin_prefetch(reinterpret_cast<const void*>(records + std::uintptr_t{at[kAhead].entity} * sizeof(Entity)));
    }
    if (entity >= entity_count) continue;
    // His frozen, week_rest and blocked marks, all rarely set, as one test.
    std::uint32_t marks;
    std::memcpy(&marks, &w.frozen, sizeof marks);
    if ((marks & kRareMarks) != 0) [[unlikely]] {
      if (w.blocked != 0) {
        w.blocked = 0;
        put_row_bit(w, kRowBlocked, false);
      }
      if (w.frozen != 0 || w.week_rest != 0) continue;
    }
    const std::uint8_t state = flags[entity];
    if ((state & (EntityStore::kHotAlive | kStill)) != EntityStore::kHotAlive) continue;
    Entity& e = entities_begin[entity];
    // Whether he steps this tick, and whether a car moved him.
    bool steps = true, dodged = false;
    if (w.mode == 0) {
      const bool was_active = w.active != 0;
      if (was_active) advance_walk(e, w, g);
      // The traffic is bound for the whole loop where kTraffic is set, and
      // for none of it where not.
      if constexpr (kTraffic) {
        if (w.mode == 0) dodged = car_dodge(e, n, cars);
      }
      if (was_active) {
        steps = w.mode == 1;
      } else if (w.held != 0 || e.gang >= 0) {
        steps = false;
      } else {
        w.timer -= n;
        if (w.timer > 0) {
          steps = false;
        } else {
          const std::uint32_t r = g.next();
          const std::int32_t dx = kIdleDx[r & 7], dy = kIdleDy[r & 7];
          if (cell_walkable(e.x + dx, e.y + dy) && ((dx != 0 && dy != 0) || wall_between(e.x, e.y, dx, dy) != 3)) {
            start_step(e, w, dx, dy);
          } else {
            rest(e, w, g);
            steps = false;
          }
        }
      }
      if (!steps && !dodged) continue;
    }
    // His word of the place row, from the move's own values where he steps.
    const std::uint64_t place =
        steps ? move_walker<G, kTraffic>(e, w, g, n, (far_states[entity] & EntityStore::kFarThreat) != 0, cars, sets,
                                         set_count)
              : EntityStore::place_word(e);
    if (place_row != nullptr) place_row[entity] = place;
  }
}

// The walker loop's rarer paths, kept out of its body.
struct MovementSystem::WalkerLoop {
  // A walker on a walk whose step ends takes his next step off the end of
  // his cell path on the next tick: a line on the heap nobody read since
  // this step began, for which the loop then waited on memory. It is fetched
  // where the step ends, a tick ahead.
  [[gnu::always_inline]] static void fetch_next_step(const Walker& w) {
    if (!w.cell_path.empty()) __builtin_prefetch(&w.cell_path.back());
  }
  // The ground of the cell the walker stands on once the step has moved
  // him there, and what it makes him show.
  [[gnu::always_inline]] static void enter_ground(const MovementSystem& m, Entity& e, Walker& w, std::int32_t x,
                                                  std::int32_t y, bool active, bool fleeing, bool threatened,
                                                  std::uint8_t& a) {
    const std::uint16_t ground = m.ground_shape(x, y);
    const std::uint8_t before = w.crossing;
    if (ground == kNoCell) w.cell_shape = 54;
    else w.cell_shape = ground == kOtherGround ? 41 : static_cast<std::uint8_t>(ground);
    if (ground == 37 || ground == 38 || ground == 54) {
      if (!(active && w.hurry != 0)) w.crossing = 1;
    } else {
      w.crossing = 0;
    }
    if (w.crossing != before && !fleeing) {
      a = wanted_state(threatened, w);
      if (e.body_state != kStanding) m.show_state(e, w, a);
    }
  }
  // The state shown and the frame of a step that was not blocked.
  [[gnu::always_inline]] static void animate(const MovementSystem& m, Entity& e, Walker& w, bool changed,
                                             std::uint8_t a, std::int32_t n, std::int32_t other_frames) {
    if (changed && e.body_state != a) m.show_state(e, w, a);
    const std::int32_t clock = w.anim_clock + n;
    w.anim_clock = clock;
    // The clock is seldom negative: the unsigned remainder is the cheaper,
    // written as the multiply it compiles to, so that the compiler does not
    // fold it with the other count's remainder into one division.
    if (other_frames != 0) e.frame = static_cast<std::uint8_t>(clock % other_frames);
    else if (clock >= 0) e.frame = static_cast<std::uint8_t>(remainder_of_12(static_cast<std::uint32_t>(clock)));
    else e.frame = static_cast<std::uint8_t>(clock % 12);
  }
  // What the full step takes from the start of the move: the tick's
  // length, the pace drawn, the frame count (0 the default) and whether
  // the start cell's asks are due.
  struct StepStart {
    std::int32_t n;
    std::int32_t v;
    std::int32_t other_frames;
    bool threatened;
    bool ask_start;
  };
  // What the end of a one-axis step takes out of line: the tick's length,
  // the frame count, whether he flees, whether the step moved him and
  // whether it ended.
  struct StepEnd {
    std::int32_t n;
    std::int32_t other_frames;
    bool threatened;
    bool changed;
    bool ends;
  };
  // The state shown, the frame and the step's end of a one-axis step that
  // shows another state or ends in a wanderer's rest, as move_walker does
  // inline for the others.
  template <class G>
  [[gnu::noinline]] static void end_step(MovementSystem& m, Entity& e, Walker& w, G& given, StepEnd s) {
    const bool active = w.active != 0;
    // The one-axis step writes nothing the state depends on.
    animate(m, e, w, s.changed, wanted_state(s.threatened, w), s.n, s.other_frames);
    if (s.ends) {
      if (active) {
        w.mode = 0;
        w.timer = 0;
        fetch_next_step(w);
      } else {
        m.rest(e, w, w.own_rng != 0 ? static_cast<IRng&>(m.rng) : static_cast<IRng&>(given));
      }
    }
  }
  // The step that is not along one axis inside the cell (about one in
  // ten), out of the loop: the values it alone needs do not hold the
  // loop's registers. Returns his place word as move_walker.
  template <class G, bool kTraffic>
  [[gnu::noinline]] static std::uint64_t full_step(MovementSystem& m, Entity& e, Walker& w, G& given,
                                                   const CarScreen& cars, StepStart s);
  // A car heading along x (cdx != 0) or y at (cx, cy) is near him: he steps
  // aside across its way, or as far as the cell allows.
  [[gnu::noinline]] static void dodge(const MovementSystem& m, Entity& e, std::int32_t n, std::int32_t cx,
                                      std::int32_t cy, std::int32_t cdx) {
    const std::int32_t px = e.x * 96 + e.sub_x, py = e.y * 96 + e.sub_y;
    std::int32_t sx = e.sub_x, sy = e.sub_y;
    if (cdx != 0) sy += py >= cy ? 2 * n : -2 * n;
    else sx += px >= cx ? 2 * n : -2 * n;
    std::int32_t x = e.x, y = e.y, nsx = sx, nsy = sy;
    normalise(x, nsx);
    normalise(y, nsy);
    if ((x != e.x || y != e.y) && m.cell_walkable(x, y) && m.wall_between(e.x, e.y, x - e.x, y - e.y) != 3) {
      e.x = static_cast<std::uint16_t>(x);
      e.y = static_cast<std::uint16_t>(y);
      e.sub_x = static_cast<std::uint8_t>(nsx);
      e.sub_y = static_cast<std::uint8_t>(nsy);
      return;
    }
    e.sub_x = static_cast<std::uint8_t>(clamp_sub(sx));
    e.sub_y = static_cast<std::uint8_t>(clamp_sub(sy));
  }
};

// Inlined into the walker loop: most walkers have no car near. The loop
// writes the place word of one it moved.
[[gnu::always_inline]] inline bool MovementSystem::car_dodge(Entity& e, std::int32_t n, const CarScreen& cars) {
  // Written by a find only: left unset, the walkers without a car near
  // store nothing.
  // The screen first, on its own: the traffic is then read only where it
  // may have a car near (the ask below tests the screen again, as it must).
  if (!cars.may_be_near(e.x, e.sub_x, e.y, e.sub_y)) return false;
  std::int32_t cx, cy, cdx;
  if (!traffic->car_near(cars, e.x, e.sub_x, e.y, e.sub_y, 4, cx, cy, cdx)) return false;
  WalkerLoop::dodge(*this, e, n, cx, cy, cdx);
  return true;
}

const AnimationEntry* MovementSystem::anim_for(const Entity& e) const {
  const std::uint8_t action = e.sprite_action;
  if (action >= animation_sets.size()) return nullptr;
  const AnimationSet& set = animation_sets[action];
  if (set.empty()) return nullptr;
  const std::uint8_t f = e.facing;
  return f < set.size() ? &set[f] : &set[0];
}

// Inlined into the walker's step, where it runs for every stepping walker.
[[gnu::always_inline]] inline int MovementSystem::collide_step(const WalkPosition& from, const WalkPosition& to,
                                                               std::int32_t dx, std::int32_t dy, const Walker& w,
                                                               std::int32_t& car_x, std::int32_t& car_y,
                                                               const CarScreen& cars) const {
  if (traffic == nullptr) return 0;
  if (traffic->car_at(cars, to.x, to.sub_x, to.y, to.sub_y, car_x, car_y)) return 2;
  // Only a step from one quadrant into another can leave the pavement, and
  // most steps stay in theirs: the cell (a miss in a large map) is read only
  // for those that do not.
  if (from.x == to.x && from.y == to.y && quadrant_bit(from.sub_x, from.sub_y) != quadrant_bit(to.sub_x, to.sub_y)) {
    return kerb_step(to.x, to.y, from.sub_x, from.sub_y, to.sub_x, to.sub_y, dx, dy, w);
  }
  return 0;
}

int MovementSystem::kerb_step(std::int32_t x, std::int32_t y, std::int32_t from_sx, std::int32_t from_sy,
                              std::int32_t to_sx, std::int32_t to_sy, std::int32_t dx, std::int32_t dy,
                              const Walker& w) const {
  if (map == nullptr || x < 0 || y < 0) return 0;
  // A street cell of shape 15 or below (another kind or no cell reads
  // above): both places lie on it, and off the carriageway is on its
  // pavement quadrants.
  const std::uint16_t ground = ground_shape(x, y);
  auto pavement_side = [&](std::int32_t sub_x, std::int32_t sub_y) {
    return (pavement_quadrants[ground] & (1u << ((sub_x > 47 ? 2 : 0) + (sub_y > 47 ? 1 : 0)))) != 0;
  };
  if (ground <= 15 && pavement_side(from_sx, from_sy) && !pavement_side(to_sx, to_sy)) {
    return kerb_traffic(x, y, to_sx, to_sy, dx, dy, w) ? 1 : 0;
  }
  return 0;
}

int MovementSystem::collide(const WalkPosition& from, const WalkPosition& to, std::int32_t dx, std::int32_t dy,
                            const Walker& w, std::int32_t& car_x, std::int32_t& car_y) const {
  return collide_step(from, to, dx, dy, w, car_x, car_y, traffic != nullptr ? traffic->car_screen() : CarScreen{});
}

// One axis of a step; on the other axis the sub-position slides along
// walls and sidesteps cars. Inlined: it runs twice for every stepping walker
// on every tick.
template <bool kAxisX, bool kTraffic>
[[gnu::always_inline]] inline void MovementSystem::step_axis(const Walker& w, WalkPosition& p, std::int32_t v,
                                                             bool& blocked, bool& adjusted, const CarScreen& cars,
                                                             const WalkPosition& start, bool ask_start) const {
  const std::int32_t d = kAxisX ? w.step_dx : w.step_dy;
  if (d == 0) return;
  const bool active = w.active != 0;
  std::int32_t target = -1;
  const std::int32_t fine = kAxisX ? w.fine_sub_x : w.fine_sub_y;
  if (fine >= 0) target = fine;
  else if (w.step_stop != 0 && (kAxisX || w.step_dx == 0)) target = w.step_stop - 1;
  std::int32_t& cell = kAxisX ? p.x : p.y;
  std::int32_t& sub = kAxisX ? p.sub_x : p.sub_y;
  std::int32_t& across = kAxisX ? p.sub_y : p.sub_x;
  std::int32_t moved = sub + v * d;
  if (active && target >= 0) {
    const std::int32_t step_cell = kAxisX ? w.step_x : w.step_y;
    const std::int64_t s = static_cast<std::int64_t>(step_cell) * 96 + target;
    const std::int64_t here = static_cast<std::int64_t>(cell) * 96 + moved;
    if ((d > 0 && here >= s) || (d < 0 && here <= s)) moved = static_cast<std::int32_t>(s - static_cast<std::int64_t>(cell) * 96);
  }
  std::int32_t i = cell;
  normalise(i, moved);
  int c = 0;
  // Read only where a find reports a car, which writes them.
  std::int32_t car_x, car_y;
  if (i == cell) {
    if (moved == sub) return;
    if constexpr (kTraffic) {
      // Only this axis moves, inside the cell: the quadrant changes where
      // its half does. The first axis starts at the step's start.
      const std::int32_t to_sx = kAxisX ? moved : p.sub_x, to_sy = kAxisX ? p.sub_y : moved;
      const bool ask = ask_start || (!kAxisX && (p.x != start.x || p.y != start.y));
      if (ask && traffic->car_at(cars, p.x, to_sx, p.y, to_sy, car_x, car_y)) {
        c = 2;
      } else if ((sub >= 48) != (moved >= 48)) {
        c = kerb_step(p.x, p.y, p.sub_x, p.sub_y, to_sx, to_sy, kAxisX ? d : 0, kAxisX ? 0 : d, w);
      }
    }
  } else {
    const std::int32_t nx = kAxisX ? i : p.x, ny = kAxisX ? p.y : i;
    if (!cell_walkable(nx, ny)) return;
    const std::uint8_t wall =
        wall_between(p.x, p.y, kAxisX ? sign(i - cell) : 0, kAxisX ? 0 : sign(i - cell));
    const std::uint8_t half = across >= 48 ? 2 : 1;
    if ((wall & half) != 0) {
      if (wall != 3) {
        across = clamp_sub(across + (across < 48 ? v : -v));
        adjusted = true;
      }
      return;
    }
    if constexpr (kTraffic) {
      if (traffic->car_at(cars, kAxisX ? i : p.x, kAxisX ? moved : p.sub_x, kAxisX ? p.y : i, kAxisX ? p.sub_y : moved,
                          car_x, car_y)) {
        c = 2;
      }
    }
  }
  if (c == 0) {
    cell = i;
    sub = moved;
  } else if (c == 1) {
    blocked = true;
  } else {
    adjusted = true;
    const std::int32_t car_across = kAxisX ? car_y : car_x;
    const std::int32_t across_cell = kAxisX ? p.y : p.x;
    const std::int32_t side = across_cell * 96 + across >= car_across ? 1 : -1;
    const std::int32_t s = clamp_sub(across + side * v);
    if ((s - across) * side > 0) {
      across = s;
    } else {
      // On a copy: the working place stays in registers.
      WalkPosition q = p;
      if (shift_cell(q, kAxisX ? 0 : side, kAxisX ? side : 0)) p = q;
      else blocked = true;
    }
  }
}

namespace {

// The occasional one-unit change of pace: one draw, and a second one in 32.
template <class R>
[[gnu::always_inline]] inline std::int32_t jitter(R& j, std::int32_t v) {
  if ((j.next() & 31) == 0) v += static_cast<std::int32_t>(j.next() % 3u) - 1;
  return std::max(v, 0);
}

}  // namespace

// Inlined into the walker loop, its one caller.
template <class G, bool kTraffic>
[[gnu::always_inline]] inline std::uint64_t MovementSystem::move_walker(Entity& e, Walker& w, G& given, std::int32_t n,
                                                           bool threatened, const CarScreen& cars,
                                                           const AnimationSet* sets, std::size_t set_count) {
  // The set's frame count where it is not the default twelve, else 0: the
  // frame below then divides by a constant (with a test against 12 the
  // compiler divides by the variable instead).
  std::int32_t other_frames = 0;
  std::int32_t stride = 2;
  // As anim_for, on the sets read once for the loop.
  if (set_count != 0 && e.sprite_action < set_count) {
    const AnimationSet& set = sets[e.sprite_action];
    if (!set.empty()) {
      const std::uint8_t facing = e.facing;
      const AnimationEntry& entry = facing < set.size() ? set[facing] : set[0];
      if (entry.frames != 0 && entry.frames != 12) other_frames = entry.frames;
      const std::uint8_t f = e.frame;
      stride = f < entry.strides.size() ? entry.strides[f] : 2;
    }
  }
  const bool active = w.active != 0;
  const bool fleeing = active && threatened;
  std::uint8_t a = wanted_state(threatened, w);
  // A stride below 1 is rare (and never without the sets): tested first.
  if (stride < 1 && e.body_state != a) stride = 2;
  std::int32_t v = stride * n;
  if (fleeing) v = 4;
  else v = w.own_rng != 0 ? jitter(rng, v) : jitter(given, v);

  const std::int32_t x0 = e.x, y0 = e.y, sx0 = e.sub_x, sy0 = e.sub_y;
  // A place inside the start cell reads that cell's car screen bit, and
  // every sub-position the step tries stays inside it when both start
  // inside: the bit is read once for the asks on the start cell.
  const bool ask_start = kTraffic && (static_cast<std::uint32_t>(sx0) >= 96 || static_cast<std::uint32_t>(sy0) >= 96 ||
                                      cars.may_be_at_cell(x0, y0));
  // The step's fields are read where they are used rather than copied up
  // front: nothing in the move writes them before those reads (the fine
  // target's arrival writes the step back after its last read), and copies
  // live across the whole move only go to the stack.

  // Most steps move on one axis inside the cell, with no car that may stand
  // on it, no fine target and no change of half on that axis (so no change
  // of quadrant): that axis' sub-position (along) is all the step moves and
  // the lane drift moves the other (across), as in the full step below,
  // which takes every other step. Written along and across the axis, the
  // tail (the lane drift, the arrival, the write-back) takes the axis once
  // instead of testing it again at each: a test that goes either way from
  // walker to walker, and so was mispredicted about every other time.
  // A walker whose cell's ground is not read yet, or whose lane lies past
  // his cell's edge (where a car may stand), takes the full step: the calls
  // those take are kept off this path, so that its values stay in registers.
  if (!ask_start && (w.step_dx == 0) != (w.step_dy == 0) && plain_ground(w)) {
    // Which axis he steps on goes either way from walker to walker: the
    // values along and across it are picked by a mask, not a branch (all
    // ones for x), and the step's end is tested by the sign of d in one
    // product, as a branch on either was mispredicted about every other
    // time.
    const std::int32_t on_x = -static_cast<std::int32_t>(w.step_dx != 0);
    const auto pick = [on_x](std::int32_t x, std::int32_t y) { return y ^ ((x ^ y) & on_x); };
    const std::int32_t d = w.step_dx + w.step_dy;  // the other is 0
    const std::int32_t along0 = pick(sx0, sy0);
    const std::int32_t across0 = sx0 ^ sy0 ^ along0;
    const bool stopping = active & (w.step_stop != 0);
    std::int32_t moved = along0 + v * d;
    if (stopping) {
      const std::int32_t cell = pick(x0, y0);
      const std::int32_t step_cell = pick(w.step_x, w.step_y);
      const std::int64_t s = static_cast<std::int64_t>(step_cell) * 96 + (w.step_stop - 1);
      const std::int64_t here = static_cast<std::int64_t>(cell) * 96 + moved;
      if ((here - s) * d >= 0) moved = static_cast<std::int32_t>(s - static_cast<std::int64_t>(cell) * 96);
    }
    std::int32_t along = moved, across = across0;
    if (active) {
      const std::int32_t lane = pick(w.lane_y, w.lane_x);
      if (lane >= 0) across = across0 + std::clamp(lane - across0, -v, v);
    }
    if (static_cast<std::uint32_t>(moved) < 96 && (!kTraffic || (along0 >= 48) == (moved >= 48)) &&
        (!kTraffic || static_cast<std::uint32_t>(across) < 96)) {
      const bool changed = along != along0 || across != across0;
      // Both cells as one word each (the loads merge): one compare.
      const bool in_step = (static_cast<std::uint32_t>(x0) | static_cast<std::uint32_t>(y0) << 16) ==
                           (std::uint32_t{w.step_x} | std::uint32_t{w.step_y} << 16);
      const std::int32_t stop = stopping ? w.step_stop - 1 : 48;
      // Reached the stop on his way (d is not 0): at or past it for d > 0,
      // at or short of it for d < 0.
      const bool done = in_step & (static_cast<std::int64_t>(along - stop) * d >= 0);
      if (stopping & done) along = stop;
      const auto sub_x = static_cast<std::uint8_t>(pick(along, across));
      const auto sub_y = static_cast<std::uint8_t>(along ^ across ^ pick(along, across));
      e.sub_x = sub_x;
      e.sub_y = sub_y;
      // The walker loop writes the place row from the word returned below.
      const bool stuck = v > 0 && !changed;
      const bool ends = done | stuck;
      // Still on the start cell, and nothing after the write-back moves him:
      // the word from the values in hand, not read back from the record.
      std::uint64_t word =
          EntityStore::place_word(static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0), sub_x, sub_y);
      // The word is made here, whole, in a register: left to be made where
      // it is returned, the compiler kept a sub-position on the stack in four
      // bytes and read it back in eight, a read the processor cannot take
      // from the pending write, so that every step waited for the write to
      // land. The empty statement only says the word is needed here.
      asm("" : "+r"(word));
      // A change of the state shown, or the rest of a wanderer at his step's
      // end, is taken out of line, after the place is written (neither
      // reads the place the step leaves behind before it is written).
      if ((changed && e.body_state != a) || (ends && !active)) [[unlikely]] {
        WalkerLoop::end_step(*this, e, w, given, WalkerLoop::StepEnd{n, other_frames, threatened, changed, ends});
        return word;
      }
      WalkerLoop::animate(*this, e, w, false, a, n, other_frames);
      if (ends) {
        w.mode = 0;
        w.timer = 0;
        WalkerLoop::fetch_next_step(w);
      }
      return word;
    }
  }

  return WalkerLoop::full_step<G, kTraffic>(*this, e, w, given, cars,
                                             WalkerLoop::StepStart{n, v, other_frames, threatened, ask_start});
}

template <class G, bool kTraffic>
std::uint64_t MovementSystem::WalkerLoop::full_step(MovementSystem& m, Entity& e, Walker& w, G& given,
                                                    const CarScreen& cars, StepStart s) {
  // Nothing in the move wrote the record before the one-axis step gave
  // way: its start is read again.
  const bool active = w.active != 0;
  const bool fleeing = active && s.threatened;
  std::uint8_t a = wanted_state(s.threatened, w);
  const std::int32_t x0 = e.x, y0 = e.y, sx0 = e.sub_x, sy0 = e.sub_y;
  // Half a wanderer's steps are diagonal: one that stays inside the cell
  // and in its half on both axes, with no car that may stand on the cell,
  // asks nothing and reads no cell, and the lane does not drift; it is
  // taken here as the two axes below would take it.
  if (!s.ask_start && w.step_dx != 0 && w.step_dy != 0 && w.fine_sub_x < 0 && w.fine_sub_y < 0 &&
      w.cell_shape != 255) {
    const std::int32_t dx = w.step_dx, dy = w.step_dy;
    const bool stopping = active && w.step_stop != 0;
    std::int32_t sx = sx0 + s.v * dx;
    // Only the x axis stops short at the stop of a diagonal step.
    if (stopping) {
      const std::int64_t at = static_cast<std::int64_t>(w.step_x) * 96 + (w.step_stop - 1);
      const std::int64_t here = static_cast<std::int64_t>(x0) * 96 + sx;
      if ((dx > 0 && here >= at) || (dx < 0 && here <= at)) sx = static_cast<std::int32_t>(at - std::int64_t{x0} * 96);
    }
    std::int32_t sy = sy0 + s.v * dy;
    if (static_cast<std::uint32_t>(sx) < 96 && static_cast<std::uint32_t>(sy) < 96 &&
        (!kTraffic || ((sx0 >= 48) == (sx >= 48) && (sy0 >= 48) == (sy >= 48)))) {
      const bool changed = sx != sx0 || sy != sy0;
      animate(m, e, w, changed, a, s.n, s.other_frames);
      const bool in_step = x0 == w.step_x && y0 == w.step_y;
      const std::int32_t stop = stopping ? w.step_stop - 1 : 48;
      const bool done = in_step && (dx > 0 ? sx >= stop : sx <= stop) && (dy > 0 ? sy >= stop : sy <= stop);
      if (stopping && done) sx = sy = stop;
      e.sub_x = static_cast<std::uint8_t>(sx);
      e.sub_y = static_cast<std::uint8_t>(sy);
      if (done || (s.v > 0 && !changed)) {
        if (active) {
          w.mode = 0;
          w.timer = 0;
          fetch_next_step(w);
        } else {
          m.rest(e, w, w.own_rng != 0 ? static_cast<IRng&>(m.rng) : static_cast<IRng&>(given));
        }
      }
      return EntityStore::place_word(e);
    }
  }
  WalkPosition p{x0, y0, sx0, sy0};
  bool blocked_flag = false, adjusted = false;
  const WalkPosition start = p;
  m.step_axis<true, kTraffic>(w, p, s.v, blocked_flag, adjusted, cars, start, s.ask_start);
  m.step_axis<false, kTraffic>(w, p, s.v, blocked_flag, adjusted, cars, start, s.ask_start);
  const bool moved_cell = p.x != x0 || p.y != y0;
  // The lane drift, the ground entered, the animation and the end of the
  // step.
  if (active && !blocked_flag && !adjusted && !moved_cell) {
    std::int32_t nsx = p.sub_x, nsy = p.sub_y;
    bool drift = false;
    if (w.step_dy != 0 && w.step_dx == 0 && w.lane_x >= 0) {
      nsx = p.sub_x + std::clamp(w.lane_x - p.sub_x, -s.v, s.v);
      drift = true;
    } else if (w.step_dx != 0 && w.step_dy == 0 && w.lane_y >= 0) {
      nsy = p.sub_y + std::clamp(w.lane_y - p.sub_y, -s.v, s.v);
      drift = true;
    }
    std::int32_t cx, cy;  // not read
    // Still on the start cell; a lane may lie past its edge.
    const bool ask = s.ask_start || static_cast<std::uint32_t>(nsx) >= 96 || static_cast<std::uint32_t>(nsy) >= 96;
    if (drift && !(kTraffic && ask && m.traffic->car_at(cars, p.x, nsx, p.y, nsy, cx, cy))) {
      p.sub_x = nsx;
      p.sub_y = nsy;
    }
  }

  // Nothing below reads the entity's place before it is written back at
  // the end of the step.
  if (moved_cell || w.cell_shape == 255) enter_ground(m, e, w, p.x, p.y, active, fleeing, s.threatened, a);

  const bool changed = moved_cell || p.sub_x != sx0 || p.sub_y != sy0;
  const bool blocked = blocked_flag && !changed;
  // The walker loop clears the mark before the move.
  if (blocked) {
    w.blocked = 1;
    m.put_row_bit(w, kRowBlocked, true);
  }
  if (blocked) {
    if (e.body_state != kStanding) m.show_state(e, w, kStanding);
  } else {
    animate(m, e, w, changed, a, s.n, s.other_frames);
  }

  std::int32_t step_dx = w.step_dx, step_dy = w.step_dy;
  const bool in_step = p.x == w.step_x && p.y == w.step_y;
  const std::int32_t stop = active && w.step_stop != 0 ? w.step_stop - 1 : 48;
  const bool fine = active && (w.fine_sub_x >= 0 || w.fine_sub_y >= 0);
  if (fine && in_step) {
    if (step_dx != 0 && w.fine_sub_x >= 0 &&
        ((step_dx > 0 && p.sub_x >= w.fine_sub_x) || (step_dx < 0 && p.sub_x <= w.fine_sub_x))) {
      p.sub_x = w.fine_sub_x;
      step_dx = 0;
      w.step_dx = 0;
    }
    if (step_dy != 0 && w.fine_sub_y >= 0 &&
        ((step_dy > 0 && p.sub_y >= w.fine_sub_y) || (step_dy < 0 && p.sub_y <= w.fine_sub_y))) {
      p.sub_y = w.fine_sub_y;
      step_dy = 0;
      w.step_dy = 0;
    }
  }
  auto reached = [](std::int32_t d, std::int32_t sub, std::int32_t target) {
    return (d > 0 && sub >= target) || (d < 0 && sub <= target);
  };
  const bool x_done = step_dx == 0 || (!fine && reached(step_dx, p.sub_x, stop));
  const bool y_done = step_dy == 0 || (!fine && reached(step_dy, p.sub_y, stop));
  if (active && w.step_stop != 0 && in_step && x_done && y_done) {
    if (step_dx != 0) p.sub_x = stop;
    if (step_dy != 0) p.sub_y = stop;
  }
  // The cell is written back only where it changed: the record still
  // holds the start cell otherwise.
  if (moved_cell) {
    e.x = static_cast<std::uint16_t>(p.x);
    e.y = static_cast<std::uint16_t>(p.y);
  }
  e.sub_x = static_cast<std::uint8_t>(p.sub_x);
  e.sub_y = static_cast<std::uint8_t>(p.sub_y);
  // The walker loop writes the place row from the word returned below.
  const bool stuck = s.v > 0 && !blocked_flag && !changed;
  const bool off_course = moved_cell && !in_step;
  if ((in_step && x_done && y_done) || stuck || off_course) {
    if (active) {
      if (off_course) m.off_course_repair(e, w);
      w.mode = 0;
      w.timer = 0;
      fetch_next_step(w);
    } else {
      m.rest(e, w, w.own_rng != 0 ? static_cast<IRng&>(m.rng) : static_cast<IRng&>(given));
    }
  }
  // Rarer: the word is read back from the record.
  return EntityStore::place_word(e);
}

void MovementSystem::off_course_repair(const Entity& e, Walker& w) {
  if (has_moving_fine_step(w.fine_steps)) return;
  if (!w.cell_path.empty() &&
      chebyshev(walk_step_x(w.cell_path.back()), walk_step_y(w.cell_path.back()), e.x, e.y) == 1) {
    return;
  }
  if (chebyshev(w.step_x, w.step_y, e.x, e.y) == 1) {
    w.cell_path.push_back(make_walk_step(w.step_x, w.step_y));
    return;
  }
  w.cell_path.clear();
  ++w.replans;
}

bool MovementSystem::kerb_traffic(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y,
                                  std::int32_t dx, std::int32_t dy, const Walker& w) const {
  if (traffic == nullptr || map == nullptr) return false;
  const std::uint8_t m = dy != 0 ? (sub_x < 48 ? 3 : 12) : (sub_y < 48 ? 5 : 10);
  for (std::int32_t i = 0; i < 8; ++i) {
    const std::int32_t cx = x + i * dx, cy = y + i * dy;
    if (w.active != 0 && cx == w.goal_x && cy == w.goal_y) return false;
    if (cx < 0 || cy < 0) return false;
    // The cell's kind and shape from the grid's ground row while it follows
    // the map (from the map otherwise): the cell records and the map's
    // index, a line of each per cell looked along, were misses that the
    // walker loop waited on at nearly every kerb.
    const std::uint16_t ground = ground_shape(cx, cy);
    if (ground >= kOtherGround) return false;  // another kind, or no cell
    if ((traffic->claim_at(cx, cy) & m) != 0) return true;
    if (i > 0 && (quadrants_of_shape(ground) & m) != 0) return false;
  }
  return false;
}

bool MovementSystem::shift_cell(WalkPosition& p, std::int32_t dx, std::int32_t dy) const {
  const std::int32_t tx = p.x + dx, ty = p.y + dy;
  if (!cell_walkable(tx, ty)) return false;
  const std::uint8_t half = dx != 0 ? (p.sub_y < 48 ? 1 : 2) : (p.sub_x < 48 ? 1 : 2);
  if ((wall_between(p.x, p.y, dx, dy) & half) != 0) return false;
  const std::int32_t sx = dx > 0 ? 4 : (dx < 0 ? 91 : p.sub_x);
  const std::int32_t sy = dy > 0 ? 4 : (dy < 0 ? 91 : p.sub_y);
  std::int32_t cx = 0, cy = 0;
  if (traffic != nullptr && traffic->car_at(tx * 96 + sx, ty * 96 + sy, cx, cy)) return false;
  p = WalkPosition{tx, ty, sx, sy};
  return true;
}

void MovementSystem::next_fine_step(Entity& e, Walker& w) {
  if (w.fine_index < w.fine_steps.size()) {
    const std::uint64_t s = w.fine_steps[w.fine_index];
    ++w.fine_index;
    const std::int8_t dx = fine_byte(s, 2), dy = fine_byte(s, 3);
    const bool pass = fine_byte(s, 7) != 0;
    start_step(e, w, dx, dy);
    w.step_stop = 0;
    w.fine_sub_x = dx != 0 && !pass ? fine_byte(s, 0) : std::int8_t{-1};
    w.fine_sub_y = dy != 0 && !pass ? fine_byte(s, 1) : std::int8_t{-1};
    w.lane_x = dx != 0 ? std::int8_t{-1} : static_cast<std::int8_t>(e.sub_x);
    w.lane_y = dy != 0 ? std::int8_t{-1} : static_cast<std::int8_t>(e.sub_y);
    w.step_x = static_cast<std::uint16_t>(e.x + fine_byte(s, 5));
    w.step_y = static_cast<std::uint16_t>(e.y + fine_byte(s, 6));
    w.cell_path.clear();
    return;
  }
  w.fine_steps.clear();
  w.fine_sub_x = w.fine_sub_y = -1;
  w.active = 0;
  set_finished(w, true);
  w.arrived = e.x == w.goal_x && e.y == w.goal_y ? 1 : 0;
}

void MovementSystem::advance_walk(Entity& e, Walker& w, IRng& g) {
  if (has_moving_fine_step(w.fine_steps)) {
    next_fine_step(e, w);
    return;
  }
  auto on_goal = [&] { return e.x == w.goal_x && e.y == w.goal_y; };
  auto arrive = [&] {
    w.active = 0;
    set_finished(w, true);
    w.arrived = 1;
  };
  auto give_up = [&] {
    w.active = 0;
    set_finished(w, true);
    w.arrived = 0;
  };
  if (on_goal()) {
    if (!w.fine_steps.empty()) {
      next_fine_step(e, w);
      return;
    }
    if (is_police(e) && w.goal_sub_x >= 0 && w.goal_sub_y >= 0 &&
        (e.sub_x != w.goal_sub_x || e.sub_y != w.goal_sub_y) && w.plan_attempts < kMaxPlanAttempts) {
      ++w.plan_attempts;
      w.fine_steps = find_path(e.x, e.y, e.sub_x, e.sub_y, w.goal_sub_x, w.goal_sub_y);
      w.fine_index = 0;
      w.fine_sub_x = w.fine_sub_y = -1;
      if (!w.fine_steps.empty()) {
        next_fine_step(e, w);
        return;
      }
    }
    arrive();
    return;
  }
  if (w.cell_path.empty()) {
    if (w.plan_attempts >= kMaxPlanAttempts) {
      give_up();
      return;
    }
    ++w.plan_attempts;
    w.wait_ticks = 0;
    if (pavement != nullptr) {
      auto anchor_for = [&](std::int32_t x, std::int32_t y, PavementAnchor& out) {
        out = PavementAnchor{};
        if (pavement->nearest_anchor(x, y, *this, g, out) && cell_walkable(out.x, out.y)) return true;
        if (x < 0 || y < 0) return false;
        const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (c == nullptr || !c->has_anchor()) return false;
        out = PavementAnchor{};
        return pavement->nearest_anchor(c->anchor_x, c->anchor_y, *this, g, out) && cell_walkable(out.x, out.y);
      };
      PavementAnchor a;
      if (!cell_walkable(e.x, e.y) && anchor_for(e.x, e.y, a)) {
        e.x = static_cast<std::uint16_t>(a.x);
        e.y = static_cast<std::uint16_t>(a.y);
        e.sub_x = static_cast<std::uint8_t>(a.sub_x);
        e.sub_y = static_cast<std::uint8_t>(a.sub_y);
        if (entities != nullptr) entities->refresh_place(e);
      }
      if (!cell_walkable(w.goal_x, w.goal_y) && anchor_for(w.goal_x, w.goal_y, a)) {
        w.goal_x = static_cast<std::uint16_t>(a.x);
        w.goal_y = static_cast<std::uint16_t>(a.y);
      }
    }
    if (on_goal()) {
      arrive();
      return;
    }
    w.cell_path = plan_route(e, w, route_seed(w.entity, w.plan_attempts));
    w.plan_stage = 1;
    w.lane_x = w.lane_y = -1;
    if (w.cell_path.empty()) {
      w.plan_stage = 2;
      w.cell_path = cell_search(e.x, e.y, w.goal_x, w.goal_y);
    }
    if (w.cell_path.empty()) {
      w.plan_stage = 3;
      const std::int32_t ox = e.x, oy = e.y;
      bool done = false;
      for (std::int32_t r = 1; r <= 2 && !done; ++r) {
        for (std::int32_t dy = -r; dy <= r && !done; ++dy) {
          for (std::int32_t dx = -r; dx <= r && !done; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
            const std::int32_t x = ox + dx, y = oy + dy;
            if (!cell_walkable(x, y)) continue;
            if (r == 1 && (dx == 0 || dy == 0) && wall_between(ox, oy, dx, dy) == 3) continue;
            const bool goal = x == w.goal_x && y == w.goal_y;
            if (!goal && !connected(x, y, w.goal_x, w.goal_y)) continue;
            std::vector<WalkStep> path = cell_search(x, y, w.goal_x, w.goal_y);
            if (path.empty() && !goal) continue;
            e.x = static_cast<std::uint16_t>(x);
            e.y = static_cast<std::uint16_t>(y);
            e.sub_x = 48;
            e.sub_y = 48;
            if (entities != nullptr) entities->refresh_place(e);
            w.cell_path = std::move(path);
            done = true;
          }
        }
      }
    }
    if (w.cell_path.empty()) {
      if (on_goal()) arrive();
      else give_up();
      return;
    }
  }
  follow_cell_path(e, w);
}

void MovementSystem::follow_cell_path(Entity& e, Walker& w) {
  while (!w.cell_path.empty()) {
    const WalkStep v = w.cell_path.back();
    std::int32_t ex = walk_step_x(v) - e.x;
    std::int32_t ey = walk_step_y(v) - e.y;
    const std::int32_t t = walk_step_stop(v);
    bool in_cell = false;
    if (ex == 0 && ey == 0) {
      const bool axis_y = walk_step_axis_y(v);
      const std::int32_t sub = axis_y ? e.sub_y : e.sub_x;
      if (t >= 0 && sub != t) {
        (axis_y ? ey : ex) = sign(t - sub);
        in_cell = true;
      } else {
        w.cell_path.pop_back();
        continue;
      }
    }
    if (std::abs(ex) > 1 || std::abs(ey) > 1) {
      w.cell_path.clear();
      return;
    }
    w.cell_path.pop_back();
    w.plan_attempts = 0;
    start_step(e, w, ex, ey);
    w.step_stop = static_cast<std::uint8_t>(t + 1);
    if (t >= 0) {
      if (w.step_dx != 0) w.lane_x = static_cast<std::int8_t>(t);
      else w.lane_y = static_cast<std::int8_t>(t);
    }
    if (in_cell) {
      w.step_x = e.x;
      w.step_y = e.y;
    }
    return;
  }
}

}  // namespace vyr::core
