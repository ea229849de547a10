// The new-game build of a default 40 x 32 city from the synthetic install's
// tables: generation is outside the timing, the install into the world and
// its finishing inside.
#include <benchmark/benchmark.h>

#include <optional>

#include "citygen/install_city.h"
#include "citygen/new_world.h"
#include "data/tables/economic_model.h"
#include "game/assets/app_assets.h"
#include "tests/support/install/synth_install.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vyr;

void build_new_game_40x32(benchmark::State& state) {
  test::TempDir dir;
  test::write_synth_install(dir.path());
  game::AppAssets assets;
  assets.load(dir.path());
  const std::string data_folder = (dir.path() / "Data").string();
  const data::EconomicModel economy = data::load_economic_model(data_folder, nullptr);
  std::vector<std::string> avenues, streets;
  core::read_street_tables(data_folder, avenues, streets);
  if (!assets.location_table) {
    state.SkipWithError("no location table");
    return;
  }
  core::CityParams params;
  params.seed = 1;
  std::optional<core::GeneratedCity> generated;
  core::populate_new_world(generated, params, economy, *assets.location_table, assets.names ? &*assets.names : nullptr,
                           avenues, streets, assets.constants ? &*assets.constants : nullptr,
                           assets.char_generation ? &*assets.char_generation : nullptr,
                           assets.crime ? &*assets.crime : nullptr,
                           assets.business_suspicion ? &*assets.business_suspicion : nullptr);
  if (!generated) {
    state.SkipWithError("generation failed");
    return;
  }
  std::size_t entities = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::GeneratedCity city = *generated;
    auto world = std::make_unique<core::World>();
    if (assets.hoods) world->hood_records = &assets.hoods->rows;
    if (assets.char_generation) world->char_generation = &*assets.char_generation;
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
