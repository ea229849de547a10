#pragma once
// The vehicles' display-channel table: one row per vehicle motion word, up to
// eight channel lists a row, one limit byte per facing in each list.

#include <cstdint>
#include <vector>

namespace vyr::core {

struct VehicleAuxTable {
  static constexpr std::size_t kMaxChannels = 8;
  using ChannelList = std::vector<std::uint8_t>;
  using Row = std::vector<ChannelList>;

  std::vector<Row> rows;

  bool empty() const { return rows.empty(); }
};

}  // namespace vyr::core
