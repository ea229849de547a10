#include "present/street/scaled_blit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// A pre-scaled copy must give exactly the framebuffer's scaled blit, at
// every fraction of the target position (more fractions than a picture keeps
// copies of), across scale changes and when the picture under a key changes.
TEST(ScaledPictureCache, SamePixelsAsTheFramebuffersScaledBlit) {
  // Picture 0: rows clear, opaque and mixed; picture 1 opaque; picture 2
  // wide and mostly clear.
  std::vector<assets::Sprite> pics(3);
  std::uint32_t seed = 11;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const int sizes[3][2] = {{32, 32}, {13, 9}, {64, 7}};
  for (int i = 0; i < 3; ++i) {
    assets::Sprite& p = pics[static_cast<std::size_t>(i)];
    p.w = sizes[i][0];
    p.h = sizes[i][1];
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const std::uint32_t v = 0xFF000000u | next();
        bool clear = false;
        if (i == 0) clear = y < 10 || (y >= 20 && next() % 3 == 0);
        if (i == 2) clear = next() % 5 != 0;
        p.pixels.push_back(clear ? (v & 0x00FFFFFFu) : v);
      }
  }
  ScaledPictureCache cache;
  ScaledBlitter fallback;
  const float positions[] = {-31.6f, -8.2f, -0.6f, 0.0f, 3.25f, 4.49f, 17.5f, 40.75f, 58.9f, 63.99f, 100.0f};
  for (int round = 0; round < 2; ++round)  // the second round draws from the stored copies
    for (float scale : {0.25f, 0.3f, 0.5f, 0.77f, 0.004f, 0.25f, 1.0f, 1.25f, 2.0f})
      for (std::size_t key = 0; key < pics.size(); ++key)
        for (float x : positions)
          for (float y : {-7.7f, -0.25f, 0.0f, 8.25f, 35.6f}) {
            const present::PixelView view = present::pixel_view(pics[key]);
            present::Framebuffer want(64, 48), got(64, 48);
            want.clear(0xFF112233u);
            got.clear(0xFF112233u);
            want.blit_scaled(view, x, y, scale);
            cache.blit(got, key, pics.size(), view, x, y, scale, fallback);
            ASSERT_TRUE(want.pixels == got.pixels) << round << " " << key << " " << scale << " " << x << " " << y;
          }
  EXPECT_GT(cache.stored_pixels(), 0u);
  // Another picture under a used key is copied afresh, not served stale.
  present::Framebuffer want(64, 48), got(64, 48);
  for (std::size_t k : {std::size_t{1}, std::size_t{0}}) {
    want.clear(0xFF000000u);
    got.clear(0xFF000000u);
    const present::PixelView view = present::pixel_view(pics[k]);
    want.blit_scaled(view, 5.5f, 6.5f, 0.5f);
    cache.blit(got, 0, pics.size(), view, 5.5f, 6.5f, 0.5f, fallback);
    EXPECT_TRUE(want.pixels == got.pixels) << k;
  }
  // Empty, short and non-finite input draw nothing; a key out of range is
  // still drawn, without a copy.
  present::Framebuffer fb(8, 8);
  fb.clear(0xFF000000u);
  assets::Sprite short_pic = pics[1];
  short_pic.pixels.resize(5);
  cache.blit(fb, 1, pics.size(), present::pixel_view(short_pic), 0, 0, 0.5f, fallback);
  cache.blit(fb, 1, pics.size(), present::pixel_view(pics[1]), NAN, 0, 0.5f, fallback);
  cache.blit(fb, 1, pics.size(), present::pixel_view(pics[1]), 0, INFINITY, 0.5f, fallback);
  for (std::uint32_t p : fb.pixels) EXPECT_EQ(p, 0xFF000000u);
  want.clear(0xFF000000u);
  got.clear(0xFF000000u);
  want.blit_scaled(pics[1], 2.5f, 1.5f, 0.5f);
  cache.blit(got, 7, pics.size(), present::pixel_view(pics[1]), 2.5f, 1.5f, 0.5f, fallback);
  EXPECT_TRUE(want.pixels == got.pixels);
}

// The copies stay within their bound however many pictures are drawn, and
// a full store starts again without changing a pixel.
TEST(ScaledPictureCache, StoreStaysBounded) {
  assets::Sprite big;
  big.w = 1000;
  big.h = 1000;
  big.pixels.assign(1000000, 0xFF445566u);
  big.pixels[123456] = 0xFF000001u;
  ScaledPictureCache cache;
  ScaledBlitter fallback;
  const std::size_t keys = 64;
  present::Framebuffer want(400, 400), got(400, 400);
  for (std::size_t k = 0; k < keys; ++k) {
    const float x = -100.0f + static_cast<float>(k) * 0.37f;
    want.clear(0xFF000000u);
    got.clear(0xFF000000u);
    want.blit_scaled(big, x, -50.5f, 0.9f);
    cache.blit(got, k, keys, present::pixel_view(big), x, -50.5f, 0.9f, fallback);
    ASSERT_TRUE(want.pixels == got.pixels) << k;
    ASSERT_LE(cache.stored_pixels(), ScaledPictureCache::kMaxPixels);
  }
}

}  // namespace
}  // namespace vyr::game
