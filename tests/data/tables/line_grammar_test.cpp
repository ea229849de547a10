/*
 * Pins down how table text is cut into lines, fields and numbers, and how rows of numbers are
 * gathered from it. The cases climb from single fields to whole lines and then to
 * parse_number_rows, which skips a row of the wrong width instead of failing. explain_number_rows
 * is run on the same texts, because its message is where such a skipped row shows up.
 */
#include "data/tables/line_grammar.h"

#include <gtest/gtest.h>

#include "synth/tables/text_writer.h"

namespace vyr::data {
namespace {

using Ints = std::vector<std::int32_t>;
using Strings = std::vector<std::string>;
using test::text_lines;

TEST(LineGrammar, SplittingAndTrimming) {
  EXPECT_EQ(trim(" \t\r\n \n"), "");
  EXPECT_EQ(trim("\t a  b \r\n"), "a  b");
  EXPECT_EQ(split_lines(""), Strings{});
  // split_lines cuts at the newline only and leaves the carriage return in the line. A final
  // newline opens no further line.
  EXPECT_EQ(split_lines("a\r\nb\n"), (Strings{"a\r", "b"}));
  EXPECT_EQ(split_lines("a\n\nb"), (Strings{"a", "", "b"}));
  EXPECT_EQ(split_tabs(""), Strings{""});
  EXPECT_EQ(split_tabs("a\tb\r"), (Strings{"a", "b"}));
  // Unlike a final newline, a final tab does open one more, empty field.
  EXPECT_EQ(split_tabs("a\t"), (Strings{"a", ""}));
  EXPECT_EQ(split_tabs("x\ry\t\tz"), (Strings{"xy", "", "z"}));
}

TEST(LineGrammar, NumberConversions) {
  // The leading number counts and the rest is ignored, so "7.5" gives 7. A value outside 32 bits
  // gives 0 and is not clamped: 2147483647 is kept, 2147483648 is not.
  const struct {
    const char* field;
    std::int32_t value;
  } cases[] = {{"", 0},         {"-", 0},        {"abc", 0},          {"123456789012", 0}, {" 42 ", 42},
               {"-17x", -17},   {"12abc", 12},   {"7.5", 7},          {"+9", 9},           {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}, {"2147483648", 0}};
  for (const auto& c : cases) EXPECT_EQ(to_int(c.field), c.value) << '"' << c.field << '"';

  EXPECT_EQ(numbers_of_line("Bar\t12\t\t-3\t#\t99"), (Ints{12, -3}));
  // A lone minus counts as a number field and converts to 0, while a word or an empty field is
  // left out.
  EXPECT_EQ(numbers_of_line(" 5 \tword\t-\t7x\r"), (Ints{5, 0, 7}));
  EXPECT_TRUE(is_blank_or_comment(" \t\r"));
  EXPECT_TRUE(is_blank_or_comment("  # 1 2 3"));
  EXPECT_FALSE(is_blank_or_comment("a # b"));
  EXPECT_TRUE(is_numeric_line("  -4\t5"));
  EXPECT_FALSE(is_numeric_line("# 4 5"));
  EXPECT_FALSE(is_numeric_line("x4"));
}

TEST(NumberRows, CountLineAndRowWidths) {
  const std::string eight = text_lines({
      "# Running costs",
      "34",
      "1\t2\t3\t4\t5\t6\t7\t8",
      "1\t2\t3\t4\t5\t6\t7",
      "# 1\t2\t3\t4\t5\t6\t7\t8",
      "9\t10\t11\t12\t13\t14\t15\t16\t# note",
  });
  // The count line says 34 but two rows are kept, so the count is not checked against them. The
  // row of seven is passed over and the parse is still ok.
  const IntGridParse p = parse_number_rows(eight, 8);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.grid.rows.size(), 2u);
  EXPECT_EQ(p.grid.rows[1][7], 16);
  // Line numbers count every line of the text, comments and the count line included.
  EXPECT_EQ(explain_number_rows(eight, 8), "line 4 has 7 numbers, expected 8");

  // With one column the first single number is the count line; later ones are rows.
  const IntGridParse one = parse_number_rows(text_lines({"3", "50", "60"}), 1);
  EXPECT_EQ(one.grid.rows, (std::vector<Ints>{{50}, {60}}));
  // With width 1 the only number is taken as the count line, which leaves no row.
  EXPECT_FALSE(parse_number_rows("7\r\n", 1).ok);
  EXPECT_EQ(explain_number_rows("7\r\n", 1), "no rows of 1 numbers (after the count line)");

  const std::string six = text_lines({"2", "", "1\t2\t3\t4\t5\t6"});
  EXPECT_FALSE(parse_number_rows(six, 5).ok);
  EXPECT_EQ(explain_number_rows(six, 5), "line 3 has 6 numbers, expected 5");

  // Once a row is kept a single number is no count line: a row only for widths 1 and 0.
  const std::string late = text_lines({"1\t2", "5", "3\t4"});
  EXPECT_EQ(parse_number_rows(late, 2).grid.rows.size(), 2u);
  // Width 0 keeps rows of any length, and so does -1 below. Width 2 above passes over the lone 5.
  EXPECT_EQ(parse_number_rows(late, 0).grid.rows, (std::vector<Ints>{{1, 2}, {5}, {3, 4}}));
  EXPECT_EQ(parse_number_rows(late, -1).grid.rows.size(), 3u);
  EXPECT_EQ(explain_number_rows("", -2), "no rows of -2 numbers (after the count line)");
}

}  // namespace
}  // namespace vyr::data
