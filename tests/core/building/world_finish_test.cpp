// Finishing a built or imported world: gang-car targets, station units,
// persons from the image's lists and the derived tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::gang_at;

// Runs one table of cases through plan_gang_cars. Targets, bounds and the setting flag are checked
// apart because they do not come from the same source: with both a setting and given counts, the
// counts supply the targets while the setting still supplies the bounds.
TEST(GangCarPlan, TargetsAndBoundsByHowTheWorldWasMade) {
  struct Case {
    const char* name;
    std::uint8_t new_game;
    std::int32_t cars_setting;
    bool given;
    bool image;
    std::int32_t hint;
    std::vector<std::int32_t> targets;
    std::int32_t minimum, maximum;
    bool from_setting;
  };
  // The setting matters in a new game and is ignored on import, as the fourth case shows with 3
  // set and from_setting false. Given counts win over both the setting and the image's lists. With
  // neither counts, setting nor image, the targets are zero.
  const std::vector<Case> cases = {
      {"new game, setting", 1, 3, false, false, 0, {3, 0, 3}, 0, 0x100000, true},
      {"new game, setting and counts", 1, 3, true, false, 0, {7, 8, 9}, 0, 0x100000, true},
      {"counts without setting", 1, -1, true, false, 0, {7, 8, 9}, 2, 10, false},
      {"import, counts given", 0, 3, true, true, 0, {7, 8, 9}, 2, 10, false},
      {"import, hint 0", 0, -1, false, true, 0, {2, 0, 1}, 0, kImportCarCap, false},
      {"import, hint 1", 0, -1, false, true, 1, {2, 0, 1}, 2, 10, false},
      {"import, hint 118", 0, -1, false, true, 118, {2, 0, 1}, 2, 10, false},
      {"import, hint 119", 0, -1, false, true, 119, {2, 0, 1}, 0, kImportCarCap, false},
      {"nothing known", 0, -1, false, false, 0, {0, 0, 0}, 2, 10, false},
  };
  for (const Case& c : cases) {
    World w;
    w.gangs = {gang_at(1, 1), gang_at(2, 2), gang_at(3, 3)};
    // An inactive gang gets target 0 from the setting, as in {3, 0, 3}, but keeps its 8 when the
    // counts are given.
    w.gangs[1].active = 0;
    w.new_game = c.new_game;
    // Setting 6 holds the number of cars per gang, and the cases use -1 for no setting.
    w.setup.values[6] = c.cars_setting;
    // Four counts for three gangs: the plan is as long as the gang list, so the 10 is left out.
    w.car_targets = {7, 8, 9, 10};
    w.car_targets_given = c.given ? 1 : 0;
    // The hint changes the bounds on import from an image. Values 1 and 118 give 2 to 10, while 0
    // and 119, just outside that range, give 0 to kImportCarCap.
    w.load_hint = c.hint;
    if (c.image) {
      w.image.gangs.ok = true;
      // Targets on import are the lengths of these lists: two cars, none for gang 1, and one,
      // which gives {2, 0, 1}.
      w.image.gangs.gangs[0].vehicles = {{12, 5, 300}, {7, 6, 301}};
      w.image.gangs.gangs[2].vehicles = {{13, 9, 302}};
    }
    const GangCarPlan plan = w.plan_gang_cars();
    EXPECT_EQ(plan.targets, c.targets) << c.name;
    EXPECT_EQ(plan.minimum, c.minimum) << c.name;
    EXPECT_EQ(plan.maximum, c.maximum) << c.name;
    EXPECT_EQ(plan.from_setting, c.from_setting) << c.name;
    if (c.image && !c.given) {
      // The sizes are asserted before the lists are indexed, since a short list would make the
      // next reads invalid.
      ASSERT_EQ(plan.vehicle_lists.size(), 3u) << c.name;
      ASSERT_EQ(plan.vehicle_lists[0].size(), 2u);
      // The entry {12, 5} keeps subtype 12 and gets fast 0, while {7, 6} turns into subtype 13
      // with fast 6.
      EXPECT_EQ(plan.vehicle_lists[0][0].subtype, 12);
      EXPECT_EQ(plan.vehicle_lists[0][0].fast, 0);
      EXPECT_EQ(plan.vehicle_lists[0][1].subtype, 13);
      EXPECT_EQ(plan.vehicle_lists[0][1].fast, 6);
      ASSERT_EQ(plan.vehicle_lists[2].size(), 1u);
      EXPECT_EQ(plan.vehicle_lists[2][0].model, 302);
    } else {
      // Given counts leave the vehicle lists empty even when the image has some.
      EXPECT_TRUE(plan.vehicle_lists.empty()) << c.name;
    }
  }
}

TEST(FinishWorld, NewGameSettingBecomesTheGangsCarTargetsAndLoadHintIsCleared) {
  World w;
  test::install_map(w, test::blank_map(4, 4));
  w.gangs = {gang_at(1, 1), gang_at(5, 5)};
  w.gangs[1].active = 0;
  w.new_game = 1;
  w.setup.values[6] = 4;
  w.load_hint = 50;
  w.finalize_load();
  EXPECT_EQ(w.gangs[0].car_target, 4);
  // The plan's zero for a gang out of play is carried through to its own car target.
  EXPECT_EQ(w.gangs[1].car_target, 0);
  EXPECT_EQ(w.load_hint, 0);
  EXPECT_EQ(w.economy_percent, 100);  // no economic model
}

TEST(FinishWorld, TheInboxStartsEmptyButKeepsItsCountersAndMuteFlags) {
  World w;
  test::install_map(w, test::blank_map(4, 4));
  w.gangs = {gang_at(1, 1, 1)};
  w.inbox.telegram_lists[3].push_back(Telegram{});
  w.inbox.telegram_lists[3].push_back(Telegram{});
  w.inbox.withdrawn = {4, 5};
  w.inbox.notices.resize(3);
  // The kept fields get nonzero values so that keeping them can be told from resetting them to
  // zero.
  w.inbox.sequence = 9;
  w.inbox.serial = 8;
  w.inbox.mute[4] = 1;
  w.finalize_load();
  for (const auto& list : w.inbox.telegram_lists) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(w.inbox.withdrawn.empty());
  EXPECT_TRUE(w.inbox.notices.empty());
  EXPECT_EQ(w.inbox.sequence, 9u);
  EXPECT_EQ(w.inbox.serial, 8u);
  EXPECT_EQ(w.inbox.mute[4], 1);
}

// A 12 x 12 city with a station building in two blocks.
class Stations : public ::testing::Test {
 protected:
  void SetUp() override {
    CellMap map = test::blank_map(12, 12);
    // The pairs are block numbers, five cells to a block. Block (2, 1) has its corner at cell (10,
    // 5) and its inner cell at (12, 7). Block (7, 9) gives (35, 45) and (37, 47).
    for (auto [bx, by] : {std::pair{2u, 1u}, std::pair{7u, 9u}}) {
      Cell& building = *map.cell_at(bx * 5, by * 5);
      building.kind = 3;
      building.business_row = 139;
      map.cell_at(bx * 5 + 2, by * 5 + 2)->kind = 3;
    }
    test::install_map(world, std::move(map));
    world.gangs = {gang_at(1, 1)};
    world.new_game = 1;
    // The entries are read from the installed map, so the map must be in place first. Tests can
    // then change the entries before finalize_load uses them.
    for (const StationCell& c : find_station_cells(*world.map)) world.station_entries.push_back({c.x, c.y});
  }
  // Returns pointers into the entity store, so the list must be taken after finalize_load and not
  // kept across a later append.
  std::vector<const Entity*> units() const {
    std::vector<const Entity*> out;
    for (const Entity& e : world.entities.entities) {
      if (e.subtype == 25) out.push_back(&e);
    }
    return out;
  }
  World world;
};

TEST_F(Stations, SixteenUnitsTaggedFromTheFirstStation) {
  ASSERT_EQ(world.station_entries.size(), 2u);
  // A gang member is already present, so the units do not begin at index 0 and the position checks
  // below mean something.
  world.entities.append(test::person(0, 12, 3, 3));
  world.finalize_load();
  const std::vector<const Entity*> u = units();
  ASSERT_EQ(u.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    // Tags run on across stations: the first unit of the second station has 0x7E000008. The first
    // eight units stand at the first station's inner cell, the rest at the second's.
    EXPECT_EQ(u[i]->tag, 0x7E000000u + i);
    EXPECT_EQ(u[i]->x, i < 8 ? 12 : 37);
    EXPECT_EQ(u[i]->y, i < 8 ? 7 : 47);
    EXPECT_EQ(u[i]->entity_class, 249);
    EXPECT_EQ(u[i]->unit_code, 6);
    EXPECT_EQ(u[i]->sub_x, 48);
  }
  ASSERT_EQ(world.incident_stations.stations.size(), 2u);
  ASSERT_EQ(world.incident_stations.units.size(), 16u);
  EXPECT_EQ(world.incident_stations.units[8].station, 1u);
  EXPECT_EQ(world.entities.synthetic_count, 16u);
  // These two values are indices counted from zero, as the direct lookup below shows, unlike the
  // one-based ids that find takes.
  EXPECT_EQ(world.entities.first_synthetic_id, world.incident_stations.units[0].entity);
  EXPECT_EQ(world.entities.entities[world.incident_stations.units[0].entity].tag, 0x7E000000u);
}

TEST_F(Stations, AnEntryWithoutACellKeepsItsRecordAndGetsNoUnits) {
  world.station_entries[0].x = -1;
  world.finalize_load();
  EXPECT_EQ(world.incident_stations.stations.size(), 2u);
  EXPECT_EQ(units().size(), 8u);
  // The eight units belong to the second station, yet their tags start at the base. Numbering
  // follows the units created and leaves no gap for the station without a cell.
  EXPECT_EQ(units()[0]->tag, 0x7E000000u);
  EXPECT_EQ(world.entities.synthetic_count, 8u);
}

TEST_F(Stations, NoStationBuildingNoUnits) {
  // The buildings stay on the map and just the entries go, so finishing the world relies on the
  // entries and does not scan for stations again.
  world.station_entries.clear();
  world.finalize_load();
  EXPECT_TRUE(units().empty());
  EXPECT_EQ(world.entities.synthetic_count, 0u);
}

data::PersonImage image_at(std::int16_t x, std::int16_t y, std::int32_t tag) {
  data::PersonImage p;
  p.kind = 29;
  p.cell_x = x;
  p.cell_y = y;
  p.tag = tag;
  return p;
}

TEST(FinishWorld, ImagesOffTheMapCreateNobody) {
  World w;
  test::install_map(w, test::blank_map(2, 2));  // 10 x 10 cells
  w.gangs = {gang_at(1, 1)};
  data::RoutedImage on, off;
  // Valid cells run from 0 to 9, so (9, 9) is the last one that counts and 10 on either axis is
  // off the map.
  on.image = image_at(9, 9, 501);
  on.route_word = 7;
  off.image = image_at(10, 0, 502);
  w.patrol_images = {on, off};
  w.register_persons = {image_at(0, 10, 503), image_at(3, 4, 504)};
  w.register_persons[1].group_mark = 1;
  StationImage station;
  station.x = 2;
  station.y = 2;
  station.units = {image_at(1, 1, 505), image_at(1, 10, 506)};
  StationImage off_station;  // no found cell and its own cell off the map
  off_station.x = 30;
  off_station.y = 2;
  // This unit's own cell is on the map. It is still not created, because its station has no place.
  off_station.units = {image_at(1, 1, 507)};
  w.station_images = {station, off_station};
  w.finalize_load();
  std::vector<std::uint32_t> tags;
  for (const Entity& e : w.entities.entities) tags.push_back(e.tag);
  // Sorted because the test is about who was created, not in what order.
  std::sort(tags.begin(), tags.end());
  // Tags 502, 503 and 506 fail on their own cells and 507 on its station's. Both stations still
  // keep a record.
  EXPECT_EQ(tags, (std::vector<std::uint32_t>{501, 504, 505}));
  ASSERT_EQ(w.patrol.units.size(), 1u);
  EXPECT_EQ(w.patrol.units[0].cursor, 3);
  EXPECT_EQ(w.incident_stations.stations.size(), 2u);
  EXPECT_EQ(w.incident_stations.units.size(), 1u);
  ASSERT_EQ(w.street_pool.size(), 1u);
  EXPECT_EQ(w.entities.find(w.street_pool[0])->tag, 504u);
  EXPECT_EQ(w.entities.find(w.street_pool[0])->entity_class, 248);
}

TEST(PersonImage, ExtendedFieldsOnlyWithTheExtendedFlag) {
  data::PersonImage image;
  image.member_b10 = 7;
  image.member_b14 = 200;
  image.core_b32 = 4;
  image.core_b33 = 5;
  image.core_bits = 0x1234;
  image.core_flag44 = 1;
  // The low bits name gang 2 and bits 8 to 11 are the known-by mask, here 0xF.
  image.member_word = (1u << 23) | (0xFu << 8) | 2u;
  Entity plain;
  plain.apply_person_image(image);
  // Without member_mark the image's 7 and 200 are ignored in favour of 255 and 128. The look and
  // the sex are taken either way.
  EXPECT_EQ(plain.nickname_index, 255);
  EXPECT_EQ(plain.has_home, 0);
  EXPECT_EQ(plain.alertness, 128);
  EXPECT_EQ(plain.look, 0x1234u);
  EXPECT_EQ(plain.sex, 2);
  image.member_mark = 1;
  Entity extended;
  // The image would give sex 2, as it did for the plain entity, so a preset 1 shows which of the
  // two wins.
  extended.sex = 1;
  extended.apply_person_image(image);
  EXPECT_EQ(extended.sex, 1);  // a sex already set stays
  EXPECT_EQ(extended.nickname_index, 7);
  EXPECT_EQ(extended.has_home, 1);
  EXPECT_EQ(extended.home_x, 4);
  EXPECT_EQ(extended.alertness, 200);
  EXPECT_EQ(extended.scatter, 1);
  // Clearing bit 2 of 0xF gives 0xB.
  EXPECT_EQ(extended.known_by, 0xB);  // own gang 2's bit cleared
}

TEST(ImagePersons, MembersAtTheirCellOrHeadquartersOrDropped) {
  World w;
  test::install_map(w, test::blank_map(2, 2));
  w.gangs = {gang_at(3, 4), gang_at(-1, -1), gang_at(6, 7), gang_at(10, 2)};  // gang 3: one column off the map
  data::PersonImage at_cell = image_at(2, 2, 11);
  data::PersonImage nowhere = image_at(-1, -1, 12);  // 0xFFFF
  data::PersonImage past_edge = image_at(10, 0, 13);
  // A placed member's one-based id is returned, which leaves 0 free to mean that nobody was
  // placed.
  EXPECT_EQ(w.add_image_member(at_cell, 28, 0), 1u);
  // An image with no cell falls back to the headquarters of gang 2, at (6, 7).
  EXPECT_EQ(w.add_image_member(nowhere, 28, 2), 2u);
  EXPECT_EQ(w.add_image_member(past_edge, 28, 1), 0u);
  EXPECT_EQ(w.add_image_member(nowhere, 28, 3), 0u);  // an off-map headquarters places nobody
  // The refused calls leave no empty entity behind.
  EXPECT_EQ(w.entities.size(), 2u);
  const Entity& member = w.entities.entities[1];
  EXPECT_EQ(member.x, 6);
  EXPECT_EQ(member.y, 7);
  EXPECT_EQ(member.entity_class, 8);
  EXPECT_EQ(member.gang, 2);
  EXPECT_EQ(member.tag, 12u);
  // The second argument is not a gang: the person made from the next image has gang -1. The store
  // grows by one over the two calls, since x 10 is off the map.
  w.add_image_person(past_edge, 2);
  w.add_image_person(image_at(9, 9, 14), 2);
  ASSERT_EQ(w.entities.size(), 3u);
  EXPECT_EQ(w.entities.entities[2].entity_class, 14);
  EXPECT_EQ(w.entities.entities[2].gang, -1);
}

TEST(FinishWorld, StancesArmouryAndBosses) {
  World w;
  test::install_map(w, test::blank_map(2, 2));
  w.gangs = {gang_at(1, 1), gang_at(2, 2), gang_at(3, 3)};
  w.gangs[0].stance = {2, 0, 4, 2};
  w.gangs[2].active = 0;
  w.setup.armoury_values = {5, -3};
  Entity boss = test::person(1, 31, 1, 1);
  w.entities.append(test::person(1, 12, 1, 1));
  w.entities.append(boss);
  // The same boss is added twice, as ids 2 and 3, and the first one found is the one recorded.
  w.entities.append(boss);
  w.gangs[1].human = 1;
  w.finalize_load();
  // Three gangs give a 3 by 3 matrix stored row by row, so an entry is found at row times 3 plus
  // column. Inactive gangs keep their row and column.
  ASSERT_EQ(w.stance_matrix.size(), 9u);
  EXPECT_EQ(w.stance_matrix[0 * 3 + 1], 2);
  EXPECT_EQ(w.stance_matrix[0 * 3 + 2], 0);  // gang 2 is out of play
  EXPECT_EQ(w.stance_matrix[1 * 3 + 0], 0);
  // The setup stock goes into row 3, although the gangs here are numbered 0 to 2.
  EXPECT_EQ(w.armoury[3][0], 5);
  EXPECT_EQ(w.armoury[3][5], 0);
  EXPECT_EQ(w.boss_ids[1], 2u);
  EXPECT_EQ(w.human_boss_id, 2u);
  EXPECT_EQ(w.city_hall.hall_gang, -1);
  EXPECT_EQ(w.city_hall.term_weeks, 4u);
  EXPECT_EQ(w.officials_set_up, 0);
}

}  // namespace
}  // namespace vyr::core

namespace vyr::core {
namespace {

TEST(FinishWorld, CourtPersonsOnTheMapStandWithTheActionTablesEntry) {
  World w;
  test::install_map(w, test::blank_map(2, 2));
  w.gangs = {test::gang_at(1, 1)};
  w.image.extras.court_present = true;
  data::CourtImage judge;
  judge.tag = 71;
  judge.x = 4;
  judge.y = 5;
  judge.home_x = 300;  // homes stay 16-bit
  judge.fear = {1, 2, 3, 4};
  data::CourtImage attorney = judge;
  attorney.tag = 72;
  attorney.stat = 201;
  // The copy keeps tag 71, so it is the count of two entities, not the tag, that shows he was left
  // out.
  data::CourtImage off_map = judge;
  off_map.x = 10;
  w.image.extras.judges = {off_map, judge};
  w.image.extras.attorneys = {attorney};
  w.finalize_load();
  ASSERT_EQ(w.entities.size(), 2u);
  const Entity& j = w.entities.entities[0];
  EXPECT_EQ(j.tag, 71u);
  EXPECT_EQ(j.subtype, 21);
  EXPECT_EQ(j.entity_class, 22);
  EXPECT_EQ(j.sprite_action, 16);  // no action table
  EXPECT_EQ(j.home_x, 300);
  // Home coordinates are stored, but they do not by themselves mark the person as having a home.
  EXPECT_EQ(j.has_home, 0);
  EXPECT_EQ(j.fear[3], 4);
  EXPECT_EQ(w.entities.entities[1].subtype, 22);
  EXPECT_EQ(w.entities.entities[1].stats[0], 201);

  World v;
  test::install_map(v, test::blank_map(2, 2));
  v.image.extras.court_present = true;
  v.image.extras.judges = {judge};
  // Filled with -1 except for one cell, so a 9 in the result can come only from row 0, column 2 of
  // the 51-wide table. The first world, with no table, falls back to 16.
  v.movement.actions.cells.assign(kActionCells, -1);
  v.movement.actions.cells[0 * 51 + 2] = 9;
  v.finalize_load();
  ASSERT_EQ(v.entities.size(), 1u);
  EXPECT_EQ(v.entities.entities[0].sprite_action, 9);
}

}  // namespace
}  // namespace vyr::core
