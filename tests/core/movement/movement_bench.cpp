// The walkers of a default-size city (40 x 32 blocks): about 2000 persons
// walking between buildings, each sent on to another building on arrival,
// and the walk grid rebuild that every tick starts with.
#include <benchmark/benchmark.h>

#include "tests/core/movement/walker_fixture.h"

namespace {

using vyr::test::TestCity;
using vyr::test::WalkerWorld;

constexpr std::uint32_t kWalkers = 2000;

struct City {
  City() : w(TestCity::grid(40, 32)) {
    for (std::uint32_t i = 0; i < kWalkers; ++i) {
      w.add_person(static_cast<std::uint16_t>((i * 37) % 40 * 5), static_cast<std::uint16_t>((i * 53) % 160));
    }
    w.bind();
    for (std::uint32_t i = 0; i < kWalkers; ++i) {
      if (i % 10 != 0) send(i);  // one in ten idles
    }
  }

  // Off to the door of another building.
  void send(std::size_t i) {
    const std::uint32_t r = w.rng.next();
    vyr::core::PavementAnchor a;
    const std::int32_t bx = static_cast<std::int32_t>(r % 40), by = static_cast<std::int32_t>((r >> 8) % 32);
    if (w.pavement.nearest_anchor(bx * 5 + 1, by * 5 + 3, w.movement, w.rng, a)) {
      w.movement.walk_to(i, static_cast<std::uint16_t>(a.x), static_cast<std::uint16_t>(a.y));
    }
  }

  void tick() {
    w.movement.tick(w.store, &w.rng, 1);
    for (std::uint32_t i = 0; i < kWalkers; i += 1) {
      if (i % 10 != 0 && w.movement.walk_finished(i)) send(i);
    }
  }

  WalkerWorld w;
};

void BM_MovementTick(benchmark::State& state) {
  City city;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first plans
  std::int64_t rebuilds = 0;
  for (auto _ : state) {
    city.tick();
    // A tick leaves the grid stale unless a search had it rebuilt.
    rebuilds += city.w.movement.grid_stale == 0 ? 1 : 0;
  }
  state.counters["walkers"] = static_cast<double>(city.w.movement.walkers.size());
  state.counters["rebuilt_ticks"] = benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MovementTick)->Unit(benchmark::kMicrosecond);

void BM_WalkGridRebuild(benchmark::State& state) {
  City city;
  for (auto _ : state) city.w.movement.rebuild_walk_grid();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalkGridRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
