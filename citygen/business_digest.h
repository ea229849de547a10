#pragma once
// The compact form of the economic model that a new city is built from: the
// figures of every business type the generator and the world use, the types
// counted per group, and copies of the other economics tables.
#include <array>
#include <cstdint>
#include <vector>

namespace vyr::data {
struct EconomicModel;
}

namespace vyr::core {

inline constexpr int kDigestGroups = 8;

struct BusinessRecord {
  std::int32_t gp = 0;
  std::int32_t lv_min = 0;
  std::int32_t lv_max = 0;
  std::int32_t time = 0;
  std::int32_t pr = 0;
  std::int32_t ct = 0;
  std::int32_t pop = 0;
  std::int32_t prod = 0;
  std::int32_t type = 0;
  std::int32_t size = 0;
  std::int32_t ic = 0;
  std::int32_t sv = 0;
  std::int32_t ip = 0;
  std::int32_t bref = 0;
  std::int32_t capacit = 0;
  std::int32_t liquor = 0;
  std::int32_t stolen = 0;
  std::int32_t cfeit = 0;
  std::int32_t group = 0;
  std::int32_t cc = 0;
  std::int32_t cc_min = 0;
  std::int32_t cc_max = 0;
  std::int32_t placed = 0;   // grows by 64 per building the generator places
  std::int32_t ft_max = 0;
  std::int32_t set_up = 0;
  std::int32_t spare_a = 0;
  std::int32_t spare_b = 0;
};

// One row of the illegal economics table, its numbers rearranged:
// numbers 0..12, 14, 15, four zeros, 13, a zero, 16..20.
struct IllegalRecord {
  static constexpr std::size_t kSize = 26;
  static constexpr std::size_t kNumber13 = 19;       // where number 13 sits
  static constexpr std::size_t kAfterNumber13 = 20;  // the zero after it
  std::array<std::int32_t, kSize> values{};
};

using IntRows = std::vector<std::vector<std::int32_t>>;

struct BusinessDigest {
  std::vector<BusinessRecord> types;
  std::int32_t scale = 100;
  std::array<std::int32_t, kDigestGroups> counts{};
  std::array<std::int32_t, kDigestGroups> starts{};
  IntRows running_costs;
  IntRows income_groups;
  IntRows empty_land_cost;
  std::vector<std::int32_t> market_shares;
  // Fires, Bombs, Kills and Kidnaps, lowest byte first.
  std::int32_t land_value_reductions = 0;
  std::uint8_t robbery_reduction = 0;
  std::vector<IllegalRecord> illegal_types;
  IntRows illegal_profit;

  bool valid_type(std::int64_t t) const { return t >= 0 && t < static_cast<std::int64_t>(types.size()); }
  // A type is full once one more building would pass its cap.
  bool full(std::int32_t t) const {
    const BusinessRecord& b = types[static_cast<std::size_t>(t)];
    return static_cast<std::int64_t>(b.placed) + 64 > b.cc;
  }
  // Counts one building of type t; nothing for an index outside the table.
  void count_placement(std::int64_t t) {
    if (valid_type(t)) types[static_cast<std::size_t>(t)].placed += 64;
  }
};

}  // namespace vyr::core
