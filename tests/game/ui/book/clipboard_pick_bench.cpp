// The clipboard's search over about 2000 sorted person rows: microseconds a
// search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_pick.h"

namespace vyr::game::ui::book {
namespace {

// The name depends on k alone, so every run searches the same rows. The capital is k modulo 26;
// each later letter comes from one step of the generator, whose unsigned product wraps. From k = 0
// the capital is 'A', the next state is 12345, and 12345 >> 16 is 0, giving "Aa".
std::string name_of(std::uint32_t k, int letters) {
  std::string s(1, static_cast<char>('A' + k % 26));
  for (int i = 1; i < letters; ++i) {
    k = k * 1103515245u + 12345u;
    s.push_back(static_cast<char>('a' + (k >> 16) % 26));
  }
  return s;
}

void BM_ClipboardFind(benchmark::State& state) {
  AppRefs refs;
  UiState ui;
  BookContext context;
  context.app = &refs;
  context.ui = &ui;
  ui.clipboard_open = true;
  ui.clipboard_typing = true;
  for (std::uint32_t i = 0; i < 2000; ++i) {
    ClipboardRow r;
    r.entity = i;
    r.surname = name_of(i * 7919u, 7);
    r.first = name_of(i * 104729u + 3u, 5);
    r.label = r.surname + ", " + r.first;
    ui.clip_rows.push_back(std::move(r));
  }
  // The generated names come out scrambled, so they are put in surname, then first name order
  // before any search runs.
  std::stable_sort(ui.clip_rows.begin(), ui.clip_rows.end(), [](const ClipboardRow& a, const ClipboardRow& b) {
    return a.surname != b.surname ? a.surname < b.surname : a.first < b.first;
  });
  std::vector<std::string> texts;
  // The last index is 63 * 31 = 1953, inside the 2000 rows, so the prefixes spread over the whole
  // list and each has at least one match.
  for (std::size_t i = 0; i < 64; ++i) texts.push_back(ui.clip_rows[i * 31].surname.substr(0, 3));
  std::size_t k = 0;
  for (auto _ : state) {
    ui.clip_search = texts[k++ % texts.size()];
    clipboard_find(context);
    benchmark::DoNotOptimize(ui.clip_selected);
  }
}
BENCHMARK(BM_ClipboardFind)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
