// The driving tick: walking to the car, the doors, the drive along a road
// route one sub-unit a step, alighting and parking, and the aborts.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/traffic_route.h"
#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/vehicle_aux.h"

namespace vyr::core {
namespace {

// The generator of a tick that was given none.
class ZeroRng final : public IRng {
 public:
  // Every draw is zero, so a tick run without a generator takes the same choices each time.
  std::uint32_t next() override { return 0; }
  void seed(std::uint32_t) override {}
  bool get_state(std::uint64_t*) const override { return false; }
  bool set_state(std::uint64_t) override { return false; }
};

// The clock is monotonic and its zero point is arbitrary, so only the difference of two readings
// means anything.
double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Puts y in the high and x in the low 16 bits: x 5, y 2 gives 0x00020005. The casts through 16
// bits keep a negative x from spilling ones into y, but the sign is lost: -1 unpacks as 65535.
constexpr std::uint32_t pack(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint16_t>(x);
}
constexpr std::int32_t packed_x(std::uint32_t p) { return static_cast<std::int32_t>(p & 0xFFFF); }
constexpr std::int32_t packed_y(std::uint32_t p) { return static_cast<std::int32_t>(p >> 16); }

bool retired(const Entity& car) { return car.retired_vehicle(); }

// Distance in cells where a diagonal step costs the same as a straight one: from (0,0) to (2,1) it
// is 2.
std::int32_t chebyshev(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Folds the place into one value so that the watch needs a single compare. A cell is 96 sub-units
// wide, so x 10 with sub_x 52 becomes 1012. Just the low 16 bits of each axis are kept.
std::int32_t watch_position(const Entity& car) {
  const auto px = static_cast<std::uint32_t>(car.x * 96 + car.sub_x);
  const auto py = static_cast<std::uint32_t>(car.y * 96 + car.sub_y);
  return static_cast<std::int32_t>(px << 16 | (py & 0xFFFF));
}

// Persons get out beside the car, standing.
void put_out(EntityStore& entities, Entity& p, std::uint64_t index, MovementSystem& movement) {
  // The flag is changed through the store, because unload_passengers finds the people aboard by
  // the store's state row and not by the records.
  entities.set_in_vehicle(p, 0);
  p.body_state = 2;
  movement.set_standing_pose(p, false, false);
  p.vehicle = 0;
  movement.cancel_walk(index);
  movement.ensure_walker(index);
}

// Searches the ring at distance 1, then the ring at distance 2, each row by row from its top left.
// The centre is never tested, and out_x and out_y are written only on success, so a caller's
// defaults survive a failed search.
template <class Test>
bool first_around(std::int32_t x, std::int32_t y, Test&& test, std::int32_t& out_x, std::int32_t& out_y) {
  for (std::int32_t r = 1; r <= 2; ++r) {
    for (std::int32_t dy = -r; dy <= r; ++dy) {
      for (std::int32_t dx = -r; dx <= r; ++dx) {
        // Keeps only the border of the square; for r = 2 the inner cells were already tried at r =
        // 1.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (test(x + dx, y + dy)) {
          out_x = x + dx;
          out_y = y + dy;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

// Gives the resting point inside a cell and the facing for the shapes a car can park on; shape 8,
// for example, gives (52,48) facing 8. For other shapes the outputs are left untouched. drive_step
// aims at the same point that park_in_place later sets, so a car that has arrived does not jump
// when it is parked.
bool parking_spot(std::uint32_t shape, std::int32_t& sub_x, std::int32_t& sub_y, std::uint8_t& facing) {
  switch (shape) {
    case 0: case 8: sub_x = 52; sub_y = 48; facing = 8; return true;
    case 1: case 9: sub_x = 44; sub_y = 48; facing = 0; return true;
    case 2: case 10: sub_x = 48; sub_y = 52; facing = 12; return true;
    case 3: case 11: sub_x = 48; sub_y = 44; facing = 4; return true;
    default: return false;
  }
}

// Caches one byte per cell for grid_at. The dirty mark is cleared before the map is checked, so
// without a map the grid stays empty and is not rebuilt on each tick.
void DrivingSystem::rebuild_road_grid() {
  dirty = 0;
  road_grid.clear();
  W = H = 0;
  if (map == nullptr) return;
  W = static_cast<std::int32_t>(map->width_cells());
  H = static_cast<std::int32_t>(map->height_cells());
  road_grid.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 0);
  for (std::int32_t y = 0; y < H; ++y) {
    for (std::int32_t x = 0; x < W; ++x) {
      const Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr) continue;
      // Flat cells of these three shapes with the flag bit set enter the grid even when road_cell
      // turns them down.
      const bool track = c->kind == 0 && (c->shape == 37 || c->shape == 38 || c->shape == 39) && (c->road_flags & 2) != 0;
      // The high bit marks the cell as road, which keeps shape 0 (stored as 0x80) apart from an
      // empty cell (0). Readers mask with 0x7F to get the shape back.
      if (road_cell(c) || track) road_grid[static_cast<std::size_t>(y) * W + x] = static_cast<std::uint8_t>(c->shape | 0x80);
    }
  }
  // Rebuilt together with the grid because start_drive hands it to the route search along with the
  // same map.
  divide.rebuild(*map);
}

// Advances each journey by m ticks. With a rider the stages run 0 walk to the car, 1 open the door
// and board, 2 drive, 3 open the door and alight. The gang cars are compared with their last seen
// places afterwards, so the moves made here are included.
void DrivingSystem::tick(EntityStore& entities, MovementSystem& movement, std::int32_t m, const VehicleAuxTable* doors,
                         IRng* rng) {
  ZeroRng zero;
  IRng& g = rng != nullptr ? *rng : zero;
  if (dirty != 0) rebuild_road_grid();
  const bool timed = traffic_perf_enabled();
  const double t0 = timed ? seconds_now() : 0.0;
  const std::size_t count = entities.size();

  // k advances only when the journey stays in the list. An erase shifts the next journey into slot
  // k, which must then be handled without stepping over it.
  for (std::size_t k = 0; k < journeys.size();) {
    Journey& j = journeys[k];
    // Ids start at 1 and 0 means none, so id n lives at index n - 1. A journey with person 0 is
    // valid: the car drives without a rider.
    const bool car_valid = j.car != 0 && j.car <= count;
    if ((j.person == 0 && !car_valid) || j.person > count || !car_valid) {
      log_abort(kStaleIds, j, entities);
      journeys.erase(journeys.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    Entity& car = entities.entities[j.car - 1];
    const bool car_retired = retired(car);
    j.age += m;
    // Erasing makes j refer to another journey or to nothing, so code that has called this must
    // not touch j again.
    auto remove = [&] { journeys.erase(journeys.begin() + static_cast<std::ptrdiff_t>(k)); };
    // The rider is released and the cause logged while j still exists; the erase has to come last.
    auto abort_with = [&](int cause) {
      release_rider(j, entities, movement);
      log_abort(cause, j, entities);
      remove();
    };

    // Without a rider there is no walk and no door. The journey goes on only while it is in stage
    // 2, within its time and not yet arrived; in each other case the car is parked where it is and
    // the journey counts as done.
    if (j.person == 0) {
      if (car_retired) {
        remove();
        continue;
      }
      if (j.stage == 2 && j.age <= kTripTicks && !drive_step(j, car, movement, m)) {
        ++k;
        continue;
      }
      park_after_journey(j, entities);
      ++done;
      remove();
      continue;
    }

    const std::uint64_t ri = j.person - 1;
    Entity& rider = entities.entities[ri];
    // Progress means being more than one cell from the last mark on some axis: from x 10, cell 11
    // does not count but 12 does. Someone pacing between two neighbouring cells therefore runs out
    // of time. Being blocked this tick also renews the mark, so waiting in a crowd is not taken
    // for being stuck; kWalkTicks still limits the whole walk.
    if (j.stage == 0 &&
        (std::abs(rider.x - j.last_x) > 1 || std::abs(rider.y - j.last_y) > 1 || movement.blocked_this_tick(ri))) {
      j.last_x = rider.x;
      j.last_y = rider.y;
      j.progress_age = j.age;
    }
    // A captive rider is lost to the journey unless raid_hold is set; a dead or held one is lost
    // in either case.
    const bool lost = rider.alive == 0 || rider.held != 0 || (rider.captive_flag != 0 && rider.raid_hold == 0);
    const bool walk_overdue = j.stage == 0 && (j.age - j.progress_age > kNoProgressTicks || j.age > kWalkTicks);
    // A retired car is left out here so that it falls through to the check below and is logged as
    // a lost car, not as a late trip.
    const bool overdue = !car_retired && (j.age > kTripTicks || walk_overdue);
    if (lost || overdue) {
      // The order sets which cause is reported when several hold: the rider first, then a dead
      // car, then the walk, then the whole trip.
      abort_with(lost ? kRiderLost : car.alive == 0 ? kCarLost : walk_overdue ? kWalkOverdue : kTripOverdue);
      continue;
    }
    // A retired car slot no longer exists: the journey cannot finish.
    if (car_retired || car.alive == 0) {
      abort_with(kCarLost);
      continue;
    }

    bool removed = false;
    switch (j.stage) {
      case 0: {
        const std::int32_t d = chebyshev(rider.x, rider.y, car.x, car.y);
        // Two cells away is accepted only once the walk has ended, since the goal chosen below can
        // lie on the second ring when nothing nearer to the car is walkable.
        if (d <= 1 || (d == 2 && movement.walk_arrived(ri))) {
          movement.cancel_walk(ri);
          movement.end_idle_step(rider, ri, g);
          j.stage = 1;
          j.door_timer = kDoorTicks;
        } else if (!movement.walking(ri)) {
          // Reached when no walk is under way, so a walk that ended too far from the car is
          // ordered again. The car's own cell is preferred, then the first walkable one within two
          // cells.
          std::int32_t gx = car.x, gy = car.y;
          const bool goal = movement.cell_walkable(gx, gy) ||
                            first_around(car.x, car.y, [&](int x, int y) { return movement.cell_walkable(x, y); }, gx, gy);
          if (!goal || !movement.walk_to(ri, static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gy))) {
            abort_with(kWalkUnroutable);
            // The journey is already erased; without this mark k would advance and skip the one
            // that moved into its slot.
            removed = true;
          }
        }
        break;
      }
      case 1:
        if (door_step(j, rider, car, doors, m, true)) {
          entities.set_in_vehicle(rider, 1);
          const std::uint32_t rider_id = j.person;
          // Only persons on their feet who follow a leader board: the rows
          // of state and far bytes find them without reading the other
          // records.
          const std::uint8_t* const hot = entities.hot_row();
          const std::uint8_t* const far = entities.far_row();
          for (std::size_t i = EntityStore::next_in_row(far, count, EntityStore::kFarLed, 0); i < count;
               i = EntityStore::next_in_row(far, count, EntityStore::kFarLed, i + 1)) {
            if (i == ri || !EntityStore::free_person(hot[i])) continue;
            Entity& f = entities.entities[i];
            // Followers who are more than two cells from the car, or who already have a vehicle,
            // are left behind; the drive does not wait for them.
            if (f.leader_id != rider_id || f.vehicle != 0 || chebyshev(f.x, f.y, car.x, car.y) > 2) continue;
            entities.set_in_vehicle(f, 1);
            // A follower is tied to the car by this id alone and does not become its occupant.
            // unload_passengers looks for the same id at the end.
            f.vehicle = j.car;
            movement.cancel_walk(i);
          }
          // The route is planned only now, from the place where the car stands at boarding and
          // around the vehicles that are in the way at this moment.
          start_drive(j, entities, g);
          j.stage = 2;
        }
        break;
      case 2:
        if (drive_step(j, car, movement, m)) {
          j.stage = 3;
          // Restarts the countdown for alighting, as boarding has used it up. j.door is kept, so a
          // door picked at boarding serves again.
          j.door_timer = kDoorTicks;
        }
        break;
      case 3:
        if (door_step(j, rider, car, doors, m, false)) {
          finish_journey(j, entities, movement);
          ++done;
          remove();
          removed = true;
        }
        break;
      default:
        break;
    }
    if (!removed) ++k;
  }

  // New entries start at -1, meaning not seen yet, so the first sight of a car is never counted as
  // a move.
  if (gang_car_watch.size() != gang_cars.size()) gang_car_watch.resize(gang_cars.size(), -1);
  // The lists in locals: the stores to the watch could otherwise alias them.
  const std::uint32_t* const cars = gang_cars.data();
  std::int32_t* const watched = gang_car_watch.data();
  const std::size_t car_count = gang_cars.size();
  const Entity* const list = entities.entities.data();
  std::int64_t moves = 0;
  for (std::size_t i = 0; i < car_count; ++i) {
    const std::uint32_t index = cars[i];
    if (index >= count) continue;
    const Entity& car = list[index];
    const std::int32_t position = watch_position(car);
    const std::int32_t seen = watched[i];
    // Most cars stand where they stood: their watch is left as it is.
    if (seen == position) continue;
    watched[i] = position;
    // Counts a car that changed place with nobody at the wheel, except one on a drive meant to
    // have no rider. A car adds at most one per entry and tick, however far it went.
    if (seen != -1 && car.occupant == 0 && !car_only_drives(entity_id(index))) ++moves;
  }
  driverless_moves += moves;
  if (timed) drive_seconds += seconds_now() - t0;
}

// Undoes as much as the journey has done so far. A rider already aboard gets the full ending, with
// the car parked and everyone put out; one still on foot only loses the claim on the car and the
// walk towards it.
void DrivingSystem::release_rider(const Journey& j, EntityStore& entities, MovementSystem& movement) {
  Entity* rider = entities.find(j.person);
  if (rider == nullptr) return;
  Entity* car = entities.find(j.car);
  if (rider->in_vehicle != 0 && car != nullptr) {
    finish_journey(j, entities, movement);
    return;
  }
  rider->vehicle = 0;
  // The seat is cleared only if it belongs to this rider, so another person's claim stays.
  if (car != nullptr && car->occupant == j.person) entities.set_occupant(*car, 0);
  movement.cancel_walk(j.person - 1);
}

// Called each tick until it returns true, which means the door is open. Without door data, or for
// a car outside subtypes 12 to 14, a plain countdown of door_timer stands in for the door.
bool DrivingSystem::door_step(Journey& j, Entity& rider, Entity& car, const VehicleAuxTable* doors, std::int32_t m,
                              bool boarding) {
  if (doors == nullptr || doors->empty() || car.category != kCategoryVehicle || car.subtype < 12 || car.subtype > 14) {
    j.door_timer -= m;
    return j.door_timer <= 0;
  }
  // 255 means no door chosen yet. The choice is stored in the journey, so later ticks wait for the
  // same door.
  if (j.door == 255) j.door = pick_door(car, rider, *doors);
  const bool valid = car.channel_count != 255 && j.door < car.channel_count && j.door < 8;
  if (valid) {
    // The door is open when its channel shows the last frame: with 5 frames that is 4. With 0
    // frames the byte wraps to 255, the value pick_door fills in at setup, so there is nothing to
    // wait for. An invalid door skips the wait altogether.
    std::int32_t frames = 0;
    if (car.motion < doors->rows.size()) {
      const VehicleAuxTable::Row& row = doors->rows[car.motion];
      if (j.door < row.size() && car.facing < row[j.door].size()) frames = row[j.door][car.facing];
    }
    // Compared as the stored byte: a door without frames reads as open.
    if (car.channel_values[j.door] != static_cast<std::uint8_t>(frames - 1)) {
      // Only sets the direction of the door's channel; the function reports false until the value
      // has reached the last frame.
      car.channel_steps[j.door] = 1;
      return false;
    }
  }
  // After boarding, riders of these two subtypes set the channel running backwards; for others the
  // step is left as it is.
  if (boarding && (rider.subtype == 26 || rider.subtype == 27) && valid) car.channel_steps[j.door] = -1;
  return true;
}

// Picks a door on the rider's side of the car, taking turns through next_door so that riders who
// come one after another get different doors.
std::uint8_t DrivingSystem::pick_door(Entity& car, const Entity& rider, const VehicleAuxTable& doors) {
  const VehicleAuxTable::Row* row = car.motion < doors.rows.size() ? &doors.rows[car.motion] : nullptr;
  // A count of 255 means the channels were never set up. They are sized from the car's row on
  // first use, with at most 8 doors and none if the table has no row for it.
  if (car.channel_count == 255) {
    car.channel_count = static_cast<std::uint8_t>(std::min<std::size_t>(row != nullptr ? row->size() : 0, 8));
    car.channel_values.fill(255);
    car.channel_steps.fill(0);
  }
  const std::uint8_t n = car.channel_count;
  if (n == 0) {
    car.next_door = 0;
    return 0;
  }
  const std::size_t facings = row != nullptr && !row->empty() ? (*row)[0].size() : 0;
  // Facing 0 and the one opposite point along y, so the sides of the car differ in x; for the
  // other facings y is compared. With 16 facings, 0 and 8 are along y.
  const bool along_y = car.facing == 0 || car.facing == facings / 2;
  // Signed distance from car to rider in sub-units across the car: a rider one cell to the left at
  // equal sub_x gives -96 and needs a door with a negative offset.
  const std::int32_t o = along_y ? (rider.x * 96 + rider.sub_x) - (car.x * 96 + car.sub_x)
                                 : (rider.y * 96 + rider.sub_y) - (car.y * 96 + car.sub_y);
  for (std::uint8_t t = 0; t < n; ++t) {
    const std::uint8_t d = static_cast<std::uint8_t>(car.next_door % n);
    car.next_door = static_cast<std::uint8_t>((d + 1) % n);
    std::int32_t off = 0;
    if (car.motion < doors.offsets.size() && d < doors.offsets[car.motion].size() &&
        car.facing < doors.offsets[car.motion][d].size()) {
      // One word holds both offsets as signed bytes, x low and y high: 0x08F8 means x -8 and y 8.
      const auto word = static_cast<std::uint16_t>(doors.offsets[car.motion][d][car.facing]);
      off = along_y ? static_cast<std::int8_t>(word & 0xFF) : static_cast<std::int8_t>(word >> 8);
    }
    // A rider exactly level with the car counts as the positive side. A door with offset 0 matches
    // neither side.
    if ((o < 0 && off < 0) || (o >= 0 && off > 0)) return d;
  }
  // No door matched. The loop has made a full turn and next_door is back where it began, so one
  // more step still varies the choice: with 4 doors and a start at 2, door 3 is returned.
  car.next_door = static_cast<std::uint8_t>((car.next_door + 1) % n);
  return car.next_door;
}

// Fills j.route and the parking cell. If no target or no path is found, the route is just the
// car's own cell and drive_step then only brings the car to its resting point there.
void DrivingSystem::start_drive(Journey& j, EntityStore& entities, IRng& rng) {
  if (traffic_perf_enabled()) ++route_plans;
  Entity& car = entities.entities[j.car - 1];
  RoadPoint start;
  start.x = car.x;
  start.y = car.y;
  start.sub_x = car.sub_x;
  start.sub_y = car.sub_y;
  j.park_x = car.x;
  j.park_y = car.y;
  j.route.clear();
  KerbTarget target;
  std::vector<std::uint32_t> cells;
  if (plan_kerb_target(entities, j.car - 1, j.dest_x, j.dest_y, rng, target) && map != nullptr) {
    const Cell* here = map->cell_at(car.x, car.y);
    std::int32_t dx = 0, dy = 0;
    TrafficRoute::road_direction(here, car.facing, start, dx, dy);
    // With the target in the car's own cell no search is needed, and the fallback below covers it.
    if (target.x != start.x || target.y != start.y) {
      TrafficRoute route(*map, divide);
      RoadPoint to;
      to.x = target.x;
      to.y = target.y;
      to.sub_x = target.sub_x;
      to.sub_y = target.sub_y;
      std::vector<TrafficRoute::Waypoint> waypoints;
      route.expand(start, to, 0, dx, dy, waypoints);
      if (traffic_perf_enabled()) route_expansions += static_cast<std::int64_t>(route.expansions);
      if (!waypoints.empty()) {
        TrafficRoute::straight_path(car.x, car.y, waypoints, cells);
        // The parking cell changes only when a path exists; otherwise it stays the car's own cell
        // as set above.
        j.park_x = static_cast<std::uint16_t>(target.x);
        j.park_y = static_cast<std::uint16_t>(target.y);
      }
    }
  }
  if (cells.empty()) cells.push_back(pack(car.x, car.y));
  // Stored in reverse so that the next cell is at the back and can be dropped without shifting the
  // rest: cells A, B, C are kept as C, B, A.
  j.route.assign(cells.rbegin(), cells.rend());
}

// Chooses the cell and the point in it where the car should stop near (x, y). False means the car
// stands where no plan can start. True does not promise a free lane cell; out.found tells that.
bool DrivingSystem::plan_kerb_target(EntityStore& entities, std::uint64_t index, std::int32_t x, std::int32_t y,
                                     IRng& rng, KerbTarget& out) {
  out = KerbTarget{};
  if (map == nullptr || index >= entities.size()) return false;
  const Entity& car = entities.entities[index];
  const Cell* here = map->cell_at(car.x, car.y);
  if (here == nullptr) return false;
  const std::uint8_t s = here->shape;
  // Planning starts only from these road shapes; on any other the car stays put.
  if (!(s <= 3 || (s >= 8 && s <= 11) || s == 54)) return false;
  std::int32_t dx = 0, dy = 0;
  TrafficRoute::turn_direction(car.facing, here, rng, dx, dy);
  std::vector<std::uint32_t> blocked;
  // The row of state bytes picks the vehicles; it and the store's size are
  // read once for the whole pass.
  const std::uint8_t* const hot = entities.hot_row();
  const std::size_t count = entities.size();
  const Entity* const records = entities.entities.data();
  for (std::size_t i = EntityStore::next_in_row(hot, count, EntityStore::kHotVehicle, 0); i < count;
       i = EntityStore::next_in_row(hot, count, EntityStore::kHotVehicle, i + 1)) {
    // The cells of all vehicles are collected, this car's own included, so a stop is not planned
    // on top of a standing car. Held cars and the destinations of other traffic are added below.
    blocked.push_back(pack(records[i].x, records[i].y));
  }
  held_car_cells(blocked);
  if (traffic != nullptr) traffic->route_destinations(blocked);
  std::int32_t fx = 0, fy = 0, lx = x, ly = y;
  const bool found = map->nearest_lane_cell(x, y, dx, dy, blocked, fx, fy, lx, ly);
  if (found) {
    out.x = fx;
    out.y = fy;
    // Two draws are made and dropped. Taking them out would shift the numbers that later users of
    // the same generator receive.
    rng.next();
    rng.next();
    const Cell* c = map->cell_at(static_cast<std::uint32_t>(fx), static_cast<std::uint32_t>(fy));
    // The stopping point follows the lane shape. A null cell becomes 255 and falls to the default,
    // which leaves the sub-position as it was reset.
    switch (c != nullptr ? c->shape : 255) {
      case 0: case 8: out.sub_x = 72; out.sub_y = 24; break;
      case 1: case 9: out.sub_x = 24; out.sub_y = 72; break;
      case 2: case 10: out.sub_x = 72; out.sub_y = 72; break;
      case 3: case 11: out.sub_x = 24; out.sub_y = 24; break;
      default: break;
    }
  } else if (lx >= 0 && ly >= 0 && map->cell_at(static_cast<std::uint32_t>(lx), static_cast<std::uint32_t>(ly)) != nullptr) {
    // No free lane cell was found, so the spot is derived from the cell the search reported in lx
    // and ly: first moved onto the road, then to the kerb. out.found stays 0.
    RoadPoint p;
    p.x = lx;
    p.y = ly;
    TrafficRoute::snap_to_road(*map, p, rng);
    TrafficRoute::pick_kerb_spot(*map, p, rng);
    out.x = p.x;
    out.y = p.y;
    out.sub_x = p.sub_x;
    out.sub_y = p.sub_y;
  }
  out.found = found ? 1 : 0;
  return true;
}

// Spends a budget of single sub-unit steps along the route and returns true once the route is
// empty. At 3 steps a tick a 96-unit cell takes 32 ticks, for role 1 with 4 steps 24. Unused steps
// are not carried over.
bool DrivingSystem::drive_step(Journey& j, Entity& car, MovementSystem& movement, std::int32_t m) {
  std::int32_t steps = m * (car.role == 1 ? 4 : 3);
  std::int32_t made = 0;
  bool arrived = false;
  // Every pass either uses a step or removes a route cell.
  for (;;) {
    if (j.route.empty()) {
      arrived = true;
      break;
    }
    if (steps <= 0) break;
    const std::uint32_t n = j.route.back();
    const std::int32_t nx = packed_x(n), ny = packed_y(n);
    const std::int32_t cx = car.x, cy = car.y;
    std::int32_t sx = 48, sy = 48;
    // The next cell lies left or right, so the car must first be on the lane for that direction:
    // sub_y 72 going left, 24 going right. Going down or up uses sub_x 72 or 24 in the same way.
    if (nx != cx) {
      sy = nx < cx ? 72 : 24;
    } else if (ny != cy) {
      sx = ny > cy ? 72 : 24;
    } else {
      const std::uint8_t shape = grid_at(nx, ny) & 0x7F;
      // In the last cell the aim is the parking point, or the middle if the shape has none.
      if (j.route.size() == 1) {
        std::uint8_t facing = 0;
        if (!parking_spot(shape, sx, sy, facing)) sx = sy = 48;
      } else {
        switch (shape) {
          case 0: case 8: sx = 72; break;
          case 1: case 9: sx = 24; break;
          case 2: case 10: sy = 72; break;
          case 3: case 11: sy = 24; break;
          default: {
            // On the remaining shapes the aim depends on the cell after this one: the car keeps
            // one coordinate and moves the other onto the lane it will leave by. An entry before
            // the last exists, as a route of size 1 was handled above.
            const std::uint32_t f = j.route[j.route.size() - 2];
            const std::int32_t fx = packed_x(f), fy = packed_y(f);
            if (fx != nx) {
              sy = fx < nx ? 72 : 24;
              sx = car.sub_x;
            } else if (fy != ny) {
              sx = fy > ny ? 72 : 24;
              sy = car.sub_y;
            }
            break;
          }
        }
      }
    }
    const std::int32_t px = cx * 96 + car.sub_x, py = cy * 96 + car.sub_y;
    const std::int32_t tx = nx * 96 + sx, ty = ny * 96 + sy;
    // The aim is reached and the cell is dropped at no cost in steps; the next pass aims at the
    // one after it.
    if (px == tx && py == ty) {
      j.route.pop_back();
      continue;
    }
    std::int32_t dx = 0, dy = 0;
    const auto sign = [](std::int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    if (ny != cy) {
      // Lines up across the direction of travel before crossing into the next cell, so the car
      // moves along one axis at a time and enters on its lane.
      if (px != tx) dx = sign(tx - px); else dy = sign(ty - py);
    } else if (nx != cx) {
      if (py != ty) dy = sign(ty - py); else dx = sign(tx - px);
    } else if (std::abs(tx - px) >= std::abs(ty - py)) {
      dx = sign(tx - px);
    } else {
      dy = sign(ty - py);
    }
    const std::int32_t qx = px + dx, qy = py + dy;
    if (qx < 0 || qy < 0) break;  // never off the map's top or left edge
    if (movement.person_in_way(qx, qy, dx)) {
      // Waiting time is added only if the car made no step at all this tick; each step made sets
      // it back to 0.
      if (made == 0) j.blocked += m;
      if (traffic_perf_enabled()) ++blocked_steps;
      if (drive_debug_enabled()) {
        const std::int32_t wx = traffic != nullptr ? traffic->last_person_hit.x : 0;
        const std::int32_t wy = traffic != nullptr ? traffic->last_person_hit.y : 0;
        std::fprintf(stderr, "[drive] ped-block car at (%u,%u sub %d,%d) step (%d,%d) ped w(%d,%d)\n",
                     static_cast<unsigned>(car.x), static_cast<unsigned>(car.y), static_cast<int>(car.sub_x),
                     static_cast<int>(car.sub_y), dx, dy, wx, wy);
      }
      break;
    }
    // Splits the position back into cell and sub-unit: 1012 gives cell 10 and sub 52.
    car.x = static_cast<std::uint16_t>(qx / 96);
    car.y = static_cast<std::uint16_t>(qy / 96);
    car.sub_x = static_cast<std::uint8_t>(qx % 96);
    car.sub_y = static_cast<std::uint8_t>(qy % 96);
    // The fields were written directly, so the store is told of the new place after each step.
    if (movement.entities != nullptr) movement.entities->refresh_place(car);
    j.blocked = 0;
    // Facings count in sixteenths of a turn: 0 up, 4 right, 8 down, 12 left.
    car.facing = dx > 0 ? 4 : dx < 0 ? 12 : dy > 0 ? 8 : 0;
    --steps;
    ++made;
  }
  if (traffic_perf_enabled()) car_steps += made;
  return arrived;
}

void DrivingSystem::finish_journey(const Journey& j, EntityStore& entities, MovementSystem& movement) {
  Entity* rider = entities.find(j.person);
  Entity* car = entities.find(j.car);
  // The car is gone or off the map, so there is no place to get out beside. The rider is only
  // detached and keeps the position held in the record.
  if (car == nullptr || retired(*car) || car->x == 0xFFFF || car->y == 0xFFFF) {
    if (car != nullptr && car->occupant == j.person) entities.set_occupant(*car, 0);
    if (rider != nullptr) {
      entities.set_in_vehicle(*rider, 0);
      rider->vehicle = 0;
      movement.cancel_walk(j.person - 1);
      movement.ensure_walker(j.person - 1);
    }
    return;
  }
  // Parking comes first because it can move the car, and the exit cell is searched around the
  // place where the car ends up.
  park_after_journey(j, entities);
  if (rider != nullptr) unload_rider(j, *rider, *car, entities, movement);
}

// Puts the rider on the first walkable cell off the road within two cells, then frees the seat and
// sets the passengers around the rider.
void DrivingSystem::unload_rider(const Journey& j, Entity& rider, Entity& car, EntityStore& entities,
                                 MovementSystem& movement) {
  std::int32_t ex = 0, ey = 0;
  const bool found = first_around(
      car.x, car.y,
      [&](int x, int y) {
        if (!movement.cell_walkable(x, y)) return false;
        if (map == nullptr) return true;
        return x >= 0 && y >= 0 && !road_cell(map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
      },
      ex, ey);
  if (found) {
    entities.set_place(rider, static_cast<std::uint16_t>(ex), static_cast<std::uint16_t>(ey), 48, 48);
  } else {
    rider.x = car.x;
    rider.y = car.y;
    // With no free cell the rider stays in the car's cell, 16 sub-units off on both axes and
    // towards the farther side: 48 becomes 64, 52 becomes 36. The result cannot leave the range 0
    // to 95.
    entities.set_sub(rider, static_cast<std::uint8_t>(car.sub_x < 49 ? car.sub_x + 16 : car.sub_x - 16), static_cast<std::uint8_t>(car.sub_y < 49 ? car.sub_y + 16 : car.sub_y - 16));
  }
  put_out(entities, rider, j.person - 1, movement);
  entities.set_occupant(car, 0);
  // Comes after the rider has been placed, since that position is the centre for the passengers.
  unload_passengers(j.car, j.person, rider.x, rider.y, entities, movement);
}

void DrivingSystem::unload_passengers(std::uint32_t car_id, std::uint32_t rider_id, std::int32_t x, std::int32_t y,
                                      EntityStore& entities, MovementSystem& movement) {
  std::size_t n = 0;
  // Only persons in a vehicle can be in this one: the row of state bytes
  // finds them without reading the other records.
  constexpr std::uint8_t kAboard = EntityStore::kHotPerson | EntityStore::kHotInVehicle;
  const std::uint8_t* const hot = entities.hot_row();
  // put_out clears the flag of the person just handled; the search resumes at i + 1, so the change
  // does not disturb it.
  for (std::size_t i = EntityStore::next_in_row(hot, entities.size(), EntityStore::kHotInVehicle, 0);
       i < entities.size(); i = EntityStore::next_in_row(hot, entities.size(), EntityStore::kHotInVehicle, i + 1)) {
    if ((hot[i] & kAboard) != kAboard || entity_id(i) == rider_id) continue;
    Entity& p = entities.entities[i];
    // Persons of subtypes 17 to 20 are not put out here, even if they are in this car.
    if ((p.subtype >= 17 && p.subtype <= 20) || p.vehicle != car_id) continue;
    std::int32_t px = x, py = y;
    for (std::size_t k = 0; k < 8; ++k) {
      // Each passenger starts the search one neighbour further on, which spreads the group: the
      // third begins at step 2 and wraps round after step 7. If no neighbour is walkable, the
      // passenger shares the rider's cell.
      const std::int32_t* s = kNeighbourSteps[(n + k) % 8];
      if (movement.cell_walkable(x + s[0], y + s[1])) {
        px = x + s[0];
        py = y + s[1];
        break;
      }
    }
    entities.set_place(p, static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py), 48, 48);
    put_out(entities, p, i, movement);
    ++n;
  }
}

void DrivingSystem::park_after_journey(const Journey& j, EntityStore& entities) {
  Entity* car = entities.find(j.car);
  if (car == nullptr) return;
  bool crowded = false;
  // The row of state bytes picks the vehicles; it and the store's size are
  // read once for the whole pass. A vehicle's cell is tested before its
  // occupant, which lies on another line of its record: most stand
  // elsewhere.
  const std::uint8_t* const hot = entities.hot_row();
  const std::size_t count = entities.size();
  const Entity* const records = entities.entities.data();
  const std::uint16_t x = car->x, y = car->y;
  for (std::size_t i = EntityStore::next_in_row(hot, count, EntityStore::kHotVehicle, 0); i < count;
       i = EntityStore::next_in_row(hot, count, EntityStore::kHotVehicle, i + 1)) {
    const Entity& e = records[i];
    // Only another empty vehicle in the same cell makes it crowded; one with an occupant is passed
    // over.
    if (e.x != x || e.y != y || &e == car || e.occupant != 0) continue;
    if (map == nullptr || !e.is_street_car(*map)) {
      crowded = true;
      break;
    }
  }
  // park_in_place is called in either case and snaps the car to its spot first; a crowded cell
  // then still sends it to repark_nearby.
  if (!park_in_place(*car) || crowded) repark_nearby(entities, *car);
  entities.refresh_place(*car);
  const std::uint32_t index = j.car - 1;
  for (std::size_t i = 0; i < gang_cars.size(); ++i) {
    // The watch takes over the parked place, so that the shift made by parking is not counted as a
    // driverless move at the end of the tick.
    if (gang_cars[i] == index && i < gang_car_watch.size()) gang_car_watch[i] = watch_position(*car);
  }
}

// Sets the car straight onto the resting point of its cell without driving there. On false, for a
// cell off the road or a shape with no spot, the car is unchanged.
bool DrivingSystem::park_in_place(Entity& car) const {
  const std::uint8_t byte = grid_at(car.x, car.y);
  if (byte == 0) return false;
  std::int32_t sx = 0, sy = 0;
  std::uint8_t facing = 0;
  if (!parking_spot(byte & 0x7F, sx, sy, facing)) return false;
  car.sub_x = static_cast<std::uint8_t>(sx);
  car.sub_y = static_cast<std::uint8_t>(sy);
  car.facing = facing;
  return true;
}

}  // namespace vyr::core
