#pragma once
// The gang page: the book's left page of kind 3, where the player looks
// after his leaders and their squads and books the week's orders. The page
// keeps no state of its own beyond the click's x: everything lives in the
// UiState, and the widgets are laid out afresh for every pass, each with a
// small action that changes the page state, sends a player command or
// raises a question.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/world/order.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/order_composer.h"

namespace vyr::core {
class World;
}
namespace vyr::assets {
struct Sprite;
}
namespace vyr::game {
struct CmdResult;
}

namespace vyr::game::ui::book {

// Ids of the gang page's widgets.
inline constexpr std::int32_t kIdCaptiveIntelPrev = 226;
inline constexpr std::int32_t kIdCaptiveIntelNext = 227;
inline constexpr std::int32_t kIdReportPrev = 223;
inline constexpr std::int32_t kIdReportNext = 224;
inline constexpr std::int32_t kIdReportSelectMan = 225;
inline constexpr std::int32_t kIdReportTakeRow = 228;
inline constexpr std::int32_t kIdReportClose = 229;
inline constexpr std::int32_t kIdSquadBackdrop = 107;
inline constexpr std::int32_t kIdMemberButton0 = 108;  // 108..112
inline constexpr std::int32_t kIdTogReports = 118;
inline constexpr std::int32_t kIdTogOrders = 119;
inline constexpr std::int32_t kIdSquadRow0 = 121;
inline constexpr std::int32_t kIdDraftPageUp = 174;
inline constexpr std::int32_t kIdDraftPageDown = 175;
inline constexpr std::int32_t kIdDraftRow0 = 176;
inline constexpr std::int32_t kIdLevelDown = 197;
inline constexpr std::int32_t kIdLevelUp = 198;
inline constexpr std::int32_t kIdReportTab0 = 719;
inline constexpr std::int32_t kIdGroupTab0 = 729;
inline constexpr std::int32_t kIdConfirm = 736;
inline constexpr std::int32_t kIdCancel = 737;
inline constexpr std::int32_t kIdOrderItem0 = 743;
inline constexpr std::int32_t kIdRecruit0 = 754;
inline constexpr std::int32_t kIdDraftTab0 = 792;
inline constexpr std::int32_t kIdCardButton0 = 9216;  // 9216..9220
inline constexpr std::int32_t kIdBookedEdit = 9232;
inline constexpr std::int32_t kIdBookedPrev = 9233;
inline constexpr std::int32_t kIdBookedNext = 9234;
inline constexpr std::int32_t kIdOptionA = 9264;
inline constexpr std::int32_t kIdOptionBC = 9265;
inline constexpr std::int32_t kIdOptionD = 9266;
inline constexpr std::int32_t kIdCrew = 9267;
inline constexpr std::int32_t kIdReportGang0 = 9280;  // gang tabs and captive actions
inline constexpr std::int32_t kIdNameBanner = 9296;
inline constexpr std::int32_t kIdDraftBackdrop = 9312;

// The person subtypes the page tells apart.
inline constexpr std::int32_t kSubtypeAccountant = 26;
inline constexpr std::int32_t kSubtypeLawyer = 27;
inline constexpr std::int32_t kSubtypeLieutenant = 28;
inline constexpr std::int32_t kSubtypeHood = 29;
inline constexpr std::int32_t kSubtypeBoss = 31;

// A leader's squad holds at most this many men.
inline constexpr std::size_t kSquadLimit = 9;

// The question before a sack or a kill, at most this many characters.
inline constexpr std::size_t kFireQuestionLimit = 127;

// The squad of a leader (entity index): the living persons other than him
// whose commander he is, in entity order, at most nine.
std::vector<std::uint64_t> gang_roster(const core::World& world, std::uint64_t leader);
// The entity when he is in the leader's squad, else -1 (and for -1).
std::int64_t roster_contains(const core::World& world, std::uint64_t leader, std::int64_t entity);
// The leader in the clamped selected roster slot, -1 with an empty roster.
std::int64_t selected_leader(const UiState& ui);
// The crew limit of the composed order: the kind's upper crew bound, at
// most the selected leader's squad and himself.
void clamp_order_hoods(UiState& ui, const core::World& world);

// What the page hands to the pages and editors that come with their own
// work: the pay editor, the team name's caret, the clipboard and the hire
// lists. An empty one does nothing.
struct GangPageLinks {
  // Pay edit modes.
  static constexpr int kPayRowMode = 0;
  static constexpr int kPayMemberMode = 1;
  std::function<void(std::uint64_t entity, int mode)> begin_pay_edit;
  std::function<void()> commit_pay_edit;
  std::function<void()> commit_hire_pay;
  // The caret of the team name from the press's offset in the banner (-1
  // outside a click), the design scale and the art flag.
  std::function<void(float offset, float design_scale, bool hires)> place_caret;
  std::function<void(const PageSpace&, WidgetList&)> clipboard_layout;
  std::function<void()> refresh_clipboard;
  // The people of the hire list of right page 5 or 6.
  std::function<std::vector<std::uint64_t>(int right_kind)> hire_candidates;
};

class GangPage : public BookPage {
 public:
  explicit GangPage(const BookContext* context) : ctx(context) {}

  const BookContext* ctx = nullptr;
  std::uint64_t book_word = 0;  // set by the book; the page never reads it
  std::function<void(std::uint64_t)> demote_hook;
  std::function<void(std::uint64_t)> to_pool_hook;
  std::function<const assets::Sprite*(std::uint64_t)> portrait_hook;
  std::uint64_t spare_word = 0;
  std::function<void(std::uint64_t)> promote_hook;
  GangPageLinks links;

  void layout(const PageSpace& ps, WidgetList& out) const override;
  // The left page, and the page's parts of the right one while the left
  // is the gang page (gang_page_draw.cpp).
  void draw(const PageDraw& draw, DrawPart part, float px, float py) const override;
  void draw_left(const PageDraw& draw, float px, float py) const;
  void draw_right(const PageDraw& draw, float px, float py) const;
  // Lays the page out for the click and runs the widget under the point;
  // true when there was one (an inactive or callback-less one takes the
  // click too).
  bool click(const PageSpace& ps, float x, float y);
  // "Do you really want to kill|sack <rank and name>?"
  void confirm_fire(std::uint64_t member, bool kill) const;

  // --- actions
  void card_action(int i, std::uint64_t leader) const;
  void select_report(int i) const;
  void select_man(std::uint64_t id) const;
  // A report row taken as the target of a new order of the verb's kind.
  void take_row_as_target(int group, int kind, bool person_target, std::uint16_t cell_x, std::uint16_t cell_y,
                          std::uint32_t target_id) const;
  void captive_action(std::uint32_t captive, int i) const;
  void pick_squad_member(std::uint64_t member) const;
  void choose_recruit_type(int i) const;

  // --- the composer
  void pick_order_item(int group, int item, std::uint64_t leader) const;
  void commit_order(int gang, std::uint64_t leader) const;
  void edit_booked_order(int gang, std::size_t row, std::uint64_t leader) const;
  void issue_order(int gang, std::uint64_t man, const core::Order& order) const;
  void report_order_sent(std::uint64_t man, const core::Order& order, bool planned) const;
  void report_order_refused(const core::Order& order, const CmdResult& result) const;

  // The plan rows of the gang (indices into its plan) whose man is the
  // leader or one of his squad.
  std::vector<std::size_t> booked_rows(int gang, std::uint64_t leader) const;

 private:
  UiState& ui() const { return *ctx->ui; }
  core::World& world() const;
  void cue(int c) const;
  // The card's and a member's pay button: the running edit committed, and
  // one of the mode started unless one of that mode was running.
  void pay_button(std::uint64_t person, int mode) const;
  // The report card's buttons of the selected section.
  void layout_report_card(const PageSpace& ps, WidgetList& out) const;
  // Parts of the left page's picture.
  void draw_report_card(const PageDraw& draw, float px, float py) const;
  void draw_booking_draft(const PageDraw& draw, float px, float py) const;
  void draw_orders_box(const PageDraw& draw, float px, float py) const;
  // The question when the same order is booked already; the new row is
  // booked and waits for the answer.
  void ask_rebook(std::uint32_t gang, std::uint32_t row, std::uint64_t man, const core::Order& order) const;
  // The man who carries a composed order: the chosen hood while he is in
  // the leader's squad, else the leader.
  std::uint64_t order_man(std::uint64_t leader) const;
};

}  // namespace vyr::game::ui::book
