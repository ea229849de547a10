/*
 * Draws the map page as a city plan and as the Rooftop view, checks a few pixels and writes both
 * frames out as pictures. The picture tests list a lieutenant, set the page's state in rig.ui,
 * draw through rig.book and then read rig.fb. Drags go straight to rig.map at points taken from
 * rig.fx and rig.fy, so the plan has to be placed by a first draw before them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "present/png.h"
#include "tests/game/ui/book/map_city_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::MapPage;

// Writes beside the configured directory, in its parent. EXPECT rather than ASSERT lets the
// calling test run to its end after a failed write.
void save_picture(const present::Framebuffer& fb, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VYR_TEST_PICTURE_DIR).parent_path();
  EXPECT_TRUE(present::write_png((dir / name).string(), fb.width, fb.height, fb.rgba_bytes(true)));
}

// Row-major lookup without a bounds check: a negative coordinate would become a huge index through
// the casts.
std::uint32_t at(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

TEST(MapPagePictures, TheSyntheticStripBankHasItsSeventeenFrames) {
  vyr::test::TempDir dir;
  vyr::test::write_synth_install(dir.path());
  AppAssets assets;
  ASSERT_TRUE(assets.load(dir.path()));
  for (const InterfaceBanks* banks : {&assets.ui_640, &assets.ui_800}) {
    const assets::SpriteBank* strip = interface_bank(*banks, "MapScreen.spr");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size(), static_cast<std::size_t>(vyr::test::kMapScreenFrames));
  }
}

TEST(MapPagePictures, CityPlanWithAPatrolAreaAndABoxDrag) {
  MapCityBook rig(1280, 720);
  ASSERT_TRUE(rig.loaded);
  const std::int64_t lt = rig.list_lieutenant();
  ASSERT_GE(lt, 0);
  rig.ui.plan_level = 1;
  rig.ui.overlay_flags = MapPage::kPatrolOverlayBit;
  rig.ui.patrol_overlay = 1;
  rig.book->draw(rig.ctx);  // places the plan on the headquarters
  const ui::PageSpace space = rig.space();
  const int hx = rig.world().gangs[0].hq_x, hy = rig.world().gangs[0].hq_y;
  // The gang holds the blocks round its headquarters, so it may patrol them.
  core::CellMap& map = *rig.world().city_map();
  // Blocks are five cells wide. A headquarters in the first column of blocks gives bx = -1, which
  // the cast turns into 4294967295, hence the pointer test. The max keeps a presence that is
  // already higher.
  for (int by = hy / 5 - 1; by <= hy / 5 + 1; ++by)
    for (int bx = hx / 5 - 1; bx <= hx / 5 + 1; ++bx)
      if (std::uint8_t* p = map.presence_at(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by)))
        p[0] = std::max<std::uint8_t>(p[0], 1);
  const auto drag = [&](int x0, int y0, int x1, int y1, bool release) {
    const float px = rig.fx(x0), py = rig.fy(y0);
    rig.map->track_drag(space, px, py, rig.fx(x1), rig.fy(y1), true, false, true);
    if (release) rig.map->track_drag(space, px, py, rig.fx(x1), rig.fy(y1), false, true, false);
  };
  // Five cells either way reach exactly one block beyond the headquarters' own, so the box covers
  // the three by three blocks granted above.
  drag(hx - 5, hy - 5, hx + 5, hy + 5, true);
  const core::PatrolArea* area = rig.world().find_patrol_area(static_cast<std::uint32_t>(lt + 1));
  ASSERT_NE(area, nullptr);
  EXPECT_GT(std::count(area->blocks.begin(), area->blocks.end(), 1), 0);
  // A second box still being dragged.
  drag(hx + 6, hy - 8, hx + 14, hy + 2, false);
  ASSERT_TRUE(rig.ui.box_drag);
  rig.ui.plan_dirty = true;
  // The first draw left its picture in the framebuffer. After clearing to opaque black, a centre
  // pixel of another colour must come from this draw.
  rig.fb.clear(0xff000000u);
  rig.book->draw(rig.ctx);
  const ui::WidgetRect panel = MapPage::panel_rect(rig.ui, space);
  EXPECT_NE(at(rig.fb, panel.x + panel.w / 2, panel.y + panel.h / 2), 0xff000000u);
  // The dragged box's top-left corner, in palette colour 255.
  const auto [fx, fy] = plan_frame_point(rig.ui, space, &map, static_cast<float>((hx + 6) * 96),
                                         static_cast<float>((hy - 8) * 96));
  const int bx = static_cast<int>(fx - static_cast<float>(panel.x)) + panel.x;
  const int by = static_cast<int>(fy - static_cast<float>(panel.y)) + panel.y;
  // The palette entry gets full alpha before the comparison, since the frame's pixels are opaque.
  EXPECT_EQ(at(rig.fb, bx, by), rig.assets.palette.colours[255] | 0xff000000u);
  save_picture(rig.fb, "map_page_plan.png");
}

TEST(MapPagePictures, RooftopWithAStagedBuildingAndTheKindMask) {
  MapCityBook rig(1280, 720);
  ASSERT_TRUE(rig.loaded);
  ASSERT_GE(rig.list_lieutenant(), 0);
  testing::internal::CaptureStdout();
  const bool staged = rig.stage_near_headquarters(25);
  // Capture has to end before the assertion: a return while it is still on would leave stdout
  // captured for later tests.
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(staged) << log;
  EXPECT_NE(log.find("[stage] kind 0x"), std::string::npos);
  rig.fb.clear(0xff000000u);
  rig.book->draw(rig.ctx);
  const ui::WidgetRect panel = MapPage::panel_rect(rig.ui, rig.space());
  EXPECT_NE(at(rig.fb, panel.x + panel.w / 2, panel.y + panel.h / 2), 0xff000000u);
  EXPECT_EQ(rig.ui.plan_image.w, panel.w);
  save_picture(rig.fb, "map_page_rooftop.png");
}

}  // namespace
}  // namespace vyr::game::test
