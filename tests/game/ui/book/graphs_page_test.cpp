/*
 * Checks the graphs page of the book at two levels: the geometry that chart() computes, and the
 * pixels and button presses that come of it. Each test fills a rig's week history and UI options,
 * asks for a Chart, and compares its range, ticks and points with worked numbers. The drawing
 * tests then render at the same size and probe the framebuffer at coordinates taken from that
 * Chart, so the two calls must see the same world and options. Colours are made distinct per
 * source, which lets a single pixel tell what was drawn there.
 */
#include "game/ui/book/graphs_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/world/world.h"
#include "tests/game/ui/book/book_fixture.h"
#include "tests/game/ui/frame_art_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace vyr::game::ui::book {
namespace {

using vyr::test::ui::at;
using vyr::test::ui::count_pixels;
using vyr::test::ui::solid_sprite;

constexpr std::uint32_t kInk = 0xff0000f1u;
// Added to a sheet index from 0 to 32, this still collides with neither the ink nor a slot colour,
// so a button pixel identifies its exact frame.
constexpr std::uint32_t kButtonBase = 0xff700000u;
// The series colour of each colour slot.
constexpr std::uint32_t kSlotColour[4] = {0xff0000a0u, 0xff0000a1u, 0xff0000a2u, 0xff0000a3u};

// A finished week as the rollover records it: every series of the four
// gangs holds the gang's value.
core::WeekRecord week_of(std::uint32_t n, std::vector<std::int64_t> values) {
  core::WeekRecord w;
  w.week = n;
  w.cash = values;
  w.power = values;
  w.worth = values;
  for (std::int64_t v : values) {
    // The five lists below hold 32 bits, so only cash, power and worth carry a value beyond that
    // range unchanged.
    const auto small = static_cast<std::int32_t>(v);
    w.blocks.push_back(small);
    w.members.push_back(small);
    w.loyalty.push_back(small);
    w.suspicion.push_back(small);
    w.heat.push_back(small);
  }
  return w;
}

// Four gangs in play, gang 0 the player's, with synthetic weekly histories.
struct GraphsRig : test::PageContextRig {
  // Takes the address of the base's ctx, which exists by now because a base is constructed before
  // the members of the derived struct.
  GraphsPage page{&ctx};

  GraphsRig() {
    ui.set_mode(dialog, 12, 12, false);
    assets.ui_640[kGraphButtonSheet] = assets::SpriteBank();
    // Eleven buttons with three frames each: button i owns frames 3i to 3i + 2, and every frame is
    // a solid colour of its own.
    for (int k = 0; k < 33; ++k)
      assets.ui_640[kGraphButtonSheet].push_back(solid_sprite(8, 8, kButtonBase + static_cast<std::uint32_t>(k)));
    assets.text_font = vyr::test::ui::block_font();
    // The page takes its colours from palette entries, so the test colours go in at the indices
    // the page itself names.
    assets.palette.colours[GraphsPage::kInk] = kInk;
    for (std::size_t s = 0; s < 4; ++s) assets.palette.colours[GraphsPage::kSlotInks[s]] = kSlotColour[s];
  }
  void weeks(std::uint32_t first, std::uint32_t count, std::int64_t value = 10) {
    for (std::uint32_t k = 0; k < count; ++k)
      world().week_history.push_back(week_of(first + k, {value, value, value, value}));
  }
  // Uses the same scale and palette as draw() below, so positions from a chart of one size hold
  // for a framebuffer of that size.
  GraphsPage::Chart chart(int w = 640, int h = 480) const {
    return page.chart(book_scale(w, h), assets.palette.colours);
  }
  present::Framebuffer draw(int w = 640, int h = 480) {
    present::Framebuffer fb(w, h);
    fb.clear(0xff000000u);
    page.draw(PageDraw{fb, book_scale(w, h), assets}, -1.0f, -1.0f);
    return fb;
  }
};

std::vector<std::int64_t> tick_values(const GraphsPage::Chart& c) {
  std::vector<std::int64_t> out;
  for (const GraphsPage::Tick& t : c.ticks) out.push_back(t.value);
  return out;
}

TEST(GraphsChart, FrameOfTheChartAtBothLayouts) {
  struct Case {
    int w, h;
    std::vector<int> frame;  // left, caption y, x0, top, width, height, thickness
  };
  // The larger frame is not twice the smaller: the width goes from 426 to 668, not 852. The
  // expected numbers are therefore written out for each layout.
  for (const Case& c : {Case{640, 480, {80, 86, 126, 104, 426, 220, 1}},
                        Case{1280, 960, {265, 238, 337, 265, 668, 339, 2}}}) {
    GraphsRig rig;
    const GraphsPage::Chart k = rig.chart(c.w, c.h);
    EXPECT_EQ(std::vector<int>({k.left, k.caption_y, k.x0, k.top, k.width, k.height, k.thickness}), c.frame)
        << c.w << "x" << c.h;
  }
}

TEST(GraphsChart, NoFinishedWeekDrawsAxesAndTicksOfZeroToOne) {
  GraphsRig rig;
  const GraphsPage::Chart c = rig.chart();
  EXPECT_TRUE(c.weeks.empty());
  // The range 0 to 1 is cut into quarters and truncated to whole numbers, so 0.25, 0.5 and 0.75
  // all give 0 and only the top tick reads 1.
  EXPECT_EQ(tick_values(c), std::vector<std::int64_t>({0, 0, 0, 0, 1}));
  std::vector<std::string> labels;
  for (const GraphsPage::Tick& t : c.ticks) labels.push_back(t.label);
  EXPECT_EQ(labels, std::vector<std::string>({"0", "0", "0", "0", "1"}));
  EXPECT_EQ(c.ticks[0].y, c.top + c.height);
  EXPECT_EQ(c.ticks[4].y, c.top);
  const present::Framebuffer fb = rig.draw();
  EXPECT_EQ(at(fb, c.x0, c.top), kInk);                   // the vertical axis
  EXPECT_EQ(at(fb, c.x0 + c.width - 1, c.top + c.height), kInk);  // the horizontal one
  EXPECT_EQ(at(fb, c.x0 - 4, c.ticks[2].y), kInk);         // a tick
  for (const std::uint32_t colour : kSlotColour) EXPECT_EQ(count_pixels(fb, colour), 0);
}

TEST(GraphsChart, OnlyTheLastEightWeeksWithFiguresShow) {
  GraphsRig rig;
  // Weeks 1 to 11 have figures and week 12 has none. The limit of eight counts only weeks with
  // figures, which leaves 4 to 11; counting week 12 would have dropped week 4.
  rig.weeks(1, 11);
  core::WeekRecord empty;
  empty.week = 12;  // a week without figures is passed over
  rig.world().week_history.push_back(empty);
  const GraphsPage::Chart c = rig.chart();
  std::vector<std::uint32_t> numbers;
  for (const core::WeekRecord* w : c.weeks) numbers.push_back(w->week);
  EXPECT_EQ(numbers, std::vector<std::uint32_t>({4, 5, 6, 7, 8, 9, 10, 11}));
  ASSERT_EQ(c.plots.size(), 4u);
  for (const GraphsPage::Plot& p : c.plots) EXPECT_EQ(p.points.size(), 8u);
}

TEST(GraphsChart, RangeTakesInZeroAndOne) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> values;
    std::int64_t low, high;
  };
  // The range is stretched to include both 0 and 1. All negative values therefore end at 1, not at
  // -5, and all positive ones start at 0, not at 5. This also keeps the span from ever being zero.
  for (const Case& c : {Case{"all negative", {-5, -100, -40, -7}, -100, 1},
                        Case{"all positive", {5, 50, 20, 9}, 0, 50}}) {
    SCOPED_TRACE(c.name);
    GraphsRig rig;
    rig.world().week_history.push_back(week_of(1, c.values));
    const GraphsPage::Chart k = rig.chart();
    EXPECT_EQ(k.low, c.low);
    EXPECT_EQ(k.high, c.high);
    EXPECT_EQ(k.ticks[0].value, c.low);
    EXPECT_EQ(k.ticks[4].value, c.high);
    for (const GraphsPage::Plot& p : k.plots) {
      ASSERT_EQ(p.points.size(), 1u);
      // The point's height is its share of the span, truncated to a pixel. For -5 in the range
      // -100 to 1 that is 220 * 95 / 101 = 206.9, so 206; for 9 in 0 to 50 it is 39.6, so 39.
      EXPECT_EQ(p.points[0].n, static_cast<int>(k.height * (static_cast<double>(c.values[p.gang] - c.low) /
                                                                 static_cast<double>(c.high - c.low))));
    }
  }
}

TEST(GraphsChart, ExtremeAssetsOfBothSignsKeepTheirOrder) {
  GraphsRig rig;
  // Series 1 has to be one of the 64-bit lists, since the extremes below do not survive the cast
  // in week_of().
  rig.ui.graph_series = 1;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The span from kMin to kMax does not fit in a signed 64-bit integer, so a plain subtraction
  // would overflow. Ticks and points must still come out in order and inside the chart.
  rig.world().week_history.push_back(week_of(1, {kMin, kMax, 0, -1}));
  const GraphsPage::Chart c = rig.chart();
  const std::vector<std::int64_t> ticks = tick_values(c);
  EXPECT_EQ(ticks.front(), kMin);
  EXPECT_EQ(ticks.back(), kMax);
  for (std::size_t k = 1; k < ticks.size(); ++k) EXPECT_LT(ticks[k - 1], ticks[k]);
  EXPECT_EQ(c.plots[0].points[0].n, 0);
  EXPECT_EQ(c.plots[1].points[0].n, c.height);
  for (const GraphsPage::Plot& p : c.plots) {
    EXPECT_GE(p.points[0].n, 0);
    EXPECT_LE(p.points[0].n, c.height);
  }
  // kMin has no positive counterpart in 64 bits, so the label cannot be had by simply negating it.
  // The tenth is cut, not rounded: .775 gives .7.
  EXPECT_EQ(GraphsPage::tick_label(kMin), "-9223372036854.7M");
}

TEST(GraphsChart, TickLabels) {
  // Labels truncate toward zero, so -1500 is -1K and 999999 stays 999K. Millions keep one decimal,
  // and there is no larger unit: 3090000000 reads 3090.0M.
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "0"},          {999, "999"},          {-999, "-999"},        {1000, "1K"},
      {-1500, "-1K"},    {999999, "999K"},      {1250000, "1.2M"},     {-2500000, "-2.5M"},
      {-500000, "-500K"}, {1000000, "1.0M"},    {3090000000, "3090.0M"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(GraphsPage::tick_label(value), text) << value;
}

TEST(GraphsChart, OwnGangAloneIsGangZeroWithoutAHumanGangAndTheLegendListsAllInPlay) {
  struct Case {
    const char* name;
    std::int32_t human;  // -1 none
    bool all;
    std::vector<std::size_t> plotted;
  };
  for (const Case& c : {Case{"all", 2, true, {0, 1, 3}}, Case{"own", 2, false, {2}},
                        Case{"no human gang", -1, false, {0}}}) {
    SCOPED_TRACE(c.name);
    GraphsRig rig;
    // The rig starts with gang 0 as the player's, so the flag is cleared everywhere before a case
    // sets its own; with none set, the page falls back to gang 0.
    for (core::GangRecord& g : rig.world().gangs) g.human = 0;
    if (c.human >= 0) rig.world().gangs[static_cast<std::size_t>(c.human)].human = 1;
    // The eliminated gang is the player's own, which shows that being human does not keep a gang
    // on the chart.
    if (c.all) rig.world().gangs[2].active = 0;  // eliminated
    rig.ui.graph_all_gangs = c.all;
    rig.weeks(1, 2);
    std::vector<std::size_t> plotted;
    // chart() returns by value; the loop's reference to its plots member keeps the whole temporary
    // alive until the loop ends.
    for (const GraphsPage::Plot& p : rig.chart().plots) plotted.push_back(p.gang);
    EXPECT_EQ(plotted, c.plotted);
    // The legend names every gang still in play at its colour slot's place.
    const present::Framebuffer fb = rig.draw();
    // Looks for any ink in a 20 by 12 pixel window where each name starts. The legend follows who
    // is in play, not what is plotted, so the own-gang case still expects all four names.
    for (int slot = 0; slot < 4; ++slot) {
      static constexpr int kX[4] = {60, 194, 328, 461};
      int ink = 0;
      for (int y = 428; y < 440; ++y)
        for (int x = kX[slot]; x < kX[slot] + 20; ++x) ink += at(fb, x, y) == kInk ? 1 : 0;
      EXPECT_EQ(ink > 0, rig.world().gangs[static_cast<std::size_t>(slot)].active != 0) << slot;
    }
  }
}

TEST(GraphsDraw, FourBarsStandSideBySideInTheWeeksColumn) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{64, 48}}) {
    SCOPED_TRACE(std::to_string(w));
    GraphsRig rig;
    rig.ui.graph_bars = true;
    // With the range 0 to 40 the smallest bar is a quarter of the chart's height, so every bar has
    // a middle pixel to probe later.
    rig.world().week_history.push_back(week_of(1, {10, 20, 30, 40}));
    const GraphsPage::Chart c = rig.chart(w, h);
    const int q = c.column / 4;
    // Bars stand q apart and are q - 1 wide, leaving one pixel between them: q = 13 gives 12-pixel
    // bars at 0, 13, 26 and 39. Once q - 1 is 1 or less, the width is held at 1 and the step at 2,
    // so bars sit at 0, 2, 4 and 6.
    const bool narrow = q - 1 <= 1;
    ASSERT_EQ(c.plots.size(), 4u);
    for (const GraphsPage::Plot& p : c.plots) {
      const WidgetRect r = GraphsPage::bar_rect(c, p, 0);
      const auto i = static_cast<int>(p.gang);
      EXPECT_EQ(r.x, c.x0 + (narrow ? 2 * i : q * i));
      EXPECT_EQ(r.w, std::max(q - 1, 1));
      EXPECT_EQ(r.y + r.h, c.top + c.height);
    }
    if (narrow) continue;
    const present::Framebuffer fb = rig.draw(w, h);
    for (const GraphsPage::Plot& p : c.plots) {
      const WidgetRect r = GraphsPage::bar_rect(c, p, 0);
      EXPECT_EQ(at(fb, r.x, r.y + r.h / 2), p.colour);
      EXPECT_EQ(at(fb, r.x + r.w - 1, r.y + r.h / 2), p.colour);
      EXPECT_NE(at(fb, r.x + r.w, r.y + r.h / 2), p.colour);  // the pixel between bars
    }
  }
}

TEST(GraphsDraw, LinesJoinTheWeeksAndWithoutAFontNoTextOrTick) {
  for (const bool font : {true, false}) {
    SCOPED_TRACE(font ? "font" : "no font");
    GraphsRig rig;
    if (!font) rig.assets.text_font.reset();
    rig.ui.graph_all_gangs = false;
    rig.world().week_history.push_back(week_of(1, {0, 0, 0, 0}));
    // Only gang 0 is plotted, and it climbs from the bottom of the range to the top, so the
    // midpoint checked below lies on the slanted segment, well away from both markers and the
    // axis.
    rig.world().week_history.push_back(week_of(2, {100, 0, 0, 0}));
    const GraphsPage::Chart c = rig.chart();
    const present::Framebuffer fb = rig.draw();
    const GraphsPage::Point& a = c.plots[0].points[0];
    const GraphsPage::Point& b = c.plots[0].points[1];
    const std::uint32_t colour = kSlotColour[0];
    // The first point has the lowest value and so sits at the level of the horizontal axis; one
    // row higher, the marker's own colour can be told from the axis ink.
    EXPECT_EQ(at(fb, a.x, a.y - 1), colour);                        // markers
    EXPECT_EQ(at(fb, b.x, b.y), colour);
    EXPECT_EQ(at(fb, (a.x + b.x) / 2, (a.y + b.y) / 2), colour);    // the segment between
    EXPECT_EQ(at(fb, c.x0, c.top), kInk);                           // axes in either case
    EXPECT_EQ(at(fb, c.x0 - 4, c.ticks[2].y) == kInk, font);       // a tick only with the font
    int caption = 0;                                                // the axis caption's band
    for (int y = c.caption_y; y < c.caption_y + 6; ++y)
      for (int x = c.left; x < c.left + 40; ++x) caption += at(fb, x, y) == kInk ? 1 : 0;
    EXPECT_EQ(caption > 0, font);
  }
}

TEST(GraphsButtons, LayoutPressesAndTheClampedSeriesShowsPressed) {
  GraphsRig rig;
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
    WidgetList list;
    rig.page.layout(book_scale(w, h), list);
    ASSERT_EQ(list.size(), 11u);
    for (int i = 0; i < 11; ++i) {
      const Widget& b = list.widgets()[static_cast<std::size_t>(i)];
      // Buttons are 35 apart, with 4 extra pixels between the seven series buttons and the four
      // option buttons: button 6 is at 339 and button 7 at 378. At 800 x 600 positions are scaled
      // by 1.25 and truncated, so 129 becomes 161 and 383 becomes 478.
      const int e = (i < 7 ? 129 : 133) + 35 * i;
      EXPECT_EQ(b.id, 100 + i);
      const std::vector<int> want = w == 640 ? std::vector<int>{e, 383, 32, 32}
                                             : std::vector<int>{static_cast<int>(1.25f * static_cast<float>(e)), 478, 40, 40};
      EXPECT_EQ(std::vector<int>({b.rect.x, b.rect.y, b.rect.w, b.rect.h}), want) << i;
    }
  }
  WidgetList list;
  rig.page.layout(book_scale(640, 480), list);
  // Buttons 0 to 6 pick the series, 7 and 8 choose lines or bars, and 9 and 10 choose the own gang
  // or all gangs.
  const auto click = [&](int i) { list.widgets()[static_cast<std::size_t>(i)].on_click(); };
  click(4);
  EXPECT_EQ(rig.ui.graph_series, 4);
  click(8);
  EXPECT_TRUE(rig.ui.graph_bars);
  click(7);
  EXPECT_FALSE(rig.ui.graph_bars);
  click(9);
  EXPECT_FALSE(rig.ui.graph_all_gangs);
  click(10);
  EXPECT_TRUE(rig.ui.graph_all_gangs);
  // One cue, number 0, for each of the five presses above.
  EXPECT_EQ(rig.cues.played, std::vector<int>(5, 0));

  struct Case {
    std::int32_t series;
    int shown;
  };
  // A stored series outside 0 to 6 is clamped to the nearer end, and the chart and the pressed
  // button must agree on the result: 9 shows series 6 and -1 shows series 0.
  for (const Case& c : {Case{9, 6}, Case{-1, 0}, Case{3, 3}}) {
    SCOPED_TRACE(c.series);
    rig.ui.graph_series = c.series;
    rig.ui.graph_bars = true;
    rig.ui.graph_all_gangs = false;
    EXPECT_EQ(rig.chart().series, c.shown);
    const present::Framebuffer fb = rig.draw();
    for (int i = 0; i < 11; ++i) {
      // With bars on and all gangs off, the option buttons held down are 8 and 9 in every case.
      const bool down = i < 7 ? i == c.shown : i == 8 || i == 9;
      EXPECT_EQ(GraphsPage::pressed(rig.ui, i), down) << i;
      const int x = i < 7 ? 129 + 35 * i : 378 + 35 * (i - 7);
      // A raised button shows frame 3i and a pressed one 3i + 1, so button 6 is frame 19 when
      // pressed and 18 otherwise.
      EXPECT_EQ(at(fb, x + 1, 386), kButtonBase + static_cast<std::uint32_t>(3 * i + (down ? 1 : 0))) << i;
    }
  }
}

}  // namespace
}  // namespace vyr::game::ui::book
