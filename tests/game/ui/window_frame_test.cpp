#include "game/ui/window_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/assets/app_assets.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui {
namespace {

using test::ui::at;
using test::ui::frame_colour;
using test::ui::frame_sprites;
using test::ui::kBackground;

// Frame pieces drawn at (x0, y0) = (5, 7), scale 1, over the background.
constexpr int kX0 = 5;
constexpr int kY0 = 7;

present::Framebuffer framed(const AppAssets& assets, int s, int w, int h) {
  present::Framebuffer fb((w + 8) * s + 20, (h + 25) * s + 20);
  fb.clear(kBackground);
  tile_window_frame(fb, assets, s, kX0, kY0, w, h);
  return fb;
}

bool any_pixel(const present::Framebuffer& fb, std::uint32_t colour) { return test::ui::count_pixels(fb, colour) > 0; }

TEST(WindowFrame, BorderSegmentsAgainstTheBottomCorners) {
  AppAssets assets;
  assets.sprites = frame_sprites();
  // {client h, design row on the left border, frame whose colour it shows}
  struct Case {
    int h;
    int row;
    int frame;
  };
  const Case cases[] = {
      {32, 21, 5},  // no segment: the corner starts right under the title bar
      {32, 56, 5},
      {40, 21, 3}, {40, 29, 3}, {40, 52, 3},  // the one segment covers the corner's top
      {40, 53, 5},
      {64, 52, 3}, {64, 53, 5},  // a multiple of 32 meets the corner exactly
      {64, 88, 5},
  };
  for (const Case& c : cases) {
    for (const int s : {1, 2}) {
      const present::Framebuffer fb = framed(assets, s, 64, c.h);
      EXPECT_EQ(at(fb, kX0 + s * 1, kY0 + s * c.row), frame_colour(c.frame))
          << "h " << c.h << " row " << c.row << " scale " << s;
      // The right border mirrors the left one.
      EXPECT_EQ(at(fb, kX0 + s * (64 + 4) + s * 3, kY0 + s * c.row), frame_colour(c.frame == 3 ? 4 : 6))
          << "h " << c.h << " row " << c.row << " scale " << s;
    }
  }
  // Below the frame nothing is drawn.
  const present::Framebuffer fb = framed(assets, 1, 64, 40);
  EXPECT_EQ(at(fb, kX0 + 1, kY0 + 40 + 25), kBackground);
}

TEST(WindowFrame, TitleAndBottomPiecesAreCutAtTheRightPiece) {
  AppAssets assets;
  assets.sprites = frame_sprites();
  {
    // w 96: the first middle piece would start at column 68 = w - 28.
    const present::Framebuffer fb = framed(assets, 1, 96, 32);
    EXPECT_FALSE(any_pixel(fb, frame_colour(2)));
    EXPECT_EQ(at(fb, kX0 + 67, kY0 + 10), frame_colour(17));
    EXPECT_EQ(at(fb, kX0 + 68, kY0 + 10), frame_colour(1));
    EXPECT_TRUE(any_pixel(fb, frame_colour(7)));
  }
  {
    // w 64: the first bottom piece would start at column 36 = w - 28.
    const present::Framebuffer fb = framed(assets, 1, 64, 32);
    EXPECT_FALSE(any_pixel(fb, frame_colour(7)));
    EXPECT_EQ(at(fb, kX0 + 35, kY0 + 32 + 22), frame_colour(5));
    EXPECT_EQ(at(fb, kX0 + 36, kY0 + 32 + 22), frame_colour(6));
  }
  // w 120 at both scales: the one middle piece covers design columns 68..91
  // and stops before the right piece; the bottom pieces from 36 likewise.
  for (const int s : {1, 2}) {
    const present::Framebuffer fb = framed(assets, s, 120, 32);
    const int title_row = kY0 + s * 10;
    const int bottom_row = kY0 + s * (32 + 22);
    EXPECT_EQ(at(fb, kX0 + s * 68, title_row), frame_colour(2)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 92 - 1, title_row), frame_colour(2)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 92, title_row), frame_colour(1)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 99 + s - 1, title_row), frame_colour(1)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 68, bottom_row), frame_colour(7)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 92 - 1, bottom_row), frame_colour(7)) << s;
    EXPECT_EQ(at(fb, kX0 + s * 92, bottom_row), frame_colour(6)) << s;
  }
  // w 160: middle pieces at 68 and 100; one that would start at 132 = w - 28
  // is not drawn.
  const present::Framebuffer fb = framed(assets, 1, 160, 32);
  EXPECT_EQ(at(fb, kX0 + 131, kY0 + 10), frame_colour(2));
  EXPECT_EQ(at(fb, kX0 + 132, kY0 + 10), frame_colour(1));
  EXPECT_EQ(at(fb, kX0 + 167, kY0 + 10), frame_colour(1));
}

TEST(WindowFrame, FilledFrameWithTitleAndItsFallback) {
  AppAssets assets;
  assets.text_font = test::ui::block_font();
  present::Framebuffer fb(300, 200);

  // With the art: client fill, then the title left-aligned at x + 28s.
  assets.sprites = frame_sprites();
  fb.clear(kBackground);
  draw_window_frame(fb, assets, 2, 10, 10, 120, 40, "A");
  EXPECT_EQ(at(fb, 10 + 8, 10 + 42), kFrameClientFill);     // design (4, 21)
  EXPECT_EQ(at(fb, 10 + 183, 10 + 81), kFrameClientFill);   // design (91, 40)
  const int title_y = 10 + ((21 - test::ui::kGlyphH) * 2) / 2 + 4;
  EXPECT_EQ(at(fb, 10 + 56, title_y), kFrameTitleColour);
  EXPECT_NE(at(fb, 10 + 56, title_y - 1), kFrameTitleColour);
  EXPECT_NE(at(fb, 10 + 55, title_y), kFrameTitleColour);

  // Without the art (18 frames are too few): a dark translucent body, a
  // 2-pixel outline and no title.
  assets.sprites->resize(18);
  fb.clear(kBackground);
  draw_window_frame(fb, assets, 1, 10, 10, 120, 40, "A");
  present::Framebuffer body(1, 1);
  body.clear(kBackground);
  body.blend_rect(0, 0, 1, 1, kFrameFallbackBody, kFrameFallbackAlpha);
  EXPECT_EQ(at(fb, 10 + 60, 10 + 30), body.pixels[0]);
  EXPECT_EQ(at(fb, 10, 10), kFrameFallbackOutline);
  EXPECT_EQ(at(fb, 11, 11), kFrameFallbackOutline);
  EXPECT_EQ(at(fb, 12, 12), body.pixels[0]);
  EXPECT_EQ(at(fb, 10 + 127, 10 + 64), kFrameFallbackOutline);
  EXPECT_EQ(at(fb, 10 + 128, 10 + 65), kBackground);
  EXPECT_FALSE(any_pixel(fb, kFrameTitleColour));

  // Only the outline of tile_window_frame remains, the client untouched.
  fb.clear(kBackground);
  tile_window_frame(fb, assets, 1, 10, 10, 120, 40);
  EXPECT_EQ(at(fb, 11, 11), kFrameFallbackOutline);
  EXPECT_EQ(at(fb, 12, 12), kBackground);

  // With no frame bank at all the centred title still draws, centred
  // between columns 27 and w + 4 of the 68-pixel default piece.
  assets.sprites.reset();
  fb.clear(kBackground);
  draw_window_title(fb, assets, 1, 10, 10, 120, "A", 0xff3040c0u);
  const int t = assets.text_font->width("A", 1);
  const int x = 10 + 27 + (124 - 27 - t) / 2;
  const int y = 10 + (21 - test::ui::kGlyphH) / 2 + 2;
  EXPECT_EQ(at(fb, x, y), 0xff3040c0u);
  EXPECT_NE(at(fb, x - 1, y), 0xff3040c0u);
  EXPECT_NE(at(fb, x, y - 1), 0xff3040c0u);
}

TEST(WindowFrame, MirrorMarkerSitsByItsAnchorAtTheViewsTopRight) {
  AppAssets assets;
  assets::SpriteBank icons(80);
  icons[79] = test::ui::solid_sprite(6, 5, 0xff22aa44u);
  icons[79].x = 2;
  icons[79].y = 3;
  assets.window_icons = icons;
  present::Framebuffer fb(240, 160);
  fb.clear(kBackground);
  draw_frame_ornament(fb, assets, 2, 8, 90, 200);
  // x = 8 + 200 + 2 (2 - 6 - 10) = 180, y = 90 + 2 (3 + 5) = 106, 12 x 10.
  EXPECT_EQ(at(fb, 180, 106), 0xff22aa44u);
  EXPECT_EQ(at(fb, 191, 115), 0xff22aa44u);
  EXPECT_EQ(at(fb, 179, 106), kBackground);
  EXPECT_EQ(at(fb, 192, 116), kBackground);

  assets.window_icons->resize(79);
  fb.clear(kBackground);
  draw_frame_ornament(fb, assets, 2, 8, 90, 200);
  EXPECT_FALSE(any_pixel(fb, 0xff22aa44u));
}

TEST(WindowFrame, PointerRegions) {
  // A window at (10, 20), client 200 x 60; at scale 2 the same in frame pixels.
  struct Case {
    const char* what;
    bool title_only;  // title_bar_hit instead of hit_test_window
    int s;
    int strip_h;
    int strip_w;
    float px;
    float py;
    int expected;
  };
  constexpr int x = 10;
  constexpr int y = 20;
  constexpr int right = x + 208;   // outer right edge, inclusive
  constexpr int bottom = y + 85;   // outer bottom edge, inclusive
  const float nan = std::nanf("");
  const Case cases[] = {
      {"left of the window", false, 1, 0, 0, x - 1, y + 40, 0},
      {"above the window", false, 1, 0, 0, x + 50, y - 0.5f, 0},
      {"on the outer right edge", false, 1, 0, 0, right, y + 40, 6},
      {"one past the right edge", false, 1, 0, 0, right + 1, y + 40, 0},
      {"on the outer bottom edge", false, 1, 0, 0, x + 50, bottom, 8},
      {"one past the bottom edge", false, 1, 0, 0, x + 50, bottom + 1, 0},
      {"bottom-right corner", false, 1, 0, 0, right, bottom, 4},
      {"bottom-left corner", false, 1, 0, 0, x + 2, y + 78, 2},
      {"left edge", false, 1, 0, 0, x + 3, y + 40, 5},
      {"right band reaches into the client", false, 1, 0, 0, x + 201, y + 40, 6},
      {"client at the right band", false, 1, 0, 0, x + 200, y + 40, 9},
      {"top 4 rows of the title bar", false, 1, 0, 0, x + 50, y + 3, 7},
      {"top 4 rows over the close box", false, 1, 0, 0, x + 8, y + 3.9f, 7},
      {"top-left corner", false, 1, 0, 0, x + 1, y + 1, 1},
      {"top-right corner", false, 1, 0, 0, right - 2, y + 2, 3},
      {"close box start", false, 1, 0, 0, x + 4, y + 4, 400},
      {"close box end", false, 1, 0, 0, x + 28.9f, y + 10, 400},
      {"drag area", false, 1, 0, 0, x + 29, y + 10, 402},
      {"last title row", false, 1, 0, 0, x + 50, y + 20, 402},
      {"first client row", false, 1, 0, 0, x + 50, y + 21, 9},
      {"pointer not a number", false, 1, 0, 0, nan, nan, 0},
      // A button strip 24 high and 128 wide.
      {"strip dx 0", false, 1, 24, 128, x + 4, y + 30, 100},
      {"strip dx 23", false, 1, 24, 128, x + 27, y + 30, 100},
      {"strip dx 24", false, 1, 24, 128, x + 28, y + 30, 101},
      {"strip dx 120", false, 1, 24, 128, x + 124, y + 30, 105},
      {"strip dx 128", false, 1, 24, 128, x + 132, y + 30, 105},
      {"strip dx 129", false, 1, 24, 128, x + 133, y + 30, 11},
      {"row 21 is title with a strip", false, 1, 24, 128, x + 50, y + 21, 402},
      {"last strip row", false, 1, 24, 128, x + 50, y + 45, 101},
      {"client under the strip", false, 1, 24, 128, x + 50, y + 46, 9},
      {"scale 2 strip dx 47", false, 2, 24, 128, x + 8 + 47, y + 60, 100},
      {"scale 2 strip dx 48", false, 2, 24, 128, x + 8 + 48, y + 60, 101},
      {"scale 2 close box end", false, 2, 0, 0, x + 8 + 49, y + 20, 400},
      {"scale 2 drag area", false, 2, 0, 0, x + 8 + 50, y + 20, 402},
      {"scale 2 top band", false, 2, 0, 0, x + 100, y + 7, 7},
      {"scale 2 right edge", false, 2, 0, 0, x + 416, y + 100, 6},
      {"scale 2 past the right edge", false, 2, 0, 0, x + 417, y + 100, 0},
      // The title bar alone: no right end, no top band.
      {"title: above", true, 1, 0, 0, x + 50, y - 0.5f, 0},
      {"title: first row", true, 1, 0, 0, x + 50, y, 402},
      {"title: below the bar", true, 1, 0, 0, x + 50, y + 21, 0},
      {"title: left border", true, 1, 0, 0, x + 3.5f, y + 10, 0},
      {"title: close box", true, 1, 0, 0, x + 4, y + 2, 400},
      {"title: close box end", true, 1, 0, 0, x + 28.9f, y + 10, 400},
      {"title: drag", true, 1, 0, 0, x + 29, y + 10, 402},
      {"title: far right", true, 1, 0, 0, x + 5000, y + 10, 402},
      {"title: scale 2 below", true, 2, 0, 0, x + 50, y + 42, 0},
      {"title: scale 2 close", true, 2, 0, 0, x + 57, y + 41, 400},
  };
  for (const Case& c : cases) {
    const int got = c.title_only ? title_bar_hit(c.s, x, y, c.px, c.py)
                                 : hit_test_window(c.s, x, y, 200, 60, c.strip_h, c.strip_w, c.px, c.py);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace vyr::game::ui
