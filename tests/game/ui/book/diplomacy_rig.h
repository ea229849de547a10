#pragma once
// The open book on the diplomacy spread over the default city with the
// synthetic install's art and the real diplomacy page, for the pictures,
// the snitch's payments and the benchmark.
#include <memory>

#include "app/portrait_lookup.h"
#include "game/ui/book/diplomacy_page.h"
#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::test {

struct DiplomacyBook : MapCityBook {
  ui::book::DiplomacyPage* page = nullptr;

  DiplomacyBook(int w, int h) : MapCityBook(w, h) {
    name_members();
    auto p = std::make_unique<ui::book::DiplomacyPage>(&book->context());
    page = p.get();
    page->portrait = [this](std::uint64_t index) { return sprite_by_key(ui.portraits, assets, world(), index); };
    book->install(ui::book::PageSlot::kDiplomacy, std::move(p));
    ui.left_page = 14;
    ui.right_page = 14;
  }
  // The player knows every man of gang g.
  void know_gang(std::size_t g) {
    for (const std::size_t i : city.members[g]) world().entities.entities[i].known_by |= 1u;
  }
};

}  // namespace vyr::game::test
