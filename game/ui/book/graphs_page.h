#pragma once
// The graphs: the book's spread of kind 12, a chart of the gangs' weekly
// history. One of seven series over the last eight finished weeks, as lines
// or bars, for the player's gang alone or for every gang still in play;
// eleven buttons along the bottom choose the series and the two options,
// which live in the UiState. The chart is worked out afresh on every draw.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/book/book_screen.h"

namespace vyr::core {
struct WeekRecord;
}

namespace vyr::game::ui::book {

inline constexpr std::int32_t kIdGraphButton0 = 100;  // 100..110
inline constexpr const char* kGraphPlateSheet = "GraphScreen1.spr";
inline constexpr const char* kGraphButtonSheet = "GraphScreen.spr";

class GraphsPage : public BookPage {
 public:
  static constexpr int kSeriesCount = 7;
  static constexpr int kButtonCount = 11;
  static constexpr int kButtonLines = 7;
  static constexpr int kButtonBars = 8;
  static constexpr int kButtonOwnGang = 9;
  static constexpr int kButtonAllGangs = 10;
  static constexpr std::size_t kWeeksShown = 8;
  // Palette entries: text, axes and ticks; and each colour slot's series.
  static constexpr std::size_t kInk = 21;
  static constexpr std::array<std::size_t, 4> kSlotInks = {188, 8, 227, 209};

  explicit GraphsPage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw(const PageDraw& draw, float px, float py) const;
  // Button i's action: choose a series, lines or bars, own gang or all.
  void press(int i) const;

  // The series shown: `graph_series` clamped to 0..6.
  static int series_index(const UiState& ui);
  // Button i shows as pressed.
  static bool pressed(const UiState& ui, int i);
  static const char* title(int series);
  static const char* axis_caption(int series);
  // A week's value of the series for a gang; 0 past the record's vectors.
  static std::int64_t series_value(const core::WeekRecord& week, int series, std::size_t gang);
  // A tick's label: "999", "-500K", "1.2M".
  static std::string tick_label(std::int64_t value);

  // Everything the chart draws, in frame pixels.
  struct Tick {
    std::int64_t value = 0;
    int y = 0;
    std::string label;
  };
  struct Point {
    int x = 0;
    int y = 0;
    int n = 0;  // the value's height above the axis
  };
  struct Plot {
    std::size_t gang = 0;
    std::uint32_t colour = 0;
    std::vector<Point> points;  // one per week shown
  };
  struct Chart {
    int series = 0;
    std::vector<const core::WeekRecord*> weeks;  // oldest first
    std::int64_t low = 0;                        // the range, low..high
    std::int64_t high = 1;
    int left = 0;
    int caption_y = 0;
    int x0 = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int thickness = 1;
    int column = 0;  // one week's column width
    std::array<Tick, 5> ticks{};
    std::vector<Plot> plots;  // in gang record order
  };
  Chart chart(const PageSpace& space, const assets::PaletteColours& palette) const;
  // The bar of a plot's point: x, y, w, h.
  static WidgetRect bar_rect(const Chart& chart, const Plot& plot, std::size_t week);
};

}  // namespace vyr::game::ui::book
