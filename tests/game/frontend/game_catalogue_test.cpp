/*
 * Checks how the game's menus are filled from files. GameCatalogue::build scans the install for
 * scenarios, tutorials and original saves and the current folder's saves for own ones, and turns
 * them into keys such as "tutorial:T1" or "vyrsave:slot3.vyrsave". entry_label then makes the menu
 * text of a key from the list files, file dates and save contents. The tests write small folders,
 * build a catalogue and compare keys, order and labels. File times are set by hand and the time
 * zone is pinned, because both order and labels depend on them.
 */
#include "game/frontend/game_catalogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/scoped_cwd.h"
#include "tests/support/scoped_env.h"
#include "synth/tables/install_writer.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;
using Keys = std::vector<std::string>;

// An install folder and a separate working folder, which is current for
// the test's life.
class CatalogueTest : public ::testing::Test {
 protected:
  // Own saves are looked up relative to the current folder, so it has to be the temporary one
  // before a catalogue is built. The fixed zone keeps the dates in the labels the same on any
  // machine.
  CatalogueTest() : cwd_(work.path()), tz_("UTC0") {}

  // The one-letter default content is enough for files that are listed by name and not read.
  void install(const std::string& relative, std::string_view text = "x") const { root.write(relative, text); }
  void scenario_list(const std::vector<test::ListEntry>& entries) const {
    root.write("Data/Scenario.txt", test::scenario_list_text(entries));
  }
  void tutorial_list(const std::vector<test::ListEntry>& entries) const {
    root.write("Data/Tutorial.txt", test::scenario_list_text(entries));
  }
  // An own save of a game of this name at week counter `week`, written at
  // `seconds` since 1970.
  void own_save(const std::string& file, const std::string& game, std::uint32_t week, std::int64_t seconds) const {
    core::World world;
    test::fill_save_world(world);
    world.week = week;
    ASSERT_TRUE(core::save_world_state(world, game, (work.path() / "saves" / file).string()));
    // Comes after the save, since writing the file sets its time to now.
    touch(work.path() / "saves" / file, seconds);
  }
  static void touch(const fs::path& path, std::int64_t seconds) {
    // The epoch of the file clock is up to the library, so seconds since 1970 have to be converted
    // through the system clock.
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
  }
  GameCatalogue build(const std::string& scene = "Scene1") const { return GameCatalogue::build(root.path(), scene); }

  test::TempDir root;
  test::TempDir work;

 private:
  // Declared after the folders: work exists before its path is made current, and the guard is
  // destroyed before the folder is.
  test::ScopedCwd cwd_;
  test::ScopedTimeZone tz_;
};

// 7 March 1999 and the days after, noon UTC.
constexpr std::int64_t kDay0 = 920808000;
constexpr std::int64_t kDay = 86400;

TEST(NaturalOrder, DigitRunsByValueLettersWithoutCase) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"Scene1", "scene2", true},  {"scene2", "Scene10", true}, {"Scene10", "scene2", false},
      {"map1", "Map01", true},     {"Map01", "map1", false},    {"a1", "a01", true},
      {"x", "X", false},           {"X", "x", false},           {"a", "ab", true},
      {"a00", "a0", false},        {"a0", "a00", true},         {"a9b", "a10a", true},
      {"\xE9", "a", true},          // bytes compare signed
      {"a01", "a1c", true},        // the name that ends first
      {"", "a", true},             {"a", "", false},
  };
  // Zero padding decides only when nothing else does: map1 comes before Map01, but a01 comes
  // before a1c because it ends first. Digit runs go by value, so a9b comes before a10a.
  for (const auto& c : cases) EXPECT_EQ(natural_less(c.a, c.b), c.less) << c.a << " < " << c.b;

  // A consistent order for the sort, also over names that differ only in
  // zero padding.
  const std::vector<std::string> names = {"a1z", "a01", "a1a", "a1", "a001", "A1", "a01b", "b", "", "a", "a0",
                                          "a00", "a1b2", "a01b02", "9", "09", "10", "\xE9"};
  // Sorting needs a strict weak order: no name before itself, no pair both ways round, and both
  // "before" and "neither before" carried over from x to y to z. All 18 names are tried in every
  // triple, 5832 in total.
  for (const auto& x : names) {
    EXPECT_FALSE(natural_less(x, x)) << x;
    for (const auto& y : names) {
      if (natural_less(x, y)) {
        EXPECT_FALSE(natural_less(y, x)) << x << " " << y;
      }
      for (const auto& z : names) {
        if (natural_less(x, y) && natural_less(y, z)) {
          EXPECT_TRUE(natural_less(x, z)) << x << " " << y << " " << z;
        }
        // Two names are equal for the sort when neither is less, as with a1 and A1, which differ
        // in case alone.
        const bool xy = !natural_less(x, y) && !natural_less(y, x);
        const bool yz = !natural_less(y, z) && !natural_less(z, y);
        if (xy && yz) {
          EXPECT_TRUE(!natural_less(x, z) && !natural_less(z, x)) << x << " " << y << " " << z;
        }
      }
    }
  }
}

TEST(OriginalSaveSlot, Extensions) {
  const struct {
    const char* ext;
    bool yes;
  } cases[] = {{".01", true},  {".09", true},   {".010", true},  {".011", true}, {".012", true},
               {".001", true}, {".00", false},  {".013", false}, {".1", false},  {".0a", false},
               {"x01", false}, {".0100", false}, {"", false},     {".10", false}};
  // The number of digits counts as well as the value: .010 is a slot while .10 isn't, and .01 and
  // .001 both are. The values end at 12, and 0 is refused.
  for (const auto& c : cases) EXPECT_EQ(original_save_slot(c.ext), c.yes) << c.ext;
}

TEST_F(CatalogueTest, ScenariosInNaturalOrderWithoutAList) {
  // The ending is matched in any letter case, which lets Big.DAT in. Six names carry a marker such
  // as _bisect, .ORIG or _STOCK and must stay out of the menu, whatever the marker's case.
  for (const char* f : {"Scene10.dat", "scene2.dat", "Scene1.dat", "Map01.dat", "map1.dat", "Big.DAT", "readme.txt",
                        "Scene1_bisect.dat", "Test.ORIG.dat", "Old_Zero.dat", "x_selftest.dat", "y_STOCK.dat",
                        "z_broken.dat"})
    install(std::string("Scenarios/") + f);
  // A folder with a scenario's name must not be listed.
  fs::create_directories(root.path() / "Scenarios" / "Folder.dat");
  const GameCatalogue c = build();
  EXPECT_FALSE(c.scenario_info.has_value());
  EXPECT_EQ(c.scenarios, (Keys{"Big", "map1", "Map01", "Scene1", "scene2", "Scene10"}));
  EXPECT_EQ(c.entry_label("Scene1"), "Scene1");
  EXPECT_EQ(GameCatalogue::scan_scenarios(root.path()).size(), 12u);  // the scan itself keeps the left-overs
}

TEST_F(CatalogueTest, ScenarioListFiltersUnlessItNamesNone) {
  install("scenarios/Scene1.dat");  // the folder in any letter case
  install("scenarios/Scene2.dat");
  // The list says scene1.dat and the file is Scene1.dat, so they are matched without case and the
  // key keeps the file's spelling. Scene2 is on disk but not in the list, which hides it; its
  // label still works.
  scenario_list({{"Harbour Town", "Docks.", "scene1.dat"}});
  GameCatalogue c = build();
  ASSERT_TRUE(c.scenario_info.has_value());
  EXPECT_EQ(c.scenarios, (Keys{"Scene1"}));
  EXPECT_EQ(c.entry_label("Scene1"), "Harbour Town  (Scene1)");
  EXPECT_EQ(c.entry_label("Scene2"), "Scene2");

  // Not one file on disk is named by this list. Filtering by it would empty the menu, so the list
  // is ignored and both scenarios stay.
  scenario_list({{"Elsewhere", "Nowhere.", "Other.dat"}});
  c = build();
  EXPECT_EQ(c.scenarios, (Keys{"Scene1", "Scene2"}));
}

TEST_F(CatalogueTest, NoScenarioFilesGiveTheDefaultScene) {
  // The list names a scenario that has no file. The fallback is the scene passed to build and not
  // the listed name.
  scenario_list({{"Harbour Town", "Docks.", "Scene1.dat"}});
  EXPECT_EQ(build("Scene7").scenarios, (Keys{"Scene7"}));
  install("Scenarios/notes.txt");
  EXPECT_EQ(build("Scene1").scenarios, (Keys{"Scene1"}));
}

TEST_F(CatalogueTest, TutorialsListedInTheListsOrderThenTheRest) {
  for (const char* f : {"T1.dat", "T2.dat", "T3.dat", "T10.dat"}) install(std::string("Tutorials/") + f);
  const GameCatalogue bare = build();
  EXPECT_EQ(bare.tutorials, (Keys{"tutorial:T1", "tutorial:T2", "tutorial:T3", "tutorial:T10"}));
  EXPECT_EQ(bare.entry_label("tutorial:T2"), "[TUTORIAL] T2");

  // The list decides both order and spelling: its t1.DAT gives the key tutorial:t1 for the file
  // T1.dat. Gone.dat has no file and is dropped, and T3 and T10, which it doesn't name, follow in
  // natural order.
  tutorial_list({{"Second", "b", "T2.dat"}, {"Missing", "m", "Gone.dat"}, {"First", "a", "t1.DAT"}});
  const GameCatalogue c = build();
  EXPECT_EQ(c.tutorials, (Keys{"tutorial:T2", "tutorial:t1", "tutorial:T3", "tutorial:T10"}));
  // A listed tutorial shows its title alone, without the tag or the file name that the others get.
  EXPECT_EQ(c.entry_label("tutorial:T2"), "Second");
  EXPECT_EQ(c.entry_label("tutorial:T3"), "[TUTORIAL] T3");
  EXPECT_EQ(c.scenarios, (Keys{"Scene1"}));  // tutorials are not scenarios
}

TEST_F(CatalogueTest, OriginalSavesKeysDatesAndLabels) {
  // Three of the six have a slot's ending; .013, .txt and .1 don't. Natural order then puts GAME10
  // after GAME2.
  for (const char* f : {"GAME1.01", "GAME2.012", "GAME3.013", "notes.txt", "GAME10.05", "GAME4.1"})
    install(std::string("Saved Games/") + f);
  touch(root.path() / "Saved Games/GAME1.01", kDay0);
  const GameCatalogue c = build();
  EXPECT_EQ(c.original_saves, (Keys{"save:GAME1.01", "save:GAME2.012", "save:GAME10.05"}));
  EXPECT_EQ(c.scenarios, (Keys{"Scene1"}));
  EXPECT_EQ(c.load_list, c.original_saves);
  EXPECT_EQ(c.entry_label("save:GAME1.01"), "[07/03/1999] - GAME1 (original)");
  // A save that isn't in the install has no date, so the tag takes its place. A name without a dot
  // is shown whole.
  EXPECT_EQ(c.entry_label("save:GAME9.02"), "[SAVE] GAME9 (original)");
  EXPECT_EQ(c.entry_label("save:NODOT"), "[SAVE] NODOT (original)");
  EXPECT_EQ(c.original_dates.size(), 3u);
  EXPECT_EQ(c.entry_label("new:random"), "NEW CITY  (random map)");
  EXPECT_EQ(c.entry_label("new:12345"), "NEW CITY  (random map)");
  EXPECT_EQ(c.entry_label("vyrsave:gone.vyrsave"), "gone.vyrsave");
}

TEST_F(CatalogueTest, OwnSavesNewestFirstWithTheirLabels) {
  // The times fall by one day from save to save, which fixes the expected order. The names are
  // picked to meet the different label rules.
  own_save("slot3.vyrsave", "Scene1", 4, kDay0 + 9 * kDay);
  own_save("Scene1.vyrsave", "Scene1", 4, kDay0 + 8 * kDay);
  own_save("auto_even_Scene1.vyrsave", "Scene1", 4, kDay0 + 7 * kDay);
  own_save("Week 7.011", "Scene1", 6, kDay0 + 6 * kDay);
  own_save("Boss.01", "Scene1", 4, kDay0 + 5 * kDay);
  own_save("GAME1.01.vyrsave", "save:GAME1.01", 0, kDay0 + 4 * kDay);
  own_save("tutorial_T1.vyrsave", "tutorial:T1", 1, kDay0 + 3 * kDay);
  // The file itself is well formed. The control character in the stored game name is what makes it
  // invalid.
  own_save("odd.vyrsave", "Bad\x01name", 1, kDay0 + 2 * kDay);
  work.write("saves/bad.vyrsave", std::string_view("NOTASAVE and more bytes"));
  touch(work.path() / "saves/bad.vyrsave", kDay0 + kDay);
  work.write("saves/notes.txt", std::string_view("x"));
  // Not a slot's ending, so this file must not appear in the list, and neither may the folder
  // below.
  own_save("Boss.013", "Scene1", 4, kDay0);
  fs::create_directories(work.path() / "saves" / "folder.vyrsave");
  install("Saved Games/GAME1.01");

  GameCatalogue c = build();
  // Original saves come first whatever their date, then own saves from newest to oldest. Damaged
  // ones keep their place in the list and are marked by their label.
  EXPECT_EQ(c.load_list, (Keys{"save:GAME1.01", "vyrsave:slot3.vyrsave", "vyrsave:Scene1.vyrsave",
                               "vyrsave:auto_even_Scene1.vyrsave", "vyrsave:Week 7.011", "vyrsave:Boss.01",
                               "vyrsave:GAME1.01.vyrsave", "vyrsave:tutorial_T1.vyrsave", "vyrsave:odd.vyrsave",
                               "vyrsave:bad.vyrsave"}));
  const struct {
    const char* key;
    const char* label;
  } labels[] = {
      {"vyrsave:slot3.vyrsave", "[16/03/1999] - Scene1 - Week 5 [slot3.vyrsave]"},
      {"vyrsave:Scene1.vyrsave", "[15/03/1999] - Scene1 - Week 5"},
      {"vyrsave:auto_even_Scene1.vyrsave", "[14/03/1999] - Scene1 - Week 5 (auto)"},
      {"vyrsave:Week 7.011", "[13/03/1999] - Scene1 - Week 7 (auto)"},
      {"vyrsave:Boss.01", "[12/03/1999] - Scene1 - Week 5 [Boss.01]"},
      {"vyrsave:GAME1.01.vyrsave", "[11/03/1999] - GAME1.01 - Week 1"},
      {"vyrsave:tutorial_T1.vyrsave", "[10/03/1999] - T1 - Week 2"},
      {"vyrsave:odd.vyrsave", "[09/03/1999] - odd.vyrsave (invalid)"},
      {"vyrsave:bad.vyrsave", "[08/03/1999] - bad.vyrsave (invalid)"},
  };
  // The week shown is the stored counter plus one, so 4 reads Week 5. The file name is added in
  // brackets where it doesn't follow from the game's name, as with slot3 for Scene1. The auto_
  // prefix and the .011 ending both give "(auto)".
  for (const auto& l : labels) EXPECT_EQ(c.entry_label(l.key), l.label) << l.key;
  EXPECT_EQ(c.invalid_saves, (std::set<std::string>{"vyrsave:bad.vyrsave", "vyrsave:odd.vyrsave"}));
  EXPECT_TRUE(c.has_own_save);

  // Listing again picks up a new save and forgets the summaries.
  c.original_summary("save:GAME1.01");
  own_save("New.02", "Scene1", 0, kDay0 + 20 * kDay);
  c.list_own_saves();
  // Index 0 is still the original save, so the newest own save stands at 1.
  EXPECT_EQ(c.load_list[1], "vyrsave:New.02");
  EXPECT_TRUE(c.original_summaries.empty());
}

TEST_F(CatalogueTest, EmptyFilesInSavesAreNoted) {
  work.write("saves/ghost.vyrsave", std::string_view(""));
  work.write("saves/real.txt", std::string_view("x"));
  ::testing::internal::CaptureStdout();
  const GameCatalogue c = build();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The output is compared whole: real.txt must add no line, and one build prints the note once.
  EXPECT_EQ(out,
            "[save] NOTE: saves/ghost.vyrsave is a 0-byte carrier - likely a pre-fix save trapped in an NTFS "
            "alternate data stream (inspect: Get-Item -Stream *)\n");
  EXPECT_TRUE(c.invalid_saves.count("vyrsave:ghost.vyrsave"));
}

TEST_F(CatalogueTest, LatestOwnSaveIsTheNewestAutosave) {
  own_save("slot1.vyrsave", "Scene1", 0, kDay0 + 5 * kDay);
  own_save("Boss.01", "Scene1", 0, kDay0 + 6 * kDay);
  own_save("auto_x.sav", "Scene1", 0, kDay0 + 7 * kDay);
  // Three saves exist, but none is an autosave: auto_x.sav has the right prefix with the wrong
  // ending. has_own_save follows the same rule and stays false.
  EXPECT_TRUE(GameCatalogue::latest_own_save().empty());
  EXPECT_FALSE(build().has_own_save);

  // Older than the three above, yet it becomes the answer, because just autosaves are compared.
  own_save("auto_odd_Scene1.vyrsave", "Scene1", 1, kDay0 + kDay);
  own_save("Week 3.011", "Scene1", 2, kDay0 + 2 * kDay);
  EXPECT_EQ(GameCatalogue::latest_own_save(), fs::path("saves/Week 3.011"));
  // Changing nothing but the file time turns the answer round. The time decides, not the week
  // inside: this save is at counter 1 and the other at 2.
  touch(work.path() / "saves/auto_odd_Scene1.vyrsave", kDay0 + 3 * kDay);
  EXPECT_EQ(GameCatalogue::latest_own_save(), fs::path("saves/auto_odd_Scene1.vyrsave"));
  EXPECT_TRUE(build().has_own_save);
}

TEST_F(CatalogueTest, OriginalSummariesAreDecodedOnceAndCached) {
  install("Saved Games/GAME1.01", "not a container");
  GameCatalogue c = build();
  const data::OriginalSaveSummary& first = c.original_summary("save:GAME1.01");
  EXPECT_FALSE(first.ok);
  // The same address means that the second call gave back the stored summary and didn't read the
  // file again.
  EXPECT_EQ(&c.original_summary("save:GAME1.01"), &first);
  EXPECT_FALSE(c.original_summary("save:MISSING.02").ok);
  // Failures are cached too, the unreadable file and the missing one alike.
  EXPECT_EQ(c.original_summaries.size(), 2u);
}

TEST(FormatFileDate, DayMonthYearInLocalTime) {
  // The sign in a POSIX zone string is reversed: EET-2 is two hours ahead of UTC.
  test::ScopedTimeZone tz("EET-2");
  const auto at = [](std::int64_t s) {
    return std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(s)));
  };
  EXPECT_EQ(format_file_date(at(kDay0)), "07/03/1999");
  EXPECT_EQ(format_file_date(at(kDay0 + 11 * 3600)), "08/03/1999");  // 23:00 UTC is the next day there
  EXPECT_EQ(format_file_date(at(0)), "01/01/1970");
}

}  // namespace
}  // namespace vyr::game
