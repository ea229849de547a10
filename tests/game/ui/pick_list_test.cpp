// The Rooftop view's pick lists: which lists the layer flags open, how the
// kind names sort, how many rows fit, the scroll arrows and the drawing.
#include "game/ui/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/assets/app_assets.h"
#include "present/framebuffer.h"
#include "tests/game/ui/facts_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui {
namespace {

// A type's place in the names is its place in the table, which is the value a row must lead back
// to.
std::vector<data::BusinessType> types_named(const std::vector<std::string>& names) {
  std::vector<data::BusinessType> t(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) t[i].name = names[i];
  return t;
}

TEST(PickListKinds, NamesSortByTheirLowerCasedBytesAndKeepTableOrderOnTies) {
  const auto types = types_named({"casino hall", "", "Bar", "bar", "Casino Hall", "Zoo"});
  std::vector<std::string> rows;
  std::vector<std::int32_t> values;
  PickList::fill_business_kinds(types, rows, values);
  // Stops the test here if rows are missing, since the ranges below reach six elements in.
  ASSERT_EQ(rows.size(), 5u + 15u) << "the unnamed type is left out";
  ASSERT_EQ(values.size(), rows.size());
  // Types are 0..5, operations 6 + k.
  const std::vector<std::string> head{"Bar", "bar", "Card Game", "Casino", "casino hall", "Casino Hall"};
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 6), head);
  EXPECT_EQ(std::vector<std::int32_t>(values.begin(), values.begin() + 6),
            (std::vector<std::int32_t>{2, 3, 6 + 0, 6 + 1, 0, 4}));
  EXPECT_EQ(rows.back(), "Zoo");
  EXPECT_EQ(values.back(), 5);
}

// A world, assets and the pick lists under test. Sixty named types and the fifteen operations make
// 75 rows.
struct Lists {
  test::FactsWorld fw;
  AppAssets assets;
  PickList pick;
  Lists() {
    assets.economics = test::named_types(60);
    // The lists read the assets through this pointer, so a test can add sprites or a font after
    // construction and before opening a list. A copy of Lists would still point at the original's
    // assets.
    pick.assets = &assets;
  }
  // The lists remember what was open at the last call, so the order of updates matters: a list is
  // filled on the change from closed to open.
  void update(int flags, int height = 600, int scale = 1) {
    pick.update(flags, fw.world, *fw.facts, 0, height, scale);
  }
};

TEST(PickListKinds, SeventyFiveRowsOnASixHundredPixelFrame) {
  Lists l;
  l.update(kKindListFlag | kTabbedKindListFlag);
  ASSERT_TRUE(l.pick.kinds_open);
  ASSERT_TRUE(l.pick.kinds_tabbed_open);
  EXPECT_EQ(l.pick.kinds.rows.size(), 75u);
  // Rows are 9 high and start at y 70: (600 - 70) / 9 = 58.9, cut to 58. The tabbed list starts at
  // 93 and gets 507 / 9 = 56.3, cut to 56.
  EXPECT_EQ(l.pick.kinds.visible, 58);
  EXPECT_TRUE(l.pick.kinds.scrollbar);
  EXPECT_EQ(l.pick.kinds_tabbed.visible, 56);
  EXPECT_EQ(l.pick.kinds_tabbed.y, 93);
  // Six pixels a character without the font, the bar and 4 more.
  EXPECT_EQ(l.pick.kinds.w, 13 + 6 * static_cast<int>(std::string("Counterfeit Press").size()) + 4);
  EXPECT_EQ(l.pick.selected_index(), -1);
  // At scale 2 the frame is 300 design pixels high.
  Lists half;
  half.update(kKindListFlag, 600, 2);
  EXPECT_EQ(half.pick.kinds.visible, (300 - 70) / 9);

  // A list that fits keeps no scroll bar and a narrower box.
  Lists few;
  few.assets.economics = test::named_types(2);
  few.update(kKindListFlag);
  // 2 types and 15 operations; visible stops at the number of rows, not at the 58 that would fit.
  EXPECT_EQ(few.pick.kinds.visible, 17);
  EXPECT_FALSE(few.pick.kinds.scrollbar);
}

TEST(PickListKinds, ScrollArrowsRowsAndTabs) {
  Lists l;
  assets::SpriteBank arrows(2);
  // The width of the first arrow sets the bar's width and the height of the second sets the
  // margin, the height of the clickable area at either end of the bar. The two differ so that
  // mixing them up shows.
  arrows[0].w = 11;
  arrows[1].h = 15;
  l.assets.arrows = arrows;
  assets::SpriteBank icons(102);
  for (int f = 72; f < 75; ++f) icons[static_cast<std::size_t>(f)].w = 30;
  l.assets.window_icons = icons;
  l.update(kKindListFlag);
  // A reference into the pick lists, so the values below are current after each click and update.
  ListBox& k = l.pick.kinds;
  EXPECT_EQ(k.bar_w, 11);
  EXPECT_EQ(k.margin, 15);
  const int bar_x = k.x + k.w - k.bar_w;
  const int bottom = k.y + k.visible * k.row_h;
  struct Click {
    const char* name;
    int x, y;
    bool taken;
    int scroll, selected;
  };
  // The clicks build on one another, so their order matters. Each arrow covers 15 rows of pixels:
  // k.y + 14 is the last of the upper one, k.y + 15 is already the middle, and bottom - 15 is the
  // first of the lower one. The third visible row is row 3 because the list is scrolled by 1. The
  // right and bottom edges are outside.
  const Click clicks[] = {
      {"up at the top: nothing to scroll", bar_x, k.y, true, 0, -1},
      {"down arrow", bar_x + 1, bottom - 1, true, 1, -1},
      {"down arrow again", bar_x + 1, bottom - 15, true, 2, -1},
      {"middle of the bar", bar_x + 1, k.y + 15, true, 2, -1},
      {"up arrow", bar_x, k.y + 14, true, 1, -1},
      {"third visible row", k.x, k.y + 2 * 9, true, 1, 3},
      {"right of the list", k.x + k.w, k.y, false, 1, 3},
      {"below the list", k.x, bottom, false, 1, 3},
  };
  for (const Click& c : clicks) {
    EXPECT_EQ(l.pick.hit(static_cast<float>(c.x), static_cast<float>(c.y), 1), c.taken) << c.name;
    EXPECT_EQ(k.scroll, c.scroll) << c.name;
    EXPECT_EQ(k.selected, c.selected) << c.name;
  }
  // A row number is a place in the sorted list; kind_values turns it into the table's number.
  EXPECT_EQ(l.pick.selected_index(), l.pick.kind_values[3]);
  // Scrolled to the end, the down arrow is taken and changes nothing.
  k.scroll = 75 - k.visible;
  EXPECT_TRUE(l.pick.hit(static_cast<float>(bar_x), static_cast<float>(bottom - 1), 1));
  EXPECT_EQ(k.scroll, 75 - k.visible);

  // The tabs above the tabbed list; that list is read first.
  l.update(kKindListFlag | kTabbedKindListFlag);
  // The tabs are 30 wide from x 400, so an offset of 65 falls on the third, tab 2.
  EXPECT_TRUE(l.pick.hit(400 + 65, 80, 1));
  EXPECT_EQ(l.pick.tab, 2);
  EXPECT_TRUE(l.pick.hit(2 * (400 + 31), 2 * 92, 2)) << "design pixels at scale 2";
  EXPECT_EQ(l.pick.tab, 1);
  // The plain list was given a choice by the clicks above, but the open tabbed list takes
  // precedence even while it has none.
  EXPECT_EQ(l.pick.selected_index(), -1) << "the tabbed list has no choice yet";
  // Closing and opening a list rebuilds it without its choice.
  l.update(0);
  EXPECT_EQ(l.pick.selected_index(), -1);
  l.update(kKindListFlag);
  EXPECT_EQ(l.pick.kinds.selected, -1);
  EXPECT_EQ(l.pick.kinds.scroll, 0);
}

TEST(PickListLieutenants, TheGangsLieutenantsOrNone) {
  Lists l;
  l.update(kLieutenantListFlag);
  ASSERT_TRUE(l.pick.lieutenants_open);
  EXPECT_EQ(l.pick.lieutenants.rows, (std::vector<std::string>{"None"}));
  // Unlike the kind lists, this one opens with its first row chosen.
  EXPECT_EQ(l.pick.lieutenants.selected, 0);
  EXPECT_EQ(l.pick.selected(), 0u) << "the None row names nobody";
  EXPECT_EQ(l.pick.lieutenants.w, 78);

  // Just a and b qualify: the others differ in the first number, differ in the second, or are
  // dead. The returned value is an index into the entities, which entity_id turns into the id the
  // list stores.
  const std::size_t a = l.fw.add_person(0, 28);
  l.fw.add_person(1, 28);
  l.fw.add_person(0, 29);
  const std::size_t b = l.fw.add_person(0, 28);
  const std::size_t dead = l.fw.add_person(0, 28);
  l.fw.world.entities.set_alive(l.fw.world.entities.entities[dead], 0);
  l.update(kLieutenantListFlag);
  EXPECT_EQ(l.pick.lieutenants.rows.size(), 1u) << "filled only when it opens";
  l.update(0);
  EXPECT_EQ(l.pick.selected(), 0u) << "closed";
  // With lieutenants to show, the None row is gone and the first of them is chosen.
  l.update(kLieutenantListFlag);
  EXPECT_EQ(l.pick.lieutenant_ids, (std::vector<std::uint32_t>{core::entity_id(a), core::entity_id(b)}));
  EXPECT_EQ(l.pick.lieutenants.rows[0], l.fw.facts->person_label(a));
  EXPECT_EQ(l.pick.selected(), core::entity_id(a));
  // Row 0 covers y 70 to 78, so y 79 is the first pixel of the second row.
  EXPECT_TRUE(l.pick.hit(400, 70 + 9, 1));
  EXPECT_EQ(l.pick.selected(), core::entity_id(b));
  // A frame too short for the rows scrolls them.
  EXPECT_EQ(l.pick.lieutenants.visible, 2);
  l.update(0);
  // (80 - 70) / 9 leaves room for one row of the two.
  l.update(kLieutenantListFlag, 80);
  EXPECT_EQ(l.pick.lieutenants.visible, 1);
  EXPECT_TRUE(l.pick.lieutenants.scrollbar);
}

TEST(PickListDraw, BackgroundSelectionAndTextOnlyWithTheFont) {
  // Both passes must give the same background and selection colours; just the text depends on the
  // font.
  for (const bool font : {false, true}) {
    Lists l;
    l.assets.palette.valid = true;
    l.assets.palette.colours[240] = 0xff0000f0u;
    l.assets.palette.colours[251] = 0xff0000fbu;
    if (font) l.assets.text_font = vyr::test::ui::block_font();
    l.assets.economics = test::named_types(3);
    l.update(kKindListFlag);
    l.pick.kinds.selected = 1;
    present::Framebuffer fb(1100, 700);
    fb.clear(0xffffffffu);
    l.pick.draw(fb, 2);
    auto px = [&fb](int x, int y) { return fb.pixels[static_cast<std::size_t>(y * fb.width + x)]; };
    // Row height and width are read back from the list, so the sample points hold with and without
    // the font.
    const int rh = l.pick.kinds.row_h;
    const int w = l.pick.kinds.w;
    // The last column of the doubled box is clear of the text, which starts at the left; the
    // sample at 2 x 400 - 1 is one pixel outside the box and must keep the clear colour.
    EXPECT_EQ(px(2 * 400 + 2 * w - 1, 2 * 70), 0xff0000f0u) << font;  // row 0, right end: background
    EXPECT_EQ(px(2 * 400 + 2 * w - 1, 2 * (70 + rh)), 0xff0000fbu) << font;  // row 1: selected
    EXPECT_EQ(px(2 * 400 - 1, 2 * 70), 0xffffffffu) << font;
    // The first letter of row 0 at (x + 2, y), twice as large.
    const bool text = px(2 * 402 + 1, 2 * 70 + 1) != 0xff0000f0u;
    EXPECT_EQ(text, font);
  }
}

}  // namespace
}  // namespace vyr::game::ui
