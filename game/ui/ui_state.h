#pragma once
// The interface state shared by the screens and the book's pages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/book/save_load_state.h"
#include "game/ui/portraits.h"
#include "game/ui/target_masks.h"

namespace vyr::core {
class World;
}

namespace vyr::game::ui {

struct DialogRequest;
class WorldFacts;

// One row of a booking-draft tab: a business that fits a free site.
struct TargetRow {
  std::string name;
  std::int32_t value = 0;
  std::int32_t type = 0;
  std::int32_t site_size = 0;
};

// The draft of a Set up business order: the business types that fit the
// free sites, in five tabs, and the row the player chose.
struct OrderBooking {
  static constexpr std::size_t kTabs = 5;
  // Values of `tab_state`.
  static constexpr std::uint8_t kTabNormal = 0;
  static constexpr std::uint8_t kTabCurrent = 1;
  static constexpr std::uint8_t kTabEmpty = 2;

  bool active = false;
  std::int32_t tab = -1;  // the current tab, -1 none
  std::array<std::uint8_t, kTabs> tab_state{};
  std::array<std::vector<TargetRow>, kTabs> rows;
  std::int32_t scroll = 0;  // first visible row
  std::int32_t selected_row = -1;
  std::int32_t selected_value = -1;
  std::int32_t selected_type = 0;
  std::int32_t selected_size = 1;
  std::string selected_name;
  // The draft keeps no masks of its own: its site checks read the masks the
  // gang page paints (UiState::target_masks), so a paint is seen at once.

  // Every list empty, nothing chosen.
  void reset();
  void copy_from(const OrderBooking& other);
  // Fills the tabs from the economy model's rows that fit the free sites of
  // masks (game/ui/book/booking_draft.cpp); false, and reset, when none fit.
  bool build_targets(const core::World& world, const WorldFacts& facts, const OrderTargetMasks& masks);
};

struct UiState {
  // The composed order's level and recruit when an order is begun.
  static constexpr std::int32_t kDefaultLevel = 2;
  static constexpr std::int32_t kDefaultRecruit = 29;  // a hood
  // The bit of `page_flags` that an order begun afresh clears.
  static constexpr std::uint32_t kPageFlagBooked = 8;
  // At most this many of the player's lieutenants are listed.
  static constexpr std::int32_t kRosterLimit = 8;

  bool book_open = false;
  bool news_open = false;       // the book's left page is the news overlay
  bool save_load_open = false;  // the book's left page is the save/load overlay
  int selected_slot = -1;
  book::SaveLoadState save_load;

  // The open spread's page kinds and those that "previous" (kind 1) returns
  // to.
  std::int32_t left_page = 3;
  std::int32_t right_page = 2;
  std::int32_t prev_left_page = 3;
  std::int32_t prev_right_page = 2;
  std::int32_t pressed_widget = 0;  // the book widget pressed and not released

  // Page states that a change of spread resets.
  bool orders_open = false;          // the gang page shows the orders box
  std::int32_t report_section = -1;  // the gang page's report tab
  // The accountant page: its mode (1 actions, 2 tax), the running action
  // (0..4, -1 none), whether action 0 opened the ledger, the books and the
  // fifth action open, the fifth action's person (-1 none) and the pay-tax
  // button's last state, kept while the accountant is held.
  std::int32_t accountant_mode = 1;
  std::int32_t accountant_action = -1;
  bool books_open = false;
  bool action4_open = false;
  bool ledger_by_accountant = false;
  std::int64_t action4_person = -1;
  std::int32_t tax_button_cache = 2;
  // The graphs page: the series charted (0..6), bars instead of lines, and
  // every gang instead of the player's alone.
  std::int32_t graph_series = 0;
  bool graph_bars = false;
  bool graph_all_gangs = true;
  std::int32_t resources_view = 0;  // 1 the equipment, 2 the vehicles
  std::uint32_t page_flags = 0;
  // The resources spread: the left index tab lit (0 Gang, 1 Accountant,
  // 2 Lawyer), its mode, and the shop trade pending (none: price 0, pick -1).
  std::int32_t resources_tab = 0;
  std::int32_t resources_mode = 0;
  std::int64_t shop_price = 0;
  // The two bytes of one stored 16-bit field: the pending trade is a
  // purchase, or a sale.
  std::uint8_t shop_buying = 0;
  std::uint8_t shop_selling = 0;
  std::int32_t shop_pick = -1;
  bool trade_is_purchase() const { return shop_buying != 0; }
  bool trade_is_sale() const { return shop_selling != 0; }
  // No trade pending: price 0, neither flag, no pick.
  void clear_trade() {
    shop_price = 0;
    shop_buying = 0;
    shop_selling = 0;
    shop_pick = -1;
  }

  // The order composer.
  std::vector<std::uint64_t> roster;  // entity indices of the player's lieutenants
  std::int32_t roster_pick = 0;
  std::int32_t order_kind = -1;  // the order kind being composed, -1 none
  std::int64_t order_hood = -1;  // the squad man who carries it, -1 none
  std::int32_t level = kDefaultLevel;
  std::int32_t recruit_type = kDefaultRecruit;
  bool recruit_needs_target = false;
  bool target_set = false;
  std::int32_t target_x = -1;
  std::int32_t target_y = -1;
  std::int32_t booked_pick = -1;   // the selected booked order of the leader
  std::int64_t pending_row = -1;   // the plan row awaiting the duplicate question
  std::uint16_t composer_pending = 0;
  bool targets_dirty = false;
  std::string status;  // the book's status line
  OrderBooking booking;
  // The player's order-target masks, rebuilt once a world week.
  OrderTargetMasks target_masks;
  // What the game reset restores the draft from.
  OrderBooking booking_template;
  bool plan_dirty = true;
  // A cell whose business pop-up a script or callback asks to open; -1 none.
  std::int32_t popup_col = -1;
  std::int32_t popup_row = -1;

  // The gang page: the order menu's group, the report browsed, the squad
  // view, and the rest of the composed order.
  std::int32_t order_group = 0;     // 0..3
  std::int32_t report_page = 0;     // the entry of the report section shown
  std::int32_t report_subtab = 0;   // the gang colour of report sections 2 and 3
  bool squad_collapsed = false;     // the squad list gives way to the skill panel
  std::int64_t squad_pick = -1;     // the selected squad member, -1 none
  // One byte per map cell while an area is selected, and the kind it was
  // made for.
  std::vector<std::uint8_t> target_cells;
  std::int32_t target_cells_kind = -1;
  bool opt_a = false;
  bool opt_b = false;
  bool opt_c = false;
  bool opt_d = false;
  // The crew chosen and its limit: staging a target lowers the crew to the
  // limit plus one.
  std::int32_t hoods = 1;
  std::int32_t hoods_max = 1;
  // A lieutenant's team name being edited.
  std::int64_t rename_entity = -1;
  bool rename_active = false;
  std::string rename_text;
  std::size_t rename_caret = 0;
  // The pay editor and its press-and-hold buttons.
  std::int64_t pay_entity = -1;  // whose pay is edited, -1 none
  std::int32_t pay_value = 0;
  bool pay_member_mode = false;
  std::int32_t pay_clip_mode = 0;  // 0 the gang page's member, 1 the accountant, 2 the lawyer
  std::int32_t pay_held_id = 0;  // the pay button held, 0 none
  bool pay_hire_mode = false;    // it is the hire page's
  bool pay_repeating = false;
  std::uint32_t pay_held_since = 0;  // book clock

  // Dragging in the book.
  std::uint8_t drag_on = 0;
  std::int32_t drag_source = 0;
  std::uint8_t drag_moved = 0;
  std::int32_t drag_x = 0;
  std::int32_t drag_y = 0;
  std::uint8_t drag_dropped = 0;
  std::int32_t drag_target = -1;

  // The hint latch: the first hint offered at a clock value, kept for that
  // value only.
  bool latch_valid = false;
  std::uint32_t latched_at = 0;
  std::int32_t latched_id = 0;
  std::int32_t latched_a = 0;
  std::int32_t latched_b = 0;
  std::string latched_text;
  std::int32_t latched_extra = 0;
  // The hint shown, a change waiting for its time, and since when none shows.
  std::int32_t shown_id = 0;
  std::int32_t shown_a = 0;
  std::int32_t shown_b = 0;
  bool hint_pending = false;
  std::uint32_t hint_due_at = 0;
  std::uint32_t hint_empty_since = 0;
  // The latched values of the shown hint, for drawing.
  std::int32_t hint_a = 0;
  std::int32_t hint_b = 0;
  std::string hint_text;
  std::int32_t hint_extra = 0;
  // One answer per clock value.
  bool hint_cached = false;
  std::uint32_t hint_cached_at = 0;
  std::int32_t hint_cached_id = 0;

  // Typing a save name: bytes of the Windows-1252 set, at most 12.
  std::string save_name;
  bool typing = false;
  std::size_t caret = 0;
  std::uint32_t caret_blink_at = 0;  // book clock, milliseconds
  bool caret_visible = false;
  int accept_blocked = 0;  // non-zero keeps the save list's accept button off
  // Milliseconds of book time; unsigned, so it runs for 49 days, not 24.
  std::uint32_t book_clock_ms = 0;
  // Double clicks on the book clock, in its seconds: a press within the
  // window after a release is one; after it no window opens until the
  // hold-off has passed with the button up.
  bool click_latched = false;
  bool double_click = false;
  double double_click_until = 0.0;
  double double_click_holdoff = 0.0;
  // The frame's left button, for the clipboard's drawing.
  bool left_held = false;

  // The clipboard over a page, its search field being typed into, and a
  // lieutenant's team name being edited.
  bool clipboard_open = false;
  bool clipboard_typing = false;
  // The clipboard: its tab (0 people, 1 places, 2 own gang, 3 payroll), the
  // chosen group and sub-group (-1 none), the first row shown and the chosen
  // row (-1 none), and the rows of the chosen source.
  std::int32_t clip_tab = 0;
  std::int32_t clip_group = -1;
  std::int32_t clip_subgroup = -1;
  std::int32_t clip_scroll = 0;
  std::int32_t clip_selected = -1;
  // [0..7] the tab's group buttons, [8..15] the chosen group's sub-group
  // buttons, [17] and [18] the people and places tab buttons: 0 shown,
  // 1 chosen, 2 hidden.
  static constexpr std::size_t kClipButtonCount = 19;
  std::array<std::uint8_t, kClipButtonCount> clip_buttons{};
  std::vector<book::ClipboardRow> clip_rows;
  // One byte per map cell, 1 on the cells of the chosen place row; sized
  // from the map by `reset_place_marks`.
  std::vector<std::uint8_t> clip_place_marks;
  std::string clip_search;
  // The booking kind and recruit subtype `refresh_clipboard_tab` last saw,
  // -1 while the clipboard is shut.
  std::int32_t clip_seen_booking = -1;
  std::int32_t clip_seen_recruit = -1;
  // A pick filter a picker set, used instead of the booked order's: byte 0
  // the tab mask, bytes 1..8 the people groups, 9..15 the places groups.
  static constexpr std::size_t kPickFilterSize = 16;
  bool clip_fixed_filter_on = false;
  std::array<std::uint8_t, kPickFilterSize> clip_fixed_filter{};
  bool team_name_editing = false;
  std::int64_t target_person = -1;  // the person an order is aimed at, -1 none
  // The map page's plan: level 1 City Plan or 2 Rooftop, its centre in
  // world pixels and its plan pixels per world pixel.
  std::int32_t plan_level = 2;
  float plan_centre_x = 0.0f;
  float plan_centre_y = 0.0f;
  float plan_pixel_scale = 0.0f;
  // The map page's lasting state: the plan image it last rendered, the
  // overlays, the staged selection, the box drag, the place label, the
  // blink and the optional restrict mask.
  struct PlanImage {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
    int panel_w = 0;  // the panel it was made for
    int panel_h = 0;
  };
  PlanImage plan_image;
  std::uint32_t overlay_flags = 0;  // bits 3 to 11: the nine plan overlays
  std::uint8_t patrol_overlay = 0;  // follows overlay bit 3
  std::uint8_t patrol_just_off = 0;
  bool selection_pending = false;
  bool box_drag = false;
  bool pending_click = false;
  std::int32_t box_x0 = 0;  // the start cell (also the pending click's cell)
  std::int32_t box_y0 = 0;
  std::int32_t box_x1 = 0;
  std::int32_t box_y1 = 0;
  struct PlaceLabel {
    bool shown = false;
    std::int32_t level = 0;
    std::string text;
    float x = 0.0f;  // world pixels
    float y = 0.0f;
    std::int32_t w = 0;  // frame pixels
    std::int32_t h = 0;
    std::int32_t cell_x = -1;
    std::int32_t cell_y = -1;
    float fixed = 4.0f;
  };
  PlaceLabel place_label;
  bool label_follow = false;
  bool label_dismiss_armed = false;
  std::int32_t label_last_x = -1;  // the cell last labelled
  std::int32_t label_last_y = -1;
  std::int32_t label_hidden_x = -1;  // the cell of a dismissed label
  std::int32_t label_hidden_y = -1;
  bool blink_on = false;
  std::uint32_t blink_next_ms = 0;
  std::int32_t last_plan_level = -1;  // the plan level of the last draw
  bool restrict_on = false;
  std::vector<std::uint8_t> restrict_cells;
  // The scroll offsets of the hire lists of right pages 5 and 6.
  std::array<std::int32_t, 2> hire_scroll{};
  // The hire page: the pool's sort column (0..10) and selected row, counted
  // from the scroll (-1 none); the hire list's tab (0 accountants, 1
  // lawyers, 2 hoods), selected row and sort column (-1 none); the wage
  // panel and the wage it shows (0..999); the press-and-release button
  // armed (0 none).
  std::int32_t pool_sort_column = 0;
  std::int32_t pool_selected_row = -1;
  std::int32_t hire_tab = 2;
  std::int32_t hire_selected_row = -1;
  std::int32_t hire_sort_column = -1;
  bool wage_panel_open = false;
  std::int32_t armed_widget = 0;
  std::int32_t pending_wage = 0;
  // The newspaper: its section, the page shown in each of its six
  // sections, whether the week end presented it, its clock (seconds) and
  // the week it reports.
  std::int32_t news_section = 0;
  std::array<std::int32_t, 6> news_pages{};
  bool news_presented = false;
  double news_time = 0.0;
  std::uint32_t news_week = 0;
  // The person under the pointer, -1 none.
  std::int64_t hovered_entity = -1;
  // The lawyer page: the switch (legal orders or reports), the open report
  // tab (-1 none), the chosen legal order (-1 none), the office and the
  // official (entity index) picked for a bribe (-1 none), and the refusal
  // or failure text of the last legal order.
  bool lawyer_orders_open = false;
  std::int32_t lawyer_action = -1;
  std::int32_t legal_order = -1;
  std::int32_t bribe_office = -1;
  std::int64_t bribe_person = -1;
  std::string lawyer_entry;
  // The position inside the lawyer's crimes and court-cases reports: the
  // crime list, the entry shown and the accused shown.
  std::int32_t crime_list_index = 0;
  std::int32_t report_entry = 0;
  std::int32_t accused_index = 0;
  // The diplomacy page's clipboard: the gang chosen, the mode (0 the gang's
  // men, 1 its places the player knows), the scroll, the chosen person (-1
  // none), the other choice and the person hook.
  std::int32_t diplomacy_gang = 0;
  std::int32_t diplomacy_clip_mode = 0;
  std::int32_t diplomacy_clip_scroll = 0;
  std::int64_t diplomacy_person = -1;
  std::int32_t diplomacy_choice = -1;
  std::int64_t diplomacy_person_hook = -1;
  // The diplomacy page: the lower tab chosen (0..2, a place in the rival
  // list) and the snitch's target gang (-1 none each); the map in place of
  // the member list; the member row selected, counted from the scroll (-1
  // none), the scroll and the sort column (0..10); and what a clipboard
  // row's click does with its person.
  std::int32_t snitch_tab = -1;
  std::int32_t snitch_target = -1;
  bool diplomacy_map = false;
  std::int32_t diplomacy_card = -1;
  std::int32_t diplomacy_scroll = 0;
  std::int32_t diplomacy_sort_column = 0;
  std::function<void(std::uint64_t)> diplomacy_pick_hook;


  // Composed faces of the book's pages and the newspaper; the book screen
  // sets its hi-res flag on every draw.
  PortraitCache portraits;

  // Opens the spread (left, right); 1 on either side means the previous kind.
  // Ends by dismissing the pending dialog, whatever changed.
  void set_mode(DialogRequest& dialog, int left, int right, bool keep_right);
  // The bookmarks' spreads: the resources page on the vehicles (with the
  // left tab t lit, 0 past 2) or on the equipment, no shop trade pending.
  void show_resources_vehicles(DialogRequest& dialog, int tab);
  void show_resources_equipment(DialogRequest& dialog);
  // No order kind, no target, no hood, the booking draft empty.
  void clear_selection();
  void begin_order_for(int kind);
  void clear_drag();
  // The clipboard's place marks, one zero byte per cell of a map this wide
  // and high.
  void reset_place_marks(std::size_t width, std::size_t height);
  // Rebuilds the roster from the player's lieutenants and keeps the current
  // one selected; when he left, the selection goes.
  void reselect_unit(const WorldFacts& facts);
  // Back to a fresh composer, for a new or loaded game.
  void reset_order_composer();
  // No team name being edited: a game was started or loaded.
  void reset_text_edit();
  // Offers a hint for this frame; the first offer with an id wins.
  void notice_hint(int id, int a, int b, std::string text, int extra);
  // The hint to show now: a change shows after 1000 ms, or at once within
  // 500 ms after the last hint went away.
  int current_hint(int id, int a, int b);
};

}  // namespace vyr::game::ui
