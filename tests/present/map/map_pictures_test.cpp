/*
 * Draws the synthetic city once in each view and writes both results as PNG files. Little is
 * compared by pixel: one border tile is probed, and the files are checked for having been written
 * at a plausible size. The folder comes from /proc/self/exe, so the test needs Linux.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "present/map/map_view.h"
#include "present/png.h"
#include "tests/present/map/map_fixture.h"

namespace vyr::game::ui {
namespace {

// Pictures of both views of a synthetic city, kept beside the test program
// (inside the build folder) for a person to look at.
TEST(MapPictures, BothViewsOfASyntheticCity) {
  test::map::SyntheticCity city(600);
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  MapView::block_shades(city.plan.map, 0, &city.entities, &city.gangs);

  // The map is 1280 by 1024 pixels. The extra 64, with a scroll of -32, leaves a 32-pixel border
  // on each side, where the probe at (8, 8) finds border tile 4.
  present::Framebuffer plan(40 * 32 + 64, 32 * 32 + 64);
  plan.clear(0xff000000u);
  CityPlanParams params;
  params.scroll_x = -32;
  params.scroll_y = -32;
  params.flags = plan_flags::kOutlines | plan_flags::kCellMarkers | plan_flags::kValues;
  params.entities = &city.entities;
  MapView::draw_city_plan(city.plan.art(), plan, 0, 0, plan.width, plan.height, params);
  EXPECT_EQ(test::map::picture_index(test::map::at(plan, 8, 8), test::map::kBorderGreen), 4);
  const auto plan_path = (folder / "city_plan.png").string();
  // An assertion, because file_size below throws when the file does not exist.
  ASSERT_TRUE(present::write_png(plan_path, plan.width, plan.height, plan.rgba_bytes(true)));

  // At 20 pixels a cell this shows 80 by 60 cells, starting one cell outside the map.
  present::Framebuffer roof(1600, 1200);
  roof.clear(0xff000000u);
  RooftopParams rp;
  rp.scroll_x = -20;
  rp.scroll_y = -20;
  rp.flags = plan_flags::kOutlines | plan_flags::kCellMarkers;
  rp.people = 1;
  MapView::draw_rooftop(city.roof.art(), roof, 0, 0, roof.width, roof.height, rp, &city.entities);
  const auto roof_path = (folder / "rooftop.png").string();
  ASSERT_TRUE(present::write_png(roof_path, roof.width, roof.height, roof.rgba_bytes(true)));
  // The file must exceed the raw four bytes per pixel, which holds for a writer that stores pixels
  // uncompressed; flat colours packed by a compressing one would fail here.
  EXPECT_GT(std::filesystem::file_size(plan_path), 4u * plan.width * plan.height);
  EXPECT_GT(std::filesystem::file_size(roof_path), 4u * roof.width * roof.height);
}

}  // namespace
}  // namespace vyr::game::ui
