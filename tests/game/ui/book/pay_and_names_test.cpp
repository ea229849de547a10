/*
 * Tests two editors that share the ui state: one for a man's weekly pay, one for a lieutenant's
 * team name. A pay edit is opened by begin_pay_edit or by the specialist's clip, changes only
 * ui.pay_value, and reaches the world through a command on commit. The watch functions compare the
 * open edit with what the screen shows, and send it off once its subject is no longer there. The
 * tests look at rig.sent for the commands and at the world for their effect.
 */
#include "game/ui/book/pay_and_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/world/world.h"
#include "game/ui/book/gang_page.h"
#include "tests/game/ui/book/pay_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui::book {
namespace {

// The members are entity indices, set in the order they are declared. The hood needs the
// lieutenant's id as his leader, so lt must stay above him.
struct PayRig : test::CommandRig {
  std::size_t boss = man(0, kSubtypeBoss);
  std::size_t lt = man(0, kSubtypeLieutenant);
  std::size_t hood = man(0, kSubtypeHood, core::entity_id(lt));

  // The gang page on its lieutenants, the first selected.
  void gang_page(std::vector<std::uint64_t> roster) {
    ui.left_page = 3;
    ui.roster = std::move(roster);
    ui.roster_pick = 0;
  }
  // The human gang's accountant, on his page.
  std::size_t accountant() {
    const std::size_t a = man(0, kSubtypeAccountant);
    world().entities.entities[a].wage = 120;
    world().gangs[0].accountant_id = core::entity_id(a);
    ui.left_page = 7;
    return a;
  }
};

TEST(PayEdit, TheEditedPayIsStoredWithinItsLimits) {
  struct Case {
    std::int32_t edited;
    std::uint16_t stored;
  };
  // The limits are 0 and 999.
  for (const Case c : {Case{1200, 999}, Case{-5, 0}, Case{310, 310}}) {
    SCOPED_TRACE(c.edited);
    PayRig rig;
    begin_pay_edit(rig.ctx, rig.hood, true);
    EXPECT_TRUE(rig.ui.pay_member_mode);
    // Written straight into the field, past the buttons, so the commit itself has to bring it
    // within the limits.
    rig.ui.pay_value = c.edited;
    commit_pay_edit(rig.ctx);
    EXPECT_EQ(rig.world().entities.entities[rig.hood].wage, c.stored);
    EXPECT_EQ(rig.ui.status, "Pay set to $" + std::to_string(c.stored) + "/wk.");
    // -1 means that no edit is open. Index 0 is a valid entity and could not serve for that.
    EXPECT_EQ(rig.ui.pay_entity, -1);
    EXPECT_FALSE(rig.ui.pay_member_mode);
    // Nothing is open any more: a second commit sends nothing.
    rig.sent.clear();
    commit_pay_edit(rig.ctx);
    EXPECT_TRUE(rig.sent.empty());
  }
}

TEST(PayEdit, OpensOnTheCurrentPayCappedAndFallsBackToTheAskedWage) {
  PayRig rig;
  rig.world().entities.entities[rig.hood].wage = 1500;
  begin_pay_edit(rig.ctx, rig.hood, false);
  // The cap applies on opening too: a stored wage of 1500 is shown as 999.
  EXPECT_EQ(rig.ui.pay_value, 999);
  // A man of no gang who draws nothing shows the wage he asks.
  const std::size_t free_man = rig.man(-1, 12);
  rig.world().entities.entities[free_man].expected_wage = 45;
  begin_pay_edit(rig.ctx, free_man, false);
  EXPECT_EQ(rig.ui.pay_value, 45);
}

TEST(PayEdit, ASubjectThatDiedIsClosedWithoutACommand) {
  PayRig rig;
  begin_pay_edit(rig.ctx, rig.hood, false);
  rig.ui.pay_value = 77;
  // He dies between opening and commit. The edit closes, but no command goes out and the status
  // line stays empty.
  rig.world().entities.set_alive(rig.world().entities.entities[rig.hood], 0);
  commit_pay_edit(rig.ctx);
  EXPECT_EQ(rig.ui.pay_entity, -1);
  EXPECT_TRUE(rig.sent.empty());
  EXPECT_EQ(rig.ui.status, "");
}

TEST(PayEdit, TheWatchCommitsWhenTheSubjectLeavesTheScreen) {
  PayRig rig;
  rig.gang_page({rig.lt});
  begin_pay_edit(rig.ctx, rig.lt, false);
  // While the lieutenant is the picked man on the gang page the watch leaves the edit open.
  pay_edit_watch(rig.ctx);
  EXPECT_EQ(rig.ui.pay_entity, static_cast<std::int64_t>(rig.lt));
  rig.dialog.open = 1;  // a question raised elsewhere
  pay_edit_watch(rig.ctx);
  EXPECT_EQ(rig.ui.pay_entity, -1);
  // An edit cut short by the watch is committed, not thrown away.
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kSetMemberWage});

  // A member edit lasts only while that man is picked in the shown squad.
  rig.dialog.open = 0;
  rig.ui.squad_pick = static_cast<std::int64_t>(rig.hood);
  begin_pay_edit(rig.ctx, rig.hood, true);
  pay_edit_watch(rig.ctx);
  EXPECT_EQ(rig.ui.pay_entity, static_cast<std::int64_t>(rig.hood));
  // Folding the squad away hides the man, although squad_pick still names him.
  rig.ui.squad_collapsed = true;
  pay_edit_watch(rig.ctx);
  EXPECT_EQ(rig.ui.pay_entity, -1);
}

TEST(PayClip, ToggledTwiceItOpensOnTheSpecialistAndCommits) {
  PayRig rig;
  const std::size_t a = rig.accountant();
  toggle_pay_edit(rig.ctx, kPaySourceAccountant);
  EXPECT_EQ(rig.ui.pay_entity, static_cast<std::int64_t>(a));
  EXPECT_EQ(rig.ui.pay_clip_mode, kPaySourceAccountant);
  EXPECT_EQ(rig.ui.pay_value, 120);
  rig.ui.pay_value = 300;
  // The second toggle closes the clip and commits 300, with a single command for the whole edit.
  toggle_pay_edit(rig.ctx, kPaySourceAccountant);
  EXPECT_EQ(rig.ui.pay_entity, -1);
  EXPECT_EQ(rig.world().entities.entities[a].wage, 300);
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kSetMemberWage});
}

TEST(PayClip, TheSpecialistIsOnlyFoundOnHisOwnPage) {
  struct Case {
    const char* name;
    std::int32_t left_page;
    std::int32_t source;
    bool dragging;
    bool dead;
    bool found;
  };
  // Source 1 is the accountant on page 7, source 2 the lawyer on page 8. The gang has an
  // accountant but no lawyer, so the sixth case fails although its page is right.
  for (const Case c : {Case{"accountant page", 7, 1, false, false, true}, Case{"gang page", 3, 1, false, false, false},
                       Case{"lawyer page, accountant", 8, 1, false, false, false},
                       Case{"dragging", 7, 1, true, false, false}, Case{"dead", 7, 1, false, true, false},
                       Case{"no lawyer", 8, 2, false, false, false}, Case{"source 0", 7, 0, false, false, false}}) {
    SCOPED_TRACE(c.name);
    PayRig rig;
    const std::size_t a = rig.accountant();
    rig.ui.left_page = c.left_page;
    rig.ui.drag_on = c.dragging ? 1 : 0;
    if (c.dead) rig.world().entities.set_alive(rig.world().entities.entities[a], 0);
    const auto who = specialist_for_clip(rig.ctx, c.source);
    // Compared as an optional before it is read: dereferencing an empty one is undefined.
    EXPECT_EQ(who.has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(*who, a);
    }
    // Off his page the clip does not open.
    toggle_pay_edit(rig.ctx, c.source);
    EXPECT_EQ(rig.ui.pay_entity != -1, c.found);
  }
}

TEST(PayClip, ItsButtonsStepThePayAndStartAHold) {
  PayRig rig;
  rig.accountant();
  WidgetList none;
  // With no edit open the clip adds no widgets, so its buttons cannot be hit.
  spec_clip_layout(rig.ctx, PageSpace{}, none);
  EXPECT_TRUE(none.empty());
  toggle_pay_edit(rig.ctx, kPaySourceAccountant);
  rig.ui.book_clock_ms = 4000;
  WidgetList out;
  spec_clip_layout(rig.ctx, PageSpace{}, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.widgets()[0].id, kPayClipPlus);
  // One step is 1: plus takes 120 to 121, and the two clicks on minus below take it to 119.
  out.widgets()[0].on_click();
  EXPECT_EQ(rig.ui.pay_value, 121);
  EXPECT_EQ(rig.ui.pay_held_id, kPayClipPlus);
  // The press notes the book's clock as the start of the hold, so the clock is set before the
  // click.
  EXPECT_EQ(rig.ui.pay_held_since, 4000u);
  out.widgets()[1].on_click();
  out.widgets()[1].on_click();
  EXPECT_EQ(rig.ui.pay_value, 119);

  // Left over from an earlier hold. Starting a new one must clear it, or the new button would
  // begin in the middle of a repeat.
  rig.ui.pay_repeating = true;
  rig.ui.book_clock_ms = 5000;
  EXPECT_EQ(begin_value_drag(rig.ui, 42, true), 5000u);
  EXPECT_EQ(rig.ui.pay_held_id, 42);
  EXPECT_TRUE(rig.ui.pay_hire_mode);
  EXPECT_FALSE(rig.ui.pay_repeating);
}

// Frame n of the bank numbered b has a colour of its own; the clip's
// background, buttons and digits are sized as the art lays them out.
std::uint32_t coded(std::uint32_t b, int n) { return 0xff000000u | b << 16 | static_cast<std::uint32_t>(n) << 4; }
// The colour tells bank and frame apart in a single pixel: frame 97 of bank 1 is 0xff010610, as 97
// * 16 is 0x610. Frame numbers stay below 4096 here, so they do not run into the bank's bits.
// Frames without a size of their own are 8 by 12, like the digits.
assets::SpriteBank coded_bank(std::uint32_t b, int count) {
  assets::SpriteBank bank;
  for (int n = 0; n < count; ++n) {
    const bool plate = b == 1 && n == 97;
    const bool panel = b == 3 && n == 0;
    const bool button = b == 1 && n >= 31 && n <= 34;
    const int w = plate ? 120 : panel ? 80 : button ? 18 : 8;
    const int h = plate ? 50 : panel ? 20 : button ? 18 : 12;
    bank.push_back(vyr::test::ui::solid_sprite(w, h, coded(b, n)));
  }
  return bank;
}

TEST(PayClip, TheAccountantsClipShowsItsPayCashAndHeldButton) {
  PayRig rig;
  rig.assets.ui_640["LieutenantsLeftScreen.spr"] = coded_bank(1, 130);
  rig.assets.ui_640["LieutenantsLeftScreen1.spr"] = coded_bank(2, 20);
  rig.assets.ui_640["LawyerRightScreen1.spr"] = coded_bank(3, 20);
  rig.world().gangs[0].cash = 4321;
  rig.accountant();
  present::Framebuffer fb(640, 480);
  const PageDraw closed{fb, PageSpace{}, rig.assets};
  draw_pay_clip(rig.ctx, closed);
  // The clip's corner, still zero as in a fresh framebuffer.
  EXPECT_EQ(fb.pixels[344 * 640 + 342], 0u);  // no clip without an edit

  toggle_pay_edit(rig.ctx, kPaySourceAccountant);
  rig.ui.pay_value = 208;
  // The pressed look needs both the mouse button held and the id of the button it is held on.
  rig.ui.left_held = true;
  rig.ui.pay_held_id = kPayClipMinus;
  const PageDraw pd{fb, PageSpace{}, rig.assets};
  draw_pay_clip(rig.ctx, pd);
  const auto at = [&fb](int x, int y) { return fb.pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]; };
  EXPECT_EQ(at(345, 346), coded(1, 97));
  EXPECT_EQ(at(345, 406), coded(1, 31));  // plus, not held
  EXPECT_EQ(at(453, 406), coded(1, 34));  // minus, held
  // The pay's digits 2, 0, 8 centred in their box; the cash's in its own.
  std::vector<std::uint32_t> pay_row, cash_row;
  // Walks one row of pixels through the pay box and notes a colour only when it changes, which
  // leaves the frames crossed from left to right. The digits' exact places are then of no matter.
  for (int x = 365; x < 365 + 84; ++x)
    if (pay_row.empty() || pay_row.back() != at(x, 410)) pay_row.push_back(at(x, 410));
  for (int x = 365; x < 365 + 85; ++x)
    if (cash_row.empty() || cash_row.back() != at(x, 438)) cash_row.push_back(at(x, 438));
  // Digit d is frame 5 + d of bank 2 in the pay box, and frame 1 + d of bank 3 in the cash box.
  // The pay of 208 must show its 2 and 8, the cash of 4321 its 4.
  EXPECT_NE(std::find(pay_row.begin(), pay_row.end(), coded(2, 5 + 2)), pay_row.end());
  EXPECT_NE(std::find(pay_row.begin(), pay_row.end(), coded(2, 5 + 8)), pay_row.end());
  EXPECT_NE(std::find(cash_row.begin(), cash_row.end(), coded(3, 1 + 4)), cash_row.end());
  EXPECT_TRUE(test::save_picture(fb, "pay_clip.png"));
}

TEST(TeamName, AnUnnamedLieutenantShowsNoNameAndSendsItWhenTheSelectionMoves) {
  PayRig rig;
  const std::size_t named = rig.man(0, kSubtypeLieutenant);
  rig.world().entities.entities[named].team_name = "The Quarter Boys Of The East";
  rig.gang_page({rig.lt, named});
  // The first watch takes up the selected lieutenant: it copies his name into the edit buffer and
  // puts the caret at its end. Nothing is sent for that.
  team_name_watch(rig.ctx, false);
  EXPECT_EQ(rig.ui.rename_entity, static_cast<std::int64_t>(rig.lt));
  EXPECT_EQ(rig.ui.rename_text, "No name");
  EXPECT_EQ(rig.ui.rename_caret, 7u);
  EXPECT_TRUE(rig.sent.empty());

  rig.ui.roster_pick = 1;
  team_name_watch(rig.ctx, false);
  EXPECT_EQ(rig.sent, std::vector<CmdId>{CmdId::kRenameTeam});
  // The placeholder is sent as a real name when the selection moves on, although nobody typed
  // anything.
  EXPECT_EQ(rig.world().entities.entities[rig.lt].team_name, "No name");
  // The next one's name is cut to what the art shows.
  EXPECT_EQ(rig.ui.rename_text, "The Quarter Boys ");
  EXPECT_FALSE(rig.ui.rename_active);

  // Leaving the gang page sends the typed name and follows no one.
  team_name_click(rig.ctx, -1.0f, 1.0f, false);
  team_name_backspace(rig.ui);
  team_name_type(rig.ui, "X", false);
  // Set before the watch, which is what notices the change of page.
  rig.ui.left_page = 7;
  team_name_watch(rig.ctx, false);
  EXPECT_EQ(rig.world().entities.entities[named].team_name, "The Quarter BoysX");
  EXPECT_EQ(rig.ui.rename_entity, -1);
  EXPECT_EQ(rig.ui.rename_text, "");
}

TEST(TeamName, TheArtSetsTheLongestName) {
  for (const bool hires : {false, true}) {
    SCOPED_TRACE(hires);
    PayRig rig;
    rig.gang_page({rig.lt});
    team_name_watch(rig.ctx, hires);
    team_name_type(rig.ui, "early", hires);  // not editing yet: dropped
    EXPECT_EQ(rig.ui.rename_text, "No name");
    team_name_click(rig.ctx, -1.0f, 1.0f, hires);
    // The placeholder would use up part of the length, so both the text and its caret are emptied
    // before typing.
    rig.ui.rename_text.clear();
    rig.ui.rename_caret = 0;
    team_name_type(rig.ui, "ABCDEFGHIJKLMNOPQRSTU", hires);
    // Of the 21 letters typed, the large art keeps 19 and the small art 17. The rest are dropped.
    EXPECT_EQ(rig.ui.rename_text, hires ? "ABCDEFGHIJKLMNOPQRS" : "ABCDEFGHIJKLMNOPQ");
  }
}

TEST(TeamName, CaretKeysMoveAndEraseAndKeepTheCaretSolid) {
  struct Case {
    std::size_t from;
    int key;  // 0..4 a caret key, 5 backspace
    const char* text;
    std::size_t caret;
  };
  // Keys 0 and 1 step left and right, 2 and 3 go to the start and the end, and 4 erases the letter
  // after the caret. Backspace erases the one before it. At either end of the text a key with
  // nothing to act on changes nothing.
  for (const Case c : {Case{2, 0, "ABCD", 1}, Case{0, 0, "ABCD", 0}, Case{2, 1, "ABCD", 3}, Case{4, 1, "ABCD", 4},
                       Case{3, 2, "ABCD", 0}, Case{1, 3, "ABCD", 4}, Case{1, 4, "ACD", 1}, Case{4, 4, "ABCD", 4},
                       Case{2, 5, "ACD", 1}, Case{0, 5, "ABCD", 0}}) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    PayRig rig;
    rig.gang_page({rig.lt});
    team_name_watch(rig.ctx, false);
    // The name has to be in editing before any key, as typing without it is dropped.
    team_name_click(rig.ctx, -1.0f, 1.0f, false);
    rig.ui.rename_text = "ABCD";
    rig.ui.rename_caret = c.from;
    rig.ui.caret_visible = false;
    rig.ui.book_clock_ms = 1000;
    if (c.key == 5) team_name_backspace(rig.ui);
    else team_name_key(rig.ui, c.key, false);
    EXPECT_EQ(rig.ui.rename_text, c.text);
    EXPECT_EQ(rig.ui.rename_caret, c.caret);
    EXPECT_TRUE(rig.ui.caret_visible);
    // Any of these keys shows the caret and puts its next blink 500 ms after the clock's 1000,
    // even when the text stays as it was.
    EXPECT_EQ(rig.ui.caret_blink_at, 1500u);
  }
}

TEST(TeamName, AClickPlacesTheCaretUnderThePointer) {
  PayRig rig;
  rig.assets.text_font = vyr::test::ui::sized_font(7, 9, 7);
  // Named before the watch runs, because the watch copies the name into the buffer the click works
  // on.
  rig.world().entities.entities[rig.lt].team_name = "ABCD";
  rig.gang_page({rig.lt});
  team_name_watch(rig.ctx, false);
  const present::Font& font = *rig.assets.text_font;
  // One pixel past "AB", so the pointer is over the C. The assertion below makes sure of that for
  // this font.
  const float x = static_cast<float>(font.width_scaled("AB", 1.0f)) + 1.0f;
  ASSERT_LE(x, static_cast<float>(font.width_scaled("ABC", 1.0f)));
  team_name_click(rig.ctx, x, 1.0f, false);
  EXPECT_TRUE(rig.ui.rename_active);
  // The caret goes behind the letter under the pointer: over the C it stands after three letters.
  EXPECT_EQ(rig.ui.rename_caret, 3u);
  team_name_click(rig.ctx, 500.0f, 1.0f, false);  // past the text: its end
  EXPECT_EQ(rig.ui.rename_caret, 4u);
}

TEST(TeamName, InGangOfTakesTheLeaderAndHisMen) {
  PayRig rig;
  const std::size_t other = rig.man(0, kSubtypeHood);
  // The man comes as an id and the leader as an index. The leader counts as one of his own gang.
  EXPECT_TRUE(in_gang_of(rig.world(), core::entity_id(rig.lt), rig.lt));
  EXPECT_TRUE(in_gang_of(rig.world(), core::entity_id(rig.hood), rig.lt));
  EXPECT_FALSE(in_gang_of(rig.world(), core::entity_id(other), rig.lt));
  // Id 0 names nobody and 99999 is beyond the entities, so both are answered with false.
  EXPECT_FALSE(in_gang_of(rig.world(), 0, rig.lt));
  EXPECT_FALSE(in_gang_of(rig.world(), 99999, rig.lt));
}

}  // namespace
}  // namespace vyr::game::ui::book
