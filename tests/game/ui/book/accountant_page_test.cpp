/*
 * Exercises the accountant's page of the book: which widgets it lays out, what its slots, toggles
 * and card buttons do, and what it draws. A rig hires an accountant through the world's own
 * hiring, and each test changes his state or the gang's, then lays the page out afresh and presses
 * widgets by id or calls the page directly. The page and the rig share one UI state, so results
 * are read from the open pages, the running action, the dialog, the cues and the commands sent.
 * The last part draws the whole spread over a full city and saves pictures of it.
 */
#include "game/ui/book/accountant_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/orders/order_system.h"
#include "core/world/world.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/layout_tables.h"
#include "app/portrait_lookup.h"
#include "tests/game/ui/book/accounts_city_rig.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/pay_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui::book {
namespace {

using Ids = std::vector<std::int32_t>;
using vyr::test::ui::solid_sprite;

// These are the values the UI state uses for the two pages: 7 for the accountant's kind, 2 for the
// map.
constexpr int kAcctKind = 7;
constexpr int kMapKind = 2;

// A bank of n frames, frame k a w x h block of its own colour.
assets::SpriteBank coloured_bank(int n, int w, int h, std::uint32_t base) {
  assets::SpriteBank bank;
  for (int k = 0; k < n; ++k) bank.push_back(solid_sprite(w, h, base + static_cast<std::uint32_t>(k)));
  return bank;
}
// The bases differ above the low 16 bits and a frame only adds its number, so a drawn pixel tells
// both the sheet and the frame: 0xff30000e is frame 14 of the accountant's sheet.
constexpr std::uint32_t kLeftBase = 0xff100000u;
constexpr std::uint32_t kLeft1Base = 0xff200000u;
constexpr std::uint32_t kSheetBase = 0xff300000u;
constexpr std::uint32_t kSheet1Base = 0xff400000u;
constexpr std::uint32_t kFace = 0xff00aa55u;

// The player's gang on the accountant spread, with an accountant hired
// from the hire list by the game's own hiring.
struct AcctRig : test::CommandRig {
  // The page keeps the address of the base's ctx, and art() gives it a lambda holding this, so a
  // rig has to stay where it was made.
  AccountantPage page{&ctx};
  // At 640 by 480 the page's coordinates are the frame's pixels, so tests can probe the layout
  // tables' points directly.
  PageSpace space = book_scale(640, 480);
  std::int64_t accountant = -1;

  // A rig made with false has nobody hired and accountant stays -1. The names are set so that the
  // dialog's text can be compared exactly. EXPECT is used because a fatal ASSERT can't be used in
  // a constructor.
  explicit AcctRig(bool hired = true) {
    ui.left_page = kAcctKind;
    ui.right_page = kMapKind;
    if (!hired) return;
    const std::size_t i = candidate(kSubtypeAccountant);
    EXPECT_TRUE(world().hire_listed(i, 26, 0));
    accountant = static_cast<std::int64_t>(i);
    at().first_name = "Ada";
    at().last_name = "Ledger";
  }
  // Only for a rig with an accountant: without one the index is -1 and the lookup runs outside the
  // entities.
  core::Entity& at() { return world().entities.entities[static_cast<std::size_t>(accountant)]; }
  void lieutenant() { man(0, kSubtypeLieutenant); }
  // He becomes a captive through a record in the orders, not through a flag on his entity; the
  // escort case below sets that flag alone.
  void captive() {
    core::Captive k;
    k.captive = core::entity_id(static_cast<std::size_t>(accountant));
    world().orders.captives.push_back(k);
  }
  void in_custody() { world().entities.set_held(at(), 1); }
  // A lawyer hired from the list who puts a policeman on his payroll.
  void paid_policeman() {
    // The ASSERTs here end only this helper, not the test that called it, though the test is still
    // marked as failed.
    const std::size_t lawyer = candidate(kSubtypeLawyer);
    ASSERT_TRUE(world().hire_listed(lawyer, 26, 0));
    const std::size_t cop = man(-1, 17);
    // Taken after man() has added the policeman, since adding an entity can move the others.
    core::Entity& c = world().entities.entities[cop];
    c.first_name = "Pat";
    c.last_name = "Beat";
    ASSERT_TRUE(world().entities.entities[lawyer].add_to_payroll(cop, world().entities.entities));
  }
  // Lays the page out anew, so the ids reflect the state at the time of the call, in the order the
  // page adds its widgets.
  Ids ids() {
    WidgetList list;
    page.layout(space, list);
    Ids out;
    for (const Widget& w : list.widgets()) out.push_back(w.id);
    return out;
  }
  // Also lays out afresh and presses the first widget with this id. False means that the page did
  // not offer it; a widget without a handler still counts as pressed, so tests check the effect as
  // well.
  bool press(std::int32_t id) {
    WidgetList list;
    page.layout(space, list);
    for (Widget& w : list.widgets()) {
      if (w.id != id) continue;
      if (w.on_click) w.on_click();
      return true;
    }
    return false;
  }
  // Counts commands sent, including those the world then refuses.
  std::size_t count(CmdId id) const { return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), id)); }
  // Art whose frames are told apart by colour, and a face.
  void art() {
    // Each bank must hold more frames than the highest one a test looks for, such as 29 on the
    // left sheet or 16 on the accountant's.
    assets.ui_640[kLeftSheet] = coloured_bank(41, 30, 30, kLeftBase);
    assets.ui_640[kLeftSheet1] = coloured_bank(86, 8, 8, kLeft1Base);
    assets.ui_640[kAccountantSheet] = coloured_bank(18, 20, 20, kSheetBase);
    assets.ui_640[kAccountantSheet1] = coloured_bank(4, 64, 64, kSheet1Base);
    faces = solid_sprite(64, 64, kFace);
    page.portrait = [this](std::uint64_t) { return &faces; };
  }
  // The default pointer lies outside the frame, so nothing is under it and no tooltip gets in the
  // way of the probes.
  present::Framebuffer draw(float px = -1.0f, float py = -1.0f) {
    present::Framebuffer fb(640, 480);
    page.draw(PageDraw{fb, space, assets}, px, py);
    return fb;
  }
  assets::Sprite faces;
};

TEST(AccountantLayout, WidgetsFollowTheAccountantAndWhatTheGangRuns) {
  const Ids card = {kIdAcctSack, kIdAcctKill, kIdAcctPay};
  // Puts the middle ids between the three card buttons and the evasion button, which is the order
  // the page lays them out in. The lists without an accountant do not go through it.
  const auto with = [&](Ids middle) {
    Ids out = card;
    out.insert(out.end(), middle.begin(), middle.end());
    out.push_back(kIdAcctEvasion);
    return out;
  };
  // The lists differ in small ways: blocked lacks the tax toggle, open has it, and held loses both
  // the toggle and the books' slot but keeps the card's buttons.
  const Ids free_blocked = with({kIdAcctActionsMode, kIdAcctAction0, kIdAcctAction0 + 3});
  const Ids free_open = with({kIdAcctActionsMode, kIdAcctTaxMode, kIdAcctAction0, kIdAcctAction0 + 3});
  const Ids held = with({kIdAcctActionsMode, kIdAcctAction0});
  struct Case {
    const char* name;
    bool hired;
    std::function<void(AcctRig&)> set;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {"no accountant", false, [](AcctRig& r) { r.lieutenant(); }, {kIdAcctActionsMode, kIdAcctAction0}},
      {"no lieutenant, nothing owned", true, [](AcctRig&) {}, free_blocked},
      {"an order being booked", true, [](AcctRig& r) { r.ui.order_kind = 5; }, free_open},
      {"a lieutenant", true, [](AcctRig& r) { r.lieutenant(); }, free_open},
      {"a dead accountant", true,
       [](AcctRig& r) {
         r.lieutenant();
         // A dead accountant leaves the same widgets as none at all: the card goes and only the
         // actions toggle and the first slot remain.
         r.world().entities.set_alive(r.at(), 0);
       },
       {kIdAcctActionsMode, kIdAcctAction0}},
      {"a captive", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.captive();
       },
       held},
      {"a released captive", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.captive();
         // The record stays in the list; its state alone has to make him free again.
         r.world().orders.captives.back().state = core::Captive::kReleased;
       },
       free_open},
      {"in custody", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.in_custody();
       },
       held},
      {"in prison", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.at().in_prison = 1;
       },
       held},
      {"under escort alone", true,
       [](AcctRig& r) {
         r.lieutenant();
         // This flag by itself takes nothing away, unlike a captive record, custody or prison.
         r.at().captive_flag = 1;
       },
       free_open},
      {"a policeman on the lawyer's payroll", true, [](AcctRig& r) { r.paid_policeman(); },
       with({kIdAcctActionsMode, kIdAcctAction0, kIdAcctAction0 + 1, kIdAcctAction0 + 2, kIdAcctAction0 + 3})},
      {"tax mode", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.ui.accountant_mode = AccountantPage::kTaxMode;
       },
       with({kIdAcctActionsMode, kIdAcctTaxMode, kIdAcctPayTax})},
      {"tax mode, nothing cached for a captive", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.captive();
         // The page has not worked out its tax button while he was free, so there is no earlier
         // state to show: both the toggle and the pay button are missing.
         r.ui.accountant_mode = AccountantPage::kTaxMode;
       },
       with({kIdAcctActionsMode})},
      {"the books open", true,
       [](AcctRig& r) {
         r.lieutenant();
         r.ui.accountant_action = 3;
         r.ui.books_open = true;
       },
       [&] {
         // The close button is added after everything else, behind the evasion button.
         Ids ids = free_open;
         ids.push_back(kIdAcctBooksClose);
         return ids;
       }()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new rig for each row, because the page and UI state remember things between calls.
    AcctRig rig(k.hired);
    k.set(rig);
    EXPECT_EQ(rig.ids(), k.expected);
    // The fifth slot is never usable.
    EXPECT_EQ(rig.page.action_states()[4], AccountantPage::kDisabled);
  }
}

// Neither rig has a lieutenant, so it is the business owned by gang 0 that lifts the block.
TEST(AccountantLayout, AnOwnedBusinessOpensTheTaxMode) {
  AcctRig rig;
  EXPECT_TRUE(rig.page.tax_mode_blocked());
  AcctRig owner;
  owner.city.business(1, 1, 0, 0);
  EXPECT_FALSE(owner.page.tax_mode_blocked());
  EXPECT_EQ(owner.page.tax_button_state(), AccountantPage::kIdle);
}

TEST(AccountantActions, SlotsStartAndEndTheirActions) {
  // With him, the running slot pressed again ends its action and puts the
  // map back.
  {
    AcctRig rig;
    // Page 5 is remembered as the previous one, yet ending the action below brings back the map,
    // not that page.
    rig.ui.prev_right_page = 5;
    rig.page.press_action(0);
    EXPECT_EQ(rig.ui.accountant_action, 0);
    EXPECT_EQ(rig.ui.right_page, kAcctKind);
    EXPECT_TRUE(rig.ui.ledger_by_accountant);
    rig.page.press_action(0);
    EXPECT_EQ(rig.ui.accountant_action, -1);
    EXPECT_EQ(rig.ui.right_page, kMapKind);
    EXPECT_FALSE(rig.ui.ledger_by_accountant);
    EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0}));
  }
  // Without him the ledger stays until its own close.
  {
    // The second press still ends the action, but with nobody hired the page and the ledger flag
    // are left alone.
    AcctRig rig(false);
    rig.page.press_action(0);
    rig.page.press_action(0);
    EXPECT_EQ(rig.ui.accountant_action, -1);
    EXPECT_EQ(rig.ui.right_page, kAcctKind);
    EXPECT_TRUE(rig.ui.ledger_by_accountant);
  }
  // The ledger already on the right: the spread stays as it is.
  {
    AcctRig rig;
    // The remembered page and the open dialog serve as markers: setting the spread again would
    // disturb them, while the press should only start the action.
    rig.ui.right_page = kAcctKind;
    rig.ui.prev_right_page = 5;
    rig.dialog.open = 1;
    rig.page.press_action(0);
    EXPECT_EQ(rig.ui.prev_right_page, 5);
    EXPECT_EQ(rig.dialog.open, 1);
    EXPECT_TRUE(rig.ui.ledger_by_accountant);
  }
  // The books open and close; starting another action closes them.
  {
    AcctRig rig;
    rig.page.press_action(3);
    EXPECT_TRUE(rig.ui.books_open);
    ASSERT_TRUE(rig.press(kIdAcctBooksClose));
    EXPECT_FALSE(rig.ui.books_open);
    EXPECT_EQ(rig.ui.accountant_action, -1);
    rig.page.press_action(3);
    // Slot 0 is pressed while the books are open, so one action has to be cleaned up before the
    // next one starts.
    rig.page.press_action(0);
    EXPECT_FALSE(rig.ui.books_open);
    EXPECT_EQ(rig.ui.accountant_action, 0);
  }
}

TEST(AccountantActions, AClipboardThatStaysClosedEndsTheAction) {
  for (const int action : {1, 2}) {
    SCOPED_TRACE(action);
    // This gang has no business and no policeman on a payroll, so neither clipboard has a row to
    // show and both stay closed.
    AcctRig rig;
    rig.ui.right_page = kAcctKind;
    rig.page.press_action(action);
    EXPECT_FALSE(rig.ui.clipboard_open);
    EXPECT_EQ(rig.ui.accountant_action, -1);
    EXPECT_EQ(rig.ui.right_page, kAcctKind);
  }
  // One that opens puts the map on the right and keeps the action.
  AcctRig rig;
  rig.paid_policeman();
  rig.ui.right_page = kAcctKind;
  // Confirms that the policeman alone gives the clipboard rows; without them the press would end
  // like the ones above.
  ASSERT_TRUE(clipboard_has_business_rows(rig.ctx));
  rig.page.press_action(1);
  EXPECT_TRUE(rig.ui.clipboard_open);
  EXPECT_EQ(rig.ui.accountant_action, 1);
  EXPECT_EQ(rig.ui.right_page, kMapKind);
  // Pressed again it closes the clipboard.
  rig.page.press_action(1);
  EXPECT_FALSE(rig.ui.clipboard_open);
  EXPECT_EQ(rig.ui.accountant_action, -1);
}

TEST(AccountantModes, TogglesSwitchModesAndEndTheRunningAction) {
  AcctRig rig;
  rig.lieutenant();
  rig.page.press_action(0);
  // Set by hand beside the running ledger, so that one toggle has both kinds of leftover to clear.
  rig.ui.books_open = true;
  ASSERT_TRUE(rig.press(kIdAcctTaxMode));
  EXPECT_EQ(rig.ui.accountant_mode, AccountantPage::kTaxMode);
  EXPECT_FALSE(rig.ui.ledger_by_accountant);
  EXPECT_FALSE(rig.ui.books_open);
  EXPECT_EQ(rig.ui.right_page, kMapKind);
  // An order half booked in tax mode must also be dropped on the way back, which sets its kind to
  // -1.
  rig.ui.order_kind = 5;
  ASSERT_TRUE(rig.press(kIdAcctActionsMode));
  EXPECT_EQ(rig.ui.accountant_mode, AccountantPage::kActionsMode);
  EXPECT_EQ(rig.ui.accountant_action, -1);
  EXPECT_EQ(rig.ui.order_kind, -1);
}

TEST(AccountantTax, PayTaxSoundsHowThePaymentWent) {
  AcctRig rig;
  // The lieutenant is what puts the pay button on the page; without him or a business, tax mode is
  // blocked.
  rig.lieutenant();
  rig.ui.accountant_mode = AccountantPage::kTaxMode;
  ASSERT_TRUE(rig.press(kIdAcctPayTax));
  ASSERT_TRUE(rig.press(kIdAcctPayTax));  // paid this week already: refused
  // Cue 2 is the payment made and 1 the refusal. Both presses send the command, so the refusal
  // comes from the world and not from the page.
  EXPECT_EQ(rig.cues.played, (std::vector<int>{2, 1}));
  EXPECT_EQ(rig.count(CmdId::kPayTax), 2u);
}

TEST(AccountantTax, ButtonStateIsKeptWhileHeHeld) {
  AcctRig rig;
  rig.lieutenant();
  // This call also stores the state, which the next ones depend on.
  EXPECT_EQ(rig.page.tax_button_state(), AccountantPage::kIdle);
  rig.in_custody();
  // The lieutenant was added last, so he is at the back. With him dead the tax mode is blocked,
  // yet the button keeps its stored state for as long as the accountant is held.
  rig.world().entities.set_alive(rig.world().entities.entities.back(), 0);  // the lieutenant
  EXPECT_EQ(rig.page.tax_button_state(), AccountantPage::kIdle);
  EXPECT_TRUE(rig.page.tax_mode_blocked());
  // Once he is free the state is worked out again, and the new one replaces the stored one.
  rig.world().entities.set_held(rig.at(), 0);
  EXPECT_EQ(rig.page.tax_button_state(), AccountantPage::kDisabled);
  EXPECT_EQ(rig.ui.tax_button_cache, AccountantPage::kDisabled);
}

TEST(AccountantCard, SackAndKillAskFirst) {
  struct Case {
    std::int32_t id;
    const char* text;
    CmdId command;
    int cue;
  };
  for (const Case& k : {Case{kIdAcctSack, "Do you really want to sack \"Ada\" Ledger?", CmdId::kFireMember, 0},
                        Case{kIdAcctKill, "Do you really want to kill \"Ada\" Ledger?", CmdId::kKillMember, 2}}) {
    SCOPED_TRACE(k.id);
    AcctRig rig;
    ASSERT_TRUE(rig.press(k.id));
    EXPECT_EQ(rig.dialog.open, 1);
    EXPECT_EQ(rig.dialog.buttons, DialogRequest::kYesNo);
    EXPECT_EQ(rig.dialog.text, k.text);
    // Asking must send nothing; the command goes out only when the dialog is confirmed.
    EXPECT_EQ(rig.count(k.command), 0u);
    rig.dialog.confirm();
    EXPECT_EQ(rig.count(k.command), 1u);
    // The first cue, 0, comes with the question; the second belongs to the command, 0 for a
    // sacking and 2 for a killing.
    EXPECT_EQ(rig.cues.played, (std::vector<int>{0, k.cue}));
  }
  AcctRig rig;
  // A name of 200 letters makes the question too long, and the text is cut to exactly the limit.
  rig.at().first_name = std::string(200, 'a');
  rig.page.confirm_dismissal(false);
  EXPECT_EQ(rig.dialog.text.size(), kAccountantQuestionLimit);
}

TEST(AccountantCard, TaxEvasionToggleOnlyForAFreeAccountant) {
  AcctRig rig;
  ASSERT_TRUE(rig.press(kIdAcctEvasion));
  EXPECT_EQ(rig.at().evades_tax, 1);
  ASSERT_TRUE(rig.press(kIdAcctEvasion));
  EXPECT_EQ(rig.at().evades_tax, 0);
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0}));
  rig.captive();
  // The button is still laid out for a captive, so the press finds it, but it sends no command and
  // plays no cue: both counts stay at 2.
  ASSERT_TRUE(rig.press(kIdAcctEvasion));
  EXPECT_EQ(rig.at().evades_tax, 0);
  EXPECT_EQ(rig.count(CmdId::kSetAccountantFlag), 2u);
  EXPECT_EQ(rig.cues.played.size(), 2u);
}

TEST(AccountantCard, PortraitStampsButtonsAndSlotsAsDrawn) {
  // Looks slightly inside a point rather than on its edge; the defaults are 2 pixels in each
  // direction.
  const auto px = [](const present::Framebuffer& fb, PagePoint p, int dx = 2, int dy = 2) {
    return vyr::test::ui::at(fb, p.x640 + dx, p.y640 + dy);
  };
  const PagePoint face{47, 62, 0, 0};
  const PagePoint evasion = pp(kBCardBtn[3]);
  const PagePoint slot4{260, kRepItemY6[4], 0, 0};
  struct Case {
    const char* name;
    bool hired;
    std::function<void(AcctRig&)> set;
    std::uint32_t face;
    std::uint32_t evasion;  // 0 none drawn
  };
  // The evasion button is frame 14 when off, 15 when on and 16 while he is captive or held. A
  // captive and a man in custody have different stamps over the face, frames 29 and 28 of the left
  // sheet.
  const std::vector<Case> cases = {
      {"no accountant", false, [](AcctRig&) {}, kSheet1Base + 3, 0},
      {"free", true, [](AcctRig&) {}, kFace, kSheetBase + 14},
      {"evading", true, [](AcctRig& r) { r.at().evades_tax = 1; }, kFace, kSheetBase + 15},
      {"a captive", true, [](AcctRig& r) { r.captive(); }, kLeftBase + 29, kSheetBase + 16},
      {"in custody", true, [](AcctRig& r) { r.in_custody(); }, kLeftBase + 28, kSheetBase + 16},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AcctRig rig(k.hired);
    // The art must be in place before the draw, and the stand-alone face replaces any lookup of a
    // real portrait.
    rig.art();
    k.set(rig);
    const present::Framebuffer fb = rig.draw();
    EXPECT_EQ(px(fb, face, 10, 10), k.face);
    // With no button expected, masking off the frame number rules out every frame of the
    // accountant's sheet at that point.
    if (k.evasion != 0) EXPECT_EQ(px(fb, evasion), k.evasion);
    else EXPECT_NE(px(fb, evasion) & 0xffff0000u, kSheetBase);
    // The fifth slot shows the same frame in all rows, whether or not there is an accountant.
    EXPECT_EQ(px(fb, slot4), kSheetBase + 11);
  }
}

TEST(AccountantCard, AnUnderpaidAccountantsTextsStandOut) {
  // The wage below is 100, so a demand of 120 is exactly 20 more and keeps entry 101; 121 goes
  // past that and turns the texts to entry 3.
  for (const auto& [demand, entry] : {std::pair{120, 101}, std::pair{121, 3}}) {
    SCOPED_TRACE(demand);
    AcctRig rig;
    rig.assets.text_font = vyr::test::ui::sized_font(4, 6, 4);
    // Only these two entries are given colours, so a probe tells which one the text was drawn
    // with.
    rig.assets.palette.colours[3] = 0xff0000f0u;
    rig.assets.palette.colours[101] = 0xff00f000u;
    rig.at().wage = 100;
    rig.at().expected_wage = static_cast<std::uint16_t>(demand);
    const present::Framebuffer fb = rig.draw();
    const std::uint32_t want = rig.assets.palette.colours[static_cast<std::size_t>(entry)];
    // The first glyph of the demanded wage, and of the first name.
    EXPECT_EQ(vyr::test::ui::at(fb, kBCardPay[0].x6 + 1, kBCardPay[0].y6 - 1), want);
    EXPECT_EQ(vyr::test::ui::at(fb, kBCardDemand[0].x6 + 1, kBCardDemand[0].y6 - 1), want);
  }
}

TEST(AccountantBooks, RowsRunNewestFirstAndTheUncoveredAmountNotBelowZero) {
  AcctRig rig;
  // Slot k holds 100 * (k + 1), so each figure names its slot: $400 is slot 3 and $1,600 is slot
  // 15.
  for (std::size_t k = 0; k < 16; ++k) rig.at().set_ledger_figure(k, static_cast<std::int32_t>(100 * (k + 1)));
  const std::array<std::string, 8> newest_first = {"$400",   "$300",   "$200",   "$100",
                                                   "$1,600", "$1,500", "$1,400", "$1,300"};
  // From slot 3 the rows go 3, 2, 1, 0 and then wrap to 15, 14, 13, 12: eight of the sixteen. 0x13
  // gives the same rows, so only the low four bits choose the slot.
  for (const std::uint8_t head : {std::uint8_t{3}, std::uint8_t{0x13}}) {
    SCOPED_TRACE(head);
    rig.at().evasion_slot = head;
    EXPECT_EQ(rig.page.books().figures, newest_first);
  }
  rig.world().gangs[0].lanes.hidden = -500;
  EXPECT_EQ(rig.page.books().uncovered, "$0");
  rig.world().gangs[0].lanes.hidden = 1234;
  EXPECT_EQ(rig.page.books().uncovered, "$1,234");
  // Without an accountant the figures are empty strings, not "$0".
  AcctRig none(false);
  EXPECT_EQ(none.page.books().figures[0], "");
}

TEST(AccountantTooltip, NumbersByWhatIsUnderThePointerKeptInsideTheFrame) {
  // Takes the middle of a hit box, so a small change of a box's size does not move the probe off
  // it.
  const auto centre = [](const WidgetRect& r) {
    return std::pair{static_cast<float>(r.x + r.w / 2), static_cast<float>(r.y + r.h / 2)};
  };
  AcctRig rig;
  const PageSpace& s = rig.space;
  const auto [bx, by] = centre(box_at(s, pp(kBCardBtn[1]), 26, 25, 32.5f, 31.25f));
  const auto [rx, ry] = centre(s.map_rect(kTogReportsHit[0].x, kTogReportsHit[0].y, 4, 4));
  const auto [ox, oy] = centre(s.map_rect(kTogOrdersHit[0].x + 20, kTogOrdersHit[0].y, 4, 4));
  const auto slot = [&](int i) { return centre(box_at(s, pp(260, kRepItemY6[static_cast<std::size_t>(i)], 0, 0), 34, 34, 0, 0)); };
  EXPECT_EQ(rig.page.tooltip_at(s, bx, by), 356);
  EXPECT_EQ(rig.page.tooltip_at(s, rx, ry), 144);
  EXPECT_EQ(rig.page.tooltip_at(s, ox, oy), 145);
  EXPECT_EQ(rig.page.tooltip_at(s, slot(2).first, slot(2).second), 361);
  rig.ui.accountant_mode = AccountantPage::kTaxMode;
  // The same places get other numbers in tax mode: the first slot answers 364, and the third has
  // nothing under the pointer.
  EXPECT_EQ(rig.page.tooltip_at(s, slot(0).first, slot(0).second), 364);
  EXPECT_EQ(rig.page.tooltip_at(s, slot(2).first, slot(2).second), 0);
  AcctRig none(false);
  EXPECT_EQ(none.page.tooltip_at(s, bx, by), 0);

  // A wide, tall tip over the toggles is pushed left and down into the
  // frame.
  rig.assets.tooltip_font = vyr::test::ui::sized_font(6, 60, 6);
  rig.assets.tooltips.assign(400, "");
  rig.assets.tooltips[145] = std::string(80, 'x');
  // Entry 213 gets a colour of its own, which the probes below look for in the last column and the
  // top row: the tip has to reach both edges and not run past them.
  rig.assets.palette.colours[213] = 0xff0a0b0cu;
  const present::Framebuffer fb = rig.draw(ox, oy);
  EXPECT_EQ(vyr::test::ui::at(fb, 639, 30), 0xff0a0b0cu);
  EXPECT_EQ(vyr::test::ui::at(fb, 300, 0), 0xff0a0b0cu);
}

// The accounts spread over the default city from the synthetic install's
// art, his books open beside the ledger, his face from the book's cache.
struct AccountsBook : test::AccountsCityBook {
  // Points at the page that the book itself holds, so clicks and drawing here go through the same
  // page; it is not owned by this rig.
  AccountantPage* page = nullptr;

  AccountsBook(int w, int h) : AccountsCityBook(w, h) {
    page = static_cast<AccountantPage*>(book->page(PageSlot::kAccountant));
    // The face is looked up by index through the portraits kept in the UI state, in place of the
    // single solid face the smaller rig uses.
    page->portrait = [this](std::uint64_t index) { return sprite_by_key(ui.portraits, assets, world(), index); };
    // Both sides are set to 7, so the ledger is on the right before the books are opened.
    ui.set_mode(dialog, 7, 7, false);
  }
};

TEST(AccountantPictures, TheAccountsSpreadWithTheBooksOpen) {
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(w);
    AccountsBook rig(w, h);
    ASSERT_TRUE(rig.loaded);
    ASSERT_GE(rig.accountant, 0);
    core::Entity& e = rig.world().entities.entities[static_cast<std::size_t>(rig.accountant)];
    core::PersonNames parts;
    // The names are replaced only when the assets have a name table that can supply them;
    // otherwise he keeps those he has.
    if (rig.assets.names && core::person_name_parts(&*rig.assets.names, e, parts)) {
      e.first_name = parts.first;
      e.last_name = parts.last;
    }
    e.evades_tax = 1;
    // The figures run from $75 to $3,825 in steps of 250. With slot 5 as the newest, the top row
    // is 250 * 5 + 75 = $1,325.
    for (std::size_t k = 0; k < 16; ++k) e.set_ledger_figure(k, static_cast<std::int32_t>(250 * k + 75));
    e.evasion_slot = 5;
    rig.world().gangs[0].lanes.hidden = 12'345;
    rig.page->press_action(3);
    ASSERT_TRUE(rig.ui.books_open);
    ASSERT_EQ(rig.ui.right_page, 7);
    const PageSpace space = rig.space();
    // The fourth slot's box, given for both base sizes: 34 on the 640 layout and 42.5, a quarter
    // more, on the 800 one. The pointer is put in its middle for the draw.
    const WidgetRect slot = box_at(space, pp(260, kRepItemY6[3], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[3]), 34,
                                   34, 42.5f, 42.5f);
    rig.draw(static_cast<float>(slot.x + slot.w / 2), static_cast<float>(slot.y + slot.h / 2));
    // The books' sheet lies over the page.
    const PagePoint sheet{60, 240, 76, 292};
    // A point inside the books' sheet must not be the book's fallback colour, so the picture is
    // known to have art there before it is saved.
    EXPECT_NE(vyr::test::ui::at(rig.fb, point_x(space, sheet), point_y(space, sheet)), BookScreen::kFallbackFill);
    EXPECT_TRUE(test::save_picture(rig.fb, "accounts_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
