// The gang page's widgets by state, its card and squad actions, and the
// order composer: committing, the duplicate question, editing a booked
// order, the refusal report, the order's fields, the target grid and the
// pay buttons' hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/dialog_request.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::GangPage;

// Drives the gang page without a window: a test puts the city and UiState into some state, has the
// page lay out its widgets, clicks one by its id, and reads back the UiState, the cues, the dialog
// and the plan list. The rig's helpers build on each other: with_team fills leader and squad,
// which compose and press_member_button then use, so it comes first. Layouts are not kept, so a
// changed UiState shows in the next lookup. Later groups of tests call the composer, target grid,
// pay hold, box cover and menu functions directly.
struct GangRig : PageContextRig {
  // Works on the fixture's own world, so an order booked through the page or directly through this
  // member shows up in the same city.plan_lists. It is declared before page, and members are
  // destroyed in reverse order, so the page goes first.
  Commands commands{city.world, nullptr};
  std::unique_ptr<GangPage> page;
  ui::PageSpace ps;
  std::vector<int> sounds;
  std::vector<std::uint64_t> promoted;
  std::uint64_t leader = 0;
  std::vector<std::uint64_t> squad;

  // The hooks capture this and the page keeps a pointer to ctx, so a rig has to stay at the
  // address where it was built. The tests make one as a local and do not move it.
  GangRig() {
    refs.commands = &commands;
    // Both sound hooks append to one list, so a test sees the code whichever way it was played.
    // This list is apart from cues.played, where the button cues land.
    ctx.play_sound = [this](int v) { sounds.push_back(v); };
    ctx.play_sound_flag = [this](int v, bool) { sounds.push_back(v); };
    page = std::make_unique<GangPage>(&ctx);
    // Records the entity number and changes nothing in the city, so a promoted man keeps his
    // subtype here.
    page->promote_hook = [this](std::uint64_t e) { promoted.push_back(e); };
    // Page 3 on the left is the gang page and page 2 on the right is the map. Tests that need a
    // hire list on the right overwrite right_page with 5 or 6.
    ui.left_page = 3;
    ui.right_page = 2;
  }

  // Adds a person to gang 0 and returns his entity index. Stored references to people are the
  // index plus one, so a commander at index 4 is written as 5. A negative commander leaves the
  // field as add_person set it, which is how the tests make a hood without a leader.
  std::uint64_t man(std::uint8_t subtype, std::int64_t commander = -1) {
    const std::size_t i = city.add_person(0, subtype);
    if (commander >= 0) city.world.entities.entities[i].commander = static_cast<std::uint32_t>(commander + 1);
    return i;
  }
  // A lieutenant with two hoods, listed in the roster.
  void with_team(std::uint8_t subtype = ui::book::kSubtypeLieutenant) {
    // The leader is made first because the hoods' commander field is built from his index.
    leader = man(subtype);
    squad = {man(ui::book::kSubtypeHood, static_cast<std::int64_t>(leader)),
             man(ui::book::kSubtypeHood, static_cast<std::int64_t>(leader))};
    // The roster lists this one leader. A lieutenant added later with man() is in the city but not
    // in the roster until a test puts him there.
    ui.roster = {leader};
    ui.roster_pick = 0;
  }
  // Laying out is more than a read: the page can change the UiState while it does so, for example
  // by switching right_page when the hire list is empty. The rig's const does not prevent that, as
  // the page reaches the state through its context.
  ui::WidgetList widgets() const {
    ui::WidgetList list;
    page->layout(ps, list);
    return list;
  }
  // Returns a copy, since the list it comes from ends with this call. An empty result means the
  // page did not lay the widget out at all, which differs from a widget that is there but
  // inactive.
  std::optional<ui::Widget> widget(std::int32_t id) const {
    const ui::WidgetList list = widgets();
    for (const ui::Widget& w : list.widgets())
      if (w.id == id) return w;
    return std::nullopt;
  }
  // Runs the widget's action as a click on its centre would.
  bool press(std::int32_t id) {
    // A widget that is not laid out gives false before any click is sent, so ASSERT_TRUE on a
    // press also checks that the button is on the page.
    const std::optional<ui::Widget> w = widget(id);
    if (!w) return false;
    // Goes through the page's own click handling and not straight to on_click. True therefore
    // means that the page took the click, not that something happened: a dimmed item also gives
    // true.
    return page->click(ps, static_cast<float>(w->rect.x) + 0.5f, static_cast<float>(w->rect.y) + 0.5f);
  }
  // Picks the squad's man in the slot and presses his member button.
  bool press_member_button(std::size_t slot, int button) {
    // The pick is the man's entity index, not his slot. It has to be set before the press because
    // the member buttons are laid out for a picked man, in place of the squad rows.
    ui.squad_pick = static_cast<std::int64_t>(squad[slot]);
    return press(ui::book::kIdMemberButton0 + button);
  }
  // The orders box open with the group's item picked for the leader.
  void compose(int group, int item) {
    // Group and item are positions in the order menu, not order kinds: group 3, item 4 is Kill,
    // whose kind is 26.
    ui.orders_open = true;
    page->pick_order_item(group, item, leader);
  }
  // A composed Go to order at the cell, with its target staged.
  void compose_go_to(int x, int y) {
    // Group 1, item 4 is kind 0. The target is staged after the item is picked, the same sequence
    // the player follows: first the order, then a place on the map.
    ui.order_group = 1;
    compose(1, 4);
    ui.target_x = x;
    ui.target_y = y;
    ui.target_set = true;
  }
  // Counts the booked orders of gang 0. The outer list can still be empty, so it is tested before
  // index 0 is read.
  std::size_t plan_size() const {
    return city.world.plan_lists.empty() ? 0 : city.world.plan_lists[0].size();
  }
};

// Keeps the order in which the page laid the widgets out, which matters to the test that compares
// the whole list and not just membership.
std::vector<std::int32_t> ids_of(const ui::WidgetList& list) {
  std::vector<std::int32_t> out;
  for (const ui::Widget& w : list.widgets()) out.push_back(w.id);
  return out;
}

bool has(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// --------------------------------------------------------------- layout

TEST(GangPageLayout, WidgetsByPageState) {
  // One page state with ids that must be there and ids that must not. Ids in neither list are not
  // checked, so a new widget does not break a case unless it is listed as absent.
  struct Case {
    const char* name;
    std::function<void(GangRig&)> setup;
    std::vector<std::int32_t> present;
    std::vector<std::int32_t> absent;
  };
  const std::vector<Case> cases = {
      {"empty roster: only the toggles",
       [](GangRig& r) { r.ui.orders_open = true; },
       {ui::book::kIdTogOrders, ui::book::kIdTogReports},
       {ui::book::kIdCardButton0, ui::book::kIdGroupTab0, ui::book::kIdReportTab0, ui::book::kIdSquadRow0}},
      {"box open, map on the right: groups and items",
       [](GangRig& r) {
         // The rig's right page is already the map, so nothing sets it here. Two hoods give squad
         // rows 0 and 1, which is why row 2 is listed as absent.
         r.with_team();
         r.ui.orders_open = true;
       },
       {ui::book::kIdGroupTab0 + 3, ui::book::kIdOrderItem0, ui::book::kIdSquadRow0 + 1},
       {ui::book::kIdReportTab0, ui::book::kIdConfirm, ui::book::kIdSquadRow0 + 2}},
      {"box open, hire list on the right: no items",
       [](GangRig& r) {
         r.with_team();
         r.ui.orders_open = true;
         // The group tabs stay when the map is not on the right, but the items under them go.
         // Pressing a tab is what brings the map back.
         r.ui.right_page = 6;
       },
       {ui::book::kIdGroupTab0},
       {ui::book::kIdOrderItem0}},
      {"box closed: report tabs and squad rows",
       [](GangRig& r) { r.with_team(); },
       {ui::book::kIdReportTab0 + 5, ui::book::kIdSquadRow0, ui::book::kIdSquadBackdrop},
       {ui::book::kIdGroupTab0, ui::book::kIdOrderItem0}},
      {"collapsed squad: no rows",
       [](GangRig& r) {
         r.with_team();
         r.ui.squad_collapsed = true;
       },
       {ui::book::kIdReportTab0},
       {ui::book::kIdSquadRow0, ui::book::kIdSquadBackdrop}},
      {"composing Patrol: options, crew, confirm and cancel, no level",
       [](GangRig& r) {
         r.with_team();
         r.compose(1, 1);
       },
       {ui::book::kIdOptionA, ui::book::kIdOptionBC, ui::book::kIdOptionD, ui::book::kIdCrew, ui::book::kIdConfirm,
        ui::book::kIdCancel},
       {ui::book::kIdLevelUp, ui::book::kIdRecruit0}},
      {"composing Adjust Protection at level 4: only level down",
       [](GangRig& r) {
         r.with_team();
         r.compose(0, 4);
         // Set after the pick so that it is the value the layout sees. 4 is the top of the range:
         // compose_order turns a level of 9 into 4 for kind 5.
         r.ui.level = 4;
       },
       {ui::book::kIdLevelDown},
       {ui::book::kIdLevelUp, ui::book::kIdOptionBC}},
      {"composing Recruit: the three recruit choices",
       [](GangRig& r) {
         r.with_team();
         r.compose(1, 3);
       },
       {ui::book::kIdRecruit0, ui::book::kIdRecruit0 + 2},
       {ui::book::kIdLevelDown, ui::book::kIdOptionBC}},
      {"a member picked: his buttons with promote",
       [](GangRig& r) {
         r.with_team();
         r.ui.squad_pick = static_cast<std::int64_t>(r.squad[1]);
       },
       {ui::book::kIdMemberButton0, ui::book::kIdMemberButton0 + 3, ui::book::kIdMemberButton0 + 4},
       {ui::book::kIdSquadRow0}},
      {"eight lieutenants: no promote button",
       [](GangRig& r) {
         r.with_team();
         // Seven more with the leader from with_team make eight. The roster still lists one man,
         // so the limit is not taken from its length. Promote, member button 3, goes away while
         // its neighbours stay.
         for (int i = 0; i < 7; ++i) r.man(ui::book::kSubtypeLieutenant);
         r.ui.squad_pick = static_cast<std::int64_t>(r.squad[0]);
       },
       {ui::book::kIdMemberButton0 + 2, ui::book::kIdMemberButton0 + 4},
       {ui::book::kIdMemberButton0 + 3}},
      {"pay edit in member mode: its plus and minus",
       [](GangRig& r) {
         r.with_team();
         // A running pay edit shows one pair of plus and minus buttons, and pay_member_mode
         // chooses which: the member pair here, so the row pair must be missing.
         r.ui.pay_entity = static_cast<std::int64_t>(r.squad[0]);
         r.ui.pay_member_mode = true;
       },
       {ui::book::kPayMemberPlus, ui::book::kPayMemberMinus},
       {ui::book::kPayRowPlus}},
  };
  for (const Case& c : cases) {
    // A new rig for each case, since setups add people and leave UiState fields changed.
    GangRig r;
    c.setup(r);
    const std::vector<std::int32_t> ids = ids_of(r.widgets());
    for (std::int32_t id : c.present) EXPECT_TRUE(has(ids, id)) << c.name << ": missing " << id;
    for (std::int32_t id : c.absent) EXPECT_FALSE(has(ids, id)) << c.name << ": has " << id;
  }
}

TEST(GangPageLayout, ItemsWithoutATargetAreDimmedAndDoNothing) {
  GangRig r;
  r.with_team();
  r.ui.orders_open = true;
  // No group is set, so these are the items of the first group, where item 1 needs a free site and
  // item 6 is Donate.
  const std::optional<ui::Widget> set_up = r.widget(ui::book::kIdOrderItem0 + 1);  // no free site anywhere
  ASSERT_TRUE(set_up.has_value());
  EXPECT_FALSE(set_up->active);
  EXPECT_FALSE(static_cast<bool>(set_up->on_click));
  // The page takes the click on the dimmed item, so it does not fall through, but no order starts:
  // order_kind stays at -1, the value for no order.
  EXPECT_TRUE(r.press(ui::book::kIdOrderItem0 + 1));
  EXPECT_EQ(r.ui.order_kind, -1);
  const std::optional<ui::Widget> donate = r.widget(ui::book::kIdOrderItem0 + 6);
  ASSERT_TRUE(donate.has_value());
  EXPECT_TRUE(donate->active);
  EXPECT_TRUE(r.press(ui::book::kIdOrderItem0 + 6));
  EXPECT_EQ(r.ui.order_kind, 8);
  EXPECT_EQ(r.ui.status, "Pick a target on the map.");
}

TEST(GangPageLayout, EmptyRosterOffersOnlyTheToggles) {
  GangRig r;
  // Compares the whole list, order included. Here the orders box is closed, while the state table
  // has the empty roster with the box open; both give just the two toggles.
  EXPECT_EQ(ids_of(r.widgets()), (std::vector<std::int32_t>{ui::book::kIdTogOrders, ui::book::kIdTogReports}));
}

TEST(GangPageLayout, CardButtonsWhileComposingAreInactiveAndIgnoreClicks) {
  GangRig r;
  r.with_team();
  r.compose(3, 4);  // Kill
  // Drops whatever cues composing left behind, so the check for silence below covers the two
  // clicks alone.
  r.cues.played.clear();
  // Buttons 0 to 2 act on the man himself, such as sacking him or sending him to the pool, and are
  // dimmed while an order is being composed. Buttons 3 and 4 stay live.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.widget(ui::book::kIdCardButton0 + i)->active, i >= 3) << i;
  EXPECT_TRUE(r.press(ui::book::kIdCardButton0));      // the click is taken
  EXPECT_TRUE(r.press(ui::book::kIdCardButton0 + 2));  // ... and ignored
  EXPECT_EQ(r.dialog.open, 0);
  EXPECT_TRUE(r.cues.played.empty());
  EXPECT_EQ(r.ui.order_kind, 26);
}

TEST(GangPageLayout, GroupTabPutsTheMapOnTheRightAndClearsTheOrder) {
  GangRig r;
  r.with_team();
  r.ui.orders_open = true;
  // Starts from a hire list with a Kill under way, so one press of the tab must change the group,
  // the right page and the order together.
  r.ui.right_page = 6;
  r.ui.order_kind = 26;
  ASSERT_TRUE(r.press(ui::book::kIdGroupTab0 + 2));
  EXPECT_EQ(r.ui.order_group, 2);
  EXPECT_EQ(r.ui.right_page, 2);
  EXPECT_EQ(r.ui.order_kind, -1);
  EXPECT_TRUE(has(ids_of(r.widgets()), ui::book::kIdOrderItem0 + 4));
  EXPECT_FALSE(has(ids_of(r.widgets()), ui::book::kIdOrderItem0 + 5));  // Minor Crimes has five items
}

TEST(GangPageReports, TabWithoutRowsTakesTheClickAndRecruitSwapsTheRightPage) {
  GangRig r;
  r.with_team();
  // The world is not halted and nothing is planned, so the plan section has no rows. The click is
  // taken, but no section opens and no cue plays.
  ASSERT_TRUE(r.press(ui::book::kIdReportTab0));  // no plan outside planning
  EXPECT_EQ(r.ui.report_section, -1);
  EXPECT_TRUE(r.cues.played.empty());
  ASSERT_TRUE(r.press(ui::book::kIdReportTab0 + 5));
  EXPECT_EQ(r.ui.report_section, 5);
  EXPECT_EQ(r.ui.right_page, 6);
  // Cleared so that the check after the second press shows that closing the section, which puts
  // the map back, is what marks the targets for a rebuild.
  r.ui.targets_dirty = false;
  ASSERT_TRUE(r.press(ui::book::kIdReportTab0 + 5));
  EXPECT_EQ(r.ui.report_section, -1);
  EXPECT_EQ(r.ui.right_page, 2);
  EXPECT_TRUE(r.ui.targets_dirty);
  // One cue for opening and one for closing the recruit section. The press on the empty tab added
  // none.
  EXPECT_EQ(r.cues.played, (std::vector<int>{0, 0}));
}

TEST(GangPageReports, PlanCardSelectsTheMansLeader) {
  GangRig r;
  r.with_team();
  const std::uint64_t other = r.man(ui::book::kSubtypeLieutenant);
  const std::uint64_t hood = r.man(ui::book::kSubtypeHood, static_cast<std::int64_t>(other));
  // The hood who gets the order answers to the second roster entry, so selecting him from the
  // report has to move roster_pick from 0 to 1.
  r.ui.roster = {r.leader, other};
  // Booking goes into the plan list while the world is halted. With the clock running an order is
  // issued instead and the report would have no entry to show.
  r.city.world.halt();
  core::Order o;
  o.kind = 0;
  o.target_x = 2;
  o.target_y = 2;
  // The command takes the man's index as it is. The plan row then holds it plus one, as the
  // booking test further down checks.
  ASSERT_TRUE(r.commands.book_order({0, static_cast<std::uint32_t>(hood), o}).ok);
  ASSERT_TRUE(r.press(ui::book::kIdReportTab0));
  EXPECT_EQ(r.ui.report_section, 0);
  EXPECT_FALSE(r.widget(ui::book::kIdReportNext).has_value());  // one entry
  ASSERT_TRUE(r.press(ui::book::kIdReportSelectMan));
  EXPECT_EQ(r.ui.roster_pick, 1);
  EXPECT_EQ(r.ui.report_section, -1);
  EXPECT_TRUE(r.ui.orders_open);
  EXPECT_EQ(r.ui.booked_pick, 0);
}

TEST(GangPageReports, LastWeeksOrderBecomesANewOneOnItsTarget) {
  struct Case {
    std::uint8_t kind;
    bool person;
    int group;
  };
  const Case cases[] = {{0, false, 1}, {26, true, 3}};
  for (const Case& c : cases) {
    GangRig r;
    r.with_team();
    const std::uint64_t victim = r.city.add_person(1, ui::book::kSubtypeHood);
    // The victim stands at (6, 7) while the report row names (2, 3). For an order on a person the
    // new target must follow where he is now, so the two places have to differ.
    r.city.world.entities.entities[victim].x = 6;
    r.city.world.entities.entities[victim].y = 7;
    core::OrderReportRow row;
    row.person_id = static_cast<std::uint32_t>(r.squad[0] + 1);
    row.gang = 0;
    row.kind = c.kind;
    row.target_x = 2;
    row.target_y = 3;
    // A target_id of 0 means that no person was the target. The composer then takes the row's own
    // cell and target_person becomes -1.
    row.target_id = c.person ? static_cast<std::uint32_t>(victim + 1) : 0;
    r.city.world.orders.report_rows = {row};
    ASSERT_TRUE(r.press(ui::book::kIdReportTab0 + 1));
    ASSERT_TRUE(r.press(ui::book::kIdReportTakeRow)) << int(c.kind);
    EXPECT_EQ(r.ui.report_section, -1);
    EXPECT_TRUE(r.ui.orders_open);
    EXPECT_EQ(r.ui.order_group, c.group);
    EXPECT_EQ(r.ui.order_kind, c.kind);
    EXPECT_TRUE(r.ui.target_set);
    EXPECT_EQ(r.ui.target_person, c.person ? static_cast<std::int64_t>(victim) : -1);
    EXPECT_EQ(r.ui.target_x, c.person ? 6 : 2);
    EXPECT_EQ(r.ui.target_y, c.person ? 7 : 3);
  }
}

TEST(GangPageLayout, EmptyFirstHireListGivesWayToTheMap) {
  for (bool empty : {true, false}) {
    GangRig r;
    r.ui.right_page = 5;
    r.page->links.hire_candidates = [empty](int) {
      return empty ? std::vector<std::uint64_t>{} : std::vector<std::uint64_t>{4};
    };
    // The result is dropped on purpose: laying out is what asks for the candidates and swaps page
    // 5 for the map when there are none. With one candidate the page stays at 5.
    r.widgets();
    EXPECT_EQ(r.ui.right_page, empty ? 2 : 5);
  }
}

TEST(GangPageReports, CaptiveActionsByTheCaptivesState) {
  struct Case {
    // A held captive offers four actions. Having been questioned takes away Interrogate, having
    // talked takes away Assault, and a dead captive offers none.
    std::uint8_t state, questioned, talked;
    std::vector<bool> offered;  // Interrogate, Assault, Kill, Release
  };
  const Case cases[] = {
      {core::Captive::kHeld, 0, 0, {true, true, true, true}},
      {core::Captive::kHeld, 1, 0, {false, true, true, true}},
      {core::Captive::kHeld, 0, 1, {true, false, true, true}},
      {core::Captive::kDead, 0, 0, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    GangRig r;
    r.with_team();
    const std::size_t victim = r.city.add_person(1, ui::book::kSubtypeHood);
    core::Captive k;
    // The holder is a hood of the leader's squad and not the leader himself, so this also checks
    // that the section gathers the captives held by his men.
    k.holder = static_cast<std::uint32_t>(r.squad[0] + 1);
    k.captive = static_cast<std::uint32_t>(victim + 1);
    k.state = c.state;
    k.questioned = c.questioned;
    k.talked = c.talked;
    r.city.world.orders.captives = {k};
    r.ui.report_section = 4;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(r.widget(ui::book::kIdReportGang0 + i).has_value(), c.offered[static_cast<std::size_t>(i)])
          << int(c.state) << " " << i;
  }
}

TEST(GangPageLayout, BookingDraftPagesRowsAndDropsAnUnfitTarget) {
  GangRig r;
  ui::OrderBooking& d = r.ui.booking;
  d.active = true;
  d.tab = 0;
  d.tab_state = {ui::OrderBooking::kTabCurrent, ui::OrderBooking::kTabEmpty, ui::OrderBooking::kTabNormal,
                 ui::OrderBooking::kTabEmpty, ui::OrderBooking::kTabEmpty};
  // The list shows eleven rows at a time, slots 0 to 10. Twelve rows therefore leave exactly one
  // step of scrolling: page down is there at scroll 0 and gone at scroll 1.
  for (int i = 0; i < 12; ++i) d.rows[0].push_back({"Row " + std::to_string(i), i, 3, 1});
  d.rows[2].push_back({"Other", 0, 9, 1});
  std::vector<std::int32_t> ids = ids_of(r.widgets());
  EXPECT_TRUE(has(ids, ui::book::kIdDraftTab0));
  EXPECT_FALSE(has(ids, ui::book::kIdDraftTab0 + 1));
  EXPECT_TRUE(has(ids, ui::book::kIdDraftTab0 + 2));
  EXPECT_FALSE(has(ids, ui::book::kIdDraftPageUp));
  EXPECT_TRUE(has(ids, ui::book::kIdDraftRow0 + 10));
  EXPECT_FALSE(r.widget(ui::book::kIdDraftBackdrop)->active);
  ASSERT_TRUE(r.press(ui::book::kIdDraftPageDown));
  EXPECT_EQ(d.scroll, 1);
  ids = ids_of(r.widgets());
  EXPECT_TRUE(has(ids, ui::book::kIdDraftPageUp));
  EXPECT_FALSE(has(ids, ui::book::kIdDraftPageDown));
  // A row chosen while a target is staged where that business cannot go.
  r.ui.target_set = true;
  r.ui.target_x = 0;
  r.ui.target_y = 0;
  // Row ids number the slots on screen, not the rows of the draft. Slot 10 at scroll 1 is row 11,
  // hence the selected value of 11 below.
  ASSERT_TRUE(r.press(ui::book::kIdDraftRow0 + 10));
  EXPECT_EQ(d.selected_value, 11);
  EXPECT_FALSE(r.ui.target_set);
  EXPECT_TRUE(r.ui.targets_dirty);
  EXPECT_EQ(r.cues.played, (std::vector<int>{0, 0}));
}

// ------------------------------------------------------------- the card

TEST(GangPageCard, BossSackAndKillAreRefusedWithoutADialog) {
  for (int button : {0, 1}) {
    GangRig r;
    r.with_team(ui::book::kSubtypeBoss);
    r.ui.status = "something";
    // Calls the action directly, without the widget. A boss can be neither sacked nor killed: no
    // question opens, the old status text is cleared and the refusal cue, 1, plays.
    r.page->card_action(button, r.leader);
    EXPECT_EQ(r.dialog.open, 0);
    EXPECT_EQ(r.ui.status, "");
    EXPECT_EQ(r.cues.played, std::vector<int>{1});
  }
}

TEST(GangPageCard, SackAsksThenLetsTheManGo) {
  GangRig r;
  r.with_team();
  ASSERT_TRUE(r.press_member_button(0, 1));
  ASSERT_EQ(r.dialog.open, 1);
  // The title is asked of the same facts and roster the page uses, so the check covers the wording
  // around it and not how a rank is named.
  EXPECT_EQ(r.dialog.text, "Do you really want to sack " + r.city.facts->rank_title(r.squad[0], r.ui.roster) + "?");
  EXPECT_EQ(r.cues.played, std::vector<int>{0});
  ::testing::internal::CaptureStdout();
  // Opening the question does nothing to the man; the action runs from confirm. The captured line
  // is printed after a successful sack, and the pick is dropped because the man has left the
  // squad.
  r.dialog.confirm();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "[card] sacked entity " + std::to_string(r.squad[0]) + "\n");
  EXPECT_EQ(r.ui.squad_pick, -1);
  EXPECT_EQ(r.cues.played, (std::vector<int>{0, 0}));
}

TEST(GangPageCard, KillOfADeadManIsNotReportedAsDone) {
  GangRig r;
  r.with_team();
  r.page->confirm_fire(r.squad[0], true);
  // The man dies between the question and the answer. The confirmed kill then finds nothing to do,
  // so there is no line on stdout and cue 1 follows the question's cue 0.
  r.city.world.entities.set_alive(r.city.world.entities.entities[r.squad[0]], 0);
  ::testing::internal::CaptureStdout();
  r.dialog.confirm();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(r.cues.played, (std::vector<int>{0, 1}));
}

TEST(GangPageCard, FireQuestionIsCutAt127Characters) {
  GangRig r;
  r.with_team();
  r.city.world.entities.entities[r.leader].first_name = "Vito";
  r.page->confirm_fire(r.leader, true);
  EXPECT_EQ(r.dialog.text, "Do you really want to kill \"Vito\"?");
  r.city.world.entities.entities[r.leader].first_name = std::string(200, 'x');
  r.page->confirm_fire(r.leader, false);
  EXPECT_EQ(r.dialog.text.size(), ui::book::kFireQuestionLimit);
  // The text before the name, with its opening quote, is 28 characters. With a limit of 127 that
  // leaves 99 of the 200 letters, and the closing quote and question mark are cut off too.
  EXPECT_EQ(r.dialog.text, "Do you really want to sack \"" + std::string(99, 'x'));
}

TEST(GangPageCard, BackToThePoolByRank) {
  struct Case {
    std::uint8_t subtype;
    bool commanded;
    const char* status;
    std::vector<int> cues;
    int demoted, pooled;
  };
  // The rank decides the way back: a lieutenant is demoted, a hood with a commander goes to the
  // pool, and a hood without one is there already. The two refusals play cue 1, and the boss gets
  // no text. The successes play no cue from here.
  const Case cases[] = {
      {ui::book::kSubtypeLieutenant, false, "Demoted to the pool.", {}, 1, 0},
      {ui::book::kSubtypeHood, true, "Sent back to the pool.", {}, 0, 1},
      {ui::book::kSubtypeHood, false, "Already in the pool.", {1}, 0, 0},
      {ui::book::kSubtypeBoss, false, "", {1}, 0, 0},
  };
  for (const Case& c : cases) {
    GangRig r;
    const std::uint64_t boss = r.man(ui::book::kSubtypeBoss);
    const std::uint64_t m = r.man(c.subtype, c.commanded ? static_cast<std::int64_t>(boss) : -1);
    int demoted = 0, pooled = 0;
    // The comparison adds one only for the expected man, so a hook called with somebody else
    // leaves the count at 0 and fails the case.
    r.page->demote_hook = [&](std::uint64_t e) { demoted += e == m; };
    r.page->to_pool_hook = [&](std::uint64_t e) { pooled += e == m; };
    r.page->card_action(2, m);
    EXPECT_EQ(r.ui.status, c.status) << int(c.subtype);
    EXPECT_EQ(r.cues.played, c.cues) << int(c.subtype);
    EXPECT_EQ(demoted, c.demoted);
    EXPECT_EQ(pooled, c.pooled);
  }
}

TEST(GangPageCard, PayButtonRestartsTheEditInItsMode) {
  struct Case {
    std::int64_t pay_entity;
    bool member_mode, clip_mode;
    bool row_button;  // card button 4, else member button 112
    bool restarts;
  };
  // The button restarts the edit unless one is already running in its own mode, in which case the
  // press just ends it. A row edit counts as the same mode for the row button only while clip mode
  // is off, as the third and fourth cases show.
  const Case cases[] = {
      {-1, false, false, true, true},  {5, true, false, true, true},   {5, false, true, true, true},
      {5, false, false, true, false},  {5, false, false, false, true}, {5, true, false, false, false},
  };
  for (const Case& c : cases) {
    GangRig r;
    r.with_team();
    r.ui.pay_entity = c.pay_entity;
    r.ui.pay_member_mode = c.member_mode;
    r.ui.pay_clip_mode = c.clip_mode;
    int commits = 0, hire_commits = 0;
    std::vector<std::pair<std::uint64_t, int>> begun;
    r.page->links.commit_pay_edit = [&] { ++commits; };
    r.page->links.commit_hire_pay = [&] { ++hire_commits; };
    r.page->links.begin_pay_edit = [&](std::uint64_t e, int mode) { begun.emplace_back(e, mode); };
    if (c.row_button) {
      r.page->card_action(4, r.leader);
    } else {
      ASSERT_TRUE(r.press_member_button(0, 4));
    }
    // The running edit is committed first whether or not a new one begins. The hire page's pay is
    // committed only on a restart, together with the call that begins the new edit.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(hire_commits, c.restarts ? 1 : 0);
    ASSERT_EQ(begun.size(), c.restarts ? 1u : 0u);
    if (c.restarts) {
      EXPECT_EQ(begun[0].first, c.row_button ? r.leader : r.squad[0]);
      EXPECT_EQ(begun[0].second,
                c.row_button ? ui::book::GangPageLinks::kPayRowMode : ui::book::GangPageLinks::kPayMemberMode);
    }
    EXPECT_EQ(r.cues.played, std::vector<int>{0});
  }
}

TEST(GangPageCard, PromoteIsHandedToItsHook) {
  GangRig r;
  r.with_team();
  ASSERT_TRUE(r.press_member_button(1, 3));
  // The rig's hook gets the man's own index, without the plus one used in stored references.
  // Handing him over also ends the member pick.
  EXPECT_EQ(r.promoted, std::vector<std::uint64_t>{r.squad[1]});
  EXPECT_EQ(r.ui.squad_pick, -1);
}

// --------------------------------------------------------- the composer

TEST(GangPageComposer, CommitRefusesAnUnreadyOrderWithCueOne) {
  struct Case {
    int kind;
    bool target;
    const char* status;
  };
  // The three checks in the order they apply: an order, then a target, then for kind 9 a chosen
  // row of the draft. The last gives the same message as a missing target even though a cell is
  // staged.
  const Case cases[] = {
      {-1, false, "Pick an order first."},
      {26, false, "Pick a target first."},
      {9, true, "Pick a target first."},  // no row of the draft chosen
  };
  for (const Case& c : cases) {
    GangRig r;
    r.with_team();
    r.city.world.halt();
    r.ui.order_kind = c.kind;
    r.ui.target_set = c.target;
    r.ui.target_x = 3;
    r.ui.target_y = 3;
    r.page->commit_order(0, r.leader);
    EXPECT_EQ(r.ui.status, c.status);
    EXPECT_EQ(r.cues.played, std::vector<int>{1});
    EXPECT_EQ(r.plan_size(), 0u);
    // A refused commit leaves the order in the composer, so the player can add what was missing
    // and commit again.
    EXPECT_EQ(r.ui.order_kind, c.kind);
  }
}

TEST(GangPageComposer, BookingWhileHaltedReportsPlannedAndClears) {
  GangRig r;
  r.with_team();
  r.city.world.halt();
  r.compose_go_to(3, 3);
  r.page->commit_order(0, r.leader);
  // While the world is halted a commit adds a row to the plan and the status says Planned. The
  // composer is emptied and booked_pick points at the new row, index 0.
  ASSERT_EQ(r.plan_size(), 1u);
  EXPECT_EQ(r.ui.status, std::string("Planned: ") + core::order_kind_name(0));
  EXPECT_EQ(r.ui.order_kind, -1);
  EXPECT_EQ(r.ui.booked_pick, 0);
  EXPECT_EQ(r.city.world.plan_lists[0][0].row, r.leader + 1);
}

TEST(GangPageComposer, SameOrderWhileHaltedAsksAndTheAnswerRebooksOrUnbooks) {
  for (bool yes : {true, false}) {
    GangRig r;
    r.with_team();
    r.city.world.halt();
    r.compose_go_to(3, 3);
    r.page->commit_order(0, r.leader);
    ASSERT_EQ(r.plan_size(), 1u);
    // The same order again, with other options and a bigger crew, for a man
    // of the squad: still the same order.
    r.ui.squad_pick = static_cast<std::int64_t>(r.squad[0]);
    // The first commit cleared the composer, so the order is composed afresh. The options and crew
    // are set afterwards so that they belong to this second order.
    r.compose_go_to(3, 3);
    r.ui.opt_a = true;
    r.ui.hoods = 2;
    r.cues.played.clear();
    r.page->commit_order(0, r.leader);
    ASSERT_EQ(r.dialog.open, 1) << yes;
    EXPECT_EQ(r.dialog.text, "You've already got someone doing that this week boss. Sure you wanna do it again?");
    // The second order is already in the plan when the question opens, and pending_row remembers
    // its index, 1. Yes leaves the row alone and clears the composer; no takes that row out again
    // and keeps the order there. Both answers reset pending_row to -1.
    EXPECT_EQ(r.plan_size(), 2u);  // booked while the question is open
    EXPECT_EQ(r.ui.pending_row, 1);
    // The picked squad man gets the order although the leader was passed to commit_order.
    EXPECT_EQ(r.city.world.plan_lists[0][1].row, r.squad[0] + 1);
    EXPECT_EQ(r.cues.played, std::vector<int>{0});
    if (yes) {
      r.dialog.confirm();
      EXPECT_EQ(r.plan_size(), 2u);
      EXPECT_EQ(r.ui.status, std::string("Planned: ") + core::order_kind_name(0));
      EXPECT_EQ(r.ui.order_kind, -1);
    } else {
      r.ui.targets_dirty = false;
      r.dialog.dismiss();
      EXPECT_EQ(r.plan_size(), 1u);
      EXPECT_TRUE(r.ui.targets_dirty);
      EXPECT_EQ(r.ui.order_kind, 0);  // the composer keeps the order
    }
    EXPECT_EQ(r.ui.pending_row, -1);
  }
}

TEST(GangPageComposer, OtherTargetIsNoDuplicate) {
  GangRig r;
  r.with_team();
  r.city.world.halt();
  r.compose_go_to(3, 3);
  r.page->commit_order(0, r.leader);
  // One cell further down is enough to make it another order, so it is booked without a question.
  r.compose_go_to(3, 4);
  r.page->commit_order(0, r.leader);
  EXPECT_EQ(r.dialog.open, 0);
  EXPECT_EQ(r.plan_size(), 2u);
}

TEST(GangPageComposer, DuringTheWeekTheSameOrderIsSimplyIssued) {
  GangRig r;
  r.with_team();
  // The world is not halted here, so orders go out at once and the plan list stays empty. There is
  // no planned row for the second one to repeat, and no question opens.
  r.compose_go_to(3, 3);
  r.page->commit_order(0, r.leader);
  r.compose_go_to(3, 3);
  r.page->commit_order(0, r.leader);
  EXPECT_EQ(r.dialog.open, 0);
  EXPECT_EQ(r.ui.status, std::string("Order issued: ") + core::order_kind_name(0));
  EXPECT_EQ(r.plan_size(), 0u);
}

TEST(GangPageComposer, CrewButtonStopsAtTheLimit) {
  GangRig r;
  r.with_team();
  r.compose(3, 4);
  ASSERT_EQ(r.ui.hoods_max, 3);  // two men and their leader, under the default bound of 4
  // Four presses, more than the three-man limit, so the last ones must leave the number at 3 and
  // not wrap round to a smaller crew.
  for (int i = 0; i < 4; ++i) r.press(ui::book::kIdCrew);
  EXPECT_EQ(r.ui.hoods, 3);
}

TEST(GangPageComposer, EditingABookedOrderRestoresTheComposer) {
  GangRig r;
  r.with_team();
  r.city.world.halt();
  core::Order o;
  o.kind = 26;
  // Bits A and D are set and B is not, so the checks below can tell restoring the flags from
  // switching all the options on.
  o.flags = ui::book::kOptionBitA | ui::book::kOptionBitD;
  o.target_x = 4;
  o.target_y = 2;
  o.target_entity = static_cast<std::uint32_t>(r.squad[1] + 1);
  o.men = 7;
  ASSERT_TRUE(r.commands.book_order({0, static_cast<std::uint32_t>(r.squad[0]), o}).ok);
  r.ui.orders_open = true;
  ASSERT_TRUE(r.press(ui::book::kIdBookedEdit));
  // Editing takes the order out of the plan and moves it to the composer, so it is in one place at
  // a time. order_hood keeps the man it was booked for, who is a hood and not the selected leader.
  EXPECT_EQ(r.plan_size(), 0u);
  EXPECT_EQ(r.ui.status, "Editing the booked order.");
  EXPECT_EQ(r.ui.order_kind, 26);
  EXPECT_EQ(r.ui.order_group, 3);
  EXPECT_EQ(r.ui.order_hood, static_cast<std::int64_t>(r.squad[0]));
  EXPECT_TRUE(r.ui.target_set);
  EXPECT_EQ(r.ui.target_x, 4);
  EXPECT_EQ(r.ui.target_y, 2);
  EXPECT_EQ(r.ui.target_person, static_cast<std::int64_t>(r.squad[1]));
  EXPECT_TRUE(r.ui.opt_a);
  EXPECT_FALSE(r.ui.opt_b);
  EXPECT_TRUE(r.ui.opt_d);
  // Seven men over a limit of three: lowered to one above the limit.
  EXPECT_EQ(r.ui.hoods_max, 3);
  EXPECT_EQ(r.ui.hoods, 4);
}

TEST(GangPageComposer, RefusalKeepsTheOrderAndMapsTheBlockers) {
  GangRig r;
  r.with_team();
  const core::CellMap& map = *r.city.world.city_map();
  const int w = static_cast<int>(map.width_cells());
  const int h = static_cast<int>(map.height_cells());
  r.ui.order_kind = 15;
  core::Order o;
  o.kind = 15;
  CmdResult result = CmdResult::failure({}, kCodeBlocked);
  // One bit a cell: the first cell, the last, and bits past the map's end.
  result.blockers.assign(static_cast<std::size_t>(w * h + 7) / 8 + 4, 0);
  result.blockers[0] = 0x80;
  const std::size_t last = static_cast<std::size_t>(w * h - 1);
  // Bits run from the high end of each byte. Cell 13, for example, is bit 5 of byte 1, which is
  // 0x80 >> 5 = 0x04.
  result.blockers[last / 8] |= static_cast<std::uint8_t>(0x80u >> (last % 8));
  result.blockers.back() = 0xFF;
  r.page->report_order_refused(o, result);
  EXPECT_EQ(r.ui.status, std::string("Refused: ") + core::order_kind_name(15));
  EXPECT_EQ(r.sounds, std::vector<int>{kCodeBlocked});
  ASSERT_EQ(r.ui.target_cells.size(), static_cast<std::size_t>(w * h));
  // The first and last cell make two. The eight bits of the trailing 0xFF lie past the map and
  // must be neither counted nor written.
  EXPECT_EQ(std::count(r.ui.target_cells.begin(), r.ui.target_cells.end(), 1), 2);
  EXPECT_EQ(r.ui.target_cells.front(), 1);
  EXPECT_EQ(r.ui.target_cells.back(), 1);
  // The mask carries the kind it was made for, because the composer uses it just for an order of
  // that kind.
  EXPECT_EQ(r.ui.target_cells_kind, 15);
  EXPECT_EQ(r.ui.order_kind, 15);
}

TEST(GangPageComposer, BlockersOfABlockGridFillTheirBlocks) {
  GangRig r;
  const core::CellMap& map = *r.city.world.city_map();
  const int w = static_cast<int>(map.width_cells());
  const int h = static_cast<int>(map.height_cells());
  const int blocks = (w / 5) * (h / 5);
  // The answer for kind 7 has one bit a block of 5 by 5 cells, not one a cell. The two byte counts
  // must differ on this map, or the test could not tell the two layouts apart.
  ASSERT_NE((blocks + 7) / 8, (w * h + 7) / 8);
  core::Order o;
  o.kind = 7;
  CmdResult result = CmdResult::failure({}, kCodeBlocked);
  result.blockers.assign(static_cast<std::size_t>(blocks + 7) / 8, 0);
  result.blockers[0] = 0x80;  // block (0, 0)
  r.page->report_order_refused(o, result);
  ASSERT_EQ(r.ui.target_cells.size(), static_cast<std::size_t>(w * h));
  EXPECT_EQ(std::count(r.ui.target_cells.begin(), r.ui.target_cells.end(), 1), 25);
  // Cell (4, 4) is the far corner of block (0, 0). Index 5 below is cell (5, 0), the first one of
  // the next block, and must stay clear.
  EXPECT_EQ(r.ui.target_cells[static_cast<std::size_t>(4 * w + 4)], 1);
  EXPECT_EQ(r.ui.target_cells[5], 0);
}

TEST(GangPageComposer, ComposedOrderFieldsByKind) {
  GangRig r;
  r.with_team();
  const std::uint64_t target = r.man(16);
  r.city.world.entities.entities[target].tag = 4242;
  struct Case {
    int kind;
    std::function<void(GangRig&)> setup;
    std::function<void(const core::Order&)> check;
  };
  const std::vector<Case> cases = {
      {5, [](GangRig& g) { g.ui.level = 9; },
       [](const core::Order& o) {
         EXPECT_EQ(o.target_x, 0xFFFF);
         EXPECT_EQ(o.target_y, 0xFFFF);
         EXPECT_EQ(o.amount, 4);
         EXPECT_EQ(o.radius, 4);
       }},
      {6, [](GangRig&) {},
       [&r](const core::Order& o) {
         EXPECT_EQ(o.amount, r.city.facts->cell_value(3, 2));
         EXPECT_EQ(o.target_x, 3);
         EXPECT_EQ(o.target_y, 2);
       }},
      {9, [](GangRig& g) {
         g.ui.booking.selected_type = 2;
         g.ui.booking.selected_value = 11;
       },
       [](const core::Order& o) {
         EXPECT_EQ(o.setup_class, 2);
         EXPECT_EQ(o.setup_type, 11);
         EXPECT_EQ(o.setup_byte, 0xFFFF);  // no own place next to the cell
         EXPECT_EQ(o.setup_word, 0xFFFF);
       }},
      {15, [](GangRig& g) { g.ui.recruit_type = 27; },
       [](const core::Order& o) {
         EXPECT_EQ(o.source, 27);
         EXPECT_EQ(o.amount, 0);
       }},
      {17, [target](GangRig& g) { g.ui.target_person = static_cast<std::int64_t>(target); },
       [&r, target](const core::Order& o) {
         EXPECT_EQ(o.target_tag, 4242u);
         EXPECT_EQ(o.target_entity, target + 1);
         EXPECT_EQ(o.amount, r.city.facts->professional_fee(target));
         EXPECT_EQ(o.source, 16);
       }},
      {14, [](GangRig& g) { g.ui.opt_b = g.ui.opt_c = true; },
       [](const core::Order& o) {
         EXPECT_EQ(o.radius, 6);
         EXPECT_EQ(o.flags, ui::book::kOptionBitC);  // box B is not shown for Patrol
       }},
      {25, [](GangRig& g) { g.ui.opt_b = g.ui.opt_c = g.ui.opt_a = true; },
       [](const core::Order& o) {
         EXPECT_EQ(o.flags, ui::book::kOptionBitA | ui::book::kOptionBitB);
         EXPECT_EQ(o.setup_class, 3);
         EXPECT_EQ(o.setup_type, 0);
       }},
  };
  // The cases share one rig. The fields reset here are the ones the setups would otherwise pass
  // on; level, recruit_type and the booking picks keep the value of an earlier case, so a new case
  // that depends on them has to set them.
  for (const Case& c : cases) {
    r.ui.order_kind = c.kind;
    r.ui.target_x = 3;
    r.ui.target_y = 2;
    r.ui.target_person = -1;
    r.ui.hoods = 0;
    r.ui.opt_a = r.ui.opt_b = r.ui.opt_c = r.ui.opt_d = false;
    c.setup(r);
    const core::Order o = ui::book::compose_order(r.ui, r.city.world, *r.city.facts, 0);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.men, 1);  // a crew of at least one
    // A cell is 96 units wide, so 48 is its middle. An anchor cell of 0xFFFF means that none was
    // given, yet its sub-position still has the middle as its default.
    EXPECT_EQ(o.target_sub_x, 48);
    EXPECT_EQ(o.anchor_x, 0xFFFF);
    EXPECT_EQ(o.anchor_sub_y, 48);
    c.check(o);
  }
}

TEST(GangPageComposer, GridTakesTheCellsOnlyForItsKind) {
  GangRig r;
  const core::CellMap& map = *r.city.world.city_map();
  r.ui.order_kind = 7;
  r.ui.target_cells.assign(map.width_cells() * map.height_cells(), 0);
  r.ui.target_cells[0] = 1;
  // The mask belongs to kind 12 while the order is kind 7. The payload must stay empty, since
  // cells painted for one order say nothing about another.
  r.ui.target_cells_kind = 12;
  EXPECT_TRUE(ui::book::compose_order(r.ui, r.city.world, *r.city.facts, 0).payload.empty());
  r.ui.target_cells_kind = 7;
  const core::BitGrid grid = ui::book::compose_order(r.ui, r.city.world, *r.city.facts, 0).payload;
  EXPECT_EQ(grid.width, map.width_cells() / 5);
  EXPECT_TRUE(grid.test(0, 0));
}

// ---------------------------------------------------------- the target grid

TEST(OrderTargetGrid, SizesOnAHundredBySixtyMap) {
  // 100 by 60 cells are 20 by 12 blocks: 240 bits, or 30 bytes. One bit a cell takes 6000 bits, or
  // 750 bytes.
  std::vector<std::uint8_t> cells(100 * 60, 0);
  cells[0] = 1;                // block (0, 0), cell (0, 0)
  cells[7 * 100 + 13] = 1;     // block (2, 1), cell (13, 7)
  cells[59 * 100 + 99] = 1;    // the last block and cell
  const core::BitGrid blocks = ui::book::order_target_grid(7, cells, 100, 60);
  EXPECT_EQ(blocks.width, 20);
  EXPECT_EQ(blocks.height, 12);
  EXPECT_EQ(blocks.bytes.size(), 30u);
  EXPECT_EQ(blocks.bytes[0], 0x80);
  // Block (2, 1) is number 22, which is byte 2, bit 6, so the byte is 0x80 >> 6 = 0x02. The last
  // block, 239, is byte 29, bit 7, which gives 0x01.
  const int d = 1 * 20 + 2;
  EXPECT_EQ(blocks.bytes[d / 8], 0x80 >> (d % 8));
  EXPECT_EQ(blocks.bytes[29], 0x01);
  const core::BitGrid by_cell = ui::book::order_target_grid(15, cells, 100, 60);
  EXPECT_EQ(by_cell.width, 100);
  EXPECT_EQ(by_cell.height, 60);
  EXPECT_EQ(by_cell.bytes.size(), 750u);
  EXPECT_TRUE(by_cell.test(13, 7));
  EXPECT_FALSE(by_cell.test(12, 7));
  // Kind 38 keeps one bit a block although it is a cell-area kind.
  EXPECT_EQ(ui::book::order_target_grid(38, cells, 100, 60).bytes.size(), 30u);
  // A short mask counts as clear beyond its end.
  EXPECT_EQ(ui::book::order_target_grid(7, std::vector<std::uint8_t>{1}, 100, 60).bytes[0], 0x80);
  // A map without width has no blocks, so the grid comes back without bytes.
  EXPECT_TRUE(ui::book::order_target_grid(7, cells, 0, 60).bytes.empty());
}

TEST(OrderTargetGrid, ExpandsBackOverTheMap) {
  std::vector<std::uint8_t> cells(100 * 60, 0);
  cells[7 * 100 + 13] = 1;
  const std::vector<std::uint8_t> by_cell =
      ui::book::expand_target_grid(15, ui::book::order_target_grid(15, cells, 100, 60), 100, 60);
  EXPECT_EQ(by_cell, cells);
  const std::vector<std::uint8_t> blocks =
      ui::book::expand_target_grid(7, ui::book::order_target_grid(7, cells, 100, 60), 100, 60);
  // Going through blocks loses detail: the one marked cell (13, 7) comes back as its whole block,
  // columns 10 to 14 and rows 5 to 9. The two cells checked next are opposite corners of it.
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), 1), 25);
  EXPECT_EQ(blocks[5 * 100 + 10], 1);
  EXPECT_EQ(blocks[9 * 100 + 14], 1);
  // A grid made for another map gives nothing.
  EXPECT_TRUE(ui::book::expand_target_grid(7, ui::book::order_target_grid(7, cells, 100, 60), 200, 60).empty());
}

// ------------------------------------------------------------ the pay hold

TEST(PayAutoRepeat, OneAtThePressThenOneAFrameAfterTheDelay) {
  ui::UiState ui;
  ui.pay_entity = 3;
  ui.pay_value = 10;
  ui.book_clock_ms = 1000;
  ui::book::press_pay_button(ui, ui::book::kPayRowPlus);
  EXPECT_EQ(ui.pay_value, 11);
  // The press at 1000 ms counts one at once. At 1299 the button has been held for 299 ms and
  // nothing happens; from 300 ms on the value goes up by one a frame, however short the frame is.
  const std::pair<std::uint32_t, int> frames[] = {{1100, 11}, {1299, 11}, {1300, 12}, {1301, 13}, {1302, 14}};
  for (const auto& [ms, value] : frames) {
    ui.book_clock_ms = ms;
    ui::book::pay_auto_repeat(ui, true);
    EXPECT_EQ(ui.pay_value, value) << ms;
  }
  // Letting go clears the held id. A button reported as down later, without a new press, then has
  // nothing to repeat, and the value stays at 14.
  ui::book::pay_auto_repeat(ui, false);
  EXPECT_EQ(ui.pay_held_id, 0);
  ui.book_clock_ms = 2000;
  ui::book::pay_auto_repeat(ui, true);
  EXPECT_EQ(ui.pay_value, 14);
}

TEST(PayAutoRepeat, StopsAtTheBoundsAndWhenTheEditNoLongerFits) {
  ui::UiState ui;
  ui.pay_entity = 3;
  // Press at 0 ms with the value given, then frames held past the delay.
  const auto hold = [&ui](std::int32_t button, std::int32_t from, int frames) {
    ui.pay_value = from;
    ui.book_clock_ms = 0;
    ui::book::press_pay_button(ui, button);
    // 400 ms is past the 300 ms delay, so each of the frames that follow would count.
    ui.book_clock_ms = 400;
    for (int i = 0; i < frames; ++i) ui::book::pay_auto_repeat(ui, true);
  };
  // The press itself takes 998 to 999, and the three frames must not go beyond it. The minus case
  // mirrors this at 0.
  hold(ui::book::kPayRowPlus, 998, 3);
  EXPECT_EQ(ui.pay_value, 999);
  hold(ui::book::kPayRowMinus, 1, 3);
  EXPECT_EQ(ui.pay_value, 0);
  // A member button while the row edit runs: the hold is dropped.
  hold(ui::book::kPayMemberPlus, 5, 1);
  EXPECT_EQ(ui.pay_held_id, 0);
  // The press took 5 to 6 before the first frame noticed that the held button does not fit the row
  // edit and dropped the hold.
  EXPECT_EQ(ui.pay_value, 6);
  // The hire page's pay, only while its list is the right page.
  std::int32_t hire = 20;
  // Sets up a hold already past its delay by writing the fields directly, so the first frame
  // counts. In hire mode the amount changed is the one behind the passed pointer, not pay_value.
  ui.pay_held_id = ui::book::kPayRowPlus;
  ui.pay_hire_mode = true;
  ui.pay_repeating = true;
  ui.right_page = 5;
  ui::book::pay_auto_repeat(ui, true, {&hire});
  EXPECT_EQ(hire, 21);
  ui.right_page = 2;
  ui::book::pay_auto_repeat(ui, true, {&hire});
  EXPECT_EQ(hire, 21);
  EXPECT_EQ(ui.pay_held_id, 0);
}

TEST(GangPagePay, PayButtonsStepAndArmTheHoldWithoutACue) {
  GangRig r;
  r.with_team();
  r.ui.pay_entity = static_cast<std::int64_t>(r.leader);
  r.ui.pay_value = 0;
  r.ui.book_clock_ms = 77;
  // Minus at 0 is still a taken press, but the value does not go negative.
  ASSERT_TRUE(r.press(ui::book::kPayRowMinus));
  EXPECT_EQ(r.ui.pay_value, 0);
  ASSERT_TRUE(r.press(ui::book::kPayRowPlus));
  EXPECT_EQ(r.ui.pay_value, 1);
  EXPECT_EQ(r.ui.pay_held_id, ui::book::kPayRowPlus);
  EXPECT_EQ(r.ui.pay_held_since, 77u);
  EXPECT_TRUE(r.cues.played.empty());
}

TEST(OrderBoxCover, OnlyTheOpaqueArtOfTheGroupsFrameKeepsTheMapsClicks) {
  AppAssets assets;
  assets::SpriteBank bank(54);
  assets::Sprite art = vyr::test::ui::solid_sprite(10, 4, 0xff102030u);
  // Index 3 is the fourth pixel of the top row. Its alpha is 0, so a click there must go through
  // to the map.
  art.pixels[3] = 0x00000000u;  // a hole in the art's top row
  art.x = 2;                    // drawn two pixels right of the point
  bank[28] = art;
  assets.ui_640["LieutenantsRightScreen.spr"] = bank;
  ui::UiState ui;
  ui.left_page = 3;
  ui.orders_open = true;
  ui.roster = {1};
  ui::PageSpace ps;
  ps.ox = 10;
  // The strip's point, plus the page's offset of 10, plus the art's own offset of 2. The hit test
  // has to apply both, which is why one pixel left of x0 is already outside the art.
  const float x0 = static_cast<float>(ui::kBVerbStrip[0].x6 + 10 + 2);
  const float y0 = static_cast<float>(ui::kBVerbStrip[0].y6);
  EXPECT_TRUE(ui::book::order_box_covers(assets, ps, ui, x0 + 0.5f, y0 + 0.5f));
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, ui, x0 + 3.5f, y0 + 0.5f));   // the hole
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, ui, x0 - 1.0f, y0 + 0.5f));   // left of the art
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, ui, x0 + 10.5f, y0 + 0.5f));  // right of it
  EXPECT_TRUE(ui::book::order_box_covers(assets, ps, ui, x0 + 9.5f, y0 + 3.5f));
  ui::UiState closed = ui;
  closed.orders_open = false;
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, closed, x0 + 0.5f, y0 + 0.5f));
  ui::UiState other_page = ui;
  other_page.left_page = 7;
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, other_page, x0 + 0.5f, y0 + 0.5f));
  ui::UiState other_group = ui;
  other_group.order_group = 1;  // its frame 29 is empty
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, other_group, x0 + 0.5f, y0 + 0.5f));
  // At twice the scale every art pixel covers two.
  ps.scale = 2.0f;
  // The strip's point and the art's offset double with the scale, from 2 to 4, while the page's
  // offset stays at 10. Then 7.0 / 2 falls in art pixel 3, the hole, and 8.5 / 2 in pixel 4, which
  // is opaque.
  const float x2 = static_cast<float>(ui::kBVerbStrip[0].x6 * 2 + 10 + 4);
  const float y2 = static_cast<float>(ui::kBVerbStrip[0].y6 * 2);
  EXPECT_FALSE(ui::book::order_box_covers(assets, ps, ui, x2 + 7.0f, y2 + 1.0f));
  EXPECT_TRUE(ui::book::order_box_covers(assets, ps, ui, x2 + 8.5f, y2 + 1.0f));
}

// ------------------------------------------------------------ the menu

TEST(OrderMenu, TwentyThreeItemsNumberedOnce) {
  std::vector<int> numbers;
  for (const ui::book::OrderMenuGroup& g : ui::book::kOrderMenu)
    for (std::size_t m = 0; m < g.count; ++m) numbers.push_back(g.items[m].menu_number);
  ASSERT_EQ(numbers.size(), ui::book::kOrderMenuItems);
  // Once sorted, 23 numbers that equal 1 to 23 in turn can have neither a gap nor a repeat.
  std::sort(numbers.begin(), numbers.end());
  for (int i = 0; i < 23; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
  int item = -1;
  // Kill, kind 26, is found at group 3, item 4, the same pair the composer tests pick it by. The
  // item pointer may be left out, and a kind that is not on the menu gives -1.
  EXPECT_EQ(ui::book::order_menu_group_of(26, &item), 3);
  EXPECT_EQ(item, 4);
  EXPECT_EQ(ui::book::order_menu_group_of(30), -1);
}

}  // namespace
}  // namespace vyr::game::test
