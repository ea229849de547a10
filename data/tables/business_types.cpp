/*
 * Parses a tab-separated table of business kinds in two passes over the lines. The first finds the
 * header and maps column names to positions; the second turns lines whose first field holds a
 * letter into rows, looking values up by name, so the file may order its columns freely. Lines of
 * two numbers between the rows set the group that later rows carry. When no row comes out, the
 * explain function repeats the header test to word the reason.
 */
#include "data/tables/business_types.h"

#include "data/tables/line_grammar.h"

namespace vyr::data {

// Must match kMembers entry for entry: the two are paired by index, so a swap in one list alone
// would store values under the wrong member without any error.
const std::array<const char*, 36> kBusinessColumns = {
    "Gp",   "CC",     "CC Min", "CC Max",  "NP",      "RC",      "LV Min",  "LV Max",  "Time",
    "Ft Max", "PR",   "CT",     "Pop",     "Prod",    "Type",    "Size",    "Clothes", "IC",
    "SV",   "IP",     "bref",   "Set up",  "Union",   "mn Pl G", "mx Pl G", "mn Pl P", "mx Pl P",
    "FBI Grd", "Capacit", "Liquor", "Stolen", "C.feit", "S.plier", "Consumer", "Mn POut", "Mx POut"};

const std::array<const char*, 5> kBusinessTextColumns = {"An", "The", "At the", "Of the", "On the"};

namespace {

// Pointers to members let one loop fill all 36 values; index 20, for example, is "bref" here and
// in kBusinessColumns.
std::int32_t BusinessType::*const kMembers[36] = {
    &BusinessType::gp,      &BusinessType::cc,      &BusinessType::cc_min,  &BusinessType::cc_max,
    &BusinessType::np,      &BusinessType::rc,      &BusinessType::lv_min,  &BusinessType::lv_max,
    &BusinessType::time,    &BusinessType::ft_max,  &BusinessType::pr,      &BusinessType::ct,
    &BusinessType::pop,     &BusinessType::prod,    &BusinessType::type,    &BusinessType::size,
    &BusinessType::clothes, &BusinessType::ic,      &BusinessType::sv,      &BusinessType::ip,
    &BusinessType::bref,    &BusinessType::set_up,  &BusinessType::union_,  &BusinessType::mn_pl_g,
    &BusinessType::mx_pl_g, &BusinessType::mn_pl_p, &BusinessType::mx_pl_p, &BusinessType::fbi_grd,
    &BusinessType::capacit, &BusinessType::liquor,  &BusinessType::stolen,  &BusinessType::cfeit,
    &BusinessType::splier,  &BusinessType::consumer, &BusinessType::mn_pout, &BusinessType::mx_pout};

// Looks anywhere in the line and is asked before any comment test, so a header that begins with a
// comment mark is still found.
bool is_header(const std::string& line) {
  return line.find("bref") != std::string::npos && line.find("Gp") != std::string::npos;
}

bool has_letter(const std::string& s) {
  for (char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

}  // namespace

std::int32_t business_value(const BusinessType& row, std::size_t i) { return row.*kMembers[i]; }

std::int32_t column_int(const ColumnMap& columns, const std::vector<std::string>& fields, const std::string& name) {
  const auto it = columns.find(name);
  if (it == columns.end() || it->second >= fields.size()) return 0;
  return to_int(fields[it->second]);
}

std::string column_text(const ColumnMap& columns, const std::vector<std::string>& fields, const std::string& name) {
  const auto it = columns.find(name);
  if (it == columns.end() || it->second >= fields.size()) return {};
  return trim(fields[it->second]);
}

BusinessTable load_business_table(const std::string& text) {
  BusinessTable out;
  const std::vector<std::string> lines = split_lines(text);
  ColumnMap columns;
  bool header_found = false;
  for (const auto& line : lines) {
    if (!is_header(line)) continue;
    const std::vector<std::string> fields = split_tabs(line);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string name = trim(fields[i]);
      // A repeated name keeps its last position.
      if (!name.empty() && name != "#") columns[name] = i;
    }
    header_found = true;
    break;
  }
  // The header test also accepts these names inside longer cells, such as "bref2"; here each must
  // be a whole cell. Other columns may be missing and then read as 0 or empty text.
  if (!header_found || !columns.count("bref") || !columns.count("Gp")) return out;

  bool group_line_seen = false;
  std::int32_t group = 0;
  for (const auto& line : lines) {
    if (is_blank_or_comment(line)) continue;
    const std::vector<std::string> fields = split_tabs(line);
    const std::string first = trim(fields[0]);
    if (first.empty()) continue;
    if (!has_letter(first)) {
      const std::vector<std::int32_t> numbers = numbers_of_line(line);
      if (numbers.size() == 2) {
        // The first line of two numbers sets no group. With "30 4" and later "1 7", rows before
        // the second line have group 0 and rows after it group 7.
        if (group_line_seen) group = numbers[1];
        group_line_seen = true;
      }
      continue;
    }
    BusinessType row;
    row.name = first;
    for (std::size_t i = 0; i < kBusinessColumns.size(); ++i) {
      row.*kMembers[i] = column_int(columns, fields, kBusinessColumns[i]);
    }
    row.group = group;
    for (std::size_t t = 0; t < kBusinessTextColumns.size(); ++t) {
      row.texts[t] = column_text(columns, fields, kBusinessTextColumns[t]);
    }
    out.rows.push_back(std::move(row));
  }
  out.ok = !out.rows.empty();
  return out;
}

std::string explain_business_table(const std::string& text) {
  const std::vector<std::string> lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_header(lines[i])) {
      return "no business rows (a business name then tab-separated columns) after the column header on line " +
             std::to_string(i + 1);
    }
  }
  return "no column header line (a line holding \"bref\" and \"Gp\") in " + std::to_string(lines.size()) +
         " lines";
}

}  // namespace vyr::data
