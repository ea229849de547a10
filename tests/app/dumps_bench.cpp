// The frame dump of a generated city at 1920 x 1080 over the synthetic
// install: the street draw from nothing kept, and the PNG encoding and write of the picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/app_config.h"
#include "app/app_refs.h"
#include "app/dumps.h"
#include "app/settings.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/frontend/game_session.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/map_page.h"
#include "game/ui/dialog_request.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "present/street/street_renderer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace {

using namespace vyr;

// A booted session with all it is built on. The session is made from the members above it and is
// destroyed before them. The benchmarks must look at ready first, since session stays null when
// the assets fail to load.
struct DumpCity {
  test::TempDir dir;
  game::AppAssets assets;
  game::AppConfig config;
  core::World world;
  game::Commands commands{world, nullptr};
  std::unique_ptr<game::Settings> settings;
  std::unique_ptr<game::GameSession> session;
  bool ready = false;

  DumpCity() {
    test::write_synth_install(dir.path() / "game");
    config.game_root = dir.path() / "game";
    config.new_game = 1;
    config.seed = 1;
    config.width = 1920;
    config.height = 1080;
    config.dump_frame = (dir.path() / "frame.png").string();
    settings = std::make_unique<game::Settings>(dir.path() / "settings.ini");
    if (!assets.load(config.game_root)) return;
    session = std::make_unique<game::GameSession>(world, commands, config.game_root, assets, *settings, config);
    // The renderer is part of being ready because the draw benchmark dereferences it without a
    // further check.
    ready = session->boot() && session->renderer_index != nullptr;
  }
};

// Built on the first call and shared by the benchmarks here, so the costly generation happens once
// and outside the timed loops. What one benchmark changes in the world is still there for the
// next.
DumpCity& city() {
  static DumpCity c;
  return c;
}

void BM_FrameDumpDraw(benchmark::State& state) {
  DumpCity& c = city();
  if (!c.ready) {
    state.SkipWithError("the city could not be booted");
    return;
  }
  present::Framebuffer frame(c.config.width, c.config.height);
  game::StreetRenderer& renderer = *c.session->renderer_index;
  for (auto _ : state) {
    // A dump draws once, with nothing kept from an earlier frame.
    state.PauseTiming();
    // Without this, passes after the first could reuse kept blocks and would measure a cheaper
    // draw. The clearing itself is left out of the time.
    renderer.invalidate_block_cache();
    state.ResumeTiming();
    game::draw_dump_frame(frame, c.config, c.world, c.session->renderer_index.get(), c.session->scroll_bounds);
    // Marks the pixels as used, so that the compiler cannot drop the drawing as dead work.
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_FrameDumpDraw)->Unit(benchmark::kMillisecond);

void BM_FrameDumpPngWrite(benchmark::State& state) {
  DumpCity& c = city();
  if (!c.ready) {
    state.SkipWithError("the city could not be booted");
    return;
  }
  present::Framebuffer frame(c.config.width, c.config.height);
  // Drawn once ahead of the loop, so the passes time only the encoding and the write. Each pass
  // writes over the same file in the temporary folder.
  game::draw_dump_frame(frame, c.config, c.world, c.session->renderer_index.get(), c.session->scroll_bounds);
  for (auto _ : state) {
    if (!present::write_png(c.config.dump_frame, frame.width, frame.height, frame.rgba_bytes())) {
      state.SkipWithError("the picture could not be written");
      return;
    }
  }
}
BENCHMARK(BM_FrameDumpPngWrite)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The clipboard dump of "planning" at 1920 x 1080 over the booted city: the
// book with its gang and map pages, as the run builds them.
struct ClipboardDump {
  // The refs, context and views below hold addresses of their neighbours in this struct, so an
  // object must stay where it was built; a copy would still point into the first one.
  game::AppRefs refs;
  game::ui::UiState ui;
  game::ui::DialogRequest dialog;
  game::ui::WorldFacts facts;
  game::ui::book::PressTracker press;
  game::ui::book::DragPayload payload;
  game::ui::book::RosterHover hover;
  game::ui::book::BookContext context;
  std::unique_ptr<game::ui::book::BookScreen> book;
  game::DumpViews views;

  // Names and economics are optional in the assets, and the facts get a null pointer for one that
  // is absent.
  explicit ClipboardDump(DumpCity& c)
      : facts(c.world, c.assets.names ? &*c.assets.names : nullptr, c.assets.economics ? &*c.assets.economics : nullptr) {
    refs.assets = &c.assets;
    refs.world = &c.world;
    refs.world2 = &c.world;
    refs.commands = &c.commands;
    context.app = &refs;
    context.facts = &facts;
    context.ui = &ui;
    context.dialog = &dialog;
    context.colours = game::ui::book::book_palette_colours(c.assets.palette);
    book = std::make_unique<game::ui::book::BookScreen>(context, press, payload, hover);
    // The page is given the book's own context and not the member passed to the constructor, so it
    // reads what the book reads.
    book->install(game::ui::book::PageSlot::kGang, std::make_unique<game::ui::book::GangPage>(&book->context()));
    game::ui::book::install_map_page(*book, press);
    views.book = book.get();
    views.ui = &ui;
    views.dialog = &dialog;
    views.commands = &c.commands;
    views.facts = &facts;
  }
};

void BM_ClipboardDumpPlanning(benchmark::State& state) {
  DumpCity& c = city();
  if (!c.ready) {
    state.SkipWithError("the city could not be booted");
    return;
  }
  ClipboardDump d(c);
  game::prepare_page_key("planning", c.world, d.views);
  present::Framebuffer frame(c.config.width, c.config.height);
  // One draw ahead of the loop gives the PNG part a finished picture and keeps the first draw of
  // the book out of the timing.
  game::draw_dump_book(frame, *d.book);
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (part == 0) {
      state.PauseTiming();
      // Empties each plan list but keeps their number, so every pass prepares the page from the
      // same start instead of adding to the rows of the pass before. It runs with the clock
      // stopped.
      c.world.plan_lists.assign(c.world.plan_lists.size(), {});
      state.ResumeTiming();
      game::prepare_page_key("planning", c.world, d.views);
    } else if (part == 1) {
      game::draw_dump_book(frame, *d.book);
      benchmark::DoNotOptimize(frame.pixels.data());
    } else if (!present::write_png(c.config.dump_frame, frame.width, frame.height, frame.rgba_bytes())) {
      state.SkipWithError("the picture could not be written");
      return;
    }
  }
}
// 0 the page key's preparation, 1 the book draw, 2 the PNG write.
BENCHMARK(BM_ClipboardDumpPlanning)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
