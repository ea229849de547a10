#pragma once
// The city's ambient road traffic: a lane network derived from the road
// cells, one Car record per unowned street car of the entity store, one car
// a cell, and the answers walkers need about where cars and persons are.
// The Car list is never saved; it is re-derived from the entities.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/movement/city_divide.h"
#include "core/movement/traffic_route.h"

namespace vyr::core {

class CellMap;
struct Cell;
class DrivingSystem;
struct Entity;
struct EntityStore;
class ICarHoldProbe;
class IRng;
class MovementSystem;

// A cell cars drive on: a street cell of road shape 0..19 or 54.
bool road_cell(const Cell* cell);
// The cell a site stands for: the anchor of a building part, else itself.
const Cell* site_cell(const CellMap& map, const Cell* cell);
// True when VYR_TPERF is set (read once).
bool traffic_perf_enabled();

// A route step: on reaching the cell, leave it with (dx, dy).
constexpr std::uint64_t make_route_step(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(x))) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16) |
         (static_cast<std::uint64_t>(static_cast<std::uint8_t>(dx)) << 32) |
         (static_cast<std::uint64_t>(static_cast<std::uint8_t>(dy)) << 40);
}
constexpr std::int32_t route_step_x(std::uint64_t s) { return static_cast<std::int32_t>(s & 0xFFFF); }
constexpr std::int32_t route_step_y(std::uint64_t s) { return static_cast<std::int32_t>((s >> 16) & 0xFFFF); }
constexpr std::int32_t route_step_dx(std::uint64_t s) { return static_cast<std::int8_t>((s >> 32) & 0xFF); }
constexpr std::int32_t route_step_dy(std::uint64_t s) { return static_cast<std::int8_t>((s >> 40) & 0xFF); }

// The screens of the traffic's car_at and car_near, read from it once for a
// run of asks in which no car position changes (the walker loop): kept in
// the caller's registers, they are not read again after each write the
// caller makes to a record. A screen that passes asks the traffic itself.
// The asks of the walker loop read its first four fields: where a car is
// listed and the near flags cover the grid, a cell inside it is answered
// by one bit; any other ask reads the rest, which answers as the traffic.
struct CarScreen {
  std::uint32_t w = 0;  // the grid's size where the bit answers, else 0
  std::uint32_t h = 0;
  const std::uint64_t* near_bits = nullptr;
  const std::uint64_t* near_area_bits = nullptr;
  std::uint32_t grid_w = 0;
  std::uint32_t grid_h = 0;
  std::size_t flag_cells = 0;  // cells the near flags cover
  bool any = false;      // a car position listed
  bool on_grid = false;  // the near flags cover the whole grid
  bool inside(std::int32_t cx, std::int32_t cy) const {
    return static_cast<std::uint32_t>(cx) < grid_w && static_cast<std::uint32_t>(cy) < grid_h;
  }
  std::size_t at(std::int32_t cx, std::int32_t cy) const {
    return static_cast<std::size_t>(cy) * grid_w + static_cast<std::size_t>(cx);
  }
  static bool bit(const std::uint64_t* bits, std::size_t cell) { return (bits[cell >> 6] >> (cell & 63) & 1) != 0; }
  // Whether car_at could find a car at (x, y).
  bool may_be_at(std::int32_t x, std::int32_t y) const { return may_be_at_cell(x / 96, y / 96); }
  // Whether car_near could find a car near (x, y).
  bool may_be_near(std::int32_t x, std::int32_t y) const { return may_be_near_cell(x / 96, y / 96); }
  // The cell of a place held as cell and sub-position: the cell itself for
  // a sub-position inside it (a person's place always is), which spares the
  // per-ask division of the walker loop.
  static std::int32_t cell_of(std::int32_t cell, std::int32_t sub) {
    return cell >= 0 && static_cast<std::uint32_t>(sub) < 96 ? cell : (cell * 96 + sub) / 96;
  }
  // may_be_at and may_be_near of a place held as cell and sub-position.
  bool may_be_at(std::int32_t x, std::int32_t sub_x, std::int32_t y, std::int32_t sub_y) const {
    return may_be_at_cell(cell_of(x, sub_x), cell_of(y, sub_y));
  }
  bool may_be_near(std::int32_t x, std::int32_t sub_x, std::int32_t y, std::int32_t sub_y) const {
    return may_be_near_cell(cell_of(x, sub_x), cell_of(y, sub_y));
  }
  bool may_be_at_cell(std::int32_t cx, std::int32_t cy) const {
    if (static_cast<std::uint32_t>(cx) < w && static_cast<std::uint32_t>(cy) < h) [[likely]] {
      return bit(near_bits, static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx));
    }
    if (!any || !inside(cx, cy)) return false;
    const std::size_t cell = at(cx, cy);
    return cell < flag_cells && bit(near_bits, cell);
  }
  bool may_be_near_cell(std::int32_t cx, std::int32_t cy) const {
    if (static_cast<std::uint32_t>(cx) < w && static_cast<std::uint32_t>(cy) < h) [[likely]] {
      return bit(near_area_bits, static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx));
    }
    return any && !(on_grid && inside(cx, cy) && !bit(near_area_bits, at(cx, cy)));
  }
};

class TrafficSystem {
 public:
  struct Car {
    std::uint32_t entity = 0;  // index into the entity store
    std::uint16_t x = 0;       // the cell the car holds
    std::uint16_t y = 0;
    std::int32_t dir_dx = 0;
    std::int32_t dir_dy = 1;
    std::int32_t pend_dx = 0;  // the heading taken at the lane line of a pending turn
    std::int32_t pend_dy = 1;
    std::int32_t speed = 3;    // sub-units a tick
    std::uint16_t blocked = 0;  // ticks blocked since the last cell change or re-pick
    std::uint8_t off_road = 0;
    std::uint8_t parked = 0;
    std::vector<std::uint64_t> route;  // the next step at the back
    std::int16_t dest_x = 0;
    std::int16_t dest_y = 0;
    std::uint8_t turn_lane = 0;  // lane offset on junction cells, 0 unset

    bool moving() const { return off_road == 0 && parked == 0; }
  };

  // A moving car's position in sub-units and its heading.
  struct CarPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
  };

  struct PersonPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  // Timers and counters of the weekly "[tperf]" lines; they advance only
  // while traffic_perf_enabled().
  struct Perf {
    double index_seconds = 0.0;
    double tick_seconds = 0.0;
    double claim_seconds = 0.0;
    std::uint64_t ticks = 0;
    std::uint64_t persons_indexed = 0;
    std::uint64_t person_calls = 0;
    std::uint64_t cells_scanned = 0;
    std::uint64_t persons_tested = 0;
    std::uint64_t movement_units = 0;
    std::uint64_t cell_changes = 0;
    std::uint64_t picks = 0;
    std::uint64_t respawns = 0;
    std::uint64_t blocks_person = 0;
    std::uint64_t blocks_occupied = 0;
    std::uint64_t blocks_route = 0;
    std::uint64_t claim_rebuilds = 0;
    std::uint64_t claimed_cells = 0;
    std::uint64_t car_positions = 0;
    std::uint64_t persons_last_tick = 0;
  };

  using BlockedPredicate = std::function<bool(int, int)>;

  // Building from the map and the entities.
  void rebuild(EntityStore& entities, const CellMap& map);
  void rebuild_lanes();
  std::size_t populate(EntityStore& entities, const CellMap& map, IRng& rng);
  void weekly_reshuffle(EntityStore& entities, IRng* rng);
  std::size_t active_car_count() const;
  void place_on_road(Car& car, Entity& entity);
  void park_car(Car& car, Entity& entity);
  bool kerb_point_for_site(std::int32_t x, std::int32_t y, IRng* rng, RoadPoint& kerb) const;

  // The services walkers use, rebuilt once per tick.
  void rebuild_claims(EntityStore& entities);
  // The walkers ask these on every step and most asks end at one bit of
  // the grid: that screen is inline, the search behind it is not.
  bool car_at(std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const {
    if (car_positions.empty()) return false;
    const std::int32_t cx = x / 96, cy = y / 96;
    if (!inside(cx, cy) || !near_flag(at(cx, cy))) return false;
    return find_car_at(x, y, car_x, car_y);
  }
  bool car_near(std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x, std::int32_t& car_y,
                std::int32_t& car_dx) const {
    if (car_positions.empty()) return false;
    const std::int32_t cx = x / 96, cy = y / 96;
    // On the grid one bit answers for the cell and its neighbours.
    if (inside(cx, cy) && car_near_flags.size() == static_cast<std::size_t>(W) * static_cast<std::size_t>(H) &&
        !bit_at(near_area_bits_, at(cx, cy))) {
      return false;
    }
    return find_car_near(x, y, margin, car_x, car_y, car_dx);
  }
  CarScreen car_screen() const {
    CarScreen s;
    s.any = !car_positions.empty();
    s.grid_w = W > 0 ? static_cast<std::uint32_t>(W) : 0;
    s.grid_h = H > 0 ? static_cast<std::uint32_t>(H) : 0;
    s.flag_cells = car_near_flags.size();
    s.on_grid = car_near_flags.size() == static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
    s.near_bits = near_bits_.data();
    s.near_area_bits = near_area_bits_.data();
    if (s.any && s.on_grid) {
      s.w = s.grid_w;
      s.h = s.grid_h;
    }
    return s;
  }
  bool car_at(const CarScreen& s, std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const {
    return s.may_be_at(x, y) && find_car_at(x, y, car_x, car_y);
  }
  bool car_near(const CarScreen& s, std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x,
                std::int32_t& car_y, std::int32_t& car_dx) const {
    return s.may_be_near(x, y) && find_car_near(x, y, margin, car_x, car_y, car_dx);
  }
  // The same asks of a place held as cell and sub-position.
  bool car_at(const CarScreen& s, std::int32_t x, std::int32_t sub_x, std::int32_t y, std::int32_t sub_y,
              std::int32_t& car_x, std::int32_t& car_y) const {
    return s.may_be_at(x, sub_x, y, sub_y) && find_car_at(x * 96 + sub_x, y * 96 + sub_y, car_x, car_y);
  }
  bool car_near(const CarScreen& s, std::int32_t x, std::int32_t sub_x, std::int32_t y, std::int32_t sub_y,
                std::int32_t margin, std::int32_t& car_x, std::int32_t& car_y, std::int32_t& car_dx) const {
    return s.may_be_near(x, sub_x, y, sub_y) &&
           find_car_near(x * 96 + sub_x, y * 96 + sub_y, margin, car_x, car_y, car_dx);
  }
  // The quadrant bits cars claim on a cell; 0 outside the claim grid.
  std::uint8_t claim_at(std::int32_t x, std::int32_t y) const;
  bool person_blocks(std::int32_t x, std::int32_t y, std::int32_t dx) const;
  bool person_index_built() const { return !person_heads.empty(); }
  // Whether a person is indexed on a cell that a person_blocks ask within
  // reach sub-units (per axis) of (x, y) would scan.
  bool persons_around(std::int32_t x, std::int32_t y, std::int32_t reach) const;

  // The tick.
  void tick(EntityStore& entities, IRng* rng, std::int32_t multiplier);
  void index_pedestrians(EntityStore& entities);
  bool pick_direction(std::int32_t x, std::int32_t y, std::int32_t& dx, std::int32_t& dy, IRng& rng,
                      std::uint32_t id);
  std::uint8_t junction_lane(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, IRng& rng) const;
  bool respawn_at_edge(Car& car, Entity& entity, IRng& rng);
  void claim_lanes(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y, std::int32_t dx,
                   std::int32_t dy, std::int32_t pend_dx, std::int32_t pend_dy);
  void add_car_position(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy);

  // Trips.
  bool route_step(Car& car, std::int32_t x, std::int32_t y, std::int32_t& dx, std::int32_t& dy, IRng& rng,
                  std::uint32_t id);
  bool plan_trip(Car& car, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, IRng& rng);
  // car_x, car_y < 0: no car cell given.
  bool pick_trip_target(std::int32_t car_x, std::int32_t car_y, IRng& rng, std::int32_t& out_x,
                        std::int32_t& out_y) const;
  bool trip_target_feasible(std::int32_t x, std::int32_t y, std::int32_t facing, std::uint32_t start_cell,
                            const BlockedPredicate& blocked) const;
  void standing_vehicle_cells(const EntityStore& entities, std::vector<std::uint32_t>& out) const;
  void route_destinations(std::vector<std::uint32_t>& out) const;

  // Grid reads; outside cells read 0.
  bool inside(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < W && y < H; }
  std::size_t at(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
  }
  std::uint8_t lanes_at(std::int32_t x, std::int32_t y) const { return inside(x, y) ? lane_grid[at(x, y)] : 0; }
  std::uint8_t shape_at(std::int32_t x, std::int32_t y) const { return inside(x, y) ? shape_grid[at(x, y)] : 0; }
  std::int32_t occupant_at(std::int32_t x, std::int32_t y) const { return inside(x, y) ? occupancy[at(x, y)] : 0; }
  bool junction_at(std::int32_t x, std::int32_t y) const { return shape_at(x, y) == (54 | 0x80); }
  // The across-coordinate a car heading (dx, dy) keeps on (x, y).
  std::int32_t lane_line(const Car& car, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) const;

  const CellMap* map = nullptr;
  std::vector<Car> cars;
  std::uint8_t stop_for_pedestrians = 1;
  std::uint8_t respawn_stuck = 1;
  ICarHoldProbe* hold_probe = nullptr;
  MovementSystem* movement = nullptr;
  DrivingSystem* driving = nullptr;
  std::vector<std::uint8_t> claims;
  std::vector<CarPosition> car_positions;
  // Per cell, how many car positions' boxes of near cells cover it: the
  // cell is a near-car cell where the count is not zero. A count that
  // reaches 255 stays there until the counts are made afresh.
  std::vector<std::uint8_t> car_near_flags;
  // The cell kept for a car position off the grid.
  static constexpr std::uint32_t kOffGrid = ~std::uint32_t{0};
  // The free persons by the cell they stand on, kept from tick to tick:
  // per cell the highest store index on it (-1 none), per store index the
  // next lower one on the same cell, the cell he was indexed on (-1 not
  // indexed) and his place in sub-units (meaningful while indexed). Only a
  // person whose cell, place or free state changed since the last index is
  // written again.
  std::vector<std::int32_t> person_heads;
  std::vector<std::int32_t> person_next;
  std::vector<std::int32_t> person_cell;
  std::vector<PersonPosition> person_positions;
  std::size_t indexed_person_count() const { return persons_in_index_; }
  // Where the person index's chains, bits and area counts, or the near-car
  // bits and the list of words to clear, first disagree with what they are
  // kept from, described; empty when they agree (checked after every tick
  // in the test build).
  std::string index_drift() const;
  // Where the claim grid or its kept counts first disagree with the claims
  // the cars and the other claimants last made, described; empty when they
  // agree (checked after every tick in the test build).
  std::string claims_drift() const;
  // Where the index's readings of the store's rows (the kept words, the
  // cells handed to the tracking) first differ from what a pass over the
  // whole store would read now, for an entity the store has not marked as
  // changed since; empty when they agree (checked after every tick in the
  // test build).
  std::string person_read_drift(const EntityStore& store) const;
  mutable PersonPosition last_person_hit;
  mutable Perf perf;
  // Whether the counters advance (VYR_TPERF), taken once.
  bool counting = traffic_perf_enabled();
  std::vector<std::uint8_t> shape_grid;  // shape | 0x80 on road cells
  std::vector<std::uint8_t> lane_grid;   // lane-direction bits: 1 east, 2 west, 4 south, 8 north
  std::vector<std::uint32_t> edge_entries;
  CityDivide divide;
  EntityStore* entities = nullptr;  // borrowed while a tick runs
  std::int32_t plan_budget = 0;
  std::int32_t plans_made = 0;
  std::vector<std::int32_t> occupancy;  // 1-based id of the car holding the cell
  std::int32_t W = 0;
  std::int32_t H = 0;
  // Set when the map pointer changes: lanes are rebuilt before the next use.
  std::uint8_t lanes_dirty = 1;
  std::vector<std::uint8_t> avenue_columns;
  std::vector<std::uint8_t> avenue_rows;

 private:
  std::size_t persons_in_index_ = 0;
  // Indexed persons whose sub-position lies past their cell's edge: while
  // there are none, a person_blocks ask scans only the cells its footprint
  // overlaps.
  std::size_t persons_overhanging_ = 0;
  // Per store index, the person's word of the store's place row (cell and
  // sub-position) as the index last read it from a free person, kUnread when
  // it read none or read a cell off the grid: a person whose word reads the
  // same again leaves his entries as they are.
  static constexpr std::uint64_t kUnread = ~std::uint64_t{0};
  std::vector<std::uint64_t> person_read_;
  // The store's changes token this index's last pass left on it: while the
  // store still holds it, only the entities it marked since need reading.
  std::uint64_t person_token_ = 0;
  std::vector<std::uint64_t> person_bits_;  // one bit per cell with a chain: most queries end here
  // Per cell, how many cells with a chain lie on it and its eight
  // neighbours (clipped to the grid): whether persons stand around a car
  // is a look at the counts of the one to four cells its reach covers.
  std::vector<std::uint8_t> person_area_;

  // Empties the person index for a grid of `cells` cells.
  void reset_person_index(std::size_t cells);
  void link_person(std::int32_t i, std::int32_t cell);
  void unlink_person(std::int32_t i, std::int32_t cell);
  // Adds step to the counts of the cell and its neighbours.
  void count_area(std::int32_t cell, std::int32_t step);
  // Brings the entries of store index k in line with a new reading of his
  // record (kUnread: not a free person).
  void reindex_person(std::size_t k, std::uint64_t read);

  static bool bit_at(const std::vector<std::uint64_t>& bits, std::size_t cell) {
    return (bits[cell >> 6] >> (cell & 63) & 1) != 0;
  }

  // The claims kept from rebuild to rebuild: per cell a count a byte of
  // the claims on each of its four quadrants; per car slot the key of the
  // claims its car holds (0 none); the keys of the claims held until the
  // next rebuild only (the other driven cars', claim_lanes'). A car whose
  // key reads the same at a rebuild leaves the grid as it is, and one whose
  // key changed takes back exactly what it claimed.
  std::vector<std::uint32_t> claim_counts_;
  std::vector<std::uint64_t> claim_keys_;
  std::vector<std::uint64_t> loose_claims_;
  // Empties the claims for a grid of `cells` cells.
  void reset_claims(std::size_t cells);
  std::vector<std::uint8_t> traffic_car_marks_;  // per entity, all clear between claim rebuilds
  // car_near_flags one bit a cell, set and cleared with it: the walkers ask
  // for it on every step, and the bits stay in the nearest cache.
  std::vector<std::uint64_t> near_bits_;
  // Per cell: a near-car cell on it or on one of its eight neighbours.
  std::vector<std::uint64_t> near_area_bits_;

  bool near_flag(std::size_t cell) const {
    return cell < car_near_flags.size() && (near_bits_[cell >> 6] >> (cell & 63) & 1) != 0;
  }

  // The car positions by the cell they lie in: per cell one position there
  // (-1 none), per position another in the same cell (-1 ends a chain);
  // positions off the grid are listed apart. A query takes the first
  // matching position in list order, as a scan of the whole list would, so
  // the order within a chain does not matter.
  std::vector<std::int32_t> car_heads_;
  std::vector<std::int32_t> car_next_;
  std::vector<std::int32_t> cars_off_grid_;
  // Kept from rebuild to rebuild, per position of the list: the cell whose
  // chain holds it (kOffGrid: listed apart) and its box of near cells,
  // clipped to the grid, as one key (first column in bits 0..15, first row
  // in 16..31, one more column in bit 32, one more row in bit 33, bit 34
  // set; 0: none on the grid). A position whose cell and box read the
  // same at the next rebuild (most cars stay on their cell and inside the
  // same box for several ticks) leaves the chains, counts and bits as they
  // are; one whose key changed counts its new box before it takes back its
  // old one.
  std::vector<std::uint32_t> car_cells_;
  std::vector<std::uint64_t> near_boxes_;
  // The grid the kept entries were made on, and whether a count reached
  // 255: the next writing then makes every count afresh.
  std::int32_t near_w_ = 0;
  std::int32_t near_h_ = 0;
  bool near_saturated_ = false;

  // Empties the car positions' kept entries for a grid of `cells` cells;
  // the chains' heads are made only when `chains`.
  void reset_car_positions(std::size_t cells, bool chains);
  // Whether the kept entries are those of the current list on this grid.
  bool car_positions_kept() const;
  // Makes the counts, bits and chains afresh from the list as it is.
  void recount_car_positions();
  bool find_car_at(std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const;
  bool find_car_near(std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x, std::int32_t& car_y,
                     std::int32_t& car_dx) const;
  template <class Match>
  const CarPosition* first_car(std::int32_t x, std::int32_t y, std::int32_t reach, Match&& match) const;

  bool draw_qualifies(std::int32_t car_x, std::int32_t car_y, bool crossing, std::int32_t tx, std::int32_t ty,
                      IRng* rng) const;
  void free_cell(const Car& car, std::uint32_t id);
};

// Lane-direction bit of a heading and the heading of a single bit.
std::uint8_t lane_bit(std::int32_t dx, std::int32_t dy);
// Vehicle facing of a heading: 0 north, 4 east, 8 south, 12 west.
std::uint8_t heading_facing(std::int32_t dx, std::int32_t dy);
// Across-coordinate of a car on a straight road cell.
inline std::int32_t lane_offset(std::int32_t dx, std::int32_t dy) { return (dy > 0 || dx < 0) ? 72 : 24; }

// Inline: the claims and the car steps ask it about 400 times a tick.
inline std::int32_t TrafficSystem::lane_line(const Car& car, std::int32_t x, std::int32_t y, std::int32_t dx,
                                             std::int32_t dy) const {
  if (junction_at(x, y)) return car.turn_lane != 0 ? car.turn_lane : 48;
  return lane_offset(dx, dy);
}

}  // namespace vyr::core
