/*
 * Carries the interface from the end of one week to the start of the next. log_week_end notices
 * the new week and either shows the paper in an open book or opens a window, which window_step
 * later turns into the same paper. week_prompt asks whether to go on, and its yes runs
 * begin_working_week, which saves before it commits. The steps hand over through flags in the
 * window, the interface state and the dialog, so each can run in a different frame.
 */
#include "app/week_end.h"

#include <cstdio>

#include "app/glue.h"
#include "app/qa_script.h"
#include "app/session_tick.h"
#include "app/weekly_autosave.h"
#include "audio/sound_cues.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/dialog_request.h"
#include "game/ui/plaque_windows.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"

namespace vyr::game {
namespace {

// The game type whose week prompt counts down to a week limit.
constexpr std::int32_t kPowerAfterWeeksGame = 3;

void play_cue(ui::UiCues* cues, int cue) {
  if (cues != nullptr) cues->play_cue(cue);
}

// The book opened on the paper of the week that ended.
void present_paper(ui::UiState& ui, std::uint32_t week) {
  ui.book_open = true;
  ui.news_open = true;
  ui.save_load_open = false;
  ui.news_section = 0;
  ui.news_time = 0.0;
  ui.news_presented = true;
  ui.news_week = week;
}

// The window's week and shown_time stay as they were; window_step still reads the week after
// closing.
void close_window(ui::WeekEndWindow& window) {
  window.shown = false;
  window.ok_pressed = false;
}

}  // namespace

// The week asked about is the counter plus one: week 4 with game type 3 and a final_value of 10
// gives "Week 5 of 10." A limit of 0 or less drops the "of" part.
std::string week_prompt_text(const core::World& world) {
  char text[96];
  const std::int32_t limit = world.setup.final_value;
  if (world.setup.game_type == kPowerAfterWeeksGame && limit > 0) {
    std::snprintf(text, sizeof text, "Week %u of %d. Begin the Working Week?", world.week + 1, limit);
  } else {
    std::snprintf(text, sizeof text, "Week %u. Begin the Working Week?", world.week + 1);
  }
  return text;
}

void WeekEnd::week_prompt() {
  if (refs.world->halted == 0) return;
  ui::UiState& ui = *refs.ui;
  if (!ui.book_open) {
    ui.book_open = true;
    // A week-end window still waiting for its answer is put away here without its paper being
    // presented.
    if (refs.window != nullptr) close_window(*refs.window);
    ui.set_mode(*refs.dialog, 1, 1, false);
    if (refs.facts != nullptr) ui.reselect_unit(*refs.facts);
    ui.booking.reset();
    ui.plan_dirty = true;
  }
  ui::DialogRequest& dialog = *refs.dialog;
  dialog.open = 1;
  dialog.text = week_prompt_text(*refs.world);
  // The callback keeps this object's address, so the WeekEnd must stay in place for as long as the
  // dialog can be answered.
  dialog.on_yes = [this] { begin_working_week(); };
  play_cue(refs.cues, 0);
}

void WeekEnd::begin_working_week() {
  // Saving comes before the commit, so a failed save leaves the plan uncommitted and the selection
  // untouched.
  if (!flush_pending_save()) return;
  refs.commands->commit({});
  refs.ui->clear_selection();
  refs.ui->hint_text.clear();
  if (reset_ui_state) reset_ui_state();
  play_cue(refs.cues, 0);
}

// True also covers having nothing to do: the world runs, or no hook is set.
bool WeekEnd::flush_pending_save() {
  if (refs.world->halted == 0) return true;
  if (!autosave_hook) return true;
  if (autosave_hook()) return true;
  ui::DialogRequest& dialog = *refs.dialog;
  dialog.clear();
  dialog.open = 1;
  dialog.buttons = ui::DialogRequest::kErrorOk;
  dialog.text = kSaveFailedText;
  play_cue(refs.cues, 1);
  return false;
}

void WeekEnd::window_step(double dt, bool answer_action, bool autoplay, const QaScript& qa) {
  if (refs.window == nullptr || !refs.window->shown) return;
  ui::WeekEndWindow& window = *refs.window;
  if (refs.world->outcome >= 2) {
    close_window(window);
    return;
  }
  window.shown_time += dt;
  if (!week_end_answered(week_end_answer(window, answer_action, autoplay, qa))) return;
  close_window(window);
  present_paper(*refs.ui, window.week);
  if (refs.facts != nullptr) refs.ui->reselect_unit(*refs.facts);
  play_cue(refs.cues, 0);
  std::printf("[news] week %u paper presented\n", window.week);
}

void WeekEnd::paper_autoplay_step(double dt, bool autoplay) {
  ui::UiState& ui = *refs.ui;
  if (!autoplay || !ui.book_open || !ui.news_open) return;
  ui.news_time += dt;
  // present_paper started the count at 0, so with steps of 0.5 the sixth reaches 3.0 and dismisses
  // the paper.
  if (ui.news_time < kPaperAutoplaySeconds) return;
  // Copied before the reset, which may change news_week, because the printed line still needs it.
  const std::uint32_t week = ui.news_week;
  if (reset_ui_state) reset_ui_state();
  std::printf("[news] week %u paper auto-dismissed (autoplay)\n", week);
}

void log_week_end(SessionTick& tick, ui::WeekEndWindow& window, unsigned week_before) {
  const core::World& world = *tick.refs.world;
  if (world.week == week_before) return;
  ui::UiState& ui = tick.ui;
  if (tick.sound_cues != nullptr) tick.sound_cues->reset_transients();
  if (world.outcome == 0 && tick.on_week_change) tick.on_week_change();
  ui.news_pages.fill(0);
  const core::EconomyWeek& report = world.economy_week;
  if (report.legal_count >= 1) {
    std::printf("[week %u] %d businesses  income $%ld  costs $%ld  net $%ld\n",
                static_cast<unsigned>(report.week), report.legal_count, static_cast<long>(report.legal_income),
                static_cast<long>(report.legal_cost), static_cast<long>(report.legal_net));
  }
  // The sound reset, the page reset and the printed line above also apply to runs that stop here.
  if (!tick.interactive || world.outcome != 0) return;
  const auto week = static_cast<std::uint32_t>(report.week);
  if (ui.book_open) {
    present_paper(ui, week);
    if (tick.on_paper_presented) tick.on_paper_presented();
    ui.plan_dirty = true;
    std::printf("[news] week %u paper presented\n", week);
    return;
  }
  window.shown = true;
  window.week = week;
  // Restarted so that the wait before an autoplay answer is measured from the opening of this
  // week's window.
  window.shown_time = 0.0;
  window.ok_pressed = false;
}

bool autosave_from_tick(SessionTick& tick, float focus_x, float focus_y, float zoom) {
  const bool ok = autosave_week(*tick.refs.world, tick.game_name, focus_x, focus_y, zoom);
  tick.autosave_failed = !ok;
  return ok;
}

}  // namespace vyr::game
