// The shell's small glue: the pointer rule, the week-end window's answer,
// the options page's sound test and CD panel, the session's set-ups, the
// text-edit reset and the staged sightings' cap.
#include "app/glue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/qa_script.h"
#include "audio/audio_engine.h"
#include "audio/soundtrack.h"
#include "core/orders/order_system.h"
#include "core/world/sim_clock.h"
#include "game/frontend/game_session.h"
#include "game/ui/plaque_windows.h"
#include "game/ui/ui_state.h"
#include "synth/media/sound_writers.h"
#include "synth/temp_dir.h"
#include "app/app_config.h"
#include "app/settings.h"
#include "tests/app/hud_fixture.h"

namespace vyr::game {
namespace {

// Two things hide the pointer: a glide, whatever the clock and the book do, and a clock running at
// speed 3 or more with the book closed. Pausing or opening the book brings it back only in the
// second case.
TEST(Glue, PointerShowsUnlessGlidingOrRunningFastOnTheStreet) {
  const struct {
    const char* name;
    bool gliding;
    int speed;
    bool paused;
    bool book_open;
    bool shown;
  } cases[] = {
      {"speed 2 running", false, 2, false, false, true},
      {"speed 3 running (8x)", false, 3, false, false, false},
      {"speed 4 running (10x)", false, 4, false, false, false},
      {"speed 3 with the book open", false, 3, false, true, true},
      {"speed 4 paused", false, 4, true, false, true},
      {"the glide hides it even paused", true, 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::SimClock clock(0.0);
    clock.speed = c.speed;
    clock.paused = c.paused ? 1 : 0;
    // The first argument says that no glide is on, so the table's column is inverted.
    EXPECT_EQ(pointer_visible(!c.gliding, clock, c.book_open), c.shown);
    // This depends on the clock alone: speed 3 under the open book still counts as fast although
    // the pointer shows.
    EXPECT_EQ(clock_running_fast(clock), !c.paused && c.speed >= 3);
  }
}

// The timer needs autoplay, no scripted hold and at least 9 seconds on show: 8.9 is too early and
// exactly 9.0 is enough. The hold blocks only the timer, so the button still answers a held window
// at 0 seconds.
TEST(Glue, WeekEndWindowAnsweredByButtonActionOrTheAutoplayTimer) {
  const struct {
    const char* name;
    bool pressed;
    bool action;
    bool autoplay;
    bool hold_plaque;
    double open_for;
    bool answered;
  } cases[] = {
      {"nothing yet", false, false, true, false, 8.9, false},
      {"autoplay after 9 seconds", false, false, true, false, 9.0, true},
      {"no timer without autoplay", false, false, false, false, 60.0, false},
      {"a scripted hold keeps it open", false, false, true, true, 60.0, false},
      {"the button answers a held window", true, false, true, true, 0.0, true},
      {"the answer action", false, true, false, false, 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::WeekEndWindow window(test::hud_assets());
    window.shown = true;
    window.shown_time = c.open_for;
    window.ok_pressed = c.pressed;
    QaScript qa;
    qa.hold_plaque = c.hold_plaque ? 1 : 0;
    EXPECT_EQ(week_end_answered(week_end_answer(window, c.action, c.autoplay, qa)), c.answered);
  }
}

// Counts over the engine's whole voice list, because a loop whose index was overwritten could not
// be found through the caller's variable.
int active_voices(const AudioEngine& audio) {
  return static_cast<int>(std::count_if(audio.voices.begin(), audio.voices.end(),
                                        [](const AudioEngine::Voice& v) { return v.active; }));
}

TEST(Glue, SoundTestLoopsOneVoiceAndASecondTestReplacesTheFirst) {
  test::TempDir root;
  test::WavSpec wav;
  wav.data = test::pcm16_bytes(test::tone(440.0, 22050, 1, 2205));
  root.write("Sound/Test.wav", wav.bytes());
  AudioEngine audio;
  audio.open_offline(22050, 2);
  SoundTestClip clip;
  int voice = -1;
  ASSERT_TRUE(sound_test(clip, voice, audio, root.path()));
  EXPECT_GE(voice, 0);
  // voice still names the first loop here, which is what lets the second call stop it before its
  // own index replaces it.
  ASSERT_TRUE(sound_test(clip, voice, audio, root.path()));
  // The first loop was stopped, not left without a slot that names it.
  EXPECT_EQ(active_voices(audio), 1);
  // Stopping also resets the caller's index to -1, so it no longer names a slot that another sound
  // may take.
  stop_sound_test(voice, audio);
  EXPECT_EQ(voice, -1);
  EXPECT_EQ(active_voices(audio), 0);
}

TEST(Glue, SoundTestWithoutTheFileFailsAndLooksOnce) {
  test::TempDir root;
  AudioEngine audio;
  audio.open_offline(22050, 2);
  SoundTestClip clip;
  int voice = -1;
  EXPECT_FALSE(sound_test(clip, voice, audio, root.path()));
  // loaded records that the file was looked for, not that it was found, so it is true after a
  // failure as well.
  EXPECT_TRUE(clip.loaded);
  // A file that turns up later is not looked for again in this process.
  test::WavSpec wav;
  wav.data = test::pcm16_bytes(test::tone(440.0, 22050, 1, 2205));
  root.write("Sound/Test.wav", wav.bytes());
  EXPECT_FALSE(sound_test(clip, voice, audio, root.path()));
  EXPECT_EQ(voice, -1);
}

// Mark i stands for track i + 2: panel track 3 fills mark 1, track 5 fills mark 3, and track 6
// fills none. The play modes follow the soundtrack's flags unless both ambiences are on, when all
// three become 2 whatever the flags say.
TEST(Glue, CdPanelFromTheSoundtracksSettingsAndItsMode) {
  const struct {
    const char* name;
    bool random, cont, repeat, game_amb, iface_amb;
    int soundtrack_track;
    int panel_track;
    int modes;  // the three play modes' value, -1: as the settings
    int filled_mark;
    int track_after_mode;
    int mark_after_mode;
  } cases[] = {
      {"plain settings", true, false, true, false, false, 4, 3, -1, 1, 4, 2},
      {"both ambiences grey the modes", true, true, false, true, true, 5, 5, 2, 3, 6, 3},
      {"interface ambience alone keeps the mode", false, true, false, false, true, 3, 2, -1, 0, 2, 0},
      {"a track out of the marks", false, true, false, false, false, 6, 6, -1, -1, 6, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Soundtrack s;
    s.random_play = c.random;
    s.cont_play = c.cont;
    s.repeat_play = c.repeat;
    s.game_ambient = c.game_amb;
    s.interface_ambient = c.iface_amb;
    s.current_track = c.soundtrack_track;
    CdPanel panel;
    panel.track = c.panel_track;
    // Every mark starts filled, so the call has to clear the wrong ones as well as fill the right
    // one.
    panel.track_buttons = {1, 1, 1, 1};
    cd_panel_from_settings(s, panel);
    // The panel's modes hold more than on and off, so they are compared as numbers: 0 or 1 from
    // the settings, or 2 when greyed.
    EXPECT_EQ(panel.random, c.modes < 0 ? c.random : c.modes);
    EXPECT_EQ(panel.continuous, c.modes < 0 ? c.cont : c.modes);
    EXPECT_EQ(panel.repeat, c.modes < 0 ? c.repeat : c.modes);
    EXPECT_EQ(panel.game_ambient, c.game_amb);
    EXPECT_EQ(panel.interface_ambient, c.iface_amb);
    // A filled_mark of -1 equals no index, so all four marks must then be clear.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel.track_buttons[static_cast<std::size_t>(i)], i == c.filled_mark);
    // This works on the panel as the settings call left it. In the first row the panel goes from
    // track 3 to the soundtrack's 4 and the mark moves from 1 to 2; in the third it keeps track 2
    // although the soundtrack is on 3. With both ambiences on, the track becomes 6 while mark 3
    // stays filled.
    cd_panel_mode(s, panel);
    EXPECT_EQ(panel.track, c.track_after_mode);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel.track_buttons[static_cast<std::size_t>(i)], i == c.mark_after_mode);
  }
}

TEST(Glue, GangSetupsLeaveTheOtherThreeBlank) {
  test::Hud hud;
  const std::filesystem::path root;
  Settings settings("");
  AppConfig config;
  GameSession session(hud.world, hud.commands, root, hud.assets, settings, config);
  // All four leaders start with old data, so the blank ones below show that the call cleared them
  // and did not merely skip them.
  for (LeaderIdentity& l : session.leaders) l = {"Old", "O", "Leader", 1, 7, 99};
  // 19 & 15 keeps the low four bits, 16 + 3 becoming 3, which is the group expected in slot 0.
  const LeaderIdentity mine{"Ada", "Ace", "Vance", 1, 19 & 15, 1234};
  set_gang_setups(session, mine);
  EXPECT_EQ(session.leaders[0].first_name, "Ada");
  EXPECT_EQ(session.leaders[0].ethnic_group, 3);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(session.leaders[i].blank());
    // A blank leader's group is -1, not 0, while its face does go back to 0.
    EXPECT_EQ(session.leaders[i].ethnic_group, -1);
    EXPECT_EQ(session.leaders[i].face, 0);
  }
}

TEST(Glue, TextEditResetEndsATeamNameEdit) {
  ui::UiState ui;
  ui.rename_entity = 12;
  ui.rename_text = "Dockers";
  ui.rename_active = true;
  ui.rename_caret = 4;
  // The four fields have to be reset together: a caret left at 4 would lie past the end of the
  // emptied text. The entity goes to -1 because 0 is a usable index.
  ui.reset_text_edit();
  EXPECT_EQ(ui.rename_entity, -1);
  EXPECT_TRUE(ui.rename_text.empty());
  EXPECT_FALSE(ui.rename_active);
  EXPECT_EQ(ui.rename_caret, 0u);
}

TEST(Glue, StagedSightingsStopAt4096) {
  core::OrderSystem orders;
  // Subjects run from 1 to 4096 in the order added, so the first and last records can be
  // recognised by subject alone.
  for (std::uint32_t i = 0; i < core::OrderSystem::kMaxSightings; ++i) orders.add_seen_record(i + 1, 2, 10, 11);
  ASSERT_EQ(orders.sightings.size(), 4096u);
  const core::Sighting& s = orders.sightings.front();
  EXPECT_EQ(s.subject, 1u);
  EXPECT_EQ(s.spotter, 2u);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, 11);
  // The call passes only subject, spotter and position; these three values are what it fills in by
  // itself.
  EXPECT_EQ(s.source, 0);
  EXPECT_EQ(s.kind, 4);
  EXPECT_EQ(s.a, -1);
  orders.add_seen_record(9999, 2, 1, 1);
  core::Sighting prepared;
  prepared.subject = 9998;
  orders.add_seen_record(prepared);
  EXPECT_EQ(orders.sightings.size(), 4096u);
  // The last subject is still 4096, so at the cap both overloads drop the newcomer, 9999 and 9998
  // here, and do not push out a stored record.
  EXPECT_EQ(orders.sightings.back().subject, 4096u);
}

// The second argument counts only when the first is true: it then decides between 1 and 2, while a
// false first argument gives 0 even with the second true.
TEST(Glue, EndOfAScenarioWorld) {
  EXPECT_EQ(tutorial_end_choice(false, true), 0);
  EXPECT_EQ(tutorial_end_choice(true, false), 1);
  EXPECT_EQ(tutorial_end_choice(true, true), 2);
}

}  // namespace
}  // namespace vyr::game
