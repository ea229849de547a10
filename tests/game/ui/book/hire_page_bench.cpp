// The hire page over the default city at 1920 x 1080: the pool and the
// sorted hire list as every frame asks for them, and the page's layout
// and drawing; in microseconds a frame.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/hire_page_rig.h"

namespace vyr::game::ui::book {
namespace {

struct Bench {
  test::HirePageBook rig{1920, 1080, 12};
  PageSpace space = rig.space();
  PageDraw pd{rig.fb, space, rig.assets};

  Bench() { rig.world().halt(); }
  // The pool with a man selected and the wage panel open, or the hoods'
  // hire list sorted by Firearms with a man selected.
  void show(bool hire_list) {
    UiState& ui = rig.ui;
    ui.set_mode(rig.dialog, 3, hire_list ? 6 : 5, false);
    ui.hire_tab = 2;
    ui.hire_sort_column = 3;
    ui.pool_sort_column = 3;
    ui.pool_selected_row = 0;
    ui.hire_selected_row = 0;
    ui.wage_panel_open = !hire_list;
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_HireLivingPeople(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) benchmark::DoNotOptimize(living_people(b.rig.world()));
  state.counters["pool"] = static_cast<double>(living_people(b.rig.world()).size());
}
BENCHMARK(BM_HireLivingPeople)->Unit(benchmark::kMicrosecond);

void BM_HireSortedHireList(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) benchmark::DoNotOptimize(HirePage::hire_list(b.rig.world(), 2, 3));
  state.counters["listed"] = static_cast<double>(HirePage::hire_list(b.rig.world(), 2, 3).size());
}
BENCHMARK(BM_HireSortedHireList)->Unit(benchmark::kMicrosecond);

void BM_HirePageLayout(benchmark::State& state) {
  Bench& b = bench();
  b.show(state.range(0) != 0);
  for (auto _ : state) {
    WidgetList out;
    b.rig.hire->layout(b.space, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_HirePageLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HirePageDraw(benchmark::State& state) {
  Bench& b = bench();
  b.show(state.range(0) != 0);
  for (auto _ : state) {
    b.rig.hire->draw(b.pd, 1200.0f, 300.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_HirePageDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
