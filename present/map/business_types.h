#pragma once
// Business types of map cells over the economy's business type list: the
// few types found by name, and the type a cell stands for.
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"
#include "data/tables/business_types.h"

namespace vyr::core {

// The type count and the indices of the types looked up by name, -1 each
// when the list has no type of that name.
struct SpecialTypes {
  std::int32_t count = 0;
  std::int32_t empty_land = -1;
  std::int32_t warehouse = -1;
  std::int32_t soup_kitchen = -1;
  std::int32_t residential = -1;
  std::int32_t tenement_block = -1;
  std::int32_t city_hall = -1;
};

struct BusinessTypes {
  static SpecialTypes find_special(const std::vector<data::BusinessType>& types);
  // The cell's business type index; count + k for premises of kind k
  // (0..14); -1 for none. The cell is taken as it is (callers that want a
  // building's type pass its anchor).
  static std::int32_t type_of_cell(const SpecialTypes& special, const CellMap& map, const Cell& cell);
};

}  // namespace vyr::core
