// The menu's per-frame cost at 1920 x 1080: the widget rebuild, the update
// with no input and the hover, on the game options page and on a scenario
// list of 200 entries.

#include <benchmark/benchmark.h>

#include <string>

#include "app/frame_context.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "tests/game/ui/menu/menu_rig.h"

namespace {

using namespace vyr::game;

void run_frames(benchmark::State& state, MenuPage page) {
  ui::test::MenuRig rig;
  rig.scenarios(200);
  rig.build();
  rig.menu->apply_start_options({static_cast<std::int32_t>(page), 3, -1, -1});
  vyr::present::Framebuffer frame;
  frame.resize(1920, 1080);
  FrameContext fc;
  fc.frame = &frame;
  vyr::platform::InputFrame input;
  float x = 0.0f;
  for (auto _ : state) {
    rig.menu->layout(fc);
    rig.menu->update(fc, input);
    x = x > 1900.0f ? 0.0f : x + 7.0f;
    benchmark::DoNotOptimize(rig.menu->hover(fc, x, 540.0f));
  }
}

void BM_MenuFrameGameOptions(benchmark::State& state) { run_frames(state, MenuPage::kGameOptions); }
void BM_MenuFrameScenarioList200(benchmark::State& state) { run_frames(state, MenuPage::kScenarios); }

BENCHMARK(BM_MenuFrameGameOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameScenarioList200)->Unit(benchmark::kMicrosecond);

}  // namespace
