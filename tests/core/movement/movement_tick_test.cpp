// The movement tick: idle wandering and rests, speeds, steps and repairs.
#include <gtest/gtest.h>

#include "core/movement/traffic_system.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::make_walk_step;
using core::MovementSystem;
using core::ScriptedRng;

// A generator whose draws never trigger the speed jitter.
ScriptedRng steady() { return ScriptedRng(std::vector<std::uint32_t>(100000, 1)); }

// Zero ticks, negative ticks and a null map each have to leave the walker as he was. The copy is
// taken after walk_to, so the pending walk is compared too, and the map is taken away last so that
// the first two calls are judged on the tick count alone.
TEST(MovementTick, NothingMovesWithoutAMapOrTicks) {
  WalkerWorld w(TestCity::grid(1, 1));
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  w.movement.walk_to(p, 4, 0);
  const MovementSystem::Walker before = *w.movement.walker_of(p);
  w.movement.tick(w.store, &w.rng, 0);
  w.movement.tick(w.store, &w.rng, -3);
  w.movement.map = nullptr;
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(*w.movement.walker_of(p), before);
  EXPECT_EQ(w.at(p).sub_x, 48);
}

// Gang -1 means no gang, so gang 0 counts as a member and must stay put like gang 3.
TEST(MovementTick, IdleCiviliansWanderAfterTheirTagTimerGangMembersNever) {
  struct Case {
    std::int32_t gang;
    std::uint32_t tag;
  } cases[] = {{-1, 5}, {-1, 0x10000000u}, {0, 5}, {3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gang);
    WalkerWorld w(TestCity(2, 2));
    w.city.streets(0, 0, 9, 9);
    const std::size_t p = w.add_person(5, 5, c.gang);
    w.at(p).tag = c.tag;
    w.bind();
    // The product wraps at 32 bits, and the large tag is there to show it: 0x10000000 * 37 keeps
    // 0x50000000, which gives 80 + 30 = 110, while 64-bit arithmetic would give 202. Tag 5 gives
    // 185 + 30 = 215.
    const std::int32_t first = static_cast<std::int32_t>((c.tag * 37u) % 300u + 30u);
    ASSERT_EQ(w.movement.walker_of(p)->timer, first);
    int stepped_at = -1;
    // The formula gives at most 299 + 30 = 329, so 600 ticks are enough to tell a walker who never
    // sets off from one who is only late.
    for (int t = 1; t <= 600 && stepped_at < 0; ++t) {
      w.movement.tick(w.store, &w.rng, 1);
      if (w.movement.walker_status(p).stepping != 0) stepped_at = t;
    }
    EXPECT_EQ(stepped_at, c.gang < 0 ? first : -1);
  }
}

// The loop passes over a frozen or week-resting walker before his countdown,
// stops a held one after it would dodge, and clears the blocked mark of
// every walker it reaches, whatever else he has set.
TEST(MovementTick, FrozenAndWeekRestingWalkersArePassedOverAndEveryBlockedMarkIsCleared) {
  // timer_after is compared only in the rows that expect no step; the zeros in the first two rows
  // are not checked. A 1 there means the countdown was not reached on this tick.
  struct Case {
    const char* name;
    bool frozen, week_rest, held, blocked;
    bool steps;
    std::int32_t timer_after;
  } cases[] = {
      {"none", false, false, false, false, true, 0},
      {"blocked", false, false, false, true, true, 0},
      {"frozen", true, false, false, false, false, 1},
      {"week rest", false, true, false, false, false, 1},
      {"frozen and blocked", true, false, false, true, false, 1},
      {"resting and blocked", false, true, false, true, false, 1},
      {"held and blocked", false, false, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WalkerWorld w(TestCity(2, 2));
    w.city.streets(0, 0, 9, 9);
    const std::size_t p = w.add_person(5, 5);
    w.bind();
    MovementSystem::Walker& r = *w.movement.walker_of(p);
    r.timer = 1;  // runs out on this tick
    w.movement.set_frozen(p, c.frozen);
    w.movement.set_week_rest(p, c.week_rest);
    if (c.held) w.movement.hold_walker(p);
    if (c.blocked) {
      r.blocked = 1;
      // The blocked mark is kept twice, in the walker and as a bit in walker_bits, which goes by
      // walker row and not by person. Setting the field by hand therefore means setting the bit
      // too, or the two disagree before the tick starts.
      w.movement.walker_bits[static_cast<std::size_t>(w.movement.walker_index[p])] |= MovementSystem::kRowBlocked;
    }
    ScriptedRng g = steady();
    w.movement.tick(w.store, &g, 1);
    EXPECT_EQ(w.movement.walker_status(p).stepping != 0, c.steps);
    if (!c.steps) {
      EXPECT_EQ(r.timer, c.timer_after);
    }
    EXPECT_EQ(r.blocked, 0);
    EXPECT_EQ(w.movement.walker_row_drift(), "");
  }
}

// A rest lasts 60 + draw % 240 ticks: draw 239 gives 299, 240 wraps round to 60 and 5 gives 65. On
// the carriageway half it is cut to 1, but only with a traffic system attached, as the last case
// shows with the same place and no traffic.
TEST(MovementTick, RestsLastSixtyToTwoHundredNinetyNineTicksAndOneOnTheCarriageway) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 4).street(2, 2, 0, 3);  // shape 0: pavement on the west half
  const std::size_t p = w.add_person(1, 1);
  w.bind();
  core::TrafficSystem traffic;
  MovementSystem::Walker& walker = *w.movement.walker_of(p);
  struct Case {
    std::uint32_t draw;
    std::uint16_t x, y;
    std::uint8_t sub_x;
    bool traffic;
    std::int32_t timer;
  } cases[] = {
      {0, 1, 1, 48, true, 60},  {239, 1, 1, 48, true, 299}, {240, 1, 1, 48, true, 60},
      {5, 2, 2, 70, true, 1},   {5, 2, 2, 20, true, 65},    {5, 2, 2, 70, false, 65},
  };
  for (const Case& c : cases) {
    w.movement.traffic = c.traffic ? &traffic : nullptr;
    w.at(p).x = c.x;
    w.at(p).y = c.y;
    w.at(p).sub_x = c.sub_x;
    ScriptedRng g({c.draw});
    w.movement.rest(w.at(p), walker, g);
    EXPECT_EQ(walker.timer, c.timer) << c.draw << " at " << c.x << "," << int(c.sub_x);
    // The draw is taken even where the carriageway rule then fixes the timer at 1, so the
    // generator advances equally in both cases.
    EXPECT_EQ(g.draws(), 1u);
    EXPECT_EQ(w.at(p).body_state, 2);
  }
}

TEST(MovementTick, TheWeeklyRestShuffleDrawsOncePerLivingCivilian) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 4);
  const std::size_t a = w.add_person(0, 0);
  const std::size_t dead = w.add_person(1, 0);
  const std::size_t hood = w.add_person(2, 0, 1, 29);
  const std::size_t riding = w.add_person(3, 0);
  const std::size_t b = w.add_person(4, 0);
  w.bind();
  w.at(dead).alive = 0;
  w.at(riding).in_vehicle = 1;
  // The dead man and the gang member use up no draw. The rider does, and gets the same 14 that
  // sends a to rest, yet stays without a rest because he is in a vehicle; b's 3 gives none.
  ScriptedRng g({14, 14, 3});  // a, riding, b
  w.movement.weekly_rest_shuffle(w.store, &g);
  EXPECT_EQ(g.draws(), 3u);
  EXPECT_EQ(w.movement.walker_of(a)->week_rest, 1);
  EXPECT_EQ(w.movement.walker_of(a)->timer, 1);
  EXPECT_EQ(w.movement.walker_of(riding)->week_rest, 0);
  EXPECT_EQ(w.movement.walker_of(b)->week_rest, 0);
  EXPECT_EQ(w.movement.walker_of(hood)->week_rest, 0);
  // A resting walker stays put.
  const core::Entity before = w.at(a);
  // The timer stands at 1, so an ordinary idle walker would set off on the first of these ticks.
  // Only the week's rest keeps him in place.
  for (int t = 0; t < 400; ++t) w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(w.at(a).x, before.x);
  EXPECT_EQ(w.at(a).sub_x, before.sub_x);
}

TEST(MovementTick, AFleeingWalkerMovesFourSubUnitsACallWhateverTheTicks) {
  for (const std::int32_t n : {1, 5}) {
    WalkerWorld w(TestCity(2, 1));
    w.city.streets(0, 0, 9, 0);
    const std::size_t p = w.add_person(0, 0);
    w.bind();
    w.store.set_threat_id(w.at(p), 7);
    w.movement.walk_to(p, 9, 0);
    // Steps are taken from the back of cell_path, so the path is written last step first. Sixty
    // calls of 4 sub-units go from 48 to 288, the west edge of (3, 0), which stays within these
    // three steps.
    w.movement.walker_of(p)->cell_path = {make_walk_step(3, 0), make_walk_step(2, 0), make_walk_step(1, 0)};
    core::DefaultRng g(3);
    // Cell and sub-position are joined into one coordinate, 96 sub-units to a cell, so that the
    // difference stays 4 when sub_x starts again at a cell border.
    std::int32_t last = w.at(p).x * 96 + w.at(p).sub_x;
    for (int t = 0; t < 60; ++t) {
      w.movement.tick(w.store, &g, n);
      const std::int32_t now = w.at(p).x * 96 + w.at(p).sub_x;
      ASSERT_EQ(now - last, 4) << "n " << n << " call " << t;
      last = now;
    }
    EXPECT_EQ(w.at(p).body_state, 3);
  }
}

TEST(MovementTick, AWalkerWithStrideZeroIsNotStuckAndKeepsItsStep) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t p = w.add_person(0, 0);
  w.bind();
  w.movement.animation_sets = {core::AnimationSet{core::AnimationEntry{4, {0, 0, 0, 0}}}};
  w.movement.walk_to(p, 4, 0);
  w.movement.walker_of(p)->cell_path = {make_walk_step(1, 0)};
  ScriptedRng g = steady();
  for (int t = 0; t < 5; ++t) w.movement.tick(w.store, &g, 1);
  const MovementSystem::Walker& walker = *w.movement.walker_of(p);
  // Mode 1 with step_x 1 shows that the step was taken off the path and is still under way. Five
  // ticks without any movement must not end it or set off a new plan.
  EXPECT_EQ(walker.mode, 1);
  EXPECT_EQ(walker.step_x, 1);
  EXPECT_EQ(w.at(p).x, 0);
  EXPECT_EQ(w.at(p).sub_x, 48);
  EXPECT_TRUE(w.movement.walking(p));
}

TEST(MovementTick, PushedOneCellOffItsStepItGoesBackTwoCellsItReplans) {
  struct Case {
    std::int32_t n;  // twice the sub-units moved in the call
    std::uint16_t lands_x;
    // A call covers 2 * n sub-units from sub-position 48: 75 gives 48 + 150 = 198, in cell 2, and
    // 125 gives 48 + 250 = 298, in cell 3. The step aimed at cell 1, so he lands one cell or two
    // cells past it.
    bool back;
  } cases[] = {{75, 2, true}, {125, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    WalkerWorld w(TestCity(2, 1));
    w.city.streets(0, 0, 9, 0);
    const std::size_t p = w.add_person(0, 0);
    w.bind();
    w.movement.walk_to(p, 9, 0);
    MovementSystem::Walker& walker = *w.movement.walker_of(p);
    walker.cell_path = {make_walk_step(1, 0)};
    ScriptedRng g = steady();
    w.movement.tick(w.store, &g, c.n);
    EXPECT_EQ(w.at(p).x, c.lands_x);
    EXPECT_EQ(walker.mode, 0);
    // One cell off, the same step is put back on the path and no replan is counted. Two cells off,
    // the path is dropped and replans goes up by one.
    if (c.back) {
      ASSERT_EQ(walker.cell_path.size(), 1u);
      EXPECT_EQ(walker.cell_path.back(), make_walk_step(1, 0));
      EXPECT_EQ(walker.replans, 0);
    } else {
      EXPECT_TRUE(walker.cell_path.empty());
      EXPECT_EQ(walker.replans, 1);
    }
  }
}

TEST(MovementTick, APoliceWalkerWalksOnToItsGoalSubPosition) {
  for (const std::uint8_t subtype : {std::uint8_t{12}, std::uint8_t{17}}) {
    WalkerWorld w(TestCity(1, 1));
    w.city.streets(0, 0, 4, 0);
    const std::size_t p = w.add_person(0, 0, -1, subtype);
    w.bind();
    w.movement.walk_to(p, 3, 0);
    w.movement.set_goal_subcell(p, 80, 20);
    w.walk_until_done(p);
    ASSERT_TRUE(w.movement.walk_arrived(p));
    EXPECT_EQ(w.at(p).x, 3);
    // Both subtypes are given the goal sub-position and must reach the cell, but the exact spot is
    // demanded of 17 alone.
    if (subtype == 17) {
      EXPECT_EQ(w.at(p).sub_x, 80);
      EXPECT_EQ(w.at(p).sub_y, 20);
    }
  }
}

// A street of shape 0 (pavement in the west half of each cell, the
// carriageway in the east half), a walker on the pavement at (1, 0), and
// the traffic bound to it with no lane claimed.
const MovementSystem::Walker& kerb_street(WalkerWorld& w, core::TrafficSystem& traffic) {
  w.city.streets(0, 0, 4, 0, 0, 3);
  const std::size_t p = w.add_person(1, 0);
  w.bind();
  traffic.map = &w.map;
  traffic.rebuild_lanes();
  w.movement.traffic = &traffic;
  // One entry for each cell of the 5 x 5 map, row by row, so the callers' claims[2] is cell (2,
  // 0). The movement system keeps a pointer to traffic and the returned reference points into
  // w.movement, so both objects must outlive their use.
  traffic.claims.assign(25, 0);
  return *w.movement.walker_of(p);
}

TEST(MovementTick, APersonAtTheKerbWaitsWhileACarClaimsTheLaneAhead) {
  WalkerWorld w(TestCity(1, 1));
  core::TrafficSystem traffic;
  const MovementSystem::Walker& walker = kerb_street(w, traffic);
  traffic.claims[2] = 4;  // a car about to use the north-east quadrant of (2, 0)
  // The move from 40 to 50 crosses from the pavement half to the carriageway half, whose edge is
  // at 48.
  core::WalkPosition from{1, 0, 40, 20}, to{1, 0, 50, 20};
  std::int32_t cx = 0, cy = 0;
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 1);
  traffic.claims[2] = 2;  // another quadrant
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 0);
  // The claim from the call before still stands and gave 0, so the 2 comes from the car alone. cx
  // then reports the car's place along the street, 96 + 60 = 156.
  traffic.add_car_position(1 * 96 + 60, 20, 1, 0);
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 2);
  EXPECT_EQ(cx, 156);
}

// The kerb's look along the lane reads each cell's kind from the walk grid,
// which during a tick follows the map's logged changes: a cell ahead turned
// to another kind after the grid was built ends the look, as on the map.
TEST(MovementTick, TheKerbsLookAlongTheLaneSeesACellKindChangedSinceTheGridWasBuilt) {
  WalkerWorld w(TestCity(1, 1));
  core::TrafficSystem traffic;
  const MovementSystem::Walker& walker = kerb_street(w, traffic);
  w.movement.rebuild_walk_grid();
  w.movement.grid_stale = 1;  // as the tick leaves it: the grid takes the log as it is read
  traffic.claims[2] = 4;  // a car about to use the north-east quadrant of (2, 0)
  core::WalkPosition from{1, 0, 40, 20}, to{1, 0, 50, 20};
  std::int32_t cx = 0, cy = 0;
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 1);
  // The change goes through the map's set_kind so that it is logged. The claim stays at 4, so an
  // answer of 0 can only come from the look ending at the changed cell.
  w.map.set_kind(*w.map.cell_at(2, 0), 3);
  EXPECT_EQ(w.movement.collide(from, to, 1, 0, walker, cx, cy), 0);
  EXPECT_EQ(w.movement.walk_grid_drift(), "");
}

TEST(MovementTick, AStepToAStopInsideTheCellEndsExactlyOnIt) {
  struct Case {
    bool axis_y;
    std::uint8_t from;
    std::int32_t stop;
    std::int32_t n;
    // Each call moves 2 * n sub-units and the last one is cut short at the stop: from 40 with n 3
    // he reaches 46, then 50 and not 52; going down with n 2 he passes 36 and 32, then halts at 30
    // and not 28.
    std::vector<std::int32_t> seen;  // the sub-position on the axis after each call until the step ends
  } cases[] = {
      {false, 40, 50, 3, {46, 50}},
      {false, 40, 50, 7, {50}},
      {false, 40, 30, 2, {36, 32, 30}},
      {true, 20, 30, 3, {26, 30}},
      {true, 40, 60, 4, {48, 56, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis_y " << c.axis_y << " stop " << c.stop << " n " << c.n);
    WalkerWorld w(TestCity(1, 1));
    w.city.streets(0, 0, 4, 0);
    const std::size_t p = w.add_person(1, 0);
    w.bind();
    (c.axis_y ? w.at(p).sub_y : w.at(p).sub_x) = c.from;
    w.movement.walk_to(p, 4, 0);
    MovementSystem::Walker& walker = *w.movement.walker_of(p);
    // The step names the walker's own cell (1, 0), so he moves along one axis inside it and x must
    // not change.
    walker.cell_path = {make_walk_step(1, 0, c.stop, c.axis_y)};
    ScriptedRng g = steady();
    for (const std::int32_t want : c.seen) {
      w.movement.tick(w.store, &g, c.n);
      EXPECT_EQ(c.axis_y ? w.at(p).sub_y : w.at(p).sub_x, want);
      EXPECT_EQ(w.at(p).x, 1);
    }
    EXPECT_EQ(walker.mode, 0);
  }
}

TEST(MovementTick, AWalkerHeldAtTheKerbWaitsOnThePavementHalfAndCrossesOnceTheLaneIsFree) {
  WalkerWorld w(TestCity(1, 1));
  // Shape 0: pavement in the west half, the carriageway in the east half.
  w.city.streets(0, 0, 4, 0, 0, 3);
  const std::size_t p = w.add_person(1, 0);
  w.bind();
  core::TrafficSystem traffic;
  traffic.map = &w.map;
  traffic.rebuild_lanes();
  traffic.rebuild_claims(w.store);
  w.movement.traffic = &traffic;
  w.at(p).sub_x = 40;
  w.at(p).sub_y = 20;
  w.movement.walk_to(p, 4, 0);
  w.movement.walker_of(p)->cell_path = {make_walk_step(2, 0)};
  traffic.claims[2] = 4;  // a car about to use the north-east quadrant of (2, 0)
  ScriptedRng g = steady();
  // At 2 sub-units a tick he reaches 46; the next move would put him on 48, the first of the
  // carriageway half, so he is held at 46 until the claim is lifted.
  for (const std::int32_t want : {42, 44, 46, 46, 46}) {
    w.movement.tick(w.store, &g, 1);
    ASSERT_EQ(w.at(p).sub_x, want);
  }
  EXPECT_TRUE(w.movement.blocked_this_tick(p));
  traffic.claims[2] = 0;
  w.movement.tick(w.store, &g, 1);
  EXPECT_EQ(w.at(p).sub_x, 48);
  EXPECT_FALSE(w.movement.blocked_this_tick(p));
}

}  // namespace
}  // namespace vyr::test
