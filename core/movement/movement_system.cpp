#include "core/movement/movement_system.h"

namespace vyr::core {

MovementSystem::MovementSystem() : rng(kOwnSeed) {}

void MovementSystem::drop_path_cache() {
  walk_grid.clear();
  grid_w = 0;
  grid_h = 0;
  grid_built = 0;
}

// Walking itself comes with the movement subsystem.
void MovementSystem::tick(EntityStore&, IRng*, std::int32_t) {}
bool MovementSystem::walking(std::uint64_t) const { return false; }
bool MovementSystem::is_frozen(std::uint64_t) const { return false; }
void MovementSystem::cancel_walk(std::uint64_t) {}
void MovementSystem::weekly_rest_shuffle(EntityStore&, IRng*) {}
void MovementSystem::bind_entities(EntityStore& store) { entities = &store; }
void MovementSystem::reset_walker(std::uint64_t) {}

}  // namespace vyr::core
