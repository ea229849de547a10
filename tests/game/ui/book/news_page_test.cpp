// The newspaper's controls: section tabs by page count, the page arrows and
// their clamp, the book's tabs, the fold and how a presented paper is put
// away while the world waits or runs.
#include "game/ui/book/news_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/world/world.h"
#include "tests/game/ui/book/book_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::solid_sprite;

// The spread 3, 2 is set before the newspaper's 11, 9, because putting the paper away goes back to
// the spread that was open before it.
struct NewsRig : test::PageContextRig {
  NewsRig() {
    ui.book_open = true;
    ui.set_mode(dialog, 3, 2, false);
    ui.set_mode(dialog, 11, 9, false);
  }
  // The hook keeps its own copy of the counts, since it is called long after this function has
  // returned. Sections not named have no pages.
  void pages(std::map<int, int> counts) {
    page.page_count = [counts](int s) {
      const auto it = counts.find(s);
      return it != counts.end() ? it->second : 0;
    };
  }
  // A layout does more than list widgets: it also clamps the stored page of the section on show,
  // so calling this can change ui.news_pages.
  WidgetList widgets(const PageSpace& space = book_scale(640, 480)) const {
    WidgetList out;
    page.layout(space, out);
    return out;
  }
  std::vector<std::int32_t> ids() const {
    std::vector<std::int32_t> found;
    // The list is held in a variable, because a loop straight over widgets().widgets() would read
    // from a temporary that is already gone.
    const WidgetList list = widgets();
    for (const Widget& w : list.widgets()) found.push_back(w.id);
    return found;
  }
  std::vector<std::int32_t> arrows() const {
    std::vector<std::int32_t> found;
    for (std::int32_t id : ids())
      if (id == NewsPage::kPreviousPageId || id == NewsPage::kNextPageId) found.push_back(id);
    return found;
  }
  // Clicks by id on a fresh layout, past any hit test. It returns false when the control is not
  // there, so callers assert on it.
  bool press(std::int32_t id) {
    WidgetList out = widgets();
    for (Widget& w : out.widgets()) {
      if (w.id != id) continue;
      w.on_click();
      return true;
    }
    return false;
  }
  // Built after the base class, whose ctx it points to.
  NewsPage page{&ctx};
  int left_book = 0;
};

// In layout order, as the tests compare whole lists. There is no 704 in the row.
const std::vector<std::int32_t> kBookTabs = {700, 701, 702, 703, 705, 706, 707};

TEST(NewsPage, SectionTabsFollowThePageCount) {
  NewsRig rig;
  // No hook: all seven tabs, no arrows, the book tabs and the fold.
  rig.ui.news_section = 3;
  // Tabs 101 to 106 belong to sections 1 to 6, and 107 is the front, which is section 0.
  std::vector<std::int32_t> all = {101, 102, 103, 104, 105, 106, 107};
  all.insert(all.end(), kBookTabs.begin(), kBookTabs.end());
  all.push_back(NewsPage::kFoldId);
  EXPECT_EQ(rig.ids(), all);

  // Sections without pages lose their tab; the front's tab (107) stays.
  rig.pages({{1, 2}, {3, 1}, {5, 4}});
  // The front has no page arrows, so the expected list holds none.
  rig.ui.news_section = 0;
  std::vector<std::int32_t> some = {101, 103, 105, 107};
  some.insert(some.end(), kBookTabs.begin(), kBookTabs.end());
  some.push_back(NewsPage::kFoldId);
  EXPECT_EQ(rig.ids(), some);
  rig.pages({});
  EXPECT_EQ(rig.ids().front(), 107);

  rig.pages({{1, 2}, {5, 4}});
  ASSERT_TRUE(rig.press(105));  // section 5's tab
  EXPECT_EQ(rig.ui.news_section, 5);
  ASSERT_TRUE(rig.press(107));  // the front
  EXPECT_EQ(rig.ui.news_section, 0);
  EXPECT_EQ(rig.cues.played, (std::vector<int>{0, 0}));
}

TEST(NewsPage, PageArrowsAndTheirClamp) {
  NewsRig rig;
  rig.pages({{2, 3}, {4, 2}});
  rig.ui.news_section = 2;
  // Section 2 has three pages: the first offers only the next arrow (109), the middle one both,
  // the last only the previous arrow (108).
  const std::vector<std::vector<std::int32_t>> shown = {{109}, {108, 109}, {108}};
  for (int p = 0; p < 3; ++p) {
    // The stored pages leave out the front, so section s is kept at index s - 1.
    rig.ui.news_pages[1] = p;
    EXPECT_EQ(rig.arrows(), shown[static_cast<std::size_t>(p)]) << p;
  }
  rig.ui.news_pages[1] = 0;
  ASSERT_TRUE(rig.press(109));
  ASSERT_TRUE(rig.press(109));
  EXPECT_EQ(rig.ui.news_pages[1], 2);
  ASSERT_TRUE(rig.press(108));
  EXPECT_EQ(rig.ui.news_pages[1], 1);

  // A stored page past the section's end is clamped when the section shows,
  // and only then.
  rig.ui.news_pages[3] = 5;
  rig.widgets();
  EXPECT_EQ(rig.ui.news_pages[3], 5);
  rig.ui.news_section = 4;
  // Section 4 has two pages, so the stored 5 becomes 1, the last page, where only the previous
  // arrow is left.
  EXPECT_EQ(rig.arrows(), (std::vector<std::int32_t>{108}));
  EXPECT_EQ(rig.ui.news_pages[3], 1);
  EXPECT_EQ(NewsPage::shown_page(rig.ui), 1);
}

TEST(NewsPage, AStoredSectionOutOfRangeShowsTheFront) {
  NewsRig rig;
  rig.pages({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}});
  // A page other than 0 is stored for all six sections, so a wrong lookup for the front would show
  // up as 2.
  rig.ui.news_pages = {2, 2, 2, 2, 2, 2};
  // One past the last section, a negative one and one far out.
  for (std::int32_t section : {7, -1, 1000}) {
    rig.ui.news_section = section;
    EXPECT_TRUE(rig.arrows().empty()) << section;
    EXPECT_EQ(NewsPage::shown_section(rig.ui), 0) << section;
    EXPECT_EQ(NewsPage::shown_page(rig.ui), 0) << section;
  }
  rig.ui.news_section = 6;
  EXPECT_EQ(NewsPage::shown_page(rig.ui), 2);
}

TEST(NewsPage, BookTabsOpenTheirSpreads) {
  struct Case {
    std::int32_t id;
    int left;
    int right;
  };
  const Case cases[] = {{700, 3, 2}, {701, 7, 2}, {702, 8, 8}, {703, 14, 2}, {705, 12, 12}, {706, 2, 2}, {707, 13, 13}};
  for (const Case& c : cases) {
    NewsRig rig;
    rig.ui.plan_dirty = false;
    ASSERT_TRUE(rig.press(c.id)) << c.id;
    EXPECT_EQ(rig.ui.left_page, c.left) << c.id;
    EXPECT_EQ(rig.ui.right_page, c.right) << c.id;
    EXPECT_FALSE(rig.ui.news_open) << c.id;
    EXPECT_TRUE(rig.ui.plan_dirty) << c.id;
    EXPECT_EQ(rig.cues.played, std::vector<int>{0}) << c.id;
  }
  // Tabs sit on the page's top edge, 68 x 39 (85 x 48.75 with the large art).
  NewsRig rig;
  const WidgetList list = rig.widgets();
  // The row starts at x = 42 with tabs 68 wide, so the second begins at 110 and x = 111 falls just
  // inside it.
  const WidgetRect small = list.hit(42 + 68 + 1, 1)->rect;
  EXPECT_EQ(list.hit(42 + 68 + 1, 1)->id, 701);
  EXPECT_EQ(small.w, 68);
  EXPECT_EQ(small.h, 39);
  const PageSpace big = book_scale(800, 600);
  ASSERT_NE(big.hires, 0);
  WidgetList large = rig.widgets(big);
  // screen_x takes a position of the 640 layout and turns it into a frame position, so the same 42
  // + 68 serves the large art.
  const Widget* tab = large.hit(static_cast<float>(big.screen_x(42 + 68)) + 1, static_cast<float>(big.oy) + 1);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->id, 701);
  EXPECT_EQ(tab->rect.w, static_cast<int>(85 * big.scale));
}

TEST(NewsPage, PuttingThePaperAway) {
  struct Case {
    bool presented;
    bool halted;
    std::int32_t id;
    bool leaves_book;
  };
  // The book is left only when a presented paper is put away while the world runs. In the other
  // cases the page itself goes back to the spread before the paper.
  const Case cases[] = {
      {true, false, NewsPage::kAnywhereId, true},  {true, false, NewsPage::kFoldId, true},
      {true, true, NewsPage::kAnywhereId, false},  {true, true, NewsPage::kFoldId, false},
      {false, false, NewsPage::kFoldId, false},    {false, true, NewsPage::kFoldId, false},
  };
  for (const Case& c : cases) {
    NewsRig rig;
    // The hook only counts here, so nothing closes the book and news_open stays true in the cases
    // that leave it.
    rig.page.leave_book = [&rig] { ++rig.left_book; };
    rig.ui.news_presented = c.presented;
    rig.world().halted = c.halted ? 1 : 0;
    // A selected unit that is no lieutenant: a re-select drops it.
    rig.ui.roster = {987654};
    rig.ui.roster_pick = 0;
    const std::vector<std::int32_t> ids = rig.ids();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 700) != ids.end(), !c.presented);
    // The widget that takes clicks anywhere comes last, and the fold button still wins its own
    // spot, so the earlier widget in the list takes a hit.
    EXPECT_EQ(ids.back() == NewsPage::kAnywhereId, c.presented);
    ASSERT_TRUE(rig.press(c.id));
    EXPECT_EQ(rig.left_book, c.leaves_book ? 1 : 0) << c.presented << c.halted << c.id;
    EXPECT_EQ(rig.ui.news_open, c.leaves_book) << c.presented << c.halted << c.id;
    if (!c.leaves_book) {
      EXPECT_FALSE(rig.ui.news_presented);
      EXPECT_EQ(rig.ui.left_page, 3);
      EXPECT_EQ(rig.ui.right_page, 2);
      // The selection is made anew only while the world is halted. When it runs, the odd unit
      // stays selected.
      EXPECT_EQ(rig.ui.roster == std::vector<std::uint64_t>{987654}, !c.halted) << c.presented << c.halted;
    }
    EXPECT_EQ(rig.cues.played, std::vector<int>{0});
  }
}

TEST(NewsPage, ClicksBesideTheControls) {
  NewsRig rig;
  // Unpresented: nothing there.
  EXPECT_EQ(rig.widgets().hit(300, 300), nullptr);
  // Presented: the whole plane, behind every control.
  rig.ui.news_presented = true;
  WidgetList out = rig.widgets();
  ASSERT_NE(out.hit(300, 300), nullptr);
  EXPECT_EQ(out.hit(300, 300)->id, NewsPage::kAnywhereId);
  // Even a point far outside the frame counts as a click on a presented paper.
  EXPECT_EQ(out.hit(-5000, 90000)->id, NewsPage::kAnywhereId);
  EXPECT_EQ(out.hit(610, 440)->id, NewsPage::kFoldId);
}

TEST(NewsPage, FrameBoxesOfTheNewsBank) {
  NewsRig rig;
  const PageSpace small = book_scale(640, 480);
  // Two positions in one: 512, 258 on the small page, and the second pair on the large one.
  const PagePoint at{512, 258, 637, 322};
  // Without the bank: the point, with no size.
  const WidgetRect none = news_frame_rect(small, rig.assets, at, 21);
  EXPECT_EQ((std::vector<int>{none.x, none.y, none.w, none.h}), (std::vector<int>{512, 258, 0, 0}));

  assets::SpriteBank bank(28, solid_sprite(0, 0, 0));
  bank[21] = solid_sprite(30, 20, 0xff0000ffu);
  bank[21].x = 4;
  bank[21].y = -2;
  rig.assets.news_640["NewsScreen.spr"] = bank;
  const WidgetRect placed = news_frame_rect(small, rig.assets, at, 21);
  // A frame's own offset is added to the point: 512 + 4 = 516 and 258 - 2 = 256.
  EXPECT_EQ((std::vector<int>{placed.x, placed.y, placed.w, placed.h}), (std::vector<int>{516, 256, 30, 20}));
  EXPECT_EQ(news_frame_rect(small, rig.assets, at, 22).w, 0);  // a frame of no size

  // The 800 x 600 twin with the large art.
  assets::SpriteBank twin(28, solid_sprite(0, 0, 0));
  twin[21] = solid_sprite(40, 25, 0xff00ff00u);
  rig.assets.news_800["NewsScreen.spr"] = twin;
  const PageSpace big = book_scale(800, 600);
  const WidgetRect large = news_frame_rect(big, rig.assets, at, 21);
  // This frame has no offset, so it lies exactly on the point. Its width is scaled and then cut to
  // a whole number.
  EXPECT_EQ(large.x, point_x(big, at));
  EXPECT_EQ(large.w, static_cast<int>(40 * big.scale));
}

}  // namespace
}  // namespace vyr::game::ui::book
