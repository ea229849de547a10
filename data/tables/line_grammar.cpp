/*
 * Text is cut into lines, lines into tab fields and fields into 32-bit integers, with no state
 * kept between calls. parse_number_rows runs that chain over a whole table and keeps the rows of
 * the wanted width. explain_number_rows walks the same text again and words the first mismatch it
 * meets. Both pick data lines by their first non-blank character, so headings drop out without an
 * error.
 */
#include "data/tables/line_grammar.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vyr::data {

namespace {

bool starts_number(const std::string& s) {
  return !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '-');
}

}  // namespace

std::string trim(const std::string& text) {
  const char* set = " \t\r\n";
  const std::size_t first = text.find_first_not_of(set);
  // Without this return, blank text would reach substr with npos as its start, which throws.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    // A last line without a line feed runs to the end of the text. "a\nb\n" gives two lines, not a
    // third empty one.
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string> split_tabs(const std::string& line) {
  // Begins with one empty field, so an empty line has one field and "a\t\tb" has three.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

std::int32_t to_int(const std::string& field) {
  const std::string t = trim(field);
  if (t.empty()) return 0;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // spoil a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // "12abc" gives 12. A lone "-" converts nothing and gives 0, as does 3000000000, which fits long
  // long but not 32 bits.
  if (end == t.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<std::int32_t>(v);
}

bool is_blank_or_comment(const std::string& line) {
  const std::string t = trim(line);
  return t.empty() || t[0] == '#';
}

bool is_numeric_line(const std::string& line) { return starts_number(trim(line)); }

std::vector<std::int32_t> numbers_of_line(const std::string& line) {
  std::vector<std::int32_t> out;
  for (const auto& raw : split_tabs(line)) {
    const std::string f = trim(raw);
    if (f.empty()) continue;
    if (f[0] == '#') break;
    // Text fields are passed over without leaving a gap: "10\tName\t20" gives 10 and 20.
    if (starts_number(f)) out.push_back(to_int(f));
  }
  return out;
}

IntGridParse parse_number_rows(const std::string& text, int columns) {
  IntGridParse out;
  bool count_seen = false;
  for (const auto& line : split_lines(text)) {
    if (!is_numeric_line(line)) continue;
    std::vector<std::int32_t> numbers = numbers_of_line(line);
    if (numbers.empty()) continue;
    if (out.grid.rows.empty() && !count_seen && numbers.size() == 1) {
      count_seen = true;
      continue;
    }
    if (columns <= 0 || numbers.size() == static_cast<std::size_t>(columns)) {
      out.grid.rows.push_back(std::move(numbers));
    }
  }
  out.ok = !out.grid.rows.empty();
  return out;
}

std::string explain_number_rows(const std::string& text, int columns) {
  const std::vector<std::string> lines = split_lines(text);
  bool count_seen = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_numeric_line(lines[i])) continue;
    const std::vector<std::int32_t> numbers = numbers_of_line(lines[i]);
    if (numbers.empty()) continue;
    if (!count_seen && numbers.size() == 1) {
      count_seen = true;
      continue;
    }
    if (columns > 0 && numbers.size() != static_cast<std::size_t>(columns)) {
      // Blank and comment lines stay in `lines`, so i + 1 is the line's number in the text.
      return "line " + std::to_string(i + 1) + " has " + std::to_string(numbers.size()) + " numbers, expected " +
             std::to_string(columns);
    }
  }
  return "no rows of " + std::to_string(columns) + " numbers (after the count line)";
}

}  // namespace vyr::data
