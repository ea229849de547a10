// Rebuilding the citizens' rows of the clipboard over about 2000 named
// citizens, sorted; in milliseconds a rebuild.
#include <benchmark/benchmark.h>

#include "tests/game/ui/book/clipboard_fixture.h"

namespace vyr::game::test {
namespace {

// Built on the first call and kept until the process ends, since the library may enter the
// benchmark function several times while it settles the iteration count.
ClipWorld& city() {
  static ClipWorld* t = [] {
    auto* w = new ClipWorld;
    const char* firsts[] = {"Ada", "Bert", "Cora", "Dino", "Edda", "Finn", "Gus", "Hana"};
    const char* lasts[] = {"Abbot", "Barr", "Crane", "Dove", "Eyre", "Frost", "Grey", "Hale", "Ives", "Judd"};
    std::uint32_t s = 12345;
    for (int i = 0; i < 2000; ++i) {
      s = s * 1103515245u + 12345u;
      // Ten stems with fifty numbers give at most 500 surnames for 2000 people, so many
      // comparisons have to go on to the first name.
      w->named(-1, 16, firsts[(s >> 8) % 8], std::string(lasts[(s >> 16) % 10]) + std::to_string((s >> 20) % 50));
    }
    return w;
  }();
  return *t;
}

void BM_ClipboardCitizensRebuild(benchmark::State& state) {
  ClipWorld& t = city();
  std::size_t n = 0;
  for (auto _ : state) {
    // Source 27 is the citizens' list, which takes people of subtype 16 without a gang.
    std::vector<ui::book::ClipboardRow> rows = ui::book::clipboard_rows(t.ctx, 27);
    n = rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_ClipboardCitizensRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vyr::game::test
