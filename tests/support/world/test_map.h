#pragma once
// Small synthetic city maps for tests: every block filled with 25 cells in
// storage order (blocks row-major, each block's cells row by row), each cell
// carrying its own coordinates.
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"

namespace vyr::test {

// The cells of a blocks_w x blocks_h map in storage order.
std::vector<core::Cell> make_test_cells(std::uint32_t blocks_w, std::uint32_t blocks_h);

// A whole map built from make_test_cells with every block kind unassigned.
core::CellMap make_test_map(std::uint32_t blocks_w, std::uint32_t blocks_h);

}  // namespace vyr::test
