#pragma once
// The lawyer page: the book's left page of kind 8. It shows the card of the
// human gang's lawyer and, under a two-way switch, either his six report
// tabs or the four legal orders he carries out for the gang. A chosen order
// sits on an order form with a confirm and a cancel button; confirming
// turns it into a player command, two of them only after a yes/no question.
// Everything the page remembers lives in the UiState.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/ui/book/book_screen.h"

namespace vyr::core {
class World;
}
namespace vyr::assets {
struct Sprite;
}

namespace vyr::game::ui::book {

// Ids of the lawyer page's widgets.
inline constexpr std::int32_t kIdLawyerSack = 101;
inline constexpr std::int32_t kIdLawyerKill = 102;
inline constexpr std::int32_t kIdLawyerPay = 106;
inline constexpr std::int32_t kIdLawyerTogReports = 118;
inline constexpr std::int32_t kIdLawyerTogOrders = 119;
inline constexpr std::int32_t kIdLawyerTab0 = 719;    // 719..724
inline constexpr std::int32_t kIdLegalOrder0 = 729;   // 729..732
inline constexpr std::int32_t kIdLawyerConfirm = 736;
inline constexpr std::int32_t kIdLawyerCancel = 737;

// Report tabs.
inline constexpr int kReportWanted = 0;
inline constexpr int kReportContacts = 1;
inline constexpr int kReportCrimes = 2;
inline constexpr int kReportElection = 3;
inline constexpr int kReportLegal = 4;
inline constexpr int kReportPolice = 5;
inline constexpr int kReportTabs = 6;
// Tab states.
inline constexpr int kTabEnabled = 0;
inline constexpr int kTabDisabled = 2;

// Legal orders.
inline constexpr int kLegalBribe = 0;
inline constexpr int kLegalEmployPolice = 1;
inline constexpr int kLegalGoStraight = 2;
inline constexpr int kLegalRunForOffice = 3;
inline constexpr int kLegalOrders = 4;
// The order kind whose territory pick the Employ Police order books.
inline constexpr int kEmployPoliceKind = 38;

// The questions the page raises.
inline constexpr const char* kGoStraightQuestion =
    "Go straight? All rackets end, and the other outfits will not take kindly to a reformed man. Three clean weeks "
    "win the city.";
inline constexpr const char* kRunForOfficeQuestion =
    "Enter the mayoral race? The $1,000 entry and weekly campaign costs come out of the treasury.";

// The human gang's lawyer slot, when it names a person of the entity store
// (alive or not): his 0-based entity index.
std::int64_t player_lawyer_index(const core::World& world);
// The human gang has a living lawyer.
bool player_lawyer_alive(const core::World& world);

// The 1-based id a bribe names for the chosen official's entity index; 0
// for none and for an index past the entity store.
std::uint32_t bribe_target_id(const core::World& world, std::int64_t person);

// The form text of legal order i, with its alternative while the gang goes
// straight (order 2) or runs for mayor (order 3).
const char* legal_order_text(const core::World& world, int order);

// Opens the book on the lawyer page by name: "lawyer" (the reports),
// "lawyer_orders", "lawyer_wanted", "lawyer_crimes" or "lawyer_legal" (that
// report tab open); the right page is the map with a living lawyer, else the
// most wanted. False, and nothing changed, for any other name.
bool open_named_lawyer_page(const BookContext& ctx, std::string_view name);

// The screen rect of card button i (sack, kill, pay).
WidgetRect card_button_rect(const PageSpace& space, int i);

class LawyerPage : public BookPage {
 public:
  explicit LawyerPage(const BookContext* context) : ctx(context) {}

  // The lawyer's portrait by his 0-based entity index, null for none; while
  // it is empty no portrait is drawn.
  std::function<const assets::Sprite*(std::uint64_t)> portrait;
  const BookContext* ctx = nullptr;

  void layout(const PageSpace& space, WidgetList& out) const override;
  // DrawPart::kPage draws the page, DrawPart::kActions the order form.
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw_page(const PageDraw& draw) const;
  void draw_actions(const PageDraw& draw) const;

  // Six states, 0 enabled, 2 disabled.
  std::array<int, kReportTabs> report_tab_states() const;
  void select_report(int tab) const;

  // --- the widgets' actions
  void show_reports() const;
  void show_orders() const;
  void choose_order(int order) const;
  void cancel_order() const;
  // 101 sack, 102 kill, 106 pay.
  void card_button(std::int32_t id) const;
  // The confirm button (736).
  void confirm() const { confirm_order(); }

  // The form's four text lines, as drawn.
  std::array<std::string, 4> form_lines() const;
  // The chosen order can be confirmed (the confirm button is lit).
  bool can_confirm() const;

 private:
  void confirm_order() const;
  void cue(int c) const;
  // Order and office cleared, and the booking when it is Employ Police's.
  void clear_order() const;
  void clear_employ_booking() const;
};

}  // namespace vyr::game::ui::book
