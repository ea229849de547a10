#pragma once
// The program's only contact with the window system: one window with its
// renderer, the streaming texture that receives each frame, letterboxed
// presentation with a chosen filter, custom cursors, gamepads and the
// translation of window events into InputFrames. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_frame.h"
#include "platform/window/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace vyr::platform {

class StallWatchdog;
struct InputEvent;

struct WindowSpec {
  std::string title = "Marrowdale";
  int width = 1280;
  int height = 720;
  bool resizable = true;
};

class Platform {
 public:
  Platform() = default;
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Brings up video, window and renderer (vsync on, text input started) and
  // the gamepad subsystem. On failure the error is printed to standard error
  // and the Platform stays closed; returns whether it opened.
  bool open(const WindowSpec& spec);
  void close();

  // Uploads one w x h frame (row pitch w*4, bytes R, G, B, A) and shows it
  // letterboxed with the current filter mode.
  void present(int w, int h, const std::uint32_t* pixels);
  // Fills the frame with this poll's input; false when the window was asked
  // to quit (the events after the quit stay queued).
  bool poll_input(InputFrame& frame);

  // Cursors: pixels in the frame's byte order, kept under the id.
  void add_cursor(int id, int w, int h, const std::uint32_t* pixels, int hot_x, int hot_y);
  void set_cursor(int id);  // negative: the system default cursor
  void reapply_cursor();
  void show_cursor(bool shown);

  void set_min_size(int w, int h);
  void set_vsync(bool on);
  bool set_fullscreen(bool on);  // borderless desktop fullscreen or windowed
  void centre_window(int w, int h);
  bool is_fullscreen() const;
  DisplaySize desktop_mode() const;
  std::vector<DisplaySize> display_modes() const;
  int output_width() const;
  int output_height() const;
  // Moves the pointer to a framebuffer position.
  void warp_mouse(float x, float y);

  bool is_open() const { return open_; }
  bool no_display() const { return no_display_; }
  int current_cursor() const { return current_cursor_; }
  bool cursor_shown() const { return cursor_shown_; }
  std::size_t cursor_count() const { return cursors_.size(); }
  std::size_t gamepad_count() const { return gamepads_.size(); }
  bool south_button_held() const { return south_held_; }
  SDL_Window* window_handle() const { return window_; }
  SDL_Renderer* renderer_handle() const { return renderer_; }

  // Set by the application: the filter (0 nearest, 1 sharp, 2 linear), the
  // size of the frame being drawn (input mapping and warping use it) and the
  // stall watchdog that polls and mode switches beat.
  int filter_mode = kFilterLinear;
  int frame_width = 0;
  int frame_height = 0;
  StallWatchdog* watchdog = nullptr;

 private:
  struct CursorEntry {
    int id = 0;
    SDL_Cursor* cursor = nullptr;
  };
  struct PadEntry {
    std::uint32_t id = 0;
    void* pad = nullptr;  // SDL gamepad handle
  };

  void reset_fields();
  void apply_cursor_handle(SDL_Cursor* cursor);
  void handle_pad_event(const InputEvent& event);

  bool open_ = false;
  bool no_display_ = true;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;
  int frame_texture_w_ = 0;
  int frame_texture_h_ = 0;
  SDL_Texture* prescale_texture_ = nullptr;
  int prescale_w_ = 0;
  int prescale_h_ = 0;
  std::vector<CursorEntry> cursors_;
  int current_cursor_ = -1;
  bool cursor_shown_ = true;
  std::vector<PadEntry> gamepads_;
  bool gamepad_up_ = false;
  bool south_held_ = false;
};

}  // namespace vyr::platform
