// One frame's worth of the lawyer's reports over the default city with 500
// cases on the docket and a full act list of 4096 acts: the court entries
// and the eleven crime lists, then with the lawyer page's report tab states
// as well; in microseconds a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/lawyer_reports.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::test {
namespace {

// The city is built on the first call and then shared by both benchmarks, so filling the lists
// costs no measured time, but a change one benchmark makes to the world stays for the next.
vyr::test::DefaultCity& city() {
  static vyr::test::DefaultCity* c = [] {
    auto* city = new vyr::test::DefaultCity(vyr::test::make_default_city());
    core::World& w = *city->world;
    // Kind 22 belongs to none of the eleven crime lists, so its acts are walked over but not
    // listed, and the "listed" counter stays below "acts".
    static constexpr std::uint8_t kKinds[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    std::size_t k = 0;
    while (w.orders.gang_acts.size() < core::OrderSystem::kMaxGangActs) {
      const std::vector<std::size_t>& gang = city->members[k % city->members.size()];
      const std::size_t man = gang[(k / 4) % gang.size()];
      // The position is spread over the map by k: act 4095, for example, lies at x 95 and y 20,
      // since 4095 is 20 times 200 plus 95.
      w.orders.record_gang_act(man, w.entities.entities[man], kKinds[k % std::size(kKinds)],
                               static_cast<int>(k % 200), static_cast<int>(k / 200 % 160), 0, {}, 0);
      ++k;
    }
    for (int n = 0; n < 500; ++n) {
      const std::vector<std::size_t>& gang = city->members[static_cast<std::size_t>(n) % city->members.size()];
      const std::size_t culprit = gang[static_cast<std::size_t>(n / 4) % gang.size()];
      const std::uint32_t serial =
          w.justice.file_crime(kKinds[n % 12], w.entities, culprit, 0, 0, 0, nullptr, w.rng.get());
      core::CrimeCase* c = w.justice.find_case(serial);
      // A crime that yields no case is skipped, so the docket can hold fewer than 500; the "cases"
      // counter gives the number really there.
      if (c == nullptr) continue;
      w.justice.add_suspect(serial, core::entity_id(gang[(static_cast<std::size_t>(n) + 1) % gang.size()]),
                            w.entities.entities[culprit].gang);
      // Stages run from 1 to 7 in turn: case 0 gets 1, case 6 gets 7 and case 7 starts again at 1.
      // Those that land on kInCourt also need a docket record, which carries the trial's stage and
      // verdict.
      c->stage = static_cast<std::uint8_t>(1 + n % 7);
      if (c->stage == core::case_status::kInCourt)
        w.justice.docket.push_back({core::DocketEntry::kOnTrial, 2, 1, 0, serial, 0});
    }
    return city;
  }();
  return *c;
}

void BM_LawyerReportsFrame(benchmark::State& state) {
  const core::World& w = *city().world;
  const int gang = ui::WorldFacts::human_gang(w);
  std::size_t entries = 0, acts = 0;
  for (auto _ : state) {
    std::vector<ui::book::CourtEntry> e = ui::book::court_entries(w, gang);
    entries = e.size();
    // Reset in each pass, so the counters report one frame and not the sum over all iterations.
    acts = 0;
    for (int i = 0; i < ui::book::kCrimeListCount; ++i) acts += ui::book::crime_list(w, gang, i).size();
    benchmark::DoNotOptimize(e);
  }
  state.counters["cases"] = static_cast<double>(w.justice.cases.size());
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["acts"] = static_cast<double>(w.orders.gang_acts.size());
  state.counters["listed"] = static_cast<double>(acts);
}
BENCHMARK(BM_LawyerReportsFrame)->Unit(benchmark::kMicrosecond);

void BM_LawyerReportsFrameWithTabStates(benchmark::State& state) {
  core::World& w = *city().world;
  const int gang = ui::WorldFacts::human_gang(w);
  // This gives the human gang a lawyer before the page is asked for its tab states. It writes to
  // the shared city, so the lawyer remains after this benchmark.
  w.gangs[static_cast<std::size_t>(gang)].lawyer_id = core::entity_id(city().members[0].back());
  ui::WorldFacts facts(w, nullptr, nullptr);
  AppAssets assets;
  AppRefs refs;
  refs.world = &w;
  refs.assets = &assets;
  ui::UiState ui;
  ui.left_page = 8;
  ui::book::BookContext ctx;
  ctx.app = &refs;
  ctx.facts = &facts;
  ctx.ui = &ui;
  const ui::book::LawyerPage page(&ctx);
  for (auto _ : state) {
    std::vector<ui::book::CourtEntry> e = ui::book::court_entries(w, gang);
    for (int i = 0; i < ui::book::kCrimeListCount; ++i) benchmark::DoNotOptimize(ui::book::crime_list(w, gang, i));
    benchmark::DoNotOptimize(e);
    benchmark::DoNotOptimize(page.report_tab_states());
  }
}
BENCHMARK(BM_LawyerReportsFrameWithTabStates)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::test
