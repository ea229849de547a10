/*
 * Follows damage to buildings from the first hit to the weekly rollover. Most tests build a
 * FireScene, damage a cell through start_fire or damage_cell or set its damage by hand, and then
 * run ticks or single weekly phases. Ticks work off the burn queue, which turns ruins into rubble
 * on the roads around them. The weekly phases pass work along in lists held by the fire list:
 * weekly_rebuild fills them, and later phases raze or restore the cells and empty them. One test
 * takes the whole way through World's own ticks and roll_week.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "core/economy/value_formulas.h"
#include "core/orders/fire_list.h"
#include "tests/core/orders/fire_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::core {
namespace {

using test::FireScene;

std::uint32_t index_at(FireScene& s, std::uint32_t x, std::uint32_t y) { return s.map.index_of(s.cell(x, y)); }

// The side is stored as the prop's view and tells where the road lies from the ruin: 0 west, 1
// north, 2 east, 3 south.
int rubble_on(const Cell& road, int side) {
  return static_cast<int>(std::count_if(road.props.begin(), road.props.end(), [&](const CellProp& p) {
    return p.sprite == kRubbleProp && p.view == side;
  }));
}

TEST(FireDamage, CityBuildingsAndLots) {
  // A city building is always left at level 1, whatever the fire.
  for (const int kind : {0, 1, 2, 3}) {
    FireScene s;
    Cell& office = s.building(2, 2, 8);
    // Starts above the expected result, so the level has to be set to 1 and not merely raised.
    office.damage_level() = 7;
    auto env = s.env();
    EXPECT_EQ(s.fire.damage_cell(env, office, kind, 200, &s.rng), 0);
    EXPECT_EQ(office.damage_level(), 1) << kind;
    // Kind 1 gives the worst class, 3, kind 2 gives 2, and kinds 0 and 3 give 1.
    EXPECT_EQ(office.damage_class(), kind == 1 ? 3 : kind == 2 ? 2 : 1) << kind;
  }
  // A lot keeps the worst damage it had: a second bomb, then a fire.
  FireScene s;
  Cell& lot = s.building(2, 2, 1);
  auto env = s.env();
  s.fire.start_fire(env, 2, 2, 1, 0, &s.rng);
  s.fire.start_fire(env, 2, 2, 1, 0, &s.rng);
  s.fire.start_fire(env, 2, 2, 2, 0, &s.rng);
  EXPECT_EQ(lot.damage_class(), 3);
  EXPECT_EQ(lot.damage_level(), 5);
  // The mask covers two bits: 0x40 must be set and 0x100 must be clear.
  EXPECT_EQ(lot.flags & 0x140, 0x40);  // closed
}

TEST(FireDamage, RepairCostsAreFiguredWideAndKeptWithinTheirField) {
  struct Case {
    std::int32_t income;
    int skill;
  };
  // The same skill with a small and a very large income; the second drives the product beyond 32
  // bits before it is divided.
  for (const Case c : {Case{1000, 255}, Case{100000000, 255}}) {
    FireScene s;
    EconomyModel model;
    model.site_rows.resize(1);
    model.site_rows[0].shape = 1;
    model.income_table.assign(16, {c.income});
    EconomyValues values{&model};
    Cell& shop = s.building(2, 2, 3);
    shop.site_class = 4;
    shop.business_row = 0;
    ScriptedRng zeros;  // every roll 80
    auto env = s.env();
    env.economic_model = &model;
    env.model_holder = &values;
    const std::int32_t cost = s.fire.damage_cell(env, shop, 1, c.skill, &zeros);
    const std::int64_t worth = type_value(model, 3, 0, shop.level, 0);
    // With a worth of 1000 this is 255 * 80 * 1200 * 10 / 63000 = 3885, rounded down. The steps
    // must keep this order, as each integer division drops its remainder.
    const std::int64_t wide = std::int64_t{c.skill} * (80 * (worth * 6 / 5)) * 10 / 63000;
    const std::int64_t expected = std::min<std::int64_t>(wide, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cost, expected) << c.income;
    EXPECT_EQ(shop.repair_cost(), static_cast<std::uint32_t>(expected)) << c.income;
    EXPECT_EQ(shop.damage_class(), 3);
    EXPECT_EQ(shop.damage_level(), 5);  // one-cell shops top out at 5
  }
}

TEST(FireDamage, TheCityBuildingNumberFourIsRepairedInItsOwnRollover) {
  FireScene s;
  Cell& four = s.building(2, 2, 8);
  four.sub_kind = 4;
  Cell& five = s.building(7, 7, 8);
  five.sub_kind = 5;
  // Both get the same damage, so the difference after the rollover comes from the sub kind and not
  // from the state they started in.
  for (Cell* c : {&four, &five}) {
    c->damage_level() = 3;
    c->damage_class() = 2;
    c->repair_cost() = 900;
    c->burnt_bits = 4;
  }
  auto env = s.env();
  s.fire.weekly_rebuild(env, &s.rng);
  EXPECT_EQ(four.damage_level(), 0);
  EXPECT_EQ(four.damage_class(), 0);
  EXPECT_EQ(four.repair_cost(), 0u);
  EXPECT_EQ(four.burnt_bits, 0);
  // The repaired cell must also be reported as changed, by its map index.
  EXPECT_NE(std::find(s.map.changed_cells.begin(), s.map.changed_cells.end(),
                      static_cast<std::int32_t>(index_at(s, 2, 2))),
            s.map.changed_cells.end());
  EXPECT_EQ(five.damage_level(), 3);
}

TEST(FireDamage, RuinsSpillRubbleOnceOnEveryRoadSide) {
  FireScene s;
  s.building(1, 2, 1);
  auto env = s.env();
  s.fire.start_fire(env, 1, 2, 1, 0, &s.rng);
  ASSERT_EQ(s.fire.burn_queue.size(), 1u);
  EXPECT_EQ(s.fire.burn_queue[0].delay, 15);
  EXPECT_EQ(s.fire.burn_queue[0].passes, 2);  // east and west neighbours
  // The delay of 15 falls once in two ticks: after 30 ticks the entry is still queued, and the
  // next two ticks finish it.
  s.run(2 * 15);
  EXPECT_EQ(s.fire.burn_queue.size(), 1u);    // still waiting
  s.run(2);
  EXPECT_TRUE(s.fire.burn_queue.empty());
  // Side 0 lies on the road west of the ruin, on its east edge; and so on.
  EXPECT_EQ(rubble_on(s.cell(0, 2), 0), 1);
  EXPECT_EQ(rubble_on(s.cell(1, 1), 1), 1);
  EXPECT_EQ(rubble_on(s.cell(2, 2), 2), 1);
  EXPECT_EQ(rubble_on(s.cell(1, 3), 3), 1);
  // Positions within a cell run from 0 to 95. The road to the west gets its rubble at its east
  // edge, 95, and the road to the south at its north edge, 0.
  EXPECT_EQ(s.cell(0, 2).props[0].sub_x, 95);
  EXPECT_EQ(s.cell(1, 3).props[0].sub_y, 0);
  // A later fire on the ruin and its two passes add nothing.
  s.fire.start_fire(env, 1, 2, 1, 0, &s.rng);
  // Longer than the 32 ticks the first fire needed, so the second one has had its passes before
  // the count is compared.
  s.run(40);
  EXPECT_EQ(s.fire.rubble.size(), 4u);
  EXPECT_EQ(s.cell(0, 2).props.size(), 1u);

  // A scorched building: the cell is marked, no rubble.
  FireScene t;
  t.building(1, 2, 3).damage_class() = 2;
  auto tenv = t.env();
  t.fire.spread_in_block(tenv, 1, 2, &t.rng);
  EXPECT_EQ(t.cell(1, 2).scorched(), 1);
  EXPECT_TRUE(t.fire.rubble.empty());
}

TEST(FireDamage, RuinTilesComeFromTheRuinRowsByTheNeighbours) {
  LocationTable table;
  table.locations.resize(1);
  table.ruin_ground = {LocationTable::ruin_row_from(100), LocationTable::ruin_row_from(200)};
  table.ruin_upper = {LocationTable::ruin_row_from(300)};
  table.ruin_extra = {LocationTable::ruin_row_from(400)};
  FireScene s;
  s.fire.attached_locations = &table;
  Cell& ruin = s.building(1, 2, 3);
  ruin.layer_levels = {0, 2, 5};  // an odd top: the layer below it is an extra
  ruin.damage_class() = 3;
  s.building(1, 1, 3).layers = {1, 2};   // north, standing, two layers: 8 on layers 0 and 1
  s.building(0, 2, 6).layers = {1};      // west, one layer: 2 on layer 0
  // The first draw, 1, picks the second ground row, the one from 200. The upper and extra tables
  // have one row each, so the other draw has nothing to choose between.
  ScriptedRng draws({1, 0});
  auto env = s.env();
  s.fire.burn_look(env, ruin, &draws);
  EXPECT_EQ(draws.draws(), 2u);
  // Each tile is the row's base plus the bits of the neighbours that reach that layer. Ground: 200
  // + 8 + 2 = 210, with north and west. Middle: 400 + 8 = 408, north alone. Top: 300, as no
  // neighbour is that high.
  EXPECT_EQ(ruin.layers, (std::vector<std::uint16_t>{200 + (8 | 2), 400 + 8, 300}));
  EXPECT_EQ(ruin.cut_upper, 541);
  EXPECT_EQ(ruin.cut_ground, 0xFFFF);

  // Without all three rows the ruin keeps its tiles and draws nothing.
  table.ruin_extra.clear();
  Cell& other = s.building(2, 3, 3);
  other.damage_class() = 3;
  ScriptedRng none;
  s.fire.burn_look(env, other, &none);
  EXPECT_EQ(none.draws(), 0u);
  EXPECT_EQ(other.layers, (std::vector<std::uint16_t>{10, 11, 12}));
}

TEST(FireDamage, DestroyedOwnerlessBuildingsAreRazedThroughTheirMasterCell) {
  FireScene s;
  Cell& master = s.building(2, 2, 3);
  Cell& part = s.cell(2, 1);
  FireScene::link(part, master);
  part.layers = {5, 6};
  master.damage_class() = 3;
  master.damage_level() = 2;
  master.manager_id = 0;
  Cell& owned = s.building(7, 7, 3);
  owned.damage_class() = 3;
  owned.damage_level() = 2;
  // Gang 0 is a real owner; having none is written as -1.
  owned.owner_gang = 0;
  auto env = s.env();
  s.fire.weekly_rebuild(env, &s.rng);
  EXPECT_EQ(s.fire.destroyed_unowned, std::vector<std::uint32_t>{index_at(s, 2, 2)});
  // A listed part on its own is not razed.
  s.fire.destroyed_unowned.push_back(index_at(s, 2, 1));
  s.fire.weekly_transfers(env);
  // Flag 0x80 marks a cell for razing in the next phase. The part gets it through its master.
  EXPECT_NE(part.flags & 0x80, 0);
  s.fire.weekly_clear_marked(env);
  EXPECT_EQ(s.fire.cells_razed, 2u);
  for (const Cell* c : {&master, &part}) {
    EXPECT_EQ(c->kind, 1);
    EXPECT_FALSE(c->has_anchor());
    // 256 is 0x100 alone, so the razing mark 0x80 and the closed bit 0x40 are both gone.
    EXPECT_EQ(c->flags, 256);
    EXPECT_EQ(c->damage_level(), 2);
    EXPECT_EQ(c->layers.size(), 1u);
  }
  EXPECT_EQ(owned.kind, 3);  // an owner keeps his ruin
  EXPECT_TRUE(s.fire.destroyed_unowned.empty());
}

TEST(FireDamage, ABombedShopIsALotAfterTheRolloverWithRubbleOnItsRoads) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  world.economic_model = std::make_unique<EconomyModel>();
  world.economic_model->site_rows.resize(1);
  world.economic_model->site_rows[0].shape = 1;
  // The reference is kept across the ticks and the rollover, which relies on the map's cells
  // staying in place.
  Cell& shop = *world.map->cell_at(2, 2);
  shop.kind = 3;
  shop.site_class = 4;
  shop.business_row = 0;
  shop.layers = {10, 11, 12};
  ImpactEnv env;
  env.map = world.city_map();
  env.entities = &world.entities;
  env.economic_model = world.economic_model.get();
  env.parity = true;
  world.fire.start_fire(env, 2, 2, 1, 0, world.rng.get());
  // The queue entry needs about 32 ticks, so the rubble is down before the week is rolled.
  for (int t = 0; t < 40; ++t) world.run_sim_tick(1);
  world.roll_week();
  EXPECT_EQ(shop.kind, 1);
  EXPECT_EQ(shop.site_class, 2);
  for (const auto& [x, y, side] : {std::tuple{1u, 2u, 0}, std::tuple{2u, 1u, 1}, std::tuple{3u, 2u, 2}, std::tuple{2u, 3u, 3}}) {
    EXPECT_EQ(rubble_on(*world.map->cell_at(x, y), side), 1) << x << "," << y;
  }
}

TEST(FireDamage, RepairedRuinsAreRebuiltAndIndependentAgain) {
  struct Case {
    std::uint8_t kind;
    std::int8_t owner;
    bool independent;  // an ownerless shop is a civilian business again
  };
  for (const Case c : {Case{3, 0, false}, Case{8, -1, true}}) {
    FireScene s;
    Cell& shop = s.building(2, 2, c.kind);
    shop.site_class = 4;
    shop.owner_gang = c.owner;
    shop.damage_class() = 3;
    shop.damage_level() = 1;
    shop.damage_processed() = 1;
    shop.burnt_bits = 1;
    shop.layer_mask = 0xFF;
    auto env = s.env();
    s.fire.weekly_rebuild(env, &s.rng);
    EXPECT_EQ(s.fire.destroyed_level_one, std::vector<std::uint32_t>{index_at(s, 2, 2)}) << int{c.kind};
    EXPECT_EQ(s.fire.level_one, std::vector<std::uint32_t>{index_at(s, 2, 2)}) << int{c.kind};
    // Set between the two phases on purpose: the rebuild has to see level 1 to list the cell, and
    // weekly_ruins has to see 0 to treat it as repaired.
    shop.damage_level() = 0;  // the week's works
    s.fire.weekly_ruins(env, &s.rng);
    EXPECT_EQ(shop.layer_mask, 0);
    EXPECT_EQ(shop.burnt_bits, 0);
    EXPECT_EQ(shop.independent, c.independent ? 1 : 0) << int{c.kind};
    if (c.independent) {
      // A business that is independent again gets its control values worked out afresh for all
      // four gangs.
      for (int g = 0; g < 4; ++g) EXPECT_EQ(shop.control[g], s.map.gang_control(shop, g, 0, 0, true)) << g;
    }
    EXPECT_TRUE(s.fire.destroyed_level_one.empty());
    EXPECT_TRUE(s.fire.level_one.empty());
  }
}

}  // namespace
}  // namespace vyr::core
