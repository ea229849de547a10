#include <gtest/gtest.h>

#include <cmath>

#include "present/street/street_renderer.h"
#include "tests/citygen/citygen_fixture.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::game {
namespace {

using namespace vyr::test::street;
using present::Framebuffer;

constexpr std::uint32_t kBlack = 0xFF000000u;

TEST(CutAway, LayerLimitRules) {
  struct Stack {
    int px, py;
    bool turned;
    int level;
    bool all;
    int layers;
    int expect;
  };
  const Stack stacks[] = {
      {1, 3, false, 0, false, 3, 2},  // back row: level 0 + 2, at most 3 - 1 layers... min(2, 1) + 1
      {1, 1, false, 0, false, 3, 1},  // inner, level 0
      {1, 1, false, 2, false, 5, 3},
      {3, 1, false, 0, false, 5, 1},  // unturned: px > py adds nothing
      {3, 1, true, 0, false, 5, 3},   // turned: the other diagonal is the back
      {0, 2, false, 0, false, 4, 2},  // street side keeps two layers
      {0, 2, false, 0, false, 2, 1},  // ... one of a two-layer cell
      {2, 2, false, 2, true, 4, 1},   // cut everything: inner cells to the ground
      {4, 2, false, 0, true, 4, 2},
  };
  for (const Stack& k : stacks)
    EXPECT_EQ(cut_limit_stack(k.px, k.py, k.turned, k.level, k.all, k.layers), k.expect)
        << k.px << "," << k.py << " level " << k.level << " all " << k.all;

  struct Single {
    std::uint16_t c, r;
    std::uint8_t kind, sub_kind, rail;
    int level;
    bool all;
    int expect;
  };
  const Single singles[] = {
      {6, 6, 3, 255, 255, 0, false, 1},   // inner: its ground as the cut picture
      {5, 6, 3, 255, 255, 0, false, -2},  // street side: untouched, no overlays
      {6, 6, 12, 255, 255, 0, false, 1},  // alley, level 0
      {6, 6, 12, 255, 255, 1, false, -2},
      {6, 8, 3, 255, 1, 0, false, -2},    // track cell at a back row (level 2)
      {6, 8, 3, 255, 1, 0, true, 1},      // ... cut-all takes the level away
      {6, 6, 8, 10, 255, 0, false, -2},   // station lot
  };
  for (const Single& k : singles) {
    core::Cell cell;
    cell.x = k.c;
    cell.y = k.r;
    cell.kind = k.kind;
    cell.sub_kind = k.sub_kind;
    cell.rail_marker = k.rail;
    EXPECT_EQ(cut_limit_single(cell, k.level, k.all, false), k.expect) << k.c << "," << k.r << " kind " << int(k.kind);
  }
}

// The station's three lots, as the city builder lays them, are never cut to
// their ground; the same inner lot of another kind of building is.
TEST(CutAway, StationLotsOfTheCityBuilderKeepTheirLayers) {
  test::BlankBuilder b({}, true);
  b->build_block_38(4, 4);
  for (int cy = 1; cy <= 3; ++cy) {
    const core::Cell& lot = b.cell(4, 4, 2, cy);
    ASSERT_EQ(lot.kind, 8) << cy;
    EXPECT_EQ(cut_limit_single(lot, 0, false, false), -2) << cy;
    core::Cell other = lot;
    other.sub_kind = 13;
    EXPECT_EQ(cut_limit_single(other, 0, false, false), 1) << cy;
  }
}

TEST(CutAway, BandStartsByViewShape) {
  core::CellMap map = ground_map(2, 2);
  StreetRenderer r(&map, nullptr, nullptr);
  struct Case {
    int vw, vh;
    bool full;
    int percent;
  };
  for (const Case& k : {Case{640, 480, true, 35}, Case{800, 600, true, 45}, Case{800, 600, false, 50}}) {
    for (bool turned : {false, true}) {
      Camera cam;
      cam.x = 2000.4f;
      cam.y = 300.7f;
      cam.mirrored = turned;
      cam.view_w = k.vw;
      cam.view_h = k.vh;
      cam.area_w = k.vw - 8;
      cam.area_h = k.vh - 50;
      cam.full_view = k.full;
      const CutWindow w = r.cut_window(cam, 1920, 1080);
      EXPECT_EQ(w.full, k.full);
      EXPECT_EQ(w.turned, turned);
      // The band's top, as a street-view point, lies on the view's middle
      // column, `percent` of the view's height below the area's top edge
      // (turned: above its bottom edge).
      const int sx = w.x1 + w.y1;
      const int sy = (w.y1 - w.x1) / 2 - 49;
      const int h = k.percent * k.vh / 100;
      if (!turned) {
        EXPECT_EQ(sx, 2 * ((2000 - cam.area_w / 2 + k.vw / 2) / 2)) << k.vw;
        EXPECT_EQ(sy, 300 - cam.area_h / 2 + h) << k.vw;
      } else {
        EXPECT_EQ(sx, 2 * ((2000 + cam.area_w / 2 - k.vw / 2) / 2)) << k.vw;
        EXPECT_EQ(sy, 300 + cam.area_h / 2 - h) << k.vw;
      }
      EXPECT_EQ(w.x3, (w.x1 + 3 * w.x2) >> 2);
      EXPECT_EQ(w.y4, (w.y3 + w.y2) >> 1);
    }
  }
}

TEST(CutAway, WhichCellsAreCut) {
  core::CellMap map = ground_map(4, 4);
  StreetRenderer r(&map, nullptr, nullptr);
  core::Cell building;
  building.x = 6;  // block (1, 1), inner place (1, 1)
  building.y = 6;
  make_building(building, 5);
  // Not full, unturned: cut when the block centre (720, 720) has X < x1 and
  // Y > y1.
  CutWindow w;
  w.x1 = 800;
  w.y1 = 600;
  EXPECT_EQ(r.cut_limit(building, w), 1);
  w.x1 = 700;
  EXPECT_EQ(r.cut_limit(building, w), -1);
  // Full band, unturned: level by the stepped points.
  CutWindow f{1000, 400, -1000, 2400, 0, 0, 0, 0, false, true};
  f.x3 = 800;
  f.y3 = 900;  // centre beyond the third point
  f.x4 = 800;
  f.y4 = 750;  // ... and the fourth: level 2
  EXPECT_EQ(r.cut_limit(building, f), 3);
  f.x4 = 0;
  f.y4 = 2000;  // within the fourth: level 1
  EXPECT_EQ(r.cut_limit(building, f), 2);
  f.x3 = 0;
  f.y3 = 2000;
  EXPECT_EQ(r.cut_limit(building, f), 1);
  f.x2 = 720;  // at the band's bottom edge: no cut
  EXPECT_EQ(r.cut_limit(building, f), -1);

  core::Cell no_cut = building;
  no_cut.no_cut = 1;
  w.x1 = 800;
  EXPECT_EQ(r.cut_limit(no_cut, w), -1);
  core::Cell ground = building;
  ground.kind = 0;
  EXPECT_EQ(r.cut_limit(ground, w), -1);
  // Cut everything: wherever the band is.
  r.cut_all = true;
  w.x1 = 0;
  EXPECT_EQ(r.cut_limit(building, w), 1);
  building.x = 5;  // street side
  EXPECT_EQ(r.cut_limit(building, w), 2);
}

TEST(CutAway, CutBuildingsShowTheirCutPicture) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1);
  make_building(*map.cell_at(2, 2), 3);
  StreetRenderer r(&map, &art.tiles, &art.graphics);
  const ScreenPoint o = iso_cell_origin(2, 2);
  Camera cam;
  cam.x = o.x;
  cam.y = o.y;
  Framebuffer fb(640, 480);
  fb.clear(kBlack);
  r.draw(fb, cam);
  EXPECT_EQ(count_colour(fb, colour(tile_index(kTileCut))), 0);
  const int full_walls = count_colour(fb, colour(tile_index(kTileWall)));
  r.cut_all = true;
  r.cut_away = true;
  fb.clear(kBlack);
  r.draw(fb, cam);
  EXPECT_GT(count_colour(fb, colour(tile_index(kTileCut))), 0);
  EXPECT_LT(count_colour(fb, colour(tile_index(kTileWall))), full_walls);
}

TEST(Picking, OnlyOpaquePixelsOfBuildingsAreHit) {
  const StreetArt art;
  for (bool turned : {false, true}) {
    core::CellMap map = ground_map(2, 2, true);
    core::Cell& tower = *map.cell_at(6, 6);
    make_building(tower, 1, kGfxSparse);
    StreetRenderer r(&map, &art.tiles, &art.graphics);
    Camera cam;
    const ScreenPoint o = iso_cell_origin(6, 6);
    cam.x = o.x;
    cam.y = o.y - 150;
    if (turned) {
      cam.mirrored = true;
      // Turned, the tower stands at (3, 3) in view order, whose origin has
      // the same street-view point.
      cam.y = -98 - (o.y - 150);
    }
    Framebuffer fb(480, 480);
    fb.clear(kBlack);
    r.draw(fb, cam);
    const std::uint32_t half = colour(tile_index(kTileHalf));
    ASSERT_GT(count_colour(fb, half), 0);
    int hits = 0, open = 0;
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x) {
        const float sx = static_cast<float>(x) + 0.5f;
        const float sy = static_cast<float>(y) + 0.5f;
        const CellCoord ground = cam.cell_at(sx, sy, {fb.width, fb.height});
        const PickResult p = r.pick_cell(sx, sy, {fb.width, fb.height}, cam);
        if (!p.found) continue;
        if (ground.c == 6 && ground.r == 6) continue;  // the tower's own ground
        const bool drawn = fb.pixels[static_cast<std::size_t>(y * fb.width + x)] == half;
        if (p.c == 6 && p.r == 6) {
          EXPECT_TRUE(drawn) << x << "," << y << " turned " << turned;
          ++hits;
        } else {
          // Nothing else stands on this map: every other pick is the ground.
          EXPECT_EQ(p.c, ground.c);
          EXPECT_EQ(p.r, ground.r);
          ++open;
        }
      }
    EXPECT_GT(hits, 200) << turned;
    EXPECT_GT(open, 1000) << turned;
  }
}

TEST(Picking, GroundAndOutsideTheMap) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1);
  StreetRenderer r(&map, &art.tiles, &art.graphics);
  Camera cam;
  for (auto [c, rr] : {std::pair{0, 0}, {4, 4}, {2, 3}}) {
    const ScreenPoint o = iso_cell_origin(c, rr);
    const ScreenPoint s = cam.to_screen(o.x, o.y, 640, 480);
    const PickResult p = r.pick_cell(s.x, s.y, {640, 480}, cam);
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.c, c);
    EXPECT_EQ(p.r, rr);
  }
  for (auto [c, rr] : {std::pair{-1, 2}, {2, -1}, {5, 0}, {0, 5}}) {
    const ScreenPoint o = iso_cell_origin(c, rr);
    const ScreenPoint s = cam.to_screen(o.x, o.y, 640, 480);
    EXPECT_FALSE(r.pick_cell(s.x, s.y, {640, 480}, cam).found) << c << "," << rr;
  }
}

}  // namespace
}  // namespace vyr::game
