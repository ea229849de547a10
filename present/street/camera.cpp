/*
 * Converts between world points, the street-view plane and screen pixels, and bounds the camera's
 * zoom and position. Picking undoes Camera::to_screen, then the projection; clamping limits the
 * point on world axes and projects it back.
 */
#include "present/street/camera.h"

#include <algorithm>
#include <cmath>

namespace vyr::game {

void Camera::set_zoom(float z) {
  if (z < kZoomLimits[0]) {
    zoom = kZoomLimits[0];
  } else if (z > kZoomLimits[1]) {
    zoom = kZoomLimits[1];
  } else {
    zoom = z;
  }
}

CellCoord Camera::cell_at(float px, float py, ViewSize view) const {
  // Zero zoom counts as 1 to avoid dividing by zero.
  const float z = zoom == 0.0f ? 1.0f : zoom;
  const float a = (px - static_cast<float>(view.w) / 2) / z;
  const float x2 = (mirrored ? x - a : x + a) / 2;
  const float b = (py - static_cast<float>(view.h) / 2 - y_offset) / z;
  const float y2 = (mirrored ? y - b : y + b) + 49;
  // Difference and sum recover world X and Y: plane point (192, -97) gives x2 96 and y2 -48, so
  // column 1, row 0.
  return {static_cast<int>((x2 - y2) / 96), static_cast<int>((x2 + y2) / 96)};
}

ScreenPoint iso_cell_origin(int c, int r) {
  return {static_cast<float>((c + r) * 96 + 96), static_cast<float>((r - c) * 48 - 49)};
}

ScreenPoint iso_subcell_origin(int c, int r, int sub_x, int sub_y) {
  const int sx = (c + r) * 96 + sub_y + sub_x;
  const int sy = (sub_y + 96 * r - sub_x - 96 * c) / 2 - 49;
  return {static_cast<float>(sx), static_cast<float>(sy)};
}

ScreenPoint iso_point(int wx, int wy) {
  return {static_cast<float>(wx + wy), static_cast<float>((wy - wx) / 2 - 49)};
}

ScreenPoint iso_inverse(float sx, float sy) { return {sx / 2 - (sy + 49), sx / 2 + (sy + 49)}; }

bool clamp_camera(float& x, float& y, int cols, int rows, int snap) {
  if (cols < 1 || rows < 1) return false;
  const int fx = static_cast<int>(std::floor(x));
  const int fy = static_cast<int>(std::floor(y));
  const int h = fx / 2;
  const int wy = fy + 49 + h;
  const int wx = h - fy - 49;
  const int cx = std::min(std::max(wx, 0), 96 * cols);
  const int cy = std::min(std::max(wy, 0), 96 * rows);
  // An in-range camera keeps its fractions and is not snapped.
  if (cx == wx && cy == wy) return false;
  int nx = cx + cy;
  const int ny = (cy - cx) / 2 - 49;
  // Rounds the left edge down, negatives included: nx 1000 with snap 1022 has edge 489, which
  // becomes 488, so nx is 999.
  if (snap > 0) nx = snap / 2 + ((nx - snap / 2) & ~3);
  x = static_cast<float>(nx);
  y = static_cast<float>(ny);
  return true;
}

}  // namespace vyr::game
