// One menu frame at 1920 x 1080, layout and painting: the Hall of Fame's
// second view (eight portraits composed every frame), the scenario list
// with a description, and the game options page.
#include <benchmark/benchmark.h>

#include "tests/game/ui/menu/menu_paint_rig.h"

namespace {

using vyr::game::MenuPage;
using vyr::test::menu::MenuRig;

void run_frames(benchmark::State& state, MenuRig& rig) {
  vyr::present::Framebuffer fb(1920, 1080);
  vyr::game::FrameContext ctx;
  ctx.frame = &fb;
  for (auto _ : state) {
    rig.menu->layout(ctx);
    rig.menu->draw(ctx);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}

void BM_MenuHallOfFameSecondView(benchmark::State& state) {
  MenuRig rig;
  rig.hall_of_fame = vyr::test::menu::rows(11);
  rig.open(MenuPage::kHallOfFame, -1, 1);
  run_frames(state, rig);
}
BENCHMARK(BM_MenuHallOfFameSecondView)->Unit(benchmark::kMicrosecond);

void BM_MenuScenariosWithDescription(benchmark::State& state) {
  MenuRig rig;
  rig.describe_scenarios();
  rig.open(MenuPage::kScenarios, 0);
  run_frames(state, rig);
}
BENCHMARK(BM_MenuScenariosWithDescription)->Unit(benchmark::kMicrosecond);

void BM_MenuGameOptions(benchmark::State& state) {
  MenuRig rig;
  rig.open(MenuPage::kGameOptions);
  run_frames(state, rig);
}
BENCHMARK(BM_MenuGameOptions)->Unit(benchmark::kMicrosecond);

}  // namespace
