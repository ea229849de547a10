// Armed street orders: arming by key, the MOVE TO and person clicks, the
// target check, STOP, the rotation glide and the session keys.
#include "game/ui/street/armed_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_context.h"
#include "core/world/order.h"
#include "tests/game/ui/street/street_orders_fixture.h"

namespace vyr::game::ui {
namespace {

using test::StreetOrders;

// Keeps the order of the keys, which matters because arm_by_key lets the last one decide.
InputActions keys_of(std::vector<platform::Key> keys) {
  platform::InputFrame in;
  for (platform::Key k : keys) in.keys.push_back(static_cast<std::uint8_t>(k));
  return InputActions::build(in);
}

TEST(StreetArmedOrders, MoveToSendsEveryUnitToTheCellAndKeepsTheSelection) {
  StreetOrders s;
  // add returns the index of the new person, which later serves as entity number in selections,
  // captions and orders.
  const std::size_t a = s.add(0, 28, 5, 5);
  const std::size_t b = s.add(0, 29, 6, 5);
  s.select(a);
  s.select(b);
  s.screen.open_order_box(s.ctx, 400, 300);
  s.screen.arm_by_key(keys_of({platform::Key::kF4}), s.armed, s.commands, s.cues);
  ASSERT_EQ(s.armed.state, ArmedOrder::kArmed);
  ASSERT_EQ(armed_mode_of(&s.armed), 3);

  // Pointing at the frame centre names the cell the camera looks at.
  EXPECT_TRUE(s.screen.click_armed(s.ctx, s.pointer(400, 300), s.armed, s.commands, s.cues, false));
  // One command is issued for each selected unit, although there was only one click.
  EXPECT_EQ(s.issued, (std::vector<CmdId>{CmdId::kArmedMoveTo, CmdId::kArmedMoveTo}));
  // Worked out with the same camera and an 800 x 600 view, so the expected cell follows the
  // fixture's camera position.
  const CellCoord want = s.camera.cell_at(400, 300, {800, 600});
  for (std::size_t u : {a, b}) {
    const core::Order* o = s.fw.world.orders.current_order(u);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, 0);
    EXPECT_EQ(o->target_x, want.c);
    EXPECT_EQ(o->target_y, want.r);
    // Both units get the same point within the cell.
    EXPECT_EQ(o->target_sub_x, 48);
    EXPECT_EQ(o->target_sub_y, 48);
  }
  // A single acceptance cue for the whole group, not one for each unit.
  EXPECT_EQ(s.cues.played, std::vector<int>{0});
  // The marks are cleared while the live selection stays, so the two must not be treated as one
  // list.
  EXPECT_TRUE(s.screen.marked.empty());
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{a, b}));
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  EXPECT_EQ(armed_mode_of(&s.armed), -1);
  EXPECT_FALSE(s.screen.order_box.is_open());
}

TEST(StreetArmedOrders, MoveToOffTheMapRefusesAndStaysArmed) {
  StreetOrders s;
  s.select(s.add(0, 28, 5, 5));
  s.screen.arm_by_key(keys_of({platform::Key::kF4}), s.armed, s.commands, s.cues);
  // The pointer stays at the frame centre and the camera moves, which brings a cell off the map
  // under it.
  s.look_at(-40, -40);
  s.screen.click_armed(s.ctx, s.pointer(400, 300), s.armed, s.commands, s.cues, false);
  EXPECT_TRUE(s.issued.empty());
  // Cue 1 answers a refusal, cue 0 an accepted order.
  EXPECT_EQ(s.cues.played, std::vector<int>{1});
  EXPECT_EQ(s.armed.state, ArmedOrder::kArmed);
  // The map's own size bounds it: one past the last column is off it too.
  s.look_at(static_cast<int>(s.fw.map().width_cells()), 2);
  s.screen.click_armed(s.ctx, s.pointer(400, 300), s.armed, s.commands, s.cues, false);
  EXPECT_TRUE(s.issued.empty());
  s.look_at(3, 3);
  s.screen.click_armed(s.ctx, s.pointer(400, 300), s.armed, s.commands, s.cues, false);
  // The order was still armed after two refusals, so this click works without pressing the key
  // again.
  EXPECT_EQ(s.issued, std::vector<CmdId>{CmdId::kArmedMoveTo});
}

TEST(StreetArmedOrders, TheTargetCheckRefusesUnmarkedCivilians) {
  struct Case {
    const char* name;
    std::uint8_t subtype;
    std::int32_t gang;
    std::uint8_t mark_bits;
    // The player is gang 0. A mark counts for him through the lowest bit here or through the value
    // 1 in marking_gang; the value 2 in both fields belongs to another gang and does not help.
    std::uint8_t marking_gang;
    bool issued;
    bool armed_after;
    int cue;  // -1 none
  };
  // Three outcomes are told apart: issued and disarmed with cue 0, refused and still armed with
  // cue 1, and ignored, which stays armed without a sound.
  const Case cases[] = {
      {"unmarked pedestrian", 16, -1, 0, 0, false, true, 1},
      {"pedestrian marked by bit", 16, -1, 1, 0, true, false, 0},
      {"pedestrian marked last by the player", 16, -1, 0, 1, true, false, 0},
      {"pedestrian marked for another gang", 16, -1, 2, 2, false, true, 1},
      {"police officer", 17, -1, 0, 0, true, false, 0},
      {"rival member", 30, 1, 0, 0, true, false, 0},
      {"a kind outside the targets is ignored", 12, -1, 0, 0, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreetOrders s;
    const std::size_t unit = s.add(0, 28, 5, 5);
    s.at(unit).hand_item(9, nullptr);  // a kill order needs a weapon
    s.select(unit);
    const std::size_t target = s.add(c.gang, c.subtype, 7, 7);
    s.at(target).mark_bits = c.mark_bits;
    s.at(target).marking_gang = c.marking_gang;
    s.armed.state = ArmedOrder::kArmed;
    s.armed.mode = 0;  // KILL
    // Called directly, without a click, so picking a person on screen plays no part in the result.
    s.screen.issue_armed_order(target, s.armed, s.commands, s.cues);
    EXPECT_EQ(s.issued.size(), c.issued ? 1u : 0u);
    if (c.issued) {
      EXPECT_EQ(s.issued[0], CmdId::kArmedKill);
      const core::Order* o = s.fw.world.orders.current_order(unit);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->target_entity, core::entity_id(target));
      // The order stores the target's tag beside its id. An index can be reused for another
      // person, and the tag then no longer matches.
      EXPECT_EQ(o->target_tag, s.at(target).tag);
    }
    EXPECT_EQ(s.armed.state, c.armed_after ? ArmedOrder::kArmed : ArmedOrder::kNone);
    EXPECT_EQ(s.cues.played, c.cue < 0 ? std::vector<int>{} : std::vector<int>{c.cue});
  }
}

TEST(StreetArmedOrders, APersonOrderIssuesOnADoubleClickAndCaptionsOnASingleOne) {
  StreetOrders s;
  s.select(s.add(0, 28, 5, 5));
  // Added without a cell, so he stands at the fixture's default place, which the pointer at 400,
  // 290 hits.
  const std::size_t rival = s.add(1, 30);
  s.screen.arm_by_key(keys_of({platform::Key::kF1}), s.armed, s.commands, s.cues);
  // The last argument says whether this is a double click. A single one only names the person and
  // leaves the order armed.
  s.screen.click_armed(s.ctx, s.pointer(400, 290), s.armed, s.commands, s.cues, false);
  EXPECT_TRUE(s.issued.empty());
  ASSERT_EQ(s.screen.captions.size(), 1u);
  EXPECT_EQ(s.screen.captions[0].entity, rival);
  EXPECT_EQ(s.armed.state, ArmedOrder::kArmed);
  s.screen.click_armed(s.ctx, s.pointer(400, 290), s.armed, s.commands, s.cues, true);
  EXPECT_EQ(s.issued, std::vector<CmdId>{CmdId::kArmedKill});
}

TEST(StreetArmedOrders, StopAndDisarming) {
  StreetOrders s;
  // Set by hand, since no unit is selected at this point.
  s.armed.state = ArmedOrder::kArmed;
  s.screen.open_order_box(s.ctx, 400, 300);
  // STOP with nothing selected closes the box, disarms and plays nothing.
  s.screen.arm_by_key(keys_of({platform::Key::kEnd}), s.armed, s.commands, s.cues);
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
  EXPECT_FALSE(s.screen.order_box.is_open());
  EXPECT_TRUE(s.issued.empty());
  EXPECT_TRUE(s.cues.played.empty());

  const std::size_t unit = s.add(0, 28, 5, 5);
  s.select(unit);
  s.screen.issue_stop(s.armed, s.commands, s.cues);
  // With a unit selected, STOP issues one command and plays the acceptance cue, unlike the empty
  // case above.
  EXPECT_EQ(s.issued.size(), 1u);
  EXPECT_EQ(s.cues.played, std::vector<int>{0});
  EXPECT_TRUE(s.screen.marked.empty());

  // A later key of the frame wins; a right click disarms first.
  s.screen.arm_by_key(keys_of({platform::Key::kF1, platform::Key::kF3}), s.armed, s.commands, s.cues);
  // F1 alone would have armed mode 0; F3 comes later and leaves mode 2.
  EXPECT_EQ(s.armed.mode, 2);
  platform::InputFrame right;
  right.right_click = true;
  s.screen.arm_by_key(InputActions::build(right), s.armed, s.commands, s.cues);
  EXPECT_EQ(s.armed.state, ArmedOrder::kNone);
}

// The distance covered by each step of a glide of `dx`, `dy` units.
std::vector<int> glide_steps(int dx, int dy, int& flips) {
  ArmedOrder a;
  a.state = ArmedOrder::kRotateGlide;
  // Asks for the view to be mirrored on arrival; the loop counts how often that happens.
  a.flip_pending = true;
  a.target_x = dx;
  a.target_y = dy;
  Camera cam;
  std::vector<int> steps;
  int last = 0;
  flips = 0;
  // The frame limit ends the loop even if the glide never arrives.
  for (int frame = 0; frame < 100 && a.state == ArmedOrder::kRotateGlide; ++frame) {
    const bool before = cam.mirrored;
    // The tiny addition keeps rounding from leaving a frame just short of a full step, so that
    // each frame runs one.
    step_rotate(a, 1.0 / 60.0 + 1e-9, cam);
    if (cam.mirrored != before) ++flips;
    const int now = dx != 0 ? static_cast<int>(cam.x) : static_cast<int>(cam.y);
    // Frames without movement are left out, so the list holds real steps only.
    if (now != last) steps.push_back(now - last);
    last = now;
  }
  return steps;
}

TEST(StreetRotate, TheGlideStepsAndFlipsOnceOnArrival) {
  int flips = 0;
  // A horizontal step is a quarter of the remaining way plus 1, cut to a multiple of 4 and at
  // least 4. From 1000 that is 251, cut to 248; the remaining 752 give 189, cut to 188. The steps
  // add up to exactly 1000.
  EXPECT_EQ(glide_steps(1000, 0, flips),
            (std::vector<int>{248, 188, 140, 104, 80, 60, 44, 32, 24, 20, 16, 12, 8, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(flips, 1);
  // Vertical steps follow the same rule without the cut to 4: 1000 / 4 + 1 = 251, then 749 / 4 + 1
  // = 188, ending in single units.
  EXPECT_EQ(glide_steps(0, 1000, flips), (std::vector<int>{251, 188, 141, 106, 79, 59, 45, 33, 25, 19, 14, 11, 8, 6,
                                                           4, 3, 3, 2, 1, 1, 1}));
  EXPECT_EQ(flips, 1);
  // Leftward glides use the same step sizes with the sign turned.
  EXPECT_EQ(glide_steps(-1000, 0, flips).front(), -248);
}

TEST(StreetRotate, ASlowFrameRunsEightStepsAndDropsTheRest) {
  ArmedOrder a;
  a.state = ArmedOrder::kRotateGlide;
  a.target_x = 4000;
  Camera cam;
  // Half a second is worth far more than eight steps, but the cap keeps a stalled frame from
  // jumping the glide ahead.
  step_rotate(a, 0.5, cam);
  // Eight steps of 4000 units: what the first eight of a glide cover.
  int x = 0;
  // The inner maximum keeps the glide moving near its end, and the outer minimum stops it from
  // passing 4000. The first step is (4000 / 4 + 1) / 4 * 4 = 1000.
  for (int i = 0; i < 8; ++i) x += std::min(4000 - x, std::max(4, ((4000 - x) / 4 + 1) / 4 * 4));
  EXPECT_EQ(a.glide_x, x);
  // The unused time is thrown away; if it were kept, the next frames would run extra steps to
  // catch up.
  EXPECT_NEAR(a.glide_time, 0.0, 1e-9);
  EXPECT_EQ(static_cast<int>(cam.x), x);
}

TEST(StreetRotate, APivotClickStartsAGlideToTheBlockCentre) {
  StreetOrders s;
  s.armed.state = ArmedOrder::kRotatePivot;
  s.look_at(7, 8);
  s.screen.click_armed(s.ctx, s.pointer(400, 300), s.armed, s.commands, s.cues, false);
  ASSERT_EQ(s.armed.state, ArmedOrder::kRotateGlide);
  const CellCoord cell = s.camera.cell_at(400, 300, {800, 600});
  // Integer division finds the start of the 5 x 5 block and + 2 its middle: column 13 gives 13 / 5
  // * 5 + 2 = 12.
  const ScreenPoint centre = iso_cell_origin(cell.c / 5 * 5 + 2, cell.r / 5 * 5 + 2);
  // Clearing the two low bits makes x a multiple of 4, in keeping with the horizontal steps of the
  // glide.
  EXPECT_EQ(s.armed.target_x, static_cast<int>(centre.x) & ~3);
  EXPECT_EQ(s.armed.target_y, static_cast<int>(centre.y));
  // The click itself does not mirror the view; the flip waits for the end of the glide.
  EXPECT_TRUE(s.armed.flip_pending);
}

TEST(StreetSessionKeys, TheTreasuryPhraseAndTheSpeedKeys) {
  struct Case {
    const char* name;
    // Matching carries over from frame to frame, so the phrase may arrive in pieces.
    std::vector<std::string> frames;  // typed text, one frame each
    bool set;
  };
  // In the second case the complete phrase follows a broken start and still fails: the text that
  // breaks one attempt does not also begin the next.
  const Case cases[] = {
      {"the phrase", {"BRASS ", "MONKEYS"}, true},
      {"a broken prefix, then the phrase", {"BRASS MONK", "BRASS MONKEYS"}, false},
      {"lower case", {"brass monkeys"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreetOrders s;
    s.fw.world.gangs[0].cash = 10;
    for (const std::string& text : c.frames) {
      platform::InputFrame in;
      in.text = text;
      s.screen.handle_session_keys(InputActions::build(in), in, false, false, "", nullptr, s.commands);
    }
    // The amount is set, not added, or the result would be 50010.
    EXPECT_EQ(s.fw.world.gangs[0].cash, c.set ? 50000 : 10);
  }

  StreetOrders s;
  s.fw.world.clock.set_speed(1);
  platform::InputFrame in;
  in.text = "]][";
  s.screen.handle_session_keys(InputActions::build(in), in, false, false, "", nullptr, s.commands);
  // The characters are handled one after another: from 1 up to 2 and 3, then back to 2.
  EXPECT_EQ(s.fw.world.clock.speed, 2);
  // With the book open the speed keys and "p" do nothing.
  in.text = "]p";
  // The third argument tells that the book is open.
  s.screen.handle_session_keys(InputActions::build(in), in, true, false, "", nullptr, s.commands);
  EXPECT_EQ(s.fw.world.clock.speed, 2);
  EXPECT_EQ(s.fw.world.clock.paused, 0);
  in.text = "p";
  s.screen.handle_session_keys(InputActions::build(in), in, false, false, "", nullptr, s.commands);
  EXPECT_EQ(s.fw.world.clock.paused, 1);
}

}  // namespace
}  // namespace vyr::game::ui
