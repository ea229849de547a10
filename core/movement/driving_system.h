#pragma once
// Gang members' journeys by car: the rider walks to one of his gang's cars,
// boards, is driven along a road route to a kerb spot near his destination,
// alights and is left beside the parked car. Also the gangs' cars: their
// creation, parking and the list the journeys draw from.

#include <cstdint>
#include <vector>

#include "core/movement/city_divide.h"

namespace vyr::core {

class CellMap;
struct Entity;
struct EntityStore;
struct GangRecord;
class IRng;
class MovementSystem;
class TrafficSystem;
struct VehicleAuxTable;

// Which cars the running journeys hold.
class ICarHoldProbe {
 public:
  virtual ~ICarHoldProbe() = default;
  virtual int holder_of(int car_index) const = 0;
  virtual void held_car_cells(std::vector<std::uint32_t>& out) const = 0;
  virtual void held_car_ids(std::vector<std::uint32_t>& out) const = 0;
};

// The parked sub-position and facing for a drivable cell's shape (low 7
// bits); false for shapes without a kerb spot.
bool parking_spot(std::uint32_t shape, std::int32_t& sub_x, std::int32_t& sub_y, std::uint8_t& facing);
// True when VYR_DRIVE_DEBUG is set (any value); read once.
bool drive_debug_enabled();

// The eight neighbour steps riders are put out along.
inline constexpr std::int32_t kNeighbourSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                       {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

class DrivingSystem final : public ICarHoldProbe {
 public:
  enum AbortCause : int {
    kRiderLost = 0,
    kCarLost = 1,
    kWalkOverdue = 2,
    kTripOverdue = 3,
    kWalkUnroutable = 4,
    kStaleIds = 5,
  };
  static constexpr std::int32_t kFarthestCar = 46;  // cells; only closer cars count
  static constexpr std::int32_t kWalkRange = 1800;  // sub-units from a cell's centre
  static constexpr std::int32_t kDoorTicks = 16;
  static constexpr std::int32_t kNoProgressTicks = 2400;
  static constexpr std::int32_t kWalkTicks = 12000;
  static constexpr std::int32_t kTripTicks = 24000;

  struct Journey {
    std::uint32_t person = 0;  // id; 0 for a car driving on alone
    std::uint32_t car = 0;     // id
    std::uint16_t dest_x = 0;
    std::uint16_t dest_y = 0;
    std::uint16_t park_x = 0;  // the kerb cell the drive aims at (reserved in stages 2 and 3)
    std::uint16_t park_y = 0;
    std::uint8_t stage = 0;  // 0 walk to the car, 1 board, 2 drive, 3 alight
    std::vector<std::uint32_t> route;  // packed cells, the next at the back
    std::int32_t door_timer = 0;
    std::uint8_t door = 255;
    std::int32_t age = 0;
    std::int32_t last_x = -1;
    std::int32_t last_y = -1;
    std::int32_t progress_age = 0;
    std::int32_t blocked = 0;
  };

  struct KerbTarget {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t sub_x = 48;
    std::uint8_t sub_y = 48;
    std::uint8_t found = 0;
  };

  // The probe.
  int holder_of(int car_index) const override;
  void held_car_cells(std::vector<std::uint32_t>& out) const override;
  void held_car_ids(std::vector<std::uint32_t>& out) const override;

  // Requests.
  bool request_journey(EntityStore& entities, std::uint64_t person, std::uint16_t x, std::uint16_t y,
                       MovementSystem& movement, bool any_car);
  bool request_journey_with_car(EntityStore& entities, std::uint64_t person, std::uint64_t car, std::uint16_t x,
                                std::uint16_t y, MovementSystem& movement);
  bool has_journey(std::uint64_t person) const;
  bool recall_journey(std::uint64_t person, std::uint16_t x, std::uint16_t y, EntityStore& entities,
                      MovementSystem& movement);
  void drop_journeys_of(EntityStore& entities, std::uint64_t person, MovementSystem& movement);
  bool end_journey_at_rollover(EntityStore& entities, std::uint64_t person, MovementSystem& movement);
  bool beyond_walk_range(const Entity& person, const Entity& car, std::uint32_t x, std::uint32_t y) const;
  void reset(EntityStore& entities, const CellMap* city);
  void log_abort(int cause, const Journey& journey, const EntityStore& entities);
  static bool debug_enabled();

  // The tick.
  void tick(EntityStore& entities, MovementSystem& movement, std::int32_t multiplier, const VehicleAuxTable* doors,
            IRng* rng);
  void rebuild_road_grid();
  void start_drive(Journey& journey, EntityStore& entities, IRng& rng);
  bool plan_kerb_target(EntityStore& entities, std::uint64_t car, std::int32_t x, std::int32_t y, IRng& rng,
                        KerbTarget& out);
  bool drive_step(Journey& journey, Entity& car, MovementSystem& movement, std::int32_t multiplier);
  bool door_step(Journey& journey, Entity& rider, Entity& car, const VehicleAuxTable* doors,
                 std::int32_t multiplier, bool boarding);
  std::uint8_t pick_door(Entity& car, const Entity& rider, const VehicleAuxTable& doors);
  void release_rider(const Journey& journey, EntityStore& entities, MovementSystem& movement);
  void finish_journey(const Journey& journey, EntityStore& entities, MovementSystem& movement);
  void unload_rider(const Journey& journey, Entity& rider, Entity& car, EntityStore& entities,
                    MovementSystem& movement);
  void unload_passengers(std::uint32_t car_id, std::uint32_t rider_id, std::int32_t x, std::int32_t y,
                         EntityStore& entities, MovementSystem& movement);
  void park_after_journey(const Journey& journey, EntityStore& entities);
  bool park_in_place(Entity& car) const;

  // Gang cars.
  void register_gang_car(EntityStore& entities, std::uint64_t index);
  bool park_new_car(EntityStore& entities, const CellMap& city, std::int32_t x, std::int32_t y, Entity& car,
                    IRng* rng);
  static bool find_parking(const EntityStore& entities, const CellMap& city, std::int32_t x, std::int32_t y,
                           std::int32_t& out_x, std::int32_t& out_y, std::int32_t& fallback_x,
                           std::int32_t& fallback_y);
  void repark_idle_cars(EntityStore& entities);
  bool repark_nearby(EntityStore& entities, Entity& car);

  // The road grid byte of a cell: shape | 0x80 where cars drive, else 0.
  std::uint8_t grid_at(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < W && y < H ? road_grid[static_cast<std::size_t>(y) * W + x] : 0;
  }

  std::int32_t started = 0;
  std::int32_t done = 0;
  std::int32_t aborted = 0;
  std::int32_t recalled = 0;
  std::int32_t abort_causes[6] = {};
  // How often a gang car moved while no journey held it; stays 0 unless
  // something other than a journey or parking moves gang cars.
  std::int64_t driverless_moves = 0;
  const CellMap* map = nullptr;
  TrafficSystem* traffic = nullptr;
  std::vector<Journey> journeys;
  CityDivide divide;
  std::vector<std::uint8_t> road_grid;
  std::int32_t W = 0;
  std::int32_t H = 0;
  // Set when the map pointer changes: the road grid is rebuilt before use.
  std::uint8_t dirty = 1;
  std::vector<std::int32_t> gang_car_watch;  // last position per listed car, -1 unseen
  std::vector<std::uint32_t> gang_cars;      // entity indices
  // Counted only while traffic_perf_enabled().
  double drive_seconds = 0.0;
  std::int64_t route_plans = 0;
  std::int64_t route_expansions = 0;
  std::int64_t car_steps = 0;
  std::int64_t blocked_steps = 0;

 private:
  // Moves the rider to his start cell (sx, sy) when his own is not
  // walkable, sends him to the car and links the two.
  bool begin_journey(EntityStore& entities, std::uint64_t person, std::uint64_t car, std::int32_t sx, std::int32_t sy,
                     std::uint16_t x, std::uint16_t y, MovementSystem& movement);
  bool car_only_drives(std::uint32_t car_id) const;
  void refresh();
};

// The gangs' missing cars around their headquarters (see DrivingSystem for
// the parking rules). One entry of a per-gang vehicle list.
struct GangVehicleEntry {
  std::uint8_t subtype = 13;
  std::uint8_t fast = 0;
  std::uint16_t model = 9;
};
void spawn_gang_cars(EntityStore& entities, const CellMap& city, const std::vector<GangRecord>& gangs,
                     const std::vector<int>& targets, int minimum, bool uniform_model, bool lane_placement,
                     const std::vector<std::vector<GangVehicleEntry>>* vehicle_lists, IRng* rng, int maximum);
// Unowned subtype-13 cars without a driver standing on the street.
std::vector<std::uint32_t> list_free_street_cars(const EntityStore& entities, const CellMap& city);

}  // namespace vyr::core
