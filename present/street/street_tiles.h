#pragma once
// What a location graphic and a cell's layer stack put on the screen, as
// lists of tiles and graphics: the street view draws them one by one, the
// block cache composes them into block pictures, from the same lists.
#include <algorithm>
#include <cstddef>

#include "present/street/street_renderer.h"

namespace vyr::game {

inline constexpr int kOverlayFirst = 537;
inline constexpr int kOverlayMiddle = 538;
inline constexpr int kOverlayLast = 539;

// f(tile, x, y) for every tile of the graphic's layout, at its street-view
// top-left corner, in drawing order.
template <class F>
void StreetRenderer::for_each_tile(int graphic, int px, int py, int level, int layout, F&& f) const {
  if (graphics == nullptr || tiles == nullptr || graphic < 0 ||
      static_cast<std::size_t>(graphic) >= graphics->graphics.size())
    return;
  const assets::LocationGraphic& g = graphics->graphics[static_cast<std::size_t>(graphic)];
  if (layout < 0 || layout > 3) layout = 0;
  const assets::TileLayout* l = &g.layouts[static_cast<std::size_t>(layout)];
  if (l->strip_count < 1) l = &g.layouts[0];
  const int strips = std::min<int>(l->strip_count, static_cast<int>(l->strips.size()));
  const int tile_count = static_cast<int>(tiles->size());
  for (int i = 0; i < strips; ++i) {
    const std::vector<std::int32_t>& strip = l->strips[static_cast<std::size_t>(i)];
    const int col = px + i;
    const int s = ((i & 1) != 0 && (px & 1) != 0) ? 0 : 1;
    for (std::size_t j = 0; j < strip.size(); ++j) {
      const int t = strip[j];
      if (t <= 0 || t >= tile_count) continue;
      f(t, 32 * col, 16 * (2 * (py + static_cast<int>(j) - l->strip_length - level + s) - (col & 1)));
    }
  }
}

// f(graphic, px, py, level, layout) for every graphic of a cell's layer
// stack under a cut-away limit, in drawing order: ruin ground, then each
// layer with its overlay.
template <class F>
void StreetRenderer::for_each_stack_graphic(const core::Cell& cell, int px, int py, int limit, F&& f) const {
  if (graphics == nullptr) return;
  std::size_t n = cell.layers.size();
  if (limit >= 0) n = std::min(n, static_cast<std::size_t>(limit));

  const core::Cell* building = &cell;
  if (cell.anchor_x != 0xFFFF || cell.anchor_y != 0xFFFF) {
    if (const core::Cell* a = map->cell_at(cell.anchor_x, cell.anchor_y)) building = a;
  }
  int d = 0;
  if (cell.damage_level() != 0 && building->kind >= 1 && building->kind <= 10) {
    const std::uint8_t state = building->damage_class();
    if (state == 1 || state == 2) d = state;
  }
  const std::size_t graphic_count = graphics->graphics.size();
  if (d != 0 && limit != 1 && limit != -2) {
    const int ruin = graphics->special_graphics[3];
    if (ruin >= 0 && static_cast<std::size_t>(ruin) < graphic_count) f(ruin, px, py, 0, 0);
  }
  const bool levels_known = cell.layer_levels.size() >= cell.layers.size();
  const std::uint8_t mask = cell.layer_mask;
  for (std::size_t i = 0; i < n; ++i) {
    int g = cell.layers[i];
    if (limit >= 0 && i + 1 == n) {
      const std::uint16_t cut = i == 0 ? cell.cut_ground : cell.cut_upper;
      if (cut != 0xFFFF && cut < graphic_count) g = cut;
    }
    int layout = turned_ ? 1 : 0;
    if (i == 0 && d != 0) layout = 2 + (d != 1 ? 1 : 0);
    f(g, px, py, levels_known ? cell.layer_levels[i] : 0, layout);
    if (i < 8 && (mask >> i & 1) != 0 && limit != 1 && limit != -2) {
      int overlay = -1;
      if (i == 0) {
        overlay = kOverlayFirst;
      } else if (i + 2 < cell.layers.size()) {
        overlay = kOverlayMiddle;
      } else if (i + 2 == cell.layers.size()) {
        overlay = kOverlayLast;
      }
      if (overlay >= 0) f(overlay, px, py, 0, 0);
    }
  }
}

}  // namespace vyr::game
