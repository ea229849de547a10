// The whole simulation tick on a default-size city with 400 gang members on
// orders: a third walking to places across the city (each sent on again when
// he arrives), a third on patrol around where they stand, a third standing.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/orders/order_system.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

struct OrderedCity {
  OrderedCity() : world(test::make_default_city(100).world) {
    core::World& w = *world;
    for (const core::Cell& c : w.map->cells) {
      if (w.movement.cell_walkable(c.x, c.y)) goals.push_back(static_cast<std::uint32_t>(c.y) << 16 | c.x);
    }
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
      const core::Entity& e = w.entities.entities[i];
      if (e.gang < 0 || e.category != core::kCategoryPerson) continue;
      members.push_back(i);
      core::Order o;
      switch (members.size() % 3) {
        case 0:
          walkers.push_back(i);
          send(i);
          continue;
        case 1:
          o.kind = core::order_kind::kPatrol;
          o.target_x = e.x;
          o.target_y = e.y;
          break;
        default:
          o.kind = core::order_kind::kStand;
          break;
      }
      w.orders.push_order(i, o);
    }
  }

  void send(std::size_t i) {
    core::Order o;
    o.kind = core::order_kind::kGoTo;
    const std::uint32_t packed = goals[(next_goal++ * 104729u) % goals.size()];
    o.target_x = static_cast<std::uint16_t>(packed & 0xFFFF);
    o.target_y = static_cast<std::uint16_t>(packed >> 16);
    world->orders.push_order(i, o);
    ++sent;
  }

  void tick() {
    world->run_sim_tick(1);
    for (std::size_t i : walkers) {
      if (world->orders.current_order(i) == nullptr) send(i);
    }
  }

  std::unique_ptr<core::World> world;
  std::vector<std::uint32_t> goals;
  std::vector<std::size_t> members;
  std::vector<std::size_t> walkers;
  std::uint64_t next_goal = 1;
  std::uint64_t sent = 0;
};

void BM_SimTickWithOrders(benchmark::State& state) {
  OrderedCity city;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first route plans
  const std::uint64_t sent_before = city.sent;
  city.world->tick_profile = {};
  std::size_t walking = 0;
  for (auto _ : state) city.tick();
  for (std::size_t i : city.walkers) walking += city.world->orders.slot_of(i)->walking;
  std::size_t on_orders = 0;
  for (std::size_t i : city.members) on_orders += city.world->orders.current_order(i) != nullptr;
  state.counters["persons"] = static_cast<double>(city.world->entities.size());
  state.counters["on_orders"] = static_cast<double>(on_orders);
  const core::TickProfile& p = city.world->tick_profile;
  const double ticks = p.ticks > 0 ? static_cast<double>(p.ticks) : 1.0;
  state.counters["orders_us"] = p.ord * 1e6 / ticks;     // the order pass and what follows it
  state.counters["walkers_us"] = p.mov * 1e6 / ticks;    // the movement tick
  state.counters["walking"] = static_cast<double>(walking);
  state.counters["walks_done"] = static_cast<double>(city.sent - sent_before);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithOrders)->Unit(benchmark::kMicrosecond);

}  // namespace
