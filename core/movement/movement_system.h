#pragma once
// Walking persons: walkers, their path cache and their own generator.

#include <cstdint>
#include <vector>

#include "core/world/rng.h"

namespace vyr::core {

class CellMap;
struct EntityStore;
class PavementSystem;
class TrafficSystem;

class MovementSystem {
 public:
  static constexpr std::uint32_t kOwnSeed = 739;

  MovementSystem();

  void tick(EntityStore& entities, IRng* rng, std::int32_t multiplier);
  bool walking(std::uint64_t index) const;
  bool is_frozen(std::uint64_t index) const;
  void cancel_walk(std::uint64_t index);
  void weekly_rest_shuffle(EntityStore& entities, IRng* rng);
  void bind_entities(EntityStore& entities);
  void reset_walker(std::uint64_t index);

  // Forgets the walk grid built for the previous map.
  void drop_path_cache();

  const CellMap* map = nullptr;
  Msvc1998Rng rng;
  EntityStore* entities = nullptr;
  PavementSystem* pavement = nullptr;
  std::vector<std::uint8_t> walk_grid;
  std::int32_t grid_w = 0;
  std::int32_t grid_h = 0;
  std::uint8_t grid_built = 0;
  TrafficSystem* traffic = nullptr;
};

}  // namespace vyr::core
