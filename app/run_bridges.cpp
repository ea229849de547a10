#include "app/run_bridges.h"

#include <algorithm>
#include <cstdio>

#include "app/frame_context.h"
#include "app/screen_switch.h"
#include "app/steady_time.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/ui_state.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"

namespace vyr::game {

void stamp_hall_of_fame(Commands& commands) { stamp_hall_of_fame(commands, static_cast<std::uint32_t>(steady_ns())); }

void stamp_hall_of_fame(Commands& commands, std::uint32_t clock_low) {
  if (commands.world.hof_stamp != 0) return;
  const std::uint32_t stamp = clock_low | 1u;
  commands.hof_record({static_cast<std::int32_t>(stamp)});
}

double street_pass(const FrameContext& fc, const platform::InputFrame& input, float& zoom, bool invert_pan,
                   ui::StreetScreen& street) {
  street.zoom_at(fc, input, zoom, invert_pan);
  street.clamp_camera(fc);
  const double start = steady_seconds();
  street.draw(fc);
  return steady_seconds() - start;
}

void reselect_after_command(ui::UiState& ui, const ui::WorldFacts& facts, CmdId cmd, const CmdResult& result) {
  if (!reselects_after(cmd, result)) return;
  ui.reselect_unit(facts);
  ui.plan_dirty = true;
}

}  // namespace vyr::game
