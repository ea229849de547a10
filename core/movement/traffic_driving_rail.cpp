#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/rail_system.h"
#include "core/movement/traffic_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_map.h"

namespace vyr::core {

bool road_cell(const Cell* cell) {
  if (cell == nullptr || cell->kind != 0) return false;
  const std::uint8_t shape = cell->shape;
  return shape <= 19 || shape == 54;
}

// Cars, journeys and trains come with the movement subsystem.
void TrafficSystem::tick(EntityStore&, IRng*, std::int32_t) {}

// Until the traffic drives no car claims a lane or stands anywhere; the
// lookups below already answer from whatever the rebuild recorded.
void TrafficSystem::rebuild_claims(EntityStore&) {
  const std::size_t cells = map != nullptr ? static_cast<std::size_t>(map->width_cells()) * map->height_cells() : 0;
  if (claims.size() != cells) claims.assign(cells, 0);
  std::fill(claims.begin(), claims.end(), std::uint8_t{0});
  car_positions.clear();
}

bool TrafficSystem::car_at(std::int32_t x, std::int32_t y, std::int32_t& car_x, std::int32_t& car_y) const {
  if (car_positions.empty() || map == nullptr || x < 0 || y < 0) return false;
  if (static_cast<std::uint32_t>(x / 96) >= map->width_cells() || static_cast<std::uint32_t>(y / 96) >= map->height_cells())
    return false;
  for (const CarPosition& c : car_positions) {
    const std::int32_t ax = std::abs(x - c.x), ay = std::abs(y - c.y);
    if ((ax <= 23 && ay <= 13) || (ay <= 23 && ax <= 13)) {
      car_x = c.x;
      car_y = c.y;
      return true;
    }
  }
  return false;
}

bool TrafficSystem::car_near(std::int32_t x, std::int32_t y, std::int32_t margin, std::int32_t& car_x,
                             std::int32_t& car_y, std::int32_t& car_dx) const {
  for (const CarPosition& c : car_positions) {
    const std::int32_t along = c.dx != 0 ? x - c.x : y - c.y;
    const std::int32_t across = c.dx != 0 ? y - c.y : x - c.x;
    if (std::abs(along) < margin + 24 && std::abs(across) < margin + 14) {
      car_x = c.x;
      car_y = c.y;
      car_dx = c.dx;
      return true;
    }
  }
  return false;
}

std::uint8_t TrafficSystem::claim_at(std::int32_t x, std::int32_t y) const {
  if (map == nullptr || x < 0 || y < 0) return 0;
  const std::uint32_t w = map->width_cells();
  if (static_cast<std::uint32_t>(x) >= w || static_cast<std::uint32_t>(y) >= map->height_cells()) return 0;
  const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
  return i < claims.size() ? claims[i] : 0;
}

bool TrafficSystem::person_blocks(std::int32_t, std::int32_t, std::int32_t) const { return false; }
std::size_t TrafficSystem::active_car_count() const { return 0; }

int DrivingSystem::holder_of(int) const { return -1; }
void DrivingSystem::held_car_cells(std::vector<std::uint32_t>&) const {}
void DrivingSystem::held_car_ids(std::vector<std::uint32_t>&) const {}
void DrivingSystem::tick(EntityStore&, MovementSystem&, std::int32_t, const VehicleAuxTable&, IRng*) {}

void RailSystem::tick(EntityStore&, const CellMap&, std::int32_t) {}
void RailSystem::rebuild(EntityStore&, const CellMap&, const std::vector<std::uint8_t>&) {}
void RailSystem::spawn_train(EntityStore&, const CellMap&, bool, const std::vector<RailUnitSpec>&) {}
void TrafficSystem::populate(EntityStore&, const CellMap&, IRng&) {}
void TrafficSystem::rebuild(EntityStore&) {}
void DrivingSystem::reset() {}
void DrivingSystem::repark_idle_cars(EntityStore&) {}
void spawn_gang_cars(EntityStore&, const CellMap&, const std::vector<GangRecord>&, const std::vector<std::int32_t>&,
                     const std::vector<GangCarSpec>&, const GangCarBounds&, bool, bool, IRng&) {}
std::vector<std::uint32_t> list_free_street_cars(const EntityStore&) { return {}; }

}  // namespace vyr::core

namespace vyr::core {
// The weekly reshuffles and the pedestrian top-up come with the movement
// subsystem.
void TrafficSystem::weekly_reshuffle(EntityStore&, IRng*) {}
void PavementSystem::top_up_pedestrians(EntityStore&, MovementSystem&, IRng*, std::int32_t) {}
}  // namespace vyr::core
