#pragma once
// The least chrome round the spread: the dialog request's confirm strip
// (its YES and NO, its single button, or nothing under a please-wait plate)
// and the plate the request is drawn on. It has no tabs and no tail.
#include <cstdint>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

// Widget ids of the confirm strip.
inline constexpr std::int32_t kConfirmYesId = 8960;
inline constexpr std::int32_t kConfirmNoId = 8961;
inline constexpr std::int32_t kConfirmOkId = 8962;

class ConfirmChrome : public SpreadChrome {
 public:
  explicit ConfirmChrome(const BookContext* context) : context_(context) {}

  void layout_confirm(const PageSpace& space, WidgetList& out) const override;
  void layout_tabs(const PageSpace& /*space*/, WidgetList& /*out*/) const override {}
  void layout_tail(const PageSpace& /*space*/, WidgetList& /*out*/) const override {}
  // The plate, in the spread part, while the request is open.
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;

  // The single button's design rectangle: centred in the plate, the size
  // of its frame of the button bank (55 x 30 without it).
  WidgetRect single_button(std::int32_t buttons) const;

 private:
  const BookContext* context_;
};

}  // namespace vyr::game::ui::book
