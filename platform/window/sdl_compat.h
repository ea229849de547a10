#pragma once
// The one place where this program's window code meets the SDL version it is
// built against. The window layer is written against SDL3's calls; each
// function here carries the SDL3 call it stands for and performs it with
// SDL2. Included only by platform/ sources.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_translate.h"
#include "platform/window/letterbox.h"

namespace vyr::platform::sdl {

// SDL_InitSubSystem(SDL_INIT_VIDEO) / SDL_QuitSubSystem: true on success.
bool init_video();
void quit_video();
// SDL_InitSubSystem(SDL_INIT_GAMEPAD) -> SDL_INIT_GAMECONTROLLER.
bool init_gamepad();
void quit_gamepad();

const char* last_error();  // SDL_GetError

// SDL_CreateWindowAndRenderer(title, w, h, flags, &window, &renderer).
bool create_window_and_renderer(const std::string& title, int w, int h, bool resizable,
                                SDL_Window** window, SDL_Renderer** renderer);
bool set_render_vsync(SDL_Renderer* renderer, int vsync);  // SDL_SetRenderVSync
void start_text_input(SDL_Window* window);                 // SDL_StartTextInput(window)
// SDL_GetCurrentRenderOutputSize -> SDL_GetRendererOutputSize; 0 x 0 on failure.
void render_output_size(SDL_Renderer* renderer, int* w, int* h);
const char* renderer_name(SDL_Renderer* renderer);  // SDL_GetRendererName

SDL_Texture* create_texture(SDL_Renderer* renderer, bool render_target, int w, int h);  // ABGR8888
// SDL_SetTextureScaleMode with SDL_SCALEMODE_NEAREST / SDL_SCALEMODE_LINEAR.
void set_texture_scale_mode(SDL_Texture* texture, bool linear);
// SDL_RenderTexture(renderer, texture, whole, &dst) -> SDL_RenderCopyF.
bool render_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* dst);
bool set_render_target(SDL_Renderer* renderer, SDL_Texture* target);

// SDL_SetWindowFullscreenMode(window, null) + SDL_SetWindowFullscreen(window,
// true) -> SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
// off -> SDL_SetWindowFullscreen(window, 0).
bool set_window_fullscreen_desktop(SDL_Window* window, bool on);
bool window_is_fullscreen(SDL_Window* window);
// SDL_SyncWindow: SDL2 applies window changes synchronously where it can; the
// pending window events are pumped so that sizes and flags read back current.
void sync_window(SDL_Window* window);
// SDL_GetDisplayForWindow, else SDL_GetPrimaryDisplay (index 0); -1 for none.
int display_for_window(SDL_Window* window);
// SDL_GetDesktopDisplayMode; 0 x 0 when unknown.
DisplaySize desktop_display_mode(int display);
// SDL_GetFullscreenDisplayModes -> SDL_GetNumDisplayModes / SDL_GetDisplayMode.
std::vector<DisplaySize> fullscreen_display_modes(int display);
// SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(d), ...).
void centre_on_display(SDL_Window* window, int display);

// SDL_CreateSurfaceFrom(w, h, ABGR8888, pixels, pitch) + SDL_CreateColorCursor
// + SDL_DestroySurface -> SDL_CreateRGBSurfaceWithFormatFrom / SDL_FreeSurface.
// On failure `stage` names the call that failed.
SDL_Cursor* create_color_cursor(int w, int h, const std::uint32_t* pixels, int hot_x, int hot_y,
                                const char** stage);
void destroy_cursor(SDL_Cursor* cursor);  // SDL_DestroyCursor -> SDL_FreeCursor
void show_cursor(bool shown);             // SDL_ShowCursor / SDL_HideCursor
// SDL_WarpMouseInWindow with float coordinates -> whole pixels.
void warp_mouse_in_window(SDL_Window* window, float x, float y);

// SDL_OpenGamepad(joystick id) -> SDL_GameControllerOpen(device index); the
// handle and its joystick instance id, null when it cannot be opened.
SDL_GameController* open_gamepad(std::uint32_t device, std::uint32_t* instance_id);
void close_gamepad(SDL_GameController* pad);  // SDL_CloseGamepad

// Turns one SDL event into the window layer's event (SDL3 field meanings:
// float wheel amounts from the precise wheel, positional face buttons).
InputEvent translate(const SDL_Event& event);
// The SDL gamepad button's pad code, -1 for ignored buttons.
int pad_code_for_button(int sdl_button);
// Keyboard, mouse (SDL_GetMouseState) and first gamepad's state.
DeviceSample sample_devices(SDL_Renderer* renderer, SDL_GameController* first_pad);

// SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, null).
bool show_error_box(const std::string& title, const std::string& text);

}  // namespace vyr::platform::sdl
