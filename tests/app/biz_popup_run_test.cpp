/*
 * Drives the business pop-up through GameScreens without starting the program. A site is opened in
 * two ways: a cell written to the UI state and taken up by popup_input_step, or a street click on
 * the chip taken up by street_step. Both fill the one PopupCell that FrameContext hands to the
 * later steps. The tests that aim at the window draw it first, so that its position is set. The
 * last test looks up portraits and uses no window.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/portrait_lookup.h"
#include "game/ui/layout_tables.h"
#include "game/input/input_actions.h"
#include "platform/input/input_frame.h"
#include "present/png.h"
#include "tests/app/hud_fixture.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;
// A colour to clear the frame to before drawing: a pixel that still holds it afterwards was not
// painted by the window.
constexpr std::uint32_t kBackdrop = 0xff204030u;

// The run's windows over the small facts city with the synthetic install's
// art: the player's shop on a lot, run by one of his hoods.
struct PopupRun {
  // The world comes first because the commands and screens below are built on references to it,
  // and members are destroyed in reverse order.
  test::FactsWorld fw;
  const AppAssets& assets = vyr::test::hud_assets();
  Commands commands{fw.world, nullptr};
  vyr::test::CountingCues cues;
  ui::UiState ui_state;
  GameScreens screens{fw.world, assets, commands, cues, ui_state};
  present::Framebuffer frame{1280, 720};
  Camera camera;
  ui::PopupCell popup;
  core::Cell* shop = nullptr;
  std::size_t manager = 0;

  // The manager is stored on the building's anchor cell, not on whichever cell business()
  // returned. add_person gives an index, which entity_id turns into the id that manager_id holds.
  PopupRun() {
    core::Cell& part = fw.business(1, 1, 4, 0);
    shop = &fw.cell(part.anchor_x, part.anchor_y);
    manager = fw.add_person(0, 29);
    shop->manager_id = core::entity_id(manager);
    screens.street.facts = fw.facts.get();
  }
  FrameContext ctx() { return FrameContext{&frame, &camera, ui_scale_for(frame.width, frame.height), &popup}; }
  // Asks for the shop as the rest of the UI would, by cell, and runs one input step with an empty
  // frame so that no click takes part in the opening.
  void request() {
    ui_state.popup_col = shop->x;
    ui_state.popup_row = shop->y;
    platform::InputFrame in;
    screens.popup_input_step(ctx(), in, ui_state, 0.0);
  }
};

TEST(BizPopupRun, RequestOpensTheSiteAfreshAndIsCleared) {
  PopupRun r;
  // Leftovers of an earlier site: opening must wipe the mode and both texts, or the new site would
  // show the old question.
  r.screens.popup.mode = ui::BizPopupWindow::confirm_sale;
  r.screens.popup.message = "old";
  r.screens.popup.question = "old?";
  r.request();
  EXPECT_TRUE(r.popup.valid);
  EXPECT_EQ(r.popup.col, r.shop->x);
  EXPECT_EQ(r.screens.popup.mode, ui::BizPopupWindow::normal);
  EXPECT_EQ(r.screens.popup.message, "");
  EXPECT_EQ(r.screens.popup.question, "");
  EXPECT_TRUE(r.screens.popup_latch);
  EXPECT_EQ(r.ui_state.popup_col, -1);
  EXPECT_EQ(r.ui_state.popup_row, -1);
  // A cell off the map opens nothing.
  r.popup.valid = false;
  // The request is used up even though it fails, so popup_col goes back to -1 and is not tried
  // again on the next step.
  r.ui_state.popup_col = 5000;
  r.ui_state.popup_row = 5000;
  platform::InputFrame in;
  r.screens.popup_input_step(r.ctx(), in, r.ui_state, 0.0);
  EXPECT_FALSE(r.popup.valid);
  EXPECT_EQ(r.ui_state.popup_col, -1);
}

TEST(BizPopupRun, AStreetClickThatOpensTheSiteStartsThePopupAfresh) {
  PopupRun r;
  ASSERT_TRUE(r.assets.economics.has_value());
  ui::ChipState& chip = r.screens.chip.state;
  // The chip is placed by hand, as if already drawn over the shop: it covers x 600 to 700 and y
  // 400 to 420, so the click at (620, 405) falls inside it.
  chip.shown = true;
  chip.cell_x = r.shop->x;
  chip.cell_y = r.shop->y;
  chip.x = 600;
  chip.y = 400;
  chip.w = 100;
  chip.h = 20;
  r.screens.popup.mode = ui::BizPopupWindow::wage_edit;
  r.screens.popup.message = "old";
  r.screens.popup.question = "old?";
  platform::InputFrame in;
  in.left_click = true;
  in.click_x = in.mouse_x = 620;
  in.click_y = in.mouse_y = 405;
  InputActions actions = InputActions::build(in);
  r.screens.street_step(r.ctx(), in, actions, 0.0, {});
  ASSERT_TRUE(r.popup.valid);
  EXPECT_EQ(r.popup.col, r.shop->x);
  EXPECT_EQ(r.screens.popup.mode, ui::BizPopupWindow::normal);
  EXPECT_EQ(r.screens.popup.message, "");
  EXPECT_EQ(r.screens.popup.question, "");
  EXPECT_TRUE(r.screens.popup_latch);
}

TEST(BizPopupRun, OpenPopupTakesItsPressAndItsDragDropsUnderTheBookUnlessLatched) {
  PopupRun r;
  r.request();
  r.frame.clear(kBackdrop);
  r.screens.layout(r.ctx());
  r.screens.draw(r.ctx());
  // The click points below are worked out from this position, so the test stops here if the window
  // stands elsewhere.
  ASSERT_EQ(r.screens.popup.x, 12.0f);
  platform::InputFrame in;
  in.left_click = true;
  in.click_x = 400;  // the title's drag area at scale 2
  in.click_y = 70;
  in.mouse_x = in.click_x;
  in.mouse_y = in.click_y;
  in.left_held = true;
  r.screens.popup_input_step(r.ctx(), in, r.ui_state, 0.0);
  // The step takes the frame by reference and clears the click it has used, which keeps the street
  // from acting on the same press.
  EXPECT_FALSE(in.left_click);
  EXPECT_TRUE(r.screens.popup.dragging);
  // A press elsewhere stays the street's.
  in.left_click = true;
  in.click_x = 1000;
  r.screens.popup_input_step(r.ctx(), in, r.ui_state, 0.0);
  EXPECT_TRUE(in.left_click);
  // Under the book: kept while latched, dropped once the latch is gone.
  r.ui_state.book_open = true;
  in.left_click = false;
  // The button is still held in this frame, so the drag cannot have ended by a release; only the
  // lost latch explains it.
  r.screens.popup_latch = true;
  r.screens.popup.dragging = true;
  r.screens.popup_input_step(r.ctx(), in, r.ui_state, 0.0);  // the book drops the latch first
  EXPECT_FALSE(r.screens.popup_latch);
  EXPECT_FALSE(r.screens.popup.dragging);
}

TEST(BizPopupRun, HoveredButtonIsNoneUnderTheBookOrTheReadersCapture) {
  PopupRun r;
  r.request();
  r.screens.draw(r.ctx());
  platform::InputFrame in;
  const int s = 2;
  // The window's content starts 4 units in and 21 down, and 12 more reach into the button. At
  // scale 2 that is 32 pixels right of the window's corner and 66 below it.
  in.mouse_x = r.screens.popup.x + 4 * s + 12 * s;  // the toggle button
  in.mouse_y = r.screens.popup.y + 21 * s + 12 * s;
  r.screens.popup_tick_step(r.ctx(), in, 0.1);
  EXPECT_EQ(r.screens.popup.hovered_id, ui::BizPopupWindow::kToggle);
  r.screens.reader.captured = true;
  r.screens.popup_tick_step(r.ctx(), in, 0.1);
  EXPECT_EQ(r.screens.popup.hovered_id, 0);
  // The capture is lifted before the book opens, so the second zero is owed to the book alone.
  r.screens.reader.captured = false;
  r.ui_state.book_open = true;
  r.screens.popup_tick_step(r.ctx(), in, 0.1);
  EXPECT_EQ(r.screens.popup.hovered_id, 0);
}

TEST(BizPopupRun, OwnedBusinessInWageEditPicture) {
  PopupRun r;
  r.fw.world.entities.entities[r.manager].first_name = "Al";
  r.fw.world.entities.entities[r.manager].last_name = "Vane";
  r.fw.world.entities.entities[r.manager].wage = 35;
  r.request();
  r.frame.clear(kBackdrop);
  r.screens.layout(r.ctx());
  r.screens.draw(r.ctx());
  const int s = 2;
  // Measured while the window is in its normal mode, because the row height found here places the
  // wage button for the click below.
  const ui::BizPopupLayout normal = r.screens.popup.measure(r.popup);
  // The wage button opens the editor at the manager's wage.
  platform::InputFrame in;
  in.left_click = true;
  // Button positions are in design units and are scaled first; the 10 added afterwards are pixels,
  // to land inside the button and not on its edge.
  in.click_x = r.screens.popup.x + 4 * s + static_cast<float>(ui::kBizBtnX[2] * s) + 10;
  in.click_y = r.screens.popup.y + static_cast<float>((21 + normal.row_height + 49) * s) + 10;
  r.screens.popup_input_step(r.ctx(), in, r.ui_state, 0.0);
  ASSERT_EQ(r.screens.popup.mode, ui::BizPopupWindow::wage_edit);
  EXPECT_EQ(r.screens.popup.wage, 35);
  r.frame.clear(kBackdrop);
  r.screens.layout(r.ctx());
  r.screens.draw(r.ctx());
  ASSERT_TRUE(vyr::test::save_frame_png(r.frame, fs::path(VYR_TEST_PICTURE_DIR).parent_path() / "popup_strip.png"));
  // Measured again because the layout follows the mode: the panel probed below belongs to the wage
  // editor.
  const ui::BizPopupLayout lay = r.screens.popup.measure(r.popup);
  ASSERT_GT(lay.panel_y, 0);
  const auto at = [&r](int x, int y) { return r.frame.pixels[static_cast<std::size_t>(y * r.frame.width + x)]; };
  // The window stands at (12, 58); the panel and its plus button in their colours.
  EXPECT_EQ(at(11, 80), kBackdrop);
  EXPECT_NE(at(13, 60), kBackdrop);
  // L and T are the content's origin in pixels: 12 + 4 * 2 = 20 and 58 + 21 * 2 = 100. The plus
  // button is therefore probed at x 20 + 148 + 3 = 171.
  const int L = 12 + 4 * s;
  const int T = 58 + 21 * s;
  EXPECT_EQ(at(L + 4 * s, T + (lay.panel_y + 4) * s), 0xFFBED4DEu);
  EXPECT_EQ(at(L + 74 * s + 3, T + (lay.panel_y + 18) * s + 3), 0xFFAEC4CEu);
  EXPECT_EQ(at(L + 8, T + (lay.height + 4) * s), kBackdrop);  // below the window
}

TEST(PortraitLookup, ByTagPlusOneElseByNumberAndByKeyWithinTheStore) {
  test::FactsWorld fw;
  const AppAssets& assets = vyr::test::hud_assets();
  const std::size_t a = fw.add_person(0, 29);
  const std::size_t b = fw.add_person(0, 30);
  ui::PortraitCache cache;
  // Portrait numbers are one above the person's tag, so a person with tag 6 is found under number
  // 7.
  const std::uint32_t number = fw.world.entities.entities[b].tag + 1;
  const assets::Sprite* by_id = sprite_by_id(cache, assets, fw.world, number);
  ASSERT_NE(by_id, nullptr);
  // A second cache makes the lookup by key build its own picture, so the comparison is not of one
  // kept sprite with itself.
  ui::PortraitCache fresh;
  const assets::Sprite* by_key = sprite_by_key(fresh, assets, fw.world, b);
  ASSERT_NE(by_key, nullptr);
  EXPECT_EQ(by_id->pixels, by_key->pixels);  // the same person's face
  // Two persons must differ, or the equality above would prove nothing.
  EXPECT_NE(sprite_by_key(fresh, assets, fw.world, a)->pixels, by_key->pixels);
  // Nobody with that tag: the face made from the number alone.
  ui::PortraitCache other;
  const assets::Sprite* unnamed = sprite_by_id(cache, assets, fw.world, 90000);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->pixels, other.portrait_by_id(assets, 90000)->pixels);
  // Keys are entity indexes, so the size of the store is the first one past its end.
  EXPECT_EQ(sprite_by_key(cache, assets, fw.world, fw.world.entities.size()), nullptr);
  // A tag of 0 names nobody, even for number 1.
  fw.world.entities.entities[a].tag = 0;
  EXPECT_EQ(sprite_by_id(cache, assets, fw.world, 1)->pixels, other.portrait_by_id(assets, 1)->pixels);
}

}  // namespace
}  // namespace vyr::game
