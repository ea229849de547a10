// The frame dump of a generated city at 1920 x 1080 over the synthetic
// install: the street draw from nothing kept, and the PNG encoding and write of the picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/app_config.h"
#include "app/dumps.h"
#include "app/settings.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/frontend/game_session.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "present/street/street_renderer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace {

using namespace vyr;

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
    ready = session->boot() && session->renderer_index != nullptr;
  }
};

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
    renderer.invalidate_block_cache();
    state.ResumeTiming();
    game::draw_dump_frame(frame, c.config, c.world, c.session->renderer_index.get(), c.session->scroll_bounds);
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
