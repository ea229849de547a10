/*
 * Checks reading registry keys from the text files of a Wine prefix. parse_registry_key works on
 * hive text alone, while the other functions find the prefix through WINEPREFIX and use its files
 * to look up keys, expand variables and map drive letters. WineHiveWriter produces the hives,
 * either as text or written into a prefix folder. Absent keys, prefixes and drives must give an
 * empty result or a plain fallback.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "tests/support/platform/wine_registry.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::platform {
namespace {

// String data includes its closing zero, which is why the expected texts below are built with
// explicit lengths.
std::string as_text(const RegistryValue& v) { return std::string(v.data.begin(), v.data.end()); }

TEST(WineRegistry, ParsesEveryValueFormOfAKey) {
  const std::string text =
      test::WineHiveWriter(true, false)
          .key("Software\\Other")
          .string("PATH", "wrong key")
          .key("Software\\Fernwick\\Ostrevane")
          .string("PATH", "C:\\Games\\Ost \"1998\"")
          .string("", "default")
          .dword("NUM", 0x80000001u)
          .expand_string("EXP", "%ProgramFiles%\\X")
          .hex("BIN", 3, std::vector<std::uint8_t>(30, 0xAB))
          .hex("WIDE", 1, {'H', 0, 'i', 0, 0xE9, 0, 0, 0})
          .raw_line("\"BROKEN\"=dword:xyz")
          .raw_line("\"TAB\\tNAME\"=\"caf\\xe9\"")
          .key("Software\\Fernwick\\Ostrevane\\Child")
          .string("PATH", "child")
          .text();
  // The case differs from the file on purpose. The PATH values of the neighbouring key and of the
  // child key must not be picked up.
  const auto values = parse_registry_key(text, "SOFTWARE\\FERNWICK\\ostrevane", true);
  ASSERT_TRUE(values);
  // Eight lines were written; the malformed dword is skipped without losing the lines after it.
  ASSERT_EQ(values->size(), 7u);
  const auto& v = *values;
  EXPECT_EQ(v[0].name, "PATH");
  EXPECT_EQ(v[0].type, kRegString);
  // 19 characters and the closing zero; the escapes for backslash and quote are undone.
  EXPECT_EQ(as_text(v[0]), std::string("C:\\Games\\Ost \"1998\"\0", 20));
  EXPECT_EQ(v[1].name, "");
  EXPECT_EQ(as_text(v[1]), std::string("default\0", 8));
  EXPECT_EQ(v[2].type, kRegDword);
  // Least significant byte first: 0x80000001 is stored as 01 00 00 80.
  EXPECT_EQ(v[2].data, (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x80}));
  EXPECT_EQ(v[3].type, kRegExpandString);
  // Kept unexpanded here; expand_registry_string does that as a separate step.
  EXPECT_EQ(as_text(v[3]), std::string("%ProgramFiles%\\X\0", 17));
  EXPECT_EQ(v[4].type, kRegBinary);
  EXPECT_EQ(v[4].data, std::vector<std::uint8_t>(30, 0xAB));  // wrapped over two lines
  EXPECT_EQ(v[5].type, kRegString);
  // String data given as hex is UTF-16: 48 00 69 00 E9 00 00 00 becomes H, i, the two UTF-8 bytes
  // C3 A9, and the zero.
  EXPECT_EQ(as_text(v[5]), std::string("Hi\xC3\xA9\0", 5));
  EXPECT_EQ(v[6].name, "TAB\tNAME");
  EXPECT_EQ(as_text(v[6]), std::string("caf\xC3\xA9\0", 6));
}

TEST(WineRegistry, ThirtyTwoBitViewOfA64BitPrefix) {
  // The second flag marks the prefix as 64-bit. Machine keys under Software are then looked up
  // below Wow6432Node, as a 32-bit program would see them.
  const std::string win64 = test::WineHiveWriter(true, true)
                                .key("Software\\Fernwick\\Ostrevane")
                                .string("PATH", "native")
                                .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
                                .string("PATH", "wow")
                                .text();
  const auto machine = parse_registry_key(win64, "SOFTWARE\\Fernwick\\Ostrevane", true);
  ASSERT_TRUE(machine);
  // One value shows that the redirected key replaces the native one and is not merged with it.
  ASSERT_EQ(machine->size(), 1u);
  EXPECT_EQ(as_text((*machine)[0]), std::string("wow\0", 4));
  // The user's hive is not redirected.
  const auto user = parse_registry_key(win64, "Software\\Fernwick\\Ostrevane", false);
  ASSERT_TRUE(user);
  EXPECT_EQ(as_text((*user)[0]), std::string("native\0", 7));
  // A 32-bit prefix has no redirection either.
  const std::string win32 =
      test::WineHiveWriter(true, false).key("Software\\Fernwick\\Ostrevane").string("PATH", "plain").text();
  const auto plain = parse_registry_key(win32, "Software\\Fernwick\\Ostrevane", true);
  ASSERT_TRUE(plain);
  EXPECT_EQ(as_text((*plain)[0]), std::string("plain\0", 6));
}

TEST(WineRegistry, AbsentKeysAndFiles) {
  const std::string text = test::WineHiveWriter(true, false).key("Software\\A").dword("X", 1).text();
  EXPECT_FALSE(parse_registry_key(text, "Software\\B", true));
  // Being the start of another key's path does not make a key present.
  EXPECT_FALSE(parse_registry_key(text, "Software", true));
  // The key lines are well formed, but without the hive header the text is refused as a whole.
  EXPECT_FALSE(parse_registry_key("not a hive\n[Software\\A]\n\"X\"=dword:1\n", "Software\\A", true));
  EXPECT_FALSE(parse_registry_key("", "Software\\A", true));
  // A key with no values is present and empty.
  const std::string empty = test::WineHiveWriter(true, false).key("Software\\A").text();
  const auto values = parse_registry_key(empty, "Software\\A", true);
  ASSERT_TRUE(values);
  EXPECT_TRUE(values->empty());
}

TEST(WineRegistry, PrefixFilesPathsAndExpansion) {
  test::TempDir dir;
  const auto prefix = dir.path() / "pfx";
  // The machine hive and, further down, the user hive go into the same prefix.
  test::WineHiveWriter(true)
      .key("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion")
      .string("ProgramFilesDir", "C:\\Program Files (x86)")
      .key("System\\CurrentControlSet\\Control\\Session Manager\\Environment")
      .expand_string("GAMES", "%SystemDrive%\\Games")
      .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
      .dword("N", 7)
      .write_into(prefix);
  test::WineHiveWriter(false).key("Environment").string("MINE", "D:\\Mine").write_into(prefix);
  std::filesystem::create_directories(prefix / "drive_c");
  std::filesystem::create_directories(dir.path() / "elsewhere");
  std::filesystem::create_directories(prefix / "dosdevices");
  // Drive D exists only as this link, while C has no link and must be found through drive_c.
  std::filesystem::create_directory_symlink(dir.path() / "elsewhere", prefix / "dosdevices" / "d:");

  {
    // The block ends this setting before a missing prefix is set below.
    test::ScopedEnv env("WINEPREFIX", prefix.string());
    ASSERT_TRUE(wine_prefix());
    EXPECT_EQ(*wine_prefix(), prefix);
    const auto values = read_registry_key(RegistryHive::LocalMachine, "Software\\Fernwick\\Ostrevane");
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0].name, "N");
    EXPECT_TRUE(read_registry_key(RegistryHive::CurrentUser, "environment"));

    // The value comes from ProgramFilesDir in the redirected key, hence the x86 folder.
    EXPECT_EQ(expand_registry_string("%ProgramFiles%\\Ost"), "C:\\Program Files (x86)\\Ost");
    // Names match in either case, and a value that itself holds a variable is expanded again:
    // GAMES gives %SystemDrive%\\Games, then C:\\Games. Unknown names and a lone percent sign stay
    // as written.
    EXPECT_EQ(expand_registry_string("%games%|%MINE%|%NOPE%|100%"), "C:\\Games|D:\\Mine|%NOPE%|100%");

    EXPECT_EQ(map_windows_path("C:\\Games\\Ost"), prefix / "drive_c" / "Games" / "Ost");
    EXPECT_EQ(map_windows_path("c:/"), prefix / "drive_c");
    // The path goes through the link and is not resolved to its target.
    EXPECT_EQ(map_windows_path("D:\\Old"), prefix / "dosdevices" / "d:" / "Old");
    // No such drive in the prefix, so only the slashes are turned.
    EXPECT_EQ(map_windows_path("E:\\Gone"), std::filesystem::path("E:/Gone"));
    EXPECT_EQ(map_windows_path("relative\\x"), std::filesystem::path("relative/x"));
  }
  test::ScopedEnv env("WINEPREFIX", (dir.path() / "none").string());
  // The variable is set but its folder does not exist, which counts as having no prefix.
  EXPECT_FALSE(wine_prefix());
  EXPECT_FALSE(read_registry_key(RegistryHive::LocalMachine, "Software\\Fernwick\\Ostrevane"));
  EXPECT_EQ(map_windows_path("C:\\Games"), std::filesystem::path("C:/Games"));
}

}  // namespace
}  // namespace vyr::platform
