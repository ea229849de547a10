// Building every block of a default-size and of the largest map through the
// dispatcher, with a full business table and a usable location table.
#include <benchmark/benchmark.h>

#include "tests/citygen/citygen_fixture.h"

namespace {

using namespace vyr;

void build_all_blocks(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  core::CityParams params;
  params.width = w;
  params.height = h;
  params.seed = 12345;
  data::EconomicModel economy;
  for (int g = 0; g < 8; ++g) {
    // The value ranges of neighbouring groups overlap: group 3 covers 60 to 150, group 4 covers 80
    // to 170.
    auto more = test::types_of(24, {.group = g, .lv_min = 20 * g, .lv_max = 20 * g + 90, .cc = 64 * 40});
    economy.business_types.insert(economy.business_types.end(), more.begin(), more.end());
  }
  const core::LocationTable table = test::usable_locations();
  // The modulus in the loop below must equal the number of entries here, 19.
  const int kinds[] = {0, 4, 6, 8, 10, 11, 15, 16, 20, 34, 35, 38, 39, 42, 46, 49, 56, 57, 68};
  std::size_t layers = 0;
  for (auto _ : state) {
    // Constructed inside the timed loop, so setup is measured too and every iteration starts from
    // the same seed and blank map.
    core::CityBuilder b(params, economy, &table, nullptr);
    b.start_layout();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Spreads land values over 40 to 179, so that the builds do not all see one value.
        b.block_at(x, y).land_value = static_cast<std::uint8_t>(40 + (x * 7 + y * 13) % 140);
        b.build_block(x, y, kinds[(x * 5 + y * 3) % 19]);
      }
    layers += b.cells[b.cells.size() / 2].layers.size();
    benchmark::DoNotOptimize(b.cells.data());
  }
  benchmark::DoNotOptimize(layers);
  // An item is one block, so the reported rate is blocks per second.
  state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK(build_all_blocks)->Args({40, 32})->Args({128, 128})->Unit(benchmark::kMillisecond);

}  // namespace
