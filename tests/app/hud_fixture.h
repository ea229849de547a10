#pragma once
// The game screen's windows over the synthetic install's art, with a world
// of their own, for the tests and the benchmark of GameScreens.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/frame_context.h"
#include "app/game_screens.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "present/framebuffer.h"
#include "present/png.h"
#include "present/street/camera.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::test {

// The install's assets, loaded once for the process.
inline const game::AppAssets& hud_assets() {
  static const game::AppAssets* assets = [] {
    static TempDir dir;
    static game::AppAssets loaded;
    write_synth_install(dir.path());
    loaded.load(dir.path());
    return &loaded;
  }();
  return *assets;
}

// Writes the frame as an opaque PNG, making its folder; false when it failed.
inline bool save_frame_png(const present::Framebuffer& fb, const std::filesystem::path& path) {
  std::vector<std::uint8_t> rgba(fb.pixels.size() * 4);
  for (std::size_t i = 0; i < fb.pixels.size(); ++i) {
    for (int k = 0; k < 3; ++k) rgba[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(fb.pixels[i] >> (8 * k));
    rgba[4 * i + 3] = 255;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return present::write_png(path.string(), fb.width, fb.height, rgba);
}

struct CountingCues final : game::ui::UiCues {
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

struct Hud {
  explicit Hud(int w = 1280, int h = 720) : frame(w, h) {}

  game::FrameContext ctx() { return game::FrameContext{&frame, &camera, game::ui_scale_for(frame.width, frame.height), &popup}; }

  const game::AppAssets& assets = hud_assets();
  core::World world;
  game::Commands commands{world, nullptr};
  CountingCues cues;
  game::ui::UiState ui_state;
  game::GameScreens screens{world, assets, commands, cues, ui_state};
  present::Framebuffer frame;
  game::Camera camera;
  game::ui::PopupCell popup;
};

// The five windows over the frame: the week-end window first (the plaque
// hides while it shows), then the stack with the plaque, the chip, the
// clock and the quit dialog open.
inline void draw_five_windows(Hud& hud) {
  const game::FrameContext ctx = hud.ctx();
  hud.screens.week_end.shown = true;
  hud.screens.week_end.week = 1;
  hud.screens.layout(ctx);
  hud.screens.week_end.draw(ctx);
  hud.screens.week_end.shown = false;
  hud.screens.layout(ctx);
  hud.screens.draw(ctx);
}

// What the five windows show besides the week-end window and the clock;
// the world is halted for planning.
inline void set_up_five_windows(Hud& hud) {
  hud.commands.halt({});
  game::ui::ChipState& chip = hud.screens.chip.state;
  chip.shown = true;
  chip.timer = 4.0;
  chip.x = 120;
  chip.y = 540;
  chip.w = 220;
  chip.h = 24;
  chip.text = "Speakeasy  $1,200";
  hud.screens.quit.open();
}

}  // namespace vyr::test
