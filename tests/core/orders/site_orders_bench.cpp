// The whole simulation tick on the default city with 100 gang members on
// site orders: a quarter exploring the blocks around them, a quarter
// collecting protection, a quarter recruiting at the sites of their block
// and a quarter guarding where they stand. An order that ends is given
// again, so the load stays the same.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/orders/order_system.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

struct SiteOrderCity {
  SiteOrderCity() : world(test::make_default_city(25).world) {
    core::World& w = *world;
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
      const core::Entity& e = w.entities.entities[i];
      if (e.gang < 0 || e.gang > 3 || e.category != core::kCategoryPerson || e.alive == 0) continue;
      members.push_back(i);
    }
    for (std::size_t k = 0; k < members.size(); ++k) give(k);
  }

  void give(std::size_t k) {
    static constexpr std::uint8_t kKinds[] = {core::order_kind::kExplore, core::order_kind::kCollectProtection,
                                              core::order_kind::kRecruit, core::order_kind::kGuardLocation};
    core::World& w = *world;
    const std::size_t i = members[k];
    const core::Entity& e = w.entities.entities[i];
    core::Order o;
    o.kind = kKinds[k % 4];
    o.target_x = e.x;
    o.target_y = e.y;
    if (o.kind == core::order_kind::kRecruit) {
      // The cells of his block and the blocks beside it.
      o.payload.reset(w.map->width_cells(), w.map->height_cells());
      const int bx = e.x / 5, by = e.y / 5;
      for (int y = (by - 1) * 5; y < (by + 2) * 5; ++y) {
        for (int x = (bx - 1) * 5; x < (bx + 2) * 5; ++x) o.payload.set(x, y);
      }
    }
    w.orders.push_order(i, o);
    ++given;
  }

  void tick() {
    world->run_sim_tick(1);
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (world->orders.current_order(members[k]) == nullptr) give(k);
    }
  }

  std::unique_ptr<core::World> world;
  std::vector<std::size_t> members;
  std::uint64_t given = 0;
};

void BM_SimTickWithSiteOrders(benchmark::State& state) {
  SiteOrderCity city;
  for (int t = 0; t < 200; ++t) city.tick();
  const std::uint64_t given_before = city.given;
  for (auto _ : state) city.tick();
  state.counters["members"] = static_cast<double>(city.members.size());
  state.counters["orders_given"] = static_cast<double>(city.given - given_before);
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithSiteOrders)->Unit(benchmark::kMicrosecond);

}  // namespace
