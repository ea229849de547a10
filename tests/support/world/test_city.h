#pragma once
// A builder of small synthetic cities for the walker tests: street cells of
// any shape and access, wall props, buildings with doors, multi-cell
// anchors, premises links and block kinds (for the divide band).
#include <cstdint>
#include <vector>

#include "core/world/cell_map.h"

namespace vyr::test {

class TestCity {
 public:
  // Every cell starts as a street cell without pavement or access, which no
  // one may walk on.
  TestCity(std::uint32_t blocks_w, std::uint32_t blocks_h);

  core::Cell& cell(std::int32_t x, std::int32_t y);

  // A street cell: shape code and access bits (1 pavement, 2 open to cars).
  TestCity& street(std::int32_t x, std::int32_t y, std::uint8_t shape = 41, std::uint8_t access = 1);
  TestCity& streets(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t shape = 41,
                    std::uint8_t access = 1);
  // A cell no one walks on (street cell without pavement or access).
  TestCity& closed(std::int32_t x, std::int32_t y);
  // A prop that closes the cell edge it stands on (ids 5, 28 and 37 do).
  TestCity& wall(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y, std::uint16_t id = 5);
  // A building cell of a kind with the doors of a graphic id (0: a door in
  // the middle of every side; 56: no door).
  TestCity& building(std::int32_t x, std::int32_t y, std::uint8_t kind = 3, std::uint16_t graphic = 0,
                     std::uint8_t site_class = 1);
  // Makes (x, y) a part of the multi-cell building whose main cell is (ax, ay).
  TestCity& part_of(std::int32_t x, std::int32_t y, std::int32_t ax, std::int32_t ay);
  TestCity& premises_link(std::int32_t x, std::int32_t y, std::int32_t lx, std::int32_t ly);
  TestCity& block_kind(std::int32_t bx, std::int32_t by, std::int32_t kind);

  // A grid city: every block's first row and column is pavement, the other
  // sixteen cells are buildings (kind 3) with a door on every side.
  static TestCity grid(std::uint32_t blocks_w, std::uint32_t blocks_h);

  core::CellMap map() const;

  std::uint32_t blocks_w;
  std::uint32_t blocks_h;
  std::vector<core::Cell> cells;  // storage order
  std::vector<std::int32_t> kinds;
};

}  // namespace vyr::test
