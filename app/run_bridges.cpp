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
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game {
namespace {

void street_draw(const FrameContext& fc, const core::World& world, StreetRenderer* renderer) {
  constexpr std::uint32_t kBlack = 0xff000000u;
  if (renderer == nullptr) {
    fc.frame->clear(kBlack);
    return;
  }
  renderer->ticks = world.clock.ticks;
  renderer->draw(*fc.frame, *fc.camera, kBlack);
}

}  // namespace

void menu_resume_pass(ScreenSwitch& gate, int& mode, Commands& commands, const std::string& game_name) {
  if (gate.fading() || gate.pending) return;
  gate.queue(kFadeStepStart, [&mode, &commands, &game_name] {
    mode = kModeGame;
    commands.set_paused({false});
    std::printf("[menu] RESUME -> %s\n", game_name.c_str());
  });
}

void stamp_hall_of_fame(Commands& commands) {
  if (commands.world.hof_stamp != 0) return;
  const std::uint32_t stamp = static_cast<std::uint32_t>(steady_ns()) | 1u;
  commands.hof_record({static_cast<std::int32_t>(stamp)});
}

double street_pass(const FrameContext& fc, const platform::InputFrame& input, float& zoom, bool invert_pan,
                   const core::World& world, StreetRenderer* renderer) {
  ui::street_zoom_at(fc, input, zoom, invert_pan);
  ui::street_clamp_camera(fc, world);
  const double start = steady_seconds();
  street_draw(fc, world, renderer);
  return steady_seconds() - start;
}

void reselect_after_command(ui::UiState& ui, const ui::WorldFacts& facts, CmdId cmd, const CmdResult& result) {
  if (!reselects_after(cmd, result)) return;
  ui.reselect_unit(facts);
  ui.plan_dirty = true;
}

}  // namespace vyr::game
