// The watch windows as the frame loop drives them: the street's
// double-clicked unit gets a window with its cue and line, the window's
// right press is not the street's right click, the open book drops their
// drags, and their order buttons reach the commands.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_screens.h"
#include "game/input/input_actions.h"
#include "game/ui/window_frame.h"
#include "platform/input/input_frame.h"
#include "present/map/map_view.h"
#include "present/street/camera.h"
#include "tests/app/hud_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game {
namespace {

using test::Hud;

// The constructor adds one person as entity 0 and logs the id of each command that reports a
// result. The callback captures this, so a WatchHud has to stay where it was built: a copy would
// go on filling the first one's list.
struct WatchHud : Hud {
  std::vector<CmdId> issued;
  WatchHud() {
    commands.on_result = [this](CmdId id, const CmdResult&) { issued.push_back(id); };
    world.entities.append(test::person(-1, 29, 3, 3));
    world.orders.rebind(world.entities, false);
  }
};

TEST(GameScreensWatch, AStreetDoubleClickOpensAWindowWithItsCueAndLine) {
  WatchHud hud;
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  ASSERT_TRUE(hud.screens.street.on_entity_clicked);
  // Capture starts after the layout and ends with GetCapturedStdout, so the comparison covers the
  // whole output of the click alone.
  testing::internal::CaptureStdout();
  hud.screens.street.on_entity_clicked(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[watch] window opened for entity 0 (1 open)\n");
  EXPECT_EQ(hud.cues.played, std::vector<int>{0});
  ASSERT_EQ(hud.screens.watches.windows.size(), 1u);
  // Placed in design pixels of the 1280 x 720 frame at scale 2.
  EXPECT_EQ(hud.screens.watches.windows[0].x, 8.0f);
  EXPECT_EQ(hud.screens.watches.windows[0].y, 94.0f);
  // The whole list is compared, so opening the window has to issue this one command and no other.
  EXPECT_EQ(hud.issued, std::vector<CmdId>{CmdId::kSetPersonFlag});
  EXPECT_EQ(hud.screens.stack.layers[ui::LayerStack::kWatches], &hud.screens.watches);
}

TEST(GameScreensWatch, ARightPressOnAWindowIsNotTheStreetsAndTheBookDropsDrags) {
  WatchHud hud;
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  hud.screens.open_watch(0);
  for (const bool on_window : {true, false}) {
    platform::InputFrame input;
    // The window opened at design (8, 94), which is (16, 188) in the frame at scale 2. A press at
    // (100, 400) falls on it, and one at x 900 falls to its right.
    input.mouse_x = on_window ? 100.0f : 900.0f;
    input.mouse_y = 400.0f;
    input.right_click = true;
    InputActions actions = InputActions::build(input);
    // Without this check the on-window pass could succeed simply because the street had no right
    // click to lose.
    ASSERT_GT(actions.count(kActionRightClick, kScreenStreet), 0);
    hud.screens.watch_step(ctx, input, actions, false);
    EXPECT_EQ(actions.count(kActionRightClick, kScreenStreet) > 0, !on_window);
  }

  hud.screens.watches.windows[0].dragging = true;
  hud.screens.watches.windows[0].resize_region = ui::kHitLeft;
  platform::InputFrame held;
  // The left button stays down, so a release cannot be what ends the move and the resize; only the
  // open book can.
  held.left_held = true;
  InputActions none = InputActions::build(held);
  hud.screens.watch_step(ctx, held, none, true);
  EXPECT_FALSE(hud.screens.watches.windows[0].dragging);
  EXPECT_EQ(hud.screens.watches.windows[0].resize_region, 0);
}

TEST(GameScreensWatch, OrderButtonsPlayTheCueAndSendTheirCommand) {
  WatchHud hud;
  // 101 plays its cue but sends no command, hence four cues and three commands at the end.
  hud.screens.watch_button(101, 0);
  EXPECT_TRUE(hud.issued.empty());
  hud.screens.watch_button(102, 0);
  hud.screens.watch_button(103, 0);
  hud.screens.watch_button(104, 0);
  EXPECT_EQ(hud.issued, (std::vector<CmdId>{CmdId::kSkipCurrentOrder, CmdId::kHoldPosition, CmdId::kGuardHere}));
  EXPECT_EQ(hud.cues.played, (std::vector<int>{0, 0, 0, 0}));
}

TEST(GameScreensWatch, TheCentreButtonMovesTheOpenViewElseTheStreetCamera) {
  WatchHud hud;
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  core::Entity& man = hud.world.entities.entities[0];
  man.sub_x = 10;
  man.sub_y = 20;
  // The argument counts from 1, unlike open_watch's: 1 finds the person at index 0, and with one
  // person in the world 2 finds nobody.
  hud.screens.centre_on_entity(1);  // no map: nothing moves
  EXPECT_EQ(hud.camera.x, 0.0f);
  test::install_map(hud.world, test::blank_map(2, 2));
  hud.screens.centre_on_entity(2);  // names nobody
  EXPECT_EQ(hud.camera.x, 0.0f);
  hud.screens.centre_on_entity(1);
  const ScreenPoint p = iso_point(3 * 96 + 10, 3 * 96 + 20);
  EXPECT_EQ(hud.camera.x, p.x);
  EXPECT_EQ(hud.camera.y, p.y);

  // The camera goes back to the origin so that any move made while the Rooftop view is open would
  // show.
  hud.camera = {};
  hud.screens.rooftop.open = true;
  hud.screens.rooftop.client_w = 200;
  hud.screens.rooftop.client_h = 150;
  hud.screens.centre_on_entity(1);
  EXPECT_EQ(hud.camera.x, 0.0f);
  int sx = 0, sy = 0;
  // The expected scroll takes the full client width but a height of 126, which is client_h less
  // 24.
  ui::MapView::world_to_rooftop(3 * 96 + 10, 3 * 96 + 20, 200, 126, sx, sy);
  EXPECT_EQ(hud.screens.rooftop.scroll_x, sx);
  EXPECT_EQ(hud.screens.rooftop.scroll_y, sy);
}

}  // namespace
}  // namespace vyr::game
