// The justice week on the default city with its courts staffed and 500
// crimes filed: the weekly run with the tax suspicion, and one filing.
#include <benchmark/benchmark.h>

#include "core/world/world.h"
#include "tests/core/law/justice_city.h"

namespace {

void BM_JusticeRollover(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    vyr::test::JusticeCity jc(500);
    vyr::core::World& w = *jc.city.world;
    state.ResumeTiming();
    w.run_weekly_justice();
    w.justice.weekly_tax_suspicion(w.gangs, w.economy_week.gang_lanes, w.entities, w.setup.opponents());
    benchmark::DoNotOptimize(w.justice.cases.size());
  }
  state.SetLabel("ms per rollover");
}
BENCHMARK(BM_JusticeRollover)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileCrime(benchmark::State& state) {
  vyr::test::JusticeCity jc(0);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(jc.file(k++));
    if (jc.city.world->justice.cases.size() >= 4096) {
      state.PauseTiming();
      jc.city.world->justice.cases.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FileCrime)->Unit(benchmark::kMicrosecond);

}  // namespace
