// The spread chrome over the default city at 1920 x 1080 with eight unit
// tabs, a pending question and a 2 KB help text: its three layouts, and its
// draws as one frame makes them; in microseconds a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "game/ui/book/spread_chrome.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

struct Bench {
  test::GangPageBook rig{1920, 1080, 8};
  PageSpace space;

  Bench() {
    rig.dialog.open = 1;
    rig.dialog.text = "Sell the warehouse on the corner of Dock Street and Fifth to the Lucky Star gang for $12,000?";
    std::string help = "The Gang tab\n";
    while (help.size() < 2048) help += "Opens the gang page with your lieutenants and their crews. ";
    *rig.book->chrome().help_text = help;
    space = book_scale(1920, 1080);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_ChromeLayouts(benchmark::State& state) {
  Bench& b = bench();
  const SpreadChrome& chrome = b.rig.book->chrome();
  for (auto _ : state) {
    WidgetList out;
    chrome.slot(SpreadChrome::Layout::kTabs).layout(b.space, out);
    chrome.slot(SpreadChrome::Layout::kTail).layout(b.space, out);
    chrome.slot(SpreadChrome::Layout::kConfirm).layout(b.space, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ChromeLayouts)->Unit(benchmark::kMicrosecond);

void BM_ChromeDraws(benchmark::State& state) {
  Bench& b = bench();
  const SpreadChrome& chrome = b.rig.book->chrome();
  const PageDraw pd{b.rig.fb, b.space, b.rig.assets};
  const float x = static_cast<float>(b.space.screen_x(620));
  const float y = static_cast<float>(b.space.screen_y(450));
  for (auto _ : state) {
    b.rig.ui.book_clock_ms += 16;
    chrome.draw_tabs(pd);
    chrome.latch_hover_hints(pd, x, y);
    chrome.draw_curl_hint(pd, x, y);
    chrome.draw_confirm(pd);
    chrome.draw(pd, x, y);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
  }
}
BENCHMARK(BM_ChromeDraws)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
