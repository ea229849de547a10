// The traffic of a default-size city (40 x 32 blocks): the cars populate
// places (150), about 2000 persons in the person index, the tick with the
// claim rebuild the walkers start their own tick with, and trip planning
// on its own.
#include <benchmark/benchmark.h>

#include "tests/support/world/road_city.h"

namespace {

using vyr::test::RoadWorld;

constexpr std::uint32_t kPersons = 2000;

struct City {
  City() : w(vyr::test::road_grid(40, 32)) {
    w.map = w.city.map();
    w.traffic.populate(w.store, w.map, w.rng);
    // Persons in the buildings and on the kerbs of the street cells.
    for (std::uint32_t i = 0; i < kPersons; ++i) {
      const auto x = static_cast<std::uint16_t>((i * 37) % 200), y = static_cast<std::uint16_t>((i * 53) % 160);
      const bool street = x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4;
      w.add_person(x, y, street ? 4 : 48, street ? 4 : 48);
    }
    w.traffic.rebuild(w.store, w.map);
  }

  void tick() {
    w.traffic.tick(w.store, &w.rng, 1);
    w.traffic.rebuild_claims(w.store);
  }

  RoadWorld w;
};

void BM_TrafficTick(benchmark::State& state) {
  City city;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first plans
  const std::int32_t plans = city.w.traffic.plans_made;
  for (auto _ : state) city.tick();
  state.counters["cars"] = static_cast<double>(city.w.traffic.cars.size());
  state.counters["indexed"] = static_cast<double>(city.w.traffic.indexed_person_count());
  state.counters["plans_per_s"] =
      benchmark::Counter(static_cast<double>(city.w.traffic.plans_made - plans), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrafficTick)->Unit(benchmark::kMicrosecond);

void BM_PlanTrip(benchmark::State& state) {
  City city;
  std::size_t k = 0;
  for (auto _ : state) {
    vyr::core::TrafficSystem::Car& car = city.w.traffic.cars[k++ % city.w.traffic.cars.size()];
    car.route.clear();
    benchmark::DoNotOptimize(city.w.traffic.plan_trip(car, car.x, car.y, car.dir_dx, car.dir_dy, city.w.rng));
  }
  state.counters["plans"] = static_cast<double>(city.w.traffic.plans_made);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
