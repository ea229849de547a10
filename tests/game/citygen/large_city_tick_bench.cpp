// The ordered tick on generated cities of the default size and of the
// largest, 128 x 128 blocks: the generator's own population, every gang
// member on orders as in the default city's ordered benchmark (a third
// walking across the city, a third on patrol, a third standing). The cost
// should follow the persons, not the map's cells.
#include <benchmark/benchmark.h>

#include <memory>

#include "citygen/install_city.h"
#include "core/orders/order_system.h"
#include "tests/game/citygen/install_tables.h"
#include "tests/support/world/ordered_city.h"

namespace {

using namespace vyr;

// The timed tick, kept out of line so that a profiler can count the timed
// ticks alone, apart from the set-up and the first route plans.
[[gnu::noinline]] void timed_tick(test::OrderedCity& city) { city.tick(); }

void BM_GeneratedCityTickWithOrders(benchmark::State& state) {
  test::InstallTables tables;
  core::CityParams params;
  params.seed = 1;
  params.width = static_cast<int>(state.range(0));
  params.height = static_cast<int>(state.range(1));
  const char* why = nullptr;
  std::unique_ptr<core::World> world = tables.generated_world(params, why);
  if (world == nullptr) {
    state.SkipWithError(why);
    return;
  }
  test::OrderedCity city(std::move(world));
  for (int t = 0; t < 200; ++t) city.tick();  // past the first route plans
  for (auto _ : state) timed_tick(city);
  const core::World& w = *city.world;
  std::size_t persons = 0;
  for (const core::Entity& e : w.entities.entities) persons += e.category == core::kCategoryPerson ? 1 : 0;
  state.counters["persons"] = static_cast<double>(persons);
  state.counters["entities"] = static_cast<double>(w.entities.size());
  state.counters["on_orders"] = static_cast<double>(city.members.size());
  state.counters["cells"] = static_cast<double>(w.city_map() != nullptr ? w.city_map()->cells.size() : 0);
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeneratedCityTickWithOrders)->Args({40, 32})->Args({128, 128})->Unit(benchmark::kMicrosecond);
// One fixed run of each size, so that an instruction-counting profiler sees
// the same ticks from one build to the next.
BENCHMARK(BM_GeneratedCityTickWithOrders)
    ->Name("BM_GeneratedCityTickWithOrdersFixedRun")
    ->Args({40, 32})
    ->Args({128, 128})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
