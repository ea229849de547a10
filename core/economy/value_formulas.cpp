/*
 * Turns a level, a table row and a few percentages into income, cost, profit and worth, without
 * touching the world. A level is first reduced to one of sixteen quality rows, which index the
 * model's income, cost and land tables; the column comes from the business or site row. The
 * figures functions chain the steps, passing income and cost on to profit and, for sites, to
 * worth. Stock is handed back through pointers for the caller to store. The weekly drift is the
 * exception that writes to the model, and the demand it changes feeds later site incomes.
 */
#include "core/economy/value_formulas.h"

#include <algorithm>

#include "core/world/rng.h"

namespace vyr::core {
namespace {

using Model = EconomyModel;

// Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536. Moving or merging these
// calls changes results once a sum leaves the 16-bit range.
std::int32_t wrap16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }

std::int32_t income_at(const Model& m, std::int64_t row, std::int64_t column) {
  return Model::table_at(m.income_table, row, column);
}
std::int32_t cost_at(const Model& m, std::int64_t row, std::int64_t column) {
  return Model::table_at(m.cost_table, row, column);
}
// Takes a level and finds the quality row itself, unlike the two helpers above, which expect a
// row.
std::int32_t land_at(const Model& m, std::int32_t level) { return Model::table_at(m.land_table, quality_row(level), 0); }

// The quality row of a band's middle.
std::int32_t mid_row(std::int32_t lowest, std::int32_t highest) {
  // The shift by 5 halves the sum and divides by 16 in one go: a band of 64 to 128 gives 192 >> 5
  // = 6.
  return std::clamp<std::int64_t>((static_cast<std::int64_t>(lowest) + highest) >> 5, 0, 15);
}

// The 10000 removes the two percentages, mood and factor. At 100 each, with a table income of 300,
// demand 50 and saturation 100, the share is 150. Saturation is held to at least 1 because it is a
// divisor.
std::int64_t demand_share(const Model::SiteRow& r, std::int64_t f, std::int64_t mood, std::int64_t factor) {
  const std::int64_t sat = std::max<std::int32_t>(r.saturation, 1);
  return mood * factor * f * r.demand / (sat * 10000);
}

}  // namespace

std::int32_t quality_row(std::int32_t level) { return std::clamp(level >> 4, 0, 15); }

// Runs from 2500 in row 0 to 21250 in row 15; level 100 falls in row 6 and gives 10000.
std::int32_t quality_price(std::int32_t level) { return quality_row(level) * 1250 + 2500; }

std::int32_t quality_row_value(const EconomyModel* model, std::int32_t level) {
  if (model == nullptr) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(land_at(*model, level)) * 6 / 5);
}

// Between 4000 in row 0 and 6000 in row 15; a used one counts three quarters of that, 3000 to
// 4500.
std::int32_t warehouse_value(std::int32_t level, bool used) {
  const std::int32_t v = (quality_row(level) * 2000 + 30000) / 15 + 2000;
  return used ? (v * 3) >> 2 : v;
}

// Same shape as the warehouse at a quarter of the size: 1000 to 1500 new, 750 to 1125 used.
std::int32_t soup_kitchen_value(std::int32_t level, bool used) {
  const std::int32_t v = (quality_row(level) * 500 + 7500) / 15 + 500;
  return used ? (v * 3) >> 2 : v;
}

// Kind 2 reads a business row and is scaled by the economy percentage; kinds 3 and 9 read a site
// row and are not. A zero may be a real income or a missing row.
std::int32_t base_income_value(const EconomyModel& model, std::int32_t kind, std::int32_t row, std::int32_t level) {
  const std::int32_t q = quality_row(level);
  if (kind == 2) {
    const Model::BusinessRow* b = model.business_row(row);
    if (b == nullptr) return 0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(income_at(model, q, b->income_column)) *
                                         model.economy_percent / 100 +
                                     b->income_addend);
  }
  // The caller's row is ignored for kind 9, which has a single row set in the model.
  if (kind == 9) row = model.block9_row;
  if (kind != 3 && kind != 9) return 0;
  const Model::SiteRow* s = model.site_row(row);
  if (s == nullptr) return 0;
  return income_at(model, q, s->income_column) + s->income_addend;
}

std::int32_t type_value(const EconomyModel& model, std::int32_t kind, std::int32_t row, std::int32_t level,
                        std::int32_t floor) {
  const std::int32_t q = quality_row(level);
  switch (kind) {
    case 2: {
      // These two rows have a flat value of 3000 to 4000 by quality row, and the floor is not
      // applied to them.
      if (row == 2 || row == 8) return (q * 1000 + 15000) / 15 + 2000;
      const Model::BusinessRow* b = model.business_row(row);
      if (b == nullptr) return -1;
      const std::int32_t m = static_cast<std::int32_t>((static_cast<std::int64_t>(b->lowest_level) + b->highest_level) >> 1);
      const std::int32_t mr = mid_row(b->lowest_level, b->highest_level);
      const std::int64_t im = base_income_value(model, 2, row, m);
      const std::int64_t il = base_income_value(model, 2, row, level);
      const std::int64_t cm = static_cast<std::int64_t>(cost_at(model, mr, b->cost_column)) + b->running_cost;
      const std::int64_t cl = static_cast<std::int64_t>(cost_at(model, q, b->cost_column)) + b->running_cost;
      // The profit in the middle of the band weighs four times the profit at the actual level, and
      // the sum is cut to three quarters. A middle profit of 100 and an own profit of 60 give 3 *
      // 460 / 4 = 345.
      const std::int64_t value = (3 * (4 * (im - cm) + il - cl)) >> 2;
      return static_cast<std::int32_t>(std::max<std::int64_t>(value, floor));
    }
    case 3:
    case 9: {
      if (kind == 9) row = model.block9_row;
      const Model::SiteRow* s = model.site_row(row);
      if (s == nullptr) return -1;
      const std::int32_t mr = mid_row(s->lowest_level, s->highest_level);
      const std::int64_t im = static_cast<std::int64_t>(income_at(model, mr, s->income_column)) + s->income_addend;
      const std::int64_t il = static_cast<std::int64_t>(income_at(model, q, s->income_column)) + s->income_addend;
      const Model::BusinessRow* b = model.business_row(row);
      // The business row with the same number supplies the running cost if there is one; the
      // site's own figure is the fallback.
      const std::int64_t running = b != nullptr ? b->running_cost : s->running_cost;
      const std::int64_t cm = cost_at(model, mr, s->cost_column) + running;
      const std::int64_t cl = cost_at(model, q, s->cost_column) + running;
      const std::int64_t v = 2 * (im - cm) + il - cl;
      // The weighted profit counts 9/4 for kind 3 and 3 for kind 9: a sum of 260 gives 585 or 780.
      const std::int64_t value = kind == 3 ? (9 * v) >> 2 : (12 * v) >> 2;
      return static_cast<std::int32_t>(std::max<std::int64_t>(value, floor));
    }
    case 6:
      return warehouse_value(level, true);
    case 7: {
      const std::int64_t n = static_cast<std::int64_t>(model.first_soup_kitchen_row) + row;
      // For this kind the row is an offset from the first soup-kitchen row, not a row number in
      // itself.
      const Model::SiteRow* s = model.site_row(n);
      if (s == nullptr) return -1;
      // Grows from the base value in row 0 to twice that in row 15.
      return static_cast<std::int32_t>((static_cast<std::int64_t>(q) + 15) * s->base_value / 15);
    }
    default:
      return -1;
  }
}

std::int32_t type_level_percent(const EconomyModel& model, std::int32_t type, std::int32_t level) {
  const Model::BusinessRow* b = type >= 0 ? model.business_row(type) : nullptr;
  if (b == nullptr || model.share_table.empty() || b->share_column < 0) return 100;
  const std::int32_t own = level >= 0 ? level : b->saturation;
  // Unsigned, as the stored tables were indexed: a negative saturation
  // lands on the last row.
  std::uint32_t step = static_cast<std::uint32_t>(own >> 6);
  // The table was found non-empty above, so size() - 1 cannot wrap round.
  if (step >= model.share_table.size()) step = static_cast<std::uint32_t>(model.share_table.size() - 1);
  const auto& row = model.share_table[step];
  return static_cast<std::size_t>(b->share_column) < row.size() ? row[static_cast<std::size_t>(b->share_column)] : 100;
}

std::int32_t premises_income(const EconomyModel& model, const PremisesInputs& in, std::int32_t* stock_left) {
  // Set before the early returns, so a business that earns nothing keeps its stock. The -1 for no
  // stock is reported as 0.
  if (stock_left != nullptr) *stock_left = std::max(in.stock, 0);
  const Model::BusinessRow* b = in.type >= 0 ? model.business_row(in.type) : nullptr;
  if (b == nullptr || in.no_manager != 0 || in.setting_up != 0) return 0;
  const std::int64_t c = income_at(model, quality_row(in.level), b->income_column);
  const std::int64_t d = type_level_percent(model, in.type, in.saturation_override);
  // Mood, manager factor and share are three percentages, hence the division by 1000000. The
  // product wraps here and again after the economy percentage: 30000 at 120 percent is 36000,
  // which comes out as -29536.
  const std::int64_t x = wrap16(static_cast<std::int64_t>(in.mood) * in.manager_factor * d * c / 1000000);
  std::int32_t result = wrap16(static_cast<std::int64_t>(model.economy_percent) * x / 100 + wrap16(b->income_addend));
  // These types leave before the manager's bonus and the stock limit are applied.
  if (in.type == 2 || in.type == 8 || in.type == 10) return result;
  result = wrap16(static_cast<std::int64_t>(result) + wrap16(in.manager_bonus));
  // Sales cannot exceed the stock. With 500 in stock an income of 300 stands and 200 remain; with
  // 200 in stock the income drops to 200 and none remain. A negative stock switches the limit off.
  if (in.type == 12 && in.stock >= 0) {
    if (in.stock > result) {
      if (stock_left != nullptr) *stock_left = in.stock - result;
    } else {
      if (stock_left != nullptr) *stock_left = 0;
      return in.stock;
    }
  }
  return result;
}

std::int32_t premises_cost(const EconomyModel& model, const PremisesInputs& in) {
  const Model::BusinessRow* b = in.type >= 0 ? model.business_row(in.type) : nullptr;
  if (b == nullptr) return 0;
  const std::int64_t d = cost_at(model, quality_row(in.level), b->cost_column);
  // Setting up waives the running cost, but the table cost by quality is still charged.
  const std::int64_t running = in.setting_up != 0 ? 0 : b->running_cost;
  std::int64_t f = 100;
  const Model::SiteRow* s = model.site_row(in.type);
  if (in.owner_gang >= 0 && in.owner_gang <= 3 && s != nullptr && !model.scale_table.empty()) {
    const std::uint32_t g = s->scale_step[static_cast<std::size_t>(in.owner_gang)];
    // The counter is one-based: 0 and 1 both pick the first entry, 3 picks the third, and counts
    // past the table use the last.
    std::size_t k = g == 0 ? 0 : g - 1;
    if (k >= model.scale_table.size()) k = model.scale_table.size() - 1;
    f = model.scale_table[k];
  }
  return wrap16((d + running) * f / 100);
}

PremisesFigures premises_figures(const EconomyModel& model, const PremisesInputs& in) {
  PremisesFigures out;
  out.income = premises_income(model, in, &out.stock_left);
  out.cost = premises_cost(model, in);
  out.profit = wrap16(static_cast<std::int64_t>(out.income) - out.cost);
  return out;
}

std::int32_t site_income(const EconomyModel& model, const SiteInputs& in, std::int32_t* stock_a_left,
                         std::int32_t* stock_b_left, bool keep_stock) {
  if (stock_a_left != nullptr) *stock_a_left = in.stock_a;
  if (stock_b_left != nullptr) *stock_b_left = in.stock_b;
  const Model::SiteRow* r = model.site_row(in.site_row);
  if (r == nullptr) return 0;
  // With keep_stock set the flags are ignored, and the income is worked out without selling any
  // goods.
  if ((in.first_flag != 0 || in.second_flag != 0) && !keep_stock) return 0;
  const std::int64_t f = income_at(model, quality_row(in.level), r->income_column);
  std::int32_t g = wrap16(demand_share(*r, f, in.mood, in.manager_factor) + r->income_addend);
  if (!keep_stock) {
    // Stock b goes first because its sales raise the income that limits stock a. An income of 600
    // takes up to 20 units of b; with 12 on hand it rises to 720, which allows up to 120 units of
    // a.
    const std::int32_t m1 = std::min(g / 30, in.stock_b);
    g = wrap16(static_cast<std::int64_t>(g) + 10 * static_cast<std::int64_t>(m1));
    if (stock_b_left != nullptr) *stock_b_left = in.stock_b - m1;
    const std::int32_t m2 = std::min(g / 6, in.stock_a);
    g = wrap16(static_cast<std::int64_t>(g) + 2 * static_cast<std::int64_t>(m2));
    if (stock_a_left != nullptr) *stock_a_left = in.stock_a - m2;
  }
  return wrap16(static_cast<std::int64_t>(in.percentage) * g / 100);
}

std::int32_t site_cost(const EconomyModel& model, const SiteInputs& in) {
  const Model::SiteRow* r = model.site_row(in.site_row);
  if (r == nullptr) return 0;
  const std::int64_t d = cost_at(model, quality_row(in.level), r->cost_column);
  std::size_t step = 1;
  if (in.gang >= 0 && in.gang <= 3) step = std::max<std::size_t>(r->scale_step[static_cast<std::size_t>(in.gang)], 1);
  // step is at least 1, so the index cannot go below the first entry.
  const std::int64_t f = model.scale_table.empty() ? 100 : model.scale_table[std::min(step, model.scale_table.size()) - 1];
  const std::int64_t running = in.first_flag != 0 ? 0 : r->running_cost;
  return wrap16((running + d) * f / 100);
}

std::int32_t site_worth(const EconomyModel& model, const SiteInputs& in, std::int32_t profit) {
  const Model::SiteRow* r = model.site_row(in.site_row);
  if (r == nullptr) return 0;
  SiteInputs mid = in;
  // Working on a copy lets site_cost price the middle of the band while gang and flags stay those
  // of the real site.
  mid.level = static_cast<std::int32_t>((static_cast<std::int64_t>(r->lowest_level) + r->highest_level) >> 1);
  const std::int64_t f = income_at(model, mid_row(r->lowest_level, r->highest_level), r->income_column);
  const std::int64_t e =
      static_cast<std::int64_t>(wrap16(demand_share(*r, f, in.mood, in.manager_factor) + r->income_addend)) *
      in.percentage / 100;
  const std::int64_t p = wrap16(e - site_cost(model, mid));
  const std::int64_t l = in.site_row == 9 ? 8 : r->shape;
  const std::int64_t v = land_at(model, in.level);
  // Earning power is six times the middle profit plus three times the actual one, and the land
  // value is the lower limit. Profits of 1000 and 800 give 8400; land at 500 with a multiplier of
  // 4 gives 2400, so 8400 wins.
  return static_cast<std::int32_t>(std::max<std::int64_t>(6 * p + 3 * static_cast<std::int64_t>(profit), (v * 6 / 5) * l));
}

SiteFigures site_figures(const EconomyModel& model, const SiteInputs& in) {
  SiteFigures out;
  out.income = site_income(model, in, &out.stock_a_left, &out.stock_b_left, false);
  out.cost = site_cost(model, in);
  // Both terms already fit 16 bits, and the difference is kept whole here, unlike the profit of
  // premises. It must be set before site_worth, which takes it as input.
  out.profit = out.income - out.cost;
  out.value = site_worth(model, in, out.profit);
  return out;
}

void drift_market_prices(EconomyModel& model, IRng& rng) {
  for (EconomyModel::SiteRow& r : model.site_rows) {
    const std::int32_t g = r.market_group;
    // Rows of other groups are skipped before the draw, so they use up no random numbers.
    if (g != 0 && g != 1 && g != 4 && g != 7) continue;
    // One percent of the band's middle, rounded up: a band of 150 to 300 has its middle at 225 and
    // moves by 3.
    const std::int32_t step = static_cast<std::int32_t>(((static_cast<std::int64_t>(r.band_low) + r.band_high) / 2 + 99) / 100);
    const std::int32_t draw = static_cast<std::int32_t>(rng.next() % 101);
    // The trend is an unsigned byte read back as signed, so a trend of 0 lowered by 1 is stored as
    // 255 and acts as -1. Sums above 127 turn negative: 100 + 90 - 50 = 140 becomes -116.
    const auto move = static_cast<std::int8_t>(static_cast<std::uint8_t>(r.trend + draw - 50));
    r.last_move = move;
    // Demand goes against the sign of the move, while the trend follows it and tilts the next draw
    // the same way.
    if (move < 0) {
      r.demand += step;
      r.trend = static_cast<std::uint8_t>(r.trend - 1);
    } else if (move > 0) {
      r.demand -= step;
      r.trend = static_cast<std::uint8_t>(r.trend + 1);
    }
  }
}

std::uint16_t protection_fee(const EconomyModel* model, std::int64_t site_row, std::int64_t level) {
  const EconomyModel::SiteRow* row = model != nullptr ? model->site_row(site_row) : nullptr;
  const std::int64_t base = row != nullptr ? row->base_value : 20;
  // Held to the 16-bit range instead of wrapping. A base of 45 at level 3 gives 67; without a row
  // the same level gives 30.
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(base * level / 2, 0, 0xFFFF));
}

}  // namespace vyr::core
