/*
 * Draws city plans with MapView::draw_city_plan into small framebuffers and checks single pixels.
 * A test changes the map held by a PlanFixture, fills a CityPlanParams with flags, masks or
 * filters, and passes the fixture's art to the draw. The pixels are then read back with two
 * helpers: picture_index tells which picture of a given kind of art a pixel came from, and
 * palette_index which palette colour it has. A block is 32 pixels square on the plan and five
 * cells wide on the map, so most checks sample the point (5, 5) inside a block.
 */
#include <gtest/gtest.h>

#include "present/map/map_view.h"
#include "tests/present/map/map_fixture.h"

namespace vyr::game::ui {
namespace {

using test::map::at;
using test::map::palette_index;
using test::map::picture_index;
using test::map::PlanFixture;

TEST(CityPlan, MapSizeAndTheBorderRingOnTwoMapSizes) {
  struct Case {
    std::uint32_t w, h;
  };
  // Both sizes are wider than they are high, so swapping W and H anywhere would misplace the right
  // and bottom pieces.
  for (const Case m : {Case{40, 32}, Case{3, 2}}) {
    SCOPED_TRACE(m.w);
    PlanFixture f(m.w, m.h);
    // Two tiles of margin on every side.
    const int fw = static_cast<int>(m.w + 4) * 32;
    const int fh = static_cast<int>(m.h + 4) * 32;
    present::Framebuffer fb(fw, fh);
    fb.clear(0);
    CityPlanParams params;
    // A negative scroll moves the map right and down: block (0, 0) starts at pixel (64, 64), which
    // leaves room for the ring and one more tile outside it.
    params.scroll_x = -64;
    params.scroll_y = -64;
    MapView::draw_city_plan(f.art(), fb, 0, 0, fw, fh, params);
    // Takes block coordinates that may be negative: block -1 is sampled at (-1 + 2) x 32 + 5 = 37.
    const auto tile_at = [&](int bx, int by) { return at(fb, (bx + 2) * 32 + 5, (by + 2) * 32 + 5); };
    const int W = static_cast<int>(m.w);
    const int H = static_cast<int>(m.h);
    // The map covers 32 pixels a block: its last pixel is still map art.
    EXPECT_EQ(picture_index(at(fb, 64 + W * 32 - 1, 64 + H * 32 - 1), test::map::kMapTileGreen), 5);
    struct Ring {
      int bx, by, piece;
    };
    // Pieces 0 to 3 are the left, right, top and bottom sides; 4 to 7 are the corners, top left,
    // top right, bottom left and bottom right.
    for (const Ring r : {Ring{-1, 0, 0}, Ring{W, H - 1, 1}, Ring{1, -1, 2}, Ring{0, H, 3}, Ring{-1, -1, 4},
                         Ring{W, -1, 5}, Ring{-1, H, 6}, Ring{W, H, 7}}) {
      EXPECT_EQ(picture_index(tile_at(r.bx, r.by), test::map::kBorderGreen), r.piece) << r.bx << "," << r.by;
    }
    // Beyond the ring the plan is palette colour 0, both beside the map and diagonally off its
    // corner.
    EXPECT_EQ(palette_index(tile_at(-2, 0)), 0);
    EXPECT_EQ(palette_index(tile_at(W + 1, H + 1)), 0);
    EXPECT_EQ(MapView::edge_code(W + 1, 0, W, H), -1);
  }
}

TEST(CityPlan, ColourDecision) {
  using namespace plan_flags;
  // Marks choose which masks have something set, independently of the flags. The first case sets
  // all four marks and no flag, which shows that a mask counts only when its flag is on.
  enum Mark : unsigned { kCand = 1, kSec = 2, kThr = 4, kBlk = 8 };
  struct Case {
    const char* name;
    std::uint32_t flags;
    unsigned marks;
    int mode;
    int expected;  // palette index, -1 the plain map tile
  };
  const Case cases[] = {
      {"nothing", 0, kCand | kSec | kThr | kBlk, 0, -1},
      {"candidate left uncoloured", kCandidates, kCand, 0, 227},
      {"no 227 in mode 7", kCandidates, kCand, 7, -1},
      {"not a candidate", kCandidates, 0, 0, -1},
      {"second mask", kSecond, kSec, 0, 183},
      {"second mask outside the candidates", kCandidates | kSecond, kSec, 0, -1},
      {"second mask inside the candidates", kCandidates | kSecond, kSec | kCand, 0, 183},
      {"third mask", kThird, kThr, 0, 188},
      {"block mask", kBlocks, kBlk, 0, 255},
      {"third mask over block mask", kBlocks | kThird, kBlk | kThr, 0, 188},
      {"status colouring", kCandidates | kThird, kCand, 7, 7},  // status 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanFixture f;
    // Status 3 is present in every case, but only the last one, with mode 7 and both kCandidates
    // and kThird, turns it into a colour.
    f.map.block_status.assign(2, core::GangBytes{3, 0, 0, 0});
    const std::size_t cells = f.map.width_cells() * f.map.height_cells();
    // Masks mark one cell of block 0 only (column 4, row 2).
    std::vector<std::uint8_t> mask(cells, 0);
    // One marked cell is enough to colour its whole block.
    mask[2 * f.map.width_cells() + 4] = 1;
    const std::vector<std::uint8_t> none(cells, 0);
    const std::vector<std::uint8_t> blocks{1, 0};
    CityPlanParams params;
    params.flags = c.flags;
    params.mode = c.mode;
    params.candidates = (c.marks & kCand) ? PlanMask(mask) : PlanMask(none);
    params.second = (c.marks & kSec) ? PlanMask(mask) : PlanMask(none);
    params.third = (c.marks & kThr) ? PlanMask(mask) : PlanMask(none);
    if (c.marks & kBlk) params.block_mask = blocks;
    present::Framebuffer fb(64, 32);
    MapView::draw_city_plan(f.art(), fb, 0, 0, 64, 32, params);
    if (c.expected < 0) {
      EXPECT_EQ(picture_index(at(fb, 5, 5), test::map::kMapTileGreen), 5);
    } else {
      EXPECT_EQ(palette_index(at(fb, 5, 5)), c.expected);
      // The overlay is a picture and not a flat fill: (5, 5) shows the chosen colour while the
      // corner pixel keeps the picture's own.
      EXPECT_EQ(picture_index(at(fb, 0, 0), test::map::kOverlayGreen), 5);  // the overlay's own pixel
    }
    EXPECT_EQ(picture_index(at(fb, 37, 5), test::map::kMapTileGreen), 5);  // block 1 never marked
  }
}

TEST(CityPlan, StatusBandsShadesDistrictsValuesAndFinder) {
  using namespace plan_flags;
  // Returns -1 when the sampled pixel is still the plain map tile, otherwise its palette index, so
  // one number covers both outcomes.
  const auto draw = [](PlanFixture& f, const CityPlanParams& params) {
    present::Framebuffer fb(32, 32);
    MapView::draw_city_plan(f.art(), fb, 0, 0, 32, 32, params);
    const int c = palette_index(at(fb, 5, 5));
    return picture_index(at(fb, 5, 5), test::map::kMapTileGreen) == 5 ? -1 : c;
  };
  std::vector<std::uint8_t> all(50, 1);
  // 6 and 200 expect the same colour, which checks that a large status stays in the top band.
  for (const auto& [status, colour] : std::vector<std::pair<int, int>>{{0, 124}, {3, 7}, {6, 3}, {200, 3}}) {
    PlanFixture f(1, 1);
    // The status sits in byte 1 to match gang 1 below. Reading byte 0 by mistake would find 0 and
    // give colour 124 in every row.
    f.map.block_status.assign(1, core::GangBytes{0, static_cast<std::uint8_t>(status), 0, 0});
    CityPlanParams params;
    params.flags = kCandidates | kThird;
    params.mode = 7;
    params.gang = 1;
    params.candidates = all;
    EXPECT_EQ(draw(f, params), colour) << status;
  }
  {
    PlanFixture f(1, 1);
    CityPlanParams params;
    params.flags = kPresence;
    // 255 stands for no presence and leaves the map tile visible, while 6 is a real shade.
    f.map.presence_shade = {255};
    EXPECT_EQ(draw(f, params), -1);
    f.map.presence_shade = {6};
    EXPECT_EQ(draw(f, params), 4);
    params.flags = kDistricts;
    f.map.cell_at(0, 0)->level = 100;
    EXPECT_EQ(draw(f, params), 4);
    f.map.block_kind = {35};  // tram blocks keep their picture
    // Called after each direct write to block_kind and before the next draw.
    f.map.note_block_kind_change();
    EXPECT_EQ(draw(f, params), -1);
    f.map.block_kind = {5};
    f.map.note_block_kind_change();
    params.flags = kValues;
    // The shade comes from the bits from 21 up, here 5, but it is drawn only if the low part is
    // non-zero; adding 1 there gives colour 247.
    f.map.block_values = {5 << 21};
    EXPECT_EQ(draw(f, params), -1);  // no value present
    f.map.block_values = {(5 << 21) | 1};
    EXPECT_EQ(draw(f, params), 247);
    params.flags = kAttitude;
    f.map.attitude_shade = {200};
    EXPECT_EQ(draw(f, params), -1);  // the gang has no cells here
    // A single cell of kind 1 that gang 0 knows is enough for the attitude shade to be drawn.
    f.map.cell_at(2, 2)->kind = 1;
    f.map.cell_at(2, 2)->known_mask = 1;
    EXPECT_EQ(draw(f, params), 3);
  }
  {
    PlanFixture f(1, 1);
    // Four rows keep both wanted types used below, 2 and 3, inside the table.
    std::vector<data::BusinessType> types(4);
    core::Cell& shop = *f.map.cell_at(1, 3);
    shop.kind = 3;
    shop.business_row = 2;
    shop.protector_gang = 0;
    CityPlanParams params;
    params.business_types = &types;
    params.flags = kFinderOwned;
    params.owner_filter = 1;  // owned only: protecting is not enough
    EXPECT_EQ(draw(f, params), -1);
    params.owner_filter = 2;
    EXPECT_EQ(draw(f, params), 8);
    // The owner filter still matches, but the shop's row is 2, so a wanted type of 3 rules it out.
    params.wanted_type = 3;
    EXPECT_EQ(draw(f, params), -1);
    params.flags = kFinderType;
    // The parameters carry over from step to step: owner_filter is still 2 here, and only the flag
    // and the type change.
    params.wanted_type = 2;
    EXPECT_EQ(draw(f, params), 8);
  }
}

TEST(CityPlan, ShortMasksMarkNothingPastTheirEnd) {
  using namespace plan_flags;
  PlanFixture f;
  const std::vector<std::uint8_t> shorter(3, 1);  // covers row 0, columns 0..2 only
  CityPlanParams params;
  params.flags = kCandidates | kBlocks;
  params.candidates = shorter;
  // A length of 1 leaves block 1 outside this mask as well.
  params.block_mask = PlanMask(shorter.data(), 1);
  present::Framebuffer fb(64, 32);
  MapView::draw_city_plan(f.art(), fb, 0, 0, 64, 32, params);
  // Block 0 also has marked candidate cells; the block mask's 255 is drawn over that colouring.
  EXPECT_EQ(palette_index(at(fb, 5, 5)), 255);                            // block 0 by the block mask
  EXPECT_EQ(picture_index(at(fb, 37, 5), test::map::kMapTileGreen), 5);  // block 1: past both masks
}

TEST(CityPlan, SharedOutlineSegmentAlternatesWithThePhase) {
  PlanFixture f(1, 1);
  for (auto& layer : f.map.territory_outline) layer.assign(1, 0);
  // Layers are indexed by gang. Gangs 0 and 2 share bit 0x1, the top segment, while 0x80, the
  // bottom right corner, belongs to gang 2 alone.
  f.map.territory_outline[0][0] = 0x1;
  f.map.territory_outline[2][0] = 0x1 | 0x80;
  CityPlanParams params;
  params.flags = plan_flags::kOutlines;
  params.gang_colours = {0, 1, 2, 3};
  // Colour 188 is gang 0's and 123 gang 2's: phases 0 and 3 show the first, 1 and 2 the second.
  const int expected[4] = {188, 123, 123, 188};
  for (int phase = 0; phase < 4; ++phase) {
    params.phase = phase;
    present::Framebuffer fb(32, 32);
    MapView::draw_city_plan(f.art(), fb, 0, 0, 32, 32, params);
    EXPECT_EQ(palette_index(at(fb, 16, 1)), expected[phase]) << phase;
    EXPECT_EQ(palette_index(at(fb, 31, 31)), 123);  // only gang 2 has the corner
    EXPECT_EQ(picture_index(at(fb, 16, 2), test::map::kMapTileGreen), 5);
  }
}

TEST(CityPlan, IconsFootprintLegendAndViewRectangle) {
  PlanFixture f(2, 1);
  core::Cell& hq = *f.map.cell_at(2, 2);
  hq.kind = 2;
  hq.known_mask = 0x1;
  hq.owner_gang = 1;
  // Column 7 lies in block 1, so the two headquarters do not compete for one tile.
  core::Cell& other_hq = *f.map.cell_at(7, 2);
  other_hq.kind = 2;
  other_hq.known_mask = 0x1;
  other_hq.has_premises = 1;
  other_hq.premises.owner_gang = 1;
  other_hq.premises.type = 10;
  f.map.cell_at(5, 4)->flags = 0x4 | 0x1;  // marker 6 wins over 5
  CityPlanParams params;
  params.gang = 0;
  // Gang 1 has colour 3, so the expected icons are 3 + 17 and 3 + 13; using the gang number in
  // place of its colour would give 18 and 14.
  params.gang_colours = {0, 3, 2, 1};
  params.flags = plan_flags::kCellMarkers | plan_flags::kDistricts;
  params.footprint = {true, 10, 12, 20, 30, 77};
  params.view = {40, 3, 60, 20};
  present::Framebuffer fb(64, 32);
  MapView::draw_city_plan(f.art(), fb, 0, 0, 64, 32, params);
  // Headquarters icons sit at the tile's corner plus their offset (1, 1).
  EXPECT_EQ(picture_index(at(fb, 1, 1), test::map::kIconGreen), 3 + 17);
  // Premises of kind 10 use the second row of icons; the marker covers
  // the corner of block 1 at (6, 6) plus the offset.
  EXPECT_EQ(picture_index(at(fb, 33, 1), test::map::kIconGreen), 3 + 13);
  EXPECT_EQ(picture_index(at(fb, 32 + 7, 7), test::map::kIconGreen), 6);
  // The legend at the right edge less its width and 16, plus its offset.
  EXPECT_EQ(picture_index(at(fb, 64 - 2 - 16 + 1, 1), test::map::kIconGreen), 8);
  // The footprint's 2-pixel frame and the 1-pixel view rectangle.
  EXPECT_EQ(palette_index(at(fb, 10, 20)), 77);
  EXPECT_EQ(palette_index(at(fb, 11, 20)), 77);
  EXPECT_NE(palette_index(at(fb, 12, 20)), 77);
  EXPECT_EQ(palette_index(at(fb, 50, 3)), 188);
  EXPECT_NE(palette_index(at(fb, 50, 4)), 188);
}

TEST(CityPlan, NothingWithoutRequiredArtAndEveryWriteClipped) {
  PlanFixture f(2, 1);
  present::Framebuffer fb(40, 20);
  fb.clear(0x12345678u);
  CityPlanArt art = f.art();
  art.palette = nullptr;
  MapView::draw_city_plan(art, fb, 0, 0, 40, 20, {});
  // The art is taken afresh so that the palette is back and only the map tiles are missing.
  art = f.art();
  art.map_tiles = nullptr;
  MapView::draw_city_plan(art, fb, 0, 0, 40, 20, {});
  MapView::draw_city_plan(f.art(), fb, 0, 0, 0, 20, {});
  // The assertion ends the test at the first changed pixel, which avoids up to 800 repeated
  // failures.
  for (const auto px : fb.pixels) ASSERT_EQ(px, 0x12345678u);
  // A destination sticking out of the frame on every side is cut to it,
  // and only the destination rectangle is written.
  MapView::draw_city_plan(f.art(), fb, -50, -50, 70, 75, {});
  // The destination spans columns -50 to 19, so 19 is the last one drawn and 20 must keep the old
  // value. Its rows reach 24, past the frame's 20.
  EXPECT_EQ(at(fb, 20, 0), 0x12345678u);
  EXPECT_NE(at(fb, 19, 19), 0x12345678u);
}

TEST(CityPlan, HookRefreshesOnlyTheRefreshRow) {
  struct CountingHook : present::PlanOverlayHook {
    std::vector<std::size_t> presence, attitude;
    void refresh_presence(std::size_t b) override { presence.push_back(b); }
    void refresh_attitude(std::size_t b) override { attitude.push_back(b); }
  };
  PlanFixture f(2, 3);
  // Every block needs known cells, or the attitude rule would have nothing to colour.
  for (auto& c : f.map.cells) {
    c.kind = 1;
    c.known_mask = 1;
  }
  f.map.presence_shade.assign(6, 255);  // nothing held: the attitude rule is reached
  CountingHook hook;
  CityPlanParams params;
  params.flags = plan_flags::kPresence | plan_flags::kAttitude;
  params.hook = &hook;
  params.refresh_row = 1;
  // All three rows are visible, so rows 0 and 2 are drawn without a refresh.
  present::Framebuffer fb(64, 96);
  MapView::draw_city_plan(f.art(), fb, 0, 0, 64, 96, params);
  // Row 1 of a map two blocks wide holds blocks 1 x 2 + 0 = 2 and 3. The comparison also fixes the
  // order, left to right, and one call per block.
  EXPECT_EQ(hook.presence, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(hook.attitude, (std::vector<std::size_t>{2, 3}));
}

}  // namespace
}  // namespace vyr::game::ui
