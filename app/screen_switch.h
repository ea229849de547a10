#pragma once
// The one gate for every change between the menu and a running game: the
// change is queued with a fade step, the frame fades out, the change runs
// once the frame is black, and the frame fades back in. While a fade runs
// the gate swallows the player's input; the first click made during it is
// handed to the first frame after it.
#include <functional>

#include "present/fade.h"

namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game {

// The application's two modes.
inline constexpr int kModeMenu = 0;
inline constexpr int kModeGame = 1;

// Fade steps of the callers: starts from the menu and the options, and
// returns to the menu and the end cutscene.
inline constexpr int kFadeStepStart = 10;
inline constexpr int kFadeStepReturn = 5;

class ScreenSwitch {
 public:
  // While a fade is under way fn runs at once and the fade is left alone;
  // otherwise fn becomes the one pending switch (replacing any earlier one)
  // and a fade-out with step starts.
  void queue(int step, std::function<void()> fn);
  // During a fade: remembers the first left click and empties the input,
  // keeping quit, minimise, the screenshot key, held buttons and the
  // pointer. After it: puts a remembered click back into the input.
  void hold_input(platform::InputFrame& input);
  std::function<void()> take_pending();

  // Advances the fade by dt; when the frame is black, takes the pending
  // switch and runs it. True when the frame was black this pass: the caller
  // then checks whether the run should end and starts the fade-in.
  bool advance(double dt);
  // The fade back in after black: the game holds two black frames and comes
  // back at step 7, the menu comes back at once at step 5.
  void start_fade_in(int mode);

  bool fading() const { return fade.state != present::ScreenFade::kOff; }

  present::ScreenFade fade;
  std::function<void()> pending;
  bool held_click = false;
  float held_x = 0.0f;
  float held_y = 0.0f;
};

}  // namespace vyr::game
