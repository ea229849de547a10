#include "game/ui/book/book_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
  rig.dialog.open = 1;
  rig.dialog.on_yes = [&rig] { rig.log.push_back("yes"); };
  EXPECT_TRUE(rig.book->click(rig.ctx, 110, 110));  // misses the strip, still taken
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.dialog.open, 1);
  EXPECT_TRUE(rig.book->click(rig.ctx, 210, 260));  // YES
  EXPECT_EQ(rig.log, (Log{"yes"}));
}

TEST(BookRouting, OverlaysPagesTailAndMapInTheirOrder) {
  BookRig rig;
  // The gang widget lies over the bottom curl's corner.
  auto& gang = rig.page(PageSlot::kGang, "gang", {{1, {590, 420, 30, 30}}});
  rig.page(PageSlot::kMap, "map", {{3, {0, 0, 640, 480}}});
  rig.page(PageSlot::kNews, "news", {{4, {0, 0, 640, 480}}});
  struct Case {
    const char* what;
    float x, y;
    Log want;
    bool book_open;
  };
  const Case cases[] = {
      {"gang page before the tail", 605, 435, {"gang click 1"}, true},
      {"map last", 400, 400, {"map click 3"}, true},
      {"the curl before the map: the home spread closes", 630, 470, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.log.clear();
    EXPECT_TRUE(rig.book->click(rig.ctx, c.x, c.y));
    EXPECT_EQ(rig.log, c.want);
    EXPECT_EQ(rig.ui.book_open, c.book_open);
  }
  // The gang page sees the press's x while it lays out, -1 afterwards.
  EXPECT_FLOAT_EQ(gang.seen_click_x.front(), 605.0f);
  EXPECT_FLOAT_EQ(gang.click_x, -1.0f);

  // A page off the spread gets nothing: the curl takes the click and goes
  // home; a missed click is still taken.
  rig.ui.book_open = true;
  rig.ui.set_mode(rig.dialog, 7, 7, false);
  rig.log.clear();
  EXPECT_TRUE(rig.book->click(rig.ctx, 605, 435));
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.ui.left_page, 3);
  EXPECT_EQ(rig.ui.right_page, 2);
  rig.ui.set_mode(rig.dialog, 7, 7, false);
  EXPECT_TRUE(rig.book->click(rig.ctx, 600, 100));
  EXPECT_TRUE(rig.log.empty());

  // News wins over save/load even when both are flagged.
  rig.ui.news_open = true;
  rig.ui.save_load_open = true;
  rig.log.clear();
  rig.book->click(rig.ctx, 10, 10);
  EXPECT_EQ(rig.log, (Log{"news click 4"}));
  // The overlay alone lays out the save/load spread: its first tab leaves
  // for the gang spread.
  rig.ui.news_open = false;
  rig.log.clear();
  rig.book->click(rig.ctx, 50, 10);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.ui.left_page, 3);
  EXPECT_FALSE(rig.ui.save_load_open);
  EXPECT_FLOAT_EQ(rig.book->save_load_page().press_x, -1.0f);
}

TEST(BookRouting, HelpTakesTheClickOrStopsAfterTheOverlays) {
  BookRig rig;
  rig.page(PageSlot::kGang, "gang", {{1, kA}});
  rig.page(PageSlot::kNews, "news", {{4, kA}});
  const bool& armed = *rig.book->chrome().help_mode;
  const std::string& shown = *rig.book->chrome().help_text;
  rig.book->click(rig.ctx, 610, 10);  // the help pad: the pages do not see it
  EXPECT_TRUE(armed);
  EXPECT_EQ(rig.book->hover(rig.ctx, 300, 300), BookScreen::kCursorDrag);
  testing::internal::CaptureStdout();
  rig.book->click(rig.ctx, 110, 110);  // names the element instead of pressing it
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[help] topic -1 opened\n");
  EXPECT_FALSE(armed);
  EXPECT_EQ(shown, kNoHelpText);
  EXPECT_EQ(rig.book->hover(rig.ctx, 300, 300), BookScreen::kCursorOverWidget);  // a window is open
  rig.book->click(rig.ctx, 110, 110);  // closes the window
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(rig.log.empty());
  rig.book->click(rig.ctx, 610, 10);
  rig.ui.news_open = true;  // an armed help mode lets the click through to an overlay
  rig.book->click(rig.ctx, 110, 110);
  EXPECT_EQ(rig.log, (Log{"news click 4"}));
  EXPECT_TRUE(armed);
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
  WidgetList out;
  rig.book->focus_widgets(rig.ctx, out);
  std::vector<std::int32_t> ids;
  for (const Widget& w : out.widgets()) ids.push_back(w.id);
  // The tabs, the tail, then the page.
  ASSERT_GE(ids.size(), 10u);
  EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.begin() + 8),
            (std::vector<std::int32_t>{704, 705, 706, 707, 700, 701, 702, 703}));
  ASSERT_EQ(ids[ids.size() - 2], 1);
  EXPECT_EQ(ids.back(), 2);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 9), 0);
  const Widget& live = out.widgets()[ids.size() - 2];
  const Widget& dead = out.widgets().back();
  EXPECT_EQ(live.rect.x, 100);
  EXPECT_TRUE(static_cast<bool>(live.on_click));
  EXPECT_FALSE(static_cast<bool>(dead.on_click));
  EXPECT_FALSE(dead.active);
  const int left_before = rig.ui.left_page;
  for (Widget& w : out.widgets())
    if (w.on_click) w.on_click();
  EXPECT_TRUE(rig.log.empty());  // nothing ran
  EXPECT_EQ(rig.ui.left_page, left_before);
  EXPECT_TRUE(rig.ui.book_open);
  rig.dialog.open = 1;
  WidgetList strip;
  rig.book->focus_widgets(rig.ctx, strip);
  ASSERT_EQ(strip.size(), 2u);
  EXPECT_EQ(strip.widgets()[0].id, kConfirmYesId);
  EXPECT_EQ(strip.widgets()[1].id, kConfirmNoId);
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
