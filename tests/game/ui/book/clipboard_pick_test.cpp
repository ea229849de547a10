#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/target_masks.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::ClipboardRow;
using ui::book::PickFilter;

ClipboardRow person_row(std::int64_t entity, std::string surname, std::string first) {
  ClipboardRow r;
  r.entity = entity;
  r.label = surname + ", " + first;
  r.surname = std::move(surname);
  r.first = std::move(first);
  return r;
}

// The booked kind's person list as the cached masks hold it, kept from a
// rebuild for this week.
void set_person_list(PageContextRig& rig, int kind, std::vector<std::uint64_t> people) {
  ui::OrderTargetMasks& m = rig.ui.target_masks;
  m.built = true;
  m.built_week = rig.world().week;
  m.lists[static_cast<std::size_t>(ui::OrderTargetMasks::list_for(kind))] = std::move(people);
  rig.ui.order_kind = kind;
}

TEST(ClipboardPicking, FiltersByMenuIndexRecruitAndLawyer) {
  // The player is colour 0, so the other gangs are people sub-groups 3, 4, 5.
  constexpr std::uint8_t kOthers = (1u << 3) | (1u << 4) | (1u << 5);
  struct Case {
    const char* name;
    int kind;
    int recruit;
    bool lawyer;
    std::uint8_t tabs;
    std::vector<std::pair<int, std::uint8_t>> bytes;  // filter byte, value; the rest 0
  };
  const Case cases[] = {
      {"Kill", 26, 29, false, 3,
       {{1, 255}, {2, 255}, {3, 255}, {4, 0x03 | kOthers}, {5, 0x0A}, {6, 255}, {7, 255}, {8, 0x06}, {9, 255},
        {10, 255}, {11, 255}, {12, 255}, {13, 255}, {14, 255}, {15, 255}}},
      {"Buy Premises", 6, 29, false, 3, {{5, 0x08}, {7, 255}, {9, 255}, {10, 255}, {11, 255}, {13, 255}, {14, 255},
                                          {15, 255}}},
      // Run Business keeps places sub-group 6 (bit 1); Collect Protection 7 (bit 2).
      {"Run Business", 2, 29, false, 3, {{7, 255}, {9, 2}, {10, 2}, {11, 2}, {13, 2}, {14, 2}}},
      {"Collect Protection", 7, 29, false, 3, {{7, 255}, {9, 4}, {10, 4}, {11, 4}}},
      {"Recruit a hood", 15, 29, false, 3, {{4, kOthers | 0x40}, {9, 255}, {10, 255}, {12, 255}}},
      {"Recruit a specialist", 15, 26, false, 2, {{9, 255}, {12, 255}}},
      {"the lawyer's pick", 26, 29, true, 3, {{1, 255}, {2, 255}, {12, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageContextRig rig;
    rig.ui.order_kind = c.kind;
    rig.ui.recruit_type = c.recruit;
    if (c.lawyer) {
      rig.ui.left_page = 8;
      rig.ui.lawyer_orders_open = true;
      rig.ui.legal_order = 0;
    }
    PickFilter want{};
    want[0] = c.tabs;
    for (auto [i, v] : c.bytes) want[static_cast<std::size_t>(i)] = v;
    EXPECT_EQ(ui::book::current_pick_filter(rig.ctx), want);
  }
  // No booking and Set up Business restrict nothing.
  EXPECT_EQ(ui::book::order_pick_filter(0, 2)[0], 31);
  EXPECT_EQ(ui::book::order_pick_filter(2, 0), ui::book::order_pick_filter(0, 0));
  // Another colour takes its own sub-group out of the rivals.
  EXPECT_EQ(ui::book::order_pick_filter(22, 2)[4], 0x03 | (1u << 2) | (1u << 3) | (1u << 5));
  // A fixed filter wins over the booking.
  PageContextRig rig;
  rig.ui.order_kind = 26;
  rig.ui.clip_fixed_filter_on = true;
  rig.ui.clip_fixed_filter = PickFilter{1, 0, 2};
  EXPECT_EQ(ui::book::current_pick_filter(rig.ctx), (PickFilter{1, 0, 2}));
}

TEST(ClipboardPicking, BookingSwitchesTabOncePerChange) {
  PageContextRig rig;
  ui::UiState& u = rig.ui;
  u.clipboard_open = true;
  u.clip_tab = 1;
  u.order_kind = 26;  // Kill
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_tab, 0);
  u.order_kind = 6;  // Buy Premises
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_tab, 1);
  // The same booking again changes nothing.
  u.clip_tab = 0;
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_tab, 0);
  // A kind outside the menu keeps the tab; the payroll tab is never left.
  u.order_kind = 38;
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_tab, 0);
  u.clip_tab = 3;
  u.order_kind = 6;
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_tab, 3);
  // Shut, it forgets the booking, so opening again follows it afresh.
  u.clipboard_open = false;
  ui::book::refresh_clipboard_tab(rig.ctx);
  EXPECT_EQ(u.clip_seen_booking, -1);
}

TEST(ClipboardPicking, TargetNarrowingDropsOfficialsAndOthers) {
  PageContextRig rig;
  const std::size_t in = rig.city.add_person(1, 28);
  const std::size_t out = rig.city.add_person(1, 28);
  set_person_list(rig, 26, {in});
  ClipboardRow mayor;
  mayor.office = 0;
  mayor.label = "Mayor, The";
  std::vector<ClipboardRow> rows = {mayor, person_row(static_cast<std::int64_t>(in), "B", "b"),
                                    person_row(static_cast<std::int64_t>(out), "C", "c")};
  ui::book::filter_rows_by_target(rig.ctx, rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].entity, static_cast<std::int64_t>(in));
  // Nothing booked: nothing narrowed.
  rig.ui.order_kind = -1;
  rows = {mayor};
  ui::book::filter_rows_by_target(rig.ctx, rows);
  EXPECT_EQ(rows.size(), 1u);
}

TEST(ClipboardPicking, PrefixSearchChoosesTheFirstMatch) {
  PageContextRig rig;
  ui::UiState& u = rig.ui;
  u.clipboard_open = true;
  u.clipboard_typing = true;
  u.clip_rows = {person_row(1, "Abbot", "Zed"), person_row(2, "Abel", "Ann"), person_row(3, "Abel", "Bob")};
  for (int i = 0; i < 17; ++i) u.clip_rows.push_back(person_row(10 + i, "Baker" + std::string(1, 'a' + i), "X"));
  ui::book::clipboard_type(rig.ctx, "Abe", false);
  EXPECT_EQ(u.clip_selected, 1);
  EXPECT_EQ(u.clip_scroll, 1);
  // The key is surname, blank, first name; a trailing blank is dropped.
  u.clip_search.clear();
  ui::book::clipboard_type(rig.ctx, "Abel B  ", false);
  EXPECT_EQ(u.clip_selected, 2);
  // A late hit scrolls no further than the last page; case counts; a miss
  // keeps the choice.
  u.clip_search.clear();
  ui::book::clipboard_type(rig.ctx, "Bakerq", false);
  EXPECT_EQ(u.clip_selected, 19);
  EXPECT_EQ(u.clip_scroll, 9);
  u.clip_search.clear();
  ui::book::clipboard_type(rig.ctx, "abel", false);
  EXPECT_EQ(u.clip_selected, 19);
  // Backspace searches again.
  u.clip_search = "Abbx";
  ui::book::clipboard_backspace(rig.ctx);
  EXPECT_EQ(u.clip_search, "Abb");
  EXPECT_EQ(u.clip_selected, 0);
}

TEST(ClipboardPicking, SearchTextLimitAndCharacters) {
  PageContextRig rig;
  ui::UiState& u = rig.ui;
  u.clipboard_open = true;
  u.clipboard_typing = true;
  const std::string nineteen(19, 'a');
  ui::book::clipboard_type(rig.ctx, nineteen, false);
  EXPECT_EQ(u.clip_search.size(), 18u);
  u.clip_search.clear();
  ui::book::clipboard_type(rig.ctx, nineteen, true);
  EXPECT_EQ(u.clip_search.size(), 19u);
  // Latin-1 letters become their byte; the euro sign, '@' and '_' are refused.
  u.clip_search.clear();
  ui::book::clipboard_type(rig.ctx, "\xc3\xa9@_\xe2\x82\xac\xc2\xa3(x)", false);
  EXPECT_EQ(u.clip_search, "\xe9\xa3(x)");
  // Not typing: nothing taken.
  ui::book::clipboard_end_typing(rig.ctx);
  ui::book::clipboard_type(rig.ctx, "zz", false);
  EXPECT_EQ(u.clip_search, "\xe9\xa3(x)");
}

TEST(ClipboardPicking, PolicePickerWithoutPayrollPoliceStaysShut) {
  PageContextRig rig;
  rig.city.add_person(-1, 17);  // a policeman, not on the payroll
  rig.ui.left_page = 8;
  rig.ui.lawyer_action = 1;
  EXPECT_FALSE(ui::book::open_clipboard_police_picker(rig.ctx));
  EXPECT_FALSE(rig.ui.clipboard_open);
  EXPECT_FALSE(rig.ui.clip_fixed_filter_on);
  EXPECT_EQ(rig.ui.lawyer_action, -1);  // the pending action is dropped with it
  EXPECT_FALSE(ui::book::open_clipboard_contact_picker(rig.ctx));
  // One on the payroll: the picker opens on him alone.
  const std::size_t paid = rig.city.add_person(-1, 18);
  rig.world().entities.entities[paid].payroll_bits = 1;
  rig.world().entities.entities[paid].first_name = "Pat";
  rig.world().entities.entities[paid].last_name = "Beat";
  ASSERT_TRUE(ui::book::open_clipboard_police_picker(rig.ctx));
  EXPECT_EQ(rig.ui.clip_tab, 0);
  EXPECT_EQ(rig.ui.clip_group, 1);
  EXPECT_EQ(rig.ui.clip_subgroup, 1);
  ASSERT_EQ(rig.ui.clip_rows.size(), 1u);
  EXPECT_EQ(rig.ui.clip_rows[0].entity, static_cast<std::int64_t>(paid));
  ui::book::close_clipboard(rig.ctx);
  EXPECT_FALSE(rig.ui.clip_fixed_filter_on);
  EXPECT_TRUE(rig.ui.clip_rows.empty());
}

TEST(ClipboardPicking, ChosenRowStagesItsPerson) {
  PageContextRig rig;
  ui::UiState& u = rig.ui;
  const std::size_t man = rig.city.add_person(1, 28);
  core::Entity& e = rig.world().entities.entities[man];
  e.x = 7;
  e.y = 9;
  set_person_list(rig, 26, {man});
  u.hoods = 9;
  u.hoods_max = 3;
  u.status = "Select person";
  u.clipboard_open = true;
  ClipboardRow mayor;
  mayor.office = 0;
  u.clip_rows = {mayor, person_row(static_cast<std::int64_t>(man), "Man", "A")};
  ui::book::select_clipboard_row(rig.ctx, 0);
  EXPECT_EQ(u.clip_selected, 0);
  EXPECT_FALSE(u.target_set);  // a row without an entity is never staged
  ui::book::select_clipboard_row(rig.ctx, 5);
  EXPECT_EQ(u.clip_selected, 0);  // out of range: nothing
  ui::book::clipboard_scroll(rig.ctx, 1);
  EXPECT_EQ(u.clip_selected, 1);
  EXPECT_TRUE(u.target_set);
  EXPECT_EQ(u.target_person, static_cast<std::int64_t>(man));
  EXPECT_EQ(u.target_x, 7);
  EXPECT_EQ(u.target_y, 9);
  EXPECT_EQ(u.hoods, 4);
  EXPECT_TRUE(u.status.empty());
  // A person order without a list stages only whom the player may target.
  PageContextRig other;
  const std::size_t riding = other.city.add_person(1, 28);
  other.world().entities.entities[riding].known_by = 1;
  other.world().entities.entities[riding].in_vehicle = 1;
  other.world().entities.entities[riding].vehicle = 1;
  other.ui.order_kind = 3;
  other.ui.clip_rows = {person_row(static_cast<std::int64_t>(riding), "R", "r")};
  ui::book::select_clipboard_row(other.ctx, 0);
  EXPECT_FALSE(other.ui.target_set);
}

TEST(ClipboardPicking, CentresOnlyAtTheSiteSize) {
  PageContextRig rig;
  rig.city.business(1, 1, 0, 1);
  const int site = ui::place_site_size(rig.city.map(), rig.world().economic_model.get(), 1, 1);
  ASSERT_GT(site, 0);
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < site; ++i) cells.emplace_back(1 + i % 3, 1 + i / 3);
  ui::UiState& u = rig.ui;
  u.plan_level = 2;
  u.plan_dirty = false;
  std::vector<std::pair<int, int>> wrong = cells;
  wrong.emplace_back(0, 0);
  ui::book::centre_plan_on_cells(rig.ctx, wrong);
  EXPECT_TRUE(u.plan_dirty);
  EXPECT_EQ(u.plan_centre_x, 0.0f);  // one cell too many: marked, not centred
  EXPECT_EQ(u.clip_place_marks[0], 1);
  cells.push_back(cells.front());  // a repeated cell counts once
  ui::book::centre_plan_on_cells(rig.ctx, cells);
  EXPECT_EQ(u.clip_place_marks[0], 0);
  int mx = 0;
  int my = 0;
  for (int i = 0; i < site; ++i) {
    mx += 1 + i % 3;
    my += 1 + i / 3;
  }
  EXPECT_EQ(u.plan_centre_x, static_cast<float>(mx / site * 96 + 48));
  EXPECT_EQ(u.plan_centre_y, static_cast<float>(my / site * 96 + 48));
  // The City Plan centres on the block.
  u.plan_level = 1;
  ui::book::centre_plan_on_cells(rig.ctx, {cells.begin(), cells.end() - 1});
  EXPECT_EQ(u.plan_centre_x, static_cast<float>((mx / site / 5 * 5 + 2) * 96 + 48));
}

}  // namespace
}  // namespace vyr::game::test
