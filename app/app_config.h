#pragma once
// The options of one run: where the 1998 game lives, what to boot, the window
// size, and the switches that turn the game into a tool for headless dumps,
// scripted QA runs and deterministic replays. Filled by main, read-only
// afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::game {

struct AppConfig {
  AppConfig();

  std::filesystem::path game_root;
  std::string scene = "Scene1";
  std::int32_t width = 1280;
  std::int32_t height = 720;
  std::uint8_t size_given = 0;
  std::int32_t frames = 0;
  std::string dump_frame;
  std::int32_t sim_ticks = 0;
  std::int32_t focus_col = -1;
  std::int32_t focus_row = -1;
  float zoom = 1.0f;
  std::uint8_t cutaway = 0;
  std::uint8_t no_hud = 0;
  std::int32_t popup_col = -1;
  std::int32_t popup_row = -1;
  std::int32_t popup_racket = -1;
  std::int32_t popup_level = 2;
  std::uint8_t popup_rate = 0;
  std::string qa_script;
  std::string dump_menu;
  std::string menu_page;
  std::string dump_portraits;
  std::string dump_clipboard;
  std::uint8_t autoplay = 0;
  std::int32_t speed = 0;
  std::int32_t shot_after = 0;
  std::int32_t ai = -1;
  std::uint8_t new_game = 0;
  std::uint32_t seed = 0;
  std::int32_t map_w = 40;
  std::int32_t map_h = 32;
  std::string dump_citygen;
  std::uint8_t another_instance = 0;
  std::int32_t dump_help = -1;
  double fixed_dt = 0.0;

  // No automation option is set and no other instance runs from this folder.
  bool is_interactive() const;
  // The same test without the other-instance flag (manual opener, update check).
  bool interactive_run() const;
  // A dump, help, QA, autoplay or frame-limit option is set: no fatal message box.
  bool has_dump_option() const;
};

// Walks argv[1..argc-1] into config; unknown arguments, missing values and
// bad integers are skipped silently; only --fixed-dt and --ai report.
// Returns true when --game-root was given with a value (even an empty one).
bool parse_command_line(AppConfig& config, int argc, const char* const* argv);

// The --fixed-dt value in seconds ("0.02", "1/60"), or 0 when rejected.
double parse_fixed_dt(std::string_view text);

// The menu page a menu dump starts on; -1 leaves a field alone.
struct StartScreen {
  std::int32_t page = 0;
  std::int32_t row = -1;
  std::int32_t variant = -1;
  std::int32_t tutorial = -1;
};
StartScreen parse_start_screen(std::string_view text);

// Prints help topic `index` to standard output, or the no-help line.
void print_help_topic(const std::vector<std::string>& topics, std::int32_t index);

// The program's version text.
const char* app_version();

}  // namespace vyr::game
