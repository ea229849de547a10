#pragma once
// The per-frame driver of a running game: steps the World by the frame's
// time and tells the caller the week it stood in before the step, from
// which the week change is seen. Holds no simulation state of its own.
#include <cstdint>
#include <functional>
#include <string>

#include "app/app_refs.h"

namespace vyr::game {

class SoundCues;

namespace ui {
class MsgReader;
struct UiState;
}  // namespace ui

// Wall-clock seconds one frame may spend in the simulation at the top speed.
inline constexpr double kSimBudgetSeconds = 0.025;

class SessionTick {
 public:
  // game_name is the running game's name (the weekly autosave's name);
  // interactive says whether week ends are presented to the player.
  SessionTick(const AppRefs& refs, SoundCues* sound_cues, ui::UiState& ui, ui::MsgReader& reader,
              const std::string& game_name, bool interactive, std::function<void()> on_week_change,
              std::function<void()> on_paper_presented);

  // Pumps the World for dt seconds unless it has an outcome; the wall time
  // spent is added to spent. budgeted hands the pump the wall-clock budget
  // (never for a fixed time step, which must not depend on the machine).
  // Returns the week read before stepping.
  unsigned step(double dt, double& spent, bool budgeted);

  // The sound of the frame after the week end: the cues hear the frame
  // from the street camera. Nothing without sound cues.
  void sound_frame(float camera_x, float camera_y, float zoom, std::uint32_t view_w, std::uint32_t view_h,
                   double dt);

  // After the step: the telegrams the world posted go into the message
  // reader, and those it withdrew leave it. Nothing without the commands.
  void message_text();

  bool autosave_failed = false;
  const AppRefs& refs;
  SoundCues* sound_cues = nullptr;  // may be null
  ui::UiState& ui;
  ui::MsgReader& reader;
  const std::string& game_name;
  bool interactive = false;
  std::function<void()> on_week_change;
  std::function<void()> on_paper_presented;
};

}  // namespace vyr::game
