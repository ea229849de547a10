/*
 * Checks how slot numbers map to files under saves/, and how keys and the pointer edit the name of
 * a new save. The slot tests use relative paths, so they fill a temporary folder and make it the
 * working directory before asking about slots. Slots count from 0 while file names count from 1,
 * so slot 0 belongs to "Boss.01". The name tests need no files: they pass a UiState to the
 * save_name functions and read back the text, caret, blink time and accept_blocked.
 */
#include "game/ui/book/save_slots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "present/font.h"
#include "save/save_world.h"
#include "tests/support/save/save_fixtures.h"
#include "tests/support/scoped_cwd.h"
#include "tests/support/scoped_env.h"
#include "synth/temp_dir.h"

namespace vyr::game::ui::book {
namespace {
namespace fs = std::filesystem;

// A real save of the game "Scene1" at week counter 4.
std::vector<std::uint8_t> scene1_save_bytes() {
  test::TempDir dir;
  core::World world;
  test::fill_save_world(world);
  // The counter starts at zero, so the captions expected below read this save as "Week 5".
  world.week = 4;
  const std::string path = (dir.path() / "s.vyrsave").string();
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns bytes.
  EXPECT_TRUE(core::save_world_state(world, "Scene1", path));
  return test::read_file_bytes(path);
}

// One file to put under saves/ before the slot is queried; the name is relative to that folder.
struct SlotFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// One saves folder and what a single slot must report about it. An empty expected file stands for
// a vacant slot, and the slot_has_file expectation is derived from it.
struct SlotCase {
  const char* what;
  std::vector<SlotFile> files;
  std::vector<std::string> folders;
  std::string game_key;
  int slot;
  std::string file;     // slot_file
  std::string name;     // slot_name
  std::string caption;  // slot_caption
  // Covers the whole folder, not just the slot asked about: "Boss.010" leaves slot 0 empty, yet
  // this is true because slot 9 is filled.
  bool any_used;        // any_save_slot_used
};

// Two file forms are covered. A named file gives its slot by extension and its caption by stem, so
// "Week 5.011" is slot 11 - 1 = 10. The older form carries slot and game key in its name, has no
// slot_name, and takes its caption from the save's header.
TEST(SaveSlots, FilesNamesAndCaptions) {
  const std::vector<std::uint8_t> save = scene1_save_bytes();
  // No valid header, so the caption falls back to the size: 13500 / 1024 is about 13.2, shown as
  // 13 KB.
  const std::vector<std::uint8_t> junk(13500, 0x5A);
  // Too short for a real save. Named files still get their caption, which shows that it comes from
  // the file name and not from the content.
  const std::vector<std::uint8_t> tiny = {1, 2, 3};
  const std::vector<SlotCase> cases = {
      {"named file fills slot 0", {{"Boss.01", tiny}}, {}, "Scene1", 0, "saves/Boss.01", "Boss", "Boss", true},
      {"ten is not one", {{"Boss.010", tiny}}, {}, "Scene1", 0, "", "", "--- Empty ---", true},
      {"ten fills slot 9", {{"Boss.010", tiny}}, {}, "Scene1", 9, "saves/Boss.010", "Boss", "Boss", true},
      {"letter O is no digit", {{"Boss.O1", tiny}}, {}, "Scene1", 0, "", "", "--- Empty ---", false},
      {"a dot file has no extension", {{".01", tiny}}, {}, "Scene1", 0, "", "", "--- Empty ---", false},
      {"smallest name wins", {{"Zed.03", tiny}, {"Abe.03", tiny}}, {}, "Scene1", 2, "saves/Abe.03", "Abe", "Abe", true},
      {"folders do not count", {}, {"Dir.01"}, "Scene1", 0, "", "", "--- Empty ---", false},
      {"weekly autosave", {{"Week 5.011", tiny}}, {}, "Scene1", 10, "saves/Week 5.011", "Week 5", "Week 5", true},
      {"older form, read header", {{"slot1_Scene1.vyrsave", save}}, {}, "Scene1", 0, "saves/slot1_Scene1.vyrsave",
       "", "Scene1 - Week 5", true},
      {"older form of another game", {{"slot1_Scene1.vyrsave", save}}, {}, "Scene2", 0, "", "", "--- Empty ---", false},
      {"older autosave form", {{"auto_odd_Scene1.vyrsave", save}}, {}, "Scene1", 11,
       "saves/auto_odd_Scene1.vyrsave", "", "Scene1 - Week 5", true},
      {"older form key made safe", {{"slot3_tutorial_T1.vyrsave", save}}, {}, "tutorial:T1", 2,
       "saves/slot3_tutorial_T1.vyrsave", "", "Scene1 - Week 5", true},
      {"unreadable header", {{"slot1_Scene1.vyrsave", junk}}, {}, "Scene1", 0, "saves/slot1_Scene1.vyrsave", "",
       "Saved game (13 KB)", true},
      {"named beats older form", {{"slot1_Scene1.vyrsave", save}, {"Mine.01", tiny}}, {}, "Scene1", 0,
       "saves/Mine.01", "Mine", "Mine", true},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    for (const SlotFile& f : c.files) dir.write("saves/" + f.name, f.bytes);
    for (const std::string& folder : c.folders) fs::create_directories(dir.path() / "saves" / folder);
    // Declared after dir and therefore destroyed before it; the other order could tear the folder
    // down while it is still the working directory.
    test::ScopedCwd cwd(dir.path());
    SaveLoadPage page;
    // The page holds only a pointer to the key, so the string must outlive it; here it belongs to
    // the case table.
    page.game_key = &c.game_key;
    EXPECT_EQ(slot_file(page, c.slot), c.file);
    EXPECT_EQ(slot_has_file(page, c.slot), !c.file.empty());
    EXPECT_EQ(slot_name(page, c.slot), c.name);
    EXPECT_EQ(slot_caption(page, c.slot), c.caption);
    EXPECT_EQ(any_save_slot_used(page), c.any_used);
  }
}

TEST(SaveSlots, NoFolderMeansEveryRowEmpty) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  SaveLoadPage page;  // no game key at all
  EXPECT_FALSE(any_save_slot_used(page));
  EXPECT_EQ(slot_caption(page, 4), "--- Empty ---");
  EXPECT_EQ(slot_date(page, 4), "");
  EXPECT_EQ(slot_save_path(4), "");
  // With no file to find, slot_save_path is empty but slot_path still builds an older-form path:
  // slot 4 becomes "slot5_", and the missing key adds nothing after the underscore.
  EXPECT_EQ(slot_path(page, 4), "saves/slot5_.vyrsave");
}

TEST(SaveSlots, DateIsTheFileTimeInTheLocaleShortForm) {
  // Zone and locale are pinned because both change the text: another zone could shift the day,
  // another locale the order of its parts.
  test::ScopedTimeZone tz("UTC0");
  test::ScopedEnv lc("LC_ALL", "C");
  test::TempDir dir;
  dir.write("saves/Boss.04", std::string_view("x"));
  // 7 March 1999, 12:00 UTC.
  const auto when = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(920808000)));
  // Set after the write, since writing the file stamps it with the current time.
  fs::last_write_time(dir.path() / "saves/Boss.04", when);
  test::ScopedCwd cwd(dir.path());
  SaveLoadPage page;
  EXPECT_EQ(slot_date(page, 3), "03/07/99");
  EXPECT_EQ(slot_date(page, 2), "");
}

// Even week counters go to slot 10 and odd ones to slot 11, so two autosaves alternate. The name
// shows the counter plus one. For 4294967295 that is 4294967296, which 32-bit arithmetic would
// wrap to 0.
TEST(SaveSlots, AutosaveSlotsAndPaths) {
  const struct {
    std::uint32_t week;
    int slot;
    const char* path;
  } cases[] = {{0, 10, "saves/Week 1.011"},
               {1, 11, "saves/Week 2.012"},
               {2, 10, "saves/Week 3.011"},
               {4294967295u, 11, "saves/Week 4294967296.012"}};
  for (const auto& c : cases) {
    EXPECT_EQ(autosave_slot(c.week), c.slot) << c.week;
    EXPECT_EQ(autosave_path(c.week), c.path) << c.week;
  }
  // The extension is a 0 followed by the slot plus one, not a padded number: slot 9 gives ".010"
  // and not ".10".
  EXPECT_EQ(named_slot_path("Boss", 0), "saves/Boss.01");
  EXPECT_EQ(named_slot_path("Boss", 9), "saves/Boss.010");
}

// The whole name must match: "Week", one blank, at least one digit, then .011 or .012. Case
// counts, and nothing may follow, not even a blank.
TEST(SaveSlots, WeeklyAutosaveNames) {
  const struct {
    const char* name;
    bool yes;
  } cases[] = {{"Week 12.011", true},   {"Week 1.012", true},    {"Week .011", false},    {"Week 12.013", false},
               {"week 12.011", false},  {"Week 1a.012", false},  {"Week 12.011 ", false}, {"Week 12.0110", false},
               {"Week  1.011", false},  {"Week 1.011.011", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(is_original_save_name(c.name), c.yes) << c.name;
}

TEST(SaveSlots, SaveFolderIsMadeWhenMissing) {
  test::TempDir dir;
  dir.write("plain.txt", std::string_view("x"));
  test::ScopedCwd cwd(dir.path());
  // A bare file name has no folder part, so there is nothing to make and the answer is true.
  EXPECT_TRUE(save_folder_exists("Boss.01"));
  EXPECT_TRUE(save_folder_exists("saves/Boss.01"));
  EXPECT_TRUE(fs::is_directory("saves"));
  // Both separators end the folder part; on this system the backslash is
  // part of the folder's name, where the save is then written.
  EXPECT_TRUE(save_folder_exists("deep\\er//Boss.01"));
  EXPECT_TRUE(fs::is_directory("deep\\er"));
  // The last separator of either kind ends the folder part, here the backslash, and both missing
  // levels are made.
  EXPECT_TRUE(save_folder_exists("deep2/er\\Boss.01"));
  EXPECT_TRUE(fs::is_directory("deep2/er"));
  // A regular file stands where the folder should be, so it cannot be made and the call reports
  // false.
  EXPECT_FALSE(save_folder_exists("plain.txt/Boss.01"));
}

// A UI state in which typing goes into the save name.
UiState editing_state() {
  UiState ui;
  ui.book_open = true;
  ui.save_load_open = true;
  ui.save_load.panel = 1;
  ui.save_load.list_mode = 4;
  ui.selected_slot = 0;
  ui.typing = true;
  // Starts above 0 so that a test can tell an edit, which clears it, from ignored input, which
  // leaves it at 2.
  ui.accept_blocked = 2;
  return ui;
}

// Input is UTF-8 and the name keeps one byte per character, so C3 AB is stored as EB. Characters
// that are refused leave accept_blocked alone. An acceptable one clears it even when the
// twelve-character limit keeps it out of the name.
TEST(SaveNameEntry, TypedTextAsStoredBytes) {
  const struct {
    const char* what;
    std::string start;
    std::string typed;
    std::string stored;
    int accept_blocked;
  } cases[] = {
      {"two-byte letter", "", "No\xC3\xABl", "No\xEBl", 0},
      {"three-byte character", "", "\xE2\x82\xAC", "", 2},
      {"four-byte character", "", "\xF0\x9F\x98\x80", "", 2},
      {"colon, backslash, bar", "", ":\\|", "", 2},
      {"question mark", "", "?", "?", 0},
      {"pound sign and copyright", "", "\xC2\xA3\xC2\xA9", "\xA3", 0},
      {"delete and tab", "", "\x7F\t", "", 2},
      {"cut two-byte sequence", "", "A\xC3", "A", 0},
      {"lone continuation byte", "", "\x80Z", "Z", 0},
      {"thirteenth character", "", "ABCDEFGHIJKLM", "ABCDEFGHIJKL", 0},
      {"full name still frees accept", "ABCDEFGHIJKL", "X", "ABCDEFGHIJKL", 0},
      {"inserted at the caret", "Bss", "o", "Boss", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiState ui = editing_state();
    ui.save_name = c.start;
    // Only "Bss" has the caret inside the text: at 1 the typed "o" lands between "B" and "ss". The
    // other cases type at the end.
    ui.caret = c.start == "Bss" ? 1 : c.start.size();
    save_name_type(ui, c.typed);
    EXPECT_EQ(ui.save_name, c.stored);
    EXPECT_EQ(ui.accept_blocked, c.accept_blocked);
  }
}

TEST(SaveNameEntry, OnlyTheSaveListTakesTyping) {
  UiState ui = editing_state();
  ui.save_load.list_mode = 1;  // the load list
  save_name_type(ui, "Boss");
  save_name_backspace(ui);
  save_name_move_caret(ui, kCaretHome);
  EXPECT_EQ(ui.save_name, "");
  EXPECT_EQ(ui.accept_blocked, 2);
  EXPECT_FALSE(save_name_editing(ui));
}

TEST(SaveNameEntry, BackspaceAndCaretKeys) {
  UiState ui = editing_state();
  ui.save_name = "AB";
  ui.caret = 0;
  save_name_backspace(ui);
  EXPECT_EQ(ui.save_name, "AB");
  // Nothing stands before the caret to remove, yet the key press counts as an edit and clears
  // accept_blocked.
  EXPECT_EQ(ui.accept_blocked, 0);

  // From 99 the caret drops to 2, the backspace removes "B", and the caret ends at 1.
  ui.caret = 99;  // clamped to the length first
  save_name_backspace(ui);
  EXPECT_EQ(ui.save_name, "A");
  EXPECT_EQ(ui.caret, 1u);

  ui.save_name = "ABCDEFGHIJKL";
  ui.caret = 11;
  save_name_move_caret(ui, kCaretRight);
  save_name_move_caret(ui, kCaretRight);
  EXPECT_EQ(ui.caret, 12u);
  save_name_move_caret(ui, kCaretHome);
  EXPECT_EQ(ui.caret, 0u);
  save_name_move_caret(ui, kCaretLeft);
  EXPECT_EQ(ui.caret, 0u);
  save_name_move_caret(ui, kCaretDelete);
  EXPECT_EQ(ui.save_name, "BCDEFGHIJKL");
  save_name_move_caret(ui, kCaretEnd);
  EXPECT_EQ(ui.caret, 11u);
  ui.accept_blocked = 2;
  save_name_move_caret(ui, kCaretDelete);  // nothing at the end, but it counts as an edit
  EXPECT_EQ(ui.save_name, "BCDEFGHIJKL");
  EXPECT_EQ(ui.accept_blocked, 0);
  save_name_move_caret(ui, kCaretLeft);
  EXPECT_EQ(ui.caret, 10u);
}

// The caret becomes the number of characters whose left edge lies strictly left of x. With edges
// at 0, 6 and 12, x = 6 gives 1 and x = 7 gives 2. A negative x or a missing font puts the caret
// at the end.
TEST(SaveNameEntry, PointerPlacesTheCaretAfterTheCharacterUnderIt) {
  present::Font font;
  font.glyphs.resize(256);
  for (auto& g : font.glyphs) g.w = 5;  // 6 pixels a character with the spacing
  font.line_height = 8;
  const struct {
    float x;
    bool with_font;
    std::size_t caret;
  } cases[] = {{0.0f, true, 0}, {6.0f, true, 1}, {7.0f, true, 2}, {17.9f, true, 3},
               {1000.0f, true, 3}, {-1.0f, true, 3}, {3.0f, false, 3}};
  for (const auto& c : cases) {
    UiState ui;
    ui.save_name = "ABC";
    ui.caret = 1;
    save_name_place_caret(ui, c.with_font ? &font : nullptr, c.x, 1.0f);
    EXPECT_TRUE(ui.typing);
    EXPECT_EQ(ui.caret, c.caret) << c.x;
  }
  // At text scale 2 each character is 12 pixels wide.
  UiState ui;
  ui.save_name = "ABC";
  save_name_place_caret(ui, &font, 13.0f, 2.0f);
  EXPECT_EQ(ui.caret, 2u);
}

// An edit shows the caret and sets the next flip to the clock plus 500. The flip needs a clock
// past that time, not equal to it, and rearms from the current clock: the flip at 1501 sets 2001,
// so 2001 itself changes nothing and 2002 flips again.
TEST(SaveNameEntry, CaretBlinksEvery500MsAndShowsAfterAnEdit) {
  UiState ui = editing_state();
  ui.book_clock_ms = 1000;
  save_name_type(ui, "A");
  EXPECT_TRUE(ui.caret_visible);
  EXPECT_EQ(ui.caret_blink_at, 1500u);
  ui.book_clock_ms = 1500;
  EXPECT_TRUE(save_name_blink(ui));
  ui.book_clock_ms = 1501;
  EXPECT_FALSE(save_name_blink(ui));
  ui.book_clock_ms = 2001;
  EXPECT_FALSE(save_name_blink(ui));
  ui.book_clock_ms = 2002;
  EXPECT_TRUE(save_name_blink(ui));
  ui.caret_visible = false;
  save_name_move_caret(ui, kCaretLeft);
  EXPECT_TRUE(ui.caret_visible);
  EXPECT_EQ(ui.caret_blink_at, 2502u);
}

}  // namespace
}  // namespace vyr::game::ui::book
