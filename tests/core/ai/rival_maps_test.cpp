// The point pickers and the tours the computer gangs' street work is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/world/cell_ops.h"
#include "core/world/rng.h"
#include "core/world/world.h"
#include "tests/support/world/stepping_fixtures.h"
#include "tests/support/world/test_city.h"

namespace vyr::core {
namespace {

using namespace order_kind;

// A world on a grid city of w x h blocks (every block's sixteen inner cells
// are buildings with doors), the walkers' systems bound to it.
struct PickerWorld {
  World w;
  PickerWorld(std::uint32_t bw, std::uint32_t bh) {
    test::install_map(w, test::TestCity::grid(bw, bh).map());
    w.rng = std::make_unique<DefaultRng>(7);
    w.reanchor_systems();
    w.movement.bind_entities(w.entities);
    w.pavement.bind(w.entities, *w.map, w.movement);
  }
  Cell& cell(int x, int y) { return *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); }
  template <class Fn>
  void each_building(Fn&& fn) {
    for (int y = 0; y < static_cast<int>(w.map->height_cells()); ++y) {
      for (int x = 0; x < static_cast<int>(w.map->width_cells()); ++x) {
        if (cell(x, y).kind == 3) fn(cell(x, y));
      }
    }
  }
};

TEST(PointPickers, TheWalkablePickerLandsOnAnOpenBuildingAndGivesUpOnAMapWithout) {
  PickerWorld open(2, 2);
  std::int32_t x = 6, y = 6;
  ASSERT_TRUE(open.w.ai_walkable_cell_near(x, y, 2));
  EXPECT_EQ(open.cell(x, y).kind, 3);
  EXPECT_LE(std::abs(x - 6), 2);
  EXPECT_LE(std::abs(y - 6), 2);

  // Sealed or wrecked buildings and a bare street map offer nothing: the
  // search ends, from a small radius and from one wider than the map.
  PickerWorld sealed(2, 2);
  sealed.each_building([](Cell& c) { c.flags |= 0x80; });
  PickerWorld wrecked(2, 2);
  wrecked.each_building([](Cell& c) { c.damage_class() = 3; });
  World bare;
  test::install_map(bare, test::blank_map(3, 2));
  bare.rng = std::make_unique<DefaultRng>(3);
  for (World* w : {&sealed.w, &wrecked.w, &bare}) {
    for (const std::int32_t r : {1, 50}) {
      std::int32_t px = 4, py = 4;
      EXPECT_FALSE(w->ai_walkable_cell_near(px, py, r)) << r;
      EXPECT_EQ(px * 1000 + py, 4004);
    }
  }
  World mapless;
  mapless.rng = std::make_unique<DefaultRng>(3);
  std::int32_t mx = 1, my = 1;
  EXPECT_FALSE(mapless.ai_walkable_cell_near(mx, my, 1));
}

TEST(PointPickers, TheUnownedPickerMovesOffGangHeldBuildingsOrKeepsThePoint) {
  PickerWorld p(1, 1);
  // Every building is gang 1's or a gang's premises but the one at (4, 1)
  // (those of the first row and column face the pavement).
  p.each_building([&](Cell& c) { set_cell_gang(*p.w.map, c, 1); });
  set_cell_gang(*p.w.map, p.cell(4, 1), -1);
  Cell& held = p.cell(3, 1);
  set_cell_gang(*p.w.map, held, -1);
  held.has_premises = 1;
  held.premises.type = 3;
  held.premises.owner_gang = 2;
  std::int32_t x = 1, y = 1;
  p.w.ai_unowned_cell_near(x, y);
  EXPECT_EQ(x * 100 + y, 401);

  set_cell_gang(*p.w.map, p.cell(4, 1), 0);
  x = 1;
  y = 1;
  p.w.ai_unowned_cell_near(x, y);
  EXPECT_EQ(x * 100 + y, 101);
}

// Four active gangs on a bare street map of bw x bh blocks.
void four_gangs_on(World& w, std::uint32_t bw, std::uint32_t bh) {
  test::install_map(w, test::blank_map(bw, bh));
  w.gangs.resize(4);
  for (GangRecord& g : w.gangs) g.active = 1;
}

int marked(const BitGrid& g) {
  int n = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) n += g.test(x, y) ? 1 : 0;
  }
  return n;
}

TEST(Tours, ATourTakesTheNearestCellsWithinHalfAWeekAndClearsThem) {
  World w;
  test::install_map(w, test::blank_map(3, 1));
  BitGrid cells;
  cells.reset(15, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 15; ++x) cells.set(x, y);
  }
  Order first = w.ai_tour_order(cells, 0, 0, kExtortBusiness);
  EXPECT_EQ(first.kind, kExtortBusiness);
  EXPECT_EQ(first.flags, 128);
  EXPECT_EQ(first.target_x * 100 + first.target_y, 0);
  ASSERT_EQ(first.payload.width, 15);
  const int taken = marked(first.payload);
  EXPECT_GT(taken, 1);
  EXPECT_EQ(taken + marked(cells), 75);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 15; ++x) EXPECT_FALSE(first.payload.test(x, y) && cells.test(x, y)) << x << "," << y;
  }
  // Without a crime-type table every place costs 166 ticks more.
  OrderTimeEnv env;
  w.group_time_env(env, false);
  EXPECT_LE(order_time_cost(first, 0, 0, false, env) + 166 * taken, kHalfWeekTicks);

  Order second = w.ai_tour_order(cells, 0, 0, kExtortBusiness);
  EXPECT_GT(marked(second.payload), 0);
  EXPECT_TRUE(second.has_target_cell());
  EXPECT_FALSE(second.target_x == 0 && second.target_y == 0);
}

TEST(Tours, AFirstCellBeyondHalfAWeekGivesAnEmptyTour) {
  World w;
  test::install_map(w, test::blank_map(40, 32));
  BitGrid cells;
  cells.reset(200, 160);
  cells.set(199, 159);
  const BitGrid before = cells;
  Order tour = w.ai_tour_order(cells, 0, 0, kExtortBusiness);
  EXPECT_FALSE(tour.payload.any());
  EXPECT_FALSE(tour.has_target_cell());
  EXPECT_EQ(cells, before);
}

TEST(Tours, CapacityIsMeasuredOverTheCurrentMap) {
  struct Case {
    int kind;
    std::uint32_t bw, bh;
    std::int32_t capacity;
  };
  // 1 x 1 blocks, extortion: 25 cells at 260 + 166 ticks and 200 for the
  // block; collection: one block at 400, then two with a block's walk of 240.
  const Case cases[] = {
      {kExtortBusiness, 1, 1, 25 * 11000 / (25 * 426 + 200)},
      {kCollectProtection, 1, 1, 11000 / 400},
      {kCollectProtection, 2, 1, 2 * 11000 / (400 + 240 + 400)},
      {kGuardLocation, 1, 1, 1},
  };
  for (const Case& c : cases) {
    World w;
    test::install_map(w, test::blank_map(c.bw, c.bh));
    EXPECT_EQ(w.tour_capacity(c.kind), c.capacity) << c.kind << " on " << c.bw << "x" << c.bh;
  }
}


TEST(RivalMaps, AKnownRivalBlockWidensToItsNeighboursAndListsWhatTheGangKnows) {
  World w;
  four_gangs_on(w, 5, 4);
  const auto at = [&](int x, int y) -> Cell& {
    return *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  };
  // Block (2, 1): gang 2's premises, its building and a place it protects,
  // all known to gang 0; a known protected lot is no site to list.
  Cell& prem = at(11, 6);
  w.map->set_kind(prem, 9);
  prem.has_premises = 1;
  prem.premises.owner_gang = 2;
  Cell& own = at(12, 6);
  w.map->set_kind(own, 3);
  set_cell_gang(*w.map, own, 2);
  Cell& guarded = at(13, 7);
  w.map->set_kind(guarded, 3);
  guarded.protector_gang = 2;
  Cell& lot = at(11, 8);
  w.map->set_kind(lot, 1);
  lot.protector_gang = 2;
  for (Cell* c : {&prem, &own, &guarded, &lot}) c->known_mask = 1;
  // A two-cell building of gang 2 in block (0, 3) whose main cell gang 0
  // does not know: knowing its other cell tells nothing.
  Cell& main_cell = at(1, 16);
  w.map->set_kind(main_cell, 3);
  set_cell_gang(*w.map, main_cell, 2);
  Cell& part = at(2, 16);
  w.map->set_kind(part, 3);
  make_building_part(part, 1, 16);
  part.known_mask = 1;
  // Gang 2's men: one known to gang 0, one not, one dead.
  for (const std::uint8_t known : {1, 0, 1}) {
    Entity e = test::person(2, 29);
    e.known_by = known;
    w.entities.append(e);
  }
  w.entities.set_alive(w.entities.entities[2], 0);

  w.ai_rival_map(0, 2);
  const RivalMap& rm = w.rival_map(0, 2);
  EXPECT_EQ(rm.width, 5);
  for (int by = 0; by < 4; ++by) {
    for (int bx = 0; bx < 5; ++bx) {
      EXPECT_EQ(rm.block_marked(bx, by), bx >= 1 && bx <= 3 && by <= 2) << bx << "," << by;
    }
  }
  EXPECT_EQ(rm.premises, (std::vector<std::uint32_t>{6u << 16 | 11u}));
  EXPECT_EQ(rm.owned_sites, (std::vector<std::uint32_t>{6u << 16 | 12u}));
  EXPECT_EQ(rm.protected_sites, (std::vector<std::uint32_t>{7u << 16 | 13u}));
  EXPECT_EQ(rm.known_men, (std::vector<std::uint32_t>{0}));
  // A gang knows all its own living men; a second build starts afresh.
  w.ai_rival_map(2, 2);
  EXPECT_EQ(w.rival_map(2, 2).known_men, (std::vector<std::uint32_t>{0, 1}));
  w.map.reset();
  w.ai_rival_map(0, 2);
  EXPECT_EQ(rm.width, 0);
  EXPECT_TRUE(rm.blocks.empty() && rm.premises.empty() && rm.known_men.empty());
}


// Gang 1 on a 60 x 50 cell map: two businesses it protects 3 cells apart
// whose influence is far over its tolerance (155 at power step 5), and one
// in the map's last block column within it, which carries relation bits.
struct Keepers {
  World w;
  AiPlanSink sink;
  explicit Keepers(std::uint8_t aggression) {
    four_gangs_on(w, 12, 10);
    w.gangs[1].hq_x = 0;
    w.gangs[1].hq_y = 0;
    w.gangs[1].ai_profile.aggression = aggression;
    w.rng = std::make_unique<DefaultRng>(5);
    for (auto& p : w.map->block_presence) p[1] = 1;
    business(3, 1, 255);
    business(6, 1, 255);
    Cell& within = business(58, 46, 128);
    within.resentment[1] = 128;
    within.gang_nibbles = 0x00F5;
    sink.fill_rota({10, 11, 12});
  }
  Cell& business(int x, int y, std::uint8_t influence) {
    Cell& c = *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    w.map->set_kind(c, 3);
    c.independent = 1;
    c.protector_gang = 1;
    c.influence[1] = influence;
    c.resentment[1] = 0;
    return c;
  }
};

TEST(KeepersAndExtortion, OverToleranceCellsGetOneAnswerByAggression) {
  struct Case {
    std::uint8_t aggression;
    std::uint8_t kind;
  };
  // One strike: the first pick clears the other cell 3 away; the tour
  // visits both.
  for (const Case c : {Case{1, kTorchBusiness}, Case{2, kBombBusiness}, Case{0, kIntimidate}}) {
    Keepers k(c.aggression);
    EXPECT_EQ(k.w.ai_keepers(1, &k.sink), 2);
    ASSERT_EQ(k.sink.plan.size(), 1u) << int{c.aggression};
    const Order& o = k.sink.plan[0].order;
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.flags, 128);
    if (c.kind == kIntimidate) {
      EXPECT_TRUE(o.payload.test(3, 1) && o.payload.test(6, 1));
    } else {
      EXPECT_TRUE((o.target_x == 3 || o.target_x == 6) && o.target_y == 1);
    }
    // The cell within tolerance, in the last block column, lost gang 1's
    // relation bits and kept gang 0's.
    EXPECT_EQ(k.w.map->cell_at(58, 46)->gang_nibbles, 0x0005);
  }
  Keepers quiet(1);
  EXPECT_EQ(quiet.w.ai_keepers(1, nullptr), 2);
  quiet.w.map->cell_at(3, 1)->resentment[1] = 200;
  quiet.w.map->cell_at(6, 1)->resentment[1] = 200;
  EXPECT_EQ(quiet.w.ai_keepers(1, &quiet.sink), 0);
  EXPECT_TRUE(quiet.sink.plan.empty());
}

TEST(KeepersAndExtortion, ExtortionToursCoverOnlyFreeBusinessesOfTheRivalsBlocks) {
  Keepers k(0);
  RivalMap& rm = k.w.rival_map(1, 2);
  rm.width = 12;
  rm.blocks.assign(120, 0);
  rm.blocks[0] = 1;
  rm.blocks[119] = 1;  // the map's last block
  const auto legal = [&](int x, int y) -> Cell& {
    Cell& c = *k.w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    c.site_class = 4;
    return c;
  };
  legal(1, 1);
  legal(2, 1).protector_gang = 1;
  set_cell_gang(*k.w.map, legal(3, 1), 0);
  Cell& held = legal(2, 2);
  held.has_premises = 1;
  held.premises.owner_gang = 3;
  legal(8, 8);  // outside the rival's blocks
  legal(58, 48);
  k.w.ai_extort_territory(1, 2, 56, k.sink);
  ASSERT_FALSE(k.sink.plan.empty());
  std::vector<int> visited;
  for (const PlannedRow& row : k.sink.plan) {
    EXPECT_EQ(row.order.kind, kExtortBusiness);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 60; ++x) {
        if (row.order.payload.test(x, y)) visited.push_back(x * 100 + y);
      }
    }
  }
  std::sort(visited.begin(), visited.end());
  EXPECT_EQ(visited, (std::vector<int>{101, 5848}));
}


TEST(Explorer, ChoosesEachBlockWithUnknownPlacesOnceAndNeverTheFirstColumn) {
  World w;
  four_gangs_on(w, 6, 4);
  w.gangs[0].hq_x = 12;
  w.gangs[0].hq_y = 7;
  w.rng = std::make_unique<DefaultRng>(11);
  const auto place = [&](int x, int y, std::uint8_t known) {
    Cell& c = *w.map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    w.map->set_kind(c, 3);
    c.known_mask = known;
  };
  place(1, 1, 0);    // block (0, 0): the first column is never explored
  place(11, 5, 0);   // block (2, 1), row offset 0 counts
  place(21, 16, 1);  // block (4, 3): already known
  place(28, 17, 0);  // block (5, 3), the map's last column
  AiPlanSink sink;
  sink.fill_rota({10, 11, 12});
  ASSERT_TRUE(w.ai_explore(0, 15, sink));
  const BitGrid& explored = w.search_grids[0];
  ASSERT_EQ(explored.width * 100 + explored.height, 604);
  std::vector<int> chosen;
  for (int by = 0; by < 4; ++by) {
    for (int bx = 0; bx < 6; ++bx) {
      if (explored.test(bx, by)) chosen.push_back(bx * 10 + by);
    }
  }
  EXPECT_EQ(chosen, (std::vector<int>{21, 53}));
  BitGrid toured;
  toured.reset(6, 4);
  for (const PlannedRow& row : sink.plan) {
    EXPECT_EQ(row.order.kind, order_kind::kExplore);
    for (int by = 0; by < 4; ++by) {
      for (int bx = 0; bx < 6; ++bx) {
        if (row.order.payload.test(bx, by)) toured.set(bx, by);
      }
    }
  }
  EXPECT_EQ(toured, explored);
  EXPECT_FALSE(w.ai_explore(0, 15, sink));
  EXPECT_FALSE(w.ai_explore(0, 7, sink));
}


TEST(Hideout, AReachableKindSevenCellNearTheGangsGroundInCheapLand) {
  struct Case {
    bool presence;
    std::uint8_t level;
    bool found;
  };
  for (const Case c : {Case{true, 58, true}, Case{false, 58, false}, Case{true, 192, false}, Case{true, 191, true}}) {
    test::TestCity city(3, 3);
    city.building(6, 6, 7, 0).street(6, 7).building(8, 8, 3, 0).street(8, 9);
    World w;
    test::install_map(w, city.map());
    w.rng = std::make_unique<DefaultRng>(2);
    w.reanchor_systems();
    w.movement.bind_entities(w.entities);
    w.pavement.bind(w.entities, *w.map, w.movement);
    for (std::uint32_t b = 0; b < 9; ++b) w.map->cell_at(b % 3 * 5, b / 3 * 5)->level = c.level;
    if (c.presence) w.map->block_presence[8][2] = 1;
    const std::optional<CellPos> at = w.ai_hideout_cell(2);
    ASSERT_EQ(at.has_value(), c.found) << c.presence << " " << int{c.level};
    if (at) {
      EXPECT_EQ(*at, (CellPos{6, 6}));
    }
  }
}

}  // namespace
}  // namespace vyr::core
