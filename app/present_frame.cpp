/*
 * Fades the finished frame in place, shows it, then writes the screenshots asked for in this pass.
 * Since the fade changes the frame's own pixels, the window, the QA shot and the screenshot get
 * the same darkened picture. present_frame drives the order and leaves the QA shot to
 * qa_after_present and the PNG to write_shot.
 */
#include "app/present_frame.h"

#include <cstdio>
#include <new>
#include <span>
#include <sstream>
#include <string>

#include "app/app_config.h"
#include "app/qa_script.h"
#include "app/screen_switch.h"
#include "app/steady_time.h"
#include "core/world/world.h"
#include "platform/input/input_frame.h"
#include "platform/known_folder.h"
#include "platform/private_file.h"
#include "platform/window/platform.h"
#include "platform/window/present_profile.h"
#include "present/framebuffer.h"
#include "present/png.h"

namespace vyr::game {

std::filesystem::path shot_path() { return platform::temp_folder() / kShotFileName; }

bool write_shot(const std::filesystem::path& path, const present::Framebuffer& frame) {
  // The product is taken in size_t, since two large ints could overflow. A 640 x 480 frame needs
  // at least 307200 pixels here, or the encoder would read past them.
  if (frame.width < 1 || frame.height < 1 ||
      frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return false;
  }
  try {
    std::ostringstream png;
    if (!present::encode_png(png, frame.width, frame.height,
                             reinterpret_cast<const std::uint8_t*>(frame.pixels.data()))) {
      return false;
    }
    const std::string bytes = std::move(png).str();
    return platform::write_private_file(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void qa_after_present(QaScript& qa, const present::Framebuffer& frame, bool& running) {
  if (qa.shot_path.empty()) return;
  if (present::write_png(qa.shot_path, frame.width, frame.height, frame.rgba_bytes())) {
    std::printf("[qa] shot -> %s\n", qa.shot_path.c_str());
  }
  // Cleared after a failed write too, so a shot is tried once.
  qa.shot_path.clear();
  if (qa.finished()) {
    std::printf("[qa] script done\n");
    running = false;
  }
  std::fflush(stdout);
}

void present_frame(const PresentContext& ctx, bool menu_frame) {
  present::Framebuffer& frame = *ctx.frame;
  platform::PresentProfile& profile = platform::render_profile();
  const bool profiling = profile.enabled();
  const double t0 = profiling ? steady_seconds() : 0.0;
  ctx.screen_switch->fade.apply(reinterpret_cast<std::uint8_t*>(frame.pixels.data()), frame.pixels.size());
  if (profiling) profile.add_pack(steady_seconds() - t0);
  ctx.platform->present(frame.width, frame.height, frame.pixels.data());

  if (ctx.qa != nullptr && ctx.running != nullptr) qa_after_present(*ctx.qa, frame, *ctx.running);

  const bool game = *ctx.mode == kModeGame;
  bool timed = false;
  // The clock runs only in game-mode passes, so with shot_after 30 the shot falls in the first one
  // that brings it to 30 seconds or more.
  if (!menu_frame) {
    if (game) *ctx.shot_clock += ctx.dt;
    timed = ctx.config->shot_after >= 1 && !*ctx.shot_taken && game &&
            *ctx.shot_clock >= static_cast<double>(ctx.config->shot_after);
  }
  if (!ctx.input->f12 && !timed) return;

  const std::filesystem::path path = shot_path();
  if (write_shot(path, frame)) {
    if (menu_frame) {
      std::printf("[app] screenshot -> %s\n", path.c_str());
    } else {
      std::printf("[app] screenshot -> %s (t=%.0fs week %u)\n", path.c_str(), *ctx.shot_clock,
                  static_cast<unsigned>(ctx.world->week));
    }
    std::fflush(stdout);
  }
  // Set even when the write failed, so the session gets one timed attempt. F12 in the same pass
  // shares that file; F12 alone leaves the flag clear.
  if (timed) *ctx.shot_taken = true;
}

}  // namespace vyr::game
