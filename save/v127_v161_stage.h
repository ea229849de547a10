#pragma once
// What blocks "v127" to "v161" stage in the load context until the install:
// fall directions, person bytes, rail flicker, like bonuses, the sighting queue, crossings, overlays and position stamps.
#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

struct Stage127To161 {
  struct Fall {
    std::uint32_t index = 0;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
  };
  struct PersonValue {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
  };
  struct CellControl {
    std::uint32_t cell = 0;
    std::array<std::uint8_t, 4> control{};
  };
  struct QueuedSighting {
    std::uint32_t person = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
  };
  struct CellMarks {
    std::uint32_t cell = 0;
    std::uint8_t marks = 0;
  };

  std::vector<Fall> falls;
  std::vector<PersonValue> values;
  bool controls_read = false;
  std::vector<CellControl> controls;
  bool released_read = false;
  std::vector<std::uint8_t> released;
  bool flicker_read = false;
  std::uint8_t engine_flicker = 0;
  std::array<std::uint8_t, 4> wagon_flicker{};
  std::uint32_t flicker_generator = 0;
  bool like_bonus_read = false;
  std::array<std::vector<std::uint32_t>, 4> like_bonus;
  std::vector<QueuedSighting> sightings;
  // The saved crossings' entities (from "v26") and their direction bytes.
  bool crossings_read = false;
  std::vector<std::uint32_t> crossing_entities;
  std::vector<std::uint8_t> crossing_directions;
  std::vector<std::uint32_t> overlays;
  bool marks_read = false;
  std::vector<CellMarks> marks;
  bool stamps_read = false;
  std::uint32_t stamp_counter = 0;
  std::vector<std::int32_t> stamps;
};

}  // namespace vyr::core
