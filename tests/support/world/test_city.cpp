/*
 * Holds a small city as editable cells and block kinds, which map() turns into a CellMap. The
 * editing methods reach their cell through cell() and return the city itself, so calls can be
 * chained; where two calls write the same field, the later one wins.
 */
#include "tests/support/world/test_city.h"

#include "core/world/cell_ops.h"
#include "tests/support/world/test_map.h"

namespace vyr::test {
// Every cell starts closed, with shape 255 and no access, and every block with kind 58, so a test
// opens just the streets it needs.
TestCity::TestCity(std::uint32_t w, std::uint32_t h)
    : blocks_w(w), blocks_h(h), cells(make_test_cells(w, h)), kinds(static_cast<std::size_t>(w) * h, 58) {
  for (core::Cell& c : cells) {
    c.shape = 255;
    c.road_flags = 0;
  }
}

// Finds the block first, then the cell inside it. With four blocks across, (12, 7) is block 1 * 4
// + 2 = 6 and index 6 * 25 + 2 * 5 + 2 = 162. Both coordinates must lie inside the map.
core::Cell& TestCity::cell(std::int32_t x, std::int32_t y) {
  const std::size_t block = static_cast<std::size_t>(y / 5) * blocks_w + static_cast<std::size_t>(x / 5);
  return cells[block * 25 + static_cast<std::size_t>(y % 5) * 5 + static_cast<std::size_t>(x % 5)];
}

// Changes only kind, shape and access; props and layers already on the cell stay.
TestCity& TestCity::street(std::int32_t x, std::int32_t y, std::uint8_t shape, std::uint8_t access) {
  core::Cell& c = cell(x, y);
  c.kind = 0;
  c.shape = shape;
  c.road_flags = access;
  return *this;
}

// Both corners are included; if x1 is below x0 or y1 below y0, nothing changes.
TestCity& TestCity::streets(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t shape,
                            std::uint8_t access) {
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) street(x, y, shape, access);
  return *this;
}

TestCity& TestCity::closed(std::int32_t x, std::int32_t y) { return street(x, y, 255, 0); }

// Adds to the props already there, so repeated calls put several on one cell. The sub-positions
// are stored in 8 bits and must fit 0 to 255.
TestCity& TestCity::wall(std::int32_t x, std::int32_t y, std::int32_t sub_x, std::int32_t sub_y, std::uint16_t id) {
  core::CellProp p;
  p.sprite = id;
  p.sub_x = static_cast<std::uint8_t>(sub_x);
  p.sub_y = static_cast<std::uint8_t>(sub_y);
  cell(x, y).props.push_back(p);
  return *this;
}

// Replaces the cell's layers with a single one at level 0 and takes away any street access it had.
TestCity& TestCity::building(std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint16_t graphic,
                             std::uint8_t site_class) {
  core::Cell& c = cell(x, y);
  c.kind = kind;
  c.part_kind = kind;  // a building's own cell repeats its kind, as every builder writes it
  c.site_class = site_class;
  c.location = graphic;
  c.layers = {1};
  c.layer_levels = {0};
  c.shape = 255;
  c.road_flags = 0;
  return *this;
}

TestCity& TestCity::part_of(std::int32_t x, std::int32_t y, std::int32_t ax, std::int32_t ay) {
  core::make_building_part(cell(x, y), static_cast<std::uint16_t>(ax), static_cast<std::uint16_t>(ay));
  return *this;
}

TestCity& TestCity::premises_link(std::int32_t x, std::int32_t y, std::int32_t lx, std::int32_t ly) {
  core::Cell& c = cell(x, y);
  c.has_premises = 1;
  c.premises.link_x = static_cast<std::uint16_t>(lx);
  c.premises.link_y = static_cast<std::uint16_t>(ly);
  return *this;
}

// Takes block coordinates, not cells: with four blocks across, block (2, 1) is entry 6.
TestCity& TestCity::block_kind(std::int32_t bx, std::int32_t by, std::int32_t kind) {
  kinds[static_cast<std::size_t>(by) * blocks_w + static_cast<std::size_t>(bx)] = kind;
  return *this;
}

// Only the first row and column of each block are street, which makes 9 street cells and 16
// buildings per block.
TestCity TestCity::grid(std::uint32_t w, std::uint32_t h) {
  TestCity city(w, h);
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(h * 5); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(w * 5); ++x) {
      if (x % 5 == 0 || y % 5 == 0) city.street(x, y);
      else city.building(x, y);
    }
  }
  return city;
}

// Leaves the city unchanged, so it can be edited further and turned into another map.
core::CellMap TestCity::map() const { return core::CellMap(blocks_w, blocks_h, cells, kinds); }

}  // namespace vyr::test
