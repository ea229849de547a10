// Importing the synthetic install's Scene1 (a generated 20 x 16 block city
// with four gangs and an economy) into a World: the decoded sections into
// a fresh world, and the whole road from the stored file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "core/world/world.h"
#include "data/import/dat_codec.h"
#include "data/import/dat_sections.h"
#include "data/import/world_import.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace {

using namespace vyr;

// The static is filled on the first call and kept in memory. The file is read before the temporary
// directory goes out of scope, so later calls do not touch the disk.
const std::vector<std::uint8_t>& scene1_file() {
  static const std::vector<std::uint8_t> file = [] {
    test::TempDir dir;
    test::write_synth_install(dir.path());
    std::ifstream in(dir.path() / "Scenarios" / "Scene1.dat", std::ios::binary);
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
  }();
  return file;
}

// Decoding and splitting happen once before the loop. Building and destroying the World run with
// the timer paused, which leaves the import itself as the measured work.
void BM_ImportScene1Sections(benchmark::State& state) {
  std::vector<data::DatSection> sections;
  data::split_sections(data::dat_decode(scene1_file()), sections);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<core::World>();
    state.ResumeTiming();
    if (!core::import_original(*world, sections, 0)) state.SkipWithError("import refused");
    benchmark::DoNotOptimize(world->entities.size());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportScene1Sections)->Unit(benchmark::kMillisecond);

void BM_ImportScene1File(benchmark::State& state) {
  // Fetched before the loop so that writing the synthetic install is not timed.
  const std::vector<std::uint8_t>& file = scene1_file();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<core::World>();
    state.ResumeTiming();
    // The sections are local to the iteration, so allocating and freeing them is part of the
    // measured time, unlike the World.
    std::vector<data::DatSection> sections;
    data::split_sections(data::dat_decode(file), sections);
    if (!core::import_original(*world, sections, 0)) state.SkipWithError("import refused");
    benchmark::DoNotOptimize(world->entities.size());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  // Throughput is based on the stored file's size, not on the size of the decoded sections.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ImportScene1File)->Unit(benchmark::kMillisecond);

}  // namespace
