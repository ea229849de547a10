#pragma once
// The city's ambient road traffic.

#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
struct Cell;
class DrivingSystem;
struct EntityStore;
class ICarHoldProbe;
class IRng;
class MovementSystem;

// A gang car to create: subtype (12 or 13), its second byte and its type.
struct GangCarSpec {
  std::int32_t gang = 0;
  std::uint8_t subtype = 13;
  std::uint8_t second = 0;
  std::uint16_t type = 0;
};

// How many cars each gang gets: each active gang with a headquarters gets
// cars until it owns min(cap, max(target, minimum)).
struct GangCarBounds {
  std::int32_t minimum = 2;
  std::int32_t cap = 10;
};

struct GangRecord;
void spawn_gang_cars(EntityStore& entities, const CellMap& city, const std::vector<GangRecord>& gangs,
                     const std::vector<std::int32_t>& targets, const std::vector<GangCarSpec>& specs,
                     const GangCarBounds& bounds, bool from_setting, bool placement, IRng& rng);
// 0-based indices of the parked street cars no gang owns.
std::vector<std::uint32_t> list_free_street_cars(const EntityStore& entities);

// A cell cars drive on: a street cell of road shape 0..19 or 54.
bool road_cell(const Cell* cell);

class TrafficSystem {
 public:
  // A moving car's position in sub-units and its heading.
  struct CarPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
  };

  // The services walkers use: lane claims, car positions and the persons a
  // car would run into, rebuilt once per tick.
  void rebuild_claims(EntityStore& entities);
  bool car_at(std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const;
  bool car_near(std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x, std::int32_t& car_y,
                std::int32_t& car_dx) const;
  // The quadrant bits cars claim on a cell; 0 outside the claim grid.
  std::uint8_t claim_at(std::int32_t x, std::int32_t y) const;
  bool person_blocks(std::int32_t x, std::int32_t y, std::int32_t dx) const;

  void tick(EntityStore& entities, IRng* rng, std::int32_t multiplier);
  // Spawns the ambient cars of a new city.
  void populate(EntityStore& entities, const CellMap& city, IRng& rng);
  // Rebuilds the lanes and the car list from the map and the store.
  void rebuild(EntityStore& entities);
  std::size_t active_car_count() const;
  void weekly_reshuffle(EntityStore& entities, IRng* rng);

  const CellMap* map = nullptr;
  std::uint8_t stop_for_pedestrians = 1;
  std::uint8_t respawn_stuck = 1;
  ICarHoldProbe* hold_probe = nullptr;
  MovementSystem* movement = nullptr;
  DrivingSystem* driving = nullptr;
  // Set when the map pointer changes: lanes are rebuilt before the next use.
  std::uint8_t lanes_dirty = 1;
  std::vector<std::uint8_t> claims;
  std::vector<CarPosition> car_positions;
  std::vector<std::uint32_t> person_index;
};

}  // namespace vyr::core
