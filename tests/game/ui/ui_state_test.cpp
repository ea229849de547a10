// The shared interface state: spreads and what a change of spread resets,
// keeping the selected lieutenant across roster rebuilds, and the hint
// latch on the book clock.
#include "game/ui/ui_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/dialog_request.h"
#include "tests/game/ui/facts_fixture.h"

namespace vyr::game::ui {
namespace {

// Drives UiState directly, without drawing a page. set_mode depends on the history left by earlier
// calls, so the spread cases build that history through set_mode itself. Composer and booking
// fields are dirtied by hand, then checked after begin_order_for, reset_order_composer, set_mode
// or reselect_unit. The hint tests move book_clock_ms themselves and make a frame's offers before
// asking for its hint, because the latch and the cached answer both belong to one clock value.
struct Spread {
  int left, right;
};

struct ModeCase {
  std::string name;
  std::vector<Spread> before;  // set_mode calls that lead up to the case
  Spread ask;
  bool keep_right;
  Spread expect;
};

// Page 1 asks for the remembered page, and each side is remembered on its own. In the case with
// the older right, leaving (7, 7) stores both sevens, leaving (3, 2) stores the 3 but not the 2,
// and leaving (11, 9) stores nothing, so (1, 1) opens (3, 7).
TEST(UiStateSetMode, OpensTheSpreadItsRulesGive) {
  const std::vector<ModeCase> cases = {
      {"start is (3, 2)", {}, {3, 2}, false, {3, 2}},
      {"previous restores the spread before", {{7, 7}, {3, 9}}, {1, 1}, false, {7, 7}},
      {"the map is never remembered", {{7, 7}, {2, 2}}, {1, 1}, false, {7, 7}},
      {"the news overlay is never remembered", {{5, 5}, {11, 9}}, {1, 1}, false, {5, 5}},
      {"the save/load overlay is never remembered", {{14, 14}, {13, 13}}, {1, 1}, false, {14, 14}},
      {"an outgoing 2 keeps the older right", {{7, 7}, {3, 2}, {11, 9}}, {1, 1}, false, {3, 7}},
      {"lawyer takes the right page", {}, {8, 2}, false, {8, 8}},
      {"lawyer keeps the right page when asked", {}, {8, 2}, true, {8, 2}},
      {"graphs on the right fall back to the map", {}, {3, 12}, false, {3, 2}},
      {"graphs stay under the save/load overlay", {}, {13, 12}, false, {13, 12}},
      {"graphs on the left take both pages", {}, {12, 5}, false, {12, 12}},
      {"previous on one side only", {{7, 7}, {3, 2}}, {1, 5}, false, {7, 5}},
  };
  for (const ModeCase& c : cases) {
    // A fresh state per case, so no remembered page leaks into the next.
    UiState ui;
    DialogRequest dialog;
    for (const Spread& s : c.before) ui.set_mode(dialog, s.left, s.right, false);
    ui.set_mode(dialog, c.ask.left, c.ask.right, c.keep_right);
    EXPECT_EQ(ui.left_page, c.expect.left) << c.name;
    EXPECT_EQ(ui.right_page, c.expect.right) << c.name;
    EXPECT_EQ(ui.news_open, c.expect.left == 11) << c.name;
    EXPECT_EQ(ui.save_load_open, c.expect.left == 13) << c.name;
  }
}

TEST(UiStateSetMode, EveryCallDismissesTheDialogAndResetsTheSpreadsState) {
  UiState ui;
  DialogRequest dialog;
  int declined = 0;
  int confirmed = 0;
  // Two rounds give two declines, one per call: showing the same spread again must still answer an
  // open dialog with no and empty its callback.
  for (int round = 0; round < 2; ++round) {
    dialog.open = 1;
    dialog.on_yes = [&] { ++confirmed; };
    dialog.on_no = [&] { ++declined; };
    ui.set_mode(dialog, 3, 2, false);  // the spread already shown
    EXPECT_EQ(dialog.open, 0);
    EXPECT_FALSE(dialog.on_no);
  }
  EXPECT_EQ(declined, 2);
  EXPECT_EQ(confirmed, 0);

  ui.orders_open = true;
  ui.report_section = 4;
  ui.accountant_action = 2;
  ui.books_open = true;
  ui.ledger_by_accountant = true;
  ui.resources_view = 2;
  ui.pressed_widget = 736;
  ui.begin_order_for(9);
  ui.target_set = true;
  ui.order_hood = 12;
  ui.booking.selected_row = 3;
  ui.status = "Pick a target on the map.";
  // Lowered after begin_order_for, which raises it; in the other order the check below would pass
  // without set_mode doing anything.
  ui.plan_dirty = false;
  ui.drag_on = 1;
  ui.drag_target = 5;
  ui.set_mode(dialog, 3, 7, false);  // the gang page stays, the ledger comes
  EXPECT_TRUE(ui.orders_open);
  EXPECT_EQ(ui.report_section, 4);
  EXPECT_TRUE(ui.ledger_by_accountant);
  EXPECT_EQ(ui.accountant_action, -1);
  EXPECT_FALSE(ui.books_open);
  EXPECT_EQ(ui.resources_view, 0);
  EXPECT_EQ(ui.pressed_widget, 0);
  EXPECT_EQ(ui.order_kind, -1);
  EXPECT_FALSE(ui.target_set);
  EXPECT_EQ(ui.order_hood, -1);
  EXPECT_EQ(ui.booking.selected_row, -1);
  EXPECT_TRUE(ui.status.empty());
  EXPECT_TRUE(ui.plan_dirty);
  EXPECT_EQ(ui.drag_on, 1) << "the drag goes only at the save/load overlay";

  // Page 13 clears what the last change spared: the drag, the open orders, the report section and
  // the ledger flag.
  ui.set_mode(dialog, 13, 13, false);
  EXPECT_EQ(ui.drag_on, 0);
  EXPECT_EQ(ui.drag_target, -1);
  EXPECT_FALSE(ui.orders_open);
  EXPECT_EQ(ui.report_section, -1);
  EXPECT_FALSE(ui.ledger_by_accountant);
}

// Both calls clear the draft but end differently: begin_order_for keeps the given kind and leaves
// page_flags at 0x07, while reset_order_composer leaves kind -1 and page_flags 0.
TEST(UiStateComposer, BeginAndResetRestoreTheComposerDefaults) {
  UiState ui;
  ui.level = 4;
  ui.recruit_type = 26;
  ui.recruit_needs_target = true;
  // With bit 3 set here, flags that were only added to would stay 0x0f instead of becoming 0x07.
  ui.page_flags = 0x0f;
  ui.composer_pending = 7;
  ui.booking.rows[2].push_back({"Casino", 1, 2, 1});
  ui.booking.active = true;
  ui.plan_dirty = false;
  ui.begin_order_for(5);
  EXPECT_EQ(ui.order_kind, 5);
  EXPECT_EQ(ui.level, 2);
  EXPECT_EQ(ui.recruit_type, 29);
  EXPECT_FALSE(ui.recruit_needs_target);
  EXPECT_EQ(ui.page_flags, 0x07u);
  EXPECT_EQ(ui.composer_pending, 0);
  EXPECT_TRUE(ui.booking.rows[2].empty());
  EXPECT_FALSE(ui.booking.active);
  EXPECT_TRUE(ui.targets_dirty);
  EXPECT_TRUE(ui.plan_dirty);

  ui.roster = {4, 9};
  ui.roster_pick = 1;
  ui.booked_pick = 2;
  ui.pending_row = 6;
  ui.booking_template.rows[0].push_back({"Bakery", 0, 3, 1});
  ui.booking_template.selected_size = 9;
  ui.plan_dirty = false;
  ui.reset_order_composer();
  EXPECT_TRUE(ui.roster.empty());
  EXPECT_EQ(ui.roster_pick, 0);
  EXPECT_EQ(ui.order_kind, -1);
  EXPECT_EQ(ui.booked_pick, -1);
  EXPECT_EQ(ui.pending_row, -1);
  EXPECT_TRUE(ui.booking_template.rows[0].empty());
  EXPECT_EQ(ui.booking_template.selected_size, 1);
  EXPECT_EQ(ui.page_flags, 0u);
  EXPECT_TRUE(ui.plan_dirty);
}

TEST(OrderBooking, ResetEmptiesAndCopyTakesEveryRowAndChoice) {
  OrderBooking a;
  a.active = true;
  a.tab = 1;
  a.tab_state = {0, 1, 2, 2, 0};
  // The last two numbers are type and site size. Club's 13, 3 and 8 return in the selected fields
  // below, which describe row 1 of this tab.
  a.rows[1] = {{"Bar", 12, 3, 3}, {"Club", 13, 3, 8}};
  a.rows[4] = {{"Dice Game", 3, 2, 1}};
  a.scroll = 11;
  a.selected_row = 1;
  a.selected_value = 13;
  a.selected_type = 3;
  a.selected_size = 8;
  a.selected_name = "Club";
  OrderBooking b;
  b.copy_from(a);
  ASSERT_EQ(b.rows[1].size(), 2u);
  EXPECT_EQ(b.rows[1][1].name, "Club");
  EXPECT_EQ(b.rows[1][1].site_size, 8);
  EXPECT_EQ(b.rows[4][0].type, 2);
  EXPECT_EQ(b.tab, 1);
  EXPECT_EQ(b.tab_state[2], OrderBooking::kTabEmpty);
  EXPECT_EQ(b.scroll, 11);
  EXPECT_EQ(b.selected_value, 13);
  EXPECT_EQ(b.selected_name, "Club");
  EXPECT_TRUE(b.active);

  // Resetting the copy and then looking at the source proves that the two bookings do not share
  // their rows.
  b.reset();
  for (const auto& rows : b.rows) EXPECT_TRUE(rows.empty());
  EXPECT_EQ(b.tab, -1);
  EXPECT_EQ(b.scroll, 0);
  EXPECT_EQ(b.selected_row, -1);
  EXPECT_EQ(b.selected_value, -1);
  EXPECT_EQ(b.selected_type, 0);
  EXPECT_EQ(b.selected_size, 1);
  EXPECT_TRUE(b.selected_name.empty());
  EXPECT_FALSE(b.active);
  EXPECT_EQ(a.rows[1].size(), 2u) << "the source keeps its rows";
}

// reselect_unit rebuilds the roster from gang 0's living lieutenants and looks for the man the
// pick pointed at before. If he is found, the pick moves to his new index; if he is gone, the
// draft is dropped.
TEST(UiStateReselect, KeepsTheUnitAndDropsTheSelectionWhenHeLeft) {
  test::FactsWorld fw;
  std::vector<std::size_t> lts;
  for (int i = 0; i < 3; ++i) lts.push_back(fw.add_person(0, 28));
  fw.add_person(1, 28);  // another gang's
  UiState ui;
  ui.reselect_unit(*fw.facts);
  ASSERT_EQ(ui.roster, (std::vector<std::uint64_t>{lts[0], lts[1], lts[2]}));
  EXPECT_EQ(ui.roster_pick, 0);

  // The pick follows its man when one before him leaves.
  ui.roster_pick = 2;
  core::Entity& first = fw.world.entities.entities[lts[0]];
  fw.world.entities.set_alive(first, 0);
  // begin_order_for leaves the roster and the pick alone, so pick 2 still means the third man when
  // the roster is rebuilt.
  ui.begin_order_for(24);
  ui.plan_dirty = false;
  ui.reselect_unit(*fw.facts);
  ASSERT_EQ(ui.roster, (std::vector<std::uint64_t>{lts[1], lts[2]}));
  EXPECT_EQ(ui.roster_pick, 1);
  EXPECT_EQ(ui.order_kind, 24) << "his order stays";
  EXPECT_FALSE(ui.plan_dirty);

  // The selected man himself leaves: selection, draft and booked rows go,
  // and the pick no longer fits the shorter list.
  ui.target_set = true;
  ui.booked_pick = 3;
  ui.pending_row = 8;
  ui.booking.tab = 2;
  ui.booking.selected_row = 4;
  fw.world.entities.set_alive(fw.world.entities.entities[lts[2]], 0);
  ui.reselect_unit(*fw.facts);
  ASSERT_EQ(ui.roster, (std::vector<std::uint64_t>{lts[1]}));
  EXPECT_EQ(ui.roster_pick, 0);
  EXPECT_EQ(ui.order_kind, -1);
  EXPECT_FALSE(ui.target_set);
  EXPECT_EQ(ui.booked_pick, -1);
  EXPECT_EQ(ui.pending_row, -1);
  EXPECT_EQ(ui.booking.tab, -1);
  EXPECT_EQ(ui.booking.selected_row, -1);
  EXPECT_TRUE(ui.plan_dirty);

  // A pick outside the list remembers nobody; it only comes back to 0.
  ui.roster_pick = 7;
  // Pick 7 points at no man, so nobody counts as gone and the order begun here survives.
  ui.begin_order_for(3);
  ui.reselect_unit(*fw.facts);
  EXPECT_EQ(ui.roster_pick, 0);
  EXPECT_EQ(ui.order_kind, 3);
}

// One book frame: offers, then asks, at the given clock value.
int frame(UiState& ui, std::uint32_t now, int offer, int ask = 0) {
  ui.book_clock_ms = now;
  // The values derive from the offer's number: 5 gives 50, 500, "hint 5" and 6. Offer 0 makes no
  // call at all, so current_hint itself must see that nothing was offered at this clock value.
  if (offer != 0) ui.notice_hint(offer, offer * 10, offer * 100, "hint " + std::to_string(offer), offer + 1);
  return ui.current_hint(ask, 0, 0);
}

class UiStateHints : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(UiStateHints, AChangeWaitsASecondUnlessAHintJustLeft) {
  // From 0x7FFFFC00 the clock passes 2^31 at t0 + 1024, between the hint's appearance and the
  // start of its leaving.
  const std::uint32_t t0 = GetParam();
  UiState ui;
  // A hint offered every 100 ms shows 1000 ms after the first offer.
  for (std::uint32_t t = 0; t < 1000; t += 100) EXPECT_EQ(frame(ui, t0 + t, 5), 0) << t;
  EXPECT_EQ(frame(ui, t0 + 1000, 5), 5);
  EXPECT_EQ(ui.shown_a, 50);
  EXPECT_EQ(ui.hint_text, "hint 5");
  EXPECT_EQ(ui.hint_extra, 6);
  // Leaving it takes a second too.
  EXPECT_EQ(frame(ui, t0 + 1100, 0), 5);
  // The leaving began at 1100, so after 999 ms the hint still stands and after 1000 ms it is gone.
  EXPECT_EQ(frame(ui, t0 + 2099, 0), 5);
  EXPECT_EQ(frame(ui, t0 + 2100, 0), 0);
  // Within 500 ms after it went, the next one shows at once.
  EXPECT_EQ(frame(ui, t0 + 2400, 7), 7);
  EXPECT_EQ(ui.hint_text, "hint 7");
  EXPECT_EQ(ui.shown_b, 700);
}

TEST_P(UiStateHints, OneAnswerPerClockValueAndTheFirstOfferWins) {
  const std::uint32_t t0 = GetParam();
  UiState ui;
  // The wait starts here and falls due exactly 1000 ms later, at the t0 + 1010 used below.
  ui.book_clock_ms = t0 + 10;
  // Id 0 is no offer: it neither fills the latch before hint 3 nor empties it afterwards. Hint 4
  // finds the latch taken and is dropped.
  ui.notice_hint(0, 1, 1, "none", 0);
  ui.notice_hint(3, 1, 2, "first", 0);
  ui.notice_hint(4, 1, 2, "second", 0);
  ui.notice_hint(0, 0, 0, "", 0);
  EXPECT_EQ(ui.latched_id, 3);
  EXPECT_EQ(ui.latched_text, "first");
  EXPECT_EQ(ui.current_hint(0, 0, 0), 0);
  EXPECT_EQ(ui.current_hint(9, 0, 0), 0) << "the same clock value answers from the cache";
  EXPECT_TRUE(ui.hint_pending);
  // The latch of an earlier clock value is cleared by the next offer.
  ui.book_clock_ms = t0 + 1010;
  ui.notice_hint(0, 0, 0, "", 0);
  EXPECT_EQ(ui.latched_id, 0);
  EXPECT_TRUE(ui.latched_text.empty());
  EXPECT_EQ(ui.current_hint(3, 0, 0), 3) << "asked for directly, the pending change is due";
}

// The clock is unsigned: past 2^31 ms (24.8 days) the waits still hold.
INSTANTIATE_TEST_SUITE_P(Clock, UiStateHints, ::testing::Values(1000u, 0x7FFFFC00u, 0x80000100u, 0xC0000000u));

}  // namespace
}  // namespace vyr::game::ui
