#pragma once
// The lawyer spread's right page while the gang has no living lawyer: the
// men on the city's most-wanted list, one row each, while the lawyer's
// wanted tab is open. It has no widgets.
#include <cstdint>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

// The colour of a listed man by his gang's colour slot.
inline constexpr std::uint32_t kWantedGangColours[4] = {0xff4d25d7u, 0xff00ce00u, 0xffd39c6bu, 0xff1990f2u};
// The most rows the page shows.
inline constexpr int kWantedRows = 6;

class MostWantedPage : public BookPage {
 public:
  explicit MostWantedPage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;

  void layout(const PageSpace& /*space*/, WidgetList& /*out*/) const override {}
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  // Draws the list; nothing unless the lawyer's open report tab is 0.
  void draw(const PageDraw& draw) const;
};

}  // namespace vyr::game::ui::book
