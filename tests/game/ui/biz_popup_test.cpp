/*
 * Drives the business pop-up as a player would: a rig builds a small city with one business, opens
 * the window over it and clicks at points worked out from the window's own layout. The tests then
 * read back the window's mode, message, question and wage, the cues played and the state of the
 * world. Clicks reach the world through the rig's commands, so an answer can be checked both in
 * the window and in the cell or entity it changes. A rig must be opened before it is clicked,
 * since the click points depend on where the window was placed.
 */
#include "game/ui/biz_popup.h"

#include <gtest/gtest.h>

#include "core/world/entity.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/layout_tables.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/street/street_orders_fixture.h"

namespace vyr::game::test {
namespace {

using ui::BizPopupWindow;

// A pop-up over the small facts city at UI scale 1; the shop is the
// player's business on a lot, managed by one of his hoods.
struct Popup {
  // Members are initialised in declaration order, and win and ctx are built from references and
  // addresses of the ones above them. Keep fw, assets, commands, cues, refs, units and cursor
  // before win, and frame, camera and site before ctx. For the same reason a Popup can't be copied
  // or moved and still work.
  FactsWorld fw;
  AppAssets assets;
  Commands commands{fw.world, nullptr};
  RecordedCues cues;
  AppRefs refs{nullptr, nullptr, &assets, nullptr, &fw.world, &fw.world, &commands};
  std::vector<std::uint64_t> units;
  std::int32_t cursor = 0;
  BizPopupWindow win{refs, *fw.facts, cues, {}, units, cursor};
  present::Framebuffer frame{800, 600};
  Camera camera;
  ui::PopupCell site;
  FrameContext ctx{&frame, &camera, 1, &site};
  core::Cell* shop = nullptr;
  std::size_t manager = 0;

  // Owner 0 is the player; tests pass 1 for a rival. The shop is looked up again at the anchor, as
  // business() may return another part of the lot. The manager belongs to the player's gang
  // whoever owns the shop, so rival tests that want nobody there set manager_id to 0. Note that
  // manager is an index into the entities, while manager_id holds the id made from it.
  explicit Popup(std::int32_t owner = 0) {
    core::Cell& part = fw.business(1, 1, 4, owner);
    shop = &fw.cell(part.anchor_x, part.anchor_y);
    manager = fw.add_person(0, 29);
    shop->manager_id = core::entity_id(manager);
  }
  // The caption is taken once, here, so changes a test wants to see in it must be made before
  // opening. The draw gives the window its place, on which left() and top() depend.
  void open() {
    site.valid = true;
    site.col = shop->x;
    site.row = shop->y;
    site.caption = *fw.caption(shop->x, shop->y);
    win.reset_for_site();
    win.draw(ctx);
  }
  // The contents start 4 to the right of and 21 below the window's corner; the click points below
  // are measured from there.
  float left() const { return win.x + 4; }
  float top() const { return win.y + 21; }
  ui::BizPopupLayout layout() const { return win.measure(site); }
  // Clearing the cues first makes last_cue() speak of this click alone.
  bool press(float x, float y) {
    cues.played.clear();
    return win.click(ctx, x, y);
  }
  // Row buttons are 24 apart and are hit in the middle: button 2 is clicked 60 to the right of
  // left().
  bool row(int k) { return press(left() + 24.0f * k + 12, top() + 12); }
  // Aims 5 inside the button's corner. The strip moves down with the row: with a row of 24 the
  // click lands 78 below top().
  bool strip(int i) {
    return press(left() + static_cast<float>(ui::kBizBtnX[i]) + 5, top() + layout().row_height + 49 + 5);
  }
  // panel_y is 0 unless a panel is showing, so these two hit the answers only once a question has
  // been asked.
  bool yes() { return press(left() + 40, top() + layout().panel_y + 40); }
  bool no() { return press(left() + 140, top() + layout().panel_y + 40); }
  float step_y() const { return top() + layout().panel_y + 20; }
  // -1 means that the last click was silent, which no real cue in these tests uses.
  int last_cue() const { return cues.played.empty() ? -1 : cues.played.back(); }
};

TEST(BizPopup, UnknownBusinessShowsNoButtonsAndItsQualityGuess) {
  Popup p(1);
  // The rival's shop has no manager and nothing known about it, which leaves the window no button
  // to offer.
  p.shop->manager_id = 0;
  p.shop->known_mask = 0;
  p.open();
  EXPECT_EQ(p.win.title(p.site), "Unknown");
  const ui::BizPopupLayout lay = p.layout();
  EXPECT_FALSE(lay.show_buttons);
  EXPECT_EQ(lay.row_height, 0);
  // The same point that holds no button still gets an answer from hover, so the two queries must
  // be kept apart.
  EXPECT_EQ(p.win.hover(p.ctx, p.left() + 12, p.top() + 12), 10);
  EXPECT_EQ(p.win.button_at(p.site, p.left() + 12, p.top() + 12, 1), 0);
  std::vector<ui::ColouredLine> lines;
  p.fw.facts->business_description(lines, p.site.caption, p.shop, nullptr, 216);
  ASSERT_FALSE(lines.empty());
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the text free.
  EXPECT_EQ(lines[0].text.rfind("Business appears to be ", 0), 0u);
  // The player's own business is known and named by its caption.
  Popup own;
  own.open();
  EXPECT_NE(own.win.title(own.site), "Unknown");
  EXPECT_TRUE(own.layout().show_buttons);
}

// Sets the mode directly, without clicks, to check the sizes alone. On the rival's shop the row is
// absent, and then a mode that would ask something adds neither a panel nor height.
TEST(BizPopup, MeasureByModeWithAndWithoutTheRow) {
  struct Case {
    BizPopupWindow::Mode mode;
    bool own;
    int extra;
    bool panel;
  };
  const Case cases[] = {
      {BizPopupWindow::normal, true, 0, false},          {BizPopupWindow::confirm_shutdown, true, 64, true},
      {BizPopupWindow::confirm_sale, true, 64, true},    {BizPopupWindow::wage_edit, true, 48, true},
      {BizPopupWindow::confirm_sack, true, 64, true},    {BizPopupWindow::confirm_sale, false, 0, false},
      {BizPopupWindow::wage_edit, false, 0, false},
  };
  for (const Case& c : cases) {
    Popup p(c.own ? 0 : 1);
    if (!c.own) p.shop->manager_id = 0;
    p.open();
    p.win.mode = c.mode;
    const ui::BizPopupLayout lay = p.layout();
    ASSERT_EQ(lay.show_buttons, c.own) << c.mode;
    EXPECT_TRUE(lay.show_person);
    EXPECT_EQ(lay.row_height, c.own ? 24 : 0);
    EXPECT_EQ(lay.person_text_x, 70);
    EXPECT_EQ(lay.text_top, 22 + lay.row_height + 46);
    // With the row, text_top is 22 + 24 + 46 = 92. Two lines of text make d = 124, so a panel
    // starts at 128 and the height is max(148, 146) = 148, plus 64 for a question or 48 for the
    // wage.
    const int d = 16 * lay.line_count + lay.text_top;
    EXPECT_EQ(lay.panel_y, c.panel ? d + 4 : 0) << c.mode;
    EXPECT_EQ(lay.height, std::max(148, 16 + d + 6) + c.extra) << c.mode << " own " << c.own;
  }
}

TEST(BizPopup, FirstPlaceAndDragKeepXOnFoursAndBelowRow34) {
  Popup p;
  p.open();
  EXPECT_EQ(p.win.x, 12.0f);
  EXPECT_EQ(p.win.y, 58.0f);
  ASSERT_TRUE(p.press(p.win.x + 100, p.win.y + 5));  // the title's drag area
  EXPECT_TRUE(p.win.dragging);
  platform::InputFrame in;
  in.left_held = true;
  // The title was grabbed 100 across and 5 down, and that offset is kept: the pointer's 7.5 to the
  // right moves x from 12 to 19.5, and the pointer at y 5 asks for y 0.
  in.mouse_x = p.win.x + 100 + 7.5f;
  in.mouse_y = 5.0f;  // far above the top row
  p.win.drag_to(in);
  EXPECT_EQ(p.win.x, 16.0f);  // 19.5 with its two low bits cleared
  // The limit on y is read after a draw, not straight after the drag.
  p.win.draw(p.ctx);
  EXPECT_EQ(p.win.y, 34.0f);
  in.left_held = false;
  p.win.drag_to(in);
  EXPECT_FALSE(p.win.dragging);
}

TEST(BizPopup, HeldPlusStepsOnceThenEveryFrameFromThreeTenthsUpTo999) {
  Popup p;
  p.fw.world.entities.entities[p.manager].wage = 0;
  p.open();
  ASSERT_TRUE(p.strip(2));
  EXPECT_EQ(p.win.mode, BizPopupWindow::wage_edit);
  EXPECT_EQ(p.win.wage, 24);  // no wage yet opens at 24
  // Leaves room for three steps, so the run meets the limit of 999 while the button is still held.
  p.win.wage = 996;
  const float px = p.left() + 80;
  // The press itself makes the first step; repeat_step only adds to it later.
  ASSERT_TRUE(p.press(px, p.step_y()));
  EXPECT_EQ(p.win.wage, 997);
  platform::InputFrame in;
  in.left_held = true;
  in.mouse_x = px;
  in.mouse_y = p.step_y();
  std::vector<int> seen;
  for (int f = 0; f < 8; ++f) {
    p.win.repeat_step(in, 0.1, p.ctx, false);
    seen.push_back(p.win.wage);
  }
  // 0.1 and 0.2 s wait; from 0.3 s one a frame, stopping at 999.
  EXPECT_EQ(seen, (std::vector<int>{997, 997, 998, 999, 999, 999, 999, 999}));
  // The button is still held down here, so it is the pointer's place that stops the repeat.
  in.mouse_x = p.left() + 200;  // off the button ends the repeat
  p.win.repeat_step(in, 0.1, p.ctx, false);
  EXPECT_EQ(p.win.repeat_step_dir, 0);
  // The wage button again applies it.
  ASSERT_TRUE(p.strip(2));
  EXPECT_EQ(p.win.mode, BizPopupWindow::normal);
  EXPECT_EQ(p.fw.world.entities.entities[p.manager].wage, 999);
  EXPECT_EQ(p.win.message.rfind("Wage set: ", 0), 0u);
  EXPECT_EQ(p.last_cue(), 0);
}

TEST(BizPopup, SackRefusalsAndConfirmation) {
  Popup p;
  p.fw.world.entities.entities[p.manager].subtype = 31;  // the boss runs it himself
  p.open();
  // A leftover message shows that a refused press still clears the old line.
  p.win.message = "old";
  ASSERT_TRUE(p.strip(0));
  EXPECT_EQ(p.win.message, "");
  EXPECT_EQ(p.last_cue(), 1);
  EXPECT_EQ(p.win.mode, BizPopupWindow::normal);

  p.fw.world.entities.entities[p.manager].subtype = 29;
  // This press only asks; the manager stays until yes() is clicked.
  ASSERT_TRUE(p.strip(0));
  EXPECT_EQ(p.win.mode, BizPopupWindow::confirm_sack);
  EXPECT_EQ(p.win.question.rfind("Do you really want to sack ", 0), 0u);
  // Capturing has to begin before the click that prints. The line carries the entity's index, not
  // the id stored in the cell.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(p.yes());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[popup] sacked entity " + std::to_string(p.manager) + "\n");
  EXPECT_EQ(p.win.mode, BizPopupWindow::normal);
  EXPECT_EQ(p.win.message, "");
  EXPECT_EQ(p.shop->manager_id, 0u);
}

TEST(BizPopup, ShutdownAndSaleQuestionsAndTheirAnswers) {
  Popup p;
  p.open();
  ASSERT_TRUE(p.row(2));
  EXPECT_EQ(p.win.mode, BizPopupWindow::confirm_shutdown);
  EXPECT_EQ(p.win.question, "Do you really want to shut down this business?");
  // No drops the question and leaves the business alone, so the same button can ask again.
  ASSERT_TRUE(p.no());
  EXPECT_EQ(p.win.mode, BizPopupWindow::normal);
  EXPECT_EQ(p.win.question, "");
  ASSERT_TRUE(p.row(2));
  ASSERT_TRUE(p.yes());
  EXPECT_EQ(p.win.message, "Shutdown agreed - closing this week.");
  EXPECT_EQ(p.last_cue(), 0);

  // A second city, so that the shutdown just agreed has no bearing on the sale.
  Popup q;
  q.open();
  // Read before the sale is agreed, as both texts must quote this amount. It is printed without
  // thousands separators, as to_string gives it.
  const std::int64_t offer = q.fw.world.sale_offer(q.shop->x, q.shop->y);
  ASSERT_TRUE(q.row(3));
  EXPECT_EQ(q.win.question, "Do you really want to sell for $" + std::to_string(offer) + "?");
  ASSERT_TRUE(q.yes());
  EXPECT_EQ(q.win.message, "Sale agreed: $" + std::to_string(offer) + " at the week's end.");
}

TEST(BizPopup, NoOfferStillAsksWithNothing) {
  Popup p;
  p.fw.world.economic_model.reset();  // the world can price nothing
  p.open();
  // These two lines fix the premise: the offer is 0 while the check still allows a sale, so the
  // question depends on the check and not on the amount.
  ASSERT_EQ(p.fw.world.sale_offer(p.shop->x, p.shop->y), 0);
  ASSERT_TRUE(p.fw.facts->sack_check(p.site.col, p.site.row).sale_ok);
  ASSERT_TRUE(p.row(3));
  EXPECT_EQ(p.win.question, "Do you really want to sell for $0?");
}

TEST(BizPopup, OrderButtonsSayOrderedOnlyWhenTheOrderIsTaken) {
  // A rival's business the player protects: collection and raid both open.
  Popup p(1);
  // Gang 0 is the player, and this protection is what gives him the buttons on a shop he does not
  // own.
  p.shop->protector_gang = 0;
  p.open();
  ASSERT_TRUE(p.layout().show_buttons);
  ASSERT_TRUE(p.row(1));
  EXPECT_EQ(p.win.message, "Collection ordered.");
  EXPECT_EQ(p.last_cue(), 0);
  ASSERT_TRUE(p.strip(1));
  EXPECT_EQ(p.win.message, "Raid ordered.");
  // A refused order leaves no "ordered" line behind: in planning, a
  // lieutenant whose booked week already holds an order for no men has
  // every further order refused.
  p.fw.world.halted = 1;
  const std::size_t lieutenant = p.fw.add_person(0, 28);
  core::Order empty;
  empty.men = 0;
  // Grows the lists if they are short and leaves longer ones as they are.
  if (p.fw.world.plan_lists.size() < 4) p.fw.world.plan_lists.resize(4);
  p.fw.world.queue_row_order(0, lieutenant, empty);
  // The window was built over this vector, so filling it now changes whom its next order goes to.
  p.units = {lieutenant};
  p.win.message = "old";
  ASSERT_TRUE(p.strip(1));
  EXPECT_EQ(p.win.message, "");
  EXPECT_EQ(p.last_cue(), 1);
  ASSERT_TRUE(p.row(1));
  EXPECT_EQ(p.win.message, "");
  EXPECT_EQ(p.last_cue(), 1);
  // Nobody to send.
  for (core::Entity& e : p.fw.world.entities.entities) e.gang = 2;
  p.units.clear();
  p.win.message = "old";
  ASSERT_TRUE(p.strip(1));
  EXPECT_EQ(p.win.message, "");
  EXPECT_EQ(p.last_cue(), 1);
}

TEST(BizPopup, ManagerLineNamesWhoRunsThePlace) {
  Popup p;
  core::Entity& m = p.fw.world.entities.entities[p.manager];
  m.first_name = "Al";
  m.nickname = "Knuckles";
  m.last_name = "Vane";
  m.wage = 40;
  m.expected_wage = 61;
  p.open();
  // His home is not known to the player: no nickname; paid 21 short.
  m.home_x = 40;
  m.home_y = 40;
  auto line = p.win.manager_line(p.site);
  EXPECT_EQ(line.text, "Al Vane");
  EXPECT_EQ(line.palette, 176);
  // The line changes colour only when he is paid more than 20 short: 61 - 40 = 21 gives 176, while
  // 60 - 40 = 20 gives 21.
  m.expected_wage = 60;
  EXPECT_EQ(p.win.manager_line(p.site).palette, 21);
  // Home at the player's own shop.
  m.home_x = p.shop->x;
  m.home_y = p.shop->y;
  EXPECT_EQ(p.win.manager_line(p.site).text, "Al \"Knuckles\" Vane");

  // With no manager the wording depends on the owner: the player is told that he has nobody, and
  // for a rival's shop that it isn't known.
  p.shop->manager_id = 0;
  EXPECT_EQ(p.win.manager_line(p.site).text, "You don't have anyone running this business.");
  EXPECT_EQ(p.win.manager_line(p.site).palette, 0);

  Popup rival(1);
  rival.shop->manager_id = 0;
  rival.open();
  EXPECT_EQ(rival.win.manager_line(rival.site).text, "Don't know who's running this place, boss.");
}
}  // namespace
}  // namespace vyr::game::test

namespace vyr::game::test {
namespace {

TEST(BizPopup, CaptionAfterFourTenthsOnOneButton) {
  Popup p;
  // Only entry 76, the toggle's, gets a text, and the table is long enough for the other numbers
  // to be looked up.
  p.assets.tooltips.assign(420, "");
  p.assets.tooltips[76] = "Open or close";
  p.open();
  const std::uint32_t back = 0xff102030u;
  // Clears the frame and draws the caption alone, then looks 2 pixels inside the place just under
  // the 24-high row. A pixel that differs from the background means that a caption was drawn.
  const auto drawn = [&p, back] {
    p.frame.clear(back);
    p.win.draw_caption(p.ctx);
    const int ax = static_cast<int>(p.left());
    const int ay = static_cast<int>(p.top()) + 25;
    return p.frame.pixels[static_cast<std::size_t>((ay + 2) * p.frame.width + ax + 2)] != back;
  };
  const int id = p.win.button_at(p.site, p.left() + 5, p.top() + 5, 1);
  ASSERT_EQ(id, BizPopupWindow::kToggle);
  p.win.track_hover(id, 0.25);  // a new id starts at 0
  // The first call only starts the clock, so 0.25 s has passed here, and the 0.15 below brings it
  // to 0.4. Had the first call counted, the caption would already show.
  p.win.track_hover(id, 0.25);
  EXPECT_FALSE(drawn());
  p.win.track_hover(id, 0.15);
  EXPECT_TRUE(drawn());
  p.win.track_hover(BizPopupWindow::kSale, 0.5);  // another button starts over
  EXPECT_FALSE(drawn());
  // Id 0 means no button. The second call lets a full second pass on it, which must still bring up
  // no caption.
  p.win.track_hover(0, 1.0);
  p.win.track_hover(0, 1.0);
  EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace vyr::game::test
