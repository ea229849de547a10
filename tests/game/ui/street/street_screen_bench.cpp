// The street screen's per-frame walks over the default city (2400 persons,
// 60 of the player's): the pick under the pointer and the marker update.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/ui/street/street_screen.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr::game;

// Times two calls of the street screen: pick_entity at a pointer that moves on every iteration,
// and update_markers for a fixed list of units. Each benchmark builds its own StreetBench before
// its timed loop, so making the city is not measured. The constructor ties the screen to the world
// and the renderer, aims the camera, then fills both the unit list and the screen's selection from
// the same gang list.
struct StreetBench {
  vyr::test::DefaultCity city = vyr::test::make_default_city(60);
  vyr::present::Framebuffer frame{1280, 720};
  Camera camera;
  ui::PopupCell popup;
  FrameContext ctx{&frame, &camera, 2, &popup};
  StreetRenderer renderer{city.world->city_map(), nullptr, nullptr};
  ui::StreetScreen screen;
  std::vector<std::uint64_t> units;

  StreetBench() {
    screen.world = city.world.get();
    screen.renderer = &renderer;
    // The camera on the player's first man, so the pick finds people.
    const std::size_t first = city.members[0].front();
    const vyr::core::Entity& e = city.world->entities.entities[first];
    const ScreenPoint p = iso_subcell_origin(e.x, e.y, e.sub_x, e.sub_y);
    camera.x = p.x;
    camera.y = p.y;
    for (std::size_t i : city.members[0]) {
      // The caps are separate: update_markers gets at most eight units, while the selection stops
      // at four.
      if (screen.is_selectable(i) && units.size() < 8) units.push_back(i);
      if (screen.is_selectable(i) && screen.live_units.size() < 4) screen.toggle_selection(i);
    }
  }
};

void BM_PickEntity(benchmark::State& state) {
  StreetBench b;
  float x = 600.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.screen.pick_entity(b.ctx, x, 340.0f, -1));
    // Sweeps x from 600 to 680 and wraps, so the time covers 81 pointer positions.
    x = x >= 680.0f ? 600.0f : x + 1.0f;
  }
}
BENCHMARK(BM_PickEntity)->Unit(benchmark::kMicrosecond);

void BM_UpdateMarkers(benchmark::State& state) {
  StreetBench b;
  for (auto _ : state) {
    b.screen.update_markers(b.units, 0);
    benchmark::DoNotOptimize(b.renderer.highlighted.data());
  }
}
BENCHMARK(BM_UpdateMarkers)->Unit(benchmark::kMicrosecond);

}  // namespace
