/*
 * Builds synthetic city maps by walking blocks and then the cells inside each, so a cell's place
 * in the vector and its coordinates come from the same four counters.
 */
#include "tests/support/world/test_map.h"

namespace vyr::test {

std::vector<core::Cell> make_test_cells(std::uint32_t blocks_w, std::uint32_t blocks_h) {
  std::vector<core::Cell> cells;
  cells.reserve(static_cast<std::size_t>(blocks_w) * blocks_h * core::kCellsPerBlock);
  for (std::uint32_t by = 0; by < blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < blocks_w; ++bx) {
      for (std::uint32_t cy = 0; cy < core::kBlockCells; ++cy) {
        for (std::uint32_t cx = 0; cx < core::kBlockCells; ++cx) {
          core::Cell c;
          // With 5 cells to a block side, block (1, 0) and inner cell (2, 3) give x 7, y 3, at
          // index 25 + 3 * 5 + 2 = 42 in a map two blocks wide.
          c.x = static_cast<std::uint16_t>(bx * core::kBlockCells + cx);
          c.y = static_cast<std::uint16_t>(by * core::kBlockCells + cy);
          cells.push_back(std::move(c));
        }
      }
    }
  }
  return cells;
}

core::CellMap make_test_map(std::uint32_t blocks_w, std::uint32_t blocks_h) {
  return core::CellMap(blocks_w, blocks_h, make_test_cells(blocks_w, blocks_h), {});
}

}  // namespace vyr::test
