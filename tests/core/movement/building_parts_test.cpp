// The parts of multi-cell buildings in a built city: every walker and car
// query takes a part for its building's main cell, so a building that is
// shut refuses walkers at each of its parts.
#include <gtest/gtest.h>

#include <vector>

#include "core/movement/pavement_system.h"
#include "core/movement/traffic_system.h"
#include "tests/support/world/default_city.h"

namespace vyr::test {
namespace {

TEST(BuildingParts, EveryPartOfTheDefaultCityStandsForItsAnchorAndShutsWithIt) {
  DefaultCity city = make_default_city();
  core::World& w = *city.world;
  core::CellMap& map = *w.map;

  std::vector<core::Cell*> parts;
  std::vector<core::Cell*> anchors;
  int reachable_parts = 0;
  for (core::Cell& c : map.cells) {
    if (!c.is_building_part()) continue;
    ASSERT_TRUE(c.has_anchor()) << c.x << "," << c.y;
    core::Cell* anchor = map.cell_at(c.anchor_x, c.anchor_y);
    ASSERT_NE(anchor, nullptr) << c.x << "," << c.y;
    EXPECT_FALSE(anchor->is_building_part()) << c.x << "," << c.y;
    EXPECT_EQ(w.pavement.site_cell(c), anchor) << c.x << "," << c.y;
    EXPECT_EQ(core::site_cell(map, &c), anchor) << c.x << "," << c.y;
    if (w.pavement.site_reachable(c.x, c.y, w.movement, nullptr)) ++reachable_parts;
    parts.push_back(&c);
    anchors.push_back(anchor);
  }
  EXPECT_GT(parts.size(), 2000u);
  ASSERT_GT(reachable_parts, 0) << "no part takes walkers while its building is open";

  for (core::Cell* a : anchors) a->flags = static_cast<std::uint16_t>(a->flags | 0x080);
  for (const core::Cell* p : parts) {
    core::DefaultRng rng(p->x * 1000u + p->y);
    EXPECT_FALSE(w.pavement.site_reachable(p->x, p->y, w.movement, nullptr)) << p->x << "," << p->y;
    EXPECT_FALSE(w.pavement.site_accepts(p->x, p->y, 0, w.movement, rng)) << p->x << "," << p->y;
  }
}

}  // namespace
}  // namespace vyr::test
