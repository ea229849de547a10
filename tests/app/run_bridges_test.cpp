// The game reset's stamp and the street pass that zooms, pans, clamps and
// draws.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame_context.h"
#include "app/run_bridges.h"
#include "app/screen_switch.h"
#include "core/world/cell_map.h"
#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/ui_state.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game {
namespace {

TEST(RunBridges, TheGameResetStampsOnlyAGameWithoutAStamp) {
  core::World world;
  Commands commands{world, nullptr};
  std::vector<CmdId> seen;
  commands.on_result = [&seen](CmdId cmd, const CmdResult&) { seen.push_back(cmd); };
  stamp_hall_of_fame(commands);
  ASSERT_EQ(seen, std::vector<CmdId>{CmdId::kHofRecord});
  const std::int32_t stamp = world.hof_stamp;
  EXPECT_EQ(stamp & 1, 1) << "bit 0 set: never 0";
  stamp_hall_of_fame(commands);
  EXPECT_EQ(seen.size(), 1u) << "a stamped game keeps its stamp";
  EXPECT_EQ(world.hof_stamp, stamp);
}

struct Street {
  present::Framebuffer frame{800, 600};
  Camera camera;
  ui::PopupCell popup;
  FrameContext fc{&frame, &camera, 1, &popup};
  core::World world;
  float zoom = 1.0f;
  platform::InputFrame in;
  ui::StreetScreen street;
  Street() {
    street.world = &world;
    frame.clear(0xffffffffu);
    in.mouse_x = -1.0f;
    in.mouse_y = -1.0f;
  }
  void pass(bool invert = false) { street_pass(fc, in, zoom, invert, street); }
  ScreenPoint street_point_under(float px, float py) const {
    return {(px - 400.0f) / camera.zoom + camera.x, (py - 300.0f - camera.y_offset) / camera.zoom + camera.y};
  }
};

TEST(RunBridges, StreetZoomAboutThePointerWithinLimits) {
  Street s;
  s.camera.x = 1000.0f;
  s.camera.y = 200.0f;
  s.camera.y_offset = 20.0f;
  s.in.mouse_x = 700.0f;
  s.in.mouse_y = 100.0f;
  const ScreenPoint before = s.street_point_under(700.0f, 100.0f);
  s.in.zoom = 1.1f;
  s.pass();
  EXPECT_FLOAT_EQ(s.zoom, 1.1f);
  EXPECT_FLOAT_EQ(s.camera.zoom, 1.1f);
  const ScreenPoint after = s.street_point_under(700.0f, 100.0f);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);

  // However many notches arrive, the zoom stops at 4 and at 0.25.
  s.in.zoom = 1000.0f;
  s.pass();
  EXPECT_FLOAT_EQ(s.zoom, kStreetZoomMax);
  s.in.zoom = 0.0001f;
  s.pass();
  EXPECT_FLOAT_EQ(s.zoom, kStreetZoomMin);

  // With the pointer outside the frame the zoom goes about the centre.
  s.in.mouse_x = 800.0f;
  const float x = s.camera.x;
  const float y = s.camera.y;
  s.in.zoom = 2.0f;
  s.pass();
  EXPECT_EQ(s.camera.x, x);
  EXPECT_EQ(s.camera.y, y);
  // The frame without a renderer is cleared to black.
  EXPECT_EQ(s.frame.pixels[0], 0xff000000u);
}

TEST(RunBridges, StreetPanByZoomAndClampToTheMap) {
  Street s;
  s.zoom = 2.0f;
  s.camera.zoom = 2.0f;
  s.in.pan_x = 24.0f;
  s.in.pan_y = -48.0f;
  s.pass();
  EXPECT_FLOAT_EQ(s.camera.x, 12.0f);
  EXPECT_FLOAT_EQ(s.camera.y, -24.0f);
  s.pass(true);  // the mouse option turns the pan round
  EXPECT_FLOAT_EQ(s.camera.x, 0.0f);
  EXPECT_FLOAT_EQ(s.camera.y, 0.0f);
  s.camera.mirrored = true;  // and so does the turned view
  s.pass();
  EXPECT_FLOAT_EQ(s.camera.x, -12.0f);

  // Over a map the camera is kept on it.
  s.world.map.emplace(2, 2, std::vector<core::Cell>(100), std::vector<std::int32_t>(4, 0));
  s.world.has_map = 1;
  s.in = {};
  s.in.mouse_x = -1.0f;
  s.camera.mirrored = false;
  s.camera.x = -50000.0f;
  s.camera.y = 90000.0f;
  s.pass();
  // The world point at the view centre lies on the 10 x 10-cell map (960
  // units a side), give or take the snap of the view's left edge.
  const ScreenPoint w = iso_inverse(s.camera.x, s.camera.y);
  EXPECT_GE(w.x, -8.0f);
  EXPECT_LE(w.x, 968.0f);
  EXPECT_GE(w.y, -8.0f);
  EXPECT_LE(w.y, 968.0f);
}

TEST(RunBridges, CommandObserverReselectsAfterASuccessfulOrderOnly) {
  struct Case {
    const char* name;
    std::uint16_t cmd;
    bool ok;
    bool reselects;
  };
  const Case cases[] = {
      {"a move-to order", 0x10A, true, true},
      {"a refused move-to order", 0x10A, false, false},
      {"the speed", 0x111, true, false},
  };
  for (const Case& c : cases) {
    test::FactsWorld fw;
    const std::size_t first = fw.add_person(0, 28);
    const std::size_t second = fw.add_person(0, 28);
    ui::UiState ui;
    ui.roster = {first, second};
    ui.roster_pick = 1;
    ui.plan_dirty = false;
    // The first lieutenant fell since the roster was built.
    fw.world.entities.set_alive(fw.world.entities.entities[first], 0);
    CmdResult result;
    result.ok = c.ok;
    reselect_after_command(ui, *fw.facts, static_cast<CmdId>(c.cmd), result);
    if (c.reselects) {
      EXPECT_EQ(ui.roster, std::vector<std::uint64_t>{second}) << c.name;
      EXPECT_EQ(ui.roster_pick, 0) << c.name;
    } else {
      EXPECT_EQ(ui.roster, (std::vector<std::uint64_t>{first, second})) << c.name;
      EXPECT_EQ(ui.roster_pick, 1) << c.name;
    }
    EXPECT_EQ(ui.plan_dirty, c.reselects) << c.name;
  }
}

}  // namespace
}  // namespace vyr::game
