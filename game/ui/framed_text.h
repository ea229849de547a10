#pragma once
// The framed one-line text chip that the City Plan's labels, the book's map
// page and the street's tooltip share.
#include <string_view>

#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

struct ClipRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Text width at scale 1 plus 6; without a font 6 pixels a character plus 6.
int chip_width(const present::Font* font, std::string_view text);
// Line height plus 6; 14 without a font.
int chip_height(const present::Font* font);
// A w x h chip (2-pixel frame, the text at (3, 3)) copied whole, without
// transparency, where it lies inside both the clip rectangle and the frame.
void draw_framed_text(present::Framebuffer& fb, const present::Font* font, std::string_view text, int x, int y, int w,
                      int h, ClipRect clip, const AppAssets& assets);

}  // namespace vyr::game::ui
