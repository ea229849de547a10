#pragma once
// The vehicles' door table: one row per vehicle model word, up to eight
// doors a row; per door the number of animation frames by facing, and per
// door and facing the door's place on the car (low byte x, high byte y, both
// signed, in sub-units from the car).

#include <cstdint>
#include <vector>

namespace vyr::core {

struct VehicleAuxTable {
  static constexpr std::size_t kMaxChannels = 8;
  using ChannelList = std::vector<std::uint8_t>;
  using Row = std::vector<ChannelList>;

  std::vector<Row> rows;
  // Per row, per door, per facing.
  std::vector<std::vector<std::vector<std::int16_t>>> offsets;

  bool empty() const { return rows.empty(); }
};

}  // namespace vyr::core
