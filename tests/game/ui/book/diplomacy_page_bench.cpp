// The diplomacy page over the default city at 1920 x 1080, on a rival's
// card with all his men known: the known-members list the page rebuilds
// every frame, the page's layout, and its three drawings; in microseconds.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/diplomacy_rig.h"

namespace vyr::game::ui::book {
namespace {

// The members are built in the order written: space is taken from rig, and pd from rig and space,
// so moving either above rig would read a member that does not exist yet.
struct Bench {
  test::DiplomacyBook rig{1920, 1080};
  PageSpace space = rig.space();
  PageDraw pd{rig.fb, space, rig.assets};

  Bench() {
    rig.know_gang(1);
    rig.ui.diplomacy_gang = 1;
    rig.ui.diplomacy_card = 0;
    rig.ui.diplomacy_sort_column = 3;
  }
};

// Built on the first call and shared by the benchmarks here, so the setup stays outside the timed
// loops, and a change one of them leaves in rig.ui reaches those that run later.
Bench& bench() {
  static Bench b;
  return b;
}

void BM_DiplomacyKnownMembers(benchmark::State& state) {
  Bench& b = bench();
  std::size_t n = 0;
  for (auto _ : state) {
    // The list comes back by value, so the time includes building and freeing the vector.
    const std::vector<std::uint64_t> members = b.rig.page->known_members();
    n = members.size();
    benchmark::DoNotOptimize(members.data());
  }
  state.counters["members"] = static_cast<double>(n);
}
BENCHMARK(BM_DiplomacyKnownMembers)->Unit(benchmark::kMicrosecond);

void BM_DiplomacyLayout(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    // A new list each turn keeps widgets of earlier turns from piling up and slowing the later
    // ones.
    WidgetList out;
    b.rig.page->layout(b.space, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DiplomacyLayout)->Unit(benchmark::kMicrosecond);

void BM_DiplomacyDrawCards(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.rig.page->draw_cards(b.pd, 400.0f, 300.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_DiplomacyDrawCards)->Unit(benchmark::kMicrosecond);

void BM_DiplomacyDrawMembers(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.rig.page->draw(b.pd, 1200.0f, 300.0f);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_DiplomacyDrawMembers)->Unit(benchmark::kMicrosecond);

void BM_DiplomacyDrawSnitchOffer(benchmark::State& state) {
  Bench& b = bench();
  b.rig.ui.snitch_target = 2;
  for (auto _ : state) {
    b.rig.page->draw_overlay(b.pd);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
  // Take the target back, because the rig is shared and -1 stands for no target.
  b.rig.ui.snitch_target = -1;
}
BENCHMARK(BM_DiplomacyDrawSnitchOffer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
