/*
 * Owns the SDL window, renderer, textures, cursors and gamepads, and drives one frame's input and
 * output through the sdl wrappers. A successful open must come first; until then the window
 * operations return early or yield empty results. poll_input drains the event queue, samples the
 * devices and maps the result to the frame size, while present uploads the pixels and draws them
 * into the letterbox. Both sides take their geometry from letterbox.h, and warp_mouse applies the
 * same scale and offset to pointer positions.
 */
#include "platform/window/platform.h"

#include <chrono>
#include <cstdio>

#include "platform/input/input_translate.h"
#include "platform/stall_watchdog.h"
#include "platform/window/present_profile.h"
#include "platform/window/sdl_compat.h"

namespace vyr::platform {
namespace {

std::int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double seconds_between(std::int64_t from_ns, std::int64_t to_ns) {
  return static_cast<double>(to_ns - from_ns) / 1e9;
}

}  // namespace

Platform::~Platform() { close(); }

// Sets the members to their defaults without releasing anything, so live handles must already have
// gone through close. The public settings filter_mode, frame_width, frame_height and watchdog are
// reset as well, which means the application has to set them after open, not before.
void Platform::reset_fields() {
  open_ = false;
  no_display_ = true;
  window_ = nullptr;
  renderer_ = nullptr;
  frame_texture_ = nullptr;
  frame_texture_w_ = frame_texture_h_ = 0;
  prescale_texture_ = nullptr;
  prescale_w_ = prescale_h_ = 0;
  filter_mode = kFilterLinear;
  frame_width = frame_height = 0;
  cursors_.clear();
  current_cursor_ = -1;
  cursor_shown_ = true;
  watchdog = nullptr;
  gamepads_.clear();
  gamepad_up_ = false;
  south_held_ = false;
}

bool Platform::open(const WindowSpec& spec) {
  if (open_) close();
  reset_fields();
  if (!sdl::init_video()) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", sdl::last_error());
    return false;
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!sdl::create_window_and_renderer(spec.title, spec.width, spec.height, spec.resizable, &window, &renderer)) {
    std::fprintf(stderr, "SDL_CreateWindowAndRenderer failed: %s\n", sdl::last_error());
    // Undoes init_video here because open_ is still false, and close calls quit_video only for a
    // Platform that did open.
    sdl::quit_video();
    return false;
  }
  window_ = window;
  renderer_ = renderer;
  open_ = true;
  no_display_ = false;
  // The result is not checked: a renderer that refuses vsync still leaves the Platform open.
  sdl::set_render_vsync(renderer_, 1);
  sdl::start_text_input(window_);
  // Pads already connected arrive as added events and are opened by the poll.
  gamepad_up_ = sdl::init_gamepad();
  return true;
}

// Releases in dependency order: pads before the gamepad subsystem, textures before their renderer,
// the renderer before its window, and the video subsystem last. Handles are nulled and flags
// cleared on the way, so a second call, such as the destructor's after an explicit close, finds
// nothing left to release.
void Platform::close() {
  for (PadEntry& entry : gamepads_) {
    if (entry.pad != nullptr) sdl::close_gamepad(static_cast<SDL_GameController*>(entry.pad));
  }
  gamepads_.clear();
  if (gamepad_up_) sdl::quit_gamepad();
  gamepad_up_ = false;
  for (CursorEntry& entry : cursors_) {
    if (entry.cursor != nullptr) sdl::destroy_cursor(entry.cursor);
  }
  cursors_.clear();
  if (frame_texture_ != nullptr) SDL_DestroyTexture(frame_texture_);
  if (prescale_texture_ != nullptr) SDL_DestroyTexture(prescale_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  frame_texture_ = prescale_texture_ = nullptr;
  frame_texture_w_ = frame_texture_h_ = prescale_w_ = prescale_h_ = 0;
  renderer_ = nullptr;
  window_ = nullptr;
  if (open_) sdl::quit_video();
  open_ = false;
  south_held_ = false;
}

// Runs in four steps: make sure a texture of the frame's size exists, upload, choose source and
// filter, then clear, draw and show. The profiling times t0 to t3 bracket upload, blit and
// present; the clock is not read when profiling is off.
void Platform::present(int w, int h, const std::uint32_t* pixels) {
  if (renderer_ == nullptr || pixels == nullptr) return;
  PresentProfile& prof = render_profile();
  const bool profiling = prof.enabled();

  if (frame_texture_ == nullptr || frame_texture_w_ != w || frame_texture_h_ != h) {
    if (frame_texture_ != nullptr) SDL_DestroyTexture(frame_texture_);
    // Cleared before the new texture is requested, so a failed creation leaves no dangling handle
    // and the next present tries again.
    frame_texture_ = nullptr;
    frame_texture_w_ = frame_texture_h_ = 0;
    SDL_Texture* texture = sdl::create_texture(renderer_, false, w, h);
    if (texture == nullptr) {
      std::fprintf(stderr, "SDL_CreateTexture: %s\n", sdl::last_error());
      return;
    }
    sdl::set_texture_scale_mode(texture, false);
    frame_texture_ = texture;
    frame_texture_w_ = w;
    frame_texture_h_ = h;
    if (profiling) std::printf("[pprof] streaming texture %dx%d (%s)\n", w, h, sdl::renderer_name(renderer_));
  }

  const std::int64_t t0 = profiling ? steady_ns() : 0;
  SDL_UpdateTexture(frame_texture_, nullptr, pixels, w * 4);
  const std::int64_t t1 = profiling ? steady_ns() : 0;

  int ow = 0;
  int oh = 0;
  sdl::render_output_size(renderer_, &ow, &oh);
  // A failed size query gives 0x0, for which the letterbox does not apply and the destination is
  // empty.
  const Letterbox box = letterbox_for(w, h, ow, oh);
  const SDL_FRect dst{box.x, box.y, box.w, box.h};

  SDL_Texture* source = frame_texture_;
  const ScalePlan plan = scaling_for(box.scale, filter_mode);
  switch (plan.path) {
    case ScalePath::kNearest:
      sdl::set_texture_scale_mode(frame_texture_, false);
      break;
    case ScalePath::kLinear:
      sdl::set_texture_scale_mode(frame_texture_, true);
      break;
    case ScalePath::kPrescale: {
      // Computed in 64 bits because frame side times factor could exceed int; past that limit the
      // frame texture is drawn directly instead.
      const std::int64_t pw = static_cast<std::int64_t>(w) * plan.factor;
      const std::int64_t ph = static_cast<std::int64_t>(h) * plan.factor;
      if (pw > 0x7FFFFFFF || ph > 0x7FFFFFFF) break;  // no texture can be that large
      // Kept between frames and rebuilt only when the enlarged size changes: an 800x600 frame at
      // factor 2 needs 1600x1200. A creation that failed leaves null, so it is tried again on the
      // next present.
      if (prescale_texture_ == nullptr || prescale_w_ != pw || prescale_h_ != ph) {
        if (prescale_texture_ != nullptr) SDL_DestroyTexture(prescale_texture_);
        prescale_texture_ = sdl::create_texture(renderer_, true, static_cast<int>(pw), static_cast<int>(ph));
        sdl::set_texture_scale_mode(prescale_texture_, true);
        prescale_w_ = static_cast<int>(pw);
        prescale_h_ = static_cast<int>(ph);
      }
      // If the texture is missing or cannot become the target, source stays the frame texture and
      // the frame is still shown, only without the prescale step.
      if (prescale_texture_ != nullptr && sdl::set_render_target(renderer_, prescale_texture_)) {
        // Nearest applies to this whole-number enlargement; the linear mode set on the prescale
        // texture applies to the later reduction.
        sdl::set_texture_scale_mode(frame_texture_, false);
        sdl::render_texture(renderer_, frame_texture_, nullptr);
        // Drawing must return to the window before the clear below, which would otherwise wipe the
        // prescaled image.
        sdl::set_render_target(renderer_, nullptr);
        source = prescale_texture_;
      }
      break;
    }
  }

  // The clear covers the whole output and the frame only the box, so what remains visible of the
  // clear forms the black bars.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  sdl::render_texture(renderer_, source, &dst);
  const std::int64_t t2 = profiling ? steady_ns() : 0;
  SDL_RenderPresent(renderer_);
  if (!profiling) return;
  const std::int64_t t3 = steady_ns();
  const std::string line = prof.record_present(seconds_between(t0, t1), seconds_between(t1, t2),
                                               seconds_between(t2, t3), w, h, ow, oh, t3);
  // The line already ends in a newline, and it is empty until a profiling window is full.
  if (!line.empty()) std::fputs(line.c_str(), stdout);
}

// Keeps the pad list and the south button flag in step with the events. The flag is shared by the
// pads and not stored per entry.
void Platform::handle_pad_event(const InputEvent& e) {
  switch (e.kind) {
    case EventKind::kPadAdded: {
      std::uint32_t id = 0;
      // For an added event pad_id is a device index; the instance id returned here is what removal
      // events carry, so that is what the list stores.
      SDL_GameController* pad = sdl::open_gamepad(e.pad_id, &id);
      if (pad == nullptr) return;
      // A pad already in the list (announced twice) keeps its first entry.
      for (const PadEntry& entry : gamepads_) {
        if (entry.id == id) {
          // SDL counts opens of the same controller, so this close only gives back the extra one
          // and the listed handle stays valid.
          sdl::close_gamepad(pad);
          return;
        }
      }
      gamepads_.push_back({id, pad});
      return;
    }
    case EventKind::kPadRemoved:
      for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
        if (it->id == e.pad_id) {
          sdl::close_gamepad(static_cast<SDL_GameController*>(it->pad));
          gamepads_.erase(it);
          break;
        }
      }
      // With no pad left, no button-up can arrive to clear the flag.
      if (gamepads_.empty()) south_held_ = false;
      return;
    case EventKind::kPadButtonDown:
    case EventKind::kPadButtonUp:
      if (e.pad_code == static_cast<int>(PadCode::kSouth)) south_held_ = e.kind == EventKind::kPadButtonDown;
      return;
    default:
      return;
  }
}

// Beats the watchdog first, even when there is no window. Events are drained before the devices
// are sampled, because SDL updates its keyboard and mouse state while it pumps events. A closed
// Platform also returns false, but with frame.quit not set here.
bool Platform::poll_input(InputFrame& frame) {
  if (watchdog != nullptr) watchdog->beat();
  frame.reset();
  if (window_ == nullptr || renderer_ == nullptr) return false;

  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const InputEvent e = sdl::translate(event);
    if (e.kind == EventKind::kQuit) {
      frame.quit = true;
      // Leaves before sampling and mapping, so a frame that ends in quit holds only what the
      // earlier events put into it.
      return false;
    }
    handle_pad_event(e);
    translate_event(frame, e);
  }

  // Only the pad that has been in the list longest is sampled; when it is removed, the next one
  // takes its place.
  SDL_GameController* first =
      gamepads_.empty() ? nullptr : static_cast<SDL_GameController*>(gamepads_.front().pad);
  DeviceSample sample = sdl::sample_devices(renderer_, first);
  // sample_devices does not fill this in; the value comes from the button events handled above.
  sample.south_held = south_held_;
  // The warp comes before map_to_frame, so it uses the position that apply_device_sample left in
  // the frame.
  if (apply_device_sample(frame, sample)) sdl::warp_mouse_in_window(window_, frame.mouse_x, frame.mouse_y);
  map_to_frame(frame, frame_width, frame_height, sample.output_w, sample.output_h);
  return true;
}

// Null is skipped, so a missing default cursor leaves the present one selected.
void Platform::apply_cursor_handle(SDL_Cursor* cursor) {
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

// Builds the new cursor before looking at the list, so a failure keeps whatever is already stored
// under the id. Replacing the selected id changes the cursor on screen at once; a new id is only
// stored until set_cursor picks it.
void Platform::add_cursor(int id, int w, int h, const std::uint32_t* pixels, int hot_x, int hot_y) {
  if (window_ == nullptr || pixels == nullptr || w < 1 || h < 1) return;
  const char* stage = "";
  SDL_Cursor* cursor = sdl::create_color_cursor(w, h, pixels, hot_x, hot_y, &stage);
  if (cursor == nullptr) {
    std::fprintf(stderr, "%s: %s\n", stage, sdl::last_error());
    return;
  }
  for (CursorEntry& entry : cursors_) {
    if (entry.id != id) continue;
    if (entry.cursor != nullptr) {
      // Select the new one first so SDL never frees the cursor on screen.
      if (id == current_cursor_) apply_cursor_handle(cursor);
      sdl::destroy_cursor(entry.cursor);
    } else if (id == current_cursor_) {
      apply_cursor_handle(cursor);
    }
    entry.cursor = cursor;
    return;
  }
  cursors_.push_back({id, cursor});
}

// An id that is already current returns at once, and an unknown id keeps the present cursor. Any
// negative id is recorded as -1.
void Platform::set_cursor(int id) {
  if (window_ == nullptr || id == current_cursor_) return;
  if (id < 0) {
    apply_cursor_handle(SDL_GetDefaultCursor());
    current_cursor_ = -1;
    return;
  }
  for (const CursorEntry& entry : cursors_) {
    if (entry.id == id && entry.cursor != nullptr) {
      apply_cursor_handle(entry.cursor);
      current_cursor_ = id;
      return;
    }
  }
}

// Selects the current cursor again without the early return of set_cursor, which would skip an
// unchanged id. No state changes here.
void Platform::reapply_cursor() {
  if (window_ == nullptr) return;
  if (current_cursor_ < 0) {
    apply_cursor_handle(SDL_GetDefaultCursor());
    return;
  }
  for (const CursorEntry& entry : cursors_) {
    if (entry.id == current_cursor_ && entry.cursor != nullptr) {
      apply_cursor_handle(entry.cursor);
      return;
    }
  }
}

void Platform::show_cursor(bool shown) {
  // The cached flag avoids an SDL call when nothing changes; it matches the true that reset_fields
  // sets.
  if (window_ == nullptr || shown == cursor_shown_) return;
  cursor_shown_ = shown;
  sdl::show_cursor(shown);
}

void Platform::set_min_size(int w, int h) {
  if (window_ != nullptr && w > 0 && h > 0) SDL_SetWindowMinimumSize(window_, w, h);
}

void Platform::set_vsync(bool on) {
  if (renderer_ != nullptr) sdl::set_render_vsync(renderer_, on ? 1 : 0);
}

bool Platform::set_fullscreen(bool on) {
  if (window_ == nullptr) return false;
  const bool ok = sdl::set_window_fullscreen_desktop(window_, on);
  sdl::sync_window(window_);
  // Beaten after the switch and the sync, and also on failure, since the calls may have taken long
  // either way.
  if (watchdog != nullptr) watchdog->beat();
  if (!ok) std::fprintf(stderr, "SDL_SetWindowFullscreen: %s\n", sdl::last_error());
  return ok;
}

void Platform::centre_window(int w, int h) {
  if (window_ == nullptr || w <= 0 || h <= 0) return;
  // Read before the resize, because a window that grows may come to count as being on another
  // display.
  const int display = sdl::display_for_window(window_);
  SDL_SetWindowSize(window_, w, h);
  // Without a display (-1) the window is still resized but not moved.
  if (display >= 0) sdl::centre_on_display(window_, display);
  sdl::sync_window(window_);
}

bool Platform::is_fullscreen() const { return sdl::window_is_fullscreen(window_); }

// Returns 0x0 when there is no window or the mode cannot be read.
DisplaySize Platform::desktop_mode() const {
  if (window_ == nullptr) return {};
  return sdl::desktop_display_mode(sdl::display_for_window(window_));
}

std::vector<DisplaySize> Platform::display_modes() const {
  if (window_ == nullptr) return {};
  const int display = sdl::display_for_window(window_);
  if (display < 0) return {};
  // SDL lists a size once per refresh rate, so the raw list can repeat sizes; here each one
  // remains once, smallest area first.
  return unique_sizes_by_area(sdl::fullscreen_display_modes(display));
}

// Gives 0 while closed, because render_output_size reports 0x0 for a null renderer.
int Platform::output_width() const {
  int w = 0;
  int h = 0;
  sdl::render_output_size(renderer_, &w, &h);
  return w;
}

int Platform::output_height() const {
  int w = 0;
  int h = 0;
  sdl::render_output_size(renderer_, &w, &h);
  return h;
}

// Turns a frame position into an output position. With a 640x480 frame in a 1920x1080 output,
// (320, 240) becomes 2.25 * 320 + 240 = 960 and 2.25 * 240 + 0 = 540, the centre. When frame and
// output sizes are equal or unknown, the position passes through unchanged.
void Platform::warp_mouse(float x, float y) {
  if (window_ == nullptr) return;
  int ow = 0;
  int oh = 0;
  sdl::render_output_size(renderer_, &ow, &oh);
  if (letterbox_applies(frame_width, frame_height, ow, oh)) {
    const Letterbox box = letterbox_for(frame_width, frame_height, ow, oh);
    x = box.scale * x + box.x;
    y = box.scale * y + box.y;
  }
  sdl::warp_mouse_in_window(window_, x, y);
}

}  // namespace vyr::platform
