#pragma once
// The open book over the default city with the real gang page on the left
// and the map page on the right, the roster filled with the human gang's
// lieutenants; for the pictures and the benchmark.
#include <memory>

#include "game/ui/book/gang_page.h"
#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::test {

struct GangPageBook : MapCityBook {
  ui::book::GangPage* page = nullptr;

  // More leaders than the default city's three lieutenants are promoted
  // from the gang's hoods.
  GangPageBook(int w, int h, int leaders = 3) : MapCityBook(w, h) {
    core::World& wd = world();
    int have = 0;
    for (const std::size_t i : city.members[0])
      if (wd.entities.entities[i].subtype == ui::book::kSubtypeLieutenant) ++have;
    for (const std::size_t i : city.members[0]) {
      if (have >= leaders) break;
      core::Entity& e = wd.entities.entities[i];
      if (e.subtype != ui::book::kSubtypeHood || e.alive == 0) continue;
      e.subtype = ui::book::kSubtypeLieutenant;
      e.commander = 0;
      ++have;
    }
    name_members();
    auto p = std::make_unique<ui::book::GangPage>(&book->context());
    page = p.get();
    book->install(ui::book::PageSlot::kGang, std::move(p));
    ui.reselect_unit(*facts);
  }
};

}  // namespace vyr::game::test
