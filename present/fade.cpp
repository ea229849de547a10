/*
 * Runs the fade as a small state machine: the start functions choose a state, advance moves it on,
 * and apply darkens pixels to suit. Both moving states derive their level from elapsed time
 * instead of storing it, so advance and apply judge progress alike. A finished fade-out stays
 * black until start_fade_in is called, while a finished fade-in switches itself off.
 */
#include "present/fade.h"

#include <algorithm>
#include <climits>

namespace vyr::present {

void ScreenFade::start_fade_out(int step_units) {
  state = kFadingOut;
  step = std::max(step_units, 1);
  hold = 0;
  elapsed = 0;
}

void ScreenFade::start_fade_in(int step_units, int hold_frames) {
  elapsed = 0;
  step = std::max(step_units, 1);
  hold = std::max(hold_frames, 0);
  state = hold >= 1 ? kBlackHold : kFadingIn;
}

int ScreenFade::steps_elapsed() const {
  // The tiny bias keeps a frame time of exactly k/60 s from rounding down.
  const double t = elapsed * 60.0 + 0.000001;
  if (!(t > 0.0)) return 0;
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(t);
}

int ScreenFade::level() const {
  const long long l = static_cast<long long>(steps_elapsed()) * std::max(step, 1);
  return static_cast<int>(std::min<long long>(l, 255));
}

bool ScreenFade::complete() const {
  const int s = std::max(step, 1);
  // Rounds 255 / s up: at 8 units, 262 / 8 gives 32 steps, since 31 would reach only level 248.
  return steps_elapsed() >= (s + 254) / s;
}

void ScreenFade::advance(double seconds) {
  const double dt = seconds > 0.0 ? seconds : 0.0;
  switch (state) {
    case kFadingOut:
      elapsed += dt;
      if (complete()) state = kBlack;
      break;
    case kBlackHold:
      // The hold counts calls, not seconds. Elapsed time restarts at zero when it ends, so that
      // frame is still fully black.
      hold -= 1;
      if (hold <= 0) {
        state = kFadingIn;
        hold = 0;
        elapsed = 0;
      }
      break;
    case kFadingIn:
      elapsed += dt;
      if (complete()) {
        state = kOff;
        step = 0;
        hold = 0;
        elapsed = 0;
      }
      break;
    default:
      break;
  }
}

void ScreenFade::apply(std::uint8_t* pixel_bytes, std::size_t pixel_count) const {
  if (state == kOff || pixel_bytes == nullptr || pixel_count == 0) return;
  std::uint8_t* p = pixel_bytes;
  std::uint8_t* const end = pixel_bytes + pixel_count * 4;
  switch (state) {
    case kFadingOut: {
      if (static_cast<long long>(steps_elapsed()) * std::max(step, 1) < 1) return;
      const int l = level();
      for (; p != end; p += 4) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::max(p[c] - l, 0));
      }
      break;
    }
    case kBlack:
    case kBlackHold:
      for (; p != end; p += 4) p[0] = p[1] = p[2] = 0;
      break;
    case kFadingIn: {
      const std::uint8_t l = static_cast<std::uint8_t>(level());
      for (; p != end; p += 4) {
        // At level 100 a byte of 255 is capped to 100 and one of 80 stays; the fade-out would give
        // 155 and 0.
        for (int c = 0; c < 3; ++c) p[c] = std::min(p[c], l);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace vyr::present
