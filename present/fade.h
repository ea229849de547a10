#pragma once
// The fade to black and back that every screen switch goes through. It
// advances with real time in steps of 1/60 s and darkens the finished frame
// in place just before it is presented: going out by subtracting the level
// (bright parts last), coming back by capping at it (dark parts first).
#include <cstddef>
#include <cstdint>

namespace vyr::present {

struct ScreenFade {
  enum : std::uint8_t { kOff = 0, kFadingOut = 1, kBlack = 2, kBlackHold = 3, kFadingIn = 4 };

  std::uint8_t state = kOff;
  int step = 0;         // level units per 1/60 s, at least 1 while a fade runs
  int hold = 0;         // frames of black hold left
  double elapsed = 0;   // seconds since the current fade began

  void start_fade_out(int step_units);
  void start_fade_in(int step_units, int hold_frames);
  void advance(double seconds);
  // Darkens count pixels of 4 bytes each (R, G, B, A); alpha is never touched.
  void apply(std::uint8_t* pixel_bytes, std::size_t pixel_count) const;

  // Whole 1/60 s steps since the fade began, and the level they give.
  int steps_elapsed() const;
  int level() const;
  bool complete() const;
};

}  // namespace vyr::present
