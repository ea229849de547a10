// What the menu paints: the page picture and its fallbacks, the list panel
// and a marked row, the caret's blink, the slider's fill, the opponents
// buttons' shared text size, the Hall of Fame columns, the leader's name
// line, the notice box, the fallbacks without a text font, button bank or
// head bank, and every page written out for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/art/colour.h"
#include "data/tables/scenario_list.h"
#include "present/png.h"
#include "tests/game/ui/menu/menu_paint_rig.h"

namespace vyr::game::ui {
namespace {

namespace fs = std::filesystem;
using test::menu::MenuRig;
using test::menu::Without;

constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return assets::rgba(r, g, b, 255); }
constexpr std::uint32_t kBackdrop = rgb(16, 18, 26);
constexpr std::uint32_t kTextWhite = rgb(230, 230, 230);
constexpr std::uint32_t kDim = rgb(140, 140, 150);
constexpr std::uint32_t kGold = rgb(212, 175, 55);
constexpr std::uint32_t kInk = rgb(10, 10, 10);
constexpr std::uint32_t kHighlightRed = rgb(220, 60, 50);

std::uint32_t at(const present::Framebuffer& fb, int x, int y) {
  return fb.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width) + static_cast<std::size_t>(x)];
}

// The menu picture's own pixel at a design point of a 640 x 480 frame
// (scale 1, no offset).
std::uint32_t picture_at(std::size_t picture, int x, int y) {
  const assets::Image& image = test::menu::install().assets.menu_pictures[picture]->image;
  return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.w) + static_cast<std::size_t>(x)];
}

std::uint32_t blend(std::uint32_t dst, std::uint32_t src, int a) {
  std::uint32_t out = 0xff000000u;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t d = (dst >> (8 * k)) & 0xffu;
    const std::uint32_t s = (src >> (8 * k)) & 0xffu;
    out |= (((255u - static_cast<std::uint32_t>(a)) * d + static_cast<std::uint32_t>(a) * s) / 255u) << (8 * k);
  }
  return out;
}

int count(const present::Framebuffer& fb, int x, int y, int w, int h, std::uint32_t colour) {
  int n = 0;
  for (int j = std::max(0, y); j < std::min(fb.height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(fb.width, x + w); ++i) n += at(fb, i, j) == colour ? 1 : 0;
  return n;
}

// The bounding box of the pixels of one colour inside a rectangle.
WidgetRect extent(const present::Framebuffer& fb, const WidgetRect& r, std::uint32_t colour) {
  int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x - 1, y1 = r.y - 1;
  for (int j = r.y; j < r.y + r.h; ++j)
    for (int i = r.x; i < r.x + r.w; ++i)
      if (at(fb, i, j) == colour) {
        x0 = std::min(x0, i);
        y0 = std::min(y0, j);
        x1 = std::max(x1, i);
        y1 = std::max(y1, j);
      }
  return x1 < x0 ? WidgetRect{} : WidgetRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(MenuDraw, OverviewWithoutPictureKeepsTheBackdropBehindItsButtons) {
  MenuRig rig;
  rig.open(MenuPage::kOverview);
  ASSERT_TRUE(rig.state().overview_controls);
  const present::Framebuffer fb = rig.paint(640, 480);
  ASSERT_NE(rig.widget(21), nullptr);
  int stray = 0;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) {
      bool in_widget = false;
      for (const MenuWidget& w : rig.menu->menu_widgets())
        in_widget = in_widget || (x >= w.x - 2 && x < w.x + w.w + 4 && y >= w.y - 2 && y < w.y + w.h + 4);
      if (!in_widget && at(fb, x, y) != kBackdrop) ++stray;
    }
  EXPECT_EQ(stray, 0) << "no picture, no version line, no hint";
  const MenuWidget& cancel = *rig.widget(21);
  EXPECT_LT(count(fb, cancel.x, cancel.y, cancel.w, cancel.h, kBackdrop), cancel.w * cancel.h) << "painted";
  // While the narration runs the buttons are hidden and the hint shows.
  rig.state().overview_controls = false;
  const present::Framebuffer narrating = rig.paint(640, 480);
  EXPECT_TRUE(rig.menu->menu_widgets().empty());
  EXPECT_GT(count(narrating, 0, 446, 640, 20, rgb(200, 200, 200)), 0);
  EXPECT_EQ(count(narrating, 0, 0, 640, 440, rgb(200, 200, 200)), 0);
}

// Text pixels of detail line n (at design y 226 + 14 n) in a colour.
int detail_pixels(const present::Framebuffer& fb, int line, std::uint32_t colour) {
  return count(fb, 64, 226 + 14 * line, 512, 12, colour);
}

TEST(MenuDraw, DetailLinesOfDescriptionsAndTheOriginalSave) {
  MenuRig rig;
  rig.describe_scenarios();
  rig.catalogue.tutorial_info = data::load_scenario_list("1\nBasics [Walk a man to the bar.] Tutorial1.dat\n");
  ASSERT_FALSE(rig.catalogue.tutorials.empty());
  ASSERT_EQ(rig.catalogue.tutorials[0].rfind("tutorial:", 0), 0u);
  // Page 1's first scenario: a paragraph, the empty one gone, a second
  // paragraph wrapped onto two lines; nothing below.
  rig.open(MenuPage::kScenarios, 0);
  const present::Framebuffer scenario = rig.paint(640, 480);
  for (int line = 0; line < 3; ++line) EXPECT_GT(detail_pixels(scenario, line, kTextWhite), 0) << line;
  EXPECT_EQ(detail_pixels(scenario, 3, kTextWhite), 0);
  // However long the description, nine lines at most, across paragraphs.
  std::string many;
  for (int i = 0; i < 7; ++i) many += "Word after word after word, line " + std::to_string(i) + "~";
  rig.catalogue.scenario_info = data::load_scenario_list("1\nLong [" + many + many + "] Scene1.dat\n");
  const present::Framebuffer long_one = rig.paint(640, 480);
  EXPECT_GT(detail_pixels(long_one, 8, kTextWhite), 0);
  EXPECT_EQ(detail_pixels(long_one, 9, kTextWhite), 0);
  rig.describe_scenarios();
  // Page 9 finds the tutorial by its key without "tutorial:".
  rig.open(MenuPage::kTutorials, 0);
  const present::Framebuffer tutorial = rig.paint(640, 480);
  EXPECT_GT(detail_pixels(tutorial, 0, kTextWhite), 0);
  EXPECT_EQ(detail_pixels(tutorial, 1, kTextWhite), 0);
  // No selection, or no descriptions loaded: no lines.
  rig.open(MenuPage::kScenarios);
  rig.state().selection = -1;
  EXPECT_EQ(detail_pixels(rig.paint(640, 480), 0, kTextWhite), 0);
  rig.catalogue.scenario_info.reset();
  rig.open(MenuPage::kScenarios, 0);
  EXPECT_EQ(detail_pixels(rig.paint(640, 480), 0, kTextWhite), 0);

  // Page 2: the 1998 save's readable summary, two lines, a gap, two dim.
  const auto& list = rig.catalogue.load_list;
  const auto save = std::find_if(list.begin(), list.end(), [](const std::string& k) { return k.rfind("save:", 0) == 0; });
  ASSERT_NE(save, list.end());
  ASSERT_TRUE(rig.catalogue.original_summary(*save).ok);
  rig.open(MenuPage::kLoad, static_cast<int>(save - list.begin()));
  const present::Framebuffer load = rig.paint(640, 480);
  EXPECT_GT(detail_pixels(load, 0, kTextWhite), 0);
  EXPECT_GT(detail_pixels(load, 1, kTextWhite), 0);
  EXPECT_EQ(detail_pixels(load, 2, kTextWhite) + detail_pixels(load, 2, kDim), 0);
  EXPECT_GT(detail_pixels(load, 3, kDim), 0);
  EXPECT_GT(detail_pixels(load, 4, kDim), 0);
}

// Pixels of the frame that differ from a menu picture (or, for a picture
// index past the last, from the backdrop) over a design rectangle of a
// 640 x 480 frame.
int differing(const present::Framebuffer& fb, std::size_t picture, const WidgetRect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      n += at(fb, x, y) != (picture < kMenuPictureCount ? picture_at(picture, x, y) : kBackdrop) ? 1 : 0;
  return n;
}

TEST(MenuDraw, PagePictureFallsBackToTheMainMenuThenToNone) {
  AppAssets& assets = test::menu::install().assets;
  MenuRig rig;
  rig.open(MenuPage::kGameOptions);
  // A strip no page text or widget of page 6 covers, title band included.
  const WidgetRect strip{600, 0, 30, 300};
  const std::size_t none = kMenuPictureCount;
  EXPECT_EQ(differing(rig.paint(640, 480), 7, strip), 0);
  ASSERT_GT(differing(rig.paint(640, 480), kMainMenuPicture, strip), 0);
  {
    Without<assets::BmpImage> own(assets.menu_pictures[7]);
    EXPECT_EQ(differing(rig.paint(640, 480), kMainMenuPicture, strip), 0);
    Without<assets::BmpImage> main(assets.menu_pictures[kMainMenuPicture]);
    EXPECT_EQ(differing(rig.paint(640, 480), none, strip), 0);
  }
  // The Hall of Fame's second view has its own picture, the first view's
  // when that is missing.
  rig.open(MenuPage::kHallOfFame, -1, 1);
  EXPECT_EQ(differing(rig.paint(640, 480), 4, strip), 0);
  Without<assets::BmpImage> second(assets.menu_pictures[4]);
  EXPECT_EQ(differing(rig.paint(640, 480), 3, strip), 0);
}

TEST(MenuDraw, ListPanelBlendsAndMarksTheSelectedRow) {
  MenuRig rig;
  ASSERT_GE(rig.catalogue.scenarios.size(), 2u);
  rig.open(MenuPage::kScenarios, 0);
  const present::Framebuffer fb = rig.paint(640, 480);
  const std::uint32_t panel = rgb(10, 12, 10);
  // Inside the panel, right of the rows.
  EXPECT_EQ(at(fb, 462, 100), blend(picture_at(1, 462, 100), panel, 205));
  EXPECT_EQ(at(fb, 62, 100), rgb(74, 76, 70)) << "outline";
  EXPECT_EQ(at(fb, 61, 100), picture_at(1, 61, 100)) << "outside";
  // Row 0 is marked: blended again and lettered in gold; row 1 is not.
  const MenuWidget* marked = rig.widget(100);
  const MenuWidget* plain = rig.widget(101);
  ASSERT_NE(marked, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(at(fb, marked->x + 1, marked->y + 1),
            blend(blend(picture_at(1, marked->x + 1, marked->y + 1), panel, 205), rgb(90, 70, 20), 160));
  EXPECT_EQ(at(fb, plain->x + 1, plain->y + 1), blend(picture_at(1, plain->x + 1, plain->y + 1), panel, 205));
  EXPECT_GT(count(fb, marked->x, marked->y, marked->w, marked->h, kGold), 0);
  EXPECT_GT(count(fb, plain->x, plain->y, plain->w, plain->h, kDim), 0);
  EXPECT_EQ(count(fb, plain->x, plain->y, plain->w, plain->h, kGold), 0);
  // Hovered, the plain row turns text white.
  const present::Framebuffer hot = rig.paint(640, 480, static_cast<float>(plain->x + 2), static_cast<float>(plain->y + 2));
  EXPECT_GT(count(hot, plain->x, plain->y, plain->w, plain->h, kTextWhite), 0);
  EXPECT_EQ(count(hot, plain->x, plain->y, plain->w, plain->h, kDim), 0);
}

TEST(MenuDraw, CaretBlinksByTheClockAfterTheCharactersBeforeIt) {
  MenuRig rig;
  rig.open(MenuPage::kLeaderDetails);
  rig.state().focus = 27;
  rig.state().caret = 3;
  const auto frame_at = [&rig](double clock) {
    rig.state().clock = clock;
    return rig.paint(640, 480);
  };
  const present::Framebuffer on = frame_at(0.2);
  const present::Framebuffer off = frame_at(0.6);
  const present::Framebuffer again = frame_at(1.06 + 0.2);
  EXPECT_EQ(on.pixels, again.pixels) << "the blink repeats every 1.06 s";
  const MenuWidget* field = rig.widget(27);
  ASSERT_NE(field, nullptr);
  // The only difference is one bar of ink, 1 pixel wide at scale 1, from 2
  // below the field's top and 4 shorter than the field (where it crosses a
  // letter, the letter's ink was there already).
  int x0 = on.width, x1 = -1;
  for (int y = 0; y < on.height; ++y)
    for (int x = 0; x < on.width; ++x)
      if (at(on, x, y) != at(off, x, y)) {
        EXPECT_EQ(at(on, x, y), kInk);
        EXPECT_GE(y, field->y + 2);
        EXPECT_LT(y, field->y + field->h - 2);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
  ASSERT_EQ(x1, x0) << "one column";
  EXPECT_EQ(count(on, x0, field->y + 2, 1, field->h - 4, kInk), field->h - 4);
  const WidgetRect diff{x0, 0, 1, 0};
  const present::Font& font = *test::menu::install().assets.text_font;
  EXPECT_EQ(diff.x, field->x + 4 + font.width_scaled("Fer", 1.0f));
  // The focused field is framed in gold, the others in ink.
  EXPECT_EQ(at(on, field->x, field->y + 5), kGold);
  EXPECT_EQ(at(on, rig.widget(26)->x, rig.widget(26)->y + 5), kInk);
}

TEST(MenuDraw, SliderFillFollowsTheValue) {
  MenuRig rig;
  rig.open(MenuPage::kGameOptions);
  const std::uint32_t fill = rgb(170, 132, 40);
  struct Case {
    int hoods;
    double low, high;  // share of the bar's inner width that shows filled
  };
  for (const Case c : {Case{6, 0.0, 0.0}, Case{8, 0.40, 0.52}, Case{10, 0.90, 1.0}}) {
    SCOPED_TRACE(c.hoods);
    rig.state().hoods = c.hoods;
    const present::Framebuffer fb = rig.paint(640, 480);
    const MenuWidget* slider = rig.widget(45);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->slider);
    const int t = slider->h / 3;
    const int row = slider->y + t + t / 2;
    const int filled = count(fb, slider->x, row, slider->w, 1, fill);
    const double share = static_cast<double>(filled) / (slider->w - 2);
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
    if (filled > 0) {
      EXPECT_EQ(at(fb, slider->x + 1, row), fill);
      EXPECT_EQ(at(fb, slider->x + filled + 1, row), kInk) << "the knob's edge ends the fill";
    }
    // The value box right of the slider holds its label in ink.
    EXPECT_GT(count(fb, slider->x + slider->w, slider->y, 80, slider->h, kInk), 0);
  }
}

// Swaps two optional members of the shared assets for the guard's life.
template <class T>
class Swapped {
 public:
  Swapped(std::optional<T>& a, std::optional<T>& b) : a_(a), b_(b) { std::swap(a_, b_); }
  ~Swapped() { std::swap(a_, b_); }
  Swapped(const Swapped&) = delete;
  Swapped& operator=(const Swapped&) = delete;

 private:
  std::optional<T>& a_;
  std::optional<T>& b_;
};

TEST(MenuDraw, OpponentsButtonsShareOneTextSize) {
  // The wide 800 font as the text font, so that "Aggressive" must shrink.
  AppAssets& assets = test::menu::install().assets;
  Swapped<present::Font> wide(assets.text_font, assets.text_font_800);
  MenuRig rig;
  rig.open(MenuPage::kGameOptions);
  rig.paint(640, 480);
  const auto text_box = [&](const present::Framebuffer& fb, std::uint32_t id, std::uint32_t colour) {
    const MenuWidget* w = rig.widget(id);
    return extent(fb, {w->x, w->y, w->w + 2, w->h + 2}, colour);
  };
  const MenuWidget* passive = rig.widget(36);
  ASSERT_NE(passive, nullptr);
  const present::Framebuffer idle = rig.paint(640, 480);
  const present::Framebuffer hovered =
      rig.paint(640, 480, static_cast<float>(passive->x + 3), static_cast<float>(passive->y + 3));
  // "Normal" among the opponents is drawn smaller than the economy's
  // "Normal", because "Aggressive" had to shrink.
  const WidgetRect economy_normal = text_box(idle, 34, kInk);
  const WidgetRect opponents_normal = text_box(idle, 37, kInk);
  EXPECT_LT(opponents_normal.w, economy_normal.w);
  for (const present::Framebuffer* fb : {&idle, &hovered}) {
    EXPECT_EQ(text_box(*fb, 37, kInk).w, opponents_normal.w);
    EXPECT_EQ(text_box(*fb, 37, kInk).h, opponents_normal.h);
  }
  // The hovered button's text turns gold at the same size as when idle.
  const WidgetRect lit = text_box(hovered, 36, kGold);
  const WidgetRect dark = text_box(idle, 36, kInk);
  EXPECT_EQ(lit.w, dark.w);
  EXPECT_EQ(lit.h, dark.h);
}

using test::menu::rows;

TEST(MenuDraw, HallOfFameSecondViewFillsTheLeftColumnFirst) {
  MenuRig rig;
  rig.hall_of_fame = rows(5);
  rig.highlighted = 4;
  rig.open(MenuPage::kHallOfFame, -1, 1);
  const present::Framebuffer fb = rig.paint(640, 480);
  // Rows 4 and 5 (indices 3, 4) in the left column's first two slots; row
  // index 4 is the highlighted one.
  EXPECT_GT(count(fb, 101, 39, 200, 60, kTextWhite), 0);
  EXPECT_EQ(count(fb, 101, 39, 200, 60, kHighlightRed), 0);
  EXPECT_GT(count(fb, 101, 39 + 96, 200, 60, kHighlightRed), 0);
  EXPECT_EQ(count(fb, 101, 39 + 96, 200, 60, kTextWhite), 0);
  EXPECT_NE(at(fb, 25 + 32, 35 + 32), picture_at(4, 25 + 32, 35 + 32)) << "a portrait";
  // The left column's third slot and the whole right column stay the picture.
  int changed = 0;
  for (int y = 35; y < 420; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool third_left = x < 329 && y >= 35 + 96 * 2;
      if ((x >= 329 || third_left) && at(fb, x, y) != picture_at(4, x, y)) ++changed;
    }
  EXPECT_EQ(changed, 0);
}

TEST(MenuDraw, HallOfFameFirstViewNameBlocksAndStatistics) {
  MenuRig rig;
  rig.hall_of_fame = rows(3);
  rig.open(MenuPage::kHallOfFame);
  const present::Framebuffer fb = rig.paint(640, 480);
  const int lh = test::menu::install().assets.text_font->height_scaled(1.0f);
  // Row 0 has no nickname: a first name at 104, nothing at 119, a last name
  // at 134. Row 1 has one: all three lines.
  EXPECT_GT(count(fb, 240, 104, 160, lh, kTextWhite), 0);
  EXPECT_EQ(count(fb, 240, 119, 160, lh, kTextWhite), 0);
  EXPECT_GT(count(fb, 240, 134, 160, lh, kTextWhite), 0);
  EXPECT_GT(count(fb, 100, 288 + 15, 120, lh, kTextWhite), 0);
  // Four statistics lines for each row, labels and values.
  for (int line = 0; line < 4; ++line) {
    EXPECT_GT(count(fb, 208, 150 + 16 * line, 100, lh, kTextWhite), 0) << line;
    EXPECT_GT(count(fb, 316, 150 + 16 * line, 100, lh, kTextWhite), 0) << line;
  }
  // "No entries yet." when the table is empty; "Are you sure?" in gold.
  rig.hall_of_fame.clear();
  rig.state().hof_confirm = true;
  const present::Framebuffer empty = rig.paint(640, 480);
  EXPECT_GT(count(empty, 200, 200, 240, lh, kDim), 0);
  EXPECT_GT(count(empty, 200, 417, 240, lh, kGold), 0);
}

TEST(MenuDraw, EmptyNicknameKeepsBothQuotesOnTheNewGamePage) {
  MenuRig rig;
  rig.state().nickname.clear();
  rig.open(MenuPage::kNewGame);
  const present::Framebuffer fb = rig.paint(640, 480);
  const present::Font& font = *test::menu::install().assets.text_font;
  const int lh = font.height_scaled(1.0f);
  const WidgetRect band{0, 112, 640, lh};
  const WidgetRect drawn = extent(fb, band, kTextWhite);
  // The same line written by hand, centred where the title goes.
  present::Framebuffer expected(640, 480);
  expected.clear(0);
  font.draw_scaled_centred(expected, 180 + 140, 112, "Louie \"\" Drake", kTextWhite, 1.0f);
  EXPECT_EQ(drawn.x, extent(expected, band, kTextWhite).x);
  EXPECT_EQ(drawn.w, extent(expected, band, kTextWhite).w);
  EXPECT_GT(font.width_scaled("Louie \"\" Drake", 1.0f), font.width_scaled("Louie  Drake", 1.0f));
}

TEST(MenuDraw, BothFlagSetsShowInTheColourChosen) {
  const AppAssets& assets = test::menu::install().assets;
  ASSERT_TRUE(assets.menu_flags);
  EXPECT_GE(assets.menu_flags->size(), 16u);
  MenuRig rig;
  rig.state().colour = 2;
  for (const auto& [page, set] : {std::pair{MenuPage::kNewGame, 1}, std::pair{MenuPage::kLeaderDetails, 0}}) {
    SCOPED_TRACE(set);
    rig.open(page);
    const present::Framebuffer fb = rig.paint(640, 480);
    std::vector<const MenuWidget*> flags;
    for (const MenuWidget& w : rig.menu->menu_widgets())
      if (w.image_set == 1) flags.push_back(&w);
    ASSERT_EQ(flags.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(flags[i]->image, 2 * 2 + 8 * set + static_cast<int>(i));
      const assets::Sprite& frame = (*assets.menu_flags)[static_cast<std::size_t>(flags[i]->image)];
      // The cloth's middle, as the frame holds it.
      const int fx = frame.w / 2;
      const int fy = 8;
      EXPECT_EQ(at(fb, flags[i]->x + fx, flags[i]->y + fy),
                frame.pixels[static_cast<std::size_t>(fy * frame.w + fx)]);
    }
  }
}

TEST(MenuDraw, NoticeBoxGrowsUpwardForASecondLine) {
  MenuRig rig;
  const std::uint32_t outline = rgb(190, 60, 50);
  const auto box = [&rig, outline](const std::string& notice) {
    rig.state().notice = notice;
    rig.state().notice_time = 1.0;
    const present::Framebuffer fb = rig.paint(640, 480);
    return extent(fb, {0, 300, 640, 180}, outline);
  };
  const WidgetRect one = box(std::string(60, 'x'));
  EXPECT_EQ(one.x, 120);
  EXPECT_EQ(one.y, 406);
  EXPECT_EQ(one.w, 400);
  EXPECT_EQ(one.h, 26);
  const WidgetRect two = box("a\nb");
  const int lh = test::menu::install().assets.text_font->height_scaled(1.0f);
  EXPECT_EQ(two.y, 406 - (lh + 2));
  EXPECT_EQ(two.h, 26 + lh + 2);
  rig.state().notice_time = 0.0;
  EXPECT_EQ(extent(rig.paint(640, 480), {0, 300, 640, 180}, outline).w, 0) << "hidden once its time is up";
}

TEST(MenuDraw, FallbacksWithoutFontBankOrHeads) {
  AppAssets& assets = test::menu::install().assets;
  const std::uint32_t flat = rgb(40, 44, 58);
  MenuRig rig;
  const MenuWidget* quit = nullptr;
  {
    // No text font: no version line, flat buttons lettered in the built-in font.
    Without<present::Font> no_font(assets.text_font);
    const present::Framebuffer fb = rig.paint(640, 480);
    quit = rig.widget(8);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(count(fb, 0, 0, 200, 30, kTextWhite), 0);
    EXPECT_GT(count(fb, quit->x, quit->y, quit->w, quit->h, flat), 0);
    EXPECT_GT(count(fb, quit->x, quit->y, quit->w, quit->h, kTextWhite), 0);
    EXPECT_EQ(at(fb, quit->x, quit->y), rgb(120, 128, 150));
  }
  {
    // No button bank: flat buttons, the texts still in the text font.
    Without<assets::SpriteBank> no_bank(assets.menu_buttons);
    const present::Framebuffer fb = rig.paint(640, 480);
    EXPECT_GT(count(fb, 0, 0, 200, 30, kTextWhite), 0) << "version line";
    EXPECT_GT(count(fb, quit->x, quit->y, quit->w, quit->h, flat), 0);
  }
  const present::Framebuffer banked = rig.paint(640, 480);
  EXPECT_EQ(count(banked, quit->x, quit->y, quit->w, quit->h, flat), 0);

  // No head bank: the Hall of Fame shows no portraits.
  rig.hall_of_fame = rows(1);
  rig.open(MenuPage::kHallOfFame);
  const int px = 288 + 32;
  const int py = 40 + 32;
  EXPECT_NE(at(rig.paint(640, 480), px, py), picture_at(3, px, py));
  Without<assets::HeadBank> no_heads(assets.heads_640);
  EXPECT_EQ(at(rig.paint(640, 480), px, py), picture_at(3, px, py));
}

TEST(MenuDraw, EveryPagePaintsInsideTinyFrames) {
  MenuRig rig;
  rig.hall_of_fame = rows(11);
  rig.state().notice = "a\nb";
  rig.state().notice_time = 1.0;
  for (int page = 0; page <= 10; ++page)
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{3, 2}, std::pair{1, 700}}) {
      rig.open(static_cast<MenuPage>(page), 0);
      rig.state().focus = 26;
      const present::Framebuffer fb = rig.paint(w, h, 1.0f, 1.0f);
      EXPECT_EQ(fb.pixels.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    }
}

// A look at every page, written into the build folder (not compared).
TEST(MenuDraw, WritesEveryPageForAPersonToLookAt) {
  MenuRig rig;
  rig.hall_of_fame = rows(11);
  rig.highlighted = 1;
  rig.describe_scenarios();
  const fs::path out = fs::path(VYR_TEST_PICTURE_DIR).parent_path();
  fs::create_directories(out);
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}})
    for (int page = 0; page <= 10; ++page) {
      rig.open(static_cast<MenuPage>(page), page == 2 ? 0 : 0, page == 3 ? 0 : -1);
      if (page == 3) rig.state().hof_view = 0;
      if (page == 5) rig.state().focus = 26;
      rig.state().notice = page == 9 ? "OVERVIEW UNAVAILABLE - Tutorials\\Tutorial1.txt" : "";
      rig.state().notice_time = page == 9 ? 2.0 : 0.0;
      const present::Framebuffer fb = rig.paint(w, h);
      const std::string name =
          "menu_page_" + std::to_string(page) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      EXPECT_TRUE(present::write_png((out / name).string(), fb.width, fb.height, fb.rgba_bytes(true))) << name;
    }
}

}  // namespace
}  // namespace vyr::game::ui
