// Frames drawn in parallel bands and from cached block pictures against the
// same frames drawn on one thread tile by tile: pixel for pixel the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::game {
namespace {

using namespace vyr::test::street;
using present::Framebuffer;

constexpr std::uint32_t kBlack = 0xFF000000u;

// Buildings of every kind of graphic on the inner cells, a hole, rail, props,
// persons in the streets (some right behind buildings), vehicles, a selected
// unit, damage and a burning building.
struct TestCity {
  StreetArt art;
  core::CellMap map;
  core::EntityStore store;

  explicit TestCity(std::uint32_t bw = 3, std::uint32_t bh = 3) : map(ground_map(bw, bh)) {
    build_inner_cells(map);
    for (std::size_t i = 0; i < map.cells.size(); i += 7)
      if (map.cells[i].kind != 0) map.cells[i].layer_mask = 0b11;  // overlays
    map.cell_at(6, 6)->layers.clear();   // a hole
    map.cell_at(0, 3)->rail_marker = 0;  // rail
    map.cell_at(0, 8)->rail_marker = 1;
    const core::CellProp prop = street_prop();
    map.cell_at(5, 0)->props.push_back(prop);
    map.cell_at(10, 4)->props.push_back(prop);
    const int cols = static_cast<int>(map.width_cells());
    const int rows = static_cast<int>(map.height_cells());
    for (int i = 0; i < 40; ++i) {
      // Streets: every fifth column and row; persons walk their sub-cells.
      const auto c = static_cast<std::uint16_t>(i % 2 == 0 ? (i * 7) % cols : (i / 2 % (cols / 5)) * 5);
      const auto r = static_cast<std::uint16_t>(i % 2 == 0 ? (i / 2 % (rows / 5)) * 5 : (i * 3) % rows);
      core::Entity e = person(c, r, i % kPersonSets, static_cast<std::uint8_t>(i * 13 % 96),
                              static_cast<std::uint8_t>(i * 29 % 96));
      e.facing = static_cast<std::uint8_t>(i % 8);
      e.gang = i % 5 - 1;
      store.append(e);
    }
    store.append(vehicle(4, 4, 2));
    store.append(vehicle(static_cast<std::uint16_t>(cols - 1), 10, 5));
    core::Cell& ruined = *map.cell_at(7, 2);
    ruined.damage_level() = 1;
    ruined.damage_class() = 2;
    map.cell_at(2, 7)->fire_damage_stage = 3;  // burning
  }

  void attach(StreetRenderer& r) const {
    art.attach(r);
    r.entities = &store;
    r.cut_away = true;
  }
};

struct View {
  float zoom;
  float dx;
  float dy;
  bool turned;
};

Camera camera_for(const StreetRenderer& r, const View& v) {
  const ScrollBounds b = r.scroll_bounds();
  Camera cam;
  cam.x = static_cast<float>(b.left + b.right) / 2 + v.dx;
  cam.y = static_cast<float>(b.top + b.bottom) / 2 + v.dy;
  cam.zoom = v.zoom;
  cam.mirrored = v.turned;
  return cam;
}

void draw(StreetRenderer& r, Framebuffer& fb, const Camera& cam) {
  fb.clear(kBlack);
  r.draw(fb, cam);
}

std::string describe(const View& v, int bands, bool cache) {
  char s[128];
  std::snprintf(s, sizeof s, "zoom %g offset %g,%g turned %d bands %d cache %d", v.zoom, v.dx, v.dy, v.turned ? 1 : 0,
                bands, cache ? 1 : 0);
  return s;
}

// Every band count and both cache settings, frame after frame (so cached
// pictures and layers are made, reused, shifted and made again), against
// one thread without the cache.
TEST(StreetBands, SamePixelsForEveryBandCountAndCacheSetting) {
  const TestCity city;
  const View views[] = {
      {0.25f, 0, 0, false},       {0.25f, 0, 0, false},        {0.25f, 4, 8, false},     {0.25f, 1.5f, -3.25f, false},
      {0.25f, 7.0f, 2.75f, true}, {0.25f, 7.0f, 2.75f, true},  {0.3f, 0.4f, 0.6f, false}, {0.45f, -2.5f, 1.0f, true},
      {0.5f, 0.13f, 0.71f, false}, {0.77f, 3.3f, -1.1f, false}, {0.77f, 3.3f, -1.1f, false}, {1.0f, 0, 0, false},
      {1.0f, 0, 0, false},        {1.0f, 0.5f, 0.25f, true},   {1.0f, 0.5f, 0.25f, true}, {1.5f, -1.3f, 2.2f, false},
      {1.5f, -1.3f, 2.2f, false}, {0.25f, 0.13f, 0.71f, true},
  };
  StreetRenderer ref(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(ref);
  ref.bands = 1;
  ref.block_cache = false;
  ref.set_selection({3, 41});
  for (const int bands : {1, 2, 3, 8}) {
    for (const bool cache : {false, true}) {
      StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
      city.attach(r);
      r.bands = bands;
      r.block_cache = cache;
      r.set_selection({3, 41});
      StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
      city.attach(fresh);
      fresh.bands = 1;
      fresh.block_cache = false;
      fresh.set_selection({3, 41});
      for (const View& v : views) {
        Framebuffer want(331, 247), got(331, 247);
        draw(fresh, want, camera_for(fresh, v));
        draw(r, got, camera_for(r, v));
        ASSERT_GT(count_colour(want, colour(tile_index(kTileWall))), 100) << describe(v, bands, cache);
        ASSERT_TRUE(got.pixels == want.pixels) << describe(v, bands, cache);
      }
      if (cache) {
        EXPECT_GT(r.block_rebuilds(), 0u);
      } else {
        EXPECT_EQ(r.block_rebuilds(), 0u);
      }
    }
  }
  // The persons behind buildings are partly hidden at every zoom: the check
  // above covers the key test, not only unhidden figures.
  Framebuffer a(331, 247);
  draw(ref, a, camera_for(ref, views[0]));
  int figures = 0;
  for (int k = 0; k < kPersonSets; ++k)
    for (int d = 0; d < 8; ++d) figures += count_colour(a, colour(person_index(k, d)));
  EXPECT_GT(figures, 0);
}

// After a change to what a block draws, the next frame equals a fresh
// render; the other blocks keep their pictures.
TEST(StreetBands, ChangedBlocksAreRedrawnAndOnlyThey) {
  TestCity city;
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  r.bands = 3;
  const View view{0.25f, 0, 0, false};
  Framebuffer fb(800, 600);
  auto frame_matches = [&](const char* what) {
    draw(r, fb, camera_for(r, view));
    StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
    city.attach(fresh);
    fresh.cut_all = r.cut_all;
    fresh.bands = 1;
    fresh.block_cache = false;
    Framebuffer want(800, 600);
    draw(fresh, want, camera_for(fresh, view));
    EXPECT_TRUE(fb.pixels == want.pixels) << what;
  };
  frame_matches("first frame");
  const std::uint64_t all = r.block_rebuilds();
  EXPECT_EQ(all, 9u);  // the whole 3 x 3 block map is in view
  const std::uint64_t layers = r.static_rebuilds();
  frame_matches("unchanged");
  EXPECT_EQ(r.block_rebuilds(), all);
  EXPECT_EQ(r.static_rebuilds(), layers);
  // Persons move over the kept ground and buildings.
  city.store.entities[2].sub_x = 90;
  city.store.entities[7].x = 5;
  frame_matches("persons moved");
  EXPECT_EQ(r.static_rebuilds(), layers);
  // Scrolling by whole pixels (4 street pixels at a quarter) keeps them.
  const Camera moved = [&] {
    Camera c = camera_for(r, view);
    c.x += 8;
    c.y -= 4;
    return c;
  }();
  draw(r, fb, moved);
  EXPECT_EQ(r.block_rebuilds(), all);

  core::Cell& ruined = *city.map.cell_at(12, 12);
  constexpr std::uint64_t kSome = ~std::uint64_t{0};
  struct Change {
    const char* what;
    std::function<void()> apply;
    std::uint64_t rebuilt;
  };
  const Change changes[] = {
      {"graphic", [&] { city.map.cell_at(1, 1)->layers[0] = kGfxSparse; }, 1},
      {"layer mask", [&] { city.map.cell_at(13, 1)->layer_mask ^= 1; }, 1},
      {"ground graphic", [&] { city.map.cell_at(0, 0)->layers[0] = kGfxMarked; }, 1},
      {"damage", [&] {
         ruined.damage_level() = 1;
         ruined.damage_class() = 1;
       }, 1},
      {"burning", [&] { ruined.fire_damage_stage = 1; }, 0},
      {"cut-away", [&] { r.cut_all = true; }, kSome},
  };
  for (const Change& c : changes) {
    const std::uint64_t before = r.block_rebuilds();
    c.apply();
    frame_matches(c.what);
    if (c.rebuilt == kSome) {
      EXPECT_GT(r.block_rebuilds() - before, 1u) << c.what;
    } else {
      EXPECT_EQ(r.block_rebuilds() - before, c.rebuilt) << c.what;
    }
  }
}

// Without block pictures (zoom 1) the layer is made once the camera rests
// and kept while nothing changes; a moving camera draws straight.
TEST(StreetBands, AtFullZoomTheLayerIsMadeWhenTheCameraRests) {
  TestCity city;
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  r.bands = 2;
  r.cut_away = false;
  Framebuffer fb(640, 400);
  auto frame_matches = [&](const View& view, const char* what) {
    draw(r, fb, camera_for(r, view));
    StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
    city.attach(fresh);
    fresh.cut_away = false;
    fresh.bands = 1;
    fresh.block_cache = false;
    Framebuffer want(640, 400);
    draw(fresh, want, camera_for(fresh, view));
    EXPECT_TRUE(fb.pixels == want.pixels) << what;
  };
  const View rest{1.0f, 0, 0, false};
  frame_matches(rest, "first");
  EXPECT_EQ(r.static_rebuilds(), 0u);
  frame_matches(rest, "resting");
  EXPECT_EQ(r.static_rebuilds(), 1u);
  city.store.entities[4].sub_y = 10;
  frame_matches(rest, "kept");
  EXPECT_EQ(r.static_rebuilds(), 1u);
  city.map.cell_at(7, 7)->layers.back() = kGfxCut;  // the middle of the view
  frame_matches(rest, "changed");
  EXPECT_EQ(r.static_rebuilds(), 2u);
  frame_matches({1.0f, 1, 0, false}, "moving");
  frame_matches({1.0f, 2, 0, false}, "moving");
  EXPECT_EQ(r.static_rebuilds(), 2u);
}

// A map whose visible pictures exceed the cap: pictures are dropped least
// recently drawn first, the store stays under the cap, the frames stay right.
TEST(StreetBands, CacheCapEvictsAndFramesStayRight) {
  const TestCity city(10, 8);
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  city.attach(fresh);
  fresh.bands = 1;
  fresh.block_cache = false;
  r.bands = 2;
  r.block_cache_bytes = 600 * 1024;
  for (int step = 0; step < 12; ++step) {
    const View v{0.25f, static_cast<float>(step * 640 - 3500), static_cast<float>(step % 3 * 200 - 200), step % 5 == 4};
    Framebuffer want(400, 300), got(400, 300);
    draw(fresh, want, camera_for(fresh, v));
    draw(r, got, camera_for(r, v));
    ASSERT_TRUE(got.pixels == want.pixels) << step;
    EXPECT_LE(r.block_cache_stored(), r.block_cache_bytes) << step;
  }
  EXPECT_GT(r.block_evictions(), 0u);
  EXPECT_GT(r.block_rebuilds(), 20u);
}

}  // namespace
}  // namespace vyr::game
