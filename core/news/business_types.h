#pragma once
// Business types of map cells over the economy's business type list: the
// few types found by name, and the type a cell stands for.
#include <cstdint>
#include <string>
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

// The 15 kinds of premises a gang runs; their names follow the business
// types (index count + k names kind k).
inline constexpr std::int32_t kPremisesKindCount = 15;
// The name of premises kind k, null outside 0..14.
const char* premises_kind_name(std::int64_t kind);

class World;

// The display name of business type `index`; "Unknown" for an index outside
// the list or without a list.
std::string name_by_index(const std::vector<data::BusinessType>* types, std::int64_t index);

// The building at (x, y) (its anchor when it has one) with an article or a
// preposition: form 0 "A "/"An ", 1 "the ", 2 "at the ", 3 "of the ", 4 "on
// the "; empty for an unnamed building, an off-map cell or another form.
std::string place_phrase(const World& world, std::int64_t x, std::int64_t y, std::int32_t form);

}  // namespace vyr::core
