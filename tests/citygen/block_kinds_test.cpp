/*
 * Builds single city blocks and compares their cells with hand-written tables of graphics, shapes,
 * road flags and props. A block is five by five cells, addressed by block (bx, by) and then cell
 * (cx, cy). Some cases go through build_block, which decides from the kind already present whether
 * a request is refused, ignored, combined or built; others call one builder directly. Where random
 * numbers matter, the test takes detail() before and after a call and counts the steps between,
 * because an extra or missing draw would shift everything generated later.
 */
#include <gtest/gtest.h>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

using test::BlankBuilder;
using test::steps_between;

// A copy of the layer lists in row order, 25 entries, taken before and after a call. It does not
// see changes confined to props, flags or cell kinds.
std::vector<std::vector<std::uint16_t>> block_layers(const CityBuilder& b, int bx, int by) {
  std::vector<std::vector<std::uint16_t>> out;
  for (int cy = 0; cy < 5; ++cy)
    for (int cx = 0; cx < 5; ++cx) out.push_back(b.cell_of(bx, by, cx, cy).layers);
  return out;
}

// Braced lists of 16-bit values reject a plain int variable as a narrowing conversion, so table
// values pass through here.
std::uint16_t g(int v) { return static_cast<std::uint16_t>(v); }

// Each row puts one kind on the block, requests another and checks the answer, the resulting kind
// and whether the layers changed. Accepted does not mean built: many requests return true and
// leave the block as it was.
TEST(BlockDispatcher, FreeTestAndKindsThatBuildNothing) {
  struct Case {
    int present, request;
    bool ok;
    // A range, because some requests pick among several kinds at random: 13 may give 10 to 14 and
    // 17 may give 15 to 18. Elsewhere both ends are equal.
    int kind_lo, kind_hi;
    bool cells_change;
  };
  const Case cases[] = {
      {34, 42, false, 34, 34, false},  // business kinds need a free block
      {15, 16, false, 15, 15, false},
      {0, 71, false, 0, 0, false},     // past the table: refused unless free
      {58, 71, true, 58, 58, false},
      {58, -3, true, 58, 58, false},
      {20, 34, true, 20, 20, false},   // an east-west avenue does not cross the river
      {15, 34, true, 15, 15, false},
      {15, 5, true, 15, 15, false},    // reserved: accepted anywhere
      {58, 25, true, 58, 58, false},   // parks, junctions, bridges: built elsewhere
      {58, 33, true, 58, 58, false},
      {58, 36, true, 58, 58, false},
      {58, 37, true, 58, 58, false},
      {58, 40, true, 58, 58, false},
      {58, 41, true, 58, 58, false},
      {58, 53, true, 58, 58, false},
      {58, 55, true, 58, 58, false},
      {58, 58, true, 58, 58, false},
      {58, 60, true, 58, 58, false},
      {58, 64, true, 58, 58, false},
      {12, 36, false, 12, 12, false},
      {58, 34, true, 34, 34, true},
      {35, 34, true, 36, 36, true},
      {39, 34, true, 41, 41, true},
      {20, 35, true, 37, 37, true},
      {34, 35, true, 36, 36, true},
      {15, 35, true, 35, 35, true},    // a north-south avenue overrides
      {58, 0, true, 0, 0, true},
      {58, 2, true, 0, 0, true},       // flag 0: always the strip filler
      {58, 4, true, 4, 4, true},
      {58, 6, true, 6, 6, true},
      {58, 7, true, 7, 7, true},
      {58, 8, true, 8, 8, true},
      {58, 9, true, 9, 9, true},
      {58, 10, true, 10, 10, true},
      {58, 13, true, 10, 14, true},
      {58, 17, true, 15, 18, true},
      {58, 16, true, 16, 16, true},
      {58, 23, true, 23, 23, true},
      {44, 21, true, 21, 21, true},    // river pieces need no free block
      {58, 38, true, 38, 38, true},
      {42, 38, true, 38, 38, true},
      {58, 39, true, 39, 39, true},
      {58, 47, true, 47, 47, true},
      {58, 49, true, 49, 49, true},
      {58, 50, true, 50, 50, true},
      {58, 56, true, 56, 56, true},
      {58, 69, true, 69, 69, true},
      {15, 70, true, 70, 70, true},
  };
  for (const Case& c : cases) {
    // A fresh builder for every row keeps the cells and random draws of one request from affecting
    // the next.
    BlankBuilder b(test::types_of(10, {.group = 1}));
    // Only the kind is written, not its cells, so a difference in layers afterwards comes from the
    // request alone.
    b->block_at(5, 5).kind = c.present;
    const auto before = block_layers(*b, 5, 5);
    const bool ok = b->build_block(5, 5, c.request);
    const std::string what = std::to_string(c.present) + " <- " + std::to_string(c.request);
    EXPECT_EQ(ok, c.ok) << what;
    EXPECT_GE(b->block_at(5, 5).kind, c.kind_lo) << what;
    EXPECT_LE(b->block_at(5, 5).kind, c.kind_hi) << what;
    EXPECT_EQ(block_layers(*b, 5, 5) != before, c.cells_change) << what;
  }
  // Coordinates off the map, past the last column or before the first row, are refused instead of
  // being used as an index.
  BlankBuilder b;
  EXPECT_FALSE(b->build_block(12, 0, 0));
  EXPECT_FALSE(b->build_block(0, -1, 5));
}

TEST(StreetTemplates, EastWestAndNorthSouthRoads) {
  BlankBuilder b;
  std::uint32_t before = b.detail();
  b->build_east_west_road(2, 2, 34);
  EXPECT_EQ(steps_between(before, b.detail()), 4);  // the two lamps' positions
  // Location by row for the east-west road. The north-south road below uses its own list by column
  // instead.
  const int ew[5] = {3, 54, 37, 54, 2};
  for (int cx = 0; cx < 5; ++cx)
    for (int cy = 0; cy < 5; ++cy) {
      const Cell& c = b.cell(2, 2, cx, cy);
      // Cells on the block's edge get 3 and inner ones 2; the middle line adds 8. So cell (0, 2)
      // has 11 and the centre (2, 2) has 10.
      const int f = (cy == 0 || cy == 4 || cx == 0 || cx == 4) ? 3 : 2;
      EXPECT_EQ(c.location, ew[cy]);
      EXPECT_EQ(c.road_flags, cy == 2 ? f + 8 : f) << cx << "," << cy;
      // The site class is bit 1 of the road flags. It is set in 2, 3, 10 and 11 alike, so every
      // cell of a road has class 1.
      EXPECT_EQ(c.site_class, (c.road_flags >> 1) & 1);
    }
  // Corner pieces replace the first layer and the shape; the location stays.
  const int corners[4][3] = {{0, 0, 5}, {4, 0, 4}, {0, 4, 6}, {4, 4, 7}};
  for (const auto& k : corners) {
    const Cell& c = b.cell(2, 2, k[0], k[1]);
    EXPECT_EQ(c.layers, std::vector<std::uint16_t>{g(k[2])});
    EXPECT_EQ(c.shape, k[2]);
    EXPECT_EQ(c.location, k[1] == 0 ? 3 : 2);
  }
  ASSERT_EQ(b.cell(2, 2, 0, 0).props.size(), 1u);
  ASSERT_EQ(b.cell(2, 2, 4, 4).props.size(), 1u);
  EXPECT_EQ(b.cell(2, 2, 4, 4).props[0].sprite, 29);

  before = b.detail();
  b->build_north_south_road(3, 2, 35);
  // This road places no lamps, so it must leave the random sequence where it was.
  EXPECT_EQ(b.detail(), before);
  const int ns[5] = {1, 54, 38, 54, 0};
  for (int cy = 0; cy < 5; ++cy)
    for (int cx = 0; cx < 5; ++cx) {
      const Cell& c = b.cell(3, 2, cx, cy);
      EXPECT_EQ(c.location, ns[cx]);
      const int f = (cy == 0 || cy == 4 || cx == 0 || cx == 4) ? 3 : 2;
      EXPECT_EQ(c.road_flags, cx == 2 ? f + 8 : f);
      EXPECT_TRUE(c.props.empty());
    }
  EXPECT_EQ(b.cell(3, 2, 4, 4).layers, std::vector<std::uint16_t>{7});
  EXPECT_EQ(b->block_at(3, 2).kind, 35);

  // With a table every template cell takes its two cut-away picks.
  BlankBuilder t({}, true);
  before = t.detail();
  t->build_north_south_road(0, 0, 35);
  EXPECT_EQ(steps_between(before, t.detail()), 50);
  before = t.detail();
  t->build_east_west_road(1, 0, 34);
  // 25 cells with two picks each make 50 draws, and the four for the lamp positions bring this
  // road to 54.
  EXPECT_EQ(steps_between(before, t.detail()), 54);
  before = t.detail();
  t->build_junction(2, 0);
  EXPECT_EQ(steps_between(before, t.detail()), 50);
}

// Checks 15 of the 25 cells. Cell (1, 0) is the odd one: its graphic 49 differs from its shape 54,
// and it has flag 2 although it lies on the edge.
TEST(StreetTemplates, JunctionPatternShapesAndFlags) {
  BlankBuilder b;
  const std::uint32_t before = b.detail();
  b->build_junction(1, 1);
  EXPECT_EQ(b.detail(), before);
  EXPECT_EQ(b->block_at(1, 1).kind, 36);
  struct Case {
    int cx, cy, graphic, shape, flags;
  };
  const Case cases[] = {
      {0, 0, 15, 15, 3}, {1, 0, 49, 54, 2}, {2, 0, 38, 38, 11}, {3, 0, 54, 54, 3}, {4, 0, 14, 14, 3},
      {0, 1, 54, 54, 3}, {1, 1, 54, 54, 2}, {2, 1, 38, 38, 10}, {0, 2, 37, 37, 11}, {1, 2, 37, 37, 10},
      {2, 2, 39, 39, 0}, {4, 2, 37, 37, 11}, {0, 4, 12, 12, 3}, {4, 4, 13, 13, 3}, {3, 3, 54, 54, 2},
  };
  for (const Case& c : cases) {
    const Cell& cell = b.cell(1, 1, c.cx, c.cy);
    EXPECT_EQ(cell.layers, std::vector<std::uint16_t>{g(c.graphic)}) << c.cx << "," << c.cy;
    EXPECT_EQ(cell.shape, c.shape) << c.cx << "," << c.cy;
    EXPECT_EQ(cell.road_flags, c.flags) << c.cx << "," << c.cy;
    // The centre has no flags and so class 0; an arm cell with 11 gives (11 >> 1) & 1 = 1.
    EXPECT_EQ(cell.site_class, (c.flags >> 1) & 1);
    EXPECT_EQ(cell.kind, 0);
  }
}

TEST(StreetTemplates, RoadBridgeAbutsOnlyRiverNeighbours) {
  BlankBuilder b;
  // The west neighbour is laid as a river and the east one gets nothing but its outer ring, so a
  // single call shows both the side that is altered and the side that is left alone.
  b->build_kind_layout(3, 4, 20);
  b->build_block_ring(5, 4);
  const auto right_before = block_layers(*b, 5, 4);
  const std::uint8_t kind_before = b.cell(3, 4, 4, 2).kind;
  // The kind alone makes the dispatcher turn the requested avenue 35 into bridge 37; the river's
  // own cells need not be laid.
  b->block_at(4, 4).kind = 22;
  ASSERT_TRUE(b->build_block(4, 4, 35));
  EXPECT_EQ(b->block_at(4, 4).kind, 37);
  EXPECT_EQ(b.cell(4, 4, 2, 3).location, 38);
  const int left[3] = {87, 85, 89};
  for (int i = 0; i < 3; ++i) {
    const Cell& c = b.cell(3, 4, 4, 1 + i);
    EXPECT_EQ(c.layers, std::vector<std::uint16_t>{g(left[i])});
    EXPECT_EQ(c.location, left[i]);
    EXPECT_EQ(c.shape, left[i]);
    EXPECT_EQ(c.road_flags, 0);
    EXPECT_EQ(c.layer_levels, std::vector<std::uint8_t>{0});
    // The abutment replaces graphic, location, shape, flags and levels, but the cell keeps its
    // kind.
    EXPECT_EQ(c.kind, kind_before);
  }
  EXPECT_EQ(b.cell(3, 4, 4, 0).location, 35);  // outside rows 1..3 untouched
  EXPECT_EQ(block_layers(*b, 5, 4), right_before);

  // A bridge on the map's edge has no neighbour there.
  BlankBuilder e;
  // Block (0, 0) has nothing to its west, so the bridge must skip that side and still alter column
  // 0 of the river to its east.
  e->build_kind_layout(1, 0, 19);
  e->build_road_bridge(0, 0);
  EXPECT_EQ(e.cell(1, 0, 0, 1).location, 88);
  EXPECT_EQ(e.cell(1, 0, 0, 0).location, 33);
}

TEST(StreetTemplates, RiverLayouts) {
  struct Case {
    int kind;
    int rows[5][5];
  };
  // Outer index is the row cy, inner index the column cx. Kinds 20 and 40 share one layout.
  const Case cases[] = {
      {19, {{33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}}},
      {20, {{35, 35, 35, 35, 35}, {70, 70, 70, 70, 70}, {84, 84, 84, 84, 84}, {71, 71, 71, 71, 71}, {34, 34, 34, 34, 34}}},
      {21, {{35, 35, 35, 35, 4}, {70, 70, 70, 78, 36}, {84, 84, 84, 69, 36}, {71, 72, 84, 69, 36}, {18, 68, 84, 69, 36}}},
      {22, {{17, 82, 84, 69, 36}, {80, 75, 84, 69, 36}, {84, 84, 84, 69, 36}, {71, 71, 71, 77, 36}, {34, 34, 34, 34, 7}}},
      {23, {{33, 68, 84, 69, 16}, {33, 68, 84, 74, 70}, {33, 68, 84, 84, 84}, {33, 76, 71, 71, 71}, {6, 34, 34, 34, 34}}},
      {24, {{5, 35, 35, 35, 35}, {33, 79, 70, 70, 70}, {33, 68, 84, 84, 84}, {33, 68, 84, 73, 83}, {33, 68, 84, 81, 19}}},
      {40, {{35, 35, 35, 35, 35}, {70, 70, 70, 70, 70}, {84, 84, 84, 84, 84}, {71, 71, 71, 71, 71}, {34, 34, 34, 34, 34}}},
  };
  for (const Case& c : cases) {
    BlankBuilder b;
    // A second generator started from the same value foretells the builder's first draw without
    // advancing the builder. An even number means a prop is placed.
    Msvc1998Rng ref(b.detail());
    const bool prop = (ref.next() & 1u) == 0;
    const std::uint32_t before = b.detail();
    b->build_kind_layout(2, 2, c.kind);
    EXPECT_EQ(b->block_at(2, 2).kind, c.kind);
    // One draw decides on the prop, and a placed prop takes two more, so the total is 3 or 1.
    EXPECT_EQ(steps_between(before, b.detail()), prop ? 3 : 1);
    EXPECT_EQ(b.cell(2, 2, 2, 0).props.size(), prop ? 1u : 0u);
    if (prop) {
      EXPECT_EQ(b.cell(2, 2, 2, 0).props[0].sprite, 28);
    }
    for (int cy = 0; cy < 5; ++cy)
      for (int cx = 0; cx < 5; ++cx) EXPECT_EQ(b.cell(2, 2, cx, cy).location, c.rows[cy][cx]) << c.kind;
  }
  // Shapes and road flags by graphic.
  struct Piece {
    int cx, cy, shape, flags;
  };
  // Shape usually repeats the graphic, but not for the straight banks: in kind 24, cell (0, 1) has
  // graphic 33 with shape 1, and cell (1, 0) has 35 with shape 3. Flag 16 leaves bit 1 clear, so
  // such a cell has class 0.
  const Piece pieces[] = {{0, 1, 1, 3}, {4, 1, 70, 0}, {1, 0, 3, 3}, {2, 2, 84, 16}, {1, 1, 79, 0}, {4, 4, 19, 3}, {0, 0, 5, 3}};
  BlankBuilder b;
  b->build_kind_layout(0, 0, 24);
  for (const Piece& p : pieces) {
    const Cell& c = b.cell(0, 0, p.cx, p.cy);
    EXPECT_EQ(c.shape, p.shape) << p.cx << "," << p.cy;
    EXPECT_EQ(c.road_flags, p.flags) << p.cx << "," << p.cy;
    EXPECT_EQ(c.site_class, (p.flags >> 1) & 1);
  }
}

// The result depends on what is there: avenue 34 becomes 41, river 21 becomes 40, and other ground
// becomes a railway block of kind 39 with a building on it. The type list must be long enough to
// hold row 170, which that building uses.
TEST(StreetTemplates, RailwayOnAnAvenueARiverAndOpenGround) {
  BlankBuilder b(test::types_of(200, {}));
  b->block_at(1, 1).kind = 34;
  ASSERT_TRUE(b->build_block(1, 1, 39));
  EXPECT_EQ(b->block_at(1, 1).kind, 41);
  for (int cy = 0; cy < 5; ++cy) EXPECT_EQ(b.cell(1, 1, 2, cy).rail_marker, 1);
  EXPECT_EQ(b.cell(1, 1, 2, 2).location, 37);
  ASSERT_EQ(b.cell(1, 1, 2, 0).props.size(), 1u);
  EXPECT_EQ(b.cell(1, 1, 2, 0).props[0].sprite, 24);
  EXPECT_EQ(b.cell(1, 1, 2, 0).props[0].kind, 3);
  ASSERT_EQ(b.cell(1, 1, 2, 3).props.size(), 1u);

  b->build_kind_layout(2, 1, 21);
  ASSERT_TRUE(b->build_block(2, 1, 39));
  EXPECT_EQ(b->block_at(2, 1).kind, 40);
  // 4 is the corner graphic of kind 21. The layout of kind 40 has 35 in this cell, so the test
  // shows that the bend of the river survives the change of kind.
  EXPECT_EQ(b.cell(2, 1, 4, 0).location, 4);  // the river piece is laid again
  for (int cy = 0; cy < 5; ++cy) EXPECT_EQ(b.cell(2, 1, 2, cy).rail_marker, 1);

  // Kind 19 is not among the river kinds the railway bridges.
  for (int start : {58, 19}) {
    BlankBuilder r(test::types_of(200, {}));
    if (start == 19) r->build_kind_layout(3, 3, 19);
    // Set to a known value so that the fall to 65 can be seen.
    r->block_at(3, 3).land_value = 80;
    r->build_rail_block(3, 3);
    EXPECT_EQ(r->block_at(3, 3).kind, 39) << start;
    EXPECT_EQ(r->block_at(3, 3).land_value, 65);
    const Cell& anchor = r.cell(3, 3, 1, 2);
    EXPECT_EQ(anchor.kind, 9);
    EXPECT_EQ(anchor.business_row, 170);
    EXPECT_EQ(anchor.site_class, 8);
    for (int cy : {1, 3}) {
      const Cell& p = r.cell(3, 3, 2, cy);
      EXPECT_EQ(p.kind, 9);
      EXPECT_EQ(p.part_kind, 3);
      // Anchors are in whole-map cells: block 3 times 5 plus cell 1 gives 16, and 3 times 5 plus
      // cell 2 gives 17. Both parts point back to the anchor cell at (1, 2).
      EXPECT_EQ(p.anchor_x, 16);
      EXPECT_EQ(p.anchor_y, 17);
      EXPECT_EQ(p.rail_marker, 0);
    }
    // The building leaves a gap in its middle for the track. Its two parts at rows 1 and 3 have
    // marker 0, while rows 0, 2 and 4 of the column have 1; a cell away from the line keeps 255.
    EXPECT_EQ(r.cell(3, 3, 2, 2).kind, 1);
    EXPECT_EQ(r.cell(3, 3, 2, 2).rail_marker, 1);
    EXPECT_EQ(r.cell(3, 3, 2, 0).rail_marker, 1);
    EXPECT_EQ(r.cell(3, 3, 2, 4).rail_marker, 1);
    EXPECT_EQ(r.cell(3, 3, 1, 0).rail_marker, 255);
    EXPECT_EQ(r->digest.site_rows[170].saturation, 64);
  }
}

// The track enters at the top and bottom of the middle column, the platforms fill rows 1 to 3 of
// the columns beside it, and the three station cells stand between them.
TEST(StreetTemplates, StationPlatformsLotsAndPoint) {
  BlankBuilder b(test::types_of(170, {}), true);
  ASSERT_TRUE(b->build_block(4, 6, 38));
  EXPECT_EQ(b->block_at(4, 6).kind, 38);
  EXPECT_EQ(b.cell(4, 6, 2, 0).rail_marker, 1);
  EXPECT_EQ(b.cell(4, 6, 2, 4).rail_marker, 1);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx : {1, 3}) {
      EXPECT_EQ(b.cell(4, 6, cx, cy).location, 20);
      EXPECT_EQ(b.cell(4, 6, cx, cy).road_flags, 1);
    }
  // group 11 starts at 270, group 8 at 249; one floor, no flip, no extra.
  const int locs[3] = {282, 259, 283};
  for (int i = 0; i < 3; ++i) {
    const Cell& c = b.cell(4, 6, 2, 1 + i);
    EXPECT_EQ(c.kind, 8);
    EXPECT_EQ(c.sub_kind, 10);
    EXPECT_EQ(c.location, locs[i]);
    // With the test's table a cell stacks three layers, the first being 1000 plus its location.
    EXPECT_EQ(c.layers, (std::vector<std::uint16_t>{g(1000 + locs[i]), 500, 700}));
  }
  EXPECT_EQ(b->digest.site_rows[166].saturation, 64);
  ASSERT_EQ(b->city.pois.size(), 1u);
  // The point of interest records the block's kind and then its block coordinates.
  EXPECT_EQ(b->city.pois[0], (PointOfInterest{38, 4, 6}));
}

TEST(StreetTemplates, ParkHedgesFollowTheEdgeMask) {
  // Indexed by the edge mask. Masks 0 and 15 both give kind 26, so the kind alone cannot say which
  // hedges to draw, and build_park_block is handed the mask as well.
  const int kinds[16] = {26, 33, 25, 28, 29, 66, 31, 62, 32, 27, 67, 64, 30, 63, 65, 26};
  for (int m = 0; m < 16; ++m) EXPECT_EQ(CityBuilder::park_kind_for_edges(m), kinds[m]);

  struct Case {
    int edges;
    int inner[3][3];
  };
  // Bit 1 hedges the top, 2 the left, 4 the bottom and 8 the right. Where two hedged sides meet, a
  // corner piece is used: mask 1 | 2 puts 60 at the top left, then 56 along the top and 59 down
  // the left. Opposite sides, as in 2 | 8, need no corners, and unhedged cells stay 41.
  const Case cases[] = {
      {0, {{41, 41, 41}, {41, 41, 41}, {41, 41, 41}}},
      {15, {{60, 56, 61}, {59, 41, 57}, {63, 58, 62}}},
      {1 | 2, {{60, 56, 56}, {59, 41, 41}, {59, 41, 41}}},
      {4 | 8, {{41, 41, 57}, {41, 41, 57}, {58, 58, 62}}},
      {2 | 8, {{59, 41, 57}, {59, 41, 57}, {59, 41, 57}}},
  };
  for (const Case& c : cases) {
    BlankBuilder b;
    b->build_park_block(1, 1, CityBuilder::park_kind_for_edges(c.edges), c.edges);
    EXPECT_EQ(b->block_at(1, 1).kind, kinds[c.edges]);
    for (int cy = 1; cy <= 3; ++cy)
      for (int cx = 1; cx <= 3; ++cx) {
        const Cell& cell = b.cell(1, 1, cx, cy);
        const int want = c.inner[cy - 1][cx - 1];
        EXPECT_EQ(cell.location, want) << c.edges << ": " << cx << "," << cy;
        // Open ground has flag 1 and a hedge has none. Neither sets bit 1, so the site class is 0
        // throughout.
        EXPECT_EQ(cell.road_flags, want == 41 ? 1 : 0);
        EXPECT_EQ(cell.site_class, 0);
      }
    EXPECT_EQ(b.cell(1, 1, 0, 0).location, 5);  // the ring stays
  }
}

TEST(StreetTemplates, CivicLandmarkReplacesOnlyTheMiddleRow) {
  BlankBuilder b(test::types_of(160, {}), true);
  b->block_at(2, 2).kind = 16;
  // Marker layers in the rows above and below the middle one; they have to come through the build
  // unchanged.
  b->cell_of(2, 2, 1, 1).layers = {4321};
  b->cell_of(2, 2, 2, 3).layers = {4322};
  ASSERT_TRUE(b->build_block(2, 2, 68));
  EXPECT_EQ(b->block_at(2, 2).kind, 68);
  EXPECT_EQ(b.cell(2, 2, 1, 1).layers, std::vector<std::uint16_t>{4321});
  EXPECT_EQ(b.cell(2, 2, 2, 3).layers, std::vector<std::uint16_t>{4322});
  EXPECT_TRUE(b.cell(2, 2, 0, 0).layers.empty());  // no ring on a built block
  // All three cells of the middle row belong to the landmark and share kind, class and sub-kind;
  // their graphics differ.
  for (int cx = 1; cx <= 3; ++cx) {
    const Cell& c = b.cell(2, 2, cx, 2);
    EXPECT_EQ(c.kind, 7);
    EXPECT_EQ(c.site_class, 6);
    EXPECT_EQ(c.sub_kind, 1);
  }
  EXPECT_EQ(b.cell(2, 2, 1, 2).location, 271);
  EXPECT_EQ(b.cell(2, 2, 3, 2).layers, std::vector<std::uint16_t>{247});
  EXPECT_EQ(b->digest.site_rows[154].saturation, 64);
  EXPECT_EQ(b->city.pois.back(), (PointOfInterest{68, 2, 2}));

  // The opposite setting: an untouched block and no graphics table. Here the ring and the ground
  // are laid first, and the landmark cells still get kind 7 although they show plain ground.
  BlankBuilder f;
  ASSERT_TRUE(f->build_block(0, 0, 70));
  EXPECT_EQ(f.cell(0, 0, 0, 0).location, 5);
  EXPECT_EQ(f.cell(0, 0, 2, 1).location, 54);
  EXPECT_EQ(f.cell(0, 0, 1, 2).location, 54);  // no table: the ground graphic
  EXPECT_EQ(f.cell(0, 0, 1, 2).kind, 7);
}

}  // namespace
}  // namespace vyr::core
