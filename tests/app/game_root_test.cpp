/*
 * Checks how the game's data folder is found, from the text of a GameRoot line and the registry of
 * a Wine prefix to the final choice between candidates. A folder counts only when its three marker
 * files exist, and the tests write or remove those files to make a candidate valid or not. The
 * resolution tests share a fixture that builds a temporary prefix and points WINEPREFIX at it, so
 * a C: path is expected under drive_c. Several tests build up their files step by step, so their
 * expectations depend on the order of the writes. The last test covers the per-user data folder
 * and its takeover from an older folder name.
 */
#include "app/game_root.h"

#include <gtest/gtest.h>

#include "tests/support/platform/wine_registry.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

// The three files that mark a folder as the 1998 game's, in the given case.
void write_game_files(const test::TempDir& dir, const std::string& root, const std::string& graphics = "Graphics",
                      const std::string& map = "Map Graphics") {
  // The root is relative to the temporary folder, so a test can place a copy inside the prefix by
  // passing "prefix/drive_c/...".
  dir.write(root + "/" + graphics + "/game.pal", "p");
  dir.write(root + "/" + graphics + "/" + map + "/locations.tyl", "t");
  dir.write(root + "/" + graphics + "/" + map + "/locations.dat", "d");
}

// The first GameRoot key decides, even when its value is empty: a later line is not tried.
// Trailing slashes are cut only while the path is longer than three characters, so "/ab/" becomes
// "/ab" but "/a/" and "C:\" stay whole. Quotes are removed as a pair, and a lone quote is kept as
// the value.
TEST(GameRootLine, ParsesTheFirstGameRootLine) {
  const struct {
    const char* text;
    const char* expected;  // nullptr: no value
  } cases[] = {
      {"GameRoot=D:\\Games\\Old", "D:\\Games\\Old"},
      {"\xEF\xBB\xBFGameRoot=/g", "/g"},
      {"GameRoot = \"D:\\Games\\Old\\\" \r\n", "D:\\Games\\Old"},
      {"gameroot=C:\\", "C:\\"},
      {"GAMEROOT=/opt/old///", "/opt/old"},
      {"GameRoot=/ab/", "/ab"},
      {"GameRoot=/a/", "/a/"},
      {"# GameRoot=/no\n; GameRoot=/no\n[GameRoot=/no]\nnoequals\nOther=/no\nGameRoots=/no\n  GameRoot=/yes", "/yes"},
      {"GameRoot=\nGameRoot=/later", nullptr},
      {"GameRoot=\"\"", nullptr},
      {"GameRoot=\"", "\""},
      {"# only comments\n", nullptr},
      {"\xEF\xBB\xBF", nullptr},
      {"", nullptr},
      {"GameRoot=/x\nGameRoot=/y", "/x"},
      {"GameRoot=/mixed\tname", "/mixed\tname"},
  };
  for (const auto& c : cases) {
    const auto got = parse_game_root_line(c.text);
    if (c.expected) {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(got->string(), c.expected) << c.text;
    } else {
      // The message is built only when the check fails, so an empty result is not dereferenced
      // here.
      EXPECT_FALSE(got) << c.text << " gave " << got->string();
    }
  }
}

TEST(GameRoot, InstalledIniPresenceAndRoot) {
  test::TempDir dir;
  // An empty folder path must report no file, just like a folder without installed.ini.
  EXPECT_FALSE(read_installed_ini({}).present);
  EXPECT_FALSE(read_installed_ini(dir.path()).present);
  dir.write("installed.ini", "# installed copy\n");
  InstalledIni ini = read_installed_ini(dir.path());
  // Presence and root are separate: a file holding only comments is present but names no folder.
  EXPECT_TRUE(ini.present);
  EXPECT_TRUE(ini.root.empty());
  dir.write("installed.ini", "GameRoot=\"/games/old/\"\r\n");
  ini = read_installed_ini(dir.path());
  EXPECT_TRUE(ini.present);
  EXPECT_EQ(ini.root, fs::path("/games/old"));
}

TEST(GameRoot, ValidityNeedsTheThreeFilesInAnyCase) {
  test::TempDir dir;
  write_game_files(dir, "exact");
  // Both folder levels differ in case from the default names, so each part of the path has to be
  // matched without regard to case.
  write_game_files(dir, "mixed", "GRAPHICS", "map graphics");
  dir.write("mixed/GRAPHICS/GAME.PAL", "p");
  write_game_files(dir, "partial");
  // Two of the three files remain, which is not enough.
  fs::remove(dir.path() / "partial/Graphics/Map Graphics/locations.dat");
  dir.write("file", "x");
  EXPECT_TRUE(is_valid_game_root(dir.path() / "exact"));
  EXPECT_TRUE(is_valid_game_root(dir.path() / "mixed"));
  EXPECT_FALSE(is_valid_game_root(dir.path() / "partial"));
  EXPECT_FALSE(is_valid_game_root(dir.path() / "file"));
  EXPECT_FALSE(is_valid_game_root(dir.path() / "missing"));
  EXPECT_FALSE(is_valid_game_root({}));
  // The order given decides: "partial" is skipped as invalid, then "mixed" wins although "exact"
  // is valid too.
  const auto first = first_valid_game_root({dir.path() / "partial", dir.path() / "mixed", dir.path() / "exact"});
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, dir.path() / "mixed");  // unchanged, not in the case found on disk
  EXPECT_FALSE(first_valid_game_root({dir.path() / "partial"}));
}

class GameRootResolution : public testing::Test {
 protected:
  GameRootResolution() : prefix_(dir_.path() / "prefix"), env_("WINEPREFIX", prefix_.string()) {
    fs::create_directories(prefix_ / "drive_c");
  }
  fs::path c_drive(const std::string& rest) const { return prefix_ / "drive_c" / rest; }
  void machine_hive(test::WineHiveWriter& w) { w.write_into(prefix_); }

  // The declaration order matters. The prefix path is built from the temporary folder and the
  // environment value from the prefix, and destruction runs the other way, so the folder goes
  // last.
  test::TempDir dir_;
  fs::path prefix_;
  test::ScopedEnv env_;
};

TEST_F(GameRootResolution, RegistryCandidatesInOrder) {
  test::WineHiveWriter machine(true);
  machine.key("Software\\Wow6432Node\\Storefront\\Games\\Ostrevane")
      .string("PATH", "C:\\Store\\Ost\\")
      .key("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostrevane_is1")
      .string("InstallLocation", "C:\\Inst")
      .key("Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion")
      .string("ProgramFilesDir", "C:\\Program Files (x86)")
      .key("Software\\Wow6432Node\\Fernwick\\Ostrevane")
      .expand_string("PATH", "%ProgramFiles%\\Fernwick\\Ostrevane");
  machine_hive(machine);
  test::WineHiveWriter(false)
      .key("Software\\Storefront\\Games\\Ostrevane")
      .dword("PATH", 1)  // not a string: absent
      .key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostrevane_is1")
      .string("InstallLocation", "C:\\")
      .key("Software\\Fernwick\\Ostrevane")
      .string("PATH", "C:\\Inst")
      .write_into(prefix_);
  EXPECT_EQ(default_game_root(), c_drive("Games/Ostrevane"));
  // The machine hive's entries come first, then the user's, and a folder named twice is listed
  // twice. %ProgramFiles% expands to the ProgramFilesDir value written above, and "C:\" becomes
  // drive_c itself.
  const std::vector<fs::path> expected = {c_drive("Store/Ost"), c_drive("Inst"),
                                          c_drive("Program Files (x86)/Fernwick/Ostrevane"), prefix_ / "drive_c",
                                          c_drive("Inst")};
  EXPECT_EQ(registry_game_roots(), expected);
  // The number stored under PATH reads as no value, which is why six keys give only five
  // candidates.
  EXPECT_FALSE(read_registry_path(platform::RegistryHive::CurrentUser, "Software\\Storefront\\Games\\Ostrevane", "PATH"));
}

// Each step makes a stronger candidate valid and leaves the weaker ones in place, so each new
// result shows precedence and not just the lack of a rival.
TEST_F(GameRootResolution, OrderOfTheCandidates) {
  test::WineHiveWriter machine(true);
  machine.key("Software\\Wow6432Node\\Fernwick\\Ostrevane").string("PATH", "C:\\FromRegistry");
  machine_hive(machine);
  const InstalledIni none;
  // This folder has no game files until the "written" step below, so at first it can be returned
  // only as an unchecked fallback.
  const InstalledIni ini_bad{true, dir_.path() / "written"};
  const InstalledIni ini_empty{true, {}};

  // Nothing valid: the folder the user wrote, else the default folder.
  EXPECT_EQ(resolve_game_root(ini_bad), ini_bad.root);
  // The registry names C:\FromRegistry, but that folder does not exist yet. A registry path is not
  // used as a fallback.
  EXPECT_EQ(resolve_game_root(ini_empty), default_game_root());
  EXPECT_EQ(resolve_game_root(none), default_game_root());

  // A valid registry folder beats the unchecked fallbacks.
  write_game_files(dir_, "prefix/drive_c/FromRegistry");
  EXPECT_EQ(resolve_game_root(ini_bad), c_drive("FromRegistry"));
  // A valid default folder beats the registry.
  write_game_files(dir_, "prefix/drive_c/Games/Ostrevane");
  EXPECT_EQ(resolve_game_root(ini_bad), default_game_root());
  // A valid installed.ini folder beats everything, but only when the file is present.
  write_game_files(dir_, "written");
  EXPECT_EQ(resolve_game_root(ini_bad), ini_bad.root);
  InstalledIni absent = ini_bad;
  absent.present = false;
  // The folder is valid by now, but without the present flag it is ignored and the default folder
  // is next in line.
  EXPECT_EQ(resolve_game_root(absent), default_game_root());
}

TEST_F(GameRootResolution, InstalledIniFolderMapsIntoThePrefix) {
  fs::create_directories(dir_.path() / "elsewhere");
  fs::create_directories(prefix_ / "dosdevices");
  // D: is reached through a link in dosdevices. The expected paths keep the link and do not name
  // its target.
  fs::create_directory_symlink(dir_.path() / "elsewhere", prefix_ / "dosdevices" / "d:");
  const fs::path bin = dir_.path() / "bin";
  const struct {
    const char* line;
    fs::path root;
  } cases[] = {
      {"GameRoot=D:\\Games\\Old\\\r\n", prefix_ / "dosdevices" / "d:" / "Games" / "Old"},
      {"GameRoot=\"C:\\Old Game\"\n", c_drive("Old Game")},
      {"GameRoot=C:\\", prefix_ / "drive_c"},
      {"GameRoot=/games/old/\n", "/games/old"},
  };
  // C: paths map to drive_c although this prefix has no c: link, and an absolute Unix path passes
  // through with only its trailing slash cut.
  for (const auto& c : cases) {
    dir_.write("bin/installed.ini", c.line);
    const InstalledIni ini = read_installed_ini(bin);
    EXPECT_TRUE(ini.present);
    EXPECT_EQ(ini.root, c.root) << c.line;
  }
  // The loop left its last line in the file, so the D: line is written again. The game files go
  // into the link's target, and the result still names them through d:.
  dir_.write("bin/installed.ini", "GameRoot=D:\\Games\\Old\\\r\n");
  write_game_files(dir_, "elsewhere/Games/Old");
  EXPECT_EQ(resolve_game_root(read_installed_ini(bin)), prefix_ / "dosdevices" / "d:" / "Games" / "Old");
}

TEST(UserFolder, PerUserFolderAndTheOneTimeTakeover) {
  test::TempDir dir;
  {
    test::ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "data").string());
    EXPECT_EQ(user_data_folder(), dir.path() / "data" / "Marrowdale");
  }
  {
    // With XDG_DATA_HOME unset, the folder falls back to .local/share under HOME.
    test::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    test::ScopedEnv home("HOME", dir.path().string());
    EXPECT_EQ(user_data_folder(), dir.path() / ".local" / "share" / "Marrowdale");
  }
  const fs::path user = dir.path() / "data" / "Marrowdale";
  // The older folder lies beside the new one, under the same parent.
  dir.write("data/Dunmere/settings.ini", "A=1\n");
  // An empty path must leave the older folder alone, since the next call still has to find it.
  migrate_user_folder({});
  migrate_user_folder(user);
  EXPECT_TRUE(fs::exists(user / "settings.ini"));
  // The folder is moved, not copied, so the old name is gone.
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "Dunmere"));
  // Once the per-user folder exists, an older folder stays untouched.
  dir.write("data/Dunmere/other.ini", "B=1\n");
  migrate_user_folder(user);
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "Dunmere" / "other.ini"));
  EXPECT_FALSE(fs::exists(user / "other.ini"));
}

}  // namespace
}  // namespace vyr::game
