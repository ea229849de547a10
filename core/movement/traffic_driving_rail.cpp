/*
 * Gives the driving, rail, gang car and pedestrian top-up calls bodies that do no work. Calls that
 * return a value give a fixed answer, and the others leave entities, map and their own system as
 * they were.
 */
#include <algorithm>
#include <cstdlib>

#include "core/movement/driving_system.h"
#include "core/movement/rail_system.h"
#include "core/movement/traffic_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_map.h"

namespace vyr::core {

int DrivingSystem::holder_of(int) const { return -1; }
// The list is neither cleared nor filled, so entries the caller left in it remain.
void DrivingSystem::held_car_cells(std::vector<std::uint32_t>&) const {}
void DrivingSystem::held_car_ids(std::vector<std::uint32_t>&) const {}
void DrivingSystem::tick(EntityStore&, MovementSystem&, std::int32_t, const VehicleAuxTable&, IRng*) {}
bool DrivingSystem::has_journey(std::uint64_t) const { return false; }
bool DrivingSystem::recall_journey(std::uint64_t, int, int) { return false; }
// No journey is recorded, so has_journey still answers false afterwards.
bool DrivingSystem::request_journey(std::uint64_t, int, int, bool) { return false; }

void RailSystem::tick(EntityStore&, const CellMap&, std::int32_t) {}
// Tram records from before the call stay in place, as nothing clears them.
void RailSystem::rebuild(EntityStore&, const CellMap&, const std::vector<std::uint8_t>&) {}
void RailSystem::spawn_train(EntityStore&, const CellMap&, bool, const std::vector<RailUnitSpec>&) {}
void DrivingSystem::reset() {}
void DrivingSystem::repark_idle_cars(EntityStore&) {}
// Takes no draw from the generator, so its sequence does not advance.
void spawn_gang_cars(EntityStore&, const CellMap&, const std::vector<GangRecord>&, const std::vector<std::int32_t>&,
                     const std::vector<GangCarSpec>&, const GangCarBounds&, bool, bool, IRng&) {}
std::vector<std::uint32_t> list_free_street_cars(const EntityStore&) { return {}; }

}  // namespace vyr::core

namespace vyr::core {
// The pedestrian top-up comes with the movement subsystem.
void PavementSystem::top_up_pedestrians(EntityStore&, MovementSystem&, IRng*, std::int32_t) {}
}  // namespace vyr::core
