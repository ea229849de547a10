// The whole simulation tick on the default city with 100 gang members on
// site orders: a quarter exploring the blocks around them, a quarter
// collecting protection, a quarter recruiting at the sites of their block
// and a quarter guarding where they stand. An order that ends is given
// again, so the load stays the same.
#include <benchmark/benchmark.h>

#include "tests/support/world/bench_cities.h"

namespace {

using namespace vyr;
using test::SiteOrderCity;

void BM_SimTickWithSiteOrders(benchmark::State& state) {
  SiteOrderCity city;
  for (int t = 0; t < 200; ++t) city.tick();
  const std::uint64_t given_before = city.given;
  for (auto _ : state) city.tick();
  state.counters["members"] = static_cast<double>(city.members.size());
  state.counters["orders_given"] = static_cast<double>(city.given - given_before);
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithSiteOrders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimTickWithSiteOrders)->Name("BM_SimTickWithSiteOrdersFixedRun")->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
