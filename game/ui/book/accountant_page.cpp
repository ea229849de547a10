/*
 * Lays out, draws and runs the page about the player's accountant: his card, five action slots or
 * a tax button, and a small ledger. layout() registers widgets whose callbacks change the shared
 * UiState or send commands, and draw() reads the same state and the world to pick frames. Who the
 * accountant is and which buttons work is looked up from the world on each call, except that the
 * tax button keeps its last state while he is held. The running action, the mode and the open
 * panels live in UiState, so cancel_action and press_action have to keep them in step.
 */
#include "game/ui/book/accountant_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "core/world/entity.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/clipboard_rows.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/hire_page.h"
#include "game/ui/book/pay_and_names.h"
#include "game/ui/book/star_column.h"
#include "game/ui/layout_tables.h"
#include "game/ui/target_masks.h"
#include "game/ui/world_facts.h"
#include "present/text/money.h"

namespace vyr::game::ui::book {

namespace {

// Page kinds compared with UiState::right_page and handed to set_mode.
constexpr int kMapKind = 2;
constexpr int kLedgerKind = 7;
constexpr std::size_t kBookRows = 8;
// Row positions for the two page layouts, which pp() takes side by side. The second table is not
// the first times 1.25 (231 would give 288.75, not 279), so a moved row needs both tables edited.
constexpr std::array<int, kBookRows> kBookRowY6 = {231, 258, 283, 309, 335, 361, 387, 413};
constexpr std::array<int, kBookRows> kBookRowY8 = {279, 314, 347, 381, 415, 449, 483, 517};
constexpr PagePoint kFacePoint{47, 62, 59, 73};
constexpr PagePoint kBooksClosePoint{234, 426, 298, 530};
// Tooltip numbers: the card buttons, the two toggles, the slots, pay tax.
constexpr int kTipCardButton0 = 355;
constexpr int kTipActionsMode = 144;
constexpr int kTipTaxMode = 145;
// The slot's number is added to this, so the five slots take 359 to 363 and the tax button follows
// at 364. A further slot would run into that number.
constexpr int kTipAction0 = 359;
constexpr int kTipPayTax = 364;

// Slots share one column and differ only in y. Drawing, clicking and tooltips all take their place
// from here, so moving a slot moves the three together.
PagePoint slot_point(int i) {
  const auto k = static_cast<std::size_t>(i);
  return pp(260, kRepItemY6[k], kBCatCol[0].x8 + kCatItemX8[0], kRepItemY8[k]);
}

WidgetRect slot_rect(const PageSpace& ps, int i) { return box_at(ps, slot_point(i), 34.0f, 34.0f, 42.5f, 42.5f); }

// Sizes for the second layout are the first ones times 1.25: the default 26 by 25 becomes 32.5 by
// 31.25.
WidgetRect card_button_rect(const PageSpace& ps, int i, float w640 = 26.0f) {
  return box_at(ps, pp(kBCardBtn[static_cast<std::size_t>(i)]), w640, 25.0f, w640 * 1.25f, 31.25f);
}

WidgetRect hit_rect(const PageSpace& ps, const LayoutRect& r) { return ps.map_rect(r.x, r.y, r.w, r.h); }

bool inside(const WidgetRect& r, float x, float y) { return rect_contains(x, y, r.x, r.y, r.w, r.h); }

// Null when there is no human gang or its number lies outside the gang table. The pointer leads
// into world.gangs, so callers fetch it anew for each use instead of keeping it.
const core::GangRecord* human_record(const core::World& world) {
  const std::int32_t g = WorldFacts::human_gang(world);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size()) return nullptr;
  return &world.gangs[static_cast<std::size_t>(g)];
}

// A living person named by a 1-based id, as an entity index.
std::optional<std::uint64_t> living_by_id(const core::World& world, std::uint32_t id) {
  // Id 0 names nobody, and the last valid id equals the entity count: with 10 entities, 10 is
  // accepted and 11 refused.
  if (id == 0 || id > world.entities.size()) return std::nullopt;
  const std::size_t index = core::entity_index(id);
  const core::Entity& e = world.entities.entities[index];
  // An id that still names a dead man gives the same result as an empty post, so callers need no
  // separate test for death.
  if (e.category != core::kCategoryPerson || e.alive == 0) return std::nullopt;
  return index;
}

}  // namespace

void AccountantPage::cue(int c) const {
  if (ctx->cues != nullptr) ctx->cues->play_cue(c);
}

// ---------------------------------------------------------- availability

std::optional<std::uint64_t> AccountantPage::accountant() const {
  // Entity index 0 is a valid result, so callers must test the optional itself and not the number
  // inside it.
  const core::World& world = *ctx->app->world;
  const core::GangRecord* gang = human_record(world);
  if (gang == nullptr) return std::nullopt;
  return living_by_id(world, gang->accountant_id);
}

// Also false when there is no accountant at all. Code that needs a man at liberty therefore has to
// test accountant() as well, as action_states does.
bool AccountantPage::accountant_held() const {
  const std::optional<std::uint64_t> who = accountant();
  if (!who) return false;
  const core::World& world = *ctx->app->world;
  return is_captive(world, static_cast<int>(*who)) || is_jailed(world.entities.entities[*who]);
}

std::array<int, AccountantPage::kActionCount> AccountantPage::action_states() const {
  const core::World& world = *ctx->app->world;
  const core::GangRecord* gang = human_record(world);
  const bool free_accountant = accountant() && !accountant_held();
  const bool lawyer = gang != nullptr && living_by_id(world, gang->lawyer_id).has_value();
  // The order here is the slot order and must match the cases in press_action and cancel_action.
  // Slot 2 depends on a living lawyer, not on the accountant, and slots 0 to 2 stay usable while
  // he is held or the post is empty.
  const std::array<bool, kActionCount> usable = {
      true,
      clipboard_has_business_rows(*ctx),
      lawyer && has_police_contacts(*ctx),
      free_accountant,
      free_accountant && ui().action4_person >= 0,
  };
  std::array<int, kActionCount> out{};
  for (int i = 0; i < kActionCount; ++i) {
    // Disabled wins over running. If the books are open through slot 3 and the accountant is
    // jailed, the slot shows as disabled although accountant_action is still 3.
    if (!usable[static_cast<std::size_t>(i)]) out[static_cast<std::size_t>(i)] = kDisabled;
    else out[static_cast<std::size_t>(i)] = ui().accountant_action == i ? kRunning : kIdle;
  }
  return out;
}

namespace {

// The gang has a lieutenant, or its order-target masks mark a building it
// owns or runs.
bool has_tax_business(UiState& ui, const core::World& world) {
  // One lieutenant is enough, and the building masks are consulted only without one.
  if (count_lieutenants(world.entities, WorldFacts::human_gang(world)) > 0) return true;
  // The result is dropped because the call is made for the layers read on the next line, so it has
  // to come first.
  ui.target_masks.get(world);
  return !ui.target_masks.layers[OrderTargetMasks::kOwned].is_empty();
}

}  // namespace

// An order already being given (order_kind of 0 or more) keeps the toggle open without asking for
// lieutenants or buildings. A missing or held accountant is tested before that and blocks it
// regardless.
bool AccountantPage::tax_mode_blocked() const {
  if (!accountant() || accountant_held()) return true;
  if (ui().order_kind >= 0) return false;
  return !has_tax_business(ui(), *ctx->app->world);
}

// Returns the state and also stores it in UiState. While the accountant is held the stored value
// is returned unchanged, so a button that was idle before his arrest stays idle; with no
// accountant it is reset to disabled.
int AccountantPage::tax_button_state() const {
  UiState& u = ui();
  if (!accountant()) return u.tax_button_cache = kDisabled;
  if (accountant_held()) return u.tax_button_cache;
  return u.tax_button_cache = has_tax_business(u, *ctx->app->world) ? kIdle : kDisabled;
}

// --------------------------------------------------------------- actions

void AccountantPage::cancel_action(int action) const {
  // Undoes what the given action opened but leaves accountant_action alone, so the caller must set
  // it. An action of -1 falls through to the default and does nothing.
  UiState& u = ui();
  switch (action) {
    case 0:
      u.ledger_by_accountant = false;
      if (ctx->dialog != nullptr) u.set_mode(*ctx->dialog, u.left_page, kMapKind, false);
      break;
    case 1:
    // Both clipboard actions share the one clipboard, so closing it serves either.
    case 2: close_clipboard(*ctx); break;
    case 3: u.books_open = false; break;
    case 4: u.action4_open = false; break;
    default: break;
  }
}

void AccountantPage::press_action(int i) const {
  UiState& u = ui();
  cue(0);
  const int running = u.accountant_action;
  // The old action is closed before the new one opens. Without an accountant only the clipboard
  // actions, 1 and 2, are undone here.
  if (accountant() || running == 1 || running == 2) cancel_action(running);
  // Pressing the running slot again just switches it off. For example, with 3 running, pressing 3
  // closes the books and leaves -1, while pressing 4 closes the books and then opens action 4.
  if (i == running) {
    u.accountant_action = -1;
    return;
  }
  u.accountant_action = i;
  switch (i) {
    case 0:
      if (u.right_page != kLedgerKind && ctx->dialog != nullptr)
        u.set_mode(*ctx->dialog, u.left_page, kLedgerKind, false);
      u.ledger_by_accountant = true;
      break;
    case 1:
    case 2: {
      const bool shown = i == 1 ? open_clipboard_tab3(*ctx) : open_clipboard_police_picker(*ctx);
      // The clipboard can decline to open. The action then goes back to -1, or the slot would be
      // drawn as running with nothing shown.
      if (!shown) {
        u.accountant_action = -1;
        break;
      }
      // The map goes on the right; the spread change keeps the action.
      if (u.right_page != kMapKind && ctx->dialog != nullptr) u.set_mode(*ctx->dialog, u.left_page, kMapKind, false);
      break;
    }
    case 3: u.books_open = true; break;
    case 4: u.action4_open = true; break;
    default: u.accountant_action = -1; break;
  }
}

// Only asks the question; the command is sent from the yes handler. Without an accountant or a
// dialog nothing happens.
void AccountantPage::confirm_dismissal(bool kill) const {
  const std::optional<std::uint64_t> who = accountant();
  if (!who || ctx->dialog == nullptr) return;
  std::string first, last;
  if (ctx->facts != nullptr) ctx->facts->person_name(*who, first, last);
  char text[kAccountantQuestionLimit + 1];
  // snprintf cuts long names to fit the buffer and still ends the text properly.
  std::snprintf(text, sizeof text, "Do you really want to %s \"%s\" %s?", kill ? "kill" : "sack", first.c_str(),
                last.c_str());
  DialogRequest fresh;
  fresh.open = 1;
  fresh.buttons = DialogRequest::kYesNo;
  fresh.text = text;
  // The index is copied now, so a yes applies to the man named in the question even if the post
  // has changed hands meanwhile. The handler also captures this, so the page and its context must
  // outlive the open question.
  const auto member = static_cast<std::uint32_t>(*who);
  fresh.on_yes = [this, member, kill] {
    Commands* commands = ctx->app->commands;
    if (kill) {
      if (commands != nullptr) commands->kill_member({member});
      cue(2);
    } else {
      if (commands != nullptr) commands->fire_member({member});
      cue(0);
    }
  };
  ctx->dialog->assign(std::move(fresh));
}

// ---------------------------------------------------------------- layout

void AccountantPage::layout(const PageSpace& ps, WidgetList& out) const {
  // The helpers and widget callbacks below use ctx, its ui and its world without checking, so this
  // test has to come before them.
  if (ctx == nullptr || ctx->ui == nullptr || ctx->app == nullptr || ctx->app->world == nullptr) return;
  UiState& u = ui();
  const std::optional<std::uint64_t> who = accountant();
  // Worked out in either mode, which keeps the stored state current for the time when the
  // accountant may be held.
  const int tax_state = tax_button_state();

  // 1. The clipboard over the page.
  clipboard_layout(*ctx, ps, out);

  // 2. Sack, kill and pay, and the pay clip.
  if (who) {
    out.add(kIdAcctSack, card_button_rect(ps, 0, 28.0f), [this] {
      confirm_dismissal(false);
      cue(0);
    });
    out.add(kIdAcctKill, card_button_rect(ps, 1), [this] {
      confirm_dismissal(true);
      cue(0);
    });
    // The source tag passed here is what draw_card compares to show this button as pressed.
    out.add(kIdAcctPay, card_button_rect(ps, 2), [this] {
      cue(0);
      toggle_pay_edit(*ctx, kPaySourceAccountant);
    });
    spec_clip_layout(*ctx, ps, out);
  }

  // 3, 4. The mode toggles.
  out.add(kIdAcctActionsMode, hit_rect(ps, kTogReportsHit[0]), [this] {
    UiState& s = ui();
    cue(0);
    // Pressing the toggle of the mode already shown only plays the sound, so the selection and the
    // running action survive.
    if (s.accountant_mode == kActionsMode) return;
    s.clear_selection();
    s.accountant_mode = kActionsMode;
    // Entering tax mode leaves accountant_action as it was, so it is cleared here and the slots
    // come back idle.
    s.accountant_action = -1;
  });
  // A blocked toggle gets no widget at all; draw() shows the blocked frame from the same test.
  if (!tax_mode_blocked())
    out.add(kIdAcctTaxMode, hit_rect(ps, kTogOrdersHit[0]), [this] {
      UiState& s = ui();
      cue(0);
      if (s.accountant_mode == kTaxMode) return;
      // Closes whatever the running action had opened. The two flags are then cleared directly,
      // which covers the case where the action number no longer matches them.
      cancel_action(s.accountant_action);
      s.ledger_by_accountant = false;
      s.books_open = false;
      s.accountant_mode = kTaxMode;
    });

  // 5, 6. The action slots, or the pay-tax button.
  if (u.accountant_mode != kTaxMode) {
    // Disabled slots are given no widget, so press_action does not repeat the usability tests.
    const std::array<int, kActionCount> states = action_states();
    for (int i = 0; i < kActionCount; ++i)
      if (states[static_cast<std::size_t>(i)] != kDisabled)
        out.add(kIdAcctAction0 + i, slot_rect(ps, i), [this, i] { press_action(i); });
  } else if (tax_state != kDisabled) {
    out.add(kIdAcctPayTax, slot_rect(ps, 0), [this] {
      const core::World& world = *ctx->app->world;
      Commands* commands = ctx->app->commands;
      const auto gang = static_cast<std::uint32_t>(WorldFacts::human_gang_or_zero(world));
      // Without a command interface the test stops early and counts as unpaid, giving cue 1
      // instead of 2.
      const bool paid = commands != nullptr && commands->pay_tax({gang}).ok;
      cue(paid ? 2 : 1);
    });
  }

  // 7. The tax-evasion toggle.
  if (who)
    out.add(kIdAcctEvasion, card_button_rect(ps, 3), [this] {
      // The accountant is looked up again at the click, since he may have died or been taken after
      // the widgets were laid out.
      const std::optional<std::uint64_t> man = accountant();
      if (!man || accountant_held()) return;
      const core::World& world = *ctx->app->world;
      if (Commands* commands = ctx->app->commands) {
        const auto gang = static_cast<std::uint32_t>(WorldFacts::human_gang_or_zero(world));
        // Sends the opposite of the current flag: a stored 0 asks for true, anything else for
        // false.
        commands->set_accountant_flag({gang, world.entities.entities[*man].evades_tax == 0});
      }
      cue(0);
    });

  // 8. Closing the books.
  if (u.books_open)
    out.add(kIdAcctBooksClose, box_at(ps, kBooksClosePoint, 21.0f, 22.0f, 26.25f, 27.5f), [this] {
      // Goes through cancel_action and then resets the number, so that the books close and slot 3
      // stops showing as running in one step.
      cue(0);
      cancel_action(ui().accountant_action);
      ui().accountant_action = -1;
    });
}

// --------------------------------------------------------------- drawing

void AccountantPage::draw(const PageDraw& pd, DrawPart part, float px, float py) const {
  // Other draw parts are ignored; this page paints everything in the page part.
  if (part == DrawPart::kPage) draw(pd, px, py);
}

void AccountantPage::draw(const PageDraw& pd, float px, float py) const {
  if (ctx == nullptr || ctx->ui == nullptr || ctx->app == nullptr || ctx->app->world == nullptr) return;
  const UiState& u = ui();
  const AppAssets& as = pd.assets;
  const bool big = pd.space.hires != 0;
  const auto bank = [&](const char* name) { return interface_bank(as.ui_640, name); };
  const assets::SpriteBank* left = bank(kLeftSheet);
  const assets::SpriteBank* left1 = bank(kLeftSheet1);
  const assets::SpriteBank* sheet = bank(kAccountantSheet);
  const assets::SpriteBank* sheet1 = bank(kAccountantSheet1);
  const std::optional<std::uint64_t> who = accountant();
  const int tax_state = tax_button_state();
  const bool blocked = tax_mode_blocked();
  const bool tax = u.accountant_mode == kTaxMode;

  // 1. The card's plate.
  draw_frame_at_xy(pd, left1, big ? 85 : 84, pp(45, 38, 56, 48));

  // 2. The actions or the tax panel.
  if (!tax) {
    draw_frame_at_point(pd, sheet, 0, pp(kBCatCol[0]));
    const std::array<int, kActionCount> states = action_states();
    for (int i = 0; i < kActionCount; ++i) {
      const int s = states[static_cast<std::size_t>(i)];
      // Frames follow the slot number: slot 3 uses frame 5 when running and 10 when disabled. An
      // idle slot draws nothing and leaves the panel underneath visible.
      if (s == kRunning) draw_frame_at_point(pd, sheet, 2 + i, slot_point(i));
      else if (s == kDisabled) draw_frame_at_point(pd, sheet, 7 + i, slot_point(i));
    }
  } else {
    draw_frame_at_point(pd, sheet, 1, pp(kBCatCol[0]));
    if (tax_state == kDisabled) draw_frame_at_point(pd, sheet, 13, slot_point(0));
  }

  // 3. The mode toggles.
  draw_frame_at_point(pd, left, blocked ? 40 : tax ? 39 : 38, pp(kBTogOrders[0]));
  draw_frame_at_point(pd, left, tax ? 35 : 36, pp(kBTogReports[0]));

  // 4. The card.
  if (who) draw_card(pd, *who);
  else draw_frame_at_xy(pd, sheet1, 3, kFacePoint);

  // 5. The books.
  if (u.books_open) draw_books(pd);

  // 6. The tooltip.
  draw_tooltip(pd, px, py);
}

// The index is used unchecked, so it must come from accountant(). Card texts change colour when
// the current wage is more than 20 below the expected one: with 100 expected, 79 is marked and 80
// is not.
void AccountantPage::draw_card(const PageDraw& pd, std::uint64_t person) const {
  const UiState& u = ui();
  const core::World& world = *ctx->app->world;
  const core::Entity& e = world.entities.entities[person];
  const AppAssets& as = pd.assets;
  const PageSpace& ps = pd.space;
  const auto bank = [&](const char* name) { return interface_bank(as.ui_640, name); };
  const assets::SpriteBank* left = bank(kLeftSheet);
  const assets::SpriteBank* left1 = bank(kLeftSheet1);
  const assets::SpriteBank* sheet = bank(kAccountantSheet);
  const bool held = accountant_held();

  // The face, or the stamp of a captive; custody stamps the face.
  const assets::Sprite* face = portrait ? portrait(person) : nullptr;
  // Captivity is tested first, so a man who is both captive and jailed is shown without his face.
  if (is_captive(world, static_cast<int>(person))) {
    draw_frame_at_xy(pd, left, 29, kFacePoint);
  } else if (is_jailed(e)) {
    draw_portrait(pd, face, kFacePoint, 64.0f);
    draw_frame_at_xy(pd, left, 28, kFacePoint);
  } else {
    draw_portrait(pd, face, kFacePoint, 64.0f);
    draw_frame_at_point(pd, left1, 1, pp(37, 58, 43, 69));
  }
  draw_frame_at_xy(pd, left1, 30, pp(kBCardDial[0]));

  // An underpaid man's texts stand out.
  const std::uint32_t colour = as.palette.colours[e.current_wage() + 20 < e.expected_wage ? 3 : 101];
  std::string first, nick, last;
  if (as.names.has_value() && as.names->ok && ctx->facts != nullptr &&
      ctx->facts->person_full_name(person, first, nick, last)) {
    // Each name part has its own line, so an empty one leaves a gap and the others do not move up.
    if (!first.empty()) pd.text(pp(kBCardName[0]), first, colour);
    if (!nick.empty()) pd.text(pp(kBCardName[1]), "`" + nick + "'", colour);
    if (!last.empty()) pd.text(pp(kBCardName[2]), last, colour);
  }
  draw_frame_at_xy(pd, left1, 65, pp(kBCardMoneyPlate[0]));
  pd.text(pp(kBCardPay[0]), dollars(e.expected_wage), colour);
  pd.text(pp(kBCardDemand[0]), dollars(e.current_wage()), colour);

  // The card buttons.
  const bool pay_clip = u.pay_entity != -1 && u.pay_clip_mode == kPaySourceAccountant;
  draw_frame_at_xy(pd, left, 6, pp(kBCardBtn[0]));
  draw_frame_at_xy(pd, left, 9, pp(kBCardBtn[1]));
  // A pay_entity of -1 means no pay clip is open. The clip can belong to another source, so the
  // button looks pressed only when the mode is the accountant's.
  draw_frame_at_xy(pd, left, pay_clip ? 19 : 18, pp(kBCardBtn[2]));
  // Being held takes precedence over the evasion flag, and the toggle's callback likewise does
  // nothing then.
  draw_frame_at_xy(pd, sheet, held ? 16 : e.evades_tax != 0 ? 15 : 14, pp(kBCardBtn[3]));

  // Whether he rides, as one digit.
  if (left1 != nullptr) {
    const WidgetRect r = box_at(ps, pp(kBCardDigit[2]), 18.0f, 13.0f, 22.5f, 16.25f);
    PageDraw::number(pd.fb, PageDraw::alt_bank(as, ps.hires != 0, left1), 43, r.x, r.y, r.w, r.h,
                     e.rides_vehicle() ? 1 : 0, false, ps.scale);
  }

  // His intelligence in half stars.
  draw_stars(pd, left1, 3, 4, column_half_stars(e.alertness, 0), pp(119, 110, 147, 139), 16, 19);
}

// Without an accountant the weekly figures stay empty strings, which draw_books skips, while the
// uncovered sum still comes from the gang. Figure 0 is the one shown as week 1.
AccountantPage::BookLines AccountantPage::books() const {
  const core::World& world = *ctx->app->world;
  BookLines out;
  if (const std::optional<std::uint64_t> who = accountant()) {
    const core::Entity& e = world.entities.entities[*who];
    for (std::size_t j = 0; j < out.figures.size(); ++j)
      out.figures[j] = format_money(e.ledger_figure_back(static_cast<std::uint32_t>(j)));
  }
  const core::GangRecord* gang = human_record(world);
  // A negative hidden amount is shown as zero: -50 becomes 0, and so does a missing gang.
  out.uncovered = format_money(gang != nullptr ? std::max<std::int64_t>(gang->lanes.hidden, 0) : 0);
  return out;
}

void AccountantPage::draw_books(const PageDraw& pd) const {
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* sheet = interface_bank(as.ui_640, kAccountantSheet);
  const assets::SpriteBank* sheet1 = interface_bank(as.ui_640, kAccountantSheet1);
  const auto pal = [&](std::size_t i) { return as.palette.colours[i]; };
  const BookLines lines = books();

  draw_frame_at_xy(pd, sheet1, 2, pp(44, 184, 57, 225));
  draw_frame_at_xy(pd, sheet1, 0, pp(55, 228, 70, 280));
  // The week labels are drawn even when there are no figures. The row count also indexes
  // lines.figures, so that array must hold at least eight entries.
  for (std::size_t j = 0; j < kBookRows; ++j) {
    pd.text(pp(57, kBookRowY6[j], 75, kBookRowY8[j]), "WEEK " + std::to_string(j + 1), pal(177));
    if (!lines.figures[j].empty()) pd.text(pp(148, kBookRowY6[j], 189, kBookRowY8[j]), lines.figures[j], pal(12));
  }
  pd.text(pp(57, 198, 75, 239), "Not Covered", pal(177));
  pd.text(pp(57, 211, 75, 257), lines.uncovered, pal(176));
  draw_frame_at_xy(pd, sheet, 17, kBooksClosePoint);
}

// ---------------------------------------------------------------- tooltip

int AccountantPage::tooltip_at(const PageSpace& ps, float px, float py) const {
  // The first area hit wins, and 0 means no tooltip. Card buttons count only while there is an
  // accountant. The slots are tested by position alone, so a disabled slot still explains itself.
  if (accountant())
    for (int i = 0; i < 4; ++i)
      if (inside(card_button_rect(ps, i), px, py)) return kTipCardButton0 + i;
  if (inside(hit_rect(ps, kTogReportsHit[0]), px, py)) return kTipActionsMode;
  if (inside(hit_rect(ps, kTogOrdersHit[0]), px, py)) return kTipTaxMode;
  if (ui().accountant_mode != kTaxMode) {
    for (int k = 0; k < kActionCount; ++k)
      if (inside(slot_rect(ps, k), px, py)) return kTipAction0 + k;
  } else if (inside(slot_rect(ps, 0), px, py)) {
    return kTipPayTax;
  }
  return 0;
}

void AccountantPage::draw_tooltip(const PageDraw& pd, float px, float py) const {
  // A negative pointer position means there is nothing to point at.
  if (px < 0.0f || py < 0.0f) return;
  const AppAssets& as = pd.assets;
  const int n = tooltip_at(pd.space, px, py);
  // Numbers outside the loaded table are dropped here, so a shorter tooltip table costs only the
  // text.
  if (n <= 0 || static_cast<std::size_t>(n) >= as.tooltips.size()) return;
  const std::string& text = as.tooltips[static_cast<std::size_t>(n)];
  if (text.empty()) return;
  // The tooltip font is preferred and the text font is the fallback; if neither is valid, no box
  // is drawn.
  const present::Font* font = as.tooltip_font && as.tooltip_font->valid ? &*as.tooltip_font
                              : as.text_font && as.text_font->valid   ? &*as.text_font
                                                                      : nullptr;
  if (font == nullptr) return;
  present::Framebuffer& fb = pd.fb;
  const float scale = pd.space.text_scale;
  // The margins of 12 and 8 are twice the offsets of 6 and 4 at which the text is drawn below, so
  // they must change together.
  const int w = font->width_scaled(text, scale) + 12;
  const int h = font->height_scaled(scale) + 8;
  // Right of the pointer, its bottom just above it, then kept in the frame.
  int x = static_cast<int>(px) + pd.space.scaled(10);
  int y = static_cast<int>(py) - 2 - h;
  // The far edge is clamped before zero. In a frame 640 wide, a box of 100 at 600 moves to 540,
  // while one of 700 would get -60 and starts at 0, keeping the beginning of the text visible.
  x = std::max(std::min(x, fb.width - w), 0);
  y = std::max(std::min(y, fb.height - h), 0);
  // Fill, border and text are painted in this order, since each would otherwise be covered by the
  // blend.
  fb.blend_rect(x, y, w, h, as.palette.colours[253], 245);
  fb.frame_rect(x, y, w, h, 1, as.palette.colours[213]);
  font->draw_scaled(fb, x + 6, y + 4, text, as.palette.colours[134], scale);
}

}  // namespace vyr::game::ui::book
