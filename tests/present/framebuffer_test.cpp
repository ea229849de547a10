#include "present/framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::present {
namespace {

constexpr std::uint32_t kBack = 0xFF102030u;

// A plain picture with the fields the blits read.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Deterministic pixels: runs of opaque, transparent and mixed groups of
// four, so every branch of the masked copy is taken.
Picture pattern(int w, int h, std::uint32_t seed) {
  Picture p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  std::uint32_t s = seed;
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    s = s * 1664525u + 1013904223u;
    const std::uint32_t mode = (i / 8) % 3;  // opaque run, transparent run, mixed
    const bool visible = mode == 0 || (mode == 2 && (s >> 28) & 1u);
    const std::uint32_t alpha = visible ? (((s >> 20) & 0xFFu) | 1u) << 24 : 0u;
    p.pixels[i] = alpha | (s & 0x00FFFFFFu);
  }
  return p;
}

Framebuffer frame(int w, int h) {
  Framebuffer f(w, h);
  for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = kBack + static_cast<std::uint32_t>(i);
  return f;
}

std::uint32_t at(const Framebuffer& f, int x, int y) { return f.pixels[static_cast<std::size_t>(y) * f.width + x]; }

TEST(FramebufferFastPaths, ClearAndMaskedBlitEqualTheScalarForms) {
  struct Case {
    int fw, fh, pw, ph, x, y;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 0, 0},     {3, 5, 7, 2, -2, 1},   {17, 9, 13, 5, 3, 2},  {33, 7, 31, 7, 1, 0},
      {64, 4, 70, 3, -3, -1}, {15, 15, 9, 9, 10, 11}, {21, 3, 5, 8, -4, -6}, {40, 12, 4, 4, 36, 8},
      {29, 31, 29, 31, 0, 0}, {8, 8, 3, 3, 8, 0},     {8, 8, 3, 3, -3, 0},
  };
  std::uint32_t seed = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " picture " << c.pw << "x" << c.ph << " at "
                                    << c.x << "," << c.y);
    Framebuffer fast = frame(c.fw, c.fh);
    Framebuffer slow = frame(c.fw, c.fh);
    fast.clear(0xAB00CD01u + seed);
    scalar::clear(slow, 0xAB00CD01u + seed);
    EXPECT_EQ(fast.pixels, slow.pixels);
    const Picture p = pattern(c.pw, c.ph, seed++);
    fast.blit(p, c.x, c.y);
    scalar::blit(slow, pixel_view(p), c.x, c.y);
    EXPECT_EQ(fast.pixels, slow.pixels);
  }
}

// Expected frame after drawing a rectangle, by a plain inside test per pixel.
template <class F>
Framebuffer expected_rect(int fw, int fh, int x, int y, int w, int h, F value_at) {
  Framebuffer f = frame(fw, fh);
  for (int r = 0; r < fh; ++r) {
    for (int c = 0; c < fw; ++c) {
      if (c >= x && c < x + w && r >= y && r < y + h) {
        const std::uint32_t v = value_at(c - x, r - y, at(f, c, r));
        f.pixels[static_cast<std::size_t>(r) * fw + c] = v;
      }
    }
  }
  return f;
}

struct Rect {
  int x, y, w, h;
};
// Inside, across each edge and corner, entirely outside on each side, and
// degenerate sizes.
const Rect kClipCases[] = {
    {2, 2, 3, 3},    {-2, 1, 4, 3},  {6, 1, 5, 3},   {1, -2, 3, 4},  {1, 5, 3, 5},   {-3, -3, 5, 5},
    {5, 4, 9, 9},    {-1, -1, 10, 9}, {-5, 0, 5, 4}, {8, 0, 3, 3},   {0, -4, 3, 4},  {0, 7, 3, 3},
    {2, 2, 0, 3},    {2, 2, 3, -1},  {2, 2, -3, -3},
};

TEST(FramebufferClipping, RectanglesAndCopiesStopAtEveryEdge) {
  constexpr int kW = 8;
  constexpr int kH = 7;
  for (const Rect& rc : kClipCases) {
    SCOPED_TRACE(testing::Message() << rc.x << "," << rc.y << " " << rc.w << "x" << rc.h);
    Framebuffer fill = frame(kW, kH);
    fill.fill_rect(rc.x, rc.y, rc.w, rc.h, 0x11223344u);
    EXPECT_EQ(fill.pixels,
              expected_rect(kW, kH, rc.x, rc.y, rc.w, rc.h, [](int, int, std::uint32_t) { return 0x11223344u; })
                  .pixels);

    if (rc.w > 0 && rc.h > 0) {
      const Picture p = pattern(rc.w, rc.h, 99);
      auto from_picture = [&](int j, int i, std::uint32_t old) {
        const std::uint32_t s = p.pixels[static_cast<std::size_t>(i) * p.width + j];
        return (s & kAlphaMask) != 0 ? s : old;
      };
      Framebuffer blit = frame(kW, kH);
      blit.blit(p, rc.x, rc.y);
      EXPECT_EQ(blit.pixels, expected_rect(kW, kH, rc.x, rc.y, rc.w, rc.h, from_picture).pixels);
      // Stretched to its own size it is the plain copy.
      Framebuffer stretched = frame(kW, kH);
      stretched.blit_stretched_raw(p, rc.x, rc.y, rc.w, rc.h);
      EXPECT_EQ(stretched.pixels, blit.pixels);
    }
  }
}

TEST(FramebufferClipping, FarOffRectanglesDoNotWrapIntoTheFrame) {
  Framebuffer f = frame(4, 4);
  const std::vector<std::uint32_t> before = f.pixels;
  f.fill_rect(INT32_MAX - 1, 0, INT32_MAX, 2, 1u);
  f.fill_rect(INT32_MIN, INT32_MIN, 3, 3, 1u);
  f.frame_rect(INT32_MIN + 1, 0, 10, 10, 2, 1u);
  const Picture p = pattern(3, 3, 1);
  f.blit(p, INT32_MAX - 1, INT32_MAX - 1);
  f.blit_stretched_raw(p, INT32_MIN + 2, 0, 3, 3);
  f.draw_text(INT32_MAX - 3, 0, 1, 1u, "WWW");
  EXPECT_EQ(f.pixels, before);
}

TEST(FramebufferBlend, AlphaArgumentBoundsAndArithmetic) {
  Framebuffer f(2, 1);
  f.pixels = {0x7F000000u, 0x40102030u};
  const std::vector<std::uint32_t> before = f.pixels;
  f.blend_rect(0, 0, 2, 1, 0x00FFFFFFu, 0);
  EXPECT_EQ(f.pixels, before);

  f.blend_rect(0, 0, 2, 1, 0x000000FFu, 128);
  // R: 255 x 128 / 255 = 128 over black. Second pixel (R 0x30, G 0x20,
  // B 0x10): R (127 x 48 + 128 x 255) / 255 = 151, G 127 x 32 / 255 = 15,
  // B 127 x 16 / 255 = 7. Alpha bytes stay as they were.
  EXPECT_EQ(f.pixels[0], 0x7F000080u);
  EXPECT_EQ(f.pixels[1], 0x40070F97u);

  f.blend_rect(0, 0, 1, 1, 0x12345678u, 255);
  EXPECT_EQ(f.pixels[0], 0x12345678u);  // written whole, alpha included
}

TEST(FramebufferOutline, FourEdgesInsideTheRectangle) {
  Framebuffer one = frame(3, 3);
  one.frame_rect(1, 1, 1, 1, 1, 5u);
  EXPECT_EQ(at(one, 1, 1), 5u);
  EXPECT_EQ(at(one, 0, 0), kBack);
  EXPECT_EQ(at(one, 2, 2), kBack + 8);

  Framebuffer ring = frame(6, 5);
  ring.frame_rect(0, 0, 6, 5, 2, 9u);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 6; ++c) {
      const bool edge = r < 2 || r >= 3 || c < 2 || c >= 4;
      EXPECT_EQ(at(ring, c, r) == 9u, edge) << c << "," << r;
    }
  }
  Framebuffer thick = frame(4, 4);
  thick.frame_rect(0, 0, 4, 4, 3, 9u);
  for (const std::uint32_t p : thick.pixels) EXPECT_EQ(p, 9u);
}

TEST(FramebufferScaledBlit, FloorOriginSeamPixelAndClampedSource) {
  const Picture p = pattern(4, 4, 3);
  // Scale 1 exactly is the plain copy at the floored position.
  Framebuffer a = frame(20, 8);
  Framebuffer b = frame(20, 8);
  a.blit_scaled(p, 10.7f, 1.2f, 1.0f);
  b.blit(p, 10, 1);
  EXPECT_EQ(a.pixels, b.pixels);

  // Half size covers floor(2) + 1 = 3 pixels each way; the seam pixel
  // repeats the clamped last source row and column.
  Picture opaque{4, 4, std::vector<std::uint32_t>(16)};
  for (int i = 0; i < 16; ++i) opaque.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  Framebuffer half = frame(6, 6);
  half.blit_scaled(opaque, 0.0f, 0.0f, 0.5f);
  const int src_of[3] = {1, 3, 3};  // (c + 0.5) / 0.5 truncated, then clamped
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      const std::uint32_t want = (r < 3 && c < 3) ? opaque.pixels[src_of[r] * 4 + src_of[c]]
                                                  : kBack + static_cast<std::uint32_t>(r * 6 + c);
      EXPECT_EQ(at(half, c, r), want) << c << "," << r;
    }
  }

  // Double size from a fractional origin, clipped at the left: nearest pixel,
  // no seam pixel at 1.5 and above.
  Framebuffer twice = frame(8, 9);
  twice.blit_scaled(opaque, -1.5f, 0.0f, 2.0f);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool inside = r < 8 && c < 6;  // floor(4 x 2 - 1.5) = 6
      const int sx = static_cast<int>((c + 0.5 + 1.5) / 2.0);
      const std::uint32_t want =
          inside ? opaque.pixels[(r / 2) * 4 + sx] : kBack + static_cast<std::uint32_t>(r * 8 + c);
      EXPECT_EQ(at(twice, c, r), want) << c << "," << r;
    }
  }
}

TEST(FramebufferStretchedBlit, SourceIndexIsTruncatedProportion) {
  struct Case {
    int sw, sh, x, y, w, h;
  };
  const Case cases[] = {{5, 3, 0, 0, 13, 7}, {13, 7, 1, 2, 5, 3},   {3, 3, -4, -2, 11, 10},
                        {7, 2, 3, 0, 29, 4}, {64, 1, -20, 5, 9, 2}, {1, 1, 2, 2, 4, 4},
                        {6, 4, 0, 0, 9, 6},  {10, 3, -1, 1, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " into " << c.w << "x" << c.h);
    const Picture p = pattern(c.sw, c.sh, 11);
    Framebuffer f = frame(12, 9);
    f.blit_stretched_raw(p, c.x, c.y, c.w, c.h);
    const Framebuffer want = expected_rect(12, 9, c.x, c.y, c.w, c.h, [&](int k, int i, std::uint32_t old) {
      const std::uint32_t s = p.pixels[static_cast<std::size_t>(i * c.sh / c.h) * c.sw + (k * c.sw / c.w)];
      return (s & kAlphaMask) != 0 ? s : old;
    });
    EXPECT_EQ(f.pixels, want.pixels);
  }
}

TEST(FramebufferCopies, AlphaZeroNeverLandsAndAlphaOneIsCopiedWhole) {
  Picture p{2, 1, {0x00FFFFFFu, 0x01ABCDEFu}};
  Framebuffer f = frame(2, 1);
  const std::uint32_t left = at(f, 0, 0);
  f.blit(p, 0, 0);
  EXPECT_EQ(f.pixels, (std::vector<std::uint32_t>{left, 0x01ABCDEFu}));
  f = frame(2, 1);
  f.blit_scaled(p, 0.0f, 0.0f, 1.0f + 1.0f / 1024);
  EXPECT_EQ(f.pixels, (std::vector<std::uint32_t>{left, 0x01ABCDEFu}));
  f = frame(2, 1);
  f.blit_stretched_raw(p, 0, 0, 2, 1);
  EXPECT_EQ(f.pixels, (std::vector<std::uint32_t>{left, 0x01ABCDEFu}));

  // A picture claiming more pixels than it holds is not read past its end.
  Picture short_one{4, 4, {0xFF000001u}};
  f = frame(2, 1);
  const std::vector<std::uint32_t> before = f.pixels;
  f.blit(short_one, 0, 0);
  f.blit_scaled(short_one, 0, 0, 2.0f);
  f.blit_stretched_raw(short_one, 0, 0, 2, 1);
  EXPECT_EQ(f.pixels, before);
}

// The set pixels of one text draw as a picture of '#' and '.'.
std::string rendered(const std::string& text, int scale) {
  Framebuffer f(text_width(text, scale) + 2, 7 * scale + 2);
  f.clear(0);
  f.draw_text(1, 1, scale, 1u, text);
  std::string out;
  for (int r = 0; r < f.height; ++r) {
    for (int c = 0; c < f.width; ++c) out += at(f, c, r) != 0 ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(FramebufferText, BuiltInFontCellsCaseAndWidth) {
  EXPECT_EQ(rendered("1", 1),
            ".......\n"
            "...#...\n"
            "..##...\n"
            "...#...\n"
            "...#...\n"
            "...#...\n"
            "...#...\n"
            "..###..\n"
            ".......\n");
  EXPECT_EQ(rendered("a-b", 2), rendered("A-B", 2));
  // A space and a character missing from the table each leave an empty cell.
  const std::string spaced = rendered("H H", 1);
  EXPECT_EQ(rendered("H#H", 1), spaced);
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(spaced.substr(r * 20 + 7, 6), "......") << r;  // 19 columns and a newline
  }
  EXPECT_EQ(text_width("AB", 2), 22);
  EXPECT_EQ(text_width("", 3), 0);
  EXPECT_EQ(text_width("W", 1), 5);

  // Each font pixel is a scale x scale block, clipped at the frame's edge.
  Framebuffer f(4, 4);
  f.clear(0);
  f.draw_text(-3, -3, 3, 7u, "L");  // column 0 and the bottom row
  // Only the block of font pixel (0, 1) reaches the frame: columns -3..-1
  // are off, so nothing at all; shift by one to catch its right edge.
  for (const std::uint32_t p : f.pixels) EXPECT_EQ(p, 0u);
  f.draw_text(-2, -3, 3, 7u, "L");
  for (int r = 0; r < 4; ++r) EXPECT_EQ(at(f, 0, r), 7u) << r;
  EXPECT_EQ(at(f, 1, 0), 0u);

  // Centred: drawn at x - width / 2.
  Framebuffer a(40, 9), b(40, 9);
  a.clear(0);
  b.clear(0);
  a.draw_text_centred(20, 1, 1, 1u, "OK!");
  b.draw_text(20 - 17 / 2, 1, 1, 1u, "OK!");
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(FramebufferBytes, RgbaInMemoryOrderWithOptionalOpaqueAlpha) {
  EXPECT_TRUE(Framebuffer().rgba_bytes().empty());
  Framebuffer f(2, 1);
  f.pixels = {0x00332211u, 0x80665544u};
  EXPECT_EQ(f.rgba_bytes(), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x00, 0x44, 0x55, 0x66, 0x80}));
  EXPECT_EQ(f.rgba_bytes(true), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF}));
}

}  // namespace
}  // namespace vyr::present
