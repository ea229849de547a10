// The whole simulation tick on a default-size city with 400 gang members on
// orders: a third walking to places across the city (each sent on again when
// he arrives), a third on patrol around where they stand, a third standing.
#include <benchmark/benchmark.h>

#include "core/orders/order_system.h"
#include "tests/support/world/ordered_city.h"

namespace {

using namespace vyr;

using test::OrderedCity;

void BM_SimTickWithOrders(benchmark::State& state) {
  OrderedCity city;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first route plans
  const std::uint64_t sent_before = city.sent;
  city.world->tick_profile = {};
  std::size_t walking = 0;
  for (auto _ : state) city.tick();
  for (std::size_t i : city.walkers) walking += city.world->orders.slot_of(i)->walking;
  std::size_t on_orders = 0;
  for (std::size_t i : city.members) on_orders += city.world->orders.current_order(i) != nullptr;
  state.counters["persons"] = static_cast<double>(city.world->entities.size());
  state.counters["on_orders"] = static_cast<double>(on_orders);
  const core::TickProfile& p = city.world->tick_profile;
  const double ticks = p.ticks > 0 ? static_cast<double>(p.ticks) : 1.0;
  state.counters["orders_us"] = p.ord * 1e6 / ticks;     // the order pass and what follows it
  state.counters["walkers_us"] = p.mov * 1e6 / ticks;    // the movement tick
  state.counters["walking"] = static_cast<double>(walking);
  state.counters["walks_done"] = static_cast<double>(city.sent - sent_before);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithOrders)->Unit(benchmark::kMicrosecond);
// One fixed run, so that an instruction-counting profiler sees the same ticks
// from one build to the next.
BENCHMARK(BM_SimTickWithOrders)->Name("BM_SimTickWithOrdersFixedRun")->Iterations(2000)->Unit(benchmark::kMicrosecond);
// As many ticks as the timed benchmark runs in its half second, for counts
// of the ticks its time is taken over: the city's walks and plans grow as it
// runs, so the first two thousand ticks weigh them less.
BENCHMARK(BM_SimTickWithOrders)
    ->Name("BM_SimTickWithOrdersLongFixedRun")
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
