#pragma once
// The campaign's readings of the city map.
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"

namespace vyr::core {

class World;

// Whose side a cell's residents are on.
struct CellAllegiance {
  static constexpr int kNone = 0;       // takes no part
  static constexpr int kOccupied = 15;  // someone without a gang runs it
  static constexpr int kManaged = 28;   // a live gang manager runs it
  static constexpr int kOwned = 30;     // a gang owns it
  int code = kNone;
  int a = -1;
  int b = -1;
  std::uint32_t person = 0;
};

CellAllegiance cell_allegiance(const World& world, const Cell& cell);
// The voting blocks that no gang grid marks.
std::int32_t count_uncovered_cells(const CellMap& map, const std::vector<ByteGrid>& gang_grids);

}  // namespace vyr::core
