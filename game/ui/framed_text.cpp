/*
 * Measures a text chip and paints it on a scratch buffer, whose visible part is then copied into
 * the frame.
 */
#include "game/ui/framed_text.h"

#include <algorithm>

#include "game/assets/app_assets.h"

namespace vyr::game::ui {

int chip_width(const present::Font* font, std::string_view text) {
  if (font != nullptr) return font->width(text, 1) + 6;
  return 6 * static_cast<int>(text.size()) + 6;
}

int chip_height(const present::Font* font) { return font != nullptr ? font->line_height + 6 : 14; }

void draw_framed_text(present::Framebuffer& fb, const present::Font* font, std::string_view text, int x, int y, int w,
                      int h, ClipRect clip, const AppAssets& assets) {
  if (w < 1 || h < 1) return;
  const auto colour = [&](int i) { return assets.palette.colours[static_cast<std::size_t>(i)] | assets::kAlphaMask; };
  present::Framebuffer chip(w, h);
  chip.clear(colour(213));
  // Leaves a 2-pixel border of the first colour on each side.
  chip.fill_rect(2, 2, w - 4, h - 4, colour(253));
  if (font != nullptr)
    font->draw(chip, 3, 3, text, colour(134), 1);
  else
    chip.draw_text(3, 3, 1, colour(134), text);
  // Computed in 64 bits so that x + w can't overflow an int. With x = -5, w = 20 and a wide clip
  // and frame from 0, c runs from 0 to 14 and reads chip columns 5 to 19. Without an overlap the
  // loops don't run.
  const long long x0 = std::max<long long>({x, clip.x, 0});
  const long long y0 = std::max<long long>({y, clip.y, 0});
  const long long x1 = std::min<long long>({static_cast<long long>(x) + w, static_cast<long long>(clip.x) + clip.w, fb.width});
  const long long y1 = std::min<long long>({static_cast<long long>(y) + h, static_cast<long long>(clip.y) + clip.h, fb.height});
  for (long long r = y0; r < y1; ++r)
    for (long long c = x0; c < x1; ++c)
      fb.pixels[static_cast<std::size_t>(r * fb.width + c)] = chip.pixels[static_cast<std::size_t>((r - y) * w + (c - x))];
}

}  // namespace vyr::game::ui
