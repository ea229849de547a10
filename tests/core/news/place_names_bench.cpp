// The cost of naming places and buildings on the default city: the place
// phrase inside a sentence and the building name of every cell, per call.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "tests/support/world/default_city.h"

namespace {

// Every type is first named by its index, then six are renamed at indexes 1, 11, 21, 31, 41 and
// 51, so lookups can meet both numbered and fixed names.
std::vector<vyr::data::BusinessType> bench_types() {
  std::vector<vyr::data::BusinessType> types(200);
  for (std::size_t i = 0; i < types.size(); ++i) types[i].name = "Business type " + std::to_string(i);
  const char* const special[] = {"Empty Land", "Warehouse", "Soup kitchen", "Residential", "Tenement block",
                                 "City Hall"};
  for (std::size_t k = 0; k < 6; ++k) types[10 * k + 1].name = special[k];
  return types;
}

struct NamesBench {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  std::vector<vyr::data::BusinessType> types = bench_types();
  // The world gets the address of this object's own vector, so the vector must stay in place for
  // as long as names are looked up.
  NamesBench() { city.world->business_table = &types; }
  const vyr::core::CellMap& map() const { return *city.world->city_map(); }
};

// Reports microseconds per call over `calls` calls an iteration.
void per_call(benchmark::State& state, std::size_t calls) {
  // The rate is calls * 1e-6 per second of an iteration, and inverting it leaves microseconds per
  // call: 2000 calls in a 1 ms iteration give 0.002 / 0.001 = 2, inverted 0.5.
  state.counters["us_per_call"] = benchmark::Counter(static_cast<double>(calls) * 1e-6,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_PlaceInSentenceEveryCell(benchmark::State& state) {
  NamesBench b;
  const vyr::core::World& world = *b.city.world;
  // A block is five cells on a side, so the loops count cells, and w * h is also the divisor for
  // the per-call time.
  const std::int64_t w = b.map().blocks_w * 5;
  const std::int64_t h = b.map().blocks_h * 5;
  std::size_t length = 0;
  for (auto _ : state) {
    for (std::int64_t y = 0; y < h; ++y) {
      for (std::int64_t x = 0; x < w; ++x) length += world.place_in_sentence(x, y).size();
    }
  }
  // Keeping the summed lengths alive stops the optimizer from discarding the calls being timed.
  benchmark::DoNotOptimize(length);
  per_call(state, static_cast<std::size_t>(w * h));
}
BENCHMARK(BM_PlaceInSentenceEveryCell)->Unit(benchmark::kMillisecond);

void BM_BuildingNameEveryCell(benchmark::State& state) {
  NamesBench b;
  const vyr::core::World& world = *b.city.world;
  std::size_t length = 0;
  for (auto _ : state) {
    for (const vyr::core::Cell& c : b.map().cells) length += world.building_name(c).size();
  }
  benchmark::DoNotOptimize(length);
  per_call(state, b.map().cells.size());
}
BENCHMARK(BM_BuildingNameEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace
