#pragma once
// A menu over the synthetic install for the painting tests and benchmarks:
// the install's assets loaded once per process, a catalogue of its
// scenarios, tutorial and 1998 save, a settings file and a Hall of Fame
// table of the test's own, and helpers that lay out, hover and paint one
// frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app_config.h"
#include "app/app_refs.h"
#include "app/frame_context.h"
#include "app/screen_switch.h"
#include "app/settings.h"
#include "data/tables/scenario_list.h"
#include "audio/audio_engine.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/frontend/hall_of_fame.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_cues.h"
#include "present/framebuffer.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::test::menu {

// The synthetic install and its assets, made once.
struct SharedInstall {
  TempDir dir;
  std::filesystem::path root;
  game::AppAssets assets;
  bool loaded = false;

  SharedInstall() : root(dir.path()) {
    write_synth_install(root);
    loaded = assets.load(root);
  }
};

inline SharedInstall& install() {
  static SharedInstall shared;
  return shared;
}

// Takes one optional member of the shared assets away for the guard's
// life, as though its file had not loaded.
template <class T>
class Without {
 public:
  explicit Without(std::optional<T>& slot) : slot_(slot) { std::swap(slot_, kept_); }
  ~Without() { std::swap(slot_, kept_); }
  Without(const Without&) = delete;
  Without& operator=(const Without&) = delete;

 private:
  std::optional<T>& slot_;
  std::optional<T> kept_;
};

class QuietCues final : public game::ui::UiCues {
 public:
  void play_cue(int /*cue*/) override {}
};

struct MenuRig {
  SharedInstall& shared = install();
  TempDir work;
  game::Settings settings{work.path() / "settings.ini"};
  game::AppConfig config;
  game::AppRefs refs;
  game::GameCatalogue catalogue = game::GameCatalogue::build(shared.root, "Scene1");
  game::ScreenSwitch screen_switch;
  game::DisplayOptions display;
  game::AudioEngine audio;
  QuietCues cues;
  game::HallOfFame::Table hall_of_fame;
  int highlighted = -1;
  bool game_loaded = false;
  std::unique_ptr<game::ui::MenuScreen> menu;

  MenuRig() {
    config.game_root = shared.root;
    refs.config = &config;
    refs.game_root = &shared.root;
    refs.assets = &shared.assets;
    refs.settings = &settings;
    menu = std::make_unique<game::ui::MenuScreen>(refs, catalogue, screen_switch, display, audio, cues, hall_of_fame,
                                                  &highlighted, &game_loaded);
  }

  game::MenuState& state() { return menu->state(); }

  // Opens a page at once, as the command line's start options do.
  void open(game::MenuPage page, int selection = -1, int hof_view = -1) {
    menu->apply_start_options({static_cast<std::int32_t>(page), selection, hof_view, -1});
  }

  // One menu frame of w x h: layout, the pointer's hover (none by default)
  // and the painting.
  present::Framebuffer paint(int w, int h, float px = -1.0f, float py = -1.0f) {
    present::Framebuffer fb(w, h);
    game::FrameContext ctx;
    ctx.frame = &fb;
    menu->layout(ctx);
    menu->hover(ctx, px, py);
    menu->draw(ctx);
    return fb;
  }

  // Descriptions for the install's two scenarios, the first of two
  // paragraphs with an empty one between.
  void describe_scenarios() {
    catalogue.scenario_info = data::load_scenario_list(
        "2\nFirst Scene [A city of two rivers and one railway.~~Hold the docks by the third week, and keep the "
        "mayor sweet while the papers watch; the docks pay for everything else, the mayor for the rest.] "
        "Scene1.dat\nSecond Scene [Short.] Scene2.dat\n");
  }

  const game::ui::MenuWidget* widget(std::uint32_t id) const {
    for (const game::ui::MenuWidget& w : menu->menu_widgets())
      if (w.id == id) return &w;
    return nullptr;
  }
};

// n rows, highest score first, every even one without a nickname, each
// with the sample head's face.
inline game::HallOfFame::Table rows(int n) {
  game::HallOfFame::Table table;
  for (int i = 0; i < n; ++i) {
    game::HallOfFame::Row row;
    row.score = 1000 - 10 * i;
    row.blocks = 10 + i;
    row.men = 6 + i;
    row.wealth = 1234567 + i;
    row.first_name = "First" + std::to_string(i);
    row.nickname = i % 2 == 0 ? "" : "Nick";
    row.last_name = "Last" + std::to_string(i);
    row.face = game::HallOfFame::pack_face(0, i % 4, i % 8, i % 2, i % 8);
    row.leader_tag = i;
    table.push_back(row);
  }
  return table;
}

}  // namespace vyr::test::menu
