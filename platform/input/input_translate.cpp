/*
 * Turns window events and sampled device state into one InputFrame. For each poll, translate_event
 * runs once per event, then apply_device_sample adds held keys, pointer and gamepad, and
 * map_to_frame comes last. The order matters: the sample step turns pad buttons queued by events
 * into clicks, and it works in window pixels, which the final step converts. Pan and zoom build up
 * across the first two steps, while the pointer is overwritten by the sample.
 */
#include "platform/input/input_translate.h"

#include <algorithm>
#include <cmath>

#include "platform/window/letterbox.h"

namespace vyr::platform {
namespace {

constexpr float kArrowPan = 24.0f;
constexpr float kStickPointer = 14.0f;
constexpr float kStickPan = 24.0f;
constexpr float kTriggerZoom = 0.03f;
constexpr float kWheelStep = 1.1f;

void push_key(InputFrame& frame, Key key) { frame.keys.push_back(static_cast<std::uint8_t>(key)); }

// The key-list code of a key, or -1 for keys outside the list.
int key_code(KeySym key) {
  switch (key) {
    case KeySym::kLeft: return static_cast<int>(Key::kLeft);
    case KeySym::kRight: return static_cast<int>(Key::kRight);
    case KeySym::kHome: return static_cast<int>(Key::kHome);
    case KeySym::kEnd: return static_cast<int>(Key::kEnd);
    case KeySym::kF1: return static_cast<int>(Key::kF1);
    case KeySym::kF2: return static_cast<int>(Key::kF2);
    case KeySym::kF3: return static_cast<int>(Key::kF3);
    case KeySym::kF4: return static_cast<int>(Key::kF4);
    case KeySym::kKeypad5: return static_cast<int>(Key::kKeypad5);
    case KeySym::kF5: return static_cast<int>(Key::kF5);
    case KeySym::kF6: return static_cast<int>(Key::kF6);
    case KeySym::kF7: return static_cast<int>(Key::kF7);
    case KeySym::kF8: return static_cast<int>(Key::kF8);
    case KeySym::kF9: return static_cast<int>(Key::kF9);
    case KeySym::kInsert: return static_cast<int>(Key::kInsert);
    case KeySym::kPageUp: return static_cast<int>(Key::kPageUp);
    case KeySym::kPageDown: return static_cast<int>(Key::kPageDown);
    case KeySym::kUp: return static_cast<int>(Key::kUp);
    case KeySym::kDown: return static_cast<int>(Key::kDown);
    case KeySym::kDelete: return static_cast<int>(Key::kDelete);
    default: return -1;
  }
}

// Sorts a key press into flags, list codes or both. Ctrl+Q does both: it queues its code and
// raises escape. The letter keys have no code in key_code, so a Ctrl combination is queued once
// and the function then returns at the negative code.
void key_down(InputFrame& frame, const InputEvent& e) {
  if (e.key == KeySym::kEscape) frame.escape = true;
  if (e.key == KeySym::kSpace) frame.space = true;
  if (e.ctrl) {
    if (e.key == KeySym::kLetterS) push_key(frame, Key::kCtrlS);
    if (e.key == KeySym::kLetterL) push_key(frame, Key::kCtrlL);
    if (e.key == KeySym::kLetterQ) {
      push_key(frame, Key::kCtrlQ);
      frame.escape = true;
    }
  }
  if (e.key == KeySym::kF12) {
    frame.f12 = true;
  } else if (e.key == KeySym::kBackspace) {
    frame.backspace = true;
  } else if (e.key == KeySym::kEnter || e.key == KeySym::kKeypadEnter) {
    // Alt+Enter counts only on the first press; its repeats raise neither flag, while plain Enter
    // is raised again by repeats.
    if (!e.alt) {
      frame.enter = true;
    } else if (!e.repeat) {
      frame.alt_enter = true;
    }
  }
  const int code = key_code(e.key);
  if (code < 0) return;
  if (e.key == KeySym::kF9 && e.repeat) return;
  frame.keys.push_back(static_cast<std::uint8_t>(code));
}

}  // namespace

void translate_event(InputFrame& frame, const InputEvent& e) {
  switch (e.kind) {
    case EventKind::kQuit:
      frame.quit = true;
      break;
    case EventKind::kMinimised:
      frame.minimised = true;
      break;
    case EventKind::kKeyDown:
      key_down(frame, e);
      break;
    case EventKind::kWheel:
      // Notches multiply: 2 notches give 1.1 * 1.1 = 1.21, and one up followed by one down returns
      // to 1. Fractional amounts work the same way.
      if (e.wheel_y != 0.0f) frame.zoom *= std::pow(kWheelStep, e.wheel_y);
      break;
    case EventKind::kMotion:
      if (e.right_button_held) {
        // Subtracted so that the view follows the drag: moving 10 pixels right gives -10, the
        // opposite sign to the right arrow key.
        frame.pan_x -= e.rel_x;
        frame.pan_y -= e.rel_y;
      }
      break;
    case EventKind::kButtonDown:
      if (e.button == 1) {
        frame.left_click = true;
      } else if (e.button == 3) {
        frame.right_click = true;
      } else {
        break;
      }
      // Left and right clicks share one position, so the later press in a frame wins. Other
      // buttons leave before this and do not disturb it.
      frame.click_x = e.x;
      frame.click_y = e.y;
      break;
    case EventKind::kText:
      frame.text.append(e.text);
      break;
    case EventKind::kPadButtonDown:
      // The check comes before the cast, since -1 as an unsigned byte would be queued as 255.
      if (e.pad_code >= 0) frame.pad_buttons.push_back(static_cast<std::uint8_t>(e.pad_code));
      break;
    case EventKind::kNone:
    case EventKind::kPadAdded:
    case EventKind::kPadRemoved:
    case EventKind::kPadButtonUp:
      break;
  }
}

// Readings are cut, not rescaled: 6553 gives 0, while 6554 gives about 0.2, so output jumps at the
// edge of the dead zone. The raw minimum -32768 lands slightly below -1.
float pad_axis(std::int16_t raw) {
  const float v = static_cast<float>(raw) / 32767.0f;
  return (v > -0.2f && v < 0.2f) ? 0.0f : v;
}

bool apply_device_sample(InputFrame& frame, const DeviceSample& s) {
  if (s.left_arrow) frame.pan_x -= kArrowPan;
  if (s.right_arrow) frame.pan_x += kArrowPan;
  if (s.up_arrow) frame.pan_y -= kArrowPan;
  if (s.down_arrow) frame.pan_y += kArrowPan;

  frame.mouse_x = s.mouse_x;
  frame.mouse_y = s.mouse_y;
  frame.left_held = s.left_button;
  frame.right_held = s.right_button;
  frame.ctrl = s.ctrl;

  if (!s.has_pad) return false;
  bool warped = false;
  const float lx = pad_axis(s.left_x);
  const float ly = pad_axis(s.left_y);
  if (lx != 0.0f || ly != 0.0f) {
    // The max with 0 keeps the upper bound from falling below the lower one when the output size
    // is 0, which std::clamp does not allow.
    const float max_x = static_cast<float>(std::max(s.output_w - 1, 0));
    const float max_y = static_cast<float>(std::max(s.output_h - 1, 0));
    // The stick moves the pointer relative to the mouse position just sampled: at half deflection,
    // x 100 becomes 107. The caller must warp the system pointer, or the next sample starts from
    // the old place.
    frame.mouse_x = std::clamp(frame.mouse_x + kStickPointer * lx, 0.0f, max_x);
    frame.mouse_y = std::clamp(frame.mouse_y + kStickPointer * ly, 0.0f, max_y);
    warped = true;
  }
  frame.pan_x += kStickPan * pad_axis(s.right_x);
  frame.pan_y += kStickPan * pad_axis(s.right_y);
  // Opposite directions held together cancel to 0; right and down are positive.
  frame.dpad_x = (s.dpad_right ? 1 : 0) - (s.dpad_left ? 1 : 0);
  frame.dpad_y = (s.dpad_down ? 1 : 0) - (s.dpad_up ? 1 : 0);

  const float rt = pad_axis(s.right_trigger);
  // A full right trigger gives a factor of 1.03 per poll. The left one divides by the same term,
  // so equal pulls cancel out.
  if (rt > 0.0f) frame.zoom *= 1.0f + kTriggerZoom * rt;
  const float lt = pad_axis(s.left_trigger);
  if (lt > 0.0f) frame.zoom /= 1.0f + kTriggerZoom * lt;

  // Runs after the stick has moved the pointer, so a pad click lands at the new position and
  // replaces that of a mouse click in the same frame.
  for (const std::uint8_t code : frame.pad_buttons) {
    if (code == static_cast<std::uint8_t>(PadCode::kSouth)) {
      frame.left_click = true;
    } else if (code == static_cast<std::uint8_t>(PadCode::kWest)) {
      frame.right_click = true;
    } else {
      continue;
    }
    frame.click_x = frame.mouse_x;
    frame.click_y = frame.mouse_y;
  }
  // Only ever sets the flag, so a held mouse button still counts when the pad button is up.
  if (s.south_held) frame.left_held = true;
  return warped;
}

// Call once per frame, since a second call would convert values that are already converted.
void map_to_frame(InputFrame& frame, int frame_w, int frame_h, int output_w, int output_h) {
  if (!letterbox_applies(frame_w, frame_h, output_w, output_h)) return;
  const Letterbox box = letterbox_for(frame_w, frame_h, output_w, output_h);
  // Positions lose the box offset and are then scaled: with a box at x 80 and scale 2, window x
  // 280 becomes 100. Nothing is clamped, so x 60, left of the box, becomes -10.
  frame.mouse_x = (frame.mouse_x - box.x) / box.scale;
  frame.mouse_y = (frame.mouse_y - box.y) / box.scale;
  frame.click_x = (frame.click_x - box.x) / box.scale;
  frame.click_y = (frame.click_y - box.y) / box.scale;
  // Pan is a distance, not a position, so only the scale applies.
  frame.pan_x /= box.scale;
  frame.pan_y /= box.scale;
}

}  // namespace vyr::platform
