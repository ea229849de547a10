/*
 * Turns the stored width, height and mode into a window, and writes the size and mode the window
 * really got back into the settings. Before the window exists, window_size_from_settings supplies
 * the request; afterwards setup_display reads the desktop and its modes into DisplayOptions, which
 * the later calls share. Menu choices go through apply_resolution and apply_window_mode, while
 * remember_window_size runs per frame and saves a dragged size once it has settled. The desktop
 * size must be listed before a size is applied, because the clamp depends on it.
 */
#include "game/display/display_options.h"

#include <algorithm>
#include <cstdio>

#include "app/settings.h"
#include "platform/window/platform.h"

namespace vyr::game {
namespace {

using platform::DisplaySize;

constexpr const char* kKeyWidth = "DEFAULT_SCREENRES";
constexpr const char* kKeyHeight = "DEFAULT_SCREENRESH";
constexpr const char* kKeyMode = "DEFAULT_WINDOWMODE";
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
// A size must stay unchanged for longer than this before it is saved, so the sizes passed through
// during a drag are not written.
constexpr double kSettleSeconds = 1.0;

// Keep these in order of rising area: window_presets hands the table out as it stands, without
// sorting.
constexpr DisplaySize kPresets[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1366, 768},
    {1600, 900},  {1920, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
};

bool contains(const std::vector<DisplaySize>& list, DisplaySize s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

void print_window_mode(const DisplayOptions& options, platform::Platform& platform) {
  std::printf("[options] window mode -> %s (%dx%d)\n", options.fullscreen ? "borderless fullscreen" : "windowed",
              platform.output_width(), platform.output_height());
}

}  // namespace

const char* product_name() { return "Marrowdale"; }

std::vector<DisplaySize> window_presets() { return {std::begin(kPresets), std::end(kPresets)}; }

void window_size_from_settings(const Settings& settings, bool size_given, int& width, int& height) {
  if (size_given) return;
  const int w = settings.get_int(kKeyWidth, 0);
  int h = settings.get_int(kKeyHeight, 0);
  if (h < 1) {
    // Sizes of the 4:3 era were stored by width alone.
    h = w == 640 ? 480 : w == 800 ? 600 : w == 1024 ? 768 : 0;
  }
  // Width and height are replaced together or not at all, so the caller's defaults survive a
  // missing or too small stored size.
  if (w >= kMinWidth && h >= kMinHeight) {
    width = w;
    height = h;
  }
}

std::vector<DisplaySize> usable_resolutions(DisplaySize desktop, const std::vector<DisplaySize>& modes) {
  std::vector<DisplaySize> out;
  for (const DisplaySize& preset : kPresets) {
    // A preset must be a mode of the display or the desktop's own size. When the desktop is
    // unknown, the fit test on the next line is skipped and the modes alone decide.
    if (!(preset == desktop) && !contains(modes, preset)) continue;
    if (desktop.w >= 1 && (preset.w > desktop.w || preset.h > desktop.h)) continue;
    out.push_back(preset);
  }
  // Adds a desktop size that is not a preset, such as 1536x864. The contains test keeps a desktop
  // of 1920x1080 from being listed twice.
  if (desktop.w >= kMinWidth && desktop.h >= kMinHeight && !contains(out, desktop)) out.push_back(desktop);
  platform::sort_sizes_by_area(out);
  return out;
}

void list_resolutions(DisplayOptions& options, platform::Platform& platform) {
  if (platform.no_display()) return;
  const DisplaySize desktop = platform.desktop_mode();
  options.desktop_width = desktop.w;
  options.desktop_height = desktop.h;
  const std::vector<DisplaySize> modes = platform.display_modes();
  // With neither modes nor a desktop there is nothing to filter by, so the list already in options
  // stays.
  if (modes.empty() && desktop.w <= 0) return;
  std::vector<DisplaySize> list = usable_resolutions(desktop, modes);
  // An empty result would leave the menu without sizes, so the earlier list is kept.
  if (!list.empty()) options.resolutions = std::move(list);
}

std::string resolution_labels(const DisplayOptions& options, int w, int h) {
  std::string label = std::to_string(w) + "x" + std::to_string(h);
  // Fullscreen is tested first and hides the other two marks. In a window, 1000x700 is labelled
  // "1000x700 (Custom)" when the list lacks it.
  if (options.fullscreen) {
    label += " (Fullscreen)";
  } else if (w == options.desktop_width && h == options.desktop_height) {
    label += " (Desktop)";
  } else if (!contains(options.resolutions, DisplaySize{w, h})) {
    label += " (Custom)";
  }
  return label;
}

DisplaySize clamp_window_size(int w, int h, DisplaySize desktop) {
  // The minimum is applied first and the desktop last, so a small desktop wins: on one 600 wide, a
  // request for 300 is raised to 640 and then cut to 600. A desktop side of 0 is unknown and sets
  // no cap.
  DisplaySize s{std::max(w, kMinWidth), std::max(h, kMinHeight)};
  if (desktop.w > 0) s.w = std::min(s.w, desktop.w);
  if (desktop.h > 0) s.h = std::min(s.h, desktop.h);
  return s;
}

void apply_resolution(DisplayOptions& options, platform::Platform& platform, Settings& settings, int w, int h) {
  if (platform.no_display()) return;
  if (options.fullscreen) {
    std::printf("[options] resolution %dx%d ignored (fullscreen)\n", w, h);
    return;
  }
  const DisplaySize target = clamp_window_size(w, h, {options.desktop_width, options.desktop_height});
  platform.centre_window(target.w, target.h);
  // The size is read back because the window may not get what was asked for. The target stands in
  // when the platform reports no size.
  int stored_w = platform.output_width();
  int stored_h = platform.output_height();
  if (stored_w <= 0) stored_w = target.w;
  if (stored_h <= 0) stored_h = target.h;
  settings.set_int(kKeyWidth, stored_w);
  settings.set_int(kKeyHeight, stored_h);
  std::printf("[options] resolution %dx%d -> applied %dx%d\n", target.w, target.h, stored_w, stored_h);
}

void apply_window_mode(DisplayOptions& options, platform::Platform& platform, Settings& settings,
                       bool fullscreen) {
  if (platform.no_display()) return;
  if (fullscreen != platform.is_fullscreen()) platform.set_fullscreen(fullscreen);
  // The mode is read back rather than assumed, so a switch that did not take effect is neither
  // shown nor stored as fullscreen.
  options.fullscreen = platform.is_fullscreen();
  settings.set_int(kKeyMode, options.fullscreen ? 1 : 0);
  print_window_mode(options, platform);
}

void setup_display(DisplayOptions& options, platform::Platform& platform, Settings& settings, bool size_given) {
  if (platform.no_display()) return;
  list_resolutions(options, platform);
  std::string modes;
  for (const DisplaySize& s : options.resolutions) {
    if (!modes.empty()) modes += ' ';
    modes += std::to_string(s.w) + "x" + std::to_string(s.h);
  }
  std::printf("[options] display %dx%d, modes: %s\n", options.desktop_width, options.desktop_height,
              modes.c_str());
  // A size from the command line ends the setup here: the stored window mode is not applied
  // either.
  if (size_given) return;
  if (options.desktop_width > 0 && options.desktop_height > 0) {
    const int ow = platform.output_width();
    const int oh = platform.output_height();
    // An oversized window is shrunk before the mode is switched, because apply_resolution ignores
    // requests once options.fullscreen is set.
    if (ow > options.desktop_width || oh > options.desktop_height) apply_resolution(options, platform, settings, ow, oh);
  }
  if (settings.get_int(kKeyMode, 0) == 1) {
    if (!platform.is_fullscreen()) platform.set_fullscreen(true);
    options.fullscreen = platform.is_fullscreen();
    settings.set_int(kKeyMode, options.fullscreen ? 1 : 0);
    print_window_mode(options, platform);
  }
}

bool size_settled(DisplayOptions& options, int w, int h, double dt) {
  if (w == options.last_width && h == options.last_height) {
    // Past the limit the timer stops growing and the answer stays false until the size changes.
    // With frames of 0.4 s it reads 0.4, 0.8, then 1.2, and that third call alone returns true.
    if (options.stable_time > kSettleSeconds) return false;
    options.stable_time += dt;
    return options.stable_time > kSettleSeconds;
  }
  options.last_width = w;
  options.last_height = h;
  options.stable_time = 0.0;
  return false;
}

void remember_window_size(DisplayOptions& options, platform::Platform& platform, Settings& settings,
                          bool size_given, int output_w, int output_h, double dt) {
  // In fullscreen the output size is not the player's window size, so it must not overwrite the
  // stored one. The timer stands still during these frames.
  if (size_given || platform.no_display() || options.fullscreen || output_w <= 0 || output_h <= 0) return;
  if (!size_settled(options, output_w, output_h, dt)) return;
  // The settings are left untouched when they already hold this size.
  if (settings.get_int(kKeyWidth, 0) != output_w || settings.get_int(kKeyHeight, 0) != output_h) {
    settings.set_int(kKeyWidth, output_w);
    settings.set_int(kKeyHeight, output_h);
  }
}

}  // namespace vyr::game
