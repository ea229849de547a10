/*
 * Moves the book between spreads and keeps the state its pages share consistent. Every change of
 * spread here goes through set_mode, which resolves the previous pages, closes states tied to the
 * page being left and drops the order being composed. The composer functions reset overlapping
 * sets of fields, so the choice between them is how much must survive. Hints run on book_clock_ms:
 * notice_hint latches an offer for one clock value, then current_hint settles once for that value
 * what shows.
 */
#include "game/ui/ui_state.h"

#include <algorithm>
#include <utility>

#include "game/ui/dialog_request.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui {

namespace {

// Page kinds of the book.
constexpr int kPrevious = 1;
constexpr int kMap = 2;
constexpr int kGang = 3;
constexpr int kAccountant = 7;
constexpr int kLawyer = 8;
constexpr int kResources = 10;
constexpr int kNews = 11;
constexpr int kGraphs = 12;
constexpr int kSaveLoad = 13;

// The map, kind 4, and the two overlays are passed through, never returned
// to.
bool remembered(int kind) { return kind != kMap && kind != 4 && kind != kNews && kind != kSaveLoad; }

}  // namespace

// The draft's defaults are its members' initialisers, and a copy is every
// member's: both follow the record when it gains a field.
void OrderBooking::reset() { *this = OrderBooking{}; }

void OrderBooking::copy_from(const OrderBooking& other) {
  if (this != &other) *this = other;
}

namespace {

// The resources spread on one of its views, no shop trade pending.
void open_resources(UiState& ui, DialogRequest& dialog, int view, int mode, int tab) {
  // Skipped when both pages already show the resources, so switching views there keeps the
  // composed order, the status line and a pending dialog.
  if (ui.left_page != kResources || ui.right_page != kResources) ui.set_mode(dialog, kResources, kResources, false);
  ui.resources_view = view;
  ui.resources_mode = mode;
  ui.clear_trade();
  ui.resources_tab = tab;
}

}  // namespace

void UiState::show_resources_vehicles(DialogRequest& dialog, int tab) {
  open_resources(*this, dialog, 2, 2, tab <= 2 ? tab : 0);
}

void UiState::show_resources_equipment(DialogRequest& dialog) { open_resources(*this, dialog, 1, 0, 0); }

void UiState::set_mode(DialogRequest& dialog, int left, int right, bool keep_right) {
  if (left == kSaveLoad || save_load_open) clear_drag();
  // The stored kinds are read before the open spread is stored over them. With 3 and 2 open, going
  // to (11, 2) stores 3 on the left; a later left of 1 becomes 3 again, since 11 is never stored.
  if (left == kPrevious) left = prev_left_page;
  if (right == kPrevious) right = prev_right_page;
  if (left == kLawyer && !keep_right) right = kLawyer;
  if (left == kGraphs) right = kGraphs;
  // Graphs on the right stand only beside graphs or the save/load overlay; beside other left pages
  // the map replaces them.
  if (left != kGraphs && right == kGraphs) right = left == kSaveLoad ? kGraphs : kMap;
  if (remembered(left_page)) prev_left_page = left_page;
  if (remembered(right_page)) prev_right_page = right_page;

  left_page = left;
  right_page = right;
  pressed_widget = 0;
  armed_widget = 0;
  news_open = left == kNews;
  save_load_open = left == kSaveLoad;

  if (left != kGang) {
    orders_open = false;
    report_section = -1;
  }
  if (left != kAccountant) {
    accountant_action = -1;
    books_open = false;
    action4_open = false;
  }
  if (right != kAccountant) ledger_by_accountant = false;
  if (right != kResources) resources_view = 0;

  clear_selection();
  status.clear();
  plan_dirty = true;
  dialog.dismiss();
}

// Leaves the level, the recruit and the target cell's coordinates as they were;
// reset_order_composer resets those too.
void UiState::clear_selection() {
  order_kind = -1;
  target_set = false;
  order_hood = -1;
  booking.reset();
}

// Unlike clear_selection, keeps the hood and the target already set.
void UiState::begin_order_for(int kind) {
  order_kind = kind;
  level = kDefaultLevel;
  recruit_type = kDefaultRecruit;
  recruit_needs_target = false;
  booking.reset();
  page_flags &= ~kPageFlagBooked;
  composer_pending = 0;
  targets_dirty = true;
  plan_dirty = true;
}

void UiState::reset_place_marks(std::size_t width, std::size_t height) {
  clip_place_marks.assign(width * height, 0);
}

void UiState::clear_drag() {
  drag_on = 0;
  drag_source = 0;
  drag_moved = 0;
  drag_x = 0;
  drag_y = 0;
  drag_dropped = 0;
  drag_target = -1;
  // The save/load overlay's panels and windows close with it; the typed
  // name and a latched button stay.
  save_load.panel = 0;
  save_load.list_mode = 0;
  save_load.objectives_open = 0;
  save_load.raised_quit = 0;
  save_load.dragged_knob = 0;
  save_load.test_sound = 0;
  selected_slot = -1;
}

// The pick is a row number and the new list may be ordered differently, so the entity is noted
// first and looked up afterwards. Roster {7, 9} with pick 1 rebuilt as {9, 12} gives pick 0.
void UiState::reselect_unit(const WorldFacts& facts) {
  const bool had_unit = roster_pick >= 0 && std::size_t(roster_pick) < roster.size();
  const std::uint64_t unit = had_unit ? roster[std::size_t(roster_pick)] : 0;
  roster = facts.player_lieutenants(kRosterLimit);
  if (had_unit) {
    const auto found = std::find(roster.begin(), roster.end(), unit);
    if (found != roster.end()) {
      roster_pick = std::int32_t(found - roster.begin());
    } else {
      // The draft's chosen row goes with the booking reset.
      clear_selection();
      booked_pick = -1;
      pending_row = -1;
      plan_dirty = true;
    }
  }
  // When the man is gone, his row number stays if it still fits, which selects whoever is there
  // now. An empty roster also ends with pick 0, so the size must be checked before indexing.
  if (roster_pick < 0 || std::size_t(roster_pick) >= roster.size()) roster_pick = 0;
}

void UiState::reset_order_composer() {
  roster.clear();
  roster_pick = 0;
  clear_selection();
  target_x = -1;
  target_y = -1;
  level = kDefaultLevel;
  recruit_type = kDefaultRecruit;
  recruit_needs_target = false;
  booked_pick = -1;
  pending_row = -1;
  composer_pending = 0;
  status.clear();
  booking_template.copy_from(OrderBooking{});
  page_flags = 0;
  orders_open = false;
  report_section = -1;
  plan_dirty = true;
}

void UiState::notice_hint(int id, int a, int b, std::string text, int extra) {
  const std::uint32_t now = book_clock_ms;
  // The first call at a new clock value empties the latch, even with id 0. latch_valid is needed
  // because the clock and latched_at both start at 0.
  if (!latch_valid || latched_at != now) {
    latched_id = 0;
    latched_a = 0;
    latched_b = 0;
    latched_text.clear();
    latched_extra = 0;
    latched_at = now;
    latch_valid = true;
  }
  if (id == 0 || latched_id != 0) return;
  latched_id = id;
  latched_a = a;
  latched_b = b;
  latched_text = std::move(text);
  latched_extra = extra;
}

int UiState::current_hint(int id, int a, int b) {
  const std::uint32_t now = book_clock_ms;
  // Later calls at the same clock value get the first answer whatever they pass, so hints must be
  // offered before the first call.
  if (hint_cached && hint_cached_at == now) return hint_cached_id;
  const bool latched_now = latch_valid && latched_at == now;
  if (id == 0 && latched_now && latched_id != 0) {
    id = latched_id;
    a = latched_a;
    b = latched_b;
  }
  // The hint shown when the wait ends is the one offered then, not the one that started it. If a
  // hint goes away at 3000, hint_empty_since is 3500: a new one at 3200 shows at once, one at 3600
  // waits until 4600.
  if (id != shown_id && !hint_pending && hint_empty_since < now) {
    hint_pending = true;
    hint_due_at = now + 1000;
  } else if (now >= hint_due_at) {
    hint_pending = false;
    if (id != shown_id) {
      shown_id = id;
      shown_a = a;
      shown_b = b;
      if (id == 0) hint_empty_since = now + 500;
    }
  }
  if (latched_now && latched_id == shown_id) {
    hint_a = latched_a;
    hint_b = latched_b;
    hint_text = latched_text;
    hint_extra = latched_extra;
  }
  hint_cached = true;
  hint_cached_at = now;
  hint_cached_id = shown_id;
  return shown_id;
}

void UiState::reset_text_edit() {
  rename_entity = -1;
  rename_text.clear();
  rename_active = false;
  rename_caret = 0;
}

}  // namespace vyr::game::ui
