#pragma once
// The economics tables that a running game keeps.

#include <cstdint>
#include <vector>

namespace vyr::core {

struct EconomyModel {
  // Rows of integers by level >> 4; value 7 is the weekly upkeep of an
  // owned, unmanaged lot.
  std::vector<std::vector<std::int32_t>> site_rows;
  // One row per business type; the types a property can be valued by.
  std::vector<std::vector<std::int32_t>> business_rows;
  std::int32_t economy_percent = 100;
};

// The small box through which the formulas reach the model.
struct EconomyValues {
  EconomyModel* model = nullptr;
};

}  // namespace vyr::core
