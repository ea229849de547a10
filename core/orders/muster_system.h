#pragma once
// Gathering crews for their orders.

#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
struct EntityStore;
class MovementSystem;
class OrderSystem;
struct GangRecord;

class MusterSystem {
 public:
  void tick(EntityStore& entities, OrderSystem& orders, MovementSystem& movement,
            std::vector<GangRecord>& gangs, const CellMap* map, std::uint32_t week_length,
            std::int32_t multiplier);

  std::uint32_t boss_ids[4] = {};
  std::int32_t value_a = 1;
};

}  // namespace vyr::core
