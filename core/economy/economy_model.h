#pragma once
// The economy tables a city is built from and a running game keeps: one site
// row per kind of legal site, one business row per business type, the money
// tables by quality row and the numbers of the special site rows. The city
// generator fills it and plays on it before the world takes it over.

#include <array>
#include <cstdint>
#include <vector>

namespace vyr::core {

using IntRows = std::vector<std::vector<std::int32_t>>;

// Bounded reads of a table of integer rows.
struct EconomicTable {
  // The value at (row, column), 0 outside the table.
  static std::int32_t at(const IntRows& table, std::int64_t row, std::int64_t column) {
    if (row < 0 || static_cast<std::uint64_t>(row) >= table.size()) return 0;
    const std::vector<std::int32_t>& r = table[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::uint64_t>(column) >= r.size()) return 0;
    return r[static_cast<std::size_t>(column)];
  }
};

struct EconomyModel {
  // One kind of legal site (a shop, a two-cell building, a whole block ...).
  struct SiteRow {
    std::int32_t income_column = 0;   // column of the income table
    std::int32_t lowest_level = 0;    // land levels the row may be built on
    std::int32_t highest_level = 0;
    std::int32_t works_weeks = 0;     // how long the works of a new building run
    std::int32_t base_value = 0;      // a new site's base value
    std::int32_t cost_column = 0;     // column of the cost table
    std::int32_t base = 0;
    std::int32_t production = 0;
    std::int32_t business_number = 0;
    std::int32_t shape = 0;           // 1 one cell, 3 two cells, 8 and 9 ring complex
    std::int32_t running_cost = 0;
    std::int32_t service = 0;
    std::int32_t income_addend = 0;
    std::int32_t reference = 0;
    std::int32_t capacity = 0;
    std::int32_t liquor = 0;
    std::int32_t stolen = 0;
    std::int32_t counterfeit = 0;
    std::int32_t market_group = 0;
    std::int32_t demand = 0;          // drifts weekly, unclamped
    std::int32_t band_low = 0;
    std::int32_t band_high = 0;
    std::int32_t saturation = 0;      // +64 for each site built
    std::int32_t capacity_base = 0;   // scales a new site's reserve
    std::int32_t setup_cost = 0;
    // Per gang: how many of the row's sites the gang runs, recounted by
    // World::count_premises_by_type; the cost formulas scale by it.
    std::array<std::uint16_t, 4> scale_step{};
    std::uint8_t trend = 0;           // unsigned: it wraps
    std::int8_t last_move = 0;
    // Whether the site trades goods of category 0 (liquor), 1 (stolen
    // goods) or 2 (counterfeit money).
    bool takes(std::size_t category) const {
      return (category == 0 ? liquor : category == 1 ? stolen : category == 2 ? counterfeit : 0) != 0;
    }
  };

  // One business type a gang may set up in a shop.
  struct BusinessRow {
    std::int32_t income_column = 0;
    std::int32_t share_column = 0;
    std::int32_t lowest_level = 0;
    std::int32_t highest_level = 0;
    std::int32_t setup_weeks = 0;
    std::int32_t running_cost = 0;
    std::int32_t income_addend = 0;
    std::int32_t cost_column = 0;
    std::int32_t production_cap = 0;
    // The row's other figures, kept as read: the four after the production
    // cap and two more, then the spare slots, one more figure, the
    // saturation and the last five.
    std::array<std::int32_t, 6> figures{};
    std::array<std::uint16_t, 4> counts{};  // running businesses of each gang
    std::array<std::int32_t, 2> spare{};
    std::int32_t figure_13 = 0;
    std::int32_t saturation = 0;            // +64 for each set-up
    std::array<std::int32_t, 5> tail{};
    // The figures after the production cap read as a site row's goods
    // columns: capacity, the three take flags, then (after figure_13) the
    // restock flag that lets the depot fill the premises.
    std::int32_t capacity() const { return figures[0]; }
    bool takes(std::size_t category) const { return category < 3 && figures[1 + category] != 0; }
    bool restocks() const { return figures[4] != 0; }
  };

  std::vector<SiteRow> site_rows;
  std::vector<BusinessRow> business_rows;
  std::int32_t economy_percent = 100;
  // Row numbers: single-block rows from first_single_row, whole-block rows
  // from first_whole_row up to (not including) end_whole_rows.
  std::int32_t single_row_count = 0;
  std::int32_t whole_row_count = 0;
  std::int32_t first_single_row = 0;
  std::int32_t first_whole_row = 0;
  std::int32_t end_whole_rows = 0;
  std::int32_t outside_row = -1;       // the kind-10 row
  std::int32_t warehouse_row = -1;
  std::int32_t first_soup_kitchen_row = -1;
  std::int32_t first_city_row = -1;
  std::int32_t block9_row = -1;
  // Business types the cell labels name specially.
  std::array<std::int32_t, 6> special_types{-1, -1, -1, -1, -1, -1};
  IntRows cost_table;     // by quality row, cost column
  IntRows income_table;   // by quality row, income column
  IntRows land_table;     // first value of a row: the land value of that quality
  std::vector<std::int32_t> scale_table;  // percent by a gang's scale step
  IntRows share_table;    // market share percent by saturation >> 6, share column

  // What pick_site_row answers when nothing fits.
  std::int32_t no_row() const { return single_row_count + whole_row_count; }
  bool has_site_row(std::int64_t row) const {
    return row >= 0 && row < static_cast<std::int64_t>(site_rows.size());
  }
  bool has_business_row(std::int64_t row) const {
    return row >= 0 && row < static_cast<std::int64_t>(business_rows.size());
  }
  SiteRow* site_row(std::int64_t row) { return has_site_row(row) ? &site_rows[static_cast<std::size_t>(row)] : nullptr; }
  const SiteRow* site_row(std::int64_t row) const {
    return has_site_row(row) ? &site_rows[static_cast<std::size_t>(row)] : nullptr;
  }
  BusinessRow* business_row(std::int64_t row) {
    return has_business_row(row) ? &business_rows[static_cast<std::size_t>(row)] : nullptr;
  }
  const BusinessRow* business_row(std::int64_t row) const {
    return has_business_row(row) ? &business_rows[static_cast<std::size_t>(row)] : nullptr;
  }
  // 0 for a negative row or column or one beyond the table.
  static std::int32_t table_at(const IntRows& table, std::int64_t row, std::int64_t column) {
    if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(table.size())) return 0;
    const auto& r = table[static_cast<std::size_t>(row)];
    return column < static_cast<std::int64_t>(r.size()) ? r[static_cast<std::size_t>(column)] : 0;
  }
};

// The small box through which the formulas reach the model.
struct EconomyValues {
  EconomyModel* model = nullptr;
};

}  // namespace vyr::core
