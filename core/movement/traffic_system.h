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
