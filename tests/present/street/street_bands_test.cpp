// Frames drawn in parallel bands and from cached block pictures against the
// same frames drawn on one thread tile by tile: pixel for pixel the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "core/orders/fire_list.h"
#include "core/world/rng.h"

#include "present/band_pool.h"
#include "present/street/street_renderer.h"
#include "tests/present/street/street_fixture.h"

namespace vyr::game {
namespace {

using namespace vyr::test::street;
using present::Framebuffer;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kPlanBackdrop = 0xFF120C0Au;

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

void draw(StreetRenderer& r, Framebuffer& fb, const Camera& cam, std::uint32_t background = kBlack) {
  fb.clear(background);
  r.draw(fb, cam);
}

// The frame a renderer that fills the background itself makes from a
// frame holding anything: last frame's pixels, transparent ones, noise.
void draw_over_garbage(StreetRenderer& r, Framebuffer& fb, const Camera& cam, std::uint32_t background,
                       std::uint32_t seed) {
  for (std::uint32_t& p : fb.pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = seed;
  }
  r.draw(fb, cam, background);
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
  for (const int bands : {1, 2, 3, 8, 0}) {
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
      std::uint32_t seed = 1;
      for (const View& v : views) {
        Framebuffer want(331, 247), got(331, 247);
        draw(fresh, want, camera_for(fresh, v));
        draw_over_garbage(r, got, camera_for(r, v), kBlack, ++seed);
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
// render; only the changed cells are drawn again, and the block pictures
// stand until a whole layer is drawn.
TEST(StreetBands, ChangedCellsAreRedrawnAndOnlyThey) {
  TestCity city;
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  r.bands = 3;
  const View view{0.25f, 0, 0, false};
  Framebuffer fb(800, 600);
  auto frame_matches = [&](const Camera& cam, const char* what) {
    draw(r, fb, cam);
    StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
    city.attach(fresh);
    fresh.cut_all = r.cut_all;
    fresh.bands = 1;
    fresh.block_cache = false;
    Framebuffer want(800, 600);
    draw(fresh, want, cam);
    EXPECT_TRUE(fb.pixels == want.pixels) << what;
  };
  const Camera still = camera_for(r, view);
  frame_matches(still, "first frame");
  const std::uint64_t all = r.block_rebuilds();
  EXPECT_EQ(all, 9u);  // the whole 3 x 3 block map is in view
  const std::uint64_t layers = r.static_rebuilds();
  frame_matches(still, "unchanged");
  EXPECT_EQ(r.block_rebuilds(), all);
  EXPECT_EQ(r.static_rebuilds(), layers);
  // Persons move over the kept ground and buildings.
  city.store.entities[2].sub_x = 90;
  city.store.entities[7].x = 5;
  frame_matches(still, "persons moved");
  EXPECT_EQ(r.static_rebuilds(), layers);
  // Scrolling by whole pixels (4 street pixels at a quarter) keeps them.
  Camera moved = still;
  moved.x += 8;
  moved.y -= 4;
  frame_matches(moved, "moved");
  EXPECT_EQ(r.block_rebuilds(), all);
  EXPECT_EQ(r.static_rebuilds(), layers);
  EXPECT_EQ(r.static_shifts(), 1u);

  core::Cell& ruined = *city.map.cell_at(12, 12);
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool whole;  // so much changes that the layer is drawn whole
  };
  const Change changes[] = {
      {"graphic", [&] { city.map.cell_at(1, 1)->layers[0] = kGfxSparse; }, false},
      {"layer mask", [&] { city.map.cell_at(13, 1)->layer_mask ^= 1; }, false},
      {"ground graphic", [&] { city.map.cell_at(0, 0)->layers[0] = kGfxMarked; }, false},
      {"building gone", [&] { city.map.cell_at(8, 8)->layers.clear(); }, false},
      {"damage", [&] {
         ruined.damage_level() = 1;
         ruined.damage_class() = 1;
       }, false},
      {"burning", [&] { ruined.fire_damage_stage = 1; }, false},
      {"cut-away", [&] { r.cut_all = true; }, true},
  };
  for (const Change& c : changes) {
    const std::uint64_t before_layers = r.static_rebuilds();
    const std::uint64_t before_blocks = r.block_rebuilds();
    c.apply();
    frame_matches(moved, c.what);
    if (c.whole) {
      EXPECT_EQ(r.static_rebuilds() - before_layers, 1u) << c.what;
      EXPECT_GT(r.block_rebuilds() - before_blocks, 1u) << c.what;
    } else {
      EXPECT_EQ(r.static_rebuilds(), before_layers) << c.what;
      EXPECT_EQ(r.block_rebuilds(), before_blocks) << c.what;
    }
  }
}

// Without block pictures (zoom 1) the layer is made once and then kept and
// moved with the camera; a camera moving by fractions no kept layer serves
// is drawn straight after a few frames.
TEST(StreetBands, AtFullZoomTheLayerIsKeptWhileTheCameraMovesByWholePixels) {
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
    EXPECT_TRUE(fb.pixels == want.pixels) << what << " " << view.dx;
  };
  const View rest{1.0f, 0, 0, false};
  frame_matches(rest, "first");
  EXPECT_EQ(r.static_rebuilds(), 1u);
  frame_matches(rest, "resting");
  EXPECT_EQ(r.static_rebuilds(), 1u);
  city.store.entities[4].sub_y = 10;
  frame_matches(rest, "kept");
  city.map.cell_at(7, 7)->layers.back() = kGfxCut;  // the middle of the view
  frame_matches(rest, "changed");
  const std::uint64_t built = r.static_rebuilds();
  for (int step = 1; step <= 80; ++step) frame_matches({1.0f, static_cast<float>(step), 0, false}, "moving");
  EXPECT_EQ(r.static_rebuilds(), built);
  EXPECT_EQ(r.static_shifts(), 80u);
  const std::uint64_t before = r.static_rebuilds();
  for (int step = 1; step <= 12; ++step)
    frame_matches({1.0f, 80 + 0.37f * static_cast<float>(step), 0, false}, "fractions");
  EXPECT_LE(r.static_rebuilds() - before, 4u);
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

// A camera moving along a path, frame after frame, with a world that
// changes under it: every frame of a cached renderer (its layer kept,
// moved and drawn again in strips), drawn into a frame of garbage that it
// fills with the background itself, equals an uncached single-band draw
// of the same camera and world over a cleared frame.
TEST(StreetBands, ScrollingPathsDrawTheSamePixelsAsAnUncachedFrame) {
  enum class Event { kNone, kFire, kZoom, kPalette, kMovers };
  struct Path {
    const char* name;
    float step_x, step_y;  // screen pixels a frame
    int frames;
    Event event = Event::kNone;
    bool edge = false;  // starts at the map's left edge
    bool cut = true;    // the cut-away band (which moves with the camera) on
  };
  const Path paths[] = {
      {"1 px", 1, 0, 10},
      {"7 px", 7, 0, 8},
      {"3/4 px", 0.75f, 0, 12},
      {"diagonal", 3, -2, 10},
      {"30 px down", 0, 30, 8},
      {"30 px down without the cut-away", 0, 30, 8, Event::kNone, false, false},
      {"sub-pixel diagonal", 0.75f, -0.75f, 12},
      {"past the map edge", -40, 0, 8, Event::kNone, true},
      {"fire in the uncovered strip", 7, 0, 8, Event::kFire},
      {"zoom change", 1, 0, 8, Event::kZoom},
      {"walker and car at the strip edge", 2, 1, 10, Event::kMovers},
      {"palette change", 1, 0, 8, Event::kPalette},
  };
  constexpr int kW = 331, kH = 247;
  for (const Path& path : paths) {
    for (const float zoom : {1.0f, 0.5f, 0.25f}) {
      for (const bool turned : {false, true}) {
        for (const int bands : {1, 4}) {
          TestCity city;
          core::FireList fire;
          core::EntityStore fire_store;
          core::DefaultRng rng(5);
          core::ImpactEnv env;
          env.map = &city.map;
          env.entities = &fire_store;
          StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
          StreetRenderer ref(&city.map, &city.art.tiles, &city.art.graphics);
          for (StreetRenderer* x : {&r, &ref}) {
            city.attach(*x);
            x->fire_list = &fire;
            x->set_selection({3, 41});
            x->cut_away = path.cut;
          }
          r.bands = bands;
          ref.bands = 1;
          ref.block_cache = false;
          ref.prescaled_tiles = false;
          const ScrollBounds b = r.scroll_bounds();
          Camera cam = camera_for(r, {zoom, 0, 0, turned});
          if (path.edge) cam.x = static_cast<float>(turned ? b.right : b.left) + kW / (2 * zoom) * (turned ? -1 : 1);
          const std::uint32_t background = bands == 4 ? kPlanBackdrop : kBlack;
          const std::string what = std::string(path.name) + " | " + describe({zoom, 0, 0, turned}, bands, true);
          for (int f = 0; f < path.frames; ++f) {
            if (f == path.frames / 2) {
              switch (path.event) {
                case Event::kFire: {
                  // A building just beyond the edge the pan uncovers.
                  const Camera eye = r.effective_camera(cam);
                  const float edge = eye.x + (kW / 2.0f + 8) / cam.zoom;
                  int best_c = -1, best_r = -1;
                  float best = 1e9f;
                  for (const core::Cell& c : city.map.cells) {
                    if (c.kind == 0) continue;
                    const int vc = turned ? static_cast<int>(city.map.width_cells()) - 1 - c.x : c.x;
                    const int vr = turned ? static_cast<int>(city.map.height_cells()) - 1 - c.y : c.y;
                    const ScreenPoint o = iso_cell_origin(vc, vr);
                    const float d = std::fabs(o.x - edge) + std::fabs(o.y - eye.y);
                    if (d < best) {
                      best = d;
                      best_c = c.x;
                      best_r = c.y;
                    }
                  }
                  ASSERT_GE(best_c, 0);
                  city.map.cell_at(best_c, best_r)->kind = 1;  // a lot: it burns without economy rows
                  fire.start_fire(env, best_c, best_r, 2, 0, &rng);
                  for (int t = 0; t < 60 && city.map.cell_at(best_c, best_r)->fire_damage_stage == 0; ++t) {
                    env.parity = t % 2 == 1;
                    fire.tick(env, &rng, 1);
                  }
                  ASSERT_NE(city.map.cell_at(best_c, best_r)->fire_damage_stage, 0) << what;
                  break;
                }
                case Event::kZoom:
                  cam.zoom *= 0.8f;
                  break;
                case Event::kPalette:
                  // Every tile recoloured in place, as a new palette does.
                  for (assets::Image& t : city.art.tiles)
                    for (std::uint32_t& p : t.pixels)
                      if ((p & present::kAlphaMask) != 0) p ^= 0x00FFFFFFu;
                  r.invalidate_block_cache();
                  break;
                default:
                  break;
              }
            }
            if (path.event == Event::kMovers) {
              // A walker and a car on the street cells nearest the edge
              // the pan uncovers, stepping across it.
              const Camera eye = r.effective_camera(cam);
              const float edge_x = eye.x + (path.step_x > 0 ? 1 : -1) * (turned ? -1 : 1) * kW / (2 * cam.zoom);
              const int cols = static_cast<int>(city.map.width_cells());
              const int rows = static_cast<int>(city.map.height_cells());
              float best = 1e9f;
              for (const core::Cell& c : city.map.cells) {
                if (c.kind != 0 || c.x % 5 != 0) continue;
                const int vc = turned ? cols - 1 - c.x : c.x;
                const int vr = turned ? rows - 1 - c.y : c.y;
                const ScreenPoint o = iso_cell_origin(vc, vr);
                const float d = std::fabs(o.x - edge_x) + std::fabs(o.y - eye.y) / 4;
                if (d >= best) continue;
                best = d;
                for (core::Entity* e : {&city.store.entities[0], &city.store.entities[40]}) {
                  e->x = c.x;
                  e->y = c.y;
                  e->sub_x = static_cast<std::uint8_t>(f * 9 % 96);
                  e->sub_y = static_cast<std::uint8_t>(f * 23 % 96);
                }
              }
            }
            Framebuffer want(kW, kH), got(kW, kH);
            draw(ref, want, cam, background);
            draw_over_garbage(r, got, cam, background, static_cast<std::uint32_t>(f));
            ASSERT_TRUE(got.pixels == want.pixels) << what << " frame " << f;
            cam.x += path.step_x / cam.zoom;
            cam.y += path.step_y / cam.zoom;
          }
          // Frames came from a kept, moved layer, not only redrawn ones.
          EXPECT_GT(r.static_shifts(), 0u) << what;
        }
      }
    }
  }
}

// Left to choose, the renderer takes the bands a frame's drawing is worth:
// a small frame or a kept layer shifted by a pixel takes fewer than a
// large frame drawn whole, and a frame is drawn the same way each time.
TEST(StreetBands, AutomaticBandsFollowTheWork) {
  const TestCity city(8, 8);
  const int threads = present::BandPool::machine_threads(StreetRenderer::kMaxBands);
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  Camera cam = camera_for(r, {0.25f, 0, 0, false});
  Framebuffer small(64, 48), large(1920, 1080);
  r.draw(small, cam, kBlack);
  EXPECT_EQ(r.frame_bands(), 1);
  r.draw(large, cam, kBlack);
  const int whole = r.frame_bands();
  EXPECT_GE(whole, std::min(threads, 4)) << "a whole layer of a large frame";
  int shifted = 0;
  for (int f = 0; f < 3; ++f) {
    cam.x += 4;  // one screen pixel
    r.draw(large, cam, kBlack);
    if (f > 0) {
      EXPECT_EQ(r.frame_bands(), shifted) << "the same work, the same bands";
    }
    shifted = r.frame_bands();
  }
  EXPECT_GE(shifted, 1);
  EXPECT_LE(shifted, 2);
}

// A far view over a large city: more blocks than the calling thread works
// out alone, so every band takes a share of finding what changed. A pan
// by whole pixels and by a fraction, with a building changed mid-way,
// draws the pixels of an uncached frame.
TEST(StreetBands, WideViewSplitsTheBlockWorkAndDrawsTheSamePixels) {
  TestCity city(20, 16);
  StreetRenderer r(&city.map, &city.art.tiles, &city.art.graphics);
  city.attach(r);
  r.bands = 4;
  Camera cam = camera_for(r, {0.125f, 0, 0, false});
  constexpr int kW = 1920, kH = 1080;
  const float steps[][2] = {{0, 0}, {8, 0}, {8, -8}, {0, 0}, {3, 0}, {3, 3}};  // 8: one screen pixel
  for (int f = 0; f < 6; ++f) {
    if (f == 3) {
      core::Cell& c = *city.map.cell_at(51, 41);
      ASSERT_NE(c.kind, 0);
      c.layers.pop_back();
    }
    cam.x += steps[f][0];
    cam.y += steps[f][1];
    StreetRenderer fresh(&city.map, &city.art.tiles, &city.art.graphics);
    city.attach(fresh);
    fresh.bands = 1;
    fresh.block_cache = false;
    Framebuffer want(kW, kH), got(kW, kH);
    draw(fresh, want, cam);
    draw(r, got, cam);
    ASSERT_TRUE(got.pixels == want.pixels) << "frame " << f;
  }
  // The whole-pixel moves kept the layer.
  EXPECT_GE(r.static_shifts(), 2u);
}

}  // namespace
}  // namespace vyr::game
