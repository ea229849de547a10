// The newspaper's steps of the weekly rollover on the default city with 200
// dead this week, 500 crime cases (bombings, killings and fires among them,
// in the news, with arrests and verdicts) and a race for mayor running.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/world/world.h"
#include "tests/core/news/news_city.h"

namespace {

using namespace vyr;

using test::NewsCity;

void BM_NewsRollover(benchmark::State& state) {
  NewsCity city;
  for (auto _ : state) {
    city.w.milestone_masks = {};  // every week's milestones to reach again
    city.rollover();
    benchmark::DoNotOptimize(city.w.court_lines.size());
  }
  state.counters["court"] = static_cast<double>(city.w.court_lines.size());
  state.counters["incidents"] = static_cast<double>(city.w.incident_lines.size());
  state.counters["obituaries"] = static_cast<double>(city.w.obituaries.size());
  state.SetLabel("ms per rollover");
}
BENCHMARK(BM_NewsRollover)->Unit(benchmark::kMillisecond);

}  // namespace
