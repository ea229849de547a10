#pragma once
// The diplomacy page: the book's spread of kind 14. Its left page shows the
// other gangs: a tab per gang in play, the chosen gang's card with its boss
// and the stance chips the player sets with a click, the gang's clipboard,
// and the snitch, who names a rival's unknown hoods for a price. Its right
// page lists the chosen gang's members the player knows, four at a time,
// sorted by a skill, with the selected member's skill sheet. Everything the
// page remembers lives in the UiState.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/ui/book/book_screen.h"

namespace vyr::assets {
struct Sprite;
}
namespace vyr::core {
struct Entity;
class World;
}  // namespace vyr::core

namespace vyr::game::ui::book {

// Widget ids of the page.
inline constexpr std::int32_t kIdStanceChip0 = 100;  // 100..104
inline constexpr std::int32_t kIdSnitchPay = 116;
inline constexpr std::int32_t kIdMemberDeselect = 164;
inline constexpr std::int32_t kIdMemberClose = 165;
inline constexpr std::int32_t kIdMemberRow0 = 166;  // 166..169
inline constexpr std::int32_t kIdMemberScrollUp = 231;
inline constexpr std::int32_t kIdMemberScrollDown = 232;
inline constexpr std::int32_t kIdDiplomacyMap = 708;
inline constexpr std::int32_t kIdGangTab0 = 709;    // 709..712, by colour slot
inline constexpr std::int32_t kIdRivalTab0 = 714;   // 714..716
inline constexpr std::int32_t kIdMemberColumn0 = 743;  // 743..753
inline constexpr std::int32_t kIdSnitchChip0 = 9248;   // 9248 + gang

// The sheets only this page draws from.
inline constexpr const char* kDiplomacySheet = "DiplomacyScreen.spr";
inline constexpr const char* kDiplomacySheet1 = "DiplomacyScreen1.spr";

// Stances a gang holds toward another, 0 Alliance .. 4 War.
inline constexpr int kStanceWar = 4;
// Where no stance byte can be read.
inline constexpr int kStanceNeutral = 2;

class DiplomacyPage : public BookPage {
 public:
  static constexpr int kRowsShown = 4;
  static constexpr std::size_t kMaxRivals = 3;

  explicit DiplomacyPage(const BookContext* context) : ctx(context) {}

  // A person's composed portrait by entity index, or none; installed by the
  // application.
  std::function<const assets::Sprite*(std::uint64_t)> portrait;
  const BookContext* ctx = nullptr;

  void layout(const PageSpace& space, WidgetList& out) const override;
  // The right page's widgets, while the right page is the member list.
  void layout_cards(const PageSpace& space, WidgetList& out) const;
  // The book asks for the cards (left page), the page (the member list)
  // and the overlay (the snitch's offer).
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw_cards(const PageDraw& draw, float px, float py) const;
  void draw(const PageDraw& draw, float px, float py) const;
  void draw_overlay(const PageDraw& draw) const;

  // The gangs in play other than the player's, in record order, at most
  // three.
  std::vector<std::uint64_t> rivals() const;
  // The shown gang's living men of subtypes 26..30 the player knows, in
  // store order, stable-sorted by the sort column, best first.
  std::vector<std::uint64_t> known_members() const;
  // The clipboard's pick: scrolls the list to the person and selects him.
  void pick(std::uint64_t person) const;
  // The pay button: asks the snitch; a success closes the offer.
  void pay_snitch() const;

  // n half stars from the point: n/2 full stars, then a half star when n
  // is odd.
  static void draw_stars(const PageDraw& draw, int half_stars, PagePoint from);
  void draw_portrait(const PageDraw& draw, std::uint64_t person, PagePoint at) const;

  // The ink of a member's names: the warning ink for a man of the player's
  // own gang paid more than 20 below his demand, else the normal ink.
  std::uint32_t member_ink(const core::Entity& person) const;

  // The stored gang of the card when it names a gang in play, else -1.
  int shown_gang() const;
  // The player's stance toward g, and g's stance toward the player as it
  // stood at the last week's rollover (2 where either cannot be read).
  int own_stance(int g) const;
  int their_stance(int g) const;

 private:
  UiState& ui() const { return *ctx->ui; }
  const core::World* world() const;
  void cue(int c) const;
};

}  // namespace vyr::game::ui::book
