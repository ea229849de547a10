#pragma once
// Writers of the Data-folder text tables: lines joined with CR/LF (or any
// other line end), the scrambled ".xtx" form under a chosen key, and a small
// valid set of every table the readers of the Data folder take.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/xtx.h"

namespace vyr::test {

// The lines, each followed by `eol`.
std::string text_lines(const std::vector<std::string>& lines, std::string_view eol = "\r\n");
// Fields joined with tabs.
std::string tab_row(const std::vector<std::string>& fields);

// The ".xtx" form: whole groups of four bytes XORed with the key, the rest
// bit-inverted.
std::vector<std::uint8_t> scramble_xtx(std::string_view text, const data::XtxKey& key);
// A key drawn from a seed (for tests that must not depend on any one key).
data::XtxKey key_from_seed(std::uint64_t seed);

// Files of a Data folder by name (e.g. "crime.txt"); `write` puts them under
// `folder`, each plain or, with a key, scrambled under the ".xtx" twin name.
struct DataTables {
  std::map<std::string, std::string> files;

  void write(const std::filesystem::path& folder, std::optional<data::XtxKey> key = std::nullopt) const;
};

// Every table of the Data folder, small and well formed: the eight economics
// tables, Constants.txt, Business Suspicion.txt, crime.txt, Hit Table.txt,
// Damage Table.txt, CART.txt, Character Generation.txt and Hoods.txt.
DataTables valid_data_tables();

// Individual tables (also used by valid_data_tables).
std::string economics_text();               // three business types over two groups
std::string number_rows_text(int columns, int rows, int first = 1);  // count line, then rows
std::string market_share_text();            // factors 40, 60, 80
std::string land_value_reductions_text();   // 10 20 300 4 5
std::string illegal_economics_text();       // two rows of 21 numbers and texts
std::string constants_text(int count);      // values 1000, 1001, ...
std::string crime_text();                   // a heading and three crime rows
std::string int_grid_text(const std::vector<std::vector<int>>& rows);
std::string cart_text();
std::string char_generation_text(const std::vector<int>& weights);
std::string hoods_text(int rows);
std::string action_table_text(int values);  // kind * 100 + action, 13 x 51 laid out

}  // namespace vyr::test

namespace vyr::test {
// Puts a registry entry back to the path it was registered with, so a test
// does not depend on the variant an earlier test's open left in it.
void reset_data_path(std::uint32_t id, const std::string& path);
}  // namespace vyr::test
