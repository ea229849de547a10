#include "present/street/camera.h"

#include <gtest/gtest.h>

namespace vyr::game {
namespace {

TEST(IsoProjection, CellAndSubcellAnchors) {
  struct Case {
    int c, r;
    float sx, sy;
  };
  for (const Case& k : {Case{0, 0, 96, -49}, Case{1, 0, 192, -97}, Case{0, 1, 192, -1}, Case{3, 7, 1056, 143}}) {
    const ScreenPoint p = iso_cell_origin(k.c, k.r);
    EXPECT_EQ(p.x, k.sx) << k.c << "," << k.r;
    EXPECT_EQ(p.y, k.sy) << k.c << "," << k.r;
    // The middle of a cell is its origin; iso_point of its world point too.
    const ScreenPoint m = iso_subcell_origin(k.c, k.r, 48, 48);
    EXPECT_EQ(m.x, p.x);
    EXPECT_EQ(m.y, p.y);
    const ScreenPoint w = iso_point(96 * k.c + 48, 96 * k.r + 48);
    EXPECT_EQ(w.x, p.x);
    EXPECT_EQ(w.y, p.y);
    const ScreenPoint back = iso_inverse(p.x, p.y);
    EXPECT_EQ(back.x, 96 * k.c + 48);
    EXPECT_EQ(back.y, 96 * k.r + 48);
  }
  // -1 / 2 truncates to 0.
  EXPECT_EQ(iso_subcell_origin(0, 0, 1, 0).y, -49);
  EXPECT_EQ(iso_subcell_origin(0, 0, 3, 0).y, -50);
}

TEST(Camera, DefaultsAndZoomLimits) {
  const Camera cam;
  EXPECT_EQ(cam.zoom, 1.0f);
  EXPECT_TRUE(cam.full_view);
  EXPECT_FALSE(cam.mirrored);
  EXPECT_FALSE(cam.has_focus);
  EXPECT_EQ(cam.view_w, 0);

  Camera c;
  for (auto [in, out] : {std::pair{0.001f, 0.004f}, {100.0f, 8.0f}, {1.1f, 1.1f}, {-3.0f, 0.004f}, {8.0f, 8.0f}}) {
    c.set_zoom(in);
    EXPECT_EQ(c.zoom, out) << in;
  }
}

TEST(Camera, ToScreenAndCellAtRoundTrip) {
  for (bool turned : {false, true}) {
    Camera cam;
    cam.x = 1000;
    cam.y = 40;
    cam.zoom = 0.5f;
    cam.y_offset = 12;
    cam.mirrored = turned;
    const ScreenPoint centre = cam.to_screen(1000, 40, 800, 600);
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 312);
    // A point right of the camera point lies right of centre unturned, left turned.
    const ScreenPoint right = cam.to_screen(1100, 40, 800, 600);
    EXPECT_EQ(right.x, turned ? 350 : 450);

    // The centre of every cell maps back to that cell.
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const ScreenPoint o = iso_cell_origin(c, r);
        const ScreenPoint s = cam.to_screen(o.x, o.y, 800, 600);
        const CellCoord got = cam.cell_at(s.x, s.y, {800, 600});
        EXPECT_EQ(got.c, c) << turned;
        EXPECT_EQ(got.r, r) << turned;
      }
  }
}

TEST(Camera, CellAtTruncatesTowardZero) {
  Camera cam;  // at (0, 0), zoom 1
  // Cell (0, 0) spans world 0..95; a world point just outside it at X = -10
  // still yields column 0.
  const ScreenPoint p = iso_point(-10, 40);
  const ScreenPoint s = cam.to_screen(p.x, p.y, 640, 480);
  const CellCoord got = cam.cell_at(s.x, s.y, {640, 480});
  EXPECT_EQ(got.c, 0);
  EXPECT_EQ(got.r, 0);
}

TEST(ClampCamera, InsideStaysAndOutsideClampsAndSnaps) {
  // Over the map: untouched, no snap.
  const ScreenPoint inside = iso_cell_origin(3, 3);
  float x = inside.x + 1;
  float y = inside.y;
  EXPECT_FALSE(clamp_camera(x, y, 10, 10, 640));
  EXPECT_EQ(x, inside.x + 1);
  EXPECT_EQ(y, inside.y);

  // World point (1260, 200) lies past the right edge (X = 960) of a 10 x 10
  // map: it comes back to (960, 200), street view (1160, -429), and x snaps
  // to 319 + (841 & ~3) for a 638-pixel view.
  const ScreenPoint out = iso_point(1260, 200);
  x = out.x;
  y = out.y;
  EXPECT_TRUE(clamp_camera(x, y, 10, 10, 638));
  EXPECT_EQ(x, 1159);
  EXPECT_EQ(y, -429);
  x = out.x;
  y = out.y;
  EXPECT_TRUE(clamp_camera(x, y, 10, 10, 0));
  EXPECT_EQ(x, 1160);

  // Left of and above the map clamp to 0.
  const ScreenPoint before = iso_point(-200, -300);
  x = before.x;
  y = before.y;
  EXPECT_TRUE(clamp_camera(x, y, 10, 10, 0));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -49);

  // No map: nothing to clamp to.
  x = -5000;
  y = -5000;
  EXPECT_FALSE(clamp_camera(x, y, 0, 10, 0));
  EXPECT_EQ(x, -5000);
}

}  // namespace
}  // namespace vyr::game
