/*
 * Decides which people and places the clipboard offers for the order being composed, and carries a
 * picked row back into that order. A filter of sub-group bits, taken from a fixed picker, the
 * bribe choice or the order's menu number, settles which groups and sub-groups can be chosen, and
 * the chosen pair settles the rows. The functions hand results to each other through the shared
 * UiState. Button states must be refreshed before the rows are rebuilt, because that refresh may
 * move the choice to another group. Picking a row marks cells on the plan and, for a fitting
 * person, sets the order's target.
 */
#include "game/ui/book/clipboard_pick.h"

#include <algorithm>
#include <string>

#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/book/staging.h"
#include "game/ui/world_facts.h"
#include "platform/input/input_frame.h"

namespace vyr::game::ui::book {

namespace {

// All eight bits set, so a group given this mask allows each of its sub-groups.
constexpr std::uint8_t kAll = 255;
constexpr int kRecruitKind = 15;
constexpr int kLeftAccountant = 7;
constexpr int kLeftLawyer = 8;

// The lawyer page shows the orders with Bribe Officials chosen: a pick names
// the official to bribe.
bool lawyer_bribe_pick(const UiState& u) {
  return u.left_page == kLeftLawyer && u.lawyer_orders_open && u.legal_order == 0;
}
constexpr int kRows = kClipRowsShown;

// The UiState is required and is dereferenced without a test, while the app may be absent, so
// callers of world_of must handle a null world.
UiState& ui_of(const BookContext& ctx) { return *ctx.ui; }
const core::World* world_of(const BookContext& ctx) {
  return ctx.app != nullptr ? ctx.app->world : nullptr;
}

// Sub-group n becomes bit n: bits({1, 3}) is 2 + 8 = 10.
std::uint8_t bits(std::initializer_list<int> subs) {
  std::uint8_t m = 0;
  for (int s : subs) m = static_cast<std::uint8_t>(m | (1u << s));
  return m;
}
// A places mask from sub-group numbers.
std::uint8_t place_bits(std::initializer_list<int> subs) {
  // Places masks are not indexed by sub-group directly but through kClipPlaceFilterBit.
  // pick_allows reads them through the same table, so a mask written here must not be tested with
  // a plain shift.
  std::uint8_t m = 0;
  for (int s : subs) m = static_cast<std::uint8_t>(m | (1u << kClipPlaceFilterBit[s]));
  return m;
}

// A filter holds the tab bits in slot 0, people groups 0 to 7 in slots 1 to 8 and places groups 0
// to 6 in slots 9 to 15.
void people(PickFilter& f, int group, std::uint8_t mask) { f[1 + group] = mask; }
void places(PickFilter& f, int group, std::uint8_t mask) { f[9 + group] = mask; }

const core::Entity* person_at(const core::World& w, std::int64_t entity) {
  // Rows without a person carry a negative entity, so null is an ordinary answer here and callers
  // test for it.
  if (entity < 0 || static_cast<std::uint64_t>(entity) >= w.entities.size()) return nullptr;
  const core::Entity& e = w.entities.entities[static_cast<std::size_t>(entity)];
  return e.category == core::kCategoryPerson ? &e : nullptr;
}

// The player's gang's colour index, 0 with none.
int player_colour(const core::World& w) {
  const std::int32_t p = WorldFacts::human_gang(w);
  if (p < 0 || static_cast<std::size_t>(p) >= w.gangs.size()) return 0;
  return w.gangs[static_cast<std::size_t>(p)].colour & 3;
}

// Whether (tab, group, sub-group) has rows for the filter test: narrowed to
// the targets on tabs 0 and 3, place rows on tab 1.
bool has_rows(const BookContext& ctx, int tab, int group, int sub, bool narrow) {
  if (tab == kClipTabPlaces) return !place_rows(ctx, group, sub).empty();
  std::vector<ClipboardRow> rows = clipboard_rows(ctx, row_source_of(tab, group, sub));
  if (narrow) filter_rows_by_target(ctx, rows);
  return !rows.empty();
}

bool sub_allowed(const PickFilter& f, int tab, int group, int sub) {
  // The payroll tab lies outside the filter. pick_allows answers false for it, so without this
  // line none of its groups would show.
  if (tab == kClipTabPayroll) return true;
  return pick_allows(f, tab, group, sub);
}

bool sub_shown(const BookContext& ctx, const PickFilter& f, int tab, int group, int sub) {
  return sub_allowed(f, tab, group, sub) && has_rows(ctx, tab, group, sub, true);
}

bool group_shown(const BookContext& ctx, const PickFilter& f, int tab, int group) {
  // Groups on this tab have no sub-groups to search, so one row source decides, without filter or
  // target test.
  if (tab == kClipTabOwn) return !clipboard_rows(ctx, row_source_of(tab, group, 0)).empty();
  // A group shows as soon as one of its sub-groups is both allowed and has rows left after
  // narrowing to the order's targets.
  for (int s = 0; s < clipboard_subgroup_count(tab, group); ++s)
    if (sub_shown(ctx, f, tab, group, s)) return true;
  return false;
}

void mark_plan_dirty(UiState& u) { u.plan_dirty = true; }

// Opens on the tab with a fixed filter or none; the tab's group (and
// sub-group when asked) must come out chosen, else it shuts again.
bool open_on(const BookContext& ctx, int tab, bool need_subgroup) {
  UiState& u = ui_of(ctx);
  // The open flag goes up first because close_clipboard does nothing on a shut clipboard. On the
  // failing path below it must be set for the fixed filter and the rows to be cleaned up.
  u.clipboard_open = true;
  u.clipboard_typing = true;
  u.clip_search.clear();
  select_clipboard_tab(ctx, tab);
  mark_plan_dirty(u);
  if (u.clip_group >= 0 && (!need_subgroup || u.clip_subgroup >= 0)) return true;
  close_clipboard(ctx);
  return false;
}

bool open_picker(const BookContext& ctx, const PickFilter& filter) {
  UiState& u = ui_of(ctx);
  // Closing comes before the filter is stored, since close_clipboard wipes the fixed filter and
  // would otherwise discard the new one.
  if (u.clipboard_open) close_clipboard(ctx);
  u.clip_fixed_filter_on = true;
  u.clip_fixed_filter = filter;
  return open_on(ctx, kClipTabPeople, true);
}

// The text a search is compared with, surname first for people. clipboard_find does a binary
// search on it, so the row builders' sort order and this key have to agree.
std::string row_key(const ClipboardRow& r, int tab) {
  return tab == kClipTabPlaces ? r.label : r.surname + " " + r.first;
}

// Decodes one- and two-byte UTF-8 sequences; longer ones are skipped.
template <typename Fn>
void each_code(std::string_view s, Fn&& fn) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      fn(static_cast<unsigned>(b));
      ++i;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // The lead byte gives five bits and the next byte six: C3 A9 becomes 3 * 64 + 41 = 233.
      fn(((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu));
      i += 2;
    } else {
      // A stray continuation byte, or a two-byte lead at the very end, advances by one, so the
      // loop still ends. A longer sequence cut short pushes i past the size, which ends it too.
      std::size_t n = (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
      i += n;
    }
  }
}

bool search_char(unsigned c) {
  // Code 163 is the pound sign, and 192 to 255 is the Latin-1 range that holds the accented
  // letters.
  if (c == 163 || (c >= 192 && c <= 255)) return true;
  if (c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kMarks = ",.?!\"$%&*()[]+-#></";
  // The range test comes first so that a larger code is not cut down to a char that happens to
  // equal one of the marks.
  return c < 128 && kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool clipboard_person_free(const core::Entity& e) {
  return e.category == core::kCategoryPerson && e.alive != 0 && !core::arrested_or_held(e) && !e.rides_vehicle();
}

int order_menu_index(int kind) {
  int item = 0;
  const int g = order_menu_group_of(kind, &item);
  // Zero stands for no order or one that is not on the menu, and order_pick_filter answers it with
  // its widest filter.
  if (kind < 0 || g < 0) return 0;
  return kOrderMenu[static_cast<std::size_t>(g)].items[item].menu_number;
}

// Builds the filter for menu number m and the player's colour c. Slots a case does not touch stay
// zero, which forbids those groups, so each case lists only what it permits.
PickFilter order_pick_filter(int m, int c) {
  PickFilter f{};
  // Sub-groups 2 to 5 of people group 3 stand for the four colours, and the player's own is taken
  // out. With c = 1 the mask 60 loses bit 3 (value 8) and becomes 52.
  const std::uint8_t others = static_cast<std::uint8_t>(bits({2, 3, 4, 5}) & ~(1u << ((c & 3) + 2)));
  const auto all_people = [&] {
    for (int g = 0; g < 8; ++g) people(f, g, kAll);
  };
  const auto all_places = [&] {
    for (int g = 0; g < 7; ++g) places(f, g, kAll);
  };
  // Intimidate, Assault and Kill aim at the same people.
  const auto violent_people = [&] {
    for (int g : {0, 1, 2}) people(f, g, kAll);
    people(f, 3, static_cast<std::uint8_t>(bits({0, 1}) | others));
    people(f, 4, bits({1, 3}));
    people(f, 5, kAll);
    people(f, 6, kAll);
    people(f, 7, bits({1, 2}));
  };
  // Bit n of slot 0 opens tab n, so 3 offers people and places. Cases 0 and 2 widen this to 31.
  f[0] = 3;
  switch (m) {
    case 0:
    case 2:
      f[0] = 31;
      all_people();
      all_places();
      break;
    case 1:
      people(f, 4, bits({3}));
      people(f, 6, kAll);
      for (int g : {0, 1, 2, 4, 5, 6}) places(f, g, kAll);
      break;
    case 3:
      people(f, 6, kAll);
      for (int g : {0, 1, 2, 4, 5}) places(f, g, place_bits({6}));
      break;
    case 4:
    case 5:
      people(f, 6, kAll);
      for (int g : {0, 1, 2}) places(f, g, place_bits({7}));
      break;
    case 6:
      people(f, 3, kAll);
      people(f, 6, kAll);
      places(f, 1, kAll);
      break;
    case 7:
      people(f, 4, bits({1, 2}));
      places(f, 4, kAll);
      break;
    case 8:
    case 9:
      people(f, 6, kAll);
      for (int g : {0, 1, 2}) places(f, g, place_bits({6, 7}));
      for (int g : {4, 5, 6}) places(f, g, place_bits({6}));
      break;
    case 10:
      for (int g : {4, 5, 6}) people(f, g, kAll);
      for (int g : {0, 1, 2, 4, 5, 6}) places(f, g, kAll);
      break;
    case 11:
      people(f, 3, static_cast<std::uint8_t>(others | bits({6})));
      for (int g : {0, 1, 3}) places(f, g, kAll);
      break;
    case 12:
    case 23:
      all_people();
      all_places();
      break;
    case 13:
      people(f, 4, bits({1}));
      people(f, 5, bits({0}));
      people(f, 6, bits({0, 2, 3}));
      people(f, 7, bits({1, 2}));
      for (int g : {0, 1, 2, 4}) places(f, g, kAll);
      break;
    case 14:
    case 19:
      violent_people();
      for (int g = 0; g <= 5; ++g) places(f, g, kAll);
      break;
    case 22:
      violent_people();
      all_places();
      break;
    case 15:
      people(f, 6, kAll);
      // Everything except sub-groups 6 and 7, with the exclusion built by place_bits so that it
      // removes the bits the table assigns to them.
      for (int g : {0, 1, 2}) places(f, g, static_cast<std::uint8_t>(kAll & ~place_bits({6, 7})));
      break;
    case 16:
      for (int g : {0, 1, 2}) people(f, g, kAll);
      people(f, 3, static_cast<std::uint8_t>(bits({0, 1}) | others));
      for (int g = 4; g <= 7; ++g) people(f, g, kAll);
      for (int g = 0; g <= 5; ++g) places(f, g, kAll);
      break;
    case 17:
      people(f, 3, static_cast<std::uint8_t>(bits({0, 1}) | others));
      people(f, 4, kAll);
      people(f, 6, kAll);
      for (int g : {0, 1, 2, 4, 5}) places(f, g, kAll);
      break;
    case 18:
    case 20:
    case 21:
      for (int g : {0, 1, 2}) people(f, g, kAll);
      people(f, 3, static_cast<std::uint8_t>(bits({0, 1}) | others));
      people(f, 4, bits({1, 3}));
      people(f, 5, kAll);
      people(f, 6, bits({1, 2, 3}));
      people(f, 7, bits({1, 2}));
      all_places();
      break;
    case 25:
      people(f, 0, kAll);
      people(f, 1, kAll);
      places(f, 3, kAll);
      break;
    default:
      // An unlisted number keeps both tab bits but allows no group, so open_clipboard finds
      // nothing to choose and stays shut.
      break;
  }
  return f;
}

PickFilter current_pick_filter(const BookContext& ctx) {
  const UiState& u = ui_of(ctx);
  // The order of these tests is the precedence: a fixed picker overrides the order being composed,
  // and the bribe choice overrides the order kind.
  if (u.clip_fixed_filter_on) return u.clip_fixed_filter;
  const core::World* w = world_of(ctx);
  const int c = w != nullptr ? player_colour(*w) : 0;
  if (lawyer_bribe_pick(u)) return order_pick_filter(25, c);
  if (u.order_kind == kRecruitKind) {
    if (u.recruit_type == 26 || u.recruit_type == 27) {
      PickFilter f{};
      // Only bit 1 is set, so these two recruit types are offered places and no people tab.
      f[0] = 2;
      places(f, 0, kAll);
      places(f, 3, kAll);
      return f;
    }
    return order_pick_filter(11, c);
  }
  return order_pick_filter(order_menu_index(u.order_kind), c);
}

bool pick_allows(const PickFilter& filter, int tab, int group, int subgroup) {
  // The range test also protects the kClipPlaceFilterBit lookup below. The shift binds tighter
  // than the mask, so one bit is tested.
  if (subgroup < 0 || subgroup > 7) return false;
  if (tab == kClipTabPeople && group >= 0 && group < 8) return (filter[1 + group] >> subgroup & 1u) != 0;
  if (tab == kClipTabPlaces && group >= 0 && group < 7)
    return (filter[9 + group] >> kClipPlaceFilterBit[subgroup] & 1u) != 0;
  return false;
}

// Null means the order has no list of its own and other target rules apply. An empty list is
// different: it makes filter_rows_by_target drop every row. The pointer refers to storage inside
// UiState, so use it at once and do not keep it.
const std::vector<std::uint64_t>* booking_person_list(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  const core::World* w = world_of(ctx);
  if (u.order_kind < 0 || w == nullptr) return nullptr;
  u.target_masks.get(*w);
  const int list = OrderTargetMasks::list_for(u.order_kind);
  if (list < 0 || list >= OrderTargetMasks::kListCount) return nullptr;
  return &u.target_masks.lists[static_cast<std::size_t>(list)];
}

std::uint8_t pick_filter_tabs(const BookContext& ctx) {
  const PickFilter f = current_pick_filter(ctx);
  // Without a list the filter's own tab bits are taken as they are. With one, only the people and
  // places tabs are considered, and each must have an allowed sub-group with rows.
  if (booking_person_list(ctx) == nullptr) return f[0];
  std::uint8_t t = 0;
  for (int tab : {kClipTabPeople, kClipTabPlaces}) {
    bool any = false;
    for (int g = 0; g < clipboard_group_count(tab) && !any; ++g)
      for (int s = 0; s < clipboard_subgroup_count(tab, g) && !any; ++s)
        any = pick_allows(f, tab, g, s) && has_rows(ctx, tab, g, s, false);
    if (any) t = static_cast<std::uint8_t>(t | (1u << tab));
  }
  return t;
}

void filter_rows_by_target(const BookContext& ctx, std::vector<ClipboardRow>& rows) {
  const UiState& u = ui_of(ctx);
  const core::World* w = world_of(ctx);
  // With no order under way there is nothing to aim at, and the rows stay complete.
  if (u.order_kind < 0 || w == nullptr) return;
  if (const std::vector<std::uint64_t>* list = booking_person_list(ctx)) {
    std::erase_if(rows, [&](const ClipboardRow& r) {
      // Rows without an entity, such as an office with nobody in it, cannot be on the list and are
      // dropped too.
      return r.entity < 0 || std::find(list->begin(), list->end(), static_cast<std::uint64_t>(r.entity)) == list->end();
    });
    return;
  }
  // Only orders of target class 2 are narrowed by person. For other classes the rows pass through
  // unchanged.
  if (order_target_class(u.order_kind) != 2) return;
  const std::int32_t p = WorldFacts::human_gang(*w);
  std::erase_if(rows, [&](const ClipboardRow& r) {
    const core::Entity* e = person_at(*w, r.entity);
    return e == nullptr || !e->targetable_by(p);
  });
}

// Sets the button states, where 2 is hidden, 0 available and 1 chosen. Slots 0 to 7 are groups and
// 8 to 15 sub-groups. A choice that is no longer available falls back to the first available one,
// or to -1 when there is none.
void refresh_group_states(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  // Slots 17 and 18 are left alone because refresh_tab_buttons owns them.
  for (std::size_t i = 0; i <= 16; ++i) u.clip_buttons[i] = 2;
  const PickFilter f = current_pick_filter(ctx);
  const int tab = u.clip_tab;
  const int groups = std::min(clipboard_group_count(tab), 8);
  for (int g = 0; g < groups; ++g)
    if (group_shown(ctx, f, tab, g)) u.clip_buttons[static_cast<std::size_t>(g)] = 0;
  const auto shown = [&](int g) { return g >= 0 && g < groups && u.clip_buttons[static_cast<std::size_t>(g)] != 2; };
  // If groups 2 and 5 are available and the old choice was 3, group 2 is taken. The sub-group is
  // dropped as well, since its number belonged to the old group.
  if (!shown(u.clip_group)) {
    u.clip_group = -1;
    u.clip_subgroup = -1;
    for (int g = 0; g < groups && u.clip_group < 0; ++g)
      if (shown(g)) u.clip_group = g;
    if (u.clip_group < 0) return;
  }
  u.clip_buttons[static_cast<std::size_t>(u.clip_group)] = 1;
  if (tab == kClipTabOwn) return;
  const int subs = std::min(clipboard_subgroup_count(tab, u.clip_group), 8);
  for (int s = 0; s < subs; ++s)
    u.clip_buttons[8 + static_cast<std::size_t>(s)] = sub_shown(ctx, f, tab, u.clip_group, s) ? 0 : 2;
  const auto sub_ok = [&](int s) { return s >= 0 && s < subs && u.clip_buttons[8 + static_cast<std::size_t>(s)] != 2; };
  if (!sub_ok(u.clip_subgroup)) {
    u.clip_subgroup = -1;
    for (int s = 0; s < subs && u.clip_subgroup < 0; ++s)
      if (sub_ok(s)) u.clip_subgroup = s;
  }
  if (u.clip_subgroup >= 0) u.clip_buttons[8 + static_cast<std::size_t>(u.clip_subgroup)] = 1;
}

void refresh_tab_buttons(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  const std::uint8_t t = pick_filter_tabs(ctx);
  u.clip_buttons[17] = (t & 1u) != 0 ? 0 : 2;
  u.clip_buttons[18] = (t & 2u) != 0 ? 0 : 2;
  // The current tab is marked chosen only if it is offered. On the other tabs neither of the two
  // buttons is lit.
  if ((u.clip_tab == 0 || u.clip_tab == 1) && (t >> u.clip_tab & 1u) != 0)
    u.clip_buttons[17 + static_cast<std::size_t>(u.clip_tab)] = 1;
}

// Relies on clip_group and clip_subgroup as refresh_group_states left them. A missing choice gives
// an empty list rather than stale rows.
void rebuild_clipboard_rows(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  u.clip_rows.clear();
  if (u.clip_group >= 0) {
    if (u.clip_tab == kClipTabPlaces) {
      if (u.clip_subgroup >= 0) u.clip_rows = place_rows(ctx, u.clip_group, u.clip_subgroup);
    } else {
      u.clip_rows = clipboard_rows(ctx, row_source_of(u.clip_tab, u.clip_group, u.clip_subgroup));
      filter_rows_by_target(ctx, u.clip_rows);
    }
  }
  const int n = static_cast<int>(u.clip_rows.size());
  // Keeps the last page full: the scroll stops at n - kRows, and a list shorter than the window
  // always starts at 0.
  u.clip_scroll = std::max(std::min(u.clip_scroll, std::max(n - kRows, 0)), 0);
  if (u.clip_selected >= n) u.clip_selected = -1;
}

void open_clipboard(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  if (u.clipboard_open) return;
  const std::uint8_t t = pick_filter_tabs(ctx);
  for (int tab = 0; tab < 4; ++tab) {
    if ((t >> tab & 1u) == 0) continue;
    u.clip_tab = tab;
    u.clip_group = -1;
    u.clip_subgroup = -1;
    // A trial run on this tab, which only needs to find whether some group can be chosen. If none
    // can, the next tab is tried and the clipboard stays shut when all fail.
    refresh_group_states(ctx);
    if (u.clip_group < 0) continue;
    u.clipboard_open = true;
    u.clipboard_typing = true;
    u.clip_search.clear();
    // Zeroes the marks but keeps the vector's size, which matches the city map once
    // centre_plan_on_cells has set it.
    u.clip_place_marks.assign(u.clip_place_marks.size(), 0);
    select_clipboard_tab(ctx, tab);
    mark_plan_dirty(u);
    return;
  }
}

bool open_clipboard_tab3(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  if (u.clipboard_open) close_clipboard(ctx);
  // close_clipboard clears this only when the clipboard was open, so it is cleared here for the
  // other case as well.
  u.clip_fixed_filter_on = false;
  return open_on(ctx, kClipTabPayroll, false);
}

bool open_clipboard_police_picker(const BookContext& ctx) {
  PickFilter f{};
  f[0] = 1;
  people(f, 1, bits({1}));  // source 8: the policemen on the payroll
  return open_picker(ctx, f);
}

bool open_clipboard_contact_picker(const BookContext& ctx) {
  PickFilter f{};
  f[0] = 1;
  people(f, 6, bits({3}));  // source 26
  people(f, 7, bits({2}));  // source 29
  return open_picker(ctx, f);
}

void close_clipboard(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  // Callers may close at any time. On a shut clipboard nothing changes, and the page actions below
  // are left as they are.
  if (!u.clipboard_open) return;
  u.clipboard_open = false;
  u.clipboard_typing = false;
  u.clip_fixed_filter_on = false;
  u.clip_fixed_filter = {};
  u.clip_place_marks.assign(u.clip_place_marks.size(), 0);
  u.clip_rows.clear();
  mark_plan_dirty(u);
  // These actions depend on the open clipboard, so closing it ends them. Other actions on the
  // lawyer and accountant pages are kept.
  if (u.left_page == kLeftLawyer && (u.lawyer_action == 1 || u.lawyer_action == 5)) u.lawyer_action = -1;
  if (u.left_page == kLeftAccountant && (u.accountant_action == 1 || u.accountant_action == 2))
    u.accountant_action = -1;
}

// Unlike select_clipboard_tab this keeps the tab, and the group and sub-group too if they are
// still available, so the player stays in place when the data changes.
void refresh_clipboard(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  if (!u.clipboard_open) return;
  u.clip_search.clear();
  u.clip_scroll = 0;
  refresh_group_states(ctx);
  rebuild_clipboard_rows(ctx);
  refresh_tab_buttons(ctx);
}

void refresh_clipboard_tab(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  if (!u.clipboard_open) {
    // Forgetting the order makes the next call with an order and an open clipboard count as a
    // change, so the tab is chosen afresh after each opening.
    u.clip_seen_booking = -1;
    return;
  }
  if (u.order_kind == u.clip_seen_booking && u.recruit_type == u.clip_seen_recruit) return;
  // The new pair is remembered before the early return below, so a later call does not react to a
  // change that came while the tab was fixed.
  u.clip_seen_booking = u.order_kind;
  u.clip_seen_recruit = u.recruit_type;
  if (u.clip_tab == kClipTabPayroll || u.clip_fixed_filter_on) return;
  int tab = u.clip_tab;
  const int m = order_menu_index(u.order_kind);
  if (m != 0) {
    static constexpr int kPeopleMenu[] = {7, 11, 13, 14, 17, 19, 22};
    // Number 17 leads to the people tab and 10 to the places tab. Number 0 skips this choice and
    // reloads the current tab.
    tab = std::find(std::begin(kPeopleMenu), std::end(kPeopleMenu), m) != std::end(kPeopleMenu) ? kClipTabPeople
                                                                                                   : kClipTabPlaces;
  }
  select_clipboard_tab(ctx, tab);
}

void select_clipboard_tab(const BookContext& ctx, int tab) {
  UiState& u = ui_of(ctx);
  u.clip_tab = tab;
  u.clip_scroll = 0;
  u.clip_group = -1;
  u.clip_subgroup = -1;
  u.clip_selected = -1;
  u.clip_search.clear();
  // With the group at -1, this call picks the first available group and sub-group, which the
  // rebuild on the next line then loads.
  refresh_group_states(ctx);
  rebuild_clipboard_rows(ctx);
  refresh_tab_buttons(ctx);
}

void select_clipboard_group(const BookContext& ctx, int group) {
  UiState& u = ui_of(ctx);
  // Pressing the current group again keeps the selection, scroll and search text.
  // select_clipboard_subgroup has no such test and starts over.
  if (group == u.clip_group) return;
  u.clip_group = group;
  u.clip_scroll = 0;
  u.clip_subgroup = -1;
  u.clip_selected = -1;
  u.clip_search.clear();
  refresh_group_states(ctx);
  rebuild_clipboard_rows(ctx);
}

void select_clipboard_subgroup(const BookContext& ctx, int subgroup) {
  UiState& u = ui_of(ctx);
  u.clip_subgroup = subgroup;
  u.clip_scroll = 0;
  u.clip_selected = -1;
  u.clip_search.clear();
  refresh_group_states(ctx);
  rebuild_clipboard_rows(ctx);
}

// Finds the cells by label, because a places row is matched by its text here. Several places with
// the same label in the chosen sub-group are therefore all returned.
std::vector<std::pair<int, int>> place_cells_of_row(const BookContext& ctx, const ClipboardRow& row) {
  std::vector<std::pair<int, int>> out;
  const UiState& u = ui_of(ctx);
  const core::World* w = world_of(ctx);
  const core::CellMap* map = w != nullptr ? w->city_map() : nullptr;
  if (map == nullptr || ctx.facts == nullptr || u.clip_group < 0 || u.clip_subgroup < 0) return out;
  const auto width = static_cast<int>(map->width_cells());
  const auto height = static_cast<int>(map->height_cells());
  // Two passes are needed, since a part may come before its anchor in scan order and can only be
  // matched once all anchors are known.
  std::vector<std::uint8_t> anchors(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const core::Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      // Both coordinates at 0xFFFF mean that the cell is itself an anchor. Parts are skipped here
      // and gathered in the second pass.
      if (c == nullptr || c->anchor_x != 0xFFFF || c->anchor_y != 0xFFFF) continue;
      if (place_group_of(ctx, x, y) != u.clip_group || !place_in_group(ctx, x, y, u.clip_group, u.clip_subgroup))
        continue;
      if (ctx.facts->cell_label(*c) != row.label) continue;
      anchors[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 1;
    }
  }
  // A place's cells: its anchor and every part that names it.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const core::Cell* c = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (c == nullptr) continue;
      int ax = x;
      int ay = y;
      if (c->anchor_x != 0xFFFF || c->anchor_y != 0xFFFF) {
        ax = c->anchor_x;
        ay = c->anchor_y;
      }
      if (ax < 0 || ay < 0 || ax >= width || ay >= height) continue;
      if (anchors[static_cast<std::size_t>(ay) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ax)] != 0)
        out.emplace_back(x, y);
    }
  }
  return out;
}

void centre_plan_on_cells(const BookContext& ctx, const std::vector<std::pair<int, int>>& cells) {
  UiState& u = ui_of(ctx);
  const core::World* w = world_of(ctx);
  const core::CellMap* map = w != nullptr ? w->city_map() : nullptr;
  mark_plan_dirty(u);
  if (map == nullptr) return;
  const auto width = static_cast<int>(map->width_cells());
  const auto height = static_cast<int>(map->height_cells());
  // The marks are indexed below as y * width + x, so they must be reset for this map's size before
  // the loop.
  u.reset_place_marks(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  int count = 0;
  long long sum_x = 0;
  long long sum_y = 0;
  for (const auto& [x, y] : cells) {
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    std::uint8_t& m = u.clip_place_marks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)];
    // A repeated cell counts once, otherwise count and the averages would be wrong.
    if (m != 0) continue;
    m = 1;
    ++count;
    sum_x += x;
    sum_y += y;
  }
  if (count == 0) return;
  const auto first = static_cast<int>(std::find(u.clip_place_marks.begin(), u.clip_place_marks.end(), 1) -
                                      u.clip_place_marks.begin());
  // The first mark's index is split back into coordinates: with a width of 100, index 205 is x 5,
  // y 2.
  const int site = place_site_size(*map, w->economic_model.get(), first % width, first / width);
  // The plan moves only when the marks cover exactly one site. Two places of 4 cells sharing a
  // label give 8 against 4, so both are marked and the view stays where it is.
  if (count != site) return;
  const auto mx = static_cast<int>(sum_x / count);
  const auto my = static_cast<int>(sum_y / count);
  constexpr int kBlock = static_cast<int>(core::kBlockCells);
  if (u.plan_level < 2) {
    // Integer division goes back to the block's first cell, and 2 more gives the cell to centre
    // on. For a block starting at 10 that is 12 * 96 + 48 = 1200, the middle of that cell.
    u.plan_centre_x = static_cast<float>((mx / kBlock * kBlock + 2) * 96 + 48);
    u.plan_centre_y = static_cast<float>((my / kBlock * kBlock + 2) * 96 + 48);
  } else {
    u.plan_centre_x = static_cast<float>(mx * 96 + 48);
    u.plan_centre_y = static_cast<float>(my * 96 + 48);
  }
}

void select_clipboard_row(const BookContext& ctx, int index) {
  UiState& u = ui_of(ctx);
  if (index < 0 || index >= static_cast<int>(u.clip_rows.size())) return;
  u.clip_selected = index;
  const ClipboardRow row = u.clip_rows[static_cast<std::size_t>(index)];
  if (u.clip_tab == kClipTabPlaces) {
    centre_plan_on_cells(ctx, place_cells_of_row(ctx, row));
    return;
  }
  const core::World* w = world_of(ctx);
  if (w == nullptr) return;
  const core::Entity* person = person_at(*w, row.entity);
  if (lawyer_bribe_pick(u)) {
    u.bribe_person = row.entity;
    u.bribe_office = row.office;
    // With no office in the row, the person's subtype supplies it. Other subtypes leave it at -1.
    if (row.office == -1 && person != nullptr) {
      if (person->subtype == 18) u.bribe_office = 1;
      else if (person->subtype == 21) u.bribe_office = 2;
      else if (person->subtype == 22) u.bribe_office = 3;
    }
  }
  // An office row without a person still has a spot on the map, so the plan can show the office.
  // Negative coordinates mean there is none to show.
  if (row.entity < 0 && (row.office == 0 || row.office == 4)) {
    const core::CellPos at = row.office == 0 ? w->office_c : w->office_e;
    if (at.x >= 0 && at.y >= 0) centre_plan_on_cells(ctx, {{at.x, at.y}});
  } else if (person != nullptr && clipboard_person_free(*person)) {
    centre_plan_on_cells(ctx, {{person->x, person->y}});
  }
  if (person == nullptr || u.order_kind < 0) return;
  const std::int32_t p = WorldFacts::human_gang(*w);
  // When a list exists the rows were already narrowed to it, so being shown is enough. Otherwise
  // the person must be targetable by the player's gang.
  bool stage = order_target_class(u.order_kind) == 2 &&
               (booking_person_list(ctx) != nullptr || person->targetable_by(p));
  // Recruiting has its own rule: the person must be free, of the wanted type and not already in
  // the player's gang.
  if (u.order_kind == kRecruitKind && clipboard_person_free(*person) && person->subtype == u.recruit_type &&
      person->gang != p)
    stage = true;
  if (!stage) return;
  u.target_x = person->x;
  u.target_y = person->y;
  u.target_person = row.entity;
  u.target_set = true;
  clamp_crew(u);
  u.plan_dirty = true;
  u.status.clear();
}

// Moves the selection rather than just the view, and the window follows only as far as needed.
// From no selection (-1), a step of 1 lands on row 0. Passing the row to select_clipboard_row
// means that scrolling can also move the plan and set the target.
void clipboard_scroll(const BookContext& ctx, int delta) {
  UiState& u = ui_of(ctx);
  const int n = static_cast<int>(u.clip_rows.size());
  if (!u.clipboard_open || n == 0) return;
  const int target = std::clamp(u.clip_selected + delta, 0, n - 1);
  if (target < u.clip_scroll) u.clip_scroll = target;
  if (target >= u.clip_scroll + kRows) u.clip_scroll = target - (kRows - 1);
  select_clipboard_row(ctx, target);
}

void clipboard_type(const BookContext& ctx, std::string_view typed, bool hires) {
  UiState& u = ui_of(ctx);
  if (!u.clipboard_open || !u.clipboard_typing) return;
  const std::size_t max = hires ? kSearchMax800 : kSearchMax640;
  each_code(typed, [&](unsigned c) {
    // Each accepted character is stored as one byte, so size() counts characters and
    // clipboard_backspace can remove one with a single pop_back.
    if (c > 255 || !search_char(c) || u.clip_search.size() >= max) return;
    u.clip_search.push_back(static_cast<char>(static_cast<unsigned char>(c)));
  });
  clipboard_find(ctx);
}

void clipboard_backspace(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  if (!u.clipboard_open || !u.clipboard_typing) return;
  if (!u.clip_search.empty()) u.clip_search.pop_back();
  clipboard_find(ctx);
}

void clipboard_end_typing(const BookContext& ctx) { ui_of(ctx).clipboard_typing = false; }

// Text is handled before Enter, so characters arriving in the same frame still reach the search
// before typing ends.
void type_clipboard_search(const BookContext& ctx, const platform::InputFrame& input, bool hires) {
  if (!input.text.empty()) clipboard_type(ctx, input.text, hires);
  if (input.backspace) clipboard_backspace(ctx);
  if (input.enter) clipboard_end_typing(ctx);
}

// Jumps to the first row whose key starts with the text, comparing byte for byte, so case matters.
// Without a match the selection and scroll stay. It sets the selection directly, so searching
// neither moves the plan nor changes the order's target.
void clipboard_find(const BookContext& ctx) {
  UiState& u = ui_of(ctx);
  std::string text = u.clip_search;
  while (text.size() > 1 && text.back() == ' ') text.pop_back();
  const int n = static_cast<int>(u.clip_rows.size());
  if (text.empty() || n == 0) return;
  const std::size_t len = text.size();
  const auto prefix_less = [&](int i) { return row_key(u.clip_rows[static_cast<std::size_t>(i)], u.clip_tab).compare(0, len, text) < 0; };
  int lo = 0;
  int hi = n;
  // Finds the first key not below the text. For Ash, Birch, Birch, Cole and "Bi", mid goes 2, 1, 0
  // and lo ends at 1, the first Birch.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (prefix_less(mid)) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= n || row_key(u.clip_rows[static_cast<std::size_t>(lo)], u.clip_tab).compare(0, len, text) != 0) return;
  u.clip_selected = lo;
  // Puts the match at the top of the window, except near the end, where the last page stays full.
  u.clip_scroll = std::max(std::min(lo, n - kRows), 0);
}

}  // namespace vyr::game::ui::book
