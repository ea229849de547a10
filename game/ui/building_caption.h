#pragma once
// What stands at a cell of the city: a title and a sentence for the street's
// tooltip chip and, for business lots, the figures the business pop-up
// shows. Recomputed on every call; nothing is cached.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyr::core {
class CellMap;
struct EconomyModel;
}  // namespace vyr::core
namespace vyr::data {
struct BusinessType;
}

namespace vyr::game {

struct BuildingCaption {
  std::string title;
  std::int32_t value = 0;     // worth of the business, 0 for other places
  std::int32_t profit = 0;    // the cell's weekly profit figure
  std::int32_t reserved = 0;  // always 0
  std::uint8_t site_kind = 0;
  std::string description;
  std::string security;       // "None" for business lots
  bool is_business = false;
  bool bankrupt = false;      // the running balance is negative
  bool no_business = false;   // a business lot without a business
};

// None for negative coordinates or a cell outside the map. A cell of a
// building of several cells describes the building's master cell.
std::optional<BuildingCaption> building_caption(const core::CellMap* map,
                                                const std::vector<data::BusinessType>* types, int x, int y,
                                                const core::EconomyModel* model);

}  // namespace vyr::game
