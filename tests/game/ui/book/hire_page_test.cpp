/*
 * Exercises the hire page on its two right-hand pages, the pool of the gang's own spare hoods
 * (page 5) and the list of people for hire (page 6). A rig builds a small gang, lays the page out
 * on demand and turns widget ids into presses and releases, so tests drive the same path as a
 * player's mouse. Results are read back from the shared UI state, the commands sent, the cues
 * played and the question dialog. People are named by their index in the entity store, while list
 * rows shift with sorting and scrolling.
 */
#include "game/ui/book/hire_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/order_composer.h"
#include "tests/game/ui/book/pay_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui::book {
namespace {

using Ids = std::vector<std::int32_t>;

// The page is given the address of the base's ctx, which is built before it, so what the
// constructor sets on ctx afterwards still reaches the page. The boss and lieutenant are made
// before a test adds anyone, and neither of them shows up in the pool.
struct HireRig : test::CommandRig {
  HirePage page{&ctx};
  PageSpace space = book_scale(640, 480);
  std::size_t boss = man(0, kSubtypeBoss);
  std::size_t lieutenant = man(0, kSubtypeLieutenant);
  std::vector<int> sounds;

  HireRig() {
    // A lieutenant is selected from the start because the assign button needs one; clearing the
    // roster takes that button away.
    ui.roster = {lieutenant};
    ctx.play_sound = [this](int id) { sounds.push_back(id); };
  }
  // Looks the entity up afresh on each call. Tests keep indices rather than references, so adding
  // more people between two uses does no harm.
  core::Entity& at(std::size_t i) { return world().entities.entities[i]; }
  // Makes a hood of the player's gang without a commander, which is what puts him in the pool.
  // Firearms is the skill behind sort column 3, so the argument decides his place when a test
  // sorts.
  std::size_t hood(std::uint8_t firearms = 0) {
    const std::size_t i = man(0, kSubtypeHood);
    at(i).stats[core::kSkillFirearms] = firearms;
    return i;
  }
  // Lays the page out anew from the current state. Layout is not a pure query: it can move to
  // another tab, reset the scroll and selection, or close the page, so ids(), has(), centre() and
  // press() can change the UI state too.
  WidgetList widgets() {
    WidgetList out;
    page.layout(space, out);
    return out;
  }
  Ids ids() {
    Ids out;
    const WidgetList list = widgets();
    for (const Widget& w : list.widgets()) out.push_back(w.id);
    return out;
  }
  bool has(std::int32_t id) {
    const Ids all = ids();
    return std::find(all.begin(), all.end(), id) != all.end();
  }
  // The centre of the widget, or (-1, -1) when the page has none.
  std::pair<float, float> centre(std::int32_t id) {
    // The list gets a name so that it outlives the loop; ranging over the result of a temporary
    // could leave the loop reading a destroyed list.
    const WidgetList list = widgets();
    for (const Widget& w : list.widgets())
      if (w.id == id)
        return {static_cast<float>(w.rect.x) + static_cast<float>(w.rect.w) / 2.0f,
                static_cast<float>(w.rect.y) + static_cast<float>(w.rect.h) / 2.0f};
    return {-1.0f, -1.0f};
  }
  // A press on the widget; false when the page has none.
  bool press(std::int32_t id) {
    // This local list also keeps the widget and its callback alive while on_click runs, even if
    // the click changes the page.
    WidgetList list = widgets();
    for (Widget& w : list.widgets()) {
      if (w.id != id) continue;
      if (w.on_click) w.on_click();
      return true;
    }
    return false;
  }
  // A press and, for an armed button, its release over it.
  bool click(std::int32_t id) {
    // The centre is taken before the press, since the press may change the layout. The release
    // must land where the button was when the mouse went down.
    const auto [x, y] = centre(id);
    if (!press(id)) return false;
    // A hover with the button up is the release. It runs the action of an armed button; for a
    // widget that already acted on the press it has nothing left to run.
    page.hover(space, x, y, false);
    return true;
  }
  // Puts one hood on the hire list per value and returns their indices in the same order, so
  // hoods[1] is the one with the second firearms value.
  std::vector<std::size_t> listed_hoods(const std::vector<std::uint8_t>& firearms) {
    std::vector<std::size_t> out;
    for (const std::uint8_t f : firearms) {
      out.push_back(candidate(kSubtypeHood));
      at(out.back()).stats[core::kSkillFirearms] = f;
    }
    return out;
  }
};

// Widens store indices to the 64-bit type of the page's lists so that the two can be compared
// directly.
std::vector<std::uint64_t> as_list(const std::vector<std::size_t>& v) { return {v.begin(), v.end()}; }

TEST(HireLists, ThePoolIsTheGangsFreeHoodsSortedStablyAndCut) {
  HireRig rig;
  const std::size_t a = rig.hood(40);
  const std::size_t b = rig.hood(60);
  const std::size_t c = rig.hood(40);
  // The people from here to the manager each break one condition for the pool: a commander,
  // another gang, death, or a post as manager of a building. The dead man and the manager have
  // firearms 90, so either would head the sorted list if let in.
  rig.man(0, kSubtypeHood, core::entity_id(rig.lieutenant));  // in a team
  rig.man(1, kSubtypeHood);                                   // another gang's
  const std::size_t dead = rig.hood(90);
  rig.world().entities.set_alive(rig.at(dead), 0);
  const std::size_t manager = rig.hood(90);
  rig.city.cell(2, 2).manager_id = core::entity_id(manager);

  EXPECT_EQ(living_people(rig.world()), as_list({a, b, c}));
  // Ties keep the index order.
  EXPECT_EQ(HirePage::pool_list(rig.world(), 3), as_list({b, a, c}));

  HireRig big;
  std::vector<std::size_t> hoods;
  // Firearms run from 0 to 99, all different, so the sorted order is fixed. The cut comes after
  // the sort: the best, 99, leads and the last one kept has 4, which makes 96 rows, and the four
  // weakest drop out.
  for (int k = 0; k < 100; ++k) hoods.push_back(big.hood(static_cast<std::uint8_t>(k)));
  const std::vector<std::uint64_t> pool = HirePage::pool_list(big.world(), 3);
  ASSERT_EQ(pool.size(), kPoolListLimit);
  EXPECT_EQ(pool.front(), hoods[99]);
  EXPECT_EQ(pool.back(), hoods[4]);
}

TEST(HireLists, TabsAreClampedAndSpecialistsSortOnlyByIntelligence) {
  HireRig rig;
  const std::size_t a1 = rig.candidate(kSubtypeAccountant);
  const std::size_t a2 = rig.candidate(kSubtypeAccountant);
  // Alertness and firearms both favour a2, so a sort by either would put a2 first. Column 0 does
  // so, while column 3 leaves the accountants in list order, which shows that the firearms sort is
  // ignored for them.
  rig.at(a1).alertness = 20;
  rig.at(a1).stats[core::kSkillFirearms] = 10;
  rig.at(a2).alertness = 200;
  rig.at(a2).stats[core::kSkillFirearms] = 90;
  const auto hoods = rig.listed_hoods({10, 90});
  const std::size_t lawyer = rig.candidate(kSubtypeLawyer);

  struct Case {
    int tab;
    int column;
    std::vector<std::uint64_t> expected;
  };
  // Column -1 means unsorted. Tab -3 is treated as 0 and tab 9 as 2, so they give the same lists
  // as the nearest real tab. Column 11 leaves the hoods in list order.
  const std::vector<Case> cases = {
      {0, -1, as_list({a1, a2})},           {0, 3, as_list({a1, a2})},         {0, 0, as_list({a2, a1})},
      {-3, 0, as_list({a2, a1})},           {1, 3, as_list({lawyer})},         {2, -1, as_list(hoods)},
      {2, 3, as_list({hoods[1], hoods[0]})}, {9, 3, as_list({hoods[1], hoods[0]})}, {2, 11, as_list(hoods)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << k.tab << " column " << k.column);
    EXPECT_EQ(HirePage::hire_list(rig.world(), k.tab, k.column), k.expected);
  }
}

TEST(HireLayout, AnEmptyTabGivesWayAndNoListedPersonClosesThePage) {
  HireRig rig;
  rig.candidate(kSubtypeLawyer);
  rig.ui.right_page = 6;
  rig.ui.hire_tab = 0;
  rig.ui.hire_selected_row = 2;
  rig.ui.hire_scroll[1] = 8;
  // The layout behind ids() does the correcting, so it has to run before the state is checked. Tab
  // 0 has no accountant and the page moves on to tab 1, where the lawyer is; the old row 2 and
  // scroll 8 would point past his single entry and are reset.
  const Ids ids = rig.ids();
  EXPECT_EQ(rig.ui.hire_tab, 1);
  EXPECT_EQ(rig.ui.hire_selected_row, -1);
  EXPECT_EQ(rig.ui.hire_scroll[1], 0);
  // The header ids are offset by tab. Just the lawyer's tab has somebody listed, so its header is
  // the one laid out.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kIdHireColumn0), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kIdHireColumn0 + 1), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kIdHireColumn0 + 2), 0);

  HireRig empty;
  empty.ui.prev_right_page = 2;
  empty.ui.right_page = 6;
  empty.ui.hire_sort_column = 4;
  // With nobody listed in any tab, the layout yields no widgets, returns to the previous right
  // page and drops the sort, so a later visit starts unsorted.
  EXPECT_TRUE(empty.ids().empty());
  EXPECT_EQ(empty.ui.right_page, 2);
  EXPECT_EQ(empty.ui.hire_sort_column, -1);

  // An empty pool still has its columns and the close button, but no rows,
  // arrows or actions.
  HireRig pool;
  pool.ui.right_page = 5;
  const Ids shown = pool.ids();
  EXPECT_EQ(shown.size(), 12u);
  EXPECT_TRUE(pool.has(kIdHireClose));
}

TEST(HireScrolling, DownAPageOnBothListsAndUpAgain) {
  HireRig pool;
  for (int k = 0; k < 6; ++k) pool.hood();
  pool.ui.right_page = 5;
  EXPECT_FALSE(pool.has(kIdHireScrollUp));
  ASSERT_TRUE(pool.click(kIdHireScrollDown));
  // Six hoods scrolled by 4 leave the fifth and sixth, shown in rows 0 and 1. Row 2 is then
  // absent, and so is the down arrow, as nothing follows.
  EXPECT_EQ(pool.ui.hire_scroll[0], 4);
  EXPECT_TRUE(pool.has(kIdHireRow0 + 1));
  EXPECT_FALSE(pool.has(kIdHireRow0 + 2));
  EXPECT_FALSE(pool.has(kIdHireScrollDown));
  ASSERT_TRUE(pool.click(kIdHireScrollUp));
  EXPECT_EQ(pool.ui.hire_scroll[0], 0);

  HireRig hire;
  const auto hoods = hire.listed_hoods({1, 2, 3, 4, 5, 6});
  hire.ui.right_page = 6;
  ASSERT_TRUE(hire.click(kIdHireScrollDown));
  // Here the scroll goes to 2, so row 3 holds entry 2 + 3 = 5, the last of the six. Selecting it
  // checks that a row click adds the scroll to the row.
  EXPECT_EQ(hire.ui.hire_scroll[1], 2);
  EXPECT_TRUE(hire.has(kIdHireRow0 + 3));
  ASSERT_TRUE(hire.click(kIdHireRow0 + 3));
  EXPECT_EQ(hire.page.selected_person(), static_cast<std::int64_t>(hoods[5]));
}

TEST(HireScrolling, TheSelectedPersonsSkillRowSortsAndTheSecondClickUnsorts) {
  HireRig rig;
  const auto hoods = rig.listed_hoods({10, 20, 30, 40, 50, 60});
  rig.ui.right_page = 6;
  rig.ui.hire_scroll[1] = 4;
  // With scroll 4, row 1 is entry 4 + 1 = 5, the hood with firearms 60.
  ASSERT_TRUE(rig.click(kIdHireRow0 + 1));  // hoods[5]
  ASSERT_EQ(rig.page.selected_person(), static_cast<std::int64_t>(hoods[5]));
  // Sorting must keep the person, not the row. Firearms 60 is the highest value, so he moves from
  // entry 5 to entry 0 and the scroll returns to 0 to keep him in view.
  ASSERT_TRUE(rig.click(kIdSkillRow0 + 3));
  EXPECT_EQ(rig.ui.hire_sort_column, 3);
  EXPECT_EQ(rig.ui.hire_scroll[1], 0);
  EXPECT_EQ(rig.ui.hire_selected_row, 0);
  EXPECT_EQ(rig.page.selected_person(), static_cast<std::int64_t>(hoods[5]));
  // The second click on the same skill restores the list order. He is entry 5 again, and the
  // scroll goes back to 4 so that his row is visible.
  ASSERT_TRUE(rig.click(kIdSkillRow0 + 3));
  EXPECT_EQ(rig.ui.hire_sort_column, -1);
  EXPECT_EQ(rig.ui.hire_scroll[1], 4);
  EXPECT_EQ(rig.page.selected_person(), static_cast<std::int64_t>(hoods[5]));

  // An accountant has one skill row.
  HireRig spec;
  spec.candidate(kSubtypeAccountant);
  spec.ui.right_page = 6;
  spec.ui.hire_tab = 0;
  ASSERT_TRUE(spec.click(kIdHireRow0));
  EXPECT_TRUE(spec.has(kIdSkillRow0));
  EXPECT_FALSE(spec.has(kIdSkillRow0 + 1));
}

TEST(HireButtons, WhoMayBeKilledPromotedOrAssigned) {
  // The order matters, because the ids are compared with the sequence in which the page lays them
  // out. A man who is not free keeps just the sack and wage buttons.
  const Ids all = {kIdHireSack, kIdHireKill, kIdHirePromote, kIdHireWage, kIdHireAssign};
  const Ids kept = {kIdHireSack, kIdHireWage};
  struct Case {
    const char* name;
    std::function<void(HireRig&, std::size_t)> set;
    Ids expected;
    bool free;
  };
  const std::vector<Case> cases = {
      {"plain", [](HireRig&, std::size_t) {}, all, true},
      {"8 lieutenants",
       [](HireRig& r, std::size_t) {
         // The rig has one lieutenant already, so seven more make eight, and promotion is no
         // longer offered.
         for (int k = 0; k < 7; ++k) r.man(0, kSubtypeLieutenant);
       },
       {kIdHireSack, kIdHireKill, kIdHireWage, kIdHireAssign}, true},
      {"a team of 9",
       [](HireRig& r, std::size_t) {
         // Nine hoods under the selected lieutenant fill his team, so the assign button goes while
         // promotion stays.
         for (int k = 0; k < 9; ++k) r.man(0, kSubtypeHood, core::entity_id(r.lieutenant));
       },
       {kIdHireSack, kIdHireKill, kIdHirePromote, kIdHireWage}, true},
      {"no lieutenant selected", [](HireRig& r, std::size_t) { r.ui.roster.clear(); },
       {kIdHireSack, kIdHireKill, kIdHirePromote, kIdHireWage}, true},
      {"in prison", [](HireRig& r, std::size_t h) { r.at(h).in_prison = 1; }, kept, false},
      {"held", [](HireRig& r, std::size_t h) { r.world().entities.set_held(r.at(h), 1); }, kept, false},
      {"under escort alone", [](HireRig& r, std::size_t h) { r.at(h).captive_flag = 1; }, all, true},
      {"held by a squad alone", [](HireRig& r, std::size_t h) { r.at(h).raid_hold = 1; }, all, true},
      {"a captive",
       [](HireRig& r, std::size_t h) {
         core::Captive k;
         k.captive = core::entity_id(h);
         r.world().orders.captives.push_back(k);
       },
       kept, false},
      {"a released captive",
       [](HireRig& r, std::size_t h) {
         // The record stays in the captives list after release. Its state has to be read, as the
         // mere presence of an entry does not make the man unfree.
         core::Captive k;
         k.captive = core::entity_id(h);
         k.state = core::Captive::kReleased;
         r.world().orders.captives.push_back(k);
       },
       all, true},
  };
  // The stamps over the first row's portrait: frame 28 for the jailed,
  // 29 for a captive, of a bank whose frames are told apart by colour.
  constexpr std::uint32_t kJailStamp = 0xff0000c8u;
  constexpr std::uint32_t kCaptiveStamp = 0xff00c800u;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HireRig rig;
    assets::SpriteBank left(30, vyr::test::ui::solid_sprite(1, 1, 0xff101010u));
    left[28] = vyr::test::ui::solid_sprite(64, 64, kJailStamp);
    left[29] = vyr::test::ui::solid_sprite(64, 64, kCaptiveStamp);
    rig.assets.ui_640[kLeftSheet] = left;
    const std::size_t h = rig.hood();
    k.set(rig, h);
    rig.ui.right_page = 5;
    rig.ui.pool_selected_row = 0;
    Ids shown;
    // The filter relies on the action ids forming one range from sack to assign. Rows, columns and
    // arrows fall outside it and do not disturb the comparison.
    for (const std::int32_t id : rig.ids())
      if (id >= kIdHireSack && id <= kIdHireAssign) shown.push_back(id);
    EXPECT_EQ(shown, k.expected);
    EXPECT_EQ(is_free_person(rig.world(), h), k.free);

    present::Framebuffer fb(640, 480);
    rig.page.draw(PageDraw{fb, rig.space, rig.assets}, -1.0f, -1.0f);
    // The pixel at x 415, y 76 lies inside the first row's portrait; rows of the framebuffer are
    // 640 wide, so its index is 76 * 640 + 415 = 49055.
    const std::uint32_t stamp = fb.pixels[static_cast<std::size_t>(76 * 640 + 415)];
    const bool jailed = is_jailed(rig.at(h));
    EXPECT_EQ(stamp == kJailStamp, jailed);
    // The two stamps exclude each other: the jail stamp wins, and the captive stamp is for a man
    // who is neither free nor jailed.
    EXPECT_EQ(stamp == kCaptiveStamp, !k.free && !jailed);
  }
  HireRig rig;
  // The store's size is one past the last index. Such an index is answered with false, so a stale
  // person number is not taken for a free man.
  EXPECT_FALSE(is_free_person(rig.world(), rig.world().entities.size()));
}

TEST(HireButtons, APressAndReleaseButtonActsOnlyWhenLetGoOverIt) {
  HireRig rig;
  const std::size_t h = rig.hood();
  std::vector<std::uint64_t> promoted;
  // The callback is replaced to record requests, so the gang does not change and the same hood can
  // be used for every press below.
  rig.page.promote = [&](std::uint64_t p) { promoted.push_back(p); };
  rig.ui.right_page = 5;
  const auto select = [&] { rig.ui.pool_selected_row = 0; };
  select();
  // The button exists only while a man is selected, so its centre has to be read after select().
  const auto [x, y] = rig.centre(kIdHirePromote);

  ASSERT_TRUE(rig.press(kIdHirePromote));
  EXPECT_EQ(rig.ui.armed_widget, kIdHirePromote);
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
  // Holding the mouse over the armed button does nothing yet; the next hover with the button up is
  // what runs the action, and it also clears the selection.
  rig.page.hover(rig.space, x, y, true);
  EXPECT_TRUE(promoted.empty());
  rig.page.hover(rig.space, x, y, false);
  EXPECT_EQ(promoted, std::vector<std::uint64_t>{h});
  EXPECT_EQ(rig.ui.armed_widget, 0);
  EXPECT_EQ(rig.ui.pool_selected_row, -1);

  // Slid off, or the spread changed: disarmed, nothing runs.
  select();
  ASSERT_TRUE(rig.press(kIdHirePromote));
  // Leaving the button while still holding disarms it at once. Coming back and letting go over it
  // then does nothing.
  rig.page.hover(rig.space, 1.0f, 1.0f, true);
  EXPECT_EQ(rig.ui.armed_widget, 0);
  rig.page.hover(rig.space, x, y, false);
  select();
  ASSERT_TRUE(rig.press(kIdHirePromote));
  rig.ui.set_mode(rig.dialog, rig.ui.left_page, 5, false);
  // The man is selected again so that the button is back under the mouse. The release is then
  // ignored because the spread changed, not because the button is missing.
  select();
  rig.page.hover(rig.space, x, y, false);
  EXPECT_EQ(promoted.size(), 1u);

  // Leaving the book disarms too.
  ASSERT_TRUE(rig.press(kIdHirePromote));
  rig.ui.book_open = false;
  rig.page.hover(rig.space, x, y, true);
  EXPECT_EQ(rig.ui.armed_widget, 0);
}

TEST(HireWagePanel, HeldButtonsRepeatAfterTheDelayAndTheWageIsSetOnlyOnCloseWithAChange) {
  HireRig rig;
  const std::size_t h = rig.hood();
  rig.at(h).wage = 120;
  rig.ui.right_page = 5;
  rig.ui.pool_selected_row = 0;
  ASSERT_TRUE(rig.click(kIdHireWage));
  ASSERT_TRUE(rig.ui.wage_panel_open);
  EXPECT_EQ(rig.ui.pending_wage, 120);

  ASSERT_TRUE(rig.press(kIdWageUp));
  // The press itself adds the first dollar at once; the repeat below is counted from there.
  EXPECT_EQ(rig.ui.pending_wage, 121);
  // A scripted clock: one frame every 50 ms while held.
  const auto frames = [&](int n) {
    for (int k = 0; k < n; ++k) {
      rig.ui.book_clock_ms += 50;
      pay_auto_repeat(rig.ui, true, {&rig.ui.pending_wage});
    }
  };
  // Five frames are 250 ms, still within the delay. The next three, at 300, 350 and 400 ms, add
  // one each: 121 becomes 124.
  frames(5);
  EXPECT_EQ(rig.ui.pending_wage, 121);
  frames(3);
  EXPECT_EQ(rig.ui.pending_wage, 124);
  // Starting from 997, five repeats would give 1002, so the result shows that the wage stops at
  // 999.
  rig.ui.pending_wage = 997;
  frames(5);
  EXPECT_EQ(rig.ui.pending_wage, 999);
  // Letting go ends the repeat. The wage is still only pending here: no command has been sent, and
  // closing the panel is what sends one.
  pay_auto_repeat(rig.ui, false, {&rig.ui.pending_wage});
  EXPECT_TRUE(rig.sent.empty());

  ASSERT_TRUE(rig.click(kIdHireWage));
  EXPECT_FALSE(rig.ui.wage_panel_open);
  EXPECT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.at(h).wage, 999);

  // Opened and closed unchanged, or closed by another row: nothing more.
  ASSERT_TRUE(rig.click(kIdHireWage));
  ASSERT_TRUE(rig.click(kIdHireWage));
  rig.hood();
  ASSERT_TRUE(rig.click(kIdHireRow0 + 1));
  EXPECT_EQ(rig.sent.size(), 1u);

  // On the hire list the panel shows the hiring wage and commits nothing.
  HireRig hire;
  const auto listed = hire.listed_hoods({50});
  hire.ui.right_page = 6;
  hire.ui.hire_selected_row = 0;
  ASSERT_TRUE(hire.click(kIdHireWage));
  EXPECT_EQ(hire.ui.pending_wage, HirePage::hiring_wage(hire.world(), hire.at(listed[0])));
  // Without an up button the hiring wage cannot be altered, so closing the panel has no change to
  // send.
  EXPECT_FALSE(hire.has(kIdWageUp));
  ASSERT_TRUE(hire.click(kIdHireWage));
  EXPECT_TRUE(hire.sent.empty());
}

TEST(HireHiring, ReplacingASpecialistAsksFirstAndAFailedHireSaysWhy) {
  struct Case {
    std::uint8_t subtype;
    const char* question;
  };
  for (const Case& k : {Case{kSubtypeAccountant, "Do you really want to replace your current accountant?"},
                        Case{kSubtypeLawyer, "Do you really want to replace your current lawyer?"}}) {
    SCOPED_TRACE(k.question);
    HireRig rig;
    const std::size_t current = rig.man(0, k.subtype);
    // A reference into the gang record, so the last check sees the new man's id once the command
    // has replaced the old one.
    auto& post = k.subtype == kSubtypeAccountant ? rig.world().gangs[0].accountant_id : rig.world().gangs[0].lawyer_id;
    post = core::entity_id(current);
    const std::size_t c = rig.candidate(k.subtype);
    rig.ui.right_page = 6;
    rig.ui.hire_tab = k.subtype == kSubtypeAccountant ? 0 : 1;
    rig.ui.hire_selected_row = 0;
    ASSERT_TRUE(rig.click(kIdHireSack));
    ASSERT_EQ(rig.dialog.open, 1);
    EXPECT_EQ(rig.dialog.text, k.question);
    EXPECT_TRUE(rig.sent.empty());
    rig.dialog.confirm();
    EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kHireToPool});
    EXPECT_EQ(post, core::entity_id(c));
    EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0, 2}));  // armed, asked, hired
  }

  HireRig rig;
  const std::size_t c = rig.candidate(kSubtypeHood);
  rig.ui.right_page = 6;
  rig.ui.hire_selected_row = 0;
  ASSERT_TRUE(rig.press(kIdHireSack));
  // The register is emptied between the press and the hiring, so the candidate is no longer for
  // hire. The failure plays cue 1 and one sound through the context.
  rig.world().hire_registers[0].clear();
  rig.page.hire_into_pool(static_cast<int>(c));
  EXPECT_EQ(rig.cues.played.back(), 1);
  EXPECT_EQ(rig.sounds, std::vector<int>{0});
}

TEST(HireQuestions, SackAndKillAskWithTheNameOrTheRankAndYesActs) {
  for (const bool kill : {false, true}) {
    SCOPED_TRACE(kill);
    HireRig rig;
    const std::size_t h = rig.hood();
    rig.at(h).first_name = "Vic";
    rig.at(h).last_name = "Marrow";
    rig.ui.right_page = 5;
    rig.ui.pool_selected_row = 0;
    ASSERT_TRUE(rig.click(kill ? kIdHireKill : kIdHireSack));
    ASSERT_EQ(rig.dialog.open, 1);
    EXPECT_EQ(rig.dialog.text, kill ? "Do you really want to kill \"Vic\" Marrow?"
                                    : "Do you really want to sack \"Vic\" Marrow?");
    rig.dialog.confirm();
    EXPECT_EQ(rig.sent, std::vector<CmdId>{kill ? CmdId::kKillMember : CmdId::kFireMember});
    // The selection is dropped after the command, as the row could otherwise point at the next man
    // in the pool.
    EXPECT_EQ(rig.ui.pool_selected_row, -1);
  }
  HireRig rig;
  const std::size_t h = rig.hood();
  rig.ui.right_page = 5;
  rig.ui.pool_selected_row = 0;
  std::string first, last;
  // Confirms first that this hood has no name, so that the question below has to fall back on his
  // rank title.
  ASSERT_FALSE(rig.city.facts->person_name(h, first, last));
  ASSERT_TRUE(rig.click(kIdHireSack));
  EXPECT_EQ(rig.dialog.text, "Do you really want to sack " + rig.city.facts->rank_title(h, rig.ui.roster) + "?");
}

}  // namespace
}  // namespace vyr::game::ui::book
