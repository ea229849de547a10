#pragma once
// The ledger: the accounts spread's right page (kind 7). A read-only
// statement of the player's gang for the week: the income and outgoings
// columns, profit, tax, the risky money and its risk word, the money in the
// safe, the assets and the total wealth, and a stamp when the last payroll
// was not met in full. Its one widget is the close tab, there only while the
// gang has a living accountant. Everything is read afresh on every call.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/book/book_screen.h"

namespace vyr::game::ui::book {

inline constexpr std::int32_t kIdLedgerClose = 146;
inline constexpr const char* kLedgerSheet = "AccountantRightScreen.spr";

class LedgerPage : public BookPage {
 public:
  // Palette entries of the statement's ink and of the week line.
  static constexpr std::size_t kInk = 146;
  static constexpr std::size_t kWeekInk = 177;

  explicit LedgerPage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;

  void layout(const PageSpace& space, WidgetList& out) const override;
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw(const PageDraw& draw) const;
  // The close tab: ends the running accountant action; the ledger opened by
  // action 0 gives way to the map.
  void close() const;

  // One text of the statement at its point, in a palette entry's ink.
  struct Line {
    PagePoint at;
    std::string text;
    std::size_t ink = kInk;
  };
  // The week line, then every caption and amount, in drawing order.
  std::vector<Line> lines() const;
  // The payroll stamp's frame of the ledger sheet and where it stands; -1
  // for none (wages paid in full, or no gang).
  struct Stamp {
    int frame = -1;
    PagePoint at;
  };
  Stamp stamp() const;

  // "Week 3 of 20" in a game won by power after a number of weeks, else
  // "Week 3" (week is the 0-based counter).
  static std::string week_line(std::uint32_t week, std::int32_t goal_kind, std::int32_t goal_weeks);
  // The risk word of a level, clamped to 0..4.
  static const char* risk_word(std::int32_t level);
};

}  // namespace vyr::game::ui::book
