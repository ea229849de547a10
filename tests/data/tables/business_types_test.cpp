/*
 * Checks how tab-separated text becomes business rows: a header line maps column names to
 * positions, and each line with a letter in its first field is read through that map. Lines of two
 * bare numbers carry a running group that later rows inherit, so the order of lines matters.
 * Missing columns and short rows give 0 or an empty string instead of an error. A table without
 * rows fails, and a separate explain function works out the reason from the same text.
 */
#include "data/tables/business_types.h"

#include <gtest/gtest.h>

#include "synth/tables/text_writer.h"

namespace vyr::data {
namespace {

using test::tab_row;
using test::text_lines;

TEST(BusinessTable, ReadsRowsByHeaderNamesAndGroups) {
  const BusinessTable t = load_business_table(test::economics_text());
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].name, "Speakeasy");
  EXPECT_EQ(t.rows[0].cc_min, 320);
  EXPECT_EQ(t.rows[1].bref, 9);
  EXPECT_EQ(t.rows[1].texts[1], "the casino");
  EXPECT_EQ(t.rows[1].texts[2], "");  // no "At the" column
  EXPECT_EQ(t.rows[1].liquor, 0);
  // The first group line only arms the groups; the second sets group 3.
  EXPECT_EQ(t.rows[1].group, 0);
  EXPECT_EQ(t.rows[2].group, 3);
}

// The header puts bref at index 1 and Gp at index 3, so "Early Bird" yields 0 from its "x" and 6
// from its last field. "2nd Hotel" shows that a leading digit does not matter as long as the field
// holds a letter.
TEST(BusinessTable, ColumnsInAnyOrderAndEdgeRows) {
  const std::string text = text_lines({
      tab_row({"Early Bird", "x", "5", "6"}),  // before the header: read by its positions
      tab_row({"#", "bref", "", "Gp", "CC", "x", "x", "CC Min", "CC", "On the"}),
      tab_row({"2nd Hotel", "11", "", "33", "1", "", "", "77", "2", "on the hotel"}),
      tab_row({"12", "1", "2", "3"}),           // no letter in its first field: no row
      tab_row({"1", "0"}),                      // first group line
      tab_row({"", "5"}),                       // empty first field
      tab_row({"2", "5"}),                      // group 5 from here on
      tab_row({"Short", "4"}),                  // shorter than the header
      tab_row({"1", "2", "3"}),                 // three numbers: no group change
      tab_row({"Late", "1", "", "", "", "", "", "", "", "x"}),
  });
  const BusinessTable t = load_business_table(text);
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].name, "Early Bird");
  EXPECT_EQ(t.rows[0].bref, 0);  // "x"
  EXPECT_EQ(t.rows[0].gp, 6);
  EXPECT_EQ(t.rows[1].name, "2nd Hotel");
  EXPECT_EQ(t.rows[1].bref, 11);
  EXPECT_EQ(t.rows[1].gp, 33);
  EXPECT_EQ(t.rows[1].cc_min, 77);
  EXPECT_EQ(t.rows[1].cc, 2);  // the later of two "CC" columns
  EXPECT_EQ(t.rows[1].texts[4], "on the hotel");
  // This row stands before the first group line, so it keeps group 0.
  EXPECT_EQ(t.rows[1].group, 0);
  EXPECT_EQ(t.rows[2].name, "Short");
  EXPECT_EQ(t.rows[2].bref, 4);
  EXPECT_EQ(t.rows[2].gp, 0);
  EXPECT_EQ(t.rows[2].texts[4], "");
  EXPECT_EQ(t.rows[2].group, 5);
  // The three-number line before "Late" leaves the running group at 5.
  EXPECT_EQ(t.rows[3].group, 5);
  for (std::size_t i = 0; i < kBusinessColumns.size(); ++i) {
    // The four indexes passed over are the numeric columns this row fills: bref 11, Gp 33, CC Min
    // 77 and CC 2. The rest must read 0 and not pick up a neighbouring field.
    if (i != 0 && i != 1 && i != 2 && i != 20) {
      EXPECT_EQ(business_value(t.rows[1], i), 0) << kBusinessColumns[i];
    }
  }
}

TEST(BusinessTable, FailuresAndTheirReasons) {
  const std::string partial = text_lines({"# notes", tab_row({"#", "brefs", "Gps"}), tab_row({"Bar", "1", "2"})});
  EXPECT_FALSE(load_business_table(partial).ok);
  EXPECT_EQ(explain_business_table(partial),
            "no business rows (a business name then tab-separated columns) after the column header on line 2");
  const std::string none = text_lines({"# notes", "Bar\t1", "Gp only"});
  EXPECT_FALSE(load_business_table(none).ok);
  EXPECT_EQ(explain_business_table(none), "no column header line (a line holding \"bref\" and \"Gp\") in 3 lines");
  // A valid header alone is not enough: "1\t2" has no letter in its first field, so there is no
  // row.
  EXPECT_FALSE(load_business_table(text_lines({tab_row({"#", "Gp", "bref"}), "1\t2"})).ok);
}

TEST(BusinessTable, ColumnLookups) {
  const ColumnMap columns = {{"Gp", 1}, {"An", 3}};
  const std::vector<std::string> fields = {"Bar", " 7 ", "x", "  a bar "};
  // Numbers and texts are trimmed before use. A name that is not in the map gives 0, and an index
  // beyond the end of a short row gives an empty string.
  EXPECT_EQ(column_int(columns, fields, "Gp"), 7);
  EXPECT_EQ(column_int(columns, fields, "CC"), 0);
  EXPECT_EQ(column_text(columns, fields, "An"), "a bar");
  EXPECT_EQ(column_text(columns, {"Bar"}, "An"), "");
}

}  // namespace
}  // namespace vyr::data
