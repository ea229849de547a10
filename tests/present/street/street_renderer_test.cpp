#include "present/street/street_renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/exe_dir.h"
#include "present/png.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::game {
namespace {

using namespace vyr::test::street;
using present::Framebuffer;

constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t at(const Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

TEST(StreetRenderer, DepthIndexScrollBoundsAndRailColumn) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1);
  {
    StreetRenderer r(&map, &art.tiles, &art.graphics);
    const ScrollBounds b = r.scroll_bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, -832);
    EXPECT_EQ(b.right, 992);
    EXPECT_EQ(b.bottom, 448);
    EXPECT_EQ(r.rail_column, INT_MAX);
    // Runs cover the diagonals -4..4 in order, cells inside by c + r.
    ASSERT_EQ(r.runs.size(), 9u);
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
      EXPECT_EQ(r.runs[i].diagonal, static_cast<int>(i) - 4);
      for (std::uint32_t k = r.runs[i].first + 1; k < r.runs[i].end; ++k)
        EXPECT_LT(r.depth_order[k - 1]->x + r.depth_order[k - 1]->y, r.depth_order[k]->x + r.depth_order[k]->y);
    }
  }
  core::CellMap wide = ground_map(9, 2);
  wide.cell_at(40, 3)->rail_marker = 1;
  wide.cell_at(17, 8)->rail_marker = 0;
  StreetRenderer r(&wide, &art.tiles, &art.graphics);
  EXPECT_EQ(r.rail_column, 17);
}

TEST(StreetRenderer, OneTileGraphicLandsOnItsPixel) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1, true);
  core::Cell& cell = *map.cell_at(1, 2);
  cell.kind = 3;
  cell.layers = {kGfxOneTile};
  cell.layer_levels = {0};
  // Cell (1, 2): px = 9, py = 2; strip 0, row 0 of a strip length of 2 puts
  // the tile's top-left at street view (288, 16).
  struct Case {
    float zoom;
    int frame;
    int left;
    int side;
  };
  for (const Case& k : {Case{1.0f, 64, 32, 32}, Case{2.0f, 128, 64, 64}, Case{0.5f, 64, 32, 16}}) {
    StreetRenderer r(&map, &art.tiles, &art.graphics);
    Camera cam;
    cam.x = 288;
    cam.y = 16;
    cam.zoom = k.zoom;
    Framebuffer fb(k.frame, k.frame);
    fb.clear(kBlack);
    r.draw(fb, cam);
    const std::uint32_t wall = colour(tile_index(kTileWall));
    EXPECT_EQ(at(fb, k.left, k.left), wall) << k.zoom;
    EXPECT_EQ(at(fb, k.left + k.side - 1, k.left + k.side - 1), wall) << k.zoom;
    EXPECT_EQ(at(fb, k.left - 1, k.left), kBlack) << k.zoom;
    EXPECT_EQ(at(fb, k.left, k.left - 1), kBlack) << k.zoom;
    // Below a scale of 1.5 (but not at 1) the scaled blit widens a picture by
    // one pixel so neighbouring tiles leave no seam.
    const int drawn = k.zoom != 1.0f && k.zoom < 1.5f ? k.side + 1 : k.side;
    EXPECT_EQ(count_colour(fb, wall), drawn * drawn) << k.zoom;
  }
}

TEST(StreetRenderer, GroundFastPathOverlayAndMissingGraphics) {
  const StreetArt art;
  struct Case {
    std::uint8_t shape;
    std::uint8_t mask;
    std::uint16_t graphic;
    bool ground;
    bool overlay;
  };
  const Case cases[] = {
      {255, 0, kGfxGround, true, false},  // plain ground, drawn in the sweep
      {54, 1, kGfxGround, false, false},  // a simple cell with its overlay bit draws nothing
      {60, 1, kGfxGround, true, true},    // not simple: the layer stack and its overlay
      {60, 0, 9999, false, false},        // an unknown graphic draws nothing
  };
  for (const Case& k : cases) {
    core::CellMap map = ground_map(1, 1, true);
    core::Cell& cell = *map.cell_at(2, 2);
    cell.layers = {k.graphic};
    cell.layer_levels = {0};
    cell.shape = k.shape;
    cell.layer_mask = k.mask;
    StreetRenderer r(&map, &art.tiles, &art.graphics);
    Camera cam;
    const ScreenPoint o = iso_cell_origin(2, 2);
    cam.x = o.x;
    cam.y = o.y;
    Framebuffer fb(320, 240);
    fb.clear(kBlack);
    r.draw(fb, cam);
    EXPECT_EQ(count_colour(fb, colour(tile_index(kTileGround))) > 0, k.ground) << int(k.shape);
    EXPECT_EQ(count_colour(fb, colour(tile_index(kTileOverlay))) > 0, k.overlay) << int(k.shape);
  }
}

TEST(StreetRenderer, VehiclesBeforePersonsAndHigherIdFirst) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1);
  core::EntityStore store;
  store.append(person(2, 2, 0));  // id 1
  store.append(person(2, 2, 1));  // id 2
  store.append(vehicle(2, 2));    // id 3
  const ScreenPoint o = iso_cell_origin(2, 2);
  Camera cam;
  cam.x = o.x;
  cam.y = o.y;
  // On a cell without pavement a person's point is (480, -8) (3 down for
  // the kerb, 3 up and 8 up): its picture covers screen (156..163, 145..160).
  // The vehicle's point is (480, -17): (148..171, 140..151).
  const int px = 160;
  const int py = 148;
  auto draw = [&](const core::EntityStore& s) {
    StreetRenderer r(&map, &art.tiles, &art.graphics);
    art.attach(r);
    r.entities = &s;
    Framebuffer fb(320, 240);
    fb.clear(kBlack);
    r.draw(fb, cam);
    return at(fb, px, py);
  };
  EXPECT_EQ(draw(store), colour(person_index(0, 0)));  // id 1 last
  core::EntityStore two = store;
  two.entities[0].alive = 0;  // a dead body that was cleared away
  two.entities[0].body_state = 2;
  EXPECT_EQ(draw(two), colour(person_index(1, 0)));
  core::EntityStore none = store;
  none.entities[0].held = 1;
  none.entities[1].in_vehicle = 1;
  EXPECT_EQ(draw(none), colour(furniture_index(kPicVehicle)));
  // A body still lying there is drawn.
  core::EntityStore body = store;
  body.entities[0].alive = 0;
  body.entities[0].body_state = kBodyLying;
  EXPECT_EQ(draw(body), colour(person_index(0, 0)));
}

TEST(StreetRenderer, DepthOrderAcrossCells) {
  const StreetArt art;
  core::CellMap map = ground_map(1, 1);
  // A larger r - c is nearer. The tall building on (2, 3) stands in front of
  // the person on (3, 2), straight above it on the screen, and hides him;
  // the person on (2, 4) stands in front of the building.
  make_building(*map.cell_at(2, 3), 1);
  core::EntityStore store;
  store.append(person(3, 2, 0));
  store.append(person(2, 4, 1));
  StreetRenderer r(&map, &art.tiles, &art.graphics);
  art.attach(r);
  r.entities = &store;
  const ScreenPoint o = iso_cell_origin(2, 3);
  Camera cam;
  cam.x = o.x;
  cam.y = o.y;
  Framebuffer fb(640, 480);
  fb.clear(kBlack);
  r.draw(fb, cam);
  EXPECT_EQ(count_colour(fb, colour(person_index(0, 0))), 0);       // hidden behind the building
  EXPECT_EQ(count_colour(fb, colour(person_index(1, 0))), 8 * 16);  // in front, whole
}

// The same map drawn turned equals the map turned by hand (cells at
// (C - 1 - c, R - 1 - r)) drawn unturned through the effective camera.
TEST(StreetRenderer, TurnedViewEqualsTurnedMap) {
  const StreetArt art;
  core::CellMap map = ground_map(3, 2);
  const int C = 15, R = 10;
  const std::pair<int, int> buildings[] = {{1, 1}, {2, 1}, {6, 2}, {8, 7}, {12, 3}, {11, 8}, {3, 7}};
  int n = 1;
  for (auto [c, r] : buildings) make_building(*map.cell_at(c, r), n++ % 3 + 1);
  map.cell_at(4, 4)->layers.clear();  // a hole
  core::CellMap turned = ground_map(3, 2);
  for (int c = 0; c < C; ++c)
    for (int r = 0; r < R; ++r) {
      const core::Cell& from = *map.cell_at(c, r);
      core::Cell& to = *turned.cell_at(C - 1 - c, R - 1 - r);
      to.kind = from.kind;
      to.layers = from.layers;
      to.layer_levels = from.layer_levels;
    }
  for (float zoom : {1.0f, 0.5f}) {
    Camera cam;
    cam.x = 1300;
    cam.y = -60;
    cam.zoom = zoom;
    cam.mirrored = true;
    StreetRenderer a(&map, &art.tiles, &art.graphics);
    StreetRenderer b(&turned, &art.tiles, &art.graphics);
    Framebuffer fa(800, 600), fb(800, 600);
    fa.clear(kBlack);
    fb.clear(kBlack);
    a.draw(fa, cam);
    b.draw(fb, a.effective_camera(cam));
    EXPECT_GT(count_colour(fa, colour(tile_index(kTileRoof))), 0);
    EXPECT_TRUE(fa.pixels == fb.pixels) << zoom;
  }
  // A turned camera uses the turned layouts.
  core::CellMap marked = ground_map(1, 1);
  for (core::Cell& c : marked.cells) c.layers = {kGfxMarked};
  StreetRenderer m(&marked, &art.tiles, &art.graphics);
  Camera cam;
  cam.x = 480;
  cam.mirrored = true;
  Framebuffer f(320, 240);
  f.clear(kBlack);
  m.draw(f, cam);
  EXPECT_GT(count_colour(f, colour(tile_index(kTileMarked))), 0);
  EXPECT_EQ(count_colour(f, colour(tile_index(kTileGround))), 0);
}

// Zoomed-out frames drawn from pre-scaled tiles equal the ones resampled
// tile by tile, pixel for pixel, turned or not, while the camera moves by
// fractions of a pixel and the zoom changes between frames.
TEST(StreetRenderer, PrescaledTilesGiveTheSameFrame) {
  const StreetArt art;
  core::CellMap map = ground_map(3, 3);
  build_inner_cells(map);
  map.cell_at(6, 6)->layers.clear();
  map.cell_at(0, 3)->rail_marker = 0;  // a rail track
  const core::CellProp prop = street_prop();
  map.cell_at(5, 0)->props.push_back(prop);
  core::EntityStore store;
  for (int i = 0; i < 15; ++i)
    store.append(person(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i % 5 == 0 ? 0 : 10), i % kPersonSets,
                        30, 60));
  store.append(vehicle(4, 4, 2));
  StreetRenderer fast(&map, &art.tiles, &art.graphics);
  StreetRenderer slow(&map, &art.tiles, &art.graphics);
  for (StreetRenderer* r : {&fast, &slow}) {
    art.attach(*r);
    r->entities = &store;
    r->cut_away = true;
  }
  slow.prescaled_tiles = false;
  const ScrollBounds b = fast.scroll_bounds();
  struct Case {
    float zoom;
    float dx;
    float dy;
    bool turned;
  };
  const Case cases[] = {{0.25f, 0, 0, false},      {0.25f, 1.5f, -3.25f, false}, {0.25f, 7.0f, 2.75f, true},
                        {0.3f, 0.4f, 0.6f, false}, {0.5f, -2.5f, 1.0f, true},   {0.77f, 3.3f, -1.1f, false},
                        {0.25f, 0.13f, 0.71f, false}};
  int drawn = 0;
  for (const Case& k : cases) {
    Camera cam;
    cam.x = static_cast<float>(b.left + b.right) / 2 + k.dx;
    cam.y = static_cast<float>(b.top + b.bottom) / 2 + k.dy;
    cam.zoom = k.zoom;
    cam.mirrored = k.turned;
    Framebuffer fa(331, 247), fb(331, 247);
    fa.clear(kBlack);
    fb.clear(kBlack);
    fast.draw(fa, cam);
    slow.draw(fb, cam);
    EXPECT_GT(count_colour(fa, colour(tile_index(kTileWall))), 100) << k.zoom;
    EXPECT_TRUE(fa.pixels == fb.pixels) << k.zoom << " " << k.dx << " " << k.dy << " " << k.turned;
    ++drawn;
  }
  EXPECT_EQ(drawn, 7);
}

TEST(StreetRenderer, WritesAStreetPicture) {
  const StreetArt art;
  core::CellMap map = ground_map(2, 2);
  for (int bx = 0; bx < 2; ++bx)
    for (int by = 0; by < 2; ++by)
      for (int k = 0; k < 9; ++k) make_building(*map.cell_at(bx * 5 + 1 + k % 3, by * 5 + 1 + k / 3), 1 + (k + bx) % 3);
  const core::CellProp prop = street_prop();
  map.cell_at(5, 0)->props.push_back(prop);
  map.cell_at(0, 5)->props.push_back(prop);
  core::EntityStore store;
  for (int i = 0; i < 10; ++i) store.append(person(static_cast<std::uint16_t>(i), 0, i % kPersonSets, 30, 60));
  for (int i = 0; i < 10; ++i) store.append(person(0, static_cast<std::uint16_t>(i), i % kPersonSets, 60, 30));
  store.append(vehicle(4, 4, 2));
  store.append(vehicle(9, 5, 6));
  map.cell_at(2, 2)->fire_damage_stage = 4;  // burning
  StreetRenderer r(&map, &art.tiles, &art.graphics);
  art.attach(r);
  r.entities = &store;
  r.cut_away = true;
  const ScrollBounds b = r.scroll_bounds();
  Camera cam;
  cam.x = static_cast<float>(b.left + b.right) / 2;
  cam.y = static_cast<float>(b.top + b.bottom) / 2 + 200;
  cam.zoom = 0.5f;
  Framebuffer fb(640, 480);
  fb.clear(kBlack);
  r.draw(fb, cam);
  EXPECT_GT(count_colour(fb, colour(tile_index(kTileGround))), 1000);
  EXPECT_GT(count_colour(fb, colour(tile_index(kTileWall))), 1000);
  EXPECT_GT(count_colour(fb, colour(tile_index(kTileRoof))), 100);
  EXPECT_GT(count_colour(fb, colour(furniture_index(kPicProp))), 0);
  EXPECT_GT(count_colour(fb, colour(furniture_index(kPicVehicle + 4))), 0);
  EXPECT_GT(count_colour(fb, colour(burning_index(4))) + count_colour(fb, colour(burning_index(5))) +
                count_colour(fb, colour(burning_index(6))) + count_colour(fb, colour(burning_index(7))) +
                count_colour(fb, colour(burning_index(8))) + count_colour(fb, colour(burning_index(9))),
            0);
  int persons = 0;
  for (int k = 0; k < kPersonSets; ++k) persons += count_colour(fb, colour(person_index(k, 0)));
  EXPECT_GT(persons, 100);
  // The picture lands beside the test program (in the build folder), never in
  // the folder the tests happen to be started from.
  const std::string path = (platform::executable_path().parent_path() / "street_render.png").string();
  ASSERT_TRUE(present::write_png(path, fb.width, fb.height, fb.rgba_bytes(true)));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
}  // namespace vyr::game
