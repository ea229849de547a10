// The computer gangs' weekly phase on the default city with three computer
// gangs of 60 men: the cost of one rollover's planning.
#include <benchmark/benchmark.h>

#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

void BM_RunAiWeek(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city(60);
  core::World& w = *city.world;
  for (auto _ : state) {
    w.run_ai_week();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RunAiWeek)->Unit(benchmark::kMillisecond);

}  // namespace
