#pragma once
// The street-name lookup of the place phrases.
#include <cstdint>
#include <string>

#include "core/world/cell_map.h"

namespace vyr::core {

class World;

enum class StreetAxis : std::uint8_t { kColumn, kRow };

// The name of a column or row street of the map, or null: none for a
// negative index or one past its table, except that column street 41 of a
// map 40 blocks wide is "LINCOLN" and row street 33 of a map 32 blocks high
// takes the first column street's name.
const std::string* street_name_or_default(const CellMap& map, StreetAxis axis, std::int64_t index);

// World::describe_place written over the text in out, so that a caller
// describing many places reuses one buffer.
void describe_place_to(const World& world, std::int64_t x, std::int64_t y, bool parks_wide, std::string& out);

}  // namespace vyr::core
