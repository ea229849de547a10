// The map page's paint of the Rooftop view over the default city, with a
// booked kind's mask and a staged target, at 1920 x 1080; milliseconds a
// frame.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::test {
namespace {

void BM_MapPageRooftopPaint(benchmark::State& state) {
  static MapCityBook rig(1920, 1080);
  if (!rig.loaded || rig.list_lieutenant() < 0 || !(rig.stage_near_headquarters(25))) {
    state.SkipWithError("no staged target on the default city");
    return;
  }
  const ui::PageDraw pd{rig.fb, rig.space(), rig.assets};
  const ui::WidgetRect panel = ui::book::MapPage::panel_rect(rig.ui, pd.space);
  const float cx = static_cast<float>(panel.x + panel.w / 2);
  const float cy = static_cast<float>(panel.y + panel.h / 2);
  for (auto _ : state) {
    rig.map->paint(pd, cx, cy);
    benchmark::DoNotOptimize(rig.fb.pixels.data());
  }
}
BENCHMARK(BM_MapPageRooftopPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vyr::game::test
