// The morale phase's three weekly steps on the default city with sixty
// members a gang: the takings to the crew heads, the reset with its pay
// review, and the most-wanted update.
#include <benchmark/benchmark.h>

#include "tests/support/world/default_city.h"

namespace {

using vyr::core::World;

constexpr std::int32_t kMembers = 60;

void BM_SnapshotGangIncome(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city(kMembers);
  World& w = *city.world;
  vyr::core::IncomeSnapshot snapshot;
  for (auto _ : state) {
    w.snapshot_gang_income(snapshot);
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["entities"] = static_cast<double>(w.entities.size());
}

void BM_RolloverReset(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city(kMembers);
  World& w = *city.world;
  for (auto _ : state) {
    w.rollover_reset();
    benchmark::DoNotOptimize(w.rollover_marks.data());
  }
  std::int64_t members = 0;
  for (const vyr::core::Entity& e : w.entities.entities) members += e.alive != 0 && e.gang >= 0;
  state.counters["members"] = static_cast<double>(members);
}

void BM_UpdateMostWanted(benchmark::State& state) {
  vyr::test::DefaultCity city = vyr::test::make_default_city(kMembers);
  World& w = *city.world;
  for (auto _ : state) {
    w.update_most_wanted();
    benchmark::DoNotOptimize(w.most_wanted.ids.data());
  }
}

}  // namespace

BENCHMARK(BM_SnapshotGangIncome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RolloverReset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateMostWanted)->Unit(benchmark::kMillisecond);
