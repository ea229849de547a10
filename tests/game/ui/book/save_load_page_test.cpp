/*
 * Exercises the save/load overlay as a whole, over a temporary folder holding real save files. A
 * tag or button press latches on its click and acts in update_pointer once the pointer is let go
 * over it, while slot rows, tabs and corners act on the click itself. Accepting a slot goes
 * through the shared dialog when a file is to be replaced or a game loaded, and confirming it runs
 * the save or load hook. Tests read the outcome from the UI state, the dialog, the folder and
 * single pixels. The rig must be in its temporary folder first, because the page uses paths
 * relative to the working folder, such as saves/Boss.03.
 */
#include "game/ui/book/save_load_page.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/save_slots.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "synth/temp_dir.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/support/scoped_cwd.h"

namespace vyr::game::ui::book {
namespace {
namespace fs = std::filesystem;
using vyr::test::ui::at;
using vyr::test::ui::solid_sprite;

// Frame k of the overlay's bank: an 8 x 8 square of a colour of its own.
std::uint32_t control_colour(int k) { return 0xff000080u | static_cast<std::uint32_t>(k + 1) << 16; }
constexpr std::uint32_t kPlateColour = 0xff203040u;
constexpr std::uint32_t kInk21 = 0xff15aa15u;

void add_overlay_banks(AppAssets& assets) {
  assets::SpriteBank bank;
  // The frame number plus one goes into bits 16 to 23, so frame 21 is 0xff160080 and one pixel is
  // enough to identify a frame.
  for (int k = 0; k < 70; ++k) bank.push_back(solid_sprite(8, 8, control_colour(k)));
  assets.news_640["SaveAndLoad.spr"] = bank;
  assets.news_640["SaveAndLoad1.spr"] = {solid_sprite(4, 4, kPlateColour)};
}

// The overlay over a temporary working folder, its hooks recording.
struct OverlayRig {
  // Order matters here: cwd takes its path from dir, so it is built after dir, and members go in
  // reverse, so cwd is gone before dir is.
  vyr::test::TempDir dir;
  vyr::test::ScopedCwd cwd{dir.path()};
  test::PageContextRig base;
  SaveLoadPage page;
  PageSpace space;
  // The page holds a pointer to this string, so a test can change the key at any time before a
  // layout or a draw.
  std::string key = "Scene1";
  std::vector<std::string> saved;
  std::vector<std::string> loaded;
  int resets = 0;
  int test_stops = 0;

  OverlayRig() {
    add_overlay_banks(base.assets);
    page.context = &base.ctx;
    page.game_key = &key;
    // Records the path even when it then refuses. A missing folder gives false, the same answer as
    // a failed write.
    page.save_game = [this](const std::string& path) {
      saved.push_back(path);
      if (!save_folder_exists(path)) return false;
      std::ofstream(path) << "game";
      return true;
    };
    page.reset_session = [this] { ++resets; };
    page.test_stop = [this] { ++test_stops; };
    ui().book_open = true;
    // This brings up the overlay itself, so tests need only choose the panel. Calling it again
    // reopens the overlay after a tab has closed it.
    ui().set_mode(base.dialog, 13, 13, false);
  }
  UiState& ui() { return base.ui; }
  // The extension is the slot number plus one, with a leading zero: A.01 fills slot 0 and Week
  // 3.012 fills slot 11.
  void file(const std::string& name) { dir.write("saves/" + name, "old"); }
  // Lays the page out afresh on each call, because whether a widget is active depends on the state
  // and the files of the moment.
  WidgetList widgets() {
    WidgetList list;
    page.layout(space, list);
    return list;
  }
  // The pointer refers into the list and is null for an absent id. Used on a temporary list, it
  // holds only to the end of that statement.
  const Widget* find(const WidgetList& list, int id) {
    for (const Widget& w : list.widgets())
      if (w.id == id) return &w;
    return nullptr;
  }
  // A press on the widget, then the frames of its release over it.
  void press(int id) {
    // The click alone only latches a tag or button. The two pointer steps below are what carry the
    // action out.
    WidgetList list = widgets();
    const Widget* w = find(list, id);
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(w->on_click) << id;
    w->on_click();
    // One pixel inside the widget, since a release outside it would cancel the press.
    const float x = static_cast<float>(w->rect.x + 1);
    const float y = static_cast<float>(w->rect.y + 1);
    page.update_pointer(space, x, y, true);
    page.update_pointer(space, x, y, false);
  }
  // Mode 4 is the save list and anything else opens the load list. LOAD is disabled in an empty
  // folder, so a test has to write a save file before asking for it.
  void open_list(int mode) {
    press(mode == 4 ? kIdSlSaveTag : kIdSlLoadTag);
    ASSERT_EQ(ui().save_load.panel, 1);
  }
};

TEST(SaveLoadLayout, WidgetsByStateAndArt) {
  // Each case sets the state directly, without presses, and looks at one widget, so a failure
  // points to a single rule.
  struct Case {
    const char* what;
    std::vector<std::string> files;
    // 4 is the save list, 1 the load list.
    int list_mode;  // 0: no list
    std::uint8_t panel;
    std::string key;
    int hires;
    int id;
    bool present;
    bool active;
    WidgetRect rect;  // checked when w > 0
  };
  // The save list offers rows 0 to 9 whether or not they are filled, and row 10 is off even with a
  // file in it. The load list goes by the files, so row 11 is live when Week 3.012 exists. A
  // tutorial is known by the key's "tutorial:" prefix, colon included. Row positions are start
  // plus row times pitch: 90 + 9 * 22 = 288 in the small art and 129 + 2 * 26 = 181 in the large.
  const std::vector<Case> cases = {
      {"no save file: LOAD disabled", {}, 0, 0, "Scene1", 0, kIdSlLoadTag, true, false, {501, 222, 8, 8}},
      {"a save file: LOAD live", {"A.01"}, 0, 0, "Scene1", 0, kIdSlLoadTag, true, true, {}},
      {"save mode: row 10 off", {"Week 2.011"}, 4, 1, "Scene1", 0, kIdSlSlotRow0 + 10, true, false, {}},
      {"save mode: row 9 on", {}, 4, 1, "Scene1", 0, kIdSlSlotRow0 + 9, true, true, {139, 90 + 9 * 22, 145, 16}},
      {"load mode: row 11 with its file", {"Week 3.012"}, 1, 1, "Scene1", 0, kIdSlSlotRow0 + 11, true, true, {}},
      {"load mode: empty row 10 off", {"Week 3.012"}, 1, 1, "Scene1", 0, kIdSlSlotRow0 + 10, true, false, {}},
      {"volume panel hides OBJECTIVES", {}, 0, 3, "Scene1", 0, kIdSlObjBtn, false, false, {}},
      {"tutorial: OBJECTIVES disabled", {}, 0, 0, "tutorial:T1", 0, kIdSlObjBtn, true, false, {}},
      {"no colon, no tutorial", {}, 0, 0, "tutorials", 0, kIdSlObjBtn, true, true, {}},
      {"800: first tab", {}, 0, 0, "Scene1", 1, kIdSlTab0, true, true, {52, 0, 85, 48}},
      {"800: Map tab", {}, 0, 0, "Scene1", 1, kIdSlMap, true, true, {578, 0, 85, 48}},
      {"800: top corner", {}, 0, 0, "Scene1", 1, kIdSlCornerTop, true, true, {747, 0, 52, 56}},
      {"800: save row pitch", {}, 4, 1, "Scene1", 1, kIdSlSlotRow0 + 2, true, true, {187, 129 + 2 * 26, 145, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    for (const std::string& f : c.files) rig.file(f);
    rig.key = c.key;
    rig.space.hires = c.hires;
    rig.ui().save_load.panel = c.panel;
    rig.ui().save_load.list_mode = c.list_mode;
    const WidgetList list = rig.widgets();
    const Widget* w = rig.find(list, c.id);
    ASSERT_EQ(w != nullptr, c.present);
    // An absent widget was expected if the assertion above passed, and there is nothing further to
    // compare.
    if (w == nullptr) continue;
    EXPECT_EQ(w->active, c.active);
    // An inactive widget carries no click function, so the two have to agree in each case.
    EXPECT_EQ(static_cast<bool>(w->on_click), c.active);
    if (c.rect.w > 0) {
      EXPECT_EQ(w->rect.x, c.rect.x);
      EXPECT_EQ(w->rect.y, c.rect.y);
      EXPECT_EQ(w->rect.w, c.rect.w);
      EXPECT_EQ(w->rect.h, c.rect.h);
    }
  }
}

TEST(SaveLoadLatching, ReleaseOverTheButtonActsAndSlidingOffDoesNot) {
  OverlayRig rig;
  // Without a save file LOAD would be disabled and could not be pressed further down.
  rig.file("A.01");
  SaveLoadState& st = rig.ui().save_load;
  WidgetList list = rig.widgets();
  const Widget* save = rig.find(list, kIdSlSaveTag);
  // The click plays its cue and latches the button, but opens nothing yet.
  save->on_click();
  EXPECT_EQ(st.latched_press, kIdSlSaveTag);
  EXPECT_EQ(rig.base.cues.played, (std::vector<int>{0}));
  rig.page.update_pointer(rig.space, 502, 44, true);  // still held: nothing yet
  EXPECT_EQ(st.panel, 0);
  // Letting go off the button clears the latch without acting on it.
  rig.page.update_pointer(rig.space, 300, 300, false);  // let go elsewhere
  EXPECT_EQ(st.latched_press, 0);
  EXPECT_EQ(st.panel, 0);

  // SAVE opens the save list, SAVE again closes it, LOAD opens the load list.
  rig.press(kIdSlSaveTag);
  EXPECT_EQ(st.panel, 1);
  EXPECT_EQ(st.list_mode, 4);
  rig.press(kIdSlSaveTag);
  EXPECT_EQ(st.panel, 0);
  // Closing the list leaves its mode as it was; only the panel number says whether a list is
  // showing.
  EXPECT_EQ(st.list_mode, 4);
  rig.press(kIdSlLoadTag);
  EXPECT_EQ(st.panel, 1);
  EXPECT_EQ(st.list_mode, 1);
  // A panel excludes the objectives window and the other way round.
  rig.press(kIdSlObjBtn);
  // Opening the objectives closes the load list, and opening the quit panel below closes the
  // objectives in turn.
  EXPECT_EQ(st.panel, 0);
  EXPECT_EQ(st.objectives_open, 1);
  rig.press(kIdSlQuitBtn);
  EXPECT_EQ(st.panel, 2);
  EXPECT_EQ(st.objectives_open, 0);
  rig.press(kIdSlQuitBtn);
  EXPECT_EQ(st.panel, 0);
}

// The latch, the sound and the drag are set by hand, as if the book had been closed in the middle
// of all three.
TEST(SaveLoadLatching, ClosingTheOverlayDropsLatchTestSoundAndDrag) {
  OverlayRig rig;
  SaveLoadState& st = rig.ui().save_load;
  st.latched_press = kIdSlVolBtn;
  st.test_sound = 1;
  st.dragged_knob = kIdSlSfxKnob;
  rig.page.test_playing = true;
  rig.ui().book_open = false;
  rig.page.update_pointer(rig.space, 0, 0, false);
  // The second step shows that the clean-up happens once: the stop hook must not be called again
  // on later frames.
  rig.page.update_pointer(rig.space, 0, 0, false);
  EXPECT_EQ(st.latched_press, 0);
  EXPECT_EQ(st.test_sound, 0);
  EXPECT_EQ(st.dragged_knob, 0);
  EXPECT_FALSE(rig.page.test_playing);
  EXPECT_EQ(rig.test_stops, 1);
}

TEST(SaveLoadLatching, CornersTabsAndTheRaisedQuitChoice) {
  OverlayRig rig;
  bool prompted = false;
  rig.page.week_prompt = [&prompted] { prompted = true; };
  // In a halted world the bottom corner runs week_prompt, and the overlay stays open behind it.
  rig.base.world().halted = 1;
  rig.find(rig.widgets(), kIdSlCornerBot)->on_click();
  EXPECT_TRUE(prompted);
  EXPECT_TRUE(rig.ui().save_load_open);
  // Tabs act on the click with no release needed, and leaving by one closes the overlay.
  rig.find(rig.widgets(), kIdSlTab0 + 3)->on_click();  // diplomacy, the previous right page
  EXPECT_EQ(rig.ui().left_page, 14);
  EXPECT_FALSE(rig.ui().save_load_open);

  // No to the quit question: the next frame clears the raised choice.
  rig.ui().set_mode(rig.base.dialog, 13, 13, false);
  int quits = 0;
  rig.page.quit_game = [&quits] { ++quits; };
  // Takes the address of the page's own hook, which is set just before, so the question finds
  // something to run on yes.
  rig.page.raise_quit(kIdSlQuitGame, "Do you really want to quit?", &rig.page.quit_game);
  EXPECT_EQ(rig.ui().save_load.raised_quit, kIdSlQuitGame);
  EXPECT_EQ(rig.base.dialog.text, "Do you really want to quit?");
  // While the question is open a frame step must leave the choice raised; it is cleared only after
  // the dialog has gone.
  rig.page.update_pointer(rig.space, 0, 0, false);
  EXPECT_EQ(rig.ui().save_load.raised_quit, kIdSlQuitGame);
  rig.base.dialog.dismiss();
  rig.page.update_pointer(rig.space, 0, 0, false);
  EXPECT_EQ(rig.ui().save_load.raised_quit, 0);
  EXPECT_EQ(quits, 0);
}

// Boss.04 belongs to slot 3. Choosing it copies the name without its extension, puts the caret
// behind the last letter and starts typing.
TEST(SaveLoadFlows, ChoosingASlotPrefillsTheName) {
  OverlayRig rig;
  rig.file("Boss.04");
  rig.open_list(4);
  rig.find(rig.widgets(), kIdSlSlotRow0 + 3)->on_click();
  EXPECT_EQ(rig.ui().selected_slot, 3);
  EXPECT_EQ(rig.ui().save_name, "Boss");
  EXPECT_EQ(rig.ui().caret, 4u);
  EXPECT_EQ(rig.ui().accept_blocked, 0);
  EXPECT_TRUE(rig.ui().typing);

  // An empty slot blocks accepting until the name is edited.
  rig.find(rig.widgets(), kIdSlSlotRow0 + 5)->on_click();
  EXPECT_EQ(rig.ui().save_name, "");
  // 2 is the blocked state an empty slot starts in; a filled slot gives 0.
  EXPECT_EQ(rig.ui().accept_blocked, 2);
  const WidgetList list = rig.widgets();
  EXPECT_FALSE(rig.find(list, kIdSlAccept)->active);
  // Called directly, past the disabled button, to show that the method makes the same check
  // itself: nothing is saved and no question comes up.
  rig.page.accept_slot();
  EXPECT_TRUE(rig.saved.empty());
  EXPECT_EQ(rig.base.dialog.open, 0);
}

// Covers a save from the accepted name to the files left in the folder. Replacing a slot must
// leave exactly one file for it, and a save that fails must leave the old file in place.
TEST(SaveLoadFlows, SavingNamesReplacesAndRefuses) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    int slot;
    std::string name;
    bool hook_fails;
    // Goes with a slot that already holds a file, even when the name stays the same.
    bool confirm;  // the overwrite question is up and answered yes
    std::vector<std::string> after;
    bool disk_notice;
  };
  // The name is trimmed at the end, so "Al" with two spaces is saved as Al.01. An empty name
  // becomes a single space, giving " .02" for slot 1. A refused name and a failing hook end the
  // same way, with the old file kept and the disk notice shown.
  const std::vector<Case> cases = {
      {"trailing spaces dropped", {}, 0, "Al  ", false, false, {"Al.01"}, false},
      {"empty name is one space", {}, 1, "", false, false, {" .02"}, false},
      {"another name leaves one file", {"Old.01"}, 0, "New", false, true, {"New.01"}, false},
      {"the same name keeps its file", {"Boss.01"}, 0, "Boss", false, true, {"Boss.01"}, false},
      {"a refused name keeps the old file", {"Old.01"}, 0, "Wh?", false, true, {"Old.01"}, true},
      {"a failing hook keeps the old file", {"Old.01"}, 0, "New", true, true, {"Old.01"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    for (const std::string& f : c.before) rig.file(f);
    // Replaces the recording hook with one that refuses and writes nothing.
    if (c.hook_fails) rig.page.save_game = [](const std::string&) { return false; };
    rig.open_list(4);
    // Set after the list is open, in place of choosing a row and typing. Clearing accept_blocked
    // stands for the edit that would lift the block.
    rig.ui().selected_slot = c.slot;
    rig.ui().save_name = c.name;
    rig.ui().accept_blocked = 0;
    rig.ui().typing = true;
    rig.page.accept_slot();
    if (c.confirm) {
      ASSERT_EQ(rig.base.dialog.open, 1);
      EXPECT_EQ(rig.base.dialog.buttons, DialogRequest::kYesNo);
      // The question names the file already in the slot, not the new name: Old for Old.01,
      // although New was typed.
      EXPECT_EQ(rig.base.dialog.text, "Do you really want to overwrite '" + c.before[0].substr(0, c.before[0].find('.')) +
                                          "' with this game?");
      rig.base.dialog.confirm();
    }
    std::vector<std::string> files;
    // The order of a directory listing is not specified. The comparison works because each case
    // ends with a single file.
    for (const auto& e : fs::directory_iterator(rig.dir.path() / "saves")) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, c.after);
    // The slot and the typing are dropped after a failed save as well as after a good one.
    EXPECT_EQ(rig.ui().selected_slot, -1);
    EXPECT_FALSE(rig.ui().typing);
    // The disk notice uses the same dialog as the question, so an open dialog at this point means
    // the notice.
    EXPECT_EQ(rig.base.dialog.open, c.disk_notice ? 1 : 0);
    if (c.disk_notice) {
      EXPECT_EQ(rig.base.dialog.buttons, DialogRequest::kErrorOk);
      EXPECT_EQ(rig.base.dialog.text,
                "There was a problem saving the game, please make sure you have enough disk space.");
    }
  }
}

TEST(SaveLoadFlows, OverwriteQuestionIsCutTo159) {
  OverlayRig rig;
  rig.file("Boss.01");
  rig.key = std::string(200, 'k');
  rig.open_list(4);
  rig.ui().selected_slot = 0;
  rig.ui().save_name = "Boss";
  rig.page.accept_slot();
  EXPECT_LE(rig.base.dialog.text.size(), 159u);
}

TEST(SaveLoadFlows, LoadingAsksThenReportsAndResets) {
  struct Case {
    const char* what;
    bool ok;
    // What the hook reports through its pointer: whether the running game was changed. The session
    // is reset by this and not by the result, so a load that fails after changing the game still
    // resets, while one that fails before leaves the game as it was.
    bool touched;
    int resets;
    const char* notice;
    int buttons;
    int cue;
  };
  const Case cases[] = {
      {"good load", true, true, 1, "Game loaded successfully.", DialogRequest::kOk, 0},
      {"failed but touched", false, true, 1,
       "The save game file is corrupt. Please quit Ostrevane and start again.", DialogRequest::kErrorOk, 1},
      {"failed untouched", false, false, 0,
       "The save game file is corrupt. Please quit Ostrevane and start again.", DialogRequest::kErrorOk, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    rig.file("Boss.03");
    // The hook captures the rig by reference and the case by value; it is stored in that same rig,
    // so it cannot outlive it.
    rig.page.load_game = [&rig, c](const std::string& path, bool* touched) {
      rig.loaded.push_back(path);
      *touched = c.touched;
      return c.ok;
    };
    rig.open_list(1);
    // Row 2 stands for slot 2, whose file is Boss.03. The row acts on its click, while ACCEPT
    // needs the full press and release.
    rig.find(rig.widgets(), kIdSlSlotRow0 + 2)->on_click();
    rig.press(kIdSlAccept);
    ASSERT_EQ(rig.base.dialog.open, 1);
    EXPECT_EQ(rig.base.dialog.text, "Are you sure? This will end your current game.");
    // Drops the cues of the presses so far, so the check below sees only what the answer played.
    rig.base.cues.played.clear();
    rig.base.dialog.confirm();
    EXPECT_EQ(rig.loaded, (std::vector<std::string>{"saves/Boss.03"}));
    EXPECT_EQ(rig.resets, c.resets);
    // The result takes the question's place in the same dialog: cue 0 goes with success and cue 1
    // with failure.
    EXPECT_EQ(rig.base.dialog.text, c.notice);
    EXPECT_EQ(rig.base.dialog.buttons, c.buttons);
    EXPECT_EQ(rig.base.cues.played, (std::vector<int>{c.cue}));
  }
  // A vanished file: no notice, the not-valid cue.
  OverlayRig rig;
  int calls = 0;
  // Would answer true if it were called, so the count of 0 shows that the page stops before the
  // hook when the slot has no file.
  rig.page.load_game = [&calls](const std::string&, bool*) { return ++calls > 0; };
  rig.page.load_slot(4);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rig.base.dialog.open, 0);
  EXPECT_EQ(rig.base.cues.played.back(), 1);
}

// Checks which frame each control shows for its state, then the caret bar to the pixel.
TEST(SaveLoadDrawing, TagsButtonsAndTheCaretBar) {
  struct Case {
    const char* what;
    bool file;
    std::uint8_t panel;
    int list_mode;
    int latched;
    std::string key;
    PagePoint point;
    int frame;
  };
  // LOAD has three looks: 21 disabled, 19 plain and 20 latched. A disabled control keeps its
  // disabled look even when latched, as OBJECTIVES does in a tutorial with 66 instead of 65.
  const std::vector<Case> cases = {
      {"LOAD without files", false, 0, 0, 0, "Scene1", {501, 222, 655, 287}, 21},
      {"LOAD with a file", true, 0, 0, 0, "Scene1", {501, 222, 655, 287}, 19},
      {"LOAD latched", true, 0, 0, kIdSlLoadTag, "Scene1", {501, 222, 655, 287}, 20},
      {"SAVE in save mode", false, 1, 4, 0, "Scene1", {501, 43, 655, 61}, 17},
      {"SAVE in load mode", true, 1, 1, 0, "Scene1", {501, 43, 655, 61}, 16},
      {"QUIT open", false, 2, 0, 0, "Scene1", {54, 403, 62, 513}, 43},
      {"VOLUME latched", false, 0, 0, kIdSlVolBtn, "Scene1", {221, 403, 309, 513}, 41},
      {"CD plain", false, 0, 0, 0, "Scene1", {389, 403, 555, 513}, 57},
      {"OBJECTIVES in a tutorial", false, 0, 0, kIdSlObjBtn, "tutorial:T1", {88, 76, 105, 96}, 66},
      {"OBJECTIVES latched", false, 0, 0, kIdSlObjBtn, "Scene1", {88, 76, 105, 96}, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    if (c.file) rig.file("A.01");
    rig.key = c.key;
    rig.ui().save_load.panel = c.panel;
    rig.ui().save_load.list_mode = c.list_mode;
    rig.ui().save_load.latched_press = c.latched;
    present::Framebuffer fb(640, 480);
    // The pointer at -1, -1 is outside the page, so it rests on no control.
    rig.page.draw(PageDraw{fb, rig.space, rig.base.assets}, -1, -1);
    // Two pixels in from the control's corner, well inside its 8 x 8 frame.
    EXPECT_EQ(at(fb, c.point.x640 + 2, c.point.y640 + 2), control_colour(c.frame));
  }

  // The caret bar at text scale 2: after the name's first two glyphs, less
  // the bar's own 4 pixels, as tall as the font's line.
  OverlayRig rig;
  rig.base.assets.text_font = vyr::test::ui::sized_font(5, 7, 5);
  rig.base.assets.palette.valid = true;
  rig.base.assets.palette.colours[21] = kInk21;
  rig.space.text_scale = 2.0f;
  rig.ui().save_load.panel = 1;
  rig.ui().save_load.list_mode = 4;
  rig.ui().selected_slot = 0;
  rig.ui().save_name = "Abc";
  // Counts characters, so the bar belongs between the b and the c.
  rig.ui().caret = 2;
  rig.ui().typing = true;
  rig.ui().caret_visible = false;
  rig.ui().caret_blink_at = 0;
  rig.ui().book_clock_ms = 1;  // the blink turns it on
  present::Framebuffer fb(640, 480);
  fb.clear(0xff000000u);
  rig.page.draw(PageDraw{fb, rig.space, rig.base.assets}, -1, -1);
  const int tx = 196;
  const int ty = 180 - 3;
  // The same scaled measure as the text itself, so the expected place follows the font and is not
  // a fixed number.
  const int w = rig.base.assets.text_font->width_scaled("Ab", 2.0f) - 4;
  const int h = rig.base.assets.text_font->height_scaled(2.0f);
  // The glyphs are drawn in the same ink, so the bar shows past the text's
  // end only through its own columns: check its edges.
  EXPECT_EQ(at(fb, tx + w, ty), kInk21);
  // The bar is 4 pixels wide and h tall, so this is its last column and last row. The row below
  // must already be free of ink.
  EXPECT_EQ(at(fb, tx + w + 3, ty + h - 1), kInk21);
  EXPECT_NE(at(fb, tx + w + 3, ty + h), kInk21);
}

}  // namespace
TEST(SaveLoadDrawing, TheObjectivesWindowHoldsTheGoalsPanel) {
  // The window's box, blended and outlined, and the goals panel inside it in
  // 640 units: the 800 art's window comes back by 4/5.
  struct Case {
    const char* what;
    int hires;
    float scale;
    std::array<int, 4> goals;  // x, y, width, bottom limit
  };
  // The goals are inset by 8 at the side and 6 at the top, lose 16 in width and stop 14 above the
  // bottom. For the small art that is 128, 146, 334 and 426. The large art's corner at 200, 200
  // becomes 160, 160 after scaling, and the goals start at 168, 166.
  const std::vector<Case> cases = {
      {"640 art", 0, 1.0f, {120 + 8, 140 + 6, 350 - 16, 140 + 300 - 14}},
      {"800 art", 1, 0.8f, {160 + 8, 160 + 6, 280 - 16, 160 + 240 - 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    rig.space.hires = c.hires;
    rig.space.scale = c.scale;
    rig.ui().save_load.objectives_open = 1;
    // Starting at -1 makes a hook that was never called show up as a wrong rectangle too.
    std::array<int, 4> seen{-1, -1, -1, -1};
    int calls = 0;
    // Stands in for the goals panel and draws nothing, so the pixels checked below come from the
    // window alone.
    rig.page.goals = [&](const BookContext&, const PageDraw&, int x, int y, int w, int y_max) {
      seen = {x, y, w, y_max};
      ++calls;
      return y;
    };
    present::Framebuffer fb(640, 480);
    fb.clear(0xff000000u);
    rig.page.draw(PageDraw{fb, rig.space, rig.base.assets}, -1, -1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, c.goals);
    // The window's corner in the art's own units, scaled to the screen: 0.8 * 200 = 160 for the
    // large art, 120 and 140 unchanged for the small.
    const int x = static_cast<int>(c.scale * static_cast<float>(c.hires != 0 ? 200 : 120));
    const int y = static_cast<int>(c.scale * static_cast<float>(c.hires != 0 ? 200 : 140));
    EXPECT_EQ(at(fb, x, y), 0xff1e3a4au) << "the outline";
    // Far enough in to miss the outline. The background was cleared to black, so a colour that is
    // neither black nor the outline's shows that the box was blended over it.
    const std::uint32_t inside = at(fb, x + 20, y + 20);
    EXPECT_NE(inside, 0xff000000u) << "the blended box";
    EXPECT_NE(inside, 0xff1e3a4au);
  }
}

}  // namespace vyr::game::ui::book
