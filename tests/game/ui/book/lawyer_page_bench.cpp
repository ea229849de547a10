// The lawyer page's report tab states, worked out every frame the page is
// laid out and drawn, over the default city with 500 court cases and a full
// act list; in microseconds a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app_refs.h"
#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "tests/support/world/default_city.h"

namespace vyr::game::test {
namespace {

struct LawyerCity {
  vyr::test::DefaultCity city = vyr::test::make_default_city();
  std::unique_ptr<ui::WorldFacts> facts;
  AppAssets assets;
  AppRefs refs;
  ui::UiState ui;
  ui::book::BookContext ctx;
  std::unique_ptr<ui::book::LawyerPage> page;

  LawyerCity() {
    core::World& w = *city.world;
    facts = std::make_unique<ui::WorldFacts>(w, nullptr, nullptr);
    refs.world = &w;
    refs.assets = &assets;
    ctx.app = &refs;
    ctx.facts = facts.get();
    ctx.ui = &ui;
    ui.left_page = 8;
    // A lawyer of the player's gang, free.
    const std::size_t lawyer = city.members[0].back();
    w.gangs[0].lawyer_id = core::entity_id(lawyer);
    // 500 cases against the gangs' men, and the act list full of the
    // gangs' crimes.
    for (std::uint32_t i = 0; i < 500; ++i) {
      core::CrimeCase k;
      k.id = i + 1;
      k.stage = static_cast<std::uint8_t>(i % 8);
      k.suspect_gang = static_cast<std::int32_t>(i % 4);
      const std::vector<std::size_t>& men = city.members[i % 4];
      k.suspects.push_back(core::entity_id(men[i % men.size()]));
      w.justice.cases.push_back(k);
    }
    static constexpr std::uint8_t kKinds[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 5};
    for (std::size_t i = 0; w.orders.gang_acts.size() < 4096; ++i) {
      const std::vector<std::size_t>& men = city.members[i % 4];
      const std::size_t man = men[i % men.size()];
      w.orders.record_gang_act(man, w.entities.entities[man], kKinds[i % 13], 1, 1, 0, {}, 0);
      if (i > 20000) break;
    }
    page = std::make_unique<ui::book::LawyerPage>(&ctx);
  }
};

void BM_LawyerReportTabStates(benchmark::State& state) {
  static LawyerCity* t = new LawyerCity;
  for (auto _ : state) benchmark::DoNotOptimize(t->page->report_tab_states());
  state.counters["acts"] = static_cast<double>(t->city.world->orders.gang_acts.size());
}
BENCHMARK(BM_LawyerReportTabStates)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::game::test
