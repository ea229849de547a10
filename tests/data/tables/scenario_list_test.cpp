/*
 * Checks the scenario list and the tutorial script on literal texts, without a file on disk, and
 * then the name checks that such tables depend on. Scenario lists are read word by word and
 * tutorial scripts field by field, both after a leading count. In both, an entry that is
 * incomplete or whose file name leaves the allowed folder is dropped, and the load fails only when
 * the count is bad or no entry remains.
 */
#include "data/tables/scenario_list.h"

#include <gtest/gtest.h>

#include "data/tables/safe_name.h"
#include "synth/tables/text_writer.h"

namespace vyr::data {
namespace {

using test::text_lines;

TEST(ScenarioList, TitlesDescriptionsAndFiles) {
  // Four entries are announced and three come back, since the last never closes its bracket. A
  // tilde in a description turns into a line break. In the third entry "x]" ends the description
  // although no bracket opened it.
  const std::string text = text_lines({
      "# Scenarios of the city",
      "4",
      "Harbour Town [The docks are~yours to take.] harbour.dat",
      "Single [Word] single.DAT",
      "]Odd x] odd.dat   # the first title word is taken whatever it holds",
      "Last Stand [no closing bracket",
  });
  const ScenarioList list = load_scenario_list(text);
  ASSERT_TRUE(list.ok);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].title, "Harbour Town");
  EXPECT_EQ(list.entries[0].description, "The docks are\nyours to take.");
  EXPECT_EQ(list.entries[0].file, "harbour.dat");
  EXPECT_EQ(list.entries[1].description, "Word");
  EXPECT_EQ(list.entries[2].title, "]Odd");
  EXPECT_EQ(list.entries[2].description, "x");
  EXPECT_EQ(list.entries[2].file, "odd.dat");

  // The search ignores letter case and wants the name without its ending, so "harbour.dat" finds
  // nothing. The result points into list.entries and is valid only as long as that vector stays
  // unchanged.
  EXPECT_EQ(find_dat_entry(list, "SINGLE"), &list.entries[1]);
  EXPECT_EQ(find_dat_entry(list, "Harbour"), &list.entries[0]);
  EXPECT_EQ(find_dat_entry(list, "harbour.dat"), nullptr);
}

TEST(ScenarioList, CountsAndTruncation) {
  const std::string entries = " A [a] a.dat B [b] b.dat C [c]";
  EXPECT_EQ(load_scenario_list("3" + entries).entries.size(), 2u);  // the third lacks its file
  // The count is an upper limit: with 1 the complete second entry is not read. A count above what
  // the text holds is accepted, as the 1000 below shows.
  EXPECT_EQ(load_scenario_list("1" + entries).entries.size(), 1u);
  // Counts from 1 to 1000 are accepted; these lie just outside the range or are no number.
  for (const char* count : {"0", "1001", "-1", "x"}) EXPECT_FALSE(load_scenario_list(count + entries).ok) << count;
  EXPECT_TRUE(load_scenario_list("1000" + entries).ok);
  EXPECT_FALSE(load_scenario_list("").ok);
  EXPECT_FALSE(load_scenario_list("2 Title").ok);
  // A # cuts the line even inside a word, so "b c" is lost and reading goes on at the next line.
  EXPECT_EQ(tokenize_words("a#b c\nd\t\te"), (std::vector<std::string>{"a", "d", "e"}));
}

TEST(ScenarioList, FileNamesLeavingTheFolderAreDropped) {
  // A dropped entry does not end the reading: five are refused for a parent folder, a drive, a
  // subfolder or an absolute path, and the sixth is still found.
  const ScenarioList list = load_scenario_list(
      "6 A [a] ../up.dat B [b] C:drive.dat C [c] sub\\x.dat D [d] .. E [e] /abs.dat F [f] fine.dat");
  ASSERT_TRUE(list.ok);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].file, "fine.dat");
  EXPECT_FALSE(load_scenario_list("1 A [a] ../up.dat").ok);
}

TEST(TutorialScript, FieldsAndPages) {
  // Tabs and line ends both separate fields, and a run of them counts as one separator. A page is
  // the next two fields, so its picture and narration may stand on different lines.
  const std::string text = text_lines({
      "3",
      "# page one",
      "Tutorials\\Page1.bmp\t\tTutorials\\Page1.wav  ",
      "Tutorials\\Page2.bmp",
      "   Tutorials\\Page2.wav",
      "Tutorials\\Page3.bmp",
  });
  const TutorialScript s = load_tutorial_script(text);
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.pages.size(), 2u);  // the lone third picture is dropped
  EXPECT_EQ(s.pages[0].picture, "Tutorials\\Page1.bmp");
  EXPECT_EQ(s.pages[0].narration, "Tutorials\\Page1.wav");
  EXPECT_EQ(s.pages[1].narration, "Tutorials\\Page2.wav");

  for (const char* t : {"", "0\ta\tb", "1001\ta\tb", "# 1\n", "1\tonly"}) EXPECT_FALSE(load_tutorial_script(t).ok) << t;

  std::size_t pos = 0;
  // pos is moved forward by each call, so the three calls walk through one text. Spaces inside a
  // field stay, those around it go.
  const std::string fields = " a b \t# c\n#d\r\n e";
  EXPECT_EQ(next_text_field(fields, pos), "a b");
  EXPECT_EQ(next_text_field(fields, pos), "e");
  EXPECT_EQ(next_text_field(fields, pos), std::nullopt);
}

TEST(TutorialScript, PathsLeavingTheGameFolderAreDropped) {
  // One bad path drops the whole page: page 2 falls because of its narration alone. Subfolders are
  // allowed here, unlike in the scenario list.
  const TutorialScript s = load_tutorial_script(
      "4\t..\\Page1.bmp\tp1.wav\tPage2.bmp\t/abs/p2.wav\tTutorials/C:x.bmp\tp3.wav\tTutorials\\Page4.bmp\tSound\\p4.wav");
  ASSERT_EQ(s.pages.size(), 1u);
  EXPECT_EQ(s.pages[0].picture, "Tutorials\\Page4.bmp");
}

TEST(SafeNames, PlainNamesAndRelativePaths) {
  // A plain name has no folder part, while a relative path may have one. Only a whole ".." part is
  // refused, so "a..b.dat" passes, and a colon is refused only after a letter, so "1:a" passes.
  const struct {
    const char* name;
    bool plain, relative;
  } cases[] = {
      {"Scene1.dat", true, true},   {"a..b.dat", true, true},   {"", false, false},
      {".", false, true},           {"..", false, false},       {"a/b.dat", false, true},
      {"a\\b.dat", false, true},    {"../a.dat", false, false}, {"a\\..\\b", false, false},
      {"/abs", false, false},       {"\\abs", false, false},    {"C:a.dat", false, false},
      {"x\\c:\\a", false, false},   {"1:a", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_safe_plain_name(c.name), c.plain) << c.name;
    EXPECT_EQ(is_safe_relative_path(c.name), c.relative) << c.name;
  }
  // The length is given because a bare literal would end at the zero byte and test just "a".
  EXPECT_FALSE(is_safe_plain_name(std::string_view("a\0b", 3)));
  EXPECT_FALSE(is_safe_relative_path(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace vyr::data
