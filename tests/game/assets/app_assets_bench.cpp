// AppAssets::load on the full synthetic install: every member read and
// decoded once per iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "game/assets/app_assets.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace {

// The loader's counting lines would drown the figures; they go to the null
// device while the benchmark runs.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
  }
  ~QuietStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

void BM_AppAssetsLoadFullInstall(benchmark::State& state) {
  vyr::test::TempDir dir;
  vyr::test::write_synth_install(dir.path());
  std::int64_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
    if (entry.is_regular_file()) bytes += static_cast<std::int64_t>(entry.file_size());
  bool ok = true;
  {
    QuietStdout quiet;
    for (auto _ : state) {
      vyr::game::AppAssets assets;
      ok = assets.load(dir.path()) && ok;
      benchmark::DoNotOptimize(assets.palette.colours[1]);
    }
  }
  if (!ok) state.SkipWithError("the synthetic install did not load");
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_AppAssetsLoadFullInstall)->Unit(benchmark::kMillisecond);

}  // namespace
