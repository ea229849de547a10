/*
 * Checks the planning plaque, the week-end window and the tooltip chip by drawing them into a
 * small framebuffer and comparing single pixels, pixel counts, rectangles and the answers to hover
 * and click. The fixtures fill the buffer with one background colour and lay the widget out, so a
 * full count of that colour means that nothing was drawn. The tests then change the world, the
 * flags or the fonts behind a widget, which sees the change at its next call. Hover answers with a
 * cursor number, or -1 where the widget has no say; click answers whether it took the click.
 */
#include "game/ui/plaque_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/ui_state.h"
#include "game/ui/window_frame.h"
#include "present/framebuffer.h"
#include "synth/art/palette_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

using test::ui::at;
using test::ui::context;
using test::ui::count_pixels;
using test::ui::kBackground;

constexpr std::uint32_t kAccent = 0xff37afd4u;
constexpr std::uint32_t kLabel = 0xffc8e1ebu;
// Expected button widths are measured from this text, so it has to match the plaque's own caption
// letter for letter.
const std::string kLabelText = "[ BEGIN THE WORKING WEEK ]";

struct PlaqueFixture {
  core::World world;
  AppAssets assets;
  UiState ui;
  bool week_end_shown = false;
  // Members are built in declaration order, so the four arguments must stay above the plaque. It
  // refers to them and does not copy: tests set halted, book_open or week_end_shown later and its
  // answers change.
  PlanningPlaque plaque{world, assets, ui, week_end_shown};
  present::Framebuffer fb{800, 300};
  int begun = 0;

  PlaqueFixture() {
    // Digits are wide, so a long week number makes the title the wider text.
    assets.text_font = test::ui::sized_font(4, 10, 12);
    world.halt();
    // The callback keeps a pointer to this fixture, so a fixture must not be copied or moved, or
    // clicks would be counted in the old one.
    plaque.on_begin_week = [this] { ++begun; };
    fb.clear(kBackground);
    plaque.layout(context(fb, 1));
  }
};

TEST(PlanningPlaque, LayoutOnAnEightHundredPixelFrame) {
  // Weeks count from 0 but are shown from 1: the title reads WEEK 1 or WEEK 999999, whose six wide
  // digits make it longer than the label.
  for (const std::uint32_t week : {0u, 999998u}) {
    PlaqueFixture f;
    f.world.week = week;
    f.plaque.layout(context(f.fb, 1));
    const present::Font& font = *f.assets.text_font;
    const int wt = font.width("WEEK " + std::to_string(week + 1) + " - PLANNING", 1);
    const int wl = font.width(kLabelText, 1);
    ASSERT_EQ(week == 0, wl > wt);  // both texts get to be the longer one

    // A 10-pixel font: the button at y 77, 20 high; the plaque 50 high from 57.
    const WidgetRect b = f.plaque.button_rect(800);
    // The label is centred and the button adds 6 on each side of it, hence wl + 12.
    EXPECT_EQ(b.x, (800 - wl) / 2 - 6);
    EXPECT_EQ(b.y, 77);
    EXPECT_EQ(b.w, wl + 12);
    EXPECT_EQ(b.h, 20);

    f.plaque.draw(context(f.fb, 1));
    // The longer text sets the plaque's width, with 12 on each side, so the button stays at least
    // 6 inside the border.
    const int p = std::max(wt, wl) + 24;
    const int px = (800 - p) / 2;
    EXPECT_EQ(at(f.fb, px, 57), kAccent) << week;
    EXPECT_EQ(at(f.fb, px + p - 1, 57 + 49), kAccent) << week;
    EXPECT_EQ(at(f.fb, px - 1, 60), kBackground) << week;
    EXPECT_EQ(at(f.fb, px + p, 60), kBackground) << week;
    EXPECT_EQ(at(f.fb, px + 5, 56), kBackground) << week;
    EXPECT_EQ(at(f.fb, px + 5, 57 + 50), kBackground) << week;
    // The title in the accent colour at ((800 - Wt) / 2, 63), the label at
    // ((800 - Wl) / 2, 81) on the outlined button.
    EXPECT_EQ(at(f.fb, (800 - wt) / 2, 63), kAccent) << week;
    // The row above must differ, which pins the title's top to row 63 exactly.
    EXPECT_NE(at(f.fb, (800 - wt) / 2, 62), kAccent) << week;
    EXPECT_EQ(at(f.fb, b.x, b.y), kAccent) << week;
    EXPECT_EQ(at(f.fb, b.x + b.w - 1, b.y + b.h - 1), kAccent) << week;
    EXPECT_EQ(at(f.fb, (800 - wl) / 2 + 1, 81), kLabel) << week;
    EXPECT_NE(at(f.fb, (800 - wl) / 2 + 1, 80), kLabel) << week;
  }
}

TEST(PlanningPlaque, BuiltInFontFigures) {
  PlaqueFixture f;
  f.assets.text_font.reset();
  const WidgetRect b = f.plaque.button_rect(800);
  const int wl = present::text_width(kLabelText, 2);
  EXPECT_EQ(b.x, (800 - wl) / 2 - 6);
  // The figures follow the line height: 67 + 10 and 10 + 10 with the sized font, 67 + 16 and 16 +
  // 10 with the built-in font at scale 2.
  EXPECT_EQ(b.y, 83);
  EXPECT_EQ(b.w, wl + 12);
  EXPECT_EQ(b.h, 26);
  // The fixture's layout was done with the font that is now gone, so it is repeated before
  // drawing.
  f.plaque.layout(context(f.fb, 1));
  f.plaque.draw(context(f.fb, 1));
  EXPECT_EQ(at(f.fb, b.x, 83), kAccent);
  EXPECT_GT(count_pixels(f.fb, kLabel), 0);
}

TEST(PlanningPlaque, ShowsAndAnswersOnlyWhileHaltedWithTheBookAndWeekEndWindowClosed) {
  struct Case {
    bool halted;
    bool book_open;
    bool week_end_shown;
    bool visible;
  };
  // Each later row changes one condition of the first, so a failing row points to the condition
  // that was ignored.
  const Case cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, false, false},
      {true, false, true, false},
  };
  for (const Case& c : cases) {
    PlaqueFixture f;
    f.world.halted = c.halted ? 1 : 0;
    f.ui.book_open = c.book_open;
    f.week_end_shown = c.week_end_shown;
    const WidgetRect b = f.plaque.button_rect(800);
    const float bx = static_cast<float>(b.x + 3);
    const float by = static_cast<float>(b.y + 3);
    const auto ctx = context(f.fb, 1);
    f.plaque.draw(ctx);
    // Both sides are truth values: the buffer is still all background exactly when the plaque is
    // hidden.
    EXPECT_EQ(count_pixels(f.fb, kBackground) == 800 * 300, !c.visible);
    EXPECT_EQ(f.plaque.hover(ctx, bx, by), c.visible ? 8 : -1);
    EXPECT_EQ(f.plaque.hover(ctx, bx, 20.0f), -1);
    // Row 20 is above the plaque, whose top is at 57. This miss comes before the hit, so a count
    // of 1 below shows that it did not start the week.
    EXPECT_FALSE(f.plaque.click(ctx, bx, 20.0f));
    EXPECT_EQ(f.plaque.click(ctx, bx, by), c.visible);
    EXPECT_EQ(f.begun, c.visible ? 1 : 0);
  }
}

struct WeekEndFixture {
  AppAssets assets;
  WeekEndWindow window{assets};
  present::Framebuffer fb{1280, 720};
  FrameContext ctx = context(fb, 2);
  // Scale 2 on 1280 x 720: the 496 x 206 window at (392, 197).
  static constexpr int kX0 = 392;
  // Across, the window is centred: (1280 - 496) / 2 = 392. Down, the centred place would be 257,
  // and it stands 60 higher, which is 30 at scale 1.
  static constexpr int kY0 = 197;

  WeekEndFixture() {
    assets.sprites = test::ui::frame_sprites();
    assets.text_font = test::ui::sized_font(4, 10, 4);
    window.shown = true;
    window.week = 3;
    fb.clear(kBackground);
    window.layout(ctx);
  }
};

TEST(WeekEndWindow, SwallowsClicksInsideAndTakesTheOkButton) {
  WeekEndFixture f;
  const WidgetRect win = f.window.window_rect(f.ctx);
  EXPECT_EQ(win.x, WeekEndFixture::kX0);
  EXPECT_EQ(win.y, WeekEndFixture::kY0);
  EXPECT_EQ(win.w, 496);
  EXPECT_EQ(win.h, 206);
  const WidgetRect ok = f.window.ok_rect(f.ctx);
  // The button's place grows with the scale: 184 and 150 are 92 and 75 doubled.
  EXPECT_EQ(ok.x, 392 + 184);
  EXPECT_EQ(ok.y, 197 + 150);

  // The body away from the button: taken, nothing happens.
  EXPECT_TRUE(f.window.click(f.ctx, 400.0f, 300.0f));
  // The window takes its left and top edges but not its right and bottom ones: 495.5 and 205.5 are
  // still inside, while 206 is already out.
  EXPECT_TRUE(f.window.click(f.ctx, 392.0f + 495.5f, 197.0f + 205.5f));
  EXPECT_FALSE(f.window.ok_pressed);
  EXPECT_FALSE(f.window.click(f.ctx, 391.5f, 300.0f));
  EXPECT_FALSE(f.window.click(f.ctx, 400.0f, 197.0f + 206.0f));
  EXPECT_FALSE(f.window.ok_pressed);
  EXPECT_TRUE(f.window.click(f.ctx, ok.x + 1.0f, ok.y + 1.0f));
  // A click on the button only sets this flag. It stays set until someone clears it, as the test
  // does before trying the hidden window.
  EXPECT_TRUE(f.window.ok_pressed);

  // Hidden, it takes nothing, not even the button.
  f.window.ok_pressed = false;
  f.window.shown = false;
  EXPECT_FALSE(f.window.click(f.ctx, ok.x + 1.0f, ok.y + 1.0f));
  EXPECT_FALSE(f.window.click(f.ctx, 400.0f, 300.0f));
  EXPECT_FALSE(f.window.ok_pressed);
}

TEST(WeekEndWindow, HoverLetsTheLayersBelowChooseInItsBody) {
  WeekEndFixture f;
  const WidgetRect ok = f.window.ok_rect(f.ctx);
  struct Case {
    const char* what;
    float x;
    float y;
    int cursor;
  };
  constexpr float x0 = WeekEndFixture::kX0;
  constexpr float y0 = WeekEndFixture::kY0;
  // At scale 2 the side border is 8 wide and the title bar ends at 42. So x0 + 2 counts as body
  // although it is level with the title, and y0 + 42 is the first row below it.
  const Case cases[] = {
      {"body", x0 + 100, y0 + 100, 10},
      {"OK button", ok.x + 2.0f, ok.y + 2.0f, 8},
      {"close corner", x0 + 8 + 10, y0 + 10, 8},
      {"title strip", x0 + 8 + 50, y0 + 10, 9},
      {"left border in the title bar", x0 + 2, y0 + 10, 10},
      {"below the title bar", x0 + 8 + 50, y0 + 42, 10},
      {"outside", x0 - 1, y0 + 10, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(f.window.hover(f.ctx, c.x, c.y), c.cursor) << c.what;
  f.window.shown = false;
  EXPECT_EQ(f.window.hover(f.ctx, ok.x + 2.0f, ok.y + 2.0f), -1);
}

TEST(WeekEndWindow, DrawsItsTextOnlyWithTheTextFont) {
  WeekEndFixture f;
  f.window.draw(f.ctx);
  const WidgetRect ok = f.window.ok_rect(f.ctx);
  EXPECT_EQ(at(f.fb, WeekEndFixture::kX0 + 8, WeekEndFixture::kY0 + 42), kFrameClientFill);
  EXPECT_EQ(at(f.fb, ok.x, ok.y), kAccent);
  EXPECT_EQ(at(f.fb, ok.x + ok.w - 1, ok.y + ok.h - 1), kAccent);
  // Each text has a colour of its own, so a count above 0 shows that it was drawn without fixing
  // where.
  EXPECT_GT(count_pixels(f.fb, 0xff0a0a0au), 0);  // "Week 3 has ended."
  EXPECT_GT(count_pixels(f.fb, kLabel), 0);       // "OK"
  EXPECT_GT(count_pixels(f.fb, 0xff41505au), 0);  // the hint
  // "Week 3 has ended." is centred on x0 + 124s at y0 + 31s.
  const int w = f.assets.text_font->width("Week 3 has ended.", 2);
  EXPECT_EQ(at(f.fb, WeekEndFixture::kX0 + 248 - w / 2, WeekEndFixture::kY0 + 62), 0xff0a0a0au);

  // Without the font: the frame alone.
  f.assets.text_font.reset();
  f.fb.clear(kBackground);
  f.window.draw(f.ctx);
  EXPECT_EQ(at(f.fb, WeekEndFixture::kX0 + 8, WeekEndFixture::kY0 + 42), kFrameClientFill);
  // The button's outline uses the accent colour, so 0 means that the button is left out along with
  // the texts.
  EXPECT_EQ(count_pixels(f.fb, kAccent), 0);

  f.window.shown = false;
  f.fb.clear(kBackground);
  f.window.draw(f.ctx);
  EXPECT_EQ(count_pixels(f.fb, kBackground), 1280 * 720);
}

TEST(TooltipChip, FramedTextInTheTooltipFontElseTheTextFont) {
  AppAssets assets;
  assets.palette.colours = test::art::test_palette();
  assets.palette.valid = true;
  assets.text_font = test::ui::sized_font(4, 6, 4);
  assets.tooltip_font = test::ui::sized_font(2, 3, 2);
  const std::uint32_t fill = palette_entry(assets, 253);
  const std::uint32_t border = palette_entry(assets, 213);
  const std::uint32_t text = palette_entry(assets, 134);

  TooltipChip chip(assets);
  // The last four numbers are x, y, width and height: the chip covers columns 20 to 79 and rows 30
  // to 45.
  chip.state = {true, 4, 5, 4.0, 20, 30, 60, 16, "AB"};
  present::Framebuffer fb(120, 80);
  const auto ctx = context(fb, 1);
  fb.clear(kBackground);
  chip.draw(ctx);
  present::Framebuffer blended(1, 1);
  blended.clear(kBackground);
  // The fill is not quite opaque, so the expected colour comes from the same blend over the same
  // background, which also gives the same rounding.
  blended.blend_rect(0, 0, 1, 1, fill, 245);
  EXPECT_EQ(at(fb, 20, 30), border);
  EXPECT_EQ(at(fb, 79, 45), border);
  EXPECT_EQ(at(fb, 80, 46), kBackground);
  EXPECT_EQ(at(fb, 21, 31), blended.pixels[0]);
  // The text starts 6 right and 4 down from the chip's corner. A 2 x 3 glyph there fills columns
  // 26 and 27 and rows 34 to 36.
  EXPECT_EQ(at(fb, 26, 34), text);
  EXPECT_EQ(at(fb, 27, 36), text);
  EXPECT_NE(at(fb, 28, 34), text);  // the tooltip font's glyphs are 2 wide

  assets.tooltip_font.reset();
  fb.clear(kBackground);
  chip.draw(ctx);
  // The last pixel of a 4 x 6 glyph from (26, 34) is (29, 39), which the smaller font could not
  // reach in its first letter. The font is chosen at each draw, so the same chip changes over.
  EXPECT_EQ(at(fb, 29, 39), text);  // the text font's are 4 x 6

  assets.text_font.reset();
  fb.clear(kBackground);
  chip.draw(ctx);
  EXPECT_GT(count_pixels(fb, text), 0);  // the built-in font

  chip.state.shown = false;
  fb.clear(kBackground);
  chip.draw(ctx);
  EXPECT_EQ(count_pixels(fb, kBackground), 120 * 80);
}

}  // namespace
}  // namespace vyr::game::ui
