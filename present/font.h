#pragma once
// Bitmap fonts: a sprite bank in which frame n is the picture of byte code
// n (single-byte Windows-1252 text). A font measures and draws text at a
// whole scale (pixel blocks) or at any scale, through a sharper companion
// font where one is attached, else by area-averaged resampling.
//
// Colours: a value whose alpha byte is 0 keeps each glyph pixel's own
// colour; any other draws every glyph pixel in its R, G, B, opaque.
#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/art/sprite.h"
#include "present/framebuffer.h"

namespace vyr::present {

struct GlyphOverride {
  std::uint8_t code = 0;
  assets::Sprite sprite;
};

// A known-bad glyph and its repair. Patterns hold w x h characters row by
// row from the top, '#' opaque and '.' transparent.
inline constexpr int kAnyY = INT_MIN;   // expected_y: any
inline constexpr int kKeepY = INT_MIN;  // new_y: keep the glyph's own
struct GlyphFix {
  std::uint8_t code;
  int w;
  int h;
  const char* expected;
  const char* replacement;
  int expected_y;
  int new_y;
};
inline constexpr std::size_t kGlyphFixCount = 3;
extern const GlyphFix glyph_fixes[kGlyphFixCount];

struct Font {
  std::vector<assets::Sprite> glyphs;
  int line_height = 0;
  int spacing = 1;
  std::unique_ptr<Font> hires;
  float hires_ratio = 1.0f;
  std::vector<GlyphOverride> overrides;
  bool valid = false;

  Font() = default;
  Font(Font&&) noexcept = default;
  Font& operator=(Font&&) noexcept = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A bank of 127 frames or fewer, or one without a positive line height,
  // gives an invalid font.
  static Font from_bank(assets::SpriteBank bank);
  void patch_glyphs();
  void attach_hires(Font companion);

  // The glyph drawn for a byte, or null for an empty cell (a space, or a
  // code without a glyph).
  const assets::Sprite* glyph_for(std::uint8_t code) const;

  // Each returns the x after the text.
  int draw(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour, int n) const;
  int draw_centred(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour, int n) const;
  int draw_scaled(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour, float scale) const;
  int draw_scaled_centred(Framebuffer& frame, int x, int y, std::string_view text, std::uint32_t colour,
                          float scale) const;

  int width(std::string_view text, int n) const;
  int width_scaled(std::string_view text, float scale) const;
  // Width at scale 1 honouring the case lines' control bytes: tab to the
  // next column of 16, byte 1 indents by 16, byte 2 hides the next byte.
  int width_markup(std::string_view text) const;
  int height_scaled(float scale) const;

  // Draws one glyph scaled by s at a float position, each covered frame
  // pixel taking the area-weighted average of the opaque glyph pixels under
  // it.
  static void draw_glyph_resampled(Framebuffer& frame, const assets::Sprite& glyph, float x0, float y0, float s,
                                   std::uint32_t colour);
};

}  // namespace vyr::present
