// The whole simulation tick on the ordered default city (400 gang members on
// orders) with two raid squads on their way to premises, against the same
// city without them; squads that finish are sent out again so the load
// stays the same.
#include <benchmark/benchmark.h>

#include "core/world/world.h"
#include "tests/support/world/ordered_city.h"

namespace {

using namespace vyr;

// Two premises cells of the city's gangs, the first two in map order.
std::vector<std::pair<std::uint16_t, std::uint16_t>> raid_targets(const core::World& w) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
  for (const core::Cell& c : w.map->cells) {
    if (c.has_premises == 0 || c.premises.type > 14 || c.premises.owner_gang < 0) continue;
    out.emplace_back(c.x, c.y);
    if (out.size() == 2) break;
  }
  return out;
}

// Sends a squad from the precinct nearest each target, its officers the
// policemen standing nearest that precinct.
void keep_two_squads(core::World& w, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& targets) {
  for (const auto& [x, y] : targets) {
    if (w.raids.targeting(x, y) != nullptr || w.form_raid_squad(x, y, 0, 1)) continue;
    std::vector<std::uint64_t> officers;
    for (std::uint64_t i = 0; i < w.entities.size() && officers.size() < 8; ++i) {
      const core::Entity& e = w.entities.entities[i];
      if (e.category == core::kCategoryPerson && e.alive != 0 && e.subtype == 17 && !w.raids.contains(i)) {
        officers.push_back(i);
      }
    }
    w.raids.form(x, y, officers.empty() ? x : w.entities.entities[officers[0]].x,
                 officers.empty() ? y : w.entities.entities[officers[0]].y, 0, officers, w.entities, w.orders);
  }
}

void run(benchmark::State& state, bool squads) {
  test::OrderedCity city;
  const auto targets = raid_targets(*city.world);
  for (int t = 0; t < 200; ++t) city.tick();
  std::size_t formed = 0;
  for (auto _ : state) {
    if (squads) {
      keep_two_squads(*city.world, targets);
      formed = std::max(formed, city.world->raids.squads.size());
    }
    city.tick();
  }
  state.counters["squads"] = static_cast<double>(formed);
  state.counters["persons"] = static_cast<double>(city.world->entities.size());
  state.SetItemsProcessed(state.iterations());
}

void BM_OrderedCityTickTwoSquads(benchmark::State& state) { run(state, true); }
void BM_OrderedCityTickNoSquads(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_OrderedCityTickTwoSquads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedCityTickNoSquads)->Unit(benchmark::kMicrosecond);

}  // namespace
