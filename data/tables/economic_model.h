#pragma once
// The eight economics tables of the Data folder from which a generated new
// game seeds its economy, read in a fixed order into one model. A table that
// cannot be read or yields no rows leaves the model not ok, with the reasons
// in the report.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/data_ids.h"
#include "data/tables/business_types.h"
#include "data/tables/line_grammar.h"
#include "data/tables/load_report.h"
#include "data/tables/small_tables.h"
#include "data/tables/text_table.h"

namespace vyr::data {

struct EconomicRow {
  std::string name;
  std::array<std::int32_t, 21> numbers{};
  std::array<std::string, 5> texts;
};

struct LandValueReductions {
  std::uint8_t fires = 0, bombs = 0, kills = 0, kidnaps = 0, robberies = 0;
};

struct EconomicModel {
  std::vector<BusinessType> business_types;
  IntGrid income_groups;
  IntGrid running_costs;
  IntGrid empty_land_cost;
  std::vector<std::int32_t> market_share;
  std::vector<EconomicRow> illegal_rows;
  IntGrid illegal_profit;
  LandValueReductions land_value_reductions;
  bool ok = false;
};

struct MarketShareParse {
  std::vector<std::int32_t> factors;
  bool ok = false;
};
struct LandValueReductionsParse {
  LandValueReductions values;
  bool ok = false;
};
struct IllegalEconomicsParse {
  std::vector<EconomicRow> rows;
  bool ok = false;
};

inline constexpr const char* kEconomicModelSummary =
    "Sorry..\n\nUnable to start game as I can't access the economic model";
inline constexpr const char* kIllegalEconomicsSummary =
    "Sorry..\n\nUnable to start game as I can't access the illegal economics";

EconomicModel load_economic_model(const std::string& data_folder, LoadReport* report);

// Reads "Data\\" + name (registered under `id`) from the Data folder and
// parses it; reports a read failure with the reader's line and a parse
// failure with "<path> (plain|decoded) did not parse: <reason>".
template <typename Parser, typename Explainer>
auto load_economic_table(const std::string& data_folder, std::uint32_t id, const std::string& name,
                         LoadReport* report, Parser parser, Explainer explainer) -> decltype(parser(std::string())) {
  const std::string relative = "Data\\" + name;
  DataPathEntry& entry = data_path(id, relative.c_str());
  const TextFile file = load_text_file_at(std::filesystem::path(data_folder), entry);
  if (file.status != kRead) {
    if (report) report->add(relative, file.error_text());
    return {};
  }
  auto table = parser(file.text);
  if (!table.ok && report) {
    report->add(relative, file.path + " (" + (file.unscrambled ? "decoded" : "plain") +
                              ") did not parse: " + explainer(file.text));
  }
  return table;
}

MarketShareParse parse_market_share(const std::string& text);
LandValueReductionsParse parse_land_value_reductions(const std::string& text);
IllegalEconomicsParse parse_illegal_economics(const std::string& text);
std::string explain_illegal_economics(const std::string& text);
std::string explain_market_share(const std::string& text);
std::string explain_land_value_reductions(const std::string& text);

// The factor of a level counted from 1, clamped to the list; 100 when empty.
std::int32_t value_for_level(const std::vector<std::int32_t>& factors, std::int32_t level);

}  // namespace vyr::data
