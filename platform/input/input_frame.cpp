/*
 * Returns an InputFrame to neutral at three depths: clear_events drops one-off input, clear also
 * drops enter, held buttons and the pointer, and reset restores every field.
 */
#include "platform/input/input_frame.h"

namespace vyr::platform {

void InputFrame::clear_events() {
  left_click = false;
  right_click = false;
  text.clear();
  escape = false;
  space = false;
  tab = false;
  keys.clear();
  pad_buttons.clear();
  pan_x = 0.0f;
  pan_y = 0.0f;
  // Zoom is a factor that the translation multiplies, so neutral is 1, not 0.
  zoom = 1.0f;
}

void InputFrame::clear() {
  clear_events();
  enter = false;
  left_held = false;
  right_held = false;
  mouse_x = -1.0f;
  mouse_y = -1.0f;
}

void InputFrame::reset() {
  // The lists and the text are moved out first, because assigning a new frame would discard their
  // storage; they are emptied and moved back so later frames can reuse it.
  std::vector<std::uint8_t> key_store = std::move(keys);
  std::vector<std::uint8_t> pad_store = std::move(pad_buttons);
  std::string text_store = std::move(text);
  *this = InputFrame{};
  key_store.clear();
  pad_store.clear();
  text_store.clear();
  keys = std::move(key_store);
  pad_buttons = std::move(pad_store);
  text = std::move(text_store);
}

}  // namespace vyr::platform
