// The player's order-target masks on a 4 x 4-block city: each layer's rule,
// the persons' lists, the summary and its weekly rebuild, the sites, and the
// pickers that read the masks.
#include "game/ui/target_masks.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/world/hold_state.h"
#include "tests/game/ui/target_masks_fixture.h"

namespace vyr::game::ui {
namespace {

using test::MaskCity;

bool listed(const OrderTargetMasks& m, int list, std::uint64_t i) {
  const auto& l = m.lists[static_cast<std::size_t>(list)];
  return std::find(l.begin(), l.end(), i) != l.end();
}

// The first street shape other than 54 that the street table flags.
std::uint8_t flagged_shape(const core::World& w) {
  for (std::size_t s = 0; s < w.movement.pavement_quadrants.size(); ++s) {
    if (s != 54 && w.movement.pavement_quadrants[s] != 0) return static_cast<std::uint8_t>(s);
  }
  ADD_FAILURE() << "no flagged street shape";
  return 0;
}

// Gang 0 is present in block (0, 0) only; the cells of the other blocks test
// its reach and the rules of places it does not own.
struct LayerCity : MaskCity {
  LayerCity() {
    owned_lot(1, 1, 0);                 // an owned one-cell site
    owned_lot(2, 2, 0);                 // an owned centre beside it
    owned_lot(3, 1, 0);
    EXPECT_TRUE(world.set_up_business(3, 1, 10, 0, 0, -1, -1, ~0ull));  // a legal front
    owned_lot(3, 3, 0);
    EXPECT_TRUE(world.set_up_business(3, 3, 3, 0, 0, -1, -1, ~0ull));
    core::Cell& store = building(1, 3, 6, 12);
    store.goods[1] = 4;
    own(1, 3, 0);
    building(2, 3, 6, 12);
    own(2, 3, 0);                        // a store without goods
    building(2, 1, 3, 0);
    protect(2, 1, 0);                    // protected, not owned
    building(3, 2, 3, 0);
    protect(3, 2, 0);
    cell(3, 2).flags |= 8;

    building(6, 1, 3, 0);                // closed, unprotected, unknown
    building(8, 1, 3, 0);
    protect(8, 1, 1);
    know(8, 1, 0);
    building(11, 1, 3, 0).vacant = 1;    // open, two blocks away
    building(16, 1, 3, 0);               // three blocks away
    building(1, 11, 3, 0);               // two blocks down
    building(6, 6, 3, 0);                // diagonal neighbour block
    building(11, 6, 3, 0);               // three blocks by Manhattan distance

    lot(1, 6);                           // open, not a centre
    lot(2, 7);                           // an unknown open centre
    lot(3, 6, false);                    // not open
    building(1, 8, 8, 0);
    lot(0, 5);                           // an edge cell
    owned_lot(17, 17, 0);                // a centre without an owned neighbour

    core::Cell& road = cell(0, 4);
    road.road_flags = 1;
    road.shape = flagged_shape(world);
    map().note_walk_change(road);
    core::Cell& bridge = cell(4, 0);
    bridge.road_flags = 1;
    bridge.shape = 54;
    map().note_walk_change(bridge);
    world.movement.pavement_quadrants[54] = 1;
  }
};

TEST(OrderTargetMasks, EachLayerKeepsItsRule) {
  LayerCity city;
  const OrderTargetMasks m = city.build();
  struct Case {
    int layer, x, y;
    bool set;
    const char* why;
  };
  const Case cases[] = {
      {5, 1, 1, true, "owned"},
      {15, 1, 1, true, "an owned place is guarded"},
      {15, 6, 1, false, "not owned"},
      {13, 3, 3, true, "owned premises run"},
      {13, 3, 1, false, "a legal front is not run"},
      {13, 1, 1, false, "a lot is not run"},
      {6, 1, 3, true, "a store with goods"},
      {6, 2, 3, false, "a store without goods"},
      {16, 6, 1, true, "a closed business nobody protects"},
      {16, 8, 1, true, "protected by another gang"},
      {16, 2, 1, false, "protected by the gang"},
      {16, 11, 1, false, "open"},
      {16, 1, 1, false, "owned"},
      {7, 6, 1, true, "reach: next block"},
      {7, 11, 1, true, "reach: two blocks"},
      {7, 1, 11, true, "reach: two blocks down"},
      {7, 6, 6, true, "reach: diagonal"},
      {7, 16, 1, false, "reach: three blocks"},
      {7, 11, 6, false, "reach: three blocks, Manhattan"},
      {7, 1, 6, true, "an open lot"},
      {7, 2, 7, false, "an unknown centre"},
      {7, 3, 6, false, "a lot not open"},
      {7, 1, 8, false, "kind 8 is never bought"},
      {7, 1, 1, false, "owned already"},
      {8, 2, 1, true, "protected, not owned"},
      {14, 2, 1, true, "protected, not owned"},
      {8, 3, 2, false, "state flag 8"},
      {14, 3, 2, false, "state flag 8"},
      {8, 1, 1, false, "owned"},
      {9, 2, 1, true, "an inner place of a held block"},
      {9, 1, 2, false, "a street is no place"},
      {9, 6, 1, false, "block not held"},
      {10, 6, 1, true, "inner"},
      {10, 0, 5, false, "edge cell"},
      {12, 6, 1, true, "unknown inner place"},
      {12, 8, 1, false, "known"},
      {12, 1, 2, false, "a street is no place"},
      {11, 0, 4, true, "a flagged pavement"},
      {11, 4, 0, false, "street number 54"},
      {11, 1, 4, false, "no pavement flag"},
      {1, 1, 1, true, "an owned open site"},
      {0, 1, 1, false, "not a centre"},
      {0, 2, 2, true, "a centre beside an owned cell"},
      {1, 2, 2, false, "a centre goes to layer 0"},
      {0, 17, 17, false, "a centre with no owned neighbour"},
      {18, 19, 19, true, "everywhere"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.layers[static_cast<std::size_t>(c.layer)].test(c.x, c.y), c.set)
        << "layer " << c.layer << " at (" << c.x << ", " << c.y << "): " << c.why;
  }
}

TEST(OrderTargetMasks, NoGangOrNoMapSetsNothing) {
  LayerCity city;
  const OrderTargetMasks m = city.build(4);
  for (int l = 0; l < OrderTargetMasks::kLayerCount; ++l) {
    EXPECT_EQ(m.layers[static_cast<std::size_t>(l)].width, 20) << l;
    EXPECT_EQ(m.layers[static_cast<std::size_t>(l)].is_empty(), l != OrderTargetMasks::kEverywhere) << l;
  }

  core::World bare;
  OrderTargetMasks masks;
  const TargetSummary s = masks.get(bare);
  EXPECT_TRUE(s.no_site);
  EXPECT_EQ(s.largest_site, 0);
  EXPECT_FALSE(s.centre_site);
  for (const bool empty : s.layer_empty) EXPECT_TRUE(empty);
  // Every order group reports no target.
  for (const auto& [group, items] : {std::pair{0, 6}, std::pair{1, 3}, std::pair{2, 2}}) {
    for (int item = 0; item < items; ++item) EXPECT_TRUE(member_flag(s, group, item)) << group << "/" << item;
  }
  EXPECT_FALSE(member_flag(s, 0, 6));
  EXPECT_FALSE(member_flag(s, 3, 0));
  EXPECT_FALSE(masks.layers[OrderTargetMasks::kEverywhere].test(0, 0));
}

TEST(OrderTargetMasks, SummaryAndMenuFlagsFollowTheLayers) {
  LayerCity city;
  OrderTargetMasks m = city.build();
  const TargetSummary s = m.summary();
  EXPECT_FALSE(s.no_site);
  EXPECT_TRUE(s.centre_site);
  EXPECT_EQ(s.largest_site, 1);
  EXPECT_FALSE(member_flag(s, 0, 0)) << "buy premises has targets";
  EXPECT_FALSE(member_flag(s, 0, 5)) << "a store with goods to export";
  EXPECT_FALSE(member_flag(s, 1, 0));
  EXPECT_TRUE(member_flag(s, 2, 0)) << "nobody seen";

  // Each menu item reads its own layer: emptying one flips one item.
  const std::pair<int, std::pair<int, int>> items[] = {
      {7, {0, 0}}, {13, {0, 2}}, {14, {0, 3}}, {8, {0, 4}}, {6, {0, 5}},
      {15, {1, 0}}, {9, {1, 1}}, {12, {1, 2}}, {16, {2, 1}}};
  for (const auto& [layer, item] : items) {
    OrderTargetMasks copy = m;
    copy.layers[static_cast<std::size_t>(layer)].fill(0);
    const TargetSummary t = copy.summary();
    EXPECT_TRUE(member_flag(t, item.first, item.second)) << "layer " << layer;
    EXPECT_FALSE(member_flag(s, item.first, item.second)) << "layer " << layer;
  }
}

TEST(OrderTargetMasks, GetBuildsOnceAWeek) {
  LayerCity city;
  OrderTargetMasks m;
  m.get(city.world);
  EXPECT_TRUE(m.built);
  EXPECT_FALSE(m.layers[15].test(6, 1));
  city.own(6, 1, 0);
  m.get(city.world);
  EXPECT_FALSE(m.layers[15].test(6, 1)) << "the same week keeps the masks";
  ++city.world.week;
  m.get(city.world);
  EXPECT_TRUE(m.layers[15].test(6, 1));
  EXPECT_EQ(m.built_week, city.world.week);
}

// Persons and the buildings they make targets of.
struct PersonCity : MaskCity {
  std::uint64_t official, reporter_part, reporter_anchor, witness, stranger, rival_known, rival_unknown, dead,
      riding, agent, juror;
  PersonCity() {
    building(6, 6, 3, 0, {{7, 6}, {8, 6}});  // three cells, nobody's
    building(8, 8, 3, 0);                     // empty, nobody's
    core::Cell& shop = building(11, 11, 3, 0);
    shop.independent = 1;                     // an independent business
    shop.reported_mask = 1;                   // that reported gang 0
    building(16, 16, 3, 0);
    own(16, 16, 1);
    know(16, 16, 0);                          // a rival's place gang 0 knows

    official = person(21, -1, 7, 6);
    reporter_part = person(25, -1, 7, 6);
    reporter_anchor = person(25, -1, 6, 6);
    witness = person(16, -1, 3, 3);
    entity(witness).witness_mark = 1;
    entity(witness).cell_b_x = 1;
    entity(witness).cell_b_y = 1;
    juror = person(16, -1, 3, 4);
    entity(juror).juror_mark = 1;
    stranger = person(16, -1, 3, 3);
    entity(stranger).cell_b_x = 2;
    entity(stranger).cell_b_y = 1;
    rival_known = person(29, 1, 16, 16);
    entity(rival_known).known_by = 1;
    rival_unknown = person(29, 1, 16, 16);
    dead = person(25, -1, 8, 8);
    world.entities.set_alive(entity(dead), 0);
    riding = person(25, -1, 8, 8);
    world.entities.set_in_vehicle(entity(riding), 1);
    agent = person(24, -1, 11, 11);
  }
};

TEST(OrderTargetMasks, PersonsAndTheirPlaces) {
  PersonCity city;
  const OrderTargetMasks m = city.build();
  // Seen: tied civilians mark their recorded cell, a place that reported the
  // gang marks itself.
  EXPECT_TRUE(listed(m, 0, city.witness));
  EXPECT_TRUE(listed(m, 0, city.juror));
  EXPECT_FALSE(listed(m, 0, city.stranger));
  EXPECT_TRUE(m.layers[17].test(1, 1));
  EXPECT_FALSE(m.layers[17].test(3, 3)) << "not where he stands";
  EXPECT_FALSE(m.layers[17].test(2, 1));
  EXPECT_TRUE(m.layers[17].test(11, 11));

  // An official makes the whole building a target of bombing, not the
  // empty one.
  for (const int x : {6, 7, 8}) EXPECT_TRUE(m.layers[19].test(x, 6)) << x;
  EXPECT_FALSE(m.layers[19].test(8, 8));
  // Reporters are listed for assault, kill and intimidation; the dead and
  // the riding are not.
  for (const int list : {1, 3, 4}) {
    EXPECT_TRUE(listed(m, list, city.reporter_part)) << list;
    EXPECT_TRUE(listed(m, list, city.reporter_anchor)) << list;
    EXPECT_FALSE(listed(m, list, city.dead)) << list;
    EXPECT_FALSE(listed(m, list, city.riding)) << list;
  }
  EXPECT_TRUE(listed(m, 3, city.official));
  EXPECT_FALSE(listed(m, 1, city.official)) << "an official is no one to intimidate";
  for (const int layer : {20, 21, 22}) {
    EXPECT_TRUE(m.layers[static_cast<std::size_t>(layer)].test(8, 6)) << layer;
    EXPECT_FALSE(m.layers[static_cast<std::size_t>(layer)].test(8, 8)) << layer;
  }
  // The independent business that reported the gang: watched and tied.
  for (const int layer : {19, 20, 21, 22}) EXPECT_TRUE(m.layers[static_cast<std::size_t>(layer)].test(11, 11)) << layer;
  EXPECT_TRUE(listed(m, 1, city.agent));
  EXPECT_FALSE(listed(m, 3, city.agent));
  // A rival's known place is exposed; only its known man can be kidnapped.
  for (const int layer : {19, 20, 22, 23}) EXPECT_TRUE(m.layers[static_cast<std::size_t>(layer)].test(16, 16)) << layer;
  EXPECT_TRUE(listed(m, 2, city.rival_known));
  EXPECT_FALSE(listed(m, 2, city.rival_unknown));
  EXPECT_TRUE(listed(m, 3, city.rival_known));
  EXPECT_FALSE(listed(m, 3, city.rival_unknown));
}

TEST(OrderTargetMasks, TargetUnderTheCursor) {
  PersonCity city;
  const OrderTargetMasks m = city.build();
  const auto at = [&](int kind, int x, int y) {
    return target_for_order_at(m, city.map(), city.world.entities, city.world.economic_model.get(), kind, x, y);
  };
  // The man on the clicked cell wins over one listed first elsewhere in the
  // building; a cell with nobody takes the first of the building.
  EXPECT_EQ(at(24, 6, 6), static_cast<std::int64_t>(city.reporter_anchor));
  EXPECT_EQ(at(24, 7, 6), static_cast<std::int64_t>(city.reporter_part));
  EXPECT_EQ(at(24, 8, 6), static_cast<std::int64_t>(city.official));
  EXPECT_EQ(at(19, 8, 6), static_cast<std::int64_t>(city.reporter_part));
  EXPECT_EQ(at(24, 8, 8), -1) << "not in the layer";
  EXPECT_EQ(at(20, 16, 16), static_cast<std::int64_t>(city.rival_known));
  // Bombing, smashing and torching take a building, never a man.
  for (const int kind : {25, 27, 28}) {
    EXPECT_TRUE(m.layers[static_cast<std::size_t>(OrderTargetMasks::layer_for(kind))].test(7, 6)) << kind;
    EXPECT_EQ(at(kind, 7, 6), -1) << kind;
  }
  EXPECT_EQ(at(3, 7, 6), -1) << "a kind without a list";
}

TEST(OrderTargetMasks, NearestOwnPlaceGoesClockwiseFromNorth) {
  struct Case {
    std::vector<std::pair<int, int>> owned;  // offsets from (12, 12)
    bool found;
    int dx, dy;
  };
  const Case cases[] = {
      {{{-1, 0}, {1, 1}}, true, 1, 1},
      {{{-1, -1}, {0, -1}}, true, 0, -1},
      {{{-1, 1}, {-1, 0}}, true, -1, 1},
      {{{-1, -1}}, true, -1, -1},
      {{{1, -1}, {1, 0}}, true, 1, -1},
      {{{2, 0}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    MaskCity city;
    for (const auto& [dx, dy] : c.owned) city.owned_lot(static_cast<std::uint32_t>(12 + dx), static_cast<std::uint32_t>(12 + dy), 0);
    city.owned_lot(12, 12, 1);  // the cell itself is another gang's
    int x = -1, y = -1;
    ASSERT_EQ(nearest_valid_target(city.map(), city.world.entities, 0, 12, 12, x, y), c.found);
    if (c.found) {
      EXPECT_EQ(x, 12 + c.dx);
      EXPECT_EQ(y, 12 + c.dy);
    }
  }
  MaskCity corner;
  corner.owned_lot(1, 0, 0);
  int x = -1, y = -1;
  EXPECT_TRUE(nearest_valid_target(corner.map(), corner.world.entities, 0, 0, 0, x, y)) << "off-map neighbours skipped";
  EXPECT_EQ(x, 1);
}

// Sites: a run of three, the ring, the square.
TEST(OrderTargetMasks, LargerSitesFromTheFreeCells) {
  MaskCity city;
  for (std::uint32_t x = 11; x <= 13; ++x) city.owned_lot(x, 11, 0);  // a run through the middle column
  for (std::uint32_t y = 6; y <= 8; ++y) {
    for (std::uint32_t x = 6; x <= 8; ++x) city.owned_lot(x, y, 0);   // a whole inner square
  }
  for (std::uint32_t y = 16; y <= 18; ++y) {
    for (std::uint32_t x = 16; x <= 18; ++x) {
      city.owned_lot(x, y, 0);
    }
  }
  EXPECT_TRUE(city.world.set_up_business(17, 17, 3, 0, 0, -1, -1, ~0ull));  // the ring: the centre taken
  city.owned_lot(2, 2, 0);                                              // a centre alone

  const OrderTargetMasks m = city.build();
  for (int x = 11; x <= 13; ++x) EXPECT_TRUE(m.layers[2].test(x, 11)) << x;
  EXPECT_FALSE(m.layers[3].test(11, 11));
  EXPECT_FALSE(m.layers[2].test(0, 11));
  for (const auto& [x, y] : {std::pair{6, 6}, std::pair{7, 6}, std::pair{8, 7}, std::pair{6, 8}}) {
    EXPECT_TRUE(m.layers[2].test(x, y));
    EXPECT_TRUE(m.layers[3].test(x, y));
    EXPECT_TRUE(m.layers[4].test(x, y));
    EXPECT_TRUE(m.layers[3].test(x + 10, y + 10)) << "the ring";
    EXPECT_FALSE(m.layers[4].test(x + 10, y + 10)) << "no square without the centre";
  }
  EXPECT_TRUE(m.layers[0].test(7, 7));
  EXPECT_TRUE(m.layers[4].test(7, 7));
  EXPECT_FALSE(m.layers[3].test(7, 7)) << "the ring leaves the centre out";
  EXPECT_FALSE(m.layers[0].test(2, 2)) << "cleared: no owned neighbour";
  EXPECT_FALSE(m.layers[1].test(2, 2));
  EXPECT_EQ(m.summary().largest_site, 9);
}

TEST(OrderTargetMasks, PaintingBookedSelections) {
  MaskCity city;
  for (std::uint32_t y = 6; y <= 8; ++y) {
    for (std::uint32_t x = 6; x <= 8; ++x) city.owned_lot(x, y, 0);
  }
  OrderTargetMasks m = city.build();
  const int w = 20;
  std::vector<std::uint8_t> square(400, 0);
  for (int y = 6; y <= 8; ++y) {
    for (int x = 6; x <= 8; ++x) square[static_cast<std::size_t>(y * w + x)] = 1;
  }
  // Out: the square's centre leaves layer 0, its cells layer 1, and the
  // larger sites follow.
  paint_mask_layer_plan(m, 9, square, w);
  EXPECT_FALSE(m.layers[0].test(7, 7));
  EXPECT_FALSE(m.layers[1].test(6, 6));
  EXPECT_TRUE(m.layers[4].is_empty());
  EXPECT_TRUE(m.cached.no_site);
  paint_mask_layer(m, 9, square, w);
  EXPECT_TRUE(m.layers[0].test(7, 7));
  EXPECT_TRUE(m.layers[4].test(7, 7));

  // An empty kind-9 selection paints nothing.
  const OrderTargetMasks before = m;
  paint_mask_layer_plan(m, 9, std::vector<std::uint8_t>(400, 0), w);
  paint_mask_layer(m, 9, {}, w);
  for (int l = 0; l < OrderTargetMasks::kLayerCount; ++l) {
    EXPECT_EQ(m.layers[static_cast<std::size_t>(l)].bytes, before.layers[static_cast<std::size_t>(l)].bytes) << l;
  }

  // Other kinds write their own layer; unbuilt masks and width 0 nothing.
  std::vector<std::uint8_t> one(400, 0);
  one[static_cast<std::size_t>(3 * w + 14)] = 1;
  paint_mask_layer(m, 18, one, w);
  EXPECT_TRUE(m.layers[16].test(14, 3));
  paint_mask_layer(m, 6, one, 0);
  EXPECT_FALSE(m.layers[7].test(14, 3));
  OrderTargetMasks never;
  paint_mask_layer(never, 6, one, w);
  EXPECT_TRUE(never.layers[7].bytes.empty());
}

}  // namespace
}  // namespace vyr::game::ui
