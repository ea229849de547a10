/*
 * Gathers stateless helpers that work on objects the caller passes in, so what they remember
 * between calls lives in those arguments. The week-end answer is first collected into flags and
 * then tested as one. The sound test keeps its clip and voice slot with the caller, and starting
 * it goes through the stop helper first. The CD panel functions copy soundtrack settings into a
 * panel struct and light the button matching its track.
 */
#include "app/glue.h"

#include "app/qa_script.h"
#include "audio/audio_engine.h"
#include "audio/soundtrack.h"
#include "core/news/news.h"
#include "core/world/sim_clock.h"
#include "core/world/world.h"
#include "game/frontend/game_session.h"
#include "game/input/input_actions.h"
#include "game/ui/plaque_windows.h"
#include "game/ui/street/armed_orders.h"
#include "platform/data_path.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game {

void set_gang_setups(GameSession& session, const LeaderIdentity& setup) {
  session.leaders[0] = setup;
  for (std::size_t i = 1; i < session.leaders.size(); ++i) session.leaders[i] = LeaderIdentity::none();
}

bool clock_running_fast(const core::SimClock& clock) {
  // A paused clock is not fast whatever its speed setting. The bound is inclusive: a multiplier of
  // 4 gives false, 5 gives true.
  return clock.paused == 0 && core::sim_speed_multiplier(clock.speed) >= 5;
}

bool pointer_visible(bool not_gliding, const core::SimClock& clock, bool book_open) {
  if (!not_gliding) return false;
  return !clock_running_fast(clock) || book_open;
}

bool week_end_answered(const WeekEndAnswer& a) { return a.continue_pressed || a.answer_action || a.autoplay_expired; }

WeekEndAnswer week_end_answer(const ui::WeekEndWindow& window, bool answer_action, bool autoplay, const QaScript& qa) {
  WeekEndAnswer a;
  a.continue_pressed = window.ok_pressed;
  a.answer_action = answer_action;
  // A non-zero hold_plaque blocks just this timeout; the button and the answer action still count.
  // At exactly 9.0 seconds the window has expired.
  a.autoplay_expired = autoplay && qa.hold_plaque == 0 && window.shown_time >= kWeekEndAutoplaySeconds;
  return a;
}

void stop_sound_test(int& voice, AudioEngine& audio) {
  if (voice >= 0) audio.stop_voice(voice);
  // Clearing the slot makes a second stop do nothing, instead of stopping whatever voice the old
  // number names by then.
  voice = -1;
}

bool sound_test(SoundTestClip& test, int& voice, AudioEngine& audio, const std::filesystem::path& game_root) {
  if (!test.loaded) {
    // Set before the attempt, so a missing file is looked up once; later calls find the clip empty
    // and return false.
    test.loaded = true;
    if (const auto path = resolve_data_path(game_root, "Sound/Test.wav")) test.clip = load_wav(path->string());
  }
  if (test.clip.samples.empty()) return false;
  stop_sound_test(voice, audio);
  voice = audio.start_voice(test.clip, 1.0f, 1.0f);
  return voice >= 0;
}

namespace {
void mark_track(CdPanel& panel) {
  panel.track_buttons = {};
  // Track 4 lights index 2; a track outside 2 to 5, such as the ambience track 6, lights none.
  if (panel.track >= 2 && panel.track <= 5) panel.track_buttons[static_cast<std::size_t>(panel.track - 2)] = 1;
}
}  // namespace

void cd_panel_from_settings(const Soundtrack& s, CdPanel& panel) {
  // With both ambiences on the play modes do not apply.
  const bool both = s.game_ambient && s.interface_ambient;
  // 2 is a third state beside off (0) and on (1), and it hides the stored setting.
  panel.random = both ? 2 : static_cast<std::uint8_t>(s.random_play);
  panel.continuous = both ? 2 : static_cast<std::uint8_t>(s.cont_play);
  panel.repeat = both ? 2 : static_cast<std::uint8_t>(s.repeat_play);
  panel.game_ambient = static_cast<std::uint8_t>(s.game_ambient);
  panel.interface_ambient = static_cast<std::uint8_t>(s.interface_ambient);
  // Uses the track already in the panel, as the settings copied here do not change it.
  mark_track(panel);
}

void cd_panel_mode(const Soundtrack& s, CdPanel& panel) {
  constexpr std::int32_t kAmbienceTrack = 6;
  if (!s.interface_ambient) {
    panel.track = s.current_track;
    mark_track(panel);
  } else if (s.game_ambient) {
    // Reached with both ambiences on; with the interface ambience alone the panel keeps its track.
    panel.track = kAmbienceTrack;
  }
}

int tutorial_end_choice(bool has_scenario_name, bool tutorial) {
  if (!has_scenario_name) return 0;
  return tutorial ? 2 : 1;
}

void draw_hint_text(present::Framebuffer& frame, const present::Font* font, int x, int y, int scale,
                    std::uint32_t colour, std::string_view text) {
  if (font != nullptr) {
    font->draw(frame, x, y, text, colour, 1);
  } else {
    frame.draw_text(x, y, scale, colour, text);
  }
}

bool order_armed(const ui::ArmedOrder& armed) { return armed.armed(); }

bool action_present(const InputActions& actions, std::uint8_t action, std::uint8_t screens) {
  return actions.count(action, screens) > 0;
}

MapCells map_size_cells(const core::CellMap& map) {
  return {static_cast<int>(map.width_cells()), static_cast<int>(map.height_cells())};
}

std::string place_phrase(const core::World& world, int col, int row) { return world.describe_place(col, row, false); }

void reset_tick_profile(core::World& world) { world.tick_profile = {}; }

void copy_news_story(core::World& world, const core::NewsStory& story) { world.news_stories[1] = story; }

}  // namespace vyr::game
