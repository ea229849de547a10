/*
 * Checks the scrolled map overlays and the small text chips by exact numbers: a view gets a map,
 * pointer positions and elapsed seconds, and the tests read back its fields or the pixels it
 * painted. Before a view is drawn it is given its assets and opened for an output size. Flat
 * one-colour tiles, and a palette whose index can be read from red and green, let a single pixel
 * tell what was painted there. Screen positions include a frame of 4 at the left and 45 at the
 * top, which the expected values add or take off.
 */
#include "game/ui/plan_views.h"

#include <gtest/gtest.h>

#include "game/ui/framed_text.h"
#include "tests/game/ui/ui_fixture.h"
#include "synth/art/palette_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game::ui {
namespace {

std::uint32_t at(const present::Framebuffer& fb, int x, int y) { return fb.pixels[static_cast<std::size_t>(y) * fb.width + x]; }
// Reads the index back from a pixel of the test palette, where red is the index, green is 255
// minus red and alpha is full: index 177 has green 78. Other pixels give -1, as does a cleared 0,
// whose green is not 255.
int palette_index(std::uint32_t px) {
  const auto r = assets::red_of(px);
  return assets::green_of(px) == 255 - r && assets::alpha_of(px) == 255 ? r : -1;
}

// Red carries the tile's number and green marks the set, so one pixel tells which set painted it.
// Red has eight bits, so numbers would repeat past 256 tiles.
assets::TileSet flat_tiles(int count, int side, std::uint8_t green) {
  assets::TileSet tiles;
  for (int k = 0; k < count; ++k) {
    assets::Image img;
    img.w = img.h = side;
    img.pixels.assign(static_cast<std::size_t>(side) * side, assets::rgba(static_cast<std::uint8_t>(k), green, 1, 255));
    tiles.push_back(img);
  }
  return tiles;
}

// Assets with map tiles (green 201) and roofs (green 205), tile k flat
// red k, and a palette; every cell's graphic 1 has roof 2.
struct OverlayAssets {
  AppAssets assets;
  OverlayAssets() {
    assets.palette.colours = test::art::test_palette();
    assets.palette.valid = true;
    assets.map_tiles = flat_tiles(60, 32, 201);
    assets.medium_roofs = flat_tiles(8, 20, 205);
    // locations must hold a value before its graphics can be reached, and two entries make index 1
    // valid.
    assets.locations.emplace();
    assets.locations->graphics.resize(2);
    assets.locations->graphics[1].roof = 2;
  }
};

core::CellMap city(std::uint32_t w = 40, std::uint32_t h = 32) {
  core::CellMap m = test::blank_map(w, h, std::vector<std::int32_t>(static_cast<std::size_t>(w) * h, 7));
  for (auto& c : m.cells) c.layers = {1};
  return m;
}

TEST(PlanView, ScaledOverlayGeometry) {
  OverlayAssets a;
  core::CellMap map = city();
  PlanView plan;
  plan.assets = &a.assets;
  // Scale 2 turns 1600 x 1200 into 800 x 600 design pixels; less 8 across and 25 down, the client
  // area is 792 x 575.
  plan.open_city_plan(map, 9600, 7680, 1600, 1200, 2.0f, kPlanFromNothing);
  EXPECT_EQ(plan.client_w, 792);
  EXPECT_EQ(plan.client_h, 575);
  present::Framebuffer fb(1600, 1200);
  fb.clear(0x12345678u);
  plan.draw_city_plan_overlay(fb, 2.0f, map, 0);
  EXPECT_EQ(plan.offscreen.w, 792);
  // 24 rows of the client height are not part of the picture: 575 - 24 = 551.
  EXPECT_EQ(plan.offscreen.h, 551);
  EXPECT_EQ(at(fb, 100, 89), 0x12345678u);  // the top band stays the caller's
  EXPECT_EQ(at(fb, 7, 600), 0x12345678u);
  // The picture starts at design pixel (4, 45), so at (8, 90) here. Its columns end before 8 + 2 x
  // 792 = 1592, which makes 1591 the last one with tiles.
  EXPECT_EQ(assets::green_of(at(fb, 8, 90)), 201);
  EXPECT_EQ(assets::green_of(at(fb, 1591, 1191)), 201);
  for (int x = 1592; x < 1600; ++x) EXPECT_EQ(at(fb, x, 600), 0xff000000u) << x;
  EXPECT_EQ(at(fb, 600, 1192), 0x12345678u);  // 90 + 2 x 551 rows
  EXPECT_FALSE(plan.shades_dirty);
  EXPECT_EQ(map.presence_shade.size(), 40u * 32u);
}

TEST(PlanView, JumpClickAndLabelClick) {
  core::CellMap map = city();
  PlanView plan;
  plan.open = true;
  plan.scroll_x = 320;
  plan.scroll_y = 160;
  plan.preview = true;
  plan.span_x = 26;
  plan.span_y = 40;
  int wx = 0, wy = 0;
  // Row 44 is just above the view, which starts at 45, so even a preview takes no click there.
  EXPECT_EQ(plan.city_plan_click(map, 104, 44, 1.0f, wx, wy), kPlanClickNone);
  EXPECT_EQ(plan.city_plan_click(map, 104, 245, 1.0f, wx, wy), kPlanClickStreetJump);
  // Less the frame, the click is at (100, 200); the scroll makes it (420, 360) and half of each
  // span (433, 380). At 15 world units a plan pixel that is 6495 and 5700.
  EXPECT_EQ(wx, 6495);
  EXPECT_EQ(wy, 5700);
  plan.preview_rooftop = true;
  EXPECT_EQ(plan.city_plan_click(map, 104, 245, 1.0f, wx, wy), kPlanClickRooftopJump);
  plan.preview = false;
  EXPECT_EQ(plan.city_plan_click(map, 104, 245, 1.0f, wx, wy), kPlanClickLabel);
  EXPECT_EQ(plan.label, "Newspaper");
  plan.scroll_x = -2000;
  EXPECT_EQ(plan.city_plan_click(map, 104, 245, 1.0f, wx, wy), kPlanClickNone);  // off the map
  plan.open = false;
  EXPECT_EQ(plan.city_plan_click(map, 104, 245, 1.0f, wx, wy), kPlanClickNone);
}

TEST(PlanView, TogglesDragTimersAndPhase) {
  core::CellMap map = city();
  PlanView plan;
  plan.open_city_plan(map, 9600, 7680, 800, 600, 1.0f, kPlanFromStreet);
  EXPECT_TRUE(plan.shades_dirty);
  EXPECT_TRUE(plan.footprint_shown);
  EXPECT_EQ(plan.footprint_x1 - plan.footprint_x0, 26);  // the street view's footprint
  // Cleared by hand, as drawing does, so that an opening which marked the shades again would be
  // noticed.
  plan.shades_dirty = false;
  const int before = plan.scroll_x;
  plan.open_city_plan(map, 4800, 7680, 800, 600, 1.0f, kPlanFromNothing);
  EXPECT_FALSE(plan.shades_dirty);  // a second opening keeps the shades
  EXPECT_NE(plan.scroll_x, before);
  EXPECT_FALSE(plan.footprint_shown);

  plan.toggle_city_plan(false);
  EXPECT_TRUE(plan.preview);
  EXPECT_EQ(plan.span_x, MapView::city_plan_span_x(plan.client_w, true));
  // The argument picks the rooftop preview. Asking for the other kind switches over, and asking
  // for the kind already on ends the preview. The span function takes the opposite flag, true for
  // the street.
  plan.toggle_city_plan(true);
  EXPECT_TRUE(plan.preview);
  EXPECT_TRUE(plan.preview_rooftop);
  EXPECT_EQ(plan.span_x, MapView::city_plan_span_x(plan.client_w, false));
  plan.toggle_city_plan(true);
  EXPECT_FALSE(plan.preview);
  EXPECT_EQ(plan.hover_x, -1);

  // Dragging 10 design pixels right raises scroll x by 10.
  const int x0 = plan.scroll_x;
  // The scroll follows the difference between two updates with the button held, so this first one
  // only sets the starting point.
  plan.update_city_plan(map, 0.01, 300, 300, true, 800, 600, 1.0f, false);
  plan.update_city_plan(map, 0.01, 310, 300, true, 800, 600, 1.0f, false);
  EXPECT_EQ(plan.scroll_x, x0 + 10);
  plan.update_city_plan(map, 0.01, 310, 300, false, 800, 600, 1.0f, false);
  EXPECT_FALSE(plan.dragging);

  // Footprint: gone at 2 seconds, blinking 182 / 177 every 0.4 seconds.
  PlanView shown;
  shown.open_city_plan(map, 9600, 7680, 800, 600, 1.0f, kPlanFromRooftop);
  shown.flags = plan_flags::kOutlines;
  // The updates end at 0.1, 0.45 and 0.55 s. The first switches the blink on, and the 0.4 seconds
  // run from there, so it goes off only in the third.
  shown.update_city_plan(map, 0.1, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_TRUE(shown.blink);
  shown.update_city_plan(map, 0.35, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_TRUE(shown.blink);
  shown.update_city_plan(map, 0.1, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_FALSE(shown.blink);
  EXPECT_EQ(shown.phase, 1);  // 0.55 s of outlines
  // 0.55 + 1.44 = 1.99 s, just short of the limit; the next 0.02 passes it.
  shown.update_city_plan(map, 1.44, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_TRUE(shown.footprint_shown);
  shown.update_city_plan(map, 0.02, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_FALSE(shown.footprint_shown);
  EXPECT_EQ(shown.phase, 0);  // 2.01 s: four steps
}

TEST(PlanView, FootprintColourFollowsTheBlink) {
  OverlayAssets a;
  core::CellMap map = city();
  PlanView plan;
  plan.assets = &a.assets;
  plan.open_city_plan(map, 9600, 7680, 800, 600, 1.0f, kPlanFromStreet);
  present::Framebuffer fb(800, 600);
  const auto footprint_colour = [&] {
    fb.clear(0);
    plan.draw_city_plan_overlay(fb, 1.0f, map, 0);
    // Footprint corners are plan positions: taking off the scroll and adding the frame gives the
    // screen pixel. Five rows down, the sample lies on the left edge, clear of the corner.
    return palette_index(at(fb, 4 + plan.footprint_x0 - plan.scroll_x, 45 + plan.footprint_y0 - plan.scroll_y + 5));
  };
  EXPECT_EQ(footprint_colour(), 177);
  plan.update_city_plan(map, 0.1, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_EQ(footprint_colour(), 182);
}

TEST(PlanView, LabelPlacementAndExpiry) {
  AppAssets assets;
  core::CellMap map = city();
  PlanView plan;
  plan.assets = &assets;  // no font: chips are 6 a character + 6, 14 high
  plan.open_city_plan(map, 9600, 7680, 800, 600, 1.0f, kPlanFromNothing);
  const int w = 6 * 9 + 6;  // "Newspaper"
  ASSERT_TRUE(plan.cell_label(map, 300, 200));
  EXPECT_EQ(plan.label_x, 300 + plan.scroll_x - w / 2);
  EXPECT_EQ(plan.label_y, 200 + plan.scroll_y - 14 - 5);
  // Centred on the pointer, the chip would pass the right edge, so it is pushed back to end there.
  // Its top would be at 565 - 19 = 546, but the 551 visible rows allow 551 - 14 = 537 at most.
  ASSERT_TRUE(plan.cell_label(map, plan.client_w - 2, plan.client_h - 10));
  EXPECT_EQ(plan.label_x, plan.scroll_x + plan.client_w - w);
  EXPECT_EQ(plan.label_y, plan.scroll_y + plan.client_h - 24 - 14);
  // At the other corner both positions would be negative (3 - 30 and 2 - 19), so they stop at 4
  // and 0 from the scroll.
  ASSERT_TRUE(plan.cell_label(map, 3, 2));
  EXPECT_EQ(plan.label_x, plan.scroll_x + 4);
  EXPECT_EQ(plan.label_y, plan.scroll_y);
  // A label lasts four seconds: it is still there at 3.9 and gone 0.1 later.
  plan.update_city_plan(map, 3.9, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_EQ(plan.label, "Newspaper");
  plan.update_city_plan(map, 0.1, 0, 0, false, 800, 600, 1.0f, false);
  EXPECT_EQ(plan.label, "");
  // A wanted label follows the pointer.
  plan.update_city_plan(map, 0.1, 300, 300, false, 800, 600, 1.0f, true);
  EXPECT_EQ(plan.label, "Newspaper");
  // update_city_plan takes screen positions, so the frame's 4 comes off 300; cell_label above
  // takes client positions as they are.
  EXPECT_EQ(plan.label_x, 296 + plan.scroll_x - w / 2);
}

TEST(PlanView, RefreshCounterWrapsAtTheMapsHeight) {
  // The row is kept outside any PlanView, so it must be reset or earlier use would shift the
  // counts.
  reset_plan_refresh_row();
  for (int i = 0; i < 40; ++i) advance_plan_refresh_row(50);  // a taller map
  EXPECT_EQ(plan_refresh_row(), 40);
  // Row 40 is already past a 32-row map, so the next step must give 0 and not 41.
  advance_plan_refresh_row(32);
  EXPECT_EQ(plan_refresh_row(), 0);
  for (int i = 0; i < 31; ++i) advance_plan_refresh_row(32);
  EXPECT_EQ(plan_refresh_row(), 31);
  advance_plan_refresh_row(32);
  EXPECT_EQ(plan_refresh_row(), 0);
}

TEST(RooftopView, OpenAnchorPointAndDraw) {
  OverlayAssets a;
  core::CellMap map = city();
  RooftopView roof;
  roof.assets = &a.assets;
  roof.open_view(map, 9600, 7680, 808, 649, 1.0f, true);
  EXPECT_EQ(roof.client_w, 800);
  EXPECT_EQ(roof.client_h, 624);
  // World 9600 is 9600 x 20 / 96 = 2000 in roof pixels, and 7680 is 1600. Half of the 800 columns
  // and of the 600 visible rows (624 - 24) centres that point.
  EXPECT_EQ(roof.scroll_x, 2000 - 400);
  EXPECT_EQ(roof.scroll_y, 1600 - 300);
  EXPECT_EQ(roof.footprint_x1 - roof.footprint_x0, MapView::rooftop_span_x(800));
  int wx = 0, wy = 0;
  roof.anchor(808, 649, 1.0f, wx, wy);
  EXPECT_EQ(wx, 9600);
  EXPECT_EQ(wy, 7680);
  EXPECT_FALSE(roof.point(100, 100, 1.0f, wx, wy));  // no preview
  roof.preview = true;
  EXPECT_FALSE(roof.point(100, 44, 1.0f, wx, wy));
  ASSERT_TRUE(roof.point(100, 100, 1.0f, wx, wy));
  // (1600 + 41 + 100) x 96 - 384 = 166752, and integer division by 20 drops the fraction: 8337.
  EXPECT_EQ(wx, ((1600 + 83 / 2 + 100) * 96 - 384) / 20);
  EXPECT_EQ(wy, ((1300 + MapView::rooftop_span_y(624) / 2 + 100) * 96 - 4320) / 20);
  // Drag and the footprint's two seconds.
  roof.update(map, 0.5, 200, 200, true, 808, 649, 1.0f);
  roof.update(map, 0.5, 190, 210, true, 808, 649, 1.0f);
  EXPECT_EQ(roof.scroll_x, 1590);
  EXPECT_EQ(roof.scroll_y, 1310);
  EXPECT_EQ(roof.hover_x, -1);  // no hover while dragging
  // 0.5 + 0.5 + 1.0 reaches the two seconds exactly, which is enough to remove the footprint.
  roof.update(map, 1.0, 190, 210, false, 808, 649, 1.0f);
  EXPECT_FALSE(roof.footprint_shown);
  EXPECT_EQ(roof.hover_x, 190 - 4);
  EXPECT_EQ(roof.hover_y, 210 - 21 - 24);

  present::Framebuffer fb(808, 649);
  fb.clear(0x12345678u);
  roof.draw_overlay(fb, 1.0f, map, nullptr, 0, false);
  EXPECT_EQ(at(fb, 3, 300), 0x12345678u);
  // The roofs cover columns 4 to 803 and rows 45 to 644, 800 x 600 in all; the pixels just outside
  // keep the clear colour.
  EXPECT_EQ(assets::green_of(at(fb, 4, 45)), 205);
  EXPECT_EQ(assets::green_of(at(fb, 803, 644)), 205);
  EXPECT_EQ(at(fb, 300, 645), 0x12345678u);
  EXPECT_EQ(at(fb, 804, 300), 0x12345678u);
  // An output too narrow for a view draws nothing.
  present::Framebuffer narrow(8, 600);
  narrow.clear(0x12345678u);
  // roof still holds its opening for 808 pixels, so drawing has to go by the buffer it is given.
  roof.draw_overlay(narrow, 1.0f, map, nullptr, 0, false);
  PlanView plan;
  plan.assets = &a.assets;
  plan.open_city_plan(map, 0, 0, 8, 600, 1.0f, 0);
  plan.draw_city_plan_overlay(narrow, 1.0f, map, 0);
  for (const auto px : narrow.pixels) ASSERT_EQ(px, 0x12345678u);
}

TEST(StreetToWorld, InverseProjectionRoundsHalvesAway) {
  int wx = 0, wy = 0;
  street_to_world(100, 1, wx, wy);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 100);
  street_to_world(1, 0, wx, wy);
  // Truncation would give -48 and 49, and floor(v + 0.5) would give -48 for the negative half.
  EXPECT_EQ(wx, -49);  // -48.5
  EXPECT_EQ(wy, 50);   // 49.5
}

TEST(FramedText, ChipSizesAndClippedCopy) {
  const present::Font font = test::ui::block_font();
  EXPECT_EQ(chip_width(&font, ""), 6);
  EXPECT_EQ(chip_width(nullptr, ""), 6);
  // Both widths include 6 of padding, 3 a side: the font adds 10 for two letters, the fallback 6 a
  // letter.
  EXPECT_EQ(chip_width(&font, "ab"), 16);
  EXPECT_EQ(chip_width(nullptr, "ab"), 18);
  EXPECT_EQ(chip_height(&font), 12);
  EXPECT_EQ(chip_height(nullptr), 14);
  AppAssets assets;
  assets.palette.colours = test::art::test_palette();
  present::Framebuffer fb(30, 20);
  fb.clear(0);
  draw_framed_text(fb, &font, "ab", -2, 2, 16, 12, {0, 0, 10, 20}, assets);
  // The chip starts at x -2, so screen column 0 is its column 2: border in the top row, fill two
  // rows down.
  EXPECT_EQ(palette_index(at(fb, 0, 2)), 213);
  EXPECT_EQ(palette_index(at(fb, 0, 4)), 253);
  EXPECT_EQ(palette_index(at(fb, 1, 5)), 134);  // 'a' at (3, 3) of the chip
  EXPECT_EQ(palette_index(at(fb, 9, 13)), 213);
  EXPECT_EQ(at(fb, 10, 5), 0u);  // the clip rectangle cuts the chip in half
  // A chip of width 0 draws nothing. Column 12 was outside the first clip, so it is still clear.
  draw_framed_text(fb, &font, "ab", 5, 5, 0, 12, {0, 0, 30, 20}, assets);
  EXPECT_EQ(at(fb, 12, 8), 0u);
}

}  // namespace
}  // namespace vyr::game::ui
