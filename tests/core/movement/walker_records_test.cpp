// Walker records: facings, holds, binding and the guard-post spiral.
#include <gtest/gtest.h>

#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::MovementSystem;
using core::ScriptedRng;

TEST(WalkerRecords, FacingsFromDeltasAndVectors) {
  struct Case {
    std::int32_t dx, dy;
    int directions;
    std::uint8_t facing, opposite;
  } cases[] = {
      {-3, -3, 8, 2, 6}, {-3, 0, 8, 1, 5}, {-3, 3, 8, 0, 4}, {0, -3, 8, 3, 7}, {0, 0, 8, 0, 4},
      {0, 3, 8, 7, 3},   {3, -3, 8, 4, 0}, {3, 0, 8, 5, 1},  {3, 3, 8, 6, 2},
      {10, 4, 8, 5, 1},  // the minor axis under half the major one counts as 0
      {5, 0, 16, 10, 2}, {-5, 0, 16, 2, 10}, {0, -5, 16, 6, 14}, {0, 5, 16, 14, 6}, {0, 0, 16, 14, 6},
      {8, 8, 16, 12, 4}, {8, 1, 16, 10, 2}, {8, 3, 16, 11, 3}, {-1, -8, 16, 6, 14}, {-3, -8, 16, 5, 13},
  };
  for (const Case& c : cases) {
    std::uint8_t f = 99, o = 99;
    core::facing_from_vector(c.dx, c.dy, c.directions, f, o);
    EXPECT_EQ(f, c.facing) << c.dx << "," << c.dy << " in " << c.directions;
    EXPECT_EQ(o, c.opposite) << c.dx << "," << c.dy << " in " << c.directions;
  }
  EXPECT_EQ(core::facing_from_delta(7, -2), 4);
  EXPECT_EQ(core::facing_away_from_delta(7, -2), 0);
}

TEST(WalkerRecords, ReleasingAHoldRemembersWhetherTheWalkerWasHeldBefore) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t a = w.add_person(0, 0), b = w.add_person(1, 0), c = w.add_person(2, 0);
  w.bind();
  w.movement.hold_walker(a);  // not held before
  EXPECT_EQ(w.movement.set_hold(a, false), 0);
  EXPECT_EQ(w.movement.walker_of(a)->held, 0);
  w.movement.walker_of(b)->held = 1;  // held before the hold
  w.movement.hold_walker(b);
  EXPECT_EQ(w.movement.set_hold(b, false), 1);
  EXPECT_EQ(w.movement.walker_of(b)->held, 1);
  w.movement.walker_of(c)->held = 1;  // no memory
  EXPECT_EQ(w.movement.set_hold(c, false), 0);
  EXPECT_EQ(w.movement.walker_of(c)->held, 0);
  EXPECT_EQ(w.movement.set_hold(c, true), 0);
  EXPECT_EQ(w.movement.set_hold(c, true), 0);
}

TEST(WalkerRecords, BindingGivesWalkersToPersonsOnWalkableCellsAndStationUnits) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).building(1, 1);
  const std::size_t on_street = w.add_person(0, 0);
  const std::size_t indoors = w.add_person(1, 1);
  const std::size_t unit = w.add_person(1, 1, -1, 17);
  w.at(unit).entity_class = 249;
  const std::size_t standing = w.add_person(2, 0);
  w.at(standing).stationary = 1;
  core::Entity car;
  car.category = core::kCategoryVehicle;
  w.store.append(car);
  w.bind();
  EXPECT_NE(w.movement.walker_of(on_street), nullptr);
  EXPECT_EQ(w.movement.walker_of(indoors), nullptr);
  ASSERT_NE(w.movement.walker_of(unit), nullptr);
  EXPECT_EQ(w.movement.walker_of(unit)->held, 1);
  EXPECT_EQ(w.movement.walker_of(unit)->own_rng, 1);
  EXPECT_EQ(w.movement.walker_of(standing)->week_rest, 1);
  EXPECT_EQ(w.movement.walker_of(4), nullptr);
  // A frozen walker is created on demand; a reset one starts over.
  w.movement.set_frozen(indoors, true);
  ASSERT_NE(w.movement.walker_of(indoors), nullptr);
  EXPECT_TRUE(w.movement.is_frozen(indoors));
  w.movement.set_frozen(9, true);
  EXPECT_EQ(w.movement.walker_index.size(), 10u);
  w.movement.reset_walker(unit);
  EXPECT_EQ(*w.movement.walker_of(unit), [&] {
    MovementSystem::Walker fresh;
    fresh.entity = static_cast<std::uint32_t>(unit);
    return fresh;
  }());
}

TEST(WalkerRecords, TheKeptRowFollowsTheSettersAndCatchesAWriteThatBypassesThem) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t walker = w.add_person(0, 0), standing = w.add_person(1, 0), other = w.add_person(2, 0);
  w.at(standing).stationary = 1;
  w.bind();
  EXPECT_EQ(w.movement.walker_row_drift(), "");
  EXPECT_EQ(w.movement.walker_bits[static_cast<std::size_t>(w.movement.walker_index[standing])],
            MovementSystem::kRowWeekRest);

  // A walk to its end, a freeze made on demand, a week's rest and a reset,
  // with ticks between them.
  ASSERT_TRUE(w.movement.walk_to(walker, 3, 0));
  EXPECT_LT(w.walk_until_done(walker), 5000);
  w.movement.set_frozen(other, true);
  w.movement.set_frozen(7, true);
  w.movement.set_week_rest(standing, false);
  w.movement.tick(w.store, &w.rng, 1);
  EXPECT_EQ(w.movement.walker_row_drift(), "");
  EXPECT_NE(w.movement.walker_bits[static_cast<std::size_t>(w.movement.walker_index[walker])] &
                MovementSystem::kRowFinished,
            0);
  w.movement.reset_walker(walker);
  w.movement.cancel_walk(other);
  EXPECT_EQ(w.movement.walker_row_drift(), "");

  // Each field written past its setter is named; taking the rows again from
  // the records (as a load does) settles it.
  struct Case {
    const char* expected;
    void (*write)(MovementSystem::Walker&);
  } cases[] = {
      {"finished kept as clear, the record says set", [](MovementSystem::Walker& r) { r.finished = 1; }},
      {"frozen kept as set, the record says clear", [](MovementSystem::Walker& r) { r.frozen = 0; }},
      {"week_rest kept as clear, the record says set", [](MovementSystem::Walker& r) { r.week_rest = 1; }},
      {"blocked kept as clear, the record says set", [](MovementSystem::Walker& r) { r.blocked = 1; }},
  };
  for (const Case& c : cases) {
    core::MovementSystem copy = w.movement;
    c.write(*copy.walker_of(other));
    const std::string drift = copy.walker_row_drift();
    EXPECT_NE(drift.find("(entity "), std::string::npos) << drift;
    EXPECT_NE(drift.find(c.expected), std::string::npos) << drift;
    copy.sync_walker_rows();
    EXPECT_EQ(copy.walker_row_drift(), "") << c.expected;
  }
  core::MovementSystem grown = w.movement;
  grown.walkers.emplace_back();
  EXPECT_NE(grown.walker_row_drift().find("for 5 walkers"), std::string::npos) << grown.walker_row_drift();
}

TEST(WalkerRecords, TheGuardSpiralStartsOnItsLegAndStopsOnThePavement) {
  core::GuardCursor c;
  ScriptedRng draws({1, 1, 3});  // odd first draw, side draw, leg draw 3 of 10
  core::init_guard_cursor(c, 2, 2, 48, 48, 2, draws);
  EXPECT_EQ(c.side, -1);
  EXPECT_EQ(c.leg_length, 5);
  EXPECT_EQ(c.leg_step, 3);
  EXPECT_EQ(c.along_x, 1);
  EXPECT_EQ(c.sub_x, 32);  // 48 + (2 - 3) * 16
  EXPECT_EQ(c.sub_y, 16);  // 48 - 2 * 16
  ScriptedRng zero({0, 0});
  core::GuardCursor post;
  core::init_guard_cursor(post, 4, 4, 10, 10, 0, zero);
  EXPECT_EQ(post.leg_length, 0);
  EXPECT_EQ(post.sub_x, 10);
  EXPECT_EQ(zero.draws(), 2u);

  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 4, 41, 1);
  w.bind();
  ScriptedRng jitter({7, 0});  // +3 on x, -4 on y
  int x = 0, y = 0, sx = 0, sy = 0;
  w.movement.find_guard_spot(c, jitter, x, y, sx, sy);
  // One 16-unit step west (an odd leg), then the jitter.
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(sx, 19);
  EXPECT_EQ(sy, 12);
  EXPECT_EQ(c.sub_x, 16);
}

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

TEST(WalkerRecords, StepsShowTheSpriteActionOfTheWantedStateFromTheActionTable) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t p = w.add_person(1, 0);
  w.bind();
  w.at(p).character_kind = 5;
  w.at(p).sprite_action = 77;
  MovementSystem::Walker& walker = *w.movement.walker_of(p);
  w.movement.start_step(w.at(p), walker, 1, 0);  // no table: the action stays
  EXPECT_EQ(w.at(p).sprite_action, 77);
  EXPECT_EQ(w.at(p).facing, 5);
  w.movement.actions.cells.assign(core::kActionCells, -1);
  w.movement.actions.cells[0 * core::kActions + 1] = 44;  // kind 0, hurried walk
  w.movement.actions.cells[5 * core::kActions + 0] = 12;  // kind 5, walk
  w.movement.actions.cells[3 * core::kActions + 2] = 9;   // kind 3, standing
  walker.crossing = 1;  // hurries on a crossing
  w.movement.start_step(w.at(p), walker, -1, 0);
  EXPECT_EQ(w.at(p).body_state, 1);
  EXPECT_EQ(w.at(p).sprite_action, 44);  // kind 5 has none: the first kind with one
  walker.crossing = 0;
  w.movement.start_step(w.at(p), walker, 0, 1);
  EXPECT_EQ(w.at(p).sprite_action, 12);
  core::DefaultRng g(1);
  w.movement.rest(w.at(p), walker, g);
  EXPECT_EQ(w.at(p).sprite_action, 9);
  EXPECT_EQ(w.at(p).frame, 0);
}

// A step's start shows a walker fleeing from his threat as the store's far
// row holds it for a record of the bound store, and as the record itself
// holds it for one outside it (a copy, or a person of another store), whose
// place in the row would be another man's or past its end.
TEST(WalkerRecords, AStepStartFleesByTheFarRowInTheStoreAndByTheRecordOutsideIt) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0);
  const std::size_t calm = w.add_person(1, 0);
  const std::size_t fleeing = w.add_person(2, 0);
  w.bind();
  w.store.set_threat_id(w.at(fleeing), 9);
  MovementSystem::Walker& walker = *w.movement.walker_of(calm);
  walker.active = 1;  // only a walk's step flees
  w.movement.start_step(w.at(calm), walker, 1, 0);
  EXPECT_EQ(w.at(calm).body_state, 0);
  w.movement.start_step(w.at(fleeing), *w.movement.walker_of(fleeing), 1, 0);
  EXPECT_EQ(w.at(fleeing).body_state, 0);  // not on a walk: he walks
  w.movement.walker_of(fleeing)->active = 1;
  w.movement.start_step(w.at(fleeing), *w.movement.walker_of(fleeing), -1, 0);
  EXPECT_EQ(w.at(fleeing).body_state, 3);

  // Copies outside the store: the calm man's copy under a threat flees, the
  // fleeing man's copy without one walks.
  core::Entity calm_copy = w.at(calm);
  calm_copy.threat_id = 4;
  w.movement.start_step(calm_copy, walker, 0, 1);
  EXPECT_EQ(calm_copy.body_state, 3);
  core::Entity fleeing_copy = w.at(fleeing);
  fleeing_copy.threat_id = 0;
  w.movement.start_step(fleeing_copy, walker, 0, 1);
  EXPECT_EQ(fleeing_copy.body_state, 0);
  EXPECT_EQ(w.store.hot_drift(), "");
}

}  // namespace
}  // namespace vyr::test
