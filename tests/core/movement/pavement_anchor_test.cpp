// Pavement anchors: where a walker stands in front of a building, whether
// the building takes him, and the level-weighted spawn draws.
#include <gtest/gtest.h>

#include "core/orders/fire_list.h"
#include "tests/core/movement/walker_fixture.h"
#include "tests/support/world/scripted_rng.h"

namespace vyr::test {
namespace {

using core::PavementAnchor;
using core::ScriptedRng;

constexpr std::uint16_t kNoDoors = 56;

TEST(PavementAnchors, TheKerbPointLiesOnTheDoorsOffsetFourToFifteenFromTheEdge) {
  WalkerWorld w(TestCity(1, 1));
  w.city.building(1, 1, 3, 306).street(1, 2);  // graphic 306: side 1 (south) door at 44
  w.bind();
  for (const std::uint32_t r : {0u, 11u, 12u}) {
    ScriptedRng g({0, r});
    PavementAnchor a;
    ASSERT_TRUE(w.pavement.nearest_anchor(1, 1, w.movement, g, a));
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.sub_x, 44);
    EXPECT_EQ(a.sub_y, 4 + static_cast<std::int32_t>(r % 12));
  }
  // West of a building the point lies at 92 - r across, the door along.
  WalkerWorld west(TestCity(1, 1));
  west.city.building(1, 1, 3, 306).street(0, 1);
  west.bind();
  ScriptedRng g({0, 11});
  PavementAnchor a;
  ASSERT_TRUE(west.pavement.nearest_anchor(1, 1, west.movement, g, a));
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.sub_x, 81);
  EXPECT_EQ(a.sub_y, 55);
}

TEST(PavementAnchors, ADoorlessLotAnchorsAtTheNearestBuildingByRing) {
  WalkerWorld w(TestCity(2, 2));
  w.city.building(3, 3, 1, kNoDoors);                // the lot
  w.city.building(3, 6, 3, 0).street(3, 7);           // ring 3, tested first on its ring
  w.city.building(5, 5, 3, 0).street(6, 5);           // ring 2
  w.bind();
  core::DefaultRng g(4);
  PavementAnchor a;
  ASSERT_TRUE(w.pavement.nearest_anchor(3, 3, w.movement, g, a));
  EXPECT_EQ(a.x, 6);
  EXPECT_EQ(a.y, 5);
  std::int32_t fx = 0, fy = 0;
  EXPECT_TRUE(w.pavement.spiral_search(3, 3, 10, 10, w.movement, fx, fy));
  EXPECT_EQ(fx * 100 + fy, 505);
  WalkerWorld empty(TestCity(1, 1));
  empty.city.building(2, 3, 1, kNoDoors);
  empty.bind();
  EXPECT_FALSE(empty.pavement.nearest_anchor(2, 3, empty.movement, g, a));
}

TEST(PavementAnchors, SealedBuildingsAreRefusedButStillAnchored) {
  struct Case {
    std::uint16_t flags;
    std::uint8_t state;
    bool accepted;
  } cases[] = {{0, 0, true}, {0x080, 0, false}, {0x400, 0, false}, {0x040, 0, true}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    WalkerWorld w(TestCity(1, 1));
    w.city.building(1, 1, 3, 0).street(1, 0);
    w.city.cell(1, 1).flags = c.flags;
    w.city.cell(1, 1).state_code = c.state;
    w.bind();
    core::DefaultRng g(1);
    PavementAnchor a;
    EXPECT_EQ(w.pavement.site_accepts(1, 1, 15, w.movement, g), c.accepted);
    EXPECT_EQ(w.pavement.site_reachable(1, 1, w.movement, nullptr), c.accepted);
    EXPECT_TRUE(w.pavement.nearest_anchor(1, 1, w.movement, g, a));
  }
  // Facing only another building and a street without pavement: no anchor.
  WalkerWorld shut(TestCity(1, 1));
  shut.city.building(1, 1, 3, 0).building(2, 1, 3, 0).street(1, 0, 41, 0).street(1, 2, 33, 1);
  shut.bind();
  core::DefaultRng g(1);
  EXPECT_FALSE(shut.pavement.has_anchor(1, 1, shut.movement));
  EXPECT_FALSE(shut.pavement.site_accepts(1, 1, 15, shut.movement, g));
}

TEST(PavementAnchors, AFireClosesABuildingToPedestriansOnlyAndRefusesNoMan) {
  // A smash leaves a light damage (class 1), a fire bomb a burnt building
  // (class 2) and a bomb a ruin (class 3); the last two burn for the week.
  // Each closes the building, which keeps ambient walkers away; none turns
  // the gang's men from its door.
  struct Case {
    int kind;
    int damage_class;
  };
  for (const Case c : {Case{3, 1}, Case{2, 2}, Case{1, 3}}) {
    SCOPED_TRACE(c.kind);
    WalkerWorld w(TestCity(1, 1));
    w.city.building(1, 1, 10, 0).street(1, 0);
    w.bind();
    core::FireList fire;
    core::ImpactEnv env;
    env.map = &w.map;
    core::DefaultRng g(1);
    fire.start_fire(env, 1, 1, c.kind, 0, &g);
    const core::Cell& site = *w.map.cell_at(1, 1);
    EXPECT_EQ(site.damage_class(), c.damage_class);
    EXPECT_EQ(site.fire_damage_stage, c.kind == 3 ? 0 : c.damage_class);
    EXPECT_TRUE(site.is_closed());
    EXPECT_TRUE(w.pavement.site_accepts(1, 1, 0, w.movement, g));
    EXPECT_TRUE(w.pavement.site_reachable(1, 1, w.movement, nullptr));
  }
}

TEST(PavementAnchors, BlockCentresRedirect) {
  // A kind-2 centre goes to its premises' link; without one every query fails.
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).building(2, 2, 2, kNoDoors).building(2, 1, 3, 0);
  w.bind();
  core::DefaultRng g(1);
  PavementAnchor a;
  EXPECT_FALSE(w.pavement.pavement_anchor(2, 2, 0, w.movement, g, a));
  EXPECT_FALSE(w.pavement.nearest_anchor(2, 2, w.movement, g, a));
  EXPECT_FALSE(w.pavement.site_has_entry(2, 2, w.movement));
  EXPECT_FALSE(w.pavement.site_accepts(2, 2, 0, w.movement, g));
  w.map.cell_at(2, 2)->has_premises = 1;
  w.map.cell_at(2, 2)->premises.link_x = 2;
  w.map.cell_at(2, 2)->premises.link_y = 1;
  ASSERT_TRUE(w.pavement.pavement_anchor(2, 2, 0, w.movement, g, a));
  EXPECT_EQ(a.x * 100 + a.y, 200);
  EXPECT_TRUE(w.pavement.site_has_entry(2, 2, w.movement));
  // Any other kind at a centre: the gang's site in the inner ring, else the
  // cell west of the centre.
  WalkerWorld o(TestCity(1, 1));
  o.city.streets(0, 0, 4, 0).streets(0, 4, 4, 4).building(2, 2, 3, kNoDoors).building(1, 2, 3, 0);
  o.city.streets(0, 1, 0, 3).building(3, 3, 3, 0);
  o.city.cell(3, 3).owner_gang = 2;
  o.bind();
  ASSERT_TRUE(o.pavement.pavement_anchor(2, 2, 2, o.movement, g, a));
  EXPECT_EQ(a.x * 100 + a.y, 304);
  ASSERT_TRUE(o.pavement.pavement_anchor(2, 2, 1, o.movement, g, a));
  EXPECT_EQ(a.x * 100 + a.y, 2);
}

TEST(PavementAnchors, TheInnerRingJudgesACellByItsBuildingsClassAndGang) {
  // A block centre without premises takes a gang's walker at the first inner
  // cell whose building is the gang's, of class 1..10, with an open door.
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool part;  // (1, 1) a part of the doorless anchor (3, 1), which gang 2 holds
    int gang;
    bool accepted;
  } cases[] = {
      {"a part with a door, of the gang's building", 3, true, 2, true},
      {"the same part, another gang", 3, true, 1, false},
      {"the gang's warehouse yard (role code 13)", 6, false, 2, true},
      {"the yard, another gang", 6, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkerWorld w(TestCity(1, 1));
    w.city.streets(0, 0, 4, 0).building(2, 2, 3, kNoDoors);
    if (c.part) {
      w.city.building(3, 1, c.kind, kNoDoors).building(1, 1, c.kind, 0).part_of(1, 1, 3, 1);
      w.city.cell(3, 1).owner_gang = 2;
    } else {
      w.city.building(1, 1, c.kind, 0, 13);
      w.city.cell(1, 1).owner_gang = 2;
    }
    w.bind();
    core::DefaultRng g(3);
    EXPECT_EQ(w.pavement.site_accepts(2, 2, c.gang, w.movement, g), c.accepted);
  }
}

TEST(PavementAnchors, ASpawnKindWithoutAnEntryFailsAfterTheDrawsAndOneScan) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).building(1, 1, 9, kNoDoors).building(3, 1, 4, 0);
  w.bind();
  core::DefaultRng base(8);
  core::CountingRng g(base);
  int x = -1, y = -1;
  EXPECT_FALSE(w.pavement.spawn_point(w.movement, g, 9, x, y));
  EXPECT_GE(g.draws(), 1u + 2u * 65536u);
  EXPECT_LT(g.draws(), 1u + 4u * 65536u);
  ASSERT_TRUE(w.pavement.spawn_point_any(w.movement, g, x, y));
  EXPECT_EQ(x * 100 + y, 301);
  EXPECT_TRUE(w.pavement.spawn_point(w.movement, g, 4, x, y));
}

TEST(PavementAnchors, DrawsThatNeverHitTheCellTheScanFoundStopAfterABound) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).building(3, 1, 9, 0);
  w.bind();
  ScriptedRng zeros;  // every draw lands on the street cell (0, 0)
  int x = -1, y = -1;
  EXPECT_FALSE(w.pavement.spawn_point(w.movement, zeros, 9, x, y));
  EXPECT_EQ(zeros.draws(), 1u + 2u * 65536u + 2u * core::PavementSystem::kDrawsAfterScan);
}

TEST(PavementAnchors, AStrollDrawTakesACellAndItsDrawsAsTheAnchorQueryDoes) {
  // Every kind of cell a stroll can draw: streets, an open site, a kind-11
  // site (no anchor), a doorless one, a closed one, a part of a building,
  // a kind-2 centre with and without a link and a centre of another kind.
  WalkerWorld w(TestCity(2, 2));
  w.city.streets(0, 0, 9, 0).streets(0, 5, 9, 5);
  w.city.building(1, 1, 3, 0).building(2, 1, 3, 0).part_of(2, 1, 1, 1);
  w.city.building(4, 1, 11, 0).building(6, 1, 3, kNoDoors).building(8, 1, 9, 0);
  w.city.building(1, 4, 3, 0).building(3, 4, 6, 0);
  w.city.cell(1, 4).flags = core::kClosedFlag;
  w.city.building(7, 2, 2, kNoDoors).premises_link(7, 2, 8, 1);
  w.city.building(2, 7, 2, kNoDoors).building(7, 7, 3, kNoDoors).building(6, 7, 8, 0).street(6, 6);
  w.bind();
  const auto takes_walkers = [&](int x, int y) {
    const core::Cell* s = w.pavement.site_cell(*w.map.cell_at(x, y));
    return s != nullptr && s->kind >= 2 && s->kind <= 11 && !s->is_closed() && !s->is_sealed() && s->state_code == 0;
  };
  int accepted = 0, anchorless = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      SCOPED_TRACE(x * 100 + y);
      // The anchor query's answer and draws for the cell.
      std::size_t draws = 0;
      bool takes = takes_walkers(x, y);
      if (takes) {
        ScriptedRng probe;
        PavementAnchor a;
        takes = w.pavement.nearest_anchor(x, y, w.movement, probe, a);
        draws = probe.draws();
        (takes ? accepted : anchorless) += 1;
      }
      // Threshold 10, the cell, its draws, the level draw when taken; else
      // the open site (1, 1) after it.
      std::vector<std::uint32_t> script = {0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
      script.resize(script.size() + draws, 0);
      if (!takes) script.insert(script.end(), {1, 1, 0, 0});
      script.push_back(0);
      ScriptedRng g(script);
      int ox = -1, oy = -1;
      ASSERT_TRUE(w.pavement.pick_destination(0, 0, w.movement, g, ox, oy, false));
      EXPECT_EQ(ox * 100 + oy, takes ? x * 100 + y : 101);
      EXPECT_EQ(g.draws(), script.size());
    }
  }
  EXPECT_GE(accepted, 4);
  EXPECT_GE(anchorless, 3);
}

TEST(PavementAnchors, BindingListsTheBuildingsWalkersCanReach) {
  WalkerWorld w(TestCity(1, 1));
  w.city.streets(0, 0, 4, 0).building(1, 1, 3, 0).building(2, 4, 4, kNoDoors).building(4, 4, 5, kNoDoors);
  w.city.street(2, 2);  // within two cells of (2, 4)
  w.city.cell(4, 4).layers.clear();
  w.bind();
  const std::vector<std::uint32_t> expected = {1u << 16 | 1u, 4u << 16 | 2u};
  EXPECT_EQ(w.pavement.destination_cells, expected);
}

}  // namespace
}  // namespace vyr::test
