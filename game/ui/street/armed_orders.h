#pragma once
// The street's armed order: what a key or an order-box row arms for the
// next click, and the view rotation's pivot pick and camera glide.
#include <cstdint>

namespace vyr::game {
struct Camera;
}

namespace vyr::game::ui {

struct ArmedOrder {
  static constexpr std::uint8_t kNone = 0;
  static constexpr std::uint8_t kArmed = 1;
  static constexpr std::uint8_t kRotatePivot = 2;
  static constexpr std::uint8_t kRotateGlide = 3;

  std::int32_t mode = 0;  // armed-mode row 0..3 while an order is armed
  bool flip_pending = false;
  std::int32_t glide_x = 0;
  std::int32_t glide_y = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  double glide_time = 0.0;  // seconds not yet turned into glide steps
  std::uint8_t state = kNone;

  // An order or the rotate pivot waits for the next click.
  bool armed() const { return state == kArmed || state == kRotatePivot; }
  // One of the three orders aimed at a person.
  bool person_order_armed() const { return state == kArmed && mode >= 0 && mode <= 2; }
};

// Glide steps a second, and the most one frame runs.
inline constexpr int kGlideStepsPerSecond = 60;
inline constexpr int kGlideMaxStepsPerFrame = 8;

// The rotation's camera glide, run every frame; only while gliding. A slow
// frame runs at most eight steps and drops the rest.
void step_rotate(ArmedOrder& armed, double dt, Camera& camera);

}  // namespace vyr::game::ui
