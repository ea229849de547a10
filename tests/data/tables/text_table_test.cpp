/*
 * Covers the path from a table name to its text: finding the file, falling back between the plain
 * .txt and the scrambled .xtx twin, and undoing the scrambling. The name that worked is remembered
 * in a registry shared by the process, and so is the key, which is why fixtures and tests reset
 * both. The first half runs with a fixed key to look at names, attempts and messages alone. The
 * second half starts without a key and checks how it is recovered from the bytes of a table, kept,
 * and replaced when it no longer fits.
 */
#include "data/tables/text_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "data/tables/small_tables.h"
#include "data/tables/xtx.h"
#include "synth/tables/text_writer.h"
#include "synth/temp_dir.h"

namespace vyr::data {
namespace {

using test::scramble_xtx;
using test::TempDir;

// The four bytes all differ, so a key byte used at the wrong place of a group gives a wrong
// result.
const XtxKey kKey = {0x5A, 0xC3, 0x17, 0x80};

std::string as_text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Setting the key up front lets scrambled twins decode without recovery, even when they are too
// small for it. TearDown clears it because it would reach later tests otherwise.
class TextTable : public ::testing::Test {
 protected:
  void SetUp() override { set_xtx_key(kKey); }
  void TearDown() override { set_xtx_key(std::nullopt); }
  TempDir dir;
};

TEST_F(TextTable, FallsBackToTheScrambledTwinAndRemembersIt) {
  const std::string text = test::cart_text();
  // Folder and file are written in lower case while the entry says Data\CART, so the match has to
  // ignore letter case. The path reported further down keeps the spelling of the entry.
  dir.write("data/cart.xtx", scramble_xtx(text, kKey));
  test::reset_data_path(0xF00001, "Data\\CART.txt");
  // The reference stays bound to the registry's own entry, so a name changed by open_text_table is
  // visible through it.
  DataPathEntry& entry = data_path(0xF00001, "Data\\CART.txt");

  const TextFile first = open_text_table(dir.path(), entry);
  EXPECT_EQ(first.status, kRead);
  EXPECT_EQ(first.text, text);
  EXPECT_TRUE(first.unscrambled);
  EXPECT_EQ(first.path, "Data\\CART.xtx");
  ASSERT_EQ(first.attempts.size(), 2u);
  EXPECT_EQ(first.attempts[0].display_path, "Data\\CART.txt");
  EXPECT_EQ(first.attempts[0].status, kNotFound);
  EXPECT_EQ(first.attempts[1].status, kRead);
  EXPECT_EQ(data_path_of(entry), "Data\\CART.xtx");
  EXPECT_TRUE(first.error_text().empty());

  const TextFile second = open_text_table(dir.path(), entry);
  // One attempt instead of two, since the entry now starts at the .xtx name.
  ASSERT_EQ(second.attempts.size(), 1u);
  EXPECT_EQ(second.text, text);

  // The registry keeps the first path of an id.
  EXPECT_EQ(&data_path(0xF00001, "Other\\path.txt"), &entry);
  EXPECT_EQ(data_path_of(entry), "Data\\CART.xtx");
}

TEST_F(TextTable, BothVariantsMissingAlternatesTheStartingVariant) {
  test::reset_data_path(0xF00002, "graphics/Missing.txt");
  DataPathEntry& entry = data_path(0xF00002, "graphics/Missing.txt");
  // The last argument only goes in front of the displayed names, which also show backslashes for
  // the slash in the entry.
  const TextFile a = open_text_table(dir.path(), entry, "Game");
  EXPECT_EQ(a.status, kNotFound);
  EXPECT_EQ(a.error_text(),
            "Game\\graphics\\Missing.txt could not be read: Game\\graphics\\Missing.txt not found; "
            "Game\\graphics\\Missing.xtx not found");
  // After a double miss the entry is left on the other ending, so the same two files are tried in
  // reverse order.
  const TextFile b = open_text_table(dir.path(), entry, "Game");
  EXPECT_EQ(b.error_text(),
            "Game\\graphics\\Missing.xtx could not be read: Game\\graphics\\Missing.xtx not found; "
            "Game\\graphics\\Missing.txt not found");
}

TEST_F(TextTable, TwinRules) {
  dir.write("graphics/game.txt", "plain palette");
  dir.write("Data/Folder.xtx/inner", "x");   // a folder with the table's name
  dir.write("Data/Folder.txt", "");          // its empty plain twin
  dir.write("Data/Scrambled.txt", "plain twin");
  // unscrambled is false in every case: three texts come from a plain file and two names find
  // nothing.
  const struct {
    const char* path;
    ReadStatus status;
    std::size_t attempts;
    const char* text;
    bool unscrambled;
  } cases[] = {
      // Any other ending falls back like ".xtx": to the plain ".txt" twin.
      {"graphics\\game.pal", kRead, 2, "plain palette", false},
      // A folder is "not found"; its twin (an empty file) reads with no text.
      {"Data\\Folder.xtx", kRead, 2, "", false},
      {"Data\\Scrambled.xtx", kRead, 2, "plain twin", false},
      // Four characters or fewer: no twin.
      {".txt", kNotFound, 1, "", false},
      {"a.tx", kNotFound, 1, "", false},
  };
  for (const auto& c : cases) {
    const TextFile f = load_text_file(dir.path(), c.path);
    EXPECT_EQ(f.status, c.status) << c.path;
    EXPECT_EQ(f.attempts.size(), c.attempts) << c.path;
    EXPECT_EQ(f.text, c.text) << c.path;
    EXPECT_EQ(f.unscrambled, c.unscrambled) << c.path;
  }
}

TEST_F(TextTable, ErrorTextNamesEveryAttempt) {
  // A dangling link exists but cannot be opened, even for a privileged user.
  std::filesystem::create_directories(dir.path() / "Data");
  // The link's folder must exist before the link is made. Its target is never created, so the name
  // is found but opening it fails.
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "Data" / "Hoods.xtx");
  const TextFile f = load_text_file(dir.path(), "Data\\Hoods.txt");
  // The status is that of the last attempt, while the message below opens with the name tried
  // first.
  EXPECT_EQ(f.status, kNotOpened);
  EXPECT_EQ(f.error_text(), "Data\\Hoods.txt could not be read: Data\\Hoods.txt not found; Data\\Hoods.xtx could not be opened");

  TextFile words;
  words.status = kShortRead;
  // 7 is no known status and is shown as a question mark.
  words.attempts = {{"a.txt", kShortRead}, {"a.xtx", 7}};
  EXPECT_EQ(words.error_text(), "a.txt could not be read: a.txt short read; a.xtx ?");
  EXPECT_TRUE(TextFile{}.error_text().empty());
}

TEST_F(TextTable, DataFolderTextReportsTheTwinFailureLine) {
  test::reset_data_path(kCrimeTableId, "Data\\crime.txt");
  LoadReport report;
  EXPECT_FALSE(load_data_text(dir.path().string(), kCrimeTableId, "crime.txt", &report));
  EXPECT_EQ(report.path, "Data\\crime.txt");
  ASSERT_EQ(report.messages.size(), 1u);
  EXPECT_EQ(report.messages[0], "Data\\crime.txt could not be read: Data\\crime.txt not found; Data\\crime.xtx not found");
  // Without a report the failure is told by the empty result alone.
  EXPECT_FALSE(load_data_text(dir.path().string(), kCrimeTableId, "crime.txt", nullptr));

  // Read under the Data folder itself; the entry keeps its "Data\\" part.
  test::reset_data_path(kCrimeTableId, "Data\\crime.txt");
  dir.write("crime.xtx", scramble_xtx("rows", kKey));
  const auto text = load_data_text(dir.path().string(), kCrimeTableId, "crime.txt", &report);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "rows");
  // The id is already registered, so the empty path passed here is ignored and the call only
  // fetches the entry.
  EXPECT_EQ(data_path_of(data_path(kCrimeTableId, "")), "Data\\crime.xtx");
  // Still the one message of the failed load above: a load that succeeds through its twin adds
  // none.
  EXPECT_EQ(report.messages.size(), 1u);
}

TEST_F(TextTable, EntryWithoutSeparatorReadsWholeUnderTheBase) {
  dir.write("Street.VER", "1 2 3");
  DataPathEntry& entry = data_path(0xF00003, "street.ver");
  // The entry has no folder part to leave out, so its whole name is looked up under the base.
  const TextFile f = load_text_file_at(dir.path(), entry);
  EXPECT_EQ(f.status, kRead);
  EXPECT_EQ(f.path, "street.ver");
  EXPECT_EQ(f.text, "1 2 3");
}

TEST_F(TextTable, ReadsBytesWholeWithCarriageReturns) {
  dir.write("Data/empty.txt", "");
  // The length 6 keeps the zero byte and the c after it, which a bare literal would lose.
  dir.write("Data/crlf.txt", std::string("a\r\nb\0c", 6));
  // An empty file counts as read. A folder, in contrast, is reported as not found.
  EXPECT_EQ(read_file_bytes(dir.path(), "DATA/EMPTY.TXT").status, kRead);
  const FileBytes b = read_file_bytes(dir.path(), "data\\crlf.txt");
  EXPECT_EQ(b.status, kRead);
  EXPECT_EQ(as_text(b.bytes), std::string("a\r\nb\0c", 6));
  EXPECT_EQ(read_file_bytes(dir.path(), "Data").status, kNotFound);
  // An empty result means that nothing matched, while an empty name resolves to the base itself.
  EXPECT_TRUE(resolve_case_insensitive(dir.path(), "Data/none.txt").empty());
  EXPECT_EQ(resolve_case_insensitive(dir.path(), ""), dir.path());
}

// Eight threads register the same 200 ids at once. They must all end up with one entry per id, and
// its address must hold while other entries are being added.
TEST_F(TextTable, RegistryIsSharedAcrossThreads) {
  std::vector<std::thread> threads;
  std::atomic<DataPathEntry*> seen[8] = {};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) data_path(0xF10000 + i, "Data\\x.txt");
      // Each thread has asked for this id with x.txt before, so whichever came first, y.txt can
      // never be the stored path.
      seen[t] = &data_path(0xF10000, "Data\\y.txt");
    });
  }
  // The entries are compared only after all threads have finished.
  for (auto& th : threads) th.join();
  for (auto& s : seen) EXPECT_EQ(s.load(), seen[0].load());
  EXPECT_EQ(data_path_of(*seen[0]), "Data\\x.txt");
}

// ---- the scrambled form ----

TEST(Xtx, WholeGroupsTakeTheKeyAndTheTailIsInverted) {
  const std::vector<std::uint8_t> in = {1, 2, 3, 4, 5, 6, 7};
  const auto out = descramble_xtx(in, kKey);
  // Seven bytes are one group of four and a tail of three. The group is combined with the key by
  // exclusive or; the tail takes no key and has its bits flipped, so 5 becomes 0xFA.
  const std::vector<std::uint8_t> want = {
      static_cast<std::uint8_t>(1 ^ 0x5A), static_cast<std::uint8_t>(2 ^ 0xC3), static_cast<std::uint8_t>(3 ^ 0x17),
      static_cast<std::uint8_t>(4 ^ 0x80), 0xFA, 0xF9, 0xF8};
  EXPECT_EQ(out, want);
  // Both steps undo themselves, so the same function scrambles and descrambles.
  EXPECT_EQ(descramble_xtx(out, kKey), in);
}

// Starts and ends each test without a key, so whatever key a test finds was recovered or set in
// that test.
class XtxRecovery : public ::testing::Test {
 protected:
  void SetUp() override { set_xtx_key(std::nullopt); }
  void TearDown() override { set_xtx_key(std::nullopt); }
  TempDir dir;
};

TEST_F(XtxRecovery, RecoversRandomKeysFromTableText) {
  const test::DataTables tables = test::valid_data_tables();
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const XtxKey key = test::key_from_seed(seed);
    for (const char* name : {"economics.txt", "Constants.txt", "crime.txt", "illegal economics.txt"}) {
      const std::string& text = tables.files.at(name);
      // Only the scrambled bytes are passed in; the recovery gets neither the name of the table
      // nor its plain text.
      const auto got = recover_xtx_key(scramble_xtx(text, key));
      ASSERT_TRUE(got) << name << " seed " << seed;
      EXPECT_EQ(*got, key) << name << " seed " << seed;
    }
  }
}

// Forty rows of names with one code-page-1252 letter or sign each (é, £, ß,
// a curly quote, a dash from 0x80..0x9F, a no-break space).
std::string accented_table() {
  const char* marks[] = {"\xE9", "\xA3", "\xDF", "\x92", "\x96", "\xA0", "\xFC", "\x80"};
  std::string text = "; name, price, grade\r\n";
  for (int row = 0; row < 40; ++row) {
    // Rows 0 to 9 are 20 bytes long, so their marks fall on the same key byte each time. From row
    // 10 on the second digit makes it 21, and the marks move through all four places of the key.
    text += "Caf" + std::string(marks[row % 8]) + " row " + std::to_string(row) + ", " +
            std::to_string(100 + 7 * row) + ", " + std::to_string(row % 5) + "\r\n";
  }
  return text;
}

TEST_F(XtxRecovery, TablesWithCodePageTextRecoverTheirKey) {
  const std::string text = accented_table();
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const XtxKey key = test::key_from_seed(seed);
    const auto got = recover_xtx_key(scramble_xtx(text, key));
    ASSERT_TRUE(got) << "seed " << seed;
    EXPECT_EQ(*got, key) << "seed " << seed;
  }
}

TEST_F(XtxRecovery, ALaterTableThatIsNotTextUnderTheKeptKeyRecoversAfresh) {
  const XtxKey key = test::key_from_seed(7);
  const test::DataTables tables = test::valid_data_tables();
  tables.write(dir.path() / "Data", key);
  // The run holds a wrong key (as a small first table could have taught).
  const XtxKey wrong = {static_cast<std::uint8_t>(key[0] ^ 0x20), key[1], key[2], key[3]};
  // The wrong key differs in one bit of its first byte. Every fourth character is then off by
  // 0x20, which turns the digit 0 (0x30) into the control character 0x10, so the result does not
  // pass as text.
  set_xtx_key(wrong);
  const TextFile f = load_text_file(dir.path(), "Data\\economics.txt");
  ASSERT_EQ(f.status, kRead) << f.error_text();
  EXPECT_EQ(f.text, tables.files.at("economics.txt"));
  ASSERT_TRUE(xtx_key());
  // The recovered key has replaced the wrong one, so later tables profit from it too.
  EXPECT_EQ(*xtx_key(), key);
  // A damaged table that no key makes text keeps the kept key and reads as
  // that key gives it.
  std::string damaged = tables.files.at("crime.txt");
  // Steps of 3 against groups of 4 spread the control characters over all four key places, so no
  // choice of key bytes can hide them.
  for (std::size_t i = 0; i < damaged.size(); i += 3) damaged[i] = '\x01';
  dir.write("Data/damaged.xtx", scramble_xtx(damaged, key));
  const TextFile d = load_text_file(dir.path(), "Data\\damaged.xtx");
  ASSERT_EQ(d.status, kRead);
  // With a key already kept, an undecidable table is still decoded and returned. Without one it
  // counts as unreadable, as the noise test shows.
  EXPECT_EQ(d.text, damaged);
  EXPECT_EQ(*xtx_key(), key);
}

TEST_F(XtxRecovery, FirstScrambledTableSetsTheKeyForTheRun) {
  const XtxKey key = test::key_from_seed(99);
  const test::DataTables tables = test::valid_data_tables();
  tables.write(dir.path() / "Data", key);
  EXPECT_FALSE(xtx_key());
  // The .txt name misses, the .xtx twin is read, and with no key kept its bytes have to yield one.
  const TextFile first = load_text_file(dir.path(), "Data\\economics.txt");
  ASSERT_EQ(first.status, kRead) << first.error_text();
  EXPECT_EQ(first.text, tables.files.at("economics.txt"));
  ASSERT_TRUE(xtx_key());
  EXPECT_EQ(*xtx_key(), key);
  // A table too small to decide a key on its own decodes with the kept one.
  dir.write("Data/tiny.xtx", scramble_xtx("3\r\n", key));
  EXPECT_EQ(load_text_file(dir.path(), "Data\\tiny.txt").text, "3\r\n");
}

TEST_F(XtxRecovery, UndecidableBytesAreUnreadableAndTeachNothing) {
  std::vector<std::uint8_t> noise(4096);
  std::uint32_t s = 12345;
  // A fixed start value makes the noise the same in every run. The unsigned arithmetic wraps by
  // definition, and the byte is taken from bits 16 to 23.
  for (auto& b : noise) b = static_cast<std::uint8_t>((s = s * 1103515245u + 12345u) >> 16);
  dir.write("Data/noise.xtx", noise);
  // Seven bytes hold a single whole group, too little to tell one key from another.
  dir.write("Data/tiny.xtx", scramble_xtx("1 2 3\r\n", kKey));
  dir.write("Data/tiny.txt", "plain");
  const TextFile f = load_text_file(dir.path(), "Data\\noise.xtx");
  EXPECT_EQ(f.status, kNotFound);  // the plain twin does not exist
  // An undecidable file is listed as one that could not be opened, and the search then moves on to
  // the plain twin.
  EXPECT_EQ(f.error_text(), "Data\\noise.xtx could not be read: Data\\noise.xtx could not be opened; Data\\noise.txt not found");
  // Too short to decide: the plain twin is read instead.
  const TextFile tiny = load_text_file(dir.path(), "Data\\tiny.xtx");
  EXPECT_EQ(tiny.status, kRead);
  EXPECT_EQ(tiny.text, "plain");
  // Neither the noise nor the tiny table may leave a guessed key behind, since it would be applied
  // to the tables opened next.
  EXPECT_FALSE(xtx_key());
  // Fewer than four bytes need no key.
  dir.write("Data/three.xtx", scramble_xtx("abc", kKey));
  EXPECT_EQ(load_text_file(dir.path(), "Data\\three.xtx").text, "abc");
}

}  // namespace
}  // namespace vyr::data
