// The end of a game (banner, cutscene, the Hall of Fame pass, once a
// session), the book map's cell projection and the d-pad focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "app/hall_of_fame_files.h"
#include "app/outcomes.h"
#include "app/screen_switch.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/map_page.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "game/ui/widgets.h"
#include "game/ui/world_facts.h"
#include "hud_fixture.h"
#include "platform/input/input_frame.h"
#include "tests/support/scoped_cwd.h"
#include "tests/support/world/default_city.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {
namespace fs = std::filesystem;

TEST(OutcomeName, BannersAndCutscenesOfTheCodes) {
  const struct {
    std::uint8_t code;
    const char* name;
    const char* cutscene;  // null: none
  } cases[] = {
      {0, "", nullptr},
      {1, "", nullptr},
      {2, "VICTORY - COMPETITION ELIMINATED", "Video/CUT/eliminate competition.smk"},
      {4, "VICTORY - GONE STRAIGHT", "Video/CUT/Go straight.smk"},
      {7, "VICTORY - MOST POWERFUL", "Video/CUT/win power.smk"},
      {8, "DEFEAT - YOU WERE KILLED", "Video/CUT/killed.smk"},
      {9, "DEFEAT - BANKRUPT", "Video/CUT/Bankrupt.smk"},
      {15, "DEFEAT - OUT-POWERED", "Video/CUT/lose power.smk"},
      {16, "", nullptr},
      {255, "", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(outcome_name(c.code), c.name) << int(c.code);
    const char* path = outcome_cutscene_path(c.code);
    if (c.cutscene == nullptr) {
      EXPECT_EQ(path, nullptr) << int(c.code);
    } else {
      EXPECT_STREQ(path, c.cutscene) << int(c.code);
    }
  }
}

// The number of pixels of one colour in rows [y0, y1).
int count_colour(const present::Framebuffer& fb, std::uint32_t colour, int y0, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(fb.height, y1); ++y) {
    for (int x = 0; x < fb.width; ++x) n += fb.pixels[static_cast<std::size_t>(y * fb.width + x)] == colour;
  }
  return n;
}

TEST(OutcomeBanner, VictoryInGoldDefeatInRed) {
  constexpr std::uint32_t kGold = 0xff37afd4u;
  constexpr std::uint32_t kRed = 0xff4646dcu;
  constexpr std::uint32_t kGrey = 0xff808080u;
  for (const std::uint8_t code : {std::uint8_t{7}, std::uint8_t{8}}) {
    present::Framebuffer fb(1280, 720);
    fb.clear(kGrey);
    draw_outcome_banner(fb, test::hud_assets(), code);
    ASSERT_TRUE(test::save_frame_png(
        fb, fs::path(VYR_TEST_PICTURE_DIR).parent_path() / ("outcome_" + std::to_string(code) + ".png")));
    // The strip covers 92 rows from 314 over the whole width, dark over the
    // grey; the rows outside it are untouched.
    const std::uint32_t strip = fb.pixels[static_cast<std::size_t>(314 * 1280 + 2)];
    EXPECT_NE(strip, kGrey);
    EXPECT_LT(strip & 0xffu, 0x30u);
    EXPECT_EQ(fb.pixels[static_cast<std::size_t>(405 * 1280 + 1279)], strip);
    EXPECT_EQ(fb.pixels[static_cast<std::size_t>(313 * 1280)], kGrey);
    EXPECT_EQ(fb.pixels[static_cast<std::size_t>(406 * 1280)], kGrey);
    // The banner text's colour tells the victory from the defeat.
    const bool victory = code == 7;
    EXPECT_GT(count_colour(fb, victory ? kGold : kRed, 314, 406), 50);
    EXPECT_EQ(count_colour(fb, victory ? kRed : kGold, 0, 720), 0);
    // The hint line below the text, from x = 432.
    int hint = 0;
    for (int y = 378; y < 406; ++y) {
      for (int x = 0; x < 1280; ++x) {
        const std::uint32_t p = fb.pixels[static_cast<std::size_t>(y * 1280 + x)];
        if (p != strip) {
          EXPECT_GE(x, 432) << y;
          ++hint;
        }
      }
    }
    EXPECT_GT(hint, 50);
  }
}

struct OutcomeRig {
  core::World world;
  Commands commands{world, nullptr};
  ScreenSwitch screens;
  bool announced = false;
  bool queued = false;
  int passes = 0;
  int cutscenes = 0;

  std::string step() {
    testing::internal::CaptureStdout();
    outcome_step(world, commands, {&announced, &queued}, [this] { ++passes; }, screens, [this] { ++cutscenes; });
    return testing::internal::GetCapturedStdout();
  }
};

TEST(OutcomeStep, OnceASessionUntilTheFlagsClear) {
  OutcomeRig rig;
  rig.world.week = 6;
  rig.world.clock.paused = 0;
  EXPECT_EQ(rig.step(), "");  // no outcome
  EXPECT_EQ(rig.world.clock.paused, 0);
  rig.world.outcome = 9;
  EXPECT_EQ(rig.step(), "[outcome] DEFEAT - BANKRUPT (outcome 9) at week 6 - running HoF pass\n");
  EXPECT_EQ(rig.world.clock.paused, 1);
  EXPECT_EQ(rig.passes, 1);
  ASSERT_TRUE(rig.screens.pending);
  rig.screens.take_pending()();
  EXPECT_EQ(rig.cutscenes, 1);
  // The next pass of the same session: neither again.
  EXPECT_EQ(rig.step(), "");
  EXPECT_EQ(rig.passes, 1);
  EXPECT_FALSE(rig.screens.pending);
  // A new game (R or G) clears both flags: the next outcome is told again.
  rig.announced = false;
  rig.queued = false;
  rig.world.outcome = 3;
  EXPECT_EQ(rig.step(), "[outcome] VICTORY - BECOME MAYOR (outcome 3) at week 6 - running HoF pass\n");
  EXPECT_EQ(rig.passes, 2);
}

// A table of eleven default rows scoring 0.
HallOfFame::Table zero_table() {
  HallOfFame::Table t(HallOfFame::kMaxRows);
  for (HallOfFame::Row& r : t) r.is_default = true;
  return t;
}

TEST(HallOfFamePass, ScoresTheHumanGangIntoOneRow) {
  test::TempDir dir;
  test::ScopedCwd cwd(dir.path());
  core::World world;
  Commands commands{world, nullptr};
  MenuState menu;
  menu.first_name = "Ada";
  menu.last_name = "Brook";
  menu.nickname = "Knife";
  menu.female = true;
  menu.ethnic_group = 0x13;
  menu.head = 5;
  menu.mouth = 2;
  HallOfFame::Table table = zero_table();
  int a = -1;
  int b = -1;
  HallOfFameRefs refs{&world, &commands, &menu, &table, &a, &b, dir.path() / "game", [] { return 0x1234u; }};

  // No human gang: not scored, nothing written.
  world.gangs.resize(2);
  hall_of_fame_pass(refs);
  EXPECT_EQ(table, zero_table());
  EXPECT_EQ(world.hof_stamp, 0);
  EXPECT_FALSE(fs::exists(kLocalHallOfFameFile));

  world.gangs[1].human = 1;
  world.week = 2;
  testing::internal::CaptureStdout();
  hall_of_fame_pass(refs);  // a week end
  world.week = 3;
  world.outcome = 2;
  hall_of_fame_pass(refs);  // then the outcome
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(world.hof_stamp, 0x1235);  // the clock with bit 0 set
  EXPECT_NE(out.find("[hof] week 2: scored "), std::string::npos) << out;
  EXPECT_NE(out.find("[hof] week 3: scored "), std::string::npos) << out;
  EXPECT_NE(out.find(" bonus 20) -> slot 0\n"), std::string::npos) << out;
  const auto own = std::count_if(table.begin(), table.end(), [](const HallOfFame::Row& r) { return !r.is_default; });
  EXPECT_EQ(own, 1);
  const HallOfFame::Row& row = table[0];
  EXPECT_EQ(row.game_id, 0x1235);
  EXPECT_EQ(row.first_name, "Ada");
  EXPECT_EQ(row.last_name, "Brook");
  EXPECT_EQ(row.nickname, "Knife");
  EXPECT_EQ(row.gender, 0x81);
  EXPECT_EQ(row.ethnic_group, 0x03);
  EXPECT_EQ(row.person_class, 30);
  EXPECT_EQ(row.face, 5 | 2 << 12 | 1 << 15);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // The table went to the local file (no install's file to update).
  EXPECT_EQ(load_hof_local(dir.path() / "game"), table);
}

// A book open with the map on the right page, over the default city.
struct MapRig {
  MapRig() {
    refs.world = city.world.get();
    context.app = &refs;
    context.ui = &ui;
    ui.book_open = true;
    ui.right_page = 2;
    ui.plan_level = 2;
    ui.plan_pixel_scale = ui::book::MapPage::kRooftopZoom;
    ui.plan_centre_x = 60 * 96;
    ui.plan_centre_y = 40 * 96;
  }
  test::DefaultCity city = test::make_default_city();
  AppRefs refs;
  ui::UiState ui;
  ui::book::BookContext context;
};

TEST(CellToScreen, TheMapPageShowsTheCellThere) {
  static MapRig rig;
  const struct {
    int w, h;
    int ox, oy;  // the book's origin on the frame
    int left_page;
    int plan_level;
  } cases[] = {
      {1920, 1080, 397, 118, 3, 2},
      {1920, 1080, 397, 118, 2, 1},
      {1040, 780, 120, 90, 3, 2},  // s = 1.0156 snaps to 1
      {1040, 780, 120, 90, 2, 1},
  };
  const ui::book::MapPage page(rig.context, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    rig.ui.left_page = c.left_page;
    rig.ui.plan_level = c.plan_level;
    const ui::PageSpace space = ui::book_scale(c.w, c.h);
    EXPECT_EQ(space.ox, c.ox);
    EXPECT_EQ(space.oy, c.oy);
    // The projected centre of a cell picks that cell back.
    for (const auto& cell : {std::pair{60, 40}, std::pair{58, 43}, std::pair{63, 37}}) {
      float x = 0.0f;
      float y = 0.0f;
      ASSERT_TRUE(cell_to_screen(rig.ui, *rig.city.world, c.w, c.h, cell.first, cell.second, x, y));
      const ui::book::MapCell back = page.view_to_cell(space, x, y);
      ASSERT_TRUE(back.valid) << x << "," << y;
      EXPECT_EQ(back.x, cell.first);
      EXPECT_EQ(back.y, cell.second);
    }
  }
  // Not shown: the book closed, no map page, or no zoom yet.
  float x = -1.0f;
  float y = -1.0f;
  rig.ui.left_page = 3;
  for (int k = 0; k < 3; ++k) {
    ui::UiState ui = rig.ui;
    if (k == 0) ui.book_open = false;
    if (k == 1) ui.right_page = 5;
    if (k == 2) ui.plan_pixel_scale = 0.0f;
    EXPECT_FALSE(cell_to_screen(ui, *rig.city.world, 1920, 1080, 60, 40, x, y)) << k;
  }
}

// A column of three buttons and one beside the middle one.
ui::WidgetList focus_widgets() {
  ui::WidgetList list;
  const auto noop = [] {};
  list.add(1, {100, 100, 40, 20}, noop);
  list.add(2, {100, 200, 40, 20}, noop);
  list.add(3, {100, 300, 40, 20}, noop);
  list.add(4, {300, 200, 40, 20}, noop);
  list.add(5, {100, 150, 40, 20}, nullptr);  // no callback
  list.add(6, {100, 250, 0, 20}, noop);      // no width
  return list;
}

TEST(FocusNavigate, TheDpadMovesTheFocusAndThePointer) {
  std::vector<std::pair<float, float>> warps;
  const auto warp = [&](float x, float y) { warps.emplace_back(x, y); };
  const ui::WidgetList list = focus_widgets();

  // Nothing to focus: the pointer stays.
  {
    FocusState focus;
    ui::WidgetList none;
    none.add(1, {0, 0, 10, 10}, nullptr);
    platform::InputFrame input;
    input.mouse_x = 5.0f;
    input.pad_buttons = {9};
    focus_navigate(focus, none, input, warp);
    EXPECT_FALSE(focus.on);
    EXPECT_TRUE(warps.empty());
    EXPECT_EQ(input.mouse_x, 5.0f);
  }

  FocusState focus;
  platform::InputFrame input;
  // The first press jumps to the widget nearest the pointer.
  input.mouse_x = 110.0f;
  input.mouse_y = 95.0f;
  input.pad_buttons = {9};
  focus_navigate(focus, list, input, warp);
  EXPECT_TRUE(focus.on);
  EXPECT_EQ(focus.id, 1);
  EXPECT_EQ(input.mouse_x, 120.0f);
  EXPECT_EQ(input.mouse_y, 110.0f);
  ASSERT_EQ(warps.size(), 1u);

  // Two downs in one frame: two widgets down, past the unusable ones.
  input.pad_buttons = {9, 9};
  focus_navigate(focus, list, input, warp);
  EXPECT_EQ(focus.id, 3);
  // Up, then right from the middle one.
  input.pad_buttons = {8, 11, 0};
  focus_navigate(focus, list, input, warp);
  EXPECT_EQ(focus.id, 4);
  EXPECT_EQ(input.mouse_x, 320.0f);
  EXPECT_EQ(input.mouse_y, 210.0f);
  // Nothing further right: it stays, and the pointer is not warped again.
  const std::size_t warped = warps.size();
  input.pad_buttons = {11};
  focus_navigate(focus, list, input, warp);
  EXPECT_EQ(focus.id, 4);
  EXPECT_EQ(warps.size(), warped);

  // A 2-pixel wiggle keeps the focus; 3 pixels drop it.
  input.pad_buttons.clear();
  input.mouse_x = 322.0f;
  input.mouse_y = 208.0f;
  focus_navigate(focus, list, input, warp);
  EXPECT_TRUE(focus.on);
  EXPECT_EQ(input.mouse_x, 320.0f);  // back on the centre
  input.mouse_x = 323.0f;
  focus_navigate(focus, list, input, warp);
  EXPECT_FALSE(focus.on);
  EXPECT_EQ(input.mouse_x, 323.0f);
}

}  // namespace
}  // namespace vyr::game
