/*
 * Drives a real MenuScreen through its option pages and checks three things after each action: the
 * menu's state, the text of settings.ini on disk and the calls that reach the audio engine or the
 * window. Each test builds a rig over its own temporary folder, so the ini text passed in is the
 * whole starting condition, and empty text means a first run. Clicks go through layout, the click
 * itself and the pending page switch in that order, while slider drags need further update frames
 * to be written. Other tests call the menu's methods directly where no page is needed. Buttons
 * write their key at once, sliders write theirs at release, and Cancel writes the copied values
 * back over both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_context.h"
#include "app/screen_switch.h"
#include "app/settings.h"
#include "audio/audio_engine.h"
#include "data/art/heads.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/frontend/hall_of_fame.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "platform/window/platform.h"
#include "synth/art/heads_writer.h"
#include "synth/art/palette_fixture.h"
#include "synth/temp_dir.h"

namespace vyr::game::ui {
namespace {

using test::art::HeadsFile;

class RecordingCues final : public UiCues {
 public:
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

// One menu over a temporary settings.ini and an empty game folder, laid out
// at 640 x 480 where design and frame pixels coincide.
struct MenuRig {
  // Declaration order matters here: root and ini are built from dir, and menu comes last so that
  // it is destroyed before the members whose addresses it was given.
  test::TempDir dir;
  std::filesystem::path root = dir.path() / "game";
  std::filesystem::path ini = dir.path() / "settings.ini";
  // Settings, catalogue and menu are optional only to delay their construction until the
  // constructor body has prepared the folder and the ini file they read.
  std::optional<Settings> settings;
  AppAssets assets;
  std::optional<GameCatalogue> catalogue;
  ScreenSwitch screen_switch;
  DisplayOptions display;
  AudioEngine audio;
  RecordingCues cues;
  HallOfFame::Table hall_of_fame;
  int highlighted = -1;
  bool loaded = false;
  std::vector<bool> genders_told;
  std::optional<MenuScreen> menu;

  explicit MenuRig(std::string_view ini_text = {}, std::optional<assets::HeadBank> heads = std::nullopt) {
    std::filesystem::create_directories(root);
    // The file must exist before Settings is built from its path. With empty text no file is
    // written at all, which is what makes the rig a first run.
    if (!ini_text.empty()) dir.write("settings.ini", ini_text);
    settings.emplace(ini);
    // The heads go in before the menu is built, because the menu's construction already draws a
    // first leader's look from them.
    assets.heads_640 = std::move(heads);
    catalogue.emplace(GameCatalogue::build(root, "Scene1"));
    AppRefs refs;
    refs.settings = &*settings;
    refs.assets = &assets;
    refs.game_root = &root;
    menu.emplace(refs, *catalogue, screen_switch, display, audio, cues, hall_of_fame, &highlighted, &loaded);
    // Hooked up after construction, so genders_told holds just what the menu reports in answer to
    // a test's own actions.
    menu->on_leader_gender = [this](bool female) { genders_told.push_back(female); };
  }

  MenuState& state() { return menu->state(); }

  // A click at a frame point, then the fade it started run to its end.
  void press(float x, float y) {
    // Widgets are laid out before the click so that the point is tested against the page now
    // showing, and again at the end so that the new page's widgets are ready for the test.
    menu->layout_for(640, 480);
    menu->click(FrameContext{}, x, y);
    // A page change is not done by the click itself but left as a pending function. It is taken
    // out, the fade is replaced by an idle one, and then the function runs, so no time has to
    // pass. A click that changes no page leaves nothing to run.
    std::function<void()> switched = screen_switch.take_pending();
    screen_switch.fade = present::ScreenFade{};
    if (switched) switched();
    menu->layout_for(640, 480);
  }

  // Feeds one update with the left button held or released. press never releases the button, so a
  // slider drag it starts stays open until a call with held false.
  void frame(bool held, float x) {
    platform::InputFrame input;
    input.left_held = held;
    input.mouse_x = x;
    menu->update(FrameContext{}, input);
  }

  // The value now in the file, -1 when absent.
  int stored(const char* key) const { return Settings(ini).get_int(key, -1); }
  // Lists the keys in the order the file holds them. The file is read afresh, so this shows what
  // was really saved and not what the menu's own Settings has in memory.
  std::vector<std::string> stored_keys() const {
    std::vector<std::string> keys;
    // Binding the loop to the entries data member keeps the temporary Settings alive for the whole
    // loop. Going through a function that returns a reference would not give that guarantee in
    // older C++ standards.
    for (const auto& [key, value] : Settings(ini).entries) keys.push_back(key);
    return keys;
  }
};

// Frame points of the widgets the tests press, at 640 x 480.
constexpr float kCancel[] = {500, 450};
// Page 5 has its Cancel 25 pixels higher than the other pages pressed here, so kCancel does not
// serve for it.
constexpr float kLeaderCancel[] = {500, 425};
constexpr float kGameOptions[] = {300, 345};    // page 4, id 25
constexpr float kChangeDetails[] = {300, 155};  // page 4, id 24
constexpr float kShortGame[] = {500, 55};       // page 6, id 3
constexpr float kAdvanced[] = {300, 450};       // page 6, id 25
constexpr float kRestore[] = {300, 365};        // page 6, id 40
constexpr float kAggressive[] = {190, 330};     // page 6, id 38
constexpr float kMoneySlider[] = {390, 248};    // page 6, id 44
constexpr float kPower[] = {300, 70};           // page 7, id 47
constexpr float kPowerSlider[] = {316, 100};    // page 7, id 50: 70
constexpr float kSoundToggle[] = {220, 85};     // page 8, id 53
constexpr float kCdToggle[] = {220, 140};       // page 8, id 54
constexpr float kBlueSwatch[] = {330, 375};     // page 5, id 31

// Enters a page through the start options instead of a button. Tests that check what Cancel
// restores still enter the page in question with press, since the button is what takes the copy to
// go back to.
void open_page(MenuRig& rig, MenuPage page) {
  MenuStartOptions start;
  start.page = static_cast<std::int32_t>(page);
  rig.menu->apply_start_options(start);
}

// A bank whose categories list heads 0..19 for male leaders (with repeats
// and a high byte), so that female heads start at 20; head 0 has 4 hair, 8
// eyes, 2 noses and 8 mouths.
assets::HeadBank twenty_head_bank() {
  // The two male lists have 12 and 13 entries, 25 in all, but name just heads 0 to 19. Counting
  // entries would therefore put the first female head at 25 instead of 20.
  HeadsFile f = HeadsFile::sample();
  HeadsFile::Category a;
  HeadsFile::Category b;
  for (std::uint32_t h = 0; h < 12; ++h) a.first.push_back(h);
  for (std::uint32_t h = 8; h < 20; ++h) b.first.push_back(h);
  // Only the low byte is the head number: 0x305 & 0xff = 5. Taken whole it would be 773 and would
  // push the first female head far past the bank.
  b.first.push_back(0x305);  // head 5 again
  b.second = {30, 31};       // female lists do not count
  f.categories = {a, b};
  // Positions 2 to 5 hold the counts of noses, eyes, hair and mouths. They are set before the
  // resize, which copies head 0 into the new entries up to index 50.
  f.heads[0].variant_counts = {1, 1, 2, 8, 4, 8};
  f.heads.resize(51, f.heads[0]);
  return *assets::parse_heads(f.bytes());
}

// Feeds values that are too high, too low, unparsable or absent, and checks what the menu makes of
// each. Money 20000 drops to the top of its range, 10000, while power -5 rises to the bottom of
// its range, 20.
TEST(MenuOptionsRead, DefaultsClampsAndMasks) {
  MenuRig rig(
      "DEFAULT_MONEY=20000\nDEFAULT_HOODS=2\nDEFAULT_GAMETYPE=9\nDEFAULT_SGWEALTH=12x\nDEFAULT_SGPOWER=-5\n"
      "DEFAULT_HEAD=70\nDEFAULT_HAIR=7\nDEFAULT_GENDER=128\nDEFAULT_ETHNICGROUP=257\nDEFAULT_COLOUR=7\n"
      "SP_SOUND=0\nSP_MOUSE=2\nDEFAULT_NICKNAME=Ace\n");
  const MenuState& s = rig.state();
  EXPECT_EQ(s.money, 10000);
  EXPECT_EQ(s.hoods, 6);
  EXPECT_EQ(s.game_type, 3);
  EXPECT_EQ(s.goal_wealth, 100000);  // unparsable: the default
  EXPECT_EQ(s.goal_power, 20);
  EXPECT_EQ(s.opponents, 1);         // absent: Normal
  EXPECT_EQ(s.economy, 1);
  EXPECT_EQ(s.territory, 1);
  EXPECT_EQ(s.goal_territory, 100);
  // Not a clamp to the highest head: 70 is 64 + 6, and 6 is what remains.
  EXPECT_EQ(s.head, 6);
  EXPECT_EQ(s.hair, 3);
  EXPECT_FALSE(s.female);  // only the low 7 bits count
  EXPECT_EQ(s.male_head, 6);
  // 257 is 256 + 1, so the low byte leaves 1.
  EXPECT_EQ(s.ethnic_group, 1);
  EXPECT_EQ(s.colour, 3);
  EXPECT_FALSE(s.sound);
  EXPECT_TRUE(s.cd);
  // The stored value is 2, so anything but 0 counts as on, not just 1.
  EXPECT_TRUE(s.mouse_reversal);
  EXPECT_TRUE(s.vsync);
  EXPECT_EQ(s.first_name, "Louie");
  EXPECT_EQ(s.nickname, "Ace");
  EXPECT_EQ(rig.menu->first_female_head(), 0);  // no head bank
  // Reading writes nothing back; out-of-range values stay until changed.
  EXPECT_EQ(rig.stored("DEFAULT_MONEY"), 20000);
  EXPECT_EQ(rig.stored("DEFAULT_COLOUR"), 7);
  EXPECT_EQ(rig.stored("DEFAULT_GENDER"), 128);

  // An absent colour is written as 0.
  MenuRig fresh;
  EXPECT_EQ(fresh.stored("DEFAULT_COLOUR"), 0);
  EXPECT_EQ(fresh.stored_keys(), std::vector<std::string>{"DEFAULT_COLOUR"});
}

// The slider counts in hundreds, so its left end of 30 means 3000 and its right end of 100 means
// 10000.
TEST(MenuOptionsSliders, MoneyShownClampedAndWrittenOnceAtRelease) {
  MenuRig rig("DEFAULT_MONEY=20000\n");
  open_page(rig, MenuPage::kGameOptions);
  rig.press(kMoneySlider[0], kMoneySlider[1]);
  EXPECT_EQ(rig.state().drag_id, 44);
  EXPECT_EQ(rig.state().money, 3000);  // the left end
  rig.frame(true, 900.0f);              // dragged past the right end
  EXPECT_EQ(rig.state().money, 10000);
  rig.frame(true, 1200.0f);
  EXPECT_EQ(rig.stored("DEFAULT_MONEY"), 20000);  // nothing written while held
  // The release is what writes the file, once, with the value the last held frame left in the
  // state.
  rig.frame(false, 1200.0f);
  EXPECT_EQ(rig.state().drag_id, 0);
  EXPECT_EQ(rig.stored("DEFAULT_MONEY"), 10000);
}

// Hands slider_from_x a made-up widget, so no page has to be open. With the track from 100 to 300,
// x = 250 is 0.75 of the way. Money gives 30 + 0.75 * 70 = 82.5, rounded to 83 and stored as 8300;
// territory gives 1 + 0.75 * 9 = 7.75, rounded to 8; wealth gives 4000 and is stored times 100.
TEST(MenuOptionsSliders, EverySliderSetsItsOptionAndCommitsItsKey) {
  struct Case {
    std::uint32_t id;
    int min, max;
    const char* key;
    int expected;  // at three quarters of the track
  };
  MenuRig rig;
  for (const Case c : {Case{44, 30, 100, "DEFAULT_MONEY", 8300}, Case{45, 6, 10, "DEFAULT_HOODS", 9},
                       Case{46, 1, 10, "DEFAULT_TERRITORY", 8}, Case{50, 20, 100, "DEFAULT_SGPOWER", 80},
                       Case{51, 1000, 5000, "DEFAULT_SGWEALTH", 400000},
                       Case{52, 100, 500, "DEFAULT_SGTERRITORY", 400}}) {
    MenuWidget w;
    w.id = c.id;
    w.x = 100;
    w.w = 200;
    w.min = c.min;
    w.max = c.max;
    rig.menu->slider_from_x(w, 250.0f);
    rig.menu->commit_slider(c.id);
    EXPECT_EQ(rig.stored(c.key), c.expected) << c.id;
  }
  rig.menu->commit_slider(47);  // not a slider: nothing
  // The six slider keys and DEFAULT_COLOUR, which the menu wrote when it was built.
  EXPECT_EQ(rig.stored_keys().size(), 7u);
}

TEST(MenuOptionsDefaults, RestoreOnGameOptionsAndOnAdvancedOptions) {
  MenuRig rig("DEFAULT_ECONOMY=2\nDEFAULT_MONEY=9000\nDEFAULT_HOODS=9\nDEFAULT_TERRITORY=4\nDEFAULT_GAMETYPE=2\n"
              "DEFAULT_SGPOWER=50\nSP_SOUND=0\nSP_CD=0\nSP_MOUSE=1\nSP_VSYNC=0\n");
  // Turned off by hand so that the check after page 8's restore proves the engine itself was
  // switched on, not just the setting.
  rig.audio.sound_enabled = false;
  open_page(rig, MenuPage::kGameOptions);
  rig.press(kRestore[0], kRestore[1]);
  const MenuState& s = rig.state();
  // Restoring gives 3 here, although an absent DEFAULT_OPPONENTS reads as 1. The two defaults are
  // separate and must not be merged.
  EXPECT_EQ(s.opponents, 3);
  EXPECT_EQ(s.economy, 1);
  EXPECT_EQ(s.money, 6000);
  EXPECT_EQ(s.game_type, 0);
  EXPECT_EQ(s.goal_power, 50);  // the goals stay
  for (const auto& [key, value] : {std::pair{"DEFAULT_ECONOMY", 1}, std::pair{"DEFAULT_OPPONENTS", 3},
                                   std::pair{"DEFAULT_MONEY", 6000}, std::pair{"DEFAULT_HOODS", 6},
                                   std::pair{"DEFAULT_TERRITORY", 1}, std::pair{"DEFAULT_GAMETYPE", 0},
                                   std::pair{"DEFAULT_SGPOWER", 50}})
    EXPECT_EQ(rig.stored(key), value) << key;

  rig.press(kAdvanced[0], kAdvanced[1]);
  ASSERT_EQ(s.page, 8);
  rig.press(kRestore[0], 450);  // id 40 on page 8
  EXPECT_TRUE(s.sound && s.cd && s.vsync);
  EXPECT_FALSE(s.mouse_reversal);
  EXPECT_TRUE(rig.audio.sound_enabled);
  for (const auto& [key, value] : {std::pair{"SP_SOUND", 1}, std::pair{"SP_CD", 1}, std::pair{"SP_MOUSE", 0},
                                   std::pair{"SP_VSYNC", 1}})
    EXPECT_EQ(rig.stored(key), value) << key;
}

// The first Cancel follows no change at all, yet it writes every option of the page. Because the
// file began without these keys, their order in it is the order of the writes.
TEST(MenuOptionsCancel, GameOptionsPutBackInWriteOrderAndUndoTheShortGame) {
  MenuRig rig;
  open_page(rig, MenuPage::kNewGame);
  rig.press(kGameOptions[0], kGameOptions[1]);
  ASSERT_EQ(rig.state().page, 6);
  rig.press(kCancel[0], kCancel[1]);
  EXPECT_EQ(rig.state().page, 4);
  EXPECT_EQ(rig.stored_keys(),
            (std::vector<std::string>{"DEFAULT_COLOUR", "DEFAULT_ECONOMY", "DEFAULT_OPPONENTS", "DEFAULT_MONEY",
                                      "DEFAULT_HOODS", "DEFAULT_TERRITORY", "DEFAULT_GAMETYPE", "DEFAULT_SGPOWER",
                                      "DEFAULT_SGWEALTH", "DEFAULT_SGTERRITORY"}));

  // Changes on page 6 and a short game kept with OK on page 7 are undone.
  rig.press(kGameOptions[0], kGameOptions[1]);
  rig.press(kAggressive[0], kAggressive[1]);
  EXPECT_EQ(rig.stored("DEFAULT_OPPONENTS"), 2);
  rig.press(kShortGame[0], kShortGame[1]);
  ASSERT_EQ(rig.state().page, 7);
  rig.press(kPower[0], kPower[1]);
  EXPECT_EQ(rig.stored("DEFAULT_GAMETYPE"), 3);
  rig.press(64 + 10, 450);  // OK
  ASSERT_EQ(rig.state().page, 6);
  // OK on page 7 kept game type 3, but page 6's copy dates from before page 7 was opened, so this
  // outer Cancel still brings back 0.
  rig.press(kCancel[0], kCancel[1]);
  EXPECT_EQ(rig.state().opponents, 1);
  EXPECT_EQ(rig.state().game_type, 0);
  EXPECT_EQ(rig.stored("DEFAULT_OPPONENTS"), 1);
  EXPECT_EQ(rig.stored("DEFAULT_GAMETYPE"), 0);
}

TEST(MenuOptionsCancel, ShortGamePutsBackTypeAndGoals) {
  MenuRig rig("DEFAULT_SGPOWER=40\n");
  open_page(rig, MenuPage::kGameOptions);
  rig.press(kShortGame[0], kShortGame[1]);
  rig.press(kPower[0], kPower[1]);
  rig.press(kPowerSlider[0], kPowerSlider[1]);
  // The mouse is at 0 in this frame, far left of the track, and 70 is still what gets written: a
  // release commits the last value and does not read the position again.
  rig.frame(false, 0.0f);  // released: written
  EXPECT_EQ(rig.stored("DEFAULT_SGPOWER"), 70);
  rig.press(kCancel[0], kCancel[1]);
  EXPECT_EQ(rig.state().page, 6);
  EXPECT_EQ(rig.state().game_type, 0);
  EXPECT_EQ(rig.state().goal_power, 40);
  EXPECT_EQ(rig.stored("DEFAULT_SGPOWER"), 40);
  EXPECT_EQ(rig.stored("DEFAULT_GAMETYPE"), 0);
  // Neither of these two goals was in the file or touched by the test. Cancel writes all the
  // goals, so they now appear with their defaults.
  EXPECT_EQ(rig.stored("DEFAULT_SGWEALTH"), 100000);
  EXPECT_EQ(rig.stored("DEFAULT_SGTERRITORY"), 100);
}

TEST(MenuOptionsCancel, AdvancedOptionsNeverRestartTheMusic) {
  const PcmClip tune{std::vector<std::int16_t>(44100, 100), 22050, 1};
  // The copy on: the toggle stops the music and Cancel puts CD back on
  // without playing it; the copy off: the music playing since the toggle
  // switched it on is stopped again.
  for (const char* ini : {"SP_CD=1\n", "SP_CD=0\n"}) {
    SCOPED_TRACE(ini);
    MenuRig rig(ini);
    const bool cd_before = rig.state().cd;
    rig.audio.open_offline(22050, 1);
    open_page(rig, MenuPage::kGameOptions);
    rig.press(kAdvanced[0], kAdvanced[1]);
    ASSERT_EQ(rig.state().page, 8);
    // The test starts the tune itself, whatever SP_CD says, so both runs have something for the
    // menu to stop.
    rig.audio.play_music(tune);
    ASSERT_TRUE(rig.audio.music_playing());
    rig.press(kCdToggle[0], kCdToggle[1]);
    EXPECT_EQ(rig.state().cd, !cd_before);
    // Music plays after the toggle exactly when CD has just become on. With CD off at the start,
    // that is the case in which Cancel has to silence it.
    EXPECT_EQ(rig.audio.music_playing(), !cd_before);
    EXPECT_EQ(rig.stored("SP_CD"), cd_before ? 0 : 1);
    rig.press(kSoundToggle[0], kSoundToggle[1]);
    EXPECT_FALSE(rig.audio.sound_enabled);
    EXPECT_EQ(rig.stored("SP_SOUND"), 0);
    rig.press(kCancel[0], kCancel[1]);
    EXPECT_EQ(rig.state().page, 6);
    EXPECT_EQ(rig.state().cd, cd_before);
    EXPECT_EQ(rig.stored("SP_CD"), cd_before ? 1 : 0);
    // Silent in both runs: Cancel restores the CD setting without starting music, even where the
    // setting goes back to on.
    EXPECT_FALSE(rig.audio.music_playing());
    EXPECT_TRUE(rig.audio.sound_enabled);
    EXPECT_EQ(rig.stored("SP_SOUND"), 1);
    rig.audio.close();
  }
}

// A swatch writes its colour at once, so Cancel has to repair the file as well as the state.
// Leaving for the main menu and returning reads the file again and would expose a colour put back
// only in memory.
TEST(MenuOptionsCancel, LeaderDetailsColourStaysBackAfterLeavingTheSummary) {
  MenuRig rig("DEFAULT_COLOUR=1\n");
  open_page(rig, MenuPage::kNewGame);
  rig.press(kChangeDetails[0], kChangeDetails[1]);
  ASSERT_EQ(rig.state().page, 5);
  rig.press(kBlueSwatch[0], kBlueSwatch[1]);
  EXPECT_EQ(rig.state().colour, 2);
  EXPECT_EQ(rig.stored("DEFAULT_COLOUR"), 2);
  // Set directly in the state, in place of key presses.
  rig.state().first_name = "Vic";  // as typed
  rig.press(kLeaderCancel[0], kLeaderCancel[1]);
  EXPECT_EQ(rig.state().page, 4);
  EXPECT_EQ(rig.state().colour, 1);
  EXPECT_EQ(rig.state().first_name, "Louie");
  EXPECT_EQ(rig.stored("DEFAULT_COLOUR"), 1);
  EXPECT_EQ(Settings(rig.ini).get_string("DEFAULT_FIRSTNAME", ""), "Louie");
  EXPECT_EQ(rig.stored("DEFAULT_GENDER"), 0);
  // Cancel puts the gender back and reports it, so there is one call even though the gender never
  // changed.
  EXPECT_EQ(rig.genders_told, std::vector<bool>{false});

  // Out to the main menu and back: the colour is read again, still 1.
  rig.press(kCancel[0], kCancel[1]);
  ASSERT_EQ(rig.state().page, 0);
  rig.press(300, 95);  // New Game
  ASSERT_EQ(rig.state().page, 4);
  EXPECT_EQ(rig.state().colour, 1);
}

TEST(MenuOptionsPortrait, FirstRunDrawsTheLookOnceAndNeverAgain) {
  std::string ini;
  {
    MenuRig first({}, twenty_head_bank());
    const std::vector<std::string> keys = first.stored_keys();
    // Colour comes last because the look is drawn first and the missing colour is filled in after
    // it.
    EXPECT_EQ(keys, (std::vector<std::string>{"DEFAULT_GENDER", "DEFAULT_ETHNICGROUP", "DEFAULT_HEAD",
                                              "DEFAULT_HAIR", "DEFAULT_EYES", "DEFAULT_NOSE", "DEFAULT_MOUTH",
                                              "DEFAULT_COLOUR"}));
    EXPECT_EQ(first.stored("DEFAULT_GENDER"), 0);
    EXPECT_LT(first.stored("DEFAULT_ETHNICGROUP"), 14);
    // What is stored is a position in the category's list, not the head number found there;
    // otherwise this list, which runs up to head 19, could give more than 12.
    EXPECT_LT(first.stored("DEFAULT_HEAD"), 13);  // the last category lists 13 heads
    ini = Settings(first.ini).file_text();
  }
  // Values no draw could give survive the second run.
  Settings edit{std::filesystem::path()};
  edit.load_text(ini);
  // Head 40 and group 200 lie outside what a draw can store, at most 12 and 13, so finding them
  // unchanged proves that no second draw took place. Comparing the whole text then shows that
  // nothing else was written either.
  edit.set("DEFAULT_HEAD", "40");
  edit.set("DEFAULT_ETHNICGROUP", "200");
  MenuRig second(edit.file_text(), twenty_head_bank());
  EXPECT_EQ(second.stored("DEFAULT_HEAD"), 40);
  EXPECT_EQ(second.stored("DEFAULT_ETHNICGROUP"), 200);
  EXPECT_EQ(second.state().head, 40);
  EXPECT_EQ(Settings(second.ini).file_text(), edit.file_text());

  // Without a head bank nothing is drawn.
  MenuRig bare;
  EXPECT_EQ(bare.stored("DEFAULT_GENDER"), -1);
}

TEST(MenuOptionsPortrait, RandomizeLeaderDrawsWithTheOldGenerator) {
  // Seed 1 gives 41, 18467, 6334, 26500, 19169, 15724.
  HeadsFile f = HeadsFile::sample();
  // There are just two categories for 14 possible groups, so most draws run past the list. Group
  // 13 then uses the last category, whose five entries give the 5 in 18467 % 5.
  f.categories = {HeadsFile::Category{{0}, {}}, HeadsFile::Category{{0, 1, 2, 3, 4}, {}}};
  f.heads.resize(3, f.heads[0]);
  // Only head 2, the one seed 1 picks, gets these counts: 2 noses, 7 eyes, 3 hair and 5 mouths. As
  // they all differ, a count taken from the wrong place shows up as a wrong remainder.
  f.heads[2].variant_counts = {1, 1, 2, 7, 3, 5};
  const assets::HeadBank bank = *assets::parse_heads(f.bytes());
  test::TempDir dir;
  Settings settings(dir.path() / "settings.ini");
  // The draws are used in a fixed order: group, head, hair, eyes, nose, mouth. Swapping two of
  // them would change every stored look for a given seed.
  randomize_leader(settings, &bank, 1);
  EXPECT_EQ(settings.get_int("DEFAULT_ETHNICGROUP", -1), 13);  // 41 % 14; past the list: the last category
  EXPECT_EQ(settings.get_int("DEFAULT_HEAD", -1), 2);          // 18467 % 5
  EXPECT_EQ(settings.get_int("DEFAULT_HAIR", -1), 1);          // 6334 % 3
  EXPECT_EQ(settings.get_int("DEFAULT_EYES", -1), 5);          // 26500 % 7
  EXPECT_EQ(settings.get_int("DEFAULT_NOSE", -1), 1);          // 19169 % 2
  EXPECT_EQ(settings.get_int("DEFAULT_MOUTH", -1), 4);         // 15724 % 5

  // A stored gender, or a bank without categories, draws nothing.
  Settings again(dir.path() / "other.ini");
  again.set_int("DEFAULT_GENDER", 1);
  randomize_leader(again, &bank, 1);
  // A stored gender is the mark that a look exists, so even the missing keys are not filled in.
  EXPECT_EQ(again.entries.size(), 1u);
  assets::HeadBank no_categories = bank;
  no_categories.categories.clear();
  Settings third(dir.path() / "third.ini");
  randomize_leader(third, &no_categories, 1);
  EXPECT_TRUE(third.entries.empty());
}

// Without a head bank the male heads follow a fixed cycle that leaves out some numbers, such as 2,
// 5 and 8. It is walked once forward and once back, wrapping between 24 and 0 both ways.
TEST(MenuOptionsPortrait, HeadCycles) {
  MenuRig rig("DEFAULT_GENDER=0\n");
  const std::vector<int> cycle = {0, 1, 3, 4, 6, 7, 9, 10, 12, 15, 16, 18, 19, 21, 24, 0};
  for (std::size_t i = 1; i < cycle.size(); ++i) {
    rig.menu->step_head(true);
    EXPECT_EQ(rig.state().head, cycle[i]) << "next #" << i;
  }
  // The test decrements i before the body runs, so the first step back is checked against 24, the
  // entry before the closing 0.
  for (std::size_t i = cycle.size() - 1; i-- > 0;) {
    rig.menu->step_head(false);
    EXPECT_EQ(rig.state().head, cycle[i]) << "previous #" << i;
  }
  EXPECT_EQ(rig.stored("DEFAULT_HEAD"), 0);
  EXPECT_EQ(rig.state().male_head, 0);
  // Heads off the cycle.
  struct Case {
    int from;
    bool next;
    int to;
  };
  // From a head that is not in the cycle, a step mostly lands on the nearest listed one: 13 goes
  // on to 15, and 14 goes back to 12. Next from 23 gives 0, however, while 22 gives 24, so a plain
  // search for the next larger entry would not pass.
  for (const Case c : {Case{14, false, 12}, Case{23, false, 21}, Case{13, true, 15}, Case{22, true, 24},
                       Case{23, true, 0}, Case{40, true, 0}, Case{2, false, 1}, Case{2, true, 3}}) {
    rig.settings->set_int("DEFAULT_HEAD", c.from);
    // Changing the setting alone does not move the menu's head; this call reads it into the state
    // that step_head starts from.
    rig.menu->reload_portrait();
    rig.menu->step_head(c.next);
    EXPECT_EQ(rig.state().head, c.to) << c.from << (c.next ? " next" : " previous");
  }
}

TEST(MenuOptionsPortrait, FemaleHeadsWrapAtTheFirstFemaleIndexAndFifty) {
  MenuRig rig("DEFAULT_GENDER=0\nDEFAULT_HEAD=4\n", twenty_head_bank());
  ASSERT_EQ(rig.menu->first_female_head(), 20);
  rig.menu->toggle_gender();
  EXPECT_TRUE(rig.state().female);
  EXPECT_EQ(rig.state().head, 20);  // the female head remembered from the start
  EXPECT_EQ(rig.stored("DEFAULT_GENDER"), 1);
  EXPECT_EQ(rig.genders_told, std::vector<bool>{true});
  rig.menu->step_head(false);
  // The wrap is not symmetrical: going back from 20 lands on 49, while going forward passes
  // through 50 before returning to 20.
  EXPECT_EQ(rig.state().head, 49);
  rig.menu->step_head(true);
  rig.menu->step_head(true);
  EXPECT_EQ(rig.state().head, 20);  // 49, 50, then round
  EXPECT_EQ(rig.state().female_head, 20);
  // Back to the male leader and his head.
  rig.menu->toggle_gender();
  // Each gender keeps its own head, so stepping through the female ones left the male head at 4.
  EXPECT_EQ(rig.state().head, 4);
  EXPECT_EQ(rig.genders_told, (std::vector<bool>{true, false}));
}

TEST(MenuOptionsPortrait, FaceStyleIsAMixedRadixOfItsLowByte) {
  MenuRig rig("DEFAULT_GENDER=0\nDEFAULT_HEAD=0\n", twenty_head_bank());
  // One step below 300, a value over 255, so that the use of the low byte matters.
  rig.state().male_style = 299;
  rig.menu->step_face_style(true);
  EXPECT_EQ(rig.state().male_style, 300);
  // 300 & 255 = 44: hair 44 % 4 = 0, eyes 11 % 8 = 3, nose 1 % 2 = 1, mouth 0.
  EXPECT_EQ(rig.stored("DEFAULT_HAIR"), 0);
  EXPECT_EQ(rig.stored("DEFAULT_EYES"), 3);
  EXPECT_EQ(rig.stored("DEFAULT_NOSE"), 1);
  // This is the check that shows the mask. Without it, 300 would give the same hair, eyes and
  // nose, but 300 / 4 / 8 / 2 = 4 would be left for the mouth.
  EXPECT_EQ(rig.stored("DEFAULT_MOUTH"), 0);
  EXPECT_EQ(rig.state().eyes, 3);
  EXPECT_EQ(rig.state().nose, 1);
  // Eyes 3 sit at bit 8 and nose 1 at bit 11 of the packed word, while hair and mouth are 0 and
  // add nothing.
  EXPECT_EQ(rig.menu->packed_face(), 0 | 3 << 8 | 1 << 11 | 1 << 15);
  // The counters stop at 0 and 999; the other gender's counter is its own.
  rig.state().male_style = 999;
  rig.menu->step_face_style(true);
  // The counter stays at 999 and does not wrap round to 0.
  EXPECT_EQ(rig.state().male_style, 999);
  rig.state().male_style = 0;
  rig.menu->step_face_style(false);
  EXPECT_EQ(rig.state().male_style, 0);
  EXPECT_EQ(rig.state().female_style, 0);

  // Without a head bank the style changes nothing.
  MenuRig bare("DEFAULT_HAIR=2\n");
  bare.menu->step_face_style(true);
  EXPECT_EQ(bare.stored("DEFAULT_HAIR"), 2);
}

TEST(MenuOptionsPortrait, LeaderPortraitFollowsTheFaceWord) {
  test::TempDir faces;
  test::art::write_sample_faces(faces.path() / "Faces");
  const auto heads_path = faces.write("Heads.dat", HeadsFile::sample().bytes());
  const auto palette = test::art::test_palette();
  // This bank is loaded together with face pictures, which a portrait needs to be composed from.
  std::optional<assets::HeadBank> bank =
      assets::load_heads(heads_path.string(), (faces.path() / "Faces").string(), palette, palette, "");
  ASSERT_TRUE(bank.has_value());
  MenuRig rig("DEFAULT_GENDER=0\nDEFAULT_HEAD=0\n", std::move(bank));
  const assets::Sprite* picture = rig.menu->leader_portrait();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 64);
  EXPECT_EQ(picture->h, 64);
  // A copy of the pixels, because the picture belongs to the menu and is composed anew when the
  // face changes.
  const std::vector<std::uint32_t> male = picture->pixels;
  // The head is changed behind the menu's back, with no call to announce it, so leader_portrait
  // has to notice by itself that its last picture no longer fits.
  rig.state().head = 9;  // past the bank's one head: composed again, empty
  EXPECT_EQ(rig.menu->leader_portrait(), nullptr);
  rig.state().head = 0;
  ASSERT_NE(rig.menu->leader_portrait(), nullptr);
  EXPECT_EQ(rig.menu->leader_portrait()->pixels, male);

  MenuRig bare;
  EXPECT_EQ(bare.menu->leader_portrait(), nullptr);
}

// With no window attached, size and mode are neither applied nor stored, unlike the vsync option,
// which changes from its default of on to 0 in the file.
TEST(MenuOptionsWindow, WithoutAWindowSizeAndModeDoNothing) {
  MenuRig rig;
  rig.menu->step_window_size(true);
  rig.menu->set_window_mode(true);
  rig.menu->toggle_option(55);
  EXPECT_EQ(rig.stored("DEFAULT_SCREENRES"), -1);
  EXPECT_EQ(rig.stored("DEFAULT_WINDOWMODE"), -1);
  EXPECT_FALSE(rig.display.fullscreen);
  EXPECT_EQ(rig.stored("SP_VSYNC"), 0);  // the setting is still written
}

// SDL's dummy display offers one size, its desktop, larger than 640 x 480.
TEST(MenuOptionsWindow, SizeStepsByAreaAndCancelPutsItBack) {
  // The last argument, 0, keeps a driver that is already set in the environment. This has to come
  // before the window is opened, when SDL picks its driver.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Declared before the rig, so it outlives the menu that is given its address.
  platform::Platform window;
  platform::WindowSpec spec;
  spec.width = 640;
  spec.height = 480;
  ASSERT_TRUE(window.open(spec));
  MenuRig rig;
  rig.menu->window = &window;
  list_resolutions(rig.display, window);
  ASSERT_EQ(rig.display.resolutions.size(), 1u);
  const platform::DisplaySize desktop = rig.display.resolutions[0];
  // Sizes are ordered by area, so the step up from 640 x 480 below finds an entry only if the
  // desktop covers more pixels.
  ASSERT_GT(desktop.w * desktop.h, 640 * 480);

  open_page(rig, MenuPage::kNewGame);
  rig.press(kGameOptions[0], kGameOptions[1]);  // copies 640 x 480
  EXPECT_EQ(rig.state().saved.window_w, 640);
  // Output is captured until Cancel has run, because Cancel's restored size is also checked in the
  // line it prints. Only EXPECT checks stand in between, so no early return can leave the capture
  // open.
  testing::internal::CaptureStdout();
  rig.menu->step_window_size(true);  // not listed: the first larger entry
  EXPECT_EQ(window.output_width(), desktop.w);
  rig.menu->step_window_size(false);  // listed: wraps round the one entry
  EXPECT_EQ(window.output_width(), desktop.w);
  EXPECT_EQ(rig.stored("DEFAULT_SCREENRES"), desktop.w);
  rig.press(kCancel[0], kCancel[1]);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[options] resolution 640x480 -> applied 640x480"), std::string::npos) << out;
  EXPECT_EQ(window.output_width(), 640);
  EXPECT_EQ(window.output_height(), 480);
  // The height has a key of its own beside DEFAULT_SCREENRES, which holds the width, and Cancel
  // has to write it too.
  EXPECT_EQ(rig.stored("DEFAULT_SCREENRESH"), 480);
  window.close();
}

}  // namespace
}  // namespace vyr::game::ui
