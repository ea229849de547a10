/*
 * Checks HallOfFame one stage at a time: parsing the default table from text, scoring a row from
 * gang figures, placing a row among others, and turning a table into bytes and back. Expected
 * values come from the synth writer helpers or from literal case tables. The tests share no state,
 * so they can run in any order. The last one joins two stages by sending a parsed default table
 * through to_disk and from_disk and comparing whole rows.
 */
#include "game/frontend/hall_of_fame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "synth/frontend/hall_of_fame_writer.h"

namespace vyr::game {
namespace {

using Row = HallOfFame::Row;
using Stats = ui::WorldFacts::GangStats;

// Changes the first match only, which is how the tests below edit row 0. If the sample text no
// longer holds `from`, the check fails and prints it, so an edit that did nothing is noticed.
// EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
std::string replace_once(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(HallOfFameDefaults, ReadsElevenRowsWithTheirLooks) {
  const auto rows = test::sample_default_hof_rows();
  const auto table = HallOfFame::parse_default_table(test::default_hof_text(rows));
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) {
    const Row& got = (*table)[i];
    const test::DefaultHofRow& want = rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.first_name, want.first_name);
    EXPECT_EQ(got.last_name, want.last_name);
    EXPECT_EQ(got.nickname, want.nickname);  // inner blanks kept
    EXPECT_EQ(got.score, want.score);
    EXPECT_EQ(got.blocks, want.blocks);
    EXPECT_EQ(got.men, want.men);
    EXPECT_EQ(got.wealth, want.wealth);
    EXPECT_EQ(got.kills, want.kills);
    EXPECT_EQ(got.gender, want.gender);
    EXPECT_EQ(got.ethnic_group, want.ethnic_group);
    // Shifts bind tighter than `|`, so no brackets are needed. Head takes bits 0-5, hair 6-7, eyes
    // 8-10, nose bit 11 and mouth 12-14; bit 15 is set in every default row.
    EXPECT_EQ(got.face, want.head | want.hair << 6 | want.eyes << 8 | want.nose << 11 | want.mouth << 12 | 1 << 15);
    EXPECT_EQ(got.person_class, 30);
    // Default rows are numbered by position in leader_tag and keep game_id 0.
    EXPECT_EQ(got.leader_tag, static_cast<int>(i));
    EXPECT_EQ(got.game_id, 0);
    EXPECT_TRUE(got.is_default);
  }
}

TEST(HallOfFameDefaults, WholeTableOrNothing) {
  auto rows = test::sample_default_hof_rows();
  const std::string good = test::default_hof_text(rows);
  auto twelve = rows;
  twelve.push_back(rows[0]);
  // The extra row copies row 0, so it gets its own name; otherwise a parser that kept the wrong
  // eleven rows would be harder to tell apart.
  twelve.back().first_name = "Twelfth";
  auto ten = rows;
  ten.pop_back();
  // These two must match the first sample row's lines exactly, line end included, or replace_once
  // reports a failure. Score and blocks lead the figures line.
  const std::string figures0 = "80 120 60 500000 30\r\n";
  const std::string looks0 = "0 0 0 0 0 0 3\r\n";
  const struct {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {
      {"count 12 reads the first eleven", test::default_hof_text(twelve), true},
      {"count 10", test::default_hof_text(rows, 10), false},
      {"count 0", test::default_hof_text(rows, 0), false},
      {"count line of two numbers", replace_once(good, "\r\n11\r\n", "\r\n11 2\r\n"), false},
      {"only ten complete rows", test::default_hof_text(ten, 11), false},
      {"four integers", replace_once(good, figures0, "80 120 60 500000\r\n"), false},
      {"six looks", replace_once(good, looks0, "0 0 0 0 0 0\r\n"), false},
      {"12a", replace_once(good, figures0, "80 12a 60 500000 30\r\n"), false},
      {"hexadecimal", replace_once(good, figures0, "80 0x10 60 500000 30\r\n"), false},
      {"bare sign", replace_once(good, figures0, "80 + 60 500000 30\r\n"), false},
      {"signed integers", replace_once(good, figures0, "+80 -3 60 500000 30\r\n"), true},
      {"tabs and remarks", replace_once(good, figures0, "80\t120  60 500000 30  # figures\r\n"), true},
      {"bare CR line ends", [&] {
         std::string t = good;
         // Erases the LF of each pair and leaves the CR. The search can resume at `at` because
         // everything before it has already been converted.
         for (std::size_t at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n", at)) t.erase(at + 1, 1);
         return t;
       }(), true},
      {"empty text", "", false},
      {"remarks only", "# nothing\r\n#\r\n", false},
  };
  for (const auto& c : cases) {
    const auto table = HallOfFame::parse_default_table(c.text);
    EXPECT_EQ(table.has_value(), c.ok) << c.what;
    if (table) {
      EXPECT_EQ(table->size(), 11u) << c.what;
    }
  }
  // A `true` above says only that eleven rows came back, so the contents are checked here: the
  // last row must be the sample's eleventh, not "Twelfth".
  const auto first11 = HallOfFame::parse_default_table(test::default_hof_text(twelve));
  ASSERT_TRUE(first11);
  EXPECT_EQ(first11->back().first_name, rows[10].first_name);
  const auto signed_table = HallOfFame::parse_default_table(replace_once(good, figures0, "+80 -3 60 500000 30\r\n"));
  ASSERT_TRUE(signed_table);
  EXPECT_EQ((*signed_table)[0].score, 80);
  EXPECT_EQ((*signed_table)[0].blocks, -3);
}

TEST(HallOfFameDefaults, NamesRemarksClampsAndMasks) {
  std::string text = test::default_hof_text(test::sample_default_hof_rows());
  // The name loses its leading blanks and its remark but keeps the blank inside "Albert Jr". The
  // empty lines that follow, one ended by a bare CR, must be skipped, or the last name would be
  // read as empty.
  text = replace_once(text, "Albert\r\nMarlow\r\n", "  Albert Jr  # the boss\r\n\r\r\nMarlow\r\n");
  // Both numbers are beyond 32 bits and must stop at the nearest limit instead of wrapping or
  // rejecting the table.
  text = replace_once(text, "80 120 60 500000 30\r\n", "99999999999 -99999999999 60 500000 30\r\n");
  // Looks are masked to their width, not clamped: 257 keeps 8 bits and gives 1, -1 gives 255, head
  // 70 & 63 = 6, hair 5 & 3 = 1, eyes 9 & 7 = 1, nose 3 & 1 = 1, mouth 15 & 7 = 7.
  text = replace_once(text, "0 0 0 0 0 0 3\r\n", "257 -1 70 5 9 3 15\r\n");
  const auto table = HallOfFame::parse_default_table(text);
  ASSERT_TRUE(table);
  const Row& r = (*table)[0];
  EXPECT_EQ(r.first_name, "Albert Jr");
  EXPECT_EQ(r.last_name, "Marlow");
  EXPECT_EQ(r.score, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(r.blocks, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.gender, 1);
  EXPECT_EQ(r.ethnic_group, 255);
  EXPECT_EQ(r.face, 6 | 1 << 6 | 1 << 8 | 1 << 11 | 7 << 12 | 1 << 15);
}

TEST(HallOfFameScore, BracketsThresholdsAndCap) {
  // Two of these added together overflow 64 bits, so the "full" cases also require compute_score
  // to sum without wrapping to a negative measure.
  const auto big = std::numeric_limits<std::int64_t>::max();
  const struct {
    const char* what;
    // Positions matter in these initialisers: values 1 and 4 add up to territory, 2 and 5 to men,
    // 3 and 6 to wealth, and 7 alone is crime. For example {4, 0, 0, 6} is territory 10 and earns
    // 1 point. Each measure gives at most 20, so four full ones make 80.
    Stats stats;
    // Added after the brackets, with the total then held to 0-100: 0 - 5 gives 0, and 80 + 50
    // gives 100.
    int bonus;
    int score;
  } cases[] = {
      {"nothing", {}, 0, 0},
      {"nothing, a victory", {}, 20, 20},
      {"nothing, a defeat", {}, -5, 0},
      {"territory 9", {4, 0, 0, 5}, 0, 0},
      {"territory 10", {4, 0, 0, 6}, 0, 1},
      {"territory 1249", {1000, 0, 0, 249}, 0, 19},
      {"territory 1250", {1000, 0, 0, 250}, 0, 20},
      {"men 10", {0, 5, 0, 0, 5}, 0, 1},
      {"men 199", {0, 100, 0, 0, 99}, 0, 19},
      {"men 200", {0, 100, 0, 0, 100}, 0, 20},
      {"wealth 19999", {0, 0, 9999, 0, 0, 10000}, 0, 1},
      {"wealth 1910000", {0, 0, 910000, 0, 0, 1000000}, 0, 20},
      {"crime 1999", {0, 0, 0, 0, 0, 0, 1999}, 0, 0},
      {"crime 2000", {0, 0, 0, 0, 0, 0, 2000}, 0, 1},
      {"crime 2599", {0, 0, 0, 0, 0, 0, 2599}, 0, 2},
      {"crime 40000", {0, 0, 0, 0, 0, 0, 40000}, 0, 20},
      {"all brackets full", {big, big, big, big, big, big, big}, 0, 80},
      {"all full and a victory", {big, big, big, big, big, big, big}, 20, 100},
      {"never above 100", {big, big, big, big, big, big, big}, 50, 100},
      {"negative measures", {-5, -5, -5, -5, -5, -5, -5}, 10, 10},
  };
  for (const auto& c : cases) {
    Row row;
    // A marker for what compute_score must leave alone: it writes the figures and the identity
    // into an existing row but not the name.
    row.first_name = "Kept";
    HallOfFame::compute_score(row, c.stats, c.bonus, 77, 1234567);
    EXPECT_EQ(row.score, c.score) << c.what;
    EXPECT_EQ(row.first_name, "Kept");
    EXPECT_EQ(row.leader_tag, 77);
    EXPECT_EQ(row.game_id, 1234567);
  }
  Row row;
  HallOfFame::compute_score(row, {3000000000LL, 12, -7, 9, 9, 9, 0, 42}, 0, 0, 0);
  EXPECT_EQ(row.blocks, std::numeric_limits<std::int32_t>::max());  // present values, not the sums
  // Men stays 12 although the score counts 12 + 9 = 21. The negative wealth below is likewise
  // stored as given, and kills comes from the eighth value.
  EXPECT_EQ(row.men, 12);
  EXPECT_EQ(row.wealth, -7);
  EXPECT_EQ(row.kills, 42);
}

TEST(HallOfFameScore, OutcomeBonus) {
  // Outcomes 8 and 15 cost 5 points in game type 0 and nothing in the other types tried. Outcomes
  // outside the known ones, such as 16 and -1, must give 0.
  const struct {
    int outcome, game_type, bonus;
  } cases[] = {{0, 0, 0},  {1, 0, 0},  {2, 0, 20}, {3, 0, 10}, {4, 0, 0},  {5, 0, 20}, {6, 2, 20}, {7, 0, 20},
               {8, 0, -5}, {15, 0, -5}, {8, 1, 0},  {15, 3, 0}, {16, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(HallOfFame::outcome_bonus(c.outcome, c.game_type), c.bonus) << c.outcome << "/" << c.game_type;
}

// A row by score and identity.
struct R {
  int score;
  // A row is recognised by its game id, or by its tag when the id is 0. With both at 0 it has no
  // identity and matches no other row.
  int game_id = 0;
  int tag = 0;
  bool is_default = false;
};

// Keeps the given order without sorting, so the cases must list their rows from highest to lowest
// score.
HallOfFame::Table table_of(const std::vector<R>& rs) {
  HallOfFame::Table t;
  for (const R& r : rs) {
    Row row;
    row.score = r.score;
    row.game_id = r.game_id;
    row.leader_tag = r.tag;
    row.is_default = r.is_default;
    t.push_back(row);
  }
  return t;
}

std::vector<int> scores(const HallOfFame::Table& t) {
  std::vector<int> out;
  for (const Row& r : t) out.push_back(r.score);
  return out;
}

TEST(HallOfFameInsert, PlacementCases) {
  auto defaults = [](std::vector<int> s) {
    std::vector<R> out;
    for (std::size_t i = 0; i < s.size(); ++i) out.push_back({s[i], 0, static_cast<int>(i), true});
    return out;
  };
  auto with = [](std::vector<R> a, R r) {
    a.push_back(r);
    return a;
  };
  // A new row goes above the first row it equals or beats, and it must equal or beat a row other
  // than its own to be placed at all; hence an empty table takes nothing. With 7, 5 at the end and
  // 5 its own, a 6 beats only itself and is refused. Once placed, its older row is removed even if
  // that one scored higher: 60 gives way to 40.
  const struct {
    const char* what;
    std::vector<R> table;
    R row;
    // The index after any older row has been removed, or -1 when the table is left as it was.
    int slot;
    std::vector<int> after;
  } cases[] = {
      {"empty table", {}, {50, 7}, -1, {}},
      {"between rows", defaults({50, 30}), {40, 7}, 1, {50, 40, 30}},
      {"above equal scores", defaults({50, 40, 40}), {40, 7}, 1, {50, 40, 40, 40}},
      {"below all", defaults({50, 30}), {10, 7}, -1, {50, 30}},
      {"own older row goes", {{60, 7}, {30, 0, 1, true}}, {40, 7}, 0, {40, 30}},
      {"own row is no reason to place",
       with(defaults({90, 80, 70, 60, 50, 40, 30, 20, 10, 7}), {5, 7}), {6, 7}, -1,
       {90, 80, 70, 60, 50, 40, 30, 20, 10, 7, 5}},
      {"a full table drops its last", defaults({90, 80, 70, 60, 50, 40, 30, 20, 10, 7, 5}), {6, 7}, 10,
       {90, 80, 70, 60, 50, 40, 30, 20, 10, 7, 6}},
      {"identity by tag without a game id", {{70, 0, 9}, {10, 0, 0, true}}, {20, 0, 9}, 0, {20, 10}},
      {"default rows are never replaced", {{50, 0, 3, true}, {10, 0, 4, true}}, {40, 0, 3}, 1, {50, 40, 10}},
      {"no identity replaces nothing", {{50, 0, 0}, {30, 0, 0}}, {40, 0, 0}, 1, {50, 40, 30}},
      {"another game's row stays", {{60, 8}, {30, 0, 1, true}}, {40, 7}, 1, {60, 40, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HallOfFame::Table table = table_of(c.table);
    Row row;
    row.score = c.row.score;
    row.game_id = c.row.game_id;
    row.leader_tag = c.row.tag;
    // Scores alone cannot show where a tie was placed: {50, 40, 40, 40} looks the same whichever
    // 40 is new. The name at the returned slot settles it.
    row.first_name = "New";
    EXPECT_EQ(HallOfFame::insert_score(table, row), c.slot);
    EXPECT_EQ(scores(table), c.after);
    if (c.slot >= 0) {
      EXPECT_EQ(table[static_cast<std::size_t>(c.slot)].first_name, "New");
    }
  }
}

TEST(HallOfFameImage, WritesTheRecordLayout) {
  Row a;
  a.score = 91;
  a.blocks = -2;
  a.men = 33;
  a.wealth = 1234567;
  a.kills = 8;
  a.first_name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters: 13 are written
  a.last_name = "Vance";
  a.nickname = "The Fox";
  a.gender = 129;
  a.ethnic_group = 3;
  a.person_class = 30;
  // The expected record calls pack_face too, so this test shows that the value is stored, not how
  // its bits are arranged.
  a.face = HallOfFame::pack_face(5, 2, 3, 1, 4);
  // Four different bytes, so a wrong byte order would show in the image.
  a.leader_tag = 0x01020304;
  a.game_id = -99;
  a.is_default = false;
  Row b;
  b.score = 12;
  b.first_name = "Kit";
  b.is_default = true;
  HallOfFame::Table table(12, b);
  table[0] = a;

  test::HofRecord ra{91, -2, 33, 1234567, 8, "ABCDEFGHIJKLM", "Vance", "The Fox", 129, 3, 30,
                     HallOfFame::pack_face(5, 2, 3, 1, 4), 0x01020304, -99, 0};
  test::HofRecord rb;
  rb.score = 12;
  rb.first_name = "Kit";
  rb.is_default = 1;
  std::vector<test::HofRecord> records(11, rb);
  records[0] = ra;
  EXPECT_EQ(HallOfFame::to_disk(table), test::hof_image(records));  // twelfth row not written
  // The image has a fixed size of 11 records of 104 bytes, 1144 in all, and unused records are
  // zero.
  EXPECT_EQ(HallOfFame::to_disk({}), std::vector<std::uint8_t>(1144, 0));
}

TEST(HallOfFameImage, ReadsWholeRecordsOnly) {
  test::HofRecord r;
  r.score = 40;
  r.first_name = "FOURTEENCHARSX";  // no zero byte in the field
  r.last_name = "Reed";
  r.is_default = 0x100;             // any non-zero word
  r.person_class = 7;
  const std::vector<test::HofRecord> records(11, r);
  const struct {
    std::size_t size;
    std::size_t rows;
  } cases[] = {{0, 0}, {103, 0}, {104, 1}, {1143, 10}, {1144, 11}, {2000, 11}};
  // Partial records are dropped: 1143 bytes hold ten whole records and 103 bytes over, giving 10
  // rows. At 2000 bytes the limit of eleven applies.
  for (const auto& c : cases) {
    const auto table = HallOfFame::from_disk(test::hof_image(records, c.size));
    ASSERT_EQ(table.size(), c.rows) << c.size;
    if (!table.empty()) {
      // All fourteen characters are read when no zero ends the field, one more than to_disk
      // writes.
      EXPECT_EQ(table[0].first_name, "FOURTEENCHARSX");
      EXPECT_EQ(table[0].last_name, "Reed");
      EXPECT_TRUE(table[0].is_default);
      EXPECT_EQ(table[0].person_class, 7);
      EXPECT_EQ(table[0].score, 40);
    }
  }
  // What is written reads back as it was.
  auto rows = *HallOfFame::parse_default_table(test::default_hof_text(test::sample_default_hof_rows()));
  // Gives one row a game id and clears its default flag, so the round trip covers both kinds of
  // row.
  rows[3].game_id = 5;
  rows[3].is_default = false;
  // Holds only while the sample first names fit in 13 characters; a longer one would come back
  // cut.
  EXPECT_EQ(HallOfFame::from_disk(HallOfFame::to_disk(rows)), rows);
}

}  // namespace
}  // namespace vyr::game
