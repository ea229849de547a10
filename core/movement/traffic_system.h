#pragma once
// The city's ambient road traffic.

#include <cstdint>

namespace vyr::core {

class CellMap;
class DrivingSystem;
struct EntityStore;
class ICarHoldProbe;
class IRng;
class MovementSystem;

class TrafficSystem {
 public:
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
};

}  // namespace vyr::core
