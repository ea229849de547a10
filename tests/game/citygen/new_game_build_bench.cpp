// The new-game build of a default 40 x 32 city from the synthetic install's
// tables: generation is outside the timing, the install into the world and
// its finishing inside.
#include <benchmark/benchmark.h>

#include <optional>

#include "citygen/install_city.h"
#include "tests/game/citygen/install_tables.h"

namespace {

using namespace vyr;

void build_new_game_40x32(benchmark::State& state) {
  test::InstallTables tables;
  core::CityParams params;
  params.seed = 1;
  std::optional<core::GeneratedCity> generated;
  if (const char* why = tables.load_and_generate(generated, params)) {
    state.SkipWithError(why);
    return;
  }
  std::size_t entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::GeneratedCity city = *generated;
    auto world = std::make_unique<core::World>();
    tables.lend_tables(*world);
    state.ResumeTiming();
    core::install_generated_city(*world, city, core::GameSetup{}, std::nullopt);
    entities += world->entities.size();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(entities);
}

BENCHMARK(build_new_game_40x32)->Unit(benchmark::kMillisecond);

}  // namespace
