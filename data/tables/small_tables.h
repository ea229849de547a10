#pragma once
// The small tables of the Data folder that feed character generation, hiring,
// justice and combat: the cart table, the character archetypes, the hoods,
// the crime types and the hit and damage grids.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/data_ids.h"
#include "core/law/crime_type.h"
#include "core/world/weighted_table.h"
#include "data/tables/load_report.h"

namespace vyr::data {

// The strict integer reader's result: the values read and a cursor over them.
struct IntStream {
  std::vector<std::int32_t> values;
  std::size_t pos = 0;
  bool ok = true;

  // The next value; at the end it clears ok and yields 0.
  std::int32_t take();
  // Passes over one value; at the end it clears ok.
  void skip();
  bool at_end() const { return pos >= values.size(); }
};

// Whitespace-separated integers with '#' comments; anything else where a
// number should start clears ok and ends the scan.
IntStream parse_int_stream(std::string_view text);
// Every '-' or digit run of the text, '#' comments skipped, everything else
// passed over.
std::vector<std::int32_t> scan_ints(std::string_view text);

struct CartEntry {
  std::uint8_t a = 0, b = 0, c = 0, d = 0;
};
struct CartType {
  std::array<std::vector<CartEntry>, 4> lists;  // at most 32 entries each
};
struct CartTable {
  std::vector<CartType> types;  // 1 to 64
  bool ok = false;
};
CartTable load_cart(std::string_view text);

WeightedTable load_char_generation(std::string_view text);

using HoodRow = std::array<std::uint8_t, 21>;
struct HoodTable {
  std::vector<HoodRow> rows;  // 1 to 128
  bool ok = false;
};
HoodTable load_hoods(std::string_view text);

// Rows of 32-bit integers; rows may differ in length.
struct IntGrid {
  std::vector<std::vector<std::int32_t>> rows;

  // The value at (row, col); 0 outside the grid.
  std::int32_t at(int row, int col) const;
  // The length of the first row; 0 without rows.
  std::size_t column_count() const;
};
struct IntGridParse {
  IntGrid grid;
  bool ok = false;
};
// A row count (1 to max_rows), then per row a length (1 to 512) and that many
// values; values missing at the end of the text read 0.
IntGridParse parse_int_grid(std::string_view text, std::size_t max_rows);

struct HitDamageTables {
  IntGrid hit;
  IntGrid damage;
  bool ok = false;

  // `damage` at (row, col * 8 + (variant & 7)); 0 outside.
  std::int32_t damage_at(int row, int col, int variant) const;
};

std::optional<std::vector<core::CrimeType>> load_crime_table(const std::string& data_folder,
                                                             LoadReport* report);
std::optional<HitDamageTables> load_hit_damage_tables(const std::string& data_folder, LoadReport* report);

// A decimal number with an optional sign at the start of `text` (after white
// space when `skip_space`), up to the first non-digit; 0 without digits.
// Wraps in 32 bits.
std::int32_t leading_int(std::string_view text, bool skip_space);

}  // namespace vyr::data
