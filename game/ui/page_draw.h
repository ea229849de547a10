#pragma once
// Book pages and menus are laid out in design coordinates of a 640 x 480
// screen and drawn with interface art that exists twice: the 640 x 480 banks
// and their larger 800 x 600 namesakes. PageSpace maps design coordinates
// to the frame; PageDraw draws frames, text and numbers through it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/art/colour.h"
#include "data/art/sprite.h"
#include "game/assets/app_assets.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {

struct PageSpace {
  int ox = 0;  // frame position of the design origin
  int oy = 0;
  float scale = 1.0f;  // frame pixels per design pixel of the art in use
  int hires = 0;       // the 800 x 600 art is in use: design values count 1.25 times
  float text_scale = 1.0f;

  int scaled(int v) const { return static_cast<int>((hires != 0 ? v * 1.25f : static_cast<float>(v)) * scale); }
  int screen_x(int v) const { return scaled(v) + ox; }
  int screen_y(int v) const { return scaled(v) + oy; }
};

// A text position given for each art size.
struct PagePoint {
  std::int16_t x640 = 0;
  std::int16_t y640 = 0;
  std::int16_t x800 = 0;
  std::int16_t y800 = 0;
};

struct PageDraw {
  present::Framebuffer& fb;
  PageSpace space;
  const AppAssets& assets;

  // The 800 x 600 namesake of a 640 x 480 interface or news bank when the
  // larger art is wanted and was loaded; otherwise the bank itself.
  static const assets::SpriteBank* alt_bank(const AppAssets& assets, bool hires, const assets::SpriteBank* bank);

  // A frame at frame position (x, y), scaled; anchored adds its scaled anchor.
  void sprite(const assets::SpriteBank* bank, int frame, int x, int y, bool anchored) const;
  // Each returns the x after the text (x itself when nothing is drawn).
  int text(PagePoint point, std::string_view text, std::uint32_t colour) const;
  int text_at(int x, int y, std::string_view text, std::uint32_t colour) const;
  int text_nudge() const;
  // Digits are frames base + 0..9, the minus sign base + 10; the number is
  // centred in the box (x, y, w, h).
  static void number(present::Framebuffer& fb, const assets::SpriteBank* bank, int base, int x, int y, int w, int h,
                     std::int64_t value, bool minus, float scale);
};

// Words wrapped into lines no wider than limit (a wider word stands alone);
// each paragraph ends its line, an empty paragraph gives an empty line.
std::vector<std::string> wrap_paragraphs(const std::vector<std::vector<std::string>>& paragraphs,
                                         const present::Font& font, int limit);

// A framed box of wrapped text, its width chosen so that the text takes at
// most two lines where it can; kept inside the frame where it fits.
void draw_text_box(present::Framebuffer& fb, const present::Font& font, const assets::PaletteColours& palette, int x,
                   int y, std::string_view text, float scale);

}  // namespace vyr::game::ui
