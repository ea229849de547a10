#pragma once
// Gang members' journeys by car.

#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
struct EntityStore;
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

class DrivingSystem final : public ICarHoldProbe {
 public:
  int holder_of(int car_index) const override;
  void held_car_cells(std::vector<std::uint32_t>& out) const override;
  void held_car_ids(std::vector<std::uint32_t>& out) const override;

  void tick(EntityStore& entities, MovementSystem& movement, std::int32_t multiplier,
            const VehicleAuxTable& aux, IRng* rng);
  // Drops every journey.
  void reset();
  // Puts the cars that no journey holds back on the kerb.
  void repark_idle_cars(EntityStore& entities);
  // Journeys by car come with the journeys issue: until then nobody has a
  // journey, a recall has nothing to keep and no request starts one.
  bool has_journey(std::uint64_t person) const;
  // False when the journey was dropped (the person walks on).
  bool recall_journey(std::uint64_t person, int x, int y);
  // True when a journey to (x, y) starts or goes on.
  bool request_journey(std::uint64_t person, int x, int y, bool journey_flag);

  std::int32_t started = 0;
  std::int32_t done = 0;
  std::int32_t aborted = 0;
  std::int32_t recalled = 0;
  std::int32_t abort_causes[6] = {};
  std::int64_t driverless_moves = 0;
  const CellMap* map = nullptr;
  TrafficSystem* traffic = nullptr;
  // Set when the map pointer changes: the road grid is rebuilt before use.
  std::uint8_t dirty = 1;
};

}  // namespace vyr::core
