// The rollover's economy phases on a generated default city (40 x 32) and
// on the largest (128 x 128): the economy phase with its block analysis, the
// payroll, the works and takings, the warehouses, the shutdowns, the goods
// depot and the holdings by type. Generation and install are outside the
// timing.
#include <benchmark/benchmark.h>

#include <optional>

#include "citygen/install_city.h"
#include "core/economy/weekly_economy.h"
#include "tests/game/citygen/install_tables.h"

namespace {

using namespace vyr;

void economy_phases(benchmark::State& state, int w, int h) {
  test::InstallTables tables;
  tables.load();
  core::CityParams params;
  params.seed = 1;
  params.width = w;
  params.height = h;
  std::optional<core::GeneratedCity> city;
  tables.generate(city, params);
  if (!city) {
    state.SkipWithError("generation failed");
    return;
  }
  core::World world;
  tables.lend_tables(world);
  if (!core::install_generated_city(world, *city, core::GameSetup{}, std::nullopt)) {
    state.SkipWithError("install failed");
    return;
  }
  core::CellMap& map = *world.city_map();
  std::int64_t traded = 0;
  for (auto _ : state) {
    world.run_weekly_economy();
    core::remit_payroll(world.gangs, world.entities, &map, &world.city_hall, &world.economy_week.gang_cash_flow,
                        &world.economy_week.gang_lanes, world.setup.opponents(), 4);
    core::collect_weekly_takings(map, world.gangs, &world.economy_week.gang_cash_flow);
    core::settle_warehouses(map, world.gangs, world.entities, world.value_tables.get(),
                            &world.economy_week.gang_cash_flow);
    world.execute_shutdowns();
    core::run_goods_depot(world.gangs, &map, world.economic_model.get(), &world.economy_week.gang_cash_flow);
    world.count_premises_by_type();
    traded += world.economy_week.legal_count;
  }
  state.counters["businesses"] = benchmark::Counter(static_cast<double>(traded), benchmark::Counter::kAvgIterations);
}

void BM_EconomyPhases40x32(benchmark::State& state) { economy_phases(state, 40, 32); }
void BM_EconomyPhases128x128(benchmark::State& state) { economy_phases(state, 128, 128); }

}  // namespace

BENCHMARK(BM_EconomyPhases40x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EconomyPhases128x128)->Unit(benchmark::kMillisecond);
