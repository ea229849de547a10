#pragma once
// Walking persons: one walker record per person who moves on foot, the walk
// grid of where persons may stand with its walls and regions, the searches
// over it, and the per-tick movement.

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "core/movement/city_divide.h"
#include "core/movement/walk_step.h"
#include "core/movement/walk_tables.h"
#include "core/world/cell_map.h"
#include "core/world/rng.h"

namespace vyr::core {

class CellMap;
struct CarScreen;
struct Cell;
struct Entity;
struct EntityStore;
class PavementSystem;
class TrafficSystem;
class WalkRoute;

// Pavement quadrant bits (1 north-west, 2 south-west, 4 north-east, 8
// south-east) of each street shape code; codes 94 and above have none.
inline constexpr std::size_t kShapeCodes = 94;
inline constexpr std::array<std::uint8_t, kShapeCodes> kPavementQuadrants = {
    3, 12, 5, 10, 2, 8, 4, 1, 3, 12, 5, 10, 2, 8, 4, 1, 11, 14, 13, 7, 15, 5, 10, 3, 12, 1, 2, 4, 8, 2, 8, 1, 4,
    0, 0, 0, 0, 0, 0, 0, 0,  // 33..40
    15,                      // 41
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // 42..93

// Quadrant bit of a sub-position.
constexpr std::uint8_t quadrant_bit(std::int32_t sub_x, std::int32_t sub_y) {
  return static_cast<std::uint8_t>(1u << ((sub_x >= 48 ? 2 : 0) + (sub_y >= 48 ? 1 : 0)));
}

// Person facings 0..7 (0 south-west, 1 west, 2 north-west, 3 north, 4
// north-east, 5 east, 6 south-east, 7 south) from the signs of a delta.
std::uint8_t facing_from_delta(std::int32_t dx, std::int32_t dy);
std::uint8_t facing_away_from_delta(std::int32_t dx, std::int32_t dy);
// Facing and opposite of a vector in 8 or 16 directions.
void facing_from_vector(std::int32_t dx, std::int32_t dy, int directions, std::uint8_t& facing,
                        std::uint8_t& opposite);

// The square-spiral cursor of the police guard posts.
struct GuardCursor {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int8_t sub_x = 0;
  std::int8_t sub_y = 0;
  std::int32_t leg_step = 0;
  std::int32_t leg_length = 0;
  std::int32_t along_x = 0;
  std::int32_t side = 1;
};

void init_guard_cursor(GuardCursor& cursor, std::int32_t x, std::int32_t y, std::int8_t sub_x, std::int8_t sub_y,
                       std::int32_t radius, IRng& rng);

// A point of a patrol: position in sub-units and the direction of the
// movement that ends there.
struct PatrolPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::uint8_t flag = 0;
  std::uint8_t routed = 0;
  std::array<std::uint8_t, 2> spare{};
};

// A cell and sub-position (the tick's working copy of a person's place).
struct WalkPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t sub_x = 48;
  std::int32_t sub_y = 48;
};

class MovementSystem {
 public:
  static constexpr std::uint32_t kOwnSeed = 739;
  static constexpr std::int32_t kNewWalkerTimer = 0x40000000;
  static constexpr std::uint8_t kMaxPlanAttempts = 8;

  // The fields the walker loop reads on every tick fill the first cache
  // line (the record is aligned to it), so a walker that only counts down
  // or stands touches one line of the array; the planning state follows.
  struct alignas(64) Walker {
    std::uint32_t entity = 0;
    std::int32_t timer = kNewWalkerTimer;
    std::uint8_t mode = 0;  // 0 idle or between steps, 1 stepping
    std::uint8_t active = 0;
    std::uint8_t frozen = 0;
    std::uint8_t week_rest = 0;
    std::uint8_t held = 0;
    std::uint8_t blocked = 0;
    std::uint8_t own_rng = 0;
    std::uint8_t hurry = 0;
    std::uint8_t crossing = 0;
    std::uint8_t cell_shape = 255;
    std::uint8_t step_stop = 0;  // stop sub-position + 1, 0 none
    std::int8_t fine_sub_x = -1;
    std::int8_t fine_sub_y = -1;
    std::int8_t lane_x = -1;
    std::int8_t lane_y = -1;
    std::uint8_t finished = 0;
    std::vector<WalkStep> cell_path;  // the last element is the next step
    std::int32_t step_dx = 0;
    std::int32_t step_dy = 0;
    std::uint16_t step_x = 0;
    std::uint16_t step_y = 0;
    std::int32_t anim_clock = 0;
    std::uint8_t arrived = 0;
    std::uint8_t hold_memory = 0;
    std::uint16_t goal_x = 0;
    std::uint16_t goal_y = 0;
    std::uint16_t wait_ticks = 0;
    std::int32_t replans = 0;
    std::uint8_t plan_attempts = 0;
    std::uint8_t plan_stage = 0;  // 1 route planner, 2 cell search, 3 neighbour search
    std::int8_t goal_sub_x = -1;
    std::int8_t goal_sub_y = -1;
    std::vector<std::uint64_t> fine_steps;
    std::uint8_t fine_index = 0;

    bool operator==(const Walker&) const = default;
  };

  struct WalkerStatus {
    std::uint8_t exists = 0;
    std::uint8_t stepping = 0;
    std::uint8_t active = 0;
    std::uint8_t finished = 0;
    std::uint8_t arrived = 0;
    std::uint8_t held = 0;
    std::uint8_t week_rest = 0;
    std::uint8_t blocked = 0;
    std::uint8_t cell_shape = 255;
    std::uint8_t plan_stage = 0;
    std::uint16_t goal_x = 0;
    std::uint16_t goal_y = 0;
    std::uint32_t path_length = 0;
    std::int32_t timer = 0;
    std::uint32_t wait_ticks = 0;
    std::int32_t replans = 0;
  };

  MovementSystem();

  // Binding and walker records.
  void bind_entities(EntityStore& store);
  void ensure_walker(std::uint64_t index);
  void reset_walker(std::uint64_t index);
  // Binds the walks to a map (none without one); another map drops the
  // cached walk data.
  void bind_map(const CellMap* m) {
    if (map != m) drop_path_cache();
    map = m;
  }
  // Puts him in wander mode from where he stands: an idle cycle at his cell.
  void wander(Entity& e, std::uint64_t index, IRng& rng);
  // Forgets the walk grid built for the previous map.
  void drop_path_cache();
  // The walker table's rows, for a loop that asks of many persons while it
  // adds no walker: held in its locals, they are not read again after each
  // of its own writes (which the compiler cannot tell from the table's).
  // The system's lookups below are these.
  struct WalkerRows {
    const std::int32_t* index = nullptr;
    std::size_t index_size = 0;
    Walker* walkers = nullptr;
    std::size_t size = 0;
    Walker* walker_of(std::uint64_t i) const {
      if (i >= index_size) return nullptr;
      const std::int32_t w = index[i];
      return w >= 0 && static_cast<std::size_t>(w) < size ? walkers + w : nullptr;
    }
    bool walking(std::uint64_t i) const {
      const Walker* w = walker_of(i);
      return w != nullptr && w->active != 0 && w->finished == 0;
    }
    bool step_direction(std::uint64_t i, int& dx, int& dy) const {
      const Walker* w = walker_of(i);
      if (w == nullptr || w->mode != 1) return false;
      dx = w->step_dx;
      dy = w->step_dy;
      return true;
    }
  };
  WalkerRows walker_rows() const {
    return {walker_index.data(), walker_index.size(), const_cast<Walker*>(walkers.data()), walkers.size()};
  }
  Walker* walker_of(std::uint64_t index) { return walker_rows().walker_of(index); }
  const Walker* walker_of(std::uint64_t index) const { return walker_rows().walker_of(index); }

  // Walks.
  bool walk_to(std::uint64_t index, std::uint16_t x, std::uint16_t y);
  void cancel_walk(std::uint64_t index);
  bool walking(std::uint64_t index) const { return walker_rows().walking(index); }
  bool walk_finished(std::uint64_t index) const {
    const Walker* w = walker_of(index);
    return w == nullptr || w->finished != 0;
  }
  bool walk_arrived(std::uint64_t index) const {
    const Walker* w = walker_of(index);
    return w != nullptr && w->finished != 0 && w->arrived != 0;
  }
  void set_goal_subcell(std::uint64_t index, std::int8_t sub_x, std::int8_t sub_y);
  void set_path(std::uint64_t index, const std::vector<std::uint64_t>& steps);
  void set_hurry(std::uint64_t index, std::uint8_t value);
  WalkerStatus walker_status(std::uint64_t index) const;
  // Inline: the look asks it for every person it sees moving.
  bool step_direction(std::uint64_t index, int& dx, int& dy) const {
    return walker_rows().step_direction(index, dx, dy);
  }
  bool blocked_this_tick(std::uint64_t index) const;

  // Idle behaviour.
  void end_idle_step(Entity& e, std::uint64_t index, IRng& rng);
  void rest(Entity& e, Walker& w, IRng& rng);
  void hold_walker(std::uint64_t index);
  std::uint8_t set_hold(std::uint64_t index, bool hold);
  void set_frozen(std::uint64_t index, bool frozen);
  bool is_frozen(std::uint64_t index) const;
  void set_week_rest(std::uint64_t index, bool rest);
  void use_own_rng(std::uint64_t index, bool own);
  void weekly_rest_shuffle(EntityStore& store, IRng* rng);

  // Map questions.
  bool cell_walkable(std::int32_t x, std::int32_t y) const;
  bool walkable_off_road(std::int32_t x, std::int32_t y) const;
  bool building_cell(std::int32_t x, std::int32_t y) const;
  // Whether a cell of kind 0 is stored at (x, y): from the grid while it
  // follows the map, so a scan over many cells stays off the cell records.
  bool street_ground(std::int32_t x, std::int32_t y) const { return ground_shape(x, y) < kOtherGround; }
  bool site_enterable(std::int32_t x, std::int32_t y) const;
  bool on_pavement(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y) const;
  bool off_carriageway(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y) const;
  bool connected(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  bool person_in_way(std::int32_t x, std::int32_t y, std::int32_t dx) const;

  // Animation and facing.
  const AnimationEntry* anim_for(const Entity& e) const;
  void set_standing_pose(Entity& e, bool reset_facing, bool reset_frame) const;

  // Guard posts.
  void find_guard_spot(GuardCursor& cursor, IRng& rng, int& x, int& y, int& sub_x, int& sub_y,
                       GuardCursor* out = nullptr) const;

  // The walk grid and its searches.
  void rebuild_walk_grid();
  bool grid_walkable(std::int32_t x, std::int32_t y) const;
  std::uint8_t wall_between(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) const;
  std::int32_t region_of(std::int32_t x, std::int32_t y) const;
  std::vector<WalkStep> cell_search(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  std::vector<WalkStep> plan_route(const Entity& e, const Walker& w, std::uint32_t seed);
  std::vector<std::uint64_t> find_path(std::int32_t x, std::int32_t y, std::int32_t sub_x0, std::int32_t sub_y0,
                                       std::int32_t sub_x1, std::int32_t sub_y1);
  bool search_path(std::uint64_t index, std::int32_t x0, std::int32_t y0, std::int32_t sub_x0, std::int32_t sub_y0,
                   std::int32_t x1, std::int32_t y1, std::int32_t sub_x1, std::int32_t sub_y1, std::uint8_t salt,
                   std::vector<PatrolPoint>& out);
  // One fine path from the person's position through the patrol points:
  // the route planner reaches the first point; false when there is none.
  bool plan_walk_path(std::uint64_t entity, std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y,
                      const std::vector<PatrolPoint>& points, IRng& rng, std::vector<std::uint64_t>& out);
  // The points refined from a start in sub-units: routed points joined by
  // walk-route legs, free points nudged onto the pavement, runs merged and
  // corners cut.
  std::vector<PatrolPoint> refine_patrol(std::int32_t g, std::int32_t h, const std::vector<PatrolPoint>& points,
                                         IRng& rng, WalkRoute& planner) const;

  // The tick.
  void tick(EntityStore& store, IRng* rng, std::int32_t n);
  void advance_walk(Entity& e, Walker& w, IRng& rng);
  void next_fine_step(Entity& e, Walker& w);
  void start_step(Entity& e, Walker& w, std::int32_t dx, std::int32_t dy);
  int collide(const WalkPosition& from, const WalkPosition& to, std::int32_t dx, std::int32_t dy, const Walker& w,
              std::int32_t& car_x, std::int32_t& car_y) const;
  bool kerb_traffic(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y, std::int32_t dx,
                    std::int32_t dy, const Walker& w) const;
  bool shift_cell(WalkPosition& p, std::int32_t dx, std::int32_t dy) const;

  // The seed of an entity's route choices: its index (less the synthetic
  // block where it lies past it) times the golden ratio, XOR a salt.
  std::uint32_t route_seed(std::uint64_t index, std::uint32_t salt) const;

  const CellMap* map = nullptr;
  ActionLookups actions;
  std::vector<AnimationSet> animation_sets;
  Msvc1998Rng rng;
  EntityStore* entities = nullptr;
  PavementSystem* pavement = nullptr;
  std::vector<Walker> walkers;
  std::vector<std::int32_t> walker_index;
  // Per walker, in the walkers' order: a byte of the marks read of him
  // from outside the walker loop on every tick (the pavement walkers ask
  // whether a stroll's walk finished), so that those readers touch no line
  // of his record. Every writer of these fields goes through the setters
  // below; a writer of whole records (a load, a remap of the entities)
  // takes the row again from the records.
  static constexpr std::uint8_t kRowFinished = 1;
  static constexpr std::uint8_t kRowFrozen = 2;
  static constexpr std::uint8_t kRowWeekRest = 4;
  static constexpr std::uint8_t kRowBlocked = 8;
  std::vector<std::uint8_t> walker_bits;
  void sync_walker_rows();
  void set_finished(Walker& w, bool on) {
    w.finished = on ? 1 : 0;
    put_row_bit(w, kRowFinished, on);
  }
  void set_frozen(Walker& w, bool on) {
    w.frozen = on ? 1 : 0;
    put_row_bit(w, kRowFrozen, on);
  }
  void set_week_rest(Walker& w, bool on) {
    w.week_rest = on ? 1 : 0;
    put_row_bit(w, kRowWeekRest, on);
  }
  // The first walker whose kept byte differs from his record, described;
  // empty when they agree. The test build checks it after every tick.
  std::string walker_row_drift() const;
  // Kept in step with the map's walk log: mutable because the stale grid's
  // readers take the logged changes first.
  mutable std::vector<std::uint8_t> walk_grid;
  mutable std::vector<std::uint8_t> edge_bits;
  // Per cell, what a step reads of the ground it enters: the shape code of
  // a kind-0 cell, or one of the two marks below; kept with the grid.
  static constexpr std::uint16_t kOtherGround = 0x100;  // a cell of another kind
  static constexpr std::uint16_t kNoCell = 0x200;       // no cell stored, or off the map
  mutable std::vector<std::uint16_t> ground_shapes;
  std::vector<std::int32_t> region_labels;
  std::vector<std::uint32_t> search_stamps;
  std::vector<std::uint32_t> search_parents;
  std::vector<std::uint32_t> search_queue;
  std::uint32_t stamp_counter = 0;
  CityDivide divide;
  std::int32_t grid_w = 0;
  std::int32_t grid_h = 0;
  std::uint8_t grid_built = 0;
  // Set by the tick in place of a rebuild: the grid's bytes and walls then
  // follow the map's every change as it is logged, and the regions are
  // labelled again only when a search needs them and a cell changed.
  // Between the search and the next tick the grid keeps what it had.
  std::uint8_t grid_stale = 0;
  std::array<std::uint8_t, kShapeCodes> pavement_quadrants = kPavementQuadrants;
  TrafficSystem* traffic = nullptr;

 private:
  void put_row_bit(const Walker& w, std::uint8_t bit, bool on) {
    const auto at = static_cast<std::size_t>(&w - walkers.data());
    if (at >= walker_bits.size()) return;
    walker_bits[at] = static_cast<std::uint8_t>(on ? walker_bits[at] | bit : walker_bits[at] & ~bit);
  }
  std::uint8_t wanted_state(const Entity& e, const Walker& w) const;
  // The same for a person whose threat is already known.
  static std::uint8_t wanted_state(bool threatened, const Walker& w);
  void show_state(Entity& e, Walker& w, std::uint8_t state) const;
  // The walker loop and a walker's move, compiled for the generator's own
  // type where it is known, so the per-step draws are direct calls, and for
  // a tick with or without traffic, so that a tick without keeps the
  // position in registers.
  template <class G, bool kTraffic>
  void tick_walkers(EntityStore& store, G& g, std::int32_t n);
  // sets and set_count: the animation sets, read once for the whole loop
  // (nothing in it loads them). Returns his place word (as
  // EntityStore::place_word) from the values the move wrote, for the loop's
  // write of the store's place row.
  template <class G, bool kTraffic>
  std::uint64_t move_walker(Entity& e, Walker& w, G& given, std::int32_t n, bool threatened, const CarScreen& cars,
                   const AnimationSet* sets, std::size_t set_count);
  // start and ask_start: the step's start, and whether a car may stand on
  // its cell (false spares the asks there).
  template <bool kAxisX, bool kTraffic>
  void step_axis(const Walker& w, WalkPosition& p, std::int32_t v, bool& blocked, bool& adjusted,
                 const CarScreen& cars, const WalkPosition& start, bool ask_start) const;
  // Whether it moved him (his place word is then due).
  bool car_dodge(Entity& e, std::int32_t n, const CarScreen& cars);
  // The walker loop's pieces kept out of its body (the rarer paths of a
  // move), defined with it: out of the loop, their values do not compete
  // for the loop's registers.
  struct WalkerLoop;
  int collide_step(const WalkPosition& from, const WalkPosition& to, std::int32_t dx, std::int32_t dy,
                   const Walker& w, std::int32_t& car_x, std::int32_t& car_y, const CarScreen& cars) const;
  // Whether a step inside cell (x, y) from one quadrant into another leaves
  // the pavement into traffic: 1 blocked, else 0.
  int kerb_step(std::int32_t x, std::int32_t y, std::int32_t from_sx, std::int32_t from_sy, std::int32_t to_sx,
                std::int32_t to_sy, std::int32_t dx, std::int32_t dy, const Walker& w) const;
  void off_course_repair(const Entity& e, Walker& w);
  void follow_cell_path(Entity& e, Walker& w);
  std::uint8_t shape_quadrants(const Cell& c) const { return quadrants_of_shape(c.shape); }
  // The pavement quadrants of a cell shape, none for a code past the table
  // (a ground row's codes for another kind or no cell among them).
  std::uint8_t quadrants_of_shape(std::uint16_t shape) const {
    return shape < kShapeCodes ? pavement_quadrants[shape] : 0;
  }
  void label_regions();
  // Rebuilds the grid when the tick left it stale.
  void refresh_grid();
  // Takes the stale grid up to the map as it is now: the logged changes, the
  // regions again where a cell changed; a full rebuild when the log cannot
  // say what changed.
  void settle_grid();
  // Writes the map's logged changes into the grid; false when the log does
  // not reach back to the grid's last build.
  bool take_walk_changes() const;
 public:
  // Whether the grid may be read as it is: it is not stale, or nothing was
  // logged since it last took the log, on the cells it was built from (one
  // stamp and the cell vector's two ends, read inline: the look and the
  // searches ask this hundreds of times a tick); else the logged changes
  // are taken first.
  [[gnu::always_inline]] bool grid_current() const {
    if (grid_stale == 0) return true;
    const CellMap& m = *map;
    if (m.walk_log.stamp() == seen_walk_stamp_ && m.cells.data() == built_cells_ &&
        std::to_address(m.cells.end()) == built_cells_end_) [[likely]] {
      return true;
    }
    return take_walk_changes();
  }
 private:
  // Whether the grid was built from the map's present cells and log.
  bool grid_follows_map() const;
  const std::uint8_t* route_bytes() const;  // the grid's bytes for a route planner while they match the map
  bool map_walkable(std::int32_t x, std::int32_t y) const;
  std::uint16_t map_ground_shape(std::int32_t x, std::int32_t y) const;
  // The ground of a cell, from the grid while it follows the map (a small
  // row that stays in the nearer caches), else from the map.
  [[gnu::always_inline]] std::uint16_t ground_shape(std::int32_t x, std::int32_t y) const {
    if (grid_built != 0 && x >= 0 && y >= 0 && x < grid_w && y < grid_h && grid_current()) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w) + static_cast<std::size_t>(x);
      if (i < ground_shapes.size()) return ground_shapes[i];
    }
    return map_ground_shape(x, y);
  }
  std::uint8_t map_edge_bits(std::int32_t x, std::int32_t y) const;
  // The cell vector the grid was last built from: while the map keeps it,
  // a rebuild rewrites the grid in place and labels the regions again only
  // when a cell's walk byte or walls changed.
  const Cell* built_cells_ = nullptr;
  std::size_t built_cell_count_ = 0;
  const Cell* built_cells_end_ = nullptr;
  // How far the grid has read the map's walk log, and whether a change it
  // took since the regions were last labelled moved a byte or a wall.
  std::uint64_t seen_walk_epoch_ = 0;
  mutable std::uint64_t seen_walk_change_ = 0;
  // The log's stamp when the grid last took it (0: none taken).
  mutable std::uint64_t seen_walk_stamp_ = 0;
  mutable std::uint8_t labels_dirty_ = 0;

 public:
  // The first cell where the kept grid differs from a full rebuild of the
  // map (changes logged but not taken yet excepted), described; empty when
  // they agree. The test build checks it after every tick.
  std::string walk_grid_drift() const;
};

}  // namespace vyr::core
