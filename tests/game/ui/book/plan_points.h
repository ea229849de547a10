#pragma once
// Where a world point (96 world pixels a cell) lies in the frame on the map
// page's plan as it stands: the inverse of the page's cell picking.
#include <utility>

#include "game/ui/book/map_page.h"

namespace vyr::game::test {

inline std::pair<float, float> plan_frame_point(const ui::UiState& ui, const ui::PageSpace& space,
                                                const core::CellMap* map, float world_x, float world_y) {
  const ui::book::PlanViewParams p = ui::book::MapPage::plan_params(ui, space, map);
  const ui::WidgetRect r = ui::book::MapPage::panel_rect(ui, space);
  return {(world_x * p.zoom - static_cast<float>(p.scroll_x)) * p.scale + static_cast<float>(r.x),
          (world_y * p.zoom - static_cast<float>(p.scroll_y)) * p.scale + static_cast<float>(r.y)};
}

// The centre of cell (x, y).
inline std::pair<float, float> cell_frame_point(const ui::UiState& ui, const ui::PageSpace& space,
                                                const core::CellMap* map, int x, int y) {
  return plan_frame_point(ui, space, map, static_cast<float>(x * 96 + 48), static_cast<float>(y * 96 + 48));
}

}  // namespace vyr::game::test
