/*
 * Checks page drawing by painting into small framebuffers and reading single pixels back.
 * PageSpace turns design points into screen pixels, PageDraw places text and sprites through such
 * a space, and number() and draw_text_box() take a framebuffer and a scale directly. The fixtures
 * put the letter, frame number or palette index into the red channel, so one pixel tells what was
 * drawn and where. Frames are cleared between draws that are checked separately, because a pixel
 * of 0 counts as untouched.
 */
#include "game/ui/page_draw.h"

#include <gtest/gtest.h>

#include "tests/game/ui/ui_fixture.h"
#include "synth/art/palette_fixture.h"

namespace vyr::game::ui {
namespace {

// Rows lie one after another, and the cast comes first so that the product isn't formed in int.
// The range isn't checked: x and y must lie inside the frame.
std::uint32_t at(const present::Framebuffer& fb, int x, int y) { return fb.pixels[static_cast<std::size_t>(y) * fb.width + x]; }

// Frame k is a solid 2 x 3 block with red k + 1. The offset tells frame 0 from a cleared pixel,
// whose red is 0; red is one byte, so frames stay distinct up to k = 254.
assets::SpriteBank digit_bank(int frames) {
  assets::SpriteBank b;
  for (int k = 0; k < frames; ++k) {
    assets::Sprite s;
    s.w = 2;
    s.h = 3;
    s.pixels.assign(6, assets::rgba(static_cast<std::uint8_t>(k + 1), 7, 7, 255));
    b.push_back(s);
  }
  return b;
}

TEST(PageSpace, ScaledAndScreenPositions) {
  // The fields are the x and y origin, the scale, the large-art switch and the text scale. With
  // the large art a design unit is 1.25 x 1.6 = 2 pixels, so 100 becomes 200, or 210 after the
  // origin.
  PageSpace s{10, 20, 1.6f, 1, 1.0f};
  EXPECT_EQ(s.scaled(100), 200);
  EXPECT_EQ(s.screen_x(100), 210);
  // Changing the switch alone drops the 1.25, so the result isn't cached: 100 x 1.6 = 160.
  s.hires = 0;
  EXPECT_EQ(s.scaled(100), 160);
  EXPECT_EQ(s.screen_y(100), 180);
}

TEST(PageDraw, TextAtSitsThreeDesignPixelsHigherWithTheSmallArt) {
  AppAssets assets;
  assets.text_font = test::ui::block_font();
  present::Framebuffer fb(100, 100);
  // Scans from the top row down, so the match is the leftmost pixel of the letter's highest row.
  // (-1, -1) means no letter and can't be a real position.
  const auto top_of_a = [&] {
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        if (assets::red_of(at(fb, x, y)) == 'A') return std::pair{x, y};
    return std::pair{-1, -1};
  };
  PageDraw small{fb, {5, 6, 2.0f, 0, 1.0f}, assets};
  fb.clear(0);
  small.text_at(10, 20, "A", 0);
  EXPECT_EQ(top_of_a(), (std::pair{25, 40}));  // 2 x 20 + 6, less 2 x 3
  EXPECT_EQ(small.text_nudge(), -6);
  PageDraw large{fb, {5, 6, 2.0f, 1, 1.0f}, assets};
  fb.clear(0);
  large.text_at(10, 20, "A", 0);
  EXPECT_EQ(top_of_a(), (std::pair{30, 56}));  // 1.25 times the design point
  EXPECT_EQ(large.text_nudge(), 0);
  // Layout points carry their own coordinates for each art size.
  fb.clear(0);
  // The large art takes the second pair, times the scale without the 1.25: 10 x 2 + 5 = 25 and 12
  // x 2 + 6 = 30.
  large.text({1, 2, 10, 12}, "A", 0);
  EXPECT_EQ(top_of_a(), (std::pair{25, 30}));
  fb.clear(0);
  // The small art takes the first pair, and the nudge applies here too: 12 x 2 + 6 - 6 = 24.
  small.text({10, 12, 1, 2}, "A", 0);
  EXPECT_EQ(top_of_a(), (std::pair{25, 24}));
  // Without a text font nothing is drawn.
  AppAssets bare;
  PageDraw none{fb, {0, 0, 1.0f, 0, 1.0f}, bare};
  fb.clear(0);
  none.text_at(10, 20, "A", 0);
  EXPECT_EQ(top_of_a(), (std::pair{-1, -1}));
}

TEST(PageDraw, AltBankTakesTheLargeNamesakeOnlyForPairs) {
  AppAssets assets;
  assets.ui_640["MapScreen.spr"] = digit_bank(1);
  assets.ui_800["MapScreen.spr"] = digit_bank(2);
  assets.ui_640["OrderScreen.spr"] = digit_bank(1);  // no 800 member loaded
  assets.ui_640["Other.spr"] = digit_bank(1);
  assets.ui_800["Other.spr"] = digit_bank(2);
  assets.news_640["NewsScreen1.spr"] = digit_bank(1);
  assets.news_800["NewsScreen1.spr"] = digit_bank(2);
  assets.headquarters = digit_bank(1);
  // The checks below compare addresses, not contents, so a copy of the right bank would fail them.
  const auto* map = &assets.ui_640["MapScreen.spr"];
  EXPECT_EQ(PageDraw::alt_bank(assets, true, map), &assets.ui_800["MapScreen.spr"]);
  EXPECT_EQ(PageDraw::alt_bank(assets, false, map), map);
  EXPECT_EQ(PageDraw::alt_bank(assets, true, &assets.ui_640["OrderScreen.spr"]), &assets.ui_640["OrderScreen.spr"]);
  // Having a namesake in ui_800 isn't enough: this one has it and still comes back unchanged.
  EXPECT_EQ(PageDraw::alt_bank(assets, true, &assets.ui_640["Other.spr"]), &assets.ui_640["Other.spr"]);
  EXPECT_EQ(PageDraw::alt_bank(assets, true, &*assets.headquarters), &*assets.headquarters);
  EXPECT_EQ(PageDraw::alt_bank(assets, true, &assets.news_640["NewsScreen1.spr"]), &assets.news_800["NewsScreen1.spr"]);
  EXPECT_EQ(PageDraw::alt_bank(assets, true, nullptr), nullptr);

  // sprite() draws the larger bank's frame, scaled, with its anchor.
  assets.ui_800["MapScreen.spr"][1].x = 2;
  present::Framebuffer fb(20, 20);
  fb.clear(0);
  PageDraw page{fb, {0, 0, 2.0f, 1, 1.0f}, assets};
  // The 640 bank has no frame 1, so any drawing proves that the 800 bank was taken. The point (3,
  // 3) isn't scaled but the anchor is: 3 + 2 x 2 = 7.
  page.sprite(map, 1, 3, 3, true);
  EXPECT_EQ(assets::red_of(at(fb, 7, 3)), 2);
  EXPECT_EQ(at(fb, 6, 3), 0u);
  EXPECT_EQ(assets::red_of(at(fb, 10, 8)), 2);  // 4 x 6 once scaled
  EXPECT_EQ(at(fb, 11, 8), 0u);
  page.sprite(map, 2, 0, 0, false);  // past the frames
  EXPECT_EQ(at(fb, 0, 0), 0u);
}

TEST(PageDraw, NumberGlyphsSignAndCentring) {
  const assets::SpriteBank bank = digit_bank(11);  // frame k has red k + 1
  present::Framebuffer fb(40, 10);
  // Undoes the offset of digit_bank: 0 to 9 are digits, 10 is the sign and -1 is an empty pixel.
  const auto glyph_at = [&](int x) { return static_cast<int>(assets::red_of(at(fb, x, 4))) - 1; };
  fb.clear(0);
  // Three glyphs of 2 pixels with gaps of 2: 10 wide, centred in 20.
  PageDraw::number(fb, &bank, 0, 0, 0, 20, 10, -25, true, 1.0f);
  EXPECT_EQ(glyph_at(5), 10);
  EXPECT_EQ(glyph_at(9), 2);
  EXPECT_EQ(glyph_at(13), 5);
  EXPECT_EQ(glyph_at(4), -1);
  EXPECT_EQ(glyph_at(7), -1);
  EXPECT_EQ(at(fb, 5, 2), 0u);  // vertically centred: rows 3..5
  EXPECT_NE(at(fb, 5, 3), 0u);
  EXPECT_EQ(at(fb, 5, 6), 0u);
  fb.clear(0);
  // Without the sign the digits of 25 remain: 6 wide, so they start at (20 - 6) / 2 = 7.
  PageDraw::number(fb, &bank, 0, 0, 0, 20, 10, -25, false, 1.0f);
  EXPECT_EQ(glyph_at(7), 2);
  EXPECT_EQ(glyph_at(11), 5);
  EXPECT_EQ(glyph_at(5), -1);
  fb.clear(0);
  // The frame at base + 10 must exist even for a positive value with no sign wanted; without it
  // the digits aren't drawn either.
  const assets::SpriteBank short_bank = digit_bank(10);  // no sign frame
  PageDraw::number(fb, &short_bank, 0, 0, 0, 20, 10, 7, false, 1.0f);
  PageDraw::number(fb, &bank, 1, 0, 0, 20, 10, 7, false, 1.0f);  // base + 10 past the end
  for (const auto px : fb.pixels) ASSERT_EQ(px, 0u);
}

TEST(TextBox, WidthSearchWrapAndPlacement) {
  const present::Font font = test::ui::block_font();
  const assets::PaletteColours pal = test::art::test_palette();
  const int lh = font.line_height;
  const auto index = [&](const present::Framebuffer& fb, int x, int y) { return static_cast<int>(assets::red_of(at(fb, x, y))); };
  {
    // A two-word caption fits one line at 54: the box is 58 wide.
    present::Framebuffer fb(200, 100);
    fb.clear(0);
    // The width follows the limit, not the 25 pixels of text: 54 + 4 covers columns 10 to 67.
    draw_text_box(fb, font, pal, 10, 20, "ab cd", 1.0f);
    EXPECT_EQ(index(fb, 10, 20), 251);  // top row wins at the corner
    EXPECT_EQ(index(fb, 10, 20 + lh + 3), 213);
    EXPECT_EQ(index(fb, 10, 25), 213);
    EXPECT_EQ(index(fb, 67, 25), 251);
    EXPECT_EQ(at(fb, 68, 25), 0u);
    EXPECT_EQ(index(fb, 30, 21), 247);
    EXPECT_EQ(index(fb, 12, 22), 9);  // the text at (2, 2) in colour 9
  }
  {
    // Three paragraphs need three lines at every limit: wrapped at 644.
    present::Framebuffer fb(700, 100);
    fb.clear(0);
    draw_text_box(fb, font, pal, 0, 0, "a\nb\nc", 1.0f);
    EXPECT_EQ(index(fb, 647, 5), 251);
    EXPECT_EQ(at(fb, 648, 5), 0u);
    EXPECT_EQ(index(fb, 5, 3 * lh + 3), 213);
  }
  {
    // A box wider than the frame starts at x 0 and is cut at the edge.
    present::Framebuffer fb(300, 100);
    fb.clear(0);
    // The box also moves up until its last row is the frame's last. Its right edge would be at
    // 647, so column 299 shows the inside colour.
    draw_text_box(fb, font, pal, 120, 95, "a\nb\nc", 1.0f);
    EXPECT_EQ(index(fb, 0, 100 - 3 * lh - 4), 251);
    EXPECT_EQ(index(fb, 0, 90), 213);
    EXPECT_EQ(index(fb, 299, 90), 247);
  }
  {
    present::Framebuffer fb(50, 50);
    fb.clear(0);
    // Blank text leaves no words, and then not even an empty box is drawn.
    draw_text_box(fb, font, pal, 0, 0, " \n\t ", 1.0f);
    for (const auto px : fb.pixels) ASSERT_EQ(px, 0u);
  }
}

TEST(TextBox, WrapParagraphs) {
  const present::Font font = test::ui::block_font();  // 5 pixels a letter, 5 a space
  const std::vector<std::vector<std::string>> p{{"aa", "bb", "cc"}, {}, {"wordwiderthanlimit", "x"}};
  // "aa bb" is exactly 25 wide, so the limit is inclusive. An empty paragraph keeps its blank
  // line, and a word of 90 pixels gets a line of its own, unbroken.
  EXPECT_EQ(wrap_paragraphs(p, font, 25),
            (std::vector<std::string>{"aa bb", "cc", "", "wordwiderthanlimit", "x"}));
}

}  // namespace
}  // namespace vyr::game::ui
