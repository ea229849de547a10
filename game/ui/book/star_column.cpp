/*
 * Turns a person's stat bytes into half-star ratings, draws a rating as a row of star frames, and
 * finds the clickable box of a column button. The three rating functions form a chain: the
 * person's byte is shifted into a level, and the level indexes one table.
 */
#include "game/ui/book/star_column.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/world/entity.h"
#include "game/ui/book/gang_page_draw.h"

namespace vyr::game::ui::book {

namespace {
constexpr std::array<int, 16> kHalfStars = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
}  // namespace

int half_stars_of_level(int level) { return kHalfStars[static_cast<std::size_t>(std::clamp(level, 0, 15))]; }

int column_half_stars(std::uint8_t byte, int column) {
  // Column 0 yields at most 15, but the other columns reach 63, so the clamp matters there. A byte
  // of 40 gives level 2 and 2 half stars in column 0, but level 10 and 8 half stars elsewhere.
  return half_stars_of_level(column == 0 ? byte >> 4 : byte >> 2);
}

int person_half_stars(const core::Entity& person, int column) {
  return column_half_stars(person_stat_column(person, column), column);
}

void draw_stars(const PageDraw& draw, const assets::SpriteBank* bank, int full_frame, int half_frame, int half_stars,
                PagePoint first, int step640, int step800) {
  const int full = half_stars / 2;
  // 7 half stars make 3 full frames and a count of 4, so k = 3 draws the half frame.
  const int count = full + (half_stars % 2);
  for (int k = 0; k < count; ++k) {
    const PagePoint at{static_cast<std::int16_t>(first.x640 + step640 * k), first.y640,
                       static_cast<std::int16_t>(first.x800 + step800 * k), first.y800};
    draw_frame_at_point(draw, bank, k < full ? full_frame : half_frame, at);
  }
}

WidgetRect column_hit_box(const AppAssets& assets, const PageSpace& space, const char* bank_name, PagePoint strip,
                          int strip_frame, int button_frame, PagePoint button) {
  const assets::SpriteBank* bank =
      PageDraw::alt_bank(assets, space.hires != 0, interface_bank(assets.ui_640, bank_name));
  if (std::optional<ClipView> view = make_clip_view(space, bank, strip, strip_frame, button_frame))
    return clip_point_rect(*view, button);
  return box_at(space, button, 34.0f, 34.0f, 42.5f, 42.5f);
}

}  // namespace vyr::game::ui::book
