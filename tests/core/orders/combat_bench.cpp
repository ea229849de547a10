// The whole simulation tick on the default city while gang members fight:
// 20 bouts (40 fighters paired across two gangs) and 10 shooters hunting
// members of another gang. Fights that end are replaced, so the load stays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/orders/order_system.h"
#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

struct FightingCity {
  static constexpr std::size_t kBouts = 20, kShooters = 10;

  FightingCity() : city(test::make_default_city()) {
    core::World& w = *city.world;
    core::OrderSystem& o = w.orders;
    o.combat_tables.hit.assign(7, std::vector<std::int32_t>(20, 40));
    o.combat_tables.damage.assign(7, std::vector<std::int32_t>(160, 3));
    o.character_types_loaded = 1;
    for (int move = 0; move < 16; ++move) {
      for (int sel = 0; sel < 4; ++sel) {
        o.bout_transitions.push_back({core::BoutTransition{static_cast<std::uint8_t>((move + sel) % 13), 4, 1, 3},
                                      core::BoutTransition{static_cast<std::uint8_t>((move * 5 + sel) % 13), 6, 0, 0}});
      }
    }
    for (std::size_t g = 0; g < city.members.size(); ++g) {
      for (std::size_t i : city.members[g]) {
        if (w.entities.entities[i].subtype == 29) hoods[g % 2].push_back(i);
      }
    }
  }

  bool usable(std::size_t i) const {
    const core::Entity& e = city.world->entities.entities[i];
    return e.alive != 0 && e.held == 0 && e.captive_flag == 0 && e.in_vehicle == 0 && e.burning == 0;
  }

  // Pairs fresh fighters off until there are enough bouts, and hands out
  // kill orders until there are enough shooters.
  void top_up() {
    core::World& w = *city.world;
    core::OrderSystem& o = w.orders;
    std::size_t pairs = 0;
    for (const core::BoutRecord& r : o.bouts.records) pairs += r.state != 9 ? 1 : 0;
    pairs /= 2;
    for (int tries = 0; pairs < kBouts && tries < 64; ++tries) {
      const std::size_t a = hoods[0][next_fighter++ % (hoods[0].size() / 2)];
      const std::size_t b = hoods[1][next_fighter++ % hoods[1].size()];
      if (!usable(a) || !usable(b) || o.bouts.find(a) != nullptr || o.bouts.find(b) != nullptr) continue;
      core::Entity& eb = w.entities.entities[b];
      const core::Entity& ea = w.entities.entities[a];
      eb.x = ea.x;
      eb.y = ea.y;
      w.movement.cancel_walk(b);
      o.start_bout(a, core::entity_id(b), ea.facing, w.movement, *w.rng);
      o.start_bout(b, core::entity_id(a), eb.facing, w.movement, *w.rng);
      ++pairs;
    }
    // The shooters come from the other half of the gang and hunt the
    // nearest man of the other gang.
    const std::size_t half = hoods[0].size() / 2;
    while (shooters.size() < kShooters) shooters.push_back(hoods[0][half + shooters.size()]);
    for (std::size_t& s : shooters) {
      if (!usable(s)) s = hoods[0][half + next_shooter++ % (hoods[0].size() - half)];
      if (o.current_order(s) != nullptr || !usable(s) || o.bouts.find(s) != nullptr) continue;
      w.entities.entities[s].carried_item = 1;
      core::Order kill;
      kill.kind = core::order_kind::kKillPerson;
      const core::Entity& se = w.entities.entities[s];
      std::size_t t = hoods[1].front();
      int best = -1;
      for (std::size_t c : hoods[1]) {
        const core::Entity& ce = w.entities.entities[c];
        const int d = std::abs(ce.x - se.x) + std::abs(ce.y - se.y);
        if (usable(c) && o.bouts.find(c) == nullptr && (best < 0 || d < best)) {
          best = d;
          t = c;
        }
      }
      kill.target_entity = core::entity_id(t);
      kill.target_tag = w.entities.entities[t].tag;
      o.push_order(s, kill);
    }
  }

  test::DefaultCity city;
  std::vector<std::size_t> hoods[2];
  std::vector<std::size_t> shooters;
  std::size_t next_fighter = 0;
  std::size_t next_shooter = 0;
};

void BM_SimTickWithBoutsAndShooters(benchmark::State& state) {
  FightingCity f;
  for (int t = 0; t < 50; ++t) {
    f.top_up();
    f.city.world->run_sim_tick(1);
  }
  f.city.world->tick_profile = {};
  std::size_t records = 0;
  const std::uint32_t kills_before = f.city.world->week_stats.kills;
  for (auto _ : state) {
    f.top_up();
    f.city.world->run_sim_tick(1);
    records += f.city.world->orders.bouts.records.size();
  }
  const core::TickProfile& p = f.city.world->tick_profile;
  const double ticks = p.ticks > 0 ? static_cast<double>(p.ticks) : 1.0;
  state.counters["orders_us"] = p.ord * 1e6 / ticks;  // the order pass, bouts included
  state.counters["kills"] = static_cast<double>(f.city.world->week_stats.kills - kills_before);
  state.counters["persons"] = static_cast<double>(f.city.world->entities.size());
  state.counters["bout_records"] = static_cast<double>(records) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimTickWithBoutsAndShooters)->Unit(benchmark::kMicrosecond);

}  // namespace
