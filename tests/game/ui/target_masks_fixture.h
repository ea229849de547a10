#pragma once
// A city of 4 x 4 blocks (20 x 20 cells) for the order-target masks: the
// small economy, four gangs with gang 0 the human one, and writers that
// make lots, businesses, premises and persons as the game does.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "game/ui/target_masks.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::test {

struct MaskCity {
  static constexpr std::uint32_t kBlocks = 4;
  core::World world;
  std::vector<data::BusinessType> types = named_types(16);

  MaskCity() {
    vyr::test::install_small_economy(world);
    vyr::test::install_map(world, vyr::test::blank_map(kBlocks, kBlocks, std::vector<std::int32_t>(16, 15)));
    world.gangs[0].human = 1;
    world.business_table = &types;
  }
  core::CellMap& map() { return *world.city_map(); }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map().cell_at(x, y); }

  // A lot, open (vacant) or not.
  core::Cell& lot(std::uint32_t x, std::uint32_t y, bool open = true) {
    core::Cell& c = cell(x, y);
    map().set_kind(c, 1);
    c.part_kind = 1;
    c.site_class = 2;
    c.vacant = open ? 1 : 0;
    return c;
  }
  // A building of kind (3 a business building) and the economy row, with
  // linked parts.
  core::Cell& building(std::uint32_t x, std::uint32_t y, std::uint8_t kind, std::int32_t row,
                       const std::vector<std::pair<std::uint32_t, std::uint32_t>>& parts = {}) {
    core::Cell& c = cell(x, y);
    map().set_kind(c, kind);
    c.part_kind = kind;
    c.site_class = 4;
    c.business_row = static_cast<std::uint8_t>(row);
    for (const auto& [px, py] : parts) {
      core::Cell& p = cell(px, py);
      map().set_kind(p, kind);
      core::make_building_part(p, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
    return c;
  }
  // A lot owned by g: the open lot bought as the economy buys it.
  core::Cell& owned_lot(std::uint32_t x, std::uint32_t y, std::int32_t g, bool open = true) {
    core::Cell& c = lot(x, y, open);
    core::set_cell_gang(map(), c, g);
    return c;
  }
  void own(std::uint32_t x, std::uint32_t y, std::int32_t g) { core::set_cell_gang(map(), cell(x, y), g); }
  void protect(std::uint32_t x, std::uint32_t y, std::int32_t g) { core::set_building_gang(map(), cell(x, y), g); }
  void know(std::uint32_t x, std::uint32_t y, std::int32_t g) {
    core::mark_site_known(map(), x, y, static_cast<std::uint32_t>(g));
  }
  std::uint64_t person(std::uint8_t subtype, std::int32_t gang, std::uint16_t x, std::uint16_t y) {
    core::Entity e = vyr::test::person(gang, subtype, x, y);
    e.tag = static_cast<std::uint32_t>(700 + world.entities.size());
    world.entities.append(e);
    return world.entities.size() - 1;
  }
  core::Entity& entity(std::uint64_t i) { return world.entities.entities[static_cast<std::size_t>(i)]; }

  ui::OrderTargetMasks build(int g = 0) {
    ui::OrderTargetMasks m;
    m.build(map(), world.entities, g, world.movement.pavement_quadrants);
    m.built = true;
    return m;
  }
};

}  // namespace vyr::game::test
