#include "core/economy/premises_builder.h"

#include <gtest/gtest.h>

#include "core/world/rng.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/scripted_rng.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

using test::cell_in;
using test::make_lot;

struct Site {
  CellMap map;
  EconomyModel model = test::small_economy();
  explicit Site(std::uint32_t w = 1, std::uint32_t h = 1, std::vector<std::int32_t> kinds = {15})
      : map(test::blank_map(w, h, std::move(kinds))) {}
  PremisesBuilder builder(IRng& rng) { return PremisesBuilder(map, model, rng, nullptr); }
  std::int32_t index(std::uint32_t x, std::uint32_t y) { return static_cast<std::int32_t>(map.cell_at(x, y) - map.cells.data()); }
  void inner_lots() {
    for (std::uint32_t y = 1; y <= 3; ++y)
      for (std::uint32_t x = 1; x <= 3; ++x) make_lot(map, x, y);
  }
};

TEST(PremisesBuilder, TwoCellRowOnTheCentreBuildsNothingAndSucceeds) {
  Site s(1, 1, {30});
  s.inner_lots();
  ScriptedRng rng({2});
  std::int32_t anchor = 7;
  EXPECT_TRUE(s.builder(rng).build(s.index(2, 2), 4, &anchor));
  EXPECT_EQ(anchor, -1);
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) EXPECT_EQ(cell_in(s.map, x, y).kind, 1) << x << "," << y;
  EXPECT_EQ(s.map.block_kind[0], 17);  // the block kind is re-rolled: 15 + (2 & 3)
  EXPECT_EQ(rng.draws(), 1u);
}

TEST(PremisesBuilder, TwoCellBuildingTakesTheWholeSide) {
  Site s;
  s.inner_lots();
  cell_in(s.map, 1, 1).owner_gang = 1;
  ScriptedRng rng;
  std::int32_t anchor = -1;
  ASSERT_TRUE(s.builder(rng).build(s.index(1, 2), 4, &anchor));
  EXPECT_EQ(anchor, s.index(1, 2));  // the middle of the west side
  for (std::uint32_t y : {1u, 3u}) {
    const Cell& part = cell_in(s.map, 1, y);
    EXPECT_EQ(part.kind, 3);
    EXPECT_EQ(part.anchor_x, 1);
    EXPECT_EQ(part.anchor_y, 2);
    EXPECT_EQ(part.works_weeks, 2);
  }
  EXPECT_EQ(cell_in(s.map, 1, 1).owner_gang, -1);
  const Cell& a = cell_in(s.map, 1, 2);
  EXPECT_FALSE(a.has_anchor());
  EXPECT_EQ(a.business_row, 4);
  EXPECT_EQ(a.works_kind, 4);
  EXPECT_EQ(a.reserve, 10);  // (0 + 10) x 100 / 100
  EXPECT_EQ(a.business_param, 80);
  EXPECT_EQ(s.model.site_rows[4].saturation, 64);
  EXPECT_EQ(rng.draws(), 3u);  // mirror, reserve, business byte
  EXPECT_EQ(cell_in(s.map, 3, 2).kind, 1);

  // A shape-3 row without a two-cell look is refused untouched.
  Site t;
  t.inner_lots();
  t.model.site_rows[6].shape = 3;
  ScriptedRng none;
  EXPECT_FALSE(t.builder(none).build(t.index(3, 2), 6, nullptr));
  EXPECT_EQ(none.draws(), 0u);
  EXPECT_EQ(cell_in(t.map, 3, 2).kind, 1);
}

TEST(PremisesBuilder, RazedLotWaitsFourPasses) {
  Site s;
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) cell_in(s.map, x, y).kind = 8;
  make_lot(s.map, 1, 1);
  test::make_fit(s.model, 0);
  test::make_fit(s.model, 1);  // whichever parity the pick starts on finds a row
  DefaultRng rng(11);
  PremisesBuilder b = s.builder(rng);
  ASSERT_TRUE(b.build(s.index(1, 1), 0, nullptr));
  ASSERT_TRUE(b.raze_to_lot(s.index(1, 1), -1));
  EXPECT_EQ(cell_in(s.map, 1, 1).kind, 1);
  EXPECT_EQ(cell_in(s.map, 1, 1).closed_weeks, 4);
  EXPECT_EQ(s.model.site_rows[0].saturation, 0);
  for (int pass = 1; pass <= 3; ++pass) {
    const auto report = b.analyse_blocks(nullptr);
    EXPECT_EQ(report.lots_aged, 1) << pass;
    EXPECT_EQ(report.placed, 0) << pass;
    EXPECT_EQ(cell_in(s.map, 1, 1).kind, 1) << pass;
  }
  const auto report = b.analyse_blocks(nullptr);
  EXPECT_EQ(report.lots_aged, 1);
  EXPECT_EQ(report.placed, 1);
  EXPECT_EQ(cell_in(s.map, 1, 1).kind, 3);
}

TEST(PremisesBuilder, PickTriesRowsTwoApart) {
  Site s;
  cell_in(s.map, 2, 2).level = 0;
  struct Case {
    std::vector<std::size_t> fitting;
    std::uint32_t start;
    std::int32_t row;
  };
  // From start 0 the tries are rows 0, 2, 4, 6, 0, 2, 4, 6.
  const Case cases[] = {{{1, 6}, 0, 6}, {{1}, 0, 12}, {{1}, 1, 1}, {{3, 7}, 3, 3}};
  for (const Case& c : cases) {
    s.model = test::small_economy();
    for (std::size_t r : c.fitting) test::make_fit(s.model, r);
    ScriptedRng rng({c.start});
    EXPECT_EQ(s.builder(rng).pick_site_row(0, 8), c.row) << c.start;
    EXPECT_EQ(rng.draws(), 1u);
  }
  // A site of the block rejects a row by the try's offset, not by the row.
  s.model = test::small_economy();
  test::make_fit(s.model, 2);
  Cell& site = cell_in(s.map, 3, 3);
  site.kind = 3;
  site.business_row = 2;
  ScriptedRng rng({0});
  EXPECT_EQ(s.builder(rng).pick_site_row(0, 8), 2);  // row 2 is tried with offset 1
  site.business_row = 1;
  ScriptedRng again({0});
  EXPECT_EQ(s.builder(again).pick_site_row(0, 8), 2);  // rejected at offset 1, taken at offset 5
}

TEST(PremisesBuilder, RowsTheModelLacksAreNoRowWithoutADraw) {
  struct Case {
    std::int32_t block_kind;
    void (*shrink)(EconomyModel&);
  };
  const Case cases[] = {
      {4, [](EconomyModel&) {}},                                       // no row 142
      {7, [](EconomyModel&) {}},                                       // no row 139
      {49, [](EconomyModel&) {}},                                      // no row 31
      {15, [](EconomyModel& m) { m.single_row_count = 0; }},           // an empty window
      {12, [](EconomyModel& m) { m.whole_row_count = 0; }},
      {2, [](EconomyModel& m) { m.block9_row = 40; }},
      {10, [](EconomyModel& m) { m.warehouse_row = -1; }},
      {30, [](EconomyModel&) {}},
  };
  for (const Case& c : cases) {
    Site s(1, 1, {c.block_kind});
    for (std::size_t r = 0; r < s.model.site_rows.size(); ++r) test::make_fit(s.model, r);
    c.shrink(s.model);
    ScriptedRng rng;
    EXPECT_EQ(s.builder(rng).pick_site_row(0, 9), s.model.no_row()) << c.block_kind;
    EXPECT_EQ(rng.draws(), 0u) << c.block_kind;
  }
}

TEST(PremisesBuilder, BlockBuildingStyleRedrawIsBounded) {
  Site s;
  s.inner_lots();
  // Two discarded draws, the start, the mirror, then style 1 for ever.
  std::vector<std::uint32_t> values{0, 0, 0, 0};
  values.resize(200, 7);
  ScriptedRng rng(values);
  EXPECT_FALSE(s.builder(rng).build(s.index(1, 1), 9, nullptr));
  EXPECT_EQ(s.map.block_kind[0], 15);
  EXPECT_EQ(rng.draws(), 5u + PremisesBuilder::kStyleRedraws);

  // A style found in time builds the ring complex around its centre.
  Site t;
  t.inner_lots();
  ScriptedRng ok({0, 0, 0, 0, 7, 2, 1});  // style 7 % 6 = 1, then 2
  std::int32_t anchor = -1;
  ASSERT_TRUE(t.builder(ok).build(t.index(1, 1), 9, &anchor));
  EXPECT_EQ(anchor, t.index(3, 1));  // start (0 & 4) + 2 for style 2
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) EXPECT_EQ(cell_in(t.map, x, y).kind, 3) << x << "," << y;
  EXPECT_EQ(cell_in(t.map, 2, 2).site_class, 5);
  EXPECT_EQ(cell_in(t.map, 1, 1).works_weeks, 2);  // the whole group's works run
  EXPECT_GE(t.map.block_kind[0], 11);
  EXPECT_LE(t.map.block_kind[0], 14);
}

TEST(PremisesBuilder, DevelopmentPassByHand) {
  Site s(2, 1, {15, 30});
  for (Cell& c : s.map.cells) c.level = 100;
  make_lot(s.map, 1, 1);
  make_lot(s.map, 3, 3).closed_weeks = 2;
  cell_in(s.map, 2, 2).kind = 8;
  s.map.block_site_count[0] = 2;
  s.map.block_level_floor[0] = 10;
  test::make_fit(s.model, 0);
  test::make_fit(s.model, s.model.no_row());  // the no-row value names a row: still none
  make_lot(s.map, 6, 1);  // in a block of a kind no row is picked for
  Cell& failing = cell_in(s.map, 8, 3);
  failing.kind = 3;
  failing.business_row = 1;
  failing.reserve = -5;
  s.model.site_rows[1].saturation = 64;

  ScriptedRng rng;
  const auto report = s.builder(rng).analyse_blocks(nullptr);
  EXPECT_EQ(report.lots_aged, 1);
  EXPECT_EQ(report.placed, 1);
  EXPECT_EQ(report.no_row, 1);
  EXPECT_EQ(report.cleared, 1);
  EXPECT_EQ(report.block_refused, 0);
  EXPECT_EQ(report.block_placed, 0);
  EXPECT_EQ(rng.draws(), 3u);  // the pick's start, the reserve and the business byte
  EXPECT_EQ(cell_in(s.map, 1, 1).kind, 3);
  EXPECT_EQ(cell_in(s.map, 3, 3).closed_weeks, 1);
  EXPECT_EQ(failing.kind, 1);
  EXPECT_EQ(failing.closed_weeks, 4);
  EXPECT_EQ(s.model.site_rows[1].saturation, 0);
  // One site where two were counted: the block's level halves.
  EXPECT_EQ(s.map.block_site_count[0], 1);
  EXPECT_EQ(cell_in(s.map, 0, 0).level, 50);
  EXPECT_EQ(cell_in(s.map, 5, 0).level, 100);  // a block counted 0 is never rescaled
  EXPECT_EQ(s.map.block_site_count[1], 0);
}

TEST(PremisesBuilder, ConstructionsAndReleases) {
  Site s;
  s.inner_lots();
  ScriptedRng rng;
  PremisesBuilder b = s.builder(rng);
  EXPECT_FALSE(b.construct_soup_kitchen(s.index(1, 1), 3));  // past the site rows
  EXPECT_FALSE(b.construct_soup_kitchen(s.index(1, 1), -1));
  ASSERT_TRUE(b.construct_soup_kitchen(s.index(1, 1), 1));
  const Cell& kitchen = cell_in(s.map, 1, 1);
  EXPECT_EQ(kitchen.kind, 7);
  EXPECT_EQ(kitchen.sub_kind, 1);
  EXPECT_EQ(kitchen.works_weeks, 2);
  EXPECT_EQ(rng.draws(), 0u);  // block kind 15 stays, no location table

  std::int32_t anchor = -1;
  EXPECT_FALSE(b.construct_warehouse(s.index(1, 1), &anchor));  // not a lot
  ASSERT_TRUE(b.construct_warehouse(s.index(2, 2), &anchor));
  EXPECT_EQ(anchor, s.index(1, 1));
  EXPECT_EQ(s.map.block_kind[0], 10);
  for (std::uint32_t y = 1; y <= 3; ++y)
    for (std::uint32_t x = 1; x <= 3; ++x) EXPECT_EQ(cell_in(s.map, x, y).kind, 6);
  EXPECT_EQ(s.model.site_rows[12].saturation, 64);

  // Only a shop without premises that the map lists as changed is claimed.
  Cell& shop = cell_in(s.map, 0, 0);
  shop.kind = 2;
  EXPECT_FALSE(b.claim_lot(s.index(0, 0), 2));
  s.map.mark_cell_changed(s.index(0, 0));
  shop.has_premises = 1;
  EXPECT_FALSE(b.claim_lot(s.index(0, 0), 2));
  shop.has_premises = 0;
  ASSERT_TRUE(b.claim_lot(s.index(0, 0), 2));
  EXPECT_EQ(shop.kind, 1);
  EXPECT_EQ(shop.owner_gang, 2);
  EXPECT_EQ(shop.closed_weeks, 4);
  EXPECT_EQ(shop.flags, 0x100);

  // A site with a running business is not demolished; a part is not razed.
  Site t;
  t.inner_lots();
  ASSERT_TRUE(t.builder(rng).build(t.index(1, 2), 4, nullptr));
  Cell& a = cell_in(t.map, 1, 2);
  a.has_premises = 1;
  a.premises.type = 3;
  EXPECT_FALSE(t.builder(rng).demolish_site(t.index(1, 2), false));
  a.has_premises = 0;
  EXPECT_FALSE(t.builder(rng).raze_to_lot(t.index(1, 1), -1));
  ASSERT_TRUE(t.builder(rng).raze_to_lot(t.index(1, 2), 3));
  for (std::uint32_t y = 1; y <= 3; ++y) {
    EXPECT_EQ(cell_in(t.map, 1, y).kind, 1) << y;
    EXPECT_EQ(cell_in(t.map, 1, y).owner_gang, 3) << y;
    EXPECT_EQ(cell_in(t.map, 1, y).closed_weeks, 4) << y;
  }
}

TEST(TerritoryOutlines, LoneAndSurroundedBlocks) {
  auto hold = [](CellMap& map, std::uint32_t bx, std::uint32_t by) {
    Cell& c = *map.cell_at(bx * 5 + 1, by * 5 + 1);
    c.owner_gang = 0;
    c.known_mask = 1;
    map.presence_at(bx, by)[0] = 1;
  };
  CellMap lone = test::blank_map(1, 1);
  hold(lone, 0, 0);
  CellMap::rebuild_territory_outlines(lone, 0);
  EXPECT_EQ(lone.territory_outline[0], std::vector<std::uint8_t>{0x0F});
  EXPECT_EQ(lone.territory_outline[1], std::vector<std::uint8_t>{0});
  CellMap::rebuild_territory_outlines(lone, 1);  // a viewer who does not know it
  EXPECT_EQ(lone.territory_outline[0], std::vector<std::uint8_t>{0});

  CellMap all = test::blank_map(3, 3);
  for (std::uint32_t by = 0; by < 3; ++by)
    for (std::uint32_t bx = 0; bx < 3; ++bx) hold(all, bx, by);
  CellMap::rebuild_territory_outlines(all, 0);
  EXPECT_EQ(all.territory_outline[0][4], 0);     // surrounded
  EXPECT_EQ(all.territory_outline[0][0], 0x05);  // north and west edges open
  EXPECT_EQ(all.territory_outline[0][1], 0x01);
  // Without the north-west block the centre gets its inner corner.
  *all.cell_at(1, 1) = Cell{};
  all.cell_at(1, 1)->x = 1;
  all.cell_at(1, 1)->y = 1;
  all.presence_at(0, 0)[0] = 0;
  CellMap::rebuild_territory_outlines(all, 0);
  EXPECT_EQ(all.territory_outline[0][4], 0x10);
}

}  // namespace
}  // namespace vyr::core
