#pragma once
// The character archetypes of the game's Character Generation table and the
// weighted pick over them; plain and header-only so that the rules and the
// city generator can draw from it without the file reader
// (data/tables/small_tables.*), which fills it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyr::data {

struct Archetype {
  std::int32_t weight = 0;
  std::int32_t base0 = 0, range0 = 0;
  std::array<std::int32_t, 10> base{};   // attributes 1 to 10
  std::array<std::int32_t, 10> range{};
};

struct WeightedTable {
  std::vector<Archetype> rows;  // 1 to 64
  std::int32_t total_weight = 0;
  bool ok = false;

  // The row a 15-bit draw selects: the remainder by the total weight walks
  // the rows' shares; a remainder on the end of a share selects the next row.
  std::size_t pick(std::uint32_t value) const {
    if (total_weight <= 0 || rows.empty()) return 0;
    std::int64_t r = value % static_cast<std::uint32_t>(total_weight);
    if (r == 0) return 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i + 1 == rows.size()) return i;
      const std::int64_t w = rows[i].weight;
      if (r < w) return i;
      if (r == w) return i + 1;
      r -= w;
    }
    return rows.size() - 1;
  }
};

}  // namespace vyr::data
