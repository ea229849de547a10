#pragma once
// The accountant page: the book's left page of kind 7. It shows the gang's
// accountant on a person card (portrait, names, wages, intelligence, the
// sack, kill, pay and tax-evasion buttons) and, below it, either five action
// slots or the pay-tax button, and his books of the last weeks. The page
// remembers nothing itself: its mode, running action and open tools live in
// the UiState.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

// Widget ids of the page.
inline constexpr std::int32_t kIdAcctSack = 101;
inline constexpr std::int32_t kIdAcctKill = 102;
inline constexpr std::int32_t kIdAcctEvasion = 103;
inline constexpr std::int32_t kIdAcctPay = 106;
inline constexpr std::int32_t kIdAcctBooksClose = 110;
inline constexpr std::int32_t kIdAcctActionsMode = 118;
inline constexpr std::int32_t kIdAcctTaxMode = 119;
inline constexpr std::int32_t kIdAcctAction0 = 719;  // 719..723
inline constexpr std::int32_t kIdAcctPayTax = 729;

inline constexpr const char* kAccountantSheet = "AccountantLeftScreen.spr";
inline constexpr const char* kAccountantSheet1 = "AccountantLeftScreen1.spr";

// The sack and kill questions are cut to this many characters.
inline constexpr std::size_t kAccountantQuestionLimit = 159;

class AccountantPage : public BookPage {
 public:
  // Values of `accountant_mode`.
  static constexpr std::int32_t kActionsMode = 1;
  static constexpr std::int32_t kTaxMode = 2;
  static constexpr int kActionCount = 5;
  // States of an action slot and of the pay-tax button.
  static constexpr int kIdle = 0;
  static constexpr int kRunning = 1;
  static constexpr int kDisabled = 2;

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
  // The accountant is a captive, under arrest or in prison.
  bool accountant_held() const;
  // Each slot's state: running, idle or disabled.
  std::array<int, kActionCount> action_states() const;
  bool tax_mode_blocked() const;
  // 0 usable or 2 disabled; kept in `tax_button_cache`, which answers
  // while the accountant is held.
  int tax_button_state() const;

  // The books' texts: a figure per week row, the newest first (empty
  // without an accountant), and the uncovered amount, never below $0.
  struct BookLines {
    std::array<std::string, 8> figures;
    std::string uncovered;
  };
  BookLines books() const;

  // What the slot's button does: ends or starts action i.
  void press_action(int i) const;
  // Ends the action by its number; the running action's number stays.
  void cancel_action(int action) const;
  // Raises the sack (or kill) question about the accountant.
  void confirm_dismissal(bool kill) const;
  // The tooltip number under the pointer, 0 none.
  int tooltip_at(const PageSpace& space, float px, float py) const;

 private:
  UiState& ui() const { return *ctx->ui; }
  void cue(int c) const;
  void draw_card(const PageDraw& draw, std::uint64_t person) const;
  void draw_books(const PageDraw& draw) const;
  void draw_tooltip(const PageDraw& draw, float px, float py) const;
};

}  // namespace vyr::game::ui::book
