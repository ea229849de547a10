#pragma once
// Gathering crews for their orders.

#include <array>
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
  std::array<std::int32_t, 3> counters{};
  std::uint8_t last_byte = 0;
};

}  // namespace vyr::core
