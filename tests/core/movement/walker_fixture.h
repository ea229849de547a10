#pragma once
// A small street map with a movement and a pavement system bound to it.
#include <cstdint>

#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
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

// A default-size city (40 x 32 blocks) with about 2000 persons walking
// between buildings, each sent on to another building on arrival; one in ten
// idles and wanders.
struct BusyCity {
  static constexpr std::uint32_t kWalkers = 2000;

  // extras: kerbed road shapes, walls on some pavements, animation tables and
  // an (empty) traffic system, so the tick takes its slower branches too.
  explicit BusyCity(bool extras = false) : w(make_city(extras)) {
    for (std::uint32_t i = 0; i < kWalkers; ++i) {
      w.add_person(static_cast<std::uint16_t>((i * 37) % 40 * 5), static_cast<std::uint16_t>((i * 53) % 160));
    }
    w.bind();
    if (extras) {
      traffic.map = &w.map;
      w.movement.traffic = &traffic;
      w.movement.actions.cells.assign(core::kActionCells, -1);
      for (int a = 0; a < 4; ++a) w.movement.actions.cells[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(a + 1);
      w.movement.animation_sets.resize(5);
      for (std::size_t s = 1; s < 5; ++s) {
        for (std::uint8_t f = 0; f < 8; ++f) {
          w.movement.animation_sets[s].push_back(
              core::AnimationEntry{static_cast<std::uint8_t>(s == 2 ? 0 : 6 + f % 3), {2, 3, 1, 2, 4, 0, 2, 3}});
        }
      }
    }
    for (std::uint32_t i = 0; i < kWalkers; ++i) {
      if (i % 10 != 0) send(i);
    }
  }

  static TestCity make_city(bool walls) {
    TestCity c = TestCity::grid(40, 32);
    if (walls) {
      // Streets along the block rows take the kerbed road shapes 0..15.
      for (std::int32_t y = 0; y < 160; y += 5) {
        for (std::int32_t x = 0; x < 200; ++x) {
          if (x % 5 != 0) c.street(x, y, static_cast<std::uint8_t>((x / 5 + y / 5) % 16), 3);
        }
      }
      for (std::int32_t k = 0; k < 60; ++k) {
        c.wall((k * 67) % 200, (k * 29) % 160 / 5 * 5, 48, 90);
        c.wall((k * 41) % 40 * 5, (k * 83) % 160, 90, 20);
      }
    }
    return c;
  }

  // Off to the door of another building.
  void send(std::size_t i) {
    const std::uint32_t r = w.rng.next();
    core::PavementAnchor a;
    const std::int32_t bx = static_cast<std::int32_t>(r % 40), by = static_cast<std::int32_t>((r >> 8) % 32);
    if (w.pavement.nearest_anchor(bx * 5 + 1, by * 5 + 3, w.movement, w.rng, a)) {
      w.movement.walk_to(i, static_cast<std::uint16_t>(a.x), static_cast<std::uint16_t>(a.y));
    }
  }

  void tick() {
    w.movement.tick(w.store, &w.rng, 1);
    for (std::uint32_t i = 0; i < kWalkers; ++i) {
      if (i % 10 != 0 && w.movement.walk_finished(i)) {
        arrivals += w.movement.walk_arrived(i) ? 1 : 0;
        send(i);
      }
    }
  }

  WalkerWorld w;
  std::uint64_t arrivals = 0;
  core::TrafficSystem traffic;
};

}  // namespace vyr::test
