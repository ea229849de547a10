// The street screen's picking, selection, band, team keys, markers and
// zoom, over a small city with the player's gang 0.
#include "game/ui/street/street_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_context.h"
#include "core/world/order.h"
#include "game/input/input_actions.h"
#include "game/ui/plan_views.h"
#include "platform/input/input_frame.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::ui {
namespace {

using core::Entity;

// Checks the street screen by placing persons in a small world, calling the screen directly and
// comparing its answers. Street owns the world, the frame, the camera and the screen, and records
// what the screen reports through its callbacks. The camera starts on cell (2, 2), where add also
// puts a person by default, so someone added without a position stands at (400, 300). Persons are
// named by their index in the entity store; the renderer's lists and the commander field use
// core::entity_id instead. drag and press_keys turn one gesture into the input frames the screen
// reads.
struct Street {
  test::FactsWorld fw;
  present::Framebuffer frame{800, 600};
  Camera camera;
  PopupCell popup;
  FrameContext ctx{&frame, &camera, 1, &popup};
  StreetScreen screen;
  std::vector<std::uint64_t> captions;
  std::vector<std::pair<float, float>> boxes_opened;
  int boxes_closed = 0;

  Street() {
    // The screen keeps addresses inside fw and the callbacks capture this, so a Street has to stay
    // where it was built: a copy's screen would still work on the first one's world and lists.
    screen.world = &fw.world;
    screen.facts = fw.facts.get();
    screen.on_person_caption = [this](std::uint64_t i) { captions.push_back(i); };
    // Clearing empties the record, so captions holds what was asked for since the last clear, not
    // since the start.
    screen.on_clear_captions = [this] { captions.clear(); };
    screen.on_open_order_box = [this](float x, float y) { boxes_opened.emplace_back(x, y); };
    screen.on_close_order_box = [this] { ++boxes_closed; };
    look_at(2, 2);
  }
  core::World& world() { return fw.world; }
  Entity& at(std::size_t i) { return fw.world.entities.entities[i]; }
  // Writes the position after add_person has made the entity. The order store is not rebound here,
  // so a test that pushes orders calls rebind itself once its persons are in place.
  std::size_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x = 2, std::uint16_t y = 2,
                  std::uint8_t sub_x = 48, std::uint8_t sub_y = 48) {
    const std::size_t i = fw.add_person(gang, subtype);
    at(i).x = x;
    at(i).y = y;
    at(i).sub_x = sub_x;
    at(i).sub_y = sub_y;
    return i;
  }
  std::size_t add_boss() {
    const std::size_t i = add(0, 31);
    // What makes him the boss is this entry, not his subtype: a person of subtype 31 without it is
    // an ordinary crew head who can be selected.
    fw.world.boss_ids[0] = core::entity_id(i);
    return i;
  }
  // The camera centred on a cell's middle: a person there stands at the
  // frame's centre, his box 20 x 48 pixels from (390, 256).
  void look_at(int c, int r) {
    const ScreenPoint p = iso_subcell_origin(c, r, 48, 48);
    camera.x = p.x;
    camera.y = p.y;
  }
  // The street point under a frame point.
  ScreenPoint under(float px, float py) const {
    // Undoes the view: the distance from the frame's centre is divided by the zoom, and its sign
    // turns on the mirrored view. The y offset is in frame pixels, so it comes off before the
    // division. At zoom 1.1 the frame point x = 650 lies 250 / 1.1 = 227.3 units from camera.x.
    const float m = camera.mirrored ? -1.0f : 1.0f;
    return {camera.x + m * (px - 400.0f) / camera.zoom,
            camera.y + m * (py - 300.0f - camera.y_offset) / camera.zoom};
  }
  // Plays a whole band: the press at one corner, a frame with the button held at the other, and a
  // frame with the button up, which ends it. A plain drag replaces the selection; with ctrl it
  // toggles.
  void drag(float x0, float y0, float x1, float y1, bool ctrl = false) {
    screen.start_band(x0, y0);
    platform::InputFrame in;
    in.ctrl = ctrl;
    in.left_held = true;
    in.mouse_x = x1;
    in.mouse_y = y1;
    screen.band_select(ctx, in, false);
    in.left_held = false;
    screen.band_select(ctx, in, false);
  }
  void press_keys(const char* text) {
    platform::InputFrame in;
    in.text = text;
    const InputActions actions = InputActions::build(in);
    screen.handle_selection_input(ctx, actions, in, false, 0.0);
  }
};

TEST(StreetPicking, TheLowestBoxWinsAndHiddenPersonsCannotBePicked) {
  struct Case {
    const char* name;
    // Sets up the street; returns the index that the pick at the frame
    // centre must give (-1 none).
    std::int64_t (*setup)(Street&);
  };
  const Case cases[] = {
      {"the one standing lower wins, though earlier",
       [](Street& s) -> std::int64_t {
         // Sub-cell y 52 against 48 puts this man's feet, and so the bottom of his box, a little
         // lower on the frame. He has the smaller index, so a pick that went by index alone would
         // return the other man.
         const std::size_t lower = s.add(0, 28, 2, 2, 48, 52);
         s.add(0, 28);
         return static_cast<std::int64_t>(lower);
       }},
      {"equal bottoms: the later index",
       [](Street& s) -> std::int64_t {
         s.add(0, 28);
         return static_cast<std::int64_t>(s.add(1, 12));
       }},
      {"inside a building of several layers",
       [](Street& s) -> std::int64_t {
         s.fw.cell(2, 2).layers = {1, 2};
         s.add(0, 28);
         return -1;
       }},
      {"riding in a car",
       [](Street& s) -> std::int64_t {
         const std::size_t i = s.add(0, 28);
         s.world().entities.set_in_vehicle(s.at(i), 1);
         return -1;
       }},
      {"held, behind the one in front",
       [](Street& s) -> std::int64_t {
         const std::size_t front = s.add(0, 28);
         // Both stand on one spot, where the later index would win the tie. Getting the front man
         // back shows that the held one is passed over rather than blocking the pick.
         const std::size_t held = s.add(0, 28);
         s.world().entities.set_held(s.at(held), 1);
         return static_cast<std::int64_t>(front);
       }},
      {"dead",
       [](Street& s) -> std::int64_t {
         const std::size_t i = s.add(0, 28);
         s.world().entities.set_alive(s.at(i), 0);
         return -1;
       }},
      {"the boss can be picked, though not selected",
       [](Street& s) -> std::int64_t { return static_cast<std::int64_t>(s.add_boss()); }},
  };
  for (const Case& c : cases) {
    // Each case gets a street of its own, since setup changes the world. The pick at (400, 290) is
    // ten pixels above the feet of a person in the middle of cell (2, 2), well inside his box.
    Street s;
    const std::int64_t want = c.setup(s);
    EXPECT_EQ(s.screen.pick_entity(s.ctx, 400.0f, 290.0f, -1), want) << c.name;
  }

  // The box: 10 zoomed pixels either side, 44 above, 4 below the feet;
  // its right and bottom edges are outside.
  Street s;
  const std::size_t i = s.add(0, 28);
  // He serves the last check, after the camera has moved to his cell. Until then he must stay
  // clear of the picked points: with i excluded, the pick at the centre has to give -1.
  const std::size_t j = s.add(0, 28, 3, 3);
  // The box's top left corner counts as inside, while x = 390 + 20 and y = 256 + 48 in the next
  // two checks are already outside.
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 390.0f, 256.0f, -1), static_cast<std::int64_t>(i));
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 410.0f, 290.0f, -1), -1);
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 400.0f, 304.0f, -1), -1);
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 400.0f, 290.0f, static_cast<std::int64_t>(i)), -1) << "excluded";
  // At zoom 2 the box reaches 20 pixels either side of the feet, from 380 to 420, so x = 381 hits.
  // At zoom 1 the same point would miss, as the box begins at 390.
  s.camera.zoom = 2.0f;
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 381.0f, 300.0f, -1), static_cast<std::int64_t>(i)) << "zoomed box";
  s.look_at(3, 3);
  // Turning the view leaves the point under the camera at the frame's centre, and the box still
  // rises above the feet, so the same frame point finds the man.
  s.camera.mirrored = true;
  EXPECT_EQ(s.screen.pick_entity(s.ctx, 400.0f, 290.0f, -1), static_cast<std::int64_t>(j)) << "turned view";
}

// The two answers are independent. The boss, a member and an accountant are own units who cannot
// be selected, while a man knocked down in a fight can be selected but is not an own unit. With no
// human gang both are false, even for a lieutenant of gang 0.
TEST(StreetPicking, WhoMayBeSelectedAndWhoIsAnOwnUnit) {
  struct Case {
    const char* name;
    std::int32_t gang;
    std::uint8_t subtype;
    void (*change)(Street&, std::size_t);
    bool selectable;
    bool own;
  };
  auto none = [](Street&, std::size_t) {};
  const Case cases[] = {
      {"a lieutenant", 0, 28, none, true, true},
      {"a hood", 0, 29, none, true, true},
      {"a crew head of rank 31", 0, 31, none, true, true},
      {"a member", 0, 30, none, false, true},
      {"an accountant", 0, 26, none, false, true},
      {"a civilian", 0, 12, none, false, false},
      {"another gang's lieutenant", 1, 28, none, false, false},
      {"the boss", 0, 31, [](Street& s, std::size_t i) { s.world().boss_ids[0] = core::entity_id(i); }, false,
       true},
      {"led away under arrest", 0, 28, [](Street& s, std::size_t i) { s.at(i).captive_flag = 1; }, false, true},
      {"in custody", 0, 28, [](Street& s, std::size_t i) { s.world().entities.set_held(s.at(i), 1); }, false,
       false},
      {"dead", 0, 28, [](Street& s, std::size_t i) { s.world().entities.set_alive(s.at(i), 0); }, false, false},
      {"knocked down in a fight", 0, 28,
       [](Street& s, std::size_t i) {
         core::BoutRecord r;
         // A bout names its person by store index, not by the entity id that boss_ids uses.
         r.person = static_cast<std::int32_t>(i);
         r.state = 9;
         r.entry = 1;
         s.world().orders.bouts.put(r);
       },
       true, false},
      {"no human gang", 0, 28, [](Street& s, std::size_t) { s.world().gangs[0].human = 0; }, false, false},
  };
  for (const Case& c : cases) {
    Street s;
    const std::size_t i = s.add(c.gang, c.subtype);
    // Runs once the person exists, because the changes work on his index or his id.
    c.change(s, i);
    EXPECT_EQ(s.screen.is_selectable(i), c.selectable) << c.name;
    EXPECT_EQ(s.screen.is_own_unit(i), c.own) << c.name;
  }
  Street s;
  EXPECT_FALSE(s.screen.is_selectable(99)) << "past the store";
  EXPECT_FALSE(s.screen.is_own_unit(99));
}

TEST(StreetSelection, ClicksToggleWithCtrlAndTheBossOnlyOpensTheBox) {
  Street s;
  const std::size_t a = s.add(0, 28);
  const std::size_t b = s.add(0, 29);
  const std::size_t c = s.add(0, 28);
  const std::size_t boss = s.add_boss();
  s.screen.select_unit_at(s.ctx, a, 10, 20, false);
  s.screen.select_unit_at(s.ctx, b, 10, 20, true);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{a, b}));
  // live_selection answers in store indexes and marked in the persons' tags, so a mark follows the
  // man and not the slot he occupies.
  EXPECT_EQ(s.screen.marked, (std::vector<std::uint32_t>{s.at(a).tag, s.at(b).tag}));
  s.screen.select_unit_at(s.ctx, a, 10, 20, true);  // Ctrl on a selected unit takes him out
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{b}));
  EXPECT_EQ(s.screen.marked, (std::vector<std::uint32_t>{s.at(b).tag}));
  s.screen.select_unit_at(s.ctx, c, 10, 20, false);  // a plain click starts again
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{c}));
  EXPECT_EQ(s.screen.first_live_unit(), static_cast<std::int64_t>(c));

  // Emptied so that the size check below counts the box of this one click.
  s.boxes_opened.clear();
  s.screen.select_unit_at(s.ctx, boss, 30, 40, false);
  // The plain click drops c before the boss is refused, so nobody is left selected and
  // first_live_unit gives -1, its answer for none.
  EXPECT_TRUE(s.screen.live_selection().empty()) << "the boss is not selectable";
  EXPECT_EQ(s.screen.first_live_unit(), -1);
  ASSERT_EQ(s.boxes_opened.size(), 1u) << "but the box still opens at the pointer";
  EXPECT_EQ(s.boxes_opened[0], std::make_pair(30.0f, 40.0f));

  // An order empties the marks only: the same men stay selected, unmarked.
  s.screen.select_unit_at(s.ctx, a, 0, 0, false);
  s.screen.marked.clear();
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{a}));
  EXPECT_TRUE(s.screen.marked_selection().empty());
}

TEST(StreetSelection, PruneDropsTheFallenAndAReusedSlot) {
  Street s;
  const std::size_t a = s.add(0, 28);
  const std::size_t b = s.add(0, 29);
  const std::size_t c = s.add(0, 28);
  for (std::size_t i : {a, b, c}) s.screen.toggle_selection(i);
  s.world().entities.set_alive(s.at(a), 0);
  // A copy with another tag goes back into the same slot, so the slot holds a living man and only
  // the tag tells that he is not the one who was selected.
  Entity newcomer = s.at(b);
  newcomer.tag = 9000;  // another man in the fallen hood's slot
  s.world().entities.replace(b, newcomer);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{c})) << "the query already leaves them out";
  // The result is the number of entries removed: a, who died, and b, whose slot has a new tag.
  // live_selection only leaves such entries out of its answer; prune_selection takes them out of
  // live_units and marked, so a second call finds nothing.
  EXPECT_EQ(s.screen.prune_selection(), 2);
  ASSERT_EQ(s.screen.live_units.size(), 1u);
  EXPECT_EQ(s.screen.live_units[0].index, c);
  EXPECT_EQ(s.screen.marked, (std::vector<std::uint32_t>{s.at(c).tag}));
  EXPECT_EQ(s.screen.prune_selection(), 0);
  // The newcomer is a fresh choice, not a leftover mark.
  s.screen.toggle_selection(b);
  // c comes before b although his index is higher, because b was chosen again after him.
  EXPECT_EQ(s.screen.marked_selection(), (std::vector<std::uint64_t>{c, b})) << "in selection order";
}

TEST(StreetSelection, BandsReachThirtyPersonsAndSelectOwnUnitsOnly) {
  Street s;
  // Forty persons on one spot: every third one a lieutenant or hood of the
  // player's, one a member of his, the rest another gang's.
  std::vector<std::uint64_t> own;
  // Multiples of three make 14 own units, indexes 0 to 39; ten of them, 0 to 27, are among the
  // first thirty persons. Index 4 is the member.
  for (int i = 0; i < 40; ++i) {
    if (i == 4) {
      s.add(0, 30);
    } else if (i % 3 == 0) {
      own.push_back(s.add(0, i % 2 == 0 ? 28 : 29));
    } else {
      s.add(1, 28);
    }
  }
  const std::size_t already = s.add(0, 28, 4, 0);  // selected before, outside the band
  s.screen.toggle_selection(already);
  s.drag(300, 200, 500, 400);
  // The limit counts persons in store order, whoever's they are, before asking who may be
  // selected. So the rivals use up places and get captions too, and the own units 30, 33, 36 and
  // 39 are left out although they stand inside the band.
  ASSERT_EQ(s.captions.size(), 30u);
  for (std::size_t k = 0; k < 30; ++k) EXPECT_EQ(s.captions[k], k);
  std::vector<std::uint64_t> want;
  for (std::uint64_t i : own)
    if (i < 30) want.push_back(i);
  EXPECT_EQ(s.screen.live_selection(), want) << "own units among the first 30, the old choice gone";
  // The band closes the order box once as a whole, not once for each person in it.
  EXPECT_EQ(s.boxes_closed, 1);
  // Ten own units and the member give 11. The toggle_selection call before the drag adds nothing
  // to this count, as it opens no box.
  EXPECT_EQ(s.boxes_opened.size(), want.size() + 1) << "the member is refused but opens the box";

  // Ctrl keeps the selection and toggles the banded units.
  s.screen.toggle_selection(already);
  // The ten banded units are selected from the drag before, so toggling takes them out again, and
  // only the man outside the band remains.
  s.drag(300, 200, 500, 400, true);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{already}));

  // A box must lie strictly inside the band.
  Street t;
  const std::size_t one = t.add(0, 28);  // box 390..410 x 256..304
  // The last row is the tightest band that takes the man in: its left side may lie on the box's
  // left edge, but the other three sides must be a pixel clear of it. Each row before it moves one
  // side inward by a pixel and misses.
  const struct {
    float x0, y0, x1, y1;
    bool hit;
  } bands[] = {
      {391, 255, 411, 305, false},  // the left edge outside
      {390, 256, 411, 305, false},  // the top edge on the band
      {390, 255, 410, 305, false},  // the right edge on the band
      {390, 255, 411, 304, false},  // the bottom edge on the band
      {390, 255, 411, 305, true},
  };
  // One street serves all the bands. The hit comes last, so no selection left from it can blur the
  // misses.
  for (const auto& b : bands) {
    t.drag(b.x0, b.y0, b.x1, b.y1);
    EXPECT_EQ(t.screen.live_selection().size(), b.hit ? 1u : 0u) << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
  }
  EXPECT_EQ(t.screen.live_selection(), (std::vector<std::uint64_t>{one}));
}

TEST(StreetSelection, ABandNeedsTwoPixelsAndNoFastForward) {
  Street s;
  const std::size_t kept = s.add(0, 28, 4, 0);
  // He stands in the middle of the large bands below. If one of them did select, he would take the
  // place of kept, and the check would show it.
  s.add(0, 28);
  s.screen.toggle_selection(kept);
  // Moved one pixel each way: a click, which keeps the selection.
  s.screen.start_band(400, 300);
  platform::InputFrame in;
  in.left_held = true;
  in.mouse_x = 401;
  in.mouse_y = 301;
  s.screen.band_select(s.ctx, in, false);
  // One pixel is short of the two a band needs, so the press stays a click: the band is active
  // until the button is released but does not count as moved, and the release leaves both
  // selection and captions alone.
  EXPECT_FALSE(s.screen.band_moved);
  EXPECT_TRUE(s.screen.band_active);
  in.left_held = false;
  s.screen.band_select(s.ctx, in, false);
  EXPECT_FALSE(s.screen.band_active);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{kept}));
  EXPECT_TRUE(s.captions.empty());

  // Suppressed (an order armed) the band ends without selecting.
  s.screen.start_band(300, 200);
  in.left_held = true;
  in.mouse_x = 500;
  in.mouse_y = 400;
  // The button is held and the pointer is 200 pixels away, so it is the last argument alone that
  // keeps the band from counting as moved.
  s.screen.band_select(s.ctx, in, true);
  EXPECT_FALSE(s.screen.band_moved);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{kept}));

  // While the clock runs fast nothing happens.
  s.screen.fast_forward = true;
  s.drag(300, 200, 500, 400);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{kept}));

  // No band starts over a plan view.
  s.screen.fast_forward = false;
  // The clock runs normally again by now, so the open view must stop the band by itself.
  RooftopView roof;
  roof.open = true;
  s.screen.rooftop_view = &roof;
  s.drag(300, 200, 500, 400);
  EXPECT_EQ(s.screen.live_selection(), (std::vector<std::uint64_t>{kept}));
}

TEST(StreetTeams, TheNumberKeysCycleATeamAndWrap) {
  Street s;
  s.add(0, 28, 0, 0);
  s.add(1, 28, 0, 0);  // another gang's: not counted
  s.add(0, 28, 1, 0);
  // The third lieutenant of gang 0 in store order: indexes 0 and 2 come before him, and the rival
  // at index 1 is passed over. Key 3 therefore means his team.
  const std::size_t third = s.add(0, 28, 9, 4);
  const std::size_t m1 = s.add(0, 29, 3, 1);
  s.add(0, 29, 3, 2);  // another lieutenant's man
  // Away from the middle of his cell, so that the check also shows the camera going to the man's
  // own spot and not to his cell's centre.
  const std::size_t m2 = s.add(0, 30, 4, 3, 10, 20);
  const std::size_t fallen = s.add(0, 29, 1, 1);
  for (std::size_t m : {m1, m2, fallen}) s.at(m).commander = core::entity_id(third);
  // The person added right after m1. He answers to the first lieutenant, so key 3 must skip him
  // although he stands between m1 and m2 in the store.
  s.at(m1 + 1).commander = core::entity_id(0);
  // He has the right commander and falls only now, so his death is the one thing that keeps him
  // out of the cycle.
  s.world().entities.set_alive(s.at(fallen), 0);

  auto centred_on = [&s](std::size_t i) {
    const ScreenPoint p = iso_subcell_origin(s.at(i).x, s.at(i).y, s.at(i).sub_x, s.at(i).sub_y);
    // Compared without a tolerance: the camera must take the very values iso_subcell_origin gives.
    return s.camera.x == p.x && s.camera.y == p.y;
  };
  // The team is walked in store order and starts over after m2. The lieutenant himself has no
  // order yet and is not shown.
  for (std::size_t want : {m1, m2, m1}) {
    s.press_keys("3");
    EXPECT_TRUE(centred_on(want)) << want;
  }
  // Each press asks for a caption of the man shown and clears none, so the three add up.
  EXPECT_EQ(s.captions, (std::vector<std::uint64_t>{m1, m2, m1}));

  // A lieutenant with an order of his own comes first.
  s.world().orders.rebind(s.world().entities, false);
  core::Order stand;
  stand.kind = core::order_kind::kStand;
  s.world().orders.push_order(third, stand);
  // The presses above left the cycle part of the way through the team. Zero starts it again at its
  // head, where the lieutenant now stands. Teams count from zero here, so key 3 is slot 2.
  s.screen.team_cycle[2] = 0;
  for (std::size_t want : {third, m1, m2, third}) {
    EXPECT_TRUE(s.screen.cycle_team_camera(2, s.camera));
    EXPECT_TRUE(centred_on(want)) << want;
  }

  // No fourth lieutenant, a key out of range, and a plan view: nothing.
  const Camera before = s.camera;
  // Slot 3 would need a fourth lieutenant. False means that nothing was shown, and the camera must
  // still be where it was.
  EXPECT_FALSE(s.screen.cycle_team_camera(3, s.camera));
  EXPECT_FALSE(s.screen.cycle_team_camera(8, s.camera));
  PlanView plan;
  plan.open = true;
  s.screen.city_plan_view = &plan;
  s.press_keys("3");
  EXPECT_EQ(s.camera.x, before.x);
  EXPECT_EQ(s.camera.y, before.y);
}

TEST(StreetMarkers, SelectionMarkersFallBackToTheCurrentUnitAndGuardsAreListed) {
  Street s;
  const std::size_t a = s.add(0, 28);
  const std::size_t b = s.add(0, 28);
  const std::size_t guard = s.add(0, 29);
  const std::size_t standing = s.add(0, 29);
  const std::size_t fighting = s.add(0, 29);
  const std::size_t rival = s.add(1, 29);
  s.world().orders.rebind(s.world().entities, false);
  core::Order order;
  order.kind = core::order_kind::kGuardPosition;
  s.world().orders.push_order(guard, order);
  s.world().orders.push_order(rival, order);
  order.kind = core::order_kind::kStand;
  s.world().orders.push_order(standing, order);
  s.world().orders.push_order(fighting, order);
  // He has the same stand order as standing; this record is the one difference between them, and
  // it keeps him off the list of guards.
  core::BoutRecord bout;
  bout.person = static_cast<std::int32_t>(fighting);
  s.world().orders.bouts.put(bout);
  s.world().gangs[1].colour = 3;

  StreetRenderer renderer(nullptr, nullptr, nullptr);
  s.screen.renderer = &renderer;
  const std::vector<std::uint64_t> units{a, b};
  // Nobody is selected, so the marker falls to the current unit. Index 5 in a list of two is
  // brought down to 1, which is b.
  s.screen.update_markers(units, 5);  // the current unit clamped to the list
  EXPECT_EQ(renderer.selected, (std::vector<std::uint32_t>{core::entity_id(b)}));
  // Men of gang 0 who guard or stand, in store order. The rival has the same guard order as guard
  // and is left out because of his gang.
  EXPECT_EQ(renderer.highlighted, (std::vector<std::uint32_t>{core::entity_id(guard), core::entity_id(standing)}));
  const std::uint32_t word = WorldFacts::gang_colours(s.world());
  // Gang 1 has the second lowest byte of the word: the shift brings it down and the cast drops the
  // rest.
  EXPECT_EQ(renderer.gang_colour[1], static_cast<std::uint8_t>(word >> 8));

  s.screen.toggle_selection(a);
  // A selection overrides the current unit: index 1 names b, yet the marker is on a.
  s.screen.update_markers(units, 1);
  EXPECT_EQ(renderer.selected, (std::vector<std::uint32_t>{core::entity_id(a)}));
  // Selected but unmarked (an order went out): no marker, and no fallback.
  s.screen.marked.clear();
  // The fallback asks whether anyone is selected, not whether anyone is marked. The man a is still
  // selected, so b gets no marker either.
  s.screen.update_markers(units, 1);
  EXPECT_TRUE(renderer.selected.empty());
}

// Insert asks for the City Plan only with the book closed in the game; an
// open Rooftop view takes the frame's press, pan and zoom from the street.
TEST(StreetPlanInput, ThePlanKeyAndAnOpenViewTakingThePointer) {
  Street s;
  std::vector<std::pair<int, bool>> plan_keys;
  s.screen.on_plan_key = [&plan_keys](int key, bool down) { plan_keys.emplace_back(key, down); };
  RooftopView roof;
  PlanView plan;
  s.screen.rooftop_view = &roof;
  s.screen.city_plan_view = &plan;
  platform::InputFrame in;
  in.keys.push_back(static_cast<std::uint8_t>(platform::Key::kInsert));
  const InputActions actions = InputActions::build(in);
  // The first flag says that the book is open, the second that a game is on. These two calls each
  // break one condition, and neither may report the key.
  s.screen.handle_plan_input(s.ctx, actions, in, true, true, false, 0.0);
  s.screen.handle_plan_input(s.ctx, actions, in, false, false, false, 0.0);
  EXPECT_TRUE(plan_keys.empty());
  s.screen.handle_plan_input(s.ctx, actions, in, false, true, false, 0.0);
  EXPECT_EQ(plan_keys, (std::vector<std::pair<int, bool>>{{22, true}}));

  roof.open = true;
  platform::InputFrame press;
  press.left_click = true;
  press.right_click = true;
  press.pan_x = 5.0f;
  press.zoom = 1.5f;
  // Copied before either call, because handle_plan_input changes the frame it is given.
  platform::InputFrame under_book = press;
  const InputActions none = InputActions::build(platform::InputFrame{});
  s.screen.handle_plan_input(s.ctx, none, under_book, true, true, false, 0.0);
  EXPECT_TRUE(under_book.left_click) << "the book has the frame";
  s.screen.handle_plan_input(s.ctx, none, press, false, true, false, 0.0);
  EXPECT_FALSE(press.left_click);
  EXPECT_FALSE(press.right_click);
  EXPECT_EQ(press.pan_x, 0.0f);
  // The neutral zoom is 1 and not 0, since it is a factor, while a pan of 0 is no movement.
  EXPECT_EQ(press.zoom, 1.0f);
}

TEST(StreetCamera, ZoomKeepsThePointedSpotOnBothViews) {
  for (const bool turned : {false, true}) {
    Street s;
    s.camera.mirrored = turned;
    s.camera.y_offset = 20.0f;
    platform::InputFrame in;
    // Well off the centre on both axes, since a pointer at the centre would keep its spot without
    // any move of the camera.
    in.mouse_x = 650.0f;
    in.mouse_y = 120.0f;
    in.zoom = 1.1f;
    float zoom = 1.0f;
    const ScreenPoint before = s.under(650.0f, 120.0f);
    s.screen.zoom_at(s.ctx, in, zoom, false);
    EXPECT_FLOAT_EQ(zoom, 1.1f);
    const ScreenPoint after = s.under(650.0f, 120.0f);
    // Worked for x: the pointer is 250 pixels right of the centre, which spans 250 street units at
    // zoom 1 and 227.3 at 1.1, so the camera has to move 22.7 units towards the pointer, the other
    // way on the turned view. The tolerance allows for float rounding.
    EXPECT_NEAR(after.x, before.x, 1e-2) << turned;
    EXPECT_NEAR(after.y, before.y, 1e-2) << turned;
  }
  // Over the map the camera is kept on it, whatever the map's size.
  Street s;
  s.camera.x = -40000.0f;
  s.camera.y = 50000.0f;
  s.screen.clamp_camera(s.ctx);
  // Checked in ground units, where the map is a plain rectangle of 10 by 5 cells of 96 units, 960
  // by 480. Eight units over each edge are allowed.
  const ScreenPoint w = iso_inverse(s.camera.x, s.camera.y);
  EXPECT_GE(w.x, -8.0f);
  EXPECT_GE(w.y, -8.0f);
  EXPECT_LE(w.x, 10 * 96 + 8.0f);
  EXPECT_LE(w.y, 5 * 96 + 8.0f);
}

TEST(StreetDraw, PlanViewsClearTheFrameAndTheBandIsOutlined) {
  Street s;
  AppAssets assets;
  assets.palette.valid = true;
  // The band is drawn in this entry, so a pure green tells its outline from the black frame.
  assets.palette.colours[255] = 0xff00ff00u;
  s.screen.assets = &assets;
  s.screen.start_band(100, 100);
  platform::InputFrame in;
  in.left_held = true;
  in.mouse_x = 140;
  in.mouse_y = 120;
  s.screen.band_select(s.ctx, in, false);
  s.screen.draw(s.ctx);
  auto px = [&s](int x, int y) { return s.frame.pixels[static_cast<std::size_t>(y * s.frame.width + x)]; };
  EXPECT_EQ(px(100, 100), 0xff00ff00u);
  // The band's far corner belongs to the outline; one pixel further out is untouched.
  EXPECT_EQ(px(140, 120), 0xff00ff00u);
  EXPECT_EQ(px(120, 110), 0xff000000u) << "outline only";
  EXPECT_EQ(px(141, 121), 0xff000000u);

  RooftopView roof;  // open but without its art: the plan colour stays
  roof.open = true;
  s.screen.rooftop_view = &roof;
  s.add(0, 28);
  s.screen.draw(s.ctx);
  EXPECT_EQ(px(700, 10), 0xff120c0au) << "the band above the view";
  EXPECT_TRUE(roof.pick.lieutenants_open == false) << "the view's flags open no list";
  // The test sets only the flag: draw works out pick from the view's flags, so pick changes with
  // the next draw and not before.
  roof.flags = kLieutenantListFlag;
  s.screen.draw(s.ctx);
  EXPECT_TRUE(roof.pick.lieutenants_open);
  EXPECT_EQ(roof.pick.lieutenant_ids, (std::vector<std::uint32_t>{core::entity_id(0)}));
}

}  // namespace
}  // namespace vyr::game::ui
