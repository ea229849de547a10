/*
 * Turns the world's weekly history into a line or bar chart and runs the buttons that choose what
 * it shows. A button press only writes the choice into the UiState; the next draw reads it back,
 * so no chart data is kept between frames. For each draw, chart() picks weeks and gangs, finds the
 * value range and converts values to pixels, and draw() paints that result along with buttons,
 * labels and legend. The small and big art use separate measurements, and entry points that need
 * the context return early when it is incomplete.
 */
#include "game/ui/book/graphs_page.h"

#include <algorithm>
#include <cstdio>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/layout_tables.h"
#include "game/ui/world_facts.h"

namespace vyr::game::ui::book {

namespace {

struct SeriesNames {
  const char* title;
  const char* caption;
};
constexpr std::array<SeriesNames, GraphsPage::kSeriesCount> kSeries = {{
    {"Overall Power Rating", "Power (%)"},
    {"Assets", "Assets ($)"},
    {"Territory Controlled", "Territory (Blocks)"},
    {"Manpower", "Manpower"},
    {"Gang Loyalty", "Loyalty (%)"},
    {"Crimes", "Crimes"},
    {"Suspicion", "Suspicion"},
}};

constexpr PagePoint kTitlePoint{110, 56, 146, 67};
constexpr std::array<PagePoint, 4> kLegendPoints = {
    {{60, 434, 74, 543}, {194, 434, 241, 543}, {328, 434, 408, 543}, {461, 434, 575, 543}}};
// The buttons at the small art: fixed places along the bottom.
constexpr int kButtonX6 = 129;
// The two option pairs start 4 units further right than an eighth series button would: 129 + 7 *
// 35 = 374, against 378.
constexpr int kViewButtonX6 = 378;
constexpr int kButtonY6 = 385;
constexpr int kButtonPitch6 = 35;

// A design length times the scale, truncated.
int times(float length, float scale) { return static_cast<int>(length * scale); }

// A week's vectors may be shorter than the gang list, so a gang without an entry reads as 0
// instead of running past the end.
template <typename T>
std::int64_t at_or_zero(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? static_cast<std::int64_t>(v[i]) : 0;
}

bool ready(const BookContext* ctx) {
  return ctx != nullptr && ctx->ui != nullptr && ctx->app != nullptr && ctx->app->world != nullptr;
}

// Squares of side t along the segment from (x1, y1) to (x2, y2), both ends
// included.
void draw_segment(present::Framebuffer& fb, int x1, int y1, int x2, int y2, int t, std::uint32_t colour) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  // One step per pixel of the longer axis leaves no gaps. From (0, 0) to (4, 2), m is 4 and the
  // squares fall at y 0, 0, 1, 1, 2.
  const int m = std::max(std::abs(dx), std::abs(dy));
  // Two equal points give m = 0; the loop still runs once, and this keeps its division from being
  // by zero.
  const int steps = std::max(m, 1);
  for (int k = 0; k <= m; ++k)
    fb.fill_rect(x1 + dx * k / steps - t / 2, y1 + dy * k / steps - t / 2, t, t, colour);
}

}  // namespace

// ------------------------------------------------------------- readings

int GraphsPage::series_index(const UiState& ui) { return std::clamp(ui.graph_series, 0, kSeriesCount - 1); }

// Exactly one series button and one button of each option pair read as pressed, because the series
// is clamped and each pair tests the two sides of one flag.
bool GraphsPage::pressed(const UiState& ui, int i) {
  if (i < kSeriesCount) return series_index(ui) == i;
  switch (i) {
    case kButtonLines: return !ui.graph_bars;
    case kButtonBars: return ui.graph_bars;
    case kButtonOwnGang: return !ui.graph_all_gangs;
    case kButtonAllGangs: return ui.graph_all_gangs;
    default: return false;
  }
}

// The index is not checked here or in axis_caption, so callers must pass 0..6, as series_index
// returns.
const char* GraphsPage::title(int series) { return kSeries[static_cast<std::size_t>(series)].title; }
const char* GraphsPage::axis_caption(int series) { return kSeries[static_cast<std::size_t>(series)].caption; }

std::int64_t GraphsPage::series_value(const core::WeekRecord& week, int series, std::size_t gang) {
  switch (series) {
    case 0: return at_or_zero(week.power, gang);
    case 1: return at_or_zero(week.worth, gang);
    case 2: return at_or_zero(week.blocks, gang);
    case 3: return at_or_zero(week.members, gang);
    case 4: return at_or_zero(week.loyalty, gang);
    case 5: return at_or_zero(week.suspicion, gang);  // the crimes the justice counter holds
    // The series titled "Suspicion" reads `heat`, while `suspicion` feeds "Crimes" above; matching
    // fields to titles by name would change both charts.
    case 6: return at_or_zero(week.heat, gang);
    default: return 0;
  }
}

std::string GraphsPage::tick_label(std::int64_t value) {
  // Negating as unsigned keeps the lowest 64-bit value defined. The sign is printed from `value`
  // and the decimal from the magnitude, both truncated: -1560000 gives -1 and 5, so "-1.5M".
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char text[48];
  if (magnitude < 1000)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  else if (magnitude < 1000000)
    std::snprintf(text, sizeof text, "%lldK", static_cast<long long>(value / 1000));
  else
    std::snprintf(text, sizeof text, "%lld.%lldM", static_cast<long long>(value / 1000000),
                  static_cast<long long>(magnitude % 1000000 / 100000));
  return text;
}

GraphsPage::Chart GraphsPage::chart(const PageSpace& space, const assets::PaletteColours& palette) const {
  Chart c;
  if (!ready(ctx)) return c;
  const core::World& world = *ctx->app->world;
  const UiState& ui = *ctx->ui;
  c.series = series_index(ui);

  // The last eight weeks that have figures, oldest first.
  for (auto it = world.week_history.rbegin(); it != world.week_history.rend() && c.weeks.size() < kWeeksShown; ++it)
    if (!it->power.empty()) c.weeks.push_back(&*it);
  std::reverse(c.weeks.begin(), c.weeks.end());

  const auto own = static_cast<std::size_t>(WorldFacts::human_gang_or_zero(world));
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    // Gangs out of play get no plot, not even the player's own.
    if (world.gangs[g].active == 0 || (!ui.graph_all_gangs && g != own)) continue;
    Plot p;
    p.gang = g;
    // The colour follows the gang's slot, not its record index; the slot must be below 4 because
    // the array access is unchecked.
    p.colour = palette[kSlotInks[WorldFacts::gang_slot(world, static_cast<std::int64_t>(g))]];
    c.plots.push_back(p);
  }
  for (const core::WeekRecord* w : c.weeks)
    for (const Plot& p : c.plots) {
      // The range starts at 0..1 and only widens, so zero stays on the axis and an empty or
      // all-zero history still has a span of 1.
      const std::int64_t v = series_value(*w, c.series, p.gang);
      c.low = std::min(c.low, v);
      c.high = std::max(c.high, v);
    }

  const float s = space.scale;
  const bool big = space.hires != 0;
  // At the small art, lengths use the scale cut to three decimals, while the origin, left edge and
  // caption height use it in full.
  const float u = big ? s : static_cast<float>(static_cast<int>(1000.0f * s)) / 1000.0f;
  c.left = space.ox + times(big ? 100.0f : 80.0f, s);
  c.caption_y = space.oy + times(big ? 107.0f : 86.0f, s);
  const float inset = big ? 58.0f : 46.0f;
  const float head = big ? 22.0f : 18.0f;
  c.x0 = c.left + times(inset, u);
  c.top = c.caption_y + times(head, u);
  // At the small art and scale 1 the width is 480 - 8 - 46 = 426, the height 266 - 18 - 28 = 220,
  // and a week's column 426 / 8 = 53.
  c.width = times(big ? 600.0f : 480.0f, u) - times(8.0f, u) - times(inset, u);
  c.height = times(big ? 329.0f : 266.0f, u) - times(head, u) - times(big ? 36.0f : 28.0f, u);
  c.thickness = std::max(1, static_cast<int>(space.design_scale + 0.5f));
  c.column = c.width / static_cast<int>(kWeeksShown);

  // Differences of the range are taken in 128 bits: values of opposite
  // extreme signs overflow 64.
  const __int128 span = static_cast<__int128>(c.high) - c.low;
  // Five ticks divide the range into quarters. For 0..100 and a height of 220, k = 1 has value 25
  // and lies 55 pixels above the axis.
  for (int k = 0; k < 5; ++k) {
    Tick& t = c.ticks[static_cast<std::size_t>(k)];
    t.value = static_cast<std::int64_t>(c.low + span * k / 4);
    t.y = c.top + c.height - c.height * k / 4;
    t.label = tick_label(t.value);
  }
  const double d = span > 0 ? static_cast<double>(span) : 1.0;
  for (Plot& p : c.plots) {
    for (std::size_t j = 0; j < c.weeks.size(); ++j) {
      const __int128 above = static_cast<__int128>(series_value(*c.weeks[j], c.series, p.gang)) - c.low;
      const double n = static_cast<double>(c.height) * (static_cast<double>(above) / d);
      Point pt;
      pt.n = static_cast<int>(std::clamp(n, 0.0, static_cast<double>(c.height)));
      // A sixteenth of the width is half a column, which centres the point in its week. With fewer
      // than eight weeks the columns fill from the left.
      pt.x = c.x0 + c.width / 16 + static_cast<int>(j) * c.column;
      pt.y = c.top + c.height - pt.n;
      p.points.push_back(pt);
    }
  }
  return c;
}

WidgetRect GraphsPage::bar_rect(const Chart& chart, const Plot& plot, std::size_t week) {
  // Each column has four places chosen by gang index, so a gang's bar stays put when the others
  // are hidden. A column of 53 gives q = 13 and bars 12 wide with a one-pixel gap; gang 2 starts
  // 26 in. Columns under 12 fall back to one-pixel bars every two pixels. A zero value still gets
  // a bar one pixel high.
  const int q = chart.column / 4;
  const int b = q - 1;
  const auto i = static_cast<int>(plot.gang);
  const Point& pt = plot.points[week];
  return {chart.x0 + static_cast<int>(week) * chart.column + (b > 1 ? i * q : i * 2), pt.y, std::max(b, 1),
          std::max(pt.n, 1)};
}

// ---------------------------------------------------------------- layout

void GraphsPage::press(int i) const {
  if (!ready(ctx) || i < 0 || i >= kButtonCount) return;
  UiState& ui = *ctx->ui;
  if (i < kSeriesCount)
    ui.graph_series = i;
  else if (i <= kButtonBars)
    ui.graph_bars = i == kButtonBars;
  else
    ui.graph_all_gangs = i == kButtonAllGangs;
  if (ctx->cues != nullptr) ctx->cues->play_cue(0);
}

void GraphsPage::layout(const PageSpace& space, WidgetList& out) const {
  if (!ready(ctx)) return;
  const float s = space.scale;
  const bool big = space.hires != 0;
  for (int i = 0; i < kButtonCount; ++i) {
    // For button 7 this gives 133 + 245 = 378, agreeing with kViewButtonX6; the big art multiplies
    // the same design figures by 1.25.
    const float e = static_cast<float>((i < kSeriesCount ? 129 : 133) + 35 * i);
    const WidgetRect r = big ? WidgetRect{space.ox + times(1.25f * e, s), space.oy + times(478.75f, s),
                                          times(40.0f, s), times(40.0f, s)}
                             : WidgetRect{space.ox + times(e, s), space.oy + times(383.0f, s), times(32.0f, s),
                                          times(32.0f, s)};
    out.add(kIdGraphButton0 + i, r, [this, i] { press(i); });
  }
}

// --------------------------------------------------------------- drawing

void GraphsPage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  if (part == DrawPart::kPage) draw(pd, px, py);
}

void GraphsPage::draw(const PageDraw& pd, float /*px*/, float /*py*/) const {
  if (!ready(ctx)) return;
  const core::World& world = *ctx->app->world;
  const UiState& ui = *ctx->ui;
  const AppAssets& as = pd.assets;
  const PageSpace& space = pd.space;
  const std::uint32_t ink = as.palette.colours[kInk];
  const int series = series_index(ui);

  draw_frame_at_point(pd, interface_bank(as.ui_640, kGraphPlateSheet), 0, pp(kBGraphPlate[0]));
  pd.text(kTitlePoint, title(series), ink);

  const assets::SpriteBank* buttons = interface_bank(as.ui_640, kGraphButtonSheet);
  for (int i = 0; i < kButtonCount; ++i) {
    const bool view = i >= kSeriesCount;
    const int k = view ? i - kSeriesCount : i;
    const PagePoint at{static_cast<std::int16_t>((view ? kViewButtonX6 : kButtonX6) + kButtonPitch6 * k), kButtonY6,
                       static_cast<std::int16_t>((view ? kBGraphView0 : kBGraphIcon0)[0].x8 + k * kGraphIconPitch8[0]),
                       kBGraphIcon0[0].y8};
    // Frames advance by three per button, the pressed picture following the normal one: button 8
    // uses 24 or 25.
    draw_frame_at_point(pd, buttons, 3 * i + (pressed(ui, i) ? 1 : 0), at);
  }

  const Chart c = chart(space, as.palette.colours);
  const int t = c.thickness;
  pd.fb.blend_rect(c.x0, c.top, t, c.height + t, ink, 255);
  pd.fb.blend_rect(c.x0, c.top + c.height, c.width, t, ink, 255);

  // Without a valid font the tick marks go too, but axes and plots are still drawn.
  const present::Font* font = as.text_font && as.text_font->valid ? &*as.text_font : nullptr;
  if (font != nullptr) {
    const float fs = space.design_scale;
    const bool big = space.hires != 0;
    font->draw_scaled(pd.fb, c.left, c.caption_y, axis_caption(series), ink, fs);
    for (const Tick& tick : c.ticks) {
      pd.fb.blend_rect(c.x0 - 4 * t, tick.y, 4 * t, t, ink, 255);
      font->draw_scaled(pd.fb, c.left, tick.y - times(big ? 7.5f : 6.0f, space.scale), tick.label, ink, fs);
    }
    const int below = c.top + c.height;
    font->draw_scaled_centred(pd.fb, c.x0 + c.width / 2, below + times(big ? 15.0f : 12.0f, space.scale), "Week",
                              ink, fs);
    for (std::size_t j = 0; j < c.weeks.size(); ++j) {
      const std::string number = std::to_string(c.weeks[j]->week);
      font->draw_scaled_centred(pd.fb, c.x0 + c.width / 16 + static_cast<int>(j) * c.column, below + t, number, ink,
                                fs);
    }
  }

  for (const Plot& p : c.plots) {
    for (std::size_t j = 0; j < p.points.size(); ++j) {
      const Point& pt = p.points[j];
      if (ui.graph_bars) {
        const WidgetRect r = bar_rect(c, p, j);
        pd.fb.fill_rect(r.x, r.y, r.w, r.h, p.colour);
        continue;
      }
      if (j > 0) draw_segment(pd.fb, p.points[j - 1].x, p.points[j - 1].y, pt.x, pt.y, t, p.colour);
      pd.fb.fill_rect(pt.x - t, pt.y - t, 2 * t, 2 * t, p.colour);
    }
  }

  // The legend names every gang in play even when only the player's is plotted, each at its slot's
  // place.
  for (std::size_t g = 0; g < world.gangs.size(); ++g) {
    if (world.gangs[g].active == 0) continue;
    pd.text(kLegendPoints[WorldFacts::gang_slot(world, static_cast<std::int64_t>(g))], world.gangs[g].name, ink);
  }
}

}  // namespace vyr::game::ui::book
