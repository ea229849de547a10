/*
 * Makes the street grid and holds the small world that traffic runs in. Cars and persons go into
 * the store first, then build turns the city into a map and rebuilds the traffic from both; car_of
 * finds the traffic's record of a stored entity.
 */
#include "tests/support/world/road_city.h"

namespace vyr::test {

TestCity road_grid(std::uint32_t w, std::uint32_t h) {
  TestCity city(w, h);
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(h * 5); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(w * 5); ++x) {
      const std::int32_t i = x % 5, j = y % 5;
      const bool column = i == 0 || i == 4, row = j == 0 || j == 4;
      // Corners come first because they satisfy both tests. Cell (9, 3) has i = 4 and j = 3, so it
      // is a column cell with shape 0.
      if (column && row) {
        city.street(x, y, 54, 3);
      } else if (column) {
        city.street(x, y, i == 4 ? 0 : 1, 3);
      } else if (row) {
        city.street(x, y, j == 4 ? 2 : 3, 3);
      } else {
        city.building(x, y, 3, 0, 1);
        city.cell(x, y).level = 100;
      }
    }
  }
  for (std::uint32_t by = 0; by < h; ++by) {
    for (std::uint32_t bx = 0; bx < w; ++bx) city.block_kind(static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by), 1);
  }
  return city;
}

void RoadWorld::build() {
  // The map must be made before the traffic that reads it. Later edits of the city reach it only
  // through another build.
  map = city.map();
  traffic.rebuild(store, map);
}

std::size_t RoadWorld::add_car(std::uint16_t x, std::uint16_t y, std::uint8_t sub_x, std::uint8_t sub_y,
                               std::uint8_t subtype) {
  core::Entity e;
  e.category = core::kCategoryVehicle;
  e.subtype = subtype;
  e.entity_class = 253;
  e.gang = -1;
  e.x = x;
  e.y = y;
  e.sub_x = sub_x;
  e.sub_y = sub_y;
  // Taken before the append, so the tag's low part equals the new entity's index; persons in the
  // store count too.
  e.tag = 0xC0000000u + static_cast<std::uint32_t>(store.entities.size());
  store.append(e);
  return store.entities.size() - 1;
}

std::size_t RoadWorld::add_person(std::uint16_t x, std::uint16_t y, std::uint8_t sub_x, std::uint8_t sub_y) {
  core::Entity e;
  e.category = core::kCategoryPerson;
  e.subtype = 12;
  e.alive = 1;
  e.x = x;
  e.y = y;
  e.sub_x = sub_x;
  e.sub_y = sub_y;
  store.append(e);
  return store.entities.size() - 1;
}

// Searches by store index, not by id or tag, and returns a pointer into traffic.cars rather than a
// copy.
core::TrafficSystem::Car* RoadWorld::car_of(std::size_t entity) {
  for (core::TrafficSystem::Car& c : traffic.cars) {
    if (c.entity == entity) return &c;
  }
  return nullptr;
}

}  // namespace vyr::test
