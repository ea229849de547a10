#include "app/screen_switch.h"

#include <utility>

#include "platform/input/input_frame.h"

namespace vyr::game {

void ScreenSwitch::queue(int step, std::function<void()> fn) {
  if (fading()) {
    if (fn) fn();
    return;
  }
  pending = std::move(fn);
  fade.start_fade_out(step);
}

void ScreenSwitch::hold_input(platform::InputFrame& input) {
  if (fading()) {
    if (input.left_click && !held_click) {
      held_click = true;
      held_x = input.click_x;
      held_y = input.click_y;
    }
    input.escape = false;
    input.space = false;
    input.tab = false;
    input.left_click = false;
    input.right_click = false;
    input.pan_x = 0.0f;
    input.pan_y = 0.0f;
    input.text.clear();
    input.backspace = false;
    input.enter = false;
    input.keys.clear();
    input.pad_buttons.clear();
    input.dpad_x = 0;
    input.dpad_y = 0;
    input.zoom = 1.0f;
    return;
  }
  if (held_click) {
    held_click = false;
    input.left_click = true;
    input.click_x = held_x;
    input.click_y = held_y;
  }
}

std::function<void()> ScreenSwitch::take_pending() {
  std::function<void()> fn = std::move(pending);
  pending = nullptr;
  return fn;
}

bool ScreenSwitch::advance(double dt) {
  fade.advance(dt);
  if (fade.state != present::ScreenFade::kBlack) return false;
  if (std::function<void()> fn = take_pending()) fn();
  return true;
}

void ScreenSwitch::start_fade_in(int mode) {
  if (mode == kModeGame) {
    fade.start_fade_in(7, 2);
  } else {
    fade.start_fade_in(5, 0);
  }
}

}  // namespace vyr::game
