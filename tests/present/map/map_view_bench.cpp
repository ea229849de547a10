/*
 * Times a full-screen draw of each map view and the shading of a whole map, on the synthetic city
 * with 2400 people and vehicles. The city is built before each timing loop, so its cost is not
 * measured. Passing the result's data to DoNotOptimize keeps the compiler from dropping the work.
 */
#include <benchmark/benchmark.h>

#include "present/map/map_view.h"
#include "tests/present/map/map_fixture.h"

namespace vyr::game::ui {
namespace {

constexpr std::uint32_t kEverything = plan_flags::kOutlines | plan_flags::kPresence | plan_flags::kAttitude |
                                      plan_flags::kCellMarkers | plan_flags::kValues;

void BM_CityPlanOverlay(benchmark::State& state) {
  test::map::SyntheticCity city(2400);
  MapView::block_shades(city.plan.map, 0, &city.entities, &city.gangs);
  // The hook points into the same map that the draw reads, so the city must outlive it.
  WorldPlanHook hook(&city.plan.map, 0, &city.entities, &city.gangs);
  present::Framebuffer fb(1280, 720);
  CityPlanParams params;
  params.flags = kEverything;
  params.hook = &hook;
  params.entities = &city.entities;
  params.scroll_x = 0;
  // The window covers the map's full width of 1280 pixels and stays inside its height: 150 + 720 =
  // 870 of 1024.
  params.scroll_y = 150;
  int row = 0;
  for (auto _ : state) {
    params.refresh_row = row;
    MapView::draw_city_plan(city.plan.art(), fb, 0, 0, 1280, 720, params);
    // The city has 32 rows of blocks, so the refresh row wraps there.
    row = (row + 1) % 32;
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}
BENCHMARK(BM_CityPlanOverlay)->Unit(benchmark::kMillisecond);

void BM_RooftopOverlay(benchmark::State& state) {
  test::map::SyntheticCity city(2400);
  present::Framebuffer fb(1280, 720);
  RooftopParams params;
  params.flags = kEverything;
  params.gangs = &city.gangs;
  params.people = 1;
  params.scroll_x = 0;
  // 600 pixels are 30 rows of cells, so the window shows rows 30 to 65, with the train at rows 40
  // to 45.
  params.scroll_y = 600;
  for (auto _ : state) {
    MapView::draw_rooftop(city.roof.art(), fb, 0, 0, 1280, 720, params, &city.entities);
    benchmark::DoNotOptimize(fb.pixels.data());
  }
}
BENCHMARK(BM_RooftopOverlay)->Unit(benchmark::kMillisecond);

void BM_BlockShadesWholeMap(benchmark::State& state) {
  test::map::SyntheticCity city(2400);
  for (auto _ : state) {
    MapView::block_shades(city.plan.map, 1, &city.entities, &city.gangs);
    benchmark::DoNotOptimize(city.plan.map.presence_shade.data());
  }
}
BENCHMARK(BM_BlockShadesWholeMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vyr::game::ui
