#pragma once
// Synthetic road maps for the traffic tests: a grid of two-lane one-way
// streets between blocks of buildings, and the traffic bound to it.
#include <cstdint>

#include "core/movement/traffic_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"
#include "tests/support/world/test_city.h"

namespace vyr::test {

// Every block's first and last column and row are road: southbound lanes
// (shape 0) on the last column, northbound (1) on the first, westbound (2)
// on the last row, eastbound (3) on the first, and all-way junctions (54)
// where they cross. The 3 x 3 cells inside are buildings (kind 3, a door on
// every side, land value 100). Road cells are open to cars and walkers;
// every block counts for the traffic's car target.
TestCity road_grid(std::uint32_t blocks_w, std::uint32_t blocks_h);

// A road map, an entity store and the traffic on them.
struct RoadWorld {
  explicit RoadWorld(TestCity c) : city(std::move(c)) {}

  // Builds the map from the city and rebuilds the traffic from the store.
  void build();

  // An ambient car (class 253, no gang) standing at a sub-position.
  std::size_t add_car(std::uint16_t x, std::uint16_t y, std::uint8_t sub_x = 48, std::uint8_t sub_y = 48,
                      std::uint8_t subtype = 12);
  std::size_t add_person(std::uint16_t x, std::uint16_t y, std::uint8_t sub_x = 48, std::uint8_t sub_y = 48);

  core::Entity& at(std::size_t i) { return store.entities[i]; }
  // The Car record of an entity; null when the traffic has none.
  core::TrafficSystem::Car* car_of(std::size_t entity);

  void tick(std::int32_t mult = 1) { traffic.tick(store, &rng, mult); }

  TestCity city;
  core::CellMap map;
  core::EntityStore store;
  core::TrafficSystem traffic;
  core::DefaultRng rng{17};
};

}  // namespace vyr::test
