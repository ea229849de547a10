/*
 * Gives menu tests a MenuScreen wired to plain members that they can set and read back. A test
 * writes its files under root, calls build(), then opens a page and clicks widgets by id. Page
 * changes and outgoing callbacks wait in gate until settle() runs them, so a test can look at the
 * state on both sides of the fade. open(), click() and settle() end with a new layout, so find()
 * sees the result.
 */
#pragma once
// A menu screen over a synthetic install and its own working folder (the
// current one for the rig's life), with its callbacks recorded and its
// pages laid out at 640 x 480, where design units are frame pixels.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_context.h"
#include "app/screen_switch.h"
#include "app/settings.h"
#include "audio/audio_engine.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_cues.h"
#include "synth/temp_dir.h"
#include "tests/support/scoped_cwd.h"

namespace vyr::game::ui::test {

using vyr::test::ScopedCwd;
using vyr::test::TempDir;

class CueLog : public UiCues {
 public:
  void play_cue(int cue) override { played.push_back(cue); }
  std::vector<int> played;
};

class MenuRig {
 public:
  MenuRig() : cwd_(work.path()), settings(work.path() / "settings.ini") {
    game_root = root.path();
    refs.game_root = &game_root;
    refs.assets = &assets;
    refs.settings = &settings;
  }

  void scenarios(int count, const std::string& stem = "Scene") const {
    for (int i = 1; i <= count; ++i) root.write("Scenarios/" + stem + std::to_string(i) + ".dat", "x");
  }

  // The catalogue is built here from game_root, so scenario and save files belong on disk before
  // this call. The menu holds pointers into the rig, such as &hof_row and &loaded.
  MenuScreen& build() {
    catalogue.emplace(GameCatalogue::build(game_root, "Scene1"));
    menu = std::make_unique<MenuScreen>(refs, *catalogue, gate, display, audio, cues, table, &hof_row, &loaded);
    menu->on_resume = [this](bool escape) { calls.push_back(escape ? "resume:esc" : "resume"); };
    menu->on_continue = [this] { calls.push_back("continue"); };
    menu->on_start = [this](const std::string& key) { calls.push_back("start:" + key); };
    menu->on_quit = [this] { calls.push_back("quit"); };
    // False reports a reel that did not play, which the menu answers with cue 1.
    menu->on_play_reel = [this](const std::string& path) {
      calls.push_back("reel:" + path);
      return false;
    };
    return *menu;
  }

  void open(MenuPage page) {
    // Page 0 is no start option: it is where the menu starts.
    menu->state().page = 0;
    menu->apply_start_options({static_cast<std::int32_t>(page), -1, -1, -1});
    menu->layout_for(640, 480);
  }

  // Runs what the fade would run at black.
  void settle() {
    if (std::function<void()> fn = gate.take_pending()) fn();
    gate.fade = present::ScreenFade{};
    menu->layout_for(640, 480);
  }

  const MenuWidget* find(std::uint32_t id) const {
    for (const MenuWidget& m : menu->menu_widgets())
      if (m.id == id) return &m;
    return nullptr;
  }

  // Aims one pixel inside the widget's top left corner. An id that is not laid out also gives
  // false.
  bool click(std::uint32_t id) {
    const MenuWidget* m = find(id);
    if (m == nullptr) return false;
    const bool took = menu->click(FrameContext{}, static_cast<float>(m->x + 1), static_cast<float>(m->y + 1));
    menu->layout_for(640, 480);
    return took;
  }

  TempDir root;
  TempDir work;

 private:
  // Declared after work, whose path it takes, so it is destroyed first, before work's folder goes.
  ScopedCwd cwd_;

 public:
  std::filesystem::path game_root;
  Settings settings;
  AppAssets assets;
  AppRefs refs;
  std::optional<GameCatalogue> catalogue;
  ScreenSwitch gate;
  DisplayOptions display;
  AudioEngine audio;
  CueLog cues;
  HallOfFame::Table table;
  int hof_row = -1;
  bool loaded = false;
  std::unique_ptr<MenuScreen> menu;
  std::vector<std::string> calls;
};

}  // namespace vyr::game::ui::test
