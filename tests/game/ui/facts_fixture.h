#pragma once
// A small city for the caption and world-facts tests: two blocks of the
// small economy, four gangs (gang 0 the human one), a business-type table
// whose names carry their indices, and the world's view over them.
#include <memory>
#include <string>
#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "game/ui/world_facts.h"
#include "tests/core/economy/economy_fixture.h"

namespace vyr::game::test {

inline std::vector<data::BusinessType> named_types(std::size_t n) {
  std::vector<data::BusinessType> types(n);
  for (std::size_t i = 0; i < n; ++i) {
    types[i].name = "Type " + std::to_string(i);
    types[i].pr = static_cast<std::int32_t>(1000 + i);
  }
  return types;
}

struct FactsWorld {
  core::World world;
  std::vector<data::BusinessType> types = named_types(16);
  std::unique_ptr<ui::WorldFacts> facts;

  FactsWorld() {
    vyr::test::install_small_economy(world, 2);
    world.gangs[0].human = 1;
    for (std::size_t g = 0; g < 4; ++g) {
      world.gangs[g].name = "Gang " + std::to_string(g);
      world.gangs[g].colour = static_cast<std::int32_t>(g);
    }
    world.business_table = &types;
    facts = std::make_unique<ui::WorldFacts>(world, nullptr, &types);
  }
  core::CellMap& map() { return *world.city_map(); }
  core::Cell& cell(std::uint32_t x, std::uint32_t y) { return *map().cell_at(x, y); }
  std::optional<BuildingCaption> caption(int x, int y) {
    return building_caption(world.city_map(), &types, x, y, world.economic_model.get());
  }
  // A legal business of the given row and owner on a lot, set up as the
  // economy places one.
  core::Cell& business(std::uint32_t x, std::uint32_t y, std::int32_t row, std::int32_t gang) {
    vyr::test::make_fit(*world.economic_model, static_cast<std::size_t>(row));
    vyr::test::make_lot(map(), x, y);
    EXPECT_TRUE(world.place_business(static_cast<int>(x), static_cast<int>(y), row, gang, 0));
    return cell(x, y);
  }
  // Gang premises of racket kind `type` on a lot.
  core::Cell& premises(std::uint32_t x, std::uint32_t y, std::int32_t type, std::int32_t gang) {
    vyr::test::make_lot(map(), x, y);
    EXPECT_TRUE(world.set_up_business(static_cast<int>(x), static_cast<int>(y), type, gang, 0, -1, -1, 0));
    return cell(x, y);
  }
  std::size_t add_person(std::int32_t gang, std::uint8_t subtype) {
    core::Entity e = vyr::test::person(gang, subtype);
    e.tag = static_cast<std::uint32_t>(500 + world.entities.size());
    world.entities.append(e);
    return world.entities.size() - 1;
  }
};

}  // namespace vyr::game::test
