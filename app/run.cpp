#include "app/run.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/assets/app_assets.h"
#include "platform/window/message_box.h"

namespace vyr::game {
namespace {

constexpr const char* kBoxTitle = "Marrowdale";

// A message box needs a display; a headless or dummy-driver run has none and
// must not wait on one.
bool display_available() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr) {
    const std::string_view d(driver);
    if (d == "dummy" || d == "offscreen") return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A fatal start-up failure: the box only for an interactive run, always 1.
int startup_failure(const AppConfig& config, const std::string& message) {
  if (!config.has_dump_option() && display_available()) platform::show_message_box(kBoxTitle, message);
  return 1;
}

}  // namespace

int run(const AppConfig& config) {
  const std::filesystem::path game_root = config.game_root;
  const std::string game_root_text = game_root.string();

  AppAssets assets;
  if (!assets.load(game_root)) {
    return startup_failure(
        config,
        "The original game's art could not be loaded (Graphics\\game.pal and the locations.tyl / locations.dat "
        "tile set).\n\nGame folder: " +
            game_root_text +
            "\n\nMarrowdale plays from an installed copy of Ostrevane: Kellenrow. Check that install, or start the "
            "game with --game-root <folder>.");
  }

  if (config.dump_help >= 0) {
    print_help_topic(assets.help_topics, config.dump_help);
    return 0;
  }

  // The audio engine, the world and everything after them are not built
  // yet: the run ends here the way a failed start-up does.
  return 1;
}

}  // namespace vyr::game
