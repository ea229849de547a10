// The gangs' cars: how many each gang gets, their models and places, and
// which unowned cars count as the traffic's street cars.
#include <gtest/gtest.h>

#include "core/movement/driving_system.h"
#include "core/world/gang.h"
#include "tests/core/movement/drive_fixture.h"
#include "tests/support/world/road_city.h"

namespace vyr::core {
namespace {

// Gang 0 plays from the given headquarters cell. Gang 1 has a headquarters as well, so its active
// flag alone accounts for it getting no cars.
std::vector<GangRecord> one_gang(std::int32_t hq_x, std::int32_t hq_y) {
  std::vector<GangRecord> gangs(2);
  gangs[0].active = 1;
  gangs[0].hq_x = hq_x;
  gangs[0].hq_y = hq_y;
  gangs[1].active = 0;  // no cars for a gang out of play
  gangs[1].hq_x = 2;
  gangs[1].hq_y = 2;
  return gangs;
}

// A car by value, not yet in a store; its entity class stays at the default unless a test sets it.
Entity gang_car(std::int32_t gang, std::uint16_t x, std::uint16_t y) {
  Entity e;
  e.category = kCategoryVehicle;
  e.subtype = 13;
  e.gang = gang;
  e.x = x;
  e.y = y;
  return e;
}

std::size_t cars_of(const EntityStore& s, std::int32_t gang) {
  std::size_t n = 0;
  for (const Entity& e : s.entities) n += e.category == kCategoryVehicle && e.subtype == 13 && e.gang == gang;
  return n;
}

TEST(GangCars, TargetsAreRaisedToTheMinimumAndCutToTheMaximum) {
  struct Case {
    int have;
    int target;
    std::size_t made;
  };
  // The target is kept within 2 and 10 and the cars already there count towards it: 4 cars with
  // target 1 need none, 4 with target 20 get 10 - 4 = 6, none with target 0 get 2, and 1 with
  // target 3 gets 2.
  const Case cases[] = {{4, 1, 0}, {4, 20, 6}, {0, 0, 2}, {1, 3, 2}};
  const CellMap map = test::road_grid(6, 6).map();
  for (const Case& c : cases) {
    for (bool lanes : {false, true}) {
      EntityStore s;
      for (int k = 0; k < c.have; ++k) s.append(gang_car(0, static_cast<std::uint16_t>(25 + k), 0));
      s.append(gang_car(0, 25, 4));
      s.entities.back().subtype = 12;  // subtype-12 cars are not counted
      DefaultRng rng(3);
      spawn_gang_cars(s, map, one_gang(12, 12), {c.target}, 2, false, lanes, nullptr, &rng, 10);
      EXPECT_EQ(cars_of(s, 0), static_cast<std::size_t>(c.have) + c.made) << c.have << " " << c.target << lanes;
      EXPECT_EQ(cars_of(s, 1), 0u);
    }
  }
}

TEST(GangCars, ModelsTagsAndRingPlacesInCreationOrder) {
  test::TestCity city = test::road_grid(6, 6);
  const CellMap map = city.map();
  EntityStore s;
  s.append(gang_car(-1, 11, 10));  // the ring's first kerb cell holds a car
  // Without a random source or a vehicle list the models and flags come in one fixed sequence, so
  // they can be compared exactly.
  spawn_gang_cars(s, map, one_gang(12, 12), {3}, 2, false, false, nullptr, nullptr, 10);
  ASSERT_EQ(s.size(), 4u);
  const std::uint16_t models[3] = {9, 13, 14};
  const std::uint16_t fast[3] = {0, 2, 1};
  // Radius 2 around (12, 12), dy outer and dx inner: (10, 10) is a junction
  // without a kerb spot and (11, 10) is taken.
  const std::pair<int, int> cells[3] = {{12, 10}, {13, 10}, {10, 11}};
  for (std::size_t k = 0; k < 3; ++k) {
    const Entity& car = s.entities[k + 1];
    EXPECT_EQ(car.motion, models[k]) << k;
    EXPECT_EQ(car.role, fast[k]) << k;
    // The subtraction wraps in 32 bits: the first car's tag is 0xFDA00000, the next 0xFDA00001.
    EXPECT_EQ(car.tag, static_cast<std::uint32_t>(k) - 0x2600000u) << k;
    EXPECT_EQ(car.entity_class, 253);
    EXPECT_EQ(car.gang, 0);
    EXPECT_EQ(car.x, cells[k].first) << k;
    EXPECT_EQ(car.y, cells[k].second) << k;
    std::int32_t sx = 0, sy = 0;
    std::uint8_t facing = 0;
    ASSERT_TRUE(parking_spot(map.cell_at(car.x, car.y)->shape, sx, sy, facing));
    EXPECT_EQ(car.sub_x, sx);
    EXPECT_EQ(car.sub_y, sy);
    EXPECT_EQ(car.facing, facing);
  }
}

TEST(GangCars, AVehicleListReplacesSubtypeFastFlagAndModel) {
  const CellMap map = test::road_grid(6, 6).map();
  EntityStore s;
  // Both entries carry a 1 in the second field, yet the subtype-12 car is expected to keep role 0
  // and the subtype-13 car to get role 1. The third car has no entry.
  const std::vector<std::vector<GangVehicleEntry>> lists = {{{12, 1, 40}, {13, 1, 41}}};
  spawn_gang_cars(s, map, one_gang(12, 12), {3}, 2, true, true, &lists, nullptr, 10);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s.entities[0].subtype, 12);
  EXPECT_EQ(s.entities[0].role, 0);
  EXPECT_EQ(s.entities[0].motion, 40);
  EXPECT_EQ(s.entities[1].role, 1);
  EXPECT_EQ(s.entities[1].motion, 41);
  EXPECT_EQ(s.entities[2].motion, 9) << "uniform model past the list";
  for (const Entity& e : s.entities) EXPECT_TRUE(road_cell(map.cell_at(e.x, e.y)));
}

TEST(GangCars, StreetCarsStandOnRoadsOrOpenAvenueTrack) {
  struct Case {
    std::uint8_t shape;
    std::uint8_t access;
    std::int32_t gang;
    std::uint8_t entity_class;
    bool street;
    bool listed;  // the free-car list does not look at the class
  };
  // With access 1 shapes 37 and 38 pass and 39 fails; access 2 rules out shape 37. The last three
  // rows keep shape 3 and vary owner and class: an owned car fails both checks, while class 252
  // fails the street check alone.
  const Case cases[] = {
      {37, 1, -1, 253, true, true},  {39, 1, -1, 253, false, false}, {37, 2, -1, 253, false, false},
      {38, 1, -1, 253, true, true},  {3, 0, -1, 253, true, true},    {3, 0, 0, 253, false, false},
      {3, 0, -1, 252, false, true},
  };
  for (const Case& c : cases) {
    test::TestCity city(1, 1);
    city.street(2, 2, c.shape, c.access);
    const CellMap map = city.map();
    EntityStore s;
    Entity car = gang_car(c.gang, 2, 2);
    car.entity_class = c.entity_class;
    s.append(car);
    EXPECT_EQ(s.entities[0].is_street_car(map), c.street) << int(c.shape);
    EXPECT_EQ(!list_free_street_cars(s, map).empty(), c.listed) << int(c.shape);
    // An occupant takes the car off the free list, also in the rows where it was listed a moment
    // ago.
    s.entities[0].occupant = 1;
    EXPECT_TRUE(list_free_street_cars(s, map).empty());
  }
}

TEST(GangCars, ReparkingKeepsAFreeKerbCellElseTakesTheNearestFreeOne) {
  test::DriveWorld w(test::road_grid(4, 4));
  const std::size_t kept = w.add_car(11, 10);
  w.at(kept).sub_x = 30;
  const std::size_t moved = w.add_car(10, 10);  // a junction: no kerb spot
  const std::size_t blocker = w.add_car(11, 9);
  w.at(blocker).gang = -1;
  // Unowned and of subtype 12, the blocker is not among the gang cars to repark, yet it still
  // fills its kerb spot.
  w.at(blocker).subtype = 12;
  w.bind();
  ASSERT_EQ(w.driving.gang_cars.size(), 2u);
  w.driving.repark_idle_cars(w.store);
  EXPECT_EQ(w.at(kept).x, 11);
  EXPECT_EQ(w.at(kept).y, 10);
  // The car keeps its cell but is set onto the kerb spot there, from sub_y 48 to 44.
  EXPECT_EQ(w.at(kept).sub_y, 44);
  EXPECT_EQ(w.at(kept).facing, 4);
  // Radius 1 around (10, 10): junctions, the blocked westbound cell, the kept
  // car's cell, then (9, 11) on the southbound lane.
  EXPECT_EQ(w.at(moved).x, 9);
  EXPECT_EQ(w.at(moved).y, 11);
  EXPECT_EQ(w.at(moved).sub_x, 52);
  EXPECT_EQ(w.at(moved).facing, 8);
}

TEST(GangCars, NewCarsParkInTheNearestFreeLaneAndRegister) {
  test::DriveWorld w(test::road_grid(4, 4));
  w.bind();
  Entity car = gang_car(0, 12, 12);
  car.facing = 3;
  DefaultRng rng(1);
  // The car is not in the store yet: this call fills in its place, and appending and registering
  // follow, because registering takes a store index.
  ASSERT_TRUE(w.driving.park_new_car(w.store, w.map, 12, 12, car, &rng));
  EXPECT_TRUE(road_cell(w.map.cell_at(car.x, car.y)));
  EXPECT_LE(std::max(std::abs(car.x - 12), std::abs(car.y - 12)), 3);
  w.store.append(car);
  w.driving.register_gang_car(w.store, w.store.size() - 1);
  w.driving.register_gang_car(w.store, w.store.size());  // past the store
  EXPECT_EQ(w.driving.gang_cars.size(), 1u);
  // The watch list has one entry per gang car; -1 marks one just registered.
  EXPECT_EQ(w.driving.gang_car_watch, std::vector<std::int32_t>{-1});
}

}  // namespace
}  // namespace vyr::core
