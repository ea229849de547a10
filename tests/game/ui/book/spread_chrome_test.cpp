// The chrome round the spread: its tabs, bookmarks, curls and unit tabs and
// what they do, the confirm strip under a pending request, the hints, the
// help window and the drag picture, and the book's help mode.
#include "game/ui/book/spread_chrome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_refs.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/dialog_request.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/ui_state.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::solid_sprite;

struct Rig {
  // buttons_bank: frames 4 (40 x 20) and 10 (70 x 26) of the button bank.
  explicit Rig(bool buttons_bank = true) {
    if (buttons_bank) {
      assets::SpriteBank bank(11, solid_sprite(1, 1, 0xff000000u));
      bank[4] = solid_sprite(40, 20, 0xff00ff00u);
      bank[10] = solid_sprite(70, 26, 0xff0000ffu);
      art.buttons = bank;
    }
    refs.assets = &art;
    refs.world = &city.world;
    context = test::book_context(refs, city.facts.get(), &cues, ui, &dialog);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  WidgetList widgets(SpreadChrome::Layout part, const PageSpace& space = book_scale(640, 480)) const {
    WidgetList out;
    chrome.slot(part).layout(space, out);
    return out;
  }
  std::vector<std::int32_t> ids(SpreadChrome::Layout part) const {
    std::vector<std::int32_t> found;
    const WidgetList list = widgets(part);
    for (const Widget& w : list.widgets()) found.push_back(w.id);
    return found;
  }
  // Runs the first widget of the id; false when there is none.
  bool press(SpreadChrome::Layout part, std::int32_t id) const {
    WidgetList out = widgets(part);
    for (Widget& w : out.widgets()) {
      if (w.id != id) continue;
      w.on_click();
      return true;
    }
    return false;
  }
  void spread(int left, int right) {
    ui.left_page = left;
    ui.right_page = right;
  }

  test::FactsWorld city;
  AppAssets art;
  AppRefs refs;
  UiState ui;
  DialogRequest dialog;
  test::RecordingCues cues;
  BookContext context;
  bool help_mode = false;
  std::string help_text;
  std::int32_t hovered = 0;
  DragPayload drag;
  SpreadChrome chrome{&context, &help_mode, &help_text, &hovered, &drag};
};

using Layout = SpreadChrome::Layout;

// --- Widgets ---------------------------------------------------------------

TEST(ChromeWidgets, IndexTabsSwitchTheSpread) {
  {
    Rig r;
    EXPECT_EQ(r.ids(Layout::kTabs), (std::vector<std::int32_t>{704, 705, 706, 707, 700, 701, 702, 703}));
  }
  struct Case {
    int left, right, tab, want_left, want_right;
  };
  const Case cases[] = {
      {2, 2, 706, 3, 2},   {3, 2, 706, 2, 2},   {3, 2, 700, 3, 2},   {3, 2, 701, 7, 2},
      {3, 2, 702, 8, 8},  // no living lawyer
      {3, 2, 703, 14, 14}, {3, 2, 704, 11, 9}, {3, 2, 705, 12, 12}, {3, 2, 707, 13, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Rig r;
    r.spread(c.left, c.right);
    r.ui.news_section = 4;
    r.ui.lawyer_action = 3;
    r.ui.lawyer_entry = "x";
    r.ui.diplomacy_map = true;
    ASSERT_TRUE(r.press(Layout::kTabs, c.tab));
    EXPECT_EQ(r.ui.left_page, c.want_left);
    EXPECT_EQ(r.ui.right_page, c.want_right);
    EXPECT_EQ(r.cues.played, (std::vector<int>{0}));
    if (c.tab == 704) {
      EXPECT_EQ(r.ui.news_section, 0);
    }
    if (c.tab == 702) {
      EXPECT_EQ(r.ui.lawyer_action, -1);
      EXPECT_TRUE(r.ui.lawyer_entry.empty());
    }
    if (c.tab == 703) {
      EXPECT_FALSE(r.ui.diplomacy_map);
    }
  }
  // The Accountant tab on the accountant page only clicks.
  Rig r;
  r.spread(7, 7);
  r.press(Layout::kTabs, 701);
  EXPECT_EQ(r.ui.right_page, 7);
  EXPECT_EQ(r.cues.played, (std::vector<int>{0}));
}

TEST(ChromeWidgets, TailWidgetsByPageHaltAndPool) {
  struct Case {
    const char* what;
    int left;
    bool pool, halted, clipboard;
    std::vector<std::int32_t> want;
  };
  const Case cases[] = {
      {"gang, nobody for hire", 3, false, false, false, {740, 741, 172, 172, 709, 710, 230}},
      {"gang, halted", 3, true, true, false, {739, 740, 741, 400, 172, 172, 709, 710, 230}},
      {"resources: no spine button", 10, true, false, false, {739, 740, 741, 172, 172, 709, 710}},
      {"accountant", 7, true, false, false, {740, 172, 172, 230}},
      {"lawyer, clipboard open", 8, true, false, true, {740, 172, 172}},
      {"diplomacy", 14, true, true, false, {400, 172, 172}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.ui.roster = {r.city.add_person(0, 28), r.city.add_person(0, 28)};
    if (c.pool) r.city.add_person(0, 29);
    r.city.world.halted = c.halted ? 1 : 0;
    r.ui.clipboard_open = c.clipboard;
    r.spread(c.left, c.left == 10 ? 10 : 2);
    EXPECT_EQ(r.ids(Layout::kTail), c.want);
  }
}

TEST(ChromeWidgets, BookmarksOpenTheirSpreadsAndGoBack) {
  struct Case {
    const char* what;
    int left, right, view, bookmark;
    int want_left, want_right, want_view, want_tab;
  };
  // The previous spread of each case is (3, 2), the home spread.
  const Case cases[] = {
      {"vehicles from the accountant", 7, 2, 0, 1, 10, 10, 2, 1},
      {"vehicles from the lawyer", 8, 8, 0, 1, 10, 10, 2, 2},
      {"vehicles from the gang", 3, 2, 0, 1, 10, 10, 2, 0},
      {"equipment", 3, 2, 0, 2, 10, 10, 1, 0},
      {"vehicles again: back", 10, 10, 2, 1, 3, 2, 0, -1},
      {"equipment again: back", 10, 10, 1, 2, 3, 2, 0, -1},
      {"hire", 3, 2, 0, 0, 3, 5, 0, -1},
      {"hire from resources: the gang page", 10, 10, 1, 0, 3, 5, 0, -1},
      {"hire again: back", 3, 5, 0, 0, 3, 2, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.city.add_person(0, 29);
    r.ui.prev_left_page = 3;
    r.ui.prev_right_page = 2;
    r.spread(c.left, c.right);
    r.ui.resources_view = c.view;
    r.ui.resources_tab = 2;
    r.ui.shop_price = 50;
    r.ui.shop_pick = 4;
    ASSERT_TRUE(r.press(Layout::kTail, kBookmarkId + c.bookmark));
    EXPECT_EQ(r.ui.left_page, c.want_left);
    EXPECT_EQ(r.ui.right_page, c.want_right);
    EXPECT_EQ(r.ui.resources_view, c.want_view);
    if (c.want_tab >= 0) {
      EXPECT_EQ(r.ui.resources_tab, c.want_tab);
      EXPECT_EQ(r.ui.resources_mode, c.bookmark == 1 ? 2 : 0);
      EXPECT_EQ(r.ui.shop_price, 0);
      EXPECT_EQ(r.ui.shop_pick, -1);
    }
    EXPECT_EQ(r.cues.played, (std::vector<int>{0}));
  }
  // On the resources page the Hire bookmark does nothing while the Hire
  // page is up.
  Rig r;
  r.city.add_person(0, 29);
  r.spread(10, 5);
  r.press(Layout::kTail, kBookmarkId);
  EXPECT_EQ(r.ui.left_page, 10);
  EXPECT_EQ(r.ui.right_page, 5);
}

TEST(ChromeWidgets, CurlsCloseOnlyTheHomeSpreadAndTheHaltBeginsTheWeek) {
  Rig r;
  int weeks = 0;
  r.chrome.begin_week = [&weeks] { ++weeks; };
  r.ui.book_open = true;
  r.spread(7, 7);
  r.press(Layout::kTail, kCurlId);
  EXPECT_TRUE(r.ui.book_open);
  EXPECT_EQ(r.ui.left_page, 3);
  EXPECT_EQ(r.ui.right_page, 2);
  r.ui.target_set = true;
  r.ui.status = "booked";
  r.ui.plan_dirty = false;
  r.press(Layout::kTail, kCurlId);
  EXPECT_FALSE(r.ui.book_open);
  EXPECT_FALSE(r.ui.target_set);
  EXPECT_TRUE(r.ui.status.empty());
  EXPECT_TRUE(r.ui.plan_dirty);
  EXPECT_EQ(r.cues.played, (std::vector<int>{0, 0}));

  // During the halt the bottom curl is widget 400 first in hit order; the
  // top curl still closes the book.
  r.city.world.halted = 1;
  r.ui.book_open = true;
  WidgetList out = r.widgets(Layout::kTail);
  Widget* bottom = out.hit(620, 460);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->id, kBeginWeekId);
  bottom->on_click();
  EXPECT_EQ(weeks, 1);
  EXPECT_TRUE(r.ui.book_open);
  out.hit(620, 10)->on_click();
  EXPECT_FALSE(r.ui.book_open);
  // Without the hook widget 400 stays and does nothing.
  r.chrome.begin_week = nullptr;
  r.ui.book_open = true;
  WidgetList bare = r.widgets(Layout::kTail);
  bare.hit(620, 460)->on_click();
  EXPECT_TRUE(r.ui.book_open);
}

TEST(ChromeWidgets, AUnitTabSelectsItsLieutenant) {
  Rig r;
  r.ui.roster = {r.city.add_person(0, 28), r.city.add_person(0, 28), r.city.add_person(0, 28)};
  r.ui.roster_pick = 0;
  r.ui.squad_pick = 5;
  r.ui.booked_pick = 2;
  ASSERT_TRUE(r.press(Layout::kTail, kUnitTabId + 2));
  EXPECT_EQ(r.ui.roster_pick, 2);
  EXPECT_EQ(r.ui.squad_pick, -1);
  EXPECT_EQ(r.ui.booked_pick, -1);
  EXPECT_EQ(r.cues.played, (std::vector<int>{0}));
  EXPECT_FALSE(r.press(Layout::kTail, kUnitTabId + 3));
}

// --- The confirm strip -------------------------------------------------------

TEST(ConfirmStrip, EachModeOffersItsAnswers) {
  const struct {
    std::int32_t mode;
    std::vector<std::int32_t> ids;
    WidgetRect single;  // the single button's design rectangle
  } cases[] = {
      {DialogRequest::kOk, {kConfirmOkId}, {285, 254, 70, 26}},
      {DialogRequest::kYesNo, {kConfirmYesId, kConfirmNoId}, {}},
      {DialogRequest::kErrorOk, {kConfirmOkId}, {300, 254, 40, 20}},
      {DialogRequest::kPleaseWait, {}, {}},
      {77, {kConfirmYesId, kConfirmNoId}, {}},
  };
  for (const auto& c : cases) {
    Rig s;
    s.dialog.open = 1;
    s.dialog.buttons = c.mode;
    EXPECT_EQ(s.ids(Layout::kConfirm), c.ids) << c.mode;
    if (c.single.w == 0) continue;
    const WidgetRect r = s.chrome.notice_button_rect(c.mode);
    EXPECT_EQ(r.x, c.single.x) << c.mode;
    EXPECT_EQ(r.y, c.single.y) << c.mode;
    EXPECT_EQ(r.w, c.single.w) << c.mode;
    EXPECT_EQ(r.h, c.single.h) << c.mode;
  }
  // Without the bank the button is 55 x 30, centred all the same.
  for (const std::int32_t mode : {DialogRequest::kOk, DialogRequest::kErrorOk}) {
    Rig bare(false);
    const WidgetRect r = bare.chrome.notice_button_rect(mode);
    EXPECT_EQ(r.x, 170 + (300 - 55) / 2);
    EXPECT_EQ(r.w, 55);
    EXPECT_EQ(r.h, 30);
  }
}

TEST(ConfirmStrip, TheAnswersRunTheirConsequences) {
  {
    Rig s;
    s.dialog.open = 1;
    int yes = 0;
    int no = 0;
    s.dialog.on_yes = [&yes] { ++yes; };
    s.dialog.on_no = [&no] { ++no; };
    s.press(Layout::kConfirm, kConfirmYesId);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(s.dialog.open, 0);
    EXPECT_TRUE(s.cues.played.empty());  // YES plays no cue of its own
  }
  {
    Rig s;
    s.dialog.open = 1;
    int no = 0;
    s.dialog.on_no = [&no] { ++no; };
    testing::internal::CaptureStdout();
    s.press(Layout::kConfirm, kConfirmNoId);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[drag] confirm declined\n");
    EXPECT_EQ(no, 1);
    EXPECT_EQ(s.dialog.open, 0);
    EXPECT_EQ(s.cues.played, (std::vector<int>{0}));
  }
  for (const std::int32_t mode : {DialogRequest::kErrorOk, DialogRequest::kYesNo}) {
    // The request is reset before its callback, which may raise the next.
    Rig s;
    s.dialog.open = 1;
    s.dialog.buttons = mode;
    s.dialog.on_yes = [&s] {
      s.dialog.open = 1;
      s.dialog.text = "next";
    };
    s.press(Layout::kConfirm, mode == DialogRequest::kYesNo ? kConfirmYesId : kConfirmOkId);
    EXPECT_EQ(s.dialog.open, 1) << mode;
    EXPECT_EQ(s.dialog.text, "next") << mode;
    EXPECT_EQ(s.dialog.buttons, DialogRequest::kYesNo) << mode;
  }
}

// --- Drawing ---------------------------------------------------------------

std::uint32_t rgb(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)] &
         0xffffffu;
}

TEST(ChromeDrawing, TheConfirmBoxWhileARequestIsPending) {
  Rig s;
  s.art.text_font = vyr::test::ui::sized_font(6, 8, 6);
  present::Framebuffer fb(640, 480);
  fb.clear(0xff000000u);
  const PageDraw draw{fb, book_scale(640, 480), s.art};
  s.chrome.draw_confirm(draw);
  EXPECT_EQ(rgb(fb, 300, 240), 0u);

  s.dialog.open = 1;
  // Long enough for many lines: nothing bounds them, they run below the box.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word ";
  s.dialog.text = text;
  s.chrome.draw_confirm(draw);
  // 0xa0c4d4 over black at 245 of 255, and the 2 px outline.
  EXPECT_EQ(rgb(fb, 465, 282), 0x99bccbu);
  EXPECT_EQ(rgb(fb, 171, 240), 0x1e3a4au);
  EXPECT_EQ(rgb(fb, 468, 240), 0x1e3a4au);
  EXPECT_EQ(rgb(fb, 172, 240), 0x99bccbu);
  EXPECT_EQ(rgb(fb, 169, 240), 0u);
  int text_rows_below = 0;
  for (int y = 290; y < 480; ++y)
    for (int x = 180; x < 460; ++x)
      if (rgb(fb, x, y) != 0u) {
        ++text_rows_below;
        break;
      }
  EXPECT_GT(text_rows_below, 0);
  // The YES plate in its colour blended at 240, outlined 1 px.
  EXPECT_EQ(rgb(fb, 205, 254), 0x142c3cu);
  EXPECT_NE(rgb(fb, 207, 256), 0u);
}

// Frames of the left sheet in colours of their own, to find which were drawn.
std::uint32_t sheet_colour(int k) { return 0xff000000u | static_cast<std::uint32_t>(k + 1) << 8; }

TEST(ChromeDrawing, TheGangColumnByCategoryAndReport) {
  struct Case {
    const char* what;
    bool orders;
    int category, report;
    std::vector<int> drawn, not_drawn;
  };
  const Case cases[] = {
      {"report 2, section 4 empty", false, 0, 2, {82, 43, 51}, {83, 41, 47, 49}},
      {"a report past the table", false, 0, 9, {82, 51}, {50, 41, 83}},
      {"category 1", true, 1, -1, {83, 54}, {82, 53}},
      {"a category past the table", true, 9, -1, {83}, {62, 53, 54, 55, 56}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig s;
    assets::SpriteBank left;
    for (int k = 0; k < 124; ++k) left.push_back(solid_sprite(4, 4, sheet_colour(k)));
    s.art.ui_640["LieutenantsLeftScreen.spr"] = left;
    s.chrome.report_has_rows = [](int section) { return section != 4; };
    s.ui.roster = {s.city.add_person(0, 28)};
    s.ui.orders_open = c.orders;
    s.ui.order_group = c.category;
    s.ui.report_section = c.report;
    present::Framebuffer fb(640, 480);
    fb.clear(0xff000000u);
    s.chrome.draw_tabs(PageDraw{fb, book_scale(640, 480), s.art});
    for (const int k : c.drawn) EXPECT_GT(vyr::test::ui::count_pixels(fb, sheet_colour(k)), 0) << k;
    for (const int k : c.not_drawn) EXPECT_EQ(vyr::test::ui::count_pixels(fb, sheet_colour(k)), 0) << k;
  }
}

TEST(ChromeDrawing, HelpParagraphsStopAtTenLines) {
  Rig s;
  const present::Font font = vyr::test::ui::sized_font(10, 8, 10);
  const PageSpace space = book_scale(640, 480);
  // "aaaaaaaaa" is 90 px wide; three of them with spaces fit 316 px, so
  // 33 words make eleven lines.
  std::string long_paragraph;
  for (int i = 0; i < 33; ++i) long_paragraph += "aaaaaaaaa ";
  s.help_text = long_paragraph + "\nnext";
  std::vector<std::string> lines = s.chrome.help_lines(font, space);
  EXPECT_EQ(lines.size(), 11u);  // the paragraph that reaches ten is whole
  for (const std::string& line : lines) EXPECT_NE(line, "next");

  s.help_text = "Title\n\nfirst words\nsecond";
  lines = s.chrome.help_lines(font, space);
  EXPECT_EQ(lines, (std::vector<std::string>{"Title", "first words", "second"}));  // an empty paragraph adds none
}

TEST(ChromeDrawing, HintsComeOnShowOnTheClock) {
  Rig s;
  s.art.text_font = vyr::test::ui::sized_font(6, 8, 6);
  s.art.tooltips.assign(109, "");
  s.art.tooltips[108] = "BEGIN THE WEEK";
  s.art.palette.colours[247] = 0xffe0e0e0u;  // the hint box
  s.city.world.halted = 1;
  present::Framebuffer fb(640, 480);
  const PageDraw draw{fb, book_scale(640, 480), s.art};
  const auto frame = [&](std::uint32_t ms, float x, float y) {
    s.ui.book_clock_ms = ms;
    s.chrome.latch_hover_hints(draw, x, y);
    s.chrome.draw_curl_hint(draw, x, y);
  };
  frame(10, 620, 460);
  EXPECT_EQ(s.ui.shown_id, 0);
  frame(600, 620, 460);
  EXPECT_EQ(s.ui.shown_id, 0);
  fb.clear(0xff000000u);
  frame(1020, 620, 460);
  EXPECT_EQ(s.ui.shown_id, kBeginWeekId);
  EXPECT_EQ(s.ui.hint_text, "BEGIN THE WEEK");
  EXPECT_EQ(s.ui.shown_a, 604);
  EXPECT_EQ(s.ui.shown_b, 417);
  EXPECT_GT(vyr::test::ui::count_pixels(fb, 0xff000000u), 0);
  EXPECT_LT(vyr::test::ui::count_pixels(fb, 0xff000000u), 640 * 480);  // the hint was drawn

  // Out of the halt, or over the top curl, it reads "RETURN TO CITY";
  // without caption 108 "HIT THE STREETS!".
  s.art.tooltips.clear();
  const auto latched = [&s](std::uint32_t ms) { return s.ui.latched_at == ms ? s.ui.latched_id : 0; };
  frame(1040, 620, 460);
  EXPECT_EQ(s.ui.latched_text, "HIT THE STREETS!");
  frame(1060, 620, 10);
  EXPECT_EQ(s.ui.latched_id, 31744);
  EXPECT_EQ(s.ui.latched_text, "RETURN TO CITY");
  s.city.world.halted = 0;
  frame(1080, 620, 460);
  EXPECT_EQ(s.ui.latched_text, "RETURN TO CITY");

  // A unit tab's hint, only on the gang page and not while dragging.
  const std::uint64_t man = s.city.add_person(0, 28);
  s.ui.roster = {man};
  s.hovered = 1;
  frame(1100, 30, 60);
  EXPECT_EQ(s.ui.latched_id, kUnitTabId);
  EXPECT_EQ(s.ui.latched_extra, 0);
  EXPECT_EQ(s.ui.latched_text, SpreadChrome::unit_tab_hint_text(s.context, man));
  EXPECT_EQ(s.ui.latched_a, 33 + 21);
  EXPECT_EQ(s.ui.latched_b, 26 + 6 + 41);
  s.drag.kind = 2;
  frame(1120, 30, 60);
  EXPECT_EQ(latched(1120), 0);
  s.drag.kind = 0;
  s.hovered = 2;  // past the roster
  frame(1140, 30, 60);
  EXPECT_EQ(latched(1140), 0);
}

TEST(ChromeDrawing, UnitTabHintText) {
  Rig s;
  const std::uint64_t man = s.city.add_person(0, 28);
  // Without a names file the label stands for the names; the quotes stand
  // for the empty nickname.
  const std::string text = SpreadChrome::unit_tab_hint_text(s.context, man);
  EXPECT_EQ(text.substr(0, text.find('\n')), s.city.facts->person_label_text(man) + " \"\" ");
  EXPECT_EQ(text.substr(text.find('\n') + 1), WorldFacts::team_name(s.city.world, man));
  EXPECT_EQ(SpreadChrome::unit_tab_hint_text(s.context, 1u << 30), "");
}

TEST(ChromeDrawing, TheDragPictureIsForPersonsOnly) {
  const assets::Sprite face = solid_sprite(10, 10, 0xff00ff00u);
  for (const int kind : {2, 9, 0}) {
    SCOPED_TRACE(kind);
    Rig s;
    s.chrome.portrait_of = [&face](unsigned key) { return key == 77 ? &face : nullptr; };
    s.drag.kind = kind;
    s.drag.tag_plus_one = 77;
    present::Framebuffer fb(640, 480);
    fb.clear(0xff000000u);
    s.chrome.draw(PageDraw{fb, book_scale(640, 480), s.art}, 100, 100);
    const bool person = kind == 2;
    EXPECT_EQ(rgb(fb, 126, 126), person ? 0x00ff00u : 0u);  // stretched to 40 x 40 at (106, 106)
    EXPECT_EQ(rgb(fb, 104, 104), person ? 0xa0c4d4u : 0u);  // the outline
  }
}

// --- Help mode -----------------------------------------------------------------

// A design position of the art in use at scale 1: (x6, y6) at 640 x 480 and
// (x8, y8) at 800 x 600.
struct Where {
  int x6, y6, x8, y8;
};

TEST(HelpMode, TheTopicOfEveryRowAtBothArts) {
  struct Case {
    const char* what;
    Where at;
    int left, right;
    int topic;
    std::function<void(Rig&)> setup;
  };
  const auto orders = [](Rig& r) {
    r.ui.orders_open = true;
    r.ui.roster = {r.city.add_person(0, 28)};
  };
  const Case cases[] = {
      {"Gang tab", {50, 10, 62, 12}, 3, 2, 99, nullptr},
      {"Diplomacy tab", {250, 10, 312, 12}, 3, 2, 102, nullptr},
      {"News tab", {330, 10, 412, 12}, 3, 2, 103, nullptr},
      {"Save/Load tab", {560, 10, 700, 12}, 3, 2, 106, nullptr},
      {"unit tab 8 without lieutenants", {20, 47 + 52 * 7 + 5, 25, 540}, 3, 2, 131, nullptr},
      {"orders toggle", {250, 50, 312, 62}, 3, 2, 145, nullptr},
      {"bookmark 2", {270, 410, 337, 512}, 3, 2, 400, nullptr},
      {"accountant button 3", {150, 135, 182, 168}, 7, 2, 358, nullptr},
      {"accountant side tab, actions", {265, 155, 332, 192}, 7, 2, 361, [](Rig& r) { r.ui.accountant_mode = 1; }},
      {"accountant page area", {130, 70, 162, 87}, 7, 2, 354, nullptr},
      {"ledger close", {580, 45, 720, 50}, 3, 7, 159, nullptr},
      {"another left page's area", {130, 50, 162, 62}, 14, 14, 115, nullptr},
      {"report tab 5", {265, 255, 332, 320}, 3, 2, 151, nullptr},
      {"category tab 3", {265, 190, 332, 235}, 3, 2, 155, orders},
      {"verb Kill", {355, 49 + 34 * 4 + 2, 440, 60 + 43 * 4 + 2}, 3, 2, 191,
       [orders](Rig& r) {
         orders(r);
         r.ui.order_group = 3;
       }},
      {"graph button 0", {130, 390, 162, 487}, 12, 12, 442, nullptr},
      {"graph button 7", {133 + 35 * 7 + 1, 390, 475, 487}, 12, 12, 448, nullptr},
      {"graph button 10", {133 + 35 * 10 + 1, 390, 606, 487}, 12, 12, 451, nullptr},
      {"graph button 6 has none", {129 + 35 * 6 + 2, 390, 426, 487}, 12, 12, -2, nullptr},
      {"bottom curl out of the halt", {610, 440, 762, 550}, 3, 2, 159, nullptr},
      {"bottom curl in the halt", {610, 440, 762, 550}, 3, 2, 108, [](Rig& r) { r.city.world.halted = 1; }},
      {"top curl in the halt", {610, 5, 762, 6}, 3, 2, 159, [](Rig& r) { r.city.world.halted = 1; }},
      {"nothing", {400, 200, 500, 250}, 3, 2, -1, nullptr},
  };
  for (const bool hires : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (hires ? " at 800" : " at 640"));
      Rig r;
      r.spread(c.left, c.right);
      if (c.setup) c.setup(r);
      const PageSpace space = hires ? book_scale(800, 600) : book_scale(640, 480);
      ASSERT_EQ(space.hires != 0, hires);
      const float x = static_cast<float>(hires ? c.at.x8 : c.at.x6) * space.scale + static_cast<float>(space.ox);
      const float y = static_cast<float>(hires ? c.at.y8 : c.at.y6) * space.scale + static_cast<float>(space.oy);
      EXPECT_EQ(r.chrome.help_topic_at(space, x, y), c.topic);
    }
  }
}

TEST(HelpMode, ModesAndTablesOutOfRange) {
  const PageSpace space = book_scale(640, 480);
  {
    // The tax mode answers only on the first side tab, with 364.
    Rig r;
    r.spread(7, 2);
    r.ui.accountant_mode = 2;
    EXPECT_EQ(r.chrome.help_topic_at(space, 265, 90), 364);
    EXPECT_EQ(r.chrome.help_topic_at(space, 265, 125), -1);
  }
  {
    // A category past the four matches no verb: the click finds nothing.
    Rig r;
    r.spread(3, 2);
    r.ui.orders_open = true;
    r.ui.roster = {r.city.add_person(0, 28)};
    r.ui.order_group = 7;
    EXPECT_EQ(r.chrome.help_topic_at(space, 355, 51), -1);
    r.ui.order_group = 0;
    EXPECT_EQ(r.chrome.help_topic_at(space, 355, 51), 383);
  }
}

TEST(HelpMode, ClickingArmsNamesAndCloses) {
  Rig r;
  r.art.help_topics.assign(101, "");
  r.art.help_topics[99] = "The gang";
  const PageSpace space = book_scale(640, 480);
  struct Step {
    float x, y;
    int result;
    bool armed;
    std::string text;
    std::string line;
  };
  const Step steps[] = {
      {300, 300, 0, false, "", ""},                                     // idle: not taken
      {620, 10, 1, true, "", ""},                                       // the pad arms
      {620, 10, 1, false, "", ""},                                      // and disarms
      {620, 10, 1, true, "", ""},                                       //
      {50, 10, 2, false, "The gang", "[help] topic 99 opened\n"},       // a topic
      {620, 10, 2, false, "", ""},                                      // the pad only closes the window
      {620, 10, 1, true, "", ""},                                       //
      {120, 10, 2, false, kNoHelpText, "[help] topic 100 opened\n"},   // an empty topic
      {0, 0, 2, false, "", ""},                                         //
      {620, 10, 1, true, "", ""},                                       //
      {270, 410, 2, false, kNoHelpText, "[help] topic 400 opened\n"},  // beyond the list
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    const std::size_t cues = r.cues.played.size();
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.chrome.help_click(space, s.x, s.y), s.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), s.line);
    EXPECT_EQ(r.help_mode, s.armed);
    EXPECT_EQ(r.help_text, s.text);
    EXPECT_EQ(r.cues.played.size(), cues + (s.result != 0 ? 1u : 0u));
  }
  // Over an overlay the pad does nothing and an armed click goes through;
  // an open window still closes.
  EXPECT_EQ(r.chrome.help_click(space, 0, 0), 2);
  r.ui.news_open = true;
  EXPECT_EQ(r.chrome.help_click(space, 620, 10), 0);
  EXPECT_FALSE(r.chrome.help_hit(space, 620, 10));
  r.help_mode = true;
  EXPECT_EQ(r.chrome.help_click(space, 50, 10), 0);
  r.help_text = "open";
  EXPECT_TRUE(r.chrome.help_hit(space, 300, 300));
  EXPECT_EQ(r.chrome.help_click(space, 50, 10), 2);
  EXPECT_TRUE(r.help_text.empty());
  r.ui.news_open = false;
  EXPECT_TRUE(r.chrome.help_hit(space, 620, 10));
  EXPECT_FALSE(r.chrome.help_hit(space, 300, 300));
}

TEST(HelpMode, WithoutAHelpFileEveryElementHasNoHelp) {
  Rig r;
  r.help_mode = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(r.chrome.help_click(book_scale(640, 480), 50, 10), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[help] topic 99 opened\n");
  EXPECT_EQ(r.help_text, kNoHelpText);
  // Graph button 6 logs -2.
  r.spread(12, 12);
  r.help_text.clear();
  r.help_mode = true;
  testing::internal::CaptureStdout();
  r.chrome.help_click(book_scale(640, 480), 129 + 35 * 6 + 2, 390);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[help] topic -2 opened\n");
  EXPECT_EQ(r.help_text, kNoHelpText);
}

}  // namespace
}  // namespace vyr::game::ui::book
