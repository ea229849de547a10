/*
 * Produces the text tables as strings, with values that are mostly running numbers so that a
 * misplaced column or row shows up in a test. The table functions build rows with tab_row or by
 * hand and pass them to text_lines, which ends each line with CR/LF by default. valid_data_tables
 * gathers the results under their file names, and DataTables::write stores them plain or passes
 * them through scramble_xtx. Where a table has a count line, it is taken from the data or must be
 * kept in step with the rows by hand.
 */
#include "synth/tables/text_writer.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace vyr::test {

std::string text_lines(const std::vector<std::string>& lines, std::string_view eol) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += eol;
  }
  return out;
}

std::string tab_row(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The tab goes before each field but the first, so an empty field still keeps its column and
    // no row ends in a stray tab.
    if (i) out += '\t';
    out += fields[i];
  }
  return out;
}

std::vector<std::uint8_t> scramble_xtx(std::string_view text, const data::XtxKey& key) {
  std::vector<std::uint8_t> out(text.begin(), text.end());
  // Length rounded down to a multiple of four: 10 bytes give 8, so bytes 0 to 7 are XORed and
  // bytes 8 and 9 inverted.
  const std::size_t whole = out.size() - out.size() % 4;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // XOR and inversion both undo themselves, so running the result through again with the same
    // key gives back the text.
    out[i] = static_cast<std::uint8_t>(i < whole ? out[i] ^ key[i % 4] : ~out[i]);
  }
  return out;
}

data::XtxKey key_from_seed(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  // The standard fixes the output of mt19937_64, so a seed gives the same key on any platform. One
  // draw is enough, as the key takes its low 32 bits, lowest byte first.
  const auto v = rng();
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

void DataTables::write(const std::filesystem::path& folder, std::optional<data::XtxKey> key) const {
  std::filesystem::create_directories(folder);
  for (const auto& [name, text] : files) {
    std::filesystem::path path = folder / name;
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (key) {
      // Only the extension changes, so "crime.txt" is stored as "crime.xtx" and no plain twin is
      // written beside it.
      path.replace_extension(".xtx");
      bytes = scramble_xtx(text, *key);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("DataTables: cannot write " + path.string());
  }
}

std::string economics_text() {
  return text_lines({
      "# Business types of the city",
      tab_row({"#", "Gp", "CC", "CC Min", "CC Max", "LV Min", "LV Max", "Size", "bref", "An", "The"}),
      "",
      tab_row({"1", "0"}),  // the first group line only marks where groups begin
      tab_row({"Speakeasy", "1", "640", "320", "960", "10", "90", "1", "7", "a speakeasy", "the speakeasy"}),
      tab_row({"Casino", "1", "1280", "640", "1920", "40", "99", "2", "9", "a casino", "the casino"}),
      tab_row({"2", "3"}),
      tab_row({"Warehouse", "3", "2000", "100", "3000", "0", "50", "4", "2", "a warehouse", "the warehouse"}),
  });
}

// The numbers run on across rows instead of starting again, so no two cells are equal. With 8
// columns and 3 rows the rows start at 1, 9 and 17 and the last cell is 24; one column and four
// rows from 50 give 50 to 53.
std::string number_rows_text(int columns, int rows, int first) {
  std::vector<std::string> lines = {"# rows of " + std::to_string(columns) + " numbers", std::to_string(rows)};
  int v = first;
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> fields;
    for (int c = 0; c < columns; ++c) fields.push_back(std::to_string(v++));
    lines.push_back(tab_row(fields));
  }
  return text_lines(lines);
}

std::string market_share_text() {
  return text_lines({"# Owned\tFactor", "3", tab_row({"1", "40"}), tab_row({"2", "60"}), tab_row({"3", "80"})});
}

// There is no count line here: the single row follows the heading directly.
std::string land_value_reductions_text() {
  return text_lines({"# Fires\tBombs\tKills\tKidnaps\tRobberies", tab_row({"10", "20", "300", "4", "5"})});
}

// The two rows differ in length on purpose of the data: the first has a name, 21 numbers and five
// texts (27 fields), the second a name, 21 numbers and one text (23 fields). The numbers run from
// 100 to 120 and from 0 down to -20, so negative values are covered too.
std::string illegal_economics_text() {
  std::vector<std::string> a = {"Numbers Racket"}, b = {"Bootleg Still"};
  for (int i = 0; i < 21; ++i) {
    a.push_back(std::to_string(100 + i));
    b.push_back(std::to_string(-i));
  }
  for (const char* t : {"a racket", "the racket", "at the racket", "of the racket", "on the racket"}) a.push_back(t);
  b.push_back("a still");
  return text_lines({"# Illegal businesses", tab_row(a), tab_row(b)});
}

// Value i is 1000 + i, so a constant read from the wrong position shows by how far it is off; 140
// constants end at 1139.
std::string constants_text(int count) {
  std::vector<std::string> lines = {"# Game constants, read by position"};
  for (int i = 0; i < count; ++i) lines.push_back(std::to_string(1000 + i) + "\t# Value " + std::to_string(i));
  return text_lines(lines);
}

// The second crime row carries a negative time and a trailing comment after a tab, so a reader has
// to cope with both.
std::string crime_text() {
  return text_lines({
      tab_row({"Time", "Men", "c", "d", "e", "f", "g", "h", "Value", "Name", "Verb"}),
      tab_row({"120", "2", "3", "4", "5", "6", "7", "8", "9", "Extortion", "extorted"}),
      tab_row({"-5", "1", "0", "0", "0", "0", "0", "0", "1", "Theft", "stole"}) + "\t# a comment",
      tab_row({"60", "1", "1", "1", "1", "1", "1", "1", "2", "Arson", "burnt"}),
  });
}

std::string int_grid_text(const std::vector<std::vector<int>>& rows) {
  std::vector<std::string> lines = {"# rows", std::to_string(rows.size())};
  for (const auto& r : rows) {
    // Each row starts with its own length, so rows may differ: {50, 60, 70} becomes "3 50 60 70"
    // and {10, 20} becomes "2 10 20".
    std::string line = std::to_string(r.size());
    for (int v : r) line += " " + std::to_string(v);
    lines.push_back(line);
  }
  return text_lines(lines);
}

// The first type has lists of 1, 0, 2 and 0 entries. The second skips the 7, has three empty lists
// on one line and ends with a single entry, so line breaks do not match list borders throughout.
std::string cart_text() {
  // Two types; each: a skipped value, then four lists of (count, entries of five).
  return text_lines({
      "2  # types",
      "0",
      "1  1 2 99 3 4",
      "0",
      "2  5 6 99 7 8  9 10 99 11 12",
      "0",
      "7",
      "0 0 0",
      "1  300 -1 0 2 3",
  });
}

// A line is a weight and 22 numbers that run on from the line before. Weights {3, 0, 4} give 1 to
// 22, 23 to 44 and 45 to 66, and the zero weight still gets its full line.
std::string char_generation_text(const std::vector<int>& weights) {
  std::vector<std::string> lines = {std::to_string(weights.size()) + " # archetypes"};
  int v = 1;
  for (int w : weights) {
    std::string line = std::to_string(w);
    for (int i = 0; i < 22; ++i) line += " " + std::to_string(v++);
    lines.push_back(line);
  }
  return text_lines(lines);
}

std::string hoods_text(int rows) {
  std::vector<std::string> lines = {std::to_string(rows)};
  for (int r = 0; r < rows; ++r) {
    std::string line;
    // Row r holds r to r + 20, and the test on i keeps a blank from ending the line.
    for (int i = 0; i < 21; ++i) line += std::to_string(r + i) + (i < 20 ? " " : "");
    lines.push_back(line);
  }
  return text_lines(lines);
}

std::string action_table_text(int values) {
  std::vector<std::string> lines = {"# Animations by character kind (rows) and action (columns)"};
  std::string line;
  for (int i = 0; i < values; ++i) {
    // Index 52 is row 1, column 1 and gives 101; the last of 663 values, index 662, is row 12,
    // column 50 and gives 1250.
    line += std::to_string((i / 51) * 100 + i % 51);
    if (i % 51 == 50) {
      lines.push_back(line);
      line.clear();
    } else {
      line += ",";
    }
  }
  // A count that is no multiple of 51 leaves a short last row, which keeps its trailing comma: 53
  // values end in "100,101,".
  if (!line.empty()) lines.push_back(line);
  return text_lines(lines);
}

DataTables valid_data_tables() {
  DataTables t;
  t.files["economics.txt"] = economics_text();
  t.files["RunningCosts.txt"] = number_rows_text(8, 3);
  t.files["Income Groups.txt"] = number_rows_text(41, 2);
  t.files["Empty Land Cost.txt"] = number_rows_text(1, 4, 50);
  t.files["Market Share.txt"] = market_share_text();
  t.files["Land Value Reductions.txt"] = land_value_reductions_text();
  t.files["illegal economics.txt"] = illegal_economics_text();
  t.files["illegal profit.txt"] = number_rows_text(5, 2);
  t.files["Constants.txt"] = constants_text(140);
  t.files["Business Suspicion.txt"] = number_rows_text(15, 3);
  t.files["crime.txt"] = crime_text();
  t.files["Hit Table.txt"] = int_grid_text({{50, 60, 70}, {10, 20}});
  t.files["Damage Table.txt"] = int_grid_text({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
  t.files["CART.txt"] = cart_text();
  t.files["Character Generation.txt"] = char_generation_text({3, 0, 4});
  t.files["Hoods.txt"] = hoods_text(3);
  return t;
}

}  // namespace vyr::test

#include "data/tables/text_table.h"

namespace vyr::test {
// The path is assigned after the lookup, so the entry ends up with it whatever it held before.
void reset_data_path(std::uint32_t id, const std::string& path) { data::data_path(id, path.c_str()).path = path; }
}  // namespace vyr::test
