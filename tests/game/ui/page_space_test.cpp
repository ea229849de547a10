/*
 * Checks the arithmetic that fits a book page into a frame and finds the rectangles of its parts.
 * book_scale picks the origin, scale and art size from the frame size; the resulting PageSpace
 * then feeds map_rect and contains, the frame, icon and clip rectangles, and the drawing calls.
 * Most expected values depend on where a product is truncated, so they are written out as origin
 * plus scaled offset. The drawing test at the end ties the anchor rule to real pixels.
 */
#include <gtest/gtest.h>

#include "game/ui/page_draw.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

// One frame size with the page space it must give. The text scale has no column because it must
// equal scale in every row.
struct ScaleCase {
  int w, h, ox, oy;
  float scale;
  bool hires;
  float design_scale;
};

TEST(BookScale, FrameSizesGiveTheirPageSpace) {
  // The small page is 640 x 480 and the large one 800 x 600; the switch falls between 775 x 581
  // and 776 x 582, where the large art is even shrunk to 0.97. The origin halves what the
  // truncated page size leaves over: at 1920 x 1080 the page is 1125 x 843, giving 397 and 118.
  // The scale doesn't simply follow the frame, as 1024 x 768 stays at 1.0 and 2100 x 1560 at 2.0.
  const ScaleCase cases[] = {
      {640, 480, 0, 0, 1.0f, false, 1.0f},
      {700, 500, 17, 0, 1.0416666f, false, 1.0416666f},
      {775, 581, 0, 0, 1.2104167f, false, 1.2104167f},
      {776, 582, 0, 0, 0.97f, true, 1.2125f},
      {800, 600, 0, 0, 1.0f, true, 1.25f},
      {1024, 768, 112, 84, 1.0f, true, 1.25f},
      {1280, 720, 240, 60, 1.0f, true, 1.25f},
      {1920, 1080, 397, 118, 1.40625f, true, 1.7578125f},
      {2048, 1536, 224, 168, 2.0f, true, 2.5f},
      {2100, 1560, 250, 180, 2.0f, true, 2.5f},
      {3840, 2160, 795, 236, 2.8125f, true, 3.515625f},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const PageSpace s = book_scale(c.w, c.h);
    EXPECT_EQ(s.ox, c.ox);
    EXPECT_EQ(s.oy, c.oy);
    EXPECT_FLOAT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.hires != 0, c.hires);
    // Pixels per design unit: the scale itself with the small art, 1.25 times it with the large.
    EXPECT_FLOAT_EQ(s.design_scale, c.design_scale);
    EXPECT_FLOAT_EQ(s.text_scale, c.scale);
  }
}

TEST(PageSpace, MapRectAndContainsAtTheEdges) {
  PageSpace large = book_scale(1920, 1080);  // 397, 118, scale 1.40625
  // 1.25 x 1.40625 = 1.7578125 per design pixel, truncated after the product.
  const WidgetRect r = large.map_rect(16, 47, 33, 416);
  EXPECT_EQ(r.x, 397 + 28);
  EXPECT_EQ(r.y, 118 + 82);
  EXPECT_EQ(r.w, 58);
  EXPECT_EQ(r.h, 731);
  EXPECT_TRUE(large.contains(425.0f, 200.0f, 16, 47, 33, 416));
  // The point is compared as a float; rounding it first would let 424.9 in.
  EXPECT_FALSE(large.contains(424.9f, 200.0f, 16, 47, 33, 416));
  EXPECT_TRUE(large.contains(482.9f, 930.9f, 16, 47, 33, 416));
  EXPECT_FALSE(large.contains(483.0f, 200.0f, 16, 47, 33, 416));  // the right edge is outside
  EXPECT_FALSE(large.contains(425.0f, 931.0f, 16, 47, 33, 416));  // and the bottom one
  const PageSpace small{17, 0, 1.0416666f, 0, 1.0416666f, 1.0416666f};
  const WidgetRect q = small.map_rect(10, 10, 100, 50);
  EXPECT_EQ(q.x, 17 + 10);
  EXPECT_EQ(q.y, 10);
  EXPECT_EQ(q.w, 104);
  EXPECT_EQ(q.h, 52);
}

// Banks with one 10 x 6 frame anchored at (-4, 2) and one of no width.
struct RectArt {
  AppAssets assets;
  // Points into this object's own assets, so a copied RectArt would still refer to the bank of the
  // original.
  const assets::SpriteBank* bank = nullptr;
  RectArt() {
    assets::Sprite f = test::ui::solid_sprite(10, 6, 0xff00ff00u);
    f.x = -4;
    f.y = 2;
    // A loaded frame without width must be treated like a missing one.
    assets::Sprite empty;
    assets.ui_640["LieutenantsLeftScreen.spr"] = {f, empty};
    assets.ui_640["OrderScreen.spr"] = {f, empty};
    bank = &assets.ui_640["LieutenantsLeftScreen.spr"];
  }
};

TEST(PageSpace, FrameAndIconRectsTakeTheFrameOrTheirDefaultSquare) {
  RectArt art;
  const PageSpace small{17, 0, 1.0416666f, 0, 1.0416666f, 1.0416666f};
  const PagePoint pt{100, 50, 200, 80};
  // Positions use the full scale (104.16 -> 104), sizes the scale cut to
  // 1.041 (10 x 1.041 = 10.41 -> 10, anchor -4 x 1.041 -> -4).
  const WidgetRect f = book::frame_rect_at(art.assets, small, art.bank, pt, 0);
  EXPECT_EQ(f.x, 17 + 104 - 4);
  EXPECT_EQ(f.y, 52 + 2);
  EXPECT_EQ(f.w, 10);
  EXPECT_EQ(f.h, 6);
  // The cut shows on a wide frame: 2000 x 1.0419 would be 2083.8, but the
  // scale counts as 1.041 for sizes.
  art.assets.ui_640["LieutenantsLeftScreen.spr"].push_back(test::ui::solid_sprite(2000, 100, 0xff00ff00u));
  const PageSpace cut_scale{0, 0, 1.0419f, 0, 1.0419f, 1.0419f};
  EXPECT_EQ(book::frame_rect_at(art.assets, cut_scale, art.bank, pt, 2).w, 2082);
  EXPECT_EQ(book::frame_rect_at(art.assets, cut_scale, art.bank, pt, 2).h, 104);
  // With the large art the scale is taken whole.
  const PageSpace large_cut{0, 0, 1.0419f, 1, 1.0419f, 1.0419f};
  EXPECT_EQ(book::frame_rect_at(art.assets, large_cut, art.bank, pt, 2).w, 2083);

  // No bank is passed here: the function finds the icons in the assets itself.
  const WidgetRect icon = book::icon_rect_at(art.assets, small, pt, 0);
  EXPECT_EQ(icon.x, 17 + 104);  // no anchor shift
  EXPECT_EQ(icon.y, 52);
  EXPECT_EQ(icon.w, 10);

  const PageSpace large{5, 7, 2.0f, 1, 2.0f, 2.5f};
  struct Default {
    const char* what;
    const assets::SpriteBank* bank;
    int frame;
  };
  const assets::SpriteBank missing_bank;
  // Four ways of having no usable frame, which must give the same square at the unshifted point.
  // The bank holds frames 0 to 2 by now, so 9 is past its end.
  for (const Default& d : {Default{"bad index", art.bank, 9}, Default{"negative index", art.bank, -1},
                           Default{"zero width", art.bank, 1}, Default{"unloaded bank", nullptr, 0}}) {
    SCOPED_TRACE(d.what);
    const WidgetRect s = book::frame_rect_at(art.assets, small, d.bank, pt, d.frame);
    EXPECT_EQ(s.x, 17 + 104);
    EXPECT_EQ(s.w, 25);  // 24 x 1.0416666 comes to 25.0 in single precision
    EXPECT_EQ(s.h, 25);
    const WidgetRect l = book::frame_rect_at(art.assets, large, d.bank, pt, d.frame);
    EXPECT_EQ(l.x, 5 + 400);  // the 800 pair, times the scale alone
    EXPECT_EQ(l.y, 7 + 160);
    // The default side is a design size, so the large art does bring in the 1.25: 24 x 1.25 x 2 =
    // 60.
    EXPECT_EQ(l.w, 60);
  }
  // Icons fall back to a side of 27 instead of 24. Frame 1 has no width, frame 7 doesn't exist,
  // and the last check has no bank loaded at all.
  EXPECT_EQ(book::icon_rect_at(art.assets, small, pt, 1).w, 28);  // 27 x 1.0416666
  EXPECT_EQ(book::icon_rect_at(art.assets, large, pt, 7).w, 67);  // 33.75 x 2
  AppAssets none;
  EXPECT_EQ(book::icon_rect_at(none, large, pt, 0).h, 67);
}

TEST(PageSpace, ClipPointRectInsideClippedAndOutside) {
  assets::Sprite viewport = test::ui::solid_sprite(50, 40, 0xff0000ffu);
  viewport.x = 10;
  viewport.y = 5;
  const assets::Sprite item = test::ui::solid_sprite(20, 20, 0xff0000ffu);
  // The window spans x 110..159, y 205..244 in art pixels.
  const book::ClipView view{PageSpace{3, 4, 2.0f, 0, 2.0f, 2.0f}, &viewport, &item, 100, 200};
  struct Case {
    const char* what;
    PagePoint pt;
    WidgetRect want;
  };
  // Clipping is done in art pixels before scaling. An item at (100, 200) covers x 100 to 119, of
  // which 110 to 119 show, so it starts at 220 and is 20 wide. With no overlap the size is 0 but
  // the position stays that of the unclipped point, as 89 x 2 = 178 shows.
  const Case cases[] = {
      {"inside", {120, 210, 0, 0}, {3 + 240, 4 + 420, 40, 40}},
      {"clipped left and top", {100, 200, 0, 0}, {3 + 220, 4 + 410, 20, 30}},
      {"clipped right and bottom", {150, 240, 0, 0}, {3 + 300, 4 + 480, 20, 10}},
      {"wholly outside", {200, 210, 0, 0}, {3 + 400, 4 + 420, 0, 0}},
      {"just past the left", {89, 210, 0, 0}, {3 + 178, 4 + 420, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WidgetRect r = book::clip_point_rect(view, c.pt);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
  // Without an item sprite a default square is returned.
  book::ClipView bare = view;
  bare.item = nullptr;
  const WidgetRect r = book::clip_point_rect(bare, {120, 210, 0, 0});
  EXPECT_EQ(r.x, 243);
  EXPECT_EQ(r.w, 68);  // 34 x 2
  bare.space.hires = 1;
  // The point (10, 10) lies outside the window, yet the full width comes back: the default square
  // isn't clipped.
  EXPECT_EQ(book::clip_point_rect(bare, {0, 0, 10, 10}).w, 85);  // 42.5 x 2
}

TEST(PageSpace, DrawFrameAtPointAddsTheAnchorAndAtXyDoesNot) {
  RectArt art;
  present::Framebuffer fb(64, 64);
  const PageDraw draw{fb, PageSpace{2, 3, 1.0f, 0, 1.0f, 1.0f}, art.assets};
  fb.clear(test::ui::kBackground);
  // Only the origin is added, so the frame's left column is 2 + 20 = 22; the pixel beside it must
  // stay background.
  book::draw_frame_at_xy(draw, art.bank, 0, {20, 10, 0, 0});
  EXPECT_EQ(test::ui::at(fb, 22, 13), 0xff00ff00u);
  EXPECT_EQ(test::ui::at(fb, 21, 13), test::ui::kBackground);
  fb.clear(test::ui::kBackground);
  // With the anchor (-4, 2) the corner moves from (22, 13) to (18, 15).
  book::draw_frame_at_point(draw, art.bank, 0, {20, 10, 0, 0});
  EXPECT_EQ(test::ui::at(fb, 18, 15), 0xff00ff00u);
  EXPECT_EQ(test::ui::at(fb, 18, 14), test::ui::kBackground);
}

}  // namespace
}  // namespace vyr::game::ui
