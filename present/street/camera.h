#pragma once
// The street view's three coordinate spaces and the camera between them.
// Map cells are 96 x 96 world units; a world point (X, Y) lies on the
// street-view plane at (X + Y, (Y - X) / 2 - 49), so one column right moves
// a point 96 right and 48 up, one row down 96 right and 48 down. The camera
// maps the plane to screen pixels at a zoom; a turned camera shows the map
// rotated by half a turn.
#include <array>

namespace vyr::game {

struct ViewSize {
  int w = 0;
  int h = 0;
};

struct ScreenPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct CellCoord {
  int c = 0;
  int r = 0;
};

inline constexpr std::array<float, 2> kZoomLimits = {0.004f, 8.0f};

struct Camera {
  float x = 0.0f;  // street-view point at the centre of the view
  float y = 0.0f;
  float zoom = 1.0f;
  bool mirrored = false;
  float y_offset = 0.0f;
  int view_w = 0;  // view area of the cut-away band; 0: the frame's size
  int view_h = 0;
  int area_w = 0;  // size that places the cut-away focus
  int area_h = 0;
  bool full_view = true;
  int focus_x = 0;  // street-view point of the cut-away focus
  int focus_y = 0;
  bool has_focus = false;

  void set_zoom(float z);
  // Inline: the street renderer calls it for every tile of a frame.
  ScreenPoint to_screen(float sx, float sy, float view_w_px, float view_h_px) const {
    if (mirrored) return {(x - sx) * zoom + view_w_px / 2, (y - sy) * zoom + view_h_px / 2 + y_offset};
    return {(sx - x) * zoom + view_w_px / 2, (sy - y) * zoom + view_h_px / 2 + y_offset};
  }
  // The ground cell under a screen point (no buildings), truncated toward
  // zero and not tested against the map.
  CellCoord cell_at(float px, float py, ViewSize view) const;
};

// Street-view centre of a cell.
ScreenPoint iso_cell_origin(int c, int r);
// A point inside a cell at a sub-position of 0..95 each.
ScreenPoint iso_subcell_origin(int c, int r, int sub_x, int sub_y);
// A world point (96 units per cell).
ScreenPoint iso_point(int wx, int wy);
// The world point of a street-view point (the inverse of iso_point).
ScreenPoint iso_inverse(float sx, float sy);

// Keeps the camera's street-view point over a map of cols x rows cells;
// true when it moved x and y (then snapped so a view snap pixels wide has
// its left edge on a multiple of 4 when snap > 0).
bool clamp_camera(float& x, float& y, int cols, int rows, int snap);

}  // namespace vyr::game
