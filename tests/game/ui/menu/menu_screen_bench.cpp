// The menu's per-frame cost at 1920 x 1080: the widget rebuild, the update
// with no input and the hover, on the game options page and on a scenario
// list of 200 entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/frame_context.h"
#include "app/screen_switch.h"
#include "app/settings.h"
#include "audio/audio_engine.h"
#include "game/assets/app_assets.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "synth/temp_dir.h"

namespace {

using namespace vyr::game;

class QuietCues : public ui::UiCues {
 public:
  void play_cue(int /*cue*/) override {}
};

struct MenuBench {
  vyr::test::TempDir root;
  vyr::test::TempDir work;
  std::filesystem::path game_root = root.path();
  Settings settings{work.path() / "settings.ini"};
  AppAssets assets;
  AppRefs refs;
  std::optional<GameCatalogue> catalogue;
  ScreenSwitch gate;
  DisplayOptions display;
  AudioEngine audio;
  QuietCues cues;
  HallOfFame::Table table;
  int hof_row = -1;
  bool loaded = false;
  std::unique_ptr<ui::MenuScreen> menu;
  vyr::present::Framebuffer frame;
  FrameContext fc;

  explicit MenuBench(MenuPage page) {
    for (int i = 1; i <= 200; ++i) root.write("Scenarios/Scene" + std::to_string(i) + ".dat", "x");
    refs.game_root = &game_root;
    refs.assets = &assets;
    refs.settings = &settings;
    catalogue.emplace(GameCatalogue::build(game_root, "Scene1"));
    menu = std::make_unique<ui::MenuScreen>(refs, *catalogue, gate, display, audio, cues, table, &hof_row, &loaded);
    menu->apply_start_options({static_cast<std::int32_t>(page), 3, -1, -1});
    frame.resize(1920, 1080);
    fc.frame = &frame;
  }
};

void run_frames(benchmark::State& state, MenuPage page) {
  MenuBench bench(page);
  vyr::platform::InputFrame input;
  float x = 0.0f;
  for (auto _ : state) {
    bench.menu->layout(bench.fc);
    bench.menu->update(bench.fc, input);
    x = x > 1900.0f ? 0.0f : x + 7.0f;
    benchmark::DoNotOptimize(bench.menu->hover(bench.fc, x, 540.0f));
  }
}

void BM_MenuFrameGameOptions(benchmark::State& state) { run_frames(state, MenuPage::kGameOptions); }
void BM_MenuFrameScenarioList200(benchmark::State& state) { run_frames(state, MenuPage::kScenarios); }

BENCHMARK(BM_MenuFrameGameOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameScenarioList200)->Unit(benchmark::kMicrosecond);

}  // namespace
