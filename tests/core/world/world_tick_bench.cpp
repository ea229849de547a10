// Cost of one simulation tick on a city of the default size, with the
// systems as they stand, so the per-tick cost can be watched as they grow.

#include <benchmark/benchmark.h>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace {

using vyr::core::World;

void populate(World& world) {
  vyr::test::install_map(world, vyr::test::blank_map(40, 32));
  world.gangs.resize(4);
  world.vehicle_aux.rows = {{{10, 10, 10, 10}, {20, 20, 20, 20}}};
  for (std::uint32_t i = 0; i < 2000; ++i) {
    const auto gang = static_cast<std::int32_t>(i % 5) - 1;
    world.entities.append(vyr::test::person(gang, gang < 0 ? 12 : 29, static_cast<std::uint16_t>(i % 200),
                                            static_cast<std::uint16_t>(i / 200)));
    if (gang < 0 && world.hood_pool.size() < 200) world.hood_pool.push_back(i + 1);
  }
  for (std::uint32_t i = 0; i < 400; ++i) {
    vyr::core::Entity car = vyr::test::vehicle(static_cast<std::uint8_t>(12 + i % 3));
    car.x = static_cast<std::uint16_t>(i % 200);
    car.y = static_cast<std::uint16_t>(100 + i / 200);
    world.entities.append(car);
  }
  world.orders.rebind(world.entities, false);
  world.reanchor_systems();
}

void BM_RunSimTick(benchmark::State& state) {
  World world;
  populate(world);
  for (auto _ : state) {
    world.run_sim_tick(1);
    benchmark::ClobberMemory();
  }
  state.counters["entities"] = static_cast<double>(world.entities.size());
}
BENCHMARK(BM_RunSimTick);

void BM_PumpFrameAtSpeed3(benchmark::State& state) {
  World world;
  populate(world);
  world.clock.set_speed(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.pump(0.25, nullptr));  // eight steps of eight ticks
  }
}
BENCHMARK(BM_PumpFrameAtSpeed3);

}  // namespace
