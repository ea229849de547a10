// The open save/load overlay at 1920 x 1080 over the default city,
// the save list drawn with two slots filled and a name being typed, its
// layout and its frame step as one frame makes them; in microseconds a
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/ui/book/book_screen.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/book/map_city_fixture.h"
#include "tests/support/scoped_cwd.h"

namespace vyr::game::ui::book {
namespace {

struct Bench {
  vyr::test::TempDir work;
  std::unique_ptr<vyr::test::ScopedCwd> cwd;
  test::MapCityBook rig{1920, 1080};
  std::string key = "Scene1";
  PageSpace space;

  Bench() {
    work.write("saves/Boss.01", "x");
    work.write("saves/Week 3.012", "x");
    cwd = std::make_unique<vyr::test::ScopedCwd>(work.path());
    rig.book->save_load_page().game_key = &key;
    rig.ui.set_mode(rig.dialog, 13, 13, false);
    rig.ui.save_load.panel = 1;
    rig.ui.save_load.list_mode = 4;
    rig.ui.selected_slot = 3;
    rig.ui.save_name = "Boss";
    rig.ui.caret = 4;
    rig.ui.typing = true;
    space = book_scale(1920, 1080);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_SaveLoadFrame(benchmark::State& state) {
  Bench& b = bench();
  SaveLoadPage& page = b.rig.book->save_load_page();
  const PageDraw pd{b.rig.fb, b.space, b.rig.assets};
  const float x = static_cast<float>(b.space.screen_x(200));
  const float y = static_cast<float>(b.space.screen_y(120));
  for (auto _ : state) {
    b.rig.ui.book_clock_ms += 16;
    WidgetList out;
    page.layout(b.space, out);
    page.update_pointer(b.space, x, y, false);
    page.draw(pd, x, y);
    benchmark::DoNotOptimize(b.rig.fb.pixels.data());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SaveLoadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::ui::book
