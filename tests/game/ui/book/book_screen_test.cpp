#include "game/ui/book/book_screen.h"

#include <gtest/gtest.h>

#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

using test::BookRig;
using test::Log;
using test::PageWidget;

const WidgetRect kA{100, 100, 50, 50};

TEST(BookRouting, ADialogSwallowsEveryClick) {
  BookRig rig;
  rig.page(PageSlot::kGang, "gang", {{1, kA}});
  rig.chrome->confirm = {{7, {300, 300, 20, 20}}};
  rig.dialog.open = 1;
  EXPECT_TRUE(rig.book->click(rig.ctx, 110, 110));  // misses the strip, still taken
  EXPECT_TRUE(rig.log.empty());
  EXPECT_TRUE(rig.book->click(rig.ctx, 305, 305));
  EXPECT_EQ(rig.log, (Log{"confirm click 7"}));
}

TEST(BookRouting, OverlaysPagesTailAndMapInTheirOrder) {
  BookRig rig;
  auto& gang = rig.page(PageSlot::kGang, "gang", {{1, kA}});
  rig.page(PageSlot::kMap, "map", {{3, {0, 0, 640, 480}}});
  rig.page(PageSlot::kNews, "news", {{4, {0, 0, 640, 480}}});
  rig.page(PageSlot::kSaveLoad, "saveload", {{5, {0, 0, 640, 480}}});
  rig.chrome->tail = {{2, {120, 120, 100, 100}}};
  struct Case {
    const char* what;
    float x, y;
    Log want;
  };
  const Case cases[] = {
      {"gang page before the tail", 125, 125, {"gang click 1"}},
      {"tail before the map", 200, 200, {"tail click 2"}},
      {"map last", 400, 400, {"map click 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.log.clear();
    EXPECT_TRUE(rig.book->click(rig.ctx, c.x, c.y));
    EXPECT_EQ(rig.log, c.want);
  }
  // The gang page sees the press's x while it lays out, -1 afterwards.
  EXPECT_FLOAT_EQ(gang.seen_click_x.front(), 125.0f);
  EXPECT_FLOAT_EQ(gang.click_x, -1.0f);

  // A page off the spread gets nothing; a missed click is still taken.
  rig.ui.set_mode(rig.dialog, 7, 7, false);
  rig.log.clear();
  EXPECT_TRUE(rig.book->click(rig.ctx, 125, 125));
  EXPECT_EQ(rig.log, (Log{"tail click 2"}));
  rig.log.clear();
  EXPECT_TRUE(rig.book->click(rig.ctx, 600, 20));
  EXPECT_TRUE(rig.log.empty());

  // News wins over save/load even when both are flagged.
  rig.ui.news_open = true;
  rig.ui.save_load_open = true;
  rig.log.clear();
  rig.book->click(rig.ctx, 10, 10);
  EXPECT_EQ(rig.log, (Log{"news click 4"}));
  rig.ui.news_open = false;
  rig.log.clear();
  rig.book->click(rig.ctx, 10, 10);
  EXPECT_EQ(rig.log, (Log{"saveload click 5"}));
  EXPECT_FLOAT_EQ(rig.book->save_load_page().click_x, -1.0f);
}

TEST(BookRouting, HelpTakesTheClickOrStopsAfterTheOverlays) {
  BookRig rig;
  rig.page(PageSlot::kGang, "gang", {{1, kA}});
  rig.page(PageSlot::kNews, "news", {{4, kA}});
  rig.chrome->help_answer = 2;
  rig.book->click(rig.ctx, 110, 110);
  EXPECT_TRUE(rig.log.empty());
  rig.chrome->help_answer = 1;  // help mode toggled: the pages do not see it
  rig.book->click(rig.ctx, 110, 110);
  EXPECT_TRUE(rig.log.empty());
  rig.ui.news_open = true;  // but an overlay still does
  rig.book->click(rig.ctx, 110, 110);
  EXPECT_EQ(rig.log, (Log{"news click 4"}));
}

TEST(BookRouting, CursorByDragLiveWidgetAndClipboardBody) {
  BookRig rig;
  rig.page(PageSlot::kGang, "gang",
           {{BookScreen::kClipboardBody, {0, 0, 200, 200}}, {1, kA}, {2, {300, 300, 20, 20}, false}});
  rig.page(PageSlot::kMap, "map", {{3, {0, 0, 640, 480}, false}});
  EXPECT_EQ(rig.book->hover(rig.ctx, 110, 110), BookScreen::kCursorOverWidget);
  EXPECT_EQ(rig.book->hover(rig.ctx, 305, 305), BookScreen::kCursorPlain);  // inactive
  rig.ui.clipboard_open = true;
  EXPECT_EQ(rig.book->hover(rig.ctx, 110, 110), BookScreen::kCursorPlain);  // the body covers the page
  rig.press.dragging = true;
  EXPECT_EQ(rig.book->hover(rig.ctx, 110, 110), BookScreen::kCursorDrag);
  EXPECT_EQ(rig.book->hover(rig.ctx, 600, 20), BookScreen::kCursorDrag);
  rig.press.dragging = false;
  rig.dialog.open = 1;  // only the strip counts
  EXPECT_EQ(rig.book->hover(rig.ctx, 110, 110), BookScreen::kCursorPlain);
}

TEST(BookRouting, FocusWidgetsAreInertCopies) {
  BookRig rig;
  rig.page(PageSlot::kGang, "gang", {{1, kA}, {2, {300, 300, 20, 20}, false, false}});
  rig.page(PageSlot::kLedger, "ledger", {{9, kA}});  // right 7 is not on the spread
  rig.chrome->tabs = {{5, {0, 0, 10, 10}}};
  WidgetList out;
  rig.book->focus_widgets(rig.ctx, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out.widgets()[0].id, 5);
  EXPECT_EQ(out.widgets()[1].id, 1);
  EXPECT_EQ(out.widgets()[1].rect.x, 100);
  EXPECT_TRUE(static_cast<bool>(out.widgets()[1].on_click));
  EXPECT_FALSE(static_cast<bool>(out.widgets()[2].on_click));
  EXPECT_FALSE(out.widgets()[2].active);
  for (Widget& w : out.widgets())
    if (w.on_click) w.on_click();
  EXPECT_TRUE(rig.log.empty());  // nothing ran
  rig.dialog.open = 1;
  rig.chrome->confirm = {{7, kA}};
  WidgetList strip;
  rig.book->focus_widgets(rig.ctx, strip);
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_EQ(strip.widgets()[0].id, 7);
}

TEST(BookContext, PaletteColoursAndLieutenantCount) {
  assets::Palette p;
  for (std::size_t i = 0; i < p.colours.size(); ++i) p.colours[i] = 0xff000000u | static_cast<std::uint32_t>(i);
  EXPECT_EQ(book_palette_colours(p), (std::array<std::uint32_t, 3>{0xff000015u, 0xff000057u, 0xff0000b0u}));
  test::FactsWorld city;
  city.add_person(0, 28);
  city.add_person(0, 28);
  city.add_person(0, 29);
  city.add_person(1, 28);
  const std::size_t dead = city.add_person(0, 28);
  city.world.entities.set_alive(city.world.entities.entities[dead], 0);
  EXPECT_EQ(count_lieutenants(city.world.entities, 0), 2);
  EXPECT_EQ(count_lieutenants(city.world.entities, -1), 0);
}

}  // namespace
}  // namespace vyr::game::ui::book
