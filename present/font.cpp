/*
 * Measures text and draws it into a framebuffer, taking one sprite per byte code from a bank.
 * Glyph lookups go through glyph_for, which prefers the corrected copies made by patch_glyphs over
 * the bank's own sprites. Whole scales draw each source pixel as a solid block, and other scales
 * blend area-averaged glyphs into the frame. A font may own a larger companion, which may own
 * another; scaled calls walk down that chain until the remaining scale suits the font reached.
 * Positions are summed in 64 bits and clamped to int at the end.
 */
#include "present/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vyr::present {

namespace {

constexpr int kEmptyCell = 4;  // width of a space or of a code without a glyph
constexpr std::size_t kMinFrames = 128;

int clamp_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
int clamp_int(double v) {
  // NaN passes through clamp unchanged, and converting it to int is undefined, so it becomes 0
  // here.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool opaque(std::uint32_t p) { return (p & kAlphaMask) != 0; }

// A scale that is a whole number small enough to be an int.
bool whole_scale(float s, int& n) {
  // The limit is the largest float below 2^31, so the cast that follows is in range. On false, n
  // keeps its old value.
  if (!std::isfinite(s) || std::fabs(s) >= 2147483520.0f) return false;
  const int i = static_cast<int>(s);
  if (static_cast<float>(i) != s) return false;
  n = i;
  return true;
}

// The n x n block at (x, y), clipped to the frame.
void fill_block(Framebuffer& frame, std::int64_t x, std::int64_t y, int n, std::uint32_t value) {
  // A block wholly inside the frame is written straight into its rows. The 64-bit sums keep x + n
  // from overflowing for far-off positions.
  if (x >= 0 && y >= 0 && x + n <= frame.width && y + n <= frame.height) {
    std::uint32_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width + x;
    for (int r = 0; r < n; ++r, row += frame.width) std::fill_n(row, n, value);
    return;
  }
  frame.fill_rect(clamp_int(x), clamp_int(y), n, n, value);
}

}  // namespace

// Each entry gives code, width, height, expected shape, new shape, expected y and new y. Shapes
// are rows run together with '#' for an opaque pixel, so the 7 x 11 'V' needs 77 characters;
// patch_glyphs skips an entry whose strings have another length.
const GlyphFix glyph_fixes[kGlyphFixCount] = {
    // A U-shaped capital V made pointed.
    {'V', 7, 11,
     "##...####...####...####...####...####...####...####...####...##.##.##...###..",
     "##...####...##.#...#..#...#..##.##..##.##...#.#....#.#....###....###.....#...", kAnyY, kKeepY},
    {'v', 5, 6, "##.####.####.####.####.#..##..", "##.####.##.#.#..#.#..###...#..", kAnyY, kKeepY},
    // A full stop one pixel too low.
    {'.', 2, 2, "####", "####", 15, 14},
};

Font Font::from_bank(assets::SpriteBank bank) {
  Font font;
  if (bank.size() < kMinFrames) return font;
  int height = INT_MIN;
  // The line height is the lowest bottom edge in the whole bank: a sprite at y 15 with height 2
  // asks for at least 17.
  for (const assets::Sprite& s : bank) height = std::max(height, clamp_int(std::int64_t{s.y} + s.h));
  if (height <= 0) return font;
  font.glyphs = std::move(bank);
  font.line_height = height;
  font.spacing = 1;
  font.hires_ratio = 1.0f;
  font.valid = true;
  return font;
}

void Font::patch_glyphs() {
  for (const GlyphFix& fix : glyph_fixes) {
    if (fix.code >= glyphs.size()) continue;
    const assets::Sprite& g = glyphs[fix.code];
    // Size, position and the full opacity pattern must all match before a glyph is replaced, so a
    // bank with different artwork keeps its own shapes.
    if (g.w != fix.w || g.h != fix.h) continue;
    if (fix.expected_y != kAnyY && g.y != fix.expected_y) continue;
    const std::size_t n = static_cast<std::size_t>(fix.w) * fix.h;
    if (g.pixels.size() < n || std::strlen(fix.expected) != n || std::strlen(fix.replacement) != n) continue;
    bool match = true;
    bool found = false;
    std::uint32_t ink = 0;
    for (std::size_t k = 0; k < n && match; ++k) {
      const bool is_opaque = opaque(g.pixels[k]);
      match = is_opaque == (fix.expected[k] == '#');
      if (is_opaque && !found) {
        found = true;
        // The first opaque pixel's colour paints the whole replacement, so a multicoloured glyph
        // would come out in one colour. Without an opaque pixel there is no ink, and the entry is
        // skipped.
        ink = g.pixels[k];
      }
    }
    if (!match || !found) continue;
    GlyphOverride o;
    o.code = fix.code;
    o.sprite.w = g.w;
    o.sprite.h = g.h;
    o.sprite.x = g.x;
    o.sprite.y = fix.new_y == kKeepY ? g.y : fix.new_y;
    o.sprite.pixels.resize(n);
    for (std::size_t k = 0; k < n; ++k) o.sprite.pixels[k] = fix.replacement[k] == '#' ? ink : 0u;
    overrides.push_back(std::move(o));
  }
}

void Font::attach_hires(Font companion) {
  if (line_height <= 0 || companion.line_height <= 0) return;
  // Line heights of 34 and 17 give a ratio of 2: the companion at scale 1 is as tall as this font
  // at scale 2.
  const float ratio = static_cast<float>(companion.line_height) / static_cast<float>(line_height);
  if (ratio <= 1.0f) {
    // Refused. A companion attached before keeps the ratio that matches it.
    if (!hires) hires_ratio = 1.0f;
    return;
  }
  hires = std::make_unique<Font>(std::move(companion));
  hires_ratio = ratio;
  // Only the companion is patched here; this font's own glyphs need their own patch_glyphs call.
  hires->patch_glyphs();
}

const assets::Sprite* Font::glyph_for(std::uint8_t code) const {
  // Null stands for a space or a code beyond the bank; the draw and width functions must handle
  // it. A returned pointer refers into this font's vectors, so it must not be kept across changes
  // to them.
  if (code == ' ' || code >= glyphs.size()) return nullptr;
  for (const GlyphOverride& o : overrides) {
    if (o.code == code) return &o.sprite;
  }
  return &glyphs[code];
}

int Font::draw(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour, int n) const {
  // A non-zero top byte asks for tinting: 0xFF0000FF paints all opaque pixels in one colour, while
  // 0x000000FF leaves the glyph its own colours.
  const bool tint = colour >= 0x1000000u;
  const std::uint32_t ink = (colour & 0x00FFFFFFu) | kAlphaMask;
  std::int64_t pen = x;
  for (const char ch : text) {
    const assets::Sprite* g = glyph_for(static_cast<std::uint8_t>(ch));
    if (g == nullptr || g->w < 1 || g->h < 1) {
      pen += std::int64_t{kEmptyCell + spacing} * n;
      continue;
    }
    // Only glyphs that can reach the frame are walked; one whose pixel list
    // is short of its size is not read.
    const std::int64_t top = std::int64_t{y} + std::int64_t{n} * g->y;
    const std::int64_t right = pen + std::int64_t{n} * g->w;
    const std::int64_t bottom = top + std::int64_t{n} * g->h;
    const bool complete = g->pixels.size() >= static_cast<std::size_t>(g->w) * static_cast<std::size_t>(g->h);
    if (complete && n > 0 && right > 0 && pen < frame.width && bottom > 0 && top < frame.height) {
      const std::uint32_t* p = g->pixels.data();
      for (int j = 0; j < g->h; ++j) {
        for (int k = 0; k < g->w; ++k, ++p) {
          if (!opaque(*p)) continue;
          fill_block(frame, pen + std::int64_t{n} * k, top + std::int64_t{n} * j, n, tint ? ink : *p);
        }
      }
    }
    pen += std::int64_t{g->w + spacing} * n;
  }
  return clamp_int(pen);
}

int Font::draw_centred(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour,
                       int n) const {
  return draw(frame, clamp_int(std::int64_t{x} - width(text, n) / 2), y, text, colour, n);
}

int Font::width(std::string_view text, int n) const {
  std::int64_t sum = 0;
  for (const char ch : text) {
    const assets::Sprite* g = glyph_for(static_cast<std::uint8_t>(ch));
    // The gap after the last glyph counts too: with spacing 1, widths 7 and 5 give 8 + 6 = 14, or
    // 28 at n = 2.
    sum += spacing + ((g == nullptr || g->w < 1) ? kEmptyCell : g->w);
  }
  return clamp_int(sum * n);
}

int Font::width_scaled(std::string_view text, float scale) const {
  const Font* f = this;
  float s = scale;
  int n = 0;
  // Follows the same descent as draw_scaled, so text is measured with the font that will draw it.
  // The companion's glyph widths need not be exact multiples of this font's.
  while (f->hires && !whole_scale(s, n) && s >= f->hires_ratio) {
    s /= f->hires_ratio;
    f = f->hires.get();
  }
  return clamp_int(static_cast<double>(f->width(text, 1)) * s + 0.5);
}

int Font::width_markup(std::string_view text) const {
  std::int64_t w = 0;
  std::int64_t indent = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b == ' ') {
      // A space adds no spacing here, unlike in width, where it takes 4 plus the spacing.
      w += kEmptyCell;
    } else if (b == '\t') {
      // From 4 a tab adds 11 and lands on 15; from 15 it adds 16 and lands on 31, so a tab always
      // advances.
      w += (w % 16 == 15) ? 16 : 15 - w % 16;  // to the next column at 15 mod 16
    } else if (b == 1) {
      indent += 16;
      w = std::max(w, indent);
    } else if (b == 2) {
      ++i;  // the byte after it is not shown
    } else {
      const assets::Sprite* g = glyph_for(b);
      w += (g != nullptr ? g->w : 0) + spacing;
    }
  }
  return clamp_int(w);
}

int Font::height_scaled(float scale) const { return clamp_int(static_cast<double>(line_height) * scale + 0.5); }

int Font::draw_scaled(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour,
                      float scale) const {
  if (!std::isfinite(scale)) return x;
  const Font* f = this;
  float s = scale;
  for (;;) {  // ends: each pass either returns or moves down the companion chain
    int n = 0;
    // Whole scales below 2, zero and negative ones included, are drawn at 1.
    if (whole_scale(s, n)) return f->draw(frame, x, y, text, colour, n < 2 ? 1 : n);
    // With a ratio of 2, scale 2.5 becomes 1.25 on the companion, 1.5 is resampled from this font,
    // and 3 has already been drawn as 3 x 3 blocks.
    if (!f->hires || !(s >= f->hires_ratio)) break;
    s /= f->hires_ratio;
    f = f->hires.get();
  }
  // Counts unscaled pixels of the chosen font. Each glyph's place is computed from this sum, so
  // rounding errors do not build up along the line.
  std::int64_t a = 0;
  for (const char ch : text) {
    const assets::Sprite* g = f->glyph_for(static_cast<std::uint8_t>(ch));
    if (g == nullptr || g->w < 1 || g->h < 1) {
      a += f->spacing + kEmptyCell;
      continue;
    }
    draw_glyph_resampled(frame, *g, static_cast<float>(x + static_cast<double>(a) * s),
                         static_cast<float>(y + static_cast<double>(g->y) * s), s, colour);
    a += f->spacing + g->w;
  }
  return clamp_int(static_cast<double>(x) + clamp_int(static_cast<double>(a) * s + 0.5));
}

int Font::draw_scaled_centred(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour,
                              float scale) const {
  return draw_scaled(frame, clamp_int(std::int64_t{x} - width_scaled(text, scale) / 2), y, text, colour, scale);
}

// Maps each target pixel back to a rectangle of the source glyph, sums the opaque area inside it,
// and blends by that coverage.
void Font::draw_glyph_resampled(Framebuffer& frame, const assets::Sprite& glyph, float x0, float y0, float s,
                                std::uint32_t colour) {
  const int w = glyph.w;
  const int h = glyph.h;
  if (w < 1 || h < 1 || glyph.pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(s) || s == 0.0f) return;
  const double xs = x0;
  const double ys = y0;
  const double sc = s;
  const int X0 = clamp_int(std::floor(xs + 0.5));
  // The target box is at least one pixel wide, and likewise high, so a tiny glyph still has a
  // pixel to land on.
  const int X1 = std::max(clamp_int(std::int64_t{X0} + 1), clamp_int(std::floor(w * sc + xs + 0.5)));
  const int Y0 = clamp_int(std::floor(ys + 0.5));
  const int Y1 = std::max(clamp_int(std::int64_t{Y0} + 1), clamp_int(std::floor(h * sc + ys + 0.5)));
  const std::int64_t cx = X0 + (std::int64_t{X1} - X0 - 1) / 2;
  const std::int64_t cy = Y0 + (std::int64_t{Y1} - Y0 - 1) / 2;
  const bool thin = std::min(w, h) <= 2;
  const bool tint = colour >= 0x1000000u;
  const double area_of_pixel = sc * sc;  // 1 / (1/s)^2

  const int r_lo = std::max(Y0, 0);
  const int r_hi = std::min(Y1, frame.height);
  const int c_lo = std::max(X0, 0);
  const int c_hi = std::min(X1, frame.width);
  if (r_lo >= r_hi || c_lo >= c_hi) return;
  // The horizontal source span of a target column, the same on every row.
  struct ColumnSpan {
    double u0, u1;
    int sx0, sx1;
  };
  auto column_span = [&](int i) {
    ColumnSpan c;
    // With xs = 10 and sc = 1.5, column 11 spans 0.67 to 1.33 and so takes a third each of source
    // columns 0 and 1.
    c.u0 = std::max((i - xs) / sc, 0.0);
    c.u1 = std::min((i + 1 - xs) / sc, static_cast<double>(w));
    c.sx0 = c.u1 > c.u0 ? static_cast<int>(std::floor(c.u0)) : 0;
    c.sx1 = c.u1 > c.u0 ? std::min(w, static_cast<int>(std::ceil(c.u1))) : 0;
    return c;
  };
  constexpr int kCachedColumns = 128;
  ColumnSpan cached[kCachedColumns];
  // Spans are worked out once into a stack array when the clipped width fits; a wider glyph
  // recomputes them per pixel with the same result.
  const bool use_cache = c_hi - c_lo <= kCachedColumns;
  if (use_cache) {
    for (int i = c_lo; i < c_hi; ++i) cached[i - c_lo] = column_span(i);
  }
  for (int j = r_lo; j < r_hi; ++j) {
    const double v0 = std::max((j - ys) / sc, 0.0);
    const double v1 = std::min((j + 1 - ys) / sc, static_cast<double>(h));
    if (!(v1 > v0)) continue;
    const int sy0 = static_cast<int>(std::floor(v0));
    const int sy1 = std::min(h, static_cast<int>(std::ceil(v1)));
    std::uint32_t* row = frame.pixels.data() + static_cast<std::size_t>(j) * frame.width;
    for (int i = c_lo; i < c_hi; ++i) {
      const ColumnSpan cs = use_cache ? cached[i - c_lo] : column_span(i);
      if (!(cs.u1 > cs.u0)) continue;
      double sum = 0, rs = 0, gs = 0, bs = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        const double oy = std::min(v1, sy + 1.0) - std::max(v0, static_cast<double>(sy));
        if (!(oy > 0)) continue;
        const std::uint32_t* src = glyph.pixels.data() + static_cast<std::size_t>(sy) * w;
        for (int sx = cs.sx0; sx < cs.sx1; ++sx) {
          const std::uint32_t p = src[sx];
          if (!opaque(p)) continue;
          const double ox = std::min(cs.u1, sx + 1.0) - std::max(cs.u0, static_cast<double>(sx));
          if (!(ox > 0)) continue;
          const double a = ox * oy;
          sum += a;
          if (tint) continue;  // only the coverage matters
          rs += (p & 0xFFu) * a;
          gs += ((p >> 8) & 0xFFu) * a;
          bs += ((p >> 16) & 0xFFu) * a;
        }
      }
      if (!(sum > 0)) continue;
      // Converts source area to a share of the target pixel: at scale 0.5 a pixel covers 4 source
      // pixels, so 2 opaque ones give 2 * 0.25 = 0.5.
      double k = std::min(sum * area_of_pixel, 1.0);
      // A 2 x 2 dot at scale 0.25 covers only 0.25 of its pixel and is raised to 0.85. Just the
      // box's middle pixel is raised, and only if it holds some ink.
      if (thin && i == cx && j == cy) k = std::max(k, 0.85);  // full stops and thin marks never vanish
      double src[3];
      if (tint) {
        src[0] = colour & 0xFFu;
        src[1] = (colour >> 8) & 0xFFu;
        src[2] = (colour >> 16) & 0xFFu;
      } else {
        // Dividing by the opaque area alone keeps transparent neighbours from darkening edge
        // colours; they lower only k.
        src[0] = rs / sum;
        src[1] = gs / sum;
        src[2] = bs / sum;
      }
      const std::uint32_t t = row[i];
      std::uint32_t out = kAlphaMask;
      for (int c = 0; c < 3; ++c) {
        const double target = (t >> (8 * c)) & 0xFFu;
        // Moves each channel from the frame's value towards the glyph's by k: from 0 towards 255
        // at 0.5 gives 127.5, stored as 128.
        const int v = std::clamp(static_cast<int>((src[c] - target) * k + target + 0.5), 0, 255);
        out |= static_cast<std::uint32_t>(v) << (8 * c);
      }
      row[i] = out;
    }
  }
}

}  // namespace vyr::present
