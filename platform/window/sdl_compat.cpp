/*
 * Wraps the SDL2 calls the platform layer needs and turns their results into bools, null pointers,
 * zero sizes and the program's own input types. Platform calls these functions and keeps the
 * handles they create, so each created object goes back through its matching destroy or close
 * call. Input comes by two routes: translate converts single queued events, and sample_devices
 * reads the state that SDL holds after those events were pumped.
 */
#include "platform/window/sdl_compat.h"

#include <cmath>
#include <cstring>

namespace vyr::platform::sdl {

// SDL counts subsystem starts, so each success here needs one quit_video.
bool init_video() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
void quit_video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool init_gamepad() {
  // SDL3 names face buttons by position (south, east, ...); SDL2 may swap
  // them to the printed labels of some pads unless told otherwise.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // The hint is set before the subsystem starts, so it is in force when the first pad is added.
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}
void quit_gamepad() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

const char* last_error() { return SDL_GetError(); }

// The caller receives both handles or two nulls: if the renderer fails, the window just made is
// destroyed again.
bool create_window_and_renderer(const std::string& title, int w, int h, bool resizable,
                                SDL_Window** window, SDL_Renderer** renderer) {
  *window = nullptr;
  *renderer = nullptr;
  const Uint32 flags = resizable ? SDL_WINDOW_RESIZABLE : 0;
  SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     w, h, flags);
  if (win == nullptr) return false;
  // Index -1 lets SDL take the first render driver that fits, and flags 0 ask for nothing special.
  // Vsync is switched on separately through set_render_vsync.
  SDL_Renderer* ren = SDL_CreateRenderer(win, -1, 0);
  if (ren == nullptr) {
    SDL_DestroyWindow(win);
    return false;
  }
  *window = win;
  *renderer = ren;
  return true;
}

bool set_render_vsync(SDL_Renderer* renderer, int vsync) {
  return SDL_RenderSetVSync(renderer, vsync) == 0;
}

// Text input in SDL2 is global and not tied to a window, so the parameter goes unused.
void start_text_input(SDL_Window* /*window*/) { SDL_StartTextInput(); }

void render_output_size(SDL_Renderer* renderer, int* w, int* h) {
  *w = 0;
  *h = 0;
  // Zeroes are written again on failure, so callers never see half-written sizes; 0x0 makes
  // letterbox_applies return false.
  if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, w, h) != 0) {
    *w = 0;
    *h = 0;
  }
}

const char* renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) {
    return "unknown";
  }
  return info.name;
}

// ABGR8888 names a packed 32-bit value, so on little-endian machines the bytes lie in memory as R,
// G, B, A. Streaming access suits the texture that is updated for each frame, while target access
// is required for a texture that is rendered into.
SDL_Texture* create_texture(SDL_Renderer* renderer, bool render_target, int w, int h) {
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                           render_target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, w, h);
}

// The mode belongs to the texture, not to the renderer, so one present can enlarge with nearest
// and then reduce with linear. Null is ignored, which present relies on when its prescale texture
// could not be made.
void set_texture_scale_mode(SDL_Texture* texture, bool linear) {
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// A null dst fills the whole current target; the prescale step uses that to stretch the frame over
// its texture.
bool render_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* dst) {
  return SDL_RenderCopyF(renderer, texture, nullptr, dst) == 0;
}

// A null target directs drawing back to the window.
bool set_render_target(SDL_Renderer* renderer, SDL_Texture* target) {
  return SDL_SetRenderTarget(renderer, target) == 0;
}

// The desktop kind of fullscreen keeps the display's mode and covers it with the window; flags 0
// return to a normal window.
bool set_window_fullscreen_desktop(SDL_Window* window, bool on) {
  return SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool window_is_fullscreen(SDL_Window* window) {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so this one test
  // recognises both kinds.
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Pumping lets SDL take in the window system's reactions to a change. The events stay queued for
// the next poll_input.
void sync_window(SDL_Window* /*window*/) { SDL_PumpEvents(); }

// Returns a valid display index, or -1 only when SDL reports no display. A window whose display
// cannot be found counts as being on display 0.
int display_for_window(SDL_Window* window) {
  const int count = SDL_GetNumVideoDisplays();
  if (count < 1) return -1;
  if (window != nullptr) {
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index >= 0 && index < count) return index;
  }
  return 0;
}

DisplaySize desktop_display_mode(int display) {
  SDL_DisplayMode mode{};
  // Negative is what display_for_window returns for no display, so its result can be passed in
  // unchecked.
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return {};
  return {mode.w, mode.h};
}

// Modes that cannot be read are left out, and sizes may repeat, since SDL lists refresh rates and
// formats separately. A negative count, SDL's error result, simply skips the loop.
std::vector<DisplaySize> fullscreen_display_modes(int display) {
  std::vector<DisplaySize> modes;
  if (display < 0) return modes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back({mode.w, mode.h});
  }
  return modes;
}

void centre_on_display(SDL_Window* window, int display) {
  // The macro packs the display index into a special position value, which SDL resolves to the
  // centre of that display for each axis.
  const int pos = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  SDL_SetWindowPosition(window, pos, pos);
}

// Writes the name of the failing step to *stage only on failure, so the caller can print it beside
// last_error. The returned cursor belongs to the caller and is released with destroy_cursor.
SDL_Cursor* create_color_cursor(int w, int h, const std::uint32_t* pixels, int hot_x, int hot_y,
                                const char** stage) {
  // The surface only borrows the pixels for the cursor's creation; SDL does
  // not write through it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) {
    *stage = "SDL_CreateSurfaceFrom";
    return nullptr;
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
  // The cursor keeps its own copy of the image, so the surface can go at once and the caller's
  // pixels need not outlive this call.
  SDL_FreeSurface(surface);
  if (cursor == nullptr) *stage = "SDL_CreateColorCursor";
  return cursor;
}

void destroy_cursor(SDL_Cursor* cursor) { SDL_FreeCursor(cursor); }

void show_cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

// Rounds to the nearest pixel, as SDL2 takes whole coordinates: 959.6 becomes 960, where a plain
// cast would give 959.
void warp_mouse_in_window(SDL_Window* window, float x, float y) {
  SDL_WarpMouseInWindow(window, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Takes the device index of an added event, which can shift as pads come and go, and gives back
// the instance id, which stays the same while the pad is connected. The id is written only on
// success.
SDL_GameController* open_gamepad(std::uint32_t device, std::uint32_t* instance_id) {
  SDL_GameController* pad = SDL_GameControllerOpen(static_cast<int>(device));
  if (pad == nullptr) return nullptr;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Without an id, later removal events could not be matched to this pad, so it is closed again
  // and reported as not opened.
  if (id < 0) {
    SDL_GameControllerClose(pad);
    return nullptr;
  }
  *instance_id = static_cast<std::uint32_t>(id);
  return pad;
}

void close_gamepad(SDL_GameController* pad) { SDL_GameControllerClose(pad); }

namespace {

// Works on keycodes, which follow the keyboard layout, and not on physical positions. Shift does
// not change a keycode, so SDLK_s stands for both s and S. Keys with no entry become kOther and
// are still reported as key presses.
KeySym key_sym(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KeySym::kEscape;
    case SDLK_SPACE: return KeySym::kSpace;
    case SDLK_F12: return KeySym::kF12;
    case SDLK_BACKSPACE: return KeySym::kBackspace;
    case SDLK_RETURN: return KeySym::kEnter;
    case SDLK_KP_ENTER: return KeySym::kKeypadEnter;
    case SDLK_LEFT: return KeySym::kLeft;
    case SDLK_RIGHT: return KeySym::kRight;
    case SDLK_UP: return KeySym::kUp;
    case SDLK_DOWN: return KeySym::kDown;
    case SDLK_HOME: return KeySym::kHome;
    case SDLK_END: return KeySym::kEnd;
    case SDLK_INSERT: return KeySym::kInsert;
    case SDLK_DELETE: return KeySym::kDelete;
    case SDLK_PAGEUP: return KeySym::kPageUp;
    case SDLK_PAGEDOWN: return KeySym::kPageDown;
    case SDLK_KP_5: return KeySym::kKeypad5;
    case SDLK_F1: return KeySym::kF1;
    case SDLK_F2: return KeySym::kF2;
    case SDLK_F3: return KeySym::kF3;
    case SDLK_F4: return KeySym::kF4;
    case SDLK_F5: return KeySym::kF5;
    case SDLK_F6: return KeySym::kF6;
    case SDLK_F7: return KeySym::kF7;
    case SDLK_F8: return KeySym::kF8;
    case SDLK_F9: return KeySym::kF9;
    case SDLK_s: return KeySym::kLetterS;
    case SDLK_l: return KeySym::kLetterL;
    case SDLK_q: return KeySym::kLetterQ;
    default: return KeySym::kOther;
  }
}

}  // namespace

// SDL's A, B, X and Y stand here for the south, east, west and north positions, which holds
// because init_gamepad turns label-based naming off.
int pad_code_for_button(int sdl_button) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadCode::kSouth);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadCode::kEast);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadCode::kWest);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadCode::kNorth);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadCode::kBack);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadCode::kStart);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(PadCode::kLeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(PadCode::kRightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadCode::kDpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadCode::kDpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadCode::kDpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadCode::kDpadRight);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(PadCode::kLeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(PadCode::kRightStick);
    default: return -1;  // guide and everything after d-pad right
  }
}

// Converts one SDL event; whatever it does not handle keeps the default kind of InputEvent. The
// result may point into ev, so it must be used before ev is overwritten, as poll_input does by
// consuming it within the same loop pass.
InputEvent translate(const SDL_Event& ev) {
  InputEvent out;
  switch (ev.type) {
    case SDL_QUIT:
      out.kind = EventKind::kQuit;
      break;
    case SDL_WINDOWEVENT:
      // Other window events, such as resizing, leave the kind at its default.
      if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) out.kind = EventKind::kMinimised;
      break;
    case SDL_KEYDOWN:
      out.kind = EventKind::kKeyDown;
      out.key = key_sym(ev.key.keysym.sym);
      out.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
      out.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      // Held keys send further key-down events; the flag tells those from the first press.
      out.repeat = ev.key.repeat != 0;
      break;
    case SDL_MOUSEWHEEL:
      out.kind = EventKind::kWheel;
      // The precise value keeps the fractions of a step that smooth wheels and touchpads report.
      out.wheel_y = ev.wheel.preciseY;
      break;
    case SDL_MOUSEMOTION:
      out.kind = EventKind::kMotion;
      out.rel_x = static_cast<float>(ev.motion.xrel);
      out.rel_y = static_cast<float>(ev.motion.yrel);
      // Taken from the motion event itself, so it tells whether the button was down during this
      // movement and not at the time of sampling.
      out.right_button_held = (ev.motion.state & SDL_BUTTON_RMASK) != 0;
      break;
    case SDL_MOUSEBUTTONDOWN:
      out.kind = EventKind::kButtonDown;
      out.button = ev.button.button;
      out.x = static_cast<float>(ev.button.x);
      out.y = static_cast<float>(ev.button.y);
      break;
    case SDL_TEXTINPUT:
      // Empty text produces no kText event.
      if (ev.text.text[0] != '\0') {
        out.kind = EventKind::kText;
        const char* text = ev.text.text;
        // The search is bounded by the array, so text that fills it without a terminator is taken
        // at full length. The view borrows this buffer and copies nothing.
        const void* end = std::memchr(text, '\0', sizeof ev.text.text);
        out.text = std::string_view(text, end ? static_cast<const char*>(end) - text : sizeof ev.text.text);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      out.kind = EventKind::kPadAdded;
      out.pad_id = static_cast<std::uint32_t>(ev.cdevice.which);  // device index
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      out.kind = EventKind::kPadRemoved;
      out.pad_id = static_cast<std::uint32_t>(ev.cdevice.which);  // instance id
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Press and release share this branch, as they differ only in kind.
      out.kind = ev.type == SDL_CONTROLLERBUTTONDOWN ? EventKind::kPadButtonDown : EventKind::kPadButtonUp;
      out.pad_id = static_cast<std::uint32_t>(ev.cbutton.which);
      out.pad_code = pad_code_for_button(ev.cbutton.button);
      break;
    default:
      break;
  }
  return out;
}

// Reads the state of keyboard, mouse and one optional pad as of the last event pump. south_held is
// left for Platform to fill in, as it tracks that button through events.
DeviceSample sample_devices(SDL_Renderer* renderer, SDL_GameController* pad) {
  DeviceSample s;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  // Scancodes name physical keys, so the arrows do not depend on the layout. The count check keeps
  // the index inside the array SDL returned.
  auto held = [&](SDL_Scancode code) { return keys != nullptr && code < count && keys[code] != 0; };
  s.left_arrow = held(SDL_SCANCODE_LEFT);
  s.right_arrow = held(SDL_SCANCODE_RIGHT);
  s.up_arrow = held(SDL_SCANCODE_UP);
  s.down_arrow = held(SDL_SCANCODE_DOWN);

  int mx = 0;
  int my = 0;
  // The position is relative to the window, and the return value is the button mask tested below.
  const Uint32 buttons = SDL_GetMouseState(&mx, &my);
  s.mouse_x = static_cast<float>(mx);
  s.mouse_y = static_cast<float>(my);
  s.left_button = (buttons & SDL_BUTTON_LMASK) != 0;
  s.right_button = (buttons & SDL_BUTTON_RMASK) != 0;
  s.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;

  // Stored with the sample so that poll_input maps positions with the output size of the same
  // moment.
  render_output_size(renderer, &s.output_w, &s.output_h);
  // Without a pad, has_pad and the pad values keep the defaults of DeviceSample.
  if (pad != nullptr) {
    s.has_pad = true;
    // Raw SDL values with no dead zone applied: sticks run from -32768 to 32767, with y growing
    // downwards.
    s.left_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    s.left_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    s.right_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    s.right_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    // Triggers run from 0 at rest to 32767 fully pulled.
    s.left_trigger = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.right_trigger = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.dpad_up = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
    s.dpad_down = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    s.dpad_left = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
    s.dpad_right = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
  }
  return s;
}

bool show_error_box(const std::string& title, const std::string& text) {
  // Blocks until the user closes the box. SDL allows this call even before video is initialised,
  // so it can also report a failed start.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace vyr::platform::sdl
