// The weekly autosave of a default city (about 2400 persons): the whole
// save written, the slot's older file replaced, in milliseconds per save.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/weekly_autosave.h"
#include "core/world/world.h"
#include "tests/support/scoped_cwd.h"
#include "tests/support/world/default_city.h"
#include "synth/temp_dir.h"

namespace {

using namespace vyr;

void BM_WeeklyAutosaveOfTheDefaultCity(benchmark::State& state) {
  static test::DefaultCity city = test::make_default_city();
  core::World& world = *city.world;
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  // The save line of every iteration would drown the figures.
  std::fflush(stdout);
  const int saved_out = dup(1);
  const int null_out = open("/dev/null", O_WRONLY);
  if (null_out >= 0) dup2(null_out, 1);
  bool ok = true;
  for (auto _ : state) {
    ok = game::autosave_week(world, "New City #1", 1200.0f, 800.0f, 1.0f) && ok;
    ++world.week;  // alternate the two slots as the weeks do
  }
  std::fflush(stdout);
  if (saved_out >= 0) {
    dup2(saved_out, 1);
    close(saved_out);
  }
  if (null_out >= 0) close(null_out);
  if (!ok) state.SkipWithError("an autosave failed");
  state.SetLabel("ms per save");
}
BENCHMARK(BM_WeeklyAutosaveOfTheDefaultCity)->Unit(benchmark::kMillisecond);

}  // namespace
