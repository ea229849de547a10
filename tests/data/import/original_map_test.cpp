/*
 * Writes city maps out as section 2 bytes, parses them again and compares the two maps field by
 * field. The maps come from three places: a strip of blocks with each stored kind set by hand, a
 * generated city, and single-cell maps whose stored form is bent through writer options or direct
 * byte edits. Payloads that break a layout rule must give an invalid, empty map. The last test
 * parses a block spelled out byte by byte and hands the result to the movement, pavement and
 * street drawing code, to show that the decoded values have the right effect there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <map>

#include "data/import/original_map.h"
#include "citygen/new_world.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/world/rng.h"
#include "tests/present/street/street_fixture.h"
#include "tests/citygen/citygen_fixture.h"
#include "synth/import/map_writer.h"

namespace vyr {
namespace {

using core::Cell;
using core::CellMap;
using test::Bytes;

// A w x h map of alleys (kind 12, no tail), as the reader builds them.
CellMap alley_map(std::uint32_t w, std::uint32_t h) {
  // Cells are stored block after block, 25 to a block and row by row inside it, so an index is not
  // y * width + x. With bx = 1 and by = 0, j = 5 lands at index 30 and stands for the cell at (5,
  // 1).
  std::vector<Cell> cells;
  for (std::uint32_t by = 0; by < h; ++by)
    for (std::uint32_t bx = 0; bx < w; ++bx)
      for (std::uint32_t j = 0; j < 25; ++j) {
        Cell c;
        c.kind = 12;
        c.site_class = 10;
        c.x = static_cast<std::uint16_t>(bx * 5 + j % 5);
        c.y = static_cast<std::uint16_t>(by * 5 + j / 5);
        // 255 and protection level 0 are what expect_same_cell demands of an imported cell,
        // whatever a new Cell starts with.
        c.owner_cache = 255;
        c.owner_shown = 255;
        c.protection_level = 0;
        cells.push_back(c);
      }
  return CellMap(w, h, std::move(cells), {});
}

Cell& first_cell(CellMap& m) { return *m.cell_at(0, 0); }

void expect_same_props(const std::vector<core::CellProp>& a, const std::vector<core::CellProp>& b) {
  // A fatal assertion leaves only this helper. That is enough to keep the loop from indexing past
  // the shorter list, but the caller carries on with its other checks.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].sprite, b[i].sprite);
    EXPECT_EQ(a[i].view, b[i].view);
    EXPECT_EQ(a[i].view_mirrored, b[i].view_mirrored);
    EXPECT_EQ(a[i].frame, b[i].frame);
    EXPECT_EQ(a[i].layer, b[i].layer);
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].sub_x, b[i].sub_x);
    EXPECT_EQ(a[i].sub_y, b[i].sub_y);
  }
}

// Every field section 2 carries for the cell's kind.
void expect_same_cell(const Cell& got, const Cell& want, std::uint8_t level, std::uint8_t block_byte) {
  SCOPED_TRACE("cell " + std::to_string(want.x) + "," + std::to_string(want.y) + " kind " +
               std::to_string(want.kind));
  const int k = want.kind;
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.part_kind, want.part_kind);
  EXPECT_EQ(got.rail_marker, want.rail_marker);
  // The level and the block byte come in as arguments because the section holds one of each per
  // block. The cell's own values in want may differ from what can be read back.
  EXPECT_EQ(got.level, level);
  EXPECT_EQ(got.no_cut, block_byte);
  EXPECT_EQ(got.layers, want.layers);
  EXPECT_EQ(got.layer_levels, want.layer_levels);
  EXPECT_EQ(got.location, want.location);
  EXPECT_EQ(got.cut_upper, want.cut_upper);
  EXPECT_EQ(got.cut_ground, want.cut_ground);
  EXPECT_EQ(got.layer_mask, want.layer_mask);
  EXPECT_EQ(got.anchor_x, want.anchor_x);
  EXPECT_EQ(got.anchor_y, want.anchor_y);
  // The parser returns props ordered by sub_y minus sub_x, both taken as signed bytes, while want
  // holds them in the order they were added. Sorting a copy by the same key lines them up. It has
  // to be a stable sort, since props with equal keys keep their stored order.
  std::vector<core::CellProp> props = want.props;
  std::stable_sort(props.begin(), props.end(), [](const core::CellProp& a, const core::CellProp& b) {
    return static_cast<std::int8_t>(a.sub_y) - static_cast<std::int8_t>(a.sub_x) <
           static_cast<std::int8_t>(b.sub_y) - static_cast<std::int8_t>(b.sub_x);
  });
  expect_same_props(got.props, props);
  if (k == 0) {
    EXPECT_EQ(got.shape, want.shape);
    EXPECT_EQ(got.road_flags, want.road_flags);
  }
  if (k >= 1 && k <= 10) {
    // Several of these fields are stored narrower than the Cell holds them: four bits of
    // known_mask, eleven of picture_id, one of lit_flag. The expected side is masked to match, and
    // vacant is compared only as zero or not zero.
    EXPECT_EQ(got.known_mask, want.known_mask & 0x0F);
    EXPECT_EQ(got.vacant != 0, want.vacant != 0);
    EXPECT_EQ(got.gang_nibbles, want.gang_nibbles);
    EXPECT_EQ(got.picture_id, want.picture_id & 0x7FF);
    EXPECT_EQ(got.lit_flag, want.lit_flag & 1);
    EXPECT_EQ(got.owner_aux, want.owner_aux);
  }
  if (k == 1 || k == 3 || k == 5 || k == 9) {
    EXPECT_EQ(got.status_byte, want.status_byte);
  }
  if (k == 3 || k == 5 || k == 9) {
    EXPECT_EQ(got.business_row, want.business_row);
    // Only the low 16 bits of site_base make the trip.
    EXPECT_EQ(got.site_base, want.site_base & 0xFFFF);
    EXPECT_EQ(got.standing, want.standing);
    EXPECT_EQ(got.business_net, want.business_net);
    EXPECT_EQ(got.weeks_held, want.weeks_held);
    EXPECT_EQ(got.business_param, want.business_param);
    EXPECT_EQ(got.reserve, want.reserve);
    EXPECT_EQ(got.goods, want.goods);
    EXPECT_EQ(got.works_due, want.works_due);
  }
  // Kind 6 shares the goods and works_due checks with the business kinds, but none of their other
  // business fields.
  if (k == 6) {
    EXPECT_EQ(got.goods, want.goods);
    EXPECT_EQ(got.works_due, want.works_due);
  }
  if (k == 7 || k == 8) {
    EXPECT_EQ(got.sub_kind, want.sub_kind);
  }
  if (k == 2 || k == 4) {
    const core::Premises& g = got.premises;
    const core::Premises& w = want.premises;
    EXPECT_EQ(got.has_premises, 1u);
    EXPECT_EQ(g.type, w.type);
    EXPECT_EQ(g.pct, w.pct);
    EXPECT_EQ(g.grade, w.grade);
    EXPECT_EQ(g.setup_state, w.setup_state & 7);
    EXPECT_EQ(g.instalments_left, w.instalments_left);
    EXPECT_EQ(g.spare, w.spare);
    EXPECT_EQ(g.claim_code, w.claim_code);
    EXPECT_EQ(g.net, w.net);
    EXPECT_EQ(g.net_shown, w.net_shown);
    EXPECT_EQ(g.revenue, w.revenue);
    EXPECT_EQ(g.cost, w.cost);
    EXPECT_EQ(g.stock_main, w.stock_main);
    EXPECT_EQ(g.stock_extra, w.stock_extra);
    EXPECT_EQ(g.stock_press, w.stock_press);
    EXPECT_EQ(g.instalment_due, w.instalment_due);
    EXPECT_EQ(g.link_x, w.link_x);
    EXPECT_EQ(g.link_y, w.link_y);
    // The owner of the premises is expected to be unset whatever want holds, so it is compared
    // with -1 and not with w.
    EXPECT_EQ(g.owner_gang, -1);
  } else {
    EXPECT_EQ(got.has_premises, 0u);
  }
  // Defaults of the import that differ from a new Cell.
  EXPECT_EQ(got.owner_cache, 255);
  EXPECT_EQ(got.owner_shown, 255);
  EXPECT_EQ(got.protection_level, 0);
  EXPECT_EQ(got.protector_gang, 255);
  EXPECT_EQ(got.owner_gang, -1);
  EXPECT_EQ(got.manager_id, 0u);
}

void expect_same_map(const CellMap& got, const CellMap& want) {
  // The flag, the block sizes and the cell count are asserted first, because the loops below index
  // both maps by want's dimensions and would run off a smaller result.
  ASSERT_EQ(got.valid, 1);
  ASSERT_EQ(got.blocks_w, want.blocks_w);
  ASSERT_EQ(got.blocks_h, want.blocks_h);
  EXPECT_EQ(got.map_seed, want.map_seed);
  EXPECT_EQ(got.map_value_b, want.map_value_b);
  EXPECT_EQ(got.map_value_c, want.map_value_c);
  EXPECT_EQ(got.map_values, want.map_values);
  ASSERT_EQ(got.cells.size(), static_cast<std::size_t>(want.blocks_w) * want.blocks_h * 25);
  for (std::size_t u = 0; u < want.block_count(); ++u) {
    EXPECT_EQ(got.block_kind[u], want.block_kind[u]);
    EXPECT_EQ(got.block_presence[u], want.block_presence[u]);
    EXPECT_EQ(got.block_standing[u], want.block_standing[u]);
    EXPECT_EQ(got.block_site_count[u], want.block_site_count[u]);
    EXPECT_EQ(got.block_level_floor[u], want.block_level_floor[u]);
  }
  for (std::uint32_t y = 0; y < want.height_cells(); ++y)
    for (std::uint32_t x = 0; x < want.width_cells(); ++x) {
      const Cell* g = got.cell_at(x, y);
      const Cell* w = want.cell_at(x, y);
      ASSERT_NE(g, nullptr);
      // Integer division rounds down to the block's top left cell: x = 13 gives 13 / 5 * 5 = 10.
      // That cell's level and no_cut are expected in all 25 cells of the block.
      const Cell* first = want.cell_at(x / 5 * 5, y / 5 * 5);
      expect_same_cell(*g, *w, first->level, first->no_cut);
      // Stops at the first cell that differs. One lost byte shifts every later cell, and a 14 x 12
      // block map has 4200 of them to report. HasFailure looks at the whole test, so an earlier
      // mismatch in the header or block checks ends the walk after one cell too.
      if (::testing::Test::HasFailure()) return;
    }
}

// One cell of every kind the section holds, each field set to a value that
// is not its default.
CellMap every_kind_map() {
  CellMap m = alley_map(3, 1);
  m.map_seed = 0xA1B2C3D4;
  m.map_value_b = 41;
  m.map_value_c = 7777;
  m.map_values = {1, 2, 3, 4, 5, 6, 7, 8};
  m.block_kind = {5, 17, 58};
  m.note_block_kind_change();
  m.block_presence[1] = {1, 2, 3, 4};
  m.block_standing[1] = {9, 8, 7, 6};
  m.block_site_count[2] = 3;
  m.block_level_floor[2] = 44;
  // Kinds 0, 3 and 9 appear more than once because their stored form also depends on the anchor or
  // the street form, which is set after the loop. The 17 entries fill the first 17 of the 75
  // cells; the rest stay alleys, apart from cell 30.
  const int kinds[] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9, 9, 10, 12, 13};
  int n = 0;
  for (int kind : kinds) {
    Cell& c = m.cells[static_cast<std::size_t>(n)];
    c.kind = static_cast<std::uint8_t>(kind);
    c.level = 90;
    // Values built from n differ from cell to cell, so a field read from the neighbouring cell
    // shows up as a mismatch.
    c.part_kind = static_cast<std::uint8_t>(n + 1);
    c.rail_marker = static_cast<std::uint8_t>(200 + n);
    c.layers = {static_cast<std::uint16_t>(1000 + n), 0xFFFE};
    c.layer_levels = {1, static_cast<std::uint8_t>(n)};
    c.location = static_cast<std::uint16_t>(300 + n);
    c.cut_upper = 0x8001;
    c.cut_ground = 12;
    c.layer_mask = 0x81;
    // The last two bytes are the sort keys. 0xFF has to count as -1: read as 255 it would put the
    // second prop behind the first.
    c.props = {{10, 1, 2, 3, 4, 5, 0x01, 0x05}, {11, 0, 0, 0, 0, 6, 0x00, 0xFF}};
    // From here on each cell gets every field, whether or not its kind stores it. expect_same_cell
    // picks out the ones that the kind carries.
    c.shape = 93;
    c.road_flags = 3;
    c.known_mask = 0x0A;
    c.vacant = 1;
    c.gang_nibbles = 0xBEEF;
    c.picture_id = 0x5A5;
    c.lit_flag = 1;
    c.owner_aux = 77;
    c.status_byte = 6;
    c.business_row = 14;
    c.site_base = 4321;
    c.standing = 12;
    // Negative amounts show a lost sign, 65535 in goods shows a 16-bit value read as signed, and
    // the four different bytes of 0x01020304 show a wrong byte order.
    c.business_net = -300;
    c.weeks_held = 520;
    c.business_param = 115;
    c.reserve = -123456;
    c.goods = {1, 2, 65535};
    c.works_due = 0x01020304;
    c.sub_kind = 4;
    c.premises.type = 3;
    c.premises.pct = 90;
    c.premises.grade = 11;
    c.premises.setup_state = 4;
    c.premises.instalments_left = 5;
    c.premises.spare = 6;
    c.premises.claim_code = 7;
    c.premises.net = -9;
    c.premises.net_shown = 10;
    c.premises.revenue = 11;
    c.premises.cost = 12;
    c.premises.stock_main = 13;
    c.premises.stock_extra = 14;
    c.premises.stock_press = 15;
    c.premises.instalment_due = 160000;
    c.premises.link_x = 3;
    c.premises.link_y = 4;
    ++n;
  }
  // The street's 7-byte form, and anchored building parts.
  m.cells[1].site_class = 1;
  // Cell 5 is a kind 3 and cell 12 the middle one of the three kind 9 cells. The anchor turns both
  // into the class 5 form, while their unanchored twins read back as class 4 and class 8.
  m.cells[5].anchor_x = 2;
  m.cells[5].anchor_y = 1;
  m.cells[12].anchor_x = 4;
  m.cells[12].anchor_y = 4;
  // A cell of the second block anchored in its own block.
  m.cells[30].kind = 3;
  // Cell 30 lies at (5, 1). Anchors are map coordinates, and the second block covers columns 5 to
  // 9, so (7, 2) is inside it.
  m.cells[30].anchor_x = 7;
  m.cells[30].anchor_y = 2;
  return m;
}

TEST(OriginalMap, EveryKindReadsBackFieldForField) {
  const CellMap want = every_kind_map();
  const CellMap got = data::parse_original_map(test::write_original_map(want));
  expect_same_map(got, want);
  // The class each kind's stored form gives.
  const std::uint8_t classes[] = {0, 1, 2, 3, 4, 5, 11, 12, 13, 6, 7, 8, 5, 8, 9, 10, 10};
  // The kind alone does not settle the class: kind 3 gives 4 or 5, kind 9 gives 8 or 5, and kinds
  // 12 and 13 both give 10. The index is streamed so that a failure names its cell.
  for (std::size_t i = 0; i < std::size(classes); ++i) EXPECT_EQ(got.cells[i].site_class, classes[i]) << i;
  EXPECT_EQ(got.cells[5].site_class, 5);
  // Key B - A: 0x05 - 0x01 = 4 and -1 - 0 = -1, so the second prop comes first.
  EXPECT_EQ(got.cells[0].props[0].sprite, 11);
  // The last cell of the third block. Cells differ in length by kind, so finding an alley here
  // shows that the reader is still in step at the end.
  EXPECT_EQ(got.cell_at(14, 4)->kind, 12);
}

TEST(OriginalMap, GeneratedCityReadsBackForEveryCarriedField) {
  core::CityParams params;
  params.width = 14;
  params.height = 12;
  params.seed = 20260;
  const data::EconomicModel economy = test::full_economy();
  const core::LocationTable table = test::usable_locations();
  std::optional<core::GeneratedCity> city;
  core::populate_new_world(city, params, economy, table, nullptr, {}, {}, nullptr, nullptr, nullptr, nullptr);
  // Generation reports failure through an empty optional, which must not be dereferenced below.
  ASSERT_TRUE(city.has_value());
  // Works on a copy, so the header values below can be set to known numbers without touching the
  // generated city.
  CellMap want = city->map;
  ASSERT_EQ(want.blocks_w, 14u);
  want.map_seed = 99;
  want.map_value_b = 3;
  // The section keeps one level and block byte a block; anchors stay in
  // reach of their block, as the builder makes them.
  const CellMap got = data::parse_original_map(test::write_original_map(want));
  expect_same_map(got, want);
}

// Puts w in the header in place of the map's real width. The corner table has (w + 1) x (h + 1)
// entries, so for 0xFFFFFFFF the sum w + 1 wraps to 0 in 32 bits and the table would seem to need
// no bytes at all.
test::MapWriteOptions header_w(std::uint32_t w) {
  test::MapWriteOptions o;
  o.header_w = w;
  return o;
}
// Takes one flag per corner, so a single block needs four. An entry with flag 0 is four bytes
// long, as one_building_section lays it out.
test::MapWriteOptions corners(std::vector<std::uint32_t> flags) {
  test::MapWriteOptions o;
  o.corner_flags = std::move(flags);
  return o;
}
test::MapWriteOptions closing(std::vector<std::vector<std::uint8_t>> records) {
  test::MapWriteOptions o;
  o.closing = std::move(records);
  return o;
}

// The payload is made by a function, so each one is built only when its case runs, under that
// case's trace. A case without a check tests validity alone.
struct MapCase {
  const char* name;
  std::function<Bytes()> make;
  bool valid;
  std::function<void(const CellMap&)> check = nullptr;
};

Bytes with_cell(const std::function<void(Cell&, test::CellEncoding&)>& edit, test::MapWriteOptions o = {},
                std::uint32_t w = 1, std::uint32_t h = 1) {
  // The edit gets two objects because some stored values have no place in a Cell, such as an
  // anchor row of 0x10000, an object count or props that the reader drops. The encoding is tied to
  // cell index 0, the same cell that first_cell returns.
  CellMap m = alley_map(w, h);
  test::CellEncoding enc;
  edit(first_cell(m), enc);
  return test::OriginalMapWriter{}.write(m, o, {{0, enc}});
}

TEST(OriginalMap, HeaderLayoutAndKindForms) {
  // The direct edits rely on fixed offsets. W starts at byte 8 and H at byte 12, low byte first,
  // so 0x01, 0x02 is 0x0201 = 513, one more than the 512 that still reads. The first cell's kind
  // is at 324 + 16 + 17 = 357, behind the header, four corner entries and the block header. For
  // kind 0, an anchor row of 0x10000 must act like row 0, which is what its low 16 bits hold,
  // while row 3 gives class 1.
  const std::vector<MapCase> cases = {
      {"w of 2^32 - 1", [] { return test::write_original_map(alley_map(1, 1), header_w(0xFFFFFFFF)); }, false},
      {"w0 exact", [] { Bytes b = test::write_original_map(alley_map(1, 1)); b[8] = 0; return b; }, false},
      {"h513", [] { Bytes b = test::write_original_map(alley_map(1, 1)); b[12] = 0x01; b[13] = 0x02; return b; }, false},
      {"w513", [] { Bytes b = test::write_original_map(alley_map(1, 1)); b[8] = 0x01; b[9] = 0x02; return b; }, false},
      {"512x1", [] { return test::write_original_map(alley_map(512, 1)); }, true,
       [](const CellMap& m) { EXPECT_EQ(m.cells.size(), 512u * 25); EXPECT_NE(m.cell_at(2559, 4), nullptr); }},
      {"short header", [] { return Bytes(101, 0); }, false},
      {"corners of 4 and 16 bytes",
       [] { return test::write_original_map(alley_map(1, 1), corners({0, 1, 0, 7})); }, true},
      {"kind 0 row 0: 5-byte tail", [] { return with_cell([](Cell& c, auto&) { c.kind = 0; }); }, true,
       [](const CellMap& m) { EXPECT_EQ(m.cells[0].site_class, 0); }},
      {"kind 0 row 0x10000: 5-byte tail",
       [] { return with_cell([](Cell& c, auto& e) { c.kind = 0; e.anchor_row = 0x10000; }); }, true,
       [](const CellMap& m) { EXPECT_EQ(m.cells[0].site_class, 0); }},
      {"kind 0 row 3: 7-byte tail", [] { return with_cell([](Cell& c, auto& e) { c.kind = 0; e.anchor_row = 3; }); },
       true, [](const CellMap& m) { EXPECT_EQ(m.cells[0].site_class, 1); }},
      {"kind 9 col -1: 49 bytes, class 8",
       [] { return with_cell([](Cell& c, auto&) { c.kind = 9; c.business_row = 3; }); }, true,
       [](const CellMap& m) { EXPECT_EQ(m.cells[0].site_class, 8); EXPECT_EQ(m.cells[0].business_row, 3); }},
      {"kind 9 col 2: 45 bytes, class 5, business",
       [] { return with_cell([](Cell& c, auto& e) { c.kind = 9; c.business_row = 3; e.anchor_col = 2; e.anchor_row = 1; }); },
       true,
       [](const CellMap& m) {
         EXPECT_EQ(m.cells[0].site_class, 5);
         EXPECT_EQ(m.cells[0].business_row, 3);
         EXPECT_EQ(m.cells[0].anchor_x, 2);
         EXPECT_EQ(m.cells[0].anchor_y, 1);
       }},
      {"kind 9 col -3: 45 bytes, class 5, business defaults",
       [] { return with_cell([](Cell& c, auto& e) { c.kind = 9; c.business_row = 3; c.standing = 1; e.anchor_col = -3; }); },
       true,
       [](const CellMap& m) {
         // The cell was written with business row 3 and standing 1, but neither comes back: column
         // -3 takes the short form like column 2, yet leaves the defaults 128 and 8. Only column
         // -1 in the case above gives class 8.
         EXPECT_EQ(m.cells[0].site_class, 5);
         EXPECT_EQ(m.cells[0].business_row, 128);
         EXPECT_EQ(m.cells[0].standing, 8);
       }},
      {"kind 5 with one object", [] { return with_cell([](Cell& c, auto& e) { c.kind = 5; e.object_count = 1; }); },
       false},
      {"kind 6 with no object", [] { return with_cell([](Cell& c, auto&) { c.kind = 6; }); }, true},
      {"kind 11", [] { Bytes b = test::write_original_map(alley_map(1, 1)); b[324 + 16 + 17] = 11; return b; }, false},
      {"kind 14", [] { Bytes b = test::write_original_map(alley_map(1, 1)); b[324 + 16 + 17] = 14; return b; }, false},
      {"props: dropped, keys signed, equal keys in order",
       [] {
         return with_cell([](Cell&, test::CellEncoding& e) {
           // The sort key is key_b minus key_a as signed bytes. Sprite 3 has 1 - (-1) = 2 and goes
           // last; with unsigned bytes it would be 1 - 255 = -254 and go first. Sprites 4 and 5
           // tie at 1 and keep their stored order, which gives 6, 4, 5, 3.
           e.raw_props = {{.sprite = 1, .type = 15},             // dropped: type
                          {.sprite = 2, .link = -1},             // dropped: link
                          {.sprite = 3, .key_a = 0xFF, .key_b = 0x01},  // key 2
                          {.sprite = 4, .key_a = 0, .key_b = 1},        // key 1
                          {.sprite = 5, .key_a = 3, .key_b = 4},        // key 1, after sprite 4
                          {.sprite = 6, .key_a = 0, .key_b = 0}};       // key 0
         });
       },
       true,
       [](const CellMap& m) {
         std::vector<int> sprites;
         for (const auto& p : m.cells[0].props) sprites.push_back(p.sprite);
         EXPECT_EQ(sprites, (std::vector<int>{6, 4, 5, 3}));
       }},
      {"closing list with records",
       [] { return test::write_original_map(alley_map(1, 1), closing({{1, 0, 2, 0}, {0, 0, 0, 0}})); }, true},
      {"closing list cut short",
       [] { Bytes b = test::write_original_map(alley_map(1, 1), closing({{1, 0, 2, 0}})); b.pop_back(); return b; },
       false},
      {"one byte after the closing list",
       [] { Bytes b = test::write_original_map(alley_map(1, 1)); b.push_back(0); return b; }, false},
      {"cut inside a block", [] { Bytes b = test::write_original_map(alley_map(2, 1)); b.resize(b.size() - 30); return b; },
       false},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CellMap m = data::parse_original_map(c.make());
    EXPECT_EQ(m.valid, c.valid ? 1 : 0);
    // A refused payload must leave nothing half read: no cells, no index and a width of 0, even
    // when the fault lies at the very end of the bytes.
    if (!c.valid) {
      EXPECT_TRUE(m.cells.empty());
      EXPECT_TRUE(m.cell_index.empty());
      EXPECT_EQ(m.blocks_w, 0u);
    }
    if (c.valid && c.check) c.check(m);
  }
}

TEST(OriginalMap, LargeDeclaredSizeOnASmallPayloadReservesNothing) {
  // 512 x 512 blocks declared over a few hundred bytes: refused before any
  // cell or index entry is reserved.
  Bytes b = test::write_original_map(alley_map(1, 1));
  // Both sizes become 0x0200 = 512, the largest value that the header check lets through, so the
  // refusal has to come from a later test.
  b[8] = 0x00; b[9] = 0x02; b[12] = 0x00; b[13] = 0x02;
  // Leaves room for 513 x 513 corner entries of four bytes, 1,052,676 in all, but none for the
  // 262,144 blocks that would have to follow.
  b.resize(324 + 513 * 513 * 4, 0);
  const CellMap m = data::parse_original_map(b);
  EXPECT_EQ(m.valid, 0);
  // Capacity is checked and not size, because a vector that was reserved and then cleared also has
  // size 0 but keeps its memory.
  EXPECT_EQ(m.cell_index.capacity(), 0u);
  EXPECT_EQ(m.cells.capacity(), 0u);
}

// One block of section 2 written out byte by byte: a kind-3 building at
// (1, 1) behind a pavement at (1, 0), alleys elsewhere.
Bytes one_building_section() {
  Bytes b(324, 0);
  b[8] = 1;   // W = 1
  b[12] = 1;  // H = 1
  b.insert(b.end(), 16, 0);  // four corner entries of flag 0
  // Block header: level 0x20, two byte layers, kind 58, per-gang bytes, block byte 0.
  const Bytes block = {0x20, 0, 0, 0, 58, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), block.begin(), block.end());
  const Bytes alley = {12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,  // kind, no anchor, row 0
                       0, 0, 0, 255, 0, 0, 0, 0, 0, 0,           // bytes (no rail), no prop, no layer
                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};   // tile values, mask
  const Bytes street = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                        0, 0, 0, 255, 0, 0, 0, 0, 0, 1,          // one layer
                        1, 0, 0,                                 // tile 1 (ground), byte 0
                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,
                        41, 1, 0, 0, 0};                         // shape 41, pavement; 5-byte tail
  const Bytes building_head = {3, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                               3, 0, 0, 255, 0, 0, 0, 0, 0, 2,   // source byte 3; two layers
                               1, 0, 3, 0, 0, 2,                 // tiles 1 and 3, bytes 0 and 2
                               0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}; // graphic 0, no cut-aways, mask 0
  // The tail of an unanchored kind 3 cell, kept apart from the head because it follows directly
  // after the mask byte.
  Bytes tail(45, 0);
  tail[1] = 0x03;   // status byte
  // Low byte first, the two picture bytes make 0xFCC5, and masking with 0x7FF leaves 0x4C5.
  tail[6] = 0xC5;   // picture id 0x4C5: as flags it would be 0x40 | 0x80 | 0x400
  tail[7] = 0xFC;   // (the top five bits are not the picture's)
  tail[8] = 0x01;   // lit flag
  tail[12] = 0x80;  // no business type
  tail[17] = 8;
  tail[30] = 100;
  // j runs row by row, so j = 1 is the cell at (1, 0) and j = 6 the one at (1, 1). Only the
  // building is followed by the separate tail; the other two arrays are complete cells.
  for (int j = 0; j < 25; ++j) {
    const Bytes& cell = j == 1 ? street : j == 6 ? building_head : alley;
    b.insert(b.end(), cell.begin(), cell.end());
    if (j == 6) b.insert(b.end(), tail.begin(), tail.end());
  }
  b.insert(b.end(), 4, 0);  // empty closing list
  return b;
}

TEST(OriginalMap, AKindThreeCellsStatusLitAndPictureBytesNeitherShutNorMarkTheBuilding) {
  CellMap map = data::parse_original_map(one_building_section());
  ASSERT_EQ(map.valid, 1);
  // A reference into the map's own storage, so the map has to stay in place while the systems
  // below use it.
  const Cell& c = *map.cell_at(1, 1);
  ASSERT_EQ(c.kind, 3);
  EXPECT_EQ(c.site_class, 4);
  EXPECT_EQ(c.layers, (std::vector<std::uint16_t>{1, 3}));
  EXPECT_EQ(c.status_byte, 3);
  EXPECT_EQ(c.lit_flag, 1);
  EXPECT_EQ(c.picture_id, 0x4C5);
  // The picture bytes have many bits set. A reader that took them for flags would leave something
  // here or in the state and fire fields below.
  EXPECT_EQ(c.flags, 0);
  EXPECT_EQ(c.state_code, 0);
  EXPECT_EQ(c.scorched(), 0);
  EXPECT_EQ(c.fire_damage_stage, 0);

  // The walkers: the building takes the gang's men and the pedestrians.
  core::EntityStore store;
  core::MovementSystem movement;
  core::PavementSystem pavement;
  // The systems keep plain pointers to the map and to each other's data, so these are set before
  // anything is asked of them, and the locals must outlive the calls.
  movement.map = &map;
  movement.pavement = &pavement;
  pavement.map = &map;
  movement.bind_entities(store);
  pavement.bind(store, map, movement);
  // A fixed seed keeps the answer the same from run to run.
  core::DefaultRng rng(1);
  EXPECT_TRUE(pavement.site_accepts(1, 1, 0, movement, rng));
  EXPECT_TRUE(pavement.site_reachable(1, 1, movement, nullptr));
  EXPECT_FALSE(c.is_closed());

  // The street view: walls under a roof, and no flames.
  namespace st = test::street;
  const st::StreetArt art;
  game::StreetRenderer r(&map, &art.tiles, &art.graphics);
  art.attach(r);
  const game::ScrollBounds bounds = r.scroll_bounds();
  game::Camera cam;
  // Aims the camera at the middle of the scroll area, where the single block is drawn.
  cam.x = static_cast<float>(bounds.left + bounds.right) / 2;
  cam.y = static_cast<float>(bounds.top + bounds.bottom) / 2;
  cam.zoom = 0.5f;
  present::Framebuffer fb(640, 480);
  fb.clear(0);
  r.draw(fb, cam);
  // This also backs up the flame count below: in an empty frame, finding no flames would prove
  // nothing.
  EXPECT_GT(st::count_colour(fb, st::colour(st::tile_index(st::kTileWall))), 100);
  int flames = 0;
  for (int k = 0; k < st::kBurningPictures; ++k) flames += st::count_colour(fb, st::colour(st::burning_index(k)));
  EXPECT_EQ(flames, 0);
}

}  // namespace
}  // namespace vyr
