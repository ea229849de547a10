// The fire list's tick on the default city with 200 records (standing
// flames and bombs, thrown objects in flight) and 20 burning buildings, and
// the four weekly fire phases after a week of fires.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "core/orders/fire_list.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

// The environment borrows pointers into the world and owns nothing, so the world must outlive it.
// Callers change parity between ticks.
core::ImpactEnv world_env(core::World& w, bool parity) {
  core::ImpactEnv env;
  env.map = w.city_map();
  env.entities = &w.entities;
  env.economic_model = w.economic_model.get();
  env.model_holder = w.value_tables.get();
  env.justice = &w.justice;
  env.gangs = &w.gangs;
  env.counters = &w.week_stats;
  env.requests = &w.fire_requests;
  env.dead = &w.fire_dead;
  env.movement = &w.movement;
  env.pavement = &w.pavement;
  env.parity = parity;
  return env;
}

// Street cells beside the city's building doors.
std::vector<std::pair<std::uint32_t, std::uint32_t>> street_cells(const core::CellMap& map, std::size_t n) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (const core::Cell& c : map.cells) {
    if (c.kind == 0 && (c.road_flags & 1) != 0) out.push_back({c.x, c.y});
    if (out.size() == n) break;
  }
  return out;
}

void burn_buildings(test::DefaultCity& city, core::ImpactEnv& env, int kind, std::size_t first, std::size_t n) {
  core::World& w = *city.world;
  // Every seventh destination burns, and fewer than n when the list runs out. Starting at 0 gives
  // 0, 7, 14 and starting at 3 gives 3, 10, 17, so the two weekly sets never share an entry.
  for (std::size_t k = 0; k < n && first + k * 7 < city.destinations.size(); ++k) {
    // For example 0x00050003 unpacks to x = 3, y = 5.
    const std::uint32_t packed = city.destinations[first + k * 7];  // y << 16 | x
    w.fire.start_fire(env, static_cast<std::int32_t>(packed & 0xFFFF), static_cast<std::int32_t>(packed >> 16), kind,
                      0, w.rng.get());
  }
}

void BM_FireTick(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city();
  core::World& w = *city.world;
  core::ImpactEnv env = world_env(w, true);
  burn_buildings(city, env, 2, 0, 20);
  const std::vector<core::BurnQueueRecord> burning = w.fire.burn_queue;
  const auto streets = street_cells(*w.map, 150);
  for (std::size_t k = 0; k < 200; ++k) {
    // Wraps round when there are fewer cells than records: with 150 cells, records 150 to 199
    // reuse cells 0 to 49. At least one street cell is required.
    const auto [x, y] = streets[k % streets.size()];
    // Gives 50 effects of kind 3, 100 of kind 0 and then 50 tracers.
    if (k < 150) {
      core::spawn_cell_effect(w.fire, k % 3 == 0 ? 3 : 0, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0,
                              w.rng.get());
      w.fire.records.back().lifetime = 1 << 30;  // never acts: a steady load
    } else {
      core::spawn_tracer(w.fire, 3, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 48, 48,
                         static_cast<std::int32_t>(x) + 40, static_cast<std::int32_t>(y) + 3, 48, 48, 0, false);
      w.fire.records.back().lifetime = 1 << 30;
    }
  }
  bool parity = false;
  for (auto _ : state) {
    parity = !parity;
    env.parity = parity;
    w.fire.tick(env, w.rng.get(), 1);
    // Burning buildings leave the queue in time; refilling it from the snapshot keeps later ticks
    // from measuring an empty queue.
    if (w.fire.burn_queue.empty()) w.fire.burn_queue = burning;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = static_cast<double>(w.fire.records.size());
}
BENCHMARK(BM_FireTick);

void BM_FireWeeklyPhases(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city();
  core::World& w = *city.world;
  core::ImpactEnv env = world_env(w, true);
  burn_buildings(city, env, 1, 0, 20);
  burn_buildings(city, env, 2, 3, 20);
  // Parity alternates as in play, and 40 ticks outlast the delay of 15 that a bombed building
  // waits at one count per two ticks.
  for (int t = 0; t < 40; ++t) {
    env.parity = t % 2 == 1;
    w.fire.tick(env, w.rng.get(), 1);
  }
  const core::CellMap damaged = *w.map;
  const core::FireList fires = w.fire;
  env.parity = true;
  for (auto _ : state) {
    // The phases change both the map and the fire list, so each round starts again from the saved
    // damage, with the copying kept off the clock.
    state.PauseTiming();
    *w.map = damaged;
    w.fire = fires;
    env.map = w.city_map();
    state.ResumeTiming();
    // The order matters: the rebuild lists the ruins, the transfers mark the ownerless ones, the
    // next phase razes what is marked, and the last works through the level-one lists.
    w.fire.weekly_rebuild(env, w.rng.get());
    w.fire.weekly_transfers(env);
    w.fire.weekly_clear_marked(env);
    w.fire.weekly_ruins(env, w.rng.get());
  }
  // Restoring the list also restores this counter, so it reports the last round and not a total.
  state.counters["razed"] = static_cast<double>(w.fire.cells_razed);
}
BENCHMARK(BM_FireWeeklyPhases)->Unit(benchmark::kMillisecond);

}  // namespace
