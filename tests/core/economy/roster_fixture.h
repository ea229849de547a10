#pragma once
// A small world for the roster tests: a 6 x 6 block map, four active gangs
// (gang 0 the human one) with headquarters, and men taken on through the
// hire register as the game takes them on.
#include <cstdint>
#include <memory>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::test {

struct RosterWorld {
  std::unique_ptr<core::World> owned = std::make_unique<core::World>();
  core::World& w = *owned;

  RosterWorld() {
    install_map(w, blank_map(6, 6));
    for (int g = 0; g < 4; ++g) {
      w.gangs.push_back(gang_at(2 + 5 * g, 2, g == 0 ? 1 : 0));
      w.gangs.back().cash = 100000;
    }
    w.reanchor_systems();
  }

  core::Entity& at(std::size_t i) { return w.entities.entities[i]; }
  std::uint32_t id(std::size_t i) const { return core::entity_id(i); }

  // A free person of the subtype, at (x, y).
  std::size_t add(std::uint8_t subtype, std::uint16_t x = 3, std::uint16_t y = 3) {
    w.entities.append(person(-1, subtype, x, y));
    const std::size_t i = w.entities.size() - 1;
    w.attach_new_persons(i);
    return i;
  }

  // A man taken on by the gang from its register (role 26: into the pool).
  std::size_t hire(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 3, std::uint16_t y = 3) {
    const std::size_t i = add(subtype, x, y);
    w.take_from_register(i, gang);
    return i;
  }

  // A lieutenant: a hood of the human gang promoted by the player.
  std::size_t lieutenant() {
    const std::size_t i = hire(0, 29);
    w.promote_member(i);
    return i;
  }

  // The gang's boss, recorded as such.
  std::size_t boss(std::int32_t gang) {
    const std::size_t i = hire(gang, 31);
    w.boss_ids[gang] = id(i);
    return i;
  }
};

}  // namespace vyr::test
