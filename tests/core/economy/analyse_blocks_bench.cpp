// One weekly development pass over a default-size city (40 x 32 blocks) and
// over the largest (128 x 128): every block's lots aged and offered rows,
// its sites checked and its level kept. The map develops over the first
// passes and then settles, as a running game's does.
#include <benchmark/benchmark.h>

#include "core/economy/premises_builder.h"
#include "core/world/rng.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace {

using vyr::core::CellMap;
using vyr::core::EconomyModel;
using vyr::core::PremisesBuilder;

struct City {
  CellMap map;
  EconomyModel model = vyr::test::small_economy();
  vyr::core::DefaultRng rng{5};

  City(std::uint32_t w, std::uint32_t h) {
    std::vector<std::int32_t> kinds(static_cast<std::size_t>(w) * h);
    const std::int32_t cycle[] = {15, 16, 17, 18, 11, 30, 10, 2};
    for (std::size_t b = 0; b < kinds.size(); ++b) kinds[b] = cycle[b % 8];
    map = vyr::test::blank_map(w, h, kinds);
    for (vyr::core::Cell& c : map.cells) {
      const std::uint32_t x = c.x % 5, y = c.y % 5;
      c.level = static_cast<std::uint8_t>((c.x * 7 + c.y * 3) % 256);
      if (x >= 1 && x <= 3 && y >= 1 && y <= 3) {
        c.kind = 1;
        c.site_class = 2;
      }
    }
    for (std::size_t r = 0; r < model.site_rows.size(); ++r) {
      model.site_rows[r].demand = 4000;
      model.site_rows[r].lowest_level = static_cast<std::int32_t>(r * 8);
      model.site_rows[r].highest_level = static_cast<std::int32_t>(r * 8 + 160);
    }
    std::fill(map.block_site_count.begin(), map.block_site_count.end(), 3);
  }
};

void run(benchmark::State& state, std::uint32_t w, std::uint32_t h) {
  City city(w, h);
  PremisesBuilder builder(city.map, city.model, city.rng, nullptr);
  std::int64_t placed = 0;
  for (auto _ : state) {
    const PremisesBuilder::BlockReport r = builder.analyse_blocks(nullptr);
    placed += r.placed;
    benchmark::DoNotOptimize(r);
  }
  state.counters["placed"] = static_cast<double>(placed);
}

void BM_AnalyseBlocks40x32(benchmark::State& state) { run(state, 40, 32); }
void BM_AnalyseBlocks128x128(benchmark::State& state) { run(state, 128, 128); }

BENCHMARK(BM_AnalyseBlocks40x32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseBlocks128x128)->Unit(benchmark::kMillisecond);

}  // namespace
