#pragma once
// The application's side of a week end: what the frame in which the week
// number changed does (sounds, the Hall of Fame pass, the weekly line, the
// paper or the week-end window), the question that ends the planning phase,
// and the weekly save taken while the world is halted.
#include <functional>
#include <string>

#include "app/glue.h"

namespace vyr::core {
class World;
}

namespace vyr::game {

class Commands;
class QaScript;
class SessionTick;

namespace ui {
struct DialogRequest;
struct UiState;
class UiCues;
class WeekEndWindow;
class WorldFacts;
}  // namespace ui

// The disk-space notice of a weekly save that could not be written.
inline constexpr const char* kSaveFailedText =
    "There was an error saving the game. Please check that you have sufficient disk space.";

// Under autoplay the paper the week-end window leads to is dismissed after
// this long.
inline constexpr double kPaperAutoplaySeconds = 3.0;

// What the week end works on; the run fills it once. Pointers marked "may
// be null" are skipped when absent.
struct WeekEndRefs {
  core::World* world = nullptr;
  Commands* commands = nullptr;
  ui::UiState* ui = nullptr;
  ui::DialogRequest* dialog = nullptr;
  ui::WeekEndWindow* window = nullptr;
  const ui::WorldFacts* facts = nullptr;
  ui::UiCues* cues = nullptr;  // may be null
};

class WeekEnd {
 public:
  explicit WeekEnd(const WeekEndRefs& refs) : refs(refs) {}

  // The plaque's and the map page's "Begin the Working Week?" question;
  // nothing while the world runs.
  void week_prompt();
  // The question's yes: the weekly save, then the plan committed and the
  // book closed. Stops at a failed save (its notice is then up).
  void begin_working_week();
  // The weekly save of a halted world; false (with the notice and cue 1)
  // when it could not be written.
  bool flush_pending_save();

  // The frame loop's week-end window: closed at once by an outcome of 2 or
  // more, else answered by its button, the answer action, or under autoplay
  // (unless the script holds the plaque) after a while; the answer opens
  // the book on the paper.
  void window_step(double dt, bool answer_action, bool autoplay, const QaScript& qa);
  // Under autoplay the paper shown in the book is dismissed after
  // kPaperAutoplaySeconds.
  void paper_autoplay_step(double dt, bool autoplay);

  WeekEndRefs refs;
  // The weekly save with the street camera's view (the run's autosave_week).
  std::function<bool()> autosave_hook;
  // The interface reset that closes the book (the session flows').
  std::function<void()> reset_ui_state;
};

// The SessionTick's week-change handling right after its step: voices
// stopped, the Hall of Fame pass (no outcome), the newspaper's section pages
// back to 0, the weekly line of a week with businesses and, in an
// interactive run without an outcome, the paper presented in the open book
// or the week-end window opened. Nothing when the week did not change.
void log_week_end(SessionTick& tick, ui::WeekEndWindow& window, unsigned week_before);

// The question's text for the world's next week, as the dialog shows it.
std::string week_prompt_text(const core::World& world);

// The run's autosave hook: autosave_week of the tick's game with the street
// camera's focus and zoom; sets SessionTick::autosave_failed.
bool autosave_from_tick(SessionTick& tick, float focus_x, float focus_y, float zoom);

}  // namespace vyr::game
