// The intruder watch's tick on the default city while its gang members
// walk, and the weekly knownness step over it.
#include <benchmark/benchmark.h>

#include "core/world/world.h"
#include "tests/support/world/default_city.h"

namespace {

void BM_IntruderWatchTick(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  vyr::core::World& w = *city.world;
  for (int t = 0; t < 200; ++t) w.run_sim_tick(1);  // the men are under way
  for (auto _ : state) {
    state.PauseTiming();
    w.run_sim_tick(1);
    state.ResumeTiming();
    w.intruder_watch_tick();
    benchmark::ClobberMemory();
  }
  state.counters["entities"] = static_cast<double>(w.entities.size());
}
BENCHMARK(BM_IntruderWatchTick)->Unit(benchmark::kMicrosecond);

void BM_WeeklyKnownness(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  vyr::core::World& w = *city.world;
  for (auto _ : state) {
    w.run_weekly_knownness();
    benchmark::ClobberMemory();
  }
  state.SetLabel("ms per step");
}
BENCHMARK(BM_WeeklyKnownness)->Unit(benchmark::kMillisecond);

}  // namespace
