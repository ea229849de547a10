// The walkers of a default-size city (40 x 32 blocks): about 2000 persons
// walking between buildings, each sent on to another building on arrival,
// and the walk grid rebuild that every tick starts with.
#include <benchmark/benchmark.h>

#include "tests/core/movement/walker_fixture.h"

namespace {

using vyr::test::BusyCity;

void BM_MovementTick(benchmark::State& state) {
  BusyCity city;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first plans
  std::int64_t rebuilds = 0;
  for (auto _ : state) {
    city.tick();
    // A tick leaves the grid stale unless a search had it rebuilt.
    rebuilds += city.w.movement.grid_stale == 0 ? 1 : 0;
  }
  state.counters["walkers"] = static_cast<double>(city.w.movement.walkers.size());
  state.counters["rebuilt_ticks"] = benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MovementTick)->Unit(benchmark::kMicrosecond);

// The same city with walls, animation tables and a traffic system attached.
void BM_MovementTickWithTables(benchmark::State& state) {
  BusyCity city(true);
  for (int t = 0; t < 200; ++t) city.tick();
  for (auto _ : state) city.tick();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MovementTickWithTables)->Unit(benchmark::kMicrosecond);

void BM_WalkGridRebuild(benchmark::State& state) {
  BusyCity city;
  for (auto _ : state) city.w.movement.rebuild_walk_grid();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalkGridRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
