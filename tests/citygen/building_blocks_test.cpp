/*
 * Checks the block builders of CityBuilder, which fill the three by three cells inside a block and
 * take their random choices from the detail generator. The tests build on a blank city, then read
 * back cell fields, the block kind, the digest's saturation counts and the city's points of
 * interest. Where a result depends on chance, a reference generator started from the same state
 * replays the draws, so it has to be created before the builder runs. Saturation stays in the
 * digest between calls, and a placement adds 64 to its row, so tests that need clean counts start
 * with a fresh builder.
 */
#include <set>

#include <gtest/gtest.h>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

using test::BlankBuilder;
using test::steps_between;
using test::TypeSpec;

// Collects the type rows of the businesses anchored in a block, row by row from the top left.
// Cells of kind 3 that point to another cell are skipped, so a business spread over several cells
// is listed once. Repeats are kept, which lets a caller compare the list with a set to detect
// them.
std::vector<int> anchor_types(const CityBuilder& b, int bx, int by) {
  std::vector<int> out;
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      const Cell& c = b.cell_of(bx, by, cx, cy);
      if (c.kind == 3 && !c.has_anchor()) out.push_back(c.business_row);
    }
  return out;
}

// Detail draws of every block builder on a free block of land value 100
// with the fixture's location table, for two detail seeds. A located cell
// draws two cut-away picks, the flip when random, the style, one per floor,
// the extra when flipped and the roof; a tiled cell the two picks; the ring
// its sixteen tiled cells and two lamp-post draws, two more per post. The
// lot block, say: ring 34, its own draw, three lots of 5 in row 1, four
// fixed graphics of 2 and two lots of 5 below: 68. Any draw added to or
// dropped from a builder moves every later draw of the city.
TEST(BuildingBlocks, DetailDrawsOfEachBuilder) {
  // Eight groups of 24 types give rows 0 to 191, with group g starting at row 24 * g. The fixed
  // rows that the cases use, such as 30 and 170, therefore exist in the digest.
  std::vector<data::BusinessType> types;
  for (int g = 0; g < 8; ++g) {
    auto more = test::types_of(24, {.group = g, .lv_min = 50, .lv_max = 150, .ft_max = 100});
    types.insert(types.end(), more.begin(), more.end());
  }
  struct Case {
    const char* what;
    void (*build)(CityBuilder&);
    // Expected number of draws for each entry of the seeds array, in the same order. The counts
    // can differ because a random flip or a lamp post costs further draws.
    int draws[2];
  };
  const Case cases[] = {
      {"shop", [](CityBuilder& b) { b.build_block(5, 5, 15); }, {119, 121}},
      {"landmark", [](CityBuilder& b) { b.build_block(5, 5, 16); }, {61, 61}},
      {"civic", [](CityBuilder& b) { b.build_block(5, 5, 4); }, {98, 97}},
      {"business cluster", [](CityBuilder& b) { b.build_building_cluster(5, 5, 30, 3); }, {69, 67}},
      {"house cluster", [](CityBuilder& b) { b.build_building_cluster(5, 5, 170, 9); }, {75, 72}},
      {"mixed", [](CityBuilder& b) { b.build_block(5, 5, 11); }, {107, 107}},
      {"mixed as a yard", [](CityBuilder& b) {
         // Replaces the 100 set by the loop. A value of 200 is above the types' upper limit of
         // 150, so no mixed candidate fits and the builder falls back to a yard.
         b.block_at(5, 5).land_value = 200;
         b.build_block(5, 5, 11);
       }, {80, 82}},
      {"business", [](CityBuilder& b) { b.build_block(5, 5, 42); }, {100, 101}},
      {"plaza", [](CityBuilder& b) { b.build_block(5, 5, 56); }, {96, 95}},
      {"lot", [](CityBuilder& b) { b.build_block(5, 5, 8); }, {68, 68}},
      {"yard", [](CityBuilder& b) { b.build_block(5, 5, 10); }, {78, 78}},
  };
  const std::uint32_t seeds[2] = {7, 8};
  for (const Case& c : cases) {
    for (int k = 0; k < 2; ++k) {
      // A new builder for each case and seed keeps saturation and neighbouring blocks of an
      // earlier case from changing the choices, and with them the draw count.
      BlankBuilder b(types, true, 12, 12, seeds[k]);
      b->block_at(5, 5).land_value = 100;
      const std::uint32_t before = b.detail();
      c.build(*b);
      EXPECT_EQ(steps_between(before, b.detail()), c.draws[k]) << c.what << " seed " << seeds[k];
    }
  }
}

TEST(BuildingBlocks, KindIndexTable) {
  // Thirteen kinds map onto the indices 0 to 12, each used once, and other kinds give -1. The
  // index also selects the digest row 156 + index, so kind 46 with index 4 counts on row 160.
  const int pairs[][2] = {{6, 8},  {38, 10}, {42, 0}, {43, 5}, {44, 7},  {45, 2},  {46, 4}, {47, 12},
                          {48, 6}, {51, 1},  {52, 9}, {54, 3}, {57, 11}, {49, -1}, {0, -1}, {-5, -1}};
  for (const auto& p : pairs) EXPECT_EQ(CityBuilder::kind_index(p[0]), p[1]) << p[0];
}

TEST(BuildingBlocks, BusinessAnchorFigures) {
  BlankBuilder b(test::types_of(5, {.ft_max = 1000, .pr = 77}));
  Cell& c = b->cell_of(0, 0, 1, 1);
  // The reference starts from the builder's current state and runs on its own copy, so it
  // foretells the two draws without using them up.
  Msvc1998Rng ref(b.detail());
  const std::uint32_t r1 = ref.next(), r2 = ref.next();
  b->make_business_anchor(c, 3, 3, 4);
  EXPECT_EQ(c.kind, 3);
  EXPECT_EQ(c.part_kind, 3);
  EXPECT_EQ(c.site_class, 4);
  EXPECT_EQ(c.business_row, 3);
  EXPECT_EQ(c.independent, 1);
  EXPECT_EQ(c.standing, 8);
  // The first draw gives a value from 80 to 120.
  EXPECT_EQ(c.business_param, 80 + r1 % 41);
  // The second draw picks 10 to 90 percent of the type's ft_max. With 1000 here the reserve lies
  // between 100 and 900; a remainder of 25, say, gives 35 * 1000 / 100 = 350.
  EXPECT_EQ(c.reserve, static_cast<std::int32_t>((10 + r2 % 81) * 1000 / 100));
  EXPECT_EQ(c.site_base, 77u);
  EXPECT_EQ(b->digest.site_rows[3].saturation, 64);

  // A type outside the digest keeps its index but counts nothing; the two
  // draws are taken all the same.
  Cell& d = b->cell_of(0, 0, 2, 1);
  const std::uint32_t before = b.detail();
  b->make_business_anchor(d, 170, 9, 8);
  EXPECT_EQ(d.business_row, 170);
  EXPECT_EQ(d.reserve, 0);
  EXPECT_EQ(steps_between(before, b.detail()), 2);
  // Row 3 keeps the 64 of the first anchor. If the second call had counted there as well, the row
  // would read 128 and fail.
  for (const auto& t : b->digest.site_rows) EXPECT_EQ(t.saturation, t.saturation == 64 ? 64 : 0);
}

TEST(BuildingBlocks, ShopTypeChoice) {
  // Eight group-0 types; only 4..7 accept land value 100. Types 31, 67 and
  // 102 never come up even when they would fit.
  std::vector<data::BusinessType> types = test::types_of(4, {.lv_min = 0, .lv_max = 50});
  for (int i = 0; i < 4; ++i) types.push_back(test::business_type({.lv_min = 90, .lv_max = 110}));
  {
    BlankBuilder b(types);
    b->block_at(1, 1).land_value = 100;
    // The test adds each pick to this list itself. The choice passes over listed types, so four
    // calls have to use up the four types that fit.
    std::vector<int> used;
    for (int i = 0; i < 4; ++i) {
      const int t = b->choose_shop_type(1, 1, &used);
      EXPECT_GE(t, 4);
      EXPECT_LE(t, 7);
      used.push_back(t);
    }
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), 4u);
    // Then the second pass: never-placed types whatever their range.
    const int t = b->choose_shop_type(1, 1, &used);
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 3);
  }
  {
    BlankBuilder b(types);
    b->block_at(1, 1).land_value = 100;
    for (auto& t : b->digest.site_rows) {
      t.saturation = 64;
      t.demand = 64;  // 64 + 64 > 64: full
    }
    // Row 6 is now the one row with room, since 64 + 64 = 128 does not exceed its demand of 128.
    b->digest.site_rows[6].demand = 128;
    std::vector<int> used;
    EXPECT_EQ(b->choose_shop_type(1, 1, &used), 6);
    used.push_back(6);
    // With row 6 listed, the other rows are full for the first pass, and their saturation of 64
    // rules them out of the second, which takes only types never placed.
    EXPECT_EQ(b->choose_shop_type(1, 1, &used), -1);  // nothing left unplaced
  }
  {
    BlankBuilder b(test::types_of(120, {.size = 2}));
    // The other rows keep shape 2, which a shop cannot use. Only the three barred rows have a
    // fitting shape, so the result of -1 shows that they are refused by number. The null list
    // means that nothing is excluded as used.
    for (int t : {31, 67, 102}) b->digest.site_rows[static_cast<std::size_t>(t)].shape = 1;
    EXPECT_EQ(b->choose_shop_type(0, 0, nullptr), -1);
  }
  {
    BlankBuilder b(test::types_of(5, {.group = 2}));
    const std::uint32_t before = b.detail();
    EXPECT_EQ(b->choose_shop_type(0, 0, nullptr), -1);
    EXPECT_EQ(b.detail(), before);  // an empty group draws nothing
  }
}

TEST(BuildingBlocks, ShopBlockNeverRepeatsATypeWithinTheBlock) {
  // The high cc keeps the demand cap out of play, so the list of used types is the only thing that
  // has to prevent repeats.
  BlankBuilder b(test::types_of(12, {.cc = 100000}));
  for (int bx = 0; bx < 2; ++bx) {
    ASSERT_TRUE(b->build_block(bx, 0, 15));
    // Kind 15 is a request; the block may end up with 15, 17 or 18. It does not become 16, the
    // landmark kind.
    const int kind = b->block_at(bx, 0).kind;
    EXPECT_TRUE(kind == 15 || kind == 17 || kind == 18);
    const auto t = anchor_types(*b, bx, 0);
    EXPECT_EQ(t.size(), 8u);
    EXPECT_EQ(std::set<int>(t.begin(), t.end()).size(), 8u);
    EXPECT_EQ(b.cell(bx, 0, 2, 2).kind, 1);
  }
  // The neighbouring block may repeat types of the first.
  const auto a = anchor_types(*b, 0, 0), c = anchor_types(*b, 1, 0);
  std::set<int> both(a.begin(), a.end());
  both.insert(c.begin(), c.end());
  // Two blocks hold 16 shops but there are only 12 types, so a repeat between the blocks is
  // certain as long as the second one can be filled.
  EXPECT_LT(both.size(), 16u);

  // With no type to place the cells become alleys and courts.
  int alleys = 0, courts = 0;
  BlankBuilder e;
  for (int by = 0; by < 12; ++by) {
    // Twelve blocks with eight cells around the centre make 96 cells. Asking for more than 24 of
    // each sort checks that both outcomes come up often, without fixing the exact split.
    ASSERT_TRUE(e->build_block(0, by, 17));
    for (int cy = 1; cy <= 3; ++cy)
      for (int cx = 1; cx <= 3; ++cx) {
        const Cell& cell = e.cell(0, by, cx, cy);
        if (cx == 2 && cy == 2) continue;
        if (cell.kind == 12) {
          ++alleys;
          EXPECT_EQ(cell.site_class, 10);
          EXPECT_EQ(cell.location, 306);
        } else {
          ++courts;
          EXPECT_EQ(cell.shape, 59);
          EXPECT_EQ(cell.location, 41);
        }
      }
  }
  EXPECT_EQ(alleys + courts, 96);
  EXPECT_GT(alleys, 24);
  EXPECT_GT(courts, 24);
}

TEST(BuildingBlocks, LandmarkBlockFallsBackToTypeOneHundredTwo) {
  BlankBuilder b;
  ASSERT_TRUE(b->build_block(3, 3, 16));
  EXPECT_EQ(b->block_at(3, 3).kind, 16);
  // The digest is empty here, yet the anchor still carries row 102: the row number is stored even
  // when there is no row to count on.
  EXPECT_EQ(b.cell(3, 3, 2, 1).business_row, 102);
  EXPECT_EQ(b.cell(3, 3, 2, 2).kind, 1);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx)
      if (!(cx == 2 && cy <= 2)) {
        EXPECT_EQ(b.cell(3, 3, cx, cy).kind, 6);
      }
}

TEST(BuildingBlocks, CivicBlocksAndTheirCornerOffsets) {
  // The requested block kind, the fixed type it places, and the offset of its corner graphic from
  // 270. Kind 4 thus shows 95 + 142 = 237 along the middle row and column and 270 + 22 = 292 at
  // the corners.
  struct Case {
    int kind, type, corner;
  };
  const Case cases[] = {{4, 142, 22}, {7, 139, 24}, {9, 124, 24}, {49, 31, 2}, {50, 67, 0}};
  for (const Case& c : cases) {
    // With 150 types even the highest row used, 142, exists, so its saturation can be read.
    BlankBuilder b(test::types_of(150, {}), true);
    ASSERT_TRUE(b->build_block(1, 2, c.kind));
    EXPECT_EQ(b->block_at(1, 2).kind, c.kind);
    const Cell& anchor = b.cell(1, 2, 2, 3);
    EXPECT_EQ(anchor.business_row, c.type);
    EXPECT_EQ(anchor.location, 95 + c.type);
    EXPECT_EQ(b->digest.site_rows[static_cast<std::size_t>(c.type)].saturation, 64);
    for (int cy = 1; cy <= 3; ++cy)
      for (int cx = 1; cx <= 3; ++cx) {
        const Cell& cell = b.cell(1, 2, cx, cy);
        if ((cx == 2 && cy == 2) || (cx == 2 && cy == 3)) continue;
        EXPECT_EQ(cell.kind, 3);
        EXPECT_EQ(cell.site_class, 5);
        // Anchors are stored in city cells, five to a block on each axis. The anchor is cell (2,
        // 3) of block (1, 2), so x is 5 * 1 + 2 = 7 and y is 5 * 2 + 3 = 13.
        EXPECT_EQ(cell.anchor_x, 7);
        EXPECT_EQ(cell.anchor_y, 13);
        const bool corner = cx != 2 && cy != 2;
        EXPECT_EQ(cell.location, corner ? 270 + c.corner : 95 + c.type) << c.kind << ": " << cx << "," << cy;
      }
  }
}

TEST(BuildingBlocks, ClustersOfBothModes) {
  BlankBuilder b(test::types_of(10, {}), true);
  b->build_building_cluster(0, 0, 170, 9);
  EXPECT_EQ(b.cell(0, 0, 1, 2).kind, 9);
  EXPECT_EQ(b.cell(0, 0, 1, 2).part_kind, 9);
  EXPECT_EQ(b.cell(0, 0, 1, 2).site_class, 8);
  EXPECT_EQ(b.cell(0, 0, 1, 2).business_row, 170);
  for (const auto& t : b->digest.site_rows) EXPECT_EQ(t.saturation, 0);  // short digest: nothing counted
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      const Cell& c = b.cell(0, 0, cx, cy);
      if (cx == 2 && cy == 2) {
        EXPECT_EQ(c.kind, 1);
        continue;
      }
      EXPECT_GE(c.location, 263);  // group 9: offsets 0..3
      EXPECT_LE(c.location, 266);
      if (!(cx == 1 && cy == 2)) {
        EXPECT_EQ(c.kind, 9);
        EXPECT_EQ(c.part_kind, 3);
        EXPECT_EQ(c.anchor_x, 1);
        EXPECT_EQ(c.anchor_y, 2);
      }
    }

  // Mode 3: the anchor at a corner by the first draw; cells sharing its row
  // or column show the business, the others a filler of group 11.
  const int corners[4][2] = {{1, 1}, {3, 1}, {1, 3}, {3, 3}};
  int seen = 0;
  for (std::uint32_t seed = 1; seed < 60 && seen != 15; ++seed) {
    BlankBuilder m(test::types_of(10, {}), true, 12, 12, seed);
    // The corner comes from the low two bits of the cluster's first draw, so the replay must be
    // made before the build. A value of 1 means the corner (3, 1): row 1 and column 3 then show
    // the business, and the three cells left besides the centre show fillers.
    const int pick = static_cast<int>(Msvc1998Rng(m.detail()).next() & 3u);
    m->build_building_cluster(2, 2, 4, 3);
    const int ax = corners[pick][0], ay = corners[pick][1];
    const Cell& anchor = m.cell(2, 2, ax, ay);
    EXPECT_EQ(anchor.kind, 3);
    EXPECT_EQ(anchor.site_class, 4);
    EXPECT_EQ(anchor.business_row, 4);
    for (int cy = 1; cy <= 3; ++cy)
      for (int cx = 1; cx <= 3; ++cx) {
        if (cx == 2 && cy == 2) continue;
        const int loc = m.cell(2, 2, cx, cy).location;
        if (cx == ax || cy == ay)
          EXPECT_EQ(loc, 95 + 4);
        else
          EXPECT_TRUE(loc >= 270 + 22 && loc <= 270 + 25) << loc;
      }
    // One bit per corner; the loop ends early at 15, when all four have been seen.
    seen |= 1 << pick;
  }
  EXPECT_EQ(seen, 15);
}

TEST(BuildingBlocks, MixedBlockCandidatesAndNeighbours) {
  // Two eligible group-1 types.
  std::vector<data::BusinessType> types = test::types_of(2, {.group = 0});
  types.push_back(test::business_type({.group = 1, .lv_min = 50, .lv_max = 90}));
  types.push_back(test::business_type({.group = 1, .lv_min = 50, .lv_max = 90}));
  types.push_back(test::business_type({.group = 1, .lv_min = 200, .lv_max = 210}));
  {
    BlankBuilder b(types);
    b->block_at(5, 5).land_value = 60;
    ASSERT_TRUE(b->build_block(5, 5, 11));
    const int kind = b->block_at(5, 5).kind;
    EXPECT_GE(kind, 11);
    EXPECT_LE(kind, 14);
    const auto t = anchor_types(*b, 5, 5);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(t[0] == 2 || t[0] == 3);
  }
  {
    // Neighbours hold both types (one as an anchor, one through a part):
    // the block becomes a yard and keeps a mixed kind.
    BlankBuilder b(types);
    b->block_at(5, 5).land_value = 60;
    b->make_business_anchor(b->cell_of(4, 4, 1, 1), 2, 3, 4);
    b->make_business_anchor(b->cell_of(6, 6, 3, 3), 3, 3, 4);
    b->make_part_cell(6, 5, 1, 1, 3, 3, 3);
    // The part names its anchor in city cells: 5 * 6 + 3 = 33 is cell 3 of block 6 on both axes.
    // The search has to follow this link to learn the type of the part.
    b->cell_of(6, 5, 1, 1).anchor_x = 6 * 5 + 3;
    b->cell_of(6, 5, 1, 1).anchor_y = 6 * 5 + 3;
    b->cell_of(6, 6, 3, 3).business_row = 9;  // the part's anchor names type 3 below
    b->make_business_anchor(b->cell_of(6, 6, 3, 3), 3, 3, 4);
    ASSERT_TRUE(b->build_block(5, 5, 12));
    const int kind = b->block_at(5, 5).kind;
    EXPECT_GE(kind, 11);
    EXPECT_LE(kind, 14);
    EXPECT_TRUE(anchor_types(*b, 5, 5).empty());
    EXPECT_EQ(b.cell(5, 5, 1, 1).kind, 6);  // yard cells
  }
  {
    // No candidate at all: kind 10 and a yard.
    BlankBuilder b(types);
    // 120 lies between the ranges 50 to 90 and 200 to 210, so no group-1 type fits. Unlike the
    // case where neighbours rule the types out, the block does not keep a mixed kind.
    b->block_at(5, 5).land_value = 120;
    ASSERT_TRUE(b->build_block(5, 5, 13));
    EXPECT_EQ(b->block_at(5, 5).kind, 10);
    EXPECT_EQ(b.cell(5, 5, 1, 1).kind, 6);
  }
  {
    // Full types come back through the second cap when CC is 0.
    std::vector<data::BusinessType> capped = types;
    // A cc of 0 makes both types full from the start, as 0 + 64 > 0. The second cap then admits
    // type 2, since 64 does not exceed its cc_max of 64, and refuses type 3 with 63.
    capped[2].cc = 0;
    capped[2].cc_max = 64;
    capped[3].cc = 0;
    capped[3].cc_max = 63;
    BlankBuilder b(capped);
    b->block_at(5, 5).land_value = 60;
    ASSERT_TRUE(b->build_block(5, 5, 14));
    EXPECT_EQ(anchor_types(*b, 5, 5), std::vector<int>{2});
  }
}

TEST(BuildingBlocks, BusinessBlockLocations) {
  struct Case {
    int kind;
    // Expected graphics, indexed by row first and then column. For kind 46 the middle column is
    // 249 + 4 = 253, from its kind index 4, and the sides are 270 + 3 = 273.
    int locs[3][3];
  };
  // group 8 starts at 249, group 11 at 270.
  const Case cases[] = {
      {46, {{273, 253, 273}, {273, 253, 273}, {273, 253, 273}}},
      {43, {{284, 254, 284}, {254, 254, 254}, {284, 254, 284}}},
      {6, {{245, 245, 245}, {295, 295, 293}, {257, 295, 293}}},
      {42, {{280, 249, 280}, {249, 249, 249}, {280, 249, 280}}},
      {57, {{278, 260, 278}, {260, 260, 260}, {278, 260, 278}}},
  };
  for (const Case& c : cases) {
    BlankBuilder b(test::types_of(170, {}), true);
    ASSERT_TRUE(b->build_block(0, 1, c.kind));
    const int i = CityBuilder::kind_index(c.kind);
    EXPECT_EQ(b->digest.site_rows[static_cast<std::size_t>(156 + i)].saturation, 64);
    for (int cy = 1; cy <= 3; ++cy)
      for (int cx = 1; cx <= 3; ++cx) {
        const Cell& cell = b.cell(0, 1, cx, cy);
        EXPECT_EQ(cell.location, c.locs[cy - 1][cx - 1]) << c.kind << ": " << cx << "," << cy;
        // The top row of kind 6 consists of cells of kind 6, not of the business, so the kind
        // index is not checked there.
        if (c.kind == 6 && cy == 1) {
          EXPECT_EQ(cell.kind, 6);
        } else {
          EXPECT_EQ(cell.kind, 8);
          EXPECT_EQ(cell.sub_kind, i);
        }
      }
    EXPECT_EQ(b->city.pois.back(), (PointOfInterest{c.kind, 0, 1}));
  }
}

TEST(BuildingBlocks, PlazaLotBlockAndYard) {
  BlankBuilder p(test::types_of(170, {}), true);
  ASSERT_TRUE(p->build_block(2, 0, 56));
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      const Cell& c = p.cell(2, 0, cx, cy);
      EXPECT_EQ(c.kind, 7);
      EXPECT_EQ(c.sub_kind, 2);
      EXPECT_EQ(c.location, cx == 2 && cy == 2 ? 246 : 248);
    }
  EXPECT_EQ(p->digest.site_rows[155].saturation, 64);
  EXPECT_EQ(p->city.pois.back(), (PointOfInterest{56, 2, 0}));

  // The side of the fixed yard follows the block's first own draw (after
  // the ring's).
  for (std::uint32_t seed = 1; seed < 12; ++seed) {
    // Without the location table the ring's tiled cells take no draws, so the replay below needs
    // to cover only the two lamp-post draws. With the table, 32 more would have to be replayed.
    BlankBuilder b(test::types_of(170, {.group = 4}), false, 12, 12, seed);
    Msvc1998Rng ref(b.detail());
    const bool a = (ref.next() & 3u) == 0;
    // A post is set when the low two bits are 0, and it costs two further draws. Both have to be
    // skipped or the side draw would be read from the wrong place.
    if (a) ref.next(), ref.next();
    const bool z = (ref.next() & 3u) == 0;
    if (z) ref.next(), ref.next();
    const bool left = (ref.next() & 1u) == 1;
    ASSERT_TRUE(b->build_block(1, 1, 8));
    const int want[2][6] = {{54, 78, 79, 54, 76, 77}, {79, 78, 54, 76, 77, 54}};
    for (int k = 0; k < 6; ++k) {
      // k runs along row 2 and then row 3, so k = 4 is cell (2, 3).
      const Cell& c = b.cell(1, 1, 1 + k % 3, 2 + k / 3);
      EXPECT_EQ(c.location, want[left][k]) << seed;
      EXPECT_EQ(c.kind, 8);
      EXPECT_EQ(c.sub_kind, 13);
    }
    EXPECT_EQ(b->digest.site_rows[169].saturation, 64);

    ASSERT_TRUE(b->build_block(2, 1, 10));
    EXPECT_EQ(b->block_at(2, 1).kind, 10);
    EXPECT_EQ(b.cell(2, 1, 1, 1).kind, 6);
    EXPECT_EQ(b.cell(2, 1, 1, 1).sub_kind, 255);
    // The yard lowers saturation by eight placements of 64, below zero, which leaves more room
    // under the type's demand cap.
    EXPECT_EQ(b->digest.site_rows[0].saturation, -512);  // the first group-4 type
  }
}

TEST(BuildingBlocks, FillerVariants) {
  // Flag 0, or a land value above 66: the strip block of kind 0.
  for (std::uint32_t seed = 1; seed < 10; ++seed) {
    BlankBuilder b({}, false, 12, 12, seed);
    b->block_at(0, 0).land_value = 60;
    Msvc1998Rng ref(b.detail());
    for (int i = 0; i < 2; ++i)
      if ((ref.next() & 3u) == 0) ref.next(), ref.next();
    // One draw decides two things: bit 0 the side of the strip, bit 1 the graphic opposite. Low
    // bits 01, for instance, put the strip in column 1 and one of 60 to 63 in column 3.
    const std::uint32_t r = ref.next();
    b->build_block_variant(0, 0, 0);
    EXPECT_EQ(b->block_at(0, 0).kind, 0);
    const int strip = (r & 1u) ? 1 : 3;
    for (int cy = 1; cy <= 3; ++cy) {
      const Cell& s = b.cell(0, 0, strip, cy);
      EXPECT_EQ(s.kind, 10);
      EXPECT_EQ(s.site_class, 9);
      EXPECT_EQ(s.independent, 1);
      EXPECT_TRUE(s.location == 268 || s.location == 269);
    }
    const int other = 4 - strip;
    if (r & 2u) {
      EXPECT_EQ(b.cell(0, 0, other, 1).location, 56);
    } else {
      EXPECT_GE(b.cell(0, 0, other, 1).location, 60);
      EXPECT_LE(b.cell(0, 0, other, 1).location, 63);
    }
    EXPECT_EQ(b.cell(0, 0, 2, 2).location, 41);
    EXPECT_EQ(b.cell(0, 0, 2, 2).shape, 59);
    EXPECT_EQ(b.cell(0, 0, 2, 3).location, 58);
  }
  // Flag 2 at 66 or less: a house cluster of kind 1..3.
  BlankBuilder h(test::types_of(171, {}));
  h->block_at(0, 0).land_value = 66;
  h->build_block_variant(0, 0, 2);
  EXPECT_GE(h->block_at(0, 0).kind, 1);
  EXPECT_LE(h->block_at(0, 0).kind, 3);
  EXPECT_EQ(h.cell(0, 0, 1, 2).business_row, 170);
  EXPECT_EQ(h->digest.site_rows[170].saturation, 64);
  // One above the limit of 66, so the strip block is built although the flag asks for houses.
  h->block_at(1, 0).land_value = 67;
  h->build_block_variant(1, 0, 2);
  EXPECT_EQ(h->block_at(1, 0).kind, 0);
}

}  // namespace
}  // namespace vyr::core
