#include "app/week_end.h"

#include "app/session_tick.h"

namespace vyr::game {

// TODO: bodies follow the declarations' first commit.
void WeekEnd::week_prompt() {}
void WeekEnd::begin_working_week() {}
bool WeekEnd::flush_pending_save() { return true; }
void WeekEnd::window_step(double, bool, bool, bool) {}
void WeekEnd::paper_autoplay_step(double, bool) {}
void log_week_end(SessionTick&, ui::WeekEndWindow&, unsigned) {}
std::string week_prompt_text(const core::World&) { return {}; }
bool autosave_from_tick(SessionTick&, float, float, float) { return true; }

}  // namespace vyr::game
