// The layout tables, their defaults and the override file.
#include "game/ui/layout_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "synth/temp_dir.h"
#include "tests/support/fifo.h"

namespace vyr::game::ui {
namespace {

// Applies override text to the layout tables and checks the values stored, the number of lines
// accepted and the exact error messages. The tables are shared by the whole process, so the
// fixture copies their raw bytes through the registry before a test and writes them back
// afterwards, with the entry size chosen by the table's kind. One long test runs a list of
// override texts and restores the tables between cases. The others cover the registry, the storage
// of replaced texts, the splitting and parsing helpers, and reading from a file.
std::size_t entry_bytes(std::uint8_t kind) {
  switch (kind) {
    case kLayoutInt: return sizeof(std::int32_t);
    case kLayoutShort: return sizeof(std::int16_t);
    case kLayoutRect: return sizeof(LayoutRect);
    case kLayoutPointPair: return sizeof(LayoutPointPair);
    default: return sizeof(const char*);
  }
}

// Every test starts from the defaults and puts them back: the tables are
// the process's own.
class LayoutTables : public testing::Test {
 protected:
  // Saves one block per table, in registry order. For text tables the block holds the pointers and
  // not the characters, so the strings pointed to must outlive the test.
  void SetUp() override {
    for (const LayoutTable& t : layout_tables()) {
      const auto* p = static_cast<const std::uint8_t*>(t.storage);
      saved_.emplace_back(p, p + entry_bytes(t.kind) * t.count);
    }
  }
  // Relies on layout_tables() giving the same order as in SetUp, since blocks are matched by
  // position. It leaves saved_ untouched, so a test may call it several times.
  void TearDown() override {
    std::size_t i = 0;
    for (const LayoutTable& t : layout_tables()) {
      std::memcpy(t.storage, saved_[i].data(), saved_[i].size());
      ++i;
    }
  }
  std::vector<std::vector<std::uint8_t>> saved_;
};

TEST_F(LayoutTables, RegistryNamesKindsCountsAndDefaults) {
  const auto& tables = layout_tables();
  // An ASSERT, because the checks below index into the registry.
  ASSERT_EQ(tables.size(), 158u);
  std::set<std::string> names;
  int per_kind[5] = {};
  for (const LayoutTable& t : tables) {
    names.insert(t.name);
    // Guards the next line: a kind above the last one would write past the five counters.
    ASSERT_LE(t.kind, kLayoutText) << t.name;
    ++per_kind[t.kind];
  }
  // Names went into a set, so 158 of them means that no two tables share a name.
  EXPECT_EQ(names.size(), 158u);
  EXPECT_EQ(per_kind[0], 32);
  EXPECT_EQ(per_kind[1], 40);
  EXPECT_EQ(per_kind[2], 8);
  EXPECT_EQ(per_kind[3], 72);
  EXPECT_EQ(per_kind[4], 6);
  EXPECT_STREQ(tables.front().name, "kTabStripLX");
  EXPECT_STREQ(tables[12].name, "kMapStripY");
  EXPECT_EQ(tables[12].count, 13u);
  EXPECT_STREQ(tables.back().name, "kOpponentNames");
  // Lookup returns the registry's own entry, not a copy, and it is case-sensitive.
  EXPECT_EQ(find_layout_table("kBmHit"), &tables[7]);
  EXPECT_EQ(find_layout_table("kbmhit"), nullptr);

  EXPECT_EQ(kTabPitch[0], 68);
  EXPECT_EQ(kMapStripY[12], 359);
  EXPECT_EQ(kBmHit[2].x, 264);
  EXPECT_EQ(kBmHit[2].y, 402);
  EXPECT_EQ(kBCardBtn[4].x6, 178);
  EXPECT_EQ(kBCardBtn[4].y8, 165);
  EXPECT_EQ(kRosterItemY8[7], 507);
  EXPECT_STREQ(kStanceNames[2], "Cease-Fire");
  EXPECT_STREQ(kRepTabNames[0], "This Week's Orders");
  EXPECT_STREQ(kOpponentNames[3], "Random");
}

TEST_F(LayoutTables, OverrideLinesAppliedOrRefused) {
  // Here applied counts accepted lines, and check runs before the defaults return. A line is
  // stored whole or not at all: in the kBmHit case eleven good numbers come before the bad one,
  // yet the first entry keeps its default 263.
  const struct {
    const char* name;
    std::string text;
    int applied;
    std::vector<std::string> errors;
    std::function<void()> check;
  } cases[] = {
      {"CR LF line ends", "kTabPitch = 70\r\nkCurlTopHit = 1, 2, 3, 4\r\n", 2, {},
       [] {
         EXPECT_EQ(kTabPitch[0], 70);
         // The carriage return is not taken as part of the last value, or the 4 would be refused.
         EXPECT_EQ(kCurlTopHit[0].h, 4);
       }},
      {"byte-order mark", "\xEF\xBB\xBFkTabPitch = 70\nkTabStripRX = 5\n", 1,
       {"line 1: unknown table '\xEF\xBB\xBFkTabPitch'"},
       [] {
         // The mark is not skipped but read as part of the name, so the first line is lost and the
         // second still applies.
         EXPECT_EQ(kTabPitch[0], 68);
         EXPECT_EQ(kTabStripRX[0], 5);
       }},
      {"three numbers for a rectangle", "kCurlTopHit = 1, 2, 3", 0, {"line 1: 'kCurlTopHit' takes 4 values, got 3"},
       [] { EXPECT_EQ(kCurlTopHit[0].x, 598); }},
      {"40000 fits i32, not i16", "kSaveSlotW = 40000\nkTabPitch = 40000", 1, {"line 1: bad value for 'kSaveSlotW'"},
       [] {
         // 40000 is above the i16 maximum of 32767. The refusal does not stop the next line, where
         // the same number goes into an i32 table.
         EXPECT_EQ(kSaveSlotW[0], 145);
         EXPECT_EQ(kTabPitch[0], 40000);
       }},
      {"trailing comma, plus sign, hexadecimal",
       "kBizBtnX = 1, 2, 3,\nkTabPitch = +5\nkTabPitch = 0x10\nkTabPitch = 5 6", 0,
       {"line 1: bad value for 'kBizBtnX'", "line 2: bad value for 'kTabPitch'", "line 3: bad value for 'kTabPitch'",
        "line 4: bad value for 'kTabPitch'"},
       [] { EXPECT_EQ(kTabPitch[0], 68); }},
      {"# in quotes and as a comment",
       "kStanceNames = \"A#1\", \"B\", \"C\", \"D\", \"E\" # five\nkTabPitch = 9 # comment", 2, {},
       [] {
         EXPECT_STREQ(kStanceNames[0], "A#1");
         EXPECT_EQ(kTabPitch[0], 9);
       }},
      {"name and nothing else", "kTabPitch =", 0, {"line 1: 'kTabPitch' takes 1 values, got 0"}, [] {}},
      {"second accepted line wins", "kTabPitch = 1\nkTabPitch = 2\n", 2, {}, [] { EXPECT_EQ(kTabPitch[0], 2); }},
      {"line numbers count blank and comment lines",
       "\n# header\n   \nkTabPitch 7\nkNoSuch = 1\n", 0, {"line 4: no '='", "line 5: unknown table 'kNoSuch'"}, [] {}},
      {"a refused line changes nothing", "kBmHit = 1,2,3,4, 5,6,7,8, 9,10,11,x", 0, {"line 1: bad value for 'kBmHit'"},
       [] { EXPECT_EQ(kBmHit[0].x, 263); }},
      {"limits of i32 and i16",
       "kTabPitch = -2147483648\nkTabStripLX = 2147483648\nkSaveSlotW = -32768\nkSaveDateW = -32769", 2,
       {"line 2: bad value for 'kTabStripLX'", "line 4: bad value for 'kSaveDateW'"},
       [] {
         // The lowest value of each width is accepted, while 2147483648 and -32769, each one step
         // outside its range, are refused.
         EXPECT_EQ(kTabPitch[0], INT32_MIN);
         EXPECT_EQ(kSaveSlotW[0], -32768);
       }},
      {"point pairs in the order written", "kBSpine = 1, -2, 300, 4", 1, {},
       [] {
         EXPECT_EQ(kBSpine[0].x6, 1);
         EXPECT_EQ(kBSpine[0].y6, -2);
         EXPECT_EQ(kBSpine[0].x8, 300);
         EXPECT_EQ(kBSpine[0].y8, 4);
       }},
      {"texts: escapes, unquoted, unclosed",
       "kPrisonActChips = \"A\\\"B\", \"C\\\\\", \"\", \"X\"\nkOpponentNames = a, \"b\", \"c\", \"d\"\n"
       "kPrisonActLines = \"a, \"b\", \"c\", \"d", 1,
       {"line 2: bad value for 'kOpponentNames'", "line 3: bad value for 'kPrisonActLines'"},
       [] {
         // Once the C++ escapes are resolved, the file text reads "A\"B" and "C\\"; the table
         // receives the unescaped A"B and C\. An empty quoted text is a valid value.
         EXPECT_STREQ(kPrisonActChips[0], "A\"B");
         EXPECT_STREQ(kPrisonActChips[1], "C\\");
         EXPECT_STREQ(kPrisonActChips[2], "");
         // One unquoted token refuses the line, so the three quoted texts after it are not stored
         // either.
         EXPECT_STREQ(kOpponentNames[0], "Passive");
       }},
      {"numbers refuse quoted tokens", "kTabPitch = \"5\"", 0, {"line 1: bad value for 'kTabPitch'"}, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutResult r = apply_layout_text(c.text);
    EXPECT_EQ(r.applied, c.applied);
    EXPECT_EQ(r.errors, c.errors);
    c.check();
    // Without this a case would see the values of the one before: the first leaves kTabPitch at 70
    // and the second expects 68. The test framework calls it once more at the end, which only
    // writes the same bytes again.
    TearDown();
  }
}

TEST_F(LayoutTables, StringStoreKeepsOneCopyPerChange) {
  const std::string line = "kStanceChips = \"ALLY\", \"PEACE\", \"CEASE\", \"AGGR\", \"TRUCE\"";
  // Counts are taken relative to this, because restoring the tables does not empty the store and
  // earlier tests may have added to it.
  const std::size_t before = layout_string_store().size();
  ASSERT_EQ(apply_layout_text(line).applied, 1);
  EXPECT_EQ(layout_string_store().size(), before + 1);  // only the text that changed
  const char* truce = kStanceChips[4];
  ASSERT_EQ(apply_layout_text(line).applied, 1);
  EXPECT_EQ(layout_string_store().size(), before + 1);
  // Compares addresses, not characters: applying an equal text again must leave the pointer alone.
  EXPECT_EQ(kStanceChips[4], truce);
  ASSERT_EQ(apply_layout_text("kStanceChips = \"ALLY\", \"PEACE\", \"CEASE\", \"AGGR\", \"FEUD\"").applied, 1);
  EXPECT_EQ(layout_string_store().size(), before + 2);
  EXPECT_STREQ(truce, "TRUCE");  // an earlier text stays valid
  EXPECT_STREQ(kStanceChips[4], "FEUD");
}

// Needs no fixture, as the only override line applied here is refused and changes no table.
TEST(LayoutValues, SplitAndParse) {
  std::vector<std::string> tokens{"stale"};
  // Blank input succeeds with no tokens and clears what the vector held. A line with nothing after
  // the '=' can thus be reported as a wrong count, not as a bad value.
  EXPECT_TRUE(split_layout_values(" \t ", tokens));
  EXPECT_TRUE(tokens.empty());
  EXPECT_TRUE(split_layout_values(" 1 ,-2,\"a, \\\"b\" ", tokens));
  // Quotes and backslashes stay in the token, so later steps can still tell a text from a number.
  // The comma inside the quotes does not split.
  EXPECT_EQ(tokens, (std::vector<std::string>{"1", "-2", "\"a, \\\"b\""}));
  // In the last string the closing quote is itself escaped, so the text never ends.
  for (const char* bad : {"1,", "1 2", "\"open", "\"a\\\""}) {
    EXPECT_FALSE(split_layout_values(bad, tokens)) << bad;
  }

  // Two commas in a row make an empty token, which no table takes.
  EXPECT_TRUE(split_layout_values("1,,2", tokens));
  EXPECT_EQ(tokens, (std::vector<std::string>{"1", "", "2"}));
  EXPECT_EQ(apply_layout_text("kBizBtnX = 1,,2").errors, std::vector<std::string>{"line 1: bad value for 'kBizBtnX'"});

  std::int32_t v = 0;
  EXPECT_TRUE(parse_layout_int("-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_TRUE(parse_layout_int("007", v));
  EXPECT_EQ(v, 7);
  // The whole token must be a number: spaces are not skipped, so the splitter has to trim them.
  // The last string exceeds even 64 bits and must still be refused, not wrapped.
  for (const char* bad : {"", "-", "+1", "1 ", "0x1", "2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_FALSE(parse_layout_int(bad, v)) << bad;
  }
}

TEST_F(LayoutTables, FileReadWholeOrRefusedWithoutWaiting) {
  const test::TempDir dir;
  const auto file = dir.write("layout.txt", std::string_view("kTabPitch = 3\r\nkTabPitch\n"));
  const LayoutResult r = apply_layout_file(file);
  EXPECT_EQ(r.applied, 1);
  EXPECT_EQ(r.errors, std::vector<std::string>{"line 2: no '='"});
  EXPECT_EQ(kTabPitch[0], 3);

  const auto missing = dir.path() / "missing.txt";
  EXPECT_EQ(apply_layout_file(missing).errors, std::vector<std::string>{"cannot open " + missing.string()});
  // A directory can be opened for reading on POSIX systems, so it takes a check of the file type
  // to refuse it.
  EXPECT_EQ(apply_layout_file(dir.path()).errors, std::vector<std::string>{"cannot open " + dir.path().string()});
  // A device that never ends is refused before a byte is read.
  EXPECT_EQ(apply_layout_file("/dev/zero").errors, std::vector<std::string>{"cannot open /dev/zero"});

  const auto fifo = dir.path() / "layout.fifo";
  ASSERT_TRUE(test::make_fifo(fifo));
  LayoutResult from_fifo;
  // Opening a FIFO for reading normally blocks until a writer appears, so the file must be refused
  // without such a wait. The result is kept outside the lambda to be checked afterwards.
  EXPECT_TRUE(test::returns_without_a_writer(fifo, [&] { from_fifo = apply_layout_file(fifo); }));
  EXPECT_EQ(from_fifo.applied, 0);
  EXPECT_EQ(from_fifo.errors, std::vector<std::string>{"cannot open " + fifo.string()});
}

}  // namespace
}  // namespace vyr::game::ui
