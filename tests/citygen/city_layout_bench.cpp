// Whole city layouts, every pass from the river to the civic cells, at the
// default size and at the largest, with a full business table and a usable
// location table.
#include <benchmark/benchmark.h>

#include "tests/citygen/citygen_fixture.h"

namespace {

using namespace vyr;

void whole_layout(benchmark::State& state) {
  core::CityParams params;
  params.width = static_cast<int>(state.range(0));
  params.height = static_cast<int>(state.range(1));
  const data::EconomicModel economy = test::full_economy();
  const core::LocationTable table = test::usable_locations();
  std::uint32_t seed = 1;
  std::size_t vertices = 0;
  for (auto _ : state) {
    params.seed = 1 + seed++ % 16;  // the same sixteen cities over and over
    core::CityBuilder b(params, economy, &table, nullptr);
    if (!b.generate()) state.SkipWithError("layout failed");
    vertices += b.city.road_vertices.size();
    benchmark::DoNotOptimize(b.cells.data());
  }
  benchmark::DoNotOptimize(vertices);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(whole_layout)->Args({40, 32})->Args({128, 128})->Unit(benchmark::kMillisecond);

}  // namespace
