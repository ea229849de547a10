/*
 * Keeps walker records for persons on foot, takes walk orders and answers questions about the
 * ground. bind_entities makes the records and the index from entity to walker, and asks
 * cell_walkable whom to include, so the map must be bound first. Orders such as walk_to,
 * cancel_walk and set_hold change the record; no person's position is written here. The finished,
 * frozen, week-rest and blocked marks are held twice, in the record and in the walker_bits row, so
 * a change must reach both. Resting draws from the caller's generator, or from the system's own
 * for walkers marked own_rng.
 */
#include "core/movement/movement_system.h"

#include <cstdlib>

#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"

namespace vyr::core {
namespace {

constexpr std::uint8_t kStanding = 2;
constexpr std::uint8_t kSubtypeCivilian = 12;
constexpr std::uint8_t kClassStationUnit = 249;

constexpr std::int32_t sign(std::int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A delta of (1, 0) gives index 2 * 3 + 0 + 1 = 7, facing 5; kAway holds the same facing turned by
// four, here 1. No movement lands on index 4 and yields 0, or 4 in kAway.
constexpr std::uint8_t kFacing[9] = {2, 1, 0, 3, 0, 7, 4, 5, 6};  // by (sign dx + 1) * 3 + sign dy + 1
constexpr std::uint8_t kAway[9] = {6, 5, 4, 7, 4, 3, 0, 1, 2};
constexpr std::uint8_t kFacing16[32] = {10, 9, 9, 8, 7, 7, 6, 6, 6, 5, 5, 4, 3, 3, 2, 2,
                                        2, 1, 1, 0, 15, 15, 14, 14, 14, 13, 13, 12, 11, 11, 10, 10};

// Moves a cell coordinate and sub-position so that the sub-position lies in
// 0..95.
void normalise(std::int32_t& cell, std::int32_t& sub) {
  const std::int64_t p = static_cast<std::int64_t>(cell) * 96 + sub;
  std::int64_t c = p / 96;
  std::int64_t r = p % 96;
  // Division truncates towards zero, so a negative position needs this step: cell 0 with sub -16
  // becomes cell -1 with sub 80.
  if (r < 0) {
    r += 96;
    --c;
  }
  cell = static_cast<std::int32_t>(c);
  sub = static_cast<std::int32_t>(r);
}

}  // namespace

std::uint8_t facing_from_delta(std::int32_t dx, std::int32_t dy) { return kFacing[(sign(dx) + 1) * 3 + sign(dy) + 1]; }
std::uint8_t facing_away_from_delta(std::int32_t dx, std::int32_t dy) { return kAway[(sign(dx) + 1) * 3 + sign(dy) + 1]; }

void facing_from_vector(std::int32_t a, std::int32_t b, int directions, std::uint8_t& facing, std::uint8_t& opposite) {
  const std::int64_t aa = std::llabs(a), ab = std::llabs(b);
  if (directions != 16) {
    const std::int64_t a1 = aa < ab / 2 ? 0 : a;
    // Compares with a1, not a, so b is kept once a was dropped and a non-zero vector never loses
    // both parts. For (10, 3) b falls away, as 3 is less than 5, and the facing is 5.
    const std::int64_t b1 = ab < std::llabs(a1) / 2 ? 0 : b;
    facing = facing_from_delta(sign(a1), sign(b1));
    opposite = facing_away_from_delta(sign(a1), sign(b1));
    return;
  }
  const std::int32_t f = sign(a);
  std::int32_t k = 0;
  // The shorter part is graded in quarters of the longer one. For (10, 40) q is 10, so k is 2, i
  // is 10 and kFacing16[25] gives 13, with 5 as the opposite.
  if (aa < ab) {
    const std::int64_t q = ab >> 2;
    if (a == 0) k = 0;
    else if (aa >= q * 3) k = 4 * f;
    else if (aa < q) k = f;
    else if (aa < q * 2) k = 2 * f;
    else k = 3 * f;
  } else {
    const std::int64_t q = aa >> 2;
    if (b == 0) k = 8 * f;
    else if (ab >= q * 3) k = 4 * f;
    else if (ab < q) k = 7 * f;
    else if (ab < q * 2) k = 6 * f;
    else k = 5 * f;
  }
  // k is 8 or -8 only when b is 0, so i runs from -15 to 16 and the index stays within the table's
  // 32 entries.
  const std::int32_t i = b >= 0 ? k + 8 : -(k + 8);
  facing = kFacing16[i + 15];
  opposite = static_cast<std::uint8_t>((facing - 8) & 15);
}

void init_guard_cursor(GuardCursor& c, std::int32_t x, std::int32_t y, std::int8_t sub_x, std::int8_t sub_y,
                       std::int32_t e, IRng& rng) {
  // Two draws are made in any case and a third when the leg length is not 0; their order decides
  // which value goes where, so it must stay.
  const std::uint32_t f = rng.next();
  c.x = x;
  c.y = y;
  c.sub_x = sub_x;
  c.sub_y = sub_y;
  c.leg_step = 0;
  c.leg_length = 0;
  c.along_x = 0;
  c.side = (rng.next() & 1) != 0 ? -1 : 1;
  const std::int32_t g = e * 2 + static_cast<std::int32_t>(f & 1);
  if (g == 0) return;
  c.leg_length = g;
  // h picks a place on two legs of length g: below g it lies on the x leg, otherwise on the other.
  // With e 3, f odd and h 2, g is 7, o is 1 and m is -3, so the start moves by 16 and -48.
  const std::int32_t h = static_cast<std::int32_t>(rng.next() % static_cast<std::uint32_t>(g * 2));
  const bool odd = (f & 1) != 0;
  std::int32_t o = 0, m = 0;
  if (h < g) {
    c.leg_step = h;
    c.along_x = 1;
    o = odd ? e - h : h - e;
    m = odd ? -e : e;
  } else {
    c.leg_step = h - g;
    c.along_x = 0;
    o = odd ? -e - 1 : e;
    m = odd ? h - 3 * e - 1 : 3 * e - h;
  }
  c.sub_x = static_cast<std::int8_t>(static_cast<std::uint8_t>(c.sub_x + o * 16));
  c.sub_y = static_cast<std::int8_t>(static_cast<std::uint8_t>(c.sub_y + m * 16));
}

MovementSystem::MovementSystem() : rng(kOwnSeed) {}

// Clearing grid_built sends cell_walkable back to the map, and a null built_cells_ keeps the next
// build from taking old cells for the same ones. The walker records stay.
void MovementSystem::drop_path_cache() {
  walk_grid.clear();
  edge_bits.clear();
  ground_shapes.clear();
  region_labels.clear();
  search_stamps.clear();
  search_parents.clear();
  search_queue.clear();
  stamp_counter = 0;
  grid_stale = 0;
  seen_walk_epoch_ = 0;
  seen_walk_change_ = 0;
  seen_walk_stamp_ = 0;
  labels_dirty_ = 0;
  built_cells_ = nullptr;
  built_cell_count_ = 0;
  built_cells_end_ = nullptr;
  grid_w = 0;
  grid_h = 0;
  grid_built = 0;
}

void MovementSystem::bind_entities(EntityStore& store) {
  entities = &store;
  walkers.clear();
  walker_bits.clear();
  walker_index.assign(store.entities.size(), -1);
  for (std::size_t i = 0; i < store.entities.size(); ++i) {
    const Entity& e = store.entities[i];
    if (e.category != kCategoryPerson) continue;
    const bool unit = e.entity_class == kClassStationUnit;
    // Other persons on a cell that cannot be walked get no record, and walk_to returns false for
    // them until ensure_walker adds one.
    if (!unit && !cell_walkable(e.x, e.y)) continue;
    Walker w;
    w.entity = static_cast<std::uint32_t>(i);
    // Comes from the tag, not from a generator, so binding draws nothing; the range is 30 to 329,
    // and tag 5 gives 185 + 30 = 215.
    w.timer = static_cast<std::int32_t>((e.tag * 37u) % 300u + 30u);
    if (unit) {
      w.held = 1;
      w.own_rng = 1;
    }
    if (e.subtype == kSubtypeCivilian && e.stationary != 0) w.week_rest = 1;
    walker_index[i] = static_cast<std::int32_t>(walkers.size());
    walker_bits.push_back(w.week_rest != 0 ? kRowWeekRest : 0);
    walkers.push_back(std::move(w));
  }
}

// Adding a record may move the walkers vector, so pointers and WalkerRows taken before the call
// must be fetched again.
void MovementSystem::ensure_walker(std::uint64_t index) {
  if (index >= walker_index.size()) walker_index.resize(index + 1, -1);
  if (walker_of(index) != nullptr) return;
  Walker w;
  w.entity = static_cast<std::uint32_t>(index);
  walker_index[index] = static_cast<std::int32_t>(walkers.size());
  walker_bits.push_back(0);
  walkers.push_back(std::move(w));
}

void MovementSystem::reset_walker(std::uint64_t index) {
  Walker* w = walker_of(index);
  if (w == nullptr) return;
  *w = Walker{};
  w->entity = static_cast<std::uint32_t>(index);
  const auto at = static_cast<std::size_t>(w - walkers.data());
  if (at < walker_bits.size()) walker_bits[at] = 0;
}

void MovementSystem::sync_walker_rows() {
  walker_bits.resize(walkers.size());
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    const Walker& w = walkers[i];
    walker_bits[i] = static_cast<std::uint8_t>((w.finished != 0 ? kRowFinished : 0) | (w.frozen != 0 ? kRowFrozen : 0) |
                                               (w.week_rest != 0 ? kRowWeekRest : 0) |
                                               (w.blocked != 0 ? kRowBlocked : 0));
  }
}

std::string MovementSystem::walker_row_drift() const {
  if (walker_bits.size() != walkers.size()) {
    return "the walker row holds " + std::to_string(walker_bits.size()) + " bytes for " +
           std::to_string(walkers.size()) + " walkers";
  }
  struct Field {
    const char* name;
    std::uint8_t bit;
    std::uint8_t Walker::*field;
  };
  static constexpr Field kFields[] = {{"finished", kRowFinished, &Walker::finished},
                                      {"frozen", kRowFrozen, &Walker::frozen},
                                      {"week_rest", kRowWeekRest, &Walker::week_rest},
                                      {"blocked", kRowBlocked, &Walker::blocked}};
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    const Walker& w = walkers[i];
    const std::string who = "walker " + std::to_string(i) + " (entity " + std::to_string(w.entity) + "): ";
    for (const Field& f : kFields) {
      const bool kept = (walker_bits[i] & f.bit) != 0;
      if (kept != ((w.*f.field) != 0)) {
        return who + f.name + " kept as " + (kept ? "set" : "clear") + ", the record says " + (kept ? "clear" : "set");
      }
    }
  }
  return {};
}

// Clears the sub-goal, hurry and fine steps, so set_goal_subcell, set_hurry and set_path must be
// called after it. With mode and timer at 0, a step under way is dropped. Held and frozen marks
// stay.
bool MovementSystem::walk_to(std::uint64_t index, std::uint16_t x, std::uint16_t y) {
  Walker* w = walker_of(index);
  if (w == nullptr) return false;
  w->active = 1;
  set_finished(*w, false);
  w->arrived = 0;
  w->goal_x = x;
  w->goal_y = y;
  w->cell_path.clear();
  w->plan_attempts = 0;
  w->hurry = 0;
  w->crossing = 0;
  w->step_stop = 0;
  w->fine_steps.clear();
  w->fine_index = 0;
  w->goal_sub_x = w->goal_sub_y = -1;
  w->lane_x = w->lane_y = -1;
  w->fine_sub_x = w->fine_sub_y = -1;
  w->mode = 0;
  w->timer = 0;
  return true;
}

// Leaves mode as it is, so a step under way stays marked, which is the case end_idle_step handles.
// As finished is cleared too, walk_finished answers false after a cancelled walk.
void MovementSystem::cancel_walk(std::uint64_t index) {
  Walker* w = walker_of(index);
  if (w == nullptr) return;
  w->active = 0;
  set_finished(*w, false);
  w->arrived = 0;
  w->fine_steps.clear();
  w->fine_index = 0;
  w->fine_sub_x = w->fine_sub_y = -1;
}

void MovementSystem::set_goal_subcell(std::uint64_t index, std::int8_t sub_x, std::int8_t sub_y) {
  if (Walker* w = walker_of(index)) {
    w->goal_sub_x = sub_x;
    w->goal_sub_y = sub_y;
  }
}

void MovementSystem::set_path(std::uint64_t index, const std::vector<std::uint64_t>& steps) {
  if (Walker* w = walker_of(index)) {
    w->fine_steps = steps;
    w->fine_index = 0;
    w->fine_sub_x = w->fine_sub_y = -1;
  }
}

void MovementSystem::set_hurry(std::uint64_t index, std::uint8_t value) {
  if (Walker* w = walker_of(index)) w->hurry = value;
}

MovementSystem::WalkerStatus MovementSystem::walker_status(std::uint64_t index) const {
  WalkerStatus s;
  const Walker* w = walker_of(index);
  if (w == nullptr) return s;
  s.exists = 1;
  s.stepping = w->mode == 1 ? 1 : 0;
  s.active = w->active;
  s.finished = w->finished;
  s.arrived = w->arrived;
  s.held = w->held;
  s.week_rest = w->week_rest;
  s.blocked = w->blocked;
  s.cell_shape = w->cell_shape;
  s.plan_stage = w->plan_stage;
  s.goal_x = w->goal_x;
  s.goal_y = w->goal_y;
  s.path_length = static_cast<std::uint32_t>(w->cell_path.size());
  s.timer = w->timer;
  s.wait_ticks = w->wait_ticks;
  s.replans = w->replans;
  return s;
}

namespace {

// A walker's kept byte by entity index; none (0) without a walker.
std::uint8_t kept_bits(const MovementSystem& m, std::uint64_t index) {
  if (index >= m.walker_index.size()) return 0;
  const std::int32_t w = m.walker_index[index];
  return w >= 0 && static_cast<std::size_t>(w) < m.walker_bits.size() ? m.walker_bits[static_cast<std::size_t>(w)]
                                                                        : std::uint8_t{0};
}

}  // namespace

bool MovementSystem::blocked_this_tick(std::uint64_t index) const {
  return (kept_bits(*this, index) & kRowBlocked) != 0;
}

void MovementSystem::show_state(Entity& e, Walker& w, std::uint8_t state) const {
  e.body_state = state;
  if (actions.loaded()) e.sprite_action = actions.lookup(e.character_kind, state);
  e.frame = 0;
  w.anim_clock = 0;
}

void MovementSystem::end_idle_step(Entity& e, std::uint64_t index, IRng& given) {
  Walker* w = walker_of(index);
  if (w == nullptr || w->active != 0 || w->mode != 1 || e.alive == 0) return;
  rest(e, *w, w->own_rng != 0 ? static_cast<IRng&>(rng) : given);
}

void MovementSystem::wander(Entity& e, std::uint64_t index, IRng& given) {
  ensure_walker(index);
  Walker* w = walker_of(index);
  if (w == nullptr || e.alive == 0) return;
  w->active = 0;
  rest(e, *w, w->own_rng != 0 ? static_cast<IRng&>(rng) : given);
}

void MovementSystem::rest(Entity& e, Walker& w, IRng& g) {
  w.mode = 0;
  const std::uint32_t r = g.next();
  // The rest lasts 60 to 299; r 500 gives 80. On the carriageway the next line cuts it to 1, but
  // the draw is still made, so the generator moves on equally in both cases.
  w.timer = static_cast<std::int32_t>(r % 240u + 60u);
  if (traffic != nullptr && !off_carriageway(e.x, e.y, e.sub_x, e.sub_y)) w.timer = 1;
  show_state(e, w, kStanding);
}

void MovementSystem::hold_walker(std::uint64_t index) {
  Walker* w = walker_of(index);
  if (w == nullptr) return;
  // Only the first hold is remembered: 1 for a walker that was free, 2 for one already held. A
  // second call would otherwise store the hold itself as the former state.
  if (w->hold_memory == 0) w->hold_memory = w->held != 0 ? 2 : 1;
  w->held = 1;
}

// hold_walker on a free walker stores 1, and releasing here sets held to 0. If set_hold(true) came
// in between, the memory rises to 2, so the release returns 1 and leaves him held. A hold without
// memory is simply cleared.
std::uint8_t MovementSystem::set_hold(std::uint64_t index, bool hold) {
  Walker* w = walker_of(index);
  if (w == nullptr) return 0;
  const std::uint8_t before = w->hold_memory;
  if (hold) {
    if (before != 0) w->hold_memory = 2;
    w->held = 1;
    return before;
  }
  w->held = before == 2 ? 1 : 0;
  w->hold_memory = 0;
  return before == 2 ? 1 : 0;
}

void MovementSystem::set_frozen(std::uint64_t index, bool frozen) {
  if (frozen) ensure_walker(index);
  if (Walker* w = walker_of(index)) set_frozen(*w, frozen);
}

void MovementSystem::set_week_rest(std::uint64_t index, bool rest) {
  if (Walker* w = walker_of(index)) set_week_rest(*w, rest);
}

bool MovementSystem::is_frozen(std::uint64_t index) const { return (kept_bits(*this, index) & kRowFrozen) != 0; }

void MovementSystem::use_own_rng(std::uint64_t index, bool own) {
  if (Walker* w = walker_of(index)) w->own_rng = own ? 1 : 0;
}

void MovementSystem::weekly_rest_shuffle(EntityStore& store, IRng* g) {
  if (g == nullptr) return;
  // Goes by reference because set_week_rest finds the row byte from the record's address; a copy
  // would not lie in the walkers vector.
  for (Walker& w : walkers) {
    if (w.entity >= store.entities.size()) continue;
    Entity& e = store.entities[w.entity];
    if (e.category != kCategoryPerson || e.alive == 0 || e.subtype != kSubtypeCivilian) continue;
    // Drawn before in_vehicle is tested, so sitting in a vehicle does not shift the others' draws.
    // r 14 means rest, r 15 does not, and a person in a vehicle loses the mark.
    const std::uint32_t r = g->next();
    if (r % 7 == 0 && e.in_vehicle == 0) {
      set_week_rest(w, true);
      w.mode = 0;
      w.timer = 1;
      show_state(e, w, kStanding);
    } else {
      set_week_rest(w, false);
    }
  }
}

bool MovementSystem::cell_walkable(std::int32_t x, std::int32_t y) const {
  if (grid_built != 0) return grid_walkable(x, y);
  return map_walkable(x, y);
}

bool MovementSystem::walkable_off_road(std::int32_t x, std::int32_t y) const {
  if (!cell_walkable(x, y)) return false;
  if (map == nullptr) return true;
  if (x < 0 || y < 0) return true;
  return !road_cell(map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
}

bool MovementSystem::building_cell(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c != nullptr && c->kind >= 1 && c->kind <= 11;
}

bool MovementSystem::site_enterable(std::int32_t x, std::int32_t y) const {
  // A walkable cell answers false. Otherwise the cell itself is asked first and then its anchor,
  // so a cell without an entry of its own can still answer through the anchor.
  if (pavement == nullptr || map == nullptr || cell_walkable(x, y)) return false;
  if (pavement->site_has_entry(x, y, *this)) return true;
  if (x < 0 || y < 0) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return c != nullptr && c->has_anchor() && pavement->site_has_entry(c->anchor_x, c->anchor_y, *this);
}

// Doubt answers false: no map, a sub-position outside 0..95 or a cell of another kind.
// off_carriageway answers true without a map or a road cell, so the two are not opposites.
bool MovementSystem::on_pavement(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y) const {
  if (map == nullptr || x < 0 || y < 0 || sub_x < 0 || sub_x > 95 || sub_y < 0 || sub_y > 95) return false;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (c == nullptr || c->kind != 0) return false;
  return (shape_quadrants(*c) & quadrant_bit(sub_x, sub_y)) != 0;
}

bool MovementSystem::off_carriageway(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y) const {
  if (map == nullptr || x < 0 || y < 0) return true;
  const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (!road_cell(c)) return true;
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << ((sub_x > 47 ? 2 : 0) + (sub_y > 47 ? 1 : 0)));
  return c->shape <= 93 && (shape_quadrants(*c) & bit) != 0;
}

bool MovementSystem::connected(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  // Region labels are only comparable when they belong to the present grid, so the refresh comes
  // before both questions.
  refresh_grid();
  if (!grid_walkable(x0, y0) || !grid_walkable(x1, y1)) return false;
  return region_of(x0, y0) == region_of(x1, y1);
}

bool MovementSystem::person_in_way(std::int32_t x, std::int32_t y, std::int32_t dx) const {
  if (traffic == nullptr || traffic->stop_for_pedestrians == 0 || !traffic->person_index_built()) return false;
  return traffic->person_blocks(x, y, dx);
}

void MovementSystem::set_standing_pose(Entity& e, bool reset_facing, bool reset_frame) const {
  e.body_state = kStanding;
  if (actions.loaded()) e.sprite_action = actions.lookup(e.character_kind, kStanding);
  if (reset_facing) e.facing = 0;
  if (reset_frame) e.frame = 0;
}

void MovementSystem::find_guard_spot(GuardCursor& c, IRng& g, int& x, int& y, int& sub_x, int& sub_y,
                                     GuardCursor* out) const {
  auto give = [&](std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy) {
    x = cx;
    y = cy;
    sub_x = sx;
    sub_y = sy;
    if (out != nullptr) *out = c;
  };
  if (map == nullptr) {
    give(c.x, c.y, c.sub_x, c.sub_y);
    return;
  }
  auto street = [&](std::int32_t cx, std::int32_t cy) -> const Cell* {
    if (cx < 0 || cy < 0) return nullptr;
    const Cell* cell = map->cell_at(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
    return cell != nullptr && cell->kind == 0 && cell->shape <= 54 && (cell->road_flags & 1) != 0 ? cell
                                                                                                               : nullptr;
  };
  std::int32_t s = 0;
  for (;;) {
    std::int32_t cx = c.x, cy = c.y, sx = c.sub_x, sy = c.sub_y;
    // A step is 16 sub-units, a sixth of a cell. Even legs run towards +x and then -y, odd ones
    // towards -x and then +y, which winds the spiral outwards.
    if (c.along_x != 0) sx += (c.leg_length % 2 == 0) ? 16 : -16;
    else sy += (c.leg_length % 2 == 0) ? -16 : 16;
    normalise(cx, sx);
    normalise(cy, sy);
    // The cursor is written back before the test, so a further call with it goes on past the spot
    // just given.
    c.x = cx;
    c.y = cy;
    c.sub_x = static_cast<std::int8_t>(sx);
    c.sub_y = static_cast<std::int8_t>(sy);
    s += 2;
    // s grows by 2 per step, so a leg of 6 takes three steps and one of 7 four. The length grows
    // only on turning back to x, so an x leg and the leg after it share it.
    if (s >= c.leg_length) {
      c.along_x = c.along_x != 0 ? 0 : 1;
      if (c.along_x == 1) ++c.leg_length;
      s = 0;
    }
    if (const Cell* cell = street(cx, cy); cell != nullptr && (shape_quadrants(*cell) & quadrant_bit(sx, sy)) != 0) {
      // Made only on a hit; the two draws shift the spot by -4 to 3 on each axis, so o & 7 of 6
      // adds 2.
      const std::uint32_t o = g.next();
      const std::uint32_t u = g.next();
      std::int32_t kx = cx, ky = cy;
      std::int32_t ksx = sx + static_cast<std::int32_t>(o & 7) - 4;
      std::int32_t ksy = sy + static_cast<std::int32_t>(u & 7) - 4;
      normalise(kx, ksx);
      normalise(ky, ksy);
      // The shift may cross into a neighbouring cell, so that cell is tested again and the
      // unshifted spot is used if it is no street.
      if (street(kx, ky) != nullptr) give(kx, ky, ksx, ksy);
      else give(cx, cy, sx, sy);
      return;
    }
    // s falls back to 0 at each turn, so this ends the search only on a leg longer than 256, after
    // 128 steps, and hands back a spot that failed the test.
    if (s >= 256) {
      give(cx, cy, sx, sy);
      return;
    }
  }
}

// Without a bound store the plain index is used. The product wraps at 32 bits; an i of 0 gives the
// salt alone.
std::uint32_t MovementSystem::route_seed(std::uint64_t index, std::uint32_t salt) const {
  const std::uint64_t i = entities != nullptr ? entities->index_without_synthetic(index) : index;
  return (static_cast<std::uint32_t>(i) * 0x9E3779B1u) ^ salt;
}

}  // namespace vyr::core
