// The week end: the frame of the week change, the week prompt, the weekly
// save while halted, the week-end window's answer and, over the default
// city, the whole planning round and the weekly autosaves of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_screens.h"
#include "app/qa_script.h"
#include "app/session_tick.h"
#include "app/week_end.h"
#include "audio/audio_engine.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/input/input_actions.h"
#include "game/ui/dialog_request.h"
#include "game/ui/msg_reader.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "hud_fixture.h"
#include "tests/support/scoped_cwd.h"
#include "tests/support/world/default_city.h"
#include "synth/install/synth_install.h"
#include "synth/process.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;

// A week end's objects over a world of the caller's.
struct WeekEndRig {
  // The tick's callbacks capture this and the week end gets pointers to the rig's own members, so
  // a rig must stay where it was built; copying or moving it would leave them aimed at the old
  // one.
  explicit WeekEndRig(core::World& w, bool interactive = true)
      : world(w),
        commands(w, nullptr),
        facts(w, nullptr, nullptr),
        reader(refs, cues),
        window(test::hud_assets()),
        tick(refs, nullptr, ui, reader, name, interactive, [this] { ++hof_passes; }, [this] { ++papers; }),
        week_end({&w, &commands, &ui, &dialog, &window, &facts, &cues}) {
    refs.world = &w;
    refs.world2 = &w;
    refs.commands = &commands;
    // Stands in for the game's own reset: it counts the calls and closes the book and the paper,
    // so a test can check both that it ran and what it left.
    week_end.reset_ui_state = [this] {
      ++resets;
      ui.book_open = false;
      ui.news_open = false;
    };
  }

  // A week change from week 2 to 3 with a report of n businesses.
  std::string change_week(int businesses) {
    // The world already stands at week 3 when log_week_end is told that the week before was 2;
    // that difference is what makes it a change. The net of -5 is deliberately not the sum of
    // income and cost, which would be 0, so the printed line must take the stored field.
    world.week = 3;
    world.economy_week.week = 3;
    world.economy_week.legal_count = businesses;
    world.economy_week.legal_income = 2000000000;
    world.economy_week.legal_cost = -2000000000;
    world.economy_week.legal_net = -5;
    testing::internal::CaptureStdout();
    log_week_end(tick, window, 2);
    return testing::internal::GetCapturedStdout();
  }

  // Held by reference: the world must be declared before the rig and outlive it.
  core::World& world;
  Commands commands;
  AppRefs refs;
  ui::UiState ui;
  ui::WorldFacts facts;
  test::CountingCues cues;
  ui::MsgReader reader;
  ui::DialogRequest dialog;
  ui::WeekEndWindow window;
  std::string name = "New City #1";
  int hof_passes = 0;
  int papers = 0;
  int resets = 0;
  // Members are built in the order they are declared, whatever the initializer list says. The tick
  // and the week end take the members above them, so they must stay last.
  SessionTick tick;
  WeekEnd week_end;
};

// Goes through the combinations of outcome, open book and interactive run. An outcome of 0 gives
// the hall pass count its one step; the window also needs a closed book and an interactive run,
// while an open book gets the paper instead. Each case has a fresh world and rig, so the counters
// start from 0.
TEST(LogWeekEnd, TheFrameOfAWeekChange) {
  const struct {
    const char* what;
    std::uint8_t outcome;
    bool book_open;
    bool interactive;
    int businesses;
    bool line;
    int hof;
    bool window;
    bool paper;
  } cases[] = {
      {"the book closed: the window", 0, false, true, 4, true, 1, true, false},
      {"the book open: the paper in it", 0, true, true, 4, true, 1, false, true},
      {"an outcome: no pass, no paper", 2, true, true, 4, true, 0, false, false},
      {"an outcome, the book closed: no window", 9, false, true, 4, true, 0, false, false},
      {"headless: neither", 0, false, false, 4, true, 1, false, false},
      {"no business: no line", 0, false, true, 0, false, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::World world;
    WeekEndRig rig(world, c.interactive);
    AudioEngine engine;  // closed: the cues decide, nothing sounds
    SoundCues cues(&engine, std::nullopt, nullptr);
    cues.world = &world;
    // One waiting voice, so that the empty list afterwards proves it was cleared.
    cues.second_voices = {{1, 2, 100.0}};
    rig.tick.sound_cues = &cues;
    world.outcome = c.outcome;
    rig.ui.book_open = c.book_open;
    // Pages, section and the save panel start out set, because the checks on them would pass on
    // untouched defaults.
    rig.ui.news_pages = {1, 2, 3, 4, 5, 6};
    rig.ui.news_section = 4;
    rig.ui.save_load_open = true;
    const std::string out = rig.change_week(c.businesses);
    EXPECT_TRUE(cues.second_voices.empty());  // the voices stop at every change
    EXPECT_EQ(rig.ui.news_pages, (std::array<std::int32_t, 6>{}));
    // The i32 sums print whole as longs.
    EXPECT_EQ(out.find("[week 3] 4 businesses  income $2000000000  costs $-2000000000  net $-5\n") !=
                  std::string::npos,
              c.line)
        << out;
    // The pass depends on the outcome alone: it still runs headless and with no businesses, and
    // both outcomes, 2 and 9, stop it.
    EXPECT_EQ(rig.hof_passes, c.hof);
    EXPECT_EQ(rig.window.shown, c.window);
    if (c.window) {
      EXPECT_EQ(rig.window.week, 3u);
      EXPECT_FALSE(rig.window.ok_pressed);
    }
    EXPECT_EQ(rig.papers, c.paper ? 1 : 0);
    EXPECT_EQ(out.find("[news] week 3 paper presented\n") != std::string::npos, c.paper) << out;
    if (c.paper) {
      EXPECT_TRUE(rig.ui.news_open && rig.ui.news_presented);
      EXPECT_FALSE(rig.ui.save_load_open);
      EXPECT_EQ(rig.ui.news_section, 0);
      EXPECT_EQ(rig.ui.news_week, 3u);
    }
  }
}

// The week before equals the world's week, 3 and 3, so the call must leave no trace. Four
// businesses and a set news page are there to show up as a printed line or a cleared page if it
// went ahead.
TEST(LogWeekEnd, NothingWithoutAChange) {
  core::World world;
  WeekEndRig rig(world);
  world.week = 3;
  world.economy_week.legal_count = 4;
  rig.ui.news_pages[2] = 7;
  testing::internal::CaptureStdout();
  log_week_end(rig.tick, rig.window, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(rig.hof_passes, 0);
  EXPECT_FALSE(rig.window.shown);
  EXPECT_EQ(rig.ui.news_pages[2], 7);
}

// The prompt closes the week-end window and a booking in progress, opens the book and asks through
// the dialog. It names the coming week, one above the stored count: world.week 4 reads as Week 5.
TEST(WeekPrompt, AsksOnlyWhileHalted) {
  core::World world;
  WeekEndRig rig(world);
  rig.week_end.week_prompt();  // running: nothing at all, not even the cue
  EXPECT_EQ(rig.dialog.open, 0);
  EXPECT_FALSE(rig.ui.book_open);
  EXPECT_TRUE(rig.cues.played.empty());

  world.halted = 1;
  world.week = 4;
  rig.window.shown = true;
  rig.ui.booking.active = true;
  rig.week_end.week_prompt();
  EXPECT_TRUE(rig.ui.book_open);
  EXPECT_FALSE(rig.window.shown);
  EXPECT_FALSE(rig.ui.booking.active);
  EXPECT_EQ(rig.dialog.open, 1);
  EXPECT_EQ(rig.dialog.buttons, ui::DialogRequest::kYesNo);
  EXPECT_EQ(rig.dialog.text, "Week 5. Begin the Working Week?");
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
}

// The limit appears when the game type is 3 and the final value is not 0; with type 1 the same 12
// is left out.
TEST(WeekPrompt, TheTextCountsToTheWeekLimitOfAPowerGame) {
  const struct {
    std::int32_t type;
    std::int32_t limit;
    const char* text;
  } cases[] = {
      {3, 12, "Week 5 of 12. Begin the Working Week?"},
      {3, 0, "Week 5. Begin the Working Week?"},
      {1, 12, "Week 5. Begin the Working Week?"},
  };
  for (const auto& c : cases) {
    core::World world;
    world.week = 4;
    world.setup.game_type = c.type;
    world.setup.final_value = c.limit;
    EXPECT_EQ(week_prompt_text(world), c.text);
  }
}

// YES calls the save hook first, and the halt ends only if it returns true. On false the world
// stays halted, the interface is not reset and an error dialog replaces the question.
TEST(BeginWorkingWeek, AFailedSaveKeepsThePlanning) {
  core::World world;
  WeekEndRig rig(world);
  world.halted = 1;
  int saves = 0;
  bool save_ok = false;
  rig.week_end.autosave_hook = [&] {
    ++saves;
    return save_ok;
  };
  rig.week_end.week_prompt();
  // The prompt has played a cue of its own; clearing the list leaves just what the answer plays, 1
  // for a failed save and 0 for a good one.
  rig.cues.played.clear();
  rig.dialog.confirm();  // YES
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(world.halted, 1);  // still planning
  EXPECT_EQ(rig.resets, 0);
  EXPECT_EQ(rig.dialog.open, 1);
  EXPECT_EQ(rig.dialog.buttons, ui::DialogRequest::kErrorOk);
  EXPECT_EQ(rig.dialog.text, kSaveFailedText);
  // The error must carry no YES action, or closing it could start the week that was just refused.
  EXPECT_FALSE(rig.dialog.on_yes);
  EXPECT_EQ(rig.cues.played, std::vector<int>{1});

  // The player tries again through the prompt, and the save goes through.
  save_ok = true;
  rig.ui.hint_text = "a hint";
  rig.week_end.week_prompt();
  rig.cues.played.clear();
  rig.dialog.confirm();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(world.halted, 0);
  EXPECT_EQ(rig.resets, 1);
  EXPECT_TRUE(rig.ui.hint_text.empty());
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
}

// True means that nothing failed, which includes having nothing to save. The hook returns false,
// so a call made while the world runs would show both in the result and in the count.
TEST(FlushPendingSave, OnlyAHaltedWorldWithAHookSaves) {
  core::World world;
  WeekEndRig rig(world);
  int saves = 0;
  EXPECT_TRUE(rig.week_end.flush_pending_save());  // halted, no hook: nothing to save
  rig.week_end.autosave_hook = [&] {
    ++saves;
    return false;
  };
  EXPECT_TRUE(rig.week_end.flush_pending_save());  // running
  EXPECT_EQ(saves, 0);
  world.halted = 1;
  EXPECT_FALSE(rig.week_end.flush_pending_save());
  EXPECT_EQ(saves, 1);
}

// The window is answered by its button, the action or, under autoplay, by time. The limit is
// inclusive: one step of 9.0 s answers and 8.9 s does not. Without autoplay even 20 s change
// nothing, and a held plaque outlasts 30 s of it.
TEST(WeekEndWindow, AnsweredItOpensTheBookOnThePaper) {
  const struct {
    const char* what;
    bool ok_pressed;
    bool action;
    bool autoplay;
    bool hold_plaque;
    double dt;
    bool answered;
  } cases[] = {
      {"waiting", false, false, false, false, 20.0, false},
      {"its button", true, false, false, false, 0.1, true},
      {"the answer action", false, true, false, false, 0.1, true},
      {"autoplay after 9 s", false, false, true, false, 9.0, true},
      {"autoplay before 9 s", false, false, true, false, 8.9, false},
      {"autoplay holding the plaque", false, false, true, true, 30.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::World world;
    WeekEndRig rig(world);
    rig.window.shown = true;
    rig.window.week = 6;
    rig.window.ok_pressed = c.ok_pressed;
    QaScript qa;
    qa.hold_plaque = c.hold_plaque ? 1 : 0;
    testing::internal::CaptureStdout();
    rig.week_end.window_step(c.dt, c.action, c.autoplay, qa);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.window.shown, !c.answered);
    EXPECT_EQ(rig.ui.book_open, c.answered);
    EXPECT_EQ(out == "[news] week 6 paper presented\n", c.answered) << out;
    if (c.answered) {
      EXPECT_TRUE(rig.ui.news_open && rig.ui.news_presented);
      EXPECT_EQ(rig.ui.news_week, 6u);
      EXPECT_EQ(rig.cues.played, std::vector<int>{0});
    }
  }
  // An outcome closes it at once, unanswered.
  core::World world;
  WeekEndRig rig(world);
  rig.window.shown = true;
  world.outcome = 8;
  // The answer action is passed as true on purpose: the outcome must win over it, so the window
  // closes without the book opening.
  rig.week_end.window_step(0.1, true, false, QaScript{});
  EXPECT_FALSE(rig.window.shown);
  EXPECT_FALSE(rig.ui.book_open);
}

// Two autoplay steps, 2.5 + 0.5, reach exactly 3.0 s. The dismissal goes through the reset hook,
// which is what closes the book here.
TEST(WeekEndWindow, AutoplayDismissesThePaperAfterThreeSeconds) {
  core::World world;
  WeekEndRig rig(world);
  rig.ui.book_open = true;
  rig.ui.news_open = true;
  rig.ui.news_week = 2;
  rig.week_end.paper_autoplay_step(2.5, false);  // not autoplay: the time stands
  EXPECT_EQ(rig.ui.news_time, 0.0);
  testing::internal::CaptureStdout();
  rig.week_end.paper_autoplay_step(2.5, true);
  rig.week_end.paper_autoplay_step(0.5, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[news] week 2 paper auto-dismissed (autoplay)\n");
  EXPECT_EQ(rig.resets, 1);
  EXPECT_FALSE(rig.ui.book_open);
}

// A plain file named saves blocks the folder, so the write must fail. The scope of the working
// directory is declared after the temporary directory and therefore ends before it.
TEST(AutosaveFromTick, AFailureIsToldToTheTick) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  dir.write("saves", std::string_view("a file where the folder should be"));
  core::World world;
  WeekEndRig rig(world);
  world.week = 1;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(autosave_from_tick(rig.tick, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[autosave] week 1 FAILED -> saves/Week 2.012\n");
  EXPECT_TRUE(rig.tick.autosave_failed);
  // The file still blocks the folder, so this success can only come from skipping the save.
  world.outcome = 3;  // no save is due: success, and the flag clears
  EXPECT_TRUE(autosave_from_tick(rig.tick, 0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(rig.tick.autosave_failed);
}

// The planning round over the game screen's windows: the week ends into the
// week-end window, its answer presents the paper, the closed book leaves
// the plaque, whose button asks the question, and YES saves and runs on.
TEST(WeekEndRound, FromTheHaltToTheNextWorkingWeek) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  test::DefaultCity city = test::make_default_city();
  core::World& world = *city.world;
  test::Hud hud;
  GameScreens screens(world, hud.assets, hud.commands, hud.cues, hud.ui_state);
  Commands commands(world, nullptr);
  AppRefs refs;
  refs.world = &world;
  refs.world2 = &world;
  refs.commands = &commands;
  ui::WorldFacts facts(world, nullptr, nullptr);
  std::string name = "New City #1";
  SessionTick tick(refs, nullptr, hud.ui_state, screens.reader, name, true, nullptr, nullptr);
  ui::DialogRequest dialog;
  WeekEnd week_end({&world, &commands, &hud.ui_state, &dialog, &screens.week_end, &facts, &hud.cues});
  // Joins the two halves of the round: YES in the dialog reaches the tick's real autosave, which
  // writes below the current directory.
  week_end.autosave_hook = [&] { return autosave_from_tick(tick, 0.0f, 0.0f, 1.0f); };
  week_end.reset_ui_state = [&] {
    hud.ui_state.book_open = false;
    hud.ui_state.news_open = false;
  };
  screens.plaque.on_begin_week = [&] { week_end.week_prompt(); };
  // Rich enough that the week ends without a bankruptcy.
  for (core::GangRecord& g : world.gangs) {
    if (g.human != 0) g.cash = 10000000;
  }
  // Without this halt the world would run on past the week change, and the prompt does nothing in
  // a running world.
  commands.set_week_end_halt({true});
  commands.set_paused({false});
  commands.set_speed({4});

  unsigned before = 0;
  // The bound turns a clock that never reaches week 1 into a failed assertion below instead of an
  // endless loop.
  for (int pass = 0; pass < 100000 && world.week == 0; ++pass) {
    double spent = 0.0;
    // The step hands back the week from before it ran. Most passes stay within week 0, and
    // log_week_end does nothing until that value differs from world.week.
    before = tick.step(1.0, spent, false);
    log_week_end(tick, screens.week_end, before);
  }
  ASSERT_EQ(world.week, 1u);
  // An outcome would suppress the week-end window, so the rest of the round makes no sense after
  // one. The cast prints the byte as a number rather than a character.
  ASSERT_EQ(world.outcome, 0) << int(world.outcome);
  EXPECT_EQ(world.halted, 1);
  EXPECT_TRUE(screens.week_end.shown);
  EXPECT_EQ(screens.week_end.week, 1u);

  testing::internal::CaptureStdout();
  week_end.window_step(0.1, true, false, QaScript{});  // action 2
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[news] week 1 paper presented\n");
  ASSERT_TRUE(hud.ui_state.book_open);
  week_end.reset_ui_state();  // the book closed

  const FrameContext ctx = hud.ctx();
  screens.layout(ctx);
  ASSERT_TRUE(screens.plaque.visible());
  // The button's rectangle is asked for at the frame's width and clicked in its middle, so the
  // test follows the layout and holds no coordinates.
  const ui::WidgetRect b = screens.plaque.button_rect(hud.frame.width);
  ASSERT_TRUE(screens.plaque.click(ctx, static_cast<float>(b.x + b.w / 2), static_cast<float>(b.y + b.h / 2)));
  EXPECT_EQ(dialog.open, 1);
  EXPECT_EQ(dialog.text, "Week 2. Begin the Working Week?");

  testing::internal::CaptureStdout();
  dialog.confirm();  // YES
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[autosave] week 1 -> saves/Week 2.012\n");
  EXPECT_TRUE(fs::exists("saves/Week 2.012"));
  EXPECT_EQ(world.halted, 0);
  EXPECT_FALSE(hud.ui_state.book_open);
  // Copied before the step, since the clock belongs to the live world and moves on with it.
  const std::uint64_t ticks = world.clock.ticks;
  double spent = 0.0;
  tick.step(1.0, spent, false);
  EXPECT_GT(world.clock.ticks, ticks);  // the world runs again
}

// A whole headless run: an autosave at every week end, two files kept.
TEST(WeeklyAutosaveRun, FiveWeeksOfAutoplayLeaveTwoSaves) {
  test::TempDir dir;
  const fs::path game = dir.path() / "game";
  test::write_synth_install(game);
  const fs::path work = dir.path() / "work";
  // The child is started in this directory, so its relative saves folder ends up here, away from
  // the test's own directory.
  fs::create_directories(work / "tmp");
  const test::ProcessResult r = test::run_process(
      VYR_MARROWDALE_EXE,
      {"--game-root", game.string(), "--new-game", "--seed", "1", "--autoplay", "--speed", "4", "--fixed-dt", "1",
       "--frames", "1600"},
      work,
      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"TMPDIR", (work / "tmp").string()},
       {"XDG_DATA_HOME", (dir.path() / "data").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A save is named after the week to come, and the extension alternates: ending week 1 writes
  // Week 2.012, week 2 writes Week 3.011, week 3 writes .012 again.
  const char* lines[] = {"[autosave] week 1 -> saves/Week 2.012\n", "[autosave] week 2 -> saves/Week 3.011\n",
                         "[autosave] week 3 -> saves/Week 4.012\n", "[autosave] week 4 -> saves/Week 5.011\n",
                         "[autosave] week 5 -> saves/Week 6.012\n"};
  std::size_t at = 0;
  for (const char* line : lines) {
    // Each search starts where the last line was found, so the five lines must appear in this
    // order.
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << r.out;
  }
  std::vector<std::string> saves;
  for (const auto& e : fs::directory_iterator(work / "saves")) saves.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(saves.begin(), saves.end());
  // The whole list is compared: five saves were written, and the three older ones must be gone.
  EXPECT_EQ(saves, (std::vector<std::string>{"Week 5.011", "Week 6.012"}));
}

}  // namespace
}  // namespace vyr::game
