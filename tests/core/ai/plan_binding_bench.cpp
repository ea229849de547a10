// Binding a computer gang's week of 200 order templates into teams on the
// default city with three computer gangs of 60 men, in ms per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tests/support/world/default_city.h"

namespace {

using namespace vyr;

constexpr int kRows = 200;

void BM_AiBindPlan(benchmark::State& state) {
  test::DefaultCity city = test::make_default_city(60);
  core::World& w = *city.world;
  std::size_t gang = 0;
  while (gang < w.gangs.size() && w.gangs[gang].human != 0) ++gang;
  if (gang >= w.gangs.size()) {
    state.SkipWithError("no computer gang");
    return;
  }
  const std::vector<std::uint64_t> men = w.ai_available_men(gang);
  if (men.empty()) {
    state.SkipWithError("no available men");
    return;
  }
  core::AiPlanSink sink;
  sink.fill_rota(men);
  std::vector<core::PlanTag> tags;
  const core::GangRecord& g = w.gangs[gang];
  const std::uint8_t kinds[] = {14, 18, 1, 12, 25, 19, 2, 28};
  for (int r = 0; r < kRows; ++r) {
    core::Order o;
    o.kind = kinds[r % 8];
    o.men = static_cast<std::uint8_t>(1 + r % 3);
    // The lower bound of 0 matters because the coordinates are unsigned: an offset past the map's
    // edge would otherwise wrap to a huge number. Row 30, for example, gets an x offset of 210 %
    // 31 - 15 = 9.
    o.target_x = static_cast<std::uint16_t>(std::max(0, g.hq_x + (r * 7) % 31 - 15));
    o.target_y = static_cast<std::uint16_t>(std::max(0, g.hq_y + (r * 11) % 23 - 11));
    w.ai_push_plan_item(sink, o);
    // Tags match rows by position. Ten consecutive rows share a serial, so 200 rows make tasks 1
    // to 20.
    tags.push_back(core::PlanTag{1 + r / 10, r % 5});
  }
  // Binding can change entities, the gang record and the armoury. All three are put back after
  // each call, or later iterations would bind a gang that is already equipped.
  const std::vector<core::Entity> saved_entities = w.entities.entities;
  const core::GangRecord saved_gang = w.gangs[gang];
  const auto saved_armoury = w.armoury;
  std::vector<core::CrewPlan> teams;
  std::size_t kept = 0;
  for (auto _ : state) {
    // The bind edits the plan in place, so each call needs its own copy; making it is part of the
    // measured time.
    std::vector<core::PlannedRow> plan = sink.plan;
    bool more = false;
    w.ai_bind_plan(teams, gang, men, plan, tags, more);
    kept += plan.size();
    state.PauseTiming();
    w.entities.entities = saved_entities;
    w.gangs[gang] = saved_gang;
    w.armoury = saved_armoury;
    state.ResumeTiming();
  }
  state.counters["rows_kept"] = benchmark::Counter(static_cast<double>(kept) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AiBindPlan)->Unit(benchmark::kMillisecond);

}  // namespace
