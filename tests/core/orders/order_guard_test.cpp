/*
 * Puts guards, scouts, police squads and patrol points into small synthetic cities and checks what
 * a few steps of their orders leave in the slots, the people and the map cells. People are added
 * first and bind() follows, because it makes the slots that push_order fills. In the stepped loops
 * update() advances the order and movement.tick() does the walking, so an order that needs a walk
 * makes progress through both. Where one decision matters, the handler is called directly instead.
 * The path tests call the planners alone and script the random draws, so that the coordinates come
 * out exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/movement/movement_system.h"
#include "core/movement/walk_route.h"
#include "core/movement/walk_step.h"
#include "tests/support/world/scripted_rng.h"
#include "core/world/entity.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

// The block centre (7, 7) is a building whose nearest walkable cells are two
// rings out: a guard anywhere within two cells of it is at his post.
TEST(GuardLocation, TheAllowanceIsTheDistanceToTheWalkCell) {
  // (5, 5) is two cells off on both axes and still counts as at the post, so the larger axis
  // decides and not the sum. (10, 7) is three off in x, so that guard has to walk.
  struct Case {
    std::uint16_t x, y;
    bool at_post;
  };
  for (const Case c : {Case{9, 7, true}, Case{5, 5, true}, Case{10, 7, false}}) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, c.x, c.y);
    w.bind();
    w.orders().push_order(a, OrderWorld::order(k::kGuardLocation, 7, 7));
    w.update();
    ASSERT_TRUE(w.slot(a).current) << c.x;
    EXPECT_EQ(w.slot(a).walking, c.at_post ? 0 : 1) << c.x;
    // Standing at the post also makes the guarded cell known to the guard's gang. known_mask holds
    // one bit per gang, and gang 0 is the value 1.
    if (c.at_post) {
      EXPECT_NE(w.world.map->cell_at(7, 7)->known_mask & 1, 0);
    }
  }
}

// order() without coordinates leaves the target at 0xFFFF, 0xFFFF, which is the open target here.
// The home cell is where he stood at bind(), (5, 6), so he has to be moved after that call for the
// walk back to show.
TEST(GuardLocation, AnOpenTargetGuardsTheHomeCellUntilReleased) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 6);
  w.bind();
  w.at(a).x = 15;  // he has wandered off since the slot was made
  w.at(a).y = 11;
  w.orders().push_order(a, OrderWorld::order(k::kGuardPosition));
  w.update();
  EXPECT_EQ(w.slot(a).walking, 1);
  EXPECT_EQ(w.slot(a).walk_goal_x, 5);
  EXPECT_EQ(w.slot(a).walk_goal_y, 6);
  for (int t = 0; t < 4000 && w.slot(a).walking != 0; ++t) {
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
  }
  // The walk may end one cell off on either axis, so the exact home cell is not demanded.
  EXPECT_LE(std::max(std::abs(w.at(a).x - 5), std::abs(w.at(a).y - 6)), 1);
  ASSERT_TRUE(w.slot(a).current);
  // Setting the flag does not end the order by itself; the slot is emptied by the update that
  // follows.
  EXPECT_TRUE(w.orders().mark_guard_flag(a));
  w.update();
  EXPECT_FALSE(w.slot(a).current);
}

TEST(PolicePost, TheLeaderWaitsUntilHisSquadStands) {
  OrderWorld w;
  const std::size_t leader = w.add(-1, 17, 5, 1);
  const std::size_t member = w.add(-1, 17, 5, 2);
  w.bind();
  Order post = OrderWorld::order(k::kGuardPosition, 10, 3);
  // Entity ids are the index plus one. The leader's order names the leader himself, and the
  // member's copy carries the same id, which is what the two have in common as a squad.
  post.target_entity = static_cast<std::uint32_t>(leader + 1);
  w.orders().push_order(leader, post);
  Order busy = post;  // the member is still on his way to his spot
  busy.set_phase(1);
  w.orders().push_order(member, busy);
  ASSERT_FALSE(w.orders().squad_standing(leader, w.world.entities));
  // Called directly rather than through update(), so that the leader takes one step while the
  // member's order stays exactly as it was set.
  w.orders().run_guard(w.slot(leader), w.at(leader), *w.slot(leader).current, w.world.movement, w.world.entities,
                       *w.world.rng);
  EXPECT_EQ(w.slot(leader).current->phase(), 0);
  EXPECT_EQ(w.slot(leader).walking, 0);

  // Once he stands, the leader sets off to the post and the squad follows
  // with copies of the post order.
  Order stand = OrderWorld::order(k::kStand);
  stand.target_entity = static_cast<std::uint32_t>(leader + 1);
  // Written straight into the slot, so the member counts as standing at once, without a walk to
  // his spot.
  w.slot(member).current = stand;
  ASSERT_TRUE(w.orders().squad_standing(leader, w.world.entities));
  w.orders().run_guard(w.slot(leader), w.at(leader), *w.slot(leader).current, w.world.movement, w.world.entities,
                       *w.world.rng);
  EXPECT_EQ(w.slot(leader).current->phase(), 1);
  EXPECT_EQ(w.slot(leader).walking, 1);
  ASSERT_TRUE(w.slot(member).current);
  EXPECT_EQ(w.slot(member).current->kind, k::kGuardPosition);
  EXPECT_EQ(w.slot(member).current->target_x, 10);
}

TEST(PolicePost, ASpreadPathIsTidiedAndCutAtItsCorner) {
  TestCity city(4, 4);
  city.streets(0, 0, 19, 19);
  OrderWorld w(city);
  w.bind();
  const auto leg = [](int x, int y, int dx, int dy, std::uint8_t fixed = 0) {
    PathLeg l;
    l.x = x;
    l.y = y;
    l.dx = static_cast<std::int8_t>(dx);
    l.dy = static_cast<std::int8_t>(dy);
    l.fixed = fixed;
    return l;
  };
  ScriptedRng still;  // no sideways step
  // The three legs along x, the duplicate included, merge into one that ends at (40, 48). That
  // corner is then cut by 8 units on both sides: the straight leg stops at x 40 - 8 = 32, and a
  // diagonal leads to y 48 + 8 = 56 before the last leg goes on to y 80.
  const std::vector<PathLeg> out =
      spread_path({leg(20, 48, 1, 0), leg(40, 48, 1, 0), leg(40, 48, 1, 0), leg(40, 80, 0, 1)}, 10, 48, still,
                  w.world.movement, 3, 3);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(std::make_pair(out[0].x, out[0].y), std::make_pair(32, 48));
  EXPECT_EQ(std::make_pair(out[1].x, out[1].y), std::make_pair(40, 56));
  EXPECT_EQ(std::make_pair(int(out[1].dx), int(out[1].dy)), std::make_pair(1, 1));
  EXPECT_EQ(out[1].corner, 1);
  EXPECT_EQ(std::make_pair(out[2].x, out[2].y), std::make_pair(40, 80));

  // A leg moves across its direction; a fixed leg stays.
  ScriptedRng up({1, 1, 1, 1});
  // The leg along x is shifted by 8 in y, from 48 to 56. The second leg has fixed set to 1 and
  // keeps (60, 20), and no diagonal is put between the two, hence two legs.
  const std::vector<PathLeg> moved = spread_path({leg(60, 48, 1, 0), leg(60, 20, 0, -1, 1)}, 10, 48, up,
                                                 w.world.movement, 3, 3);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].y, 56);
  EXPECT_EQ(moved[1].x, 60);
  EXPECT_EQ(moved[1].y, 20);
}

// An open business at (x, y) whose door is (door_x, door_y).
Cell& open_shop(OrderWorld& w, std::uint16_t x, std::uint16_t y, std::uint16_t door_x, std::uint16_t door_y) {
  // The reference is to the map's own cell, so flags and masks changed by later updates can be
  // read through it.
  Cell& shop = *w.world.map->cell_at(x, y);
  shop.kind = 4;
  shop.flags |= 0x100;
  shop.has_premises = 1;
  shop.premises.link_x = door_x;
  shop.premises.link_y = door_y;
  return shop;
}

// Gang 1 sets up a business at the block centre (7, 7) with its door at
// (5, 7); the scout of gang 0 watches from the door. A new business is of
// grade 8: Stealth 52 (sum 60) is noticed, Stealth 53 (sum 61) is not.
TEST(Explore, TheWatchIsSpoiledWhileStealthAndGradeStayBelowSixtyOne) {
  for (const int stealth : {52, 53}) {
    OrderWorld w;
    w.world.economic_model = std::make_unique<EconomyModel>(test::small_economy());
    const std::size_t scout = w.add(0, 29, 5, 7);
    w.at(scout).stats[0] = static_cast<std::uint8_t>(stealth);
    Cell& centre = *w.world.map->cell_at(7, 7);
    centre.kind = 1;
    ASSERT_TRUE(w.world.set_up_business(7, 7, 3, 1, 0, 5, 7, w.world.entities.size()));
    ASSERT_EQ(centre.premises.grade, 8);
    w.bind();
    Order o = OrderWorld::order(k::kExplore, 5, 7);
    w.orders().push_order(scout, o);
    w.orders().watch_step(w.slot(scout), w.at(scout), o, w.world.entities);
    const bool spoiled = stealth == 52;
    // A spoiled watch leaves the owner's bit in export_cargo[0], 1 << 1 = 2 for gang 1, and the
    // building stays unknown to gang 0. An unspoiled one leaves 0 there and sets the known bit.
    EXPECT_EQ(w.slot(scout).export_cargo[0], spoiled ? 2 : 0) << stealth;
    EXPECT_EQ((centre.known_mask & 1) != 0, !spoiled) << stealth;

    // With the owner's bit in the skip mask, the next search passes the
    // business by: the scout ends up elsewhere or not at all.
    if (spoiled) {
      // The mask is set on the order system because is_target_cell is handed no slot to read it
      // from.
      w.orders().explore_mask = w.slot(scout).export_cargo[0];
      EXPECT_FALSE(w.orders().is_target_cell(w.at(scout), *w.slot(scout).current, 7, 7, nullptr, nullptr));
      w.orders().explore_mask = 0;
    }
  }
}

TEST(Explore, AScoutRefusedAtADoorMarksTheBusinessAndMovesOn) {
  OrderWorld w;
  const std::size_t scout = w.add(0, 29, 5, 8);
  const std::size_t guard = w.add(1, 29, 5, 6);  // a rival hood at the door
  Cell& shop = open_shop(w, 6, 6, 5, 6);
  w.bind();
  w.at(scout).known_by = 2;
  w.at(guard).known_by = 1;
  w.world.gangs[0].stance[1] = 2;
  w.orders().push_order(scout, OrderWorld::order(k::kExplore, 6, 6));
  bool refused = false;
  // Stops at the first refusal, since the scout would otherwise go on to other buildings. The test
  // of current comes first in case the order ends early.
  for (int t = 0; t < 3000 && w.slot(scout).current && !refused; ++t) {
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
    refused = (shop.flags & kSiteRefused) != 0;
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(shop.known_mask & 1, 0);
  // The next search passes the shop by.
  const Order* o = w.orders().current_order(scout);
  // The order outlives the refusal. The scout still holds it for his next search, so the same
  // order can be asked about the same shop.
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(w.orders().is_target_cell(w.at(scout), *o, 6, 6, nullptr, nullptr));
}

TEST(Explore, AScoutWatchesTheNearestUnknownBuildingAndLogsIt) {
  OrderWorld w;
  const std::size_t scout = w.add(0, 29, 5, 6);
  w.bind();
  w.orders().push_order(scout, OrderWorld::order(k::kExplore, 6, 6));
  int watched = 0;
  for (int t = 0; t < 3000 && w.slot(scout).current && watched < 2; ++t) {
    // Read before update(), which may change it. A step from phase 3 back to phase 1 is counted as
    // one finished watch; the slot is tested again afterwards because the order may have ended in
    // between.
    const std::uint8_t phase = w.slot(scout).current->phase();
    w.update();
    w.world.movement.tick(w.world.entities, w.world.rng.get(), 1);
    if (phase == 3 && w.slot(scout).current && w.slot(scout).current->phase() == 1) ++watched;
  }
  EXPECT_EQ(watched, 2);
  int known = 0;
  for (int y = 5; y < 10; ++y) {
    for (int x = 5; x < 10; ++x) known += (w.world.map->cell_at(x, y)->known_mask & 1) != 0;
  }
  EXPECT_GE(known, 2);
}

TEST(PatrolPath, NoPathWithoutPointsOrAReachableFirstPoint) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 1);
  w.bind();
  // Filled beforehand to show that a failed call clears the output instead of leaving the old
  // steps in it.
  std::vector<std::uint64_t> out{1, 2};
  EXPECT_FALSE(w.world.movement.plan_walk_path(a, 5, 1, 48, 48, {}, *w.world.rng, out));
  EXPECT_TRUE(out.empty());
  PatrolPoint inside;  // a closed building in the middle of a block
  // Fine coordinates run 96 units to a cell, so 7 * 96 + 48 = 720 is the middle of cell 7.
  inside.x = 7 * 96 + 48;
  inside.y = 7 * 96 + 48;
  inside.dx = 1;
  TestCity city = TestCity::grid(4, 4);
  city.building(7, 7, 3, 56);
  OrderWorld v(city);
  const std::size_t b = v.add(0, 29, 5, 1);
  v.bind();
  EXPECT_FALSE(v.world.movement.plan_walk_path(b, 5, 1, 48, 48, {inside}, *v.world.rng, out));
  EXPECT_TRUE(out.empty());
}

// The coordinate across the direction can be left at 0: in the long corner below, the point (300,
// 0) along x comes out at y 100, the y of the start.
PatrolPoint free_point(int x, int y, int dx, int dy) {
  PatrolPoint p;
  p.x = x;
  p.y = y;
  p.dx = dx;
  p.dy = dy;
  return p;
}

TEST(PatrolPath, AFreePointOffThePavementTakesTheTwentyFifthTry) {
  OrderWorld w;  // (6, 6) is a building: no candidate is on the pavement
  w.bind();
  // Out-of-cell candidates (90 + 24) are drawn again without counting; then
  // 24 tries of -8 and a 25th of -16.
  std::vector<std::uint32_t> draws = {1, 3, 1, 3};
  // Draws go in pairs, a side (0 for minus, 1 for plus) and a number of steps of 8 units. The pair
  // 1, 3 gives 90 + 24 = 114, outside the 96 units of the cell.
  for (int i = 0; i < 24; ++i) draws.insert(draws.end(), {0, 1});
  draws.insert(draws.end(), {0, 2});
  ScriptedRng rng(draws);
  WalkRoute planner(*w.world.map, w.world.movement.divide, 0);
  const auto out = w.world.movement.refine_patrol(6 * 96 + 10, 6 * 96 + 10, {free_point(6 * 96 + 90, 0, 1, 0)}, rng,
                                                  planner);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x, 6 * 96 + 90 - 16);
  // 4 + 48 + 2 = 54 draws are used up, so both out-of-cell pairs were redrawn and no 26th try was
  // made.
  EXPECT_EQ(rng.draws(), draws.size());
}

TEST(PatrolPath, ShortCornersStayLongCornersGetADiagonal) {
  TestCity city(4, 4);
  city.streets(0, 0, 19, 19);
  OrderWorld w(city);
  w.bind();
  WalkRoute planner(*w.world.map, w.world.movement.divide, 0);
  ScriptedRng still;  // every nudge draws a step of 0
  // Both legs are 5 units long, from 100 to 105, less than the 8 units a cut takes off a leg, so
  // the corner is left as it is.
  const auto short_corner =
      w.world.movement.refine_patrol(100, 100, {free_point(105, 0, 1, 0), free_point(0, 105, 0, 1)}, still, planner);
  ASSERT_EQ(short_corner.size(), 2u);
  EXPECT_EQ(short_corner[0].x, 105);
  EXPECT_EQ(short_corner[0].flag, 0);
  EXPECT_EQ(short_corner[1].flag, 0);

  // With 200 units each way there is room: the first leg ends at 300 - 8 = 292, an added point at
  // (300, 108) makes the diagonal, and two points become three.
  const auto long_corner =
      w.world.movement.refine_patrol(100, 100, {free_point(300, 0, 1, 0), free_point(0, 300, 0, 1)}, still, planner);
  ASSERT_EQ(long_corner.size(), 3u);
  EXPECT_EQ(long_corner[0].x, 292);
  EXPECT_EQ(long_corner[0].y, 100);
  EXPECT_EQ(long_corner[1].x, 300);
  EXPECT_EQ(long_corner[1].y, 108);
  EXPECT_EQ(long_corner[1].dx, 1);
  EXPECT_EQ(long_corner[1].dy, 1);
  EXPECT_EQ(long_corner[1].flag, 1);
  EXPECT_EQ(long_corner[2].x, 300);
  EXPECT_EQ(long_corner[2].y, 300);
}

TEST(PatrolPath, EveryCrossedCellGetsOnePassThroughStep) {
  TestCity city(4, 4);
  city.streets(0, 0, 19, 19);
  OrderWorld w(city);
  const std::size_t a = w.add(0, 29, 1, 1);
  w.bind();
  ScriptedRng still;
  std::vector<std::uint64_t> out;
  ASSERT_TRUE(w.world.movement.plan_walk_path(a, 1, 1, 48, 48, {free_point(9 * 96 + 48, 0, 1, 0)}, still, out));
  int cell_x = 1, passes = 0;
  for (const std::uint64_t s : out) {
    // Byte 5 holds the step's change of cell in x. Summed from cell 1 it has to reach 9, and a
    // change larger than 1 would mean a skipped cell.
    const int dx = fine_byte(s, 5);
    EXPECT_LE(std::abs(dx), 1);
    cell_x += dx;
    if (fine_byte(s, 7) == 1) ++passes;
  }
  EXPECT_EQ(cell_x, 9);
  // Cells 2 to 8 lie between start and end, seven in number; the check settles for six.
  EXPECT_GE(passes, 6);
}

}  // namespace
}  // namespace vyr::core
