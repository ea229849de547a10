#pragma once
// The controls of the book's newspaper: a tab for each section that has
// stories, the page arrows, the book's tabs to other spreads and the fold
// that puts the paper away. The paper itself is drawn by the application's
// newspaper hook; this page draws nothing.
#include <cstdint>
#include <functional>

#include "game/ui/book/book_screen.h"
#include "game/ui/page_draw.h"

namespace vyr::game::ui::book {

class NewsPage : public BookPage {
 public:
  // The widgets of the page, in hit order.
  static constexpr std::int32_t kSectionTabId = 101;  // + 0..6
  static constexpr std::int32_t kPreviousPageId = 108;
  static constexpr std::int32_t kNextPageId = 109;
  static constexpr std::int32_t kFoldId = 9984;
  static constexpr std::int32_t kAnywhereId = 9985;
  static constexpr int kSections = 7;

  explicit NewsPage(const BookContext* context) : context(context) {}

  void layout(const PageSpace& space, WidgetList& out) const override;

  // The section on show: a stored value outside 0..6 (an older layout's
  // state, a bad script) counts as the front section.
  static std::int32_t shown_section(const UiState& ui);
  // The page on show of the section on show (always 0 for the front).
  static std::int32_t shown_page(const UiState& ui);

  const BookContext* context = nullptr;
  // Closes the book and returns to the street.
  std::function<void()> leave_book;
  // The number of pages the paper on show lays out for a section.
  std::function<int(int)> page_count;

 private:
  void put_away(bool anywhere) const;
};

// The screen box of a frame of the news bank (its 800 x 600 twin with the
// larger art) placed at the point with its anchor; the point with no size
// when the bank lacks the frame.
WidgetRect news_frame_rect(const PageSpace& space, const AppAssets& assets, PagePoint point, int frame);

// Puts a news page into the book's news slot and returns it.
NewsPage& install_news_page(BookScreen& book);

}  // namespace vyr::game::ui::book
