// Journeys by car: the car a rider gets, the stages from the walk to the
// parked car, the aborts, pedestrians in the way and the rollover.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/core/movement/drive_fixture.h"
#include "synth/temp_dir.h"
#include "tests/support/world/fresh_child.h"

namespace vyr::core {
namespace {

using test::DriveWorld;
using test::road_grid;

// 60 x 30 cells: roads on every block's edge, buildings inside.
DriveWorld drive_world(bool divide = false) {
  test::TestCity city = road_grid(12, 6);
  if (divide) {
    for (int bx = 0; bx < 12; ++bx) city.block_kind(bx, 1, 20);  // band over cell rows 6..8
  }
  // Left unbound, so that a test can still place persons and cars or close cells before the
  // systems read them.
  return DriveWorld(std::move(city));
}

TEST(JourneyCar, NearestCarUnderFortySixCellsWithTheLowerIndexOnTies) {
  struct Case {
    std::vector<std::pair<int, int>> cars;
    int expected;  // index among the cars, -1 none
  };
  // The rider stands at (0, 2) and each car lies straight along his row or column, so the distance
  // is one plain difference: (14, 2) is 14 away and (0, 12) is 10. At 45 a car is still taken, at
  // 46 it is not.
  const Case cases[] = {
      {{{10, 2}, {0, 12}}, 0},   // both 10 cells away: the first
      {{{0, 12}, {10, 2}}, 0},
      {{{14, 2}, {0, 12}}, 1},   // the nearer
      {{{46, 2}}, -1},           // 46 cells: never
      {{{45, 2}}, 0},
  };
  for (const Case& c : cases) {
    DriveWorld w = drive_world();
    const std::size_t rider = w.add_member(0, 2);
    std::vector<std::size_t> cars;
    for (auto [x, y] : c.cars) cars.push_back(w.add_car(x, y, 0, entity_id(rider)));
    // It names this rider as its member too, so the gang alone must rule it out.
    w.add_car(1, 0, 1, entity_id(rider));  // another gang's, nearest of all
    w.bind();
    const bool ok = w.driving.request_journey(w.store, rider, 57, 27, w.movement, false);
    ASSERT_EQ(ok, c.expected >= 0);
    if (!ok) {
      EXPECT_EQ(w.driving.started, 0);
      continue;
    }
    const std::size_t car = cars[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(w.at(rider).vehicle, entity_id(car));
    EXPECT_EQ(w.at(car).occupant, entity_id(rider));
    EXPECT_EQ(w.driving.started, 1);
    EXPECT_TRUE(w.driving.has_journey(rider));
    EXPECT_FALSE(w.driving.request_journey(w.store, rider, 57, 27, w.movement, false)) << "one journey a rider";
  }
}

TEST(JourneyCar, CrewCarsFollowTheChainOfCommandersToItsLastLieutenant) {
  struct Case {
    bool boss_above;  // a boss commands the lieutenant
    bool other_crew;  // the car belongs to someone else
    bool any_car;
    bool expected;
  };
  // The rider's chain runs through h1 and h2 to the lieutenant. In the first row his car is given;
  // a boss above him or a car of another crew makes the request fail, and any_car lets the other
  // crew's car through after all.
  const Case cases[] = {
      {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
      {false, true, true, true},
  };
  for (const Case& c : cases) {
    DriveWorld w = drive_world();
    const std::size_t lieutenant = w.add_member(20, 4, 0, 28);
    const std::size_t h2 = w.add_member(20, 0, 0, 29);
    const std::size_t h1 = w.add_member(24, 0, 0, 29);
    const std::size_t rider = w.add_member(0, 2, 0, 29);
    const std::size_t other = w.add_member(25, 4, 0, 28);
    w.at(rider).commander = entity_id(h1);
    w.at(h1).commander = entity_id(h2);
    w.at(h2).commander = entity_id(lieutenant);
    // Since C++17 the right side of an assignment is evaluated first, so the boss is appended
    // before at gives its reference. Split into two steps with the reference taken first, an
    // append that moves the entities would leave it dangling.
    if (c.boss_above) w.at(lieutenant).commander = entity_id(w.add_member(30, 4, 0, 31));
    const std::size_t car = w.add_car(10, 2, 0, entity_id(c.other_crew ? other : lieutenant));
    w.bind();
    EXPECT_EQ(w.driving.request_journey(w.store, rider, 57, 27, w.movement, c.any_car), c.expected)
        << c.boss_above << c.other_crew << c.any_car;
    EXPECT_EQ(w.at(car).occupant, c.expected ? entity_id(rider) : 0u);
  }
}

TEST(JourneyCar, NoRideWithinWalkRangeUnlessTheDivideLiesBetween) {
  struct Case {
    std::uint16_t dest_x, dest_y;
    bool divide;
    bool expected;
  };
  // From (0, 2) the place (2, 12) is ten rows off and within walk range. The same place needs a
  // car once the band over rows 6 to 8 cuts the way.
  const Case cases[] = {
      {2, 2, false, false},    // the building two cells away
      {2, 12, false, false},   // ten cells: still in walk range
      {2, 12, true, true},     // across the band
      {57, 27, false, true},
  };
  for (const Case& c : cases) {
    DriveWorld w = drive_world(c.divide);
    const std::size_t rider = w.add_member(0, 2);
    w.add_car(30, 0, 0, entity_id(rider));
    w.bind();
    EXPECT_EQ(w.driving.request_journey(w.store, rider, c.dest_x, c.dest_y, w.movement, false), c.expected)
        << c.dest_x << "," << c.dest_y << " divide " << c.divide;
    const Entity& r = w.at(rider);
    // The car was added second, so it is entity 1. The range check by itself must agree with what
    // the request did.
    EXPECT_EQ(w.driving.beyond_walk_range(r, w.at(1), c.dest_x, c.dest_y), c.expected);
  }
}

TEST(JourneyCar, RecallDropsOnlyAJourneyStillOnFootToAnotherPlace) {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(0, 2);
  const std::size_t car = w.add_car(10, 0, 0, entity_id(rider));
  w.bind();
  ASSERT_TRUE(w.driving.request_journey(w.store, rider, 57, 27, w.movement, false));
  EXPECT_FALSE(w.driving.recall_journey(rider, 57, 27, w.store, w.movement)) << "same destination";
  // The refusals are tried first, because a recall that succeeds removes the journey. The stage is
  // set by hand to stand for boarding and then put back to the walk.
  w.driving.journeys[0].stage = 1;
  EXPECT_FALSE(w.driving.recall_journey(rider, 30, 17, w.store, w.movement)) << "boarding";
  w.driving.journeys[0].stage = 0;
  EXPECT_TRUE(w.driving.recall_journey(rider, 30, 17, w.store, w.movement));
  EXPECT_TRUE(w.driving.journeys.empty());
  EXPECT_EQ(w.driving.recalled, 1);
  EXPECT_EQ(w.at(rider).vehicle, 0u);
  EXPECT_EQ(w.at(car).occupant, 0u);
  EXPECT_FALSE(w.movement.walking(rider));
  EXPECT_FALSE(w.driving.recall_journey(rider, 30, 17, w.store, w.movement)) << "no journey";
}

TEST(JourneyStages, WalkBoardDriveAlightAndParkAtTheShapesKerbSpot) {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(0, 2);
  const std::size_t follower = w.add_member(1, 10);
  w.store.set_leader_id(w.at(follower), entity_id(rider));
  const std::size_t car = w.add_car(0, 10, 0, entity_id(rider));
  w.bind();
  ASSERT_TRUE(w.driving.request_journey(w.store, rider, 42, 17, w.movement, false));
  // This reference holds as long as the journey stays in the list, hence the check for an empty
  // list right after each tick and before j is read again.
  const DrivingSystem::Journey& j = w.driving.journeys[0];
  int walk_ticks = 0, board_ticks = 0;
  bool boarded_while_walking_at_two = false;
  for (int t = 0; t < 20000 && !w.driving.journeys.empty(); ++t) {
    // Stage, distance and walking are taken before the tick, so a change of stage can be judged by
    // the state that led to it.
    const int stage = j.stage;
    const Entity& r = w.at(rider);
    const int d = std::max(std::abs(r.x - w.at(car).x), std::abs(r.y - w.at(car).y));
    const bool walking = w.movement.walking(rider);
    w.tick();
    if (w.driving.journeys.empty()) break;
    // Two cells away is near enough to board once the walk has ended, not while it is still going
    // on.
    if (stage == 0 && j.stage == 1 && d == 2 && walking) boarded_while_walking_at_two = true;
    walk_ticks += stage == 0;
    board_ticks += stage == 1;
    if (stage == 1 && j.stage == 2) {
      EXPECT_EQ(w.at(rider).in_vehicle, 1);
      EXPECT_EQ(w.at(follower).in_vehicle, 1) << "the follower beside the car gets in";
      EXPECT_EQ(w.at(follower).vehicle, entity_id(car));
      EXPECT_GT(j.route.size(), 1u);
    }
  }
  ASSERT_TRUE(w.driving.journeys.empty());
  EXPECT_GT(walk_ticks, 0);
  EXPECT_EQ(board_ticks, 16) << "no door table: sixteen ticks";
  EXPECT_FALSE(boarded_while_walking_at_two);
  EXPECT_EQ(w.driving.done, 1);
  EXPECT_EQ(w.driving.aborted, 0);
  const Entity& c = w.at(car);
  EXPECT_LE(std::abs(c.x - 42), 6);
  EXPECT_LE(std::abs(c.y - 17), 6);
  std::int32_t sx = 0, sy = 0;
  std::uint8_t facing = 0;
  ASSERT_TRUE(parking_spot(w.map.cell_at(c.x, c.y)->shape, sx, sy, facing));
  EXPECT_EQ(c.sub_x, sx);
  EXPECT_EQ(c.sub_y, sy);
  EXPECT_EQ(c.facing, facing);
  EXPECT_EQ(c.occupant, 0u);
  for (std::size_t p : {rider, follower}) {
    const Entity& e = w.at(p);
    EXPECT_EQ(e.in_vehicle, 0) << p;
    EXPECT_EQ(e.vehicle, 0u) << p;
    EXPECT_LE(std::max(std::abs(e.x - c.x), std::abs(e.y - c.y)), 1) << p;
  }
  // Every walkable cell here is road: the rider stands inside the car's
  // cell, 16 sub-units from the car toward its middle.
  const Entity& r = w.at(rider);
  EXPECT_EQ(r.x, c.x);
  EXPECT_EQ(r.y, c.y);
  // With the car at 44 the rider stands at 60, with the car at 52 at 36.
  EXPECT_EQ(r.sub_x, c.sub_x < 49 ? c.sub_x + 16 : c.sub_x - 16);
  EXPECT_EQ(r.sub_y, c.sub_y < 49 ? c.sub_y + 16 : c.sub_y - 16);
  EXPECT_EQ(r.body_state, 2);
  // Neither the drive nor the parking may count as a move without a driver.
  EXPECT_EQ(w.driving.driverless_moves, 0);
}

TEST(JourneyStages, ARiderWhoseWalkEndsTwoCellsAwayBoards) {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(0, 2);
  const std::size_t car = w.add_car(20, 10, 0, entity_id(rider));
  // The car's cell and its ring are closed: the walk ends two cells away.
  for (int dy = -1; dy <= 1; ++dy) {
    // Closed before bind, which makes the map from the city; the rider then cannot get nearer than
    // two cells.
    for (int dx = -1; dx <= 1; ++dx) w.city.closed(20 + dx, 10 + dy);
  }
  w.bind();
  ASSERT_TRUE(w.driving.request_journey(w.store, rider, 47, 2, w.movement, false));
  for (int t = 0; t < 3000 && w.driving.journeys[0].stage == 0; ++t) w.tick();
  ASSERT_FALSE(w.driving.journeys.empty());
  EXPECT_EQ(w.driving.journeys[0].stage, 1);
  const Entity& r = w.at(rider);
  EXPECT_EQ(std::max(std::abs(r.x - w.at(car).x), std::abs(r.y - w.at(car).y)), 2);
}

// A door that opens over three frames; the World animates it every tick.
void animate_doors(Entity& car, const VehicleAuxTable& table) {
  // A channel value is a signed frame number in a byte, with 255 as -1 for shut. With 3 frames an
  // opening door goes from 255 through 0 and 1 to 2, where its step is cleared; a closing one
  // falls below 0 and is stored as 255 again.
  for (std::size_t d = 0; d < car.channel_count; ++d) {
    const int s = static_cast<std::int8_t>(car.channel_values[d]) + car.channel_steps[d];
    if (s < 0) {
      car.channel_values[d] = 255;
      car.channel_steps[d] = 0;
      continue;
    }
    const int frames = table.rows[car.motion][d][car.facing];
    car.channel_values[d] = static_cast<std::uint8_t>(std::min(s, frames - 1));
    if (s >= frames - 1) car.channel_steps[d] = 0;
  }
}

TEST(JourneyDoors, TheDoorOpensForTheRiderAndShutsAtOnceBehindAnAccountant) {
  for (std::uint8_t subtype : {29, 26}) {
    DriveWorld w = drive_world();
    // Ten models with two doors, sixteen facings and 3 frames each, so model 9, set below, is the
    // last valid row.
    w.doors.rows.assign(10, VehicleAuxTable::Row(2, VehicleAuxTable::ChannelList(16, 3)));
    w.doors.offsets.assign(10, std::vector<std::vector<std::int16_t>>(2, std::vector<std::int16_t>(16)));
    for (auto& row : w.doors.offsets) {
      std::fill(row[0].begin(), row[0].end(), static_cast<std::int16_t>(0xF0F0));  // x -16, y -16
      std::fill(row[1].begin(), row[1].end(), static_cast<std::int16_t>(0x1010));  // x +16, y +16
    }
    const std::size_t rider = w.add_member(10, 2, 0, subtype);
    const std::size_t car = w.add_car(10, 4, 0, entity_id(rider));
    w.at(car).motion = 9;
    w.at(car).sub_x = 30;  // the rider stands east of the car: the east door
    w.bind();
    ASSERT_TRUE(w.driving.request_journey(w.store, rider, 57, 27, w.movement, false));
    DrivingSystem::Journey& j = w.driving.journeys[0];
    // Skips the walk, so that door_step can be called directly without a world tick.
    j.stage = 1;
    int calls = 0;
    bool done = false;
    while (!done && calls < 10) {
      done = w.driving.door_step(j, w.at(rider), w.at(car), &w.doors, 1, true);
      ++calls;
      // Animated between the calls alone, not after the last one, so the checks see the door just
      // as door_step left it: for subtype 26 still at frame 2 with the closing step already set.
      if (!done) animate_doors(w.at(car), w.doors);
    }
    ASSERT_TRUE(done) << int(subtype);
    EXPECT_EQ(j.door, 1) << "the door on the rider's side";
    EXPECT_EQ(w.at(car).channel_count, 2);
    EXPECT_EQ(w.at(car).channel_values[1], 2) << "fully open";
    EXPECT_EQ(w.at(car).channel_steps[1], subtype == 26 ? -1 : 0) << int(subtype);
    EXPECT_EQ(calls, 4);
  }
}

TEST(JourneyDrive, APedestrianInTheWayStopsTheCarAndRaisesBlockedOncePerTick) {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(1, 1);
  const std::size_t car = w.add_car(4, 2, 0, entity_id(rider));
  w.at(car).sub_x = 72;  // in the southbound lane
  w.at(car).sub_y = 80;
  const std::size_t walker = w.add_member(4, 3, -1, 12);
  w.at(walker).sub_x = 72;
  w.at(walker).sub_y = 10;
  w.bind();
  // The journey is put together by hand in the driving stage, with the rider seated, so that
  // drive_step can be tested on its own.
  DrivingSystem::Journey j;
  j.person = entity_id(rider);
  j.car = entity_id(car);
  j.stage = 2;
  // A route entry holds the row in the upper 16 bits and the column in the lower: this one is
  // column 4, row 3.
  j.route = {3u << 16 | 4u};
  w.driving.journeys.push_back(j);
  w.at(rider).in_vehicle = 1;
  // No traffic tick runs here, so the pedestrians must be indexed by hand, and again after the
  // walker is moved.
  w.traffic.index_pedestrians(w.store);
  EXPECT_EQ(w.driving.holder_of(static_cast<int>(car)), 0);
  DrivingSystem::Journey& held = w.driving.journeys[0];
  const Entity before = w.at(car);
  bool arrived = w.driving.drive_step(held, w.at(car), w.movement, 2);
  EXPECT_FALSE(arrived);
  // The walker is at 3 * 96 + 10 = 298 down the map and the car at 2 * 96 + 80 = 272; the two
  // steps close the gap from 26 to 24.
  EXPECT_EQ(w.at(car).sub_y, before.sub_y + 2) << "two steps, then the walker is in the way";
  const std::int32_t blocked = held.blocked;
  EXPECT_EQ(blocked, 0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(w.driving.drive_step(held, w.at(car), w.movement, 2));
    // Each call is made with 2 ticks and the blocked count rises by that amount once, giving 2, 4
    // and 6.
    EXPECT_EQ(held.blocked, 2 * k);
  }
  // Code 6 is what a car held up by a pedestrian reports here; the rider's index is no driven car
  // and gives 0.
  EXPECT_EQ(w.driving.holder_of(static_cast<int>(car)), 6);
  EXPECT_EQ(w.driving.holder_of(static_cast<int>(rider)), 0);
  w.store.set_x(w.at(walker), 30);
  w.traffic.index_pedestrians(w.store);
  for (int k = 0; k < 100 && !arrived; ++k) arrived = w.driving.drive_step(held, w.at(car), w.movement, 1);
  EXPECT_TRUE(arrived);
  EXPECT_EQ(held.blocked, 0);
  EXPECT_EQ(w.at(car).y, 3);
}

TEST(JourneyAborts, EachCauseIsCountedReleasesTheRiderAndRemovesTheJourney) {
  enum class Fault { kDead, kCustody, kHeld, kSquadHeld, kDeadCar, kRetiredCar, kNoProgress, kNoProgressYet,
                     kOld, kUnroutable, kStale };
  struct Case {
    Fault fault;
    int stage;
    int cause;  // -1: the journey goes on
  };
  // Causes by number: 0 for a rider dead, in custody or held, 1 for a lost car, 2 for no progress,
  // 3 for age, 4 for no way to the car, 5 for an id that fits no entity.
  const Case cases[] = {
      {Fault::kDead, 0, 0},        {Fault::kCustody, 2, 0},       {Fault::kHeld, 0, 0},
      {Fault::kSquadHeld, 0, -1},  {Fault::kDeadCar, 1, 1},       {Fault::kRetiredCar, 2, 1},
      {Fault::kRetiredCar, 1, 1},  {Fault::kRetiredCar, 3, 1},    {Fault::kNoProgress, 0, 2},
      {Fault::kNoProgressYet, 0, -1}, {Fault::kOld, 2, 3},        {Fault::kUnroutable, 0, 4},
      {Fault::kStale, 0, 5},
  };
  for (const Case& c : cases) {
    DriveWorld w = drive_world();
    const std::size_t rider = w.add_member(0, 2);
    const std::size_t car = w.add_car(10, 0, 0, entity_id(rider));
    w.bind();
    ASSERT_TRUE(w.driving.request_journey(w.store, rider, 57, 27, w.movement, false));
    DrivingSystem::Journey& j = w.driving.journeys[0];
    j.stage = static_cast<std::uint8_t>(c.stage);
    if (c.stage == 2) j.route = {0u << 16 | 10u, 0u << 16 | 11u};
    if (c.stage >= 2) w.at(rider).in_vehicle = 1;
    j.door_timer = 100;
    Entity& r = w.at(rider);
    Entity& v = w.at(car);
    switch (c.fault) {
      case Fault::kDead: r.alive = 0; break;
      case Fault::kCustody: r.held = 1; break;
      case Fault::kHeld: r.captive_flag = 1; break;
      case Fault::kSquadHeld: r.captive_flag = 1; r.raid_hold = 1; break;
      case Fault::kDeadCar: v.alive = 0; break;
      case Fault::kRetiredCar: v.category = kCategoryEmpty; v.assigned_member = 0xFFFFFFFFu; break;
      case Fault::kNoProgress:
      case Fault::kNoProgressYet:
        w.tick();  // progress noted at age 1
        // The tick below adds one to the age before the check, so with progress_age 0 the first
        // case stands at 2401 ticks without progress and aborts, the second at 2400 and goes on.
        // The rider is frozen so that he makes no new progress.
        j.age = c.fault == Fault::kNoProgress ? 2400 : 2399;
        j.progress_age = 0;
        w.movement.set_frozen(rider, true);
        break;
      case Fault::kOld: j.age = 24000; break;
      case Fault::kUnroutable:
        w.movement.cancel_walk(rider);
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            // For negative dy the cast gives a huge row, such as 4294967295 for -1, and cell_at
            // gives null, so rows off the map are skipped.
            if (Cell* cell = w.map.cell_at(static_cast<std::uint32_t>(10 + dx), static_cast<std::uint32_t>(dy))) {
              cell->shape = 255;
              cell->road_flags = 0;
            }
          }
        }
        w.movement.rebuild_walk_grid();
        break;
      case Fault::kStale: j.car = static_cast<std::uint32_t>(w.store.size() + 3); break;
    }
    w.tick();
    // Names the row in a failure: fault number times ten plus stage, so a retired car in stage 3
    // is 53.
    const int label = static_cast<int>(c.fault) * 10 + c.stage;
    if (c.cause < 0) {
      EXPECT_EQ(w.driving.journeys.size(), 1u) << label;
      EXPECT_EQ(w.driving.aborted, 0) << label;
      continue;
    }
    EXPECT_TRUE(w.driving.journeys.empty()) << label;
    EXPECT_EQ(w.driving.aborted, 1) << label;
    EXPECT_EQ(w.driving.abort_causes[c.cause], 1) << label;
    if (c.fault == Fault::kStale) {
      // With a car id that fits no entity the abort leaves the rider's own link as it was.
      EXPECT_EQ(r.vehicle, entity_id(car)) << "stale ids are not trusted";
      continue;
    }
    EXPECT_EQ(r.vehicle, 0u) << label;
    EXPECT_EQ(r.in_vehicle, 0) << label;
    EXPECT_EQ(v.occupant, 0u) << label;
  }
}

int abort_line_body() {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(0, 2);
  w.add_car(10, 0, 0, entity_id(rider));
  w.bind();
  if (!w.driving.request_journey(w.store, rider, 57, 27, w.movement, false)) return 1;
  w.driving.journeys[0].age = 24000;
  w.driving.journeys[0].stage = 2;
  w.driving.journeys[0].route = {1, 2};
  w.at(rider).in_vehicle = 1;
  w.tick();
  return w.driving.abort_causes[3] == 1 ? 0 : 2;
}
// The name must match the one given to run_fresh, which picks the body by it.
const test::FreshChild kAbortLine("journey_abort_line", abort_line_body);

TEST(JourneyAborts, TheAbortLineNamesCauseStageAndPlaces) {
  test::TempDir dir;
  const test::ProcessResult r =
      test::run_fresh("journey_abort_line", dir.path(), {{"VYR_DRIVE_DEBUG", ""}, {"VYR_SIM_DEBUG", "1"}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string all = r.out + r.err;
  // The age was set to 24000 and the tick adds one; the route of two entries shows as route-left
  // 2.
  EXPECT_NE(all.find("journey abort: trip-overdue stage 2 age 24001 person (11,0) car (11,0) dest (57,27) route-left 2"), std::string::npos) << all;
  EXPECT_NE(all.find(") dest (57,27) route-left 2"), std::string::npos) << all;
}

TEST(JourneyRollover, ADrivingCarGoesOnAloneAndParks) {
  DriveWorld w = drive_world();
  const std::size_t rider = w.add_member(0, 2);
  const std::size_t car = w.add_car(0, 10, 0, entity_id(rider));
  w.bind();
  ASSERT_TRUE(w.driving.request_journey(w.store, rider, 42, 17, w.movement, false));
  for (int t = 0; t < 5000 && w.driving.journeys[0].stage != 2; ++t) w.tick();
  for (int t = 0; t < 30; ++t) w.tick();
  ASSERT_EQ(w.driving.journeys[0].stage, 2);
  EXPECT_TRUE(w.driving.end_journey_at_rollover(w.store, rider, w.movement));
  ASSERT_EQ(w.driving.journeys.size(), 1u);
  // Person 0 marks a journey without a rider; it stays in the list so the car can finish the drive
  // and park.
  EXPECT_EQ(w.driving.journeys[0].person, 0u);
  EXPECT_EQ(w.at(rider).vehicle, 0u);
  EXPECT_EQ(w.at(rider).in_vehicle, 0);
  EXPECT_EQ(w.at(car).occupant, 0u);
  EXPECT_FALSE(w.driving.has_journey(rider));
  EXPECT_LT(w.run_journeys(20000), 20000);
  EXPECT_EQ(w.driving.done, 1);
  EXPECT_EQ(w.driving.driverless_moves, 0) << "a car-only journey is a driver";
  std::int32_t sx = 0, sy = 0;
  std::uint8_t facing = 0;
  ASSERT_TRUE(parking_spot(w.map.cell_at(w.at(car).x, w.at(car).y)->shape, sx, sy, facing));
  EXPECT_EQ(w.at(car).sub_x, sx);
  EXPECT_EQ(w.at(car).facing, facing);
  EXPECT_FALSE(w.driving.end_journey_at_rollover(w.store, rider, w.movement));
}

TEST(JourneyWatch, AFreeGangCarMovedByAnythingButParkingIsCounted) {
  DriveWorld w = drive_world();
  const std::size_t car = w.add_car(10, 0);
  w.bind();
  ASSERT_EQ(w.driving.gang_cars, std::vector<std::uint32_t>{static_cast<std::uint32_t>(car)});
  // The first tick notes where the car stands, giving later ticks a place to compare with.
  w.tick();
  EXPECT_EQ(w.driving.driverless_moves, 0);
  w.at(car).sub_x = 50;
  w.tick();
  EXPECT_EQ(w.driving.driverless_moves, 1);
  // With an occupant the car is no longer free, so the next move is not counted.
  w.store.set_occupant(w.at(car), 1);
  w.at(car).sub_x = 60;
  w.tick();
  EXPECT_EQ(w.driving.driverless_moves, 1);
}

}  // namespace
}  // namespace vyr::core
