// What the synthetic install's art shows: a street view of a generated city
// in which roads, buildings, water and grass each take a fair share, a
// person who stands out from the road, City Plan and Rooftop views of
// several ground classes, fonts whose letters differ, and portraits whose
// parts tell two faces apart. Each test writes its picture into the build
// folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/settings.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/clock_window.h"
#include "game/ui/ui_cues.h"
#include "game/frontend/game_session.h"
#include "present/framebuffer.h"
#include "present/map/map_view.h"
#include "present/png.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "synth/install/synth_art.h"
#include "synth/install/synth_install.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;
namespace art = test::synth_art;

// The install, its assets and a new city of seed 1 on the default map.
struct SynthCity {
  // The order of the members matters. settings takes its path from work, and the session is handed
  // the world, the commands, the assets, the settings and the config, so it comes after them and
  // is destroyed before them.
  test::TempDir dir;
  test::TempDir work;
  AppAssets assets;
  Settings settings{work.path() / "settings.ini"};
  AppConfig config;
  core::World world;
  Commands commands{world, nullptr};
  std::unique_ptr<GameSession> session;
  bool ok = false;

  SynthCity() {
    // Keeps the output of writing and loading the install out of the test log. GoogleTest allows
    // one capture per stream at a time, so each needs its GetCaptured call below before another
    // can begin.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    test::write_synth_install(dir.path());
    const bool loaded = assets.load(dir.path());
    config.game_root = dir.path();
    session = std::make_unique<GameSession>(world, commands, config.game_root, assets, settings, config);
    session->language_probe = [] { return false; };
    // A failed load skips the new game. The result is kept in ok because a constructor cannot use
    // ASSERT; each test begins by asserting it.
    ok = loaded && session->start_new_game(1, 1, 1, "", nullptr);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
  }
};

// Built at the first call and shared by the tests of this run, so a test has to leave its world as
// it was. PersonOnARoadStandsOut moves a copy of its walker, and the clock test brings its own
// world.
SynthCity& city() {
  static SynthCity c;
  return c;
}

// The ground classes of the art, by palette range.
enum Class { kRoad, kFootway, kGreen, kWater, kBuilding, kOther, kClassCount };

// Ranges are asked in turn and the first that holds the index decides; an index in none of them is
// kOther.
Class class_of(int index) {
  if (art::kAsphalt.holds(index)) return kRoad;
  if (art::kPavement.holds(index)) return kFootway;
  if (art::kGrass.holds(index)) return kGreen;
  if (art::kWater.holds(index)) return kWater;
  if (art::kBuilding.holds(index)) return kBuilding;
  return kOther;
}

// The share of each class among a frame's pixels, found by looking every
// colour up in the palette.
std::array<double, kClassCount> shares(const present::Framebuffer& fb, const assets::Palette& palette) {
  std::map<std::uint32_t, int> index_of;
  // Counts down so that the lowest index wins when entries share a colour: if 40 and 200 are
  // alike, 200 is written first and 40 then replaces it. Entry 0 is left out. The alpha bits are
  // set here and in the lookup below, so they play no part in the match.
  for (int i = 255; i >= 1; --i) index_of[palette.colours[static_cast<std::size_t>(i)] | assets::kAlphaMask] = i;
  std::array<double, kClassCount> out{};
  for (std::uint32_t px : fb.pixels) {
    const auto it = index_of.find(px | assets::kAlphaMask);
    // A colour that is not in the palette counts as kOther instead of being dropped.
    out[it == index_of.end() ? kOther : class_of(it->second)] += 1.0;
  }
  // Divides by all the pixels, kOther's included, so the shares add up to 1. The frame must not be
  // empty.
  for (double& s : out) s /= static_cast<double>(fb.pixels.size());
  return out;
}

void save(const present::Framebuffer& fb, const std::string& name) {
  fs::create_directories(VYR_TEST_PICTURE_DIR);
  // Spreads each pixel into four bytes, the lowest first: 0xFF203040 becomes 40, 30, 20, FF in
  // hex.
  std::vector<std::uint8_t> rgba(fb.pixels.size() * 4);
  for (std::size_t i = 0; i < fb.pixels.size(); ++i)
    for (int k = 0; k < 4; ++k) rgba[4 * i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(fb.pixels[i] >> (8 * k));
  // Overwrites each fourth byte, the alpha, so that a pixel drawn without alpha does not come out
  // transparent in the picture.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  present::write_png((fs::path(VYR_TEST_PICTURE_DIR) / name).string(), fb.width, fb.height, rgba);
}

// The water cell with both the most building cells and the most green
// cells within five cells of it (the larger of the two smaller counts, the
// first in storage order among equals): where the river passes town and
// park.
std::pair<int, int> river_cell(const core::CellMap& map) {
  std::pair<int, int> best{0, 0};
  // Below any real count, so the first water cell is taken even if nothing lies around it. A map
  // without water gives (0, 0).
  int best_count = -1;
  for (const core::Cell& water : map.cells) {
    if ((water.road_flags & 16) == 0) continue;
    int buildings = 0, green = 0;
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5; dx <= 5; ++dx) {
        const int x = water.x + dx, y = water.y + dy;
        // Has to come before the casts: -1 as an unsigned number would be a huge coordinate. Cells
        // past the far edges come back as null and are skipped below.
        if (x < 0 || y < 0) continue;
        const core::Cell* c = map.cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (c == nullptr || c->layers.empty()) continue;
        // More than one layer counts as a building, and the lowest layer tells whether the ground
        // is green. The two tests are separate, so a building on green ground counts for both.
        if (c->layers.size() > 1) ++buildings;
        if (c->layers[0] == 41 || (c->layers[0] >= 56 && c->layers[0] <= 63)) ++green;
      }
    // The smaller count is the score, so both kinds must be near: 12 buildings with 3 green cells
    // score 3 and lose to 5 with 5. Being strictly greater keeps the first among equals. The comma
    // makes both assignments depend on the condition.
    if (std::min(buildings, green) > best_count) best_count = std::min(buildings, green), best = {water.x, water.y};
  }
  return best;
}

TEST(SynthPictures, StreetViewShowsRoadsBuildingsWaterAndGrass) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  const core::CellMap& map = *c.world.city_map();
  const auto [rc, rr] = river_cell(map);
  Camera camera;
  const ScreenPoint centre = iso_cell_origin(rc, rr);
  camera.x = centre.x;
  camera.y = centre.y;
  present::Framebuffer fb(1600, 1200);
  fb.clear(0xFF000000u);
  c.session->renderer_index->draw(fb, camera);
  save(fb, "street_river_zoom1.png");
  const auto s = shares(fb, c.assets.palette);
  // The floor shows that a class is there and the cap that it does not fill the view. Of the
  // 1,920,000 pixels, 3 % is 57,600. The footway and the unclassed colours have no limits.
  for (Class k : {kRoad, kBuilding, kWater, kGreen}) {
    EXPECT_GE(s[k], 0.03) << "class " << k;
    EXPECT_LE(s[k], 0.70) << "class " << k;
  }
  // The same place from further off, for a reader to look at.
  camera.zoom = 0.25f;
  fb.clear(0xFF000000u);
  c.session->renderer_index->draw(fb, camera);
  save(fb, "street_river_zoom025.png");
}

// The classes that take at least 3 % of a frame.
int classes_shown(const std::array<double, kClassCount>& s) {
  // kOther is not asked about, so a frame full of unclassed colours shows none.
  int n = 0;
  for (Class k : {kRoad, kFootway, kGreen, kWater, kBuilding})
    if (s[k] >= 0.03) ++n;
  return n;
}

TEST(SynthPictures, PersonOnARoadStandsOut) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  const core::CellMap& map = *c.world.city_map();
  const core::Entity* walker = nullptr;
  for (const core::Entity& e : c.world.entities.entities)
    if (e.category == core::kCategoryPerson && e.subtype == 16) {
      walker = &e;
      break;
    }
  ASSERT_NE(walker, nullptr);
  const auto [rc, rr] = river_cell(map);
  const core::Cell* road = nullptr;
  // Looks for the plain road cell nearest to the river cell, counting steps along both axes. The
  // null test comes first because there is no distance to compare until one cell is found; among
  // equals the first in storage order stays. A single layer means that no building stands on the
  // cell.
  for (const core::Cell& cell : map.cells)
    if (cell.kind == 0 && cell.shape <= 3 && cell.layers.size() == 1 &&
        (road == nullptr || std::abs(cell.x - rc) + std::abs(cell.y - rr) < std::abs(road->x - rc) + std::abs(road->y - rr)))
      road = &cell;
  ASSERT_NE(road, nullptr);
  // A copy, so that the walker in the shared world keeps his place.
  core::Entity person = *walker;
  person.x = road->x;
  person.y = road->y;
  person.sub_x = 48;
  person.sub_y = 48;
  Camera camera;
  const ScreenPoint centre = iso_cell_origin(road->x, road->y);
  camera.x = centre.x;
  camera.y = centre.y;
  present::Framebuffer without(320, 240);
  without.clear(0xFF000000u);
  StreetRenderer& renderer = *c.session->renderer_index;
  renderer.draw(without, camera);
  // Starts from the finished street and adds only the person, so each pixel that differs between
  // the two frames is his.
  present::Framebuffer with = without;
  EXPECT_TRUE(renderer.draw_person(with, camera, person, false));
  save(with, "person_on_road.png");
  int changed = 0;
  for (std::size_t i = 0; i < with.pixels.size(); ++i) changed += with.pixels[i] != without.pixels[i];
  EXPECT_GE(changed, 20);
}

TEST(SynthPictures, CityPlanAndRooftopShowSeveralGroundClasses) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  const core::CellMap& map = *c.world.city_map();
  const AppAssets& a = c.assets;
  // These three are dereferenced below without a further test. The other pictures may be missing
  // and are then passed as null.
  ASSERT_TRUE(a.map_tiles && a.medium_roofs && a.locations);

  // The plan gets 32 pixels for each block, so its frame follows the size of the map.
  const int plan_w = static_cast<int>(map.blocks_w) * 32, plan_h = static_cast<int>(map.blocks_h) * 32;
  present::Framebuffer plan(plan_w, plan_h);
  plan.clear(0xFF000000u);
  ui::CityPlanArt plan_art{&map, &*a.map_tiles, a.eco_overlay ? &*a.eco_overlay : nullptr,
                           a.low_borders ? &*a.low_borders : nullptr, a.headquarters ? &*a.headquarters : nullptr,
                           &a.palette};
  ui::MapView::draw_city_plan(plan_art, plan, 0, 0, plan_w, plan_h, ui::CityPlanParams{});
  save(plan, "city_plan.png");
  EXPECT_GE(classes_shown(shares(plan, a.palette)), 3);

  const auto [rc, rr] = river_cell(map);
  present::Framebuffer roofs(800, 600);
  roofs.clear(0xFF000000u);
  ui::RooftopArt roof_art{&map,
                          &*a.medium_roofs,
                          a.medium_borders ? &*a.medium_borders : nullptr,
                          &*a.locations,
                          a.dots ? &*a.dots : nullptr,
                          a.headquarters ? &*a.headquarters : nullptr,
                          a.medmap_vehicles ? &*a.medmap_vehicles : nullptr,
                          &a.palette};
  ui::RooftopParams params;
  // Puts the river cell in the middle of the view: a cell takes 20 pixels, and half the frame, 400
  // by 300, comes off. Cell (30, 25) gives a scroll of (200, 200); a cell near the map's corner
  // gives a negative one.
  params.scroll_x = rc * 20 - 400;
  params.scroll_y = rr * 20 - 300;
  ui::MapView::draw_rooftop(roof_art, roofs, 0, 0, 800, 600, params, nullptr);
  save(roofs, "rooftop.png");
  EXPECT_GE(classes_shown(shares(roofs, a.palette)), 3);
}

TEST(SynthPictures, EveryFontSizeHasDistinctLetters) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  const AppAssets& a = c.assets;
  const std::pair<const char*, const std::optional<present::Font>*> fonts[] = {
      {"text", &a.text_font},       {"text 800", &a.text_font_800}, {"tooltip", &a.tooltip_font},
      {"headline", &a.headline_font}, {"title", &a.title_font},     {"leader", &a.leader_font}};
  // Each font has a strip 40 pixels high, so the sheet grows with the list of fonts.
  present::Framebuffer sheet(640, 40 * static_cast<int>(std::size(fonts)));
  sheet.clear(0xFF203040u);
  int y = 4;
  for (const auto& [name, font] : fonts) {
    ASSERT_TRUE(font->has_value()) << name;
    std::set<std::vector<std::uint32_t>> seen;
    for (char ch = 'A'; ch <= 'Z'; ++ch) {
      const assets::Sprite* g = (*font)->glyph_for(static_cast<std::uint8_t>(ch));
      ASSERT_NE(g, nullptr) << name << " " << ch;
      std::vector<std::uint32_t> bitmap = g->pixels;
      // The width joins the pixels because they alone do not fix the shape: glyphs of 2 by 6 and 3
      // by 4 both have 12 pixels and could hold the same run of values.
      bitmap.push_back(static_cast<std::uint32_t>(g->w));
      // insert reports false when an equal bitmap is already in the set. The set is new for each
      // font, so letters are compared within one font only.
      EXPECT_TRUE(seen.insert(bitmap).second) << name << ": " << ch << " repeats a letter";
    }
    (*font)->draw(sheet, 4, y, "The Quick Brown Fox: 1998 $4,250 - caf\xE9 \xC0 \xDF!", 0, 1);
    y += 40;
  }
  save(sheet, "fonts.png");
}

// The clock over a 1024 x 720 frame: its face from (924, 620), a minute dot
// that moves with the week and the day plate that changes with it.
TEST(SynthPictures, TheClockShowsItsFaceAndTheWeeksTime) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(c.assets.clock.has_value());
  ASSERT_EQ(c.assets.clock->size(), ui::ClockWindow::kClockFrames);
  const assets::Sprite& face = (*c.assets.clock)[ui::ClockWindow::kFaceFrame];
  EXPECT_EQ(face.w, ui::ClockWindow::kWidth);
  EXPECT_EQ(face.h, ui::ClockWindow::kHeight);

  struct NoCues final : ui::UiCues {
    void play_cue(int) override {}
  } cues;
  core::World world;
  Commands commands{world, nullptr};
  ui::ClockWindow clock(world, c.assets, commands, cues);
  present::Framebuffer fb(1024, 720);
  FrameContext ctx;
  ctx.frame = &fb;
  ctx.ui_scale = 1;
  // The return type is deduced as a value, so the caller gets a copy of the pixels; start
  // therefore survives the next draw into the same frame.
  const auto draw_at = [&](std::uint64_t ticks) {
    world.clock.ticks = ticks;
    fb.clear(0xFF000000u);
    clock.draw(ctx);
    return fb.pixels;
  };
  const std::vector<std::uint32_t> start = draw_at(0);
  // In a frame of 1024 by 720 the clock's corner lies 100 pixels from the right edge and 100 from
  // the bottom.
  EXPECT_EQ(clock.x, 924.f);
  EXPECT_EQ(clock.y, 620.f);
  const auto at = [&](const std::vector<std::uint32_t>& px, int x, int y) { return px[std::size_t(y * 1024 + x)]; };
  // The last column of the face is 924 + 66 = 990, and 991 must still be the cleared black.
  EXPECT_NE(at(start, 924 + 66, 620 + 87), 0xFF000000u) << "the face's far corner";
  EXPECT_EQ(at(start, 924 + 67, 620 + 87), 0xFF000000u) << "nothing right of the face";
  // Half a week on, so that the day changes along with the hand. The frame is cleared before each
  // draw, which means a difference cannot be a leftover of the first one.
  const std::vector<std::uint32_t> later = draw_at(world.week_length / 2);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < start.size(); ++i) changed += start[i] != later[i];
  EXPECT_GT(changed, 20u) << "the hand, the day and the hour move";
  save(fb, "clock.png");
}

TEST(SynthPictures, PortraitsWithOtherPartsDiffer) {
  SynthCity& c = city();
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(c.assets.heads_640.has_value());
  const assets::HeadBank& bank = *c.assets.heads_640;
  assets::PortraitRecipe first;
  // Both recipes start equal, so any difference between the portraits comes from the three fields
  // set below.
  assets::PortraitRecipe second = first;
  second.variant4 = 1;
  second.variant3 = 1;
  second.flag = 1;
  const assets::Sprite a = bank.compose_portrait(first, 64, false);
  const assets::Sprite b = bank.compose_portrait(second, 64, false);
  // The sizes are asserted first because the loop below reads both pictures with one index.
  ASSERT_EQ(a.pixels.size(), 64u * 64u);
  ASSERT_EQ(b.pixels.size(), a.pixels.size());
  int differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  EXPECT_GE(differ, 20);
  present::Framebuffer sheet(128, 64);
  for (int yy = 0; yy < 64; ++yy)
    for (int xx = 0; xx < 64; ++xx) {
      sheet.pixels[static_cast<std::size_t>(yy) * 128 + xx] = a.pixels[static_cast<std::size_t>(yy) * 64 + xx];
      // Puts the second portrait in the right half: the sheet is 128 wide and a portrait 64. Its
      // pixel (3, 2) is read at 2 * 64 + 3 = 131 and written at 2 * 128 + 64 + 3 = 323.
      sheet.pixels[static_cast<std::size_t>(yy) * 128 + 64 + xx] = b.pixels[static_cast<std::size_t>(yy) * 64 + xx];
    }
  save(sheet, "portraits.png");
}

}  // namespace
}  // namespace vyr::game
