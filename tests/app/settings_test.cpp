/*
 * Exercises a store of key=value lines through real files in temporary folders. A successful set
 * goes to disk at once, so the tests compare the exact file text or open a second Settings on the
 * same path to see what survives a reload. The mixer settings and the registry import are layers
 * over that store: they read and add entries by the same rules, and the tests also check when they
 * leave the file alone. Entries keep their order, which is why whole lists and whole files can be
 * compared.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/game_root.h"
#include "tests/support/fifo.h"
#include "tests/support/platform/wine_registry.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Works on raw bytes, so carriage returns and NUL characters reach the comparison unchanged.
std::string file_text(const std::filesystem::path& p) {
  const auto bytes = test::read_file_bytes(p);
  return std::string(bytes.begin(), bytes.end());
}

// A save puts this text ahead of the entries, so the expected contents of a written file begin
// with it.
constexpr const char* kHeader =
    "# Marrowdale settings (original registry value names,\n"
    "# HKLM\\SOFTWARE\\Fernwick\\Ostrevane)\n";

struct LoadCase {
  const char* name;
  std::string text;
  Entries expected;
};

TEST(Settings, LoadSkipsMalformedLinesAndKeepsFirstPositionWithLastValue) {
  // The last case gives its lengths, 13 and 3, because a string built from a plain literal would
  // end at the embedded NUL. Blanks around key and value are trimmed, and a line needs an equals
  // sign and a non-empty key to count, while an empty value is kept.
  const std::vector<LoadCase> cases = {
      {"crlf", "A=1\r\nB = two words \r\n", {{"A", "1"}, {"B", "two words"}}},
      {"bom", "\xEF\xBB\xBF" "A=1\nB=2\n", {{"A", "1"}, {"B", "2"}}},
      {"duplicates", "A=1\nB=2\nA=3\n", {{"A", "3"}, {"B", "2"}}},
      {"comments and junk", "# c=1\n;d=2\n\nnoequals\n=novalue\n  =x\nK=\n", {{"K", ""}}},
      {"split at first =", "URL=http://x/?a=b\n", {{"URL", "http://x/?a=b"}}},
      {"last line without line feed", "A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
      {"keys keep their case", "key=1\nKEY=2\n", {{"key", "1"}, {"KEY", "2"}}},
      // Not a comment: only the first character of the line marks one.
      {"indented comment marker", "  # note = x\nA=1\n ;b=2\n", {{"# note", "x"}, {"A", "1"}, {";b", "2"}}},
      {"carriage return and nul inside", std::string("A=x\ry\r\nB=n\0l\n", 13), {{"A", "x\ry"}, {"B", std::string("n\0l", 3)}}},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto path = dir.write("settings.ini", c.text);
    Settings s(path);
    EXPECT_TRUE(s.existed) << c.name;
    EXPECT_EQ(s.entries, c.expected) << c.name;
  }
}

TEST(Settings, AbsentFileGivesEmptyStoreAndFirstSaveWritesHeader) {
  test::TempDir dir;
  // The folder "sub" does not exist yet. Opening the store must not create anything; the first
  // save makes both the folder and the file.
  Settings s(dir.path() / "sub" / "settings.ini");
  EXPECT_FALSE(s.existed);
  EXPECT_TRUE(s.entries.empty());
  EXPECT_FALSE(std::filesystem::exists(s.path));
  ASSERT_TRUE(s.set_int("B", -5));
  ASSERT_TRUE(s.set_string("A", "x y"));
  // Setting B again replaces its value in place, so B still comes before A in the file.
  ASSERT_TRUE(s.set_int("B", INT32_MIN));
  ASSERT_TRUE(s.set_int("Z", 0));
  EXPECT_EQ(file_text(s.path), std::string(kHeader) + "B=-2147483648\nA=x y\nZ=0\n");
  Settings again(s.path);
  EXPECT_TRUE(again.existed);
  EXPECT_EQ(again.entries, s.entries);
}

TEST(Settings, GetIntReadsWholeDecimalValuesOnly) {
  test::TempDir dir;
  Settings s(dir.path() / "settings.ini");
  // Leading blanks and a sign are accepted, but anything after the digits, even one blank, makes
  // the value unreadable and yields the fallback 99. Numbers out of range are not refused: they
  // stop at the nearest 32-bit limit.
  const struct {
    const char* value;
    std::int32_t expected;
  } cases[] = {
      {"12", 12},          {"-5", -5},         {"+7", 7},         {" 3", 3},
      {"12 ", 99},         {"", 99},           {"abc", 99},       {"0x10", 99},
      {"1.5", 99},         {"99999999999", INT32_MAX},            {"-99999999999", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(s.set("K", c.value));
    EXPECT_EQ(s.get_int("K", 99), c.expected) << "'" << c.value << "'";
  }
  EXPECT_EQ(s.get_int("missing", -3), -3);
  EXPECT_EQ(s.get_string("missing", "fb"), "fb");
  // An empty string is a stored value, so get_string returns it instead of the fallback. For
  // get_int the same empty value gives the fallback.
  ASSERT_TRUE(s.set("K", ""));
  EXPECT_EQ(s.get_string("K", "fb"), "");
}

TEST(Settings, TrailingBlankSurvivesSetButNotReload) {
  test::TempDir dir;
  const auto path = dir.write("settings.ini", "KEY = 12 \n");
  Settings s(path);
  EXPECT_EQ(s.get_int("KEY", -1), 12);
  // In memory the value keeps its blank, so get_int rejects "12 " and returns -1. Loading trims
  // the line, so a new Settings on the same file reads 12.
  ASSERT_TRUE(s.set_string("KEY", "12 "));
  EXPECT_EQ(s.get_int("KEY", -1), -1);
  EXPECT_EQ(Settings(path).get_int("KEY", -1), 12);
}

TEST(Settings, RefusesKeysAndValuesThatWouldNotReadBack) {
  test::TempDir dir;
  const auto path = dir.path() / "settings.ini";
  Settings s(path);
  ASSERT_TRUE(s.set_string("GOOD", "1"));
  const std::string before = file_text(path);
  // A line feed would cut the value in two when the file is read again.
  for (const std::string v : {"line\nbreak", "end\n"}) {
    EXPECT_FALSE(s.set_string("A", v)) << v;
  }
  // Each key would come back changed: an equals sign moves the split, a line feed breaks the line,
  // and blanks, tabs or carriage returns at the ends are trimmed away.
  for (const std::string k : {"A=B", "", "A\nB", " A", "A ", "\tA", "A\r", "\n"}) {
    EXPECT_FALSE(s.set_string(k, "1")) << k;
    EXPECT_FALSE(s.set_int(k, 1)) << k;
  }
  EXPECT_EQ(s.entries, (Entries{{"GOOD", "1"}}));
  // A refused set must not rewrite the file either, so the bytes are compared with those from
  // before.
  EXPECT_EQ(file_text(path), before);
}

TEST(Settings, KeysAndValuesThatLookOddReadBackAsThemselves) {
  test::TempDir dir;
  const auto path = dir.path() / "settings.ini";
  Settings s(path);
  // A key that begins with a comment marker is saved with a blank in front: "# note" becomes the
  // line " # note=x". The marker is then no longer the first character, and trimming on load
  // removes the blank again.
  const Entries odd = {{"# note", "x"},
                       {";semi", "y"},
                       {"A\rB", "cr\rinside"},
                       {"NUL", std::string("n\0l", 3)},
                       {"#", ""}};
  for (const auto& [k, v] : odd) ASSERT_TRUE(s.set_string(k, v)) << k;
  EXPECT_EQ(file_text(path), std::string(kHeader) + " # note=x\n ;semi=y\nA\rB=cr\rinside\n" +
                                 std::string("NUL=n\0l\n", 8) + " #=\n");
  EXPECT_EQ(Settings(path).entries, odd);
}

TEST(Settings, AFifoInPlaceOfTheFileIsNotWaitedFor) {
  test::TempDir dir;
  const auto path = dir.path() / "settings.ini";
  ASSERT_TRUE(test::make_fifo(path));
  // Starts as true so that the false expected below can only come from the call. Opening a FIFO
  // for reading normally blocks until someone writes to it, which would hang the program at
  // startup.
  bool existed = true;
  EXPECT_TRUE(test::returns_without_a_writer(path, [&] { existed = Settings(path).existed; }));
  EXPECT_FALSE(existed);
  std::filesystem::remove(path);
  // The same rule holds for the installed game's ini file, which is reported as not present.
  ASSERT_TRUE(test::make_fifo(dir.path() / "installed.ini"));
  bool present = true;
  EXPECT_TRUE(test::returns_without_a_writer(dir.path() / "installed.ini",
                                             [&] { present = read_installed_ini(dir.path()).present; }));
  EXPECT_FALSE(present);
}

TEST(Settings, FailedSaveKeepsValuesForTheNextSave) {
  test::TempDir dir;
  // A plain file takes the place of the parent folder, so the folder cannot be made and the save
  // fails.
  dir.write("blocker", "a file where a folder should be");
  Settings s(dir.path() / "blocker" / "settings.ini");
  EXPECT_FALSE(s.set_int("A", 1));
  EXPECT_EQ(s.get_int("A", 0), 1);
  // With a usable path, the next successful save writes out the whole list, including the A that
  // failed before.
  s.path = dir.path() / "settings.ini";
  ASSERT_TRUE(s.set_int("B", 2));
  EXPECT_EQ(file_text(s.path), std::string(kHeader) + "A=1\nB=2\n");
}

TEST(MixerSettings, EmptyStoreWritesTheFourDefaults) {
  test::TempDir dir;
  // The file exists but holds nothing: existed is true, and still the defaults are written, with
  // the header.
  dir.write("settings.ini", "");
  Settings s(dir.path() / "settings.ini");
  EXPECT_TRUE(s.existed);
  const MixerSettings m = load_mixer_settings(s);
  EXPECT_EQ(m.sfx_volume, 200);
  EXPECT_EQ(m.cd_volume, 100);
  EXPECT_FALSE(m.sfx_mute);
  EXPECT_FALSE(m.cd_mute);
  EXPECT_EQ(file_text(s.path), std::string(kHeader) +
                                   "MIXER_SFX_VOLUME=200\nMIXER_CD_VOLUME=100\nMIXER_SFX_MUTE=0\nMIXER_CD_MUTE=0\n");
}

TEST(MixerSettings, StoredValuesWrapToTheirLowEightBits) {
  // Volumes keep the low eight bits: 300 - 256 = 44, and -1 becomes 255. Mutes are cut down the
  // same way before the test for zero, so 256 is off and 255 is on. Text that is no number gives
  // the default.
  const struct {
    const char* text;
    int sfx, cd;
    bool sfx_mute, cd_mute;
  } cases[] = {
      {"MIXER_SFX_VOLUME=300\nMIXER_CD_VOLUME=-1\nMIXER_SFX_MUTE=256\nMIXER_CD_MUTE=255\n", 44, 255, false, true},
      {"MIXER_SFX_VOLUME=0\nMIXER_CD_VOLUME=bad\nMIXER_SFX_MUTE=1\nMIXER_CD_MUTE=x\n", 0, 100, true, false},
      // Only the effects volume stored: the rest read as defaults, nothing is written.
      {"MIXER_SFX_VOLUME=17\n", 17, 100, false, false},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto path = dir.write("settings.ini", c.text);
    Settings s(path);
    const MixerSettings m = load_mixer_settings(s);
    EXPECT_EQ(m.sfx_volume, c.sfx) << c.text;
    EXPECT_EQ(m.cd_volume, c.cd) << c.text;
    EXPECT_EQ(m.sfx_mute, c.sfx_mute) << c.text;
    EXPECT_EQ(m.cd_mute, c.cd_mute) << c.text;
    // One stored key is enough to stop the defaults from being written, so the file must be byte
    // for byte what it was.
    EXPECT_EQ(file_text(path), c.text);
  }
}

TEST(MixerSettings, SaveWritesAllFourInOrder) {
  test::TempDir dir;
  Settings s(dir.path() / "settings.ini");
  s.set("OTHER", "x");
  // New keys go behind those already there, so OTHER stays first and the mixer's four follow in a
  // fixed order.
  save_mixer_settings(s, MixerSettings{12, 250, false, true});
  EXPECT_EQ(file_text(s.path), std::string(kHeader) +
                                   "OTHER=x\nMIXER_SFX_VOLUME=12\nMIXER_CD_VOLUME=250\nMIXER_SFX_MUTE=0\nMIXER_CD_MUTE=1\n");
}

TEST(RegistryImport, CopiesNumbersAndStringsOfTheGamesKeyOnce) {
  test::TempDir dir;
  const auto prefix = dir.path() / "prefix";
  // The values cover what is taken and what is left out. Numbers are stored as signed 32-bit, so
  // 4294967295 arrives as -1. The string of 511 characters is taken and the one of 600 is not.
  // Expandable strings, binary data, a number with too few bytes, a name with an equals sign and
  // values of a subkey are skipped, and so is the multiplayer name.
  test::WineHiveWriter(true)
      .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
      .dword("DEFAULT_MONEY", 4294967295u)
      .dword("DEFAULT_HOODS", 12)
      .string("DEFAULT_FIRSTNAME", "Mabel")
      .string("LONG511", std::string(511, 'a'))
      .string("LONG600", std::string(600, 'b'))
      .string("DEFAULT_MULTIPLAYER_NAME", "no")
      .dword("DEFAULT_MULTIPLAYER", 3)
      .expand_string("EXPANDED", "%SystemRoot%")
      .hex("BYTES", 3, {1, 2, 3})
      .hex("SHORTDWORD", 4, {1, 2})
      .dword("EXISTING", 5)
      .string("BAD=NAME", "1")
      .key("Software\\Wow6432Node\\Fernwick\\Ostrevane\\Sub")
      .dword("NESTED", 1)
      .write_into(prefix);
  test::ScopedEnv env("WINEPREFIX", prefix.string());
  const auto path = dir.path() / "settings.ini";
  Settings s(path);
  // A key the store already has wins over the registry's value and is not counted among the five.
  ASSERT_TRUE(s.set("EXISTING", "kept"));
  EXPECT_EQ(s.import_registry(), 5);
  EXPECT_EQ(s.entries, (Entries{{"EXISTING", "kept"},
                                {"DEFAULT_MONEY", "-1"},
                                {"DEFAULT_HOODS", "12"},
                                {"DEFAULT_FIRSTNAME", "Mabel"},
                                {"LONG511", std::string(511, 'a')},
                                {"DEFAULT_MULTIPLAYER", "3"}}));
  // The import saves what it added by itself; no further set is needed.
  EXPECT_EQ(Settings(path).entries, s.entries);
  // A second import finds every key already there and writes nothing.
  std::filesystem::remove(path);
  // The entries are still in memory after the file is removed, so nothing is new, and the missing
  // file shows that no save took place.
  EXPECT_EQ(s.import_registry(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RegistryImport, NoPrefixOrNoKeyImportsNothing) {
  test::TempDir dir;
  const auto path = dir.path() / "settings.ini";
  {
    test::ScopedEnv env("WINEPREFIX", (dir.path() / "missing").string());
    Settings s(path);
    EXPECT_EQ(s.import_registry(), 0);
  }
  // This prefix exists and its registry can be read, but it holds another program's key only.
  test::WineHiveWriter(true).key("Software\\Wow6432Node\\Other").dword("A", 1).write_into(dir.path() / "p");
  test::ScopedEnv env("WINEPREFIX", (dir.path() / "p").string());
  Settings s(path);
  EXPECT_EQ(s.import_registry(), 0);
  // Covers both attempts, as they share the path: an import that finds nothing must not leave a
  // settings file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace vyr::game
