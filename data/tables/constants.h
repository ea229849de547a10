#pragma once
// "Data\\Constants.txt": a flat list of integers that the rules read by
// position, each reader with its own default for a missing value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/data_ids.h"
#include "data/tables/load_report.h"

namespace vyr::data {

struct GameConstants {
  std::vector<std::int32_t> values;  // at most 138, in file order
  bool ok = false;

  // The value at `position` when the list holds it, else `fallback`.
  std::int32_t get(std::size_t position, std::int32_t fallback) const;
  // The same, read as a byte (the low eight bits).
  std::uint8_t get_byte(std::size_t position, std::uint8_t fallback) const;
};

inline constexpr std::size_t kMaxConstants = 138;
inline constexpr int kBusinessSuspicionColumns = 15;

GameConstants load_constants(const std::string& data_folder, LoadReport* report);
GameConstants parse_constants(const std::string& text);

}  // namespace vyr::data
