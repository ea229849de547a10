/*
 * Builds the economic model from eight text tables. load_economic_model hands load_economic_table
 * a parser and an explainer for each file, and the explainer words the reason when the parser
 * returns not ok. Results wait in locals and move into the model only once all eight are ok, so a
 * failed load returns an empty model. The parsers written here pass over lines that do not fit and
 * are ok as soon as one usable line is found.
 */
#include "data/tables/economic_model.h"

namespace vyr::data {

namespace {

bool has_letter(const std::string& s) {
  for (char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

bool starts_number(const std::string& s) {
  return !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '-');
}

// Binds the column count, since load_economic_table calls its parser with the text alone.
auto number_rows(int columns) {
  return [columns](const std::string& text) { return parse_number_rows(text, columns); };
}
// Needs the same count as the number_rows beside it, or the reported reason would describe another
// table shape.
auto explain_rows(int columns) {
  return [columns](const std::string& text) { return explain_number_rows(text, columns); };
}

}  // namespace

MarketShareParse parse_market_share(const std::string& text) {
  MarketShareParse out;
  for (const auto& line : split_lines(text)) {
    if (!is_numeric_line(line)) continue;
    const auto numbers = numbers_of_line(line);
    // The first number is neither kept nor checked, so a factor is known only by its place in the
    // list.
    if (numbers.size() >= 2) out.factors.push_back(numbers[1]);
  }
  out.ok = !out.factors.empty();
  return out;
}

LandValueReductionsParse parse_land_value_reductions(const std::string& text) {
  LandValueReductionsParse out;
  for (const auto& line : split_lines(text)) {
    const auto n = numbers_of_line(line);
    if (n.size() < 5) continue;
    // Filled in member order, fires first and robberies last. Each number keeps its low eight
    // bits, so 256 becomes 0.
    out.values = {static_cast<std::uint8_t>(n[0]), static_cast<std::uint8_t>(n[1]), static_cast<std::uint8_t>(n[2]),
                  static_cast<std::uint8_t>(n[3]), static_cast<std::uint8_t>(n[4])};
    out.ok = true;
    break;
  }
  return out;
}

IllegalEconomicsParse parse_illegal_economics(const std::string& text) {
  IllegalEconomicsParse out;
  for (const auto& line : split_lines(text)) {
    if (is_blank_or_comment(line)) continue;
    const auto fields = split_tabs(line);
    EconomicRow row;
    row.name = trim(fields[0]);
    if (!has_letter(row.name)) continue;
    std::size_t numbers = 0, texts = 0;
    bool dropped = false;
    // Empty fields are skipped, not counted, so extra tabs between values do no harm. The first 21
    // filled fields are numbers and the next five texts; anything beyond is ignored.
    for (std::size_t f = 1; f < fields.size() && texts < row.texts.size(); ++f) {
      std::string field = trim(fields[f]);
      if (field.empty()) continue;
      if (numbers < row.numbers.size()) {
        // A text among the first 21 values drops the whole row, since taking it as a number would
        // shift the meaning of the rest.
        if (!starts_number(field)) {
          dropped = true;
          break;
        }
        row.numbers[numbers++] = to_int(field);
      } else {
        row.texts[texts++] = std::move(field);
      }
    }
    // Too few numbers drop the row too, but missing texts just stay empty.
    if (!dropped && numbers == row.numbers.size()) out.rows.push_back(std::move(row));
  }
  out.ok = !out.rows.empty();
  return out;
}

// Repeats the parser's walk to name the first row it dropped, so both must keep the same tests for
// skipped lines, empty fields and numbers.
std::string explain_illegal_economics(const std::string& text) {
  const auto lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_blank_or_comment(lines[i])) continue;
    const auto fields = split_tabs(lines[i]);
    const std::string name = trim(fields[0]);
    if (!has_letter(name)) continue;
    std::size_t count = 0;
    for (std::size_t f = 1; f < fields.size(); ++f) {
      const std::string field = trim(fields[f]);
      if (field.empty()) continue;
      if (!starts_number(field)) break;
      ++count;
    }
    if (count < 21) {
      return "line " + std::to_string(i + 1) + " (\"" + name + "\") has " + std::to_string(count) +
             " numbers before the names, expected 21";
    }
  }
  return "no rows (a name then 21 numbers)";
}

std::string explain_market_share(const std::string&) {
  return "no {owned, factor} rows (lines of two or more numbers)";
}

std::string explain_land_value_reductions(const std::string&) {
  return "no line of 5 numbers {Fires, Bombs, Kills, Kidnaps, Robberies}";
}

std::int32_t value_for_level(const std::vector<std::int32_t>& factors, std::int32_t level) {
  if (factors.empty()) return 100;
  const auto size = static_cast<std::int64_t>(factors.size());
  // With three factors, levels of 1 or less give the first and levels of 3 or more the third.
  std::int64_t at = level;
  if (at < 1) at = 1;
  if (at > size) at = size;
  return factors[static_cast<std::size_t>(at - 1)];
}

EconomicModel load_economic_model(const std::string& data_folder, LoadReport* report) {
  EconomicModel model;
  const std::string& d = data_folder;
  auto business = load_economic_table(d, kEconomicsModelId, "economics.txt", report, load_business_table,
                                      explain_business_table);
  auto running = load_economic_table(d, kRunningCostsId, "RunningCosts.txt", report, number_rows(8), explain_rows(8));
  auto income = load_economic_table(d, kIncomeGroupsId, "Income Groups.txt", report, number_rows(41), explain_rows(41));
  auto land = load_economic_table(d, kEmptyLandCostId, "Empty Land Cost.txt", report, number_rows(1), explain_rows(1));
  auto share = load_economic_table(d, kMarketShareId, "Market Share.txt", report, parse_market_share,
                                   explain_market_share);
  auto reductions = load_economic_table(d, kLandValueReductionsId, "Land Value Reductions.txt", report,
                                        parse_land_value_reductions, explain_land_value_reductions);
  // Tested only after all six are read, so one run reports every bad table among them. The two
  // illegal tables are read only once these pass.
  if (!business.ok || !running.ok || !income.ok || !land.ok || !share.ok || !reductions.ok) {
    // A summary already in the report is kept, so the earlier failure stays the headline.
    if (report && report->summary.empty()) report->summary = kEconomicModelSummary;
    return model;
  }
  auto illegal = load_economic_table(d, kIllegalEconomicsId, "illegal economics.txt", report,
                                     parse_illegal_economics, explain_illegal_economics);
  auto profit = load_economic_table(d, kIllegalProfitId, "illegal profit.txt", report, number_rows(5), explain_rows(5));
  if (!illegal.ok || !profit.ok) {
    if (report && report->summary.empty()) report->summary = kIllegalEconomicsSummary;
    return model;
  }
  model.business_types = std::move(business.rows);
  model.income_groups = std::move(income.grid);
  model.running_costs = std::move(running.grid);
  model.empty_land_cost = std::move(land.grid);
  model.market_share = std::move(share.factors);
  model.illegal_rows = std::move(illegal.rows);
  model.illegal_profit = std::move(profit.grid);
  model.land_value_reductions = reductions.values;
  model.ok = true;
  return model;
}

}  // namespace vyr::data
