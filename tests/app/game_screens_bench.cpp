// The game screen's five windows drawn over a 1920 x 1080 frame at scale 2:
// the layout and draw of one frame, in microseconds.
#include <benchmark/benchmark.h>

#include "tests/app/hud_fixture.h"

namespace {

void BM_FiveWindowsFrame(benchmark::State& state) {
  vyr::test::Hud hud(1920, 1080);
  vyr::test::set_up_five_windows(hud);
  hud.frame.clear(0xff203040u);
  for (auto _ : state) {
    vyr::test::draw_five_windows(hud);
    benchmark::DoNotOptimize(hud.frame.pixels.data());
  }
}
BENCHMARK(BM_FiveWindowsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
