// One frame's worth of the lawyer's reports over the default city with 500
// cases on the docket and a full act list of 4096 acts: the court entries
// and the eleven crime lists, and the lawyer page's report tab states; in
// microseconds a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/lawyer_reports.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::test {
namespace {

vyr::test::DefaultCity& city() {
  static vyr::test::DefaultCity* c = [] {
    auto* city = new vyr::test::DefaultCity(vyr::test::make_default_city());
    core::World& w = *city->world;
    static constexpr std::uint8_t kKinds[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    std::size_t k = 0;
    while (w.orders.gang_acts.size() < core::OrderSystem::kMaxGangActs) {
      const std::vector<std::size_t>& gang = city->members[k % city->members.size()];
      const std::size_t man = gang[(k / 4) % gang.size()];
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
      if (c == nullptr) continue;
      w.justice.add_suspect(serial, core::entity_id(gang[(static_cast<std::size_t>(n) + 1) % gang.size()]),
                            w.entities.entities[culprit].gang);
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

// The lawyer page's six tab states over the same city, as the page works
// them out when it lays out and draws a frame; the gang's lawyer is free.
void BM_LawyerReportTabStates(benchmark::State& state) {
  struct Page {
    std::unique_ptr<ui::WorldFacts> facts;
    AppAssets assets;
    AppRefs refs;
    ui::UiState ui;
    ui::book::BookContext ctx;
    std::unique_ptr<ui::book::LawyerPage> page;
  };
  static Page* p = [] {
    auto* page = new Page;
    core::World& w = *city().world;
    w.gangs[0].lawyer_id = core::entity_id(city().members[0].back());
    page->facts = std::make_unique<ui::WorldFacts>(w, nullptr, nullptr);
    page->refs.world = &w;
    page->refs.assets = &page->assets;
    page->ctx.app = &page->refs;
    page->ctx.facts = page->facts.get();
    page->ctx.ui = &page->ui;
    page->ui.left_page = 8;
    page->page = std::make_unique<ui::book::LawyerPage>(&page->ctx);
    return page;
  }();
  int enabled = 0;
  for (auto _ : state) {
    const auto states = p->page->report_tab_states();
    enabled = 0;
    for (const int s : states) enabled += s == ui::book::kTabEnabled ? 1 : 0;
    benchmark::DoNotOptimize(states);
  }
  state.counters["enabled"] = enabled;
}
BENCHMARK(BM_LawyerReportTabStates)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::test
