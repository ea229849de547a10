#pragma once
// What a business, a site or a piece of ground earns, costs and is worth, and
// the weekly drift of the market demand. Sums marked 16-bit wrap as the
// game's own arithmetic does; the pop-ups, the weekly economy and the
// computer gangs all read these same figures.

#include <cstdint>

#include "core/economy/economy_model.h"

namespace vyr::core {

class IRng;

// What the weekly step of a business cell passes.
struct PremisesInputs {
  std::int32_t type = -1;
  std::int32_t level = 0;
  std::int32_t mood = 100;
  std::int32_t manager_factor = 100;
  std::int32_t manager_bonus = 0;  // a 16-bit value
  std::int32_t owner_gang = -1;
  std::uint8_t no_manager = 0;
  std::uint8_t setting_up = 0;
  std::int32_t saturation_override = -1;  // -1: the row's saturation
  std::int32_t stock = -1;                // the Speakeasy's stock, -1 none
};

struct PremisesFigures {
  std::int32_t income = 0;
  std::int32_t cost = 0;
  std::int32_t profit = 0;  // a 16-bit value
  std::int32_t stock_left = 0;
};

// What the weekly steps of site, warehouse and soup-kitchen cells pass.
struct SiteInputs {
  std::int32_t site_row = -1;
  std::int32_t level = 0;
  std::int32_t gang = -1;
  std::int32_t mood = 100;
  std::int32_t manager_factor = 100;
  std::int32_t percentage = 100;
  std::int32_t stock_a = 0;
  std::int32_t stock_b = 0;
  std::uint8_t first_flag = 0;   // no running cost, and no income unless stock is kept
  std::uint8_t second_flag = 0;  // no income unless stock is kept
};

struct SiteFigures {
  std::int32_t income = 0;
  std::int32_t cost = 0;
  std::int32_t profit = 0;
  std::int32_t value = 0;
  std::int32_t stock_a_left = 0;
  std::int32_t stock_b_left = 0;
};

// The quality row of a level: level >> 4 held to 0..15.
std::int32_t quality_row(std::int32_t level);
std::int32_t quality_price(std::int32_t level);
std::int32_t quality_row_value(const EconomyModel* model, std::int32_t level);
std::int32_t base_income_value(const EconomyModel& model, std::int32_t kind, std::int32_t row, std::int32_t level);
// -1 when the kind or row has no value.
std::int32_t type_value(const EconomyModel& model, std::int32_t kind, std::int32_t row, std::int32_t level,
                        std::int32_t floor);
std::int32_t warehouse_value(std::int32_t level, bool used);
std::int32_t soup_kitchen_value(std::int32_t level, bool used);

// The percentage a premises type earns at a saturation level: the share
// table's row level / 64 (capped at the last row) at the type's share
// column. A negative level stands for the type's own saturation; 100 for a
// type without a business row, without a share table or with its column
// outside the row.
std::int32_t type_level_percent(const EconomyModel& model, std::int32_t type, std::int32_t level);
std::int32_t premises_income(const EconomyModel& model, const PremisesInputs& in, std::int32_t* stock_left);
std::int32_t premises_cost(const EconomyModel& model, const PremisesInputs& in);
PremisesFigures premises_figures(const EconomyModel& model, const PremisesInputs& in);

std::int32_t site_income(const EconomyModel& model, const SiteInputs& in, std::int32_t* stock_a_left,
                         std::int32_t* stock_b_left, bool keep_stock);
std::int32_t site_cost(const EconomyModel& model, const SiteInputs& in);
std::int32_t site_worth(const EconomyModel& model, const SiteInputs& in, std::int32_t profit);
SiteFigures site_figures(const EconomyModel& model, const SiteInputs& in);

// Once a week and when a new city is built: the demand of the rows of market
// groups 0, 1, 4 and 7 moves by one step against its trend; one draw a row.
void drift_market_prices(EconomyModel& model, IRng& rng);

// The weekly fee of a protected business at a protection level: the level
// times half the base value of its site row (20 without a row).
std::uint16_t protection_fee(const EconomyModel* model, std::int64_t site_row, std::int64_t level);

}  // namespace vyr::core
