/*
 * Makes bare maps, persons, vehicles and gangs as plain values. Fields that a helper does not set
 * keep their type's defaults, and nothing enters a world until install_map or the caller puts it
 * there.
 */
#pragma once
// Small synthetic worlds for the stepping tests and benchmarks.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/world.h"

namespace vyr::test {

// A map of w x h blocks of plain street cells, stored block by block.
inline core::CellMap blank_map(std::uint32_t w, std::uint32_t h, std::vector<std::int32_t> kinds = {}) {
  std::vector<core::Cell> cells;
  cells.reserve(static_cast<std::size_t>(w) * h * core::kCellsPerBlock);
  // The nesting sets the storage order: blocks row by row, and inside a block its cells row by
  // row. In a map two blocks wide, cell (7, 3) lies at 25 + 3 * 5 + 2 = 42.
  for (std::uint32_t by = 0; by < h; ++by) {
    for (std::uint32_t bx = 0; bx < w; ++bx) {
      for (std::uint32_t cy = 0; cy < 5; ++cy) {
        for (std::uint32_t cx = 0; cx < 5; ++cx) {
          core::Cell c;
          c.x = static_cast<std::uint16_t>(bx * 5 + cx);
          c.y = static_cast<std::uint16_t>(by * 5 + cy);
          cells.push_back(c);
        }
      }
    }
  }
  return core::CellMap(w, h, std::move(cells), std::move(kinds));
}

// Sets the map and its flag together. It does not call reanchor_systems, as make_default_city does
// after placing its map.
inline void install_map(core::World& world, core::CellMap map) {
  world.map = std::move(map);
  world.has_map = 1;
}

// The defaults give a person of subtype 12 without a gang at (0, 0); tag and sub-position stay
// unset here.
inline core::Entity person(std::int32_t gang = -1, std::uint8_t subtype = 12, std::uint16_t x = 0,
                           std::uint16_t y = 0) {
  core::Entity e;
  e.category = core::kCategoryPerson;
  e.subtype = subtype;
  e.gang = gang;
  e.x = x;
  e.y = y;
  return e;
}

// An active gang with its headquarters at (x, y).
inline core::GangRecord gang_at(std::int32_t x, std::int32_t y, std::uint8_t human = 0) {
  core::GangRecord g;
  g.hq_x = x;
  g.hq_y = y;
  g.human = human;
  g.active = 1;
  return g;
}

inline core::Entity vehicle(std::uint8_t subtype, std::uint16_t motion = 0) {
  core::Entity e;
  e.category = core::kCategoryVehicle;
  e.subtype = subtype;
  e.motion = motion;
  return e;
}

// Starts from a gangless person of subtype 16, then sets alive and body_state together.
inline core::Entity dead_body(std::uint16_t x, std::uint16_t y) {
  core::Entity e = person(-1, 16, x, y);
  e.alive = 0;
  e.body_state = 13;
  return e;
}

}  // namespace vyr::test
