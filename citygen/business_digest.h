#pragma once
// The economy model a new city is built from and played on: the site rows
// of every business type of the economic model (the type index is the row),
// its business rows, its money tables, and what only the generator reads:
// the types counted per group, the market share factors and the land value
// reductions. The generator places buildings with it, drifts its prices and
// develops the blocks with it, then hands it to the world as its model.
#include <array>
#include <cstdint>
#include <vector>

#include "core/economy/economy_model.h"

namespace vyr::data {
struct EconomicModel;
}

namespace vyr::core {

inline constexpr int kDigestGroups = 8;

struct BusinessDigest : EconomyModel {
  std::array<std::int32_t, kDigestGroups> counts{};
  std::array<std::int32_t, kDigestGroups> starts{};
  std::vector<std::int32_t> market_shares;
  // Fires, Bombs, Kills and Kidnaps, lowest byte first.
  std::int32_t land_value_reductions = 0;
  std::uint8_t robbery_reduction = 0;
  IntRows illegal_profit;

  bool valid_type(std::int64_t t) const { return has_site_row(t); }
  // A type is full once one more building would pass its demand.
  bool full(std::int32_t t) const {
    const SiteRow& b = site_rows[static_cast<std::size_t>(t)];
    return static_cast<std::int64_t>(b.saturation) + 64 > b.demand;
  }
  // Counts one building of type t; nothing for an index outside the table.
  void count_placement(std::int64_t t) {
    if (valid_type(t)) site_rows[static_cast<std::size_t>(t)].saturation += 64;
  }
  // The special rows from the groups: single-block rows are group 0,
  // whole-block rows group 1, then the first row of group 2 (block-9
  // buildings), 3 (outside the city limit), 4 (warehouses), 5 (city
  // buildings) and 7 (soup kitchens); a group without rows gives -1.
  void assign_row_numbers();
};

}  // namespace vyr::core
