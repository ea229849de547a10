// The menu's screen-free texts: the start summary, the load page's lines of
// a 1998 save, the description's word wrap and the notice's cut.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/menu/menu_text.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui {
namespace {

// Checks the menu's text helpers by value alone, with no screen or window. Most tests run a table
// of inputs through one helper and compare the returned strings. The save test instead changes a
// single summary step by step. The wrap test measures with a block font of fixed advance, so its
// expected words per line can be worked out by hand from the two small helpers above it.
TEST(MenuText, StartSummaryNamesTypeAndClampedValues) {
  struct Case {
    int type, economy, opponents;
    const char* first;
    const char* economy_line;
    const char* opponents_line;
  };
  const Case cases[] = {
      {0, 1, 1, "You are about to play a normal length game.", "Economy = Normal", "Opponents = Normal"},
      {1, 0, 0, "You are about to play a short territory game.", "Economy = Weak", "Opponents = Passive"},
      {2, 2, 2, "You are about to play a short wealth game.", "Economy = Strong", "Opponents = Aggressive"},
      {3, -1, 3, "You are about to play a short power game.", "Economy = Weak", "Opponents = Random"},
      {7, 5, 9, "You are about to play a normal length game.", "Economy = Strong", "Opponents = Random"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Economy and opponents clamp to their nearest end: -1 reads as Weak, 5 as Strong and 9 as
    // Random. An unknown type does not clamp to the last one: 7 gets the text of type 0.
    const auto lines = start_summary_lines(c.type, "800x600 (Custom)", c.economy, c.opponents);
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], "Screen Resolution = 800x600 (Custom)");
    EXPECT_EQ(lines[2], c.economy_line);
    EXPECT_EQ(lines[3], c.opponents_line);
  }
}

TEST(MenuText, SaveLinesForReadableAndUnreadableSummaries) {
  data::OriginalSaveSummary readable;
  readable.ok = true;
  readable.version = "v1.2";
  readable.blocks_across = 40;
  readable.blocks_down = 32;
  // The index counts from zero, so 4 is shown as week 5.
  readable.week_index = 4;
  readable.leader_name = "Vic Sallow";
  // Larger than 32 bits can hold, so a narrowed amount would show up in the text.
  readable.cash = 12345678901LL;
  readable.members = 14;
  const auto lines = save_detail_lines(readable);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].line, 0);
  EXPECT_EQ(lines[0].text, "Original 1998 save  -  v1.2  -  40x32 blocks");
  EXPECT_FALSE(lines[0].dim);
  EXPECT_EQ(lines[1].line, 1);
  EXPECT_EQ(lines[1].text, "Loads at week 5  -  Vic Sallow  -  $12345678901  -  14 ostrevane");
  EXPECT_FALSE(lines[1].dim);
  EXPECT_EQ(lines[2].line, 3);
  EXPECT_EQ(lines[2].text, "Loads as an imported session: plays with the recode engine and");
  EXPECT_TRUE(lines[2].dim);
  EXPECT_EQ(lines[3].line, 4);
  EXPECT_EQ(lines[3].text, "saves forward as recode saves (.vyrsave) - the original slot is never written.");
  EXPECT_TRUE(lines[3].dim);

  // A boss name of 200 characters is cut with the line at 159, the prefix kept.
  readable.leader_name = std::string(200, 'n');
  // The first line must overflow too, so both lines are checked against the same limit.
  readable.version = std::string(200, 'v');
  const auto cut = save_detail_lines(readable);
  EXPECT_EQ(cut[0].text.size(), kMenuLineMax);
  EXPECT_EQ(cut[1].text.size(), kMenuLineMax);
  EXPECT_EQ(cut[1].text.rfind("Loads at week 5  -  nnn", 0), 0u);
  // The cut falls inside the name, so cash and members are lost and no dots are added.
  EXPECT_EQ(cut[1].text.back(), 'n');

  // The copy keeps the long name and version, which shows that a summary that is not ok prints
  // none of its fields.
  data::OriginalSaveSummary unreadable = readable;
  unreadable.ok = false;
  const auto bad = save_detail_lines(unreadable);
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0].text, "Original 1998 save");
  EXPECT_FALSE(bad[0].dim);
  EXPECT_EQ(bad[1].line, 1);
  EXPECT_EQ(bad[1].text, "Slot unreadable (corrupt or foreign format) - it will refuse to load.");
  EXPECT_TRUE(bad[1].dim);
}

// Words of nine letters: with the block font each word and its blank take
// 10 x 5 = 50 pixels at scale 1.
std::string words(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += ' ';
    out += std::string(8, static_cast<char>('a' + i % 26)) + "z";
  }
  return out;
}

// A line of n words is 10n - 1 characters long, as the last word has no blank after it. Adding one
// makes the division exact: 99 characters give 100 / 10 = 10 words.
std::vector<int> words_per_line(const std::vector<std::string>& lines) {
  std::vector<int> out;
  for (const std::string& l : lines) out.push_back(static_cast<int>((l.size() + 1) / 10));
  return out;
}

TEST(MenuText, WrapKeepsLinesWithinTheLimitAndTheRoomLeft) {
  const present::Font font = test::ui::block_font();
  struct Case {
    float scale;
    int limit;
    std::string text;
    int room;
    std::vector<int> expected;
  };
  // At scale 1.8 a word and its blank take 90 pixels: 12 words need 1080 of the 1152, a 13th would
  // pass it. The room counts lines: 120 words would fill 12, but only 9 come back, and a room of 0
  // gives none.
  const Case cases[] = {
      // 10 words fit 512 px at scale 1; 12 fit int(640 x 1.8) at scale 1.8.
      {1.0f, 512, words(25), 9, {10, 10, 5}},
      {1.8f, 1152, words(25), 9, {12, 12, 1}},
      // Runs of blanks count as one; leading and trailing blanks vanish.
      {1.0f, 512, "   " + words(3) + "     ", 9, {3}},
      // A paragraph past the room stops there.
      {1.0f, 512, words(120), 9, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {1.8f, 1152, words(90), 4, {12, 12, 12, 12}},
      {1.0f, 512, words(5), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const auto lines = wrap_paragraph(c.text, font, c.scale, c.limit, c.room);
    EXPECT_EQ(words_per_line(lines), c.expected);
    for (const std::string& l : lines) {
      EXPECT_LE(font.width_scaled(l, c.scale), c.limit) << l;
      EXPECT_EQ(l.find("  "), std::string::npos);
      EXPECT_NE(l.front(), ' ');
    }
  }
  // A word wider than the line stands alone on its own line.
  const std::string long_word(200, 'w');
  // The word is 200 x 5 = 1000 pixels wide against a limit of 512. It is neither split nor
  // dropped, so the width check of the loop above cannot hold for it.
  const auto lines = wrap_paragraph("ab " + long_word + " cd", font, 1.0f, 512, 9);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", long_word, "cd"}));
}

TEST(MenuText, DescriptionParagraphsAtLineFeedsWithoutEmptyOnes) {
  using P = std::vector<std::string_view>;
  // Runs of line feeds and one at the end add no empty paragraph, while blanks inside a paragraph
  // stay.
  EXPECT_EQ(description_paragraphs("one\n\n\ntwo three\n"), (P{"one", "two three"}));
  EXPECT_EQ(description_paragraphs("\nsolo"), (P{"solo"}));
  EXPECT_EQ(description_paragraphs(""), P{});
  EXPECT_EQ(description_paragraphs("\n\n"), P{});
}

TEST(MenuText, NoticeCutAtTheFirstLineFeed) {
  struct Case {
    std::string notice;
    std::string first;
    std::string second;
  };
  // Sixty characters are too many: 49 are kept and three dots bring the line to 52, the longest
  // that passes uncut. Each of the two lines is cut on its own.
  const std::string sixty(60, 'x');
  const Case cases[] = {
      {sixty, std::string(49, 'x') + "...", ""},
      {std::string(52, 'y'), std::string(52, 'y'), ""},
      {"a\nb", "a", "b"},
      {"top\n" + sixty, "top", std::string(49, 'x') + "..."},
      {"only\n", "only", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    const NoticeLines lines = cut_notice(c.notice);
    EXPECT_EQ(lines.first, c.first);
    EXPECT_EQ(lines.second, c.second);
    // A line feed with nothing after it still counts as a one-line notice.
    EXPECT_EQ(lines.two_lines(), !c.second.empty());
  }
}

}  // namespace
}  // namespace vyr::game::ui
