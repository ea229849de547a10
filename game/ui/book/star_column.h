#pragma once
// What the hire and diplomacy pages share about a person's skills: the
// half-star rating of a stat column, drawing it, and the hit box of a
// column button that stands in a header strip.
#include <cstdint>

#include "game/ui/page_draw.h"

namespace vyr::core {
struct Entity;
}

namespace vyr::game::ui::book {

// Half stars of a rating level 0..15 (above 15 counts as 15).
int half_stars_of_level(int level);
// Half stars of a stat byte read in its column: intelligence (column 0)
// shifted right by 4, the other skills by 2.
int column_half_stars(std::uint8_t byte, int column);
// The same for the person's byte of the column.
int person_half_stars(const core::Entity& person, int column);

// n half stars: n/2 full-star frames, then one half-star frame when n is
// odd, the k-th at the first point plus k steps (per art), each anchored.
void draw_stars(const PageDraw& draw, const assets::SpriteBank* bank, int full_frame, int half_frame, int half_stars,
                PagePoint first, int step640, int step800);

// The hit box of a column button at `button`: the overlap of the
// highlighted button frame placed at the button (no anchor) with the strip
// frame placed at `strip` by its anchor, both of the named sheet of the
// art in use, mapped to the frame; a box of no size at the button when
// they do not meet; 34 (42.5) design pixels square when either frame is
// missing.
WidgetRect column_hit_box(const AppAssets& assets, const PageSpace& space, const char* bank_name, PagePoint strip,
                          int strip_frame, int button_frame, PagePoint button);

}  // namespace vyr::game::ui::book
