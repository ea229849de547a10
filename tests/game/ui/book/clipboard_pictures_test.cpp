// The clipboard open on the gang page over the default city, drawn from the
// synthetic install's art, for a person to look at.
#include <gtest/gtest.h>

#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/clipboard_pick.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/book/gang_page_rig.h"

namespace vyr::game::ui::book {
namespace {

TEST(ClipboardPictures, PeopleTabOnARivalGang) {
  test::GangPageBook rig(1280, 720);
  ASSERT_TRUE(rig.loaded);
  ASSERT_FALSE(rig.ui.roster.empty());
  const BookContext* ctx = &rig.book->context();
  rig.page->links.clipboard_layout = [ctx](const PageSpace& s, WidgetList& out) { clipboard_layout(*ctx, s, out); };
  core::World& w = rig.world();
  // The player knows gang 1's men.
  for (const std::size_t i : rig.city.members[1]) w.entities.entities[i].known_by |= 1u;
  UiState& ui = rig.ui;
  open_clipboard(*ctx);
  ASSERT_TRUE(ui.clipboard_open);
  select_clipboard_tab(*ctx, kClipTabPeople);
  select_clipboard_group(*ctx, 3);
  select_clipboard_subgroup(*ctx, 2 + (w.gangs[1].colour & 3));
  ASSERT_GE(ui.clip_rows.size(), 2u);
  EXPECT_EQ(ui.clip_buttons[3], 1);
  // Marks as the payroll tab shows them, on the first two rows.
  ui.clip_rows[0].paid = true;
  ui.clip_rows[1].worked = true;
  clipboard_type(*ctx, ui.clip_rows.back().surname.substr(0, 2), false);
  EXPECT_GE(ui.clip_selected, 0);
  rig.draw(-1.0f, -1.0f);
  // The body is drawn under the rows.
  WidgetList list;
  rig.page->layout(rig.space(), list);
  const Widget* body = nullptr;
  for (const Widget& x : list.widgets())
    if (x.id == kIdClipBody) body = &x;
  ASSERT_NE(body, nullptr);
  EXPECT_NE(vyr::test::ui::at(rig.fb, body->rect.x + body->rect.w / 2, body->rect.y + body->rect.h - 3),
            BookScreen::kFallbackFill);
  EXPECT_TRUE(test::save_picture(rig.fb, "clipboard.png"));
}

}  // namespace
}  // namespace vyr::game::ui::book
