// The open book's frame with the per-pixel backdrop copy, at 1920 x 1080
// and 3840 x 2160; reported in milliseconds per frame.
#include <benchmark/benchmark.h>

#include "app/app_refs.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {
namespace {

void BM_BookFrame(benchmark::State& state) {
  AppAssets assets;
  // Both art sizes get the same flat frame under all the core names, and the completeness flag is
  // set by hand below, since no install is loaded.
  for (const char* name : kCoreInterfaceNames) {
    assets::Sprite s;
    s.w = 6;
    s.h = 400;
    s.pixels.assign(6u * 400u, 0xff405060u);
    assets.ui_640[name] = {s};
    assets.ui_800[name] = {s};
  }
  assets.interface_640_complete = true;
  assets::BmpImage backdrop;
  backdrop.image.w = 1024;
  backdrop.image.h = 768;
  backdrop.image.pixels.assign(1024u * 768u, 0xff506070u);
  assets.newspaper_1024 = std::move(backdrop);
  AppRefs refs;
  refs.assets = &assets;
  UiState ui;
  ui.book_open = true;
  DialogRequest dialog;
  PressTracker press;
  DragPayload payload;
  RosterHover hover;
  BookContext context;
  context.app = &refs;
  context.ui = &ui;
  context.dialog = &dialog;
  // The context holds raw pointers to the locals above, so they are declared first and outlive the
  // book.
  BookScreen book(context, press, payload, hover);
  present::Framebuffer fb(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  FrameContext ctx;
  ctx.frame = &fb;
  // The book and the framebuffer are set up once, outside the timed loop. No page is installed, so
  // the time is that of the book's own drawing.
  for (auto _ : state) {
    book.draw(ctx);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}
// The two arguments arrive as range(0) and range(1), the frame's width and height.
BENCHMARK(BM_BookFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vyr::game::ui::book
