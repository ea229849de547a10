/*
 * Picks out integers wherever they stand in the text and keeps the first kCells of them as the
 * table; with fewer, the table comes back empty and not ok.
 */
#include "data/tables/action_table.h"

#include <string_view>

#include "data/tables/small_tables.h"

namespace vyr::data {

ActionTable load_action_table(const std::string& text) {
  ActionTable out;
  std::vector<std::int32_t> values;
  values.reserve(ActionTable::kCells);
  const std::string_view all(text);
  std::size_t i = 0;
  while (i < all.size() && values.size() < ActionTable::kCells) {
    const char c = all[i];
    if (c == '#') {
      const std::size_t lf = all.find('\n', i);
      if (lf == std::string_view::npos) break;
      // Stops on the newline itself, which the step at the loop's end then passes.
      i = lf;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i++;
      while (i < all.size() && all[i] >= '0' && all[i] <= '9') ++i;
      values.push_back(leading_int(all.substr(start, i - start), false));
      continue;
    }
    ++i;
  }
  if (values.size() < ActionTable::kCells) return out;
  out.cells.resize(ActionTable::kCells);
  for (std::size_t k = 0; k < ActionTable::kCells; ++k) {
    // One mark stands for none given, so a -7 in the text is stored as -1.
    out.cells[k] = values[k] < 0 ? std::int16_t{-1} : static_cast<std::int16_t>(values[k]);
  }
  out.ok = true;
  return out;
}

std::uint8_t ActionTable::lookup(int kind, int action) const { return core::lookup_action(cells, kind, action); }

}  // namespace vyr::data
