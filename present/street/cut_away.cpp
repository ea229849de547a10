// The cut-away band (tall buildings near the bottom of the view lose upper
// layers so the streets behind them show) and picking through buildings.
#include <algorithm>
#include <cmath>

#include "present/street/street_renderer.h"

namespace vyr::game {
namespace {

// Turns the camera into four map points running towards the bottom of the view, and tests
// buildings against them to decide how far each is cut. cut_limit compares the centre of a cell's
// 5 by 5 block with the window from cut_window, then leaves the result to cut_limit_single for one
// layer or cut_limit_stack for several. Picking is separate: pick_cell projects a screen point to
// a ground cell, then asks tile_hit whether a tall building in front of that cell covers the
// point.
constexpr int ceil_half(int n) { return (n + 1) >> 1; }

bool inner_place(int px, int py) { return px >= 1 && px <= 3 && py >= 1 && py <= 3; }

// The back rows of a block keep more of their height.
int placed_level(int px, int py, bool turned, int level) {
  if (!inner_place(px, py)) return level;
  // Unturned at level 0, place (1, 3) gives 2 and place (3, 1) stays 0; turning the view swaps the
  // two.
  return level + std::max(0, turned ? px - py : py - px);
}

int layer_level(const core::Cell& cell, std::size_t i) {
  // Levels count only when there is one for each layer; a shorter list reads as 0 throughout,
  // which also keeps the index in range.
  return cell.layer_levels.size() >= cell.layers.size() ? cell.layer_levels[i] : 0;
}

const assets::TileLayout* pick_layout(const assets::LocationGraphic& g, bool turned) {
  const assets::TileLayout* l = &g.layouts[turned ? 1 : 0];
  // A graphic without strips for the turned view is shown with its unturned layout.
  if (l->strip_count < 1) l = &g.layouts[0];
  return l;
}

}  // namespace

int cut_limit_stack(int place_x, int place_y, bool turned, int level, bool all, int layer_count) {
  const bool inner = inner_place(place_x, place_y);
  const int lv = placed_level(place_x, place_y, turned, level);
  const int e = all ? (inner ? 0 : 1) : (inner ? lv : 1);
  // For two or more layers the result lies between 1 and layer_count - 1. Place (1, 3) unturned at
  // level 1 gives 3, so five layers yield 4, while three layers clamp it to 1 and yield 2.
  return std::max(std::min(e, layer_count - 2), 0) + 1;
}

int cut_limit_single(const core::Cell& cell, int level, bool all, bool turned) {
  const int px = cell.x % 5;
  const int py = cell.y % 5;
  const bool inner = inner_place(px, py);
  int v = inner ? placed_level(px, py, turned, level) : 1;
  if (all && inner) v = 0;
  // v is 0 for an inner place when everything is cut, or when level and place add nothing; only
  // then do these cells get past this test.
  if ((cell.kind == 12 || cell.rail_marker < 128) && v != 0) return -2;
  if (cell.kind == 8 && cell.sub_kind == 10) return -2;  // the station lot
  return inner ? 1 : -2;
}

CutWindow StreetRenderer::cut_window(const Camera& camera, int frame_w, int frame_h) const {
  int vw = frame_w, vh = frame_h, aw = frame_w - 8, ah = frame_h - 49;
  bool full = true;
  if (camera.view_w > 0 && camera.view_h > 0) {
    vw = camera.view_w;
    vh = camera.view_h;
    aw = camera.area_w;
    ah = camera.area_h;
    full = camera.full_view;
  }
  const int fx = static_cast<int>(std::floor(camera.x));
  const int fy = static_cast<int>(std::floor(camera.y));
  const int h = full ? (vw == 640 ? 35 : 45) * vh / 100 : vh / 2;
  const int e = vh + (vw == 640 ? 35 : 10) * vh / 100;
  // Map x falls and map y grows down the unmirrored view, so point 2 has the smaller x and larger
  // y; mirrored, both directions reverse. The horizontal position is halved because a screen
  // column is the sum of map x and y.
  CutWindow w;
  if (!camera.mirrored) {
    const int t = camera.has_focus ? camera.focus_x : fx - aw / 2;
    const int u = camera.has_focus ? camera.focus_y : fy - ah / 2 + 1;
    const int r = (t + vw / 2) / 2;
    w.x1 = r - (u + h + 48);
    w.y1 = r + u + h + 48;
    w.x2 = r - (u + e + 48);
    w.y2 = r + u + e + 48;
  } else {
    const int t = camera.has_focus ? camera.focus_x : fx + aw / 2;
    const int u = camera.has_focus ? camera.focus_y : fy + ah / 2 + 193;
    const int r = (t - vw / 2) / 2;
    w.x1 = r - u + h + 144;
    w.y1 = r + u - h - 144;
    w.x2 = r - u + e + 144;
    w.y2 = r + u - e - 144;
  }
  // Point 3 lies three quarters of the way from point 1 to point 2, and point 4 seven eighths.
  w.x3 = (w.x1 + 3 * w.x2) >> 2;
  w.y3 = (w.y1 + 3 * w.y2) >> 2;
  w.x4 = (w.x3 + w.x2) >> 1;
  w.y4 = (w.y3 + w.y2) >> 1;
  w.turned = camera.mirrored;
  w.full = full;
  return w;
}

int StreetRenderer::cut_limit(const core::Cell& cell, const CutWindow& w) const {
  if (cell.layers.empty() || cell.no_cut != 0 || cell.kind == 0) return -1;
  const int n = static_cast<int>(cell.layers.size());
  const int px = cell.x % 5;
  const int py = cell.y % 5;
  // Tested before the window, so cut_all ignores where the building stands; only the window's
  // turned flag still matters.
  if (cut_all) {
    if (n == 1) return cut_limit_single(cell, 0, true, w.turned);
    return cut_limit_stack(px, py, w.turned, 0, true, n);
  }
  // Each cell of a block is judged by the same centre, so the block is cut as one: cell.x 12 is in
  // block 2, giving 1200.
  const int bx = cell.x / 5 * 480 + 240;
  const int by = cell.y / 5 * 480 + 240;
  int level = 0;
  if (!w.turned) {
    if (!w.full) {
      if (!(bx < w.x1 && by > w.y1)) return -1;
    } else {
      if ((w.x1 <= bx && w.y1 >= by) || bx <= w.x2 || by >= w.y2) return -1;
      // The level rises towards the bottom of the band, so inner places keep more layers there.
      // Without a full view it stays 0.
      level = (w.x3 <= bx && w.y3 >= by) ? 0 : (w.x4 <= bx && w.y4 >= by) ? 1 : 2;
    }
  } else {
    if (!w.full) {
      if (!(bx > w.x1 && by < w.y1)) return -1;
    } else {
      if ((w.x1 >= bx && w.y1 <= by) || bx >= w.x2 || by <= w.y2) return -1;
      level = (w.x3 >= bx && w.y3 <= by) ? 0 : (w.x4 >= bx && w.y4 <= by) ? 1 : 2;
    }
  }
  if (n == 1) return cut_limit_single(cell, level, false, w.turned);
  return cut_limit_stack(px, py, w.turned, level, false, n);
}

PickResult StreetRenderer::pick_cell(float sx, float sy, ViewSize view, const Camera& camera) const {
  if (map == nullptr) return {};
  const bool turned = camera.mirrored;
  const float z = camera.zoom == 0.0f ? 1.0f : camera.zoom;
  const float a = (sx - static_cast<float>(view.w) / 2) / z;
  const float x2 = (turned ? camera.x - a : camera.x + a) / 2;
  const float b = (sy - static_cast<float>(view.h) / 2 - camera.y_offset) / z;
  const float y2 = (turned ? camera.y - b : camera.y + b) + 49;
  const int C = static_cast<int>(map->width_cells());
  const int R = static_cast<int>(map->height_cells());
  const double fc = std::floor((static_cast<double>(x2) - y2) / 96);
  const double fr = std::floor((static_cast<double>(x2) + y2) / 96);
  // Written as a negated test so that NaN also fails, before the casts to int.
  if (!(fc >= 0 && fr >= 0 && fc < C && fr < R)) return {};
  const int c0 = static_cast<int>(fc);
  const int r0 = static_cast<int>(fr);

  const Camera e = effective_camera(camera);
  const WorldPoint point{static_cast<int>(std::floor(a + e.x)), static_cast<int>(std::floor(b + e.y))};
  const int h = turned ? C - 1 - c0 : c0;
  const int t = turned ? R - 1 - r0 : r0;
  // Walks from the cell furthest in front back towards the ground cell, so the first hit is the
  // building drawn nearest the viewer. Steps are in view coordinates, mirrored back for the map
  // lookup: j = 8 is (h - 4, t + 4), j = 1 is (h - 1, t).
  for (int j = 8; j >= 1; --j) {
    const int vc = (j % 2 == 0) ? h - j / 2 : h - (j + 1) / 2;
    const int vr = (j % 2 == 0) ? t + j / 2 : t + (j - 1) / 2;
    const int c = turned ? C - 1 - vc : vc;
    const int r = turned ? R - 1 - vr : vr;
    if (c < 0 || r < 0 || c >= C || r >= R) continue;
    const core::Cell* cell = map->cell_at(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
    if (cell == nullptr || cell->layers.empty() || graphics == nullptr) continue;
    int height = INT_MIN;
    for (std::size_t i = 0; i < cell->layers.size(); ++i) {
      if (cell->layers[i] >= graphics->graphics.size()) continue;
      const assets::TileLayout* l = pick_layout(graphics->graphics[cell->layers[i]], turned);
      height = std::max(height, l->strip_length + layer_level(*cell, i));
    }
    // Low graphics are passed over without a pixel test; a cell with no valid graphic keeps
    // INT_MIN and is skipped too.
    if (height > 6 && tile_hit(*cell, vc, vr, point, turned)) return {true, c, r};
  }
  return {true, c0, r0};
}

bool StreetRenderer::tile_hit(const core::Cell& cell, int col, int row, WorldPoint point, bool turned) const {
  if (graphics == nullptr || tiles == nullptr) return false;
  // The cell's origin in 32-pixel tiles: one cell step is three tiles across and one and a half
  // down, rounded up.
  const int px = 3 * (col + row);
  const int py = ceil_half(3 * (row - col));
  const int e = static_cast<int>(std::floor(point.x / 32.0));
  const int i = e - px;
  if (i < 0) return false;
  for (std::size_t k = 0; k < cell.layers.size(); ++k) {
    if (cell.layers[k] >= graphics->graphics.size()) continue;
    const assets::TileLayout* l = pick_layout(graphics->graphics[cell.layers[k]], turned);
    if (i >= l->strip_count || static_cast<std::size_t>(i) >= l->strips.size()) continue;
    // Odd tile columns sit half a tile higher, hence the 16 pixels.
    const int w = point.y + 16 * (e & 1);
    const int a = static_cast<int>(std::floor(w / 32.0));
    const int s = ((i % 2 == 0) || (px % 2 == 0)) ? 1 : 0;
    // Strips are indexed from the top, so a raised layer moves the point further down its strip.
    // For col 2, row 3 and point (500, 40), px is 15, py 2, e 15, i 0, a 1 and s 1; a strip_length
    // of 8 at level 0 gives j = 6.
    const int j = l->strip_length - py + a + layer_level(cell, k) - s;
    const auto& strip = l->strips[static_cast<std::size_t>(i)];
    if (j < 0 || static_cast<std::size_t>(j) >= strip.size()) continue;
    const int tile = strip[static_cast<std::size_t>(j)];
    if (tile <= 0 || static_cast<std::size_t>(tile) >= tiles->size()) continue;
    const assets::Image& img = (*tiles)[static_cast<std::size_t>(tile)];
    const int tx = point.x - 32 * e;
    const int ty = w - 32 * a;
    if (tx < 0 || ty < 0 || tx >= img.w || ty >= img.h) continue;
    const std::size_t at = static_cast<std::size_t>(ty) * static_cast<std::size_t>(img.w) + static_cast<std::size_t>(tx);
    // A transparent pixel is no hit, so the remaining layers still get their turn.
    if (at < img.pixels.size() && (img.pixels[at] >> 24) != 0) return true;
  }
  return false;
}

}  // namespace vyr::game
