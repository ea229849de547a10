#pragma once
// One frame of input: a few named key flags, the key codes of the frame's
// key presses, typed text, pointer and clicks in framebuffer coordinates, a
// pan and zoom request and the gamepad's buttons. Filled by
// Platform::poll_input; screens read it directly or through InputActions.
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::platform {

// Codes of the key list. Escape, Space, F12, Backspace and Enter never enter
// the list; they raise flags of the frame instead.
enum class Key : std::uint8_t {
  kLeft = 0,
  kRight = 1,
  kHome = 2,
  kEnd = 3,
  kF1 = 4,
  kF2 = 5,
  kF3 = 6,
  kF4 = 7,
  kKeypad5 = 8,
  kF6 = 9,
  kF7 = 10,
  kF8 = 11,
  kF5 = 12,
  kCtrlL = 13,
  kCtrlS = 14,
  kCtrlQ = 15,  // also raises escape
  kInsert = 16,
  kPageUp = 17,
  kPageDown = 18,
  kUp = 19,
  kDown = 20,
  kDelete = 21,
  kF9 = 22,  // not on key repeat
};

// Codes of the pad-button list.
enum class PadCode : std::uint8_t {
  kSouth = 0,
  kEast = 1,
  kWest = 2,
  kNorth = 3,
  kBack = 4,
  kStart = 5,
  kLeftShoulder = 6,
  kRightShoulder = 7,
  kDpadUp = 8,
  kDpadDown = 9,
  kDpadLeft = 10,
  kDpadRight = 11,
  kLeftStick = 12,
  kRightStick = 13,
};

struct InputFrame {
  bool quit = false;
  bool escape = false;
  bool minimised = false;
  bool space = false;
  bool tab = false;  // raised only by scripted input
  bool ctrl = false;
  bool f12 = false;
  std::vector<std::uint8_t> keys;  // Key codes in event order
  float pan_x = 0.0f;
  float pan_y = 0.0f;
  float zoom = 1.0f;
  bool left_click = false;
  float click_x = 0.0f;
  float click_y = 0.0f;
  bool right_click = false;
  float mouse_x = 0.0f;
  float mouse_y = 0.0f;
  bool left_held = false;
  bool right_held = false;
  std::string text;
  bool backspace = false;
  bool enter = false;
  bool alt_enter = false;
  std::vector<std::uint8_t> pad_buttons;  // PadCode codes in event order
  int dpad_x = 0;
  int dpad_y = 0;

  // Drops the frame's input including the pointer (moved to -1, -1). Keeps
  // quit, minimised, ctrl, f12, the click position, backspace, alt enter and
  // the d-pad.
  void clear();
  // Like clear, but keeps enter, the held buttons and the pointer.
  void clear_events();
  // Back to the freshly constructed state, keeping the lists' storage.
  void reset();
};

}  // namespace vyr::platform
