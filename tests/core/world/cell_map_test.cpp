/*
 * Checks how a cell is found by its coordinates, and the per-block tables, anchors and bit grids
 * that go with it. Cells are stored block by block, 25 to a block, while lookups take map-wide x
 * and y, so an index built at construction translates between the two. Many tests use a map of 12
 * by 12 blocks, or 60 by 60 cells, and probe just past an edge, where a lookup has to give null
 * and not wrap into the next row.
 */
#include "core/world/cell_map.h"

#include <gtest/gtest.h>

#include "tests/support/world/test_map.h"

namespace vyr::core {
namespace {

using vyr::test::make_test_cells;
using vyr::test::make_test_map;

TEST(CellMap, CellAtAtTheEdgesOfTheSmallestDefaultAndLargestMaps) {
  struct Size {
    std::uint32_t w, h;
  };
  for (const Size s : {Size{12, 12}, Size{40, 32}, Size{128, 128}}) {
    const CellMap map = make_test_map(s.w, s.h);
    const std::uint32_t cw = s.w * 5, ch = s.h * 5;
    SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h);
    const struct {
      std::uint32_t x, y;
    } inside[] = {{0, 0}, {cw - 1, 0}, {0, ch - 1}, {cw - 1, ch - 1}, {cw / 2, ch / 3}};
    for (const auto& p : inside) {
      const Cell* c = map.cell_at(p.x, p.y);
      ASSERT_NE(c, nullptr) << p.x << "," << p.y;
      EXPECT_EQ(c->x, p.x);
      EXPECT_EQ(c->y, p.y);
    }
    EXPECT_EQ(map.cell_at(cw, 0), nullptr);
    EXPECT_EQ(map.cell_at(0, ch), nullptr);
    // Cast to unsigned, -1 becomes 4294967295, so x and y have to be compared with the map's size
    // before they are multiplied into an index that could wrap back into range.
    EXPECT_EQ(map.cell_at(static_cast<std::uint32_t>(-1), 0), nullptr);
    EXPECT_EQ(map.cell_at(0, static_cast<std::uint32_t>(-1)), nullptr);
    // The last grid position is the last stored cell (last block, last row).
    EXPECT_EQ(map.cell_at(cw - 1, ch - 1), &map.cells.back());
  }
}

TEST(CellMap, EveryCellIsFoundAtItsOwnCoordinates) {
  // 13 by 12 blocks make 65 by 60 cells; with unequal sides, a lookup that swapped width and
  // height would fail here.
  const CellMap map = make_test_map(13, 12);
  ASSERT_EQ(map.cell_index.size(), 65u * 60u);
  for (std::uint32_t y = 0; y < 60; ++y) {
    for (std::uint32_t x = 0; x < 65; ++x) {
      const Cell* c = map.cell_at(x, y);
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->x, x);
      ASSERT_EQ(c->y, y);
    }
  }
  // Storage is block by block: cell 25 is the first cell of block (1, 0).
  EXPECT_EQ(map.cell_at(5, 0), &map.cells[25]);
}

TEST(CellMap, ConstructionFillsLayersAndIndexesOnlyInsideCells) {
  std::vector<Cell> cells = make_test_cells(12, 12);
  // Cell 7 lies before the one erased below, so it keeps its storage index and can be checked as
  // cells[7] after construction.
  cells[7].kind = 1;
  cells.erase(cells.begin() + 30);     // (5, 1) goes missing
  Cell stray;                          // a column past the map's width
  // On a map 60 cells wide, x = 60 and y = 0 would give index 0 * 60 + 60 = 60, which belongs to
  // (0, 1).
  stray.x = 60;
  stray.y = 0;
  cells.push_back(stray);
  Cell duplicate;                      // a later cell replaces an earlier one
  duplicate.x = 3;
  duplicate.y = 3;
  duplicate.kind = 9;
  cells.push_back(duplicate);

  CellMap shorter(12, 12, cells, {1, 2, 3});
  EXPECT_EQ(shorter.cell_at(5, 1), nullptr);
  // (0, 1) must not be reached through the stray cell's wrapped index.
  ASSERT_NE(shorter.cell_at(0, 1), nullptr);
  EXPECT_EQ(shorter.cell_at(0, 1)->x, 0);
  EXPECT_EQ(shorter.cell_at(3, 3)->kind, 9);
  EXPECT_EQ(shorter.cells[7].vacant, 1);
  ASSERT_EQ(shorter.block_kind.size(), 144u);
  EXPECT_EQ(shorter.block_kind[2], 3);
  EXPECT_EQ(shorter.block_kind[3], kUnassignedBlockKind);
  EXPECT_EQ(shorter.block_standing[143], (GangBytes{2, 2, 2, 2}));
  EXPECT_EQ(shorter.block_presence[0], (GangBytes{0, 0, 0, 0}));
  EXPECT_EQ(shorter.block_site_count.size(), 144u);
  EXPECT_EQ(shorter.presence_shade.size(), 144u);

  CellMap longer(12, 12, make_test_cells(12, 12), std::vector<std::int32_t>(200, 5));
  EXPECT_EQ(longer.block_kind.size(), 144u);
  EXPECT_EQ(longer.block_kind_at(143), 5);
  EXPECT_EQ(longer.block_kind_at(144), kUnassignedBlockKind);
}

TEST(CellMap, BlockAccessorsAreNullOutsideTheMap) {
  CellMap map = make_test_map(12, 12);
  EXPECT_NE(map.presence_at(11, 11), nullptr);
  // Block x = 12 in row 0 would be flat index 12, the start of row 1, so each coordinate needs its
  // own bounds check.
  EXPECT_EQ(map.presence_at(12, 0), nullptr);
  EXPECT_EQ(map.standing_at(0, 12), nullptr);
  EXPECT_EQ(map.standing_at(3, 4)[0], 2);
  // The body table is created by the first valid bodies_at call, so the check for an empty table
  // has to come before it.
  EXPECT_TRUE(map.block_bodies.empty());
  EXPECT_NE(map.bodies_at(143), nullptr);
  EXPECT_EQ(map.block_bodies.size(), 144u);
  EXPECT_EQ(map.bodies_at(144), nullptr);

  const CellMap none;
  EXPECT_EQ(none.cell_at(0, 0), nullptr);
  EXPECT_EQ(none.territory_threshold, 125);
  EXPECT_EQ(none.map_values[7], -1);
}

TEST(CellMap, ChangedCellsAreListedOnceInFirstOrder) {
  CellMap map = make_test_map(12, 12);
  map.mark_cell_changed(9);
  map.mark_cell_changed(4);
  map.mark_cell_changed(9);
  EXPECT_EQ(map.changed_cells, (std::vector<std::int32_t>{9, 4}));
}

TEST(CellMap, MoveTakesTheVectorsAndSelfAssignmentKeepsThem) {
  CellMap a = make_test_map(12, 12);
  a.map_seed = 77;
  a.column_street_names = {"First"};
  CellMap b;
  b = std::move(a);
  EXPECT_EQ(b.cells.size(), 3600u);
  EXPECT_EQ(b.map_seed, 77u);
  EXPECT_EQ(b.column_street_names.size(), 1u);
  EXPECT_NE(b.cell_at(59, 59), nullptr);
  EXPECT_TRUE(a.cells.empty());

  // The alias makes b both source and target. Moving a vector onto itself leaves its contents
  // unspecified, so the assignment has to keep the 3600 entries in this case.
  CellMap& alias = b;
  b = std::move(alias);
  EXPECT_EQ(b.cells.size(), 3600u);
  EXPECT_EQ(b.cell_index.size(), 3600u);
}

TEST(BuildingAnchor, FollowsTheAnchorOnlyWhenItExists) {
  CellMap map = make_test_map(12, 12);
  Cell* part = map.cell_at(4, 4);
  // A cell whose anchor does not lead to a cell on the map stands for itself, so the caller still
  // gets a cell back.
  EXPECT_EQ(vyr::game::building_anchor(map, part), part);
  part->anchor_x = 3;
  part->anchor_y = 2;
  EXPECT_EQ(vyr::game::building_anchor(map, part), map.cell_at(3, 2));
  part->anchor_x = 500;  // off the map
  EXPECT_EQ(vyr::game::building_anchor(map, part), part);
  part->anchor_x = 3;
  part->anchor_y = 0xFFFF;
  EXPECT_EQ(vyr::game::building_anchor(map, part), part);
}

TEST(Grids, BitGridSizesAndBitOrder) {
  BitGrid grid;
  grid.reset(3, 3);
  // Nine bits need two bytes, (9 + 7) / 8 = 2. Each byte fills from its top bit, so bit 0 is 0x80.
  EXPECT_EQ(grid.bytes.size(), 2u);
  grid.set(0, 0);
  grid.set(2, 2);  // bit 8: first bit of the second byte
  EXPECT_EQ(grid.bytes[0], 0x80);
  EXPECT_EQ(grid.bytes[1], 0x80);
  EXPECT_TRUE(grid.test(2, 2));
  EXPECT_FALSE(grid.test(1, 2));
  EXPECT_FALSE(grid.test(3, 0));
  EXPECT_FALSE(grid.test(-1, 0));
  grid.reset(3, 3);
  EXPECT_FALSE(grid.test(0, 0));
  grid.reset(0, 5);
  EXPECT_TRUE(grid.bytes.empty());

  const ByteGrid bytes(4, 3);
  EXPECT_EQ(bytes.bytes, std::vector<std::uint8_t>(12, 0));
}

}  // namespace
}  // namespace vyr::core
