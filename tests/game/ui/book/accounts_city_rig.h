#pragma once
// The open book over the default city with the synthetic install's art and
// the accounts pages installed: the accountant page on the left, the ledger
// and the graphs on the right, an accountant hired from the list; for the
// pictures and the benchmark.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/world/world.h"
#include "game/ui/book/accountant_page.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/graphs_page.h"
#include "game/ui/book/ledger_page.h"
#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::test {

struct AccountsCityBook : MapCityBook {
  ui::book::LedgerPage* ledger = nullptr;
  ui::book::GraphsPage* graphs = nullptr;
  std::int64_t accountant = -1;

  AccountsCityBook(int w, int h) : MapCityBook(w, h) {
    core::World& wd = world();
    const std::size_t before = wd.entities.size();
    wd.mint_civilian(ui::book::kSubtypeAccountant, core::CellPos{wd.gangs[0].hq_x, wd.gangs[0].hq_y}, false);
    if (wd.entities.size() > before) {
      wd.hire_registers[0].push_back(core::entity_id(before));
      if (wd.hire_listed(before, 26, 0)) accountant = static_cast<std::int64_t>(before);
    }
    // The gangs are dealt their colours, named, and start with money, as a
    // new game starts them.
    wd.set_player_colour(0);
    static constexpr const char* kNames[4] = {"V. Holt", "M. Crane", "L. Fenn", "S. Marr"};
    for (std::size_t g = 0; g < 4; ++g) {
      wd.gangs[g].name = kNames[g];
      wd.gangs[g].cash = 300'000 + 150'000 * static_cast<std::int64_t>(g);
    }
    name_members();
    book->install(ui::book::PageSlot::kAccountant, std::make_unique<ui::book::AccountantPage>(&book->context()));
    auto l = std::make_unique<ui::book::LedgerPage>(&book->context());
    ledger = l.get();
    book->install(ui::book::PageSlot::kLedger, std::move(l));
    auto g = std::make_unique<ui::book::GraphsPage>(&book->context());
    graphs = g.get();
    book->install(ui::book::PageSlot::kGraphs, std::move(g));
  }
  // The city's weeks run through the weekly rollover, which keeps the
  // history the graphs chart.
  void run_weeks(int n) {
    for (int k = 0; k < n; ++k) world().roll_week();
  }
};

}  // namespace vyr::game::test
