// The order box: placement off the clock and within the frame, its rows,
// clicks, the row tooltip and hiding behind a plan view.
#include "game/ui/street/order_box.h"

#include <gtest/gtest.h>

#include "game/assets/app_assets.h"
#include "game/ui/plan_views.h"
#include "tests/game/ui/street/street_orders_fixture.h"

namespace vyr::game::ui {
namespace {

using test::StreetOrders;

// A window-icon bank whose background frame is 30 x 136 design pixels.
void give_icons(AppAssets& a) {
  // Each frame first gets a 22 x 22 icon, so any icon the box looks up exists; only frame 4 is
  // then resized.
  assets::SpriteBank bank(102);
  for (assets::Sprite& s : bank) {
    s.w = 22;
    s.h = 22;
    s.pixels.assign(22 * 22, 0xff00ff00u);
  }
  // The box takes its size from this frame. Width, height and pixel count have to be changed
  // together, since the pixels are read by row.
  bank[4].w = 30;
  bank[4].h = 136;
  bank[4].pixels.assign(30 * 136, 0xff0000ffu);
  a.window_icons = bank;
}

TEST(OrderBoxPlacement, KeepsWithinTheBoundsAndOffTheClock) {
  struct Case {
    const char* name;
    int px, py;
    // Given as x, y, width and height. An empty rectangle stands for no clock and must not push
    // the box, even at the top left corner of the bounds.
    OrderBox::ClockRect clock;
    int want_x, want_y;
  };
  // A 800 x 600 frame at scale 1: bounds 4, 45, 796, 596; the box 30 x 136.
  const Case cases[] = {
      {"where the pointer is", 300, 200, {}, 300, 200},
      {"flush right", 790, 200, {}, 796 - 30, 200},
      {"below the top strip", 300, 10, {}, 300, 45},
      {"flush bottom", 300, 590, {}, 300, 596 - 136},
      {"clock in the left half: to its right", 100, 100, {80, 60, 120, 90}, 80 + 120 + 1, 100},
      {"clock in the right half: to its left", 600, 100, {580, 60, 120, 90}, 580 - 30 - 1, 100},
      {"just clear of the clock", 300, 100, {331, 60, 50, 50}, 300, 100},
      {"touching the clock's edge moves it", 300, 100, {330, 60, 50, 50}, 330 + 50 + 1, 100},
      {"no clock never moves it", 4, 45, {}, 4, 45},
  };
  // Edges count as overlap: a box at 300 with width 30 reaches 330, so a clock starting at 330
  // moves it and one at 331 does not. The box is moved sideways only, and lands one pixel clear of
  // the clock.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrderBox box;
    box.w = 30;
    box.h = 136;
    // The last argument is the frame width, which decides whether the clock is in the left or
    // right half and so to which side the box goes.
    box.clamp_to(c.px, c.py, {4, 45, 796, 596}, c.clock, 800);
    EXPECT_EQ(box.x, c.want_x);
    EXPECT_EQ(box.y, c.want_y);
  }
}

TEST(OrderBoxRows, RowBoundsAreInclusiveAndScaled) {
  struct Case {
    int dx, dy, scale, row;
  };
  // At scale 1 columns 4 to 26 count, and the rows are 22 high from y 4: 25 is the last pixel of
  // row 413 and 26 the first of 414. At scale 2 the offset is divided first, so 52 still hits as
  // 26 while 53 misses.
  const Case cases[] = {
      {4, 4, 1, 413},   {26, 10, 1, 413}, {27, 10, 1, 0},  {3, 10, 1, 0},   {10, 3, 1, 0},
      {10, 25, 1, 413}, {10, 26, 1, 414}, {10, 113, 1, 417}, {10, 135, 1, 418}, {10, 136, 1, 0},
      {52, 50, 2, 413}, {53, 50, 2, 0},   {10, 52, 2, 414},
  };
  OrderBox box;
  box.x = 100;
  box.y = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " at " << c.scale);
    EXPECT_EQ(box.hit_row(static_cast<float>(100 + c.dx), static_cast<float>(200 + c.dy), c.scale), c.row);
  }
  box.close();
  // This point is offset 10, 10, which gave row 413 before the box was closed.
  EXPECT_EQ(box.hit_row(110, 210, 1), 0);
}

TEST(OrderBoxClicks, RowsArmStopAndCancelAndFastForwardSwallows) {
  StreetOrders s;
  AppAssets assets;
  give_icons(assets);
  s.screen.assets = &assets;
  const std::size_t unit = s.add(0, 28, 5, 5);
  s.screen.select_unit_at(s.ctx, unit, 300, 200, false);
  ASSERT_TRUE(s.screen.order_box.is_open());
  // A reference, so the points below follow the box if it moves.
  const OrderBox& box = s.screen.order_box;
  // Row numbers start at 0 from the top. Each point lies 10 pixels inside the box, with 22 pixels
  // from row to row.
  auto row_point = [&](int row) { return s.pointer(box.x + 10.0f, box.y + 10.0f + 22.0f * row); };

  s.screen.fast_forward = true;
  // A click on the box is still consumed during fast forward, so it cannot fall through to the
  // street, but it arms nothing. A click beside the box is passed on.
  EXPECT_TRUE(s.screen.click_order_box(row_point(1), s.armed, s.commands, s.cues));
  EXPECT_FALSE(s.screen.click_order_box(s.pointer(box.x - 5.0f, box.y + 10.0f), s.armed, s.commands, s.cues));
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  s.screen.fast_forward = false;

  EXPECT_TRUE(s.screen.click_order_box(row_point(1), s.armed, s.commands, s.cues));
  EXPECT_EQ(s.armed.state, ArmedOrder::kArmed);
  // The row's index is also the mode it arms.
  EXPECT_EQ(s.armed.mode, 1);
  // Row 5 is the cancel row: it disarms, closes the box and also drops the selection.
  EXPECT_TRUE(s.screen.click_order_box(row_point(5), s.armed, s.commands, s.cues));
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  EXPECT_FALSE(s.screen.order_box.is_open());
  EXPECT_TRUE(s.screen.live_selection().empty());
  // One cue for arming and one for cancelling; the click swallowed during fast forward made no
  // sound.
  EXPECT_EQ(s.cues.played, (std::vector<int>{0, 0}));
}

TEST(OrderBoxTooltip, ShowsAfterTheDelayAndWaitsForThePointerAfterAClick) {
  StreetOrders s;
  AppAssets assets;
  give_icons(assets);
  assets.palette.valid = true;
  // An opaque grey ramp. The clear colour used below is not grey, so a chip pixel in a palette
  // colour cannot be mistaken for it.
  for (int i = 0; i < 256; ++i) assets.palette.colours[static_cast<std::size_t>(i)] = 0xff000000u | (i * 0x010101u);
  assets.tooltips.assign(60, "");
  assets.tooltips[53] = "Stop";
  s.screen.assets = &assets;
  const std::size_t unit = s.add(0, 28, 5, 5);
  s.screen.select_unit_at(s.ctx, unit, 300, 200, false);
  const OrderBox& box = s.screen.order_box;
  // Row 4, the STOP row.
  const platform::InputFrame on_stop = s.pointer(box.x + 10.0f, box.y + 10.0f + 22.0f * 4);

  // The chip stands right of the box at the STOP row.
  const int chip_x = box.x + 34 + 3;
  const int chip_y = box.y + 22 * 4 + 4 + 2;
  // Redraws from a plain frame each time and samples one pixel inside the chip, so an earlier
  // drawing cannot leave a false result.
  auto chip_drawn = [&] {
    s.frame.clear(0xff123456u);
    s.screen.draw_order_box(s.ctx);
    return s.frame.pixels[static_cast<std::size_t>(chip_y * s.frame.width + chip_x)] != 0xff123456u;
  };
  // The frame the pointer comes onto the row starts the count.
  for (int i = 0; i < 4; ++i) s.screen.track_order_box(on_stop, s.armed, 0.1);
  // The first frame counts as zero, so four frames of 0.1 have gathered only 0.3 seconds.
  EXPECT_FALSE(chip_drawn());
  // Brings the count to 0.45, which is past the delay.
  s.screen.track_order_box(on_stop, s.armed, 0.15);
  EXPECT_EQ(s.screen.box_hover_id, kOrderRowStop);
  EXPECT_TRUE(chip_drawn());

  s.screen.click_order_box(on_stop, s.armed, s.commands, s.cues);  // STOP closes it; open it again
  s.screen.select_unit_at(s.ctx, unit, 300, 200, false);
  for (int i = 0; i < 6; ++i) s.screen.track_order_box(on_stop, s.armed, 0.1);
  // Half a second has been gathered, enough to show the chip before, but the click holds it back
  // while the pointer stays on the row.
  EXPECT_FALSE(chip_drawn());
  // Leaving the box lifts that hold, and the count starts again when the pointer returns.
  s.screen.track_order_box(s.pointer(0, 0), s.armed, 0.1);
  for (int i = 0; i < 6; ++i) s.screen.track_order_box(on_stop, s.armed, 0.1);
  EXPECT_TRUE(chip_drawn());
}

TEST(OrderBoxPlanViews, ACoveringPlanHidesTheBoxAndUncoveringRearmsIt) {
  StreetOrders s;
  AppAssets assets;
  give_icons(assets);
  s.screen.assets = &assets;
  PlanView city_plan;
  s.screen.city_plan_view = &city_plan;
  const std::size_t unit = s.add(0, 28, 5, 5);
  s.screen.select_unit_at(s.ctx, unit, 300, 200, false);
  s.armed.state = ArmedOrder::kArmed;
  s.armed.mode = 0;
  s.screen.show_person_caption(unit);
  // Remembered to show that the box comes back to its old place and not to the pointer, which is
  // at 600, 500 by then.
  const int x = s.screen.order_box.x;
  const int y = s.screen.order_box.y;

  city_plan.open = true;
  // Opening the plan changes nothing by itself; the box notices it in this call, which closes it,
  // disarms and drops the captions.
  s.screen.sync_order_box(s.ctx, s.pointer(600, 500), s.armed);
  EXPECT_FALSE(s.screen.order_box.is_open());
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  EXPECT_TRUE(s.screen.captions.empty());

  city_plan.open = false;
  s.screen.sync_order_box(s.ctx, s.pointer(600, 500), s.armed);
  EXPECT_EQ(s.screen.order_box.x, x);
  EXPECT_EQ(s.screen.order_box.y, y);
  // The order armed before the plan covered the box is restored together with its mode.
  EXPECT_EQ(s.armed.state, ArmedOrder::kArmed);
  EXPECT_EQ(s.armed.mode, 0);
}

}  // namespace
}  // namespace vyr::game::ui
