// The lane network, the ambient cars and the traffic's small queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/movement/traffic_system.h"
#include "tests/support/world/road_city.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::TrafficSystem;

std::uint32_t packed(std::int32_t x, std::int32_t y) { return static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x); }

TEST(TrafficLanes, ShapesGiveTheirLaneBits) {
  struct Case {
    std::uint8_t shape;
    std::uint8_t lanes;
    bool road;
  };
  const Case cases[] = {{0, 4, true},   {8, 4, true},   {1, 8, true},   {9, 8, true},  {2, 2, true},
                        {10, 2, true},  {3, 1, true},   {11, 1, true},  {4, 5, true},  {12, 5, true},
                        {16, 5, true},  {5, 9, true},   {17, 9, true},  {6, 10, true}, {18, 10, true},
                        {7, 6, true},   {15, 6, true},  {19, 6, true},  {20, 0, false}, {41, 0, false},
                        {37, 0, false}, {255, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    RoadWorld w(TestCity(3, 3));
    w.city.street(7, 7, c.shape, 3);
    w.build();
    EXPECT_EQ(w.traffic.lanes_at(7, 7), c.lanes);
    EXPECT_EQ(w.traffic.shape_at(7, 7), c.road ? (c.shape | 0x80) : 0);
    EXPECT_EQ(core::road_cell(w.map.cell_at(7, 7)), c.road);
  }
}

TEST(TrafficLanes, JunctionsFollowTheAvenuesTheyLieIn) {
  // Block column 1 is an avenue column (a track cell of shape 38), block
  // row 1 an avenue row (shape 37).
  TestCity city(4, 4);
  city.street(7, 17, 38, 1).street(17, 7, 37, 1);
  struct Case {
    std::int32_t x, y;
    std::uint8_t lanes;
  };
  const Case cases[] = {
      {6, 8, 5},    // column, x % 5 = 1: south; row, y % 5 = 3: east
      {8, 5, 10},   // column, x % 5 = 3: north; row, y % 5 = 0: west
      {6, 2, 4},    // column only
      {13, 7, 1},   // row only, y % 5 = 2: east
      {13, 13, 15}, // neither: every way
  };
  for (const Case& c : cases) city.street(c.x, c.y, 54, 3);
  RoadWorld w(city);
  w.build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(w.traffic.lanes_at(c.x, c.y), c.lanes);
  }
}

TEST(TrafficLanes, CrossStreetsRunOverTrackThatLetsThem) {
  // Avenue column 1 (x 5..9); the street row y = 4 arrives at its east edge.
  TestCity city(3, 3);
  city.street(9, 4, 54, 3).street(8, 4, 38, 1).street(7, 4, 38, 1).street(6, 4, 38, 0);
  RoadWorld w(city);
  w.build();
  EXPECT_EQ(w.traffic.lanes_at(8, 4), 2);
  EXPECT_EQ(w.traffic.lanes_at(7, 4), 2);
  EXPECT_EQ(w.traffic.shape_at(7, 4), 38 | 0x80);
  EXPECT_EQ(w.traffic.lanes_at(6, 4), 0) << "track closed to the cross street stops it";
}

TEST(TrafficLanes, BorderCellsIntoTheMapAreEntriesWhileTheyHaveOneLane) {
  // Avenue row 2 (y 10..14). A junction at (0, 13) leads east into the map;
  // the cross street up the x = 0 column adds north when (0, 14) is road.
  for (const bool cross_street : {false, true}) {
    SCOPED_TRACE(cross_street);
    TestCity city(3, 3);
    city.street(12, 12, 37, 1).street(0, 7, 3, 3).street(0, 13, 54, 3).street(14, 2, 3, 3);
    if (cross_street) city.street(0, 14, 1, 3);
    RoadWorld w(city);
    w.build();
    const auto& entries = w.traffic.edge_entries;
    EXPECT_NE(std::find(entries.begin(), entries.end(), packed(0, 7)), entries.end());
    EXPECT_EQ(std::find(entries.begin(), entries.end(), packed(14, 2)), entries.end()) << "east at the east border";
    const bool junction_entry = std::find(entries.begin(), entries.end(), packed(0, 13)) != entries.end();
    EXPECT_EQ(junction_entry, !cross_street);
    EXPECT_EQ(w.traffic.lanes_at(0, 13), cross_street ? 9 : 1);
  }
}

TEST(TrafficCars, PopulateAimsAtAFifthOfTheCountedBlocksAndAtMost150) {
  struct Case {
    std::uint32_t w, h;
    std::int32_t kind;
    std::size_t cars;
  };
  const Case cases[] = {{40, 20, 1, 150}, {6, 5, 39, 6}, {6, 5, 50, 6}, {6, 5, 5, 0}, {6, 5, 19, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " kind " << c.kind);
    RoadWorld w(road_grid(c.w, c.h));
    std::fill(w.city.kinds.begin(), w.city.kinds.end(), c.kind);
    w.map = w.city.map();
    EXPECT_EQ(w.traffic.populate(w.store, w.map, w.rng), c.cars);
    ASSERT_EQ(w.store.size(), c.cars);
    for (const core::Entity& e : w.store.entities) {
      EXPECT_EQ(e.category, core::kCategoryVehicle);
      EXPECT_EQ(e.entity_class, 253);
      EXPECT_EQ(e.gang, -1);
    }
    // No two cars share a cell, and each stands on its lane.
    std::vector<std::uint32_t> cells;
    for (const core::Entity& e : w.store.entities) cells.push_back(packed(e.x, e.y));
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end());
  }
}

TEST(TrafficCars, PopulateTakesNoCellThatHoldsAVehicle) {
  RoadWorld w(TestCity(5, 1));
  std::fill(w.city.kinds.begin(), w.city.kinds.end(), 1);
  w.city.street(2, 2, 3, 3).street(3, 2, 0, 3);
  w.add_car(2, 2);
  w.add_car(3, 2);
  w.map = w.city.map();
  EXPECT_EQ(w.traffic.populate(w.store, w.map, w.rng), 0u);
  EXPECT_EQ(w.store.size(), 2u);
}

TEST(TrafficCars, PopulateDrawsPlaceModelAndParkingInOrder) {
  struct Case {
    std::vector<std::uint32_t> draws;
    std::uint8_t subtype;
    std::uint16_t fast, model;
    std::uint8_t parked;
  };
  const Case cases[] = {
      {{0, 1, 20, 14}, 13, 1, 14, 1},  // subtype 13, t % 10 = 0: the fast model; 14 % 7 = 0: parked
      {{0, 1, 21, 3}, 13, 0, 9, 0},
      {{0, 0, 2, 7}, 12, 0, 17, 1},    // subtype 12, model by the low two bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draws[2]);
    RoadWorld w(TestCity(5, 1));  // five counted blocks: one car
    std::fill(w.city.kinds.begin(), w.city.kinds.end(), 1);
    w.city.street(2, 2, 3, 3);
    w.map = w.city.map();
    core::ScriptedRng rng(c.draws);
    ASSERT_EQ(w.traffic.populate(w.store, w.map, rng), 1u);
    EXPECT_EQ(rng.draws(), 4u);
    const core::Entity& e = w.at(0);
    EXPECT_EQ(e.subtype, c.subtype);
    EXPECT_EQ(e.role, c.fast);
    EXPECT_EQ(e.motion, c.model);
    EXPECT_EQ(e.parked, c.parked);
    EXPECT_EQ(e.sub_x, 48);
    EXPECT_EQ(e.sub_y, 24) << "east: the north lane";
    EXPECT_EQ(e.facing, 4);
  }
}

TEST(TrafficCars, RebuildTakesUnownedStreetCarsAndParksThoseMarkedParked) {
  RoadWorld w(road_grid(3, 3));
  const std::size_t moving = w.add_car(4, 7, 30, 30);       // southbound lane
  const std::size_t parked = w.add_car(5, 7);              // northbound lane
  w.at(parked).parked = 1;
  const std::size_t fast = w.add_car(7, 5, 48, 48, 13);     // eastbound
  w.at(fast).role = 1;
  const std::size_t gang = w.add_car(9, 7);
  w.at(gang).gang = 0;
  const std::size_t kept_out = w.add_car(9, 8);
  w.at(kept_out).entity_class = 252;
  const std::size_t off_road = w.add_car(7, 7);             // a building
  w.build();

  ASSERT_EQ(w.traffic.cars.size(), 4u);
  EXPECT_EQ(w.car_of(gang), nullptr);
  EXPECT_EQ(w.car_of(kept_out), nullptr);
  EXPECT_EQ(w.car_of(fast)->speed, 4);
  EXPECT_EQ(w.car_of(moving)->speed, 3);
  EXPECT_EQ(w.at(moving).sub_x, 72) << "southbound keeps the east side";
  EXPECT_EQ(w.at(moving).facing, 8);
  EXPECT_EQ(w.traffic.occupant_at(4, 7), static_cast<std::int32_t>(moving + 1));
  EXPECT_EQ(w.car_of(parked)->parked, 1);
  EXPECT_EQ(w.traffic.occupant_at(5, 7), 0);
  EXPECT_EQ(w.at(parked).sub_x, 44) << "beside the centre";
  EXPECT_EQ(w.car_of(off_road)->off_road, 1);
  EXPECT_EQ(w.traffic.active_car_count(), 3u) << "parked cars count, off-road ones do not";
}

TEST(TrafficCars, WeeklyReshuffleDrawsOncePerCarAndParksOneInSeven) {
  RoadWorld w(road_grid(3, 3));
  const std::size_t a = w.add_car(4, 7);
  const std::size_t b = w.add_car(5, 7);
  w.add_car(7, 7);  // off the road
  w.build();
  w.traffic.cars.push_back(TrafficSystem::Car{});
  w.traffic.cars.back().entity = 99;  // an index past the store

  core::ScriptedRng park_a({7, 1, 0, 0});
  w.traffic.weekly_reshuffle(w.store, &park_a);
  EXPECT_EQ(park_a.draws(), 4u);
  EXPECT_EQ(w.car_of(a)->parked, 1);
  EXPECT_EQ(w.car_of(b)->parked, 0);
  EXPECT_EQ(w.at(a).sub_x, 52);
  EXPECT_EQ(w.traffic.occupant_at(4, 7), 0);
  EXPECT_EQ(w.traffic.active_car_count(), 3u);

  core::ScriptedRng unpark({1, 1, 1, 1});
  w.traffic.weekly_reshuffle(w.store, &unpark);
  EXPECT_EQ(w.car_of(a)->parked, 0);
  EXPECT_EQ(w.at(a).sub_x, 72);
  EXPECT_EQ(w.traffic.occupant_at(4, 7), static_cast<std::int32_t>(a + 1));
  EXPECT_EQ(w.at(a).parked, 0) << "the entity's byte is the rebuild's only";
}

TEST(TrafficQueries, CarAtFindsPointsUnderEitherOrientation) {
  RoadWorld w(road_grid(3, 3));
  w.build();
  w.traffic.add_car_position(700, 700, 1, 0);
  struct Case {
    std::int32_t dx, dy;
    bool hit;
  };
  const Case cases[] = {{20, 0, true},   {0, 20, true},   {-20, 13, true}, {13, -20, true},
                        {20, 20, false}, {24, 0, false},  {20, 14, false}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    std::int32_t cx = 0, cy = 0;
    EXPECT_EQ(w.traffic.car_at(700 + c.dx, 700 + c.dy, cx, cy), c.hit);
    if (c.hit) {
      EXPECT_EQ(cx, 700);
    }
  }
  std::int32_t cx = 0, cy = 0;
  EXPECT_FALSE(w.traffic.car_at(-5000, 700, cx, cy));
}

// The cars by cell answer as a scan of the whole list in its order would:
// the first car that matches, behind the same near-cell screen; crowded
// cells, positions off the map and a second round after the per-tick reset.
TEST(TrafficQueries, CarQueriesAnswerAsAScanOfTheListInOrder) {
  RoadWorld w(road_grid(3, 3));
  w.build();
  core::TrafficSystem& t = w.traffic;
  auto flagged = [&](std::int32_t i, std::int32_t j) {
    return t.inside(i, j) && t.at(i, j) < t.car_near_flags.size() && t.car_near_flags[t.at(i, j)] != 0;
  };
  auto scan_at = [&](std::int32_t x, std::int32_t y) -> const TrafficSystem::CarPosition* {
    if (!flagged(x / 96, y / 96)) return nullptr;
    for (const TrafficSystem::CarPosition& c : t.car_positions) {
      const std::int32_t ax = std::abs(x - c.x), ay = std::abs(y - c.y);
      if ((ax <= 23 && ay <= 13) || (ay <= 23 && ax <= 13)) return &c;
    }
    return nullptr;
  };
  auto scan_near = [&](std::int32_t x, std::int32_t y, std::int32_t m) -> const TrafficSystem::CarPosition* {
    bool any = false;
    for (std::int32_t j = y / 96 - 1; j <= y / 96 + 1; ++j) {
      for (std::int32_t i = x / 96 - 1; i <= x / 96 + 1; ++i) any = any || flagged(i, j);
    }
    if (!any) return nullptr;
    for (const TrafficSystem::CarPosition& c : t.car_positions) {
      const std::int32_t along = c.dx != 0 ? x - c.x : y - c.y, across = c.dx != 0 ? y - c.y : x - c.x;
      if (along > -(m + 24) && along < m + 24 && across > -(m + 14) && across < m + 14) return &c;
    }
    return nullptr;
  };
  std::uint32_t k = 12345;
  auto draw = [&](std::uint32_t n) {
    k = k * 1664525u + 1013904223u;
    return static_cast<std::int32_t>((k >> 8) % n);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) t.rebuild_claims(w.store);  // the tick's reset: no traffic cars here
    // Clusters around a few points, so that several cars overlap a query,
    // and a few just off the map on every side.
    for (int n = 0; n < 80; ++n) {
      const std::int32_t cx = 200 + 300 * draw(4), cy = 150 + 350 * draw(4);
      t.add_car_position(cx + draw(120) - 60, cy + draw(120) - 60, draw(2), 1 - draw(2));
    }
    for (const auto& p : {std::pair{-30, 400}, std::pair{400, -20}, std::pair{1460, 700}, std::pair{700, 1455}}) {
      t.add_car_position(p.first, p.second, 1, 0);
    }
    // The near bits and the near-area bits follow the counts.
    ASSERT_EQ(t.index_drift(), "");
    // The walker loop asks through a screen taken once: it answers alike.
    const core::CarScreen screen = t.car_screen();
    int hits = 0;
    for (std::int32_t y = -60; y < 1500; y += 7) {
      for (std::int32_t x = -60; x < 1500; x += 5) {
        std::int32_t cx = -1, cy = -1, cdx = -9;
        const TrafficSystem::CarPosition* want = scan_at(x, y);
        ASSERT_EQ(t.car_at(x, y, cx, cy), want != nullptr) << x << "," << y;
        ASSERT_EQ(t.car_at(screen, x, y, cx, cy), want != nullptr) << x << "," << y << " screened";
        if (want != nullptr) {
          ++hits;
          ASSERT_EQ(std::pair(cx, cy), std::pair(want->x, want->y)) << x << "," << y;
        }
        for (const std::int32_t m : {0, 4, 120}) {
          want = scan_near(x, y, m);
          ASSERT_EQ(t.car_near(x, y, m, cx, cy, cdx), want != nullptr) << x << "," << y << " m " << m;
          ASSERT_EQ(t.car_near(screen, x, y, m, cx, cy, cdx), want != nullptr) << x << "," << y << " m " << m
                                                                                 << " screened";
          if (want != nullptr) {
            ASSERT_EQ(std::tuple(cx, cy, cdx), std::tuple(want->x, want->y, want->dx)) << x << "," << y << " m " << m;
          }
        }
      }
    }
    EXPECT_GT(hits, 500);
  }
}

// Whether a person stands in a car's footprint, asked around crowded and
// empty cells and at the map's edges, answers as a look at every person.
TEST(TrafficQueries, PersonBlocksAnswersAsALookAtEveryPerson) {
  RoadWorld w(road_grid(3, 3));
  core::Draws draw{99};
  for (int n = 0; n < 40; ++n) {
    w.add_person(static_cast<std::uint16_t>(draw(15)), static_cast<std::uint16_t>(draw(15)),
                 static_cast<std::uint8_t>(draw(96)), static_cast<std::uint8_t>(draw(96)));
  }
  w.build();
  w.traffic.index_pedestrians(w.store);
  int hits = 0;
  for (std::int32_t y = -30; y < 1470; y += 5) {
    for (std::int32_t x = -30; x < 1470; x += 3) {
      for (const std::int32_t dx : {0, 1}) {
        bool want = false;
        for (std::size_t i = 0; i < w.traffic.person_positions.size(); ++i) {
          if (w.traffic.person_cell[i] < 0) continue;
          const TrafficSystem::PersonPosition& q = w.traffic.person_positions[i];
          const std::int32_t along = dx != 0 ? q.x - x : q.y - y, across = dx != 0 ? q.y - y : q.x - x;
          want = want || (std::abs(along) <= 23 && std::abs(across) <= 13);
        }
        ASSERT_EQ(w.traffic.person_blocks(x, y, dx), want) << x << "," << y << " dx " << dx;
        hits += want ? 1 : 0;
      }
    }
  }
  EXPECT_GT(hits, 1000);
}

// The ask answers as a look at the records, and the car keeps the first
// person of the index's scan order (rows, then cells, then the highest store
// index), while some places lie past their cell's edge and after they step
// back inside it.
TEST(TrafficQueries, PersonBlocksFindsTheFirstPersonOfTheRecordsAsPlacesPassTheirCellsEdges) {
  RoadWorld w(road_grid(3, 3));
  core::Draws draw{41};
  for (int n = 0; n < 40; ++n) {
    w.add_person(static_cast<std::uint16_t>(draw(15)), static_cast<std::uint16_t>(draw(15)),
                 static_cast<std::uint8_t>(draw(96)), static_cast<std::uint8_t>(draw(96)));
  }
  w.build();
  const std::int32_t W = 15, H = 15;
  struct Round {
    const char* what;
    std::uint8_t over_x, over_y;  // the sub-position of persons 3, 11 and 27
  };
  const Round rounds[] = {{"inside their cells", 0, 0},
                          {"three past the east edge", 130, 20},
                          {"three past the south edge", 50, 110},
                          {"back inside", 95, 95}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    if (round.over_x != 0) {
      for (const std::size_t i : {3, 11, 27}) {
        w.store.set_sub(w.at(i), round.over_x, round.over_y);
      }
    }
    w.traffic.index_pedestrians(w.store);
    ASSERT_EQ(w.traffic.index_drift(), "");
    int hits = 0;
    for (std::int32_t y = -30; y < H * 96 + 30; y += 5) {
      for (std::int32_t x = -30; x < W * 96 + 30; x += 3) {
        for (const std::int32_t dx : {0, 1}) {
          // The first in scan order: the lowest cell row, then column, then the highest index.
          std::tuple<std::int32_t, std::int32_t, std::int32_t> first{H, W, 0};
          std::pair<std::int32_t, std::int32_t> want{-1, -1};
          for (std::size_t i = 0; i < w.store.size(); ++i) {
            const core::Entity& e = w.at(i);
            if (e.x >= W || e.y >= H) continue;
            const std::int32_t px = e.x * 96 + e.sub_x, py = e.y * 96 + e.sub_y;
            const std::int32_t along = dx != 0 ? px - x : py - y, across = dx != 0 ? py - y : px - x;
            if (std::abs(along) > 23 || std::abs(across) > 13) continue;
            const std::tuple<std::int32_t, std::int32_t, std::int32_t> order{e.y, e.x, -static_cast<std::int32_t>(i)};
            if (order < first) {
              first = order;
              want = {px, py};
            }
          }
          w.traffic.last_person_hit = {-7, -7};
          ASSERT_EQ(w.traffic.person_blocks(x, y, dx), want.first >= 0) << x << "," << y << " dx " << dx;
          if (want.first < 0) continue;
          ++hits;
          ASSERT_EQ(std::pair(w.traffic.last_person_hit.x, w.traffic.last_person_hit.y), want)
              << x << "," << y << " dx " << dx;
        }
      }
    }
    EXPECT_GT(hits, 1000);
  }
}

// The person index is kept from tick to tick: after persons step within
// and across cells, leave the map, fall, board and leave vehicles, and
// after a slot is taken again, new persons join and the store shrinks,
// every cell's chain holds exactly the free persons on it, highest index
// first, at their places.
TEST(TrafficQueries, KeptPersonIndexFollowsTheStore) {
  RoadWorld w(road_grid(3, 3));
  core::Draws draw{7};
  auto place = [&](core::Entity& e) {
    const auto x = static_cast<std::uint16_t>(draw(17));  // 15 and 16 lie off the map
    const auto y = static_cast<std::uint16_t>(draw(16));
    const auto sub_x = static_cast<std::uint8_t>(draw(96));
    const auto sub_y = static_cast<std::uint8_t>(draw(96));
    w.store.set_place(e, x, y, sub_x, sub_y);
  };
  for (int n = 0; n < 30; ++n) place(w.at(w.add_person(0, 0)));
  w.build();
  const std::int32_t W = 15, H = 15;
  for (int round = 0; round < 60; ++round) {
    w.traffic.index_pedestrians(w.store);
    std::vector<std::vector<std::int32_t>> want(W * H);
    std::size_t free_count = 0;
    for (std::size_t i = w.store.size(); i-- > 0;) {
      const core::Entity& e = w.at(i);
      if (e.category != core::kCategoryPerson || e.alive == 0 || e.held != 0 || e.in_vehicle != 0) continue;
      if (e.x >= W || e.y >= H) continue;
      want[e.y * W + e.x].push_back(static_cast<std::int32_t>(i));
      ++free_count;
    }
    ASSERT_EQ(w.traffic.indexed_person_count(), free_count) << "round " << round;
    ASSERT_EQ(w.traffic.index_drift(), "") << "round " << round;
    for (std::int32_t c = 0; c < W * H; ++c) {
      std::vector<std::int32_t> got;
      for (std::int32_t p = w.traffic.person_heads[c]; p >= 0 && got.size() <= w.store.size();
           p = w.traffic.person_next[p]) {
        got.push_back(p);
        const core::Entity& e = w.at(p);
        ASSERT_EQ(w.traffic.person_positions[p].x, e.x * 96 + e.sub_x) << "round " << round << " person " << p;
        ASSERT_EQ(w.traffic.person_positions[p].y, e.y * 96 + e.sub_y) << "round " << round << " person " << p;
      }
      ASSERT_EQ(got, want[c]) << "round " << round << " cell " << c;
    }
    // The next round's changes, each through the store's own writers.
    for (int change = 0; change < 8; ++change) {
      const std::size_t i = draw(static_cast<std::uint32_t>(w.store.size()));
      core::Entity& e = w.at(i);
      switch (draw(7)) {
        case 0: w.store.set_sub_x(e, static_cast<std::uint8_t>(draw(96))); break;  // within the cell
        case 1: place(e); break;
        case 2: w.store.set_alive(e, e.alive == 0 ? 1 : 0); break;
        case 3: w.store.set_in_vehicle(e, e.in_vehicle == 0 ? 1 : 0); break;
        case 4: w.store.set_held(e, e.held == 0 ? 1 : 0); break;
        case 5: {
          core::Entity taken = e;  // the slot taken again by someone elsewhere
          place(taken);
          w.store.replace(i, taken);
          break;
        }
        default:
          if (round % 3 == 0) {
            place(w.at(w.add_person(0, 0)));
          } else if (w.store.size() > 20) {
            w.store.entities.pop_back();
          }
          break;
      }
    }
  }
}

// The counts of cells with chains around each cell, where they lie beside
// the grid's edges and corners (a row's words there reach into the next
// row's first cell or the last one's end) and where a block of nine cells
// all have chains: they agree with the chains as persons arrive one by one
// and leave in another order.
TEST(TrafficQueries, AreaCountsFollowTheChainsBesideTheGridsEdges) {
  RoadWorld w(road_grid(3, 3));  // 15 x 15 cells
  const std::pair<std::uint16_t, std::uint16_t> cells[] = {
      {1, 1}, {13, 1}, {1, 13}, {13, 13}, {0, 0}, {14, 14}, {14, 0}, {0, 14}, {13, 12}, {12, 13}, {0, 6}, {14, 6},
      {6, 6}, {7, 6}, {8, 6}, {6, 7}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}, {7, 7}};
  const std::size_t n = std::size(cells);
  for (std::size_t i = 0; i < n; ++i) w.add_person(15, 0);  // off the grid
  w.build();
  const auto move = [&](std::size_t i, std::uint16_t x, std::uint16_t y, const char* what) {
    w.store.set_place(w.at(i), x, y, 48, 48);
    w.traffic.index_pedestrians(w.store);
    ASSERT_EQ(w.traffic.index_drift(), "") << what << " person " << i << " at " << x << "," << y;
  };
  for (std::size_t i = 0; i < n; ++i) move(i, cells[i].first, cells[i].second, "arriving");
  EXPECT_EQ(w.traffic.indexed_person_count(), n);
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t i = (j * 7 + 3) % n;  // 7 and 22 share no factor: each once
    move(i, 15, 0, "leaving");
  }
  EXPECT_EQ(w.traffic.indexed_person_count(), 0u);
}

TEST(TrafficQueries, KerbPointLiesBesideTheDoorOnAnOpenRoad) {
  RoadWorld w(road_grid(3, 3));
  w.build();
  core::RoadPoint kerb;
  kerb.x = kerb.y = 0;
  // Without a generator: the west side first and no offset.
  ASSERT_TRUE(w.traffic.kerb_point_for_site(6, 6, nullptr, kerb));
  EXPECT_EQ(kerb.x, 5);
  EXPECT_EQ(kerb.y, 6);
  EXPECT_EQ(kerb.sub_x, 92);
  EXPECT_EQ(kerb.sub_y, 48);

  // Start east: (7, 6) is a building, so the next side (west) is taken; the
  // block centre (7, 7) stands for the cell to its west.
  core::ScriptedRng rng({3, 5});
  ASSERT_TRUE(w.traffic.kerb_point_for_site(7, 7, &rng, kerb));
  EXPECT_EQ(kerb.x, 5);
  EXPECT_EQ(kerb.y, 7);
  EXPECT_EQ(kerb.sub_x, 87);

  // South side of a building on the last row: road to the south, 4 + r.
  core::ScriptedRng south({1, 2});
  ASSERT_TRUE(w.traffic.kerb_point_for_site(6, 8, &south, kerb));
  EXPECT_EQ(kerb.y, 9);
  EXPECT_EQ(kerb.sub_y, 6);
  EXPECT_EQ(kerb.sub_x, 48);

  EXPECT_FALSE(w.traffic.kerb_point_for_site(5, 5, nullptr, kerb)) << "a road is no site";
  EXPECT_FALSE(w.traffic.kerb_point_for_site(-1, 5, nullptr, kerb));
  // A part of a multi-cell building stands for its anchor.
  w.city.part_of(7, 6, 12, 12);
  w.city.cell(12, 12).kind = 0;
  w.map = w.city.map();
  EXPECT_FALSE(w.traffic.kerb_point_for_site(7, 6, nullptr, kerb));
}

}  // namespace
}  // namespace vyr::test
