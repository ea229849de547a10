#include "app/dumps.h"

#include <cmath>
#include <cstdio>

#include "app/app_config.h"
#include "app/frame_context.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/portraits.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"

namespace vyr::game {

bool dump_side_ok(std::int32_t side) { return side >= 1 && side <= kMaxDumpSide; }

void draw_dump_frame(present::Framebuffer& frame, const AppConfig& config, const core::World& world,
                     StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent) {
  frame.clear(kFreshFrameColour);
  Camera camera;
  place_street_camera(camera, config.focus_col, config.focus_row, extent);
  // A zoom that is not a number would stay in the camera and blank the view.
  if (config.zoom != 1.0f && !std::isnan(config.zoom)) camera.set_zoom(config.zoom);
  if (renderer == nullptr) return;
  renderer->cut_away = config.cutaway != 0;
  renderer->ticks = world.clock.ticks + static_cast<std::uint64_t>(config.sim_ticks > 0 ? config.sim_ticks : 0);
  renderer->draw(frame, camera);
}

// The clock and the business pop-up are drawn over the street once their
// windows exist; until then every frame dump is the street alone.
int dump_frame(const AppConfig& config, core::World& world, StreetRenderer* renderer,
               const std::array<std::int32_t, 4>& extent) {
  if (config.sim_ticks > 0) {
    world.run_ticks(config.sim_ticks);
    std::printf("[app] ran %d sim ticks before dump\n", config.sim_ticks);
  }
  bool written = false;
  if (dump_side_ok(config.width) && dump_side_ok(config.height)) {
    present::Framebuffer frame(config.width, config.height);
    draw_dump_frame(frame, config, world, renderer, extent);
    written = present::write_png(config.dump_frame, frame.width, frame.height, frame.rgba_bytes());
  }
  if (!written) {
    std::fprintf(stderr, "[app] dump-frame write failed\n");
    return 1;
  }
  std::printf("[app] dumped frame to %s (%dx%d)\n", config.dump_frame.c_str(), config.width, config.height);
  return 0;
}

std::optional<int> serve_picture_dump(const AppConfig& config, const AppAssets& assets, core::World& world,
                                      StreetRenderer* renderer, const std::array<std::int32_t, 4>& extent) {
  if (!config.dump_portraits.empty() && assets.heads_640) {
    // The sheet that is not written ends the run as a failure.
    return dump_portraits(*assets.heads_640, config.dump_portraits) < 0 ? 1 : 0;
  }
  const char* refused = !config.dump_menu.empty()        ? "--dump-menu"
                        : !config.dump_clipboard.empty() ? "--dump-clipboard"
                                                         : nullptr;
  if (refused != nullptr) {
    std::fprintf(stderr, "[app] %s: picture dumps are not available in this build\n", refused);
    return 1;
  }
  if (!config.dump_frame.empty()) return dump_frame(config, world, renderer, extent);
  return std::nullopt;
}

}  // namespace vyr::game
