#pragma once
// The clipboard as the player's picker: which groups can hold a target of
// the order being booked (the pick filter), which rows are targets, opening
// and closing it, following the booked order, choosing a row, moving the
// selection and searching the rows.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ui/book/clipboard_rows.h"
#include "game/ui/ui_state.h"

namespace vyr::core {
struct Entity;
}
namespace vyr::platform {
struct InputFrame;
}

namespace vyr::game::ui::book {

struct BookContext;

// Byte 0 the tab mask (bit t allows tab t, 31 no restriction); bytes 1..8
// the sub-group masks of the people groups; 9..15 those of the places
// groups, in the places bit order.
using PickFilter = std::array<std::uint8_t, UiState::kPickFilterSize>;

// A person alive, not arrested or held, and not riding: one the plan can
// centre on and an order can reach.
bool clipboard_person_free(const core::Entity& e);

// The order's place in the gang page's order menu (1..23), 0 for no
// booking or a kind not in the menu.
int order_menu_index(int kind);
// The filter of menu index m for a player of colour index c.
PickFilter order_pick_filter(int m, int c);
// The filter in force: a picker's fixed one, the lawyer's pick, the
// recruit's or the booked order's.
PickFilter current_pick_filter(const BookContext& ctx);
// Whether the filter allows sub-group s of group g of tab 0 or 1.
bool pick_allows(const PickFilter& filter, int tab, int group, int subgroup);
// The tab mask to open and show the tab buttons by.
std::uint8_t pick_filter_tabs(const BookContext& ctx);

// The booked order's person target list, null when nothing is booked or the
// kind has none.
const std::vector<std::uint64_t>* booking_person_list(const BookContext& ctx);
// Narrows the rows to the booked order's valid targets.
void filter_rows_by_target(const BookContext& ctx, std::vector<ClipboardRow>& rows);

void refresh_group_states(const BookContext& ctx);
void refresh_tab_buttons(const BookContext& ctx);
void rebuild_clipboard_rows(const BookContext& ctx);

void open_clipboard(const BookContext& ctx);
bool open_clipboard_tab3(const BookContext& ctx);
bool open_clipboard_police_picker(const BookContext& ctx);
bool open_clipboard_contact_picker(const BookContext& ctx);
void close_clipboard(const BookContext& ctx);
void refresh_clipboard(const BookContext& ctx);
void refresh_clipboard_tab(const BookContext& ctx);
void select_clipboard_tab(const BookContext& ctx, int tab);
// The chosen group or sub-group of the current tab, as the buttons pick it.
void select_clipboard_group(const BookContext& ctx, int group);
void select_clipboard_subgroup(const BookContext& ctx, int subgroup);
void select_clipboard_row(const BookContext& ctx, int index);
void clipboard_scroll(const BookContext& ctx, int delta);

// The search field: typed UTF-8 text (hires: the 800 x 600 art, which takes
// 24 bytes instead of 18), backspace, Return.
inline constexpr std::size_t kSearchMax640 = 18;
inline constexpr std::size_t kSearchMax800 = 24;
void clipboard_type(const BookContext& ctx, std::string_view typed, bool hires);
void clipboard_backspace(const BookContext& ctx);
void clipboard_end_typing(const BookContext& ctx);
void clipboard_find(const BookContext& ctx);
// A frame's typing into the search field: its text, a backspace, Return.
void type_clipboard_search(const BookContext& ctx, const platform::InputFrame& input, bool hires);

// The cells of every place of the chosen places group and sub-group whose
// label is the row's.
std::vector<std::pair<int, int>> place_cells_of_row(const BookContext& ctx, const ClipboardRow& row);
// Marks the cells and centres the plan on them when they make up the whole
// site of the place at the first of them.
void centre_plan_on_cells(const BookContext& ctx, const std::vector<std::pair<int, int>>& cells);

}  // namespace vyr::game::ui::book
