// cell_at and a radius-2 ring search on the largest map (128 x 128 blocks).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/world/cell_map.h"
#include "core/world/ring_search.h"
#include "tests/support/world/test_map.h"

namespace {

const vyr::core::CellMap& largest_map() {
  static const vyr::core::CellMap map = vyr::test::make_test_map(128, 128);
  return map;
}

void BM_CellAt(benchmark::State& state) {
  const vyr::core::CellMap& map = largest_map();
  const std::uint32_t w = map.width_cells(), h = map.height_cells();
  std::uint32_t x = 0, y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.cell_at(x, y));
    x += 97;
    if (x >= w) {
      x -= w;
      y = (y + 31) % h;
    }
  }
}
BENCHMARK(BM_CellAt);

// A search that finds nothing within radius 2 and is stopped at radius 3:
// the 25 positions of radius 0 to 2 each look their cell up.
void BM_RingSearchRadius2(benchmark::State& state) {
  const vyr::core::CellMap& map = largest_map();
  const std::int32_t w = static_cast<std::int32_t>(map.width_cells());
  const std::int32_t h = static_cast<std::int32_t>(map.height_cells());
  std::int32_t cx = 320, cy = 320;
  for (auto _ : state) {
    std::uint32_t seen = 0;
    const bool hit = vyr::core::ring_search_cells(cx, cy, w, h, [&](std::int32_t x, std::int32_t y) {
      if (std::max(std::abs(x - cx), std::abs(y - cy)) > 2) return true;
      const vyr::core::Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      seen += c != nullptr && c->kind == 200;
      return false;
    });
    benchmark::DoNotOptimize(hit);
    benchmark::DoNotOptimize(seen);
    cx = 2 + (cx + 13) % (w - 4);
    cy = 2 + (cy + 7) % (h - 4);
  }
}
BENCHMARK(BM_RingSearchRadius2);

}  // namespace
