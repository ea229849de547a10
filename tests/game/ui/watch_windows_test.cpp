// The watch windows over the small facts city: where they open, how they
// are recycled, dragged and resized, the press timing, the order buttons,
// the unit they follow and the "Tagged Characters" list.
#include "game/ui/watch_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/frame_context.h"
#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "game/ui/window_frame.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui {
namespace {

struct Watches {
  test::FactsWorld fw;
  AppAssets assets;
  present::Framebuffer frame{640, 480};
  Camera camera;
  PopupCell popup;
  FrameContext ctx{&frame, &camera, 1, &popup};
  WatchWindows watches{fw.world, assets, *fw.facts};
  std::vector<std::pair<std::uint64_t, bool>> marks;
  std::vector<std::pair<int, int>> warps;
  std::vector<std::pair<int, std::uint64_t>> orders;
  std::vector<std::uint32_t> centred;

  Watches() {
    watches.on_mark = [this](std::uint64_t p, bool on) { marks.emplace_back(p, on); };
    watches.on_warp = [this](int x, int y) { warps.emplace_back(x, y); };
    watches.on_order = [this](int code, std::uint64_t unit) { orders.emplace_back(code, unit); };
    watches.on_centre = [this](std::uint32_t id) { centred.push_back(id); };
  }
  core::Entity& at(std::size_t i) { return fw.world.entities.entities[i]; }
  std::size_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 5, std::uint16_t y = 2) {
    const std::size_t i = fw.add_person(gang, subtype);
    at(i).x = x;
    at(i).y = y;
    fw.world.orders.rebind(fw.world.entities, false);
    return i;
  }
  void order(std::size_t i, std::uint8_t kind) {
    core::Order o;
    o.kind = kind;
    fw.world.orders.push_order(i, o);
  }
  void open(std::size_t i, int w = 640, int h = 480, int s = 1) {
    watches.add_watch(core::entity_id(i), w, h, s);
  }
  // One frame of the pointer, the left button held or not.
  void frame_at(float x, float y, bool held, bool press = false) {
    platform::InputFrame in;
    in.mouse_x = x;
    in.mouse_y = y;
    in.left_held = held;
    in.left_click = press;
    watches.track_pointer(in, ctx);
  }
};

struct Place {
  float x, y;
  int w, h;
};
void expect_place(const WatchWindow& w, Place p) {
  EXPECT_EQ(w.x, p.x);
  EXPECT_EQ(w.y, p.y);
  EXPECT_EQ(w.w, p.w);
  EXPECT_EQ(w.h, p.h);
}

TEST(WatchWindows, OpenLeftToRightThenOnTheNextFreeRow) {
  Watches t;
  std::vector<std::size_t> men;
  for (int k = 0; k < 5; ++k) {
    men.push_back(t.add(0, 29));
    t.open(men.back(), 640, 1000);
  }
  ASSERT_EQ(t.watches.windows.size(), 5u);
  // The second candidate is found at 137, one past the first window's
  // outer edge, and rounded down to touch it.
  expect_place(t.watches.windows[0], {4, 47, 124, 263});
  expect_place(t.watches.windows[1], {136, 47, 120, 263});
  expect_place(t.watches.windows[2], {264, 47, 120, 263});
  expect_place(t.watches.windows[3], {392, 47, 120, 263});
  // 520 + 121 is past the frame: rows 10 lower until the first row is clear.
  expect_place(t.watches.windows[4], {4, 337, 124, 263});
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(t.marks[k], std::make_pair(std::uint64_t{men[k]}, true));

  // Placed in design pixels, stored in frame pixels.
  Watches big;
  big.open(big.add(0, 29), 640, 480, 2);
  big.open(big.add(0, 29), 640, 480, 2);
  expect_place(big.watches.windows[1], {272, 94, 120, 263});
}

TEST(WatchWindows, ElevenRequestsRecycleTheOldestAndTheSamePersonChangesNothing) {
  Watches t;
  std::vector<std::size_t> men;
  for (int k = 0; k < 11; ++k) men.push_back(t.add(0, 29));
  for (int k = 0; k < 10; ++k) t.open(men[static_cast<std::size_t>(k)], 4000, 4000);
  ASSERT_EQ(t.watches.windows.size(), 10u);
  EXPECT_FALSE(t.watches.can_watch());
  const WatchWindow oldest = t.watches.windows.front();
  t.watches.windows.front().details_shown = true;
  t.watches.windows.front().dragging = true;
  t.marks.clear();

  t.open(men[3], 4000, 4000);  // already watched
  EXPECT_TRUE(t.marks.empty());
  EXPECT_EQ(t.watches.windows[3].entity, core::entity_id(men[3]));

  t.open(men[10], 4000, 4000);
  ASSERT_EQ(t.watches.windows.size(), 10u);
  const WatchWindow& reused = t.watches.windows.back();
  EXPECT_EQ(reused.entity, core::entity_id(men[10]));
  expect_place(reused, {oldest.x, oldest.y, oldest.w, oldest.h});
  EXPECT_FALSE(reused.dragging);
  EXPECT_FALSE(reused.details_shown);
  EXPECT_EQ(t.watches.windows.front().entity, core::entity_id(men[1]));
  // The first man stays marked: only the new one is told.
  EXPECT_EQ(t.marks, (std::vector<std::pair<std::uint64_t, bool>>{{men[10], true}}));
  // So does the strip's close-all.
  t.watches.close_all();
  EXPECT_TRUE(t.watches.windows.empty());
  EXPECT_EQ(t.marks.size(), 1u);

  // No room below the frame also recycles.
  Watches low;
  low.open(low.add(0, 29), 640, 300);
  EXPECT_TRUE(low.watches.windows.empty());
}

TEST(WatchWindows, ADeadOrMissingPersonsWindowClosesAtTheDrawAndUnmarksHim) {
  Watches t;
  const std::size_t a = t.add(0, 29);
  const std::size_t b = t.add(0, 29);
  t.open(a);
  t.open(b);
  t.watches.add_watch(99, 640, 480, 1);  // names nobody
  t.fw.world.entities.set_alive(t.at(a), 0);
  t.marks.clear();
  t.watches.draw(t.ctx);
  ASSERT_EQ(t.watches.windows.size(), 1u);
  EXPECT_EQ(t.watches.windows[0].entity, core::entity_id(b));
  EXPECT_EQ(t.marks, (std::vector<std::pair<std::uint64_t, bool>>{{a, false}, {98, false}}));
}

TEST(WatchWindows, SideDragsTurnIntoCornerDragsAndSizeLimitsPullThePointerBack) {
  // Window 0 at (4, 47), client 124 x 263: outer right 136, bottom 335.
  {
    Watches t;
    t.open(t.add(0, 29));
    ASSERT_TRUE(t.watches.click(t.ctx, 5, 200));  // the left edge
    WatchWindow& w = t.watches.windows[0];
    ASSERT_EQ(w.resize_region, kHitLeft);
    t.frame_at(5, 400, true);
    EXPECT_TRUE(w.bottom);
    EXPECT_EQ(w.pressed_region, kHitBottomLeft);
    EXPECT_EQ(t.warps, (std::vector<std::pair<int, int>>{{4, 335}}));
    EXPECT_EQ(t.watches.hover(t.ctx, 300, 300), 15);
  }
  const struct {
    float to_x;
    int w;
    std::vector<std::pair<int, int>> warps;
  } cases[] = {
      {150, 140, {}},          // q = 148: 148 + 124 - 130
      {40, 124, {{130, 200}}},  // below 96: the old width, the pointer back on x only
      {700, 124, {{130, 200}}}, // beyond the frame less 6
  };
  for (const auto& c : cases) {
    Watches t;
    t.open(t.add(0, 29));
    ASSERT_TRUE(t.watches.click(t.ctx, 130, 200));  // the right edge
    WatchWindow& w = t.watches.windows[0];
    ASSERT_EQ(w.resize_region, kHitRight);
    t.frame_at(c.to_x, 200, true);
    EXPECT_EQ(w.w, c.w) << c.to_x;
    EXPECT_EQ(w.x, 4.0f);
    EXPECT_EQ(t.warps, c.warps) << c.to_x;
    // Letting go puts the pointer on the anchor and ends the resize.
    t.frame_at(c.to_x, 200, false);
    EXPECT_EQ(w.resize_region, 0);
    ASSERT_FALSE(t.warps.empty());
    EXPECT_EQ(t.warps.back(), std::make_pair(c.w == 140 ? 148 : 130, 200));
  }
}

TEST(WatchWindows, TitleDragMovesOnWholeFourPixelStepsWithinTheFrame) {
  Watches t;
  t.open(t.add(0, 29));
  ASSERT_TRUE(t.watches.click(t.ctx, 60, 55));
  ASSERT_TRUE(t.watches.windows[0].dragging);
  EXPECT_EQ(t.watches.hover(t.ctx, 0, 0), 11);
  t.frame_at(67, 66, true);  // 7 right, 11 down
  EXPECT_EQ(t.watches.windows[0].x, 8.0f);
  EXPECT_EQ(t.watches.windows[0].y, 58.0f);
  t.frame_at(2000, -500, true);
  EXPECT_EQ(t.watches.windows[0].x, 640.0f);
  EXPECT_EQ(t.watches.windows[0].y, 0.0f);
  t.frame_at(2000, -500, false);
  EXPECT_FALSE(t.watches.windows[0].dragging);
}

TEST(WatchWindows, ADoubleClickIsASecondPressSoonAfterARelease) {
  Watches t;
  // Written out, so each frame's clock is plain.
  const auto frame = [&](double dt, bool held) {
    t.watches.tick(dt);
    t.frame_at(0, 0, held, held);
    return t.watches.double_click();
  };
  EXPECT_FALSE(frame(0.0, true));
  EXPECT_FALSE(frame(0.1, false));   // released at 0.1: window to 0.6
  EXPECT_TRUE(frame(0.3, true));     // 0.4: a double click, blocked to 2.4
  EXPECT_FALSE(frame(0.0, true));    // only in the frame of the press
  EXPECT_FALSE(frame(0.1, false));   // up, but the release waits for the block
  EXPECT_FALSE(frame(0.3, true));    // 0.8: within four times, not a double click
  EXPECT_FALSE(frame(0.1, false));
  EXPECT_FALSE(frame(1.6, false));   // 2.5: the release counts, window to 3.0
  EXPECT_TRUE(frame(0.4, true));     // 2.9
  EXPECT_FALSE(frame(2.1, false));   // 5.0: window to 5.5 (block to 4.9 passed)
  EXPECT_FALSE(frame(0.6, true));    // 5.6: too late

  // The application's time replaces the built-in one.
  Watches quick;
  quick.watches.set_double_click_ms(200);
  quick.watches.tick(0.0);
  quick.frame_at(0, 0, true, true);
  quick.watches.tick(0.1);
  quick.frame_at(0, 0, false);
  quick.watches.tick(0.3);
  quick.frame_at(0, 0, true, true);
  EXPECT_FALSE(quick.watches.double_click());
}

TEST(WatchWindows, OrderButtonsFollowTheCommandingUnitsOrder) {
  using core::order_kind::kGoTo;
  using core::order_kind::kReturnToBase;
  using core::order_kind::kStand;
  const struct {
    const char* what;
    std::int32_t gang;
    int kind;  // -1 no order
    bool riding;
    bool arrested;
    std::array<int, 3> states;
  } cases[] = {
      {"no order", 0, -1, false, false, {2, 2, 2}},
      {"walking", 0, kGoTo, false, false, {0, 0, 2}},
      {"returning", 0, kReturnToBase, false, false, {2, 0, 2}},
      {"standing", 0, kStand, false, false, {0, 1, 2}},
      {"in a car", 0, kGoTo, true, false, {0, 0, 0}},
      {"arrested", 0, kGoTo, false, true, {2, 2, 2}},
      {"a rival", 1, kGoTo, false, false, {2, 2, 2}},
  };
  for (const auto& c : cases) {
    Watches t;
    const std::size_t car = t.add(-1, 0);
    t.at(car).category = core::kCategoryVehicle;
    const std::size_t lt = t.add(c.gang, 28);
    if (c.kind >= 0) t.order(lt, static_cast<std::uint8_t>(c.kind));
    if (c.riding) {
      t.at(lt).in_vehicle = 1;
      t.at(lt).vehicle = core::entity_id(car);
    }
    t.at(lt).captive_flag = c.arrested ? 1 : 0;
    EXPECT_EQ(order_button_states(t.fw.world, lt), c.states) << c.what;
  }

  // A press on a disabled button only raises; an enabled one sends it for
  // the unit, a hood's for his crew leader.
  Watches t;
  const std::size_t lt = t.add(0, 28);
  const std::size_t hood = t.add(0, 29);
  t.at(hood).crew_leader_id = core::entity_id(lt);
  t.order(lt, kGoTo);
  t.open(hood);
  const float strip_y = 47 + 21 + 10;
  EXPECT_EQ(t.watches.hit(t.watches.windows[0], 1, 8 + 100, strip_y), kHitStripRest);  // guard: on foot
  EXPECT_TRUE(t.watches.click(t.ctx, 8 + 100, strip_y));
  EXPECT_TRUE(t.watches.click(t.ctx, 8 + 50, strip_y));  // skip
  EXPECT_EQ(t.orders, (std::vector<std::pair<int, std::uint64_t>>{{102, lt}}));
  EXPECT_TRUE(t.watches.click(t.ctx, 8 + 2, strip_y));  // centre
  EXPECT_EQ(t.centred, std::vector<std::uint32_t>{core::entity_id(hood)});
  EXPECT_TRUE(t.watches.click(t.ctx, 8 + 26, strip_y));  // the view
  EXPECT_TRUE(t.watches.windows[0].map_mode);
  t.watches.draw(t.ctx);  // the map view without its art draws nothing
  EXPECT_EQ(t.watches.windows.size(), 1u);
  EXPECT_TRUE(t.watches.click(t.ctx, 10, 55));  // the close box
  EXPECT_TRUE(t.watches.windows.empty());
  EXPECT_EQ(t.marks.back(), std::make_pair(std::uint64_t{hood}, false));
  EXPECT_FALSE(t.watches.click(t.ctx, 10, 55));
}

TEST(WatchWindows, TheViewsFollowTheCommandingUnitAndHisCar) {
  Watches t;
  const std::size_t lt = t.add(0, 28);
  const std::size_t hood = t.add(0, 29);
  const std::size_t loose_hood = t.add(0, 29);
  const std::size_t boss = t.add(0, 31);
  const std::size_t led_boss = t.add(0, 31);
  const std::size_t member = t.add(0, 30);
  const std::size_t car = t.add(-1, 0);
  t.at(car).category = core::kCategoryVehicle;
  t.at(hood).crew_leader_id = core::entity_id(lt);
  t.at(led_boss).commander = core::entity_id(lt);
  t.at(led_boss).crew_leader_id = core::entity_id(hood);
  const core::EntityStore& store = t.fw.world.entities;
  const struct {
    std::size_t person;
    std::int64_t unit;
  } cases[] = {{lt, static_cast<std::int64_t>(lt)},       {hood, static_cast<std::int64_t>(lt)},
               {loose_hood, -1},                         {boss, static_cast<std::int64_t>(boss)},
               {led_boss, static_cast<std::int64_t>(hood)}, {member, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(commanding_unit(store, c.person), c.unit) << c.person;
    EXPECT_EQ(watch_follow_index(store, c.person), c.unit < 0 ? c.person : static_cast<std::uint64_t>(c.unit));
  }
  t.at(lt).in_vehicle = 1;
  t.at(lt).vehicle = core::entity_id(car);
  EXPECT_EQ(watch_follow_index(store, hood), car);
  t.fw.world.entities.set_alive(t.at(lt), 0);
  EXPECT_EQ(watch_follow_index(store, hood), lt);
}

TEST(WatchWindows, ARightPressOnTheViewTogglesTheSkillBoxAndKeepsTheStreetFromPanning) {
  Watches t;
  const std::size_t lt = t.add(0, 28);
  const std::size_t rival = t.add(1, 28);
  t.open(lt);     // at x 4
  t.open(rival);  // at x 136
  platform::InputFrame in;
  in.mouse_x = 60;
  in.mouse_y = 200;
  in.right_click = true;
  in.right_held = true;
  in.pan_x = 5;
  EXPECT_TRUE(t.watches.pointer(t.ctx, in));
  ASSERT_EQ(t.watches.windows.back().entity, core::entity_id(lt));  // raised
  EXPECT_TRUE(t.watches.windows.back().details_shown);
  EXPECT_EQ(t.watches.windows.back().details.size(), 11u);
  EXPECT_FALSE(in.right_held);
  EXPECT_EQ(in.pan_x, 0.0f);
  EXPECT_TRUE(t.watches.pointer(t.ctx, in));
  EXPECT_FALSE(t.watches.windows.back().details_shown);
  // A rival has no skill box; the press still raises his window.
  in.mouse_x = 200;
  EXPECT_TRUE(t.watches.pointer(t.ctx, in));
  EXPECT_EQ(t.watches.windows.back().entity, core::entity_id(rival));
  EXPECT_FALSE(t.watches.windows.back().details_shown);
  in.mouse_x = 600;
  in.right_held = true;
  EXPECT_FALSE(t.watches.pointer(t.ctx, in));
  EXPECT_TRUE(in.right_held);
}

// --- the "Tagged Characters" list

struct Tagged : Watches {
  Tagged() {
    assets.text_font.emplace(vyr::test::ui::block_font());
    lieutenant = add(0, 28);
  }
  std::size_t lieutenant = 0;
  // A press on line k of the open list at scale 1.
  bool press_line(int k) {
    const float lh = static_cast<float>(assets.text_font->line_height);
    return watches.list_click(ctx, watches.list_x + 20, watches.list_y + 21 + lh * static_cast<float>(k) + 1);
  }
};

TEST(TaggedList, OpensOnlyWithLieutenantsAndListsTheBusyMen) {
  Watches none;
  none.add(0, 29);
  EXPECT_FALSE(none.watches.open_tagged_list(1));
  EXPECT_FALSE(none.watches.list_open);

  Tagged scaled;
  ASSERT_TRUE(scaled.watches.open_tagged_list(2));
  EXPECT_EQ(scaled.watches.list_x, 800.0f);
  EXPECT_EQ(scaled.watches.list_y, 140.0f);

  Tagged t;
  ASSERT_TRUE(t.watches.open_tagged_list(1));
  EXPECT_EQ(t.watches.list_lines, std::vector<std::string>{"No current orders."});
  EXPECT_TRUE(t.press_line(0));
  EXPECT_TRUE(t.watches.windows.empty());

  // Other members first, then the other ranks, each in entity order; the
  // idle, the dead and the rivals are left out.
  const std::size_t hood = t.add(0, 29);
  const std::size_t member = t.add(0, 30);
  const std::size_t idle = t.add(0, 29);
  const std::size_t dead = t.add(0, 29);
  const std::size_t rival = t.add(1, 29);
  for (std::size_t i : {t.lieutenant, hood, member, dead, rival}) t.order(i, core::order_kind::kGoTo);
  t.fw.world.entities.set_alive(t.at(dead), 0);
  (void)idle;
  t.watches.build_tagged_rows();
  EXPECT_EQ(t.watches.list_ids, (std::vector<std::uint32_t>{core::entity_id(member), core::entity_id(t.lieutenant),
                                                            core::entity_id(hood)}));
  const std::string status = t.fw.facts->orders_status(member);
  EXPECT_EQ(t.watches.list_lines[0], t.fw.facts->person_label_text(member) + " " + status);
}

TEST(TaggedList, TwoLineRowsOpenOneWindowAndTheTitleBarIsTakenButStill) {
  Tagged t;
  t.order(t.lieutenant, core::order_kind::kGoTo);
  ASSERT_TRUE(t.watches.open_tagged_list(1));
  // The mode row: the right half selects two lines.
  const float mode_y = t.watches.list_y + 21 + static_cast<float>(t.watches.list_h) - 1;
  EXPECT_TRUE(t.watches.list_click(t.ctx, t.watches.list_x + 4 + static_cast<float>(t.watches.list_w) - 2, mode_y));
  EXPECT_FALSE(t.watches.one_line);
  ASSERT_EQ(t.watches.list_lines.size(), 2u);
  EXPECT_TRUE(t.press_line(1));
  EXPECT_TRUE(t.press_line(0));
  ASSERT_EQ(t.watches.windows.size(), 1u);
  EXPECT_EQ(t.watches.windows[0].entity, core::entity_id(t.lieutenant));

  const float x = t.watches.list_x;
  EXPECT_TRUE(t.watches.list_click(t.ctx, x + 30, t.watches.list_y + 5));
  EXPECT_TRUE(t.watches.list_open);
  EXPECT_EQ(t.watches.list_x, x);
  EXPECT_FALSE(t.watches.list_click(t.ctx, x - 1, t.watches.list_y + 5));
  EXPECT_TRUE(t.watches.list_click(t.ctx, x + 10, t.watches.list_y + 5));  // the close box
  EXPECT_FALSE(t.watches.list_open);
  // Closed, it takes nothing, and the watch windows get the press.
  EXPECT_FALSE(t.watches.list_click(t.ctx, x + 10, t.watches.list_y + 5));
}

TEST(TaggedList, AFontOfLineHeightZeroPicksNineRowLines) {
  Tagged t;
  const std::size_t hood = t.add(0, 29);
  t.order(t.lieutenant, core::order_kind::kGoTo);
  t.order(hood, core::order_kind::kGoTo);
  t.assets.text_font->line_height = 0;
  ASSERT_TRUE(t.watches.open_tagged_list(1));
  ASSERT_EQ(t.watches.list_ids.size(), 2u);
  EXPECT_TRUE(t.watches.list_click(t.ctx, t.watches.list_x + 20, t.watches.list_y + 21 + 9 + 2));
  ASSERT_EQ(t.watches.windows.size(), 1u);
  EXPECT_EQ(t.watches.windows[0].entity, t.watches.list_ids[1]);
  t.watches.draw_list(t.ctx);  // draws without dividing by the height
}

}  // namespace
}  // namespace vyr::game::ui
