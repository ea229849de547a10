#include "present/street/scaled_blit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/art/sprite.h"

namespace vyr::game {
namespace {

// The street view's copy must give exactly the framebuffer's scaled blit.
TEST(ScaledBlitter, SamePixelsAsTheFramebuffersScaledBlit) {
  assets::Sprite pic;
  pic.w = 13;
  pic.h = 9;
  std::uint32_t seed = 7;
  for (int i = 0; i < pic.w * pic.h; ++i) {
    seed = seed * 1664525u + 1013904223u;
    pic.pixels.push_back((seed >> 28) < 4 ? 0u : (0xFF000000u | (seed >> 8)));
  }
  ScaledBlitter blitter;
  int cases = 0;
  for (float scale : {0.004f, 0.25f, 0.3f, 0.5f, 0.77f, 1.0f, 1.25f, 1.5f, 2.0f, 3.3f})
    for (float x : {-20.6f, -3.2f, -0.6f, 0.0f, 4.49f, 17.5f, -7.5f, 58.9f, 12.5f})
      for (float y : {-7.7f, 0.25f, -0.25f, 11.0f, 35.6f, 8.25f}) {
        present::Framebuffer want(64, 48), got(64, 48);
        want.clear(0xFF112233u);
        got.clear(0xFF112233u);
        want.blit_scaled(pic, x, y, scale);
        blitter.blit(got, pic, x, y, scale);
        ASSERT_TRUE(want.pixels == got.pixels) << scale << " " << x << " " << y;
        ++cases;
      }
  EXPECT_EQ(cases, 540);
  // Empty, short and non-finite input draw nothing.
  present::Framebuffer fb(8, 8);
  fb.clear(0xFF000000u);
  assets::Sprite short_pic = pic;
  short_pic.pixels.resize(5);
  blitter.blit(fb, short_pic, 0, 0, 0.5f);
  blitter.blit(fb, pic, NAN, 0, 0.5f);
  for (std::uint32_t p : fb.pixels) EXPECT_EQ(p, 0xFF000000u);
}

}  // namespace
}  // namespace vyr::game
