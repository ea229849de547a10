/*
 * Turns two text tables into lists of names and gives every vertical and horizontal grid line of
 * the city a name. The reading half fills the lists from disk; the naming half draws from them
 * with the builder's layout generator, or numbers the lines when a list is empty. Avenues are
 * drawn before streets, so changing that order, or the number of draws, changes the names and
 * whatever the same generator yields afterwards.
 */
#include <filesystem>

#include "citygen/new_world.h"
#include "data/tables/text_table.h"

namespace vyr::core {

// Appends to out without clearing it, so after a failed read the result is still true if out
// already held names.
bool read_street_file(const std::string& data_folder, std::uint32_t id, const std::string& relative,
                      std::vector<std::string>& out) {
  data::DataPathEntry& entry = data::data_path(id, relative.c_str());
  const data::TextFile file = data::load_text_file_at(std::filesystem::path(data_folder), entry);
  if (file.status != data::kRead) return !out.empty();
  const std::string& text = file.text;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Trailing spaces and carriage returns are cut, leading ones stay, and a line left empty is
    // dropped.
    std::size_t last = end;
    while (last > start && (text[last - 1] == '\r' || text[last - 1] == '\n' || text[last - 1] == ' ')) --last;
    if (last > start) out.emplace_back(text, start, last - start);
    start = end + 1;
  }
  return !out.empty();
}

bool read_street_tables(const std::string& data_folder, std::vector<std::string>& avenues,
                        std::vector<std::string>& streets) {
  avenues.clear();
  streets.clear();
  // Both reads finish before the results are joined, so a missing avenue table does not keep the
  // streets from loading.
  const bool a = read_street_file(data_folder, kAvenueTableId, "Data\\street.ver", avenues);
  const bool s = read_street_file(data_folder, kStreetTableId, "Data\\street.hor", streets);
  return a && s;
}

std::string pick_street_name(CityBuilder& builder, const std::vector<std::string>& table, const std::string& suffix,
                             int index) {
  // Names are drawn with replacement, so two lines can share one; the fallback branch uses no
  // draw.
  if (!table.empty()) return table[builder.layout_rng.next() % table.size()];
  return suffix + " " + std::to_string(index);
}

void name_streets(CityBuilder& builder, const std::vector<std::string>& avenue_table,
                  const std::vector<std::string>& street_table) {
  GeneratedCity& city = builder.city;
  const int w = builder.width;
  const int h = builder.height;
  // A width of 10 has 11 lines, 0 to 10.
  city.avenue_names.assign(static_cast<std::size_t>(w) + 1, std::string());
  for (int m = 0; m <= w; ++m)
    city.avenue_names[static_cast<std::size_t>(m)] = pick_street_name(builder, avenue_table, "AVENUE", m);
  city.street_names.assign(static_cast<std::size_t>(h) + 1, std::string());
  for (int m = 0; m <= h; ++m)
    city.street_names[static_cast<std::size_t>(m)] = pick_street_name(builder, street_table, "STREET", m);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int32_t column = city.avenue_columns[k];
    if (column >= 0 && column + 1 <= w)
      city.avenue_names[static_cast<std::size_t>(column) + 1] = city.avenue_names[static_cast<std::size_t>(column)];
    const std::int32_t row = city.avenue_rows[k];
    if (row >= 0 && row + 1 <= h)
      city.street_names[static_cast<std::size_t>(row) + 1] = city.street_names[static_cast<std::size_t>(row)];
  }
}

}  // namespace vyr::core
