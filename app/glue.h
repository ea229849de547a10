#pragma once
// Small operations of the application shell that the frame loop, the
// session flows and the hooks share: the pointer rule, the week-end
// window's answer, the options page's sound test and CD panel, and one-line
// predicates read in more than one place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "audio/pcm_clip.h"

namespace vyr::core {
class CellMap;
class World;
struct NewsStory;
class SimClock;
}  // namespace vyr::core
namespace vyr::present {
struct Font;
struct Framebuffer;
}  // namespace vyr::present

namespace vyr::game {

class AudioEngine;
class GameSession;
class InputActions;
class QaScript;
class Soundtrack;
struct CdPanel;
struct LeaderIdentity;

namespace ui {
struct ArmedOrder;
class WeekEndWindow;
}  // namespace ui

// The session's gang set-ups: the given one first, the other three blank.
void set_gang_setups(GameSession& session, const LeaderIdentity& setup);

// Whether the pointer shows in the game: never while the rotation glides;
// else while paused, at a speed below 8x, or over the open book.
bool pointer_visible(bool not_gliding, const core::SimClock& clock, bool book_open);

// The week-end window is answered by its button, the answer action, or
// (autoplay only, no scripted hold) after 9 seconds open.
inline constexpr double kWeekEndAutoplaySeconds = 9.0;
struct WeekEndAnswer {
  bool continue_pressed = false;
  bool answer_action = false;
  bool autoplay_expired = false;
};
bool week_end_answered(const WeekEndAnswer& answer);
WeekEndAnswer week_end_answer(const ui::WeekEndWindow& window, bool answer_action, bool autoplay, const QaScript& qa);

// The options page's test sound, loaded at most once per process.
struct SoundTestClip {
  bool loaded = false;
  PcmClip clip;
};
// Starts the test sound on a looping voice, whose slot goes into voice (-1
// none); a test still looping there is stopped first, so no loop is left
// that nothing could stop. True when a voice started.
bool sound_test(SoundTestClip& test, int& voice, AudioEngine& audio, const std::filesystem::path& game_root);
// Stops the looping test sound, if any; the slot becomes -1.
void stop_sound_test(int& voice, AudioEngine& audio);

// The CD panel as the soundtrack's settings show it, and its mode.
void cd_panel_from_settings(const Soundtrack& soundtrack, CdPanel& panel);
void cd_panel_mode(const Soundtrack& soundtrack, CdPanel& panel);

// The clock runs unpaused at 8x or more.
bool clock_running_fast(const core::SimClock& clock);
// 0 without a scenario name, 1 for a scenario, 2 for a tutorial.
int tutorial_end_choice(bool has_scenario_name, bool tutorial);
// A hint line: with a font at scale 1, else the built-in text at scale.
void draw_hint_text(present::Framebuffer& frame, const present::Font* font, int x, int y, int scale,
                    std::uint32_t colour, std::string_view text);
// An order or the rotate pivot is armed.
bool order_armed(const ui::ArmedOrder& armed);
// The action is present for the screens.
bool action_present(const InputActions& actions, std::uint8_t action, std::uint8_t screens);
// The map's size in cells.
struct MapCells {
  int width = 0;
  int height = 0;
};
MapCells map_size_cells(const core::CellMap& map);
// The world's phrase for a place.
std::string place_phrase(const core::World& world, int col, int row);
// The world's tick timing back to nothing.
void reset_tick_profile(core::World& world);
// The headless newspaper's story goes into the world's second story slot.
void copy_news_story(core::World& world, const core::NewsStory& story);

}  // namespace vyr::game
