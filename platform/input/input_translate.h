#pragma once
// The translation of window-system input into an InputFrame, free of any SDL
// type: the SDL layer turns each SDL event into an InputEvent and samples the
// devices into a DeviceSample, and these functions do the rest.
#include <cstdint>
#include <string_view>

#include "platform/input/input_frame.h"

namespace vyr::platform {

enum class EventKind : std::uint8_t {
  kNone,
  kQuit,
  kMinimised,
  kKeyDown,
  kWheel,
  kMotion,
  kButtonDown,
  kText,
  kPadAdded,
  kPadRemoved,
  kPadButtonDown,
  kPadButtonUp,
};

// The keys the translation tells apart; every other key is kOther.
enum class KeySym : std::uint8_t {
  kOther,
  kEscape,
  kSpace,
  kF12,
  kBackspace,
  kEnter,
  kKeypadEnter,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kKeypad5,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kLetterS,
  kLetterL,
  kLetterQ,
};

// One window-system event, in window pixels.
struct InputEvent {
  EventKind kind = EventKind::kNone;
  KeySym key = KeySym::kOther;  // kKeyDown
  bool ctrl = false;            // kKeyDown: a Ctrl key in the modifiers
  bool alt = false;             // kKeyDown: an Alt key in the modifiers
  bool repeat = false;          // kKeyDown: auto-repeat
  float wheel_y = 0.0f;         // kWheel: vertical amount, notches (fractional on precise wheels)
  float rel_x = 0.0f;           // kMotion
  float rel_y = 0.0f;
  bool right_button_held = false;  // kMotion
  int button = 0;                  // kButtonDown: 1 left, 2 middle, 3 right, ...
  float x = 0.0f;                  // kButtonDown position
  float y = 0.0f;
  std::string_view text;  // kText, UTF-8
  std::uint32_t pad_id = 0;  // kPadAdded (device), kPadRemoved (instance)
  int pad_code = -1;         // kPadButtonDown/Up: PadCode, -1 for an ignored button
};

// Applies one event to the frame. Quit sets quit; the gamepad list lives in
// the Platform, so pad added/removed leave the frame alone; pad buttons append
// their code on a down event.
void translate_event(InputFrame& frame, const InputEvent& event);

// Dead zone of a stick reading: r/32767, 0 inside (-0.2, 0.2).
float pad_axis(std::int16_t raw);

// Device state read once per poll, after the events.
struct DeviceSample {
  bool left_arrow = false;
  bool right_arrow = false;
  bool up_arrow = false;
  bool down_arrow = false;
  float mouse_x = 0.0f;  // window pixels
  float mouse_y = 0.0f;
  bool left_button = false;
  bool right_button = false;
  bool ctrl = false;
  bool has_pad = false;  // the first gamepad's readings below are valid
  std::int16_t left_x = 0, left_y = 0, right_x = 0, right_y = 0;
  std::int16_t left_trigger = 0, right_trigger = 0;
  bool dpad_up = false, dpad_down = false, dpad_left = false, dpad_right = false;
  bool south_held = false;
  int output_w = 0;  // render output size
  int output_h = 0;
};

// Arrow-key pan, pointer, buttons, Ctrl and the first gamepad. Returns true
// when the left stick moved the pointer; the caller then warps the system
// pointer to (frame.mouse_x, frame.mouse_y), still in window pixels.
bool apply_device_sample(InputFrame& frame, const DeviceSample& sample);

// Maps pointer, clicks and pan from window pixels into the frame through the
// inverse of presentation's letterbox. Nothing changes unless both sizes are
// positive and differ.
void map_to_frame(InputFrame& frame, int frame_w, int frame_h, int output_w, int output_h);

}  // namespace vyr::platform
