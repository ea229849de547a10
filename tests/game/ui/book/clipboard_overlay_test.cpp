/*
 * Checks the clipboard overlay by laying it out into a widget list, calling the widgets' click
 * handlers directly and reading back the shared UI state. A laid-out list does not follow later
 * state changes, so a test that clicks or edits the rows lays out again before it looks at the
 * arrows or rows. The remaining tests call the frame, search-text and diplomacy-row functions
 * without a layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "game/ui/book/clipboard_overlay.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::test {
namespace {

using ui::book::ClipboardRow;

// The clipboard banks as flat frames: 255 in bank B, 14 in bank C, each
// 20 x 12 but the body, which covers the whole board.
struct OverlayRig : PageContextRig {
  OverlayRig() {
    assets::SpriteBank b(255, vyr::test::ui::solid_sprite(20, 12, 0xff405060u));
    // The body needs its own size: at 20 x 12 like the rest, a press in the gap between two rows
    // would miss it.
    b[244] = vyr::test::ui::solid_sprite(300, 250, 0xff304050u);
    assets.ui_640[ui::book::kClipboardBankB] = b;
    assets.ui_640[ui::book::kClipboardBankC] = assets::SpriteBank(14, vyr::test::ui::solid_sprite(20, 12, 0xff506070u));
    ui.clipboard_open = true;
    ui.clip_tab = 0;
    ui.clip_group = 0;
    ui.clip_subgroup = 0;
    // State 2 leaves a button without a widget, so a test sees only the buttons it sets to another
    // value.
    ui.clip_buttons.fill(2);
  }
  // Replaces the rows but leaves the scroll and selection as they were. The entity equals the
  // row's index, so row 4 carries entity 4.
  void rows(int n) {
    ui.clip_rows.clear();
    for (int i = 0; i < n; ++i) {
      ClipboardRow r;
      r.entity = i;
      r.label = "Row " + std::to_string(i);
      ui.clip_rows.push_back(r);
    }
  }
  ui::WidgetList layout() {
    ui::WidgetList out;
    ui::book::clipboard_layout(ctx, space, out);
    return out;
  }
  ui::PageSpace space;
};

std::vector<std::int32_t> ids(const ui::WidgetList& list) {
  std::vector<std::int32_t> out;
  for (const ui::Widget& w : list.widgets()) out.push_back(w.id);
  return out;
}
bool has(const ui::WidgetList& list, std::int32_t id) {
  const std::vector<std::int32_t> v = ids(list);
  return std::find(v.begin(), v.end(), id) != v.end();
}
// The pointer leads into the list's own widgets, so look it up again after the list is assigned a
// new layout. An id that is not laid out gives null.
ui::Widget* find(ui::WidgetList& list, std::int32_t id) {
  for (ui::Widget& w : list.widgets())
    if (w.id == id) return &w;
  return nullptr;
}

TEST(ClipboardOverlay, ArrowsFollowElevenRows) {
  OverlayRig rig;
  rig.rows(11);
  ui::WidgetList list = rig.layout();
  EXPECT_FALSE(has(list, ui::book::kIdClipUp));
  EXPECT_FALSE(has(list, ui::book::kIdClipDown));
  EXPECT_TRUE(has(list, ui::book::kIdClipRow0 + 10));
  rig.rows(12);
  list = rig.layout();
  ASSERT_TRUE(has(list, ui::book::kIdClipDown));
  EXPECT_FALSE(has(list, ui::book::kIdClipUp));
  // Twelve rows with eleven visible leave 12 - 11 = 1 step of scrolling, so this single click
  // reaches the end and the down arrow goes.
  find(list, ui::book::kIdClipDown)->on_click();
  EXPECT_EQ(rig.ui.clip_scroll, 1);
  EXPECT_EQ(rig.cues.played, std::vector<int>{0});
  list = rig.layout();
  EXPECT_TRUE(has(list, ui::book::kIdClipUp));
  EXPECT_FALSE(has(list, ui::book::kIdClipDown));
  // One step shows rows 1..11.
  EXPECT_EQ(find(list, ui::book::kIdClipRow0)->value, 1);
  // The ids belong to screen positions and the value to the row shown there: position 10 at scroll
  // 1 holds row 11.
  EXPECT_EQ(find(list, ui::book::kIdClipRow0 + 10)->value, 11);
  find(list, ui::book::kIdClipUp)->on_click();
  EXPECT_EQ(rig.ui.clip_scroll, 0);
  // Shut, it lays out nothing.
  rig.ui.clipboard_open = false;
  EXPECT_TRUE(rig.layout().empty());
}

TEST(ClipboardOverlay, BodyTakesClicksBetweenRows) {
  OverlayRig rig;
  rig.rows(3);
  ui::WidgetList list = rig.layout();
  ASSERT_FALSE(list.empty());
  const ui::Widget& last = list.widgets().back();
  EXPECT_EQ(last.id, ui::book::kIdClipBody);
  EXPECT_FALSE(last.active);
  // Row 0 is 16 pixels high at a 17-pixel pitch: its bottom line is a gap.
  const ui::Widget* row0 = find(list, ui::book::kIdClipRow0);
  ASSERT_NE(row0, nullptr);
  // With a height of 16, y + 16 is the first line below row 0, and row 1 starts at y + 17.
  ui::Widget* hit = list.hit(static_cast<float>(row0->rect.x + 2), static_cast<float>(row0->rect.y + row0->rect.h));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->id, ui::book::kIdClipBody);
  const ui::UiState before = rig.ui;
  hit->on_click();
  EXPECT_EQ(rig.ui.clip_selected, before.clip_selected);
  EXPECT_EQ(rig.ui.clip_scroll, before.clip_scroll);
  EXPECT_TRUE(rig.ui.clipboard_open);
  EXPECT_TRUE(rig.cues.played.empty());
  // The row itself chooses.
  find(list, ui::book::kIdClipRow0 + 2)->on_click();
  EXPECT_EQ(rig.ui.clip_selected, 2);
}

TEST(ClipboardOverlay, HiddenButtonsGetNoWidget) {
  OverlayRig rig;
  rig.rows(1);
  rig.ui.clip_buttons[0] = 1;
  rig.ui.clip_buttons[3] = 0;
  rig.ui.clip_buttons[8] = 1;
  rig.ui.clip_buttons[17] = 1;
  const ui::WidgetList list = rig.layout();
  const std::vector<std::int32_t> want = {173, 9478, 792, 795, 802, 176, 9481, 9480};
  // The whole list is compared, so a stray widget or a changed order fails too; the order matters
  // because the body has to come last.
  EXPECT_EQ(ids(list), want);
  // Bank C's frame for the payroll tab's first group; a missing frame a square.
  const ui::WidgetRect c = ui::book::clipboard_frame_rect(rig.ctx, rig.space, 1, 1, ui::PagePoint{10, 20, 0, 0});
  EXPECT_EQ(c.w, 20);
  EXPECT_EQ(c.h, 12);
  // The bank has frames 0 to 13, so 14 is the first index past its end.
  const ui::WidgetRect missing = ui::book::clipboard_frame_rect(rig.ctx, rig.space, 1, 14, ui::PagePoint{10, 20, 0, 0});
  EXPECT_EQ(missing.w, 24);
  EXPECT_EQ(missing.x, 10);
}

TEST(ClipboardOverlay, SearchTextShowsItsEnd) {
  const present::Font font = vyr::test::ui::sized_font(8, 10, 8);
  const std::string text(30, 'a');
  const std::string shown = ui::book::clipboard_search_shown(font, text + "XYZ", false, 1.0f);
  EXPECT_LE(font.width_scaled(shown, 1.0f), 180);
  // Together with the bound above, this proves the longest ending that fits: the character cut off
  // just before it is also an "a", and adding it back overflows 180.
  EXPECT_GT(font.width_scaled("a" + shown, 1.0f), 180);
  EXPECT_EQ(shown.substr(shown.size() - 3), "XYZ");
  // The large art's field is wider; a short text stays whole.
  EXPECT_GT(ui::book::clipboard_search_shown(font, text, true, 1.0f).size(), shown.size() - 3);
  EXPECT_EQ(ui::book::clipboard_search_shown(font, "abc", false, 1.0f), "abc");
}

TEST(ClipboardOverlay, DiplomacyListsAPlaceOnce) {
  PageContextRig rig;
  core::Cell& a = rig.city.business(1, 1, 0, 1);
  core::Cell& b = rig.city.business(6, 1, 0, 1);
  rig.city.business(1, 3, 0, 2);  // another gang's
  a.known_mask = b.known_mask = 1;
  rig.city.cell(1, 3).known_mask = 1;
  const std::string name = rig.city.facts->place_name(1, 1);
  ASSERT_FALSE(name.empty());
  // Two separate places must share a name here, or the single row expected below would not show
  // that duplicates merge.
  ASSERT_EQ(rig.city.facts->place_name(6, 1), name);
  rig.ui.diplomacy_gang = 1;
  rig.ui.diplomacy_clip_mode = 1;
  const std::vector<ClipboardRow> rows = ui::book::diplomacy_clipboard_rows(rig.ctx);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].label, name);
  // The row stands for a name that several places may share, so it points at no entity.
  EXPECT_EQ(rows[0].entity, -1);
  // Unknown to the player: not listed.
  a.known_mask = b.known_mask = 0;
  EXPECT_TRUE(ui::book::diplomacy_clipboard_rows(rig.ctx).empty());
  // No gang chosen: nothing.
  rig.ui.diplomacy_gang = -1;
  EXPECT_TRUE(ui::book::diplomacy_clipboard_rows(rig.ctx).empty());
}

}  // namespace
}  // namespace vyr::game::test
