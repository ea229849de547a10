// The world strip as the run wires and drives it: its buttons reach the
// pause, the rotate pick, the headquarters, the watch windows, the reader
// and the quit dialog; its lit and unavailable states; the pass that shows
// it, makes it passive and titles it with the place under the pointer; the
// help text taking a street click; and the right press on a message button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_screens.h"
#include "game/ui/world_strip.h"
#include "platform/input/input_frame.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "tests/app/hud_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game {
namespace {

using W = ui::WorldStripWindow;

// A 1280 x 720 frame (scale 2) over a small map with the player's gang,
// its headquarters at cell (12, 7), and a street renderer.
struct StripHud : test::Hud {
  // Filled by the command callback in the order the results arrive, whatever each result says.
  std::vector<CmdId> issued;
  StreetRenderer renderer{nullptr, nullptr, nullptr};
  StripHud() {
    // Park blocks, so that every cell has a place phrase.
    test::install_map(world, test::blank_map(6, 6, std::vector<std::int32_t>(36, 25)));
    world.gangs.push_back(test::gang_at(12, 7, 1));
    world.reanchor_systems();
    // The callback captures this object, and the street screen is given a pointer to its renderer.
    // A copied or moved StripHud would leave both pointing at the old one.
    commands.on_result = [this](CmdId id, const CmdResult&) { issued.push_back(id); };
    screens.street.renderer = &renderer;
    screens.strip.visible = true;
    screens.layout(ctx());
  }
  // The centre of a strip button (or message button) at scale 2.
  static float bx(int id) { return id >= W::kGroupFirst ? 1008.0f + 48 * (id - 408) + 24 : 8.0f + 48 * (id - 100) + 24; }
  // Returns whether the screens took the click. False means it is left for the street view.
  bool press(float x, float y) {
    platform::InputFrame input;
    input.left_click = true;
    input.click_x = x;
    input.click_y = y;
    return screens.click_step(ctx(), input, false).handled;
  }
  // The buttons are 48 pixels apart, so message button 409 is pressed at x = 1008 + 48 + 24 =
  // 1080.
  bool press_button(int id) { return press(bx(id), 60); }
  // Runs one strip pass with only a pointer position, so whatever changes does not come from a
  // click.
  void step(float x, float y, bool book_open = false, double dt = 0.1) {
    platform::InputFrame input;
    input.mouse_x = x;
    input.mouse_y = y;
    screens.strip_step(ctx(), input, true, book_open, true, dt);
  }
};

TEST(GameScreensStrip, ButtonsReachTheirHooks) {
  StripHud hud;
  EXPECT_EQ(hud.screens.stack.layers[ui::LayerStack::kWorldStrip], &hud.screens.strip);

  EXPECT_TRUE(hud.press_button(W::kPause));
  EXPECT_EQ(hud.world.clock.paused, 1);
  EXPECT_TRUE(hud.screens.strip_lit(W::kPause));
  EXPECT_TRUE(hud.press_button(W::kPause));
  EXPECT_EQ(hud.world.clock.paused, 0);
  // Pausing goes through the command queue, so both presses must show up here as well as on the
  // clock.
  EXPECT_EQ(hud.issued, (std::vector<CmdId>{CmdId::kPause, CmdId::kUnpause}));

  // The output is captured because the log lines are checked too. Exactly two are expected, so the
  // press during the glide must print nothing.
  testing::internal::CaptureStdout();
  hud.press_button(W::kRotate);
  EXPECT_EQ(hud.screens.armed.state, ui::ArmedOrder::kRotatePivot);
  EXPECT_TRUE(hud.screens.strip_lit(W::kRotate));
  hud.press_button(W::kRotate);
  EXPECT_EQ(hud.screens.armed.state, ui::ArmedOrder::kNone);
  hud.screens.armed.state = ui::ArmedOrder::kRotateGlide;
  hud.press_button(W::kRotate);
  EXPECT_EQ(hud.screens.armed.state, ui::ArmedOrder::kRotateGlide) << "a glide runs on";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[rotate] armed (strip 108)\n[rotate] disarmed (strip 108)\n");
  // The button cannot end a glide, so the state is cleared by hand before the next part.
  hud.screens.armed.state = ui::ArmedOrder::kNone;

  hud.press_button(W::kToggleView);
  EXPECT_TRUE(hud.renderer.cut_all);
  EXPECT_TRUE(hud.screens.strip_lit(W::kToggleView));

  hud.press_button(W::kHome);
  // The player's gang was placed with its headquarters at this cell, and the camera must land on
  // the cell's origin exactly.
  const ScreenPoint hq = iso_cell_origin(12, 7);
  EXPECT_EQ(hud.camera.x, hq.x);
  EXPECT_EQ(hud.camera.y, hq.y);

  // Cleared so that the list holds only the cues of the next two presses, one cue 0 for each.
  hud.cues.played.clear();
  hud.press_button(409);
  EXPECT_TRUE(hud.screens.reader.open);
  EXPECT_EQ(hud.screens.reader.category, 1);
  hud.press_button(412);
  EXPECT_TRUE(hud.screens.reader.quiet);
  EXPECT_EQ(hud.cues.played, (std::vector<int>{0, 0}));
  hud.screens.reader.open = false;

  hud.screens.open_watch(0);
  ASSERT_EQ(hud.screens.watches.windows.size(), 1u);
  hud.press_button(W::kCloseWatches);
  EXPECT_TRUE(hud.screens.watches.windows.empty());

  hud.screens.week_end.shown = true;
  // The same point is pressed twice with only the week-end flag changed, so the flag alone decides
  // whether the quit dialog opens.
  hud.press(16, 16);
  EXPECT_FALSE(hud.screens.quit.is_open()) << "not over the week-end window";
  hud.screens.week_end.shown = false;
  hud.press(16, 16);
  EXPECT_TRUE(hud.screens.quit.is_open());
}

TEST(GameScreensStrip, TaggedButtonWantsStaff) {
  StripHud hud;
  EXPECT_TRUE(hud.screens.strip.hover(hud.ctx(), StripHud::bx(W::kTagged), 60) == 8);
  hud.press_button(W::kTagged);
  EXPECT_FALSE(hud.screens.watches.list_open) << "no lieutenant: the list stays shut";
  EXPECT_TRUE(ui::strip_button_unavailable(hud.world, 0, W::kTagged));
}

TEST(GameScreensStrip, PassShowsPassivatesAndTitlesTheStrip) {
  StripHud hud;
  // Titles set by hand act as markers in this test: one survives a pass only if that pass writes
  // no title.
  hud.screens.strip.title = "kept";
  hud.step(640, 400, true);
  EXPECT_FALSE(hud.screens.strip.visible) << "under the open book";
  EXPECT_EQ(hud.screens.strip.title, "kept") << "no title under the book";
  hud.step(640, 400);
  EXPECT_TRUE(hud.screens.strip.visible);
  // The expected cell comes from the same camera and the full 1280 x 720 view, so the title must
  // match the place drawn under the pointer.
  const CellCoord cell = hud.camera.cell_at(640, 400, ViewSize{1280, 720});
  EXPECT_EQ(hud.screens.strip.title, hud.world.describe_place_clamped(cell.c, cell.r));
  EXPECT_FALSE(hud.screens.strip.title.empty());
  hud.screens.strip.title = "same cell";
  hud.step(640, 400);
  EXPECT_EQ(hud.screens.strip.title, "same cell") << "set only when the cell changes";
  hud.step(640 + 200, 400);
  EXPECT_NE(hud.screens.strip.title, "same cell");
  hud.screens.city_plan.open = true;
  hud.screens.strip.title = "plan";
  // The pointer has moved to another cell, which would give a new title if the plan were closed.
  hud.step(100, 300);
  EXPECT_EQ(hud.screens.strip.title, "plan") << "not with a map overlay open";
  hud.screens.city_plan.open = false;

  hud.world.clock.set_speed(3);
  hud.step(100, 300);
  EXPECT_TRUE(hud.screens.strip.passive);
  EXPECT_FALSE(hud.screens.strip.hover_allowed);
  // The speed is still 3 here. Pausing alone has to lift the passive state and allow hovering
  // again.
  hud.world.clock.paused = 1;
  hud.step(100, 300);
  EXPECT_FALSE(hud.screens.strip.passive) << "a paused clock does not run fast";
  EXPECT_TRUE(hud.screens.strip.hover_allowed);
}

// Four clicks on one street point go through the whole cycle. The first is left to the street, the
// second, made after the help button, shows a text and ends help mode, the third closes the text,
// and the fourth is left to the street again.
TEST(GameScreensStrip, HelpTextTakesTheStreetClick) {
  StripHud hud;
  EXPECT_FALSE(hud.press(640, 400)) << "the street view is the street's";
  EXPECT_TRUE(hud.press_button(W::kHelp));
  EXPECT_TRUE(hud.screens.strip_help_mode);
  EXPECT_TRUE(hud.press(640, 400));
  EXPECT_FALSE(hud.screens.strip_help_mode);
  EXPECT_FALSE(hud.screens.strip.help_text.empty());
  EXPECT_TRUE(hud.press(640, 400)) << "only closes the help text";
  EXPECT_TRUE(hud.screens.strip.help_text.empty());
  EXPECT_FALSE(hud.press(640, 400));
}

TEST(GameScreensStrip, RightPressOnAMessageButtonJumpsOnce) {
  StripHud hud;
  // Category 0 belongs to button 408, the first message button, so this gives the button a message
  // to jump to.
  hud.screens.reader.post(0, "m", "body", 3, 4, true, 0);
  platform::InputFrame input;
  input.mouse_x = StripHud::bx(408);
  input.mouse_y = 60;
  // The button stays held through all three calls below, so they count as one press.
  input.right_held = true;
  // A position far from the map, so that a jump is sure to change it.
  hud.camera.x = hud.camera.y = -5000;
  hud.screens.strip_jump_step(hud.ctx(), input, true);
  EXPECT_EQ(hud.camera.x, -5000) << "not under the book";
  // The call under the book must not use up the press, or this one would not jump.
  hud.screens.strip_jump_step(hud.ctx(), input, false);
  EXPECT_NE(hud.camera.x, -5000);
  // The camera is moved away again so that a second jump would show.
  hud.camera.x = -5000;
  hud.screens.strip_jump_step(hud.ctx(), input, false);
  EXPECT_EQ(hud.camera.x, -5000) << "once per press";
}

}  // namespace
}  // namespace vyr::game
