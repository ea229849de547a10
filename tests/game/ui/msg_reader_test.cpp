// The message reader: the ten-a-category limit and the world deletes it
// makes, stepping and deleting, the button states and the counter, the body
// height, the alerts, the press-and-release buttons, the drag, the jumps
// and the world strip's icons.
#include "game/ui/msg_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_config.h"
#include "core/world/world.h"
#include "data/art/colour.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/input/input_actions.h"
#include "game/ui/ui_cues.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui {
namespace {

using R = MsgReader;

std::uint32_t button_colour(int k) { return assets::rgba(std::uint8_t(10 + k), 77, 3, 255); }
std::uint32_t icon_colour(int k) { return assets::rgba(std::uint8_t(k), 55, 4, 255); }

class CueLog final : public UiCues {
 public:
  void play_cue(int cue) override { cues.push_back(cue); }
  std::vector<int> cues;
};

// A reader over a world of its own, a 15-pixel font (glyphs 4 wide, every
// byte 5 pixels with the spacing) and flat art: every button frame is a 24 x
// 24 square of its own colour, every icon frame a 24 x 24 one.
struct ReaderFixture {
  core::World world;
  AppAssets assets;
  AppConfig config;
  Commands commands{world, nullptr};
  AppRefs refs;
  CueLog cues;
  R reader{refs, cues};
  present::Framebuffer frame{640, 480};
  Camera camera;
  FrameContext ctx;
  std::vector<CmdId> issued;

  ReaderFixture() {
    refs.config = &config;
    refs.assets = &assets;
    refs.world = &world;
    refs.world2 = &world;
    refs.commands = &commands;
    assets.text_font = test::ui::sized_font(4, 15, 4);
    assets.message_buttons.emplace();
    for (int k = 0; k < 14; ++k) assets.message_buttons->push_back(test::ui::solid_sprite(24, 24, button_colour(k)));
    assets.window_icons.emplace();
    for (int k = 0; k < 88; ++k) assets.window_icons->push_back(test::ui::solid_sprite(24, 24, icon_colour(k)));
    commands.on_result = [this](CmdId cmd, const CmdResult&) { issued.push_back(cmd); };
    ctx.frame = &frame;
    ctx.camera = &camera;
    ctx.ui_scale = 1;
    world.clock.set_speed(3);
  }

  // A telegram the world also holds, so that a delete by the reader shows.
  // Spread over the world's lists so that none fills: a full list would
  // drop its oldest itself and hide a delete the reader missed.
  void post_held(std::uint8_t kind, int world_id, int column = 5) {
    core::Telegram t;
    t.id = world_id;
    t.serial = 1;
    world.inbox.telegram_lists[static_cast<std::size_t>(world_id) % core::TelegramInbox::kGroups].push_back(t);
    reader.post(kind, "m", "body " + std::to_string(world_id), column, 7, false, world_id);
  }
  bool world_holds(int world_id) const {
    for (const auto& list : world.inbox.telegram_lists)
      for (const core::Telegram& t : list)
        if (t.id == world_id) return true;
    return false;
  }
  void frame_pass() {
    frame.clear(test::ui::kBackground);
    reader.layout(ctx);
    reader.draw(ctx);
  }
  // A bottom button's top-left in the frame.
  std::pair<float, float> button_at(int id) const {
    static const int offsets[] = {0, 24, 48, 72, 192, 216};
    const int k = id <= R::kNewest ? id - R::kOldest : 4 + (id - R::kJump);
    return {reader.x + 4.0f + float(offsets[k]), reader.y + float(reader.body_height + 45)};
  }
  // Press and release with the pointer at (x, y) for the press and (rx, ry)
  // for the release.
  void press_release(float x, float y, float rx, float ry) {
    reader.click(ctx, x, y);
    reader.pointer(true, x, y);
    reader.pointer(false, rx, ry);
  }
  void tap(int id) {
    const auto [bx, by] = button_at(id);
    press_release(bx + 5, by + 5, bx + 5, by + 5);
  }
  std::vector<int> ids() const {
    std::vector<int> v;
    for (const R::Entry& e : reader.entries) v.push_back(e.world_id);
    return v;
  }
};

TEST(MsgReader, TheEleventhOfACategoryPushesOutItsOldestAndDeletesItInTheWorld) {
  ReaderFixture f;
  f.post_held(8, 100);  // another category, older than all
  for (int i = 1; i <= 10; ++i) f.post_held(0, i);
  f.reader.open_at(0);
  f.reader.current = 3;  // world id 3
  f.post_held(0, 11);
  EXPECT_EQ(f.ids(), (std::vector<int>{100, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_FALSE(f.world_holds(1));
  EXPECT_TRUE(f.world_holds(100));
  EXPECT_EQ(f.reader.entries[std::size_t(f.reader.current)].world_id, 3);  // moved down with its entry

  // When the pushed-out one was current, the reading category's oldest
  // becomes current; one without a world id deletes nothing in the world.
  f.reader.current = 1;  // world id 2, the oldest combat message
  f.reader.post(0, "m", "b", 1, 1, false, 0);
  EXPECT_EQ(f.reader.entries[std::size_t(f.reader.current)].world_id, 3);
  EXPECT_TRUE(f.world_holds(100));
  EXPECT_EQ(f.reader.entries.back().id, 13);
  EXPECT_EQ(f.reader.entries.front().id, 1);
}

TEST(MsgReader, DeletingTheCurrentGoesToTheNextOfItsCategoryElseThePreviousElseNothing) {
  struct Case {
    std::vector<std::uint8_t> kinds;  // world ids 1, 2, ...
    int current;
    int deleted_world_id;
    int want_world_id;  // of the new current, 0 for none
  };
  const Case cases[] = {
      {{0, 3, 0, 0}, 2, 3, 4},  // the next combat message
      {{0, 3, 0, 1}, 3, 4, 3},  // the last one: the previous
      {{0, 3, 9}, 0, 1, 0},     // the only one
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) f.post_held(c.kinds[i], int(i) + 1);
    f.reader.open_at(0);
    f.reader.current = c.current;
    f.frame_pass();
    f.tap(R::kDelete);
    EXPECT_FALSE(f.world_holds(c.deleted_world_id));
    EXPECT_EQ(f.reader.entries.size(), c.kinds.size() - 1);
    const R::Entry* now = f.reader.current_entry();
    EXPECT_EQ(now != nullptr ? now->world_id : 0, c.want_world_id) << "current " << c.current;
  }
}

TEST(MsgReader, CounterAndButtonStatesFollowThePositionInTheCategory) {
  constexpr int N = R::kNormal;
  constexpr int D = R::kDisabled;
  struct Case {
    int posts;          // combat messages, placed but for the placeless index
    int placeless;      // index without a place, -1 none
    int current;        // index of the current one, -1 none
    int a, n;
    std::array<int, 6> states;  // 408 .. 413
  };
  const Case cases[] = {
      {3, -1, 1, 2, 3, {N, N, N, N, N, N}},
      {3, -1, 0, 1, 3, {D, D, N, N, N, N}},
      {3, -1, 2, 3, 3, {N, N, D, D, N, N}},
      {3, 1, 1, 2, 3, {N, N, N, N, D, N}},
      {0, -1, -1, 0, 0, {D, D, D, D, D, D}},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    for (int i = 0; i < c.posts; ++i) f.post_held(0, i + 1, i == c.placeless ? -1 : 4);
    f.post_held(3, 50);  // another category's message between none of them
    f.reader.open_at(0);
    f.reader.current = c.current;
    f.frame_pass();
    EXPECT_EQ(f.reader.position(), c.a);
    EXPECT_EQ(f.reader.category_count(), c.n);
    for (int k = 0; k < 6; ++k) {
      const int id = R::kOldest + (k < 4 ? k : 4 + (k - 4));
      const int want = c.states[std::size_t(k)];
      EXPECT_EQ(f.reader.button_state(id), want) << "button " << id << " of " << c.a << " / " << c.n;
      // A disabled button shows its disabled frame (10 .. 13, 8, 9).
      static const int disabled_frames[] = {10, 11, 12, 13, 8, 9};
      const auto [bx, by] = f.button_at(id);
      const bool shows = test::ui::at(f.frame, int(bx) + 1, int(by) + 1) == button_colour(disabled_frames[k]);
      EXPECT_EQ(shows, want == D) << "button " << id;
    }
  }
}

TEST(MsgReader, CounterTextIsDrawnCentredInItsBox) {
  // "2 / 3" and "0 / 0" are both 5 bytes: 2 digits and a slash 5 pixels
  // each, 2 spaces 5 each, minus nothing: 25 pixels centred in the 96-wide
  // box, so the title colour runs from 35.5 to 60 within it.
  for (const bool some : {true, false}) {
    ReaderFixture f;
    if (some)
      for (int i = 0; i < 3; ++i) f.post_held(0, i + 1);
    f.reader.open_at(0);
    if (some) f.reader.current = 1;
    f.frame_pass();
    EXPECT_EQ(f.reader.position(), some ? 2 : 0);
    const int box_x = int(f.reader.x) + 4 + 96;
    const int row_y = int(f.reader.y) + f.reader.body_height + 45 + (24 - 15) / 2;
    int first = -1;
    int last = -1;
    for (int x = box_x; x < box_x + 96; ++x) {
      if (test::ui::at(f.frame, x, row_y + 2) == 0xffc8e1ebu) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_EQ(first - box_x, (96 - 25) / 2);
    EXPECT_EQ(last - box_x, (96 - 25) / 2 + 23);  // the last glyph ends with its spacing
  }
}

TEST(MsgReader, BodyGrowsToFitAtOnceAndShrinksOnlyWhileAbove91) {
  ReaderFixture f;
  f.reader.open_at(0);
  const struct {
    const char* body;
    int want;
  } steps[] = {
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 165},
      {"a\nb", 45},
      {"1\n2\n3\n4\n5", 90},
      {"a", 90},  // at or below 91 it no longer shrinks
  };
  for (const auto& s : steps) {
    f.reader.post(4, "m", s.body, 1, 1, true, 0);
    f.reader.current = int(f.reader.entries.size()) - 1;
    f.reader.category = 1;
    f.frame_pass();
    EXPECT_EQ(f.reader.body_height, s.want) << s.body;
    EXPECT_EQ(f.reader.widgets().widgets()[10].rect.y, s.want + 45);  // the buttons follow
  }
  // Without a font the height is left as it is.
  f.assets.text_font.reset();
  f.reader.post(4, "m", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", 1, 1, true, 0);
  f.reader.current = int(f.reader.entries.size()) - 1;
  f.frame_pass();
  EXPECT_EQ(f.reader.body_height, 90);
}

TEST(MsgReader, AlertsPlayTheCueAndSlowTheGameUnlessSwitchedOff) {
  struct Case {
    bool quiet;
    bool category_off;
    bool autoplay;
    bool no_cue;
    bool cue;
    bool slowed;
  };
  const Case cases[] = {
      {false, false, false, false, true, true},  {false, false, false, true, false, true},
      {true, false, false, false, false, false}, {false, true, false, false, false, false},
      {false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    f.reader.quiet = c.quiet;
    f.reader.alerts_off[1] = c.category_off;
    f.config.autoplay = c.autoplay ? 1 : 0;
    f.reader.blink(2.0);
    f.reader.post(4, "m", "b", 1, 1, c.no_cue, 0);
    EXPECT_EQ(f.cues.cues == std::vector<int>{2}, c.cue);
    EXPECT_EQ(f.world.clock.speed, c.slowed ? 0 : 3);
    EXPECT_TRUE(f.reader.unread[1]);  // unread and the blink whatever the alert
    EXPECT_DOUBLE_EQ(f.reader.blink_until[1], 7000.0);
    EXPECT_FALSE(f.reader.open);
  }
}

TEST(MsgReader, BottomButtonsActOnTheReleaseOverThemAndOnlyThen) {
  ReaderFixture f;
  for (int i = 1; i <= 3; ++i) f.post_held(0, i);
  f.reader.open_at(0);
  f.frame_pass();
  ASSERT_EQ(f.reader.current, 2);
  f.cues.cues.clear();

  const auto [bx, by] = f.button_at(R::kOldest);
  f.reader.click(f.ctx, bx + 5, by + 5);
  EXPECT_EQ(f.reader.pressed, R::kOldest);
  EXPECT_TRUE(f.reader.captured);
  EXPECT_EQ(f.cues.cues, std::vector<int>{0});
  f.reader.pointer(true, bx + 5, by + 5);
  EXPECT_EQ(f.reader.current, 2);  // nothing yet while held
  f.reader.pointer(false, bx + 30, by + 5);  // let go over the next button
  EXPECT_EQ(f.reader.current, 2);
  EXPECT_EQ(f.reader.pressed, 0);
  EXPECT_FALSE(f.reader.captured);

  f.tap(R::kOldest);
  EXPECT_EQ(f.reader.current, 0);
  f.tap(R::kNext);
  EXPECT_EQ(f.reader.current, 1);
  f.tap(R::kNewest);
  EXPECT_EQ(f.reader.current, 2);
  f.tap(R::kPrevious);
  EXPECT_EQ(f.reader.current, 1);

  // A disabled button is not pressed at all.
  f.reader.current = 0;
  f.frame_pass();
  f.cues.cues.clear();
  const auto [px, py] = f.button_at(R::kPrevious);
  f.reader.click(f.ctx, px + 5, py + 5);
  EXPECT_EQ(f.reader.pressed, 0);
  EXPECT_FALSE(f.reader.captured);
  EXPECT_TRUE(f.cues.cues.empty());

  // The jump centres the street camera on the message's cell.
  f.tap(R::kJump);
  const ScreenPoint cell = iso_cell_origin(5, 7);
  EXPECT_EQ(f.camera.x, cell.x);
  EXPECT_EQ(f.camera.y, cell.y);
}

TEST(MsgReader, TabsAndTogglesActOnThePress) {
  ReaderFixture f;
  f.reader.open_at(0);
  f.frame_pass();
  const float ty = f.reader.y + 21 + 5;
  EXPECT_TRUE(f.reader.click(f.ctx, f.reader.x + 4 + 24 + 5, ty));  // tab 1
  EXPECT_TRUE(f.reader.alerts_off[1]);
  EXPECT_FALSE(f.reader.captured);
  EXPECT_TRUE(f.reader.click(f.ctx, f.reader.x + 100 + 48 + 5, ty));  // toggle 2
  EXPECT_EQ(f.world.inbox.mute[2], 1);
  EXPECT_EQ(f.issued, std::vector<CmdId>{CmdId::kToggleOptionFlag});
  EXPECT_EQ(f.cues.cues, (std::vector<int>{0, 0}));

  // Lit looks: a tab whose alerts are on, a toggle whose flag is set.
  f.frame_pass();
  auto lit = [&](int frame, float x) { return test::ui::at(f.frame, int(x) + 1, int(ty)) == icon_colour(frame); };
  EXPECT_TRUE(lit(49, f.reader.x + 4));
  EXPECT_FALSE(lit(50, f.reader.x + 4 + 24));
  EXPECT_TRUE(lit(84, f.reader.x + 100 + 48));
  EXPECT_FALSE(lit(83, f.reader.x + 100 + 24));
}

TEST(MsgReader, PlacedAtFirstThenDraggedInStepsOfFourAndClosedByItsBox) {
  ReaderFixture f;
  f.frame.resize(1280, 720);
  f.ctx.ui_scale = 2;
  f.reader.open_at(2);
  f.frame_pass();
  EXPECT_EQ(f.reader.x, 1280 - 600);
  EXPECT_EQ(f.reader.y, 70);  // not scaled

  const float gx = f.reader.x + 100;
  const float gy = f.reader.y + 10;
  EXPECT_EQ(f.reader.hover(f.ctx, gx, gy), 11);
  EXPECT_TRUE(f.reader.click(f.ctx, gx, gy));
  EXPECT_TRUE(f.reader.dragging);
  EXPECT_TRUE(f.reader.captured);
  f.reader.pointer(true, gx - 37, gy + 3);
  EXPECT_EQ(f.reader.x, 640);  // 643 down to a multiple of 4
  EXPECT_EQ(f.reader.y, 73);
  f.reader.pointer(false, gx - 37, gy + 3);
  EXPECT_FALSE(f.reader.dragging);
  EXPECT_FALSE(f.reader.captured);

  // Dragged beyond the frame, the next draw clamps it back.
  f.reader.click(f.ctx, f.reader.x + 100, f.reader.y + 10);
  f.reader.pointer(true, 5000, 5000);
  f.reader.pointer(false, 5000, 5000);
  f.frame_pass();
  EXPECT_EQ(f.reader.x, 1280 - 496);
  EXPECT_EQ(f.reader.y, 720 - (91 + 73) * 2);

  EXPECT_EQ(f.reader.hover(f.ctx, f.reader.x + 20, f.reader.y + 10), 8);
  EXPECT_EQ(f.reader.hover(f.ctx, f.reader.x - 1, f.reader.y + 10), -1);
  EXPECT_TRUE(f.reader.click(f.ctx, f.reader.x + 20, f.reader.y + 10));
  EXPECT_FALSE(f.reader.open);
  EXPECT_FALSE(f.reader.click(f.ctx, f.reader.x + 20, f.reader.y + 10));
  EXPECT_EQ(f.reader.hover(f.ctx, f.reader.x + 20, f.reader.y + 10), -1);
}

TEST(MsgReader, KeysAndTheStripJumpToTheNewestPlacedMessage) {
  ReaderFixture f;
  f.reader.post(3, "m", "b", 9, 2, true, 0);
  f.reader.post(3, "m", "b", -1, 0, true, 0);  // newest, but placeless
  platform::InputFrame input;
  input.keys.push_back(static_cast<std::uint8_t>(platform::Key::kF6));
  InputActions actions = InputActions::build(input);

  input.ctrl = true;
  f.reader.jump_key(actions, input, f.camera);
  const ScreenPoint cell = iso_cell_origin(9, 2);
  EXPECT_EQ(f.camera.x, cell.x);
  EXPECT_FALSE(f.reader.open);

  input.ctrl = false;
  f.reader.jump_key(actions, input, f.camera);
  EXPECT_TRUE(f.reader.open);
  EXPECT_EQ(f.reader.category, 1);
  EXPECT_EQ(f.reader.current, 1);  // the newest, placed or not
  EXPECT_FALSE(f.reader.unread[1]);

  // The strip: once per secondary press; blocked or let go re-arms it.
  f.camera.x = 0;
  EXPECT_TRUE(f.reader.jump_button(R::kPrevious, true, false, f.camera));
  EXPECT_EQ(f.camera.x, cell.x);
  f.camera.x = 0;
  EXPECT_FALSE(f.reader.jump_button(R::kPrevious, true, false, f.camera));
  EXPECT_FALSE(f.reader.jump_button(R::kPrevious, true, true, f.camera));
  EXPECT_TRUE(f.reader.jump_button(R::kPrevious, true, false, f.camera));
  EXPECT_FALSE(f.reader.jump_button(R::kPrevious, false, false, f.camera));
  EXPECT_FALSE(f.reader.jump_button(R::kOldest, true, false, f.camera));  // category 0 is empty
}

TEST(MsgReader, StripIconsBlinkForFiveSecondsAndShowTheSwitches) {
  ReaderFixture f;
  f.reader.alerts_off[2] = true;
  f.reader.post(0, "m", "b", 1, 1, true, 0);  // blinks until 5000
  f.reader.blink(0.001);                       // the first flip: on
  EXPECT_EQ(f.reader.strip_icon(0), 49);
  EXPECT_EQ(f.reader.strip_icon(1), -1);
  EXPECT_EQ(f.reader.strip_icon(2), 57 + 2);
  EXPECT_EQ(f.reader.strip_icon(4), 53);
  f.reader.blink(1.0);  // 1001 ms: the flip time itself is not past
  EXPECT_EQ(f.reader.strip_icon(0), 49);
  f.reader.blink(0.0005);  // now it is: off
  EXPECT_EQ(f.reader.strip_icon(0), -1);
  f.reader.blink(0.5);  // no flip before a second has passed
  EXPECT_EQ(f.reader.strip_icon(0), -1);
  f.reader.blink(0.6);  // on again
  EXPECT_EQ(f.reader.strip_icon(0), 49);
  f.reader.blink(4.0);  // past the five seconds
  f.reader.blink(1.1);
  EXPECT_EQ(f.reader.strip_icon(0), -1);
  f.reader.quiet = true;
  EXPECT_EQ(f.reader.strip_icon(4), 61);
  EXPECT_EQ(f.reader.strip_icon(5), -1);
  EXPECT_EQ(f.reader.strip_icon(-1), -1);
}

TEST(MsgReader, CategoriesAndTitlesOfTheKinds) {
  const int want[] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 3, 3};
  for (int kind = 0; kind < 12; ++kind) EXPECT_EQ(R::category_of(std::uint8_t(kind)), want[kind]) << kind;
  EXPECT_EQ(R::category_of(200), 3);
  EXPECT_STREQ(R::category_title(1), "Ostrevane and Police");
  EXPECT_STREQ(R::category_title(3), "Waiting/Priority");
}

}  // namespace
}  // namespace vyr::game::ui
