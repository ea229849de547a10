// The session flows over a synthetic install: CONTINUE and its refusals and
// fallback, PLAY's failures, the session's end and the return to the menu,
// the session reset and the interface reset.
#include "app/session_flows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_config.h"
#include "app/game_screens.h"
#include "app/screen_switch.h"
#include "app/settings.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/command_journal.h"
#include "game/commands/commands.h"
#include "game/frontend/game_catalogue.h"
#include "game/frontend/game_session.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/dialog_request.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "present/street/camera.h"
#include "save/save_world.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"
#include "tests/app/hud_fixture.h"
#include "tests/support/scoped_cwd.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;

// The install every flow of this file plays from.
struct Install {
  // Members are built in this order and destroyed in reverse, so the folder exists before the
  // assets load from it and outlasts them.
  test::TempDir dir;
  AppAssets assets;
  Install() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    test::write_synth_install(dir.path());
    assets.load(dir.path());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }
};

// Built at the first call and then shared by the tests of this process, so a test must leave the
// install as it found it. The first call also captures the output streams, so it may not happen
// inside quiet(); the constructor of Flows makes it beforehand.
Install& install() {
  static Install shared;
  return shared;
}

// Returns what the body printed to standard output and drops standard error. GoogleTest allows one
// capture of a stream at a time, so calls must not be nested.
std::string quiet(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  body();
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One run's worth of what the flows work on, in a working folder of its
// own (CONTINUE looks for "saves" there).
struct Flows {
  // The initialisers rely on the member order below: work has to exist before the settings path
  // and the working folder are taken from it.
  explicit Flows(std::int32_t map_w = 40, std::int32_t map_h = 32, bool with_catalogue = false)
      : settings(work.path() / "settings.ini"), cwd(work.path()) {
    config.game_root = install().dir.path();
    config.map_w = map_w;
    config.map_h = map_h;
    session = std::make_unique<GameSession>(world, commands, config.game_root, install().assets, settings, config);
    session->language_probe = [] { return false; };
    // Without a catalogue the pointer in FlowRefs stays null, which leaves CONTINUE no original
    // save to fall back on.
    if (with_catalogue) {
      catalogue = std::make_unique<GameCatalogue>(GameCatalogue::build(config.game_root, "Scene1"));
      session->catalogue = catalogue.get();
    }
    book.ui = &ui;
    book.dialog = &dialog;
    book.facts = &facts;
    // These are plain addresses of this object's members, so a Flows has to stay where it was
    // built and cannot be copied or moved.
    FlowRefs r;
    r.world = &world;
    r.commands = &commands;
    r.session = session.get();
    r.catalogue = catalogue.get();
    r.screen_switch = &gate;
    r.ui = &ui;
    r.dialog = &dialog;
    r.menu = &menu;
    r.facts = &facts;
    r.cues = &cues;
    r.screens = &screens;
    r.book = &book;
    r.book_press = &press;
    r.book_payload = &payload;
    r.camera = &camera;
    r.zoom = &zoom;
    flows = std::make_unique<SessionFlows>(r);
    // A fixed clock makes the game's stamp predictable: the reset test expects 0x1235 from 0x1234.
    flows->clock_low = [] { return 0x1234u; };
  }

  // A generated city saved into this folder's saves under its own name.
  std::string save_city(std::uint32_t seed, const std::string& file) {
    // Starting the game replaces what f.world held, so afterwards the world is the generated city
    // itself. Its size comes from the config given to the constructor, and the name stored in the
    // save comes from the session.
    bool ok = false;
    quiet([&] { ok = session->start_new_game(seed, 1, 1, "", nullptr); });
    EXPECT_TRUE(ok);
    fs::create_directories(work.path() / "saves");
    const fs::path path = work.path() / "saves" / file;
    EXPECT_TRUE(core::save_world_state(world, session->game_name, path.string()));
    return path.string();
  }

  // The order matters both ways: later members take references or addresses of earlier ones, and
  // flows, which points at nearly everything here, comes last so that it is destroyed first.
  test::TempDir work;
  Settings settings;
  test::ScopedCwd cwd;
  AppConfig config;
  core::World world;
  Commands commands{world, nullptr};
  std::unique_ptr<GameSession> session;
  std::unique_ptr<GameCatalogue> catalogue;
  ScreenSwitch gate;
  ui::UiState ui;
  ui::DialogRequest dialog;
  MenuState menu;
  ui::WorldFacts facts{world, nullptr, nullptr};
  test::CountingCues cues;
  GameScreens screens{world, install().assets, commands, cues, ui};
  ui::book::BookContext book;
  ui::book::PressTracker press;
  ui::book::DragPayload payload;
  Camera camera;
  // Starts away from 1 so that the CONTINUE test can see the flow set it back to 1.
  float zoom = 2.0f;
  std::unique_ptr<SessionFlows> flows;
};

TEST(SessionFlowNames, RestartKeysOfGameNames) {
  // Just the full prefix "New City #" turns into "new:", and whatever follows is kept, even
  // nothing. A name without the number sign is its own key.
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"New City #42", "new:42"}, {"New City #", "new:"}, {"New City 42", "New City 42"}, {"Scene1", "Scene1"},
      {"New City", "New City"},
  };
  for (const auto& c : cases) EXPECT_EQ(new_city_name(c.name), c.key) << c.name;
}

// The working folder has no saves and there is no catalogue, so both sources of a game to continue
// are empty.
TEST(SessionFlowContinue, NothingToContinueShowsTheFailureAndCuesOnce) {
  Flows f;
  quiet([&] { f.flows->continue_latest(); });
  EXPECT_EQ(f.flows->app_mode, kModeMenu);
  EXPECT_EQ(f.menu.notice, "CONTINUE FAILED - SAVE UNREADABLE");
  EXPECT_DOUBLE_EQ(f.menu.notice_time, 4.0);
  EXPECT_EQ(f.cues.played, (std::vector<int>{1}));

  // A second press while the first message still shows: no second cue.
  f.menu.notice_time = 1.5;
  quiet([&] { f.flows->continue_latest(); });
  // The message starts its 4 seconds afresh even though the cue is held back, because the cue
  // depends on whether a message was still showing.
  EXPECT_DOUBLE_EQ(f.menu.notice_time, 4.0);
  EXPECT_EQ(f.cues.played, (std::vector<int>{1}));
  // Once it has gone, the cue sounds again.
  f.menu.notice_time = 0.0;
  quiet([&] { f.flows->continue_latest(); });
  EXPECT_EQ(f.cues.played, (std::vector<int>{1, 1}));
}

// A save's map must have the size that the running session makes. The first block keeps to 40 x
// 32, the second brings in a save of 50 x 40.
TEST(SessionFlowContinue, ASaveOfTheRunningCityContinuesAndOneOfAnotherSizeIsRefused) {
  {
    Flows f;
    f.save_city(11, "auto_1.vyrsave");
    f.world.halt_at_week_end = 0;
    const std::string out = quiet([&] { f.flows->continue_latest(); });
    EXPECT_EQ(f.flows->app_mode, kModeGame);
    EXPECT_TRUE(f.flows->session_active);
    // The save holds the name "New City #11", and new_city_name turns that into the key, so a
    // continued city can be restarted from its seed.
    EXPECT_EQ(f.flows->restart_key, "new:11");
    EXPECT_EQ(f.world.clock.paused, 0);
    EXPECT_TRUE(has(out, "[menu] CONTINUE -> New City #11 week 0 (auto_1.vyrsave)\n")) << out;
    EXPECT_TRUE(f.menu.notice.empty());
    EXPECT_FLOAT_EQ(f.zoom, 1.0f);
  }
  {
    // Saved from a 50 x 40 city, continued in a session that makes 40 x 32.
    Flows big(50, 40);
    // Both Flows change the working folder, and f is built last, so its folder is the one searched
    // for "saves". That is why the file has to be copied over from big's folder.
    const std::string path = big.save_city(11, "auto_1.vyrsave");
    Flows f;
    fs::create_directories(f.work.path() / "saves");
    fs::copy_file(path, f.work.path() / "saves" / "auto_1.vyrsave");
    const std::string out = quiet([&] { f.flows->continue_latest(); });
    EXPECT_EQ(f.flows->app_mode, kModeMenu);
    EXPECT_EQ(f.menu.notice, "CONTINUE REFUSED - SAVE IS A 50x40 CITY (CLI MAP-SIZE SESSION)");
    // The notice and the log share the reason but frame it differently: only the log names the
    // file.
    EXPECT_TRUE(has(out, "[menu] CONTINUE REFUSED <- auto_1.vyrsave | SAVE IS A 50x40 CITY (CLI MAP-SIZE SESSION)\n"))
        << out;
    EXPECT_EQ(f.cues.played, (std::vector<int>{1}));
  }
}

TEST(SessionFlowContinue, WithoutAnOwnSaveTheFirst1998SaveStartsSilently) {
  Flows f(40, 32, true);
  // A fatal check, because front() on an empty list is undefined.
  ASSERT_FALSE(f.catalogue->original_saves.empty());
  const std::string out = quiet([&] { f.flows->continue_latest(); });
  EXPECT_EQ(f.flows->app_mode, kModeGame);
  EXPECT_EQ(f.flows->restart_key, f.catalogue->original_saves.front());
  // The fallback goes the way of PLAY, so the log line is PLAY's and the restart key is the
  // catalogue entry itself.
  EXPECT_TRUE(has(out, "[menu] PLAY -> " + f.catalogue->original_saves.front() + "\n")) << out;
  EXPECT_TRUE(f.menu.notice.empty());
  EXPECT_TRUE(f.cues.played.empty());
}

TEST(SessionFlowPlay, FailuresNameTheEntryAndSuccessStartsTheSession) {
  Flows f(40, 32, true);
  // The "vyrsave:" prefix selects a save file. No such file exists here, and the notice shows the
  // name without the prefix.
  quiet([&] { f.flows->start_selection("vyrsave:lost.vyrsave", false); });
  EXPECT_EQ(f.menu.notice, "LOAD FAILED - lost.vyrsave");
  EXPECT_DOUBLE_EQ(f.menu.notice_time, 4.0);
  EXPECT_EQ(f.cues.played, (std::vector<int>{1}));
  EXPECT_EQ(f.flows->app_mode, kModeMenu);

  // A generated city: the player's name and colour are given to the world,
  // the session starts and may end again.
  f.menu.first_name = "Jane";
  f.menu.last_name = "Doe";
  f.menu.colour = 2;
  // Set beforehand so that the check below proves that a start clears it; left at true, it would
  // mark the new session as already over.
  f.flows->session_ended = true;
  f.ui.rename_active = true;  // a team name half typed in the last game
  const std::string out = quiet([&] { f.flows->start_selection("new:5", false); });
  EXPECT_FALSE(f.ui.rename_active);
  EXPECT_EQ(f.flows->app_mode, kModeGame);
  EXPECT_TRUE(f.flows->session_active);
  EXPECT_FALSE(f.flows->session_ended);
  EXPECT_EQ(f.flows->restart_key, "new:5");
  // The menu's name goes to the first leader alone; the second stays blank.
  EXPECT_EQ(f.session->leaders[0].first_name, "Jane");
  EXPECT_TRUE(f.session->leaders[1].blank());
  EXPECT_TRUE(has(out, "[menu] PLAY -> new:5\n")) << out;
  EXPECT_FALSE(f.ui.book_open);

  // With the week-end halt on, a new city starts in planning with the book
  // open on the week's paper.
  f.world.halt_at_week_end = 1;
  // This start comes while the session from "new:5" is still active, so it also covers replacing a
  // running game.
  quiet([&] { f.flows->start_selection("new:6", true); });
  EXPECT_NE(f.world.halted, 0);
  EXPECT_TRUE(f.ui.book_open);
  EXPECT_TRUE(f.ui.news_open);
  EXPECT_TRUE(f.ui.news_presented);
  EXPECT_EQ(f.ui.news_week, f.world.week);
  EXPECT_EQ(f.ui.news_section, 0);
}

TEST(SessionFlowEnd, ASessionEndsOnceAndTheMenuOpensOnItsPage) {
  Flows f;
  f.flows->app_mode = kModeGame;
  f.flows->session_active = true;
  f.flows->restart_key = "new:5";
  f.flows->test_voice = 3;
  // The second call finds no active session: it prints nothing, and its page 1 does not displace
  // page 9, as the menu page further down confirms.
  std::string out = quiet([&] {
    f.flows->end_session(9);
    f.flows->end_session(1);
  });
  EXPECT_EQ(out, "[session] ended -> menu page 9 (outcome 0, tutorial 0)\n");
  EXPECT_FALSE(f.flows->session_active);
  EXPECT_TRUE(f.flows->restart_key.empty());
  EXPECT_EQ(f.flows->test_voice, -1);
  EXPECT_EQ(f.world.clock.paused, 1);
  // end_session does not open the menu itself. It queues the switch on the gate, to run once the
  // screen is black.
  ASSERT_TRUE(f.gate.pending);

  // At black: the menu, on the pending page, which wins over the Hall of
  // Fame, and the request goes.
  f.world.outcome = 2;
  // A placing that would open the Hall of Fame, set so that the two choices of page compete.
  f.flows->hof_slot_b = 4;
  f.dialog.open = 1;
  f.menu.selection = 3;
  // Takes the queued switch out of the gate and runs it directly, without stepping the fade to
  // black.
  out = quiet([&] { f.gate.take_pending()(); });
  EXPECT_EQ(out, "[menu] paused -> menu\n");
  EXPECT_EQ(f.flows->app_mode, kModeMenu);
  EXPECT_EQ(f.menu.page, 9);
  EXPECT_EQ(f.menu.selection, -1);
  EXPECT_EQ(f.dialog.open, 0);
  // The page request is used up by one switch; if it stayed set, the plain return below would open
  // page 9 again.
  EXPECT_FALSE(f.flows->pending_menu_page.set);

  // A plain return after a placing in the Hall of Fame opens it, at its
  // second view for a slot above 2.
  f.gate.fade = present::ScreenFade{};
  // The fade was put back to idle first because the gate runs a switch at once when a fade is
  // already under way, and then nothing would be pending to check.
  quiet([&] { f.flows->leave_to_menu(kFadeStepReturn); });
  ASSERT_TRUE(f.gate.pending);
  quiet([&] { f.gate.take_pending()(); });
  EXPECT_EQ(f.menu.page, 3);
  // The slot is still 4, which is above 2, hence view 1.
  EXPECT_EQ(f.menu.hof_view, 1);
}

TEST(SessionFlowReset, TheSessionResetPutsEveryWindowBackAndStampsTheGame) {
  Flows f;
  CommandJournal journal;
  f.commands.journal = &journal;
  // The constructor filled in the refs without a journal, so it has to be attached here as well as
  // to the commands.
  f.flows->refs.journal = &journal;
  journal.records.resize(3);
  f.screens.stack.order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  f.screens.week_end.shown = true;
  f.screens.chip.state.shown = true;
  f.screens.hovered_col = 7;
  f.screens.reader.post(1, "x", "y", -1, 0, true, 0);
  bool ran = false;
  f.dialog.open = 1;
  // Both answers set the same flag. The session reset must drop the dialog without giving either
  // answer, unlike the interface reset in the next test, which declines it.
  f.dialog.on_yes = [&ran] { ran = true; };
  f.dialog.on_no = [&ran] { ran = true; };
  f.flows->outcome_announced = true;
  f.flows->hof_slot_b = 2;
  f.flows->shot_clock = 5.0;
  f.ui.news_presented = true;
  f.payload.kind = 2;
  f.payload.entity = 9;

  f.flows->reset_session();
  EXPECT_EQ(f.screens.stack.order, ui::LayerStack::kInitialOrder);
  EXPECT_FALSE(f.screens.week_end.shown);
  EXPECT_FALSE(f.screens.chip.state.shown);
  EXPECT_EQ(f.screens.hovered_col, -1);
  EXPECT_TRUE(f.screens.reader.entries.empty());
  EXPECT_EQ(f.dialog.open, 0);
  EXPECT_FALSE(f.dialog.on_yes);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(f.flows->outcome_announced);
  EXPECT_EQ(f.flows->hof_slot_b, -1);
  EXPECT_DOUBLE_EQ(f.flows->shot_clock, 0.0);
  EXPECT_FALSE(f.ui.news_presented);
  EXPECT_EQ(f.payload.kind, 0);
  EXPECT_EQ(f.payload.entity, -1);
  // One above the 0x1234 that the fixed clock returns.
  EXPECT_EQ(f.world.hof_stamp, 0x1235u);
  EXPECT_TRUE(static_cast<bool>(f.world.autosave_hook));

  // A second reset keeps the game's stamp, and the journal starts over from
  // the world as it stands.
  journal.records.resize(2);
  // Cleared so that the comparison at the end can succeed only if the reset takes a new
  // fingerprint.
  journal.start_fingerprint = 0;
  // A different clock value: had the second reset stamped the game again, 0x1235 would be gone.
  f.flows->clock_low = [] { return 0x8888u; };
  f.flows->reset_session();
  EXPECT_EQ(f.world.hof_stamp, 0x1235u);
  EXPECT_TRUE(journal.records.empty());
  EXPECT_EQ(journal.start_fingerprint, save_fingerprint(f.world));
}

TEST(SessionFlowReset, TheInterfaceResetLeavesTheBookForTheHeadquarters) {
  Flows f;
  quiet([&] { f.session->start_new_game(5, 1, 1, "", nullptr); });
  const core::GangRecord* hq = nullptr;
  // The loop runs on after a match, so the last human gang with a headquarters is taken. A
  // negative hq_x marks a gang without one. The pointer reaches into the world's list and holds
  // only while that list is unchanged.
  for (const core::GangRecord& g : f.world.gangs)
    if (g.human != 0 && g.hq_x >= 0) hq = &g;
  ASSERT_NE(hq, nullptr);

  f.ui.book_open = true;
  f.ui.news_open = true;
  f.ui.clipboard_open = true;
  // Each side gets a current page and a different previous one, so the reset can be seen to go
  // back: 11 to 4 on the left, 13 to 2 on the right.
  f.ui.left_page = 11;
  f.ui.prev_left_page = 4;
  f.ui.right_page = 13;
  f.ui.prev_right_page = 2;
  f.ui.hovered_entity = 12;
  f.ui.hint_text = "hint";
  // The reset moves the camera but keeps the player's zoom, so a value other than the default is
  // set here.
  f.camera.zoom = 0.5f;
  bool declined = false;
  f.dialog.open = 1;
  f.dialog.on_no = [&declined] { declined = true; };

  f.flows->reset_ui_state();
  EXPECT_FALSE(f.ui.book_open);
  EXPECT_FALSE(f.ui.news_open);
  EXPECT_FALSE(f.ui.clipboard_open);
  EXPECT_EQ(f.ui.left_page, 4);
  EXPECT_EQ(f.ui.right_page, 2);
  EXPECT_EQ(f.ui.hovered_entity, -1);
  EXPECT_TRUE(f.ui.hint_text.empty());
  const ScreenPoint p = iso_cell_origin(hq->hq_x, hq->hq_y);
  EXPECT_FLOAT_EQ(f.camera.x, p.x);
  EXPECT_FLOAT_EQ(f.camera.y, p.y);
  EXPECT_FLOAT_EQ(f.camera.zoom, 0.5f);
  // An open question counts as declined: its on_no runs before the dialog is gone.
  EXPECT_TRUE(declined);
  EXPECT_EQ(f.dialog.open, 0);
}

TEST(SessionFlowOptions, TheNewCityPlateCountsDownToANewCity) {
  Flows f;
  quiet([&] { f.session->start_new_game(5, 1, 1, "", nullptr); });
  const std::string out = quiet([&] { f.flows->new_city_from_options(); });
  EXPECT_EQ(out, "[options] new city -> please-wait plate\n");
  EXPECT_EQ(f.dialog.open, 1);
  EXPECT_EQ(f.dialog.text, "Generating new city. Please wait.....");
  EXPECT_EQ(f.dialog.buttons, ui::DialogRequest::kPleaseWait);
  // The plate lasts two steps. The first leaves the gate alone, the second closes the plate and
  // queues the new city.
  f.flows->new_city_countdown_step();
  EXPECT_FALSE(f.gate.pending);
  f.flows->new_city_countdown_step();
  EXPECT_EQ(f.dialog.open, 0);
  EXPECT_TRUE(f.gate.pending);

  // In a tutorial's world the plate ends the session instead.
  f.gate.pending = nullptr;
  // Pending switch and fade are both cleared, as the second half needs an idle gate to queue on.
  f.gate.fade = present::ScreenFade{};
  f.session->game_name = "tutorial:Tut1";
  f.world.tutorial = 1;
  quiet([&] { f.flows->new_city_from_options(); });
  f.flows->new_city_countdown_step();
  // The first step prints no session line, so capturing the second is enough to see the session
  // end.
  EXPECT_EQ(quiet([&] { f.flows->new_city_countdown_step(); }),
            "[session] ended -> menu page 9 (outcome 0, tutorial 1)\n");
  EXPECT_EQ(f.flows->pending_menu_page.page, 9);

  // The options' restart needs a game to restart.
  f.gate.pending = nullptr;
  f.gate.fade = present::ScreenFade{};
  // Ending the tutorial session emptied the restart key, so this call has nothing to restart and
  // must leave the gate alone.
  f.flows->restart_city();
  EXPECT_FALSE(f.gate.pending);
  f.flows->restart_key = "new:5";
  EXPECT_EQ(quiet([&] { f.flows->restart_city(); }), "[options] restart city -> new:5\n");
  EXPECT_TRUE(f.gate.pending);
}

}  // namespace
}  // namespace vyr::game
