#pragma once
// A world for the order tests: a grid city (pavement along every block's
// first row and column, buildings inside), gangs, and persons whose slots,
// walkers and environment are bound the way the World binds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::test {

// Ten by ten street cells, all walkable.
inline TestCity open_city() {
  TestCity c(2, 2);
  c.streets(0, 0, 9, 9);
  return c;
}

// The sim log a fresh child process writes when it runs the named body;
// a failed child fails the test and reads as its standard error.
inline std::string child_sim_log(const char* name) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "sim.log";
  const ProcessResult r = run_fresh(name, dir.path(), {{"VYR_SIM_LOG_FILE", file.string()}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  if (r.exit_code != 0) return r.err;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct OrderWorld {
  explicit OrderWorld(TestCity city = TestCity::grid(4, 4), std::size_t gang_count = 2) {
    install_map(world, city.map());
    world.gangs.resize(gang_count);
    for (core::GangRecord& g : world.gangs) g.active = 1;
    world.plan_lists.resize(gang_count);
  }

  std::size_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x, std::uint16_t y) {
    core::Entity e = person(gang, subtype, x, y);
    e.sub_x = 48;
    e.sub_y = 48;
    e.tag = static_cast<std::uint32_t>(1000 + world.entities.size());
    world.entities.append(e);
    return world.entities.size() - 1;
  }

  // Binds the systems and makes the slots; call after adding persons.
  void bind() {
    world.reanchor_systems();
    world.movement.bind_entities(world.entities);
    world.pavement.bind(world.entities, *world.map, world.movement);
    world.orders.rebind(world.entities, false);
  }

  core::OrderSystem& orders() { return world.orders; }
  core::OrderSlot& slot(std::size_t i) { return *world.orders.slot_of(i); }
  core::Entity& at(std::size_t i) { return world.entities.entities[i]; }

  // One active update (orders advance) or an inactive one.
  void update(bool active = true) {
    world.orders.active_tick = active ? 1 : 0;
    world.orders.update(world.movement, world.entities, world.rng.get(), 1);
  }
  // Active updates with walking between them, until the slot's order ends
  // or the bound runs out.
  void run(std::size_t i, int bound = 4000) {
    const std::int32_t serial = slot(i).serial;
    for (int t = 0; t < bound && slot(i).serial == serial; ++t) {
      update();
      world.movement.tick(world.entities, world.rng.get(), 1);
    }
  }

  std::vector<std::int32_t> notice_kinds() const {
    std::vector<std::int32_t> out;
    for (const core::TelegramEvent& n : world.inbox.notices) out.push_back(n.kind);
    return out;
  }

  static core::Order order(std::uint8_t kind, std::uint16_t x = 0xFFFF, std::uint16_t y = 0xFFFF) {
    core::Order o;
    o.kind = kind;
    o.target_x = x;
    o.target_y = y;
    return o;
  }

  core::World world;
};

}  // namespace vyr::test
