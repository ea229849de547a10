/*
 * Runs the loading of the economic tables and the game constants from temporary folders, in plain
 * .txt form and in scrambled .xtx form. Each load goes through registered data paths and a key
 * that are shared state, so the fixture sets them up before a test and again before a further
 * load. Failures are collected in a report holding a path, a summary and messages, whose exact
 * wording is pinned. The remaining tests call the single parsers directly with small texts that
 * probe which lines count as rows.
 */
#include "data/tables/economic_model.h"

#include <gtest/gtest.h>

#include "data/tables/constants.h"
#include "data/tables/xtx.h"
#include "synth/tables/text_writer.h"
#include "synth/temp_dir.h"

namespace vyr::data {
namespace {

using Ints = std::vector<std::int32_t>;
using test::tab_row;
using test::text_lines;

// The tables are scrambled with the same key that the fixture hands to the loader; with differing
// keys the .xtx cases could not be decoded.
const XtxKey kKey = {0x21, 0x9C, 0x4E, 0xF7};

class EconomicModelLoad : public ::testing::Test {
 protected:
  // Tests call this again before another load, so that each load starts from the .txt
  // registrations and the known key.
  void SetUp() override {
    set_xtx_key(kKey);
    const std::pair<std::uint32_t, const char*> ids[] = {
        {kEconomicsModelId, "economics.txt"},          {kRunningCostsId, "RunningCosts.txt"},
        {kIncomeGroupsId, "Income Groups.txt"},        {kEmptyLandCostId, "Empty Land Cost.txt"},
        {kMarketShareId, "Market Share.txt"},          {kLandValueReductionsId, "Land Value Reductions.txt"},
        {kIllegalEconomicsId, "illegal economics.txt"}, {kIllegalProfitId, "illegal profit.txt"},
        {kConstantsId, "Constants.txt"}};
    for (const auto& [id, name] : ids) test::reset_data_path(id, std::string("Data\\") + name);
  }
  // The key outlives the fixture object, so it is cleared here to keep it from leaking into later
  // tests.
  void TearDown() override { set_xtx_key(std::nullopt); }
  // Files go straight into the temporary folder although their registered paths begin with
  // "Data\\": the folder passed to a loader stands for the data folder itself.
  void write(const std::string& name, const std::string& text) { dir.write(name, text); }
  std::string folder() const { return dir.path().string(); }

  test::TempDir dir;
  // Starts as a complete valid set. A test erases or replaces entries and then writes the set out,
  // so edits made after the write have no effect on the folder.
  test::DataTables tables = test::valid_data_tables();
  LoadReport report;
};

TEST_F(EconomicModelLoad, AllTablesPlainOrScrambled) {
  for (bool scrambled : {false, true}) {
    test::TempDir d;
    // Both passes must give the same model, whichever form the files on disk have.
    tables.write(d.path(), scrambled ? std::optional<XtxKey>(kKey) : std::nullopt);
    SetUp();
    LoadReport r;
    const EconomicModel m = load_economic_model(d.path().string(), &r);
    // The first message is printed only if there is one, because indexing an empty vector would be
    // undefined.
    ASSERT_TRUE(m.ok) << (r.messages.empty() ? "" : r.messages[0]);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(m.business_types.size(), 3u);
    EXPECT_EQ(m.business_types[2].name, "Warehouse");
    ASSERT_EQ(m.running_costs.rows.size(), 3u);
    EXPECT_EQ(m.running_costs.rows[2], (Ints{17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(m.income_groups.rows.size(), 2u);
    EXPECT_EQ(m.income_groups.column_count(), 41u);
    EXPECT_EQ(m.empty_land_cost.rows, (std::vector<Ints>{{50}, {51}, {52}, {53}}));
    EXPECT_EQ(m.market_share, (Ints{40, 60, 80}));
    EXPECT_EQ(m.land_value_reductions.kills, 44);
    ASSERT_EQ(m.illegal_rows.size(), 2u);
    EXPECT_EQ(m.illegal_rows[0].name, "Numbers Racket");
    EXPECT_EQ(m.illegal_rows[1].numbers[20], -20);
    EXPECT_EQ(m.illegal_profit.rows.size(), 2u);
  }
}

TEST_F(EconomicModelLoad, ReportsEveryFailureOfTheFirstSixAndSkipsTheIllegalTables) {
  tables.files.erase("RunningCosts.txt");
  tables.files["Market Share.txt"] = text_lines({"# Owned\tFactor", "5", "7"});
  // This table is broken too, but it must not show up in the messages: the illegal tables are not
  // tried once one of the first six has failed.
  tables.files["illegal economics.txt"] = "no rows at all";
  tables.write(dir.path());
  const EconomicModel m = load_economic_model(folder(), &report);
  EXPECT_FALSE(m.ok);
  // The path names the first failure, while the messages list each one in load order.
  EXPECT_EQ(report.path, "Data\\RunningCosts.txt");
  EXPECT_EQ(report.summary, "Sorry..\n\nUnable to start game as I can't access the economic model");
  EXPECT_EQ(report.messages,
            (std::vector<std::string>{
                "Data\\RunningCosts.txt could not be read: Data\\RunningCosts.txt not found; Data\\RunningCosts.xtx not found",
                "Data\\Market Share.txt (plain) did not parse: no {owned, factor} rows (lines of two or more numbers)"}));
}

TEST_F(EconomicModelLoad, IllegalTablesHaveTheirOwnSummary) {
  tables.files.erase("illegal profit.txt");
  // Only two numbers come before the first word, where a row needs 21.
  tables.files["illegal economics.txt"] = text_lines({"# Illegal", tab_row({"Numbers", "1", "2", "words"})});
  tables.write(dir.path(), kKey);
  const EconomicModel m = load_economic_model(folder(), &report);
  EXPECT_FALSE(m.ok);
  EXPECT_EQ(report.summary, "Sorry..\n\nUnable to start game as I can't access the illegal economics");
  // The report keeps the registered .txt path even though the message shows that the .xtx form was
  // the one read.
  EXPECT_EQ(report.path, "Data\\illegal economics.txt");
  ASSERT_EQ(report.messages.size(), 2u);
  EXPECT_EQ(report.messages[0],
            "Data\\illegal economics.xtx (decoded) did not parse: line 2 (\"Numbers\") has 2 numbers before the "
            "names, expected 21");
  EXPECT_EQ(report.messages[1],
            "Data\\illegal profit.txt could not be read: Data\\illegal profit.txt not found; Data\\illegal profit.xtx "
            "not found");

  // A summary that is already set is kept, so an earlier and more specific text survives. The
  // report pointer may also be null, in which case the load still fails normally.
  LoadReport earlier;
  earlier.summary = "set before";
  SetUp();
  EXPECT_FALSE(load_economic_model(folder(), &earlier).ok);
  EXPECT_EQ(earlier.summary, "set before");
  SetUp();
  EXPECT_FALSE(load_economic_model(folder(), nullptr).ok);
}

TEST(EconomicTables, MarketShareAndLevels) {
  // A row needs at least two numbers, and the second is the factor: "3 120 7" gives 120 and "9 -4"
  // gives -4. The heading, the lone 5 and the dash are passed over.
  const MarketShareParse p = parse_market_share(text_lines({"Owned\tFactor", "5", tab_row({"3", "120", "7"}), "-", "9\t-4"}));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.factors, (Ints{120, -4}));
  EXPECT_FALSE(parse_market_share(text_lines({"5", "# 1\t2"})).ok);
  EXPECT_EQ(explain_market_share(""), "no {owned, factor} rows (lines of two or more numbers)");

  const Ints levels = {40, 60, 80};
  const struct {
    std::int32_t level, value;
  } cases[] = {{-3, 40}, {0, 40}, {1, 40}, {2, 60}, {3, 80}, {99, 80}, {INT32_MIN, 40}, {INT32_MAX, 80}};
  // Levels count from 1 and are clamped to the list, so level 2 reads index 1 and gives 60, and 99
  // gives the last value. INT32_MIN must be clamped before 1 is subtracted, or the subtraction
  // overflows.
  for (const auto& c : cases) EXPECT_EQ(value_for_level(levels, c.level), c.value) << c.level;
  // With no factors at all the result is 100.
  EXPECT_EQ(value_for_level({}, 2), 100);
}

TEST(EconomicTables, LandValueReductions) {
  // The first line with at least five numbers wins, so the four-number line and the later nines
  // are ignored, as is the sixth number. Values are kept as bytes: 300 - 256 = 44.
  const auto p = parse_land_value_reductions(text_lines({"Fires\tBombs", "1\t2\t3\t4", "10\t20\t300\t4\t5\t6", "9\t9\t9\t9\t9"}));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ((Ints{p.values.fires, p.values.bombs, p.values.kills, p.values.kidnaps, p.values.robberies}),
            (Ints{10, 20, 44, 4, 5}));
  EXPECT_FALSE(parse_land_value_reductions("1\t2\t3\t4\r\n").ok);
  EXPECT_EQ(explain_land_value_reductions(""), "no line of 5 numbers {Fires, Bombs, Kills, Kidnaps, Robberies}");
}

TEST(EconomicTables, IllegalEconomicsRows) {
  std::vector<std::string> twenty = {"Twenty"}, seven = {" Seven "}, bare = {"Bare"};
  for (int i = 0; i < 21; ++i) {
    if (i < 20) twenty.push_back(std::to_string(i));
    seven.push_back(std::to_string(i));
    // The gap at position 3 shifts the later numbers down by one, so index 3 holds -4. The extra
    // -21 restores the count to 21 and lands at index 20.
    bare.push_back(i == 3 ? "" : std::to_string(-i));  // empty fields are passed over
  }
  bare.push_back("-21");
  twenty.push_back("text");
  // Of these, the empty field is passed over, the others are trimmed, and only the first five are
  // kept.
  for (const char* t : {"t1", " t2 ", "t3", "", "t4", "t5", "t6", "t7"}) seven.push_back(t);
  const std::string text = text_lines({"# heading", "", tab_row(twenty), tab_row(seven), tab_row(bare), "123\t4"});
  const IllegalEconomicsParse p = parse_illegal_economics(text);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.rows.size(), 2u);
  EXPECT_EQ(p.rows[0].name, "Seven");
  EXPECT_EQ(p.rows[0].numbers[20], 20);
  EXPECT_EQ(p.rows[0].texts, (std::array<std::string, 5>{"t1", "t2", "t3", "t4", "t5"}));
  EXPECT_EQ(p.rows[1].numbers[3], -4);
  EXPECT_EQ(p.rows[1].numbers[20], -21);
  EXPECT_EQ(p.rows[1].texts, (std::array<std::string, 5>{}));
  EXPECT_EQ(explain_illegal_economics(text),
            "line 3 (\"Twenty\") has 20 numbers before the names, expected 21");
  EXPECT_EQ(explain_illegal_economics("# only\n12\t3\n"), "no rows (a name then 21 numbers)");
  EXPECT_EQ(explain_illegal_economics("Lone\n"), "line 1 (\"Lone\") has 0 numbers before the names, expected 21");
}

// ---- game constants ----

TEST(GameConstants, ParsesNumbersByPosition) {
  const struct {
    std::string text;
    Ints values;
  } cases[] = {
      {"# 5 6 7\r\nword -7 - 3\r\n", {-7, 3}},
      {"12abc x12 9", {12, 9}},
      {"1#2\n3", {1, 3}},
      {"-\t--4 -5", {-5}},
  };
  // A "#" hides the rest of its line, even in mid-line. Digits inside a word that starts with a
  // letter do not count, so "x12" gives nothing while "12abc" gives 12. A minus sign must stand
  // directly before the digits, and "--4" is no number.
  for (const auto& c : cases) EXPECT_EQ(parse_constants(c.text).values, c.values) << c.text;
  EXPECT_FALSE(parse_constants("# nothing\r\nbut words\r\n").ok);

  const GameConstants many = parse_constants(test::constants_text(150));
  // Only the first 138 numbers are kept. The generated text counts up from 1000, so index 137
  // holds 1137.
  ASSERT_EQ(many.values.size(), 138u);
  EXPECT_EQ(many.values[137], 1137);

  const GameConstants sixty_four = parse_constants(test::constants_text(63) + "300\r\n");
  ASSERT_EQ(sixty_four.values.size(), 64u);
  // Index 63 holds 300, whose low byte is 44. The second argument is a default used only when the
  // index is past the end, as with index 64 below.
  EXPECT_EQ(sixty_four.get_byte(63, 125), 44);
  EXPECT_EQ(sixty_four.get(64, 100), 100);
  EXPECT_EQ(sixty_four.get(0, 2000), 1000);
  EXPECT_EQ(GameConstants{}.get_byte(63, 125), 125);
}

TEST_F(EconomicModelLoad, ConstantsFileReadAndFailures) {
  write("Constants.txt", test::constants_text(5));
  const GameConstants c = load_constants(folder(), &report);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.values.size(), 5u);

  const std::pair<bool, const char*> forms[] = {{false, "Data\\Constants.txt (plain) did not parse: no numbers"},
                                                {true, "Data\\Constants.xtx (decoded) did not parse: no numbers"}};
  for (const auto& [scrambled, line] : forms) {
    test::TempDir d;
    test::DataTables only_comments;
    // The digits in the comment line must not count as constants, otherwise this file would parse.
    only_comments.files["Constants.txt"] = text_lines({"# Game constants", "# none yet, not even 1 2 3"});
    only_comments.write(d.path(), scrambled ? std::optional<XtxKey>(kKey) : std::nullopt);
    // Needed in each pass, since the previous load used the same registrations.
    SetUp();
    LoadReport r;
    EXPECT_FALSE(load_constants(d.path().string(), &r).ok);
    EXPECT_EQ(r.path, "Data\\Constants.txt");
    EXPECT_EQ(r.messages, std::vector<std::string>{line});
  }

  test::TempDir empty;
  SetUp();
  LoadReport missing;
  EXPECT_FALSE(load_constants(empty.path().string(), &missing).ok);
  EXPECT_EQ(missing.messages, std::vector<std::string>{
                                  "Data\\Constants.txt could not be read: Data\\Constants.txt not found; "
                                  "Data\\Constants.xtx not found"});
}

TEST(BusinessSuspicion, RowsOfFifteen) {
  // Each row must have exactly 15 numbers; one fewer or one more refuses the table.
  EXPECT_EQ(parse_number_rows(test::number_rows_text(15, 3), kBusinessSuspicionColumns).grid.rows.size(), 3u);
  EXPECT_FALSE(parse_number_rows(test::number_rows_text(14, 3), kBusinessSuspicionColumns).ok);
  EXPECT_FALSE(parse_number_rows(test::number_rows_text(16, 3), kBusinessSuspicionColumns).ok);
}

}  // namespace
}  // namespace vyr::data
