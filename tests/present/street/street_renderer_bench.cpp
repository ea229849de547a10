// One street-view frame of a default-size city (40 x 32 blocks, buildings
// of one to five storeys on every block's inner cells, props, about 2400 persons and vehicles in the
// streets) at 1280 x 720 and 1920 x 1080, zoom 1 and 0.25, against one
// full-frame memcpy of the same size.
#include <benchmark/benchmark.h>

#include <cstring>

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

void BM_StreetFrame(benchmark::State& state) {
  City& c = city();
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  StreetRenderer r(&c.map, &c.art.tiles, &c.art.graphics);
  c.art.attach(r);
  r.entities = &c.store;
  r.cut_away = true;
  const vyr::game::ScrollBounds b = r.scroll_bounds();
  Camera cam;
  cam.x = static_cast<float>(b.left + b.right) / 2;
  cam.y = static_cast<float>(b.top + b.bottom) / 2;
  cam.set_zoom(static_cast<float>(state.range(2)) / 100.0f);
  Framebuffer fb(w, h);
  for (auto _ : state) {
    fb.clear(0xFF000000u);
    r.draw(fb, cam);
    benchmark::DoNotOptimize(fb.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreetFrame)
    ->Args({1280, 720, 100})
    ->Args({1280, 720, 25})
    ->Args({1920, 1080, 100})
    ->Args({1920, 1080, 25})
    ->ArgNames({"w", "h", "zoom%"})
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
