// The game screen's windows as the frame loop drives them: the picture of
// the five, Ctrl+Q and the quit dialog's hold on the input, the click that
// goes to the top window, the clock's drag and the chip's countdown.
#include "app/game_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/input/input_actions.h"
#include "platform/input/input_frame.h"
#include "present/png.h"
#include "present/street/street_renderer.h"
#include "synth/install/synth_art.h"
#include "tests/app/hud_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;
using test::Hud;

constexpr std::uint32_t kBackdrop = 0xff203040u;

std::uint32_t pixel(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

bool differs_in(const present::Framebuffer& fb, const ui::WidgetRect& r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (pixel(fb, x, y) != colour) return true;
  return false;
}

TEST(GameScreens, FiveWindowsAtScale2) {
  Hud hud;
  test::set_up_five_windows(hud);
  ASSERT_TRUE(hud.screens.plaque.visible());
  hud.frame.clear(kBackdrop);
  test::draw_five_windows(hud);
  const FrameContext ctx = hud.ctx();
  ASSERT_EQ(ctx.ui_scale, 2);
  ASSERT_TRUE(vyr::test::save_frame_png(hud.frame, fs::path(VYR_TEST_PICTURE_DIR).parent_path() / "hud_windows.png"));

  // The plaque at the top, its title in gold.
  const ui::WidgetRect button = hud.screens.plaque.button_rect(hud.frame.width);
  EXPECT_TRUE(differs_in(hud.frame, button, kBackdrop));
  EXPECT_EQ(pixel(hud.frame, hud.frame.width / 2, 57), 0xff37afd4u) << "the plaque's outline";
  // The week-end window's frame where the dialog does not cover it.
  const ui::WidgetRect week_end = hud.screens.week_end.window_rect(ctx);
  EXPECT_TRUE(differs_in(hud.frame, {week_end.x, week_end.y, week_end.w, 8}, kBackdrop));
  // The chip over the street.
  EXPECT_TRUE(differs_in(hud.frame, {120, 540, 220, 24}, kBackdrop));
  EXPECT_EQ(pixel(hud.frame, 119, 539), kBackdrop);
  // The clock 200 pixels in from the corner: its face, stretched by 2.
  EXPECT_EQ(hud.screens.clock.x, 1280 - 200);
  EXPECT_EQ(hud.screens.clock.y, 720 - 200);
  EXPECT_NE(pixel(hud.frame, 1080, 520 + 80), kBackdrop);
  EXPECT_EQ(pixel(hud.frame, 1079, 520 + 80), kBackdrop);
  EXPECT_EQ(pixel(hud.frame, 1080 + 134, 520 + 80), kBackdrop);
  // The quit dialog on top, filled with palette entry 245.
  const ui::QuitDialogWindow& quit = hud.screens.quit;
  const int fill_x = (quit.x + 4 + quit.w / 2) * 2;
  const int fill_y = (quit.y + 21 + quit.button_row_y) * 2 - 6;
  EXPECT_EQ(pixel(hud.frame, fill_x, fill_y), hud.assets.palette.colours[245]);
}

platform::InputFrame ctrl_q() {
  platform::InputFrame in;
  in.ctrl = true;
  in.escape = true;  // Ctrl+Q raises escape as well
  in.keys.push_back(static_cast<std::uint8_t>(platform::Key::kCtrlQ));
  in.mouse_x = 300.0f;
  in.mouse_y = 200.0f;
  return in;
}

TEST(GameScreens, CtrlQAndTheOpenDialogTakeTheFrame) {
  enum Before { kClosed, kOpen };
  const struct {
    const char* name;
    Before before;
    bool week_end_shown;
    bool book_open;
    bool ctrl_q;
    bool escape;
    bool enter;
    bool open_after;
    int confirmed;
  } cases[] = {
      {"Ctrl+Q opens it", kClosed, false, false, true, false, false, true, 0},
      {"not under the week-end window", kClosed, true, false, true, false, false, false, 0},
      {"an open book closes it", kOpen, false, true, false, false, false, false, 0},
      {"Ctrl+Q under the book opens nothing", kClosed, false, true, true, false, false, false, 0},
      {"Esc closes it", kOpen, false, false, false, true, false, false, 0},
      {"Return answers it", kOpen, false, false, false, false, true, false, 1},
      {"a second Ctrl+Q changes nothing", kOpen, false, false, true, false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hud hud;
    int confirmed = 0;
    hud.screens.quit.on_confirm = [&confirmed] { ++confirmed; };
    if (c.before == kOpen) {
      hud.screens.quit.open();
      hud.screens.quit.x += 8;  // dragged away from the centre
    }
    const int x_before = hud.screens.quit.x;
    hud.screens.week_end.shown = c.week_end_shown;
    platform::InputFrame in = c.ctrl_q ? ctrl_q() : platform::InputFrame{};
    in.escape = in.escape || c.escape;
    in.enter = c.enter;
    in.left_click = true;
    InputActions actions = InputActions::build(in);
    hud.screens.quit_step(hud.ctx(), in, actions, c.book_open);
    EXPECT_EQ(hud.screens.quit.is_open(), c.open_after);
    EXPECT_EQ(confirmed, c.confirmed);
    // On the street the quit key never reaches anything after the dialog,
    // nor the escape it brings; the book keeps its keys.
    if (c.ctrl_q) {
      EXPECT_EQ(actions.count(kActionQuit, kScreenAll), c.book_open ? 1 : 0);
      EXPECT_EQ(actions.count(kActionEscape, kScreenAll), c.book_open ? 1 : 0);
    }
    if (c.before == kOpen && c.open_after) {
      EXPECT_EQ(hud.screens.quit.x, x_before);
    }
    // While the dialog had the frame, nothing below sees its input.
    const bool had_the_frame = c.open_after || c.escape || c.enter;
    EXPECT_EQ(in.left_click, !had_the_frame);
    if (had_the_frame) {
      EXPECT_TRUE(actions.entries().empty());
    }
  }
}

TEST(GameScreens, CursorFromTheDialogWhileOpenElseFromTheStack) {
  Hud hud;
  hud.commands.halt({});
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  const ui::WidgetRect b = hud.screens.plaque.button_rect(hud.frame.width);
  const float bx = static_cast<float>(b.x + b.w / 2);
  const float by = static_cast<float>(b.y + b.h / 2);
  EXPECT_EQ(hud.screens.cursor(ctx, bx, by), 8);
  EXPECT_EQ(hud.screens.cursor(ctx, 5.0f, 700.0f), 10);
  hud.screens.quit.open();
  hud.screens.layout(ctx);
  // Outside the dialog it answers 9 itself; the plaque below is not asked.
  EXPECT_EQ(hud.screens.cursor(ctx, bx, by), hud.screens.quit.hover(ctx, bx, by));
  EXPECT_EQ(hud.screens.cursor(ctx, 5.0f, 700.0f), 9);
}

TEST(GameScreens, TheArmedOrderChoosesTheStreetCursor) {
  Hud hud;
  hud.commands.halt({});
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  const ui::WidgetRect b = hud.screens.plaque.button_rect(hud.frame.width);
  const float bx = static_cast<float>(b.x + b.w / 2);
  const float by = static_cast<float>(b.y + b.h / 2);
  const struct {
    std::uint8_t state;
    std::int32_t mode;
    int cursor;
  } cases[] = {{ui::ArmedOrder::kNone, 0, 10},       {ui::ArmedOrder::kArmed, 0, 21},
               {ui::ArmedOrder::kArmed, 3, 24},      {ui::ArmedOrder::kRotatePivot, 0, 19},
               {ui::ArmedOrder::kRotateGlide, 0, 10}};
  for (const auto& c : cases) {
    hud.screens.armed.state = c.state;
    hud.screens.armed.mode = c.mode;
    EXPECT_EQ(hud.screens.cursor(ctx, 5.0f, 700.0f), c.cursor) << int{c.state} << " " << c.mode;
    // A window's own cursor stands.
    EXPECT_EQ(hud.screens.cursor(ctx, bx, by), 8);
  }
}

TEST(GameScreens, LeftPressGoesToTheTopWindowThatTakesIt) {
  Hud hud;
  int begun = 0;
  hud.screens.plaque.on_begin_week = [&begun] { ++begun; };
  hud.commands.halt({});
  const FrameContext ctx = hud.ctx();
  hud.screens.layout(ctx);
  hud.screens.draw(ctx);  // places the clock
  const ui::WidgetRect b = hud.screens.plaque.button_rect(hud.frame.width);
  platform::InputFrame press;
  press.left_click = true;
  press.click_x = static_cast<float>(b.x + 2);
  press.click_y = static_cast<float>(b.y + 2);

  EXPECT_FALSE(hud.screens.click_step(ctx, press, true).handled) << "not with the book open";
  EXPECT_EQ(begun, 0);
  platform::InputFrame no_press = press;
  no_press.left_click = false;
  EXPECT_FALSE(hud.screens.click_step(ctx, no_press, false).handled);

  ui::LayerStack::ClickResult r = hud.screens.click_step(ctx, press, false);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.layer, ui::LayerStack::kPlaque);
  EXPECT_EQ(begun, 1);

  // The week-end window over the plaque swallows the same press.
  hud.screens.week_end.shown = true;
  hud.screens.layout(ctx);
  const ui::WidgetRect w = hud.screens.week_end.window_rect(ctx);
  press.click_x = static_cast<float>(w.x + 10);
  press.click_y = static_cast<float>(w.y + w.h - 10);
  r = hud.screens.click_step(ctx, press, false);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.layer, ui::LayerStack::kWeekEnd);
  EXPECT_EQ(begun, 1);

  // The clock's slower button issues the speed command, even at speed 0.
  hud.screens.week_end.shown = false;
  std::vector<CmdId> issued;
  hud.commands.on_result = [&issued](CmdId id, const CmdResult&) { issued.push_back(id); };
  const ui::ClockWindow& clock = hud.screens.clock;
  ASSERT_TRUE(clock.hit(ui::ClockWindow::kSlowerFrame, clock.x + 2, clock.y + 2));
  press.click_x = clock.x + 2;
  press.click_y = clock.y + 2;
  r = hud.screens.click_step(ctx, press, false);
  EXPECT_TRUE(r.handled);
  EXPECT_EQ(r.layer, ui::LayerStack::kClock);
  EXPECT_EQ(issued, std::vector<CmdId>{CmdId::kSetSpeed});
  // Away from every window nothing takes it.
  press.click_x = 5.0f;
  press.click_y = 400.0f;
  EXPECT_FALSE(hud.screens.click_step(ctx, press, false).handled);
}

TEST(GameScreens, ClockDragDroppedUnderTheOpenBook) {
  Hud hud;
  const FrameContext ctx = hud.ctx();
  hud.screens.draw(ctx);
  ui::ClockWindow& clock = hud.screens.clock;
  const float x0 = clock.x;
  clock.dragging = true;
  clock.drag_dx = 10.0f;
  clock.drag_dy = 10.0f;
  platform::InputFrame held;
  held.left_held = true;
  held.mouse_x = 510.0f;
  held.mouse_y = 310.0f;
  hud.screens.drag_step(held, hud.frame.width, hud.frame.height, true);
  EXPECT_FALSE(clock.dragging);
  EXPECT_EQ(clock.x, x0);

  clock.dragging = true;
  hud.screens.drag_step(held, hud.frame.width, hud.frame.height, false);
  EXPECT_TRUE(clock.dragging);
  EXPECT_EQ(clock.x, 500.0f);
  EXPECT_EQ(clock.y, 300.0f);
}

TEST(GameScreens, TheReaderIsDrawnInItsSlotTakesThePressAndDropsItsDragUnderTheBook) {
  Hud hud;
  const FrameContext ctx = hud.ctx();
  ui::MsgReader& reader = hud.screens.reader;
  EXPECT_EQ(hud.screens.stack.layers[ui::LayerStack::kMessages], &reader);

  // F5 with the book open does nothing; with it closed it opens the reader.
  platform::InputFrame f5;
  f5.keys.push_back(static_cast<std::uint8_t>(platform::Key::kF5));
  const InputActions actions = InputActions::build(f5);
  hud.screens.reader_step(f5, actions, hud.camera, true);
  EXPECT_FALSE(reader.open);
  hud.screens.reader_step(f5, actions, hud.camera, false);
  ASSERT_TRUE(reader.open);

  hud.frame.clear(kBackdrop);
  hud.screens.layout(ctx);
  hud.screens.draw(ctx);
  EXPECT_EQ(reader.x, 1280 - 600);  // the synthetic install runs at scale 2 here
  EXPECT_EQ(reader.y, 70);
  EXPECT_TRUE(differs_in(hud.frame, {680, 70, 496, (91 + 73) * 2}, kBackdrop));

  // Its title takes the press before the street.
  platform::InputFrame press;
  press.left_click = true;
  press.left_held = true;
  press.click_x = press.mouse_x = reader.x + 200;
  press.click_y = press.mouse_y = reader.y + 10;
  const ui::LayerStack::ClickResult taken = hud.screens.click_step(ctx, press, false);
  EXPECT_TRUE(taken.handled);
  EXPECT_EQ(taken.layer, ui::LayerStack::kMessages);
  EXPECT_TRUE(reader.dragging);
  EXPECT_TRUE(reader.captured);

  platform::InputFrame held;
  held.left_held = true;
  held.mouse_x = press.mouse_x - 40;
  held.mouse_y = press.mouse_y + 8;
  hud.screens.reader_step(held, InputActions::build(held), hud.camera, true);
  EXPECT_FALSE(reader.dragging);
  EXPECT_EQ(reader.x, 680);  // the drag went with the book
}

TEST(GameScreens, ChipCountsDownAndHides) {
  Hud hud;
  ui::ChipState& chip = hud.screens.chip.state;
  chip.shown = true;
  chip.timer = 0.5;
  hud.screens.tick(0.3);
  EXPECT_TRUE(chip.shown);
  hud.screens.tick(0.2);
  EXPECT_FALSE(chip.shown) << "hidden at 0";
  chip.timer = 2.0;
  hud.screens.tick(1.0);
  EXPECT_EQ(chip.timer, 2.0) << "a hidden chip keeps its time";
}

// With nobody selected the street marks the roster's current lieutenant,
// the one the book's roster points at.
TEST(GameScreens, TheStreetMarksTheRostersCurrentUnit) {
  Hud hud;
  for (std::uint32_t tag : {501u, 502u, 503u}) {
    core::Entity e = test::person(0, 28);
    e.alive = 1;
    e.tag = tag;
    hud.world.entities.append(e);
  }
  StreetRenderer renderer(nullptr, nullptr, nullptr);
  const FrameContext ctx = hud.ctx();
  platform::InputFrame input;
  InputActions actions = InputActions::build(input);
  GameScreens::StreetInput how;
  how.renderer = &renderer;
  hud.ui_state.roster = {0, 2};
  for (const auto& [pick, marked] : {std::pair{1, 2u}, std::pair{0, 0u}}) {
    hud.ui_state.roster_pick = pick;
    hud.screens.street_step(ctx, input, actions, 1.0 / 60, how);
    EXPECT_EQ(renderer.selected, std::vector<std::uint32_t>{core::entity_id(marked)}) << pick;
  }
}

// The map overlays close outside the game and when a loaded game brings
// another renderer; they stay open over the one they were opened on.
TEST(GameScreens, MapOverlaysCloseOffTheirRendererOrOutsideTheGame) {
  Hud hud;
  StreetRenderer first(nullptr, nullptr, nullptr);
  StreetRenderer loaded(nullptr, nullptr, nullptr);
  const struct {
    bool in_game;
    const StreetRenderer* now;
    bool stays;
  } cases[] = {{true, &first, true}, {true, &loaded, false}, {false, &first, false}};
  for (const auto& c : cases) {
    hud.screens.rooftop.open = true;
    hud.screens.rooftop.renderer = &first;
    hud.screens.city_plan.open = true;
    hud.screens.city_plan.renderer = &first;
    hud.screens.close_stale_views(c.in_game, c.now);
    EXPECT_EQ(hud.screens.rooftop.open, c.stays) << c.in_game << " " << (c.now == &first);
    EXPECT_EQ(hud.screens.city_plan.open, c.stays);
    EXPECT_EQ(hud.screens.street.plan_view_open(), c.stays);
  }
}

// The plan keys through the installed hooks: Insert opens the City Plan and
// space the Rooftop view on the camera's cell; a pick on either goes back
// to the street (or from the City Plan into the Rooftop view) with the
// camera on the picked spot, and the flags the player set come back with
// the next view over the same street, not over a loaded game's.
TEST(GameScreens, ThePlanKeysOpenTheViewsAndTheirFlagsAreRemembered) {
  Hud hud;
  constexpr std::uint32_t kBlocks = 8;
  hud.world.map.emplace(kBlocks, kBlocks, std::vector<core::Cell>(kBlocks * kBlocks * 25),
                        std::vector<std::int32_t>(kBlocks * kBlocks, 0));
  hud.world.has_map = 1;
  StreetRenderer street(nullptr, nullptr, nullptr);
  StreetRenderer loaded(nullptr, nullptr, nullptr);
  GameScreens& screens = hud.screens;
  ui::PlanView& plan = screens.city_plan;
  ui::RooftopView& roof = screens.rooftop;
  const FrameContext ctx = hud.ctx();
  GameScreens::StreetInput how;
  how.renderer = &street;
  auto pass = [&](platform::InputFrame in) {
    InputActions actions = InputActions::build(in);
    screens.street_step(ctx, in, actions, 1.0 / 60, how);
  };
  auto key = [&](platform::Key k) {
    platform::InputFrame in;
    in.keys.push_back(static_cast<std::uint8_t>(k));
    pass(in);
  };
  auto space = [&] {
    platform::InputFrame in;
    in.space = true;
    pass(in);
  };
  // A press on the City Plan's preview; where it sends the camera.
  auto pick_on_plan = [&](bool rooftop_jump) {
    key(rooftop_jump ? platform::Key::kHome : platform::Key::kPageUp);
    platform::InputFrame in;
    in.left_click = true;
    in.click_x = in.mouse_x = 500.0f;
    in.click_y = in.mouse_y = 400.0f;
    ui::PlanView before = plan;
    int wx = 0, wy = 0;
    EXPECT_EQ(before.city_plan_click(*hud.world.city_map(), 500.0f, 400.0f, 2.0f, wx, wy),
              rooftop_jump ? ui::kPlanClickRooftopJump : ui::kPlanClickStreetJump);
    pass(in);
    return iso_point(wx, wy);
  };
  auto camera_at = [&](ScreenPoint p) {
    EXPECT_EQ(hud.camera.x, p.x);
    EXPECT_EQ(hud.camera.y, p.y);
  };

  const ScreenPoint focus = iso_cell_origin(12, 7);
  hud.camera.x = focus.x;
  hud.camera.y = focus.y;
  key(platform::Key::kInsert);
  ASSERT_TRUE(plan.open);
  EXPECT_TRUE(screens.street.plan_view_open());
  EXPECT_EQ(plan.renderer, &street);
  EXPECT_EQ(plan.flags, 0u);
  EXPECT_EQ((plan.footprint_x0 + plan.footprint_x1) / 2, (12 * 96 + 48) * 32 / 480) << "on the camera's cell";
  EXPECT_EQ((plan.footprint_y0 + plan.footprint_y1) / 2, (7 * 96 + 48) * 32 / 480);

  // From the City Plan into the Rooftop view, which takes its flags.
  plan.flags = 0x128;
  camera_at(focus);
  const ScreenPoint roof_spot = pick_on_plan(true);
  EXPECT_FALSE(plan.open);
  EXPECT_EQ(plan.renderer, nullptr);
  ASSERT_TRUE(roof.open);
  EXPECT_EQ(roof.flags, 0x128u);
  EXPECT_EQ(roof.renderer, &street);
  EXPECT_FALSE(roof.footprint_shown) << "opened from the plan, not the street";
  camera_at(roof_spot);

  // Space on the open Rooftop view picks its centre: back to the street.
  roof.flags = 0x20;
  int ax = 0, ay = 0;
  roof.anchor(hud.frame.width, hud.frame.height, 2.0f, ax, ay);
  space();
  EXPECT_FALSE(roof.open);
  EXPECT_EQ(roof.renderer, nullptr);
  EXPECT_FALSE(screens.street.plan_view_open());
  camera_at(iso_point(ax, ay));

  // Reopened, the City Plan has the flags the Rooftop view was left with.
  key(platform::Key::kInsert);
  ASSERT_TRUE(plan.open);
  EXPECT_EQ(plan.flags, 0x20u);
  plan.flags = 0x108;
  const ScreenPoint street_spot = pick_on_plan(false);
  EXPECT_FALSE(plan.open);
  EXPECT_FALSE(roof.open);
  camera_at(street_spot);
  space();
  ASSERT_TRUE(roof.open);
  EXPECT_EQ(roof.flags, 0x108u);
  EXPECT_TRUE(roof.footprint_shown) << "opened from the street";

  // Insert over the Rooftop view trades it for the City Plan.
  roof.flags = 0x8;
  key(platform::Key::kInsert);
  EXPECT_FALSE(roof.open);
  ASSERT_TRUE(plan.open);
  EXPECT_EQ(plan.flags, 0x8u);
  EXPECT_EQ(plan.renderer, &street);

  // A loaded game brings another street: the view closes and the next one
  // starts from no flags.
  how.renderer = &loaded;
  screens.close_stale_views(true, &loaded);
  EXPECT_FALSE(plan.open);
  plan.flags = 0x8;
  key(platform::Key::kInsert);
  ASSERT_TRUE(plan.open);
  EXPECT_EQ(plan.flags, 0u);
  EXPECT_EQ(plan.renderer, &loaded);
}

}  // namespace
}  // namespace vyr::game
