// The graphs over a 512-week history of four gangs and the ledger, over the
// default city at 1920 x 1080; in microseconds a frame.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/accounts_city_rig.h"

namespace vyr::game::ui::book {
namespace {

struct Bench {
  test::AccountsCityBook rig{1920, 1080};
  PageSpace space = rig.space();
  PageDraw pd{rig.fb, space, rig.assets};

  Bench() {
    core::World& wd = rig.world();
    // A full history, each week recorded by the rollover's own writer.
    for (std::uint32_t k = 0; k < core::kWeekHistoryCap; ++k) {
      wd.week = k;
      wd.gangs[k % 4].cash += 1000 * static_cast<std::int64_t>(k);
      wd.record_week_history();
    }
    wd.halt();
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_GraphsPageDraw(benchmark::State& state) {
  Bench& b = bench();
  b.rig.ui.graph_series = 1;
  b.rig.ui.graph_bars = state.range(0) != 0;
  b.rig.ui.graph_all_gangs = true;
  for (auto _ : state) {
    b.rig.graphs->draw(b.pd, -1.0f, -1.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
  state.counters["weeks"] = static_cast<double>(b.rig.world().week_history.size());
}
BENCHMARK(BM_GraphsPageDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LedgerPageDraw(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.rig.ledger->draw(b.pd);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_LedgerPageDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
