#pragma once
// A small street map with a movement and a pavement system bound to it.
#include <cstdint>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/rng.h"
#include "tests/support/world/test_city.h"

namespace vyr::test {

struct WalkerWorld {
  explicit WalkerWorld(TestCity c) : city(std::move(c)) {}

  // Builds the map from the city and binds both systems to it.
  void bind() {
    map = city.map();
    movement.map = &map;
    movement.pavement = &pavement;
    pavement.map = &map;
    movement.bind_entities(store);
    pavement.bind(store, map, movement);
  }

  std::size_t add_person(std::uint16_t x, std::uint16_t y, std::int32_t gang = -1, std::uint8_t subtype = 12) {
    core::Entity e;
    e.category = core::kCategoryPerson;
    e.subtype = subtype;
    e.gang = gang;
    e.alive = 1;
    e.x = x;
    e.y = y;
    e.sub_x = 48;
    e.sub_y = 48;
    e.tag = static_cast<std::uint32_t>(store.entities.size() * 7 + 3);
    store.append(e);
    return store.entities.size() - 1;
  }

  core::Entity& at(std::size_t i) { return store.entities[i]; }

  // Ticks until the walk of i finishes or the bound runs out; the ticks used.
  int walk_until_done(std::size_t i, int bound = 5000) {
    for (int t = 0; t < bound; ++t) {
      if (movement.walk_finished(i)) return t;
      movement.tick(store, &rng, 1);
    }
    return bound;
  }

  TestCity city;
  core::CellMap map;
  core::EntityStore store;
  core::MovementSystem movement;
  core::PavementSystem pavement;
  core::DefaultRng rng{99};
};

}  // namespace vyr::test
