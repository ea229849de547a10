#pragma once
// The window's size and mode as player options kept in the settings store
// ("DEFAULT_SCREENRES", "DEFAULT_SCREENRESH", "DEFAULT_WINDOWMODE"): the
// first window request, the start-up setup, the list of usable resolutions
// with their menu labels, applying a size or a mode, and remembering a size
// the player dragged the window to. Changes are logged with "[options]".
#include <string>
#include <vector>

#include "platform/window/letterbox.h"

namespace vyr::platform {
class Platform;
}

namespace vyr::game {

class Settings;

// The product's name: the window title, and wherever the program names itself.
const char* product_name();

// The window sizes the options offer, smallest first, before a display has
// been asked which of them it can show.
std::vector<platform::DisplaySize> window_presets();

struct DisplayOptions {
  std::vector<platform::DisplaySize> resolutions = window_presets();  // usable window sizes, sorted
  int desktop_width = 0;  // desktop mode of the window's display; 0 unknown
  int desktop_height = 0;
  bool fullscreen = false;  // as last read back from the window
  int last_width = 0;       // output size seen by the previous remember step
  int last_height = 0;
  double stable_time = 0.0;  // seconds that size has stayed unchanged
};

// The window request from the settings (before the window exists). Nothing
// changes when the size came from the command line.
void window_size_from_settings(const Settings& settings, bool size_given, int& width, int& height);

// The operations below do nothing when the Platform has no display.
void setup_display(DisplayOptions& options, platform::Platform& platform, Settings& settings, bool size_given);
void list_resolutions(DisplayOptions& options, platform::Platform& platform);
std::string resolution_labels(const DisplayOptions& options, int w, int h);
void apply_resolution(DisplayOptions& options, platform::Platform& platform, Settings& settings, int w, int h);
void apply_window_mode(DisplayOptions& options, platform::Platform& platform, Settings& settings, bool fullscreen);
// Called every frame with the render output size and the frame's seconds.
void remember_window_size(DisplayOptions& options, platform::Platform& platform, Settings& settings,
                          bool size_given, int output_w, int output_h, double dt);

// The presets that fit a desktop and its display modes, plus the desktop's
// own size, sorted by area; empty when nothing qualifies.
std::vector<platform::DisplaySize> usable_resolutions(platform::DisplaySize desktop,
                                                      const std::vector<platform::DisplaySize>& modes);
// A requested window size raised to 640 x 480 and capped by a known desktop.
platform::DisplaySize clamp_window_size(int w, int h, platform::DisplaySize desktop);
// The remember step's timer: true on the one frame on which an output size
// has stayed unchanged for more than a second.
bool size_settled(DisplayOptions& options, int w, int h, double dt);

}  // namespace vyr::game
