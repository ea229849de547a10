/*
 * Turns the economic model's tables into the digest the city generator works from. build_digest
 * makes one site row per business type in table order, counts the types of each group and adds the
 * counts up into group starts. It then evens out the money tables, lists the market shares by
 * level and converts the illegal rows. assign_row_numbers comes last because it reads the finished
 * counts and starts. A start is a true row number only while the table lists its types in
 * ascending group order.
 */
#include "citygen/business_digest.h"

#include "citygen/city_builder.h"
#include "data/tables/economic_model.h"

namespace vyr::core {
namespace {

// Every row made as long as the table's first row: cut or filled with 0.
IntRows copy_even(const data::IntGrid& grid) {
  IntRows out;
  out.reserve(grid.rows.size());
  // A grid without rows gives an empty table. With a first row of 3 values, {1, 2} becomes {1, 2,
  // 0} and {1, 2, 3, 4} becomes {1, 2, 3}.
  const std::size_t width = grid.rows.empty() ? 0 : grid.rows.front().size();
  for (const auto& row : grid.rows) {
    std::vector<std::int32_t> r(width, 0);
    for (std::size_t i = 0; i < width && i < row.size(); ++i) r[i] = row[i];
    out.push_back(std::move(r));
  }
  return out;
}

EconomyModel::SiteRow site_row_of(const data::BusinessType& t) {
  EconomyModel::SiteRow b;
  b.income_column = t.gp;
  b.lowest_level = t.lv_min;
  b.highest_level = t.lv_max;
  b.works_weeks = t.time;
  b.base_value = t.pr;
  b.cost_column = t.ct;
  b.base = t.pop;
  b.production = t.prod;
  b.business_number = t.type;
  b.shape = t.size;
  b.running_cost = t.ic;
  b.service = t.sv;
  b.income_addend = t.ip;
  b.reference = t.bref;
  b.capacity = t.capacit;
  b.liquor = t.liquor;
  b.stolen = t.stolen;
  b.counterfeit = t.cfeit;
  b.market_group = t.group;
  b.demand = t.cc;
  b.band_low = t.cc_min;
  b.band_high = t.cc_max;
  // Grows by 64 per counted building: with a demand of 128 the type is full after two, since 128 +
  // 64 passes 128.
  b.saturation = 0;
  b.capacity_base = t.ft_max;
  b.setup_cost = t.set_up;
  return b;
}

// An illegal economics row: numbers 0 to 8 are the figures the formulas
// read, the others are kept in their order.
EconomyModel::BusinessRow business_row_of(const data::EconomicRow& row) {
  EconomyModel::BusinessRow r;
  const auto& n = row.numbers;
  r.income_column = n[0];
  r.share_column = n[1];
  r.lowest_level = n[2];
  r.highest_level = n[3];
  r.setup_weeks = n[4];
  r.running_cost = n[5];
  r.income_addend = n[6];
  r.cost_column = n[7];
  r.production_cap = n[8];
  // Number 13 is held apart from its neighbours, and the numbers from 16 on fill the tail.
  r.figures = {n[9], n[10], n[11], n[12], n[14], n[15]};
  r.figure_13 = n[13];
  for (std::size_t i = 0; i < r.tail.size(); ++i) r.tail[i] = n[16 + i];
  return r;
}

}  // namespace

BusinessDigest CityBuilder::build_digest(const data::EconomicModel& economy) {
  BusinessDigest d;
  d.site_rows.reserve(economy.business_types.size());
  for (const auto& t : economy.business_types) {
    d.site_rows.push_back(site_row_of(t));
    // A type whose group is outside 0 to 7 keeps its row but is not counted, so it moves no start.
    if (t.group >= 0 && t.group < kDigestGroups) ++d.counts[static_cast<std::size_t>(t.group)];
  }
  std::int32_t sum = 0;
  for (int g = 0; g < kDigestGroups; ++g) {
    // Counts of 3, 2, 0, 1 give starts of 0, 3, 5, 5. An empty group shares the start of the next
    // one, so a start alone does not prove that the group has rows.
    d.starts[static_cast<std::size_t>(g)] = sum;
    sum += d.counts[static_cast<std::size_t>(g)];
  }
  d.cost_table = copy_even(economy.running_costs);
  d.income_table = copy_even(economy.income_groups);
  d.land_table = copy_even(economy.empty_land_cost);
  const auto levels = static_cast<std::int64_t>(economy.market_share.size());
  d.market_shares.reserve(economy.market_share.size());
  // Levels begin at 1, so the factor for a level sits at index level - 1.
  for (std::int64_t level = 1; level <= levels; ++level)
    d.market_shares.push_back(data::value_for_level(economy.market_share, static_cast<std::int32_t>(level)));
  const auto& lv = economy.land_value_reductions;
  // Values of 1, 2, 3 and 4 pack to 0x04030201. The casts come before the shifts so that a top
  // byte of 128 or more does not overflow a signed int.
  d.land_value_reductions = static_cast<std::int32_t>(static_cast<std::uint32_t>(lv.fires) |
                                                      static_cast<std::uint32_t>(lv.bombs) << 8 |
                                                      static_cast<std::uint32_t>(lv.kills) << 16 |
                                                      static_cast<std::uint32_t>(lv.kidnaps) << 24);
  d.robbery_reduction = lv.robberies;
  d.business_rows.reserve(economy.illegal_rows.size());
  for (const auto& row : economy.illegal_rows) d.business_rows.push_back(business_row_of(row));
  d.illegal_profit = copy_even(economy.illegal_profit);
  d.assign_row_numbers();
  return d;
}

void BusinessDigest::assign_row_numbers() {
  auto first_of = [&](int g) { return counts[static_cast<std::size_t>(g)] > 0 ? starts[static_cast<std::size_t>(g)] : -1; };
  // Groups 0 and 1 are kept as ranges: an empty one shows as a count of 0, not as -1, and the end
  // is one past the last row.
  first_single_row = starts[0];
  single_row_count = counts[0];
  first_whole_row = starts[1];
  whole_row_count = counts[1];
  end_whole_rows = starts[1] + counts[1];
  block9_row = first_of(2);
  outside_row = first_of(3);
  warehouse_row = first_of(4);
  first_city_row = first_of(5);
  first_soup_kitchen_row = first_of(7);
}

}  // namespace vyr::core
