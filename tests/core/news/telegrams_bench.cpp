// The cost of the telegrams: whole ticks of the ordered city (400 gang
// members on orders, gang 0 the player's) with the telegrams filed and with
// them skipped, and one filing of a full queue of 256 events.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "tests/support/world/default_city.h"
#include "tests/support/world/ordered_city.h"

namespace {

using namespace vyr;

void BM_TelegramsOrderedCityTick(benchmark::State& state) {
  test::OrderedCity city;
  city.world->skip_telegrams = state.range(0) == 0;
  for (int t = 0; t < 200; ++t) city.tick();  // past the first route plans
  const std::uint32_t before = city.world->inbox.sequence;
  for (auto _ : state) {
    city.tick();
    city.world->inbox.pending.clear();  // the message reader takes them every frame
  }
  state.counters["telegrams"] =
      benchmark::Counter(static_cast<double>(city.world->inbox.sequence - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());  // items per second: ticks per second
}
BENCHMARK(BM_TelegramsOrderedCityTick)->Arg(1)->Arg(0)->ArgName("telegrams")->Unit(benchmark::kMicrosecond);

// 256 events of every kind from the player's men, his sites and sightings
// of rival men, spread over the city so that few alarms merge.
std::vector<core::TelegramEvent> full_queue(const core::World& w) {
  std::vector<std::uint32_t> mine, rivals;
  for (std::size_t i = 0; i < w.entities.size(); ++i) {
    const core::Entity& e = w.entities.entities[i];
    if (e.category != core::kCategoryPerson || e.gang < 0) continue;
    (e.gang == 0 ? mine : rivals).push_back(core::entity_id(i));
  }
  std::vector<core::TelegramEvent> events;
  for (std::uint32_t k = 0; events.size() < core::TelegramInbox::kMaxNotices; ++k) {
    core::TelegramEvent ev;
    ev.kind = static_cast<std::uint8_t>(k % 12);
    const core::Entity& seen = w.entities.entities[rivals[k % rivals.size()] - 1];
    if (ev.kind == 4 || ev.kind == 5) {
      ev.x = static_cast<std::uint16_t>((k * 37) % (w.map->blocks_w * 5));
      ev.y = static_cast<std::uint16_t>((k * 53) % (w.map->blocks_h * 5));
    } else {
      ev.entity = mine[k % mine.size()];
      ev.order_kind = core::order_kind::kGoTo;
      if (ev.kind == 7) {
        ev.gang = static_cast<std::int8_t>(seen.gang);
        ev.seen = rivals[k % rivals.size()];
      }
    }
    events.push_back(ev);
  }
  return events;
}

void BM_EmitFullQueue(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city();
  core::World& w = *city.world;
  const std::vector<core::TelegramEvent> events = full_queue(w);
  std::uint64_t filed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.inbox.pending.clear();
    w.inbox.clear_lists();
    w.inbox.notices = events;
    const std::uint32_t before = w.inbox.sequence;
    state.ResumeTiming();
    w.emit_telegrams();
    filed += w.inbox.sequence - before;  // numbered, whether filed or merged away
  }
  state.counters["posted"] = benchmark::Counter(static_cast<double>(filed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmitFullQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
