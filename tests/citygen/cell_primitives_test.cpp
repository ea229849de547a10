/*
 * Exercises the lowest-level cell writers of the city builder: tiles, stacked locations, props,
 * block rings, ground fill and the special cells. The tests share one method: record the detail
 * generator's state, run a reference Msvc1998Rng from that same state to predict the draws, call
 * the builder, then compare the cell and the number of steps taken. Draw counts matter as much as
 * results, because one extra or missing draw shifts everything built afterwards. The reference
 * draws must follow the builder's own order.
 */
#include <gtest/gtest.h>

#include "tests/citygen/citygen_fixture.h"

namespace vyr::core {
namespace {

using test::BlankBuilder;
using test::steps_between;

// Each case breaks one list of an otherwise complete table, so a failure points at the one
// requirement that is no longer checked.
TEST(CellPrimitives, TableUsableOnlyWithEveryListItNeeds) {
  struct Case {
    const char* what;
    void (*spoil)(LocationTable&);
    bool usable;
  };
  const Case cases[] = {
      {"complete", [](LocationTable&) {}, true},
      {"no locations", [](LocationTable& t) { t.locations.clear(); }, false},
      {"no styles", [](LocationTable& t) { t.styles.clear(); }, false},
      {"13 group starts", [](LocationTable& t) { t.group_starts.resize(13); }, false},
      {"3 upper cut-aways", [](LocationTable& t) { t.cut_upper.resize(3); }, false},
      {"3 ground cut-aways", [](LocationTable& t) { t.cut_ground.resize(3); }, false},
  };
  for (const Case& c : cases) {
    BlankBuilder b({}, true);
    // The builder was constructed with the address of this table, so a change made now is still
    // seen by the call below.
    c.spoil(*b.table);
    EXPECT_EQ(b->location_table_usable(), c.usable) << c.what;
  }
  // Without a table the fixture passes a null pointer, which must count as unusable.
  BlankBuilder none;
  EXPECT_FALSE(none->location_table_usable());
}

TEST(CellPrimitives, TileAndCutAwayPicks) {
  BlankBuilder none;
  Cell& c = none->cell_of(0, 0, 2, 2);
  std::uint32_t before = none.detail();
  none->set_cell_tile(c, 41);
  EXPECT_EQ(c.layers, std::vector<std::uint16_t>{41});
  EXPECT_EQ(c.layer_levels, std::vector<std::uint8_t>{0});
  EXPECT_EQ(c.location, 41);
  // The cut-away fields are compared as signed 16-bit values, so that "no cut-away" reads as -1.
  EXPECT_EQ(static_cast<std::int16_t>(c.cut_upper), -1);
  EXPECT_EQ(static_cast<std::int16_t>(c.cut_ground), -1);
  EXPECT_EQ(none.detail(), before);

  // With a table: two draws, entry 0 of either list is never taken.
  BlankBuilder b({}, true);
  bool upper_seen[4] = {}, ground_seen[4] = {};
  // All rounds write the same cell, but the generator runs on between them, so the picks vary.
  for (int i = 0; i < 200; ++i) {
    Cell& d = b->cell_of(1, 1, 1, 1);
    before = b.detail();
    // The reference starts from the state the builder is about to use, so its next two values are
    // the ones the builder will draw.
    Msvc1998Rng ref(before);
    const std::uint32_t r1 = ref.next(), r2 = ref.next();
    b->set_cell_tile(d, 54);
    EXPECT_EQ(steps_between(before, b.detail()), 2);
    // The remainder picks among the last three of four entries. For r1 = 5, 5 % 3 = 2 and the
    // result is 900 + 1 + 2 = 903.
    EXPECT_EQ(static_cast<std::int16_t>(d.cut_upper), 900 + 1 + static_cast<int>(r1 % 3));
    EXPECT_EQ(static_cast<std::int16_t>(d.cut_ground), 910 + 1 + static_cast<int>(r2 % 3));
    // The fixture's lists hold consecutive numbers, so subtracting the first one gives the index
    // of the entry picked.
    upper_seen[static_cast<std::int16_t>(d.cut_upper) - 900] = true;
    ground_seen[static_cast<std::int16_t>(d.cut_ground) - 910] = true;
  }
  EXPECT_FALSE(upper_seen[0]);
  EXPECT_FALSE(ground_seen[0]);
  EXPECT_TRUE(upper_seen[1] && upper_seen[2] && upper_seen[3]);
  EXPECT_TRUE(ground_seen[1] && ground_seen[2] && ground_seen[3]);
}

// place_location on a table whose lists have one entry each, so that the
// layers are fixed and the draw count is what varies.
TEST(CellPrimitives, PlaceLocationLayersAndDraws) {
  struct Case {
    const char* what;
    void (*shape_table)(LocationTable&);
    // The location is the group's start plus the offset. Flip 0 means no extra layer, 1 asks for
    // one, and 2 leaves it to a draw.
    int group, offset, floors, flip;
    std::vector<std::uint16_t> layers;
    // One level per layer. The ground is at 0 and floors rise by two, so two floors sit at 2 and
    // 4; an extra then takes 6 and pushes the roof from 6 to 7.
    std::vector<std::uint8_t> levels;
    // Written as a sum in the table: two cut-away picks, then one each for a drawn flip, the
    // style, every floor, the extra and the roof. An empty list costs no draw, so empty floors
    // leave 2 + 1 + 1.
    int draws;
    int location;
  };
  // Leaves the table as built. Having no capture, it converts to the plain function pointer that
  // Case stores.
  const auto keep = [](LocationTable&) {};
  // group 3 starts at 95: location 95 + 4 = 99 has graphic 1099.
  const Case cases[] = {
      {"two floors, extra, roof", keep, 3, 4, 2, 1, {1099, 500, 500, 600, 700}, {0, 2, 4, 6, 7}, 2 + 1 + 2 + 1 + 1, 99},
      {"no flip: no extra", keep, 3, 4, 2, 0, {1099, 500, 500, 700}, {0, 2, 4, 6}, 2 + 1 + 2 + 1, 99},
      {"empty floors repeat the ground graphic",
       [](LocationTable& t) { t.styles[0].floors.clear(); }, 3, 4, 2, 0, {1099, 1099, 1099, 700}, {0, 2, 4, 6}, 2 + 1 + 1, 99},
      {"extra without roof takes the last step",
       [](LocationTable& t) { t.styles[0].roofs.clear(); }, 3, 4, 1, 1, {1099, 500, 600}, {0, 2, 3}, 2 + 1 + 1 + 1, 99},
      {"no style ids: single layer", [](LocationTable& t) { t.locations[99].style_ids.clear(); }, 3, 4, 2, 1, {1099}, {0}, 2, 99},
      {"style out of range: single layer", [](LocationTable& t) { t.locations[99].style_ids = {5}; }, 3, 4, 2, 1, {1099}, {0},
       2 + 1, 99},
      {"offset past the table: ground graphic", keep, 13, 400, 2, 2, {54}, {0}, 2, 54},
      {"negative location: ground graphic", keep, 0, -1, 2, 2, {54}, {0}, 2, 54},
      {"group past the starts: ground graphic", keep, 14, 0, 2, 2, {54}, {0}, 2, 54},
      {"no extras: flip draw still taken", [](LocationTable& t) { t.styles[0].extras.clear(); }, 3, 4, 1, 2, {1099, 500, 700},
       {0, 2, 4}, 2 + 1 + 1 + 1 + 1, 99},
  };
  for (const Case& c : cases) {
    BlankBuilder b({}, true);
    // Every case has its own builder and table, so reshaping one cannot affect the next.
    c.shape_table(*b.table);
    Cell& cell = b->cell_of(2, 2, 1, 1);
    const std::uint32_t before = b.detail();
    b->place_location(cell, c.group, c.offset, c.floors, c.flip);
    EXPECT_EQ(cell.layers, c.layers) << c.what;
    EXPECT_EQ(cell.layer_levels, c.levels) << c.what;
    EXPECT_EQ(cell.location, c.location) << c.what;
    EXPECT_EQ(steps_between(before, b.detail()), c.draws) << c.what;
  }
}

TEST(CellPrimitives, PlaceLocationFlipTwoDrawsTheFlip) {
  // With flip 2 the extra layer appears exactly when the flip draw is odd.
  BlankBuilder b({}, true);
  int with_extra = 0;
  for (int i = 0; i < 64; ++i) {
    Msvc1998Rng ref(b.detail());
    // Skips the two cut-away picks, which come before the flip.
    ref.next();
    ref.next();
    const bool odd = (ref.next() & 1u) != 0;
    Cell& cell = b->cell_of(0, 0, 2, 2);
    b->place_location(cell, 3, 0, 1, 2);
    // Ground, one floor and the roof make three layers; the extra is the fourth.
    EXPECT_EQ(cell.layers.size(), odd ? 4u : 3u);
    with_extra += odd;
  }
  // Both outcomes must turn up in the 64 rounds, or the loop would have tested only one of them.
  EXPECT_GT(with_extra, 0);
  EXPECT_LT(with_extra, 64);
}

TEST(CellPrimitives, PlaceLocationWithoutTableDrawsNothing) {
  BlankBuilder b;
  Cell& cell = b->cell_of(0, 0, 2, 2);
  const std::uint32_t before = b.detail();
  // Two floors are requested, yet without a table only the ground tile 54 is written.
  b->place_location(cell, 3, 4, 2, 2);
  EXPECT_EQ(cell.layers, std::vector<std::uint16_t>{54});
  EXPECT_EQ(cell.location, 54);
  EXPECT_EQ(b.detail(), before);
}

TEST(CellPrimitives, PropPositionsComeFromTwoDraws) {
  BlankBuilder b;
  const std::uint32_t before = b.detail();
  Msvc1998Rng ref(before);
  const std::uint32_t r1 = ref.next(), r2 = ref.next();
  b->add_prop(1, 2, 3, 4, 2, 29);
  // A second prop on the same cell is appended after the first and takes two draws of its own,
  // hence four in total below.
  b->add_prop(1, 2, 3, 4, 1, 30);
  const auto& p = b.cell(1, 2, 3, 4).props;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].sprite, 29);
  EXPECT_EQ(p[0].kind, 2);
  // Keeps the position within 16 to 79. For r1 = 200, 200 & 63 = 8 and sub_x is 24.
  EXPECT_EQ(p[0].sub_x, 16 + (r1 & 63));
  EXPECT_EQ(p[0].sub_y, 16 + (r2 & 63));
  EXPECT_EQ(p[0].view + p[0].view_mirrored + p[0].frame + p[0].layer, 0);
  EXPECT_EQ(p[1].sprite, 30);
  EXPECT_EQ(steps_between(before, b.detail()), 4);
}

TEST(CellPrimitives, RingPiecesAndCornerLamps) {
  // Expected piece by row, then column. The -1 entries are the inner three by three cells, which
  // the ring leaves untouched.
  const int graphic[5][5] = {{5, 3, 3, 3, 4}, {1, -1, -1, -1, 0}, {1, -1, -1, -1, 0}, {1, -1, -1, -1, 0}, {6, 2, 2, 2, 7}};
  // Search detail states for each lamp pattern; without a table the ring
  // draws only its two lamp chances and their props.
  int seen = 0;
  for (std::uint32_t seed = 1; seed < 400 && seen != 15; ++seed) {
    BlankBuilder b({}, false, 12, 12, seed);
    Msvc1998Rng ref(b.detail());
    const bool lamp_a = (ref.next() & 3u) == 0;
    // A placed lamp draws its prop position before the second chance is drawn, so the reference
    // has to skip those two values first.
    if (lamp_a) ref.next(), ref.next();
    const bool lamp_b = (ref.next() & 3u) == 0;
    const std::uint32_t before = b.detail();
    b->build_block_ring(4, 5);
    for (int cy = 0; cy < 5; ++cy)
      for (int cx = 0; cx < 5; ++cx) {
        const Cell& c = b.cell(4, 5, cx, cy);
        const int g = graphic[cy][cx];
        if (g < 0) {
          EXPECT_TRUE(c.layers.empty());
          continue;
        }
        EXPECT_EQ(c.layers, std::vector<std::uint16_t>{static_cast<std::uint16_t>(g)});
        EXPECT_EQ(c.shape, g);
        EXPECT_EQ(c.road_flags, 3);
        EXPECT_EQ(c.site_class, 1);
        EXPECT_EQ(c.kind, 0);
      }
    EXPECT_EQ(b.cell(4, 5, 0, 0).props.size(), lamp_a ? 1u : 0u);
    EXPECT_EQ(b.cell(4, 5, 4, 4).props.size(), lamp_b ? 1u : 0u);
    if (lamp_a) {
      EXPECT_EQ(b.cell(4, 5, 0, 0).props[0].sprite, 29);
    }
    // Two chances plus two position draws per lamp: 2, 4 or 6 steps.
    EXPECT_EQ(steps_between(before, b.detail()), 2 + 2 * (lamp_a + lamp_b));
    // One bit per lamp pattern: the first lamp alone sets 1 << 2. All four patterns together give
    // 15, which ends the search.
    seen |= 1 << (lamp_a * 2 + lamp_b);
  }
  EXPECT_EQ(seen, 15);

  // With a table every one of the 16 pieces takes its two cut-away picks.
  BlankBuilder t({}, true);
  Msvc1998Rng ref(t.detail());
  // The 16 pieces make all their picks, 32 draws, before the first lamp chance.
  for (int i = 0; i < 32; ++i) ref.next();
  const bool a = (ref.next() & 3u) == 0;
  if (a) ref.next(), ref.next();
  const bool c = (ref.next() & 3u) == 0;
  const std::uint32_t before = t.detail();
  t->build_block_ring(0, 0);
  EXPECT_EQ(steps_between(before, t.detail()), 32 + 2 + 2 * (a + c));
  EXPECT_NE(static_cast<std::int16_t>(t.cell(0, 0, 4, 4).cut_upper), -1);
}

TEST(CellPrimitives, GroundFillAndSpecialCells) {
  BlankBuilder b;
  // Dirties the centre cell first, to prove that the fill resets old contents instead of only
  // adding ground.
  Cell& old = b->cell_of(3, 3, 2, 2);
  old.kind = 9;
  old.business_row = 12;
  old.props.push_back({});
  b->fill_block_ground(3, 3);
  for (int cy = 1; cy <= 3; ++cy)
    for (int cx = 1; cx <= 3; ++cx) {
      const Cell& c = b.cell(3, 3, cx, cy);
      EXPECT_EQ(c.kind, 0);
      EXPECT_EQ(c.shape, 54);
      EXPECT_EQ(c.road_flags, 0);
      EXPECT_EQ(c.layers, std::vector<std::uint16_t>{54});
      EXPECT_EQ(c.business_row, 128);
      EXPECT_TRUE(c.props.empty());
      // Map coordinates survive the reset: block 3 starts at 15, so its inner cells run from 16 to
      // 18.
      EXPECT_EQ(c.x, 3 * 5 + cx);
      EXPECT_EQ(c.y, 3 * 5 + cy);
    }

  struct Case {
    const char* what;
    void (*make)(CityBuilder&);
    // A graphic of -1 means that the cell must end up with no layers at all.
    int kind, part, role, graphic;
  };
  const Case cases[] = {
      {"centre", [](CityBuilder& c) { c.make_centre_cell(1, 1, 2, 2); }, 1, 1, 2, 307},
      {"civic 6", [](CityBuilder& c) { c.make_civic6_cell(1, 1, 2, 2); }, 6, 6, 13, 245},
      {"civic 7", [](CityBuilder& c) { c.make_civic7_cell(1, 1, 2, 2); }, 7, 7, 6, -1},
      {"lot", [](CityBuilder& c) { c.make_lot_cell(1, 1, 2, 2); }, 8, 8, 7, -1},
      {"part", [](CityBuilder& c) { c.make_part_cell(1, 1, 2, 2, 1, 3, 9); }, 9, 3, 5, -1},
  };
  for (const Case& c : cases) {
    BlankBuilder s;
    Cell& cell = s->cell_of(1, 1, 2, 2);
    // Stale layers, business row and shape that each maker has to clear or replace.
    cell.layers = {1, 2, 3};
    cell.business_row = 40;
    cell.shape = 7;
    c.make(*s);
    EXPECT_EQ(cell.kind, c.kind) << c.what;
    EXPECT_EQ(cell.part_kind, c.part) << c.what;
    EXPECT_EQ(cell.site_class, c.role) << c.what;
    EXPECT_EQ(cell.shape, 255) << c.what;
    EXPECT_EQ(cell.business_row, 128) << c.what;
    if (c.graphic >= 0)
      EXPECT_EQ(cell.layers, std::vector<std::uint16_t>{static_cast<std::uint16_t>(c.graphic)}) << c.what;
    else
      EXPECT_TRUE(cell.layers.empty()) << c.what;
  }
  BlankBuilder p;
  p->make_part_cell(2, 3, 1, 1, 3, 2, 3);
  // The anchor is given as a cell within the block but stored in map coordinates: cell (3, 2) of
  // block (2, 3) becomes (13, 17).
  EXPECT_EQ(p.cell(2, 3, 1, 1).anchor_x, 2 * 5 + 3);
  EXPECT_EQ(p.cell(2, 3, 1, 1).anchor_y, 3 * 5 + 2);
}

}  // namespace
}  // namespace vyr::core
