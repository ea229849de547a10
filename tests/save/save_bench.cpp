// Saving a default city after a week into memory and loading the stream
// back into it, with the stream's size, and hashing its blocks.
#include <benchmark/benchmark.h>

#include "save/save_world.h"
#include "save/section_hashes.h"
#include "tests/support/save/week_city.h"

namespace {

using namespace vyr;

// Times a save into memory. Capture mode sends the stream to the vector, so the empty path is
// never opened as a file.
void save_world_state_to_memory(benchmark::State& state) {
  const std::unique_ptr<core::World> world = test::make_week_city();
  std::vector<std::uint8_t> captured;
  core::SaveMarks& marks = core::save_marks();
  for (auto _ : state) {
    marks.capture = true;
    marks.buffer = &captured;
    benchmark::DoNotOptimize(core::save_world_state(*world, test::kWeekCityName, ""));
    // The marks are shared state that outlives this function, so capture is turned off and the
    // pointer to the local vector cleared before the vector is destroyed.
    marks.capture = false;
    marks.buffer = nullptr;
  }
  state.counters["stream_bytes"] = static_cast<double>(captured.size());
}
BENCHMARK(save_world_state_to_memory)->Unit(benchmark::kMillisecond);

void load_world_bytes_into_city(benchmark::State& state) {
  const std::unique_ptr<core::World> world = test::make_week_city();
  // The stream is built once, before the timed loop, so only loading is measured. Later passes
  // load into a city that has already been loaded once.
  const std::vector<std::uint8_t> stream =
      core::build_save_stream(*world, test::kWeekCityName, nullptr, core::kSaveFormatVersion);
  for (auto _ : state) {
    const bool loaded = core::load_world_bytes(*world, test::kWeekCityName, stream);
    if (!loaded) state.SkipWithError("the load was refused");
  }
  state.counters["stream_bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(load_world_bytes_into_city)->Unit(benchmark::kMillisecond);

void section_hashes_of_city(benchmark::State& state) {
  const std::unique_ptr<core::World> world = test::make_week_city();
  // DoNotOptimize keeps the unused hashes from being optimized away along with the work being
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(core::section_hashes(*world, ""));
}
BENCHMARK(section_hashes_of_city)->Unit(benchmark::kMillisecond);

}  // namespace
