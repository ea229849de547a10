#pragma once
// The open book over the default city with the real hire page on the
// right: some of the player's team men sent to the pool and the city's
// free men listed for hire; for the pictures and the benchmark.
#include <cstddef>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/hire_page.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::test {

struct HirePageBook : GangPageBook {
  ui::book::HirePage* hire = nullptr;

  HirePageBook(int w, int h, std::size_t pool_men = 6) : GangPageBook(w, h) {
    core::World& wd = world();
    std::size_t sent = 0;
    for (const std::size_t i : city.members[0]) {
      if (sent >= pool_men) break;
      const core::Entity& e = wd.entities.entities[i];
      if (e.subtype == ui::book::kSubtypeHood && e.commander != 0 && e.alive != 0 && wd.send_to_pool(i)) ++sent;
    }
    // Six free men of each hired kind are on the list; the city's own
    // first, then men minted at the headquarters as the city mints them.
    const auto kind_of = [](const core::Entity& e) {
      if (e.gang >= 0 || e.alive == 0 || e.category != core::kCategoryPerson) return -1;
      return e.subtype == 26 ? 0 : e.subtype == 27 ? 1 : e.subtype == 29 ? 2 : -1;
    };
    int free_men[3] = {0, 0, 0};
    for (const core::Entity& e : wd.entities.entities)
      if (const int k = kind_of(e); k >= 0) ++free_men[k];
    const core::CellPos hq{wd.gangs[0].hq_x, wd.gangs[0].hq_y};
    constexpr std::uint8_t kSubtypes[3] = {26, 27, 29};
    for (int k = 0; k < 3; ++k)
      for (int n = free_men[k]; n < 6; ++n) wd.mint_civilian(kSubtypes[k], hq, false);
    std::vector<std::uint32_t>& reg = wd.hire_registers[0];
    int listed[3] = {0, 0, 0};
    for (std::size_t i = 0; i < wd.entities.size(); ++i) {
      const int k = kind_of(wd.entities.entities[i]);
      if (k < 0 || listed[k] >= 6) continue;
      reg.push_back(core::entity_id(i));
      ++listed[k];
    }
    hire = &ui::book::install_hire_page(*book);
  }
};

}  // namespace vyr::game::test
