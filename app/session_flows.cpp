/*
 * Moves the program between the menu and a running game and clears per-game state on the way. A
 * start first has the session load or make the world, then places the camera, runs reset_session
 * and turns the mode to game. Replays, restarts, new cities and the return to the menu go through
 * the fade gate as callbacks, so as a rule they run later than the call that asked for them. The
 * flags, the pending page and the restart key on the object carry what one step decided to the
 * next.
 */
#include "app/session_flows.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <filesystem>

#include "app/app_config.h"
#include "app/game_screens.h"
#include "app/glue.h"
#include "app/run_bridges.h"
#include "app/run_log.h"
#include "app/screen_switch.h"
#include "app/session_tick.h"
#include "app/steady_time.h"
#include "app/week_end.h"
#include "audio/audio_engine.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "game/commands/command_journal.h"
#include "game/commands/commands.h"
#include "game/frontend/game_catalogue.h"
#include "game/frontend/game_session.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/dialog_request.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "platform/window/message_box.h"
#include "present/street/camera.h"
#include "save/save_peek.h"

namespace vyr::game {
namespace {

constexpr const char* kBoxTitle = "Marrowdale";
// The book's page kinds the interface reset leaves.
constexpr std::int32_t kNewsPage = 11;
constexpr std::int32_t kSaveLoadPage = 13;
constexpr std::int32_t kRightOverlayPage = 9;
// Frames the please-wait plate shows before a new city is generated.
constexpr int kNewCityFrames = 2;

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The part of a path after its last slash or backslash.
std::string file_part(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The first gang the player plays with a headquarters, or null.
const core::GangRecord* human_headquarters(const core::World& world) {
  for (const core::GangRecord& g : world.gangs) {
    if (g.human != 0 && g.hq_x >= 0) return &g;
  }
  return nullptr;
}

}  // namespace

std::string new_city_name(const std::string& name) {
  if (name.size() >= kNewCityPrefix.size() && starts_with(name, kNewCityPrefix)) {
    return std::string(kNewPrefix) + name.substr(kNewCityPrefix.size());
  }
  return name;
}

// The driver variable is asked first: with "dummy" or "offscreen" the answer is no even where
// DISPLAY is set. Other drivers still need one of the two display variables, and one set to an
// empty text counts as not set.
bool display_available() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr) {
    const std::string_view d(driver);
    if (d == "dummy" || d == "offscreen") return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int fatal_box(const AppConfig& config, const std::string& text) {
  if (!config.has_dump_option() && display_available()) platform::show_message_box(kBoxTitle, text);
  return 1;
}

bool SessionFlows::halt_at_week_end() const { return refs.world->halt_at_week_end != 0; }

void SessionFlows::focus_headquarters() {
  if (refs.camera == nullptr) return;
  // Without a headquarters the camera is left where it stands, which is why recentre_camera sets
  // the city's centre first and calls this last.
  if (const core::GangRecord* g = human_headquarters(*refs.world)) {
    const ScreenPoint p = iso_cell_origin(g->hq_x, g->hq_y);
    refs.camera->x = p.x;
    refs.camera->y = p.y;
  }
}

// Call it once the world holds the game about to be played, because the journal's fingerprint and
// the news digest work on that world. It leaves app_mode, session_active and restart_key alone;
// the callers set those.
void SessionFlows::reset_session() {
  ui::UiState& ui = *refs.ui;
  core::World& world = *refs.world;
  ui.reset_order_composer();

  // The last game's sounds end; the transient reset also stops the
  // effects of category 1.
  if (SoundCues* cues = refs.sound_cues) {
    cues->reset_transients();
    cues->stop_all();
    cues->loops.clear();
    if (cues->engine != nullptr) cues->engine->stop_bark();
    cues->reset_transients();
    cues->book_voices.clear();
    cues->previous_loops.clear();
  }

  if (refs.screens != nullptr) refs.screens->stack.reset_order();
  // The journal is there only while the command log records.
  if (refs.journal != nullptr) refs.journal->restart(save_fingerprint(world));

  if (GameScreens* s = refs.screens) {
    s->popup_latch = false;
    s->popup.hovered_id = 0;
    s->popup.dwell = 0.0;
    s->chip.state.shown = false;
    s->quit.close();
    s->strip.title.clear();
    s->hovered_col = -1;
    s->hovered_row = -1;
    s->armed.state = ui::ArmedOrder::kNone;
    s->armed.mode = 0;
  }
  if (refs.book_press != nullptr) *refs.book_press = ui::book::PressTracker{};
  if (refs.book_payload != nullptr) *refs.book_payload = ui::book::DragPayload{};
  refs.dialog->clear();

  if (GameScreens* s = refs.screens) {
    s->week_end.shown = false;
    s->week_end.ok_pressed = false;
    s->week_end.shown_time = 0.0;
    s->reader.reset();
    s->watches.close_all();
  }

  // These belong to one game. A slot of 0 or more left over from the last one could send
  // pause_to_menu to the Hall of Fame.
  outcome_announced = false;
  cutscene_queued = false;
  hof_slot_b = -1;

  // A clock_low that is set wins; otherwise the cast drops the upper half of the nanosecond count,
  // so 4294967301 becomes 5.
  stamp_hall_of_fame(*refs.commands, clock_low ? clock_low() : static_cast<std::uint32_t>(steady_ns()));

  ui.news_presented = false;
  world.start_news_digest();

  // The autosave reads the camera when the week rolls, not now; a failed
  // save is the tick's to tell.
  Camera* camera = refs.camera;
  SessionTick* tick = refs.session_tick;
  // The hook holds copies of the two pointers, not this object, so tick and camera must live as
  // long as the world can call it. Without a camera it passes position 0, 0 and zoom 1.
  world.autosave_hook = [tick, camera] {
    if (tick == nullptr) return;
    const float x = camera != nullptr ? camera->x : 0.0f;
    const float y = camera != nullptr ? camera->y : 0.0f;
    const float zoom = camera != nullptr ? camera->zoom : 1.0f;
    (void)autosave_from_tick(*tick, x, y, zoom);
  };

  shot_clock = 0.0;
  shot_taken = false;

  if (refs.facts != nullptr) ui.reselect_unit(*refs.facts);
  ui.booking.reset();
  ui.plan_dirty = true;
}

void SessionFlows::recentre_camera() {
  if (refs.zoom != nullptr) *refs.zoom = 1.0f;
  if (refs.camera == nullptr) return;
  refs.camera->set_zoom(1.0f);
  if (refs.session != nullptr) {
    const auto& b = refs.session->scroll_bounds;  // left, top, right, bottom
    // The midpoint of the scroll bounds: a left of -300 and a right of 500 put x at 100.
    refs.camera->x = static_cast<float>(b[0] + b[2]) * 0.5f;
    refs.camera->y = static_cast<float>(b[1] + b[3]) * 0.5f;
  }
  focus_headquarters();
}

void SessionFlows::continue_latest() {
  MenuState& menu = *refs.menu;
  const std::string leader = ui::short_person_name(menu.first_name, menu.last_name);
  std::string message;
  const std::string path = GameCatalogue::latest_own_save().string();
  std::string name;
  std::uint32_t week = 0;
  std::uint32_t blocks_w = 0;
  std::uint32_t blocks_h = 0;
  // The header is read before the start because its name becomes the restart key; if it cannot be
  // read, this attempt is skipped and the catalogue's first save is tried.
  if (!path.empty() && core::peek_save_header(path, &name, &week, &blocks_w, &blocks_h)) {
    const StartResult r = refs.session->start_own_save(path, menu.economy % 3, menu.opponents, leader);
    if (r.ok) {
      recentre_camera();
      reset_session();
      refs.ui->reset_text_edit();  // no team name stays half edited in the new game
      restart_key = new_city_name(name);
      app_mode = kModeGame;
      set_session_active(true);
      refs.commands->set_paused({false});
      std::printf("[menu] CONTINUE -> %s week %u (%s)\n", name.c_str(), week, file_part(path).c_str());
      refs.session->log_scene_config("continue");
      return;
    }
    const core::CellMap* map = refs.world->city_map();
    if (r.replaced && map != nullptr && blocks_w != 0 && (blocks_w != map->blocks_w || blocks_h != map->blocks_h)) {
      message = "SAVE IS A " + std::to_string(blocks_w) + "x" + std::to_string(blocks_h) +
                " CITY (CLI MAP-SIZE SESSION)";
      std::printf("[menu] CONTINUE REFUSED <- %s | %s\n", file_part(path).c_str(), message.c_str());
    }
  }
  if (refs.catalogue != nullptr && !refs.catalogue->original_saves.empty()) {
    start_selection(refs.catalogue->original_saves.front(), false);
  }
  // start_selection returns nothing, so its success is read from the mode, which it turns to game
  // only after a start that worked.
  if (app_mode != kModeMenu) return;
  // A failed start_selection has already put up a notice with its cue. Looking first keeps the cue
  // from sounding twice, while the text is still replaced.
  const bool was_showing = menu.notice_showing();
  menu.set_notice(message.empty() ? std::string("CONTINUE FAILED - SAVE UNREADABLE") : "CONTINUE REFUSED - " + message);
  if (!was_showing && refs.cues != nullptr) refs.cues->play_cue(1);
}

// The flows' own state changes only once the session's result is known. A direct call hands the
// menu's leader identity to the session first; a deferred one leaves the gang setups as they are.
void SessionFlows::start_selection(const std::string& key, bool deferred) {
  MenuState& menu = *refs.menu;
  ui::UiState& ui = *refs.ui;
  GameSession& session = *refs.session;
  if (!deferred) {
    LeaderIdentity setup;
    setup.first_name = menu.first_name;
    setup.nickname = menu.nickname;
    setup.last_name = menu.last_name;
    setup.female = menu.female;
    // Only the low four bits are handed on, so 18 would arrive as 2.
    setup.ethnic_group = menu.ethnic_group & 0xF;
    setup.face = menu.packed_face();
    set_gang_setups(session, setup);
  }
  const std::string leader = ui::short_person_name(menu.first_name, menu.last_name);
  const StartResult r = session.start_key(key, menu.economy % 3, menu.opponents, leader);
  if (r.from_save) {
    if (refs.facts != nullptr) ui.reselect_unit(*refs.facts);
    ui.booking.reset();
    ui.plan_dirty = true;
  }
  if (!r.ok) {
    // A failed start can already have replaced the world, so what belonged to the old game is
    // reset, and the emptied key makes restart_city do nothing.
    if (r.replaced) {
      reset_session();
      set_session_active(false);
      restart_key.clear();
    }
    std::string status;
    if (!r.message.empty()) {
      status = "LOAD REFUSED - " + r.message;
    } else {
      const std::string entry = starts_with(key, kOwnSavePrefix)
                                    ? key.substr(kOwnSavePrefix.size())
                                    : (refs.catalogue != nullptr ? refs.catalogue->entry_label(key) : key);
      status = "LOAD FAILED - " + entry;
      if (!r.error.empty()) status = load_failure_caption(r.error, RunLog::active());
    }
    menu.set_notice(status);
    if (refs.cues != nullptr) refs.cues->play_cue(1);
    return;
  }

  core::World& world = *refs.world;
  if (starts_with(key, kNewPrefix)) {
    refs.commands->set_player_name({leader});
    refs.commands->set_player_colour({static_cast<std::uint32_t>(menu.colour)});
  }
  recentre_camera();
  reset_session();
  refs.ui->reset_text_edit();  // no team name stays half edited in the new game
  // Taken from the result, not the argument: a random city is asked for with the bare prefix,
  // which could not name the same city again.
  restart_key = r.key;
  app_mode = kModeGame;
  set_session_active(true);
  session_ended = false;
  refs.commands->set_paused({false});
  // A game that is not from a save is halted here and opens with the paper; a loaded one opens the
  // book only if its world is halted already. Without the week-end flag neither happens and play
  // starts at once.
  if (halt_at_week_end() && !r.from_save && !starts_with(key, kSavePrefix)) {
    refs.commands->halt({});
    open_book_for_planning(true);
  } else if (halt_at_week_end() && world.halted != 0) {
    open_book_for_planning(false);
  }
  std::printf("[menu] PLAY -> %s\n", key.c_str());
  session.log_scene_config("menu");
}

// Must run after reset_session, which clears news_presented; with the paper it is set again here,
// so this week's paper counts as shown.
void SessionFlows::open_book_for_planning(bool with_paper) {
  ui::UiState& ui = *refs.ui;
  ui.book_open = true;
  if (refs.screens != nullptr) refs.screens->week_end.shown = false;
  ui.set_mode(*refs.dialog, 1, 1, false);
  if (refs.facts != nullptr) ui.reselect_unit(*refs.facts);
  ui.booking.reset();
  ui.plan_dirty = true;
  if (!with_paper) return;
  ui.news_open = true;
  ui.news_presented = true;
  ui.news_week = refs.world->week;
  ui.news_section = 0;
}

void SessionFlows::new_random_city() {
  // The callback keeps a bare this pointer, so the object must outlive a pending switch.
  refs.screen_switch->queue(kFadeStepStart, [this] { start_selection(std::string(kNewPrefix), true); });
}

void SessionFlows::play_again() {
  refs.screen_switch->queue(kFadeStepStart, [this] { start_selection(restart_key, true); });
}

void SessionFlows::restart_city() {
  if (restart_key.empty()) return;
  std::printf("[options] restart city -> %s\n", restart_key.c_str());
  refs.screen_switch->queue(kFadeStepStart, [this] { start_selection(restart_key, true); });
}

void SessionFlows::new_city_from_options() {
  std::printf("[options] new city -> please-wait plate\n");
  ui::DialogRequest& dialog = *refs.dialog;
  dialog.clear();
  dialog.text = "Generating new city. Please wait.....";
  dialog.buttons = ui::DialogRequest::kPleaseWait;
  dialog.open = 1;
  // The start is put off so that the plate can be drawn first; start_selection does its work in
  // one call, with no frame in between.
  new_city_countdown = kNewCityFrames;
}

void SessionFlows::new_city_countdown_step() {
  if (new_city_countdown <= 0) return;
  // From 2 the first call leaves 1 and returns, and the second reaches 0 and goes on. After that
  // the check above ignores calls until the plate is opened again.
  if (--new_city_countdown > 0) return;
  const core::World& world = *refs.world;
  // A scenario's or a tutorial's world is no generated city: its session
  // ends instead.
  const std::string& name = refs.session->game_name;
  const bool scenario_world = !starts_with(name, kNewCityPrefix) && !starts_with(name, kSavePrefix);
  if (const int choice = tutorial_end_choice(scenario_world, world.tutorial != 0); choice != 0) {
    // The plate is not cleared on this path: the page set by end_session makes pause_to_menu clear
    // the dialog when the switch runs.
    end_session(choice == 2 ? static_cast<int>(MenuPage::kTutorials) : static_cast<int>(MenuPage::kScenarios));
    return;
  }
  refs.dialog->clear();
  refs.screen_switch->queue(kFadeStepStart, [this] { start_selection(std::string(kNewPrefix), true); });
}

void SessionFlows::resume(bool escape) {
  app_mode = kModeGame;
  refs.commands->set_paused({false});
  std::printf(escape ? "[menu] RESUME (ESC) -> %s\n" : "[menu] RESUME -> %s\n", refs.session->game_name.c_str());
}

void SessionFlows::leave_to_menu(int step) {
  if (refs.audio != nullptr) stop_sound_test(test_voice, *refs.audio);
  test_voice = -1;
  refs.ui->drag_on = 0;
  // Paused at once, not only in the callback, so the world does not run on behind the fade-out.
  refs.commands->set_paused({true});
  refs.screen_switch->queue(step, [this] { pause_to_menu(); });
}

void SessionFlows::pause_to_menu() {
  MenuState& menu = *refs.menu;
  app_mode = kModeMenu;
  menu.page = static_cast<std::int32_t>(MenuPage::kMain);
  // A page asked for by end_session wins over the Hall of Fame and is used up here, so it does not
  // steer the next return.
  if (pending_menu_page.set) {
    refs.dialog->clear();
    menu.page = pending_menu_page.page;
    pending_menu_page.set = false;
  } else if (refs.world->outcome >= 2 && hof_slot_b >= 0) {
    menu.page = static_cast<std::int32_t>(MenuPage::kHallOfFame);
    // Slots 0 to 2 open view 0, and slots from 3 up open view 1.
    menu.hof_view = hof_slot_b > 2 ? 1 : 0;
  }
  menu.selection = -1;
  menu.scroll = 0;
  menu.overview_step = 0;
  refs.commands->set_paused({true});
  std::printf("[menu] paused -> menu\n");
}

void SessionFlows::end_session(int page) {
  // Only the first call gets through; a second would overwrite the page and queue another return.
  if (session_ended) return;
  session_ended = true;
  set_session_active(false);
  restart_key.clear();
  // Set before leaving: the gate runs a switch at once when a fade is already under way, and
  // pause_to_menu reads the page there.
  pending_menu_page = {page, true};
  std::printf("[session] ended -> menu page %d (outcome %d, tutorial %d)\n", page,
              static_cast<int>(refs.world->outcome), refs.world->tutorial != 0 ? 1 : 0);
  leave_to_menu(kFadeStepReturn);
}

void SessionFlows::reset_ui_state() {
  ui::UiState& ui = *refs.ui;
  ui.book_open = false;
  ui.news_open = false;
  ui.news_presented = false;
  ui.save_load_open = false;
  ui.clear_selection();
  ui.hovered_entity = -1;
  ui.hint_text.clear();
  ui.plan_dirty = true;
  if (refs.book != nullptr) ui::book::close_clipboard(*refs.book);
  // An overlay page gives way to the one remembered from before it: with 11 on the left and 4
  // remembered, the left side goes back to 4. Other pages stay open.
  if (ui.left_page == kNewsPage || ui.left_page == kSaveLoadPage) ui.left_page = ui.prev_left_page;
  if (ui.right_page == kRightOverlayPage || ui.right_page == kNewsPage || ui.right_page == kSaveLoadPage) {
    ui.right_page = ui.prev_right_page;
  }
  focus_headquarters();
  refs.dialog->dismiss();
}

}  // namespace vyr::game
