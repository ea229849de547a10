#pragma once
// The glue between the front end and a running game: CONTINUE, PLAY of a
// catalogue entry, a new random city, replay and restart, RESUME; the reset
// of every session-bound object before a game starts; the return to the
// menu and the end of a session; the reset of the in-game interface; and
// the start-up failure box.
#include <cstdint>
#include <functional>
#include <string>

namespace vyr::core {
class World;
}

namespace vyr::game {

class AudioEngine;
struct Camera;
struct CommandJournal;
class Commands;
class GameCatalogue;
class GameSession;
class ScreenSwitch;
class SessionTick;
class SoundCues;
struct AppConfig;
struct GameScreens;

struct MenuState;

namespace ui {
struct DialogRequest;
struct UiState;
class UiCues;
class WorldFacts;
namespace book {
struct BookContext;
struct PressTracker;
struct DragPayload;
}  // namespace book
}  // namespace ui

// What the flows work on; the run fills it once. Pointers marked "may be
// null" are skipped when absent (tests leave them out).
struct FlowRefs {
  core::World* world = nullptr;
  Commands* commands = nullptr;
  GameSession* session = nullptr;
  const GameCatalogue* catalogue = nullptr;  // may be null: no 1998 saves
  ScreenSwitch* screen_switch = nullptr;
  ui::UiState* ui = nullptr;
  ui::DialogRequest* dialog = nullptr;
  MenuState* menu = nullptr;
  const ui::WorldFacts* facts = nullptr;
  ui::UiCues* cues = nullptr;              // may be null
  SoundCues* sound_cues = nullptr;         // may be null
  AudioEngine* audio = nullptr;            // may be null
  GameScreens* screens = nullptr;          // may be null
  const ui::book::BookContext* book = nullptr;  // may be null
  ui::book::PressTracker* book_press = nullptr;  // may be null
  ui::book::DragPayload* book_payload = nullptr;  // may be null
  CommandJournal* journal = nullptr;       // may be null: the command log is off
  SessionTick* session_tick = nullptr;     // may be null
  Camera* camera = nullptr;
  float* zoom = nullptr;  // the run's street zoom variable; may be null
  bool* game_loaded = nullptr;  // the menu's loaded-game flag; may be null
};

// A menu page to open at the next return to the menu.
struct PendingMenuPage {
  std::int32_t page = 0;
  bool set = false;
};

class SessionFlows {
 public:
  explicit SessionFlows(const FlowRefs& refs) : refs(refs) {}

  // Resets every session-bound object: before each started game, by the
  // reset hook, and once at start-up when a run starts straight into play.
  void reset_session();
  // Zoom 1 over the city's centre, then over the player's headquarters.
  void recentre_camera();
  // The CONTINUE button.
  void continue_latest();
  // Starts a catalogue key; deferred when it runs as a queued switch.
  void start_selection(const std::string& key, bool deferred);
  // The menu's new random city, replay of the same city, and the options'
  // restart and new city.
  void new_random_city();
  void play_again();
  void restart_city();
  void new_city_from_options();
  // The frame loop's share of the options' new city: counts the plate's
  // frames down and, at 0, ends a scenario's session or starts a new city.
  void new_city_countdown_step();
  // RESUME from the menu (escape: it came from the Escape key).
  void resume(bool escape);
  // Pause and queue the return to the menu with a fade step.
  void leave_to_menu(int step);
  // The queued part of leave_to_menu, run once the screen is black.
  void pause_to_menu();
  // Ends the session once and returns to the given menu page.
  void end_session(int page);
  // Leaves the book and its overlays and re-centres the camera on the
  // player's headquarters.
  void reset_ui_state();
  // Whether a session is under way; the menu's loaded-game flag follows it.
  void set_session_active(bool active) {
    session_active = active;
    if (refs.game_loaded != nullptr) *refs.game_loaded = active;
  }

  FlowRefs refs;

  int app_mode = 0;  // 0 menu, 1 game
  bool session_active = false;
  bool session_ended = false;
  PendingMenuPage pending_menu_page;
  int test_voice = -1;  // the test sound's voice slot, -1 none
  std::string restart_key;
  // The Hall of Fame's second highlight slot, -1 none (the first is the
  // menu's highlighted row).
  int hof_slot_b = -1;
  bool outcome_announced = false;
  bool cutscene_queued = false;
  // The timed screenshot's clock and its taken flag.
  double shot_clock = 0.0;
  bool shot_taken = false;
  // Frames until the options' new city starts; 0 when none is pending.
  int new_city_countdown = 0;
  // The steady clock's low 32 bits for a game's Hall of Fame identity;
  // tests replace it.
  std::function<std::uint32_t()> clock_low;

 private:
  bool halt_at_week_end() const;
  void open_book_for_planning(bool with_paper);
  void focus_headquarters();
};

// The restart key of a game name: "New City #" and a rest becomes "new:"
// and the rest; any other name is itself.
std::string new_city_name(const std::string& name);

// A message box, and the cursors, need a display: a headless or dummy-driver
// run has none and must not wait on one.
bool display_available();

// A fatal start-up failure: a message box titled "Marrowdale" unless a dump,
// help, QA, autoplay or frame-limit option is set (or there is no display to
// show it on); always 1.
int fatal_box(const AppConfig& config, const std::string& text);

}  // namespace vyr::game
