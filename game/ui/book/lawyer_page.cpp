/*
 * Runs the book page of the human gang's lawyer: a card with sack, kill and pay buttons, and a
 * column that switches between report tabs and legal orders. What the page remembers sits in the
 * UiState behind the context, so its methods are const and still change what shows. The layout
 * registers widgets whose callbacks alter that state, open a question or send a command, and
 * drawing reads the same state; both sides must test the same conditions, or a picture and its
 * click area part ways. A legal order is first chosen, then given a target where it needs one, and
 * reaches the game only on confirmation.
 */
#include "game/ui/book/lawyer_page.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/orders/order_system.h"
#include "core/world/entity.h"
#include "core/world/hold_state.h"
#include "core/world/order.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/lawyer_reports.h"
#include "game/ui/book/order_composer.h"
#include "game/ui/book/pay_and_names.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {

namespace {

constexpr int kLeftLawyer = 8;
constexpr int kRightMap = 2;
constexpr int kRightWanted = 8;
constexpr int kLawyerPaySource = 2;

// Fixed points of the order form.
constexpr PagePoint kFormPoint{44, 163, 55, 206};
// Each point holds x and y for the 640 x 480 design, then x and y for the larger one. The second
// pair is set by hand, not scaled: 151 times 1.25 would be 188.75, while the table has 193.
constexpr PagePoint kFormHeader{38, 151, 47, 193};
constexpr PagePoint kCancelPoint{223, 163, 277, 208};
constexpr PagePoint kConfirmPoint{222, 231, 277, 291};
constexpr std::array<PagePoint, 4> kFormLines = {PagePoint{58, 179, 77, 225}, PagePoint{58, 193, 77, 242},
                                                 PagePoint{58, 207, 77, 259}, PagePoint{58, 221, 77, 276}};
constexpr std::array<const char*, kLegalOrders> kOrderTexts = {"Bribe Officials", "Employ Police", "Go Straight",
                                                              "Run for Office"};

// The x of the tab and order rows in 640 x 480 design pixels.
constexpr int kRowX = 260;

// Tabs and orders share these rows, so the index must lie within the row tables. In the larger
// design x is the column's origin plus the item's offset inside it.
PagePoint row_point(int i) { return pp(kRowX, kRepItemY6[i], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[i]); }

// Null when there is no human gang (a negative index) or the index lies past the gang list, so
// callers have to test the result.
const core::GangRecord* human_record(const core::World& world) {
  const std::int32_t g = WorldFacts::human_gang(world);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size()) return nullptr;
  return &world.gangs[static_cast<std::size_t>(g)];
}

// The gang's flag in a City Hall table of four, false for a gang past it.
bool hall_flag(const std::uint8_t (&flags)[4], std::int32_t g) { return g >= 0 && g < 4 && flags[g] != 0; }

}  // namespace

// The gang stores a one-based id in which 0 means no lawyer; the result is the zero-based entity
// index, or -1. Id 12 gives index 11, and an id equal to the store's size is still valid, naming
// the last entity. A dead lawyer yields an index too, so use player_lawyer_alive where that
// matters.
std::int64_t player_lawyer_index(const core::World& world) {
  const core::GangRecord* gang = human_record(world);
  if (gang == nullptr || gang->lawyer_id == 0 || gang->lawyer_id > world.entities.size()) return -1;
  return static_cast<std::int64_t>(gang->lawyer_id) - 1;
}

bool player_lawyer_alive(const core::World& world) {
  const std::int64_t i = player_lawyer_index(world);
  return i >= 0 && world.entities.entities[static_cast<std::size_t>(i)].alive != 0;
}

// An order already in force for the gang is shown under the name of its reversal, matching what
// confirm_order then does. An order out of range, such as the -1 of no choice, gives an empty
// text.
const char* legal_order_text(const core::World& world, int order) {
  if (order < 0 || order >= kLegalOrders) return "";
  const std::int32_t g = WorldFacts::human_gang_or_zero(world);
  if (order == kLegalGoStraight && hall_flag(world.city_hall.go_straight, g)) return "Resume Crime";
  if (order == kLegalRunForOffice && hall_flag(world.city_hall.in_race, g)) return "Withdraw";
  return kOrderTexts[static_cast<std::size_t>(order)];
}

// The index is clamped to the five button points, so a bad one lands on an end button instead of
// reading past the table.
WidgetRect card_button_rect(const PageSpace& space, int i) {
  return box_at(space, pp(kBCardBtn[std::clamp(i, 0, 4)]), 26.0f, 25.0f, 32.5f, 31.25f);
}

// An unknown name or an incomplete context returns false before any state is touched, so a failed
// call leaves the book as it was.
bool open_named_lawyer_page(const BookContext& ctx, std::string_view name) {
  int tab = -1;
  bool orders = false;
  if (name == "lawyer_orders") orders = true;
  else if (name == "lawyer_wanted") tab = kReportWanted;
  else if (name == "lawyer_crimes") tab = kReportCrimes;
  else if (name == "lawyer_legal") tab = kReportLegal;
  else if (name != "lawyer") return false;
  if (ctx.ui == nullptr || ctx.dialog == nullptr || ctx.app == nullptr || ctx.app->world == nullptr) return false;
  UiState& u = *ctx.ui;
  u.book_open = true;
  const bool alive = player_lawyer_alive(*ctx.app->world);
  u.set_mode(*ctx.dialog, kLeftLawyer, alive ? kRightMap : kRightWanted, true);
  u.lawyer_orders_open = orders;
  // Must be reset before select_report, which works as a toggle: were the wanted tab still marked
  // open, the call below would close it.
  u.lawyer_action = -1;
  if (tab >= 0) LawyerPage(&ctx).select_report(tab);
  return true;
}

// ---------------------------------------------------------------- state

std::array<int, kReportTabs> LawyerPage::report_tab_states() const {
  // The first tab stays enabled whatever became of the lawyer. The others start disabled and are
  // opened one by one further down, so each early return leaves just the first.
  std::array<int, kReportTabs> states{kTabEnabled, kTabDisabled, kTabDisabled,
                                      kTabDisabled, kTabDisabled, kTabDisabled};
  const core::World& w = *ctx->app->world;
  const std::int64_t lawyer = player_lawyer_index(w);
  if (lawyer < 0) return states;
  const core::Entity& e = w.entities.entities[static_cast<std::size_t>(lawyer)];
  if (core::jailed(e)) return states;
  // Captive records hold one-based ids, hence the added 1. A released record no longer counts
  // against the lawyer.
  const auto id = static_cast<std::uint32_t>(lawyer + 1);
  for (const core::Captive& c : w.orders.captives)
    if (c.captive == id && c.state != core::Captive::kReleased) return states;

  const auto open_if = [&](int tab, bool open) {
    if (open) states[static_cast<std::size_t>(tab)] = kTabEnabled;
  };
  // Rows in either of the two lists are enough to open the tab.
  open_if(kReportContacts, !clipboard_rows(*ctx, 26).empty() || !clipboard_rows(*ctx, 29).empty());
  const std::int32_t g = WorldFacts::human_gang(w);
  bool acts = false;
  // Stops at the first list with an entry, since one is enough.
  for (int i = 0; i < kCrimeListCount && !acts; ++i) acts = !crime_list(w, g, i).empty();
  open_if(kReportCrimes, acts);
  // Both ends count: weeks 1 and 6 open the tab, 0 and 7 leave it disabled.
  open_if(kReportElection, w.city_hall.race_week >= 1 && w.city_hall.race_week <= 6);
  open_if(kReportLegal, !court_entries(w, g).empty());
  open_if(kReportPolice, has_police_contacts(*ctx));
  return states;
}

void LawyerPage::cue(int c) const {
  if (ctx->cues != nullptr) ctx->cues->play_cue(c);
}

// Drops the pending order only if it is the police one, so an order of another kind being composed
// in the book survives.
void LawyerPage::clear_employ_booking() const {
  UiState& u = *ctx->ui;
  if (u.order_kind == kEmployPoliceKind) u.clear_selection();
}

// Setting the order to -1 also hides the form and its buttons. The note in lawyer_entry is left
// alone; choose_order and confirm_order look after it.
void LawyerPage::clear_order() const {
  UiState& u = *ctx->ui;
  u.legal_order = -1;
  u.bribe_office = -1;
  clear_employ_booking();
}

// ---------------------------------------------------------------- actions

void LawyerPage::show_reports() const {
  // Going back to the reports abandons a half-made order, including its police booking.
  UiState& u = *ctx->ui;
  u.lawyer_orders_open = false;
  clear_order();
  cue(0);
}

// Leaves lawyer_action as it is, so a report that was open is open again when the switch goes
// back.
void LawyerPage::show_orders() const {
  ctx->ui->lawyer_orders_open = true;
  cue(0);
}

void LawyerPage::choose_order(int order) const {
  UiState& u = *ctx->ui;
  u.bribe_office = -1;
  // Pressing the chosen order again takes it back: with order 2 chosen, a second press gives -1
  // and the form disappears.
  u.legal_order = u.legal_order == order ? -1 : order;
  u.lawyer_entry.clear();
  cue(0);
  // Closed on every press, also when the order is taken back; only a bribe opens it again below,
  // so the clipboard of an earlier choice does not linger.
  close_clipboard(*ctx);
  if (u.legal_order == kLegalBribe) {
    open_clipboard(*ctx);
  } else if (u.legal_order == kLegalEmployPolice) {
    u.begin_order_for(kEmployPoliceKind);
    // Cells left from an earlier order must go, or the form could count them as the territory for
    // this one. can_confirm stays false until a new target is set.
    u.target_set = false;
    u.target_cells.clear();
    u.target_cells_kind = -1;
  } else {
    // Reached for the two orders without a target and for an order just taken back; neither may
    // leave a police booking pending.
    clear_employ_booking();
  }
}

void LawyerPage::cancel_order() const {
  clear_order();
  cue(0);
}

void LawyerPage::card_button(std::int32_t id) const {
  const core::World& w = *ctx->app->world;
  const std::int64_t lawyer = player_lawyer_index(w);
  // Pay comes before the checks below because it opens an editor in place and needs no dialog.
  if (id == kIdLawyerPay) {
    cue(0);
    toggle_pay_edit(*ctx, kLawyerPaySource);
    return;
  }
  if (lawyer < 0 || ctx->dialog == nullptr) return;
  const bool kill = id == kIdLawyerKill;
  const std::string who = ctx->facts != nullptr ? ctx->facts->person_label(static_cast<std::uint64_t>(lawyer)) : "";
  // One character more than the limit for the terminator. A long name is cut together with the end
  // of the question and cannot overrun the buffer.
  char text[kFireQuestionLimit + 1];
  std::snprintf(text, sizeof text, "Do you really want to %s %s?", kill ? "kill" : "sack", who.c_str());
  DialogRequest d;
  d.open = 1;
  d.buttons = DialogRequest::kYesNo;
  d.text = text;
  const auto member = static_cast<std::uint32_t>(lawyer);
  // The answer comes after this method has returned, so the index and the choice are captured by
  // value, and the commands are fetched and tested when yes is pressed. The page itself is held by
  // pointer and has to outlive the dialog.
  d.on_yes = [this, member, kill] {
    if (Commands* commands = ctx->app->commands; commands != nullptr) {
      if (kill) commands->kill_member({member});
      else commands->fire_member({member});
    }
    cue(0);
  };
  ctx->dialog->assign(std::move(d));
  cue(0);
}

// Opens a report tab, or closes it if it is the open one.
void LawyerPage::select_report(int tab) const {
  UiState& u = *ctx->ui;
  // Closing the clipboard drops an open picker tab, so whether the tab was
  // open is read before.
  const int was_open = u.lawyer_action;
  if (was_open == kReportContacts || was_open == kReportPolice) close_clipboard(*ctx);
  const bool alive = player_lawyer_alive(*ctx->app->world);
  if (was_open == tab) {
    u.lawyer_action = -1;
    // Closing the wanted list gives the right page back to the map, but only while the lawyer
    // lives; otherwise the wanted page remains, as when the page is opened by name.
    if (tab == kReportWanted && ctx->dialog != nullptr)
      u.set_mode(*ctx->dialog, kLeftLawyer, alive ? kRightMap : kRightWanted, true);
    cue(0);
    return;
  }
  // These positions belong to the report shown before. Without the reset a shorter list could be
  // entered past its end.
  u.report_entry = 0;
  u.accused_index = 0;
  switch (tab) {
    case kReportWanted:
      if (ctx->dialog != nullptr) u.set_mode(*ctx->dialog, kLeftLawyer, kRightWanted, true);
      u.lawyer_action = tab;
      break;
    case kReportContacts:
      // The tab is marked open only if the picker really opened, so no tab is lit without its
      // clipboard.
      if (open_clipboard_contact_picker(*ctx)) u.lawyer_action = tab;
      break;
    case kReportPolice:
      if (open_clipboard_police_picker(*ctx)) {
        u.lawyer_action = tab;
        // The police picker works beside the map, so the right page is switched if it shows
        // something else. The left page is passed on unchanged.
        if (u.right_page != kRightMap && ctx->dialog != nullptr) u.set_mode(*ctx->dialog, u.left_page, kRightMap, true);
      }
      break;
    case kReportCrimes: {
      const core::World& w = *ctx->app->world;
      const std::int32_t g = WorldFacts::human_gang(w);
      // Starts on the first list that has entries: with lists 0 and 1 empty and 2 filled, it shows
      // 2. If all are empty it stays at 0.
      u.crime_list_index = 0;
      for (int i = 0; i < kCrimeListCount; ++i) {
        if (crime_list(w, g, i).empty()) continue;
        u.crime_list_index = i;
        break;
      }
      u.lawyer_action = tab;
      break;
    }
    case kReportElection:
    case kReportLegal: u.lawyer_action = tab; break;
    default: break;
  }
  cue(0);
}

// Decides the look of the confirm button and the territory line, no more. The button's widget is
// registered regardless, so confirm_order has to make its own checks.
bool LawyerPage::can_confirm() const {
  const UiState& u = *ctx->ui;
  switch (u.legal_order) {
    case kLegalBribe: return u.bribe_office >= 0;
    case kLegalEmployPolice: return u.order_kind == kEmployPoliceKind && u.target_set && !u.target_cells.empty();
    case kLegalGoStraight:
    case kLegalRunForOffice: return true;
    default: return false;
  }
}

void LawyerPage::confirm_order() const {
  UiState& u = *ctx->ui;
  core::World& w = *ctx->app->world;
  Commands* commands = ctx->app->commands;
  const std::int32_t g = WorldFacts::human_gang_or_zero(w);
  const auto gang = static_cast<std::uint32_t>(g);
  // A command's answer: its message kept as the form's note, the cue, and
  // the order cleared once it went through.
  const auto settle = [&](const CmdResult& r) {
    u.lawyer_entry = r.ok ? std::string() : r.message;
    cue(r.ok ? 2 : 1);
    if (r.ok) clear_order();
  };
  switch (u.legal_order) {
    case kLegalBribe: {
      if (u.bribe_office < 0 || commands == nullptr) {
        cue(1);
        return;
      }
      BribeArgs args;
      args.gang = gang;
      args.office = static_cast<std::uint8_t>(std::clamp(u.bribe_office, 0, 4));
      // An id of 0 is passed on when no listed person was picked; the bribe then goes by the
      // office alone.
      args.target_id = bribe_target_id(w, u.bribe_person);
      settle(commands->bribe(args));
      return;
    }
    case kLegalEmployPolice: {
      const core::CellMap* map = w.city_map();
      const std::int64_t lawyer = player_lawyer_index(w);
      // Stricter than can_confirm: the cells must also have been gathered for this kind of order,
      // and the map, the lawyer and the commands must exist. A failed check only plays the refusal
      // cue and keeps the order.
      if (u.order_kind != kEmployPoliceKind || !u.target_set || u.target_cells_kind != kEmployPoliceKind ||
          u.target_cells.empty() || map == nullptr || lawyer < 0 || commands == nullptr) {
        cue(1);
        return;
      }
      OrderArgs args;
      args.gang = gang;
      // A zero-based index, unlike the bribe's target_id, which is one-based.
      args.entity = static_cast<std::uint32_t>(lawyer);
      args.order.kind = kEmployPoliceKind;
      args.order.payload = order_target_grid(kEmployPoliceKind, u.target_cells, static_cast<int>(map->width_cells()),
                                             static_cast<int>(map->height_cells()));
      settle(commands->order_entity(args));
      return;
    }
    case kLegalGoStraight:
    case kLegalRunForOffice: {
      const bool straight = u.legal_order == kLegalGoStraight;
      // A flag already set turns the same order into its reversal, which is sent at once without a
      // question.
      const bool running = straight ? hall_flag(w.city_hall.go_straight, g) : hall_flag(w.city_hall.in_race, g);
      if (running) {
        if (commands != nullptr) {
          if (straight) commands->resume_crime({gang});
          else commands->withdraw_campaign({gang});
        }
        cue(0);
        clear_order();
        return;
      }
      // Asked before the question opens, so the player isn't made to confirm something the world
      // would turn down. The reason appears as the form's note.
      if (const char* refusal = straight ? w.go_straight_refusal(g) : w.election_refusal(g); refusal != nullptr) {
        u.lawyer_entry = refusal;
        cue(1);
        return;
      }
      if (ctx->dialog == nullptr) return;
      DialogRequest d;
      d.open = 1;
      d.buttons = DialogRequest::kYesNo;
      d.text = straight ? kGoStraightQuestion : kRunForOfficeQuestion;
      // Captures by value because it runs after this method has ended. settle cannot be used here,
      // as it holds references to locals that are gone by then.
      d.on_yes = [this, straight, gang] {
        Commands* c = ctx->app->commands;
        if (c == nullptr) return;
        const CmdResult r = straight ? c->go_straight({gang}) : c->enter_election({gang});
        if (!r.ok) return;
        cue(2);
        clear_order();
      };
      ctx->dialog->assign(std::move(d));
      cue(0);
      return;
    }
    default: return;
  }
}

// Turns an entity index into the one-based id that commands expect, with 0 for nobody. In a store
// of 40, index 39 gives 40, while 40 and -1 both give 0.
std::uint32_t bribe_target_id(const core::World& world, std::int64_t person) {
  // An index past the store (a load, a compacted store) names nobody.
  if (person < 0 || static_cast<std::uint64_t>(person) >= world.entities.size()) return 0;
  return static_cast<std::uint32_t>(person + 1);
}

// ---------------------------------------------------------------- layout

void LawyerPage::layout(const PageSpace& ps, WidgetList& out) const {
  const UiState& u = *ctx->ui;
  const AppAssets& assets = *ctx->app->assets;
  const core::World& w = *ctx->app->world;

  // 1. The order form's buttons.
  if (u.lawyer_orders_open && u.legal_order >= 0) {
    // The callbacks hold a pointer to this page, so it must outlive the widget list.
    out.add(kIdLawyerCancel, icon_rect_at(assets, ps, kCancelPoint, 0), [this] { cancel_order(); });
    out.add(kIdLawyerConfirm, icon_rect_at(assets, ps, kConfirmPoint, 4), [this] { confirm_order(); });
  }
  // 2. The clipboard.
  clipboard_layout(*ctx, ps, out);
  // 3. The card's buttons and the pay clip.
  if (player_lawyer_alive(w)) {
    // Registered under the same condition that draw_page uses for the card, so a dead or missing
    // lawyer leaves no invisible buttons.
    out.add(kIdLawyerSack, card_button_rect(ps, 0), [this] { card_button(kIdLawyerSack); });
    out.add(kIdLawyerKill, card_button_rect(ps, 1), [this] { card_button(kIdLawyerKill); });
    out.add(kIdLawyerPay, card_button_rect(ps, 2), [this] { card_button(kIdLawyerPay); });
    spec_clip_layout(*ctx, ps, out);
  }
  // 4, 5. The switch.
  const LayoutRect& tr = kTogReportsHit[0];
  out.add(kIdLawyerTogReports, ps.map_rect(tr.x, tr.y, tr.w, tr.h), [this] { show_reports(); });
  const LayoutRect& to = kTogOrdersHit[0];
  out.add(kIdLawyerTogOrders, ps.map_rect(to.x, to.y, to.w, to.h), [this] { show_orders(); });
  // 6. The orders or the enabled tabs.
  if (u.lawyer_orders_open) {
    for (int i = 0; i < kLegalOrders; ++i)
      out.add(kIdLegalOrder0 + i, box_at(ps, row_point(i), 34.0f, 34.0f, 42.5f, 42.5f), [this, i] { choose_order(i); });
  } else {
    const std::array<int, kReportTabs> states = report_tab_states();
    for (int i = 0; i < kReportTabs; ++i) {
      // A disabled tab gets no widget, so a click on it does nothing.
      if (states[static_cast<std::size_t>(i)] != kTabEnabled) continue;
      out.add(kIdLawyerTab0 + i, box_at(ps, row_point(i), 34.0f, 34.0f, 42.5f, 42.5f), [this, i] { select_report(i); });
    }
  }
  // 7. The open report's own widgets, whichever side of the switch shows.
  if (u.lawyer_action >= 0) layout_report_widgets(*ctx, ps, out);
}

// ---------------------------------------------------------------- drawing

void LawyerPage::draw(const PageDraw& pd, DrawPart part, float /*px*/, float /*py*/) const {
  // Any other part draws nothing, and the pointer position is not used.
  if (part == DrawPart::kPage) draw_page(pd);
  else if (part == DrawPart::kActions) draw_actions(pd);
  else if (part == DrawPart::kCaseList) draw_crime_strip(*ctx, pd);
}

void LawyerPage::draw_page(const PageDraw& pd) const {
  const UiState& u = *ctx->ui;
  const AppAssets& as = pd.assets;
  const core::World& w = *ctx->app->world;
  const bool big = pd.space.hires != 0;
  const assets::SpriteBank* left = interface_bank(as.ui_640, kLeftSheet);
  const assets::SpriteBank* left1 = interface_bank(as.ui_640, kLeftSheet1);
  const assets::SpriteBank* column = interface_bank(as.ui_640, kReportSheet);
  // Without a valid palette every colour falls back to full white, so text still shows.
  const auto pal = [&](std::size_t i) { return as.palette.valid ? as.palette.colours[i] : 0xffffffffu; };

  // 1. The plate and the dial.
  draw_frame_at_xy(pd, left1, big ? 85 : 84, pp(kBCardPlate[0]));
  draw_frame_at_xy(pd, left1, 30, pp(kBCardDial[0]));

  // 2. The card.
  if (player_lawyer_alive(w)) {
    // The cast needs no check of its own: a living lawyer implies an index of 0 or more.
    const auto li = static_cast<std::uint64_t>(player_lawyer_index(w));
    const core::Entity& e = w.entities.entities[li];
    draw_portrait(pd, portrait ? portrait(li) : nullptr, pp(kBCardPort[0]), static_cast<float>(kCardPortS[0]));
    draw_frame_at_point(pd, left1, 1, pp(kBCardSlip[0]));
    // The colour changes once the wage trails the expected one by more than 20. Against an
    // expected 100, a wage of 79 gives 99 and takes colour 3, while 80 gives exactly 100 and keeps
    // colour 101.
    const std::uint32_t colour = e.current_wage() + 20 < e.expected_wage ? pal(3) : pal(101);
    std::string first, nick, last;
    if (as.names.has_value() && as.names->ok && ctx->facts != nullptr &&
        ctx->facts->person_full_name(li, first, nick, last)) {
      pd.text(pp(kBCardName[0]), first, colour);
      if (!nick.empty()) pd.text(pp(kBCardName[1]), "'" + nick + "'", colour);
      if (!last.empty()) pd.text(pp(kBCardName[2]), last, colour);
    }
    draw_frame_at_xy(pd, left1, 65, pp(kBCardMoneyPlate[0]));
    pd.text(pp(kBCardPay[0]), dollars(e.expected_wage), colour);
    pd.text(pp(kBCardDemand[0]), dollars(e.current_wage()), colour);
    draw_frame_at_point(pd, left, 6, pp(kBCardBtn[0]));
    draw_frame_at_point(pd, left, 9, pp(kBCardBtn[1]));
    // Both the clip's source and its person must match, so a pay clip opened for someone else does
    // not light this button.
    const bool editing = u.pay_clip_mode == kLawyerPaySource && u.pay_entity == static_cast<std::int64_t>(li);
    draw_frame_at_point(pd, left, editing ? 19 : 18, pp(kBCardBtn[2]));
  }

  // 3. The column and the switch.
  const bool orders = u.lawyer_orders_open;
  draw_frame_at_xy(pd, column, orders ? 1 : 0, pp(kBCatCol[0]));
  draw_frame_at_xy(pd, left, orders ? 39 : 38, pp(kBTogOrders[0]));
  draw_frame_at_xy(pd, left, orders ? 35 : 36, pp(kBTogReports[0]));

  // 4. The chosen order.
  if (orders) {
    // The column picture already shows all the rows, so only the chosen one is drawn over it. On
    // this sheet frames 2 to 7 mark the open tab, 8 to 13 the disabled tabs and 14 to 17 the
    // chosen order.
    if (u.legal_order >= 0 && u.legal_order < kLegalOrders)
      pd.sprite_at(column, 14 + u.legal_order, kRowX, kRepItemY6[u.legal_order]);
    return;
  }
  // 5. The tabs and the open tab's panel.
  const std::array<int, kReportTabs> states = report_tab_states();
  for (int i = 0; i < kReportTabs; ++i)
    if (states[static_cast<std::size_t>(i)] != kTabEnabled) pd.sprite_at(column, 8 + i, kRowX, kRepItemY6[i]);
  if (u.lawyer_action >= 0 && u.lawyer_action < kReportTabs) {
    // Drawn after the disabled marks, so an open tab shows as open even if its state has since
    // turned disabled.
    pd.sprite_at(column, 2 + u.lawyer_action, kRowX, kRepItemY6[u.lawyer_action]);
    draw_report_panel(*ctx, pd);
  }
}

// The lines are, in order, the lawyer, the order, its target, and a note or price. One that
// doesn't apply stays empty and keeps its place, so the others do not move up.
std::array<std::string, 4> LawyerPage::form_lines() const {
  const UiState& u = *ctx->ui;
  const core::World& w = *ctx->app->world;
  std::array<std::string, 4> lines;
  if (player_lawyer_alive(w) && ctx->facts != nullptr)
    lines[0] = ctx->facts->person_label(static_cast<std::uint64_t>(player_lawyer_index(w)));
  lines[1] = legal_order_text(w, u.legal_order);
  if (u.legal_order == kLegalBribe) {
    if (u.bribe_office < 0) {
      lines[2] = "Select person";
    } else {
      std::string first, nick, last;
      const std::uint32_t id = bribe_target_id(w, u.bribe_person);
      // The id is one-based, so 1 comes off to get the index back. Only an id of 0 falls through
      // to a drawn name; a picked person whose name can't be found leaves the line empty.
      if (id != 0 && ctx->facts != nullptr && ctx->facts->person_full_name(id - 1, first, nick, last))
        lines[2] = first + " " + last;
      else if (id == 0 && w.draw_random_name(u.bribe_office != 0, first, last))
        lines[2] = first + " " + last;
    }
  } else if (u.legal_order == kLegalEmployPolice) {
    lines[2] = can_confirm() ? "Territory selected" : "Select territory";
  }
  // A note takes the line from the bribe's price until the next choice or a successful command
  // clears it.
  if (!u.lawyer_entry.empty()) {
    lines[3] = u.lawyer_entry;
  } else if (u.legal_order == kLegalBribe && u.bribe_office >= 0) {
    const std::int32_t g = WorldFacts::human_gang_or_zero(w);
    // Uses the same target id that confirm_order sends, so the price belongs to the person the
    // bribe will go to.
    lines[3] = "With " + dollars(w.offer_bribe_to_office(u.bribe_office, g, bribe_target_id(w, u.bribe_person)));
  }
  return lines;
}

void LawyerPage::draw_actions(const PageDraw& pd) const {
  const UiState& u = *ctx->ui;
  // The same test guards the form's buttons in layout; change both together.
  if (!u.lawyer_orders_open || u.legal_order < 0) return;
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* sheet = interface_bank(as.ui_640, kOrderSheet);
  const assets::SpriteBank* sheet1 = interface_bank(as.ui_640, kOrderSheet1);
  draw_frame_at_point(pd, sheet1, 3, kFormPoint);
  draw_frame_at_point(pd, sheet, 0, kCancelPoint);
  // Only the picture changes when the order is incomplete; pressing it then gets the refusal cue.
  draw_frame_at_point(pd, sheet, can_confirm() ? 4 : 14, kConfirmPoint);
  draw_frame_at_xy(pd, sheet1, 2, kFormHeader);
  const std::uint32_t colour = as.palette.valid ? as.palette.colours[87] : 0xffffffffu;
  const std::array<std::string, 4> lines = form_lines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty()) pd.text(kFormLines[i], lines[i], colour);
}

}  // namespace vyr::game::ui::book
