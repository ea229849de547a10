#pragma once
// The train, the trams and the level crossings.

#include <cstdint>
#include <vector>

namespace vyr::core {

class CellMap;
struct EntityStore;

// One imported rail unit: its motion word and the three bytes after it.
struct RailUnitSpec {
  std::int16_t motion = 0;
  std::uint8_t bytes[3] = {};
  std::uint8_t pad = 0;
};

class RailSystem {
 public:
  // Creates the train's engine and wagons (from the specifications of an
  // import, else its own).
  void spawn_train(EntityStore& entities, const CellMap& map, bool new_game, const std::vector<RailUnitSpec>& specs);
  void tick(EntityStore& entities, const CellMap& map, std::int32_t multiplier);
  // Rebuilds the rail state from the entities; rail_cars are the imported
  // per-car bytes (empty for a world of our own).
  void rebuild(EntityStore& entities, const CellMap& map, const std::vector<std::uint8_t>& rail_cars);

  std::int32_t engine = 0;
  std::uint8_t state = 2;
  std::int16_t speed = 8;
  std::int8_t direction = 1;
  std::int16_t dwell = 0;
  std::uint16_t speed_timer = 60;
  std::uint8_t stopped = 0;
  std::uint8_t visible_wagons = 4;
  std::int32_t rail_column = -1;
  std::int32_t station_row = -1;
  std::uint32_t train_generator = 1;
  std::uint32_t flicker_generator = 1;
  // Handed over from an imported game before a rebuild.
  std::vector<std::uint8_t> car_list;
  std::uint8_t image_byte = 0;
  std::uint32_t image_packed = 0;
};

}  // namespace vyr::core
