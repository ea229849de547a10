/*
 * Lays out the diplomacy page over a small test city, finds widgets by id and runs their click
 * actions, then compares the UI state, the cues played and the world with what is expected. A
 * layout also has effects of its own, such as storing the pick hook and clamping the scroll, so a
 * test lays the page out before it looks at them. The payment and picture tests use the whole book
 * over the default city instead, since they need snitch offers and art. Tests and table cases
 * build their own rig, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/world/world.h"
#include "game/commands/commands.h"
#include "game/ui/book/diplomacy_page.h"
#include "game/ui/book/gang_page.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/diplomacy_rig.h"

namespace vyr::game::test {
namespace {

using ui::book::DiplomacyPage;
namespace book = ui::book;

// The page over the small facts city: four gangs of colours 0..3 in play,
// gang 0 the player's.
struct DipRig : PageContextRig {
  Commands commands{city.world, nullptr};
  DiplomacyPage page{&ctx};
  ui::PageSpace space;
  ui::WidgetList list;

  DipRig() {
    refs.commands = &commands;
    // The wage test sees two of these again as inks: 21 for an ordinary man and 176 for one paid
    // too little.
    ctx.colours = {21, 87, 176};
    // With 14 on both sides the diplomacy spread is open; the map toggle later swaps the right
    // side to 2 and back.
    ui.left_page = 14;
    ui.right_page = 14;
  }
  std::set<std::int32_t> ids() {
    // Start from an empty list, so that widgets of an earlier layout cannot pass for current ones.
    list = ui::WidgetList();
    page.layout(space, list);
    std::set<std::int32_t> out;
    for (const ui::Widget& w : list.widgets()) out.insert(w.id);
    return out;
  }
  // Lays the page out and runs the widget's action; false without it.
  bool click(std::int32_t id) {
    // Lay out again first, so that the action found belongs to the present UI state and not to the
    // one before the last click.
    ids();
    for (ui::Widget& w : list.widgets()) {
      if (w.id != id) continue;
      if (!w.on_click) return false;
      w.on_click();
      return true;
    }
    return false;
  }
  // Adds a living man and returns his index in the entity list, the same number known_members()
  // gives. Known means bit 0 of known_by, which stands for gang 0, the player's.
  std::size_t member(std::int32_t gang, std::uint8_t subtype, std::uint8_t fists, bool known) {
    const std::size_t i = city.add_person(gang, subtype);
    core::Entity& e = world().entities.entities[i];
    e.stats[core::kSkillFists] = fists;
    if (known) e.known_by |= 1u;
    return i;
  }
};

// True when at least one id from first to first + count - 1 was laid out.
bool has_any(const std::set<std::int32_t>& ids, std::int32_t first, int count) {
  for (int i = 0; i < count; ++i)
    if (ids.count(first + i) != 0) return true;
  return false;
}

TEST(DiplomacyLayout, TabsChipsAndTheClipboardByWhatIsChosen) {
  struct Case {
    const char* name;
    int gang;            // diplomacy_gang
    int snitch_tab;      // -1 none
    int out_of_play;     // a gang taken out of play, -1 none
    std::vector<std::int32_t> present;
    std::vector<std::int32_t> absent;
    bool stance_chips;
    bool clipboard;
  };
  // With gang 2 out of play two tabs go for different reasons. Gang tabs keep their colour slot,
  // so slot 2 leaves a gap at 711 between 710 and 712. Rival tabs are numbered without gaps, so
  // two rivals fill 714 and 715 and the last one, 716, is missing. Snitch chips go by gang number
  // again: 9249 and 9251 stay for gangs 1 and 3.
  const std::vector<Case> cases = {
      {"own card", 0, -1, -1, {709, 710, 711, 712, 714, 715, 716, 708}, {713, 9249}, false, true},
      {"rival card", 1, -1, -1, {709, 714, 715, 716}, {9249}, true, true},
      {"an empty colour slot, two rivals", 1, -1, 2, {709, 710, 712, 714, 715}, {711, 716}, true, true},
      {"snitch tab with two rivals", -1, 0, 2, {9249, 9251, 714, 715}, {9248, 9250, 716}, false, false},
      {"a stored gang past the records", 7, -1, -1, {709, 708}, {}, false, false},
      {"a stored gang out of play", 2, -1, 2, {709, 708}, {711}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DipRig r;
    if (c.out_of_play >= 0) r.world().gangs[static_cast<std::size_t>(c.out_of_play)].active = 0;
    r.ui.diplomacy_gang = c.gang;
    r.ui.snitch_tab = c.snitch_tab;
    const std::set<std::int32_t> ids = r.ids();
    for (const std::int32_t id : c.present) EXPECT_EQ(ids.count(id), 1u) << id;
    for (const std::int32_t id : c.absent) EXPECT_EQ(ids.count(id), 0u) << id;
    EXPECT_EQ(has_any(ids, book::kIdStanceChip0, 5), c.stance_chips);
    // The rig is new for this case, so a hook found here was stored by this layout. A stored gang
    // that has no record or is out of play must not leave one.
    EXPECT_EQ(static_cast<bool>(r.ui.diplomacy_pick_hook), c.clipboard);
  }
}

TEST(DiplomacyLayout, ATabLeavesTheOtherModeAndTheMapToggleFlipsTheRightPage) {
  DipRig r;
  r.ui.diplomacy_gang = 1;
  // The card and the snitch tab exclude each other: choosing one sets the other to -1, and going
  // back to a card drops the snitch target too.
  ASSERT_TRUE(r.click(book::kIdRivalTab0 + 1));
  EXPECT_EQ(r.ui.snitch_tab, 1);
  EXPECT_EQ(r.ui.diplomacy_gang, -1);
  ASSERT_TRUE(r.click(book::kIdSnitchChip0 + 2));
  EXPECT_EQ(r.ui.snitch_target, 2);
  EXPECT_EQ(r.ids().count(book::kIdSnitchPay), 1u);
  ASSERT_TRUE(r.click(book::kIdGangTab0 + 3));  // colour slot 3 is gang 3
  EXPECT_EQ(r.ui.diplomacy_gang, 3);
  EXPECT_EQ(r.ui.snitch_tab, -1);
  EXPECT_EQ(r.ui.snitch_target, -1);

  // One known man gives the list a row. Without him the check that the rows vanish under the map
  // would pass on an empty list.
  r.member(3, 29, 10, true);
  // Cleared first, so that the check below shows that the toggle itself asks for a new plan.
  r.ui.plan_dirty = false;
  ASSERT_TRUE(r.click(book::kIdDiplomacyMap));
  EXPECT_TRUE(r.ui.diplomacy_map);
  EXPECT_EQ(r.ui.right_page, 2);
  EXPECT_TRUE(r.ui.plan_dirty);
  EXPECT_FALSE(has_any(r.ids(), book::kIdMemberRow0, 4));  // the list's widgets only on its own page
  ASSERT_TRUE(r.click(book::kIdDiplomacyMap));
  EXPECT_EQ(r.ui.right_page, 14);
  EXPECT_EQ(r.ui.diplomacy_card, 0);  // back on the list with its first row
  ASSERT_TRUE(r.click(book::kIdMemberClose));
  EXPECT_EQ(r.ui.right_page, 2);
  EXPECT_TRUE(r.ui.diplomacy_map);
  // Six clicks were made in this test, and each is expected to play cue 0 once.
  EXPECT_EQ(std::count(r.cues.played.begin(), r.cues.played.end(), 0), 6);
}

TEST(DiplomacyActions, StanceChipsSendTheCommandAndWarPlaysTheIncomingCue) {
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE(j);
    DipRig r;
    r.ui.diplomacy_gang = 2;
    ASSERT_TRUE(r.click(book::kIdStanceChip0 + j));
    ASSERT_EQ(r.cues.played.size(), 1u);
    // Chips 0 to 3 play the plain click cue 0; chip 4, war, plays cue 2 in its place, not in
    // addition, as the size of 1 above shows.
    EXPECT_EQ(r.cues.played[0], j == 4 ? 2 : 0);
    if (j < 4) {
      EXPECT_EQ(r.world().gangs[0].stance[2], j);
    }
    EXPECT_EQ(r.page.own_stance(2), r.world().gangs[0].stance[2]);
  }
}

TEST(DiplomacyStances, TheirStanceIsTheRolloverCopyAndUnreadableOnesAreNeutral) {
  DipRig r;
  // Changing the live stance alone must not show: the page reads the copy in gang_attitudes, which
  // still gives 2 here.
  r.world().gangs[1].stance[0] = 4;
  EXPECT_EQ(r.page.their_stance(1), 2);  // not copied yet
  r.world().gang_attitudes[1][0] = 3;
  EXPECT_EQ(r.page.their_stance(1), 3);
  // A copied value above the range is clamped to the top stance, 200 to 4, while a gang number
  // without a record, 9 or -1, reads as neutral 2.
  r.world().gang_attitudes[1][0] = 200;
  EXPECT_EQ(r.page.their_stance(1), 4);
  EXPECT_EQ(r.page.their_stance(9), 2);
  EXPECT_EQ(r.page.own_stance(-1), 2);
}

TEST(DiplomacyMembers, ARivalShowsOnlyKnownMenTheOwnGangAllSortedStably) {
  DipRig r;
  const std::size_t low = r.member(1, 29, 10, true);
  r.member(1, 29, 60, false);  // unknown
  const std::size_t acc = r.member(1, 26, 40, true);
  r.member(1, 31, 63, true);  // the boss is on the card
  const std::size_t dead = r.member(1, 28, 63, true);
  r.world().entities.entities[dead].alive = 0;
  const std::size_t tie = r.member(1, 30, 10, true);
  r.member(2, 29, 50, true);
  r.ui.diplomacy_gang = 1;
  r.ui.diplomacy_sort_column = 4;  // fists
  // Highest fists first: 40, then the two men with 10 in the order they were added. The men left
  // out have 60, 63, 63 and 50, so if one of them slipped in he would stand at the head of the
  // list.
  EXPECT_EQ(r.page.known_members(), (std::vector<std::uint64_t>{acc, low, tie}));

  const std::size_t own_a = r.member(0, 27, 5, false);
  const std::size_t own_b = r.member(0, 29, 20, false);
  r.member(0, 31, 63, false);
  r.ui.diplomacy_gang = 0;
  // The player's own men were added as unknown and are listed all the same, 20 before 5; the boss
  // is left out here too.
  EXPECT_EQ(r.page.known_members(), (std::vector<std::uint64_t>{own_b, own_a}));

  // No human gang: nobody is known.
  r.world().gangs[0].human = 0;
  EXPECT_TRUE(r.page.known_members().empty());
}

TEST(DiplomacyMembers, OwnMenPaidBelowTheirDemandTakeTheWarningInk) {
  DipRig r;
  const auto wage = [&](std::int32_t gang, std::uint16_t paid, std::uint16_t asked) {
    const std::size_t i = r.member(gang, 29, 10, true);
    core::Entity& e = r.world().entities.entities[i];
    e.wage = paid;
    e.expected_wage = asked;
    return i;
  };
  // These two sit on either side of the edge: at a wage of 50 a demand of 71 takes the warning ink
  // and a demand of 70 does not.
  const std::size_t poor = wage(0, 50, 71);
  const std::size_t fair = wage(0, 50, 70);
  const std::size_t rival = wage(1, 50, 200);
  const auto& list = r.world().entities.entities;
  r.ui.diplomacy_gang = 0;
  EXPECT_EQ(r.page.member_ink(list[poor]), 176u);
  EXPECT_EQ(r.page.member_ink(list[fair]), 21u);
  r.ui.diplomacy_gang = 1;
  // The rival's man asks four times his wage and still gets the ordinary ink, since the warning is
  // for the player's own gang.
  EXPECT_EQ(r.page.member_ink(list[rival]), 21u);
}

TEST(DiplomacyMembers, SixMenScrollByFourAndBack) {
  DipRig r;
  for (int i = 0; i < 6; ++i) r.member(1, 29, static_cast<std::uint8_t>(60 - i), true);
  r.ui.diplomacy_gang = 1;
  std::set<std::int32_t> ids = r.ids();
  EXPECT_EQ(ids.count(book::kIdMemberScrollDown), 1u);
  EXPECT_EQ(ids.count(book::kIdMemberScrollUp), 0u);
  // Four rows fit on the page, so row 3 is the last one shown and two of the six men wait below.
  EXPECT_EQ(ids.count(book::kIdMemberRow0 + 3), 1u);
  ASSERT_TRUE(r.click(book::kIdMemberRow0 + 2));
  EXPECT_EQ(r.ui.diplomacy_card, 2);
  EXPECT_EQ(r.ids().count(book::kIdMemberDeselect), 1u);
  ASSERT_TRUE(r.click(book::kIdMemberScrollDown));
  EXPECT_EQ(r.ui.diplomacy_scroll, 4);
  // Scrolling drops the chosen card, because its row number would now point at another man.
  EXPECT_EQ(r.ui.diplomacy_card, -1);
  ids = r.ids();
  // From entry 4 on, men 4 and 5 fill rows 0 and 1. Row 2 stays empty, and with nobody further
  // down there is no button for it.
  EXPECT_EQ(ids.count(book::kIdMemberRow0 + 1), 1u);
  EXPECT_EQ(ids.count(book::kIdMemberRow0 + 2), 0u);
  EXPECT_EQ(ids.count(book::kIdMemberScrollDown), 0u);
  ASSERT_TRUE(r.click(book::kIdMemberScrollUp));
  EXPECT_EQ(r.ui.diplomacy_scroll, 0);

  // A new sort column starts the list afresh; the same one keeps it.
  r.ui.diplomacy_scroll = 4;
  ASSERT_TRUE(r.click(book::kIdMemberColumn0 + 4));
  EXPECT_EQ(r.ui.diplomacy_sort_column, 4);
  EXPECT_EQ(r.ui.diplomacy_scroll, 0);
  r.ui.diplomacy_scroll = 4;
  ASSERT_TRUE(r.click(book::kIdMemberColumn0 + 4));
  EXPECT_EQ(r.ui.diplomacy_scroll, 4);
  // A scroll stored past the list is clamped to its last entry.
  r.ui.diplomacy_scroll = 40;
  // The clamp happens during layout and is written back to the UI state: with six men, 40 becomes
  // 5.
  r.ids();
  EXPECT_EQ(r.ui.diplomacy_scroll, 5);
}

TEST(DiplomacyMembers, APickScrollsToAKnownManAndIgnoresAnUnknownOne) {
  DipRig r;
  std::vector<std::size_t> men;
  for (int i = 0; i < 6; ++i) men.push_back(r.member(1, 29, static_cast<std::uint8_t>(60 - i), true));
  const std::size_t stranger = r.member(1, 29, 30, false);
  r.ui.diplomacy_gang = 1;
  r.ui.diplomacy_scroll = 0;
  r.ui.diplomacy_card = 3;
  r.ids();  // stores the pick in the hook
  ASSERT_TRUE(r.ui.diplomacy_pick_hook);
  // A man the player does not know is not in the list, so the pick must leave both scroll and card
  // as they were.
  r.ui.diplomacy_pick_hook(stranger);
  EXPECT_EQ(r.ui.diplomacy_scroll, 0);
  EXPECT_EQ(r.ui.diplomacy_card, 3);
  // The pick puts the man on the first row: entry 5 becomes the scroll and the card is 0. It does
  // not keep to the steps of four that the scroll buttons take.
  r.ui.diplomacy_pick_hook(men[5]);
  EXPECT_EQ(r.ui.diplomacy_scroll, 5);
  EXPECT_EQ(r.ui.diplomacy_card, 0);
}

TEST(DiplomacySnitch, ATargetWithoutAnOfferHasADeadPayButton) {
  for (const int target : {0, 9}) {  // the player's own gang, a gang past the records
    SCOPED_TRACE(target);
    DipRig r;
    r.ui.diplomacy_gang = -1;
    r.ui.snitch_tab = 0;
    r.ui.snitch_target = target;
    r.ids();
    const ui::Widget* pay = nullptr;
    for (const ui::Widget& w : r.list.widgets())
      if (w.id == book::kIdSnitchPay) pay = &w;
    // An assert, not an expect, because the next lines read through the pointer.
    ASSERT_NE(pay, nullptr);
    EXPECT_FALSE(pay->active);
    EXPECT_FALSE(static_cast<bool>(pay->on_click));
    // The button has no action to run, so the payment is called directly. It must refuse by itself
    // with cue 1 and keep the target.
    r.page.pay_snitch();
    EXPECT_EQ(r.cues.played, std::vector<int>{1});
    EXPECT_EQ(r.ui.snitch_target, target);
  }
}

TEST(DiplomacySnitch, PaysOnceAWeekAndOnlyWhatTheGangCanAfford) {
  DiplomacyBook rig(640, 480);
  RecordingCues cues;
  // A copy of the book's context, so the recording cues go to this page alone. The page holds a
  // pointer to the copy, which therefore has to be declared before it.
  book::BookContext context = rig.book->context();
  context.cues = &cues;
  DiplomacyPage page(&context);
  core::World& w = rig.world();
  int target = -1;
  // Takes the first rival with a positive offer, so the test does not depend on which gang has
  // unknown men.
  for (const int g : {1, 2, 3})
    if (target < 0 && w.snitch_offer(0, g) > 0) target = g;
  ASSERT_GE(target, 1) << "the default city's rivals have unknown men to sell";
  rig.ui.snitch_tab = 0;
  rig.ui.snitch_target = target;
  // No cash: the payment is refused with cue 1 and the target stays chosen, ready for another try.
  w.gangs[0].cash = 0;
  page.pay_snitch();
  EXPECT_EQ(cues.played, std::vector<int>{1});
  EXPECT_EQ(rig.ui.snitch_target, target);
  w.gangs[0].cash = 1000000;
  page.pay_snitch();
  EXPECT_EQ(cues.played.back(), 2);
  // A payment that goes through clears the target and plays cue 2.
  EXPECT_EQ(rig.ui.snitch_target, -1);
  const std::int64_t cash = w.gangs[0].cash;
  EXPECT_LT(cash, 1000000);
  // Choose the same gang again, since the payment cleared it. Otherwise the refusal below could
  // come from the missing target and would say nothing about the weekly limit.
  rig.ui.snitch_target = target;
  page.pay_snitch();  // the snitch sang this week already
  EXPECT_EQ(cues.played.back(), 1);
  EXPECT_EQ(rig.ui.snitch_target, target);
  EXPECT_EQ(w.gangs[0].cash, cash);
}

// The spread drawn from the synthetic install's art, for a person to look
// at: a rival's card with the men the player knows, and the snitch's offer.
TEST(DiplomacyPictures, CardAndSnitchOfferAtBothSizes) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{640, 480}}) {
    DiplomacyBook rig(width, height);
    ASSERT_TRUE(rig.loaded);
    rig.know_gang(1);
    rig.ui.diplomacy_gang = 1;
    rig.ui.diplomacy_card = 1;
    rig.fb.clear(0xff000000u);
    rig.draw(-1.0f, -1.0f);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    EXPECT_TRUE(save_picture(rig.fb, "diplomacy_card_" + size + ".png"));
    // Copied now, because the second drawing overwrites the same framebuffer and the two are
    // compared at the end.
    const std::vector<std::uint32_t> card = rig.fb.pixels;

    rig.ui.diplomacy_gang = -1;
    rig.ui.snitch_tab = 0;
    rig.ui.snitch_target = 1;
    rig.fb.clear(0xff000000u);
    rig.draw(-1.0f, -1.0f);
    EXPECT_TRUE(save_picture(rig.fb, "diplomacy_snitch_" + size + ".png"));
    EXPECT_NE(rig.fb.pixels, card);
  }
}

}  // namespace
}  // namespace vyr::game::test
