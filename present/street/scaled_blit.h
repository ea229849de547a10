#pragma once
// The street view's picture copy at any zoom: the same pixels as
// Framebuffer::blit_scaled, but the source column of each target column is
// worked out once per picture instead of once per pixel, which matters for
// the thousands of small tiles of a zoomed-out frame.
#include <cstdint>
#include <vector>

#include "present/framebuffer.h"

namespace vyr::game {

class ScaledBlitter {
 public:
  void blit(present::Framebuffer& fb, present::PixelView picture, float x, float y, float scale);
  template <class P>
  void blit(present::Framebuffer& fb, const P& picture, float x, float y, float scale) {
    blit(fb, present::pixel_view(picture), x, y, scale);
  }

 private:
  // Source indices along one axis for a copy starting at fraction `frac` of
  // a pixel: the same for every picture of one width at one scale and one
  // fraction, which is every tile of a frame at the common zooms.
  struct Axis {
    bool valid = false;
    float frac = 0;
    float scale = 0;
    int n = 0;
    std::vector<std::int32_t> index;
  };
  const std::int32_t* axis_table(Axis& axis, float pos, int first, int n, float scale, int length);

  Axis columns_;
  Axis rows_;
};

}  // namespace vyr::game
