// The resources spread over the default city at 1920 x 1080: both pages of
// the equipment view drawn, in microseconds a frame.
#include <benchmark/benchmark.h>

#include "game/ui/book/resources_page.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

void BM_ResourcesEquipmentSpreadDraw(benchmark::State& state) {
  test::GangPageBook rig{1920, 1080};
  ResourcesPage& page = install_resources_page(*rig.book);
  rig.ui.set_mode(rig.dialog, 10, 10, false);
  rig.ui.resources_view = 1;
  rig.ui.resources_mode = 0;
  rig.world().halt();
  const PageDraw pd{rig.fb, rig.space(), rig.assets};
  for (auto _ : state) {
    page.draw(pd);
    page.draw_right_page(pd);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ResourcesEquipmentSpreadDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
