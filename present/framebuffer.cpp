/*
 * Draws into a flat row-major array of 32-bit pixels, where pixel (x, y) sits at y * width + x.
 * Rectangles, picture copies and text first cut their target to column and row ranges inside the
 * frame, then write without a further bounds test, so that clipping is what keeps the writes
 * inside the array. It relies on width, height and the array agreeing; resize sets all three
 * together, and changing one alone would break it. Picture copies work back from a clipped target
 * pixel to its source pixel, while rectangles and text fill solid spans. The plain pixel loops at
 * the end include the clear used where SSE2 is absent.
 */
#include "present/framebuffer.h"

#include "present/pixel_rows.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "data/art/sprite.h"

#if defined(__SSE2__)
#include <emmintrin.h>
// Left undefined on other targets, where the #if in clear reads the name as 0 and takes the plain
// loop.
#define VYR_FRAME_SSE2 1
#endif

namespace vyr::present {

namespace {

// A clipped half-open span [lo, hi) of one axis.
struct Span {
  int lo;
  int hi;
  bool empty() const { return lo >= hi; }
};

// The part of [start, start + length) inside [0, limit). Formed in 64 bits
// so far-off rectangles cannot wrap back into the frame.
Span clip_span(std::int64_t start, std::int64_t length, int limit) {
  // Zero and negative lengths give the empty span, so callers need no size check of their own.
  if (length <= 0) return {0, 0};
  const std::int64_t lo = std::max<std::int64_t>(start, 0);
  // With start -3, length 10 and limit 5 the span is [0, 5); with start 8 it is empty, since lo 8
  // is past hi 5.
  const std::int64_t hi = std::min<std::int64_t>(start + length, limit);
  if (lo >= hi) return {0, 0};
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

// Any non-zero alpha counts, so a pixel of alpha 1 is copied whole and not mixed with what lies
// under it.
bool opaque(std::uint32_t pixel) { return (pixel & kAlphaMask) != 0; }


}  // namespace

// Each row byte uses its low five bits: 0x0E is 01110, the top of the 'A'. Order is free because
// lookups go through an index, but the entry count must match kGlyph5x7Count: a short list would
// leave zeroed entries that claim byte 0.
const Glyph5x7 glyph_5x7[kGlyph5x7Count] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x1B, 0x11}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
};

const Glyph5x7* find_glyph_5x7(unsigned char byte) {
  // Built once: byte -> table entry, or -1.
  static const std::array<std::int8_t, 256> index = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (std::size_t i = 0; i < kGlyph5x7Count; ++i) {
      // The cast to unsigned char keeps the subscript non-negative where char is signed. Positions
      // are stored in 8 signed bits, so the table can hold at most 128 entries.
      t[static_cast<unsigned char>(glyph_5x7[i].ch)] = static_cast<std::int8_t>(i);
    }
    return t;
  }();
  // Folding must come before the lookup, as the index has no entries for small letters.
  if (byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 'a' + 'A');
  const int i = index[byte];
  return i < 0 ? nullptr : &glyph_5x7[i];
}

void Framebuffer::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  // Pixels that survive a resize keep their array position, not their (x, y), so a new width
  // shears the old picture.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void Framebuffer::clear(std::uint32_t value) {
#if VYR_FRAME_SSE2
  stream_fill(pixels.data(), pixels.size(), value);
  stream_done();
#else
  scalar::clear(*this, value);
#endif
}

void Framebuffer::fill_rect(int x, int y, int w, int h, std::uint32_t value) {
  const Span cols = clip_span(x, w, width);
  const Span rows = clip_span(y, h, height);
  if (cols.empty() || rows.empty()) return;
  const std::size_t n = static_cast<std::size_t>(cols.hi - cols.lo);
  for (int r = rows.lo; r < rows.hi; ++r) {
    std::uint32_t* row = pixels.data() + static_cast<std::size_t>(r) * width + cols.lo;
    // The value goes in whole, alpha byte included, with no mask test.
    std::fill_n(row, n, value);
  }
}

void Framebuffer::blend_rect(int x, int y, int w, int h, std::uint32_t colour, int alpha) {
  if (alpha < 1) return;
  // Full strength becomes a plain fill, which also stores the colour's alpha byte; the blend below
  // leaves the frame's alpha as it was.
  if (alpha > 254) {
    fill_rect(x, y, w, h, colour);
    return;
  }
  const Span cols = clip_span(x, w, width);
  const Span rows = clip_span(y, h, height);
  if (cols.empty() || rows.empty()) return;
  const std::uint32_t a = static_cast<std::uint32_t>(alpha);
  const std::uint32_t keep = 255u - a;
  // The colour's share is the same for every pixel, so it is multiplied out once. With alpha 128,
  // colour 200 over 100 gives (127 * 100 + 200 * 128) / 255 = 150. The weights add up to 255, so a
  // channel cannot exceed 255 and the results pack without masking.
  const std::uint32_t cr = (colour & 0xFFu) * a;
  const std::uint32_t cg = ((colour >> 8) & 0xFFu) * a;
  const std::uint32_t cb = ((colour >> 16) & 0xFFu) * a;
  for (int r = rows.lo; r < rows.hi; ++r) {
    std::uint32_t* row = pixels.data() + static_cast<std::size_t>(r) * width;
    for (int c = cols.lo; c < cols.hi; ++c) {
      const std::uint32_t p = row[c];
      const std::uint32_t nr = (keep * (p & 0xFFu) + cr) / 255u;
      const std::uint32_t ng = (keep * ((p >> 8) & 0xFFu) + cg) / 255u;
      const std::uint32_t nb = (keep * ((p >> 16) & 0xFFu) + cb) / 255u;
      row[c] = (p & kAlphaMask) | nb << 16 | ng << 8 | nr;
    }
  }
}

void Framebuffer::frame_rect(int x, int y, int w, int h, int thickness, std::uint32_t value) {
  const int t = thickness;
  fill_rect(x, y, w, t, value);
  // The far edges are formed in 64 bits and clamped, since y + h can pass the int range. For y 10,
  // h 20 and t 2 the bottom strip starts at row 28. Corners are written twice with the same value,
  // which does no harm.
  fill_rect(x, static_cast<int>(std::clamp<std::int64_t>(std::int64_t{y} + h - t, INT_MIN, INT_MAX)), w, t,
            value);
  fill_rect(x, y, t, h, value);
  fill_rect(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{x} + w - t, INT_MIN, INT_MAX)), y, t, h,
            value);
}

void Framebuffer::blit(PixelView picture, int x, int y) {
  if (picture.pixels == nullptr) return;
  const Span cols = clip_span(x, picture.width, width);
  const Span rows = clip_span(y, picture.height, height);
  if (cols.empty() || rows.empty()) return;
  const int n = cols.hi - cols.lo;
  // Source columns cut off at the left: x = -3 starts reading at column 3. The row equivalent is r
  // - y below.
  const int j0 = cols.lo - x;
  for (int r = rows.lo; r < rows.hi; ++r) {
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(r - y) * picture.width + j0;
    std::uint32_t* dst = pixels.data() + static_cast<std::size_t>(r) * width + cols.lo;
    masked_row(dst, src, n);
  }
}

void Framebuffer::blit_scaled(PixelView picture, float x, float y, float scale) {
  const int pw = picture.width;
  const int ph = picture.height;
  if (pw < 1 || ph < 1 || picture.pixels == nullptr) return;
  // A NaN would pass through the clamp below, and converting it to int is undefined.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale)) return;
  // Far-off positions clamp to values that still lie off the frame.
  auto to_int = [](double v) {
    // Half the int range leaves room for the + e added to the right and bottom edges.
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
  };
  const int x0 = to_int(std::floor(x));
  const int y0 = to_int(std::floor(y));
  // At scale 1 the fraction of the position is dropped and the picture is copied pixel for pixel
  // from the floored origin.
  if (scale == 1.0f) {
    blit(picture, x0, y0);
    return;
  }
  // Small scales cover one more column and row than the floored edge. Ten columns at scale 1.25
  // from x 0.5 end at 13, plus 1 is 14; target column 13 maps to 10.4 and is clamped to source
  // column 9, repeating the last one.
  const int e = scale < 1.5f ? 1 : 0;
  const int x1 = to_int(std::floor(static_cast<float>(pw) * scale + x)) + e;
  const int y1 = to_int(std::floor(static_cast<float>(ph) * scale + y)) + e;
  if (x1 < 1 || y1 < 1 || x0 >= width || y0 >= height) return;
  const int c_lo = std::max(x0, 0);
  const int c_hi = std::min(width, x1);
  const int r_lo = std::max(y0, 0);
  const int r_hi = std::min(height, y1);
  // The source index is (target + 0.5 - origin) / scale, truncated, then
  // clamped to the picture; clamping before the conversion keeps it defined.
  auto source_index = [](double v, int n) {
    // Written as a negated test so that NaN, which 0 / 0 gives at scale 0, also yields index 0.
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(n)) return n - 1;
    return static_cast<int>(v);
  };
  const double s = scale;
  for (int r = r_lo; r < r_hi; ++r) {
    const int sy = source_index((r + 0.5 - y) / s, ph);
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * pw;
    std::uint32_t* dst = pixels.data() + static_cast<std::size_t>(r) * width;
    for (int c = c_lo; c < c_hi; ++c) {
      const std::uint32_t p = src[source_index((c + 0.5 - x) / s, pw)];
      if (opaque(p)) dst[c] = p;
    }
  }
}

void Framebuffer::blit_stretched_raw(PixelView picture, int x, int y, int w, int h) {
  const int sw = picture.width;
  const int sh = picture.height;
  if (sw < 1 || sh < 1 || w < 1 || picture.pixels == nullptr) return;
  const Span cols = clip_span(x, w, width);
  const Span rows = clip_span(y, h, height);
  // A height below 1 ends here as an empty row span, which keeps the division by h below from
  // meeting zero.
  if (cols.empty() || rows.empty()) return;
  const std::int64_t k0 = std::int64_t{cols.lo} - x;
  // Source column k * sw / w, stepped exactly: quotient and remainder advance
  // by sw / w and sw % w per target column.
  const std::int64_t q0 = k0 * sw / w;
  // Starting from the clipped column's own remainder makes a picture cut at the left pick the same
  // source columns as an uncut one.
  const std::int64_t rem0 = k0 * sw % w;
  // For sw 10 and w 4 the steps are 2 and 2, giving source columns 0, 2, 5, 7, the same as k * 10
  // / 4.
  const std::int64_t step_q = sw / w;
  const std::int64_t step_r = sw % w;
  for (int r = rows.lo; r < rows.hi; ++r) {
    const std::int64_t i = std::int64_t{r} - y;
    const std::int64_t sy = i * sh / h;
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * sw;
    std::uint32_t* dst = pixels.data() + static_cast<std::size_t>(r) * width;
    std::int64_t q = q0;
    std::int64_t rem = rem0;
    for (int c = cols.lo; c < cols.hi; ++c) {
      const std::uint32_t p = src[q];
      if (opaque(p)) dst[c] = p;
      q += step_q;
      rem += step_r;
      // One subtraction is enough: rem and step_r are both below w, so their sum stays below 2 *
      // w.
      if (rem >= w) {
        rem -= w;
        ++q;
      }
    }
  }
}

void Framebuffer::blit_stretched(const assets::Sprite& sprite, int x, int y, int w, int h) {
  blit_stretched_raw(pixel_view(sprite), x, y, w, h);
}

void Framebuffer::draw_text(int x, int y, int scale, std::uint32_t value, std::string_view text) {
  std::int64_t pen = x;
  // Five glyph columns and one blank one.
  const std::int64_t advance = std::int64_t{6} * scale;
  for (const char ch : text) {
    // A negative scale moves the pen left, so the early exit holds just for a non-negative
    // advance.
    if (pen >= width && advance >= 0) break;  // everything further lies off the frame
    const Glyph5x7* g = find_glyph_5x7(static_cast<unsigned char>(ch));
    // A byte without a glyph, such as a space, draws nothing but still moves the pen. Glyphs
    // wholly left of the frame are skipped the same way.
    if (g != nullptr && pen + 5 * std::int64_t{scale} > 0) {
      for (int r = 0; r < 7; ++r) {
        const std::uint8_t bits = g->rows[r];
        if (bits == 0) continue;
        for (int c = 0; c < 5; ++c) {
          // Column 0 tests bit 4, so 0x11 lights columns 0 and 4.
          if ((bits & (0x10u >> c)) == 0) continue;
          const std::int64_t bx = pen + std::int64_t{scale} * c;
          const std::int64_t by = std::int64_t{y} + std::int64_t{scale} * r;
          // Each font pixel is clipped by itself, so a glyph across the frame edge is drawn in
          // part.
          const Span cols = clip_span(bx, scale, width);
          const Span rows = clip_span(by, scale, height);
          if (cols.empty() || rows.empty()) continue;
          for (int rr = rows.lo; rr < rows.hi; ++rr) {
            std::fill_n(pixels.data() + static_cast<std::size_t>(rr) * width + cols.lo, cols.hi - cols.lo,
                        value);
          }
        }
      }
    }
    pen += advance;
  }
}

void Framebuffer::draw_text_centred(int x, int y, int scale, std::uint32_t value, std::string_view text) {
  // Four characters at scale 2 are 46 wide, so x 100 puts the left edge at 77.
  const std::int64_t left = std::int64_t{x} - text_width(text, scale) / 2;
  draw_text(static_cast<int>(std::clamp<std::int64_t>(left, INT_MIN, INT_MAX)), y, scale, value, text);
}

int text_width(std::string_view text, int scale) {
  if (text.empty()) return 0;
  // The blank column after the last character is not counted: n characters span 6n - 1 font
  // pixels.
  const std::int64_t w = std::int64_t{scale} * (6 * static_cast<std::int64_t>(text.size()) - 1);
  return static_cast<int>(std::clamp<std::int64_t>(w, INT_MIN, INT_MAX));
}

std::vector<std::uint8_t> Framebuffer::rgba_bytes(bool force_opaque) const {
  std::vector<std::uint8_t> out(pixels.size() * 4);
  std::uint8_t* o = out.data();
  for (const std::uint32_t p : pixels) {
    // Shifts fix the byte order as R, G, B, A whatever the machine's own byte order, which a raw
    // memory copy would not.
    o[0] = static_cast<std::uint8_t>(p);
    o[1] = static_cast<std::uint8_t>(p >> 8);
    o[2] = static_cast<std::uint8_t>(p >> 16);
    o[3] = force_opaque ? 0xFF : static_cast<std::uint8_t>(p >> 24);
    o += 4;
  }
  return out;
}

namespace scalar {

void clear(Framebuffer& frame, std::uint32_t value) {
  for (std::uint32_t& p : frame.pixels) p = value;
}

void blit(Framebuffer& frame, PixelView picture, int x, int y) {
  if (picture.pixels == nullptr) return;
  // These bounds are in picture coordinates, unlike the frame spans of the member blit. With x -3,
  // picture width 8 and frame width 4, j runs from 3 to 6 and lands on columns 0 to 3. A picture
  // wholly off the frame gives an end at or below its start, so the loops do not run.
  const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t i1 = std::min<std::int64_t>(picture.height, std::int64_t{frame.height} - y);
  const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t j1 = std::min<std::int64_t>(picture.width, std::int64_t{frame.width} - x);
  for (std::int64_t i = i0; i < i1; ++i) {
    for (std::int64_t j = j0; j < j1; ++j) {
      const std::uint32_t p = picture.pixels[i * picture.width + j];
      if (opaque(p)) frame.pixels[(y + i) * frame.width + (x + j)] = p;
    }
  }
}

}  // namespace scalar

}  // namespace vyr::present
