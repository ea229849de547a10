// The whole simulation tick on the default city while gang members fight:
// 20 bouts (40 fighters paired across two gangs) and 10 shooters hunting
// members of another gang. Fights that end are replaced, so the load stays.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "tests/support/world/bench_cities.h"

namespace {

using namespace vyr;
using test::FightingCity;

void BM_SimTickWithBoutsAndShooters(benchmark::State& state) {
  FightingCity f;
  for (int t = 0; t < 50; ++t) {
    f.top_up();
    f.city.world->run_sim_tick(1);
  }
  f.city.world->tick_profile = {};
  std::size_t records = 0;
  const std::uint32_t kills_before = f.city.world->week_stats.kills;
  for (auto _ : state) {
    f.top_up();
    f.city.world->run_sim_tick(1);
    records += f.city.world->orders.bouts.records.size();
  }
  const core::TickProfile& p = f.city.world->tick_profile;
  const double ticks = p.ticks > 0 ? static_cast<double>(p.ticks) : 1.0;
  state.counters["orders_us"] = p.ord * 1e6 / ticks;  // the order pass, bouts included
  state.counters["kills"] = static_cast<double>(f.city.world->week_stats.kills - kills_before);
  state.counters["persons"] = static_cast<double>(f.city.world->entities.size());
  state.counters["bout_records"] = static_cast<double>(records) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithBoutsAndShooters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimTickWithBoutsAndShooters)
    ->Name("BM_SimTickWithBoutsAndShootersFixedRun")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
