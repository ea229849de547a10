/*
 * Checks how a world ties its systems together and rebuilds the data it derives from its own
 * records. Reanchoring hands the current map and the links between members to the systems, and
 * marks their cached grids and lanes as stale only when the map has changed. The rebuild calls
 * then derive boss ids, boss names, tram data, the hood pool and the owners shown on cells, each
 * from small hand-made stores where most entries exist to be rejected. Entity ids are the index
 * plus one throughout, so 0 means nobody. The last test covers the per-column table that
 * CityDivide computes from the block kinds of a map.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/movement/city_divide.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

TEST(WorldAnchor, WithoutMapEverySystemPointsAtNothing) {
  World world;
  world.reanchor_systems();
  EXPECT_EQ(world.movement.map, nullptr);
  EXPECT_EQ(world.traffic.map, nullptr);
  EXPECT_EQ(world.driving.map, nullptr);
  EXPECT_EQ(world.pavement.map, nullptr);
  EXPECT_EQ(world.orders.env.map, nullptr);
  // Links between the world's own members do not depend on a map, so they have to be in place even
  // now.
  EXPECT_EQ(world.orders.env.entities, &world.entities);
  EXPECT_EQ(world.orders.env.world, &world);
  EXPECT_EQ(world.orders.env.pavement, &world.pavement);
  EXPECT_EQ(world.traffic.hold_probe, &world.driving);
  EXPECT_EQ(world.pavement.appearance, &world.appearance);
  EXPECT_EQ(world.orders.bound, &world.orders);
  // All four callbacks must be set; one empty function fails the whole check.
  EXPECT_TRUE(world.orders.env.look_check && world.orders.env.resolve_bribe &&
              world.orders.env.lose_carried_item && world.orders.env.queue_clone);

  world.rebuild_rail();
  world.refresh_cell_owners();  // both need a map: nothing happens
  EXPECT_TRUE(world.rail.imported_codes.empty());
}

TEST(WorldAnchor, ReanchoringIsIdempotentAndMarksMapChanges) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  world.reanchor_systems();
  EXPECT_EQ(world.movement.map, world.city_map());
  EXPECT_EQ(world.orders.env.map, world.city_map());

  // Planted values stand in for a built grid and clean lanes. The first anchoring may have set the
  // flags, so they are cleared by hand; whatever changes afterwards comes from the next call.
  world.movement.walk_grid = {1, 2, 3};
  world.movement.grid_built = 1;
  world.traffic.lanes_dirty = 0;
  world.driving.dirty = 0;
  world.reanchor_systems();  // same map: nothing dropped, nothing marked
  EXPECT_EQ(world.movement.grid_built, 1);
  EXPECT_EQ(world.movement.walk_grid.size(), 3u);
  EXPECT_EQ(world.traffic.lanes_dirty, 0);
  EXPECT_EQ(world.driving.dirty, 0);

  // Clearing the flag is enough to lose the map. Everything computed from it must go as well, or
  // movement would keep walking on a grid for a city that is no longer there.
  world.has_map = 0;  // the map goes away
  world.reanchor_systems();
  EXPECT_EQ(world.movement.grid_built, 0);
  EXPECT_TRUE(world.movement.walk_grid.empty());
  EXPECT_EQ(world.traffic.lanes_dirty, 1);
  EXPECT_EQ(world.driving.dirty, 1);
  EXPECT_EQ(world.movement.map, nullptr);
}

TEST(WorldAnchor, LeaderIds) {
  World world;
  world.gangs.resize(3);
  world.entities.append(test::person(1, 28));
  world.entities.append(test::person(1, 31));  // id 2: gang 1's boss
  world.entities.append(test::person(1, 31));  // a second boss: the lower index wins
  world.entities.append(test::person(0, 31));  // id 4
  world.entities.append(test::person(5, 31));  // no such gang
  // Carries the boss number 31 and a valid gang, but is no person, so gang 2 stays without a boss.
  Entity car = test::vehicle(31);
  car.gang = 2;
  world.entities.append(car);
  // A stale id in a slot beyond the three gangs; the rebuild must clear it too.
  world.boss_ids[3] = 99;

  world.rebuild_leader_ids();
  EXPECT_EQ(world.boss_ids[0], 4u);
  EXPECT_EQ(world.boss_ids[1], 2u);
  EXPECT_EQ(world.boss_ids[2], 0u);
  EXPECT_EQ(world.boss_ids[3], 0u);
  EXPECT_EQ(world.human_boss_id, 4u);  // no human gang: gang 0's boss

  // The human flag moves the human boss from gang 0's id 4 to gang 1's id 2. Justice and muster
  // are checked only after another reanchoring, which brings them the rebuilt ids.
  world.gangs[1].human = 1;
  world.rebuild_leader_ids();
  EXPECT_EQ(world.human_boss_id, 2u);
  world.reanchor_systems();
  EXPECT_EQ(world.justice.boss_ids[1], 2u);
  EXPECT_EQ(world.muster.boss_ids[0], 4u);
}

// Each stored slot pairs an entity id with a name. Slot 0 is the plain case where all three parts
// are copied; the other three each break one condition.
TEST(WorldAnchor, BossNamesFillOnlyNamelessBosses) {
  World world;
  for (int i = 0; i < 3; ++i) world.entities.append(test::person(i, 31));
  world.entities.entities[1].nickname = "Spike";
  for (int g = 0; g < 4; ++g) world.stored_boss_names[g] = {"First", "Nick", "Last"};
  world.stored_boss_ids[0] = 1;
  world.stored_boss_ids[1] = 2;  // has a nickname: left alone
  world.stored_boss_ids[2] = 9;  // beyond the store
  world.stored_boss_ids[3] = 3;
  // Entity 3 is nameless and would accept a name, but a stored nickname alone does not count as
  // one, so nothing is written.
  world.stored_boss_names[3] = {"", "Only", ""};  // no first or last name
  world.sync_boss_names();
  EXPECT_EQ(world.entities.entities[0].first_name, "First");
  EXPECT_EQ(world.entities.entities[0].nickname, "Nick");
  EXPECT_EQ(world.entities.entities[0].last_name, "Last");
  EXPECT_EQ(world.entities.entities[1].first_name, "");
  EXPECT_EQ(world.entities.entities[1].nickname, "Spike");
  EXPECT_EQ(world.entities.entities[2].nickname, "");
}

TEST(WorldAnchor, RailListsFromTheImportedSection) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  world.entities.append(test::vehicle(8));
  world.entities.append(test::vehicle(8));
  world.image_rail.present = 1;
  world.image_rail.rail_byte = 7;
  world.image_rail.cars = {{1, 11}, {2, 12}};
  // Five bytes for four wagon places: the fifth is dropped. With a single byte, further down, the
  // missing places are filled with 0.
  world.image_rail.unit_bytes = {0x10, 0x20, 0x30, 0x40, 0x50};
  world.rebuild_rail();
  EXPECT_EQ(world.rail.imported_codes, (std::vector<std::uint8_t>{11, 12}));
  EXPECT_EQ(world.rail.imported_engine_flicker, 7);
  EXPECT_EQ(world.rail.imported_wagon_flicker, (std::array<std::uint8_t, 4>{0x10, 0x20, 0x30, 0x40}));

  world.image_rail.unit_bytes = {0x10};
  world.image_rail.cars.pop_back();  // one car for two trams: both lists empty
  world.rebuild_rail();
  EXPECT_TRUE(world.rail.imported_codes.empty());
  EXPECT_EQ(world.rail.imported_wagon_flicker, (std::array<std::uint8_t, 4>{0x10, 0, 0, 0}));

  // A new game ignores the imported section even though it is still present, so the engine and
  // wagon values fall back to 0.
  world.new_game = 1;
  world.rebuild_rail();
  EXPECT_EQ(world.rail.imported_engine_flicker, 0);
  EXPECT_EQ(world.rail.imported_wagon_flicker, (std::array<std::uint8_t, 4>{}));
}

TEST(WorldAnchor, HoodPool) {
  World world;
  Entity a = test::person();
  a.tag = 5;
  a.entity_class = 248;
  world.entities.append(a);  // id 1
  Entity dead = a;
  dead.tag = 6;
  dead.alive = 0;
  world.entities.append(dead);  // id 2
  world.entities.append(dead);  // id 3: a second tag-6 entity, never looked at
  // Id 3 is made alive so that its absence from the pool means something: the search for tag 6
  // stops at the first match, the dead id 2, and does not go on to a living one.
  world.entities.entities[2].alive = 1;
  world.entities.append(test::person());  // id 4
  // kind, pool flag (group_mark), tag
  for (const auto& [kind, pool, tag] : {std::tuple{29, 0, 5}, std::tuple{29, 0, 6}, std::tuple{29, 1, 5},
                                        std::tuple{12, 0, 5}}) {
    data::PersonImage p;
    p.kind = static_cast<std::uint8_t>(kind);
    p.group_mark = static_cast<std::uint8_t>(pool);
    p.tag = tag;
    world.register_persons.push_back(p);
  }
  // Here 0 names nobody, 9 lies beyond the four entities, 2 is dead and 4 comes twice. That leaves
  // 1 and 4, and the old pool entry 77 is replaced, not kept.
  world.hood_ids = {0, 4, 1, 4, 9, 2};
  world.hood_pool = {77};
  world.rebuild_hood_pool();
  EXPECT_EQ(world.hood_pool, (std::vector<std::uint32_t>{1, 4}));
}

TEST(WorldAnchor, CellOwners) {
  World world;
  test::install_map(world, test::blank_map(1, 1));
  CellMap& m = *world.city_map();
  // All six cells share one kind, so the differences below come only from owner, anchor, state,
  // works and flags.
  for (int i = 0; i < 6; ++i) m.cells[i].kind = 3;
  m.cells[0].owner_gang = 2;
  m.cells[1].owner_gang = 1;
  m.cells[1].anchor_x = 0;
  m.cells[1].anchor_y = 0;
  m.cells[2].owner_gang = 3;
  m.cells[2].state_code = 4;
  // Gang 0 is a real owner, so the 255 expected for cells 3 and 4 comes from the works and the
  // flag, not from a missing owner.
  m.cells[3].owner_gang = 0;
  m.cells[3].works_kind = 3;
  m.cells[4].owner_gang = 0;
  m.cells[4].flags = 0x80;
  world.refresh_cell_owners();
  EXPECT_EQ(m.cells[0].owner_cache, 2);
  EXPECT_EQ(m.cells[0].owner_shown, 2);
  EXPECT_EQ(m.cells[1].owner_cache, 255);  // part of a larger building
  EXPECT_EQ(m.cells[2].owner_cache, 3);
  // The cache keeps the true owner while the shown value is hidden: state code 4 affects only what
  // is displayed.
  EXPECT_EQ(m.cells[2].owner_shown, 255);
  EXPECT_EQ(m.cells[3].owner_shown, 255);
  EXPECT_EQ(m.cells[4].owner_shown, 255);
  EXPECT_EQ(m.cells[5].owner_cache, 255);  // no owner
}

TEST(CityDivide, ColumnsTable) {
  // 4 columns x 5 rows of block kinds, row-major; 58 is unassigned.
  const std::vector<std::int32_t> kinds = {
      1,  20, 1,  1,   // row 0
      21, 1,  37, 1,   // row 1
      1,  1,  22, 1,   // row 2
      23, 1,  1,  1,   // row 3
      1,  1,  24, 40,  // row 4
  };
  CellMap map = test::blank_map(4, 5, kinds);
  map.river_band_top = 3;
  map.river_band_bottom = 9;
  const CityDivide divide(map);
  // Column 0 opens with 21 in row 1 and closes with 23 in row 3, giving height 2. Column 2 opens
  // with 22 in row 2 and closes with 24 in row 4, again 2; the 37 above is passed over. Columns 1
  // and 3 hold 20 and 40, which set a first row but make no band.
  EXPECT_EQ(divide.has_band, (std::vector<std::uint8_t>{1, 0, 1, 0}));
  EXPECT_EQ(divide.first_row, (std::vector<std::int32_t>{1, 0, 2, 4}));
  EXPECT_EQ(divide.height, (std::vector<std::int32_t>{2, 0, 2, 0}));
  EXPECT_EQ(divide.layout_a, 3);
  EXPECT_EQ(divide.layout_b, 9);

  const CityDivide empty(test::blank_map(2, 3, {1, 1, 1, 1, 1, 1}));
  // A column without any matching kind reports the row count, 3, as its first row, one past the
  // last valid index.
  EXPECT_EQ(empty.first_row, (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(empty.height, (std::vector<std::int32_t>{0, 0}));

  // A band whose closing kind never comes: height 0.
  const CityDivide open(test::blank_map(1, 3, {1, 22, 1}));
  EXPECT_EQ(open.first_row[0], 1);
  EXPECT_EQ(open.height[0], 0);
}

}  // namespace
}  // namespace vyr::core
