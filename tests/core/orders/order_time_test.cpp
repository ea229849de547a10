/*
 * Checks how long orders take: the ticks one order costs, how a group's orders fit into 24 slots
 * of 500 ticks per man, and how a block area is cut or grown until its order fits. A TimeFixture
 * supplies the cost table, the people and the group; tests set base costs, add orders and pass the
 * group with the environment to order_time_plan. A negative plan result is a refusal code, any
 * other a tick figure. The trim and grow tests build on the same per-block costs.
 */
#include "core/orders/order_time.h"

#include <gtest/gtest.h>

#include "core/law/crime_type.h"
#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::core {
namespace {

// The environment points at the fixture's own store and table, so a copied or moved fixture would
// still refer to the old object. Build it in place, as the tests do.
struct TimeFixture {
  std::vector<CrimeType> table = std::vector<CrimeType>(44);
  EntityStore store;
  OrderTimeEnv env;
  std::vector<Order> orders;
  OrderTimeGroup group;

  TimeFixture() {
    env.entities = &store;
    env.crime_types = &table;
    // The group keeps pointers to the elements of this vector. Growing past 16 orders would
    // reallocate it and leave those pointers, and the references add() returned, dangling.
    orders.reserve(16);
  }
  void base(int kind, std::int32_t ticks) { table[static_cast<std::size_t>(kind)].values[0] = ticks; }
  // Order and person go into two parallel lists at the same position. Person 0 names nobody;
  // another number asks for that member.
  Order& add(std::uint8_t kind, std::uint8_t men = 1, std::uint32_t person = 0) {
    Order o;
    o.kind = kind;
    o.men = men;
    orders.push_back(o);
    group.orders.push_back(&orders.back());
    group.order_persons.push_back(person);
    return orders.back();
  }
};

TEST(OrderTimeCost, GoToFitsUpTo750CellsByCar) {
  TimeFixture f;
  Order go;
  go.kind = 0;
  EXPECT_EQ(order_time_cost(go, 0, 0, true, f.env), 12000);  // no target
  go.target_x = 100;
  go.target_y = 650;
  EXPECT_EQ(order_time_cost(go, 0, 0, true, f.env), 12000);
  // By car a cell costs 16 ticks: 100 + 651 cells make 12016, just over the limit of 12000. On
  // foot a cell costs 48, which puts the limit at 250 cells.
  go.target_y = 651;
  EXPECT_EQ(order_time_cost(go, 0, 0, true, f.env), -1);
  go.target_x = 250;
  go.target_y = 0;  // 250 cells on foot: 12000
  EXPECT_EQ(order_time_cost(go, 0, 0, false, f.env), 12000);
  go.target_x = 251;
  EXPECT_EQ(order_time_cost(go, 0, 0, false, f.env), -1);
}

TEST(OrderTimeCost, KindsByTable) {
  TimeFixture f;
  f.base(7, 100);
  f.base(18, 40);
  f.base(21, 300);
  f.base(17, 50);
  f.store.entities.resize(3);
  f.store.entities[2].x = 10;
  f.store.entities[2].y = 4;

  Order collect;  // blocks (0,0) then (2,0): 2 * 500 + two blocks of walking
  // Each marked block costs the base of 100 plus 400. The start cell (1,1) already lies in block
  // (0,0), so only the two block steps to (2,0) are walked, at 240 each on foot or 120 by car.
  collect.kind = 7;
  collect.payload.reset(40, 32);
  collect.payload.set(0, 0);
  collect.payload.set(2, 0);
  EXPECT_EQ(order_time_cost(collect, 1, 1, false, f.env), 2 * 500 + 2 * 240);
  EXPECT_EQ(order_time_cost(collect, 1, 1, true, f.env), 2 * 500 + 2 * 120);

  Order raid;  // target-cell kind, foot with the fast flag
  raid.kind = 21;
  EXPECT_EQ(order_time_cost(raid, 0, 0, false, f.env), 300);
  raid.target_x = 3;
  raid.target_y = 4;
  raid.flags = 0x10;
  EXPECT_EQ(order_time_cost(raid, 0, 0, false, f.env), 300 + 7 * 24);

  Order bribe;  // target person: his distance
  bribe.kind = 17;
  // Entity numbers are one more than the store index, so 3 is the man at (10,4), 14 cells away.
  // The target cell (0,0) would have added nothing, which shows that the person takes precedence.
  bribe.target_entity = 3;
  bribe.target_x = 0;
  bribe.target_y = 0;
  EXPECT_EQ(order_time_cost(bribe, 0, 0, true, f.env), 50 + 14 * 16);
  bribe.target_entity = 9;  // past the store: the target cell
  EXPECT_EQ(order_time_cost(bribe, 2, 0, true, f.env), 50 + 2 * 16);

  Order extort;  // three cells in block (1,0), one in (0,0); start in (0,0)
  // A cell costs 300 and a visited block 200 more. Block (0,0) gives 300 + 200, the step to the
  // next block 120, and block (1,0) with its three cells 3 * 300 + 200.
  extort.kind = 18;
  extort.payload.reset(200, 160);
  extort.payload.set(1, 1);
  extort.payload.set(5, 0);
  extort.payload.set(6, 0);
  extort.payload.set(7, 3);
  EXPECT_EQ(order_time_cost(extort, 0, 0, true, f.env), (300 + 200) + 120 + (3 * 300 + 200));
  Order lone;  // empty area: the target cell alone
  lone.kind = 18;
  // Cell (12,2) is in block (2,0), two steps of 120 from the start block, which is the 240 in the
  // sum.
  lone.target_x = 12;
  lone.target_y = 2;
  EXPECT_EQ(order_time_cost(lone, 2, 2, true, f.env), 240 + 300 + 200);
}

TEST(OrderTimeTour, RingOrderAndTheLeftNeighbour) {
  BitGrid g;
  g.reset(40, 32);
  int x = -1, y = -1;
  EXPECT_FALSE(next_tour_block(g, 5, 5, x, y));
  // Ring order: (x, y+r) before (x, y-r) before (x+r, y) before corners.
  g.set(6, 6);
  g.set(6, 5);
  g.set(5, 4);
  g.set(5, 6);
  const std::pair<int, int> expected[] = {{5, 6}, {5, 4}, {6, 5}, {6, 6}};
  for (auto [ex, ey] : expected) {
    ASSERT_TRUE(next_tour_block(g, 5, 5, x, y));
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    // Clears the block just found so that the next search has to move on. Bits run row by row from
    // the high end of each byte: block (5,6) is bit 245, so byte 30, mask 0x04.
    g.bytes[static_cast<std::size_t>((y * 40 + x) / 8)] &= static_cast<std::uint8_t>(~(0x80u >> ((y * 40 + x) % 8)));
  }
  // The left neighbour and the upper-left edge block are found too.
  g.bytes.assign(g.bytes.size(), 0);
  g.set(4, 5);
  ASSERT_TRUE(next_tour_block(g, 5, 5, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(4, 5));
  g.bytes.assign(g.bytes.size(), 0);
  g.set(3, 4);
  ASSERT_TRUE(next_tour_block(g, 5, 5, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 4));
  // Gives up at the grid's edges, whatever its size.
  BitGrid small;
  small.reset(3, 2);
  EXPECT_FALSE(next_tour_block(small, 1, 1, x, y));
}

TEST(OrderTimePlan, LoadsAndWholePeriodOrders) {
  {
    TimeFixture f;  // no orders
    EXPECT_EQ(order_time_plan(f.group, f.env), 0);
  }
  {
    TimeFixture f;  // no members: the head alone, one order of 3 slots
    // 1000 ticks take 3 slots, one more than 1000 / 500. The result spreads the used slots over
    // the people: 3 of the head's 24 slots, scaled to 12000, is 1500.
    f.base(1, 1000);
    f.add(1);
    std::vector<Placement> p;
    EXPECT_EQ(order_time_plan(f.group, f.env, &p), 1500);
    EXPECT_EQ(p[0], Placement(0, 0));
  }
  {
    TimeFixture f;  // exactly 12000 ties the man up, never placed
    // The 24 slots of one man out of the 48 of head and member give 6000, although the order has
    // no place in the slot table.
    f.base(1, 12000);
    f.add(1);
    f.group.member_count = 1;
    std::vector<Placement> p;
    EXPECT_EQ(order_time_plan(f.group, f.env, &p), 6000);
    EXPECT_EQ(p[0], Placement(-1, -1));
  }
  {
    TimeFixture f;  // 11500 takes all 24 slots from slot 0
    f.base(1, 11500);
    f.add(1);
    f.add(1);
    f.group.member_count = 1;
    std::vector<Placement> p;
    EXPECT_EQ(order_time_plan(f.group, f.env, &p), 12000);
    EXPECT_EQ(p[0].second, 0);
    EXPECT_EQ(p[1].second, 0);
    EXPECT_NE(p[0].first, p[1].first);
    f.add(1);  // a third one has no man
    EXPECT_LT(order_time_plan(f.group, f.env, &p), 0);
  }
  {
    TimeFixture f;  // a member's own orders add up past half a week
    // 7000 ticks count as all 24 of the member's slots, hence 24 / 48. A second such order brings
    // him to 14000, more than the 12000 he has.
    f.base(1, 7000);
    f.group.members = {5};
    f.group.member_count = 1;
    f.add(1, 1, 5);
    EXPECT_EQ(order_time_plan(f.group, f.env), 12000 * 24 / 48);
    f.add(1, 1, 5);
    EXPECT_EQ(order_time_plan(f.group, f.env), -1);
  }
}

TEST(OrderTimePlan, RefusalCodes) {
  struct Case {
    const char* name;
    int kind;
    std::uint8_t men;
    std::uint32_t person;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"no men", 1, 0, 0, -2},     {"too many men", 1, 3, 5, -2}, {"stranger", 1, 1, 77, -4},
      {"two bombs", 25, 1, 0, -6}, {"money", 6, 1, 0, -7},        {"weapons", 26, 2, 0, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeFixture f;
    f.base(1, 100);
    f.group.member_count = 1;
    f.group.members = {5};
    f.group.bombs_held = 1;
    f.group.cash = 1000;
    f.group.weapons = 1;
    Order& o = f.add(static_cast<std::uint8_t>(c.kind), c.men, c.person);
    o.amount = 600;
    // Bombs and money are summed over the group, so it takes a second order to go over: 2 bombs
    // against 1 held, 1200 in amounts against 1000 in cash. One order alone would stay within
    // either limit.
    if (c.kind == 25 || c.kind == 6) f.add(static_cast<std::uint8_t>(c.kind)).amount = 600;
    EXPECT_EQ(order_time_plan(f.group, f.env), c.expected);
  }
  TimeFixture f;  // a computer gang needs no weapons
  f.group.computer = true;
  f.group.member_count = 1;
  f.add(26, 2);
  EXPECT_GE(order_time_plan(f.group, f.env), 0);
}

TEST(OrderTimePlan, BombsUsedIsWrittenOnFailure) {
  TimeFixture f;
  f.group.bombs_held = 1;
  // A stale 9 shows that the count starts afresh. The second bomb is refused before it is counted,
  // which leaves 1.
  f.group.bombs_used = 9;
  f.group.member_count = 3;
  f.add(25);
  f.add(25);
  EXPECT_EQ(order_time_plan(f.group, f.env), -6);
  EXPECT_EQ(f.group.bombs_used, 1);
  TimeFixture g;  // the highest index is checked first: both bombs count
  g.group.bombs_held = 2;
  g.add(1, 0);
  g.add(25);
  g.add(25);
  EXPECT_EQ(order_time_plan(g.group, g.env), -2);
  EXPECT_EQ(g.group.bombs_used, 2);
}

TEST(OrderTimePlan, SortsDrawFromTheEnvironmentsGenerator) {
  TimeFixture f;
  f.base(1, 600);
  f.group.member_count = 2;
  for (int i = 0; i < 4; ++i) f.add(1);
  const std::int32_t plain = order_time_plan(f.group, f.env);
  // Both generators start from the same seed, and b is never drawn from, so a differing state
  // proves that the plan used a. The draws must not change the resulting figure.
  DefaultRng a(7), b(7);
  f.env.rng = &a;
  EXPECT_EQ(order_time_plan(f.group, f.env), plain);
  EXPECT_NE(a.state(), b.state());
}

TEST(OrderTimeArea, TrimCutsToNearestBlocksOrRestores) {
  TimeFixture f;
  f.base(7, 2600);  // 3000 per block: at most three blocks beside the walking
  Order& o = f.add(7);
  o.payload.reset(40, 32);
  // Eight blocks cost 24000. Four would already fill 12000 before any walking, while three leave
  // 3000 ticks for it.
  for (int x = 0; x < 8; ++x) o.payload.set(x, 0);
  EXPECT_EQ(order_time_plan(f.group, f.env), -1);
  EXPECT_EQ(trim_order_area(f.group, o, f.env), -10);
  EXPECT_GE(order_time_plan(f.group, f.env), 0);
  int kept = 0;
  for (int x = 0; x < 8; ++x) kept += o.payload.test(x, 0) ? 1 : 0;
  EXPECT_EQ(kept, 3);
  EXPECT_TRUE(o.payload.test(0, 0) && o.payload.test(1, 0) && o.payload.test(2, 0));

  f.base(7, 20000);  // no single block fits: the area comes back whole
  o.payload.reset(40, 32);
  for (int x = 0; x < 8; ++x) o.payload.set(x, 0);
  const BitGrid before = o.payload;
  EXPECT_EQ(trim_order_area(f.group, o, f.env), -2);
  EXPECT_EQ(o.payload, before);
  Order other;
  other.kind = 21;
  EXPECT_EQ(trim_order_area(f.group, other, f.env), -1);
}

TEST(OrderTimeArea, TrimGridKeepsTheNearest) {
  BitGrid g;
  g.reset(10, 10);
  g.set(0, 0);
  g.set(9, 0);
  g.set(0, 9);
  g.set(1, 1);
  trim_grid_to_nearest(g, 2, 0, 0);
  EXPECT_TRUE(g.test(0, 0));
  EXPECT_TRUE(g.test(1, 1));
  EXPECT_FALSE(g.test(9, 0));
  EXPECT_FALSE(g.test(0, 9));
  trim_grid_to_nearest(g, 0, 0, 0);
  EXPECT_FALSE(g.any());
}

TEST(OrderTimeArea, GrowStopsWhenTheOrderNoLongerFits) {
  TimeFixture f;
  f.base(7, 3600);  // 4000 per block: two fit with the walking, three do not
  Order o;
  o.kind = 7;
  BitGrid c;
  c.reset(40, 32);
  c.set(0, 0);
  c.set(1, 0);
  c.set(2, 0);
  // The order's area starts out unsized and takes blocks from the candidates. A block that would
  // break the limit stays a candidate, as (2,0) does.
  grow_order_area(o, c, 2, 2, f.env);
  EXPECT_TRUE(o.payload.test(0, 0));
  EXPECT_TRUE(o.payload.test(1, 0));
  EXPECT_FALSE(o.payload.test(2, 0));
  EXPECT_TRUE(c.test(2, 0));
  EXPECT_EQ(o.target_x, 2);  // centroid block (0, 0): its centre cell
  EXPECT_EQ(o.target_y, 2);
}

TEST(OrderTimeTarget, PointsAndWalkableSnap) {
  TimeFixture f;
  Order o;
  o.kind = 7;
  o.payload.reset(40, 32);
  // The centroid of blocks (2,2) and (4,2) is block (3,2), whose centre cell is (3 * 5 + 2, 2 * 5
  // + 2) = (17,12). The 48s are the middle of a cell 96 units wide.
  o.payload.set(2, 2);
  o.payload.set(4, 2);
  EXPECT_EQ(order_target_point(o, f.env), (TargetPoint{17, 12, 48, 48}));
  f.env.walkable = [](int x, int y) { return x == 18 && y == 12; };
  EXPECT_EQ(order_target_point(o, f.env), (TargetPoint{18, 12, 48, 48}));
  f.env.walkable = [](int, int) { return false; };
  TargetPoint p{1, 1, 48, 48};
  EXPECT_FALSE(snap_to_walkable(p, f.env));
  EXPECT_EQ(p, (TargetPoint{1, 1, 48, 48}));

  Order ambush;  // no person: no target
  ambush.kind = 26;
  ambush.target_x = 3;
  EXPECT_EQ(order_target_point(ambush, f.env).x, -1);
  Order raid;
  raid.kind = 21;
  raid.target_x = 3;
  raid.target_y = 0;
  raid.target_sub_x = 10;
  EXPECT_EQ(order_target_point(raid, f.env), (TargetPoint{3, 0, 10, 48}));
  // Distance is in those units, from the middle of the start cell: 3 * 96 + 10 - 48 = 250.
  EXPECT_EQ(order_target_distance(raid, 0, 0, f.env), 3 * 96 - 38);
  EXPECT_EQ(order_target_distance(ambush, 0, 0, f.env), 0);
}

}  // namespace
}  // namespace vyr::core
