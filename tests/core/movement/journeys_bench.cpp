// The driving, rail and pedestrian ticks of the default city (40 x 32
// blocks, about 2400 persons, 160 gang cars) with 150 journeys under way:
// each system's tick alone, the rest of the world stepped between them
// outside the timing, and the three together as the World runs them.
#include <benchmark/benchmark.h>

#include "tests/support/world/default_city.h"

namespace {

using vyr::test::DefaultCity;

constexpr int kJourneys = 150;

DefaultCity& city() {
  static DefaultCity c = [] {
    DefaultCity d = vyr::test::make_default_city();
    d.start_journeys(kJourneys, 1);
    return d;
  }();
  return c;
}

// Keeps 150 journeys running, steps the traffic and the walkers.
void step_world(DefaultCity& c, std::uint32_t t) {
  vyr::core::World& w = *c.world;
  const int running = static_cast<int>(w.driving.journeys.size());
  if (running < kJourneys) c.start_journeys(kJourneys - running, t);
  w.traffic.tick(w.entities, w.rng.get(), 1);
  w.movement.tick(w.entities, w.rng.get(), 1);
}

template <class Tick>
void run(benchmark::State& state, Tick&& tick) {
  DefaultCity& c = city();
  std::uint32_t t = 0;
  std::int64_t journeys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    step_world(c, ++t);
    journeys += static_cast<std::int64_t>(c.world->driving.journeys.size());
    state.ResumeTiming();
    tick(*c.world, t);
  }
  state.counters["journeys"] = benchmark::Counter(static_cast<double>(journeys), benchmark::Counter::kAvgIterations);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrivingTick(benchmark::State& state) {
  run(state, [](vyr::core::World& w, std::uint32_t) {
    w.driving.tick(w.entities, w.movement, 1, &w.vehicle_aux, w.rng.get());
  });
}
BENCHMARK(BM_DrivingTick)->Unit(benchmark::kMicrosecond);

void BM_RailTick(benchmark::State& state) {
  run(state, [](vyr::core::World& w, std::uint32_t) { w.rail.tick(w.entities, *w.city_map(), 1); });
}
BENCHMARK(BM_RailTick)->Unit(benchmark::kMicrosecond);

// The pedestrians run on every second tick.
void BM_PedestrianTick(benchmark::State& state) {
  run(state, [](vyr::core::World& w, std::uint32_t) {
    w.pavement.tick_walkers(w.entities, w.movement, &w.orders, w.rng.get(), 2);
  });
}
BENCHMARK(BM_PedestrianTick)->Unit(benchmark::kMicrosecond);

void BM_DrivingRailPedestrianTicks(benchmark::State& state) {
  run(state, [](vyr::core::World& w, std::uint32_t t) {
    w.driving.tick(w.entities, w.movement, 1, &w.vehicle_aux, w.rng.get());
    w.rail.tick(w.entities, *w.city_map(), 1);
    if (t % 2 == 0) w.pavement.tick_walkers(w.entities, w.movement, &w.orders, w.rng.get(), 2);
  });
}
BENCHMARK(BM_DrivingRailPedestrianTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
