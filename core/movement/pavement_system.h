#pragma once
// Pavement anchors, ambient pedestrians and spawn points.

#include <array>
#include <cstdint>
#include <vector>

#include "core/movement/city_divide.h"

namespace vyr::core {

class CellMap;
struct EntityStore;
class IRng;
class MovementSystem;
class OrderSystem;
struct AppearanceTables;
struct Entity;

class PavementSystem {
 public:
  static constexpr std::size_t kDoorSideEntries = 308;
  static constexpr std::uint8_t kNoDoor = 255;

  PavementSystem();

  // The four door offsets of a graphic id; none for ids beyond the table.
  std::array<std::uint8_t, 4> door_sides_of(std::uint32_t graphic_id) const;

  void tick_walkers(EntityStore& entities, MovementSystem& movement, OrderSystem& orders, IRng* rng,
                    std::int32_t multiplier);
  void idle_check(Entity& person, std::uint64_t index, MovementSystem& movement, IRng& rng);
  void top_up_pedestrians(EntityStore& entities, MovementSystem& movement, IRng* rng, std::int32_t target);

  const CellMap* map = nullptr;
  const AppearanceTables* appearance = nullptr;
  std::vector<std::uint32_t> destination_cells;
  std::vector<std::array<std::uint8_t, 4>> door_sides;
  CityDivide divide;
};

}  // namespace vyr::core
