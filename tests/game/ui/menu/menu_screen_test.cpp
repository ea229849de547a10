/*
 * Checks the menu from its geometry to its overview pages, through the same calls a frame makes:
 * layout, click, update and tick. Most tests build a rig, open a page, act on a widget id and
 * compare MenuState, the settings, the recorded callbacks and the cues. Whatever goes through the
 * fade is checked twice, once while it is pending and again after settle(). Files and the loaded
 * flag are set before build(), while MenuState is changed after open(), which applies start
 * options of its own.
 */
#include "game/ui/menu/menu_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_context.h"
#include "platform/input/input_frame.h"
#include "synth/install/synth_art.h"
#include "tests/game/ui/menu/menu_rig.h"

namespace vyr::game::ui {
namespace {

using test::MenuRig;

TEST(MenuSpace, ScaleAndOriginBySize) {
  struct Case {
    int w, h;
    float scale;
    int ox, oy, hires;
  };
  // The two large sizes fit an 800 x 600 page: at 1920 x 1080 the scale is 1080 / 600 = 1.8, the
  // page is 1440 wide and (1920 - 1440) / 2 leaves 240 on the left. 700 x 500 is too small for
  // that art, so it fits 640 x 480 by height and 16.67 rounds to 17.
  const Case cases[] = {
      {640, 480, 1.0f, 0, 0, 0},
      {1024, 768, 1.0f, 112, 84, 1},   // 1.28 snaps down to 1
      {1920, 1080, 1.8f, 240, 0, 1},   // 1.8 is beyond the snap
      {700, 500, 500.0f / 480.0f, 17, 0, 0},
  };
  for (const Case& c : cases) {
    const PageSpace s = menu_space(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(s.scale, c.scale, 1e-5);
    EXPECT_EQ(s.ox, c.ox);
    EXPECT_EQ(s.oy, c.oy);
    EXPECT_EQ(s.hires, c.hires);
    EXPECT_NEAR(s.design_scale, c.hires != 0 ? c.scale * 1.25f : c.scale, 1e-5);
  }
  // The 800 x 600 art counts design units 1.25 times: (64, 440) at 1920 x 1080.
  const WidgetRect r = menu_space(1920, 1080).map_rect(64, 440, 128, 24);
  // One design unit is 1.8 * 1.25 = 2.25 pixels here, so 64 becomes 144 after the origin, 440
  // becomes 990 and 128 becomes 288.
  EXPECT_EQ(r.x, 240 + 144);
  EXPECT_EQ(r.y, 990);
  EXPECT_EQ(r.w, 288);
}

TEST(MenuLayout, TheListShowsItsScrollBarOnlyPastEightEntries) {
  // Eight entries just fill rows 100 to 107; the ninth is the first that needs scrolling.
  for (const int count : {8, 9}) {
    MenuRig rig;
    rig.scenarios(count);
    rig.build();
    rig.open(MenuPage::kScenarios);
    SCOPED_TRACE(count);
    EXPECT_NE(rig.find(107), nullptr);
    EXPECT_EQ(rig.find(108) != nullptr, false) << "eight rows at most";
    const MenuWidget* bar = rig.find(73);
    EXPECT_EQ(bar != nullptr, count > 8);
    EXPECT_EQ(rig.find(22) != nullptr, count > 8);
    EXPECT_EQ(rig.find(23) != nullptr, count > 8);
    if (bar != nullptr) {
      // Nine entries less eight visible rows leave one scroll step.
      EXPECT_EQ(bar->max, 1);
      EXPECT_EQ(bar->page_rows, 8);
    }
  }
}

TEST(MenuLayout, ALongLabelKeepsItsEnds) {
  MenuRig rig;
  const std::string name = "Abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHI";  // 45 characters
  ASSERT_EQ(name.size(), 45u);
  rig.root.write("Scenarios/" + name + ".dat", "x");
  rig.build();
  rig.open(MenuPage::kScenarios);
  const MenuWidget* row = rig.find(100);
  ASSERT_NE(row, nullptr);
  // Characters 22 to 24, "wxy", give way to two dots: 22 + 2 + 20 makes a label of 44 characters.
  EXPECT_EQ(row->text, name.substr(0, 22) + ".." + name.substr(25));
  EXPECT_TRUE(row->list_row);
}

TEST(MenuLayout, MainMenuEnablesWhatCanBeReached) {
  struct Case {
    const char* name;
    bool original_save;
    bool loaded;
    bool continue_on;
    bool load_on;
  };
  // The save's bytes are no real save, yet Continue and Load light up, so the file's presence is
  // enough here. A loaded game enables Continue alone, because Load needs something to list.
  const Case cases[] = {{"no saves", false, false, false, false},
                        {"a 1998 save", true, false, true, true},
                        {"a game loaded", false, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig rig;
    if (c.original_save) rig.root.write("Saved Games/slot.01", "not a save");
    rig.loaded = c.loaded;
    rig.build();
    rig.menu->layout_for(640, 480);
    // All eight buttons are laid out whatever their state. Two stay off in each case and two
    // depend on it, which leaves the four that the clickable count below starts from.
    ASSERT_EQ(rig.menu->menu_widgets().size(), 8u);
    const auto enabled = [&](std::uint32_t id) { return rig.find(id)->enabled; };
    EXPECT_TRUE(enabled(1));
    EXPECT_EQ(enabled(2), c.continue_on);
    EXPECT_EQ(enabled(3), c.load_on);
    EXPECT_FALSE(enabled(4));
    EXPECT_FALSE(enabled(5)) << "no tutorials";
    EXPECT_EQ(rig.find(1)->frame_up, 0) << "192 wide";
    EXPECT_EQ(rig.find(1)->frame_down, 15);
    // Disabled widgets are drawn but never clickable.
    EXPECT_EQ(rig.menu->widgets().size(), 4u + (c.continue_on ? 1u : 0u) + (c.load_on ? 1u : 0u));
  }
}

TEST(MenuLayout, ClearIsOffOnlyForAnAllDefaultTable) {
  HallOfFame::Row fresh;
  fresh.is_default = true;
  HallOfFame::Row played;
  struct Case {
    HallOfFame::Table table;
    bool clear_on;
  };
  // An empty table leaves Clear on, since only a table that has rows, all of them defaults, turns
  // it off. One played row among the defaults is enough to turn it on again.
  const Case cases[] = {{{}, true}, {{fresh, fresh}, false}, {{fresh, played}, true}};
  for (const Case& c : cases) {
    MenuRig rig;
    rig.table = c.table;
    rig.build();
    rig.open(MenuPage::kHallOfFame);
    EXPECT_EQ(rig.find(64)->enabled, c.clear_on) << c.table.size();
  }
}

TEST(MenuActivate, ButtonsLeadWhereTheirPageSays) {
  // An empty call means that no callback is expected. Where to equals page, the button acts
  // without leaving its page.
  struct Case {
    MenuPage page;
    std::uint32_t id;
    bool loaded;
    MenuPage to;
    const char* call;
  };
  const Case cases[] = {
      {MenuPage::kMain, 1, false, MenuPage::kNewGame, ""},
      {MenuPage::kMain, 2, true, MenuPage::kMain, "resume"},
      {MenuPage::kMain, 2, false, MenuPage::kMain, "continue"},
      {MenuPage::kMain, 3, false, MenuPage::kLoad, ""},
      {MenuPage::kMain, 8, false, MenuPage::kMain, "quit"},
      {MenuPage::kGameOptions, 2, false, MenuPage::kScenarios, ""},
      {MenuPage::kGameOptions, 3, false, MenuPage::kShortGame, ""},
      {MenuPage::kGameOptions, 20, false, MenuPage::kNewGame, ""},
      {MenuPage::kNewGame, 20, false, MenuPage::kNewGame, "start:new:random"},
      {MenuPage::kLeaderDetails, 20, false, MenuPage::kNewGame, ""},
      {MenuPage::kShortGame, 20, false, MenuPage::kGameOptions, ""},
      {MenuPage::kAdvancedOptions, 20, false, MenuPage::kGameOptions, ""},
      {MenuPage::kScenarios, 21, false, MenuPage::kGameOptions, ""},
      {MenuPage::kHallOfFame, 21, false, MenuPage::kMain, ""},
      {MenuPage::kLeaderDetails, 21, false, MenuPage::kNewGame, ""},
      {MenuPage::kShortGame, 21, false, MenuPage::kGameOptions, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.page)) + " id " + std::to_string(c.id));
    MenuRig rig;
    // With a save on disk, Load is enabled, and so is Continue when no game is loaded. The case
    // with both a save and a loaded game shows that resuming goes first.
    rig.root.write("Saved Games/slot.01", "not a save");
    rig.loaded = c.loaded;
    rig.build();
    rig.open(c.page);
    // A value other than -1, so that the reset after a page change can be seen.
    rig.menu->state().selection = 2;
    ASSERT_TRUE(rig.click(c.id));
    EXPECT_EQ(rig.menu->state().page, static_cast<std::int32_t>(c.page)) << "nothing changes before black";
    EXPECT_TRUE(rig.calls.empty());
    // The click's cue sounds at once, while the button's action still waits for the fade.
    EXPECT_EQ(rig.cues.played, std::vector<int>{0});
    rig.settle();
    EXPECT_EQ(rig.menu->state().page, static_cast<std::int32_t>(c.to));
    EXPECT_EQ(rig.calls, c.call[0] != 0 ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    if (c.to != c.page) {
      EXPECT_EQ(rig.menu->state().selection, -1) << "a page change resets the selection";
    }
  }
}

TEST(MenuActivate, OptionButtonsSetTheirValueAndWriteItAtOnce) {
  // The member pointer lets one loop check a different MenuState field for each row.
  struct Case {
    MenuPage page;
    std::uint32_t id;
    const char* key;
    std::int32_t value;
    std::int32_t MenuState::*field;
  };
  // Ids do not always rise with their values: on the short game page 47 stores 3 and 49 stores 1.
  const Case cases[] = {
      {MenuPage::kGameOptions, 1, "DEFAULT_GAMETYPE", 0, &MenuState::game_type},
      {MenuPage::kGameOptions, 35, "DEFAULT_ECONOMY", 2, &MenuState::economy},
      {MenuPage::kGameOptions, 36, "DEFAULT_OPPONENTS", 0, &MenuState::opponents},
      {MenuPage::kGameOptions, 39, "DEFAULT_OPPONENTS", 3, &MenuState::opponents},
      {MenuPage::kShortGame, 47, "DEFAULT_GAMETYPE", 3, &MenuState::game_type},
      {MenuPage::kShortGame, 49, "DEFAULT_GAMETYPE", 1, &MenuState::game_type},
      {MenuPage::kLeaderDetails, 31, "DEFAULT_COLOUR", 2, &MenuState::colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    MenuRig rig;
    rig.build();
    rig.open(c.page);
    rig.menu->state().game_type = 2;  // so that Normal and every short game are enabled
    // The widgets from open() still reflect the old game type, so a new layout has to pick up
    // which buttons are enabled before the click.
    rig.menu->layout_for(640, 480);
    ASSERT_TRUE(rig.click(c.id));
    EXPECT_EQ(rig.menu->state().*c.field, c.value);
    // The fallback of -1 is no expected value, so a key that was not written fails the check.
    EXPECT_EQ(rig.settings.get_int(c.key, -1), c.value);
    EXPECT_FALSE(rig.gate.pending) << "no page change";
  }
  // Toggle 53 flips the sound at once; 56 is never clickable.
  MenuRig rig;
  rig.build();
  rig.open(MenuPage::kAdvancedOptions);
  ASSERT_TRUE(rig.click(53));
  EXPECT_FALSE(rig.menu->state().sound);
  EXPECT_EQ(rig.settings.get_int("SP_SOUND", -1), 0);
  EXPECT_FALSE(rig.find(56)->enabled);
}

TEST(MenuActivate, ARowClickedTwiceStartsItsKey) {
  MenuRig rig;
  rig.scenarios(3);
  rig.build();
  rig.open(MenuPage::kScenarios);
  EXPECT_FALSE(rig.find(20)->enabled) << "Load needs a selection";
  // Row ids start at 100, so 101 is the second row: selection 1, key Scene2. The first click only
  // selects, with nothing pending, and a click on the row already selected starts it.
  ASSERT_TRUE(rig.click(101));
  EXPECT_EQ(rig.menu->state().selection, 1);
  EXPECT_FALSE(rig.gate.pending);
  EXPECT_TRUE(rig.find(20)->enabled);
  ASSERT_TRUE(rig.click(101));
  rig.settle();
  // The rig's on_start only records the key, so the page and the selection are still there for the
  // Load button below.
  EXPECT_EQ(rig.calls, std::vector<std::string>{"start:Scene2"});
  // The Load button starts the selection too.
  ASSERT_TRUE(rig.click(20));
  rig.settle();
  EXPECT_EQ(rig.calls.back(), "start:Scene2");
}

TEST(MenuActivate, AnUnreadable1998SaveNeverStarts) {
  MenuRig rig;
  rig.root.write("Saved Games/broken.01", "not a save");
  rig.build();
  rig.open(MenuPage::kLoad);
  // The broken save is listed and its row can be selected, but Load stays off and the second click
  // starts nothing. click() still returns true, as it tells that a widget took the click, not that
  // an action followed.
  ASSERT_TRUE(rig.click(100));
  EXPECT_EQ(rig.menu->state().selection, 0);
  EXPECT_FALSE(rig.find(20)->enabled);
  ASSERT_TRUE(rig.click(100));
  rig.settle();
  EXPECT_TRUE(rig.calls.empty());
}

TEST(MenuActivate, RefusalsAndTheHallOfFameQuestion) {
  MenuRig rig;
  rig.build();
  rig.open(MenuPage::kHallOfFame);
  ASSERT_TRUE(rig.click(64));
  EXPECT_TRUE(rig.menu->state().hof_confirm);
  ASSERT_NE(rig.find(65), nullptr);
  rig.cues.played.clear();
  ASSERT_TRUE(rig.click(65));  // no reset callback
  // The refusal comes while the click is being handled, so cue 1 precedes the click's own cue 0.
  // The question closes even so.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{1, 0}));
  EXPECT_FALSE(rig.menu->state().hof_confirm);
  // The credits reel that cannot play: cue 1 once it ran.
  rig.open(MenuPage::kMain);
  rig.cues.played.clear();
  ASSERT_TRUE(rig.click(7));
  rig.settle();
  EXPECT_EQ(rig.calls, std::vector<std::string>{"reel:Video/CUT/CREDITS.SMK"});
  // Here the order is reversed: the click's cue 0 sounds first, and the reel's refusal follows
  // only when settle() runs the pending action.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 1}));
  // A click on no widget plays nothing and ends the typing.
  rig.menu->state().focus = 27;
  rig.cues.played.clear();
  EXPECT_FALSE(rig.menu->click(FrameContext{}, 5.0f, 5.0f));
  // Focus was set to a name field by hand, so 0 shows that the miss cleared it.
  EXPECT_EQ(rig.menu->state().focus, 0);
  EXPECT_TRUE(rig.cues.played.empty());
}

TEST(MenuActivate, EscapeResumesOnlyALoadedGameFromTheMainPage) {
  for (const bool loaded : {false, true}) {
    MenuRig rig;
    rig.loaded = loaded;
    rig.build();
    rig.menu->layout_for(640, 480);
    platform::InputFrame input;
    input.escape = true;
    rig.menu->update(FrameContext{}, input);
    EXPECT_EQ(static_cast<bool>(rig.gate.pending), loaded);
    // With no game loaded nothing is pending, and settle() then only resets the fade and lays out
    // again.
    rig.settle();
    EXPECT_EQ(rig.calls, loaded ? std::vector<std::string>{"resume:esc"} : std::vector<std::string>{});
  }
  // Elsewhere Escape goes the page's way back.
  MenuRig rig;
  rig.build();
  rig.open(MenuPage::kAdvancedOptions);
  platform::InputFrame input;
  input.escape = true;
  // The way back also passes through the gate, so the page is compared after settle().
  rig.menu->update(FrameContext{}, input);
  rig.settle();
  EXPECT_EQ(rig.menu->state().page, static_cast<std::int32_t>(MenuPage::kGameOptions));
}

TEST(MenuActivate, TheScrollArrowsAndBarMoveTheList) {
  MenuRig rig;
  rig.scenarios(30);
  rig.build();
  rig.open(MenuPage::kScenarios);
  ASSERT_TRUE(rig.click(23));
  EXPECT_EQ(rig.menu->state().scroll, 1);
  ASSERT_TRUE(rig.click(22));
  ASSERT_TRUE(rig.click(22));
  EXPECT_EQ(rig.menu->state().scroll, 0) << "not below 0";
  // A copy, because later layouts rebuild the widget list and a pointer from find() would not
  // outlast them.
  const MenuWidget bar = *rig.find(73);
  const MenuScreen::Thumb thumb = rig.menu->scrollbar_thumb(bar);
  // Eight of 30 rows are visible, so the thumb is 8 * 98 / 30 = 26 pixels high in integer
  // division.
  EXPECT_EQ(thumb.height, 8 * 98 / 30);
  EXPECT_EQ(thumb.top, bar.y);
  // Below the thumb: a page down.
  rig.menu->click(FrameContext{}, static_cast<float>(bar.x + 1), static_cast<float>(bar.y + bar.h - 1));
  // A page is the eight visible rows, so the scroll goes from 0 to 8.
  EXPECT_EQ(rig.menu->state().scroll, 8);
  // On the thumb: a drag, which follows the pointer to the end.
  rig.menu->layout_for(640, 480);
  // This thumb has to be measured anew, since it moved down with the scroll; pressing the old
  // position would miss it.
  const MenuScreen::Thumb at8 = rig.menu->scrollbar_thumb(*rig.find(73));
  rig.menu->click(FrameContext{}, static_cast<float>(bar.x + 1), static_cast<float>(at8.top + 1));
  EXPECT_EQ(rig.menu->state().drag_id, 73);
  platform::InputFrame drag;
  drag.left_held = true;
  drag.mouse_y = static_cast<float>(bar.y + bar.h + 40);
  rig.menu->update(FrameContext{}, drag);
  // The pointer is 40 pixels below the bar, and the scroll stops at its maximum of 30 - 8 = 22.
  EXPECT_EQ(rig.menu->state().scroll, 22);
  // A default InputFrame has no button held, which counts as the release.
  rig.menu->update(FrameContext{}, platform::InputFrame{});
  EXPECT_EQ(rig.menu->state().drag_id, 0) << "the release ends the drag";
}

TEST(MenuTyping, NamesTakeLatin1LettersUpToThirteen) {
  using platform::Key;
  // start and caret are the state before one update, want and want_caret the state after it. field
  // is the widget id: 26 first name, 27 nickname, 28 last name.
  struct Case {
    const char* name;
    std::int32_t field;
    std::string start;
    std::int32_t caret;
    std::string text;
    bool backspace;
    std::vector<Key> keys;
    std::string want;
    std::int32_t want_caret;
  };
  // Text goes in before the caret keys act: "end then type" puts x at 0 and then moves to the end,
  // giving "xDr" and caret 3. A caret of 9 in "Bo" is first cut to 2, so b lands at the end. Typed
  // text is UTF-8 but names hold one byte per letter, so C3 A9 is stored as E9. The literal before
  // "c" is split because the hex escape would otherwise take the c as another digit.
  const Case cases[] = {
      {"full", 26, "Abcdefghijklm", 13, "x", false, {}, "Abcdefghijklm", 13},
      {"space in first name", 26, "Al", 2, " b", false, {}, "Alb", 3},
      {"space in nickname", 27, "Al", 2, " b", false, {}, "Al b", 4},
      {"e acute", 28, "Ren", 3, "\xC3\xA9", false, {}, "Ren\xE9", 4},
      {"three-byte dropped", 28, "Ab", 2, "\xE2\x82\xAC" "c", false, {}, "Abc", 3},
      {"digits dropped", 26, "Ab", 1, "7", false, {}, "Ab", 1},
      {"backspace", 26, "Drake", 2, "", true, {}, "Dake", 1},
      {"caret keys", 26, "Drake", 2, "", false, {Key::kHome, Key::kRight, Key::kRight, Key::kLeft}, "Drake", 1},
      {"end then type", 26, "Dr", 0, "x", false, {Key::kEnd}, "xDr", 3},
      {"caret clamped first", 27, "Bo", 9, "b", false, {}, "Bob", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig rig;
    rig.build();
    rig.open(MenuPage::kLeaderDetails);
    MenuState& s = rig.menu->state();
    std::string& name = c.field == 26 ? s.first_name : c.field == 27 ? s.nickname : s.last_name;
    name = c.start;
    s.focus = c.field;
    s.caret = c.caret;
    // Any value but 0 would do; it shows below whether the update restarted the clock.
    s.clock = 3.0;
    platform::InputFrame input;
    input.text = c.text;
    input.backspace = c.backspace;
    for (const Key k : c.keys) input.keys.push_back(static_cast<std::uint8_t>(k));
    rig.menu->update(FrameContext{}, input);
    EXPECT_EQ(name, c.want);
    EXPECT_EQ(s.caret, c.want_caret);
    const char* key = c.field == 26 ? "DEFAULT_FIRSTNAME" : c.field == 27 ? "DEFAULT_NICKNAME" : "DEFAULT_SECONDNAME";
    // Written at once when it changed, never when it did not.
    EXPECT_EQ(rig.settings.get_string(key, "<none>"), c.want != c.start ? c.want : std::string("<none>"));
    // A changed name or a caret key sets the clock to 0. Input that is dropped, such as the digit
    // or the fourteenth letter, leaves it at 3.
    EXPECT_EQ(s.clock == 0.0, c.want != c.start || !c.keys.empty());
    EXPECT_EQ(s.focus, c.field);
  }
  MenuRig rig;
  rig.build();
  rig.open(MenuPage::kLeaderDetails);
  ASSERT_TRUE(rig.click(27));
  EXPECT_EQ(rig.menu->state().focus, 27);
  // The layout after the click marks the focused field as selected.
  EXPECT_TRUE(rig.find(27)->selected);
  platform::InputFrame enter;
  enter.enter = true;
  rig.menu->update(FrameContext{}, enter);
  EXPECT_EQ(rig.menu->state().focus, 0) << "Enter ends the typing";
}

// Shares a rig and the writing of the overview script, which is a count line followed by one line
// per step with a picture path, a tab and a sound path. Tests call script() before build().
class MenuOverview : public ::testing::Test {
 protected:
  void script(const std::string& text) { rig.root.write("Tutorials/Tutorial1.txt", text); }
  MenuRig rig;
};

TEST_F(MenuOverview, StepsShowTheirPicturesAndNextOnTheLastReturns) {
  rig.root.write("Pics/one.bmp", vyr::test::synth_art::panel_bmp(4, 4, 1));
  // Only one.bmp exists, so the second step has a script line but no picture. The backslashes in
  // the script still find the file written under Pics/.
  script("2\nPics\\one.bmp\tnone.wav\nPics\\two.bmp\tnone.wav\n");
  rig.build();
  rig.open(MenuPage::kTutorials);
  ASSERT_TRUE(rig.click(67));
  rig.settle();
  MenuState& s = rig.menu->state();
  EXPECT_EQ(s.page, static_cast<std::int32_t>(MenuPage::kOverview));
  EXPECT_EQ(s.overview_step, 0);
  EXPECT_NE(rig.menu->overview_picture(), nullptr);
  // Silent narration: the buttons show at the next tick.
  EXPECT_EQ(rig.find(69), nullptr);
  // Any small tick will do, as there is no narration to wait for; the layout then adds the buttons
  // to the widget list.
  rig.menu->tick(0.01);
  rig.menu->layout_for(640, 480);
  EXPECT_EQ(rig.find(68), nullptr) << "no Previous on the first step";
  ASSERT_TRUE(rig.click(69));
  EXPECT_EQ(s.overview_step, 1);
  EXPECT_EQ(rig.menu->overview_picture(), nullptr) << "the second picture is missing";
  EXPECT_FALSE(rig.gate.pending) << "a step change is no page change";
  rig.menu->tick(0.01);
  rig.menu->layout_for(640, 480);
  ASSERT_TRUE(rig.click(69));
  // Next on step 1, the last of two, is a page change, so unlike the step before it needs
  // settle().
  rig.settle();
  EXPECT_EQ(s.page, static_cast<std::int32_t>(MenuPage::kTutorials));
}

TEST_F(MenuOverview, NoScriptGivesTheNoticeAndARefusal) {
  rig.build();
  rig.open(MenuPage::kTutorials);
  ASSERT_TRUE(rig.click(67));
  const MenuState& s = rig.menu->state();
  EXPECT_EQ(s.notice, "OVERVIEW UNAVAILABLE - Tutorials\\Tutorial1.txt");
  EXPECT_DOUBLE_EQ(s.notice_time, 4.0);
  // As with other refusals made inside the click, cue 1 comes before the click's cue 0, and no
  // page change is left pending.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{1, 0}));
  EXPECT_FALSE(rig.gate.pending);
  rig.menu->tick(1.5);
  // tick() counts the notice down in seconds: 4.0 - 1.5 = 2.5.
  EXPECT_DOUBLE_EQ(rig.menu->state().notice_time, 2.5);
}

TEST_F(MenuOverview, AStepPathOutsideTheGameFolderLoadsNothing) {
  // A picture one level above the game folder, and the same picture inside.
  const std::string outside = rig.root.path().filename().string() + "_outside.bmp";
  const auto bytes = vyr::test::synth_art::panel_bmp(4, 4, 1);
  rig.root.write("inside.bmp", bytes);
  const std::filesystem::path outside_path = rig.root.path().parent_path() / outside;
  {
    // The inner block closes the stream, so the bytes are on disk before the menu reads the
    // script.
    std::ofstream out(outside_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  script("2\n..\\" + outside + "\tx.wav\ninside.bmp\tx.wav\n");
  rig.build();
  rig.open(MenuPage::kTutorials);
  ASSERT_TRUE(rig.click(67));
  rig.settle();
  ASSERT_NE(rig.menu->overview_script(), nullptr);
  // No page keeps the outside path, and the overview therefore opens on inside.bmp.
  for (const data::TutorialPage& page : rig.menu->overview_script()->pages) EXPECT_EQ(page.picture, "inside.bmp");
  EXPECT_NE(rig.menu->overview_picture(), nullptr) << "the page inside still loads";
  std::filesystem::remove(outside_path);
}

TEST_F(MenuOverview, AnEmptyPathComponentCountsAsMissing) {
  rig.root.write("Pics/one.bmp", vyr::test::synth_art::panel_bmp(4, 4, 1));
  script("1\nPics\\\\one.bmp\tx.wav\n");
  rig.build();
  rig.open(MenuPage::kTutorials);
  ASSERT_TRUE(rig.click(67));
  rig.settle();
  ASSERT_NE(rig.menu->overview_script(), nullptr);
  // The script holds two backslashes in a row. Unlike a path that leaves the game folder, this one
  // keeps its page and its text, but no picture loads although Pics/one.bmp exists.
  EXPECT_EQ(rig.menu->overview_script()->pages[0].picture, "Pics\\\\one.bmp");
  EXPECT_EQ(rig.menu->overview_picture(), nullptr);
}

TEST_F(MenuOverview, StartOptionsOpenTheOverviewWithItsButtons) {
  rig.root.write("Pics/one.bmp", vyr::test::synth_art::panel_bmp(4, 4, 1));
  script("2\nPics\\one.bmp\tx.wav\nPics\\one.bmp\tx.wav\n");
  rig.build();
  // The page is given by its number, and the last value is the step, counted from 0. The overview
  // opens at its second step without a click or a fade.
  rig.menu->apply_start_options({10, -1, -1, 1});
  rig.menu->layout_for(640, 480);
  EXPECT_EQ(rig.menu->state().overview_step, 1);
  // The buttons are there without a tick, unlike after a click on 67. Previous shows because step
  // 1 has one before it.
  EXPECT_TRUE(rig.menu->state().overview_controls);
  EXPECT_NE(rig.find(68), nullptr);
  EXPECT_NE(rig.menu->overview_picture(), nullptr);
}

}  // namespace
}  // namespace vyr::game::ui
