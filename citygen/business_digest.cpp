#include "citygen/business_digest.h"

#include "citygen/city_builder.h"
#include "data/tables/economic_model.h"

namespace vyr::core {
namespace {

// Every row made as long as the table's first row: cut or filled with 0.
IntRows copy_even(const data::IntGrid& grid) {
  IntRows out;
  out.reserve(grid.rows.size());
  const std::size_t width = grid.rows.empty() ? 0 : grid.rows.front().size();
  for (const auto& row : grid.rows) {
    std::vector<std::int32_t> r(width, 0);
    for (std::size_t i = 0; i < width && i < row.size(); ++i) r[i] = row[i];
    out.push_back(std::move(r));
  }
  return out;
}

BusinessRecord record_of(const data::BusinessType& t) {
  BusinessRecord b;
  b.gp = t.gp;
  b.lv_min = t.lv_min;
  b.lv_max = t.lv_max;
  b.time = t.time;
  b.pr = t.pr;
  b.ct = t.ct;
  b.pop = t.pop;
  b.prod = t.prod;
  b.type = t.type;
  b.size = t.size;
  b.ic = t.ic;
  b.sv = t.sv;
  b.ip = t.ip;
  b.bref = t.bref;
  b.capacit = t.capacit;
  b.liquor = t.liquor;
  b.stolen = t.stolen;
  b.cfeit = t.cfeit;
  b.group = t.group;
  b.cc = t.cc;
  b.cc_min = t.cc_min;
  b.cc_max = t.cc_max;
  b.placed = 0;
  b.ft_max = t.ft_max;
  b.set_up = t.set_up;
  return b;
}

IllegalRecord illegal_of(const data::EconomicRow& row) {
  IllegalRecord r;
  const auto& n = row.numbers;
  for (std::size_t i = 0; i <= 12; ++i) r.values[i] = n[i];
  r.values[13] = n[14];
  r.values[14] = n[15];
  // 15..18 stay 0
  r.values[IllegalRecord::kNumber13] = n[13];
  // kAfterNumber13 stays 0
  for (std::size_t i = 16; i <= 20; ++i) r.values[21 + (i - 16)] = n[i];
  return r;
}

}  // namespace

BusinessDigest CityBuilder::build_digest(const data::EconomicModel& economy) {
  BusinessDigest d;
  d.types.reserve(economy.business_types.size());
  for (const auto& t : economy.business_types) {
    d.types.push_back(record_of(t));
    if (t.group >= 0 && t.group < kDigestGroups) ++d.counts[static_cast<std::size_t>(t.group)];
  }
  std::int32_t sum = 0;
  for (int g = 0; g < kDigestGroups; ++g) {
    d.starts[static_cast<std::size_t>(g)] = sum;
    sum += d.counts[static_cast<std::size_t>(g)];
  }
  d.running_costs = copy_even(economy.running_costs);
  d.income_groups = copy_even(economy.income_groups);
  d.empty_land_cost = copy_even(economy.empty_land_cost);
  const auto levels = static_cast<std::int64_t>(economy.market_share.size());
  d.market_shares.reserve(economy.market_share.size());
  for (std::int64_t level = 1; level <= levels; ++level)
    d.market_shares.push_back(data::value_for_level(economy.market_share, static_cast<std::int32_t>(level)));
  const auto& lv = economy.land_value_reductions;
  d.land_value_reductions = static_cast<std::int32_t>(static_cast<std::uint32_t>(lv.fires) |
                                                      static_cast<std::uint32_t>(lv.bombs) << 8 |
                                                      static_cast<std::uint32_t>(lv.kills) << 16 |
                                                      static_cast<std::uint32_t>(lv.kidnaps) << 24);
  d.robbery_reduction = lv.robberies;
  d.illegal_types.reserve(economy.illegal_rows.size());
  for (const auto& row : economy.illegal_rows) d.illegal_types.push_back(illegal_of(row));
  d.illegal_profit = copy_even(economy.illegal_profit);
  return d;
}

}  // namespace vyr::core
