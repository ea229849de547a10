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

void street_zoom_at(const FrameContext& fc, const platform::InputFrame& input, float& zoom, bool invert_pan) {
  Camera& cam = *fc.camera;
  const float old_zoom = zoom;
  const float new_zoom = std::clamp(old_zoom * input.zoom, kStreetZoomMin, kStreetZoomMax);
  zoom = new_zoom;
  cam.set_zoom(new_zoom);
  const float w = static_cast<float>(fc.frame->width);
  const float h = static_cast<float>(fc.frame->height);
  const float m = cam.mirrored ? -1.0f : 1.0f;
  if (new_zoom != old_zoom && old_zoom > 0.0f && input.mouse_x >= 0.0f && input.mouse_x < w &&
      input.mouse_y >= 0.0f && input.mouse_y < h) {
    // The street point under the pointer stays under it.
    const float k = 1.0f / old_zoom - 1.0f / new_zoom;
    cam.x += (input.mouse_x - w / 2) * m * k;
    cam.y += (input.mouse_y - h / 2 - cam.y_offset) * m * k;
  }
  const float s = (invert_pan ? -1.0f : 1.0f) * m;
  cam.x += input.pan_x * s / new_zoom;
  cam.y += input.pan_y * s / new_zoom;
}

void street_clamp_camera(const FrameContext& fc, const core::World& world) {
  const core::CellMap* map = world.city_map();
  if (map == nullptr) return;
  Camera& cam = *fc.camera;
  const float zoom = cam.zoom > 0.0f ? cam.zoom : 1.0f;
  const int view_w = static_cast<int>(static_cast<float>(fc.frame->width - 8 * fc.ui_scale) / zoom);
  float x = cam.x;
  float y = cam.y;
  if (clamp_camera(x, y, static_cast<int>(map->width_cells()), static_cast<int>(map->height_cells()), view_w)) {
    cam.x = x;
    cam.y = y;
  }
}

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
  street_zoom_at(fc, input, zoom, invert_pan);
  street_clamp_camera(fc, world);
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
