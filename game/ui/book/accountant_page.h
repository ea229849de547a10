#pragma once
// The accountant page: the book's left page of kind 7. It shows the gang's
// accountant on a person card (portrait, names, wages, intelligence, the
// sack, kill, pay and tax-evasion buttons) and, below it, either five action
// slots or the pay-tax button, and his books of the last weeks. The page
// remembers nothing itself: its mode, running action and open tools live in
// the UiState.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

class AccountantPage : public BookPage {
 public:
  explicit AccountantPage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;
  // The picture of a person's face; installed by the application from the
  // book's portrait cache. Empty, or a null answer, draws no portrait.
  std::function<const assets::Sprite*(std::uint64_t person)> portrait;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw(const PageDraw& draw, float px, float py) const;

  // The human gang's accountant (entity index) while he is alive.
  std::optional<std::uint64_t> accountant() const;
};

}  // namespace vyr::game::ui::book
