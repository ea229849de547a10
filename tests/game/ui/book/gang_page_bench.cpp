// The gang page's layout and its two halves' drawing for a roster of
// eight at 1920 x 1080, composing a Kill with the order menu open; in
// microseconds a frame.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

struct Bench {
  test::GangPageBook rig{1920, 1080, 8};
  PageSpace space = rig.space();
  PageDraw pd{rig.fb, space, rig.assets};

  Bench() {
    rig.world().halt();
    rig.ui.orders_open = true;
    rig.ui.order_group = 3;
    rig.ui.begin_order_for(26);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_GangPageLayout(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    WidgetList out;
    b.rig.page->layout(b.space, out);
    benchmark::DoNotOptimize(out);
  }
  state.counters["roster"] = static_cast<double>(b.rig.ui.roster.size());
}
BENCHMARK(BM_GangPageLayout)->Unit(benchmark::kMicrosecond);

void BM_GangPageDrawLeft(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.rig.page->draw_left(b.pd, 400.0f, 300.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_GangPageDrawLeft)->Unit(benchmark::kMicrosecond);

void BM_GangPageDrawRight(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.rig.page->draw_right(b.pd, 1200.0f, 300.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_GangPageDrawRight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
