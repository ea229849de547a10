/*
 * Exercises the loaders of the small number tables, first on literal text and then, for the crime
 * and combat tables, through files in a temporary folder. Two integer readers come first: a strict
 * one that stops at the first foreign character and a lenient one that skips it. The tables differ
 * in what they forgive: the cart, character and hood texts must add up exactly, while the int
 * grids and the action table ignore what follows their last value. Lookups outside a table answer
 * 0 throughout.
 */
#include "data/tables/small_tables.h"

#include <gtest/gtest.h>

#include "data/tables/action_table.h"
#include "data/tables/text_table.h"
#include "synth/tables/text_writer.h"
#include "synth/temp_dir.h"

namespace vyr::data {
namespace {

using Ints = std::vector<std::int32_t>;

// The strict reader keeps the values before the first foreign character and clears ok. The lenient
// one has no failure to report: it skips words and goes on, so "abc12,x7" gives 12 and 7.
TEST(IntReaders, StrictAndLenientScans) {
  const struct {
    const char* text;
    Ints values;
    bool ok;
  } strict[] = {
      {"1 2\t-3\r\n", {1, 2, -3}, true},
      {"12-3", {12, -3}, true},
      {"1 # 2 3\r\n4", {1, 4}, true},
      {"4294967297", {1}, true},  // wraps in 32 bits
      {"12x 5", {12}, false},
      {"1,2", {1}, false},
      {"7 - 5", {7}, false},
      {"abc", {}, false},
  };
  for (const auto& c : strict) {
    const IntStream s = parse_int_stream(c.text);
    EXPECT_EQ(s.values, c.values) << c.text;
    EXPECT_EQ(s.ok, c.ok) << c.text;
  }
  const struct {
    const char* text;
    Ints values;
  } lenient[] = {
      {"--5", {0, -5}}, {"12-3", {12, -3}}, {"abc12,x7", {12, 7}}, {"# 12 rows\n7", {7}}, {"-", {0}},
  };
  for (const auto& c : lenient) EXPECT_EQ(scan_ints(c.text), c.values) << c.text;

  // take() past the end returns 0 and clears ok, so a caller can take all it needs and check ok
  // once afterwards.
  IntStream s = parse_int_stream("5");
  EXPECT_EQ(s.take(), 5);
  EXPECT_EQ(s.take(), 0);
  EXPECT_FALSE(s.ok);
}

TEST(CartTable, ReadsFourListsPerType) {
  const CartTable t = load_cart(test::cart_text());
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.types.size(), 2u);
  ASSERT_EQ(t.types[0].lists[0].size(), 1u);
  // A list is a count followed by entries of five numbers, of which four are stored.
  const CartEntry e = t.types[0].lists[0][0];  // 1 2 99 3 4: the third value is not kept
  EXPECT_EQ((Ints{e.a, e.b, e.c, e.d}), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(t.types[0].lists[2].size(), 2u);
  EXPECT_EQ(t.types[0].lists[2][1].d, 12);
  ASSERT_EQ(t.types[1].lists[3].size(), 1u);
  // The fields keep the low byte: 300 - 256 = 44, and -1 becomes 255.
  EXPECT_EQ(t.types[1].lists[3][0].a, 44);   // 300
  EXPECT_EQ(t.types[1].lists[3][0].b, 255);  // -1
}

TEST(CartTable, RefusesWhatDoesNotAddUp) {
  // The smallest valid text for one type is "1 0 0 0 0 0": the number of types, one value of the
  // type and four empty lists. The cases each break that layout or one of its limits.
  for (const char* text : {
           "1 0 0 0 0 0 9",     // one value too many
           "1 0 0 0 0",         // the last list's count missing
           "1 0 33 0 0 0",      // a list over 32 entries
           "1 0 -1 0 0 0",      // a negative count
           "0",                 // no type
           "65",                // too many types
           "1 0 1 1 2 3 4",     // an entry one value short
           "1 0 0 0 0 0 x",     // a word
       }) {
    EXPECT_FALSE(load_cart(text).ok) << text;
  }
}

TEST(CharGeneration, ReadsArchetypesAndPicksByWeight) {
  const WeightedTable t = load_char_generation(test::char_generation_text({3, 0, 4}));
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.total_weight, 7);
  ASSERT_EQ(t.rows.size(), 3u);
  // The numbers run on from 1 in the text, and a row takes 22 of them: base0, range0 and ten each
  // for base and range.
  EXPECT_EQ(t.rows[0].base0, 1);
  EXPECT_EQ(t.rows[0].range0, 2);
  EXPECT_EQ(t.rows[0].base[0], 3);
  EXPECT_EQ(t.rows[0].range[9], 22);
  // The expected rows follow a walk: take the value modulo the total weight, then subtract row
  // weights while they fit, stopping as soon as nothing is left. For weights 3, 0, 4 the value 10
  // gives 10 % 7 = 3; row 0 uses up the 3, and the walk stops on row 1 although its weight is 0.
  // The value 4 leaves 1 after row 0, passes row 1 and ends in row 2.
  const struct {
    std::vector<int> weights;
    std::uint32_t value;
    std::size_t row;
  } cases[] = {
      {{3, 0, 4}, 2, 0},  {{3, 0, 4}, 3, 1},  {{3, 0, 4}, 4, 2}, {{3, 0, 4}, 6, 2}, {{3, 0, 4}, 10, 1},
      {{0, 0, 5}, 0, 0},  {{0, 0, 5}, 1, 2},  {{0, 0, 5}, 4, 2}, {{2, 2}, 1, 0},    {{2, 2}, 2, 1},
  };
  for (const auto& c : cases) {
    const WeightedTable w = load_char_generation(test::char_generation_text(c.weights));
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.pick(c.value), c.row) << "value " << c.value << " weights " << c.weights.size();
  }
  EXPECT_FALSE(load_char_generation(test::char_generation_text({0, 0})).ok);  // no weight at all
  EXPECT_FALSE(load_char_generation(test::char_generation_text({1}) + " 5").ok);
  // An empty table answers 0 although it has no row 0, so a caller must check the rows before
  // indexing with the result.
  EXPECT_EQ(WeightedTable{}.pick(7), 0u);
}

TEST(Hoods, ReadsRowsOfTwentyOneBytes) {
  const HoodTable t = load_hoods(test::hoods_text(3));
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[2][20], 22);
  // One row: the count 1, then 300 and twenty times -1 make the 21 values. They are stored as
  // bytes, hence 44 and 255.
  std::string one = "1 300";
  for (int i = 0; i < 20; ++i) one += " -1";
  const HoodTable low = load_hoods(one);
  ASSERT_TRUE(low.ok);
  EXPECT_EQ(low.rows[0][0], 44);
  EXPECT_EQ(low.rows[0][20], 255);
  EXPECT_TRUE(load_hoods(test::hoods_text(128)).ok);
  std::string over = test::hoods_text(128);
  // "128" fills the first three characters, so the replacement changes the count and leaves the
  // rows as they were.
  over.replace(0, 3, "129");
  EXPECT_FALSE(load_hoods(over).ok);
  EXPECT_FALSE(load_hoods(test::hoods_text(2) + "1").ok);
}

TEST(IntGrid, CountThenLengthPrefixedRows) {
  const IntGridParse g = parse_int_grid(test::int_grid_text({{50, 60, 70}, {10, 20}}), 32);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.grid.at(0, 2), 70);
  EXPECT_EQ(g.grid.at(1, 1), 20);
  // Row 1 has only two values. at() answers 0 for a missing column as well as for a row or column
  // outside the grid, so 0 does not prove that a cell exists.
  EXPECT_EQ(g.grid.at(1, 2), 0);
  EXPECT_EQ(g.grid.at(-1, 0), 0);
  EXPECT_EQ(g.grid.at(2, 0), 0);
  EXPECT_EQ(g.grid.at(0, -1), 0);
  EXPECT_EQ(g.grid.column_count(), 3u);
  EXPECT_EQ(IntGrid{}.column_count(), 0u);

  // The second row announces 4 values and holds one, the 7. The three that are missing are filled
  // with 0, and only the last row of a text can run short like this.
  const IntGridParse short_last = parse_int_grid("2  2 1 2  4 7", 32);  // the last row lacks values
  ASSERT_TRUE(short_last.ok);
  EXPECT_EQ(short_last.grid.rows[1], (Ints{7, 0, 0, 0}));
  EXPECT_TRUE(parse_int_grid("1 1 5 99 98", 32).ok);  // values after the last row are ignored

  // A row that is missing altogether fails, unlike one that merely runs short. So do the lengths
  // 0, 513 and -2.
  for (const char* text : {"", "# none", "0", "33", "-1 1 1", "2  1 5", "1  0", "1  513 1", "1 -2 4"}) {
    EXPECT_FALSE(parse_int_grid(text, 32).ok) << text;
  }
  // The 32 passed to the parser is the highest row count it accepts, so 33 rows fail and 32 pass.
  std::vector<std::vector<int>> rows(33, {1});
  EXPECT_FALSE(parse_int_grid(test::int_grid_text(rows), 32).ok);
  rows.resize(32);
  EXPECT_TRUE(parse_int_grid(test::int_grid_text(rows), 32).ok);
}

TEST(HitDamageTables, DamageVariantsAreEightColumnsWide) {
  HitDamageTables t;
  // The second half of the row starts at 10, so a result names its place: 15 is variant 1, column
  // 5.
  t.damage.rows = {{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}};
  // The last argument is masked with 7 and added to 8 times the variant: 13 & 7 = 5, and 8 + 5 is
  // index 13 of the row.
  EXPECT_EQ(t.damage_at(0, 1, 13), 15);  // column 8 + 5
  EXPECT_EQ(t.damage_at(0, 0, -1), 7);   // -1 & 7
  // Variant 2 would start at index 16, past the 16 values of the row.
  EXPECT_EQ(t.damage_at(0, 2, 0), 0);
  EXPECT_EQ(t.damage_at(0, -1, 3), 0);
  EXPECT_EQ(t.damage_at(1, 0, 0), 0);
}

// The temporary folder plays the Data folder itself, so files are written straight into it while
// messages still show the "Data\" of the registry entries. SetUp resets these entries because they
// outlast a test, and a table found as .xtx would change the name that the next test sees.
class DataFolderTables : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_data_path(kCrimeTableId, "Data\\crime.txt");
    test::reset_data_path(kHitTableId, "Data\\Hit Table.txt");
    test::reset_data_path(kDamageTableId, "Data\\Damage Table.txt");
  }
  std::string folder() const { return dir.path().string(); }
  test::TempDir dir;
  LoadReport report;
};

TEST_F(DataFolderTables, CrimeRows) {
  // Only the first of these three lines becomes a row, index 3 after the three of crime_text. The
  // other two are passed over without a message, as the empty report at the end confirms.
  dir.write("crime.txt", test::crime_text() +
                             test::text_lines({
                                 "  7\tword\t\t\t1\t2\t3\t4\t5\t6\t7\tName\tVerb\textra",  // tabs in a row: one separator
                                 "8\t1\t1\t1\t1\t1\t1\t1\t1\tShort",                      // ten fields
                                 "x1\t1\t1\t1\t1\t1\t1\t1\t1\tA\tB",                      // first field not numeric
                             }));
  const auto rows = load_crime_table(folder(), &report);
  // Stops before the dereferences below if the loader returned nothing.
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_EQ((*rows)[0].values[0], 120);
  EXPECT_EQ((*rows)[0].values[8], 9);
  EXPECT_EQ((*rows)[0].text1, "Extortion");
  EXPECT_EQ((*rows)[0].text2, "extorted");
  EXPECT_EQ((*rows)[1].values[0], -5);
  EXPECT_EQ((*rows)[1].text2, "stole");  // the comment is cut
  EXPECT_EQ((*rows)[3].values[0], 7);
  EXPECT_EQ((*rows)[3].values[1], 0);  // a word converts to 0
  EXPECT_EQ((*rows)[3].values[2], 1);
  EXPECT_EQ((*rows)[3].values[8], 7);
  EXPECT_EQ((*rows)[3].text1, "Name");  // further fields are ignored
  EXPECT_EQ((*rows)[3].text2, "Verb");
  EXPECT_TRUE(report.messages.empty());
}

TEST_F(DataFolderTables, CrimeFileWithoutRows) {
  // A heading alone reads well as a file but has no line that starts with a number, so the load
  // fails while parsing, not while reading.
  dir.write("crime.txt", test::text_lines({"Time\tMen\tValue"}));
  EXPECT_FALSE(load_crime_table(folder(), &report));
  EXPECT_EQ(report.path, "Data\\crime.txt");
  EXPECT_EQ(report.messages, std::vector<std::string>{"Data\\crime.txt did not parse: no crime rows"});
}

TEST_F(DataFolderTables, CombatTables) {
  EXPECT_FALSE(load_hit_damage_tables(folder(), &report));
  ASSERT_EQ(report.messages.size(), 2u);  // both files are tried
  // With two failures in one report, path names the first.
  EXPECT_EQ(report.path, "Data\\Hit Table.txt");
  EXPECT_EQ(report.messages[1],
            "Data\\Damage Table.txt could not be read: Data\\Damage Table.txt not found; Data\\Damage Table.xtx not found");

  dir.write("Hit Table.txt", test::int_grid_text({{50, 60}}));
  // A count without any row does not parse. The good hit table does not save the load, since both
  // tables must parse and a single message covers the pair.
  dir.write("Damage Table.txt", "33");
  LoadReport bad;
  EXPECT_FALSE(load_hit_damage_tables(folder(), &bad));
  EXPECT_EQ(bad.messages, std::vector<std::string>{"Data\\Hit Table.txt / Damage Table.txt did not parse: expected a "
                                                   "row count, then per row a length (1-512) and that many numbers"});

  dir.write("Damage Table.txt", test::int_grid_text({{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  // The report is optional, so null is passed here.
  const auto t = load_hit_damage_tables(folder(), nullptr);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->ok);
  EXPECT_EQ(t->hit.at(0, 1), 60);
  // Variant 1, column 0 is index 8 of the row, the ninth value.
  EXPECT_EQ(t->damage_at(0, 1, 0), 9);
}

// ---- action table ----

std::string action_numbers(std::vector<int> cells) {
  std::string text;
  // Cells are written in index order, so the cell at kind * 51 + action stays at that position in
  // the text.
  for (int v : cells) text += std::to_string(v) + " ";
  return text;
}

TEST(ActionTable, ReadsExactlyThe663FirstIntegers) {
  EXPECT_TRUE(load_action_table(test::action_table_text(663)).ok);
  EXPECT_FALSE(load_action_table(test::action_table_text(662)).ok);
  // 663 is 13 kinds times 51 actions. The 12 stands in a comment and is not counted, which leaves
  // the text one number short.
  EXPECT_FALSE(load_action_table("# 12 rows\n" + action_numbers(std::vector<int>(662, 1))).ok);
  EXPECT_FALSE(load_action_table("").ok);
  const ActionTable t = load_action_table(test::action_table_text(663) + "999 999");
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.cells.size(), 663u);
  // Results are bytes: 1250 - 4 * 256 = 226.
  EXPECT_EQ(t.lookup(12, 50), static_cast<std::uint8_t>(1250));
}

// A cell below 0 has no value. lookup then takes the lowest kind that has one for the same action,
// and answers 0 if there is none.
TEST(ActionTable, LookupFallsBackToTheFirstKindWithAValue) {
  std::vector<int> cells(663, -1);
  // Returns a reference into cells, so the vector must keep its size while the cells are set.
  auto cell = [&](int kind, int action) -> int& { return cells[kind * 51 + action]; };
  cell(2, 5) = 17;
  cell(4, 5) = 30;
  cell(0, 6) = 300;
  cell(3, 6) = -7;
  cell(1, 6) = 9;
  cell(7, 50) = 4;
  const ActionTable t = load_action_table(action_numbers(cells));
  ASSERT_TRUE(t.ok);
  // The text holds -7 for this cell. Loading turns any negative value seen here into the one
  // marker -1.
  EXPECT_EQ(t.cells[3 * 51 + 6], -1);
  // Kinds 13 and -1 lie outside the table and still get the fallback, 17 from kind 2. Actions 51
  // and -1 have no column to search and give 0. For kind 3, action 6 the fallback is kind 0, whose
  // 300 comes out as 44.
  const struct {
    int kind, action;
    int want;
  } cases[] = {
      {4, 5, 30}, {0, 5, 17},  {13, 5, 17}, {-1, 5, 17}, {0, 6, 44},  {3, 6, 44},
      {1, 6, 9},  {5, 50, 4},  {0, 51, 0},  {0, -1, 0},  {0, 7, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(t.lookup(c.kind, c.action), c.want) << c.kind << "," << c.action;
  EXPECT_EQ(ActionTable{}.lookup(0, 0), 0);
}

}  // namespace
}  // namespace vyr::data
