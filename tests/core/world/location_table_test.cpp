/*
 * Checks a location table obtained in three ways: parsed from file bytes, filled in by hand, and
 * derived from the cells of a map. The hand-made table then drives the choice of building layers
 * for a cell, with scripted draws that are reduced modulo the length of the list picked from, so
 * each layer can be traced to its draw. Draw counts are checked beside the results, since a
 * changed count would shift every later pick from the same generator. Several calls change the
 * cell even when they return false, and the tests pin down what is left behind.
 */
#include "core/world/location_table.h"

#include <gtest/gtest.h>

#include "core/world/cell_map.h"
#include "data/art/location_graphics.h"
#include "tests/support/world/scripted_rng.h"
#include "synth/art/locations_writer.h"

namespace vyr::core {
namespace {

using test::art::LocationsFile;

LocationsFile file_with_ruins() {
  LocationsFile f = LocationsFile::sample();
  // A row counts up from its start: the one from 100 holds 115 at index 15, the one from 7 holds 8
  // at index 1.
  f.ruin_values[0] = {LocationTable::ruin_row_from(100)};
  f.ruin_values[2] = {LocationTable::ruin_row_from(-8), LocationTable::ruin_row_from(7)};
  // The middle kind has a row count but no values, and its row reads back as 0 at the index
  // checked.
  f.ruin_rows = {0, 1, 0};
  return f;
}

TEST(LocationTableParse, ReadsEverySectionTheSimulationUses) {
  const auto bytes = file_with_ruins().bytes();
  const auto t = LocationTable::parse(bytes);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->group_starts, (std::vector<std::int32_t>{0, 2, -1}));
  ASSERT_EQ(t->locations.size(), 2u);
  EXPECT_EQ(t->locations[0].graphic, 1);
  EXPECT_EQ(t->locations[0].style_ids, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(t->locations[1].graphic, 0xFFFF);
  ASSERT_EQ(t->styles.size(), 1u);
  EXPECT_EQ(t->styles[0].floors, (std::vector<std::int16_t>{0, 1}));
  EXPECT_EQ(t->styles[0].roofs, (std::vector<std::int16_t>{-3}));
  ASSERT_EQ(t->ruin_ground.size(), 1u);
  EXPECT_EQ(t->ruin_ground[0][15], 115);
  ASSERT_EQ(t->ruin_upper.size(), 1u);
  EXPECT_EQ(t->ruin_upper[0][3], 0);
  ASSERT_EQ(t->ruin_extra.size(), 2u);
  EXPECT_EQ(t->ruin_extra[0][0], -8);
  EXPECT_EQ(t->ruin_extra[1][1], 8);
  EXPECT_EQ(t->cut_upper, (std::vector<std::int16_t>{5, -6}));
  EXPECT_EQ(t->cut_ground, (std::vector<std::int16_t>{7}));
  // In this file the default equals the first entry of the upper cut list; the minimal file below
  // gives 541, as does an empty map.
  EXPECT_EQ(t->default_cut_upper, 5);

  const auto minimal = LocationTable::parse(LocationsFile::minimal().bytes());
  ASSERT_TRUE(minimal.has_value());
  EXPECT_TRUE(minimal->group_starts.empty());  // the file's (empty) group table replaces the defaults
  EXPECT_EQ(minimal->default_cut_upper, 541);
}

// The simulation and the graphics reader parse the same bytes separately, so they must agree on
// which files are valid, or a file could load for one and fail for the other. The cases sit at and
// around the limits, and the loop asks only for equal answers.
TEST(LocationTableParse, AcceptsExactlyWhatTheGraphicsReaderAccepts) {
  std::vector<std::pair<std::string, test::art::Bytes>> cases;
  const auto good = file_with_ruins().bytes();
  cases.emplace_back("sample", good);
  cases.emplace_back("one byte more", test::art::one_byte_more(good));
  // Lengths go up in threes from 0, so the empty input is among them.
  for (std::size_t n = 0; n < good.size(); n += 3) cases.emplace_back("cut at " + std::to_string(n), test::art::truncated(good, n));
  LocationsFile f = LocationsFile::sample();
  f.group_count = 4097;
  cases.emplace_back("too many groups", f.bytes());
  f = LocationsFile::sample();
  f.graphics[0].layouts[3] = LocationsFile::Layout::filled(1, 65);
  cases.emplace_back("layout side 65", f.bytes());
  f = LocationsFile::sample();
  f.graphics[0].layouts[3] = LocationsFile::Layout::filled(64, 64);
  cases.emplace_back("layout side 64", f.bytes());
  f = LocationsFile::sample();
  f.ruin_row_count[1] = 0x100001;
  cases.emplace_back("ruin rows over cap", f.bytes());
  f = LocationsFile::sample();
  f.list_count[2] = 0xFFFFFFFF;
  cases.emplace_back("huge third list", f.bytes());
  f = LocationsFile::sample();
  f.list_count[0] = 3;
  cases.emplace_back("upper list claims one more", f.bytes());

  for (const auto& [name, bytes] : cases) {
    const bool graphics = assets::load_locations(bytes).has_value();
    EXPECT_EQ(LocationTable::parse(bytes).has_value(), graphics) << name;
  }
  // Agreement alone would also hold if both readers refused everything or accepted everything;
  // these two lines rule that out for this parser.
  EXPECT_TRUE(LocationTable::parse(good).has_value());
  EXPECT_FALSE(LocationTable::parse(test::art::one_byte_short(good)).has_value());
}

// Location 0: no styles; location 1: style 0 (floors, extras, roofs); location
// 2: styles 0 and 1 (1 has roofs only); location 3: style 2 (no roofs).
LocationTable small_table() {
  LocationTable t;
  t.locations = {{10, {}}, {11, {0}}, {12, {0, 1}}, {13, {2}}};
  t.styles = {{{20, 21, 22}, {30, 31}, {40, 41}}, {{}, {}, {50}}, {{60}, {}, {}}};
  t.cut_upper = {500, 501, 502};
  t.cut_ground = {600};
  // A location's number is its group's start plus the offset, so group 2 with offset 0 means
  // location 2, and group 0 with offset 3 means location 3.
  t.group_starts = {0, 1, 2};
  return t;
}

// The ground layer has level 0 and the next one level 2. A floor takes up two levels and an extra
// one, so with two floors the roof stands at 6, or at 7 when an extra lies below it.
TEST(LocationTablePickVariant, LayersLevelsAndDrawCounts) {
  const LocationTable t = small_table();
  struct Case {
    const char* name;
    int group, offset, floors, mode;
    std::vector<std::uint32_t> draws;
    std::vector<std::uint16_t> layers;
    std::vector<std::uint8_t> levels;
    std::size_t draw_count;
  };
  const std::vector<Case> cases = {
      // cut_upper (one draw: 1 + 1 % 2 = entry 2), cut_ground has one entry (no draw).
      {"no styles", 0, 0, 3, 0, {1}, {10}, {0}, 1},
      {"group beyond the starts uses base 0", 20, 1, 0, 0, {0, 0, 1}, {11, 41}, {0, 2}, 3},
      // cut, style, floor, floor, roof
      {"two floors mode 0", 1, 0, 2, 0, {0, 0, 2, 1, 0}, {11, 22, 21, 40}, {0, 2, 4, 6}, 5},
      // cut, style, floor, floor, extra, second style, roof of style 0
      {"two floors mode 1 with extras", 1, 0, 2, 1, {0, 0, 0, 1, 1, 0, 1}, {11, 20, 21, 31, 41}, {0, 2, 4, 6, 7}, 7},
      // second style 1 has roofs: its roof is taken
      {"second style's roofs", 2, 0, 0, 1, {0, 0, 1, 1, 0}, {12, 31, 50}, {0, 2, 3}, 5},
      // mode 2: the first draw is odd, so extras are used
      {"random mode", 1, 0, 0, 2, {1, 0, 0, 0, 0, 0}, {11, 30, 40}, {0, 2, 3}, 6},
      {"negative floors count as none", 1, 0, -4, 0, {0, 0, 1}, {11, 41}, {0, 2}, 3},
  };
  for (const Case& c : cases) {
    Cell cell;
    // Draws follow a fixed order: the odd-or-even draw in mode 2, the upper cut-away, the style,
    // the floors, then with extras the extra and a second style, and the roof last. A style list
    // with one entry still costs a draw, unlike the cut lists.
    ScriptedRng rng(c.draws);
    EXPECT_TRUE(t.pick_variant(cell, c.group, c.offset, c.floors, c.mode, nullptr, rng)) << c.name;
    EXPECT_EQ(cell.layers, c.layers) << c.name;
    EXPECT_EQ(cell.layer_levels, c.levels) << c.name;
    EXPECT_EQ(rng.draws(), c.draw_count) << c.name;
    EXPECT_EQ(cell.cut_ground, 600) << c.name;
    // Picking leaves the mask at 0 even on success; reset_layer_mask, tested further down, is what
    // fills it.
    EXPECT_EQ(cell.layer_mask, 0) << c.name;
  }
}

// With n floors, the template supplies layers 1 to n and its last layer as the roof, so
// neighbouring cells of a building match. An extra is taken over only when the template has
// exactly n + 3 layers.
TEST(LocationTablePickVariant, TemplateCellsShareTheAnchorsStoreys) {
  const LocationTable t = small_table();
  Cell anchor;
  anchor.layers = {11, 22, 20, 31, 41};
  struct Case {
    const char* name;
    int mode;
    std::vector<std::uint16_t> template_layers;
    std::vector<std::uint16_t> layers;
    std::size_t draw_count;
  };
  const std::vector<Case> cases = {
      {"mode 0 copies floors and the top", 0, {11, 22, 20, 31, 41}, {11, 22, 20, 41}, 2},
      {"extra and roof copied when the template has n + 3", 1, {11, 22, 20, 31, 41}, {11, 22, 20, 31, 41}, 2},
      {"extra drawn when the template has more", 1, {11, 22, 20, 99, 31, 41}, {11, 22, 20, 30, 41}, 3},
  };
  for (const Case& c : cases) {
    Cell tmpl;
    tmpl.layers = c.template_layers;
    Cell cell;
    // The cut-away and the style are drawn even when the template gives every storey, hence two
    // draws; the third case spends one more on the extra, where 0 picks 30.
    ScriptedRng rng({0, 0, 0});
    ASSERT_TRUE(t.pick_variant(cell, 1, 0, 2, c.mode, &tmpl, rng)) << c.name;
    EXPECT_EQ(cell.layers, c.layers) << c.name;
    EXPECT_EQ(rng.draws(), c.draw_count) << c.name;
  }

  // A template with fewer than floors + 2 layers is ignored: floors are drawn.
  Cell short_template;
  // Three layers are one short of 2 + 2. Had the template been used, a 99 would show up in the
  // result.
  short_template.layers = {11, 99, 99};
  Cell cell;
  ScriptedRng rng({0, 0, 1, 1, 1});
  ASSERT_TRUE(t.pick_variant(cell, 1, 0, 2, 0, &short_template, rng));
  EXPECT_EQ(cell.layers, (std::vector<std::uint16_t>{11, 21, 21, 41}));
}

TEST(LocationTablePickVariant, RefusalsKeepWhatWasSetBefore) {
  const LocationTable t = small_table();
  {
    Cell cell;
    ScriptedRng rng;
    // An empty table is refused before mode 2 makes its draw, so the generator stays where it was.
    EXPECT_FALSE(LocationTable().pick_variant(cell, 0, 0, 1, 2, nullptr, rng));
    EXPECT_EQ(rng.draws(), 0u);
    EXPECT_EQ(cell.location, 0xFFFF);
  }
  // With four locations, -1 and 4 are the nearest offsets outside on each side.
  for (int offset : {-1, 4}) {
    Cell cell;
    ScriptedRng rng;
    EXPECT_FALSE(t.pick_variant(cell, 0, offset, 1, 0, nullptr, rng)) << offset;
    EXPECT_EQ(cell.location, 0xFFFF);
  }
  // Location 3's style has no roofs: location and cut-aways set, layers untouched.
  Cell cell;
  cell.layers = {7, 7};
  cell.layer_mask = 5;
  // The draw picks cut entry 1 + 1 % 2 = 2, which is 502. Location, cut-away and mask are written
  // before the missing roofs are noticed, so a false result does not mean an untouched cell.
  ScriptedRng rng({1});
  EXPECT_FALSE(t.pick_variant(cell, 0, 3, 1, 0, nullptr, rng));
  EXPECT_EQ(cell.location, 3);
  EXPECT_EQ(cell.cut_upper, 502);
  EXPECT_EQ(cell.layer_mask, 0);
  EXPECT_EQ(cell.layers, (std::vector<std::uint16_t>{7, 7}));
}

// With more than one entry the index is 1 + draw % (size - 1), so of {5, 7, 9} the draws 0 to 3
// give 7, 9, 7, 9 and the 5 is passed over. Lists of one entry or none cost no draw, which keeps
// the generator's sequence independent of them.
TEST(LocationTablePicks, AfterFirstSkipsTheDefaultAndAnyDrawsOnce) {
  ScriptedRng rng({0, 1, 2, 3, 7});
  EXPECT_EQ(LocationTable::pick_after_first({}, -9, rng), -9);
  EXPECT_EQ(LocationTable::pick_after_first({5}, -9, rng), 5);
  EXPECT_EQ(rng.draws(), 0u);
  for (std::int16_t want : {7, 9, 7, 9}) EXPECT_EQ(LocationTable::pick_after_first({5, 7, 9}, -9, rng), want);
  EXPECT_EQ(rng.draws(), 4u);
  EXPECT_EQ(LocationTable::pick_any({}, -9, rng), -9);
  EXPECT_EQ(rng.draws(), 4u);
  EXPECT_EQ(LocationTable::pick_any({5, 7, 9}, -9, rng), 7);  // 7 % 3 = 1
  EXPECT_EQ(rng.draws(), 5u);
}

TEST(LocationTableRebuild, RepickGivesRuinsNewStoreys) {
  const LocationTable t = small_table();
  Cell cell;
  cell.location = 1;
  // Four layers are ground, two floors and a roof, so two new floors are drawn. The 90s are
  // stand-out values that must all be gone afterwards.
  cell.layers = {99, 98, 97, 96};
  cell.layer_levels = {0};
  // The draws are the cut-away, the style, floor 1 % 3 = 1 (21), floor 2 % 3 = 2 (22) and roof 1 %
  // 2 = 1 (41).
  ScriptedRng rng({0, 0, 1, 2, 1});
  ASSERT_TRUE(cell.repick_building_tiles(3, t, rng));
  EXPECT_EQ(cell.layers, (std::vector<std::uint16_t>{11, 21, 22, 41}));
  EXPECT_EQ(cell.layer_levels, (std::vector<std::uint8_t>{0, 2, 4, 6}));
  EXPECT_EQ(rng.draws(), 5u);

  for (std::size_t count : {2u, 6u}) {
    Cell c;
    c.layers.assign(count, 2);  // no location: the ground graphic names location 2
    c.layer_levels = {9};
    c.layer_mask = 3;
    ScriptedRng r({1});
    // Cells with two or six layers get no new storeys and the call returns false, yet location,
    // cut-away, ground graphic, levels and mask are all renewed. The levels end up as many as the
    // layers, whatever their number was before.
    EXPECT_FALSE(c.repick_building_tiles(3, t, r)) << count;
    EXPECT_EQ(r.draws(), 1u) << count;  // only the cut-away pick
    EXPECT_EQ(c.cut_upper, 502) << count;
    EXPECT_EQ(c.location, 2) << count;
    EXPECT_EQ(c.layers.front(), 12) << count;
    EXPECT_EQ(c.layer_levels.size(), count) << count;
    EXPECT_EQ(c.layer_levels.front(), 0) << count;
    EXPECT_EQ(c.layer_mask, 0) << count;
  }

  Cell not_ruined;
  not_ruined.layers = {1, 2, 3};
  ScriptedRng r;
  // With 2 instead of 3 as the first argument nothing is drawn or changed.
  EXPECT_FALSE(not_ruined.repick_building_tiles(2, t, r));
  EXPECT_EQ(r.draws(), 0u);
  EXPECT_EQ(not_ruined.layers, (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST(LocationTableRebuild, ResetLayerMask) {
  struct Case {
    std::size_t layers;
    bool all;
    std::uint8_t mask;
  };
  // With all set, each layer gets one bit: three layers give 0x07, and ten are capped at the eight
  // bits of the mask. Without it only the lowest bit is set, even for a cell with no layers.
  for (const Case& c : {Case{10, true, 0xFF}, Case{0, true, 0}, Case{3, true, 0x07}, Case{0, false, 1},
                        Case{5, false, 1}}) {
    Cell cell;
    cell.layers.assign(c.layers, 1);
    cell.reset_layer_mask(c.all);
    EXPECT_EQ(cell.layer_mask, c.mask) << c.layers << " " << c.all;
  }
}

// A map of size 1 by 1 takes 25 cells, laid out row by row in a 5 by 5 square, so cell 7 lies at x
// 2, y 1. Short lists are filled up with default cells, which add no styles or cut-aways to a
// derived table.
CellMap map_of(std::vector<Cell> cells) {
  const std::uint32_t w = 1, h = 1;
  cells.resize(25);
  for (std::uint16_t i = 0; i < 25; ++i) {
    cells[i].x = i % 5;
    cells[i].y = i / 5;
  }
  return CellMap(w, h, std::move(cells), {0});
}

TEST(LocationTableDerive, EmptyMapGivesTheDefaults) {
  const LocationTable t = LocationTable::derive_from_map(map_of({}));
  ASSERT_EQ(t.locations.size(), 1u);
  EXPECT_EQ(t.locations[0].graphic, 0);
  EXPECT_TRUE(t.styles.empty());
  EXPECT_TRUE(t.cut_upper.empty());
  EXPECT_TRUE(t.cut_ground.empty());
  EXPECT_EQ(t.group_starts[3], 95);
  EXPECT_EQ(t.default_cut_upper, 541);
  ASSERT_EQ(t.ruin_ground.size(), 1u);
  // The three values fit one run of numbers in rows of sixteen: 489 + 16 is 505, and 505 + 16 + 15
  // is 536.
  EXPECT_EQ(t.ruin_ground[0][0], 489);
  EXPECT_EQ(t.ruin_upper[0][0], 505);
  EXPECT_EQ(t.ruin_extra[0][15], 536);
}

TEST(LocationTableDerive, StylesCutAwaysAndTheBuildingGroupFromCells) {
  std::vector<Cell> cells(6);
  // A building of location 7: floors 20, 21 and roof 30 over two cells.
  cells[0].location = 7;
  cells[0].layers = {7, 20, 21, 30};
  cells[0].cut_upper = 0x9000;  // sorts above 300 as unsigned
  cells[0].cut_ground = 12;
  cells[1].location = 7;
  cells[1].layers = {7, 21, 31};
  cells[1].cut_upper = 300;
  cells[1].cut_ground = 12;
  // No location: the ground graphic names location 9; only two layers, no style.
  cells[2].layers = {9, 40};
  cells[2].cut_upper = 300;
  // Buildings whose location minus business type is 5 (twice) and 6 (once).
  for (int i : {3, 4}) {
    cells[i].location = 8;
    cells[i].business_row = 3;
    cells[i].site_class = 4;
  }
  cells[5].location = 9;
  cells[5].business_row = 3;
  cells[5].site_class = 12;
  const LocationTable t = LocationTable::derive_from_map(map_of(std::move(cells)));

  // The table reaches from 0 to the highest location named, which is 9, so it has ten entries,
  // including numbers that no cell uses.
  ASSERT_EQ(t.locations.size(), 10u);
  EXPECT_EQ(t.locations[9].graphic, 9);
  ASSERT_EQ(t.styles.size(), 1u);
  EXPECT_EQ(t.locations[7].style_ids, (std::vector<std::uint8_t>{0}));
  EXPECT_TRUE(t.locations[9].style_ids.empty());
  // The layers between the first and the last are floors and the last is a roof. Both cells feed
  // one style, and the 21 they share is listed once.
  EXPECT_EQ(t.styles[0].floors, (std::vector<std::int16_t>{20, 21}));
  EXPECT_EQ(t.styles[0].roofs, (std::vector<std::int16_t>{30, 31}));
  // Picks that skip the first entry could not reach 300 without the second one. As a signed value
  // 0x9000 is -28672, which a signed sort would have put in front.
  EXPECT_EQ(t.cut_upper, (std::vector<std::int16_t>{300, 300, static_cast<std::int16_t>(0x9000)}));
  EXPECT_EQ(t.cut_ground, (std::vector<std::int16_t>{12, 12}));
  // 8 - 3 = 5 occurs twice and 9 - 3 = 6 once; the start comes out as 5, the more frequent one, in
  // place of the 95 an empty map leaves here.
  EXPECT_EQ(t.group_starts[3], 5);
  EXPECT_EQ(t.group_starts[4], 245);
}

}  // namespace
}  // namespace vyr::core
