// Reading a generated city's map section (the default 40 x 32 blocks) and
// scanning it for the overlay: both should stay linear in the payload.
#include <benchmark/benchmark.h>

#include <optional>

#include "citygen/new_world.h"
#include "data/import/original_map.h"
#include "data/import/section2_scan.h"
#include "tests/citygen/citygen_fixture.h"
#include "synth/import/map_writer.h"

namespace {

using namespace vyr;

// The static local generates the city once, on the first call, and both benchmarks share that
// payload. If no city comes out, the payload is empty.
const test::Bytes& city_section2() {
  static const test::Bytes payload = [] {
    core::CityParams params;
    params.seed = 7;
    const data::EconomicModel economy = test::full_economy();
    const core::LocationTable table = test::usable_locations();
    std::optional<core::GeneratedCity> city;
    core::populate_new_world(city, params, economy, table, nullptr, {}, {}, nullptr, nullptr, nullptr, nullptr);
    return city ? test::write_original_map(city->map) : test::Bytes{};
  }();
  return payload;
}

void BM_ParseOriginalMap(benchmark::State& state) {
  // Fetched before the timed loop, so building the city is not counted.
  const test::Bytes& payload = city_section2();
  for (auto _ : state) {
    core::CellMap map = data::parse_original_map(payload);
    // A refused map would make the timing meaningless, so the run is marked as an error.
    if (!map.valid) state.SkipWithError("map refused");
    benchmark::DoNotOptimize(map);
  }
  // Bytes over all iterations give a throughput figure, which stays level as the payload grows if
  // the parse is linear.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_ParseOriginalMap)->Unit(benchmark::kMillisecond);

void BM_ScanSection2(benchmark::State& state) {
  const test::Bytes& payload = city_section2();
  for (auto _ : state) {
    data::Section2Layout layout = data::read_section2(payload, 0, true);
    // Keeps the optimiser from dropping the scan, whose result is not used otherwise.
    benchmark::DoNotOptimize(layout);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_ScanSection2)->Unit(benchmark::kMillisecond);

}  // namespace
