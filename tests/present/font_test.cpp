#include "present/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/art/spr_bank.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/spr_writer.h"

namespace vyr::present {
namespace {

using assets::Sprite;
using assets::SpriteBank;

// A glyph from rows of '#' (the given colour) and '.' (transparent).
Sprite glyph(const std::vector<std::string>& rows, std::uint32_t ink, int y = 0) {
  Sprite s;
  s.h = static_cast<int>(rows.size());
  s.w = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  s.y = y;
  for (const std::string& r : rows)
    for (const char c : r) s.pixels.push_back(c == '#' ? ink : 0u);
  return s;
}

Sprite solid(int w, int h, std::uint32_t ink, int y = 0) {
  return glyph(std::vector<std::string>(h, std::string(w, '#')), ink, y);
}

// A bank of the given size whose frames are empty except the ones set.
SpriteBank bank(std::size_t frames) { return SpriteBank(frames); }

// A small font: 'A' 3 x 5 two-coloured, 'B' 2 x 5, '.' 1 x 1 low down; line
// height 7 ('.' at y 6).
Font small_font(int line_bottom = 7) {
  SpriteBank b = bank(128);
  b['A'] = glyph({".#.", "#.#", "###", "#.#", "#.#"}, 0xFF0000FFu);
  b['A'].pixels[1] = 0xFF00FF00u;  // top pixel green
  b['B'] = solid(2, 5, 0xFFFF0000u);
  b['.'] = solid(1, 1, 0xFFFFFFFFu, line_bottom - 1);
  return Font::from_bank(std::move(b));
}

Framebuffer black(int w, int h) {
  Framebuffer f(w, h);
  f.clear(0xFF000000u);
  return f;
}

std::uint32_t at(const Framebuffer& f, int x, int y) { return f.pixels[static_cast<std::size_t>(y) * f.width + x]; }

TEST(FontFromBank, FrameCountLimitAndLineHeight) {
  EXPECT_FALSE(Font::from_bank(bank(127)).valid);
  EXPECT_FALSE(Font::from_bank(bank(128)).valid);  // no frame reaches below line 0

  Font f = small_font();
  ASSERT_TRUE(f.valid);
  EXPECT_EQ(f.line_height, 7);
  EXPECT_EQ(f.spacing, 1);
  EXPECT_EQ(f.hires_ratio, 1.0f);
  // Codes 128..255 have no glyph: empty cells of 4 plus spacing.
  EXPECT_EQ(f.width("\x80\xFF", 1), 10);
  EXPECT_EQ(f.glyph_for(200), nullptr);

  // The same through a bank file written and decoded.
  vyr::test::art::SprFile file;
  file.frames.resize(130);
  file.frames['A'] = vyr::test::art::SprFrame::patterned(3, 9, 0, 2);
  const auto decoded = assets::decode_spr_bank(file.bytes(), vyr::test::art::test_palette());
  ASSERT_TRUE(decoded);
  const Font from_file = Font::from_bank(*decoded);
  EXPECT_TRUE(from_file.valid);
  EXPECT_EQ(from_file.line_height, 11);
  EXPECT_EQ(from_file.width("A A", 2), 2 * (4 + 5 + 4));
}

TEST(FontMeasure, WidthsOfGlyphsSpacesAndEmptyText) {
  Font f = small_font();
  EXPECT_EQ(f.width("", 3), 0);
  EXPECT_EQ(f.width(" ", 2), 10);
  EXPECT_EQ(f.width("AB.", 1), 4 + 3 + 2);
  EXPECT_EQ(f.width("A B", 3), 3 * (4 + 5 + 3));
  EXPECT_EQ(f.width_scaled("AB", 1.5f), 11);  // (int)(7 x 1.5 + 0.5)
  EXPECT_EQ(f.height_scaled(1.5f), 11);       // (int)(7 x 1.5 + 0.5)
  // A glyph of positive width and no height counts its width, but drawing
  // advances an empty cell.
  f.glyphs['Z'].w = 6;
  f.glyphs['Z'].h = 0;
  EXPECT_EQ(f.width("Z", 1), 7);
  Framebuffer fb = black(20, 10);
  EXPECT_EQ(f.draw(fb, 2, 0, "Z", 0, 1), 2 + 5);
}

TEST(FontDraw, WholeScaleBlocksGlyphTopAndColourRule) {
  const Font f = small_font();
  // Own colours with an alpha-0 colour, scale 2 blocks.
  Framebuffer own = black(20, 16);
  EXPECT_EQ(f.draw(own, 1, 1, "A.", 0x00FFFFFFu, 2), 1 + 2 * 4 + 2 * 2);
  EXPECT_EQ(at(own, 3, 1), 0xFF00FF00u);  // top pixel (1, 0) -> block at (3..4, 1..2)
  EXPECT_EQ(at(own, 4, 2), 0xFF00FF00u);
  EXPECT_EQ(at(own, 1, 3), 0xFF0000FFu);  // (0, 1)
  EXPECT_EQ(at(own, 3, 3), 0xFF000000u);  // (1, 1) is transparent
  EXPECT_EQ(at(own, 9, 13), 0xFFFFFFFFu);  // '.' at y 6 -> row 1 + 12, column 1 + 8
  // Any colour with a non-zero alpha byte paints every glyph pixel in its
  // R, G, B, opaque.
  Framebuffer tinted = black(20, 16);
  f.draw(tinted, 1, 1, "A.", 0x010000FFu, 2);
  for (std::size_t i = 0; i < own.pixels.size(); ++i) {
    const bool ink = own.pixels[i] != 0xFF000000u;
    EXPECT_EQ(tinted.pixels[i], ink ? 0xFF0000FFu : 0xFF000000u) << i;
  }
  // Clipped pixel by pixel at the frame's edges.
  Framebuffer edge = black(3, 3);
  f.draw(edge, -1, -1, "B", 0, 2);
  EXPECT_EQ(edge.pixels, std::vector<std::uint32_t>(9, 0xFFFF0000u));
  // Centred on x by the measured width.
  Framebuffer a = black(30, 8), b = black(30, 8);
  f.draw_centred(a, 15, 0, "AB", 0, 1);
  f.draw(b, 15 - 7 / 2, 0, "AB", 0, 1);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(FontDraw, WholeScalesOfDrawScaledAreThePixelBlockDraw) {
  const Font f = small_font();
  for (const auto& [s, n] : std::vector<std::pair<float, int>>{{1.0f, 1}, {2.0f, 2}, {3.0f, 3}, {0.0f, 1}}) {
    SCOPED_TRACE(s);
    Framebuffer a = black(40, 24), b = black(40, 24);
    EXPECT_EQ(f.draw_scaled(a, 2, 1, "AB A", 0, s), f.draw(b, 2, 1, "AB A", 0, n));
    EXPECT_EQ(a.pixels, b.pixels);
  }
}

// A 640-style font of line height 12 and a companion of line height 15.
Font low_font() {
  SpriteBank b = bank(128);
  b['H'] = solid(5, 12, 0xFF102030u);
  return Font::from_bank(std::move(b));
}
Font high_font() {
  SpriteBank b = bank(128);
  b['H'] = glyph({"#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######", "#.....#",
                  "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#"},
                 0xFF405060u);
  return Font::from_bank(std::move(b));
}

TEST(FontCompanion, RatioChoosesTheSharperArt) {
  Font f = low_font();
  f.attach_hires(high_font());
  ASSERT_NE(f.hires, nullptr);
  EXPECT_FLOAT_EQ(f.hires_ratio, 1.25f);

  const Font companion = high_font();
  // 2.5 is 2.0 of the companion: whole, pixel blocks.
  Framebuffer a = black(60, 40), b = black(60, 40);
  EXPECT_EQ(f.draw_scaled(a, 3, 2, "HH", 0, 2.5f), companion.draw(b, 3, 2, "HH", 0, 2));
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(f.width_scaled("HH", 2.5f), companion.width("HH", 2));
  // 1.6 is the companion resampled at 1.28.
  Framebuffer c = black(60, 40), d = black(60, 40);
  EXPECT_EQ(f.draw_scaled(c, 3, 2, "HH", 0, 1.6f), companion.draw_scaled(d, 3, 2, "HH", 0, 1.6f / 1.25f));
  EXPECT_EQ(c.pixels, d.pixels);
  EXPECT_NE(c.pixels, black(60, 40).pixels);
  // Below the ratio the font's own art is resampled.
  Framebuffer e = black(60, 40), g = black(60, 40);
  f.draw_scaled(e, 3, 2, "H", 0, 1.2f);
  low_font().draw_scaled(g, 3, 2, "H", 0, 1.2f);
  EXPECT_EQ(e.pixels, g.pixels);
  // Whole scales stay with the font itself.
  EXPECT_EQ(f.width_scaled("HH", 2.0f), f.width("HH", 2));

  // A companion that is not taller is refused; one attached before stays,
  // with its own ratio.
  f.attach_hires(low_font());
  ASSERT_NE(f.hires, nullptr);
  EXPECT_FLOAT_EQ(f.hires_ratio, 1.25f);
  Font plain = low_font();
  plain.attach_hires(low_font());
  EXPECT_EQ(plain.hires, nullptr);
  EXPECT_EQ(plain.hires_ratio, 1.0f);
  plain.attach_hires(Font{});  // no line height: nothing changes
  EXPECT_EQ(plain.hires, nullptr);
}

const char* const kUShapedV =
    "##...####...####...####...####...####...####...####...####...##.##.##...###..";
const char* const kPointedV =
    "##...####...##.#...#..#...#..##.##..##.##...#.#....#.#....###....###.....#...";

Sprite from_pattern(const char* p, int w, int h, std::uint32_t ink, int y) {
  std::vector<std::string> rows;
  for (int r = 0; r < h; ++r) rows.emplace_back(p + r * w, p + (r + 1) * w);
  return glyph(rows, ink, y);
}

TEST(FontPatch, KnownGlyphsAreRepairedOthersLeftAlone) {
  SpriteBank b = bank(128);
  b['V'] = from_pattern(kUShapedV, 7, 11, 0xFF0A0B0Cu, 3);
  b['v'] = from_pattern("##.####.####.####.####.#..##..", 5, 6, 0xFF000001u, 0);
  b['v'].pixels[0] = 0xFF000002u;  // the first opaque pixel's colour is the one used
  b['.'] = solid(2, 2, 0xFFFFFFFFu, 15);
  b[','] = solid(2, 2, 0xFFFFFFFFu, 15);  // not a fixed code
  Font f = Font::from_bank(std::move(b));
  f.patch_glyphs();
  ASSERT_EQ(f.overrides.size(), 3u);
  const Sprite* v = f.glyph_for('V');
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->y, 3);
  for (int k = 0; k < 77; ++k) EXPECT_EQ(v->pixels[k], kPointedV[k] == '#' ? 0xFF0A0B0Cu : 0u) << k;
  const char* const pointed_v = "##.####.##.#.#..#.#..###...#..";
  for (int k = 0; k < 30; ++k) EXPECT_EQ(f.glyph_for('v')->pixels[k], pointed_v[k] == '#' ? 0xFF000002u : 0u) << k;
  EXPECT_EQ(f.glyph_for('.')->y, 14);
  EXPECT_EQ(f.glyph_for(',')->y, 15);
  // Drawing uses the override.
  Framebuffer fb = black(10, 16);
  f.draw(fb, 0, 0, "V", 0, 1);
  for (int j = 0; j < 11; ++j) {
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(at(fb, k, 3 + j), kPointedV[j * 7 + k] == '#' ? 0xFF0A0B0Cu : 0xFF000000u) << k << "," << j;
    }
  }

  // Off by one pixel, the wrong size or the wrong top: not touched.
  SpriteBank c = bank(128);
  c['V'] = from_pattern(kUShapedV, 7, 11, 0xFF0A0B0Cu, 0);
  c['V'].pixels[3] = 0xFF0A0B0Cu;
  c['v'] = solid(5, 5, 0xFF000001u);
  c['.'] = solid(2, 2, 0xFFFFFFFFu, 13);
  Font g = Font::from_bank(std::move(c));
  g.patch_glyphs();
  EXPECT_TRUE(g.overrides.empty());

  // A companion is patched when it is attached.
  Font low = Font::from_bank([] {
    SpriteBank s = bank(128);
    s['x'] = solid(3, 5, 0xFF000000u);
    return s;
  }());
  SpriteBank hb = bank(128);
  hb['V'] = from_pattern(kUShapedV, 7, 11, 0xFF0A0B0Cu, 0);
  low.attach_hires(Font::from_bank(std::move(hb)));
  ASSERT_NE(low.hires, nullptr);
  EXPECT_EQ(low.hires->overrides.size(), 1u);
}

TEST(FontMeasure, MarkupWidthTabsIndentsAndHiddenBytes) {
  const Font f = small_font();
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"\t", 15},
      {"\t\t", 31},
      {"     \t", 31},  // 20 -> 31
      {"AB", 4 + 3},
      {"A \t", 15},     // 4 + 4 = 8 -> 15
      {"\x01", 16},
      {"\x01\x01", 32},
      {"\x01" "A", 20},
      {"AAAAA\x01", 20},  // 20 is already past the indent of 16
      {std::string("\x02" "A"), 0},
      {std::string("\x02"), 0},
      {std::string("\x02\x02" "B"), 3},
      {"\x90", 1},  // no glyph: spacing only
  };
  for (const Case& c : cases) EXPECT_EQ(f.width_markup(c.text), c.width) << testing::PrintToString(c.text);
}

TEST(FontResample, AreaWeightedCoverageAndTheThinMarkFloor) {
  // A 2 x 2 full stop at 0.3 is one pixel at a coverage raised to 85 %.
  Framebuffer fb = black(5, 5);
  Font::draw_glyph_resampled(fb, solid(2, 2, 0xFFFFFFFFu), 2.0f, 2.0f, 0.3f, 0);
  int lit = 0;
  for (const std::uint32_t p : fb.pixels) {
    if (p != 0xFF000000u) {
      ++lit;
      EXPECT_EQ(p, 0xFFD9D9D9u);  // (int)(255 x 0.85 + 0.5) = 217
    }
  }
  EXPECT_EQ(lit, 1);

  // A 4 x 4 checkerboard at 0.5: every target pixel half covered, in the
  // average colour of the opaque pixels under it.
  Sprite checker = glyph({"#.#.", ".#.#", "#.#.", ".#.#"}, 0xFFC8C8C8u);
  checker.pixels[0] = 0xFFC86464u;  // one darker opaque pixel in the top-left target
  Framebuffer half = black(4, 4);
  Font::draw_glyph_resampled(half, checker, 1.0f, 1.0f, 0.5f, 0);
  // Top-left: opaque (100,100,200) and (200,200,200) -> (150,150,200) at k 0.5.
  EXPECT_EQ(at(half, 1, 1), 0xFF644B4Bu);  // R, G 75.5 -> 75; B 100.5 -> 100
  EXPECT_EQ(at(half, 2, 1), 0xFF646464u);
  EXPECT_EQ(at(half, 2, 2), 0xFF646464u);
  EXPECT_EQ(at(half, 0, 0), 0xFF000000u);
  EXPECT_EQ(at(half, 3, 3), 0xFF000000u);
  // With a colour, that colour at the same coverage; the target's alpha
  // becomes opaque.
  Framebuffer tinted(4, 4);
  tinted.clear(0x00000000u);
  Font::draw_glyph_resampled(tinted, checker, 1.0f, 1.0f, 0.5f, 0xFF0000C8u);
  EXPECT_EQ(at(tinted, 1, 1), 0xFF000064u);

  // A quarter-pixel offset: each target pixel weighs the source columns by
  // how much of them it covers (a quarter of black, three quarters of R 200).
  Sprite stripes = solid(3, 3, 0xFF0000C8u);
  for (int r = 0; r < 3; ++r) stripes.pixels[r * 3] = 0xFF000000u;
  Framebuffer offset = black(4, 3);
  offset.pixels.assign(12, 0xFF0000FFu);
  Font::draw_glyph_resampled(offset, stripes, 0.25f, 0.0f, 1.0f, 0);
  EXPECT_EQ(at(offset, 1, 1), 0xFF000096u);  // 0.25 x 0 + 0.75 x 200 = 150
  EXPECT_EQ(at(offset, 0, 1), 0xFF000040u);  // black at coverage 0.75 over R 255: 63.75 + 0.5
  EXPECT_EQ(at(offset, 3, 1), 0xFF0000FFu);  // X1 = floor(3.75) = 3: not drawn

  // Resampled text advances by the scaled widths and clips at the frame.
  const Font f = small_font();
  Framebuffer t = black(6, 4);
  EXPECT_EQ(f.draw_scaled(t, -2, -1, "AB", 0, 0.5f), -2 + 4);  // (int)(7 x 0.5 + 0.5)
  EXPECT_EQ(f.draw_scaled(t, 0, 0, "A", 0, std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace vyr::present
