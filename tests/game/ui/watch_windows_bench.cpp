// Ten 240 x 263 watch windows with street views over the default city, on
// the synthetic install's art, drawn into a 1280 x 720 frame: the time of
// one frame's windows.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/watch_windows.h"
#include "game/ui/world_facts.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr::game;

// Measures how long WatchWindows::draw takes for one frame. WatchBench writes the art to a
// temporary directory, loads it, and wires city, facts, renderer and windows together once; the
// timed loop then repeats only the draw. optional_ptr turns an absent asset into a null pointer,
// the form in which the facts and the renderer are given their art.
template <class T>
const T* optional_ptr(const std::optional<T>& v) {
  return v ? &*v : nullptr;
}

struct WatchBench {
  vyr::test::TempDir dir;
  AppAssets assets;
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  std::unique_ptr<ui::WorldFacts> facts;
  std::unique_ptr<StreetRenderer> renderer;
  std::unique_ptr<ui::WatchWindows> watches;
  vyr::present::Framebuffer frame{1280, 720};
  Camera camera;
  ui::PopupCell popup;
  // Holds the addresses of members above, so the bench must stay where it was built.
  FrameContext ctx{&frame, &camera, 1, &popup};

  WatchBench() {
    vyr::test::write_synth_install(dir.path());
    assets.load(dir.path());
    vyr::core::World& world = *city.world;
    facts = std::make_unique<ui::WorldFacts>(world, optional_ptr(assets.names), optional_ptr(assets.economics));
    renderer = std::make_unique<StreetRenderer>(world.city_map(), optional_ptr(assets.location_tiles),
                                                optional_ptr(assets.locations));
    renderer->people = optional_ptr(assets.people);
    renderer->shadows = optional_ptr(assets.shadows);
    renderer->furniture = optional_ptr(assets.furniture);
    renderer->entities = &world.entities;
    renderer->cut_away = true;
    watches = std::make_unique<ui::WatchWindows>(world, assets, *facts);
    watches->renderer = renderer.get();
    for (std::size_t k = 0; k < 10 && k < city.members[0].size(); ++k) {
      // The large frame size leaves room for each new window, so none is recycled for lack of
      // space before it is moved below.
      watches->add_watch(vyr::core::entity_id(city.members[0][k]), 4000, 4000, 1);
      ui::WatchWindow& w = watches->windows.back();
      // Steps of 248 and 288 exceed the 240 x 263 size, so the windows stand apart: k = 7 goes to
      // (496, 288).
      w.x = static_cast<float>(248 * (k % 5));
      w.y = static_cast<float>(288 * (k / 5));
      w.w = 240;
      w.h = 263;
    }
  }
};

void BM_TenWatchWindowsWithStreetViews(benchmark::State& state) {
  WatchBench b;
  for (auto _ : state) {
    b.watches->draw(b.ctx);
    benchmark::DoNotOptimize(b.frame.pixels.data());
  }
  // Read after the loop, since draw closes windows whose person is gone: the counter tells how
  // many were left.
  state.counters["windows"] = static_cast<double>(b.watches->windows.size());
}
BENCHMARK(BM_TenWatchWindowsWithStreetViews)->Unit(benchmark::kMillisecond);

}  // namespace
