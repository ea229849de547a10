// The police force: arrest dispatch, the return to posts, the officials'
// replacement, the weekly deployment (minting, patrol budget, car crews,
// door guards) and the most-wanted list.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/law/police_force.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "data/tables/business_types.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

// A world of 8 x 8 blocks of walkable pavement with one precinct at (2, 1).
struct PoliceWorld {
  World w;
  std::vector<data::BusinessType> types;

  explicit PoliceWorld(std::uint32_t blocks = 8) {
    test::TestCity city(blocks, blocks);
    // Blocks are five cells wide, so 8 blocks give streets over cells 0 to 39 in both directions.
    city.streets(0, 0, static_cast<std::int32_t>(blocks * 5 - 1), static_cast<std::int32_t>(blocks * 5 - 1));
    test::install_map(w, city.map());
    w.gangs = {test::gang_at(30, 30, 1), test::gang_at(35, 35)};
    w.precincts = {{2, 1, 0}};
    // The map, gangs and precincts have just been replaced, so the systems are re-anchored after
    // those assignments, not before them.
    w.reanchor_systems();
    w.movement.bind_entities(w.entities);
    w.orders.rebind(w.entities, false);
  }

  // Returns the person's index in the store, not his id. Calls that want an id, such as an arrest
  // request or an order's target, need entity_id() around the result.
  std::uint64_t add(std::uint8_t subtype, std::uint16_t x, std::uint16_t y, std::int32_t gang = -1) {
    Entity e = test::person(gang, subtype, x, y);
    // A cell is 96 sub-units wide, so 48 puts him in its middle.
    e.sub_x = e.sub_y = 48;
    // The tag follows the store's size before the append: 700 in an empty world, then 701, so two
    // people added here do not share one.
    e.tag = static_cast<std::uint32_t>(700 + w.entities.size());
    const std::uint64_t i = entity_index(w.entities.append(e));
    w.attach_new_persons(i);
    return i;
  }
  // A policeman registered at the precinct, free for duties.
  std::uint64_t officer(std::uint16_t x = 2, std::uint16_t y = 1) {
    const std::uint64_t i = add(17, x, y);
    PolicePostRecord post;
    post.precinct = 0;
    w.post_of[i] = post;
    return i;
  }
  // A building at (11, 12) among the streets whose business row posts three
  // door guards; no top-up of the force.
  void door_guarded_site() {
    test::TestCity city(8, 8);
    city.streets(0, 0, 39, 39);
    city.building(11, 12);
    city.cell(11, 12).business_row = 0;
    test::install_map(w, city.map());
    w.reanchor_systems();
    // The world is given a pointer to this vector, not the rows themselves, so the vector must
    // stay in place for as long as the world reads the table.
    types.resize(1);
    types[0].fbi_grd = 3;
    w.business_table = &types;
    // Nine entries are needed to reach index 8, the force size. At 0 the deployment mints nobody
    // and the officers a test adds are all there are.
    w.tuning_values.assign(9, 0);
  }
  Entity& at(std::uint64_t i) { return w.entities.entities[i]; }
  // Null when the person has no current order, which the tests read as "left alone".
  const Order* order(std::uint64_t i) { return w.orders.current_order(i); }
  // Counts post records, so a policeman without an entry in post_of is not seen here.
  std::size_t with_duty(PostDuty duty) const {
    return static_cast<std::size_t>(std::count_if(w.post_of.begin(), w.post_of.end(),
                                                  [&](const auto& p) { return p.second.duty == duty; }));
  }
};

TEST(PoliceDispatch, TheNearestFreeUnboughtPolicemanWithinTwelveCellsIsSent) {
  struct Case {
    const char* what;
    std::uint16_t officer_x;
    std::uint8_t payroll;
    std::uint16_t notoriety;
    bool sent;
  };
  // The suspect stands at (10, 10) and the officer in the same row, so x 22 is exactly 12 cells
  // off and x 23 is 13.
  const Case cases[] = {
      {"12 cells off", 22, 0, 0, true},
      {"13 cells off", 23, 0, 0, false},
      {"on the suspect's gang's payroll: 60 < 0 + 64", 15, 0x2, 60, false},
      {"on the payroll but too notorious a suspect: 64", 15, 0x2, 64, true},
      {"on another gang's payroll", 15, 0x1, 60, true},
  };
  for (const Case& c : cases) {
    PoliceWorld t;
    const std::uint64_t cop = t.officer(c.officer_x, 10);
    // With like and fear for gang 1 both at 0 the payroll limit is the bare 64 of the case names:
    // a notoriety of 60 is below it and the bought officer stays, while 64 is not and he goes.
    t.at(cop).like[1] = 0;
    t.at(cop).fear[1] = 0;
    // One bit per gang: 0x2 is gang 1, the suspect's own, and 0x1 is gang 0.
    t.at(cop).payroll_bits = c.payroll;
    const std::uint64_t hood = t.add(29, 10, 10, 1);
    t.at(hood).notoriety = c.notoriety;
    t.w.justice.arrest_requests.push_back({10, 10, entity_id(hood)});
    t.w.dispatch_arrests();
    const Order* o = t.order(cop);
    EXPECT_EQ(o != nullptr && o->kind == order_kind::kArrestEscort && o->target_entity == entity_id(hood), c.sent)
        << c.what;
    EXPECT_EQ(t.w.officers_away.size(), c.sent ? 1u : 0u) << c.what;
    // The request is used up whether or not anyone was found, so an unanswered one does not wait
    // for the next dispatch.
    EXPECT_TRUE(t.w.justice.arrest_requests.empty()) << c.what;
  }
}

TEST(PoliceDispatch, OnATieTheFirstInTheStoreGoesAndABusyOneIsPassedOver) {
  PoliceWorld t;
  // All three officers are two cells from the suspect. The busy one comes first in the store, so a
  // pick by store order alone would choose him; the free man at x 8 must win over him and over the
  // later one at x 12.
  const std::uint64_t busy = t.officer(12, 10);
  Order escort;
  escort.kind = order_kind::kArrestEscort;
  t.w.orders.push_order(busy, escort);
  const std::uint64_t first = t.officer(8, 10);
  const std::uint64_t second = t.officer(12, 10);
  const std::uint64_t hood = t.add(29, 10, 10, 1);
  t.w.justice.arrest_requests.push_back({10, 10, entity_id(hood)});
  t.w.dispatch_arrests();
  ASSERT_NE(t.order(first), nullptr);
  EXPECT_EQ(t.order(first)->kind, order_kind::kArrestEscort);
  EXPECT_EQ(t.order(second), nullptr);
  // The busy officer is already escorting but was not sent by this dispatch, so he does not appear
  // in the list.
  EXPECT_EQ(t.w.officers_away, std::vector<std::uint32_t>{static_cast<std::uint32_t>(first)});
}

TEST(PoliceDispatch, OfficersBackFromAnErrandWalkHomeUnlessSnappedAndRoversPatrol) {
  for (const bool snap : {false, true}) {
    PoliceWorld t;
    // The precinct is at (2, 1): this man is far outside the two cells within which an officer is
    // simply put back, and the next one is a single cell off diagonally.
    const std::uint64_t far = t.officer(20, 20);
    const std::uint64_t near = t.officer(3, 2);
    const std::uint64_t rover = t.officer(30, 30);
    t.w.post_of[far].duty = PostDuty::investigate;
    t.w.post_of[rover].duty = PostDuty::patrol;
    t.w.post_of[rover].rover = 1;
    // The away list holds store indices, not ids.
    t.w.officers_away = {static_cast<std::uint32_t>(far), static_cast<std::uint32_t>(near),
                         static_cast<std::uint32_t>(rover)};
    t.w.return_officers_to_posts(snap);
    // The errand's duty is cleared as soon as he is sent home, before he has arrived, with or
    // without the snap.
    EXPECT_EQ(t.w.post_of[far].duty, PostDuty::at_precinct);
    if (snap) {
      EXPECT_EQ(t.order(far), nullptr);
      EXPECT_EQ(t.at(far).x, 2);
      // Snapped officers have arrived at once, so nobody is left on the list.
      EXPECT_EQ(t.w.officers_away, std::vector<std::uint32_t>{});
    } else {
      ASSERT_NE(t.order(far), nullptr);
      EXPECT_EQ(t.order(far)->kind, order_kind::kGoTo);
      // The walker stays listed while he is on his way. The near man, already home, and the rover,
      // who has no post to return to, are both taken off.
      EXPECT_EQ(t.w.officers_away, std::vector<std::uint32_t>{static_cast<std::uint32_t>(far)});
    }
    EXPECT_EQ(t.at(near).x, 2) << "within two cells he is put on the precinct";
    EXPECT_EQ(t.at(near).y, 1);
    ASSERT_NE(t.order(rover), nullptr);
    EXPECT_EQ(t.order(rover)->kind, order_kind::kPatrol);
    EXPECT_EQ(t.order(rover)->flags, 0x0280);
  }
}

TEST(PoliceOfficials, ReplacingAnOfficeRerollsItClearsItsBribesAndTellsTheNewspaper) {
  PoliceWorld t;
  t.w.city_values.fbi.bribed_by = 0x3;
  t.w.city_values.chief.bribed_by = 0x1;
  t.w.gangs[1].heat = 40;
  // Argument 1 picks the F.B.I. office and 0 the chief's. Both start out bribed, so a call that
  // cleared the wrong office, or both, would show in the checks below.
  t.w.replace_chief(1);
  EXPECT_EQ(t.w.city_values.fbi.bribed_by, 0);
  EXPECT_EQ(t.w.city_values.chief.bribed_by, 0x1);
  EXPECT_EQ(t.w.gangs[1].heat, 0);
  // The zeal is rolled, so the test can fix its range alone: 128 to 207.
  EXPECT_GE(t.w.justice.fbi_zeal, 128);
  EXPECT_LT(t.w.justice.fbi_zeal, 208);
  EXPECT_EQ(t.w.city_values.fbi.first_name, 0) << "no name pool: every index 0";
  for (std::size_t g = 0; g < 4; ++g) {
    const OfficialDisposition& f = t.w.city_values.fbi;
    EXPECT_GE(f.like[g], 96);
    // The sum is kept in a byte and wraps: like 100 and fear 100 give 250, but like 120 and fear
    // 100 give 270, stored as 14. The cast makes the expected value wrap the same way.
    EXPECT_EQ(f.loyalty[g], static_cast<std::uint8_t>(f.like[g] - f.fear[g] + 250));
  }
  t.w.replace_chief(0);
  EXPECT_EQ(t.w.city_values.chief.bribed_by, 0);
  ASSERT_EQ(t.w.orders.week_events.size(), 2u);
  // The events stand in the order of the calls: 11 for the F.B.I. office, then 10 for the chief's.
  EXPECT_EQ(t.w.orders.week_events[0].kind, 11);
  EXPECT_EQ(t.w.orders.week_events[1].kind, 10);
}

TEST(PoliceOfficials, DispositionTargetsByKindAndTheDriftMovesAQuarterOfTheWay) {
  PoliceWorld t;
  struct Case {
    std::uint8_t subtype;
    std::uint16_t role;
    // An int rather than a byte, so that -1, meaning no target for this kind, stays distinct from
    // a wrapped 255.
    int expected;  // like 150 - fear 100 plus the kind's term, mod 256
  };
  // Like minus fear is 50 in every row. Kind 17 gives 250, which still fits a byte; kind 18 gives
  // 300, which wraps to 44; kind 29 gives 170; and kind 28 with role 31 gives 80.
  const Case cases[] = {
      {17, 0, (50 + 200) & 255}, {18, 0, (50 + 250) & 255}, {20, 0, (50 + 250) & 255},
      {29, 0, 50 + 20 + 100},    {28, 31, 50 + 20 + 10},    {22, 0, -1},
  };
  for (const Case& c : cases) {
    const std::uint64_t i = t.add(c.subtype, 3, 3);
    t.at(i).role = c.role;
    t.at(i).like[0] = 150;
    t.at(i).fear[0] = 100;
    EXPECT_EQ(t.w.official_disposition(t.at(i), entity_id(i), 0), c.expected) << int{c.subtype};
    // The gangs are 0 to 3, so 4 is out of range and yields -1 whatever the kind.
    EXPECT_EQ(t.w.official_disposition(t.at(i), entity_id(i), 4), -1);
  }
  const std::uint64_t hood = t.add(29, 3, 3);
  t.at(hood).like = {150, 150, 150, 150};
  t.at(hood).fear = {100, 100, 100, 100};
  t.at(hood).loyalty = {10, 10, 10, 10};
  t.w.drift_disposition(t.at(hood), entity_id(hood));
  // His target is 150 - 100 + 20 + 100 = 170. From 10 the gap is 160, and a quarter of it moves
  // the loyalty to 50.
  EXPECT_EQ(t.at(hood).loyalty[0], 10 + (170 - 10) / 4);
}

TEST(PoliceDeployment, PatrolBudgetHasAFloorOfTwoAndCountsAtMostAHundredOfficers) {
  PoliceWorld t;
  // Like and fear cancel out at equal values, which leaves the constant 355 as the whole factor in
  // the next four checks.
  t.w.city_hall.mayor_like = {128, 128, 128, 128};
  t.w.city_hall.mayor_fear = {128, 128, 128, 128};
  EXPECT_EQ(t.w.patrol_budget(0), 2);
  EXPECT_EQ(t.w.patrol_budget(5), 2);  // 5 x 355 / 1320 = 1
  // The product is taken before the division, since 355 / 1320 alone would be 0 in integers: 35500
  // / 1320 = 26.
  EXPECT_EQ(t.w.patrol_budget(100), 100 * 355 / 1320);
  EXPECT_EQ(t.w.patrol_budget(400), t.w.patrol_budget(100));
  t.w.city_hall.mayor_like = {255, 255, 255, 255};
  t.w.city_hall.mayor_fear = {0, 0, 0, 0};
  // Four gangs at 255 - 0 sum to 1020, a quarter of which is 255. The factor becomes 610, and
  // 61000 / 1320 = 46.
  EXPECT_EQ(t.w.patrol_budget(100), 100 * ((1020 >> 2) + 355) / 1320);
}

TEST(PoliceDeployment, TheForceIsToppedUpToItsSizeAndFullPrecinctsMintNobody) {
  struct Case {
    int policemen;
    std::int32_t quota;
    std::size_t minted;
  };
  // The force size is constant 8 (400): the top-up fills to one below it.
  const Case cases[] = {{399, 0, 0}, {398, 0, 1}, {399, 500, 101}, {399, 3, 0}};
  for (const Case& c : cases) {
    PoliceWorld t;
    t.w.precincts[0].officers = c.quota;
    // These men have no post record yet. The 101 minted for a quota of 500 shows that the
    // deployment still counts them towards the precinct.
    for (int k = 0; k < c.policemen; ++k) t.add(17, 2, 1);
    const std::size_t before = t.w.entities.size();
    t.w.deploy_police();
    EXPECT_EQ(t.w.entities.size() - before, c.minted) << c.policemen << " quota " << c.quota;
    // New men are appended, so the indices from the old size onwards are exactly the minted ones.
    for (std::size_t i = before; i < t.w.entities.size(); ++i) {
      EXPECT_EQ(t.at(i).subtype, 17);
      EXPECT_EQ(t.at(i).x, 2);
      // at() and not [], which would quietly create a record for a man who was given no post.
      EXPECT_EQ(t.w.post_of.at(i).precinct, 0);
    }
  }
}

TEST(PoliceDeployment, TheForceSizeIsCappedAtFourThousand) {
  PoliceWorld t;
  t.w.tuning_values.assign(9, 0);
  t.w.tuning_values[8] = 1000000;
  t.w.deploy_police();
  std::size_t policemen = 0;
  for (const Entity& e : t.w.entities.entities) policemen += e.subtype == 17 ? 1 : 0;
  // The capped size is 4000 and the top-up stops one below it. The world starts with no people, so
  // all of these were minted.
  EXPECT_EQ(policemen, 3999u);
}

TEST(PoliceDeployment, AtMostSixteenCarCrewsOfFourAndTheLastMayBeShort) {
  // 70 men fill 16 crews of four and leave 6 over. 62 men fill 15 crews, which takes 60, and the
  // last two form a short sixteenth.
  for (const int free : {70, 62}) {
    PoliceWorld t;
    // An empty business table asks for no door guards, so every free man is there for the car
    // crews.
    t.w.business_table = &t.types;
    t.w.tuning_values.assign(9, 0);  // constant 8 at 0: no top-up
    for (int k = 0; k < free; ++k) t.officer();
    for (int k = 0; k < 3; ++k) {
      Entity car = test::vehicle(13);
      car.tag = 0xFB000000u + static_cast<std::uint32_t>(k);
      car.x = 2;
      car.y = 1;
      t.w.entities.append(car);
    }
    t.w.deploy_police();
    EXPECT_EQ(t.with_duty(PostDuty::car_patrol), std::min<std::size_t>(64, static_cast<std::size_t>(free))) << free;
    // Raised by the deployment to say that crews are waiting to be turned into trips. The first
    // tick of the police cars lowers it again.
    EXPECT_EQ(t.w.cars_parked, 1);
    std::size_t leaders = 0, with_car = 0;
    for (const auto& [index, post] : t.w.post_of) {
      if (post.duty != PostDuty::car_patrol) continue;
      const Order* o = t.order(index);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->kind, order_kind::kPatrol);
      // A leader's patrol order has no target, while his men's orders name him. The amount carries
      // the id of the crew's car, or 0 when the cars have run out.
      if (o->target_entity == 0) {
        ++leaders;
        with_car += o->amount != 0 ? 1 : 0;
      }
    }
    EXPECT_EQ(leaders, free == 70 ? 16u : 16u) << free;
    // Three cars for 16 crews, so 13 leaders are sent out without one.
    EXPECT_EQ(with_car, 3u) << "one car each while cars last";
    // The next tick turns the crews into trips.
    t.w.tick_police_cars(1);
    EXPECT_EQ(t.w.cars_parked, 0);
    EXPECT_EQ(t.w.police_rides.size(), 16u);
    // A trip's crew leaves out its leader: a full crew lists 3 men, and the last pair of the 62
    // lists 1.
    EXPECT_EQ(t.w.police_rides.back().crew.size(), free == 70 ? 3u : 1u);
  }
}

TEST(PoliceDeployment, ADoorGuardSquadTakesItsPostAndTheLeaderWalksThere) {
  PoliceWorld t;
  t.door_guarded_site();
  std::vector<std::uint64_t> guards;
  for (int k = 0; k < 3; ++k) guards.push_back(t.officer());
  t.w.post_police_guards();
  ASSERT_EQ(t.with_duty(PostDuty::door_guard), 3u);
  const Order* lead = t.order(guards[0]);
  ASSERT_NE(lead, nullptr);
  EXPECT_EQ(lead->kind, order_kind::kGuardPosition);
  // The leader's order names himself and the others' orders name him, which ties the squad
  // together.
  EXPECT_EQ(lead->target_entity, entity_id(guards[0]));
  const std::uint16_t px = lead->target_x, py = lead->target_y;
  EXPECT_LE(std::max(std::abs(px - 11), std::abs(py - 12)), 1) << "the door point beside the building";
  for (std::size_t k = 1; k < 3; ++k) {
    ASSERT_NE(t.order(guards[k]), nullptr);
    EXPECT_EQ(t.order(guards[k])->kind, order_kind::kStand);
    EXPECT_EQ(t.order(guards[k])->target_entity, entity_id(guards[0]));
  }
  // Moved off his post, the leader walks back to it under his own order.
  t.at(guards[0]).x = 20;
  t.at(guards[0]).y = 20;
  // Where he stands from the post's point, in sub-units.
  const auto off_post = [&] {
    const Entity& e = t.at(guards[0]);
    return std::max(std::abs((e.x * 96 + e.sub_x) - (px * 96 + lead->target_sub_x)),
                    std::abs((e.y * 96 + e.sub_y) - (py * 96 + lead->target_sub_y)));
  };
  // Taken before the loop so the test can show that he really was away. From x 20 to a post at x
  // 12 or less is about eight cells, some 768 sub-units, well over 500.
  const int start = off_post();
  // The tick limit makes a leader who does not get there fail the check below instead of looping
  // forever.
  for (int tick = 0; tick < 3000 && off_post() > 24; ++tick) t.w.run_sim_tick(1);
  EXPECT_GT(start, 500);
  EXPECT_LE(off_post(), 24) << "at the door, within a quarter cell of the post";
}

TEST(PoliceDeployment, NoDoorGuardsWhileTheOfficialsAreSetUp) {
  PoliceWorld t;
  // The same site and the same three officers as in the test above, where the squad is posted.
  // What differs is the call that deploys them.
  t.door_guarded_site();
  for (int k = 0; k < 3; ++k) t.officer();
  t.w.set_up_officials();
  EXPECT_EQ(t.w.officials_set_up, 1);
  EXPECT_EQ(t.with_duty(PostDuty::door_guard), 0u);
  // The flag must be down again after the set-up, or it would still be raised for the weekly
  // deployments that follow.
  EXPECT_EQ(t.w.deploying_in_setup, 0);
}

TEST(PoliceCars, ANearCellIsWalkedToAndABusyLeaderStandsStill) {
  PoliceWorld t;
  const std::uint64_t leader = t.officer(10, 10);
  const std::uint64_t man = t.officer(10, 10);
  Entity car = test::vehicle(13);
  car.tag = 0xFB000000u;
  car.x = 10;
  car.y = 10;
  const std::uint32_t car_id = t.w.entities.append(car);
  for (const std::uint64_t i : {leader, man}) t.w.post_of[i].duty = PostDuty::car_patrol;
  Order patrol;
  patrol.kind = order_kind::kPatrol;
  patrol.payload.reset(8, 8);
  patrol.payload.set(2, 2);  // the block beside his own: within walking range
  // Built by hand in the form the deployment uses: the leader's order carries the car's id and no
  // target, the man's order carries amount 0 and the leader's id.
  patrol.amount = static_cast<std::int32_t>(car_id);
  t.w.orders.push_order(leader, patrol);
  patrol.amount = 0;
  patrol.target_entity = entity_id(leader);
  t.w.orders.push_order(man, patrol);
  // No deployment has run here, so the flag is raised by hand to have the tick build trips from
  // the two orders.
  t.w.cars_parked = 1;
  t.w.tick_police_cars(1);
  ASSERT_EQ(t.w.police_rides.size(), 1u);
  const PoliceCarTrip& trip = t.w.police_rides[0];
  EXPECT_EQ(trip.car, car_id);
  // The crew is kept as store indices, while the trip's car is an id.
  EXPECT_EQ(trip.crew, std::vector<std::uint32_t>{static_cast<std::uint32_t>(man)});
  EXPECT_EQ(trip.state, PoliceCarTrip::kWalking);
  // Dividing a cell by five gives its block, so any cell from 10 to 14 will do; which one is
  // picked is left open.
  EXPECT_EQ(trip.dest_x / 5, 2);
  EXPECT_EQ(trip.dest_y / 5, 2);
  EXPECT_FALSE(t.w.driving.has_journey(leader)) << "never driven within walking range";
  EXPECT_EQ(t.at(man).in_vehicle, 0);

  // Taken off his patrol by an arrest, the leader's trip waits for him.
  t.w.police_rides[0].state = PoliceCarTrip::kChoose;
  Order escort;
  escort.kind = order_kind::kArrestEscort;
  t.w.orders.replace_orders(leader, escort);
  t.w.tick_police_cars(1);
  EXPECT_EQ(t.w.police_rides[0].state, PoliceCarTrip::kChoose);
}

TEST(PoliceDeployment, AnInvestigatorBoughtByTheSuspectsGangDropsTheCaseAndTakesTheNext) {
  PoliceWorld t;
  t.w.business_table = &t.types;  // no door guards at the precinct
  const std::uint64_t cop = t.officer();
  t.at(cop).payroll_bits = 0x2;
  // The first case is against a man of gang 1, which has the officer on its payroll, and the
  // second against one of gang 0, which has not.
  const std::uint64_t bought_for = t.add(29, 30, 30, 1);
  const std::uint64_t other = t.add(29, 31, 30, 0);
  for (const std::uint64_t suspect : {bought_for, other}) {
    CrimeCase c;
    c.id = t.w.justice.take_serial();
    c.stage = case_status::kFiled;
    c.suspect_gang = t.at(suspect).gang;
    c.x = 30;
    c.y = 31;
    c.suspects = {entity_id(suspect)};
    t.w.justice.cases.push_back(c);
  }
  t.w.post_police_guards();
  // The bought officer is given the case first and drops it, leaving no investigator, id 0. The
  // same call then hands him the next filed case.
  EXPECT_EQ(t.w.justice.cases[0].stage, case_status::kDropped);
  EXPECT_EQ(t.w.justice.cases[0].investigator, 0u);
  EXPECT_EQ(t.w.justice.cases[1].stage, case_status::kInvestigating);
  EXPECT_EQ(t.w.justice.cases[1].investigator, entity_id(cop));
  EXPECT_EQ(t.w.post_of[cop].duty, PostDuty::investigate);
  ASSERT_NE(t.order(cop), nullptr);
  EXPECT_EQ(t.order(cop)->kind, order_kind::kGoTo);
  EXPECT_EQ(t.order(cop)->target_y, 31);
  // The walk is his current order and is not in the queue. What waits there is the order to stand
  // once he arrives at the case's cell.
  ASSERT_EQ(t.w.orders.slot_of(cop)->queue.size(), 1u);
  EXPECT_EQ(t.w.orders.slot_of(cop)->queue.front().kind, order_kind::kStand);
}

TEST(PoliceUpkeep, APriestPullsTheUnownedPremisesAroundHisHomeTowardHisLikes) {
  PoliceWorld t;
  test::TestCity city(8, 8);
  // Both buildings touch the priest's home cell (12, 12) diagonally, so distance cannot explain a
  // difference between them; the owner can.
  city.building(11, 11).building(13, 11);
  city.cell(11, 11).independent = 1;
  city.cell(13, 11).independent = 1;
  city.cell(13, 11).owner_gang = 0;  // owned: left alone
  test::install_map(t.w, city.map());
  Entity priest;
  priest.category = 0;
  priest.subtype = 24;
  priest.home_x = 12;
  priest.home_y = 12;
  priest.like = {228, 28, 128, 128};
  t.w.priest_pull(priest);
  // A like of 228, which is 100 above the middle value 128, raises the influence by 10 to 138. A
  // like of 28 lowers it by 10 to 118, and 128 leaves it alone.
  EXPECT_EQ(t.w.map->cell_at(11, 11)->influence, (std::array<std::uint8_t, 4>{138, 118, 128, 128}));
  EXPECT_EQ(t.w.map->cell_at(13, 11)->influence, (std::array<std::uint8_t, 4>{128, 128, 128, 128}));
}

TEST(PoliceWatch, ACountRisesNearAFireAndFallsBackAfterEightQuietDeployments) {
  PoliceWorld t;
  test::TestCity city(8, 8);
  city.building(12, 12);
  city.cell(12, 12).business_row = 0;
  test::install_map(t.w, city.map());
  t.types.resize(1);
  t.types[0].mn_pl_g = 1;
  t.types[0].mx_pl_g = 4;
  t.w.business_table = &t.types;
  const auto guards = [&] {
    for (const PoliceWatch& w : t.w.police_watch) {
      if (w.kind == PoliceWatch::kGuard) return w.officers;
    }
    // A missing entry gives -1, so it cannot be taken for a guard count of 0.
    return -1;
  };
  t.w.update_police_watch();
  EXPECT_EQ(guards(), 1);
  t.w.map->cell_at(30, 30)->fire_damage_stage = 2;  // four blocks away
  t.w.update_police_watch();
  t.w.update_police_watch();
  // From 1 the first update near the fire gives 3 and the second would give 5, which the row's
  // maximum of 4 cuts off.
  EXPECT_EQ(guards(), 4) << "two more each time, up to the maximum";
  t.w.map->cell_at(30, 30)->fire_damage_stage = 0;
  for (int k = 0; k < 7; ++k) t.w.update_police_watch();
  // Seven quiet updates change nothing, and the count does not step down meanwhile: the eighth
  // drops it from 4 to 1 at once.
  EXPECT_EQ(guards(), 4);
  t.w.update_police_watch();
  EXPECT_EQ(guards(), 1) << "back to the base on the eighth quiet deployment";
  // Eleven updates have run by now, so they must have reused the entries and not added new ones.
  EXPECT_EQ(t.w.police_watch.size(), 2u) << "one entry per kind and cell";
}

TEST(MostWantedList, RanksByNotorietyKeepsTheEarlierOnTiesAndNeverTakesAnIdTwice) {
  // An id is the store index plus one: id 1 is store[0], id 8 is store[7] with a notoriety of 9,
  // and id 9 is store[8] with 80.
  std::vector<Entity> store(9, test::person(0, 29));
  for (std::size_t i = 0; i < 7; ++i) store[i].notoriety = 50;
  store[7].notoriety = 9;
  store[8].notoriety = 80;
  MostWantedList list;
  for (std::uint32_t id = 1; id <= 8; ++id) list.insert(id, store);
  EXPECT_EQ(list.count, 6u);
  EXPECT_EQ(list.ids, (std::array<std::uint32_t, 6>{1, 2, 3, 4, 5, 6})) << "the seventh at 50 and the 9 stay out";
  list.insert(9, store);
  // The second insert must change nothing. Taking id 9 again would push id 5 out as well.
  list.insert(9, store);
  EXPECT_EQ(list.ids, (std::array<std::uint32_t, 6>{9, 1, 2, 3, 4, 5}));
  store[0].captive_flag = 1;
  MostWantedList held;
  held.insert(1, store);
  // Three ids are refused: 1 is a captive, 0 stands for nobody, and 99 is past the end of a store
  // of nine.
  held.insert(0, store);
  held.insert(99, store);
  EXPECT_EQ(held.count, 0u);
}

TEST(MostWantedList, PublishingTellsEveryGangButTheMansOwn) {
  EntityStore store;
  store.append(test::person(2, 29));
  store.append(test::person(-1, 29));
  store.entities[0].known_by = 0x10;
  MostWantedList list;
  list.ids = {1, 2, 0, 0, 0, 0};
  list.count = 2;
  list.publish(store);
  // The four gang bits 0x0F without bit 2, his own gang's, are 0x0B. Added to the 0x10 already
  // there they make 0x1B, so publishing keeps the bits it finds.
  EXPECT_EQ(store.entities[0].known_by, 0x1B);
  EXPECT_EQ(store.entities[1].known_by, 0x0F);
}

}  // namespace
}  // namespace vyr::core
