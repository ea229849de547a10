#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/world/cell_ops.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "tests/core/orders/order_fixture.h"

namespace vyr::core {
namespace {

using test::OrderWorld;
using test::TestCity;
namespace k = order_kind;

Order cell_area_order(std::uint8_t kind, const CellMap& map) {
  Order o = OrderWorld::order(kind, 7, 7);
  o.payload.reset(map.width_cells(), map.height_cells());
  return o;
}

TEST(SiteApproach, NearestTargetCellTakesTheStraightNeighboursFirstAndNeverTheOwnCell) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 7, 7);
  w.bind();
  Order o = cell_area_order(k::kRecruit, *w.world.map);
  for (int y = 6; y <= 8; ++y) {
    for (int x = 6; x <= 8; ++x) o.payload.set(x, y);
  }
  const std::vector<std::pair<int, int>> expected = {{7, 8}, {7, 6}, {8, 7}, {6, 7},
                                                     {8, 8}, {8, 6}, {6, 8}, {6, 6}};
  for (const auto& [ex, ey] : expected) {
    int x = -1, y = -1;
    ASSERT_TRUE(w.orders().nearest_target_cell(w.at(a), o, x, y, nullptr, nullptr));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(ex, ey));
    o.payload.clear(x, y);
  }
  // Only his own cell is left: the rings run out at the map's edge.
  int x = -1, y = -1;
  EXPECT_FALSE(w.orders().nearest_target_cell(w.at(a), o, x, y, nullptr, nullptr));
  // Ring 2 is reached when ring 1 has nothing.
  o.payload.set(9, 5);  // a corner of ring 2 comes after its straight cells
  o.payload.set(7, 9);
  ASSERT_TRUE(w.orders().nearest_target_cell(w.at(a), o, x, y, nullptr, nullptr));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 9));
}

// The rings of the nearest-target search in their plain form: every cell of
// the map in ring order, each asked of is_target_cell.
bool plain_nearest(OrderSystem& orders, const Entity& p, const Order& o, const CellMap& map, int& ox, int& oy,
                   const MovementSystem* movement = nullptr, IRng* rng = nullptr) {
  const int w = static_cast<int>(map.width_cells()), h = static_cast<int>(map.height_cells());
  const int x = p.x, y = p.y;
  const auto pass = [&](int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= w || cy >= h || !orders.is_target_cell(p, o, cx, cy, movement, rng)) return false;
    ox = cx;
    oy = cy;
    return true;
  };
  for (int i = 1; i <= std::max(w, h); ++i) {
    if (pass(x, y + i) || pass(x, y - i) || pass(x + i, y) || pass(x - i, y)) return true;
    for (int j = 1; j < i; ++j) {
      if (pass(x + j, y + i) || pass(x + j, y - i) || pass(x - j, y + i) || pass(x - j, y - i) ||
          pass(x + i, y + j) || pass(x + i, y - j) || pass(x - i, y + j) || pass(x - i, y - j)) {
        return true;
      }
    }
    if (pass(x + i, y + i) || pass(x + i, y - i) || pass(x - i, y + i) || pass(x - i, y - i)) return true;
  }
  return false;
}

struct SearchArea {
  std::uint8_t kind;
  std::vector<std::pair<int, int>> marked;  // cells, or blocks for the block-scale kinds
};

// The search and the plain rings on two like worlds, from every start over
// every area: each found site is refused from then on (and a recruit's cell
// taken out of his area) until neither finds one. They must agree on every
// find, with `draws` on the reachability test's draws too, and leave the same
// marks on the map.
void expect_the_plain_rings_finds(const std::vector<SearchArea>& areas,
                                  const std::vector<std::pair<std::uint16_t, std::uint16_t>>& starts,
                                  const std::function<void(CellMap&)>& prepare, bool draws) {
  for (const SearchArea& area : areas) {
    for (const auto& [sx, sy] : starts) {
      OrderWorld fast, plain;
      std::vector<OrderWorld*> both = {&fast, &plain};
      std::vector<Order> orders;
      for (OrderWorld* w : both) {
        w->add(0, 29, sx, sy);
        w->bind();
        prepare(*w->world.map);
        Order o = OrderWorld::order(area.kind, 7, 7);
        const int scale = area.kind == k::kExplore || area.kind == k::kCollectProtection ? 5 : 1;
        o.payload.reset(w->world.map->width_cells() / scale, w->world.map->height_cells() / scale);
        for (const auto& [mx, my] : area.marked) o.payload.set(mx, my);
        orders.push_back(o);
      }
      for (int found = 0; found < 12; ++found) {
        int fx = -1, fy = -1, px = -1, py = -1;
        const bool hit = fast.orders().nearest_target_cell(fast.at(0), orders[0], fx, fy,
                                                           draws ? &fast.world.movement : nullptr,
                                                           draws ? fast.world.rng.get() : nullptr);
        const bool plain_hit = plain_nearest(plain.orders(), plain.at(0), orders[1], *plain.world.map, px, py,
                                             draws ? &plain.world.movement : nullptr,
                                             draws ? plain.world.rng.get() : nullptr);
        const std::string what = std::to_string(area.kind) + " from " + std::to_string(sx) + "," +
                                 std::to_string(sy) + " find " + std::to_string(found);
        ASSERT_EQ(hit, plain_hit) << what;
        if (draws) {
          ASSERT_EQ(fast.world.rng->next(), plain.world.rng->next()) << what;
        }
        if (!hit) break;
        ASSERT_EQ(std::make_pair(fx, fy), std::make_pair(px, py)) << what;
        for (OrderWorld* w : both) anchor_cell(*w->world.map, w->world.map->cell_at(fx, fy))->flags |= kSiteRefused;
        if (area.kind == k::kRecruit) {
          orders[0].payload.clear(fx, fy);
          orders[1].payload.clear(fx, fy);
        }
      }
      for (std::size_t c = 0; c < fast.world.map->cells.size(); ++c) {
        ASSERT_EQ(fast.world.map->cells[c].flags, plain.world.map->cells[c].flags) << "cell " << c;
      }
    }
  }
}

TEST(SiteApproach, NearestTargetCellFindsWhatThePlainRingsFindFromInsideAndOutsideTheArea) {
  const std::vector<SearchArea> areas = {
      {k::kRecruit, {{12, 4}, {13, 4}, {14, 5}, {15, 6}, {3, 14}, {18, 18}}},
      {k::kExtortBusiness, {{12, 4}, {13, 4}, {14, 4}, {12, 6}, {3, 14}, {8, 17}}},
      {k::kExplore, {{2, 0}, {0, 3}}},
      // Marks on both sides of a row's end in one byte of the grid.
      {k::kRecruit, {{19, 4}, {0, 5}, {5, 19}}},
      {k::kExplore, {{3, 0}, {0, 1}, {1, 3}}},
  };
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> starts = {
      {7, 7}, {0, 0}, {19, 19}, {2, 17}, {17, 3}, {13, 5}, {19, 0}};
  // Every third column of businesses is the extortioner's own racket: the
  // search marks those it tests.
  expect_the_plain_rings_finds(
      areas, starts,
      [](CellMap& map) {
        for (Cell& c : map.cells) c.protector_gang = c.x % 3 == 0 ? 0 : 1;
      },
      false);
}

// Buildings of several cells sharing an anchor, of site and other kinds,
// sealed, damaged, refused, collected, known and held by either gang: the
// search must find the cell the plain rings find, make the same draws and
// leave the same marks, whether it finds one or not.
TEST(SiteApproach, NearestTargetCellMatchesThePlainRingsOnMixedBuildings) {
  const auto mix = [](CellMap& map) {
    for (Cell& c : map.cells) {
      if (c.kind == 0) continue;
      const int x = c.x, y = c.y;
      if ((x * 7 + y * 3) % 11 == 0) c.kind = 2;  // open but no site
      if ((x + 2 * y) % 13 == 0) c.flags |= 0x80;  // sealed
      if ((x * 3 + y) % 17 == 0) c.damage_class() = 1;
      if ((x * y) % 9 == 4) c.flags |= kSiteCollected;
      if ((x + y * 5) % 19 == 0) c.flags |= kSiteRefused;
      if (y % 4 == 0) c.known_mask = 1;
      c.protector_gang = x % 3 == 0 ? 0 : 1;
      c.independent = (x + y) % 2 == 0 ? 1 : 0;
    }
    // Every building's fourth column belongs to the cell left of it, whose
    // kind may differ from its own.
    for (Cell& c : map.cells) {
      if (c.kind != 0 && c.x % 5 == 3) make_building_part(c, static_cast<std::uint16_t>(c.x - 1), c.y);
    }
  };
  const std::vector<SearchArea> areas = {
      {k::kCollectProtection, {{0, 0}, {2, 1}, {3, 3}}},
      {k::kCollectProtection, {{1, 1}}},
      {k::kExplore, {{0, 0}, {1, 0}, {2, 2}, {3, 1}}},
      {k::kRecruit, {{12, 4}, {13, 4}, {11, 2}, {3, 14}, {18, 18}, {7, 8}}},
      // (8, 2), a business, is a part of (7, 2), which is none: the one target.
      {k::kRecruit, {{7, 2}, {8, 2}}},
      {k::kIntimidate, {{12, 4}, {13, 4}, {14, 6}, {3, 13}, {8, 17}, {2, 2}}},
      {k::kExtortBusiness, {{12, 4}, {13, 4}, {14, 4}, {12, 6}, {3, 14}, {8, 17}}},
  };
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> starts = {{7, 7}, {0, 0}, {19, 19}, {13, 3}, {2, 16}};
  expect_the_plain_rings_finds(areas, starts, mix, true);
}

// Buildings of two by two cells, four to a block, a few split by a part of
// another kind, and one block of one-cell buildings (more than a block's
// kept groups hold, so that it is read cell by cell): the block-scale
// searches, which ask the kept groups of a block instead of its cells, must
// still find what the plain rings find.
void quarter_buildings(CellMap& map) {
  for (Cell& c : map.cells) {
    if (c.kind == 0) continue;
    const int x = c.x, y = c.y;
    if ((x * 7 + y * 3) % 11 == 0) c.kind = 2;  // open but no site
    if ((x + 2 * y) % 13 == 0) c.flags |= 0x80;  // sealed
    if ((x * y) % 9 == 4) c.flags |= kSiteCollected;
    if ((x + y * 5) % 19 == 0) c.flags |= kSiteRefused;
    if (y % 4 == 0) c.known_mask = 1;
    c.protector_gang = (x / 3 + y) % 3 == 0 ? 1 : 0;
    if (x / 5 == 3 && y / 5 == 3) continue;  // one-cell buildings
    const auto ax = static_cast<std::uint16_t>(x / 5 * 5 + (x % 5 <= 2 ? 1 : 3));
    const auto ay = static_cast<std::uint16_t>(y / 5 * 5 + (y % 5 <= 2 ? 1 : 3));
    if (ax != x || ay != y) make_building_part(c, ax, ay);
  }
}

TEST(SiteApproach, BlockSearchesMatchThePlainRingsOnBuildingsOfSeveralCells) {
  const std::vector<SearchArea> areas = {
      {k::kCollectProtection, {{0, 0}, {2, 1}, {3, 3}}},
      {k::kCollectProtection, {{1, 2}, {3, 0}}},
      {k::kExplore, {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {3, 3}}},
      {k::kExplore, {{1, 3}, {2, 0}}},
  };
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> starts = {{7, 7}, {0, 0}, {19, 19}, {13, 3}, {2, 16}};
  expect_the_plain_rings_finds(areas, starts, quarter_buildings, true);
}

// The kept groups of a block follow a noted change of a cell's anchor, and
// one written by hand is caught by the drift check.
TEST(SiteApproach, BlockSearchesFollowNotedAnchorsAndTheDriftCheckCatchesOthers) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 7, 7);
  w.bind();
  CellMap& map = *w.world.map;
  quarter_buildings(map);
  for (Cell& c : map.cells) c.flags &= static_cast<std::uint16_t>(~(kSiteCollected | kSiteRefused | 0x80u));
  Order o = OrderWorld::order(k::kExplore, 7, 7);
  o.payload.reset(map.width_cells() / 5, map.height_cells() / 5);
  o.payload.set(2, 2);
  const auto search = [&](const char* what) {
    int x = -1, y = -1, px = -1, py = -1;
    const bool hit = w.orders().nearest_target_cell(w.at(a), o, x, y, nullptr, nullptr);
    EXPECT_EQ(hit, plain_nearest(w.orders(), w.at(a), o, map, px, py)) << what;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(px, py)) << what;
    return hit ? std::make_pair(x, y) : std::make_pair(-1, -1);
  };
  // Only the building anchored at (13, 11) is new to the explorer's gang.
  for (Cell& c : map.cells) c.known_mask = c.x == 13 && c.y == 11 ? 0 : 1;
  ASSERT_EQ(search("first"), std::make_pair(13, 11));
  EXPECT_EQ(w.orders().cell_kind_drift(), "");
  // (12, 12), a ring nearer, joins that building: found once it is noted.
  Cell& moved = *map.cell_at(12, 12);
  make_building_part(moved, 13, 11);
  const std::string drift = w.orders().cell_kind_drift();
  EXPECT_NE(drift.find("site group drift at block (2, 2)"), std::string::npos) << drift;
  map.note_walk_change(moved);
  EXPECT_EQ(search("noted"), std::make_pair(12, 12));
  EXPECT_EQ(w.orders().cell_kind_drift(), "");
}

// The search keeps the cells' kinds between searches: a kind written through
// the map's setter is seen by the next one, a few at a time and past the
// length of the map's change log (the kept row is then read again whole),
// and a kind written past the setter is caught by the drift check.
TEST(SiteApproach, NearestTargetCellFollowsKindsWrittenBetweenSearches) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 7, 7);
  w.bind();
  CellMap& map = *w.world.map;
  Order o = cell_area_order(k::kRecruit, map);
  for (int y = 5; y <= 12; ++y) {
    for (int x = 5; x <= 12; ++x) o.payload.set(x, y);
  }
  const auto search = [&](const char* what) {
    int x = -1, y = -1, px = -1, py = -1;
    const bool hit = w.orders().nearest_target_cell(w.at(a), o, x, y, nullptr, nullptr);
    EXPECT_EQ(hit, plain_nearest(w.orders(), w.at(a), o, map, px, py)) << what;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(px, py)) << what;
    EXPECT_EQ(w.orders().cell_kind_drift(), "") << what;
    return hit ? std::make_pair(x, y) : std::make_pair(-1, -1);
  };
  ASSERT_EQ(search("first"), std::make_pair(7, 8));
  map.set_kind(*map.cell_at(7, 8), 0);
  EXPECT_EQ(search("a site made a street"), std::make_pair(7, 6));
  // Every building of the area but one becomes an alley, which no order targets.
  for (Cell& c : map.cells) {
    if (c.kind == 3 && o.payload.test(c.x, c.y) && !(c.x == 12 && c.y == 11)) map.set_kind(c, 12);
  }
  EXPECT_EQ(search("one site left"), std::make_pair(12, 11));
  map.set_kind(*map.cell_at(12, 11), 11);
  EXPECT_EQ(search("none left"), std::make_pair(-1, -1));
  // More changes than the log lists between two searches.
  Cell& far = *map.cell_at(18, 18);
  for (int i = 0; i < 5000; ++i) map.set_kind(far, i % 2 == 0 ? 1 : 3);
  map.set_kind(*map.cell_at(8, 8), 9);
  EXPECT_EQ(search("past the log"), std::make_pair(8, 8));

  // A kind written by hand is not seen until it is noted.
  Cell& hand = *map.cell_at(7, 6);
  hand.kind = 3;
  const std::string drift = w.orders().cell_kind_drift();
  EXPECT_NE(drift.find("(7, 6)"), std::string::npos) << drift;
  map.note_walk_change(hand);
  EXPECT_EQ(search("noted"), std::make_pair(7, 6));
}

TEST(SiteApproach, TargetCellTestByKind) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 5, 5);
  w.bind();
  CellMap& map = *w.world.map;
  struct Case {
    const char* what;
    std::uint8_t kind;
    void (*setup)(Cell&, OrderSystem&);
    bool passes;
  };
  const auto none = [](Cell&, OrderSystem&) {};
  const std::vector<Case> cases = {
      {"recruit at a building", k::kRecruit, none, true},
      {"recruit at a sealed building", k::kRecruit, [](Cell& c, OrderSystem&) { c.flags |= 0x80; }, false},
      {"recruit at a ruin", k::kRecruit, [](Cell& c, OrderSystem&) { c.damage_class() = 3; }, false},
      {"recruit at a street", k::kRecruit, [](Cell& c, OrderSystem&) { c.kind = 0; }, false},
      {"intimidate a site", k::kIntimidate, none, true},
      {"intimidate an intimidated site", k::kIntimidate, [](Cell& c, OrderSystem&) { c.flags |= kSiteIntimidated; },
       false},
      {"intimidate a refused site", k::kIntimidate, [](Cell& c, OrderSystem&) { c.flags |= kSiteRefused; }, false},
      {"extort a rival's racket", k::kExtortBusiness, [](Cell& c, OrderSystem&) { c.protector_gang = 1; }, true},
      {"extort after a refusal", k::kExtortBusiness, [](Cell& c, OrderSystem&) { c.flags |= kSiteOwnRacket; },
       false},
      {"collect from an independent of the racket", k::kCollectProtection,
       [](Cell& c, OrderSystem&) {
         c.protector_gang = 0;
         c.independent = 1;
       },
       true},
      {"collect twice in a week", k::kCollectProtection,
       [](Cell& c, OrderSystem&) {
         c.protector_gang = 0;
         c.independent = 1;
         c.flags |= kSiteCollected;
       },
       false},
      {"collect from another racket", k::kCollectProtection,
       [](Cell& c, OrderSystem&) {
         c.protector_gang = 1;
         c.independent = 1;
       },
       false},
      {"explore an unknown building", k::kExplore, none, true},
      {"explore a known building", k::kExplore, [](Cell& c, OrderSystem&) { c.known_mask = 1; }, false},
      {"explore a business of a skipped gang", k::kExplore,
       [](Cell& c, OrderSystem& s) {
         c.kind = 4;
         c.flags |= 0x100;
         c.premises.owner_gang = 1;
         s.explore_mask = 2;
       },
       false},
      {"explore a business of another gang", k::kExplore,
       [](Cell& c, OrderSystem& s) {
         c.kind = 4;
         c.flags |= 0x100;
         c.premises.owner_gang = 1;
         s.explore_mask = 4;
       },
       true},
      {"a kind without targets", k::kGoTo, none, false},
  };
  for (const Case& c : cases) {
    const Cell saved = *map.cell_at(6, 6);
    Cell& cell = *map.cell_at(6, 6);
    c.setup(cell, w.orders());
    Order o = OrderWorld::order(c.kind, 6, 6);
    w.orders().ensure_target_area(o);
    EXPECT_EQ(w.orders().is_target_cell(w.at(a), o, 6, 6, nullptr, nullptr), c.passes) << c.what;
    EXPECT_FALSE(w.orders().is_target_cell(w.at(a), o, -1, 6, nullptr, nullptr)) << c.what;
    cell = saved;
    w.orders().explore_mask = 0;
  }
  // A business already of the extortioner's own racket fails and is marked.
  map.cell_at(6, 6)->protector_gang = 0;
  Order o = OrderWorld::order(k::kExtortBusiness, 6, 6);
  w.orders().ensure_target_area(o);
  EXPECT_FALSE(w.orders().is_target_cell(w.at(a), o, 6, 6, nullptr, nullptr));
  EXPECT_NE(map.cell_at(6, 6)->flags & kSiteOwnRacket, 0);
}

// A door stage: the travel point steps out of the block's edge column; in
// the middle of a block it is the cell itself when walkers can enter it.
TEST(SiteApproach, DoorStageTravelPoint) {
  struct Case {
    const char* what;
    bool doorless;
    int tx, ty;
    int result;
    int px, py;
  };
  const std::vector<Case> cases = {
      {"edge column", false, 9, 7, 0, 10, 7},
      {"mid-block without doors", true, 7, 6, -2, 0xFFFE, 0xFFFE},
      {"mid-block, enterable", false, 7, 6, 0, 7, 6},
  };
  for (const Case& c : cases) {
    TestCity city = TestCity::grid(4, 4);
    if (c.doorless) city.building(7, 6, 3, 56);
    OrderWorld w(city);
    const std::size_t a = w.add(0, 29, 5, 1);
    w.bind();
    Order o = OrderWorld::order(k::kBombBusiness, static_cast<std::uint16_t>(c.tx), static_cast<std::uint16_t>(c.ty));
    o.target_sub_x = 20;
    w.orders().push_order(a, o);
    Order& cur = *w.orders().current_order(a);
    EXPECT_EQ(w.orders().approach_site(w.slot(a), w.at(a), cur, w.world.movement, w.world.entities, *w.world.rng,
                                       2),
              c.result)
        << c.what;
    EXPECT_EQ(cur.anchor_x, c.px) << c.what;
    EXPECT_EQ(cur.anchor_y, c.py) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(w.slot(a).walking, 1) << c.what;
    }
  }
}

TEST(SiteApproach, SeenAtTheDoorWaitsAndReports) {
  OrderWorld w;
  const std::size_t a = w.add(0, 29, 10, 7);
  w.world.gangs[0].human = 1;
  w.bind();
  bool seen = true;
  w.orders().env.look_check = [&](std::uint64_t, int, int, int, int) { return seen; };
  w.orders().push_order(a, OrderWorld::order(k::kTorchBusiness, 9, 7));
  Order& o = *w.orders().current_order(a);
  o.anchor_x = 10;  // already at the door
  o.anchor_y = 7;
  const auto approach = [&] {
    return w.orders().approach_site(w.slot(a), w.at(a), o, w.world.movement, w.world.entities, *w.world.rng, 2);
  };
  EXPECT_EQ(approach(), 0);
  EXPECT_EQ(w.slot(a).wait_counter, 166);
  ASSERT_EQ(w.orders().player_reports.size(), 1u);
  EXPECT_EQ(w.orders().player_reports[0].code, 0);
  EXPECT_EQ(w.orders().player_reports[0].mark, 3);
  seen = false;
  for (int t = 0; t < 166; ++t) ASSERT_EQ(approach(), 0);
  EXPECT_EQ(w.slot(a).wait_counter, 0);
  EXPECT_EQ(approach(), 1);
  EXPECT_EQ(w.orders().player_reports.size(), 1u);
}

TEST(SiteApproach, ArrivalChecksTheGuardsAndPutsUpAGuardPost) {
  struct Case {
    const char* what;
    std::uint16_t flags;
    std::uint8_t stance;
    int result;
    bool guard_post;
    bool notice;
  };
  const std::vector<Case> cases = {
      {"plain arrival", 0, 3, 1, false, false},
      {"hostile guard on the site", kOrderGuardOnArrival, 3, -1, false, false},
      {"guard of a gang at peace", kOrderGuardOnArrival, 1, 0, true, true},
      {"quiet guard post", kOrderGuardOnArrival | kOrderInterruption, 1, 0, true, false},
  };
  for (const Case& c : cases) {
    OrderWorld w;
    const std::size_t a = w.add(0, 29, 5, 6);
    const std::size_t guard = w.add(1, 29, 6, 6);
    w.at(guard).known_by = 1;  // he knows the visitor's gang ...
    w.at(a).known_by = 2;      // ... and the visitor knows his
    w.world.gangs[0].stance[1] = c.stance;
    if (c.flags == 0) w.at(guard).alive = 0;
    w.bind();
    Order order = OrderWorld::order(k::kRecruit, 6, 6);
    order.flags = c.flags;
    order.anchor_x = 5;
    order.anchor_y = 6;
    w.orders().push_order(a, order);
    Order& o = *w.orders().current_order(a);
    const int r = w.orders().approach_site(w.slot(a), w.at(a), o, w.world.movement, w.world.entities,
                                           *w.world.rng, 0);
    EXPECT_EQ(r, c.result) << c.what;
    const OrderSlot& s = w.slot(a);
    EXPECT_EQ(s.current->kind, c.guard_post ? k::kGuardPosition : k::kRecruit) << c.what;
    if (c.guard_post) {
      ASSERT_EQ(s.queue.size(), 1u);
      EXPECT_EQ(s.queue.front().kind, k::kRecruit);
      EXPECT_EQ(s.queue.front().flags & kOrderGuardOnArrival, 0);
      EXPECT_EQ(s.current->target_x, 5);
    }
    const std::vector<std::int32_t> notices = w.notice_kinds();
    EXPECT_EQ(!notices.empty() && notices.back() == 9, c.notice) << c.what;
    if (c.result >= 0) {
      EXPECT_NE(w.world.map->cell_at(6, 6)->known_mask & 1, 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace vyr::core
