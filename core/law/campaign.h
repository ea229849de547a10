#pragma once
// The campaign's readings of the city map.
#include <array>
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
// Each racing gang's pull with the unions: 0, 1 for a Teamsters premises,
// 3 when one is linked to the union hall.
std::array<std::int64_t, 4> union_weights(const World& world, const CellMap& map, std::size_t gang_count);
// The free institution blocks (halls no gang or manager holds) go to the
// gangs by their union weights, into their presence grids.
void hand_out_free_institutions(const World& world, const CellMap& map, std::vector<ByteGrid>& grids);
// The voting blocks that no gang grid marks.
std::int32_t count_uncovered_cells(const CellMap& map, const std::vector<ByteGrid>& gang_grids);

}  // namespace vyr::core
