// One street-view frame of a default-size city (40 x 32 blocks, buildings
// of one to five storeys on every block's inner cells, props, about 2400
// persons and vehicles in the streets) at 1280 x 720 and 1920 x 1080, zoom
// 1 and 0.25, in 1, 2, 4 or 8 bands (0: the machine's default), the block
// cache off or on, against one full-frame memcpy of the same size on one
// thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"

namespace {

using namespace vyr::test::street;
using vyr::game::Camera;
using vyr::game::StreetRenderer;
using vyr::present::Framebuffer;

struct City {
  StreetArt art;
  vyr::core::CellMap map = ground_map(40, 32);
  vyr::core::EntityStore store;

  City() {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    for (vyr::core::Cell& c : map.cells) {
      const int px = c.x % 5;
      const int py = c.y % 5;
      if (px >= 1 && px <= 3 && py >= 1 && py <= 3) {
        make_building(c, 1 + static_cast<int>(next() % 5), kGfxFloor);
      } else if (next() % 6 == 0) {
        vyr::core::CellProp prop;
        prop.sprite = kPropGroup;
        prop.kind = 2;
        prop.sub_x = static_cast<std::uint8_t>(next() % 96);
        prop.sub_y = static_cast<std::uint8_t>(next() % 96);
        c.props.push_back(prop);
      }
    }
    const int cols = static_cast<int>(map.width_cells());
    const int rows = static_cast<int>(map.height_cells());
    while (store.size() < 2400) {
      const auto c = static_cast<std::uint16_t>(next() % static_cast<std::uint32_t>(cols));
      const auto r = static_cast<std::uint16_t>(next() % static_cast<std::uint32_t>(rows));
      if (map.cell_at(c, r)->kind != 0) continue;
      if (store.size() % 5 == 4) {
        store.append(vehicle(c, r, static_cast<std::uint8_t>(next() % 8)));
      } else {
        vyr::core::Entity e = person(c, r, static_cast<int>(next() % kPersonSets),
                                     static_cast<std::uint8_t>(next() % 96), static_cast<std::uint8_t>(next() % 96));
        e.facing = static_cast<std::uint8_t>(next() % 8);
        e.gang = static_cast<int>(next() % 5) - 1;
        store.append(e);
      }
    }
  }
};

City& city() {
  static City c;
  return c;
}

// The renderer the installer would make for the city, and a camera over
// the middle of the map at zoom% of state argument 2.
struct Street {
  StreetRenderer r;
  Camera cam;
  Framebuffer fb;

  explicit Street(const benchmark::State& state)
      : r(&city().map, &city().art.tiles, &city().art.graphics),
        fb(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) {
    city().art.attach(r);
    r.entities = &city().store;
    r.cut_away = true;
    const vyr::game::ScrollBounds b = r.scroll_bounds();
    cam.x = static_cast<float>(b.left + b.right) / 2;
    cam.y = static_cast<float>(b.top + b.bottom) / 2;
    cam.set_zoom(static_cast<float>(state.range(2)) / 100.0f);
  }

  // As the street screen draws: the renderer fills the open pixels itself.
  void frame() {
    r.draw(fb, cam, 0xFF000000u);
    benchmark::DoNotOptimize(fb.pixels.data());
    benchmark::ClobberMemory();
  }
};

void BM_StreetFrame(benchmark::State& state) {
  Street s(state);
  s.r.bands = static_cast<int>(state.range(3));
  s.r.block_cache = state.range(4) != 0;
  // The first frame draws the kept layer whole; what is timed is a camera
  // that stays.
  s.frame();
  const std::uint64_t before = s.r.static_rebuilds();
  for (auto _ : state) s.frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["redrawn"] = static_cast<double>(s.r.static_rebuilds() - before);
  state.counters["drawn in"] = s.r.frame_bands();
}

void street_args(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
    for (const int zoom : {100, 25})
      for (const int bands : {1, 2, 4, 8, 0})
        for (const int cache : {0, 1}) b->Args({w, h, zoom, bands, cache});
}
BENCHMARK(BM_StreetFrame)
    ->Apply(street_args)
    ->ArgNames({"w", "h", "zoom%", "bands", "cache"})
    ->Unit(benchmark::kMillisecond);

// The camera moving every frame by `step` street-view pixels to the right
// and `rise` down (a diagonal pan): whole screen pixels shift the kept
// layer, fractions cycle through a few kept layers.
void BM_StreetScroll(benchmark::State& state) {
  Street s(state);
  s.r.bands = static_cast<int>(state.range(4));
  // Block pictures at every zoom below 1 (1), none (0: the ground and
  // buildings are drawn tile by tile whenever they change), or below the
  // default zoom (2).
  if (state.range(5) != 2) s.r.block_cache_zoom = state.range(5) != 0 ? 1.0f : 0.0f;
  const float step = static_cast<float>(state.range(3));
  const float rise = static_cast<float>(state.range(6));
  const float start_x = s.cam.x;
  const float start_y = s.cam.y;
  int frame = 0;
  std::uint64_t band_sum = 0;
  auto next = [&] {
    // Back and forth over 200 frames, so the view stays over the city.
    const auto k = static_cast<float>(frame % 200 < 100 ? frame % 100 : 100 - frame % 100);
    s.cam.x = start_x + step * k;
    s.cam.y = start_y + rise * k;
    ++frame;
    s.frame();
    band_sum += static_cast<std::uint64_t>(s.r.frame_bands());
  };
  // The pan's first frames draw a layer whole for each pixel fraction it
  // passes through; what is timed is the pan under way. The counters are
  // of the timed frames: layers drawn whole, block pictures made.
  for (int i = 0; i < 8; ++i) next();
  const std::uint64_t redrawn = s.r.static_rebuilds();
  const std::uint64_t blocks = s.r.block_rebuilds();
  band_sum = 0;
  for (auto _ : state) next();
  state.counters["redrawn"] = static_cast<double>(s.r.static_rebuilds() - redrawn);
  state.counters["blocks"] = static_cast<double>(s.r.block_rebuilds() - blocks);
  state.counters["drawn in"] = s.r.frame_bands();
  // The bands of the timed frames on average: the last frame's count alone
  // hides a pan that now and then splits.
  state.counters["bands/frame"] =
      static_cast<double>(band_sum) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
// The pans of the scroll rows: {zoom%, step, rise, pictures}, each in the
// machine's default bands and on one thread.
void scroll_args(benchmark::internal::Benchmark* b) {
  const int pans[][4] = {{100, 1, 0, 1}, {100, 1, 1, 1}, {50, 2, 0, 1}, {50, 2, 0, 2}, {25, 4, 0, 1}, {25, 4, 0, 0},
                         {25, 4, 4, 1}, {25, 3, 0, 1}, {25, 3, 3, 1}};
  for (const int bands : {0, 1})
    for (const auto& p : pans) b->Args({1920, 1080, p[0], p[1], bands, p[3], p[2]});
}
BENCHMARK(BM_StreetScroll)
    ->Apply(scroll_args)
    ->ArgNames({"w", "h", "zoom%", "step", "bands", "pictures", "rise"})
    ->Unit(benchmark::kMillisecond);

void BM_FullFrameMemcpy(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1));
  std::vector<std::uint32_t> from(n, 0xFF102030u), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * sizeof(std::uint32_t)));
}
BENCHMARK(BM_FullFrameMemcpy)->Args({1280, 720})->Args({1920, 1080})->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond);

}  // namespace
