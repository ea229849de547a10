#pragma once
// A small street of two by two blocks with the few parts of the world a fire
// reaches, for the fire tests.
#include <cstdint>
#include <vector>

#include "core/economy/economy_model.h"
#include "core/law/justice_system.h"
#include "core/orders/fire_list.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/rng.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test {

struct FireScene {
  core::CellMap map = blank_map(2, 2);
  core::EntityStore store;
  core::JusticeSystem justice;
  std::vector<core::GangRecord> gangs = {gang_at(0, 0), gang_at(9, 9)};
  core::WeekStats stats;
  std::vector<core::FireRequest> requests;
  std::vector<std::uint32_t> dead;
  core::FireList fire;
  core::DefaultRng rng{7};

  core::ImpactEnv env(bool parity = true) {
    core::ImpactEnv e;
    e.map = &map;
    e.entities = &store;
    e.justice = &justice;
    e.gangs = &gangs;
    e.counters = &stats;
    e.requests = &requests;
    e.dead = &dead;
    e.parity = parity;
    return e;
  }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map.cell_at(x, y); }
  // A building cell of three tile layers.
  core::Cell& building(std::uint32_t x, std::uint32_t y, std::uint8_t kind) {
    core::Cell& c = cell(x, y);
    c.kind = kind;
    c.layers = {10, 11, 12};
    c.layer_levels = {0, 2, 4};
    return c;
  }
  // Makes `part` a part of the building whose master cell is `master`.
  static void link(core::Cell& part, const core::Cell& master) {
    part.kind = master.kind;
    part.anchor_x = master.x;
    part.anchor_y = master.y;
  }
  std::size_t add(core::Entity e) {
    store.entities.push_back(e);
    return store.entities.size() - 1;
  }
  std::size_t add_person(std::int32_t gang, std::uint8_t subtype, std::uint16_t x, std::uint16_t y) {
    core::Entity e = person(gang, subtype, x, y);
    e.sub_x = 48;
    e.sub_y = 48;
    return add(e);
  }
  core::Entity& at(std::size_t i) { return store.entities[i]; }
  void run(int ticks) {
    for (int t = 0; t < ticks; ++t) {
      core::ImpactEnv e = env(t % 2 == 1);
      fire.tick(e, &rng, 1);
    }
  }
};

}  // namespace vyr::test
