/*
 * Feeds hand-made input frames to the book and checks the UI state, sounds, drag messages and
 * callbacks that result. Pointer tests go through update_input, where a press or a release shows
 * only as a change from the frame before, so the order of the calls matters. Key tests build an
 * InputActions from a frame and hand both to the book; the remaining counts tell whether a key was
 * consumed. Time moves only through tick. Most cases build a new BookRig, since presses, payload,
 * log and played cues persist in it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/ui/book/book_screen.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

using test::BookRig;
using test::Log;

// The left button has only its held state, so a click takes two frames, one held and one not. The
// right button also has a flag for the frame in which it goes down.
struct Pointer {
  float x = 0.0f;
  float y = 0.0f;
  bool held = false;
  bool right_click = false;
  bool right_held = false;
};

// One frame of the input step at the pointer.
platform::InputFrame frame(BookRig& rig, Pointer p) {
  // The rig's own press and payload are passed in, so a gesture continues from one call to the
  // next.
  platform::InputFrame in;
  in.mouse_x = p.x;
  in.mouse_y = p.y;
  in.left_held = p.held;
  in.right_click = p.right_click;
  in.right_held = p.right_held;
  rig.book->update_input(rig.ctx, in, rig.press, rig.payload);
  return in;
}

TEST(BookInput, PressesWithinHalfASecondMakeADoubleClickAndAThirdDoesNot) {
  BookRig rig;
  platform::InputFrame idle;
  // Press, release, press ... each 0.1 s long, the presses 0.4 s apart;
  // after a double click no window opens until 2 s have passed (at 2.4 s)
  // with the button up.
  const struct {
    // The press at 0.8 s is also 0.4 s after the one before, but that one completed a double
    // click. The press at 2.35 s comes 1.95 s after the double click, still too early. The release
    // at 2.45 s is the first frame past 2.4 s with the button up, and the press at 2.6 s counts as
    // double again.
    double at;
    bool held;
    bool double_click;
  } steps[] = {{0.0, true, false},  {0.1, false, false}, {0.4, true, true},   {0.5, false, false},
               {0.8, true, false},  {0.9, false, false}, {2.3, false, false}, {2.35, true, false},
               {2.45, false, false}, {2.6, true, true}};
  double now = 0.0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.at);
    // tick takes the time since the last step, not the time of day, and runs before the input so
    // that the press is judged at its own moment.
    rig.book->tick(rig.ctx, idle, s.at - now, rig.roster_hover);
    now = s.at;
    frame(rig, {10, 10, s.held});
    EXPECT_EQ(rig.ui.double_click, s.double_click);
  }
}

// A rig with one gang member as the only roster entry, and the watch callback recording whom it is
// called for. The callback captures this, so the rig must stay where it was built.
struct RosterRig : BookRig {
  std::size_t member = 0;
  std::vector<std::uint64_t> watched;
  RosterRig() {
    member = city.add_person(0, 29);
    ui.roster = {member};
    book->watch_person = [this](const FrameContext&, std::uint64_t e) { watched.push_back(e); };
  }
};

TEST(BookInput, APortraitPressOpensTheWatchAndAMovedOneArmsADrag) {
  RosterRig rig;
  // Press and release at one point on the portrait. The watch opens and no payload is armed.
  frame(rig, {60, 70, true});
  frame(rig, {60, 70, false});
  EXPECT_EQ(rig.watched, (std::vector<std::uint64_t>{rig.member}));
  EXPECT_FALSE(rig.payload.armed());

  rig.watched.clear();
  testing::internal::CaptureStdout();
  frame(rig, {60, 70, true});
  // One pixel of travel with the button held is enough to turn the press into a drag.
  frame(rig, {61, 70, true});
  EXPECT_TRUE(rig.press.dragging);
  EXPECT_EQ(rig.payload.kind, 3);
  EXPECT_EQ(rig.payload.entity, static_cast<std::int64_t>(rig.member));
  EXPECT_EQ(rig.payload.tag_plus_one, static_cast<std::int32_t>(rig.city.world.entities.entities[rig.member].tag + 1));
  frame(rig, {61, 70, false});  // dropped on the card: no zone
  const std::string out = testing::internal::GetCapturedStdout();
  // Once a press has become a drag, its release no longer opens the watch, even over the same
  // portrait.
  EXPECT_TRUE(rig.watched.empty());
  EXPECT_FALSE(rig.payload.armed());
  EXPECT_EQ(out, "[drag] payload 3 armed (entity " + std::to_string(rig.member) + ")\n[drag] payload 3 cancelled (silent)\n");
}

TEST(BookInput, DropsFindTheirVerbByPayloadAndZone) {
  struct Case {
    const char* what;
    int kind;
    int right_page;
    float x, y;
    bool lieutenant;
    // Empty when the drop has no verb and must be cancelled.
    std::optional<DragVerb> verb;
  };
  // The zones depend on the right page as well as on the point. With the hire page open, x = 400
  // is on the hire side while x = 324, its very edge, is not. A person for hire dropped on the
  // team gets a verb that depends on whether the gang already has a lieutenant.
  const Case cases[] = {
      {"member into the pool", 3, 2, 260, 300, false, DragVerb::kToPool},
      {"member into the roster column", 3, 2, 20, 100, false, DragVerb::kPromoteMember},
      {"listed person into the team", 1, 2, 100, 300, false, DragVerb::kAssign},
      {"lieutenant into the team", 2, 2, 100, 300, false, std::nullopt},
      {"lieutenant onto the hire side", 2, 5, 400, 100, false, DragVerb::kDemote},
      {"lieutenant onto the hire edge itself", 2, 5, 324, 100, false, std::nullopt},
      {"for hire, no lieutenant yet", 6, 6, 100, 300, false, DragVerb::kHireAsLieutenant},
      {"for hire, with a lieutenant", 6, 6, 100, 300, true, DragVerb::kHireAsMember},
      {"for hire onto the hire side", 6, 5, 400, 100, true, std::nullopt},
      {"for hire into the pool", 6, 5, 260, 300, true, DragVerb::kHireToPool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BookRig rig;
    // Subtype 28 is what makes the gang count as having a lieutenant.
    if (c.lieutenant) rig.city.add_person(0, 28);
    rig.ui.right_page = c.right_page;
    std::vector<std::pair<DragVerb, std::int64_t>> called;
    rig.book->hooks.drag_verb = [&](DragVerb v, std::int64_t arg) { called.emplace_back(v, arg); };
    // A person for hire is carried in the third field with -1 as the entity; the other kinds carry
    // the entity in the second field. The verb's argument is whichever is set: 77 for kind 6,
    // otherwise 41.
    rig.payload = DragPayload{c.kind, c.kind == 6 ? -1 : 41, c.kind == 6 ? 77 : -1, 0, 5};
    // With the payload armed and the button marked as held, the single frame below reads as the
    // release, so no press or move has to be played first.
    rig.press.held = true;
    testing::internal::CaptureStdout();
    frame(rig, {c.x, c.y, false});
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.verb) {
      ASSERT_EQ(called.size(), 1u);
      EXPECT_EQ(called[0].first, *c.verb);
      EXPECT_EQ(called[0].second, c.kind == 6 ? 77 : 41);
      // A drop that finds its verb prints nothing; only a cancelled one leaves a line.
      EXPECT_EQ(out, "");
    } else {
      EXPECT_TRUE(called.empty());
      EXPECT_EQ(out, "[drag] payload " + std::to_string(c.kind) + " cancelled (silent)\n");
    }
    // The payload is spent either way, so it cannot be dropped a second time.
    EXPECT_FALSE(rig.payload.armed());
  }
}

TEST(BookInput, AShortRightClickCancelsTheBookingAndAMovedOneDoesNot) {
  // The limit lies between the two: 6 pixels of travel still count as a click, 7 do not.
  for (const float travel : {7.0f, 6.0f}) {
    SCOPED_TRACE(travel);
    BookRig rig;
    rig.ui.order_kind = 5;
    // Down, move, up. The middle frame keeps the button held at the new place, and the outcome is
    // read after the release.
    frame(rig, {200, 200, false, true, true});
    frame(rig, {200 + travel, 200, false, false, true});
    frame(rig, {200 + travel, 200, false, false, false});
    if (travel > 6.0f) {
      EXPECT_EQ(rig.ui.order_kind, 5);
      EXPECT_TRUE(rig.ui.status.empty());
      EXPECT_TRUE(rig.cues.played.empty());
    } else {
      EXPECT_EQ(rig.ui.order_kind, -1);
      EXPECT_EQ(rig.ui.status, "Order cancelled.");
      EXPECT_EQ(rig.cues.played, (std::vector<int>{0}));
    }
    // The release disarms the press whether or not it cancelled the order.
    EXPECT_FALSE(rig.book->right_press().armed);
  }
}

// Key codes and typed text are separate channels of a frame; the badge test below uses only the
// text.
platform::InputFrame keys(std::vector<platform::Key> list, std::string text = {}) {
  platform::InputFrame in;
  for (platform::Key k : list) in.keys.push_back(static_cast<std::uint8_t>(k));
  in.text = std::move(text);
  return in;
}

TEST(BookInput, BusyTextFieldsBlockSpreadKeysAndSwallowTheCloseKey) {
  BookRig rig;
  rig.ui.set_mode(rig.dialog, 7, 2, false);
  rig.ui.clipboard_open = true;
  rig.ui.clipboard_typing = true;
  platform::InputFrame in = keys({platform::Key::kF1});
  InputActions actions = InputActions::build(in);
  // Typing in the clipboard holds the spread key back but does not consume it: the same actions
  // open the gang spread further down, once typing has ended.
  rig.book->handle_keys(rig.ctx, actions, in, false);
  EXPECT_EQ(rig.ui.left_page, 7);

  platform::InputFrame q = keys({platform::Key::kCtrlQ});
  q.escape = true;
  InputActions close = InputActions::build(q);
  // Makes sure the key produces the action at all, or the zero counts below would prove nothing.
  ASSERT_GT(close.count(0, kScreenBook), 0);
  // False means the book should not close, yet both actions are used up, so no later handler sees
  // the key that the text field swallowed.
  EXPECT_FALSE(rig.book->take_close_key(close));
  EXPECT_EQ(close.count(35, kScreenBook), 0);
  EXPECT_EQ(close.count(0, kScreenBook), 0);

  rig.ui.clipboard_typing = false;
  rig.book->handle_keys(rig.ctx, actions, in, false);
  EXPECT_EQ(rig.ui.left_page, 3);
  EXPECT_EQ(rig.ui.right_page, 2);
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0}));
  InputActions again = InputActions::build(q);
  EXPECT_TRUE(rig.book->take_close_key(again));
  rig.ui.book_open = false;
  InputActions closed = InputActions::build(q);
  EXPECT_FALSE(rig.book->take_close_key(closed));
  EXPECT_EQ(closed.count(35, kScreenBook), 1);  // left for others
}

TEST(BookInput, SpreadKeysOpenTheirSpreads) {
  using platform::Key;
  struct Case {
    Key key;
    int left, right;
  };
  const Case cases[] = {{Key::kF1, 3, 2},   {Key::kF2, 7, 2},   {Key::kF3, 8, 8},   {Key::kF4, 14, 2},
                        {Key::kF5, 11, 9},  {Key::kF6, 12, 12}, {Key::kF7, 2, 2},   {Key::kF8, 13, 7},
                        {Key::kCtrlL, 13, 13}, {Key::kCtrlS, 13, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    BookRig rig;
    // No row of the table ends at 7, 7, so a key that did nothing would fail its case.
    rig.ui.set_mode(rig.dialog, 7, 7, false);
    // Seeds for two side effects: only F3 clears the lawyer's entry, and only F5 sets the news
    // section back to 0.
    rig.ui.lawyer_entry = "Smith";
    rig.ui.news_section = 3;
    platform::InputFrame in = keys({c.key});
    InputActions actions = InputActions::build(in);
    rig.book->handle_keys(rig.ctx, actions, in, false);
    EXPECT_EQ(rig.ui.left_page, c.left);
    EXPECT_EQ(rig.ui.right_page, c.right);
    EXPECT_EQ(rig.ui.lawyer_entry.empty(), c.key == Key::kF3);
    EXPECT_EQ(rig.ui.news_section, c.key == Key::kF5 ? 0 : 3);
    EXPECT_EQ(rig.cues.played, (std::vector<int>{0}));
    // Ctrl+L and Ctrl+S open the same spread; the panel and the list mode are checked for saving
    // only.
    if (c.key == Key::kCtrlS) {  // saving opens the slot list whatever the slots hold
      EXPECT_EQ(rig.ui.save_load.panel, 1);
      EXPECT_EQ(rig.ui.save_load.list_mode, 4);
    }
  }
}

TEST(BookInput, NumberKeysPressTheOtherRosterBadges) {
  BookRig rig;
  for (int i = 0; i < 3; ++i) rig.ui.roster.push_back(rig.city.add_person(0, 28));
  // The pick counts from 0, so this is the third badge. Key 3 would pick it again and does
  // nothing, key 2 presses the second badge (710), and key 5 has no badge among three.
  rig.ui.roster_pick = 2;
  rig.chrome->tail = {{709, {0, 0, 1, 1}}, {710, {0, 0, 1, 1}}, {711, {0, 0, 1, 1}}, {739, {0, 0, 1, 1}}};
  for (const auto& [text, want] : {std::pair{"3", Log{}}, std::pair{"2", Log{"tail click 710"}},
                                   std::pair{"5", Log{}}, std::pair{"h", Log{"tail click 739"}}}) {
    SCOPED_TRACE(text);
    rig.log.clear();
    platform::InputFrame in = keys({}, text);
    InputActions actions = InputActions::build(in);
    rig.book->handle_keys(rig.ctx, actions, in, false);
    EXPECT_EQ(rig.log, want);
  }
}

// Walks the prompt's answers through on_prompt_result, then checks the step back to the previous
// spread and the dismissal of a dialog.
TEST(BookInput, PromptResults) {
  struct Case {
    int value;
    bool halted;
    bool target_staged;
    // What on_prompt_result returns: true when the book dealt with the answer, false when it did
    // not.
    bool result;
    bool open_after;
    int forwarded;
    const char* status;
  };
  // Answer 1 closes the book only while the world runs. Answer 2 takes back one step: a staged
  // target first, keeping the order, or else the order itself. Answer 4 counts as handled in both
  // states but reaches the reset hook only while the world runs. Answer 9 is not handled.
  const Case cases[] = {
      {1, true, false, false, true, 0, ""},
      {1, false, false, true, false, 0, ""},
      {2, false, false, true, true, 0, "Order cancelled."},
      {2, true, true, true, true, 0, "Pick a target on the map."},
      {4, true, false, true, true, 0, ""},
      {4, false, false, true, true, 1, ""},
      {9, false, false, false, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.halted ? " halted" : " running"));
    BookRig rig;
    rig.city.world.halted = c.halted ? 1 : 0;
    rig.ui.clipboard_open = true;
    rig.ui.order_kind = 4;
    rig.ui.target_set = c.target_staged;
    // Set in all the cases, so answer 2 is seen to clear the person even when no target was
    // staged.
    rig.ui.target_person = 12;
    int forwarded = 0;
    rig.book->set_reset_hook([&] { ++forwarded; });
    EXPECT_EQ(rig.book->on_prompt_result(static_cast<ModalLayer>(c.value)), c.result);
    EXPECT_EQ(rig.ui.book_open, c.open_after);
    // The clipboard follows the book: closing the book closes it too, and the other answers leave
    // it open.
    EXPECT_EQ(rig.ui.clipboard_open, c.open_after);
    EXPECT_EQ(forwarded, c.forwarded);
    EXPECT_EQ(rig.ui.status, c.status);
    if (c.value == 2) {
      EXPECT_EQ(rig.ui.order_kind, c.target_staged ? 4 : -1);  // unstaging keeps the order
      EXPECT_FALSE(rig.ui.target_set);
      EXPECT_EQ(rig.ui.target_person, -1);
      EXPECT_EQ(rig.cues.played, (std::vector<int>{0}));
    }
  }
  // Three spreads in a row, then one step back. The left page returns to 3 and the right page to
  // 7, so the result is not the pair 3, 2 that was set second.
  BookRig rig;
  rig.ui.set_mode(rig.dialog, 7, 7, false);
  rig.ui.set_mode(rig.dialog, 3, 2, false);
  rig.ui.set_mode(rig.dialog, 11, 9, false);
  EXPECT_TRUE(rig.book->on_prompt_result(ModalLayer::kPreviousSpread));
  EXPECT_EQ(rig.ui.left_page, 3);
  EXPECT_EQ(rig.ui.right_page, 7);
  int no = 0;
  rig.dialog.open = 1;
  rig.dialog.on_no = [&] { ++no; };
  // Dismissing a dialog counts as answering no: its callback runs once and the dialog closes.
  EXPECT_TRUE(rig.book->on_prompt_result(ModalLayer::kDismissDialog));
  EXPECT_EQ(no, 1);
  EXPECT_EQ(rig.dialog.open, 0);
}

TEST(BookInput, ReturnAnswersTheOpenBooksDialog) {
  BookRig rig;
  int yes = 0;
  rig.dialog.open = 1;
  rig.dialog.text = "Sure?";
  rig.dialog.on_yes = [&] { ++yes; };
  platform::InputFrame in;
  in.enter = true;
  // With the book closed the key must leave the dialog alone, although it is open and has a yes
  // callback.
  rig.ui.book_open = false;
  InputActions closed = InputActions::build(in);
  rig.book->confirm_dialog_key(closed);
  EXPECT_EQ(yes, 0);
  rig.ui.book_open = true;
  InputActions actions = InputActions::build(in);
  rig.book->confirm_dialog_key(actions);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(rig.dialog.open, 0);
  EXPECT_TRUE(rig.dialog.text.empty());
  // The confirming action is used up, so the same key press cannot trigger anything else in the
  // book.
  EXPECT_EQ(actions.count(2, kScreenBook), 0);
}

TEST(BookInput, TickRoundsTheClockAndTimesTheBadgeUnderThePointer) {
  BookRig rig;
  rig.ui.roster = {rig.city.add_person(0, 28), rig.city.add_person(0, 28)};
  platform::InputFrame in;
  in.mouse_x = 20;
  // Badges start at y = 47 and follow every 52 pixels, so this is 10 pixels into the second one.
  in.mouse_y = 47 + 52 + 10;  // the second badge
  rig.book->tick(rig.ctx, in, 1.0 / 60.0, rig.roster_hover);
  // 16.67 ms rounds up to 17; a further 250 ms makes 266.67, which rounds to 267.
  EXPECT_EQ(rig.ui.book_clock_ms, 17u);
  // Hover counts badges from 1, and 0 means none, unlike the roster pick. The tick that first
  // finds the badge starts its time at 0, and later ticks add to it.
  EXPECT_EQ(rig.roster_hover.badge, 2);
  EXPECT_DOUBLE_EQ(rig.roster_hover.seconds, 0.0);
  rig.book->tick(rig.ctx, in, 0.25, rig.roster_hover);
  EXPECT_EQ(rig.ui.book_clock_ms, 267u);
  EXPECT_DOUBLE_EQ(rig.roster_hover.seconds, 0.25);
  in.mouse_x = 49;  // the right edge is outside
  rig.book->tick(rig.ctx, in, 0.25, rig.roster_hover);
  EXPECT_EQ(rig.roster_hover.badge, 0);

  // Sets the pointer and the held button without running an input step.
  rig.book->set_pointer(rig.ctx, [] {
    platform::InputFrame p;
    p.mouse_x = 12;
    p.mouse_y = 34;
    p.left_held = true;
    return p;
  }());
  EXPECT_FLOAT_EQ(rig.book->pointer_x(), 12.0f);
  EXPECT_TRUE(rig.ui.left_held);
}

TEST(BookInput, PlanKeysZoomAndPanTheMap) {
  BookRig rig;
  // Picked so that the pan comes out even: 10 pixels at 0.5 are 20 world units, taken off the
  // centre at 1000.
  rig.ui.plan_pixel_scale = 0.5f;
  rig.ui.plan_centre_x = 1000.0f;
  platform::InputFrame in;
  in.space = true;
  in.pan_x = 10.0f;
  InputActions actions = InputActions::build(in);
  rig.book->handle_keys(rig.ctx, actions, in, true);
  EXPECT_EQ(rig.ui.plan_level, 1);
  EXPECT_FLOAT_EQ(rig.ui.plan_centre_x, 980.0f);  // mirrored: 10 x -1 / 0.5
  // The pan is zeroed once the plan has used it, so nothing later in the frame moves by it again.
  EXPECT_EQ(in.pan_x, 0.0f);
  // The wheel outside the plan's panel is left for others.
  platform::InputFrame wheel;
  wheel.zoom = 1.1f;
  wheel.mouse_x = 10;
  wheel.mouse_y = 10;
  // Built once and passed again after the pointer moves, since the wheel and its position are read
  // from the frame itself.
  InputActions none = InputActions::build(wheel);
  rig.book->handle_keys(rig.ctx, none, wheel, false);
  EXPECT_EQ(rig.ui.plan_level, 1);
  EXPECT_FLOAT_EQ(wheel.zoom, 1.1f);
  // Inside it (the right page: 325, 40, 273 x 419) it zooms in around the
  // pointer: 1 / 0.5 - 1 / 0.20833333 = -2.8 world pixels per frame pixel.
  wheel.mouse_x = 461.5f + 10.0f;
  wheel.mouse_y = 249.5f;
  rig.book->handle_keys(rig.ctx, none, wheel, false);
  EXPECT_EQ(rig.ui.plan_level, 2);
  EXPECT_NEAR(rig.ui.plan_centre_x, 980.0f - 28.0f, 1e-3);
  // A used wheel goes back to 1, the factor that zooms nothing.
  EXPECT_FLOAT_EQ(wheel.zoom, 1.0f);
}

}  // namespace
}  // namespace vyr::game::ui::book
