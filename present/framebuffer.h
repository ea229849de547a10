#pragma once
// The 32-bit frame in memory and every drawing primitive the screens use on
// it. A pixel is a u32 whose bytes in memory are R, G, B, A; read as a
// little-endian number it is A << 24 | B << 16 | G << 8 | R. The alpha byte
// is a draw mask: the picture copies skip a source pixel whose alpha is 0 and
// write every other one whole. Every primitive clips to the frame, allocates
// nothing and cannot fail.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vyr::assets {
struct Sprite;
}

namespace vyr::present {

inline constexpr std::uint32_t kAlphaMask = 0xFF000000u;

// A read-only picture: width, height and width x height pixels, row-major.
struct PixelView {
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
};

// A picture whose pixel list is shorter than its claimed size is drawn as
// an empty one rather than read past its end.
template <class P>
PixelView pixel_view(const P& picture) {
  int w = 0;
  int h = 0;
  if constexpr (requires { picture.width; }) {
    w = picture.width;
    h = picture.height;
  } else {
    w = picture.w;
    h = picture.h;
  }
  if (w < 1 || h < 1) return {};
  if (picture.pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return {};
  return {w, h, picture.pixels.data()};
}

struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Framebuffer() = default;
  Framebuffer(int w, int h) { resize(w, h); }

  // Sizes the frame (negative sides count as 0); the content is unspecified
  // until the next clear.
  void resize(int w, int h);

  void clear(std::uint32_t value);
  void fill_rect(int x, int y, int w, int h, std::uint32_t value);
  void blend_rect(int x, int y, int w, int h, std::uint32_t colour, int alpha);
  void frame_rect(int x, int y, int w, int h, int thickness, std::uint32_t value);

  void blit(PixelView picture, int x, int y);
  template <class P>
  void blit(const P& picture, int x, int y) {
    blit(pixel_view(picture), x, y);
  }

  void blit_scaled(PixelView picture, float x, float y, float scale);
  template <class P>
  void blit_scaled(const P& picture, float x, float y, float scale) {
    blit_scaled(pixel_view(picture), x, y, scale);
  }

  // The sprite's anchor is not applied; callers offset by it themselves.
  void blit_stretched(const assets::Sprite& sprite, int x, int y, int w, int h);
  void blit_stretched_raw(PixelView picture, int x, int y, int w, int h);
  template <class P>
  void blit_stretched_raw(const P& picture, int x, int y, int w, int h) {
    blit_stretched_raw(pixel_view(picture), x, y, w, h);
  }

  // The built-in 5x7 font; each font pixel is a scale x scale block.
  void draw_text(int x, int y, int scale, std::uint32_t value, std::string_view text);
  void draw_text_centred(int x, int y, int scale, std::uint32_t value, std::string_view text);

  // 4 bytes per pixel, R, G, B, A, rows from the top.
  std::vector<std::uint8_t> rgba_bytes(bool force_opaque = false) const;
};

// The width that Framebuffer::draw_text covers.
int text_width(std::string_view text, int scale);

// One entry of the built-in font: the (upper-case) character and its seven
// rows from the top; bit 4 of a row is the leftmost of the five columns.
struct Glyph5x7 {
  char ch;
  std::uint8_t rows[7];
};
inline constexpr std::size_t kGlyph5x7Count = 46;
extern const Glyph5x7 glyph_5x7[kGlyph5x7Count];

// The glyph of a byte (small ASCII letters folded to capitals), or null.
const Glyph5x7* find_glyph_5x7(unsigned char byte);

// Plain one-pixel-at-a-time forms of the vectorised primitives; the tests
// hold the fast paths to them.
namespace scalar {
void clear(Framebuffer& frame, std::uint32_t value);
void blit(Framebuffer& frame, PixelView picture, int x, int y);
}  // namespace scalar

}  // namespace vyr::present
