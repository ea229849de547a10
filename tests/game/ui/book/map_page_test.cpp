/*
 * Tests the map page's geometry, drawing, buttons, drags and place label on a map of 20 by 20
 * cells, and last its wiring into the whole book. State lives in rig.ui: the plan's centre, level
 * and dirty mark, the pending click, the box being dragged and the label. A press leaves a click
 * pending, and track_drag either turns it into a box or applies it on release. Pointer positions
 * come from rig.fx and rig.fy, which give a cell's centre under the current view, so they are
 * taken after the view is centred.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/map_fixture.h"

namespace vyr::game::test {
namespace {

using ui::WidgetRect;
using ui::book::MapCell;
using ui::book::MapPage;
using ui::book::PlanViewParams;

// With left page 2 the map takes the whole spread, with left page 3 only the right half. The large
// art has its own layout and is not the small one times 1.25: 325 * 1.25 is about 406, yet its
// panel starts at 410.
TEST(MapPageGeometry, PanelAndViewForBothRowsAndArts) {
  struct Case {
    int frame_w, frame_h;
    int left;
    WidgetRect panel;
    int view_w, view_h;
  };
  // 640 x 480 frames use the 640 art at scale 1; 800 x 600 the 800 art.
  const Case cases[] = {
      {640, 480, 3, {325, 40, 273, 419}, 273, 419},
      {640, 480, 2, {44, 40, 553, 419}, 553, 419},
      {800, 600, 3, {410, 51, 335, 523}, 335, 523},
      {800, 600, 2, {56, 51, 689, 523}, 689, 523},
  };
  for (const Case& c : cases) {
    ui::UiState ui;
    ui.left_page = c.left;
    ui.right_page = 2;
    const ui::PageSpace space = ui::book_scale(c.frame_w, c.frame_h);
    const WidgetRect r = MapPage::panel_rect(ui, space);
    // The table holds positions within the book, so the offset of the book inside the frame is
    // taken off first.
    EXPECT_EQ(r.x - space.ox, c.panel.x) << c.frame_w << " left " << c.left;
    EXPECT_EQ(r.y - space.oy, c.panel.y);
    EXPECT_EQ(r.w, c.panel.w);
    EXPECT_EQ(r.h, c.panel.h);
    ui.plan_level = 1;
    PlanViewParams p = MapPage::plan_params(ui, space, nullptr);
    // A cell is 96 world units wide, so level 1 shows it 6.4 plan pixels wide and level 2 shows it
    // 20 wide.
    EXPECT_FLOAT_EQ(p.zoom, 1.0f / 15.0f);
    EXPECT_EQ(p.view_w, c.view_w);
    EXPECT_EQ(p.view_h, c.view_h);
    ui.plan_level = 2;
    p = MapPage::plan_params(ui, space, nullptr);
    EXPECT_FLOAT_EQ(p.zoom, 20.0f / 96.0f);
  }
}

TEST(MapPageGeometry, ScrollIsClampedOnlyWithAMap) {
  MapRig rig;
  rig.ui.plan_centre_x = 100000.0f;
  rig.ui.plan_centre_y = 100000.0f;
  const PlanViewParams free = MapPage::plan_params(rig.ui, rig.space, nullptr);
  const PlanViewParams held = MapPage::plan_params(rig.ui, rig.space, rig.world.city_map());
  // In whole numbers this is 20833 - 136 = 20697: the centre in plan pixels less half the panel's
  // width.
  EXPECT_EQ(free.scroll_x, 100000 * 20 / 96 - 273 / 2);
  EXPECT_LT(held.scroll_x, free.scroll_x);
  // The map is 20 cells of 20 pixels, 400 in all. With a margin of 200 beyond it and a panel of
  // 273, the scroll may reach 327 at most.
  EXPECT_LE(held.scroll_x, 20 * 20 + 200 - 273);
}

TEST(MapPageGeometry, ViewToCellAtTheMapsAndPanelsEdges) {
  MapRig rig;
  rig.ui.plan_level = 2;
  rig.centre_on(0, 0);
  // A cell spans 20 pixels here, 10 to either side of its centre, so 9 off the centre is still
  // inside and 11 is outside.
  const MapCell first = rig.page->view_to_cell(rig.space, rig.fx(0) - 9.0f, rig.fy(0) - 9.0f);
  EXPECT_TRUE(first.valid);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  // One plan pixel left of the map's first column lies off the map.
  EXPECT_FALSE(rig.page->view_to_cell(rig.space, rig.fx(0) - 11.0f, rig.fy(0)).valid);
  rig.centre_on(19, 19);
  const MapCell last = rig.page->view_to_cell(rig.space, rig.fx(19) + 9.0f, rig.fy(19) + 9.0f);
  EXPECT_TRUE(last.valid);
  EXPECT_EQ(last.x, 19);
  EXPECT_EQ(last.y, 19);
  EXPECT_FALSE(rig.page->view_to_cell(rig.space, rig.fx(19) + 11.0f, rig.fy(19)).valid);
  // Outside the panel there is no cell even where the plan would have one.
  const WidgetRect panel = MapPage::panel_rect(rig.ui, rig.space);
  EXPECT_FALSE(rig.page->view_to_cell(rig.space, static_cast<float>(panel.x - 1), rig.fy(19)).valid);
}

TEST(MapPageDraw, FirstDrawCentresOnTheHeadquarters) {
  MapRig rig;
  // A centre of 0, 0 stands for a plan not placed yet, which is what makes draw look for the
  // headquarters.
  rig.ui.plan_centre_x = 0.0f;
  rig.ui.plan_centre_y = 0.0f;
  rig.ui.plan_dirty = true;
  rig.page->draw(rig.space, -1.0f, -1.0f);
  const WidgetRect panel = MapPage::panel_rect(rig.ui, rig.space);
  const MapCell mid = rig.page->view_to_cell(rig.space, static_cast<float>(panel.x + panel.w / 2),
                                             static_cast<float>(panel.y + panel.h / 2));
  EXPECT_EQ(mid.x, 7);
  EXPECT_EQ(mid.y, 12);
  // The scale from world units to frame pixels is the book's scale times the level's zoom.
  EXPECT_FLOAT_EQ(rig.ui.plan_pixel_scale, rig.space.scale * 20.0f / 96.0f);
  EXPECT_EQ(rig.ui.plan_image.w, panel.w);
  EXPECT_FALSE(rig.ui.plan_dirty);

  // Without a human gang the centre stays unplaced.
  MapRig none;
  none.world.gangs[0].human = 0;
  none.ui.plan_centre_x = 0.0f;
  none.ui.plan_centre_y = 0.0f;
  none.ui.plan_level = 1;
  none.ui.plan_dirty = true;
  none.page->draw(none.space, -1.0f, -1.0f);
  const PlanViewParams p = MapPage::plan_params(none.ui, none.space, none.world.city_map());
  // The centre is written back from the scroll: half the panel (136) and half a pixel are added,
  // then the zoom is divided out. The half pixel matters, because turning the centre into a scroll
  // again truncates and so gives the same scroll.
  EXPECT_NEAR(none.ui.plan_centre_x, (static_cast<float>(p.scroll_x) + 273 / 2 + 0.5f) / p.zoom, 0.01f);
}

TEST(MapPageButtons, LevelOverlaysAndHeadquarters) {
  MapRig rig;
  ui::WidgetList list;
  rig.page->layout(rig.space, list);
  // Clicks by id, without a hit test. An id missing from the list does nothing here, and only the
  // expectations after the call would show it.
  const auto run = [&](int id) {
    for (ui::Widget& w : list.widgets())
      if (w.id == id) w.on_click();
  };
  // Cleared first, so that a set mark can only come from the button.
  rig.ui.plan_dirty = false;
  run(MapPage::kCityPlanButton);
  EXPECT_EQ(rig.ui.plan_level, 1);
  EXPECT_TRUE(rig.ui.plan_dirty);
  // The second overlay button is the patrol areas': its byte follows the
  // bit, and turning it off is remembered.
  run(MapPage::kFirstOverlayButton + 1);
  // The overlay buttons toggle bits of their own: 8 for the second and 2048 for the first. They
  // add up, as the next click shows.
  EXPECT_EQ(rig.ui.overlay_flags, 8u);
  EXPECT_EQ(rig.ui.patrol_overlay, 1);
  run(MapPage::kFirstOverlayButton);
  EXPECT_EQ(rig.ui.overlay_flags, 8u | 2048u);
  run(MapPage::kClearOverlaysButton);
  EXPECT_EQ(rig.ui.overlay_flags, 0u);
  EXPECT_EQ(rig.ui.patrol_overlay, 0);
  EXPECT_EQ(rig.ui.patrol_just_off, 1);
  // Moved away from the headquarters, so the button has to write the centre itself.
  rig.ui.plan_centre_x = 5.0f;
  run(MapPage::kHeadquartersButton);
  // The middle of cell 7, 12: 7 * 96 + 48 = 720 and 12 * 96 + 48 = 1200.
  EXPECT_FLOAT_EQ(rig.ui.plan_centre_x, 7 * 96 + 48);
  EXPECT_FLOAT_EQ(rig.ui.plan_centre_y, 12 * 96 + 48);
  // Five clicks, one cue apiece.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(MapPageDrag, ASameCellDragAppliesItsPendingClickOnRelease) {
  MapRig rig;
  rig.lot(1, 1);
  rig.lot(3, 3);
  rig.lot(6, 6);
  rig.book(12);  // Explore: whole blocks
  rig.centre_on(2, 2);
  // The press does not set the target yet, because it may still grow into a box. It only leaves a
  // click pending for track_drag.
  rig.page->press_cell(rig.space, rig.fx(1), rig.fy(1), true);
  ASSERT_TRUE(rig.ui.pending_click);
  // The pointer moves within the pressed cell: no box starts.
  const float px = rig.fx(1), py = rig.fy(1);
  rig.page->track_drag(rig.space, px, py, px + 3.0f, py + 2.0f, true, false, true);
  EXPECT_FALSE(rig.ui.box_drag);
  EXPECT_TRUE(rig.ui.pending_click);
  rig.page->track_drag(rig.space, px, py, px + 3.0f, py + 2.0f, false, true, false);
  EXPECT_FALSE(rig.ui.pending_click);
  ASSERT_TRUE(rig.ui.target_set);
  const int w = 20;
  ASSERT_EQ(rig.ui.target_cells.size(), 400u);
  // Cells 1, 1 and 3, 3 lie in the same block of five by five, so both lots are taken. Cell 6, 6
  // is in the next block and stays out. The mask is indexed by y * 20 + x.
  EXPECT_EQ(rig.ui.target_cells[1 * w + 1], 1);
  EXPECT_EQ(rig.ui.target_cells[3 * w + 3], 1);
  EXPECT_EQ(rig.ui.target_cells[6 * w + 6], 0);
  // The target's own position is the pressed cell, not the corner of its block.
  EXPECT_EQ(rig.ui.target_x, 1);
  EXPECT_EQ(rig.ui.target_y, 1);
}

TEST(MapPageDrag, APatrolBoxJournalsItsBlocks) {
  MapRig rig;
  const std::size_t lt = rig.lieutenant();
  // The flag and its byte are set together, as the overlay button would leave them. Without them
  // the drag would not be known as a patrol drag.
  rig.ui.overlay_flags = 8;
  rig.ui.patrol_overlay = 1;
  // patrol_lieutenant gives the entity's index, while the journal and the patrol areas use its id,
  // which is one higher.
  ASSERT_EQ(rig.page->patrol_lieutenant(), static_cast<std::int64_t>(lt));
  rig.ui.plan_level = 1;
  rig.centre_on(10, 10);
  const float ax = rig.fx(2), ay = rig.fy(3);
  const float bx = rig.fx(12), by = rig.fy(8);
  // The press goes through the plan widget: with a lieutenant it is a
  // pending click with its cue.
  ui::WidgetList list;
  // on_click takes no arguments, so the pointer's position reaches the page through these two
  // fields and must be set before the click.
  rig.page->click_x = ax;
  rig.page->click_y = ay;
  rig.page->layout(rig.space, list);
  ui::Widget* plan = list.hit(ax, ay);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->id, MapPage::kPlanWidget);
  plan->on_click();
  EXPECT_TRUE(rig.ui.pending_click);
  EXPECT_FALSE(rig.page->track_drag(rig.space, ax, ay, bx, by, true, false, true));
  EXPECT_TRUE(rig.ui.box_drag);
  EXPECT_FALSE(rig.ui.pending_click);
  rig.page->track_drag(rig.space, ax, ay, bx, by, false, true, false);
  EXPECT_FALSE(rig.ui.box_drag);
  ASSERT_EQ(rig.journal.records.size(), 1u);
  EXPECT_EQ(rig.journal.records[0].cmd, CmdId::kSetPatrolArea);
  const auto& args = std::get<PatrolAreaArgs>(rig.journal.records[0].args);
  EXPECT_EQ(args.lieutenant_id, lt + 1);
  // The box runs from cell 2, 3 to cell 12, 8. Divided by 5 that gives blocks 0 to 2 across and 0
  // to 1 down, both ends included.
  EXPECT_EQ(args.x0, 0u);
  EXPECT_EQ(args.y0, 0u);
  EXPECT_EQ(args.x1, 2u);
  EXPECT_EQ(args.y1, 1u);
  const core::PatrolArea* area = rig.world.find_patrol_area(static_cast<std::uint32_t>(lt + 1));
  ASSERT_NE(area, nullptr);
  // The map is 4 blocks wide, so this is block 2, 1, the box's last corner. The next line looks at
  // block 2, 2, just below the box.
  EXPECT_EQ(area->blocks[1 * 4 + 2], 1);
  EXPECT_EQ(area->blocks[2 * 4 + 2], 0);
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0}));
}

TEST(MapPageDrag, GivesUpWithoutAMapOrOnAnotherSpread) {
  MapRig rig;
  rig.book(12);
  rig.ui.box_drag = true;
  rig.ui.right_page = 7;
  // On another spread the open box is dropped and the call returns true. Without a map, further
  // down, the pending click is dropped and the call returns false. Neither case journals anything.
  EXPECT_TRUE(rig.page->track_drag(rig.space, 0, 0, 0, 0, false, false, false));
  EXPECT_FALSE(rig.ui.box_drag);
  rig.ui.right_page = 2;
  rig.world.has_map = 0;
  rig.ui.pending_click = true;
  EXPECT_FALSE(rig.page->track_drag(rig.space, 0, 0, 0, 0, false, false, false));
  EXPECT_FALSE(rig.ui.pending_click);
  EXPECT_TRUE(rig.journal.records.empty());
}

TEST(MapPageLabel, StaysInsideThePanelAtBothEdges) {
  MapRig rig;
  rig.ui.plan_level = 1;
  rig.centre_on(10, 10);
  const WidgetRect panel = MapPage::panel_rect(rig.ui, rig.space);
  // The label's position is kept in world units, so it is turned back into frame pixels before it
  // is compared with the panel.
  const auto label_at = [&] {
    return plan_frame_point(rig.ui, rig.space, rig.world.city_map(), rig.ui.place_label.x, rig.ui.place_label.y);
  };
  const auto frame_x = [&] { return label_at().first; };
  const auto frame_y = [&] { return label_at().second; };
  const float mid_y = static_cast<float>(panel.y + panel.h / 2);
  rig.page->show_place_label(rig.space, rig.fx(10), rig.fy(10));
  ASSERT_TRUE(rig.ui.place_label.shown);
  EXPECT_EQ(rig.ui.place_label.text, "Commercial");  // the blocks' kind 15
  rig.page->show_place_label(rig.space, static_cast<float>(panel.x + panel.w - 2), mid_y);
  // With the pointer 2 pixels from the right edge the label is pushed left until its right side
  // meets the panel's edge. Vertically it stands its own height plus 5 pixels above the pointer.
  EXPECT_NEAR(frame_x(), static_cast<float>(panel.x + panel.w - rig.ui.place_label.w), 0.5f);
  EXPECT_NEAR(frame_y(), mid_y - static_cast<float>(rig.ui.place_label.h) - 5.0f, 0.5f);
  rig.page->show_place_label(rig.space, static_cast<float>(panel.x + 2), static_cast<float>(panel.y + 3));
  EXPECT_NEAR(frame_x(), static_cast<float>(panel.x + 4), 0.5f);
  // Three pixels below the top there is no room for the label above the pointer, so it is held at
  // the panel's top edge.
  EXPECT_NEAR(frame_y(), static_cast<float>(panel.y), 0.5f);
  EXPECT_FLOAT_EQ(rig.ui.place_label.fixed, 4.0f);
}

TEST(MapPageLabel, RooftopLabelFollowsThePressAndHidesOnTheSameCell) {
  MapRig rig;
  rig.lot(6, 6);
  rig.centre_on(6, 6);
  ui::WidgetList list;
  rig.page->click_x = rig.fx(6);
  rig.page->click_y = rig.fy(6);
  rig.page->layout(rig.space, list);
  list.hit(rig.fx(6), rig.fy(6))->on_click();
  ASSERT_TRUE(rig.ui.place_label.shown);
  EXPECT_TRUE(rig.ui.label_follow);
  EXPECT_EQ(rig.ui.place_label.cell_x, 6);
  // Held on the same cell the label stays; released, the follow ends.
  rig.page->track_hover(rig.space, rig.fx(6), rig.fy(6), true, true);
  EXPECT_TRUE(rig.ui.place_label.shown);
  rig.page->track_hover(rig.space, rig.fx(6), rig.fy(6), false, true);
  EXPECT_FALSE(rig.ui.label_follow);
  // With this cleared by hand, asking for the label again on the cell it already shows hides it,
  // and that cell is remembered as the hidden one.
  rig.ui.label_dismiss_armed = false;
  rig.page->show_place_label(rig.space, rig.fx(6), rig.fy(6));
  EXPECT_FALSE(rig.ui.place_label.shown);
  EXPECT_EQ(rig.ui.label_hidden_x, 6);
}

TEST(MapPageInBook, TheBookRoutesClicksAndHoversWithTheirPoint) {
  BookRig rig;
  MapPage& page = ui::book::install_map_page(*rig.book, rig.press);
  ASSERT_TRUE(rig.book->hooks.map_track_drag);
  ASSERT_TRUE(rig.book->hooks.map_track_hover);
  const ui::PageSpace space = ui::book_scale(rig.fb.width, rig.fb.height);
  rig.ui.plan_level = 2;
  rig.ui.plan_centre_x = 5 * 96;
  rig.ui.plan_centre_y = 2 * 96 + 48;
  rig.ui.roster = {0};
  rig.ui.begin_order_for(0);  // Go to: any spot on the Rooftop
  // Draw may correct the centre, so it runs before any cell is turned into a frame point.
  page.draw(space, -1.0f, -1.0f);
  const auto at = [&](int cx, int cy) { return cell_frame_point(rig.ui, space, rig.city.world.city_map(), cx, cy); };
  const auto [x, y] = at(7, 3);
  EXPECT_EQ(rig.book->hover(rig.ctx, x, y), ui::book::BookScreen::kCursorOverWidget);
  const auto [ox, oy] = at(7, 8);  // below the map, still on the plan
  EXPECT_EQ(rig.book->hover(rig.ctx, ox, oy), ui::book::BookScreen::kCursorPlain);
  testing::internal::CaptureStdout();
  rig.book->click(rig.ctx, x, y);
  // The whole line is compared, so a click that arrives with another point fails here as well as
  // in the target.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[stage] kind 0x00 target 7,3 staged\n");
  EXPECT_TRUE(rig.ui.target_set);
  EXPECT_EQ(rig.ui.target_x, 7);
  EXPECT_EQ(rig.ui.target_y, 3);
}

}  // namespace
}  // namespace vyr::game::test
