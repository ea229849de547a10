// The look on the tick's hot path: whole ticks of the default city with
// 400 gang members on orders and the police deployed, the share of the
// three look steps (the intruder watch, the look and the police look) and
// the ticks per second without them; and one rebuild of the person-by-cell
// index.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/support/world/ordered_city.h"

namespace {

using namespace vyr;

test::OrderedCity warmed_city() {
  test::OrderedCity city;
  city.world->deploy_police();
  for (int t = 0; t < 200; ++t) city.tick();  // past the first route plans
  city.world->tick_profile = {};
  city.world->look_counters = {};
  return city;
}

void BM_TickWithLook(benchmark::State& state) {
  test::OrderedCity city = warmed_city();
  for (auto _ : state) city.tick();
  const double ticks = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["look_us"] = city.world->tick_profile.look * 1e6 / ticks;
  state.counters["spots"] = static_cast<double>(city.world->look_counters.spots);
  state.counters["cells_per_tick"] = static_cast<double>(city.world->look_counters.cells_scanned) / ticks;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickWithLook)->Unit(benchmark::kMicrosecond);

// The same ticks, each timed less the time its look steps took.
void BM_TickWithoutLook(benchmark::State& state) {
  test::OrderedCity city = warmed_city();
  for (auto _ : state) {
    const double look_before = city.world->tick_profile.look;
    const auto start = std::chrono::steady_clock::now();
    city.tick();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count() - (city.world->tick_profile.look - look_before));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickWithoutLook)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_IndexPersonsByCell(benchmark::State& state) {
  test::OrderedCity city = warmed_city();
  for (auto _ : state) city.world->index_persons_by_cell();
  state.counters["persons"] = static_cast<double>(city.world->entities.size());
}
BENCHMARK(BM_IndexPersonsByCell)->Unit(benchmark::kMicrosecond);

}  // namespace
