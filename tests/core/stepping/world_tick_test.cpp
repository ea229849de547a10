/*
 * Runs whole simulation ticks and checks which steps take part, in what order, and what they do to
 * the lists the world hands from one system to the next. A test fills the world's records, calls
 * run_sim_tick and then reads the result; where the order matters, tick_trace points at a vector
 * that collects the steps. tick_parity chooses the kind of tick: entering with 0 gives the short
 * list of steps, entering with 1 the slow one, and the call flips it. Fire requests, look events
 * and the chief_fallen mark are used up by the tick that handles them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using S = TickStep;

TEST(WorldTick, StepOrderOverAShortAndASlowTick) {
  World world;
  test::install_map(world, test::blank_map(2, 2));
  // The channel step is left out while the table has no rows; a single empty row is enough to
  // bring it into the trace.
  world.vehicle_aux.rows.resize(1);
  std::vector<TickStep> trace;
  world.tick_trace = &trace;

  world.run_sim_tick(1);  // parity 0 on entry: every-tick steps only
  const std::vector<TickStep> short_tick = {
      S::kTraffic,     S::kVehicleChannels, S::kDriving,      S::kRail,  S::kTrackPositions, S::kOrders,
      S::kLookEvents,  S::kGoingStraight,   S::kFire,         S::kClones, S::kChiefs,        S::kFireRequests,
      S::kRaidSquads,  S::kPoliceCars,      S::kArrests,      S::kClones, S::kTelegrams};
  // The clone step stands in the list twice, after the fire step and again after the arrests, so
  // comparing the whole vector pins both places.
  EXPECT_EQ(trace, short_tick);
  EXPECT_EQ(world.orders.active_tick, 0);

  trace.clear();
  // The first call left the parity at 1, so the same call now runs the slow list: the 17 steps
  // from before in the same order, with nine more set between them, 26 in total.
  world.run_sim_tick(1);
  const std::vector<TickStep> slow_tick = {
      S::kTraffic,       S::kVehicleChannels, S::kDriving,     S::kRail,         S::kTrackPositions,
      S::kWalkers,       S::kPatrols,         S::kIncidentStations, S::kIdleHoods, S::kOrders,
      S::kLookEvents,    S::kGoingStraight,   S::kMovement,    S::kFire,         S::kClones,
      S::kChiefs,        S::kFireRequests,    S::kMuster,      S::kRaidSquads,   S::kPoliceCars,
      S::kArrests,       S::kClones,          S::kIntruderWatch, S::kLookTick,   S::kPoliceLook,
      S::kTelegrams};
  EXPECT_EQ(trace, slow_tick);
  EXPECT_EQ(world.orders.active_tick, 1);
  EXPECT_EQ(world.tick_profile.ticks, 2u);
}

TEST(WorldTick, WithoutMapOrChannelTableThoseStepsDrop) {
  World world;
  std::vector<TickStep> trace;
  world.tick_trace = &trace;
  // The idle hood step belongs to the slow tick, so on a short tick its absence would prove
  // nothing about the missing map.
  world.tick_parity = 1;
  world.run_sim_tick(2);
  for (TickStep s : trace) {
    EXPECT_NE(s, S::kRail);
    EXPECT_NE(s, S::kIdleHoods);
    EXPECT_NE(s, S::kVehicleChannels);
  }
  EXPECT_EQ(trace.front(), S::kTraffic);
  EXPECT_EQ(trace.back(), S::kTelegrams);
  // One call flips the parity once, even with an argument of 2.
  EXPECT_EQ(world.tick_parity, 0);
}

TEST(WorldTick, HandOversBetweenSystems) {
  World world;
  world.tick_parity = 1;  // a slow tick
  world.incident_stations.next_case_id = 4;
  world.justice.cases.resize(3);
  const std::uint32_t ids[] = {3, 5, 4};
  const std::uint8_t kinds[] = {1, 2, 1};
  for (int i = 0; i < 3; ++i) {
    world.justice.cases[i].id = ids[i];
    world.justice.cases[i].kind = kinds[i];
  }
  world.justice.chief_fallen = 3;
  world.look_events.resize(2);
  world.run_sim_tick(1);
  // With the next id at 4, case 3 is passed over, case 5 raises it to 6, and case 4, coming later
  // in the list, is by then below it.
  EXPECT_EQ(world.incident_stations.next_case_id, 6u);  // cases at or above the next id, in list order
  EXPECT_EQ(world.justice.chief_fallen, 0);
  EXPECT_TRUE(world.look_events.empty());
}

// One row of the channel table test: a channel before the tick, the limits it runs against and
// what one tick leaves. A value of 255 with a step of 0 means the channel is off.
struct ChannelCase {
  const char* name;
  std::uint8_t value;
  std::int8_t step;
  std::vector<std::uint8_t> list;  // limits by facing; empty: missing
  std::uint8_t value_after;
  std::int8_t step_after;
};

TEST(WorldTick, VehicleChannelsTable) {
  // The value and step are added and the sum decides: 120 + 20 = 140 has the top bit set, so the
  // channel goes off; 5 + 1 = 6 reaches the limit 6, so it stays at 5 with its step cleared; 2 + 1
  // = 3 is below 6 and runs on. Going down, 10 - 2 = 8 runs on, while 1 - 2 falls below zero and
  // goes off.
  const ChannelCase cases[] = {
      {"sum with top bit switches off", 120, 20, {200}, 255, 0},
      {"stops one below its limit", 5, 1, {6}, 5, 0},
      {"runs below its limit", 2, 1, {6}, 3, 1},
      {"missing limit stops at 255", 3, 1, {}, 255, 0},
      {"negative step runs down", 10, -2, {60}, 8, -2},
      {"below zero switches off", 1, -2, {60}, 255, 0},
  };
  for (const ChannelCase& c : cases) {
    World world;
    world.vehicle_aux.rows = {{c.list}};
    Entity car = test::vehicle(13);
    car.channel_count = 1;
    car.channel_values[0] = c.value;
    car.channel_steps[0] = c.step;
    world.entities.append(car);
    world.entities.append(test::vehicle(9));  // no channels
    world.run_sim_tick(1);
    const Entity& after = world.entities.entities[0];
    EXPECT_EQ(after.channel_values[0], c.value_after) << c.name;
    EXPECT_EQ(after.channel_steps[0], c.step_after) << c.name;
  }
}

TEST(WorldTick, UnsetChannelsAreResetFromTheRow) {
  World world;
  // Row 0 has no channels and row 1 has three. The first car names row 1 and the second names row
  // 9, which does not exist.
  world.vehicle_aux.rows = {{}, {{10}, {10}, {10}}};
  Entity car = test::vehicle(12, 1);
  // Leftover values fill the arrays so that the reset has to overwrite them, including places past
  // the three channels in use.
  car.channel_values.fill(7);
  car.channel_steps.fill(1);
  world.entities.append(car);
  Entity no_row = test::vehicle(14, 9);
  world.entities.append(no_row);
  world.run_sim_tick(1);
  const Entity& a = world.entities.entities[0];
  EXPECT_EQ(a.channel_count, 3);
  EXPECT_EQ(a.channel_values[0], 255);  // off: 255 + 0 is -1 as a signed byte
  EXPECT_EQ(a.channel_values[7], 255);
  EXPECT_EQ(a.channel_steps[3], 0);
  EXPECT_EQ(world.entities.entities[1].channel_count, 0);
}

TEST(WorldTick, FireRequests) {
  World world;
  world.entities.append(test::person(1));   // id 1, a gang member
  world.entities.append(test::person(-1));  // id 2, no gang
  Entity target = test::person(2);
  target.tag = 777;
  world.entities.append(target);  // id 3
  world.orders.rebind(world.entities, false);
  Order standing;
  world.orders.push_order(0, standing);
  world.orders.push_order(0, standing);

  // The first number is the kind of request and the second an entity id counted from 1, while
  // order slots are read by index from 0. In the bodies request 4 and 6 are the position, 3 the
  // number of bodies and 1 the cause of death.
  world.fire_requests = {
      {0, 1, 0, 0, 0, 0, 0},    // send home
      {0, 2, 0, 0, 0, 0, 0},    // no gang: nothing
      {1, 3, 1, 0, 0, 0, 0},    // attack person 1
      {1, 2, 99, 0, 0, 0, 0},   // target out of range: nothing
      {2, 0, 0, 4, 6, 3, 1},    // three bodies
      {9, 1, 1, 0, 0, 0, 0},    // unknown kind
  };
  world.run_sim_tick(1);

  const Order* home = world.orders.current_order(0);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->kind, 16);
  EXPECT_EQ(home->source, 16);
  // One of the two standing orders was waiting in the queue; being sent home clears it too, so he
  // does not return to his old work afterwards.
  EXPECT_TRUE(world.orders.slot_of(0)->queue.empty());
  EXPECT_EQ(world.orders.current_order(1), nullptr);
  const Order* attack = world.orders.current_order(2);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->kind, 26);
  EXPECT_EQ(attack->target_entity, 1u);

  ASSERT_EQ(world.entities.size(), 6u);
  for (std::uint32_t k = 0; k < 3; ++k) {
    const Entity& body = world.entities.entities[3 + k];
    // The tag is the body's index less 0x200000 in unsigned arithmetic, so it wraps: index 3 gives
    // 0xFFE00003.
    EXPECT_EQ(body.tag, (3u + k) - 0x200000u);
    EXPECT_EQ(body.alive, 0);
    EXPECT_EQ(body.body_state, 13);
    EXPECT_EQ(body.subtype, 16);
    EXPECT_EQ(body.entity_class, 254);
    EXPECT_EQ(body.x, 4);
    EXPECT_EQ(body.y, 6);
    EXPECT_EQ(body.motion % 4, 0);
  }
  EXPECT_EQ(world.week_stats.kills, 3u);
  EXPECT_EQ(world.week_stats.total_deaths, 3u);
  ASSERT_EQ(world.week_stats.deaths.size(), 3u);
  // The bodies take indices 3 to 5 and so ids 4 to 6, which makes the third death person 6.
  EXPECT_EQ(world.week_stats.deaths[2].person_id, 6u);
  EXPECT_EQ(world.week_stats.deaths[2].cause, 1);
  EXPECT_TRUE(world.fire_requests.empty());
}

}  // namespace
}  // namespace vyr::core
