// Message bodies: wrapping at the width with the pen's indents and tabs,
// the colour markers and the lines they colour, and where a drawn line puts
// its runs.
#include "game/ui/msg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/art/colour.h"
#include "game/ui/msg_reader.h"
#include "present/framebuffer.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

using Lines = std::vector<std::string>;
using Colours = std::vector<int>;

TEST(MsgText, WrapsAtTheWidthWithItsMarkersIndentsAndTabs) {
  // Every byte is 5 pixels wide (4 and the spacing), a space too.
  const present::Font font = test::ui::sized_font(4, 6, 4);
  struct Case {
    const char* what;
    std::string text;
    int width;
    float s;
    Lines lines;
    Colours colours;
  };
  const Case cases[] = {
      {"a body that fits: a line a field", "From: Al\nLocation: Dock\nMessage: Hi", 240, 1.0f,
       {"From: Al", "Location: Dock", "Message: Hi"}, {-1, -1, -1}},
      {"two newlines keep the blank line", "a\n\nb", 240, 1.0f, {"a", "", "b"}, {-1, -1, -1}},
      {"a trailing newline ends an empty line", "a\n", 240, 1.0f, {"a"}, {-1}},
      {"nothing", "", 240, 1.0f, {}, {}},
      {"a word wider than the limit stays whole", "ab abcdefgh", 20, 1.0f, {"ab", "abcdefgh"}, {-1, -1}},
      {"exactly the limit fits", "aa bb cc", 40, 1.0f, {"aa bb cc"}, {-1}},
      {"one pixel less breaks", "aa bb cc", 39, 1.0f, {"aa bb", "cc"}, {-1, -1}},
      {"spaces after a break go", "aa\n   bb  cc", 240, 1.0f, {"aa", "bb cc"}, {-1, -1}},
      {"an indent after a break goes", "aa\n\x01\tbb", 240, 1.0f, {"aa", "bb"}, {-1, -1}},
      {"an indent replaces the space", "aa \x01 bb", 240, 1.0f, {"aa\x01" "bb"}, {-1}},
      // The indent takes the pen to 16: "bb" ends at 26.
      {"indent measured to 16", "aa\x01" "bb", 26, 1.0f, {"aa\x01" "bb"}, {-1}},
      {"indent measured to 16, one less", "aa\x01" "bb", 25, 1.0f, {"aa", "bb"}, {-1, -1}},
      // The tab takes 10 to 15: "bb" ends at 25; from 15 it goes to 31.
      {"tab to 15", "aa\tbb", 25, 1.0f, {"aa\tbb"}, {-1}},
      {"tab to 15, one less", "aa\tbb", 24, 1.0f, {"aa", "bb"}, {-1, -1}},
      {"a tab at 15 goes a whole stop on", "aaa\tb", 36, 1.0f, {"aaa\tb"}, {-1}},
      {"a tab at 15, one less", "aaa\tb", 35, 1.0f, {"aaa", "b"}, {-1, -1}},
      // Scaled widths round to the nearest pixel: 25 x 1.5 = 37.5 -> 38.
      {"scaled and rounded", "aa bb", 38, 1.5f, {"aa bb"}, {-1}},
      {"scaled and rounded, one less", "aa bb", 37, 1.5f, {"aa", "bb"}, {-1, -1}},
      {"scale 2", "aa bb", 49, 2.0f, {"aa", "bb"}, {-1, -1}},
      {"a marker colours its line", "\x02\x05word", 240, 1.0f, {"word"}, {5}},
      {"each line the last marker before its end", "\x02\x05" "aa\n\x02\x07" "bb\ncc", 240, 1.0f,
       {"aa", "bb", "cc"}, {5, 7, 7}},
      // The line broken before "bb" ends where "bb" starts, where its marker stands.
      {"a marker at the breaking word counts for the line before", "aa \x02\x03" "bb", 10, 1.0f, {"aa", "bb"},
       {3, 3}},
      {"palette indices above 127 stay positive", "\x02\xc8x", 240, 1.0f, {"x"}, {200}},
      {"a byte 2 at the very end is text", "ab\x02", 240, 1.0f, {"ab\x02"}, {-1}},
  };
  for (const Case& c : cases) {
    Colours colours = {99};
    EXPECT_EQ(MsgReader::body_lines(&font, c.text, c.width, c.s, &colours), c.lines) << c.what;
    EXPECT_EQ(colours, c.colours) << c.what;
  }
  // Without colours asked for, the lines alone.
  EXPECT_EQ(MsgReader::body_lines(&font, "aa bb", 10, 1.0f), (Lines{"aa", "bb"}));
}

TEST(MsgText, WithoutAFontTheWholeTextIsOneLineWithoutItsMarkers) {
  Colours colours;
  EXPECT_EQ(MsgReader::body_lines(nullptr, "\x02\x04" "aa bb\ncc", 10, 1.0f, &colours), (Lines{"aa bb\ncc"}));
  EXPECT_EQ(colours, (Colours{4}));
}

TEST(MsgText, DrawnRunsStandWhereThePenPutsThem) {
  const present::Font font = test::ui::sized_font(4, 6, 4);
  const std::uint32_t keep = 0;  // alpha 0: the glyphs' own colours
  auto glyph = [](char c) { return assets::rgba(static_cast<std::uint8_t>(c), 1, 1, 255); };
  // a at 0, b at 5; the indent takes the pen to 16 (c, d at 16 and 21, then
  // 26); the tab to 31 (e).
  for (const float s : {1.0f, 2.0f}) {
    present::Framebuffer fb(200, 40);
    fb.clear(test::ui::kBackground);
    draw_markup_line(fb, font, 10, 4, "ab\x01" "cd\te", keep, s);
    const auto at = [&](int pen) { return test::ui::at(fb, 10 + static_cast<int>(pen * s) + 1, 4 + 1); };
    EXPECT_EQ(at(0), glyph('a')) << s;
    EXPECT_EQ(at(5), glyph('b')) << s;
    EXPECT_EQ(at(11), test::ui::kBackground) << s;  // the indent's gap
    EXPECT_EQ(at(16), glyph('c')) << s;
    EXPECT_EQ(at(21), glyph('d')) << s;
    EXPECT_EQ(at(27), test::ui::kBackground) << s;  // the tab's gap
    EXPECT_EQ(at(31), glyph('e')) << s;
  }
}

}  // namespace
}  // namespace vyr::game::ui
