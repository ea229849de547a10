/*
 * Builds the week's statement for the human gang as a flat list of positioned, inked texts and
 * draws it over the sheet art. All figures come from the gang's record and the world on each call,
 * so nothing is cached and no refresh step is needed. Drawing goes plate, heading, texts, stamp,
 * tab, with later art landing on top of earlier art. The close tab becomes a widget only when the
 * accountant page reports an accountant, and pressing it ends the running accountant action.
 */
#include "game/ui/book/ledger_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/book/accountant_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/layout_tables.h"
#include "game/ui/world_facts.h"
#include "present/text/money.h"

namespace vyr::game::ui::book {

namespace {

constexpr int kPlateFrame = 1;
constexpr int kHeadFrame = 5;
constexpr int kCloseTabFrame = 62;
constexpr PagePoint kPlatePoint{330, 80, 408, 47};
constexpr PagePoint kHeadPoint{330, 53, 417, 59};
constexpr PagePoint kWeekPoint{346, 55, 430, 58};
constexpr PagePoint kUnpaidStamp{489, 105, 619, 108};
constexpr PagePoint kHalfPaidStamp{489, 105, 665, 92};

constexpr std::array<const char*, 5> kRiskWords = {"None", "Low", "Medium", "High", "Very High"};

// Sums of the statement wrap in 64 bits rather than overflow.
std::int64_t plus(std::int64_t a, std::int64_t b) {
  // Signed overflow is undefined in C++, so the addition is done on unsigned values, which wrap.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t minus(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

// The human gang's record and index, when there is one.
const core::GangRecord* human_record(const core::World& world, std::int32_t& g) {
  // g is written even when null is returned and may then be -1 or out of range, so callers use it
  // only after checking the pointer.
  g = WorldFacts::human_gang(world);
  if (g < 0 || static_cast<std::size_t>(g) >= world.gangs.size()) return nullptr;
  return &world.gangs[static_cast<std::size_t>(g)];
}

// The guard of this page's entry points. The cue player is not part of it, so close() checks that
// pointer by itself.
bool ready(const BookContext* ctx) {
  return ctx != nullptr && ctx->ui != nullptr && ctx->app != nullptr && ctx->app->world != nullptr;
}

}  // namespace

std::string LedgerPage::week_line(std::uint32_t week, std::int32_t goal_kind, std::int32_t goal_weeks) {
  char text[48];
  // The counter is 0-based: week 2 with kind 3 and 20 weeks reads "Week 3 of 20", while a goal of
  // 0 weeks falls back to "Week 3". The longest result has 29 characters, well within the buffer.
  if (goal_kind == 3 && goal_weeks > 0)
    std::snprintf(text, sizeof text, "Week %u of %d", week + 1u, goal_weeks);
  else
    std::snprintf(text, sizeof text, "Week %u", week + 1u);
  return text;
}

const char* LedgerPage::risk_word(std::int32_t level) {
  // Clamping comes before the cast, so -1 gives "None" instead of a huge index, and 7 gives "Very
  // High".
  return kRiskWords[static_cast<std::size_t>(std::clamp(level, 0, 4))];
}

std::vector<LedgerPage::Line> LedgerPage::lines() const {
  std::vector<Line> out;
  if (!ready(ctx)) return out;
  const core::World& world = *ctx->app->world;
  std::int32_t g = -1;
  const core::GangRecord* gang = human_record(world, g);
  // Without a gang the statement is still built in full, from a default lanes record and zero
  // sums; only a context that is not ready gives an empty list.
  const core::GangLanes lanes = gang != nullptr ? gang->lanes : core::GangLanes{};
  const std::int64_t cash = gang != nullptr ? gang->cash : 0;
  const auto gi = static_cast<std::uint64_t>(gang != nullptr ? g : 0);
  const std::int64_t worth = gang != nullptr ? world.gang_worth(gi) : 0;
  const std::int64_t risky = gang != nullptr ? world.risky_money(gi) : 0;
  const std::int32_t risk = gang != nullptr ? world.risk_level(gi) : 0;

  // Tax stays out of both totals. With legal 500, illegal 300 and sales 200 the income is 1000;
  // wages 400, prot 100, setup 50 and buys 150 make 700, so the profit is 300.
  const std::int64_t income = plus(plus(lanes.legal, lanes.illegal), lanes.sales);
  const std::int64_t outgoings = plus(plus(plus(lanes.wages, lanes.prot), lanes.setup), lanes.buys);
  const std::int64_t profit = minus(income, outgoings);

  const auto label = [&out](PagePoint at, const char* text) { out.push_back({at, text, kInk}); };
  const auto amount = [&out](PagePoint at, std::int64_t value) { out.push_back({at, format_money(value), kInk}); };

  out.push_back({kWeekPoint, week_line(world.week, world.setup.game_type, world.setup.final_value), kWeekInk});
  label({333, 83, 430, 80}, "INCOME");
  label({331, 111, 417, 115}, "Legal:");
  amount({372, 111, 467, 115}, lanes.legal);
  label({331, 139, 417, 149}, "Illegal:");
  amount({372, 139, 467, 149}, lanes.illegal);
  label({331, 167, 417, 183}, "Sales:");
  amount({332, 182, 419, 200}, lanes.sales);
  label({437, 209, 418, 235}, "TOTAL:");
  amount({378, 224, 435, 253}, income);
  amount({472, 224, 580, 253}, outgoings);
  label({347, 252, 433, 288}, "PROFIT:");
  amount({470, 252, 594, 288}, profit);
  label({347, 281, 433, 323}, "TAX DUE:");
  amount({470, 281, 594, 323}, lanes.levy_due);
  label({347, 308, 433, 357}, "TAX PAID:");
  amount({470, 308, 594, 357}, lanes.levy);
  label({347, 336, 433, 392}, "Risky money");
  amount({470, 336, 594, 392}, risky);
  label({347, 350, 433, 409}, "Risk:");
  label({470, 350, 594, 409}, risk_word(risk));
  label({347, 378, 433, 444}, "TOTAL PROFIT:");
  // Only the tax paid is taken off here, not the tax due: a profit of 300 with a levy of 60 shows
  // 240.
  amount({470, 378, 594, 444}, minus(profit, lanes.levy));
  label({347, 392, 433, 461}, "MONEY IN SAFE:");
  amount({470, 392, 594, 461}, cash);
  label({347, 406, 433, 478}, "ASSETS:");
  // Assets are what remains of the worth without the cash, so safe and assets add up to the total
  // wealth: worth 5000 and cash 1200 show 3800.
  amount({470, 406, 594, 478}, minus(worth, cash));
  label({347, 436, 433, 513}, "TOTAL WEALTH:");
  amount({470, 436, 594, 513}, worth);
  label({452, 83, 568, 80}, "OUTGOINGS:");
  label({451, 98, 568, 98}, "Wages:");
  amount({530, 98, 666, 98}, lanes.wages);
  label({451, 126, 568, 132}, "Bribes:");
  amount({530, 126, 666, 132}, lanes.prot);
  label({451, 154, 568, 166}, "Purchases:");
  amount({530, 154, 666, 166}, lanes.buys);
  label({451, 182, 568, 200}, "Other Costs:");
  amount({530, 182, 666, 200}, lanes.setup);
  return out;
}

LedgerPage::Stamp LedgerPage::stamp() const {
  if (!ready(ctx)) return {};
  std::int32_t g = -1;
  const core::GangRecord* gang = human_record(*ctx->app->world, g);
  if (gang == nullptr) return {};
  // Levels other than 0 and 1 return the default stamp, whose frame of -1 makes draw() skip it.
  switch (gang->lanes.pay_level) {
    case 0: return {2, kUnpaidStamp};
    case 1: return {3, kHalfPaidStamp};
    default: return {};
  }
}

// ---------------------------------------------------------------- layout

void LedgerPage::layout(const PageSpace& space, WidgetList& out) const {
  if (!ready(ctx)) return;
  // Without an accountant there is no widget to press, though draw() still paints the tab.
  if (!AccountantPage(ctx).accountant()) return;
  out.add(kIdLedgerClose, box_at(space, pp(kBLedgerClose[0]), 22.0f, 21.0f, 27.5f, 26.25f), [this] { close(); });
}

void LedgerPage::close() const {
  if (!ready(ctx)) return;
  if (ctx->cues != nullptr) ctx->cues->play_cue(0);
  UiState& ui = *ctx->ui;
  // The ledger, the books and the fifth action end as the accountant page
  // ends them; a clipboard pick is left to the clipboard.
  const std::int32_t running = ui.accountant_action;
  // The action code is read before the cancel call, and the field goes to -1 afterwards whether or
  // not anything was cancelled.
  if (running == 0 || running == 3 || running == 4) AccountantPage(ctx).cancel_action(running);
  ui.accountant_action = -1;
}

// --------------------------------------------------------------- drawing

void LedgerPage::draw(const PageDraw& pd, DrawPart part, float /*px*/, float /*py*/) const {
  // Only the page part paints; other parts are ignored.
  if (part == DrawPart::kPage) draw(pd);
}

void LedgerPage::draw(const PageDraw& pd) const {
  if (!ready(ctx)) return;
  const AppAssets& as = pd.assets;
  const assets::SpriteBank* sheet = interface_bank(as.ui_640, kLedgerSheet);
  draw_frame_at_point(pd, sheet, kPlateFrame, kPlatePoint);
  draw_frame_at_point(pd, interface_bank(as.ui_640, kAccountantSheet1), kHeadFrame, kHeadPoint);
  for (const Line& line : lines()) pd.text(line.at, line.text, as.palette.colours[line.ink]);
  if (const Stamp s = stamp(); s.frame >= 0) draw_frame_at_point(pd, sheet, s.frame, s.at);
  // The tab's art stands whether or not it can be pressed.
  draw_frame_at_xy(pd, interface_bank(as.ui_640, kLeftSheet), kCloseTabFrame, pp(kBLedgerClose[0]));
}

}  // namespace vyr::game::ui::book
